/*
 * Progress is a label with a bar drawn under its text. SetAttribute reads the range, value,
 * direction and fill look, and PaintContent fills the part FilledLength gives before Label paints
 * the text. Percent is the fill of a 100-pixel bar, and the accessible value is built from it.
 */
#include "ui/controls/Progress.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "ui/paint/Canvas.h"

namespace ui {

Progress::Progress(const StyleScope* scope) : Label(scope) {
  SetHeight(Length::Fixed(12));
  SetTextAlignment(HorAlign::kCenter, VerAlign::kTop);
}

bool Progress::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "hor") horizontal_ = ParseBool(value);
  else if (name == "min") min_ = ParseInt(value);
  else if (name == "max") max_ = ParseInt(value);
  else if (name == "value") {
    // Files hold integers; code may pass a fraction in the same syntax.
    std::string text(value);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Text that does not start with a number, or gives infinity or NaN, sets 0. Anything after a
    // leading number is ignored.
    value_ = (end == text.c_str() || !std::isfinite(v)) ? 0 : v;
  } else if (name == "progressimage") progressImage_ = ParseImageString(value);
  else if (name == "progresscolor") progressColor_ = ResolveColor(value);
  else return Label::SetAttribute(name, value);
  Invalidate();
  return true;
}

void Progress::PaintContent(Canvas& canvas) {
  const UiRect& r = rect();
  UiRect fill = r;
  if (horizontal_) fill.right = r.left + FilledLength(r.Width());
  else fill.top = r.bottom - FilledLength(r.Height());
  if (fill.Width() > 0 && fill.Height() > 0) {
    canvas.FillRect(fill, progressColor_, UiSize{});
    canvas.DrawImage(progressImage_, fill, 255);
  }
  Label::PaintContent(canvas);
}

int Progress::FilledLength(int length) const {
  double lo = min_;
  // Min 50 and max 50 give hi 51, so the division below never divides by zero.
  double hi = max_ > min_ ? max_ : static_cast<double>(min_) + 1;
  double v = value_ < lo ? lo : (value_ > hi ? hi : value_);
  if (!(v >= lo)) v = lo;  // NaN set from code
  // The result is truncated: min 0, max 100 and value 37.9 on 200 pixels give 75.
  return static_cast<int>(length * (v - lo) / (hi - lo));
}

int Progress::Percent() const { return FilledLength(100); }

std::string Progress::AccessibleValue() const { return std::to_string(Percent()) + "%"; }

}  // namespace ui

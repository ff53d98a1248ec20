// A label that draws a bar for a value between a minimum and a maximum.
#pragma once

#include "ui/controls/Label.h"

namespace ui {

class Progress : public Label {
 public:
  explicit Progress(const StyleScope* scope);

  const char* TypeName() const override { return "Progress"; }
  bool SetAttribute(std::string_view name, std::string_view value) override;

  bool horizontal() const { return horizontal_; }
  int minValue() const { return min_; }
  int maxValue() const { return max_; }
  double value() const { return value_; }
  // Redraws only when the filled part changes by at least a pixel: a
  // download reports far more values than the bar has pixels.
  void SetValue(double value) {
    const int before = FilledLength(Length());
    const int percentBefore = Percent();
    value_ = value;
    if (FilledLength(Length()) != before) Invalidate();
    if (Percent() != percentBefore) NotifyAccessible(AccessibleEvent::kValueChange);
  }
  // The value as a whole percentage of the range (clamped), and as the
  // accessible value ("37%").
  int Percent() const;
  std::string AccessibleValue() const override;
  const ImageString& progressImage() const { return progressImage_; }
  uint32_t progressColor() const { return progressColor_; }

  // The filled part of a control `length` pixels long: the range is kept
  // valid (a maximum not above the minimum becomes minimum + 1), the value is
  // clamped into it, and the result is cut to a whole pixel.
  int FilledLength(int length) const;

 protected:
  AccessibleRole DefaultAccessibleRole() const override { return AccessibleRole::kProgressBar; }
  // The filled part (colour, then image) under the label's text.
  void PaintContent(Canvas& canvas) override;

 private:
  // The bar's length in pixels along its direction.
  int Length() const { return horizontal_ ? rect().Width() : rect().Height(); }

  bool horizontal_ = true;
  int min_ = 0;
  int max_ = 100;
  double value_ = 0;
  ImageString progressImage_;
  uint32_t progressColor_ = 0;
};

}  // namespace ui

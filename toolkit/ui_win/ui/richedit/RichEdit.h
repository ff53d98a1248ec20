// A scrollable multi-line text box shown by windowless rich-edit text
// services (RichEditHost): word-wrapped text in the box's font and colour,
// mouse selection, Ctrl+C copy, and a vertical scroll bar drawn by the
// toolkit (the skin's "vscrollbar" class) while the text is longer than the
// box. The bar's width is kept free at the right whenever the box has
// vscrollbar="true", so showing the bar never re-wraps the text.
//
// The text services are created when the box is first drawn and released
// when the box dies. The box handles its own input (Control's mouse, wheel,
// key and focus events, window coordinates): a press in the text starts a
// selection and one on the thumb a drag, both holding the mouse until the
// release; it draws its text itself when the window's picture is painted
// (PaintContent).
//
// Threading: UI thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "ui/controls/Control.h"
#include "ui/controls/ScrollBar.h"

namespace ui {

class RichEditHost;

class RichEdit : public Control {
 public:
  explicit RichEdit(const StyleScope* scope);
  ~RichEdit() override;

  const char* TypeName() const override { return "RichEdit"; }
  bool SetAttribute(std::string_view name, std::string_view value) override;

  // The text as UTF-8. Line breaks (CR LF or LF) and tabs are kept.
  const std::string& text() const { return text_; }
  // Replaces the text and scrolls back to its start.
  void SetText(std::string_view text);
  // Grows by one with every SetText, so the text services see new text.
  unsigned textVersion() const { return textVersion_; }
  // Gives this box the window's keyboard focus: arrows, page keys, Home,
  // End and Ctrl+C reach it whenever the window has the focus. Works before
  // the window is shown; does nothing for a box without a window.
  void SetFocus();
  // Whether the box has the window's keyboard focus (see SetFocus).
  bool focused() const;

  const std::string& font() const { return font_; }
  uint32_t textColor() const { return textColor_; }
  bool multiLine() const { return multiLine_; }
  bool readOnly() const { return readOnly_; }
  bool vScrollBar() const { return vScrollBar_; }
  bool wantReturn() const { return wantReturn_; }
  bool rich() const { return rich_; }
  const ScrollBar& scrollBar() const { return bar_; }

  // Geometry in window coordinates: the text's rectangle (the box less the
  // bar's width when the box has a bar) and the bar's.
  UiRect TextRect() const;
  UiRect BarRect() const;
  // The services' scroll state; all zero before they exist.
  ScrollMetrics VScroll() const;
  // Whether the bar is drawn: the box has one and the text is longer.
  bool ShowsScrollBar() const;
  UiRect ThumbRect() const;
  // The bar's images for its current state (hot while the mouse is over the
  // bar, pushed while the thumb is dragged).
  const ImageString& BarBkImage() const;
  const ImageString& ThumbImage() const;

  // Draws the text onto `dc`, only inside `clip`, creating the text services
  // on first use. False when they cannot be created (nothing is drawn).
  bool DrawText(HDC dc, const UiRect& clip);
  // Scrolls to a position of VScroll() (clamped).
  void ScrollTo(int pos);

  // Input. A press returns true when the box wants the following moves and
  // the release (it started a selection or a thumb drag); the page parts of
  // the bar scroll at once.
  bool OnMouseDown(const MouseEvent& e) override;
  void OnMouseMove(const MouseEvent& e) override;
  void OnMouseUp(const MouseEvent& e, bool over) override;
  // Ends a selection or a drag where the mouse is.
  void OnCaptureLost(const MouseEvent& e) override;
  void OnMouseLeave() override;
  bool HoldsMouseExclusively() const override { return true; }
  bool BlocksCaptionDrag() const override { return true; }
  // Tab reaches the box: its keys scroll the text.
  bool TakesFocus() const override { return true; }
  // True when the box scrolled or could have; fractions of a notch are kept
  // for the next turn.
  bool OnMouseWheel(int delta) override;
  // Movement keys move the view; Ctrl+A selects all, Ctrl+C (Ctrl+Insert)
  // copies the selection.
  bool OnKeyDown(const KeyEvent& e) override;
  void OnFocusChanged(bool focused) override;
  // An arrow over the bar, the text services' choice (an I-beam) over the
  // text.
  bool SetCursorAt(const UiPoint& pt) override;

 protected:
  // A read-only document to assistive technology.
  AccessibleRole DefaultAccessibleRole() const override { return AccessibleRole::kDocument; }
  // The text, drawn by the text services with GDI straight into the
  // picture of a canvas that has one (SurfaceCanvas), then the scroll bar.
  void PaintContent(Canvas& canvas) override;

 private:
  bool EnsureServices();
  void SyncText();
  void Copy();
  void SetBarHot(bool hot);

  std::string text_;
  std::string font_;
  uint32_t textColor_ = 0;
  bool multiLine_ = false;
  bool readOnly_ = false;
  bool vScrollBar_ = false;
  bool wantReturn_ = false;
  bool rich_ = false;
  unsigned textVersion_ = 0;

  ScrollBar bar_;
  bool barHot_ = false;
  bool draggingThumb_ = false;
  int dragOffset_ = 0;
  bool selecting_ = false;
  int wheelRemainder_ = 0;

  // Last, so the services go before anything they may call back into.
  unsigned shownVersion_ = 0;
  bool servicesFailed_ = false;
  std::unique_ptr<RichEditHost> host_;
};

}  // namespace ui

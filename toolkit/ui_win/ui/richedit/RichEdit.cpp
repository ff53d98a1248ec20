#include "ui/richedit/RichEdit.h"

#include <algorithm>

#include "base/ScopedHandle.h"

#include "ui/controls/ControlHost.h"
#include "ui/host/NativeControlHost.h"
#include "ui/render/SurfaceCanvas.h"
#include "ui/richedit/RichEditHost.h"
#include "ui/text/TextUtf16.h"

namespace ui {

namespace {

LPARAM PointParam(UiPoint pt) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(pt.x)), static_cast<WORD>(static_cast<short>(pt.y)));
}

// The services end paragraphs with CR; a lone LF would otherwise depend on
// their version, and CR LF must not count as two breaks.
std::wstring ServicesText(std::string_view utf8) {
  const std::wstring wide = Utf8ToUtf16(utf8);
  std::wstring text;
  text.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == L'\r' && i + 1 < wide.size() && wide[i + 1] == L'\n') continue;
    text += wide[i] == L'\n' ? L'\r' : wide[i];
  }
  return text;
}

// The look of a bar state with the fallbacks of every control: pushed to
// hot to normal, hot to normal.
template <typename Get>
const ImageString& StateImage(ControlState s, Get get) {
  if (s == ControlState::kPushed && !get(ControlState::kPushed).empty()) return get(ControlState::kPushed);
  if (s != ControlState::kNormal && !get(ControlState::kHot).empty()) return get(ControlState::kHot);
  return get(ControlState::kNormal);
}

// Closes the clipboard when the copy is done, whatever step it ended at.
class ClipboardSession {
 public:
  explicit ClipboardSession(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~ClipboardSession() {
    if (open_) CloseClipboard();
  }
  ClipboardSession(const ClipboardSession&) = delete;
  ClipboardSession& operator=(const ClipboardSession&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

}  // namespace

RichEdit::RichEdit(const StyleScope* scope) : Control(scope), bar_(scope) {
  textColor_ = ResolveColor("textdefaultcolor");
  bar_.SetAttribute("class", "vscrollbar");
}

RichEdit::~RichEdit() {
  // Explicitly first: the services may call back into the box while they
  // shut down.
  host_.reset();
}

bool RichEdit::SetAttribute(std::string_view name, std::string_view value) {
  if (name == "text") {
    SetText(value);
    return true;
  }
  if (name == "font") font_.assign(value);
  else if (name == "normaltextcolor") textColor_ = ResolveColor(value);
  else if (name == "multiline") multiLine_ = ParseBool(value);
  else if (name == "readonly") readOnly_ = ParseBool(value);
  else if (name == "vscrollbar") vScrollBar_ = ParseBool(value);
  else if (name == "wantreturnmsg") wantReturn_ = ParseBool(value);
  else if (name == "rich") rich_ = ParseBool(value);
  else return Control::SetAttribute(name, value);
  Invalidate();
  return true;
}

void RichEdit::SetText(std::string_view text) {
  text_.assign(text);
  ++textVersion_;
  Invalidate();
}

void RichEdit::SetFocus() {
  if (ControlHost* h = host()) h->FocusControl(this);
}

bool RichEdit::focused() const {
  const ControlHost* h = host();
  return h && h->FocusedControl() == this;
}

UiRect RichEdit::TextRect() const {
  UiRect r = rect();
  if (vScrollBar_) r.right = std::max(r.left, r.right - bar_.FixedWidth());
  return r;
}

UiRect RichEdit::BarRect() const {
  const UiRect& r = rect();
  return UiRect{std::max(r.left, r.right - bar_.FixedWidth()), r.top, r.right, r.bottom};
}

ScrollMetrics RichEdit::VScroll() const { return host_ ? host_->VScroll() : ScrollMetrics{}; }

bool RichEdit::ShowsScrollBar() const {
  return vScrollBar_ && host_ && bar_.FixedWidth() > 0 && ScrollBar::Scrollable(VScroll());
}

UiRect RichEdit::ThumbRect() const { return ScrollBar::ThumbRect(BarRect(), VScroll()); }

const ImageString& RichEdit::BarBkImage() const {
  const ControlState s = draggingThumb_ ? ControlState::kPushed : barHot_ ? ControlState::kHot : ControlState::kNormal;
  return StateImage(s, [this](ControlState state) -> const ImageString& { return bar_.bkImageFor(state); });
}

const ImageString& RichEdit::ThumbImage() const {
  const ControlState s = draggingThumb_ ? ControlState::kPushed : barHot_ ? ControlState::kHot : ControlState::kNormal;
  return StateImage(s, [this](ControlState state) -> const ImageString& { return bar_.thumbImage(state); });
}

bool RichEdit::EnsureServices() {
  if (host_) return true;
  // A box that could not get its services once does not retry on every
  // picture; one that is not laid out yet waits for its size.
  if (servicesFailed_) return false;
  const UiRect text = TextRect();
  if (text.Width() <= 0 || text.Height() <= 0) return false;
  auto host = std::make_unique<RichEditHost>(this);
  if (!host->Create()) {
    servicesFailed_ = true;
    return false;
  }
  host_ = std::move(host);
  shownVersion_ = textVersion_ - 1;
  return true;
}

void RichEdit::SyncText() {
  if (!host_ || shownVersion_ == textVersion_) return;
  shownVersion_ = textVersion_;
  host_->SetText(ServicesText(text_));
}

bool RichEdit::DrawText(HDC dc, const UiRect& clip) {
  if (!EnsureServices()) return false;
  SyncText();
  const UiRect text = TextRect();
  const RECT textRect{text.left, text.top, text.right, text.bottom};
  const RECT update{clip.left, clip.top, clip.right, clip.bottom};
  // The services draw with GDI; the clip keeps them inside the visible part.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, update.left, update.top, update.right, update.bottom);
  host_->Draw(dc, textRect, update);
  RestoreDC(dc, saved);
  return true;
}

void RichEdit::PaintContent(Canvas& canvas) {
  // The services draw with GDI: only a canvas over a native picture can
  // take their text.
  auto* surface = dynamic_cast<SurfaceCanvas*>(&canvas);
  if (!surface) return;
  const UiRect clip = canvas.clip();
  const UiRect text = TextRect();
  const UiRect area{std::max(text.left, clip.left), std::max(text.top, clip.top), std::min(text.right, clip.right),
                    std::min(text.bottom, clip.bottom)};
  if (area.right > area.left && area.bottom > area.top) {
    HDC dc = surface->BeginGdi();
    // GDI leaves alpha 0 where it drew; the box lies on an opaque page, so
    // its whole text area is made opaque again.
    if (dc && DrawText(dc, area)) surface->MakeOpaque(area);
  }
  if (ShowsScrollBar()) {
    canvas.DrawImage(BarBkImage(), BarRect(), 255);
    canvas.DrawImage(ThumbImage(), ThumbRect(), 255);
  }
}

void RichEdit::ScrollTo(int pos) {
  if (!host_) return;
  const ScrollMetrics m = VScroll();
  POINT target{0, std::clamp(pos, m.min, ScrollBar::MaxPos(m))};
  host_->Send(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&target));
  Invalidate();
}

bool RichEdit::OnMouseDown(const MouseEvent& e) {
  if (!EnsureServices()) return false;
  SyncText();
  SetFocus();
  const UiPoint pt = e.point;
  if (ShowsScrollBar() && BarRect().Contains(pt)) {
    switch (ScrollBar::PartAt(BarRect(), VScroll(), pt.y)) {
      case ScrollBarPart::kThumb:
        draggingThumb_ = true;
        dragOffset_ = pt.y - ThumbRect().top;
        Invalidate();
        return true;
      case ScrollBarPart::kPageUp:
        host_->Send(WM_VSCROLL, SB_PAGEUP, 0);
        return false;
      case ScrollBarPart::kPageDown:
        host_->Send(WM_VSCROLL, SB_PAGEDOWN, 0);
        return false;
      case ScrollBarPart::kNone:
        return false;
    }
  }
  if (!TextRect().Contains(pt)) return false;
  selecting_ = true;
  host_->Send(e.doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, e.keys, PointParam(pt));
  return true;
}

void RichEdit::OnMouseMove(const MouseEvent& e) {
  const UiPoint pt = e.point;
  if (draggingThumb_) {
    ScrollTo(ScrollBar::PosForThumbTop(BarRect(), VScroll(), pt.y - dragOffset_));
    return;
  }
  SetBarHot(!selecting_ && ShowsScrollBar() && BarRect().Contains(pt));
  if (selecting_ && host_) host_->Send(WM_MOUSEMOVE, e.keys, PointParam(pt));
}

void RichEdit::OnMouseUp(const MouseEvent& e, bool) {
  const UiPoint pt = e.point;
  if (draggingThumb_) {
    draggingThumb_ = false;
    SetBarHot(BarRect().Contains(pt));
    Invalidate();
  }
  if (selecting_) {
    selecting_ = false;
    if (host_) host_->Send(WM_LBUTTONUP, e.keys, PointParam(pt));
  }
}

void RichEdit::OnCaptureLost(const MouseEvent& e) { OnMouseUp(e, false); }

void RichEdit::OnMouseLeave() {
  if (!draggingThumb_) SetBarHot(false);
}

void RichEdit::SetBarHot(bool hot) {
  if (barHot_ == hot) return;
  barHot_ = hot;
  Invalidate();
}

bool RichEdit::OnMouseWheel(int delta) {
  if (!EnsureServices()) return false;
  SyncText();
  // Fine-grained wheels send fractions of a notch: keep the rest for the
  // next turn.
  wheelRemainder_ += delta;
  const int notches = wheelRemainder_ / WHEEL_DELTA;
  wheelRemainder_ -= notches * WHEEL_DELTA;
  if (notches == 0) return true;
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == WHEEL_PAGESCROLL) {
    for (int i = 0; i < std::abs(notches); ++i) host_->Send(WM_VSCROLL, notches > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
  } else {
    host_->Send(EM_LINESCROLL, 0, -notches * static_cast<LPARAM>(lines));
  }
  Invalidate();
  return true;
}

bool RichEdit::OnKeyDown(const KeyEvent& e) {
  if (!EnsureServices()) return false;
  SyncText();
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // A read-only box has nothing to edit: the movement keys move the view,
  // not a caret nobody sees.
  switch (e.key) {
    case VK_UP:
      host_->Send(WM_VSCROLL, SB_LINEUP, 0);
      break;
    case VK_DOWN:
      host_->Send(WM_VSCROLL, SB_LINEDOWN, 0);
      break;
    case VK_PRIOR:
      host_->Send(WM_VSCROLL, SB_PAGEUP, 0);
      break;
    case VK_NEXT:
      host_->Send(WM_VSCROLL, SB_PAGEDOWN, 0);
      break;
    case VK_HOME:
      ScrollTo(VScroll().min);
      break;
    case VK_END:
      ScrollTo(ScrollBar::MaxPos(VScroll()));
      break;
    case 'C':
    case VK_INSERT:
      if (!ctrl) return false;
      Copy();
      return true;
    case 'A':
      if (!ctrl) return false;
      host_->Send(EM_SETSEL, 0, -1);
      break;
    default:
      return false;
  }
  Invalidate();
  return true;
}

void RichEdit::OnFocusChanged(bool isFocused) {
  if (host_) host_->Send(isFocused ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
}

bool RichEdit::SetCursorAt(const UiPoint& pt) {
  if (!host_) ::SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
  else if (ShowsScrollBar() && BarRect().Contains(pt)) ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  else host_->SetCursorAt(POINT{pt.x, pt.y});
  return true;
}

void RichEdit::Copy() {
  // The services' own copy goes through OLE, which this program does not
  // start; the plain clipboard carries the text just as well.
  const std::wstring text = host_ ? host_->SelectedText() : std::wstring();
  if (text.empty()) return;
  ClipboardSession clipboard(NativeControlHost::WindowOf(*this));
  if (!clipboard.open()) return;
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  nbase::ScopedGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) return;
  void* locked = GlobalLock(memory.get());
  if (!locked) return;
  std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(locked));
  GlobalUnlock(memory.get());
  EmptyClipboard();
  // The clipboard owns the memory once it took it.
  if (SetClipboardData(CF_UNICODETEXT, memory.get())) memory.release();
}

}  // namespace ui

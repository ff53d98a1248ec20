#include "ui/richedit/RichEditHost.h"

#include <climits>

#include "ui/host/NativeControlHost.h"
#include "ui/resources/GlobalManager.h"
#include "ui/richedit/RichEdit.h"
#include "ui/text/TextUtf16.h"

namespace ui {

namespace {

// The interface identifiers as the text services know them. msftedit.dll
// exports its own; these are the documented values, used when an export is
// missing.
constexpr IID kIidTextServices = {0x8d33f740, 0xcf58, 0x11ce, {0xa8, 0x9d, 0x00, 0xaa, 0x00, 0x6c, 0xad, 0xc5}};
constexpr IID kIidTextHost = {0x13e670f4, 0x1a5a, 0x11cf, {0xab, 0xeb, 0x00, 0xaa, 0x00, 0xb6, 0x5e, 0xa1}};

// Large enough for any licence; the services' default would cut text at
// 32767 characters.
constexpr DWORD kMaxTextLength = 16 * 1024 * 1024;

IID ExportedIid(HMODULE library, const char* name, const IID& fallback) {
  const auto* exported = reinterpret_cast<const IID*>(GetProcAddress(library, name));
  return exported ? *exported : fallback;
}

COLORREF ToColorRef(uint32_t argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

RECT ToRect(const UiRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace

RichEditHost::RichEditHost(RichEdit* box) : box_(box) {}

RichEditHost::~RichEditHost() {
  // The services may still call the host while they shut down, so they go
  // while every member is alive; the library is freed after them.
  services_.reset();
  library_.reset();
}

HWND RichEditHost::Window() const {
  return NativeControlHost::WindowOf(*box_);
}

void RichEditHost::LoadFormats() {
  // The font of the skin's font table; what a font spec leaves open comes
  // from the default GUI font, as for the toolkit's other texts.
  LOGFONTW lf{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  std::wstring face = lf.lfFaceName;
  int pixels = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight ? lf.lfHeight : 12);
  bool bold = lf.lfWeight >= FW_BOLD, italic = lf.lfItalic != 0, underline = lf.lfUnderline != 0;
  const GlobalResources& global = GlobalManager::Resources();
  const FontSpec* spec = box_->font().empty() ? nullptr : global.FindFont(box_->font());
  if (!spec) spec = global.DefaultFont();
  if (spec) {
    face = Utf8ToUtf16(spec->face);
    pixels = spec->size;
    bold = spec->bold;
    italic = spec->italic;
    underline = spec->underline;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);

  charFormat_ = CHARFORMAT2W{};
  charFormat_.cbSize = sizeof(charFormat_);
  charFormat_.dwMask = CFM_SIZE | CFM_OFFSET | CFM_FACE | CFM_CHARSET | CFM_COLOR | CFM_BOLD | CFM_ITALIC |
                       CFM_UNDERLINE | CFM_STRIKEOUT | CFM_WEIGHT;
  // The size is the character height in pixels; the services take twips.
  charFormat_.yHeight = MulDiv(pixels, 1440, dpi > 0 ? dpi : 96);
  charFormat_.dwEffects = (bold ? CFE_BOLD : 0) | (italic ? CFE_ITALIC : 0) | (underline ? CFE_UNDERLINE : 0);
  charFormat_.wWeight = bold ? FW_BOLD : FW_NORMAL;
  charFormat_.crTextColor = ToColorRef(box_->textColor());
  charFormat_.bCharSet = DEFAULT_CHARSET;
  charFormat_.bPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  lstrcpynW(charFormat_.szFaceName, face.c_str(), LF_FACESIZE);

  paraFormat_ = PARAFORMAT2{};
  paraFormat_.cbSize = sizeof(paraFormat_);
  paraFormat_.dwMask = PFM_ALIGNMENT | PFM_TABSTOPS;
  paraFormat_.wAlignment = PFA_LEFT;
  // No tab stops of its own: tabs go to the services' default stops.
  paraFormat_.cTabCount = 0;
}

bool RichEditHost::Create() {
  if (services_) return true;
  wchar_t dir[MAX_PATH];
  const UINT n = GetSystemDirectoryW(dir, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  const std::wstring path = std::wstring(dir, n) + L"\\msftedit.dll";
  // The altered search path makes the DLL's own imports resolve from the
  // system folder too.
  library_.reset(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!library_) return false;
  auto create = reinterpret_cast<PCreateTextServices>(GetProcAddress(library_.get(), "CreateTextServices"));
  if (!create) {
    library_.reset();
    return false;
  }
  LoadFormats();
  IUnknown* unknown = nullptr;
  if (FAILED(create(nullptr, this, &unknown)) || !unknown) {
    library_.reset();
    return false;
  }
  nbase::ScopedComPtr<IUnknown> owner(unknown);
  const IID iid = ExportedIid(library_.get(), "IID_ITextServices", kIidTextServices);
  void* services = nullptr;
  if (FAILED(unknown->QueryInterface(iid, &services)) || !services) {
    owner.reset();
    library_.reset();
    return false;
  }
  services_.reset(static_cast<ITextServices*>(services));
  owner.reset();
  RECT client;
  TxGetClientRect(&client);
  services_->OnTxInPlaceActivate(&client);
  return true;
}

void RichEditHost::SetText(const std::wstring& text) {
  if (!services_) return;
  services_->TxSetText(text.c_str());
  // Setting text leaves the view one line down; show the first line.
  Send(WM_VSCROLL, SB_TOP, 0);
}

void RichEditHost::Draw(HDC dc, const RECT& text, const RECT& update) {
  if (!services_) return;
  RECTL bounds{text.left, text.top, text.right, text.bottom};
  RECT updateRect = update;
  services_->TxDraw(DVASPECT_CONTENT, 0, nullptr, nullptr, dc, nullptr, &bounds, nullptr, &updateRect, nullptr, 0,
                    TXTVIEW_ACTIVE);
}

LRESULT RichEditHost::Send(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!services_) return 0;
  LRESULT result = 0;
  services_->TxSendMessage(msg, wParam, lParam, &result);
  return result;
}

ScrollMetrics RichEditHost::VScroll() {
  ScrollMetrics m;
  if (!services_) return m;
  LONG minPos = 0, maxPos = 0, pos = 0, page = 0;
  WINBOOL enabled = FALSE;
  if (FAILED(services_->TxGetVScroll(&minPos, &maxPos, &pos, &page, &enabled))) return m;
  m.min = minPos;
  m.max = maxPos;
  m.pos = pos;
  m.page = page;
  return m;
}

void RichEditHost::SetCursorAt(POINT pt) {
  if (!services_) return;
  RECT client;
  TxGetClientRect(&client);
  services_->OnTxSetCursor(DVASPECT_CONTENT, 0, nullptr, nullptr, nullptr, nullptr, &client, pt.x, pt.y);
}

std::wstring RichEditHost::SelectedText() {
  CHARRANGE range{};
  Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  if (range.cpMax <= range.cpMin) return std::wstring();
  std::wstring buffer(static_cast<size_t>(range.cpMax - range.cpMin) + 1, L'\0');
  TEXTRANGEW request{range, buffer.data()};
  const LRESULT copied = Send(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&request));
  buffer.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  // Paragraphs end in a bare CR inside the services; other programs expect
  // CR LF on the clipboard.
  std::wstring text;
  text.reserve(buffer.size() + buffer.size() / 16);
  for (size_t i = 0; i < buffer.size(); ++i) {
    text += buffer[i];
    if (buffer[i] == L'\r' && (i + 1 >= buffer.size() || buffer[i + 1] != L'\n')) text += L'\n';
  }
  return text;
}

HRESULT STDMETHODCALLTYPE RichEditHost::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  const IID textHost = library_ ? ExportedIid(library_.get(), "IID_ITextHost", kIidTextHost) : kIidTextHost;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, textHost) || IsEqualIID(riid, kIidTextHost)) {
    *object = static_cast<ITextHost*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE RichEditHost::AddRef() { return ++refs_; }

ULONG STDMETHODCALLTYPE RichEditHost::Release() { return refs_ > 1 ? --refs_ : 1; }

HDC RichEditHost::TxGetDC() { return GetDC(Window()); }

INT RichEditHost::TxReleaseDC(HDC hdc) { return ReleaseDC(Window(), hdc); }

// The box draws its own scroll bar from the services' scroll state; these
// only tell it that the state changed.
WINBOOL RichEditHost::TxShowScrollBar(INT, WINBOOL) {
  box_->Invalidate();
  return TRUE;
}

WINBOOL RichEditHost::TxEnableScrollBar(INT, INT) {
  box_->Invalidate();
  return TRUE;
}

WINBOOL RichEditHost::TxSetScrollRange(INT, LONG, INT, WINBOOL) {
  box_->Invalidate();
  return TRUE;
}

WINBOOL RichEditHost::TxSetScrollPos(INT, INT, WINBOOL) {
  box_->Invalidate();
  return TRUE;
}

void RichEditHost::TxInvalidateRect(LPCRECT, WINBOOL) { box_->Invalidate(); }

void RichEditHost::TxViewChange(WINBOOL) { box_->Invalidate(); }

// A caret would not show in a layered window, and the box is read only:
// caret requests succeed without drawing anything.
WINBOOL RichEditHost::TxCreateCaret(HBITMAP, INT, INT) { return TRUE; }

WINBOOL RichEditHost::TxShowCaret(WINBOOL) { return TRUE; }

WINBOOL RichEditHost::TxSetCaretPos(INT, INT) { return TRUE; }

// Without timers the services do not scroll on their own while a selection
// is dragged past the box's edge; the wheel and the bar still scroll.
WINBOOL RichEditHost::TxSetTimer(UINT, UINT) { return FALSE; }

void RichEditHost::TxKillTimer(UINT) {}

void RichEditHost::TxScrollWindowEx(INT, INT, LPCRECT, LPCRECT, HRGN, LPRECT, UINT) { box_->Invalidate(); }

void RichEditHost::TxSetCapture(WINBOOL capture) {
  HWND hwnd = Window();
  if (!hwnd) return;
  if (capture) SetCapture(hwnd);
  else if (GetCapture() == hwnd) ReleaseCapture();
}

void RichEditHost::TxSetFocus() {
  if (ControlHost* host = box_->host()) host->FocusControl(box_);
}

void RichEditHost::TxSetCursor(HCURSOR cursor, WINBOOL) { ::SetCursor(cursor); }

WINBOOL RichEditHost::TxScreenToClient(LPPOINT pt) {
  HWND hwnd = Window();
  return hwnd ? ScreenToClient(hwnd, pt) : TRUE;
}

WINBOOL RichEditHost::TxClientToScreen(LPPOINT pt) {
  HWND hwnd = Window();
  return hwnd ? ClientToScreen(hwnd, pt) : TRUE;
}

HRESULT RichEditHost::TxActivate(LONG* oldState) {
  if (oldState) *oldState = 0;
  return S_OK;
}

HRESULT RichEditHost::TxDeactivate(LONG) { return S_OK; }

HRESULT RichEditHost::TxGetClientRect(LPRECT rect) {
  *rect = ToRect(box_->TextRect());
  return S_OK;
}

HRESULT RichEditHost::TxGetViewInset(LPRECT rect) {
  *rect = RECT{0, 0, 0, 0};
  return S_OK;
}

HRESULT RichEditHost::TxGetCharFormat(const CHARFORMATW** format) {
  // A CHARFORMAT2W: the services read its size field.
  *format = reinterpret_cast<const CHARFORMATW*>(&charFormat_);
  return S_OK;
}

HRESULT RichEditHost::TxGetParaFormat(const PARAFORMAT** format) {
  *format = reinterpret_cast<const PARAFORMAT*>(&paraFormat_);
  return S_OK;
}

COLORREF RichEditHost::TxGetSysColor(int index) {
  if (index == COLOR_WINDOWTEXT) return ToColorRef(box_->textColor());
  return GetSysColor(index);
}

HRESULT RichEditHost::TxGetBackStyle(TXTBACKSTYLE* style) {
  // The control's own background (and the page under it) shows through.
  *style = TXTBACK_TRANSPARENT;
  return S_OK;
}

HRESULT RichEditHost::TxGetMaxLength(DWORD* length) {
  *length = kMaxTextLength;
  return S_OK;
}

HRESULT RichEditHost::TxGetScrollBars(DWORD* scrollBars) {
  *scrollBars = box_->vScrollBar() ? (WS_VSCROLL | ES_AUTOVSCROLL) : 0;
  return S_OK;
}

HRESULT RichEditHost::TxGetPasswordChar(TCHAR* ch) {
  *ch = 0;
  return S_FALSE;
}

HRESULT RichEditHost::TxGetAcceleratorPos(LONG* cp) {
  *cp = -1;
  return S_OK;
}

HRESULT RichEditHost::TxGetExtent(LPSIZEL) {
  // No zoom: the text is drawn at its natural size.
  return E_NOTIMPL;
}

HRESULT RichEditHost::OnTxCharFormatChange(const CHARFORMATW*) { return S_OK; }

HRESULT RichEditHost::OnTxParaFormatChange(const PARAFORMAT*) { return S_OK; }

HRESULT RichEditHost::TxGetPropertyBits(DWORD mask, DWORD* bits) {
  DWORD value = TXTBIT_DISABLEDRAG;
  if (box_->multiLine()) value |= TXTBIT_MULTILINE | TXTBIT_WORDWRAP;
  if (box_->readOnly()) value |= TXTBIT_READONLY;
  if (box_->rich()) value |= TXTBIT_RICHTEXT;
  *bits = value & mask;
  return S_OK;
}

HRESULT RichEditHost::TxNotify(DWORD, void*) { return S_OK; }

// No input method: the box is read only.
HIMC RichEditHost::TxImmGetContext() { return nullptr; }

void RichEditHost::TxImmReleaseContext(HIMC) {}

HRESULT RichEditHost::TxGetSelectionBarWidth(LONG* width) {
  *width = 0;
  return S_OK;
}

}  // namespace ui

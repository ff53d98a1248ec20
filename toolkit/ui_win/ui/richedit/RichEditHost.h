// The windowless rich-edit text services behind one text box, and the host
// side they call back (ITextHost). The services lay the text out, draw it
// with GDI (TxDraw) into the window's picture and handle selection; the box
// supplies its rectangle, font, colour and settings through this host.
//
// msftedit.dll is loaded from the system folder by its full path, never by a
// search that could find a copy planted beside the program. Lifetime: the
// host owns the services and the library; the services are released first,
// the library freed after them, when the host is destroyed.
//
// Coordinates are the window's client coordinates (the whole picture), both
// for the rectangles given to the services and for mouse messages.
//
// Threading: UI thread only.
#pragma once

#include <windows.h>
#include <richedit.h>
#include <textserv.h>

#include <memory>
#include <string>
#include <type_traits>

#include "base/ScopedComPtr.h"
#include "base/ScopedHandle.h"
#include "ui/controls/ScrollBar.h"

namespace ui {

class RichEdit;

// The interface is a private base: only the services reach the host through
// it, and nobody deletes the host through an interface pointer.
class RichEditHost final : private ITextHost {
 public:
  // `box` must outlive the host. Nothing is loaded until Create.
  explicit RichEditHost(RichEdit* box);
  ~RichEditHost();
  RichEditHost(const RichEditHost&) = delete;
  RichEditHost& operator=(const RichEditHost&) = delete;

  // Loads msftedit.dll, creates the text services and activates them in the
  // box's text rectangle. False (and nothing held) when any step fails.
  bool Create();

  // Replaces the text (UTF-16, paragraphs ended by CR) and shows its start.
  void SetText(const std::wstring& text);
  // Draws the text laid out in `text` onto `dc`, only inside `update`.
  void Draw(HDC dc, const RECT& text, const RECT& update);
  // Hands a message to the services; returns their result.
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam);
  // The services' vertical scroll state.
  ScrollMetrics VScroll();
  // Lets the services set the cursor for a point over the text.
  void SetCursorAt(POINT pt);
  // The selected text (CR line ends turned into CR LF); empty when nothing
  // is selected.
  std::wstring SelectedText();

 private:
  // IUnknown. The host's life is the box's, not its reference count.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // ITextHost.
  HDC TxGetDC() override;
  INT TxReleaseDC(HDC hdc) override;
  WINBOOL TxShowScrollBar(INT bar, WINBOOL show) override;
  WINBOOL TxEnableScrollBar(INT flags, INT arrows) override;
  WINBOOL TxSetScrollRange(INT bar, LONG minPos, INT maxPos, WINBOOL redraw) override;
  WINBOOL TxSetScrollPos(INT bar, INT pos, WINBOOL redraw) override;
  void TxInvalidateRect(LPCRECT rect, WINBOOL mode) override;
  void TxViewChange(WINBOOL update) override;
  WINBOOL TxCreateCaret(HBITMAP bitmap, INT width, INT height) override;
  WINBOOL TxShowCaret(WINBOOL show) override;
  WINBOOL TxSetCaretPos(INT x, INT y) override;
  WINBOOL TxSetTimer(UINT id, UINT timeout) override;
  void TxKillTimer(UINT id) override;
  void TxScrollWindowEx(INT dx, INT dy, LPCRECT scroll, LPCRECT clip, HRGN update, LPRECT updateRect,
                        UINT flags) override;
  void TxSetCapture(WINBOOL capture) override;
  void TxSetFocus() override;
  void TxSetCursor(HCURSOR cursor, WINBOOL text) override;
  WINBOOL TxScreenToClient(LPPOINT pt) override;
  WINBOOL TxClientToScreen(LPPOINT pt) override;
  HRESULT TxActivate(LONG* oldState) override;
  HRESULT TxDeactivate(LONG newState) override;
  HRESULT TxGetClientRect(LPRECT rect) override;
  HRESULT TxGetViewInset(LPRECT rect) override;
  HRESULT TxGetCharFormat(const CHARFORMATW** format) override;
  HRESULT TxGetParaFormat(const PARAFORMAT** format) override;
  COLORREF TxGetSysColor(int index) override;
  HRESULT TxGetBackStyle(TXTBACKSTYLE* style) override;
  HRESULT TxGetMaxLength(DWORD* length) override;
  HRESULT TxGetScrollBars(DWORD* scrollBars) override;
  HRESULT TxGetPasswordChar(TCHAR* ch) override;
  HRESULT TxGetAcceleratorPos(LONG* cp) override;
  HRESULT TxGetExtent(LPSIZEL extent) override;
  HRESULT OnTxCharFormatChange(const CHARFORMATW* format) override;
  HRESULT OnTxParaFormatChange(const PARAFORMAT* format) override;
  HRESULT TxGetPropertyBits(DWORD mask, DWORD* bits) override;
  HRESULT TxNotify(DWORD notification, void* data) override;
  HIMC TxImmGetContext() override;
  void TxImmReleaseContext(HIMC context) override;
  HRESULT TxGetSelectionBarWidth(LONG* width) override;

  HWND Window() const;
  void LoadFormats();

  RichEdit* box_;
  CHARFORMAT2W charFormat_{};
  PARAFORMAT2 paraFormat_{};
  ULONG refs_ = 1;
  // Declared before the services so that it is freed after them: their
  // code lives in it.
  nbase::ScopedLibrary library_;
  nbase::ScopedComPtr<ITextServices> services_;
};

}  // namespace ui

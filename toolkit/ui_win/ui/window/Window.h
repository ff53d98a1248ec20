// A skinned native window: a layered window showing its control tree drawn
// into a premultiplied bitmap (UpdateLayeredWindow). The window hit-tests
// the mouse and dispatches input to the controls, which handle it
// themselves (Control's input events): one hovered control (under the
// mouse) and one capturing control (pressed, until the release); keys and
// the wheel go to the focused control. Clicks bubble to the root with the
// clicked control's name. It also drags by the caption area, shows cursors
// and tooltips and fades hot looks.
//
// The implementation is split by concern: Window.cpp (native window,
// lifetime, pictures), WindowInput.cpp (hit-testing and input dispatch),
// WindowVisuals.cpp (fades and tooltips).
//
// Lifetime: a window object is created on the heap by its opener and owns
// itself once its native window exists; the toolkit deletes it after the
// native window has been destroyed (OnFinalMessage). Openers keep no pointer.
// If creation fails the object is deleted shortly after, on the UI thread, so
// an opener's following calls (CenterWindow, ShowModalFake) stay harmless.
//
// Threading: UI thread only. Other threads reach a window through weak tasks
// posted to the UI thread (Window derives the weak-callback support).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/WeakCallback.h"
#include "ui/controls/KeyboardNavigator.h"
#include "ui/controls/WindowLayout.h"
#include "ui/host/NativeControlHost.h"
#include "ui/render/DibSurface.h"
#include "ui/window/IUIMessageFilter.h"

namespace ui {

class WindowAccessible;
class WindowRenderer;

// The focused control (FocusControl) gets the keyboard while the window has
// the focus; the window remembers it while it is not the focus window
// itself.
class Window : public virtual nbase::SupportWeakCallback, public NativeControlHost {
 public:
  Window();
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the native window with the class GetWindowClassName() (registered
  // on first use), the given parent (owner), title, style and extended style;
  // `layered` adds WS_EX_LAYERED and per-pixel alpha. The window is sized
  // from its layout while it is created, so `rc` only gives the position.
  // Returns the handle, or null when creation failed.
  HWND Create(HWND parent, const wchar_t* title, DWORD style, DWORD exStyle, bool layered = true,
              const RECT& rc = RECT{0, 0, 0, 0});
  HWND GetHWND() const { return hwnd_; }

  // Centres the window over its owner when the owner is visible, otherwise
  // on the work area of its monitor; either way kept inside that work area.
  void CenterWindow();
  // Shows (activated when `takeFocus`) or hides the window.
  void ShowWindow(bool show = true, bool takeFocus = true);
  // Disables `owner` and shows this window activated. Closing this window
  // enables the owner again and gives it the focus. Does nothing (and leaves
  // the owner enabled) when the window was not created.
  void ShowModalFake(HWND owner);
  bool IsFakeModal() const { return fakeModalOwner_ != nullptr; }
  // Asks the window to close (WM_CLOSE with `code` in wParam); it closes
  // after the current message, so a click handler may call it.
  void Close(UINT code = 0);

  // The control tree; null before the layout is attached.
  WindowLayout* layout() const { return layout_.get(); }
  // The root container (the shadow box around the layout's root): click
  // handlers attached here see every click of the window.
  Box* GetRoot() const { return layout_ ? layout_->shadowBox() : nullptr; }
  // The last control named `name` in document order, or null.
  Control* FindControl(std::string_view name) const { return layout_ ? layout_->FindControl(name) : nullptr; }

  // The window's keyboard rules (focus order, Enter, Space, Esc); a window
  // names its default and cancel controls here.
  KeyboardNavigator& keyboard() { return keyboard_; }

  // Filters see every message first, in the order they were added.
  void AddMessageFilter(IUIMessageFilter* filter) { filters_.push_back(filter); }

  // Draws the window now (layout included) and shows the picture.
  void Paint();
  // The window's current picture (for tests and tools).
  const DibSurface& surface() const { return surface_; }

  // The control under a point in window coordinates that takes the mouse, or
  // null. Controls with mouse="false" are passed over; what lies beneath
  // them is found instead.
  Control* FindControlAt(POINT pt) const;

  // NativeControlHost.
  HWND NativeWindow() const override { return hwnd_; }
  void FocusControl(Control* control) override;
  Control* FocusedControl() const override { return focus_; }
  void FadeHot(Control& control, int target) override;
  void OnAccessibleEvent(const Control& control, AccessibleEvent event) override;

 protected:
  // The native window class name.
  virtual std::wstring GetWindowClassName() const = 0;
  // Sees every message first. The default passes it to HandleMessage, the
  // toolkit's own handling; an override calls the base for what it does not
  // consume.
  virtual LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // Called while WM_CREATE is handled; false fails the creation.
  virtual bool OnCreateWindow() { return true; }
  // Called after the native window is gone; deletes the object.
  virtual void OnFinalMessage(HWND hwnd);

  // The toolkit's handling of a message.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // Makes `layout` the window's tree and sizes the window to it.
  void AttachLayout(std::unique_ptr<WindowLayout> layout, const std::string& skinFolder);

 private:
  // Window.cpp: the native window and its pictures.
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  bool RegisterWindowClass() const;
  void Invalidate();
  void Present();

  // WindowInput.cpp: hit-testing and dispatch. HandleInputMessage returns
  // true with `*result` set when the message was handled completely.
  bool HandleInputMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
  LRESULT HitTest(POINT screen) const;
  void OnMouseMove(const MouseEvent& e);
  void OnMouseDown(const MouseEvent& e);
  void OnMouseUp(const MouseEvent& e);
  void OnCaptureChanged(HWND newCapture);
  bool OnMouseWheel(POINT screen, int delta);
  // Makes `control` the hovered control, telling the old one it was left
  // and the new one it was entered.
  void SetHover(Control* control);
  // Whether the capturing control takes every move for itself.
  bool CaptureIsExclusive() const { return capture_ && capture_->HoldsMouseExclusively(); }
  // The focused control when it is shown, else null.
  Control* ShownFocus() const;
  bool SetControlCursor();

  // WindowAccessible.cpp: answers WM_GETOBJECT for the client area.
  LRESULT OnGetObject(WPARAM wParam, LPARAM lParam);
  // Cuts the accessible object off from this window (it may outlive it in
  // a client's hands).
  void DisconnectAccessible();

  // WindowVisuals.cpp: fades and tooltips. HandleTimer returns true for
  // the timers it runs.
  bool HandleTimer(UINT_PTR id);
  void OnFadeTimer();
  void StopFades();
  // Shows `c`'s tooltip, if it has one, below the pointer.
  void ShowTooltip(Control* c);
  void HideTooltip();
  // The pointer moved over the window: hides a tooltip of a control it left
  // and starts timing the rest for the next one.
  void OnPointerMoved();
  // The control under the pointer when the pointer is over this window.
  Control* ControlUnderPointer() const;

  HWND hwnd_ = nullptr;
  bool layered_ = true;
  bool creating_ = false;
  HWND fakeModalOwner_ = nullptr;
  std::unique_ptr<WindowLayout> layout_;
  std::unique_ptr<WindowRenderer> renderer_;
  DibSurface surface_;
  bool paintPending_ = false;
  std::vector<IUIMessageFilter*> filters_;

  // Input: the control under the mouse, the one holding the mouse between
  // a press it accepted and the release, and the one with the keyboard.
  Control* hover_ = nullptr;
  Control* capture_ = nullptr;
  Control* focus_ = nullptr;
  bool trackingMouse_ = false;
  KeyboardNavigator keyboard_;
  // The accessible object of the client area, made on the first request.
  WindowAccessible* accessible_ = nullptr;
  bool comInitialised_ = false;

  // Visuals.
  HWND tooltip_ = nullptr;
  // The control whose tooltip shows; compared, never used.
  const Control* tooltipOwner_ = nullptr;
  bool tooltipShown_ = false;
  struct Fade {
    Control* control;
    int from;
    int target;
    DWORD start;
  };
  std::vector<Fade> fades_;
};

}  // namespace ui

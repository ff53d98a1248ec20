// The accessible object (MSAA IAccessible) of a skinned window's client
// area, built from its control tree: each shown control with an accessible
// role is a simple element of it, numbered 1, 2, ... in document order, with
// the control's role, name, value, states and screen location. The numbers
// follow what is shown, so a page switch renumbers them (the window announces
// that with EVENT_OBJECT_REORDER).
//
// Lifetime: reference counted; the window holds one reference and cuts the
// object off from itself when its native window goes (Disconnect), after
// which every call fails with RPC_E_DISCONNECTED, as a client that kept the
// object expects.
//
// Threading: the UI thread; calls from other processes arrive through COM
// on that thread.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <vector>

namespace ui {

class Control;
class Window;

// COM interfaces have no virtual destructor: objects go through Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class WindowAccessible final : public IAccessible {
 public:
  explicit WindowAccessible(Window* window);
  WindowAccessible(const WindowAccessible&) = delete;
  WindowAccessible& operator=(const WindowAccessible&) = delete;

  // The window is going: no call reaches it from now on.
  void Disconnect() { window_ = nullptr; }
  // The number (1-based) of `control` among the shown elements, or 0 when
  // it is not one of them.
  static LONG ChildIdOf(Window& window, const Control& control);
  // The role number MSAA gives `control`; 0 for a control it does not show.
  static LONG RoleOf(const Control& control);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch: not offered beyond what IAccessible needs.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(LONG dir, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 private:
  ~WindowAccessible() = default;
  // The shown elements in document order.
  static std::vector<Control*> Elements(Window& window);
  // The element `child` names: null with *self true for the object itself,
  // null with an error for a number out of range or a gone window.
  HRESULT Resolve(const VARIANT& child, Control** control, bool* self) const;

  LONG refs_ = 1;
  Window* window_;
};
#pragma GCC diagnostic pop

}  // namespace ui

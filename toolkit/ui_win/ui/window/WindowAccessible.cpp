/*
 * Answers MSAA for a Window's client area with one IAccessible object whose children are the
 * window's controls. The elements are the visible controls that have an accessible role, collected
 * depth-first from the root again on every query. A child id is an element's 1-based position in
 * that list, so ids follow the current tree and shift when controls appear or hide. Resolve turns
 * a client's VARIANT id into either the client itself or a control, and gives RPC_E_DISCONNECTED
 * once window_ is null or its native window is gone. The Window creates the object on the first
 * WM_GETOBJECT, keeps one reference, and raises WinEvents keyed by the same ids.
 */
#include "ui/window/WindowAccessible.h"

#include <string>

#include "ui/controls/Box.h"
#include "ui/controls/KeyboardNavigator.h"
#include "ui/text/TextUtf16.h"
#include "ui/window/Window.h"

namespace ui {

namespace {

// Parents come before their children, so ids follow document order. A hidden control hides its
// whole subtree, while a control without a role is skipped but its children are still searched.
void CollectElements(Control& c, std::vector<Control*>* out) {
  if (!c.visible()) return;
  if (c.accessibleRole() != AccessibleRole::kNone) out->push_back(&c);
  for (size_t i = 0; i < c.ChildCount(); ++i) CollectElements(*c.ChildAt(i), out);
}

// A BSTR for UTF-8 text; S_FALSE (and null) for an empty one, as MSAA
// expects of a property without a value.
HRESULT ToBstr(const std::string& text, BSTR* out) {
  // *out is not written here; every caller sets it to null before calling.
  if (text.empty()) return S_FALSE;
  const std::wstring wide = Utf8ToUtf16(text);
  *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Takes null-terminated UTF-16 text; unlike the UTF-8 overload, an empty text still gives S_OK
// with an empty BSTR.
HRESULT ToBstr(const wchar_t* text, BSTR* out) {
  *out = SysAllocString(text);
  return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

WindowAccessible::WindowAccessible(Window* window) : window_(window) {}

// Rebuilt on each call, so the list always matches the current tree and visibility; with no layout
// attached it is empty.
std::vector<Control*> WindowAccessible::Elements(Window& window) {
  std::vector<Control*> out;
  if (Box* root = window.GetRoot()) CollectElements(*root, &out);
  return out;
}

// Example: with elements [button, link, text] the link gets 2. A control that is not an element
// gets 0, which is also CHILDID_SELF, so callers read 0 as "no element".
LONG WindowAccessible::ChildIdOf(Window& window, const Control& control) {
  const std::vector<Control*> elements = Elements(window);
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i] == &control) return static_cast<LONG>(i + 1);
  }
  return 0;
}

// A control with kNone gives 0, but such controls are never elements, so clients do not see it.
LONG WindowAccessible::RoleOf(const Control& control) {
  switch (control.accessibleRole()) {
    case AccessibleRole::kPushButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::kCheckBox:
      return ROLE_SYSTEM_CHECKBUTTON;
    case AccessibleRole::kLink:
      return ROLE_SYSTEM_LINK;
    case AccessibleRole::kProgressBar:
      return ROLE_SYSTEM_PROGRESSBAR;
    case AccessibleRole::kStaticText:
      return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::kDocument:
      return ROLE_SYSTEM_DOCUMENT;
    case AccessibleRole::kNone:
      break;
  }
  return 0;
}

// The outputs are reset first, so a failure leaves them null and false. Only VT_I4 ids are
// accepted.
HRESULT WindowAccessible::Resolve(const VARIANT& child, Control** control, bool* self) const {
  *control = nullptr;
  *self = false;
  if (!window_ || !window_->GetHWND()) return RPC_E_DISCONNECTED;
  if (child.vt != VT_I4) return E_INVALIDARG;
  if (child.lVal == CHILDID_SELF) {
    *self = true;
    return S_OK;
  }
  const std::vector<Control*> elements = Elements(*window_);
  // Example: with three elements, lVal 3 gives elements[2] and lVal 4 gives E_INVALIDARG. An id a
  // client kept across a layout change may now name a different control.
  if (child.lVal < 1 || static_cast<size_t>(child.lVal) > elements.size()) return E_INVALIDARG;
  *control = elements[child.lVal - 1];
  return S_OK;
}

HRESULT WindowAccessible::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  // All three interfaces are answered with the same IAccessible pointer, which also serves as
  // IDispatch and IUnknown.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
    *out = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG WindowAccessible::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

// The object deletes itself when the last reference is released, whether that is the window's or a
// client's.
ULONG WindowAccessible::Release() {
  const LONG left = InterlockedDecrement(&refs_);
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

// With a count of 0 no type information is offered, and the other IDispatch methods return
// E_NOTIMPL.
HRESULT WindowAccessible::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT WindowAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT WindowAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT WindowAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

HRESULT WindowAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_POINTER;
  *parent = nullptr;
  if (!window_ || !window_->GetHWND()) return RPC_E_DISCONNECTED;
  // The system's object of the window itself (frame, title) holds the client.
  return AccessibleObjectFromWindow(window_->GetHWND(), static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                    reinterpret_cast<void**>(parent));
}

HRESULT WindowAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_POINTER;
  if (!window_ || !window_->GetHWND()) return RPC_E_DISCONNECTED;
  *count = static_cast<LONG>(Elements(*window_).size());
  return S_OK;
}

HRESULT WindowAccessible::get_accChild(VARIANT child, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  Control* control;
  bool self;
  // Resolve runs even though no child object is returned, so a bad id or a disconnected window is
  // still reported.
  HRESULT hr = Resolve(child, &control, &self);
  if (FAILED(hr)) return hr;
  // Every element is a simple one, named by its number.
  return self ? E_INVALIDARG : S_FALSE;
}

HRESULT WindowAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  Control* control;
  bool self;
  HRESULT hr = Resolve(child, &control, &self);
  if (FAILED(hr)) return hr;
  if (self) {
    wchar_t title[256] = {};
    // The 256-unit buffer keeps at most 255 characters of the window title.
    GetWindowTextW(window_->GetHWND(), title, 256);
    return ToBstr(title, name);
  }
  // A control with an empty accessible name gives S_FALSE and a null BSTR.
  return ToBstr(control->AccessibleName(), name);
}

HRESULT WindowAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_POINTER;
  *value = nullptr;
  Control* control;
  bool self;
  HRESULT hr = Resolve(child, &control, &self);
  if (FAILED(hr)) return hr;
  // The client itself has no value.
  return self ? S_FALSE : ToBstr(control->AccessibleValue(), value);
}

HRESULT WindowAccessible::get_accDescription(VARIANT child, BSTR* description) {
  if (!description) return E_POINTER;
  *description = nullptr;
  Control* control;
  bool self;
  HRESULT hr = Resolve(child, &control, &self);
  // Resolve only checks the id here; no element has a description, so every valid id answers
  // S_FALSE.
  return FAILED(hr) ? hr : S_FALSE;
}

HRESULT WindowAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_POINTER;
  VariantInit(role);
  Control* control;
  bool self;
  HRESULT hr = Resolve(child, &control, &self);
  if (FAILED(hr)) return hr;
  role->vt = VT_I4;
  // The client answers ROLE_SYSTEM_CLIENT, and an element answers its mapped role.
  role->lVal = self ? ROLE_SYSTEM_CLIENT : RoleOf(*control);
  return S_OK;
}

HRESULT WindowAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_POINTER;
  VariantInit(state);
  Control* control;
  bool self;
  HRESULT hr = Resolve(child, &control, &self);
  if (FAILED(hr)) return hr;
  // A control counts as focused only while this native window has the keyboard focus. The focused
  // control of an inactive window is reported focusable but not focused.
  const bool windowFocused = GetFocus() == window_->GetHWND();
  LONG bits = 0;
  if (self) {
    bits = STATE_SYSTEM_FOCUSABLE | (windowFocused ? STATE_SYSTEM_FOCUSED : 0);
  } else {
    if (control->TakesFocus()) bits |= STATE_SYSTEM_FOCUSABLE;
    if (windowFocused && window_->FocusedControl() == control) bits |= STATE_SYSTEM_FOCUSED;
    if (control->AccessibleChecked()) bits |= STATE_SYSTEM_CHECKED;
    if (!control->enabled()) bits |= STATE_SYSTEM_UNAVAILABLE;
    // Text, documents and progress bars are read-only, and links are marked linked.
    switch (control->accessibleRole()) {
      case AccessibleRole::kStaticText:
      case AccessibleRole::kDocument:
      case AccessibleRole::kProgressBar:
        bits |= STATE_SYSTEM_READONLY;
        break;
      case AccessibleRole::kLink:
        bits |= STATE_SYSTEM_LINKED;
        break;
      default:
        break;
    }
  }
  state->vt = VT_I4;
  state->lVal = bits;
  return S_OK;
}

HRESULT WindowAccessible::get_accHelp(VARIANT child, BSTR* help) {
  if (!help) return E_POINTER;
  *help = nullptr;
  Control* control;
  bool self;
  HRESULT hr = Resolve(child, &control, &self);
  // No element has help text, so every valid id gives S_FALSE.
  return FAILED(hr) ? hr : S_FALSE;
}

// The child id is not checked: every call answers S_FALSE, even when the window is gone.
HRESULT WindowAccessible::get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) {
  if (file) *file = nullptr;
  if (topic) *topic = 0;
  return S_FALSE;
}

HRESULT WindowAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  if (!shortcut) return E_POINTER;
  *shortcut = nullptr;
  Control* control;
  bool self;
  HRESULT hr = Resolve(child, &control, &self);
  // No element has a shortcut, so every valid id gives S_FALSE.
  return FAILED(hr) ? hr : S_FALSE;
}

HRESULT WindowAccessible::get_accFocus(VARIANT* child) {
  if (!child) return E_POINTER;
  VariantInit(child);
  if (!window_ || !window_->GetHWND()) return RPC_E_DISCONNECTED;
  // When another window has the focus, the answer is S_FALSE with an empty VARIANT.
  if (GetFocus() != window_->GetHWND()) return S_FALSE;
  const Control* focused = window_->FocusedControl();
  // A focused control for which IsShown is false, or one that is not an element, is reported as
  // the client itself.
  const LONG id = focused && IsShown(*focused) ? ChildIdOf(*window_, *focused) : 0;
  child->vt = VT_I4;
  child->lVal = id > 0 ? id : CHILDID_SELF;
  return S_OK;
}

HRESULT WindowAccessible::get_accSelection(VARIANT* children) {
  if (!children) return E_POINTER;
  VariantInit(children);
  // Nothing can be selected, so the answer is S_FALSE whenever window_ is set.
  return window_ ? S_FALSE : RPC_E_DISCONNECTED;
}

HRESULT WindowAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_POINTER;
  *action = nullptr;
  Control* control;
  bool self;
  HRESULT hr = Resolve(child, &control, &self);
  if (FAILED(hr)) return hr;
  // The client itself and controls that take no clicks have no default action.
  if (self || !control->TakesClicks()) return S_FALSE;
  // The action text follows the role, and a check box's text changes with its checked state.
  switch (control->accessibleRole()) {
    case AccessibleRole::kCheckBox:
      return ToBstr(control->AccessibleChecked() ? L"取消勾选" : L"勾选", action);
    case AccessibleRole::kLink:
      return ToBstr(L"打开", action);
    default:
      return ToBstr(L"按下", action);
  }
}

HRESULT WindowAccessible::accSelect(LONG flags, VARIANT child) {
  Control* control;
  bool self;
  HRESULT hr = Resolve(child, &control, &self);
  if (FAILED(hr)) return hr;
  // Only SELFLAG_TAKEFOCUS on its own is supported, and only on an element that takes focus. Other
  // or combined flags, or the client itself, give E_INVALIDARG.
  if (flags != SELFLAG_TAKEFOCUS || self || !control->TakesFocus()) return E_INVALIDARG;
  window_->FocusControl(control);
  return S_OK;
}

HRESULT WindowAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
  if (!left || !top || !width || !height) return E_POINTER;
  Control* control;
  bool self;
  HRESULT hr = Resolve(child, &control, &self);
  if (FAILED(hr)) return hr;
  RECT r{};
  if (self) {
    GetClientRect(window_->GetHWND(), &r);
  } else {
    // Control rects are in client coordinates, the same system GetClientRect uses for the client
    // itself.
    const UiRect& c = control->rect();
    r = RECT{c.left, c.top, c.right, c.bottom};
  }
  // Converts the RECT's two corners to screen coordinates. Example: a control at (10,20)-(110,50)
  // in a client whose origin is at screen (300,200) reports left 310, top 220, width 100 and
  // height 30.
  MapWindowPoints(window_->GetHWND(), nullptr, reinterpret_cast<POINT*>(&r), 2);
  *left = r.left;
  *top = r.top;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return S_OK;
}

// There is no navigation between elements; only *end is cleared.
HRESULT WindowAccessible::accNavigate(LONG, VARIANT, VARIANT* end) {
  if (end) VariantInit(end);
  return E_NOTIMPL;
}

HRESULT WindowAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_POINTER;
  VariantInit(child);
  if (!window_ || !window_->GetHWND()) return RPC_E_DISCONNECTED;
  POINT pt{x, y};
  // x and y arrive in screen coordinates; FindControlAt takes client coordinates.
  ScreenToClient(window_->GetHWND(), &pt);
  RECT client{};
  GetClientRect(window_->GetHWND(), &client);
  if (!PtInRect(&client, pt)) return S_FALSE;
  // The element under the point, or the one holding the control there (a
  // label inside a button has none of its own).
  LONG id = 0;
  // The loop stops at the first control with a nonzero id. If no control up to the root is an
  // element, the answer is CHILDID_SELF.
  for (const Control* c = window_->FindControlAt(pt); c && id == 0; c = c->parent()) {
    id = ChildIdOf(*window_, *c);
  }
  child->vt = VT_I4;
  child->lVal = id > 0 ? id : CHILDID_SELF;
  return S_OK;
}

HRESULT WindowAccessible::accDoDefaultAction(VARIANT child) {
  Control* control;
  bool self;
  HRESULT hr = Resolve(child, &control, &self);
  if (FAILED(hr)) return hr;
  // Disabled controls and controls that take no clicks answer DISP_E_MEMBERNOTFOUND.
  if (self || !control->TakesClicks() || !control->enabled()) return DISP_E_MEMBERNOTFOUND;
  // As a click: the handlers may destroy the window, so nothing of it is
  // touched afterwards.
  control->Activate();
  return S_OK;
}

// Names and values cannot be set by clients.
HRESULT WindowAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT WindowAccessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

// Window: WM_GETOBJECT and the events, here beside the object they concern.

LRESULT Window::OnGetObject(WPARAM wParam, LPARAM lParam) {
  // Only OBJID_CLIENT is answered here; other object ids, such as the window frame, go to the
  // default handling.
  if (static_cast<LONG>(lParam) != OBJID_CLIENT || !hwnd_) return DefWindowProcW(hwnd_, WM_GETOBJECT, wParam, lParam);
  if (!accessible_) {
    // The object is handed over through COM: the UI thread joins a
    // single-threaded apartment the first time a client asks (balanced in
    // the destructor).
    comInitialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // The window keeps this pointer until DisconnectAccessible releases it. Every later request is
    // answered by this same object.
    accessible_ = new WindowAccessible(this);
  }
  return LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(accessible_));
}

void Window::OnAccessibleEvent(const Control& control, AccessibleEvent event) {
  if (!hwnd_) return;
  if (event == AccessibleEvent::kLayoutChange) {
    // Elements came or went (a page switch): the client's children changed.
    NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd_, OBJID_CLIENT, CHILDID_SELF);
    return;
  }
  // Events use the same 1-based ids as the object. A control that is not an element at this
  // moment, for example hidden or without a role, raises nothing.
  const LONG id = WindowAccessible::ChildIdOf(*this, control);
  if (id == 0) return;
  DWORD what = EVENT_OBJECT_FOCUS;
  switch (event) {
    case AccessibleEvent::kFocus:
      // Only the focus of the window that has it is news.
      if (GetFocus() != hwnd_) return;
      what = EVENT_OBJECT_FOCUS;
      break;
    case AccessibleEvent::kStateChange:
      what = EVENT_OBJECT_STATECHANGE;
      break;
    case AccessibleEvent::kValueChange:
      what = EVENT_OBJECT_VALUECHANGE;
      break;
    case AccessibleEvent::kNameChange:
      what = EVENT_OBJECT_NAMECHANGE;
      break;
    // This case is handled above and only completes the switch.
    case AccessibleEvent::kLayoutChange:
      return;
  }
  NotifyWinEvent(what, hwnd_, OBJID_CLIENT, id);
}

// It runs on WM_DESTROY and again from the destructor; on the second call accessible_ is null, so
// nothing happens. A client that still holds a reference keeps the object alive after the window's
// release.
void Window::DisconnectAccessible() {
  if (!accessible_) return;
  accessible_->Disconnect();
  accessible_->Release();
  accessible_ = nullptr;
}

}  // namespace ui

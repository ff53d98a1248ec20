// Reads a window's accessible objects the way a screen reader does, through
// oleacc in another process, for the tests of what the installer tells
// assistive technology.
//   lvaccess tree <class>          the client object of the first visible
//                                  top-level window of the class and each of
//                                  its children, as one JSON object (UTF-8):
//                                  {"name", "role", "state", "location":
//                                  [left, top, width, height], "focus",
//                                  "children": [{"id", "name", "role",
//                                  "state", "value", "location", "action"}]}
//   lvaccess events <class> <ms>   the window events of that window's process
//                                  for <ms> milliseconds, one JSON object a
//                                  line: {"event", "child", "name", "value",
//                                  "state"}; "ready" is printed first, once
//                                  the hook is in place
//   lvaccess do <class> <id>       the default action of child <id>
// Exit codes: 0 done, 1 no window or no accessible object, 2 bad arguments.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "JsonText.h"

namespace {

std::string Utf8(const wchar_t* text, int length = -1) {
  if (!text) return std::string();
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
  if (length < 0 && !out.empty()) out.pop_back();
  return out;
}

// A BSTR property as JSON: null when the object has none.
template <typename Get>
std::string BstrProperty(Get get) {
  BSTR value = nullptr;
  const HRESULT hr = get(&value);
  std::string out = (hr == S_OK && value) ? Json(Utf8(value, static_cast<int>(SysStringLen(value)))) : "null";
  SysFreeString(value);
  return out;
}

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

std::string Element(IAccessible* acc, LONG id) {
  const VARIANT child = Child(id);
  VARIANT role, state;
  VariantInit(&role);
  VariantInit(&state);
  acc->get_accRole(child, &role);
  acc->get_accState(child, &state);
  LONG l = 0, t = 0, w = 0, h = 0;
  const HRESULT located = acc->accLocation(&l, &t, &w, &h, child);
  char numbers[160];
  std::snprintf(numbers, sizeof(numbers), "\"role\": %ld, \"state\": %ld, \"location\": ",
                role.vt == VT_I4 ? static_cast<long>(role.lVal) : -1L,
                state.vt == VT_I4 ? static_cast<long>(state.lVal) : -1L);
  std::string out = "{\"id\": " + std::to_string(id) + ", " + numbers;
  if (SUCCEEDED(located)) {
    out += "[" + std::to_string(l) + ", " + std::to_string(t) + ", " + std::to_string(w) + ", " + std::to_string(h) + "]";
  } else {
    out += "null";
  }
  out += ", \"name\": " + BstrProperty([&](BSTR* b) { return acc->get_accName(child, b); });
  out += ", \"value\": " + BstrProperty([&](BSTR* b) { return acc->get_accValue(child, b); });
  out += ", \"action\": " + BstrProperty([&](BSTR* b) { return acc->get_accDefaultAction(child, b); });
  return out + "}";
}

struct Search {
  std::wstring className;
  HWND found = nullptr;
};

BOOL CALLBACK Visit(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  if (_wcsicmp(search->className.c_str(), name) != 0 || !IsWindowVisible(hwnd)) return TRUE;
  search->found = hwnd;
  return FALSE;
}

HWND FindShown(const wchar_t* className) {
  Search search;
  search.className = className;
  EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

IAccessible* ClientOf(HWND hwnd) {
  IAccessible* acc = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&acc))))
    return nullptr;
  return acc;
}

int Tree(HWND hwnd) {
  IAccessible* acc = ClientOf(hwnd);
  if (!acc) return 1;
  LONG count = 0;
  acc->get_accChildCount(&count);
  std::string out = Element(acc, CHILDID_SELF);
  out.pop_back();
  VARIANT focus;
  VariantInit(&focus);
  acc->get_accFocus(&focus);
  out += ", \"focus\": " + (focus.vt == VT_I4 ? std::to_string(focus.lVal) : std::string("null"));
  out += ", \"children\": [";
  // Through AccessibleChildren, as readers walk a tree.
  std::vector<VARIANT> children(static_cast<size_t>(count));
  LONG obtained = 0;
  if (count > 0) AccessibleChildren(acc, 0, count, children.data(), &obtained);
  for (LONG i = 0; i < obtained; ++i) {
    if (i) out += ", ";
    out += children[i].vt == VT_I4 ? Element(acc, children[i].lVal) : std::string("{\"id\": null}");
    VariantClear(&children[i]);
  }
  out += "]}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  acc->Release();
  return 0;
}

const char* EventName(DWORD event) {
  switch (event) {
    case EVENT_OBJECT_FOCUS:
      return "focus";
    case EVENT_OBJECT_STATECHANGE:
      return "statechange";
    case EVENT_OBJECT_VALUECHANGE:
      return "valuechange";
    case EVENT_OBJECT_NAMECHANGE:
      return "namechange";
    case EVENT_OBJECT_REORDER:
      return "reorder";
    default:
      return nullptr;
  }
}

HWND watched = nullptr;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  const char* name = EventName(event);
  if (!name || hwnd != watched || object != OBJID_CLIENT) return;
  std::string out = std::string("{\"event\": \"") + name + "\", \"child\": " + std::to_string(child);
  IAccessible* acc = nullptr;
  VARIANT v;
  VariantInit(&v);
  if (child != CHILDID_SELF && SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object),
                                                                    static_cast<DWORD>(child), &acc, &v))) {
    const std::string element = Element(acc, child);
    out += ", \"element\": " + element;
    acc->Release();
  }
  out += "}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

int Events(HWND hwnd, DWORD ms) {
  watched = hwnd;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, pid, 0,
                                       WINEVENT_OUTOFCONTEXT);
  if (!hook) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    const DWORD now = GetTickCount();
    if (static_cast<LONG>(end - now) <= 0) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  UnhookWinEvent(hook);
  return 0;
}

int DoDefault(HWND hwnd, LONG id) {
  IAccessible* acc = ClientOf(hwnd);
  if (!acc) return 1;
  const HRESULT hr = acc->accDoDefaultAction(Child(id));
  acc->Release();
  return SUCCEEDED(hr) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring mode = argv[1];
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  HWND hwnd = FindShown(argv[2]);
  int rc = 1;
  if (!hwnd) rc = 1;
  else if (mode == L"tree" && argc == 3) rc = Tree(hwnd);
  else if (mode == L"events" && argc == 4) rc = Events(hwnd, static_cast<DWORD>(_wtoi(argv[3])));
  else if (mode == L"do" && argc == 4) rc = DoDefault(hwnd, _wtoi(argv[3]));
  else rc = 2;
  std::fflush(stdout);
  CoUninitialize();
  return rc;
}

#include "ui/window/WindowImplBase.h"

#include "base/StartupTrace.h"
#include "ui/resources/GlobalManager.h"
#include "ui/text/TextUtf16.h"

namespace ui {

WindowImplBase::WindowImplBase() { AddMessageFilter(this); }

WindowImplBase::~WindowImplBase() = default;

LRESULT WindowImplBase::MessageHandler(UINT, WPARAM, LPARAM, bool& handled) {
  handled = false;
  return 0;
}

bool WindowImplBase::OnCreateWindow() {
  nbase::TraceStartupStep("window created");
  const std::string folder = Utf16ToUtf8(GetSkinFolder());
  LayoutLoadResult loaded = GlobalManager::LoadWindowLayout(folder, Utf16ToUtf8(GetSkinFile()));
  nbase::TraceStartupStep("layout loaded");
  if (!loaded.layout) {
    // Owned by the parent (when there is one), which the box disables only
    // while it is open.
    // (GetParent names the owner of pop-up windows only; this window may be
    // an owned overlapped one.)
    MessageBoxW(GetWindow(GetHWND(), GW_OWNER), Utf8ToUtf16(loaded.message).c_str(), L"Duilib",
                MB_OK | MB_ICONERROR);
    return false;
  }
  AttachLayout(std::move(loaded.layout), folder);
  OnWindowInitialised();
  nbase::TraceStartupStep("window initialised");
  const UiSize size = layout()->WindowSize();
  SetWindowPos(GetHWND(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  AttachDefaultClicks();
  return true;
}

void WindowImplBase::AttachDefaultClicks() {
  struct Default {
    const char* name;
    WPARAM command;
  };
  static constexpr Default kDefaults[] = {
      {"closebtn", 0}, {"minbtn", SC_MINIMIZE}, {"maxbtn", SC_MAXIMIZE}, {"restorebtn", SC_RESTORE}};
  for (const Default& d : kDefaults) {
    if (d.command == 0 && !UsesDefaultCloseButton()) continue;
    Control* c = FindControl(d.name);
    if (!c) continue;
    const WPARAM command = d.command;
    // The controls die with the window, so the handler never outlives it.
    c->AttachClick([this, command](const EventArgs&) {
      if (command == 0) Close(1);
      else SendMessageW(GetHWND(), WM_SYSCOMMAND, command, 0);
      return true;
    });
  }
}

}  // namespace ui

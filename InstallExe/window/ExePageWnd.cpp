#include "window/ExePageWnd.h"

#include "app/ProductConstants.h"

ExePageWnd::ExePageWnd() = default;

ExePageWnd::~ExePageWnd() = default;

std::wstring ExePageWnd::GetSkinFolder() { return kAppId.wide; }

void ExePageWnd::OnWindowInitialised() {
  // Every page's close cross asks the window to close; the toolkit's own
  // handling reaches only the last of them.
  if (ui::Box* root = GetRoot()) {
    root->AttachClick([this](const ui::EventArgs& e) {
      if (e.name == "closebtn") Close(0);
      return true;
    });
  }
}

LRESULT ExePageWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    // The window is the program: when it goes, the UI loop ends.
    PostQuitMessage(0);
  }
  return WindowImplBase::OnWindowMessage(msg, wParam, lParam);
}

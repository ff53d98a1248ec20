// The installer's main window: the skin's "controls.xml" with its five pages.
// This is the shell that the page flow, the install context and the close
// confirmation build on; for now closing it (the close cross or Alt+F4) ends
// the program.
#pragma once

#include <string>

#include "ui/window/WindowImplBase.h"

class ExePageWnd : public ui::WindowImplBase {
 public:
  static constexpr const wchar_t* kClassName = L"installPage";

  ExePageWnd();
  ~ExePageWnd() override;

 protected:
  std::wstring GetWindowClassName() const override { return kClassName; }
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnWindowInitialised() override;
  std::wstring GetSkinFolder() override;
  std::wstring GetSkinFile() override { return L"controls.xml"; }
};

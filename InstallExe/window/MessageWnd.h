// The small prompt dialog over the installer window ("popwnd.xml"). It is
// shown fake-modally: the installer window is disabled while it is open and
// enabled and focused again when it closes.
//
// Three uses: the quit question asked before an unfinished installation is
// left ("确定" quits, "取消" and the close cross return), and the notices that
// the package could not be downloaded or that the installation failed,
// which can send the user to the vendor's contact address when the build
// names one.
//
// Lifetime: created on the heap by the installer window, deleted by the
// toolkit after its native window is gone. The installer window's native
// window outlives it; the dialog reaches the window through a weak pointer
// all the same, as the window reaches the dialog.
#pragma once

#include <string>

#include "base/WeakPtr.h"
#include "ui/window/WindowImplBase.h"

class ExePageWnd;

class MessageWnd : public ui::WindowImplBase {
 public:
  enum class Mode { kQuitQuestion, kProblemNotice, kInstallFailedNotice };

  static constexpr const wchar_t* kClassName = L"message";

  MessageWnd(nbase::WeakPtr<ExePageWnd> owner, Mode mode = Mode::kQuitQuestion);
  ~MessageWnd() override;

  nbase::WeakPtr<MessageWnd> GetWeakPtr() const { return weakFactory_.GetWeakPtr(); }

  LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 protected:
  std::wstring GetWindowClassName() const override { return kClassName; }
  void OnWindowInitialised() override;
  std::wstring GetSkinFolder() override;
  std::wstring GetSkinFile() override { return L"popwnd.xml"; }

 private:
  bool OnClick(const ui::EventArgs& args);
  void ShowProblemNotice();

  const nbase::WeakPtr<ExePageWnd> owner_;
  const Mode mode_;
  // Last member: the weak pointers are invalid before any other member goes.
  nbase::WeakPtrFactory<MessageWnd> weakFactory_{this};
};

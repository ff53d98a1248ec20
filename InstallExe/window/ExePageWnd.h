// The installer's main window: the skin's "controls.xml" with its five pages
// (0 one-click install, 1 custom install, 2 progress, 3 finished, 4 licence).
// It derives the install context when it opens, runs the page flow from one
// click handler, starts the install job on the misc thread and asks before
// letting the user leave an installation that has not succeeded.
//
// Threading: UI thread only, apart from what InstallSession documents.
#pragma once

#include <memory>
#include <string>

#include "base/WeakPtr.h"
#include "install/InstallContext.h"
#include "net/FlowEventQueue.h"
#include "ui/window/WindowImplBase.h"
#include "window/InstallView.h"
#include "window/MessageWnd.h"

class InstallSession;

namespace ui {
class Box;
class Label;
class Progress;
}  // namespace ui

class ExePageWnd : public ui::WindowImplBase, public InstallView {
 public:
  static constexpr const wchar_t* kClassName = L"installPage";

  // The window's statistics events ("install", "iclose") and the job's go
  // through `flowEvents`, so the UI thread never waits for the server.
  explicit ExePageWnd(std::shared_ptr<FlowEventQueue> flowEvents);
  ~ExePageWnd() override;

  // The location page for the current `installDir` base: appends the product
  // key folder and shows the folder and the space line.
  void UpdateLocationPage();
  // The user confirmed quitting in the prompt dialog.
  void OnQuitConfirmed();

  // True once the install job has succeeded: closing no longer asks.
  bool installFinished() const;
  const InstallContext& context() const { return context_; }

 protected:
  std::wstring GetWindowClassName() const override { return kClassName; }
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnWindowInitialised() override;
  std::wstring GetSkinFolder() override;
  std::wstring GetSkinFile() override { return L"controls.xml"; }
  // Every "closebtn" of this window goes to OnControlClick, which asks
  // first; the toolkit's own close action would close without asking.
  bool UsesDefaultCloseButton() const override { return false; }

 private:
  // The install context, the location page, the icons and the window-opened
  // report: the first task after the window shows.
  void OnWindowShown();
  // The keyboard's default and cancel controls and the accessible names the
  // layout's texts do not give.
  void SetUpKeyboardAndNames();
  bool OnControlClick(const ui::EventArgs& args);
  void ChooseFolder();
  void ShowLicence();
  void StartInstallation();
  void Finish();
  void CloseOrAsk();
  void OpenPrompt(MessageWnd::Mode mode);
  // True while the prompt dialog is open.
  bool PromptOpen() const;
  void SetLabelText(const char* name, const std::wstring& text);
  // Makes page `index` (the numbering of controls.xml, private to this
  // window) visible and every other page invisible; an index without a page
  // hides them all.
  void ShowPage(int index);

  // InstallView
  void ShowProgress(double value, const std::wstring& text) override;
  void ShowFinishedPage() override;
  void ShowInstallFailed(InstallOutcome outcome) override;

  const std::shared_ptr<FlowEventQueue> flowEvents_;
  InstallContext context_;
  std::wstring licenceText_;
  ui::Box* pageContainer_ = nullptr;
  ui::Progress* progressBar_ = nullptr;
  ui::Label* progressLabel_ = nullptr;
  // The running (or finished) installation; null before the install button.
  std::shared_ptr<InstallSession> session_;
  // The open prompt dialog, so a second close request does not open another.
  nbase::WeakPtr<MessageWnd> prompt_;
  // Last member: the weak pointers are invalid before any other member goes.
  nbase::WeakPtrFactory<ExePageWnd> weakFactory_{this};
};

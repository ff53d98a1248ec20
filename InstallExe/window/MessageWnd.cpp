#include "window/MessageWnd.h"

#include <windows.h>

#include <utility>

#include "product/ProductConstants.h"
#include "system/DesktopLaunch.h"
#include "system/TextConvert.h"
#include "ui/controls/Button.h"
#include "ui/controls/Label.h"
#include "window/ExePageWnd.h"

MessageWnd::MessageWnd(nbase::WeakPtr<ExePageWnd> owner, Mode mode) : owner_(std::move(owner)), mode_(mode) {}

MessageWnd::~MessageWnd() = default;

std::wstring MessageWnd::GetSkinFolder() { return kAppId.wide; }

LRESULT MessageWnd::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  return WindowImplBase::MessageHandler(msg, wParam, lParam, handled);
}

void MessageWnd::OnWindowInitialised() {
  if (mode_ != Mode::kQuitQuestion) {
    ShowProblemNotice();
  } else if (auto* title = dynamic_cast<ui::Label*>(FindControl("title"))) {
    // The label has automatic width: it grows to the question.
    title->SetText("您确定要退出安装吗？");
  }
  // Leaving by accident must be hard: Enter with no button focused and Esc
  // both mean "取消" (the close cross when a notice hides it). Tab moves
  // between the two buttons only; Esc stands for the cross.
  keyboard().SetDefaultControls({"btn_cancel", "closebtn"});
  keyboard().SetCancelControls({"btn_cancel", "closebtn"});
  if (ui::Control* cross = FindControl("closebtn")) {
    cross->SetTabStop(false);
    cross->SetAccessibleName("关闭");
  }
  if (ui::Box* root = GetRoot()) {
    root->AttachClick([weak = GetWeakPtr()](const ui::EventArgs& args) {
      if (!weak) return false;
      return weak->OnClick(args);
    });
  }
}

void MessageWnd::ShowProblemNotice() {
  if (auto* title = dynamic_cast<ui::Label*>(FindControl("title"))) {
    title->SetAttribute("width", "240");
    title->SetAttribute("textpadding", "15,0,0,0");
    title->SetAttribute("singleline", "false");
    // The download notice speaks of the progress that stalled; a package
    // that could not be installed whole says that the installation failed.
    title->SetText(mode_ == Mode::kInstallFailedNotice ? "安装失败，原有文件未作改动，请您联系客服进行咨询"
                                                       : "您当前安装进度出了问题，请您联系客服进行咨询");
  }
  if (ui::Control* cancel = FindControl("btn_cancel")) cancel->SetVisible(false);
  // Without a contact address the one button simply closes the notice.
  if (kContactUrl[0] == '\0') return;
  if (auto* ok = dynamic_cast<ui::Label*>(FindControl("btn_ok"))) {
    ok->SetAttribute("width", "140");
    ok->SetAttribute("height", "34");
    ok->SetAttribute("bordersize", "0");
    ok->SetAttribute("bkcolor", "");
    ok->SetAttribute("borderround", "5,5");
    ok->SetAttribute("normaltextcolor", "white");
    ok->SetAttribute("hottextcolor", "white");
    ok->SetAttribute("normalimage", "file='bt3.png' source='0,0,94,38' corner='5,5,5,5'");
    ok->SetAttribute("hotimage", "file='bt3.png' source='0,76,94,114' corner='5,5,5,5'");
    ok->SetAttribute("pushedimage", "file='bt3.png' source='0,38,94,76' corner='5,5,5,5'");
    ok->SetText("联系客服");
  }
}

bool MessageWnd::OnClick(const ui::EventArgs& args) {
  const std::string& name = args.name;
  if (name == "closebtn" || name == "btn_cancel") {
    Close(0);
  } else if (name == "btn_ok") {
    Close(1);
    if (mode_ == Mode::kQuitQuestion) {
      if (owner_) owner_->OnQuitConfirmed();
    } else if (kContactUrl[0] != '\0') {
      // As the desktop user: a browser started by this elevated process
      // would run with administrator rights.
      OpenAddressAsDesktopUser(Utf8ToWide(kContactUrl));
    }
  }
  return false;
}

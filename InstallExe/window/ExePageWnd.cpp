#include "window/ExePageWnd.h"

#include <windows.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <utility>

#include "base/ScopedComPtr.h"
#include "base/StartupTrace.h"
#include "base/ThreadManager.h"
#include "product/ProductConstants.h"
#include "system/DesktopLaunch.h"
#include "system/FileUtil.h"
#include "system/ScopedComInit.h"
#include "system/ShellFolders.h"
#include "system/SystemInfo.h"
#include "system/TextConvert.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/Progress.h"
#include "ui/richedit/RichEdit.h"
#include "ui/text/TextUtf16.h"
#include "window/ChannelFields.h"
#include "window/FlowReport.h"
#include "window/FreeSpace.h"
#include "window/InstallContextRules.h"
#include "window/InstallIdentity.h"
#include "window/InstallSession.h"
#include "window/LocationText.h"
#include "window/MessageWnd.h"

namespace {

constexpr int kIconResourceId = 108;
constexpr int kLicenceResourceId = 132;
constexpr DWORD kPromptStyle = 0x00CE0000;  // WS_OVERLAPPEDWINDOW without WS_MAXIMIZEBOX
constexpr UINT kBrowseFlags = 0x50;         // BIF_NEWDIALOGSTYLE | BIF_EDITBOX
constexpr int kCloseDelayMs = 300;

enum Page { kPageOneClick = 0, kPageCustom = 1, kPageProgress = 2, kPageFinished = 3, kPageLicence = 4 };

// The folder the installer's executable lies in, with its separator.
std::wstring ModuleFolder() {
  std::wstring path = OwnExecutablePath();
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// The default base of the install folder: the roaming application-data
// folder, derived from the local one as older systems lay them out side by
// side. A profile whose local folder has no "Local" in its path (or no local
// folder at all) is asked for its roaming folder directly, and as a last
// resort the temporary folder is used, so the product never lands in a
// folder relative to wherever the installer was started.
std::wstring DefaultInstallBase() {
  const std::wstring local = LocalAppDataFolder();
  if (local.find(L"Local") != std::wstring::npos) return RoamingFromLocalAppData(local);
  std::wstring roaming = RoamingAppDataFolder();
  return roaming.empty() ? TempFolderPath() : roaming;
}

// The licence text: resource "TXT" 132 of the executable, UTF-8 without a
// terminator. Empty when the resource is missing.
std::wstring LoadLicenceText() {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceW(self, MAKEINTRESOURCEW(kLicenceResourceId), L"TXT");
  if (!info) return std::wstring();
  HGLOBAL data = LoadResource(self, info);
  const void* bytes = data ? LockResource(data) : nullptr;
  const DWORD size = SizeofResource(self, info);
  if (!bytes || size == 0) return std::wstring();
  return Utf8ToWide(std::string(static_cast<const char*>(bytes), size));
}

}  // namespace

ExePageWnd::ExePageWnd(std::shared_ptr<FlowEventQueue> flowEvents) : flowEvents_(std::move(flowEvents)) {}

ExePageWnd::~ExePageWnd() = default;

bool ExePageWnd::installFinished() const { return session_ && session_->installFinished(); }

std::wstring ExePageWnd::GetSkinFolder() { return kAppId.wide; }

void ExePageWnd::OnWindowInitialised() {
  // Only what the first picture needs happens before it; the rest runs as
  // the first task after the window shows, ahead of any input (posted tasks
  // come before input messages), so no click ever sees it missing.
  pageContainer_ = dynamic_cast<ui::Box*>(FindControl("maintab"));
  progressBar_ = dynamic_cast<ui::Progress*>(FindControl("progress"));
  progressLabel_ = dynamic_cast<ui::Label*>(FindControl("progress_msg"));
  SetLabelText("setup_name_pg1", kProductName.wide);
  SetLabelText("setup_name_pg4", kProductName.wide);
  SetUpKeyboardAndNames();
  if (ui::Box* root = GetRoot()) {
    root->AttachClick([weak = weakFactory_.GetWeakPtr()](const ui::EventArgs& args) {
      if (!weak) return false;
      return weak->OnControlClick(args);
    });
  }
  nbase::PostTask(nbase::kThreadUi, ToWeakCallback([this] { OnWindowShown(); }));
}

void ExePageWnd::SetUpKeyboardAndNames() {
  // Enter with no control focused does what the page's main button does;
  // Esc what its close button does (on the progress page, which has none,
  // the window's close request: the same question).
  keyboard().SetDefaultControls({"installPage", "openmain"});
  keyboard().SetCancelControls({"closebtn"});
  // What screen readers call the controls whose picture says it and the
  // text does not, or not well: the pictured cross, the "<" before "返回",
  // the brackets around the licence's title.
  ui::WindowLayout* tree = layout();
  if (!tree) return;
  tree->ForEachNamed("closebtn", [](ui::Control& c) { c.SetAccessibleName("关闭"); });
  tree->ForEachNamed("opt_back", [](ui::Control& c) { c.SetAccessibleName("返回"); });
  tree->ForEachNamed("btn_user", [](ui::Control& c) {
    c.SetAccessibleRole(ui::AccessibleRole::kLink);
    c.SetAccessibleName("用户使用许可协议");
  });
  tree->ForEachNamed("edt_shouquan", [](ui::Control& c) { c.SetAccessibleName("用户使用许可协议"); });
  tree->ForEachNamed("btn_selpath", [](ui::Control& c) { c.SetAccessibleName("浏览安装路径"); });
  tree->ForEachNamed("progress", [](ui::Control& c) { c.SetAccessibleName("安装进度"); });
}

void ExePageWnd::OnWindowShown() {
  context_.installId = ReadOrCreateInstallId();
  context_.bitness = BitnessFromArchitecture(NativeProcessorArchitecture());
  const ChannelFields fields = ChannelFieldsFromStem(FileNameStem(OwnExecutablePath()));
  context_.setup = fields.setup;
  context_.pos = fields.pos;
  context_.os = GetOsName();
  context_.packdt = GetOwnFileVersion();
  context_.ver = context_.packdt;
  context_.appId = kAppId.narrow;
  context_.bdvid = fields.bdvid;
  ReportWindowOpenedLater(context_);
  context_.installDir = DefaultInstallBase();
  // The location page is not the first one shown.
  UpdateLocationPage();

  HINSTANCE self = GetModuleHandleW(nullptr);
  auto icon = [self](int cx, int cy) {
    return reinterpret_cast<LPARAM>(LoadImageW(self, MAKEINTRESOURCEW(kIconResourceId), IMAGE_ICON, cx, cy, LR_SHARED));
  };
  SendMessageW(GetHWND(), WM_SETICON, ICON_BIG, icon(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));
  SendMessageW(GetHWND(), WM_SETICON, ICON_SMALL, icon(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)));
  SetForegroundWindow(GetHWND());
  nbase::TraceStartupStep("install context derived");
}

void ExePageWnd::SetLabelText(const char* name, const std::wstring& text) {
  if (auto* label = dynamic_cast<ui::Label*>(FindControl(name))) label->SetText(ui::Utf16ToUtf8(text));
}

void ExePageWnd::UpdateLocationPage() {
  context_.installDir = InstallFolderFor(context_.installDir);
  if (auto* path = dynamic_cast<ui::Label*>(FindControl("savepath"))) {
    const std::string text = ui::Utf16ToUtf8(context_.installDir);
    path->SetText(text);
    // The label cuts a long path with an ellipsis; the tooltip shows it whole.
    path->SetAttribute("tooltiptext", text);
  }
  const std::wstring free = FormatFreeSpace(context_.installDir.substr(0, 2));
  SetLabelText("savepath_msg", SpaceLine(kRequiredSpaceText, free));
}

void ExePageWnd::ShowPage(int index) {
  if (!pageContainer_) return;
  for (size_t i = 0; i < pageContainer_->ChildCount(); ++i) {
    pageContainer_->ChildAt(i)->SetVisible(static_cast<int>(i) == index);
  }
}

bool ExePageWnd::OnControlClick(const ui::EventArgs& args) {
  const std::string& name = args.name;
  if (name == "btn_selpath") ChooseFolder();
  else if (name == "btn_user") ShowLicence();
  else if (name == "opt_custom") ShowPage(kPageCustom);
  else if (name == "opt_back") ShowPage(kPageOneClick);
  else if (name == "closebtn") CloseOrAsk();
  else if (name == "installPage") StartInstallation();
  else if (name == "openmain") Finish();
  return false;
}

void ExePageWnd::ChooseFolder() {
  // The new-style dialog hosts OLE controls, so OLE must be set up on this
  // thread while it is open.
  ScopedComInit com(ScopedComInit::Ole::kWith);
  wchar_t buffer[MAX_PATH] = {};
  BROWSEINFOW info = {};
  info.hwndOwner = GetHWND();
  info.pszDisplayName = buffer;
  info.lpszTitle = L"选择要安装的文件夹";
  info.ulFlags = kBrowseFlags;
  nbase::ScopedCoTaskMem<ITEMIDLIST> item(SHBrowseForFolderW(&info));
  if (!item || !SHGetPathFromIDListW(item.get(), buffer)) return;
  context_.installDir = std::wstring(buffer) + L"\\";
  UpdateLocationPage();
  // The dialog may have moved the current folder to the chosen one; keep no
  // handle open on it.
  SetCurrentDirectoryW(ModuleFolder().c_str());
}

void ExePageWnd::ShowLicence() {
  auto* edit = dynamic_cast<ui::RichEdit*>(FindControl("edt_shouquan"));
  if (licenceText_.empty()) {
    licenceText_ = LoadLicenceText();
    if (edit) edit->SetText(ui::Utf16ToUtf8(licenceText_));
  } else if (edit) {
    edit->SetFocus();
  }
  ShowPage(kPageLicence);
}

void ExePageWnd::StartInstallation() {
  auto* consent = dynamic_cast<ui::CheckBox*>(FindControl("opt_user"));
  if (!consent || !consent->selected()) return;
  // The install buttons are on pages that the progress page replaces, so
  // only a second click racing the first could get here twice.
  if (session_) return;
  SHCreateDirectory(nullptr, context_.installDir.c_str());
  ShowPage(kPageProgress);
  // The progress page shows before the statistics request and the job
  // start: both begin with TLS work that would compete with this picture.
  Paint();
  // Queued, not awaited: the page never waits for the statistics server,
  // and the job's events queue up behind this one.
  PostFlowEvent(*flowEvents_, context_, "install", "inst");
  session_ = std::make_shared<InstallSession>(context_, weakFactory_.GetWeakPtr(), flowEvents_);
  nbase::PostTask(nbase::kThreadGlobalMisc, [session = session_] { session->RunInstallJob(); });
}

void ExePageWnd::Finish() {
  LaunchAsDesktopUser(MainExePath(context_), context_.installDir);
  // The process may still wait for the job's last statistics request; the
  // user should not look at a window that no longer answers meanwhile.
  ShowWindow(false, false);
  PostQuitMessage(0);
}

void ExePageWnd::CloseOrAsk() {
  if (!installFinished()) {
    OpenPrompt(MessageWnd::Mode::kQuitQuestion);
    return;
  }
  nbase::PostDelayedTask(ToWeakCallback([this] {
                           DestroyWindow(GetHWND());
                           PostQuitMessage(0);
                         }),
                         kCloseDelayMs);
}

void ExePageWnd::OpenPrompt(MessageWnd::Mode mode) {
  // One prompt at a time: a close request that reaches the (disabled)
  // window by other means brings the open one forward instead.
  if (PromptOpen()) {
    SetForegroundWindow(prompt_->GetHWND());
    return;
  }
  auto* prompt = new MessageWnd(weakFactory_.GetWeakPtr(), mode);
  HWND hwnd = prompt->Create(GetHWND(), L"info", kPromptStyle, 0, true);
  // A prompt that could not be created has deleted itself (later); this
  // window was never disabled for it.
  if (!hwnd) return;
  prompt_ = prompt->GetWeakPtr();
  prompt->CenterWindow();
  prompt->ShowModalFake(GetHWND());
}

bool ExePageWnd::PromptOpen() const {
  // The dialog object outlives its native window a little: the toolkit
  // deletes it later.
  return prompt_ && IsWindow(prompt_->GetHWND());
}

void ExePageWnd::OnQuitConfirmed() {
  // The process waits for a running job before it exits; ask it to stop at
  // its next safe point rather than download and install for nobody.
  if (session_) session_->RequestStop();
  // Sent before the process ends, which waits a short while for it (and
  // for anything queued before it) but not for a server that never answers.
  PostFlowEvent(*flowEvents_, context_, "iclose", "inst");
  nbase::PostDelayedTask(ToWeakCallback([this] {
                           Sleep(10);
                           PostQuitMessage(0);
                           DestroyWindow(GetHWND());
                         }),
                         kCloseDelayMs);
}

void ExePageWnd::ShowProgress(double value, const std::wstring& text) {
  if (progressBar_) progressBar_->SetValue(value);
  if (progressLabel_) progressLabel_->SetText(ui::Utf16ToUtf8(text));
}

void ExePageWnd::ShowFinishedPage() { ShowPage(kPageFinished); }

void ExePageWnd::ShowInstallFailed(InstallOutcome outcome) {
  // Without a word the user would watch a progress bar that never moves.
  if (PromptOpen()) return;
  OpenPrompt(outcome == InstallOutcome::kPackageBroken ? MessageWnd::Mode::kInstallFailedNotice
                                                       : MessageWnd::Mode::kProblemNotice);
}

LRESULT ExePageWnd::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    if (!installFinished()) {
      OpenPrompt(MessageWnd::Mode::kQuitQuestion);
      return 0;
    }
    LRESULT result = WindowImplBase::OnWindowMessage(msg, wParam, lParam);
    PostQuitMessage(0);
    return result;
  }
  if (msg == WM_DESTROY) {
    // The window is the program: however it goes, the UI loop ends with it.
    PostQuitMessage(0);
  }
  return WindowImplBase::OnWindowMessage(msg, wParam, lParam);
}

// The installer's two real layouts, laid out as the windows show them. Under
// Windows they are read from the skin archive embedded in this test program,
// through the toolkit's own loading; the host build reads the same skin files
// from the source tree with the core alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "UiTestSupport.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/Progress.h"
#include "ui/layout/BoxLayout.h"
#ifdef _WIN32
#include "ui/resources/GlobalManager.h"
#include "ui/richedit/RichEdit.h"
#include "ui/window/WinBackend.h"
#else
#include "SkinFiles.h"
#endif

namespace ui {
namespace {

// ContentRect and ContentClip subtract this from every edge coordinate, turning window
// coordinates, which include the shadow border, into content coordinates.
constexpr int kShadow = WindowLayout::kShadowWidth;

// Holds the loaded window and its latest computed layout. Load must run first, and Relayout must
// run again after any change to visibility or text, because the lookup helpers read only layout_.
class WindowLayoutsTest : public ::testing::Test {
 protected:
#ifdef _WIN32
  // Runs once for the whole suite. Controls are registered and the embedded resource archive is
  // opened before Startup, so every layout and image the tests load comes from that archive;
  // TearDownTestSuite undoes both in reverse order.
  static void SetUpTestSuite() {
    WinBackend::RegisterControls();
    ASSERT_TRUE(GlobalManager::OpenResZip(nullptr, 135, L"ZIP"));
    GlobalManager::Startup(L"", L"themes\\default", L"lang\\zh_CN");
  }
  static void TearDownTestSuite() {
    GlobalManager::Shutdown();
    GlobalManager::CloseResZip();
  }
  // Returns null when loading fails, after the EXPECT has printed the loader's message and the
  // parse error with its offset; Load turns that into a fatal failure.
  static std::unique_ptr<WindowLayout> LoadLayout(const char* file) {
    LayoutLoadResult r = GlobalManager::LoadWindowLayout("zelqa", file);
    EXPECT_NE(r.layout, nullptr) << r.message << ": " << r.parse.Description() << " at " << r.parse.offset;
    return std::move(r.layout);
  }
  // Gives the layout engine the source pixel size of a skin image, which sizes controls such as
  // the path box and the browse button on page one.
  static std::optional<UiSize> ImageSize(const std::string& file) { return GlobalManager::ImageSize("zelqa", file); }
#else
  static void SetUpTestSuite() { testing_support::SkinFiles::Open(); }
  static std::unique_ptr<WindowLayout> LoadLayout(const char* file) {
    return testing_support::SkinFiles::LoadLayout("zelqa", file);
  }
  static std::optional<UiSize> ImageSize(const std::string& file) {
    return testing_support::SkinFiles::ImageSize("zelqa", file);
  }
#endif

  // Relayout runs at once so that layout_ matches the freshly loaded window, in which only page
  // zero is visible.
  void Load(const char* file) {
    window_ = LoadLayout(file);
    ASSERT_NE(window_, nullptr);
    Relayout();
  }
  // A new engine is built on each call, measuring text with the fake measure and images through
  // ImageSize. The shadow box is laid out over the whole window from 0,0, so the stored rectangles
  // are in window coordinates.
  void Relayout() {
    BoxLayout engine(LayoutDelegate{testing_support::FakeMeasure, [](const std::string& file) {
                                      return ImageSize(file);
                                    }});
    UiSize size = window_->WindowSize();
    layout_ = engine.CalculateProposedLayout(*window_->shadowBox(), UiRect{0, 0, size.cx, size.cy});
  }
  // A rectangle in content coordinates (inside the shadow border).
  UiRect ContentRect(const Control* c) const {
    // Controls on hidden pages are absent from the layout; returning an impossible rectangle makes
    // the caller's comparison fail instead of dereferencing null.
    const ProposedRect* e = layout_.Find(c);
    EXPECT_NE(e, nullptr);
    if (!e) return UiRect{-1, -1, -1, -1};
    return UiRect{e->rect.left - kShadow, e->rect.top - kShadow, e->rect.right - kShadow, e->rect.bottom - kShadow};
  }
  // Used only for controls known to be laid out. The clip shows where drawing is cut; for example,
  // the browse button's right edge of 554 is clipped to its parent's 550.
  UiRect ContentClip(const Control* c) const {
    const ProposedRect* e = layout_.Find(c);
    return UiRect{e->clip.left - kShadow, e->clip.top - kShadow, e->clip.right - kShadow, e->clip.bottom - kShadow};
  }
  Box* Page(size_t index) const { return dynamic_cast<Box*>(dynamic_cast<Box*>(window_->FindControl("maintab"))->ChildAt(index)); }
  // Exactly one of the five pages becomes visible; the relayout then drops the others from
  // layout_, which the page-one test checks.
  void ShowPage(size_t index) {
    for (size_t i = 0; i < 5; ++i) Page(i)->SetVisible(i == index);
    Relayout();
  }
  // The n-th child of a box, following a path of indices from `from`.
  static Control* Child(Control* from, std::initializer_list<size_t> path) {
    // Each step indexes into a box, so every control on the path except the last must be one; for
    // example, {0, 1, 0} from page zero is the close cross.
    for (size_t i : path) from = dynamic_cast<Box*>(from)->ChildAt(i);
    return from;
  }

  std::unique_ptr<WindowLayout> window_;
  ProposedLayout layout_;
};

TEST_F(WindowLayoutsTest, InstallerWindowOpensOnPageZero) {
  Load("controls.xml");
  EXPECT_EQ(window_->contentSize(), (UiSize{600, 400}));
  // The outer size is 28 larger than the content in each direction, because the shadow border is
  // added on both sides.
  EXPECT_EQ(window_->WindowSize(), (UiSize{628, 428}));
  EXPECT_EQ(window_->caption(), (UiRect{0, 0, 0, 400}));
  EXPECT_EQ(window_->shadowBox()->bkImage().file, "../public/bk/bk_shadow.png");
  EXPECT_EQ(window_->shadowBox()->bkImage().corner, (UiRect{30, 30, 30, 30}));

  auto* maintab = dynamic_cast<Box*>(window_->FindControl("maintab"));
  // The tab box is the layout's root itself, so its children are the pages that Page returns.
  ASSERT_EQ(maintab, window_->root());
  ASSERT_EQ(maintab->ChildCount(), 5u);
  const bool visible[] = {true, false, false, false, false};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Page(i)->visible(), visible[i]);
  }
  EXPECT_EQ(ContentRect(Page(0)), (UiRect{0, 0, 600, 400}));

  // The progress page starts at 1 of 100 with its text.
  auto* progress = window_->Find<Progress>("progress");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->value(), 1);
  EXPECT_EQ(progress->minValue(), 0);
  EXPECT_EQ(progress->maxValue(), 100);
  EXPECT_FALSE(progress->mouseEnabled());
  EXPECT_EQ(progress->bkImage().corner, (UiRect{6, 2, 6, 2}));
  EXPECT_EQ(window_->Find<Label>("progress_msg")->text(), "正在安装，请不要关闭：1%");
  EXPECT_EQ(window_->Find<Label>("progress_msg")->textColor(ControlState::kNormal), 0xFF333333u);
  EXPECT_TRUE(window_->Find<CheckBox>("opt_user")->selected());
#ifdef _WIN32
  auto* licence = window_->Find<RichEdit>("edt_shouquan");
  ASSERT_NE(licence, nullptr);
  EXPECT_TRUE(licence->multiLine() && licence->readOnly() && licence->vScrollBar() && licence->rich());
#else
  EXPECT_NE(window_->FindControl("edt_shouquan"), nullptr);
#endif
  EXPECT_EQ(window_->Find<Label>("opt_back")->text(), "<返回");
}

TEST_F(WindowLayoutsTest, SharedNamesFindTheControlOnThePageLast) {
  Load("controls.xml");
  const struct {
    const char* name;
    size_t page;
  } cases[] = {{"installPage", 4}, {"closebtn", 4}, {"opt_back", 4}, {"opt_user", 0}, {"savepath", 1}, {"openmain", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Control* found = window_->FindControl(c.name);
    ASSERT_NE(found, nullptr);
    Control* page = found;
    while (page->parent() != window_->root()) page = page->parent();
    EXPECT_EQ(page, Page(c.page));
  }
}

TEST_F(WindowLayoutsTest, PageZeroGeometry) {
  Load("controls.xml");
  Box* page = Page(0);
  Control* header = Child(page, {0});
  Control* close = Child(page, {0, 1, 0});
  Control* logo = Child(page, {0, 0, 0});
  // The install row is three boxes: fillers of 191 and 190 around a 219-wide button, which centres
  // the button in the 600-wide page since 600 − 219 = 381.
  Control* install = Child(page, {2, 1});
  Control* bottom = Child(page, {3});
  const struct {
    const char* what;
    Control* control;
    UiRect rect;
  } cases[] = {
      {"header", header, {0, 0, 600, 35}},
      {"close cross", close, {580, 10, 590, 20}},
      {"logo", logo, {15, 10, 39, 34}},
      {"left filler", Child(page, {2, 0}), {0, 201, 191, 367}},
      {"install button", install, {191, 283, 410, 347}},
      {"right filler", Child(page, {2, 2}), {410, 201, 600, 367}},
      {"bottom row", bottom, {20, 372, 580, 400}},
      // 16 high from its image, as wide as its text (7 CJK characters of 14
      // with this measure) and the 18-pixel padding that keeps it off the box.
      {"consent box", window_->FindControl("opt_user"), {20, 372, 136, 388}},
      {"custom button", window_->FindControl("opt_custom"), {510, 375, 580, 390}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ContentRect(c.control), c.rect);
  }
  EXPECT_EQ(install->name(), "installPage");
  EXPECT_EQ(close->name(), "closebtn");
  // The licence link follows the consent text directly.
  EXPECT_EQ(ContentRect(window_->FindControl("btn_user")).left, 136);
  EXPECT_EQ(ContentRect(window_->FindControl("btn_user")).Height(), 21);
  // The box's normal image lost its unclosed dest pair; the selected one kept it.
  auto* consent = window_->Find<CheckBox>("opt_user");
  EXPECT_FALSE(consent->stateImage(ControlState::kNormal).dest.has_value());
  EXPECT_EQ(consent->selectedImage(ControlState::kNormal).dest.value_or(UiRect{}), (UiRect{0, 0, 16, 16}));
}

TEST_F(WindowLayoutsTest, PageOneGeometry) {
  Load("controls.xml");
  ShowPage(1);
  EXPECT_EQ(ContentRect(Page(1)), (UiRect{0, 0, 600, 400}));
  Control* path = window_->FindControl("savepath");
  Control* browse = window_->FindControl("btn_selpath");
  // The input frame's source height (36) sizes the box; its width stays 400.
  EXPECT_EQ(ContentRect(path), (UiRect{50, 145, 450, 181}));
  // Written 90 wide, the button takes its image's 94 by 38 source size.
  EXPECT_EQ(ContentRect(browse), (UiRect{460, 145, 554, 183}));
  // The path's parent ends at 550, so the 94-wide button that starts at 460 reaches 554 but is
  // clipped at 550.
  EXPECT_EQ(ContentRect(path->parent()).right, 550);
  EXPECT_EQ(ContentClip(browse), (UiRect{460, 145, 550, 183}));
  // None of the browse button's corner pairs is closed: no nine-slice.
  for (ControlState s : {ControlState::kNormal, ControlState::kHot, ControlState::kPushed}) {
    EXPECT_EQ(browse->stateImage(s).corner, UiRect{});
  }
  EXPECT_EQ(ContentRect(Child(Page(1), {0, 0})), (UiRect{15, 5, 55, 22}));
  EXPECT_EQ(ContentRect(Child(Page(1), {0, 2, 0})), (UiRect{580, 5, 590, 15}));
  // Hidden pages take no space and are not laid out.
  EXPECT_EQ(layout_.Find(Page(0)), nullptr);
  EXPECT_EQ(layout_.Find(window_->FindControl("opt_user")), nullptr);
}

TEST_F(WindowLayoutsTest, OtherPagesFillTheContentArea) {
  Load("controls.xml");
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ShowPage(i);
    EXPECT_EQ(ContentRect(Page(i)), (UiRect{0, 0, 600, 400}));
  }
  ShowPage(2);
  // The progress bar is 490 wide, leaving 55 on each side of the 600-wide content, and its message
  // sits 10 below it.
  EXPECT_EQ(ContentRect(window_->FindControl("progress")), (UiRect{55, 280, 545, 290}));
  EXPECT_EQ(ContentRect(window_->FindControl("progress_msg")), (UiRect{55, 300, 545, 320}));
  ShowPage(3);
  // The finished page's button has the install button's size, 219 by 64, but sits at a different
  // height.
  EXPECT_EQ(ContentRect(window_->FindControl("openmain")), (UiRect{191, 265, 410, 329}));
  ShowPage(4);
  EXPECT_EQ(ContentRect(window_->FindControl("edt_shouquan")), (UiRect{45, 45, 555, 259}));
  EXPECT_EQ(ContentRect(window_->FindControl("installPage")), (UiRect{191, 302, 410, 366}));
}

TEST_F(WindowLayoutsTest, PromptDialogGeometry) {
  Load("popwnd.xml");
  EXPECT_EQ(window_->contentSize(), (UiSize{360, 180}));
  EXPECT_EQ(window_->caption(), (UiRect{0, 0, 0, 120}));
  Control* root = window_->root();
  const struct {
    const char* what;
    Control* control;
    UiRect rect;
  } cases[] = {
      {"header row", Child(root, {0}), {18, 10, 360, 35}},
      {"close cross", window_->FindControl("closebtn"), {340, 10, 350, 20}},
      {"sign", window_->FindControl("msg_text"), {40, 60, 76, 96}},
      {"ok", window_->FindControl("btn_ok"), {135, 135, 215, 165}},
      {"cancel", window_->FindControl("btn_cancel"), {230, 135, 310, 165}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ContentRect(c.control), c.rect);
  }
  // The question sits to the right of the sign once code sets it.
  auto* title = window_->Find<Label>("title");
  // With no text set yet, the title still starts at 76, the sign's right edge.
  EXPECT_EQ(ContentRect(title).left, 76);
  title->SetText("确定要退出安装吗？");
  // Setting the text changes the title's measured size, so the layout must be computed again
  // before the title is read.
  Relayout();
  // Expected: 10 pixels of padding plus nine characters of 14 with the fake measure, giving a
  // right edge of 76 + 136 = 212, and 17 plus 10 pixels high, giving a bottom of 87.
  EXPECT_EQ(ContentRect(title), (UiRect{76, 60, 76 + 10 + 9 * 14, 60 + 10 + 17}));
  EXPECT_EQ(window_->FindControl("btn_cancel")->stateImage(ControlState::kHot).corner, UiRect{});
}

}  // namespace
}  // namespace ui

/*
 * Tests the control tree built from markup. For each test the fixture parses one Global block of
 * fonts, named text colours and classes, and Build hands it to WindowBuilder. Each window snippet
 * becomes a WindowLayout whose controls are found by name. The cases cover per-type defaults,
 * attribute and class order, the control factory, mouse states and clicks, and redraw requests
 * counted through the shadow box's invalidate handler. They also cover progress fill arithmetic,
 * and keyboard focus and accessible events through RecordingHost, a ControlHost that only records
 * what it is told. Tests that attach a stack host detach it with SetHost(nullptr) before it goes
 * out of scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/builder/ControlFactory.h"
#include "ui/builder/WindowBuilder.h"
#include "ui/controls/Box.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ControlHost.h"
#include "ui/controls/KeyboardNavigator.h"
#include "ui/controls/Label.h"
#include "ui/controls/Progress.h"
#include "ui/markup/XmlParser.h"
#ifdef _WIN32
// The text box is the Windows backend's control; the host build of the core
// runs every other case.
#include "ui/richedit/RichEdit.h"
#include "ui/window/WinBackend.h"
#endif

namespace ui {
namespace {

// The defaults test expects a label's normal and disabled text colours to equal textdefaultcolor
// and textdefaultdisablecolor. Class "both" carries an attribute list in value, and the attribute
// test expects _value to become the progress value 42. Class "loop" names itself, so building must
// still end.
constexpr char kGlobal[] =
    "<Global>"
    "<Font id=\"system_12\" name=\"system\" size=\"12\" default=\"true\"/>"
    "<TextColor name=\"white\" value=\"#ffffffff\"/>"
    "<TextColor name=\"darkcolor\" value=\"#ff333333\"/>"
    "<TextColor name=\"textdefaultcolor\" value=\"#ff333333\"/>"
    "<TextColor name=\"textdefaultdisablecolor\" value=\"#ffa1aebc\"/>"
    "<Class name=\"wide\" width=\"300\" text=\"from class\"/>"
    "<Class name=\"both\" value=\"height=&quot;7&quot; width=&quot;8&quot;\" _value=\"42\"/>"
    "<Class name=\"loop\" class=\"loop\" width=\"5\"/>"
    "</Global>";

class ControlTreeTest : public ::testing::Test {
 protected:
  // On Windows the backend registers RichEdit with the factory before anything is built. global_
  // is loaded first because Build passes it to WindowBuilder for classes and colour names.
  void SetUp() override {
#ifdef _WIN32
    WinBackend::RegisterControls();
#endif
    XmlElement g;
    ASSERT_TRUE(XmlParser::Parse(kGlobal, &g));
    global_.Load(g, true);
  }
  // Failures are reported with EXPECT, not ASSERT, so a broken snippet still returns (as null) and
  // the caller decides what to do. Most callers assert the result before use.
  std::unique_ptr<WindowLayout> Build(const std::string& xml) {
    XmlElement root;
    XmlParseResult r = XmlParser::Parse(xml, &root);
    EXPECT_TRUE(r) << r.Description();
    std::string error;
    auto layout = WindowBuilder::Build(root, &global_, &error);
    EXPECT_NE(layout, nullptr) << error;
    return layout;
  }
  GlobalResources global_;
};

// Without size attributes, boxes and plain controls stretch both ways, Label, Button and CheckBox
// size themselves automatically, and Progress is 12 pixels high. RichEdit joins only on Windows,
// where it is registered.
TEST_F(ControlTreeTest, DefaultsOfEachControl) {
  auto w = Build(
      "<Window size=\"100,50\"><VBox name=\"v\"><HBox name=\"h\"/><Control name=\"c\"/><Label name=\"l\"/>"
      "<Button name=\"b\"/><CheckBox name=\"cb\"/><Progress name=\"p\"/><RichEdit name=\"r\"/></VBox></Window>");
  ASSERT_NE(w, nullptr);
  const struct {
    const char* name;
    const char* type;
    Length width;
    Length height;
  } cases[] = {
      {"v", "VBox", Length::Stretch(), Length::Stretch()},
      {"h", "HBox", Length::Stretch(), Length::Stretch()},
      {"c", "Control", Length::Stretch(), Length::Stretch()},
      {"l", "Label", Length::Auto(), Length::Auto()},
      {"b", "Button", Length::Auto(), Length::Auto()},
      {"cb", "CheckBox", Length::Auto(), Length::Auto()},
      {"p", "Progress", Length::Auto(), Length::Fixed(12)},
#ifdef _WIN32
      {"r", "RichEdit", Length::Stretch(), Length::Stretch()},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Control* control = w->FindControl(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->TypeName(), c.type);
    EXPECT_EQ(control->width(), c.width);
    EXPECT_EQ(control->height(), c.height);
    EXPECT_TRUE(control->visible());
    EXPECT_EQ(control->margin(), UiRect{});
    // Button and CheckBox are checked here as well whenever dynamic_cast accepts them as Labels,
    // so they share the label colour, single-line and ellipsis defaults.
    if (auto* label = dynamic_cast<Label*>(control)) {
      EXPECT_EQ(label->textColor(ControlState::kNormal), 0xff333333u);
      EXPECT_EQ(label->textColor(ControlState::kDisabled), 0xffa1aebcu);
      EXPECT_TRUE(label->singleLine());
      EXPECT_TRUE(label->endEllipsis());
    }
  }
  auto* label = w->Find<Label>("l");
  EXPECT_EQ(label->textHorAlign(), HorAlign::kLeft);
  EXPECT_EQ(label->textVerAlign(), VerAlign::kTop);
  // The Button is fetched as a Label. Unlike a label, its text centres both ways by default.
  auto* button = w->Find<Label>("b");
  EXPECT_EQ(button->textHorAlign(), HorAlign::kCenter);
  EXPECT_EQ(button->textVerAlign(), VerAlign::kCenter);
  EXPECT_FALSE(w->Find<CheckBox>("cb")->selected());
  auto* progress = w->Find<Progress>("p");
  EXPECT_TRUE(progress->horizontal());
  EXPECT_EQ(progress->minValue(), 0);
  EXPECT_EQ(progress->maxValue(), 100);
  EXPECT_EQ(progress->value(), 0);
  EXPECT_EQ(progress->textHorAlign(), HorAlign::kCenter);
  auto* box = w->Find<Box>("v");
  EXPECT_EQ(box->padding(), UiRect{});
  EXPECT_EQ(box->childMargin(), 0);
  EXPECT_EQ(w->contentSize(), (UiSize{100, 50}));
  // The window adds 28 pixels to its content in each direction, so 100,50 becomes 128,78.
  EXPECT_EQ(w->WindowSize(), (UiSize{128, 78}));
}

// A single word sets one direction and leaves the other at the element's default: a button starts
// centred both ways, a label at left and top. Matching is case-sensitive, so "Left" changes
// nothing.
TEST_F(ControlTreeTest, TextAlignWords) {
  const struct {
    const char* element;
    const char* align;
    HorAlign h;
    VerAlign v;
  } cases[] = {
      {"Button", "left", HorAlign::kLeft, VerAlign::kTop},
      {"Button", "right", HorAlign::kRight, VerAlign::kTop},
      {"Button", "top", HorAlign::kCenter, VerAlign::kTop},
      {"Label", "center", HorAlign::kCenter, VerAlign::kTop},
      {"Label", "vcenter", HorAlign::kCenter, VerAlign::kCenter},
      {"Label", "bottom", HorAlign::kLeft, VerAlign::kBottom},
      {"Label", "right vcenter", HorAlign::kCenter, VerAlign::kCenter},
      {"Button", "left bottom", HorAlign::kLeft, VerAlign::kBottom},
      {"Button", "Left", HorAlign::kCenter, VerAlign::kCenter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.align);
    auto w = Build(std::string("<Window><") + c.element + " name=\"x\" align=\"" + c.align + "\"/></Window>");
    auto* label = w->Find<Label>("x");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textHorAlign(), c.h);
    EXPECT_EQ(label->textVerAlign(), c.v);
  }
}

// Attributes and classes apply in the order they stand on the element, so whichever comes last
// wins. The window declares its own "wide" with width 1, yet every expected width of 300 comes
// from the global "wide". A class list may carry extra spaces. An unknown class or attribute is
// skipped, and the &lt; entity reaches the text as <.
TEST_F(ControlTreeTest, AttributesApplyInOrderAndClassesWhereTheyStand) {
  auto w = Build(
      "<Window><Class name=\"local\" height=\"11\"/><Class name=\"wide\" width=\"1\"/>"
      "<VBox>"
      "<Label name=\"before\" width=\"10\" class=\"wide\"/>"        // class after: the class wins
      "<Label name=\"after\" class=\"wide\" width=\"10\"/>"         // attribute after: it wins
      "<Label name=\"twice\" width=\"1\" width=\"2\"/>"              // applied twice, last wins
      "<Label name=\"multi\" class=\" local  wide \"/>"             // several names, global before local
      "<Progress name=\"pv\" class=\"both\"/>"                      // value and _value
      "<Label name=\"loop\" class=\"loop\"/>"                       // a class naming itself ends
      "<Label name=\"nope\" class=\"missing\" bogus=\"1\" text=\"&lt;返回\"/>"
      "</VBox></Window>");
  ASSERT_NE(w, nullptr);
  const struct {
    const char* name;
    Length width;
    Length height;
  } cases[] = {
      {"before", Length::Fixed(300), Length::Auto()},
      {"after", Length::Fixed(10), Length::Auto()},
      {"twice", Length::Fixed(2), Length::Auto()},
      {"multi", Length::Fixed(300), Length::Fixed(11)},
      {"pv", Length::Fixed(8), Length::Fixed(7)},
      {"loop", Length::Fixed(5), Length::Auto()},
      {"nope", Length::Auto(), Length::Auto()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Control* control = w->FindControl(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->width(), c.width);
    EXPECT_EQ(control->height(), c.height);
  }
  EXPECT_EQ(w->Find<Label>("before")->text(), "from class");
  EXPECT_EQ(w->Find<Progress>("pv")->value(), 42);
  EXPECT_EQ(w->Find<Label>("nope")->text(), "<返回");
}

// Only elements the factory knows are built. An unknown element is dropped together with its
// children, a Label's child element is dropped, and only the first element under Window becomes
// the root. The root keeps two children, kept and h, and ChildAt past the end gives null.
TEST_F(ControlTreeTest, UnknownElementsAreSkippedWithTheirSubtree) {
  auto w = Build(
      "<Window><VBox name=\"root\">"
      "<Combo name=\"combo\"><Label name=\"inside\"/></Combo>"
      "<Label name=\"kept\"><Label name=\"child_of_label\"/></Label>"
      "<Whatever/><HBox name=\"h\"/>"
      "</VBox><Label name=\"second_root\"/></Window>");
  ASSERT_NE(w, nullptr);
  auto* root = w->Find<Box>("root");
  ASSERT_EQ(root, w->root());
  EXPECT_EQ(root->ChildCount(), 2u);
  EXPECT_EQ(w->FindControl("combo"), nullptr);
  EXPECT_EQ(w->FindControl("inside"), nullptr);
  EXPECT_EQ(w->FindControl("child_of_label"), nullptr);
  EXPECT_EQ(w->FindControl("second_root"), nullptr);
  EXPECT_EQ(root->ChildAt(1)->name(), "h");
  EXPECT_EQ(root->ChildAt(2), nullptr);
}

// The factory is one shared instance, so Spacer is unregistered again at the end; registering
// nullptr removes a name. Names are case-sensitive, so "label" builds nothing.
TEST_F(ControlTreeTest, TheFactoryCreatesWhatIsRegisteredUnderAName) {
  ControlFactory& factory = ControlFactory::Instance();
  // The core's controls come with the factory; the text box with the backend.
  std::vector<const char*> names = {"Control", "VBox", "HBox", "Label", "Button", "CheckBox", "Progress"};
#ifdef _WIN32
  names.push_back("RichEdit");
#endif
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::unique_ptr<Control> c = factory.Create(name, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->TypeName(), name);
  }
  EXPECT_EQ(factory.Create("Combo", nullptr), nullptr);
  EXPECT_EQ(factory.Create("label", nullptr), nullptr);

  // A control registered later is built from layouts like the others.
  factory.Register("Spacer", [](const StyleScope* scope) {
    auto c = std::make_unique<Control>(scope);
    c->SetAttribute("width", "9");
    return c;
  });
  auto w = Build("<Window><HBox><Spacer name=\"s\" height=\"4\"/></HBox></Window>");
  ASSERT_NE(w, nullptr);
  Control* spacer = w->FindControl("s");
  ASSERT_NE(spacer, nullptr);
  EXPECT_EQ(spacer->width(), Length::Fixed(9));
  EXPECT_EQ(spacer->height(), Length::Fixed(4));
  factory.Register("Spacer", nullptr);
  EXPECT_EQ(factory.Create("Spacer", nullptr), nullptr);
}

TEST_F(ControlTreeTest, ButtonsKeepTheirOwnLooksAndCheckBoxesToggleOnClick) {
  auto w = Build(
      "<Window><VBox><Button name=\"b\" hotimage=\"hot.png\"/><CheckBox name=\"cb\"/>"
      "<Button name=\"off\" enabled=\"false\"/><Label name=\"l\"/></VBox></Window>");
  ASSERT_NE(w, nullptr);
  std::vector<std::string> clicks;
  w->root()->AttachClick([&clicks](const EventArgs& e) {
    clicks.push_back(e.name);
    return true;
  });
  auto* b = w->Find<Button>("b");
  auto* cb = w->Find<CheckBox>("cb");
  // One default MouseEvent serves every call. Whether a release counts as over the control comes
  // from the second argument of OnMouseUp.
  const MouseEvent e{};

  // Hot while the mouse is over it; without a window the hot look shows at once.
  b->OnMouseEnter();
  EXPECT_EQ(b->state(), ControlState::kHot);
  EXPECT_EQ(b->hotAlpha(), 255);
  // Pressed: pushed while over it, normal while away, pushed again on return.
  EXPECT_TRUE(b->OnMouseDown(e));
  EXPECT_EQ(b->state(), ControlState::kPushed);
  // Leaving also drops the hot alpha straight to 0.
  b->OnMouseLeave();
  EXPECT_EQ(b->state(), ControlState::kNormal);
  EXPECT_EQ(b->hotAlpha(), 0);
  b->OnMouseEnter();
  EXPECT_EQ(b->state(), ControlState::kPushed);
  // Released away from it: no click.
  b->OnMouseUp(e, false);
  EXPECT_EQ(b->state(), ControlState::kNormal);
  EXPECT_TRUE(clicks.empty());
  // Released over it: a click with its name, and the hot look.
  b->OnMouseDown(e);
  b->OnMouseUp(e, true);
  EXPECT_EQ(b->state(), ControlState::kHot);
  EXPECT_EQ(clicks, std::vector<std::string>{"b"});
  // A press the window lost ends without a click.
  b->OnMouseDown(e);
  b->OnCaptureLost(e);
  EXPECT_EQ(b->state(), ControlState::kNormal);
  EXPECT_EQ(clicks.size(), 1u);

  // A check box toggles itself before the handlers see the click.
  std::vector<bool> seen;
  // seen records true, then false: there are two clicks, because the middle release was away from
  // the box.
  cb->AttachClick([&seen, cb](const EventArgs&) {
    seen.push_back(cb->selected());
    return true;
  });
  cb->OnMouseDown(e);
  cb->OnMouseUp(e, true);
  EXPECT_TRUE(cb->selected());
  cb->OnMouseDown(e);
  cb->OnMouseUp(e, false);
  EXPECT_TRUE(cb->selected()) << "a release elsewhere is no click";
  cb->OnMouseDown(e);
  cb->OnMouseUp(e, true);
  EXPECT_FALSE(cb->selected());
  // The check box's two clicks also reached the root's handler, after the button's one click.
  EXPECT_EQ(clicks, (std::vector<std::string>{"b", "cb", "cb"}));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));

  // A disabled button keeps its look under the mouse.
  auto* off = w->Find<Button>("off");
  off->OnMouseEnter();
  EXPECT_EQ(off->state(), ControlState::kNormal);

  // What takes clicks and what blocks dragging the window by its caption.
  const struct {
    const char* name;
    bool takesClicks;
    bool blocksDrag;
  } kinds[] = {{"b", true, true}, {"cb", true, true}, {"off", true, true}, {"l", false, false}};
  // Buttons and check boxes take clicks and block dragging the window, even when disabled as off
  // is. A label does neither.
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(w->FindControl(k.name)->TakesClicks(), k.takesClicks);
    EXPECT_EQ(w->FindControl(k.name)->BlocksCaptionDrag(), k.blocksDrag);
  }
#ifdef _WIN32
  // The text box blocks caption drags and holds the mouse, while reporting that it takes no
  // clicks.
  std::unique_ptr<Control> box = ControlFactory::Instance().Create("RichEdit", nullptr);
  EXPECT_FALSE(box->TakesClicks());
  EXPECT_TRUE(box->BlocksCaptionDrag());
  EXPECT_TRUE(box->HoldsMouseExclusively());
#endif
}

// A Global root, a window with no child, and a window whose only child is unknown all fail, each
// with a message.
TEST_F(ControlTreeTest, BuildRefusesAWrongRoot) {
  const char* cases[] = {"<Global/>", "<Window/>", "<Window><Unknown/></Window>"};
  for (const char* xml : cases) {
    SCOPED_TRACE(xml);
    XmlElement root;
    ASSERT_TRUE(XmlParser::Parse(xml, &root));
    std::string error;
    EXPECT_EQ(WindowBuilder::Build(root, &global_, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

// Three buttons share the name a. Find returns the hidden last one, with text 3, not the first one
// met, and Find<Label> also accepts a Button.
TEST_F(ControlTreeTest, FindReturnsTheLastInDocumentOrder) {
  auto w = Build(
      "<Window><VBox><HBox><Button name=\"a\" text=\"1\"/><VBox><Button name=\"a\" text=\"2\"/></VBox></HBox>"
      "<Button name=\"a\" text=\"3\" visible=\"false\"/><HBox><Label name=\"b\"/></HBox></VBox></Window>");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Find<Label>("a")->text(), "3");  // invisible controls count too
  EXPECT_NE(w->FindControl("b"), nullptr);
  EXPECT_EQ(w->FindControl("c"), nullptr);
}

// SetAttribute takes the same text the markup does, and returns false for a name it does not know.
TEST_F(ControlTreeTest, ChangesFromCodeUseTheFileSyntax) {
  auto w = Build("<Window><VBox><Label name=\"l\"/><CheckBox name=\"c\"/><Progress name=\"p\"/></VBox></Window>");
  ASSERT_NE(w, nullptr);
  auto* label = w->Find<Label>("l");
  const struct {
    const char* attr;
    const char* value;
  } changes[] = {{"width", "80"},     {"textpadding", "10,10"},
                 {"singleline", "false"},      {"normalimage", "file='bt3.png' source='0,0,94,38'"},
                 {"hotimage", "a.png"}, {"pushedimage", "b.png"},
                 {"normaltextcolor", "white"}, {"hottextcolor", "darkcolor"},
                 {"borderround", "2,2"},  {"text", "确定"},
                 {"margin", "15"}};
  for (const auto& c : changes) {
    SCOPED_TRACE(c.attr);
    EXPECT_TRUE(label->SetAttribute(c.attr, c.value));
  }
  EXPECT_FALSE(label->SetAttribute("nonsense", "1"));
  EXPECT_EQ(label->width(), Length::Fixed(80));
  // Short lists fill from the left. textpadding 10,10 sets left and top and leaves right and
  // bottom at 0, and margin 15 sets only the left.
  EXPECT_EQ(label->textPadding(), (UiRect{10, 10, 0, 0}));
  EXPECT_FALSE(label->singleLine());
  EXPECT_EQ(label->stateImage(ControlState::kNormal).source.value_or(UiRect{}), (UiRect{0, 0, 94, 38}));
  EXPECT_EQ(label->stateImage(ControlState::kHot).file, "a.png");
  // Colour names resolve through the global block: white is ffffffff and darkcolor is ff333333.
  EXPECT_EQ(label->textColor(ControlState::kNormal), 0xffffffffu);
  EXPECT_EQ(label->textColor(ControlState::kHot), 0xff333333u);
  EXPECT_EQ(label->borderRound(), (UiSize{2, 2}));
  EXPECT_EQ(label->text(), "确定");
  EXPECT_EQ(label->margin(), (UiRect{15, 0, 0, 0}));

  label->SetText("x");
  label->SetVisible(false);
  // A negative fixed height is stored as 0.
  label->SetFixedHeight(-3);
  EXPECT_EQ(label->text(), "x");
  EXPECT_FALSE(label->visible());
  EXPECT_EQ(label->height(), Length::Fixed(0));
  w->Find<CheckBox>("c")->SetSelected(true);
  EXPECT_TRUE(w->Find<CheckBox>("c")->selected());
  w->Find<Progress>("p")->SetValue(37.5);
  EXPECT_DOUBLE_EQ(w->Find<Progress>("p")->value(), 37.5);
  EXPECT_TRUE(w->Find<Progress>("p")->SetAttribute("value", "12.25"));
  EXPECT_DOUBLE_EQ(w->Find<Progress>("p")->value(), 12.25);

  auto* box = dynamic_cast<Box*>(w->root());
  // AddChild takes ownership and returns a raw pointer. The child goes last and can be found by a
  // name set afterwards.
  Control* added = box->AddChild(std::make_unique<Label>(&w->scope()));
  added->SetName("added");
  EXPECT_EQ(w->FindControl("added"), added);
  EXPECT_EQ(added->parent(), box);
  EXPECT_EQ(box->ChildAt(box->ChildCount() - 1), added);
}

// The shadow box's invalidate handler counts each request for a new picture. A change asks for one
// only when it alters what is shown. Setting the same text again, or any change under a hidden
// box, asks for none, while showing or hiding a box asks for one.
TEST_F(ControlTreeTest, OnlyChangesThatShowAskForAPicture) {
  auto w = Build(
      "<Window><VBox><VBox name=\"shown\"><Label name=\"a\"/><Progress name=\"bar\" width=\"200\"/></VBox>"
      "<VBox name=\"hidden\" visible=\"false\"><Label name=\"b\"/></VBox></VBox></Window>");
  int pictures = 0;
  w->shadowBox()->SetInvalidateHandler([&pictures] { ++pictures; });
  struct Case {
    const char* what;
    std::function<void()> change;
    int pictures;
  } cases[] = {
      {"text of a shown label", [&] { w->Find<Label>("a")->SetText("one"); }, 1},
      {"the same text again", [&] { w->Find<Label>("a")->SetText("one"); }, 0},
      {"text on a hidden page", [&] { w->Find<Label>("b")->SetText("two"); }, 0},
      {"the hidden page shown", [&] { w->Find<Box>("hidden")->SetVisible(true); }, 1},
      {"the shown page hidden", [&] { w->Find<Box>("shown")->SetVisible(false); }, 1},
      {"text inside the page now hidden", [&] { w->Find<Label>("a")->SetText("three"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pictures = 0;
    c.change();
    EXPECT_EQ(pictures, c.pictures);
  }
  EXPECT_EQ(w->Find<Label>("a")->text(), "three");
}

TEST_F(ControlTreeTest, AProgressBarRedrawsWhenItsFillMovesByAPixel) {
  auto w = Build("<Window><Progress name=\"bar\"/></Window>");
  int pictures = 0;
  w->shadowBox()->SetInvalidateHandler([&pictures] { ++pictures; });
  auto* bar = w->Find<Progress>("bar");
  bar->SetRect(UiRect{0, 0, 200, 10});  // two pixels per percent
  // Width 200 over the default range 0 to 100 gives two pixels per unit, and the filled length is
  // rounded down. So 10 fills 20, and 10.2 and 10.49 still fill 20 with no picture. 10.5 fills 21
  // and asks for one picture. 250 fills the same 200 as 100 and asks for none, though value()
  // keeps 250.
  const struct {
    double value;
    int pictures;
  } steps[] = {{10.0, 1}, {10.2, 0}, {10.49, 0}, {10.5, 1}, {10.5, 0}, {100.0, 1}, {250.0, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.value);
    pictures = 0;
    bar->SetValue(step.value);
    EXPECT_EQ(pictures, step.pictures);
    EXPECT_DOUBLE_EQ(bar->value(), step.value);
  }
}

// Unknown colour names become 0. A single bordersize value sets all four sides, unlike a single
// margin value, which sets only the left.
TEST_F(ControlTreeTest, UnknownColourNamesAreTransparent) {
  auto w = Build("<Window><Label name=\"l\" bkcolor=\"nosuch\" normaltextcolor=\"NoSuch\" bordersize=\"2\"/></Window>");
  auto* label = w->Find<Label>("l");
  EXPECT_EQ(label->bkColor(), 0u);
  EXPECT_EQ(label->textColor(ControlState::kNormal), 0u);
  EXPECT_EQ(label->borderSize(), (UiRect{2, 2, 2, 2}));
}

TEST(ProgressBar, FilledLengthKeepsTheRangeValid) {
  const struct {
    int min, max;
    double value;
    int length, expected;
  } cases[] = {
      {0, 100, 1, 490, 4},   {0, 100, 50, 490, 245}, {0, 100, 150, 490, 490}, {0, 100, -5, 490, 0},
      {5, 5, 9, 100, 100},   {10, 0, 10.5, 100, 50}, {0, 100, 99.9, 10, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " @" << c.value);
    // The bar needs no style scope to be built and set from attributes.
    Progress p(nullptr);
    p.SetAttribute("min", std::to_string(c.min));
    p.SetAttribute("max", std::to_string(c.max));
    p.SetValue(c.value);
    EXPECT_EQ(p.FilledLength(c.length), c.expected);
  }
}

// The window's part in the keyboard rules, without a window: the focus and
// the accessible events it was told of.
class RecordingHost : public ControlHost {
 public:
  void FocusControl(Control* control) override { focus = control; }
  Control* FocusedControl() const override { return focus; }
  // FadeHot jumps straight to the target alpha, so hot looks show with no animation in these
  // tests.
  void FadeHot(Control& control, int target) override { control.SetHotAlpha(target); }
  void OnAccessibleEvent(const Control& control, AccessibleEvent event) override {
    // Events are recorded with the control's name, so the tests can compare them as plain pairs.
    events.emplace_back(control.name(), event);
  }
  Control* focus = nullptr;
  std::vector<std::pair<std::string, AccessibleEvent>> events;
};

// Two pages as the installer has them: the first shown, the second hidden,
// with a button of the same name on each, a disabled button and a button
// code took out of the tab order.
constexpr char kPagesXml[] =
    "<Window size=\"300,200\"><VBox name=\"pages\">"
    "<VBox name=\"p0\"><Button name=\"close\" tooltiptext=\"关闭\"/><Label text=\"title\"/>"
    "<Button name=\"go\" text=\"立即安装\"/><CheckBox name=\"agree\" text=\"同意\" selected=\"true\"/>"
    "<Button name=\"off\" text=\"x\" enabled=\"false\"/><Button name=\"skip\" text=\"s\"/></VBox>"
    "<VBox name=\"p1\" visible=\"false\"><Button name=\"back\" text=\"&lt;返回\"/>"
    "<Button name=\"go\" text=\"立即安装\"/></VBox>"
    "</VBox></Window>";

// A null entry appears as "(none)", so a missing focus shows in the failure output.
std::vector<std::string> Names(const std::vector<Control*>& controls) {
  std::vector<std::string> out;
  for (const Control* c : controls) out.push_back(c ? c->name() : "(none)");
  return out;
}

// The label is not in the tab order, off is disabled, skip is taken out here and page p1 is
// hidden, which leaves close, go and agree. Tab from no focus starts at the first control, each
// end wraps around, and Tab turns the focus mark on.
TEST_F(ControlTreeTest, TabMovesOverTheShownEnabledTabStopsInDocumentOrder) {
  auto w = Build(kPagesXml);
  ASSERT_NE(w, nullptr);
  Box& root = *w->shadowBox();
  w->FindControl("skip")->SetTabStop(false);
  EXPECT_EQ(Names(FocusOrder(root)), (std::vector<std::string>{"close", "go", "agree"}));

  RecordingHost host;
  root.SetHost(&host);
  KeyboardNavigator keys;
  EXPECT_FALSE(keys.focusMarkShown());
  std::vector<Control*> visited;
  // From no focus forwards, wrapping; then backwards, wrapping.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(keys.OnKeyDown(root, host, KeyEvent{kKeyTab, false}), KeyboardNavigator::Outcome::kHandled);
    visited.push_back(host.focus);
  }
  for (int i = 0; i < 2; ++i) {
    keys.OnKeyDown(root, host, KeyEvent{kKeyTab, true});
    visited.push_back(host.focus);
  }
  EXPECT_EQ(Names(visited), (std::vector<std::string>{"close", "go", "agree", "close", "agree", "go"}));
  EXPECT_TRUE(keys.focusMarkShown());

  // Another page: the focus left on the hidden one counts as none, so Tab
  // starts at the new page's first control (Shift+Tab at its last).
  w->FindControl("p0")->SetVisible(false);
  w->FindControl("p1")->SetVisible(true);
  keys.OnKeyDown(root, host, KeyEvent{kKeyTab, true});
  // FindControl returns the last "go" in document order, the one on p1, which is now the last stop
  // on that page.
  EXPECT_EQ(host.focus, w->FindControl("go"));
  host.focus = w->FindControl("close");
  keys.OnKeyDown(root, host, KeyEvent{kKeyTab, false});
  EXPECT_EQ(host.focus, w->FindControl("back"));
  root.SetHost(nullptr);
}

// Each case builds a fresh window so that a click or toggle does not carry into the next case. The
// default list skips the name no control has and uses go; the cancel list names close.
TEST_F(ControlTreeTest, EnterSpaceAndEscClickAsTheMouseDoes) {
  using Outcome = KeyboardNavigator::Outcome;
  const struct {
    const char* what;
    const char* focused;  // null: no control has the focus
    int key;
    Outcome outcome;
    const char* clicked;  // the click's name, null for none
  } cases[] = {
      {"Enter on a focused button", "close", kKeyReturn, Outcome::kClicked, "close"},
      {"Space on a focused button", "go", kKeySpace, Outcome::kClicked, "go"},
      {"Space on the check box", "agree", kKeySpace, Outcome::kClicked, "agree"},
      {"Enter with no focus: the shown default", nullptr, kKeyReturn, Outcome::kClicked, "go"},
      {"Enter on a focused button is that button's", "close", kKeyReturn, Outcome::kClicked, "close"},
      {"Space with no focus", nullptr, kKeySpace, Outcome::kUnused, nullptr},
      {"Esc: the shown cancel control", "go", kKeyEscape, Outcome::kClicked, "close"},
      {"a key nobody takes", "go", 'A', Outcome::kUnused, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = Build(kPagesXml);
    ASSERT_NE(w, nullptr);
    Box& root = *w->shadowBox();
    RecordingHost host;
    root.SetHost(&host);
    std::vector<EventArgs> clicks;
    root.AttachClick([&clicks](const EventArgs& a) {
      clicks.push_back(a);
      return true;
    });
    KeyboardNavigator keys;
    keys.SetDefaultControls({"missing", "go"});
    keys.SetCancelControls({"close"});
    if (c.focused) host.focus = w->FindControl(c.focused);
    // The last "go" is on the hidden page: the focus must be the shown one.
    if (c.focused && std::string(c.focused) == "go") host.focus = FocusOrder(root)[1];
    EXPECT_EQ(keys.OnKeyDown(root, host, KeyEvent{c.key, false}), c.outcome);
    ASSERT_EQ(clicks.size(), c.clicked ? 1u : 0u);
    if (c.clicked) {
      EXPECT_EQ(clicks[0].name, c.clicked);
      // The clicked control must be a shown one, never its namesake on the hidden page.
      EXPECT_TRUE(IsShown(*clicks[0].sender));
    }
    // No key but Tab shows the focus mark.
    EXPECT_FALSE(keys.focusMarkShown());
    root.SetHost(nullptr);
  }

  // Space on the check box toggles it, as a click does; Esc with no cancel
  // control shown asks the window to close.
  auto w = Build(kPagesXml);
  Box& root = *w->shadowBox();
  RecordingHost host;
  root.SetHost(&host);
  auto* agree = w->Find<CheckBox>("agree");
  host.focus = agree;
  KeyboardNavigator keys;
  // Space on the focused check box toggles it each time: it starts selected, then clears, then is
  // selected again.
  keys.OnKeyDown(root, host, KeyEvent{kKeySpace, false});
  EXPECT_FALSE(agree->selected());
  keys.OnKeyDown(root, host, KeyEvent{kKeySpace, false});
  EXPECT_TRUE(agree->selected());
  // back is only on the hidden page, so Esc finds no shown cancel control and asks the window to
  // close.
  keys.SetCancelControls({"back"});
  EXPECT_EQ(keys.OnKeyDown(root, host, KeyEvent{kKeyEscape, false}), KeyboardNavigator::Outcome::kCloseRequest);
  // A disabled default is no default.
  keys.SetDefaultControls({"off"});
  host.focus = nullptr;
  EXPECT_EQ(keys.OnKeyDown(root, host, KeyEvent{kKeyReturn, false}), KeyboardNavigator::Outcome::kUnused);
  root.SetHost(nullptr);
}

// A button without text takes its tooltip as its name. A label with only an image gets no role and
// an empty name, and the progress bar has no name.
TEST_F(ControlTreeTest, ControlsDescribeThemselvesToAssistiveTechnology) {
  auto w = Build(
      "<Window size=\"300,200\"><VBox><Button name=\"img\" tooltiptext=\"关闭\"/><Button name=\"t\" text=\"自定义\"/>"
      "<Label name=\"empty\" bkimage=\"logo.png\"/><Label name=\"l\" text=\"安装路径：\"/>"
      "<CheckBox name=\"cb\" text=\"我已阅读并同意\" selected=\"true\"/><Progress name=\"p\" min=\"0\" max=\"200\"/>"
      "<VBox visible=\"false\"><Label name=\"hidden\" text=\"h\"/></VBox></VBox></Window>");
  ASSERT_NE(w, nullptr);
  const struct {
    const char* name;
    AccessibleRole role;
    const char* accessibleName;
  } cases[] = {
      {"img", AccessibleRole::kPushButton, "关闭"},  // no text: its tooltip
      {"t", AccessibleRole::kPushButton, "自定义"},
      {"empty", AccessibleRole::kNone, ""},
      {"l", AccessibleRole::kStaticText, "安装路径："},
      {"cb", AccessibleRole::kCheckBox, "我已阅读并同意"},
      {"p", AccessibleRole::kProgressBar, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Control* control = w->FindControl(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->accessibleRole(), c.role);
    EXPECT_EQ(control->AccessibleName(), c.accessibleName);
  }
  // Code names and re-roles a control.
  Control* t = w->FindControl("t");
  t->SetAccessibleRole(AccessibleRole::kLink);
  t->SetAccessibleName("用户使用许可协议");
  EXPECT_EQ(t->accessibleRole(), AccessibleRole::kLink);
  EXPECT_EQ(t->AccessibleName(), "用户使用许可协议");

  // Changes reach the host: the tick, the progress in whole percent, a
  // text, a shown or hidden control; nothing from what is not shown.
  RecordingHost host;
  w->shadowBox()->SetHost(&host);
  auto* box = w->Find<CheckBox>("cb");
  auto* bar = w->Find<Progress>("p");
  EXPECT_TRUE(box->AccessibleChecked());
  box->SetSelected(false);
  EXPECT_FALSE(box->AccessibleChecked());
  // With max 200, a value of 73 is 36.5%, reported as 36%. 73.5 (36.75%) stays at 36% and sends no
  // event, and 74 sends the second event. The hidden label's change sends nothing, and hiding img
  // is reported as a layout change from a control with no name.
  bar->SetValue(73);  // 36.5%
  bar->SetValue(73.5);
  EXPECT_EQ(bar->AccessibleValue(), "36%");
  bar->SetValue(74);
  EXPECT_EQ(bar->AccessibleValue(), "37%");
  w->Find<Label>("hidden")->SetText("still hidden");
  w->Find<Label>("l")->SetText("C:\\");
  w->FindControl("img")->SetVisible(false);
  const std::vector<std::pair<std::string, AccessibleEvent>> want{
      {"cb", AccessibleEvent::kStateChange},
      {"p", AccessibleEvent::kValueChange},
      {"p", AccessibleEvent::kValueChange},
      {"l", AccessibleEvent::kNameChange},
      {"", AccessibleEvent::kLayoutChange},
  };
  EXPECT_EQ(host.events, want);
  w->shadowBox()->SetHost(nullptr);
}

}  // namespace
}  // namespace ui

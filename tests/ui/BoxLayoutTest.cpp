#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "UiTestSupport.h"
#include "ui/controls/Label.h"
#include "ui/layout/BoxLayout.h"
#include "ui/layout/NormalizedGeometry.h"

namespace ui {
namespace {

using testing_support::BuildLayout;
using testing_support::FakeMeasure;

// Image files the layouts below name, with their pixel sizes.
const std::map<std::string, UiSize> kImages = {{"img36.png", {36, 36}}, {"wide.png", {120, 8}}};

BoxLayout MakeLayout() {
  return BoxLayout(LayoutDelegate{FakeMeasure, [](const std::string& file) -> std::optional<UiSize> {
                                    auto it = kImages.find(file);
                                    if (it == kImages.end()) return std::nullopt;
                                    return it->second;
                                  }});
}

struct Expect {
  const char* name;
  UiRect rect;
};

// Lays out a layout's root in (0,0,width,height) and checks named controls.
void CheckLayout(const std::string& body, int width, int height, std::initializer_list<Expect> expected) {
  SCOPED_TRACE(body);
  auto w = BuildLayout("<Window>" + body + "</Window>", nullptr);
  ASSERT_NE(w, nullptr);
  ProposedLayout layout = MakeLayout().CalculateProposedLayout(*w->root(), UiRect{0, 0, width, height});
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.name);
    const ProposedRect* entry = layout.Find(w->FindControl(e.name));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->rect, e.rect);
  }
}

TEST(BoxLayout, SharesSpareSpaceAmongStretchChildren) {
  // Seven spare pixels between two stretch children: 4 to the first, 3 to the second.
  CheckLayout("<HBox><HBox name=\"a\"/><HBox name=\"b\"/></HBox>", 7, 10, {{"a", {0, 0, 4, 10}}, {"b", {4, 0, 7, 10}}});
  CheckLayout("<HBox><Label name=\"a\" width=\"stretch\"/><Label name=\"f\" width=\"3\"/><HBox name=\"b\"/><HBox name=\"c\"/></HBox>",
              11, 10, {{"a", {0, 0, 3, 0}}, {"f", {3, 0, 6, 0}}, {"b", {6, 0, 9, 10}}, {"c", {9, 0, 11, 10}}});
  // Fixed children that already use all the width leave 0 to a stretch child.
  CheckLayout("<HBox><Control name=\"f\" width=\"60\"/><HBox name=\"s\"/><Control name=\"g\" width=\"50\"/></HBox>", 100, 10,
              {{"f", {0, 0, 60, 10}}, {"s", {60, 0, 60, 10}}, {"g", {60, 0, 110, 10}}});
  // The same along a vertical box.
  CheckLayout("<VBox><VBox name=\"a\"/><VBox name=\"b\"/><Control name=\"c\" height=\"3\"/></VBox>", 10, 10,
              {{"a", {0, 0, 10, 4}}, {"b", {0, 4, 10, 7}}, {"c", {0, 7, 10, 10}}});
}

TEST(BoxLayout, MarginsPaddingAndChildMargin) {
  // "0,82": 82 below the top of its space, nothing else.
  CheckLayout("<HBox><Control name=\"c\" width=\"10\" height=\"10\" margin=\"0,82\"/></HBox>", 100, 200,
              {{"c", {0, 82, 10, 92}}});
  // "18,10,0": left 18, top 10, right and bottom 0.
  CheckLayout("<VBox><HBox name=\"c\" height=\"25\" margin=\"18,10,0\"/><HBox name=\"d\"/></VBox>", 100, 100,
              {{"c", {18, 10, 100, 35}}, {"d", {0, 35, 100, 100}}});
  // Margins count as used space; stretch across the axis stops at the margins.
  CheckLayout("<HBox padding=\"5,6,7,8\" childmargin=\"3\"><Control name=\"a\" width=\"10\" margin=\"2,1,4,2\"/>"
              "<Control name=\"b\"/></HBox>",
              100, 50, {{"a", {7, 7, 17, 40}}, {"b", {24, 6, 93, 42}}});
  // A cross margin larger than the space gives height 0, never less.
  CheckLayout("<HBox><Control name=\"a\" margin=\"0,30,0,30\"/></HBox>", 10, 50, {{"a", {0, 30, 10, 30}}});
}

TEST(BoxLayout, AlignmentAcrossTheAxis) {
  CheckLayout("<HBox><Control name=\"t\" width=\"10\" height=\"10\"/><Control name=\"c\" width=\"10\" height=\"10\" valign=\"center\"/>"
              "<Control name=\"b\" width=\"10\" height=\"10\" valign=\"bottom\" margin=\"0,0,0,5\"/>"
              "<Control name=\"m\" width=\"10\" height=\"10\" valign=\"center\" margin=\"0,10,0,0\"/></HBox>",
              100, 41,
              {{"t", {0, 0, 10, 10}}, {"c", {10, 15, 20, 25}}, {"b", {20, 26, 30, 36}}, {"m", {30, 20, 40, 30}}});
  CheckLayout("<VBox><Control name=\"l\" width=\"10\" height=\"10\"/><Control name=\"c\" width=\"10\" height=\"10\" halign=\"center\"/>"
              "<Control name=\"r\" width=\"10\" height=\"10\" halign=\"right\"/></VBox>",
              51, 100, {{"l", {0, 0, 10, 10}}, {"c", {20, 10, 30, 20}}, {"r", {41, 20, 51, 30}}});
}

TEST(BoxLayout, InvisibleBoxesTakeNoSpace) {
  auto w = BuildLayout(
      "<Window><VBox><VBox name=\"hidden\" visible=\"false\"><Label name=\"inner\" text=\"x\"/></VBox>"
      "<VBox name=\"shown\"/><VBox name=\"other\" visible=\"False\"/></VBox></Window>",
      nullptr);
  ASSERT_NE(w, nullptr);
  BoxLayout engine = MakeLayout();
  ProposedLayout layout = engine.CalculateProposedLayout(*w->root(), UiRect{0, 0, 600, 400});
  EXPECT_EQ(layout.Find(w->FindControl("hidden")), nullptr);
  EXPECT_EQ(layout.Find(w->FindControl("inner")), nullptr);
  // "False" is not "true": that box is hidden too.
  EXPECT_EQ(layout.Find(w->FindControl("other")), nullptr);
  EXPECT_EQ(layout.Find(w->FindControl("shown"))->rect, (UiRect{0, 0, 600, 400}));

  // Shown again from code, the box shares the space.
  w->FindControl("hidden")->SetVisible(true);
  layout = engine.CalculateProposedLayout(*w->root(), UiRect{0, 0, 600, 400});
  EXPECT_EQ(layout.Find(w->FindControl("hidden"))->rect, (UiRect{0, 0, 600, 200}));
  EXPECT_EQ(layout.Find(w->FindControl("shown"))->rect, (UiRect{0, 200, 600, 400}));
}

TEST(BoxLayout, AutomaticSizes) {
  // Sizes with the fake measure: 7 per ASCII character, 14 per CJK one, 17 high.
  const struct {
    const char* element;
    UiSize expected;
  } cases[] = {
      // A source rectangle gives both dimensions, overriding a fixed one; a
      // check box is as wide as its text and padding beside the box when
      // that is wider.
      {"<CheckBox name=\"x\" height=\"16\" width=\"auto\" text=\"abc\" "
       "normalimage=\"file='c.png' source='0,0,16,16' dest='0,0,16,16\"/>", {21, 16}},
      {"<CheckBox name=\"x\" width=\"auto\" text=\"ab\" textpadding=\"18,0,0,0\" "
       "normalimage=\"file='c.png' source='0,0,16,16'\"/>", {32, 16}},
      {"<CheckBox name=\"x\" width=\"auto\" text=\"a\" normalimage=\"file='c.png' source='0,0,16,16'\"/>", {16, 16}},
      {"<Button name=\"x\" width=\"90\" normalimage=\"file='b.png' source='0,0,94,38' corner='5,5,5,5 \"/>", {94, 38}},
      {"<Button name=\"x\" width=\"90\" height=\"30\" normalimage=\"file='b.png' source='0,0,94,38'\"/>", {90, 30}},
      // A background's source only stands for the image size.
      {"<Label name=\"x\" width=\"400\" bkimage=\"file='xk1.png' source='0,0,348,36' corner='5,5,5,5'\"/>", {400, 36}},
      {"<Label name=\"x\" bkimage=\"file='xk1.png' source='0,0,348,36'\" text=\"abc\" textpadding=\"0,30\"/>", {348, 47}},
      // Only selected images: they decide.
      {"<CheckBox name=\"x\" selectednormalimage=\"file='c.png' source='0,16,16,32'\"/>", {16, 16}},
      // The image file's size, at least.
      {"<Label name=\"x\" bkimage=\"file='img36.png' dest='0,0,36,36'\"/>", {36, 36}},
      {"<Label name=\"x\" bkimage=\"wide.png\" text=\"ab\"/>", {120, 17}},
      // Text plus text padding.
      {"<Label name=\"x\" text=\"abcd\" textpadding=\"10,2,4,1\"/>", {42, 20}},
      {"<Button name=\"x\" height=\"21\" text=\"《用户》\"/>", {56, 21}},
      {"<Button name=\"x\" width=\"40\" text=\"&lt;返回\"/>", {40, 17}},
      // Nothing to measure, or an image that does not load.
      {"<Label name=\"x\" textpadding=\"10,10\"/>", {0, 0}},
      {"<Label name=\"x\" bkimage=\"missing.png\"/>", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    auto w = BuildLayout(std::string("<Window><HBox>") + c.element + "</HBox></Window>", nullptr);
    ASSERT_NE(w, nullptr);
    ProposedLayout layout = MakeLayout().CalculateProposedLayout(*w->root(), UiRect{0, 0, 500, 100});
    const ProposedRect* entry = layout.Find(w->FindControl("x"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ((UiSize{entry->rect.Width(), entry->rect.Height()}), c.expected);
  }
}

TEST(NormalizedGeometry, MainIsAlongTheAxisCrossIsAcrossIt) {
  const UiRect rect{1, 2, 30, 40};
  const UiRect insets{5, 6, 7, 8};
  const struct {
    LayoutOrientation o;
    Span main, cross;
    long long mainBefore, mainAfter, crossBefore, crossAfter;
  } cases[] = {
      {LayoutOrientation::kHorizontal, {1, 30}, {2, 40}, 5, 7, 6, 8},
      {LayoutOrientation::kVertical, {2, 40}, {1, 30}, 6, 8, 5, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.o == LayoutOrientation::kHorizontal ? "horizontal" : "vertical");
    const NormalizedRect n = NormalizeRect(c.o, rect);
    EXPECT_EQ(n.main.start, c.main.start);
    EXPECT_EQ(n.main.end, c.main.end);
    EXPECT_EQ(n.cross.start, c.cross.start);
    EXPECT_EQ(n.cross.end, c.cross.end);
    EXPECT_EQ(DenormalizeRect(c.o, n), rect);
    const NormalizedInsets i = NormalizeInsets(c.o, insets);
    EXPECT_EQ(i.mainBefore, c.mainBefore);
    EXPECT_EQ(i.mainAfter, c.mainAfter);
    EXPECT_EQ(i.crossBefore, c.crossBefore);
    EXPECT_EQ(i.crossAfter, c.crossAfter);
    const MainCross<int> size = Normalize(c.o, 3, 4);
    EXPECT_EQ(size.main, c.o == LayoutOrientation::kHorizontal ? 3 : 4);
    EXPECT_EQ(size.cross, c.o == LayoutOrientation::kHorizontal ? 4 : 3);
  }
  // Back in x and y, values beyond int are clamped.
  EXPECT_EQ(DenormalizeRect(LayoutOrientation::kVertical, NormalizedRect{Span{-(1LL << 40), 1LL << 40}, Span{0, 5}}),
            (UiRect{0, INT_MIN, 5, INT_MAX}));
}

TEST(BoxLayout, CalculatingChangesNothingApplyingStoresRects) {
  auto w = BuildLayout("<Window><HBox><Control name=\"a\" width=\"600\"/></HBox></Window>", nullptr);
  ASSERT_NE(w, nullptr);
  Control* a = w->FindControl("a");
  ProposedLayout layout = MakeLayout().CalculateProposedLayout(*w->root(), UiRect{10, 20, 510, 220});
  EXPECT_EQ(a->rect(), UiRect{});
  // The child runs past its box: its rectangle says so, its clip does not.
  EXPECT_EQ(layout.Find(a)->rect, (UiRect{10, 20, 610, 220}));
  EXPECT_EQ(layout.Find(a)->clip, (UiRect{10, 20, 510, 220}));
  BoxLayout::ApplyLayout(layout);
  EXPECT_EQ(a->rect(), (UiRect{10, 20, 610, 220}));
  EXPECT_EQ(w->root()->rect(), (UiRect{10, 20, 510, 220}));
}

TEST(BoxLayout, HugeValuesDoNotOverflow) {
  CheckLayout("<HBox><Control name=\"a\" width=\"2147483647\" margin=\"2147483647,0,2147483647\"/><HBox name=\"b\"/></HBox>",
              100, 10, {{"b", {2147483647, 0, 2147483647, 10}}});
}

}  // namespace
}  // namespace ui

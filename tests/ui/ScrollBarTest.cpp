/*
 * Checks the scroll bar's geometry helpers as pure functions of a track rectangle and scroll
 * metrics: where the thumb sits, which position puts a dragged thumb at a given top, and which
 * part of the track a point hits. The last test builds a layout against a skin class named
 * vscrollbar. It checks that a text box takes its bar width and images from that class and keeps
 * the bar's width free at its right edge.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/controls/ScrollBar.h"
#include "ui/richedit/RichEdit.h"
#include "ui/skin/GlobalResources.h"
#include "ui/window/WinBackend.h"

namespace ui {
namespace {

TEST(ScrollBarTest, ThumbShowsTheVisibleShareAtThePosition) {
  const UiRect track{0, 0, 14, 200};
  const struct {
    const char* what;
    UiRect track;
    ScrollMetrics m;
    UiRect thumb;
  } cases[] = {
      {"a fifth visible, at the start", track, {0, 999, 200, 0}, {0, 0, 14, 40}},
      {"half way", track, {0, 999, 200, 400}, {0, 80, 14, 120}},
      {"at the end", track, {0, 999, 200, 800}, {0, 160, 14, 200}},
      {"past the end is the end", track, {0, 999, 200, 5000}, {0, 160, 14, 200}},
      {"before the start is the start", track, {0, 999, 200, -7}, {0, 0, 14, 40}},
      {"long content keeps a thumb to catch", track, {0, 99999, 200, 0}, {0, 0, 14, ScrollBar::kMinThumb}},
      {"placed on the track", {541, 59, 555, 273}, {0, 912, 214, 0}, {541, 59, 555, 109}},
      {"everything visible: no thumb", track, {0, 199, 200, 0}, {0, 0, 14, 0}},
      {"empty content: no thumb", track, {0, 0, 0, 0}, {0, 0, 14, 0}},
  };
  // With a range of 0..999 and 200 visible, a fifth of the 200-pixel track gives a 40-pixel thumb.
  // Position 400 out of the largest 800 puts its top 400/800 of the way along the 160 pixels of
  // travel, at 80. On the offset track, 214 of 913 units over 214 pixels gives 50, so the thumb
  // runs from 59 to 109.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ScrollBar::ThumbRect(c.track, c.m), c.thumb);
  }
}

TEST(ScrollBarTest, DraggingTheThumbGivesThePositionThatPutsItThere) {
  const UiRect track{10, 30, 24, 230};
  const ScrollMetrics m{0, 999, 200, 0};
  // Travel is the track height less the thumb height, 200 - 40 = 160 here. Every top from 30 to
  // 190 must round-trip through PosForThumbTop and ThumbRect with no rounding drift.
  const int travel = track.Height() - ScrollBar::ThumbRect(track, m).Height();
  for (int top = track.top; top <= track.top + travel; ++top) {
    ScrollMetrics at = m;
    at.pos = ScrollBar::PosForThumbTop(track, m, top);
    ASSERT_EQ(ScrollBar::ThumbRect(track, at).top, top) << "top " << top;
  }
  // Dragged beyond either end, the position stops at the range's ends.
  EXPECT_EQ(ScrollBar::PosForThumbTop(track, m, track.top - 50), 0);
  EXPECT_EQ(ScrollBar::PosForThumbTop(track, m, track.bottom + 50), ScrollBar::MaxPos(m));
  // The largest position is the range less the visible amount, 1000 - 200 = 800, which puts the
  // thumb at the bottom of the track.
  EXPECT_EQ(ScrollBar::MaxPos(m), 800);
}

TEST(ScrollBarTest, PartsAboveOnAndBelowTheThumb) {
  const UiRect track{0, 0, 14, 200};
  const ScrollMetrics m{0, 999, 200, 400};  // thumb 80..120
  const struct {
    int y;
    ScrollBarPart part;
  } cases[] = {{0, ScrollBarPart::kPageUp},    {79, ScrollBarPart::kPageUp},   {80, ScrollBarPart::kThumb},
               {119, ScrollBarPart::kThumb},   {120, ScrollBarPart::kPageDown}, {199, ScrollBarPart::kPageDown},
               {200, ScrollBarPart::kNone},    {-1, ScrollBarPart::kNone}};
  // The thumb covers 80 up to but not including 120, and the track 0 up to but not including 200.
  // So y 120 already pages down, and y 200 hits nothing.
  for (const auto& c : cases) EXPECT_EQ(ScrollBar::PartAt(track, m, c.y), c.part) << "y " << c.y;
  // When everything fits there is no thumb, and the whole track answers kNone rather than paging.
  EXPECT_EQ(ScrollBar::PartAt(track, ScrollMetrics{0, 100, 200, 0}, 50), ScrollBarPart::kNone);
}

TEST(ScrollBarTest, TextBoxTakesItsBarFromTheVScrollBarClass) {
  WinBackend::RegisterControls();
  GlobalResources global;
  XmlElement root;
  ASSERT_TRUE(XmlParser::Parse(
      "<Global><Class name=\"vscrollbar\" width=\"14\" fadealpha=\"true\""
      " thumbnormalimage=\"file='../public/vscrollbar/thumb_normal.png'  corner='0,8,0,8'\""
      " thumbhotimage=\"file='../public/vscrollbar/thumb_hovered.png' corner='0,8,0,8'\""
      " bkhotimage=\"file='../public/vscrollbar/bk_hovered.png' corner='0,4,0,4'\""
      " showbutton1=\"false\" showbutton2=\"false\"/></Global>",
      &root));
  global.Load(root, true);
  auto layout = testing_support::BuildLayout(
      "<Window size=\"100,100\"><VBox><RichEdit name=\"with\" vscrollbar=\"true\"/>"
      "<RichEdit name=\"without\"/></VBox></Window>",
      &global);
  ASSERT_NE(layout, nullptr);
  auto* with = layout->Find<RichEdit>("with");
  auto* without = layout->Find<RichEdit>("without");
  const ScrollBar& bar = with->scrollBar();
  EXPECT_EQ(bar.FixedWidth(), 14);
  EXPECT_EQ(bar.thumbImage(ControlState::kNormal).file, "../public/vscrollbar/thumb_normal.png");
  EXPECT_EQ(bar.thumbImage(ControlState::kNormal).corner, (UiRect{0, 8, 0, 8}));
  EXPECT_EQ(bar.thumbImage(ControlState::kHot).file, "../public/vscrollbar/thumb_hovered.png");
  EXPECT_EQ(bar.bkImageFor(ControlState::kHot).file, "../public/vscrollbar/bk_hovered.png");
  // The class sets only a hot background, so the normal state has no background image.
  EXPECT_TRUE(bar.bkImageFor(ControlState::kNormal).empty());

  // The bar's width is kept free at the right of a box with a bar only.
  with->SetRect(UiRect{10, 20, 210, 120});
  without->SetRect(UiRect{10, 20, 210, 120});
  // The 14-pixel class width is taken from the right: 210 - 14 = 196 splits text from bar.
  EXPECT_EQ(with->TextRect(), (UiRect{10, 20, 196, 120}));
  EXPECT_EQ(with->BarRect(), (UiRect{196, 20, 210, 120}));
  EXPECT_EQ(without->TextRect(), (UiRect{10, 20, 210, 120}));
  // Nothing to scroll before the text services exist: no bar drawn.
  EXPECT_FALSE(with->ShowsScrollBar());
}

}  // namespace
}  // namespace ui

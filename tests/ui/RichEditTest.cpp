// The text box with the real windowless text services of msftedit.dll,
// driven without a window: drawing, scrolling by keys, wheel and bar, new
// text, and copying.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstring>
#include <string>

#include "UiTestSupport.h"
#include "ui/render/DibSurface.h"
#include "ui/richedit/RichEdit.h"
#include "ui/skin/GlobalResources.h"
#include "ui/window/WinBackend.h"

namespace ui {
namespace {

// A box 300 pixels wide and 120 high, which the tests use as the page height of the scroll range.
constexpr UiRect kBox{10, 10, 310, 130};

// Each line starts with a tab and ends with `lineEnd`, so the same text can be built with CR LF,
// LF or a space between its lines.
std::string Lines(int count, const char* lineEnd) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "\t" + std::to_string(i) + ". line of the licence" + lineEnd;
  return text;
}

class RichEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The control classes are registered before the layout is built, so the RichEdit element can
    // be created from its markup.
    WinBackend::RegisterControls();
    XmlElement root;
    // A global class gives every vertical bar a width of 14 and a thumb image.
    ASSERT_TRUE(XmlParser::Parse("<Global><Class name=\"vscrollbar\" width=\"14\""
                                 " thumbnormalimage=\"file='thumb.png' corner='0,8,0,8'\"/></Global>",
                                 &root));
    global_.Load(root, true);
    layout_ = testing_support::BuildLayout(
        "<Window size=\"400,200\"><RichEdit name=\"box\" multiline=\"true\" readonly=\"true\""
        " vscrollbar=\"true\" rich=\"true\"/></Window>",
        &global_);
    ASSERT_NE(layout_, nullptr);
    box_ = layout_->Find<RichEdit>("box");
    box_->SetRect(kBox);
    ASSERT_TRUE(surface_.Reset(400, 200));
  }

  // Draws onto a white surface; returns how many pixels the text darkened.
  int Draw() {
    // Fills every byte, stride padding included, with 0xFF so that only the text makes pixels
    // dark.
    std::memset(surface_.bits(), 0xFF, static_cast<size_t>(surface_.stride()) * surface_.height());
    EXPECT_TRUE(box_->DrawText(surface_.dc(), box_->rect()));
    // Batched GDI drawing must finish before the pixel bits are read.
    GdiFlush();
    int dark = 0;
    for (int y = 0; y < surface_.height(); ++y) {
      for (int x = 0; x < surface_.width(); ++x) {
        // A pixel counts as dark when the lowest byte of its pixel word is below 0x80.
        if ((surface_.Pixel(x, y) & 0xFF) < 0x80) ++dark;
      }
    }
    return dark;
  }

  int Pos() const { return box_->VScroll().pos; }

  GlobalResources global_;
  std::unique_ptr<WindowLayout> layout_;
  RichEdit* box_ = nullptr;
  DibSurface surface_;
};

TEST_F(RichEditTest, LongTextIsDrawnWithABar) {
  box_->SetText(Lines(40, "\r\n"));
  EXPECT_GT(Draw(), 200);
  const ScrollMetrics m = box_->VScroll();
  EXPECT_EQ(m.pos, 0) << "a new text shows its first line";
  // The range is taller than the page, which is what makes the bar appear.
  EXPECT_GT(m.max - m.min, m.page);
  EXPECT_EQ(m.page, kBox.Height());
  EXPECT_TRUE(box_->ShowsScrollBar());
  // Nothing is drawn outside the box.
  for (int x = 0; x < surface_.width(); ++x) EXPECT_EQ(surface_.Pixel(x, kBox.bottom + 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(RichEditTest, ShortTextHasNoBar) {
  box_->SetText("one line");
  EXPECT_GT(Draw(), 10);
  EXPECT_FALSE(box_->ShowsScrollBar());
}

TEST_F(RichEditTest, LineEndsOfEitherKindAreOneBreak) {
  box_->SetText(Lines(40, "\r\n"));
  Draw();
  const ScrollMetrics crlf = box_->VScroll();
  box_->SetText(Lines(40, "\n"));
  Draw();
  EXPECT_EQ(box_->VScroll(), crlf);
  // One paragraph instead: the pieces share wrapped lines, so fewer lines.
  box_->SetText(Lines(40, " "));
  Draw();
  // With one paragraph, wrapped lines hold several pieces, so the range shrinks below three
  // quarters of the forty-line range.
  EXPECT_LT(box_->VScroll().max, crlf.max * 3 / 4);
}

TEST_F(RichEditTest, KeysScrollTheView) {
  box_->SetText(Lines(60, "\n"));
  Draw();
  const ScrollMetrics m = box_->VScroll();
  ASSERT_TRUE(box_->OnKeyDown(KeyEvent{VK_DOWN}));
  // One arrow press moves by a single line height in pixels, expected between 8 and 40.
  const int line = Pos();
  EXPECT_GT(line, 8);
  EXPECT_LT(line, 40);
  ASSERT_TRUE(box_->OnKeyDown(KeyEvent{VK_UP}));
  EXPECT_EQ(Pos(), 0);
  ASSERT_TRUE(box_->OnKeyDown(KeyEvent{VK_NEXT}));
  EXPECT_GT(Pos(), m.page / 2);
  EXPECT_LE(Pos(), m.page);
  ASSERT_TRUE(box_->OnKeyDown(KeyEvent{VK_END}));
  // The services stop one pixel short of the Win32 range's end.
  EXPECT_GE(Pos(), ScrollBar::MaxPos(m) - 1);
  ASSERT_TRUE(box_->OnKeyDown(KeyEvent{VK_PRIOR}));
  // Page Up from the end must move back by more than half a page.
  EXPECT_LT(Pos(), ScrollBar::MaxPos(m) - m.page / 2);
  ASSERT_TRUE(box_->OnKeyDown(KeyEvent{VK_HOME}));
  EXPECT_EQ(Pos(), 0);
  EXPECT_FALSE(box_->OnKeyDown(KeyEvent{'X'})) << "letters are not the box's";
}

TEST_F(RichEditTest, WheelScrollsByNotchesAndKeepsFractions) {
  box_->SetText(Lines(60, "\n"));
  Draw();
  // A negative delta scrolls down; one notch moves three lines.
  ASSERT_TRUE(box_->OnMouseWheel(-WHEEL_DELTA));
  const int notch = Pos();
  EXPECT_GT(notch, 20) << "three lines a notch";
  ASSERT_TRUE(box_->OnMouseWheel(WHEEL_DELTA));
  EXPECT_EQ(Pos(), 0);
  // Half a notch moves nothing, but it is kept, so the second half completes a full notch and
  // lands on the same position as one whole notch.
  box_->OnMouseWheel(-WHEEL_DELTA / 2);
  EXPECT_EQ(Pos(), 0);
  box_->OnMouseWheel(-WHEEL_DELTA / 2);
  EXPECT_EQ(Pos(), notch);
  // Up at the start stays at the start.
  box_->OnMouseWheel(10 * WHEEL_DELTA);
  EXPECT_EQ(Pos(), 0);
}

TEST_F(RichEditTest, DraggingTheThumbScrolls) {
  box_->SetText(Lines(60, "\n"));
  Draw();
  const UiRect thumb = box_->ThumbRect();
  // The press lands on the middle of the thumb, 5 pixels below its top, so it starts a drag.
  const UiPoint grab{(thumb.left + thumb.right) / 2, thumb.top + 5};
  ASSERT_TRUE(box_->OnMouseDown(MouseEvent{grab, MK_LBUTTON, false}));
  box_->OnMouseMove(MouseEvent{UiPoint{grab.x, grab.y + 30}, MK_LBUTTON, false});
  EXPECT_GT(Pos(), 0);
  EXPECT_NEAR(box_->ThumbRect().top, thumb.top + 30, 1);
  // Dragging far below the box clamps the thumb to the box's bottom edge.
  box_->OnMouseMove(MouseEvent{UiPoint{grab.x, kBox.bottom + 500}, MK_LBUTTON, false});
  EXPECT_EQ(box_->ThumbRect().bottom, kBox.bottom);
  box_->OnMouseUp(MouseEvent{UiPoint{grab.x, kBox.bottom + 500}, 0, false}, false);
  // Released: moves no longer drag.
  box_->OnMouseMove(MouseEvent{grab, 0, false});
  EXPECT_EQ(box_->ThumbRect().bottom, kBox.bottom);
  // A press on the track above the thumb pages back up.
  EXPECT_FALSE(box_->OnMouseDown(MouseEvent{UiPoint{grab.x, kBox.top + 2}, MK_LBUTTON, false}));
  EXPECT_LT(box_->ThumbRect().bottom, kBox.bottom);
}

TEST_F(RichEditTest, NewTextStartsAtTheTop) {
  box_->SetText(Lines(60, "\n"));
  Draw();
  box_->OnKeyDown(KeyEvent{VK_END});
  ASSERT_GT(Pos(), 0);
  // After scrolling to the end, new text must reset the position to the top.
  box_->SetText(Lines(50, "\n"));
  Draw();
  EXPECT_EQ(Pos(), 0);
}

TEST_F(RichEditTest, CtrlAThenCtrlCCopiesTheTextWithCrLf) {
  box_->SetText("first\tline\nsecond line\r\nthird");
  Draw();
  // The thread's keyboard state marks Ctrl as held, so OnKeyDown reads A and C as Ctrl+A and
  // Ctrl+C.
  BYTE keys[256] = {};
  ASSERT_TRUE(GetKeyboardState(keys));
  keys[VK_CONTROL] = 0x80;
  ASSERT_TRUE(SetKeyboardState(keys));
  const bool selected = box_->OnKeyDown(KeyEvent{'A'});
  const bool copied = box_->OnKeyDown(KeyEvent{'C'});
  // Ctrl is released before the assertion, so a failure cannot leave it held for later tests.
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  ASSERT_TRUE(selected && copied);
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::wstring text;
  // If there is no Unicode text on the clipboard, `text` stays empty and the comparison below
  // fails.
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  // Tabs stay; every break is CR LF, whichever the text had.
  EXPECT_EQ(text.substr(0, 30), L"first\tline\r\nsecond line\r\nthird");
}

}  // namespace
}  // namespace ui

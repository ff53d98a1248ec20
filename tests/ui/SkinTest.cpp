/*
 * Exercises skin loading on Windows: normalising paths into archive entry names, reading PNG
 * header sizes, and GlobalManager reading a skin archive embedded in the test program as a
 * resource. The SkinTest fixture opens that archive and starts the manager before each test, then
 * shuts both down after it. ScratchFolder makes an empty temporary folder current, so tests
 * control what a fallback to disk can find. The tests check that the archive wins over disk, that
 * disk serves when the archive lacks an entry or is closed, and the skin's global fonts, colours
 * and classes.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/ScopedTempFolder.h"
#include "ui/render/GdiplusSession.h"
#include "ui/render/ImageCache.h"
#include "ui/resources/GlobalManager.h"
#include "ui/resources/Png.h"
#include "ui/resources/SkinArchive.h"
#include "ui/skin/SkinPath.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

// Resource id, of type ZIP, of the embedded skin archive; ArchiveEntry looks it up in the module
// passed as null, the running program.
constexpr UINT kSkinResourceId = 135;

TEST(SkinPath, EntryNames) {
  const struct {
    const char* path;
    const char* entry;
  } cases[] = {
      {"themes\\default\\zelqa\\popwnd.xml", "themes/default/zelqa/popwnd.xml"},
      {"themes\\default\\zelqa\\../public/bk/bk_shadow.png", "themes/default/public/bk/bk_shadow.png"},
      {"themes\\\\default//zelqa\\bt3.png", "themes/default/zelqa/bt3.png"},
      {"/themes/./default/global.xml", "themes/default/global.xml"},
      {"\\themes\\default\\.\\x\\..\\y.png", "themes/default/y.png"},
      {"../../a.png", "a.png"},
      {"themes/Default/ZELQA/BG.png", "themes/Default/ZELQA/BG.png"},
      {"themes/default/", "themes/default/"},
      {"", ""},
  };
  // Backslashes become slashes, repeated separators collapse, "." segments vanish and ".." removes
  // the segment before it, so zelqa\..\public becomes public. A ".." with nothing before it is
  // dropped and a leading slash is removed. Letter case and a trailing slash are kept.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ToEntryName(c.path), c.entry);
  }
}

TEST(SkinPath, JoinFolder) {
  const struct {
    const char* root;
    const char* folder;
    const char* expected;
  } cases[] = {
      {"", "themes\\default", "themes\\default\\"},
      {"", "themes\\default\\", "themes\\default\\"},
      {"C:\\skin\\", "themes/default/", "C:\\skin\\themes/default/"},
      {"", "", "\\"},
  };
  // A backslash is appended only when the folder lacks a trailing separator. The root is prefixed
  // as given, and the folder's own slashes are not converted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(JoinFolder(c.root, c.folder), c.expected);
  }
}

TEST(PngInfo, ReadsTheHeaderOnly) {
  const uint8_t png[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                           0, 0, 0x02, 0x58, 0, 0, 0x01, 0x90};
  // Width and height are big-endian at bytes 16 and 20: 0x0258 is 600 and 0x0190 is 400. One byte
  // short, a wrong signature or a null buffer gives no size.
  EXPECT_EQ(PngImageSize(png, sizeof png), (UiSize{600, 400}));
  EXPECT_FALSE(PngImageSize(png, sizeof png - 1));
  EXPECT_FALSE(PngImageSize(reinterpret_cast<const uint8_t*>("GIF89a........................"), 30));
  EXPECT_FALSE(PngImageSize(nullptr, 0));
}

// A fresh folder of its own as the current folder, for files read from disk.
class ScratchFolder {
 public:
  ScratchFolder() {
    GetCurrentDirectoryW(MAX_PATH, previous_);
    SetCurrentDirectoryW(folder_.path().c_str());
  }
  // Back to the previous folder before the scratch folder is deleted.
  ~ScratchFolder() { SetCurrentDirectoryW(previous_); }
  // Creates any missing parent folders so a nested skin path can be written in one call; binary
  // mode keeps bytes such as a byte order mark as given.
  void Write(const std::string& relative, const std::string& bytes) {
    fs::path p = fs::path(folder_.path()) / fs::u8path(relative);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  ScopedTempFolder folder_;
  wchar_t previous_[MAX_PATH] = {};
};

class SkinTest : public ::testing::Test {
 protected:
  // The archive is opened before Startup, so the global resources load from it.
  void SetUp() override {
    ASSERT_TRUE(GlobalManager::OpenResZip(nullptr, kSkinResourceId, L"ZIP"));
    GlobalManager::Startup(L"", L"themes\\default", L"lang\\zh_CN");
  }
  // Reverses SetUp: the manager is shut down while its archive is still open.
  void TearDown() override {
    GlobalManager::Shutdown();
    GlobalManager::CloseResZip();
  }
  // Opens a second, separate view of the same embedded archive, so entries are read straight from
  // the zip without the manager's path rules or disk fallback.
  static std::vector<uint8_t> ArchiveEntry(const std::string& name) {
    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(kSkinResourceId), L"ZIP");
    auto archive = SkinArchive::OpenMemory(LockResource(LoadResource(nullptr, res)), SizeofResource(nullptr, res));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(archive && archive->Read(name, &bytes)) << name;
    return bytes;
  }
};

TEST_F(SkinTest, EveryImageOfTheSkinAtItsPixelSize) {
  const struct {
    const char* entry;
    UiSize size;
  } cases[] = {
      {"public/bk/bk_shadow.png", {68, 68}},          {"public/bk/bg_image_mask.png", {500, 130}},
      {"public/vscrollbar/thumb_normal.png", {14, 54}}, {"public/vscrollbar/thumb_hovered.png", {14, 54}},
      {"public/vscrollbar/bk_normal.png", {14, 50}},    {"public/vscrollbar/bk_hovered.png", {14, 54}},
      {"public/hscrollbar/thumb_normal.png", {54, 14}}, {"public/hscrollbar/thumb_hovered.png", {54, 14}},
      {"public/hscrollbar/bk_normal.png", {50, 14}},    {"public/hscrollbar/bk_hovered.png", {54, 14}},
      {"zelqa/bg.png", {600, 400}},                     {"zelqa/bg2.png", {600, 400}},
      {"zelqa/bg4.png", {600, 400}},                    {"zelqa/logo.png", {24, 24}},
      {"zelqa/bt1.png", {13, 39}},                      {"zelqa/bt2.png", {219, 192}},
      {"zelqa/bt3.png", {94, 114}},                     {"zelqa/common_choose.png", {16, 32}},
      {"zelqa/guanbi.png", {10, 20}},                   {"zelqa/guanbi2.png", {10, 20}},
      {"zelqa/xk1.png", {348, 108}},                    {"zelqa/Pb_Bkg_Green.png", {76, 12}},
      {"zelqa/Pb_Green.png", {76, 12}},                 {"zelqa/tishi.png", {36, 36}},
      {"zelqa/shadow.png", {150, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    std::vector<uint8_t> bytes = ArchiveEntry(std::string("themes/default/") + c.entry);
    EXPECT_EQ(PngImageSize(bytes.data(), bytes.size()), c.size);
  }
}

TEST_F(SkinTest, OnePictureUnderSeveralNamesIsDecodedOnce) {
  GdiplusSession gdiplus;
  // The cache's counters are global, so counts are compared as differences from this starting
  // value.
  const int before = ImageCache::DecodeCount();
  // bg2.png is bg.png under another name; bg4.png is another picture.
  std::shared_ptr<SkinImage> first = ImageCache::Get("zelqa", "bg.png");
  std::shared_ptr<SkinImage> same = ImageCache::Get("zelqa", "bg2.png");
  std::shared_ptr<SkinImage> other = ImageCache::Get("zelqa", "bg4.png");
  std::shared_ptr<SkinImage> viaParent = ImageCache::Get("zelqa", "../zelqa/bg.png");
  ASSERT_TRUE(first && same && other);
  EXPECT_EQ(first, same);
  EXPECT_EQ(first, viaParent);
  EXPECT_NE(first, other);
  // Four requests but two decodes: bg, bg2 and the parent path share one image, and bg4 is the
  // second.
  EXPECT_EQ(ImageCache::DecodeCount() - before, 2);
  EXPECT_EQ(first->size(), (UiSize{600, 400}));
  // Once every holder has let go, the picture is decoded again when asked.
  first.reset();
  same.reset();
  viaParent.reset();
  other.reset();
  // The cache keeps no picture alive by itself. Once the last pointer is gone the live count is
  // zero, and the next request, even under the other name, decodes again, making three.
  EXPECT_EQ(ImageCache::LiveCount(), 0);
  EXPECT_TRUE(ImageCache::Get("zelqa", "bg2.png"));
  EXPECT_EQ(ImageCache::DecodeCount() - before, 3);
}

TEST_F(SkinTest, PathsResolveInsideTheArchiveCaseSensitively) {
  // From the product folder, "../" climbs to the shared images.
  EXPECT_EQ(GlobalManager::ImageSize("zelqa", "../public/bk/bk_shadow.png"), (UiSize{68, 68}));
  EXPECT_EQ(GlobalManager::ImageSize("zelqa", "tishi.png"), (UiSize{36, 36}));
  // A name that differs only in letter case is not found (and nothing is on disk).
  ScratchFolder scratch;
  EXPECT_FALSE(GlobalManager::ImageSize("zelqa", "BG.png"));
  EXPECT_FALSE(GlobalManager::ImageSize("Zelqa", "bg.png"));
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(GlobalManager::Reader().ReadBinary("zelqa\\TISHI.png", &bytes));
  EXPECT_TRUE(GlobalManager::Reader().ReadBinary("zelqa\\tishi.png", &bytes));
}

TEST_F(SkinTest, WithTheArchiveFilesOnDiskChangeNothing) {
  ScratchFolder scratch;
  scratch.Write("themes/default/zelqa/popwnd.xml", "<Window size=\"1,1\"><Label/></Window>");
  scratch.Write("themes/default/global.xml", "<Global/>");
  scratch.Write("themes/default/zelqa/only_on_disk.xml", "<Window><Label name=\"disk\"/></Window>");
  // Startup runs again after the scratch files exist. The archive's 47 colours and its 360 by 180
  // popwnd must still win over the disk copies, which have no colours and size 1,1.
  GlobalManager::Startup(L"", L"themes\\default", L"lang\\zh_CN");
  EXPECT_EQ(GlobalManager::Resources().ColorCount(), 47u);
  LayoutLoadResult popwnd = GlobalManager::LoadWindowLayout("zelqa", "popwnd.xml");
  ASSERT_NE(popwnd.layout, nullptr);
  EXPECT_EQ(popwnd.layout->contentSize(), (UiSize{360, 180}));
  // An entry the archive lacks still comes from disk.
  LayoutLoadResult disk = GlobalManager::LoadWindowLayout("zelqa", "only_on_disk.xml");
  ASSERT_NE(disk.layout, nullptr);
  EXPECT_NE(disk.layout->FindControl("disk"), nullptr);
}

TEST_F(SkinTest, WithoutTheArchiveFilesComeFromDisk) {
  GlobalManager::CloseResZip();
  EXPECT_FALSE(GlobalManager::HasResZip());
  ScratchFolder scratch;
  // The UTF-8 byte order mark in front of both documents must be skipped for them to parse.
  scratch.Write("themes/default/global.xml",
                "\xEF\xBB\xBF<Global><TextColor name=\"white\" value=\"#ffffffff\"/></Global>");
  scratch.Write("themes/default/zelqa/popwnd.xml", "\xEF\xBB\xBF<Window size=\"7,8\"><Label/></Window>");
  scratch.Write("themes/default/zelqa/empty.xml", "");
  const std::string small = "<Window size=\"1,1\"><Label/></Window>";
  const size_t limit = SkinReader::kMaxTextFileSize;
  // limit.xml is exactly kMaxTextFileSize bytes and huge.xml one byte more, so a file at the limit
  // still loads.
  scratch.Write("themes/default/zelqa/limit.xml", small + std::string(limit - small.size(), ' '));
  scratch.Write("themes/default/zelqa/huge.xml", small + std::string(limit - small.size() + 1, ' '));
  scratch.Write("themes/default/zelqa/broken.xml", "<Window><Label></Window>");
  GlobalManager::Startup(L"", L"themes\\default", L"lang\\zh_CN");
  // Only the single colour from the disk global.xml remains, so this Startup read the disk file
  // instead of the archive's table.
  EXPECT_EQ(GlobalManager::Resources().ColorCount(), 1u);
  EXPECT_EQ(GlobalManager::Resources().Color("white"), 0xffffffffu);

  const struct {
    const char* file;
    bool loads;
  } cases[] = {
      {"popwnd.xml", true}, {"limit.xml", true},   {"huge.xml", false},
      {"empty.xml", false}, {"broken.xml", false}, {"missing.xml", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    LayoutLoadResult r = GlobalManager::LoadWindowLayout("zelqa", c.file);
    EXPECT_EQ(r.layout != nullptr, c.loads);
    // Every failure, whether empty, oversized, malformed or missing, gives one message naming
    // folder and file joined by a backslash; a success gives an empty message.
    EXPECT_EQ(r.message, c.loads ? "" : std::string("Failed to load xml file zelqa\\") + c.file);
  }
  EXPECT_EQ(GlobalManager::LoadWindowLayout("zelqa", "popwnd.xml").layout->contentSize(), (UiSize{7, 8}));
  // The parse result is kept on failure, so the cause can be read apart from the message.
  EXPECT_STREQ(GlobalManager::LoadWindowLayout("zelqa", "broken.xml").parse.Description(), "Unmatched closing tag");
}

TEST_F(SkinTest, GlobalTablesOfTheSkin) {
  const GlobalResources& g = GlobalManager::Resources();
  // The 42 classes are the 40 listed below plus vscrollbar and hscrollbar.
  EXPECT_EQ(g.FontCount(), 32u);
  EXPECT_EQ(g.ColorCount(), 47u);
  EXPECT_EQ(g.ClassCount(), 42u);

  ASSERT_NE(g.DefaultFont(), nullptr);
  EXPECT_EQ(g.DefaultFont()->id, "system_12");
  const struct {
    const char* id;
    const char* face;
    int size;
    bool bold, underline;
  } fonts[] = {
      {"system_12", "微软雅黑", 12, false, false},  {"system_23", "微软雅黑", 23, false, false},
      {"system_bold_25", "微软雅黑", 25, true, false}, {"arial_bold_22", "arial", 22, true, false},
      {"system_underline_16", "微软雅黑", 16, false, true},
  };
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.id);
    const FontSpec* font = g.FindFont(f.id);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->face, f.face);
    EXPECT_EQ(font->size, f.size);
    EXPECT_EQ(font->bold, f.bold);
    EXPECT_EQ(font->underline, f.underline);
  }
  EXPECT_EQ(GlobalResources::ResolveFaceName("system", false), "新宋体");
  EXPECT_EQ(GlobalResources::ResolveFaceName("arial", true), "arial");

  const struct {
    const char* name;
    uint32_t argb;
  } colors[] = {
      {"textBlack", 0xFF3083FE},         {"textBlack2", 0xFF0167FE},      {"darkcolor", 0xFF333333},
      {"transbkblack", 0x80000000},      {"textdefaultcolor", 0xFF333333}, {"textdefaultdisablecolor", 0xFFA1AEBC},
      {"bk_main_wnd_Color2", 0xFFFAFAFA}, {"color_palette10", 0xFF3083FE}, {"nosuch", 0},
  };
  // An unknown colour name gives 0.
  for (const auto& c : colors) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(g.Color(c.name), c.argb);
  }

  const std::set<std::string> others = {
      "font_title", "caption", "option", "circle_option", "circle_option_2", "checkbox_font12", "checkbox_font14",
      "checkbox_green", "btn_global_blue_80x30", "btn_global_white_80x30", "btn_global_red_80x30", "btn_wnd_min",
      "btn_wnd_close", "btn_wnd_max", "btn_wnd_restore", "btn_wnd_settings", "btn_wnd_white_min",
      "btn_wnd_white_close", "btn_wnd_white_max", "btn_wnd_white_menu", "btn_delete", "btn_recycle", "btn_refresh",
      "btn_del_search", "list", "listitem", "list_topitem", "progress_blue", "slider_green", "menu", "menu_element",
      "menu_text", "splitline_hor_level1", "splitline_hor_level2", "splitline_ver_level1", "simple", "prompt",
      "edit", "input", "icon_headimage_mask_40x40"};
  ASSERT_EQ(others.size(), 40u);
  for (const std::string& name : others) EXPECT_NE(g.FindClass(name), nullptr) << name;

  const AttributeList* v = g.FindClass("vscrollbar");
  ASSERT_NE(v, nullptr);
  const char* expected[][2] = {
      {"width", "14"},
      {"fadealpha", "true"},
      {"thumbnormalimage", "file='../public/vscrollbar/thumb_normal.png'  corner='0,8,0,8'"},
      {"thumbhotimage", "file='../public/vscrollbar/thumb_hovered.png' corner='0,8,0,8'"},
      {"bkhotimage", "file='../public/vscrollbar/bk_hovered.png' corner='0,4,0,4'"},
      {"showbutton1", "false"},
      {"showbutton2", "false"},
  };
  // Attributes keep the file's order and exact text, including the doubled blank inside
  // thumbnormalimage.
  ASSERT_EQ(v->size(), 7u);
  for (size_t i = 0; i < v->size(); ++i) {
    SCOPED_TRACE(expected[i][0]);
    EXPECT_EQ((*v)[i].name, expected[i][0]);
    EXPECT_EQ((*v)[i].value, expected[i][1]);
  }
  const AttributeList* h = g.FindClass("hscrollbar");
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->size(), 7u);
  EXPECT_EQ((*h)[0].name, "height");
  // The horizontal class mirrors the vertical one: height instead of width, with the corner values
  // moved from top and bottom to left and right.
  EXPECT_EQ((*h)[2].value, "file='../public/hscrollbar/thumb_normal.png'  corner='8,0,8,0'");
  EXPECT_EQ((*h)[4].value, "file='../public/hscrollbar/bk_hovered.png' corner='4,0,4,0'");

  // The skin carries no language file.
  EXPECT_TRUE(GlobalManager::Strings().empty());
}

TEST(StringTable, ReadsIdTextLines) {
  // Section headers, ";" lines, lines without "=" and lines with an empty id are skipped. A value
  // runs from the first "=" to the line end, so B gets "a=b". LF and CRLF both end a line, and the
  // last line needs no terminator.
  auto table = GlobalManager::ParseStringTable("[s]\r\n;c\r\nSTRID_OK=确定\r\nnoequals\r\n=x\r\nB=a=b\nlast=1");
  const std::map<std::string, std::string> expected = {{"STRID_OK", "确定"}, {"B", "a=b"}, {"last", "1"}};
  EXPECT_EQ(table, expected);
}

TEST(SkinArchiveMemory, RefusesWhatIsNotAnArchive) {
  // The zip signature alone is not enough; the rest must be a readable archive too.
  const char junk[] = "PK\x03\x04 not really a zip file";
  EXPECT_EQ(SkinArchive::OpenMemory(junk, sizeof junk), nullptr);
  EXPECT_EQ(SkinArchive::OpenMemory(nullptr, 0), nullptr);
  EXPECT_FALSE(GlobalManager::OpenZipMemory(junk, sizeof junk));
  // After a failed memory open, no archive is open.
  EXPECT_FALSE(GlobalManager::HasResZip());
  EXPECT_FALSE(GlobalManager::OpenResZip(nullptr, 999, L"ZIP"));
}

}  // namespace
}  // namespace ui

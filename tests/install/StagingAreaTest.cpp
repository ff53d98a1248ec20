// The staging area's swap: a file that cannot be put in place undoes every
// move made before it, and an area that is let go takes its files away.
#include "install/StagingArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScopedTempFolder.h"

namespace {

// Stages four files, then puts a folder where the last one must go. Commit then fails only after
// the first three moves and has to undo them all.
TEST(StagingAreaTest, ASwapThatFailsHalfWayPutsTheEarlierFilesBack) {
  ScopedTempFolder box;
  const std::wstring inst = box.Folder(L"inst");
  ASSERT_TRUE(ScopedTempFolder::Write(inst + L"a.dll", "old a"));
  ASSERT_TRUE(ScopedTempFolder::Write(inst + L"b.dll", "old b"));
  {
    StagingArea staging(inst);
    ASSERT_TRUE(staging.Create());
    const std::vector<std::wstring> targets = {inst + L"a.dll", inst + L"new.txt", inst + L"b.dll", inst + L"c"};
    for (size_t i = 0; i < targets.size(); ++i) {
      // AddFile registers the index and target; the test then writes the new content at
      // StagedPath(i) itself.
      staging.AddFile(i, targets[i]);
      ASSERT_TRUE(ScopedTempFolder::Write(staging.StagedPath(i), "new " + std::to_string(i)));
    }
    // A folder took the last file's place after it was staged.
    ASSERT_TRUE(CreateDirectoryW((inst + L"c").c_str(), nullptr));
    std::vector<std::wstring> aside;
    // Nothing was in use and the swap was undone, so no file was set aside into the temp folder.
    EXPECT_FALSE(staging.Commit(box.Folder(L"temp"), &aside));
    EXPECT_TRUE(aside.empty());
    EXPECT_EQ(ScopedTempFolder::Read(inst + L"a.dll"), "old a");
    EXPECT_EQ(ScopedTempFolder::Read(inst + L"b.dll"), "old b");
    // new.txt had no earlier file, so undoing its move leaves nothing there.
    EXPECT_EQ(ScopedTempFolder::Read(inst + L"new.txt"), "<missing>");
  }
  // The area is out of scope here. Its folder, which lives inside inst, is gone and only the
  // original entries remain.
  EXPECT_EQ(ScopedTempFolder::List(inst), (std::vector<std::wstring>{L"a.dll", L"b.dll", L"c"}))
      << "the staging folder and its files are gone";
}

TEST(StagingAreaTest, ACommittedSwapReplacesEveryFileAndLeavesNoTrace) {
  ScopedTempFolder box;
  const std::wstring inst = box.Folder(L"inst");
  ASSERT_TRUE(ScopedTempFolder::Write(inst + L"a.dll", "old a"));
  // A read-only file must still be replaced.
  ASSERT_TRUE(SetFileAttributesW((inst + L"a.dll").c_str(), FILE_ATTRIBUTE_READONLY));
  StagingArea staging(inst);
  ASSERT_TRUE(staging.Create());
  // The same target twice: the later file wins.
  const std::vector<std::wstring> targets = {inst + L"a.dll", inst + L"b.txt", inst + L"a.dll"};
  for (size_t i = 0; i < targets.size(); ++i) {
    staging.AddFile(i, targets[i]);
    ASSERT_TRUE(ScopedTempFolder::Write(staging.StagedPath(i), "new " + std::to_string(i)));
  }
  std::vector<std::wstring> aside;
  EXPECT_TRUE(staging.Commit(box.Folder(L"temp"), &aside));
  EXPECT_TRUE(aside.empty()) << "nothing was in use";
  // Index 2 is the later file for a.dll, so its content wins over index 0.
  EXPECT_EQ(ScopedTempFolder::Read(inst + L"a.dll"), "new 2");
  EXPECT_EQ(ScopedTempFolder::Read(inst + L"b.txt"), "new 1");
  // The area is still alive here, so Commit itself leaves no staging folder in inst.
  EXPECT_EQ(ScopedTempFolder::List(inst), (std::vector<std::wstring>{L"a.dll", L"b.txt"}));
}

TEST(StagingAreaTest, EachAreaHasAFolderOfItsOwn) {
  ScopedTempFolder box;
  const std::wstring inst = box.Folder(L"inst");
  StagingArea first(inst), second(inst);
  ASSERT_TRUE(first.Create());
  ASSERT_TRUE(second.Create());
  EXPECT_NE(first.folder(), second.folder());
  // The area's folder starts with inst, so it lives inside the install folder.
  EXPECT_EQ(first.folder().compare(0, inst.size(), inst), 0);
  StagingArea nowhere(box.path() + L"missing\\");
  // Create fails when the install folder does not exist.
  EXPECT_FALSE(nowhere.Create());
}

}  // namespace

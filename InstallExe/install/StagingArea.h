// Where a package's files wait until every one of them is known good, and
// the swap that then puts them in place as one step.
//
// Each file entry is written in full (inflated, CRC-checked, attributes and
// times set) under a short temporary name in a folder of its own inside the
// install folder, so on the same volume as its target: putting it in place
// is then a rename, never a second copy of the data. Only when every entry
// is staged does Commit move them into place. A file of an earlier
// installation at a target is first renamed into the staging folder, which
// Windows allows even for the image of a running program; if any move
// fails, every move made so far is undone, so an earlier installation is
// either left as it was or wholly replaced.
//
// An area that is destroyed without a successful Commit takes away what it
// staged and the folders it was told were created for it: a failed or
// stopped install leaves nothing behind.
//
// Not thread-safe; used by the install job's thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FolderGuard;

class StagingArea {
 public:
  // `installDir` ends with a backslash and exists. Nothing is created yet.
  explicit StagingArea(std::wstring installDir);
  StagingArea(const StagingArea&) = delete;
  StagingArea& operator=(const StagingArea&) = delete;
  // Rolls back unless committed.
  ~StagingArea();

  // Creates the staging folder under a new random name (an existing folder
  // is never reused). False when it cannot.
  bool Create();

  // The staging folder, ending with a backslash ("" before Create).
  const std::wstring& folder() const { return folder_; }

  // Where entry `index` is staged: the staging folder + the index.
  std::wstring StagedPath(uint64_t index) const;

  // Records that the file staged at StagedPath(index) goes to `target`.
  // Called before the entry is written there, so a rollback also removes a
  // file whose writing failed half way. Files are put in place in the order
  // they were added; a later file for the same target replaces an earlier one.
  // `replaces` tells that a file was found at the target while staging,
  // which spares the swap a move that would fail.
  void AddFile(uint64_t index, std::wstring target, bool replaces = false);

  // Records a file written straight to `target`, where nothing was before:
  // it cannot break an earlier installation, needs no swap, and goes again
  // with a rollback.
  void AddNewFile(std::wstring target);

  // The guard of the install folder: an earlier file is put aside only when
  // it is what it seems, and the guard lets go of its folders once no file
  // is written, deleted or renamed any more, before folders are removed.
  void SetGuard(FolderGuard* guard) { guard_ = guard; }

  // Records folders created for the package (outermost first), removed again
  // on rollback when they are empty.
  void AddCreatedFolders(const std::vector<std::wstring>& folders);

  // Moves every staged file into place. A file of an earlier installation
  // that is replaced is deleted; one that cannot be (a running program) is
  // moved aside with MoveFileAside into `tempFolder` and scheduled for
  // deletion at reboot, its new path appended to `movedAside`. False, with
  // everything undone, when a file cannot be put in place.
  bool Commit(const std::wstring& tempFolder, std::vector<std::wstring>* movedAside);

  // Undoes everything: the staged files, the created folders, the staging
  // folder. Called by the destructor unless Commit succeeded.
  void Rollback();

 private:
  struct File {
    uint64_t index;
    std::wstring target;
    std::wstring backup;  // where the earlier file at target waits during the swap
    bool replaces = false;
    bool placed = false;
  };

  // Puts the staged file of `file` in place, keeping the earlier one as a backup.
  bool Place(File& file);
  // Moves `file` back out of its target and the backup back in.
  void Unplace(File& file);

  const std::wstring installDir_;
  std::wstring folder_;
  std::vector<File> files_;
  std::vector<std::wstring> newFiles_;
  std::vector<std::wstring> createdFolders_;
  FolderGuard* guard_ = nullptr;
  bool committed_ = false;
};

// The archive file as minizip's unzip layer reads it: a read-only Win32 file
// with a read buffer in front.
//
// minizip reads the central directory field by field, many of them a single
// byte, and the stock Win32 file layer turns every one into a ReadFile call.
// Under Wine each of those is a round trip to the Wine server (about 68,000
// for a 2,000-entry archive); here they are served from a 64 KiB buffer, and
// the compressed data, which minizip reads in 16 KiB pieces, costs one
// ReadFile per buffer. Reads as large as the buffer go straight to the file.
#pragma once

#include <windows.h>

#include <ioapi.h>

#include <cstdint>
#include <memory>

#include "base/ScopedHandle.h"

class BufferedZipFile {
 public:
  static constexpr DWORD kBufferSize = 64 * 1024;

  // What minizip's open callback opens: the file at the path unzOpen2_64 is
  // given (a const wchar_t*), or, when `file` is set, a duplicate of that
  // open handle (the path is then ignored). When `systemReads` is not null,
  // every file opened adds its ReadFile calls to it. Must outlive the files.
  struct Source {
    HANDLE file = nullptr;
    uint64_t* systemReads = nullptr;
  };

  // Fills minizip's file-function table so that unzOpen2_64 opens `source`.
  static void FillFileFunctions(zlib_filefunc64_def* functions, Source* source);

  // Opens an existing file for reading, sharing it for reading only.
  explicit BufferedZipFile(const wchar_t* path, uint64_t* systemReads = nullptr);
  // Reads through a duplicate of `file`, an open handle with read access,
  // so the file is read as it is, with no second open by name.
  explicit BufferedZipFile(HANDLE file, uint64_t* systemReads = nullptr);
  BufferedZipFile(const BufferedZipFile&) = delete;
  BufferedZipFile& operator=(const BufferedZipFile&) = delete;

  // True when the file was opened and its size read.
  bool IsOpen() const { return file_.valid(); }

  // Copies up to `size` bytes from the current position and advances past
  // them. Returns the count copied: less than `size` at the end of the file
  // or after a read error (Failed() then turns true).
  uint32_t Read(void* destination, uint32_t size);

  // Current position (may lie past the end after a seek).
  uint64_t Tell() const { return position_; }

  // Moves the position: origin is ZLIB_FILEFUNC_SEEK_SET, _CUR or _END,
  // `offset` is added to that origin. Returns 0, or -1 for an unknown origin.
  long Seek(uint64_t offset, int origin);

  // True after a failed ReadFile.
  bool Failed() const { return failed_; }

  // File size as of opening.
  uint64_t Size() const { return size_; }

 private:
  // Reads up to `size` bytes at `offset` with one ReadFile; returns the count.
  uint32_t ReadAt(uint64_t offset, void* destination, uint32_t size);
  // Takes `file` as the handle to read and reads its size.
  void Adopt(nbase::ScopedHandle file);
  // Loads the buffer with a window that contains `offset` (< size_). Near the
  // end of the file the window ends at the end, so minizip's backward search
  // for the end-of-central-directory record stays inside one buffer.
  void Fill(uint64_t offset);

  nbase::ScopedHandle file_;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
  std::unique_ptr<unsigned char[]> buffer_;
  uint64_t bufferStart_ = 0;
  uint32_t bufferLength_ = 0;
  bool failed_ = false;
  uint64_t* systemReads_ = nullptr;
};

/*
 * Adapts BufferedZipFile to minizip's 64-bit file-function table. FillFileFunctions installs
 * callbacks that cast minizip's stream pointer back to the object; OpenFile builds the object from
 * the Source passed as opaque, and CloseCallback deletes it. Read serves bytes from the buffer,
 * refills the buffer through Fill, or, for requests of at least a buffer's size, reads straight
 * into the caller's memory with ReadAt. Seek and Tell only move a position counter, so no system
 * call happens until the next Read.
 */
#include "install/BufferedZipFile.h"

#include <algorithm>
#include <cstring>

namespace {

// minizip's callbacks. `opaque` carries the read counter, `stream` the file.
voidpf ZCALLBACK OpenFile(voidpf opaque, const void* path, int mode) {
  // The package archive is only ever read.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  // A null opaque (no Source) still opens by path, just without read counting.
  const auto* source = static_cast<const BufferedZipFile::Source*>(opaque);
  std::unique_ptr<BufferedZipFile> file;
  if (source && source->file) {
    // A Source handle takes precedence over the path argument.
    file.reset(new BufferedZipFile(source->file, source->systemReads));
  } else if (path) {
    file.reset(new BufferedZipFile(static_cast<const wchar_t*>(path), source ? source->systemReads : nullptr));
  } else {
    return nullptr;
  }
  // From here minizip owns the file and hands it back to CloseCallback.
  return file->IsOpen() ? file.release() : nullptr;
}

// A short count means end of file or a failed read; ErrorCallback tells them apart through
// Failed().
uLong ZCALLBACK ReadFileCallback(voidpf, voidpf stream, void* buffer, uLong size) {
  return static_cast<BufferedZipFile*>(stream)->Read(buffer, static_cast<uint32_t>(size));
}

// Writes always report zero bytes, and OpenFile refuses any mode other than read.
uLong ZCALLBACK WriteFileCallback(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellCallback(voidpf, voidpf stream) { return static_cast<BufferedZipFile*>(stream)->Tell(); }

// Returns 0, or -1 for an unknown origin. The position is not bounded, so after a seek past the
// end the next Read returns 0.
long ZCALLBACK SeekCallback(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  return static_cast<BufferedZipFile*>(stream)->Seek(offset, origin);
}

// Ends the object's life, completing the ownership handed over by OpenFile.
int ZCALLBACK CloseCallback(voidpf, voidpf stream) {
  delete static_cast<BufferedZipFile*>(stream);
  return 0;
}

// Nonzero reports a read error to minizip; a short read at the end of the file alone leaves it 0.
int ZCALLBACK ErrorCallback(voidpf, voidpf stream) {
  return static_cast<BufferedZipFile*>(stream)->Failed() ? 1 : 0;
}

}  // namespace

void BufferedZipFile::FillFileFunctions(zlib_filefunc64_def* functions, Source* source) {
  functions->zopen64_file = OpenFile;
  functions->zread_file = ReadFileCallback;
  functions->zwrite_file = WriteFileCallback;
  functions->ztell64_file = TellCallback;
  functions->zseek64_file = SeekCallback;
  functions->zclose_file = CloseCallback;
  functions->zerror_file = ErrorCallback;
  functions->opaque = source;
}

// If the open or the size query fails, Adopt leaves file_ invalid and IsOpen false.
BufferedZipFile::BufferedZipFile(const wchar_t* path, uint64_t* systemReads) : systemReads_(systemReads) {
  Adopt(nbase::ScopedHandle(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)));
}

BufferedZipFile::BufferedZipFile(HANDLE file, uint64_t* systemReads) : systemReads_(systemReads) {
  HANDLE duplicate = nullptr;
  // The duplicate has a lifetime of its own, so deleting this object leaves the caller's handle
  // open; if duplication fails the object stays unopened.
  if (!DuplicateHandle(GetCurrentProcess(), file, GetCurrentProcess(), &duplicate, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    return;
  }
  Adopt(nbase::ScopedHandle(duplicate));
}

// The buffer and size are set only when the size can be read; otherwise the local handle goes out
// of scope and the object stays closed.
void BufferedZipFile::Adopt(nbase::ScopedHandle file) {
  LARGE_INTEGER size;
  if (!file.valid() || !GetFileSizeEx(file.get(), &size)) return;
  buffer_.reset(new unsigned char[kBufferSize]);
  size_ = static_cast<uint64_t>(size.QuadPart);
  file_ = std::move(file);
}

uint32_t BufferedZipFile::ReadAt(uint64_t offset, void* destination, uint32_t size) {
  // An offset in the OVERLAPPED of a synchronous handle positions the read,
  // saving the separate SetFilePointerEx call.
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  // Counts the attempt before issuing it, so failed calls are counted too.
  if (systemReads_) ++*systemReads_;
  // ERROR_HANDLE_EOF, from reading at or past the end, returns 0 without marking a failure.
  if (!ReadFile(file_.get(), destination, size, &got, &at) && GetLastError() != ERROR_HANDLE_EOF) {
    failed_ = true;
    return 0;
  }
  return got;
}

void BufferedZipFile::Fill(uint64_t offset) {
  uint64_t start = offset;
  // Example with kBufferSize 65,536: in a 100,000-byte file, offset 90,000 has only 10,000 bytes
  // left, so start becomes 34,464 and the window runs to the last byte. In a 1,000-byte file,
  // start becomes 0 and 1,000 bytes are read.
  if (size_ - start < kBufferSize) start = size_ > kBufferSize ? size_ - kBufferSize : 0;
  bufferStart_ = start;
  bufferLength_ = ReadAt(start, buffer_.get(), static_cast<uint32_t>(std::min<uint64_t>(kBufferSize, size_ - start)));
}

uint32_t BufferedZipFile::Read(void* destination, uint32_t size) {
  if (!IsOpen()) return 0;
  auto* out = static_cast<unsigned char*>(destination);
  uint32_t done = 0;
  // Each pass either advances position_ or breaks, so the loop ends.
  while (done < size && position_ < size_) {
    uint32_t wanted = size - done;
    // Invariant: file bytes [bufferStart_, bufferStart_ + bufferLength_) sit in buffer_. A
    // bufferLength_ of 0 makes the range empty and forces a refill.
    if (position_ >= bufferStart_ && position_ < bufferStart_ + bufferLength_) {
      uint32_t inBuffer = static_cast<uint32_t>(bufferStart_ + bufferLength_ - position_);
      uint32_t n = std::min(wanted, inBuffer);
      std::memcpy(out + done, buffer_.get() + (position_ - bufferStart_), n);
      done += n;
      position_ += n;
      continue;
    }
    // A large request bypasses the buffer and leaves its contents untouched. minizip's 16 KiB
    // reads are smaller and take the Fill branch.
    if (wanted >= kBufferSize) {
      uint32_t got = ReadAt(position_, out + done, wanted);
      done += got;
      position_ += got;
      if (got == 0) break;
    } else {
      Fill(position_);
      // A failed or short read leaves the position outside the buffer.
      if (position_ < bufferStart_ || position_ >= bufferStart_ + bufferLength_) break;
    }
  }
  return done;
}

long BufferedZipFile::Seek(uint64_t offset, int origin) {
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: position_ = offset; return 0;
    case ZLIB_FILEFUNC_SEEK_CUR: position_ += offset; return 0;
    case ZLIB_FILEFUNC_SEEK_END: position_ = size_ + offset; return 0;
    default: return -1;
  }
}

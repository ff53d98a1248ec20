/*
 * Lets minizip read a ZIP archive from a block of memory by giving it file callbacks over a
 * MemoryStream. OpenMemory stores the block in Impl and passes its address as the opaque value.
 * Each open that minizip makes gets its own copy of that stream, so positions are independent, and
 * close frees the copy. Read then locates an entry, checks its size against the limit and inflates
 * it in chunks.
 */
#include "ui/resources/SkinArchive.h"

#include <algorithm>
#include <cstring>

#include <unzip.h>

namespace ui {

namespace {

// minizip's file layer over a block of memory.
struct MemoryStream {
  const uint8_t* data;
  ZPOS64_T size;
  ZPOS64_T pos;
};

// Opening for writing is refused. A read-only open copies the base stream, so each minizip handle
// keeps its own position.
voidpf ZCALLBACK MemOpen(voidpf opaque, const void*, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_WRITE) != 0) return nullptr;
  return new MemoryStream(*static_cast<const MemoryStream*>(opaque));
}

uLong ZCALLBACK MemRead(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<MemoryStream*>(stream);
  // Reading at or past the end yields zero bytes instead of underflowing.
  ZPOS64_T left = s->pos < s->size ? s->size - s->pos : 0;
  uLong n = static_cast<uLong>(size < left ? size : left);
  if (n) std::memcpy(buf, s->data + s->pos, n);
  s->pos += n;
  return n;
}

uLong ZCALLBACK MemWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MemTell(voidpf, voidpf stream) { return static_cast<MemoryStream*>(stream)->pos; }

long ZCALLBACK MemSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<MemoryStream*>(stream);
  ZPOS64_T base;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->size; break;
    default: return -1;
  }
  // Seeks past the end fail; for example, with size 100, SEEK_END with offset 0 gives position
  // 100, but offset 1 returns -1.
  if (offset > s->size - base) return -1;
  s->pos = base + offset;
  return 0;
}

int ZCALLBACK MemClose(voidpf, voidpf stream) {
  // Frees the copy made by MemOpen; the base stream in Impl is untouched.
  delete static_cast<MemoryStream*>(stream);
  return 0;
}

int ZCALLBACK MemError(voidpf, voidpf) { return 0; }

}  // namespace

struct SkinArchive::Impl {
  MemoryStream base{};
  unzFile zip = nullptr;
  ~Impl() {
    // The destructor body runs before the members are destroyed, so base is still valid while
    // unzClose runs.
    if (zip) unzClose(zip);
  }
};

SkinArchive::SkinArchive(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SkinArchive::~SkinArchive() = default;

std::unique_ptr<SkinArchive> SkinArchive::OpenMemory(const void* data, size_t size) {
  // Empty input is refused before minizip sees it.
  if (!data || size == 0) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->base = MemoryStream{static_cast<const uint8_t*>(data), size, 0};
  zlib_filefunc64_def io{};
  io.zopen64_file = MemOpen;
  io.zread_file = MemRead;
  io.zwrite_file = MemWrite;
  io.ztell64_file = MemTell;
  io.zseek64_file = MemSeek;
  io.zclose_file = MemClose;
  io.zerror_file = MemError;
  io.opaque = &impl->base;
  // minizip copies `io`; the opaque pointer stays valid with `impl`.
  impl->zip = unzOpen2_64("skin", &io);
  // On failure, impl is destroyed with zip still null.
  if (!impl->zip) return nullptr;
  return std::unique_ptr<SkinArchive>(new SkinArchive(std::move(impl)));
}

bool SkinArchive::Contains(const std::string& entryName) {
  // The 1 asks minizip for a case-sensitive name match.
  return unzLocateFile(impl_->zip, entryName.c_str(), 1) == UNZ_OK;
}

bool SkinArchive::Read(const std::string& entryName, std::vector<uint8_t>* out, size_t maxSize) {
  out->clear();
  if (entryName.empty() || unzLocateFile(impl_->zip, entryName.c_str(), 1) != UNZ_OK) return false;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(impl_->zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  // The size from the entry's header is checked before allocating, so an oversized entry allocates
  // nothing.
  if (info.uncompressed_size > maxSize) return false;
  if (unzOpenCurrentFilePassword(impl_->zip, nullptr) != UNZ_OK) return false;
  out->resize(static_cast<size_t>(info.uncompressed_size));
  size_t got = 0;
  bool ok = true;
  while (got < out->size()) {
    // Each call reads at most 1 MiB, so every count fits the unsigned parameter.
    unsigned chunk = static_cast<unsigned>(std::min<size_t>(out->size() - got, 1u << 20));
    int n = unzReadCurrentFile(impl_->zip, out->data() + got, chunk);
    // Zero means the data ended before the declared size; a negative value is an inflate error.
    if (n <= 0) {
      ok = false;
      break;
    }
    got += static_cast<size_t>(n);
  }
  // Closing checks the CRC once everything has been read.
  if (unzCloseCurrentFile(impl_->zip) != UNZ_OK) ok = false;
  // A failed read leaves the output empty rather than partly filled.
  if (!ok) out->clear();
  return ok;
}

}  // namespace ui

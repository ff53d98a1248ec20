#include "install/ZipArchive.h"

#include <cstring>

#include "base/ScopedHandle.h"
#include "install/BufferedZipFile.h"
#include "install/EntryTimes.h"
#include "install/EntryName.h"
#include "install/InstallFiles.h"
#include "system/FileUtil.h"
#include "system/TextConvert.h"

namespace {

constexpr unsigned kChunkSize = 16384;
constexpr uLong kMaxNameBytes = 0xFFFF;  // the name length field is 16 bits

// The extended timestamp of the current entry's local header, which minizip
// reads only once the entry has been opened.
ExtendedTimestamp ReadLocalTimestamp(unzFile file) {
  int size = unzGetLocalExtrafield(file, nullptr, 0);
  if (size <= 0) return ExtendedTimestamp();
  std::vector<unsigned char> extra(static_cast<size_t>(size));
  int got = unzGetLocalExtrafield(file, extra.data(), static_cast<unsigned>(size));
  if (got != size) return ExtendedTimestamp();
  return ParseExtendedTimestamp(extra.data(), extra.size());
}

}  // namespace

ZipArchive::ZipArchive(const std::wstring& path) : systemReads_(new uint64_t(0)), nameBuffer_(kMaxNameBytes + 1) {
  source_.systemReads = systemReads_.get();
  Open(path);
}

ZipArchive::ZipArchive(HANDLE file) : systemReads_(new uint64_t(0)), nameBuffer_(kMaxNameBytes + 1) {
  source_.systemReads = systemReads_.get();
  source_.file = file;
  if (file && file != INVALID_HANDLE_VALUE) Open(std::wstring());
}

void ZipArchive::Open(const std::wstring& path) {
  // minizip keeps the function table's opaque pointer: source_ lives as
  // long as this archive.
  zlib_filefunc64_def functions;
  BufferedZipFile::FillFileFunctions(&functions, &source_);
  file_.reset(unzOpen2_64(path.c_str(), &functions));
  if (!file_) return;
  unz_global_info64 info;
  if (unzGetGlobalInfo64(file_.get(), &info) != UNZ_OK) {
    file_.reset();
    return;
  }
  count_ = info.number_entry;
  current_ = 0;
  positioned_ = unzGoToFirstFile(file_.get()) == UNZ_OK;
}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::GoTo(uint64_t index) {
  if (!file_ || index >= count_) return false;
  if (index < current_) {
    current_ = 0;
    positioned_ = unzGoToFirstFile(file_.get()) == UNZ_OK;
  }
  // minizip reads each record as it steps onto it, and cannot step past one
  // it could not read.
  while (positioned_ && current_ < index) {
    ++current_;
    positioned_ = unzGoToNextFile(file_.get()) == UNZ_OK;
  }
  if (!positioned_ || current_ != index) return false;
  if (parsedIndex_ == index) return parsedOk_;
  parsedIndex_ = index;
  parsedOk_ = false;

  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(file_.get(), &info, nameBuffer_.data(), kMaxNameBytes, nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return false;
  }
  size_t nameLength = info.size_filename < kMaxNameBytes ? info.size_filename : kMaxNameBytes;
  // A zero byte would end the name early in every Windows call ("x.exe\0.txt").
  if (std::memchr(nameBuffer_.data(), 0, nameLength) != nullptr) return false;
  currentEntry_ = ZipEntry();
  currentEntry_.name = CleanEntryName(Utf8ToWide(std::string(nameBuffer_.data(), nameLength)));
  currentEntry_.attributes =
      EntryAttributes(static_cast<uint32_t>(info.version), static_cast<uint32_t>(info.external_fa));
  currentEntry_.directory =
      (currentEntry_.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || EndsWithSeparator(currentEntry_.name);
  currentEntry_.dosDateTime = static_cast<uint32_t>(info.dosDate);
  currentEntry_.compressedSize = info.compressed_size;
  currentEntry_.uncompressedSize = info.uncompressed_size;
  currentEntry_.encrypted = (info.flag & 1) != 0;
  parsedOk_ = true;
  return true;
}

bool ZipArchive::ReadEntry(uint64_t index, ZipEntry* entry) {
  if (!GoTo(index)) return false;
  *entry = currentEntry_;
  return true;
}

int ZipArchive::ExtractEntry(uint64_t index, const std::wstring& path, const WriteOptions& options, bool* created) {
  if (created) *created = false;
  if (!GoTo(index)) return kNoSuchEntry;
  return WriteCurrentEntry(currentEntry_, path, options, created);
}

int ZipArchive::WriteCurrentEntry(const ZipEntry& entry, const std::wstring& path, const WriteOptions& options,
                                  bool* created) {
  if (entry.directory) return CreateMissingFolders(path) ? kOk : kFolderFailed;
  // minizip is built without decryption: it would hand out the encrypted
  // bytes as if they were the data.
  if (entry.encrypted) return kNeedsPassword;

  if (options.createFolders) CreateMissingFolders(ParentFolder(path));
  int result = unzOpenCurrentFile(file_.get());
  if (result != UNZ_OK) return result;
  ScopedUnzCurrentFile current(file_.get());
  EntryTimes times = ComputeEntryTimes(entry.dosDateTime, ReadLocalTimestamp(file_.get()));

  DWORD attributes = entry.attributes & ~FILE_ATTRIBUTE_DIRECTORY;
  nbase::ScopedHandle out(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                                      options.replace ? CREATE_ALWAYS : CREATE_NEW,
                                      attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.valid()) return kCannotCreate;
  if (created) *created = true;

  std::unique_ptr<unsigned char[]> chunk(new unsigned char[kChunkSize]);
  uint64_t written = 0;
  for (;;) {
    int got = unzReadCurrentFile(file_.get(), chunk.get(), kChunkSize);
    if (got < 0) return got;  // inflate or read error
    if (got == 0) break;
    DWORD done = 0;
    if (!WriteFile(out.get(), chunk.get(), static_cast<DWORD>(got), &done, nullptr) ||
        done != static_cast<DWORD>(got)) {
      return kWriteFailed;
    }
    written += static_cast<uint64_t>(got);
  }
  // minizip checks the CRC only once all declared data has come out, and
  // reports data that ends early as a normal end.
  if (written != entry.uncompressedSize) return kTruncated;
  result = unzCloseCurrentFile(current.release());
  if (result != UNZ_OK) return result;

  SetFileTime(out.get(), times.hasCreation ? &times.creation : nullptr, times.hasAccess ? &times.access : nullptr,
              times.hasWrite ? &times.write : nullptr);
  return kOk;
}

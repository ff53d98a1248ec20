#include "install/FolderGuard.h"

#include <utility>

#include "install/EntryName.h"
#include "install/InstallFiles.h"
#include "system/FileUtil.h"

namespace {

using GetFinalPathNameByHandleWFn = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);

std::wstring Lower(std::wstring text) {
  if (!text.empty()) CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

// The final path of an open file or folder, lower-cased, without a trailing
// separator; "" where the system cannot tell (Windows XP) or on failure.
std::wstring FinalPath(HANDLE handle) {
  static const auto finalPathOf = reinterpret_cast<GetFinalPathNameByHandleWFn>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetFinalPathNameByHandleW"));
  if (!finalPathOf) return std::wstring();
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  DWORD n = finalPathOf(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
  if (n >= buffer.size()) {
    buffer.resize(n + 1);
    n = finalPathOf(handle, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
  }
  if (n == 0 || n >= buffer.size()) return std::wstring();
  return Lower(StripTrailingSeparators(std::wstring(buffer.data(), n)));
}

}  // namespace

bool FolderGuard::Open(const std::wstring& installDir) {
  installDir_ = installDir;
  if (!EndsWithSeparator(installDir_)) installDir_ += L'\\';
  held_.clear();
  installFinal_.clear();
  // Links above the install folder are the user's own arrangement: the
  // parent is taken wherever it really is.
  const std::wstring path = StripTrailingSeparators(installDir_);
  nbase::ScopedHandle parent(CreateFileW(ParentFolder(path).c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!parent) return false;
  if (!HoldOne(path, FinalPath(parent.get()))) return false;
  installFinal_ = held_.find(Lower(path))->second.final;
  return true;
}

bool FolderGuard::Enter(const std::wstring& folder, std::vector<std::wstring>* created) {
  std::wstring path = StripTrailingSeparators(installDir_);
  // The install folder itself, or a path below it.
  if (path.empty() || held_.empty() || folder.compare(0, path.size(), path) != 0 ||
      (folder.size() > path.size() && !IsPathSeparator(folder[path.size()]))) {
    return false;
  }
  // Every level from the install folder down: a link may sit at any of them.
  const std::wstring rest = folder.substr(path.size());
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = start;
    while (end < rest.size() && !IsPathSeparator(rest[end])) ++end;
    if (end > start) {
      const std::wstring parentFinal = held_.find(Lower(path))->second.final;
      path += L'\\';
      path.append(rest, start, end - start);
      if (held_.count(Lower(path)) == 0) {
        // Made here only inside a folder already checked and held.
        if (CreateDirectoryW(path.c_str(), nullptr) && created) created->push_back(path);
        if (!HoldOne(path, parentFinal)) return false;
      }
    }
    start = end + 1;
  }
  return true;
}

bool FolderGuard::HoldOne(const std::wstring& path, const std::wstring& parentFinal) {
  nbase::ScopedHandle handle = HoldRealFolder(path);
  if (!handle) return false;
  // And where it really is: right inside its parent, under its own name.
  // A link that does not show as one still resolves somewhere else.
  HeldFolder held;
  held.final = FinalPath(handle.get());
  if (!held.final.empty() && !parentFinal.empty()) {
    const std::wstring name = Lower(path.substr(path.find_last_of(L"\\/") + 1));
    if (held.final != parentFinal + L"\\" + name) return false;
  }
  held.handle = std::move(handle);
  held_.emplace(Lower(path), std::move(held));
  return true;
}

bool FolderGuard::InsideInstallFolder(HANDLE handle) const {
  const std::wstring final = FinalPath(handle);
  // Without a final path (Windows XP) the reparse-point checks stand alone.
  if (final.empty() || installFinal_.empty()) return true;
  return final.size() > installFinal_.size() && final.compare(0, installFinal_.size(), installFinal_) == 0 &&
         final[installFinal_.size()] == L'\\';
}

bool FolderGuard::FileStaysInside(const std::wstring& path) const {
  // Through any link: where would a write to this name land?
  nbase::ScopedHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle) return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle.get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  return InsideInstallFolder(handle.get());
}

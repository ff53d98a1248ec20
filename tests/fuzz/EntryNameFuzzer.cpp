// Fuzz target: an archive entry's name turned into a path inside the install
// folder. The input is read as UTF-16 code units, as the name reaches the
// rules on Windows; whatever the name, a path that comes out must lie inside
// the install folder and within the Win32 length limits (a folder's path
// counted without its trailing separators, as it is created).
#include <cstddef>
#include <cstdint>
#include <string>

#include "install/EntryName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring name;
  for (size_t i = 0; i + 1 < size; i += 2) name += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  const std::wstring installDir = L"C:\\Users\\Jos\u00e9\\AppData\\Roaming\\Corvalen\\";
  const std::wstring cleaned = CleanEntryName(name);
  if (CleanEntryName(cleaned) != cleaned) __builtin_trap();  // cleaning is complete in one call
  const bool safe = IsSafeEntryName(cleaned);
  for (bool directory : {false, true}) {
    const std::wstring path = EntryTargetPath(installDir, cleaned, directory);
    if (path.empty()) continue;
    if (!safe || path.compare(0, installDir.size(), installDir) != 0 || path.size() > kMaxPathChars ||
        (directory && StripTrailingSeparators(path).size() > kMaxFolderChars))
      __builtin_trap();
  }
  return 0;
}

/*
 * Turns entry names into install paths in two stages, clean then check. CleanEntryName repeatedly
 * strips drive prefixes, leading separators and everything through the first ".." component.
 * IsSafeEntryName splits the result on either separator and rejects any component that Windows
 * would reinterpret. EntryTargetPath joins a safe name to the install folder and enforces the
 * Win32 length limits. Case comparisons fold ASCII letters only.
 */
#include "install/EntryName.h"

#include <cwchar>

namespace {

// Position just past the first ".." component that is followed by a
// separator (the component starts the name or follows a separator), or npos.
size_t EndOfFirstDotDotComponent(const std::wstring& name) {
  // Example: "a/../b" matches at p = 2 and returns 5, leaving "b". In "a..\b" the dots do not
  // start a component, and a final ".." with no separator after it is left for IsSafeComponent to
  // reject.
  for (size_t p = 0; p + 2 < name.size(); ++p) {
    if (name[p] == L'.' && name[p + 1] == L'.' && IsPathSeparator(name[p + 2]) &&
        (p == 0 || IsPathSeparator(name[p - 1]))) {
      return p + 3;
    }
  }
  return std::wstring::npos;
}

wchar_t AsciiUpper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool EqualsIgnoringAsciiCase(const std::wstring& text, const wchar_t* word) {
  size_t n = std::wcslen(word);
  if (text.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (AsciiUpper(text[i]) != word[i]) return false;
  }
  return true;
}

// Windows maps these names to devices in every folder, whatever follows the
// first dot ("nul.txt") and with trailing spaces before it ("CON .log").
bool IsDeviceName(const std::wstring& component) {
  // Example: "con .txt" gives base "con ", trimmed to "con", which is a device.
  std::wstring base = component.substr(0, component.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"}) {
    if (EqualsIgnoringAsciiCase(base, device)) return true;
  }
  // COM and LPT count as devices only when exactly one character follows them, so "COM10" fails
  // the size test and is allowed.
  if (base.size() == 4 && (EqualsIgnoringAsciiCase(base.substr(0, 3), L"COM") ||
                           EqualsIgnoringAsciiCase(base.substr(0, 3), L"LPT"))) {
    wchar_t digit = base[3];
    // Superscript one, two and three count as digits here too.
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
  }
  return false;
}

bool IsSafeComponent(const std::wstring& component) {
  // Empty components come from doubled or trailing separators and "." from self-references; both
  // name nothing, so they are allowed.
  if (component.empty() || component == L".") return true;
  if (component == L"..") return false;
  for (wchar_t c : component) {
    if (c < 0x20 || std::wcschr(L"<>:\"|?*", c) != nullptr) return false;
  }
  // Windows drops a trailing dot or space, so "a." would land on "a".
  if (component.back() == L'.' || component.back() == L' ') return false;
  return !IsDeviceName(component);
}

}  // namespace

std::wstring CleanEntryName(std::wstring name) {
  // Loops because one removal can expose another: "C:\..\x" loses the drive, then the separator,
  // then "..\", and returns "x".
  for (;;) {
    if (name.size() >= 2 && name[1] == L':') {
      name.erase(0, 2);
    } else if (!name.empty() && IsPathSeparator(name[0])) {
      name.erase(0, 1);
    } else {
      size_t end = EndOfFirstDotDotComponent(name);
      if (end == std::wstring::npos) return name;
      name.erase(0, end);
    }
  }
}

bool IsSafeEntryName(const std::wstring& name) {
  bool namesSomething = false;
  size_t start = 0;
  // Using <= makes a trailing separator yield a final empty component. An empty name yields a
  // single empty component, so namesSomething stays false.
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsPathSeparator(name[end])) ++end;
    std::wstring component = name.substr(start, end - start);
    if (!IsSafeComponent(component)) return false;
    if (!component.empty() && component != L".") namesSomething = true;
    start = end + 1;
  }
  return namesSomething;
}

std::wstring EntryTargetPath(const std::wstring& installDir, const std::wstring& name, bool directory) {
  if (!IsSafeEntryName(name)) return std::wstring();
  std::wstring target = installDir + name;
  // For a directory the limit applies to the whole path without trailing separators; for a file it
  // applies to the parent folder.
  std::wstring folder = directory ? StripTrailingSeparators(target) : ParentFolder(target);
  if (target.size() > kMaxPathChars || folder.size() > kMaxFolderChars) return std::wstring();
  return target;
}

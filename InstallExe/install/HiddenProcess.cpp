/*
 * Turns a command line into a process started hidden by its full path. RunHidden takes the program
 * from the given name or from the command line's first token, resolves a bare name against
 * SystemFolder through ResolveProgramPath, then calls CreateProcessW and does not wait.
 * RegisterDllSilently builds a regsvr32 command line and hands it to RunHidden with the DLL's
 * folder as the working folder.
 */
#include "install/HiddenProcess.h"

#include <windows.h>

#include "base/ScopedHandle.h"

std::wstring ProgramOfCommandLine(const std::wstring& commandLine) {
  // A quoted first token ends at the next quotation mark, or runs to the end when none follows:
  // for "C:\a b\x.exe" /s the result is C:\a b\x.exe.
  if (!commandLine.empty() && commandLine[0] == L'"') {
    size_t close = commandLine.find(L'"', 1);
    return commandLine.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
  }
  return commandLine.substr(0, commandLine.find_first_of(L" \t"));
}

bool IsBareProgramName(const std::wstring& program) {
  return !program.empty() && program.find_first_of(L"\\/:") == std::wstring::npos;
}

std::wstring ResolveProgramPath(const std::wstring& program, const std::wstring& systemFolder) {
  if (!IsBareProgramName(program)) return program;
  std::wstring path = systemFolder + L"\\" + program;
  // Only a name without a dot gets .exe: regsvr32 becomes <folder>\regsvr32.exe, while
  // regsvr32.exe is kept as it is.
  if (program.find(L'.') == std::wstring::npos) path += L".exe";
  return path;
}

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH];
  UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  // A return of MAX_PATH or more is the size the path needs, so the buffer was too short and holds
  // nothing usable.
  if (length == 0 || length >= MAX_PATH) return std::wstring();
  return std::wstring(folder, length);
}

std::wstring RegsvrCommandLine(const std::wstring& dllPath) { return L"regsvr32.exe /s \"" + dllPath + L"\""; }

bool RunHidden(const std::wstring& commandLine, const std::wstring& programName, const std::wstring& workingFolder) {
  std::wstring program = programName.empty() ? ProgramOfCommandLine(commandLine) : programName;
  if (IsBareProgramName(program)) {
    std::wstring systemFolder = SystemFolder();
    // Without the system folder the name could only be searched for.
    if (systemFolder.empty()) return false;
    program = ResolveProgramPath(program, systemFolder);
  }
  // CreateProcessW may write into the command line.
  std::wstring buffer = commandLine;
  buffer.push_back(L'\0');
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process = {};
  // No handle of this elevated process is passed on: the program gets only
  // what it opens itself.
  if (!CreateProcessW(program.empty() ? nullptr : program.c_str(), &buffer[0], nullptr, nullptr, FALSE,
                      NORMAL_PRIORITY_CLASS, nullptr, workingFolder.empty() ? nullptr : workingFolder.c_str(),
                      &startup, &process))
    return false;
  nbase::ScopedHandle thread(process.hThread);
  nbase::ScopedHandle started(process.hProcess);
  return true;
}

bool RegisterDllSilently(const std::wstring& dllPath) {
  size_t last = dllPath.rfind(L'\\');
  std::wstring dllFolder = last == std::wstring::npos ? std::wstring() : dllPath.substr(0, last);
  return RunHidden(RegsvrCommandLine(dllPath), L"", dllFolder);
}

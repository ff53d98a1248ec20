// DLL search hardening. An elevated installer is typically started from a
// Downloads folder, where anyone may have left a DLL named like a system one;
// the program must never load a DLL from its own folder or the current one.
#pragma once

#include <windows.h>

// Restricts the process's DLL search to System32. Call first thing in the
// program entry, before anything loads a DLL; delay-loaded imports then
// resolve from System32 too. Falls back to removing the current folder from
// the search on systems without SetDefaultDllDirectories (XP, unpatched 7).
// Returns true when the System32-only search is in force.
bool HardenDllSearch();

// Loads a DLL of the system folder by file name ("version.dll"), never from
// anywhere else. Returns null on failure.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

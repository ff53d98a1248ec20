// DLL search hardening. An elevated installer is typically started from a
// Downloads folder, where anyone may have left a DLL named like a system one;
// the program must never load a DLL from its own folder or the current one.
#pragma once

#include <windows.h>

// Restricts the process's DLL search to System32 and makes every
// delay-loaded import load the system folder's copy by its full path. Call
// first thing in the program entry, before anything loads a DLL. Where
// SetDefaultDllDirectories is missing (XP, unpatched 7) the toolchain's
// delay-load helper would call LoadLibraryA(name), which searches the
// executable's folder first: the hook keeps that from ever happening, and
// the current folder is taken out of the search as well. Returns true when
// the System32-only search is in force.
//
// `defaultDirectories` kSkip leaves SetDefaultDllDirectories uncalled, as on
// a system without it; only tests ask for that.
enum class DefaultDllDirectories { kSet, kSkip };
bool HardenDllSearch(DefaultDllDirectories defaultDirectories = DefaultDllDirectories::kSet);

// Loads a DLL of the system folder by its full path ("version.dll" ->
// "C:\Windows\system32\version.dll"), never from anywhere else; its own
// imports resolve from the system folder too. Returns null on failure.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

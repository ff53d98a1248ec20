// The install record "main.ini" in the install folder: when the product was
// installed, by which installer, and the identity and channel fields the
// statistics events carry.
#pragma once

#include <string>
#include <vector>

#include "install/InstallContext.h"

struct InstallRecordEntry {
  const wchar_t* section;
  const wchar_t* key;
  std::string value;  // narrow, as the install context holds it
};

// `installDir` followed by "main.ini".
std::wstring InstallRecordPath(const InstallContext& context);

// The nine keys in the order they are written: section "info" with InstDt
// (`timestamp`), setup, packdt, bdvid; section "uinfo" with mid, pos, os,
// ver, app.
std::vector<InstallRecordEntry> InstallRecordEntries(const InstallContext& context, const std::string& timestamp);

// Writes the entries with one timestamp taken before the first write, each
// key with its own profile call. A missing file is created in the ANSI code
// page; an existing one is updated in place, keeping its other keys. Failed
// writes are ignored.
void WriteInstallRecord(const InstallContext& context);

// GUIDs as text.
#pragma once

#include <windows.h>

#include <string>

// "{XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX}": 38 characters, upper-case
// hexadecimal except the third group, which is lower case. The install
// identifier is a digest over this exact text, so its form must not change.
std::string FormatGuidText(const GUID& guid);

// A newly created GUID formatted by FormatGuidText, or "" when none could be
// created. Usable on any thread, whatever its COM state.
std::string NewGuidText();

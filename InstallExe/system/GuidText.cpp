/*
 * Formats GUIDs as braced hexadecimal text and makes new ones.
 */
#include "system/GuidText.h"

#include <objbase.h>

#include <cstdio>

#include "system/ScopedComInit.h"

std::string FormatGuidText(const GUID& guid) {
  char text[64];
  // Only the third group uses lower-case %04x; 64 bytes hold the 38 characters and the terminating
  // zero.
  std::snprintf(text, sizeof(text), "{%08lX-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return text;
}

std::string NewGuidText() {
  ScopedComInit com;
  GUID guid;
  if (FAILED(CoCreateGuid(&guid))) return std::string();
  return FormatGuidText(guid);
}

// The pure rules by which the installer window derives its install context:
// channel fields from its own file name, the default folder, the bitness and
// the text the install identifier is digested from.
#pragma once

#include <cstdint>
#include <string>

// The channel fields carried by the installer's file name, e.g.
// Setup_Web_Ch01.exe: setup "Setup_Web_Ch01", pos "web", bdvid "ch01"
// (ChannelFields.h gives them in the code page the events carry).
struct ChannelNames {
  std::wstring setup;  // the stem, letter case unchanged
  std::wstring pos;    // second "_" field of the lower-cased stem, or "empty"
  std::wstring bdvid;  // third "_" field of the lower-cased stem, or "empty"
};

// The file name of `modulePath` without folder and without its last
// extension ("C:\\dl\\Setup_Web.exe" -> "Setup_Web"; a name without "."
// stays whole).
std::wstring FileNameStem(const std::wstring& modulePath);

// Splits the stem into the channel fields. A field that is present but empty
// (two "_" in a row) is empty text; a missing one is "empty".
ChannelNames SplitChannelStem(const std::wstring& stem);

// The roaming application-data folder derived from the local one: the last
// "Local" (case-sensitive) replaced by "Roaming". A path without "Local" is
// returned unchanged.
std::wstring RoamingFromLocalAppData(const std::wstring& localAppData);

// 64 for the AMD64 (9) and IA64 (6) processor architectures, else 32.
int BitnessFromArchitecture(uint16_t processorArchitecture);

// The text an install identifier is the MD5 digest of: GUID text, timestamp
// text and the tick count printed as a signed 32-bit number.
std::string InstallIdSource(const std::string& guidText, const std::string& timestamp, uint32_t tickCount);

// True for a stored install identifier that may be used as it is: exactly
// 32 hexadecimal digits and nothing else. Anything else (a quotation mark
// that would add keys to the statistics JSON, a stray terminating zero that
// cuts the request short, a wrong length) is replaced by a new identifier.
bool IsUsableInstallId(const std::string& text);

// The install folder for a chosen base folder: the base, the product key
// folder and a backslash ("D:\\Apps\\" -> "D:\\Apps\\Corvalen\\").
std::wstring InstallFolderFor(const std::wstring& baseFolder);

// The fixed texts that name the one product this installer is built for.
// Read-only, initialised before the program entry runs, never written.
//
// A constant that exists in both widths holds the same text in each: .narrow
// (bytes for the registry, main.ini and requests; Chinese text would be code
// page 936) and .wide (UTF-16 for the interface, paths and file names). An
// empty text means the feature it configures is not used.
#pragma once

#include "product/BuildSettings.h"

struct DualText {
  const char* narrow;
  const wchar_t* wide;
};

// Both halves of a DualText must spell the same text; checked at compile time
// for the ASCII texts of this table.
constexpr bool SameAsciiText(const char* narrow, const wchar_t* wide) {
  for (;; ++narrow, ++wide) {
    if (static_cast<unsigned char>(*narrow) != static_cast<unsigned>(*wide)) return false;
    if (*narrow == '\0') return true;
  }
}

constexpr DualText kAppId{"zelqa", L"zelqa"};
constexpr wchar_t kProductKey[] = L"Corvalen";
constexpr wchar_t kMutexName[] = L"Corvalen";
constexpr DualText kProductName{"Lumivane", L"Lumivane"};
constexpr wchar_t kRequiredSpaceText[] = L"258MB";
constexpr char kPackageUrl[] = "https://" LUMIVANE_DOWNLOAD_HOST "/dl/zelqa/package.zip";
constexpr DualText kMainExeName{"Ostramel.exe", L"Ostramel.exe"};
constexpr DualText kMainExeName64{"", L""};
constexpr wchar_t kRelateToolName[] = L"";
constexpr wchar_t kRegDllName32[] = L"";
constexpr wchar_t kRegDllName64[] = L"";
constexpr wchar_t kRegsvrList32[] = L"";
constexpr wchar_t kRegsvrList64[] = L"";
constexpr wchar_t kRegsvrListCommon[] = L"";
constexpr wchar_t kOpenAfterInstallName[] = L"";
constexpr wchar_t kOpenAfterInstallArgs[] = L"";
constexpr char kUninstallKeyPath[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kProductVersion[] = "2024.102.1708.20";
constexpr char kPublisher[] = "Quenmarsh";
constexpr char kStatisticsUrlTemplate[] =
    "https://" LUMIVANE_STATS_HOST
    "/api/count/flow?data={\"appid\":\"%s\",\"mac\":\"%s\",\"appver\":\"%s\",\"fathernode\":\"%s\","
    "\"node\":\"%s\",\"time\":\"%s\",\"pos\":\"%s\",\"sign\":\"%s\",\"bdvid\":\"%s\"}";
constexpr char kStatisticsSalt[] = LUMIVANE_STATS_SALT;
// Where the failed-installation notice sends the user; empty offers no
// contact button.
constexpr char kContactUrl[] = LUMIVANE_CONTACT_URL;

static_assert(SameAsciiText(kAppId.narrow, kAppId.wide), "kAppId widths differ");
static_assert(SameAsciiText(kProductName.narrow, kProductName.wide), "kProductName widths differ");
static_assert(SameAsciiText(kMainExeName.narrow, kMainExeName.wide), "kMainExeName widths differ");
static_assert(SameAsciiText(kMainExeName64.narrow, kMainExeName64.wide), "kMainExeName64 widths differ");
static_assert(sizeof(kUninstallKeyPath) - 1 == 52, "the Uninstall subkey is appended without a separator");
static_assert(sizeof(kStatisticsSalt) - 1 == 17, "the statistics salt has 17 characters");

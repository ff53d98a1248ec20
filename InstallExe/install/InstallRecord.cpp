/*
 * Writes the installation's record as INI entries in main.ini inside the install folder:
 * InstallRecordEntries lists nine section, key and value triples taken from the context plus one
 * timestamp, and WriteInstallRecord stores each of them with WritePrivateProfileStringW.
 */
#include "install/InstallRecord.h"

#include <windows.h>

#include "system/TextConvert.h"
#include "system/TimeText.h"

std::wstring InstallRecordPath(const InstallContext& context) { return context.installDir + L"main.ini"; }

std::vector<InstallRecordEntry> InstallRecordEntries(const InstallContext& context, const std::string& timestamp) {
  return {
      {L"info", L"InstDt", timestamp},     {L"info", L"setup", context.setup},
      {L"info", L"packdt", context.packdt}, {L"info", L"bdvid", context.bdvid},
      {L"uinfo", L"mid", context.installId}, {L"uinfo", L"pos", context.pos},
      {L"uinfo", L"os", context.os},         {L"uinfo", L"ver", context.ver},
      {L"uinfo", L"app", context.appId},
  };
}

void WriteInstallRecord(const InstallContext& context) {
  const std::wstring path = InstallRecordPath(context);
  // The timestamp is taken once for the whole record, and each narrow value is widened with
  // AnsiToWide before it is written.
  for (const InstallRecordEntry& entry : InstallRecordEntries(context, TimestampText()))
    WritePrivateProfileStringW(entry.section, entry.key, AnsiToWide(entry.value).c_str(), path.c_str());
}

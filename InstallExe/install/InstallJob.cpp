#include "install/InstallJob.h"

#include <windows.h>

#include <utility>

#include "app/ProductConstants.h"
#include "install/InstallFiles.h"
#include "install/PackageExtractor.h"
#include "net/HttpClient.h"
#include "system/DesktopLaunch.h"

// Rows 6, 8 and 9 are the same server on purpose: it is tried three times.
const char* const InstallJob::kFallbackDnsServers[9] = {
    "8.8.8.8",      "114.114.114.114", "101.198.198.198", "223.5.5.5",   "180.76.76.76",
    "101.226.4.6",  "123.125.81.6",    "101.226.4.6",     "101.226.4.6",
};

InstallJob::InstallJob(InstallJobHost& host, std::wstring installDir, std::wstring mainExePath)
    : host_(host),
      installDir_(std::move(installDir)),
      mainExePath_(std::move(mainExePath)),
      packageUrl_(kPackageUrl),
      archivePath_(DefaultArchivePath()) {}

std::wstring InstallJob::DefaultArchivePath() {
  return TempFolderPath() + kProductKey + L".zip";
}

bool InstallJob::ArchiveAccepted(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && QueryFileSize(path) >= kMinimumArchiveSize;
}

void InstallJob::Attempt(const std::string& dnsServers) {
  if (observer_) observer_(dnsServers);
  client_.DownloadFile(&host_, packageUrl_.c_str(), dnsServers, archivePath_,
                       [](void* target, int64_t total, int64_t received, double speed) {
                         return static_cast<InstallJobHost*>(target)->OnDownloadProgress(total, received, speed);
                       });
}

bool InstallJob::Download() {
  Attempt(std::string());
  for (const char* dns : kFallbackDnsServers) {
    if (ArchiveAccepted(archivePath_) || host_.StopRequested()) break;
    Attempt(dns);
  }
  return ArchiveAccepted(archivePath_);
}

bool InstallJob::Run() {
  if (!Download()) {
    if (!host_.StopRequested()) host_.ReportFlowEvent("error", "install");
    return false;
  }
  if (host_.StopRequested()) {
    DeleteFileW(archivePath_.c_str());
    return true;
  }

  PackageExtractor extractor(installDir_, [this](int percent) { host_.ReportInstallProgress(percent); });
  extractor.SetStopCheck([this] { return host_.StopRequested(); });
  extractor.ExtractPackage(archivePath_);
  DeleteFileW(archivePath_.c_str());
  // A quit confirmed during extraction ends it between entries and leaves
  // the files written so far, but registers nothing: no Uninstall entry or
  // shortcut points at a half-made install.
  if (host_.StopRequested()) return true;

  host_.WriteUninstallEntry();
  host_.WriteInstallRecord();
  host_.ReportInstallProgress(96);
  host_.CreateShortcuts();
  host_.RunPostInstallActions();
  host_.ReportInstallProgress(97);
  LaunchAsDesktopUser(mainExePath_, installDir_);
  host_.ShowFinishedPage();
  host_.ReportFlowEvent("succeed", "install");
  host_.SetInstallFinished();
  return true;
}

#include "install/InstallJob.h"

#include <windows.h>

#include <optional>
#include <utility>

#include "install/InstallFiles.h"
#include "install/PackageExtractor.h"
#include "install/PackageFile.h"
#include "install/ZipArchive.h"
#include "install/ZipDirectoryCheck.h"
#include "net/HttpClient.h"
#include "product/ProductConstants.h"
#include "system/DesktopLaunch.h"
#include "system/FileUtil.h"

// Rows 6, 8 and 9 are the same server on purpose: it is tried three times.
const char* const InstallJob::kFallbackDnsServers[9] = {
    "8.8.8.8",      "114.114.114.114", "101.198.198.198", "223.5.5.5",   "180.76.76.76",
    "101.226.4.6",  "123.125.81.6",    "101.226.4.6",     "101.226.4.6",
};

InstallJob::InstallJob(InstallJobHost& host, const InstallContext& context)
    : host_(host),
      context_(context),
      registration_(RegistrationSteps::ForProduct()),
      packageUrl_(kPackageUrl),
      tempFolder_(TempFolderPath()) {}

namespace {

// Reads `size` bytes at `offset` of an open file.
bool ReadAt(HANDLE file, uint64_t offset, void* buffer, size_t size) {
  auto* out = static_cast<char*>(buffer);
  while (size > 0) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD want = size > 0x100000 ? 0x100000 : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(file, out, want, &got, &at) || got == 0) return false;
    out += got;
    offset += got;
    size -= got;
  }
  return true;
}

}  // namespace

bool InstallJob::ArchiveAccepted(HANDLE archive) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(archive, &size) || size.QuadPart < kMinimumArchiveSize) return false;
  const ZipDirectoryCheck check =
      CheckZipDirectory(static_cast<uint64_t>(size.QuadPart), [archive](uint64_t offset, void* buffer, size_t length) {
        return ReadAt(archive, offset, buffer, length);
      });
  if (!check.ok()) return false;
  // And the reader extraction uses must agree.
  ZipArchive zip(archive);
  return zip.IsOpen() && zip.EntryCount() > 0;
}

void InstallJob::Attempt(HANDLE archive, const std::string& dnsServers) {
  if (observer_) observer_(dnsServers);
  client_.DownloadToHandle(&host_, packageUrl_.c_str(), dnsServers, archive,
                           [](void* target, int64_t total, int64_t received, double speed) {
                             return static_cast<InstallJobHost*>(target)->OnDownloadProgress(total, received, speed);
                           });
}

bool InstallJob::Download(HANDLE archive) {
  Attempt(archive, std::string());
  bool accepted = ArchiveAccepted(archive);
  for (const char* dns : kFallbackDnsServers) {
    if (accepted || host_.StopRequested()) break;
    Attempt(archive, dns);
    accepted = ArchiveAccepted(archive);
  }
  return accepted;
}

InstallOutcome InstallJob::Run() {
  // Gone, with its folder, however the job ends; on success before
  // registration, so nothing of the download is left once "succeed" is sent.
  std::optional<PackageFile> package(std::in_place, tempFolder_, std::wstring(kProductKey) + L".zip");
  if (!package->IsOpen() || !Download(package->handle())) {
    if (host_.StopRequested()) return InstallOutcome::kStopped;
    host_.ReportFlowEvent("error", "install");
    return InstallOutcome::kDownloadFailed;
  }
  if (host_.StopRequested()) return InstallOutcome::kStopped;

  PackageExtractor extractor(context_.installDir, [this](int percent) { host_.ReportInstallProgress(percent); });
  extractor.SetStopCheck([this] { return host_.StopRequested(); });
  extractor.SetAsideFolder(package->folder());
  const ExtractionResult extraction = extractor.ExtractPackage(package->handle());
  package.reset();
  // Staging that failed or was stopped has been rolled back: an earlier
  // installation is as it was, and nothing is registered.
  if (extraction.status == ExtractionResult::Status::kStopped) return InstallOutcome::kStopped;
  if (extraction.status == ExtractionResult::Status::kBroken) {
    if (host_.StopRequested()) return InstallOutcome::kStopped;
    host_.ReportFlowEvent("error", "install");
    return InstallOutcome::kPackageBroken;
  }

  // The files are in place: registration follows even after a quit, so the
  // Uninstall entry always describes what is on disk.
  Register();
  host_.OnInstallFinished();
  host_.ReportFlowEvent("succeed", "install");
  return InstallOutcome::kInstalled;
}

void InstallJob::Register() {
  registration_.writeUninstallEntry(context_);
  registration_.writeInstallRecord(context_);
  host_.ReportInstallProgress(96);
  registration_.createShortcuts(context_);
  registration_.runPostInstallActions(context_);
  host_.ReportInstallProgress(97);
  // A user who chose to quit did not ask for the product to open.
  if (!host_.StopRequested()) LaunchAsDesktopUser(MainExePath(context_), context_.installDir);
}

// The install job: download the package archive (with the DNS-server
// retries), extract it, register the product, start it and tell the window
// that the installation has finished. It runs on the misc thread and does
// every step itself with the install context; the window only observes it
// through its host, whose operations post to the UI thread.
//
// Success means installed: "succeed" is sent and the finished page shown only
// once every file of the package is in place and registered. A download that
// never delivers a usable package, or a package that cannot be installed
// whole, sends one "error" and changes nothing of an earlier installation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "install/InstallContext.h"
#include "install/InstallJobHost.h"
#include "install/InstallOutcome.h"
#include "install/RegistrationSteps.h"
#include "net/HttpClient.h"

class InstallJob {
 public:
  // The nine DNS servers tried, in this order, after a failed first attempt.
  static const char* const kFallbackDnsServers[9];
  // A file shorter than this counts as not downloaded.
  static constexpr int64_t kMinimumArchiveSize = 512;

  // Told the DNS-server text of each download attempt before it starts
  // (empty for the first, system-resolved attempt).
  using AttemptObserver = std::function<void(const std::string& dnsServers)>;

  // Installs into `context.installDir` and starts MainExePath(context); the
  // registration steps read `context`, which must outlive the job and not
  // change while it runs. The package comes from `packageUrl` into a
  // PackageFile under `tempFolder` (by default the user's temporary folder).
  InstallJob(InstallJobHost& host, const InstallContext& context);

  void SetPackageUrl(std::string url) { packageUrl_ = std::move(url); }
  void SetTempFolder(std::wstring folder) { tempFolder_ = std::move(folder); }
  void SetAttemptObserver(AttemptObserver observer) { observer_ = std::move(observer); }
  // For tests: other registration steps than the product's own.
  void SetRegistrationSteps(RegistrationSteps steps) { registration_ = std::move(steps); }

  // Runs every step; returns when the job has finished, failed or stopped.
  // A stop request is honoured until the files start to be put in place;
  // from then on the job completes the swap and the registration (a second
  // or two) but does not start the product.
  InstallOutcome Run();

  // Whether an attempt left a usable package in the open file `archive`: at
  // least kMinimumArchiveSize bytes, a ZIP archive whose central directory
  // agrees with the file (ZipDirectoryCheck.h) and that holds an entry.
  static bool ArchiveAccepted(HANDLE archive);

 private:
  // Downloads until an attempt leaves a usable package, at most once plus
  // once per fallback DNS server. The job judges an attempt only by the file
  // it leaves, not by the transfer's result; a file that is not usable is
  // deleted, so no failed attempt leaves anything behind.
  bool Download(HANDLE archive);
  void Attempt(HANDLE archive, const std::string& dnsServers);

  // The registration (Uninstall entry, install record, shortcuts,
  // post-install actions) and the launch of the product.
  void Register();

  InstallJobHost& host_;
  const InstallContext& context_;
  RegistrationSteps registration_;
  std::string packageUrl_;
  std::wstring tempFolder_;
  AttemptObserver observer_;
  // One client serves every attempt of the job.
  HttpClient client_;
};

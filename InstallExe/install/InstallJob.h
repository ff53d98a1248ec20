// The install job: download the package archive (with the DNS-server
// retries), extract it, register the product, start it and switch the window
// to its finished page. It runs on the misc thread and reaches the window
// only through its host, whose operations post to the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "install/InstallJobHost.h"
#include "net/HttpClient.h"

class InstallJob {
 public:
  // The nine DNS servers tried, in this order, after a failed first attempt.
  static const char* const kFallbackDnsServers[9];
  // An archive shorter than this counts as not downloaded.
  static constexpr int64_t kMinimumArchiveSize = 512;

  // Told the DNS-server text of each download attempt before it starts
  // (empty for the first, system-resolved attempt).
  using AttemptObserver = std::function<void(const std::string& dnsServers)>;

  // `installDir` ends with a backslash; `mainExePath` is the product's main
  // executable under it. The package comes from `packageUrl` into
  // `archivePath` (by default the product key's ".zip" in the temp folder).
  InstallJob(InstallJobHost& host, std::wstring installDir, std::wstring mainExePath);

  void SetPackageUrl(std::string url) { packageUrl_ = std::move(url); }
  void SetArchivePath(std::wstring path) { archivePath_ = std::move(path); }
  void SetAttemptObserver(AttemptObserver observer) { observer_ = std::move(observer); }

  // Runs every step; returns when the job has finished, failed or stopped.
  // False when no attempt left an acceptable archive (nothing installed).
  bool Run();

  // The archive path in the temporary folder: "<temp>Corvalen.zip".
  static std::wstring DefaultArchivePath();
  // Whether an attempt left an acceptable archive at `path`.
  static bool ArchiveAccepted(const std::wstring& path);

 private:
  // Downloads until an attempt leaves an acceptable archive, at most once
  // plus once per fallback DNS server. The job judges an attempt only by the
  // file it leaves, not by the transfer's result.
  bool Download();
  void Attempt(const std::string& dnsServers);

  InstallJobHost& host_;
  const std::wstring installDir_;
  const std::wstring mainExePath_;
  std::string packageUrl_;
  std::wstring archivePath_;
  AttemptObserver observer_;
  // One client serves every attempt of the job.
  HttpClient client_;
};

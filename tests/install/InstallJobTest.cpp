// The install job against the local HTTPS test server: its step order, the
// 512-byte acceptance rule, the DNS-server retries and stopping on request.
#include "install/InstallJob.h"

#include <windows.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "net/NetTestSupport.h"

namespace {

// A host that records what the job asks of the window.
class RecordingHost : public InstallJobHost {
 public:
  std::vector<std::string> calls;
  std::vector<int> progress;
  int downloadReports = 0;
  int stopAfterAttempts = -1;  // StopRequested turns true after this many attempts
  int stopAfterProgress = -1;  // ... or after this many extraction reports
  int attempts = 0;
  bool finished = false;

  void ReportInstallProgress(int percent) override {
    progress.push_back(percent);
    if (percent >= 96) calls.push_back("progress " + std::to_string(percent));
  }
  bool OnDownloadProgress(int64_t, int64_t, double) override {
    ++downloadReports;
    return true;
  }
  void WriteUninstallEntry() override { calls.push_back("uninstall entry"); }
  void WriteInstallRecord() override { calls.push_back("install record"); }
  void CreateShortcuts() override { calls.push_back("shortcuts"); }
  void RunPostInstallActions() override { calls.push_back("post-install"); }
  void ReportFlowEvent(const char* node, const char* fathernode) override {
    calls.push_back(std::string("event ") + node + "/" + fathernode);
  }
  void ShowFinishedPage() override { calls.push_back("finished page"); }
  void SetInstallFinished() override {
    calls.push_back("install finished");
    finished = true;
  }
  bool StopRequested() override {
    return (stopAfterAttempts >= 0 && attempts >= stopAfterAttempts) ||
           (stopAfterProgress >= 0 && static_cast<int>(progress.size()) >= stopAfterProgress);
  }
};

// A ZIP archive of stored entries, enough for the job's extraction step.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string local, central;
  auto put16 = [](std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto put32 = [&](std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
  };
  for (const auto& [name, data] : entries) {
    uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    uint32_t offset = static_cast<uint32_t>(local.size());
    put32(local, 0x04034b50);
    put16(local, 10), put16(local, 0), put16(local, 0), put16(local, 0), put16(local, 0x21);
    put32(local, crc), put32(local, static_cast<uint32_t>(data.size())), put32(local, static_cast<uint32_t>(data.size()));
    put16(local, static_cast<unsigned>(name.size())), put16(local, 0);
    local += name + data;
    put32(central, 0x02014b50);
    put16(central, 20), put16(central, 10), put16(central, 0), put16(central, 0), put16(central, 0), put16(central, 0x21);
    put32(central, crc), put32(central, static_cast<uint32_t>(data.size())), put32(central, static_cast<uint32_t>(data.size()));
    put16(central, static_cast<unsigned>(name.size())), put16(central, 0), put16(central, 0), put16(central, 0);
    put16(central, 0), put32(central, 0), put32(central, offset);
    central += name;
  }
  std::string end;
  put32(end, 0x06054b50);
  put16(end, 0), put16(end, 0), put16(end, static_cast<unsigned>(entries.size()));
  put16(end, static_cast<unsigned>(entries.size()));
  put32(end, static_cast<uint32_t>(central.size())), put32(end, static_cast<uint32_t>(local.size())), put16(end, 0);
  return local + central + end;
}

class InstallJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTestServer()) GTEST_SKIP() << "no test server (run through scripts/test.sh)";
    work_ = NewTempFolder();
    installDir_ = work_ + L"\\install\\";
    CreateDirectoryW(installDir_.c_str(), nullptr);
    archive_ = work_ + L"\\package.zip";
  }

  // Runs a job for the package served as /files/<name> with `content`.
  std::vector<std::string> RunJob(RecordingHost& host, const std::string& name, const std::string& content,
                                  bool serve = true) {
    std::string path = serve ? ServeFile(name, content) : "/files/" + name;
    std::vector<std::string> dnsTexts;
    InstallJob job(host, installDir_, installDir_ + L"Ostramel.exe");
    job.SetPackageUrl(ServerUrl("TRUSTED", path));
    job.SetArchivePath(archive_);
    job.SetAttemptObserver([&](const std::string& dns) {
      dnsTexts.push_back(dns);
      ++host.attempts;
    });
    job.Run();
    return dnsTexts;
  }

  std::wstring work_, installDir_, archive_;
};

TEST_F(InstallJobTest, ASuccessfulJobRunsEveryStepInOrder) {
  RecordingHost host;
  std::string zip = StoredZip({{"Ostramel.exe", RandomBytes(3000)}, {"data/readme.txt", "hello"}});
  auto attempts = RunJob(host, "job-ok.zip", zip);

  EXPECT_EQ(attempts, std::vector<std::string>{""}) << "one attempt with the system resolver";
  EXPECT_GT(host.downloadReports, 0);
  std::vector<std::string> expected = {"uninstall entry", "install record", "progress 96", "shortcuts",
                                       "post-install",    "progress 97",    "finished page", "event succeed/install",
                                       "install finished"};
  EXPECT_EQ(host.calls, expected);
  // Extraction reports 50 and 72 for two entries, then 96 and 97.
  EXPECT_EQ(host.progress, (std::vector<int>{50, 72, 96, 97}));
  EXPECT_EQ(ReadWholeFile(installDir_ + L"data\\readme.txt"), "hello");
  EXPECT_FALSE(FileExists(archive_)) << "the archive is deleted after extraction";
}

TEST_F(InstallJobTest, AcceptanceRuleAndRetries) {
  const std::vector<std::string> allServers = {"",          "8.8.8.8",      "114.114.114.114", "101.198.198.198",
                                               "223.5.5.5", "180.76.76.76", "101.226.4.6",     "123.125.81.6",
                                               "101.226.4.6", "101.226.4.6"};
  struct Case {
    const char* what;
    const char* name;
    size_t size;  // bytes served; 0 = not served at all (404)
    size_t attempts;
    bool succeeds;
  } cases[] = {
      {"exactly 512 bytes is accepted at once", "job-512.bin", 512, 1, true},
      {"511 bytes starts the retries", "job-511.bin", 511, 10, false},
      {"a missing archive fails every attempt", "job-missing.zip", 0, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHost host;
    auto attempts = RunJob(host, c.name, RandomBytes(c.size), c.size != 0);
    ASSERT_EQ(attempts.size(), c.attempts);
    EXPECT_EQ(attempts, std::vector<std::string>(allServers.begin(), allServers.begin() + c.attempts));
    EXPECT_EQ(host.finished, c.succeeds);
    if (c.succeeds) {
      // Not a ZIP archive: nothing extracted, the job still finishes.
      EXPECT_EQ(host.calls.back(), "install finished");
      EXPECT_TRUE(host.progress == std::vector<int>({96, 97}));
    } else {
      EXPECT_EQ(host.calls, std::vector<std::string>{"event error/install"}) << "exactly one error event";
    }
  }
}

TEST_F(InstallJobTest, AnEmptyArchiveStillRegistersAndFinishes) {
  RecordingHost host;
  std::string empty = StoredZip({});
  empty += std::string(600, '\0');  // an archive of no entries is shorter than 512 bytes
  RunJob(host, "job-empty.zip", empty);
  EXPECT_TRUE(host.finished);
  EXPECT_EQ(host.calls.front(), "uninstall entry");
}

TEST_F(InstallJobTest, AStopRequestEndsTheJobWithoutRegisteringOrReporting) {
  RecordingHost host;
  host.stopAfterAttempts = 1;
  auto attempts = RunJob(host, "job-stop.bin", RandomBytes(100));
  EXPECT_EQ(attempts.size(), 1u) << "no retry after the stop request";
  EXPECT_TRUE(host.calls.empty()) << "no error event for a quit the user asked for";

  RecordingHost late;
  late.stopAfterAttempts = 1;
  RunJob(late, "job-stop.zip", StoredZip({{"a.txt", RandomBytes(2000)}}));
  EXPECT_TRUE(late.calls.empty()) << "nothing registered after the stop";
  EXPECT_TRUE(late.progress.empty()) << "nothing extracted after the stop";
  EXPECT_FALSE(FileExists(archive_)) << "the downloaded archive is not left behind";
}

TEST_F(InstallJobTest, AStopDuringExtractionEndsItBetweenEntries) {
  RecordingHost host;
  host.stopAfterProgress = 3;
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 10; ++i) entries.push_back({"f" + std::to_string(i) + ".txt", RandomBytes(700)});
  RunJob(host, "job-stop-extract.zip", StoredZip(entries));
  EXPECT_EQ(host.progress, (std::vector<int>{50, 54, 59})) << "three entries, then the stop";
  EXPECT_TRUE(FileExists(installDir_ + L"f2.txt"));
  EXPECT_FALSE(FileExists(installDir_ + L"f3.txt"));
  EXPECT_TRUE(host.calls.empty()) << "nothing registered, no event";
  EXPECT_FALSE(FileExists(archive_));
}

}  // namespace

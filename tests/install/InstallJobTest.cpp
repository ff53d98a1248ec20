// The install job against the local HTTPS test server: its step order, the
// 512-byte acceptance rule, the DNS-server retries and stopping on request.
#include "install/InstallJob.h"
#include "install/InstallOutcome.h"

#include <windows.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "install/StoredZip.h"
#include "net/NetTestSupport.h"
#include "support/ScopedTempFolder.h"

namespace {

// A host that records what the job tells the window, and (through
// Steps()) the registration steps the job runs, in one list.
class RecordingHost : public InstallJobHost {
 public:
  // The window calls in the order they arrive: registration steps, progress of 96 and above, flow
  // events and the finish notice.
  std::vector<std::string> calls;
  // Every percent the job reports, extraction ones included; StopRequested counts these against
  // stopAfterProgress.
  std::vector<int> progress;
  int downloadReports = 0;
  int stopAfterAttempts = -1;  // StopRequested turns true after this many attempts
  int stopAfterProgress = -1;  // ... or after this many extraction reports
  // Raised by the attempt observer that RunJob installs, not by the host itself.
  int attempts = 0;
  bool finished = false;

  // Runs before the report is added to progress, so it sees the temp folder while that entry is
  // being extracted.
  std::function<void()> duringExtraction;  // called at each extraction report

  // Registration steps that record their call (and the install folder they
  // were given) instead of registering anything.
  RegistrationSteps Steps(const std::wstring& expectedInstallDir) {
    // Each step checks that the job passes its own install folder through unchanged, and then
    // records its name.
    auto step = [this, expectedInstallDir](const char* name) {
      return [this, expectedInstallDir, name](const InstallContext& context) {
        EXPECT_EQ(context.installDir, expectedInstallDir) << name;
        calls.push_back(name);
      };
    };
    RegistrationSteps steps;
    steps.writeUninstallEntry = step("uninstall entry");
    steps.writeInstallRecord = step("install record");
    steps.createShortcuts = step("shortcuts");
    steps.runPostInstallActions = step("post-install");
    return steps;
  }

  void ReportInstallProgress(int percent) override {
    // Only extraction reports, which are below 96, trigger the hook, so registration-phase
    // progress never reaches it.
    if (percent < 96 && duringExtraction) duringExtraction();
    progress.push_back(percent);
    // Extraction percents stay out of calls, so calls shows exactly where 96 and 97 fall among the
    // registration steps.
    if (percent >= 96) calls.push_back("progress " + std::to_string(percent));
  }
  bool OnDownloadProgress(int64_t, int64_t, double) override {
    ++downloadReports;
    return true;
  }
  void ReportFlowEvent(const char* node, const char* fathernode) override {
    calls.push_back(std::string("event ") + node + "/" + fathernode);
  }
  void OnInstallFinished() override {
    calls.push_back("install finished");
    finished = true;
  }
  // A limit of -1 disables that trigger; once a limit is reached, the stop stays requested for
  // every later check.
  bool StopRequested() override {
    return (stopAfterAttempts >= 0 && attempts >= stopAfterAttempts) ||
           (stopAfterProgress >= 0 && static_cast<int>(progress.size()) >= stopAfterProgress);
  }
};

class InstallJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server address comes from the test environment, so without it each test here is skipped
    // rather than failed.
    if (!HaveTestServer()) GTEST_SKIP() << "no test server (run through scripts/test.sh)";
    work_ = workFolder_.pathWithoutSlash();
    // Both folders end with a separator, so the tests append file names to them directly.
    installDir_ = work_ + L"\\install\\";
    CreateDirectoryW(installDir_.c_str(), nullptr);
    tempFolder_ = work_ + L"\\temp\\";
    CreateDirectoryW(tempFolder_.c_str(), nullptr);
  }

  // What the job left in the temporary folder: nothing, if it cleaned up.
  std::vector<std::wstring> LeftInTemp() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((tempFolder_ + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (std::wcscmp(found.cFileName, L".") != 0 && std::wcscmp(found.cFileName, L"..") != 0)
        names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  }

  // Runs a job for the package served as /files/<name> with `content`
  // (`query` appended to its address).
  std::vector<std::string> RunJob(RecordingHost& host, const std::string& name, const std::string& content,
                                  bool serve = true, const std::string& query = "") {
    // With serve false the file is never registered with the server, so requests for this path get
    // a 404.
    std::string path = serve ? ServeFile(name, content) : "/files/" + name;
    std::vector<std::string> dnsTexts;
    InstallContext context;
    context.installDir = installDir_;
    InstallJob job(host, context);
    job.SetRegistrationSteps(host.Steps(installDir_));
    job.SetPackageUrl(ServerUrl("TRUSTED", path + query));
    job.SetTempFolder(tempFolder_);
    // The job reports the DNS server text of each attempt; an empty text means the system
    // resolver.
    job.SetAttemptObserver([&](const std::string& dns) {
      dnsTexts.push_back(dns);
      ++host.attempts;
    });
    // The outcome is kept in the fixture so the tests can check it after RunJob returns only the
    // attempt list.
    outcome_ = job.Run();
    return dnsTexts;
  }

  ScopedTempFolder workFolder_;
  std::wstring work_, installDir_, tempFolder_;
  // Until a job runs, the outcome reads as stopped.
  InstallOutcome outcome_ = InstallOutcome::kStopped;
};

TEST_F(InstallJobTest, ASuccessfulJobRunsEveryStepInOrder) {
  RecordingHost host;
  std::string zip = StoredZip({{"Ostramel.exe", RandomBytes(3000)}, {"data/readme.txt", "hello"}});
  auto attempts = RunJob(host, "job-ok.zip", zip);

  EXPECT_EQ(outcome_, InstallOutcome::kInstalled);
  // The message shows that the first attempt always uses the system resolver and that success ends
  // the attempts there.
  EXPECT_EQ(attempts, std::vector<std::string>{""}) << "one attempt with the system resolver";
  EXPECT_GT(host.downloadReports, 0);
  // Finished once everything is registered, before "succeed" is sent.
  std::vector<std::string> expected = {"uninstall entry", "install record",   "progress 96",
                                       "shortcuts",       "post-install",     "progress 97",
                                       "install finished", "event succeed/install"};
  EXPECT_EQ(host.calls, expected);
  // Extraction reports 50 and 72 for two entries, then 96 and 97.
  EXPECT_EQ(host.progress, (std::vector<int>{50, 72, 96, 97}));
  EXPECT_EQ(ReadWholeFile(installDir_ + L"data\\readme.txt"), "hello");
  EXPECT_TRUE(LeftInTemp().empty()) << "the archive and its folder are gone after the job";
}

TEST_F(InstallJobTest, TheArchiveCannotBeSwappedWhileItIsExtracted) {
  RecordingHost host;
  std::vector<std::wstring> folders;
  int checks = 0;
  // Checks each time an entry is reported that the job's archive stays locked against writing,
  // deleting and renaming during extraction.
  host.duringExtraction = [&] {
    folders = LeftInTemp();
    ASSERT_EQ(folders.size(), 1u) << "one folder of this run's own";
    const std::wstring archive = tempFolder_ + folders[0] + L"\\Corvalen.zip";
    // Asking for every sharing mode means that only the job's own handle, opened without write or
    // delete sharing, can make this open fail.
    HANDLE writer = CreateFileW(archive.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "opened for writing";
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    EXPECT_FALSE(DeleteFileW(archive.c_str()));
    EXPECT_FALSE(MoveFileW(archive.c_str(), (archive + L".moved").c_str()));
    ++checks;
  };
  RunJob(host, "job-held.zip", StoredZip({{"a.txt", RandomBytes(800)}, {"b.txt", "b"}}));
  EXPECT_EQ(outcome_, InstallOutcome::kInstalled);
  // Two entries give two extraction reports, so the hook must have run exactly twice.
  EXPECT_EQ(checks, 2);
  EXPECT_NE(folders[0].find(L"lvpackage."), std::wstring::npos);
  EXPECT_TRUE(LeftInTemp().empty()) << "folder and archive are gone";

  // Each run has a folder of its own.
  RecordingHost second;
  std::vector<std::wstring> secondFolders;
  second.duringExtraction = [&] { secondFolders = LeftInTemp(); };
  // A second job with the same package name must not reuse the first run's folder.
  RunJob(second, "job-held.zip", StoredZip({{"a.txt", RandomBytes(800)}}));
  ASSERT_EQ(secondFolders.size(), 1u);
  EXPECT_NE(secondFolders[0], folders[0]);
}

TEST_F(InstallJobTest, OnlyAUsablePackageEndsTheAttempts) {
  // Ten DNS texts in the exact order the job must try them, repeats included; a package that never
  // proves usable is tried once with each.
  const std::vector<std::string> allServers = {"",          "8.8.8.8",      "114.114.114.114", "101.198.198.198",
                                               "223.5.5.5", "180.76.76.76", "101.226.4.6",     "123.125.81.6",
                                               "101.226.4.6", "101.226.4.6"};
  // A body of 200 status and more than 512 bytes that is not an archive, so size alone must not
  // make the job accept it.
  const std::string busyPage =
      "<html><head><title>Server busy</title></head><body>" + std::string(2000, ' ') + "Please retry.</body></html>";
  const std::string realZip = StoredZip({{"Ostramel.exe", RandomBytes(5000)}, {"b.txt", RandomBytes(700)}});
  struct Case {
    const char* what;
    const char* name;
    std::string content;  // empty = not served at all (404)
    const char* query;
    bool succeeds;
  } cases[] = {
      {"a ZIP archive of exactly 512 bytes is accepted at once", "job-512.zip", ZipOfSize(512), "", true},
      {"one of 511 bytes starts the retries", "job-511.zip", ZipOfSize(511), "", false},
      {"a missing archive fails every attempt", "job-missing.zip", "", "", false},
      {"a busy page sent with status 200", "job-busy.zip", busyPage, "", false},
      {"512 bytes that are not an archive", "job-512.bin", RandomBytes(512), "", false},
      {"a body cut short, without Content-Length", "job-cut.zip", realZip, "?cut=3000", false},
      {"an archive of no entries", "job-empty.zip", EmptyZipWithComment(600), "", false},
      {"a ZIP64 record declaring 2^40 entries", "job-zip64.zip", WithZip64EntryCount(realZip, 1ULL << 40), "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHost host;
    auto attempts = RunJob(host, c.name, c.content, !c.content.empty(), c.query);
    // A package that is never accepted uses all ten entries of allServers.
    const size_t expectedAttempts = c.succeeds ? 1 : 10;
    ASSERT_EQ(attempts.size(), expectedAttempts);
    // The attempts must follow allServers from its start, with none skipped and none reordered.
    EXPECT_EQ(attempts, std::vector<std::string>(allServers.begin(), allServers.begin() + expectedAttempts));
    EXPECT_EQ(host.finished, c.succeeds);
    // This holds for failing attempts as well, so each rejected download must be removed before
    // the next one starts.
    EXPECT_TRUE(LeftInTemp().empty()) << "no attempt leaves its file behind";
    if (c.succeeds) {
      EXPECT_EQ(outcome_, InstallOutcome::kInstalled);
      EXPECT_EQ(host.calls.back(), "event succeed/install");
      EXPECT_EQ(ReadWholeFile(installDir_ + L"a.txt"), std::string(404, 'a'));
    } else {
      EXPECT_EQ(outcome_, InstallOutcome::kDownloadFailed);
      // Ten failed attempts still produce a single error event, and no registration step runs.
      EXPECT_EQ(host.calls, std::vector<std::string>{"event error/install"}) << "exactly one error event";
      EXPECT_TRUE(host.progress.empty()) << "nothing extracted";
    }
  }
}

TEST_F(InstallJobTest, ABrokenPackageChangesNothingAndRegistersNothing) {
  // The earlier installation.
  ASSERT_TRUE(CreateDirectoryW((installDir_ + L"data").c_str(), nullptr));
  const std::string oldExe = RandomBytes(4000), oldData = RandomBytes(900);
  {
    RecordingHost host;
    // The first version installs normally; it is what the broken update must leave untouched.
    RunJob(host, "job-v1.zip", StoredZip({{"Ostramel.exe", oldExe}, {"data/old.txt", oldData}}));
    ASSERT_EQ(outcome_, InstallOutcome::kInstalled);
  }
  // Version 2, whose last entry's data no longer matches its CRC.
  std::string broken = StoredZip({{"Ostramel.exe", RandomBytes(4000)}, {"data/old.txt", "new"},
                                  {"new/added.txt", "added"}, {"last.bin", RandomBytes(3000)}});
  // Flips one byte 100 bytes past the end of the first occurrence of the entry name, which the
  // test relies on being inside that entry's stored data.
  broken[broken.find("last.bin") + 8 + 100] ^= 0x55;

  RecordingHost host;
  auto attempts = RunJob(host, "job-v2.zip", broken);
  EXPECT_EQ(outcome_, InstallOutcome::kPackageBroken);
  EXPECT_EQ(attempts.size(), 1u) << "the download itself was fine";
  EXPECT_EQ(host.calls, std::vector<std::string>{"event error/install"}) << "nothing registered, one error";
  // With four entries the extraction percents are 50, 61 (index 1) and 72 (index 2); the fourth
  // entry fails its check, so no fourth report and no 96 follow.
  EXPECT_EQ(host.progress, (std::vector<int>{50, 61, 72})) << "three entries staged before the broken one";
  EXPECT_EQ(ReadWholeFile(installDir_ + L"Ostramel.exe"), oldExe);
  EXPECT_EQ(ReadWholeFile(installDir_ + L"data\\old.txt"), oldData);
  // A folder that only this package would have added must be removed along with its staged files.
  EXPECT_FALSE(FileExists(installDir_ + L"new")) << "a folder made for the package goes with it";
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((installDir_ + L"*").c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  do names.push_back(found.cFileName);
  while (FindNextFileW(find, &found));
  FindClose(find);
  // The listing includes "." and "..", so four names means only the two earlier items remain.
  EXPECT_EQ(names.size(), 4u) << "., .., Ostramel.exe and data: nothing staged is left";
  EXPECT_TRUE(LeftInTemp().empty());
}

TEST_F(InstallJobTest, AStopRequestEndsTheJobWithoutRegisteringOrReporting) {
  RecordingHost host;
  // The first attempt's observer call sets attempts to 1, so the stop is seen as soon as that
  // attempt ends.
  host.stopAfterAttempts = 1;
  auto attempts = RunJob(host, "job-stop.bin", RandomBytes(100));
  EXPECT_EQ(outcome_, InstallOutcome::kStopped);
  EXPECT_EQ(attempts.size(), 1u) << "no retry after the stop request";
  EXPECT_TRUE(host.calls.empty()) << "no error event for a quit the user asked for";

  RecordingHost late;
  late.stopAfterAttempts = 1;
  // This package is valid, but the stop seen after the download must still prevent extraction and
  // registration, and the archive must still be removed.
  RunJob(late, "job-stop.zip", StoredZip({{"a.txt", RandomBytes(2000)}}));
  EXPECT_EQ(outcome_, InstallOutcome::kStopped);
  EXPECT_TRUE(late.calls.empty()) << "nothing registered after the stop";
  EXPECT_TRUE(late.progress.empty()) << "nothing extracted after the stop";
  EXPECT_TRUE(LeftInTemp().empty()) << "the downloaded archive is not left behind";
}

TEST_F(InstallJobTest, AStopDuringStagingRollsItBack) {
  RecordingHost host;
  // The third extraction report makes StopRequested true, so the job sees the stop before staging
  // a fourth entry.
  host.stopAfterProgress = 3;
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 10; ++i) entries.push_back({"f" + std::to_string(i) + ".txt", RandomBytes(700)});
  RunJob(host, "job-stop-extract.zip", StoredZip(entries));
  EXPECT_EQ(outcome_, InstallOutcome::kStopped);
  // Ten entries give 50, 54 (index 1) and 59 (index 2) before the stop ends staging.
  EXPECT_EQ(host.progress, (std::vector<int>{50, 54, 59})) << "three entries, then the stop";
  EXPECT_FALSE(FileExists(installDir_ + L"f0.txt")) << "what was staged is taken away";
  EXPECT_TRUE(host.calls.empty()) << "nothing registered, no event";
  EXPECT_TRUE(LeftInTemp().empty());
}

TEST_F(InstallJobTest, AStopOnceStagingIsDoneCompletesTheInstallation) {
  // The stop arrives after the last entry is staged: the swap and the
  // registration complete, and "succeed" is still sent.
  RecordingHost host;
  // Three entries give three reports, so the stop becomes visible only after the last entry is
  // already staged.
  host.stopAfterProgress = 3;
  RunJob(host, "job-stop-swap.zip", StoredZip({{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", RandomBytes(600)}}));
  EXPECT_EQ(outcome_, InstallOutcome::kInstalled);
  EXPECT_EQ(ReadWholeFile(installDir_ + L"a.txt"), "a");
  EXPECT_EQ(host.calls.front(), "uninstall entry");
  EXPECT_EQ(host.calls.back(), "event succeed/install");
  EXPECT_TRUE(host.finished);
}

}  // namespace

// The statistics report: URL composition and sign (no server needed), and
// sending, which never fails its caller.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "NetTestSupport.h"
#include "net/StatisticsReport.h"

namespace {

const std::string kTestSalt = "TestSalt-17-chars";

FlowEvent SampleEvent() {
  FlowEvent event;
  event.appid = "zelqa";
  event.node = "install";
  event.fathernode = "inst";
  event.pos = "p1";
  event.installId = "0123456789abcdef0123456789abcdef";
  event.ver = "1.25.7.221";
  event.bdvid = "b7";
  event.time = 1700000000;
  return event;
}

// The product's template with another scheme and host in front of its path.
std::string TemplateAt(const std::string& schemeAndHost, const std::string& path = "") {
  const std::string product = kStatisticsUrlTemplate;
  const size_t pathStart = product.find('/', product.find("://") + 3);
  const size_t queryStart = product.find('?');
  if (path.empty()) return schemeAndHost + product.substr(pathStart);
  return schemeAndHost + path + product.substr(queryStart);
}

TEST(StatisticsReportTest, UrlCarriesTheNineValuesInTemplateOrder) {
  // Sign computed independently: hashlib.md5(b"zelqa" b"0123...cdef"
  // b"install" b"1700000000" b"TestSalt-17-chars").hexdigest()
  EXPECT_EQ(FlowEventUrl(SampleEvent(), TemplateAt("https://stats.example.com"), kTestSalt),
            "https://stats.example.com/api/count/flow?data={\"appid\":\"zelqa\","
            "\"mac\":\"0123456789abcdef0123456789abcdef\",\"appver\":\"1.25.7.221\",\"fathernode\":\"inst\","
            "\"node\":\"install\",\"time\":\"1700000000\",\"pos\":\"p1\","
            "\"sign\":\"3a72f28364508c8b06f3f846a5e461ab\",\"bdvid\":\"b7\"}");
}

TEST(StatisticsReportTest, FieldValuesAsSent) {
  const std::string longPos(1500, 'p');
  const std::string longBdvid(800, 'b');
  struct Case {
    const char* what;
    std::function<void(FlowEvent&)> change;
    std::string fragment;
  } cases[] = {
      {"empty bdvid", [](FlowEvent& e) { e.bdvid = ""; }, "\"bdvid\":\"empty\"}"},
      {"bdvid \"empty\"", [](FlowEvent& e) { e.bdvid = "empty"; }, "\"bdvid\":\"empty\"}"},
      {"window-opened event",
       [](FlowEvent& e) {
         e.node = "inst";
         e.fathernode = "";
       },
       "\"fathernode\":\"\",\"node\":\"inst\""},
      {"no file version", [](FlowEvent& e) { e.ver = ""; }, "\"appver\":\"\""},
      {"spaces in pos", [](FlowEvent& e) { e.pos = " a b "; }, "\"pos\":\"%20a%20b%20\""},
      {"other characters unescaped", [](FlowEvent& e) { e.pos = "a+b&c#d%41"; }, "\"pos\":\"a+b&c#d%41\""},
      {"long pos kept whole", [&](FlowEvent& e) { e.pos = longPos; }, "\"pos\":\"" + longPos + "\""},
      {"long bdvid kept whole", [&](FlowEvent& e) { e.bdvid = longBdvid; }, "\"bdvid\":\"" + longBdvid + "\"}"},
      {"time without padding", [](FlowEvent& e) { e.time = 7; }, "\"time\":\"7\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowEvent event = SampleEvent();
    c.change(event);
    const std::string url = FlowEventUrl(event, TemplateAt("https://stats.example.com"), kTestSalt);
    EXPECT_NE(url.find(c.fragment), std::string::npos) << url;
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
    EXPECT_EQ(url.rfind("https://stats.example.com/api/count/flow?data={\"appid\":\"zelqa\",", 0), 0u) << url;
  }
}

TEST(StatisticsReportTest, SignCoversAppidInstallIdNodeTimeAndSaltOnly) {
  const std::string base = FlowEventSign(SampleEvent(), kTestSalt);
  ASSERT_EQ(base, "3a72f28364508c8b06f3f846a5e461ab");
  struct Case {
    const char* what;
    std::function<void(FlowEvent&)> change;
    bool signChanges;
  } cases[] = {
      {"pos", [](FlowEvent& e) { e.pos = "other pos"; }, false},
      {"ver", [](FlowEvent& e) { e.ver = ""; }, false},
      {"bdvid", [](FlowEvent& e) { e.bdvid = ""; }, false},
      {"fathernode", [](FlowEvent& e) { e.fathernode = "install"; }, false},
      {"one second later", [](FlowEvent& e) { e.time += 1; }, true},
      {"node", [](FlowEvent& e) { e.node = "succeed"; }, true},
      {"appid", [](FlowEvent& e) { e.appid = "other"; }, true},
      {"installId", [](FlowEvent& e) { e.installId[0] = 'f'; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowEvent event = SampleEvent();
    c.change(event);
    EXPECT_EQ(FlowEventSign(event, kTestSalt) != base, c.signChanges);
  }
  EXPECT_NE(FlowEventSign(SampleEvent(), "OtherSalt-17chars"), base);
}

TEST(StatisticsReportTest, SendingReturnsWhateverTheServerDoes) {
  if (!HaveTestServer()) GTEST_SKIP() << "no test server";
  const std::string marker = "send-" + std::to_string(SecondsSince1970());
  struct Case {
    const char* what;
    std::string urlTemplate;
    bool recorded;
  } cases[] = {
      {"answered", TemplateAt("https://" + ServerHost("TRUSTED")), true},
      {"status 404", TemplateAt("https://" + ServerHost("TRUSTED"), "/status/404"), false},
      {"connection refused", TemplateAt("https://127.0.0.1:" + std::to_string(ClosedPort())), false},
      {"untrusted certificate", TemplateAt("https://" + ServerHost("UNTRUSTED")), false},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowEvent event = SampleEvent();
    event.installId = marker + "-" + std::to_string(++row);
    event.time = SecondsSince1970();
    SendFlowEvent(event, c.urlTemplate);
    const std::string records = ServerText("/__records");
    EXPECT_EQ(records.find(event.installId) != std::string::npos, c.recorded);
  }
}

}  // namespace

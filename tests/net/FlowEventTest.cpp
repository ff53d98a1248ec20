#include "net/FlowEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SampleFlowEvent.h"

namespace {

TEST(FlowEventTest, UrlCarriesTheNineValuesInTemplateOrder) {
  // Sign computed independently: hashlib.md5(b"zelqa" b"0123...cdef"
  // b"install" b"1700000000" b"TestSalt-17-chars").hexdigest()
  EXPECT_EQ(FlowEventUrl(SampleEvent(), TemplateAt("https://stats.example.com"), kTestSalt),
            "https://stats.example.com/api/count/flow?data={\"appid\":\"zelqa\","
            "\"mac\":\"0123456789abcdef0123456789abcdef\",\"appver\":\"1.25.7.221\",\"fathernode\":\"inst\","
            "\"node\":\"install\",\"time\":\"1700000000\",\"pos\":\"p1\","
            "\"sign\":\"3a72f28364508c8b06f3f846a5e461ab\",\"bdvid\":\"b7\"}");
}

TEST(FlowEventTest, FieldValuesAsSent) {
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

TEST(FlowEventTest, SignCoversAppidInstallIdNodeTimeAndSaltOnly) {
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

}  // namespace

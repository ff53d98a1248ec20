/*
 * Checks FlowEventUrl and FlowEventSign on the event from SampleEvent with the fixed test salt.
 * One test pins the whole URL: the values go, in template order, into a JSON object in the data
 * parameter, with the MD5 sign between pos and bdvid. Table-driven tests copy the sample, change
 * one field and look for the fragment it should produce: "empty" for a blank bdvid,
 * percent-encoding for spaces, URL delimiters, control and high bytes, and printable punctuation
 * left as it is. Another test decodes the query the way a server does and compares it byte for
 * byte. The last test shows which fields the sign covers.
 */
#include "net/FlowEvent.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "SampleFlowEvent.h"

namespace {

// The sign here equals the base sign asserted in the sign test below. The appver key carries ver.
TEST(FlowEventTest, UrlCarriesTheNineValuesInTemplateOrder) {
  // Sign computed independently: hashlib.md5(b"zelqa" b"0123...cdef"
  // b"install" b"1700000000" b"TestSalt-17-chars").hexdigest()
  EXPECT_EQ(FlowEventUrl(SampleEvent(), TemplateAt("https://stats.example.com"), kTestSalt),
            "https://stats.example.com/api/count/flow?data={\"appid\":\"zelqa\","
            "\"mac\":\"0123456789abcdef0123456789abcdef\",\"appver\":\"1.25.7.221\",\"fathernode\":\"inst\","
            "\"node\":\"install\",\"time\":\"1700000000\",\"pos\":\"p1\","
            "\"sign\":\"3a72f28364508c8b06f3f846a5e461ab\",\"bdvid\":\"b7\"}");
}

// A blank bdvid and the literal text "empty" produce the same fragment, so the receiver cannot
// tell them apart.
TEST(FlowEventTest, FieldValuesAsSent) {
  // Lengths of 1500 and 800 show that no field is cut short.
  const std::string longPos(1500, 'p');
  const std::string longBdvid(800, 'b');
  // what names the row in the trace, change edits a fresh copy of the sample, and fragment must
  // occur somewhere in the URL.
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
      {"URL delimiters percent-encoded", [](FlowEvent& e) { e.pos = "a+b&c#d%41"; }, "\"pos\":\"a%2Bb%26c%23d%2541\""},
      {"code-page bytes percent-encoded", [](FlowEvent& e) { e.bdvid = "\xD6\xD0\xCE\xC4"; },
       "\"bdvid\":\"%D6%D0%CE%C4\"}"},
      {"control bytes and DEL percent-encoded", [](FlowEvent& e) { e.pos = std::string("a\0b\t\r\n\x7F", 7); },
       "\"pos\":\"a%00b%09%0D%0A%7F\""},
      {"other printable ASCII as it is", [](FlowEvent& e) { e.pos = "a-b.c_d~e!$'()*,;=:@/?[]"; },
       "\"pos\":\"a-b.c_d~e!$'()*,;=:@/?[]\""},
      {"every field encoded, not only pos", [](FlowEvent& e) { e.ver = "1#2"; }, "\"appver\":\"1%232\""},
      {"long pos kept whole", [&](FlowEvent& e) { e.pos = longPos; }, "\"pos\":\"" + longPos + "\""},
      {"long bdvid kept whole", [&](FlowEvent& e) { e.bdvid = longBdvid; }, "\"bdvid\":\"" + longBdvid + "\"}"},
      {"time without padding", [](FlowEvent& e) { e.time = 7; }, "\"time\":\"7\""},
  };
  // Each row starts from a new sample, so no change carries over into the next row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowEvent event = SampleEvent();
    c.change(event);
    const std::string url = FlowEventUrl(event, TemplateAt("https://stats.example.com"), kTestSalt);
    EXPECT_NE(url.find(c.fragment), std::string::npos) << url;
    // A raw space would split the request line, so none may appear in any row.
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
    // rfind starting at position 0 can only match at index 0, so this checks that the URL starts
    // with the template and appid.
    EXPECT_EQ(url.rfind("https://stats.example.com/api/count/flow?data={\"appid\":\"zelqa\",", 0), 0u) << url;
  }
}

// Percent-decodes as a server does (without reading "+" as a space, which
// the sender never leaves unescaped).
std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // A '%' counts as an escape only when two hex digits follow it; "%4" at the end or "%%%" is
    // copied literally.
    if (text[i] == '%' && i + 2 < text.size() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      // This skips the two digits, and the loop's ++i then moves past the escape.
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The first value holds all 256 byte values, including NUL, '%' and '"'.
TEST(FlowEventTest, DecodedQueryHoldsEveryValueByteForByte) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  // "%%%" shows that a percent sign is itself escaped; quotes are not JSON-escaped and come back
  // as they were.
  const std::string values[] = {everyByte, "Setup a#b&c+d%41", "%%%", "\xB0\xB2\xD7\xB0 x", "\"quoted\""};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    FlowEvent event = SampleEvent();
    event.pos = value;
    event.bdvid = value + "!";
    const std::string url = FlowEventUrl(event, TemplateAt("https://stats.example.com"), kTestSalt);
    const std::string query = url.substr(url.find('?') + 1);
    // Nothing in the query ends it, splits it or reads as another character.
    for (char c : std::string(" #+\x7F")) EXPECT_EQ(query.find(c), std::string::npos) << int(c);
    // A raw '&' would start another query parameter.
    EXPECT_EQ(query.find('&'), std::string::npos);
    // Every byte left in the query must be printable ASCII, from 0x21 to 0x7E.
    for (unsigned char c : query) EXPECT_TRUE(c > 0x20 && c < 0x7F) << int(c);
    const std::string decoded = PercentDecode(query);
    // pos is followed directly by the sign. The sign ignores pos, so it is computed again for each
    // event.
    EXPECT_NE(decoded.find("\"pos\":\"" + value + "\",\"sign\":\"" + FlowEventSign(event, kTestSalt) + "\""),
              std::string::npos);
    EXPECT_NE(decoded.find("\"bdvid\":\"" + value + "!\"}"), std::string::npos);
  }
}

// The sign is an MD5 over appid, installId, node, time and salt. Each row changes one field and
// states whether the sign must change.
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
  // A different salt alone changes the sign as well.
  EXPECT_NE(FlowEventSign(SampleEvent(), "OtherSalt-17chars"), base);
}

}  // namespace

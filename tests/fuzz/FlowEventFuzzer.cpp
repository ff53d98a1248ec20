// Fuzz target: the statistics URL built from any field values. Whatever the
// values hold, the query must neither end, split nor change its characters
// on the way, and a server that percent-decodes it must read every value
// back byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/FlowEvent.h"

namespace {

std::string PercentDecode(const std::string& text) {
  auto hex = [](char c) { return c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10; };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Fields separated by 0xFF bytes: pos, bdvid, ver, fathernode.
  std::string fields[4];
  size_t field = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && field < 3)
      ++field;
    else
      fields[field] += static_cast<char>(data[i]);
  }
  FlowEvent event;
  event.appid = "zelqa";
  event.node = "install";
  event.installId = "0123456789abcdef0123456789abcdef";
  event.time = 1700000000;
  event.pos = fields[0];
  event.bdvid = fields[1];
  event.ver = fields[2];
  event.fathernode = fields[3];
  const std::string salt = "SaltOfSeventeen17";
  const std::string url = FlowEventUrl(event,
                                       "https://s.example/api/count/flow?data={\"appid\":\"%s\",\"mac\":\"%s\","
                                       "\"appver\":\"%s\",\"fathernode\":\"%s\",\"node\":\"%s\",\"time\":\"%s\","
                                       "\"pos\":\"%s\",\"sign\":\"%s\",\"bdvid\":\"%s\"}",
                                       salt);
  const std::string prefix = "https://s.example/api/count/flow?data=";
  if (url.compare(0, prefix.size(), prefix) != 0) __builtin_trap();
  const std::string query = url.substr(prefix.size());
  for (unsigned char c : query)
    if (c <= 0x20 || c >= 0x7F || c == '#' || c == '&' || c == '+') __builtin_trap();
  const std::string expected = "{\"appid\":\"zelqa\",\"mac\":\"" + event.installId + "\",\"appver\":\"" + event.ver +
                               "\",\"fathernode\":\"" + event.fathernode + "\",\"node\":\"install\",\"time\":\"1700000000\","
                               "\"pos\":\"" + event.pos + "\",\"sign\":\"" + FlowEventSign(event, salt) +
                               "\",\"bdvid\":\"" + (event.bdvid.empty() ? std::string("empty") : event.bdvid) + "\"}";
  if (PercentDecode(query) != expected) __builtin_trap();
  return 0;
}

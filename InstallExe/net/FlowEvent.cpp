#include "net/FlowEvent.h"

#include <initializer_list>

#include "system/Md5.h"

namespace {

// Counts the "%s" slots of a template and fails on any other '%', so the
// server's URL format cannot drift from the values filled in below.
constexpr int CountSlots(const char* text) {
  int slots = 0;
  for (; *text; ++text) {
    if (*text != '%') continue;
    if (text[1] != 's') return -1;
    ++slots;
    ++text;
  }
  return slots;
}
static_assert(CountSlots(kStatisticsUrlTemplate) == 9, "the statistics URL carries nine values, each as %s");

// Puts the values in place of the template's "%s", in order, into a string
// that grows as needed: the channel fields come from the installer's file
// name and have no length limit.
std::string FillSlots(const std::string& urlTemplate, std::initializer_list<const std::string*> values) {
  std::string out;
  auto next = values.begin();
  for (size_t i = 0; i < urlTemplate.size(); ++i) {
    if (urlTemplate[i] == '%' && i + 1 < urlTemplate.size() && urlTemplate[i + 1] == 's' && next != values.end()) {
      out += **next++;
      ++i;
    } else {
      out += urlTemplate[i];
    }
  }
  return out;
}

// A value's bytes as the server must decode them: every byte that would end
// the query or the parameter ("#", "&"), be read as another character ("+" as
// a space, "%" as the start of an escape, a space), or is not plain printable
// ASCII (control bytes, DEL, and the code-page bytes from 0x80 up, which a
// server may otherwise re-decode) goes as %XX with upper-case digits. The
// JSON's own punctuation comes from the template and is left as it is.
std::string PercentEncodeValue(const std::string& value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7F || c == '#' || c == '&' || c == '+' || c == '%') {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string FlowEventSign(const FlowEvent& event, const std::string& salt) {
  Md5 md5;
  md5.Update(event.appid);
  md5.Update(event.installId);
  md5.Update(event.node);
  md5.Update(std::to_string(event.time));
  md5.Update(salt);
  return md5.HexDigest();
}

std::string FlowEventUrl(const FlowEvent& event, const std::string& urlTemplate, const std::string& salt) {
  const std::string timeText = std::to_string(event.time);
  const std::string sign = FlowEventSign(event, salt);
  const std::string bdvidText = event.bdvid.empty() ? std::string("empty") : event.bdvid;
  std::string values[] = {event.appid, event.installId, event.ver, event.fathernode, event.node,
                          timeText,    event.pos,       sign,      bdvidText};
  for (std::string& value : values) value = PercentEncodeValue(value);
  return FillSlots(urlTemplate, {&values[0], &values[1], &values[2], &values[3], &values[4], &values[5],
                                 &values[6], &values[7], &values[8]});
}

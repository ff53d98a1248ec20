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

std::string SpacesAsPercent20(const std::string& url) {
  std::string out;
  out.reserve(url.size());
  for (char c : url) {
    if (c == ' ')
      out += "%20";
    else
      out += c;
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
  return SpacesAsPercent20(FillSlots(urlTemplate, {&event.appid, &event.installId, &event.ver, &event.fathernode,
                                                   &event.node, &timeText, &event.pos, &sign, &bdvidText}));
}

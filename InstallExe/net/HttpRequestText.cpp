#include "net/HttpRequestText.h"

namespace {

// The installer presents itself to the vendor's servers as a desktop browser.
constexpr char kUserAgentLine[] =
    "User-Agent: Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/70.0.3538.25 Safari/537.36 Core/1.70.3878.400 QQBrowser/10.8.4518.400";

}  // namespace

std::string EffectiveUrl(const std::string& url) {
  if (url.find("http://") != std::string::npos || url.find("https://") != std::string::npos) return url;
  // Every transfer is HTTPS only: an address without a scheme means HTTPS.
  return "https://" + url;
}

std::optional<std::string> HostPartOf(const std::string& url) {
  // Only the space character is trimmed: other white space is not expected
  // in the addresses the installer builds.
  const size_t first = url.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const size_t last = url.find_last_not_of(' ');
  const std::string trimmed = url.substr(first, last - first + 1);

  const size_t separator = trimmed.find("://");
  if (separator == std::string::npos) return std::nullopt;
  const size_t hostStart = separator + 3;
  const size_t hostEnd = trimmed.find('/', hostStart);
  return trimmed.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
}

std::vector<std::string> RequestHeaderLines(const std::string& url) {
  std::vector<std::string> lines{"Accept: */*", "Accept-Language: zh-CN", kUserAgentLine};
  if (std::optional<std::string> host = HostPartOf(url)) lines.push_back("Host: " + *host);
  lines.push_back("Connection: Keep-Alive");
  return lines;
}

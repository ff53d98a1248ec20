#include "net/StatisticsReport.h"

#include <chrono>

#include "net/HttpClient.h"

int64_t SecondsSince1970() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void SendFlowEvent(const FlowEvent& event, const std::string& urlTemplate) {
  const std::string url = FlowEventUrl(event, urlTemplate);
  HttpClient client;
  // A report that cannot be sent is dropped: it must never hold up or change
  // the installation.
  if (!client.InitLibCurl()) return;
  std::string ignoredResult;
  client.HttpGet(url, ignoredResult, std::wstring());
}

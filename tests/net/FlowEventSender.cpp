// Sends one statistics event to the local test server, for the end-to-end
// test that checks what the server receives with independent tools.
//   flow_event_sender PORT APPID NODE FATHERNODE POS INSTALLID VER BDVID [TIME]
// Without TIME the current time is used. Prints the URL sent.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "net/StatisticsReport.h"

int main(int argc, char** argv) {
  if (argc != 9 && argc != 10) {
    std::fprintf(stderr, "usage: flow_event_sender PORT APPID NODE FATHERNODE POS INSTALLID VER BDVID [TIME]\n");
    return 2;
  }
  FlowEvent event;
  event.appid = argv[2];
  event.node = argv[3];
  event.fathernode = argv[4];
  event.pos = argv[5];
  event.installId = argv[6];
  event.ver = argv[7];
  event.bdvid = argv[8];
  event.time = argc == 10 ? std::strtoll(argv[9], nullptr, 10) : SecondsSince1970();

  // The product's template, pointed at the test server.
  const std::string product = kStatisticsUrlTemplate;
  const std::string urlTemplate =
      "https://127.0.0.1:" + std::string(argv[1]) + product.substr(product.find('/', product.find("://") + 3));
  std::printf("%s\n", FlowEventUrl(event, urlTemplate).c_str());
  SendFlowEvent(event, urlTemplate);
  return 0;
}

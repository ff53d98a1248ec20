// A sample event and templates for the statistics tests.
#pragma once

#include <string>

#include "net/FlowEvent.h"

inline const std::string kTestSalt = "TestSalt-17-chars";

inline FlowEvent SampleEvent() {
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
inline std::string TemplateAt(const std::string& schemeAndHost, const std::string& path = "") {
  const std::string product = kStatisticsUrlTemplate;
  const size_t pathStart = product.find('/', product.find("://") + 3);
  const size_t queryStart = product.find('?');
  if (path.empty()) return schemeAndHost + product.substr(pathStart);
  return schemeAndHost + path + product.substr(queryStart);
}

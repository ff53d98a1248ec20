// One install-funnel event and the signed request URL that reports it: pure
// text building, sent by StatisticsReport.
#pragma once

#include <cstdint>
#include <string>

#include "product/ProductConstants.h"

struct FlowEvent {
  std::string appid;       // the product's application id
  std::string node;        // event name: "inst", "install", "iclose", "error", "succeed"
  std::string fathernode;  // event group, empty for "inst"
  std::string pos;         // channel field of the installer's file name
  std::string installId;   // per-user install identifier, 32 hex digits
  std::string ver;         // the installer's own file version, may be empty
  std::string bdvid;       // channel field of the installer's file name, may be empty
  int64_t time = 0;        // seconds since 1970-01-01 00:00 UTC
};

// The event's sign: lower-case hex MD5 of appid, installId, node, the time's
// decimal digits and `salt`, concatenated without separators.
std::string FlowEventSign(const FlowEvent& event, const std::string& salt = kStatisticsSalt);

// The request URL: `urlTemplate` with its nine "%s" filled in order (appid,
// installId, ver, fathernode, node, time, pos, sign, bdvid or "empty" when
// bdvid is empty), each value percent-encoded byte for byte where it would
// otherwise change the URL's meaning (space, "#", "&", "+", "%", control
// bytes, DEL and bytes from 0x80 up, as %XX), so a server that decodes the
// query sees exactly the value's bytes. The template's own text is not
// escaped. Values of any length are kept whole.
std::string FlowEventUrl(const FlowEvent& event, const std::string& urlTemplate = kStatisticsUrlTemplate,
                         const std::string& salt = kStatisticsSalt);

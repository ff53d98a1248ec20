// The statistics report of one install-funnel event: a signed HTTPS GET whose
// query carries the event as a JSON object. The installer window's
// ReportFlowEvent fills a FlowEvent from its install context and calls
// SendFlowEvent.
#pragma once

#include <cstdint>
#include <string>

#include "product/ProductConstants.h"
#include "net/FlowEvent.h"

// The current system time in seconds since 1970-01-01 00:00 UTC.
int64_t SecondsSince1970();

// Sends the event synchronously with a client of its own and returns when the
// request has ended, whatever its outcome (at most about 30 seconds).
void SendFlowEvent(const FlowEvent& event, const std::string& urlTemplate = kStatisticsUrlTemplate);

// The install funnel's statistics events as the installer window sends them:
// every event carries the same identity fields of the install context.
#pragma once

#include <cstdint>

#include "install/InstallContext.h"
#include "net/FlowEventQueue.h"
#include "net/StatisticsReport.h"

// The event `node` in group `fathernode` for this installation, stamped with
// the current time.
FlowEvent ContextFlowEvent(const InstallContext& context, const char* node, const char* fathernode);

// Queues that event behind the ones posted before it and returns at once
// with its number in `queue`. A lost statistics request never stops the
// installation.
uint64_t PostFlowEvent(FlowEventQueue& queue, const InstallContext& context, const char* node,
                       const char* fathernode);

// Sends the window-opened event ("inst") one second from now on a detached
// thread of its own. The thread gets a copy of the event, so it reads nothing
// of a window that may be gone by then. When no thread can be started the
// event is not sent; the window opens all the same.
void ReportWindowOpenedLater(const InstallContext& context);

#include "window/FlowReport.h"

#include <windows.h>

#include "base/DetachedThread.h"

FlowEvent ContextFlowEvent(const InstallContext& context, const char* node, const char* fathernode) {
  FlowEvent event;
  event.appid = context.appId;
  event.node = node;
  event.fathernode = fathernode;
  event.pos = context.pos;
  event.installId = context.installId;
  event.ver = context.ver;
  event.bdvid = context.bdvid;
  event.time = SecondsSince1970();
  return event;
}

uint64_t PostFlowEvent(FlowEventQueue& queue, const InstallContext& context, const char* node,
                       const char* fathernode) {
  return queue.Post(ContextFlowEvent(context, node, fathernode));
}

void ReportWindowOpenedLater(const InstallContext& context) {
  // Stamped when sent, not now: the time says when the report left.
  FlowEvent event = ContextFlowEvent(context, "inst", "");
  // Out of threads: the report is lost, the installer goes on.
  nbase::StartDetachedThread([event]() mutable {
    Sleep(1000);
    event.time = SecondsSince1970();
    SendFlowEvent(event);
  });
}

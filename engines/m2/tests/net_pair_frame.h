// One frame of a pair side's network layer: its timers and error check, the
// host's wireless manager's answers, and the frame's wait.
#pragma once
#include "net_pair_side.h"
#include "sim7/wmsp.h"
#include "m2/qjl_net.h"
#include "m2/services.h"

namespace m2pair {
inline void NetFrame() {
  QZ_NS::NetDefine_Update();
  QZ_NS::QJL_NetErrUpdate();
  SIM_WmStep();
  FrameWait();
}
} // namespace m2pair

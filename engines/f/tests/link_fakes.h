// The communication system as the link cases fake it through the linker
// wraps: the command table handed over, the own net id, the sends taken,
// the sync points, and the players connected with their information.
#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "f/player.h"
#include "f/services.h"

namespace ftest {

struct LinkComm {
  const QZ_NS::CommCmdTable *table = nullptr;
  void *context = nullptr;
  int netId = 0;
  int ringFree = QZ_NS::COMM_SEND_RING_FREE;
  bool sync = true, sendOK = true;
  u32 connected = 1;  // bit n: net id n connected
  std::vector<std::pair<int, std::vector<u8>>> sent;
  std::vector<int> syncsStarted;
  // Called when a table is registered, as the screen that registers it
  // would go on.
  std::function<void(const QZ_NS::CommCmdTable *, void *)> onRegister;
};
// Set by a case for the table, net id, sends and sync points; null leaves
// the real functions.
extern LinkComm *gLinkComm;

struct LinkFake {
  bool on = false;
  s32 connected = 1;
  // The net ids below this have their information.
  s32 infos = 4;
  std::vector<s32> statuses;
  QZ_NS::TrainerInfo players[4] = {};
  std::vector<std::pair<s32, s32>> registered;  // net id, slot
  u32 wirelessBits = 1;  // the wireless manager's connected bitmap
  std::vector<int> maxConnections;  // the connection limits set, in order (on or not)
};
// On: the players connected and their information.
extern LinkFake gLink;

// The communication errors raised, in order.
extern std::vector<u32> gCommErrors;

}  // namespace ftest

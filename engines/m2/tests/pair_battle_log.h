// What a pair side tells of a linked battle it fought: the HP losses of
// every command queue its own player client was sent (one line a turn, the
// same on both machines), and the linked battle process's result screens.
#pragma once
#include <string>
#include <vector>

#include "btl_server_support.h"
#include "net_pair_side.h"
#include "m2/battle_proc.h"
#include "m2/btl_client.h"
#include "m2/btl_server.h"
#include "m2/proc.h"

namespace m2pair {

// The command queues the own machine's player client takes, in order.
inline std::vector<std::vector<u8>> gBattleQueues;
inline u32 gBattleClient;
inline void BattleRecvHook(u32 client, u32 command, const void *data, u32 length) {
  if (client == gBattleClient && command == QZ_NS::SVCMD_SERVER_QUEUE)
    gBattleQueues.emplace_back((const u8 *)data, (const u8 *)data + length);
}
// Starts keeping the queues of client `client`.
inline void KeepBattleQueues(u32 client) {
  gBattleClient = client;
  gBattleQueues.clear();
  QZ_NS::BattleClient_SetRecvHook(BattleRecvHook);
}

// The HP losses of each command queue the own client was sent that has any,
// in order: one a turn.
inline void SayTurnLosses() {
  u32 turn = 0;
  std::string losses;
  for (const std::vector<u8> &q : gBattleQueues) {
    for (const m2test::ServerCmd &c : m2test::DecodeServerCmds(q.data(), (u32)q.size()))
      if (c.cmd == 1 && c.args.size() == 2)
        losses += " " + std::to_string(c.args[0]) + ":" + std::to_string(c.args[1]);
    if (!losses.empty()) {
      Say("turn " + std::to_string(++turn) + " losses" + losses);
      losses.clear();
    }
  }
}

// The linked battle process's private manager's current process (its
// screens and the battle), while the linked battle process is `mgr`'s.
inline QZ_NS::QJL_Proc *LinkedBattleSubProc(QZ_NS::QJL_ProcMgr *mgr) {
  QZ_NS::QJL_Proc *p = mgr ? mgr->current : nullptr;
  if (!p || p->funcs.init != QZ_NS::data_ov010_0215039c.init || !p->work) return nullptr;
  QZ_NS::QJL_ProcMgr *sub = *(QZ_NS::QJL_ProcMgr **)p->work;
  return sub ? sub->current : nullptr;
}

}  // namespace m2pair

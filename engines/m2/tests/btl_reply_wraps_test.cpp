// The replies the battle cases script for the action selection: the player's
// client hands the next queued one to its reply hook in place of what its
// pages chose, so a case decides the turns without driving the pages.
#include <cstring>

#include "base/machine_mem.h"
#include "m2/btl_adapter.h"
#include "m2/btl_client.h"

namespace QZ_NS {

enum : u32 { SCRIPTED_TURNS = 16, SCRIPTED_BYTES = 24 };

// By client: byte 0 the length, then the reply's bytes; the clients take
// them in order, battle after battle (btl_server_support.h queues them).
QZ_MACHBSS u8 gBtlScriptedReplies[BTL_CLIENTS][SCRIPTED_TURNS][SCRIPTED_BYTES];
QZ_MACHBSS u8 gBtlScriptedCount[BTL_CLIENTS];
QZ_MACHBSS u8 gBtlScriptedRead[BTL_CLIENTS];
QZ_MACHBSS static u8 sScripted[BTL_CLIENTS][SCRIPTED_BYTES];
// What the player's client sent, reply after reply: a byte 1 for an action
// selection's (0 any other), the length, then the bytes.
QZ_MACHBSS u8 gBtlPlayerReplies[0x800];
QZ_MACHBSS u32 gBtlPlayerRepliesLength;

static void LogPlayerReply(const BattleClient *client, const void *reply, u32 length) {
  if (client->kind != CLIENT_KIND_PLAYER || length > 255 || gBtlPlayerRepliesLength + 2 + length > sizeof gBtlPlayerReplies)
    return;
  u8 *at = gBtlPlayerReplies + gBtlPlayerRepliesLength;
  at[0] = client->proc == BattleClient_PlayerSelectAction ? 1 : 0;
  at[1] = (u8)length;
  if (length) std::memcpy(at + 2, reply, length);
  gBtlPlayerRepliesLength += 2 + length;
}

} // namespace QZ_NS

extern "C" {
BOOL __real__ZN3kav14PortSweep_SendEPNS_12BattleClientEPNS_10BtlAdapterEPKvj(QZ_NS::BattleClient *, QZ_NS::BtlAdapter *,
                                                                             const void *, u32);
BOOL __wrap__ZN3kav14PortSweep_SendEPNS_12BattleClientEPNS_10BtlAdapterEPKvj(QZ_NS::BattleClient *client,
                                                                             QZ_NS::BtlAdapter *adapter,
                                                                             const void *reply, u32 length) {
  using namespace QZ_NS;
  const u32 id = client->clientId;
  if (client->kind == CLIENT_KIND_PLAYER && client->proc == BattleClient_PlayerSelectAction && id < BTL_CLIENTS &&
      gBtlScriptedRead[id] < gBtlScriptedCount[id] && gBtlScriptedRead[id] < SCRIPTED_TURNS) {
    const u8 *scripted = gBtlScriptedReplies[id][gBtlScriptedRead[id]];
    const u32 n = scripted[0] < SCRIPTED_BYTES ? scripted[0] : SCRIPTED_BYTES - 1;
    std::memcpy(sScripted[id], scripted + 1, n);
    if (!__real__ZN3kav14PortSweep_SendEPNS_12BattleClientEPNS_10BtlAdapterEPKvj(client, adapter, sScripted[id], n))
      return FALSE;
    gBtlScriptedRead[id]++;
    return TRUE;
  }
  const BOOL sent = __real__ZN3kav14PortSweep_SendEPNS_12BattleClientEPNS_10BtlAdapterEPKvj(client, adapter, reply, length);
  if (sent) LogPlayerReply(client, reply, length);
  return sent;
}
}

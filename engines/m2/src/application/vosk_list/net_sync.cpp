// The link timing of the battle selections: every machine runs the party
// list, and they agree that all are ready to exchange their "done"
// messages and that all have finished choosing. The state lives in the
// list's parameter; a network error lets every wait pass.
#include <cstdio>

#include "base/machine_mem.h"

#include "m2/battle_proc.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/net_command.h"
#include "m2/services.h"
#include "m2/vosk_list.h"

namespace QZ_NS {

namespace {
enum : u32 {
  SYNC_GROUP = 45,
  SYNC_COMMAND = 0x2D00,
  SYNC_COMMANDS = 1,
  READY_TIMING = 1,
  PAYLOAD_BYTES = 4,
  KIND_DONE = 0,
  SENDERS_MAX = 8,
};
enum : u8 { STATE_START = 0, STATE_SENT = 1, STATE_READY = 2 };
} // namespace

QZ_MACHDATA NetCommandRow NetSync_CommandTable[SYNC_COMMANDS] = {{NetSync_RecvCallback, nullptr}};

// The machines whose "done" has been counted, so that a repeated message
// counts once.
QZ_MACHBSS static u8 sDoneSenders;

void NetSync_Init(VoskListParam *param) {
  param->syncState = STATE_START;
  sDoneSenders = 0;
}

void NetSync_Update(VoskListParam *param) {
  switch (param->syncState) {
  case STATE_START:
    NetHandle_SendTimingPair(NetHandle_GetOwn(), READY_TIMING, SYNC_GROUP);
    param->syncState = STATE_SENT;
    break;
  case STATE_SENT:
    if (NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), READY_TIMING, SYNC_GROUP)) {
      NetCommand_AddTable(SYNC_COMMAND, NetSync_CommandTable, SYNC_COMMANDS, param);
      param->syncState = STATE_READY;
    }
    break;
  default:
    break;
  }
  if (QJL_NetErrCheck() && !param->syncFailed) param->syncFailed = 1;
}

void NetSync_Exit(void) { NetCommand_RemoveTable(SYNC_COMMAND); }

BOOL NetSync_Send(VoskListParam *param, u8 kind, u16 value) {
  if (param->syncState != STATE_READY) return FALSE;
  const u8 payload[PAYLOAD_BYTES] = {(u8)value, (u8)(value >> 8), kind, 0};
  return QJL_NetSendCommandToMachine(NetHandle_GetOwn(), NET_ALL_MACHINES, SYNC_COMMAND, PAYLOAD_BYTES, payload, 0,
                                     0, FALSE);
}

void NetSync_StartTiming(u32 number) { NetHandle_SendTimingPair(NetHandle_GetOwn(), number, SYNC_GROUP); }

BOOL NetSync_IsTimingDone(const VoskListParam *param, u32 number) {
  return param->syncFailed || NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), number, SYNC_GROUP);
}

// A partner's message is outside input: a short one, one from a machine the
// link doesn't hold, or a second "done" from the same machine counts nothing.
void NetSync_RecvCallback(s32 netId, s32 size, const void *data, void *work, void *) {
  VoskListParam *param = (VoskListParam *)work;
  if (!param || !data || size < (s32)PAYLOAD_BYTES) {
    std::fprintf(stderr, "qzport: a link timing message of %d bytes is dropped\n", (int)size);
    return;
  }
  if (((const u8 *)data)[2] != KIND_DONE) return;
  u32 machines = QJL_NetGetNegotiatedCount();
  if (machines > SENDERS_MAX) machines = SENDERS_MAX;
  if (netId < 0 || (u32)netId >= machines) {
    std::fprintf(stderr, "qzport: a link timing message from machine %d of %u is dropped\n", (int)netId,
                 (unsigned)machines);
    return;
  }
  const u8 bit = (u8)(1u << netId);
  if (sDoneSenders & bit) return;
  sDoneSenders |= bit;
  if (param->syncDoneCount < machines) param->syncDoneCount++;
}

} // namespace QZ_NS

// The battler message channel between the battle engine and the battlers'
// presentation: framed messages through two byte rings of the battle
// record, locally or, in a live link, staged for the link and handed back
// by its receiver. Frames from another machine are checked where they are
// delivered: a battler, kind, client or length the battle can't have is
// consumed with one line and dropped.
#include <cstdio>
#include <cstring>

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_link.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/services.h"
#include "os/os_reset.h"

namespace QZ_NS {

namespace {

enum : u32 { kRingBytes = BATTLE_QUEUE_SIZE, kFrameBytes = 256, kClients = BATTLE_IO_CLIENTS };

struct Ring {
  u8 *bytes;
  u16 *read, *write, *end;
  const char *name;
};

Ring ClientRing(BattleSystem *sys) {
  return {BattleSystem_GetClientMessage(sys), BattleSystem_GetClientReadIndex(sys),
          BattleSystem_GetClientWriteIndex(sys), BattleSystem_GetClientEndIndex(sys), "client"};
}

Ring ServerRing(BattleSystem *sys) {
  return {BattleSystem_GetServerMessage(sys), BattleSystem_GetServerReadIndex(sys),
          BattleSystem_GetServerWriteIndex(sys), BattleSystem_GetServerEndIndex(sys), "server"};
}

bool LocalTransport(BattleSystem *sys) {
  return !(BattleSystem_GetBattleType(sys) & BT_LINK) || (BattleSystem_GetBattleStatusMask(sys) & BST_PLAYBACK);
}

u32 FrameLength(const u8 *frame) { return (u32)(frame[2] | frame[3] << 8); }

void Dropped(const u8 *frame, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler frame (kind %u, battler %u, %u bytes): %s; dropped\n", frame[0],
               frame[1], FrameLength(frame), why);
}

// The checks every delivery makes first: true when the frame is to be
// consumed unread.
bool Unfit(BattleSystem *sys, const u8 *frame) {
  if (frame[0] > BTL_MSG_COMMAND_DONE) {
    Dropped(frame, "no such kind");
    return true;
  }
  if (frame[1] >= (u32)BattleSystem_GetMaxBattlers(sys)) {
    Dropped(frame, "no such battler");
    return true;
  }
  const u32 length = FrameLength(frame);
  if (length > kFrameBytes || (frame[0] == BTL_MSG_COMMAND && length == 0)) {
    Dropped(frame, "length out of bounds");
    return true;
  }
  if (frame[0] == BTL_MSG_COMMAND_DONE && (length < 2 || frame[BATTLE_MSG_HEADER + 1] >= kClients)) {
    Dropped(frame, "no such client");
    return true;
  }
  return false;
}

void CommandDone(BattleSystem *sys, const u8 *frame) {
  if (!BattleSystem_IsInitialized(sys)) return;
  const u8 *payload = frame + BATTLE_MSG_HEADER;
  BattleIO_DequeueVal(sys->battleCtx, payload[1], frame[1], payload[0]);
}

}  // namespace

// The unread bytes of a ring are [read, write), or [read, end) and
// [0, write) once the writer went back to 0; one byte before the end always
// stays unused. A frame that would reach unread bytes is refused (false).
bool BattlerRing_Place(u16 read, u16 *write, u16 *end, u32 frameBytes) {
  const u32 r = read, w = *write;
  if (w >= r) {
    if (w + frameBytes + 1 <= kRingBytes) return true;
    if (r != w && frameBytes >= r) return false;
    *end = (u16)w;
    *write = 0;
    return true;
  }
  return w + frameBytes < r;
}

void SendMessage(BattleSystem *sys, u8 kind, u32 battler, const void *payload, u32 length) {
  const u8 command = *(const u8 *)payload;
  if (LocalTransport(sys)) {
    if (kind == BTL_MSG_COMMAND) BattleIO_EnqueueVal(sys->battleCtx, 0, battler, command);
    BattleController_SendLocalMessage(sys, kind, battler, payload, length);
    return;
  }
  if (kind == BTL_MSG_COMMAND)
    for (int client = 0; client < CommSys_ConnectedCount(); client++)
      BattleIO_EnqueueVal(sys->battleCtx, (u32)client, battler, command);
  BattleLink_QueueServerMessage(sys, kind, (u8)battler, payload, (u8)length);
}

void BattleController_SendLocalMessage(BattleSystem *sys, u8 kind, u32 battler, const void *payload, u32 length) {
  const Ring ring = kind == BTL_MSG_COMMAND ? ClientRing(sys) : ServerRing(sys);
  const u32 n = length & 0xFF;
  if (!BattlerRing_Place(*ring.read, ring.write, ring.end, BATTLE_MSG_HEADER + n)) {
    // Only this machine's battle writes here: a ring that overtakes its
    // reader is a battle that stopped taking its frames.
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": the battle's %s message ring is full (battler %u, kind %u): the game stops\n",
                 ring.name, battler, kind);
    OS_Terminate();
    return;
  }
  u8 *at = ring.bytes + *ring.write;
  at[0] = kind, at[1] = (u8)battler, at[2] = (u8)n, at[3] = 0;
  if (n) std::memcpy(at + BATTLE_MSG_HEADER, payload, n);
  *ring.write = (u16)(*ring.write + BATTLE_MSG_HEADER + n);
}

void BattleController_TryRecvLocalMessage(BattleSystem *sys, int which) {
  const Ring ring = which == 1 ? ClientRing(sys) : ServerRing(sys);
  if (*ring.read == *ring.write) return;
  if (*ring.read == *ring.end) *ring.read = 0, *ring.end = 0;
  if (*ring.read == *ring.write) return;
  // The frame must lie inside what was written; indexes that say otherwise
  // were never this channel's, and the ring starts over.
  const u32 at = *ring.read, limit = at < *ring.write ? *ring.write : *ring.end;
  if (limit > kRingBytes || at + BATTLE_MSG_HEADER > limit ||
      at + BATTLE_MSG_HEADER + FrameLength(ring.bytes + at) > limit) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle %s message ring at %u of %u: emptied\n", ring.name, at,
                 (u32)*ring.write);
    *ring.read = *ring.write = *ring.end = 0;
    return;
  }
  const u8 *frame = ring.bytes + at;
  if (BattleController_RecvLocalMessage(sys, frame))
    *ring.read = (u16)(at + BATTLE_MSG_HEADER + FrameLength(frame));
}

BOOL BattleController_RecvLocalMessage(BattleSystem *sys, const u8 *frame) {
  if (Unfit(sys, frame)) return TRUE;
  const u32 battler = frame[1], length = FrameLength(frame);
  const u8 *payload = frame + BATTLE_MSG_HEADER;
  switch (frame[0]) {
    case BTL_MSG_REPLY: {
      u8 *reply = sys->battleCtx->ioBuffer[battler];
      if (reply[0]) return FALSE;
      std::memcpy(reply, payload, length);
      return TRUE;
    }
    case BTL_MSG_COMMAND: {
      BattlerData *data = sys->battlers[battler];
      if (data->commandBuffer[0]) return FALSE;
      std::memcpy(data->commandBuffer, payload, length);
      return TRUE;
    }
    default:
      CommandDone(sys, frame);
      return TRUE;
  }
}

BOOL BattleController_RecvCommMessage(BattleSystem *sys, void *message) {
  const u8 *frame = (const u8 *)message;
  if (Unfit(sys, frame)) return TRUE;
  const u32 battler = frame[1], length = FrameLength(frame);
  const u8 *payload = frame + BATTLE_MSG_HEADER;
  switch (frame[0]) {
    case BTL_MSG_REPLY:
      std::memcpy(sys->battleCtx->ioBuffer[battler], payload, length);
      return TRUE;
    case BTL_MSG_COMMAND: {
      BattlerData *data = sys->battlers[battler];
      if (data->commandPending) return FALSE;
      data->commandPending = 1;
      std::memcpy(data->commandBuffer, payload, length);
      return TRUE;
    }
    default:
      CommandDone(sys, frame);
      return TRUE;
  }
}

void BattleController_EmitClearCommand(BattleSystem *sys, u32 battler, u32 commandId) {
  const u8 payload[4] = {(u8)commandId, (u8)CommSys_CurNetId(), 0, 0};
  SendMessage(sys, BTL_MSG_COMMAND_DONE, battler, payload, sizeof payload);
}

static void Reply(BattleSystem *sys, u32 battler, u32 value) {
  const u8 payload[4] = {(u8)value, (u8)(value >> 8), (u8)(value >> 16), (u8)(value >> 24)};
  SendMessage(sys, BTL_MSG_REPLY, battler, payload, sizeof payload);
}

void BattleController_EmitSelectedCommand(BattleSystem *sys, u32 battler, u32 value) { Reply(sys, battler, value); }
void BattleController_EmitSelectedMove(BattleSystem *sys, u32 battler, u32 value) { Reply(sys, battler, value); }
void BattleController_EmitSelectedTarget(BattleSystem *sys, u32 battler, u32 value) { Reply(sys, battler, value); }
void BattleController_EmitSelectedBagItem(BattleSystem *sys, u32 battler, u32 value) { Reply(sys, battler, value); }
void BattleController_EmitPartyMenuResult(BattleSystem *sys, u32 battler, u32 value) { Reply(sys, battler, value); }
void BattleController_EmitAlertMessageAck(BattleSystem *sys, u32 battler) { Reply(sys, battler, 1); }

}  // namespace QZ_NS

// The battler message channel between the battle engine and the battlers'
// presentation: framed messages through two byte rings of the battle
// record, locally or, in a live link, staged for the link and handed back
// by its receiver. Frames from another machine are checked where they are
// delivered: a battler, kind, client or length the battle can't have is
// consumed with one line and dropped. Then the payloads the battle engine
// sends: a wire format, little-endian, every byte not named 0.
#include <cstdio>
#include <cstring>

#include "f/battle_command_selection.h"
#include "f/battle_context.h"
#include "f/battle_damage.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_link.h"
#include "f/battle_link_recording.h"
#include "f/battle_recording.h"
#include "f/battle_shared_rules.h"
#include "f/battle_move_checks.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/btlcmd_moves.h"
#include "f/battle_type_chart.h"
#include "f/move_table.h"
#include "f/services.h"
#include "f/battler.h"
#include "f/battler_queries.h"
#include "f/species_data.h"
#include "f/party.h"
#include "f/voskel.h"
#include "f/voskel_sprite_data.h"
#include "host/divzero.h"
#include "os/os_reset.h"

namespace QZ_NS {

namespace {

// kFrameBytes bounds the payload length a frame states, header not counted; kRingBytes is the size
// of the client and the server ring alike.
enum : u32 { kRingBytes = BATTLE_QUEUE_SIZE, kFrameBytes = 256, kClients = BATTLE_IO_CLIENTS };

// The members point into the battle record, so even a const copy of a Ring moves the record's own
// indexes when *read, *write or *end is assigned. The name is there for the error lines.
struct Ring {
  u8 *bytes;
  u16 *read, *write, *end;
  const char *name;
};

// Carries commands towards the battlers' presentation.
Ring ClientRing(BattleSystem *sys) {
  return {BattleSystem_GetClientMessage(sys), BattleSystem_GetClientReadIndex(sys),
          BattleSystem_GetClientWriteIndex(sys), BattleSystem_GetClientEndIndex(sys), "client"};
}

// Carries what comes back to the battle engine: replies and command-done messages.
Ring ServerRing(BattleSystem *sys) {
  return {BattleSystem_GetServerMessage(sys), BattleSystem_GetServerReadIndex(sys),
          BattleSystem_GetServerWriteIndex(sys), BattleSystem_GetServerEndIndex(sys), "server"};
}

// A link battle being played back keeps its link flag but still uses the rings of this machine, so
// the playback bit has to be looked at as well.
bool LocalTransport(BattleSystem *sys) {
  return !(BattleSystem_GetBattleType(sys) & BT_LINK) || (BattleSystem_GetBattleStatusMask(sys) & BST_PLAYBACK);
}

// Bytes 2 and 3 of the header hold the payload length, low byte first: 2C 01 is 300. The header
// itself isn't part of the count.
u32 FrameLength(const u8 *frame) { return (u32)(frame[2] | frame[3] << 8); }

void Dropped(const u8 *frame, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler frame (kind %u, battler %u, %u bytes): %s; dropped\n", frame[0],
               frame[1], FrameLength(frame), why);
}

// The checks every delivery makes first: true when the frame is to be
// consumed unread.
bool Unfit(BattleSystem *sys, const u8 *frame) {
  // Both receivers treat whatever is neither a reply nor a command as command-done in their
  // default branch, so a kind past the last one has to be stopped here.
  if (frame[0] > BTL_MSG_COMMAND_DONE) {
    Dropped(frame, "no such kind");
    return true;
  }
  // The receivers use this byte unmasked as the index into ioBuffer and the battlers array.
  if (frame[1] >= (u32)BattleSystem_GetMaxBattlers(sys)) {
    Dropped(frame, "no such battler");
    return true;
  }
  const u32 length = FrameLength(frame);
  // A reply may be empty, but a command may not: its first payload byte is the command id, which
  // also marks the battler's command buffer as taken.
  if (length > kFrameBytes || (frame[0] == BTL_MSG_COMMAND && length == 0)) {
    Dropped(frame, "length out of bounds");
    return true;
  }
  // Payload byte 1 names the client whose queue entry is taken out. The length is tested first, so
  // that byte is read only when it belongs to the frame.
  if (frame[0] == BTL_MSG_COMMAND_DONE && (length < 2 || frame[BATTLE_MSG_HEADER + 1] >= kClients)) {
    Dropped(frame, "no such client");
    return true;
  }
  return false;
}

// The counterpart of the enqueue in SendMessage: payload byte 0 is the finished command, byte 1
// the client that finished it, and the pair with the battler is taken out of the wait list.
void CommandDone(BattleSystem *sys, const u8 *frame) {
  // Both receivers still return TRUE after this early exit, so a done message that comes before
  // the battle is set up is consumed without effect.
  if (!BattleSystem_IsInitialized(sys)) return;
  const u8 *payload = frame + BATTLE_MSG_HEADER;
  BattleIO_DequeueVal(sys->battleCtx, payload[1], frame[1], payload[0]);
}

}  // namespace

// The unread bytes of a ring are [read, write), or [read, end) and
// [0, write) once the writer went back to 0; one byte before the end always
// stays unused. A frame that would reach unread bytes is refused (false).
bool BattlerRing_Place(u16 read, u16 *write, u16 *end, u32 frameBytes) {
  // Decides where the next frame starts but doesn't advance *write past it; the caller does that
  // after copying. With the reader at 100 and the writer 50 bytes before the end, a frame of 60
  // sets *end to the old write index and starts at 0. A frame of 100 is refused there, since the
  // writer would land on the reader and the ring would look empty.
  const u32 r = read, w = *write;
  if (w >= r) {
    // The common case: the frame fits behind the writer with one byte to spare, and neither index
    // changes.
    if (w + frameBytes + 1 <= kRingBytes) return true;
    // With nothing unread (r equals w) there is no data at the start of the ring to protect, so
    // the wrap goes ahead whatever the reader's position.
    if (r != w && frameBytes >= r) return false;
    *end = (u16)w;
    *write = 0;
    return true;
  }
  // The writer has already wrapped and must stay strictly below the reader, because equal indexes
  // mean an empty ring.
  return w + frameBytes < r;
}

// Picks the transport and, for a command, first notes it as pending for each client that has to
// finish it. The payload's first byte is read whatever the kind, so the payload must hold at least
// one byte.
void SendMessage(BattleSystem *sys, u8 kind, u32 battler, const void *payload, u32 length) {
  const u8 command = *(const u8 *)payload;
  if (LocalTransport(sys)) {
    // Noted before the frame is placed, so the entry exists by the time a done message can come
    // back for it. Locally there is one client, number 0.
    if (kind == BTL_MSG_COMMAND) BattleIO_EnqueueVal(sys->battleCtx, 0, battler, command);
    BattleController_SendLocalMessage(sys, kind, battler, payload, length);
    return;
  }
  // Each connected machine finishes the command by itself and names itself in its done message, so
  // the command is entered once per client.
  if (kind == BTL_MSG_COMMAND)
    for (int client = 0; client < CommSys_ConnectedCount(); client++)
      BattleIO_EnqueueVal(sys->battleCtx, (u32)client, battler, command);
  // The length travels as one byte here and in the local path too, so a payload may have at most
  // 255 bytes.
  BattleLink_QueueServerMessage(sys, kind, (u8)battler, payload, (u8)length);
}

// Copies one frame into a ring: the client ring for commands, the server ring for the other kinds.
void BattleController_SendLocalMessage(BattleSystem *sys, u8 kind, u32 battler, const void *payload, u32 length) {
  const Ring ring = kind == BTL_MSG_COMMAND ? ClientRing(sys) : ServerRing(sys);
  // Keeps the low byte only, so the copied bytes, the header's length and the index step agree
  // with one another. It also makes the header's high length byte 0.
  const u32 n = length & 0xFF;
  if (!BattlerRing_Place(*ring.read, ring.write, ring.end, BATTLE_MSG_HEADER + n)) {
    // Only this machine's battle writes here: a ring that overtakes its
    // reader is a battle that stopped taking its frames.
    std::fprintf(stderr,
                 "qzport: " QZ_NS_STR ": the battle's %s message ring is full (battler %u, kind %u): the game stops\n",
                 ring.name, battler, kind);
    // Should the call come back, the return below leaves the ring without a half-written frame.
    OS_Terminate();
    return;
  }
  // Has to be worked out after BattlerRing_Place, which may have moved the write index back to 0.
  u8 *at = ring.bytes + *ring.write;
  at[0] = kind, at[1] = (u8)battler, at[2] = (u8)n, at[3] = 0;
  // The write index moves on only after header and payload are in place, so the reader doesn't see
  // an unfinished frame.
  if (n) std::memcpy(at + BATTLE_MSG_HEADER, payload, n);
  *ring.write = (u16)(*ring.write + BATTLE_MSG_HEADER + n);
}

// Delivers at most one frame per call, from the client ring when `which` is 1 and otherwise from
// the server ring.
void BattleController_TryRecvLocalMessage(BattleSystem *sys, int which) {
  const Ring ring = which == 1 ? ClientRing(sys) : ServerRing(sys);
  if (*ring.read == *ring.write) return;
  // The reader has come to the mark the writer left when it wrapped, so it follows to the start.
  // Clearing the mark says that no wrap is outstanding.
  if (*ring.read == *ring.end) *ring.read = 0, *ring.end = 0;
  // Asked again because the jump to 0 can meet a writer that stands at 0 as well.
  if (*ring.read == *ring.write) return;
  // The frame must lie inside what was written; indexes that say otherwise
  // were never this channel's, and the ring starts over.
  const u32 at = *ring.read, limit = at < *ring.write ? *ring.write : *ring.end;
  // The order counts: the limit is held against the ring's size, then the header must fit, and
  // only then is the length read out of that header and the whole frame tested.
  if (limit > kRingBytes || at + BATTLE_MSG_HEADER > limit ||
      at + BATTLE_MSG_HEADER + FrameLength(ring.bytes + at) > limit) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battle %s message ring at %u of %u: emptied\n", ring.name, at,
                 (u32)*ring.write);
    *ring.read = *ring.write = *ring.end = 0;
    return;
  }
  const u8 *frame = ring.bytes + at;
  // A refused frame leaves the read index where it is, so the next call offers the same frame
  // again and those behind it keep their order.
  if (BattleController_RecvLocalMessage(sys, frame))
    *ring.read = (u16)(at + BATTLE_MSG_HEADER + FrameLength(frame));
}

// Returns TRUE when the frame is done with, which includes a dropped one, and FALSE when its
// destination still holds something and the frame must be offered again.
BOOL BattleController_RecvLocalMessage(BattleSystem *sys, const u8 *frame) {
  if (Unfit(sys, frame)) return TRUE;
  const u32 battler = frame[1], length = FrameLength(frame);
  const u8 *payload = frame + BATTLE_MSG_HEADER;
  switch (frame[0]) {
    case BTL_MSG_REPLY: {
      u8 *reply = sys->battleCtx->ioBuffer[battler];
      // A nonzero first byte marks the buffer as taken, so a new reply waits until the old one has
      // been cleared. SendMenu clears it before it asks.
      if (reply[0]) return FALSE;
      std::memcpy(reply, payload, length);
      return TRUE;
    }
    case BTL_MSG_COMMAND: {
      BattlerData *data = sys->battlers[battler];
      // The command id doubles as the busy mark, as the first byte does for replies.
      if (data->commandBuffer[0]) return FALSE;
      std::memcpy(data->commandBuffer, payload, length);
      return TRUE;
    }
    default:
      CommandDone(sys, frame);
      return TRUE;
  }
}

// The link's counterpart of BattleController_RecvLocalMessage, with the same meaning of TRUE and
// FALSE but other rules for a taken buffer: a reply overwrites what is there, and a command is
// held back by the commandPending flag, not by its first byte.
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
      // The flag isn't cleared here; until it is, further commands for this battler come back as
      // FALSE and have to be delivered again.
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

// Sent by the side that carried the command out. The bytes are in the order CommandDone reads
// them: the command first, then this machine's net id, which must match the client number the
// command was entered under.
void BattleController_EmitClearCommand(BattleSystem *sys, u32 battler, u32 commandId) {
  const u8 payload[4] = {(u8)commandId, (u8)CommSys_CurNetId(), 0, 0};
  SendMessage(sys, BTL_MSG_COMMAND_DONE, battler, payload, sizeof payload);
}

// Sends a 32-bit answer low byte first: 0x0102 goes out as 02 01 00 00. The low byte is the one
// the local receiver looks at to see whether a reply is waiting.
static void Reply(BattleSystem *sys, u32 battler, u32 value) {
  const u8 payload[4] = {(u8)value, (u8)(value >> 8), (u8)(value >> 16), (u8)(value >> 24)};
  SendMessage(sys, BTL_MSG_REPLY, battler, payload, sizeof payload);
}

// This and the next five send the same kind of frame, and nothing in it tells which question it
// answers. The engine has to know that from what it last asked the battler.
void BattleController_EmitSelectedCommand(BattleSystem *sys, u32 battler, u32 value) { Reply(sys, battler, value); }
void BattleController_EmitSelectedMove(BattleSystem *sys, u32 battler, u32 value) { Reply(sys, battler, value); }
void BattleController_EmitSelectedTarget(BattleSystem *sys, u32 battler, u32 value) { Reply(sys, battler, value); }
void BattleController_EmitSelectedBagItem(BattleSystem *sys, u32 battler, u32 value) { Reply(sys, battler, value); }
void BattleController_EmitPartyMenuResult(BattleSystem *sys, u32 battler, u32 value) { Reply(sys, battler, value); }
// The fixed 1 is a nonzero first byte, so the acknowledgement shows up as a waiting reply.
void BattleController_EmitAlertMessageAck(BattleSystem *sys, u32 battler) { Reply(sys, battler, 1); }

// ---------------------------------------------------------------- payloads

namespace {

constexpr u32 kVolatileTransformed = 1u << 21;

// A command of four bytes: its id, a byte and a 16-bit value.
void Short(BattleSystem *sys, u32 battler, u8 command, u32 byteParam, u32 wordParam) {
  // Values wider than their field lose their upper bits: a byteParam of 300 goes out as 44. The
  // 16-bit value is low byte first, so 0x1234 becomes 34 12.
  const u8 payload[4] = {command, (u8)byteParam, (u8)wordParam, (u8)(wordParam >> 8)};
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

// The gender and personality shown: the transformed appearance's while the
// battler is transformed.
u8 AppearanceGender(const BattleVren &v) {
  return (v.volatileStatus & kVolatileTransformed) ? (u8)v.moveEffects.transformedGender : (u8)(v.genders & 0xF);
}
u32 AppearancePersonality(const BattleVren &v) {
  return (v.volatileStatus & kVolatileTransformed) ? v.moveEffects.transformedPersonality : v.personality;
}

// The creature sprite's vertical offset as the battler shows it.
u8 SpriteYOffset(BattleSystem *sys, u32 battler) {
  // The mask keeps the array index within 0 to 3, here and in the emitters below. The frame still
  // carries the battler number as given, and a number the battle doesn't have is refused on
  // delivery.
  const BattleVren &v = sys->battleCtx->battlers[battler & 3];
  const u8 face = (BattleSystem_GetBattlerType(sys, battler) & 1) ? 2 : 0;
  return LoadVoskelSpriteYOffset(v.species, AppearanceGender(v), face, (u8)(v.formShiny & 0x1F),
                                 AppearancePersonality(v));
}

}  // namespace

void BattleController_EmitSetupBattleUI(BattleSystem *sys, u32 battler) {
  // Naming the first byte makes the language set the others to 0, and the wire format counts on
  // that in each payload built this way. Here bytes 1 to 3 stay 0.
  u8 payload[8] = {BTLIO_SETUP_UI};
  const u32 seed = BattleSystem_GetSeedDTO(sys);
  // Shifting byte by byte fixes the order whatever the machine's own: 0x11223344 goes out as 44 33
  // 22 11.
  for (u32 i = 0; i < 4; i++) payload[4 + i] = (u8)(seed >> (8 * i));
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

void BattleController_EmitOpenCaptureBall(BattleSystem *sys, u32 battler, u32 ball) {
  Short(sys, battler, BTLIO_OPEN_CAPTURE_BALL, SpriteYOffset(sys, battler), ball);
}
void BattleController_EmitDeleteVoskel(BattleSystem *sys, u32 battler) { Short(sys, battler, BTLIO_DELETE_VOSKEL, 0, 0); }
void BattleController_EmitSetTrainerEncounter(BattleSystem *sys, u32 battler) {
  Short(sys, battler, BTLIO_SET_TRAINER_ENCOUNTER, 0, sys->trainers[battler & 3].trainerClass);
}
void BattleController_EmitThrowTrainerBall(BattleSystem *sys, u32 battler, u32 throwKind) {
  const u32 partner = BattleSystem_GetPartner(sys, battler) & 3;
  // The 16-bit value is the partner's party slot, not that of the battler addressed.
  Short(sys, battler, BTLIO_THROW_TRAINER_BALL, throwKind, sys->battleCtx->partySlot[partner]);
}
void BattleController_EmitSlideTrainerOut(BattleSystem *sys, u32 battler) {
  Short(sys, battler, BTLIO_SLIDE_TRAINER_OUT, 0, 0);
}
void BattleController_EmitSlideHealthBoxOut(BattleSystem *sys, u32 battler) {
  Short(sys, battler, BTLIO_SLIDE_HEALTHBOX_OUT, 0, 0);
}
void BattleController_EmitPrintAttackMessage(BattleSystem *sys, BattleContext *ctx) {
  Short(sys, ctx->attacker, BTLIO_PRINT_ATTACK_MESSAGE, ctx->partySlot[ctx->attacker & 3], ctx->moveCurrent);
}
void BattleController_EmitFlickerBattlerSprite(BattleSystem *sys, u32 battler, u32) {
  Short(sys, battler, BTLIO_FLICKER, 0, 0);
}
void BattleController_EmitPlaySound(BattleSystem *sys, BattleContext *, u32 sound, u32 battler) {
  Short(sys, battler, BTLIO_PLAY_SOUND, 0, sound);
}
// Commands that concern the whole battle go out under battler 0, because a frame has to name a
// battler the battle has.
void BattleController_EmitFadeOut(BattleSystem *sys, BattleContext *) { Short(sys, 0, BTLIO_FADE_OUT, 0, 0); }
void BattleController_EmitSetStatusIcon(BattleSystem *sys, u32 battler, u32 icon) {
  Short(sys, battler, BTLIO_STATUS_ICON, icon, 0);
}
void BattleController_EmitTrainerMessage(BattleSystem *sys, u32 battler, u32 message) {
  Short(sys, battler, BTLIO_TRAINER_MESSAGE, message, 0);
}

// What battler 1 lost since its HP was last stored, in percent; nothing
// stored (0) sends 0.
void BattleController_EmitRecallMessage(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot) {
  const s32 stored = (s16)ctx->slot1EntryHp;
  // With 200 stored and 150 left this is 50 * 100 / 200 = 25. The test on `stored` also keeps the
  // divisor from being 0. A gain comes out negative: 100 stored and 120 now give -20, sent as the
  // 16-bit value FFEC.
  const s32 lost = stored ? (s32)(u32)_s32_div_f((stored - ctx->battlers[1].curHP) * 100, stored) : 0;
  Short(sys, battler, BTLIO_RECALL_MESSAGE, partySlot, (u32)lost);
}

// Battler 1's HP left in tenths of a percent; 1000 while it has none.
void BattleController_EmitSendOutMessage(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot) {
  const BattleVren &foe = ctx->battlers[1];
  // 45 of 60 HP gives 750. The division cuts off the remainder, so 1 of 400 gives 2, not 2.5.
  const u32 left = foe.curHP ? (u32)_u32_div_f((u32)foe.curHP * 1000, foe.maxHP) : 1000;
  Short(sys, battler, BTLIO_SEND_OUT_MESSAGE, partySlot, left);
}

void BattleController_EmitBattleStartMessage(BattleSystem *sys, BattleContext *, u32 battler) {
  Short(sys, battler, BTLIO_BATTLE_START_MESSAGE, 0, 0);
}
void BattleController_EmitPlayLevelUpAnimation(BattleSystem *sys, u32 battler) {
  Short(sys, battler, BTLIO_LEVEL_UP_ANIMATION, 0, 0);
}
void BattleController_EmitSlideInPanel(BattleSystem *sys, u32 battler) { Short(sys, battler, BTLIO_SLIDE_IN_PANEL, 0, 0); }
void BattleController_EmitStopGaugeAnimation(BattleSystem *sys, u32 battler) {
  Short(sys, battler, BTLIO_STOP_GAUGE_ANIMATION, 0, 0);
}
void BattleController_EmitRefreshPartyStatus(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 move) {
  Short(sys, battler, BTLIO_REFRESH_PARTY_STATUS, ctx->battlers[battler & 3].ability, move);
}
void BattleController_EmitForgetMove(BattleSystem *sys, u32 battler, u32 move, u32 partySlot) {
  // The battler will answer this one, so its reply buffer is emptied first, as SendMenu does;
  // otherwise an old answer could be taken for the new one.
  BattleIO_ClearBuffer(sys->battleCtx, battler);
  Short(sys, battler, BTLIO_FORGET_MOVE, partySlot, move);
}
void BattleController_EmitClearTouchScreen(BattleSystem *sys, u32 battler) {
  Short(sys, battler, BTLIO_CLEAR_TOUCH_SCREEN, 0, 0);
}
void BattleController_EmitIncrementRecord(BattleSystem *sys, u32 battler, u32 whose, u32 record) {
  Short(sys, battler, BTLIO_INCREMENT_RECORD, whose, record);
}
void BattleController_EmitClearMessageBox(BattleSystem *sys) { Short(sys, 0, BTLIO_CLEAR_MESSAGE_BOX, 0, 0); }
void BattleController_EmitSetMosaic(BattleSystem *sys, u32 battler, u32 level, u32 wait) {
  // The wait sits in the 16-bit field but is cut to one byte: 300 would be sent as 44.
  Short(sys, battler, BTLIO_SET_MOSAIC, level, wait & 0xFF);
}
void BattleController_EmitUpdateBG(BattleSystem *sys, u32 battler) { Short(sys, battler, BTLIO_UPDATE_BG, 0, 0); }
void BattleController_EmitLoadPartyGaugeGraphics(BattleSystem *sys) {
  Short(sys, 0, BTLIO_LOAD_PARTY_GAUGE_GRAPHICS, 0, 0);
}
void BattleController_EmitFreePartyGaugeGraphics(BattleSystem *sys) {
  Short(sys, 0, BTLIO_FREE_PARTY_GAUGE_GRAPHICS, 0, 0);
}
void BattleController_EmitSpriteToOAM(BattleSystem *sys, u32 battler) { Short(sys, battler, BTLIO_SPRITE_TO_OAM, 0, 0); }
void BattleController_EmitOAMToSprite(BattleSystem *sys, u32 battler) { Short(sys, battler, BTLIO_OAM_TO_SPRITE, 0, 0); }
void BattleController_EmitResultMessage(BattleSystem *sys) { Short(sys, 0, BTLIO_RESULT_MESSAGE, 0, 0); }
// How the hit sounds: 2 super effective, 1 not very effective, else 0.
void BattleController_EmitPlayMoveHitSoundEffect(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  // Super effective is looked at first and wins should both flags be set.
  const u32 kind = (ctx->moveStatus & MOVE_STATUS_SUPER_EFFECTIVE) ? 2 : (ctx->moveStatus & MOVE_STATUS_NOT_VERY_EFFECTIVE) ? 1 : 0;
  Short(sys, battler, BTLIO_PLAY_MOVE_HIT_SOUND, kind, 0);
}
void BattleController_EmitPlayMusic(BattleSystem *sys, u32 battler, u32 music) {
  Short(sys, battler, BTLIO_PLAY_MUSIC, 0, music);
}

namespace {

// Writing single bytes makes the result independent of the machine's byte order and lets the
// offset be unaligned. Bits above 15 are cut off, which Put32 relies on for its lower half.
void Put16(u8 *at, u32 v) { at[0] = (u8)v, at[1] = (u8)(v >> 8); }
void Put32(u8 *at, u32 v) { Put16(at, v), Put16(at + 2, v >> 16); }

// Every battler's looks as the animations draw them, 36 bytes.
void PutAppearance(const BattleContext *ctx, u8 *out) {
  // The data lies in columns, not in one record per battler: species at 0, gender at 8, shiny at
  // 12, form at 16, personality at 20. Battler 2 thus has its species at 4, its gender at 10 and
  // its personality at 28. All four places are written, whatever the number of battlers in the
  // battle.
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    const BattleVren &v = ctx->battlers[b];
    Put16(out + 2 * b, v.species);
    out[8 + b] = AppearanceGender(v);
    // formShiny packs both values, shiny in bit 5 and the form in bits 0 to 4: 0x23 is shiny with
    // form 3.
    out[12 + b] = (v.formShiny >> 5) & 1;
    out[16 + b] = v.formShiny & 0x1F;
    Put32(out + 20 + 4 * b, AppearancePersonality(v));
  }
}

// The gender a box or a menu shows: none for the two species whose
// genders are in their names, unless the player named the creature.
u8 GenderShown(const BattleVren &v) {
  // Bit 31 of ivs is the mark that the creature was given a name; with it clear, these two species
  // report 2, which stands for no gender.
  if ((v.species == 29 || v.species == 32) && !(v.ivs >> 31)) return 2;
  return (u8)(v.genders & 0xF);
}

// 1 has HP and no status condition, 3 has HP and one, 2 no HP.
u8 ConditionKind(u32 hp, u32 status) { return !hp ? 2 : status ? 3 : 1; }

// The comparison turns bit 24 into 0 or 1. Several callers store the result in one byte, where the
// bare bit would be lost.
bool BehindSubstitute(const BattleVren &v) { return (v.volatileStatus & (1u << 24)) != 0; }

// The experience within the level and the span to the next, by the party
// creature's species and level.
void PutExp(BattleSystem *sys, BattleContext *ctx, u32 battler, u8 *out) {
  // If the level starts at 1000 experience, the next at 1331 and the battler has 1100, this writes
  // 100 and 331. The subtractions are unsigned, so the battler's experience must not lie below the
  // start of the level used.
  const BattleVren &v = ctx->battlers[battler & 3];
  Voskel *z = BattleSystem_GetPartyVoskel(sys, battler, ctx->partySlot[battler & 3]);
  // The party creature is preferred; the battler's own record serves when the slot yields none.
  const u32 species = z ? Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr) : v.species;
  const u32 level = z ? Voskel_GetValue(z, VOSKEL_VALUE_LEVEL, nullptr) : v.level;
  const u32 base = Voskel_GetSpeciesBaseExpAt(species, level);
  Put32(out, v.exp - base);
  Put32(out + 4, Voskel_GetSpeciesBaseExpAt(species, level + 1) - base);
}

}  // namespace

namespace {

// Gender in bits 0-1, shiny in bit 2, form in bits 3-7.
u8 AppearanceByte(u32 gender, u32 formShiny) {
  // Gender 1 with formShiny 0x23 gives 1 + 4 + 24 = 29. Each part is masked before it is shifted,
  // so none can spill into its neighbour.
  return (u8)((gender & 3) | ((formShiny >> 5) & 1) << 2 | (formShiny & 0x1F) << 3);
}

// The moves, their PP and maximum PP, and the nickname, at `at`: what the
// three creature payloads carry alike.
void PutMovesAndName(const BattleVren &v, u8 *at) {
  // Fills 46 bytes: moves at 0, PP at 8, maximum PP at 16 and eleven 16-bit name units at 24. The
  // PP values take two bytes here, whereas the menus send them as single bytes.
  for (u32 i = 0; i < 4; i++) {
    Put16(at + 2 * i, v.moves[i]);
    Put16(at + 8 + 2 * i, v.pp[i]);
    Put16(at + 16 + 2 * i, MoveTable_CalcMaxPP(v.moves[i], v.ppUps[i]));
  }
  for (u32 i = 0; i < 11; i++) Put16(at + 24 + 2 * i, v.nickname[i]);
}

}  // namespace

// The wild creature as it is set on its terrain: its own looks.
void BattleController_EmitSetEncounter(BattleSystem *sys, u32 battler) {
  const BattleVren &v = sys->battleCtx->battlers[battler & 3];
  // The shared block starts at 12 and ends at 58, so the last two of the 60 bytes stay 0.
  // EmitShowEncounter and EmitShowVoskel place the block at 24 instead.
  u8 payload[60] = {BTLIO_SET_ENCOUNTER, AppearanceByte(v.genders & 0xF, v.formShiny)};
  Put16(payload + 2, v.species);
  Put32(payload + 4, v.personality);
  Put32(payload + 8, Battler_CryModulation(sys->battleCtx, battler));
  PutMovesAndName(v, payload + 12);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

// A trainer's creature out of the ball thrown at the battle's start; it
// has taken part from now on.
void BattleController_EmitShowEncounter(BattleSystem *sys, u32 battler) {
  BattleContext *ctx = sys->battleCtx;
  const BattleVren &v = ctx->battlers[battler & 3];
  const u32 slot = ctx->partySlot[battler & 3];
  // Has the size of EmitShowVoskel's payload and the same offsets up to the name, but bytes 20 to
  // 23 and those from 76 on stay 0, while byte 72 onward holds the partner's party slot.
  u8 payload[116] = {BTLIO_SHOW_ENCOUNTER, AppearanceByte(v.genders & 0xF, v.formShiny)};
  Put16(payload + 2, v.species);
  Put32(payload + 4, v.personality);
  Put32(payload + 8, Battler_CryModulation(ctx, battler));
  Put32(payload + 12, slot);
  Put32(payload + 16, v.ball);
  PutMovesAndName(v, payload + 24);
  Put32(payload + 72, ctx->partySlot[BattleSystem_GetPartner(sys, battler) & 3]);
  // Reads like a query, but the result is dropped: the call is made for its effect on the battle's
  // record of who took part.
  BattleSystem_GetBattleParticipantMask(sys, battler, slot);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

// A creature sent out during the battle, as it looks (a transformed one's
// gender and personality are its model's); `ball` 0 is its own.
void BattleController_EmitShowVoskel(BattleSystem *sys, u32 battler, u32 ball, u32 afterCapture) {
  BattleContext *ctx = sys->battleCtx;
  const BattleVren &v = ctx->battlers[battler & 3];
  const u32 slot = ctx->partySlot[battler & 3];
  // Differs from EmitSetEncounter and EmitShowEncounter, which send the battler's own gender and
  // personality even if the transformed mark is set.
  u8 payload[116] = {BTLIO_SHOW_VOSKEL, AppearanceByte(AppearanceGender(v), v.formShiny)};
  Put16(payload + 2, v.species);
  Put32(payload + 4, AppearancePersonality(v));
  Put32(payload + 8, Battler_CryModulation(ctx, battler));
  Put32(payload + 12, slot);
  Put32(payload + 16, ball ? ball : v.ball);
  Put32(payload + 20, afterCapture);
  PutMovesAndName(v, payload + 24);
  Put32(payload + 76, BehindSubstitute(v));
  // 80 + 36 = 116, so the looks fill the payload exactly; a larger looks block would need a larger
  // payload here and in the other commands that carry it.
  PutAppearance(ctx, payload + 80);
  BattleSystem_GetBattleParticipantMask(sys, battler, slot);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

void BattleController_EmitReturnVoskel(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  // 8 bytes of its own and the 36 of the looks.
  u8 payload[44] = {BTLIO_RETURN_VOSKEL, SpriteYOffset(sys, battler)};
  const BattleVren &v = ctx->battlers[battler & 3];
  Put16(payload + 2, v.ball);
  Put32(payload + 4, BehindSubstitute(v));
  PutAppearance(ctx, payload + 8);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

void BattleController_EmitSlideTrainerIn(BattleSystem *sys, u32 battler, u32 position) {
  u8 payload[8] = {BTLIO_SLIDE_TRAINER_IN};
  Put16(payload + 2, sys->trainers[battler & 3].trainerClass);
  Put32(payload + 4, position);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

// The health box's values: level, HP, status index, gender shown, caught
// mark, experience and the safari balls left (20 bytes).
static void PutHealthBox(BattleSystem *sys, BattleContext *ctx, u32 battler, u8 *payload) {
  const BattleVren &v = ctx->battlers[battler & 3];
  // Byte 0 is left alone, since the caller has already put the command id there; the caller's
  // payload needs at least 20 bytes.
  payload[1] = v.level;
  Put16(payload + 2, (u32)v.curHP);
  Put16(payload + 4, v.maxHP);
  payload[6] = ctx->partySlot[battler & 3];
  // Status index in bits 0 to 4, gender in bits 5 and 6, caught mark in bit 7: status 3, gender 1
  // and a caught species give 3 + 32 + 128 = 163.
  payload[7] = (u8)((Battler_StatusCondition(ctx, battler) & 0x1F) | (GenderShown(v) & 3) << 5 |
                    (BattleSystem_HasCaughtSpecies(sys, v.species) ? 0x80 : 0));
  PutExp(sys, ctx, battler, payload + 8);
  Put32(payload + 16, BattleSystem_GetNumSafariBalls(sys));
}

void BattleController_EmitSlideHealthBoxIn(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 delay) {
  u8 payload[24] = {BTLIO_SLIDE_HEALTHBOX_IN};
  PutHealthBox(sys, ctx, battler, payload);
  // The first 20 bytes equal those of EmitRefreshHPGauge, and the delay comes behind them.
  payload[20] = (u8)delay;
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

void BattleController_EmitRefreshHPGauge(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  // PutHealthBox masks the battler, so without this test a number past the battle's count would
  // quietly send another place's values.
  if (battler >= (u32)BattleSystem_GetMaxBattlers(sys)) return;  // a battler the battle doesn't have
  u8 payload[20] = {BTLIO_REFRESH_HP_GAUGE};
  PutHealthBox(sys, ctx, battler, payload);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

void BattleController_EmitUpdateHPGauge(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  if (battler >= BATTLERS_MAX) return;
  const BattleVren &v = ctx->battlers[battler];
  u8 payload[20] = {BTLIO_UPDATE_HP_GAUGE, v.level};
  Put16(payload + 2, (u32)v.curHP);
  Put16(payload + 4, v.maxHP);
  // Gender alone, in the low bits; the health box commands pack it into bits 5 and 6 of this byte,
  // so the two can't be read the same way.
  payload[7] = GenderShown(v);
  // The cast keeps the bits of a negative change: -25 goes out as E7 FF FF FF.
  Put32(payload + 8, (u32)ctx->hpChange);
  PutExp(sys, ctx, battler, payload + 12);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

void BattleController_EmitUpdateExpGauge(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 prevExpInLevel) {
  u8 payload[16] = {BTLIO_UPDATE_EXP_GAUGE};
  // The caller's earlier amount, followed at 8 by the present amount within the level and at 12 by
  // the level's span.
  Put32(payload + 4, prevExpInLevel);
  PutExp(sys, ctx, battler, payload + 8);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

void BattleController_EmitPlayFaintingSequence(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  const BattleVren &v = ctx->battlers[battler & 3];
  u8 payload[48] = {BTLIO_FAINTING, AppearanceGender(v)};
  Put16(payload + 2, v.species);
  Put32(payload + 4, AppearancePersonality(v));
  payload[8] = v.formShiny & 0x1F;
  payload[9] = BehindSubstitute(v);
  payload[10] = (v.volatileStatus & kVolatileTransformed) != 0;
  // The looks cover all battlers, and the fields before them repeat the fainting one's, so the
  // receiver needn't look it up by number.
  PutAppearance(ctx, payload + 12);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

void BattleController_EmitToggleVanish(BattleSystem *sys, u32 battler, u32 vanish) {
  BattleContext *ctx = sys->battleCtx;
  u8 payload[40] = {BTLIO_TOGGLE_VANISH, (u8)vanish, BehindSubstitute(ctx->battlers[battler & 3])};
  PutAppearance(ctx, payload + 4);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

// The party slots of the battle's battlers, the rest 0.
void BattleController_EmitLeadVrenMessage(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  u8 payload[8] = {BTLIO_LEAD_VREN_MESSAGE};
  // Bounded both by the array and by the battlers the battle has. With two battlers, bytes 6 and 7
  // stay 0, which is also the number of a real slot, so the receiver must go by the battler count.
  for (u32 b = 0; b < BATTLERS_MAX && b < (u32)BattleSystem_GetMaxBattlers(sys); b++) payload[4 + b] = ctx->partySlot[b];
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

namespace {

// The members of a party the owner lists, in its party order, at most
// `limit`: empty places and eggs are skipped, and an order entry past the
// party reads as empty.
template <typename Shown>
void ForEachShown(BattleContext *ctx, Party *party, u32 owner, u32 limit, Shown shown) {
  // Calls `shown` with the creature and a running number that counts only shown members, so
  // results close up without gaps. With the order 2, 0, 1 and an egg in slot 0, slot 2 gets number
  // 0 and slot 1 gets number 1. A null party leads to no calls.
  constexpr u32 kEgg = 494;
  const u32 count = party ? (u32)Party_GetCurrentCount(party) : 0;
  u32 n = 0;
  for (u32 i = 0; i < count && i < 6 && n < limit; i++) {
    const u32 slot = ctx->partyOrder[owner & 3][i];
    if (slot >= 6 || slot >= count) continue;
    Voskel *z = Party_GetVoskelBySlotIndex(party, (s32)slot);
    const u32 kind = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
    if (kind == 0 || kind == kEgg) continue;
    shown(z, n++);
  }
}

u8 BallStatus(Voskel *z) {
  return ConditionKind(Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr),
                       Voskel_GetValue(z, VOSKEL_VALUE_STATUS, nullptr));
}

// The balls of a party from entry `first` on, at most `limit` of them.
void PutBalls(BattleContext *ctx, u8 *balls, Party *party, u32 owner, u32 first, u32 limit) {
  // Entries without a member are left as they were, so the caller clears the array first. A 0 then
  // means no ball, as a status is 1, 2 or 3. `first` plus `limit` must stay within the array.
  ForEachShown(ctx, party, owner, limit, [&](Voskel *z, u32 n) { balls[first + n] = BallStatus(z); });
}

}  // namespace

void PartyGaugeData_Fill(BattleContext *ctx, PartyGaugeData *out, Party *party, u32 partyOwner, u32 firstEntry) {
  // Starting at 3 leaves room for three balls, starting at 0 for six. The test also keeps the
  // unsigned 6 - firstEntry from wrapping round to a huge limit.
  if (firstEntry < 6) PutBalls(ctx, out->ballStatus, party, partyOwner, firstEntry, 6 - firstEntry);
}

// Two parties on the battler's side show in one gauge, three balls each.
void PartyGaugeData_New(BattleSystem *sys, BattleContext *ctx, PartyGaugeData *out, u32 commandId, u32 battler) {
  // SendPartyGauge passes an uninitialized struct and sends it whole, so the clearing covers
  // unused entries and padding too.
  std::memset(out, 0, sizeof *out);
  out->commandId = (u8)commandId;
  const u32 type = BattleSystem_GetBattleType(sys), side = BattleSystem_GetBattlerSide(sys, battler);
  // The link test needs both bits at once. 75 and 203 are compared as whole values, so a battle
  // type with one more bit set doesn't match them. Where side 1 is asked for, the other side holds
  // a single party and falls through to the plain case.
  if ((type & (BT_LINK | BT_FOUR_PARTIES)) == (BT_LINK | BT_FOUR_PARTIES) || ((type & BT_TWO_FOES) && side == 1) ||
      (type == 75 && side == 1) || type == 203) {
    const u32 kind = BattleSystem_GetBattlerType(sys, battler);
    // Puts the battler of type 2 or 3 first whichever of the two partners is asked, so both
    // produce the same gauge. For a battler of type 4 the partner becomes `a` and the battler
    // itself `b`.
    const u32 a = (kind == 2 || kind == 3) ? battler : BattleSystem_GetPartner(sys, battler);
    const u32 b = a == battler ? BattleSystem_GetPartner(sys, battler) : battler;
    PartyGaugeData_Fill(ctx, out, BattleSystem_GetParty(sys, a), a, 0);
    PartyGaugeData_Fill(ctx, out, BattleSystem_GetParty(sys, b), b, 3);
    return;
  }
  // In a double battle without four parties both battlers of a side share one party, filed under
  // the lower number: battler 2 uses 0 and battler 3 uses 1.
  const u32 owner = ((type & BT_DOUBLE) && !(type & BT_FOUR_PARTIES)) ? battler & 1 : battler;
  PartyGaugeData_Fill(ctx, out, BattleSystem_GetParty(sys, owner), owner, 0);
}

static void SendPartyGauge(BattleSystem *sys, u32 battler, u32 commandId) {
  PartyGaugeData gauge;
  PartyGaugeData_New(sys, sys->battleCtx, &gauge, commandId, battler);
  // The struct goes out as it lies in memory, so its member order and sizes are the wire format.
  SendMessage(sys, BTL_MSG_COMMAND, battler, &gauge, sizeof gauge);
}
// The four gauge commands are built alike and differ in their id alone; the hiding ones carry the
// balls too.
void BattleController_EmitShowBattleStartPartyGauge(BattleSystem *sys, u32 battler) {
  SendPartyGauge(sys, battler, BTLIO_SHOW_BATTLE_START_PARTY_GAUGE);
}
void BattleController_EmitHideBattleStartPartyGauge(BattleSystem *sys, u32 battler) {
  SendPartyGauge(sys, battler, BTLIO_HIDE_BATTLE_START_PARTY_GAUGE);
}
void BattleController_EmitShowPartyGauge(BattleSystem *sys, u32 battler) {
  SendPartyGauge(sys, battler, BTLIO_SHOW_PARTY_GAUGE);
}
void BattleController_EmitHidePartyGauge(BattleSystem *sys, u32 battler) {
  SendPartyGauge(sys, battler, BTLIO_HIDE_PARTY_GAUGE);
}

// The inputs recorded since the last such command, for every machine's
// recording: only a link battle that records, outside playback, has any.
static bool LinkRecords(BattleSystem *sys) {
  return (BattleSystem_GetBattleType(sys) & BT_LINK) && BattleRecording_Exists() &&
         !(BattleSystem_GetBattleStatusMask(sys) & BST_PLAYBACK);
}
// Writes the count at 2 and the inputs at `at`. When the battle doesn't record over a link, the
// payload is left untouched, so the count stays 0. `bound` must not exceed the room behind `at`:
// 28 bytes for 32 - 4 and for 36 - 8 alike.
static void PutRecordedInputs(BattleSystem *sys, u8 *payload, u32 at, u32 bound) {
  if (!LinkRecords(sys)) return;
  u8 inputs[BATTLE_INPUT_PACKET_MAX] = {};
  u32 count = BattleSystem_CollectNewRecordedInputs(sys, inputs);
  // Too many inputs are reported and then left out altogether, so the copy can't run past the
  // payload.
  if (count > bound) {
    ErrorHandling_AssertFail();
    count = 0;
  }
  Put16(payload + 2, count);
  std::memcpy(payload + at, inputs, count);
}

void BattleController_EmitPrintLinkWaitMessage(BattleSystem *sys, u32 battler) {
  // Unlike the escape, forfeit and result commands, which go out with a count of 0, this one isn't
  // sent at all when there is nothing to record.
  if (!LinkRecords(sys)) return;
  u8 payload[32] = {BTLIO_LINK_WAIT_MESSAGE};
  PutRecordedInputs(sys, payload, 4, BATTLE_INPUT_PACKET_MAX - 1);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}
// Byte 1: the battlers that chose to run.
void BattleController_EmitEscapeMessage(BattleSystem *sys, BattleContext *ctx) {
  u8 payload[32] = {BTLIO_ESCAPE_MESSAGE};
  // One bit per battler: if 0 and 2 chose to run, the byte is 0x05.
  for (u32 b = 0; b < BATTLERS_MAX; b++)
    if (ctx->actions[b].state == BCS_FLEE_COMMAND) payload[1] |= (u8)(1u << b);
  PutRecordedInputs(sys, payload, 4, BATTLE_INPUT_PACKET_MAX - 1);
  SendMessage(sys, BTL_MSG_COMMAND, 0, payload, sizeof payload);
}
void BattleController_EmitForfeitMessage(BattleSystem *sys) {
  u8 payload[32] = {BTLIO_FORFEIT_MESSAGE};
  PutRecordedInputs(sys, payload, 4, BATTLE_INPUT_PACKET_MAX - 1);
  SendMessage(sys, BTL_MSG_COMMAND, 0, payload, sizeof payload);
}
void BattleController_EmitSubmitResult(BattleSystem *sys) {
  u8 payload[36] = {BTLIO_SUBMIT_RESULT};
  // The result mask takes bytes 4 to 7, so the inputs begin at 8 here and not at 4.
  Put32(payload + 4, BattleSystem_GetResultMask(sys));
  PutRecordedInputs(sys, payload, 8, BATTLE_INPUT_PACKET_MAX);
  SendMessage(sys, BTL_MSG_COMMAND, 0, payload, sizeof payload);
}

// What the battle changed of a battler, for its party creature: the
// moves the battler copied (mimicked slots) and items it lost stay out.
// Sending it takes the form and ability marks.
void BattleController_EmitUpdatePartyVren(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  constexpr u32 kWriteForm = 1u << 26, kWriteAbility = 1u << 27, kKnockedOffShift = 23;
  if (battler >= (u32)BattleSystem_GetMaxBattlers(sys)) return;  // a battler the battle doesn't have
  const u32 b = battler & 3;
  const BattleVren &v = ctx->battlers[b];
  u8 payload[44] = {BTLIO_UPDATE_PARTY_VREN};
  // Party slot in the low four bits, one bit per copied move slot in the upper four: slot 2 with
  // its first move copied gives 0x12.
  payload[1] = (u8)((ctx->partySlot[b] & 0xF) | ((v.moveEffects.bits >> 34) & 0xF) << 4);
  Put16(payload + 2, (u32)v.curHP);
  // Bits 8 to 11 of the status are taken out before it is sent, and a battler without HP hands
  // back no status at all.
  Put32(payload + 4, v.curHP ? v.status & ~0xF00u : 0);
  const u32 side = BattleSystem_GetBattlerSide(sys, b) & 1;
  // The six bits from bit 23 up in the timers of the battler's side tell about lost items; the
  // mask removes the rest.
  Put32(payload + 8, (u32)(ctx->sideTimers[side] >> kKnockedOffShift) & 0x3F);
  Put16(payload + 12, v.heldItem);
  for (u32 i = 0; i < 4; i++) Put16(payload + 14 + 2 * i, v.moves[i]), payload[22 + i] = v.pp[i];
  Put32(payload + 28, v.volatileStatus);
  Put16(payload + 32, v.formShiny & 0x1F);
  Put32(payload + 36, v.ability);
  // Byte 40 is set for the ability mark alone, byte 42 for either mark. Both have to be read
  // before the marks are cleared below.
  payload[40] = (ctx->controlFlags2 & kWriteAbility) != 0;
  payload[42] = (ctx->controlFlags2 & (kWriteForm | kWriteAbility)) != 0;
  // The marks belong to the battle as a whole, not to a battler, so the first update sent after
  // they are set carries them and later ones don't.
  ctx->controlFlags2 &= ~(kWriteForm | kWriteAbility);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

// ---------------------------------------------------------------- animations and looks

namespace {

constexpr u32 kMoveAnimationBytes = 88, kWeatherBits = 0x80FF;

bool Present(BattleSystem *sys, u32 battler) { return battler < (u32)BattleSystem_GetMaxBattlers(sys); }

}  // namespace

// Without a context only the move, the battlers, the effect and the
// terrain: an item's animation outside the battle rules.
void BattleController_SetMoveAnimation(BattleSystem *sys, BattleContext *ctx, MoveAnimation *out, u32 isEffect,
                                       u32 effect, u32 attacker, u32 defender, u32 move) {
  // Fills the struct through byte offsets, so the receiver's layout must match these numbers and
  // the target must hold 88 bytes. 24 + 36 puts the effect masks at 60, and four of them end at
  // 76, where the last three values follow.
  u8 *p = (u8 *)out;
  std::memset(p, 0, kMoveAnimationBytes);
  p[0] = BTLIO_MOVE_ANIMATION;
  Put16(p + 2, move);
  Put16(p + 20, attacker);
  Put16(p + 22, defender);
  Put32(p + 76, isEffect);
  Put32(p + 80, effect);
  Put32(p + 84, BattleSystem_GetTerrain(sys));
  // What needs no context is written by now; the rest keeps the 0 from the clearing.
  if (!ctx) return;
  const BattleVren &a = ctx->battlers[attacker & 3];
  Put32(p + 4, (u32)ctx->damage);
  // A power already set for this use of the move wins; 0 means none was set, and the move's table
  // entry supplies it.
  Put16(p + 8, ctx->movePower ? ctx->movePower : BattleContext_MoveRecord(ctx, move)->power);
  Put16(p + 10, ctx->scriptParam);
  Put16(p + 12, a.friendship);
  // Bit 0 is the substitute, bit 1 the transformation, so a battler with both sends 3.
  Put16(p + 14, (BehindSubstitute(a) ? 1 : 0) | ((a.volatileStatus & kVolatileTransformed) ? 2 : 0));
  // Weather whose effects don't count at the moment is sent as 0, so the animation sees none.
  Put32(p + 16, BattleSystem_WeatherCounts(sys, ctx) ? ctx->fieldFlags & kWeatherBits : 0);
  PutAppearance(ctx, p + 24);
  for (u32 b = 0; b < BATTLERS_MAX; b++) Put32(p + 60 + 4 * b, ctx->battlers[b].moveEffectsMask);
}

static void SendAnimation(BattleSystem *sys, BattleContext *ctx, u32 isEffect, u32 effect, u32 attacker,
                          u32 defender, u32 move) {
  // The frame is addressed to the attacker, so that is the number tested. The defender is merely
  // sent as a value.
  if (!Present(sys, attacker)) return;  // a battler the battle doesn't have
  u8 payload[kMoveAnimationBytes];
  BattleController_SetMoveAnimation(sys, ctx, (MoveAnimation *)payload, isEffect, effect, attacker, defender, move);
  SendMessage(sys, BTL_MSG_COMMAND, attacker, payload, sizeof payload);
}
void BattleController_EmitPlayMoveAnimation(BattleSystem *sys, BattleContext *ctx, u32 move) {
  SendAnimation(sys, ctx, 0, 0, ctx->attacker, ctx->defender, move);
}
void BattleController_EmitPlayMoveAnimationA2D(BattleSystem *sys, BattleContext *ctx, u32 move, u32 attacker,
                                               u32 defender) {
  SendAnimation(sys, ctx, 0, 0, attacker, defender, move);
}
void BattleController_EmitPlayStatusEffect(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 effect) {
  // An effect that stays on one battler names it as both attacker and defender; the 1 marks the
  // effect number as the one to use, and the move is 0.
  SendAnimation(sys, ctx, 1, effect, battler, battler, 0);
}
void BattleController_EmitPlayStatusEffectAToD(BattleSystem *sys, BattleContext *ctx, u32 attacker, u32 defender,
                                               u32 effect) {
  SendAnimation(sys, ctx, 1, effect, attacker, defender, 0);
}

// The looks alone, in the animation's layout.
static void SendLooks(BattleSystem *sys, BattleContext *ctx, u32 battler, u8 command) {
  if (!Present(sys, battler)) return;
  u8 payload[kMoveAnimationBytes] = {command};
  // Must stay at the offset BattleController_SetMoveAnimation uses for the same block.
  PutAppearance(ctx, payload + 24);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}
void BattleController_EmitRestoreSprite(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  SendLooks(sys, ctx, battler, BTLIO_RESTORE_SPRITE);
}
void BattleController_EmitRefreshSprite(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  SendLooks(sys, ctx, battler, BTLIO_REFRESH_SPRITE);
}

// The form the weather gave, as the battler looks.
void BattleController_EmitChangeWeatherForm(BattleSystem *sys, u32 battler) {
  if (!Present(sys, battler)) return;
  const BattleVren &v = sys->battleCtx->battlers[battler & 3];
  u8 payload[12] = {BTLIO_CHANGE_WEATHER_FORM, (u8)(v.formShiny & 0x1F)};
  Put16(payload + 2, v.species);
  payload[4] = AppearanceGender(v);
  payload[5] = (v.formShiny >> 5) & 1;
  Put32(payload + 8, AppearancePersonality(v));
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, sizeof payload);
}

// The caller's message, printed on the attacker's side.
void BattleController_EmitPrintMessage(BattleSystem *sys, BattleContext *ctx, BattleMessage *message) {
  if (!Present(sys, ctx->attacker)) return;
  // Changes the caller's message. SendMessage takes the payload's first byte as the command to
  // note, so ioCommand has to be the struct's first member.
  message->ioCommand = BTLIO_PRINT_MESSAGE;
  SendMessage(sys, BTL_MSG_COMMAND, ctx->attacker, message, sizeof *message);
}

// ---------------------------------------------------------------- menus

namespace {

constexpr u32 kSubstitute = 1u << 24;


// A menu first empties the reply it waits for.
void SendMenu(BattleSystem *sys, BattleContext *ctx, u32 battler, const u8 *payload, u32 size) {
  // The clearing must come before the sending: the local receiver refuses a reply while the
  // buffer's first byte is nonzero, so a leftover would block the new answer and be read in its
  // place.
  BattleIO_ClearBuffer(ctx, battler);
  SendMessage(sys, BTL_MSG_COMMAND, battler, payload, size);
}

}  // namespace

// The command menu's payload: the battler's party and its foes' balls,
// its moves and its state, and the battlers that can't choose.
void CommandSelectionData_New(BattleSystem *sys, BattleContext *ctx, u8 *out, u32 battler, u32 partySlot) {
  std::memset(out, 0, COMMAND_SELECTION_DATA_BYTES);
  out[0] = BTLIO_COMMAND_MENU, out[1] = (u8)partySlot;
  const u32 type = BattleSystem_GetBattleType(sys), b = battler & 3;
  const BattleVren &v = ctx->battlers[b];
  // Link, safari, facility and park battles give no experience to show.
  const bool noExp = (type & (BT_LINK | BT_SAFARI | BT_FACILITY | BT_PARK)) != 0;
  // The same rule as in PartyGaugeData_New: partners who share a party look it up under battler 0
  // or 1.
  const u32 own = ((type & BT_DOUBLE) && !(type & BT_FOUR_PARTIES)) ? b & 1 : b;
  // Percentages go to bytes 2 to 7 and balls to 8 to 13. The same number n picks both, so the two
  // lists stay in step even where members are skipped.
  ForEachShown(ctx, BattleSystem_GetParty(sys, own), own, 6, [&](Voskel *z, u32 n) {
    out[2 + n] = noExp ? 0 : (u8)Voskel_GetPercentToNextLevel(z);
    out[8 + n] = BallStatus(z);
  });
  // The lookup by type or slot may yield a number that is no battler; its balls then stay 0.
  auto foeBalls = [&](u32 foe, u32 first, u32 limit) {
    if (foe < BATTLERS_MAX) PutBalls(ctx, out + 14, BattleSystem_GetParty(sys, foe), foe, first, limit);
  };
  // Asks what the foes look like, while PartyGaugeData_New asks about the battler's own side, so
  // the side tests there have no place here.
  if ((type & (BT_LINK | BT_FOUR_PARTIES)) == (BT_LINK | BT_FOUR_PARTIES) || (type & BT_TWO_FOES) || type == 75 ||
      type == 203) {
    // Two foes' parties, three balls each.
    const u32 side = BattleSystem_GetBattlerSide(sys, b) & 1;
    // The foes of side 1 are the battler types 2 and 4, those of side 0 the types 3 and 5. Their
    // balls land in bytes 14 to 16 and 17 to 19.
    foeBalls(BattleSystem_GetBattlerOfType(sys, side ? 2 : 3), 0, 3);
    foeBalls(BattleSystem_GetBattlerOfType(sys, side ? 4 : 5), 3, 3);
  } else {
    foeBalls(BattleSystem_GetEnemyInSlot(sys, b, 2), 0, 6);
  }
  for (u32 i = 0; i < 4; i++) {
    Put16(out + 20 + 2 * i, v.moves[i]);
    out[28 + i] = v.pp[i];
    out[32 + i] = MoveTable_CalcMaxPP(v.moves[i], v.ppUps[i]);
  }
  Put16(out + 36, (u32)v.curHP);
  Put16(out + 38, v.maxHP);
  out[40] = ConditionKind((u32)v.curHP & 0xFFFF, v.status);
  // Starts from the absent battlers and adds those that can't pick: absent bit 3 and a blocked
  // battler 1 give 0x08 + 0x02 = 0x0A.
  u8 disabled = ctx->absentMask;
  for (u32 o = 0; o < BATTLERS_MAX && o < (u32)BattleSystem_GetMaxBattlers(sys); o++)
    if (!Battler_CanPickCommand(ctx, o)) disabled |= (u8)(1u << o);
  out[41] = disabled;
}

void BattleController_EmitSetCommandSelection(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 partySlot) {
  u8 payload[COMMAND_SELECTION_DATA_BYTES];
  CommandSelectionData_New(sys, ctx, payload, battler, partySlot);
  SendMenu(sys, ctx, battler, payload, sizeof payload);
}

void BattleController_EmitShowMoveSelectMenu(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  const BattleVren &v = ctx->battlers[battler & 3];
  u8 payload[20] = {BTLIO_MOVE_MENU, ctx->partySlot[battler & 3]};
  // The reply buffer isn't touched until SendMenu, so the move check still runs with the earlier
  // reply in place.
  Put16(payload + 2, BattleSystem_CheckInvalidMoves(sys, ctx, battler, 0, 0xFFFFFFFFu));
  for (u32 i = 0; i < 4; i++) {
    Put16(payload + 4 + 2 * i, v.moves[i]);
    payload[12 + i] = v.pp[i];
    payload[16 + i] = MoveTable_CalcMaxPP(v.moves[i], v.ppUps[i]);
  }
  SendMenu(sys, ctx, battler, payload, sizeof payload);
}

void BattleCommand_EmitShowTargetSelectMenu(BattleSystem *sys, BattleContext *ctx, u32 range, u32 battler) {
  const u32 type = BattleSystem_GetBattleType(sys);
  // Byte 1 is 0 just for battlers 0 and 1 of a double battle without four parties; battler 2 of
  // the same battle gets 1.
  const bool partnerFirst = (type & BT_DOUBLE) && !(type & BT_FOUR_PARTIES) && battler < 2;
  u8 payload[36] = {BTLIO_TARGET_MENU, (u8)(partnerFirst ? 0 : 1)};
  Put16(payload + 2, range);
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    const BattleVren &v = ctx->battlers[b];
    u8 *entry = payload + 4 + 8 * b;
    // Written before the HP test, so a battler without HP still sends condition 2 while the other
    // bytes of its entry stay 0.
    entry[2] = ConditionKind((u32)v.curHP, v.status);
    if (!v.curHP) continue;
    entry[0] = ctx->partySlot[b];
    // Bit 2 marks an entry that is filled in, so gender 0 can be told from an empty one: gender 1
    // gives 5.
    entry[1] = (u8)((GenderShown(v) & 3) | 4);
    Put16(entry + 4, (u32)v.curHP);
    Put16(entry + 6, v.maxHP);
  }
  SendMenu(sys, ctx, battler, payload, sizeof payload);
}

void BattleController_EmitShowBagMenu(BattleSystem *sys, BattleContext *ctx, u32 battler) {
  const u32 type = BattleSystem_GetBattleType(sys);
  u8 payload[36] = {BTLIO_BAG_MENU};
  // The opponent whose state the balls depend on, in a wild battle.
  s32 watched = -1;
  // Both tests compare the whole battle type, so one further bit turns the checks off, and bytes 1
  // to 3 stay 0.
  if (type == 0) watched = 1;
  if (type == 74) {
    // Bits 1 and 3 stand for battlers 1 and 3. If battler 1 is absent, payload byte 1 is 0 and
    // battler 3 is watched; if both are there, battler 1 is.
    const bool first = !(ctx->absentMask & 2), second = !(ctx->absentMask & 8);
    payload[1] = first && second;
    watched = first ? 1 : 3;
  }
  if (watched >= 0) {
    const BattleVren &foe = ctx->battlers[watched];
    payload[2] = (foe.moveEffectsMask & 0x200400C0u) != 0;
    // Looked at only when byte 2 is 0, so at most one of the two bytes is set.
    if (!payload[2]) payload[3] = (foe.volatileStatus & kSubstitute) != 0;
  }
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    payload[4 + b] = ctx->partySlot[b];
    // Six order entries per battler, from 8 to 31; EmitShowPartyMenu uses the same offsets for the
    // slots and the orders.
    std::memcpy(payload + 8 + 6 * b, ctx->partyOrder[b], 6);
    // Three bits, 51 to 53, of the battler's packed move effects.
    payload[32 + b] = (u8)((ctx->battlers[b].moveEffects.bits >> 51) & 7);
  }
  SendMenu(sys, ctx, battler, payload, sizeof payload);
}

void BattleController_EmitShowPartyMenu(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 listMode, u32 trapped,
                                        u32 partnerChoice) {
  // The battler is repeated in the payload, behind the command id, although the frame's header
  // names it as well.
  u8 payload[40] = {BTLIO_SHOW_PARTY_MENU, (u8)battler, (u8)listMode, (u8)partnerChoice};
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    payload[4 + b] = ctx->partySlot[b];
    std::memcpy(payload + 8 + 6 * b, ctx->partyOrder[b], 6);
  }
  Put32(payload + 32, trapped);
  payload[36] = ctx->absentMask;
  SendMenu(sys, ctx, battler, payload, sizeof payload);
}

void BattleController_EmitShowYesNoMenu(BattleSystem *sys, BattleContext *ctx, u32 battler, u32 message, u32 kind,
                                        u32 param, u32 param2) {
  u8 payload[12] = {BTLIO_YES_NO_MENU, (u8)kind};
  Put16(payload + 2, message);
  Put32(payload + 4, param);
  Put32(payload + 8, param2);
  SendMenu(sys, ctx, battler, payload, sizeof payload);
}

void BattleController_EmitSetAlertMessage(BattleSystem *sys, u32 battler, BattleMessage message) {
  // The message is copied as it lies in memory behind four bytes of header, 4 + 36 = 40, so a
  // change of its size has to stop the build.
  static_assert(sizeof message == 36);
  // The command id goes into the payload and not into the message, whose own ioCommand is passed
  // on as the caller left it.
  u8 payload[40] = {BTLIO_ALERT_MESSAGE};
  std::memcpy(payload + 4, &message, sizeof message);
  // Goes out like a menu because the battler answers it: the emptied buffer is where the 1 from
  // BattleController_EmitAlertMessageAck arrives.
  SendMenu(sys, sys->battleCtx, battler, payload, sizeof payload);
}

}  // namespace QZ_NS

// The battler message channel between the battle engine and the battlers'
// presentation: frames of a kind, a battler, a 16-bit length and the
// payload. Commands go to the client ring, replies and command-done frames
// to the server ring; in a live link both are staged in the server ring and
// come back, from every machine, in the client ring.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSystem;

// Places a frame of `frameBytes` at the ring's write index, going back to
// 0 (and marking the end) where it would not fit before the ring's last
// byte; false when it would reach bytes the reader has not taken.
bool BattlerRing_Place(u16 read, u16 *write, u16 *end, u32 frameBytes);
// Sends one frame by the battle's transport; the command id of a command
// is noted as outstanding for every client that must report it done.
void SendMessage(BattleSystem *sys, u8 kind, u32 battler, const void *payload, u32 length);
// Writes one frame into the local ring of its kind.
void BattleController_SendLocalMessage(BattleSystem *sys, u8 kind, u32 battler, const void *payload, u32 length);
// Delivers at most one frame of the client ring (1) or the server ring.
void BattleController_TryRecvLocalMessage(BattleSystem *sys, int which);
// Delivers one local frame: 1 consumed, 0 offered again later (the link's
// frames: BattleController_RecvCommMessage).
BOOL BattleController_RecvLocalMessage(BattleSystem *sys, const u8 *frame);

enum : u8 {
  BTL_MSG_REPLY = 0,
  BTL_MSG_COMMAND = 1,
  BTL_MSG_COMMAND_DONE = 2,
  BATTLE_MSG_HEADER = 4,
};
// In front of every payload; the length is little-endian.
struct BattlerMessageHeader {
  u8 kind;
  u8 battler;
  u8 length[2];
};
static_assert(sizeof(BattlerMessageHeader) == BATTLE_MSG_HEADER, "the frame header");

// The battler's command is finished.
void BattleController_EmitClearCommand(BattleSystem *sys, u32 battler, u32 commandId);
// The battlers' answers, 32-bit values whose low byte is never 0. The
// command menu: 1 fight, 2 bag, 3 party, 4 run (a wild creature's rule: 4
// or 5); a yes/no menu's answer. A move slot 1-4; the alert read: 1.
void BattleController_EmitSelectedCommand(BattleSystem *sys, u32 battler, u32 value);
void BattleController_EmitSelectedMove(BattleSystem *sys, u32 battler, u32 value);
void BattleController_EmitAlertMessageAck(BattleSystem *sys, u32 battler);

// Back, or cancel, in every menu's answer.
enum : u32 { BTL_REPLY_BACK = 255 };

// A target battler + 1; item id (bytes 0-1), pocket, the party slot + 1 it
// is used on; the chosen creature's party slot + 1.
void BattleController_EmitSelectedTarget(BattleSystem *sys, u32 battler, u32 value);
void BattleController_EmitSelectedBagItem(BattleSystem *sys, u32 battler, u32 value);
void BattleController_EmitPartyMenuResult(BattleSystem *sys, u32 battler, u32 value);

}  // namespace QZ_NS

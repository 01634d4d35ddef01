// Action words and client id lists. Setters that build a word clear it
// first; escape, shift and skip replace only the kind.
#include "m2/btl_action.h"

#include "m2/btl_main.h"
#include "m2/btl_svflow.h"

namespace QZ_NS {

namespace {
// An action is packed into one 32-bit word whose low four bits hold the kind; the meaning of the
// higher bits depends on it. Readers and flag setters therefore test the kind first and give 0,
// false or no change for a wrong one. The client list below it records who has run, with
// BTL_CLIENT_NONE marking free places, and turns that into a battle result. It must be initialised
// before ids are added.
enum : u32 { KIND_MASK = 0xF, MOVE_INFO_BIT = 1u << 26, DEPLETE_BIT = 1u << 10 };
// Bits above the kind survive, so a word turned into an escape still holds its former parameters.
void SetKind(u32 *action, u32 kind) { *action = (*action & ~KIND_MASK) | kind; }
} // namespace

void BattleAction_SetFightParam(u32 *action, u16 move, u32 targetPos) {
  *action = BTL_ACTION_FIGHT | (targetPos & 7) << 4 | (u32)move << 7;
}
void BattleAction_SetItemParam(u32 *action, u16 item, u32 partyIndex, u32 moveSlot) {
  *action = BTL_ACTION_ITEM | (partyIndex & 7) << 4 | (u32)item << 7 | (moveSlot & 0xFF) << 23;
}
void BattleAction_SetChangeParam(u32 *action, u32 pos, u32 partyIndex) {
  *action = BTL_ACTION_SWITCH | (pos & 7) << 4 | (partyIndex & 7) << 7;
}
void BattleAction_SetChangeDepleteParam(u32 *action) { *action = BTL_ACTION_CHANGE_DEPLETE; }
void BattleAction_SetRotationParam(u32 *action, u32 direction) {
  *action = BTL_ACTION_ROTATION | (direction & 7) << 4;
}
void BattleAction_SetEscape(u32 *action) { SetKind(action, BTL_ACTION_ESCAPE); }
void BattleAction_SetShift(u32 *action) { SetKind(action, BTL_ACTION_SHIFT); }
void BattleAction_SetSkip(u32 *action) { SetKind(action, BTL_ACTION_SKIP); }
void BattleAction_SetNull(u32 *action) { *action = BTL_ACTION_NONE; }
void BattleAction_SetRecTimeout(u32 *action) { *action = BTL_ACTION_REC_TIMEOUT; }
void BattleAction_SetRecError(u32 *action) { *action = BTL_ACTION_REC_ERROR; }

u32 BattleAction_GetAction(u32 action) { return action & KIND_MASK; }
u16 BattleAction_GetFightMove(u32 action) {
  // The cast keeps bits 7 to 22, so the move info flag at bit 26 doesn't leak into the number.
  // Target 2 and move 33 pack as 0x20 and 0x1080, and the shift gives 33 back.
  return BattleAction_GetAction(action) == BTL_ACTION_FIGHT ? (u16)(action >> 7) : (u16)0;
}
BOOL BattleAction_IsChangeDeplete(u32 action) {
  // Bit 10 is also part of a fight's move number, so it means this only in a switch word.
  return BattleAction_GetAction(action) == BTL_ACTION_SWITCH && (action & DEPLETE_BIT) != 0;
}
// Positions from 6 name nobody.
void BattleAction_ChangeFightTargetPos(u32 *action, u32 pos) {
  if (BattleAction_GetAction(*action) != BTL_ACTION_FIGHT || pos >= BTL_ACTION_POS_NONE) return;
  *action = (*action & ~0x70u) | pos << 4;
}
void BattleAction_SetMoveInfoFlag(u32 *action) {
  // In an item word bit 26 belongs to the move slot, so setting it there would change the slot.
  if (BattleAction_GetAction(*action) == BTL_ACTION_FIGHT) *action |= MOVE_INFO_BIT;
}
BOOL BattleAction_GetMoveInfoFlag(u32 action) {
  return BattleAction_GetAction(action) == BTL_ACTION_FIGHT && (action & MOVE_INFO_BIT) != 0;
}

// ---------------------------------------------------------------- client id lists

void BtlClientIDList_Init(BtlClientIDList *list) {
  list->count = 0;
  for (u8 &id : list->ids) id = BTL_CLIENT_NONE;
}
// Ids from 4 name no client.
void BtlClientIDList_Add(BtlClientIDList *list, u32 client) {
  if (client >= BTL_CLIENTS) return;
  // The whole list is searched before a place is taken, so a client is counted once. A full list
  // ignores the addition.
  for (u8 id : list->ids)
    if (id == client) return;
  for (u8 &id : list->ids)
    if (id == BTL_CLIENT_NONE) {
      id = (u8)client;
      list->count++;
      return;
    }
}
u32 BtlClientIDList_GetCount(const BtlClientIDList *list) { return (u32)list->count; }
// n is the battle type: both sides running is a draw past the trainer battles.
s32 BtlClientIDList_GetEscapeResult(const BtlClientIDList *list, u32 client, u32 n) {
  bool ally = false, other = false;
  for (u8 id : list->ids) {
    if (id >= BTL_CLIENTS) continue;
    if (IsAllyClientID(client, id)) ally = true;
    else other = true;
  }
  // Tested first, so an empty list also gives this result.
  if (!ally) return BTL_RES_ENEMY_RUN;
  if (!other) return BTL_RES_RUN;
  // Both sides ran: types 0 and 1 count it as the player's escape, 2 and up as a draw.
  return n > 1 ? BTL_RES_DRAW : BTL_RES_RUN;
}

} // namespace QZ_NS

// The action word a client returns for each creature it commands, and the
// small list of client ids (the clients that escaped, for one).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BtlClientIDList;

// Bits 0-3 the kind; a fight's target in bits 4-6 and move in 7-22 (bit 26
// asks for the move's details instead); an item's party index in 4-6, item
// in 7-22, move slot in 23-30; a change's position in 4-6, incoming party
// index in 7-9, bit 10 nothing left to send; a rotation's direction in 4-6.
enum : u32 {
  BTL_ACTION_SKIP = 7,
  BTL_ACTION_REC_TIMEOUT = 8,
  BTL_ACTION_REC_ERROR = 9,
  BTL_ACTION_CHANGE_DEPLETE = 0x403,
  BTL_ACTION_POS_NONE = 6,
};

void BattleAction_SetFightParam(u32 *action, u16 move, u32 targetPos);
void BattleAction_SetItemParam(u32 *action, u16 item, u32 partyIndex, u32 moveSlot);
void BattleAction_SetChangeParam(u32 *action, u32 pos, u32 partyIndex);
void BattleAction_SetChangeDepleteParam(u32 *action);
void BattleAction_SetRotationParam(u32 *action, u32 direction);
void BattleAction_SetEscape(u32 *action);
void BattleAction_SetShift(u32 *action);
void BattleAction_SetSkip(u32 *action);
void BattleAction_SetNull(u32 *action);
void BattleAction_SetRecTimeout(u32 *action);
void BattleAction_SetRecError(u32 *action);
u32 BattleAction_GetAction(u32 action);
u16 BattleAction_GetFightMove(u32 action);
BOOL BattleAction_IsChangeDeplete(u32 action);
void BattleAction_ChangeFightTargetPos(u32 *action, u32 pos);
void BattleAction_SetMoveInfoFlag(u32 *action);
BOOL BattleAction_GetMoveInfoFlag(u32 action);

void BtlClientIDList_Init(BtlClientIDList *list);
void BtlClientIDList_Add(BtlClientIDList *list, u32 client);
u32 BtlClientIDList_GetCount(const BtlClientIDList *list);
s32 BtlClientIDList_GetEscapeResult(const BtlClientIDList *list, u32 client, u32 n);

} // namespace QZ_NS

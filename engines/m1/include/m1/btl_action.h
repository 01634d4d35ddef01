// The two packed words the battle passes around: a battler's chosen action
// for the turn, and the value kept with each of a battler's conditions.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Bits 0-3 the kind; a fight's target position in 4-6, move in 7-22 and the
// move-info flag in 26; an item's target index in 4-6, item in 7-22 and
// parameter in 23-30; a switch's position index in 4-6, party index in
// 7-9 and "no member left" in 10; a rotation's direction in 4-6.
typedef u32 BattleAction;

enum : u32 {
  BTL_ACTION_NULL = 0,
  BTL_ACTION_FIGHT = 1,
  BTL_ACTION_ITEM = 2,
  BTL_ACTION_SWITCH = 3,
  BTL_ACTION_ESCAPE = 4,
  BTL_ACTION_SHIFT = 5,
  BTL_ACTION_ROTATION = 6,
  BTL_ACTION_SKIP = 7,
  BTL_ACTION_REC_TIMEOUT = 8,
  BTL_ACTION_REC_ERROR = 9,
  BTL_ACTION_CHANGE_DEPLETE = 1027,
};

// Bits 0-2 the kind. Kinds 1-3: count, turns or battler in 3-8, parameter
// in 9-24, flag in 25. Kind 4: turns in 3-8, battler in 9-14, parameter in
// 15-30, flag in 31.
typedef u32 Condition;

enum : u32 {
  CONDITION_KIND_NONE = 0,
  CONDITION_KIND_PERMANENT = 1,
  CONDITION_KIND_TURNS = 2,
  CONDITION_KIND_VOSK = 3,
  CONDITION_KIND_VOSK_TURNS = 4,
  CONDITION_BADLY_POISONED = 121,
  CONDITION_NO_VREN = 31,
};

void BattleAction_SetFightParam(BattleAction *action, u16 move, u32 targetPos);
void BattleAction_ChangeFightTargetPos(BattleAction *action, u32 pos);
void BattleAction_SetMoveInfoFlag(BattleAction *action);
u32 BattleAction_GetMoveInfoFlag(BattleAction action);
u16 BattleAction_GetFightMove(BattleAction action);
void BattleAction_SetItemParam(BattleAction *action, u16 item, u32 targetIndex, u8 param);
void BattleAction_SetChangeParam(BattleAction *action, u32 posIndex, u32 partyIndex);
void BattleAction_SetChangeDepleteParam(BattleAction *action);
BOOL BattleAction_IsChangeDeplete(BattleAction action);
void BattleAction_SetRotationParam(BattleAction *action, u32 direction);
void BattleAction_SetEscape(BattleAction *action);
void BattleAction_SetShift(BattleAction *action);
void BattleAction_SetSkip(BattleAction *action);
void BattleAction_SetNull(BattleAction *action);
void BattleAction_SetRecTimeout(BattleAction *action);
void BattleAction_SetRecError(BattleAction *action);
u32 BattleAction_GetAction(BattleAction action);

Condition ZeroConditionTurns(void);
BOOL Condition_IsNull(Condition value);
Condition SetConditionTurns(u32 turns);
Condition AddTurnCondition(u32 turns, u16 param);
Condition MakeConditionPermanent(void);
Condition MakeConditionParamPermanent(u16 param);
Condition MakeConditionPermanentTurnsParam(u32 count, u16 param);
Condition MakeConditionBadlyPoisoned(void);
Condition MakeConditionDependVosk(u32 battler);
Condition MakeConditionDependVoskTurns(u32 battler, u32 turns);
BOOL Condition_IsBadlyPoisoned(Condition value);
u32 Condition_GetVrenID(Condition value);
void Condition_SetVrenID(Condition *value, u32 battler);
u32 Condition_GetTurns(Condition value);
u16 Condition_GetParam(Condition value);
void Condition_SetParam(Condition *value, u16 param);
void SetConditionFlag(Condition *value, u32 flag);
u32 GetConditionFlag(Condition value);
void IncrementTurn(Condition *value, u32 turns);
void SetTurns(Condition *value, u32 turns);

} // namespace QZ_NS

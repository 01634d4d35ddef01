// Packing and reading of the action and condition words; every field is
// masked to its width when written.
#include "m1/btl_action.h"

namespace QZ_NS {

namespace {
// Handles two sorts of packed word, the action and the condition. The lowest bits hold the kind,
// four for an action and three for a condition, and the kind decides what the bits above mean.
// Field readers therefore test the kind first and give 0, or CONDITION_NO_VREN for a battler, when
// the kind has no such field, and functions that change a single field leave such a word
// untouched.
u32 Kind(BattleAction action) { return action & 0xF; }
u32 CondKind(Condition value) { return value & 7; }
BOOL HasTurns(Condition value) {
  return CondKind(value) == CONDITION_KIND_TURNS || CondKind(value) == CONDITION_KIND_VOSK_TURNS;
}
// Kinds 1-3 keep the parameter in bits 9-24, kind 4 in 15-30.
u32 ParamShift(Condition value) { return CondKind(value) == CONDITION_KIND_VOSK_TURNS ? 15 : 9; }
BOOL HasParam(Condition value) { return CondKind(value) >= 1 && CondKind(value) <= 4; }
} // namespace

// ---------------------------------------------------------------- actions

void BattleAction_SetFightParam(BattleAction *action, u16 move, u32 targetPos) {
  *action = BTL_ACTION_FIGHT | (targetPos & 7) << 4 | (u32)move << 7;
}

// Position 6 is refused like a word that is not a fight, so the earlier target stays.
void BattleAction_ChangeFightTargetPos(BattleAction *action, u32 pos) {
  if (Kind(*action) != BTL_ACTION_FIGHT || pos == 6) return;
  *action = (*action & ~(7u << 4)) | (pos & 7) << 4;
}

// Bit 26 lies above the move's bits 7-22, so setting it does not disturb the move number.
void BattleAction_SetMoveInfoFlag(BattleAction *action) {
  if (Kind(*action) == BTL_ACTION_FIGHT) *action |= 1u << 26;
}

u32 BattleAction_GetMoveInfoFlag(BattleAction action) {
  return Kind(action) == BTL_ACTION_FIGHT ? action >> 26 & 1 : 0;
}

// The cast to 16 bits drops whatever lies above the move. Move 33 at target 2 is stored as 33 << 7
// = 4224 plus 2 << 4 = 32 plus the kind; shifting right by 7 gives 33 again.
u16 BattleAction_GetFightMove(BattleAction action) {
  return Kind(action) == BTL_ACTION_FIGHT ? (u16)(action >> 7) : 0;
}

void BattleAction_SetItemParam(BattleAction *action, u16 item, u32 targetIndex, u8 param) {
  *action = BTL_ACTION_ITEM | (targetIndex & 7) << 4 | (u32)item << 7 | (u32)param << 23;
}

void BattleAction_SetChangeParam(BattleAction *action, u32 posIndex, u32 partyIndex) {
  *action = BTL_ACTION_SWITCH | (posIndex & 7) << 4 | (partyIndex & 7) << 7;
}

void BattleAction_SetChangeDepleteParam(BattleAction *action) { *action = BTL_ACTION_CHANGE_DEPLETE; }

// The party index of an ordinary switch ends at bit 9, so such a word has bit 10 clear and reads
// as FALSE here.
BOOL BattleAction_IsChangeDeplete(BattleAction action) {
  return Kind(action) == BTL_ACTION_SWITCH && (action >> 10 & 1);
}

void BattleAction_SetRotationParam(BattleAction *action, u32 direction) {
  *action = BTL_ACTION_ROTATION | (direction & 7) << 4;
}

// Escape, shift and skip replace only the kind and keep the other bits of the word, so it must
// already hold a value.
void BattleAction_SetEscape(BattleAction *action) { *action = (*action & ~0xFu) | BTL_ACTION_ESCAPE; }
void BattleAction_SetShift(BattleAction *action) { *action = (*action & ~0xFu) | BTL_ACTION_SHIFT; }
void BattleAction_SetSkip(BattleAction *action) { *action = (*action & ~0xFu) | BTL_ACTION_SKIP; }
void BattleAction_SetNull(BattleAction *action) { *action = BTL_ACTION_NULL; }
void BattleAction_SetRecTimeout(BattleAction *action) { *action = BTL_ACTION_REC_TIMEOUT; }
void BattleAction_SetRecError(BattleAction *action) { *action = BTL_ACTION_REC_ERROR; }
u32 BattleAction_GetAction(BattleAction action) { return Kind(action); }

// ---------------------------------------------------------------- conditions

Condition ZeroConditionTurns(void) { return 0; }
BOOL Condition_IsNull(Condition value) { return CondKind(value) == CONDITION_KIND_NONE; }
// The count has six bits, 3-8: 5 turns are stored as 40 plus the kind, and 64 wraps to 0.
Condition SetConditionTurns(u32 turns) { return CONDITION_KIND_TURNS | (turns & 63) << 3; }
Condition AddTurnCondition(u32 turns, u16 param) { return SetConditionTurns(turns) | (u32)param << 9; }
Condition MakeConditionPermanent(void) { return CONDITION_KIND_PERMANENT; }
Condition MakeConditionParamPermanent(u16 param) { return CONDITION_KIND_PERMANENT | (u32)param << 9; }
Condition MakeConditionPermanentTurnsParam(u32 count, u16 param) {
  return CONDITION_KIND_PERMANENT | (count & 63) << 3 | (u32)param << 9;
}
Condition MakeConditionBadlyPoisoned(void) { return CONDITION_BADLY_POISONED; }
Condition MakeConditionDependVosk(u32 battler) { return CONDITION_KIND_VOSK | (battler & 63) << 3; }
// The turns take bits 3-8, where the kind without turns keeps its battler, so here the battler
// moves up to bits 9-14 and the parameter starts at 15.
Condition MakeConditionDependVoskTurns(u32 battler, u32 turns) {
  return CONDITION_KIND_VOSK_TURNS | (turns & 63) << 3 | (battler & 63) << 9;
}

// The mask covers the kind and bits 3-8 only, so a parameter or flag above them does not change
// the answer.
BOOL Condition_IsBadlyPoisoned(Condition value) { return (value & 0x1FF) == CONDITION_BADLY_POISONED; }

u32 Condition_GetVrenID(Condition value) {
  if (CondKind(value) == CONDITION_KIND_VOSK) return value >> 3 & 63;
  if (CondKind(value) == CONDITION_KIND_VOSK_TURNS) return value >> 9 & 63;
  return CONDITION_NO_VREN;
}

void Condition_SetVrenID(Condition *value, u32 battler) {
  if (CondKind(*value) == CONDITION_KIND_VOSK) *value = (*value & ~(63u << 3)) | (battler & 63) << 3;
  else if (CondKind(*value) == CONDITION_KIND_VOSK_TURNS) *value = (*value & ~(63u << 9)) | (battler & 63) << 9;
}

u32 Condition_GetTurns(Condition value) { return HasTurns(value) ? value >> 3 & 63 : 0; }

u16 Condition_GetParam(Condition value) {
  return HasParam(value) ? (u16)(value >> ParamShift(value)) : 0;
}

void Condition_SetParam(Condition *value, u16 param) {
  if (!HasParam(*value)) return;
  const u32 shift = ParamShift(*value);
  *value = (*value & ~(0xFFFFu << shift)) | (u32)param << shift;
}

// The flag sits just above the parameter: bit 25 for kinds 1-3, and bit 31 for the kind whose
// parameter reaches bit 30. In that case the shift itself drops all but the lowest bit of the
// flag.
void SetConditionFlag(Condition *value, u32 flag) {
  if (CondKind(*value) == CONDITION_KIND_VOSK_TURNS) *value = (*value & 0x7FFFFFFFu) | flag << 31;
  else if (HasParam(*value)) *value = (*value & ~(1u << 25)) | (flag & 1) << 25;
}

u32 GetConditionFlag(Condition value) {
  if (CondKind(value) == CONDITION_KIND_VOSK_TURNS) return value >> 31;
  return HasParam(value) ? value >> 25 & 1 : 0;
}

// A turn field of 8 or more is never counted on.
void IncrementTurn(Condition *value, u32 turns) {
  // The old count is tested, not the sum: 7 turns plus 3 become 10, and after that further calls
  // change nothing.
  if (!HasTurns(*value) || Condition_GetTurns(*value) >= 8) return;
  *value = (*value & ~(63u << 3)) | ((Condition_GetTurns(*value) + turns) & 63) << 3;
}

// The limit applies to the count already stored. A field of 3 can be set to 20, but is then fixed
// for this function and IncrementTurn alike.
void SetTurns(Condition *value, u32 turns) {
  if (!HasTurns(*value) || Condition_GetTurns(*value) >= 8) return;
  *value = (*value & ~(63u << 3)) | (turns & 63) << 3;
}

} // namespace QZ_NS

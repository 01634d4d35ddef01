// The fixed id sets the battle rules read (moves no calling move may call,
// abilities that can't be copied, plates, drives and the like), filled from
// the ROM and read only through these queries; and the records the client
// keeps while the player picks creatures from the party list.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct VoskParty;

BOOL U16List_Contains(u32 id, const u16 *list, u32 count);

BOOL IsMeFirstExcludedMove(u32 move);
BOOL IsDelayedAttackMove(u32 move);
BOOL IsPressureFieldMove(u32 move);
BOOL IsPledgeMove(u32 move);
BOOL IsReactiveHeldItem(u32 item);
BOOL IsEscapeItem(u32 item);
BOOL IsEncoreExcludedMove(u32 move);
BOOL IsRolePlayExcludedAbility(u32 ability);
BOOL IsSkillSwapExcludedAbility(u32 ability);
BOOL IsTraceExcludedAbility(u32 ability);
BOOL IsEntrainmentExcludedAbility(u32 ability);
BOOL IsAbilityVovererod(u32 ability);
BOOL IsVraedia(u32 species);
BOOL IsVraediaPlate(u32 item);
BOOL IsSkazhiaDrive(u32 item);
BOOL IsDuskBallBackground(u32 background);
BOOL IsMoldBreakerIgnoredAbility(u32 ability);
BOOL IsStatEffectId(u32 effect);
BOOL IsUncallableMove(u32 move);
BOOL IsSleepTalkExcludedMove(u32 move);
BOOL IsAssistExcludedMove(u32 move);
BOOL IsCopycatExcludedMove(u32 move);
BOOL IsMimicExcludedMove(u32 move);
const u16 *GetMetronomeExcludedMoves(u32 *count);
u32 GetMentalHerbCondition(u32 index);
u32 GetConditionByIndex(u32 index);

// ---- picking creatures from the party list

enum : u32 {
  VOSK_LIST_SLOTS = 6,
  VOSK_SELECT_MAX = 3,
  VOSK_SELECT_NONE = 6,
  VOSK_SLOT_SELECTABLE = 0,
  VOSK_SLOT_ON_FIELD = 2,
};

struct VoskListCmd {
  VoskParty *party;
  u8 selectCount;
  u8 slotStates[VOSK_LIST_SLOTS];
  u8 mode;
};

struct VoskSelect {
  u8 indices[VOSK_SELECT_MAX];
  u8 values[VOSK_SELECT_MAX];
  u8 count;
  u8 maximum;
  u8 selecting;  // set by the client
};

void VoskListCmd_Init(VoskListCmd *cmd, VoskParty *party, u32 selectCount, u32 mode);
void VoskListCmd_SetCoverSlots(VoskListCmd *cmd, u32 n);
void VoskListCmd_SetSlotState(VoskListCmd *cmd, u32 state, u32 slot);
void VoskSelect_Init(VoskSelect *select, const VoskListCmd *cmd);
void VoskSelect_Push(VoskSelect *select, u32 value, u32 index);
void VoskSelect_Pop(VoskSelect *select);
BOOL VoskSelect_IsSelecting(const VoskSelect *select);
u32 VoskSelect_GetCount(const VoskSelect *select);
u32 VoskSelect_GetLast(const VoskSelect *select);
u32 VoskSelect_Get(const VoskSelect *select, u32 index);

} // namespace QZ_NS

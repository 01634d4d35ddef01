// The battle creature record: one per creature taking part in a battle,
// built from its party record, holding everything the battle changes and
// writing the lasting part back at the end.
#pragma once
#include "base/qz_types.h"
#include "m1/btl_action.h"
#include "m1/heap.h"

namespace QZ_NS {

// Keeps a creature's battle state apart from its party record, so that stat changes, replaced
// moves and Transform can be undone without touching the party. A record is made over a source
// creature, which it goes on pointing to, and loads its working values from there. During the
// battle the calls below read and change that one record, and the lasting part goes back through
// the same source pointer. Conditions, their counters and the damage records sit in fixed arrays
// inside the record, so their sizes and sentinels bind the functions that index them.
struct PartyVsk;

// Parameter ids of GetBattleVrenStat and RawBattleVrenStat.
enum : u32 {
  // The stage ids run from 1 to 7 while the stages array has indices 0 to 6, so an id cannot serve
  // as an index as it stands: stages[7] would lie past the end.
  BVP_ATTACK_STAGE = 1,
  BVP_DEFENSE_STAGE = 2,
  BVP_SP_ATTACK_STAGE = 3,
  BVP_SP_DEFENSE_STAGE = 4,
  BVP_SPEED_STAGE = 5,
  BVP_ACCURACY_STAGE = 6,
  BVP_EVASION_STAGE = 7,
  BVP_ATTACK = 8,
  BVP_DEFENSE = 9,
  BVP_SP_ATTACK = 10,
  BVP_SP_DEFENSE = 11,
  BVP_SPEED = 12,
  BVP_HP = 13,
  BVP_MAX_HP = 14,
  BVP_LEVEL = 15,
  // Two ability ids exist because holding an ability and having it in effect are separate
  // questions; choose by whether suppression matters to the caller.
  BVP_ABILITY = 16,
  BVP_EFFECTIVE_ABILITY = 17,
  BVP_SEX = 18,
  BVP_FORM = 19,
  BVP_EXP = 20,
  BVP_BASE_ATTACK = 21,
};

enum : u32 {
  BTL_VREN_CONDITIONS = 36,
  BTL_VREN_MOVES = 4,
  BTL_VREN_STAGES = 7,
  BTL_VREN_COUNTERS = 5,
  BTL_VREN_FACED = 24,
  BTL_VREN_DAMAGE_TURNS = 3,
  BTL_VREN_DAMAGE_RECORDS = 6,
  // Stages are stored from 0 to 12 with 6 as the middle, not as signed offsets. A stored 9 is
  // three above neutral and leaves room for three more raises; a stored 4 is two below. Zeroing
  // the array would therefore mean fully lowered stats, not neutral ones.
  BTL_STAGE_NEUTRAL = 6,
  BTL_STAGE_MAX = 12,
  BTL_CRIT_STAGE_MAX = 4,
  BTL_TURNS_ON_FIELD_MAX = 9999,
  // One past the cap of 9999, so it cannot be mistaken for a turn number within that cap; both
  // values fit the u16 fields.
  BTL_APPEAR_TURN_NONE = 10000,
  BTL_TYPE_NONE = 17,
  // One past the last bit index, 15, of a 16-bit flag word, so as an answer it cannot name a real
  // flag.
  BTL_SEMI_INVULN_NONE = 16,
  BTL_VREN_NONE = 31,
};

// State bits: 0-4 the party form, 5 transformed, 6 disguise active, 7 has
// appeared on the field.
enum : u8 {
  // Five bits hold forms 0 to 31. For example 0xA3 is party form 3, transformed and already
  // appeared. A new form has to be masked in, since a value of 32 would set the transformed bit
  // instead.
  BVREN_PARTY_FORM = 0x1F,
  BVREN_TRANSFORMED = 0x20,
  BVREN_DISGUISED = 0x40,
  BVREN_APPEARED = 0x80,
};

struct BattleVrenMoveCore {
  u16 move;
  u8 pp;
  u8 maxPP;
  u8 ppUps;
  u8 useFlags;  // bit 0 used since entering the field, bit 4 used in this battle
};

// The two cores are separate copies, so PP spent on one does not show in the other unless both are
// written. That lets a temporary move replace the current core while the creature's own move and
// PP survive underneath. The calls with Org in their name and the toOwn arguments make the same
// distinction.
struct BattleVrenMoveSlot {
  BattleVrenMoveCore own;
  BattleVrenMoveCore current;
  // Records whether the current core still stands for the creature's own move, which comparing
  // move ids alone could not settle if a replacement had the same id.
  u8 currentIsOwn;
};

struct BattleVrenDamageRecord {
  u16 move;
  u16 damage;
  u8 moveType;
  u8 attacker;
  u8 attackerPos;
};

// Field order matters here. What lies above the Transform boundary, such as HP, held item and
// party ability, stays the creature's own, while what lies below is taken from the target. Moving
// a field across that boundary changes what Transform copies.
struct BattleVren {
  // A plain pointer to the party creature, which must stay valid while the record may still reload
  // from it or write back to it.
  PartyVsk *source;
  // The creature whose look is shown. Whether the disguise is in effect is kept apart, in the
  // BVREN_DISGUISED bit, so test that rather than the pointer.
  PartyVsk *disguise;
  u32 exp;
  u16 species;
  u16 maxHP;
  // Unsigned, so it must not be taken below zero: 10 minus 15 would become 65531 and the creature
  // would not count as fainted.
  u16 hp;
  u16 heldItem;
  u16 consumedItem;
  u16 partyAbility;
  u8 level;
  u8 battlerId;
  u8 baseAttack;
  u8 stateBits;
  Condition conditions[BTL_VREN_CONDITIONS];
  // Runs parallel to conditions: the same index names the same condition, so curing one has to
  // deal with both arrays.
  u8 conditionCounters[BTL_VREN_CONDITIONS];
  u8 facedCount;
  u8 faced[BTL_VREN_FACED];
  // From here on Transform copies the target (but the substitute and moves).
  u16 attack;
  u16 defense;
  u16 spAttack;
  u16 spDefense;
  u16 speed;
  u8 type1;
  u8 type2;
  u8 sex;
  s8 stages[BTL_VREN_STAGES];
  BattleVrenMoveSlot moves[BTL_VREN_MOVES];
  // The ability in battle, which can be changed or copied by Transform; partyAbility above the
  // boundary keeps a value to return to.
  u16 ability;
  u16 weight;
  u8 moveCount;
  u8 form;
  u8 critStage;
  u8 usedMoveKinds;
  u8 prevMoveType;
  u16 turnsOnField;
  u16 appearTurn;
  // BattleVren_SetPrevMove takes the executed move before the selected one, the reverse of the
  // order here. Both are u16, so swapped arguments compile without complaint.
  u16 prevSelectedMove;
  u16 prevExecutedMove;
  u16 repeatCount;
  u8 prevTargetPos;
  u16 turnFlags;
  u16 conditionFlags;
  u8 counters[BTL_VREN_COUNTERS];
  // Three turns of six records, up to 18 in total. The first index is a turn's bucket and also
  // selects its entry in damageCounts; records at or past that count are not valid.
  BattleVrenDamageRecord damage[BTL_VREN_DAMAGE_TURNS][BTL_VREN_DAMAGE_RECORDS];
  u8 damageCounts[BTL_VREN_DAMAGE_TURNS];
  // Selects the bucket of the current turn, so moving on a turn need not shift the older records.
  u8 damageBucket;
  u16 substituteHP;
  u16 comboMove;
  u8 comboPartner;
};

// The stat block of a creature's party stats (its level field is the
// experience gain's).
struct BattleVrenStats {
  u16 level;
  u16 maxHP;
  u16 attack;
  u16 defense;
  u16 spAttack;
  u16 spDefense;
  u16 speed;
};

// ---- creation and the party creature
BattleVren *BattleVren_Create(PartyVsk *source, u8 battlerId, HeapID heap);
void BattleVren_Delete(BattleVren *vren);
// The two flags let a reload keep the present HP or types, which matters when the source changes
// in mid-battle. The Base variant below has no HP flag.
void setupBySrcData(BattleVren *vren, PartyVsk *source, BOOL reloadHP, BOOL reloadTypes);
void setupBySrcDataBase(BattleVren *vren, PartyVsk *source, BOOL reloadTypes);
u32 GetNumMoves(BattleVren *vren, PartyVsk *source, BOOL fresh);
u32 MoveCore_LoadFromSrc(BattleVrenMoveCore *core, PartyVsk *source, u32 slot);
void SetMovesAndPP(BattleVren *vren);
void BattleVren_ReloadMoves(BattleVren *vren);
PartyVsk *GetSrcData(const BattleVren *vren);
void BattleVren_GetSrcStats(const BattleVren *vren, BattleVrenStats *out);

// ---- parameters, stats and stages
u8 GetVrenID(const BattleVren *vren);
u16 GetBattleVrenSpecies(const BattleVren *vren);
u8 GetBattleVrenMoveCount(const BattleVren *vren);
u16 GetBattleVrenHeldItem(const BattleVren *vren);
u16 GetBattleVrenWeight(const BattleVren *vren);
s32 GetBattleVrenStat(const BattleVren *vren, u32 param);
s32 RawBattleVrenStat(const BattleVren *vren, u32 param);
void SetBaseStatus(BattleVren *vren, u32 param, u32 value);
s32 CritAtkDefLevel(const BattleVren *vren, u32 param);
u32 BattleVren_ApplyWonderRoom(const BattleVren *vren, u32 param);
s8 *BattleVren_GetStatStagePtr(BattleVren *vren, u32 stat, s32 *minimum, s32 *maximum);
// The volume is signed here, while the raise and lower calls take a u8 count and carry the
// direction in their name. A change of -2 must reach the lowering call as 2; passed unchanged it
// would convert to 254.
BOOL IsStatChangeValid(const BattleVren *vren, u32 stat, s32 volume);
u32 BattleVren_GetStatRaiseRoom(const BattleVren *vren, u32 stat);
BOOL AreStatsLowered(const BattleVren *vren);
u32 BattleVren_RaiseStatStage(BattleVren *vren, u32 stat, u8 stages);
u32 BattleVren_LowerStatStage(BattleVren *vren, u32 stat, u8 stages);
void BattleVren_SetStatStage(BattleVren *vren, u32 stat, u32 value);
void StatStageReset(BattleVren *vren);
void ResetStatStages(s8 *stages);
void InitStatStages(s8 *stages);
BOOL StatStageRecover(BattleVren *vren);
BOOL RecoverStatStages(s8 *stages);
u32 BattleVren_GetCritStage(const BattleVren *vren);
BOOL BattleVren_AddCritStage(BattleVren *vren, s32 change);
u32 GetHPRatio(const BattleVren *vren);
BOOL IsVrenFullHP(const BattleVren *vren);
BOOL IsFainted(const BattleVren *vren);
BOOL CanVoskelBattle(const BattleVren *vren);
void HPSub(BattleVren *vren, u32 amount);
void HPAdd(BattleVren *vren, u32 amount);
void HPZero(BattleVren *vren);
void SetItem(BattleVren *vren, u16 item);
void ChangeAbility(BattleVren *vren, u16 ability);
BOOL CheckEffectiveAbility(const BattleVren *vren, u16 ability);
void SetWeight(BattleVren *vren, u16 weight);
void splitTypeCore(const BattleVren *vren, u8 *type1, u8 *type2);
// Both types travel packed in one u16, the form ChangeVoskType takes back; splitTypeCore gives
// them separately.
u16 GetVoskType(const BattleVren *vren);
BOOL DoesVrenHaveType(const BattleVren *vren, u32 type);
void ChangeVoskType(BattleVren *vren, u16 typePair);

// ---- moves and PP
u16 MoveGetID(const BattleVren *vren, u32 slot);
u16 BattleVren_GetOrgMoveID(const BattleVren *vren, u32 slot);
u16 BattleVren_GetMoveInfo(const BattleVren *vren, u32 slot, u8 *pp, u8 *maxPP);
u32 GetMovePP(const BattleVren *vren, u32 slot);
u32 GetMovePPUsed(const BattleVren *vren, u32 slot);
u32 BattleVren_GetOrgMovePPUsed(const BattleVren *vren, u32 slot);
u32 BattleVren_GetPPOfMove(const BattleVren *vren, u16 move);
BOOL Move_IsPPFull(const BattleVren *vren, u32 slot, BOOL own);
void Move_DecrementPP(BattleVren *vren, u32 slot, u8 amount);
void Move_DecrementPP_Org(BattleVren *vren, u32 slot, u8 amount);
u16 Move_IncrementPP(BattleVren *vren, u32 slot, u8 amount);
u16 Move_IncrementPP_Org(BattleVren *vren, u32 slot, u8 amount);
void Move_SetUsed(BattleVren *vren, u32 slot);
u32 CheckIfMoveWasUsed(const BattleVren *vren, u32 slot);
u32 CountUsedMoves(const BattleVren *vren);
u32 BattleVren_GetUsedMoveKindCount(const BattleVren *vren);
void MoveWork_ClearUsedFlags(BattleVrenMoveSlot *slot);
void Move_UpdateID(BattleVren *vren, u32 slot, u16 move, u8 ppCap, BOOL toOwn);
void MoveWork_UpdateNumber(BattleVrenMoveSlot *slot, u16 move, u8 ppCap, BOOL toOwn);
void MoveCore_UpdateNumber(BattleVrenMoveCore *core, u16 move, u8 ppCap);
void MoveWork_ClearSurface(BattleVren *vren);
BOOL MoveIsUsable(const BattleVren *vren, u16 move);
u32 BattleVren_FindMoveSlot(const BattleVren *vren, u16 move);
u32 BattleVren_GetOrgMoveCount(const BattleVren *vren);
void BattleVren_CopyMoves(const BattleVren *source, BattleVren *destination);

// ---- conditions
BOOL CheckCondition(const BattleVren *vren, u32 condition);
// Returns a pointer into the record, so a write through it takes effect at once and bypasses
// SetMoveCondition.
Condition *GetConditionPtr(BattleVren *vren, u32 condition);
Condition GetConditionContinuationParam(const BattleVren *vren, u32 condition);
u32 GetDisabledMove(const BattleVren *vren, u32 condition);
u32 GetBattleVrenStatus(const BattleVren *vren);
u32 BattleVren_GetConditionTurnCount(const BattleVren *vren, u32 condition);
void SetMoveCondition(BattleVren *vren, u32 condition, Condition value);
void CureCondition(BattleVren *vren);
void CureMoveCondition(BattleVren *vren, u32 condition);
void CureDependentCondition(BattleVren *vren, u32 condition);
void BattleVren_CureConditionsFromVren(BattleVren *vren, u32 battler);
void ClearMoveStatusWork(BattleVren *vren, BOOL all);
BOOL BattleVren_TickCondition(BattleVren *vren, u32 condition, Condition *value, BOOL *cured);
BOOL BattleVren_TickSleep(BattleVren *vren);
BOOL BattleVren_TickConfusion(BattleVren *vren);
u32 BattleVren_GetResidualDamage(BattleVren *vren, u32 condition);

// ---- flags, counters and turns
BOOL GetTurnFlag(const BattleVren *vren, u32 bit);
void BattleVren_SetTurnFlag(BattleVren *vren, u32 bit);
void BattleVren_ClearTurnFlag(BattleVren *vren, u32 bit);
BOOL GetAdditionalConditionFlag(const BattleVren *vren, u32 bit);
void BattleVren_SetConditionFlag(BattleVren *vren, u32 bit);
void BattleVren_ClearConditionFlag(BattleVren *vren, u32 bit);
u32 BattleVren_GetSemiInvulnFlag(const BattleVren *vren);
BOOL IsSemiInvulnMove(const BattleVren *vren);
void COUNTER_Set(BattleVren *vren, u32 counter, u8 value);
u8 GetConditionCount(const BattleVren *vren, u32 counter);
void ClearCounter(BattleVren *vren);
void BattleVren_SetAppearTurn(BattleVren *vren, u16 turn);
BOOL BattleVren_HasAppeared(const BattleVren *vren);
u16 BattleVren_GetTurnsOnField(const BattleVren *vren);
void BattleVren_EndTurn(BattleVren *vren);

// ---- damage records
void BattleVren_AddDamageRecord(BattleVren *vren, const BattleVrenDamageRecord *record);
u32 BattleVren_GetDamageRecordCount(const BattleVren *vren, u32 turnsBack);
// Use the output record only when the result is true. With three turn buckets, turnsBack has
// meaning only from 0 to 2.
BOOL GetDamageReceived(const BattleVren *vren, u32 turnsBack, u32 index, BattleVrenDamageRecord *out);
void BattleVren_AdvanceDamageRecordTurn(BattleVren *vren);
void BattleVren_ClearDamageRecords(BattleVren *vren);

// ---- previous move, items, form
void BattleVren_SetPrevMove(BattleVren *vren, u8 targetPos, BOOL succeeded, u8 moveType, u16 executed,
                            u16 selected);
u16 GetPreviousMoveID(const BattleVren *vren);
u16 GetPreviousMoveUsed(const BattleVren *vren);
u8 BattleVren_GetPrevMoveType(const BattleVren *vren);
u8 GetPrevTargetPos(const BattleVren *vren);
u16 GetConsecutiveMoveCount(const BattleVren *vren);
void ClearUsedMoveFlag(BattleVren *vren);
void ConsumeItem(BattleVren *vren, u16 item);
void ClearConsumedItem(BattleVren *vren);
u16 GetConsumedItem(const BattleVren *vren);
void ChangeForm(BattleVren *vren, u8 form);
void ClearFormChange(BattleVren *vren);

// ---- disguise, Transform, substitute, combination, battlers faced, capture
void SetIllusionDisguise(BattleVren *vren, PartyVsk *disguise);
void BattleVren_ResetIllusion(BattleVren *vren);
void IllusionBreak(BattleVren *vren);
BOOL IsIllusionEnabled(const BattleVren *vren);
PartyVsk *BattleVren_GetViewSrcData(const BattleVren *vren);
BOOL TransformSet(BattleVren *vren, const BattleVren *target);
BOOL TransformCheck(const BattleVren *vren);
void BattleVren_SetSubstituteHP(BattleVren *vren, u16 hp);
BOOL IsSubstituteActive(const BattleVren *vren);
u16 BattleVren_GetSubstituteHP(const BattleVren *vren);
// The damage is passed by pointer so that the call can change it; read it again afterwards instead
// of reusing the earlier amount.
BOOL BattleVren_DamageSubstitute(BattleVren *vren, u32 *damage);
void ResetSpActPriority(BattleVren *vren);
void BattleVren_SetComboMove(BattleVren *vren, u8 partner, u16 move);
BOOL BattleVren_GetComboMove(const BattleVren *vren, u8 *partner, u16 *move);
BOOL BattleVren_HasComboMove(const BattleVren *vren);
void ComboMove_ClearParam(BattleVren *vren);
void BattleVren_AddConfrontedVren(BattleVren *vren, u8 battler);
u32 BattleVren_GetConfrontedVrenCount(const BattleVren *vren);
u8 BattleVren_GetConfrontedVrenID(const BattleVren *vren, u32 index);
void BattleVren_ClearConfrontedVrens(BattleVren *vren);
void BattleVren_SetCaughtBall(BattleVren *vren, u16 item);

// ---- switching, fainting and the party creature
void Clear_ForSwitch(BattleVren *vren);
void Clear_ForFainted(BattleVren *vren);
void BattleVren_ClearForSwitchIn(BattleVren *vren);
// The receiver comes first, the opposite of BattleVren_CopyMoves, which takes its source first.
// Neither argument is const, so the compiler will not catch a swap.
void CopyBatonPassParams(BattleVren *incoming, BattleVren *outgoing);
// The battle form and the party form are stored separately, in form and in the low five state
// bits; the flag decides which of them the party creature gets.
void BattleVren_WriteToSrc(BattleVren *vren, BOOL usePartyForm);
void BattleVren_ReloadSrcData(BattleVren *vren);
void BattleVren_SetSrcData(BattleVren *vren, PartyVsk *source);
void BattleVren_RecalcStats(BattleVren *vren);

} // namespace QZ_NS

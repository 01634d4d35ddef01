// The battle-time state of one creature: built from its party record, it
// keeps what exists only in battle (stat stages, conditions, flags, damage
// records, disguise, transformation, substitute) and writes the lasting
// results back to the record.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_svflow.h"
#include "m2/heap.h"

namespace QZ_NS {

// Models one creature in battle as a plain struct, with free functions that take it by pointer.
// Data comes in from a party record through the creation and setup calls, is read and changed
// through numbered values, stats, flags, counters and conditions, and goes back to the record
// through BattleVren_WriteToSrc. The enums are the vocabulary for this: some number the values to
// read, others give bit positions or array lengths. The functions share no state but the struct
// itself, so a new field has to be considered in setup, clearing, baton pass and transformation
// alike.
struct PartyVsk;

// Values read by number.
enum : u32 {
  // Values 1 to 7 match the STAT_ ids below number for number, so a stage id also serves as the
  // number for reading that stage. BVAL_ATTACK (8) and above have no such counterpart.
  BVAL_ATTACK_STAGE = 1,
  BVAL_DEFENSE_STAGE = 2,
  BVAL_SP_ATTACK_STAGE = 3,
  BVAL_SP_DEFENSE_STAGE = 4,
  BVAL_SPEED_STAGE = 5,
  BVAL_ACCURACY_STAGE = 6,
  BVAL_EVASION_STAGE = 7,
  BVAL_ATTACK = 8,
  BVAL_DEFENSE = 9,
  BVAL_SP_ATTACK = 10,
  BVAL_SP_DEFENSE = 11,
  BVAL_SPEED = 12,
  BVAL_HP = 13,
  BVAL_MAX_HP = 14,
  BVAL_LEVEL = 15,
  BVAL_ABILITY_RAW = 16,
  BVAL_ABILITY = 17,
  BVAL_SEX = 18,
  BVAL_FORM = 19,
  BVAL_EXP = 20,
  BVAL_BASE_ATTACK = 21,
};

// Stat-stage ids; stages run 0-12, 6 neutral.
enum : u32 {
  STAT_ATTACK = 1,
  STAT_DEFENSE = 2,
  STAT_SP_ATTACK = 3,
  STAT_SP_DEFENSE = 4,
  STAT_SPEED = 5,
  STAT_ACCURACY = 6,
  STAT_EVASION = 7,
  BTL_STAGE_NEUTRAL = 6,
  // Six steps lie on either side of neutral: 6 + 6 = 12 and 6 - 6 = 0. A stat at stage 9 stands
  // three above neutral and has three rises left.
  BTL_STAGE_MAX = 12,
};

// Bits of the turn flags, cleared at every turn end.
enum : u32 {
  // These are bit positions, not masks, and the field that holds them is 16 bits wide, so 15 is
  // the highest usable number. TURNFLAG_ACCURACY_UP (14) is mask 0x4000.
  TURNFLAG_ACTION_STARTED = 0,
  TURNFLAG_ACTION_DONE = 1,
  TURNFLAG_DAMAGED = 2,
  TURNFLAG_MOVE_PROC_DONE = 3,
  TURNFLAG_FLINCHED = 4,
  TURNFLAG_FOCUSING = 5,
  TURNFLAG_FOCUS_LOST = 6,
  TURNFLAG_PROTECTED = 7,
  TURNFLAG_ITEM_CONSUMED = 8,
  TURNFLAG_ITEM_BLOCKED = 9,
  TURNFLAG_COMBO_CHECKED = 10,
  TURNFLAG_CHARGE_ENDED = 11,
  TURNFLAG_POS_SWAPPED = 12,
  TURNFLAG_ACCURACY_UP = 14,
};

// Bits of the condition flags, cleared on switch-out and faint.
enum : u32 {
  CONDFLAG_ACTED = 0,
  CONDFLAG_IN_AIR = 3,
  CONDFLAG_UNDERWATER = 4,
  CONDFLAG_UNDERGROUND = 5,
  CONDFLAG_VANISHED = 6,
  CONDFLAG_CURLED = 7,
  CONDFLAG_MINIMIZED = 8,
  CONDFLAG_CRIT_UP = 9,
  CONDFLAG_ATK_DEF_SWAPPED = 10,
  CONDFLAG_MUST_RECHARGE = 12,
  CONDFLAG_FLASH_FIRE = 13,
  CONDFLAG_BATON_PASS = 14,
  // One past the last bit of the 16-bit conditionFlags, so it cannot collide with a real flag. It
  // must not be used as a bit: 1 << 16 cut to 16 bits is 0.
  BTL_CONDFLAG_NONE = 16,
};

enum : u32 {
  COUNTER_STOCK_COUNT = 0,
  COUNTER_STOCK_DEFENSE = 1,
  COUNTER_STOCK_SP_DEFENSE = 2,
  COUNTER_PROTECT_CHAIN = 3,
  COUNTER_SKY_DROP_TARGET = 4,
  // The length of counters[], not a counter. A new counter goes before it and raises it by one, or
  // the array is too short.
  BTL_COUNTERS = 5,
};

enum : u32 { STATUS_NONE = 0, STATUS_PARALYSIS = 1, STATUS_SLEEP = 2, STATUS_FREEZE = 3, STATUS_BURN = 4, STATUS_POISON = 5 };

enum : u32 {
  BTL_MOVE_SLOTS = 4,
  BTL_CONFRONTED_MAX = 24,
  BTL_DAMAGE_TURNS = 3,
  BTL_DAMAGE_PER_TURN = 6,
  // Both this and the marker below must fit the u16 turn fields. The marker is one above this
  // maximum, so a turn number within the limit cannot be mistaken for it.
  BTL_TURNS_ON_FIELD_MAX = 9999,
  BTL_APPEAR_TURN_NONE = 10000,
};

// A move slot: the stored copy (the party record's) and the surface (what
// the creature uses now); linked while they are the same.
struct VrenMoveSlot {
  // The org fields are the stored copy; the fields from move onward are the surface. While linked
  // is set, a change to one copy has to reach the other, or the two no longer agree.
  u16 orgMove;
  u8 orgPP;
  u8 orgMaxPP;
  u8 orgPPUps;
  u8 orgUsed;  // low 4 bits: used since the creature entered
  u16 move;
  u8 pp;
  u8 maxPP;
  u8 ppUps;
  u8 used;  // low 4 bits: used since entering; bit 4: used since creation
  u8 linked;
};

// What a level gained: the level, then the gains of maximum HP, attack,
// defense, special attack, special defense and speed.
struct BattleVrenLevelUp {
  u16 level;
  u16 maxHP;
  u16 attack;
  u16 defense;
  u16 spAttack;
  u16 spDefense;
  u16 speed;
};
// Seven u16 fields give 7 * 2 = 14 bytes with no padding. BattleVren_AddExp takes its level-up
// argument as void *, so the compiler cannot check the type there, and the fixed size guards the
// layout.
static_assert(sizeof(BattleVrenLevelUp) == 14, "the level-up record");

struct BattleVren {
  // A pointer to the party record, not a copy, so the record has to outlive the creature's use of
  // it, down to the last write-back.
  PartyVsk *srcData;
  PartyVsk *disguiseData;
  u32 exp;
  u16 species;
  u16 maxHP;
  // Unsigned, so a subtraction has to stop at zero: 5 - 8 stored here would read as 65533.
  u16 hp;
  u16 heldItem;
  u16 consumedItem;
  u16 creationAbility;
  u8 level;
  u8 vrenId;
  u8 baseAttack;
  // Five bits for the form hold 0 to 31. Writing the form must leave bits 5 to 7 alone, since they
  // carry unrelated state.
  u8 statusBits;  // bits 0-4 the form at creation; 5 transformed; 6 disguised; 7 has appeared
  // Indexed by condition number, in parallel with conditionCounters, so both arrays must keep the
  // same length. An entry is a whole u32, which leaves room for more than an on/off mark.
  u32 conditions[36];
  u8 conditionCounters[36];
  u8 confrontedCount;
  u8 confrontedIds[BTL_CONFRONTED_MAX];
  // From here on, a transformation copies its model (but the moves and the substitute).
  u16 attack;
  u16 defense;
  u16 spAttack;
  u16 spDefense;
  u16 speed;
  u8 type1;
  u8 type2;
  u8 sex;
  // Seven entries for ids 1 to 7, so an id is not itself a valid index throughout: STAT_EVASION
  // (7) would fall one past the end. The id has to be lowered by one first.
  s8 statStages[7];
  VrenMoveSlot moves[BTL_MOVE_SLOTS];
  u16 ability;
  u16 weight;
  u8 moveCount;
  u8 form;
  u8 critStage;
  u8 usedMoveKinds;
  u8 prevMoveType;
  u16 turnsOnField;
  u16 appearTurn;
  u16 prevSelectedMove;
  u16 prevMove;
  u16 consecutiveCount;
  u8 prevTargetPos;
  u16 turnFlags;
  u16 conditionFlags;
  u8 counters[BTL_COUNTERS];
  // Rows are turns and columns are hits, with damageRecordCounts giving the filled part of a row.
  // The room is 3 * 6 = 18 records, six to a turn. The record type is held by value, so its full
  // definition must come in through the includes.
  BattleVrenDamageRecord damageRecords[BTL_DAMAGE_TURNS][BTL_DAMAGE_PER_TURN];
  u8 damageRecordCounts[BTL_DAMAGE_TURNS];
  u8 damageRecordTurn;
  // Lies after the start of the copied part yet is exempt from the copy, so a transformation
  // cannot treat everything below that point as one block.
  u16 substituteHP;
  u16 comboMove;
  u8 comboVrenId;
};

// ---- creation
BattleVren *BattleVren_Create(PartyVsk *source, u8 id, HeapID heap);
void BattleVren_Delete(BattleVren *creature);
void setupBySrcData(BattleVren *creature, PartyVsk *source, BOOL withHP, BOOL withAbility);
void setupBySrcDataBase(BattleVren *creature, PartyVsk *source, BOOL withTypes);
// Returns nothing despite its name; what it works out from the source can only be left in the
// creature.
void GetNumMoves(BattleVren *creature, PartyVsk *source);
void BattleVren_SetSrcData(BattleVren *creature, PartyVsk *source);
void BattleVren_ReloadSrcData(BattleVren *creature);
void BattleVren_ReloadMoves(BattleVren *creature);
void BattleVren_RecalcStats(BattleVren *creature);

// ---- reading
s32 GetBattleVrenStat(const BattleVren *creature, u32 value);
u32 RawBattleVrenStat(const BattleVren *creature, u32 value);
// The stat comes last here, whereas BattleVren_SetStatStage takes it before the new stage. Both
// arguments are u32, so a swapped pair compiles without complaint.
void SetBaseStatus(BattleVren *creature, u32 value, u32 stat);
u32 CritAtkDefLevel(const BattleVren *creature, u32 value);
u8 GetVrenID(const BattleVren *creature);
u16 GetBattleVrenSpecies(const BattleVren *creature);
u32 GetBattleVrenMoveCount(const BattleVren *creature);
u32 BattleVren_GetUsedMoveKindCount(const BattleVren *creature);
u16 GetBattleVrenHeldItem(const BattleVren *creature);
u16 GetConsumedItem(const BattleVren *creature);
u16 GetBattleVrenWeight(const BattleVren *creature);
u32 BattleVren_GetTurnsOnField(const BattleVren *creature);
u32 GetConsecutiveMoveCount(const BattleVren *creature);
u16 GetPreviousMoveID(const BattleVren *creature);
u16 GetPreviousMoveUsed(const BattleVren *creature);
u32 BattleVren_GetPrevMoveType(const BattleVren *creature);
u32 GetPrevTargetPos(const BattleVren *creature);
BOOL BattleVren_HasAppeared(const BattleVren *creature);
BOOL TransformCheck(const BattleVren *creature);
BOOL IsIllusionEnabled(const BattleVren *creature);
PartyVsk *GetSrcData(const BattleVren *creature);
PartyVsk *BattleVren_GetViewSrcData(const BattleVren *creature);
// The 6 in the parameter is not enforced, because an array parameter is only a pointer. The caller
// must supply room for six u16 values.
void BattleVren_GetSrcStats(PartyVsk *source, u16 out[6]);
u16 BattleVren_GetSubstituteHP(const BattleVren *creature);
u32 BattleVren_GetConditionTurnCount(const BattleVren *creature, u32 condition);
u32 GetConditionContinuationParam(const BattleVren *creature, u32 condition);
// Takes a COUNTER_ id, not a condition number, despite the name: counters[] has 5 entries against
// 36 conditions.
u32 GetConditionCount(const BattleVren *creature, u32 counter);
BOOL IsVrenFullHP(const BattleVren *creature);
BOOL IsFainted(const BattleVren *creature);
BOOL CanVoskelBattle(const BattleVren *creature);
u32 GetHPRatio(const BattleVren *creature);
u32 GetBattleVrenStatus(const BattleVren *creature);
BOOL CheckCondition(const BattleVren *creature, u32 condition);
// The struct has no field of its own for a disabled move, which is why the caller names the
// condition whose stored value is to be read.
u32 GetDisabledMove(const BattleVren *creature, u32 condition);
// Expects a bit position. Passing 1 << TURNFLAG_DAMAGED gives 4, which names TURNFLAG_FLINCHED
// instead.
BOOL GetTurnFlag(const BattleVren *creature, u32 flag);
BOOL GetAdditionalConditionFlag(const BattleVren *creature, u32 flag);
u32 BattleVren_GetSemiInvulnFlag(const BattleVren *creature);
BOOL IsSemiInvulnMove(const BattleVren *creature);
u8 BtlFlow_GetSkyDropTarget(const BattleVren *creature);

// ---- types
void splitTypeCore(const BattleVren *creature, u8 *type1, u8 *type2);
// Packs both types into one u16, the same form ChangeVoskType takes, while the struct keeps them
// as two bytes. splitTypeCore gives them separately.
u16 GetVoskType(const BattleVren *creature);
BOOL DoesVrenHaveType(const BattleVren *creature, u32 type);
void ChangeVoskType(BattleVren *creature, u16 pair);
void ChangeAbility(BattleVren *creature, u32 ability);

// ---- moves
u16 MoveGetID(const BattleVren *creature, u32 slot);
u16 BattleVren_GetOrgMoveID(const BattleVren *creature, u32 slot);
u16 BattleVren_GetMoveInfo(const BattleVren *creature, u32 slot, u8 *pp, u8 *maxPP);
u32 GetMovePP(const BattleVren *creature, u32 slot);
u32 GetMovePPUsed(const BattleVren *creature, u32 slot);
u32 BattleVren_GetOrgMovePPUsed(const BattleVren *creature, u32 slot);
u32 BattleVren_GetPPOfMove(const BattleVren *creature, u16 move);
u32 BattleVren_GetOrgMoveCount(const BattleVren *creature);
u32 CountUsedMoves(const BattleVren *creature);
BOOL CheckIfMoveWasUsed(const BattleVren *creature, u32 slot);
BOOL MoveIsUsable(const BattleVren *creature, u16 move);
u32 BattleVren_FindMoveSlot(const BattleVren *creature, u16 move);
BOOL Move_IsPPFull(const BattleVren *creature, u32 slot, BOOL stored);
// Works with the surface PP; the _Org variant beside it is for the stored copy. PP fields are u8,
// so results have to stay within 0 to 255.
void Move_DecrementPP(BattleVren *creature, u32 slot, u32 amount);
void Move_DecrementPP_Org(BattleVren *creature, u32 slot, u32 amount);
u16 Move_IncrementPP(BattleVren *creature, u32 slot, u32 amount);
u16 Move_IncrementPP_Org(BattleVren *creature, u32 slot, u32 amount);
void Move_SetUsed(BattleVren *creature, u32 slot);
BOOL Move_UpdateID(BattleVren *creature, u32 slot, u16 move, u32 ppCap, BOOL permanent);
void MoveWork_ClearSurface(BattleVren *creature);
void ClearUsedMoveFlag(BattleVren *creature);
// Source first, destination second, the reverse of CopyBatonPassParams. With two non-const
// pointers a swapped call still compiles and overwrites the wrong creature's moves.
void BattleVren_CopyMoves(const BattleVren *source, BattleVren *destination);
void SetMovesAndPP(BattleVren *creature);

// ---- changing
void HPSub(BattleVren *creature, u32 amount);
void HPAdd(BattleVren *creature, u32 amount);
void HPZero(BattleVren *creature);
void SetItem(BattleVren *creature, u16 item);
void ConsumeItem(BattleVren *creature, u16 item);
void ClearConsumedItem(BattleVren *creature);
void SetWeight(BattleVren *creature, u32 weight);
void ChangeForm(BattleVren *creature, u32 form);
void BattleVren_SetCaughtBall(BattleVren *creature, u16 item);
void BattleVren_SetTurnFlag(BattleVren *creature, u32 flag);
void BattleVren_ClearTurnFlag(BattleVren *creature, u32 flag);
void BattleVren_SetConditionFlag(BattleVren *creature, u32 flag);
void BattleVren_ClearConditionFlag(BattleVren *creature, u32 flag);
void COUNTER_Set(BattleVren *creature, u32 counter, u32 value);
void SetIllusionDisguise(BattleVren *creature, PartyVsk *disguise);
void BattleVren_ResetIllusion(BattleVren *creature);
void IllusionBreak(BattleVren *creature);
void BattleVren_SetSubstituteHP(BattleVren *creature, u32 hp);
BOOL IsSubstituteActive(const BattleVren *creature);
// The damage goes in by pointer, so the caller must read it again afterwards rather than rely on
// the amount it passed.
BOOL BattleVren_DamageSubstitute(BattleVren *creature, u16 *damage);
void ResetSpActPriority(BattleVren *creature);
// The executed move comes before the selected one. Both are u16, so swapping them compiles
// silently and would mix up prevMove and prevSelectedMove.
void BattleVren_SetPrevMove(BattleVren *creature, u8 targetPos, u32 succeeded, u32 type, u16 executed, u16 selected);
void BattleVren_SetComboMove(BattleVren *creature, u8 allyId, u16 move);
BOOL BattleVren_GetComboMove(const BattleVren *creature, u8 *allyId, u16 *move);
BOOL BattleVren_HasComboMove(const BattleVren *creature);
void ComboMove_ClearParam(BattleVren *creature);
void BattleVren_AddConfrontedVren(BattleVren *creature, u8 id);
u32 BattleVren_GetConfrontedVrenCount(const BattleVren *creature);
// An index is meaningful only below BattleVren_GetConfrontedVrenCount; entries beyond it are not
// part of the list.
u8 BattleVren_GetConfrontedVrenID(const BattleVren *creature, u32 index);
void BattleVren_ClearConfrontedVrens(BattleVren *creature);
// The turn arrives as u32 but is kept in a u16, which has room for BTL_APPEAR_TURN_NONE as well as
// real turns.
void BattleVren_SetAppearTurn(BattleVren *creature, u32 turn);
void BattleVren_EndTurn(BattleVren *creature);

// ---- stat stages and the critical stage
u32 BattleVren_RaiseStatStage(BattleVren *creature, u32 stat, u32 stages);
u32 BattleVren_LowerStatStage(BattleVren *creature, u32 stat, u32 stages);
void BattleVren_SetStatStage(BattleVren *creature, u32 stat, u32 stage);
BOOL IsStatChangeValid(const BattleVren *creature, u32 stat, s32 delta);
u32 BattleVren_GetStatRaiseRoom(const BattleVren *creature, u32 stat);
BOOL AreStatsLowered(const BattleVren *creature);
// Shares its signature with RecoverStatStages, as StatStageReset does with ResetStatStages. The
// compiler cannot catch a mix-up, so check the definition before choosing one.
BOOL StatStageRecover(BattleVren *creature);
BOOL RecoverStatStages(BattleVren *creature);
void StatStageReset(BattleVren *creature);
void ResetStatStages(BattleVren *creature);
void InitStatStages(BattleVren *creature);
u32 BattleVren_GetCritStage(const BattleVren *creature);
// n is signed, so the stage can be moved down as well as up, while critStage itself is an unsigned
// byte and cannot hold a result below zero.
BOOL BattleVren_AddCritStage(BattleVren *creature, s32 n);

// ---- conditions
void SetMoveCondition(BattleVren *creature, u32 condition, u32 value);
void CureCondition(BattleVren *creature);
void CureMoveCondition(BattleVren *creature, u32 condition);
BOOL BattleVren_TickCondition(BattleVren *creature, u32 condition, u32 *value, BOOL *cured);
BOOL BattleVren_TickSleep(BattleVren *creature);
BOOL BattleVren_TickConfusion(BattleVren *creature);
// No separate field records who caused a condition, so the id has to be compared with what the
// conditions' own values hold.
void BattleVren_CureConditionsFromVren(BattleVren *creature, u8 id);
u32 BattleVren_GetResidualDamage(BattleVren *creature, u32 condition);

// ---- damage records
void BattleVren_AddDamageRecord(BattleVren *creature, const BattleVrenDamageRecord *record);
void BattleVren_AdvanceDamageRecordTurn(BattleVren *creature);
u32 BattleVren_GetDamageRecordCount(const BattleVren *creature, u32 turnsAgo);
// turnsAgo can reach back over BTL_DAMAGE_TURNS rows at most, so 0 to 2. Test the result before
// reading out.
BOOL GetDamageReceived(const BattleVren *creature, u32 turnsAgo, u32 index, BattleVrenDamageRecord *out);

// ---- experience and the party record
BOOL BattleVren_AddExp(BattleVren *creature, u32 *gain, void *levelUp);
u32 GetExpForLv100(const BattleVren *creature);
void BattleVren_WriteToSrc(BattleVren *creature, u32 creationForm);

// ---- switching, fainting, baton pass and transformation
void ClearFormChange(BattleVren *creature);
void Clear_ForSwitch(BattleVren *creature);
void Clear_ForFainted(BattleVren *creature);
void BattleVren_ClearForSwitchIn(BattleVren *creature);
// Destination first. The giver is not const, so do not assume it is unchanged after the call.
void CopyBatonPassParams(BattleVren *to, BattleVren *from);
BOOL TransformSet(BattleVren *creature, const BattleVren *model);

// Neighbour: whether a baton pass hands a condition on.
BOOL Condition_IsPassedByBatonPass(u32 condition);

} // namespace QZ_NS

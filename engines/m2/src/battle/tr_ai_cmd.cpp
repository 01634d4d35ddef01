// The trainer AI's script commands: each reads its 32-bit operands, looks at
// the battle through the server's queries, and raises or lowers the score of
// the move being weighed, writes the result register, or jumps.
#include "m2/tr_ai.h"

#include <cstdint>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_field.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"
#include "m2/btlv_effect.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {

// These numbers are part of the script format: AICompareSpeed passes modes above 2 straight
// through as a comparison type. Renumbering them would change what existing scripts test.
enum : u32 {
  CMP_LESS = 0,
  CMP_GREATER = 1,
  CMP_EQUAL = 2,
  CMP_NOT_EQUAL = 3,
  CMP_BIT = 4,
  CMP_NOT_BIT = 5,
  CMP_AT_MOST = 6,
  CMP_AT_LEAST = 7,
};
// Parameter numbers for QVL_MoveGetParam, which this code reaches through MoveParam.
enum : u32 { MP_TYPE = 0, MP_CATEGORY = 2, MP_POWER = 3, MP_EFFECT = 28 };
// These constants belong to several separate number spaces: conditions for CheckCondition, flags
// for GetAdditionalConditionFlag, item parameters, creature values and table sizes. Equal numbers
// in different groups have nothing to do with each other.
enum : u32 {
  AI_COND_POISON = 5,
  AI_COND_TAUNT = 11,
  AI_COND_NO_ABILITY = 16,
  AI_COND_EMBARGO = 19,
  FLAG_FAKE_OUT = 0,
  FLAG_FLASH_FIRE = 13,
  POS_EFFECT_FUTURE_SIGHT = 3,
  ITEM_HELD_EFFECT = 1,
  ITEM_FLING_POWER = 10,
  VALUE_FIRST = 1,
  VALUE_LAST = 19,
  VALUE_STAGE_NEUTRAL = 6,
  // First of three consecutive personal parameters; GuessAbility adds 0, 1 and 2 to it and so
  // reads 26, 27 and 28.
  AI_PERSONAL_ABILITY_1 = 26,
  LEVEL_MODES = 3,
  STAGE_VALUES = 7,
  // Read as a signed operand this is -1, so it can equal a result register holding -1.
  LIST_END = 0xFFFFFFFFu,
};

TrAIWork *W(void *env) { return (TrAIWork *)env; }
// Each call moves the script position past one word, so the number and order of calls must match
// the script's operands. Callers store each operand in its own declarator, which C++ evaluates
// left to right; as arguments of one call their order would not be fixed.
s32 Arg(VM *vm) { return (s32)VM_Read32(vm); }

} // namespace

// Which comparison each level mode makes, and the stage values a positive
// total adds up: both from the ROM.
QZ_MACHDATA static u32 sLevelCompareTypes[LEVEL_MODES] = {};
QZ_ASSET(QZ_GAME_CODE, "tr_ai_cmd_sLevelCompareTypes", sLevelCompareTypes, "u32")
QZ_MACHDATA static u32 sStageValues[STAGE_VALUES] = {};
// The entries are creature value numbers that PositiveStages hands to Value, so an entry outside
// 1-19 reads 0 and adds nothing to the total.
QZ_ASSET(QZ_GAME_CODE, "tr_ai_cmd_sStageValues", sStageValues, "u32")

// The script position `offset` bytes on from `from`, or none outside the file.
static const u8 *At(const VM *vm, const u8 *from, s32 offset) {
  // Passing null through lets a caller feed one result of At into the next and test only at the
  // end.
  if (from == nullptr) return nullptr;
  const u8 *begin = (const u8 *)vm->scriptData;
  if (begin == nullptr) return nullptr;
  // The sum is made in 64 bits and checked before any pointer is formed. From byte 100 an offset
  // of -120 gives -20, which becomes null rather than a pointer before the file.
  const s64 pos = (s64)(from - begin) + offset;
  // A position equal to the size is accepted, so the result may point just past the last byte.
  // Reading there still needs a check of its own, as WordAt makes.
  return pos >= 0 && pos <= (s64)vm->scriptSize ? begin + pos : nullptr;
}

// A 32-bit word of the file at p; false when it does not lie wholly inside.
static bool WordAt(const VM *vm, const u8 *p, u32 *out) {
  const u8 *begin = (const u8 *)vm->scriptData;
  // The test p < begin comes before the subtraction, so the unsigned distance cannot wrap. In a
  // 10-byte file a word at 6 fits (6 + 4 = 10) and one at 7 does not. The bytes are joined low
  // byte first, so p needs no alignment.
  if (p == nullptr || begin == nullptr || p < begin || (u64)(p - begin) + 4 > vm->scriptSize) return false;
  *out = (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24;
  return true;
}

// The offset counts from the current script position, so a handler must have read its last operand
// before calling this. A target outside the file reaches VM_Jump as null.
static void JumpBy(VM *vm, s32 offset) { VM_Jump(vm, At(vm, vm->pc, offset)); }

// The battle's value goes in a and the script's operand in b, both compared as signed numbers.
// With type 6, a = 40 and b = 55 the jump is taken. The script position must already be past the
// offset operand; the return value tells whether the jump was taken, and the handlers here ignore
// it.
BOOL AIConditionalJump(VM *vm, u32 type, s32 a, s32 b, s32 offset) {
  bool test;
  switch (type) {
  case CMP_LESS: test = a < b; break;
  case CMP_GREATER: test = a > b; break;
  case CMP_EQUAL: test = a == b; break;
  case CMP_NOT_EQUAL: test = a != b; break;
  case CMP_BIT: test = (a & b) != 0; break;
  case CMP_NOT_BIT: test = (a & b) == 0; break;
  case CMP_AT_MOST: test = a <= b; break;
  case CMP_AT_LEAST: test = a >= b; break;
  // An unknown type falls through to the next command instead of jumping. AICompareLevel relies on
  // this when its mode is out of range.
  default: test = false; break;
  }
  if (test) JumpBy(vm, offset);
  return test;
}

// ---------------------------------------------------------------- helpers

static BattleVren *Who(TrAIWork *w, u32 who) { return TrAI_GetBattleVren(w, TrAI_GetTargetPos(w, who)); }

// A creature value by number; numbers outside 1-19, and no creature, read 0.
static s32 Value(const BattleVren *v, u32 n) {
  return v && n >= VALUE_FIRST && n <= VALUE_LAST ? GetBattleVrenStat(v, n) : 0;
}
// The ratio is a percentage with 12 fraction bits, and the shift drops the fraction: 50.5% arrives
// as 206848 and reads 50. A creature just under full therefore reads 99, and one under 1% reads 0
// though it still stands.
static u32 HPPercent(const BattleVren *v) { return v ? GetHPRatio(v) >> 12 : 0; }
// Move 0 stands for an empty slot and reads 0 without a lookup, so a 0 may mean either no move or
// a real parameter of 0.
static u32 MoveParam(u32 move, u32 p) { return move ? QVL_MoveGetParam(move, p) : 0; }
// The count is capped at TRAI_SLOTS and is 0 for a missing creature. Loops bounded by it therefore
// run zero times on null, and their MoveGetID calls never see a null creature.
static u32 MovesOf(const BattleVren *v) {
  const u32 n = v ? GetBattleVrenMoveCount(v) : 0;
  return n < TRAI_SLOTS ? n : TRAI_SLOTS;
}
static u32 Type1(const BattleVren *v) { return v ? VoskTypePair_GetType1(GetVoskType(v)) : 0; }
static u32 Type2(const BattleVren *v) { return v ? VoskTypePair_GetType2(GetVoskType(v)) : 0; }

// A 0 covers both a move that does no damage and an estimate that cannot be made, for want of a
// creature, a move or the server flow. Callers that compare with > need no separate checks for
// these.
static u32 Estimate(TrAIWork *w, const BattleVren *from, const BattleVren *to, u16 move, BOOL withRandom) {
  if (!from || !to || move == 0 || !w->flow) return 0;
  return AICalcDamage(w->flow, GetVrenID(from), GetVrenID(to), move, TRUE, withRandom);
}

// Estimates of 30, 0, 52 and 41 give 52. Empty slots estimate 0 and cannot win, and a missing
// creature on either side gives 0 overall.
u32 TrAI_GetMaxDamage(TrAIWork *w, BattleVren *attacker, BattleVren *defender, BOOL withRandom) {
  u32 best = 0;
  for (u32 i = 0; i < MovesOf(attacker); i++) {
    const u32 d = Estimate(w, attacker, defender, MoveGetID(attacker, i), withRandom);
    if (d > best) best = d;
  }
  return best;
}

// The bench of the client at a position: its party past the creatures in
// battle; their count.
static u32 Bench(TrAIWork *w, u32 pos, BattleVren **out) {
  // The position only serves to find the client, so any position of the same client gives the same
  // bench.
  const u32 client = GetClientIDFromPos(w->mainModule, pos);
  BattleParty *party = GetClientParty(w->container, client);
  if (!party) return 0;
  u32 n = 0;
  const u32 size = GetNumVrensInParty(party);
  // The party lists the creatures in battle first, so the bench starts at the battler count: with
  // two battlers and a party of four, entries 2 and 3 are taken. The n < 6 limit guards the
  // callers' six-element arrays. Null entries are skipped, but fainted members are kept, so
  // callers must filter them.
  for (u32 i = GetClientBattlerCount(w->mainModule, client); i < size && i < BTL_PARTY_MAX && n < 6; i++)
    if (BattleVren *v = GetBattleVrenFromParty(party, i)) out[n++] = v;
  return n;
}

// Loads the item's record from the archive into w->heap for a single parameter. This function owns
// the record, and no item or no archive gives 0 before anything is allocated.
static u32 HeldItemParam(TrAIWork *w, const BattleVren *v, u32 parameter) {
  const u16 item = v ? GetBattleVrenHeldItem(v) : 0;
  if (item == 0 || !w->itemArc) return 0;
  void *record = QVL_ItemArcHandleReadFile(w->itemArc, item, w->heap);
  const u32 value = QVL_ItemGetParam(record, parameter);
  // The value must be taken out before this, since the record's memory is gone afterwards.
  QJL_HeapFree(record);
  return value;
}

// For who 0 and 2 the answer rests on what the battle display has shown, and failing that on a
// random pick among the species' abilities; any other who gets the real ability. The caller must
// pass the pos that belongs to who, as the two are not checked against each other.
u32 GuessAbility(TrAIWork *w, u32 who, u32 pos) {
  BattleVren *v = TrAI_GetBattleVren(w, pos);
  if (!v || CheckCondition(v, AI_COND_NO_ABILITY)) return 0;
  const u32 real = (u32)GetBattleVrenStat(v, BVAL_ABILITY_RAW);
  if (who != 0 && who != 2) return real;
  const u32 shown = BtlvEffect_GetAbility(pos);
  // This is stored before the test below, so an ability not shown is recorded as 0 too.
  w->seenAbilities[pos] = (u8)shown;
  if (shown) return shown;
  // These three ability numbers are answered truthfully even when the display has not shown them.
  if (real == 23 || real == 42 || real == 71) return real;
  const u32 species = GetBattleVrenSpecies(v), form = (u32)GetBattleVrenStat(v, BVAL_FORM);
  // Nonzero abilities are packed to the front so that one draw over n is enough: abilities 5, 0
  // and 9 give n = 2 and a pick of 5 or 9. An ability listed twice is twice as likely.
  u32 slots[3], n = 0;
  for (u32 i = 0; i < 3; i++)
    if (u32 a = QVL_PersonalGetParamSingle(species, form, AI_PERSONAL_ABILITY_1 + i)) slots[n++] = a;
  // The pick is drawn afresh on each call and not stored, so two commands asking about the same
  // creature can get different answers.
  return n ? slots[TrAI_Random(n)] : 0;
}

// ---------------------------------------------------------------- shared handlers

static u32 CompareToRandom(VM *vm, TrAIWork *w, u32 type) {
  // A new number from 0 to 255 is drawn each time and stands on the left of the comparison. With
  // CMP_LESS and a value of 64 the jump is taken for 0 to 63, a quarter of the time; a value of 0
  // never jumps and 256 always does.
  const s32 value = Arg(vm), offset = Arg(vm);
  AIConditionalJump(vm, type, (s32)TrAI_Random(256), value, offset);
  return w->commandResult;
}
static u32 CompareToTurnRandom(VM *vm, TrAIWork *w, u32 type) {
  const s32 value = Arg(vm), offset = Arg(vm);
  // This number is kept in the work area and not drawn here, so several comparisons against it are
  // consistent with each other, unlike those of CompareToRandom.
  AIConditionalJump(vm, type, (s32)w->turnRandom, value, offset);
  return w->commandResult;
}
static u32 CompareHP(VM *vm, TrAIWork *w, u32 type) {
  const s32 who = Arg(vm), value = Arg(vm), offset = Arg(vm);
  // The comparison is in whole percent, so 50.5% counts as equal to 50 and not as greater. A
  // missing creature reads 0%.
  AIConditionalJump(vm, type, (s32)HPPercent(Who(w, (u32)who)), value, offset);
  return w->commandResult;
}
// A yes/no fact against 1: type 2 jumps when it holds, 3 when not.
static u32 JumpOnFact(VM *vm, TrAIWork *w, u32 type, bool fact, s32 offset) {
  AIConditionalJump(vm, type, fact ? 1 : 0, 1, offset);
  return w->commandResult;
}
static u32 CheckStatusCondition(VM *vm, TrAIWork *w, u32 type) {
  const s32 who = Arg(vm), offset = Arg(vm);
  const BattleVren *v = Who(w, (u32)who);
  // A missing creature makes the fact false, so the command that asks for the status stays put and
  // its negated twin jumps. The other who-based facts below follow the same rule.
  return JumpOnFact(vm, w, type, v && GetBattleVrenStatus(v) != 0, offset);
}
static u32 CheckVrenCondition(VM *vm, TrAIWork *w, u32 type) {
  const s32 who = Arg(vm), condition = Arg(vm), offset = Arg(vm);
  const BattleVren *v = Who(w, (u32)who);
  return JumpOnFact(vm, w, type, v && CheckCondition(v, (u32)condition), offset);
}
static u32 CheckBadlyPoisoned(VM *vm, TrAIWork *w, u32 type) {
  const s32 who = Arg(vm), offset = Arg(vm);
  const BattleVren *v = Who(w, (u32)who);
  // The poison condition is tested first, so its continuation parameter is read only when that
  // condition is present.
  const bool fact = v && CheckCondition(v, AI_COND_POISON) &&
                    Condition_IsBadlyPoisoned(GetConditionContinuationParam(v, AI_COND_POISON));
  return JumpOnFact(vm, w, type, fact, offset);
}
static u32 CheckConditionFlag(VM *vm, TrAIWork *w, u32 type) {
  const s32 who = Arg(vm), flag = Arg(vm), offset = Arg(vm);
  const BattleVren *v = Who(w, (u32)who);
  return JumpOnFact(vm, w, type, v && GetAdditionalConditionFlag(v, (u32)flag), offset);
}
static u32 CheckSideEffect(VM *vm, TrAIWork *w, u32 type) {
  const s32 who = Arg(vm), effect = Arg(vm), offset = Arg(vm);
  const u32 pos = TrAI_GetTargetPos(w, (u32)who);
  // Side effects are looked up by position, not by creature, so no creature needs to stand there.
  // One layer is enough, and without the server flow the effect counts as absent.
  return JumpOnFact(vm, w, type, w->flow && BtlServerFlow_GetSideEffectLayers(w->flow, pos, (u32)effect) >= 1, offset);
}
static u32 CompareResult(VM *vm, TrAIWork *w, u32 type) {
  const s32 value = Arg(vm), offset = Arg(vm);
  // The result register was filled by an earlier command, so a script pairs a getter with one of
  // these. The register is signed, and -1 is a value some commands write.
  AIConditionalJump(vm, type, w->result, value, offset);
  return w->commandResult;
}
static u32 CheckMove(VM *vm, TrAIWork *w, u32 type) {
  const s32 move = Arg(vm), offset = Arg(vm);
  return JumpOnFact(vm, w, type, (s32)w->moveId == move, offset);
}
// The list starts at the end of its offset operand plus that offset and ends
// with -1 (which matches too) or at the file's end.
static u32 CheckResultInList(VM *vm, TrAIWork *w, bool wantIn) {
  const s32 listOffset = Arg(vm);
  // The list is located between the two operand reads because its offset counts from the end of
  // the first operand. With operands at bytes 40 and 44, an offset of 20 puts the list at 64;
  // after the second read it would come out 4 bytes too far.
  const u8 *list = At(vm, vm->pc, listOffset);
  const s32 offset = Arg(vm);
  bool in = false;
  u32 entry = 0;
  for (const u8 *p = list; WordAt(vm, p, &entry); p += 4) {
    // The match is tested before the end mark, which is why a result of -1 finds the mark itself.
    // With a result of 7 and a list of 3, 7, -1 the search stops at the second entry.
    if ((s32)entry == w->result) {
      in = true;
      break;
    }
    if (entry == LIST_END) break;
  }
  // A list outside the file yields no entries, so the result counts as not in it. The jump counts
  // from the end of the second operand.
  if (in == wantIn) JumpBy(vm, offset);
  return w->commandResult;
}
// A move counts as damaging when its power parameter is above 0; moves with a listed power of 0
// are passed over, whatever they do in battle.
static bool HasDamagingMove(const TrAIWork *w) {
  for (u32 i = 0; i < MovesOf(w->attackerVren); i++)
    if (MoveParam(MoveGetID(w->attackerVren, i), MP_POWER) > 0) return true;
  return false;
}
static u32 CompareMoveID(VM *vm, TrAIWork *w, u32 type) {
  const s32 value = Arg(vm), offset = Arg(vm);
  // The operand is matched against the effect parameter of the move being weighed, not against its
  // move number; CheckMove does the latter.
  return JumpOnFact(vm, w, type, (s32)MoveParam(w->moveId, MP_EFFECT) == value, offset);
}
static u32 CompareStatStage(VM *vm, TrAIWork *w, u32 type) {
  const s32 who = Arg(vm), n = Arg(vm), value = Arg(vm), offset = Arg(vm);
  // The second operand may be any creature value from 1 to 19, not just a stage. Other numbers
  // read 0 and are still compared.
  AIConditionalJump(vm, type, Value(Who(w, (u32)who), (u32)n), value, offset);
  return w->commandResult;
}
static u32 CheckCanFaint(VM *vm, TrAIWork *w, u32 type) {
  // This operand is read and dropped; skipping the read would make the next line take it for the
  // offset.
  Arg(vm);
  const s32 offset = Arg(vm);
  // The estimate leaves out the random factor, so the same state gives the same answer. With 40 HP
  // left and an estimate of 55, CMP_AT_MOST jumps and CMP_GREATER does not.
  const s32 damage = (s32)Estimate(w, w->attackerVren, w->defenderVren, w->moveId, FALSE);
  AIConditionalJump(vm, type, Value(w->defenderVren, BVAL_HP), damage, offset);
  return w->commandResult;
}
// Mode 0 asks only about moves the defender has been seen to use, mode 1 about the attacker's own
// slots, and mode 3 about the creature at who 3 unless it has fainted. Any other mode answers no,
// so the negated command jumps.
static bool KnowsMove(TrAIWork *w, u32 mode, u32 move) {
  switch (mode) {
  case 0:
    // The defender position indexes seenMoves, so it is checked against the table's size first.
    if (w->defender >= TRAI_POSITIONS) return false;
    for (u16 m : w->seenMoves[w->defender])
      if (m == move) return true;
    return false;
  case 1:
  case 3: {
    const BattleVren *v = mode == 1 ? w->attackerVren : Who(w, 3);
    if (!v || (mode == 3 && IsFainted(v))) return false;
    for (u32 i = 0; i < MovesOf(v); i++)
      if (MoveGetID(v, i) == move) return true;
    return false;
  }
  default: return false;
  }
}
static u32 CheckHasMove(VM *vm, TrAIWork *w, u32 type) {
  const s32 mode = Arg(vm), move = Arg(vm), offset = Arg(vm);
  return JumpOnFact(vm, w, type, KnowsMove(w, (u32)mode, (u32)move), offset);
}
static bool KnowsEffect(TrAIWork *w, u32 mode, u32 effect) {
  if (mode == 0 && w->defender < TRAI_POSITIONS) {
    // Empty entries are skipped because MoveParam reads 0 for them, which would pass for a move
    // with effect 0.
    for (u16 m : w->seenMoves[w->defender])
      if (m != 0 && MoveParam(m, MP_EFFECT) == effect) return true;
  } else if (mode == 1) {
    for (u32 i = 0; i < MovesOf(w->attackerVren); i++)
      if (MoveParam(MoveGetID(w->attackerVren, i), MP_EFFECT) == effect) return true;
  }
  // Modes other than 0 and 1 end here with no, including mode 3, which KnowsMove does support.
  return false;
}
static u32 CheckHasMoveWithEffect(VM *vm, TrAIWork *w, u32 type) {
  const s32 mode = Arg(vm), effect = Arg(vm), offset = Arg(vm);
  return JumpOnFact(vm, w, type, KnowsEffect(w, (u32)mode, (u32)effect), offset);
}
static u32 CheckTauntStatus(VM *vm, TrAIWork *w, u32 type) {
  const s32 offset = Arg(vm);
  return JumpOnFact(vm, w, type, w->defenderVren && CheckCondition(w->defenderVren, AI_COND_TAUNT), offset);
}
static u32 CheckIfFainted(VM *vm, TrAIWork *w, u32 type) {
  const s32 who = Arg(vm), offset = Arg(vm);
  const BattleVren *v = Who(w, (u32)who);
  return JumpOnFact(vm, w, type, v && IsFainted(v), offset);
}
// 45 jumps at the first living bench member without a status, 46 at the
// first with one.
static u32 CheckStatusInParty(VM *vm, TrAIWork *w, bool wantStatus) {
  // The two commands are not opposites. A bench with one healthy and one poisoned member makes
  // both jump, and an empty or wholly fainted bench makes neither jump.
  const s32 who = Arg(vm), offset = Arg(vm);
  BattleVren *bench[6];
  const u32 n = Bench(w, TrAI_GetTargetPos(w, (u32)who), bench);
  for (u32 i = 0; i < n; i++) {
    if (IsFainted(bench[i])) continue;
    if ((GetBattleVrenStatus(bench[i]) != 0) == wantStatus) {
      // The loop must stop after the jump: a second one would count its offset from the new
      // position.
      JumpBy(vm, offset);
      break;
    }
  }
  return w->commandResult;
}
static u32 CompareOffensiveStats(VM *vm, TrAIWork *w, u32 type) {
  const s32 who = Arg(vm), offset = Arg(vm);
  const BattleVren *v = Who(w, (u32)who);
  AIConditionalJump(vm, type, Value(v, BVAL_ATTACK), Value(v, BVAL_SP_ATTACK), offset);
  return w->commandResult;
}

// ---------------------------------------------------------------- commands 0-119

#define AI_CMD(name) static u32 name(VM *vm, void *env)
// AI_CMD gives a handler the signature the command table needs, and AI_SHARED ties a shared
// handler to one comparison or flag. A new comparison command thus needs only one line here and a
// table entry.
#define AI_SHARED(name, call) \
  AI_CMD(name) { return call; }

// The draw is the left-hand side, so the types look reversed: a value greater than the random
// number is CMP_LESS on the draw.
AI_SHARED(AIGreaterThanRandom, CompareToRandom(vm, W(env), CMP_LESS))
AI_SHARED(AILessThanRandom, CompareToRandom(vm, W(env), CMP_GREATER))
AI_SHARED(AIEqualToRandom, CompareToRandom(vm, W(env), CMP_EQUAL))
AI_SHARED(AINotEqualToRandom, CompareToRandom(vm, W(env), CMP_NOT_EQUAL))

AI_CMD(AIIncrementScore) {
  TrAIWork *w = W(env);
  const s32 amount = Arg(vm);
  // The operand is read before this test, so the script stays in step even when the slot is out of
  // range and no score changes.
  if (w->moveSlot < TRAI_SLOTS) {
    // The sum is made in 64 bits and then clamped to 0 through INT32_MAX. A score of 100 with an
    // amount of -120 becomes 0, and what was cut off is not remembered, so a later +10 gives 10.
    s64 v = (s64)w->scores[w->moveSlot] + amount;
    w->scores[w->moveSlot] = v < 0 ? 0 : v > INT32_MAX ? INT32_MAX : (s32)v;
  }
  return w->commandResult;
}

// From here on, paired commands differ only in the comparison they pass, CMP_NOT_EQUAL being the
// negated form of a yes/no question.
AI_SHARED(AIIsHPLessThan, CompareHP(vm, W(env), CMP_LESS))
AI_SHARED(AIIsHPGreaterThan, CompareHP(vm, W(env), CMP_GREATER))
AI_SHARED(AIIsHPEqualTo, CompareHP(vm, W(env), CMP_EQUAL))
AI_SHARED(AIIsHPNotEqualTo, CompareHP(vm, W(env), CMP_NOT_EQUAL))
AI_SHARED(AIHasStatus, CheckStatusCondition(vm, W(env), CMP_EQUAL))
AI_SHARED(AIDoesNotHaveStatus, CheckStatusCondition(vm, W(env), CMP_NOT_EQUAL))
AI_SHARED(AIHasCondition, CheckVrenCondition(vm, W(env), CMP_EQUAL))
AI_SHARED(AIDoesNotHaveCondition, CheckVrenCondition(vm, W(env), CMP_NOT_EQUAL))
AI_SHARED(AIIsBadlyPoisoned, CheckBadlyPoisoned(vm, W(env), CMP_EQUAL))
AI_SHARED(AIIsNotBadlyPoisoned, CheckBadlyPoisoned(vm, W(env), CMP_NOT_EQUAL))
AI_SHARED(AIHasConditionFlag, CheckConditionFlag(vm, W(env), CMP_EQUAL))
AI_SHARED(AIDoesNotHaveConditionFlag, CheckConditionFlag(vm, W(env), CMP_NOT_EQUAL))
AI_SHARED(AIIfSideEffect, CheckSideEffect(vm, W(env), CMP_EQUAL))
AI_SHARED(AIIfNotSideEffect, CheckSideEffect(vm, W(env), CMP_NOT_EQUAL))
AI_SHARED(AIIfLessThan, CompareResult(vm, W(env), CMP_LESS))
AI_SHARED(AIIfGreaterThan, CompareResult(vm, W(env), CMP_GREATER))
AI_SHARED(AIIfEqual, CompareResult(vm, W(env), CMP_EQUAL))
AI_SHARED(AIIfNotEqual, CompareResult(vm, W(env), CMP_NOT_EQUAL))
AI_SHARED(AIIfBit, CompareResult(vm, W(env), CMP_BIT))
AI_SHARED(AIIfNotBit, CompareResult(vm, W(env), CMP_NOT_BIT))
AI_SHARED(AIIfMove, CheckMove(vm, W(env), CMP_EQUAL))
AI_SHARED(AIIfNotMove, CheckMove(vm, W(env), CMP_NOT_EQUAL))
AI_SHARED(AIIfResultInList, CheckResultInList(vm, W(env), true))
AI_SHARED(AIIfResultNotInList, CheckResultInList(vm, W(env), false))

AI_CMD(AIHasDamagingMove) {
  const s32 offset = Arg(vm);
  return JumpOnFact(vm, W(env), CMP_EQUAL, HasDamagingMove(W(env)), offset);
}
AI_CMD(AIDoesNotHaveDamagingMove) {
  const s32 offset = Arg(vm);
  return JumpOnFact(vm, W(env), CMP_NOT_EQUAL, HasDamagingMove(W(env)), offset);
}
AI_CMD(AIGetTurnCount) {
  TrAIWork *w = W(env);
  w->result = w->flow ? GetTurnCounter(w->flow) : 0;
  return w->commandResult;
}
AI_CMD(AIGetType) {
  TrAIWork *w = W(env);
  // These modes are numbered on their own and are not who operands, though 5 to 8 look up who 2
  // and 3. A mode outside 0-8 leaves the result register as it was.
  const s32 mode = Arg(vm);
  switch (mode) {
  case 0: w->result = (s32)Type1(w->defenderVren); break;
  case 1: w->result = (s32)Type1(w->attackerVren); break;
  case 2: w->result = (s32)Type2(w->defenderVren); break;
  case 3: w->result = (s32)Type2(w->attackerVren); break;
  case 4: w->result = (s32)MoveParam(w->moveId, MP_TYPE); break;
  case 5: w->result = (s32)Type1(Who(w, 2)); break;
  case 6: w->result = (s32)Type1(Who(w, 3)); break;
  case 7: w->result = (s32)Type2(Who(w, 2)); break;
  case 8: w->result = (s32)Type2(Who(w, 3)); break;
  default: break;
  }
  return w->commandResult;
}
AI_CMD(AIGetBasePower) {
  TrAIWork *w = W(env);
  w->result = (s32)MoveParam(w->moveId, MP_POWER);
  return w->commandResult;
}
AI_CMD(AIGetHighestDamagingMove) {
  TrAIWork *w = W(env);
  const BOOL withRandom = Arg(vm) != 0;
  const u32 own = Estimate(w, w->attackerVren, w->defenderVren, w->moveId, withRandom);
  // A result of 0 means the weighed move has no damage estimate, which separates it from a
  // damaging move that is merely beaten (1) or unbeaten (2).
  if (own == 0) {
    w->result = 0;
    return w->commandResult;
  }
  // The move is taken as unbeaten until another slot estimates strictly more. With 40 for this
  // move, others at 40 and 35 leave 2, while a single 41 makes it 1.
  w->result = 2;
  for (u32 i = 0; i < MovesOf(w->attackerVren); i++)
    if (i != w->moveSlot &&
        Estimate(w, w->attackerVren, w->defenderVren, MoveGetID(w->attackerVren, i), withRandom) > own)
      w->result = 1;
  return w->commandResult;
}
AI_CMD(AIGetPreviousMove) {
  TrAIWork *w = W(env);
  const BattleVren *v = Who(w, (u32)Arg(vm));
  w->result = v ? GetPreviousMoveID(v) : 0;
  return w->commandResult;
}
AI_CMD(AICompareSpeed) {
  TrAIWork *w = W(env);
  const s32 mode = Arg(vm), offset = Arg(vm);
  // Modes 0, 1 and 2 ask whether the attacker is faster, slower or equally fast. Other modes are
  // used as comparison types directly, so 7 means at least as fast, and a number with no
  // comparison never jumps.
  const u32 type = mode == 0 ? CMP_GREATER : mode == 1 ? CMP_LESS : mode == 2 ? CMP_EQUAL : (u32)mode;
  const s32 a = w->attackerVren && w->flow ? (s32)BtlServerFlow_CalcSpeed(w->flow, w->attackerVren, FALSE) : 0;
  const s32 b = w->defenderVren && w->flow ? (s32)BtlServerFlow_CalcSpeed(w->flow, w->defenderVren, FALSE) : 0;
  AIConditionalJump(vm, type, a, b, offset);
  return w->commandResult;
}
AI_CMD(AICheckTeamCount) {
  TrAIWork *w = W(env);
  BattleVren *bench[6];
  const u32 n = Bench(w, TrAI_GetTargetPos(w, (u32)Arg(vm)), bench);
  s32 count = 0;
  // Bench keeps fainted members, so they are weeded out here. Creatures now in battle are not
  // counted.
  for (u32 i = 0; i < n; i++) count += CanVoskelBattle(bench[i]) ? 1 : 0;
  w->result = count;
  return w->commandResult;
}
AI_CMD(AICheckMoveID) {
  TrAIWork *w = W(env);
  w->result = w->moveId;
  return w->commandResult;
}
AI_CMD(AICheckMoveEffect) {
  TrAIWork *w = W(env);
  w->result = (s32)MoveParam(w->moveId, MP_EFFECT);
  return w->commandResult;
}
AI_CMD(AICheckAbility) {
  TrAIWork *w = W(env);
  const u32 who = (u32)Arg(vm);
  w->result = (s32)GuessAbility(w, who, TrAI_GetTargetPos(w, who));
  return w->commandResult;
}
// Reads no operands, so the next word of the script is taken as the next command.
AI_CMD(AINop) { return W(env)->commandResult; }
AI_CMD(AIIfTypeEffectiveness) {
  TrAIWork *w = W(env);
  const s32 value = Arg(vm), offset = Arg(vm);
  // The -1 marks an effectiveness that could not be worked out and keeps it apart from code 0.
  const s32 e = w->attackerVren && w->defenderVren && w->moveId && w->flow
                    ? (s32)CalcMoveEffectiveness(w->flow, GetVrenID(w->attackerVren), GetVrenID(w->defenderVren), w->moveId)
                    : -1;
  return JumpOnFact(vm, w, CMP_EQUAL, e == value, offset);
}
AI_SHARED(AIIfStatusInParty, CheckStatusInParty(vm, W(env), false))
AI_SHARED(AIIfStatusNotInParty, CheckStatusInParty(vm, W(env), true))
AI_CMD(AIGetWeather) {
  TrAIWork *w = W(env);
  w->result = (s32)GetFieldWeather();
  return w->commandResult;
}
AI_SHARED(AIHasMoveID, CompareMoveID(vm, W(env), CMP_EQUAL))
AI_SHARED(AIDoesNotHaveMoveID, CompareMoveID(vm, W(env), CMP_NOT_EQUAL))
AI_SHARED(AIStatStageLessThan, CompareStatStage(vm, W(env), CMP_LESS))
AI_SHARED(AIStatStageGreaterThan, CompareStatStage(vm, W(env), CMP_GREATER))
AI_SHARED(AIStatStageEqual, CompareStatStage(vm, W(env), CMP_EQUAL))
AI_SHARED(AIStatStageNotEqual, CompareStatStage(vm, W(env), CMP_NOT_EQUAL))
AI_SHARED(AIIfCanFaint, CheckCanFaint(vm, W(env), CMP_AT_MOST))
AI_SHARED(AIIfCannotFaint, CheckCanFaint(vm, W(env), CMP_GREATER))
AI_SHARED(AIIfHasMove, CheckHasMove(vm, W(env), CMP_EQUAL))
AI_SHARED(AIIfDoesNotHaveMove, CheckHasMove(vm, W(env), CMP_NOT_EQUAL))
AI_SHARED(AIIfHasMoveWithEffect, CheckHasMoveWithEffect(vm, W(env), CMP_EQUAL))
AI_SHARED(AIIfDoesNotHaveMoveWithEffect, CheckHasMoveWithEffect(vm, W(env), CMP_NOT_EQUAL))
AI_CMD(AIFlee) {
  TrAIWork *w = W(env);
  // The flag is added to the state without stopping the script, so the commands after it still
  // run.
  w->state |= TRAI_STATE_FLEE;
  return w->commandResult;
}

// The who-operand getters: result = f(creature), 0 with no creature.
#define AI_GETTER(name, expr)                   \
  AI_CMD(name) {                                \
    TrAIWork *w = W(env);                       \
    const BattleVren *v = Who(w, (u32)Arg(vm)); \
    w->result = v ? (s32)(expr) : 0;            \
    return w->commandResult;                    \
  }

// The getters below turn a missing creature into 0, which a script cannot tell from a real 0.
// AIIsFakeOutActive is inverted: it gives 1 while its flag is clear.
AI_GETTER(AIGetHeldItem, GetBattleVrenHeldItem(v))
AI_GETTER(AIGetItemEffect, HeldItemParam(w, v, ITEM_HELD_EFFECT))
AI_GETTER(AIGetGender, GetBattleVrenStat(v, BVAL_SEX))
AI_GETTER(AIIsFakeOutActive, GetAdditionalConditionFlag(v, FLAG_FAKE_OUT) ? 0 : 1)
AI_GETTER(AIGetStockpileCount, GetConditionCount(v, 0) & 0xFF)
AI_CMD(AIGetBattleStyle) {
  TrAIWork *w = W(env);
  w->result = (s32)w->battleStyle;
  return w->commandResult;
}
AI_CMD(AIGetBattleType) {
  TrAIWork *w = W(env);
  w->result = (s32)w->battleType;
  return w->commandResult;
}
AI_GETTER(AIGetConsumedItem, GetConsumedItem(v))
AI_CMD(AIGetMovePower) {
  TrAIWork *w = W(env);
  // Takes the move number from the result register and overwrites it, so it is meant to follow a
  // command such as AIGetPreviousMove. Move 0 stays 0.
  w->result = w->result != 0 ? (s32)MoveParam((u32)w->result, MP_POWER) : 0;
  return w->commandResult;
}
AI_CMD(AIGetMoveID) {
  TrAIWork *w = W(env);
  // Also works on the move number left in the register, but answers -1 for no move, so that this
  // is not confused with effect 0.
  w->result = w->result != 0 ? (s32)MoveParam((u32)w->result, MP_EFFECT) : -1;
  return w->commandResult;
}
static u32 ProtectCount(const BattleVren *v) {
  const u16 previous = GetPreviousMoveID(v);
  // The run of repeated moves counts only when the last move is one of these three; after any
  // other move the count is 0, however often that move was repeated.
  return previous == 182 || previous == 197 || previous == 203 ? GetConsecutiveMoveCount(v) : 0;
}
AI_GETTER(AIGetProtectCount, ProtectCount(v))
AI_CMD(AIJump) {
  const s32 offset = Arg(vm);
  JumpBy(vm, offset);
  return W(env)->commandResult;
}
AI_CMD(AIEnd) {
  TrAIWork *w = W(env);
  // The ended flag tells the AI that the script is finished, while VM_Halt stops the machine
  // itself. This command returns 1 instead of the work area's commandResult.
  w->state |= TRAI_STATE_ENDED;
  VM_Halt(vm);
  return 1;
}
AI_CMD(AICompareLevel) {
  TrAIWork *w = W(env);
  const s32 mode = Arg(vm), offset = Arg(vm);
  // The mode is checked before it indexes the table. A bad one becomes ~0u, which matches no
  // comparison, so the script simply goes on.
  const u32 type = mode >= 0 && mode < (s32)LEVEL_MODES ? sLevelCompareTypes[mode] : ~0u;
  AIConditionalJump(vm, type, Value(w->attackerVren, BVAL_LEVEL), Value(w->defenderVren, BVAL_LEVEL), offset);
  return w->commandResult;
}
AI_SHARED(AIIfTaunted, CheckTauntStatus(vm, W(env), CMP_EQUAL))
AI_SHARED(AIIfNotTaunted, CheckTauntStatus(vm, W(env), CMP_NOT_EQUAL))
AI_CMD(AIIfTargetIsAlly) {
  TrAIWork *w = W(env);
  const s32 offset = Arg(vm);
  // The lowest bit of a position gives its side: 0 and 2 are allies, 0 and 1 are not. A move aimed
  // at its own user passes as well.
  return JumpOnFact(vm, w, CMP_EQUAL, (w->attacker & 1) == (w->defender & 1), offset);
}
AI_CMD(AIDoesVrenHaveType) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm), type = Arg(vm);
  const BattleVren *v = Who(w, (u32)who);
  w->result = v && ((s32)Type1(v) == type || (s32)Type2(v) == type) ? 1 : 0;
  return w->commandResult;
}
AI_CMD(AIGuessAbility) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm), ability = Arg(vm);
  // For who 0 and 2 this may rest on a random guess, so asking twice about an ability not yet
  // shown can give 1 and then 0.
  w->result = (s32)GuessAbility(w, (u32)who, TrAI_GetTargetPos(w, (u32)who)) == ability ? 1 : 0;
  return w->commandResult;
}
AI_CMD(AIIfFlashFireIsActive) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm), offset = Arg(vm);
  const BattleVren *v = Who(w, (u32)who);
  return JumpOnFact(vm, w, CMP_EQUAL, v && GetAdditionalConditionFlag(v, FLAG_FLASH_FIRE), offset);
}
AI_CMD(AIIfHasItem) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm), item = Arg(vm), offset = Arg(vm);
  const BattleVren *v = Who(w, (u32)who);
  // Item 0 stands for no item, so an operand of 0 asks whether the creature holds nothing.
  return JumpOnFact(vm, w, CMP_EQUAL, v && (s32)GetBattleVrenHeldItem(v) == item, offset);
}
AI_CMD(AIIfFieldEffect) {
  TrAIWork *w = W(env);
  const s32 effect = Arg(vm), offset = Arg(vm);
  return JumpOnFact(vm, w, CMP_EQUAL, IsFieldEffectActive((u32)effect), offset);
}
AI_CMD(AIGetSideEffect) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm), effect = Arg(vm);
  // Gives the number of layers, where AIIfSideEffect only asks whether there is at least one.
  w->result = w->flow ? (s32)BtlServerFlow_GetSideEffectLayers(w->flow, TrAI_GetTargetPos(w, (u32)who), (u32)effect) : 0;
  return w->commandResult;
}
// Fainted members do not count as damaged. Because HPPercent drops the fraction, a member at 99.7%
// reads 99 and does count.
static bool BenchDamaged(TrAIWork *w, u32 pos) {
  BattleVren *bench[6];
  const u32 n = Bench(w, pos, bench);
  for (u32 i = 0; i < n; i++)
    if (!IsFainted(bench[i]) && HPPercent(bench[i]) < 100) return true;
  return false;
}
static bool BenchUsedPP(TrAIWork *w, u32 pos) {
  BattleVren *bench[6];
  const u32 n = Bench(w, pos, bench);
  for (u32 i = 0; i < n; i++) {
    if (IsFainted(bench[i])) continue;
    // One spent point in one slot of a standing member is enough.
    for (u32 s = 0; s < MovesOf(bench[i]); s++)
      if (GetMovePPUsed(bench[i], s) > 0) return true;
  }
  return false;
}
AI_CMD(AIIfPartyMemberDamaged) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm), offset = Arg(vm);
  return JumpOnFact(vm, w, CMP_EQUAL, BenchDamaged(w, TrAI_GetTargetPos(w, (u32)who)), offset);
}
AI_CMD(AIIfPartyMemberUsedPP) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm), offset = Arg(vm);
  return JumpOnFact(vm, w, CMP_EQUAL, BenchUsedPP(w, TrAI_GetTargetPos(w, (u32)who)), offset);
}
AI_GETTER(AIGetFlingPower, CheckCondition(v, AI_COND_EMBARGO) ? 0 : HeldItemParam(w, v, ITEM_FLING_POWER))
AI_CMD(AIGetMovePP) {
  TrAIWork *w = W(env);
  // The points are looked up by slot, not by move number, so moveSlot and moveId must describe the
  // same move.
  w->result = w->attackerVren ? (s32)GetMovePP(w->attackerVren, w->moveSlot) : 0;
  return w->commandResult;
}
AI_CMD(AIIfCanUseLastResort) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm), offset = Arg(vm);
  const BattleVren *v = Who(w, (u32)who);
  const u32 moves = v ? GetBattleVrenMoveCount(v) : 0;
  // The creature must know more than one move and have used as many as it knows. With four moves,
  // three used is not enough; with a single move the answer is no.
  return JumpOnFact(vm, w, CMP_EQUAL, v && moves > 1 && CountUsedMoves(v) >= moves, offset);
}
AI_CMD(AIGetMoveCategory) {
  TrAIWork *w = W(env);
  w->result = (s32)MoveParam(w->moveId, MP_CATEGORY);
  return w->commandResult;
}
AI_CMD(AIGetLastMoveCategory) {
  TrAIWork *w = W(env);
  // A defender that has made no move gives 0, the same as no defender.
  w->result = w->defenderVren ? (s32)MoveParam(GetPreviousMoveID(w->defenderVren), MP_CATEGORY) : 0;
  return w->commandResult;
}
// The cast only drops the const that AI_GETTER puts on the creature, because the query takes a
// plain pointer.
AI_GETTER(AIGetOrderInTurn, w->flow ? BtlServerFlow_CountFasterVrens(w->flow, (BattleVren *)v, FALSE) : 0)
AI_GETTER(AIGetTurnsOnField, BattleVren_GetTurnsOnField(v))
AI_CMD(AIIfPartyMemberDealsMoreDamage) {
  TrAIWork *w = W(env);
  const BOOL withRandom = Arg(vm) != 0;
  const s32 offset = Arg(vm);
  const u32 own = TrAI_GetMaxDamage(w, w->attackerVren, w->defenderVren, withRandom);
  BattleVren *bench[6];
  const u32 n = Bench(w, w->attacker, bench);
  bool more = false;
  for (u32 i = 0; i < n && !more; i++)
    more = !IsFainted(bench[i]) && TrAI_GetMaxDamage(w, bench[i], w->defenderVren, withRandom) > own;
  return JumpOnFact(vm, w, CMP_EQUAL, more, offset);
}
AI_CMD(AIIfHasSuperEffectiveMove) {
  TrAIWork *w = W(env);
  const s32 offset = Arg(vm);
  bool found = false;
  if (w->attackerVren && w->defenderVren && w->flow)
    for (u32 i = 0; i < MovesOf(w->attackerVren) && !found; i++) {
      const u16 move = MoveGetID(w->attackerVren, i);
      const u32 e = move ? CalcMoveEffectiveness(w->flow, GetVrenID(w->attackerVren), GetVrenID(w->defenderVren), move) : 0;
      found = e == 4 || e == 5;
    }
  return JumpOnFact(vm, w, CMP_EQUAL, found, offset);
}
AI_CMD(AIIfLastMoveDealsMoreDamage) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm);
  const BOOL withRandom = Arg(vm) != 0;
  const s32 offset = Arg(vm);
  BattleVren *v = Who(w, (u32)who);
  const u32 theirs = v ? Estimate(w, v, w->defenderVren, GetPreviousMoveID(v), withRandom) : 0;
  const u32 own = TrAI_GetMaxDamage(w, w->attackerVren, w->defenderVren, withRandom);
  return JumpOnFact(vm, w, CMP_EQUAL, theirs > own, offset);
}
static s32 PositiveStages(const BattleVren *v) {
  s32 total = 0;
  for (u32 value : sStageValues) {
    const s32 stage = Value(v, value);
    if (stage > (s32)VALUE_STAGE_NEUTRAL) total += stage - (s32)VALUE_STAGE_NEUTRAL;
  }
  return total;
}
AI_GETTER(AIGetPositiveStatStageTotal, PositiveStages(v))
AI_CMD(AIGetStatStageDifference) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm), n = Arg(vm);
  w->result = Value(Who(w, (u32)who), (u32)n) - Value(w->attackerVren, (u32)n);
  return w->commandResult;
}
AI_CMD(AIGetHighestDamagingMoveWithPartners) {
  TrAIWork *w = W(env);
  const BOOL withRandom = Arg(vm) != 0;
  const u32 own = Estimate(w, w->attackerVren, w->defenderVren, w->moveId, withRandom);
  const u32 client = GetClientIDFromPos(w->mainModule, w->attacker);
  BattleParty *party = GetClientParty(w->container, client);
  const s32 self = party && w->attackerVren ? FindPartyVren(party, w->attackerVren) : -1;
  if (self < 0 || own == 0) {
    w->result = 0;
    return w->commandResult;
  }
  const u32 battlers = GetClientBattlerCount(w->mainModule, client);
  for (u32 i = 0; i < battlers && i < GetNumVrensInParty(party); i++) {
    BattleVren *v = GetBattleVrenFromParty(party, i);
    if (!v || (s32)i == self || !CanVoskelBattle(v)) continue;
    w->result = 2;
    for (u32 s = 0; s < MovesOf(v); s++)
      if (Estimate(w, v, w->defenderVren, MoveGetID(v, s), withRandom) > own) {
        w->result = 1;
        break;
      }
  }
  return w->commandResult;
}
AI_SHARED(AIIsFainted, CheckIfFainted(vm, W(env), CMP_EQUAL))
AI_SHARED(AIIsNotFainted, CheckIfFainted(vm, W(env), CMP_NOT_EQUAL))
AI_GETTER(AIGetAbility, GetBattleVrenStat(v, BVAL_ABILITY))
AI_CMD(AIIfSubstitute) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm), offset = Arg(vm);
  const BattleVren *v = Who(w, (u32)who);
  return JumpOnFact(vm, w, CMP_EQUAL, v && IsSubstituteActive(v), offset);
}
AI_GETTER(AIGetSpecies, GetBattleVrenSpecies(v))
AI_SHARED(AIGreaterThanTurnRandom, CompareToTurnRandom(vm, W(env), CMP_LESS))
AI_SHARED(AILessThanTurnRandom, CompareToTurnRandom(vm, W(env), CMP_GREATER))
AI_SHARED(AIEqualToTurnRandom, CompareToTurnRandom(vm, W(env), CMP_EQUAL))
AI_SHARED(AINotEqualToTurnRandom, CompareToTurnRandom(vm, W(env), CMP_NOT_EQUAL))
// Mode 0 jumps through the table by the current move's effect; any other
// mode, an effect past the limit or an entry outside the file ends the script.
AI_CMD(AIJumpByMoveEffect) {
  TrAIWork *w = W(env);
  const s32 mode = Arg(vm), limit = Arg(vm), tableOffset = Arg(vm);
  const u32 effect = MoveParam(w->moveId, MP_EFFECT);
  const u8 *table = At(vm, vm->pc, tableOffset);
  u32 entry = 0;
  if (mode != 0 || (s64)effect > (s64)limit || !WordAt(vm, table ? table + 4 * (u64)effect : nullptr, &entry) ||
      At(vm, table, (s32)entry) == nullptr)
    return AIEnd(vm, env);
  VM_Jump(vm, At(vm, table, (s32)entry));
  return w->commandResult;
}
AI_CMD(AIIfFutureSightPending) {
  TrAIWork *w = W(env);
  const s32 who = Arg(vm), offset = Arg(vm);
  const u32 pos = TrAI_GetTargetPos(w, (u32)who);
  return JumpOnFact(vm, w, CMP_EQUAL, w->flow && BtlServerFlow_IsPosEffectFree(w->flow, pos, POS_EFFECT_FUTURE_SIGHT), offset);
}
AI_SHARED(AIIsAtkLessThanSpAtk, CompareOffensiveStats(vm, W(env), CMP_LESS))
AI_SHARED(AIIsAtkGreaterThanSpAtk, CompareOffensiveStats(vm, W(env), CMP_GREATER))
AI_SHARED(AIIsAtkEqualToSpAtk, CompareOffensiveStats(vm, W(env), CMP_EQUAL))

#undef AI_GETTER
#undef AI_SHARED
#undef AI_CMD

QZ_MACHDATA VMWorkCmdFunc sTrAICommands[TRAI_COMMANDS] = {
    AIGreaterThanRandom, AILessThanRandom, AIEqualToRandom, AINotEqualToRandom,            // 0
    AIIncrementScore, AIIsHPLessThan, AIIsHPGreaterThan, AIIsHPEqualTo, AIIsHPNotEqualTo,  // 4
    AIHasStatus, AIDoesNotHaveStatus, AIHasCondition, AIDoesNotHaveCondition,              // 9
    AIIsBadlyPoisoned, AIIsNotBadlyPoisoned, AIHasConditionFlag, AIDoesNotHaveConditionFlag,  // 13
    AIIfSideEffect, AIIfNotSideEffect, AIIfLessThan, AIIfGreaterThan, AIIfEqual, AIIfNotEqual,  // 17
    AIIfBit, AIIfNotBit, AIIfMove, AIIfNotMove, AIIfResultInList, AIIfResultNotInList,      // 23
    AIHasDamagingMove, AIDoesNotHaveDamagingMove, AIGetTurnCount, AIGetType, AIGetBasePower,  // 29
    AIGetHighestDamagingMove, AIGetPreviousMove, AIIfEqual, AIIfNotEqual, AICompareSpeed,  // 34
    AICheckTeamCount, AICheckMoveID, AICheckMoveEffect, AICheckAbility, AINop,              // 39
    AIIfTypeEffectiveness, AIIfStatusInParty, AIIfStatusNotInParty, AIGetWeather,           // 44
    AIHasMoveID, AIDoesNotHaveMoveID, AIStatStageLessThan, AIStatStageGreaterThan,          // 48
    AIStatStageEqual, AIStatStageNotEqual, AIIfCanFaint, AIIfCannotFaint, AIIfHasMove,      // 52
    AIIfDoesNotHaveMove, AIIfHasMoveWithEffect, AIIfDoesNotHaveMoveWithEffect, AINop,       // 57
    AIFlee, AINop, AINop, AIGetHeldItem, AIGetItemEffect, AIGetGender, AIIsFakeOutActive,   // 61
    AIGetStockpileCount, AIGetBattleStyle, AIGetBattleType, AIGetConsumedItem, AINop,       // 68
    AIGetMovePower, AIGetMoveID, AIGetProtectCount, AIJump, AIEnd, AICompareLevel,          // 73
    AIIfTaunted, AIIfNotTaunted, AIIfTargetIsAlly, AIDoesVrenHaveType, AIGuessAbility,      // 79
    AIIfFlashFireIsActive, AIIfHasItem, AIIfFieldEffect, AIGetSideEffect,                   // 84
    AIIfPartyMemberDamaged, AIIfPartyMemberUsedPP, AIGetFlingPower, AIGetMovePP,            // 88
    AIIfCanUseLastResort, AIGetMoveCategory, AIGetLastMoveCategory, AIGetOrderInTurn,       // 92
    AIGetTurnsOnField, AIIfPartyMemberDealsMoreDamage, AIIfHasSuperEffectiveMove,           // 96
    AIIfLastMoveDealsMoreDamage, AIGetPositiveStatStageTotal, AIGetStatStageDifference,     // 99
    AINop, AINop, AINop, AIGetHighestDamagingMoveWithPartners, AIIsFainted, AIIsNotFainted,  // 102
    AIGetAbility, AIIfSubstitute, AIGetSpecies, AIGreaterThanTurnRandom, AILessThanTurnRandom,  // 108
    AIEqualToTurnRandom, AINotEqualToTurnRandom, AIJumpByMoveEffect, AIIfFutureSightPending,  // 113
    AIIsAtkLessThanSpAtk, AIIsAtkGreaterThanSpAtk, AIIsAtkEqualToSpAtk,                     // 117
};
static_assert(sizeof(sTrAICommands) / sizeof(sTrAICommands[0]) == TRAI_COMMANDS, "one handler a command");

} // namespace QZ_NS

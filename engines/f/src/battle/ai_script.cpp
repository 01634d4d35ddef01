// The AI script machine: one flag's script run once per move slot, its
// commands looking at the battle and moving the slot's score. The script
// table is ROM data run as byte code, so every word it names is checked
// before it is read: a script that runs off the table, names an opcode past
// the commands, nests too deep or never ends stops scoring its slot.
#include <cstdio>

#include "base/machine_mem.h"
#include "f/battle_command_selection.h"
#include "f/battle_context.h"
#include "f/battle_damage.h"
#include "f/battle_move_checks.h"
#include "f/battle_speed_order.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler_queries.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/trainer_ai.h"
#include "f/voskel_traits.h"
#include "f/voskel.h"
#include "host/asset.h"

namespace QZ_NS {

// One flat array of words holds the per-flag start positions, the command words with their
// operands, and the lists that operands point at. Its size, AI_SCRIPT_TABLE_WORDS, is the bound
// that the cursor and list checks below compare with, so the two must change together.
QZ_MACHDATA u32 gTrainerAITable[AI_SCRIPT_TABLE_WORDS];
QZ_ASSET(QZ_GAME_CODE, "ai_script_gTrainerAITable", gTrainerAITable, "u32")

namespace {

using Ctx = BattleContext;
using Sys = BattleSystem;

// The battler selectors a script may write as an operand. AIScript_Battler turns them into battler
// numbers, and any other value there means the defender.
constexpr u32 kSelectorDefender = 0, kSelectorAttacker = 1, kSelectorDefenderPartner = 2, kSelectorAttackerPartner = 3;
// Value ids handed to BattleVren_Get by the commands that need a counter or flag of a battler.
constexpr u32 kBvpDisableTurns = 61, kBvpEncoreTurns = 62, kBvpTauntTurns = 64, kBvpProtectChain = 65,
              kBvpStockpileCount = 69, kBvpFlashFire = 73, kBvpLastResortCount = 78;
constexpr u32 kMoveProtect = 182, kMoveDetect = 197, kMoveEndure = 203;
constexpr u32 kTrappingAbilities[] = {23, 42, 71};
// Status bits set by the type chart; if any one of them is set, Effectiveness reports 0 whatever
// number came back with it.
constexpr u32 kNoEffectBits = 0x140808;
// The value VOSKEL_VALUE_SPECIES_OR_EGG gives for an egg. An empty party slot is told by 0
// instead, so both are tested.
constexpr u32 kSpeciesEgg = 494;
// Bit positions of two-bit layer counts inside the 64-bit side timers: bits 32 and 33 for the
// first, 34 and 35 for the second.
constexpr u64 kSpikesShift = 32, kToxicSpikesShift = 34;
constexpr u32 kSideSpikes = 0x0004, kSideToxicSpikes = 0x0400;

// The words each command reads after its opcode.
constexpr u8 kOperandWords[AI_COMMANDS] = {
    2, 2, 2, 2, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 0, 1, 0, 1, 1, 2, 2,
    2, 2, 1, 0, 0, 1, 0, 2, 3, 3, 0, 2, 2, 4, 4, 4, 4, 2, 2, 3, 3, 3, 3, 3, 2, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 0,
    0, 0, 1, 1, 1, 0, 2, 1, 1, 1, 2, 2, 2, 3, 2, 2, 2, 2, 1, 0, 2, 0, 0, 1, 1, 2, 1, 3, 1, 2, 3, 3, 3, 1, 2, 2,
    1,
};

// The mask keeps every battler index within the four entries, so a battler number from any source
// can be passed in.
BattleVren &V(Ctx *ctx, u32 b) { return ctx->battlers[b & 3]; }
AIContext &A(Ctx *ctx) { return ctx->ai; }
u32 Attacker(Ctx *ctx) { return ctx->ai.aiAttacker & 3u; }
u32 Defender(Ctx *ctx) { return ctx->ai.aiDefender & 3u; }
u32 Partner(Sys *sys, u32 b) { return BattleSystem_GetPartner(sys, b) & 3u; }
const MoveTable &Move(Ctx *ctx, u32 move) { return *BattleContext_MoveRecord(ctx, move); }
u32 Side(Sys *sys, u32 b) { return BattleSystem_GetBattlerSide(sys, b) & 1u; }

// Ends the slot's scoring where the script is unsound, its score kept.
void Stop(Ctx *ctx, const char *why) {
  // Sets the same flag a normal end of script sets, so TrainerAI_EvalMoves moves on to the next
  // slot; only this slot is cut short. A command that calls this must return at once, without
  // reading its remaining operands.
  AIContext &ai = A(ctx);
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": AI script of flag %u, word %u: %s; the slot's scoring ends\n",
               ai.scriptIndex, ai.scriptCursor, why);
  ai.stateFlags |= AIS_MOVE_DONE;
  ai.callDepth = 0;
}

// Script words are unsigned, while jump offsets and compared values may be negative: the word
// 0xFFFFFFFE reads as -2, a jump two words back.
s32 ReadS(Ctx *ctx) { return (s32)AIScript_Read(ctx); }
u8 ReadBattler(Ctx *ctx) { return AIScript_Battler(ctx, AIScript_Read(ctx)); }

// Every command's last operand: the jump, taken when the condition holds.
void JumpIf(Ctx *ctx, bool condition) {
  // The offset is read whether or not the jump is taken, because the cursor must end on the next
  // opcode either way. It counts from the word after itself: with the offset at word 100 holding
  // 5, a taken jump lands on 106 and an untaken one goes on at 101.
  const s32 offset = ReadS(ctx);
  if (condition) AIScript_Iter(ctx, offset);
}

u32 HPPercent(Ctx *ctx, u32 b) {
  const BattleVren &v = V(ctx, b);
  // The product is taken in 64 bits and the division rounds down, so 199 of 200 HP gives 99 and 1
  // of 300 gives 0. A result of 0 therefore does not prove that the battler has fainted.
  return v.maxHP ? (u32)((u64)(u32)v.curHP * 100 / v.maxHP) : 0;
}

// A member of the battler's party that could still come in: not shown by
// it (nor by its partner in a double battle), with HP, a species, no egg.
bool Standby(Sys *sys, Ctx *ctx, u32 b, u32 slot, Voskel *mon) {
  // Compares party slots, not species, so a second member of the same species still counts as
  // standing by.
  if (slot == ctx->partySlot[b]) return false;
  if ((BattleSystem_GetBattleType(sys) & BT_DOUBLE) && slot == ctx->partySlot[Partner(sys, b)]) return false;
  const u32 species = Voskel_GetValue(mon, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
  return Voskel_GetValue(mon, VOSKEL_VALUE_CURRENT_HP, nullptr) && species && species != kSpeciesEgg;
}

// Stops at the first standby member that passes the test. A caller that has to see all of them,
// such as the party count, passes a test that returns false each time.
template <class F> static bool AnyStandby(Sys *sys, Ctx *ctx, u32 b, F &&test) {
  const u32 n = BattleSystem_GetPartyCount(sys, b);
  for (u32 i = 0; i < n; i++) {
    Voskel *mon = BattleSystem_GetPartyVoskel(sys, b, i);
    if (Standby(sys, ctx, b, i, mon) && test(mon)) return true;
  }
  return false;
}

u32 HeldItemEffectOf(Ctx *ctx, u32 item) { return (u32)BattleSystem_GetItemData(ctx, item, ITEM_PARAM_HOLD_EFFECT); }

// Abilities the AI knows without having seen them: BelievedAbility and AbilityCheck answer with
// the battler's real ability when it is one of these, instead of guessing from the species.
bool Trapping(u32 ability) {
  for (u32 a : kTrappingAbilities)
    if (ability == a) return true;
  return false;
}

// The attacker's estimate inputs: its item, values, ability and embargo.
struct Inputs {
  // InputsOf fills these by position, so reordering the fields would put an ability where an item
  // belongs without a compile error.
  u32 item, ability, embargo;
  u8 ivs[6];
};
// Works for any battler, not just the attacker: the comparison with the partner calls it for both.
// The ability comes from Battler_Ability rather than the raw field, and the values start at zero
// before TrainerAI_BattlerIVs writes them.
Inputs InputsOf(Ctx *ctx, u32 b) {
  Inputs in{V(ctx, b).heldItem, Battler_Ability(ctx, b), BattleVren_Get(ctx, b, 81, nullptr), {}};
  TrainerAI_BattlerIVs(ctx, b, in.ivs);
  return in;
}

// Fills one damage figure per move slot and returns the figure callers use as the battler's best.
// Some callers need just the array, to compare the current slot with the others.
s32 BestOf(Sys *sys, Ctx *ctx, u32 b, const Inputs &in, BOOL rolled, s32 damages[4]) {
  return TrainerAI_CalcAllDamage(sys, ctx, b, V(ctx, b).moves, damages, in.item, in.ivs, in.ability, in.embargo, rolled);
}

// The effectiveness of `move` used by the attacker on the defender, from a
// base of 40 (a neutral hit of the user's own type stays 60).
u32 Effectiveness(Sys *sys, Ctx *ctx, u32 move) {
  u32 status = 0;
  const u32 a = Attacker(ctx);
  // Uses the type TrainerAI_MoveType gives for this user, which need not be the type stored in the
  // move table that AICmd_LoadTypeFrom reads.
  const s32 r = BattleSystem_ApplyTypeChart(sys, ctx, move, TrainerAI_MoveType(sys, ctx, a, move), a, Defender(ctx), 40,
                                            &status);
  // Tested before the number is looked at, so a hit marked as having no effect reads 0 even if the
  // chart returned something else.
  if (status & kNoEffectBits) return 0;
  // Takes the own-type bonus back out of the results that are not neutral, so scripts compare with
  // 160, 80, 20 and 10. The base 40 becomes 60 with the bonus, and a doubled hit then gives 120,
  // which is mapped to 80, the same as 40 doubled without it. Results without the bonus pass
  // through the default case.
  switch (r) {
    case 120: return 80;
    case 240: return 160;
    case 30: return 20;
    case 15: return 10;
    default: return (u32)r;
  }
}

// Compares raw move numbers, so asking for move 0 matches an empty slot.
bool HasMove(const u16 moves[4], u32 move) {
  for (u32 i = 0; i < 4; i++)
    if (moves[i] == move) return true;
  return false;
}
// Empty slots are skipped here, otherwise the record of move 0 could supply a matching effect.
bool HasEffect(Ctx *ctx, const u16 moves[4], u32 effect) {
  for (u32 i = 0; i < 4; i++)
    if (moves[i] && Move(ctx, moves[i]).effect == effect) return true;
  return false;
}

// Where a known-move command looks: 1 the defender's seen moves, 2 the
// attacker's, 3 its partner's when it has HP; 0 nowhere.
const u16 *KnownMoves(Sys *sys, Ctx *ctx, u32 selector, bool effects) {
  switch (selector) {
    // Only what has been recorded for the defender is searched, so a move it has but has not shown
    // counts as not known.
    case kSelectorDefender: return A(ctx).knownMoves[Defender(ctx)];
    case kSelectorAttacker: return V(ctx, Attacker(ctx)).moves;
    case kSelectorAttackerPartner: {
      // Searching by effect does not cover the partner; the null result makes both effect commands
      // fall through for this selector.
      if (effects) return nullptr;
      const u32 p = Attacker(ctx) ^ 2;
      // The partner's moves are taken directly from its battler entry, and a partner at 0 HP gives
      // null, not an empty list.
      return V(ctx, p).curHP ? V(ctx, p).moves : nullptr;
    }
    default: return nullptr;
  }
  (void)sys;
}

// The ability the AI believes a battler has.
u32 BelievedAbility(Sys *sys, Ctx *ctx, u32 selector) {
  // Goes from certain to uncertain: suppressed, own side, already revealed, trapping, and last a
  // guess from the species. The order matters, since a suppressed ability must read 0 even if it
  // was revealed before.
  const u32 b = AIScript_Battler(ctx, selector);
  const BattleVren &v = V(ctx, b);
  if (v.moveEffectsMask & MEF_ABILITY_SUPPRESSED) return 0;
  // The AI's own side is known exactly. Comparing battler numbers also covers the case where the
  // defender is the attacker's partner, so that the selector for the defender's partner leads back
  // to the attacker.
  if (b == Attacker(ctx) || selector == kSelectorAttackerPartner) return v.ability;
  if (A(ctx).knownAbilities[b]) return A(ctx).knownAbilities[b];
  if (Trapping(v.ability)) return v.ability;
  const u32 a1 = SpeciesData_GetSpeciesValue(v.species, SPECIES_DATA_ABILITY_1);
  const u32 a2 = SpeciesData_GetSpeciesValue(v.species, SPECIES_DATA_ABILITY_2);
  // With two possible abilities one is drawn on each call, so the same question asked twice in a
  // script can get different answers, and each guess uses up a number of the battle's random
  // sequence.
  if (a1 && a2) return BattleSystem_RandNext(sys) & 1 ? a1 : a2;
  return a1 ? a1 : a2;
}

u32 AbilityCheck(Ctx *ctx, u32 selector, u32 ability) {
  // Answers 1 for yes, 0 for no and 2 for undecided. Unlike BelievedAbility it never draws a
  // random number, so it does not disturb the battle's random sequence.
  const u32 b = AIScript_Battler(ctx, selector);
  const BattleVren &v = V(ctx, b);
  if (v.moveEffectsMask & MEF_ABILITY_SUPPRESSED) return 2;
  if (selector != kSelectorDefender && selector != kSelectorDefenderPartner) return v.ability == ability;
  if (A(ctx).knownAbilities[b]) return A(ctx).knownAbilities[b] == ability;
  if (Trapping(v.ability)) return v.ability == ability;
  const u32 a1 = SpeciesData_GetSpeciesValue(v.species, SPECIES_DATA_ABILITY_1);
  const u32 a2 = SpeciesData_GetSpeciesValue(v.species, SPECIES_DATA_ABILITY_2);
  // With two possible abilities a match is only a maybe. For a species with abilities 10 and 20,
  // asking about 10 gives 2 and asking about 30 gives 0.
  if (a1 && a2) return ability == a1 || ability == a2 ? 2 : 0;
  // A single listed ability settles the question, so this gives a firm 1 or 0.
  if (a1 || a2) return ability == (a1 ? a1 : a2);
  return 2;
}

// The battler's stage of a stat 0..7; past the stages it reads 0.
s32 Stage(Ctx *ctx, u32 b, u32 stat) { return stat < 8 ? V(ctx, b).statStages[stat] : 0; }

// Commands.

void IfRandom(Sys *sys, Ctx *ctx, int how) {
  // RunCommand leaves the cursor on the opcode, so commands that read operands or go on to the
  // next word step over it first. Without this the opcode would be read as the first operand.
  AIScript_Iter(ctx, 1);
  const s32 value = ReadS(ctx);
  // The draw lies in 0 to 255, so a less-than test with 64 passes for 64 of the 256 values, about
  // a quarter of the time. A value of 256 or more always passes that test, and 0 never does.
  const s32 r = (s32)(BattleSystem_RandNext(sys) % 256);
  JumpIf(ctx, how == 0 ? r < value : how == 1 ? r > value : how == 2 ? r == value : r != value);
}
void AICmd_IfRandomLessThan(Sys *sys, Ctx *ctx) { IfRandom(sys, ctx, 0); }
void AICmd_IfRandomGreaterThan(Sys *sys, Ctx *ctx) { IfRandom(sys, ctx, 1); }
void AICmd_IfRandomEqualTo(Sys *sys, Ctx *ctx) { IfRandom(sys, ctx, 2); }
void AICmd_IfRandomNotEqualTo(Sys *sys, Ctx *ctx) { IfRandom(sys, ctx, 3); }

void AICmd_AddToMoveScore(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  AIContext &ai = A(ctx);
  s8 &score = ai.moveScores[ai.moveSlot & 3];
  // The operand is added as a byte, which lets large unsigned words act as negative numbers:
  // adding 0xFFFFFFF6 to 100 gives 90. A result below zero is raised to 0, as with 5 minus 10. A
  // sum above 127 also wraps to a negative byte and ends at 0.
  score = (s8)(u8)((u32)(u8)score + AIScript_Read(ctx));
  if (score < 0) score = 0;
}

void IfHPPercent(Sys *, Ctx *ctx, int how) {
  AIScript_Iter(ctx, 1);
  // Each read moves the cursor, so operands are taken in separate statements in the order the
  // table stores them. Swapping two of these lines would swap the operands.
  const u32 p = HPPercent(ctx, ReadBattler(ctx));
  const u32 value = AIScript_Read(ctx);
  JumpIf(ctx, how == 0 ? p < value : how == 1 ? p > value : how == 2 ? p == value : p != value);
}
void AICmd_IfHPPercentLessThan(Sys *sys, Ctx *ctx) { IfHPPercent(sys, ctx, 0); }
void AICmd_IfHPPercentGreaterThan(Sys *sys, Ctx *ctx) { IfHPPercent(sys, ctx, 1); }
void AICmd_IfHPPercentEqualTo(Sys *sys, Ctx *ctx) { IfHPPercent(sys, ctx, 2); }
void AICmd_IfHPPercentNotEqualTo(Sys *sys, Ctx *ctx) { IfHPPercent(sys, ctx, 3); }

// A battler's bits against a mask: `any` jumps when some bit is set.
enum BitsOf { kStatus, kVolatile, kMoveEffects, kSide };
void IfBits(Sys *sys, Ctx *ctx, BitsOf which, bool any) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 mask = AIScript_Read(ctx);
  const BattleVren &v = V(ctx, b);
  // The first three sources belong to the battler, while side conditions are shared, so those are
  // looked up by the battler's side.
  const u32 bits = which == kStatus     ? v.status
                   : which == kVolatile ? v.volatileStatus
                   : which == kMoveEffects ? v.moveEffectsMask
                                           : ctx->sideFlags[Side(sys, b)];
  // The negated commands jump when none of the masked bits is set, not when just some are missing.
  // With mask 0x18 and bits 0x10 the positive command jumps and the negated one does not.
  JumpIf(ctx, ((bits & mask) != 0) == any);
}
void AICmd_IfStatus(Sys *sys, Ctx *ctx) { IfBits(sys, ctx, kStatus, true); }
void AICmd_IfNotStatus(Sys *sys, Ctx *ctx) { IfBits(sys, ctx, kStatus, false); }
void AICmd_IfVolatileStatus(Sys *sys, Ctx *ctx) { IfBits(sys, ctx, kVolatile, true); }
void AICmd_IfNotVolatileStatus(Sys *sys, Ctx *ctx) { IfBits(sys, ctx, kVolatile, false); }
void AICmd_IfMoveEffect(Sys *sys, Ctx *ctx) { IfBits(sys, ctx, kMoveEffects, true); }
void AICmd_IfNotMoveEffect(Sys *sys, Ctx *ctx) { IfBits(sys, ctx, kMoveEffects, false); }
void AICmd_IfSideCondition(Sys *sys, Ctx *ctx) { IfBits(sys, ctx, kSide, true); }
void AICmd_IfNotSideCondition(Sys *sys, Ctx *ctx) { IfBits(sys, ctx, kSide, false); }

void IfLoaded(Sys *, Ctx *ctx, int how) {
  AIScript_Iter(ctx, 1);
  // The ordered comparisons are signed, so a negative difference of stat stages compares as less
  // than 0. The mask tests work on the same bits as unsigned words.
  const s32 v = A(ctx).loadedValue, value = ReadS(ctx);
  const u32 bits = (u32)v & (u32)value;
  JumpIf(ctx, how == 0   ? v < value
              : how == 1 ? v > value
              : how == 2 ? v == value
              : how == 3 ? v != value
              : how == 4 ? bits != 0
                         : bits == 0);
}
void AICmd_IfLoadedLessThan(Sys *sys, Ctx *ctx) { IfLoaded(sys, ctx, 0); }
void AICmd_IfLoadedGreaterThan(Sys *sys, Ctx *ctx) { IfLoaded(sys, ctx, 1); }
void AICmd_IfLoadedEqualTo(Sys *sys, Ctx *ctx) { IfLoaded(sys, ctx, 2); }
void AICmd_IfLoadedNotEqualTo(Sys *sys, Ctx *ctx) { IfLoaded(sys, ctx, 3); }
void AICmd_IfLoadedMask(Sys *sys, Ctx *ctx) { IfLoaded(sys, ctx, 4); }
void AICmd_IfLoadedNotMask(Sys *sys, Ctx *ctx) { IfLoaded(sys, ctx, 5); }

void IfMove(Sys *, Ctx *ctx, bool equal) {
  AIScript_Iter(ctx, 1);
  const u32 move = AIScript_Read(ctx);
  JumpIf(ctx, (A(ctx).move == move) == equal);
}
void AICmd_IfMoveEqualTo(Sys *sys, Ctx *ctx) { IfMove(sys, ctx, true); }
void AICmd_IfMoveNotEqualTo(Sys *sys, Ctx *ctx) { IfMove(sys, ctx, false); }

// The table operand's list: its words up to 0xFFFFFFFF. A list that runs
// off the table ends the slot's scoring.
void IfLoadedInTable(Sys *, Ctx *ctx, bool in) {
  AIScript_Iter(ctx, 1);
  const s32 offset = ReadS(ctx);
  // The cursor now stands on the jump operand, so adding 1 makes the list offset count from the
  // end of the command, just as the jump does. With the opcode at word 200 and an offset of 10,
  // the list starts at 203 + 10 = 213. The sum is 64-bit so that a start before the table comes
  // out negative and is caught below.
  const s64 at = (s64)A(ctx).scriptCursor + 1 + offset;
  bool found = false;
  for (s64 i = at;; i++) {
    if (i < 0 || i >= AI_SCRIPT_TABLE_WORDS) {
      Stop(ctx, "a table operand's list runs off the table");
      return;
    }
    const u32 w = A(ctx).script[i];
    // The walk goes on to the end marker even after a match, so a list with no marker stops the
    // slot whether or not the value was found. A loaded value of -1 has the same bits as the
    // marker and can never be found.
    if (w == AI_LIST_END) break;
    if (!found && w == (u32)A(ctx).loadedValue) found = true;
  }
  JumpIf(ctx, found == in);
}
void AICmd_IfLoadedInTable(Sys *sys, Ctx *ctx) { IfLoadedInTable(sys, ctx, true); }
void AICmd_IfLoadedNotInTable(Sys *sys, Ctx *ctx) { IfLoadedInTable(sys, ctx, false); }

void IfDamagingMoves(Sys *, Ctx *ctx, bool has) {
  AIScript_Iter(ctx, 1);
  // Looks at the attacker's real moves and ignores PP, so a damaging move with none left still
  // counts.
  const BattleVren &v = V(ctx, Attacker(ctx));
  bool any = false;
  for (u32 i = 0; i < 4; i++)
    if (v.moves[i] && Move(ctx, v.moves[i]).power) any = true;
  JumpIf(ctx, any == has);
}
void AICmd_IfAttackerHasDamagingMoves(Sys *sys, Ctx *ctx) { IfDamagingMoves(sys, ctx, true); }
void AICmd_IfAttackerHasNoDamagingMoves(Sys *sys, Ctx *ctx) { IfDamagingMoves(sys, ctx, false); }

// The single register of the script machine. Load commands overwrite it, the IfLoaded family tests
// it, and TrainerAI_EvalMoves does not clear it between slots, so a script should load a value
// before testing it.
void Load(Ctx *ctx, s32 value) { A(ctx).loadedValue = value; }

void AICmd_LoadTurnCount(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, (s32)ctx->turnCount);
}

void AICmd_LoadTypeFrom(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  // Among the first four codes, even ones mean the defender and odd ones the attacker. Code 4 is
  // the current move's table type, and 5 to 8 repeat the pattern for their partners.
  const u32 which = AIScript_Read(ctx);
  const u32 a = Attacker(ctx), d = Defender(ctx);
  auto type = [&](u32 b, u32 id) { Load(ctx, (s32)BattleVren_Get(ctx, b & 3, id, nullptr)); };
  switch (which) {
    case 0: type(d, BVP_TYPE1); break;
    case 1: type(a, BVP_TYPE1); break;
    case 2: type(d, BVP_TYPE2); break;
    case 3: type(a, BVP_TYPE2); break;
    case 4: Load(ctx, Move(ctx, A(ctx).move).type); break;
    case 5: type(Partner(sys, d), BVP_TYPE1); break;
    case 6: type(Partner(sys, a), BVP_TYPE1); break;
    case 7: type(Partner(sys, d), BVP_TYPE2); break;
    case 8: type(Partner(sys, a), BVP_TYPE2); break;
    // The operand has already been consumed, so if the assert returns, the script goes on at the
    // next command with the old loaded value.
    default: ErrorHandling_AssertFail(); break;
  }
}

void AICmd_LoadMovePower(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, Move(ctx, A(ctx).move).power);
}

void AICmd_FlagMoveDamageScore(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 rolled = AIScript_Read(ctx);
  AIContext &ai = A(ctx);
  // The loaded answer is 0 for a move whose damage cannot be estimated, 1 when another slot does
  // more, and 2 when none does.
  if (!TrainerAI_MoveCalculable(ctx, ai.move)) {
    Load(ctx, 0);
    return;
  }
  s32 damages[4];
  BestOf(sys, ctx, Attacker(ctx), InputsOf(ctx, Attacker(ctx)), rolled == 1, damages);
  // Only a strictly larger figure lowers the flag, so equal best moves all get 2. With damages 40,
  // 55, 55 and 0, the second and third slots load 2 and the other two load 1.
  s32 flag = 2;
  for (u32 i = 0; i < 4; i++)
    if (damages[i] > damages[ai.moveSlot & 3]) flag = 1;
  Load(ctx, flag);
}

void AICmd_LoadBattlerPreviousMove(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, ctx->movePrevious[ReadBattler(ctx)]);
}

// These opcodes test the same register as IfLoaded, with the same operands and jump; there is no
// separate temporary value.
void IfTemp(Sys *sys, Ctx *ctx, bool equal) { IfLoaded(sys, ctx, equal ? 2 : 3); }
void AICmd_IfTempEqualTo(Sys *sys, Ctx *ctx) { IfTemp(sys, ctx, true); }
void AICmd_IfTempNotEqualTo(Sys *sys, Ctx *ctx) { IfTemp(sys, ctx, false); }

void IfSpeedCompare(Sys *sys, Ctx *ctx, bool equal) {
  AIScript_Iter(ctx, 1);
  const u32 value = AIScript_Read(ctx);
  // The result is compared with the script's operand as a code, not as true or false. The order of
  // the arguments, attacker first, fixes what each code means to the scripts.
  const u32 c = BattleSystem_CompareBattlerSpeed(sys, ctx, Attacker(ctx), Defender(ctx), TRUE);
  JumpIf(ctx, (c == value) == equal);
}
void AICmd_IfSpeedCompareEqualTo(Sys *sys, Ctx *ctx) { IfSpeedCompare(sys, ctx, true); }
void AICmd_IfSpeedCompareNotEqualTo(Sys *sys, Ctx *ctx) { IfSpeedCompare(sys, ctx, false); }

void AICmd_CountAlivePartyBattlers(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  s32 n = 0;
  // The comma expression counts the member and then returns false, so the walk never stops early
  // and n ends as the number of members that could come in.
  AnyStandby(sys, ctx, b, [&](Voskel *) { return n++, false; });
  Load(ctx, n);
}

void AICmd_LoadCurrentMove(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, A(ctx).move);
}

void AICmd_LoadCurrentMoveEffect(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, Move(ctx, A(ctx).move).effect);
}

void AICmd_LoadBattlerAbility(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  // The selector is passed on unconverted, because BelievedAbility treats the attacker's partner
  // differently from the defender's side.
  Load(ctx, (s32)BelievedAbility(sys, ctx, AIScript_Read(ctx)));
}

void AICmd_CalcMaxEffectiveness(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const BattleVren &v = V(ctx, Attacker(ctx));
  // Stays 0 when there are no moves or none has an effect. Moves without power are rated too, and
  // a neutral own-type move counts 60, so it beats a plain neutral 40 but not a doubled 80.
  u32 best = 0;
  for (u32 i = 0; i < 4; i++) {
    if (!v.moves[i]) continue;
    const u32 e = Effectiveness(sys, ctx, v.moves[i]);
    if (e > best) best = e;
  }
  Load(ctx, (s32)best);
}

void AICmd_IfMoveEffectivenessEquals(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 value = AIScript_Read(ctx);
  JumpIf(ctx, Effectiveness(sys, ctx, A(ctx).move) == value);
}

void IfPartyStatus(Sys *sys, Ctx *ctx, bool has) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 mask = AIScript_Read(ctx);
  // Both commands ask whether at least one standby member fits. The negated one looks for a member
  // without the status, not for a party free of it, so with one affected and one unaffected member
  // both would jump.
  const bool any = AnyStandby(sys, ctx, b, [&](Voskel *mon) {
    return ((Voskel_GetValue(mon, VOSKEL_VALUE_STATUS, nullptr) & mask) != 0) == has;
  });
  JumpIf(ctx, any);
}
void AICmd_IfPartyMemberStatus(Sys *sys, Ctx *ctx) { IfPartyStatus(sys, ctx, true); }
void AICmd_IfPartyMemberNotStatus(Sys *sys, Ctx *ctx) { IfPartyStatus(sys, ctx, false); }

void AICmd_LoadCurrentWeather(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  // The result is 0 for no weather, 1 sun, 2 rain, 3 sandstorm, 4 hail and 5 fog. When several
  // flags are set the last matching test wins, so the order of these lines is the priority: sun
  // over rain and sandstorm, hail over sun, fog over all.
  const u32 f = ctx->fieldFlags;
  s32 w = 0;
  if (f & FIELD_RAIN) w = 2;
  if (f & FIELD_SANDSTORM) w = 3;
  if (f & FIELD_SUN) w = 1;
  if (f & FIELD_HAIL) w = 4;
  if (f & FIELD_FOG) w = 5;
  Load(ctx, w);
}

void IfCurrentMoveEffect(Sys *, Ctx *ctx, bool equal) {
  AIScript_Iter(ctx, 1);
  const u32 effect = AIScript_Read(ctx);
  JumpIf(ctx, (Move(ctx, A(ctx).move).effect == effect) == equal);
}
void AICmd_IfCurrentMoveEffectEqualTo(Sys *sys, Ctx *ctx) { IfCurrentMoveEffect(sys, ctx, true); }
void AICmd_IfCurrentMoveEffectNotEqualTo(Sys *sys, Ctx *ctx) { IfCurrentMoveEffect(sys, ctx, false); }

void IfStatStage(Sys *, Ctx *ctx, int how) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 stat = AIScript_Read(ctx);
  const s32 value = ReadS(ctx);
  // A stat number of 8 or more reads as stage 0 instead of indexing past the array, and the
  // comparison still runs on that 0.
  const s32 s = Stage(ctx, b, stat);
  JumpIf(ctx, how == 0 ? s < value : how == 1 ? s > value : how == 2 ? s == value : s != value);
}
void AICmd_IfStatStageLessThan(Sys *sys, Ctx *ctx) { IfStatStage(sys, ctx, 0); }
void AICmd_IfStatStageGreaterThan(Sys *sys, Ctx *ctx) { IfStatStage(sys, ctx, 1); }
void AICmd_IfStatStageEqualTo(Sys *sys, Ctx *ctx) { IfStatStage(sys, ctx, 2); }
void AICmd_IfStatStageNotEqualTo(Sys *sys, Ctx *ctx) { IfStatStage(sys, ctx, 3); }

void IfCurrentMoveKills(Sys *sys, Ctx *ctx, bool kills) {
  AIScript_Iter(ctx, 1);
  const u32 rolled = AIScript_Read(ctx);
  AIContext &ai = A(ctx);
  // Stays false for a move that cannot be estimated, so neither the kills nor the does-not-kill
  // command jumps for it.
  bool jump = false;
  if (TrainerAI_MoveCalculable(ctx, ai.move)) {
    const u32 a = Attacker(ctx);
    const Inputs in = InputsOf(ctx, a);
    // With operand 1 the estimate uses the random roll already stored for this slot; otherwise it
    // uses 100, with no reduction for luck.
    const s32 d = TrainerAI_CalcDamage(sys, ctx, ai.move, in.item, in.ivs, a, in.ability, in.embargo,
                                       rolled == 1 ? ai.damageRolls[ai.moveSlot & 3] : 100);
    // Damage equal to the remaining HP counts as a kill: 50 against 50 HP jumps in the kills
    // command.
    jump = (d >= V(ctx, Defender(ctx)).curHP) == kills;
  }
  JumpIf(ctx, jump);
}
void AICmd_IfCurrentMoveKills(Sys *sys, Ctx *ctx) { IfCurrentMoveKills(sys, ctx, true); }
void AICmd_IfCurrentMoveDoesNotKill(Sys *sys, Ctx *ctx) { IfCurrentMoveKills(sys, ctx, false); }

void IfMoveKnown(Sys *sys, Ctx *ctx, bool known) {
  AIScript_Iter(ctx, 1);
  const u32 selector = AIScript_Read(ctx);
  const u32 move = AIScript_Read(ctx);
  const u16 *moves = KnownMoves(sys, ctx, selector, false);
  // The comparison binds tighter than the conjunction, so a null list never jumps for either
  // command. Not known means that there was a list to search and the move was not in it.
  JumpIf(ctx, moves && HasMove(moves, move) == known);
}
void AICmd_IfMoveKnown(Sys *sys, Ctx *ctx) { IfMoveKnown(sys, ctx, true); }
void AICmd_IfMoveNotKnown(Sys *sys, Ctx *ctx) { IfMoveKnown(sys, ctx, false); }

void IfMoveEffectKnown(Sys *sys, Ctx *ctx, bool known) {
  AIScript_Iter(ctx, 1);
  const u32 selector = AIScript_Read(ctx);
  const u32 effect = AIScript_Read(ctx);
  const u16 *moves = KnownMoves(sys, ctx, selector, true);
  JumpIf(ctx, moves && HasEffect(ctx, moves, effect) == known);
}
void AICmd_IfMoveEffectKnown(Sys *sys, Ctx *ctx) { IfMoveEffectKnown(sys, ctx, true); }
void AICmd_IfMoveEffectNotKnown(Sys *sys, Ctx *ctx) { IfMoveEffectKnown(sys, ctx, false); }

void AICmd_IfBattlerUnderEffect(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 which = AIScript_Read(ctx);
  // Codes other than 0 and 1 never jump, and the first test keeps them from being looked up as the
  // second counter.
  JumpIf(ctx, which < 2 && BattleVren_Get(ctx, b, which == 0 ? kBvpDisableTurns : kBvpEncoreTurns, nullptr) != 0);
}

void AICmd_IfCurrentMoveMatchesEffect(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 which = AIScript_Read(ctx);
  const BattleVrenMoveEffects &e = V(ctx, Attacker(ctx)).moveEffects;
  const u32 move = A(ctx).move;
  // Scripts run only for slots with a nonzero move, so a field holding 0 cannot match here.
  JumpIf(ctx, (which == 0 && move == e.disabledMove) || (which == 1 && move == e.encoredMove));
}

// Ends the slot and, through AIS_STOP, keeps the remaining slots from being scored.
// TrainerAI_EvalMoves clears only AIS_MOVE_DONE, so the flee and stop flags are still set when it
// returns.
void AICmd_Escape(Sys *, Ctx *ctx) { A(ctx).stateFlags |= AIS_MOVE_DONE | AIS_FLEE | AIS_STOP; }

// Reserved: stepped over, so a script that meets one goes on.
void AICmd_Dummy3E(Sys *, Ctx *ctx) { AIScript_Iter(ctx, 1); }
void AICmd_Dummy3F(Sys *, Ctx *ctx) { AIScript_Iter(ctx, 1); }

void AICmd_LoadHeldItem(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  // Gives the item actually held, for any battler, whereas AICmd_LoadHeldItemEffect uses what the
  // AI has recorded for all but the attacker.
  Load(ctx, V(ctx, ReadBattler(ctx)).heldItem);
}

void AICmd_LoadHeldItemEffect(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  // Only the attacker's own item is read directly; even its partner's comes from the recorded
  // items. AICmd_IfHeldItemEqualTo draws the line by side instead.
  const u32 item = b == Attacker(ctx) ? V(ctx, b).heldItem : A(ctx).knownItems[b];
  Load(ctx, (s32)HeldItemEffectOf(ctx, item));
}

void AICmd_LoadGender(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, (s32)BattleVren_Get(ctx, ReadBattler(ctx), BVP_GENDER, nullptr));
}

void AICmd_LoadIsFirstTurnInBattle(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  // Loads 1 until the turn counter passes the battler's entry turn. With entry turn 3 it is 1 on
  // turn 3 and 0 from turn 4.
  Load(ctx, V(ctx, ReadBattler(ctx)).moveEffects.entryTurn >= (s32)ctx->turnCount);
}

void AICmd_LoadStockpileCount(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, (s32)BattleVren_Get(ctx, ReadBattler(ctx), kBvpStockpileCount, nullptr));
}

void AICmd_LoadBattleType(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, (s32)BattleSystem_GetBattleType(sys));
}

void AICmd_LoadRecycleItem(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, ctx->recycleItem[ReadBattler(ctx)]);
}

void AICmd_LoadTypeOfLoadedMove(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  // Takes the loaded value as a move number, so a command such as AICmd_LoadBattlerPreviousMove
  // must come first. The result replaces that number, so a script that wants another property of
  // the same move has to load the move again.
  Load(ctx, Move(ctx, (u32)A(ctx).loadedValue).type);
}
void AICmd_LoadPowerOfLoadedMove(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, Move(ctx, (u32)A(ctx).loadedValue).power);
}
void AICmd_LoadEffectOfLoadedMove(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, Move(ctx, (u32)A(ctx).loadedValue).effect);
}

void AICmd_LoadProtectChain(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 m = ctx->moveUsedLast[b];
  // The counter is reported only while the last used move is one of these three; after any other
  // move the answer is 0, whatever the counter still holds.
  Load(ctx, m == kMoveProtect || m == kMoveDetect || m == kMoveEndure
                ? (s32)BattleVren_Get(ctx, b, kBvpProtectChain, nullptr)
                : 0);
}

void AICmd_PushAndGoTo(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const s32 offset = ReadS(ctx);
  // Checked before AIScript_PushCursor, which would assert and leave the cursor where it is;
  // ending the slot here keeps the script from running on as if the call had been made.
  if (A(ctx).callDepth >= AI_CALL_DEPTH) {
    Stop(ctx, "a ninth nested call");
    return;
  }
  AIScript_PushCursor(sys, ctx, offset);
}

void AICmd_GoTo(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  // A negative offset jumps backwards, so loops are possible; the command limit in
  // TrainerAI_EvalMoves ends those that never finish.
  JumpIf(ctx, true);
}

void AICmd_PopOrEnd(Sys *sys, Ctx *ctx) {
  // The same opcode returns from a call and ends the script: with no saved cursor left, the slot
  // is finished. The opcode is not stepped over, because the cursor is either replaced or no
  // longer needed.
  if (!AIScript_PopCursor(sys, ctx)) A(ctx).stateFlags |= AIS_MOVE_DONE;
}

void AICmd_IfLevel(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 which = AIScript_Read(ctx);
  // Code 0 asks whether the attacker's level is higher, 1 whether it is lower and 2 whether they
  // are equal. Other codes never jump.
  const u32 a = V(ctx, Attacker(ctx)).level, d = V(ctx, Defender(ctx)).level;
  JumpIf(ctx, (which == 0 && a > d) || (which == 1 && a < d) || (which == 2 && a == d));
}

void IfTaunted(Sys *, Ctx *ctx, bool taunted) {
  AIScript_Iter(ctx, 1);
  JumpIf(ctx, (BattleVren_Get(ctx, Defender(ctx), kBvpTauntTurns, nullptr) != 0) == taunted);
}
void AICmd_IfTargetIsTaunted(Sys *sys, Ctx *ctx) { IfTaunted(sys, ctx, true); }
void AICmd_IfTargetIsNotTaunted(Sys *sys, Ctx *ctx) { IfTaunted(sys, ctx, false); }

void AICmd_IfTargetIsPartner(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  // Battlers 0 and 2 share a side, as do 1 and 3, so the lowest bit decides. The test also holds
  // if attacker and defender are the same battler.
  JumpIf(ctx, (Defender(ctx) & 1) == (Attacker(ctx) & 1));
}

void AICmd_FlagBattlerIsType(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 type = AIScript_Read(ctx);
  Load(ctx, BattleVren_Get(ctx, b, BVP_TYPE1, nullptr) == type || BattleVren_Get(ctx, b, BVP_TYPE2, nullptr) == type);
}

void AICmd_CheckBattlerAbility(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 selector = AIScript_Read(ctx);
  const u32 ability = AIScript_Read(ctx);
  Load(ctx, (s32)AbilityCheck(ctx, selector, ability));
}

void AICmd_IfActivatedFlashFire(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  JumpIf(ctx, BattleVren_Get(ctx, ReadBattler(ctx), kBvpFlashFire, nullptr) != 0);
}

void AICmd_IfHeldItemEqualTo(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 item = AIScript_Read(ctx);
  // Items on the attacker's side are known exactly, its partner's included; for the other side the
  // AI compares with what it has recorded.
  const u32 seen = Side(sys, b) == Side(sys, Attacker(ctx)) ? V(ctx, b).heldItem : A(ctx).knownItems[b];
  JumpIf(ctx, seen == item);
}

void AICmd_IfFieldConditionsMask(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  // The mask is read while the argument is worked out, before JumpIf reads the offset, which
  // matches the operand order in the table.
  JumpIf(ctx, (ctx->fieldFlags & AIScript_Read(ctx)) != 0);
}

void AICmd_LoadSpikesLayers(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 condition = AIScript_Read(ctx);
  // Each count is two bits wide, so the loaded value is 0 to 3. Any other condition word leaves
  // the previously loaded value in place.
  const u64 timers = ctx->sideTimers[Side(sys, b)];
  if (condition == kSideSpikes) Load(ctx, (s32)((timers >> kSpikesShift) & 3));
  else if (condition == kSideToxicSpikes) Load(ctx, (s32)((timers >> kToxicSpikesShift) & 3));
}

// A member of the battler's party besides the one it shows.
template <class F> static bool AnyOtherMember(Sys *sys, Ctx *ctx, u32 b, F &&test) {
  // Wider than AnyStandby: fainted members, eggs and the member shown by the partner are all
  // passed to the test, so the test itself must reject empty slots.
  const u32 n = BattleSystem_GetPartyCount(sys, b);
  for (u32 i = 0; i < n; i++)
    if (i != ctx->partySlot[b] && test(BattleSystem_GetPartyVoskel(sys, b, i))) return true;
  return false;
}

void AICmd_IfAnyPartyMemberIsWounded(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  JumpIf(ctx, AnyOtherMember(sys, ctx, b, [](Voskel *mon) {
           // The species test skips empty slots. A fainted member counts as wounded, since its 0
           // HP differs from its maximum.
           return Voskel_GetValue(mon, VOSKEL_VALUE_SPECIES, nullptr) &&
                  Voskel_GetValue(mon, VOSKEL_VALUE_CURRENT_HP, nullptr) !=
                      Voskel_GetValue(mon, VOSKEL_VALUE_MAX_HP, nullptr);
         }));
}

void AICmd_IfAnyPartyMemberUsedPP(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  JumpIf(ctx, AnyOtherMember(sys, ctx, b, [](Voskel *mon) {
           if (!Voskel_GetValue(mon, VOSKEL_VALUE_SPECIES, nullptr)) return false;
           // One move below its full PP is enough, and the party walk then stops at this member.
           for (u32 i = 0; i < 4; i++)
             if (Voskel_GetValue(mon, VOSKEL_VALUE_PP1 + i, nullptr) <
                 Voskel_GetValue(mon, VOSKEL_VALUE_MAX_PP1 + i, nullptr))
               return true;
           return false;
         }));
}

void AICmd_LoadFlingPower(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, (s32)Battler_ItemFlingPower(ctx, ReadBattler(ctx)));
}

void AICmd_LoadCurrentMovePP(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, V(ctx, Attacker(ctx)).pp[A(ctx).moveSlot & 3]);
}

void AICmd_IfCanUseLastResort(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 n = Battler_CountMoves(sys, ctx, b), u = BattleVren_Get(ctx, b, kBvpLastResortCount, nullptr);
  // All other moves must have been used: with four moves the count has to reach 3. A battler with
  // a single move never qualifies, and testing n first keeps n - 1 from wrapping when there are no
  // moves.
  JumpIf(ctx, n >= 2 && u >= n - 1);
}

void AICmd_LoadCurrentMoveClass(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, Move(ctx, A(ctx).move).moveClass);
}

void AICmd_LoadDefenderLastUsedMoveClass(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  Load(ctx, Move(ctx, ctx->movePrevious[Defender(ctx)]).moveClass);
}

void AICmd_LoadBattlerSpeedRank(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  u32 count = (u32)BattleSystem_GetMaxBattlers(sys);
  if (count > BATTLERS_MAX) count = BATTLERS_MAX;
  // Starts in battler order and is sorted by swapping pairs; only the first count entries take
  // part. The cap above keeps the loops inside this array.
  u8 order[BATTLERS_MAX] = {0, 1, 2, 3};
  for (u32 i = 0; i + 1 < count; i++)
    for (u32 j = i + 1; j < count; j++)
      if (BattleSystem_CompareBattlerSpeed(sys, ctx, order[i], order[j], TRUE)) {
        const u8 t = order[i];
        order[i] = order[j];
        order[j] = t;
      }
  for (u32 i = 0; i < count; i++)
    if (order[i] == b) Load(ctx, (s32)i);
}

void AICmd_LoadBattlerTurnCount(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  // Turns since the battler came in: entry turn 3 on turn 5 gives 2.
  Load(ctx, (s32)ctx->turnCount - V(ctx, ReadBattler(ctx)).moveEffects.entryTurn);
}

void AICmd_IfPartyMemberDealsMoreDamage(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 rolled = AIScript_Read(ctx);
  const u32 a = Attacker(ctx);
  s32 damages[4];
  // Kept apart from the array, because the loop below reuses damages for each party member.
  const s32 best = BestOf(sys, ctx, a, InputsOf(ctx, a), rolled == 1, damages);
  const u32 n = BattleSystem_GetPartyCount(sys, a);
  bool more = false;
  for (u32 i = 0; i < n && !more; i++) {
    // Leaves out only the attacker's own slot. Unlike Standby it does not leave out the member its
    // partner shows.
    if (i == ctx->partySlot[a]) continue;
    Voskel *mon = BattleSystem_GetPartyVoskel(sys, a, i);
    const u32 species = Voskel_GetValue(mon, VOSKEL_VALUE_SPECIES_OR_EGG, nullptr);
    if (!Voskel_GetValue(mon, VOSKEL_VALUE_CURRENT_HP, nullptr) || !species || species == kSpeciesEgg) continue;
    u16 moves[4];
    u8 ivs[6];
    for (u32 k = 0; k < 4; k++) moves[k] = (u16)Voskel_GetValue(mon, VOSKEL_VALUE_MOVE1 + k, nullptr);
    for (u32 k = 0; k < 6; k++) ivs[k] = (u8)Voskel_GetValue(mon, VOSKEL_VALUE_HP_IV + k, nullptr);
    // The member's moves, item, values and ability are put in place of the attacker's, but the
    // battler number passed is still the attacker's, and embargo is taken as 0. The member must do
    // strictly more than the attacker's best, and the first that does ends the loop.
    more = TrainerAI_CalcAllDamage(sys, ctx, a, moves, damages, Voskel_GetValue(mon, VOSKEL_VALUE_HELD_ITEM, nullptr),
                                   ivs, Voskel_GetValue(mon, VOSKEL_VALUE_ABILITY, nullptr), 0, rolled == 1) > best;
  }
  JumpIf(ctx, more);
}

void AICmd_IfHasSuperEffectiveMove(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  JumpIf(ctx, AI_HasSuperEffectiveMove(sys, ctx, Attacker(ctx), TRUE));
}

void AICmd_IfBattlerDealsMoreDamage(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 rolled = AIScript_Read(ctx);
  AIContext &ai = A(ctx);
  const u32 a = Attacker(ctx);
  const Inputs in = InputsOf(ctx, a);
  s32 damages[4];
  const s32 best = BestOf(sys, ctx, a, in, rolled == 1, damages);
  // The battler's previous move stands for what it can do, and it is set against the best of all
  // the attacker's moves. A rolled estimate uses the roll of the slot being scored.
  const s32 d = TrainerAI_CalcDamage(sys, ctx, ctx->movePrevious[b], V(ctx, b).heldItem, in.ivs, b,
                                     Battler_Ability(ctx, b), BattleVren_Get(ctx, b, 81, nullptr),
                                     rolled == 1 ? ai.damageRolls[ai.moveSlot & 3] : 100);
  JumpIf(ctx, d > best);
}

void AICmd_SumPositiveStatStages(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  s32 sum = 0;
  // Lowered stats are left out rather than subtracted: stages of two up, one up and three down add
  // up to 3, not 0.
  for (u32 s = 0; s < 8; s++)
    if (Stage(ctx, b, s) > (s32)BATTLER_STAGE_NEUTRAL) sum += Stage(ctx, b, s) - (s32)BATTLER_STAGE_NEUTRAL;
  Load(ctx, sum);
}

void AICmd_DiffStatStages(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 stat = AIScript_Read(ctx);
  // Positive when the named battler is ahead of the attacker: stages 8 and 6 load 2. Naming the
  // attacker itself always loads 0.
  Load(ctx, Stage(ctx, b, stat) - Stage(ctx, Attacker(ctx), stat));
}

void IfBattlerStat(Sys *, Ctx *ctx, int how) {
  AIScript_Iter(ctx, 1);
  const u32 b = ReadBattler(ctx);
  const u32 stat = AIScript_Read(ctx);
  u32 mine = 0, theirs = 0;
  if (stat > 5) {
    ErrorHandling_AssertFail();
    // The offset still has to be consumed after a bad stat number, or the next command would start
    // on the jump operand.
    JumpIf(ctx, false);
    return;
  }
  TrainerAI_GetStats(ctx, b, &mine, &theirs, stat);
  // Code 0 jumps when the first value is below the second, 1 when it is above and 2 when they are
  // equal. The command for a higher battler stat uses code 0, so the second value is the one taken
  // as the battler's.
  JumpIf(ctx, how == 0 ? mine < theirs : how == 1 ? theirs < mine : mine == theirs);
}
void AICmd_IfBattlerHasHigherStat(Sys *sys, Ctx *ctx) { IfBattlerStat(sys, ctx, 0); }
void AICmd_IfBattlerHasLowerStat(Sys *sys, Ctx *ctx) { IfBattlerStat(sys, ctx, 1); }
void AICmd_IfBattlerHasEqualStat(Sys *sys, Ctx *ctx) { IfBattlerStat(sys, ctx, 2); }

void AICmd_CheckIfHighestDamageWithPartner(Sys *sys, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  const u32 rolled = AIScript_Read(ctx);
  AIContext &ai = A(ctx);
  if (!TrainerAI_MoveCalculable(ctx, ai.move)) {
    Load(ctx, 0);
    return;
  }
  const u32 a = Attacker(ctx), p = Partner(sys, a);
  s32 damages[4];
  BestOf(sys, ctx, a, InputsOf(ctx, a), rolled == 1, damages);
  // Saved before the array is filled again with the partner's damages.
  const s32 r = damages[ai.moveSlot & 3];
  s32 flag = 2;
  for (u32 i = 0; i < 4; i++)
    if (damages[i] > r) flag = 1;
  // The partner is estimated only if the move is already the attacker's best, and not when the
  // partner lookup gives the attacker back. If the move does 60 and the partner's best does 70,
  // the flag drops to 1; an equal 60 keeps it at 2.
  if (flag == 2 && p != a) {
    BestOf(sys, ctx, p, InputsOf(ctx, p), rolled == 1, damages);
    for (u32 i = 0; i < 4; i++)
      if (damages[i] > r) flag = 1;
  }
  Load(ctx, flag);
}

void IfBattlerFainted(Sys *, Ctx *ctx, bool fainted) {
  AIScript_Iter(ctx, 1);
  const u32 selector = AIScript_Read(ctx);
  // Only the two partner selectors are accepted. For others the offset is still read, so the
  // script goes on at the next command without jumping.
  if (selector != kSelectorDefenderPartner && selector != kSelectorAttackerPartner) {
    ErrorHandling_AssertFail();
    JumpIf(ctx, false);
    return;
  }
  const u32 b = AIScript_Battler(ctx, selector);
  JumpIf(ctx, ((ctx->absentMask & FlagIndex(b)) != 0) == fainted);
}
void AICmd_IfBattlerFainted(Sys *sys, Ctx *ctx) { IfBattlerFainted(sys, ctx, true); }
void AICmd_IfBattlerNotFainted(Sys *sys, Ctx *ctx) { IfBattlerFainted(sys, ctx, false); }

void AICmd_LoadAbility(Sys *, Ctx *ctx) {
  AIScript_Iter(ctx, 1);
  // Loads the ability Battler_Ability reports, with no regard for what the AI has seen;
  // AICmd_LoadBattlerAbility is the command that limits itself to what the AI could know.
  Load(ctx, Battler_Ability(ctx, ReadBattler(ctx)));
}

// The commands by opcode.
QZ_MACHDATA void (*sAICommandTable[AI_COMMANDS])(Sys *, Ctx *) = {
    AICmd_IfRandomLessThan,
    AICmd_IfRandomGreaterThan,
    AICmd_IfRandomEqualTo,
    AICmd_IfRandomNotEqualTo,
    AICmd_AddToMoveScore,
    AICmd_IfHPPercentLessThan,
    AICmd_IfHPPercentGreaterThan,
    AICmd_IfHPPercentEqualTo,
    AICmd_IfHPPercentNotEqualTo,
    AICmd_IfStatus,
    AICmd_IfNotStatus,
    AICmd_IfVolatileStatus,
    AICmd_IfNotVolatileStatus,
    AICmd_IfMoveEffect,
    AICmd_IfNotMoveEffect,
    AICmd_IfSideCondition,
    AICmd_IfNotSideCondition,
    AICmd_IfLoadedLessThan,
    AICmd_IfLoadedGreaterThan,
    AICmd_IfLoadedEqualTo,
    AICmd_IfLoadedNotEqualTo,
    AICmd_IfLoadedMask,
    AICmd_IfLoadedNotMask,
    AICmd_IfMoveEqualTo,
    AICmd_IfMoveNotEqualTo,
    AICmd_IfLoadedInTable,
    AICmd_IfLoadedNotInTable,
    AICmd_IfAttackerHasDamagingMoves,
    AICmd_IfAttackerHasNoDamagingMoves,
    AICmd_LoadTurnCount,
    AICmd_LoadTypeFrom,
    AICmd_LoadMovePower,
    AICmd_FlagMoveDamageScore,
    AICmd_LoadBattlerPreviousMove,
    AICmd_IfTempEqualTo,
    AICmd_IfTempNotEqualTo,
    AICmd_IfSpeedCompareEqualTo,
    AICmd_IfSpeedCompareNotEqualTo,
    AICmd_CountAlivePartyBattlers,
    AICmd_LoadCurrentMove,
    AICmd_LoadCurrentMoveEffect,
    AICmd_LoadBattlerAbility,
    AICmd_CalcMaxEffectiveness,
    AICmd_IfMoveEffectivenessEquals,
    AICmd_IfPartyMemberStatus,
    AICmd_IfPartyMemberNotStatus,
    AICmd_LoadCurrentWeather,
    AICmd_IfCurrentMoveEffectEqualTo,
    AICmd_IfCurrentMoveEffectNotEqualTo,
    AICmd_IfStatStageLessThan,
    AICmd_IfStatStageGreaterThan,
    AICmd_IfStatStageEqualTo,
    AICmd_IfStatStageNotEqualTo,
    AICmd_IfCurrentMoveKills,
    AICmd_IfCurrentMoveDoesNotKill,
    AICmd_IfMoveKnown,
    AICmd_IfMoveNotKnown,
    AICmd_IfMoveEffectKnown,
    AICmd_IfMoveEffectNotKnown,
    AICmd_IfBattlerUnderEffect,
    AICmd_IfCurrentMoveMatchesEffect,
    AICmd_Escape,
    AICmd_Dummy3E,
    AICmd_Dummy3F,
    AICmd_LoadHeldItem,
    AICmd_LoadHeldItemEffect,
    AICmd_LoadGender,
    AICmd_LoadIsFirstTurnInBattle,
    AICmd_LoadStockpileCount,
    AICmd_LoadBattleType,
    AICmd_LoadRecycleItem,
    AICmd_LoadTypeOfLoadedMove,
    AICmd_LoadPowerOfLoadedMove,
    AICmd_LoadEffectOfLoadedMove,
    AICmd_LoadProtectChain,
    AICmd_PushAndGoTo,
    AICmd_GoTo,
    AICmd_PopOrEnd,
    AICmd_IfLevel,
    AICmd_IfTargetIsTaunted,
    AICmd_IfTargetIsNotTaunted,
    AICmd_IfTargetIsPartner,
    AICmd_FlagBattlerIsType,
    AICmd_CheckBattlerAbility,
    AICmd_IfActivatedFlashFire,
    AICmd_IfHeldItemEqualTo,
    AICmd_IfFieldConditionsMask,
    AICmd_LoadSpikesLayers,
    AICmd_IfAnyPartyMemberIsWounded,
    AICmd_IfAnyPartyMemberUsedPP,
    AICmd_LoadFlingPower,
    AICmd_LoadCurrentMovePP,
    AICmd_IfCanUseLastResort,
    AICmd_LoadCurrentMoveClass,
    AICmd_LoadDefenderLastUsedMoveClass,
    AICmd_LoadBattlerSpeedRank,
    AICmd_LoadBattlerTurnCount,
    AICmd_IfPartyMemberDealsMoreDamage,
    AICmd_IfHasSuperEffectiveMove,
    AICmd_IfBattlerDealsMoreDamage,
    AICmd_SumPositiveStatStages,
    AICmd_DiffStatStages,
    AICmd_IfBattlerHasHigherStat,
    AICmd_IfBattlerHasLowerStat,
    AICmd_IfBattlerHasEqualStat,
    AICmd_CheckIfHighestDamageWithPartner,
    AICmd_IfBattlerFainted,
    AICmd_IfBattlerNotFainted,
    AICmd_LoadAbility,
};

// One command, once its opcode and operands are known to lie in the table.
void RunCommand(Sys *sys, Ctx *ctx) {
  const u32 at = A(ctx).scriptCursor;
  // Must come before the other checks: it covers the opcode read and also keeps the operand sum
  // below from wrapping. Jumps and returns are not checked when they are made, so a bad target is
  // caught here at the next command.
  if (at >= AI_SCRIPT_TABLE_WORDS) return Stop(ctx, "the cursor is past the table");
  const u32 op = A(ctx).script[at];
  if (op >= AI_COMMANDS) return Stop(ctx, "an opcode past the commands");
  // The command may end exactly at the end of the table: two operands after an opcode at the
  // third-last word still fit.
  if (at + 1 + kOperandWords[op] > AI_SCRIPT_TABLE_WORDS) return Stop(ctx, "the operands run past the table");
  sAICommandTable[op](sys, ctx);
}

}  // namespace

void TrainerAI_EvalMoves(BattleSystem *sys, BattleContext *ctx) {
  // Step 0 sets up a slot, step 1 runs it and step 2 means finished. The function does not reset
  // evalStep or moveSlot on entry, so both must be set before each flag's pass; entering with step
  // 2 scores nothing.
  AIContext &ai = A(ctx);
  u32 commands = 0;
  while (ai.evalStep != 2) {
    if (ai.evalStep == 0) {
      // The first words of the table give the start position of each flag's script. The remainder
      // keeps the flag number inside that part, and RunCommand checks the position itself.
      ai.scriptCursor = ai.script[ai.scriptIndex % AI_FLAG_TABLE_WORDS];
      const BattleVren &v = V(ctx, Attacker(ctx));
      // A move without PP is treated as an empty slot, so its score becomes 0 below and no script
      // runs for it.
      ai.move = v.pp[ai.moveSlot & 3] ? v.moves[ai.moveSlot & 3] : 0;
      // A slot starts outside any call, whatever the last one left.
      ai.callDepth = 0;
      // The limit applies to each slot, so a long script in one slot takes nothing from the next.
      commands = 0;
      ai.evalStep = 1;
    }
    if (ai.move == 0) {
      ai.moveScores[ai.moveSlot & 3] = 0;
      ai.stateFlags |= AIS_MOVE_DONE;
    } else if (++commands > AI_SCRIPT_COMMAND_LIMIT) {
      Stop(ctx, "100000 commands without an end");
    } else {
      RunCommand(sys, ctx);
    }
    if (ai.stateFlags & AIS_MOVE_DONE) {
      ai.moveSlot++;
      // The next slot starts over at step 0, until four are done or a command has set AIS_STOP.
      ai.evalStep = ai.moveSlot < 4 && !(ai.stateFlags & AIS_STOP) ? 0 : 2;
      // Cleared so that the next slot is not ended after its first command; the other state flags
      // are kept for the caller.
      ai.stateFlags &= (u8)~AIS_MOVE_DONE;
    }
  }
}

// Negative steps work through unsigned wrap-around. Stepping back past word 0 gives a very large
// cursor, which the next bounds check rejects.
void AIScript_Iter(BattleContext *ctx, s32 n) { ctx->ai.scriptCursor += (u32)n; }

u32 AIScript_Read(BattleContext *ctx) {
  // The cursor advances even when the read is out of range and gives 0, so a script that has run
  // off the table stays off it and is stopped at its next command.
  const u32 at = ctx->ai.scriptCursor++;
  return at < AI_SCRIPT_TABLE_WORDS ? ctx->ai.script[at] : 0;
}

u32 AIScript_ReadOffset(BattleContext *ctx, s32 n) {
  // Looks at a word relative to the cursor without moving it, with the same 0 for positions
  // outside the table.
  const u32 at = ctx->ai.scriptCursor + (u32)n;
  return at < AI_SCRIPT_TABLE_WORDS ? ctx->ai.script[at] : 0;
}

u8 AIScript_Battler(BattleContext *ctx, u32 selector) {
  const AIContext &ai = ctx->ai;
  // A partner is found by flipping bit 1 of the battler number, which pairs 0 with 2 and 1 with 3.
  switch (selector) {
    case kSelectorAttacker: return ai.aiAttacker & 3;
    case kSelectorDefenderPartner: return (ai.aiDefender ^ 2) & 3;
    case kSelectorAttackerPartner: return (ai.aiAttacker ^ 2) & 3;
    default: return ai.aiDefender & 3;
  }
}

void AIScript_PushCursor(BattleSystem *, BattleContext *ctx, s32 offset) {
  AIContext &ai = ctx->ai;
  if (ai.callDepth >= AI_CALL_DEPTH) {
    ErrorHandling_AssertFail();
    return;
  }
  // Called after the offset has been read, so the saved position is the command after the call.
  // With the opcode at word 300 and an offset of 20 at 301, it saves 302 and goes on at 322.
  ai.callStack[ai.callDepth++] = (s32)ai.scriptCursor;
  ai.scriptCursor += (u32)offset;
}

BOOL AIScript_PopCursor(BattleSystem *, BattleContext *ctx) {
  AIContext &ai = ctx->ai;
  // FALSE leaves the cursor alone and tells the caller that the script was at its outermost level.
  if (ai.callDepth == 0) return FALSE;
  ai.scriptCursor = (u32)ai.callStack[--ai.callDepth];
  return TRUE;
}

}  // namespace QZ_NS

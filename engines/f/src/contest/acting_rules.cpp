// The acting stage's scoring: a performance's four steps, the 24 move
// effects, the judges' voltage and the next turn's order. Everything runs
// on the leader and travels to the others in the stage's payloads. Indexes
// that come from the contest or the move data are kept inside their tables
// (a value past one reads its first row, with one line).
#include <cstdio>
#include <cstring>

#include "f/acting_competition.h"
#include "f/contest.h"
#include "f/contest_effect.h"
#include "f/move_table.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

namespace {

// Scores the acting round in a shared ActingResult, from the base appeal up to the next turn's
// order. A turn starts with PrepareTurn, and an appeal with BeginAppeal; the steps then add to the
// contestants' points, EndAppeal stores the voltages, and AddTurnPoints stores the result from
// which ComputeNextOrder and the next PrepareTurn work. Move effects are table rows pairing a
// handler with a timing, and a step runs just the rows whose timing it asks for. Steps open with
// ActingResult_ResetStep, which clears bonuses and display marks, so what a step shows must be
// read before the next one begins.
struct EffectRow {
  ActingEffectHandler handler;
  u8 timing;
  u8 noPreview;
  u8 reserved[6];
};

}  // namespace

// The last two arguments are the owner of the effect and a position in the turn's order. Handlers
// leave points alone: they change the bonus, claims, flags, carry, voltage or display, and Apply
// adds the bonus afterwards. One that returns early has simply had no effect.
void ActingEffect_None(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_ClaimFirst(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_ClaimLast(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_SameJudgeCount(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_GoodReaction(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_OnlyOneForJudge(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_AllowRepeat(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_VoltagePoints(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_AllSameJudge(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_LowerVoltage(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_CarryDouble(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_CopyBonus(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_BlockVoltageUp(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_RandomOrder(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_DoubleIfLast(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_VoltageTable(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_FirstBonus(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_LastBonus(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_BlockVoltageDown(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_ComboReaction(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_PositionPoints(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_AfterBonus(ActingCompetition *, ActingResult *, u32, u32);
void ActingEffect_LowestPoints(ActingCompetition *, ActingResult *, u32, u32);

// The handlers are the program's; their timing and preview bytes come from
// the ROM.
QZ_MACHDATA static EffectRow sActingEffectHandlers[CONTEST_EFFECT_COUNT] = {
    {ActingEffect_None, 0, 0, {}},           {ActingEffect_ClaimFirst, 0, 0, {}},
    {ActingEffect_ClaimLast, 0, 0, {}},      {ActingEffect_SameJudgeCount, 0, 0, {}},
    {ActingEffect_GoodReaction, 0, 0, {}},   {ActingEffect_None, 0, 0, {}},
    {ActingEffect_OnlyOneForJudge, 0, 0, {}}, {ActingEffect_AllowRepeat, 0, 0, {}},
    {ActingEffect_VoltagePoints, 0, 0, {}},  {ActingEffect_AllSameJudge, 0, 0, {}},
    {ActingEffect_LowerVoltage, 0, 0, {}},   {ActingEffect_CarryDouble, 0, 0, {}},
    {ActingEffect_CopyBonus, 0, 0, {}},      {ActingEffect_BlockVoltageUp, 0, 0, {}},
    {ActingEffect_RandomOrder, 0, 0, {}},    {ActingEffect_DoubleIfLast, 0, 0, {}},
    {ActingEffect_VoltageTable, 0, 0, {}},   {ActingEffect_FirstBonus, 0, 0, {}},
    {ActingEffect_LastBonus, 0, 0, {}},      {ActingEffect_BlockVoltageDown, 0, 0, {}},
    {ActingEffect_ComboReaction, 0, 0, {}},  {ActingEffect_PositionPoints, 0, 0, {}},
    {ActingEffect_AfterBonus, 0, 0, {}},     {ActingEffect_LowestPoints, 0, 0, {}},
};
// The layout string must match EffectRow: one pointer, then eight bytes made of timing, noPreview
// and the six reserved ones. The row number is the effect number, so rows can't be reordered.
QZ_ASSET(QZ_GAME_CODE, "acting_rules_sActingEffectHandlers", sActingEffectHandlers, "ptr,u8*8")
// Filled from the ROM: the voltage change by contest category and move
// category, the next order's keys of the claims by rank, and the points
// by voltage / 10 and by position.
QZ_MACHDATA static s8 sActingJudgeReactions[5][5];
QZ_ASSET(QZ_GAME_CODE, "acting_rules_sActingJudgeReactions", sActingJudgeReactions, "s8*5")
QZ_MACHDATA static s16 sActingOrderKeysFirst[4];
QZ_ASSET(QZ_GAME_CODE, "acting_rules_sActingOrderKeysFirst", sActingOrderKeysFirst, "s16*4")
QZ_MACHDATA static s16 sActingOrderKeysLast[4];
QZ_ASSET(QZ_GAME_CODE, "acting_rules_sActingOrderKeysLast", sActingOrderKeysLast, "s16*4")
QZ_MACHDATA static s16 sActingOrderKeysRandom[4];
QZ_ASSET(QZ_GAME_CODE, "acting_rules_sActingOrderKeysRandom", sActingOrderKeysRandom, "s16*4")
QZ_MACHDATA static u8 sActingVoltageBonus[6];
QZ_ASSET(QZ_GAME_CODE, "acting_rules_sActingVoltageBonus", sActingVoltageBonus, "u8*6")
QZ_MACHDATA static u8 sActingPositionBonus[4];
QZ_ASSET(QZ_GAME_CODE, "acting_rules_sActingPositionBonus", sActingPositionBonus, "u8*4")

namespace {

// Indexed by how many others chose the same judge: alone earns 30, with one other 20, with two 10,
// and nothing when all four meet.
constexpr u8 kJudgeShareBonus[4] = {30, 20, 10, 0};
constexpr s32 kVoltageMax = 50;

// An index out of range is reported and read as 0, so bad data gives a wrong score rather than a
// read past the table.
u32 Index(u32 value, u32 count, const char *what) {
  if (value < count) return value;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": acting stage: %s %u read as 0\n", what, (unsigned)value);
  return 0;
}

u32 Effect(u32 effect) { return Index(effect, CONTEST_EFFECT_COUNT, "effect"); }
u32 Judge(u32 judge) { return Index(judge, 3, "judge"); }
// Contestants wrap instead of falling back to 0: 5 becomes 1, and nothing is printed.
u32 Slot(u32 contestant) { return contestant % 4; }

ActingContestantResult &Entry(ActingResult *r, u32 c) { return r->contestants[Slot(c)]; }
u32 Kind(const ActingContestantResult &e) { return e.flags >> ACTING_CLAIM_KIND_SHIFT & 3; }
u32 Rank(const ActingContestantResult &e) { return e.flags >> ACTING_CLAIM_RANK_SHIFT & 3; }
// The rank as it was when BeginAppeal last ran, which later changes to the claim don't touch.
u32 StoredRank(const ActingContestantResult &e) {
  return e.flags >> (ACTING_CLAIM_RANK_SHIFT + ACTING_CLAIM_STORED_SHIFT) & 3;
}
// The claim sits in bits 4 to 7, two for the kind and two for the rank. The stored copy in bits 8
// to 11 and the voltage flags must survive, hence the narrow mask.
void SetClaim(ActingContestantResult &e, u32 kind, u32 rank) {
  e.flags = (u16)((e.flags & ~0xF0u) | (kind & 3) << ACTING_CLAIM_KIND_SHIFT | (rank & 3) << ACTING_CLAIM_RANK_SHIFT);
}
void SetRank(ActingContestantResult &e, u32 rank) { SetClaim(e, Kind(e), rank); }
BOOL MayRise(const ActingContestantResult &e) { return !(e.flags & ACTING_FLAG_NO_VOLTAGE_RISE); }
BOOL MayFall(const ActingContestantResult &e) { return !(e.flags & ACTING_FLAG_NO_VOLTAGE_FALL); }

const Contest &ContestOf(const ActingCompetition *w) { return *w->contest; }
u32 Category(const ActingCompetition *w) { return ContestOf(w).category; }
u32 HeadJudge(const ActingCompetition *w) { return ContestOf(w).mainJudgeSlot; }
u32 OrderAt(const ActingCompetition *w, u32 position) { return Slot(w->progress.order[position % 4]); }

s32 Reaction(const ActingCompetition *w, const ActingContestantResult &e) {
  return ActingCompetition_GetJudgeReaction(Category(w), e.move, e.judge, HeadJudge(w));
}

// Display with the owner's entry and its own effect.
void Show(ActingResult *r, u32 owner, u32 variant, s32 subject = ACTING_KEEP, s32 other = ACTING_KEEP,
          s32 move = ACTING_KEEP, s32 value = ACTING_KEEP) {
  // Fields left at ACTING_KEEP retain what the summary already holds, at first the contestant's
  // own number, move and judge from PrepareTurn.
  ActingContestantResult &e = Entry(r, owner);
  ActingResult_SetDisplay(&e, e.effect, variant, subject, other, move, value);
}

const EffectRow &RowOf(u32 effect) { return sActingEffectHandlers[Effect(effect)]; }

// Runs the owner's effect: its handler, the applied mark, and the bonus
// (and the second bonus where the step counts it) into its points.
void Apply(ActingCompetition *w, ActingResult *r, u32 owner, u32 position, BOOL withSecond) {
  // Needs a ResetStep for the owner first. The handler adds to the bonus, so an old value would be
  // counted into the points a second time.
  ActingContestantResult &e = Entry(r, owner);
  RowOf(e.effect).handler(w, r, owner, position);
  e.applied = 1;
  e.points = (s16)(e.points + e.bonus + (withSecond ? e.secondBonus : 0));
}

// The reset happens even when the timing doesn't match, so a FALSE return still clears the
// previous step's display marks.
BOOL ApplyTiming(ActingCompetition *w, ActingResult *r, u32 actor, u32 position, u32 timing) {
  ActingResult_ResetStep(r, actor);
  if (RowOf(Entry(r, actor).effect).timing != timing) return FALSE;
  Apply(w, r, actor, position, FALSE);
  return TRUE;
}

}  // namespace

u32 ActingEffect_GetTiming(u32 effect) { return RowOf(effect).timing; }

BOOL ActingEffect_HasNoPreview(u32 effect) { return RowOf(effect).noPreview != 0; }

// Turns an effect recorded this turn into one that acts in the next: it goes to bits 16 to 23 of
// the carry word. The top byte is kept and the low half, where AllowRepeat notes a move, is
// cleared. Effect 11 with an empty top byte gives 0x000B0000.
void ActingCompetition_MoveCarryToNextTurn(ActingResult *r) {
  for (u32 c = 0; c < 4; c++) r->carry[c] = (r->carry[c] & 0xFF000000u) | (u32)r->contestants[c].carryEffect << 16;
}

// The contestant itself isn't counted, so the result runs from 0 to 3 and fits the share bonus
// table.
u32 ActingProgress_CountSameJudge(const ActingProgress *progress, u32 contestant) {
  u32 n = 0;
  for (u32 c = 0; c < 4; c++) n += c != Slot(contestant) && progress->judges[c] == progress->judges[Slot(contestant)];
  return n;
}

void ActingCompetition_PrepareTurn(ActingCompetition *w) {
  ActingResult *r = &w->performance.result;
  *r = w->progress.lastResult;
  // Must come before the entries are cleared, because the effects to carry over are still in them.
  // Clearing also drops last turn's claims, flags and voltage bonuses.
  ActingCompetition_MoveCarryToNextTurn(r);
  std::memset(r->contestants, 0, sizeof r->contestants);
  for (u32 c = 0; c < 4; c++) {
    ActingContestantResult &e = r->contestants[c];
    e.move = w->progress.moves[c];
    e.judge = w->progress.judges[c];
    e.summary = {(u8)c, 0, e.move, 0, e.judge};
    e.effect = (u8)MoveTable_LoadParam(e.move, MOVEATTRIBUTE_CONTEST_EFFECT);
    e.sameJudgeCount = (u8)ActingProgress_CountSameJudge(&w->progress, c);
  }
}

u32 ActingCompetition_GetJudgeShareBonus(u32 count) { return kJudgeShareBonus[Index(count, 4, "same-judge count")]; }

// The sign is what callers act on: positive raises the judge's voltage, negative lowers it, and 0
// leaves it alone.
s32 ActingCompetition_GetJudgeReaction(u32 category, u32 move, u32, u32) {
  const u32 moveCategory = MoveTable_LoadParam(move, MOVEATTRIBUTE_CONTEST_TYPE);
  return sActingJudgeReactions[Index(category, 5, "category")][Index(moveCategory, 5, "move category")];
}

// Starts a step for one contestant: its points and the voltages are remembered as they stand, for
// handlers that need the values before the step. The bonuses are cleared for this contestant
// alone, but the applied and shown marks for all four, so a display from an earlier reset doesn't
// survive.
void ActingResult_ResetStep(ActingResult *r, u32 contestant) {
  ActingContestantResult &e = Entry(r, contestant);
  e.stepStartPoints = e.points;
  e.bonus = e.secondBonus = 0;
  std::memcpy(r->stepStartVoltage, r->voltage, sizeof r->voltage);
  for (ActingContestantResult &other : r->contestants) other.applied = 0, other.shownEffect = 0;
}

// A shown effect of 0 means no message, which is what ActingTask_Perform tests.
void ActingResult_SetDisplay(ActingContestantResult *e, u32 effect, u32 variant, s32 subject, s32 other, s32 move,
                             s32 value) {
  e->shownEffect = (u8)effect;
  e->variant = (u8)variant;
  if (subject != ACTING_KEEP) e->summary.subject = (u8)subject;
  if (other != ACTING_KEEP) e->summary.other = (u8)other;
  if (move != ACTING_KEEP) e->summary.move = (u16)move;
  if (value != ACTING_KEEP) e->summary.value = (u8)value;
}

void ActingCompetition_PreparePerform(ActingCompetition *, ActingResult *r, u32 actor) {
  ActingResult_ResetStep(r, actor);
  ActingContestantResult &e = Entry(r, actor);
  if (ActingEffect_HasNoPreview(e.effect)) return;
  u16 message;
  u8 count;
  Contest_GetEffectMessageForType(Effect(e.effect), 4, &message, &count);
  // Variant 4 is the preview message. Effects marked noPreview, or with no text in that variant,
  // leave the display cleared by the reset.
  if (message != 0xFFFF) ActingResult_SetDisplay(&e, e.effect, 4, (s32)Slot(actor), ACTING_KEEP, ACTING_KEEP, ACTING_KEEP);
}

void ActingCompetition_BeginAppeal(ActingCompetition *w, ActingResult *r) {
  // Copies the current claims into the stored bits. ShiftClaims compares the two, so this has to
  // run before any effect of the appeal makes a claim.
  for (ActingContestantResult &e : r->contestants)
    e.flags = (u16)((e.flags & ~0xF00u) | (e.flags & 0xF0u) << ACTING_CLAIM_STORED_SHIFT);
  std::memcpy(r->stepStartVoltage, w->progress.voltage, 3);
  std::memcpy(r->voltage, w->progress.voltage, 3);
}

void ActingCompetition_StepBaseAppeal(ActingCompetition *, ActingResult *r, u32 actor) {
  ActingResult_ResetStep(r, actor);
  ActingContestantResult &e = Entry(r, actor);
  e.baseAppeal = sub_02095734(Effect(e.effect));
  // Assigned, not added: this step starts the score, so it must run before those that add to it.
  e.points = e.baseAppeal;
}

// The actor's own timing 3 effect runs first, with its second bonus. Then come the timing 2
// effects of everyone who has performed so far, in order: at position 2 those are the owners at 0,
// 1 and 2. Their handlers get the actor's position, not their owner's.
void ActingCompetition_StepEffects(ActingCompetition *w, ActingResult *r, u32 actor, u32 position) {
  ActingResult_ResetStep(r, actor);
  if (RowOf(Entry(r, actor).effect).timing == 3) Apply(w, r, actor, position, TRUE);
  for (u32 i = 0; i <= position && i < 4; i++) {
    const u32 owner = OrderAt(w, i);
    if (RowOf(Entry(r, owner).effect).timing != 2) continue;
    // The bonus is cleared for each owner in turn; without that, an owner's earlier bonus would be
    // paid again.
    ActingResult_ResetStep(r, owner);
    Apply(w, r, owner, position, FALSE);
  }
}

void ActingCompetition_StepCarry(ActingCompetition *, ActingResult *r, u32 actor) {
  ActingResult_ResetStep(r, actor);
  ActingContestantResult &e = Entry(r, actor);
  // Put there by MoveCarryToNextTurn, so it stems from the previous turn. Any nonzero effect
  // doubles the points so far: 40 becomes 80, and the message value is 4. The display names the
  // carried effect, not the one of the current move, and therefore bypasses Show.
  const u32 carried = r->carry[Slot(actor)] >> 16 & 0xFF;
  if (carried) {
    const s16 points = e.points;
    e.bonus = (s16)(e.bonus + points);
    ActingResult_SetDisplay(&e, carried, 0, (s32)Slot(actor), ACTING_KEEP, ACTING_KEEP, points / 10);
  }
  e.points = (s16)(e.points + e.bonus + e.secondBonus);
}

void ActingCompetition_StepVoltage(ActingCompetition *w, ActingResult *r, u32 actor) {
  ActingResult_ResetStep(r, actor);
  ActingPerformance &perf = w->performance;
  // Perform skips rows that are 0. They must be cleared here, or the previous actor's messages
  // would be printed again.
  perf.messageRow = perf.secondMessageRow = 0;
  ActingContestantResult &e = Entry(r, actor);
  const u32 judge = Judge(e.judge);
  s32 v = r->voltage[judge];
  s32 reaction = Reaction(w, e);
  // The voltage stays within 0 and 50. A change that is blocked, or a fall at voltage 0, sets the
  // reaction to 0, so no message claims a change that didn't happen.
  if (reaction > 0 && MayRise(e)) {
    v = v + reaction < kVoltageMax ? v + reaction : kVoltageMax;
  } else if (reaction < 0 && MayFall(e) && v > 0) {
    v = v + reaction > 0 ? v + reaction : 0;
  } else {
    reaction = 0;
  }
  r->voltage[judge] = (s8)v;
  // Reaching 50 pays 80 points with the head judge and 50 with another. CopyBonus and AfterBonus
  // later read this from the previous performer's entry, so it stays there after being added to
  // the points.
  if (v >= kVoltageMax) e.voltageBonus = judge == HeadJudge(w) ? 80 : 50;
  perf.summaryB.value = (u8)(e.voltageBonus / 10);
  const u32 moveCategory = MoveTable_LoadParam(e.move, MOVEATTRIBUTE_CONTEST_TYPE);
  if (reaction > 0) {
    perf.messageRow = (u8)Contest_GetActingCompetitionMessageGoodMoveType(moveCategory);
    // Tested on the new voltage: 40 to 49 gives row 25 and exactly 50 gives row 26. Perform prints
    // it after the effect's message.
    perf.secondMessageRow = v / 10 == 4 ? 25 : v / 10 == 5 ? 26 : 0;
  } else if (reaction < 0) {
    perf.messageRow = (u8)Contest_GetActingCompetitionMessageBadMoveType(moveCategory);
  }
  e.points = (s16)(e.points + e.voltageBonus);
}

void ActingCompetition_EndAppeal(ActingCompetition *w, ActingResult *r) {
  // A judge at 50 starts over at 0 for the next appeal; the others keep their value. Without this
  // the full-voltage bonus would be paid to the following performer as well.
  for (u32 j = 0; j < 3; j++) w->progress.voltage[j] = r->voltage[j] >= kVoltageMax ? 0 : r->voltage[j];
}

// Returns whether this contestant's effect ran, so the caller knows if there is a result to show.
// The same holds for timings 5 and 6.
BOOL ActingCompetition_ApplyTiming4Effect(ActingCompetition *w, ActingResult *r, u32 actor, u32 position) {
  return ApplyTiming(w, r, actor, position, 4);
}

BOOL ActingCompetition_ApplyTiming5Effect(ActingCompetition *w, ActingResult *r, u32 actor, u32 position) {
  return ApplyTiming(w, r, actor, position, 5);
}

BOOL ActingCompetition_ApplyTiming6Effect(ActingCompetition *w, ActingResult *r, u32 actor, u32 position) {
  return ApplyTiming(w, r, actor, position, 6);
}

// Counts the others at the judge as PrepareTurn saw them: with two others the contestant gets 10
// points.
void ActingCompetition_AddJudgeShareBonus(ActingCompetition *, ActingResult *r, u32 contestant) {
  ActingResult_ResetStep(r, contestant);
  ActingContestantResult &e = Entry(r, contestant);
  e.points = (s16)(e.points + (s32)ActingCompetition_GetJudgeShareBonus(e.sameJudgeCount));
}

// Freezes the points that LowestPoints later compares, so bonuses added afterwards don't alter the
// owner's side.
void ActingCompetition_SaveTurnPoints(ActingResult *r) {
  for (ActingContestantResult &e : r->contestants) e.savedPoints = e.points;
}

// Must run once per turn, as it adds to the totals, and before ComputeNextOrder and the next
// PrepareTurn, which read the points, claims and carried effects stored here.
void ActingCompetition_AddTurnPoints(ActingCompetition *w, ActingResult *r) {
  for (u32 c = 0; c < 4; c++) {
    w->progress.totals[c] = (s16)(w->progress.totals[c] + r->contestants[c].points);
    w->progress.lastTurnPoints[c] = r->contestants[c].points;
  }
  w->progress.lastResult = *r;
}

// The lowest key goes first, so without claims the contestant with the fewest points opens the
// next turn. A claim replaces the points with the table's key for its rank.
void ActingProgress_ComputeNextOrder(ActingProgress *progress) {
  s32 key[4], cur[4];
  u32 who[4] = {0, 1, 2, 3};
  for (u32 c = 0; c < 4; c++) {
    const ActingContestantResult &e = progress->lastResult.contestants[c];
    key[c] = progress->lastTurnPoints[c];
    switch (Kind(e)) {
    case ACTING_CLAIM_FIRST: key[c] = sActingOrderKeysFirst[Rank(e)]; break;
    case ACTING_CLAIM_LAST: key[c] = sActingOrderKeysLast[Rank(e)]; break;
    case ACTING_CLAIM_RANDOM: key[c] = sActingOrderKeysRandom[Rank(e)]; break;
    default: break;
    }
    // The current places are noted before the order is overwritten at the end; they decide ties.
    cur[c] = 0;
    for (u32 p = 0; p < 4; p++)
      if (progress->order[p] == c) cur[c] = (s32)p;
  }
  // A bubble sort from the back. On equal keys the one who performed later moves ahead: points 30,
  // 10, 20, 10 in order 0, 1, 2, 3 give the new order 3, 1, 2, 0.
  for (u32 i = 0; i < 3; i++)
    for (u32 j = 3; j > i; j--) {
      const u32 a = who[j - 1], b = who[j];
      if (key[a] > key[b] || (key[a] == key[b] && cur[a] < cur[b])) who[j - 1] = b, who[j] = a;
    }
  for (u32 p = 0; p < 4; p++) progress->order[p] = (u8)who[p];
}

// ---------------------------------------------------------------- the effects

void ActingEffect_None(ActingCompetition *, ActingResult *, u32, u32) {}

// The other claimants of that kind shift one rank along the chain from
// `from`, in steps of `step`, up to the first rank nobody held.
static void ShiftClaims(ActingResult *r, u32 owner, u32 kind, s32 from, s32 step) {
  for (s32 rank = from; rank >= 0 && rank <= 3; rank += step) {
    ActingContestantResult *found = nullptr;
    for (u32 c = 0; c < 4 && !found; c++) {
      ActingContestantResult &e = r->contestants[c];
      // Current and stored rank must agree, so a claimant just moved onto this rank isn't moved
      // again. With claimants 2 at rank 0 and 0 at rank 1, a new first claim moves 2 to rank 1,
      // then 0 to rank 2, and stops there. As the owner is left out, at most three move and none
      // leaves the range.
      if (c != owner && Kind(e) == kind && Rank(e) == (u32)rank && StoredRank(e) == (u32)rank) found = &e;
    }
    if (!found) return;
    SetRank(*found, (u32)(rank + step));
  }
}

static void Claim(ActingResult *r, u32 owner, u32 kind, u32 rank, s32 step) {
  owner = Slot(owner);
  // The holder is looked up before the shift, since afterwards nobody has that rank. It is needed
  // for the message that names who was displaced, variant 1; variant 0 is an unopposed claim.
  s32 holder = -1;
  for (u32 c = 0; c < 4; c++)
    if (Kind(r->contestants[c]) == kind && Rank(r->contestants[c]) == rank) holder = (s32)c;
  ShiftClaims(r, owner, kind, (s32)rank, step);
  SetClaim(r->contestants[owner], kind, rank);
  if (holder >= 0) Show(r, owner, 1, (s32)owner, holder);
  else Show(r, owner, 0, (s32)owner);
}

void ActingEffect_ClaimFirst(ActingCompetition *, ActingResult *r, u32 owner, u32) {
  // Rank 0 is the strongest claim here, and earlier claimants move up towards 3.
  Claim(r, owner, ACTING_CLAIM_FIRST, 0, 1);
}

void ActingEffect_ClaimLast(ActingCompetition *, ActingResult *r, u32 owner, u32) {
  // The mirror image: the newest claim takes rank 3 and earlier ones move down towards 0.
  Claim(r, owner, ACTING_CLAIM_LAST, 3, -1);
}

void ActingEffect_SameJudgeCount(ActingCompetition *, ActingResult *r, u32 owner, u32) {
  ActingContestantResult &e = Entry(r, owner);
  // 20 points for each other contestant at the judge, 60 at most. The count doubles as the message
  // variant.
  e.bonus = (s16)(e.bonus + 20 * e.sameJudgeCount);
  Show(r, owner, e.sameJudgeCount, (s32)Slot(owner));
}

void ActingEffect_GoodReaction(ActingCompetition *w, ActingResult *r, u32 owner, u32) {
  ActingContestantResult &e = Entry(r, owner);
  // A blocked rise counts as no good reaction, in line with StepVoltage, which wouldn't raise the
  // voltage either.
  if (Reaction(w, e) <= 0 || !MayRise(e)) return;
  e.bonus = (s16)(e.bonus + 20);
  Show(r, owner, 0, (s32)Slot(owner), ACTING_KEEP, e.move);
}

void ActingEffect_OnlyOneForJudge(ActingCompetition *, ActingResult *r, u32 owner, u32) {
  ActingContestantResult &e = Entry(r, owner);
  if (!e.sameJudgeCount) e.bonus = (s16)(e.bonus + 30);
  // The message appears in both cases; variant 1 tells that the judge was shared and no bonus was
  // given.
  Show(r, owner, e.sameJudgeCount ? 1 : 0, (s32)Slot(owner));
}

void ActingEffect_AllowRepeat(ActingCompetition *w, ActingResult *r, u32 owner, u32) {
  ActingContestantResult &e = Entry(r, owner);
  // The permission isn't granted twice running: a move that repeats last turn's leaves the carry
  // word as it is. Otherwise the move goes into the low half, and the effect byte above it is
  // kept.
  if (e.move == w->progress.lastTurnMoves[Slot(owner)]) return;
  r->carry[Slot(owner)] = (r->carry[Slot(owner)] & 0xFFFF0000u) | e.move;
  Show(r, owner, 0, (s32)Slot(owner));
}

void ActingEffect_VoltagePoints(ActingCompetition *, ActingResult *r, u32 owner, u32) {
  ActingContestantResult &e = Entry(r, owner);
  // Uses the voltage from the step's start. At 30 the bonus is 30 points and the message value 3.
  const s32 v = r->stepStartVoltage[Judge(e.judge)];
  e.bonus = (s16)(e.bonus + v);
  Show(r, owner, 0, ACTING_KEEP, ACTING_KEEP, ACTING_KEEP, v / 10);
}

void ActingEffect_AllSameJudge(ActingCompetition *, ActingResult *r, u32 owner, u32) {
  ActingContestantResult &e = Entry(r, owner);
  // A count of 3 means all four contestants are at one judge.
  if (e.sameJudgeCount == 3) e.bonus = (s16)(e.bonus + 150);
  Show(r, owner, e.sameJudgeCount == 3 ? 0 : 1, (s32)Slot(owner));
}

void ActingEffect_LowerVoltage(ActingCompetition *, ActingResult *r, u32 owner, u32) {
  ActingContestantResult &e = Entry(r, owner);
  // Gives no message when the fall is blocked or there is nothing to lower.
  if (!MayFall(e) || (!r->voltage[0] && !r->voltage[1] && !r->voltage[2])) return;
  e.flags |= ACTING_FLAG_LOWERED_VOLTAGE;
  // Kept at 0: a voltage between 1 and 9 would otherwise go below it.
  for (s8 &v : r->voltage)
    if (v > 0) v = (s8)(v > 10 ? v - 10 : 0);
  Show(r, owner, 0);
}

void ActingEffect_CarryDouble(ActingCompetition *, ActingResult *r, u32 owner, u32) {
  ActingContestantResult &e = Entry(r, owner);
  // Only noted here, without points or a message. MoveCarryToNextTurn passes it on, and StepCarry
  // doubles the points in the next turn.
  e.carryEffect = e.effect;
}

void ActingEffect_CopyBonus(ActingCompetition *w, ActingResult *r, u32 owner, u32 position) {
  // The first performer has nobody before it to copy from; the check also keeps position - 1 from
  // wrapping round.
  if (!position || position > 3) return;
  const u32 prev = OrderAt(w, position - 1);
  const s32 copied = Entry(r, prev).voltageBonus;
  if (!copied) return;
  ActingContestantResult &e = Entry(r, owner);
  e.bonus = (s16)(e.bonus + copied);
  Show(r, owner, 0, (s32)Slot(owner), (s32)prev);
}

static void BlockFrom(ActingCompetition *w, ActingResult *r, u32 owner, u32 position, u16 flag) {
  // Marks the performer at this position and those after it; earlier ones keep their flags. The
  // marks last until PrepareTurn clears the entries.
  for (u32 p = position; p < 4; p++) Entry(r, OrderAt(w, p)).flags |= flag;
  Show(r, owner, 0);
}

void ActingEffect_BlockVoltageUp(ActingCompetition *w, ActingResult *r, u32 owner, u32 position) {
  BlockFrom(w, r, owner, position, ACTING_FLAG_NO_VOLTAGE_RISE);
}

void ActingEffect_RandomOrder(ActingCompetition *, ActingResult *r, u32 owner, u32) {
  BOOL ranked[4] = {};
  for (u32 rank = 0; rank < 4; rank++) {
    // Picks the k-th contestant that has no rank yet. With contestant 2 already ranked and k = 1,
    // the choice among 0, 1 and 3 is 1. As k is below the number left, each rank finds exactly one
    // owner, and earlier claims of any kind are overwritten.
    u32 k = Contest_GetRNGNext() % (4 - rank);
    for (u32 c = 0; c < 4; c++) {
      if (ranked[c]) continue;
      if (k-- == 0) {
        ranked[c] = TRUE;
        SetClaim(r->contestants[c], ACTING_CLAIM_RANDOM, rank);
        break;
      }
    }
  }
  Show(r, owner, 0);
}

void ActingEffect_DoubleIfLast(ActingCompetition *, ActingResult *r, u32 owner, u32 position) {
  if (position != 3) return;
  ActingContestantResult &e = Entry(r, owner);
  // The points so far become the bonus, and Apply adds it: 60 becomes 120, shown as 6.
  e.bonus = (s16)(e.bonus + e.points);
  Show(r, owner, 0, ACTING_KEEP, ACTING_KEEP, ACTING_KEEP, e.points / 10);
}

void ActingEffect_VoltageTable(ActingCompetition *, ActingResult *r, u32 owner, u32) {
  ActingContestantResult &e = Entry(r, owner);
  const s32 v = r->stepStartVoltage[Judge(e.judge)];
  // Voltages from 0 to 50 give rows 0 to 5; a negative one is taken as 0 before the division's
  // result becomes unsigned.
  const s32 bonus = sActingVoltageBonus[Index(v > 0 ? (u32)(v / 10) : 0, 6, "voltage / 10")];
  e.bonus = (s16)(e.bonus + bonus);
  Show(r, owner, 0, ACTING_KEEP, ACTING_KEEP, ACTING_KEEP, bonus / 10);
}

void ActingEffect_FirstBonus(ActingCompetition *, ActingResult *r, u32 owner, u32 position) {
  if (position != 0) return;
  Entry(r, owner).bonus = (s16)(Entry(r, owner).bonus + 20);
  Show(r, owner, 0);
}

void ActingEffect_LastBonus(ActingCompetition *, ActingResult *r, u32 owner, u32 position) {
  if (position != 3) return;
  Entry(r, owner).bonus = (s16)(Entry(r, owner).bonus + 20);
  Show(r, owner, 0);
}

void ActingEffect_BlockVoltageDown(ActingCompetition *w, ActingResult *r, u32 owner, u32 position) {
  BlockFrom(w, r, owner, position, ACTING_FLAG_NO_VOLTAGE_FALL);
}

void ActingEffect_ComboReaction(ActingCompetition *w, ActingResult *r, u32 owner, u32 position) {
  if (!position || position > 3) return;
  const u32 prev = OrderAt(w, position - 1);
  ActingContestantResult &e = Entry(r, owner), &p = Entry(r, prev);
  // Both the owner and the performer before it need a good reaction that isn't blocked; one alone
  // gives neither bonus nor message.
  if (!MayRise(e) || !MayRise(p)) return;
  if (Reaction(w, e) <= 0 || Reaction(w, p) <= 0) return;
  e.bonus = (s16)(e.bonus + 30);
  Show(r, owner, 0, (s32)Slot(owner), (s32)prev);
}

void ActingEffect_PositionPoints(ActingCompetition *, ActingResult *r, u32 owner, u32 position) {
  position = Index(position, 4, "position");
  Entry(r, owner).bonus = (s16)(Entry(r, owner).bonus + sActingPositionBonus[position]);
  // The variant is the position, so each place in the order has its own message.
  Show(r, owner, position, (s32)Slot(owner));
}

void ActingEffect_AfterBonus(ActingCompetition *w, ActingResult *r, u32 owner, u32 position) {
  if (!position || position > 3) return;
  // 50 is the smaller of the two bonuses StepVoltage gives, so this asks whether the previous
  // performer filled a judge's voltage, whichever judge it was.
  if (Entry(r, OrderAt(w, position - 1)).voltageBonus < 50) return;
  Entry(r, owner).bonus = (s16)(Entry(r, owner).bonus + 30);
  Show(r, owner, 0, (s32)Slot(owner));
}

void ActingEffect_LowestPoints(ActingCompetition *, ActingResult *r, u32 owner, u32) {
  ActingContestantResult &e = Entry(r, owner);
  // Compares the owner's saved points with the others' points at the start of their latest step. A
  // tie still counts as lowest, so several owners can earn the bonus.
  for (u32 c = 0; c < 4; c++)
    if (c != Slot(owner) && r->contestants[c].stepStartPoints < e.savedPoints) return;
  e.bonus = (s16)(e.bonus + 30);
  Show(r, owner, 0, (s32)Slot(owner));
}

}  // namespace QZ_NS

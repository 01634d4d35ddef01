// The acting stage's computer contestants: each turn a table of rules, each
// for one place in the order, tests the stage's state and adds its value to
// some of the contestant's moves and judges; the best move and judge win,
// the contest's generator breaking ties.
#include <cstdio>
#include <cstring>

#include "f/acting_competition.h"
#include "f/contest.h"
#include "f/contest_effect.h"
#include "f/move_table.h"
#include "f/services.h"
#include "f/voskel.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

namespace {

// The four bytes and four halfwords have to stay in this order, since the asset is loaded under
// the layout "u8*4,s16*4".
struct CpuRule {
  u8 position;  // 1-4
  u8 condition;
  u8 target;  // an effect, or the two kinds below
  // 0 drops the judges a condition marked, so that only the move's total changes; 2 and 3 swap
  // marked and unmarked judges; other values keep the marks as they are.
  u8 markMode;
  s16 base;
  // Added to base for computer levels 1 to 3; level 0 uses base alone.
  s16 levelAddition[3];
};

// Targets tests for these two values before it compares effects, so they must stay clear of the
// effect numbers.
enum : u8 { TARGET_CONTEST_CATEGORY = 240, TARGET_STRONG_APPEAL = 241 };
enum : u32 { CPU_RULES = 165 };

}  // namespace

// Filled from the ROM: the rules and, by rank, the chance out of 256 of
// avoiding the player's judge.
QZ_MACHDATA static CpuRule sActingCpuRules[CPU_RULES];
QZ_ASSET(QZ_GAME_CODE, "acting_cpu_sActingCpuRules", sActingCpuRules, "u8*4,s16*4")
QZ_MACHDATA static u8 sActingCpuAvoidChance[4];
QZ_ASSET(QZ_GAME_CODE, "acting_cpu_sActingCpuAvoidChance", sActingCpuAvoidChance, "u8*4")

namespace {

u32 Index(u32 value, u32 count, const char *what) {
  if (value < count) return value;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": acting stage: %s %u read as 0\n", what, (unsigned)value);
  return 0;
}

// A slot with move 0 is skipped, because its zeroed effect describes no move.
BOOL AnyEffect(const ActingCpuCandidates *list, u32 effect) {
  for (const ActingCpuCandidate &e : list->entries)
    if (e.move && e.effect == effect) return TRUE;
  return FALSE;
}

// A negative effect accepts any effect of the category, so slot 15 asks for the category alone and
// slot 14 also wants effect 4.
BOOL AnyCategory(const ActingCpuCandidates *list, u32 category, s32 effect = -1) {
  for (const ActingCpuCandidate &e : list->entries)
    if (e.move && e.category == category && (effect < 0 || e.effect == (u32)effect)) return TRUE;
  return FALSE;
}

// The judges whose voltage passes `test`, marked; how many.
template <typename Test>
u32 MarkJudges(const ActingProgress *progress, BOOL *marks, Test test) {
  // Marks are set even when the caller's count test then fails. That does no harm to later rules,
  // since each rule starts with fresh marks.
  u32 n = 0;
  for (u32 j = 0; j < 3; j++)
    if (test(progress->voltage[j])) marks[j] = TRUE, n++;
  return n;
}

// Contestants tied for the bottom all count as lowest: with totals 5, 5, 8, 9 the first two both
// pass.
BOOL IsLowest(const ActingProgress *progress, u32 c) {
  for (u32 o = 0; o < 4; o++)
    if (progress->totals[o] < progress->totals[c]) return FALSE;
  return TRUE;
}

// The conditions of slots 1-28 (slot 0 and past 28 never hold).
BOOL Condition(u32 slot, const ActingProgress *p, u32 c, const ActingCpuCandidates *list, BOOL *marks, u32 category) {
  // Indexed by slot - 3, so slot 3 looks for effect 5 and slot 11 for effect 21.
  static constexpr u8 kEffects[9] = {5, 9, 12, 15, 17, 18, 19, 20, 21};
  switch (slot) {
  case 1: return p->turn == 4;
  // Bits 16-23 of carry are a separate value from the low 16 bits, which
  // ActingCompetition_IsMoveSelectable compares with a move.
  case 2: return (p->lastResult.carry[c] >> 16 & 0xFF) != 0;
  case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: return AnyEffect(list, kEffects[slot - 3]);
  case 12: return IsLowest(p, c);
  case 13: return p->turn == 4 && IsLowest(p, c);
  case 14: return AnyCategory(list, category, 4);
  case 15: return AnyCategory(list, category);
  case 16:
  case 28: return AnyCategory(list, category) && MarkJudges(p, marks, [](s8 v) { return v == 40; }) > 0;
  case 17: return AnyCategory(list, category) && MarkJudges(p, marks, [](s8 v) { return v == 30; }) > 0;
  case 18: return AnyEffect(list, 8);
  case 19: return AnyEffect(list, 13);
  case 20: return MarkJudges(p, marks, [](s8 v) { return v == 40; }) > 0;
  case 21: return MarkJudges(p, marks, [](s8 v) { return v == 30; }) > 0;
  case 22: return MarkJudges(p, marks, [](s8 v) { return v <= 10; }) > 0;
  case 23: return MarkJudges(p, marks, [](s8 v) { return v >= 20; }) == 3;
  case 24: return MarkJudges(p, marks, [](s8 v) { return v <= 20; }) == 3;
  // With voltages 10, 30, 40 the count is 1 and judge 0 is marked; under mark mode 2 the rule's
  // value then goes to judges 1 and 2 instead.
  case 25: return MarkJudges(p, marks, [](s8 v) { return v <= 20; }) == 1;
  case 26: return MarkJudges(p, marks, [](s8 v) { return v == 40; }) == 2;
  case 27: return MarkJudges(p, marks, [](s8 v) { return v == 0; }) == 1;
  default: return FALSE;
  }
}

// Empty slots are not filtered out here. In a category 0 contest they can match and gather points,
// but the choice of the best move passes over them.
BOOL Targets(const CpuRule &rule, const ActingCpuCandidate &e, u32 category) {
  if (rule.target == TARGET_CONTEST_CATEGORY) return e.category == category;
  // The lookup's result is read as a signed byte, so 20 passes while 0xFF counts as -1. An effect
  // past the table is looked up as 0.
  if (rule.target == TARGET_STRONG_APPEAL) return (s8)sub_02095734(e.effect < CONTEST_EFFECT_COUNT ? e.effect : 0) > 19;
  return e.effect == rule.target;
}

}  // namespace

// Candidate s always stands for move slot s. The clearing matters twice: skipped slots keep move
// 0, which marks them empty, and the scores start from 0.
void ActingCpu_ListMoves(ActingCompetition *w, ActingCpuCandidates *list, u32 c) {
  std::memset(list, 0, sizeof *list);
  c %= 4;
  Voskel *creature = &w->contest->voskel[c];
  for (u32 s = 0; s < 4; s++) {
    const u32 move = Voskel_GetValue(creature, VOSKEL_VALUE_MOVE1 + s, nullptr);
    if (!ActingCompetition_IsMoveSelectable(&w->progress, c, move)) continue;
    ActingCpuCandidate &e = list->entries[s];
    e.move = (u16)move;
    e.effect = (u8)MoveTable_LoadParam(move, MOVEATTRIBUTE_CONTEST_EFFECT);
    e.category = (u8)MoveTable_LoadParam(move, MOVEATTRIBUTE_CONTEST_TYPE);
  }
  list->level = w->contest->computerLevels[c];
}

// Expects a list fresh from ActingCpu_ListMoves. Rule values are added onto the scores already in
// it, so a second call on the same list would count the rules twice.
void ActingCpu_Choose(ActingCompetition *w, ActingCpuCandidates *list, u32 c, u16 *move, u8 *judge) {
  const Contest &contest = *w->contest;
  c %= 4;
  const u32 category = contest.category;
  u32 position = 0;
  for (u32 p = 0; p < 4; p++)
    if (w->progress.order[p] == c) position = p;
  // Levels 1 to 3 pass through and 0 stays 0. Level 5 becomes index 4, which is past 3 and read as
  // 0, giving level 1.
  const u32 level = list->level ? Index(list->level - 1u, 3, "computer level") + 1 : 0;
  for (const CpuRule &rule : sActingCpuRules) {
    // Positions in the table count from 1, while position here counts from 0.
    if (rule.position != position + 1) continue;
    BOOL marks[3] = {};
    if (!Condition(rule.condition, &w->progress, c, list, marks, category)) continue;
    if (rule.markMode == 0) marks[0] = marks[1] = marks[2] = FALSE;
    else if (rule.markMode == 2 || rule.markMode == 3)
      for (BOOL &m : marks) m = !m;
    const s32 v = rule.base + (level ? rule.levelAddition[level - 1] : 0);
    for (ActingCpuCandidate &e : list->entries) {
      if (!Targets(rule, e, category)) continue;
      // The same value goes to the move's total and to each marked judge. It may be negative,
      // which steers away from the move or judge.
      e.total = (s16)(e.total + v);
      for (u32 j = 0; j < 3; j++)
        if (marks[j]) e.judgeScores[j] = (s16)(e.judgeScores[j] + v);
    }
  }
  // All seven tie-breakers are drawn up front, even for empty slots and when nothing ties, so the
  // number of draws here does not depend on the scores. Moving them into the comparisons would
  // shift the generator's later results.
  u16 moveTies[4], judgeTies[3];
  for (u16 &t : moveTies) t = Contest_GetRNGNext();
  for (u16 &t : judgeTies) t = Contest_GetRNGNext();
  s32 chosen = -1;
  for (u32 s = 0; s < 4; s++) {
    const ActingCpuCandidate &e = list->entries[s];
    if (!e.move) continue;
    // On equal totals the larger draw wins; if the draws are equal too, the earlier slot stays.
    if (chosen < 0 || e.total > list->entries[chosen].total ||
        (e.total == list->entries[chosen].total && moveTies[s] > moveTies[chosen]))
      chosen = (s32)s;
  }
  if (chosen < 0) {
    // No usable move: the first slot that holds one, scored as it stands.
    Voskel *creature = &w->contest->voskel[c];
    // This pass ignores ActingCompetition_IsMoveSelectable, so a move refused as a repeat can
    // still be taken.
    for (u32 s = 0; s < 4 && chosen < 0; s++) {
      const u32 m = Voskel_GetValue(creature, VOSKEL_VALUE_MOVE1 + s, nullptr);
      if (m) chosen = (s32)s, list->entries[s].move = (u16)m;
    }
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": acting stage: contestant %u has no move it may choose\n",
                 (unsigned)c);
    if (chosen < 0) {
      ErrorHandling_AssertFail();
      *move = 0, *judge = 0;
      return;
    }
  }
  ActingCpuCandidate &best = list->entries[chosen];
  // Applies outside link contests, and only when no rule has given the chosen move a judge
  // preference.
  if (!contest.isLink && !best.judgeScores[0] && !best.judgeScores[1] && !best.judgeScores[2]) {
    const u32 draw = Contest_GetRNGNext();
    // The low byte runs from 0 to 255, so a chance of 64 holds for draws 0-63, one time in four.
    if ((draw & 0xFF) < sActingCpuAvoidChance[Index(contest.rank, 4, "rank")]) {
      const u32 playerJudge = Index(w->progress.judges[contest.playerId % 4], 3, "judge");
      // The other two judges stand at 0 here, so -100 puts the player's judge last and the tie
      // draws decide between the others.
      best.judgeScores[playerJudge] = (s16)(best.judgeScores[playerJudge] - 100);
    }
  }
  // Judge 0 leads at first and is replaced by a higher score, or by an equal score with a larger
  // draw.
  u32 j = 0;
  for (u32 k = 1; k < 3; k++)
    if (best.judgeScores[k] > best.judgeScores[j] || (best.judgeScores[k] == best.judgeScores[j] && judgeTies[k] > judgeTies[j]))
      j = k;
  *move = best.move;
  *judge = (u8)j;
}

// Computer contestants take the entries from playerCount up; the players' entries in out are left
// untouched. The contestants share one generator, so the order of the loop affects their draws.
void ActingCpu_ChooseAll(ActingCompetition *w, ActingCpuChoices *out) {
  for (u32 c = w->contest->playerCount; c < 4; c++) {
    ActingCpuCandidates list;
    ActingCpu_ListMoves(w, &list, c);
    ActingCpu_Choose(w, &list, c, &out->moves[c], &out->judges[c]);
  }
}

}  // namespace QZ_NS

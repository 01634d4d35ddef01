// The contest hall's services: the field tasks that leave the map and run a
// visit's stages one application after another (a practice runs one stage
// and ranks the player itself), what the hall's dialogue asks of the
// record, the message numbers of ranks and categories, and the text-speed
// locks the stages share.
#include <cstring>

#include "f/contest.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/text_printer.h"

namespace QZ_NS {

namespace {

enum : u32 { HEAP_FIELD_ENV = 11, AUTO_SCROLL_LOCKED = 1, AUTO_SCROLL_FREE = 3 };

BOOL CommTaskRunning(const Contest *c) { return c->isLink && !Contest_IsCommTaskDone((Contest *)c); }

BOOL RunsDance(u32 mode) { return mode == CONTEST_MODE_VISUAL_DANCE || mode == CONTEST_MODE_ALL_STAGES; }
BOOL RunsActing(u32 mode) { return mode == CONTEST_MODE_VISUAL_ACTING || mode == CONTEST_MODE_ALL_STAGES; }

BOOL PracticesVisual(u32 m) { return m == CONTEST_MODE_VISUAL_PRACTICE || m == CONTEST_MODE_VISUAL_FIXED; }
BOOL PracticesDance(u32 m) { return m == CONTEST_MODE_DANCE_PRACTICE || m == CONTEST_MODE_DANCE_FIXED; }
BOOL PracticesActing(u32 m) { return m == CONTEST_MODE_ACTING_PRACTICE || m == CONTEST_MODE_ACTING_FIXED; }

// The practice's score of a contestant for its stage.
s32 PracticeScore(const Contest *c, u32 id) {
  if (PracticesVisual(c->mode)) return (s32)(Contest_CalcVisualConditionPoints(c, id) + Contest_CalcVisualDressPoints(c, id));
  if (PracticesDance(c->mode)) return c->results[id].danceScore;
  return c->results[id].actingScore;
}

// Ties favour the player: only strictly greater scores put it down.
void RankPlayer(Contest *c) {
  const s32 own = PracticeScore(c, 0);
  u8 place = 0;
  for (u32 id = 1; id < CONTEST_PLAYERS; id++) place += PracticeScore(c, id) > own;
  c->results[0].placement = place;
}

s32 FirstWinner(const Contest *c) {
  for (u32 id = 0; id < CONTEST_PLAYERS; id++)
    if (c->results[id].placement == 0) return (s32)id;
  return -1;
}

// The last step frees the environment; a step past it asserts first.
BOOL EndTask(ContestFieldTaskEnv *env, u32 last) {
  if (env->step != last) ErrorHandling_AssertFail();
  Heap_Free(env);
  return TRUE;
}

}  // namespace

void FieldTask_InitRunContestTask(FieldTask *task, Contest *contest) {
  auto *env = (ContestFieldTaskEnv *)Heap_AllocAtEnd(HEAP_FIELD_ENV, sizeof(ContestFieldTaskEnv));
  if (!env) return;
  std::memset(env, 0, sizeof *env);
  env->contest = contest;
  FieldTask_InitCall(task, contest->mode > CONTEST_MODE_ALL_STAGES ? FieldTask_RunPracticeCompetition : FieldTask_RunContest,
                     env);
}

BOOL FieldTask_RunContest(FieldTask *task) {
  auto *env = (ContestFieldTaskEnv *)FieldTask_GetEnv(task);
  Contest *c = env->contest;
  switch (env->step) {
  case 0: FieldTransition_FinishMap(task); break;
  case 1:
  case 6:
    if (CommTaskRunning(c)) return FALSE;
    break;
  case 2:
    if (c->isLink) Contest_StartCommSync(c, 0);
    break;
  case 3:
    if (!Contest_IsSyncState(c, 0)) return FALSE;
    break;
  case 4: FieldTask_RunApplication(task, &VisualCompetitionAppTemplate, Contest_GetVisualCompetitionAppArgs(c)); break;
  case 5:
    Contest_VisualCompetitionAppArgsFree(c);
    if (!c->isLink) {
      env->step = 6;  // its wait runs on the next frame
      return FALSE;
    }
    Contest_StartPhotoExchangeTask(c);
    break;
  case 7: FieldTask_RunApplication(task, &VisualCompetitionScoringAppTemplate, c); break;
  case 8:
    if (RunsDance(c->mode)) FieldTask_RunApplication(task, &DanceCompetitionAppTemplate, c);
    break;
  case 9:
    if (RunsActing(c->mode)) FieldTask_RunApplication(task, &ActingCompetitionAppTemplate, c);
    break;
  case 10: FieldTask_RunApplication(task, &ContestFinalScoringAppTemplate, c); break;
  case 11: break;
  case 12: FieldTransition_StartMap(task); break;
  default: return EndTask(env, 13);
  }
  env->step++;
  return FALSE;
}

BOOL FieldTask_RunPracticeCompetition(FieldTask *task) {
  auto *env = (ContestFieldTaskEnv *)FieldTask_GetEnv(task);
  Contest *c = env->contest;
  switch (env->step) {
  case 0: FieldTransition_FinishMap(task); break;
  case 1:
    if (PracticesVisual(c->mode))
      FieldTask_RunApplication(task, &VisualCompetitionAppTemplate, Contest_GetVisualCompetitionAppArgs(c));
    break;
  case 2:
    if (PracticesVisual(c->mode)) Contest_VisualCompetitionAppArgsFree(c);
    break;
  case 3: break;
  case 4:
    if (PracticesVisual(c->mode)) FieldTask_RunApplication(task, &VisualCompetitionScoringAppTemplate, c);
    break;
  case 5:
    if (PracticesDance(c->mode)) {
      Contest_ResetContestantPhotos(c);
      FieldTask_RunApplication(task, &DanceCompetitionAppTemplate, c);
    }
    break;
  case 6:
    if (PracticesActing(c->mode)) FieldTask_RunApplication(task, &ActingCompetitionAppTemplate, c);
    break;
  case 7: RankPlayer(c); break;
  case 8: FieldTransition_StartMap(task); break;
  default: return EndTask(env, 9);
  }
  env->step++;
  return FALSE;
}

u32 Contest_GetContestRankTitleMessageID(u32 rank, u32 mode, BOOL isLink) {
  if (isLink) return 51;
  if (Contest_IsPracticeCompetition(mode)) return 50;
  return rank <= CONTEST_RANK_ULTRA ? 46 + rank : 49;
}

u32 Contest_GetRankMessageID(u32 rank) { return rank <= CONTEST_RANK_MASTER ? 46 + rank : 51; }

u32 Contest_GetFullContestTypeMessageID(u32 category, u32 mode) {
  if (mode == CONTEST_MODE_DANCE_PRACTICE) return 52;
  return category <= 3 ? 41 + category : 45;
}

u32 Contest_GetContestTypeMessageID(u32 category) {
  return Contest_GetFullContestTypeMessageID(category, CONTEST_MODE_ALL_STAGES);
}

void SetLockTextWithAutoScroll(BOOL flag) {
  if (flag) {
    RenderControlFlags_SetAutoScrollFlags(AUTO_SCROLL_LOCKED);
    RenderControlFlags_SetCanABSpeedUpPrint(FALSE);
    RenderControlFlags_SetSpeedUpOnTouch(FALSE);
  } else {
    RenderControlFlags_SetCanABSpeedUpPrint(TRUE);
    RenderControlFlags_SetAutoScrollFlags(AUTO_SCROLL_FREE);
    RenderControlFlags_SetSpeedUpOnTouch(TRUE);
  }
}

void LockTextSpeed(void) {
  RenderControlFlags_SetCanABSpeedUpPrint(FALSE);
  RenderControlFlags_SetAutoScrollFlags(0);
  RenderControlFlags_SetSpeedUpOnTouch(FALSE);
}

void Contest_LockAutoScrollForLinkContests(Contest *contest) { SetLockTextWithAutoScroll(contest->isLink); }
void Contest_LockTextSpeed(Contest *) { LockTextSpeed(); }

void Contest_StartCommSync(Contest *contest, u32 sync) {
  if (contest->isLink) CommTiming_StartSync((int)sync);
}

BOOL Contest_IsSyncState(Contest *contest, u32 sync) { return !contest->isLink || CommTiming_IsSyncState((int)sync); }

BOOL Contest_True(void) { return TRUE; }

u32 Contest_GetPlayerContestPlacement(const Contest *contest) {
  return contest->results[contest->playerId % CONTEST_PLAYERS].placement;
}

u32 Contest_GetWinningContestantEntryNum(const Contest *contest) {
  const s32 id = FirstWinner(contest);
  return id < 0 ? 0 : Contest_ContestantIDToContestantEntryNum((u32)id);
}

u32 Contest_GetPlayerContestantEntryNum(const Contest *contest) {
  return Contest_ContestantIDToContestantEntryNum(contest->playerId % CONTEST_PLAYERS);
}

u32 Contest_GetContestMode(const Contest *contest) {
  if (contest->isLink) return 1;
  return Contest_IsPracticeCompetition(contest->mode) ? 2 : 0;
}

}  // namespace QZ_NS

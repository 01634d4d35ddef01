// The acting stage's display tasks on every machine: each shows one event
// the leader sent (messages, hearts, voltage, the judges' reactions, the
// cheer, the order icons) and answers it when done.
#include <cstring>

#include "f/acting_competition.h"
#include "f/contest.h"
#include "f/heap.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

// Runs one display event at a time as a small state machine kept in an ActingTaskRecord. On each
// call a task looks at the record's step, starts a message, sound or animation, and moves on to a
// step that waits for it. The helpers in the middle print, pause and count hearts through the
// shared step, counter and hearts fields, so step numbers must fit the jumps those helpers make.
// The tasks read step, counter and once before setting them, so a record must arrive with these at
// zero. Every task ends through ActingTask_Respond, after which the record is gone.
enum : u32 {
  SE_CHOSEN = 1501,
  SE_LAST_TURN = 1782,
  SE_ANNOUNCE = 1785,
  SE_DROP = 1759,
  SE_ORDER = 1762,
  CHEER_VOLUME = 70,
  // One past the contestant numbers 0 to 3, so it can close a list of fewer than four contestants.
  LIST_END = 4,
};
enum : u8 { ROW_JUDGE = 1, ROW_MOVE = 2, ROW_LAST_MOVE = 3, ROW_WAIT_OTHERS = 46 };
// Steps of ActingTask_Choose in the order they run. JUDGE_SETTLE is handled by the default label,
// and going back leads from there to MOVE_PAGE, so BLANK runs once.
enum : u8 { BLANK, MOVE_PAGE, MOVE, MOVE_SETTLE, JUDGE_PAGE, JUDGE, JUDGE_SETTLE };

void PrintTurnRow(ActingTaskRecord *r, u8 row) {
  ActingSummary summary = {};
  // Turns are stored from 0 and shown from 1: turn 3 is printed as 4.
  summary.value = (u8)(r->app->progress.turn + 1);
  ActingStage_PrintMessage(r->app, row, &summary, nullptr);
}

}  // namespace

// The link and the request are read out of the record, so the answer goes out before the record is
// freed. Callers must leave at once and not touch the record again.
void ActingTask_Respond(SysTask *task, ActingTaskRecord *record, const void *payload, u32 length) {
  ContestLink_SendResponse(&record->app->link, &record->request, payload, length);
  Heap_Free(record);
  SysTask_Done(task);
}

// The player's move, then his judge, with a way back from the judges.
void ActingTask_Choose(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  ActingCompetition *app = r->app;
  ActingSubScreen *screen = app->subScreen;
  switch (r->step) {
  case BLANK:
    ActingSubScreen_SetPage(screen, ACTING_SUB_PAGE_BLANK, FALSE, 0);
    r->step = MOVE_PAGE;
    break;
  case MOVE_PAGE:
    ActingSubScreen_SetPage(screen, ACTING_SUB_PAGE_MOVES, FALSE, 0);
    PrintTurnRow(r, app->progress.turn == 3 ? ROW_LAST_MOVE : ROW_MOVE);
    // The once flag keeps the sound from playing again when the player returns here from the
    // judges' page.
    if (app->progress.turn == 3 && !r->once) Sound_PlayEffect(SE_LAST_TURN), r->once = 1;
    r->step = MOVE;
    break;
  case MOVE: {
    // Input is not read until the message has finished printing.
    if (ActingStage_IsMessagePrinting(app)) break;
    const s32 slot = ActingSubScreen_ReadInput(screen);
    // A negative slot means nothing has been chosen yet, so the step stays and reads again on the
    // next call.
    if (slot < 0) break;
    // The slot is turned into the move itself here, so the answer carries a move and not a button:
    // slot 2 reads VOSKEL_VALUE_MOVE1 + 2 of the player's own entry.
    r->move = (s16)Voskel_GetValue(&app->contest->voskel[app->contest->playerId % 4],
                                   VOSKEL_VALUE_MOVE1 + (u32)slot % 4, nullptr);
    Sound_PlayEffect(SE_CHOSEN);
    r->step = MOVE_SETTLE;
    break;
  }
  case MOVE_SETTLE:
    // The page is swapped only once the lower screen is idle again after the choice.
    if (!ActingSubScreen_IsIdle(screen)) break;
    ActingSubScreen_SetPage(screen, ACTING_SUB_PAGE_JUDGES, FALSE, 0);
    PrintTurnRow(r, ROW_JUDGE);
    r->step = JUDGE_PAGE;
    break;
  case JUDGE_PAGE:
    if (!ActingStage_IsMessagePrinting(app)) r->step = JUDGE;
    break;
  case JUDGE: {
    const s32 judge = ActingSubScreen_ReadInput(screen);
    if (judge < 0) break;
    r->judge = (s16)judge;
    Sound_PlayEffect(SE_CHOSEN);
    r->step = JUDGE_SETTLE;
    break;
  }
  default: {
    if (!ActingSubScreen_IsIdle(screen)) break;
    // The back choice sends nothing. The old move stays in the record until the next choice
    // overwrites it. Both sides are narrowed to s16, since r->judge was stored that way.
    if (r->judge == (s16)ACTING_JUDGE_BACK) {
      r->step = MOVE_PAGE;
      break;
    }
    if (app->contest->isLink) ActingStage_PrintMessage(app, ROW_WAIT_OTHERS, nullptr, nullptr);
    // The answer is two s16 values, move first and judge second, and its reader must keep that
    // order. It is a local array, so it does not depend on the record that gets freed.
    const s16 choice[2] = {r->move, r->judge};
    ActingSubScreen_SetPage(screen, ACTING_SUB_PAGE_TITLE, FALSE, 0);
    ActingTask_Respond(task, r, choice, sizeof choice);
    break;
  }
  }
}

namespace {

// The remainder keeps the index inside the four results, so a value of 4 would read entry 0.
ActingContestantResult &ResultOf(ActingTaskRecord *r, u32 c) { return r->performance.result.contestants[c % 4]; }
u32 Actor(const ActingTaskRecord *r) { return r->performance.actor % 4; }

// Prints the block's message A or B, when it has one.
BOOL MessageA(ActingTaskRecord *r) {
  // Row 0 stands for no message, so that row cannot be printed through here.
  if (!r->performance.messageRow) return FALSE;
  ActingStage_PrintMessage(r->app, r->performance.messageRow, &r->performance.summaryA, nullptr);
  return TRUE;
}
BOOL MessageB(ActingTaskRecord *r, const ActingSummary *summary) {
  if (!r->performance.secondMessageRow) return FALSE;
  ActingStage_PrintMessage(r->app, r->performance.secondMessageRow, summary, nullptr);
  return TRUE;
}
// An effect of 0 means there is nothing to tell about this contestant. The result is meant for
// Printed, which picks the next step from it.
BOOL EffectMessage(ActingTaskRecord *r, u32 c) {
  ActingContestantResult &e = ResultOf(r, c);
  if (!e.shownEffect) return FALSE;
  ActingStage_PrintEffectMessage(r->app, e.shownEffect, e.variant, &e.summary);
  return TRUE;
}

// A step that prints goes on to the wait that follows it, or past it when
// nothing was printed.
void Printed(ActingTaskRecord *r, BOOL printed) { r->step = (u8)(r->step + (printed ? 1 : 2)); }
// Belongs in the step right after one that calls Printed. With a print in step 2, the wait is step
// 3 and the next action step 4; without a message, step 2 leads straight to 4.
void WaitText(ActingTaskRecord *r) {
  if (!ActingStage_IsMessagePrinting(r->app)) r->step++;
}

// TRUE on the call numbered frames, so 31 gives 30 calls of FALSE first; 0 gives TRUE at once. The
// counter is shared with CountUp and goes back to zero here, ready for the next user.
BOOL Pause(ActingTaskRecord *r, u32 frames) {
  if (++r->counter < frames) return FALSE;
  r->counter = 0;
  return TRUE;
}

// Must run once before CountUp for a contestant, or the count would go on from the hearts of
// whoever came before.
void BeginHearts(ActingTaskRecord *r, u32 c) { r->hearts = ResultOf(r, c).stepStartPoints; }

// The hearts count up by ten every fourth frame to the points after the
// step; TRUE once they are there.
BOOL CountUp(ActingTaskRecord *r, u32 c, u32 row) {
  // Three calls pass between two changes. From 20 to 40 points, call 1 shows 30, calls 2 to 4
  // wait, call 5 shows 40, calls 6 to 8 wait and call 9 returns TRUE.
  if (r->counter) {
    if (++r->counter == 4) r->counter = 0;
    return FALSE;
  }
  // Points equal to or below the start end the count at once, with nothing drawn. The counter is
  // zero whenever TRUE is returned, so another count can follow directly.
  if (r->hearts >= ResultOf(r, c).points) return TRUE;
  r->hearts = (s16)(r->hearts + 10);
  ActingStage_ShowHearts(r->app, c, row, r->hearts);
  r->counter = 1;
  return FALSE;
}

// The reverse of progress.order: with the order 2, 0, 3, 1, contestant 3 stands in row 2. A
// contestant not found gives row 0.
u32 RowOf(const ActingTaskRecord *r, u32 c) {
  for (u32 p = 0; p < 4; p++)
    if (r->app->progress.order[p] == c) return p;
  return 0;
}

// The common tail of the scoring tasks: the actor's effect message, then
// his hearts; TRUE when both are done.
BOOL EffectThenHearts(ActingTaskRecord *r) {
  // Takes up steps 0 to 3 of the record, so a task with steps of its own must number them from 4
  // or higher.
  switch (r->step) {
  case 0: Printed(r, EffectMessage(r, Actor(r))); return FALSE;
  case 1: WaitText(r); return FALSE;
  case 2:
    BeginHearts(r, Actor(r));
    // The step moves on before the fall through, or every call would set the hearts back to the
    // start and the count would never end.
    r->step = 3;
    [[fallthrough]];
  default: return CountUp(r, Actor(r), r->performance.position % 4);
  }
}

// The empty answer, for tasks in which nothing is chosen.
void Done(SysTask *task, ActingTaskRecord *r) { ActingTask_Respond(task, r, nullptr, 0); }

}  // namespace

void ActingTask_Cheer(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  switch (r->step) {
  case 0:
    // The cheer is given a pointer into the record, so the record has to live until the flag is
    // set. That is why the last step waits for it before answering.
    ActingStage_StartCheer(r->app, 0, 0, CHEER_VOLUME, FALSE, &r->cheered);
    r->step = 1;
    break;
  case 1:
    // Holds the answer back for at least 31 calls, even if the cheer reports earlier.
    if (Pause(r, 31)) r->step = 2;
    break;
  default:
    if (r->cheered) Done(task, r);
    break;
  }
}

void ActingTask_Announce(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  switch (r->step) {
  case 0:
    Printed(r, MessageA(r));
    // Plays whether or not there was a message, since Printed only changes the step.
    Sound_PlayEffect(SE_ANNOUNCE);
    break;
  case 1: WaitText(r); break;
  case 2:
    if (Pause(r, 31)) r->step = 3;
    break;
  case 3:
    ActingStage_StartCheer(r->app, 0, 0, CHEER_VOLUME, FALSE, &r->cheered);
    r->step = 4;
    break;
  default:
    if (r->cheered) Done(task, r);
    break;
  }
}

void ActingTask_AppealJudge(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  ActingCompetition *app = r->app;
  // kind picks both the icon and the judge's motion: 1 when the sameJudge flag is set, else 0.
  const u32 judge = r->performance.judge % 3, kind = r->performance.sameJudge ? 1 : 0;
  switch (r->step) {
  case 0: {
    const s32 volume = ActingStage_GetCheerVolume(app->progress.totals[Actor(r)]);
    // The step without a cheer is set first and overridden below. A volume of 0 or less skips the
    // cheer and its wait.
    r->step = 2;
    if (volume > 0) {
      ActingStage_StartCheer(app, 0, 0, volume, FALSE, &r->cheered);
      r->step = 1;
    }
    break;
  }
  case 1:
    if (r->cheered) r->step = 2;
    break;
  case 2: Printed(r, MessageA(r)); break;
  case 3: WaitText(r); break;
  case 4:
    ActingStage_ShowReactionIcon(app, judge, kind);
    ActingStage_StartJudgeMotion(app, judge, kind, &r->done);
    r->step = 5;
    break;
  case 5:
    if (r->done) r->step = 6;
    break;
  default:
    // Leaves the icon up for some more calls after the motion has ended.
    if (!Pause(r, 6)) break;
    ActingStage_HideReactionIcon(app);
    Done(task, r);
    break;
  }
}

void ActingTask_AddHearts(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  // The setup and the first count happen in the same call; later calls only count.
  if (r->step == 0) BeginHearts(r, Actor(r)), r->step = 1;
  if (CountUp(r, Actor(r), r->performance.position % 4)) Done(task, r);
}

void ActingTask_EffectResult(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  ActingCompetition *app = r->app;
  ActingResult &result = r->performance.result;
  // These steps start at 10 to stay clear of the ones EffectThenHearts uses on the same record.
  enum : u8 { DROP = 10, DROP_PAUSE, ICONS };
  if (r->step < DROP) {
    if (!EffectThenHearts(r)) return;
    // Only a step that lowered voltage goes through the drop. Either way the switch below runs in
    // this same call.
    r->step = (ResultOf(r, Actor(r)).flags & ACTING_FLAG_LOWERED_VOLTAGE) ? DROP : ICONS;
    r->index = 1;
  }
  switch (r->step) {
  case DROP: {
    // Every judge still above his voltage after the step drops a point.
    BOOL changed = FALSE;
    for (u32 j = 0; j < 3; j++) {
      // Voltage is held in tens for each point shown. From 30 down to 10, index 1 shows 20, index
      // 2 shows 10, and index 3 would give 0 and is skipped. A judge who lost nothing is skipped
      // from the start.
      const s32 lowered = result.stepStartVoltage[j] - 10 * r->index;
      if (lowered < result.voltage[j]) continue;
      ActingStage_ShowVoltage(app, j, lowered);
      Sound_PlayEffect(SE_DROP);
      changed = TRUE;
    }
    // When no judge changed, all have reached their final voltage and the icons follow in the same
    // call.
    r->step = changed ? DROP_PAUSE : ICONS;
    if (changed) return;
    break;
  }
  case DROP_PAUSE:
    if (!Pause(r, 3)) return;
    r->index++;
    r->step = DROP;
    return;
  default: break;
  }
  for (u32 p = 0; p < 4; p++) {
    const u16 flags = ResultOf(r, app->progress.order[p]).flags;
    // Bits 4-5 hold the new kind and 6-7 the new rank, bits 8-9 and 10-11 the same pair from
    // before. Flags 0x0640 give kind 0 and rank 1 against kind 2 and rank 1, so that row's icon is
    // drawn again.
    const u32 kind = flags >> 4 & 3, rank = flags >> 6 & 3, kindBefore = flags >> 8 & 3, rankBefore = flags >> 10 & 3;
    if (kind == kindBefore && rank == rankBefore) continue;
    ActingStage_ShowOrderIcon(app, p, rank);
    Sound_PlayEffect(SE_ORDER);
  }
  Done(task, r);
}

void ActingTask_CarryResult(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  // The common tail is the whole task here, from step 0 to the last heart.
  if (EffectThenHearts(r)) Done(task, r);
}

void ActingTask_TurnEffect(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  if (EffectThenHearts(r)) Done(task, r);
}

// Steps 0-1 show the judge's reaction, 2-3 message A, 4-5 the cheer and a pause, 6-7 move the
// voltage, 8 starts the twinkle, 9-10 show message B, 11-12 send a full voltage to the plate,
// 13-14 count the hearts, and 15 waits for the cheer.
void ActingTask_JudgeVoltage(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  ActingCompetition *app = r->app;
  const u32 actor = Actor(r), judge = ResultOf(r, actor).judge % 3;
  const s32 before = r->performance.result.stepStartVoltage[judge], after = r->performance.result.voltage[judge];
  // Only a rise brings a reaction and a cheer; an unchanged or falling voltage goes straight to
  // the message.
  const BOOL up = before < after;
  switch (r->step) {
  case 0:
    r->voltage = (s16)before;
    r->step = 2;
    if (up) {
      // 50 is the full voltage throughout this task, and reaching it gets a reaction of its own.
      const u32 kind = after >= 50 ? 3 : 2;
      ActingStage_ShowReactionIcon(app, judge, kind);
      ActingStage_StartJudgeMotion(app, judge, kind, &r->done);
      r->step = 1;
    }
    break;
  case 1:
    if (r->done) r->step = 2;
    break;
  case 2: Printed(r, MessageA(r)); break;
  case 3: WaitText(r); break;
  case 4:
    // Set beforehand so that the last step has nothing to wait for when no cheer is started.
    r->cheered = 1;
    if (up) ActingStage_StartCheer(app, after, 0, CHEER_VOLUME, TRUE, &r->cheered);
    r->step = 5;
    break;
  case 5:
    if (Pause(r, 9)) r->step = 6;
    break;
  case 6:
    // One point at a time towards the voltage after the step.
    if (r->voltage == after) {
      r->step = 8;
      break;
    }
    if (r->voltage < after) {
      // Clamped so the value lands exactly on the target, which the equality test above relies on:
      // 35 towards 40 becomes 40, not 45.
      r->voltage = (s16)(r->voltage + 10 < after ? r->voltage + 10 : after);
      ActingStage_ShowVoltage(app, judge, r->voltage);
    } else {
      r->voltage = (s16)(r->voltage - 10 > after ? r->voltage - 10 : after);
      ActingStage_ShowVoltage(app, judge, r->voltage);
      Sound_PlayEffect(SE_DROP);
    }
    r->step = 7;
    break;
  case 7:
    // Once the display has settled, the flag lets the pause run on without asking again. It is
    // cleared afterwards for the next point.
    if (r->once || ActingStage_IsVoltageSettled(app, judge)) {
      r->once = 1;
      if (Pause(r, 3)) r->once = 0, r->step = 6;
    }
    break;
  case 8:
    // The handle is kept in the record because the hearts step has to stop the twinkle much later.
    if (r->voltage >= 50) r->twinkle = ActingStage_StartVoltageTwinkle(app, judge);
    r->step = 9;
    break;
  case 9: Printed(r, MessageB(r, &r->performance.summaryB)); break;
  case 10: WaitText(r); break;
  case 11:
    r->step = 13;
    if (r->voltage >= 50) {
      ActingStage_StartVoltageToPlate(app, actor, r->performance.position % 4, judge, &r->pending[0]);
      r->step = 12;
    }
    break;
  case 12:
    // A pending flag of zero means the voltage has arrived; the hearts start only then.
    if (!r->pending[0]) r->step = 13;
    break;
  case 13:
    BeginHearts(r, actor);
    r->step = 14;
    [[fallthrough]];
  case 14:
    if (!CountUp(r, actor, r->performance.position % 4)) break;
    ActingStage_HideReactionIcon(app);
    // A full voltage is used up: the twinkle stops and the judge's display goes back to 0.
    // r->voltage itself keeps its value.
    if (r->voltage >= 50) {
      ActingStage_StopVoltageTwinkle(r->twinkle);
      r->twinkle = nullptr;
      ActingStage_ShowVoltage(app, judge, 0);
    }
    r->step = 15;
    break;
  default:
    if (r->cheered) Done(task, r);
    break;
  }
}

void ActingTask_JudgeGroup(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  ActingCompetition *app = r->app;
  const u8 *list = r->performance.reactionContestants;
  // The list needs at least one entry, since the first is used before any test for its end.
  const u32 first = list[0] % 4;
  switch (r->step) {
  case 0: {
    // The judge's answer to how many shared him with the first.
    constexpr u16 kSounds[3] = {1776, 1775, 1774};
    // Counts of 0, 1 and 2 pick a sound from the table and motion 4, 5 or 6. A count of 3 plays
    // the drop sound with no motion, so its wait is skipped.
    const u32 others = ResultOf(r, first).sameJudgeCount;
    r->step = 2;
    if (others < 3) {
      Sound_PlayEffect(kSounds[others]);
      ActingStage_StartJudgeMotion(app, ResultOf(r, first).judge % 3, 4 + others, &r->done);
      r->step = 1;
    } else {
      Sound_PlayEffect(SE_DROP);
    }
    break;
  }
  case 1:
    if (r->done) r->step = 2;
    break;
  case 2: Printed(r, EffectMessage(r, first)); break;
  case 3: WaitText(r); break;
  case 4:
    // Does by hand what Printed and MessageA do, because this message also needs the judge passed
    // along.
    r->step = 6;
    if (r->performance.messageRow) {
      ActingStage_PrintMessage(app, r->performance.messageRow, &r->performance.summaryA, &r->performance.reactionJudge);
      r->step = 5;
    }
    break;
  case 5: WaitText(r); break;
  case 6: Printed(r, MessageB(r, &r->performance.summaryB)); break;
  case 7: WaitText(r); break;
  case 8:
    r->index = 0;
    BeginHearts(r, first);
    r->step = 9;
    [[fallthrough]];
  default: {
    // The contestants count up one after another. Each one's row has to be looked up, as
    // performance.position is used only for the actor.
    const u32 c = list[r->index] % 4;
    if (!CountUp(r, c, RowOf(r, c))) break;
    // The index is tested before the list is read, so a full list of four needs no end mark.
    if (++r->index < 4 && list[r->index] != LIST_END) {
      BeginHearts(r, list[r->index]);
      break;
    }
    Done(task, r);
    break;
  }
  }
}

void ActingTask_TurnMessages(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  switch (r->step) {
  case 0: Printed(r, EffectMessage(r, Actor(r))); break;
  // The waits sit on the odd steps because Printed moves on by one when it printed and by two when
  // it did not.
  case 1:
  case 3:
  case 5: WaitText(r); break;
  case 2: Printed(r, MessageA(r)); break;
  case 4: Printed(r, MessageB(r, &r->performance.summaryB)); break;
  case 6:
    BeginHearts(r, Actor(r));
    r->step = 7;
    [[fallthrough]];
  default:
    if (CountUp(r, Actor(r), r->performance.position % 4)) Done(task, r);
    break;
  }
}

void ActingTask_ScoreComment(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  if (r->step == 0) {
    // Each player hears of his own contestant's hearts.
    const u32 own = r->app->contest->playerId % 4;
    ActingSummary summary = {};
    const u32 row = ActingStage_GetScoreCommentRow(own, ResultOf(r, own).points, &summary);
    ActingStage_PrintMessage(r->app, row, &summary, nullptr);
    r->step = 1;
    return;
  }
  if (!ActingStage_IsMessagePrinting(r->app)) Done(task, r);
}

void ActingTask_Message(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  switch (r->step) {
  case 0:
    // With no message there is nothing to wait for. Returning with the call matters, as the record
    // is freed inside it.
    if (!MessageA(r)) return Done(task, r);
    r->step = 1;
    break;
  case 1:
    if (ActingStage_IsMessagePrinting(r->app)) break;
    // A holdFlag of 1 or a hold of zero frames answers as soon as the text is out; otherwise the
    // message stays up for holdFrames more calls.
    if (r->performance.holdFlag == 1 || !r->performance.holdFrames) return Done(task, r);
    r->step = 2;
    break;
  default:
    if (Pause(r, r->performance.holdFrames)) Done(task, r);
    break;
  }
}

void ActingTask_HeartsToPlates(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  ActingCompetition *app = r->app;
  switch (r->step) {
  case 0:
    ActingStage_StartCheer(app, 0, 0, CHEER_VOLUME, FALSE, &r->cheered);
    r->step = 1;
    break;
  case 1:
    for (u32 p = 0; p < 4; p++) {
      const u32 c = app->progress.order[p] % 4;
      r->flashes[p] = ActingStage_NewPlateFlash(app, c);
      // Each row hands out a pointer to its own pending entry, so the record must not be freed
      // before all four have cleared.
      ActingStage_StartHeartsToPlate(app, c, p, &r->pending[p], r->flashes[p]);
    }
    r->step = 2;
    break;
  case 2: {
    u32 over = 0;
    // Counted afresh on each call: a row is over when its hearts have arrived and its plate no
    // longer flashes, and all four must be over in the same call.
    for (u32 p = 0; p < 4; p++) over += !r->pending[p] && !ActingStage_IsPlateFlashing(r->flashes[p]);
    if (over < 4) break;
    // The loop variable is a reference, so the pointers in the record itself are cleared.
    for (ActingPlateFlash *&f : r->flashes) ActingStage_FreePlateFlash(f), f = nullptr;
    r->step = 3;
    break;
  }
  default:
    if (r->cheered) Done(task, r);
    break;
  }
}

}  // namespace QZ_NS

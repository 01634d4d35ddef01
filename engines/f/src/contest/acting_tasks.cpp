// The acting stage's display tasks on every machine: each shows one event
// the leader sent and answers it when done.
#include <cstring>

#include "f/acting_competition.h"
#include "f/contest.h"
#include "f/heap.h"
#include "f/sound_effects.h"
#include "f/sys_task.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

enum : u32 { SE_CHOSEN = 1501, SE_LAST_TURN = 1782 };
enum : u8 { ROW_JUDGE = 1, ROW_MOVE = 2, ROW_LAST_MOVE = 3, ROW_WAIT_OTHERS = 46 };
enum : u8 { BLANK, MOVE_PAGE, MOVE, MOVE_SETTLE, JUDGE_PAGE, JUDGE, JUDGE_SETTLE };

void PrintTurnRow(ActingTaskRecord *r, u8 row) {
  ActingSummary summary = {};
  summary.value = (u8)(r->app->progress.turn + 1);
  ActingStage_PrintMessage(r->app, row, &summary, nullptr);
}

}  // namespace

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
    if (app->progress.turn == 3 && !r->once) Sound_PlayEffect(SE_LAST_TURN), r->once = 1;
    r->step = MOVE;
    break;
  case MOVE: {
    if (ActingStage_IsMessagePrinting(app)) break;
    const s32 slot = ActingSubScreen_ReadInput(screen);
    if (slot < 0) break;
    r->move = (s16)Voskel_GetValue(&app->contest->voskel[app->contest->playerId % 4],
                                   VOSKEL_VALUE_MOVE1 + (u32)slot % 4, nullptr);
    Sound_PlayEffect(SE_CHOSEN);
    r->step = MOVE_SETTLE;
    break;
  }
  case MOVE_SETTLE:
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
    if (r->judge == (s16)ACTING_JUDGE_BACK) {
      r->step = MOVE_PAGE;
      break;
    }
    if (app->contest->isLink) ActingStage_PrintMessage(app, ROW_WAIT_OTHERS, nullptr, nullptr);
    const s16 choice[2] = {r->move, r->judge};
    ActingSubScreen_SetPage(screen, ACTING_SUB_PAGE_TITLE, FALSE, 0);
    ActingTask_Respond(task, r, choice, sizeof choice);
    break;
  }
  }
}

}  // namespace QZ_NS

// Least forms of the services of the battle server that the built units call,
// one per operation. Each does nothing, or the least its callers rely on, until
// its own subsystem is built (its definition there then replaces the entry
// here).

#include <cstring>

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/key.h"
#include "m2/g3d_sys.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/battle_proc.h"
#include "m2/quirrow.h"
#include "m2/resort_sys.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_battle.h"
#include "m2/fieldmap.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_billboard_actor.h"
#include "m2/halox_power_event.h"
#include "m2/field_rail.h"
#include "m2/field_scene_area.h"
#include "m2/field_transition.h"
#include "m2/fldeff_leaves.h"
#include "m2/btl_action.h"
#include "m2/btl_main.h"
#include "m2/btl_client_select.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"
#include "m2/btlv_input.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_scu.h"
#include "m2/vsk_data.h"
#include "m2/random.h"
#include "m2/vsk.h"
#include "m2/player_info.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the linked battle's neighbours

QZ_MACHDATA PROC_FUNCTIONS BATTLE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- the battle server, clients, view and network


// ---- the view's lower screen: the controller drives the input's pages
// itself, one poll a frame, and hands back the decided button; the demo's
// finger touches at once.
struct BtlvScd {
  u8 keyCursorFlag;
  u32 result;
  HeapID heap;
  BtlMainWork *main;
  VoskCon *container;
  QJL_TCBExMgr *tasks;
  QJL_Font *font;
  BOOL competitor;
  BtlvInput *input;
  QJL_TCBEx *inputTask;
  u32 page;  // the page whose decision is awaited (standby: none)
  BattleVren *vren;
  u32 *action;
  s32 targetDone;  // the target page: -1 waiting, 1 chosen, 0 back
  u8 targetPos[BTLVIN_TARGET_PANELS];
  BtlvInputCommandParams command;
  BtlvInputMoveParams moves;
  BtlvInputTargetParams targets;
};
namespace {
// The input's frame, run from the view's tasks.
struct ScdInputTaskWork {
  BtlvScd *scd;
};
void ScdInputTask(QJL_TCBEx *, void *work) {
  BtlvScd *scd = ((ScdInputTaskWork *)work)->scd;
  if (scd && scd->input) BtlvInput_Update(scd->input);
}
} // namespace
// Stand in for the lower screen: a controller with its flag and result.
BtlvScd *BtlvScd_Create(BtlvCore *, BtlMainWork *main, VoskCon *container, QJL_TCBExMgr *tasks, QJL_Font *font,
                        BattleClient *, BOOL competitor, HeapID heap) {
  BtlvScd *scd = (BtlvScd *)QJL_HeapAlloc(heap, sizeof(BtlvScd), TRUE);
  scd->heap = heap;
  scd->main = main;
  scd->container = container;
  scd->tasks = tasks;
  scd->font = font;
  scd->competitor = competitor;
  return scd;
}
// Stand in for the lower screen: frees the input and the controller.
void BtlvScd_Delete(BtlvScd *scd) {
  if (scd->inputTask) {
    ((ScdInputTaskWork *)QJL_TCBExGetData(scd->inputTask))->scd = nullptr;
    QJL_TCBExRequestEnd(scd->inputTask);
  }
  BtlvInput_Delete(scd->input);
  QJL_HeapFree(scd);
}
// Stand in for the lower screen: the battle's input, updated every view frame.
void BtlvScd_CreateInput(BtlvScd *scd) {
  if (scd->input || !scd->main) return;
  BtlMainWork *m = scd->main;
  scd->input = BtlvInput_CreateForBattle(GetGameData(m), (s32)BtlSetup_GetBattleStyle(m),
                                         (s32)BtlSetup_GetBattleType(m), BtlvEffect_GetPaletteFade(), scd->font,
                                         &scd->keyCursorFlag, scd->competitor, (u8)GetMultiMode(m),
                                         (u8)GetStudioMode(m), 0, 0, IsRecPlayMode(m) ? 1u : 0u, scd->heap);
  if (scd->tasks) {
    scd->inputTask = QJL_TCBExMgrAddTask(scd->tasks, ScdInputTask, sizeof(ScdInputTaskWork), 0);
    if (scd->inputTask) ((ScdInputTaskWork *)QJL_TCBExGetData(scd->inputTask))->scd = scd;
  }
}
// Stand in for the lower screen: the controller's own flag.
u8 *BtlvScd_GetKeyCursorFlag(BtlvScd *scd) { return &scd->keyCursorFlag; }
// Stand in for the lower screen: the finger has touched.
void BtlvScd_StartCommandDemo(BtlvScd *scd, BattleVren *, u32, u32 *) { scd->result = 1; }
// Stand in for the lower screen: the finger has touched.
void BtlvScd_StartMoveDemo(BtlvScd *scd, BattleVren *, u32 *) { scd->result = 1; }
// Stand in for the lower screen: back on standby.
void BtlvScd_ResetScreen(BtlvScd *scd) {
  scd->result = 0;
  scd->page = BTLVIN_SCREEN_STANDBY;
  if (scd->input) BtlvInput_SetScreen(scd->input, BTLVIN_SCREEN_STANDBY, nullptr);
}
// Stand in for the lower screen: the input is not busy.
BOOL BtlvScd_IsIdle(BtlvScd *scd) { return !scd->input || !BtlvInput_IsBusy(scd->input); }

// ---- the battle effect system: idle at once, gauges set at once, no sprites
// Stand in for the effect system: no sprites.
void BtlvEffect_ChangeSprite(PartyVsk *, u32) {}
// Stand in for the effect system: no sprites, so no change to animate.
void BtlvEffect_StartChangeSprite(PartyVsk *, u32) {}
// Stand in for the effect system: the blink ends at once.
void BtlvEffect_StartDamage(u32, u16) {}
// Stand in for the effect system: no camera.
void BtlvEffect_ZoomCamera(u32, u32, u32, u32, u32) {}
// Stand in for the sprites: nothing changed.
BOOL BtlvMcss_CheckChanged(BtlvMcss *, u32) { return FALSE; }
// Stand in for the demo finger: none.
BtlvFingerCursor *BtlvFingerCursor_Create(PaletteFade *, u32, HeapID) { return nullptr; }
// Stand in for the demo finger: started at once.
BOOL BtlvFingerCursor_Start(BtlvFingerCursor *, s32, s32, u32, u32, u32) { return TRUE; }
// Stand in for the demo finger: it has touched.
u32 BtlvFingerCursor_IsTouched(BtlvFingerCursor *) { return 1; }
// Stand in for the demo finger: nothing to delete.
void BtlvFingerCursor_Delete(BtlvFingerCursor *) {}
// Stand in for the communication icon: no icon to move.
void QJL_NetSetIconScreen(u32, HeapID) {}


// What the view's operations asked of their neighbours, for the tests: the
// name and up to three arguments of each call, oldest first; calls past the
// log's end are dropped. A case may keep the effect system busy for some
// polls after each sprite swap or rotation (its tests' wraps do the same
// for the effect starts).
enum : u32 { BTLV_CALL_LOG = 256 };
QZ_MACHBSS const char *gBtlvCalls[BTLV_CALL_LOG];
QZ_MACHBSS u32 gBtlvCallArgs[BTLV_CALL_LOG][3];
QZ_MACHBSS u32 gBtlvCallCount;
QZ_MACHBSS u32 gBtlvEffectBusyPolls;
QZ_MACHBSS u32 gBtlvEffectBusyLeft;
// The party list's answer: a party index, or none set (0) for the first
// living creature behind the front.
QZ_MACHBSS u8 gBtlvListPick;

namespace {
void ViewCall(const char *name, u32 a = 0, u32 b = 0, u32 c = 0) {
  if (gBtlvCallCount >= BTLV_CALL_LOG) return;
  gBtlvCalls[gBtlvCallCount] = name;
  gBtlvCallArgs[gBtlvCallCount][0] = a;
  gBtlvCallArgs[gBtlvCallCount][1] = b;
  gBtlvCallArgs[gBtlvCallCount][2] = c;
  gBtlvCallCount++;
}
void EffectStarted(const char *name, u32 a = 0, u32 b = 0, u32 c = 0) {
  ViewCall(name, a, b, c);
  gBtlvEffectBusyLeft = gBtlvEffectBusyPolls;
}
} // namespace

// ---- the lower screen's pages and the party list, as the cases
// script them. Each page answers its queue, first in first out: the command
// page 1 fight, 2 bag, 3 party, 4 run or back; the move page a slot (-1
// back); the target page a position (-1 back); the yes/no page its answer;
// the cases' own bag (their wrap of it) an item | party index << 16 |
// cost << 24; the party list a party
// index (6 takes no one). An answer of -2 holds the page open until the
// command timer runs out, which it then does. Without an answer the
// command, move and target pages are the input's own, decided by keys and
// touch (before the input is made they choose as A would: fight, the first
// move with PP, the next one when the page is taken up again, at the foe's
// first position, the target offered); the yes/no page says yes, the
// cases' bag takes the item a case set, the party list the case's pick or the first
// living creature behind the front.
enum : u32 { BTLV_PAGE_COMMAND, BTLV_PAGE_MOVE, BTLV_PAGE_TARGET, BTLV_PAGE_YESNO, BTLV_PAGE_BAG, BTLV_PAGE_PARTY,
             BTLV_PAGES, BTLV_PAGE_ANSWERS = 64 };
enum : s32 { BTLV_ANSWER_BACK = -1, BTLV_ANSWER_HOLD = -2, BTLV_ANSWER_NONE = -3 };
QZ_MACHBSS s32 gBtlvPageAnswers[BTLV_PAGES][BTLV_PAGE_ANSWERS];
QZ_MACHBSS u8 gBtlvPageAnswerCount[BTLV_PAGES];
QZ_MACHBSS u8 gBtlvPageAnswerRead[BTLV_PAGES];
QZ_MACHBSS u32 gBtlvPageOpened[BTLV_PAGES];  // how often each page opened
// The rotation page's directions, first in first out.
struct BtlViewAnswers {
  u8 values[8];
  u8 count;
  u8 read;
};
QZ_MACHBSS BtlViewAnswers gBtlRotationAnswers;

QZ_MACHBSS u8 gBtlvPageHeld;  // a page is held open: the command timer runs out
// 1 + the party index the test bag's answer names for its item, 0 none.
QZ_MACHBSS u8 gBtlvBagTarget;
// A bag or party list held open, closed when the timer runs out.
QZ_MACHBSS u8 *gBtlvHeldFinished;

namespace {
QZ_MACHBSS s32 sPageResult[BTLV_PAGES];
QZ_MACHBSS BattleVren *sMoveUser;
QZ_MACHBSS u32 *sMoveAction;
QZ_MACHBSS u32 sMoveSlot;

s32 NextAnswer(u32 page) {
  gBtlvPageOpened[page]++;
  if (gBtlvPageAnswerRead[page] >= gBtlvPageAnswerCount[page] || gBtlvPageAnswerRead[page] >= BTLV_PAGE_ANSWERS)
    return BTLV_ANSWER_NONE;
  const s32 a = gBtlvPageAnswers[page][gBtlvPageAnswerRead[page]++];
  if (a == BTLV_ANSWER_HOLD) gBtlvPageHeld = 1;
  return a;
}

// The move in the slot answered, else the first slot from `from` with PP.
void AnswerMove(s32 answer, u32 from) {
  u32 *action = sMoveAction;
  if (!action || !sMoveUser) return;
  if (answer == BTLV_ANSWER_BACK) {
    BattleAction_SetNull(action);
    return;
  }
  u32 slot = answer >= 0 ? (u32)answer : BTL_MOVE_SLOTS;
  for (u32 s = from; slot == BTL_MOVE_SLOTS && s < from + BTL_MOVE_SLOTS; s++)
    if (MoveGetID(sMoveUser, s % BTL_MOVE_SLOTS) && GetMovePP(sMoveUser, s % BTL_MOVE_SLOTS)) slot = s % BTL_MOVE_SLOTS;
  if (slot >= BTL_MOVE_SLOTS) slot = 0;
  sMoveSlot = slot;
  BattleAction_SetFightParam(action, MoveGetID(sMoveUser, slot), GetSideFromVrenID(GetVrenID(sMoveUser)) ^ 1);
}

void OpenMovePage(s32 answer, u32 from) {
  sPageResult[BTLV_PAGE_MOVE] = answer;
  if (answer != BTLV_ANSWER_HOLD) AnswerMove(answer, from);
}
} // namespace

// The command, move and target pages' buttons and key rows, as the
// controller polls them: fight over the bag, run and party; the move tiles
// two by two over cancel (and, in a triple battle, the shift button); the
// targets two rows, the foes' above, cancel below.
enum : s32 { SCD_N = BTLVIN_KEY_NO_MOVE };
QZ_MACHDATA u8 sScdCommandRects[] = {24, 119, 16, 239, 144, 191, 0, 79, 144, 191, 176, 255, 152, 191, 88, 167, 255};
QZ_MACHDATA u32 sScdCommandFlags[] = {0, 0, 0, BTLVIN_BUTTON_BACK_CANCEL};
QZ_MACHDATA s32 sScdCommandFlash[] = {1 << 4, 1 << 5, 1 << 6, 1 << 7};
QZ_MACHDATA BtlvInputKeyRow sScdCommandKeys[] = {
    {{0, 0, 0, 0, -1, -1}, SCD_N, 3, SCD_N, SCD_N, 0, -3},
    {{1, 1, 1, 1, -1, -1}, 0, SCD_N, SCD_N, 3, 1, -3},
    {{2, 2, 2, 2, -1, -1}, 0, SCD_N, 3, SCD_N, 2, -3},
    {{3, 3, 3, 3, -1, -1}, 0, SCD_N, 1, 2, 3, -3},
};
QZ_MACHDATA u8 sScdMoveRects[] = {8,   63,  0,  127, 8,   63,  128, 255, 64,  119, 0,   127, 64, 119,
                                  128, 255, 160, 191, 64, 191, 160, 191, 192, 255, 255};
QZ_MACHDATA u32 sScdMoveFlags[] = {0, 0, 0, 0, BTLVIN_BUTTON_CANCEL, 0};
QZ_MACHDATA s32 sScdMoveFlash[] = {1 << 9, 1 << 10, 1 << 11, 1 << 12, 1 << 13, 1 << 14};
QZ_MACHDATA BtlvInputKeyRow sScdMoveKeys[] = {
    {{0, 0, 0, 0, -1, -1}, SCD_N, 2, SCD_N, 1, 0, 4},
    {{1, 1, 1, 1, -1, -1}, SCD_N, 3, 0, SCD_N, 1, 4},
    {{2, 2, 2, 2, -1, -1}, 0, 4, SCD_N, 3, 2, 4},
    {{3, 3, 3, 3, -1, -1}, 1, 4, 2, SCD_N, 3, 4},
    {{4, 4, 4, 4, -1, -1}, -2, SCD_N, SCD_N, 5, 4, 4},
    {{5, 5, 5, 5, -1, -1}, -3, SCD_N, 4, SCD_N, 5, 4},
};
// Two panels a row in a double battle, three in a triple; the button after
// the last panel is cancel, and B's row stands for it.
QZ_MACHDATA u8 sScdTargetRects[2][4 * 7 + 1] = {
    {8, 79, 0, 127, 8, 79, 128, 255, 88, 151, 0, 127, 88, 151, 128, 255, 160, 191, 64, 191, 255},
    {8, 79, 0, 84, 8, 79, 85, 170, 8, 79, 171, 255, 88, 151, 0, 84, 88, 151, 85, 170, 88, 151, 171, 255, 160, 191,
     64, 191, 255},
};
QZ_MACHDATA u32 sScdTargetFlags[2][7] = {{0, 0, 0, 0, BTLVIN_BUTTON_CANCEL}, {0, 0, 0, 0, 0, 0, BTLVIN_BUTTON_CANCEL}};
QZ_MACHDATA s32 sScdTargetFlash[7] = {1 << 7, 1 << 8, 1 << 9, 1 << 10, 1 << 11, 1 << 12, 1 << 13};
QZ_MACHDATA BtlvInputKeyRow sScdTargetKeys[2][7] = {
    {{{0, 0, 0, 0, -1, -1}, SCD_N, 2, SCD_N, 1, 0, 4},
     {{1, 1, 1, 1, -1, -1}, SCD_N, 3, 0, SCD_N, 1, 4},
     {{2, 2, 2, 2, -1, -1}, 0, 4, SCD_N, 3, 2, 4},
     {{3, 3, 3, 3, -1, -1}, 1, 4, 2, SCD_N, 3, 4},
     {{4, 4, 4, 4, -1, -1}, -2, SCD_N, SCD_N, SCD_N, 4, 4}},
    {{{0, 0, 0, 0, -1, -1}, SCD_N, 3, SCD_N, 1, 0, 6},
     {{1, 1, 1, 1, -1, -1}, SCD_N, 4, 0, 2, 1, 6},
     {{2, 2, 2, 2, -1, -1}, SCD_N, 5, 1, SCD_N, 2, 6},
     {{3, 3, 3, 3, -1, -1}, 0, 6, SCD_N, 4, 3, 6},
     {{4, 4, 4, 4, -1, -1}, 1, 6, 3, 5, 4, 6},
     {{5, 5, 5, 5, -1, -1}, 2, 6, 4, SCD_N, 5, 6},
     {{6, 6, 6, 6, -1, -1}, -4, SCD_N, SCD_N, SCD_N, 6, 6}},
};
QZ_MACHDATA BtlvInputButtonSet sScdCommandButtons = {sScdCommandRects, sScdCommandFlags, sScdCommandFlash};
QZ_MACHDATA BtlvInputButtonSet sScdMoveButtons = {sScdMoveRects, sScdMoveFlags, sScdMoveFlash};
QZ_MACHDATA BtlvInputButtonSet sScdTargetButtons[2] = {{sScdTargetRects[0], sScdTargetFlags[0], sScdTargetFlash},
                                                       {sScdTargetRects[1], sScdTargetFlags[1], sScdTargetFlash}};

namespace {
BOOL ScdTriple(const BtlvScd *scd) { return scd->main && BtlSetup_GetBattleStyle(scd->main) == 2; }
u32 ScdViewPos(const BtlvScd *scd, const BattleVren *vren) {
  return scd->main && vren ? VrenIDToViewPos(scd->main, scd->container, GetVrenID(vren)) : 0;
}
// The page's decision this frame, or -1 while the user has not decided.
s32 ScdPoll(BtlvScd *scd, const BtlvInputButtonSet *buttons, const BtlvInputKeyRow *keys) {
  return scd->input ? BtlvInput_CheckInput(scd->input, buttons, keys) : -1;
}
void ScdFillMovePage(BtlvScd *scd, BattleVren *vren) {
  BtlvInputMoveParams &p = scd->moves;
  p = {};
  for (u32 s = 0; s < BTLVIN_MOVE_SLOTS && vren; s++) {
    p.moves[s] = MoveGetID(vren, s);
    p.pp[s] = (u8)GetMovePP(vren, s);
    p.maxPP[s] = (u8)(GetMovePP(vren, s) + GetMovePPUsed(vren, s));
  }
  p.viewPos = ScdViewPos(scd, vren);
  p.transformed = vren && TransformCheck(vren);
}
// A decided move button written into the action as the controller's action.
void ScdMoveDecided(BtlvScd *scd, s32 decided) {
  u32 *action = scd->action;
  BattleVren *vren = scd->vren;
  const s32 b = decided & ~(s32)BTLVIN_DECISION_WITH_L;
  scd->page = BTLVIN_SCREEN_STANDBY;
  sPageResult[BTLV_PAGE_MOVE] = b;
  if (!action || !vren) return;
  if (b == BTLVIN_BUTTON_MOVE_CANCEL) {
    BattleAction_SetNull(action);
  } else if (b == BTLVIN_BUTTON_MOVE_EXTRA) {
    BattleAction_SetShift(action);
  } else if (b >= BTLVIN_BUTTON_MOVE_0 && b <= BTLVIN_BUTTON_MOVE_3) {
    sMoveSlot = (u32)b;
    BattleAction_SetFightParam(action, MoveGetID(vren, (u32)b), GetSideFromVrenID(GetVrenID(vren)) ^ 1);
    if (decided & BTLVIN_DECISION_WITH_L) BattleAction_SetMoveInfoFlag(action);
  }
}
// The move page shown and awaited, unless a case queued its answer.
void ScdOpenMovePage(BtlvScd *scd, s32 answer, u32 from) {
  if (answer != BTLV_ANSWER_NONE || !scd->input) {
    scd->page = BTLVIN_SCREEN_STANDBY;
    OpenMovePage(answer, from);
    return;
  }
  sPageResult[BTLV_PAGE_MOVE] = BTLV_ANSWER_HOLD;
  ScdFillMovePage(scd, sMoveUser);
  scd->page = BTLVIN_SCREEN_MOVE;
  BtlvInput_SetScreen(scd->input, BTLVIN_SCREEN_MOVE, &scd->moves);
}
} // namespace

// Stand in for the lower screen's command page: the queued command, else
// the page's decided button (fight 1, bag 2, party 3, run or back 4).
void BtlvScd_StartCommandSelect(BtlvScd *scd, BattleVren *vren, u32 argument, u32 energy, u32 *action) {
  ViewCall("BtlvScd_StartCommandSelect", argument, energy);
  scd->vren = vren;
  scd->action = action;
  const s32 a = NextAnswer(BTLV_PAGE_COMMAND);
  if (a != BTLV_ANSWER_NONE || !scd->input) {
    scd->page = BTLVIN_SCREEN_STANDBY;
    scd->result = a == BTLV_ANSWER_NONE ? 1u : a < 0 ? 0u : (u32)a;
    return;
  }
  BtlvInputCommandParams &p = scd->command;
  p = {};
  p.backMode = argument ? 1 : 0;
  p.viewPos = ScdViewPos(scd, vren);
  p.shooterEnergy = (u8)energy;
  scd->result = 0;
  scd->page = BTLVIN_SCREEN_COMMAND;
  BtlvInput_SetScreen(scd->input, BTLVIN_SCREEN_COMMAND, &p);
}
// Stand in for the lower screen's command page: 0 while it waits.
u32 BtlvScd_GetCommandResult(BtlvScd *scd) {
  if (scd->page == BTLVIN_SCREEN_COMMAND) {
    const s32 b = ScdPoll(scd, &sScdCommandButtons, sScdCommandKeys);
    if (b >= 0) {
      scd->result = (u32)(b & ~(s32)BTLVIN_DECISION_WITH_L) + 1;
      scd->page = BTLVIN_SCREEN_STANDBY;
    }
  }
  return scd->result;
}
// Stand in for the lower screen: nothing pending; a held page lets go.
void BtlvScd_CancelProcs(BtlvScd *scd) {
  ViewCall("BtlvScd_CancelProcs");
  gBtlvPageHeld = 0;
  scd->page = BTLVIN_SCREEN_STANDBY;
}
// Stand in for the lower screen's move page: the queued slot, else the page's decision.
void BtlvScd_StartMoveSelect(BtlvScd *scd, BattleVren *vren, u32 *action) {
  ViewCall("BtlvScd_StartMoveSelect");
  sMoveUser = vren;
  sMoveAction = action;
  scd->vren = vren;
  scd->action = action;
  ScdOpenMovePage(scd, NextAnswer(BTLV_PAGE_MOVE), 0);
}
// Stand in for the lower screen's rotation page: as the move page, for the front creature.
void BtlvScd_StartRotationSelect(BtlvScd *scd, BattleParty *party, u32 *action) {
  ViewCall("BtlvScd_StartRotationSelect");
  sMoveUser = party ? BattleParty_GetVren(party, 0) : nullptr;
  sMoveAction = action;
  scd->page = BTLVIN_SCREEN_STANDBY;
  OpenMovePage(NextAnswer(BTLV_PAGE_MOVE), 0);
}
// Stand in for the lower screen's move page taken up again: the queued slot, else the page's decision.
void BtlvScd_ResumeMoveSelect(BtlvScd *scd) {
  ViewCall("BtlvScd_ResumeMoveSelect");
  scd->vren = sMoveUser;
  scd->action = sMoveAction;
  ScdOpenMovePage(scd, NextAnswer(BTLV_PAGE_MOVE), sMoveSlot + 1);
}
// Stand in for the lower screen's move pages: done unless held or awaited.
BOOL BtlvScd_IsDone(BtlvScd *scd) {
  if (scd->page == BTLVIN_SCREEN_MOVE) {
    const s32 b = ScdPoll(scd, &sScdMoveButtons, sScdMoveKeys);
    if (b >= 0) ScdMoveDecided(scd, b);
  }
  return sPageResult[BTLV_PAGE_MOVE] != BTLV_ANSWER_HOLD;
}
// Stand in for the lower screen's target page: the queued position, else
// the panel decided (the foes above, the player's side below).
void BtlvScd_StartTargetSelect(BtlvScd *scd, BattleVren *vren, u32 *action) {
  ViewCall("BtlvScd_StartTargetSelect");
  scd->vren = vren;
  scd->action = action;
  const s32 a = NextAnswer(BTLV_PAGE_TARGET);
  if (a != BTLV_ANSWER_NONE || !scd->input) {
    scd->page = BTLVIN_SCREEN_STANDBY;
    sPageResult[BTLV_PAGE_TARGET] = a;
    if (a >= 0 && action) BattleAction_ChangeFightTargetPos(action, (u32)a);
    return;
  }
  const BOOL triple = ScdTriple(scd);
  const u32 perRow = triple ? 3 : 2;
  BtlvInputTargetParams &p = scd->targets;
  p = {};
  for (u32 i = 0; i < 2 * perRow; i++) {
    const u32 pos = i < perRow ? 2 * i + 1 : 2 * (i - perRow);
    scd->targetPos[i] = (u8)pos;
    BattleVren *c = scd->container ? VoskCon_GetPosVren(scd->container, pos) : nullptr;
    if (!c) continue;
    p.panels[i].present = 1;
    p.panels[i].creature = c;
    p.panels[i].kind = (u8)((i < perRow ? 2 : 1) | (IsFainted(c) || c == vren ? 0 : 4));
  }
  p.viewPos = (u8)ScdViewPos(scd, vren);
  sPageResult[BTLV_PAGE_TARGET] = BTLV_ANSWER_HOLD;
  scd->page = BTLVIN_SCREEN_TARGET;
  BtlvInput_SetScreen(scd->input, BTLVIN_SCREEN_TARGET, &p);
}
// Stand in for the lower screen's target page: done unless held or awaited.
BOOL BtlvScd_IsTargetSelectDone(BtlvScd *scd) {
  if (scd->page == BTLVIN_SCREEN_TARGET) {
    const u32 t = ScdTriple(scd) ? 1 : 0, panels = t ? 6 : 4;
    const s32 b = ScdPoll(scd, &sScdTargetButtons[t], sScdTargetKeys[t]);
    if (b >= 0) {
      scd->page = BTLVIN_SCREEN_STANDBY;
      const u32 d = (u32)(b & ~(s32)BTLVIN_DECISION_WITH_L);
      if (d < panels) {
        sPageResult[BTLV_PAGE_TARGET] = scd->targetPos[d];
        if (scd->action) BattleAction_ChangeFightTargetPos(scd->action, scd->targetPos[d]);
      } else {
        sPageResult[BTLV_PAGE_TARGET] = BTLV_ANSWER_BACK;
      }
    }
  }
  return sPageResult[BTLV_PAGE_TARGET] != BTLV_ANSWER_HOLD;
}
// Stand in for the lower screen's target page: a target was chosen, unless back.
BOOL BtlvScd_IsTargetChosen(BtlvScd *) { return sPageResult[BTLV_PAGE_TARGET] != BTLV_ANSWER_BACK; }
// Stand in for the lower screen: on standby.
void BtlvScd_ResetScreenIfShown(BtlvScd *scd) {
  ViewCall("BtlvScd_ResetScreenIfShown");
  scd->page = BTLVIN_SCREEN_STANDBY;
  if (scd->input && BtlvInput_GetScreen(scd->input) != BTLVIN_SCREEN_STANDBY)
    BtlvInput_SetScreen(scd->input, BTLVIN_SCREEN_STANDBY, nullptr);
}
// Stand in for the lower screen: no input to stop; a held page lets go.
void BtlvScd_ForceQuitInput(BtlvScd *scd) {
  ViewCall("BtlvScd_ForceQuitInput");
  gBtlvPageHeld = 0;
  scd->page = BTLVIN_SCREEN_STANDBY;
  if (scd->input) BtlvInput_SetScreen(scd->input, BTLVIN_SCREEN_STANDBY, nullptr);
}
// Stand in for the lower screen: stopped.
BOOL BtlvScd_IsForceQuitInputDone(BtlvScd *) { return TRUE; }
// Stand in for the lower screen's rotation page: none.
void BtlvScd_ShowRotationScreen(BtlvScd *, void *) { ViewCall("BtlvScd_ShowRotationScreen"); }
// Stand in for the lower screen's rotation page: the queued direction, else 1.
BOOL BtlvScd_PollRotationInput(BtlvScd *, u8 *direction) {
  BtlViewAnswers &q = gBtlRotationAnswers;
  const u8 d = q.read < q.count && q.read < sizeof q.values ? q.values[q.read++] : (u8)1;
  if (direction) *direction = d;
  return TRUE;
}
// Stand in for the lower screen's rotation page: none.
void BtlvScd_HideRotationScreen(BtlvScd *) { ViewCall("BtlvScd_HideRotationScreen"); }
// Stand in for the lower screen's yes/no page: the queued answer, else yes,
// except that the switch offer (its buttons the interface's texts 6 and 7)
// is declined, so a battle goes on as it stands.
void BtlvScd_ShowYesNo(BtlvScd *scd, BtlvYesNoWork *question) {
  ViewCall("BtlvScd_ShowYesNo", question->canCancel);
  const s32 a = NextAnswer(BTLV_PAGE_YESNO);
  if (a != BTLV_ANSWER_NONE) {
    sPageResult[BTLV_PAGE_YESNO] = a;
    return;
  }
  BOOL switchOffer = TRUE;
  for (u32 i = 0; i < 2; i++) {
    if (!question->labels[i]) {
      switchOffer = FALSE;
      continue;
    }
    Btlv_StringParam offer;
    Btlv_StringParam_Setup(&offer, BTLV_STR_UI, (u16)(6 + i));
    QJL_StrBuf *text = QJL_StrBufCreate(BTLV_YESNO_CHARS, scd->heap);
    BtlvCore_MakeString(&offer, text);
    if (!QJL_StrBufCmp(text, question->labels[i])) switchOffer = FALSE;
    QJL_StrBufFree(text);
  }
  sPageResult[BTLV_PAGE_YESNO] = switchOffer ? 1 : 0;
}
// Stand in for the lower screen's yes/no page: answered unless held.
BOOL BtlvScd_PollYesNo(BtlvScd *, u8 *answer) {
  if (sPageResult[BTLV_PAGE_YESNO] < 0) return FALSE;
  if (answer) *answer = (u8)sPageResult[BTLV_PAGE_YESNO];
  return TRUE;
}
// Stand in for the lower screen's fade: done at once.
void BtlvScd_StartFadeOut(BtlvScd *, BOOL fromFull) { ViewCall("BtlvScd_StartFadeOut", fromFull); }
// Stand in for the lower screen's fade: done at once.
void BtlvScd_StartFadeIn(BtlvScd *) { ViewCall("BtlvScd_StartFadeIn"); }
// Stand in for the lower screen's fade: done.
BOOL BtlvScd_IsFadeDone(BtlvScd *) { return TRUE; }
// Stand in for the lower screen's fade: nothing to free.
void BtlvScd_OnFadeOutDone(BtlvScd *) {}
// Stand in for the lower screen's fade: nothing to load.
void BtlvScd_OnFadeInStart(BtlvScd *) {}
// Stand in for the recorder page: none.
void BtlvScd_ShowRecorderScreen(BtlvScd *, BtlvRecorderParam *recorder) {
  ViewCall("BtlvScd_ShowRecorderScreen", recorder->chapter, recorder->chapterShown, recorder->messageKind);
}
// Stand in for the recorder page: the press a test queued, else none.
QZ_MACHBSS s32 gBtlvRecorderPress;  // the button + 1; 0 none
s32 BtlvScd_CheckRecorderInput(BtlvScd *) {
  const s32 press = gBtlvRecorderPress - 1;
  gBtlvRecorderPress = 0;
  return press;
}
// Stand in for the audience-type icons: none.
void BtlvScd_SetTypeIconVisible(BtlvScd *, BOOL visible, u32 index, u32) {
  ViewCall("BtlvScd_SetTypeIconVisible", visible, index);
}
// Stand in for the audience-type icons: none.
void BtlvScd_StartTypeIconAnim(BtlvScd *, u32 index) { ViewCall("BtlvScd_StartTypeIconAnim", index); }
// Stand in for the audience-type icons: none.
u32 BtlvScd_GetTypeMask(BtlvScd *) { return 0; }

// Stand in for the effect system: no sprites to swap.
void BtlvEffect_SwapVoskel(u32 a, u32 b) { EffectStarted("BtlvEffect_SwapVoskel", a, b); }
// Stand in for the effect system: no stage to turn.
void BtlvEffect_StartRotation(u32 direction, u32 side, BOOL animate) {
  EffectStarted("BtlvEffect_StartRotation", direction, side, animate);
}
// Stand in for the effect system: no gauges.
void BtlvEffect_SetGaugeStatus(u32 status, u32 view) { ViewCall("BtlvEffect_SetGaugeStatus", status, view); }
// Stand in for the effect system: no music change.
void BtlvEffect_PlayBgm(u32 bgm) { ViewCall("BtlvEffect_PlayBgm", bgm); }
// Stand in for the studio sprites: none.
void BtlvClact_SetGauge(void *, u32 count, u32 value) { ViewCall("BtlvClact_SetGauge", count, value); }
// Stand in for the studio sprites: none.
void BtlvClact_ShowPopup(void *, u32 kind, QJL_Font *) { ViewCall("BtlvClact_ShowPopup", kind); }
// Stand in for the studio sprites: no pop-up.
BOOL BtlvClact_IsPopupShowing(void *) { return FALSE; }

// Stand in for the battle party list: closes at once on the queued or the
// case's pick, else on the first living creature behind the front; a list
// refilling the field after a faint or mid-turn takes the next living ones
// too, as many as its client asks for. The item's target is the one the
// bag's answer names. A barred switch list shows but takes no one; held, it
// closes with no one when the timer runs out.
BPlistWork *BPlistMain_Start(BtlvPartyListParam *param) {
  ViewCall("BPlistMain_Start", param->listType, param->item);
  const BOOL itemTarget = param->listType == BTLV_LIST_ITEM_TARGET;
  s32 a = BTLV_ANSWER_NONE;
  if (itemTarget && gBtlvBagTarget) a = gBtlvBagTarget - 1;
  else if (!itemTarget) a = NextAnswer(BTLV_PAGE_PARTY);
  if (a == BTLV_ANSWER_HOLD) {
    gBtlvHeldFinished = &param->finished;
    return nullptr;
  }
  const BOOL switchList = !itemTarget && param->listType != BTLV_LIST_FORGET_MOVE &&
                          param->listType != BTLV_LIST_MOVE_INFO;
  u8 taken[BTL_PARTY_MAX] = {};
  for (u8 pre : param->preselected)
    if (pre < BTL_PARTY_MAX) taken[pre] = 1;
  // The first living creature (not an egg) behind the front not taken yet.
  auto nextLiving = [&]() -> u32 {
    const u32 count = param->party ? VoskParty_GetVskCount(param->party) : 0;
    for (u32 i = param->frontCount; i < count && i < BTL_PARTY_MAX; i++) {
      PartyVsk *c = VoskParty_GetVsk(param->party, i);
      if (!taken[i] && !VoskParty_GetParam(c, 76, nullptr) && VoskParty_GetParam(c, 160, nullptr)) return i;
    }
    return BTL_PARTY_MAX;
  };
  u32 pick = a >= 0 ? (u32)a : gBtlvListPick;
  if (a < 0 && !pick) pick = nextLiving();
  if (switchList && param->option) pick = BTL_PARTY_MAX;
  param->results[0] = pick < BTL_PARTY_MAX ? (u8)pick : (u8)255;
  param->selectedIndex = (u8)(pick < BTL_PARTY_MAX ? pick : (u32)BTL_PARTY_MAX);
  const BOOL refill = switchList && param->listType != 0 && !param->option;
  if (refill && pick < BTL_PARTY_MAX) {
    taken[pick] = 1;
    for (u32 r = 1; r < BTLV_PARTY_RESULTS; r++) {
      const u32 next = nextLiving();
      if (next >= BTL_PARTY_MAX) break;
      taken[next] = 1;
      param->results[r] = (u8)next;
    }
  }
  param->finished = 1;
  return nullptr;
}
// Stand in for the battle timer: the command timer runs out while a page is
// held, and a held bag or party list then closes.
BOOL BtlvEffect_IsTimeUp(u32 timer) {
  if (timer != 1 || !gBtlvPageHeld) return FALSE;
  if (gBtlvHeldFinished) {
    *gBtlvHeldFinished = 1;
    gBtlvHeldFinished = nullptr;
    gBtlvPageHeld = 0;
  }
  return TRUE;
}
// Stand in for the studio's scenario screen: ends at once.
void BScenarioMain_Start(BtlvScenarioParam *param) {
  ViewCall("BScenarioMain_Start", param->value);
  param->finished = 1;
}
// Stand in for the studio's choice screen: ends at once.
void BChoiceMain_Start(BtlvChoiceParam *param) {
  ViewCall("BChoiceMain_Start", param->count);
  param->finished = 1;
}

} // namespace QZ_NS

// The infrared menu. Each state runs once a frame; a press on a touch area
// goes to the current menu's handler, which sets the mode and names the
// state that follows the pressed button's animation.
#include "m2/irc_menu.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/battle_box.h"
#include "m2/bmn.h"
#include "m2/config.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_irc.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/snd.h"
#include "m2/text_speed.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace QZ_NS {

// Runs the infrared menu as a process: IrcMenu_Init sets up the work area and a fade in,
// IrcMenu_Main calls the function held in the state field, and IrcMenu_End hands the result to the
// event. A screen has one state that installs its touch areas and one that waits, while its touch
// handler picks the way on. The mode field is shared by all of them: it selects the next question,
// tells the battle box screen where its back button leads, and is the final result. A null state
// ends the process.
QZ_MACHDATA PROC_FUNCTIONS IRC_MENU_PROC = {IrcMenu_Init, IrcMenu_Main, IrcMenu_End};

// Four bytes a rectangle: 36 bytes hold the eight areas that TouchMain handles plus an end row.
QZ_MACHDATA u8 sTouchRectsA[36];
QZ_ASSET(QZ_GAME_CODE, "irc_menu_sTouchRectsA", sTouchRectsA, "u8")
QZ_MACHDATA u8 sTouchRects2[16];
QZ_ASSET(QZ_GAME_CODE, "irc_menu_sTouchRects2", sTouchRects2, "u8")
QZ_MACHDATA u8 sTouchRects3[24];
QZ_ASSET(QZ_GAME_CODE, "irc_menu_sTouchRects3", sTouchRects3, "u8")
QZ_MACHDATA u8 sBattleBoxTouchRects[16];
QZ_ASSET(QZ_GAME_CODE, "irc_menu_sBattleBoxTouchRects", sBattleBoxTouchRects, "u8")
// The save question's two items (top, bottom, left, right; 0xFF ends).
QZ_MACHDATA u8 sIrcMenuYesNoTouchRects[12];
QZ_ASSET(QZ_GAME_CODE, "irc_menu_sIrcMenuYesNoTouchRects", sIrcMenuYesNoTouchRects, "u8")
QZ_MACHDATA u16 sIrcMenuSaveFailedMessage[1];
QZ_ASSET(QZ_GAME_CODE, "irc_menu_sIrcMenuSaveFailedMessage", sIrcMenuSaveFailedMessage, "u16")

namespace {

enum : u32 {
  PARENT_HEAP = 1,
  SE_DECIDE = 1850,
  SE_BACK = 1851,
  SE_PAGE = 1351,
  MSG_TRADE_TOO_FEW = 44,
  MSG_SAVE_QUESTION = 25,
  MSG_SAVE_OTHER = 45,
  MSG_SAVING = 28,
  AVENUE_IRC_ACTIVITY = 30,
  MODE_BATTLE = 1,
  MODE_MULTI = 5,
  MODE_TRADE = 6,
  MODE_COMPAT = 8,
  MODE_FRIEND = 7,
  MODE_BACK = 12,
  WIPE_STEPS = 6,
};

void StateMain(IrcMenuWork *w);
void StatePlayerCount(IrcMenuWork *w);
void StateBattleType(IrcMenuWork *w);
void StateBattleBox(IrcMenuWork *w);
void StateExit(IrcMenuWork *w);
void StateSaveQuestion(IrcMenuWork *w);

// Only records the press. RunButtons acts on it after QJL_BMN_Main has returned, so a handler can
// delete the manager without pulling it away from under its own callback.
void Pressed(u32 button, u32 event, void *arg) {
  if (event != QJL_BMN_EVENT_TOUCH) return;
  IrcMenuWork *w = (IrcMenuWork *)arg;
  w->lastButton = button;
  w->pressed = 1;
}

// The press goes to the handler once the button manager is done with the
// frame: the handler may replace the manager.
void RunButtons(IrcMenuWork *w) {
  if (!w->buttons) return;
  // Cleared before the manager runs, so a press from an earlier frame is not dispatched again.
  w->pressed = 0;
  QJL_BMN_Main(w->buttons);
  if (w->pressed && w->touch) w->touch(w, w->lastButton);
}

// Replaces the current manager, deleting the old one first. A null table leaves no manager at all,
// and RunButtons then does nothing, which is how messages, animations and the exit shut out
// touches.
void UseTouch(IrcMenuWork *w, const u8 *table, IrcMenuTouch handler) {
  if (w->buttons) QJL_BMN_Delete(w->buttons);
  w->buttons = table ? QJL_BMN_Create(table, Pressed, w, w->heapId) : nullptr;
  w->touchTable = table;
  w->touch = handler;
}

// The pressed button's animation: the next state runs once it has ended.
void StateAnimation(IrcMenuWork *w) { w->state = w->afterAnimation; }
// With a press in frame N, StateAnimation runs in N+1 and the state given here in N+2. The buttons
// are gone from frame N on, so a second press cannot change the mode in between.
void Animate(IrcMenuWork *w, IrcMenuState next) {
  UseTouch(w, nullptr, nullptr);
  w->afterAnimation = next;
  w->state = StateAnimation;
}

void StateMessage(IrcMenuWork *w) {
  if (!QJL_HIDIsTouchPressed()) return;
  QJL_SndSEPlay(SE_PAGE);
  w->msgId = 0;
  w->state = w->afterMessage;
}
// Must be the last thing a handler does with the state: a later Animate would replace StateMessage
// and the message would not wait for a touch.
void ShowMessage(IrcMenuWork *w, u32 msg, IrcMenuState then) {
  UseTouch(w, nullptr, nullptr);
  w->msgId = msg;
  w->afterMessage = then;
  w->state = StateMessage;
}

bool BoxHoldsFirst(IrcMenuWork *w) {
  return BattleBoxSave_HasVsk(getBattleBox(GameData_GetSaveControl(w->gameData))) == TRUE;
}

// The box question is put only if there is something in the box to choose; otherwise the menu
// leaves straight away with the mode already set.
IrcMenuState AfterBattleChoice(IrcMenuWork *w) { return BoxHoldsFirst(w) ? StateBattleBox : StateExit; }

void Undim(IrcMenuWork *w) { w->dimmed = 0; }

// ---------------------------------------------------------------- the main menu

IrcMenuState AfterMain(IrcMenuWork *w) {
  // Going back is tested first, so leaving the menu does not raise the save question.
  if (w->mode == (s32)MODE_BACK) return StateExit;
  if (Config_GetSaveBeforeIR(SaveControl_GetBlockPtr(GameData_GetSaveControl(w->gameData), OPTIONS_BLOCK)))
    return StateSaveQuestion;
  return w->mode == (s32)MODE_BATTLE ? StatePlayerCount : StateExit;
}

// Lets AfterMain run as a state of its own, after the animation, because its answer depends on the
// save option as well as on the mode.
void AfterMainState(IrcMenuWork *w) { w->state = AfterMain(w); }

// Some choices own two areas, such as 0 and 5 for battle, so both numbers lead to the same mode.
void TouchMain(IrcMenuWork *w, u32 rect) {
  switch (rect) {
  case 0: case 5:
    QJL_SndSEPlay(SE_DECIDE);
    w->mode = MODE_BATTLE;
    break;
  case 1: case 6:
    QJL_SndSEPlay(SE_DECIDE);
    // Eggs do not count: one hatched member and five eggs give 1, and the trade is refused. The
    // return skips Animate, so the message state stands, and the mode is left as it was.
    if (howManyPartyVosksAreNotEggs(GameData_GetParty(w->gameData)) <= 1) {
      ShowMessage(w, MSG_TRADE_TOO_FEW, StateMain);
      return;
    }
    w->mode = MODE_TRADE;
    break;
  case 2:
    QJL_SndSEPlay(SE_DECIDE);
    w->mode = MODE_COMPAT;
    break;
  case 3: case 7:
    QJL_SndSEPlay(SE_DECIDE);
    w->mode = MODE_FRIEND;
    break;
  case 4:
    QJL_SndSEPlay(SE_BACK);
    w->mode = MODE_BACK;
    break;
  default:
    return;
  }
  Animate(w, AfterMainState);
}

// Shared by the four button screens. It names no next state itself; it repeats each frame until
// the installed handler changes the state.
void WaitMain(IrcMenuWork *w) { RunButtons(w); }

void StateMain(IrcMenuWork *w) {
  UseTouch(w, sTouchRectsA, TouchMain);
  w->state = WaitMain;
}

// ---------------------------------------------------------------- a battle's questions

void TouchPlayerCount(IrcMenuWork *w, u32 rect) {
  switch (rect) {
  case 0:
    QJL_SndSEPlay(SE_DECIDE);
    Animate(w, StateBattleType);
    break;
  case 1:
    QJL_SndSEPlay(SE_DECIDE);
    // Set before the box question, since TouchBattleBox reads this mode to tell which screen it
    // was reached from.
    w->mode = MODE_MULTI;
    Animate(w, AfterBattleChoice(w));
    break;
  case 2:
    QJL_SndSEPlay(SE_BACK);
    w->mode = MODE_BACK;
    Animate(w, StateMain);
    break;
  default: break;
  }
}

void StatePlayerCount(IrcMenuWork *w) {
  UseTouch(w, sTouchRects2, TouchPlayerCount);
  w->state = WaitMain;
}

void TouchBattleType(IrcMenuWork *w, u32 rect) {
  if (rect < 4) {
    QJL_SndSEPlay(SE_DECIDE);
    // Areas 0 to 3 become modes 1 to 4, so area 2 gives 3. None of them reaches MODE_MULTI, which
    // is 5.
    w->mode = (s32)(MODE_BATTLE + rect);
    Animate(w, AfterBattleChoice(w));
  } else if (rect == 4) {
    QJL_SndSEPlay(SE_BACK);
    w->mode = MODE_BACK;
    Animate(w, StatePlayerCount);
  }
}

void StateBattleType(IrcMenuWork *w) {
  UseTouch(w, sTouchRects3, TouchBattleType);
  w->state = WaitMain;
}

void TouchBattleBox(IrcMenuWork *w, u32 rect) {
  switch (rect) {
  case 0: case 1:
    QJL_SndSEPlay(SE_DECIDE);
    w->battleBox = rect == 0 ? IRC_MENU_BOX_BOX : IRC_MENU_BOX_PARTY;
    Animate(w, StateExit);
    break;
  case 2:
    QJL_SndSEPlay(SE_BACK);
    w->battleBox = IRC_MENU_BOX_BACK;
    // Goes back to the screen that led here: the player count for a multi battle, the battle type
    // for the others.
    if (w->mode == (s32)MODE_MULTI) {
      w->mode = MODE_BATTLE;
      Animate(w, StatePlayerCount);
    } else {
      Animate(w, StateBattleType);
    }
    break;
  default: break;
  }
}

void StateBattleBox(IrcMenuWork *w) {
  UseTouch(w, sBattleBoxTouchRects, TouchBattleBox);
  w->state = WaitMain;
}

// ---------------------------------------------------------------- saving first

void AsNo(IrcMenuWork *w) {
  // The common way back from the save question, for a plain no and for both failure messages. It
  // has the shape of a state so that ShowMessage can run it once the message is dismissed.
  Undim(w);
  w->msgId = 0;
  w->mode = MODE_BACK;
  w->state = StateMain;
}

// Stores 1 for yes and 2 for no; 0 is kept for no answer yet. WaitYesNo does the work after
// RunButtons returns.
void TouchYesNo(IrcMenuWork *w, u32 rect) { w->choice = rect == 0 ? 1 : 2; }

// Advances the save by one call a frame. A result that is neither failed nor done leaves the state
// alone, so the next frame calls again.
void StateSaving(IrcMenuWork *w) {
  const u32 r = GameData_UpdateSave(w->gameData);
  if (r == SAVE_STEP_FAILED) {
    // The save did not finish: say so, then back to the choice.
    w->saving = 0;
    ShowMessage(w, sIrcMenuSaveFailedMessage[0], AsNo);
    return;
  }
  if (r != SAVE_STEP_DONE) return;
  w->saving = 0;
  Undim(w);
  w->msgId = 0;
  // The same split as at the end of AfterMain, without asking about saving a second time.
  w->state = w->mode == (s32)MODE_BATTLE ? StatePlayerCount : StateExit;
}

void WaitYesNo(IrcMenuWork *w) {
  RunButtons(w);
  const u8 c = w->choice;
  w->choice = 0;
  if (!c) return;
  UseTouch(w, nullptr, nullptr);
  if (c == 2) {
    // Declining the save returns to the main choices instead of going on unsaved.
    AsNo(w);
  } else if (SaveControl_IsNewGameOverSave(GameData_GetSaveControl(w->gameData)) == 1) {
    ShowMessage(w, MSG_SAVE_OTHER, AsNo);
  } else {
    w->msgId = MSG_SAVING;
    // Marks a save in progress, so that IrcMenu_End cancels it if the process ends before
    // StateSaving sees a result.
    w->saving = 1;
    GameData_StartSave(w->gameData);
    w->state = StateSaving;
  }
}

void StateSaveQuestion(IrcMenuWork *w) {
  w->dimmed = 1;
  w->msgId = MSG_SAVE_QUESTION;
  w->choice = 0;
  UseTouch(w, sIrcMenuYesNoTouchRects, TouchYesNo);
  w->state = WaitYesNo;
}

// ---------------------------------------------------------------- leaving

void WaitCommStopped(IrcMenuWork *w) {
  if (!QJL_WipeIsFinished()) return;
  // Backing out made no exit request, so there is no stop to wait for; any other mode stays here
  // until the boot check reads 0.
  if (w->mode == (s32)MODE_BACK || GameCommSys_BootCheck(GSYS_GetGameCommSystem(w->system)) == 0) w->state = nullptr;
}

void StateExit(IrcMenuWork *w) {
  UseTouch(w, nullptr, nullptr);
  // Stops IrcMenu_Main from trying to boot communication again after the exit request below.
  w->exiting = 1;
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, WIPE_STEPS, 1, w->heapId);
  if (w->mode != (s32)MODE_BACK) GameCommSys_ExitReq(GSYS_GetGameCommSystem(w->system));
  // Modes 1 to 8 count as an activity; MODE_BACK, 12, falls outside the range.
  if (w->mode >= (s32)MODE_BATTLE && w->mode <= (s32)MODE_COMPAT) DideDovuvi_RecordActivity(AVENUE_IRC_ACTIVITY);
  w->state = WaitCommStopped;
}

void StateWipeIn(IrcMenuWork *w) {
  if (QJL_WipeIsFinished()) w->state = StateMain;
}

} // namespace

int IrcMenu_Init(QJL_Proc *proc, int *, void *param, void *) {
  QJL_HeapCreateChild(PARENT_HEAP, IRC_MENU_HEAP, IRC_MENU_HEAP_SIZE);
  IrcMenuWork *w = (IrcMenuWork *)QJL_ProcInitSubsystem(proc, sizeof(IrcMenuWork), IRC_MENU_HEAP);
  // UseTouch deletes any non-null manager and IrcMenu_End tests the saving flag, so both must
  // start at zero.
  std::memset(w, 0, sizeof *w);
  w->heapId = IRC_MENU_HEAP;
  w->event = (IrcEventWork *)param;
  w->system = EventIRC_GetGameSystem(w->event);
  w->gameData = GSYS_GetGameData(w->system);
  // The result if the menu ends before a choice is made.
  w->mode = MODE_BACK;
  QJL_WipeSet(0, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, WIPE_STEPS, 1, w->heapId);
  w->state = StateWipeIn;
  return 1;
}

int IrcMenu_Main(QJL_Proc *, int *, void *, void *work) {
  IrcMenuWork *w = (IrcMenuWork *)work;
  if (w->state) w->state(w);
  w->scroll--;
  if (!w->exiting) GSYS_TryBootGameComm(w->system);
  // Checked after the state has run and only between wipes. A state that is already null is left
  // alone, so a finished choice keeps its mode.
  if (w->state && QJL_WipeIsFinished() && GSYS_IsLowBatteryHaloxOff(w->system)) {
    w->mode = MODE_BACK;
    w->state = nullptr;
  }
  return w->state == nullptr ? 1 : 0;
}

int IrcMenu_End(QJL_Proc *proc, int *, void *, void *work) {
  IrcMenuWork *w = (IrcMenuWork *)work;
  // Returning 0 asks for another call, which holds the clean-up back until the screen wipe is
  // over.
  if (!QJL_WipeIsFinished()) return 0;
  if (w->saving) GameData_CancelSave(w->gameData);
  if (w->buttons) QJL_BMN_Delete(w->buttons);
  // The results are passed on before the release below, because the work area lies in the heap
  // that is about to go.
  EventIRC_SetMode(w->event, (u32)w->mode);
  w->event->battleBox = w->battleBox == IRC_MENU_BOX_BOX ? 1 : 0;
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(IRC_MENU_HEAP);
  return 1;
}

} // namespace QZ_NS

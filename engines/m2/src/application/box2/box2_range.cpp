// The arrange mode's range tool: a rectangle of creatures marked by touch or
// by keys, in the tray or in the party frame, picked up whole and put down
// in the tray, in another box through the box list, or into the party. The
// tool runs beside the box list (steps 35-40) or beside the party frame at
// the right (steps 41-44).
#include "m2/box2_seq.h"

#include "base/machine_mem.h"

#include "m2/box_save.h"
#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {
// Works as a chain of steps: a step function returns its own number to be called again, or another
// number to hand control on. Steps that wait for a frame to slide count their phases in
// app->subStep, which has to be back at 0 when another step takes over. sys->holdState carries the
// range from marking to picked up to dropped and survives a change between box list and party
// frame. Key drops and touch drags both end in Box2Seq_RangeMoveEnd, which applies the move and
// goes on to sys->nextStep.
enum : u32 {
  WINDOW_MSG = 24,
  WINDOW_LOCK = 27,
  STEP_START = 35,
  STEP_MAIN = 36,
  STEP_PARTY_OUT = 37,
  STEP_MOVE_END = 38,
  STEP_ERR_CLOSE = 39,
  STEP_PARTY_AWAY = 40,
  STEP_PARTY_IN = 41,
  STEP_PARTY_MAIN = 42,
  STEP_PARTY_SWITCH = 43,
  STEP_PARTY_CLOSE = 44,
  STEP_ARRANGE = 17,
  STEP_ARRANGE_PARTY = 27,
  STEP_QUICK = 20,
  STEP_QUICK_PARTY = 31,
  STEP_QUICK_PARTY_VIEW = 33,
  STEP_BATTLE_BOX_TRAY = 45,
  STEP_BATTLE_BOX_TEAM = 49,
  STEP_SUB_PROC_RETURN = 53,
  STEP_SUMMARY = 89,
  STEP_SEARCH = 91,
  STEP_BOX_MENU = 105,
  TABLE_TRAY = 3,
  TABLE_LIST = 4,
  TABLE_PARTY_VIEW = 5,
  TABLE_PARTY = 6,
  TABLE_BATTLE_TRAY = 13,
  TABLE_BATTLE_TEAM = 14,
  TOOLS_SINGLE = 9,
  TOOLS_RANGE = 11,
  ANIM_CURSOR = 6,
  BUTTON_PARTY = 10,
  BUTTON_LIST = 11,
  BLEND_TRAY = 0x01,
};
enum : u16 {
  SE_CURSOR = 1352,
  SE_CHOSEN = 1356,
  SE_BACK = 1361,
  SE_REFUSED = 1367,
  SE_TOUCH = 1638,
  SE_SLIDE = 1641,
};
// The HOLD_ values are the stages of a range: none, then being marked by keys or by touch, then
// picked, then none again after the drop. CloseMarking is where a marking becomes HOLD_PICKED. The
// MOVE_ values are masks over sys->moveMode, whose low four bits hold the tool.
enum : u8 {
  HOLD_NONE = 0,
  HOLD_KEYS = 1,
  HOLD_PICKED = 2,
  HOLD_TOUCH_TRAY = 3,
  HOLD_TOUCH_PARTY = 4,
  MOVE_TOOL = 0x0F,
  MOVE_MENU_BITS = 0x30,
  MOVE_SINGLE_ENDED = 0x40,
};
enum : u32 { TOOL_SINGLE = 0, TOOL_QUICK = 1 };
} // namespace

static void Se(u16 id) { QJL_SndSEPlay(id); }
static u32 Tool(const Box2SysWork *sys) { return sys->moveMode & MOVE_TOOL; }
// Replaces the low four bits and keeps the flags above them: 0x42 with tool 1 becomes 0x41. A tool
// number above 15 would spill into the flag bits.
static void SetTool(Box2SysWork *sys, u32 tool) { sys->moveMode = (u8)((sys->moveMode & ~MOVE_TOOL) | tool); }
static bool IsParty(u32 pos) { return pos >= BOX2_PARTY_POS && pos < BOX2_HAND_POS; }
static bool BattleBox(const Box2SysWork *sys) { return sys->param->mode == BOX2_MODE_BATTLE_BOX; }

// The cursor mover holds the live position; while there is none, the stored sys->cursorPos stands
// in. The two can differ, so steps copy the live one into cursorPos when they need it kept.
static u32 CursorPos(Box2SysWork *sys) {
  return sys->app->cursorMove ? CursorMove_GetPos(sys->app->cursorMove) : (u32)sys->cursorPos;
}

static void CursorTo(Box2SysWork *sys, u32 pos) {
  if (sys->app->cursorMove) CursorMove_SetPos(sys->app->cursorMove, (u8)pos);
  Box2Ui_PlaceCursorActor(sys, pos);
}

static void CursorVisibleForKeys(Box2SysWork *sys) {
  if (GCTX_HIDIsUsingTouch() != 1 && sys->app->cursorMove) CursorMove_SetCursorVisible(sys->app->cursorMove, TRUE);
}

// Covers tray and party slots alike. Positions from BOX2_HAND_POS up, which include buttons and
// list rows, are turned away before the parameter is read. A tray slot is looked up in the box now
// shown, sys->tray.
static BOOL HasCreature(Box2SysWork *sys, u32 pos) {
  return pos < BOX2_HAND_POS && Box2Main_GetVoskParam(sys, pos, sys->tray, BOX2_P_EXISTS, nullptr) != 0;
}

static u32 SummaryState(Box2SysWork *sys, u32 pos) {
  return HasCreature(sys, pos) ? (u32)BOX2_BUTTON_SHOWN : (u32)BOX2_BUTTON_GREYED;
}

static void NameFrameOff(Box2SysWork *sys) { Box2Obj_ShowBoxNameFrame(sys, 0, 0); }

static void InfoAt(Box2SysWork *sys, u32 pos) {
  if (pos < BOX2_HAND_POS) Box2Main_VoskInfoPut(sys, pos);
  else Box2Main_VoskInfoOff(sys);
}

// Orders the two corners by slot number alone. With six slots to a row, corners 9 and 14 stay as
// they are although their rectangle begins at slot 8, so rangeFrom is not always the top left
// slot.
static void SortRangeEnds(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (app->rangeTo < app->rangeFrom) {
    const u8 t = app->rangeFrom;
    app->rangeFrom = app->rangeTo;
    app->rangeTo = t;
  }
}

// Drops the rectangle without moving the cursor. The stored position becomes BOX2_POS_NONE, so the
// buttons are set from the live cursor if there is a mover, and for no position otherwise.
static void CancelRange(Box2SysWork *sys) {
  Box2Obj_SetRangeAnm(sys, 0);
  sys->cursorPos = BOX2_POS_NONE;
  sys->holdState = HOLD_NONE;
  Box2Ui_SetButtonStates(sys, CursorPos(sys));
}

// Closes a marking: the rectangle's creatures are lifted, or an empty
// rectangle leaves nothing marked.
static void CloseMarking(Box2SysWork *sys, bool party) {
  Box2AppWork *app = sys->app;
  SortRangeEnds(sys);
  // The start slot is asked for separately because the sorted corners need not be the top left and
  // bottom right ones. The party has its own row layout and therefore its own function.
  sys->cursorPos = (u8)(party ? Box2Obj_GetPartyRangeStart(app->rangeFrom, app->rangeTo)
                              : Box2Obj_GetTrayRangeStart(app->rangeFrom, app->rangeTo));
  CursorTo(sys, sys->cursorPos);
  Box2Obj_SetRangeRect(sys, app->rangeFrom, app->rangeTo, 0);
  Box2Obj_GetRangeSize(app->rangeFrom, app->rangeTo, &app->rangeWidth, &app->rangeHeight);
  Box2Main_SetRangeFlags(sys);
  // Leaving here keeps the rule that HOLD_PICKED means at least one creature is held. No icon has
  // been lifted yet, so cancelling the marking is enough.
  if (Box2Main_GetRangeCount(app) == 0) {
    CancelRange(sys);
    return;
  }
  Box2Obj_PickUpRangeIcons(sys, sys->cursorPos, app->rangeWidth, app->rangeHeight);
  Box2Obj_ResetRangeIconPriority(app, sys->cursorPos, app->rangeWidth, app->rangeHeight, 0);
  Box2Bmp_PutRangeCount(sys);
  // While the state is HOLD_PICKED, cursorPos is the rectangle's start slot, and InPicked measures
  // from it together with rangeWidth and rangeHeight. Changing cursorPos before the pick-up would
  // shift the area that answers to a touch.
  sys->holdState = HOLD_PICKED;
  app->cursorReturnPos = sys->cursorPos;
}

// A marking's first corner, by keys or by touch.
static void StartMarking(Box2SysWork *sys, u32 p, u8 state) {
  Box2AppWork *app = sys->app;
  // Both corners begin on the same slot, so a marking closed at once is a rectangle of one slot.
  // Later movement changes rangeTo and leaves rangeFrom as the anchor.
  app->rangeFrom = app->rangeTo = (u8)p;
  Box2Obj_SetRangeRect(sys, p, p, 0);
  Box2Obj_SetRangeAnm(sys, 1);
  sys->holdState = state;
  Box2Ui_SetButtonStates(sys, p);
}

// Notes the source box for a tray slot; for a party slot getTray keeps the value it had. Setting
// rangeKeyFlag to 1 keeps TouchTakesRange from answering for this range, which KeyClose puts into
// the hand itself.
static void StartKeyMarking(Box2SysWork *sys, u32 p) {
  Box2AppWork *app = sys->app;
  if (p < BOX2_TRAY_SLOTS) sys->getTray = sys->tray;
  sys->cursorPos = (u8)p;
  app->rangeKeyFlag = 1;
  StartMarking(sys, p, HOLD_KEYS);
  app->rangeWidth = app->rangeHeight = 1;
}

// Unlike the key version, this sets getTray in both cases: the shown box for the tray,
// BOX2_TRAY_NONE for the party. rangeKeyFlag becomes 0 so that, once the finger is lifted, a
// second touch inside the rectangle can take the range up. cursorPos is left alone until
// CloseMarking sets it.
static void StartTouchMarking(Box2SysWork *sys, u32 p, u8 state) {
  Box2AppWork *app = sys->app;
  InfoAt(sys, p);
  if (app->cursorMove) CursorMove_SetCursorVisible(app->cursorMove, FALSE);
  Box2Obj_ShowCursor(sys, 0);
  NameFrameOff(sys);
  app->rangeKeyFlag = 0;
  sys->getTray = state == HOLD_TOUCH_TRAY ? sys->tray : (u8)BOX2_TRAY_NONE;
  StartMarking(sys, p, state);
}

static void StoreTouchPoint(Box2AppWork *app) {
  u32 x = 0, y = 0;
  QJL_HIDGetTouchPressedPoint(&x, &y);
  app->touchX = (s32)x;
  app->touchY = (s32)y;
}

// Whether a slot of the row layout lies inside the picked rectangle.
static bool InPicked(const Box2SysWork *sys, u32 p, u32 first, u32 rowWidth) {
  const Box2AppWork *app = sys->app;
  // Each pass tests one row of the rectangle. For the tray, first 7 with width 2 and height 2
  // gives rows 7 to 8 and 13 to 14, so slot 13 is inside and slot 9 is not.
  for (u32 i = 0; i < app->rangeHeight; i++) {
    const u32 from = first + rowWidth * i;
    if (p >= from && p < from + app->rangeWidth) return true;
  }
  return false;
}

static u32 RangePickUpKey(Box2SysWork *sys, u32 p, u32 step) {
  sys->cursorPos = (u8)p;
  Box2Obj_SetIconPriority(sys->app, BOX2_HAND_POS, FALSE);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMoveGetKey, step);
}

static u32 RangePickUpTouched(Box2SysWork *sys, u32 step) {
  Box2AppWork *app = sys->app;
  app->cursorReturnPos = sys->cursorPos;
  Box2Obj_ResetRangeIconPriority(app, sys->cursorPos, app->rangeWidth, app->rangeHeight, 0);
  Box2Obj_PutVoskOutlineAt(sys, BOX2_HAND_POS);
  Box2Obj_ShowVoskOutline(sys, FALSE);
  Box2Obj_SetButtons(sys, 2, 1, 2, 2);
  // The move work and nextStep have to be in place before the drag function runs. The drag goes on
  // to STEP_MOVE_END, where app->moveWork is freed and nextStep tells which main step to return
  // to.
  AllocVoskMoveWork(sys);
  sys->nextStep = step;
  sys->partyLayout = 2;
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMoveTouch, STEP_MOVE_END);
}

static u32 RangeDropKey(Box2SysWork *sys, u32 p, u32 step) {
  Box2AppWork *app = sys->app;
  // Slots pass without a test here, so the caller must have checked them, as KeyDrop does.
  // BOX2_POS_NONE passes too: that is how the cancel key puts a held range down with no target.
  bool ok = p < BOX2_HAND_POS || p == BOX2_POS_NONE;
  // The four positions from BOX2_HAND_POS stand for the visible rows of the box list. trayCount
  // must not be 0, or the loop that wraps the box number would never end.
  if (!ok && p < BOX2_HAND_POS + 4 && sys->trayCount != 0) {
    // The list wraps round. With 18 boxes, listTop 16 and row 3, the sum is 19 and the box is 1.
    // The drop is refused if that is the box now shown or if it has fewer empty slots than the
    // range has creatures.
    u32 box = p + sys->listTop - BOX2_HAND_POS;
    while (box >= sys->trayCount) box -= sys->trayCount;
    ok = box != sys->tray && countEmptySlotsInBox(sys->param->boxSave, box) >= Box2Main_GetRangeCount(app);
  }
  if (!ok) {
    Se(SE_REFUSED);
    return step;
  }
  Box2Obj_SetRangeAnm(sys, 0);
  app->dropPos = (u8)p;
  sys->partyLayout = 2;
  sys->nextStep = step;
  AllocVoskMoveWork(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMovePutKey, STEP_MOVE_END);
}

// START, the search button and the summary button with nothing marked.
static u32 ToSearch(Box2SysWork *sys, u32 ret, bool showCursor) {
  // The live cursor slot, the box and the return code are stored before leaving, since the tool is
  // entered anew afterwards. The code is 2 from the step beside the box list and 4 from the one
  // beside the party.
  sys->cursorPos = (u8)CursorPos(sys);
  sys->getTray = sys->tray;
  sys->subProcReturn = (u8)ret;
  Se(SE_CHOSEN);
  if (showCursor) CursorVisibleForKeys(sys);
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_SEARCH, 1, STEP_SEARCH);
}

// On an empty slot, or a position that is no slot, this stays in the calling step without a sound.
// Otherwise it stores the slot, the box and the return code as ToSearch does.
static u32 ToSummary(Box2SysWork *sys, u32 p, u32 ret, u32 self) {
  if (!HasCreature(sys, p)) return self;
  sys->cursorPos = (u8)p;
  sys->getTray = sys->tray;
  sys->subProcReturn = (u8)ret;
  Se(SE_CHOSEN);
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_SUMMARY, 1, STEP_SUMMARY);
}

// The tool has to be written before the step changes: RangePartyOut and RangePartySwitch read it
// in their first phase to decide between the quick tool and the single tool.
static u32 LeaveTool(Box2SysWork *sys, u32 tool, u32 to) {
  SetTool(sys, tool);
  Se(SE_CHOSEN);
  return Box2Seq_Goto(sys, to);
}

// B or the return button with nothing marked.
static u32 BackToSingle(Box2SysWork *sys, u32 to) {
  Se(SE_BACK);
  SetTool(sys, TOOL_SINGLE);
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, to);
}

// The tray arrows: a marking is cancelled, a picked-up range is carried.
static u32 ArrowScroll(Box2SysWork *sys, bool right, u32 namePos, u32 self) {
  Se(SE_CURSOR);
  CursorTo(sys, namePos);
  // A held range keeps its state and travels to the next box, while a key marking is dropped
  // because its slots belong to the box being scrolled away. namePos is the box name's position,
  // 30 beside the list and 36 beside the party.
  if (sys->holdState == HOLD_PICKED) {
    Box2Obj_MoveHeldIcons(sys);
  } else {
    Box2Main_VoskSelectOff(sys);
    if (sys->holdState == HOLD_KEYS) CancelRange(sys);
  }
  Box2Ui_SetButtonStates(sys, namePos);
  return right ? Box2Seq_ScrollTrayRight(sys, 0, self) : Box2Seq_ScrollTrayLeft(sys, 0, self);
}

// A d of -1 moves the list towards lower boxes and 1 towards higher ones. A held range stays held
// while the list scrolls, so boxes outside the visible four rows can be reached for a drop.
static u32 ListScroll(Box2SysWork *sys, s32 d) {
  if (sys->holdState == HOLD_KEYS) CancelRange(sys);
  Se(SE_CURSOR);
  Box2Main_StartBoxListScroll(sys, d);
  return Box2Seq_RunVFunc(sys, d < 0 ? Box2Main_VFuncBoxListScrollRight : Box2Main_VFuncBoxListScrollLeft, STEP_MAIN);
}

// ---------------------------------------------------------------- beside the box list

u32 Box2Seq_RangeStart(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  const BOOL listIn = Box2Frame_IsBoxListIn(app->frames);
  // Phase 0 leads to phase 1 if the menu must slide out first, and to phase 2 if only the box list
  // has to come in. With neither to do it breaks out at once. Every path ends in the shared code
  // below the switch.
  switch (app->subStep) {
  case 0: {
    sys->moveMode &= (u8)~MOVE_MENU_BITS;
    // A list that is about to come in starts at the current box; one already on screen keeps its
    // scroll position.
    if (!listIn) sys->listTop = sys->tray;
    sys->getTray = BOX2_TRAY_NONE;
    const u32 at = CursorPos(sys);
    if (at < BOX2_TRAY_SLOTS) {
      sys->cursorPos = (u8)at;
    } else {
      sys->cursorPos = 0;
      Box2Main_VoskInfoPut(sys, 0);
    }
    Box2Obj_ShowCursor(sys, 0);
    if (Box2Frame_IsMenuOnScreen(app->frames)) {
      Box2Obj_ShowVoskOutline(sys, FALSE);
      Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
      Box2Main_PutMessageFrame(sys);
      Box2Frame_ShowPartyButton(app);
      Box2Frame_SlideMenuOut(app->frames);
      app->subStep = 1;
      return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_START);
    }
    app->subStep = 2;
    if (!listIn) {
      Se(SE_SLIDE);
      return Box2Seq_MovePartyFrame(sys, STEP_START);
    }
    break;
  }
  case 1:
    app->subStep = 2;
    if (!listIn) {
      Se(SE_SLIDE);
      return Box2Seq_MovePartyFrame(sys, STEP_START);
    }
    break;
  default: break;
  }
  Box2Ui_ChangeCursor(sys, TABLE_LIST, sys->cursorPos);
  Box2Obj_SetCursorAnim(sys, ANIM_CURSOR);
  app->cursorReturnPos = sys->cursorPos;
  // The counter is shared between steps. Left at 2, it would make the next step that uses phases
  // start in the middle.
  app->subStep = 0;
  Box2Obj_SetButtons(sys, 0, 1, SummaryState(sys, sys->cursorPos), 0);
  Box2Obj_SetToolButtons(sys, TOOLS_RANGE, TRUE);
  return STEP_MAIN;
}

// A new touch on a tray slot inside the picked rectangle takes it up by touch.
static bool TouchTakesRange(Box2SysWork *sys, s32 p) {
  // rangeKeyFlag is 0 only while no key or cursor action has followed the touch marking. The test
  // for p >= 0 has to come before the cast, since -1 would turn into a huge slot number. A range
  // lifted from the party fails the cursorPos test and is handled in RangePartyMain.
  return sys->holdState == HOLD_PICKED && sys->app->rangeKeyFlag == 0 && p >= 0 && sys->cursorPos < BOX2_TRAY_SLOTS &&
         InPicked(sys, (u32)p, sys->cursorPos, 6);
}

static u32 TakeRangeByTouch(Box2SysWork *sys, u32 self) {
  Box2AppWork *app = sys->app;
  StoreTouchPoint(app);
  CursorTo(sys, sys->cursorPos);
  InfoAt(sys, sys->cursorPos);
  // With the flag at 1, TouchTakesRange stays false until another touch marking is started.
  app->rangeKeyFlag = 1;
  return RangePickUpTouched(sys, self);
}

// A touch marking in the tray, while the finger is down.
static void FollowTrayTouch(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (!QJL_HIDIsTouchHeld()) {
    CloseMarking(sys, false);
    return;
  }
  const s32 p = Box2Ui_GetTrayVoskHeld();
  // A finger that has slid off the slots changes nothing, so lifting it there closes the marking
  // at the last slot it touched.
  if (p >= 0) {
    app->rangeTo = (u8)p;
    Box2Obj_SetRangeRect(sys, app->rangeFrom, app->rangeTo, 0);
  }
}

// A slot chosen by keys while a marking is open closes it; a lifted range is
// then taken into the hand.
static u32 KeyClose(Box2SysWork *sys, u32 p, bool party, u32 self) {
  sys->app->rangeTo = (u8)p;
  CloseMarking(sys, party);
  // The state is read after CloseMarking because an empty rectangle has been cancelled by then. A
  // key marking goes straight into the hand, whereas a touch marking waits in HOLD_PICKED for a
  // second touch.
  if (sys->holdState == HOLD_PICKED) return RangePickUpKey(sys, sys->cursorPos, self);
  return self;
}

// The box and slot are checked before the drop begins. A refused place leaves holdState alone, so
// the range stays in the hand and another slot can be tried.
static u32 KeyDrop(Box2SysWork *sys, u32 p, u32 self) {
  if (Box2Main_RangePutCheck(sys, sys->tray, p)) {
    Box2Obj_SetRangeAnm(sys, 0);
    return RangeDropKey(sys, p, self);
  }
  Se(SE_REFUSED);
  return self;
}

// Input is served in a fixed order: SELECT and START, a running touch marking, new touches on
// slots, a drag on the box list, and last the cursor with its buttons. Each one that acts ends the
// call, so a single pass handles one action.
u32 Box2Seq_RangeMain(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  const u32 pressed = GCTX_HIDGetPressedKeys();
  // A copy of the state on entry. The helpers below change sys->holdState, while none, marking and
  // picked keep describing how the call began.
  const u8 hold = sys->holdState;
  if ((pressed & KEY_SELECT) && Tool(sys) != TOOL_SINGLE && hold == HOLD_NONE) {
    CursorVisibleForKeys(sys);
    return LeaveTool(sys, TOOL_SINGLE, STEP_PARTY_OUT);
  }
  if ((pressed & KEY_START) && hold == HOLD_NONE) return ToSearch(sys, 2, true);
  // While the finger is marking, the call ends here, so the cursor is not updated and no button is
  // taken.
  if (hold == HOLD_TOUCH_TRAY) {
    FollowTrayTouch(sys);
    return STEP_MAIN;
  }
  const s32 touched = Box2Ui_GetTrayVoskTrigger();
  if (TouchTakesRange(sys, touched)) {
    Se(SE_TOUCH);
    return TakeRangeByTouch(sys, STEP_MAIN);
  }
  if (hold == HOLD_NONE && touched >= 0) {
    StartTouchMarking(sys, (u32)touched, HOLD_TOUCH_TRAY);
    return STEP_MAIN;
  }
  u32 tx = 0, ty = 0;
  if (Box2Ui_GetBoxListScrollTouch(&tx, &ty)) {
    app->touchX = (s32)tx;
    app->touchY = (s32)ty;
    // The list drag is a step of its own; nextStep is set beforehand so that it can come back
    // here.
    sys->nextStep = STEP_MAIN;
    AllocBoxListDragWork(sys);
    return Box2Seq_Goto(sys, BOX2_STEP_LIST_DRAG);
  }

  const s32 r = Box2Ui_UpdateCursor4(sys);
  // Once the cursor code reports something, a range marked by touch can no longer be taken up by a
  // second touch; it is then dropped through the key path.
  if (r != CURSOR_MOVE_NONE) app->rangeKeyFlag = 1;
  const u32 at = CursorPos(sys);
  const bool none = hold == HOLD_NONE, marking = hold == HOLD_KEYS, picked = hold == HOLD_PICKED;
  if (r >= 0 && r < (s32)BOX2_TRAY_SLOTS) {
    NameFrameOff(sys);
    if (none) {
      StartKeyMarking(sys, (u32)r);
      return STEP_MAIN;
    }
    if (marking) return KeyClose(sys, (u32)r, false, STEP_MAIN);
    return picked ? KeyDrop(sys, (u32)r, STEP_MAIN) : STEP_MAIN;
  }
  // Results from 30 up are the controls of this layout: 30 the box name, 31 and 32 the tray
  // arrows, 33 and 38 the list arrows, 34 to 37 the list rows. RangePartyMain numbers its name and
  // arrows from 36 instead, as party slots come before them.
  switch (r) {
  case 30:
    NameFrameOff(sys);
    if (marking) {
      CancelRange(sys);
      Box2Main_VoskInfoOff(sys);
      return STEP_MAIN;
    }
    if (picked) return STEP_MAIN;
    Se(SE_CHOSEN);
    Box2Main_VoskInfoOff(sys);
    return Box2Seq_Goto(sys, STEP_BOX_MENU);
  case 31:
  case 32:
    NameFrameOff(sys);
    return ArrowScroll(sys, r == 32, 30, STEP_MAIN);
  case 33: return ListScroll(sys, -1);
  case 34:
  case 35:
  case 36:
  case 37: {
    // Row 0 is position 34. With listTop 4, position 35 is row 1 and stands for box 5. A held
    // range is dropped into that box; with nothing held the tray scrolls to it, unless it is
    // already shown.
    const u32 row = (u32)r - 34;
    Box2Obj_ShowBoxNameFrame(sys, row, 1);
    if (picked) return RangeDropKey(sys, BOX2_HAND_POS + row, STEP_MAIN);
    if (marking) CancelRange(sys);
    Se(SE_CURSOR);
    Box2Main_VoskInfoOff(sys);
    u32 box = sys->listTop + row;
    while (sys->trayCount != 0 && box >= sys->trayCount) box -= sys->trayCount;
    app->pickedListTray = (u8)box;
    if (box == sys->tray) return STEP_MAIN;
    return Box2Seq_ScrollToPickedBox(sys, STEP_MAIN);
  }
  case 38: return ListScroll(sys, 1);
  case 39:
    Se(SE_CHOSEN);
    if (none) Box2Main_VoskInfoOff(sys);
    // A marking is given up here, but a held range keeps HOLD_PICKED and is carried over to the
    // party by RangePartyAway.
    if (marking) {
      CancelRange(sys);
      Box2Main_VoskInfoOff(sys);
    }
    return Box2Seq_AnimFrameButton(sys, BUTTON_PARTY, STEP_PARTY_AWAY);
  case 40:
    // The summary opens for the slot under the cursor, so it does nothing while the cursor stands
    // on a button or while a range is marked or held.
    if (!none || at >= BOX2_TRAY_SLOTS) return STEP_MAIN;
    return ToSummary(sys, at, 2, STEP_MAIN);
  case 41: return none ? BackToSingle(sys, STEP_PARTY_OUT) : STEP_MAIN;
  case 42: return none ? LeaveTool(sys, TOOL_SINGLE, STEP_PARTY_OUT) : STEP_MAIN;
  case 43: return none ? LeaveTool(sys, TOOL_QUICK, STEP_PARTY_OUT) : STEP_MAIN;
  case 45: return none ? ToSearch(sys, 2, false) : STEP_MAIN;
  case CURSOR_MOVE_LEFT_REFUSED:
  case CURSOR_MOVE_RIGHT_REFUSED:
    // Pushing sideways against the edge on the box name turns to the neighbouring box. A marking
    // is cancelled for the same reason as in ArrowScroll.
    if (at != 30) return STEP_MAIN;
    if (marking) CancelRange(sys);
    Se(SE_CURSOR);
    return r == CURSOR_MOVE_RIGHT_REFUSED ? Box2Seq_ScrollTrayRight(sys, 0, STEP_MAIN)
                                          : Box2Seq_ScrollTrayLeft(sys, 0, STEP_MAIN);
  // At the first list row, pushing up scrolls the list on; the last row, 37, does the same
  // downwards.
  case CURSOR_MOVE_UP_REFUSED: return at == 34 ? ListScroll(sys, -1) : STEP_MAIN;
  case CURSOR_MOVE_DOWN_REFUSED: return at == 37 ? ListScroll(sys, 1) : STEP_MAIN;
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_MAIN;
  case CURSOR_MOVE_MOVED:
    Se(SE_CURSOR);
    if (none) InfoAt(sys, at < BOX2_TRAY_SLOTS ? at : (u32)BOX2_POS_NONE);
    // Moving onto a button leaves the rectangle at the last tray slot it reached.
    if (marking && at < BOX2_TRAY_SLOTS) {
      app->rangeTo = (u8)at;
      Box2Obj_SetRangeRect(sys, app->rangeFrom, app->rangeTo, 0);
    }
    if (at >= 34 && at <= 37) Box2Obj_ShowBoxNameFrame(sys, at - 34, 1);
    else NameFrameOff(sys);
    return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, STEP_MAIN));
  case CURSOR_MOVE_CANCEL:
    if (none) return BackToSingle(sys, STEP_PARTY_OUT);
    if (marking) {
      InfoAt(sys, at < BOX2_TRAY_SLOTS ? at : (u32)BOX2_POS_NONE);
      CancelRange(sys);
      return STEP_MAIN;
    }
    // Cancelling a held range is run as a drop without a target, so it still passes through
    // RangeMoveEnd, which resets the state and frees the move work.
    if (picked) {
      Box2Obj_SetRangeAnm(sys, 0);
      return RangeDropKey(sys, BOX2_POS_NONE, STEP_MAIN);
    }
    return STEP_MAIN;
  default: return STEP_MAIN;
  }
}

u32 Box2Seq_RangePartyOut(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  switch (app->subStep) {
  case 0: {
    Box2Main_ClearRangeFlags(app);
    Box2Obj_ShowCursor(sys, 0);
    NameFrameOff(sys);
    if (CursorPos(sys) >= BOX2_TRAY_SLOTS) Box2Main_VoskInfoOff(sys);
    // Leaves before subStep has been touched, so the quick tool's step starts with the counter at
    // 0 and no frame is moved here.
    if (Tool(sys) != TOOL_SINGLE) return Box2Seq_Goto(sys, STEP_QUICK);
    Box2Obj_SetButtons(sys, 0, 0, 1, 0);
    Se(SE_SLIDE);
    app->subStep = 1;
    return Box2Seq_MovePartyFrameTo(sys, STEP_PARTY_OUT);
  }
  case 1: {
    // If the tool was entered from the party view, the party frame is brought back up and the last
    // phase returns to that view. Otherwise the cursor goes to its tray slot, or to slot 0 if it
    // stood elsewhere.
    if (sys->fromPartyView == 1) {
      Box2Frame_PutPartyRightBelow(app->frames);
      Box2Frame_SlidePartyUp(app->frames);
      app->subStep = 2;
      return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_PARTY_OUT);
    }
    const u32 at = CursorPos(sys) < BOX2_TRAY_SLOTS ? CursorPos(sys) : 0;
    Box2Ui_ChangeCursor(sys, TABLE_TRAY, at);
    Box2Obj_SetCursorAnim(sys, ANIM_CURSOR);
    Box2Obj_SetToolButtons(sys, TOOLS_SINGLE, TRUE);
    Box2Main_VoskInfoPut(sys, at);
    app->subStep = 0;
    return STEP_ARRANGE;
  }
  default:
    Box2Frame_ShowBoxListButton(app);
    app->subStep = 0;
    return STEP_QUICK_PARTY_VIEW;
  }
}

// After a drop by key or by drag: the move is applied and the view set for
// where the tool stands now.
u32 Box2Seq_RangeMoveEnd(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  Box2Main_VoskDataMove(sys);
  sys->holdState = HOLD_NONE;
  sys->getTray = BOX2_TRAY_NONE;
  u32 p = CursorPos(sys);
  // After a failed move the cursor returns to cursorPos, the slot stored when the range was taken
  // up, and the info and buttons below are set for that slot.
  if (app->moveError != 0) {
    CursorTo(sys, sys->cursorPos);
    Box2Obj_ShowCursor(sys, 1);
    p = sys->cursorPos;
  }
  app->cursorReturnPos = (s32)p;
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  app->moveWork = nullptr;
  const BOOL listIn = Box2Frame_IsBoxListIn(app->frames);
  u32 s;
  // The frame on screen decides where the tool goes on, not the step the move began in. If the
  // list is in but nextStep is still 42, the cursor table is changed and nextStep becomes 36; the
  // party branch below does the reverse.
  if (listIn && sys->nextStep == STEP_PARTY_MAIN) {
    Box2Ui_ChangeCursor(sys, TABLE_LIST, p);
    InfoAt(sys, p);
    sys->nextStep = STEP_MAIN;
    s = SummaryState(sys, p);
  } else if (listIn) {
    if (p < BOX2_TRAY_SLOTS && HasCreature(sys, p)) {
      Box2Main_VoskInfoPut(sys, p);
      s = BOX2_BUTTON_SHOWN;
    } else {
      Box2Main_VoskInfoOff(sys);
      s = BOX2_BUTTON_GREYED;
    }
  } else if (Box2Frame_IsPartyAtRight(app->frames) && sys->nextStep == STEP_MAIN) {
    const u32 q = p > 32 ? (u32)sys->cursorPos : p;
    Box2Ui_ChangeCursor(sys, TABLE_PARTY, q);
    InfoAt(sys, q);
    sys->nextStep = STEP_PARTY_MAIN;
    s = SummaryState(sys, q);
  } else if (HasCreature(sys, p)) {
    Box2Main_VoskInfoPut(sys, p);
    s = BOX2_BUTTON_SHOWN;
  } else {
    Box2Main_VoskInfoOff(sys);
    s = BOX2_BUTTON_GREYED;
  }
  // This step also serves the single tool. The summary state worked out above is then replaced by
  // sys->summaryButton, and a flag bit records that a single move has ended.
  if (Tool(sys) == TOOL_SINGLE) {
    sys->moveMode |= MOVE_SINGLE_ENDED;
    s = sys->summaryButton;
  }
  Box2Obj_SetButtons(sys, 0, 1, s, 0);
  Box2Obj_SetRangeAnm(sys, 0);
  // The error stays in app->moveError while the message is up, because RangeMoveErrClose picks the
  // window to clear from it.
  const u8 e = app->moveError;
  if (e == BOX2_MOVE_MAIL || e == BOX2_MOVE_LAST_FIGHTER || e == BOX2_MOVE_EGG) {
    Se(SE_REFUSED);
    Box2Obj_ShowCursor(sys, 0);
    Box2Bmp_PrintDenyMsg(sys, e, WINDOW_MSG);
    return STEP_ERR_CLOSE;
  }
  if (e == BOX2_MOVE_LOCKED) {
    Se(SE_REFUSED);
    Box2Obj_ShowCursor(sys, 0);
    Box2Bmp_PrintBattleBoxLocked(sys, 0);
    return STEP_ERR_CLOSE;
  }
  if (sys->param->mode == BOX2_MODE_ARRANGE) {
    if (listIn) Box2Frame_ShowPartyButton(app);
    else Box2Frame_ShowBoxListButton(app);
  }
  return sys->nextStep;
}

u32 Box2Seq_RangeMoveErrClose(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (Box2Seq_TrgWait(sys) == BOX2_STEP_TRG_WAIT) return STEP_ERR_CLOSE;
  Box2Obj_ShowCursor(sys, 1);
  Box2Bmp_ClearMsgWindow(app, app->moveError == BOX2_MOVE_LOCKED ? (u32)WINDOW_LOCK : (u32)WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
  if (sys->param->mode == BOX2_MODE_ARRANGE) {
    if (Box2Frame_IsBoxListIn(app->frames)) Box2Frame_ShowPartyButton(app);
    else Box2Frame_ShowBoxListButton(app);
  }
  // Cleared last: the window choice above needs the value, and the next move should not find an
  // old error.
  app->moveError = 0;
  return sys->nextStep;
}

u32 Box2Seq_RangePartyAway(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  // Three phases: the list slides out, the party slides in from below, then the cursor lands on
  // the first party slot. holdState is not changed, so a held range arrives still held.
  switch (app->subStep) {
  case 0:
    Box2Obj_ShowCursor(sys, 0);
    NameFrameOff(sys);
    Se(SE_SLIDE);
    app->subStep = 1;
    return Box2Seq_MovePartyFrameTo(sys, STEP_PARTY_AWAY);
  case 1:
    Box2Frame_PutPartyRightBelow(app->frames);
    Box2Frame_SlidePartyUp(app->frames);
    // The icons of a held range get separate treatment while the party slides in; the last phase
    // shows them again through Box2Obj_ShowRangeIcons.
    if (sys->holdState == HOLD_PICKED) {
      Box2Obj_PutPartyIconsLeftBelow(sys, TRUE);
      Box2Obj_HidePartyRangeIcons(sys);
    } else {
      Box2Obj_PutPartyIconsLeftBelow(sys, FALSE);
    }
    Se(SE_SLIDE);
    app->subStep = 2;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_PARTY_AWAY);
  default:
    Box2Ui_ChangeCursor(sys, TABLE_PARTY, BOX2_PARTY_POS);
    Box2Ui_SetButtonStates(sys, BOX2_PARTY_POS);
    if (sys->holdState == HOLD_NONE) Box2Main_VoskInfoPut(sys, BOX2_PARTY_POS);
    Box2Frame_ShowBoxListButton(app);
    app->cursorReturnPos = BOX2_PARTY_POS;
    if (sys->holdState == HOLD_PICKED) Box2Obj_ShowRangeIcons(sys, 0);
    app->subStep = 0;
    return STEP_PARTY_MAIN;
  }
}

// ---------------------------------------------------------------- beside the party frame

u32 Box2Seq_RangePartyIn(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  switch (app->subStep) {
  case 0: {
    sys->moveMode &= (u8)~MOVE_MENU_BITS;
    // With the frame already in place, as on a return from another screen, both slides are skipped
    // and the step is called again in its last phase.
    if (Box2Frame_IsPartyAtRight(app->frames)) {
      sys->cursorPos = (u8)CursorPos(sys);
      app->subStep = 2;
      return STEP_PARTY_IN;
    }
    u32 at = CursorPos(sys);
    // With the party at the left, the cursor counts its slots from 0, so 2 becomes BOX2_PARTY_POS
    // + 2 and anything from 6 up becomes the first party slot. RangePartySwitch undoes this on the
    // way back.
    if (Box2Frame_IsPartyAtLeft(app->frames)) at = at < 6 ? at + BOX2_PARTY_POS : (u32)BOX2_PARTY_POS;
    else if (at >= BOX2_TRAY_SLOTS) at = 0;
    sys->cursorPos = (u8)at;
    sys->getTray = BOX2_TRAY_NONE;
    Box2Main_VoskInfoPut(sys, at);
    Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
    Box2Main_PutMessageFrame(sys);
    Box2Frame_ShowBoxListButton(app);
    Box2Obj_ShowVoskOutline(sys, FALSE);
    Box2Obj_ShowCursor(sys, 0);
    Box2Frame_SlideMenuOut(app->frames);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_PARTY_IN);
  }
  case 1:
    // A locked battle box cannot be rearranged. The tool is set back to single before leaving, and
    // the message waits for input before going on to STEP_SUB_PROC_RETURN.
    if (BattleBox(sys) && sys->param->battleBoxLocked == 1) {
      Se(SE_REFUSED);
      Box2Bmp_PrintBattleBoxLocked(sys, 0);
      SetTool(sys, TOOL_SINGLE);
      app->subStep = 0;
      sys->nextStep = STEP_SUB_PROC_RETURN;
      return BOX2_STEP_TRG_WAIT;
    }
    app->subStep = 2;
    // A party at the left slides across; otherwise it is placed below the screen with its icons
    // and comes up from there.
    if (Box2Frame_IsPartyAtLeft(app->frames)) {
      Box2Frame_SlidePartyRight(app->frames);
    } else {
      Box2Frame_PutPartyRightBelow(app->frames);
      Box2Frame_SlidePartyUp(app->frames);
      Box2Obj_PutPartyIconsRightBelow(sys);
    }
    Se(SE_SLIDE);
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_PARTY_IN);
  default:
    Box2Obj_SetIconsBlend(sys, BLEND_TRAY, FALSE);
    Box2Obj_ShowScrollArrows(app, TRUE);
    Box2Ui_ChangeCursor(sys, TABLE_PARTY, sys->cursorPos);
    Box2Obj_SetCursorAnim(sys, ANIM_CURSOR);
    app->cursorReturnPos = sys->cursorPos;
    app->subStep = 0;
    Box2Obj_SetButtons(sys, 0, 1, SummaryState(sys, sys->cursorPos), 0);
    if (BattleBox(sys)) {
      Box2Frame_HidePartyButton(app);
      Box2Frame_HideBoxListButton(app);
      // Position 39 is the button that RangePartyMain uses to go to the box list, so it is closed
      // to the cursor in this mode.
      if (app->cursorMove) CursorMove_DisablePos(app->cursorMove, 39);
    }
    Box2Obj_SetToolButtons(sys, TOOLS_RANGE, TRUE);
    return STEP_PARTY_MAIN;
  }
}

// A touch marking in the party frame, while the finger is down.
static void FollowPartyTouch(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (!QJL_HIDIsTouchHeld()) {
    CloseMarking(sys, true);
    return;
  }
  if (!Box2Ui_IsPartyRightHeld()) return;
  const s32 q = Box2Ui_GetPartyVoskHeld();
  // The touch result counts from 0 within the party, while ranges use positions in the common
  // numbering. A finger outside the party leaves the last corner, so a party marking does not run
  // into the tray.
  if (q >= 0) {
    app->rangeTo = (u8)(q + BOX2_PARTY_POS);
    Box2Obj_SetRangeRect(sys, app->rangeFrom, app->rangeTo, 0);
  }
}

u32 Box2Seq_RangePartyMain(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  const u32 pressed = GCTX_HIDGetPressedKeys();
  const u8 hold = sys->holdState;
  if ((pressed & KEY_SELECT) && hold == HOLD_NONE) {
    CursorVisibleForKeys(sys);
    return LeaveTool(sys, TOOL_SINGLE, STEP_PARTY_SWITCH);
  }
  // START with something marked ends the call, so cursor input in the same pass is ignored.
  if (pressed & KEY_START) {
    if (hold != HOLD_NONE) return STEP_PARTY_MAIN;
    return ToSearch(sys, 4, true);
  }
  if (hold == HOLD_TOUCH_TRAY) {
    FollowTrayTouch(sys);
    return STEP_PARTY_MAIN;
  }
  if (hold == HOLD_TOUCH_PARTY) {
    FollowPartyTouch(sys);
    return STEP_PARTY_MAIN;
  }
  const s32 trayTouch = Box2Ui_GetTrayVoskTrigger();
  const s32 partyTouch = Box2Ui_GetPartyVoskTrigger();
  if (hold == HOLD_PICKED && app->rangeKeyFlag == 0) {
    bool take = false;
    // A range lifted from the party lies in rows of two and is compared with touches counted from
    // 0. Starting at BOX2_PARTY_POS + 2 with width 2 and height 1, it answers to party touches 2
    // and 3.
    if (sys->cursorPos >= BOX2_PARTY_POS) {
      if (partyTouch >= 0 && InPicked(sys, (u32)partyTouch, sys->cursorPos - BOX2_PARTY_POS, 2)) {
        Se(SE_TOUCH);
        Box2Obj_SetRangeRect(sys, app->rangeFrom, app->rangeTo, 1);
        take = true;
      }
    } else if (TouchTakesRange(sys, trayTouch)) {
      Se(SE_TOUCH);
      take = true;
    }
    if (take) return TakeRangeByTouch(sys, STEP_PARTY_MAIN);
  }
  if (hold == HOLD_NONE) {
    if (trayTouch >= 0) {
      StartTouchMarking(sys, (u32)trayTouch, HOLD_TOUCH_TRAY);
      return STEP_PARTY_MAIN;
    }
    if (partyTouch >= 0) {
      StartTouchMarking(sys, (u32)partyTouch + BOX2_PARTY_POS, HOLD_TOUCH_PARTY);
      return STEP_PARTY_MAIN;
    }
  }

  const s32 r = Box2Ui_UpdateCursor6(sys);
  if (r != CURSOR_MOVE_NONE) app->rangeKeyFlag = 1;
  const u32 at = CursorPos(sys);
  const bool none = hold == HOLD_NONE, marking = hold == HOLD_KEYS, picked = hold == HOLD_PICKED;
  if (r >= 0 && r < (s32)BOX2_HAND_POS) {
    const u32 p = (u32)r;
    if (none) {
      StartKeyMarking(sys, p);
      return STEP_PARTY_MAIN;
    }
    if (marking) {
      // A rectangle cannot reach from the tray into the party or back. Choosing a slot on the
      // other side cancels the marking instead of closing it.
      if (IsParty(p) != IsParty(app->rangeTo)) {
        CancelRange(sys);
        InfoAt(sys, at);
        return STEP_PARTY_MAIN;
      }
      return KeyClose(sys, p, IsParty(app->rangeFrom), STEP_PARTY_MAIN);
    }
    return picked ? KeyDrop(sys, p, STEP_PARTY_MAIN) : STEP_PARTY_MAIN;
  }
  switch (r) {
  case 36:
    if (marking) {
      CancelRange(sys);
      Box2Main_VoskInfoOff(sys);
      return STEP_PARTY_MAIN;
    }
    if (picked) return STEP_PARTY_MAIN;
    Se(SE_CHOSEN);
    Box2Main_VoskInfoOff(sys);
    return Box2Seq_Goto(sys, STEP_BOX_MENU);
  case 37:
  case 38: return ArrowScroll(sys, r == 38, 36, STEP_PARTY_MAIN);
  case 39:
    Se(SE_CHOSEN);
    if (none) Box2Main_VoskInfoOff(sys);
    if (marking) {
      CancelRange(sys);
      Box2Main_VoskInfoOff(sys);
    }
    return Box2Seq_AnimFrameButton(sys, BUTTON_LIST, STEP_PARTY_CLOSE);
  case 40:
    if (!none || at >= BOX2_HAND_POS) return STEP_PARTY_MAIN;
    return ToSummary(sys, at, 4, STEP_PARTY_MAIN);
  case 41: return none ? BackToSingle(sys, STEP_PARTY_SWITCH) : STEP_PARTY_MAIN;
  case 42: return none ? LeaveTool(sys, TOOL_SINGLE, STEP_PARTY_SWITCH) : STEP_PARTY_MAIN;
  case 43: return none ? LeaveTool(sys, TOOL_QUICK, STEP_PARTY_SWITCH) : STEP_PARTY_MAIN;
  case 45: return none ? ToSearch(sys, 4, false) : STEP_PARTY_MAIN;
  case CURSOR_MOVE_LEFT_REFUSED:
  case CURSOR_MOVE_RIGHT_REFUSED:
    if (at != 36) return STEP_PARTY_MAIN;
    if (marking) CancelRange(sys);
    Se(SE_CURSOR);
    return r == CURSOR_MOVE_RIGHT_REFUSED ? Box2Seq_ScrollTrayRight(sys, 0, STEP_PARTY_MAIN)
                                          : Box2Seq_ScrollTrayLeft(sys, 0, STEP_PARTY_MAIN);
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_PARTY_MAIN;
  case CURSOR_MOVE_MOVED:
    Se(SE_CURSOR);
    if (none) InfoAt(sys, at);
    // The same rule while moving: the corner follows the cursor only on the side where the marking
    // began, so rangeFrom and rangeTo always lie on one side.
    if (marking && at < BOX2_HAND_POS && IsParty(at) == IsParty(app->rangeFrom)) {
      app->rangeTo = (u8)at;
      Box2Obj_SetRangeRect(sys, app->rangeFrom, app->rangeTo, 0);
    }
    return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, STEP_PARTY_MAIN));
  case CURSOR_MOVE_CANCEL:
    if (none) return BackToSingle(sys, STEP_PARTY_SWITCH);
    if (marking) {
      InfoAt(sys, at);
      CancelRange(sys);
      return STEP_PARTY_MAIN;
    }
    if (picked) {
      Box2Obj_SetRangeAnm(sys, 0);
      return RangeDropKey(sys, BOX2_POS_NONE, STEP_PARTY_MAIN);
    }
    return STEP_PARTY_MAIN;
  default: return STEP_PARTY_MAIN;
  }
}

u32 Box2Seq_RangePartySwitch(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  switch (app->subStep) {
  case 0:
    Box2Main_ClearRangeFlags(app);
    if (Tool(sys) != TOOL_SINGLE) return Box2Seq_Goto(sys, STEP_QUICK_PARTY);
    Box2Obj_ShowCursor(sys, 0);
    Box2Obj_SetButtons(sys, 0, 0, 1, 0);
    // Coming from the party view, the frame slides back to the left and phase 1 finishes there.
    // Otherwise it slides down and the last phase returns to the tray.
    if (sys->fromPartyView == 1) {
      Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
      Box2Obj_ShowScrollArrows(app, FALSE);
      Box2Frame_SlidePartyLeft(app->frames);
      app->subStep = 1;
    } else {
      Box2Frame_SlidePartyDown(app->frames);
      app->subStep = 2;
    }
    Se(SE_SLIDE);
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_PARTY_SWITCH);
  case 1: {
    app->subStep = 0;
    const u32 at = CursorPos(sys);
    // The view at the left counts party slots from 0, so BOX2_PARTY_POS + 4 becomes 4. A cursor
    // outside the party goes to the first slot. The info call still needs the full position.
    const u32 q = IsParty(at) ? at - BOX2_PARTY_POS : 0;
    Box2Main_VoskInfoPut(sys, q + BOX2_PARTY_POS);
    Box2Obj_SetCursorAnim(sys, ANIM_CURSOR);
    Box2Obj_SetToolButtons(sys, TOOLS_SINGLE, TRUE);
    if (BattleBox(sys)) {
      Box2Frame_ShowBoxListButton(app);
      Box2Ui_ChangeCursor(sys, TABLE_BATTLE_TEAM, q);
      return STEP_BATTLE_BOX_TEAM;
    }
    Box2Ui_ChangeCursor(sys, TABLE_PARTY_VIEW, q);
    return STEP_ARRANGE_PARTY;
  }
  default: {
    app->subStep = 0;
    const u32 at = CursorPos(sys);
    // A cursor in the party or on a button has no place in the tray view, so it falls back to slot
    // 0.
    const u32 q = at < BOX2_TRAY_SLOTS ? at : 0;
    Box2Main_VoskInfoPut(sys, q);
    Box2Frame_ShowPartyButton(app);
    Box2Obj_SetCursorAnim(sys, ANIM_CURSOR);
    Box2Obj_SetToolButtons(sys, TOOLS_SINGLE, TRUE);
    if (BattleBox(sys)) {
      Box2Ui_ChangeCursor(sys, TABLE_BATTLE_TRAY, q);
      return STEP_BATTLE_BOX_TRAY;
    }
    Box2Ui_ChangeCursor(sys, TABLE_TRAY, q);
    return STEP_ARRANGE;
  }
  }
}

u32 Box2Seq_RangePartyClose(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  // The party slides down first, then the box list comes in, and the last phase sets the cursor.
  // holdState is left alone, so a held range can be dropped into a listed box next.
  switch (app->subStep) {
  case 0:
    Box2Obj_ShowCursor(sys, 0);
    Box2Frame_SlidePartyDown(app->frames);
    Se(SE_SLIDE);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_PARTY_CLOSE);
  case 1:
    Se(SE_SLIDE);
    if (!Box2Frame_IsBoxListIn(app->frames)) sys->listTop = sys->tray;
    app->subStep = 2;
    return Box2Seq_MovePartyFrame(sys, STEP_PARTY_CLOSE);
  default:
    // The cursor lands on the button that switches between list and party, so the same button
    // leads straight back.
    Box2Ui_ChangeCursor(sys, TABLE_LIST, 39);
    Box2Frame_ShowPartyButton(app);
    app->cursorReturnPos = 39;
    app->subStep = 0;
    return STEP_MAIN;
  }
}

} // namespace QZ_NS

// The battle box mode: its tray view and its team view, each with the
// four-entry creature menu, the slides between them, the pick-up of a
// touched creature, and the way back after the locked box's notice.
#include "m2/box2_seq.h"

#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {
// The functions below return one of these step numbers, or store it in nextStep, as the step to
// run next. TRAY_ and TEAM_ values are positions in the two cursor tables, so the same number
// means different things in each view: 9 is the team's first menu entry but an ordinary slot in
// the tray view.
enum : u32 {
  STEP_MOVE_PARTY_IN = 31,
  STEP_MOVE_PARTY_MAIN = 32,
  STEP_RANGE_PARTY_IN = 41,
  STEP_TRAY = 45,
  STEP_TRAY_MOVE_END = 46,
  STEP_TRAY_MENU_CLOSE = 47,
  STEP_TEAM_OUT = 48,
  STEP_TEAM = 49,
  STEP_TEAM_AWAY = 50,
  STEP_TEAM_MENU_CLOSE = 51,
  STEP_TEAM_MOVE_END = 52,
  STEP_SUMMARY = 89,
  STEP_ITEM = 90,
  STEP_SEARCH = 91,
  STEP_BOX_MENU = 105,
  WINDOW_MSG = 24,
  WINDOW_NOTICE = 27,
  BLEND_TRAY = 0x01,
  // the tray view's cursor table
  TRAY_TABLE = 13,
  TRAY_NAME = 30,
  TRAY_ARROW_LEFT = 31,
  TRAY_ARROW_RIGHT = 32,
  TRAY_TEAM_BUTTON = 33,
  TRAY_LEAVE = 34,
  TRAY_RETURN = 35,
  // A menu takes four positions in a row, so this one covers 36 to 39 and the tools begin at 40.
  // The code reaches the later entries as TRAY_MENU + 1 to + 3, and TEAM_MENU covers 9 to 12 in
  // the same way.
  TRAY_MENU = 36,  // move, summary, item, close
  TRAY_TOOL_SINGLE = 40,
  TRAY_TOOL_QUICK = 41,
  TRAY_TOOL_RANGE = 42,
  TRAY_SEARCH = 43,
  // the team view's cursor table
  TEAM_TABLE = 14,
  TEAM_BOX_BUTTON = 6,
  TEAM_LEAVE = 7,
  TEAM_RETURN = 8,
  TEAM_MENU = 9,
  TEAM_TOOL_SINGLE = 13,
  TEAM_TOOL_QUICK = 14,
  TEAM_TOOL_RANGE = 15,
  TEAM_SEARCH = 16,
  // frame buttons: the four entries use the menu's last four slots
  FRAME_MENU_FIRST = 2,
  FRAME_PARTY_BUTTON = 10,
  ANIM_RETURN = 9,
  ANIM_LEAVE = 8,
  ANIM_SEARCH = 1,
  PARTY_LAYOUT_TRAY = 0,
  PARTY_LAYOUT_TEAM = 1,
  // what the summary and the search come back to
  RETURN_TRAY_MENU = 0,
  RETURN_TEAM_MENU = 1,
  RETURN_TRAY_PICKED = 2,
  RETURN_TEAM_PICKED = 4,
};
enum : u16 {
  SE_CURSOR = 1352,
  SE_CHOSEN = 1356,
  SE_BACK = 1361,
  SE_LEAVE = 1366,
  SE_TAKE = 1638,
  SE_PUT_DOWN = 1639,
  SE_SLIDE = 1641,
};
// The tool lives in the low four bits of moveMode. SetTool replaces only those, so 0x21 with
// TOOL_RANGE becomes 0x22 and the upper bits survive.
enum : u8 { MOVE_TOOL = 0x0F, TOOL_SINGLE = 0, TOOL_QUICK = 1, TOOL_RANGE = 2 };
} // namespace

static Box2AppWork *App(Box2SysWork *sys) { return sys->app; }
static void Se(u16 id) { QJL_SndSEPlay(id); }
static BOOL MenuShown(Box2SysWork *sys) { return Box2Frame_IsMenuOnScreen(App(sys)->frames); }
// Without a cursor work the answer is 0, which is also the first slot's position.
static u32 CursorAt(Box2SysWork *sys) { return App(sys)->cursorMove ? CursorMove_GetPos(App(sys)->cursorMove) : 0u; }
// Looks in the tray now on screen. Team slots are asked for as BOX2_PARTY_POS plus the slot, not
// as the bare position of the team's cursor table.
static BOOL HasCreature(Box2SysWork *sys, u32 pos) {
  return Box2Main_GetVoskParam(sys, pos, sys->tray, BOX2_P_EXISTS, nullptr) != 0;
}
static void SetTool(Box2SysWork *sys, u8 tool) { sys->moveMode = (u8)((sys->moveMode & ~MOVE_TOOL) | tool); }

// Brings the hand back only when touch is not the current input; after a touch it stays hidden.
static void CursorVisibleForKeys(Box2SysWork *sys) {
  if (GCTX_HIDIsUsingTouch() != 1 && App(sys)->cursorMove) CursorMove_SetCursorVisible(App(sys)->cursorMove, TRUE);
}

// A touch takes over from the keys: the hand goes away until a key brings it back.
static void HideCursor(Box2SysWork *sys) {
  // The touch flag, the cursor work's own visibility and the cursor sprite are three separate
  // states, and they have to agree.
  GCTX_HIDSetUsingTouch(TRUE);
  if (App(sys)->cursorMove) CursorMove_SetCursorVisible(App(sys)->cursorMove, FALSE);
  Box2Obj_ShowCursor(sys, 0);
}

// Puts the hand down at once, without a glide. A position past the table is ignored, which also
// catches a team position that wrapped below zero in an unsigned subtraction.
static void CursorOn(Box2SysWork *sys, u32 pos) {
  CursorMove *m = App(sys)->cursorMove;
  if (!m || pos >= m->count) return;
  CursorMove_SetPos(m, (u8)pos);
  Box2Ui_PlaceCursorActor(sys, pos);
}

// The hand glides from where it is to `pos`, which it then stands on.
static void GlideTo(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  if (!app->cursorMove || pos >= app->cursorMove->count) return;
  // The glide is started first because it takes its origin from CursorAt. With SetPos before it,
  // origin and target would be the same position.
  Box2Ui_StartCursorMove(app, pos, CursorAt(sys));
  CursorMove_SetPos(app->cursorMove, (u8)pos);
  app->cursorReturnPos = (s32)pos;
}

// A fresh press wins over a held touch. With neither, the coordinates stored earlier stay as they
// are.
static void StoreTouchPoint(Box2SysWork *sys) {
  u32 x = 0, y = 0;
  if (QJL_HIDGetTouchPressedPoint(&x, &y) || QJL_HIDGetTouchHeldPoint(&x, &y)) {
    App(sys)->touchX = (s32)x;
    App(sys)->touchY = (s32)y;
  }
}

// Starts the slide but does not wait for it: the callers return through a VFunc that runs the
// movement. `team` picks which frame button comes back, the box list's in the team view or the
// party's in the tray view.
static void CloseMenuNow(Box2SysWork *sys, BOOL team) {
  Box2AppWork *app = App(sys);
  Box2Frame_SlideMenuOut(app->frames);
  Box2Obj_ShowVoskOutline(sys, FALSE);
  Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
  if (team) Box2Frame_ShowBoxListButton(app);
  else Box2Frame_ShowPartyButton(app);
}

// The box search, with the creature under the cursor as the one chosen.
static u32 CallSearch(Box2SysWork *sys, u32 pos, u8 returnTo, BOOL showCursor) {
  // `pos` is a creature position, so the team view adds BOX2_PARTY_POS before it calls. returnTo
  // is kept in subProcReturn and tells the two views apart afterwards.
  sys->getTray = sys->tray;
  sys->cursorPos = (u8)pos;
  sys->subProcReturn = returnTo;
  Se(SE_CHOSEN);
  if (showCursor) CursorVisibleForKeys(sys);
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_SEARCH, ANIM_SEARCH, STEP_SEARCH);
}

// Clears subStep because the two slides use it to tell their first pass from their last. A value
// left over from before would make a slide skip straight to its end.
static u32 FrameButton(Box2SysWork *sys, u32 button, u32 step) {
  App(sys)->subStep = 0;
  return Box2Seq_AnimFrameButton(sys, button, step);
}

// The held icon of a touched creature, ready for the drag function.
static void PickUpTouched(Box2SysWork *sys, u32 pos, u8 fromPartyView, u8 layout) {
  Box2AppWork *app = App(sys);
  // TrayCloseMenu and TeamCloseMenu glide back to this position, so it has to be the creature's
  // and not the hand's.
  sys->cursorPos = (u8)pos;
  sys->getTray = sys->tray;
  sys->fromPartyView = fromPartyView;
  Box2Obj_SetIconPriority(app, pos, FALSE);
  // The single creature goes through the range pick-up as a range of 1 by 1.
  Box2Obj_PickUpRangeIcons(sys, pos, 1, 1);
  Box2Obj_PutVoskOutlineAt(sys, BOX2_HAND_POS);
  AllocVoskMoveWork(sys);
  Box2Obj_SetButtons(sys, BOX2_BUTTON_GREYED, BOX2_BUTTON_GREYED, BOX2_BUTTON_HIDDEN, BOX2_BUTTON_HIDDEN);
  Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
  // Two ways onward are prepared: nextStep names the party move, while the caller hands RunVFunc
  // the step that ends a plain tap and keeps the menu open.
  sys->nextStep = STEP_MOVE_PARTY_MAIN;
  sys->partyLayout = layout;
}

// Expects a tray slot that holds a creature; TrayTouched checks this before it calls.
u32 Box2Seq_MovePartyPickUpTouched(Box2SysWork *sys, u32 pos) {
  PickUpTouched(sys, pos, 0, PARTY_LAYOUT_TRAY);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncRangeMoveTouch, STEP_TRAY_MOVE_END);
}

// Here `pos` already includes BOX2_PARTY_POS. The team view has its own drag function and its own
// end step.
u32 Box2Seq_ArrangeBoxPartyPickUpTouched(Box2SysWork *sys, u32 pos) {
  PickUpTouched(sys, pos, 1, PARTY_LAYOUT_TEAM);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMoveTouchParty, STEP_TEAM_MOVE_END);
}

// A tap that moved nothing: the creature's menu stays with the hand on its first entry.
static u32 TapEnd(Box2SysWork *sys, u32 menuFirst, u32 step) {
  Box2AppWork *app = App(sys);
  // The data move runs while moveWork still exists. The work is freed only afterwards, and the
  // pointer is cleared so that it cannot be freed a second time.
  Box2Main_VoskDataMove(sys);
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  app->moveWork = nullptr;
  CursorOn(sys, menuFirst);
  app->cursorReturnPos = (s32)menuFirst;
  Box2Obj_ShowCursor(sys, 1);
  // Undoes the greyed buttons that PickUpTouched set for the time of the drag.
  Box2Obj_SetButtons(sys, BOX2_BUTTON_SHOWN, BOX2_BUTTON_SHOWN, BOX2_BUTTON_HIDDEN, BOX2_BUTTON_SHOWN);
  Box2Bmp_PrintVoskMoveMsg(sys, 1, WINDOW_MSG);
  return step;
}

// ---------------------------------------------------------------- the tray view

static u32 TrayScroll(Box2SysWork *sys, BOOL right) {
  // Called when left or right is refused while the hand stands on the tray's name, so the hand can
  // stay there and scroll again.
  Se(SE_CURSOR);
  Box2Main_VoskSelectOff(sys);
  return right ? Box2Seq_ScrollTrayRight(sys, 1, STEP_TRAY) : Box2Seq_ScrollTrayLeft(sys, 1, STEP_TRAY);
}

// Only plays the press of the fourth entry, frame 2 + 3 = 5, and sends the hand back to the
// creature. The menu itself goes away in the step that follows.
static u32 TrayCloseMenu(Box2SysWork *sys) {
  GlideTo(sys, sys->cursorPos);
  return FrameButton(sys, FRAME_MENU_FIRST + 3, STEP_TRAY_MENU_CLOSE);
}

// A result of 0 marks a return, where leaving sets 1. The callers play the sound.
static u32 TrayReturn(Box2SysWork *sys) {
  sys->param->result = 0;
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, ANIM_RETURN, BOX2_STEP_CONTINUE_QUESTION);
}

// A touched creature is picked up at once, with its menu. An empty slot only takes the cursor and
// clears the info, and an open menu then slides away.
static u32 TrayTouched(Box2SysWork *sys, u32 pos) {
  HideCursor(sys);
  const BOOL menu = MenuShown(sys);
  if (HasCreature(sys, pos)) {
    Se(SE_TAKE);
    StoreTouchPoint(sys);
    // With the menu already open only the info changes, so touching another creature does not draw
    // the menu anew.
    if (!menu) Box2Seq_DrawBattleBoxMenu(sys);
    Box2Main_VoskInfoPut(sys, pos);
    sys->fromPartyView = 0;
    return Box2Seq_MovePartyPickUpTouched(sys, pos);
  }
  CursorOn(sys, pos);
  Box2Main_VoskInfoOff(sys);
  if (!menu) return STEP_TRAY;
  CloseMenuNow(sys, FALSE);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_TRAY);
}

// One pass of the tray view's input. Keys come first, then a touch on a slot, then the cursor
// table, and the first that applies decides the next step. SELECT wins if START is pressed with
// it.
u32 Box2Seq_ArrangeBoxMain(Box2SysWork *sys) {
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (keys & KEY_SELECT) {
    sys->fromPartyView = 0;
    return Box2Seq_NextMoveMode(sys, STEP_MOVE_PARTY_IN);
  }
  // While the menu is open START is passed over, and the pass goes on to touch and cursor.
  if ((keys & KEY_START) && !MenuShown(sys)) return CallSearch(sys, CursorAt(sys), RETURN_TRAY_PICKED, TRUE);
  // Asked before the cursor table, so that a touch on a slot starts a pick-up instead of being
  // handled as a chosen position.
  const s32 touched = Box2Ui_GetTrayVoskTrigger();
  if (touched >= 0 && touched < (s32)BOX2_TRAY_SLOTS) return TrayTouched(sys, (u32)touched);

  const s32 r = Box2Ui_UpdateCursor13(sys);
  switch (r) {
  case TRAY_NAME:
    Se(SE_CHOSEN);
    Box2Main_VoskInfoOff(sys);
    return Box2Seq_Goto(sys, STEP_BOX_MENU);
  case TRAY_ARROW_LEFT:
  case TRAY_ARROW_RIGHT:
    Se(SE_CURSOR);
    Box2Main_VoskSelectOff(sys);
    // The hand moves to the name because left and right scroll the trays only from there; the next
    // key press then carries on scrolling.
    CursorOn(sys, TRAY_NAME);
    return r == TRAY_ARROW_RIGHT ? Box2Seq_ScrollTrayRight(sys, 1, STEP_TRAY) : Box2Seq_ScrollTrayLeft(sys, 1, STEP_TRAY);
  case TRAY_TEAM_BUTTON:
    Se(SE_CHOSEN);
    return FrameButton(sys, FRAME_PARTY_BUTTON, STEP_TEAM_OUT);
  case TRAY_LEAVE:
    Se(SE_LEAVE);
    sys->param->result = 1;
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_LEAVE, ANIM_LEAVE, BOX2_STEP_LEAVE);
  case TRAY_RETURN:
    Se(SE_BACK);
    return TrayReturn(sys);
  case TRAY_MENU:
    Se(SE_CHOSEN);
    sys->fromPartyView = 0;
    // Move from the menu uses the single tool whatever tool was set before.
    SetTool(sys, TOOL_SINGLE);
    return FrameButton(sys, FRAME_MENU_FIRST, STEP_MOVE_PARTY_IN);
  case TRAY_MENU + 1:
    Se(SE_CHOSEN);
    sys->subProcReturn = RETURN_TRAY_MENU;
    sys->getTray = sys->tray;
    sys->cursorStartPos = TRAY_MENU + 1;
    return FrameButton(sys, FRAME_MENU_FIRST + 1, STEP_SUMMARY);
  case TRAY_MENU + 2:
    Se(SE_CHOSEN);
    sys->subProcReturn = RETURN_TRAY_MENU;
    sys->cursorStartPos = TRAY_MENU + 2;
    return FrameButton(sys, FRAME_MENU_FIRST + 2, STEP_ITEM);
  case TRAY_MENU + 3:
    Se(SE_BACK);
    return TrayCloseMenu(sys);
  // The quick and range tools change mode without a menu. Range has an entry step of its own, 41,
  // where the other two tools share 31.
  case TRAY_TOOL_QUICK:
    sys->fromPartyView = 0;
    SetTool(sys, TOOL_QUICK);
    return Box2Seq_SetMoveMode(sys, STEP_MOVE_PARTY_IN);
  case TRAY_TOOL_RANGE:
    sys->fromPartyView = 0;
    SetTool(sys, TOOL_RANGE);
    return Box2Seq_SetMoveMode(sys, STEP_RANGE_PARTY_IN);
  case TRAY_SEARCH:
    return CallSearch(sys, CursorAt(sys), RETURN_TRAY_PICKED, FALSE);
  case CURSOR_MOVE_LEFT_REFUSED:
  case CURSOR_MOVE_RIGHT_REFUSED:
    // At the table's edge only the tray name scrolls. From other positions a refused move does
    // nothing and makes no sound.
    if (CursorAt(sys) != TRAY_NAME) return STEP_TRAY;
    return TrayScroll(sys, r == CURSOR_MOVE_RIGHT_REFUSED);
  case CURSOR_MOVE_SHOWN:
    Se(SE_CURSOR);
    return STEP_TRAY;
  case CURSOR_MOVE_MOVED: {
    const u32 at = CursorAt(sys);
    // On the menu, positions 36 to 39, the info stays because it belongs to the creature the menu
    // is for. At 37 neither branch runs; at 31 the info goes off.
    if (at < BOX2_TRAY_SLOTS) Box2Main_VoskInfoPut(sys, at);
    else if (at < TRAY_MENU || at > TRAY_MENU + 3) Box2Main_VoskInfoOff(sys);
    Se(SE_CURSOR);
    return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, STEP_TRAY));
  }
  // Cancel works in layers: an open menu closes first, and only without one does it return from
  // the mode.
  case CURSOR_MOVE_CANCEL:
    Se(SE_BACK);
    return MenuShown(sys) ? TrayCloseMenu(sys) : TrayReturn(sys);
  default:
    break;
  }
  // Choosing an empty slot leaves the view as it is. The sign is tested first, since a negative r
  // would turn into a huge position in the cast.
  if (r < 0 || r >= (s32)BOX2_TRAY_SLOTS || !HasCreature(sys, (u32)r)) return STEP_TRAY;
  Se(SE_CHOSEN);
  Box2Seq_DrawBattleBoxMenu(sys);
  Box2Main_VoskInfoPut(sys, (u32)r);
  // The hand goes to the first entry, while OpenVoskMenu still gets the creature's slot.
  GlideTo(sys, TRAY_MENU);
  return Box2Seq_OpenVoskMenu(sys, (u32)r, STEP_TRAY);
}

// Follows a touch that ended without a drag; TapEnd puts the hand on entry 36 and stays in the
// tray view.
u32 Box2Seq_ArrangeBoxMoveEnd(Box2SysWork *sys) {
  Se(SE_PUT_DOWN);
  return TapEnd(sys, TRAY_MENU, STEP_TRAY);
}

// The hand glides and the menu slides in the same VFunc. The touch path uses the plain frame move
// instead, because its hand is hidden.
u32 Box2Seq_ArrangeBoxMenuClose(Box2SysWork *sys) {
  CloseMenuNow(sys, FALSE);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncCursorMoveFrame, Box2Seq_VoskMoveEndTo(sys, STEP_TRAY));
}

// ---------------------------------------------------------------- the team view and the slides

u32 Box2Seq_ArrangeBoxPartyOut(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // The step runs twice. The first pass sets up the slide, puts subStep at 1 and names itself as
  // the step after the movement; the second finishes the change of view.
  if (app->subStep == 0) {
    Box2Main_VoskSelectOff(sys);
    Box2Main_PutMessageFrame(sys);
    // The arrows and the tray icons' blending stay this way for as long as the team view is up;
    // the way back undoes both.
    Box2Obj_ShowScrollArrows(app, FALSE);
    Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
    Box2Obj_ShowCursor(sys, 0);
    // The frame and its icons are placed below first, so that the slide up has its starting point.
    Box2Frame_PutPartyLeftBelow(app->frames);
    Box2Obj_PutPartyIconsLeftBelow(sys, FALSE);
    Box2Frame_SlidePartyUp(app->frames);
    Se(SE_SLIDE);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_TEAM_OUT);
  }
  app->subStep = 0;
  // The info is for the first team member, matching cursor position 0 set just below.
  Box2Main_VoskInfoPut(sys, BOX2_PARTY_POS);
  Box2Frame_ShowBoxListButton(app);
  Box2Ui_ChangeCursor(sys, TEAM_TABLE, 0);
  return STEP_TEAM;
}

u32 Box2Seq_ArrangeBoxPartyAway(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Mirrors the slide in: start on the first pass, tidy up on the second. Arrows and blending
  // return only once the frame is gone.
  if (app->subStep == 0) {
    Box2Main_VoskSelectOff(sys);
    Box2Main_PutMessageFrame(sys);
    Box2Obj_ShowCursor(sys, 0);
    Box2Frame_SlidePartyDown(app->frames);
    Se(SE_SLIDE);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_TEAM_AWAY);
  }
  app->subStep = 0;
  Box2Obj_ShowScrollArrows(app, TRUE);
  Box2Obj_SetIconsBlend(sys, BLEND_TRAY, FALSE);
  Box2Frame_ShowPartyButton(app);
  // The hand lands on the button that opens the team view.
  Box2Ui_ChangeCursor(sys, TRAY_TABLE, TRAY_TEAM_BUTTON);
  return STEP_TRAY;
}

static u32 TeamCloseMenu(Box2SysWork *sys) {
  // cursorPos counts team slots from BOX2_PARTY_POS but the team's cursor table counts from 0, so
  // BOX2_PARTY_POS + 2 glides to position 2.
  GlideTo(sys, (u32)sys->cursorPos - BOX2_PARTY_POS);
  return FrameButton(sys, FRAME_MENU_FIRST + 3, STEP_TEAM_MENU_CLOSE);
}

static u32 TeamAway(Box2SysWork *sys) {
  // This way out presses a sprite button and so bypasses FrameButton; subStep has to be cleared
  // here for the slide to begin at its first pass.
  App(sys)->subStep = 0;
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, ANIM_RETURN, STEP_TEAM_AWAY);
}

// `slot` is the cursor position, 0 to 5, and `pos` the creature position. The cursor takes the
// first; info, pick-up and the creature test take the second.
static u32 TeamTouched(Box2SysWork *sys, u32 slot) {
  HideCursor(sys);
  const BOOL menu = MenuShown(sys);
  const u32 pos = slot + BOX2_PARTY_POS;
  if (HasCreature(sys, pos)) {
    Se(SE_TAKE);
    StoreTouchPoint(sys);
    if (!menu) Box2Seq_DrawBattleBoxMenu(sys);
    Box2Main_VoskInfoPut(sys, pos);
    return Box2Seq_ArrangeBoxPartyPickUpTouched(sys, pos);
  }
  CursorOn(sys, slot);
  Box2Main_VoskInfoOff(sys);
  if (!menu) return STEP_TEAM;
  CloseMenuNow(sys, TRUE);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_TEAM);
}

// Same order as the tray view: keys, touch, cursor table. Positions 0 to 5 are the team, and
// BOX2_PARTY_POS is added wherever a creature is meant.
u32 Box2Seq_ArrangeBoxPartyMain(Box2SysWork *sys) {
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (keys & KEY_SELECT) {
    sys->fromPartyView = 1;
    return Box2Seq_NextMoveMode(sys, STEP_MOVE_PARTY_IN);
  }
  if ((keys & KEY_START) && !MenuShown(sys))
    return CallSearch(sys, CursorAt(sys) + BOX2_PARTY_POS, RETURN_TEAM_PICKED, TRUE);
  const s32 touched = Box2Ui_GetMenuButtonTrigger();
  if (touched >= 0 && touched < 6) return TeamTouched(sys, (u32)touched);

  const s32 r = Box2Ui_UpdateCursor14(sys);
  switch (r) {
  case TEAM_BOX_BUTTON:
    Se(SE_CHOSEN);
    return FrameButton(sys, FRAME_PARTY_BUTTON, STEP_TEAM_AWAY);
  case TEAM_LEAVE:
    Se(SE_LEAVE);
    sys->param->result = 1;
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_LEAVE, ANIM_LEAVE, BOX2_STEP_LEAVE);
  // Return leads back to the tray view here, not out of the mode, so the result is left alone.
  case TEAM_RETURN:
    Se(SE_BACK);
    return TeamAway(sys);
  case TEAM_MENU:
    Se(SE_CHOSEN);
    sys->fromPartyView = 1;
    SetTool(sys, TOOL_SINGLE);
    return FrameButton(sys, FRAME_MENU_FIRST, STEP_MOVE_PARTY_IN);
  case TEAM_MENU + 1:
    Se(SE_CHOSEN);
    sys->subProcReturn = RETURN_TEAM_MENU;
    sys->getTray = sys->tray;
    return FrameButton(sys, FRAME_MENU_FIRST + 1, STEP_SUMMARY);
  case TEAM_MENU + 2:
    Se(SE_CHOSEN);
    sys->subProcReturn = RETURN_TEAM_MENU;
    return FrameButton(sys, FRAME_MENU_FIRST + 2, STEP_ITEM);
  case TEAM_MENU + 3:
    Se(SE_BACK);
    return TeamCloseMenu(sys);
  case TEAM_TOOL_QUICK:
    sys->fromPartyView = 1;
    SetTool(sys, TOOL_QUICK);
    return Box2Seq_SetMoveMode(sys, STEP_MOVE_PARTY_IN);
  case TEAM_TOOL_RANGE:
    sys->fromPartyView = 1;
    SetTool(sys, TOOL_RANGE);
    return Box2Seq_SetMoveMode(sys, STEP_RANGE_PARTY_IN);
  case TEAM_SEARCH:
    return CallSearch(sys, CursorAt(sys) + BOX2_PARTY_POS, RETURN_TEAM_PICKED, FALSE);
  case CURSOR_MOVE_SHOWN:
    Se(SE_CURSOR);
    return STEP_TEAM;
  case CURSOR_MOVE_MOVED: {
    const u32 at = CursorAt(sys);
    // Slots show their creature and the box button clears the info. Positions from 7 up, the menu
    // among them, leave it standing.
    if (at < 6) Box2Main_VoskInfoPut(sys, at + BOX2_PARTY_POS);
    else if (at == TEAM_BOX_BUTTON) Box2Main_VoskInfoOff(sys);
    Se(SE_CURSOR);
    return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, STEP_TEAM));
  }
  case CURSOR_MOVE_CANCEL:
    Se(SE_BACK);
    return MenuShown(sys) ? TeamCloseMenu(sys) : TeamAway(sys);
  default:
    break;
  }
  // The range test comes before the lookup, so only the six team slots are ever asked about; an
  // empty one does nothing.
  if (r < 0 || r >= 6 || !HasCreature(sys, (u32)r + BOX2_PARTY_POS)) return STEP_TEAM;
  const u32 pos = (u32)r + BOX2_PARTY_POS;
  Se(SE_CHOSEN);
  Box2Seq_DrawBattleBoxMenu(sys);
  Box2Main_VoskInfoPut(sys, pos);
  GlideTo(sys, TEAM_MENU);
  return Box2Seq_OpenPartyVoskMenu(sys, pos, STEP_TEAM);
}

// Differs from the tray's close in the frame button that returns and in the view it goes on to.
u32 Box2Seq_ArrangeBoxPartyMenuClose(Box2SysWork *sys) {
  CloseMenuNow(sys, TRUE);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncCursorMoveFrame, Box2Seq_VoskMoveEndTo(sys, STEP_TEAM));
}

u32 Box2Seq_ArrangeBoxPartyMoveEnd(Box2SysWork *sys) { return TapEnd(sys, TEAM_MENU, STEP_TEAM); }

// ---------------------------------------------------------------- after the locked box's notice

u32 Box2Seq_SubProcReturn(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Box2Bmp_ClearMsgWindow(app, WINDOW_NOTICE);
  Box2Obj_ShowVoskOutline(sys, FALSE);
  Box2Main_PutMessageFrame(sys);
  // The hand returns only for key input, so a notice dismissed by touch does not bring it up.
  CursorVisibleForKeys(sys);
  // No flag says which view was up; the party frame's place does. At the left means the team view,
  // whose cursor needs the position without BOX2_PARTY_POS.
  if (Box2Frame_IsPartyAtLeft(app->frames)) {
    CursorOn(sys, (u32)sys->cursorPos - BOX2_PARTY_POS);
    Box2Frame_ShowBoxListButton(app);
    return STEP_TEAM;
  }
  CursorOn(sys, sys->cursorPos);
  Box2Frame_ShowPartyButton(app);
  return STEP_TRAY;
}

} // namespace QZ_NS

// The arrange mode's party: the party view, where the party frame stands at the
// left and the player works on the party alone, and the move tools with the
// party frame at the right beside the tray, so that creatures can be carried
// between box and party.
#include "m2/box2_seq.h"

#include "m2/cursor_move.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {
enum : u32 {
  WINDOW_MSG = 24,
  // Bits for Box2Obj_SetIconsBlend, joined by OR: the items mode passes 0x80 with 0x01 for the
  // tray, which is 0x81, or 0x80 with 0x02 for the party, which is 0x82.
  BLEND_TRAY = 0x01,
  BLEND_PARTY = 0x02,
  BLEND_BY_RULE = 0x80,
  TOOL_ROW_SINGLE = 9,
  TOOL_ROW_QUICK = 10,
  PARTY_VIEW_CURSOR = 5,
  PARTY_FRAME_CURSOR = 6,
  CURSOR_ANIM = 6,
  MENU_FIRST = 9,  // the menu's move entry in the party view's table
  TRAY_NAME = 36,
  BOX_LIST_BUTTON_POS = 39,
};
// The step functions return one of these as the step to go on with, or hand it to a helper such as
// Box2Seq_RunVFunc to be entered when the animation is over. A function that hands over its own
// step comes back to itself, and app->subStep tells it which stage to resume.
enum : u32 {
  STEP_ARRANGE = 17,
  STEP_ARRANGE_MOVE_MAIN = 21,
  STEP_PARTY_OUT = 26,
  STEP_PARTY_MAIN = 27,
  STEP_PARTY_AWAY = 28,
  STEP_PARTY_MENU_CLOSE = 29,
  STEP_PARTY_MOVE_END = 30,
  STEP_MOVE_PARTY_IN = 31,
  STEP_MOVE_PARTY_MAIN = 32,
  STEP_MOVE_PARTY_SWITCH = 33,
  STEP_MOVE_PARTY_CLOSE = 34,
  STEP_RANGE_PARTY_IN = 41,
  STEP_BATTLE_BOX_TRAY = 45,
  STEP_BATTLE_BOX_TEAM = 49,
  STEP_SUB_PROC_RETURN = 53,
  STEP_ITEMS = 67,
  STEP_ITEMS_PARTY = 80,
  STEP_CALL_STATUS = 89,
  STEP_TAKE_ITEM = 90,
  STEP_CALL_SEARCH = 91,
  STEP_MARKING = 97,
  STEP_RELEASE_CHECK = 101,
  STEP_BOX_MENU = 105,
};
enum : u16 {
  SE_CURSOR = 1352,
  SE_CHOSEN = 1356,
  SE_CLOSE = 1361,
  SE_LEAVE = 1366,
  SE_REFUSED = 1367,
  SE_PICK_UP = 1638,
  SE_PUT_DOWN = 1639,
  SE_FRAME = 1641,
};
// Parts of sys->moveMode: the low four bits are the tool and the upper bits are flags. The value
// 0x11 is the quick tool with a carry bit set, and 0x41 is the quick tool with the ended flag set.
enum : u8 { MOVE_TOOL = 0x0F, MOVE_CARRY_BITS = 0x30, MOVE_SINGLE_ENDED = 0x40, MOVE_BIT7 = 0x80 };
enum : u32 { TOOL_SINGLE = 0, TOOL_QUICK = 1, TOOL_RANGE = 2 };
enum : u32 { SUB_RETURN_PARTY_MENU = 1, SUB_RETURN_CHOSEN = 4, SUB_RETURN_HELD = 5 };
} // namespace

static void Se(u16 id) { QJL_SndSEPlay(id); }
static u32 Mode(Box2SysWork *sys) { return sys->param->mode; }
static BOOL MenuOnScreen(Box2SysWork *sys) { return Box2Frame_IsMenuOnScreen(sys->app->frames); }
static u32 Tool(Box2SysWork *sys) { return sys->moveMode & MOVE_TOOL; }
// Replaces the tool alone and keeps the flags: 0x11 with tool 2 becomes 0x12. The tool must fit in
// four bits, as it is ORed in unmasked.
static void SetTool(Box2SysWork *sys, u32 tool) { sys->moveMode = (u8)((sys->moveMode & ~MOVE_TOOL) | tool); }
// Gives 0 when there is no cursor work, so callers can't tell that case from a cursor on the first
// position.
static u32 CursorPos(Box2SysWork *sys) { return sys->app->cursorMove ? CursorMove_GetPos(sys->app->cursorMove) : 0u; }
static BOOL HasVosk(Box2SysWork *sys, u32 pos) {
  return Box2Main_GetVoskParam(sys, pos, sys->tray, BOX2_P_EXISTS, nullptr) != 0;
}

static void CursorVisibleForKeys(Box2SysWork *sys) {
  if (GCTX_HIDIsUsingTouch() != 1 && sys->app->cursorMove) CursorMove_SetCursorVisible(sys->app->cursorMove, TRUE);
}

static void HideCursor(Box2SysWork *sys) {
  if (sys->app->cursorMove) CursorMove_SetCursorVisible(sys->app->cursorMove, FALSE);
  Box2Obj_ShowCursor(sys, 0);
}

// The logical position and the drawn cursor are separate, so both are set here; setting one alone
// would leave the picture on a different entry from the one the keys act on.
static void PutCursorOn(Box2SysWork *sys, u32 pos) {
  if (sys->app->cursorMove) CursorMove_SetPos(sys->app->cursorMove, (u8)pos);
  Box2Ui_PlaceCursorActor(sys, pos);
}

static void StoreTouchPoint(Box2AppWork *app) {
  u32 x = 0, y = 0;
  // When no touch point is reported, the point stored earlier stays as it is.
  if (QJL_HIDGetTouchPressedPoint(&x, &y)) {
    app->touchX = (s32)x;
    app->touchY = (s32)y;
  }
}

static void FreeMoveWork(Box2AppWork *app) {
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  // Clearing the pointer makes a second call harmless and keeps a freed block from being taken for
  // a live one.
  app->moveWork = nullptr;
}

// Slides the menu out and puts the bar back as it stands without one.
static void CloseMenuFrame(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  // This only starts the slide. Both callers follow with Box2Seq_RunVFunc, whose function runs the
  // frames until they stand still.
  Box2Frame_SlideMenuOut(app->frames);
  Box2Obj_ShowVoskOutline(sys, FALSE);
  Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
  Box2Frame_ShowBoxListButton(app);
}

// ---------------------------------------------------------------- the party view

u32 Box2Seq_ArrangePartyOut(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  const BOOL items = Mode(sys) == BOX2_MODE_ITEMS;
  // First stage: set everything up, start the slide and return to this same step. The second
  // stage, with subStep at 1, runs after the frame has stopped and hands control to the view's
  // main step.
  if (app->subStep == 0) {
    Box2Main_VoskSelectOff(sys);
    Box2Main_PutMessageFrame(sys);
    Box2Obj_ShowScrollArrows(app, FALSE);
    Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
    Box2Obj_ShowCursor(sys, 0);
    // The frame is placed below the screen before it is sent up, and the icons are put below as
    // well so that they rise together with it.
    Box2Frame_PutPartyLeftBelow(app->frames);
    Box2Frame_SlidePartyUp(app->frames);
    Box2Obj_PutPartyIconsLeftBelow(sys, FALSE);
    if (items) Box2Obj_SetIconsBlend(sys, BLEND_BY_RULE | BLEND_PARTY, TRUE);
    Se(SE_FRAME);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_PARTY_OUT);
  }
  // The stage counter is shared by the steps in app, so it goes back to 0 before another step is
  // entered; otherwise that step would skip its first stage.
  app->subStep = 0;
  Box2Main_VoskInfoPut(sys, BOX2_PARTY_POS);
  Box2Frame_ShowBoxListButton(app);
  if (items) {
    Box2Ui_ChangeCursor(sys, 8, 0);
    return STEP_ITEMS_PARTY;
  }
  Box2Ui_ChangeCursor(sys, PARTY_VIEW_CURSOR, 0);
  return STEP_PARTY_MAIN;
}

// A creature chosen without a menu: the search or the summary opens on it.
static u32 ChooseWithoutMenu(Box2SysWork *sys, BOOL showCursor) {
  sys->getTray = sys->tray;
  // The party view's cursor counts slots from 0, while cursorPos counts tray slots and party in
  // one row. Cursor 2 therefore becomes BOX2_PARTY_POS + 2.
  sys->cursorPos = (u8)(CursorPos(sys) + BOX2_PARTY_POS);
  sys->subProcReturn = SUB_RETURN_CHOSEN;
  Se(SE_CHOSEN);
  if (showCursor) CursorVisibleForKeys(sys);
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_SEARCH, 1, STEP_CALL_SEARCH);
}

static u32 ClosePartyMenu(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  // Turns the shared position back into a party slot: BOX2_PARTY_POS + 4 gives 4. A tray position
  // gives 0 instead of wrapping around in the unsigned subtraction.
  const u32 slot = sys->cursorPos >= BOX2_PARTY_POS ? sys->cursorPos - BOX2_PARTY_POS : 0u;
  // The arguments are the target and then the start. CursorPos must be read here, before the next
  // line overwrites the position with the target.
  Box2Ui_StartCursorMove(app, slot, CursorPos(sys));
  if (app->cursorMove) CursorMove_SetPos(app->cursorMove, (u8)slot);
  return Box2Seq_AnimFrameButton(sys, 5, STEP_PARTY_MENU_CLOSE);
}

// Takes a slot from 0 to 5 that the caller has found filled. The cursor glides from that slot to
// the menu's first entry, and the party view's main step then goes on with the menu open.
static u32 OpenPartyMenu(Box2SysWork *sys, u32 slot) {
  Box2AppWork *app = sys->app;
  Se(SE_CHOSEN);
  Box2Seq_DrawArrangeMenu(sys);
  Box2Main_VoskInfoPut(sys, slot + BOX2_PARTY_POS);
  Box2Ui_StartCursorMove(app, MENU_FIRST, slot);
  if (app->cursorMove) CursorMove_SetPos(app->cursorMove, MENU_FIRST);
  return Box2Seq_OpenPartyVoskMenu(sys, slot + BOX2_PARTY_POS, STEP_PARTY_MAIN);
}

// Input is tried in a fixed order: SELECT, START, a touch on a party slot, and last the cursor and
// buttons. The first that applies decides the step, so a frame handles one action.
u32 Box2Seq_ArrangePartyMain(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  const BOOL menu = MenuOnScreen(sys);
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (keys & KEY_SELECT) {
    // Box2Seq_MovePartySwitch reads this later to choose the way back: 1 slides the party frame to
    // the left again, another value sends it down to show the tray view.
    sys->fromPartyView = 1;
    return Box2Seq_NextMoveMode(sys, STEP_MOVE_PARTY_IN);
  }
  if ((keys & KEY_START) && !menu) return ChooseWithoutMenu(sys, TRUE);

  const s32 touched = Box2Ui_GetMenuButtonTrigger();
  if (touched >= 0 && touched < 6) {
    const u32 pos = (u32)touched + BOX2_PARTY_POS;
    HideCursor(sys);
    if (HasVosk(sys, pos)) {
      Se(SE_PICK_UP);
      StoreTouchPoint(app);
      // The menu is drawn even though it is off the screen, because Box2Seq_ArrangePartyMoveEnd
      // slides it in after the drag without drawing it.
      if (!menu) Box2Seq_DrawArrangeMenu(sys);
      Box2Main_VoskInfoPut(sys, pos);
      return Box2Seq_ArrangePartyPickUpTouched(sys, pos);
    }
    // A touch on an empty slot moves the cursor there and clears the creature's details. An open
    // menu has lost its creature, so it is closed too.
    PutCursorOn(sys, (u32)touched);
    Box2Main_VoskInfoOff(sys);
    if (!menu) return STEP_PARTY_MAIN;
    CloseMenuFrame(sys);
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_PARTY_MAIN);
  }

  const s32 r = Box2Ui_UpdateCursor5(sys);
  switch (r) {
  case 6:
    Se(SE_CHOSEN);
    return Box2Seq_AnimFrameButton(sys, 10, STEP_PARTY_AWAY);
  case 7:
    Se(SE_LEAVE);
    sys->param->result = 1;
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_LEAVE, 8, BOX2_STEP_LEAVE);
  case 8:
    // Only the tray view's return button asks whether to go on.
    Se(SE_CLOSE);
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, STEP_PARTY_AWAY);
  // The menu's move entry. With the single tool, Box2Seq_MovePartyIn takes its carry path, so the
  // creature is already in hand when the party frame arrives at the right.
  case 9:
    Se(SE_CHOSEN);
    sys->fromPartyView = 1;
    SetTool(sys, TOOL_SINGLE);
    return Box2Seq_AnimFrameButton(sys, 0, STEP_MOVE_PARTY_IN);
  case 10:
    Se(SE_CHOSEN);
    sys->getTray = sys->tray;
    sys->subProcReturn = SUB_RETURN_PARTY_MENU;
    return Box2Seq_AnimFrameButton(sys, 1, STEP_CALL_STATUS);
  case 11:
    Se(SE_CHOSEN);
    sys->subProcReturn = SUB_RETURN_PARTY_MENU;
    return Box2Seq_AnimFrameButton(sys, 2, STEP_TAKE_ITEM);
  case 12:
    Se(SE_CHOSEN);
    return Box2Seq_AnimFrameButton(sys, 3, STEP_MARKING);
  case 13:
    Se(SE_CHOSEN);
    return Box2Seq_AnimFrameButton(sys, 4, STEP_RELEASE_CHECK);
  case 14:
    Se(SE_CLOSE);
    return ClosePartyMenu(sys);
  case 16:
    sys->fromPartyView = 1;
    SetTool(sys, TOOL_QUICK);
    return Box2Seq_SetMoveMode(sys, STEP_MOVE_PARTY_IN);
  case 17:
    sys->fromPartyView = 1;
    SetTool(sys, TOOL_RANGE);
    return Box2Seq_SetMoveMode(sys, STEP_RANGE_PARTY_IN);
  case 18: return ChooseWithoutMenu(sys, FALSE);
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_PARTY_MAIN;
  // Slots 0 to 5 show their creature and position 6 clears the details. Higher positions, the menu
  // entries among them, leave the details as they are, so the chosen creature stays described
  // while the cursor walks the menu.
  case CURSOR_MOVE_MOVED: {
    const u32 p = CursorPos(sys);
    if (p < 6) Box2Main_VoskInfoPut(sys, p + BOX2_PARTY_POS);
    else if (p == 6) Box2Main_VoskInfoOff(sys);
    Se(SE_CURSOR);
    return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, STEP_PARTY_MAIN));
  }
  // With the menu open, B closes just the menu; a further B then leaves the party view.
  case CURSOR_MOVE_CANCEL:
    Se(SE_CLOSE);
    if (menu) return ClosePartyMenu(sys);
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, STEP_PARTY_AWAY);
  default: break;
  }
  // Results 0 to 5 that the switch let through are party slots. An empty slot opens nothing, and
  // the view waits for the next input.
  if (r >= 0 && r < 6 && HasVosk(sys, (u32)r + BOX2_PARTY_POS)) return OpenPartyMenu(sys, (u32)r);
  return STEP_PARTY_MAIN;
}

// Starts a drag by touch out of the party view. The caller has already stored the touch point and
// checked that pos holds a creature.
u32 Box2Seq_ArrangePartyPickUpTouched(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = sys->app;
  sys->cursorPos = (u8)pos;
  SetTool(sys, TOOL_SINGLE);
  sys->getTray = sys->tray;
  sys->fromPartyView = 1;
  Box2Obj_SetIconPriority(app, pos, FALSE);
  Box2Obj_PickUpRangeIcons(sys, pos, 1, 1);
  Box2Obj_PutVoskOutlineAt(sys, BOX2_HAND_POS);
  // The work made here lasts for the whole drag; when the drag ends inside the party view,
  // Box2Seq_ArrangePartyMoveEnd frees it.
  AllocVoskMoveWork(sys);
  Box2Obj_SetButtons(sys, 2, 2, 1, 1);
  Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
  Box2Frame_ShowBoxListButton(app);
  // Two ways on are prepared: nextStep names the move tools with the party at the right, while the
  // step given to Box2Seq_RunVFunc is the end of a move within the party view.
  sys->nextStep = STEP_MOVE_PARTY_MAIN;
  sys->partyLayout = 1;
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMoveTouchParty, STEP_PARTY_MOVE_END);
}

// The counterpart of Box2Seq_ArrangePartyOut, in the same two stages. What that step switched off,
// the scroll arrows and the tray icons' normal look, comes back only after the frame has gone
// down.
u32 Box2Seq_ArrangePartyAway(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (app->subStep == 0) {
    Box2Main_VoskSelectOff(sys);
    Box2Main_PutMessageFrame(sys);
    Box2Obj_ShowCursor(sys, 0);
    Box2Frame_SlidePartyDown(app->frames);
    Se(SE_FRAME);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_PARTY_AWAY);
  }
  app->subStep = 0;
  Box2Obj_ShowScrollArrows(app, TRUE);
  Box2Frame_ShowPartyButton(app);
  if (Mode(sys) == BOX2_MODE_ITEMS) {
    // The items mode keeps a blend chosen by rule on the tray icons, where the other modes simply
    // turn the blend off.
    Box2Obj_SetIconsBlend(sys, BLEND_BY_RULE | BLEND_TRAY, TRUE);
    Box2Ui_ChangeCursor(sys, 7, 33);
    return STEP_ITEMS;
  }
  Box2Obj_SetIconsBlend(sys, BLEND_TRAY, FALSE);
  Box2Ui_ChangeCursor(sys, 3, 33);
  return STEP_ARRANGE;
}

// ClosePartyMenu has already started the cursor's glide back to its slot, so this step uses the
// function for cursor and frame together rather than the one for the frame alone.
u32 Box2Seq_ArrangePartyMenuClose(Box2SysWork *sys) {
  CloseMenuFrame(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncCursorMoveFrame, Box2Seq_VoskMoveEndTo(sys, STEP_PARTY_MAIN));
}

u32 Box2Seq_ArrangePartyMoveEnd(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  Se(SE_PUT_DOWN);
  // The move is written to the data first and the drag's work is freed after it; keep this order,
  // as the work belongs to the move being finished.
  Box2Main_VoskDataMove(sys);
  FreeMoveWork(app);
  PutCursorOn(sys, MENU_FIRST);
  app->cursorReturnPos = MENU_FIRST;
  Box2Obj_SetVisible(app, BOX2_OBJ_HAND, TRUE);
  Box2Obj_SetButtons(sys, 0, 0, 1, 0);
  Box2Bmp_PrintVoskMoveMsg(sys, 1, WINDOW_MSG);
  // The party drag leaves the menu where it was: a first tap brings it in,
  // so that the cursor on its first entry has a menu under it.
  if (!MenuOnScreen(sys)) {
    Box2Frame_SlideMenuIn(app->frames);
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_PARTY_MAIN);
  }
  return STEP_PARTY_MAIN;
}

// ---------------------------------------------------------------- the party frame at the right

u32 Box2Seq_MovePickUpKey(Box2SysWork *sys, u32 pos, u32 step) {
  Box2AppWork *app = sys->app;
  // From here Box2Seq_MovePartyMain treats a chosen position as the place to drop, and refuses
  // tool changes and the box menu. Its callers here lift the icon with Box2Obj_PickUpRangeIcons
  // beforehand.
  sys->holdState = 1;
  sys->cursorPos = (u8)pos;
  Box2Obj_SetIconPriority(app, BOX2_HAND_POS, FALSE);
  Box2Obj_PutVoskOutlineAt(sys, BOX2_HAND_POS);
  Box2Obj_SetButtons(sys, 2, 1, 0, 0);
  if (Mode(sys) == BOX2_MODE_BATTLE_BOX) {
    Box2Frame_HidePartyButton(app);
    Box2Frame_HideBoxListButton(app);
    // The button at this position has just been hidden, so the cursor must not be able to stop on
    // it.
    if (app->cursorMove) CursorMove_DisablePos(app->cursorMove, BOX_LIST_BUTTON_POS);
  }
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMoveGetKey, step);
}

// Brings the party frame to the right in three stages: the menu goes out, the party frame slides,
// and then the cursor and buttons are set up. The function returns to its own step between stages.
u32 Box2Seq_MovePartyIn(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  // True for the single and range tools, and for the quick tool when a carry bit is set. So 0x00
  // and 0x11 carry, while 0x01 starts with an empty hand.
  const BOOL carry = Tool(sys) != TOOL_QUICK || (sys->moveMode & MOVE_CARRY_BITS) != 0;
  if (app->subStep == 0) {
    // With the frame already in place there is nothing to slide, so the step jumps to its last
    // stage and takes the position from the cursor as it stands.
    if (Box2Frame_IsPartyAtRight(app->frames)) {
      sys->cursorPos = (u8)CursorPos(sys);
      app->subStep = 2;
      return STEP_MOVE_PARTY_IN;
    }
    const BOOL left = Box2Frame_IsPartyAtLeft(app->frames);
    if (carry) {
      // cursorPos is left alone on this path: it names the creature that the last stage picks up.
      // Coming from the party view there is no source tray, hence BOX2_TRAY_NONE.
      sys->getTray = left ? (u8)BOX2_TRAY_NONE : sys->tray;
      Box2Bmp_ClearMsgWindow(app, WINDOW_MSG);
      Box2Main_PutMessageFrame(sys);
      Box2Frame_ShowBoxListButton(app);
      Box2Obj_ShowVoskOutline(sys, FALSE);
    } else {
      // The quick tool starts on the creature under the cursor, or the first slot.
      sys->getTray = BOX2_TRAY_NONE;
      const u32 p = CursorPos(sys);
      // From the party view, cursor 3 gives BOX2_PARTY_POS + 3, while a cursor on the menu, such
      // as 9, falls back to the first party slot. From the tray, a position past the slots falls
      // back to 0.
      if (left) sys->cursorPos = (u8)(p < 6 ? p + BOX2_PARTY_POS : (u32)BOX2_PARTY_POS);
      else sys->cursorPos = (u8)(p < BOX2_TRAY_SLOTS ? p : 0u);
      Box2Main_VoskInfoPut(sys, sys->cursorPos);
    }
    Box2Obj_ShowCursor(sys, 0);
    Box2Frame_SlideMenuOut(app->frames);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_MOVE_PARTY_IN);
  }
  if (app->subStep == 1) {
    // A locked battle box stops the move before the party frame has been touched. The tool and the
    // stage are reset, so that a later entry begins afresh, and the message waits for a press
    // before nextStep is taken.
    if (Mode(sys) == BOX2_MODE_BATTLE_BOX && sys->param->battleBoxLocked == 1) {
      Se(SE_REFUSED);
      Box2Bmp_PrintBattleBoxLocked(sys, 0);
      SetTool(sys, TOOL_SINGLE);
      app->subStep = 0;
      sys->nextStep = STEP_SUB_PROC_RETURN;
      return BOX2_STEP_TRG_WAIT;
    }
    app->subStep = 2;
    // A frame at the left only has to cross the screen. Otherwise it is placed below at the right
    // first and its icons with it, and then it slides up.
    if (Box2Frame_IsPartyAtLeft(app->frames)) {
      Box2Frame_SlidePartyRight(app->frames);
    } else {
      Box2Frame_PutPartyRightBelow(app->frames);
      Box2Frame_SlidePartyUp(app->frames);
      Box2Obj_PutPartyIconsRightBelow(sys);
    }
    Se(SE_FRAME);
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_MOVE_PARTY_IN);
  }
  Box2Obj_SetIconsBlend(sys, BLEND_TRAY, FALSE);
  Box2Obj_ShowScrollArrows(app, TRUE);
  // The new cursor table has to be set before MovePickUpKey or the code below disables a position,
  // since the disabling is meant for this table.
  Box2Ui_ChangeCursor(sys, PARTY_FRAME_CURSOR, sys->cursorPos);
  Box2Obj_SetCursorAnim(sys, CURSOR_ANIM);
  app->cursorReturnPos = sys->cursorPos;
  app->subStep = 0;
  if (Tool(sys) != TOOL_QUICK || carry) {
    Box2Obj_SetToolButtons(sys, Tool(sys) != TOOL_QUICK ? TOOL_ROW_SINGLE : TOOL_ROW_QUICK, TRUE);
    Box2Obj_PickUpRangeIcons(sys, sys->cursorPos, 1, 1);
    return Box2Seq_MovePickUpKey(sys, sys->cursorPos, STEP_MOVE_PARTY_MAIN);
  }
  // The quick tool with an empty hand: the third button is shown if the starting slot holds a
  // creature and greyed if it is empty.
  Box2Obj_SetButtons(sys, 0, 1, HasVosk(sys, sys->cursorPos) ? BOX2_BUTTON_SHOWN : BOX2_BUTTON_GREYED, 0);
  if (Mode(sys) == BOX2_MODE_BATTLE_BOX) {
    Box2Frame_HidePartyButton(app);
    Box2Frame_HideBoxListButton(app);
    if (app->cursorMove) CursorMove_DisablePos(app->cursorMove, BOX_LIST_BUTTON_POS);
  }
  Box2Obj_SetToolButtons(sys, TOOL_ROW_QUICK, TRUE);
  return STEP_MOVE_PARTY_MAIN;
}

// B and the return button leave the move tools.
static u32 MoveToolsBack(Box2SysWork *sys) {
  Se(SE_CLOSE);
  // Must come before the switch step, which would go to the range tool's step if that tool were
  // still set.
  SetTool(sys, TOOL_SINGLE);
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, STEP_MOVE_PARTY_SWITCH);
}

// While a creature is held, cursorPos still names where it came from, so the cursor is kept in
// savedPos instead. With an empty hand the cursor itself names the creature, and cursorPos and
// getTray take it.
static u32 MoveStartCall(Box2SysWork *sys, BOOL showCursor) {
  if (sys->holdState != 0) {
    sys->subProcReturn = SUB_RETURN_HELD;
    sys->savedPos = (u8)CursorPos(sys);
  } else {
    sys->cursorPos = (u8)CursorPos(sys);
    sys->getTray = sys->tray;
    sys->subProcReturn = SUB_RETURN_CHOSEN;
  }
  Se(SE_CHOSEN);
  if (showCursor && sys->app->cursorMove) CursorMove_SetCursorVisible(sys->app->cursorMove, TRUE);
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_SEARCH, 1, STEP_CALL_SEARCH);
}

static u32 ScrollTrayFromName(Box2SysWork *sys, BOOL right) {
  Se(SE_CURSOR);
  return right ? Box2Seq_ScrollTrayRight(sys, 0, STEP_MOVE_PARTY_MAIN) : Box2Seq_ScrollTrayLeft(sys, 0, STEP_MOVE_PARTY_MAIN);
}

// The main step of the move tools with both tray and party in reach. Whether a creature is held is
// read once at the top and decides what most inputs do: pick up or drop, switch tools or ignore.
u32 Box2Seq_MovePartyMain(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  const BOOL holding = sys->holdState != 0;
  // Ends a finished single move unless bit 7 is set. The mask keeps just the carry bits: 0x51
  // becomes 0x10, which is the single tool, and the switch step then leaves the move tools.
  if ((sys->moveMode & MOVE_SINGLE_ENDED) && !(sys->moveMode & MOVE_BIT7)) {
    sys->moveMode &= MOVE_CARRY_BITS;
    return Box2Seq_Goto(sys, STEP_MOVE_PARTY_SWITCH);
  }
  const u32 keys = GCTX_HIDGetPressedKeys();
  // SELECT goes on to the range tool, but not from the single tool and not with a creature in
  // hand; in those cases the press falls through to the checks below.
  if ((keys & KEY_SELECT) && Tool(sys) != TOOL_SINGLE && !holding) {
    CursorVisibleForKeys(sys);
    SetTool(sys, TOOL_RANGE);
    Se(SE_CHOSEN);
    return Box2Seq_Goto(sys, STEP_MOVE_PARTY_SWITCH);
  }
  if (keys & KEY_START) return MoveStartCall(sys, TRUE);

  if (!holding) {
    s32 touched = Box2Ui_GetTrayVoskTrigger();
    if (touched < 0) {
      const s32 party = Box2Ui_GetPartyVoskTrigger();
      // Party slots are shifted behind the tray slots, so that the code below handles both with
      // one position.
      if (party >= 0 && party < 6) touched = party + (s32)BOX2_PARTY_POS;
    }
    if (touched >= 0) {
      const u32 pos = (u32)touched;
      HideCursor(sys);
      if (HasVosk(sys, pos)) {
        Se(SE_PICK_UP);
        StoreTouchPoint(app);
        Box2Main_VoskInfoPut(sys, pos);
        return Box2Seq_MovePickUpTouched(sys, pos, STEP_MOVE_PARTY_MAIN);
      }
      PutCursorOn(sys, pos);
      Box2Ui_SetButtonStates(sys, pos);
      app->cursorReturnPos = (s32)pos;
      Box2Main_VoskInfoOff(sys);
      return STEP_MOVE_PARTY_MAIN;
    }
  }

  const s32 r = Box2Ui_UpdateCursor6(sys);
  switch (r) {
  case 36:
    if (holding) return STEP_MOVE_PARTY_MAIN;
    Se(SE_CHOSEN);
    Box2Main_VoskInfoOff(sys);
    return Box2Seq_Goto(sys, STEP_BOX_MENU);
  case 37:
  case 38:
    PutCursorOn(sys, TRAY_NAME);
    Box2Ui_SetButtonStates(sys, TRAY_NAME);
    // The held icons follow the cursor, so they move after it has been put on the tray name and
    // before the tray scrolls.
    if (holding) Box2Obj_MoveHeldIcons(sys);
    else Box2Main_VoskSelectOff(sys);
    return ScrollTrayFromName(sys, r == 38);
  case 39:
    Se(SE_CHOSEN);
    if (!holding) Box2Main_VoskInfoOff(sys);
    return Box2Seq_AnimFrameButton(sys, 11, STEP_MOVE_PARTY_CLOSE);
  case 40:
    // A held creature can be shown wherever the cursor is. With an empty hand the cursor must
    // stand on a filled slot, as positions above 35 are buttons and not creatures.
    if (holding) {
      sys->subProcReturn = SUB_RETURN_HELD;
      sys->savedPos = (u8)CursorPos(sys);
    } else {
      const u32 p = CursorPos(sys);
      if (p > 35 || !HasVosk(sys, p)) return STEP_MOVE_PARTY_MAIN;
      sys->cursorPos = (u8)p;
      sys->getTray = sys->tray;
      sys->subProcReturn = SUB_RETURN_CHOSEN;
    }
    Se(SE_CHOSEN);
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_SUMMARY, 1, STEP_CALL_STATUS);
  case 41: return holding ? (u32)STEP_MOVE_PARTY_MAIN : MoveToolsBack(sys);
  case 42:
  case 44:
    if (holding) return STEP_MOVE_PARTY_MAIN;
    SetTool(sys, r == 42 ? TOOL_SINGLE : TOOL_RANGE);
    Se(SE_CHOSEN);
    return Box2Seq_Goto(sys, STEP_MOVE_PARTY_SWITCH);
  case 45: return MoveStartCall(sys, FALSE);
  // The cursor can't go further to this side. On the tray name that push scrolls the tray instead;
  // elsewhere it does nothing.
  case CURSOR_MOVE_LEFT_REFUSED:
  case CURSOR_MOVE_RIGHT_REFUSED:
    if (CursorPos(sys) != TRAY_NAME) return STEP_MOVE_PARTY_MAIN;
    return ScrollTrayFromName(sys, r == CURSOR_MOVE_RIGHT_REFUSED);
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_MOVE_PARTY_MAIN;
  case CURSOR_MOVE_MOVED: {
    Se(SE_CURSOR);
    // With a creature in hand the details are not changed, so they don't jump to whatever the
    // cursor passes over.
    if (!holding) {
      const u32 p = CursorPos(sys);
      if (p <= 35) Box2Main_VoskInfoPut(sys, p);
      else Box2Main_VoskInfoOff(sys);
    }
    return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, STEP_MOVE_PARTY_MAIN));
  }
  case CURSOR_MOVE_CANCEL:
    // B with a creature in hand drops it with BOX2_POS_NONE, naming no target slot; with an empty
    // hand it leaves the tools.
    return holding ? Box2Seq_MoveDropKey(sys, BOX2_POS_NONE, STEP_MOVE_PARTY_MAIN) : MoveToolsBack(sys);
  default: break;
  }
  if (r < 0 || r > 35) return STEP_MOVE_PARTY_MAIN;
  const u32 p = (u32)r;
  // Comes before the check for a creature, because an empty slot is a valid place to drop on.
  if (holding) return Box2Seq_MoveDropKey(sys, p, STEP_MOVE_PARTY_MAIN);
  if (!HasVosk(sys, p)) return STEP_MOVE_PARTY_MAIN;
  sys->cursorPos = (u8)p;
  sys->getTray = sys->tray;
  Box2Obj_PickUpRangeIcons(sys, p, 1, 1);
  return Box2Seq_MovePickUpKey(sys, p, STEP_MOVE_PARTY_MAIN);
}

// Leaves this layout for the range tool, the party view or the tray view. subStep 1 means the
// frame is going left and 2 that it is going down, so the second entry knows which view to finish.
u32 Box2Seq_MovePartySwitch(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  const BOOL battleBox = Mode(sys) == BOX2_MODE_BATTLE_BOX;
  if (app->subStep == 0) {
    if (Tool(sys) == TOOL_RANGE) return Box2Seq_Goto(sys, STEP_RANGE_PARTY_IN);
    Box2Obj_ShowCursor(sys, 0);
    Box2Obj_SetButtons(sys, 0, 0, 1, 0);
    if (sys->fromPartyView == 1) {
      Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
      Box2Obj_ShowScrollArrows(app, FALSE);
      Box2Frame_SlidePartyLeft(app->frames);
      app->subStep = 1;
    } else {
      Box2Frame_SlidePartyDown(app->frames);
      app->subStep = 2;
    }
    Se(SE_FRAME);
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_MOVE_PARTY_SWITCH);
  }
  // Read before Box2Ui_ChangeCursor, since the old position picks the slot where the new view's
  // cursor starts.
  const u32 p = CursorPos(sys);
  if (app->subStep == 1) {
    app->subStep = 0;
    // Keeps the cursor on the same creature: BOX2_PARTY_POS + 4 becomes slot 4. A position outside
    // the party starts at slot 0.
    const u32 q = p >= BOX2_PARTY_POS && p < BOX2_HAND_POS ? p - BOX2_PARTY_POS : 0u;
    Box2Main_VoskInfoPut(sys, q + BOX2_PARTY_POS);
    Box2Obj_SetCursorAnim(sys, CURSOR_ANIM);
    Box2Obj_SetToolButtons(sys, TOOL_ROW_SINGLE, TRUE);
    if (battleBox) {
      Box2Frame_ShowBoxListButton(app);
      Box2Ui_ChangeCursor(sys, 14, q);
      return STEP_BATTLE_BOX_TEAM;
    }
    Box2Ui_ChangeCursor(sys, PARTY_VIEW_CURSOR, q);
    return STEP_PARTY_MAIN;
  }
  app->subStep = 0;
  // The same for the tray view: a tray slot is kept, and a cursor on the party or a button starts
  // at slot 0.
  const u32 q = p < BOX2_TRAY_SLOTS ? p : 0u;
  Box2Main_VoskInfoPut(sys, q);
  Box2Frame_ShowPartyButton(app);
  Box2Obj_SetCursorAnim(sys, CURSOR_ANIM);
  Box2Obj_SetToolButtons(sys, TOOL_ROW_SINGLE, TRUE);
  if (battleBox) {
    Box2Ui_ChangeCursor(sys, 13, q);
    return STEP_BATTLE_BOX_TRAY;
  }
  Box2Ui_ChangeCursor(sys, 3, q);
  return STEP_ARRANGE;
}

// Sends the party frame down, then runs Box2Seq_MovePartyFrame, and in the last stage goes on to
// the move step without the party. A creature in hand is left untouched here.
u32 Box2Seq_MovePartyClose(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (app->subStep == 0) {
    Box2Obj_ShowCursor(sys, 0);
    Box2Frame_SlidePartyDown(app->frames);
    Se(SE_FRAME);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_MOVE_PARTY_CLOSE);
  }
  if (app->subStep == 1) {
    Se(SE_FRAME);
    // If the box list is not in yet, it starts from the current tray; a list already in keeps its
    // place.
    if (!Box2Frame_IsBoxListIn(app->frames)) sys->listTop = sys->tray;
    app->subStep = 2;
    return Box2Seq_MovePartyFrame(sys, STEP_MOVE_PARTY_CLOSE);
  }
  Box2Ui_ChangeCursor(sys, 4, BOX_LIST_BUTTON_POS);
  Box2Frame_ShowPartyButton(app);
  // The return position matches the position just given to the new cursor, the box list button at
  // 39.
  app->cursorReturnPos = BOX_LIST_BUTTON_POS;
  app->subStep = 0;
  return STEP_ARRANGE_MOVE_MAIN;
}

} // namespace QZ_NS

// The arrange mode's tray view: its main step with the creature menu, and the
// steps that carry one creature at a time by key or by touch with the box
// list beside the tray, with the pick-up and drop helpers the party view and
// the battle box reuse.
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/box_save.h"
#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {
// The STEP_ values are what the step functions here return to name the step that runs next. A
// function that returns its own number is called again, which is how the steps wait or work
// through their subStep stages.
enum : u32 {
  WINDOW_MSG = 24,
  WINDOW_PICK = 27,
  STEP_HOME = 17,
  STEP_TAPPED = 18,
  STEP_MENU_CLOSE = 19,
  STEP_MOVE_START = 20,
  STEP_MOVE_MAIN = 21,
  STEP_MOVE_LEAVE = 22,
  STEP_MOVE_END = 23,
  STEP_MOVE_ERROR = 24,
  STEP_MOVE_PARTY = 25,
  STEP_PARTY_VIEW = 26,
  STEP_PARTY_FRAME = 32,
  STEP_PARTY_SWITCH = 33,
  STEP_RANGE = 35,
  STEP_SUMMARY = 89,
  STEP_ITEM = 90,
  STEP_SEARCH = 91,
  STEP_MARKING = 97,
  STEP_RELEASE = 101,
  STEP_BOX_MENU = 105,
  TABLE_TRAY = 3,
  TABLE_WITH_LIST = 4,
  TABLE_WITH_PARTY = 6,
  CURSOR_ANIM = 6,
  TOOLS_SINGLE = 9,
  TOOLS_QUICK = 10,
  BUTTON_PARTY = 10,
  // cursor table 3's places
  T3_NAME = 30,
  T3_LEFT = 31,
  T3_RIGHT = 32,
  T3_PARTY = 33,
  T3_LEAVE = 34,
  T3_RETURN = 35,
  T3_MENU = 36,  // 36-41: move, summary, item, markings, release, close
  T3_CLOSE = 41,
  T3_SINGLE = 42,
  T3_QUICK = 43,
  T3_RANGE = 44,
  T3_SEARCH = 45,
  // cursor table 4's places
  T4_LIST_UP = 33,
  // Places 33 to 45 mean different things in the two tables: 34 is the leave button in table 3 but
  // the first box row in table 4. Read a result against the table in use. Places 30 to 32, the box
  // name and its arrows, are handled alike with both.
  T4_ROW = 34,  // 34-37
  T4_LIST_DOWN = 38,
  T4_PARTY = 39,
  T4_SUMMARY = 40,
  T4_RETURN = 41,
  T4_SINGLE = 42,
  T4_QUICK = 43,
  T4_RANGE = 44,
  T4_SEARCH = 45,
  LIST_ROWS = 4,
};
enum : u16 {
  SE_CURSOR = 1352,
  SE_CHOSEN = 1356,
  SE_CLOSE = 1361,
  SE_LEAVE = 1366,
  SE_REFUSED = 1367,
  SE_TOUCHED = 1638,
  SE_SLIDE = 1641,
};
// Layout of sys->moveMode: the low four bits hold the tool and the high four are flags. For
// example, 0x31 is the quick tool with both menu bits set.
enum : u8 {
  MOVE_TOOL = 0x0F,
  MOVE_FROM_MENU = 0x30,  // bits 4 and 5: a creature's menu was open
  MOVE_SINGLE_ENDED = 0x40,
  // While this bit is set, MOVE_SINGLE_ENDED does not make Box2Seq_ArrangeMoveMain leave the move
  // step.
  MOVE_BIT7 = 0x80,
};
enum : u32 { TOOL_SINGLE = 0, TOOL_QUICK = 1, TOOL_RANGE = 2 };
// The sprite buttons with their pressed animations.
enum : u32 { ANIM_RETURN = 9, ANIM_LEAVE = 8, ANIM_SUMMARY = 1, ANIM_SEARCH = 1 };
} // namespace

static Box2AppWork *App(Box2SysWork *sys) { return sys->app; }
static CursorMove *Mover(Box2SysWork *sys) { return sys->app->cursorMove; }
static void Se(u16 id) { QJL_SndSEPlay(id); }
static u32 Tool(Box2SysWork *sys) { return sys->moveMode & MOVE_TOOL; }
// The flag bits are kept: 0x31 set to TOOL_RANGE becomes 0x32. The tool must fit in the low four
// bits, or it would change the flags.
static void SetTool(Box2SysWork *sys, u32 tool) { sys->moveMode = (u8)((sys->moveMode & ~MOVE_TOOL) | tool); }
static BOOL MenuShown(Box2SysWork *sys) { return Box2Frame_IsMenuOnScreen(App(sys)->frames); }
static BOOL ListShown(Box2SysWork *sys) { return Box2Frame_IsBoxListIn(App(sys)->frames); }
static BOOL Holding(Box2SysWork *sys) { return sys->holdState != 0; }
static BOOL IsArrange(Box2SysWork *sys) { return sys->param->mode == BOX2_MODE_ARRANGE; }

// Without a cursor work this gives BOX2_POS_NONE, so callers need not test for null themselves.
static u32 CursorAt(Box2SysWork *sys) {
  CursorMove *m = Mover(sys);
  return m ? CursorMove_GetPos(m) : (u32)BOX2_POS_NONE;
}

// The range test comes first, so button places and BOX2_POS_NONE are not looked up as creatures.
// The lookup is in the tray on screen, not in getTray.
static BOOL VoskAt(Box2SysWork *sys, u32 pos) {
  return pos < BOX2_HAND_POS && Box2Main_GetVoskParam(sys, pos, sys->tray, BOX2_P_EXISTS, nullptr) != 0;
}

static void CursorVisible(Box2SysWork *sys, BOOL on) {
  if (CursorMove *m = Mover(sys)) CursorMove_SetCursorVisible(m, on);
}

static void CursorVisibleForKeys(Box2SysWork *sys) {
  if (GCTX_HIDIsUsingTouch() != 1) CursorVisible(sys, TRUE);
}

// The cursor settles on a place at once.
static void PutCursor(Box2SysWork *sys, u32 pos) {
  // The cursor's logical place, its sprite and cursorReturnPos are changed together, so the next
  // input starts from where the cursor is seen.
  if (CursorMove *m = Mover(sys)) CursorMove_SetPos(m, (u8)pos);
  Box2Ui_PlaceCursorActor(sys, pos);
  App(sys)->cursorReturnPos = (s32)pos;
}

// The cursor glides from where it is to a place.
static void GlideCursor(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  // The glide needs the old place as its start, so it is begun before SetPos overwrites that
  // place.
  Box2Ui_StartCursorMove(app, pos, CursorAt(sys));
  if (CursorMove *m = Mover(sys)) CursorMove_SetPos(m, (u8)pos);
  app->cursorReturnPos = (s32)pos;
}

static void StoreTouch(Box2SysWork *sys) {
  u32 x = 0, y = 0;
  QJL_HIDGetTouchPressedPoint(&x, &y);
  App(sys)->touchX = (s32)x;
  App(sys)->touchY = (s32)y;
}

static void ClearMessage(Box2SysWork *sys) {
  Box2Bmp_ClearMsgWindow(App(sys), WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
}

// The creature menu slides out and its creature loses the outline.
static void CloseMenu(Box2SysWork *sys) {
  // This only sets the slide going. The caller must follow it with a frame-moving function, as
  // HomeTouch and Box2Seq_ArrangeMenuClose do.
  Box2Frame_SlideMenuOut(App(sys)->frames);
  Box2Obj_ShowVoskOutline(sys, FALSE);
  ClearMessage(sys);
  Box2Frame_ShowPartyButton(App(sys));
}

static void DropButtons(Box2SysWork *sys) {
  if (!IsArrange(sys)) return;
  // With the box list out, the button offers the party; without it, the button offers the box
  // list.
  if (ListShown(sys)) Box2Frame_ShowPartyButton(App(sys));
  else Box2Frame_ShowBoxListButton(App(sys));
}

static u32 ToSearch(Box2SysWork *sys) {
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_SEARCH, ANIM_SEARCH, STEP_SEARCH);
}

// ---------------------------------------------------------------- the tray view

// START or the search button: the box search opens on the cursor's creature.
static u32 HomeSearch(Box2SysWork *sys, BOOL showCursor) {
  // getTray and cursorPos together name the slot being acted on. subProcReturn is 2 here, as it is
  // in the move step with an empty hand; a held creature uses 3.
  sys->getTray = sys->tray;
  sys->cursorPos = (u8)CursorAt(sys);
  sys->subProcReturn = 2;
  Se(SE_CHOSEN);
  if (showCursor) CursorVisibleForKeys(sys);
  return ToSearch(sys);
}

static u32 HomeReturn(Box2SysWork *sys) {
  sys->param->result = 0;
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, ANIM_RETURN, BOX2_STEP_CONTINUE_QUESTION);
}

static u32 HomeCloseMenu(Box2SysWork *sys) {
  GlideCursor(sys, sys->cursorPos);
  return Box2Seq_AnimFrameButton(sys, 5, STEP_MENU_CLOSE);
}

// Used when left or right is pressed on the box name. The cursor is already there, so unlike the
// arrow buttons this does not move it.
static u32 HomeScroll(Box2SysWork *sys, BOOL right) {
  Se(SE_CURSOR);
  Box2Main_VoskSelectOff(sys);
  return right ? Box2Seq_ScrollTrayRight(sys, 1, STEP_HOME) : Box2Seq_ScrollTrayLeft(sys, 1, STEP_HOME);
}

// Touching a creature picks it up at once, without going through the menu. Touching an empty slot
// just moves the hidden cursor there, and also closes the menu if it was open.
static u32 HomeTouch(Box2SysWork *sys, u32 p) {
  CursorVisible(sys, FALSE);
  if (VoskAt(sys, p)) {
    Se(SE_TOUCHED);
    StoreTouch(sys);
    if (!MenuShown(sys)) Box2Seq_DrawModeMenu(sys);
    Box2Main_VoskInfoPut(sys, p);
    return Box2Seq_ArrangePickUpTouched(sys, p);
  }
  PutCursor(sys, p);
  Box2Main_VoskInfoOff(sys);
  if (!MenuShown(sys)) return STEP_HOME;
  CloseMenu(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_HOME);
}

// Input is taken in a fixed order: SELECT, START, a touch on a tray slot, then the cursor table.
// The first that applies ends the call, so one frame gives one action. START is ignored while the
// creature menu is open.
u32 Box2Seq_ArrangeMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (pressed & KEY_SELECT) {
    sys->fromPartyView = 0;
    return Box2Seq_NextMoveMode(sys, STEP_MOVE_START);
  }
  if ((pressed & KEY_START) && !MenuShown(sys)) return HomeSearch(sys, TRUE);
  const s32 touched = Box2Ui_GetTrayVoskTrigger();
  // Slot touches are handled before the cursor table, so they start a drag instead of being read
  // as a choice that opens the menu. A negative value means no slot was touched.
  if (touched >= 0) return HomeTouch(sys, (u32)touched);

  const s32 r = Box2Ui_UpdateCursor3(sys);
  switch (r) {
  case T3_NAME:
    Se(SE_CHOSEN);
    Box2Main_VoskInfoOff(sys);
    return Box2Seq_Goto(sys, STEP_BOX_MENU);
  case T3_LEFT:
  case T3_RIGHT:
    Se(SE_CURSOR);
    Box2Main_VoskSelectOff(sys);
    // The cursor is put on the box name, so the next left or right key reaches the refused cases
    // below and scrolls again.
    PutCursor(sys, T3_NAME);
    return r == T3_RIGHT ? Box2Seq_ScrollTrayRight(sys, 1, STEP_HOME) : Box2Seq_ScrollTrayLeft(sys, 1, STEP_HOME);
  case T3_PARTY:
    Se(SE_CHOSEN);
    return Box2Seq_AnimFrameButton(sys, BUTTON_PARTY, STEP_PARTY_VIEW);
  case T3_LEAVE:
    Se(SE_LEAVE);
    sys->param->result = 1;
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_LEAVE, ANIM_LEAVE, BOX2_STEP_LEAVE);
  case T3_RETURN:
    Se(SE_CLOSE);
    return HomeReturn(sys);
  case T3_MENU:
    Se(SE_CHOSEN);
    sys->fromPartyView = 0;
    SetTool(sys, TOOL_SINGLE);
    // subStep is shared by the steps that work in stages, so it must be 0 before one of them is
    // entered.
    app->subStep = 0;
    return Box2Seq_AnimFrameButton(sys, 0, STEP_MOVE_START);
  case T3_MENU + 1:
    Se(SE_CHOSEN);
    sys->subProcReturn = 0;
    sys->getTray = sys->tray;
    sys->cursorStartPos = T3_MENU + 1;
    return Box2Seq_AnimFrameButton(sys, 1, STEP_SUMMARY);
  case T3_MENU + 2:
    Se(SE_CHOSEN);
    sys->subProcReturn = 0;
    sys->cursorStartPos = T3_MENU + 2;
    app->subStep = 0;
    return Box2Seq_AnimFrameButton(sys, 2, STEP_ITEM);
  case T3_MENU + 3:
    Se(SE_CHOSEN);
    app->subStep = 0;
    return Box2Seq_AnimFrameButton(sys, 3, STEP_MARKING);
  case T3_MENU + 4:
    Se(SE_CHOSEN);
    app->subStep = 0;
    return Box2Seq_AnimFrameButton(sys, 4, STEP_RELEASE);
  case T3_CLOSE:
    Se(SE_CLOSE);
    return HomeCloseMenu(sys);
  case T3_QUICK:
    sys->fromPartyView = 0;
    SetTool(sys, TOOL_QUICK);
    return Box2Seq_SetMoveMode(sys, STEP_MOVE_START);
  case T3_RANGE:
    sys->fromPartyView = 0;
    SetTool(sys, TOOL_RANGE);
    return Box2Seq_SetMoveMode(sys, STEP_RANGE);
  case T3_SEARCH: return HomeSearch(sys, FALSE);
  case CURSOR_MOVE_LEFT_REFUSED:
  case CURSOR_MOVE_RIGHT_REFUSED:
    // A refused sideways move scrolls the tray only from the box name; at another edge it does
    // nothing.
    if (CursorAt(sys) != T3_NAME) return STEP_HOME;
    return HomeScroll(sys, r == CURSOR_MOVE_RIGHT_REFUSED);
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_HOME;
  case CURSOR_MOVE_MOVED: {
    const u32 at = CursorAt(sys);
    // On a slot the panel shows its creature. On the menu's places, 36 to 41, the panel is left
    // alone because the menu still concerns that creature; anywhere else it is cleared.
    if (at < BOX2_TRAY_SLOTS) Box2Main_VoskInfoPut(sys, at);
    else if (at < T3_MENU || at > T3_CLOSE) Box2Main_VoskInfoOff(sys);
    Se(SE_CURSOR);
    return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, STEP_HOME));
  }
  case CURSOR_MOVE_CANCEL:
    Se(SE_CLOSE);
    if (MenuShown(sys)) return HomeCloseMenu(sys);
    return HomeReturn(sys);
  default: break;
  }
  // What remains may be a code without a case or a place outside the tray, such as 42, the single
  // tool's button. The range is checked while r is still signed, before the casts, and an empty
  // slot opens no menu.
  if (r < 0 || r >= (s32)BOX2_TRAY_SLOTS || !VoskAt(sys, (u32)r)) return STEP_HOME;
  Se(SE_CHOSEN);
  Box2Seq_DrawModeMenu(sys);
  Box2Main_VoskInfoPut(sys, (u32)r);
  GlideCursor(sys, T3_MENU);
  return Box2Seq_OpenVoskMenu(sys, (u32)r, STEP_HOME);
}

// Starts a drag from the tray view with the single tool. The source slot is recorded first, then
// the icon is lifted, and the touch function follows the stylus. nextStep is the move step, to be
// used once the drag has ended.
u32 Box2Seq_ArrangePickUpTouched(Box2SysWork *sys, u32 p) {
  Box2AppWork *app = App(sys);
  sys->fromPartyView = 0;
  SetTool(sys, TOOL_SINGLE);
  sys->cursorPos = (u8)p;
  sys->getTray = sys->tray;
  // The priority is set through slot p, before the icon is lifted. Box2Seq_MovePickUpTouched lifts
  // first and so addresses BOX2_HAND_POS instead.
  Box2Obj_SetIconPriority(app, p, FALSE);
  Box2Obj_PickUpRangeIcons(sys, sys->cursorPos, 1, 1);
  Box2Obj_PutVoskOutlineAt(sys, BOX2_HAND_POS);
  AllocVoskMoveWork(sys);
  Box2Obj_SetButtons(sys, BOX2_BUTTON_GREYED, BOX2_BUTTON_GREYED, BOX2_BUTTON_HIDDEN, BOX2_BUTTON_HIDDEN);
  ClearMessage(sys);
  Box2Frame_ShowPartyButton(app);
  sys->nextStep = STEP_MOVE_MAIN;
  sys->partyLayout = 0;
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMoveTouch, STEP_TAPPED);
}

u32 Box2Seq_ArrangeMoveToBoxList(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // The move is carried out before moveWork is freed, and the pointer is nulled so that a later
  // step does not free it twice.
  Box2Main_VoskDataMove(sys);
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  app->moveWork = nullptr;
  // The cursor goes to place 36, the menu's first entry, and control returns to the tray view
  // rather than to the move step.
  if (CursorMove *m = Mover(sys)) CursorMove_SetPos(m, T3_MENU);
  app->cursorReturnPos = T3_MENU;
  Box2Ui_PlaceCursorActor(sys, T3_MENU);
  Box2Obj_ShowCursor(sys, 1);
  Box2Obj_SetButtons(sys, BOX2_BUTTON_SHOWN, BOX2_BUTTON_SHOWN, BOX2_BUTTON_HIDDEN, BOX2_BUTTON_SHOWN);
  Box2Bmp_PrintVoskMoveMsg(sys, 1, WINDOW_MSG);
  return STEP_HOME;
}

u32 Box2Seq_ArrangeMenuClose(Box2SysWork *sys) {
  CloseMenu(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncCursorMoveFrame, Box2Seq_VoskMoveEndTo(sys, STEP_HOME));
}

// ---------------------------------------------------------------- the move tools

u32 Box2Seq_MovePartyFrame(Box2SysWork *sys, u32 step) {
  // In spite of its name this brings the box list in, not the party; Box2Seq_ArrangeMoveStart
  // calls it when the list is not shown.
  Box2Main_OpenBoxList(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncBoxListSlideOut, step);
}

// The counterpart of Box2Seq_MovePartyFrame: it sends the box list away, then continues at step.
u32 Box2Seq_MovePartyFrameTo(Box2SysWork *sys, u32 step) {
  Box2Frame_SlideBoxListOut(App(sys)->frames);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncBoxListSlideIn, step);
}

// The caller must already have set getTray and lifted the icon, since this works on BOX2_HAND_POS.
// It marks the creature as held, which from then on turns choices in the move step into drops.
u32 Box2Seq_ArrangePickUpKey(Box2SysWork *sys, u32 p) {
  sys->holdState = 1;
  sys->cursorPos = (u8)p;
  Box2Obj_SetIconPriority(App(sys), BOX2_HAND_POS, FALSE);
  Box2Obj_PutVoskOutlineAt(sys, BOX2_HAND_POS);
  Box2Obj_SetButtons(sys, BOX2_BUTTON_GREYED, BOX2_BUTTON_HIDDEN, BOX2_BUTTON_SHOWN, BOX2_BUTTON_SHOWN);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMoveGetKey, STEP_MOVE_MAIN);
}

// Runs in stages by subStep: 0 lifts the creature if there is one to carry and sends the menu out,
// 1 brings in the box list, and 2 switches to cursor table 4. With the list already shown, stage 1
// falls through to the last part in the same call.
u32 Box2Seq_ArrangeMoveStart(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const BOOL fromMenu = (sys->moveMode & MOVE_FROM_MENU) != 0;
  if (app->subStep == 0) {
    // A list that is already open keeps its scroll position; a new one starts at the current tray.
    if (!ListShown(sys)) sys->listTop = sys->tray;
    // The single tool, or a creature whose menu was open, starts with that creature in hand. The
    // quick tool on its own starts empty-handed, so getTray is cleared.
    if (Tool(sys) != TOOL_QUICK || fromMenu) {
      sys->getTray = sys->tray;
      ClearMessage(sys);
      Box2Frame_ShowPartyButton(app);
      Box2Obj_PickUpRangeIcons(sys, sys->cursorPos, 1, 1);
    } else {
      sys->getTray = BOX2_TRAY_NONE;
      const u32 at = CursorAt(sys);
      // A cursor outside the tray's slots, on a button for example, has no equal place in the next
      // table, so slot 0 is used and its creature shown.
      if (at < BOX2_PARTY_POS) {
        sys->cursorPos = (u8)at;
      } else {
        sys->cursorPos = 0;
        Box2Main_VoskInfoPut(sys, 0);
      }
    }
    Box2Obj_ShowCursor(sys, 0);
    Box2Frame_SlideMenuOut(app->frames);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_MOVE_START);
  }
  if (app->subStep == 1) {
    app->subStep = 2;
    if (!ListShown(sys)) {
      Se(SE_SLIDE);
      return Box2Seq_MovePartyFrame(sys, STEP_MOVE_START);
    }
  }
  Box2Ui_ChangeCursor(sys, TABLE_WITH_LIST, sys->cursorPos);
  Box2Obj_SetCursorAnim(sys, CURSOR_ANIM);
  app->cursorReturnPos = sys->cursorPos;
  app->subStep = 0;
  if (Tool(sys) == TOOL_QUICK) {
    Box2Obj_SetToolButtons(sys, TOOLS_QUICK, TRUE);
    if (fromMenu) return Box2Seq_ArrangePickUpKey(sys, sys->cursorPos);
    // With an empty hand the summary button depends on the slot: shown if it has a creature,
    // greyed if not.
    const u32 s = VoskAt(sys, sys->cursorPos) ? BOX2_BUTTON_SHOWN : BOX2_BUTTON_GREYED;
    Box2Obj_SetButtons(sys, BOX2_BUTTON_SHOWN, BOX2_BUTTON_HIDDEN, s, BOX2_BUTTON_SHOWN);
    return STEP_MOVE_MAIN;
  }
  Box2Obj_SetToolButtons(sys, TOOLS_SINGLE, TRUE);
  return Box2Seq_ArrangePickUpKey(sys, sys->cursorPos);
}

// step is where control goes after the drop: it waits in nextStep while the touch function and
// STEP_MOVE_END run. holdState is not set, because that marks a creature carried by key.
u32 Box2Seq_MovePickUpTouched(Box2SysWork *sys, u32 p, u32 step) {
  Box2AppWork *app = App(sys);
  sys->cursorPos = (u8)p;
  sys->getTray = sys->tray;
  app->cursorReturnPos = (s32)p;
  Box2Obj_PickUpRangeIcons(sys, p, 1, 1);
  Box2Obj_SetIconPriority(app, BOX2_HAND_POS, FALSE);
  Box2Obj_PutVoskOutlineAt(sys, BOX2_HAND_POS);
  Box2Obj_SetButtons(sys, BOX2_BUTTON_GREYED, BOX2_BUTTON_HIDDEN, BOX2_BUTTON_GREYED, BOX2_BUTTON_HIDDEN);
  AllocVoskMoveWork(sys);
  sys->nextStep = step;
  sys->partyLayout = 2;
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMoveTouch, STEP_MOVE_END);
}

u32 Box2Seq_MoveDropKey(Box2SysWork *sys, u32 p, u32 step) {
  Box2AppWork *app = App(sys);
  // A place below BOX2_HAND_POS is accepted as it is. BOX2_POS_NONE is accepted too; it is what
  // the cancel button passes while a creature is held.
  BOOL accept = p < BOX2_HAND_POS || p == BOX2_POS_NONE;
  if (!accept && p < (u32)BOX2_HAND_POS + (u32)LIST_ROWS) {
    // List rows arrive as BOX2_HAND_POS plus the row. With 24 boxes and listTop 22, row 2 gives
    // 24, which wraps to box 0. The box must differ from the open tray and have an empty slot,
    // otherwise the creature stays in hand.
    u32 box = p + sys->listTop - BOX2_HAND_POS;
    if (sys->trayCount != 0 && box >= sys->trayCount) box -= sys->trayCount;
    accept = box != sys->tray && countEmptySlotsInBox(sys->param->boxSave, box) != 0;
  }
  if (!accept) {
    Se(SE_REFUSED);
    return STEP_MOVE_MAIN;
  }
  app->dropPos = (u8)p;
  sys->partyLayout = 2;
  sys->nextStep = step;
  AllocVoskMoveWork(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMovePutKey, STEP_MOVE_END);
}

u32 Box2Seq_ScrollToPickedBox(Box2SysWork *sys, u32 step) {
  // The direction is worked out before sys->tray is overwritten, as it needs both the old and the
  // new box.
  const BOOL right = Box2Main_IsTrayScrollRight(sys, sys->tray, App(sys)->pickedListTray);
  sys->tray = App(sys)->pickedListTray;
  Box2Obj_LoadTrayVoskIcons(sys, sys->tray);
  Box2Main_WallPaperSet(sys, Box2Main_GetWallPaperNumber(sys, sys->tray), right ? 1u : 0u);
  sys->nextStep = step;
  Se(SE_CURSOR);
  return Box2Seq_RunVFunc(sys, right ? Box2Main_VFuncTrayScrollRight : Box2Main_VFuncTrayScrollLeft, step);
}

// B, or the return button while nothing is held: back to the single tool.
static u32 MoveBack(Box2SysWork *sys) {
  Se(SE_CLOSE);
  SetTool(sys, TOOL_SINGLE);
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, ANIM_RETURN, STEP_MOVE_LEAVE);
}

static u32 MoveSummaryOrSearch(Box2SysWork *sys, BOOL search) {
  if (Holding(sys)) {
    sys->subProcReturn = 3;
    // While a creature is held, the cursor goes to savedPos because cursorPos must keep the slot
    // the creature came from.
    sys->savedPos = (u8)CursorAt(sys);
  } else {
    const u32 at = CursorAt(sys);
    // The summary needs a creature under the cursor; the search can open from an empty slot or a
    // button as well.
    if (!search && !(at < BOX2_TRAY_SLOTS && VoskAt(sys, at))) return STEP_MOVE_MAIN;
    sys->cursorPos = (u8)at;
    sys->getTray = sys->tray;
    sys->subProcReturn = 2;
  }
  Se(SE_CHOSEN);
  if (search) return ToSearch(sys);
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_SUMMARY, ANIM_SUMMARY, STEP_SUMMARY);
}

static u32 MoveTouch(Box2SysWork *sys, u32 p) {
  CursorVisible(sys, FALSE);
  Box2Obj_ShowBoxNameFrame(sys, 0, 0);
  if (VoskAt(sys, p)) {
    Se(SE_TOUCHED);
    StoreTouch(sys);
    Box2Main_VoskInfoPut(sys, p);
    PutCursor(sys, p);
    return Box2Seq_MovePickUpTouched(sys, p, STEP_MOVE_MAIN);
  }
  if (CursorMove *m = Mover(sys)) CursorMove_SetPos(m, (u8)p);
  Box2Ui_SetButtonStates(sys, p);
  App(sys)->cursorReturnPos = (s32)p;
  Box2Ui_PlaceCursorActor(sys, p);
  Box2Main_VoskInfoOff(sys);
  return STEP_MOVE_MAIN;
}

// d is -1 for up and 1 for down. Its sign also picks the animation that runs before the move step
// resumes.
static u32 ListScroll(Box2SysWork *sys, s32 d) {
  Se(SE_CURSOR);
  Box2Main_StartBoxListScroll(sys, d);
  return Box2Seq_RunVFunc(sys, d < 0 ? Box2Main_VFuncBoxListScrollRight : Box2Main_VFuncBoxListScrollLeft,
                          STEP_MOVE_MAIN);
}

static u32 MoveScrollTray(Box2SysWork *sys, BOOL right) {
  return right ? Box2Seq_ScrollTrayRight(sys, 0, STEP_MOVE_MAIN) : Box2Seq_ScrollTrayLeft(sys, 0, STEP_MOVE_MAIN);
}

u32 Box2Seq_ArrangeMoveMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Box2Seq_ArrangeMoveEnd sets the ended bit after a drop with the single tool, so that tool
  // carries one creature and then leaves. The mask keeps just the menu bits: 0x70 becomes 0x30,
  // which also leaves the tool at 0, single.
  if ((sys->moveMode & MOVE_SINGLE_ENDED) && !(sys->moveMode & MOVE_BIT7)) {
    sys->moveMode &= MOVE_FROM_MENU;
    return Box2Seq_Goto(sys, STEP_MOVE_LEAVE);
  }
  const u32 pressed = GCTX_HIDGetPressedKeys();
  // SELECT works with an empty hand and not with the single tool. The range tool is set first
  // because Box2Seq_ArrangeMovePartyStart looks at it to go to the range step.
  if ((pressed & KEY_SELECT) && Tool(sys) != TOOL_SINGLE && !Holding(sys)) {
    CursorVisibleForKeys(sys);
    SetTool(sys, TOOL_RANGE);
    Se(SE_CHOSEN);
    return Box2Seq_Goto(sys, STEP_MOVE_LEAVE);
  }
  if (pressed & KEY_START) {
    if (Holding(sys)) {
      sys->subProcReturn = 3;
      sys->savedPos = (u8)CursorAt(sys);
    } else {
      sys->cursorPos = (u8)CursorAt(sys);
      sys->getTray = sys->tray;
      sys->subProcReturn = 2;
    }
    Se(SE_CHOSEN);
    CursorVisible(sys, TRUE);
    return ToSearch(sys);
  }
  // While a creature is carried by key, slot touches skip this and are left to the cursor table,
  // so they cannot start a second pick-up.
  if (!Holding(sys)) {
    const s32 touched = Box2Ui_GetTrayVoskTrigger();
    if (touched >= 0) return MoveTouch(sys, (u32)touched);
  }
  u32 tx = 0, ty = 0;
  if (Box2Ui_GetBoxListScrollTouch(&tx, &ty)) {
    app->touchX = (s32)tx;
    app->touchY = (s32)ty;
    // The touch's start point and the step to come back to are stored before the list's drag step
    // takes over.
    sys->nextStep = STEP_MOVE_MAIN;
    AllocBoxListDragWork(sys);
    return Box2Seq_Goto(sys, BOX2_STEP_LIST_DRAG);
  }

  const s32 r = Box2Ui_UpdateCursor4(sys);
  if (r >= 0 && r < (s32)BOX2_TRAY_SLOTS) {
    Box2Obj_ShowBoxNameFrame(sys, 0, 0);
    // The same choice means drop or pick up, depending on the hand. A pick-up records the slot and
    // lifts the icon first, as Box2Seq_ArrangePickUpKey expects.
    if (Holding(sys)) return Box2Seq_MoveDropKey(sys, (u32)r, STEP_MOVE_MAIN);
    if (!VoskAt(sys, (u32)r)) return STEP_MOVE_MAIN;
    sys->cursorPos = (u8)r;
    sys->getTray = sys->tray;
    Box2Obj_PickUpRangeIcons(sys, (u32)r, 1, 1);
    return Box2Seq_ArrangePickUpKey(sys, (u32)r);
  }
  switch (r) {
  case T3_NAME:
    Box2Obj_ShowBoxNameFrame(sys, 0, 0);
    if (Holding(sys)) return STEP_MOVE_MAIN;
    Se(SE_CHOSEN);
    Box2Main_VoskInfoOff(sys);
    return Box2Seq_Goto(sys, STEP_BOX_MENU);
  case T3_LEFT:
  case T3_RIGHT:
    Se(SE_CURSOR);
    Box2Obj_ShowBoxNameFrame(sys, 0, 0);
    PutCursor(sys, T3_NAME);
    Box2Ui_SetButtonStates(sys, T3_NAME);
    // The cursor has just jumped to the box name, so held icons are moved along with it. With an
    // empty hand the selection is cleared before the tray changes.
    if (Holding(sys)) Box2Obj_MoveHeldIcons(sys);
    else Box2Main_VoskSelectOff(sys);
    return MoveScrollTray(sys, r == T3_RIGHT);
  case T4_LIST_UP: return ListScroll(sys, -1);
  case T4_ROW:
  case T4_ROW + 1:
  case T4_ROW + 2:
  case T4_ROW + 3: {
    Box2Obj_ShowBoxNameFrame(sys, (u32)r - T4_ROW, 1);
    // Rows 34 to 37 become 36 to 39, the numbering Box2Seq_MoveDropKey counts from BOX2_HAND_POS.
    if (Holding(sys)) return Box2Seq_MoveDropKey(sys, (u32)r + 2, STEP_MOVE_MAIN);
    Se(SE_CURSOR);
    Box2Main_VoskInfoOff(sys);
    u32 box = sys->listTop + (u32)r - T4_ROW;
    // The list wraps past the last box: listTop 23 with row 1 and 24 boxes gives box 0. The test
    // avoids dividing by zero.
    if (sys->trayCount != 0) box %= sys->trayCount;
    app->pickedListTray = (u8)box;
    if (box == sys->tray) return STEP_MOVE_MAIN;
    return Box2Seq_ScrollToPickedBox(sys, STEP_MOVE_MAIN);
  }
  case T4_LIST_DOWN: return ListScroll(sys, 1);
  case T4_PARTY:
    Se(SE_CHOSEN);
    if (!Holding(sys)) Box2Main_VoskInfoOff(sys);
    app->subStep = 0;
    return Box2Seq_AnimFrameButton(sys, BUTTON_PARTY, STEP_MOVE_PARTY);
  case T4_SUMMARY: return MoveSummaryOrSearch(sys, FALSE);
  case T4_RETURN:
    if (Holding(sys)) return STEP_MOVE_MAIN;
    return MoveBack(sys);
  case T4_SINGLE:
  case T4_RANGE:
    if (Tool(sys) == TOOL_SINGLE || Holding(sys)) return STEP_MOVE_MAIN;
    SetTool(sys, r == T4_SINGLE ? TOOL_SINGLE : TOOL_RANGE);
    Se(SE_CHOSEN);
    return Box2Seq_Goto(sys, STEP_MOVE_LEAVE);
  case T4_SEARCH: return MoveSummaryOrSearch(sys, TRUE);
  case CURSOR_MOVE_DOWN_REFUSED:
    // Moving down from the last visible row, or up from the first in the case below, scrolls the
    // list by one while the cursor stays.
    if (CursorAt(sys) == T4_ROW + 3) return ListScroll(sys, 1);
    return STEP_MOVE_MAIN;
  case CURSOR_MOVE_UP_REFUSED:
    if (CursorAt(sys) == T4_ROW) return ListScroll(sys, -1);
    return STEP_MOVE_MAIN;
  case CURSOR_MOVE_LEFT_REFUSED:
  case CURSOR_MOVE_RIGHT_REFUSED:
    if (CursorAt(sys) != T3_NAME) return STEP_MOVE_MAIN;
    Se(SE_CURSOR);
    return MoveScrollTray(sys, r == CURSOR_MOVE_RIGHT_REFUSED);
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_MOVE_MAIN;
  case CURSOR_MOVE_MOVED: {
    Se(SE_CURSOR);
    const u32 at = CursorAt(sys);
    // While a creature is held the panel is left alone, so passing over other slots does not
    // replace what it shows.
    if (!Holding(sys)) {
      if (at < BOX2_TRAY_SLOTS) Box2Main_VoskInfoPut(sys, at);
      else Box2Main_VoskInfoOff(sys);
    }
    if (at >= T4_ROW && at < T4_ROW + LIST_ROWS) Box2Obj_ShowBoxNameFrame(sys, at - T4_ROW, 1);
    else Box2Obj_ShowBoxNameFrame(sys, 0, 0);
    return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, STEP_MOVE_MAIN));
  }
  case CURSOR_MOVE_CANCEL:
    // With a creature in hand, cancel ends the carry by dropping at no place; with an empty hand
    // it leaves the move step.
    if (Holding(sys)) return Box2Seq_MoveDropKey(sys, BOX2_POS_NONE, STEP_MOVE_MAIN);
    return MoveBack(sys);
  default: return STEP_MOVE_MAIN;
  }
}

// Despite its name, this is the way out of the move step. Stage 0 sends the box list away, and
// stage 1 returns to the tray view or brings up the party frame if the move began from the party
// view. The range tool leaves at once, with the list still open.
u32 Box2Seq_ArrangeMovePartyStart(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->subStep) {
  case 0:
    Box2Obj_ShowCursor(sys, 0);
    Box2Obj_ShowBoxNameFrame(sys, 0, 0);
    if (CursorAt(sys) >= BOX2_TRAY_SLOTS) Box2Main_VoskInfoOff(sys);
    if (Tool(sys) == TOOL_RANGE) return Box2Seq_Goto(sys, STEP_RANGE);
    Box2Obj_SetButtons(sys, BOX2_BUTTON_SHOWN, BOX2_BUTTON_SHOWN, BOX2_BUTTON_HIDDEN, BOX2_BUTTON_SHOWN);
    Se(SE_SLIDE);
    app->subStep = 1;
    return Box2Seq_MovePartyFrameTo(sys, STEP_MOVE_LEAVE);
  case 1: {
    if (sys->fromPartyView == 1) {
      Box2Frame_PutPartyRightBelow(app->frames);
      Box2Frame_SlidePartyUp(app->frames);
      app->subStep = 2;
      return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_MOVE_LEAVE);
    }
    // Button places differ between tables 4 and 3, so a cursor outside the slots falls back to
    // slot 0 before the table is changed.
    u32 at = CursorAt(sys);
    if (at >= BOX2_TRAY_SLOTS) at = 0;
    Box2Ui_ChangeCursor(sys, TABLE_TRAY, at);
    Box2Obj_SetCursorAnim(sys, CURSOR_ANIM);
    Box2Main_VoskInfoPut(sys, at);
    app->subStep = 0;
    Box2Obj_SetToolButtons(sys, TOOLS_SINGLE, TRUE);
    return STEP_HOME;
  }
  default:
    Box2Frame_ShowBoxListButton(app);
    app->subStep = 0;
    return STEP_PARTY_SWITCH;
  }
}

// Finishes a drop: it carries out the move, clears the held state, chooses the cursor table and
// buttons for the layout now on screen, and then goes to nextStep or first to the error message.
u32 Box2Seq_ArrangeMoveEnd(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Box2Main_VoskDataMove(sys);
  sys->holdState = 0;
  sys->getTray = BOX2_TRAY_NONE;
  u32 p;
  // After a refused move the cursor goes back to the source slot, so the rest of the function
  // shows that creature.
  if (app->moveError != BOX2_MOVE_OK) {
    PutCursor(sys, sys->cursorPos);
    Box2Obj_ShowCursor(sys, 1);
    p = sys->cursorPos;
  } else {
    p = CursorAt(sys);
  }
  app->cursorReturnPos = (s32)p;
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  app->moveWork = nullptr;

  u32 s;
  const BOOL list = ListShown(sys);
  // The box list is on screen although the party step was to follow, so the layout changed during
  // the carry. The cursor table and nextStep are switched to match the list; the party branch
  // below does the reverse.
  if (list && sys->nextStep == STEP_PARTY_FRAME) {
    Box2Ui_ChangeCursor(sys, TABLE_WITH_LIST, p);
    Box2Main_VoskInfoPut(sys, p);
    sys->nextStep = STEP_MOVE_MAIN;
    s = VoskAt(sys, p) ? BOX2_BUTTON_SHOWN : BOX2_BUTTON_GREYED;
  } else if (list) {
    if (p < BOX2_TRAY_SLOTS && VoskAt(sys, p)) {
      Box2Main_VoskInfoPut(sys, p);
      s = BOX2_BUTTON_SHOWN;
    } else {
      Box2Main_VoskInfoOff(sys);
      s = BOX2_BUTTON_GREYED;
    }
  } else if (Box2Frame_IsPartyAtRight(app->frames) && sys->nextStep == STEP_MOVE_MAIN) {
    u32 q = CursorAt(sys);
    // A cursor past the box arrows, above 32, has no matching place in the party table, so the
    // source slot is used.
    if (q > T3_RIGHT) q = sys->cursorPos;
    Box2Ui_ChangeCursor(sys, TABLE_WITH_PARTY, q);
    Box2Main_VoskInfoPut(sys, q);
    sys->nextStep = STEP_PARTY_FRAME;
    s = VoskAt(sys, q) ? BOX2_BUTTON_SHOWN : BOX2_BUTTON_GREYED;
  } else if (p < BOX2_HAND_POS && VoskAt(sys, p)) {
    Box2Main_VoskInfoPut(sys, p);
    s = BOX2_BUTTON_SHOWN;
  } else {
    Box2Main_VoskInfoOff(sys);
    s = BOX2_BUTTON_GREYED;
  }
  // The ended bit makes the next Box2Seq_ArrangeMoveMain leave, unless bit 7 is set. The stored
  // summaryButton state replaces the one worked out above.
  if (Tool(sys) == TOOL_SINGLE) {
    sys->moveMode |= MOVE_SINGLE_ENDED;
    s = sys->summaryButton;
  }
  Box2Obj_SetButtons(sys, BOX2_BUTTON_SHOWN, BOX2_BUTTON_HIDDEN, s, BOX2_BUTTON_SHOWN);

  // On an error nextStep is left as it is, and Box2Seq_ArrangeMoveErrClose returns it once the
  // message is dismissed. The party or list button also waits until then.
  const u8 err = app->moveError;
  if (err == BOX2_MOVE_MAIL || err == BOX2_MOVE_LAST_FIGHTER || err == BOX2_MOVE_EGG) {
    Se(SE_REFUSED);
    Box2Obj_ShowCursor(sys, 0);
    Box2Bmp_PrintDenyMsg(sys, err, WINDOW_MSG);
    return STEP_MOVE_ERROR;
  }
  if (err == BOX2_MOVE_LOCKED) {
    Se(SE_REFUSED);
    Box2Obj_ShowCursor(sys, 0);
    Box2Bmp_PrintBattleBoxLocked(sys, 0);
    return STEP_MOVE_ERROR;
  }
  DropButtons(sys);
  return sys->nextStep;
}

u32 Box2Seq_ArrangeMoveErrClose(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  BOOL touch;
  // Touch is tested first, so it wins over a key pressed in the same frame. With neither, the step
  // repeats itself.
  if (QJL_HIDIsTouchPressed() == 1) touch = TRUE;
  else if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) touch = FALSE;
  else return STEP_MOVE_ERROR;
  Se(SE_CHOSEN);
  GCTX_HIDSetUsingTouch(touch);
  Box2Obj_ShowCursor(sys, 1);
  // The window cleared must be the one the message used: the battle box's locked message is
  // cleared from WINDOW_PICK, the others from WINDOW_MSG.
  Box2Bmp_ClearMsgWindow(app, app->moveError == BOX2_MOVE_LOCKED ? WINDOW_PICK : WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
  DropButtons(sys);
  // Cleared here so that the error just shown does not stay behind for later steps.
  app->moveError = BOX2_MOVE_OK;
  return sys->nextStep;
}

// Swaps the box list for the party in three calls: the list slides out, the party slides up, then
// cursor table 6 takes over at the first party place. A held creature stays in hand throughout.
u32 Box2Seq_ArrangeMovePartyOut(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->subStep) {
  case 0:
    Box2Obj_ShowCursor(sys, 0);
    Box2Obj_ShowBoxNameFrame(sys, 0, 0);
    Se(SE_SLIDE);
    app->subStep = 1;
    return Box2Seq_MovePartyFrameTo(sys, STEP_MOVE_PARTY);
  case 1:
    Box2Frame_PutPartyRightBelow(app->frames);
    Box2Frame_SlidePartyUp(app->frames);
    // The flag is true when exactly one creature is held by key, the state
    // Box2Seq_ArrangePickUpKey sets.
    Box2Obj_PutPartyIconsLeftBelow(sys, sys->holdState == 1);
    Se(SE_SLIDE);
    app->subStep = 2;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_MOVE_PARTY);
  default:
    Box2Ui_ChangeCursor(sys, TABLE_WITH_PARTY, BOX2_PARTY_POS);
    Box2Ui_SetButtonStates(sys, BOX2_PARTY_POS);
    if (!Holding(sys)) Box2Main_VoskInfoPut(sys, BOX2_PARTY_POS);
    Box2Frame_ShowBoxListButton(app);
    app->cursorReturnPos = BOX2_PARTY_POS;
    app->subStep = 0;
    return STEP_PARTY_FRAME;
  }
}

} // namespace QZ_NS

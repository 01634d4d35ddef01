// The storage box's withdraw and deposit modes: withdraw shows one tray and
// takes a creature into the party; deposit shows the party at the left and
// puts a creature into the first free slot of a chosen tray. Both offer the
// summary, marking and release from the creature's menu, and both take a
// creature by dragging it with the stylus.
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/box_save.h"
#include "m2/cursor_move.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
// Three numberings meet here. Steps are what the step functions return, W_, D_ and C_ are places
// in the three cursor tables, and menu slots are buttons in the frame. In a creature's menu the
// slot follows from the place: 35 to 39 become slots 1 to 5 in withdraw (place - 34), and 8 to 12
// become slots 1 to 5 in deposit (place - 7).
enum : u32 {
  WINDOW_MSG = 24,
  WINDOW_BOX_CHOICE = 26,
  PARTY_MAX = 6,
  // steps
  STEP_SUMMARY = 89,
  STEP_MARKING = 97,
  STEP_RELEASE = 101,
  STEP_BOX_MENU = 105,
  STEP_WITHDRAW = 54,
  STEP_WITHDRAW_MENU_CLOSE = 55,
  STEP_WITHDRAW_CHECK = 56,
  STEP_WITHDRAW_TAKE = 57,
  STEP_WITHDRAW_END = 58,
  STEP_DEPOSIT = 59,
  STEP_DEPOSIT_MENU_CLOSE = 60,
  STEP_DEPOSIT_RETURN = 61,
  STEP_DEPOSIT_PICK = 62,
  STEP_DEPOSIT_BOX = 63,
  STEP_DEPOSIT_PUT = 64,
  STEP_DEPOSIT_FULL_CLOSE = 65,
  STEP_DEPOSIT_END = 66,
  // withdraw cursor places (table 2)
  W_NAME = 30,
  W_LEFT = 31,
  W_RIGHT = 32,
  W_LEAVE = 33,
  W_BACK = 34,
  W_TAKE = 35,
  W_SUMMARY = 36,
  W_MARKING = 37,
  W_RELEASE = 38,
  W_CANCEL = 39,
  // deposit cursor places (table 0)
  D_LEAVE = 6,
  D_BACK = 7,
  D_PUT = 8,
  D_SUMMARY = 9,
  D_MARKING = 10,
  D_RELEASE = 11,
  D_CANCEL = 12,
  // the box choice (table 1)
  TABLE_DEPOSIT = 0,
  TABLE_BOX_CHOICE = 1,
  C_LEFT = 2,
  C_RIGHT = 3,
  C_BACK = 4,
  // messages by their print kinds
  MOVE_MSG_QUESTION = 1,
  MOVE_MSG_PARTY_FULL = 2,
  MOVE_MSG_CHOOSE_BOX = 3,
  MOVE_MSG_BOX_FULL = 4,
  MOVE_MSG_MAIL = 5,
  RELEASE_MSG_LAST_FIGHTER = 6,
  // party layouts
  LAYOUT_LEFT = 0,
  LAYOUT_PUT_BACK = 1,
  LAYOUT_RIGHT = 2,
  // These two are bits and may be joined: BLEND_TRAY | BLEND_PARTY is 3 and covers both groups of
  // icons in one call.
  BLEND_TRAY = 1,
  BLEND_PARTY = 2,
  MENU_SLOT_CANCEL = 5,
};
enum : u16 {
  SE_CURSOR = 1352,
  SE_DECIDE = 1356,
  SE_CANCEL = 1361,
  SE_LEAVE = 1366,
  SE_REFUSED = 1367,
  SE_PICK_UP = 1638,
  SE_SLIDE = 1641,
};
} // namespace

static Box2AppWork *App(Box2SysWork *sys) { return sys->app; }
static void Se(u16 id) { QJL_SndSEPlay(id); }
static BOOL MenuOnScreen(Box2SysWork *sys) { return Box2Frame_IsMenuOnScreen(App(sys)->frames); }
// `pos` may be a tray slot or a party position from BOX2_PARTY_POS up. The shown tray is passed in
// both cases.
static BOOL Holds(Box2SysWork *sys, u32 pos) {
  return Box2Main_GetVoskParam(sys, pos, sys->tray, BOX2_P_EXISTS, nullptr) != 0;
}

// Without a mover this gives BOX2_POS_NONE, so callers can compare the result without a null check
// of their own.
static u32 CursorAt(Box2SysWork *sys) {
  CursorMove *m = App(sys)->cursorMove;
  return m ? CursorMove_GetPos(m) : (u32)BOX2_POS_NONE;
}

// The mover and the hand go to `place` of the shown table.
static void SetCursor(Box2SysWork *sys, u32 place) {
  if (CursorMove *m = App(sys)->cursorMove) CursorMove_SetPos(m, (u8)place);
  Box2Ui_PlaceCursorActor(sys, place);
}

// A null pointer is allowed and the field is cleared afterwards, so a second call does nothing.
// The deposit steps rely on this and call it without asking whether a work exists.
static void FreeMoveWork(Box2AppWork *app) {
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  app->moveWork = nullptr;
}

static void ClearMessage(Box2SysWork *sys) {
  Box2Bmp_ClearMsgWindow(App(sys), WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
}

// A stylus pick-up: the cursor makes way for the hand.
static void HideCursorForTouch(Box2SysWork *sys) {
  GCTX_HIDSetUsingTouch(TRUE);
  if (CursorMove *m = App(sys)->cursorMove) CursorMove_SetCursorVisible(m, FALSE);
  Box2Obj_ShowCursor(sys, 0);
}

// The outline and the message go together with the menu, for when the creature is no longer
// chosen. The take and put entries call Box2Frame_SlideMenuOut themselves instead, because the
// outline has to stay on the creature that is about to move.
static void SlideMenuOut(Box2SysWork *sys) {
  Box2Frame_SlideMenuOut(App(sys)->frames);
  Box2Obj_ShowVoskOutline(sys, FALSE);
  ClearMessage(sys);
}

// The result is written before the button's animation starts, as the step that follows belongs to
// another part of the sequence. Leaving reports 1, while BackButton reports 0 and goes on to the
// continue question.
static u32 LeaveButton(Box2SysWork *sys) {
  Se(SE_LEAVE);
  sys->param->result = 1;
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_LEAVE, 8, BOX2_STEP_LEAVE);
}

static u32 BackButton(Box2SysWork *sys) {
  Se(SE_CANCEL);
  sys->param->result = 0;
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, BOX2_STEP_CONTINUE_QUESTION);
}

// The cursor glides from the menu entry back to the creature; the cancel
// entry flashes, then the menu closes.
static u32 CancelEntry(Box2SysWork *sys, u32 place, u32 closeStep) {
  Se(SE_CANCEL);
  // The glide must be started before the mover is set. CursorAt still gives the menu entry here,
  // and after CursorMove_SetPos it would give the target, so start and end would be the same
  // place.
  Box2Ui_StartCursorMove(App(sys), place, CursorAt(sys));
  if (CursorMove *m = App(sys)->cursorMove) CursorMove_SetPos(m, (u8)place);
  return Box2Seq_AnimFrameButton(sys, MENU_SLOT_CANCEL, closeStep);
}

static u32 Moved(Box2SysWork *sys, u32 self) {
  Se(SE_CURSOR);
  // The inner call is an argument and so runs first: it prepares the end of the move and yields
  // the step, which is then handed on with the requested frame function.
  return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, self));
}

// The creature's menu opens with the cursor gliding to its first entry.
static u32 OpenCreatureMenu(Box2SysWork *sys, u32 pos, u32 firstEntry, u32 self) {
  Se(SE_DECIDE);
  Box2Seq_DrawModeMenu(sys);
  Box2Main_VoskInfoPut(sys, pos);
  // As in CancelEntry, the old place is read for the glide before the mover jumps to the first
  // entry.
  Box2Ui_StartCursorMove(App(sys), firstEntry, CursorAt(sys));
  if (CursorMove *m = App(sys)->cursorMove) CursorMove_SetPos(m, (u8)firstEntry);
  // Position alone tells the two menus apart: anything from BOX2_PARTY_POS up is a party member,
  // anything below it is a tray slot.
  return pos >= BOX2_PARTY_POS ? Box2Seq_OpenPartyVoskMenu(sys, pos, self) : Box2Seq_OpenVoskMenu(sys, pos, self);
}

// `slot` is the button in the menu frame, not the cursor place. The step is entered after the
// button has flashed.
static u32 Entry(Box2SysWork *sys, u32 slot, u32 step) {
  Se(SE_DECIDE);
  return Box2Seq_AnimFrameButton(sys, slot, step);
}

// A touched empty slot takes the cursor; an open menu slides away.
static u32 TouchEmpty(Box2SysWork *sys, u32 place, u32 self) {
  // `place` is a place in the cursor table. Withdraw passes the tray slot itself, deposit passes
  // the party slot 0 to 5 without BOX2_PARTY_POS.
  SetCursor(sys, place);
  Box2Main_VoskInfoOff(sys);
  if (!MenuOnScreen(sys)) return self;
  SlideMenuOut(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, self);
}

// ---------------------------------------------------------------- withdraw

u32 Box2Seq_WithdrawMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const BOOL menu = MenuOnScreen(sys);
  // The stylus is asked before the cursor, so a touch on a tray slot wins over whatever the cursor
  // would report in the same frame.
  const s32 touched = Box2Ui_GetTrayVoskTrigger();
  if (touched >= 0) {
    HideCursorForTouch(sys);
    if (!Holds(sys, (u32)touched)) return TouchEmpty(sys, (u32)touched, STEP_WITHDRAW);
    Se(SE_PICK_UP);
    u32 x = 0, y = 0;
    // The point of the touch is kept in the work before the drag begins, since the dragging frames
    // run after this function has returned.
    QJL_HIDGetTouchPressedPoint(&x, &y);
    app->touchX = (s32)x;
    app->touchY = (s32)y;
    // With a menu already up its frame is reused for the newly touched creature. Without one it is
    // drawn now, so that it is ready if the drag ends with the creature still chosen.
    if (!menu) Box2Seq_DrawModeMenu(sys);
    Box2Main_VoskInfoPut(sys, (u32)touched);
    return Box2Seq_WithdrawPickUpTouched(sys, (u32)touched);
  }
  const s32 r = Box2Ui_UpdateCursor2(sys);
  switch (r) {
  case W_NAME:
    Se(SE_DECIDE);
    Box2Main_VoskInfoOff(sys);
    return Box2Seq_Goto(sys, STEP_BOX_MENU);
  case W_LEFT:
  case W_RIGHT:
    Se(SE_CURSOR);
    Box2Main_VoskSelectOff(sys);
    // The arrows are places of their own, but the cursor is sent back to the tray's name, from
    // where left and right go on scrolling.
    SetCursor(sys, W_NAME);
    return r == W_LEFT ? Box2Seq_ScrollTrayLeft(sys, 0, STEP_WITHDRAW) : Box2Seq_ScrollTrayRight(sys, 0, STEP_WITHDRAW);
  case W_LEAVE: return LeaveButton(sys);
  case W_BACK: return BackButton(sys);
  case W_TAKE: return Entry(sys, 1, STEP_WITHDRAW_CHECK);
  case W_SUMMARY:
    // The tray is noted as the creature's origin, and the cursor place is saved as the menu entry
    // the summary was opened from.
    sys->getTray = sys->tray;
    sys->cursorStartPos = W_SUMMARY;
    return Entry(sys, 2, STEP_SUMMARY);
  case W_MARKING: return Entry(sys, 3, STEP_MARKING);
  case W_RELEASE: return Entry(sys, 4, STEP_RELEASE);
  // cursorPos still names the creature the menu belongs to, and in this table a tray slot and its
  // cursor place are the same number.
  case W_CANCEL: return CancelEntry(sys, sys->cursorPos, STEP_WITHDRAW_MENU_CLOSE);
  case CURSOR_MOVE_LEFT_REFUSED:
  case CURSOR_MOVE_RIGHT_REFUSED:
    // The mover refuses a left or right press where it has no neighbour. On the name that press
    // means scrolling; at any other place it is dropped without a sound.
    if (CursorAt(sys) != W_NAME) return STEP_WITHDRAW;
    Se(SE_CURSOR);
    Box2Main_VoskSelectOff(sys);
    return r == CURSOR_MOVE_LEFT_REFUSED ? Box2Seq_ScrollTrayLeft(sys, 0, STEP_WITHDRAW)
                                         : Box2Seq_ScrollTrayRight(sys, 0, STEP_WITHDRAW);
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_WITHDRAW;
  case CURSOR_MOVE_MOVED: {
    const u32 at = CursorAt(sys);
    // Three cases: on a slot the info follows the cursor, on the menu entries 35 to 39 the chosen
    // creature's info stays, and on the name, arrows and bar buttons (30 to 34) it is taken away.
    if (at < BOX2_TRAY_SLOTS) Box2Main_VoskInfoPut(sys, at);
    else if (at < W_TAKE || at > W_CANCEL) Box2Main_VoskInfoOff(sys);
    return Moved(sys, STEP_WITHDRAW);
  }
  case CURSOR_MOVE_CANCEL:
    if (menu) return CancelEntry(sys, sys->cursorPos, STEP_WITHDRAW_MENU_CLOSE);
    return BackButton(sys);
  default:
    // `r` is signed because the mover's answers other than places also arrive here. The range test
    // has to come before the cast, and an empty slot leaves the step as it was.
    if (r >= 0 && r < (s32)BOX2_TRAY_SLOTS && Holds(sys, (u32)r))
      return OpenCreatureMenu(sys, (u32)r, W_TAKE, STEP_WITHDRAW);
    return STEP_WITHDRAW;
  }
}

// Shared by both modes; `home` is the main step to fall back to. The frame function runs the
// menu's slide and the cursor's glide, which CancelEntry has already started, side by side.
static u32 CloseMenu(Box2SysWork *sys, u32 home) {
  SlideMenuOut(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncCursorMoveFrame, Box2Seq_VoskMoveEndTo(sys, home));
}

u32 Box2Seq_WithdrawMenuClose(Box2SysWork *sys) { return CloseMenu(sys, STEP_WITHDRAW); }

u32 Box2Seq_WithdrawCheckParty(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Two passes: the first closes the menu and returns to this same step with subStep 1, the second
  // counts the party. A refusal is therefore printed after the menu and its message have gone.
  if (app->subStep == 0) {
    Box2Obj_ShowCursor(sys, 0);
    ClearMessage(sys);
    Box2Frame_SlideMenuOut(app->frames);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_WITHDRAW_CHECK);
  }
  // With six members the take is refused, with five it goes on and fills the last place. After the
  // message has been acknowledged, nextStep opens the creature's menu again.
  if (VoskParty_GetVskCount(sys->param->party) >= PARTY_MAX) {
    Se(SE_REFUSED);
    Box2Bmp_PrintVoskMoveMsg(sys, MOVE_MSG_PARTY_FULL, WINDOW_MSG);
    sys->nextStep = BOX2_STEP_OPEN_MENU;
    return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
  }
  return Box2Seq_Goto(sys, STEP_WITHDRAW_TAKE);
}

// Runs as 0 party frame up, 1 lift the icon and carry it over, 2 store the move and slide the
// party down, 3 restore the cursor. It must be entered with subStep 0, or the party would not be
// on screen for the carry.
u32 Box2Seq_WithdrawTake(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->subStep) {
  case 0:
    Se(SE_SLIDE);
    Box2Obj_PutPartyIconsRightBelow(sys);
    Box2Frame_PutPartyRightBelow(app->frames);
    Box2Frame_SlidePartyUp(app->frames);
    sys->partyLayout = LAYOUT_RIGHT;
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_WITHDRAW_TAKE);
  case 1:
    // Origin tray and picked-up icon are set before the move work is allocated, so that the work
    // can be built from them.
    sys->getTray = sys->tray;
    Box2Obj_PickUpRangeIcons(sys, sys->cursorPos, 1, 1);
    AllocVoskMoveWork(sys);
    app->subStep = 2;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyInVoskMove, STEP_WITHDRAW_TAKE);
  case 2:
    Se(SE_SLIDE);
    // The data is moved while the work still exists; freeing it first would lose the source and
    // target of the move.
    Box2Main_VoskDataMove(sys);
    FreeMoveWork(app);
    Box2Main_VoskInfoOff(sys);
    Box2Frame_SlidePartyDown(app->frames);
    app->subStep = 3;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_WITHDRAW_TAKE);
  default:
    // The cursor goes to the slot the creature came from, so this has to precede the line that
    // sets cursorPos to BOX2_POS_NONE.
    SetCursor(sys, sys->cursorPos);
    Box2Obj_ShowCursor(sys, 1);
    sys->cursorPos = BOX2_POS_NONE;
    return Box2Seq_Goto(sys, STEP_WITHDRAW);
  }
}

// Ends a stylus drag. cursorPos tells how it went: if it still names a position, the question is
// printed and the cursor goes to the menu's first entry; if it is BOX2_POS_NONE, the cursor goes
// to the slot the drag began from.
u32 Box2Seq_WithdrawEnd(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // The origin is read now because the work holding it is freed two lines below. A missing work
  // gives BOX2_POS_NONE, which fails the slot test and leaves the cursor where it is.
  const u32 from = app->moveWork ? app->moveWork->fromPos : (u32)BOX2_POS_NONE;
  Box2Main_VoskDataMove(sys);
  FreeMoveWork(app);
  Box2Obj_ShowScrollArrows(app, TRUE);
  Box2Obj_SetButtons(sys, 0, 0, 1, 1);
  if (sys->cursorPos != BOX2_POS_NONE) {
    Box2Bmp_PrintVoskMoveMsg(sys, MOVE_MSG_QUESTION, WINDOW_MSG);
    SetCursor(sys, W_TAKE);
  } else if (from < BOX2_TRAY_SLOTS) {
    SetCursor(sys, from);
  }
  return Box2Seq_Goto(sys, STEP_WITHDRAW);
}

u32 Box2Seq_WithdrawPickUpTouched(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  sys->cursorPos = (u8)pos;
  sys->getTray = sys->tray;
  Box2Obj_SetIconPriority(app, pos, FALSE);
  Box2Obj_PickUpRangeIcons(sys, pos, 1, 1);
  Box2Obj_PutVoskOutlineAt(sys, BOX2_HAND_POS);
  Box2Obj_ShowScrollArrows(app, FALSE);
  Box2Obj_PutPartyIconsRightBelow(sys);
  // All icons are blended first and the one in the hand is then taken out, so the order of these
  // two calls matters: reversed, the carried icon would be blended as well.
  Box2Obj_SetIconsBlend(sys, BLEND_TRAY | BLEND_PARTY, TRUE);
  Box2Obj_SetIconBlend(app, BOX2_HAND_POS, FALSE);
  AllocVoskMoveWork(sys);
  Box2Obj_SetButtons(sys, 2, 2, 1, 1);
  ClearMessage(sys);
  sys->partyLayout = LAYOUT_RIGHT;
  // Control stays with the touch frame function while the stylus drags, and the result is dealt
  // with in Box2Seq_WithdrawEnd.
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyInTouch, STEP_WITHDRAW_END);
}

// ---------------------------------------------------------------- deposit

u32 GetDepositBlock(Box2SysWork *sys) {
  // Gives 0 for no objection, 1 when the battle check fails for this member and 2 when it holds
  // mail. The battle check comes first, so a member to which both apply gets 1. Positions outside
  // the party, the hand included, give 0.
  const u32 pos = sys->cursorPos;
  if (pos < BOX2_PARTY_POS || pos >= BOX2_HAND_POS) return 0;
  if (!Box2Main_BattleVoskCheck(sys, pos - BOX2_PARTY_POS)) return 1;
  if (QVL_ItemIsMail(Box2Main_GetVoskParam(sys, pos, sys->tray, BOX2_P_ITEM, nullptr))) return 2;
  return 0;
}

u32 Box2Seq_DepositPartyMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const BOOL menu = MenuOnScreen(sys);
  const s32 slot = Box2Ui_GetMenuButtonTrigger();
  if (slot >= 0) {
    HideCursorForTouch(sys);
    // Deposit works with two numbers for one member: the cursor place 0 to 5 and the position
    // BOX2_PARTY_POS + place. Data calls need the position, cursor calls the place.
    const u32 pos = BOX2_PARTY_POS + (u32)slot;
    if (!Holds(sys, pos)) return TouchEmpty(sys, (u32)slot, STEP_DEPOSIT);
    Se(SE_PICK_UP);
    u32 x = 0, y = 0;
    QJL_HIDGetTouchPressedPoint(&x, &y);
    app->touchX = (s32)x;
    app->touchY = (s32)y;
    if (!menu) Box2Seq_DrawModeMenu(sys);
    Box2Main_VoskInfoPut(sys, pos);
    return Box2Seq_DepositPickUpTouched(sys, pos);
  }
  const s32 r = Box2Ui_UpdateCursor0(sys);
  switch (r) {
  case D_LEAVE: return LeaveButton(sys);
  case D_BACK: return BackButton(sys);
  case D_PUT: return Entry(sys, 1, STEP_DEPOSIT_PICK);
  case D_SUMMARY:
    sys->cursorStartPos = D_SUMMARY;
    return Entry(sys, 2, STEP_SUMMARY);
  case D_MARKING: return Entry(sys, 3, STEP_MARKING);
  case D_RELEASE: return Entry(sys, 4, STEP_RELEASE);
  // cursorPos is a party position here, so the base is taken off to get the cursor place. The
  // subtraction is unsigned and needs cursorPos to be at least BOX2_PARTY_POS.
  case D_CANCEL: return CancelEntry(sys, sys->cursorPos - BOX2_PARTY_POS, STEP_DEPOSIT_MENU_CLOSE);
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_DEPOSIT;
  case CURSOR_MOVE_MOVED: {
    const u32 at = CursorAt(sys);
    // Places 0 to 5 show that member's info and the two bar buttons hide it. On the menu entries 8
    // to 12 neither branch applies, so the info of the chosen member stays.
    if (at < PARTY_MAX) Box2Main_VoskInfoPut(sys, BOX2_PARTY_POS + at);
    else if (at == D_LEAVE || at == D_BACK) Box2Main_VoskInfoOff(sys);
    return Moved(sys, STEP_DEPOSIT);
  }
  case CURSOR_MOVE_CANCEL:
    if (menu) return CancelEntry(sys, sys->cursorPos - BOX2_PARTY_POS, STEP_DEPOSIT_MENU_CLOSE);
    return BackButton(sys);
  default:
    if (r >= 0 && r < (s32)PARTY_MAX && Holds(sys, BOX2_PARTY_POS + (u32)r))
      return OpenCreatureMenu(sys, BOX2_PARTY_POS + (u32)r, D_PUT, STEP_DEPOSIT);
    return STEP_DEPOSIT;
  }
}

u32 Box2Seq_DepositPartyMenuClose(Box2SysWork *sys) { return CloseMenu(sys, STEP_DEPOSIT); }

// Entered after a refused deposit has been acknowledged. The member is still in its slot, so the
// cursor is put back there and shown again, having been hidden when the menu closed.
u32 Box2Seq_DepositPartyReturn(Box2SysWork *sys) {
  SetCursor(sys, sys->cursorPos - BOX2_PARTY_POS);
  Box2Obj_ShowCursor(sys, 1);
  ClearMessage(sys);
  return Box2Seq_Goto(sys, STEP_DEPOSIT);
}

// Runs as 0 menu out, 1 refuse or lift the member, 2 party frame down, 3 hand to its carrying
// place, then the box choice. Nothing is stored yet: the member's data moves in
// Box2Seq_DepositPut.
u32 Box2Seq_DepositPickParty(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->subStep) {
  case 0:
    Box2Frame_SlideMenuOut(app->frames);
    Box2Obj_ShowCursor(sys, 0);
    ClearMessage(sys);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_DEPOSIT_PICK);
  case 1: {
    // The objection is checked before holdState is set or an icon is lifted, so a refusal has
    // nothing to undo but the outline.
    const u32 block = GetDepositBlock(sys);
    if (block != 0) {
      Se(SE_REFUSED);
      Box2Obj_ShowVoskOutline(sys, FALSE);
      if (block == 1) Box2Bmp_PrintReleaseMsg(sys, RELEASE_MSG_LAST_FIGHTER, WINDOW_MSG);
      else Box2Bmp_PrintVoskMoveMsg(sys, MOVE_MSG_MAIL, WINDOW_MSG);
      sys->nextStep = STEP_DEPOSIT_RETURN;
      return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
    }
    sys->holdState = 1;
    Box2Obj_PickUpRangeIcons(sys, sys->cursorPos, 1, 1);
    Box2Obj_SetIconPriority(app, BOX2_HAND_POS, FALSE);
    Box2Obj_PutVoskOutlineAt(sys, BOX2_HAND_POS);
    // The hand's actor is placed without moving the cursor mover, which gets its new table and
    // place in the last pass.
    Box2Ui_PlaceCursorActor(sys, sys->cursorPos - BOX2_PARTY_POS);
    Box2Obj_SetVisible(app, BOX2_OBJ_HAND, TRUE);
    app->subStep = 2;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMoveGetKey, STEP_DEPOSIT_PICK);
  }
  case 2:
    Se(SE_SLIDE);
    Box2Frame_SlidePartyDown(app->frames);
    app->subStep = 3;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_DEPOSIT_PICK);
  case 3:
    Box2Ui_StartMoveToPartyPos(sys, sys->cursorPos - BOX2_PARTY_POS);
    app->subStep = 4;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncCursorMove, STEP_DEPOSIT_PICK);
  default:
    FreeMoveWork(app);
    Box2Obj_ShowScrollArrows(app, TRUE);
    Box2Bmp_PrintVoskMoveMsg(sys, MOVE_MSG_CHOOSE_BOX, WINDOW_BOX_CHOICE);
    Box2Obj_SetButtons(sys, 0, 1, 1, 1);
    Box2Ui_ChangeCursor(sys, TABLE_BOX_CHOICE, 0);
    return Box2Seq_Goto(sys, STEP_DEPOSIT_BOX);
  }
}

// The first free slot of the shown tray, or none when it is full.
static u32 FirstFreeSlot(Box2SysWork *sys) {
  // The shown tray is tested by itself first, because the search that follows can answer with a
  // slot of another box. A result from a different box, or one beyond the tray, is turned down
  // too.
  bool room = false;
  for (u32 s = 0; s < BOX2_TRAY_SLOTS && !room; s++) room = !Holds(sys, s);
  if (!room) return BOX2_POS_NONE;
  u32 box = sys->tray, slot = 0;
  if (!BoxSaveAccessor_GetNextFreeBoxSlot(sys->param->boxSave, &box, &slot) || box != sys->tray ||
      slot >= BOX2_TRAY_SLOTS)
    return BOX2_POS_NONE;
  return slot;
}

u32 Box2Seq_DepositPickBox(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  CursorMove *m = app->cursorMove;
  s32 r = m ? CursorMove_Update(m) : (s32)CURSOR_MOVE_NONE;
  // L and R are looked at when the mover has nothing to report, and are turned into the arrow
  // places so that both ways of scrolling share one branch.
  if (r == CURSOR_MOVE_NONE) {
    const u32 typed = GCTX_HIDGetTypedKeys();
    if (typed & KEY_L) {
      Box2Main_ShowCursor(sys);
      r = C_LEFT;
    } else if (typed & KEY_R) {
      Box2Main_ShowCursor(sys);
      r = C_RIGHT;
    }
  }
  switch (r) {
  case 0:
  // Places 0 and 1 both mean the shown tray, and the cursor settles on 0 for either.
  case 1: {
    SetCursor(sys, 0);
    const u32 slot = FirstFreeSlot(sys);
    if (slot == BOX2_POS_NONE) {
      Se(SE_REFUSED);
      Box2Bmp_PrintVoskMoveMsg(sys, MOVE_MSG_BOX_FULL, WINDOW_MSG);
      sys->nextStep = STEP_DEPOSIT_FULL_CLOSE;
      return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
    }
    // dropPos carries the decision to Box2Seq_DepositPut: a slot number stores the member, while
    // BOX2_POS_NONE, set by the back button below, returns it to the party.
    app->dropPos = (u8)slot;
    sys->partyLayout = LAYOUT_LEFT;
    sys->getTray = sys->tray;
    Se(SE_DECIDE);
    return Box2Seq_Goto(sys, STEP_DEPOSIT_PUT);
  }
  case C_LEFT:
  case C_RIGHT:
    SetCursor(sys, 0);
    Se(SE_CURSOR);
    return r == C_LEFT ? Box2Seq_ScrollTrayLeft(sys, 0, STEP_DEPOSIT_BOX)
                       : Box2Seq_ScrollTrayRight(sys, 0, STEP_DEPOSIT_BOX);
  case CURSOR_MOVE_LEFT_REFUSED:
  case CURSOR_MOVE_RIGHT_REFUSED:
    Se(SE_CURSOR);
    return r == CURSOR_MOVE_LEFT_REFUSED ? Box2Seq_ScrollTrayLeft(sys, 0, STEP_DEPOSIT_BOX)
                                         : Box2Seq_ScrollTrayRight(sys, 0, STEP_DEPOSIT_BOX);
  case C_BACK:
  case CURSOR_MOVE_CANCEL:
    Se(SE_CANCEL);
    app->dropPos = BOX2_POS_NONE;
    sys->getTray = sys->tray;
    sys->partyLayout = LAYOUT_PUT_BACK;
    // Box2Seq_Goto is an argument, so it runs before the button's animation starts, and its result
    // is the step that follows the animation.
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, Box2Seq_Goto(sys, STEP_DEPOSIT_PUT));
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_DEPOSIT_BOX;
  default: return STEP_DEPOSIT_BOX;
  }
}

u32 Box2Seq_DepositPut(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // The cases are not in running order. Putting back runs 0, 1, 2, 6; storing runs 0, 4, 5, 3, 7.
  // Both finish in the default branch, which restores the deposit menu's cursor, buttons and info.
  switch (app->subStep) {
  case 0: {
    const BOOL back = app->dropPos == BOX2_POS_NONE;
    Box2Ui_StartMoveToCursor1(sys, back ? sys->cursorPos : app->dropPos);
    Box2Obj_ShowScrollArrows(app, FALSE);
    ClearMessage(sys);
    app->subStep = back ? 1 : 4;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncCursorMove, STEP_DEPOSIT_PUT);
  }
  case 1:
    FreeMoveWork(app);
    Se(SE_SLIDE);
    Box2Frame_SlidePartyUp(app->frames);
    app->subStep = 2;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_DEPOSIT_PUT);
  case 2:
    AllocVoskMoveWork(sys);
    app->subStep = 6;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncVoskMovePutKey, STEP_DEPOSIT_PUT);
  case 4:
    FreeMoveWork(app);
    AllocVoskMoveWork(sys);
    Box2Obj_ShowVoskOutline(sys, FALSE);
    app->subStep = 5;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyOutPutKey, STEP_DEPOSIT_PUT);
  case 5:
    Box2Main_VoskDataMove(sys);
    FreeMoveWork(app);
    Box2Main_VoskInfoOff(sys);
    Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
    Box2Obj_SetIconsBlend(sys, BLEND_PARTY, FALSE);
    app->subStep = 3;
    // Returning the step itself, without a frame function, enters this switch again with subStep
    // 3. Box2Seq_Goto is not used, since the subStep has to be kept.
    return STEP_DEPOSIT_PUT;
  case 3:
    Se(SE_SLIDE);
    Box2Obj_ShowCursor(sys, 0);
    Box2Frame_SlidePartyUp(app->frames);
    app->subStep = 7;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_DEPOSIT_PUT);
  case 6:
    FreeMoveWork(app);
    [[fallthrough]];
  default:
    sys->holdState = 0;
    Box2Obj_ShowVoskOutline(sys, FALSE);
    Box2Obj_SetButtons(sys, 0, 0, 1, 1);
    // cursorPos has kept the member's party position through the whole deposit, so the cursor
    // returns to the slot it was taken from, whether or not the member is still there.
    Box2Ui_ChangeCursor(sys, TABLE_DEPOSIT, sys->cursorPos - BOX2_PARTY_POS);
    Box2Main_VoskInfoPut(sys, sys->cursorPos);
    return Box2Seq_Goto(sys, STEP_DEPOSIT);
  }
}

// Clears the notice that the tray is full and prints the box choice's own message again. It
// returns to the choice with the member still in the hand, so another tray can be tried.
u32 Box2Seq_DepositFullClose(Box2SysWork *sys) {
  ClearMessage(sys);
  Box2Bmp_PrintVoskMoveMsg(sys, MOVE_MSG_CHOOSE_BOX, WINDOW_BOX_CHOICE);
  Box2Obj_SetButtons(sys, 0, 1, 1, 1);
  return STEP_DEPOSIT_BOX;
}

u32 Box2Seq_DepositEnd(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Box2Main_VoskDataMove(sys);
  FreeMoveWork(app);
  Box2Obj_SetButtons(sys, 0, 0, 1, 1);
  // After a finished drag no position is left, so the cursor starts again at the first member:
  // place 0 for the cursor and BOX2_PARTY_POS for its info. Otherwise the member is still chosen
  // and the cursor goes to its menu.
  if (sys->cursorPos == BOX2_POS_NONE) {
    SetCursor(sys, 0);
    Box2Main_VoskInfoPut(sys, BOX2_PARTY_POS);
  } else {
    Box2Bmp_PrintVoskMoveMsg(sys, MOVE_MSG_QUESTION, WINDOW_MSG);
    SetCursor(sys, D_PUT);
  }
  return Box2Seq_Goto(sys, STEP_DEPOSIT);
}

u32 Box2Seq_DepositPickUpTouched(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  sys->cursorPos = (u8)pos;
  Box2Obj_SetIconPriority(app, pos, FALSE);
  Box2Obj_PickUpRangeIcons(sys, pos, 1, 1);
  Box2Obj_PutVoskOutlineAt(sys, BOX2_HAND_POS);
  // The party's icons are blended as a group, and the carried one is then excepted. Here the
  // tray's icons keep their state, unlike in the withdraw pick-up.
  Box2Obj_SetIconsBlend(sys, BLEND_PARTY, TRUE);
  Box2Obj_SetIconBlend(app, BOX2_HAND_POS, FALSE);
  AllocVoskMoveWork(sys);
  Box2Obj_SetButtons(sys, 2, 2, 1, 1);
  ClearMessage(sys);
  sys->partyLayout = LAYOUT_PUT_BACK;
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyOutTouch, STEP_DEPOSIT_END);
}

} // namespace QZ_NS

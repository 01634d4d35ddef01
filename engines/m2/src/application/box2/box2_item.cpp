// The storage box's item mode: the tray view and the party view with the
// creatures that hold nothing dimmed, the item menu, the move view where held
// items are carried between creatures by keys or the stylus and exchanged,
// and the take-or-give entry of every mode's creature menu.
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/cursor_move.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
enum : u32 {
  WINDOW_MSG = 24,
  // The Box2Seq_ functions below return the number of the step to go on with. One that returns its
  // own number is asked again, which is how they wait for input and for animations.
  STEP_PARTY_VIEW = 26,
  STEP_TRAY_VIEW = 28,
  STEP_SUB_PROC_RETURN = 53,
  STEP_HOME = 67,
  STEP_MENU_CLOSE = 68,
  STEP_ITEM_TO_BAG = 69,
  STEP_HIDE_ICON = 70,
  STEP_BACK = 71,
  STEP_BACK_TO_MENU = 72,
  STEP_PARTY_IN = 73,
  STEP_MOVE_VIEW = 74,
  STEP_PARTY_AWAY = 75,
  STEP_DROP_TOUCH = 76,
  STEP_RETURNED = 77,
  STEP_MAIL_CLOSE = 78,
  STEP_DROP_KEY = 79,
  STEP_PARTY_HOME = 80,
  STEP_PARTY_MENU_CLOSE = 81,
  STEP_PARTY_DROP = 82,
  STEP_PARTY_SWAP = 83,
  STEP_PARTY_RETURN = 84,
  STEP_TAKE_ITEM = 90,
  STEP_BOX_MENU = 105,
  SUB_PROC_BAG = 1,
  // cursor table 7 (tray view)
  T7_NAME = 30,
  T7_LEFT = 31,
  T7_RIGHT = 32,
  T7_PARTY = 33,
  T7_LEAVE = 34,
  T7_BACK = 35,
  T7_MOVE = 36,
  T7_BAG = 37,
  T7_CANCEL = 38,
  T7_NORMAL = 39,
  T7_QUICK = 40,
  // cursor table 8 (party view)
  T8_BOX_LIST = 6,
  T8_LEAVE = 7,
  T8_BACK = 8,
  T8_MOVE = 9,
  T8_BAG = 10,
  T8_CANCEL = 11,
  T8_NORMAL = 12,
  T8_QUICK = 13,
  // cursor table 6 (move view)
  T6_NAME = 36,
  T6_LEFT = 37,
  T6_RIGHT = 38,
  T6_BACK = 41,
  T6_NORMAL = 42,
  // The tables number their places differently. In table 7 the places below BOX2_TRAY_SLOTS are
  // tray slots, in table 8 the first six are party slots and need BOX2_PARTY_POS added, and in
  // table 6 everything below BOX2_HAND_POS is a position as it stands.
  TABLE_TRAY_VIEW = 7,
  TABLE_PARTY_VIEW = 8,
  PARTY_PLACES = 6,
  ANIM_GROW = 1,
  ANIM_SHRINK = 2,
  ANIM_HAND = 6,
  TOOL_ROW_NORMAL = 9,
  TOOL_ROW_QUICK = 10,
  BUTTON_PARTY = 10,
  BUTTON_BOX_LIST = 10,
  MENU_SLOT_MOVE = 3,
  MENU_SLOT_BAG = 4,
  MENU_SLOT_CANCEL = 5,
  LAYOUT_TRAY = 0,
  LAYOUT_LEFT = 1,
  LAYOUT_RIGHT = 2,
  // Area bits for Box2Obj_SetIconsBlend. They may be OR-ed together, and BLEND_BY_ITEM is added to
  // them when the held items are to decide.
  BLEND_TRAY = 0x01,
  BLEND_PARTY = 0x02,
  BLEND_BY_ITEM = 0x80,
  ITEM_MSG_NONE = 0,
  ITEM_MSG_HELD = 1,
  ITEM_MSG_TO_BAG = 3,
  ITEM_MSG_EGG = 5,
  ITEM_MSG_MAIL_STAYS = 7,
};
enum : u16 {
  SE_CURSOR = 1352,
  SE_CHOSEN = 1356,
  SE_CANCEL = 1361,
  SE_LEAVE = 1366,
  SE_REFUSED = 1367,
  SE_TAKE_UP = 1638,
  SE_PUT_DOWN = 1639,
  SE_SLIDE = 1641,
};
// Layout of moveMode: the low four bits are the tool and the rest are flags, so 0x11 is the quick
// tool entered from the menu. MOVE_CARRY_BITS contains the from-menu flag, so clearing the carry
// bits clears that flag too.
enum : u8 {
  MOVE_TOOL = 0x0F,
  MOVE_QUICK_FROM_MENU = 0x10,
  MOVE_CARRY_BITS = 0x30,
  MOVE_CLOSE_AFTER_DROP = 0x40,
};
enum : u32 { TOOL_NORMAL = 0, TOOL_QUICK = 1 };
} // namespace

static Box2AppWork *App(Box2SysWork *sys) { return sys->app; }
static BGWinFrame *Frames(Box2SysWork *sys) { return sys->app->frames; }
static void Se(u16 id) { QJL_SndSEPlay(id); }
static u32 Tool(Box2SysWork *sys) { return sys->moveMode & MOVE_TOOL; }
// Replaces the tool and keeps the flags; writing moveMode directly would lose them.
static void SetTool(Box2SysWork *sys, u32 tool) { sys->moveMode = (u8)((sys->moveMode & ~MOVE_TOOL) | tool); }
static BOOL QuickFromMenu(Box2SysWork *sys) { return (sys->moveMode & MOVE_QUICK_FROM_MENU) != 0; }
static BOOL MenuOnScreen(Box2SysWork *sys) { return Box2Frame_IsMenuOnScreen(Frames(sys)); }
static BOOL Carrying(Box2SysWork *sys) { return sys->holdState != 0; }
static Box2ItemMove *ItemMove(Box2SysWork *sys) { return (Box2ItemMove *)(void *)sys->app->moveWork; }

// Tells whether a creature is at the position, not whether it holds an item; ItemAt answers that.
static BOOL Holds(Box2SysWork *sys, u32 pos) {
  return pos < BOX2_HAND_POS && Box2Main_GetVoskParam(sys, pos, sys->tray, BOX2_P_EXISTS, nullptr) != 0;
}
static u16 ItemAt(Box2SysWork *sys, u32 pos, u32 tray) {
  return (u16)Box2Main_GetVoskParam(sys, pos, tray, BOX2_P_ITEM, nullptr);
}

// Without a cursor mover this gives BOX2_POS_NONE, which the range tests of the callers treat as
// no place.
static u32 CursorAt(Box2SysWork *sys) {
  CursorMove *m = App(sys)->cursorMove;
  return m ? CursorMove_GetPos(m) : (u32)BOX2_POS_NONE;
}

// The mover and the hand go to `place` of the shown table.
static void SetCursor(Box2SysWork *sys, u32 place) {
  if (CursorMove *m = App(sys)->cursorMove) CursorMove_SetPos(m, (u8)place);
  Box2Ui_PlaceCursorActor(sys, place);
}

static void SetCursorAndReturn(Box2SysWork *sys, u32 place) {
  SetCursor(sys, place);
  App(sys)->cursorReturnPos = (s32)place;
}

// The cursor glides from where it is to `place` and is set there.
static void GlideCursor(Box2SysWork *sys, u32 place) {
  // The start place is read from the mover, so the glide has to be started before the mover is set
  // to the new place.
  Box2Ui_StartCursorMove(App(sys), place, CursorAt(sys));
  if (CursorMove *m = App(sys)->cursorMove) CursorMove_SetPos(m, (u8)place);
}

static void ClearMessage(Box2SysWork *sys) {
  Box2Bmp_ClearMsgWindow(App(sys), WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
}

static void HideCursorForTouch(Box2SysWork *sys) {
  GCTX_HIDSetUsingTouch(TRUE);
  if (CursorMove *m = App(sys)->cursorMove) CursorMove_SetCursorVisible(m, FALSE);
  Box2Obj_ShowCursor(sys, 0);
}

static void StoreTouch(Box2SysWork *sys) {
  u32 x = 0, y = 0;
  QJL_HIDGetTouchPressedPoint(&x, &y);
  App(sys)->touchX = (s32)x;
  App(sys)->touchY = (s32)y;
}

static void TouchAtIcon(Box2SysWork *sys, u32 pos, u32 layout) {
  s16 x, y;
  Box2Obj_GetIconPos(pos, &x, &y, layout);
  // The same 8 by 8 offset from the icon that ItemIconMoveMakeCore uses for a hand drop, so a drag
  // that has not moved yet begins on the creature.
  App(sys)->touchX = x + 8;
  App(sys)->touchY = y + 8;
}

static void PanelAt(Box2SysWork *sys, u32 pos) {
  if (pos < BOX2_HAND_POS) Box2Main_VoskInfoPut(sys, pos);
  else Box2Main_VoskInfoOff(sys);
}

static u32 LeaveButton(Box2SysWork *sys) {
  // The result in param tells the two exits apart: 1 for leaving here, 0 for going back in
  // BackButton.
  Se(SE_LEAVE);
  sys->param->result = 1;
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_LEAVE, 8, BOX2_STEP_LEAVE);
}

static u32 BackButton(Box2SysWork *sys, u32 step) {
  Se(SE_CANCEL);
  sys->param->result = 0;
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, step);
}

// The back button of the party view: it only goes back to the tray view.
static u32 BackToTrayView(Box2SysWork *sys) {
  Se(SE_CANCEL);
  return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, STEP_TRAY_VIEW);
}

// The place is a number of the shown cursor table, so the party view has to subtract
// BOX2_PARTY_POS from cursorPos before calling this.
static u32 CancelEntry(Box2SysWork *sys, u32 place, u32 closeStep) {
  Se(SE_CANCEL);
  Box2Ui_StartCursorMove(App(sys), place, CursorAt(sys));
  if (CursorMove *m = App(sys)->cursorMove) CursorMove_SetPos(m, (u8)place);
  return Box2Seq_AnimFrameButton(sys, MENU_SLOT_CANCEL, closeStep);
}

static u32 Moved(Box2SysWork *sys, u32 self) {
  Se(SE_CURSOR);
  return Box2Seq_RunRequestedVFunc(sys, Box2Seq_VoskMoveEndTo(sys, self));
}

static u32 ScrollTray(Box2SysWork *sys, BOOL right, u32 showPartyButton, u32 self) {
  return right ? Box2Seq_ScrollTrayRight(sys, showPartyButton, self) : Box2Seq_ScrollTrayLeft(sys, showPartyButton, self);
}

// The item sprite stands on the creature's icon with the item's graphic and outline.
static void PutItemSprite(Box2SysWork *sys, u32 pos, u32 layout) {
  Box2AppWork *app = App(sys);
  // The sprite is hidden while its place and graphic change, so the former item does not show up
  // on the new creature.
  Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, FALSE);
  Box2Obj_PutItemIconAtIcon(app, pos, layout);
  Box2Obj_SetItemIcon(app, app->heldItem);
  Box2Obj_InitItemOutline(app);
}

// A returned item grows out where the exchange left the sprite.
static void GrowReturnedItem(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Box2Obj_SetItemIcon(app, app->heldItem);
  Box2Obj_SetItemIconAffine(app, TRUE);
  Box2Obj_SetAnimAndPlay(app, BOX2_OBJ_ITEM, ANIM_GROW);
  Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, TRUE);
  Box2Obj_InitItemOutline(app);
  Box2Obj_ShowItemOutline(app);
}

// Only starts the shrinking. A later step has to poll Box2Obj_IsAnimActive, and only then hide the
// sprite and turn the affine mode off.
static void ShrinkItemSprite(Box2AppWork *app) {
  Box2Obj_SetItemIconAffine(app, TRUE);
  Box2Obj_SetAnimAndPlay(app, BOX2_OBJ_ITEM, ANIM_SHRINK);
}

static void HideOutline(Box2SysWork *sys) { Box2Obj_ShowVoskOutline(sys, FALSE); }

// Replaces any work still there, so calling it twice does not leak, but pointers got from ItemMove
// before the call are no longer valid. The block has the full size of a creature move and so also
// holds an item move.
void AllocItemMoveWork(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  app->moveWork = (Box2MoveWork *)QJL_HeapAlloc((HeapID)BOX2_APP_HEAP, sizeof(Box2MoveWork), TRUE);
}

void FreeItemMoveWork(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->moveWork) QJL_HeapFree(app->moveWork);
  // Set to null so that ItemMove reports no work, and the steps that read it fall back to their
  // default positions.
  app->moveWork = nullptr;
}

// ---------------------------------------------------------------- item changes

static BOOL InView(Box2SysWork *sys, u32 tray) { return tray == BOX2_TRAY_NONE || tray == sys->tray; }

// The creature at (pos, tray) gets `item`; a form the item decides follows.
static void GiveItem(Box2SysWork *sys, u32 pos, u32 tray, u16 item, BOOL renewIcon) {
  // The item is written before the form is tested, because the form follows from what the creature
  // now holds.
  Box2Main_SetVoskParam(sys, pos, tray, BOX2_P_ITEM, item);
  BoxVsk *record = Box2Main_GetBoxVsk(sys, tray, pos);
  if (!record || Box2Main_VoskItemFormChange(sys, record) != 1) return;
  Box2Main_RecalcPartyStats(sys, pos);
  // The icon is drawn again only for a slot of the tray in view; a slot number of another tray
  // would hit the wrong sprite.
  if (renewIcon && pos < BOX2_TRAY_SLOTS && InView(sys, tray))
    Box2Obj_SetTrayVoskIcon(sys, sys->tray, pos, App(sys)->iconActorAtPos[pos]);
}

// The carried item goes to the target on the shown tray; the target's own
// item is carried back to the owner (cursorPos, getTray), which holds it.
static u16 Exchange(Box2SysWork *sys, u32 target) {
  Box2AppWork *app = App(sys);
  // The owner is named by cursorPos together with getTray, so neither may change between taking
  // the item and this call. Callers come here only when the target is another creature: another
  // position, or the same number on another tray.
  const u32 owner = sys->cursorPos, ownerTray = sys->getTray;
  if (InView(sys, ownerTray)) Box2Obj_SetIconBlend(app, owner, TRUE);
  Box2Obj_SetIconBlend(app, target, FALSE);
  // The target's item has to be read before it is overwritten. If the owner holds 17 and the
  // target 44, the target ends with 17, the owner with 44, and 44 is both heldItem and the result.
  // A target without an item gives 0, which leaves the owner empty-handed.
  const u16 former = ItemAt(sys, target, sys->tray);
  GiveItem(sys, target, sys->tray, app->heldItem, TRUE);
  Box2Main_VoskInfoPut(sys, target);
  app->heldItem = former;
  GiveItem(sys, owner, ownerTray, former, InView(sys, ownerTray));
  return former;
}

// ---------------------------------------------------------------- the tray view

u32 Box2Seq_ItemOpenMenu(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  sys->cursorPos = (u8)pos;
  sys->getTray = sys->tray;
  app->moveMsgFlag = 1;
  Box2Main_VoskInfoPut(sys, pos);
  app->heldItem = ItemAt(sys, pos, sys->tray);
  Box2Seq_OpenItemMenu(sys, app->heldItem);
  Box2Frame_SlideMenuIn(Frames(sys));
  // The cursor goes to the entry that makes sense first: moving for a creature with an item, the
  // bag for one without.
  const u32 target = app->heldItem != 0 ? (u32)T7_MOVE : (u32)T7_BAG;
  if (app->heldItem != 0) PutItemSprite(sys, pos, LAYOUT_TRAY);
  GlideCursor(sys, target);
  app->cursorReturnPos = (s32)target;
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemArrangeMenuClose, Box2Seq_VoskMoveEndTo(sys, STEP_HOME));
}

u32 Box2Seq_ItemTakeTouched(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  sys->cursorPos = (u8)pos;
  sys->getTray = sys->tray;
  app->moveMsgFlag = 1;
  app->heldItem = ItemAt(sys, pos, sys->tray);
  Box2Frame_HideMenu(Frames(sys));
  ClearMessage(sys);
  if (app->heldItem != 0) {
    PutItemSprite(sys, pos, LAYOUT_TRAY);
    // Unlike the key path, a touch starts the drag at once with no menu between. A creature
    // without an item takes the same path, but any item sprite left from another creature is
    // hidden first.
    Box2Obj_SetButtons(sys, 2, 2, 1, 1);
  } else if (Box2Obj_IsVisible(app, BOX2_OBJ_ITEM)) {
    Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, FALSE);
    HideOutline(sys);
  }
  TouchAtIcon(sys, pos, LAYOUT_TRAY);
  AllocItemMoveWork(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemArrangeGetTouch, Box2Seq_VoskMoveEndTo(sys, STEP_BACK_TO_MENU));
}

// The quick tool starts on the cursor's tray slot, or on the first.
static void QuickStartInTray(Box2SysWork *sys) {
  if (Tool(sys) == TOOL_QUICK && !QuickFromMenu(sys)) {
    // Places from BOX2_TRAY_SLOTS up are buttons and not slots, so from there the quick tool
    // starts at slot 0.
    const u32 at = CursorAt(sys);
    sys->cursorPos = (u8)(at < BOX2_TRAY_SLOTS ? at : 0u);
  }
}

static void QuickStartInParty(Box2SysWork *sys) {
  if (Tool(sys) == TOOL_QUICK && !QuickFromMenu(sys)) {
    const u32 at = CursorAt(sys);
    // Table 8 counts party places from 0, so place 2 becomes BOX2_PARTY_POS + 2; the buttons and a
    // missing mover give the first party place.
    sys->cursorPos = (u8)(at < PARTY_PLACES ? BOX2_PARTY_POS + at : (u32)BOX2_PARTY_POS);
  }
}

// Handles one round of input for the tray view, in the order SELECT, stylus on an icon, then the
// cursor table. Returning STEP_HOME keeps the view running; other steps lead to the menu, the
// party view, the move view or out.
u32 Box2Seq_ItemMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const BOOL menu = MenuOnScreen(sys);
  if (GCTX_HIDGetPressedKeys() & KEY_SELECT) {
    const u32 next = Box2Seq_NextMoveMode(sys, STEP_PARTY_IN);
    QuickStartInTray(sys);
    return next;
  }
  const s32 touched = Box2Ui_GetTrayVoskTrigger();
  if (touched >= 0) {
    HideCursorForTouch(sys);
    const u32 pos = (u32)touched;
    if (Holds(sys, pos)) {
      Se(SE_TAKE_UP);
      StoreTouch(sys);
      Box2Main_VoskInfoPut(sys, pos);
      return Box2Seq_ItemTakeTouched(sys, pos);
    }
    Box2Main_VoskInfoOff(sys);
    // Touching an empty slot only moves the cursor there, but with the menu open it closes the
    // menu as well.
    if (!menu) {
      SetCursor(sys, pos);
      return STEP_HOME;
    }
    GlideCursor(sys, pos);
    return Box2Seq_Goto(sys, STEP_MENU_CLOSE);
  }
  const s32 r = Box2Ui_UpdateCursor7(sys);
  switch (r) {
  case T7_NAME:
    Se(SE_CHOSEN);
    Box2Main_VoskInfoOff(sys);
    return Box2Seq_Goto(sys, STEP_BOX_MENU);
  case T7_LEFT:
  case T7_RIGHT:
    Se(SE_CURSOR);
    // Done before the scroll, because the selected position would mean another creature on the
    // next tray.
    Box2Main_VoskSelectOff(sys);
    Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, FALSE);
    SetCursor(sys, T7_NAME);
    return ScrollTray(sys, r == T7_RIGHT, 1, STEP_HOME);
  case T7_PARTY:
    Se(SE_CHOSEN);
    return Box2Seq_AnimFrameButton(sys, BUTTON_PARTY, STEP_PARTY_VIEW);
  case T7_LEAVE: return LeaveButton(sys);
  case T7_BACK: return BackButton(sys, BOX2_STEP_CONTINUE_QUESTION);
  case T7_MOVE:
    Se(SE_CHOSEN);
    SetTool(sys, TOOL_NORMAL);
    return Box2Seq_AnimFrameButton(sys, MENU_SLOT_MOVE, STEP_PARTY_IN);
  case T7_BAG:
    Se(SE_CHOSEN);
    // With no item the bag is opened to give one. These two values note the tray view and the
    // cursor's place for the return; the party view notes 1 instead of 0.
    if (app->heldItem == 0) {
      sys->subProcReturn = 0;
      sys->cursorStartPos = T7_BAG;
    }
    return Box2Seq_AnimFrameButton(sys, MENU_SLOT_BAG, STEP_TAKE_ITEM);
  case T7_CANCEL: return CancelEntry(sys, sys->cursorPos, STEP_MENU_CLOSE);
  case T7_NORMAL:
    if (Tool(sys) != TOOL_QUICK) return STEP_HOME;
    SetTool(sys, TOOL_NORMAL);
    return Box2Seq_SetMoveMode(sys, STEP_PARTY_IN);
  case T7_QUICK: {
    // Choosing the tool already in use does nothing.
    if (Tool(sys) != TOOL_NORMAL) return STEP_HOME;
    SetTool(sys, TOOL_QUICK);
    const u32 next = Box2Seq_SetMoveMode(sys, STEP_PARTY_IN);
    // The start place is set after the tool, because QuickStartInTray acts only when the quick
    // tool is already in moveMode.
    QuickStartInTray(sys);
    return next;
  }
  case CURSOR_MOVE_LEFT_REFUSED:
  case CURSOR_MOVE_RIGHT_REFUSED:
    // Left and right have no neighbour on the tray's name, so a refused step there turns the tray;
    // anywhere else it is ignored.
    if (CursorAt(sys) != T7_NAME) return STEP_HOME;
    Se(SE_CURSOR);
    Box2Main_VoskSelectOff(sys);
    return ScrollTray(sys, r == CURSOR_MOVE_RIGHT_REFUSED, 1, STEP_HOME);
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_HOME;
  case CURSOR_MOVE_MOVED: {
    const u32 at = CursorAt(sys);
    if (at < BOX2_TRAY_SLOTS) Box2Main_VoskInfoPut(sys, at);
    else if (at < T7_MOVE || at > T7_CANCEL) Box2Main_VoskInfoOff(sys);
    return Moved(sys, STEP_HOME);
  }
  case CURSOR_MOVE_CANCEL:
    // Cancel closes an open menu first and leaves the view only when there is none.
    if (menu) return CancelEntry(sys, sys->cursorPos, STEP_MENU_CLOSE);
    return BackButton(sys, BOX2_STEP_CONTINUE_QUESTION);
  default:
    if (r >= 0 && r < (s32)BOX2_TRAY_SLOTS && Holds(sys, (u32)r)) {
      Se(SE_CHOSEN);
      return Box2Seq_ItemOpenMenu(sys, (u32)r);
    }
    return STEP_HOME;
  }
}

// Shared by both views: party chooses which button comes back, and home is the step that goes on
// once the frames have moved.
static u32 CloseItemMenu(Box2SysWork *sys, BOOL party, u32 home) {
  Box2Frame_SlideMenuOut(Frames(sys));
  HideOutline(sys);
  ClearMessage(sys);
  if (party) Box2Frame_ShowBoxListButton(App(sys));
  else Box2Frame_ShowPartyButton(App(sys));
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemArrangeMenuOpen, Box2Seq_VoskMoveEndTo(sys, home));
}

u32 Box2Seq_ItemMenuClose(Box2SysWork *sys) { return CloseItemMenu(sys, FALSE, STEP_HOME); }

u32 Box2Seq_ItemBackToMenu(Box2SysWork *sys) {
  SetCursorAndReturn(sys, App(sys)->heldItem != 0 ? (u32)T7_MOVE : (u32)T7_BAG);
  Box2Obj_ShowCursor(sys, 1);
  return STEP_HOME;
}

u32 Box2Seq_ItemToBag(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Waits for the item sprite to finish shrinking, asking for this step again until it has.
  if (Box2Obj_IsAnimActive(app, BOX2_OBJ_ITEM)) return STEP_ITEM_TO_BAG;
  // The menu is built again for item 0, since the creature no longer holds one.
  Box2Seq_OpenItemMenu(sys, 0);
  Box2Obj_SetItemIconAffine(app, FALSE);
  Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, FALSE);
  Box2Bmp_PrintItemMsg(sys, ITEM_MSG_TO_BAG, WINDOW_MSG);
  if (sys->cursorPos >= BOX2_PARTY_POS) {
    Box2Obj_SetIconsBlend(sys, BLEND_BY_ITEM | BLEND_PARTY, TRUE);
  } else {
    Box2Obj_ShowScrollArrows(app, TRUE);
    Box2Obj_SetIconsBlend(sys, BLEND_BY_ITEM | BLEND_TRAY, TRUE);
  }
  app->heldItem = 0;
  // The wait step goes on to nextStep after the message has been acknowledged, so it has to be set
  // before going there.
  sys->nextStep = STEP_BACK;
  return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
}

u32 Box2Seq_ItemHideIcon(Box2SysWork *sys) {
  HideOutline(sys);
  ClearMessage(sys);
  if (sys->cursorPos >= BOX2_PARTY_POS) Box2Frame_ShowBoxListButton(App(sys));
  else Box2Frame_ShowPartyButton(App(sys));
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemIconHide, STEP_BACK);
}

u32 Box2Seq_ItemBack(Box2SysWork *sys) {
  ClearMessage(sys);
  u32 next;
  // Picks the view from the position itself, so one step serves both. Anything that is neither a
  // party nor a tray position puts the cursor on slot 0 of the tray view.
  if (sys->cursorPos >= BOX2_PARTY_POS && sys->cursorPos < BOX2_HAND_POS) {
    SetCursor(sys, sys->cursorPos - BOX2_PARTY_POS);
    Box2Frame_ShowBoxListButton(App(sys));
    next = STEP_PARTY_HOME;
  } else {
    SetCursor(sys, sys->cursorPos < BOX2_TRAY_SLOTS ? sys->cursorPos : 0u);
    Box2Frame_ShowPartyButton(App(sys));
    next = STEP_HOME;
  }
  Box2Obj_ShowCursor(sys, 1);
  Box2Obj_SetToolButtons(sys, TOOL_ROW_NORMAL, TRUE);
  return Box2Seq_Goto(sys, next);
}

// ---------------------------------------------------------------- the move view

static void BringPartyRight(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // From the party view the frame is already on screen at the left and only slides across.
  // Otherwise frame and icons are first set below the right place together, so that they come up
  // as one.
  if (Box2Frame_IsPartyAtLeft(app->frames)) {
    Box2Frame_SlidePartyRight(app->frames);
  } else {
    Box2Frame_PutPartyRightBelow(app->frames);
    Box2Obj_PutPartyIconsRightBelow(sys);
    Box2Frame_SlidePartyUp(app->frames);
  }
  Se(SE_SLIDE);
}

// Opens the move view in up to three passes counted by subStep, each ending in a frame movement
// that returns to this step: close the menu, bring in the party, then set up the cursor. Only a
// quick start without the menu skips the first pass.
u32 Box2Seq_ItemPartyIn(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->subStep) {
  case 0:
    Box2Obj_ShowCursor(sys, 0);
    // Noted before the frame moves, because afterwards it stands at the right in either case.
    // Box2Seq_ItemPartyAway needs it to return to the view it came from.
    sys->partyFromLeft = Box2Frame_IsPartyAtLeft(app->frames) ? 1 : 0;
    if (Tool(sys) == TOOL_NORMAL || QuickFromMenu(sys)) {
      // The quick tool was entered from the menu of a creature without an item, so there is
      // nothing to carry. Clearing the carry bits also clears the from-menu flag, and the last
      // pass then opens the view with empty hands.
      if (Tool(sys) == TOOL_QUICK && app->heldItem == 0) {
        sys->getTray = BOX2_TRAY_NONE;
        sys->moveMode = (u8)(sys->moveMode & ~MOVE_CARRY_BITS);
      }
      ClearMessage(sys);
      HideOutline(sys);
      Box2Frame_SlideMenuOut(app->frames);
      app->subStep = 1;
      return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemArrangeFrameMove, STEP_PARTY_IN);
    }
    // A direct start with the quick tool has no owner and no item yet.
    sys->getTray = BOX2_TRAY_NONE;
    app->heldItem = 0;
    Box2Main_PutMessageFrame(sys);
    PanelAt(sys, sys->cursorPos);
    BringPartyRight(sys);
    app->subStep = 2;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_PARTY_IN);
  case 1:
    BringPartyRight(sys);
    app->subStep = 2;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_PARTY_IN);
  default:
    break;
  }
  app->subStep = 0;
  Box2Obj_SetIconsBlend(sys, BLEND_BY_ITEM | BLEND_TRAY | BLEND_PARTY, TRUE);
  Box2Obj_ShowScrollArrows(app, TRUE);
  Box2Ui_ChangeCursor(sys, 6, sys->cursorPos);
  Box2Obj_SetCursorAnim(sys, ANIM_HAND);
  if (CursorMove *m = app->cursorMove) {
    CursorMove_DisablePos(m, 39);
    CursorMove_DisablePos(m, 40);
  }
  Box2Obj_ShowCursor(sys, 1);
  if (Tool(sys) == TOOL_NORMAL) {
    Box2Obj_SetToolButtons(sys, TOOL_ROW_NORMAL, TRUE);
    Box2Obj_SetButtons(sys, 2, 1, 1, 1);
    // The normal tool was chosen for one creature's item, so that item is taken up at once,
    // without a second press.
    return Box2Seq_ItemPartyOutTakeKey(sys, sys->cursorPos);
  }
  Box2Obj_SetToolButtons(sys, TOOL_ROW_QUICK, TRUE);
  if (QuickFromMenu(sys)) {
    Box2Obj_SetButtons(sys, 2, 1, 1, 1);
    return Box2Seq_ItemPartyOutTakeKey(sys, sys->cursorPos);
  }
  Box2Obj_SetButtons(sys, 0, 1, 1, 1);
  return STEP_MOVE_VIEW;
}

static u32 LeaveMoveView(Box2SysWork *sys) {
  SetTool(sys, TOOL_NORMAL);
  return Box2Seq_Goto(sys, STEP_PARTY_AWAY);
}

// One round of input for the move view, shared by empty-handed and carrying states. While an item
// is carried the stylus, the tray's name and the ways out are ignored, so the item has to be put
// down first.
u32 Box2Seq_ItemPartyOutMain(Box2SysWork *sys) {
  if (sys->moveMode & MOVE_CLOSE_AFTER_DROP) {
    // A drop with the normal tool set the close flag, so the view ends after a single exchange.
    // Keeping only the carry bits turns 0x40 into 0, which clears the flag and leaves the normal
    // tool.
    sys->moveMode = (u8)(sys->moveMode & MOVE_CARRY_BITS);
    return Box2Seq_Goto(sys, STEP_PARTY_AWAY);
  }
  const BOOL carrying = Carrying(sys);
  if ((GCTX_HIDGetPressedKeys() & KEY_SELECT) && Tool(sys) != TOOL_NORMAL && !carrying) {
    Box2Main_ShowCursor(sys);
    return LeaveMoveView(sys);
  }
  if (!carrying) {
    s32 touched = -1;
    // The party icons are tested before the tray's, so where both could match the party wins.
    const s32 party = Box2Ui_GetPartyVoskTrigger();
    if (party >= 0) touched = (s32)BOX2_PARTY_POS + party;
    else touched = Box2Ui_GetTrayVoskTrigger();
    if (touched >= 0) {
      HideCursorForTouch(sys);
      const u32 pos = (u32)touched;
      if (Holds(sys, pos)) {
        Box2Main_VoskInfoPut(sys, pos);
        Box2Obj_ShowCursor(sys, 0);
        return Box2Seq_ItemPartyOutTakeTouched(sys, pos);
      }
      Box2Main_VoskInfoOff(sys);
      SetCursor(sys, pos);
      return STEP_MOVE_VIEW;
    }
  }
  const s32 r = Box2Ui_UpdateCursor6(sys);
  switch (r) {
  case T6_NAME:
    if (carrying) return STEP_MOVE_VIEW;
    Se(SE_CHOSEN);
    Box2Main_VoskInfoOff(sys);
    return Box2Seq_Goto(sys, STEP_BOX_MENU);
  case T6_LEFT:
  case T6_RIGHT:
    Se(SE_CURSOR);
    SetCursor(sys, T6_NAME);
    // A carried item goes with the cursor to the tray's name, and cursorPos has to stay, because
    // it still names the owner. Only with empty hands is the selection dropped.
    if (carrying) Box2Obj_MoveHeldIcons(sys);
    else Box2Main_VoskSelectOff(sys);
    return ScrollTray(sys, r == T6_RIGHT, 0, STEP_MOVE_VIEW);
  case T6_BACK:
    if (carrying) return STEP_MOVE_VIEW;
    Se(SE_CANCEL);
    SetTool(sys, TOOL_NORMAL);
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, STEP_PARTY_AWAY);
  case T6_NORMAL:
    if (Tool(sys) == TOOL_NORMAL || carrying) return STEP_MOVE_VIEW;
    return LeaveMoveView(sys);
  case CURSOR_MOVE_LEFT_REFUSED:
  case CURSOR_MOVE_RIGHT_REFUSED:
    if (CursorAt(sys) != T6_NAME) return STEP_MOVE_VIEW;
    Se(SE_CURSOR);
    return ScrollTray(sys, r == CURSOR_MOVE_RIGHT_REFUSED, 0, STEP_MOVE_VIEW);
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_MOVE_VIEW;
  case CURSOR_MOVE_MOVED:
    if (!carrying) PanelAt(sys, CursorAt(sys));
    return Moved(sys, STEP_MOVE_VIEW);
  case CURSOR_MOVE_CANCEL:
    // Cancel while carrying is a drop on no place, which sends the item back to its owner.
    if (carrying) return Box2Seq_ItemDropHeldKey(sys, BOX2_POS_NONE);
    Se(SE_CANCEL);
    SetTool(sys, TOOL_NORMAL);
    return Box2Seq_AnimActorButton(sys, BOX2_OBJ_RETURN, 9, STEP_PARTY_AWAY);
  default:
    if (r < 0 || r >= (s32)BOX2_HAND_POS) return STEP_MOVE_VIEW;
    // The same press takes up or puts down, depending on holdState. Table 6 places below
    // BOX2_HAND_POS are positions already.
    return carrying ? Box2Seq_ItemDropHeldKey(sys, (u32)r) : Box2Seq_ItemPartyOutTakeKey(sys, (u32)r);
  }
}

u32 Box2Seq_ItemPartyOutTakeKey(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  sys->cursorPos = (u8)pos;
  app->heldItemPos = (u16)pos;
  // The party belongs to no tray, so its owner tray is BOX2_TRAY_NONE. InView accepts that value
  // whichever tray is shown, so scrolling does not make a party owner count as elsewhere.
  sys->getTray = pos >= BOX2_PARTY_POS ? (u8)BOX2_TRAY_NONE : sys->tray;
  app->heldItem = ItemAt(sys, pos, sys->tray);
  // Nothing is taken up from a creature without an item; holdState stays as it was and the view
  // goes on.
  if (app->heldItem == 0) return STEP_MOVE_VIEW;
  sys->holdState = 1;
  Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, FALSE);
  Box2Obj_PutItemIconAtCursor(app, pos, LAYOUT_RIGHT);
  Box2Obj_SetItemIcon(app, app->heldItem);
  Box2Obj_SetButtons(sys, 2, 1, 1, 1);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemArrangeGetKey, STEP_MOVE_VIEW);
}

u32 Box2Seq_ItemPartyOutTakeTouched(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  sys->cursorPos = (u8)pos;
  sys->getTray = pos >= BOX2_PARTY_POS ? (u8)BOX2_TRAY_NONE : sys->tray;
  // holdState is not set here: the drag runs inside the touch function, and STEP_DROP_TOUCH
  // follows when it ends.
  app->heldItem = ItemAt(sys, pos, sys->tray);
  if (app->heldItem == 0) {
    SetCursor(sys, sys->cursorPos);
    return STEP_MOVE_VIEW;
  }
  Se(SE_TAKE_UP);
  PutItemSprite(sys, pos, LAYOUT_RIGHT);
  Box2Obj_SetButtons(sys, 2, 1, 1, 1);
  TouchAtIcon(sys, pos, LAYOUT_RIGHT);
  AllocItemMoveWork(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemArrangePartyGetTouch, STEP_DROP_TOUCH);
}

// The item's owner is on another tray than the one shown.
static BOOL OwnerElsewhere(Box2SysWork *sys) { return !InView(sys, sys->getTray); }

// The same rule as the drag's: the owner's mail is known by the carried item
// when the owner's tray is not the one shown.
static BOOL ItemMayGo(Box2SysWork *sys, u32 to) {
  if (to == BOX2_POS_NONE) return FALSE;
  if (!OwnerElsewhere(sys)) return Box2Main_VoskItemMoveCheck(sys, sys->cursorPos, to);
  // With another tray in view, cursorPos names a slot of the owner's tray, so the target is
  // checked against itself instead, and mail is recognised by the carried item.
  return !QVL_ItemIsMail(App(sys)->heldItem) && Box2Main_VoskItemMoveCheck(sys, to, to);
}

u32 Box2Seq_ItemDropHeldKey(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  // dropPos is where the item is let go; Box2Main_ItemIconMoveMake later takes it as the start
  // position of the flight.
  app->dropPos = (u8)pos;
  sys->holdState = 0;
  s16 x, y;
  Box2Obj_GetPos(app, BOX2_OBJ_HAND, &x, &y, 0);
  // The item sprite is put under the hand first, because ItemMoveTowards starts its glide wherever
  // the sprite stands.
  Box2Obj_SetItemIconPos(app, x, (s16)(y + 8));
  HideOutline(sys);
  if (pos != BOX2_POS_NONE && ItemMayGo(sys, pos))
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemArrangePutKey, STEP_DROP_KEY);
  return Box2Seq_ItemPutBackKey(sys);
}

// No items change hands here. The owner has held the item in its record all along, so a cancelled
// carry only has to fly the sprite back.
u32 Box2Seq_ItemPutBackKey(Box2SysWork *sys) {
  PanelAt(sys, CursorAt(sys));
  AllocItemMoveWork(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemArrangeKeyCancel, STEP_RETURNED);
}

static void CloseAfterNormalDrop(Box2SysWork *sys) {
  // The quick tool stays for more exchanges; the normal one marks the view to close on the next
  // round of Box2Seq_ItemPartyOutMain.
  if (Tool(sys) == TOOL_NORMAL) sys->moveMode |= MOVE_CLOSE_AFTER_DROP;
}

static u32 BackToMoveView(Box2SysWork *sys) {
  Box2Obj_SetButtons(sys, 0, 1, 1, 1);
  return STEP_MOVE_VIEW;
}

// The item an exchange gave back flies to its new holder.
static u32 FlyReturnedItem(Box2SysWork *sys) {
  Se(SE_TAKE_UP);
  GrowReturnedItem(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemIconPutBack, STEP_RETURNED);
}

u32 Box2Seq_ItemDropKeyPartyOut(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  CloseAfterNormalDrop(sys);
  const u32 drop = app->dropPos;
  // Letting go on the owner itself changes nothing. The tray has to be looked at too, since the
  // same position number on another tray is another creature.
  if (drop != app->heldItemPos || OwnerElsewhere(sys)) {
    if (Exchange(sys, drop) != 0) {
      AllocItemMoveWork(sys);
      // The work is new, so the place of the exchange is noted in it for what follows the flight.
      if (Box2ItemMove *m = ItemMove(sys)) m->destPos = (u16)drop;
      return FlyReturnedItem(sys);
    }
  }
  app->heldItem = 0;
  return BackToMoveView(sys);
}

u32 Box2Seq_ItemDropKey(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  CloseAfterNormalDrop(sys);
  HideOutline(sys);
  const Box2ItemMove *m = ItemMove(sys);
  // Both positions are copied out because FreeItemMoveWork below invalidates m. Without work they
  // fall back to the owner, which counts as a drop on the spot.
  const u32 dest = m ? m->destPos : (u32)sys->cursorPos;
  const u32 src = m ? m->srcPos : (u32)sys->cursorPos;
  if (dest != sys->cursorPos || OwnerElsewhere(sys)) {
    const u16 returned = Exchange(sys, dest);
    SetCursor(sys, dest);
    // The work is kept while the returned item still has to fly; it is freed below only when the
    // target held nothing.
    if (returned != 0) return FlyReturnedItem(sys);
    // Only now may cursorPos change, because Exchange reads the owner from it.
    sys->cursorPos = (u8)dest;
    FreeItemMoveWork(sys);
    return BackToMoveView(sys);
  }
  FreeItemMoveWork(sys);
  Box2Obj_SetIconBlend(app, sys->cursorPos, FALSE);
  SetCursor(sys, sys->cursorPos);
  Box2Obj_SetButtons(sys, 0, 1, 1, 1);
  // Mail that ends at its owner but was let go elsewhere was refused, so the reason is shown. Mail
  // let go on its owner needs no message.
  if (QVL_ItemIsMail(app->heldItem) && src != sys->cursorPos) {
    Se(SE_REFUSED);
    Box2Bmp_PrintMailCantMove(sys, WINDOW_MSG);
    sys->nextStep = STEP_MAIL_CLOSE;
    return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
  }
  return STEP_MOVE_VIEW;
}

u32 Box2Seq_ItemDropTouch(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  CloseAfterNormalDrop(sys);
  const Box2ItemMove *m = ItemMove(sys);
  const u32 dest = m ? m->destPos : (u32)BOX2_POS_NONE;
  const u32 src = m ? m->srcPos : (u32)BOX2_POS_NONE;
  // Saved before cursorPos moves to the destination; the mail test below compares the place of the
  // drop with the former owner.
  const u32 former = sys->cursorPos;
  // A flight to the arrow of another tray names no place; the cursor keeps its creature.
  if (dest < BOX2_HAND_POS) {
    Box2Obj_SetIconBlend(app, dest, FALSE);
    sys->cursorPos = (u8)dest;
  }
  FreeItemMoveWork(sys);
  // Asked before heldItem is cleared, as the answer comes from that item.
  const BOOL mail = QVL_ItemIsMail(app->heldItem);
  app->heldItem = 0;
  if (mail && src != former) {
    Se(SE_REFUSED);
    Box2Obj_ShowCursor(sys, 0);
    Box2Bmp_PrintMailCantMove(sys, WINDOW_MSG);
    sys->nextStep = STEP_MAIL_CLOSE;
    return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
  }
  Box2Obj_ShowCursor(sys, 1);
  const u32 at = CursorAt(sys);
  if (at < BOX2_HAND_POS) Box2Main_VoskInfoPut(sys, at);
  return BackToMoveView(sys);
}

u32 Box2Seq_ItemMailClose(Box2SysWork *sys) {
  Box2Bmp_ClearMsgWindowNow(App(sys), WINDOW_MSG);
  Box2Main_PutMessageFrame(sys);
  Box2Obj_ShowCursor(sys, 1);
  return STEP_MOVE_VIEW;
}

// Closes the move view in two passes: the first slides the party away, the second sets up the
// cursor table of the view it was opened from. partyFromLeft, noted on opening, decides both.
u32 Box2Seq_ItemPartyAway(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->subStep == 0) {
    Box2Main_VoskInfoOff(sys);
    Box2Obj_ShowCursor(sys, 0);
    if (sys->partyFromLeft) {
      Box2Obj_ShowScrollArrows(app, FALSE);
      Box2Obj_SetIconsBlend(sys, BLEND_TRAY, TRUE);
      Box2Frame_SlidePartyLeft(app->frames);
    } else {
      Box2Frame_SlidePartyDown(app->frames);
    }
    Se(SE_SLIDE);
    app->subStep = 1;
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncPartyFrameMove, STEP_PARTY_AWAY);
  }
  app->subStep = 0;
  Box2Obj_SetCursorAnim(sys, ANIM_HAND);
  Box2Obj_SetToolButtons(sys, TOOL_ROW_NORMAL, TRUE);
  Box2Obj_SetButtons(sys, 0, 0, 1, 1);
  // Read before Box2Ui_ChangeCursor replaces the table, while the place still counts as in table
  // 6.
  const u32 at = CursorAt(sys);
  if (sys->partyFromLeft) {
    // A position becomes a place of table 8, so BOX2_PARTY_POS + 3 gives 3. A cursor on the tray
    // or on a button starts at the first party place.
    const u32 slot = at >= BOX2_PARTY_POS && at < BOX2_HAND_POS ? at - BOX2_PARTY_POS : 0u;
    Box2Ui_ChangeCursor(sys, TABLE_PARTY_VIEW, slot);
    Box2Main_VoskInfoPut(sys, BOX2_PARTY_POS + slot);
    Box2Frame_ShowBoxListButton(app);
    return STEP_PARTY_HOME;
  }
  const u32 slot = at < BOX2_TRAY_SLOTS ? at : 0u;
  Box2Ui_ChangeCursor(sys, TABLE_TRAY_VIEW, slot);
  Box2Main_VoskInfoPut(sys, slot);
  Box2Frame_ShowPartyButton(app);
  return STEP_HOME;
}

// ---------------------------------------------------------------- the party view

u32 Box2Seq_ItemPartyOpenMenu(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  sys->cursorPos = (u8)pos;
  // The owner tray is the shown one here, not BOX2_TRAY_NONE as in the touch path; InView accepts
  // both for a party position.
  sys->getTray = sys->tray;
  app->moveMsgFlag = 1;
  Box2Main_VoskInfoPut(sys, pos);
  app->heldItem = ItemAt(sys, pos, sys->tray);
  Box2Seq_OpenItemMenu(sys, app->heldItem);
  Box2Frame_SlideMenuIn(Frames(sys));
  const u32 target = app->heldItem != 0 ? (u32)T8_MOVE : (u32)T8_BAG;
  if (app->heldItem != 0) PutItemSprite(sys, pos, LAYOUT_LEFT);
  GlideCursor(sys, target);
  app->cursorReturnPos = (s32)target;
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemArrangeMenuClose, Box2Seq_VoskMoveEndTo(sys, STEP_PARTY_HOME));
}

u32 Box2Seq_ItemPartyTakeTouched(Box2SysWork *sys, u32 pos) {
  Box2AppWork *app = App(sys);
  sys->cursorPos = (u8)pos;
  sys->getTray = BOX2_TRAY_NONE;
  app->heldItem = ItemAt(sys, pos, sys->tray);
  Box2Frame_HideMenu(Frames(sys));
  ClearMessage(sys);
  if (app->heldItem != 0) {
    PutItemSprite(sys, pos, LAYOUT_LEFT);
    Box2Obj_SetButtons(sys, 2, 2, 1, 1);
  } else if (Box2Obj_IsVisible(app, BOX2_OBJ_ITEM)) {
    Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, FALSE);
    HideOutline(sys);
  }
  TouchAtIcon(sys, pos, LAYOUT_LEFT);
  AllocItemMoveWork(sys);
  return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemArrangeBoxPartyGetTouch, STEP_PARTY_DROP);
}

// The party view's counterpart of Box2Seq_ItemMain, with the same order of input. Its places and
// touch slots count from 0, so BOX2_PARTY_POS is added for record access and subtracted for the
// cursor.
u32 Box2Seq_ItemPartyMain(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const BOOL menu = MenuOnScreen(sys);
  if (GCTX_HIDGetPressedKeys() & KEY_SELECT) {
    const u32 next = Box2Seq_NextMoveMode(sys, STEP_PARTY_IN);
    QuickStartInParty(sys);
    return next;
  }
  const s32 slot = Box2Ui_GetMenuButtonTrigger();
  if (slot >= 0) {
    HideCursorForTouch(sys);
    const u32 pos = BOX2_PARTY_POS + (u32)slot;
    if (Holds(sys, pos)) {
      Se(SE_TAKE_UP);
      StoreTouch(sys);
      Box2Main_VoskInfoPut(sys, pos);
      return Box2Seq_ItemPartyTakeTouched(sys, pos);
    }
    Box2Main_VoskInfoOff(sys);
    if (!menu) {
      SetCursor(sys, (u32)slot);
      return STEP_PARTY_HOME;
    }
    GlideCursor(sys, (u32)slot);
    return Box2Seq_Goto(sys, STEP_PARTY_MENU_CLOSE);
  }
  const s32 r = Box2Ui_UpdateCursor8(sys);
  switch (r) {
  case T8_BOX_LIST:
    Se(SE_CHOSEN);
    return Box2Seq_AnimFrameButton(sys, BUTTON_BOX_LIST, STEP_TRAY_VIEW);
  case T8_LEAVE: return LeaveButton(sys);
  case T8_BACK: return BackToTrayView(sys);
  case T8_MOVE:
    Se(SE_CHOSEN);
    SetTool(sys, TOOL_NORMAL);
    return Box2Seq_AnimFrameButton(sys, MENU_SLOT_MOVE, STEP_PARTY_IN);
  case T8_BAG:
    Se(SE_CHOSEN);
    if (app->heldItem == 0) {
      sys->subProcReturn = 1;
      sys->cursorStartPos = T8_BAG;
    }
    return Box2Seq_AnimFrameButton(sys, MENU_SLOT_BAG, STEP_TAKE_ITEM);
  case T8_CANCEL: return CancelEntry(sys, sys->cursorPos - BOX2_PARTY_POS, STEP_PARTY_MENU_CLOSE);
  case T8_NORMAL:
    if (Tool(sys) != TOOL_QUICK) return STEP_PARTY_HOME;
    SetTool(sys, TOOL_NORMAL);
    return Box2Seq_SetMoveMode(sys, STEP_PARTY_IN);
  case T8_QUICK: {
    if (Tool(sys) != TOOL_NORMAL) return STEP_PARTY_HOME;
    SetTool(sys, TOOL_QUICK);
    const u32 next = Box2Seq_SetMoveMode(sys, STEP_PARTY_IN);
    QuickStartInParty(sys);
    return next;
  }
  case CURSOR_MOVE_SHOWN: Se(SE_CURSOR); return STEP_PARTY_HOME;
  case CURSOR_MOVE_MOVED: {
    const u32 at = CursorAt(sys);
    if (at < PARTY_PLACES) Box2Main_VoskInfoPut(sys, BOX2_PARTY_POS + at);
    else if (at == T8_BOX_LIST) Box2Main_VoskInfoOff(sys);
    return Moved(sys, STEP_PARTY_HOME);
  }
  case CURSOR_MOVE_CANCEL:
    if (menu) return CancelEntry(sys, sys->cursorPos - BOX2_PARTY_POS, STEP_PARTY_MENU_CLOSE);
    // Going back from here leads to the tray view and not out of the box, so param->result is left
    // alone.
    return BackToTrayView(sys);
  default:
    if (r >= 0 && r < (s32)PARTY_PLACES && Holds(sys, BOX2_PARTY_POS + (u32)r)) {
      Se(SE_CHOSEN);
      return Box2Seq_ItemPartyOpenMenu(sys, BOX2_PARTY_POS + (u32)r);
    }
    return STEP_PARTY_HOME;
  }
}

u32 Box2Seq_ItemPartyMenuClose(Box2SysWork *sys) { return CloseItemMenu(sys, TRUE, STEP_PARTY_HOME); }

static u32 MailStaysInParty(Box2SysWork *sys) {
  Box2Bmp_PrintItemMsg(sys, ITEM_MSG_MAIL_STAYS, WINDOW_MSG);
  Se(SE_REFUSED);
  sys->nextStep = BOX2_STEP_OPEN_MENU;
  return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
}

// Sorts out how a drag in the party view ended: no item at all, an item back at its owner, an item
// over another creature, or mail that may not leave. Only the third goes on to an exchange.
u32 Box2Seq_ItemPartyDrop(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  const Box2ItemMove *m = ItemMove(sys);
  const u32 dest = m ? m->destPos : (u32)sys->cursorPos;
  const u32 src = m ? m->srcPos : (u32)sys->cursorPos;
  if (app->heldItem == 0) {
    FreeItemMoveWork(sys);
    Box2Bmp_PrintItemMsg(sys, ITEM_MSG_NONE, WINDOW_MSG);
    SetCursorAndReturn(sys, T8_BAG);
    Box2Obj_ShowCursor(sys, 1);
    return STEP_PARTY_HOME;
  }
  const BOOL mail = QVL_ItemIsMail(app->heldItem);
  if (dest == sys->cursorPos) {
    FreeItemMoveWork(sys);
    SetCursorAndReturn(sys, T8_MOVE);
    // An item back at its owner needs only the normal menu text, unless it is mail that was let go
    // somewhere else; that falls through to the refusal.
    if (!mail || src == sys->cursorPos) {
      Box2Bmp_PrintItemMsg(sys, ITEM_MSG_HELD, WINDOW_MSG);
      Box2Obj_ShowCursor(sys, 1);
      return STEP_PARTY_HOME;
    }
    Box2Obj_SetIconBlend(app, sys->cursorPos, FALSE);
    return MailStaysInParty(sys);
  }
  if (!mail) {
    Box2Obj_SetIconBlend(app, dest, FALSE);
    Box2Obj_SetIconBlend(app, sys->cursorPos, TRUE);
    HideOutline(sys);
    ShrinkItemSprite(app);
    // The work is not freed on this path, because Box2Seq_ItemPartySwap reads the destination from
    // it after the sprite has shrunk.
    return STEP_PARTY_SWAP;
  }
  FreeItemMoveWork(sys);
  Box2Obj_SetIconBlend(app, sys->cursorPos, FALSE);
  SetCursorAndReturn(sys, T8_MOVE);
  Box2Obj_ShowCursor(sys, 1);
  return MailStaysInParty(sys);
}

u32 Box2Seq_ItemPartySwap(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (Box2Obj_IsAnimActive(app, BOX2_OBJ_ITEM)) return STEP_PARTY_SWAP;
  Box2Obj_SetItemIconAffine(app, FALSE);
  Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, FALSE);
  const Box2ItemMove *m = ItemMove(sys);
  const u32 dest = m ? m->destPos : (u32)sys->cursorPos;
  const u16 returned = Exchange(sys, dest);
  // The target had an item, which now flies to the owner; cursorPos stays on the owner and the
  // work is kept for that flight.
  if (returned != 0) {
    Se(SE_TAKE_UP);
    GrowReturnedItem(sys);
    return Box2Seq_RunVFunc(sys, Box2Main_VFuncItemArrangeMenuCancel, STEP_PARTY_RETURN);
  }
  // Nothing came back, so the selection follows the item to its new holder. This has to come
  // before the cursor and the panel are set from cursorPos.
  sys->cursorPos = (u8)dest;
  FreeItemMoveWork(sys);
  Box2Frame_ShowBoxListButton(app);
  SetCursorAndReturn(sys, sys->cursorPos - BOX2_PARTY_POS);
  Box2Main_VoskInfoPut(sys, sys->cursorPos);
  Box2Obj_ShowCursor(sys, 1);
  return STEP_PARTY_HOME;
}

// Runs after the returned item has reached the owner: the first pass starts the shrinking and
// cleans up once, later passes only wait for the animation to end.
u32 Box2Seq_ItemPartyReturn(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->subStep == 0) {
    Se(SE_PUT_DOWN);
    // The destination is read while the work still exists; it is freed further down in this pass.
    if (const Box2ItemMove *m = ItemMove(sys)) Box2Obj_SetIconBlend(app, m->destPos, FALSE);
    HideOutline(sys);
    ShrinkItemSprite(app);
    SetCursorAndReturn(sys, sys->cursorPos - BOX2_PARTY_POS);
    FreeItemMoveWork(sys);
    app->subStep = 1;
    return STEP_PARTY_RETURN;
  }
  if (Box2Obj_IsAnimActive(app, BOX2_OBJ_ITEM)) return STEP_PARTY_RETURN;
  app->subStep = 0;
  Box2Main_VoskInfoPut(sys, sys->cursorPos);
  Box2Obj_ShowCursor(sys, 1);
  Box2Frame_ShowBoxListButton(app);
  return STEP_PARTY_HOME;
}

// ---------------------------------------------------------------- every mode's take-or-give entry

u32 Box2Seq_TakeItem(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->subStep) {
  case 0: {
    if (sys->param->mode == BOX2_MODE_BATTLE_BOX && sys->param->battleBoxLocked == 1) {
      Box2Obj_ShowCursor(sys, 0);
      Box2Frame_SlideMenuOut(app->frames);
      app->subStep = 3;
      return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_TAKE_ITEM);
    }
    const u32 pos = sys->cursorPos;
    if (Box2Main_GetVoskParam(sys, pos, sys->tray, BOX2_P_EGG, nullptr) != 0) {
      Box2Obj_ShowCursor(sys, 0);
      Box2Frame_SlideMenuOut(app->frames);
      app->subStep = 2;
      return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_TAKE_ITEM);
    }
    const u16 item = ItemAt(sys, pos, sys->tray);
    // Without an item the same entry means giving one, so the bag is opened instead of a question.
    if (item == 0) return Box2Seq_WipeOutCallSubProc(sys, SUB_PROC_BAG);
    Box2Obj_ShowCursor(sys, 0);
    Box2Obj_SetToolButtons(sys, TOOL_ROW_NORMAL, FALSE);
    Box2Obj_ShowScrollArrows(app, FALSE);
    if (QVL_ItemIsMail(item)) {
      Box2Frame_SlideMenuOut(app->frames);
      app->subStep = 1;
      return Box2Seq_RunVFunc(sys, Box2Main_VFuncFrameMove, STEP_TAKE_ITEM);
    }
    Box2Obj_SetIconsBlend(sys, pos >= BOX2_PARTY_POS ? (u32)BLEND_PARTY : (u32)BLEND_TRAY, TRUE);
    // All icons of the area are dimmed first and this one is lit again, so the question stands out
    // on its creature; the order of the two calls matters. restoreIconsBlend notes that the
    // dimming has to be undone.
    Box2Obj_SetIconBlend(app, pos, FALSE);
    app->restoreIconsBlend = 1;
    Box2Frame_HideMenu(app->frames);
    Box2Bmp_PrintTakeItem(sys, item, WINDOW_MSG);
    return Box2Seq_OpenYesNo(sys, sys->param->mode == BOX2_MODE_ITEMS ? BOX2_YESNO_ITEM_TO_BAG : BOX2_YESNO_TAKE_ITEM);
  }
  case 1:
    Se(SE_REFUSED);
    Box2Bmp_PrintMailCantTake(sys, WINDOW_MSG);
    sys->nextStep = BOX2_STEP_OPEN_MENU;
    return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
  case 2:
    Se(SE_REFUSED);
    Box2Bmp_PrintItemMsg(sys, ITEM_MSG_EGG, WINDOW_MSG);
    sys->nextStep = BOX2_STEP_OPEN_MENU;
    return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
  default:
    Se(SE_REFUSED);
    Box2Bmp_PrintBattleBoxLocked(sys, 1);
    sys->nextStep = STEP_SUB_PROC_RETURN;
    return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
  }
}

u32 Box2Seq_GivenItemMsg(Box2SysWork *sys) {
  Box2Bmp_PrintGiveItem(sys, (u32)(u16)sys->subProcResult, WINDOW_MSG);
  // In item mode the item icon still has to be hidden before the view goes on; the other modes
  // open their menu again directly.
  sys->nextStep = sys->param->mode == BOX2_MODE_ITEMS ? (u32)STEP_HIDE_ICON : (u32)BOX2_STEP_OPEN_MENU;
  return Box2Seq_Goto(sys, BOX2_STEP_TRG_WAIT);
}

} // namespace QZ_NS

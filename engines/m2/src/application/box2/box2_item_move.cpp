// The item mode's frame functions: the item icon grows out of a creature, is
// dragged by the stylus or carried under the hand, and glides to the creature
// that receives it or back to its owner, while the menu and the party frame
// slide around it.
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

namespace {
// Each function here that the frame loop runs is a small state machine: app->frameSeq holds its
// step, TRUE means call again next frame, and FALSE comes with frameSeq back at 0 for the next
// user. app->frameTimer counts hand steps, the pause between tray scrolls and the scrolls
// themselves, so a step that starts one of these needs it at 0. A lifted or cancelled item first
// gets a destination, then a flight built by one of the Box2Main_ItemIconMoveMake functions and
// stepped until it reports its end. sys->cursorPos stands for the owner's place, and sys->getTray
// against sys->tray tells whether the owner is in view.
enum : u32 {
  ANIM_GROW = 1,
  ANIM_SHRINK = 2,
  ANIM_HAND = 6,
  ANIM_HAND_OPEN = 7,
  ANIM_HAND_CLOSED = 8,
  HAND_STEPS = 4,
  HAND_STEP_PIXELS = 2,
  ARROW_HOLD = 16,
  TABLE_MOVE_VIEW = 6,
  PLACE_TOOL_DISABLED_A = 39,
  PLACE_TOOL_DISABLED_B = 40,
  STEP_ITEM_DROP = 76,
  LAYOUT_CURSOR = 0,
  LAYOUT_LEFT = 1,
  LAYOUT_RIGHT = 2,
  BLEND_TRAY_BY_ITEM = 0x81,
  BLEND_PARTY_BY_ITEM = 0x82,
  SE_SCROLL = 1352,
  SE_TAKE_UP = 1638,
  SE_PUT_DOWN = 1639,
  SE_SLIDE = 1641,
};
} // namespace

static Box2AppWork *App(Box2SysWork *sys) { return sys->app; }
static BGWinFrame *Frames(Box2SysWork *sys) { return sys->app->frames; }
static void Se(u32 id) { QJL_SndSEPlay((u16)id); }
static BOOL PartyRight(Box2SysWork *sys) { return Box2Frame_IsPartyAtRight(Frames(sys)); }
static BOOL PartyLeft(Box2SysWork *sys) { return Box2Frame_IsPartyAtLeft(Frames(sys)); }
// The move buffer is untyped and shared: the creature moves use the same app->moveWork for their
// own data. This view of it holds only while the last move made was an item move.
static Box2ItemMove *ItemMove(Box2SysWork *sys) { return (Box2ItemMove *)(void *)sys->app->moveWork; }

// ---------------------------------------------------------------- the icon's scaling and animations

static void Grow(Box2AppWork *app) {
  // Affine mode goes on before the animation starts and stays on until Rest or Gone takes it off
  // again.
  Box2Obj_SetItemIconAffine(app, TRUE);
  Box2Obj_SetAnimAndPlay(app, BOX2_OBJ_ITEM, ANIM_GROW);
  Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, TRUE);
}

static void Shrink(Box2AppWork *app) {
  Box2Obj_SetItemIconAffine(app, TRUE);
  Box2Obj_SetAnimAndPlay(app, BOX2_OBJ_ITEM, ANIM_SHRINK);
}

static BOOL Animating(Box2AppWork *app) { return Box2Obj_IsAnimActive(app, BOX2_OBJ_ITEM); }

static void Rest(Box2AppWork *app) { Box2Obj_SetItemIconAffine(app, FALSE); }

static void Gone(Box2AppWork *app) {
  Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, FALSE);
  Box2Obj_SetItemIconAffine(app, FALSE);
}

static void OutlineOn(Box2AppWork *app) { Box2Obj_ShowItemOutline(app); }

static BOOL Shown(Box2AppWork *app) { return Box2Obj_IsVisible(app, BOX2_OBJ_ITEM); }

// ---------------------------------------------------------------- shared pieces of the drags

// The carried item's owner is on another tray than the one shown.
static BOOL OwnerElsewhere(Box2SysWork *sys) {
  // With getTray at BOX2_TRAY_NONE there is no tray to scroll back to, so the answer is FALSE
  // whichever tray is shown.
  return sys->getTray != BOX2_TRAY_NONE && sys->getTray != sys->tray;
}

// The item may go from its owner to `to`. The owner is read through the
// carried item itself when its tray is not the one shown: the shown tray's
// creature at the owner's slot is another creature.
static BOOL ItemMayGo(Box2SysWork *sys, u32 to) {
  if (to == BOX2_POS_NONE) return FALSE;
  if (!OwnerElsewhere(sys)) return Box2Main_VoskItemMoveCheck(sys, sys->cursorPos, to);
  // Mail is turned down before the check runs. For other items the check gets the receiver in both
  // places.
  return !QVL_ItemIsMail(App(sys)->heldItem) && Box2Main_VoskItemMoveCheck(sys, to, to);
}

static void Follow(Box2SysWork *sys, u32 x, u32 y) { Box2Main_ItemIconTouchMove(App(sys), (s32)x, (s32)y); }

static void CountDown(Box2AppWork *app) {
  // Stops at 0, which is the value ArrowScroll waits for.
  if (app->frameTimer > 0) app->frameTimer--;
}

// A held arrow scrolls the tray once the count is down: `leftStep` scrolls
// left, the next step right.
static BOOL ArrowScroll(Box2SysWork *sys, u32 leftStep) {
  Box2AppWork *app = App(sys);
  // The scroll itself counts in frameTimer from 0, so starting one while the pause is still
  // running would also cut the scroll short.
  if (app->frameTimer != 0) return FALSE;
  const s32 arrow = Box2Ui_GetTrayArrowHeld();
  if (arrow < 0) return FALSE;
  Se(SE_SCROLL);
  Box2Main_ScrollTray(sys, arrow == 1 ? 1u : 0u);
  // Arrow 1 is the right one. With leftStep 3, the left arrow leads to step 3 and the right arrow
  // to step 4.
  app->frameSeq = (u16)(leftStep + (arrow == 1 ? 1u : 0u));
  return TRUE;
}

static BOOL TrayScrollStep(Box2SysWork *sys, BOOL left) {
  return left ? Box2Main_VFuncTrayScrollLeft(sys) : Box2Main_VFuncTrayScrollRight(sys);
}

// The owner's tray comes back: `leftStep` scrolls left, the next step right.
static u32 BackToSourceTray(Box2SysWork *sys, u32 leftStep) {
  // The direction has to be worked out before sys->tray is overwritten on the next line;
  // afterwards both trays would be the same and the way back lost.
  const BOOL right = Box2Main_IsTrayScrollRight(sys, sys->tray, sys->getTray);
  sys->tray = sys->getTray;
  Box2Obj_LoadTrayVoskIcons(sys, sys->tray);
  Box2Main_WallPaperSet(sys, Box2Main_GetWallPaperNumber(sys, sys->tray), right ? 1u : 0u);
  // The caller stores this as its next frameSeq: a leftStep of 5 gives 5 for a scroll to the left
  // and 6 for one to the right.
  return right ? leftStep + 1 : leftStep;
}

static BOOL LeftOwnTraySlot(Box2SysWork *sys, u32 x, u32 y) {
  return Box2Ui_GetTrayVoskAt(x, y) != (s32)sys->cursorPos;
}

// The move view's cursor, with the tool buttons out of its reach.
static void MoveViewCursor(Box2SysWork *sys) {
  Box2Ui_ChangeCursor(sys, TABLE_MOVE_VIEW, sys->cursorPos);
  // Read after the cursor change, so that the two places are disabled in the cursor table now in
  // use. Without a cursor object there is nothing to disable.
  if (CursorMove *m = App(sys)->cursorMove) {
    CursorMove_DisablePos(m, PLACE_TOOL_DISABLED_A);
    CursorMove_DisablePos(m, PLACE_TOOL_DISABLED_B);
  }
}

static u32 TrayOrRightPartyDrop(s32 x, s32 y) {
  // The tray is asked first and wins where both areas would take the point; the party is tried
  // only when no tray slot was hit.
  u32 drop = Box2Main_TrayVoskPutAreaCheck(x, y);
  if (drop == BOX2_POS_NONE) drop = Box2Main_PartyVoskPutAreaCheck(x, y, Box2Main_GetPartyPutArea(LAYOUT_RIGHT));
  return drop;
}

// ---------------------------------------------------------------- the drags by touch

namespace {
// Tray is a drag whose owner sits in the tray, with the party rising from below once the stylus
// leaves the owner's slot. BoxParty is a drag out of the party at the left, which slides across to
// the right.
enum class ItemDrag { Tray, BoxParty };
} // namespace

static void RiseAtRight(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  // Frame and icons are both put below the screen before the slide starts, so that they rise
  // together from the same place.
  Box2Frame_PutPartyRightBelow(Frames(sys));
  Box2Obj_PutPartyIconsRightBelow(sys);
  Box2Frame_SlidePartyUp(Frames(sys));
  Box2Obj_SetIconsBlend(sys, BLEND_PARTY_BY_ITEM, TRUE);
  Se(SE_SLIDE);
  MoveViewCursor(sys);
  Box2Obj_SetButtons(sys, 2, 1, 1, 1);
  // 0 records that the party came from below; SlideToRight stores 1 for a party that came across
  // from the left.
  sys->partyFromLeft = 0;
  app->moveMsgFlag = 0;
  app->cursorReturnPos = sys->cursorPos;
  app->frameNextStep = STEP_ITEM_DROP;
}

static void SlideToRight(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  Box2Frame_SlidePartyRight(Frames(sys));
  Box2Obj_SetIconsBlend(sys, BLEND_TRAY_BY_ITEM, TRUE);
  Se(SE_SLIDE);
  MoveViewCursor(sys);
  Box2Obj_ShowCursor(sys, 0);
  Box2Obj_SetButtons(sys, 2, 1, 1, 1);
  sys->partyFromLeft = 1;
  app->cursorReturnPos = sys->cursorPos;
  app->frameNextStep = STEP_ITEM_DROP;
}

// The stylus is lifted: the drop decides where the item flies.
static void DragLifted(Box2SysWork *sys, ItemDrag kind, BOOL partyMoving) {
  Box2AppWork *app = App(sys);
  const s32 x = app->touchX, y = app->touchY;
  // Clears what is left of the scroll pause. If the item has to go home to another tray, the
  // scroll in steps 5 and 6 counts from this value and would otherwise stop early.
  app->frameTimer = 0;
  u32 drop;
  // The areas tested follow the layout. A party drag still at the left or sliding tests the left
  // party area, a party settled at the right adds its area to the tray's, and a tray drag whose
  // party has not arrived tests the tray alone.
  if (kind == ItemDrag::BoxParty && (partyMoving || PartyLeft(sys)))
    drop = Box2Main_PartyVoskPutAreaCheck(x, y, Box2Main_GetPartyPutArea(0));
  else if (PartyRight(sys) && !partyMoving) drop = TrayOrRightPartyDrop(x, y);
  else drop = Box2Main_TrayVoskPutAreaCheck(x, y);
  // A miss and a refusal both send the item back to its owner. The drop is still passed on beside
  // dest, so the two cases stay distinct: a miss has drop at BOX2_POS_NONE, a refusal has a real
  // place.
  const u32 dest = ItemMayGo(sys, drop) ? drop : (u32)sys->cursorPos;
  // A party still sliding counts as being at the right already, since the frames go on moving
  // under the flight and will end there.
  if (partyMoving || PartyRight(sys)) {
    Box2Main_ItemIconMoveMakeHand(sys, drop, dest, LAYOUT_RIGHT);
    // Only a tray drag can need the owner's tray scrolled back here, and only when the item goes
    // home. A receiver in the shown view needs no scroll.
    if (kind == ItemDrag::Tray && dest == sys->cursorPos && OwnerElsewhere(sys))
      app->frameSeq = (u16)BackToSourceTray(sys, 5);
    else app->frameSeq = 7;
    return;
  }
  // The party never left its place, so the menu comes back in and step 8 leaves the item resting
  // on view instead of shrinking it.
  if (kind == ItemDrag::Tray) {
    Box2Main_ItemIconMoveMakeHand(sys, drop, dest, LAYOUT_CURSOR);
    Box2Frame_SlideMenuIn(Frames(sys));
  } else {
    Box2Main_ItemIconMoveMakeHand(sys, drop, dest, LAYOUT_LEFT);
    // A mail taken elsewhere flies home to a refusal, not to its menu.
    if (dest == sys->cursorPos && (!QVL_ItemIsMail(app->heldItem) || drop == sys->cursorPos))
      Box2Frame_SlideMenuIn(Frames(sys));
  }
  app->frameSeq = 8;
}

static BOOL ItemDragMain(Box2SysWork *sys, ItemDrag kind) {
  Box2AppWork *app = App(sys);
  // Both results are stored before they are combined. Written as one || expression, a moving menu
  // would keep the party from being stepped that frame.
  const BOOL menuMoving = Box2Frame_MenuMoveStep(Frames(sys));
  const BOOL partyMoving = Box2Frame_PartyMoveStep(sys);
  const BOOL sliding = menuMoving || partyMoving;
  u32 x = 0, y = 0;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y);
  switch (app->frameSeq) {
  case 0:
    Box2Seq_OpenItemMenu(sys, app->heldItem);
    if (app->heldItem != 0) {
      Grow(app);
      app->frameSeq = 1;
    } else {
      // With no item there is no icon to drag: the menu slides in and step 11 just waits for it.
      Box2Frame_SlideMenuIn(Frames(sys));
      app->frameSeq = 11;
    }
    return TRUE;
  case 1:
    if (Animating(app)) return TRUE;
    Rest(app);
    OutlineOn(app);
    app->frameSeq = 2;
    // Going on in the same frame lets the drag react at once, including a stylus lifted while the
    // icon was still growing.
    [[fallthrough]];
  case 2:
    // There is no held point in this frame, so DragLifted judges the drop by app->touchX and
    // app->touchY.
    if (!held) {
      DragLifted(sys, kind, partyMoving);
      return TRUE;
    }
    CountDown(app);
    if (kind == ItemDrag::Tray) {
      // The three tests keep the rise from starting twice: a party on its way is caught by
      // sliding, one that has arrived by PartyRight.
      if (!sliding && !PartyRight(sys) && LeftOwnTraySlot(sys, x, y)) RiseAtRight(sys);
    } else {
      if (PartyRight(sys)) Box2Obj_ShowScrollArrows(app, TRUE);
      if (!sliding && !PartyRight(sys) && !Box2Ui_IsPartyLeftHeld()) SlideToRight(sys);
    }
    // The result is not needed: the icon still follows the stylus in the frame that starts a
    // scroll.
    ArrowScroll(sys, 3);
    Follow(sys, x, y);
    return TRUE;
  case 3:
  case 4:
    if (!TrayScrollStep(sys, app->frameSeq == 3)) {
      // A held arrow repeats after a pause. The count drops from 16 to 15 in the first frame back
      // in step 2 and reaches 0 in the sixteenth, where ArrowScroll may start the next scroll.
      app->frameTimer = ARROW_HOLD;
      app->frameSeq = 2;
    }
    // A stylus lifted in mid-scroll leaves the icon where it is; the drop is judged when step 2
    // returns, against the tray that has come in.
    if (held) Follow(sys, x, y);
    return TRUE;
  case 5:
  case 6:
    // The owner's tray scrolls in completely before the flight home is stepped in 7.
    if (!TrayScrollStep(sys, app->frameSeq == 5)) app->frameSeq = 7;
    return TRUE;
  case 7:
    if (Box2Main_VFuncItemIconMoveHand(sys)) return TRUE;
    Se(SE_PUT_DOWN);
    app->frameSeq = 9;
    return TRUE;
  case 8:
    if (Box2Main_VFuncItemIconMoveHand(sys)) return TRUE;
    Se(SE_PUT_DOWN);
    // After this flight the item stays on view in the menu, at rest and outlined, whereas step 7
    // goes on to shrink it away.
    if (app->heldItem != 0) {
      Rest(app);
      OutlineOn(app);
    }
    Box2Obj_SetButtons(sys, 0, 0, 1, 1);
    app->frameSeq = 11;
    return TRUE;
  case 9:
    Shrink(app);
    Box2Obj_ShowVoskOutline(sys, FALSE);
    app->frameSeq = 10;
    return TRUE;
  case 10:
    if (Animating(app)) return TRUE;
    Gone(app);
    app->frameSeq = 11;
    return TRUE;
  default:
    // The icon may be done before the frames are. Ending early would leave a slide half finished,
    // so the last step waits for both.
    if (sliding) return TRUE;
    app->frameSeq = 0;
    return FALSE;
  }
}

BOOL Box2Main_VFuncItemArrangeGetTouch(Box2SysWork *sys) { return ItemDragMain(sys, ItemDrag::Tray); }
BOOL Box2Main_VFuncItemArrangeBoxPartyGetTouch(Box2SysWork *sys) { return ItemDragMain(sys, ItemDrag::BoxParty); }

// The drag for a layout with the party already at the right. It steps no frames and passes
// LAYOUT_RIGHT for each flight, so a drop may land on the tray or on the right party area.
BOOL Box2Main_VFuncItemArrangePartyGetTouch(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  u32 x = 0, y = 0;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y);
  switch (app->frameSeq) {
  case 0:
    Grow(app);
    app->frameSeq = 1;
    return TRUE;
  case 1:
    if (Animating(app)) return TRUE;
    Rest(app);
    OutlineOn(app);
    app->frameSeq = 2;
    return TRUE;
  case 2:
    if (held) {
      CountDown(app);
      ArrowScroll(sys, 3);
      Follow(sys, x, y);
      return TRUE;
    }
    {
      const u32 drop = TrayOrRightPartyDrop(app->touchX, app->touchY);
      const u32 dest = ItemMayGo(sys, drop) ? drop : (u32)sys->cursorPos;
      Box2Main_ItemIconMoveMakeHand(sys, drop, dest, LAYOUT_RIGHT);
      // The flight is made before sys->tray changes, and OwnerElsewhere has to be asked before it
      // too, as BackToSourceTray makes the two trays equal.
      if (dest == sys->cursorPos && OwnerElsewhere(sys)) app->frameSeq = (u16)BackToSourceTray(sys, 5);
      else app->frameSeq = 7;
      app->frameTimer = 0;
    }
    return TRUE;
  case 3:
  case 4:
    if (!TrayScrollStep(sys, app->frameSeq == 3)) {
      app->frameTimer = ARROW_HOLD;
      app->frameSeq = 2;
    }
    if (held) Follow(sys, x, y);
    return TRUE;
  case 5:
  case 6:
    // The flight home starts while the tray scrolls back.
    Box2Main_VFuncItemIconMoveHand(sys);
    if (!TrayScrollStep(sys, app->frameSeq == 5)) app->frameSeq = 7;
    return TRUE;
  case 7:
    if (Box2Main_VFuncItemIconMoveHand(sys)) return TRUE;
    Se(SE_PUT_DOWN);
    app->frameSeq = 8;
    return TRUE;
  case 8:
    Shrink(app);
    Box2Obj_ShowVoskOutline(sys, FALSE);
    app->frameSeq = 9;
    return TRUE;
  case 9:
    if (Animating(app)) return TRUE;
    Gone(app);
    app->frameSeq = 10;
    return TRUE;
  default:
    app->frameSeq = 0;
    return FALSE;
  }
}

// ---------------------------------------------------------------- the key moves

static void MoveBy(Box2AppWork *app, u32 slot, s32 dx, s32 dy) {
  s16 x, y;
  Box2Obj_GetPos(app, slot, &x, &y, 0);
  Box2Obj_SetPos(app, slot, (s16)(x + dx), (s16)(y + dy), 0);
}

// The hand goes down 4 steps of 2 pixels, closes, and comes up the same 8 pixels with the item. It
// ends at its old height, with the item 8 pixels above where it grew.
BOOL Box2Main_VFuncItemArrangeGetKey(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->frameSeq) {
  case 0:
    Grow(app);
    app->frameSeq = 1;
    return TRUE;
  case 1:
    if (Animating(app)) return TRUE;
    Rest(app);
    app->frameSeq = 2;
    [[fallthrough]];
  case 2:
    Box2Obj_SetCursorAnim(sys, ANIM_HAND_OPEN);
    app->frameTimer = 0;
    app->frameSeq = 3;
    [[fallthrough]];
  case 3:
    if (app->frameTimer < (s16)HAND_STEPS) {
      MoveBy(app, BOX2_OBJ_HAND, 0, HAND_STEP_PIXELS);
      app->frameTimer++;
      return TRUE;
    }
    // The same counter times the way up, so it must start again from 0.
    app->frameTimer = 0;
    app->frameSeq = 4;
    [[fallthrough]];
  case 4:
    Se(SE_TAKE_UP);
    Box2Obj_SetCursorAnim(sys, ANIM_HAND_CLOSED);
    app->frameSeq = 5;
    [[fallthrough]];
  default:
    if (app->frameTimer < (s16)HAND_STEPS) {
      MoveBy(app, BOX2_OBJ_HAND, 0, -(s32)HAND_STEP_PIXELS);
      MoveBy(app, BOX2_OBJ_ITEM, 0, -(s32)HAND_STEP_PIXELS);
      app->frameTimer++;
      return TRUE;
    }
    // The outline is set up after the last lift, when the icon has reached its carried height.
    Box2Obj_InitItemOutline(app);
    OutlineOn(app);
    app->frameTimer = 0;
    app->frameSeq = 0;
    return FALSE;
  }
}

// Undoes the lift of the key pick-up: the item alone sinks 4 times 2 pixels while the hand stays
// up, then shrinks out of sight.
BOOL Box2Main_VFuncItemArrangePutKey(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->frameSeq) {
  case 0:
    Box2Obj_SetCursorAnim(sys, ANIM_HAND_OPEN);
    app->frameTimer = 0;
    app->frameSeq = 1;
    [[fallthrough]];
  case 1:
    if (app->frameTimer < (s16)HAND_STEPS) {
      MoveBy(app, BOX2_OBJ_ITEM, 0, HAND_STEP_PIXELS);
      app->frameTimer++;
      return TRUE;
    }
    app->frameTimer = 0;
    app->frameSeq = 2;
    [[fallthrough]];
  case 2:
    Se(SE_PUT_DOWN);
    Box2Obj_SetCursorAnim(sys, ANIM_HAND);
    Shrink(app);
    app->frameSeq = 3;
    return TRUE;
  case 3:
    if (Animating(app)) return TRUE;
    Gone(app);
    app->frameSeq = 4;
    [[fallthrough]];
  default:
    Box2Obj_SetCursorAnim(sys, ANIM_HAND);
    app->frameSeq = 0;
    return FALSE;
  }
}

// Steps 2 and 3 come before step 1 in time: when the owner is on another tray, that tray scrolls
// in first and only then is the flight made. With the owner in view step 0 runs straight into step
// 1.
BOOL Box2Main_VFuncItemArrangeKeyCancel(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->frameSeq) {
  case 0:
    if (OwnerElsewhere(sys)) {
      app->frameSeq = (u16)BackToSourceTray(sys, 2);
      return TRUE;
    }
    app->frameSeq = 1;
    [[fallthrough]];
  case 1:
    Box2Obj_SetCursorAnim(sys, ANIM_HAND_OPEN);
    // The target is heldItemPos, the place the item was taken from, and not the place under the
    // cursor, which the keys may have moved.
    Box2Main_ItemIconMoveMake(sys, app->heldItemPos, LAYOUT_RIGHT);
    app->frameSeq = 4;
    return TRUE;
  case 2:
  case 3:
    if (!TrayScrollStep(sys, app->frameSeq == 2)) app->frameSeq = 1;
    return TRUE;
  case 4:
    if (Box2Main_VFuncItemIconMove(sys)) return TRUE;
    Se(SE_PUT_DOWN);
    app->frameSeq = 5;
    return TRUE;
  case 5:
    Shrink(app);
    app->frameSeq = 6;
    return TRUE;
  case 6:
    if (Animating(app)) return TRUE;
    Gone(app);
    app->frameSeq = 7;
    [[fallthrough]];
  default:
    Box2Obj_SetCursorAnim(sys, ANIM_HAND);
    app->frameSeq = 0;
    return FALSE;
  }
}

// ---------------------------------------------------------------- putting back and the menus

static BOOL OwnerInView(Box2SysWork *sys) { return !OwnerElsewhere(sys); }

// Sends a given item back: it grows at the receiver and flies to the owner. If the owner's tray is
// not shown, a scrolling flight is used and the icon is hidden without the put-down sound or a
// shrink.
BOOL Box2Main_VFuncItemIconPutBack(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  switch (app->frameSeq) {
  case 0:
    Grow(app);
    app->frameSeq = 1;
    return TRUE;
  case 1:
    if (Animating(app)) return TRUE;
    Rest(app);
    app->frameSeq = 2;
    [[fallthrough]];
  case 2: {
    // The old cursorPos is kept because the next line overwrites it with the last move's
    // destination. That place is where the new flight starts and the old one is where it ends.
    const u32 owner = sys->cursorPos;
    // Read before the new flight is made, while the buffer still describes the previous one.
    if (Box2ItemMove *m = ItemMove(sys)) sys->cursorPos = (u8)m->destPos;
    if (OwnerInView(sys)) Box2Main_ItemIconMoveMakeHand(sys, sys->cursorPos, owner, LAYOUT_RIGHT);
    else Box2Main_ItemIconMoveMakeScroll(sys, LAYOUT_RIGHT);
    app->frameSeq = 3;
    return TRUE;
  }
  case 3:
    if (Box2Main_VFuncItemIconMoveHand(sys)) return TRUE;
    if (OwnerInView(sys)) {
      Se(SE_PUT_DOWN);
      app->frameSeq = 4;
    } else {
      app->frameSeq = 5;
    }
    return TRUE;
  case 4:
    Shrink(app);
    app->frameSeq = 5;
    return TRUE;
  case 5:
    if (Animating(app)) return TRUE;
    Box2Obj_SetVisible(app, BOX2_OBJ_ITEM, FALSE);
    Rest(app);
    app->frameSeq = 6;
    [[fallthrough]];
  default:
    app->frameSeq = 0;
    return FALSE;
  }
}

BOOL Box2Main_VFuncItemArrangeMenuCancel(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->frameSeq == 0) {
    // Lets an animation started earlier run out before the flight begins.
    if (Animating(app)) return TRUE;
    const u32 owner = sys->cursorPos;
    // As in the put-back, the cursor takes the last move's destination and the flight leads from
    // there to the owner.
    if (Box2ItemMove *m = ItemMove(sys)) sys->cursorPos = (u8)m->destPos;
    Box2Main_ItemIconMoveMakeHand(sys, sys->cursorPos, owner, LAYOUT_LEFT);
    app->frameSeq = 1;
    return TRUE;
  }
  if (Box2Main_VFuncItemIconMoveHand(sys)) return TRUE;
  app->frameSeq = 0;
  return FALSE;
}

BOOL Box2Main_VFuncItemArrangeMenuClose(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->frameSeq == 0) {
    if (app->heldItem != 0) Grow(app);
    app->frameSeq = 1;
  }
  // Glide and slide are stepped side by side in each frame, and the function ends when neither has
  // moved. With an item held, the grow runs alongside them.
  const BOOL glide = Box2Main_VFuncCursorMove(sys);
  const BOOL slide = Box2Frame_MenuMoveStep(Frames(sys));
  if (glide || slide) return TRUE;
  if (app->heldItem != 0) {
    Rest(app);
    OutlineOn(app);
  }
  app->frameSeq = 0;
  return FALSE;
}

// Shrinks the icon while the menu slides, and with withGlide also steps the cursor's glide. A
// hidden icon is left alone, so this serves equally when no item is on view.
static BOOL ShrinkWhile(Box2SysWork *sys, BOOL withGlide) {
  Box2AppWork *app = App(sys);
  if (app->frameSeq == 0) {
    if (Shown(app)) Shrink(app);
    app->frameSeq = 1;
  }
  const BOOL glide = withGlide ? Box2Main_VFuncCursorMove(sys) : FALSE;
  const BOOL slide = Box2Frame_MenuMoveStep(Frames(sys));
  if (glide || slide) return TRUE;
  // Taken off only after the slides, which set the length of this function.
  if (Shown(app)) Gone(app);
  app->frameSeq = 0;
  return FALSE;
}

BOOL Box2Main_VFuncItemArrangeMenuOpen(Box2SysWork *sys) { return ShrinkWhile(sys, TRUE); }
BOOL Box2Main_VFuncItemArrangeFrameMove(Box2SysWork *sys) { return ShrinkWhile(sys, FALSE); }

BOOL Box2Main_VFuncItemIconHide(Box2SysWork *sys) {
  Box2AppWork *app = App(sys);
  if (app->frameSeq == 0) {
    if (Shown(app)) Shrink(app);
    app->frameSeq = 1;
    return TRUE;
  }
  // Hidden only once the shrink has run out; how long it runs is the
  // graphics' own.
  if (Shown(app) && !Animating(app)) Gone(app);
  app->frameSeq = 0;
  return FALSE;
}

} // namespace QZ_NS

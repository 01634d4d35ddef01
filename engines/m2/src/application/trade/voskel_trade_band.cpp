// Browsing the trade band: the key cursor and its box jumps, touches on the
// icons, dragging an icon to put its creature up, flinging the band by its
// scroll bar, the scroll and its message to the partner, the letter search
// on the lower screen and the touch bar with its four icons.
#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/touch_bar.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_band.h"
#include "m2/voskeltrade_nego.h"
#include "m2/voskel_trade_views.h"

namespace QZ_NS {

namespace {
// The underlying type is u32, so code that mixes these values with signed coordinates or speeds
// casts them to s32 first. With the cast, -(s32)FLING_DECAY is -2; without it the negation wraps
// to 4294967294 and the comparison turns unsigned.
enum : u32 {
  BOX_STARTS = VOSKELTRADE_MAX_BOXES + 1,
  LETTERS = 26,
  LETTER_RECTS = LETTERS + 1,
  TOUCHBAR_ICONS = 4,
  KEY_A_ONLY = 0x1,
  KEY_START_ = 0x8,
  KEY_RIGHT_ = 0x10,
  KEY_LEFT_ = 0x20,
  KEY_UP_ = 0x40,
  KEY_DOWN_ = 0x80,
  KEY_R_ = 0x100,
  KEY_L_ = 0x200,
  SE_CURSOR = 1352,
  SE_TOUCHBAR = 1356,
  SE_NO_MATCH = 1367,
  SE_DESELECT = 1574,
  SE_DROP = 1833,
  SE_SCROLL = 1834,
  MSG_HM_MOVE = 101,
  MSG_CHANGED_FORM = 102,
  MSG_BARRED = 143,
  MSG_LETTER_PROMPT = 51,
  MSG_LETTER_NONE = 52,
  ICON_BACK = 1,
  ICON_LETTERS = 7,
  ICON_OFFER = 8,
  ICON_SUMMARY = 9,
  SPRITE_CHARS = 6,
  SPRITE_PALETTE = 1,
  SPRITE_CELLS = 13,
  SCREEN_WIDTH = 256,
  VISIBLE_WIDTH = 224,
  HIT_SHIFT = 12,
  DRAG_MOVE = 2,
  TAP_RANGE = 6,
  DRAG_Y_MAX = 150,
  BAND_TOP = 16,
  BAND_BOTTOM = 143,
  BAR_LEFT = 64,
  BAR_RIGHT = 191,
  BAR_TOP = 168,
  BAR_BOTTOM = 187,
  FLING_SOUND = 13,
  FLING_DECAY = 2,
  ONLINE_SCROLL_STEP = 16,
  SOFT_PRIORITY_RESET = 16,
  PARTY_ROWS = 3,
  BOX_ROWS = 5,
  SUB_DARK = 8,
  FOUND_OFFSET = 32,
};

void Go(VoskelTradeWork *w, VoskelTradeStep step) { VoskelTrade_SetState(w, step); }

void LoadMessage(VoskelTradeWork *w, u32 message) {
  if (w->msgData && w->msgBuf) QJL_MsgDataLoadStrbuf(w->msgData, message, w->msgBuf);
}

BOOL IsPartyColumn(s32 column) { return column < 2; }

// The party columns hold three rows and the box columns five, so a cursor that comes from box row
// 3 or 4 has to land on row 2. Call it after each change of cursorColumn that may enter the party.
void LimitPartyRow(VoskelTradeWork *w) {
  if (IsPartyColumn(w->cursorColumn) && w->cursorRow > 2) w->cursorRow = 2;
}

// Corrects by one turn of the ring only, so the argument must lie between -columnCount and 2 *
// columnCount - 1. With 110 columns, 110 becomes 0 and -1 becomes 109. An empty band gives 0.
s32 WrapColumn(VoskelTradeWork *w, s32 column) {
  if (w->columnCount <= 0) return 0;
  if (column >= w->columnCount) return column - w->columnCount;
  if (column < 0) return column + w->columnCount;
  return column;
}

// Writes both coordinates even when nothing is held, so a caller must look at the result before it
// uses them.
BOOL TouchPoint(s32 *x, s32 *y) {
  u32 tx = 0, ty = 0;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&tx, &ty);
  *x = (s32)tx, *y = (s32)ty;
  return held;
}

void TouchbarIcon(VoskelTradeWork *w, s32 id, BOOL shown, BOOL active) {
  if (!w->touchBar) return;
  TouchBar_SetIconVisible(w->touchBar, id, shown);
  TouchBar_SetIconActive(w->touchBar, id, active);
}

// Setting ringFirstColumn to -1 discards the recorded position of the icon ring. With scrolling
// set, the whole band is redrawn through VoskelTrade_Scroll; otherwise just the visible columns
// are updated. Neither way sends the position to the partner.
void ForceRingRebuild(VoskelTradeWork *w, BOOL scrolling) {
  w->ringFirstColumn = -1;
  if (scrolling)
    VoskelTrade_Scroll(w, FALSE, FALSE);
  else
    Vosktrade2D_UpdateVisibleColumns(w->boxAccessor, w, 0);
}

void ScrollBarAnimated(VoskelTradeWork *w, BOOL on) {
  if (w->scrollBarActor) ClActor_SetAutoAnim(w->scrollBarActor, on);
}
} // namespace

// Scroll position of each box's start (0 to boxCount - 1) and of the party
// (entry boxCount).
QZ_MACHDATA static s32 sBoxStartX[BOX_STARTS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_band_sBoxStartX", sBoxStartX, "s32")
// The letter buttons {top, bottom, left, right} and the end marker.
QZ_MACHDATA static u8 sBoxListRects[LETTER_RECTS * 4] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_band_sBoxListRects", sBoxListRects, "u8")
// The back icon and the trade's own icons 7, 8 and 9.
QZ_MACHDATA static TouchBarItem sTouchBarItems[TOUCHBAR_ICONS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_band_sTouchBarItems", sTouchBarItems, "s32,s16*2,u16*8,s32*2")

// ---------------------------------------------------------------- input mode

u32 VoskelTrade_GetPressedKeys(void) {
  const u32 keys = GCTX_HIDGetPressedKeys();
  if (keys) GCTX_HIDSetUsingTouch(FALSE);
  return keys;
}

BOOL VoskelTrade_GetTouched(void) {
  const BOOL touched = QJL_HIDIsTouchPressed();
  if (touched) GCTX_HIDSetUsingTouch(TRUE);
  return touched;
}

// ---------------------------------------------------------------- scrolling

BOOL VoskelTrade_IsSlotVisible(VoskelTradeWork *w, s32 column) {
  const s32 x = VoskelTrade_GetColumnX(w, column), left = w->scrollX, right = w->scrollX + (s32)VISIBLE_WIDTH;
  return (left < x && x < right) || (left < x + w->gridWidth && x + w->gridWidth < right);
}

// Callers may leave scrollX a little outside the band; it is brought back here before anything is
// drawn or sent. With a width of 1000, -8 becomes 992. Only one width is added or taken away, so a
// caller must not overshoot by more than that.
void VoskelTrade_Scroll(VoskelTradeWork *w, BOOL sound, BOOL send) {
  s32 x = w->scrollX;
  if (x < 0) x += w->gridWidth;
  else if (x >= w->gridWidth && w->gridWidth > 0) x -= w->gridWidth;
  w->scrollX = (s16)x;
  Vosktrade2D_UpdateVisibleColumns(w->boxAccessor, w, 1);
  Vosktrade2D_DrawBoxGridScreen(w);
  Vosktrade2D_DrawBoxNames(w);
  if (sound && !QJL_SndIsPlaying(SE_SCROLL)) QJL_SndSEPlay(SE_SCROLL);
  if (VoskelTrade_IsNetwork(w)) {
    if (!send) return;
    // The online link carries only every sixteenth position.
    if (QJL_NetIsWifi() && w->scrollX % (s32)ONLINE_SCROLL_STEP != 0) return;
    // The position is sent after wrapping, so the partner receives a value within the band.
    const s16 value = w->scrollX;
    VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_SCROLL, sizeof value, &value);
  } else {
    // Without a partner on the network, the peer's position simply follows our own.
    w->peerScrollX = w->scrollX;
  }
}

// Moves ringFirstColumn off its recorded value and marks the background dirty before the redraw.
// The scroll position itself is unchanged, so nothing is sent.
void VoskelTrade_RequestBoxRedraw(VoskelTradeWork *w) {
  w->ringFirstColumn++;
  w->bgScrollDirty = 1;
  VoskelTrade_Scroll(w, FALSE, FALSE);
}

// Brings the cursor column to the nearer edge of the screen: beyond five columns from the first
// one on screen it is aligned on the right, otherwise on the left. The result may be negative or
// past the end, which VoskelTrade_Scroll corrects.
void VoskelTrade_ScrollToCursor(VoskelTradeWork *w) {
  const s32 f = Vosktrade2D_GetScrollColumn(w), c = w->cursorColumn;
  // Near the end of the ring a small cursor column lies ahead, not behind, so it is counted one
  // turn further. With 110 columns, f = 104 and c = 1, d becomes 112; 109 < 112 then picks the
  // right edge. Without this, column 1 would look far to the left.
  const s32 d = (f + 10 < w->columnCount || c >= 20) ? c : w->columnCount + c + 1;
  if (f + 5 < d)
    w->scrollX = (s16)(VoskelTrade_GetColumnX(w, c + 1) - (s32)SCREEN_WIDTH);
  else
    w->scrollX = (s16)VoskelTrade_GetColumnX(w, c);
  w->ringFirstColumn = -1;
  w->bgScrollDirty = 1;
  VoskelTrade_Scroll(w, FALSE, TRUE);
}

// Puts the cursor on a column that is on screen after a box jump, normally two to the right of the
// first one. scrollX must already hold the new position, since the column and both table
// comparisons are taken from it.
void VoskelTrade_ClampScrollColumn(VoskelTradeWork *w) {
  // Ask the column of the new position, not of the one drawn.
  w->cursorColumn = WrapColumn(w, Vosktrade2D_GetScrollColumn(w) + 2);
  // Columns 0 and 1 belong to the party, so column 2 is the first one of the first box.
  if (w->scrollX == sBoxStartX[0]) w->cursorColumn = 2;
  if (w->scrollX == sBoxStartX[w->boxCount]) {
    w->cursorColumn = 0;
    LimitPartyRow(w);
  }
  w->ringFirstColumn = -1;
}

// Handles one key action per call and does nothing while an icon is dragged, as the dragged actor
// may belong to the band being scrolled. The direction keys are compared for equality, so a
// diagonal does nothing, while R and L work together with other keys, R first.
void VoskelTrade_PollGridKeys(VoskelTradeWork *w) {
  if (w->dragIcon) return;
  const u32 typed = GCTX_HIDGetTypedKeys();
  const s32 boxes = w->boxCount;
  s32 outside = 0;
  if (typed & KEY_R_) {
    GCTX_HIDSetUsingTouch(FALSE);
    // Takes the first start beyond scrollX, which needs the table to rise in order; past the last
    // entry it goes round to the first. With starts 50, 200 and 350, R at 200 leads to 350 and at
    // 350 to 50.
    s32 next = sBoxStartX[0];
    for (s32 i = 0; i <= boxes; i++)
      if (sBoxStartX[i] > w->scrollX) {
        next = sBoxStartX[i];
        break;
      }
    w->scrollX = (s16)next;
    VoskelTrade_ClampScrollColumn(w);
  } else if (typed & KEY_L_) {
    GCTX_HIDSetUsingTouch(FALSE);
    // The mirror of the R search: it runs from the party entry downwards and goes round to that
    // entry when no start lies to the left. With starts 50, 200 and 350, L at 200 leads to 50 and
    // at 50 to 350.
    s32 prev = sBoxStartX[boxes];
    for (s32 i = boxes; i >= 0; i--)
      if (sBoxStartX[i] < w->scrollX) {
        prev = sBoxStartX[i];
        break;
      }
    w->scrollX = (s16)prev;
    VoskelTrade_ClampScrollColumn(w);
  } else if (typed == KEY_UP_ || typed == KEY_DOWN_) {
    GCTX_HIDSetUsingTouch(FALSE);
    if (!Vosktrade2D_GetVisibleColumnRange(w, &outside)) w->cursorColumn = outside;
    const s32 rows = IsPartyColumn(w->cursorColumn) ? (s32)PARTY_ROWS : (s32)BOX_ROWS;
    // The row is limited before it is moved, because the column may just have changed to one with
    // fewer rows. Row 4 brought into the party becomes 2; Down then makes it 3, which wraps to 0,
    // and Up makes it 1.
    if (w->cursorRow >= rows) w->cursorRow = rows - 1;
    w->cursorRow += typed == KEY_UP_ ? -1 : 1;
    if (w->cursorRow < 0) w->cursorRow = rows - 1;
    if (w->cursorRow >= rows) w->cursorRow = 0;
    w->ringFirstColumn--;
  } else if (typed == KEY_RIGHT_) {
    GCTX_HIDSetUsingTouch(FALSE);
    w->ringFirstColumn--;
    // When the cursor's column is off screen, the press only fetches the cursor to the column
    // reported in outside. It takes a step only when it was already in view.
    if (Vosktrade2D_GetVisibleColumnRange(w, &outside)) {
      w->cursorColumn = WrapColumn(w, w->cursorColumn + 1);
      if (!VoskelTrade_IsSlotVisible(w, w->cursorColumn)) {
        // The x of the following column is this column's right edge, so subtracting the screen
        // width shows the whole column at the right border. Left needs no such step: there the
        // column's own x becomes the scroll position.
        w->scrollX = (s16)(VoskelTrade_GetColumnX(w, w->cursorColumn + 1) - (s32)SCREEN_WIDTH);
        w->ringFirstColumn = -1;
      }
    } else {
      w->cursorColumn = outside;
    }
    LimitPartyRow(w);
  } else if (typed == KEY_LEFT_) {
    GCTX_HIDSetUsingTouch(FALSE);
    w->ringFirstColumn++;
    if (Vosktrade2D_GetVisibleColumnRange(w, &outside)) {
      w->cursorColumn = WrapColumn(w, w->cursorColumn - 1);
      if (!VoskelTrade_IsSlotVisible(w, w->cursorColumn)) {
        w->scrollX = (s16)VoskelTrade_GetColumnX(w, w->cursorColumn);
        w->ringFirstColumn = -1;
      }
    } else {
      w->cursorColumn = outside;
    }
    LimitPartyRow(w);
  } else {
    return;
  }
  // Shared end of every branch that changed something; the last else has returned already, so no
  // sound or message comes from an idle frame.
  w->bgScrollDirty = 1;
  QJL_SndSEPlay(SE_CURSOR);
  VoskelTrade_Scroll(w, FALSE, TRUE);
}

// While the stylus is on the bar, the band follows it at twice its movement; after release, the
// last speed runs down. Moving from x = 100 to 104 gives speed 8 and lowers scrollX by 8. Touching
// anywhere off the bar stops the band.
void VoskelTrade_DragScrollGrid(VoskelTradeWork *w) {
  if (w->dragIcon) return;
  s32 x, y;
  if (TouchPoint(&x, &y)) {
    const BOOL onBar = x >= (s32)BAR_LEFT && x <= (s32)BAR_RIGHT && y >= (s32)BAR_TOP && y <= (s32)BAR_BOTTOM;
    // touchHeld is set by StepBrowseGrid only after this call, so the first frame of a touch
    // merely records dragLastX. Without that condition, the difference to an old position would
    // throw the band aside.
    if (w->touchHeld && onBar) {
      ScrollBarAnimated(w, TRUE);
      w->scrollSpeed = (s16)(2 * (x - w->dragLastX));
      w->scrollX = (s16)(w->scrollX - w->scrollSpeed);
      VoskelTrade_Scroll(w, w->scrollSpeed >= (s32)FLING_SOUND, TRUE);
    } else if (!onBar) {
      w->scrollSpeed = 0;
    }
    w->dragLastX = (s16)x;
    return;
  }
  w->dragLastX = 0;
  if (!w->scrollSpeed) return;
  // The speed is reduced before it is applied and stops at 0 without changing sign. A release at
  // speed 8 moves the band by 6, 4, 2 and 0, which is 12 pixels in all.
  if (w->scrollSpeed > 0)
    w->scrollSpeed = (s16)(w->scrollSpeed > (s32)FLING_DECAY ? w->scrollSpeed - (s32)FLING_DECAY : 0);
  else
    w->scrollSpeed = (s16)(w->scrollSpeed < -(s32)FLING_DECAY ? w->scrollSpeed + (s32)FLING_DECAY : 0);
  w->scrollX = (s16)(w->scrollX - w->scrollSpeed);
  VoskelTrade_Scroll(w, TRUE, TRUE);
}

// ---------------------------------------------------------------- targets

BOOL VoskelTrade_IsTradeTargetValid(VoskelTradeWork *w, s32 box, s32 slot) {
  if (VoskelTrade_IsNegoType(w)) return VosktradeNego_FindOfferIndex(w, box, slot) != -1;
  return slot == w->chosenSlot && box == w->chosenBox && slot != -1;
}

// Can only be TRUE for the party in TRADE_MODE_IRC; an empty slot gives FALSE. The chosen slot
// plays no part in it. StepBrowseGrid takes TRUE as the reason to refuse a dropped icon with
// MSG_HM_MOVE.
BOOL VoskelTrade_IsSelectedOfferSlot(VoskelTradeWork *w, s32 box, s32 slot) {
  if (w->tradeMode != TRADE_MODE_IRC || box != w->boxCount) return FALSE;
  BoxVsk *creature = VoskelTrade_GetBoxVsk(w, box, slot);
  if (!creature || QVL_VskGetParam(creature, 76, nullptr)) return FALSE;
  return !doesVskHaveTmMove(creature);
}

// ---------------------------------------------------------------- refusals

void VoskelTrade_ShowRefusalMessage(VoskelTradeWork *w, u32 message, u32 position) {
  LoadMessage(w, message);
  VosktradeSave_OpenMessageWindowAtPos(w, FALSE, position);
  ForceRingRebuild(w, FALSE);
  Go(w, VoskelTrade_StepWaitKeyAfterMessage);
}

// Presses are ignored until the text has been printed in full, so a key still being tapped cannot
// close the window early. The touched slot is forgotten before browsing resumes, and the band is
// redrawn once the window is gone.
void VoskelTrade_StepWaitKeyAfterMessage(VoskelTradeWork *w) {
  if (!VosktradeSave_IsMessagePrintDone(w)) return;
  if (!GCTX_HIDGetPressedKeys() && !QJL_HIDIsTouchPressed()) return;
  w->touchBox = w->touchSlot = -1;
  VosktradeSave_CloseMessageWindow(w);
  Go(w, VoskelTrade_StepBrowseGrid);
  ForceRingRebuild(w, TRUE);
}

// This step and the next two last one call: they open their message and hand over to
// StepWaitKeyAfterMessage.
void VoskelTrade_StepShowCannotTradeMessage(VoskelTradeWork *w) { VoskelTrade_ShowRefusalMessage(w, MSG_CHANGED_FORM, 1); }
void VoskelTrade_StepShowHMMoveMessage(VoskelTradeWork *w) { VoskelTrade_ShowRefusalMessage(w, MSG_HM_MOVE, 0); }
void VoskelTrade_StepShowCannotChooseMessage(VoskelTradeWork *w) { VoskelTrade_ShowRefusalMessage(w, MSG_BARRED, 1); }

// ---------------------------------------------------------------- dragging

void VoskelTrade_ClearDragIcon(VoskelTradeWork *w) {
  w->dragIcon = nullptr;
  Vosktrade2D_DeleteFloatingIconActor(w);
}

// Cancels a drag by returning the icon to where it was picked up, then drops the floating copy. It
// also sets touchBox and touchSlot to -1, even without a drag, so a caller that still needs them
// must copy them beforehand.
void VoskelTrade_ShowDragIcon(VoskelTradeWork *w) {
  if (w->dragIcon) {
    ClActor_SetPriority(w->dragIcon, SOFT_PRIORITY_RESET);
    ClActor_SetPos(w->dragIcon, w->dragStartPos[0], w->dragStartPos[1]);
    ClActor_SetVisible(w->dragIcon, TRUE);
  }
  w->touchSlot = w->touchBox = -1;
  VoskelTrade_ClearDragIcon(w);
}

// Stores where the icon stood and how far the stylus was from that point, so the icon does not
// jump under the stylus. An icon at 100 touched at 108 gives an offset of -8; with the stylus at
// 120 it is drawn at 112. The floating copy therefore starts exactly over the original.
void VoskelTrade_BeginDrag(VoskelTradeWork *w, ClActor *actor, s32 ringSlot, s32 row, BoxVsk *creature) {
  w->dragIcon = actor;
  ClActor_GetPos(actor, &w->dragStartPos[0], &w->dragStartPos[1]);
  Vosktrade2D_SetIconObjMode(w, actor, TRUE);
  s32 x, y;
  if (!TouchPoint(&x, &y)) return;
  w->dragGrabOffset[0] = (s16)(w->dragStartPos[0] - x);
  w->dragGrabOffset[1] = (s16)(w->dragStartPos[1] - y);
  Vosktrade2D_CreateFloatingIconActor(w, (u32)ringSlot, (u32)row, (s16)(x + w->dragGrabOffset[0]), (s16)(y + w->dragGrabOffset[1]),
                                      creature);
  // Without its floating copy the band's own icon is dragged.
  if (w->floatingIcon) w->dragIcon = w->floatingIcon;
}

// Keeps two flags for the release in StepBrowseGrid. dragMoved is set once the stylus is more than
// 2 pixels from the point it first touched, and stays set for the rest of the drag. Since the
// release looks at dragMoved first, a touch counts as a tap only if it stayed within those 2
// pixels.
void VoskelTrade_UpdateDragState(VoskelTradeWork *w) {
  s32 x, y;
  if (!TouchPoint(&x, &y)) return;
  if (!w->dragIcon) {
    w->dragMoved = 0;
  } else {
    // Undoes the subtraction made in BeginDrag to get the first touched point back: 100 - (-8) is
    // 108.
    const s32 grabX = w->dragStartPos[0] - w->dragGrabOffset[0], grabY = w->dragStartPos[1] - w->dragGrabOffset[1];
    if (std::abs(x - grabX) > (s32)DRAG_MOVE || std::abs(y - grabY) > (s32)DRAG_MOVE) w->dragMoved = 1;
    if (std::abs(x - w->dragStartPos[0]) > (s32)TAP_RANGE && std::abs(y - w->dragStartPos[1]) > (s32)TAP_RANGE)
      w->dragIsTap = 0;
  }
  // Only points within the band's height are remembered, so lastTouchX and lastTouchY keep the
  // last place on the band when the stylus leaves it.
  if (y >= (s32)BAND_TOP && y <= (s32)BAND_BOTTOM) w->lastTouchX = (s16)x, w->lastTouchY = (s16)y;
}

void VoskelTrade_UpdateDragIcon(VoskelTradeWork *w) {
  s32 x, y;
  if (!w->dragIcon || !TouchPoint(&x, &y)) return;
  // Read before the move, so dragPos holds the icon's position from the previous update.
  ClActor_GetPos(w->dragIcon, &w->dragPos[0], &w->dragPos[1]);
  // The limit applies to the icon after the offset is added, not to the stylus: the icon stops at
  // 150 while the stylus may go on down.
  s32 ny = y + w->dragGrabOffset[1];
  if (ny > (s32)DRAG_Y_MAX) ny = DRAG_Y_MAX;
  ClActor_SetPos(w->dragIcon, (s16)(x + w->dragGrabOffset[0]), (s16)ny);
}

void VoskelTrade_StepWaitIconFlight(VoskelTradeWork *w) {
  if (!Vosktrade2D_UpdateIconFlight(w)) return;
  Go(w, VoskelTrade_IsNetwork(w) ? VoskelTrade_StepSendOfferConfirm : VoskelTrade_StepConfirmSendOffer);
}

// 0 no icon, 1 a drag began, 2 or 3 a step was set.
s32 VoskelTrade_PollGridIconTouch(VoskelTradeWork *w, BOOL pending) {
  u32 tx, ty;
  if (!QJL_HIDGetTouchPressedPoint(&tx, &ty)) return 0;
  s32 column = -1, row = -1, ringSlot = -1;
  ClActor *actor = Vosktrade2D_HitTestBoxIcons(w, (s32)tx + (s32)HIT_SHIFT, (s32)ty + (s32)HIT_SHIFT, &w->touchBox,
                                               &w->touchSlot, &column, &row, &ringSlot);
  if (!actor) return 0;
  if (VoskelTrade_IsTradeTargetValid(w, w->touchBox, w->touchSlot)) {
    QJL_SndSEPlay(SE_DESELECT);
    if (VoskelTrade_IsNegoType(w)) {
      w->pendingBox = w->touchBox, w->pendingSlot = w->touchSlot;
      Go(w, VosktradeNego_StepSendOfferRemoval);
    } else {
      Go(w, VoskelTrade_StepClearPeerSelection);
    }
    return 3;
  }
  // ShowDragIcon resets touchBox and touchSlot, which the hit test has just filled, so they are
  // copied here and put back once a creature is known to be in the slot.
  const s32 box = w->touchBox, slot = w->touchSlot;
  VoskelTrade_ShowDragIcon(w);
  BoxVsk *creature = VoskelTrade_GetBoxVsk(w, box, slot);
  if (!creature) return 0;
  w->touchBox = box, w->touchSlot = slot;
  // A true answer here means refusal, just as for the A key in StepBrowseGrid.
  if (VoskelTrade_CanTradeVren(w, creature)) {
    VoskelTrade_ShowRefusalMessage(w, MSG_BARRED, 1);
    return 2;
  }
  VoskelTrade_BeginDrag(w, actor, ringSlot, row, creature);
  w->cursorColumn = column, w->cursorRow = row;
  VoskelTrade_RequestBoxRedraw(w);
  if (pending) w->pendingBox = box, w->pendingSlot = slot;
  return 1;
}

// ---------------------------------------------------------------- browsing

void VoskelTrade_StepBrowseGrid(VoskelTradeWork *w) {
  w->browsing = 1;
  const BOOL held = QJL_HIDIsTouchHeld();
  if (held) {
    GCTX_HIDSetUsingTouch(TRUE);
    // Keys are ignored while the stylus is down, so the cursor cannot move during a touch.
    if (GCTX_HIDGetHeldKeys()) return;
  }
  s32 outside = 0;
  // The first key press after touch use only brings the cursor back into view and is otherwise
  // swallowed. Acting on it at once would pick or move a cursor the player cannot see.
  if (GCTX_HIDIsUsingTouch() && GCTX_HIDGetPressedKeys()) {
    GCTX_HIDSetUsingTouch(FALSE);
    w->scrollSpeed = 0;
    if (!Vosktrade2D_GetVisibleColumnRange(w, &outside)) {
      w->cursorColumn = outside;
      LimitPartyRow(w);
    } else if (!VoskelTrade_IsSlotVisible(w, w->cursorColumn)) {
      VoskelTrade_ScrollToCursor(w);
      return;
    }
    VoskelTrade_RequestBoxRedraw(w);
    return;
  }
  const u32 pressed = GCTX_HIDGetPressedKeys();
  const BOOL touched = VoskelTrade_GetTouched();
  // Any new press or touch stops a band that is still running down.
  if (pressed || touched) w->scrollSpeed = 0;
  if (touched) {
    VoskelTrade_ShowDragIcon(w);
    w->pendingBox = w->pendingSlot = -1;
  }
  if (held) {
    VoskelTrade_UpdateDragState(w);
    VoskelTrade_UpdateDragIcon(w);
  }
  VoskelTrade_PollGridKeys(w);
  VosktradeNego_PollMarkerTouch(w);

  if (VoskelTrade_GetPressedKeys() == KEY_A_ONLY) {
    if (!Vosktrade2D_GetVisibleColumnRange(w, &outside)) {
      w->cursorColumn = outside;
      if (w->cursorRow >= (IsPartyColumn(w->cursorColumn) ? (s32)PARTY_ROWS : (s32)BOX_ROWS)) w->cursorRow = 0;
    }
    const s32 box = VoskelTrade_GetColumnBox(w, w->cursorColumn);
    const s32 slot = VoskelTrade_GetColumnSlot(w, w->cursorColumn, w->cursorRow);
    if (BoxVsk *creature = VoskelTrade_GetBoxVsk(w, box, slot)) {
      if (VoskelTrade_CanTradeVren(w, creature)) return VoskelTrade_ShowRefusalMessage(w, MSG_BARRED, 1);
      w->pendingBox = box, w->pendingSlot = slot;
      if (!VoskelTrade_IsNegoType(w) || VosktradeNego_FindOfferIndex(w, box, slot) == -1) {
        // A drag that was under way is undone and the icons are put in place before the selection
        // starts, so no icon is left at the stylus position.
        VoskelTrade_ShowDragIcon(w);
        Vosktrade2D_PlaceBoxIconActors(w);
        VoskelTrade_StepPeerSelectAction(w);
      } else {
        QJL_SndSEPlay(SE_DESELECT);
        Go(w, VosktradeNego_StepSendOfferRemoval);
      }
      return;
    }
  }

  const s32 poll = VoskelTrade_PollGridIconTouch(w, FALSE);
  if (poll == 1) {
    GCTX_HIDSetUsingTouch(TRUE);
    w->dragIsTap = 1;
  } else if (poll >= 2) {
    return;
  }

  if (!QJL_HIDIsTouchHeld()) {
    // touchHeld still describes the previous frame, so together with the missing touch it marks
    // the release. A moved icon is checked and then put up; both the changed form and the party
    // rule can refuse it here, after the barred check made when the drag began.
    if (w->touchHeld && w->dragMoved && w->dragIcon) {
      BoxVsk *creature = VoskelTrade_GetBoxVsk(w, w->touchBox, w->touchSlot);
      w->touchHeld = w->dragMoved = 0;
      VoskelTradeStep refusal = nullptr;
      if (!creature)
        refusal = nullptr;
      else if (hasVoskelChangedForm(creature))
        refusal = VoskelTrade_StepShowCannotTradeMessage;
      else if (VoskelTrade_IsSelectedOfferSlot(w, w->touchBox, w->touchSlot))
        refusal = VoskelTrade_StepShowHMMoveMessage;
      if (!creature || refusal) {
        w->touchBox = w->touchSlot = -1;
        VoskelTrade_ClearDragIcon(w);
        if (refusal) Go(w, refusal);
        return;
      }
      w->pendingBox = w->chosenBox = w->touchBox;
      w->pendingSlot = w->chosenSlot = w->touchSlot;
      // Only the pointer is dropped. VoskelTrade_ClearDragIcon would also delete the floating
      // actor, just before the flight is started.
      w->dragIcon = nullptr;
      TouchbarIcon(w, ICON_OFFER, TRUE, TRUE);
      Vosktrade2D_StartIconFlight(w);
      QJL_SndSEPlay(SE_DROP);
      Go(w, VoskelTrade_StepWaitIconFlight);
      return;
    }
    if (w->touchHeld && w->dragIcon && w->dragIsTap) {
      w->pendingBox = w->touchBox, w->pendingSlot = w->touchSlot;
      VoskelTrade_StepPeerSelectAction(w);
      return;
    }
    // Has to be read before ShowDragIcon sets both values to -1. On later idle frames they are -1
    // already, so the band is not redrawn each time.
    const BOOL redraw = w->touchSlot != -1 || w->touchBox != -1;
    VoskelTrade_ShowDragIcon(w);
    if (redraw) VoskelTrade_RequestBoxRedraw(w);
    w->touchHeld = w->dragMoved = 0;
    ScrollBarAnimated(w, FALSE);
  }
  VoskelTrade_DragScrollGrid(w);
  // Set after DragScrollGrid on purpose: the bar needs one frame of touch to record its starting
  // x.
  if (QJL_HIDIsTouchHeld()) w->touchHeld = 1;

  if (!w->touchBar) return;
  TouchBar_Main(w->touchBar);
  const s32 touchedIcon = TouchBar_GetTouched(w->touchBar);
  // A touched icon only leads to StepTouchbarAction; that step keeps the bar running until the
  // icon is decided.
  if (touchedIcon == (s32)ICON_BACK || touchedIcon == (s32)ICON_LETTERS || touchedIcon == (s32)ICON_OFFER)
    Go(w, VoskelTrade_StepTouchbarAction);
}

// ---------------------------------------------------------------- letter search

BOOL VoskelTrade_FindMatchingBoxIcon(VoskelTradeWork *w, s32 letter) {
  const s32 start = Vosktrade2D_GetScrollColumn(w) + 1;
  for (s32 i = 0; i < w->columnCount; i++) {
    const s32 column = WrapColumn(w, (start + i) % w->columnCount);
    const s32 box = VoskelTrade_GetColumnBox(w, column);
    for (s32 row = 0; row < (s32)BOX_ROWS; row++) {
      const s32 slot = VoskelTrade_GetColumnSlot(w, column, row);
      if (slot < 0) continue;
      const VoskelTradeGridSlot *entry = VoskelTrade_GetBoxEntry(w, box, slot);
      if (!entry || !entry->species || entry->species == VOSKELTRADE_EGG_SUMMARY) continue;
      if (!Vosktrade2D_IsBoxIconMatch(entry->species, (s32)letter)) continue;
      w->ringFirstColumn++;
      w->scrollX = (s16)(VoskelTrade_GetColumnX(w, column) - (s32)FOUND_OFFSET);
      w->bgScrollDirty = 1;
      VoskelTrade_Scroll(w, FALSE, TRUE);
      return TRUE;
    }
  }
  return FALSE;
}

// Prepares the letter search: the lower screen is darkened and the letter and offer icons are made
// inactive, yet the back icon stays usable. StepExitSubScreen reverses this.
void VoskelTrade_StepBeginOpenSubScreen(VoskelTradeWork *w) {
  TouchbarIcon(w, ICON_LETTERS, TRUE, FALSE);
  VosktradeNego_SetOfferMarkersState(w, FALSE);
  G2S_SetBlendBrightness(PLANE_BG1 | PLANE_BG3, -(s32)SUB_DARK);
  Vosktrade2D_FadePaletteAll(w, TRUE);
  if (VosktradeNego_HasOffer(w) && w->touchBar) TouchBar_SetIconActive(w->touchBar, ICON_OFFER, FALSE);
  Go(w, VoskelTrade_StepOpenSubScreen);
}

void VoskelTrade_StepOpenSubScreen(VoskelTradeWork *w) {
  Vosktrade2D_LoadSubScreenGfx(w);
  LoadMessage(w, MSG_LETTER_PROMPT);
  VosktradeSave_OpenMessageWindow(w, FALSE, 1, 1, 29, 4);
  Go(w, VoskelTrade_StepSubScreenList);
}

void VoskelTrade_StepSubScreenList(VoskelTradeWork *w) {
  QJL_BGSysSetEnabledBGsB(0x1F);
  if (!VosktradeSave_IsMessagePrintDone(w)) return;
  // The rectangles come from the ROM image: their end marker is forced.
  u8 rects[LETTER_RECTS * 4];
  std::memcpy(rects, sBoxListRects, sizeof rects);
  // Byte 104 is the top of the twenty-seventh rectangle, where the list of 26 letters ends.
  rects[LETTERS * 4] = 0xFF;
  const int letter = QJL_HIDGetTouchPressedRect(rects);
  if (letter >= 0 && letter < (int)LETTERS) {
    // Stored as letter + 1 so that 0 can stand for no letter, the value the back icon sets.
    w->subScreenFilter = letter + 1;
    // Each rectangle is ordered top, bottom, left, right, so the x comes from entry 2 and the y
    // from entry 0.
    Vosktrade2D_CreateCursorActor(w, (s16)rects[letter * 4 + 2], (s16)rects[letter * 4]);
    if (VoskelTrade_FindMatchingBoxIcon(w, letter)) {
      QJL_SndSEPlay(SE_CURSOR);
      GXS_SetVisibleWnd(0);
      Go(w, VoskelTrade_StepWaitCursorFade);
    } else {
      // Without a match the step is not changed. The new message must finish printing before the
      // next letter is accepted, so the player can try again or go back.
      LoadMessage(w, MSG_LETTER_NONE);
      VosktradeSave_OpenMessageWindow(w, FALSE, 1, 1, 29, 4);
      QJL_SndSEPlay(SE_NO_MATCH);
    }
    return;
  }
  if (!w->touchBar) return;
  TouchBar_Main(w->touchBar);
  if (TouchBar_GetDecided(w->touchBar) == (s32)ICON_BACK) {
    w->subScreenFilter = 0;
    Go(w, VoskelTrade_StepExitSubScreen);
  }
}

void VoskelTrade_StepWaitCursorFade(VoskelTradeWork *w) {
  if (Vosktrade2D_ClearCursorIfDisabled(w)) return;
  Go(w, VoskelTrade_StepExitSubScreen);
}

// Takes down the letter search whether a letter was found or the back icon was used. BG2 is left
// out of the enabled planes while the screen is cleared; StepCloseSubScreenDone switches it on
// again in the following step.
void VoskelTrade_StepExitSubScreen(VoskelTradeWork *w) {
  QJL_BGSysSetEnabledBGsB(PLANE_BG1 | PLANE_BG3 | PLANE_OBJ);
  Vosktrade2D_ClearSubScreen(w);
  VosktradeSave_CloseMessageWindow(w);
  GXS_SetVisibleWnd(0);
  VosktradeNego_SetOfferMarkersState(w, TRUE);
  Vosktrade2D_FadePaletteAll(w, FALSE);
  VoskelTrade_UpdateTouchbarButtons(w);
  Vosktrade2D_SetupSubBlend(w);
  Vosktrade2D_DeleteCursorActor(w);
  Go(w, VoskelTrade_StepCloseSubScreenDone);
}

void VoskelTrade_StepCloseSubScreenDone(VoskelTradeWork *w) {
  QJL_BGSysSetEnabledBGsB(PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ);
  Go(w, VoskelTrade_StepBrowseGrid);
}

// ---------------------------------------------------------------- touch bar

void VoskelTrade_CreateTouchBar(VoskelTradeWork *w) {
  TouchBarItem items[TOUCHBAR_ICONS];
  std::memcpy(items, sTouchBarItems, sizeof items);
  const u16 seqs[3][3] = {{6, 5, 4}, {9, 8, 7}, {22, 21, 20}};
  const s32 keys[3] = {0, KEY_START_, KEY_LEFT_ | KEY_RIGHT_};
  for (u32 i = 1; i < TOUCHBAR_ICONS; i++) {
    TouchBarItem &it = items[i];
    // spriteRes keeps slot + 1; one not loaded gives a slot no actor takes.
    it.charRes = (u16)(w->spriteRes[SPRITE_CHARS] - 1);
    it.paletteRes = (u16)(w->spriteRes[SPRITE_PALETTE] - 1);
    it.cellRes = (u16)(w->spriteRes[SPRITE_CELLS] - 1);
    // The local tables have no row for the back icon, hence i - 1: item 1 takes sequences 6, 5 and
    // 4 and no key, item 2 takes 9, 8 and 7 and KEY_START_.
    it.seqNormal = seqs[i - 1][0], it.seqInactive = seqs[i - 1][1], it.seqPressed = seqs[i - 1][2];
    it.key = keys[i - 1];
    it.se = SE_TOUCHBAR;
  }
  const TouchBarSetup setup = {items, TOUCHBAR_ICONS, w->clactUnit, 7, 0, 0, 2, TRUE};
  if (!w->clactUnit) return;
  w->touchBar = TouchBar_Create(&setup, w->heapId);
  TouchBar_SetIconVisible(w->touchBar, ICON_SUMMARY, FALSE);
  TouchBar_SetIconVisible(w->touchBar, ICON_OFFER, FALSE);
  TouchBar_SetPriority(w->touchBar, 2);
}

void VoskelTrade_ResetTouchbarBackButton(VoskelTradeWork *w) {
  if (!w->touchBar) return;
  TouchBar_Reset(w->touchBar, ICON_BACK);
  TouchbarIcon(w, ICON_BACK, TRUE, TRUE);
}

// Brings the bar back to its browsing state: back and letters are usable, the offer icon appears
// only while there is an offer, and the summary icon stays hidden. It ends with a band redraw.
void VoskelTrade_UpdateTouchbarButtons(VoskelTradeWork *w) {
  if (w->scrollBarActor) ClActor_SetVisible(w->scrollBarActor, TRUE);
  const BOOL offer = VosktradeNego_HasOffer(w);
  TouchbarIcon(w, ICON_OFFER, offer, offer);
  TouchbarIcon(w, ICON_LETTERS, TRUE, TRUE);
  if (w->touchBar) TouchBar_SetIconVisible(w->touchBar, ICON_SUMMARY, FALSE);
  VoskelTrade_ResetTouchbarBackButton(w);
  VoskelTrade_RequestBoxRedraw(w);
}

// Does more than hide: it ends any drag and sets StepSendPartyBoxSelected, so a caller must not
// set another step after it.
void VoskelTrade_HideTouchbarButtons(VoskelTradeWork *w) {
  const s32 kHiddenIcons[] = {ICON_LETTERS, ICON_OFFER, ICON_SUMMARY, ICON_BACK};
  if (w->touchBar)
    for (const s32 id : kHiddenIcons)
      TouchBar_SetIconVisible(w->touchBar, id, FALSE);
  if (w->scrollBarActor) ClActor_SetVisible(w->scrollBarActor, FALSE);
  VoskelTrade_ClearDragIcon(w);
  Go(w, VoskelTrade_StepSendPartyBoxSelected);
}

// Stays the current step until the bar reports a decided icon; the default case changes nothing,
// so it runs again on the next call. If there is no bar, it goes straight back to browsing instead
// of waiting for ever.
void VoskelTrade_StepTouchbarAction(VoskelTradeWork *w) {
  if (!w->touchBar) return Go(w, VoskelTrade_StepBrowseGrid);
  TouchBar_Main(w->touchBar);
  switch (TouchBar_GetDecided(w->touchBar)) {
    case ICON_BACK:
      return Go(w, VoskelTrade_StepSlideInSubScreen);
    case ICON_LETTERS:
      return Go(w, VoskelTrade_StepBeginOpenSubScreen);
    // Three outcomes: a negotiation with an offer asks about cancelling, an ordinary trade with a
    // chosen slot goes on to send it, and with nothing put up the offer icon is hidden and
    // browsing resumes.
    case ICON_OFFER:
      if (VoskelTrade_IsNegoType(w) && VosktradeNego_HasOffer(w)) {
        TouchBar_SetIconVisible(w->touchBar, ICON_LETTERS, FALSE);
        TouchBar_SetIconVisible(w->touchBar, ICON_OFFER, FALSE);
        VoskelTrade_ClearDragIcon(w);
        return Go(w, VosktradeNego_StepShowCancelMessage);
      }
      if (!VoskelTrade_IsNegoType(w) && w->chosenSlot != -1 && w->chosenBox != -1)
        return VoskelTrade_HideTouchbarButtons(w);
      TouchBar_SetIconVisible(w->touchBar, ICON_LETTERS, TRUE);
      TouchBar_SetIconVisible(w->touchBar, ICON_OFFER, FALSE);
      return Go(w, VoskelTrade_StepBrowseGrid);
    default:
      return;
  }
}

} // namespace QZ_NS

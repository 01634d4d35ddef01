// The negotiation's screens: the key cursor, the criteria arrows, the
// searching animation and partner figure, the friend list's knob, scroll and
// figures, the touch bar and the darkening of the touch screen behind
// dialogs. The record keeps what each sprite and layer shows; the pictures
// themselves are the ROM's.
#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_hw.h"
#include "host/asset.h"

#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/tcb.h"
#include "m2/palette_fade.h"
#include "m2/player_info.h"
#include "m2/qxt_nego.h"
#include "m2/touch_bar.h"

namespace QZ_NS {

// By cursor id: idle sequence, x, y, press sequence.
QZ_MACHDATA u8 sQxtNegoDispCursors[10][4];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispCursors", sQxtNegoDispCursors, "u8")
// By union-room look: the figure's sequence past sequence 11.
QZ_MACHDATA u32 qzasset_local_sequences_41378[QXTNEGO_LOOKS];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_qzasset_local_sequences_41378", qzasset_local_sequences_41378, "u32")
// By dim mode: the sprite palette's range, then the background's two
// (start line, line count).
QZ_MACHDATA u8 sQxtNegoDispDimRanges[4][6];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispDimRanges", sQxtNegoDispDimRanges, "u8")
// The touch bar's one icon (the return icon).
QZ_MACHDATA TouchBarItem sQxtNegoDispTouchBarItem;
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_disp_sQxtNegoDispTouchBarItem", sQxtNegoDispTouchBarItem, "s32,s16*2,u16*7,s32*2")

namespace {

enum : u32 {
  FREE_ARROW = 0xFF,
  PRESS_FRAMES = 8,
  SEARCH_FIRST = 11,
  SEARCH_LAST = 26,
  SEARCH_FRAMES = 4,  // frames of one figure sequence before its end callback
  EFFECT_SEARCH = 27,
  EFFECT_PARTNER = 28,
  KNOB_TOP = 26,
  KNOB_SPAN = 132,
  LIST_VSCROLL = 72,
  SCROLL_STEP = 8,
  DIM_STRENGTH = 6,
  TOUCH_BAR_VARIANT_LIST = 8,
  LINE_COLOURS = 16,
  ICON_HIT = 24,  // the touch bar's hit square
};

QZ_MACHBSS s32 sSearchFrames;

u16 *TouchPalette(bool obj) { return (u16 *)(obj ? s_HW_DB_OBJ_PLTT : s_HW_DB_BG_PLTT); }

// The darkened lines of one palette: the whole palette blended, then the
// ranges copied in.
void DimInto(const u16 *from, u16 *to, const u8 *ranges, u32 count) {
  u16 dark[256];
  BlendColors(from, dark, 256, DIM_STRENGTH, 0x0000);
  std::memcpy(to, from, sizeof dark);
  for (u32 r = 0; r < count; r++) {
    const u32 start = ranges[2 * r], lines = ranges[2 * r + 1];
    for (u32 l = start; l < start + lines && l < 256 / LINE_COLOURS; l++)
      std::memcpy(to + l * LINE_COLOURS, dark + l * LINE_COLOURS, LINE_COLOURS * 2);
  }
}

} // namespace

u32 QxtNegoDisp_Look(u32 look) { return look < QXTNEGO_LOOKS ? look : 0; }

QxtNegoDisp *QxtNegoDisp_Create(u16 heapId, GameData *gameData) {
  QxtNegoDisp *d = (QxtNegoDisp *)QJL_HeapAlloc(heapId, sizeof(QxtNegoDisp), TRUE);
  std::memset(d, 0, sizeof *d);
  d->heapId = heapId;
  d->gameData = gameData;
  std::memset(d->arrows, FREE_ARROW, sizeof d->arrows);
  for (s32 &l : d->friendLooks) l = -1;
  d->cursorId = QXTNEGO_CURSOR_HIDDEN;
  QxtNegoDisp_CreateTouchBar(d, 0);
  d->layersShown = 0xFF;
  d->vblankTask = QJL_VBlankTCBAdd(QxtNegoDisp_VBlank, d, 0);
  sSearchFrames = 0;
  return d;
}

void QxtNegoDisp_Free(QxtNegoDisp *disp) {
  if (!disp) return;
  if (disp->vblankTask) QJL_TCBRemove(disp->vblankTask);
  QxtNegoDisp_Reset(disp);
  QxtNegoDisp_FreeTouchBar(disp);
  QJL_HeapFree(disp);
}

void QxtNegoDisp_Main(QxtNegoDisp *disp) {
  if (disp->cursorPress > 0) disp->cursorPress--;
  for (u8 &a : disp->arrows)
    if (a == 1 || a == 3) a = (u8)(a - 1);  // the press plays once and falls back to idle
  if (disp->searching && disp->topScrollOn && ++sSearchFrames >= (s32)SEARCH_FRAMES) {
    sSearchFrames = 0;
    QxtNegoDisp_OnSearchAnimEnd(disp);
  }
  if (disp->topScrollOn) disp->topScroll++;
}

void QxtNegoDisp_VBlank(QJL_TCB *, void *arg) {
  QxtNegoDisp *d = (QxtNegoDisp *)arg;
  if (d->dimQueued) {
    std::memcpy(TouchPalette(true), d->dimObj, sizeof d->dimObj);
    std::memcpy(TouchPalette(false), d->dimBg, sizeof d->dimBg);
    d->dimQueued = FALSE;
  }
  if (d->scrollChanged) {
    d->vscroll = d->scrollOffset + LIST_VSCROLL;
    d->scrollChanged = 0;
  }
}

void QxtNegoDisp_CreateTouchBar(QxtNegoDisp *disp, u32 variant) {
  disp->touchBar = TRUE;
  disp->touchBarVariant = (s32)variant;
  disp->returnIconShown = TRUE;
}

void QxtNegoDisp_FreeTouchBar(QxtNegoDisp *disp) { disp->touchBar = FALSE; }

namespace {
bool OnIcon(const QxtNegoDisp *disp, BOOL got, u32 x, u32 y) {
  const TouchBarItem &i = sQxtNegoDispTouchBarItem;
  return disp->touchBar && disp->returnIconShown && got && (s32)x >= i.x && (s32)x < i.x + (s32)ICON_HIT &&
         (s32)y >= i.y && (s32)y < i.y + (s32)ICON_HIT;
}
} // namespace

// Held on the icon past the frame it was touched (that frame decides it).
BOOL QxtNegoDisp_IsTouchBarHeld(QxtNegoDisp *disp) {
  u32 x = 0, y = 0;
  if (QJL_HIDIsTouchPressed()) return FALSE;
  const BOOL got = QJL_HIDGetTouchHeldPoint(&x, &y);
  return OnIcon(disp, got, x, y);
}

BOOL QxtNegoDisp_TouchBarReturned(QxtNegoDisp *disp) {
  u32 x = 0, y = 0;
  const BOOL got = QJL_HIDGetTouchPressedPoint(&x, &y);
  return OnIcon(disp, got, x, y);
}

void QxtNegoDisp_ShowReturnIcon(QxtNegoDisp *disp, BOOL on) { disp->returnIconShown = on; }

void QxtNegoDisp_ShowLayer(QxtNegoDisp *disp, u32 layer, BOOL on) {
  if (layer >= 8) return;
  disp->layersShown = on ? disp->layersShown | 1u << layer : disp->layersShown & ~(1u << layer);
}

void QxtNegoDisp_SetCursor(QxtNegoDisp *disp, QxtNegoButton *buttonWindow, s32 id) {
  if (id < 0 || id > (s32)QXTNEGO_CURSOR_HIDDEN) id = QXTNEGO_CURSOR_HIDDEN;
  disp->cursorId = id;
  if (id == (s32)QXTNEGO_CURSOR_HIDDEN || id == (s32)QXTNEGO_CURSOR_SEARCH_BUTTON) {
    disp->cursorShown = FALSE;
    if (id == (s32)QXTNEGO_CURSOR_SEARCH_BUTTON && buttonWindow) buttonWindow->active = TRUE;
    return;
  }
  if (buttonWindow && ((id >= 2 && id <= 4) || (id >= 6 && id <= 8))) buttonWindow->active = FALSE;
  disp->cursorSeq = sQxtNegoDispCursors[id][0];
  disp->cursorX = sQxtNegoDispCursors[id][1];
  disp->cursorY = sQxtNegoDispCursors[id][2];
  disp->cursorShown = TRUE;
}

// A hidden cursor plays its press too, and stays hidden.
BOOL QxtNegoDisp_PressCursor(QxtNegoDisp *disp, s32 id) {
  if (id < 0 || id > (s32)QXTNEGO_CURSOR_HIDDEN) id = QXTNEGO_CURSOR_HIDDEN;
  disp->cursorSeq = sQxtNegoDispCursors[id][3];
  disp->cursorPress = PRESS_FRAMES;
  return TRUE;
}

BOOL QxtNegoDisp_IsCursorPressDone(QxtNegoDisp *disp) { return disp->cursorPress == 0; }

void QxtNegoDisp_AddArrow(QxtNegoDisp *disp, u32, u32, BOOL right) {
  for (u8 &a : disp->arrows)
    if (a == FREE_ARROW) {
      a = right ? 2 : 0;
      return;
    }
}

void QxtNegoDisp_ShowSearchMenu(QxtNegoDisp *disp) {
  disp->searchMenu = TRUE;
  const u8 kAt[6][2] = {{96, 56}, {240, 56}, {120, 96}, {240, 96}, {120, 136}, {240, 136}};
  for (u32 i = 0; i < 6; i++) QxtNegoDisp_AddArrow(disp, kAt[i][0], kAt[i][1], i & 1);
}

void QxtNegoDisp_PressArrow(QxtNegoDisp *disp, u32 index) {
  if (index >= QXTNEGO_ARROW_SLOTS || disp->arrows[index] == FREE_ARROW) return;
  disp->arrows[index] = disp->arrows[index] < 2 ? 1 : 3;
}

void QxtNegoDisp_HideSearchMenu(QxtNegoDisp *disp) {
  std::memset(disp->arrows, FREE_ARROW, sizeof disp->arrows);
  disp->searchMenu = FALSE;
}

void QxtNegoDisp_ShowSearching(QxtNegoDisp *disp) {
  disp->searching = TRUE;
  disp->figureSeq = SEARCH_FIRST;
  disp->effectSeq = EFFECT_SEARCH;
  disp->topScroll = 0;
  disp->topScrollOn = TRUE;
  sSearchFrames = 0;
  for (u32 l = 0; l < 4; l++) QxtNegoDisp_ShowLayer(disp, l, TRUE);
}

void QxtNegoDisp_OnSearchAnimEnd(QxtNegoDisp *disp) {
  disp->figureSeq = disp->figureSeq >= SEARCH_LAST ? SEARCH_FIRST : disp->figureSeq + 1;
}

void QxtNegoDisp_ShowPartner(QxtNegoDisp *disp, u32 look) {
  disp->figureSeq = SEARCH_FIRST + qzasset_local_sequences_41378[QxtNegoDisp_Look(look)];
  disp->effectSeq = EFFECT_PARTNER;
  disp->topScrollOn = FALSE;
  disp->topScroll = 0;
}

void QxtNegoDisp_Reset(QxtNegoDisp *disp) {
  for (s32 &l : disp->friendLooks) l = -1;
  disp->footer = FALSE;
  disp->listShown = FALSE;
  disp->knobShown = FALSE;
  disp->searching = FALSE;
  QxtNegoDisp_HideSearchMenu(disp);
  QxtNegoDisp_CreateTouchBar(disp, 0);
  QxtNegoDisp_ShowLayer(disp, 2, FALSE);
  QxtNegoDisp_ShowLayer(disp, 3, FALSE);
  disp->topScrollOn = FALSE;
}

void QxtNegoDisp_SetDim(QxtNegoDisp *disp, BOOL on, u32 mode) {
  u16 *obj = TouchPalette(true), *bg = TouchPalette(false);
  if (!on) {
    if (!disp->dimmed) return;  // nothing to give back
    disp->dimQueued = FALSE;
    std::memcpy(obj, disp->objPaletteBackup, sizeof disp->objPaletteBackup);
    std::memcpy(bg, disp->bgPaletteBackup, sizeof disp->bgPaletteBackup);
    disp->dimmed = FALSE;
    return;
  }
  if (mode > 3) return;
  // Darkening twice would keep darkened colours as the backup.
  if (!disp->dimmed) {
    std::memcpy(disp->objPaletteBackup, obj, sizeof disp->objPaletteBackup);
    std::memcpy(disp->bgPaletteBackup, bg, sizeof disp->bgPaletteBackup);
  }
  const u8 *r = sQxtNegoDispDimRanges[mode];
  u8 objRanges[4] = {r[0], r[1], 0, 0};
  u32 objCount = 1;
  if (mode == 2) objRanges[0] = 0;
  DimInto(disp->objPaletteBackup, disp->dimObj, objRanges, objCount);
  DimInto(disp->bgPaletteBackup, disp->dimBg, r + 2, 2);
  disp->dimmed = TRUE;
  disp->dimMode = mode;
  if (mode == 3) {
    disp->dimQueued = TRUE;  // the next V-blank writes it
  } else {
    std::memcpy(obj, disp->dimObj, sizeof disp->dimObj);
    std::memcpy(bg, disp->dimBg, sizeof disp->dimBg);
  }
}

// ---------------------------------------------------------------- the friend list

void QxtNegoDisp_ShowFriendList(QxtNegoDisp *disp, BOOL withKnob) {
  disp->listShown = TRUE;
  disp->knobShown = withKnob;
  disp->knobAnimating = withKnob;
  disp->footer = TRUE;
  QxtNegoDisp_CreateTouchBar(disp, TOUCH_BAR_VARIANT_LIST);
}

void QxtNegoDisp_LeaveFriendList(QxtNegoDisp *disp) {
  for (s32 &l : disp->friendLooks) l = -1;
  disp->footer = FALSE;
  disp->knobShown = FALSE;
  QxtNegoDisp_CreateTouchBar(disp, 0);
}

void QxtNegoDisp_HideFriendList(QxtNegoDisp *disp) { disp->listShown = FALSE; }

void QxtNegoDisp_ResetList(QxtNegoDisp *disp) {
  disp->scrollOffset = 0;
  disp->scrollDir = 0;
  disp->scrollTarget = 0;
  disp->scrollChanged = 1;
}

void QxtNegoDisp_SetFriendIcons(QxtNegoDisp *disp, GameData *gameData, s32 first) {
  for (s32 s = 0; s < (s32)QXTNEGO_LIST_SLOTS; s++) {
    // A slot whose entry does not exist keeps its figure.
    if (PlayerInfo *p = QxtNego_GetFriend(gameData, first + s)) {
      disp->friendLooks[s] = (s32)QxtNegoDisp_Look(p->unionView);
      disp->friendY[s] = QXTNEGO_ROW_PIXELS * s - QXTNEGO_ROW_PIXELS;
    }
  }
}

void QxtNegoDisp_ShiftFriendIconsUp(QxtNegoDisp *disp, GameData *gameData, s32 entry) {
  for (u32 s = 0; s + 1 < QXTNEGO_LIST_SLOTS; s++)
    disp->friendLooks[s] = disp->friendLooks[s + 1], disp->friendY[s] = disp->friendY[s + 1];
  PlayerInfo *p = QxtNego_GetFriendClamped(gameData, entry);
  disp->friendLooks[5] = p ? (s32)QxtNegoDisp_Look(p->unionView) : -1;
  disp->friendY[5] = QXTNEGO_ROW_PIXELS * 5 - QXTNEGO_ROW_PIXELS;
}

void QxtNegoDisp_ShiftFriendIconsDown(QxtNegoDisp *disp, GameData *gameData, s32 entry) {
  for (u32 s = QXTNEGO_LIST_SLOTS - 1; s > 0; s--)
    disp->friendLooks[s] = disp->friendLooks[s - 1], disp->friendY[s] = disp->friendY[s - 1];
  PlayerInfo *p = QxtNego_GetFriendClamped(gameData, entry);
  disp->friendLooks[0] = p ? (s32)QxtNegoDisp_Look(p->unionView) : -1;
  disp->friendY[0] = -QXTNEGO_ROW_PIXELS;
}

void QxtNegoDisp_MoveFriendIcons(QxtNegoDisp *disp, BOOL up) {
  for (s32 &y : disp->friendY) y += up ? -(s32)QXTNEGO_ROW_PIXELS : (s32)QXTNEGO_ROW_PIXELS;
}

u32 QxtNegoDisp_ScrollDown(QxtNegoDisp *, QxtNegoList *list) {
  if (list->row < 2 && list->row < list->count - 1) return list->row++, 1;
  if (list->row == 2 && list->top + 3 < list->count) return list->top++, 2;
  return 0;
}

u32 QxtNegoDisp_ScrollUp(QxtNegoDisp *, QxtNegoList *list) {
  if (list->row > 0) return list->row--, 1;
  if (list->top > 0) return list->top--, 2;
  return 0;
}

void QxtNegoDisp_SetScrollCursor(QxtNegoDisp *, QxtNegoList *list, s32 row) {
  if (row < list->count) list->row = row;
  if (list->row > 2) list->row = 2;
}

void QxtNegoDisp_StartListScroll(QxtNegoDisp *disp, s32 dir) {
  disp->scrollDir = dir;
  disp->scrollTarget = disp->scrollOffset + (dir == 2 ? (s32)QXTNEGO_ROW_PIXELS : -(s32)QXTNEGO_ROW_PIXELS);
}

void QxtNegoDisp_StopListScroll(QxtNegoDisp *disp) {
  disp->scrollDir = 0;
  disp->scrollTarget = disp->scrollOffset;
}

// Moves 8 pixels a frame; `finished` gets the direction (1 up, 2 down) on
// the frame the target is reached. The return value is the running direction.
s32 QxtNegoDisp_UpdateListScroll(QxtNegoDisp *disp, s32 *finished) {
  *finished = 0;
  if (disp->scrollDir == 0) return 0;
  const bool down = disp->scrollDir == 2;
  disp->scrollOffset += down ? (s32)SCROLL_STEP : -(s32)SCROLL_STEP;
  for (s32 &y : disp->friendY) y += down ? -(s32)SCROLL_STEP : (s32)SCROLL_STEP;
  disp->scrollChanged = 1;
  if (disp->scrollOffset != disp->scrollTarget) return disp->scrollDir;
  *finished = disp->scrollDir;
  disp->scrollOffset += down ? -(s32)QXTNEGO_ROW_PIXELS : (s32)QXTNEGO_ROW_PIXELS;
  disp->scrollDir = 0;
  return 0;
}

void QxtNegoDisp_SetKnob(QxtNegoDisp *disp, s32 index, s32 count) {
  s32 at = 0;
  if (index == 0) at = 0;
  else if (index == count - 1) at = KNOB_SPAN;
  else if (count > 1) at = index * (s32)KNOB_SPAN / (count - 1);
  disp->knobY = (s32)KNOB_TOP + at;
}

// The top entry for a drag at `y`. A touch above the bar would give a
// negative top, the value that means any friend: it is held at 0.
s32 QxtNegoDisp_DragKnob(QxtNegoDisp *disp, s32 y, s32 count) {
  disp->knobY = y;
  if (count <= 3) return 0;
  float p = (float)(y - (s32)KNOB_TOP) / ((float)KNOB_SPAN / (float)(count - 2));
  if (p >= (float)(count - 2)) p = (float)(count - 3);
  const s32 top = (s32)p;
  return top < 0 ? 0 : top;
}

void QxtNegoDisp_SetKnobAnimating(QxtNegoDisp *disp, BOOL on) { disp->knobAnimating = on; }

} // namespace QZ_NS

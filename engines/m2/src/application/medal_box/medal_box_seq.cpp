// The medal box's sequences: opening, browsing by keys and touch, the ring
// of columns scrolled by buttons, drags and the slider, the favourite, the
// menu's orders and views, the messages and the way out.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/blink_pal_anm.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/medal_box.h"
#include "m2/medal_box_app.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/random.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/win_frame.h"

namespace QZ_NS {

// The touch rectangles (top, bottom, left, right) of the bar's five buttons
// (menu, scroll left, scroll right, return, close) and of the slider, and
// the menu's eight items for each display order.
QZ_MACHDATA u8 sMedalBoxButtonRects[5][4] = {};
QZ_ASSET(QZ_GAME_CODE, "medal_box_seq_sMedalBoxButtonRects", sMedalBoxButtonRects, "u8")
QZ_MACHDATA u8 sMedalBoxSliderRect[4] = {};
QZ_ASSET(QZ_GAME_CODE, "medal_box_seq_sMedalBoxSliderRect", sMedalBoxSliderRect, "u8")
QZ_MACHDATA u8 sMedalBoxMenuItems[MEDALBOX_SORT_TYPES][MEDALBOX_MENU_ITEMS] = {};
QZ_ASSET(QZ_GAME_CODE, "medal_box_seq_sMedalBoxMenuItems", sMedalBoxMenuItems, "u8")

namespace {

// Distances are fixed point with 4096 to the pixel, so that speeds can hold fractions:
// NAME_PANEL_STEP is 8.8 pixels a frame and SLIDER_SLOWDOWN about 1.3. COLUMN_WIDTH and DRAG_LIMIT
// are plain pixels and must not be mixed with the scaled values.
enum : s32 {
  PIXEL = 4096,
  SPEED_STEP = 7 * PIXEL,
  SPEED_JUMP = 20 * PIXEL,
  SPEED_SLIDER = 9 * PIXEL,
  SPEED_SLIDER_MAX = 32 * PIXEL,
  SLIDER_SLOWDOWN = 5376,
  SLIDER_SPEEDUP = 2 * PIXEL,
  // From NAME_PANEL_HIDDEN the panel needs 21 frames to reach 0, since 20 steps cover 720880 of
  // the 753664 units and the next one passes the end and is clamped.
  NAME_PANEL_STEP = 36044,
  NAME_PANEL_HIDDEN = -184 * PIXEL,
  LID_STEP = 4 * PIXEL,
  PANEL_STEP = 5 * PIXEL,
  COLUMN_WIDTH = 80,
  DRAG_LIMIT = 20,
};

enum : u32 {
  WND_OBJ = 4,
  SE_OPENED = 2091,
  SE_COLUMN = 2092,
  SE_CURSOR = 2093,
  SE_LID = 2094,
  SE_MENU = 1356,
  SE_RETURN = 1361,
  SE_CLOSE = 1366,
  SE_REFUSED = 1367,
  SE_FAVORITE = 1368,
  MSG_PROMPT = 8,
  MSG_VIEW_OVERVIEW = 9,  // shown in the detail view
  MSG_VIEW_DETAIL = 10,   // shown in the overview
  MSG_SET = 5,
  MSG_CLEARED = 6,
  MSG_REFUSE = 7,
  MSG_MANUAL = 21,
  // Marks an unused slot in sMedalBoxMenuItems. MedalBoxApp_SeqMenu also uses it when the choice
  // matches no item, which leads back to browsing.
  ITEM_NONE = 22,
  MENU_COLOUR = 14819,
  PROMPT_COLOUR = 1 << 10 | 2 << 5 | 15,
};

// The display order of each sorting item (11-16).
const u8 kSortOfItem[6] = {2, 3, 5, 4, 1, 0};

// Scales a 32-bit random number to 0..n-1 by keeping the high half of the product: with n = 10 a
// raw value of 0x80000000 gives 5. The product must be 64 bits wide or the high half is lost.
u32 Rand(u32 n) { return (u32)(((u64)n * QJL_RandomMT()) >> 32); }

// Gives null for an index outside the actor array, and an entry may itself be null, so callers
// test the result before using it.
ClActor *Act(MedalBoxAppWork *w, u32 i) { return i < MEDALBOX_ACTORS ? w->actors[i] : nullptr; }

// The position is cut to 16 bits, and a missing actor is skipped, so sequences can place actors
// without checking them first.
void Place(MedalBoxAppWork *w, u32 i, s32 x, s32 y, u16 surface) {
  if (ClActor *a = Act(w, i)) ClActor_SetSurfacePos(a, (s16)x, (s16)y, surface);
}

// Rows are this screen's own numbering, and MedalBoxApp_GetBG turns one into the background
// number. A row whose background has no screen heap counts as absent, and the helpers below then
// do nothing.
BOOL Layer(u32 row) { return QJL_BGSysIsScrHeapExists(MedalBoxApp_GetBG(row)) != nullptr; }

void LayerOn(u32 row, BOOL on) {
  if (Layer(row)) QJL_BGSysSetBGEnabled(MedalBoxApp_GetBG(row), on);
}

// Op 0 takes a horizontal and op 3 a vertical position. Both are whole pixels and absolute, so
// callers divide their scaled offset by PIXEL and pass the total, not the change.
void MoveLayer(u32 row, u32 op, s32 value) {
  if (Layer(row)) QJL_BGSysMoveBGReq(MedalBoxApp_GetBG(row), op, value);
}

// Layer 1 in front for a menu or a message, or back as the glint.
void GlintLayerForText(BOOL text) {
  if (!Layer(1)) return;
  const u32 bg = MedalBoxApp_GetBG(1);
  QJL_BGSysSetBGPriority(bg, text ? 0 : 2);
  // The glint may have left the layer scrolled, so both axes go back to 0 before text is shown on
  // it.
  if (text) QJL_BGSysMoveBG(bg, 0, 0), QJL_BGSysMoveBG(bg, 3, 0);
  // The object window is switched off while text is up, so that it cannot cut into the menu or
  // message, and on again for the glint.
  GX_SetVisibleWnd(text ? 0u : (u32)WND_OBJ);
}

// A missing actor counts as finished. Otherwise the steps that wait for a button's animation would
// never move on.
BOOL AnimEnded(MedalBoxAppWork *w, u32 i) {
  ClActor *a = Act(w, i);
  return !a || !ClActor_IsAnimActive(a);
}

void PlayButton(MedalBoxAppWork *w, u32 i, u32 seq) {
  if (ClActor *a = Act(w, i)) ClActor_SetSequence(a, (u16)seq), ClActor_SetAutoAnim(a, TRUE);
}

void SetTouch(BOOL touch) { GCTX_HIDSetUsingTouch(touch); }
BOOL Touching() { return GCTX_HIDIsUsingTouch(); }

// Every change of sequence goes through here. The step must return to 0 because each sequence
// function does its setup in case 0, and a drag in progress is dropped so that it is not picked up
// again with an old x.
void MedalBoxApp_SetSeq(MedalBoxAppWork *w, s32 seq) {
  w->seq = seq;
  w->seqStep = 0;
  w->dragActive = 0;
}

// The detail view shows one column of five, places 0-4, and the overview three columns, places
// 0-14.
u32 LastPlace(MedalBoxAppWork *w) { return w->viewMode == MEDALBOX_VIEW_DETAIL ? 4 : 14; }

// The entry under a cursor place, or null.
const MedalBoxEntry *EntryAt(MedalBoxAppWork *w, u32 place) {
  if (place >= 15) return nullptr;
  // Places run down each column, and slot 0 is the column waiting off the left edge, hence the +
  // 1. Place 7 is row 2 of slot 2.
  return w->slots[place / MEDALBOX_ROWS + 1].entries[place % MEDALBOX_ROWS];
}

// Besides the mode, this stores the medal in the game data, where MedalBoxApp_RestoreCursor finds
// it. The cursor actor is visible only in the shown mode. Hiding also clears the info panel, while
// the moving mode leaves the panel as it was.
void MedalBoxApp_SetCursorMode(MedalBoxAppWork *w, u32 mode, u32 medal) {
  w->cursorMode = mode;
  GameData_SetMedalBoxCursor(w->param->gameData, medal);
  ClActor *c = Act(w, MEDALBOX_ACT_CURSOR);
  if (mode == MEDALBOX_CURSOR_HIDDEN) MedalBoxApp_DrawInfo(w, nullptr, 0);
  if (mode == MEDALBOX_CURSOR_SHOWN) QJL_SndSEPlay(SE_CURSOR);
  if (c) ClActor_SetVisible(c, mode == MEDALBOX_CURSOR_SHOWN);
}

void MedalBoxApp_SetCursor(MedalBoxAppWork *w, u32 place) {
  // Choosing the place already shown does nothing, so the cursor sound is not repeated. When the
  // cursor is hidden or moving the same place does go through, which is how the sequences bring it
  // back.
  if (place == w->cursor && w->cursorMode == MEDALBOX_CURSOR_SHOWN) return;
  if (w->viewMode == MEDALBOX_VIEW_DETAIL && place >= MEDALBOX_ROWS) return;
  if (place >= 15) return;
  w->cursor = (u8)place;
  s32 p[2];
  // Medal positions are counted from the off-screen column, so the cursor's place is shifted by
  // one column of rows, to match EntryAt.
  MedalBoxApp_GetMedalPos(place + MEDALBOX_ROWS, p);
  Place(w, MEDALBOX_ACT_CURSOR, p[0], p[1] - 4, 0);
  if (const MedalBoxEntry *e = EntryAt(w, place)) {
    MedalBoxApp_DrawInfo(w, e, 1);
    MedalBoxApp_SetCursorMode(w, MEDALBOX_CURSOR_SHOWN, e->medal);
  } else {
    // An empty place can still hold the cursor. It then stores MEDAL_NONE and clears the info
    // panel.
    MedalBoxApp_SetCursorMode(w, MEDALBOX_CURSOR_SHOWN, MEDAL_NONE);
    MedalBoxApp_DrawInfo(w, nullptr, 0);
  }
}

// Touch control shows no cursor, so nothing is restored then. Otherwise only the row of the stored
// medal counts: index 13 in the list gives 13 % 5 = 3, a place in the first visible column.
void MedalBoxApp_RestoreCursor(MedalBoxAppWork *w) {
  if (Touching()) return;
  const u32 medal = GameData_GetMedalBoxCursor(w->param->gameData);
  const u32 place = medal == MEDAL_NONE ? 0 : MedalBoxDataSys_FindMedal(&w->data, (u8)medal) % MEDALBOX_ROWS;
  MedalBoxApp_SetCursor(w, place);
}

// Keeps the screen's own copy and the beacon's favourite in step. A refusal changes neither and
// only records the result, from which the favourite sequence picks its message and sound.
void MedalBoxApp_SetFavorite(MedalBoxAppWork *w, u32 medal, u32 kind) {
  w->favoriteResult = kind;
  if (kind == MEDALBOX_FAVORITE_SET) {
    w->data.favoriteMedal = (u16)medal;
    GameBeaconSys_SetFavoriteMedal(medal);
  } else if (kind == MEDALBOX_FAVORITE_CLEARED) {
    w->data.favoriteMedal = MEDAL_NONE;
    GameBeaconSys_SetFavoriteMedal(MEDAL_NONE);
  }
}

// An obtained medal becomes the favourite or stops being it; a known one is
// refused.
void FavoriteAction(MedalBoxAppWork *w, const MedalBoxEntry *e) {
  if (e->status != MEDALBOX_OBTAINED)
    MedalBoxApp_SetFavorite(w, e->medal, MEDALBOX_FAVORITE_REFUSED);
  else if (w->data.favoriteMedal == e->medal)
    MedalBoxApp_SetFavorite(w, e->medal, MEDALBOX_FAVORITE_CLEARED);
  else
    MedalBoxApp_SetFavorite(w, e->medal, MEDALBOX_FAVORITE_SET);
  MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_FAVORITE);
}

// Starts a scroll of count columns; dir is -1 or 1 and speed is scaled pixels a frame. It marks
// the input as keys, so touch callers must call SetTouch(TRUE) afterwards, or the scroll would end
// by showing the cursor.
void StartScroll(MedalBoxAppWork *w, s32 dir, s32 count, s32 speed) {
  w->scrollSpeed = speed;
  w->scrollCount = count;
  w->scrollDir = dir;
  MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_SCROLL);
  SetTouch(FALSE);
}

void MedalBoxApp_ScrollLeft(MedalBoxAppWork *w) { StartScroll(w, -1, 1, SPEED_STEP); }
void MedalBoxApp_ScrollRight(MedalBoxAppWork *w) { StartScroll(w, 1, 1, SPEED_STEP); }

// Places everything from scrollOffset instead of nudging it, so rounding cannot build up. Medals
// and their windows move against the offset, while layer 2 gets it added to a resting position of
// 80, one column in.
void MedalBoxApp_MoveMedals(MedalBoxAppWork *w) {
  const s32 px = w->scrollOffset / PIXEL;
  for (u32 i = 0; i < MEDALBOX_PLACES; i++) {
    s32 p[2];
    MedalBoxApp_GetMedalPos(i, p);
    Place(w, MEDALBOX_ACT_MEDAL + i, p[0] - px, p[1], 0);
    Place(w, MedalBoxApp_GetWindowActor(i), p[0] - px, p[1], 0);
  }
  MoveLayer(2, 0, COLUMN_WIDTH + px);
}

void MedalBoxApp_MoveSparkles(MedalBoxAppWork *w, s32 px) {
  for (u32 i = 0; i < MEDALBOX_SPARKLES; i++) {
    ClActor *a = Act(w, MEDALBOX_ACT_SPARKLE + i);
    // Only running sparkles are moved. They keep no place in the ring, so they are shifted by the
    // frame's own movement, unlike the medals.
    if (!a || !ClActor_IsAnimActive(a)) continue;
    s16 x, y;
    ClActor_GetSurfacePos(a, &x, &y, 0);
    ClActor_SetSurfacePos(a, (s16)(x - px), y, 0);
  }
}

// One frame of sideways movement; 1 when a whole column has gone by.
BOOL MedalBoxApp_Scroll(MedalBoxAppWork *w, s32 delta) {
  BOOL stepped = FALSE;
  w->scrollOffset += delta;
  const s32 px = w->scrollOffset / PIXEL;
  // At 7 pixels a frame the offset reaches 84 on the 12th frame. The column then advances and the
  // offset returns to 0, dropping the extra 4 pixels, so each column starts from rest position.
  if (px >= COLUMN_WIDTH || px <= -COLUMN_WIDTH) {
    // An empty list counts as one column, which keeps the wrapped index at 0. With 10 columns,
    // going left from 0 gives 9 and going right from 9 gives 0.
    const s32 columns = w->data.columnCount ? w->data.columnCount : 1;
    s32 c = (s32)w->currentColumn + w->scrollDir;
    if (c < 0) c = columns - 1;
    if (c >= columns) c = 0;
    w->currentColumn = (u16)c;
    w->scrollOffset = 0;
    MedalBoxApp_DrawColumns(w, TRUE, FALSE);
    stepped = TRUE;
  }
  MedalBoxApp_MoveMedals(w);
  MedalBoxApp_MoveSparkles(w, delta / PIXEL);
  return stepped;
}

u32 SliderFromTouch(u32 x) {
  // The track starts at x = 60. The subtraction is signed so that a touch left of it clamps to 0
  // instead of wrapping to a huge value.
  const s32 v = (s32)x - 60;
  return (u32)(v < 0 ? 0 : v > (s32)MEDALBOX_SLIDER_MAX ? (s32)MEDALBOX_SLIDER_MAX : v);
}

s32 SliderTarget(MedalBoxAppWork *w) {
  const s32 last = w->data.columnCount ? w->data.columnCount - 1 : 0;
  // Maps the knob linearly onto 0..last and rounds down, so the last column is reached only at
  // MEDALBOX_SLIDER_MAX. The 64-bit product leaves room for the extra scaling.
  return (s32)((s64)last * ((s64)w->sliderPos * PIXEL) / MEDALBOX_SLIDER_MAX / PIXEL);
}

void MoveKnob(MedalBoxAppWork *w) {
  if (ClActor *a = Act(w, MEDALBOX_ACT_KNOB)) ClActor_SetSurfacePos(a, (s16)(w->sliderPos + 60), 180, 0);
}

// Runs one frame of the chase towards the knob's column and returns TRUE once it is there. Arrival
// clears any part-scrolled offset and redraws, so the medals end up aligned.
BOOL MedalBoxApp_UpdateSlider(MedalBoxAppWork *w) {
  MoveKnob(w);
  const s32 target = SliderTarget(w), current = (s32)w->currentColumn;
  if (target == current) {
    w->scrollOffset = 0;
    MedalBoxApp_MoveMedals(w);
    MedalBoxApp_DrawColumns(w, TRUE, FALSE);
    return TRUE;
  }
  w->scrollDir = target > current ? 1 : -1;
  const s32 d = target > current ? target - current : current - target;
  // Within six columns of the target the speed falls by about 1.3 pixels a frame, but not below 9;
  // farther away it rises by 2, up to 32. From 9 the top speed is reached on the 12th frame.
  if (d < 6) {
    w->scrollSpeed -= SLIDER_SLOWDOWN;
    if (w->scrollSpeed < SPEED_SLIDER) w->scrollSpeed = SPEED_SLIDER;
  } else {
    w->scrollSpeed += SLIDER_SPEEDUP;
    if (w->scrollSpeed > SPEED_SLIDER_MAX) w->scrollSpeed = SPEED_SLIDER_MAX;
  }
  if (MedalBoxApp_Scroll(w, w->scrollSpeed * w->scrollDir)) {
    QJL_SndSEPlay(SE_COLUMN);
    if (w->scrollSpeed == SPEED_SLIDER_MAX) {
      // At top speed a third of the remaining distance is skipped with each column. Going from 0
      // to 30, the scroll steps to 1 and the skip adds 10, giving 11. Top speed implies d is at
      // least 6, so this cannot overshoot.
      w->currentColumn = (u16)((s32)w->currentColumn + w->scrollDir * (d / 3));
      // The skipped columns are not drawn on the way; the ones reached are.
      MedalBoxApp_DrawColumns(w, TRUE, FALSE);
      if ((s32)w->currentColumn == target) return TRUE;
    }
  }
  return FALSE;
}

// ---------------------------------------------------------------- input

BOOL TouchRect(const u8 *rect, u32 x, u32 y) {
  // The hit test takes a list of rectangles ended by 255, so a single one is wrapped in its own
  // list, and index 0 is the only possible hit.
  const u8 one[8] = {rect[0], rect[1], rect[2], rect[3], 255, 0, 0, 0};
  return QJL_HIDGetTouchRectAt(one, x, y) == 0;
}

BOOL HandleDrag(MedalBoxAppWork *w) {
  const BOOL detail = w->viewMode == MEDALBOX_VIEW_DETAIL;
  u32 x, y;
  if (!w->dragActive) {
    // In the detail view a drag may start only over the medal column, the left 80 pixels, and it
    // ends when the pen leaves that strip to the right.
    if (QJL_HIDGetTouchPressedPoint(&x, &y) && (!detail || x < (u32)COLUMN_WIDTH)) {
      w->dragActive = 1;
      w->dragLastX = x;
    }
  } else if (QJL_HIDGetTouchHeldPoint(&x, &y)) {
    // Moving the pen left counts as positive, so the medals follow it: from x = 100 to 79 gives
    // 21, just over the limit, and scrolls right.
    w->dragDistance += (s32)w->dragLastX - (s32)x;
    w->dragLastX = x;
    if (detail && x > (u32)COLUMN_WIDTH) w->dragActive = 0;
  } else {
    w->dragActive = 0;
  }
  if (w->dragDistance < -DRAG_LIMIT || w->dragDistance > DRAG_LIMIT) {
    if (w->dragDistance < 0) MedalBoxApp_ScrollLeft(w);
    else MedalBoxApp_ScrollRight(w);
    w->dragDistance = 0;
    // Starting the scroll has just cleared the touch flag, so it is set again here.
    SetTouch(TRUE);
    return TRUE;
  }
  return FALSE;
}

BOOL HandleFavoriteMarks(MedalBoxAppWork *w) {
  u32 x, y;
  // The marks can be touched only in the detail view, whose single column is slot 1. Each mark
  // reacts in a 32 by 32 box around its position, and rows without an entry are passed over.
  if (w->viewMode != MEDALBOX_VIEW_DETAIL || !QJL_HIDGetTouchPressedPoint(&x, &y)) return FALSE;
  for (u32 r = 0; r < MEDALBOX_ROWS; r++) {
    s32 f[2];
    MedalBoxApp_GetFavoritePos(r, f);
    const s32 dx = (s32)x - f[0], dy = (s32)y - f[1];
    const MedalBoxEntry *e = w->slots[1].entries[r];
    if (dx < -16 || dx >= 16 || dy < -16 || dy >= 16 || !e) continue;
    SetTouch(TRUE);
    // The cursor moves to the row first, so the info panel and the stored medal match the entry
    // being acted on.
    MedalBoxApp_SetCursor(w, r);
    FavoriteAction(w, e);
    return TRUE;
  }
  return FALSE;
}

// A touch on a name or medal is tried first and ends the call if it hits. Keys come after, and
// they act only while the cursor is shown, apart from the press that brings a hidden one back.
void MedalBoxApp_HandleKeys(MedalBoxAppWork *w) {
  const BOOL detail = w->viewMode == MEDALBOX_VIEW_DETAIL;
  u32 x, y;
  if (QJL_HIDGetTouchPressedPoint(&x, &y)) {
    for (u32 r = 0; detail && r < MEDALBOX_ROWS; r++) {
      s32 n[2];
      MedalBoxApp_GetNamePos(r, n);
      if ((s32)x >= n[0] && (s32)x < n[0] + 120 && (s32)y >= n[1] && (s32)y < n[1] + 24) {
        SetTouch(TRUE);
        MedalBoxApp_SetCursor(w, r);
        return;
      }
    }
    // Starts at the second column of positions because the first is off screen; the next fifteen
    // are the visible places. In the detail view only the first five of these count.
    for (u32 p = MEDALBOX_ROWS; p < 4 * MEDALBOX_ROWS; p++) {
      s32 m[2];
      MedalBoxApp_GetMedalPos(p, m);
      const s32 dx = (s32)x - m[0], dy = (s32)y - m[1];
      if (dx < -24 || dx >= 24 || dy < -16 || dy >= 16) continue;
      if (detail && p >= 2 * MEDALBOX_ROWS) continue;
      SetTouch(TRUE);
      MedalBoxApp_SetCursor(w, p - MEDALBOX_ROWS);
      return;
    }
  }
  const u32 pressed = GCTX_HIDGetPressedKeys(), typed = GCTX_HIDGetTypedKeys();
  const u32 moves = KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_L | KEY_R;
  // The first key press after touch control only brings the cursor back at its saved place; it
  // neither moves it nor acts on the medal.
  if (w->cursorMode == MEDALBOX_CURSOR_HIDDEN) {
    if (pressed & (moves | KEY_A)) {
      SetTouch(FALSE);
      MedalBoxApp_SetCursor(w, w->savedCursor);
      w->savedCursor = 0;
    }
    return;
  }
  if (w->cursorMode != MEDALBOX_CURSOR_SHOWN) return;
  const u32 place = w->cursor;
  s32 to = -1;
  if (typed & KEY_UP) {
    // At the ends of the visible places the list scrolls, and cursorEdge says where the cursor
    // lands. Up from place 0 sets 2 for the bottom row, and down from the last place sets 1 for
    // the top row.
    if (place == 0) w->cursorEdge = 2, MedalBoxApp_ScrollLeft(w);
    else to = (s32)place - 1;
  } else if (typed & KEY_DOWN) {
    if (place == LastPlace(w)) w->cursorEdge = 1, MedalBoxApp_ScrollRight(w);
    else to = (s32)place + 1;
  } else if (typed & KEY_RIGHT) {
    // From the outermost visible column the list scrolls and the cursor keeps its place, so it
    // lands on the same row of the next column. Elsewhere it moves over by one column.
    if (place / MEDALBOX_ROWS == (detail ? 0u : 2u)) MedalBoxApp_ScrollRight(w);
    else to = (s32)place + MEDALBOX_ROWS;
  } else if (typed & KEY_LEFT) {
    if (place < MEDALBOX_ROWS) MedalBoxApp_ScrollLeft(w);
    else to = (s32)place - MEDALBOX_ROWS;
  } else if (typed & KEY_R) {
    // L and R run three columns at 20 pixels a frame, four frames each.
    StartScroll(w, 1, 3, SPEED_JUMP);
  } else if (typed & KEY_L) {
    StartScroll(w, -1, 3, SPEED_JUMP);
  } else if (pressed & KEY_A) {
    if (const MedalBoxEntry *e = EntryAt(w, place)) {
      SetTouch(FALSE);
      FavoriteAction(w, e);
    }
  }
  if (to >= 0) {
    SetTouch(FALSE);
    MedalBoxApp_SetCursor(w, (u32)to);
  }
}

// Only one action is taken a frame, in a fixed order: drag and favourite marks, X and B, the bar's
// buttons, the slider, START, and last the cursor. Anything that acts returns at once, so a later
// check cannot replace the sequence just set.
void MedalBoxApp_HandleInput(MedalBoxAppWork *w) {
  if (HandleDrag(w) || HandleFavoriteMarks(w)) return;
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (pressed & KEY_X) return SetTouch(FALSE), MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_EXIT);
  if (pressed & KEY_B) return SetTouch(FALSE), MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_RETURN);
  u32 x, y;
  if (QJL_HIDGetTouchPressedPoint(&x, &y)) {
    for (u32 i = 0; i < 5; i++) {
      if (!TouchRect(sMedalBoxButtonRects[i], x, y)) continue;
      switch (i) {
        case 0: MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_MENU); break;
        case 1: MedalBoxApp_ScrollLeft(w); break;
        case 2: MedalBoxApp_ScrollRight(w); break;
        case 3: MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_RETURN); break;
        default: MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_EXIT); break;
      }
      // Set after the switch because the scroll buttons go through StartScroll, which clears the
      // flag.
      SetTouch(TRUE);
      return;
    }
  }
  // Tests the held point, not a new press, so a pen that slides onto the track also takes hold of
  // the slider.
  if (QJL_HIDGetTouchHeldPoint(&x, &y) && TouchRect(sMedalBoxSliderRect, x, y)) {
    w->sliderPos = SliderFromTouch(x);
    MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_SLIDER);
    SetTouch(TRUE);
    return;
  }
  if (pressed & KEY_START) return SetTouch(FALSE), MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_MENU);
  MedalBoxApp_HandleKeys(w);
}

void MedalBoxApp_UpdateSparkles(MedalBoxAppWork *w) {
  for (u32 i = 0; i < MEDALBOX_SPARKLES; i++) {
    ClActor *a = Act(w, MEDALBOX_ACT_SPARKLE + i);
    // A sparkle at rest has a one in ten chance each frame of starting again, which spreads the
    // starts out.
    if (!a || ClActor_IsAnimActive(a) || Rand(10) != 0) continue;
    const u32 slot = 1 + Rand(4), row = Rand(MEDALBOX_ROWS);
    const MedalBoxEntry *e = w->slots[slot].entries[row];
    // Only new medals sparkle. An obtained or known medal that is no longer new leaves the actor
    // idle until a later draw.
    if (e && !e->isNew) continue;
    ClActor_SetSequence(a, 4);
    ClActor_StartAnim(a);
    if (e) {
      s32 p[2];
      MedalBoxApp_GetMedalPos(slot * MEDALBOX_ROWS + row, p);
      // Scatters the sparkle by -12 to 13 pixels around the medal on each axis.
      const s32 dx = 13 - (s32)Rand(26), dy = 13 - (s32)Rand(26);
      ClActor_SetSurfacePos(a, (s16)(p[0] + dx), (s16)(p[1] + dy), 0);
      ClActor_SetVisible(a, TRUE);
    } else {
      // For an empty place the animation still runs but unseen, which keeps this actor busy for
      // its length and thins out the sparkles.
      ClActor_SetSurfacePos(a, 0, 0, 0);
      ClActor_SetVisible(a, FALSE);
    }
  }
}

// ---------------------------------------------------------------- the menu

void MedalBoxApp_OpenMenu(MedalBoxAppWork *w) {
  const u8 *row = sMedalBoxMenuItems[w->data.sortType % MEDALBOX_SORT_TYPES];
  w->menuCount = 0;
  for (u32 i = 0; i < MEDALBOX_MENU_ITEMS; i++) {
    if (row[i] == ITEM_NONE) continue;
    // The first item switches the view, so its label names the view that is not showing, whatever
    // the table holds. The number kept below is still the table's.
    const u32 message = w->menuCount == 0 ? (w->viewMode == MEDALBOX_VIEW_OVERVIEW ? (u32)MSG_VIEW_DETAIL : (u32)MSG_VIEW_OVERVIEW)
                                          : (u32)row[i];
    AppTaskMenuItem &it = w->menuItems[w->menuCount];
    it.label = w->msgUi ? QJL_MsgDataLoadStrbufNew(w->msgUi, message) : QJL_StrBufCreate(1, w->heapId);
    it.colour = MENU_COLOUR;
    it.type = 0;
    w->menuItemNumbers[w->menuCount++] = row[i];
  }
  if (w->menuCount) w->menuItems[w->menuCount - 1].type = 1;
  if (!Layer(1) || !w->menuCount) return;
  const u32 bg = MedalBoxApp_GetBG(1);
  w->menuRes = AppTaskMenuRes_Create((u8)bg, 13, w->font, w->queue, w->heapId);
  AppTaskMenuInit init{};
  init.heapId = w->heapId;
  init.itemCount = w->menuCount;
  init.items = w->menuItems;
  init.anchorBottomRight = 1;
  init.x = 32, init.y = 24, init.width = 13, init.height = 3;
  w->menu = AppTaskMenu_Create(&init, w->menuRes);
  LoadSysMsgBox(bg, 1, 12, 0, w->heapId);
  w->popupWindow = BmpWin_CreateDynamic(bg, 1, 19, 17, 4, 11, 0);
  if (w->popupWindow) {
    BmpWin_DrawFrame(w->popupWindow, 1, 1, 12);
    QJL_BitmapFill(BmpWin_GetBitmap(w->popupWindow), 15);
    QJL_StrBuf *s = w->msgUi ? QJL_MsgDataLoadStrbufNew(w->msgUi, MSG_PROMPT) : QJL_StrBufCreate(1, w->heapId);
    if (w->queue && w->font) PrintQueue_PrintColor(w->queue, BmpWin_GetBitmap(w->popupWindow), 0, 0, s, w->font, PROMPT_COLOUR);
    QJL_StrBufFree(s);
    BmpWin_FlushMap(w->popupWindow);
  }
}

// The menu goes before its labels and resources, which it was created with. Pointers are cleared
// and the count set to 0, so a second call does nothing.
void CloseMenu(MedalBoxAppWork *w) {
  if (w->menu) AppTaskMenu_Free(w->menu), w->menu = nullptr;
  for (u32 i = 0; i < w->menuCount; i++)
    if (w->menuItems[i].label) QJL_StrBufFree(w->menuItems[i].label), w->menuItems[i].label = nullptr;
  w->menuCount = 0;
  if (w->popupWindow) BmpWin_ClearFrame(w->popupWindow, 1), BmpWin_Free(w->popupWindow), w->popupWindow = nullptr;
  if (w->menuRes) AppTaskMenuRes_Free(w->menuRes), w->menuRes = nullptr;
}

// The lid closes, the view or order changes behind it, and it opens again.
s32 LidSequence(MedalBoxAppWork *w, BOOL sort) {
  // Read afresh each frame, and step 2 of a view change flips it. Leaving the overview, the name
  // panel slides in as the lid closes and then stays; returning to it, the panel slides out as the
  // lid opens. Sorting in the overview does both.
  const BOOL overview = w->viewMode == MEDALBOX_VIEW_OVERVIEW;
  switch (w->seqStep) {
    case 0:
      QJL_SndSEPlay(SE_LID);
      MedalBoxApp_ClearNames(w);
      if (ClActor *f = Act(w, MEDALBOX_ACT_FAVORITE)) ClActor_SetVisible(f, FALSE);
      w->seqStep = 1;
      break;
    case 1: {
      BOOL lid = FALSE, panel = !overview;
      w->lidOffset += LID_STEP;
      if (w->lidOffset / PIXEL + 128 > 128) w->lidOffset = 0, lid = TRUE;
      Place(w, MEDALBOX_ACT_LID, w->lidOffset / PIXEL + 128, 96, 0);
      if (overview) {
        w->namePanelOffset += NAME_PANEL_STEP;
        if (w->namePanelOffset > 0) w->namePanelOffset = 0, panel = TRUE;
        MoveLayer(0, 0, w->namePanelOffset / PIXEL);
        MoveLayer(3, 0, w->namePanelOffset / PIXEL);
      }
      if (lid && panel) w->seqStep = 2;
      break;
    }
    case 2:
      if (sort) {
        w->currentColumn = 0;
      } else {
        w->viewMode ^= 1;
        // savedColumn was taken from under the cursor when the menu opened, so the new view starts
        // at that column.
        w->currentColumn = w->savedColumn;
      }
      MedalBoxApp_DrawColumns(w, FALSE, TRUE);
      // Names and favourite mark are put away again after the redraw, so they stay hidden until
      // the lid is open.
      MedalBoxApp_ClearNames(w);
      if (ClActor *f = Act(w, MEDALBOX_ACT_FAVORITE)) ClActor_SetVisible(f, FALSE);
      w->frameCounter = 0;
      w->seqStep = 3;
      break;
    case 3:
      // Holds the closed lid for seven frames.
      if (++w->frameCounter > 6) w->seqStep = 4;
      break;
    default: {
      BOOL lid = FALSE, panel = !overview;
      w->lidOffset -= LID_STEP;
      if (w->lidOffset / PIXEL + 128 < -80) w->lidOffset = -80 * PIXEL, lid = TRUE;
      Place(w, MEDALBOX_ACT_LID, w->lidOffset / PIXEL + 128, 96, 0);
      if (overview) {
        w->namePanelOffset -= NAME_PANEL_STEP;
        if (w->namePanelOffset < NAME_PANEL_HIDDEN) w->namePanelOffset = NAME_PANEL_HIDDEN, panel = TRUE;
        MoveLayer(0, 0, w->namePanelOffset / PIXEL);
        MoveLayer(3, 0, w->namePanelOffset / PIXEL);
      }
      // The detail view has only one column of places, so the cursor keeps its row: overview place
      // 12 becomes 2. Repeating this each frame changes nothing further.
      if (!sort && !overview) w->cursor = (u8)(w->cursor % MEDALBOX_ROWS);
      if (!lid || !panel) break;
      if (sort) {
        if (Touching()) w->savedCursor = 0, w->cursor = 0;
        else MedalBoxApp_SetCursor(w, 0);
        MedalBoxApp_DrawColumns(w, TRUE, TRUE);
      } else {
        MedalBoxApp_DrawColumns(w, TRUE, TRUE);
        // Under touch the cursor stays hidden and its place is saved for the next key press.
        if (Touching()) w->savedCursor = w->cursor;
        else MedalBoxApp_SetCursor(w, w->cursor);
      }
      MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_MAIN);
      break;
    }
  }
  return 0;
}

// Plays the button's animation to its end, then fades out and waits for the fade. Only then is
// exitChoice written and 1 returned; the other sequences here return 0 throughout.
s32 LeaveSequence(MedalBoxAppWork *w, u32 button, u32 seq, u32 sound, s32 choice) {
  switch (w->seqStep) {
    case 0:
      PlayButton(w, button, seq);
      QJL_SndSEPlay(sound);
      w->seqStep = 1;
      break;
    case 1:
      if (AnimEnded(w, button)) w->seqStep = 2;
      break;
    case 2:
      QJL_FadeSet(3, 0, 16, 0);
      w->seqStep = 3;
      break;
    default:
      if (QJL_FadeIsRunning()) break;
      w->param->exitChoice = choice;
      return 1;
  }
  return 0;
}

// Borrows layer 1 for a message and gives it back. The layer is off while it is cleared, filled or
// reloaded, so half-finished contents are not seen. The steps argument sets how many times the
// blinking palette advances each frame.
s32 MessageSequence(MedalBoxAppWork *w, u32 message, u32 steps, BOOL manual) {
  switch (w->seqStep) {
    case 0:
      LayerOn(1, FALSE);
      GlintLayerForText(TRUE);
      if (Layer(1)) QJL_BGSysClearScr(MedalBoxApp_GetBG(1));
      w->seqStep = 1;
      break;
    case 1:
      if (!manual) QJL_SndSEPlay(w->favoriteResult == MEDALBOX_FAVORITE_REFUSED ? SE_REFUSED : SE_FAVORITE);
      MedalBoxApp_ShowMessage(w, message);
      MedalBoxApp_DrawColumns(w, FALSE, TRUE);
      LayerOn(1, TRUE);
      w->seqStep = 2;
      break;
    case 2:
      for (u32 i = 0; i < steps && w->blinkPal; i++) BlinkPalAnm_Main(w->blinkPal);
      // The message is over when the stream is gone; until then this step repeats.
      if (!w->stream) LayerOn(1, FALSE), w->seqStep = 3;
      break;
    default:
      MedalBoxApp_CloseMessage(w);
      MedalBoxApp_ReloadMenuBG(w);
      GlintLayerForText(FALSE);
      LayerOn(1, TRUE);
      if (manual) {
        MedalBox_SetManualShown(w->medalBox);
        // The opening went to the manual without restoring the cursor, so it is done here, once
        // the message has closed.
        MedalBoxApp_RestoreCursor(w);
      }
      MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_MAIN);
      break;
  }
  return 0;
}

} // namespace

// ---------------------------------------------------------------- the sequences

s32 MedalBoxApp_SeqStart(MedalBoxAppWork *w) {
  switch (w->seqStep) {
    case 0:
      QJL_FadeSet(3, 16, 0, 0);
      for (u32 row : {4u, 5u, 7u}) MoveLayer(row, 3, w->panelOffset / PIXEL);
      // The info actor moves with the panel layers: panelOffset is subtracted from its y because
      // scrolling a layer down moves its picture up. The offset starts negative and rises to 0.
      Place(w, MEDALBOX_ACT_INFO, 44, 70 - w->panelOffset / PIXEL, 1);
      w->seqStep = 1;
      break;
    case 1:
      if (QJL_FadeIsRunning()) break;
      QJL_SndSEPlay(SE_OPENED);
      w->seqStep = 2;
      break;
    default: {
      BOOL lid = FALSE, panel = FALSE;
      w->lidOffset -= LID_STEP;
      if (w->lidOffset / PIXEL + 128 < -80) w->lidOffset = -80 * PIXEL, lid = TRUE;
      Place(w, MEDALBOX_ACT_LID, w->lidOffset / PIXEL + 128, 96, 0);
      w->panelOffset += PANEL_STEP;
      if (w->panelOffset > 0) w->panelOffset = 0, panel = TRUE;
      for (u32 row : {4u, 5u, 7u}) MoveLayer(row, 3, w->panelOffset / PIXEL);
      Place(w, MEDALBOX_ACT_INFO, 44, 70 - w->panelOffset / PIXEL, 1);
      // Lid and panel move at different speeds, and the sequence goes on only when both have
      // arrived in the same frame's test.
      if (!lid || !panel) break;
      if (MedalBox_IsManualShown(w->medalBox)) {
        MedalBoxApp_RestoreCursor(w);
        MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_MAIN);
      } else {
        MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_MANUAL);
      }
      break;
    }
  }
  return 0;
}

s32 MedalBoxApp_SeqMain(MedalBoxAppWork *w) {
  // Input is held back while printing is under way, but the sparkles and the blinking palette
  // carry on.
  if (!w->printing) MedalBoxApp_HandleInput(w);
  MedalBoxApp_UpdateSparkles(w);
  if (w->blinkPal) BlinkPalAnm_Main(w->blinkPal);
  return 0;
}

s32 MedalBoxApp_SeqScroll(MedalBoxAppWork *w) {
  switch (w->seqStep) {
    case 0:
      MedalBoxApp_ClearNames(w);
      // The moving mode hides the cursor and makes MedalBoxApp_HandleKeys ignore keys until the
      // scroll sets another mode.
      MedalBoxApp_SetCursorMode(w, MEDALBOX_CURSOR_MOVING, MEDAL_NONE);
      if (w->scrollDir < 0) PlayButton(w, MEDALBOX_ACT_LEFT, 12);
      else PlayButton(w, MEDALBOX_ACT_RIGHT, 13);
      QJL_SndSEPlay(SE_COLUMN);
      w->seqStep = 1;
      break;
    case 1:
      if (!MedalBoxApp_Scroll(w, w->scrollSpeed * w->scrollDir)) break;
      if (--w->scrollCount > 0) QJL_SndSEPlay(SE_COLUMN);
      else w->seqStep = 2;
      break;
    default: {
      if (Touching()) {
        w->savedCursor = w->cursor;
        MedalBoxApp_SetCursorMode(w, MEDALBOX_CURSOR_HIDDEN, MEDAL_NONE);
      } else {
        const u32 top = w->cursor - w->cursor % MEDALBOX_ROWS;
        // Stays in the same visible column, which now holds the next medals. Down from place 14
        // gives top = 10 and lands on 10; up from place 0 lands on 4.
        const u32 place = w->cursorEdge == 1 ? top : w->cursorEdge == 2 ? top + MEDALBOX_ROWS - 1 : w->cursor;
        MedalBoxApp_SetCursor(w, place);
      }
      w->cursorEdge = 0;
      w->scrollCount = 1;
      // At least 1, so that an empty list or a single column does not divide by zero. The knob
      // position is the reverse of SliderTarget.
      const s32 last = w->data.columnCount > 1 ? w->data.columnCount - 1 : 1;
      w->sliderPos = (u32)(((s32)MEDALBOX_SLIDER_MAX * (s32)PIXEL * (s32)w->currentColumn / last) / (s32)PIXEL);
      MoveKnob(w);
      MedalBoxApp_FlushNames(w);
      MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_MAIN);
      break;
    }
  }
  return 0;
}

s32 MedalBoxApp_SeqSlider(MedalBoxAppWork *w) {
  switch (w->seqStep) {
    case 0:
      MedalBoxApp_ClearNames(w);
      MedalBoxApp_SetCursorMode(w, MEDALBOX_CURSOR_MOVING, MEDAL_NONE);
      w->scrollSpeed = SPEED_SLIDER;
      w->seqStep = 1;
      break;
    case 1: {
      u32 x, y;
      if (!QJL_HIDGetTouchHeldPoint(&x, &y)) {
        w->seqStep = 2;
        break;
      }
      w->sliderPos = SliderFromTouch(x);
      // While the pen is held the list chases the knob, and once the column matches only the knob
      // moves. Letting go leads to the last step, which keeps scrolling until the target is
      // reached.
      if (SliderTarget(w) != (s32)w->currentColumn) MedalBoxApp_UpdateSlider(w);
      else MoveKnob(w);
      break;
    }
    default:
      if (!MedalBoxApp_UpdateSlider(w)) break;
      w->savedCursor = w->cursor;
      MedalBoxApp_SetCursorMode(w, MEDALBOX_CURSOR_HIDDEN, MEDAL_NONE);
      MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_MAIN);
      break;
  }
  return 0;
}

s32 MedalBoxApp_SeqMenu(MedalBoxAppWork *w) {
  switch (w->seqStep) {
    case 0: {
      QJL_SndSEPlay(SE_MENU);
      LayerOn(1, FALSE);
      PlayButton(w, MEDALBOX_ACT_MENU, 1);
      const MedalBoxColumn &slot = w->slots[w->cursor / MEDALBOX_ROWS + 1];
      // Remembers the cursor's column for a change of view. With no cursor shown, or an empty
      // column, the new view starts at column 0.
      w->savedColumn = w->cursorMode == MEDALBOX_CURSOR_SHOWN && slot.count ? slot.column : 0;
      w->savedCursor = w->cursor;
      MedalBoxApp_SetCursorMode(w, MEDALBOX_CURSOR_HIDDEN, MEDAL_NONE);
      w->seqStep = 1;
      break;
    }
    case 1:
      if (AnimEnded(w, MEDALBOX_ACT_MENU)) w->seqStep = 2;
      break;
    case 2:
      GlintLayerForText(TRUE);
      // Darkens everything except BG1 by half, so that the menu stands out.
      G2_SetBlendBrightness(PLANE_BG0 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, -8);
      if (Layer(1)) QJL_BGSysClearScr(MedalBoxApp_GetBG(1));
      MedalBoxApp_OpenMenu(w);
      LayerOn(1, TRUE);
      w->seqStep = 3;
      break;
    default: {
      // The prompt's pixels are sent only once the print queue has finished with the bitmap.
      if (w->popupWindow && w->queue && !PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(w->popupWindow)))
        BmpWin_FlushChar(w->popupWindow);
      u32 choice = 0;
      if (w->menu) {
        AppTaskMenu_Update(w->menu);
        if (!AppTaskMenu_IsDecided(w->menu) || !AppTaskMenu_IsFlashFinished(w->menu)) break;
        choice = AppTaskMenu_GetCursorPos(w->menu);
      } else {
        // If no menu could be made, the last item counts as chosen, so the sequence does not wait
        // for ever.
        choice = w->menuCount ? w->menuCount - 1u : 0u;
      }
      // The number must be read before CloseMenu, which sets menuCount to 0.
      const u32 item = choice < w->menuCount ? (u32)w->menuItemNumbers[choice] : (u32)ITEM_NONE;
      CloseMenu(w);
      MedalBoxApp_ReloadMenuBG(w);
      G2_BlendNone();
      GlintLayerForText(FALSE);
      if (item == 9 || item == 10) {
        MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_CHANGE_VIEW);
      } else if (item >= 11 && item <= 16) {
        // The item picks the order through kSortOfItem: item 13 has index 2 and gives order 5. The
        // data is sorted before the lid closes, and the columns are redrawn behind it.
        MedalBoxDataSys_Sort(&w->data, kSortOfItem[item - 11]);
        MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_SORT);
      } else {
        if (Touching()) w->savedCursor = w->cursor;
        else MedalBoxApp_SetCursor(w, w->cursor);
        MedalBoxApp_SetSeq(w, MEDALBOX_SEQ_MAIN);
      }
      break;
    }
  }
  return 0;
}

s32 MedalBoxApp_SeqSort(MedalBoxAppWork *w) { return LidSequence(w, TRUE); }
s32 MedalBoxApp_SeqChangeView(MedalBoxAppWork *w) { return LidSequence(w, FALSE); }

s32 MedalBoxApp_SeqReturn(MedalBoxAppWork *w) { return LeaveSequence(w, MEDALBOX_ACT_RETURN, 9, SE_RETURN, 0); }
s32 MedalBoxApp_SeqExit(MedalBoxAppWork *w) { return LeaveSequence(w, MEDALBOX_ACT_CLOSE, 8, SE_CLOSE, 1); }

s32 MedalBoxApp_SeqFavorite(MedalBoxAppWork *w) {
  const u32 message = w->favoriteResult == MEDALBOX_FAVORITE_SET       ? MSG_SET
                      : w->favoriteResult == MEDALBOX_FAVORITE_CLEARED ? MSG_CLEARED
                                                                       : MSG_REFUSE;
  return MessageSequence(w, message, 4, FALSE);
}

s32 MedalBoxApp_SeqManual(MedalBoxAppWork *w) { return MessageSequence(w, MSG_MANUAL, 1, TRUE); }

} // namespace QZ_NS

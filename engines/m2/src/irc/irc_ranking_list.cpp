// The ranking list's scroll, touch tracker and fling. The list is redrawn
// only on a row boundary; between boundaries the vertical offsets follow
// the scroll, so a move that leaves a boundary stops at the next one.
#include "m2/irc_ranking.h"

#include <cstring>

#include "g2d/g2d_data.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/trainer_log.h"
#include "m2/voskgra.h"

namespace QZ_NS {

namespace {

enum : s32 {
  ROW = IRC_RANKING_ROW_PIXELS,
  UPPER_BASE = -40,
  LOWER_BASE = 24,
  OFFSET_SET_Y = 3,
  FX_ONE = 4096,
  SPEED_MAX = 0x3C000,
  SPEED_RANGE = 0x3B000,
  FLING_FRAMES_FX = 0xD000,
  VELOCITY_SCALE = 0x28000,
  VELOCITY_MAX = 60 * FX_ONE,
  STEP_MAX = 0x8000,
  DECAY = 205,
  KEYS_UP_DOWN = KEY_UP | KEY_DOWN,
};

// The remainder operator keeps the sign of the dividend, so -5 would stay -5; adding a row and
// reducing again gives 19.
s32 Mod(s32 a) { return ((a % ROW) + ROW) % ROW; }

// The first two frames are the upper screen's tiles and text, the last two the lower's. Each pair
// shares one offset, so text and tiles stay aligned.
void SetOffsets(const IrcRankingList *l, s32 upper, s32 lower) {
  for (u32 i = 0; i < 4; i++)
    if (QJL_BGSysIsScrHeapExists(l->frames[i])) QJL_BGSysMoveBGReq(l->frames[i], OFFSET_SET_Y, i < 2 ? upper : lower);
}

} // namespace

// ---------------------------------------------------------------- the scroll

void IrcRankingList_InitScroll(IrcRankingList *list, u8 upperTiles, u8 upperText, u8 lowerTiles, u8 lowerText,
                               u32 count) {
  // Clears the whole structure, so IrcRankingList_Init has to set its pointers after this call.
  std::memset(list, 0, sizeof *list);
  // -1 means not loaded. The free code takes any handle from 0 up as loaded, so the zeros left by
  // the clearing would not do.
  list->iconPalettes[0] = list->iconPalettes[1] = list->iconCells = -1;
  list->frames[0] = upperTiles;
  list->frames[1] = upperText;
  list->frames[2] = lowerTiles;
  list->frames[3] = lowerText;
  list->count = (u16)count;
  list->upperBase = UPPER_BASE;
  list->lowerBase = LOWER_BASE;
  // A list shorter than the shown area gets a maximum of 0, and IrcRankingList_Move then keeps it
  // in place.
  const s32 max = ROW * (s32)count - (s32)IRC_RANKING_SHOWN_PIXELS;
  list->scrollMax = (s16)(max > 0 ? max : 0);
  list->leaveDirection = 1;
  list->atBoundary = 1;
  SetOffsets(list, UPPER_BASE, LOWER_BASE);
  // Makes the first vertical blank send the rows and set the offsets without waiting for a move.
  list->transferRequest = 1;
}

// Clamps to the ends, and otherwise cuts the step short at a row boundary when the scroll was
// between two. The stop matters because Settle redraws only on a boundary, and passing one would
// leave old rows on screen.
void IrcRankingList_Move(IrcRankingList *list, s32 d) {
  const s32 old = list->scroll, next = old + d;
  if (next < list->scrollMin) {
    list->scroll = list->scrollMin;
    list->lastDelta = 0;
  } else if (next > list->scrollMax) {
    list->scroll = list->scrollMax;
    list->lastDelta = 0;
  } else {
    // Down by 8 from 20: 28 lies in the next row, Mod(28) is 4, so the step becomes 4 and ends at
    // 24. Up by 8 from 28: -8 + 24 - 20 = -4, again ending at 24. A move that starts on a boundary
    // is not cut.
    if (old / ROW != next / ROW && Mod(old) != 0) d = d >= 0 ? d - Mod(next) : d + ROW - Mod(next);
    list->scroll = (s16)(old + d);
    list->lastDelta = (s16)d;
  }
  // The row array may be null, as it is after IrcRankingList_InitScroll alone.
  for (u32 i = 0; list->rows && i < list->count; i++) IrcRankingRow_SetScroll(&list->rows[i], list->scroll);
  list->moved = 1;
}

// Each screen's icon follows the scroll and shows while its y is on screen.
void IrcRankingRow_SetScroll(IrcRankingRow *row, s32 scroll) {
  for (u32 s = 0; s < 2; s++) {
    ClActor *a = row->icons[s];
    if (!a) continue;
    const s32 y = row->baseY[s] - scroll;
    ClActor_SetSurfacePosAxis(a, 1, (s16)y, (u16)s);
    // The range reaches 16 pixels past the 192 lines at either edge, so an icon partly on screen
    // stays visible.
    ClActor_SetVisible(a, y > -16 && y < 208);
  }
}

void IrcRankingList_Settle(IrcRankingList *list) {
  if (!list->moved) return;
  list->moved = 0;
  // Between boundaries the drawn rows are still right and only the offsets have to follow.
  if (Mod(list->scroll) != 0) {
    list->offsetRequest = 1;
    return;
  }
  const s16 top = (s16)(list->scroll / ROW);
  // The click marks a new top row. Going from 24 to 30 and back to 24 ends on top row 1 again and
  // stays silent.
  if (top != list->topRow) QJL_SndSEPlay(IRC_RANKING_SE_CLICK);
  list->topRow = top;
  list->upperBase = UPPER_BASE;
  list->lowerBase = LOWER_BASE;
  // The word set exists only after the full Init, so a list with just its scroll set up has
  // nothing to redraw.
  if (list->wordSet) IrcRankingList_Redraw(list);
  list->transferRequest = 1;
}

// The vertical blank's part: a transfer asks for the offsets too.
void IrcRankingList_UpdateOffsets(IrcRankingList *l) {
  if (l->transferRequest) {
    l->transferRequest = 0;
    l->offsetRequest = 1;
  }
  if (!l->offsetRequest) return;
  const s32 r = Mod(l->scroll);
  s32 upper, lower;
  // On a boundary the rows have been redrawn for this scroll, so the base offsets apply without a
  // shift.
  if (r == 0) {
    upper = l->upperBase;
    lower = l->lowerBase;
    l->leaveDirection = l->lastDelta < 0 ? -1 : 1;
    l->atBoundary = 1;
  } else {
    // The shift is measured from the boundary the rows were last drawn for, so the direction is
    // fixed on leaving it and survives a turn within the row. Leaving 48 for 58 shifts by 10, and
    // coming back to 54 shifts by 6, still forward. Leaving 48 for 46 gives r = 22 and a shift of
    // -1.
    if ((l->lastDelta < 0) == (l->leaveDirection < 0) || l->atBoundary) {
      l->atBoundary = 0;
      l->leaveDirection = l->lastDelta < 0 ? -1 : 1;
    }
    // Backwards the offset maps with 23 - r, not 24 - r.
    const s32 shift = l->leaveDirection > 0 ? r : -(ROW - 1 - r);
    upper = l->upperBase + shift;
    lower = l->lowerBase + shift;
  }
  SetOffsets(l, upper, lower);
  l->offsetRequest = 0;
}

s32 IrcRankingList_GetScroll(const IrcRankingList *list) { return list->scroll; }
s32 IrcRankingList_GetScrollMax(const IrcRankingList *list) { return list->scrollMax; }

// ---------------------------------------------------------------- touches

void IrcRankingTouch_Update(IrcRankingTouch *t) {
  u32 x = 0, y = 0;
  // A new contact sets the start, last and moved points together, so no distance is carried over
  // from the previous stroke.
  if (QJL_HIDIsTouchPressed()) {
    QJL_HIDGetTouchPressedPoint(&x, &y);
    t->downX = t->x = t->movedX = (s32)x;
    t->downY = t->y = t->movedY = (s32)y;
    t->dx = t->dy = 0;
    t->held = 0;
  } else if (QJL_HIDIsTouchHeld()) {
    QJL_HIDGetTouchHeldPoint(&x, &y);
    if ((s32)y != t->downY) {
      t->dx = (s32)x - t->movedX;
      t->dy = (s32)y - t->movedY;
      t->movedX = (s32)x;
      t->movedY = (s32)y;
    }
    t->x = (s32)x;
    t->y = (s32)y;
    t->held++;
    // Held at 0 during contact, so the first update after the lift counts 1, the value
    // IrcRankingTouch_GetRelease looks for.
    t->released = 0;
  } else {
    t->released++;
  }
  // A fresh press of UP or DOWN restarts the count that sets the scroll speed; with neither key
  // held the count keeps its value.
  if (GCTX_HIDGetPressedKeys() & KEYS_UP_DOWN) t->keyHeld = 0;
  else if (GCTX_HIDGetHeldKeys() & KEYS_UP_DOWN) t->keyHeld++;
}

// Returns every held key, while the frame count covers just UP and DOWN.
u32 IrcRankingTouch_GetHeldKeys(const IrcRankingTouch *t, u32 *holdFrames) {
  if (holdFrames) *holdFrames = t->keyHeld;
  return GCTX_HIDGetHeldKeys();
}

// With no contact it returns FALSE and leaves the outputs untouched.
BOOL IrcRankingTouch_GetMove(const IrcRankingTouch *t, s32 *dx, s32 *dy) {
  if (!QJL_HIDIsTouchHeld()) return FALSE;
  if (dx) *dx = t->dx;
  if (dy) *dy = t->dy;
  return TRUE;
}

BOOL IrcRankingTouch_GetRelease(const IrcRankingTouch *t, VEC_Vec *vector, u32 *frames) {
  // True for a single frame after a lift, and not while a key is held. With no touch yet the
  // counter also passes 1 once, but the vector is then zero and the fling ignores it.
  if (QJL_HIDIsTouchHeld() || GCTX_HIDGetHeldKeys() || t->released != 1) return FALSE;
  // Start minus end, in fx32: a stroke from y 100 up to 70 gives 30.0, so upward is positive.
  if (vector) *vector = {(t->downX - t->x) * FX_ONE, (t->downY - t->y) * FX_ONE, 0};
  if (frames) *frames = t->held;
  return TRUE;
}

// ---------------------------------------------------------------- the fling

void IrcRankingFling_Start(IrcRankingFling *f, FX_fx32 a, u32 frames) {
  const FX_fx32 size = a < 0 ? -a : a;
  // Too slow a stroke or too long a contact starts nothing and leaves a running fling as it is.
  if (size <= FX_ONE || frames >= IRC_RANKING_FLING_MAX_FRAMES) return;
  f->direction = a < 0 ? -1 : 1;
  const FX_fx32 s = size > SPEED_MAX ? (FX_fx32)SPEED_MAX : size;
  // Maps 1.0 to 60.0 onto 0 to 1.0. A speed of 2.0 gives 4096 / 0x3B000, about 69 in fx32 units.
  f->speed = FX_Div(s - FX_ONE, SPEED_RANGE);
  // Shorter contacts count as quicker: 0 frames gives 1.0, 12 frames about 315 / 4096, and 13
  // frames 0.
  f->quickness = FX_ONE - FX_Div((FX_fx32)frames * FX_ONE, FLING_FRAMES_FX);
  f->pending = 1;
}

// Clears the motion but not a pending request, which the next IrcRankingFling_Update would still
// turn into velocity.
void IrcRankingFling_Stop(IrcRankingFling *f) { f->velocity = 0; }
BOOL IrcRankingFling_IsActive(const IrcRankingFling *f) { return f->velocity != 0; }

// Returns this frame's pixels from the current velocity and then slows it. At 10.0 the move is cut
// to 8 pixels, and the velocity drops to about 9.5.
s32 IrcRankingFling_Step(IrcRankingFling *f) {
  FX_fx32 move = f->velocity * f->direction;
  if (move > STEP_MAX) move = STEP_MAX;
  // Eight pixels is less than a 24-pixel row, so one step can cross at most one boundary.
  if (move < -STEP_MAX) move = -STEP_MAX;
  f->velocity -= FX_MulFunc(f->velocity, DECAY);
  // The decay of a tiny velocity rounds to nothing, so it would never reach 0 by itself. Snapping
  // anything below 1.0 ends the fling.
  if (f->velocity > -FX_ONE && f->velocity < FX_ONE) f->velocity = 0;
  return move >> 12;  // toward minus infinity: backwards one pixel more
}

void IrcRankingFling_Update(IrcRankingFling *f) {
  if (!f->pending) return;
  f->pending = 0;
  // Speed counts in full and quickness by half, times 40. Both at 1.0 give 1.5 x 40 = 60.0, the
  // cap; a held key's first frames give (69 + 157) x 40 = 9040, about 2.2 pixels a frame.
  const FX_fx32 v = FX_MulFunc(f->speed + f->quickness / 2, VELOCITY_SCALE);
  f->velocity = v > VELOCITY_MAX ? (FX_fx32)VELOCITY_MAX : v;
}

// ---------------------------------------------------------------- the rows

namespace {

enum : u32 {
  ROW_TILES_W = 32,
  ROW_TILES_H = 3,
  ROW_TEXT_Y = 5,
  RANK_X = 38,
  NAME_X = 52,
  SCORE_X = 142,
  MET_X = 194,
  MSG_RANK = 5,
  MSG_SCORE = 7,
  MSG_MET = 8,
  WINDOW_PALETTE = 14,
  UPPER_FIRST = 4,
  LOWER_SHIFT = 4,
  SCREEN_ROWS = 24,
  ARC_ICONS = 7,
  FILE_PATTERN = 5,
  ICON_X = 232,
  ICON_SEQUENCE = 1,
  ICON_BG_PRIORITY = 1,
  ICON_PALETTE_BYTE = 32,  // after the bar's palette on the lower screen
  UPPER_ICON_Y = 82,
};
// Row 5 is the first on the lower screen at scroll 0, and its icon lands at -112 + 5 x 24 = 8.
// Earlier rows come out negative.
constexpr s32 LOWER_ICON_Y = -112;
enum : u16 { COLOUR_ROW = 0x0440 };

// The word set must already hold the row's numbers, since the message is expanded here. Text 20
// pixels wide centred on 38 starts at 28. A missing message leaves that column blank.
void PrintCentred(IrcRankingList *l, QJL_Bitmap *b, u32 msg, s32 centre) {
  QJL_StrBuf *raw = l->messages ? QJL_MsgDataLoadStrbufNew(l->messages, msg) : nullptr;
  if (!raw) return;
  QJL_StrBuf *s = QJL_StrBufCreate(32, l->heap);
  QJL_WordSetFormatStrbuf(l->wordSet, s, raw);
  const s32 x = centre - (s32)QJL_FontGetBlockWidth(s, l->font, 0) / 2;
  QJL_TextRendererDrawToBitmapEx(b, x, ROW_TEXT_Y, s, l->font, COLOUR_ROW);
  QJL_StrBufFree(s);
  QJL_StrBufFree(raw);
}

// The row's lead creature on both screens, hidden off them.
void RowIcons(IrcRankingList *l, IrcRankingRow *r, const IrcRankingEntry *e, QJL_ArcTool *icons, u32 index) {
  // Set before any early return, because IrcRankingList_Free would take the cleared value 0 for
  // loaded characters.
  r->iconChars = -1;
  r->baseY[0] = (s16)(UPPER_ICON_Y + ROW * (s32)index);
  r->baseY[1] = (s16)(LOWER_ICON_Y + ROW * (s32)index);
  if (!icons || !l->unit || l->iconCells < 0) return;
  // The characters are loaded once for both screens, and the two actors share the handle.
  r->iconChars = ClActSys_LoadChars(icons, VoskParty_GetIconIndex(e->species, e->form, e->sex, e->egg), FALSE,
                                    CLACT_VRAM_BOTH, l->heap);
  if (r->iconChars < 0) return;
  const u32 palette = VoskIcon_GetPalette(e->species, e->form, e->sex, e->egg);
  for (u32 s = 0; s < 2; s++) {
    if (l->iconPalettes[s] < 0) continue;
    const ClActorSetup setup = {(s16)ICON_X, r->baseY[s], ICON_SEQUENCE, 0, ICON_BG_PRIORITY};
    r->icons[s] = ClActor_Create(l->unit, (u16)r->iconChars, (u16)l->iconPalettes[s], (u16)l->iconCells, &setup,
                                 (u16)s, l->heap);
    if (r->icons[s]) ClActor_SetPalette(r->icons[s], palette, 0);
  }
  // Hides the icons that start off their screen.
  IrcRankingRow_SetScroll(r, 0);
}

// The first three rows of the row screen, offset by each tile frame's base.
void LoadPatterns(IrcRankingList *l, QJL_ArcTool *backgrounds, const u16 *bases) {
  if (!backgrounds) return;
  u32 length = 0;
  void *file = QJL_ArcToolReadHeapNewLZGetLen(backgrounds, FILE_PATTERN, FALSE, l->heap, &length);
  void *screen = nullptr;
  // The 12-byte block header has to lie inside the file before its size is read.
  if (file && QVS_G2dGetUnpackedScreenData(file, &screen) && (const u8 *)screen + 12 <= (const u8 *)file + length) {
    u32 size;  // the block: width, height, colour mode, format (u16 each), size, cells
    std::memcpy(&size, (const u8 *)screen + 8, 4);
    // The cells the file holds, whatever size its block claims.
    const u32 held = (u32)((const u8 *)file + length - ((const u8 *)screen + 12));
    if (size > held) size = held;
    // Cells are two bytes each, and the count is also held to what the pattern arrays can store.
    const u32 n = size / 2 < IRC_RANKING_PATTERN_CELLS ? size / 2 : (u32)IRC_RANKING_PATTERN_CELLS;
    for (u32 i = 0; i < n; i++) {
      u16 c;
      std::memcpy(&c, (const u8 *)screen + 12 + 2 * i, 2);
      // A screen cell keeps its tile number in the low 10 bits, so adding the base moves the tile
      // and keeps flips and palette, provided the sum stays below 1024. Set 0 serves the main
      // engine and set 1 the sub engine.
      for (u32 set = 0; set < 2; set++) l->patterns[set][i] = (u16)(c + (bases ? bases[set] : 0));
    }
  }
  if (file) QJL_HeapFree(file);
}

// Draws the row's text once into its own bitmap, so later redraws just copy it. The entry is kept
// by pointer and must outlive the row.
void RowInit(IrcRankingList *l, IrcRankingRow *r, const IrcRankingEntry *e) {
  r->entry = e;
  r->bitmap = QJL_BitmapCreate(ROW_TILES_W, ROW_TILES_H, 32, l->heap);
  QJL_BitmapFill(r->bitmap, 0);
  // Word slots are filled before the three messages that use them are printed.
  WordSetNumber(l->wordSet, 0, (s32)IrcRankingEntry_GetRank(e), 2, 0, TRUE);
  WordSetNumber(l->wordSet, 2, (s32)IrcRankingEntry_GetScore(e), 3, 0, TRUE);
  WordSetNumber(l->wordSet, 3, (s32)IrcRankingEntry_GetMetCount(e), 3, 0, TRUE);
  PrintCentred(l, r->bitmap, MSG_RANK, RANK_X);
  if (e->name) QJL_TextRendererDrawToBitmapEx(r->bitmap, NAME_X, ROW_TEXT_Y, e->name, l->font, COLOUR_ROW);
  PrintCentred(l, r->bitmap, MSG_SCORE, SCORE_X);
  PrintCentred(l, r->bitmap, MSG_MET, MET_X);
}

// One row into a screen at character row a: its text, its tiles' palette.
void RowDraw(IrcRankingList *l, const IrcRankingRow *r, u32 screen, s32 a) {
  BmpWin *w = l->windows[screen];
  if (!w) return;
  QJL_BitmapCopyArea(r->bitmap, BmpWin_GetBitmap(w), 0, 0, 0, (s16)(a * 8), ROW_TILES_W * 8, ROW_TILES_H * 8, 0);
  const u32 tiles = l->frames[screen * 2];
  // Frames below 4 belong to the main engine and take pattern set 0, whose base matches the tiles
  // loaded there.
  QJL_BGSysLoadScrAreaAll(tiles, l->patterns[tiles < 4 ? 0 : 1], 0, (u8)a, ROW_TILES_W, ROW_TILES_H);
  // Has to follow the screen load, which writes the pattern's own palette numbers into the same
  // cells.
  QJL_BGSysSetScrPaletteNo(tiles, 0, (u8)a, ROW_TILES_W, ROW_TILES_H, IrcRankingEntry_GetColour(r->entry));
}

void ListVBlank(QJL_TCB *, void *work) {
  IrcRankingList *l = (IrcRankingList *)work;
  // Rows are sent and offsets changed within the same blank; otherwise the list would jump by a
  // row for a frame. The offset update comes last because it clears the request tested here.
  if (l->transferRequest)
    for (BmpWin *w : l->windows)
      if (w) BmpWin_FlushChar(w), BmpWin_FlushMap(w);
  if (l->transferRequest)
    for (u8 f : l->frames) QJL_BGSysLoadScr(f);
  IrcRankingList_UpdateOffsets(l);
}

} // namespace

void IrcRankingList_Init(IrcRankingList *list, u8 upperTiles, u8 upperText, u8 lowerTiles, u8 lowerText,
                         QJL_ArcTool *backgrounds, const u16 *rowTileBases, ClActUnit *unit, QJL_MsgData *messages,
                         const IrcRankingData *data, QJL_Font *font, HeapID heap) {
  u32 count = data ? IrcRankingData_GetCount(data) : 0;
  if (count > TRAINER_LOG_ENTRIES) count = TRAINER_LOG_ENTRIES;
  // Has to come before the assignments below, as it clears the structure.
  IrcRankingList_InitScroll(list, upperTiles, upperText, lowerTiles, lowerText, count);
  list->heap = heap;
  list->messages = messages;
  list->font = font;
  list->unit = unit;
  list->wordSet = QJL_WordSetSystemCreateDefault(heap);
  LoadPatterns(list, backgrounds, rowTileBases);
  list->iconPalettes[0] = list->iconPalettes[1] = list->iconCells = -1;
  // Without an actor unit the icon archive stays closed, and the rows show text only.
  QJL_ArcTool *icons = unit ? QJL_ArcSysCreateFileHandle(ARC_ICONS, heap) : nullptr;
  if (icons) {
    list->iconPalettes[0] = ClActSys_LoadPltt(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, ICON_PALETTE_BYTE, heap);
    list->iconPalettes[1] = ClActSys_LoadPltt(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_SUB, ICON_PALETTE_BYTE, heap);
    list->iconCells = ClActSys_LoadCellAnims(icons, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), heap);
  }
  if (count) {
    list->rows = (IrcRankingRow *)QJL_HeapAlloc(heap, count * sizeof(IrcRankingRow), TRUE);
    std::memset(list->rows, 0, count * sizeof(IrcRankingRow));
    for (u32 i = 0; i < count; i++) {
      RowInit(list, &list->rows[i], &data->entries[i]);
      RowIcons(list, &list->rows[i], &data->entries[i], icons, i);
    }
  }
  if (icons) QJL_ArcToolFree(icons);
  list->windows[0] = BmpWin_CreateStatic(upperText, 0, 0, 32, 32, WINDOW_PALETTE, 1);
  list->windows[1] = BmpWin_CreateStatic(lowerText, 0, 0, 32, 32, WINDOW_PALETTE, 1);
  // The first picture is drawn before the blank callback is registered, and the transfer request
  // left by the scroll setup then sends it.
  IrcRankingList_Redraw(list);
  list->vblank = QJL_VBlankTCBAdd(ListVBlank, list, 1);
}

// Draws into memory only; the caller requests the transfer. Both screens are cleared first, so
// rows from the old position do not linger.
void IrcRankingList_Redraw(IrcRankingList *l) {
  for (u32 s = 0; s < 2; s++) {
    QJL_BGSysFillScrArea(l->frames[s * 2], 0, 0, 0, 32, SCREEN_ROWS, 0);
    if (l->windows[s]) QJL_BitmapFill(BmpWin_GetBitmap(l->windows[s]), 0);
  }
  if (!l->rows) return;
  const s32 top = l->topRow;
  // Starts one row above the top so there is something to show while scrolling within a row. The
  // top row sits at tile row 4, and the limit of 24 lets rows up to top + 6, at tile row 22,
  // through.
  for (s32 j = top - 1; j <= top + 9; j++) {
    const s32 a = 3 * (j - top) + (s32)UPPER_FIRST;
    if (j >= 0 && j < (s32)l->count && a >= 0 && a <= (s32)SCREEN_ROWS) RowDraw(l, &l->rows[j], 0, a);
  }
  // The lower screen starts at top + 4, which its base offset of 24 hides while on a boundary, so
  // top + 5 carries on from the upper screen. Row top + 12, at tile row 24, is the last that
  // passes the limit.
  for (s32 i = top + (s32)LOWER_SHIFT; i <= top + 16; i++) {
    const s32 a = 3 * (i - top - (s32)LOWER_SHIFT);
    if (i >= 0 && i < (s32)l->count && a >= 0 && a <= (s32)SCREEN_ROWS) RowDraw(l, &l->rows[i], 1, a);
  }
}

// Gives the newest entry's pixel position, so row 12 returns 288, or -1 when no row is marked.
s32 IrcRankingList_FindSelf(const IrcRankingList *l) {
  for (u32 i = 0; l->rows && i < l->count; i++)
    if (l->rows[i].entry->newest) return (s32)(ROW * i);
  return -1;
}

// The blank callback goes first because it reads the windows and frames. Actors are deleted before
// the characters, palettes and cells they draw with.
void IrcRankingList_Free(IrcRankingList *l) {
  if (l->vblank) QJL_TCBRemove(l->vblank);
  for (BmpWin *w : l->windows)
    if (w) BmpWin_Free(w);
  for (u32 i = 0; l->rows && i < l->count; i++) {
    IrcRankingRow &r = l->rows[i];
    if (r.bitmap) QJL_BitmapFree(r.bitmap);
    for (ClActor *a : r.icons)
      if (a) ClActor_Delete(a);
    if (r.iconChars >= 0) ClActSys_FreeChars((u32)r.iconChars);
  }
  if (l->rows) QJL_HeapFree(l->rows);
  for (s32 p : l->iconPalettes)
    if (p >= 0) ClActSys_FreePltt((u32)p);
  if (l->iconCells >= 0) ClActSys_FreeCellAnims((u32)l->iconCells);
  if (l->wordSet) QJL_WordSetSystemFree(l->wordSet);
  std::memset(l, 0, sizeof *l);
}

} // namespace QZ_NS

// The name entry's keyboard: the alpha and kana layouts with their cursor
// rules, key characters from the keyboard tables, the pulsing highlight and
// the slide between keyboards.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_g2.h"
#include "gx/gx_queue.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/name_entry_box.h"
#include "m2/name_entry_keyboard.h"
#include "m2/name_input_data.h"
#include "m2/print_queue.h"
#include "m2/snd.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Left column and top row, in tiles, of the kana layout's character rows.
QZ_MACHDATA static u32 sKanaRowLeft[3] = {};
QZ_ASSET(QZ_GAME_CODE, "name_entry_keyboard_sKanaRowLeft", sKanaRowLeft, "u32")
QZ_MACHDATA static u32 sKanaRowTop[3] = {};
QZ_ASSET(QZ_GAME_CODE, "name_entry_keyboard_sKanaRowTop", sKanaRowTop, "u32")
// Where the cursor returns to between rows of different shapes.
QZ_MACHDATA static u8 sDefaultKeyMemory[KEY_MEMORY_BYTES] = {};
QZ_ASSET(QZ_GAME_CODE, "name_entry_keyboard_sDefaultKeyMemory", sDefaultKeyMemory, "u8")
// The cursor highlight's phase step a frame.
QZ_MACHDATA static u32 sKeyBlinkStep = 0;
QZ_ASSET(QZ_GAME_CODE, "name_entry_keyboard_sKeyBlinkStep", sKeyBlinkStep, "u32")

namespace {
// The key window starts at tile (3, 5), which is where the 24 and 40 pixels subtracted in
// KeyLayout_PrintKeys come from. Moving the window means changing those too.
enum : u32 {
  ARC = 119,
  SCREEN_KANA = 10,
  SCREEN_ALPHA = 5,
  HIGHLIGHT_PALETTE_FILE = 2,
  LAYER_TEXT = 3,
  LAYER_KEYS = 1,
  LAYER_ALPHA = 2,
  WIN_X = 3,
  WIN_Y = 5,
  WIN_WIDTH = 26,
  WIN_HEIGHT = 15,
  WIN_PALETTE = 15,
  SCREEN_TILES_X = 32,
  SCREEN_TILES_Y = 24,
  ARROW_LEFT = 18,
  ARROW_RIGHT = 19,
  SE_CURSOR = 1352,
  SE_PAGE = 1356,
  SE_REFUSED = 1367,
  SE_SWITCH = 1611,
  PRESSED_STEP = 6553,
  PRESSED_FRAMES = 10,
  SLIDE_DISTANCE = 48,
  SLIDE_STEPS = 7,
  SCROLL_SET_Y = 3,
  PLANE_BACKDROP = 0x20,
  SPACE = 32,
  GLYPH_CHARS = 4,
};
// These bound the searches over a layout. Rows may be shorter than the column count, and the kind
// functions answer KEY_KIND_NONE for the places beyond their end.
enum : u32 { ALPHA_COLUMNS = 13, ALPHA_ROWS = 6, KANA_COLUMNS = 11, KANA_ROWS = 4 };

// Keys in each kana row, with the special keys counted: ten characters and Delete, nine and OK,
// eight between two page keys, then four switch keys and Space.
const u32 kKanaWidth[KANA_ROWS] = {11, 10, 10, 5};

// Made for single steps: anything below 0 goes to the last place and anything past the end to the
// first, so a larger step would not wrap by its remainder.
s32 Wrap(s32 v, s32 count) { return v < 0 ? count - 1 : v >= count ? 0 : v; }

// ---------------------------------------------------------------- alpha layout

u32 AlphaLayout_GetKind(const KeyLayout *, KeyPos p) {
  // Rows 0 to 4 hold thirteen characters each. Row 5 has six keys: four switch keys, Delete and
  // OK.
  if (p.column < 0 || p.row < 0) return KEY_KIND_NONE;
  if (p.row < 5) return p.column < 13 ? (u32)KEY_KIND_CHAR : (u32)KEY_KIND_NONE;
  if (p.row > 5) return KEY_KIND_NONE;
  if (p.column < 4) return KEY_KIND_SWITCH0 + (u32)p.column;
  if (p.column == 4) return KEY_KIND_DELETE;
  if (p.column == 5) return KEY_KIND_OK;
  return KEY_KIND_NONE;
}

// Rectangles are in tiles, with right and bottom one past the key. Column 4 of row 2 gives left
// 11, top 11, right 13, bottom 14, a key two tiles wide and three high.
BOOL AlphaLayout_GetRect(const KeyLayout *l, KeyPos p, KeyRect *r) {
  switch (AlphaLayout_GetKind(l, p)) {
  case KEY_KIND_CHAR: *r = {2 * p.column + 3, 3 * p.row + 5, 2 * p.column + 5, 3 * p.row + 8}; return TRUE;
  case KEY_KIND_DELETE: *r = {15, 20, 22, 23}; return TRUE;
  case KEY_KIND_OK: *r = {22, 20, 29, 23}; return TRUE;
  case KEY_KIND_NONE: return FALSE;
  default: *r = {3 * p.column + 3, 20, 3 * p.column + 6, 23}; return TRUE;
  }
}

// The sideways step wraps within the present row, whose width is 6 at the bottom and 13 elsewhere.
// The row change then starts from the resulting column.
void AlphaLayout_Move(KeyLayout *l, KeyPos *p, KeyPos d) {
  u8 *m = l->memory;
  p->column = Wrap(p->column + d.column, p->row == 5 ? 6 : (s32)ALPHA_COLUMNS);
  if (d.row == 0) return;
  const s32 to = Wrap(p->row + d.row, ALPHA_ROWS);
  // Thirteen columns narrow to six keys, and the column left behind is stored under the key
  // reached. From column 4 the key is 4 * 2 / 3 = 2 and m[2] becomes 4, so leaving key 2 returns
  // to column 4.
  if (to == 5 && p->row != 5) {
    const s32 c = p->column;
    const s32 key = c <= 5 ? c * 2 / 3 : c <= 9 ? 4 : 5;
    m[key] = (u8)c;
    p->column = key;
  } else if (p->row == 5 && to != 5) {
    // The stored column may come from the default data, so one beyond the row falls back to 0.
    p->column = p->column < 6 ? m[p->column] : 0;
    if (p->column >= (s32)ALPHA_COLUMNS) p->column = 0;
  }
  p->row = to;
}

// ---------------------------------------------------------------- kana layout

u32 KanaLayout_GetKind(const KeyLayout *, KeyPos p) {
  // The row is checked before it indexes kKanaWidth, so the order of these tests matters.
  if (p.column < 0 || p.row < 0 || p.row >= (s32)KANA_ROWS || p.column >= (s32)kKanaWidth[p.row]) return KEY_KIND_NONE;
  switch (p.row) {
  case 0: return p.column == 10 ? (u32)KEY_KIND_DELETE : (u32)KEY_KIND_CHAR;
  case 1: return p.column == 9 ? (u32)KEY_KIND_OK : (u32)KEY_KIND_CHAR;
  case 2: return p.column == 0 || p.column == 9 ? (u32)KEY_KIND_PAGE : (u32)KEY_KIND_CHAR;
  default: return p.column == 4 ? (u32)KEY_KIND_SPACE : KEY_KIND_SWITCH0 + (u32)p.column;
  }
}

// The keyboard table's column of a kana character key.
s32 KanaTableColumn(KeyPos p) { return p.row == 2 ? p.column - 1 : p.column; }

// Character keys occur in rows 0 to 2, so the two row tables need no entry for row 3. In row 2 the
// page key takes column 0, and KanaTableColumn shifts the characters back by one.
BOOL KanaLayout_GetRect(const KeyLayout *l, KeyPos p, KeyRect *r) {
  const u32 kind = KanaLayout_GetKind(l, p);
  switch (kind) {
  case KEY_KIND_NONE: return FALSE;
  case KEY_KIND_CHAR: {
    const s32 left = (s32)sKanaRowLeft[p.row] + 2 * KanaTableColumn(p), top = (s32)sKanaRowTop[p.row];
    *r = {left, top, left + 2, top + 3};
    return TRUE;
  }
  case KEY_KIND_DELETE: *r = {25, 8, 29, 11}; return TRUE;
  case KEY_KIND_OK: *r = {24, 12, 29, 15}; return TRUE;
  case KEY_KIND_PAGE: *r = p.column == 0 ? KeyRect{3, 16, 7, 19} : KeyRect{23, 16, 27, 19}; return TRUE;
  case KEY_KIND_SPACE: *r = {15, 20, 27, 23}; return TRUE;
  default: *r = {3 * p.column + 3, 20, 3 * p.column + 6, 23}; return TRUE;
  }
}

// The rows differ in shape, so several keys can lead to one. Where that happens, a slot of the
// memory keeps the column left, and the opposite move reads it back. Slots 11 and 12 hold where
// Space leads in rows 2 and 0.
void KanaLayout_Move(KeyLayout *l, KeyPos *p, KeyPos d) {
  u8 *m = l->memory;
  p->column = Wrap(p->column + d.column, (s32)kKanaWidth[p->row]);
  if (d.row == 0) return;
  const s32 from = p->row, to = Wrap(p->row + d.row, KANA_ROWS), c = p->column;
  s32 n = c;
  // Columns 8 and 9 both lead to 8, and m[8] keeps which it was: going down from 9 stores 9, and
  // coming back up returns to 9. Delete at 10 leads to OK at 9.
  if (from == 0 && to == 1) {
    n = c == 8 || c == 9 ? 8 : c == 10 ? 9 : c;
    if (c >= 4) m[12] = (u8)c, m[11] = (u8)(c < 4 ? 4 : c > 9 ? 9 : c);
    if (c == 8 || c == 9) m[8] = (u8)c;
  } else if (from == 0 && to == 3) {
    // Going up past the top row: columns 1 and 2 land on switch keys 2 and 3, column 0 on the one
    // kept in m[6], and the rest on Space.
    n = c == 0 ? m[6] : c == 1 ? 2 : c == 2 ? 3 : 4;
    if (c >= 4 && c <= 7) m[11] = m[12] = (u8)c;
    if (c == 8 || c == 9) m[8] = m[12] = (u8)c, m[11] = 8;
    if (c == 10) m[12] = 10, m[11] = 9;
  } else if (from == 1 && to == 0) {
    // The reverse of the move down: column 8 returns to the 8 or 9 in m[8], and OK leads to
    // Delete.
    n = c == 8 ? m[8] : c == 9 ? 10 : c;
    if (c == 7 || c == 8) m[9] = (u8)c;
  } else if (from == 1 && to == 2) {
    // Row 2 starts with a page key, so its characters sit one column further right: column 3 goes
    // to 4. Columns 7 and 8 share 8, and m[9] keeps which one was left.
    n = c == 0 ? m[7] : c == 7 || c == 8 ? 8 : c == 9 ? 9 : c + 1;
    if (c == 7 || c == 8) m[9] = (u8)c;
  } else if (from == 2 && to == 1) {
    // The shift is undone on the way up, so column 5 goes to 4. Columns 0 and 1 both lead to 0,
    // and m[7] lets the way down return to the right one.
    n = c <= 1 ? 0 : c == 8 ? m[9] : c == 9 ? 9 : c - 1;
    if (c <= 1) m[7] = (u8)c;
    if (c >= 4) m[11] = m[12] = (u8)c;
  } else if (from == 2 && to == 3) {
    // Columns 1 to 3 go straight to the switch key below, the page key uses m[10], and the rest
    // share Space.
    n = c == 0 ? m[10] : c <= 3 ? c : 4;
    if (c <= 1) m[7] = (u8)c;
    if (c >= 4 && c <= 8) m[11] = m[12] = (u8)c;
    // The right page key is column 9 here, but in row 0 the matching place is Delete at 10, so the
    // two slots differ.
    if (c == 9) m[11] = 9, m[12] = 10;
  } else if (from == 3 && to == 2) {
    // From Space the cursor returns to the column in m[11]; the switch keys go straight up.
    n = c == 4 ? m[11] : c;
    if (c <= 1) m[10] = m[6] = (u8)c;
  } else if (from == 3 && to == 0) {
    // Wraps down to the top row as the mirror of the move from row 0: switch keys 2 and 3 give
    // columns 1 and 2, and Space gives m[12].
    n = c <= 1 ? 0 : c == 2 ? 1 : c == 3 ? 2 : m[12];
    if (c <= 1) m[10] = m[6] = (u8)c;
  }
  // Memory from the kit or a save never places the cursor off its row.
  if (n < 0 || n >= (s32)kKanaWidth[to]) n = 0;
  p->row = to;
  p->column = n;
}

// ---------------------------------------------------------------- keyboard helpers

BOOL UsingTouch() { return GCTX_HIDIsUsingTouch(); }

// The type is passed in because Keyboard_ApplyType may need the table of another type; page and
// shift come from the keyboard and matter to kana alone.
const NameInputKeyboard *TableFor(const Keyboard *kb, u32 type) {
  return NameInputData_GetKeyboard(kb->keyboards, NameEntry_GetLayoutIndex(type, kb->page, kb->shift));
}

u32 ScreenIndex(u32 type) { return type == KEYBOARD_TYPE_KANA ? 0u : 1u; }

// Loads the screen for the type onto the key layer. The copy reads 32 * 24 entries of two bytes,
// 1536 in all, so a smaller screen is not loaded. The entries carry palette numbers, so the
// highlight has to be painted again afterwards.
void CopyKeyScreen(Keyboard *kb, u32 type) {
  const u32 i = ScreenIndex(type);
  if (kb->screens[i] && kb->screenBytes[i] >= 2u * SCREEN_TILES_X * SCREEN_TILES_Y)
    QJL_BGSysLoadScrAreaAll(LAYER_KEYS, kb->screens[i], 0, 0, SCREEN_TILES_X, SCREEN_TILES_Y);
  QJL_BGSysQueueScrLoad(LAYER_KEYS);
  QJL_BGSysSetBGEnabled(LAYER_ALPHA, type != KEYBOARD_TYPE_KANA);
}

// Puts the arrows seven pixels inside the left and right edges, at mid-height less 3: a key from
// row 5 to 8 gives 13 * 4 - 3 = 49. That y is kept for KeyHighlight_Update.
void PlaceArrows(KeyHighlight *hl, const KeyRect &r) {
  const s16 y = (s16)((r.top + r.bottom) * 4 - 3);
  const s16 xs[2] = {(s16)(r.left * 8 + 7), (s16)(r.right * 8 - 7)};
  for (u32 i = 0; i < 2; i++) {
    hl->arrowY[i] = y;
    if (ClActor *a = hl->arrows[i]) {
      ClActor_SetPos(a, xs[i], y);
      ClActor_RestartAnim(a);
      ClActor_SetVisible(a, TRUE);
    }
  }
}

void HideArrows(KeyHighlight *hl) {
  for (ClActor *a : hl->arrows)
    if (a) ClActor_SetVisible(a, FALSE);
}

void Palette(const KeyRect &r, u32 palette, bool both) {
  QJL_BGSysSetScrPaletteNo(LAYER_KEYS, (u8)r.left, (u8)r.top, (u8)(r.right - r.left), (u8)(r.bottom - r.top), palette);
  if (both)
    QJL_BGSysSetScrPaletteNo(LAYER_ALPHA, (u8)r.left, (u8)r.top, (u8)(r.right - r.left), (u8)(r.bottom - r.top),
                             palette);
}

// Repaints from scratch: palette 1 everywhere erases the old highlight, then the marks are laid
// over it. The pressed palette goes last so that it wins on a page or switch key that is already
// marked.
void KeyHighlight_Set(KeyHighlight *hl, u32 mode, const KeyRect *rect, u32 page, u32 type) {
  for (u32 layer : {(u32)LAYER_KEYS, (u32)LAYER_ALPHA}) QJL_BGSysSetScrPaletteNo(layer, 0, 0, 32, 24, 1);
  if (page == 1 && type == KEYBOARD_TYPE_KANA) {
    Palette({3, 16, 7, 19}, 4, false);
    Palette({23, 16, 27, 19}, 4, false);
  }
  // The switch key of the present type stays marked. For type 2 this is tiles 9 to 12, the same
  // rectangle the layouts give that key.
  Palette({(s32)(3 * type + 3), 20, (s32)(3 * type + 6), 23}, 4, true);
  if (rect && mode != KEY_HIGHLIGHT_NONE) {
    hl->rect = *rect;
    if (mode == KEY_HIGHLIGHT_PRESSED) Palette(*rect, 3, true);
    if (!UsingTouch()) PlaceArrows(hl, *rect);
  }
  if (mode == KEY_HIGHLIGHT_NONE || UsingTouch()) HideArrows(hl);
  QJL_BGSysQueueScrLoad(LAYER_KEYS);
  QJL_BGSysQueueScrLoad(LAYER_ALPHA);
  hl->mode = mode;
  hl->page = page;
  hl->type = type;
  hl->active = mode != KEY_HIGHLIGHT_NONE;
  if (hl->active) {
    // A new highlight restarts its pulse, so a key pressed again begins from the same phase.
    std::memset(hl->phase, 0, sizeof hl->phase);
    hl->counter = 0;
  }
}

// Advances the 16-bit phase, which wraps by itself, and mixes each five-bit channel by a cosine
// weight f from 0 to 4096. With a base of 10, a target of 20 and f at 2048, the channel is 10 + 5
// = 15.
u16 KeyHighlight_BlendColor(KeyHighlight *hl, u32 i, u32 step) {
  hl->phase[i] = (u16)(hl->phase[i] + step);
  const s32 f = (FX_CosIdx(hl->phase[i]) + 4096) / 2;
  u16 out = 0;
  for (u32 shift = 0; shift < 15; shift += 5) {
    const s32 b = hl->base[i] >> shift & 31, t = hl->target[i] >> shift & 31;
    out = (u16)(out | ((b + ((t - b) * f >> 12)) & 31) << shift);
  }
  return out;
}

// Runs each frame: it pulses the colours, ends a press, moves the arrows and follows a change of
// keyboard type.
void KeyHighlight_Update(KeyHighlight *hl, u32 type, const KeyRect *rect) {
  if (hl->active) {
    const u32 row = hl->mode == KEY_HIGHLIGHT_PRESSED ? 3 : 2;
    const u32 step = hl->mode == KEY_HIGHLIGHT_PRESSED ? (u32)PRESSED_STEP : sKeyBlinkStep;
    for (u32 i = 0; i < KEY_HIGHLIGHT_COLOURS; i++) {
      hl->current[i] = KeyHighlight_BlendColor(hl, i, step);
      // The destination counts bytes: a palette row is 16 colours of two bytes, so colour 1 of row
      // 3 is at 98.
      QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_MAIN, row * 32 + i * 2, &hl->current[i], 2);
    }
    // Ten steps of 6553 make nearly one full turn of the phase, and the eleventh update ends the
    // press. The highlight then returns to the cursor's rectangle, which need not be the key that
    // was pressed.
    if (hl->mode == KEY_HIGHLIGHT_PRESSED && ++hl->counter > PRESSED_FRAMES)
      KeyHighlight_Set(hl, UsingTouch() ? (u32)KEY_HIGHLIGHT_NONE : (u32)KEY_HIGHLIGHT_CURSOR, rect, hl->page, hl->type);
  }
  // The arrows follow the offset of the alpha layer, which SetSlideLayers moves only when the kana
  // layout takes part.
  const s32 scroll = QJL_BGSysGetBGOffsetY(LAYER_ALPHA);
  const s16 xs[2] = {(s16)(hl->rect.left * 8 + 7), (s16)(hl->rect.right * 8 - 7)};
  for (u32 i = 0; i < 2; i++)
    if (hl->arrows[i]) ClActor_SetPos(hl->arrows[i], xs[i], (s16)(hl->arrowY[i] - 8 * scroll));
  // After a switch the mark must move to the new type's key, and the palettes overwritten by
  // CopyKeyScreen are painted again.
  if (hl->type != type) {
    const KeyRect r = hl->rect;
    KeyHighlight_Set(hl, hl->mode, &r, hl->page, type);
  }
}

// Takes the base colours from entry 16 and the target colours from entry 32, so the file must hold
// 48. They are copied out before it is freed. If it is too small or absent, both sets stay zero.
void KeyHighlight_Init(KeyHighlight *hl, ClActor *const *sprites, HeapID heap) {
  std::memset(hl, 0, sizeof *hl);
  G2dPaletteData *pal = nullptr;
  if (void *file = QJL_G2DIOReadVCLR(ARC, HIGHLIGHT_PALETTE_FILE, &pal, heap)) {
    if (pal && pal->szByte >= 48 * 2) {
      std::memcpy(hl->base, (const u16 *)pal->pRawData + 16, sizeof hl->base);
      std::memcpy(hl->target, (const u16 *)pal->pRawData + 32, sizeof hl->target);
    }
    QJL_HeapFree(file);
  }
  if (sprites) hl->arrows[0] = sprites[ARROW_LEFT], hl->arrows[1] = sprites[ARROW_RIGHT];
}

void KeyHighlight_Clear(KeyHighlight *hl) {
  HideArrows(hl);
  hl->active = FALSE;
}

// ---------------------------------------------------------------- drawing the keys

void KeyLayout_PrintKeys(Keyboard *kb) {
  if (!kb->window) return;
  QJL_Bitmap *bitmap = BmpWin_GetBitmap(kb->window);
  QJL_BitmapFill(bitmap, 0);
  // The loop covers the table's size rather than the layout's; places without a rectangle are
  // passed over below.
  const u32 width = NameInputKeyboard_GetWidth(kb->layout.table), height = NameInputKeyboard_GetHeight(kb->layout.table);
  QJL_StrBuf *glyph = QJL_StrBufCreate(GLYPH_CHARS, kb->heap);
  for (u32 row = 0; row < height; row++)
    for (u32 column = 0; column < width; column++) {
      const KeyPos p = {(s32)column, (s32)row};
      KeyRect r;
      u16 c = 0;
      const u32 kind = KeyLayout_GetChar(&kb->layout, p, &c);
      if (!KeyLayout_GetRect(&kb->layout, p, &r)) continue;
      // Only character and compose keys get a printed glyph; Delete, OK, page, switch and Space
      // keys do not.
      if (kind != KEY_KIND_CHAR && kind != KEY_KIND_COMPOSE0 && kind != KEY_KIND_COMPOSE1) continue;
      if (c == NAME_INPUT_EMPTY) continue;
      QJL_StrBufClear(glyph);
      QJL_StrBufAppend(glyph, c);
      // Centres the glyph on the key in window pixels. An alpha key with left 3 and right 5 and a
      // glyph 10 wide gives 8 + 24 - 24 - 5 - 1 = 2.
      const s32 x = (r.right - r.left) * 4 + r.left * 8 - 24 - QJL_FontGetCharWidth(kb->font, c) / 2 - 1;
      const s32 y = (r.bottom - r.top) * 4 + r.top * 8 - 40 - QJL_FontGetCharHeight(kb->font) / 2;
      PrintQueue_Print(kb->queue, bitmap, x, y, glyph, kb->font);
    }
  QJL_StrBufFree(glyph);
  kb->drawPending = TRUE;
}

// ---------------------------------------------------------------- input

BOOL CursorRect(const Keyboard *kb, KeyRect *r) { return KeyLayout_GetRect(&kb->layout, kb->cursor, r); }

// Does nothing when the cursor is on a place without a key, leaving the former highlight.
void HighlightCursor(Keyboard *kb, u32 mode) {
  KeyRect r;
  if (CursorRect(kb, &r)) KeyHighlight_Set(&kb->highlight, mode, &r, kb->page, kb->type);
}

// The first input after the touch panel only brings the cursor back.
BOOL LeaveTouch(Keyboard *kb) {
  if (!UsingTouch()) return FALSE;
  // The flag must be cleared before highlighting, because KeyHighlight_Set hides the arrows while
  // touch is in use.
  GCTX_HIDSetUsingTouch(FALSE);
  HighlightCursor(kb, KEY_HIGHLIGHT_CURSOR);
  QJL_SndSEPlay(SE_CURSOR);
  return TRUE;
}

// Ignored on the alpha types and when nothing changes, so the keys are not printed again for
// nothing.
void Keyboard_SetKanaPage(Keyboard *kb, u32 page, u8 shift) {
  if (kb->type != KEYBOARD_TYPE_KANA || (page == kb->page && shift == kb->shift)) return;
  kb->page = page;
  kb->shift = shift;
  kb->layout.table = TableFor(kb, kb->type);
  KeyLayout_PrintKeys(kb);
}

// Compares with the type being switched to, not the one shown, so another choice during a slide
// restarts it towards the new type, while the same choice is refused.
BOOL Keyboard_StartSwitch(Keyboard *kb, u32 type) {
  if (type == kb->targetType && kb->sliding) return FALSE;
  if (type == kb->targetType) return FALSE;
  // Either side being kana counts, because the alpha layer then has to appear or disappear and so
  // takes part in the slide and the blend.
  kb->kanaInvolved = type == KEYBOARD_TYPE_KANA || kb->type == KEYBOARD_TYPE_KANA;
  kb->targetType = type;
  kb->slideCounter = kb->slidePhase = 0;
  kb->sliding = TRUE;
  G2_SetBlendAlpha(kb->kanaInvolved ? PLANE_BG1 | PLANE_BG2 | PLANE_BG3 : PLANE_BG1 | PLANE_BG3,
                   PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_BACKDROP, 16, 16);
  return TRUE;
}

// A switch key chosen: the slide starts unless the keyboard is locked.
void SelectSwitch(Keyboard *kb, u32 type) {
  if (kb->locked) {
    QJL_SndSEPlay(SE_REFUSED);
    return;
  }
  if (!Keyboard_StartSwitch(kb, type)) return;
  QJL_SndSEPlay(SE_SWITCH);
  kb->state = KEY_STATE_SWITCHING;
  kb->result = KEYBOARD_RESULT_SWITCH;
}

// Turns a key kind into the result for this frame, along with any character and state change. The
// pressed highlight comes last and so uses the page just chosen.
void Keyboard_Select(Keyboard *kb, u32 kind, u16 c, const KeyRect *selected) {
  switch (kind) {
  case KEY_KIND_CHAR:
    // A place the table leaves empty types nothing.
    if (c == NAME_INPUT_EMPTY) return;
    kb->character = c;
    kb->result = KEYBOARD_RESULT_CHAR;
    // The caller adds the character after this update, so the check for a full name waits for the
    // next one.
    kb->state = KEY_STATE_AFTER_CHAR;
    break;
  case KEY_KIND_DELETE: kb->result = KEYBOARD_RESULT_DELETE; break;
  case KEY_KIND_OK: kb->result = KEYBOARD_RESULT_OK; break;
  case KEY_KIND_PAGE:
    Keyboard_SetKanaPage(kb, kb->page ^ 1, kb->shift);
    QJL_SndSEPlay(SE_PAGE);
    kb->result = KEYBOARD_RESULT_PAGE;
    break;
  case KEY_KIND_SPACE:
    kb->character = SPACE;
    kb->result = KEYBOARD_RESULT_SPACE;
    kb->state = KEY_STATE_AFTER_CHAR;
    break;
  case KEY_KIND_COMPOSE0:
  case KEY_KIND_COMPOSE1:
    kb->character = c;
    kb->result = kind == KEY_KIND_COMPOSE0 ? KEYBOARD_RESULT_COMPOSE0 : KEYBOARD_RESULT_COMPOSE1;
    break;
  case KEY_KIND_NONE: return;
  default: SelectSwitch(kb, kind - KEY_KIND_SWITCH0); break;
  }
  if (selected) KeyHighlight_Set(&kb->highlight, KEY_HIGHLIGHT_PRESSED, selected, kb->page, kb->type);
}

// The character starts at 0 because KeyLayout_GetChar leaves it alone for keys that have none.
void SelectCursor(Keyboard *kb) {
  u16 c = 0;
  const u32 kind = KeyLayout_GetChar(&kb->layout, kb->cursor, &c);
  KeyRect r;
  const BOOL has = CursorRect(kb, &r);
  Keyboard_Select(kb, kind, c, has ? &r : nullptr);
}

// Chooses a key without moving the cursor: B shows Delete as pressed, and the highlight then goes
// back to where the cursor was.
void SelectKind(Keyboard *kb, u32 kind) {
  KeyPos p;
  KeyRect r;
  const BOOL has = KeyLayout_FindKind(&kb->layout, kind, &p) && KeyLayout_GetRect(&kb->layout, p, &r);
  Keyboard_Select(kb, kind, 0, has ? &r : nullptr);
}

BOOL TouchedKey(Keyboard *kb, KeyPos *p) {
  u32 x, y;
  if (!QJL_HIDIsTouchPressed() || !QJL_HIDGetTouchPressedPoint(&x, &y)) return FALSE;
  return KeyLayout_FindAtTouch(&kb->layout, x, y, p);
}

// TRUE keeps Keyboard_Update from reading the keys and buttons in the same frame.
BOOL Keyboard_HandleTouch(Keyboard *kb) {
  KeyPos p;
  if (!TouchedKey(kb, &p)) return FALSE;
  kb->cursor = p;
  GCTX_HIDSetUsingTouch(TRUE);
  HideArrows(&kb->highlight);
  SelectCursor(kb);
  return TRUE;
}

// The step of the direction typed, or Start's zero step after the jump to OK.
BOOL Direction(Keyboard *kb, KeyPos *d, bool slide) {
  // The first match wins in the order up, down, left, right, so a step is never diagonal. During a
  // slide the pressed keys are read instead of the typed ones, and Start is ignored.
  const u32 keys = slide ? GCTX_HIDGetPressedKeys() : GCTX_HIDGetTypedKeys();
  if (keys & KEY_UP) *d = {0, -1};
  else if (keys & KEY_DOWN) *d = {0, 1};
  else if (keys & KEY_LEFT) *d = {-1, 0};
  else if (keys & KEY_RIGHT) *d = {1, 0};
  else if (!slide && (GCTX_HIDGetPressedKeys() & KEY_START)) {
    *d = {0, 0};
    // The cursor jumps here and the zero step then leaves it in place, so the usual move code
    // merely highlights OK. After touch the first press brings the cursor back without the jump.
    if (!UsingTouch()) KeyLayout_FindKind(&kb->layout, KEY_KIND_OK, &kb->cursor);
  } else return FALSE;
  return TRUE;
}

void Keyboard_HandleKeys(Keyboard *kb) {
  KeyPos d;
  if (!Direction(kb, &d, false) || LeaveTouch(kb)) return;
  KeyLayout_Move(&kb->layout, &kb->cursor, d);
  HighlightCursor(kb, KEY_HIGHLIGHT_CURSOR);
  QJL_SndSEPlay(SE_CURSOR);
}

void Keyboard_HandleButtons(Keyboard *kb) {
  const u32 pressed = GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B | KEY_SELECT | KEY_R);
  // Exactly one of the four buttons must be pressed; two in the same frame do nothing.
  if (pressed != KEY_A && pressed != KEY_B && pressed != KEY_SELECT && pressed != KEY_R) return;
  // R acts before LeaveTouch, so it works straight away while touch is in use.
  if (pressed == KEY_R) {
    kb->result = KEYBOARD_RESULT_CYCLE;
    return;
  }
  if (LeaveTouch(kb)) return;
  if (pressed == KEY_A) SelectCursor(kb);
  else if (pressed == KEY_B) SelectKind(kb, KEY_KIND_DELETE);
  else {
    // Select goes through the next type's switch key, so the cursor ends up there and a locked
    // keyboard refuses it like any other switch.
    KeyLayout_FindKind(&kb->layout, KEY_KIND_SWITCH0 + (kb->type + 1) % KEYBOARD_TYPES, &kb->cursor);
    SelectCursor(kb);
  }
}

// Relies on the four switch kinds being consecutive.
bool IsSwitch(u32 kind) { return kind >= KEY_KIND_SWITCH0 && kind <= KEY_KIND_SWITCH3; }

// While a slide runs only the switch keys count, and none when the kana
// layout takes part.
void Keyboard_HandleSlideInput(Keyboard *kb) {
  if (kb->kanaInvolved) return;
  KeyPos p;
  if (TouchedKey(kb, &p)) {
    kb->cursor = p;
    GCTX_HIDSetUsingTouch(TRUE);
    HideArrows(&kb->highlight);
    if (IsSwitch(kb->layout.kind(&kb->layout, p))) SelectCursor(kb);
    return;
  }
  KeyPos d;
  if (Direction(kb, &d, true)) {
    if (LeaveTouch(kb)) return;
    // The move is tried on a copy because it also writes the cursor memory. Unless it ends on a
    // switch key, neither the layout nor the cursor changes.
    KeyLayout trial = kb->layout;
    KeyPos to = kb->cursor;
    KeyLayout_Move(&trial, &to, d);
    if (IsSwitch(trial.kind(&trial, to))) {
      kb->layout = trial;
      kb->cursor = to;
      HighlightCursor(kb, KEY_HIGHLIGHT_CURSOR);
      QJL_SndSEPlay(SE_CURSOR);
    }
  }
  const u32 pressed = GCTX_HIDGetPressedKeys();
  if (pressed & KEY_A) {
    if (LeaveTouch(kb)) return;
    if (IsSwitch(kb->layout.kind(&kb->layout, kb->cursor))) SelectCursor(kb);
  } else if (pressed == KEY_SELECT) {
    if (LeaveTouch(kb)) return;
    // Counts on from the type being switched to, so repeated presses during a slide keep stepping
    // forward.
    KeyLayout_FindKind(&kb->layout, KEY_KIND_SWITCH0 + (kb->targetType + 1) % KEYBOARD_TYPES, &kb->cursor);
    SelectCursor(kb);
  }
}

// Moves to the first key of the same kind in the other layout: a switch key stays on that switch
// key, and a character key goes to the first character. A kind the other layout lacks leaves the
// position as it is.
void KeyLayout_ConvertPos(const KeyLayout *from, const KeyLayout *to, KeyPos *pos) {
  KeyPos p;
  if (KeyLayout_FindKind(to, from->kind(from, *pos), &p)) *pos = p;
}

// The old layout is copied first, since KeyLayout_Init replaces the kind function needed to
// convert the cursor. Between two alpha types the cursor keeps its place, but its memory returns
// to the defaults.
void Keyboard_ApplyType(Keyboard *kb, u32 type) {
  if (type == kb->type) return;
  const KeyLayout old = kb->layout;
  const bool layoutChanges = (type == KEYBOARD_TYPE_KANA) != (kb->type == KEYBOARD_TYPE_KANA);
  kb->type = type;
  KeyLayout_Init(&kb->layout, type, TableFor(kb, type));
  KeyLayout_PrintKeys(kb);
  CopyKeyScreen(kb, type);
  if (layoutChanges) KeyLayout_ConvertPos(&old, &kb->layout, &kb->cursor);
}

void SetSlideLayers(const Keyboard *kb, s32 scroll) {
  QJL_BGSysMoveBGReq(1, SCROLL_SET_Y, scroll);
  QJL_BGSysMoveBGReq(3, SCROLL_SET_Y, scroll);
  if (kb->kanaInvolved) QJL_BGSysMoveBGReq(2, SCROLL_SET_Y, scroll);
}

// The weight falls from 16 at step 0 to 0 at step 7: step 3 gives 16 - 6 = 10. Step 8 would be -2
// and is held at 0.
void SlideWeights(s32 n) {
  const s32 a = 16 - 16 * n / (s32)SLIDE_STEPS;
  G2_ChangeBlendAlpha((u32)(a < 0 ? 0 : a), 16);
}

// One phase step a frame; true when the slide has ended.
BOOL Keyboard_UpdateSlide(Keyboard *kb) {
  const s32 n = kb->slideCounter;
  switch (kb->slidePhase) {
  case 0:
    SetSlideLayers(kb, -(s32)SLIDE_DISTANCE * n / (s32)SLIDE_STEPS);
    SlideWeights(n);
    if (n >= 8) {
      // By now the weight is 0, and the layers go off before their contents are replaced in the
      // next phase.
      QJL_BGSysSetBGEnabled(1, FALSE);
      QJL_BGSysSetBGEnabled(3, FALSE);
      if (kb->kanaInvolved) QJL_BGSysSetBGEnabled(2, FALSE);
      kb->slideCounter = 0;
      kb->slidePhase = 1;
    } else {
      kb->slideCounter++;
    }
    return FALSE;
  case 1:
    SetSlideLayers(kb, -(s32)SLIDE_DISTANCE);
    // The type changes while layers 1 and 3 are off, so the new screen and keys are not seen being
    // put in place.
    Keyboard_ApplyType(kb, kb->targetType);
    kb->slidePhase = 2;
    return FALSE;
  case 2:
    // The way back starts at step 7, fully displaced and with weight 0. Layer 2 comes on for the
    // alpha types alone.
    kb->slideCounter = SLIDE_STEPS;
    QJL_BGSysSetBGEnabled(1, TRUE);
    QJL_BGSysSetBGEnabled(3, TRUE);
    QJL_BGSysSetBGEnabled(2, kb->type != KEYBOARD_TYPE_KANA);
    G2_ChangeBlendAlpha(0, 16);
    kb->slidePhase = 3;
    return FALSE;
  case 3:
    // Counts from 7 down to 0, bringing the offset from -48 back to 0 and the weight back to 16.
    SetSlideLayers(kb, -(s32)SLIDE_DISTANCE * n / (s32)SLIDE_STEPS);
    SlideWeights(n);
    if (n == 0) kb->slidePhase = 4;
    else kb->slideCounter--;
    return FALSE;
  default:
    for (u32 layer = 1; layer <= 3; layer++) QJL_BGSysMoveBGReq(layer, SCROLL_SET_Y, 0);
    kb->kanaInvolved = FALSE;
    G2_BlendNone();
    kb->sliding = FALSE;
    return TRUE;
  }
}

}  // namespace

// ---------------------------------------------------------------- layouts

u32 NameEntry_GetLayoutIndex(u32 type, u32 page, u32 shift) {
  // Kana tables follow the alpha ones, two pages to a shift: shift 1 and page 0 give 3 + 2 + 0 =
  // 5.
  return type < KEYBOARD_TYPE_KANA ? type : 3 + 2 * shift + page;
}

// Binds the layout's functions and sizes and resets the cursor memory. It must run before anything
// asks the layout for a key.
void KeyLayout_Init(KeyLayout *layout, u32 type, const NameInputKeyboard *table) {
  layout->table = table;
  std::memcpy(layout->memory, sDefaultKeyMemory, sizeof layout->memory);
  if (type == KEYBOARD_TYPE_KANA) {
    layout->rect = KanaLayout_GetRect;
    layout->move = KanaLayout_Move;
    layout->kind = KanaLayout_GetKind;
    layout->columns = KANA_COLUMNS;
    layout->rows = KANA_ROWS;
  } else {
    layout->rect = AlphaLayout_GetRect;
    layout->move = AlphaLayout_Move;
    layout->kind = AlphaLayout_GetKind;
    layout->columns = ALPHA_COLUMNS;
    layout->rows = ALPHA_ROWS;
  }
}

BOOL KeyLayout_GetRect(const KeyLayout *layout, KeyPos pos, KeyRect *out) { return layout->rect(layout, pos, out); }

void KeyLayout_Move(KeyLayout *layout, KeyPos *pos, KeyPos delta) { layout->move(layout, pos, delta); }

u32 KeyLayout_GetChar(const KeyLayout *layout, KeyPos pos, u16 *character) {
  const u32 kind = layout->kind(layout, pos);
  if (kind == KEY_KIND_CHAR || kind == KEY_KIND_COMPOSE0 || kind == KEY_KIND_COMPOSE1) {
    // The row count tells the two layouts apart, 4 for kana and 6 for alpha; kana positions need
    // the page key's column taken off before the table lookup.
    const s32 column = layout->rows == (s32)KANA_ROWS ? KanaTableColumn(pos) : pos.column;
    *character = NameInputKeyboard_GetChar(layout->table, (u32)column, (u32)pos.row);
  } else if (kind == KEY_KIND_SPACE) {
    *character = SPACE;
  }
  return kind;
}

// Searches row by row, so a kind with two keys, such as the page key, gives the upper or left one.
// The bounds run one past the layout, where the kind functions answer KEY_KIND_NONE.
BOOL KeyLayout_FindKind(const KeyLayout *layout, u32 kind, KeyPos *out) {
  for (s32 row = 0; row <= layout->rows; row++)
    for (s32 column = 0; column <= layout->columns; column++)
      if (layout->kind(layout, {column, row}) == kind) {
        *out = {column, row};
        return TRUE;
      }
  return FALSE;
}

BOOL KeyLayout_FindAtTouch(const KeyLayout *layout, u32 x, u32 y, KeyPos *out) {
  for (s32 row = 0; row < layout->rows; row++)
    for (s32 column = 0; column < layout->columns; column++) {
      KeyRect r;
      if (!layout->rect(layout, {column, row}, &r)) continue;
      // Both edges are included, so a point on a shared border belongs to the key found first: x =
      // 40 between alpha columns 0 and 1 gives column 0.
      if ((s32)x >= r.left * 8 && (s32)x <= r.right * 8 && (s32)y >= r.top * 8 && (s32)y <= r.bottom * 8) {
        *out = {column, row};
        return TRUE;
      }
    }
  return FALSE;
}

// ---------------------------------------------------------------- keyboard

void Keyboard_Init(Keyboard *kb, u32 type, QJL_Font *font, PrintQueue *queue, NameInputKeyboards *keyboards,
                   ClActor *const *sprites, HeapID heap) {
  // An unknown type falls back to 0. The page, shift and state are not set here, so the keyboard
  // must arrive zeroed.
  if (type >= KEYBOARD_TYPES) type = 0;
  kb->font = font;
  kb->queue = queue;
  kb->heap = heap;
  kb->keyboards = keyboards;
  kb->type = kb->targetType = type;
  // The order must match ScreenIndex, with kana first.
  const u32 files[2] = {SCREEN_KANA, SCREEN_ALPHA};
  for (u32 i = 0; i < 2; i++) {
    void *screen = nullptr;
    kb->screenFiles[i] = QJL_G2DIOReadVSCR(ARC, files[i], FALSE, &screen, heap);
    if (kb->screenFiles[i] && screen) {
      std::memcpy(&kb->screenBytes[i], (const u8 *)screen + G2DIO_SCREEN_SIZE_AT, 4);
      // The entries stay inside the loaded file, so the file is kept until Keyboard_Free.
      kb->screens[i] = (const u16 *)((const u8 *)screen + G2DIO_SCREEN_ENTRIES_AT);
    }
  }
  // The screen goes in before the highlight, which changes palette numbers on it, and the layout
  // is set up before the keys are printed.
  CopyKeyScreen(kb, type);
  KeyHighlight_Init(&kb->highlight, sprites, heap);
  KeyLayout_Init(&kb->layout, type, TableFor(kb, type));
  kb->window = BmpWin_CreateDynamic(LAYER_TEXT, WIN_X, WIN_Y, WIN_WIDTH, WIN_HEIGHT, WIN_PALETTE, FALSE);
  if (kb->window) {
    // The map only reaches the layer's screen buffer: the screen goes out too.
    BmpWin_FlushMap(kb->window);
    QJL_BGSysQueueScrLoad(LAYER_TEXT);
  }
  KeyLayout_PrintKeys(kb);
  HighlightCursor(kb, UsingTouch() ? (u32)KEY_HIGHLIGHT_NONE : (u32)KEY_HIGHLIGHT_CURSOR);
}

// Frees the window and screen files and hides the arrows. The screens pointed into those files, so
// they are cleared with them; the font, queue, tables and sprites are left alone.
void Keyboard_Free(Keyboard *kb) {
  KeyHighlight_Clear(&kb->highlight);
  if (kb->window) BmpWin_Free(kb->window);
  kb->window = nullptr;
  for (void *&f : kb->screenFiles) {
    if (f) QJL_HeapFree(f);
    f = nullptr;
  }
  kb->screens[0] = kb->screens[1] = nullptr;
}

// The lock is read when a switch key is chosen, so a slide already running still finishes.
void Keyboard_SetLocked(Keyboard *kb, BOOL locked) { kb->locked = locked; }

BOOL Keyboard_IsPrintDone(const Keyboard *kb) {
  return !kb->window || !PrintQueue_IsBitmapPending(kb->queue, BmpWin_GetBitmap(kb->window));
}

// Runs one frame and returns true when no printing is outstanding. The result is reset at the
// start, so the caller has to read it before the next update.
BOOL Keyboard_Update(Keyboard *kb, const NameBox *box) {
  kb->result = KEYBOARD_RESULT_NONE;
  switch (kb->state) {
  case KEY_STATE_INPUT:
    if (!Keyboard_HandleTouch(kb)) {
      Keyboard_HandleKeys(kb);
      // Moving the cursor sets no result, so a direction and A in the same frame move first and
      // then choose the key reached.
      if (kb->result == KEYBOARD_RESULT_NONE) Keyboard_HandleButtons(kb);
    }
    break;
  case KEY_STATE_AFTER_CHAR:
    // This state takes one update without reading input. If the character just typed filled the
    // name, the cursor goes to OK and the caller is told.
    if (box && NameBox_IsFull(box)) {
      KeyLayout_FindKind(&kb->layout, KEY_KIND_OK, &kb->cursor);
      HighlightCursor(kb, UsingTouch() ? (u32)KEY_HIGHLIGHT_NONE : (u32)KEY_HIGHLIGHT_CURSOR);
      kb->result = KEYBOARD_RESULT_FULL;
    }
    kb->state = KEY_STATE_INPUT;
    break;
  default:
    // Input comes first, so a switch restarted here already takes its first slide step in this
    // frame.
    Keyboard_HandleSlideInput(kb);
    if (Keyboard_UpdateSlide(kb) && kb->state == KEY_STATE_SWITCHING) kb->state = KEY_STATE_INPUT;
    break;
  }
  KeyRect r;
  // Taken after the input, so the highlight gets the cursor's place in the layout now in force.
  const BOOL has = CursorRect(kb, &r);
  KeyHighlight_Update(&kb->highlight, kb->type, has ? &r : nullptr);
  if (kb->drawPending && Keyboard_IsPrintDone(kb)) {
    if (kb->window) BmpWin_FlushChar(kb->window);
    kb->drawPending = FALSE;
  }
  return !kb->drawPending;
}

u32 Keyboard_GetResult(const Keyboard *kb, u16 *character) {
  // For other results the caller's character is left unchanged, so it should not be read then.
  if (character && (kb->result == KEYBOARD_RESULT_CHAR || kb->result == KEYBOARD_RESULT_COMPOSE_CHAR ||
                    kb->result == KEYBOARD_RESULT_SPACE))
    *character = kb->character;
  return kb->result;
}

u32 Keyboard_GetKanaPage(const Keyboard *kb) { return kb->page; }
u32 Keyboard_GetType(const Keyboard *kb) { return kb->type; }

} // namespace QZ_NS

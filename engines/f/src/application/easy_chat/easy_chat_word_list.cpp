// The sentence editor's word list panel on upper layer 2: the category's
// words in two columns, rows 24 pixels apart, on a ring of 256 pixel rows
// the layer scrolls over (only the rows coming into view are printed), a
// band of five rows shown through window 1, its cursor and arrows.
#include <cstring>
#include <initializer_list>

#include "f/bg_config.h"
#include "f/easy_chat_editor.h"
#include "f/heap.h"
#include "f/sprite.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

namespace QZ_NS {

// The list window is a ring: scrolling moves the layer and prints only the new rows, while
// firstRowY and topIndex together say which word lies where. EasyChatWordListPanel_DrawFirstPage
// must set both before the first scroll.
struct EasyChatWordListPanel {
  EasyChatDisplay *display;
  EasyChatApp *app;
  EasyChatWordList *wordList;
  BgConfig *bgConfig;
  Window list;
  Window scratch;
  Sprite *cursor;
  Sprite *upArrow;
  Sprite *downArrow;
  String *text;
  EasyChatFade fade;
  EasyChatBgScroll scroll;
  // The outside planes and visible windows as they were before the fade in, put back when the fade
  // out is done.
  u32 savedOutside;
  u32 savedWindows;
  // Ring row of the topmost visible words. It is kept modulo 256, which is why a u8 can hold it.
  u8 firstRowY;
  // Index of the word at the top left of the band, always even because a row holds two words.
  u32 topIndex;
  SpriteResourcesHeader header;
};

namespace {

// RING is the list window's 32 tiles in pixels and BAND_WIDTH its 26. As 256 is not a multiple of
// 24, rows do not fall on the same ring positions after each turn, and some get split at the foot.
enum : u32 {
  LAYER = 2,
  PLANE_LAYER = 4,
  PLANES_ALL = 63,
  HEAP = EASY_CHAT_HEAP_DISPLAY,
  PALETTE = 12,
  ROW = 24,
  RING = 256,
  PAGE_WORDS = 10,
  TEXT_COLOUR = 1 << 16 | 2 << 8 | 0,
  WORD_WIDTH = 96,
  BAND_WIDTH = 208,
  ALPHA_FULL = 124,
  ALPHA_FRAMES = 12,
  ANIM_CURSOR = 8,
};

Sprite *NewSprite(EasyChatWordListPanel *p, s32 x, s32 y, u32 priority, u32 anim) {
  Sprite *s = EasyChatDisplay_AddSprite(p->display, &p->header, x, y, priority, 1);
  if (s) {
    Sprite_SetAnim(s, anim);
    Sprite_SetDrawFlag(s, FALSE);
  }
  return s;
}

void Show(Sprite *s, BOOL shown) {
  if (s) Sprite_SetDrawFlag(s, (u8)shown);
}

void ShowArrows(EasyChatWordListPanel *p, BOOL shown) {
  Show(p->upArrow, shown && EasyChat_IsWordListScrollableUp(p->app));
  Show(p->downArrow, shown && EasyChat_IsWordListScrollableDown(p->app));
}

// Word i at ring row y; a row crossing the ring's foot is printed aside
// and copied in two parts.
void PrintWord(EasyChatWordListPanel *p, u32 i, u32 y) {
  String_Clear(p->text);
  EasyChat_GetCategoryWordString(p->app, i, p->text);
  // Even words go left and odd words right; the right column ends at 112 + 96 = 208, the window's
  // full width.
  const u32 x = i % 2 ? 112 : 0;
  // Text is 16 pixels high, so 240 is the last row where it fits whole.
  if (y <= RING - 16) {
    Text_AddPrinterWithParamsAndColor(&p->list, 0, p->text, x, y, TEXT_SPEED_NO_TRANSFER, TEXT_COLOUR, nullptr);
    return;
  }
  Window_FillTilemap(&p->scratch, 0);
  Text_AddPrinterWithParamsAndColor(&p->scratch, 0, p->text, 0, 0, TEXT_SPEED_NO_TRANSFER, TEXT_COLOUR, nullptr);
  const u8 *pixels = (const u8 *)p->scratch.pixels;
  const u16 w = (u16)(p->scratch.width * 8), h = (u16)(p->scratch.height * 8);
  const u16 top = (u16)(RING - y);
  // At y 248, for instance, top is 8: the word's upper 8 pixel rows go to 248-255 and its lower 8
  // to rows 0-7.
  Window_BlitBitmapRect(&p->list, pixels, 0, 0, w, h, (u16)x, (u16)y, WORD_WIDTH, top);
  Window_BlitBitmapRect(&p->list, pixels, 0, top, w, h, (u16)x, 0, WORD_WIDTH, (u16)(16 - top));
}

// Prints words from `first` on, `count` of them, from ring row `y`.
void PrintWords(EasyChatWordListPanel *p, u32 first, u32 count, u32 y) {
  // The row advances after each odd index, so `first` must be even. An odd count simply leaves the
  // last right-hand place empty.
  for (u32 i = first; i < first + count; i++) {
    PrintWord(p, i, y);
    if (i % 2) y = (y + ROW) % RING;
  }
}

// Clears ring rows from `from` up to but not including `to`. From 240 to 8 it wraps, clearing
// 240-255 and then 0-7.
void ClearBand(EasyChatWordListPanel *p, u32 from, u32 to) {
  if (from <= to) {
    Window_FillRectWithColor(&p->list, 0, 0, (u16)from, BAND_WIDTH, (u16)(to - from));
    return;
  }
  Window_FillRectWithColor(&p->list, 0, 0, (u16)from, BAND_WIDTH, (u16)(RING - from));
  Window_FillRectWithColor(&p->list, 0, 0, 0, BAND_WIDTH, (u16)to);
}

}  // namespace

EasyChatWordListPanel *EasyChatWordListPanel_New(EasyChatDisplay *display, EasyChatApp *app,
                                                 EasyChatWordList *wordList) {
  EasyChatWordListPanel *p = (EasyChatWordListPanel *)Heap_Alloc(HEAP, sizeof(EasyChatWordListPanel));
  if (!p) return nullptr;
  // Zeroed so that EasyChatWordListPanel_Free can tell which sprites and text were really made.
  std::memset(p, 0, sizeof *p);
  p->display = display, p->app = app, p->wordList = wordList;
  p->bgConfig = EasyChatDisplay_GetBgConfig(display);
  Window_Init(&p->list);
  Window_Init(&p->scratch);
  Window_Add(p->bgConfig, &p->list, LAYER, 4, 0, 26, 32, PALETTE, 1);
  // The scratch window may share base tile 1 with the list because it is never put on the tilemap
  // or loaded; only its pixels serve, as the source for split words.
  Window_Add(p->bgConfig, &p->scratch, LAYER, 0, 0, 12, 4, PALETTE, 1);
  p->text = String_Init(32, HEAP);
  return p;
}

void EasyChatWordListPanel_Free(EasyChatWordListPanel *p) {
  if (!p) return;
  for (Sprite *s : {p->cursor, p->upArrow, p->downArrow})
    if (s) Sprite_Delete(s);
  if (p->text) String_Free(p->text);
  if (Window_IsInUse(&p->list)) Window_Remove(&p->list);
  if (Window_IsInUse(&p->scratch)) Window_Remove(&p->scratch);
  Heap_Free(p);
}

void EasyChatWordListPanel_Draw(EasyChatWordListPanel *p) {
  // Tile 0 is blanked and the whole map pointed at it, so the area around the list window shows
  // nothing. The window's own tiles start at 1.
  Bg_ClearTilesRange(LAYER, 32, 0, HEAP);
  Bg_FillTilemapRect(p->bgConfig, LAYER, 0, 0, 0, 32, 32, PALETTE);
  Window_FillTilemap(&p->list, 0);
  Window_PutToTilemap(&p->list);
  Window_LoadTiles(&p->list);
  Bg_CopyTilemapBufferToVRAM(p->bgConfig, LAYER);
  EasyChatDisplay_InitSpriteResources(p->display, &p->header, 0, 2);
  p->cursor = NewSprite(p, 72, 56, 3, ANIM_CURSOR);
  p->upArrow = NewSprite(p, 240, 64, 4, 11);
  p->downArrow = NewSprite(p, 240, 144, 4, 10);
  // The layer stays off until EasyChatWordListPanel_StartFadeIn turns it on.
  Bg_ToggleLayer(LAYER, FALSE);
}

void EasyChatWordListPanel_DrawFirstPage(EasyChatWordListPanel *p) {
  Window_FillTilemap(&p->list, 0);
  // With the layer offset at 0, ring row 48 is also screen row 48. Five rows then cover 48 to 168,
  // inside the window band of 46 to 176.
  p->firstRowY = 48;
  p->topIndex = 0;
  Bg_SetOffset(p->bgConfig, LAYER, BG_OP_SET_Y, 0);
  const u32 count = EasyChat_GetCategoryWordCount(p->app);
  PrintWords(p, 0, count < PAGE_WORDS ? count : (u32)PAGE_WORDS, p->firstRowY);
  Window_LoadTiles(&p->list);
}

void EasyChatWordListPanel_MoveCursor(EasyChatWordListPanel *p, u32 pagePos) {
  if (!p->cursor) return;
  // Positions are fixed point with 4096 to the pixel. Page position 3 is the right column of the
  // second row: x 184, y 24 + 56 = 80.
  const VEC_Vec at = {(pagePos % 2 ? 184 : 72) * 4096, (s32)((pagePos / 2) * ROW + 56) * 4096, 0};
  Sprite_SetPosition(p->cursor, &at);
  Sprite_SetAnim(p->cursor, ANIM_CURSOR);
}

void EasyChatWordListPanel_ShowSprites(EasyChatWordListPanel *p, BOOL shown) {
  Show(p->cursor, shown);
  ShowArrows(p, shown);
}

// Positive rows move the view down the list, negative rows up. Only the rows coming into view are
// cleared and printed, then the scroll is set up for EasyChatWordListPanel_StepScroll to run.
void EasyChatWordListPanel_StartScroll(EasyChatWordListPanel *p, s32 rows) {
  if (!rows) return;
  const u32 y = p->firstRowY, count = EasyChat_GetCategoryWordCount(p->app);
  // Adding two ring lengths keeps the sum positive before the modulo: from y 8, one row up gives 8
  // - 24 + 512 = 496, which is ring row 240.
  const u32 newY = (u32)((s32)y + ROW * rows + 2 * (s32)RING) % RING;
  if (rows < 0) {
    ClearBand(p, newY, y);
    const u32 first = (u32)((s32)p->topIndex + 2 * rows);
    PrintWords(p, first, (u32)(-2 * rows), newY);
  } else {
    // The first row below the band lies five rows under its top: with y at 48, one row down clears
    // and prints at 168.
    const u32 from = (y + 5 * ROW) % RING;
    ClearBand(p, from, (from + ROW * (u32)rows) % RING);
    const u32 first = p->topIndex + PAGE_WORDS;
    u32 n = 2 * (u32)rows;
    // The last row may hold a single word. With 13 words and `first` at 12, n drops from 2 to 1.
    if (first + n > count) n = count > first ? count - first : 0;
    PrintWords(p, first, n, from);
  }
  p->firstRowY = (u8)newY;
  p->topIndex = (u32)((s32)p->topIndex + 2 * rows);
  // The new rows must be in VRAM before the layer starts moving towards them.
  Window_LoadTiles(&p->list);
  EasyChatBgScroll_Init(&p->scroll, p->bgConfig, LAYER, TRUE, ROW * rows, 4 * (u32)(rows < 0 ? -rows : rows));
}

// Call repeatedly until it returns TRUE. The arrows are refreshed only then, to match the new top
// row.
BOOL EasyChatWordListPanel_StepScroll(EasyChatWordListPanel *p) {
  if (!EasyChatBgScroll_Run(&p->scroll)) return FALSE;
  ShowArrows(p, TRUE);
  return TRUE;
}

void EasyChatWordListPanel_StartFadeIn(EasyChatWordListPanel *p) {
  // The blend starts with the layer at 0, set before the layer is turned on, so the list does not
  // flash at full strength.
  G2_SetBlendAlpha(PLANE_LAYER, PLANES_ALL, 0, 16);
  Bg_ToggleLayer(LAYER, TRUE);
  G2_SetWnd1InsidePlane(0x1F, TRUE);
  // Both settings must be read before the lines below overwrite them.
  p->savedOutside = G2_GetWndOutsidePlane();
  p->savedWindows = GX_GetVisibleWnd();
  // 0x1B leaves out bit 2, the list's own layer, so the words show only inside window 1 and rows
  // printed outside the band stay hidden.
  G2_SetWndOutsidePlane(0x1B, TRUE);
  G2_SetWnd1Position(0, 46, 255, 176);
  GX_SetVisibleWnd(2);
  EasyChatFade_StartAlpha(&p->fade, PLANE_LAYER, PLANES_ALL, 0, ALPHA_FULL, ALPHA_FRAMES);
}

BOOL EasyChatWordListPanel_IsFadeInDone(EasyChatWordListPanel *p) { return EasyChatFade_IsAlphaDone(&p->fade); }

void EasyChatWordListPanel_StartFadeOut(EasyChatWordListPanel *p) {
  EasyChatFade_StartAlpha(&p->fade, PLANE_LAYER, PLANES_ALL, ALPHA_FULL, 0, ALPHA_FRAMES);
}

// More than a query: once the fade has ended it also hides the layer and restores the saved window
// settings, so it has to be polled until it returns TRUE.
BOOL EasyChatWordListPanel_IsFadeOutDone(EasyChatWordListPanel *p) {
  if (!EasyChatFade_IsAlphaDone(&p->fade)) return FALSE;
  Bg_ToggleLayer(LAYER, FALSE);
  // The saved value packs the five plane bits below the effect flag in bit 5, which the setter
  // takes as separate arguments.
  G2_SetWndOutsidePlane(p->savedOutside & 0x1F, (p->savedOutside >> 5) & 1);
  GX_SetVisibleWnd(p->savedWindows);
  return TRUE;
}

}  // namespace QZ_NS

// The creature index list's upper screen: the wheel of rows turned by the
// scroll counter, labels made for the rows that come into view, the scroll
// bar, the current creature fading in, and the frame's shutters with the
// fades or the carried sprite that start and leave the list.
#include "f/voskzuv_list_display.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/screen_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"
#include "f/voskzuv_list.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"
#include "f/window.h"

namespace QZ_NS {

// The rows' positions: 0 above the top row, 1-9 at rest, 10 below.
QZ_MACHDATA static s32 sRowX[VOSKZUV_LIST_ROW_POSITIONS];
QZ_MACHDATA static s32 sRowY[VOSKZUV_LIST_ROW_POSITIONS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_list_display_sRowX", sRowX, "s32")
QZ_ASSET(QZ_GAME_CODE, "voskzuv_list_display_sRowY", sRowY, "s32")

namespace {

enum : u32 {
  MEMBER_PALETTE = 0,
  MEMBER_FILTERED_PALETTE = 4,
  MEMBER_CHARS = 28,
  MEMBER_BACK_TOP = 38,
  MEMBER_BACK_BOTTOM = 39,
  MEMBER_FRAME_REGIONAL = 40,
  MEMBER_FRAME_NATIONAL = 42,
  MEMBER_SPRITE_PALETTE = 3,
  SPRITE_PALETTE_LINES = 12,
  MSG_SEEN = 0,
  MSG_CAUGHT = 1,
  MSG_BLANK_NAME = 99,
  MSG_RESULTS = 109,
  SOUND_SHUTTER = 1669,
  TRANSITION_STEPS = 4,
  LABEL_FONT = FONT_SUBSCREEN,
  LABEL_COLOURS = 0x030201,
  COUNT_COLOURS = 0x020100,
  NAME_WINDOW_W = 15,
  NAME_WINDOW_H = 2,
  NUMBER_X = 22,
  NAME_X = 49,
  DIGITS = 3,
  DIGIT_SET = 1,
  SCREEN_TILES = 32 * 32,
  ROW_PRIORITY = 32,
  // Blend and brightness planes.
  PLANE_BG0 = 0x01,
  PLANE_BG1 = 0x02,
  PLANE_BG2 = 0x04,
  PLANE_BG3 = 0x08,
  PLANE_OBJ = 0x10,
  PLANE_BD = 0x20,
  LAYER_TEXT = 1,
  LAYER_FRAME = 2,
  LAYER_BACK = 3,
};

struct Members {
  u32 chars, cells, anims;
};
constexpr Members kRow = {81, 79, 80};
constexpr Members kPlaceholder = {111, 109, 110};

// Sprite positions are fixed point with 12 fraction bits, so one pixel is 4096.
constexpr s32 FX32_ONE = 4096;
constexpr s32 CENTRE_ROW = 4, STEP_FRAMES = VOSKZUV_LIST_STEP_FRAMES;
constexpr s32 CREATURE_X = 56, CREATURE_Y = 80, ENTRY_CREATURE_X = 48, ENTRY_CREATURE_Y = 72;
constexpr s32 LABEL_LIST_X = 170, LABEL_LIST_Y = 82, LABEL_ENTRY_X = 172, LABEL_ENTRY_Y = 32;
constexpr s32 THUMB_X = 248, THUMB_Y = 58, THUMB_TRACK = 54, CAUGHT_DX = 54;
constexpr s32 LABEL_DX = 64, LABEL_DY = 8, TEXT_HIDDEN_Y = 192, TEXT_FLOOR = -48;
constexpr s32 ALPHA_FULL = 31, BLEND_FULL = 16, DARK = -16;

// What the helpers share during one call. Context rebuilds it each time; disp is null until
// GraphicsInit has allocated the work.
struct Ctx {
  VoskzuvGraphicData *g;
  const VoskzuvListMainData *d;
  const VoskzuvSortData *sort;
  VoskzuvListDisplay *disp;
  u32 heapId;
};

// Rises to STEP_FRAMES as the counter falls. At rest the counter is 0, which gives full progress,
// so the rows and the fade need no separate resting case.
s32 Progress(const VoskzuvListMainData *d) { return STEP_FRAMES - d->scrollCounter; }

BOOL InList(const VoskzuvSortData *sort, s32 index) { return index >= 0 && index < VoskzuvSort_NumDisplayed(sort); }

BOOL IsBlank(const VoskzuvSortData *sort, s32 index) {
  return VoskzuvSort_DisplayIndexToStatusIndex(sort, index) == (s32)VOSKZUV_BLANK_ROW;
}

// k is the place from the top, 0 to 8, with 4 in the centre. The offset is 0 in the centre, 7
// beside it, 8 next and 9 beyond: k 5 gives 7, k 0 gives 9.
s32 RowPalette(s32 k) {
  const s32 away = k > CENTRE_ROW ? k - CENTRE_ROW : CENTRE_ROW - k;
  return away == 0 ? 0 : away == 1 ? 7 : away == 2 ? 8 : 9;
}

// The centre gets 32 and the outermost rows 40. Steps of two leave an odd number between rows for
// the mark and label, which PlaceRows sets one below their own row.
s32 RowPriority(s32 k) {
  const s32 away = k > CENTRE_ROW ? k - CENTRE_ROW : CENTRE_ROW - k;
  return ROW_PRIORITY + 2 * away;
}

// The product is taken in 64 bits because a fixed-point distance times the progress can pass 32
// bits. With p at STEP_FRAMES the result is exactly the end value, with no rounding left over.
s32 Between(s32 from, s32 to, s32 p) { return from + (s32)((s64)(to - from) * p / STEP_FRAMES); }

Sprite *NewSprite(Ctx &c, SpriteResourcesHeader *header, s32 x, s32 y, u32 priority, u32 anim) {
  const SpriteSetup setup = {c.g->spriteList, header, {x, y, 0}, priority, G2D_VRAM_TYPE_2DMAIN, (s32)c.heapId};
  Sprite *s = SpriteList_Add(&setup);
  if (s) Sprite_SetAnim(s, anim);
  return s;
}

// A set of the row or placeholder members (ids equal to the members); the
// two share the row's palette.
void LoadSpriteSet(Ctx &c, SpriteResource **r, const Members &m, BOOL withPalette) {
  // The ~0 stands in the palette's place for a set that must not load it again. The member numbers
  // double as resource ids, which is how both headers in LoadSprites name the one palette.
  const u32 members[4] = {m.chars, withPalette ? (u32)MEMBER_SPRITE_PALETTE : ~0u, m.cells, m.anims};
  VoskzuvGraphics_LoadSpriteResources(r, c.disp->resources, VoskzuvGraphics_GetVARC(c.g), members, members,
                                      SPRITE_PALETTE_LINES, G2D_VRAM_TYPE_2DMAIN, c.heapId);
}

void LoadSprites(Ctx &c) {
  VoskzuvListDisplay *v = c.disp;
  for (u32 kind = 0; kind < 4; kind++) v->resources[kind] = SpriteResourceCollection_New(2, kind, c.heapId);
  LoadSpriteSet(c, v->rowResources, kRow, TRUE);
  LoadSpriteSet(c, v->placeholderResources, kPlaceholder, FALSE);
  SpriteResourcesHeader_Init(&v->rowHeader, (s32)kRow.chars, (s32)MEMBER_SPRITE_PALETTE, (s32)kRow.cells,
                             (s32)kRow.anims, -1, -1, FALSE, 0, v->resources[0], v->resources[1], v->resources[2],
                             v->resources[3], nullptr, nullptr);
  SpriteResourcesHeader_Init(&v->placeholderHeader, (s32)kPlaceholder.chars, (s32)MEMBER_SPRITE_PALETTE,
                             (s32)kPlaceholder.cells, (s32)kPlaceholder.anims, -1, -1, FALSE, 0, v->resources[0],
                             v->resources[1], v->resources[2], v->resources[3], nullptr, nullptr);
  for (s32 k = 0; k < VOSKZUV_LIST_ROWS; k++) {
    v->rows[k] = NewSprite(c, &v->rowHeader, 0, 0, ROW_PRIORITY, 0);
    // Row, mark and thumb share one header and differ by animation: 0, 1 and 2.
    v->caughtMarks[k] = NewSprite(c, &v->rowHeader, 0, 0, 0, 1);
  }
  v->scrollThumb = NewSprite(c, &v->rowHeader, THUMB_X * FX32_ONE, THUMB_Y * FX32_ONE, 0, 2);
  v->placeholder = NewSprite(c, &v->placeholderHeader, CREATURE_X * FX32_ONE, CREATURE_Y * FX32_ONE, 0, 0);
  if (v->placeholder) {
    Sprite_SetDrawFlag(v->placeholder, FALSE);
    // Translucent, so the blend weights FadeCreature sets apply to it.
    Sprite_SetExplicitOAMMode(v->placeholder, GX_OAM_MODE_XLU);
  }
}

// Turns the list translucent for a carried transition and normal again when an opening one has
// ended. Labels need two tests, since a slot may hold no label or one without text objects.
void ForEachListSprite(VoskzuvListDisplay *v, u32 mode) {
  for (s32 k = 0; k < VOSKZUV_LIST_ROWS; k++) {
    if (v->rows[k]) Sprite_SetExplicitOAMMode(v->rows[k], mode);
    if (v->caughtMarks[k]) Sprite_SetExplicitOAMMode(v->caughtMarks[k], mode);
    if (v->labels[k] && v->labels[k]->fontOAM) FontOAM_SetExplicitOAMMode(v->labels[k]->fontOAM, mode);
  }
  if (v->scrollThumb) Sprite_SetExplicitOAMMode(v->scrollThumb, mode);
}

// ---------------------------------------------------------------- labels

void PrintAt(Window *window, u32 font, const String *text, u32 x, u32 y, u32 speed, u32 colours) {
  if (text) Text_AddPrinterWithParamsAndColor(window, font, text, x, y, speed, colours, nullptr);
}

void PrintNumber(Window *window, u32 font, s32 value, u32 x, u32 y, u32 speed, u32 colours, u32 heapId) {
  // One more than DIGITS, for the terminator. The zero padding keeps numbers three wide: 42 prints
  // as 042.
  String *digits = String_Init(DIGITS + 1, heapId);
  if (!digits) return;
  String_FormatInt(digits, value, DIGITS, PADDING_ZEROES, DIGIT_SET);
  PrintAt(window, font, digits, x, y, speed, colours);
  String_Free(digits);
}

void PrintMessage(Window *window, u32 font, u32 entry, u32 x, u32 y, u32 speed, u32 colours, u32 heapId) {
  String *text = VoskzuvMain_GetMessage(entry, heapId);
  PrintAt(window, font, text, x, y, speed, colours);
  if (text) String_Free(text);
}

// A blank row's label: its number in the list and the blank name.
Window *BlankLabelWindow(Ctx &c, s32 index) {
  Window *window = VoskzuvTextManager_NewWindow(c.g->textManager, NAME_WINDOW_W, NAME_WINDOW_H);
  if (!window) return nullptr;
  PrintNumber(window, LABEL_FONT, index + 1, NUMBER_X, 0, TEXT_SPEED_NO_TRANSFER, LABEL_COLOURS, c.heapId);
  PrintMessage(window, LABEL_FONT, MSG_BLANK_NAME, NAME_X, 0, TEXT_SPEED_NO_TRANSFER, LABEL_COLOURS, c.heapId);
  return window;
}

void FreeLabel(VoskzuvListDisplay *v, s32 slot) {
  if (v->labels[slot]) VoskzuvTextManager_FreeTextData(v->labels[slot]);
  v->labels[slot] = nullptr;
}

// Gives a slot the label for one list index. The old label is freed first, so every early return
// leaves the slot empty, and rows past either end of the list show no text.
void BuildLabel(Ctx &c, s32 slot, s32 index) {
  VoskzuvListDisplay *v = c.disp;
  FreeLabel(v, slot);
  if (!InList(c.sort, index)) return;
  Window *window;
  if (IsBlank(c.sort, index)) {
    window = BlankLabelWindow(c, index);
  } else {
    const VoskzuvStatus *entry =
        VoskzuvSort_StatusIndexToCaughtStatus(c.sort, VoskzuvSort_DisplayIndexToStatusIndex(c.sort, index));
    if (!entry) return;
    window = VoskzuvMain_DisplayNameNumber(c.g, c.sort, c.heapId, (u32)entry->species);
  }
  if (!window) return;
  SpriteResource *palette = v->rowResources[1];
  const VoskzuvTextSetup setup = {c.g->textManager,
                                  window,
                                  palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr,
                                  nullptr,
                                  0,
                                  0,
                                  0,
                                  0,
                                  VOSKZUV_SCREEN_UPPER,
                                  (s32)c.heapId};
  // labelChars is the fixed size measured in LoadScreen, so it must be set before the first label
  // is built. The window only serves to make the text data and is freed straight after.
  v->labels[slot] = VoskzuvTextManager_NextTextDataNew(&setup, (u32)v->labelChars);
  VoskzuvTextManager_FreeWindow(window);
}

void BuildAllLabels(Ctx &c) {
  const s32 current = VoskzuvSort_CurrentDisplayIndex(c.sort);
  // Place k from the top lives in slot (head + k) modulo 9 and shows index current - 4 + k. With
  // head 0 and current 10, slot 0 shows 6, slot 4 shows 10 and slot 8 shows 14.
  for (s32 k = 0; k < VOSKZUV_LIST_ROWS; k++)
    BuildLabel(c, (c.disp->head + k) % VOSKZUV_LIST_ROWS, current - CENTRE_ROW + k);
}

// ---------------------------------------------------------------- the wheel

void ResetRing(Ctx &c) {
  VoskzuvListDisplay *v = c.disp;
  // With the head at 0, slot and place are the same, which is why the rows below are indexed by k
  // alone.
  v->head = 0;
  const s32 current = VoskzuvSort_CurrentDisplayIndex(c.sort);
  for (s32 k = 0; k < VOSKZUV_LIST_ROWS; k++)
    if (v->rows[k]) Sprite_SetDrawFlag(v->rows[k], InList(c.sort, current - CENTRE_ROW + k));
}

// Turns the ring by one place, so only the slot that wraps round needs a new label. It relies on
// the cursor having moved one row since the last draw.
void RotateRing(Ctx &c) {
  VoskzuvListDisplay *v = c.disp;
  const s32 current = VoskzuvSort_CurrentDisplayIndex(c.sort);
  switch (c.d->scrollDir) {
  case VOSKZUV_SCROLL_NEXT: {
    v->head = (v->head + 1) % VOSKZUV_LIST_ROWS;
    // Head 0 becomes 1 and the slot is (1 + 8) % 9 = 0: the old top row goes to the bottom and
    // takes the index four past the cursor.
    const s32 slot = (v->head + 8) % VOSKZUV_LIST_ROWS;
    if (v->rows[slot]) Sprite_SetDrawFlag(v->rows[slot], current + CENTRE_ROW < VoskzuvSort_NumDisplayed(c.sort));
    BuildLabel(c, slot, current + CENTRE_ROW);
    break;
  }
  case VOSKZUV_SCROLL_PREVIOUS:
    // Adding 8 modulo 9 steps back by one without going negative: head 0 becomes 8, and the old
    // bottom row is now the top one.
    v->head = (v->head + 8) % VOSKZUV_LIST_ROWS;
    if (v->rows[v->head]) Sprite_SetDrawFlag(v->rows[v->head], current - CENTRE_ROW >= 0);
    BuildLabel(c, v->head, current - CENTRE_ROW);
    break;
  default:
    // Without a direction the cursor may have jumped anywhere, so every row and label is set again
    // around it while the head stays.
    for (s32 k = 0; k < VOSKZUV_LIST_ROWS; k++) {
      Sprite *row = v->rows[(v->head + k) % VOSKZUV_LIST_ROWS];
      if (row) Sprite_SetDrawFlag(row, InList(c.sort, current - CENTRE_ROW + k));
    }
    BuildAllLabels(c);
    break;
  }
}

void PlaceRows(Ctx &c) {
  VoskzuvListDisplay *v = c.disp;
  const s32 p = Progress(c.d), current = VoskzuvSort_CurrentDisplayIndex(c.sort);
  for (s32 k = 0; k < VOSKZUV_LIST_ROWS; k++) {
    const s32 slot = (v->head + k) % VOSKZUV_LIST_ROWS;
    // The resting position of place k is k + 1. Going to the next row, each comes from the
    // position below, k + 2, so place 8 enters from 10; otherwise it comes from the one above, k,
    // so place 0 enters from 0. At full progress the start no longer matters.
    const s32 from = c.d->scrollDir == VOSKZUV_SCROLL_NEXT ? k + 2 : k, to = k + 1;
    const s32 x = Between(sRowX[from], sRowX[to], p), y = Between(sRowY[from], sRowY[to], p);
    const s32 priority = RowPriority(k), palette = RowPalette(k);
    if (Sprite *row = v->rows[slot]) {
      const VEC_Vec at = {x, y, 0};
      Sprite_SetPosition(row, &at);
      Sprite_SetPriority(row, (u32)priority);
      Sprite_SetExplicitPaletteOffset(row, (u32)palette);
    }
    if (Sprite *mark = v->caughtMarks[slot]) {
      const s32 index = current - CENTRE_ROW + k;
      const VoskzuvStatus *entry =
          InList(c.sort, index) && !IsBlank(c.sort, index)
              ? VoskzuvSort_StatusIndexToCaughtStatus(c.sort, VoskzuvSort_DisplayIndexToStatusIndex(c.sort, index))
              : nullptr;
      Sprite_SetDrawFlag(mark, entry && entry->caughtStatus == VOSKZUV_STATUS_CAUGHT);
      const VEC_Vec at = {x - CAUGHT_DX * FX32_ONE, y, 0};
      Sprite_SetPosition(mark, &at);
      Sprite_SetPriority(mark, (u32)(priority - 1));
      Sprite_SetExplicitPaletteOffset(mark, (u32)palette);
    }
    if (VoskzuvTextData *label = v->labels[slot]) {
      if (!label->fontOAM) continue;
      // Text objects are placed in whole pixels, so the fixed-point position is divided down, then
      // shifted left and up from the row's own position.
      FontOAM_SetXY(label->fontOAM, x / FX32_ONE - LABEL_DX, y / FX32_ONE - LABEL_DY);
      FontOAM_SetPriority(label->fontOAM, (u32)(priority - 1));
      FontOAM_SetExplicitPaletteOffset(label->fontOAM, (u32)palette);
    }
  }
  if (v->scrollThumb) {
    const VEC_Vec at = {THUMB_X * FX32_ONE, THUMB_Y * FX32_ONE + v->thumbStep * current, 0};
    Sprite_SetPosition(v->scrollThumb, &at);
  }
}

void ShowCurrentCreature(Ctx &c) {
  const s32 current = VoskzuvSort_CurrentDisplayIndex(c.sort);
  // The range is tested first, so an empty list never has its index looked up and counts as blank.
  const BOOL blank = !InList(c.sort, current) || IsBlank(c.sort, current);
  if (blank) {
    VoskzuvGraphics_SetVoskelCharHide(c.g, 0);
  } else {
    VoskzuvMain_DisplayVoskelSprite(c.g, c.sort, (u32)VoskzuvSort_CurrentSpecies(c.sort), 2, CREATURE_X, CREATURE_Y);
    // Here 1 shows the creature and 0 hides it, as in the blank case above.
    VoskzuvGraphics_SetVoskelCharHide(c.g, 1);
  }
  if (c.disp->placeholder) Sprite_SetDrawFlag(c.disp->placeholder, blank);
}

// Fades the creature in along with the scroll. Halfway through a step the alpha is 31 / 2 = 15 and
// the blend weights are 8 and 8; the two weights add up to 16 throughout.
void FadeCreature(Ctx &c) {
  const s32 p = Progress(c.d);
  if (VoskelSprite *s = VoskzuvGraphics_GetVoskelSprite(c.g, 0))
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_ALPHA, ALPHA_FULL * p / STEP_FRAMES);
  const s32 first = BLEND_FULL * p / STEP_FRAMES;
  G2_ChangeBlendAlpha((u32)first, (u32)(BLEND_FULL - first));
}

// ---------------------------------------------------------------- loading

void LoadFrame(Ctx &c) {
  VoskzuvListDisplay *v = c.disp;
  const u32 member = VoskzuvSort_IsNationalZuv(c.sort) ? MEMBER_FRAME_NATIONAL : MEMBER_FRAME_REGIONAL;
  void *screen = nullptr;
  // frameTilemap points into this file, so the file is kept until FreeDisplay, after the shutters
  // have finished with it.
  v->frameFile = Graphics_GetScrnDataFromOpenVARC(VoskzuvGraphics_GetVARC(c.g), member, TRUE, &screen, c.heapId);
  u32 bytes;
  const u16 *entries = v->frameFile ? ScreenData_Entries(screen, &bytes) : nullptr;
  // The shutters read whole 32 x 32 maps: a shorter one opens bare.
  v->frameTilemap = entries && bytes >= SCREEN_TILES * 2 ? entries : nullptr;
}

void PrintCounts(Ctx &c) {
  Window *w = &c.g->window;
  const u32 speed = TEXT_SPEED_INSTANT;
  if (c.sort->filtered) {
    PrintMessage(w, FONT_SYSTEM, MSG_RESULTS, 8, 152, speed, COUNT_COLOURS, c.heapId);
    PrintNumber(w, FONT_SYSTEM, VoskzuvSort_NumEncountered(c.sort), 48, 170, speed, COUNT_COLOURS, c.heapId);
    return;
  }
  PrintMessage(w, FONT_SYSTEM, MSG_SEEN, 8, 152, speed, COUNT_COLOURS, c.heapId);
  PrintMessage(w, FONT_SYSTEM, MSG_CAUGHT, 128, 152, speed, COUNT_COLOURS, c.heapId);
  PrintNumber(w, FONT_SYSTEM, VoskzuvSort_NumEncountered(c.sort), 48, 170, speed, COUNT_COLOURS, c.heapId);
  PrintNumber(w, FONT_SYSTEM, VoskzuvSort_NumCaught(c.sort), 180, 170, speed, COUNT_COLOURS, c.heapId);
}

void LoadScreen(Ctx &c) {
  VoskzuvListDisplay *v = c.disp;
  if (c.sort->filtered) {
    VoskzuvGraphics_LoadGraphicVarcPaletteData(c.g, MEMBER_FILTERED_PALETTE, PAL_LOAD_MAIN_BG, 0, 32, c.heapId);
    // Lines 1-15 of the plain palette.
    Graphics_LoadPaletteWithSrcOffsetFromOpenVARC(VoskzuvGraphics_GetVARC(c.g), MEMBER_PALETTE, PAL_LOAD_MAIN_BG, 32,
                                                  32, 15 * 32, c.heapId);
  } else {
    VoskzuvGraphics_LoadGraphicVarcPaletteData(c.g, MEMBER_PALETTE, PAL_LOAD_MAIN_BG, 0, 0, c.heapId);
  }
  VoskzuvGraphics_LoadGraphicVarcCharacterData(c.g, MEMBER_CHARS, c.g->bgConfig, LAYER_BACK, 0, 0, TRUE, c.heapId);
  VoskzuvGraphics_LoadTilemapAt(c.g, MEMBER_BACK_TOP, LAYER_BACK, 0, 0, FALSE, c.heapId);
  VoskzuvGraphics_LoadTilemapAt(c.g, MEMBER_BACK_BOTTOM, LAYER_BACK, 1, 4, FALSE, c.heapId);
  Bg_ScheduleTilemapTransfer(c.g->bgConfig, LAYER_BACK);
  VoskzuvGraphics_LoadGraphicVarcCharacterData(c.g, MEMBER_CHARS, c.g->bgConfig, LAYER_FRAME, 0, 0, TRUE, c.heapId);
  LoadFrame(c);
  PrintCounts(c);
  LoadSprites(c);
  // Every label takes the characters of a full 15 x 2 window.
  if (Window *window = VoskzuvTextManager_NewWindow(c.g->textManager, NAME_WINDOW_W, NAME_WINDOW_H)) {
    v->labelChars = (s32)FontOAM_CalcCharSize(window, VOSKZUV_SCREEN_UPPER, c.heapId);
    VoskzuvTextManager_FreeWindow(window);
  }
  BuildAllLabels(c);
  ResetRing(c);
  const s32 n = VoskzuvSort_NumDisplayed(c.sort);
  // The thumb's travel per row: with 108 rows, 54 * 4096 / 108 = 2048, half a pixel, so the last
  // row puts it 53.5 pixels down. An empty list gets 0 to avoid dividing by zero.
  v->thumbStep = n > 0 ? THUMB_TRACK * FX32_ONE / n : 0;
  PlaceRows(c);
  FadeCreature(c);
}

// ---------------------------------------------------------------- transitions

void ClearText(Ctx &c) {
  Window_FillTilemap(&c.g->window, 0);
  Window_CopyToVRAM(&c.g->window);
  Bg_ClearTilemap(c.g->bgConfig, LAYER_TEXT);
}

void StartTransition(Ctx &c, BOOL leaving, BOOL carried) {
  VoskzuvListDisplay *v = c.disp;
  // Copied so that StepTransition follows the choice made at the start, whatever the data side
  // sets in later frames.
  v->leaving = leaving, v->carried = carried, v->skipFade = c.d->skipFade, v->loadingDone = 0;
  Sound_PlayEffect(SOUND_SHUTTER);
  struct Bands {
    s32 topFrom, topTo, bottomFrom, bottomTo;
  };
  // Leaving runs the opening pair backwards. With skipFade the bands travel between 3 and 12 and
  // between 14 and 20; otherwise both open from 0 and close to 0.
  const Bands bands = v->skipFade ? (leaving ? Bands{3, 12, 14, 20} : Bands{12, 3, 20, 14})
                                  : (leaving ? Bands{3, 0, 14, 0} : Bands{0, 3, 0, 14});
  VoskzuvMain_SetLoadingScreenParams(&v->loadingScreen, c.g->bgConfig, LAYER_FRAME, v->frameTilemap, bands.topFrom,
                                     bands.topTo, bands.bottomFrom, bands.bottomTo, TRANSITION_STEPS);
  if (!leaving && !v->skipFade) Bg_SetOffset(c.g->bgConfig, LAYER_TEXT, BG_OP_SET_Y, TEXT_HIDDEN_Y);
  if (carried) {
    ForEachListSprite(v, GX_OAM_MODE_XLU);
    // Only leaving moves the creature and its label, from their list places to the entry page's;
    // entering with a carried sprite has just the blend and the shutters.
    if (leaving) {
      VoskzuvGraphics_InitTransformation(&v->spriteMove, CREATURE_X, ENTRY_CREATURE_X, CREATURE_Y, ENTRY_CREATURE_Y,
                                         TRANSITION_STEPS);
      VoskzuvGraphics_InitTransformation(&v->labelMove, LABEL_LIST_X, LABEL_ENTRY_X, LABEL_LIST_Y, LABEL_ENTRY_Y,
                                         TRANSITION_STEPS);
    }
    VoskzuvGraphics_InitBlendTransition(&c.g->mainBlend, TRANSITION_STEPS, leaving ? 0 : DARK, leaving ? DARK : 0,
                                        leaving ? BLEND_FULL : 0, leaving ? 0 : BLEND_FULL, PLANE_BG3 | PLANE_BD,
                                        PLANE_BG3 | PLANE_BD, 0);
  } else if (!v->skipFade) {
    // The target comes first and the start second, the reverse of the blend call above. Without a
    // carried sprite, skipFade starts no fade at all and only the shutters move.
    BrightnessController_StartTransition(TRANSITION_STEPS, leaving ? DARK : 0, leaving ? 0 : DARK,
                                         PLANE_BG0 | PLANE_BG3 | PLANE_OBJ | PLANE_BD, BRIGHTNESS_MAIN_SCREEN);
  }
}

// The counts follow the lower band as it opens or closes.
void MoveShutters(Ctx &c) {
  VoskzuvListDisplay *v = c.disp;
  if (v->loadingDone) return;
  VoskzuvLoadingScreen *s = &v->loadingScreen;
  const s32 step = s->step;
  if (VoskzuvMain_LoadingScreenMove(s)) {
    v->loadingDone = 1;
    return;
  }
  // A step count of 0 goes straight to the end value, avoiding a division by zero. From 0 to 14 in
  // four steps, step 3 gives 42 / 4 = 10.
  const s32 bottom = s->steps ? s->bottomStart + s->bottomDelta * step / s->steps : s->bottomStart + s->bottomDelta;
  const s32 offset = 8 * bottom - 112;
  Bg_ScheduleScroll(c.g->bgConfig, LAYER_TEXT, BG_OP_SET_Y, offset < TEXT_FLOOR ? TEXT_FLOOR : offset);
}

BOOL StepTransition(Ctx &c) {
  VoskzuvListDisplay *v = c.disp;
  MoveShutters(c);
  BOOL done;
  if (v->carried) {
    BOOL moved = TRUE;
    if (v->leaving) {
      // Both steps are taken before their results are joined; calling them inside the && would
      // hold the label back until the sprite had finished.
      const BOOL sprite = VoskzuvGraphics_TakeTransformStep(&v->spriteMove);
      const BOOL label = VoskzuvGraphics_TakeTransformStep(&v->labelMove);
      VoskelGraphics_SetCharCenterXY(c.g, v->spriteMove.currentA, v->spriteMove.currentB);
      VoskzuvMain_SetSpeciesLabelPos(c.g, v->labelMove.currentA, v->labelMove.currentB);
      moved = sprite && label;
    }
    const BOOL blended = VoskzuvGraphics_TakeBlendTransitionStep(&c.g->mainBlend);
    done = v->loadingDone && blended && moved;
  } else {
    // skipFade started no brightness change, so there is none to wait for.
    done = v->loadingDone && (v->skipFade || BrightnessController_IsTransitionComplete(BRIGHTNESS_MAIN_SCREEN));
  }
  if (!done) return FALSE;
  if (v->carried && !v->leaving) {
    ForEachListSprite(v, GX_OAM_MODE_NORMAL);
    VoskzuvGraphics_SetVoskzuvSpeciesLabelDraw(c.g, 0);
    VoskzuvGraphics_SetSpeciesLabelGXOamMode(c.g, GX_OAM_MODE_NORMAL);
  } else if (v->carried) {
    // Unlike the full fade below, BG0 and the objects are left out, so the carried creature and
    // label stay lit.
    BrightnessController_SetScreenBrightness(DARK, PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_BD,
                                             BRIGHTNESS_MAIN_SCREEN);
    ClearText(c);
  } else if (v->leaving && !v->skipFade) {
    BrightnessController_SetScreenBrightness(DARK, PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ | PLANE_BD,
                                             BRIGHTNESS_MAIN_SCREEN);
    ClearText(c);
  }
  // Done after ClearText, so the counts don't jump back into view; the layer is handed on
  // unscrolled.
  if (v->leaving && !v->skipFade) Bg_SetOffset(c.g->bgConfig, LAYER_TEXT, BG_OP_SET_Y, 0);
  GX_SetVisibleWnd(0);
  return TRUE;
}

void FreeDisplay(Ctx &c) {
  VoskzuvListDisplay *v = c.disp;
  for (s32 k = 0; k < VOSKZUV_LIST_ROWS; k++) {
    // Sprites and labels go before the resources they draw from, and the resources before the
    // collections that hold them.
    if (v->rows[k]) Sprite_Delete(v->rows[k]);
    if (v->caughtMarks[k]) Sprite_Delete(v->caughtMarks[k]);
    FreeLabel(v, k);
  }
  if (v->scrollThumb) Sprite_Delete(v->scrollThumb);
  if (v->placeholder) Sprite_Delete(v->placeholder);
  VoskzuvGraphics_FreeSpriteResources(v->rowResources, v->resources);
  VoskzuvGraphics_FreeSpriteResources(v->placeholderResources, v->resources);
  for (SpriteResourceCollection *&collection : v->resources)
    if (collection) SpriteResourceCollection_Delete(collection), collection = nullptr;
  if (v->frameFile) Heap_Free(v->frameFile);
  Heap_Free(v);
}

Ctx Context(void *graphics, VoskzuvGraphicsMan *man, const void *data) {
  const VoskzuvListMainData *d = (const VoskzuvListMainData *)data;
  return {((VoskzuvListMainGraphics *)graphics)->graphics, d, d->sort, (VoskzuvListDisplay *)man->work,
          (u32)man->heapId};
}

}  // namespace

s32 VoskzuvListMain_RowX(s32 position) {
  return position >= 0 && position < VOSKZUV_LIST_ROW_POSITIONS ? sRowX[position] : 0;
}
s32 VoskzuvListMain_RowY(s32 position) {
  return position >= 0 && position < VOSKZUV_LIST_ROW_POSITIONS ? sRowY[position] : 0;
}

// Works through one state a call and returns 1 when the list is ready: state 0 allocates, 1 loads
// and starts the transition, 2 steps it to its end.
int VoskzuvListMain_GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  Ctx c = Context(graphics, man, data);
  switch (man->state) {
  case 0: {
    c.disp = (VoskzuvListDisplay *)VoskzuvGraphicsMan_AllocWork(man, sizeof(VoskzuvListDisplay));
    // The state stays 0, so a failed allocation is tried again at the next call.
    if (!c.disp) return 0;
    VoskzuvListDisplay *v = c.disp;
    // Recorded so that GraphicsMain doesn't turn the wheel in its first frame unless the cursor
    // has moved.
    v->shownDisplayIndex = VoskzuvSort_CurrentDisplayIndex(c.sort);
    ShowCurrentCreature(c);
    man->state++;
    return 0;
  }
  case 1:
    LoadScreen(c);
    StartTransition(c, FALSE, c.d->spriteCarried == 1);
    man->state++;
    return 0;
  case 2:
    if (StepTransition(c)) man->state++;
    return 0;
  default:
    // Chooses the planes for the creature's fade; FadeCreature later changes only the weights. It
    // waits for the transition to end, as that may blend other planes.
    G2_SetBlendAlpha(PLANE_BG0, PLANE_BG3, 0, BLEND_FULL);
    return 1;
  }
}

int VoskzuvListMain_GraphicsMain(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  Ctx c = Context(graphics, man, data);
  if (!c.disp || !c.d->displayActive) return 0;
  const s32 current = VoskzuvSort_CurrentDisplayIndex(c.sort);
  if (current != c.disp->shownDisplayIndex) {
    c.disp->shownDisplayIndex = current;
    RotateRing(c);
    ShowCurrentCreature(c);
  }
  PlaceRows(c);
  FadeCreature(c);
  return 0;
}

int VoskzuvListMain_GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  Ctx c = Context(graphics, man, data);
  // No display means that it was never allocated or that state 2 has already freed it, so nothing
  // is left to do.
  if (!c.disp) return 1;
  switch (man->state) {
  case 0: {
    G2_BlendNone();
    const BOOL carried = c.d->spriteCarried == 1;
    if (carried) {
      // Place 4 in the ring is the current row; its position is passed on so that the carried
      // label can start from there.
      const Sprite *centre = c.disp->rows[(c.disp->head + CENTRE_ROW) % VOSKZUV_LIST_ROWS];
      const VEC_Vec *at = centre ? Sprite_GetPosition(centre) : nullptr;
      VoskzuvMain_EntryNameNumber(c.g, c.sort, c.heapId, VoskzuvSort_CurrentStatusIndex(c.sort), at ? at->x : 0,
                                  at ? at->y : 0);
      VoskzuvGraphics_SetSpeciesLabelPriority(c.g, 0);
      if (VoskelSprite *s = VoskzuvGraphics_GetVoskelSprite(c.g, 0))
        VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_ALPHA, ALPHA_FULL);
    }
    StartTransition(c, TRUE, carried);
    man->state++;
    return 0;
  }
  case 1:
    if (StepTransition(c)) man->state++;
    return 0;
  case 2:
    FreeDisplay(c);
    man->work = nullptr;
    return 1;
  default:
    return 1;
  }
}

}  // namespace QZ_NS

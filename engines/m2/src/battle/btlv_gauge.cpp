// The battle's creature status boxes. Bars are drawn by copying 8-pixel
// cells of the parts graphics into each part's characters, so a bar's look
// is one copy per cell whatever its value.
#include "m2/btlv_gauge.h"

#include <cstring>
#include <initializer_list>

#include "fx/fx_trig.h"
#include "g2d/g2d_data.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bitmap.h"
#include "m2/btl_condition.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/btl_vren.h"
#include "m2/btlv_effect.h"
#include "m2/cl_act.h"
#include "m2/edition.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/gauge.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Where each position's box stands, by style (x, y), and the offset that
// takes a box off the screen (x negated on the opponent's side).
QZ_MACHDATA static s16 sPositions[BTLV_GAUGE_POSITIONS][2] = {};
// TablePos picks one of the three place tables by the box's type. The places are where a box
// stands before its slide, not where it comes to rest.
QZ_ASSET(QZ_GAME_CODE, "btlv_gauge_sPositions", sPositions, "s16")
QZ_MACHDATA static s16 sPositionsTriple[BTLV_GAUGE_POSITIONS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_gauge_sPositionsTriple", sPositionsTriple, "s16")
QZ_MACHDATA static s16 sPositionsRotation[BTLV_GAUGE_POSITIONS][2] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_gauge_sPositionsRotation", sPositionsRotation, "s16")
QZ_MACHDATA static s16 sHiddenOffset[2] = {};
// PlaceHidden adds this to the table place and negates x for odd positions, so the two sides leave
// in opposite directions.
QZ_ASSET(QZ_GAME_CODE, "btlv_gauge_sHiddenOffset", sHiddenOffset, "s16")
// Per side, the HP bar's and the status icon's place from the frame.
QZ_MACHDATA static s16 sHpBarOffsets[2][2] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_gauge_sHpBarOffsets", sHpBarOffsets, "s16")
QZ_MACHDATA static s16 sStatusOffsets[2][2] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_gauge_sStatusOffsets", sStatusOffsets, "s16")
QZ_MACHDATA static u8 sPriorities[BTLV_GAUGE_POSITIONS] = {};
// The base priority of a box: its damage strip and EXP bar take it as it is, the numbers, HP bar
// and status icon take base + 1 and the frame base + 2.
QZ_ASSET(QZ_GAME_CODE, "BtlvGauge_CreateActors.sPriorities", sPriorities, "u8")
QZ_MACHDATA static u8 sPrioritiesTriple[BTLV_GAUGE_POSITIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "BtlvGauge_CreateActors.sPrioritiesTriple", sPrioritiesTriple, "u8")
QZ_MACHDATA static u8 sPrioritiesRotation[BTLV_GAUGE_POSITIONS] = {};
QZ_ASSET(QZ_GAME_CODE, "BtlvGauge_CreateActors.sPrioritiesRotation", sPrioritiesRotation, "u8")
// The sprite palettes each position's flash fades.
QZ_MACHDATA static u16 sFlashMasks[BTLV_GAUGE_POSITIONS] = {};
// FlashTask ORs the masks of the boxes taking damage, so one fade covers them all.
QZ_ASSET(QZ_GAME_CODE, "btlv_gauge_sFlashMasks", sFlashMasks, "u16")
QZ_MACHDATA static u16 sStatusSequences[BTLV_GAUGE_STATUSES] = {};
// Indexed by status number. Sequence 0 is reserved for "no icon": SetPartsVisible and
// BtlvGauge_GetStatus both test for it.
QZ_ASSET(QZ_GAME_CODE, "btlv_gauge_sStatusSequences", sStatusSequences, "u16")

namespace {

enum : u32 {
  ARC_BATTLE = 11,
  STATUS_MAPPING = 1,
  DOTS_PER_TILE = 8,
  TASK_PRIORITY = 0,
  SLIDE_STEP = 8,
  SLIDE_FRAMES = 2,
  BLINK_FRAMES = 18,
  SE_COUNT_END = 16,
  FADE_SLOT = 2,  // the main screen's sprites
  FLASH_LEVEL = 8,
  FLASH_COLOUR = 0x0010,
  FLASHES = 3,
  STATUS_PALETTE = 8,
  STATUS_DARK_PALETTE = 9,
  DARK_LEVEL = 8,
  PINCH_FADE_OUT = 8,
  BATTLE_FADE_IN = 24,
  // The angle wraps at 65536, so steps of 1024 make one full swing every 64 frames.
  SHAKE_STEP = 1024,
  // Stored wrapped, as the enum is unsigned; ShakeFrame casts it back to s32 to get -16.
  SHAKE_X = (u32)-16,
  STYLE_SINGLE = 0,
  STYLE_DOUBLE = 1,
  STYLE_TRIPLE = 2,
  STYLE_ROTATION = 3,
  TYPE_PLAIN = 0,
  TYPE_DOUBLE_NEW = 1,
  TYPE_TRIPLE = 2,
  TYPE_ROTATION = 3,
  STUDIO_PLAYBACK = 2,
  CELL_RED = 18,
  // Nine cells, 32 for an empty tile up to 40 for a full one. The HP bar uses the same nine-step
  // scheme from cell 0, once per colour band.
  CELL_EXP = 32,
  CELL_CAUGHT = 27,
  CELL_GENDER = 28,
  // The digits 0 to 9 are cells 41 to 50, directly followed by the blank.
  CELL_DIGIT = 41,
  CELL_BLANK = 51,
  // 53 is a tile with all eight pixels lost and 61 one with none lost; the cells between count the
  // pixels kept.
  CELL_STRIP_LOST = 53,
  CELL_STRIP_KEPT = 61,
  VSK_PARAM_NICKNAME = 115,
  VSK_PARAM_STATUS = 157,
  VSK_PARAM_LEVEL = 158,
  VSK_PARAM_GENDER = 110,
  VSK_PARAM_SPECIES = 5,
  VSK_PARAM_FORM = 111,
  VSK_PARAM_HP = 160,
  VSK_PARAM_MAX_HP = 161,
  VSK_PARAM_GENDER_SHOWN = 173,
  SPECIES_NO_MARK_A = 29,
  SPECIES_NO_MARK_B = 32,
  NAME_WIDTH_TILES = 8,
  NAME_HEIGHT_TILES = 2,
  NAME_WIDE = 48,
  LEVEL_TILES = 3,
};

// Archive 11's members of one box part, by layout (0 plain, 1 triple and
// rotation) and side.
struct PartFiles {
  u16 chars, cells, anims;
};
// Indexed by layout first and then by side; the other parts use the same members on both sides.
constexpr PartFiles FRAME_FILES[2][2] = {{{438, 439, 440}, {435, 436, 437}}, {{444, 445, 446}, {441, 442, 443}}};
constexpr PartFiles NUMBER_FILES = {456, 457, 458};
constexpr PartFiles HP_FILES = {447, 448, 449};
constexpr PartFiles DAMAGE_FILES = {450, 451, 449};
constexpr PartFiles EXP_FILES = {453, 454, 455};

// The heap block behind one running slide. Whoever ends the slide frees it: SlideTask after its
// last step, or RemoveSlide when it is cut short.
struct SlideWork {
  BtlvGauge *set;
  u32 pos;
  u32 left;
};

// The range check for the functions that take a position from outside: a null set or a position
// past the last gives null, which they treat as nothing to do.
BtlvGaugeRec *Rec(BtlvGauge *set, u32 pos) { return set && pos < BTLV_GAUGE_POSITIONS ? &set->gauges[pos] : nullptr; }
u32 StudioMode(const BtlvGauge *set) { return (set->flags & BTLV_GAUGE_STUDIO_MASK) >> BTLV_GAUGE_STUDIO_SHIFT; }
// Covers the HP run, the EXP run and the level-up only. A blinking strip, a shake or a slide does
// not count, and the sound's tail is tested separately in BtlvGauge_IsBusy.
BOOL Animating(const BtlvGaugeRec *g) {
  return (g->flags & (BTLV_GAUGE_HP_RUNNING | BTLV_GAUGE_EXP_RUNNING | BTLV_GAUGE_LEVEL_UP)) != 0;
}

const s16 *TablePos(const BtlvGaugeRec *g, u32 pos) {
  if (g->type == TYPE_TRIPLE) return sPositionsTriple[pos];
  if (g->type == TYPE_ROTATION) return sPositionsRotation[pos];
  return sPositions[pos];
}

void Place(ClActor *a, s32 x, s32 y) {
  if (a) ClActor_SetPos(a, (s16)x, (s16)y);
}

// Every part at the frame's place (x, y).
void PlaceParts(BtlvGauge *, BtlvGaugeRec *g, s32 x, s32 y) {
  // The damage strip is not placed here: BtlvGauge_StartHpChange sets it from the HP bar's
  // position, because its x depends on the old fill.
  Place(g->parts[BTLV_GAUGE_PART_FRAME], x, y);
  if (g->side == 0) {
    // In the triple and rotation layouts the numbers are shown instead of the bar, so they sit
    // higher than in the layouts that show both.
    const s32 ny = g->type == TYPE_PLAIN || g->type == TYPE_DOUBLE_NEW ? 13 : 7;
    Place(g->parts[BTLV_GAUGE_PART_NUMBERS], x + 16, y + ny);
  }
  Place(g->parts[BTLV_GAUGE_PART_HP], x + sHpBarOffsets[g->side][0], y + sHpBarOffsets[g->side][1]);
  Place(g->status, x + sStatusOffsets[g->side][0], y + sStatusOffsets[g->side][1]);
  Place(g->parts[BTLV_GAUGE_PART_EXP], x + 8, y + 21);
}

void PlaceAt(BtlvGauge *set, BtlvGaugeRec *g, u32 pos, s32 dx, s32 dy) {
  const s16 *p = TablePos(g, pos);
  PlaceParts(set, g, p[0] + dx, p[1] + dy);
}

void PlaceHidden(BtlvGauge *set, BtlvGaugeRec *g, u32 pos) {
  const s32 hx = (pos & 1) ? -sHiddenOffset[0] : sHiddenOffset[0];
  PlaceAt(set, g, pos, hx, sHiddenOffset[1]);
}

// One 32-byte cell of the parts graphics into a part's characters.
void PutCell(BtlvGauge *set, const BtlvGaugeRec *g, u32 part, u32 at, u32 cell) {
  // A part that was never made is skipped without error, so the drawing functions can run for a
  // box that lacks some parts.
  if (!g->parts[part] || g->chars[part] < 0 || !set->parts) return;
  // The whole cell must lie inside the loaded graphics: cell 61 needs 62 cells of data. A cell
  // past the end is dropped, leaving the old characters in place.
  if ((cell + 1) * BTLV_GAUGE_CELL_BYTES > set->partsSize) return;
  ClActSys_WriteCharData((u32)g->chars[part], set->parts + cell * BTLV_GAUGE_CELL_BYTES, BTLV_GAUGE_CELL_BYTES,
                         at * BTLV_GAUGE_CELL_BYTES, CLACT_VRAM_MAIN);
}

// The same write as PutCell, but from rendered text pixels instead of the parts graphics.
void PutPixels(const BtlvGaugeRec *g, u32 part, u32 at, const u8 *pixels) {
  if (!g->parts[part] || g->chars[part] < 0) return;
  ClActSys_WriteCharData((u32)g->chars[part], pixels, BTLV_GAUGE_CELL_BYTES, at * BTLV_GAUGE_CELL_BYTES,
                         CLACT_VRAM_MAIN);
}

s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// The bar's value in whole units for its work.
s32 WholeWork(s32 work, s32 max, u32 tiles) {
  if (work == BTLV_GAUGE_WORK_START) return 0;
  // The work value has two scales, chosen by BtlvGauge_Step: 1/256 units when max is below the
  // bar's dot count, whole units otherwise. With six tiles (48 dots), a max of 20 keeps 15 as
  // 3840, and a max of 200 keeps it as 15.
  return max < (s32)(tiles * DOTS_PER_TILE) ? work / 256 : work;
}

void DrawBarCells(BtlvGauge *set, BtlvGaugeRec *g, u32 part, u32 tiles, u32 filled, u32 base) {
  for (u32 i = 0; i < tiles; i++) {
    // Each tile takes what is left of the filled dots, limited to its own eight. With 21 filled,
    // the tiles get 8, 8, 5 and then 0, and that number is added to the base cell.
    const s32 px = Clamp((s32)filled - (s32)(i * DOTS_PER_TILE), 0, DOTS_PER_TILE);
    PutCell(set, g, part, i, base + (u32)px);
  }
}

// The switch between bar and numbers matters only for the triple and rotation types; the other
// boxes show both together, whatever the set's flag says.
BOOL NumbersShown(const BtlvGauge *set, const BtlvGaugeRec *g) {
  return (g->type == TYPE_TRIPLE || g->type == TYPE_ROTATION) && (set->flags & BTLV_GAUGE_NUMBERS_SHOWN);
}

// The HP bar for a work value and goal.
void DrawHpBar(BtlvGauge *set, BtlvGaugeRec *g, s32 work, s32 goal) {
  // The bar is hidden while the numbers stand in for it. ToggleFrame redraws it when it comes
  // back, so skipping it here loses nothing.
  if (g->side == 0 && NumbersShown(set, g)) return;
  const u32 filled = BtlvGauge_FilledDots(work, g->maxHp, goal, BTLV_GAUGE_HP_TILES);
  const s32 whole = WholeWork(work, g->maxHp, BTLV_GAUGE_HP_TILES);
  // The colour follows the running value and not the goal, so the bar changes colour on the way as
  // it drains or fills.
  const u32 band = g->maxHp > 0 ? (u32)HPGauge_GetColor((u32)Clamp(whole, 0, g->maxHp), (u32)g->maxHp) : (u32)HP_COLOR_EMPTY;
  // Nine cells per band, so the band number times 9 is the band's empty cell. Bands past red are
  // drawn with red's cells.
  DrawBarCells(set, g, BTLV_GAUGE_PART_HP, BTLV_GAUGE_HP_TILES, filled, (band > (u32)HP_COLOR_RED ? (u32)HP_COLOR_RED : band) * 9);
}

void DrawExpBar(BtlvGauge *set, BtlvGaugeRec *g, s32 work, s32 goal) {
  // At the top level expNeed is 0, for which BtlvGauge_FilledDots returns 0, so the bar is drawn
  // empty.
  const u32 filled = BtlvGauge_FilledDots(work, g->expNeed, goal, BTLV_GAUGE_EXP_TILES);
  DrawBarCells(set, g, BTLV_GAUGE_PART_EXP, BTLV_GAUGE_EXP_TILES, filled, CELL_EXP);
}

// Current HP right-aligned in three cells, the max left-aligned from the fifth.
void DrawNumbers(BtlvGauge *set, BtlvGaugeRec *g, s32 hp) {
  if (g->side != 0) return;
  hp = Clamp(hp, 0, 999);
  const s32 max = Clamp(g->maxHp, 0, 999);
  // Tens are also drawn when there are hundreds, so 105 keeps its middle zero while 7 gets two
  // blanks before it.
  const BOOL hundreds = hp >= 100, tens = hp >= 10 || hundreds;
  PutCell(set, g, BTLV_GAUGE_PART_NUMBERS, 0, hundreds ? CELL_DIGIT + (u32)(hp / 100) : CELL_BLANK);
  PutCell(set, g, BTLV_GAUGE_PART_NUMBERS, 1, tens ? CELL_DIGIT + (u32)(hp / 10 % 10) : CELL_BLANK);
  PutCell(set, g, BTLV_GAUGE_PART_NUMBERS, 2, CELL_DIGIT + (u32)(hp % 10));
  u32 digits[3], n = 0;
  if (max >= 100) digits[n++] = (u32)(max / 100);
  if (max >= 10) digits[n++] = (u32)(max / 10 % 10);
  digits[n++] = (u32)(max % 10);
  // Unused places are blanked, or digits of a longer earlier max would stay. HP 7 of 35 gives
  // blank, blank, 7, then 3, 5, blank from cell 4 on; cell 3 is left alone.
  for (u32 i = 0; i < 3; i++) PutCell(set, g, BTLV_GAUGE_PART_NUMBERS, 4 + i, i < n ? CELL_DIGIT + digits[i] : CELL_BLANK);
}

// The damage strip: counted from its right end, cells fully lost are 53,
// the partial one 61 - the lost pixels, the rest 61.
void DrawStrip(BtlvGauge *set, BtlvGaugeRec *g, u32 filled) {
  const s32 lost = g->oldDots - (s32)filled;
  for (u32 i = 0; i < BTLV_GAUGE_HP_TILES; i++) {
    // Cell i covers dots [8i, 8i + 8) of the bar, the strip ending at the old end.
    const s32 cellEnd = (s32)((i + 1) * DOTS_PER_TILE) - (s32)((u32)BTLV_GAUGE_HP_TILES * (u32)DOTS_PER_TILE) + g->oldDots;
    const s32 cellStart = cellEnd - DOTS_PER_TILE;
    const s32 barEnd = (s32)filled;
    // With an old end of 40 dots and 29 now filled, the last cell covers 32 to 40 and is fully
    // lost (53). The one before covers 24 to 32 and has lost 3 pixels (61 - 3 = 58). The cells to
    // the left stay 61, even those that begin before the bar does.
    u32 cell = CELL_STRIP_KEPT;
    if (lost > 0 && cellStart >= barEnd && cellEnd <= g->oldDots) cell = CELL_STRIP_LOST;
    else if (lost > 0 && cellEnd > barEnd && cellStart < barEnd) cell = CELL_STRIP_KEPT - (u32)(cellEnd - barEnd);
    PutCell(set, g, BTLV_GAUGE_PART_DAMAGE, i, cell);
  }
}

void DrawName(BtlvGauge *set, BtlvGaugeRec *g, QJL_StrBuf *name) {
  if (!g->parts[BTLV_GAUGE_PART_FRAME] || !set->font || !name) return;
  QJL_Bitmap *bmp = QJL_BitmapCreate(NAME_WIDTH_TILES, NAME_HEIGHT_TILES, BTLV_GAUGE_CELL_BYTES, set->heap);
  // The text colours are global, so they are saved here and put back right after the drawing;
  // otherwise later text would take on the box's colours.
  u8 letter, shadow, background;
  QJL_TextRndGetGlobalColors(&letter, &shadow, &background);
  QJL_TextRndUpdateColorIndexLUT(1, 4, 0);
  const u32 width = QJL_FontGetBlockWidth(name, set->font, 0);
  // A name wider than 48 pixels starts at x 2 instead of 8, to fit more of it in the 64-pixel
  // bitmap.
  QJL_TextRendererDrawToBitmap(bmp, width > NAME_WIDE ? 2 : 8, 5, name, set->font);
  QJL_TextRndUpdateColorIndexLUT(letter, shadow, background);
  const u8 *px = QJL_BitmapGetPixelData(bmp);
  // The frame's characters hold the name in two runs of rows eight tiles wide. On side 0, seven
  // columns go to tiles 1 to 7 and 9 to 15 and the last to 32 and 40. On side 1, six columns go to
  // 2 to 7 and 10 to 15 and the last two to 32, 33, 40 and 41.
  const u32 first = g->side == 0 ? 0 : 1, cols = g->side == 0 ? 7 : 6;
  for (u32 row = 0; row < NAME_HEIGHT_TILES; row++) {
    for (u32 c = 0; c < cols; c++)
      PutPixels(g, BTLV_GAUGE_PART_FRAME, 1 + first + c + row * 8, px + (row * 8 + c) * BTLV_GAUGE_CELL_BYTES);
    for (u32 c = cols; c < NAME_WIDTH_TILES; c++)
      PutPixels(g, BTLV_GAUGE_PART_FRAME, 32 + (c - cols) + row * 8, px + (row * 8 + c) * BTLV_GAUGE_CELL_BYTES);
  }
  QJL_BitmapFree(bmp);
}

void DrawLevel(BtlvGauge *set, BtlvGaugeRec *g) {
  if (!g->parts[BTLV_GAUGE_PART_FRAME] || !set->font) return;
  QJL_StrBuf *s = QJL_StrBufCreate(8, set->heap);
  QJL_WordSetFormatNumber(s, g->level, 3, 0, TRUE);
  QJL_Bitmap *bmp = QJL_BitmapCreate(LEVEL_TILES, NAME_HEIGHT_TILES, BTLV_GAUGE_CELL_BYTES, set->heap);
  QJL_TextRendererDrawToBitmap(bmp, 0, 5, s, set->font);
  const u8 *px = QJL_BitmapGetPixelData(bmp);
  // The level follows the name's second run and the gender mark: tiles 35 to 37 and 43 to 45 on
  // side 0, one further right on side 1, where the name takes two columns of that run.
  const u32 at = g->side == 0 ? 35 : 36;
  for (u32 row = 0; row < NAME_HEIGHT_TILES; row++)
    for (u32 c = 0; c < LEVEL_TILES; c++)
      PutPixels(g, BTLV_GAUGE_PART_FRAME, at + c + row * 8, px + (row * LEVEL_TILES + c) * BTLV_GAUGE_CELL_BYTES);
  QJL_BitmapFree(bmp);
  QJL_StrBufFree(s);
}

void DrawMarks(BtlvGauge *set, BtlvGaugeRec *g, BOOL wild) {
  const u32 at = g->side == 0 ? 33 : 34;
  for (u32 row = 0; row < 2; row++) {
    // Each mark is two cells, one above the other: gender 1 uses cells 30 and 31. A gender of 2 or
    // more means no mark and blanks both, clearing what an earlier creature left.
    const u32 cell = g->gender < 2 ? CELL_GENDER + g->gender * 2 + row : CELL_BLANK;
    PutCell(set, g, BTLV_GAUGE_PART_FRAME, at + row * 8, cell);
  }
  const BOOL caught = g->side == 1 && wild && g->caught;
  // Tile 9 is free only on side 1, where the name's second row starts at tile 10; on side 0 it
  // belongs to the name.
  if (g->side == 1 && wild) PutCell(set, g, BTLV_GAUGE_PART_FRAME, 9, caught ? CELL_CAUGHT : CELL_BLANK);
}

void DrawHpAtOnce(BtlvGauge *set, BtlvGaugeRec *g) {
  // Starting from the marker with no change and speed 0, the step only converts the HP to the
  // scale its max calls for. It works on a local value, so a run in progress in hpWork is not
  // disturbed.
  s32 work = BTLV_GAUGE_WORK_START;
  BOOL done;
  const s32 v = BtlvGauge_Step(g->hp, g->maxHp, 0, &work, BTLV_GAUGE_HP_TILES, 0, &done);
  (void)v;
  DrawHpBar(set, g, work, g->hp);
}

void DrawExpAtOnce(BtlvGauge *set, BtlvGaugeRec *g) {
  if (!g->parts[BTLV_GAUGE_PART_EXP]) return;
  s32 work = BTLV_GAUGE_WORK_START;
  BOOL done;
  BtlvGauge_Step(g->exp, g->expNeed, 0, &work, BTLV_GAUGE_EXP_TILES, 0, &done);
  DrawExpBar(set, g, work, g->exp);
}

// The HP parts as the toggle leaves them: numbers or bar.
void ShowHpParts(BtlvGauge *set, BtlvGaugeRec *g) {
  const BOOL shown = (g->flags & BTLV_GAUGE_VISIBLE) != 0;
  // In the plain and double types the bar and the numbers are both on; in the triple and rotation
  // types exactly one of them is, by the toggle. Side 1 never shows numbers.
  const BOOL numbers = g->side == 0 && NumbersShown(set, g);
  if (g->parts[BTLV_GAUGE_PART_HP]) ClActor_SetVisible(g->parts[BTLV_GAUGE_PART_HP], shown && !numbers);
  if (g->parts[BTLV_GAUGE_PART_NUMBERS]) {
    const BOOL plain = g->type == TYPE_PLAIN || g->type == TYPE_DOUBLE_NEW;
    ClActor_SetVisible(g->parts[BTLV_GAUGE_PART_NUMBERS], shown && g->side == 0 && (plain || numbers));
  }
}

s32 OldDots(const BtlvGaugeRec *g) {
  // BtlvGauge_FilledDots expects a work value, so HP with a max below the bar's dot count must
  // first be scaled by 256, as BtlvGauge_Step does.
  return (s32)BtlvGauge_FilledDots(g->maxHp < (s32)(BTLV_GAUGE_HP_TILES * 8) ? g->hp * 256 : g->hp, g->maxHp, g->hp,
                                   BTLV_GAUGE_HP_TILES);
}

void SlideTask(QJL_TCB *task, void *work) {
  SlideWork *w = (SlideWork *)work;
  BtlvGaugeRec *g = &w->set->gauges[w->pos];
  // Side 0 slides left and side 1 right, 8 pixels a frame for two frames, so a box comes to rest
  // 16 pixels from its table place. The steps are relative, so the parts must have been placed
  // before the task starts.
  const s32 dx = g->side == 0 ? -(s32)SLIDE_STEP : (s32)SLIDE_STEP;
  for (u32 part : {BTLV_GAUGE_PART_FRAME, BTLV_GAUGE_PART_HP, BTLV_GAUGE_PART_EXP, BTLV_GAUGE_PART_NUMBERS}) {
    if (part == BTLV_GAUGE_PART_NUMBERS && g->side != 0) continue;
    if (ClActor *a = g->parts[part]) ClActor_SetPos(a, (s16)(a->x + dx), a->y);
  }
  if (g->status) ClActor_SetPos(g->status, (s16)(g->status->x + dx), g->status->y);
  if (--w->left == 0) {
    // The handle is cleared before the work is freed, or RemoveSlide would later fetch and free
    // the same block again.
    g->slideTask = nullptr;
    QJL_TCBRemove(task);
    QJL_HeapFree(w);
  }
}

void RemoveSlide(BtlvGaugeRec *g) {
  if (!g->slideTask) return;
  // The work block is fetched while the task still exists, since it is reached only through the
  // task. The parts stay wherever the slide had brought them; callers that need an exact place set
  // it afterwards.
  void *w = QJL_TCBGetData(g->slideTask);
  QJL_TCBRemove(g->slideTask);
  QJL_HeapFree(w);
  g->slideTask = nullptr;
}

void SetPartsVisible(BtlvGauge *set, BtlvGaugeRec *g, BOOL on) {
  if (g->parts[BTLV_GAUGE_PART_FRAME]) ClActor_SetVisible(g->parts[BTLV_GAUGE_PART_FRAME], on);
  if (g->parts[BTLV_GAUGE_PART_EXP]) ClActor_SetVisible(g->parts[BTLV_GAUGE_PART_EXP], on);
  // Showing a box must not bring up an icon for a creature without a status, nor one hidden by
  // BtlvGauge_HideStatus.
  if (g->status) ClActor_SetVisible(g->status, on && ClActor_GetSequence(g->status) != 0 &&
                                               !(g->flags & BTLV_GAUGE_STATUS_HIDDEN));
  // The strip is only ever hidden here. Turning it on is left to BtlvGauge_StartHpChange and
  // BlinkFrame, as it belongs to damage.
  if (!on && g->parts[BTLV_GAUGE_PART_DAMAGE]) ClActor_SetVisible(g->parts[BTLV_GAUGE_PART_DAMAGE], FALSE);
  ShowHpParts(set, g);
}

void Show(BtlvGauge *set, BtlvGaugeRec *g, u32 pos, BOOL wild, QJL_StrBuf *name) {
  // The contents are drawn while the parts may still be hidden, so the box does not appear with
  // the previous creature's data.
  DrawHpAtOnce(set, g);
  DrawExpAtOnce(set, g);
  DrawName(set, g, name);
  DrawMarks(set, g, wild);
  DrawNumbers(set, g, g->hp);
  DrawLevel(set, g);
  g->flags |= BTLV_GAUGE_SHOWN | BTLV_GAUGE_VISIBLE;
  SetPartsVisible(set, g, TRUE);
  RemoveSlide(g);
  QJL_TCBMgr *tasks = BtlvEffect_GetTCBManager();
  // Without a task manager the box just stays at its table place.
  if (!tasks) return;
  SlideWork *w = (SlideWork *)QJL_HeapAlloc(set->heap, sizeof(SlideWork), TRUE);
  *w = {set, pos, SLIDE_FRAMES};
  g->slideTask = QJL_TCBMgrAddTask(tasks, SlideTask, w, TASK_PRIORITY);
  // No task took the block over, so it is freed here.
  if (!g->slideTask) QJL_HeapFree(w);
}

void SetStatusIcon(BtlvGauge *set, BtlvGaugeRec *g, u32 status) {
  const u16 seq = status > 0 && status < BTLV_GAUGE_STATUSES ? sStatusSequences[status] : 0;
  // Studio playback makes no icon actors, so the sequence is only remembered for
  // BtlvGauge_GetStatus to report.
  if (StudioMode(set) == STUDIO_PLAYBACK) {
    g->storedStatus = status ? seq : (u16)BTLV_GAUGE_NO_STATUS;
    return;
  }
  if (!g->status) return;
  if (status == 0 || status >= BTLV_GAUGE_STATUSES) {
    ClActor_SetVisible(g->status, FALSE);
    // Sequence 0 marks the icon as empty, which keeps SetPartsVisible from showing it again later.
    ClActor_SetSequence(g->status, 0);
    return;
  }
  ClActor_SetSequence(g->status, seq);
  // The sequence is set even when the icon may not be seen yet, so that a later SetPartsVisible
  // can bring up the right one.
  ClActor_SetVisible(g->status, (g->flags & BTLV_GAUGE_VISIBLE) && !(g->flags & BTLV_GAUGE_STATUS_HIDDEN));
}

// Works on a record that was never filled too, since null actors and handles of -1 are passed
// over; CreateActors relies on this. The slide goes first because its task moves these actors. The
// status icon's graphics belong to the set and are not freed here.
void DeleteActors(BtlvGaugeRec *g) {
  RemoveSlide(g);
  for (u32 p = 0; p < BTLV_GAUGE_PARTS; p++) {
    if (g->parts[p]) ClActor_Delete(g->parts[p]);
    g->parts[p] = nullptr;
    if (g->chars[p] >= 0) ClActSys_FreeChars((u32)g->chars[p]);
    if (g->cells[p] >= 0 && !(p == BTLV_GAUGE_PART_DAMAGE && g->cells[p] == g->cells[BTLV_GAUGE_PART_HP]))
      ClActSys_FreeCellAnims((u32)g->cells[p]);
    g->chars[p] = g->cells[p] = -1;
  }
  if (g->status) ClActor_Delete(g->status);
  g->status = nullptr;
}

ClActor *MakePart(BtlvGauge *set, BtlvGaugeRec *g, u32 part, const PartFiles &f, u32 palette, u8 priority) {
  g->chars[part] = ClActSys_LoadChars(set->archive, f.chars, FALSE, CLACT_VRAM_MAIN, set->heap);
  g->cells[part] = ClActSys_LoadCellAnims(set->archive, f.cells, f.anims, set->heap);
  // On failure the handles already loaded stay in the record, where DeleteActors finds and frees
  // them.
  if (g->chars[part] < 0 || g->cells[part] < 0 || set->palettes[palette] < 0) return nullptr;
  const ClActorSetup s = {0, 0, 0, priority, 0};
  ClActor *a = ClActor_Create(set->unit, (u16)g->chars[part], (u16)set->palettes[palette], (u16)g->cells[part], &s,
                              CLACT_VRAM_MAIN, set->heap);
  if (a) ClActor_SetVisible(a, FALSE);
  return a;
}

void CreateActors(BtlvGauge *set, u32 type, u32 pos) {
  BtlvGaugeRec *g = &set->gauges[pos];
  DeleteActors(g);
  g->type = (u8)type;
  g->side = (u8)(pos & 1);
  const u32 layout = type == TYPE_TRIPLE || type == TYPE_ROTATION ? 1 : 0;
  const u8 base = type == TYPE_TRIPLE ? sPrioritiesTriple[pos] : type == TYPE_ROTATION ? sPrioritiesRotation[pos] : sPriorities[pos];
  // A single battle uses positions 0 and 1, the others start at 2, so both count their palettes
  // from 0: position 5 of a double battle takes palette 3.
  const u32 palette = BtlvEffect_GetBattleStyle() == STYLE_SINGLE ? pos : (pos >= 2 ? pos - 2 : pos);
  const u32 pl = palette < 6 ? palette : 5;
  g->parts[BTLV_GAUGE_PART_FRAME] = MakePart(set, g, BTLV_GAUGE_PART_FRAME, FRAME_FILES[layout][g->side], pl, (u8)(base + 2));
  g->parts[BTLV_GAUGE_PART_NUMBERS] = MakePart(set, g, BTLV_GAUGE_PART_NUMBERS, NUMBER_FILES, pl, (u8)(base + 1));
  g->parts[BTLV_GAUGE_PART_HP] = MakePart(set, g, BTLV_GAUGE_PART_HP, HP_FILES, pl, (u8)(base + 1));
  g->parts[BTLV_GAUGE_PART_DAMAGE] = MakePart(set, g, BTLV_GAUGE_PART_DAMAGE, DAMAGE_FILES, pl, base);
  // Only side 0 in the plain layout has an EXP bar; the other boxes keep a null part, which the
  // drawing functions skip.
  if (g->side == 0 && layout == 0)
    g->parts[BTLV_GAUGE_PART_EXP] = MakePart(set, g, BTLV_GAUGE_PART_EXP, EXP_FILES, pl, base);
  // Positions 4 to 7 hold palettes 2 to 5 of their own, so replacing these leaves the front boxes
  // as they are.
  if (type == TYPE_ROTATION && pos >= 4 && set->palettes[pl] >= 0) {
    // The back row's darker look.
    G2dPaletteData *pd = nullptr;
    if (void *file = QJL_G2DIOReadVCLRArc(set->archive, BtlvGauge_BackPaletteFile(), &pd, set->heap | HEAPID_TAIL)) {
      ClActSys_ReplacePlttData((u32)set->palettes[pl], pd, 1);
      QJL_HeapFree(file);
    }
  }
  if (set->statusChars >= 0 && set->statusCells >= 0) {
    // The back boxes of a rotation battle take the second status palette, which LoadResources
    // darkens.
    const s32 sp = set->statusPalettes[type == TYPE_ROTATION && pos > 3 ? 1 : 0];
    if (sp >= 0) {
      const ClActorSetup s = {0, 0, 0, (u8)(base + 1), 0};
      g->status = ClActor_Create(set->unit, (u16)set->statusChars, (u16)sp, (u16)set->statusCells, &s,
                                 CLACT_VRAM_MAIN, set->heap);
      if (g->status) {
        ClActor_SetAutoAnim(g->status, TRUE);
        ClActor_SetVisible(g->status, FALSE);
      }
    }
  }
}

void LoadResources(BtlvGauge *set, s32 style) {
  PaletteFade *fade = BtlvEffect_GetPaletteFade();
  for (u32 i = 0; i < 6; i++) {
    // The same palette file goes into six slots, one per box, so that single boxes can flash or be
    // darkened on their own.
    set->palettes[i] = ClActSys_LoadPltt(set->archive, BtlvGauge_PaletteFile(), CLACT_VRAM_MAIN, i * 32, set->heap);
    // The fade keeps its own unfaded copy of the colours. It is refreshed after each load, or the
    // next fade would write the old ones back.
    if (fade && fade->slots[FADE_SLOT].unfaded)
      PaletteFade_LoadFromVRAM(fade, FADE_SLOT, i * 16, 32);
  }
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), set->heap | HEAPID_TAIL)) {
    const u32 pltt = AppMenuCommon_GetStatusIconPaletteFile();
    set->statusChars = ClActSys_LoadChars(ui, AppMenuCommon_GetStatusIconCharFile(), FALSE, CLACT_VRAM_MAIN, set->heap);
    set->statusCells = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetStatusIconCellFile(STATUS_MAPPING),
                                              AppMenuCommon_GetStatusIconAnimFile(STATUS_MAPPING), set->heap);
    set->statusPalettes[0] = ClActSys_LoadPltt(ui, pltt, CLACT_VRAM_MAIN, STATUS_PALETTE * 32, set->heap);
    set->statusPalettes[1] = ClActSys_LoadPltt(ui, pltt, CLACT_VRAM_MAIN, STATUS_DARK_PALETTE * 32, set->heap);
    QJL_ArcToolFree(ui);
    if (fade && fade->slots[FADE_SLOT].unfaded) {
      // 64 bytes cover both status palettes, 8 and 9; the second is then blended towards black for
      // the back row.
      PaletteFade_LoadFromVRAM(fade, FADE_SLOT, STATUS_PALETTE * 16, 64);
      PaletteFade_BlendPalettes(fade, FADE_SLOT, 1u << STATUS_DARK_PALETTE, DARK_LEVEL, 0x0000);
    }
  }
  G2dCharacterData *cd = nullptr;
  if (void *file = QJL_G2DIOReadOBJVCGRArc(set->archive, BTLV_GAUGE_PARTS_FILE, FALSE, &cd, set->heap | HEAPID_TAIL)) {
    if (cd && cd->pRawData && cd->szByte) {
      // The archive file is only a temporary buffer, so the cells are copied out: PutCell reads
      // them for as long as the set lives.
      set->parts = (u8 *)QJL_HeapAlloc(set->heap, cd->szByte, FALSE);
      std::memcpy(set->parts, cd->pRawData, cd->szByte);
      set->partsSize = cd->szByte;
    }
    QJL_HeapFree(file);
  }
  set->flags |= BTLV_GAUGE_LOADED;
  // Single uses positions 0 and 1, double 2 to 5, triple and rotation 2 to 7. An unknown style is
  // laid out as triple.
  u32 first = 2, last = 7, type = TYPE_TRIPLE;
  if (style == STYLE_SINGLE) first = 0, last = 1, type = TYPE_PLAIN;
  else if (style == STYLE_DOUBLE) last = 5, type = TYPE_DOUBLE_NEW;
  else if (style == STYLE_ROTATION) type = TYPE_ROTATION;
  for (u32 pos = first; pos <= last; pos++) {
    CreateActors(set, type, pos);
    PlaceHidden(set, &set->gauges[pos], pos);
  }
}

// ---- per frame

void HpFrame(BtlvGauge *set, BtlvGaugeRec *g) {
  if (!(g->flags & BTLV_GAUGE_HP_RUNNING)) return;
  BOOL done = FALSE;
  const s32 v = BtlvGauge_Step(g->hp, g->maxHp, g->hpChange, &g->hpWork, BTLV_GAUGE_HP_TILES, g->hpSpeed, &done);
  // The change is old minus new, so damage is positive and healing negative. g->hp keeps the old
  // value until the run ends, which is why the goal comes out the same in each frame.
  const s32 goal = Clamp(g->hp - g->hpChange, 0, g->maxHp > 0 ? g->maxHp : 0);
  DrawHpBar(set, g, g->hpWork, goal);
  // The numbers follow the value on its way; the final one is drawn below, once g->hp holds the
  // goal.
  if (!done) DrawNumbers(set, g, v);
  if (g->hpChange > 0) DrawStrip(set, g, BtlvGauge_FilledDots(g->hpWork, g->maxHp, goal, BTLV_GAUGE_HP_TILES));
  if (!done) return;
  g->hp = goal;
  DrawNumbers(set, g, g->hp);
  const BOOL damage = g->hpChange > 0;
  g->flags &= ~(u32)BTLV_GAUGE_HP_RUNNING;
  g->hpWork = BTLV_GAUGE_WORK_START;
  // Damage ends with the strip blinking. The count starts afresh, so a second hit during a blink
  // gets the full length again.
  if (damage) g->flags = (g->flags & ~(u32)BTLV_GAUGE_BLINK_MASK) | BTLV_GAUGE_BLINKING | (BLINK_FRAMES << BTLV_GAUGE_BLINK_SHIFT);
}

void BlinkFrame(BtlvGauge *set, BtlvGaugeRec *g) {
  ClActor *strip = g->parts[BTLV_GAUGE_PART_DAMAGE];
  if (!(g->flags & BTLV_GAUGE_BLINKING)) {
    if (strip && g->side == 0 && NumbersShown(set, g)) ClActor_SetVisible(strip, FALSE);
    return;
  }
  u32 count = (g->flags & BTLV_GAUGE_BLINK_MASK) >> BTLV_GAUGE_BLINK_SHIFT;
  // Counts 17 down to 0 after the first decrease: odd counts show the strip and even ones hide it.
  // At 0 it is hidden for good and the blink ends.
  count--;
  g->flags = (g->flags & ~(u32)BTLV_GAUGE_BLINK_MASK) | count << BTLV_GAUGE_BLINK_SHIFT;
  const BOOL on = (count & 1) && (g->flags & BTLV_GAUGE_SHOWN) && (g->flags & BTLV_GAUGE_VISIBLE) &&
                  !(g->side == 0 && NumbersShown(set, g));
  if (strip) ClActor_SetVisible(strip, count ? on : FALSE);
  if (count == 0) g->flags &= ~(u32)BTLV_GAUGE_BLINKING;
}

void ExpFrame(BtlvGauge *set, BtlvGaugeRec *g) {
  if (g->flags & BTLV_GAUGE_EXP_RUNNING) {
    const u32 counter = (g->flags & BTLV_GAUGE_SE_COUNT_MASK) >> BTLV_GAUGE_SE_COUNT_SHIFT;
    // The counter is 0 only in the first frame of a run, since the block below raises it in the
    // same call, so the sound starts once.
    if (counter == 0) QJL_SndSEPlay(BTLV_GAUGE_SE_EXP);
    // About a dot a frame.
    const s32 goal = Clamp(g->exp - g->expChange, 0, g->expNeed > 0 ? g->expNeed : 0);
    const s32 moved = (s32)BtlvGauge_FilledDots(g->expNeed < 80 ? goal * 256 : goal, g->expNeed, goal, 10) -
                      (s32)BtlvGauge_FilledDots(g->expNeed < 80 ? g->exp * 256 : g->exp, g->expNeed, g->exp, 10);
    const s32 change = g->expChange < 0 ? -g->expChange : g->expChange;
    // The speed is the EXP per dot of movement. Going from 100 to 500 of 800 moves the fill from
    // 10 to 50 of 80 dots, so 400 / 40 gives 10 a frame. A gain too small to move a dot is done in
    // one step.
    s32 speed = moved > 0 ? _s32_div_f(change, moved) : change;
    if (speed < 1) speed = 1;
    BOOL done = FALSE;
    BtlvGauge_Step(g->exp, g->expNeed, g->expChange, &g->expWork, BTLV_GAUGE_EXP_TILES, speed, &done);
    DrawExpBar(set, g, g->expWork, goal);
    if (done) {
      g->exp = goal;
      g->flags &= ~(u32)BTLV_GAUGE_EXP_RUNNING;
      g->expWork = BTLV_GAUGE_WORK_START;
    }
  }
  if (g->flags & BTLV_GAUGE_SE_RUNNING) {
    u32 counter = (g->flags & BTLV_GAUGE_SE_COUNT_MASK) >> BTLV_GAUGE_SE_COUNT_SHIFT;
    if (counter < SE_COUNT_END) counter++;
    g->flags = (g->flags & ~(u32)BTLV_GAUGE_SE_COUNT_MASK) | counter << BTLV_GAUGE_SE_COUNT_SHIFT;
    // The sound lasts at least 16 frames even for a tiny gain, and longer while the bar or the
    // level-up still runs. The counter stops at 16, so it cannot outgrow its bits.
    if (!(g->flags & (BTLV_GAUGE_EXP_RUNNING | BTLV_GAUGE_LEVEL_UP)) && counter >= SE_COUNT_END) {
      for (u32 p = 0; p < SND_SE_PLAYERS; p++) QJL_SndPlayerStop(p);
      g->flags &= ~(u32)BTLV_GAUGE_SE_RUNNING;
    }
  }
}

void LevelUpFrame(BtlvGauge *set, BtlvGaugeRec *g) {
  // The level-up waits until the bar has filled to the end of the old level, as
  // BtlvGauge_StartLevelUp starts both at once.
  if (!(g->flags & BTLV_GAUGE_LEVEL_UP) || (g->flags & BTLV_GAUGE_EXP_RUNNING)) return;
  const u32 step = (g->flags & BTLV_GAUGE_LEVEL_STEP_MASK) >> BTLV_GAUGE_LEVEL_STEP_SHIFT;
  switch (step) {
  case 0: QJL_SndSEPlay(BTLV_GAUGE_SE_LEVEL_UP); break;
  case 1: break;
  default:
    // The new level begins with an empty bar and its own need. HP, max HP and level were stored at
    // the start but are drawn only now, so the box keeps its old figures until the bar is full.
    g->exp = 0;
    g->expNeed = g->nextNeed;
    g->expWork = BTLV_GAUGE_WORK_START;
    DrawHpAtOnce(set, g);
    DrawExpAtOnce(set, g);
    DrawNumbers(set, g, g->hp);
    DrawLevel(set, g);
    g->flags &= ~(u32)BTLV_GAUGE_LEVEL_UP;
    return;
  }
  g->flags = (g->flags & ~(u32)BTLV_GAUGE_LEVEL_STEP_MASK) | (step + 1) << BTLV_GAUGE_LEVEL_STEP_SHIFT;
}

void ShakeFrame(BtlvGauge *set, BtlvGaugeRec *g, u32 pos) {
  if (!(g->flags & BTLV_GAUGE_SHAKING)) return;
  const u32 angle = (set->flags & BTLV_GAUGE_ANGLE_MASK) >> BTLV_GAUGE_ANGLE_SHIFT;
  // The sine runs from -4096 to 4096, so dividing by 2048 gives a bob of at most 2 pixels up or
  // down.
  PlaceAt(set, g, pos, (s32)SHAKE_X, FX_SinIdx((int)angle) / 2048);
  // The angle lives in the set and not in the box, so only one box may shake at a time;
  // BtlvGauge_StartShake sees to that.
  set->flags = (set->flags & ~(u32)BTLV_GAUGE_ANGLE_MASK) | ((angle + SHAKE_STEP) & 0xFFFF) << BTLV_GAUGE_ANGLE_SHIFT;
}

BOOL AnyHpRunning(const BtlvGauge *set) {
  for (const BtlvGaugeRec &g : set->gauges)
    if (g.flags & BTLV_GAUGE_HP_RUNNING) return TRUE;
  return FALSE;
}

void ToggleFrame(BtlvGauge *set) {
  if (!(set->flags & BTLV_GAUGE_TOGGLE_REQUEST)) return;
  // The request is used up even when it is refused below, so a press during an HP run is dropped
  // and not carried out later.
  set->flags &= ~(u32)BTLV_GAUGE_TOGGLE_REQUEST;
  const s32 style = BtlvEffect_GetBattleStyle();
  if ((style != STYLE_TRIPLE && style != STYLE_ROTATION) || AnyHpRunning(set)) return;
  set->flags ^= BTLV_GAUGE_NUMBERS_SHOWN;
  for (BtlvGaugeRec &g : set->gauges) {
    if (g.side != 0 || !(g.flags & BTLV_GAUGE_VISIBLE) || !(g.flags & BTLV_GAUGE_SHOWN)) continue;
    // Only the part coming into view needs its contents. DrawHpAtOnce returns by itself when the
    // numbers are on, so the order here covers both directions.
    ShowHpParts(set, &g);
    DrawHpAtOnce(set, &g);
    DrawNumbers(set, &g, g.hp);
  }
}

// One flash is a fade up to the colour, a fade back and a check. After three flashes the task
// waits for the HP runs to end, so a long drain does not flash on and on.
void FlashTask(QJL_TCB *, void *work) {
  BtlvGauge *set = (BtlvGauge *)work;
  PaletteFade *fade = BtlvEffect_GetPaletteFade();
  QJL_TCBMgr *tasks = BtlvEffect_GetTCBManager();
  if (!fade || !tasks) return;
  switch (set->flashStep) {
  case 0: {
    u32 mask = 0;
    for (u32 p = 0; p < BTLV_GAUGE_POSITIONS; p++)
      if ((set->gauges[p].flags & BTLV_GAUGE_HP_RUNNING) && set->gauges[p].hpChange > 0) mask |= sFlashMasks[p];
    if (!mask) return;
    set->flashMask = mask;
    PaletteFade_StartFade(fade, 1u << FADE_SLOT, (u16)mask, 0, 0, FLASH_LEVEL, FLASH_COLOUR, tasks);
    set->flashStep = 1;
    return;
  }
  case 1:
    // The wait covers whatever fade is active, not only this one, so two fades are not started
    // over each other.
    if (PaletteFade_GetActiveMask(fade)) return;
    PaletteFade_StartFade(fade, 1u << FADE_SLOT, (u16)set->flashMask, 0, FLASH_LEVEL, 0, FLASH_COLOUR, tasks);
    set->flashStep = 2;
    return;
  case 2:
    if (PaletteFade_GetActiveMask(fade)) return;
    // Back at step 0 the mask is gathered again, so a box whose damage began meanwhile joins the
    // next flash.
    set->flashStep = ++set->flashCount >= FLASHES ? 3 : 0;
    return;
  default:
    if (AnyHpRunning(set)) return;
    set->flashCount = 0;
    set->flashStep = 0;
    return;
  }
}

BOOL IsBattleMusic(const BtlvGauge *set) { return (s32)QJL_SndBGMGetID() == set->bgm; }

void PinchFrame(BtlvGauge *set) {
  // A music change takes two stages: first the fade-out with this flag set, then, once the fade is
  // over, the swap. MUSIC_PENDING also keeps a second change from starting in between.
  if (set->flags & BTLV_GAUGE_MUSIC_PENDING) {
    if (QJL_SndBGMIsFading()) return;
    set->flags &= ~(u32)BTLV_GAUGE_MUSIC_PENDING;
    const BOOL online = QjlNet_IsWifiGameKind();
    // The flag still tells what was playing before the swap. It is flipped at the end, so the same
    // branch point serves both directions.
    if (set->flags & BTLV_GAUGE_PINCH_PLAYING) {
      QJL_SndBGMPop();
      // Normally the battle music resumes where it was paused. If the battle's music was changed,
      // the track in set->bgm is started anew, once; after that the replayed flag lets it resume
      // as usual.
      if ((set->flags & BTLV_GAUGE_BGM_REPLAYED) || !BtlvEffect_IsBgmChanged()) {
        if (!online) QJL_SndBGMSetPaused(FALSE);
      } else {
        QJL_SndBGMPlay((u16)set->bgm, 0xFFFF);
        set->flags |= BTLV_GAUGE_BGM_REPLAYED;
      }
      QJL_SndBGMFadeIn(BATTLE_FADE_IN);
    } else {
      // The battle music is paused and pushed so that the pop can bring it back. Wi-Fi games leave
      // out the pause, and so also the matching release.
      if (!online) QJL_SndBGMSetPaused(TRUE);
      QJL_SndBGMPush();
      QJL_SndBGMPlay(BTLV_GAUGE_PINCH_BGM, 0xFFFF);
    }
    set->flags ^= BTLV_GAUGE_PINCH_PLAYING;
    return;
  }
  BOOL pinch = FALSE;
  for (const BtlvGaugeRec &g : set->gauges) {
    // No decision is made while a box is moving, so the music follows the HP a run ends on and not
    // a value passed on the way.
    if (Animating(&g)) return;
    if ((g.flags & BTLV_GAUGE_SHOWN) && g.side == 0 && g.maxHp > 0 &&
        HPGauge_GetColor((u32)Clamp(g.hp, 0, g.maxHp), (u32)g.maxHp) == HP_COLOR_RED)
      pinch = TRUE;
  }
  const BOOL playing = (set->flags & BTLV_GAUGE_PINCH_PLAYING) != 0;
  // If something other than the battle music is on, it is left alone and the pinch music does not
  // start. Once the pinch music plays, this test no longer applies, so it can still be ended.
  if (!playing && !IsBattleMusic(set)) return;
  if (playing != pinch) {
    set->flags |= BTLV_GAUGE_MUSIC_PENDING;
    QJL_SndBGMFadeOut(PINCH_FADE_OUT);
  }
}

} // namespace

// ---------------------------------------------------------------- the step

s32 BtlvGauge_Step(s32 value, s32 max, s32 change, s32 *work, u32 tiles, s32 speed, BOOL *finished) {
  // Moves the work value one frame towards value - change and returns the whole number to show.
  // The caller keeps value, change and work between calls; *finished turns true only on the call
  // after the goal is reached, so the goal itself is drawn once before the run ends.
  const s32 dots = (s32)(tiles * DOTS_PER_TILE);
  *finished = FALSE;
  if (max <= 0) {
    // Nothing to fill: an empty bar, at once.
    *work = 0;
    *finished = TRUE;
    return 0;
  }
  // With fewer units than dots a step of one unit would jump several dots, so such bars run in
  // 1/256 units.
  const BOOL fine = max < dots;
  if (*work == BTLV_GAUGE_WORK_START) *work = fine ? Clamp(value, 0, max) * 256 : value;
  const s32 goal = Clamp(value - change, 0, max);
  if (!fine) {
    if (*work == goal) {
      *finished = TRUE;
      return goal;
    }
    // Going from 100 to 97 of 200 at speed 1 gives 99, 98, 97 and reports the end on the fourth
    // call. Speed 0 goes to the goal in one call.
    if (speed == 0) *work = goal;
    else if (change > 0) *work = *work - speed < goal ? goal : *work - speed;
    else *work = *work + speed > goal ? goal : *work + speed;
    return *work;
  }
  if (*work / 256 == goal && (*work & 0xFF) == 0) {
    *finished = TRUE;
    return goal;
  }
  // About one dot per call, whatever the speed: a max of 20 on 48 dots gives 5120 / 48 = 106.
  const s32 step = max * 256 / dots;
  const BOOL down = change > 0;
  *work += down ? -step : step;
  s32 result = *work / 256;
  // A falling value is rounded up, so a point is taken off only once it is wholly gone: from 20,
  // one step of 106 leaves 5014, or 19.6, which still shows as 20.
  if (down && (*work & 0xFF)) result++;
  // Falling from 20 to 15, the thirteenth step leaves 3742, which rounds up to 15, so the work is
  // set to exactly 3840. The exact value is what the test above needs to end the run.
  if (speed == 0 || (down ? result <= goal : result >= goal)) {
    *work = goal * 256;
    result = goal;
  }
  return result;
}

u32 BtlvGauge_FilledDots(s32 work, s32 max, s32 goal, u32 tiles) {
  // The product is taken in 64 bits, as a large EXP value times the dots could overflow 32.
  const s64 dots = tiles * DOTS_PER_TILE;
  if (max <= 0 || work == BTLV_GAUGE_WORK_START) return 0;
  s64 filled = (s64)work * dots / max;
  // Max below the dot count means the work is in 1/256 units; this test must match the one in
  // BtlvGauge_Step.
  if (max < dots) filled /= 256;
  if (filled < 0) filled = 0;
  if (filled > dots) filled = dots;
  // A bar is not drawn empty while something is left: 1 HP of 200 on 48 dots comes to 0 and is
  // raised to 1. A goal of 0 may empty it.
  if (filled == 0 && goal > 0) filled = 1;
  return (u32)filled;
}

// ---------------------------------------------------------------- life cycle

BtlvGauge *BtlvGauge_Create(QJL_Font *font, u32 studioMode, HeapID heap) {
  BtlvGauge *set = (BtlvGauge *)QJL_HeapAlloc(heap, sizeof(BtlvGauge), TRUE);
  set->heap = heap;
  set->font = font;
  // The allocation is zeroed, but 0 can be a real handle, so -1 has to be set by hand to mean not
  // loaded.
  set->statusChars = set->statusCells = -1;
  for (s32 &p : set->palettes) p = -1;
  for (s32 &p : set->statusPalettes) p = -1;
  for (BtlvGaugeRec &g : set->gauges) {
    for (s32 &c : g.chars) c = -1;
    for (s32 &c : g.cells) c = -1;
    g.hpWork = g.expWork = BTLV_GAUGE_WORK_START;
    g.type = TYPE_DOUBLE_NEW;
  }
  set->archive = QJL_ArcSysCreateFileHandle(ARC_BATTLE, heap);
  set->unit = ClActUnit_Create(BTLV_GAUGE_ACTORS, 0, heap);
  set->bgm = QJL_SndBGMGetID();
  if (QJL_TCBMgr *tasks = BtlvEffect_GetTCBManager()) set->flashTask = QJL_TCBMgrAddTask(tasks, FlashTask, set, TASK_PRIORITY);
  set->flags |= (studioMode & 3) << BTLV_GAUGE_STUDIO_SHIFT;
  // Playback only records statuses for positions 0 and 1; no graphics are loaded, and the other
  // functions rely on the null parts.
  if (studioMode == STUDIO_PLAYBACK) {
    set->gauges[0].storedStatus = set->gauges[1].storedStatus = BTLV_GAUGE_NO_STATUS;
    return set;
  }
  if (set->archive) LoadResources(set, BtlvEffect_GetBattleStyle());
  return set;
}

void BtlvGauge_Delete(BtlvGauge *set) {
  if (!set) return;
  // The actors go before the palettes, characters and cells they use, and before the unit that
  // holds them.
  for (BtlvGaugeRec &g : set->gauges) DeleteActors(&g);
  for (s32 p : set->palettes)
    if (p >= 0) ClActSys_FreePltt((u32)p);
  for (s32 p : set->statusPalettes)
    if (p >= 0) ClActSys_FreePltt((u32)p);
  if (set->statusChars >= 0) ClActSys_FreeChars((u32)set->statusChars);
  if (set->statusCells >= 0) ClActSys_FreeCellAnims((u32)set->statusCells);
  if (set->parts) QJL_HeapFree(set->parts);
  // With the pinch music on, the battle music is still on the stack, paused unless this is a Wi-Fi
  // game, and is put back here.
  if (set->flags & BTLV_GAUGE_PINCH_PLAYING) {
    QJL_SndBGMPop();
    if (!QjlNet_IsWifiGameKind()) QJL_SndBGMSetPaused(FALSE);
  }
  if (set->unit) ClActUnit_Delete(set->unit);
  if (set->archive) QJL_ArcToolFree(set->archive);
  if (set->flashTask) QJL_TCBRemove(set->flashTask);
  QJL_HeapFree(set);
}

void BtlvGauge_Update(BtlvGauge *set) {
  if (!set) return;
  // The order matters: the toggle comes first so the boxes draw what is now visible, the EXP run
  // before the level-up that waits for it, and the HP run before the blink it starts. The music
  // comes last and sees runs that ended in this frame.
  ToggleFrame(set);
  for (u32 pos = 0; pos < BTLV_GAUGE_POSITIONS; pos++) {
    BtlvGaugeRec *g = &set->gauges[pos];
    HpFrame(set, g);
    ExpFrame(set, g);
    LevelUpFrame(set, g);
    ShakeFrame(set, g, pos);
    BlinkFrame(set, g);
  }
  if (!(set->flags & BTLV_GAUGE_NO_PINCH) && StudioMode(set) == 0) PinchFrame(set);
}

// ---------------------------------------------------------------- filling

void BtlvGauge_SetBattleVren(BtlvGauge *set, BtlMainWork *work, BattleVren *creature, u32 type, u32 pos) {
  BtlvGaugeRec *g = Rec(set, pos);
  if (!g || !creature) return;
  // A box of another type is built only where none stands yet; an existing box keeps its parts,
  // and its type is simply overwritten below.
  if (g->type != type && g->parts[BTLV_GAUGE_PART_FRAME] == nullptr && (set->flags & BTLV_GAUGE_LOADED))
    CreateActors(set, type, pos);
  RemoveSlide(g);
  // A refill drops running animations, blinking and the shown state, but a shake goes on and a
  // status hidden on purpose stays hidden.
  const u32 keep = g->flags & (BTLV_GAUGE_SHAKING | BTLV_GAUGE_STATUS_HIDDEN);
  g->flags = keep | BTLV_GAUGE_CHANGED;
  g->hp = GetBattleVrenStat(creature, BVAL_HP);
  g->maxHp = GetBattleVrenStat(creature, BVAL_MAX_HP);
  g->level = (u8)GetBattleVrenStat(creature, BVAL_LEVEL);
  g->type = (u8)type;
  g->side = (u8)(pos & 1);
  g->hpWork = g->expWork = BTLV_GAUGE_WORK_START;
  g->hpChange = g->expChange = 0;
  g->exp = g->expNeed = 0;
  const u16 species = GetBattleVrenSpecies(creature);
  const u32 form = (u32)GetBattleVrenStat(creature, BVAL_FORM);
  if (g->level < LEVEL_MAX) {
    const u32 start = QVL_UtilGetVskLvExp(species, form, g->level);
    // The bar counts from the start of the current level. If a level starts at 1000 and the next
    // at 1331, a total of 1100 becomes 100 of 331. At the top level both stay 0.
    g->exp = (s32)((u32)GetBattleVrenStat(creature, BVAL_EXP) - start);
    g->expNeed = (s32)(QVL_UtilGetVskLvExp(species, form, g->level + 1u) - start);
  }
  g->caught = work && IsVrenCaught(work, creature) ? 1 : 0;
  PartyVsk *view = BattleVren_GetViewSrcData(creature);
  // 2 stands for no mark, used both when the creature's display data is absent and when that data
  // says the gender is not to be shown.
  g->gender = view && VoskParty_GetParam(view, VSK_PARAM_GENDER_SHOWN, nullptr)
                  ? (u8)GetBattleVrenStat(creature, BVAL_SEX)
                  : (u8)2;
  u32 status = GetBattleVrenStatus(creature);
  // Bad poisoning shares its condition number with plain poison, so it gets a status number of its
  // own to select another icon.
  if (status == COND_POISON && Condition_IsBadlyPoisoned(creature->conditions[COND_POISON])) status = 6;
  SetStatusIcon(set, g, status);
  // The box must stand at its table place before Show starts the slide, because the slide moves it
  // from wherever it is.
  BtlvGauge_SetPos(set, pos, nullptr);
  g->oldDots = OldDots(g);
  QJL_StrBuf *name = nullptr;
  if (view) {
    name = QJL_StrBufCreate(32, set->heap);
    VoskParty_GetParam(view, VSK_PARAM_NICKNAME, name);
  }
  Show(set, g, pos, work && BtlSetup_GetBattleType(work) == 0, name);
  if (name) QJL_StrBufFree(name);
}

// Fills a box from party data alone, with no battle work. It creates no actors, so it draws into
// those made when the set was loaded.
void BtlvGauge_SetPartyVsk(BtlvGauge *set, const void *, PartyVsk *creature, u32 type, u32 pos) {
  BtlvGaugeRec *g = Rec(set, pos);
  if (!g || !creature) return;
  RemoveSlide(g);
  g->flags = (g->flags & (BTLV_GAUGE_SHAKING | BTLV_GAUGE_STATUS_HIDDEN)) | BTLV_GAUGE_CHANGED;
  g->hp = (s32)VoskParty_GetParam(creature, VSK_PARAM_HP, nullptr);
  g->maxHp = (s32)VoskParty_GetParam(creature, VSK_PARAM_MAX_HP, nullptr);
  g->level = (u8)VoskParty_GetParam(creature, VSK_PARAM_LEVEL, nullptr);
  g->type = (u8)type;
  g->side = (u8)(pos & 1);
  g->hpWork = g->expWork = BTLV_GAUGE_WORK_START;
  g->hpChange = g->expChange = 0;
  g->exp = g->expNeed = 0;
  const u32 species = VoskParty_GetParam(creature, VSK_PARAM_SPECIES, nullptr),
            form = VoskParty_GetParam(creature, VSK_PARAM_FORM, nullptr);
  if (g->level < LEVEL_MAX) {
    const u32 start = QVL_UtilGetVskLvExp(species, form, g->level);
    g->exp = (s32)(VoskParty_GetParam(creature, 8, nullptr) - start);
    g->expNeed = (s32)(QVL_UtilGetVskLvExp(species, form, g->level + 1u) - start);
  }
  g->caught = 0;
  // These two species never get a mark, whatever gender their data gives.
  g->gender = species == SPECIES_NO_MARK_A || species == SPECIES_NO_MARK_B
                  ? (u8)2
                  : (u8)VoskParty_GetParam(creature, VSK_PARAM_GENDER, nullptr);
  SetStatusIcon(set, g, VoskParty_GetParam(creature, VSK_PARAM_STATUS, nullptr));
  BtlvGauge_SetPos(set, pos, nullptr);
  g->oldDots = OldDots(g);
  QJL_StrBuf *name = QJL_StrBufCreate(32, set->heap);
  VoskParty_GetParam(creature, VSK_PARAM_NICKNAME, name);
  // Passing wild with caught at 0 makes DrawMarks blank the caught mark on side 1, instead of
  // leaving an earlier one.
  Show(set, g, pos, TRUE, name);
  QJL_StrBufFree(name);
}

void BtlvGauge_Hide(BtlvGauge *set, u32 pos) {
  BtlvGaugeRec *g = Rec(set, pos);
  if (!g || !(g->flags & BTLV_GAUGE_SHOWN)) return;
  // The slide is ended first, or it would go on to move the parts away from the hidden place. The
  // box is moved off the screen and not made invisible, so its VISIBLE flag stays as it was.
  RemoveSlide(g);
  PlaceHidden(set, g, pos);
  g->flags &= ~(u32)BTLV_GAUGE_SHOWN;
}

void BtlvGauge_SetPos(BtlvGauge *set, u32 pos, const s16 *offset) {
  BtlvGaugeRec *g = Rec(set, pos);
  if (!g) return;
  // The offset counts from the table place and not from the current one, so repeated calls do not
  // add up.
  PlaceAt(set, g, pos, offset ? offset[0] : 0, offset ? offset[1] : 0);
}

// ---------------------------------------------------------------- changes

void BtlvGauge_StartHpChange(BtlvGauge *set, u32 pos, s32 hp) {
  BtlvGaugeRec *g = Rec(set, pos);
  if (!g) return;
  g->hpWork = BTLV_GAUGE_WORK_START;
  // Measured from g->hp, which changes only when a run ends; a call made during a run therefore
  // starts again from the old value.
  g->hpChange = g->hp - hp;
  g->hpSpeed = 1;
  g->flags |= BTLV_GAUGE_HP_RUNNING;
  if (g->hpChange > 0) {
    g->oldDots = OldDots(g);
    if (ClActor *strip = g->parts[BTLV_GAUGE_PART_DAMAGE]) {
      const ClActor *bar = g->parts[BTLV_GAUGE_PART_HP];
      // The strip's right end is lined up with the old end of the bar: with 48 dots in all and 40
      // filled, it is shifted 8 pixels left of the bar. DrawStrip counts on this.
      const s32 x = (bar ? bar->x : 0) + g->oldDots - (s32)((u32)BTLV_GAUGE_HP_TILES * (u32)DOTS_PER_TILE);
      ClActor_SetPos(strip, (s16)x, bar ? bar->y : 0);
      ClActor_SetVisible(strip, (g->flags & BTLV_GAUGE_VISIBLE) != 0);
    }
  }
}

void BtlvGauge_SetHpAtOnce(BtlvGauge *set, u32 pos, s32 hp) {
  BtlvGauge_StartHpChange(set, pos, hp);
  // The change still goes through HpFrame, so it takes the next updates to settle, keeps the
  // gauges busy until then and ends in the same blink after damage.
  if (BtlvGaugeRec *g = Rec(set, pos)) g->hpSpeed = 0;
}

void BtlvGauge_StartExpGain(BtlvGauge *set, u32 pos, s32 gain) {
  BtlvGaugeRec *g = Rec(set, pos);
  if (!g) return;
  // Setting the counter to 0 is what makes ExpFrame play the sound at the start of this run.
  g->flags = (g->flags & ~(u32)BTLV_GAUGE_SE_COUNT_MASK) | BTLV_GAUGE_SE_RUNNING;
  g->expWork = BTLV_GAUGE_WORK_START;
  // The gain is held inside the current level: 50 more on 300 of 331 becomes 31. Going on into the
  // next level is the business of BtlvGauge_StartLevelUp.
  if (g->exp + gain > g->expNeed) gain = g->expNeed - g->exp;
  if (g->exp + gain < 0) gain = -g->exp;
  // Negated to match hpChange, where a rise is negative, since both go to BtlvGauge_Step.
  g->expChange = -gain;
  g->flags |= BTLV_GAUGE_EXP_RUNNING;
}

void BtlvGauge_StartLevelUp(BtlvGauge *set, BattleVren *creature, u32 pos) {
  BtlvGaugeRec *g = Rec(set, pos);
  if (!g || !creature) return;
  g->hp = GetBattleVrenStat(creature, BVAL_HP);
  g->maxHp = GetBattleVrenStat(creature, BVAL_MAX_HP);
  g->level = (u8)GetBattleVrenStat(creature, BVAL_LEVEL);
  g->hpWork = BTLV_GAUGE_WORK_START;
  g->hpChange = 0;
  const u16 species = GetBattleVrenSpecies(creature);
  const u32 form = (u32)GetBattleVrenStat(creature, BVAL_FORM);
  // At the top level there is no next one to measure to, so the need of the last real step, from
  // LEVEL_MAX - 1 to LEVEL_MAX, is used.
  const u32 level = g->level >= LEVEL_MAX ? LEVEL_MAX - 1u : g->level;
  g->nextNeed = (s32)(QVL_UtilGetVskLvExp(species, form, level + 1) - QVL_UtilGetVskLvExp(species, form, level));
  g->flags = (g->flags & ~(u32)BTLV_GAUGE_LEVEL_STEP_MASK) | BTLV_GAUGE_LEVEL_UP | BTLV_GAUGE_SE_RUNNING;
  // Runs the bar to the end of the old level; LevelUpFrame then swaps in nextNeed.
  BtlvGauge_StartExpGain(set, pos, g->expNeed - g->exp);
  g->flags |= BTLV_GAUGE_LEVEL_UP;
}

BOOL BtlvGauge_IsBusy(BtlvGauge *set) {
  if (!set) return FALSE;
  for (const BtlvGaugeRec &g : set->gauges)
    if (Animating(&g) || (g.flags & BTLV_GAUGE_SE_RUNNING)) return TRUE;
  return FALSE;
}

// ---------------------------------------------------------------- visibility and status

void BtlvGauge_SetSideVisible(BtlvGauge *set, BOOL flag, u32 side) {
  if (!set) return;
  for (u32 pos = 0; pos < BTLV_GAUGE_POSITIONS; pos++)
    if (side == 2 || (pos & 1) == side) BtlvGauge_SetVisible(set, flag, pos);
}

void BtlvGauge_SetVisible(BtlvGauge *set, BOOL flag, u32 pos) {
  BtlvGaugeRec *g = Rec(set, pos);
  if (!g) return;
  // VISIBLE is separate from SHOWN: this switches a filled box off and on without losing its
  // contents, while SHOWN tells whether the box has been filled and not yet put away.
  if (flag) g->flags |= BTLV_GAUGE_VISIBLE;
  else g->flags &= ~(u32)BTLV_GAUGE_VISIBLE;
  SetPartsVisible(set, g, flag);
}

BOOL BtlvGauge_IsShown(BtlvGauge *set, u32 pos) {
  const BtlvGaugeRec *g = Rec(set, pos);
  return g && (g->flags & BTLV_GAUGE_SHOWN);
}

void BtlvGauge_SetStatus(BtlvGauge *set, u32 status, u32 pos) {
  if (BtlvGaugeRec *g = Rec(set, pos)) SetStatusIcon(set, g, status);
}

BOOL BtlvGauge_GetStatus(BtlvGauge *set, u32 pos, u32 *band, u32 *status) {
  const BtlvGaugeRec *g = Rec(set, pos);
  *band = 0;
  *status = BTLV_GAUGE_NO_STATUS;
  if (!g) return FALSE;
  const BOOL studio = StudioMode(set) == STUDIO_PLAYBACK;
  // Playback has no frame actors, so only there is a missing frame accepted. On failure the
  // outputs already hold band 0 and no status, so callers may read them either way.
  if ((!studio && !g->parts[BTLV_GAUGE_PART_FRAME]) || !(g->flags & BTLV_GAUGE_SHOWN) ||
      (g->flags & BTLV_GAUGE_STATUS_HIDDEN))
    return FALSE;
  *band = g->maxHp > 0 ? (u32)HPGauge_GetColor((u32)Clamp(g->hp, 0, g->maxHp), (u32)g->maxHp) : (u32)HP_COLOR_EMPTY;
  if (studio) *status = g->storedStatus;
  else if (g->status) *status = ClActor_GetSequence(g->status) ? (u32)ClActor_GetSequence(g->status) : (u32)BTLV_GAUGE_NO_STATUS;
  return TRUE;
}

void BtlvGauge_HideStatus(BtlvGauge *set, u32 pos) {
  BtlvGaugeRec *g = Rec(set, pos);
  if (!g) return;
  // The flag outlasts a refill of the box, as both fill functions keep it.
  g->flags |= BTLV_GAUGE_STATUS_HIDDEN;
  if (g->status) ClActor_SetVisible(g->status, FALSE);
}

BOOL BtlvGauge_CheckChanged(BtlvGauge *set, u32 pos) {
  // Without gauges at all nothing is known to have changed.
  if (!set) return FALSE;
  BtlvGaugeRec *g = Rec(set, pos);
  // A position without a box counts as changed on each call; otherwise the flag is cleared by
  // reading it, so a change is reported once.
  if (!g || !g->parts[BTLV_GAUGE_PART_FRAME]) return TRUE;
  const BOOL changed = (g->flags & BTLV_GAUGE_CHANGED) != 0;
  g->flags &= ~(u32)BTLV_GAUGE_CHANGED;
  return changed;
}

void BtlvGauge_StartShake(BtlvGauge *set, u32 pos) {
  if (!set) return;
  // Any running shake is stopped and its box put back first, since the angle is shared. A position
  // past the last therefore serves to stop the shaking alone.
  for (u32 p = 0; p < BTLV_GAUGE_POSITIONS; p++) {
    BtlvGaugeRec *g = &set->gauges[p];
    if (!(g->flags & BTLV_GAUGE_SHAKING)) continue;
    g->flags &= ~(u32)BTLV_GAUGE_SHAKING;
    PlaceAt(set, g, p, 0, 0);
  }
  if (pos >= BTLV_GAUGE_POSITIONS) return;
  set->gauges[pos].flags |= BTLV_GAUGE_SHAKING;
  // Starting from angle 0 lets the bob begin at no vertical offset.
  set->flags &= ~(u32)BTLV_GAUGE_ANGLE_MASK;
}

void BtlvGauge_RequestNumberToggle(BtlvGauge *set) {
  // Only noted here and carried out by the next update, so several requests before it count as
  // one.
  if (set) set->flags |= BTLV_GAUGE_TOGGLE_REQUEST;
}

// ---------------------------------------------------------------- music

BOOL BtlvGauge_IsPinch(BtlvGauge *set) { return set && (set->flags & BTLV_GAUGE_PINCH_PLAYING); }

void BtlvGauge_SetPinch(BtlvGauge *set, BOOL flag) {
  if (!set) return;
  // Changes the flag alone and plays nothing. PinchFrame and BtlvGauge_Delete read it to decide
  // whether there is pushed music to pop, so it must agree with what is on the stack.
  if (flag) set->flags |= BTLV_GAUGE_PINCH_PLAYING;
  else set->flags &= ~(u32)BTLV_GAUGE_PINCH_PLAYING;
}

void BtlvGauge_SetBgm(BtlvGauge *set, s32 bgm) {
  // PinchFrame starts the pinch music only while this track is playing, so a battle that changes
  // its music must pass the new one here.
  if (set) set->bgm = bgm;
}

void BtlvGauge_SetBgmReplayed(BtlvGauge *set, BOOL flag) {
  if (!set) return;
  if (flag) set->flags |= BTLV_GAUGE_BGM_REPLAYED;
  else set->flags &= ~(u32)BTLV_GAUGE_BGM_REPLAYED;
}

void BtlvGauge_SetNoPinchBgm(BtlvGauge *set, BOOL flag) {
  if (!set) return;
  // While set, PinchFrame is not run at all, so a swap already pending waits until the flag is
  // cleared.
  if (flag) set->flags |= BTLV_GAUGE_NO_PINCH;
  else set->flags &= ~(u32)BTLV_GAUGE_NO_PINCH;
}

u32 BtlvGauge_PaletteFile(void) { return kIsMorvane2 ? 431 : 430; }
u32 BtlvGauge_BackPaletteFile(void) { return kIsMorvane2 ? 433 : 432; }

} // namespace QZ_NS

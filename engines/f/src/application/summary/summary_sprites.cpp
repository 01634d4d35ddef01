// The summary's sprites (page tabs and arrows, type icons, ball, status,
// markings, ribbons, the tap circle) and the page buttons of the touch
// screen with their press.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"

#include "f/bg_config.h"
#include "f/gx_layers.h"
#include "f/move_table.h"
#include "f/species_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/touch_screen.h"
#include "f/trainer_memo.h"
#include "f/type_icon.h"
#include "f/voskel_icon.h"
#include "f/voskel_summary.h"
#include "f/voskel_summary_screen.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {
// These numbers index both screen->sprites and sSummarySprites, so the order must match the ROM
// table. Each FIRST value begins a run reached by adding an index: the markings take 23 to 28 and
// the ribbons 55 to 66. A run that grew would spill into the next named sprite.
enum : u32 {
  SPRITE_FIRST_TAB = 0,
  SPRITE_MOVE_CURSOR = 9,
  SPRITE_SWAP_CURSOR = 10,
  SPRITE_TYPE_1 = 11,
  SPRITE_TYPE_2 = 12,
  SPRITE_FIRST_MOVE_TYPE = 13,
  SPRITE_LEARN_TYPE = 17,
  SPRITE_CATEGORY = 18,
  SPRITE_BOX_ICON = 19,
  SPRITE_STATUS = 20,
  SPRITE_ARROW_LEFT = 21,
  SPRITE_ARROW_RIGHT = 22,
  SPRITE_FIRST_MARKING = 23,
  SPRITE_TAP_CIRCLE = 41,
  SPRITE_FIRST_INCREASE = 42,
  SPRITE_A_BUTTON = 47,
  SPRITE_FIRST_DOT = 48,
  SPRITE_SHINY = 53,
  SPRITE_CURED_VIRUS = 54,
  SPRITE_FIRST_RIBBON = 55,
  SPRITE_RIBBON_CURSOR = 67,
  SPRITE_RIBBON_UP = 68,
  SPRITE_RIBBON_DOWN = 69,
  SPRITE_RIBBON_HIGHLIGHT = 70,
  SPRITE_FIRST_FLASH = 71,
  SPRITE_VIRUS = 76,
  MARKINGS = 6,
  RIBBONS_SHOWN = 12,
};
constexpr u32 ARCHIVE = 39, BALL_FIRST = 20, BALL_PALETTE_FIRST = 37, RIBBON_PALETTES = 136;
// Resource numbers to hand to the replace calls, not sprite numbers. Runs follow on here too: the
// two types use 3 and 4, the move types start at 5, the ribbons fill 26 to 37. ICON_PALETTES is
// shared by the ribbons and the creature icon, so whichever is about to be shown must load its own
// palettes first.
constexpr s32 BALL_CHARS = 0, TYPE_CHARS_1 = 3, MOVE_TYPE_CHARS = 5, LEARN_TYPE_CHARS = 9, CATEGORY_CHARS = 10,
              ICON_PALETTES = 5, BALL_PALETTE = 6, BOX_ICON_CHARS = 11, RIBBON_CHARS = 26;
constexpr u32 TYPE_PALETTE_OFFSET = 3, RIBBON_PALETTE_OFFSET = 7, BOX_ICON_PALETTE_OFFSET = 7, BALLS = 64;
constexpr s16 MOVE_CURSOR_X = 194, MOVE_CURSOR_Y = 48, ROW_STEP = 32, A_BUTTON_Y = 8, BOX_ICON_X = 24, BOX_ICON_Y = 48,
              OTHER_BOX_ICON_X = 32, OTHER_BOX_ICON_Y = 68, RIBBON_CURSOR_X = 132, RIBBON_CURSOR_Y = 56,
              RIBBON_COLUMN_STEP = 32, RIBBON_ROW_STEP = 40;
// The detail view shows two rows of four ribbons, where the plain ribbon page shows three rows.
constexpr u32 RIBBON_DETAIL_SPRITES = 8, RIBBON_COLUMNS = 4;
// The contest stat dots: where each moves from the chart's centre toward
// its corner, by the stat.
struct DotLine {
  s16 endX, centreX, endY, centreY;
};
constexpr DotLine DOT_LINES[SUMMARY_CONTEST_STATS] = {
    {88, 88, 49, 73}, {110, 88, 65, 73}, {103, 88, 92, 73}, {72, 87, 92, 73}, {65, 87, 65, 73}};
// The tab row starts at 184 less 8 for each visible page, which keeps it centred as pages come and
// go. The arrows' x positions always add up to 360, so they sit evenly about 180.
constexpr s16 TAB_BASE = 184, TAB_STEP = 16, ARROW_Y = 24, ARROWS_SUM = 372;
constexpr s16 INFO_TYPE_Y = 80, ONE_TYPE_X = 216, TYPE_1_X = 199, TYPE_2_X = 233, MOVE_TYPE_X = 151, MOVE_TYPE_Y = 42,
              LEARN_TYPE_Y = 170, MOVES_TYPE_1_X = 63, MOVES_TYPE_2_X = 97, MOVES_TYPE_Y = 52, CATEGORY_X = 108,
              CATEGORY_Y = 72;
// Each tab's selected animation lies 8 after its plain one. TAP_HIDE_FRAME is the animation frame
// from which the tap circle is hidden, and BUTTON_WAIT counts calls of
// VoskelSummaryScreen_RunButtonPress.
constexpr u32 SELECTED_ANIM = 8, TAP_HIDE_FRAME = 2, BUTTON_WAIT = 3, BUTTON_SETS = 3, BUTTONS_MAX = 9;
constexpr u8 NO_BUTTONS = 15, BUTTON_END = 0xFF, BUTTON_SIZE = 5;
constexpr u16 SE_BUTTON = 1508;
constexpr s16 SUB_SCREEN_Y = 192, TAP_OFFSET = 20, REDUCED_SHIFT = 4;
enum : u8 { LOOK_NORMAL, LOOK_LIT, LOOK_PRESSED };

// Fixed point with 12 fraction bits: 4096 is one pixel, so the offset is 256 pixels.
constexpr FX_fx32 FX32_ONE = 4096, SUB_SCREEN_OFFSET = 256 * FX32_ONE;
constexpr s32 PALETTE_CAPACITY = 16;
constexpr RenderOamTemplate OAM = {0, 128, 0, 32, 0, 128, 0, 32};
constexpr CharTransferTemplateWithModes CHARS = {32, 0x4000, 0x4000, 0x100010, 0x100010};
constexpr u32 VRAM_MAIN = 1;

// x and y are in tiles of 8 pixels. The page chooses both the art and the page to open, and a page
// of 0xFF ends the set.
struct ButtonEntry {
  u8 page, palette, x, y;
};
}  // namespace

// Filled from the ROM: the 77 sprites' templates, the resource lists, the
// balls' palettes, the three button sets and their touch rectangles.
QZ_MACHDATA static SpriteTemplate sSummarySprites[SUMMARY_SPRITES];
QZ_ASSET(QZ_GAME_CODE, "summary_sprites_sSummarySprites", sSummarySprites, "s16*3,u16,s32*11")
QZ_MACHDATA static char sSummaryResourceList[SPRITE_RESOURCE_MAX + 1][32];
QZ_ASSET(QZ_GAME_CODE, "summary_sprites_sSummaryResourceList", sSummaryResourceList, "u8")
QZ_MACHDATA static u8 sBallPalettes[BALLS];
QZ_ASSET(QZ_GAME_CODE, "summary_sprites_sBallPalettes", sBallPalettes, "u8")
QZ_MACHDATA static ButtonEntry sButtonSets[BUTTON_SETS][BUTTONS_MAX];
QZ_ASSET(QZ_GAME_CODE, "summary_sprites_sButtonSets", sButtonSets, "u8*4")
QZ_MACHDATA static TouchScreenHitTable sButtonRects[BUTTON_SETS][BUTTONS_MAX];
QZ_ASSET(QZ_GAME_CODE, "summary_sprites_sButtonRects", sButtonRects, "u8*4")

namespace {

// Gives null for a number out of range and for a sprite that could not be made, so Show, Place and
// Anim quietly do nothing in either case.
ManagedSprite *At(VoskelSummaryScreen *screen, u32 i) { return i < SUMMARY_SPRITES ? screen->sprites[i] : nullptr; }
void Show(VoskelSummaryScreen *screen, u32 i, BOOL shown) {
  if (ManagedSprite *s = At(screen, i)) ManagedSprite_SetDrawFlag(s, shown);
}
void Place(VoskelSummaryScreen *screen, u32 i, s16 x, s16 y) {
  if (ManagedSprite *s = At(screen, i)) ManagedSprite_SetPositionXY(s, x, y);
}
void Anim(VoskelSummaryScreen *screen, u32 i, u32 anim) {
  if (ManagedSprite *s = At(screen, i)) ManagedSprite_SetAnim(s, anim);
}

// The set of the screen's button type; the third is never chosen.
const ButtonEntry *Buttons(const VoskelSummaryScreen *screen, const TouchScreenHitTable **rects) {
  // Types 2 and up have no buttons; every caller has to handle the null.
  if (screen->subscreenType >= 2) return nullptr;
  if (rects) *rects = sButtonRects[screen->subscreenType];
  return sButtonSets[screen->subscreenType];
}

// Stops at the end mark or after nine entries, so a full set needs no end mark.
u32 ButtonCount(const ButtonEntry *set) {
  u32 n = 0;
  while (n < BUTTONS_MAX && set[n].page != BUTTON_END) n++;
  return n;
}

// Writes only the tilemap buffer; the caller must schedule the transfer afterwards, which lets
// several buttons share one.
void DrawButton(VoskelSummaryScreen *screen, const ButtonEntry &b, u8 look) {
  for (u32 r = 0; r < BUTTON_SIZE; r++)
    for (u32 c = 0; c < BUTTON_SIZE; c++) {
      // The art sheet is 30 tiles wide after a first row that is skipped. Two pages lie side by
      // side, each with three looks of 5 by 5 tiles, so a page is 15 tiles across and a pair of
      // pages 150 tiles. Page 3, pressed, row 1, column 2 gives 30 + 15 + 150 + 10 + 30 + 2 = 237.
      const u16 tile = (u16)(30 + 15 * (b.page % 2) + 150 * (b.page / 2) + 5 * look + 30 * r + c);
      // The palette number goes in the top four bits of the map entry, above the tile number and
      // the flip bits.
      Bg_FillTilemapRect(screen->bgConfig, SUMMARY_LAYER_BUTTONS, (u16)(tile | b.palette << 12), (u8)(b.x + c),
                         (u8)(b.y + r), 1, 1, BG_TILEMAP_FILL_VALUE);
    }
}

// Swaps the graphics behind the sprite's own char resource, so `resource` must be the one that
// sprite was built with. An unknown type changes nothing, and the sprite stays hidden if the
// caller hid it first, as PlaceTypeIcons does.
void SetTypeIcon(VoskelSummaryScreen *screen, u32 sprite, s32 resource, u32 type, s16 x, s16 y) {
  if (type >= TYPE_ICON_COUNT) return;
  ManagedSprite *s = At(screen, sprite);
  if (!s || !screen->spriteSystem) return;
  SpriteSystem_ReplaceCharResObj(screen->spriteSystem, screen->spriteManager, TypeIcon_GetVARC(), TypeIcon_GetChar(type),
                                 TRUE, resource);
  ManagedSprite_SetExplicitPaletteOffset(s, TypeIcon_GetPltt(type) + TYPE_PALETTE_OFFSET);
  ManagedSprite_SetPositionXY(s, x, y);
  ManagedSprite_SetDrawFlag(s, TRUE);
}

// Lays the visible tabs out in one centred row with a gap after the current page. With pages 0 to
// 4 visible and page 2 open, the base is 144, the tabs stand at 144, 160, 176, 200 and 216, and
// the arrows at 132 and 228.
void PlaceTabs(VoskelSummaryScreen *screen) {
  u32 shown = 0;
  // Summing the results counts pages only as long as the check returns exactly 1 for a visible
  // page.
  for (u32 page = 0; page < VOSKEL_SUMMARY_PAGES; page++) shown += VoskelSummaryScreen_PageIsVisble(screen, page);
  const s16 base = (s16)(TAB_BASE - 8 * (s32)shown);
  u32 k = 0;
  for (u32 page = 0; page < VOSKEL_SUMMARY_PAGES; page++) {
    ManagedSprite *tab = At(screen, SPRITE_FIRST_TAB + page);
    if (!tab) continue;
    if (!VoskelSummaryScreen_PageIsVisble(screen, page)) {
      ManagedSprite_SetDrawFlag(tab, FALSE);
      continue;
    }
    s16 x, y;
    // Only x is worked out here; y is read back so that the height from the template is kept.
    ManagedSprite_GetPositionXY(tab, &x, &y);
    ManagedSprite_SetPositionXY(tab, (s16)(base + TAB_STEP * (s32)k + (page > screen->page ? 8 : 0)), y);
    const u32 anim = ManagedSprite_GetActiveAnim(tab);
    // The comparisons with 8 make this repeatable: a tab already in its selected animation is not
    // moved on by another 8 at the next refresh.
    if (page == screen->page && anim < SELECTED_ANIM) ManagedSprite_SetAnim(tab, anim + SELECTED_ANIM);
    if (page != screen->page && anim >= SELECTED_ANIM) ManagedSprite_SetAnim(tab, anim - SELECTED_ANIM);
    ManagedSprite_SetDrawFlag(tab, TRUE);
    // Counts placed tabs rather than pages, so a hidden page leaves no hole in the row.
    k++;
  }
  Place(screen, SPRITE_ARROW_LEFT, (s16)(base - 12), ARROW_Y);
  Place(screen, SPRITE_ARROW_RIGHT, (s16)(ARROWS_SUM - base), ARROW_Y);
  const BOOL arrows = VoskelSummaryScreen_CountVisiblePages(screen) >= 2;
  Show(screen, SPRITE_ARROW_LEFT, arrows);
  Show(screen, SPRITE_ARROW_RIGHT, arrows);
}

void PlaceTypeIcons(VoskelSummaryScreen *screen) {
  // Hides sprites 11 to 19 in one go, the creature icon included, so nothing from the previous
  // page remains. The code below turns on only what the new page needs.
  for (u32 i = SPRITE_TYPE_1; i <= SPRITE_BOX_ICON; i++) Show(screen, i, FALSE);
  const SummaryCreature &c = screen->creature;
  if (screen->page == SUMMARY_PAGE_INFO) {
    // A creature with a single type holds it in both fields; it gets one icon midway between the
    // two usual places.
    if (c.type1 == c.type2) {
      SetTypeIcon(screen, SPRITE_TYPE_1, TYPE_CHARS_1, c.type1, ONE_TYPE_X, INFO_TYPE_Y);
    } else {
      SetTypeIcon(screen, SPRITE_TYPE_1, TYPE_CHARS_1, c.type1, TYPE_1_X, INFO_TYPE_Y);
      SetTypeIcon(screen, SPRITE_TYPE_2, TYPE_CHARS_1 + 1, c.type2, TYPE_2_X, INFO_TYPE_Y);
    }
    return;
  }
  const BOOL battle = screen->page == SUMMARY_PAGE_BATTLE_MOVES;
  if (!battle && screen->page != SUMMARY_PAGE_CONTEST_MOVES) return;
  // Contest types are the icons after the battle types.
  auto typeOf = [battle](u32 move) {
    return battle ? MoveTable_LoadParam(move, 3) : TYPE_ICON_CONTEST_FIRST + MoveTable_LoadParam(move, 11);
  };
  // Rows are 32 pixels apart, at y 42, 74, 106 and so on. An empty slot is skipped and its icon
  // stays hidden from the loop above.
  for (u32 i = 0; i < SUMMARY_MOVES; i++)
    if (c.moves[i])
      SetTypeIcon(screen, SPRITE_FIRST_MOVE_TYPE + i, MOVE_TYPE_CHARS + (s32)i, typeOf(c.moves[i]), MOVE_TYPE_X,
                  (s16)(MOVE_TYPE_Y + 32 * (s32)i));
  const u16 learn = screen->args->moveToLearn;
  // Zero means there is no move to learn, and numbers above 467 get no icon.
  if (learn && learn <= 467) SetTypeIcon(screen, SPRITE_LEARN_TYPE, LEARN_TYPE_CHARS, typeOf(learn), MOVE_TYPE_X, LEARN_TYPE_Y);
  // On the move pages these three are only put in position. VoskelSummaryScreen_ShowDetailIcons or
  // VoskelSummaryScreen_ShowChoiceIcons turns the types on, and
  // VoskelSummaryScreen_SetCategoryIcon the category.
  Place(screen, SPRITE_TYPE_1, MOVES_TYPE_1_X, MOVES_TYPE_Y);
  Place(screen, SPRITE_TYPE_2, MOVES_TYPE_2_X, MOVES_TYPE_Y);
  Place(screen, SPRITE_CATEGORY, CATEGORY_X, CATEGORY_Y);
  Show(screen, SPRITE_TYPE_1, FALSE);
  Show(screen, SPRITE_TYPE_2, FALSE);
}

// One bit per ribbon in 32-bit words: ribbon 40 is bit 8 of word 1. The range check comes first,
// so a number past the end never reads beyond the array.
BOOL OwnsRibbon(const SummaryCreature &c, u32 r) { return r < RIBBONS && (c.ribbons[r / 32] >> (r % 32) & 1); }

// `places` sprites from 55 on show the owned ribbons from number `first`;
// a place past the last ribbon is hidden.
void ShowRibbons(VoskelSummaryScreen *screen, u32 first, u32 places) {
  // Hiding all the places first covers the case where fewer owned ribbons remain than places.
  // `places` must not exceed RIBBONS_SHOWN, or the cursor and arrows after the ribbons would be
  // treated as places.
  for (u32 i = 0; i < places; i++) Show(screen, SPRITE_FIRST_RIBBON + i, FALSE);
  if (!screen->spriteSystem) return;
  u32 n = 0, shown = 0;
  for (u32 r = 0; r < RIBBONS && shown < places; r++) {
    // n goes up only for owned ribbons, since the first test cuts the second off. With `first` at
    // 4, the first four owned ribbons are passed over and the fifth lands in place 0.
    if (!OwnsRibbon(screen->creature, r) || n++ < first) continue;
    ManagedSprite *s = At(screen, SPRITE_FIRST_RIBBON + shown);
    if (s) {
      SpriteSystem_ReplaceCharResObj(screen->spriteSystem, screen->spriteManager, ARCHIVE,
                                     Ribbon_GetData(r, RIBBON_DATA_GFX), FALSE, RIBBON_CHARS + (s32)shown);
      ManagedSprite_SetExplicitPaletteOffset(s, Ribbon_GetData(r, RIBBON_DATA_PALETTE) + RIBBON_PALETTE_OFFSET);
      ManagedSprite_SetDrawFlag(s, TRUE);
    }
    // Counts the place even when its sprite is missing, so the ribbons after it keep their proper
    // places.
    shown++;
  }
}

// Hides the ribbons together with their cursor, arrows and highlight, then on the ribbon page
// starts again from the first owned ribbon.
void PlaceRibbons(VoskelSummaryScreen *screen) {
  for (u32 i = SPRITE_FIRST_RIBBON; i <= SPRITE_RIBBON_HIGHLIGHT; i++) Show(screen, i, FALSE);
  if (screen->page != SUMMARY_PAGE_RIBBONS || !screen->spriteSystem) return;
  // The creature icon may have left its own palettes in this shared resource, so the ribbons' are
  // loaded again on each visit.
  SpriteSystem_ReplacePlttResObj(screen->spriteSystem, screen->spriteManager, ARCHIVE, RIBBON_PALETTES, FALSE,
                                 ICON_PALETTES);
  ShowRibbons(screen, 0, RIBBONS_SHOWN);
  Anim(screen, SPRITE_RIBBON_HIGHLIGHT, 0);
}

// The creature's icon of the creature icon archive, flipped unless its
// species says not to.
void SetBoxIcon(VoskelSummaryScreen *screen) {
  ManagedSprite *s = At(screen, SPRITE_BOX_ICON);
  void *data = VoskelSummaryScreen_VrenData(screen);
  if (!s || !data || !screen->spriteSystem) return;
  const BOOL boxed = screen->args->dataType == SUMMARY_DATA_BOXED;
  // The data pointer carries no type of its own; args->dataType must match what it really points
  // to, or the record is read with the wrong layout.
  const u32 icon = boxed ? BoxVoskel_IconSpriteIndex((BoxVoskel *)data) : Voskel_IconSpriteIndex((Voskel *)data);
  SpriteSystem_ReplaceCharResObj(screen->spriteSystem, screen->spriteManager, VOSK_ICON_ARCHIVE, icon, FALSE,
                                 BOX_ICON_CHARS);
  const SummaryCreature &c = screen->creature;
  ManagedSprite_SetExplicitPaletteOffset(s, VoskIconPaletteIndex(c.species, c.form, c.isEgg) + BOX_ICON_PALETTE_OFFSET);
  ManagedSprite_SetFlipMode(s, (u8)(1 ^ (SpeciesData_GetFormValue(c.species, c.form, SPECIES_DATA_NO_FLIP) & 1)));
}

void ShowBoxIcon(VoskelSummaryScreen *screen, BOOL shown) {
  // Loads the icon palettes each time the icon is shown, because the ribbon page puts its own in
  // the same resource. Hiding needs no palettes.
  if (shown && screen->spriteSystem)
    SpriteSystem_ReplacePlttResObj(screen->spriteSystem, screen->spriteManager, VOSK_ICON_ARCHIVE,
                                   VoskIconPalettesFileIndex(), FALSE, ICON_PALETTES);
  const BOOL battle = screen->page == SUMMARY_PAGE_BATTLE_MOVES;
  Place(screen, SPRITE_BOX_ICON, battle ? BOX_ICON_X : OTHER_BOX_ICON_X, battle ? BOX_ICON_Y : OTHER_BOX_ICON_Y);
  Show(screen, SPRITE_BOX_ICON, shown);
}

// From the centre toward the end by (stat + 44) / 300 of the way.
s16 DotAt(u8 stat, s16 end, s16 centre) {
  // The division drops the fraction. From centre 88 to end 110 the span is 22: stat 0 moves 968 /
  // 300 = 3 to 91, and stat 255 moves 6578 / 300 = 21 to 109. Even the highest stat thus stops
  // just short of the end.
  const s32 span = end > centre ? end - centre : centre - end, step = span * (stat + 44) / 300;
  return (s16)(end >= centre ? centre + step : centre - step);
}

void ShowContestDots(VoskelSummaryScreen *screen, BOOL shown) {
  for (u32 i = 0; i < SUMMARY_CONTEST_STATS; i++) {
    const DotLine &d = DOT_LINES[i];
    const u8 stat = screen->creature.contestStats[i];
    Place(screen, SPRITE_FIRST_DOT + i, DotAt(stat, d.endX, d.centreX), DotAt(stat, d.endY, d.centreY));
    Show(screen, SPRITE_FIRST_DOT + i, shown);
  }
}

void SetBall(VoskelSummaryScreen *screen) {
  if (!screen->spriteSystem) return;
  // Ball 0, meaning none is recorded, is drawn as ball 1.
  const u32 ball = screen->creature.ball ? screen->creature.ball : 1;
  SpriteSystem_ReplaceCharResObj(screen->spriteSystem, screen->spriteManager, ARCHIVE, BALL_FIRST + ball, FALSE,
                                 BALL_CHARS);
  // The ball graphics share palettes, so the table maps each ball to one. It has 64 entries, and a
  // number beyond them uses ball 1's palette.
  SpriteSystem_ReplacePlttResObj(screen->spriteSystem, screen->spriteManager, ARCHIVE,
                                 BALL_PALETTE_FIRST + sBallPalettes[ball < BALLS ? ball : 1], FALSE, BALL_PALETTE);
}

void SetStatus(VoskelSummaryScreen *screen) {
  const u32 status = screen->creature.status;
  Show(screen, SPRITE_STATUS, status >= SUMMARY_STATUS_ICON_PARALYSED && status <= SUMMARY_STATUS_ICON_FAINTED);
  Show(screen, SPRITE_VIRUS, status == SUMMARY_STATUS_ICON_VIRUS);
  // The status value is itself the animation number, so the order of the status values has to
  // follow the sprite's animations. The virus has a sprite of its own and falls outside this
  // range.
  if (status >= SUMMARY_STATUS_ICON_PARALYSED && status <= SUMMARY_STATUS_ICON_FAINTED) Anim(screen, SPRITE_STATUS, status);
}

void SetMarkings(VoskelSummaryScreen *screen) {
  const SummaryCreature &c = screen->creature;
  // Bit i of the markings picks animation 0 or 1 of marking i; a value of 5 sets the first and
  // third.
  for (u32 i = 0; i < MARKINGS; i++) Anim(screen, SPRITE_FIRST_MARKING + i, c.markings >> i & 1);
  Show(screen, SPRITE_SHINY, c.isShiny && !c.isEgg);
  Show(screen, SPRITE_CURED_VIRUS, c.virus == 2);
}

}  // namespace

// Builds everything in order of dependence: transfer queue, sprite system, manager, resources,
// then the sprites that use them. The creature data must be loaded beforehand, as the last four
// calls read it.
void VoskelSummaryScreen_InitSprites(VoskelSummaryScreen *screen) {
  GXLayers_EngineAToggleLayers(0x10, TRUE);
  GXLayers_EngineBToggleLayers(0x10, TRUE);
  VramTransfer_New(32, HEAP_SUMMARY);
  screen->spriteSystem = SpriteSystem_Alloc(HEAP_SUMMARY);
  if (!screen->spriteSystem) return;
  SpriteSystem_Init(screen->spriteSystem, &OAM, &CHARS, PALETTE_CAPACITY);
  screen->spriteManager = SpriteManager_New(screen->spriteSystem);
  SpriteSystem_InitSprites(screen->spriteSystem, screen->spriteManager, SUMMARY_SPRITES);
  SetSubScreenViewRect(SpriteSystem_GetRenderer(screen->spriteSystem), 0, SUB_SCREEN_OFFSET);
  SpriteResourceDataPaths paths{};
  for (u32 i = 0; i <= SPRITE_RESOURCE_MAX; i++) {
    // The names come from the ROM as raw 32-byte fields, so the last byte is forced to zero before
    // they are used as strings. An empty name becomes a null path.
    sSummaryResourceList[i][31] = '\0';
    paths.asArray[i] = sSummaryResourceList[i][0] ? sSummaryResourceList[i] : nullptr;
  }
  SpriteSystem_LoadResourceDataFromFilepaths(screen->spriteSystem, screen->spriteManager, &paths);
  for (u32 i = 0; i < SUMMARY_SPRITES; i++) {
    ManagedSprite *s = SpriteSystem_NewSprite(screen->spriteSystem, screen->spriteManager, &sSummarySprites[i]);
    // A managed sprite without an inner sprite is freed at once and stored as null, the one form
    // of missing sprite that At's callers have to deal with.
    if (s && !s->sprite) {
      Sprite_DeleteAndFreeResources(s);
      s = nullptr;
    }
    screen->sprites[i] = s;
  }
  // These stay hidden until their own functions ask for them, whatever the templates say.
  for (u32 i : {SPRITE_MOVE_CURSOR, SPRITE_SWAP_CURSOR, SPRITE_TAP_CIRCLE, SPRITE_A_BUTTON, SPRITE_VIRUS})
    Show(screen, i, FALSE);
  for (u32 i = 0; i < SUMMARY_CONTEST_STATS; i++) {
    Show(screen, SPRITE_FIRST_INCREASE + i, FALSE);
    Show(screen, SPRITE_FIRST_DOT + i, FALSE);
    Show(screen, SPRITE_FIRST_FLASH + i, FALSE);
  }
  // Sets only what depends on the creature. Tabs, type icons and ribbons depend on the page and
  // wait for VoskelSummaryScreen_RefreshPageSprites.
  SetBall(screen);
  SetStatus(screen);
  SetMarkings(screen);
  SetBoxIcon(screen);
}

// Takes things down in reverse: the sprites first, then the manager with its resources, then the
// system they belong to. The cleared pointers make later calls to the helpers do nothing.
void VoskelSummaryScreen_FreeSprites(VoskelSummaryScreen *screen) {
  for (ManagedSprite *&s : screen->sprites) {
    if (s) Sprite_DeleteAndFreeResources(s);
    s = nullptr;
  }
  if (screen->spriteSystem) {
    if (screen->spriteManager) SpriteSystem_FreeResourcesAndManager(screen->spriteSystem, screen->spriteManager);
    SpriteSystem_Free(screen->spriteSystem);
  }
  screen->spriteSystem = nullptr;
  screen->spriteManager = nullptr;
  // Outside the condition because the transfer queue is made before the sprite system, and so
  // exists even when that allocation failed.
  VramTransfer_Free();
}

// screen->page must already hold the new page, since all three placing functions read it. The
// creature icon and type icons end up hidden on the move pages, so a caller that wants them there
// shows them afterwards.
void VoskelSummaryScreen_RefreshPageSprites(VoskelSummaryScreen *screen) {
  Show(screen, SPRITE_A_BUTTON, FALSE);
  PlaceTabs(screen);
  PlaceTypeIcons(screen);
  PlaceRibbons(screen);
}

void VoskelSummaryScreen_RefreshCreatureSprites(VoskelSummaryScreen *screen) {
  VoskelSummaryScreen_RefreshPageSprites(screen);
  SetBall(screen);
  SetStatus(screen);
  SetMarkings(screen);
  SetBoxIcon(screen);
}

void VoskelSummaryScreen_AnimateSprites(VoskelSummaryScreen *screen) {
  for (u32 i : {SPRITE_ARROW_LEFT, SPRITE_ARROW_RIGHT, SPRITE_TAP_CIRCLE, SPRITE_RIBBON_UP, SPRITE_RIBBON_DOWN})
    if (ManagedSprite *s = At(screen, i)) ManagedSprite_TickFrame(s);
  // The highlight advances only while it is visible, whereas the sprites above advance even when
  // hidden.
  ManagedSprite *highlight = At(screen, SPRITE_RIBBON_HIGHLIGHT);
  if (highlight && ManagedSprite_GetDrawFlag(highlight)) ManagedSprite_TickFrame(highlight);
}

void VoskelSummaryScreen_DrawSprites(VoskelSummaryScreen *screen) {
  if (screen->spriteManager) SpriteSystem_DrawSprites(screen->spriteManager);
}

void VoskelSummaryScreen_ShowIncreaseArrow(VoskelSummaryScreen *screen, u32 stat) {
  // Without the limit, stat 5 would reach sprite 47, the A button.
  if (stat < SUMMARY_CONTEST_STATS) Show(screen, SPRITE_FIRST_INCREASE + stat, TRUE);
}

void VoskelSummaryScreen_ShowPageArrows(VoskelSummaryScreen *screen, BOOL shown) {
  shown = shown && VoskelSummaryScreen_CountVisiblePages(screen) >= 2;
  Show(screen, SPRITE_ARROW_LEFT, shown);
  Show(screen, SPRITE_ARROW_RIGHT, shown);
}

void VoskelSummaryScreen_PlaceAButton(VoskelSummaryScreen *screen, const Window *window) {
  // The window position is in tiles, so it is multiplied by 8, and the button goes 10 pixels to
  // the left: a window at tile 5 gives x 30. A null window hides the button where it stands.
  if (window) Place(screen, SPRITE_A_BUTTON, (s16)(window->xPos * 8 - 10), A_BUTTON_Y);
  Show(screen, SPRITE_A_BUTTON, window != nullptr);
}

void VoskelSummaryScreen_ShowMoveCursor(VoskelSummaryScreen *screen, u32 cursor, BOOL shown) {
  const u32 sprite = cursor == SUMMARY_CURSOR_SWAP ? SPRITE_SWAP_CURSOR : SPRITE_MOVE_CURSOR;
  // Only the low four bits of moveCursor are the row; row 2 gives y 112. The swap cursor is placed
  // at the current row as well, so it marks the row where the swap began only if it is shown
  // before the cursor moves on.
  Place(screen, sprite, MOVE_CURSOR_X, (s16)(MOVE_CURSOR_Y + ROW_STEP * (screen->moveCursor & 0xF)));
  Show(screen, sprite, shown);
}

// Battle: the creature's types (the second only when it differs) and its
// icon; contest: its icon and the stat dots. Hiding takes the category too.
void VoskelSummaryScreen_ShowDetailIcons(VoskelSummaryScreen *screen, BOOL shown) {
  const SummaryCreature &c = screen->creature;
  if (screen->page == SUMMARY_PAGE_CONTEST_MOVES) {
    ShowContestDots(screen, shown);
  } else {
    Show(screen, SPRITE_TYPE_1, shown);
    Show(screen, SPRITE_TYPE_2, shown && c.type2 != c.type1);
    // Showing the category is left to VoskelSummaryScreen_SetCategoryIcon, because the icon
    // depends on the chosen move.
    if (!shown) Show(screen, SPRITE_CATEGORY, FALSE);
  }
  ShowBoxIcon(screen, shown);
}

// The mode-2 page change: the contest dots on the contest page, the
// creature's types on the battle page, its icon on every page.
void VoskelSummaryScreen_ShowChoiceIcons(VoskelSummaryScreen *screen) {
  ShowContestDots(screen, screen->page == SUMMARY_PAGE_CONTEST_MOVES);
  // The types are only turned on here; PlaceTypeIcons is what hides them. This must therefore run
  // after the page refresh, which would otherwise hide the icons again.
  if (screen->page == SUMMARY_PAGE_BATTLE_MOVES) {
    Show(screen, SPRITE_TYPE_1, TRUE);
    Show(screen, SPRITE_TYPE_2, screen->creature.type2 != screen->creature.type1);
  }
  ShowBoxIcon(screen, TRUE);
}

void VoskelSummaryScreen_SetCategoryIcon(VoskelSummaryScreen *screen, u32 move) {
  ManagedSprite *s = At(screen, SPRITE_CATEGORY);
  // Move 0 is an empty slot and is never looked up; it hides the icon, as does a category above 2.
  const u32 category = move ? MoveTable_LoadParam(move, MOVEATTRIBUTE_CLASS) : 0;
  if (!s || !move || !screen->spriteSystem || category > 2) return Show(screen, SPRITE_CATEGORY, FALSE);
  SpriteSystem_ReplaceCharResObj(screen->spriteSystem, screen->spriteManager, CategoryIcon_GetVARC(),
                                 CategoryIcon_GetChar(category), TRUE, CATEGORY_CHARS);
  ManagedSprite_SetExplicitPaletteOffset(s, CategoryIcon_GetPltt(category) + TYPE_PALETTE_OFFSET);
  ManagedSprite_SetDrawFlag(s, TRUE);
}

// Each slot's type icon is the one at its row: the two rows' icons trade.
void VoskelSummaryScreen_SwapMoveTypeIcons(VoskelSummaryScreen *screen, u8 a, u8 b) {
  const s16 ya = (s16)(MOVE_TYPE_Y + ROW_STEP * a), yb = (s16)(MOVE_TYPE_Y + ROW_STEP * b);
  ManagedSprite *at[2] = {};
  for (u32 i = SPRITE_FIRST_MOVE_TYPE; i < SPRITE_FIRST_MOVE_TYPE + (u32)SUMMARY_MOVES; i++) {
    ManagedSprite *s = At(screen, i);
    if (!s) continue;
    s16 x, y;
    ManagedSprite_GetPositionXY(s, &x, &y);
    if (y == ya && !at[0]) at[0] = s;
    else if (y == yb && !at[1]) at[1] = s;
  }
  if (at[0]) ManagedSprite_SetPositionXY(at[0], MOVE_TYPE_X, yb);
  if (at[1]) ManagedSprite_SetPositionXY(at[1], MOVE_TYPE_X, ya);
}

// The ribbon details: the cursor and highlight, the third row hidden.
void VoskelSummaryScreen_ShowRibbonDetails(VoskelSummaryScreen *screen, BOOL shown) {
  Show(screen, SPRITE_RIBBON_CURSOR, shown);
  Show(screen, SPRITE_RIBBON_HIGHLIGHT, shown);
  if (shown)
    for (u32 i = RIBBON_DETAIL_SPRITES; i < RIBBONS_SHOWN; i++) Show(screen, SPRITE_FIRST_RIBBON + i, FALSE);
  if (!shown) {
    Show(screen, SPRITE_RIBBON_UP, FALSE);
    Show(screen, SPRITE_RIBBON_DOWN, FALSE);
    // Goes back to the plain view: the detail view may have been scrolled, so the three rows are
    // filled again from the first owned ribbon.
    PlaceRibbons(screen);
  }
}

void VoskelSummaryScreen_PlaceRibbonCursor(VoskelSummaryScreen *screen, BOOL rowChanged) {
  const u8 cursor = screen->ribbonCursor;
  // The cursor counts within the visible rows, not through all ribbons: cursor 6 is column 2 of
  // row 1, at x 196 and y 96.
  const s16 x = (s16)(RIBBON_CURSOR_X + RIBBON_COLUMN_STEP * (cursor % RIBBON_COLUMNS)),
            y = (s16)(RIBBON_CURSOR_Y + RIBBON_ROW_STEP * (cursor / RIBBON_COLUMNS));
  Place(screen, SPRITE_RIBBON_CURSOR, x, y);
  // Graphics are replaced only when the view scrolls. Row 1 passes 4 as `first`, so the view opens
  // with the fifth owned ribbon.
  if (rowChanged) ShowRibbons(screen, screen->ribbonRow * RIBBON_COLUMNS, RIBBON_DETAIL_SPRITES);
  Show(screen, SPRITE_RIBBON_UP, screen->ribbonRow > 0);
  // True while ribbons remain below the two visible rows: at row 0, nine ribbons show the arrow
  // and eight do not.
  Show(screen, SPRITE_RIBBON_DOWN, screen->ribbonRow * RIBBON_COLUMNS + 2 * RIBBON_COLUMNS < screen->ribbonCount);
}

void VoskelSummaryScreen_DrawButtons(VoskelSummaryScreen *screen) {
  const ButtonEntry *set = Buttons(screen, nullptr);
  if (!set) return;
  for (u32 i = 0, n = ButtonCount(set); i < n; i++) DrawButton(screen, set[i], LOOK_NORMAL);
  Bg_ScheduleTilemapTransfer(screen->bgConfig, SUMMARY_LAYER_BUTTONS);
}

// Returns the place in the button set, not the page, or -1 for none. Rectangles and buttons pair
// up by index, and a hit past the last button counts as none.
s32 VoskelSummaryScreen_PressedButton(VoskelSummaryScreen *screen) {
  const TouchScreenHitTable *rects = nullptr;
  const ButtonEntry *set = Buttons(screen, &rects);
  if (!set) return -1;
  const s32 i = TouchScreen_CheckRectanglePressed(rects);
  return i >= 0 && (u32)i < ButtonCount(set) ? i : -1;
}

namespace {

// The button held, only where its art is drawn (colour index not 0).
s32 HeldButton(VoskelSummaryScreen *screen) {
  const TouchScreenHitTable *rects = nullptr;
  const ButtonEntry *set = Buttons(screen, &rects);
  if (!set) return -1;
  const s32 i = TouchScreen_CheckRectangleHeld(rects);
  if (i < 0 || (u32)i >= ButtonCount(set)) return -1;
  // A mask of accepted colour indexes, one bit each: every bit but bit 0 is set, so only the
  // transparent colour fails.
  static constexpr u16 kDrawn = 0xFFFE;
  if (!Bg_DoesPixelAtXYMatchVal(screen->bgConfig, SUMMARY_LAYER_BUTTONS, gSystem.touchX, gSystem.touchY, &kDrawn)) return -1;
  return i;
}

}  // namespace

// Runs one step per call until it returns TRUE. It expects buttonState 0 at the start of a press
// and does not reset it at the end, so the caller must. The first call draws and changes the page,
// the second only passes time, the next three count the timer, and the sixth is the earliest that
// can finish.
BOOL VoskelSummaryScreen_RunButtonPress(VoskelSummaryScreen *screen) {
  const ButtonEntry *set = Buttons(screen, nullptr);
  if (!set || screen->pressedButton >= ButtonCount(set)) return TRUE;
  const ButtonEntry &b = set[screen->pressedButton];
  const BOOL egg = screen->creature.isEgg;
  switch (screen->buttonState) {
  case 0: {
    Sound_PlayEffect(SE_BUTTON);
    // Redrawing the whole set first returns the previously lit button to normal before this one is
    // drawn pressed.
    VoskelSummaryScreen_DrawButtons(screen);
    DrawButton(screen, b, LOOK_PRESSED);
    Bg_ScheduleTilemapTransfer(screen->bgConfig, SUMMARY_LAYER_BUTTONS);
    const s16 shift = screen->subscreenType != 0 ? REDUCED_SHIFT : 0;
    // A button is 40 pixels wide, so adding 20 finds its centre; the second button set moves 4
    // pixels left. A button at tile 2, 3 puts the circle at x 36, or 32 in that set, and y 236,
    // which includes the 192 of the upper screen.
    Place(screen, SPRITE_TAP_CIRCLE, (s16)(b.x * 8 + TAP_OFFSET - shift), (s16)(b.y * 8 + TAP_OFFSET + SUB_SCREEN_Y));
    Anim(screen, SPRITE_TAP_CIRCLE, 0);
    Show(screen, SPRITE_TAP_CIRCLE, TRUE);
    screen->buttonTimer = 0;
    screen->buttonState = 1;
    // The page is taken as the press is drawn.
    if (b.page == SUMMARY_PAGE_EXIT) screen->exitRequested = 1;
    // An egg opens only the memo and exit pages; other buttons still play the sound and show the
    // press, but the page stays.
    if (!egg || b.page == SUMMARY_PAGE_MEMO || b.page == SUMMARY_PAGE_EXIT) VoskelSummaryScreen_SetUpPage(screen, b.page);
    return FALSE;
  }
  case 1: screen->buttonState = 2; return FALSE;
  default: break;
  }
  if (screen->buttonTimer < BUTTON_WAIT) {
    screen->buttonTimer++;
    return FALSE;
  }
  ManagedSprite *tap = At(screen, SPRITE_TAP_CIRCLE);
  if (tap && ManagedSprite_GetAnimationFrame(tap) >= TAP_HIDE_FRAME) ManagedSprite_SetDrawFlag(tap, FALSE);
  // Holding the same button keeps the press going. Letting go, or sliding onto another button or
  // an undrawn spot, ends it.
  if (HeldButton(screen) == (s32)screen->pressedButton) return FALSE;
  // A page refused to an egg gets its normal look back, since lighting the button would mark a
  // page that was not opened.
  const BOOL plain = egg && b.page != SUMMARY_PAGE_MEMO && b.page != SUMMARY_PAGE_EXIT;
  DrawButton(screen, b, plain ? LOOK_NORMAL : LOOK_LIT);
  Bg_ScheduleTilemapTransfer(screen->bgConfig, SUMMARY_LAYER_BUTTONS);
  return TRUE;
}

}  // namespace QZ_NS

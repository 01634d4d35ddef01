// The creature summary screen: one creature of a list at a time, page by
// page, with the page buttons on the touch screen; the caller's record in,
// the creature last shown and how the screen was left back out.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/machine_mem.h"

#include "f/app_util.h"
#include "f/application.h"
#include "f/bg_config.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/party.h"
#include "f/player.h"
#include "f/screen_fade.h"
#include "f/skaskand.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/touch_screen.h"
#include "f/varc.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskel_anim.h"
#include "f/voskel_moves.h"
#include "f/voskel_sprite_data.h"
#include "f/voskel_sprite.h"
#include "f/voskel_summary.h"
#include "f/voskel_summary_screen.h"
#include "f/window_frame.h"

#include "gx/gx_g2.h"
#include "gx/gx_vram.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {
// The status icon's graphics in the summary archive.
constexpr u32 STATUS_ICON_CELL_ANIMS = 62, STATUS_ICON_CELLS = 63, STATUS_ICON_CHARS = 64, STATUS_ICON_PALETTE = 65;
// Sleep takes up three bits, so these masks are tested with & rather than compared: a status of
// 0x3 still means asleep.
constexpr u32 STATUS_SLEEP = 0x7, STATUS_POISON = 0x8, STATUS_BURN = 0x10, STATUS_FREEZE = 0x20,
              STATUS_PARALYSIS = 0x40, STATUS_BAD_POISON = 0x80;

// HEAP_SIZE is the size of the screen's own heap, created under PARENT_HEAP in Init and destroyed
// in Exit. ARCHIVE holds the screen's graphics, while SPRITE_DATA_ARCHIVE stays open for the whole
// run because cry delays are read from it.
constexpr u32 PARENT_HEAP = 3, HEAP_SIZE = 0x40000, ARCHIVE = 39, SPRITE_DATA_ARCHIVE = 147;
constexpr u32 TOUCH_SAMPLES = 4, SOUND_SCENE = 61, PLAYER_NAME_LENGTH = 8, CLEARED_TILES = 32;
// DETAILS_START_X is the x offset at which the move details rest while hidden. A slide in starts
// from it and a slide out ends on it, so both directions must keep using the same value.
constexpr s32 DETAILS_START_X = 136, REDUCED_BUTTONS_X = 4;
// The graphics archive's members.
constexpr u32 PAGE_TILES = 0, PAGE_PALETTE = 1, BUTTON_TILES = 2, FIRST_PAGE_TILEMAP = 3, DETAILS_TILEMAP = 11,
              LEARN_MOVES_TILEMAP = 12, LEARN_OTHER_TILEMAP = 13, SUB_PALETTE = 14, SUB_TILEMAP = 15, SUB_TILES = 16;
constexpr u32 BLEND_FIRST = 1, BLEND_SECOND = 30, BLEND_EV1 = 23, BLEND_EV2 = 8;
constexpr u16 SE_CURSOR = 1500, SE_PAGE = 1505, SE_CONFIRM = 1501, SE_DETAILS = 1692;
// The move details slide along layer 2: in by 64 a frame, out likewise.
constexpr s32 DETAILS_STEP = 64, DETAILS_OUT_LIMIT = 128, CONTEST_DETAILS_Y = 256;
// The fifth row shares its index with the "no slot" answer, so confirming that row in ChoiceInput
// stores the right result without a case of its own. It lies one past the last move slot and must
// never index the moves.
constexpr u8 CANCEL_ROW = SUMMARY_NO_MOVE_SLOT;
// The ribbon details slide down layer 2 by 16 a frame, four ribbons a row.
constexpr s32 RIBBON_DETAILS_X = 256, RIBBON_STEP = 16, RIBBON_IN_LIMIT = 48, RIBBON_IN_Y = 56, RIBBON_OUT_LIMIT = 8;
// As the row step, plus or minus this value is also what tells MoveRibbonCursor to move up or down
// instead of sideways.
constexpr u32 RIBBON_COLUMNS = 4;
constexpr u32 PROMPT_DETAILS = 152, PROMPT_MOVES = 129, PROMPT_CONTEST = 158, PROMPT_RIBBON_DETAILS = 181,
              PROMPT_RIBBONS = 180;
// The two FEED codes go through the same argument of PrintFeedMessage as a contest stat's index,
// so they must stay clear of the range 0 to SUMMARY_CONTEST_STATS - 1.
constexpr u32 FULL_SHEEN = 255, FEED_REFUSED = 255, FEED_NO_CHANGE = 254, INDICATOR_PALETTE_OFFSET = 448;
constexpr u32 CRY_FACE = 1, TALKING_BIRD = 441, RECORDED_CRY_VOLUME = 100;
// Values of subscreenType, chosen once in Init from the mode and from showContest.
constexpr u8 BUTTONS_ALL = 0, BUTTONS_NO_CONTEST = 1, BUTTONS_NONE = 15;
constexpr u32 PAGE_CLEAR_X = 14, PAGE_CLEAR_Y = 4, PAGE_CLEAR_WIDTH = 19, PAGE_CLEAR_HEIGHT = 20;
// The pages that Init strips from the caller's pageFlags when contest data isn't to be shown. It
// is one bit a page, so every page number used here must stay below 8 to fit the byte.
constexpr u8 CONTEST_PAGES = 1 << SUMMARY_PAGE_CONDITION | 1 << SUMMARY_PAGE_CONTEST_MOVES | 1 << SUMMARY_PAGE_RIBBONS;

enum : u32 { SUMMARY_LAYERS = 5 };
// Entry i goes with template i of sSummaryLayers, so the two must be reordered together. Exit
// walks the same table backwards to free the tilemap buffers.
constexpr u8 LAYERS[SUMMARY_LAYERS] = {SUMMARY_LAYER_TEXT, SUMMARY_LAYER_DETAILS, SUMMARY_LAYER_PAGE,
                                       SUMMARY_LAYER_BUTTONS, SUMMARY_LAYER_SUB};
}  // namespace

// Filled from the ROM: the graphics modes, the layers' templates (main 1-3,
// sub 4-5), and the application's overlay (the steps are the program's).
QZ_MACHDATA static GraphicsModes sSummaryModes;
QZ_ASSET(QZ_GAME_CODE, "summary_screen_sSummaryModes", sSummaryModes, "u32*4")
QZ_MACHDATA static BgTemplate sSummaryLayers[SUMMARY_LAYERS];
QZ_ASSET(QZ_GAME_CODE, "summary_screen_sSummaryLayers", sSummaryLayers, "s32*2,u32*2,u8*8,u32")
QZ_MACHDATA ApplicationManagerTemplate gVoskelSummaryScreenApp = {VoskelSummaryScreen_Init, VoskelSummaryScreen_Main,
                                                                  VoskelSummaryScreen_Exit, -1};
// The manager runs these three in turn: Init builds the screen in one call, Main is called each
// frame until it returns 1, and Exit tears everything down.
QZ_ASSET(QZ_GAME_CODE, "summary_screen_gVoskelSummaryScreenApp", gVoskelSummaryScreenApp, "ptr*3,u32")

// The first condition that matches wins, fainting before any status.
u32 VoskelSummaryScreen_StatusIconAnimIdx(Voskel *zuz) {
  // Zero HP is tested before the status is even read, so a fainted creature that is also poisoned
  // gets the fainted icon.
  if (Voskel_GetValue(zuz, VOSKEL_VALUE_CURRENT_HP, nullptr) == 0) return SUMMARY_STATUS_ICON_FAINTED;
  u32 status = Voskel_GetValue(zuz, VOSKEL_VALUE_STATUS, nullptr);
  // Both kinds of poison share one icon: 0x08 and 0x80 each end here.
  if (status & (STATUS_POISON | STATUS_BAD_POISON)) return SUMMARY_STATUS_ICON_POISONED;
  if (status & STATUS_SLEEP) return SUMMARY_STATUS_ICON_ASLEEP;
  if (status & STATUS_BURN) return SUMMARY_STATUS_ICON_BURNED;
  if (status & STATUS_FREEZE) return SUMMARY_STATUS_ICON_FROZEN;
  if (status & STATUS_PARALYSIS) return SUMMARY_STATUS_ICON_PARALYSED;
  return SUMMARY_STATUS_ICON_NONE;
}

// These four hand out the member numbers, so other screens can load the same icon while the
// constants stay private to this file.
u32 VoskelSummaryScreen_StatusIconChar(void) { return STATUS_ICON_CHARS; }
u32 VoskelSummaryScreen_StatusIconPltt(void) { return STATUS_ICON_PALETTE; }
u32 VoskelSummaryScreen_StatusIconCell(void) { return STATUS_ICON_CELLS; }
u32 VoskelSummaryScreen_StatusIconAnim(void) { return STATUS_ICON_CELL_ANIMS; }

// An entry past the pages sets no bit.
void VoskelSummaryScreen_FlagVisiblePages(VoskelSummary *summary, const u8 *pages) {
  // The flags are rebuilt from zero, so a second call replaces the first list instead of adding to
  // it. The loop also stops after VOSKEL_SUMMARY_PAGES entries, so a full list needs no end mark.
  // Order and duplicates make no difference: pages 1, 3, 1 give 2 | 8 = 10.
  summary->pageFlags = 0;
  for (u32 i = 0; i < VOSKEL_SUMMARY_PAGES && pages[i] != SUMMARY_PAGE_END; i++)
    if (pages[i] < VOSKEL_SUMMARY_PAGES) summary->pageFlags |= (u8)(1 << pages[i]);
}

// The name is kept as the pointer TrainerInfo_Name returns, and its characters are copied only in
// Init, so the trainer info has to stay alive until the screen has opened.
void VoskelSummaryScreen_SetPlayerProfile(VoskelSummary *summary, const void *trainerInfo) {
  const TrainerInfo *info = (const TrainerInfo *)trainerInfo;
  summary->playerName = TrainerInfo_Name(info);
  summary->playerId = TrainerInfo_ID(info);
  summary->playerGender = (u8)TrainerInfo_Gender(info);
}

BOOL VoskelSummaryScreen_ShowContestData(SaveData *save) {
  return SystemFlag_CheckContestHallVisited(SaveData_GetVarsFlags(save));
}

namespace {

// The page must be below VOSKEL_SUMMARY_PAGES, as it is used as a shift count. An egg narrows the
// caller's choice but never widens it: the memo page of an egg still needs its bit set.
BOOL PageAllowed(const VoskelSummary *args, BOOL egg, u32 page) {
  if (!(args->pageFlags & (1 << page))) return FALSE;
  return !egg || page == SUMMARY_PAGE_MEMO || page == SUMMARY_PAGE_EXIT;
}

}  // namespace

BOOL VoskelSummaryScreen_PageIsVisble(const VoskelSummaryScreen *screen, u32 page) {
  // The range check comes first because callers outside may pass any number, and PageAllowed
  // shifts by it unchecked.
  if (page >= VOSKEL_SUMMARY_PAGES) return FALSE;
  return PageAllowed(screen->args, screen->creature.isEgg, page);
}

// Counts the caller's flags alone and ignores the egg rule, so for an egg the result can be larger
// than the number of pages that can be reached.
u32 VoskelSummaryScreen_CountVisiblePages(const VoskelSummaryScreen *screen) {
  u32 n = 0;
  for (u32 page = 0; page < VOSKEL_SUMMARY_PAGES; page++)
    if (screen->args->pageFlags & (1 << page)) n++;
  return n;
}

// Finds the shown creature inside the caller's own list, so changes made through the pointer are
// changes to that list. What it points to depends on dataType: a BoxVoskel for boxed creatures, a
// Voskel for the two party kinds. Callers must check dataType before casting, and must expect null
// when there is no list or its kind is unknown.
void *VoskelSummaryScreen_VrenData(VoskelSummaryScreen *screen) {
  VoskelSummary *args = screen->args;
  if (!args->zuzData) return nullptr;
  switch (args->dataType) {
  // The records lie back to back, so entry n starts n times the structure's size into the block;
  // the size is asked for because party and boxed records differ in it.
  case SUMMARY_DATA_PARTY_RECORDS: return (u8 *)args->zuzData + (size_t)args->zuzIndex * Voskel_GetStructSize();
  case SUMMARY_DATA_PARTY: return Party_GetVoskelBySlotIndex((Party *)args->zuzData, args->zuzIndex);
  case SUMMARY_DATA_BOXED: return (u8 *)args->zuzData + (size_t)args->zuzIndex * BoxVoskel_GetStructSize();
  default: return nullptr;
  }
}

namespace {

// Sends to video memory what the frame prepared: scheduled layer updates, creature sprite
// graphics, queued transfers and sprite attributes. It runs in the vertical blank, when the
// display isn't reading that memory. Init registers it last and Exit removes it first, so it never
// sees a half-built or half-freed screen.
void VBlank(void *data) {
  auto *screen = (VoskelSummaryScreen *)data;
  Bg_RunScheduledUpdates(screen->bgConfig);
  if (screen->creatureSprites) VoskelSpriteManager_UpdateCharAndPltt(screen->creatureSprites);
  VramTransfer_Process();
  SpriteSystem_TransferOam();
}

// The banks are mapped before the modes and layers are set, since the layers' tiles and tilemaps
// need mapped video memory behind them. The later clears work on layers that must already have
// their buffers.
void SetUpLayers(VoskelSummaryScreen *screen) {
  const GXBanks banks = {GX_VRAM_A, GX_VRAM_NONE, GX_VRAM_C, GX_VRAM_NONE, GX_VRAM_E,
                         GX_VRAM_NONE, GX_VRAM_I, GX_VRAM_NONE, GX_VRAM_B, GX_VRAM_F | GX_VRAM_G};
  GXLayers_SetBanks(&banks);
  SetAllGraphicsModes(&sSummaryModes);
  for (u32 i = 0; i < SUMMARY_LAYERS; i++) Bg_InitFromTemplate(screen->bgConfig, LAYERS[i], &sSummaryLayers[i], BG_KIND_TEXT);
  // The page and sub layers aren't cleared here because LoadGraphics gives each of them a tilemap
  // of its own.
  for (u8 layer : {SUMMARY_LAYER_TEXT, SUMMARY_LAYER_DETAILS, SUMMARY_LAYER_BUTTONS}) Bg_ClearTilemap(screen->bgConfig, layer);
  Bg_SetOffset(screen->bgConfig, SUMMARY_LAYER_DETAILS, BG_OP_SET_X, DETAILS_START_X);
  Bg_ClearTilesRange(SUMMARY_LAYER_TEXT, CLEARED_TILES, 0, HEAP_SUMMARY);
  Bg_ClearTilesRange(SUMMARY_LAYER_BUTTONS, CLEARED_TILES, 0, HEAP_SUMMARY);
}

// Takes the archive already open, so that the members are read through one handle. The first
// page's tilemap only fills the page layer for a start; LoadPageTilemap replaces it once the
// opening page is known.
void LoadGraphics(VoskelSummaryScreen *screen, VARC *a) {
  BgConfig *bg = screen->bgConfig;
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, PAGE_TILES, bg, SUMMARY_LAYER_PAGE, 0, 0, FALSE, HEAP_SUMMARY);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, FIRST_PAGE_TILEMAP, bg, SUMMARY_LAYER_PAGE, 0, 0, FALSE, HEAP_SUMMARY);
  Graphics_LoadPaletteFromOpenVARC(a, PAGE_PALETTE, PAL_LOAD_MAIN_BG, 0, 0, HEAP_SUMMARY);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, DETAILS_TILEMAP, bg, SUMMARY_LAYER_DETAILS, 0, 0, FALSE, HEAP_SUMMARY);
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, BUTTON_TILES, bg, SUMMARY_LAYER_BUTTONS, 0, 0, FALSE, HEAP_SUMMARY);
  Graphics_LoadTilesToBgLayerFromOpenVARC(a, SUB_TILES, bg, SUMMARY_LAYER_SUB, 0, 0, FALSE, HEAP_SUMMARY);
  Graphics_LoadTilemapToBgLayerFromOpenVARC(a, SUB_TILEMAP, bg, SUMMARY_LAYER_SUB, 0, 0, FALSE, HEAP_SUMMARY);
  Graphics_LoadPaletteFromOpenVARC(a, SUB_PALETTE, PAL_LOAD_SUB_BG, 0, 0, HEAP_SUMMARY);
}

// The mode's first page; one without its bit gives the first set page,
// then the exit page.
u8 FirstPage(VoskelSummaryScreen *screen) {
  // Init must have filled the creature's record and trimmed pageFlags before this is called, as
  // both decide the answer. For instance, a feeding mode wants the condition page, but if the
  // contest pages were stripped the search below gives the lowest allowed page instead.
  const VoskelSummary *args = screen->args;
  const BOOL egg = screen->creature.isEgg;
  u8 page;
  switch (args->mode) {
  case SUMMARY_MODE_CHOOSE_MOVE: page = SUMMARY_PAGE_BATTLE_MOVES; break;
  case SUMMARY_MODE_CHOOSE_FEEDING:
  case SUMMARY_MODE_SHOW_FEEDING: page = SUMMARY_PAGE_CONDITION; break;
  default: page = egg ? SUMMARY_PAGE_MEMO : SUMMARY_PAGE_INFO; break;
  }
  if (PageAllowed(args, egg, page)) return page;
  for (u8 p = 0; p < VOSKEL_SUMMARY_PAGES; p++)
    if (PageAllowed(args, egg, p)) return p;
  // This answer doesn't depend on the exit page's own bit, so the screen has a page to open on
  // even with no flags set.
  return SUMMARY_PAGE_EXIT;
}

// The page's member of the archive, read whole, into layer 3.
void LoadPageTilemap(VoskelSummaryScreen *screen) {
  // The page tilemaps lie in page order from member 3, so page 2 uses member 5. The page numbers
  // and the archive's order therefore have to change together.
  u32 member = FIRST_PAGE_TILEMAP + screen->page;
  // While a move is being learned, the battle moves page has its own tilemap and all other pages
  // share one. Choosing a move with nothing to learn keeps the normal tilemaps.
  if (screen->args->mode == SUMMARY_MODE_CHOOSE_MOVE && screen->args->moveToLearn)
    member = screen->page == SUMMARY_PAGE_BATTLE_MOVES ? LEARN_MOVES_TILEMAP : LEARN_OTHER_TILEMAP;
  void *screenData = nullptr;
  // screenData points into the loaded file, so the file may be freed only after the entries have
  // been copied into the layer's buffer. If nothing could be read, the copy is skipped and the
  // layer keeps the tilemap it had.
  void *file = Graphics_GetScrnData(ARCHIVE, member, FALSE, &screenData, HEAP_SUMMARY);
  u8 width = 0, height = 0;
  const u16 *entries = screenData ? Graphics_GetScreenEntries(screenData, &width, &height) : nullptr;
  if (entries)
    Bg_CopyToTilemapRect(screen->bgConfig, SUMMARY_LAYER_PAGE, 0, 0, 32, 32, entries, 0, 0, width, height);
  if (file) Heap_Free(file);
  // This only asks for the transfer; VBlank carries it out through Bg_RunScheduledUpdates.
  Bg_ScheduleTilemapTransfer(screen->bgConfig, SUMMARY_LAYER_PAGE);
}

// Plays nothing for an egg, or without the sprite data archive that the delay is read from. It
// goes by the creature's record, so after a change of creature it must follow ShowCreature.
void PlayCry(VoskelSummaryScreen *screen) {
  const SummaryCreature &c = screen->creature;
  if (c.isEgg || !screen->spriteData) return;
  u8 delay = 0;
  VoskelSprite_LoadCryDelay(screen->spriteData, &delay, c.species, CRY_FACE);
  // This species can play a recording supplied by the caller, so it goes through the call that
  // takes one, with a volume of its own; the other species use the plain delayed cry.
  if (c.species == TALKING_BIRD) {
    Species_PlayDelayedCry((const TislouthCry *)screen->args->cryRecording, 0, c.species, (u8)c.form, 0,
                           RECORDED_CRY_VOLUME, FALSE, HEAP_SUMMARY, delay);
  } else {
    Sound_PlayDelayedVoskelCry(c.species, delay, (u8)c.form);
  }
}

// The species and egg flag of list entry i, by the list's kind.
void EntryOf(const VoskelSummary *args, u32 i, u32 *species, BOOL *egg) {
  *species = 0, *egg = FALSE;
  // Species 0 is how callers recognise an empty entry. A missing list, a missing party slot and an
  // unknown kind of list all leave the defaults set above and so count as empty.
  if (!args->zuzData) return;
  switch (args->dataType) {
  case SUMMARY_DATA_PARTY_RECORDS: {
    Voskel *zuz = (Voskel *)((u8 *)args->zuzData + (size_t)i * Voskel_GetStructSize());
    *species = Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
    *egg = Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr) != 0;
    break;
  }
  case SUMMARY_DATA_PARTY: {
    Voskel *zuz = Party_GetVoskelBySlotIndex((Party *)args->zuzData, (s32)i);
    if (!zuz) return;
    *species = Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
    *egg = Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr) != 0;
    break;
  }
  case SUMMARY_DATA_BOXED: {
    // A boxed record is read through its own accessor, without unpacking it into a full Voskel
    // first.
    BoxVoskel *box = (BoxVoskel *)((u8 *)args->zuzData + (size_t)i * BoxVoskel_GetStructSize());
    *species = BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr);
    *egg = BoxVoskel_GetValue(box, VOSKEL_VALUE_IS_EGG, nullptr) != 0;
    break;
  }
  default: break;
  }
}

// The next creature up (-1) or down (+1): empty entries skipped, an egg
// only where an egg's pages are shown and not when choosing a feeder.
void ChangeCreature(VoskelSummaryScreen *screen, s32 delta) {
  VoskelSummary *args = screen->args;
  // This keeps the page valid across the change: on any page that an egg can't show, eggs are
  // stepped over, so the page itself never has to change along with the creature.
  const BOOL eggAllowed = args->mode != SUMMARY_MODE_CHOOSE_FEEDING &&
                          (screen->page == SUMMARY_PAGE_MEMO || screen->page == SUMMARY_PAGE_EXIT);
  // The index is signed so that going up from entry 0 reaches -1 and ends the loop. There is no
  // wrap-around: at either end, or with nothing suitable left, the screen stays as it is. With
  // entry 2 empty, going down from 1 lands on 3.
  for (s32 i = (s32)args->zuzIndex + delta; i >= 0 && i < (s32)args->zuzMax; i += delta) {
    u32 species;
    BOOL egg;
    EntryOf(args, (u32)i, &species, &egg);
    if (species == 0 || (egg && !eggAllowed)) continue;
    // The index is stored before ShowCreature, which is given no index and works from the caller's
    // record. The same field tells the caller which creature was shown last.
    args->zuzIndex = (u8)i;
    VoskelSummaryScreen_ShowCreature(screen);
    PlayCry(screen);
    VoskelSummaryScreen_StartCreatureAnim(screen);
    return;
  }
}

// At most one turn of the pages: a list with no other reachable page
// leaves the page as it is.
void ChangePage(VoskelSummaryScreen *screen, s32 delta) {
  // Steps in one direction, skipping disallowed pages and wrapping between 0 and the exit page.
  // Going left from page 0 gives -1, which becomes the exit page, and that is taken if its bit is
  // set.
  const BOOL egg = screen->creature.isEgg;
  s32 page = screen->page;
  for (u32 step = 0; step < VOSKEL_SUMMARY_PAGES; step++) {
    page += delta;
    if (page < 0) page = SUMMARY_PAGE_EXIT;
    if (page > SUMMARY_PAGE_EXIT) page = 0;
    if (PageAllowed(screen->args, egg, (u32)page)) break;
  }
  // The search can end without success in two ways: back on the current page, or on a disallowed
  // page after the last step. Both leave without a sound or a redraw.
  if (page == screen->page || !PageAllowed(screen->args, egg, (u32)page)) return;
  Sound_PlayEffect(SE_PAGE);
  VoskelSummaryScreen_DrawButtons(screen);
  VoskelSummaryScreen_SetUpPage(screen, (u8)page);
}

// Marks the result as "nothing chosen" and starts the fade. It doesn't touch selectedMoveSlot, so
// a caller that has to answer with a slot sets it first, as ChoiceInput does.
void Close(VoskelSummaryScreen *screen, int *state) {
  screen->args->closedByExit = 1;
  *state = SUMMARY_STATE_FADE_OUT;
}

BOOL AOrB(void) { return (gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }

// Loaded only when a feeding message is about to appear. Without options from the caller, frame 0
// is used. It must run before PrintFeedMessage so that the box's tiles and palette are in place.
void LoadMessageBox(VoskelSummaryScreen *screen) {
  const Options *options = screen->args->options;
  LoadMessageBoxGraphics(screen->bgConfig, SUMMARY_LAYER_TEXT, SUMMARY_MESSAGE_BOX_TILE, SUMMARY_MESSAGE_BOX_PALETTE,
                         options ? (u8)Options_Frame(options) : 0, HEAP_SUMMARY);
  Font_LoadScreenIndicatorsPalette(PAL_LOAD_MAIN_BG, INDICATOR_PALETTE_OFFSET, HEAP_SUMMARY);
}

// Mode 3: the creature shown is chosen, unless its sheen is full.
void Feed(VoskelSummaryScreen *screen, int *state) {
  // The outcome is passed back in closedByExit: 1 for a refusal, 0 for a choice, with zuzIndex
  // naming the creature. Nothing is eaten here; that is EatTreat's work in the other feeding mode.
  if (screen->creature.sheen == FULL_SHEEN) {
    LoadMessageBox(screen);
    VoskelSummaryScreen_PrintFeedMessage(screen, FEED_REFUSED);
    screen->args->closedByExit = 1;
    *state = SUMMARY_STATE_WAIT_KEY;
    return;
  }
  screen->args->closedByExit = 0;
  *state = SUMMARY_STATE_FADE_OUT;
}

// Mode 4: the treat eaten once A or B is pressed; each contest stat that
// rose sets its bit in subState for its message.
void EatTreat(VoskelSummaryScreen *screen, int *state) {
  if (!AOrB()) return;
  void *data = VoskelSummaryScreen_VrenData(screen);
  const auto *treat = (const Skaskand *)screen->args->skaskand;
  Voskel *creature = (Voskel *)data, *copy = nullptr;
  // The treat is applied to a full Voskel, so a boxed creature is unpacked into a temporary one.
  // That copy must live until the stats and sheen have been read from it below.
  if (data && screen->args->dataType == SUMMARY_DATA_BOXED) {
    copy = Voskel_New(HEAP_SUMMARY);
    Voskel_FromBoxVoskel((const BoxVoskel *)data, copy);
    creature = copy;
  }
  // In the feeding states subState is a bit mask, one bit a contest stat, not a slide phase. If
  // stats 0 and 2 change it becomes 1 | 4 = 5, and ShowRises then gives two messages.
  screen->subState = 0;
  if (creature && treat) {
    SkaskandCase_UpdateVrenContestStats(treat, creature);
    for (u32 i = 0; i < SUMMARY_CONTEST_STATS; i++) {
      // Relies on the contest stats being numbered in a row from VOSKEL_VALUE_CONDITION1.
      const u8 stat = (u8)Voskel_GetValue(creature, VOSKEL_VALUE_CONDITION1 + i, nullptr);
      // The record still holds the value from before the treat, so the comparison has to come
      // before the line that overwrites it.
      if (stat != screen->creature.contestStats[i]) screen->subState |= (u8)(1u << i);
      screen->creature.contestStats[i] = stat;
    }
    screen->creature.sheen = (u8)Voskel_GetValue(creature, VOSKEL_VALUE_CONDITION6, nullptr);
  }
  if (copy) Heap_Free(copy);
  LoadMessageBox(screen);
  // Also reached when there was no creature or no treat, since then no bit was ever set.
  if (screen->subState == 0) {
    VoskelSummaryScreen_PrintFeedMessage(screen, FEED_NO_CHANGE);
    *state = SUMMARY_STATE_WAIT_KEY;
    return;
  }
  // Runs after the record has taken the new stats, so the condition display can work from them,
  // and before the arrows are shown over it.
  VoskelSummaryScreen_ChangeConditionCreature(screen);
  for (u32 i = 0; i < SUMMARY_CONTEST_STATS; i++)
    if (screen->subState & (1u << i)) VoskelSummaryScreen_ShowIncreaseArrow(screen, i);
  *state = SUMMARY_STATE_FEEDING_MESSAGES;
}

// A message a pressed A or B for each stat that rose, the lowest first.
void ShowRises(VoskelSummaryScreen *screen, int *state) {
  if (!AOrB()) return;
  u32 stat = 0;
  while (stat < SUMMARY_CONTEST_STATS && !(screen->subState & (1u << stat))) stat++;
  // Each bit is cleared as its message is printed. With a mask of 5, the first press prints stat 0
  // and leaves 4; the second prints stat 2 and leaves 0, which moves on to the key wait. The last
  // message therefore stays up until a third press.
  if (stat < SUMMARY_CONTEST_STATS) {
    VoskelSummaryScreen_PrintFeedMessage(screen, stat);
    screen->subState &= (u8)~(1u << stat);
  }
  if (screen->subState == 0) *state = SUMMARY_STATE_WAIT_KEY;
}

// At most one action is taken a frame, in this order: a requested exit, the direction keys, B, A,
// then the touch buttons. Directions use the repeating keys so that holding one keeps moving,
// while A and B need a fresh press.
void MainInput(VoskelSummaryScreen *screen, int *state) {
  const u32 repeat = gSystem.repeatKeys, pressed = gSystem.pressedKeys;
  if (screen->exitRequested == 1) return Close(screen, state);
  if (repeat & PAD_KEY_LEFT) return ChangePage(screen, -1);
  if (repeat & PAD_KEY_RIGHT) return ChangePage(screen, 1);
  if (repeat & PAD_KEY_UP) return ChangeCreature(screen, -1);
  if (repeat & PAD_KEY_DOWN) return ChangeCreature(screen, 1);
  if (pressed & PAD_BUTTON_B) {
    Sound_PlayEffect(SE_CONFIRM);
    return Close(screen, state);
  }
  if (pressed & PAD_BUTTON_A) {
    // In this mode A chooses the creature only on the condition page; on the others it opens
    // details or exits as usual.
    if (screen->args->mode == SUMMARY_MODE_CHOOSE_FEEDING && screen->page == SUMMARY_PAGE_CONDITION) {
      Sound_PlayEffect(SE_CONFIRM);
      return Feed(screen, state);
    }
    switch (screen->page) {
    case SUMMARY_PAGE_BATTLE_MOVES:
    case SUMMARY_PAGE_CONTEST_MOVES:
      Sound_PlayEffect(SE_DETAILS);
      // The slides read subState as their phase, so it must be 0 before a slide state is entered;
      // a leftover value would skip the preparation.
      screen->subState = 0;
      *state = screen->page == SUMMARY_PAGE_BATTLE_MOVES ? SUMMARY_STATE_BATTLE_DETAILS_IN
                                                         : SUMMARY_STATE_CONTEST_DETAILS_IN;
      return;
    case SUMMARY_PAGE_RIBBONS:
      // With no ribbons there is nothing to open, so A does nothing and the touch buttons are
      // still checked below.
      if (screen->ribbonCount == 0) break;
      Sound_PlayEffect(SE_CONFIRM);
      screen->subState = 0;
      *state = SUMMARY_STATE_RIBBON_DETAILS_IN;
      return;
    case SUMMARY_PAGE_EXIT:
      Sound_PlayEffect(SE_CONFIRM);
      return Close(screen, state);
    default: break;
    }
  }
  // A negative result means no button was touched.
  const s32 button = VoskelSummaryScreen_PressedButton(screen);
  if (button >= 0) {
    screen->pressedButton = (u8)button;
    screen->buttonTimer = 0;
    screen->buttonState = 0;
    // Here subState holds the state to return to: when RunButtonPress reports that it is done,
    // Main copies subState into the state.
    screen->subState = SUMMARY_STATE_MAIN_INPUT;
    *state = SUMMARY_STATE_BUTTON_PRESS;
  }
}

// The cursor's slot in the low nibble, where a swap started in the high.
u8 CursorSlot(const VoskelSummaryScreen *screen) { return screen->moveCursor & 0xF; }
// Both positions are packed in one byte: 0x31 means a swap started in slot 3 with the cursor now
// on slot 1.
u8 SwapOrigin(const VoskelSummaryScreen *screen) { return screen->moveCursor >> 4; }
// Keeps the high nibble, so moving the cursor during a swap doesn't lose the slot the swap started
// from. The slot must fit in four bits.
void SetCursorSlot(VoskelSummaryScreen *screen, u8 slot) { screen->moveCursor = (u8)((screen->moveCursor & 0xF0) | slot); }

// Up or down with wrap-around over the five rows, empty move slots skipped;
// the fifth row is always there.
void MoveCursor(VoskelSummaryScreen *screen, s32 delta) {
  // Signed, so that stepping up from slot 0 can be seen as -1 and wrapped. With moves in slots 0
  // and 1 only, down from 1 passes 2 and 3 and stops on the fifth row; down again gives 5, which
  // wraps to 0.
  s32 slot = CursorSlot(screen);
  for (u32 step = 0; step <= SUMMARY_MOVES; step++) {
    slot += delta;
    if (slot < 0) slot = CANCEL_ROW;
    if (slot > CANCEL_ROW) slot = 0;
    // The fifth row is tested first, which keeps it from being used as an index into the moves.
    if (slot == CANCEL_ROW || screen->creature.moves[slot] != 0) break;
  }
  // The cursor can come back to where it began, for instance on the fifth row of a creature with
  // no moves; then nothing is redrawn or played.
  if (slot == CursorSlot(screen)) return;
  Sound_PlayEffect(SE_CURSOR);
  SetCursorSlot(screen, (u8)slot);
  VoskelSummaryScreen_ShowMoveCursor(screen, SUMMARY_CURSOR_MOVE, TRUE);
  VoskelSummaryScreen_DrawMoveAttributes(screen);
}

// Returns TRUE when up or down was pressed, even if the cursor couldn't move, so the callers
// ignore A and B pressed in that same frame.
BOOL CursorKeys(VoskelSummaryScreen *screen) {
  const u32 pressed = gSystem.pressedKeys;
  if (pressed & PAD_KEY_UP) return MoveCursor(screen, -1), TRUE;
  if (pressed & PAD_KEY_DOWN) return MoveCursor(screen, 1), TRUE;
  return FALSE;
}

// One frame of a slide along layer 2: a step while the offset is short of
// the limit, else the end offset and the slide's last phase.
void SlideStep(VoskelSummaryScreen *screen, BOOL vertical, s32 step, s32 limit, s32 end) {
  BgConfig *bg = screen->bgConfig;
  const s32 at = vertical ? Bg_GetYOffset(bg, SUMMARY_LAYER_DETAILS) : Bg_GetXOffset(bg, SUMMARY_LAYER_DETAILS);
  const u8 op = vertical ? BG_OP_SET_Y : BG_OP_SET_X;
  // The sign of the step picks the comparison. The move details come in at 136, 72, 8, 0 and go
  // out at 0, 64, 128, 136; the last stretch is shorter than a step, which is why the end offset
  // is given apart from the limit.
  if (step > 0 ? at < limit : at > limit) {
    Bg_ScheduleScroll(bg, SUMMARY_LAYER_DETAILS, op, at + step);
  } else {
    Bg_ScheduleScroll(bg, SUMMARY_LAYER_DETAILS, op, end);
    // Phase 2 makes the calling slide run its finishing branch on the next frame.
    screen->subState = 2;
  }
}

// Three phases in subState: prepare, one scroll step a frame, finish.
void SlideDetailsIn(VoskelSummaryScreen *screen, int *state, BOOL contest) {
  BgConfig *bg = screen->bgConfig;
  switch (screen->subState) {
  case 0:
    // Both offsets are set again because the ribbon details use the same layer at other offsets.
    // The y offset selects which part of the layer is seen: battle details at 0, contest details
    // at 256.
    Bg_SetOffset(bg, SUMMARY_LAYER_DETAILS, BG_OP_SET_X, DETAILS_START_X);
    Bg_SetOffset(bg, SUMMARY_LAYER_DETAILS, BG_OP_SET_Y, contest ? CONTEST_DETAILS_Y : 0);
    if (contest) VoskelSummaryScreen_DrawAppealHearts(screen, 0);
    VoskelSummaryScreen_ShowPageArrows(screen, FALSE);
    VoskelSummaryScreen_ShowCreatureLine(screen, FALSE);
    VoskelSummaryScreen_ClearPrompt(screen);
    SetCursorSlot(screen, 0);
    screen->subState = 1;
    break;
  case 1: SlideStep(screen, FALSE, -DETAILS_STEP, DETAILS_STEP, 0); break;
  default:
    VoskelSummaryScreen_DrawFifthRow(screen);
    // View-only mode doesn't allow moves to be swapped, so the prompt is left out; DetailsInput
    // ignores A on a move there as well.
    if (screen->args->mode != SUMMARY_MODE_VIEW_ONLY) VoskelSummaryScreen_PrintPrompt(screen, PROMPT_DETAILS);
    VoskelSummaryScreen_DrawMoveAttributes(screen);
    VoskelSummaryScreen_ShowDetailIcons(screen, TRUE);
    // The cursor and the attributes appear only now, when the layer has stopped moving.
    VoskelSummaryScreen_ShowMoveCursor(screen, SUMMARY_CURSOR_MOVE, TRUE);
    *state = SUMMARY_STATE_MOVE_DETAILS;
    break;
  }
}

void SlideDetailsOut(VoskelSummaryScreen *screen, int *state) {
  // The page tells which details are open. That works because the page can't change while they
  // are, as the details states never call ChangePage.
  const BOOL contest = screen->page == SUMMARY_PAGE_CONTEST_MOVES;
  switch (screen->subState) {
  case 0:
    // Takes down what was drawn over the details before the layer starts to move; the finishing
    // phase then restores what SlideDetailsIn had hidden.
    VoskelSummaryScreen_ShowDetailIcons(screen, FALSE);
    VoskelSummaryScreen_ShowMoveCursor(screen, SUMMARY_CURSOR_MOVE, FALSE);
    if (contest) VoskelSummaryScreen_DrawAppealHearts(screen, 0);
    VoskelSummaryScreen_ClearPrompt(screen);
    VoskelSummaryScreen_ClearMoveAttributes(screen);
    screen->subState = 1;
    break;
  case 1: SlideStep(screen, FALSE, DETAILS_STEP, DETAILS_OUT_LIMIT, DETAILS_START_X); break;
  default:
    VoskelSummaryScreen_ShowCreatureLine(screen, TRUE);
    VoskelSummaryScreen_PrintPrompt(screen, contest ? PROMPT_CONTEST : PROMPT_MOVES);
    VoskelSummaryScreen_ShowPageArrows(screen, TRUE);
    *state = SUMMARY_STATE_MAIN_INPUT;
    break;
  }
}

void LeaveDetails(VoskelSummaryScreen *screen, int *state) {
  Sound_PlayEffect(SE_DETAILS);
  screen->subState = 0;
  *state = screen->page == SUMMARY_PAGE_BATTLE_MOVES ? SUMMARY_STATE_BATTLE_DETAILS_OUT
                                                     : SUMMARY_STATE_CONTEST_DETAILS_OUT;
}

void DetailsInput(VoskelSummaryScreen *screen, int *state) {
  if (CursorKeys(screen)) return;
  const u32 pressed = gSystem.pressedKeys;
  if (pressed & PAD_BUTTON_A) {
    const u8 slot = CursorSlot(screen);
    // The fifth row leaves the details in view-only mode too, so this test has to come before the
    // one on the mode.
    if (slot == CANCEL_ROW) return LeaveDetails(screen, state);
    if (screen->args->mode == SUMMARY_MODE_VIEW_ONLY) return;
    Sound_PlayEffect(SE_CONFIRM);
    VoskelSummaryScreen_ShowMoveCursor(screen, SUMMARY_CURSOR_SWAP, TRUE);
    // Stores the slot in both nibbles: slot 2 gives 0x22. From then on the cursor changes only the
    // low one, and the high one remembers where the swap began.
    screen->moveCursor = (u8)(slot << 4 | slot);
    *state = SUMMARY_STATE_MOVE_SWAP;
    return;
  }
  if (pressed & PAD_BUTTON_B) LeaveDetails(screen, state);
}

// Both the creature and the shown record trade the two slots.
void SwapMoves(VoskelSummaryScreen *screen, u8 a, u8 b) {
  // The creature in the caller's list is changed at once, not when the screen closes. Neither slot
  // may be the fifth row, as both index the record's arrays; SwapInput makes sure of that.
  void *data = VoskelSummaryScreen_VrenData(screen);
  if (data && screen->args->dataType == SUMMARY_DATA_BOXED) {
    BoxVoskel_SwapMoveSlots((BoxVoskel *)data, a, b);
  } else if (data) {
    Voskel_SwapMoveSlots((Voskel *)data, a, b);
  }
  SummaryCreature &c = screen->creature;
  // The record is swapped by hand rather than read again, so moves, PP and maximum PP must all be
  // exchanged to stay in step with the creature.
  std::swap(c.moves[a], c.moves[b]);
  std::swap(c.pp[a], c.pp[b]);
  std::swap(c.maxPp[a], c.maxPp[b]);
  VoskelSummaryScreen_SwapMoveTypeIcons(screen, a, b);
  VoskelSummaryScreen_PrintMoveRow(screen, a);
  VoskelSummaryScreen_PrintMoveRow(screen, b);
  VoskelSummaryScreen_DrawMoveAttributes(screen);
}

void SwapInput(VoskelSummaryScreen *screen, int *state) {
  if (CursorKeys(screen)) return;
  const u32 pressed = gSystem.pressedKeys;
  if (!(pressed & (PAD_BUTTON_A | PAD_BUTTON_B))) return;
  Sound_PlayEffect(SE_CONFIRM);
  VoskelSummaryScreen_ShowMoveCursor(screen, SUMMARY_CURSOR_SWAP, FALSE);
  const u8 slot = CursorSlot(screen), origin = SwapOrigin(screen);
  // B, A on the fifth row and A on the starting slot all cancel the swap. With A and B pressed
  // together A counts. After a swap the cursor stays on its slot, which now holds the move that
  // was picked up.
  if ((pressed & PAD_BUTTON_A) && slot != CANCEL_ROW && slot != origin) SwapMoves(screen, slot, origin);
  *state = SUMMARY_STATE_MOVE_DETAILS;
}

// Mode 2: the slot to forget, or none.
void ChoiceInput(VoskelSummaryScreen *screen, int *state) {
  const u32 pressed = gSystem.pressedKeys;
  // Changing page goes through SetUpPage, which shows the details again in this mode, so the
  // choice can go on from another page.
  if (pressed & PAD_KEY_LEFT) return ChangePage(screen, -1);
  if (pressed & PAD_KEY_RIGHT) return ChangePage(screen, 1);
  if (CursorKeys(screen)) return;
  VoskelSummary *args = screen->args;
  if (pressed & PAD_BUTTON_A) {
    Sound_PlayEffect(SE_CONFIRM);
    const u8 slot = CursorSlot(screen);
    // An HM move is refused only when a move is waiting to be learned; otherwise its slot is
    // accepted like any other. The fifth row is ruled out first, as it has no entry in the moves.
    if (slot != CANCEL_ROW && args->moveToLearn != 0 && Item_IsHMMove(screen->creature.moves[slot])) {
      VoskelSummaryScreen_SetCategoryIcon(screen, 0);
      VoskelSummaryScreen_DrawAppealHearts(screen, 0);
      VoskelSummaryScreen_PrintHMRefusal(screen);
      *state = SUMMARY_STATE_HM_REFUSED;
      return;
    }
    // On the fifth row this stores SUMMARY_NO_MOVE_SLOT. The caller can still tell that from B,
    // since A leaves closedByExit at 0 and B sets it to 1.
    args->selectedMoveSlot = slot;
    args->closedByExit = 0;
    *state = SUMMARY_STATE_FADE_OUT;
    return;
  }
  if (pressed & PAD_BUTTON_B) {
    Sound_PlayEffect(SE_CONFIRM);
    args->selectedMoveSlot = SUMMARY_NO_MOVE_SLOT;
    Close(screen, state);
  }
}

// The id of owned ribbon number n, counted in id order.
u8 OwnedRibbon(const VoskelSummaryScreen *screen, u32 n) {
  const SummaryCreature &c = screen->creature;
  // The ribbons are a bit field of 32-bit words: ribbon 40 is bit 8 of word 1. n is counted down
  // only at a set bit, because && skips the right-hand side otherwise. With ribbons 3 and 40
  // owned, n = 1 gives 40.
  for (u32 r = 0; r < sizeof c.ribbons * 8; r++)
    if (c.ribbons[r / 32] >> (r % 32) & 1 && n-- == 0) return (u8)r;
  // Reached when n isn't below the number of owned ribbons. Since 0 is also a valid id, callers
  // can't recognise this case from the result.
  return 0;
}

// One step of the ribbon cursor (+-1 a column, +-4 a row); the rows
// scroll where the cursor would leave the two shown.
void MoveRibbonCursor(VoskelSummaryScreen *screen, s32 step) {
  // ribbonCursor is a place from 0 to 7 within the two rows shown, and ribbonRow is the first of
  // those rows. The ribbon's number is row * 4 + cursor, so cursor 6 with row 1 is ribbon 10.
  const u32 count = screen->ribbonCount, column = screen->ribbonCursor % RIBBON_COLUMNS;
  const u8 cursor = screen->ribbonCursor, row = screen->ribbonRow;
  const u32 at = row * RIBBON_COLUMNS + cursor;
  switch (step) {
  case 1:
    // At the outer columns nothing changes, so the sound, the lookup and the redraw below are all
    // skipped.
    if (column == RIBBON_COLUMNS - 1) return;
    if (at + 1 < count) screen->ribbonCursor++;
    break;
  case -1:
    if (column == 0) return;
    screen->ribbonCursor--;
    break;
  case RIBBON_COLUMNS:
    if (cursor >= RIBBON_COLUMNS) {
      // From the lower row the list scrolls only if a further row has something in it. With 10
      // ribbons at row 0, 8 < 10 allows it.
      if (row * RIBBON_COLUMNS + 2 * RIBBON_COLUMNS < count) {
        screen->ribbonRow++;
        // The new lower row may be shorter than the old one, so the cursor is pulled back to the
        // last ribbon. With 10 ribbons, cursor 6 at row 1 would be number 10; 10 % 4 + 3 = 5 makes
        // it number 9. A full last row never gets here, so the remainder isn't 0.
        if (screen->ribbonRow * RIBBON_COLUMNS + cursor >= count) screen->ribbonCursor = (u8)(count % 4 + 3);
      }
    } else if (at + RIBBON_COLUMNS < count) {
      screen->ribbonCursor += RIBBON_COLUMNS;
    } else if (count > RIBBON_COLUMNS && count % RIBBON_COLUMNS != 0) {
      // The lower row exists but is too short for this column, so the cursor goes to its last
      // ribbon. With 6 ribbons, down from 3 gives 6 % 4 + 3 = 5.
      screen->ribbonCursor = (u8)(count % 4 + 3);
    }
    break;
  case -(s32)RIBBON_COLUMNS:
    if (cursor >= RIBBON_COLUMNS) {
      screen->ribbonCursor -= RIBBON_COLUMNS;
    } else if (row > 0) {
      // On the upper row the cursor keeps its place and the list moves under it.
      screen->ribbonRow--;
    }
    break;
  default: break;
  }
  // Compared with the values saved on entry, so a move that was blocked makes no sound. A step of
  // 0, used when the details open, is silent as well.
  if (screen->ribbonCursor != cursor || screen->ribbonRow != row) Sound_PlayEffect(SE_CURSOR);
  screen->selectedRibbon = OwnedRibbon(screen, screen->ribbonRow * RIBBON_COLUMNS + screen->ribbonCursor);
  // The second argument is true when the visible rows may have changed: on opening and after a
  // scroll.
  VoskelSummaryScreen_PlaceRibbonCursor(screen, step == 0 || screen->ribbonRow != row);
  VoskelSummaryScreen_PrintRibbonTexts(screen);
}

void SlideRibbonsIn(VoskelSummaryScreen *screen, int *state) {
  BgConfig *bg = screen->bgConfig;
  switch (screen->subState) {
  case 0:
    // The ribbon details sit beside the move details on the same layer, so x is set to their part
    // and the slide runs along y.
    Bg_SetOffset(bg, SUMMARY_LAYER_DETAILS, BG_OP_SET_X, RIBBON_DETAILS_X);
    Bg_SetOffset(bg, SUMMARY_LAYER_DETAILS, BG_OP_SET_Y, 0);
    VoskelSummaryScreen_ShowPageArrows(screen, FALSE);
    VoskelSummaryScreen_ShowRibbonWindows(screen, FALSE);
    VoskelSummaryScreen_ClearPrompt(screen);
    screen->ribbonCursor = screen->ribbonRow = 0;
    screen->subState = 1;
    break;
  // The offsets run 0, 16, 32, 48, 56.
  case 1: SlideStep(screen, TRUE, RIBBON_STEP, RIBBON_IN_LIMIT, RIBBON_IN_Y); break;
  default:
    VoskelSummaryScreen_PrintPrompt(screen, PROMPT_RIBBON_DETAILS);
    VoskelSummaryScreen_ShowRibbonDetails(screen, TRUE);
    // A step of 0 moves nothing but selects ribbon 0, places the cursor and prints its texts. It
    // needs the cursor and row that phase 0 reset.
    MoveRibbonCursor(screen, 0);
    *state = SUMMARY_STATE_RIBBON_INPUT;
    break;
  }
}

void SlideRibbonsOut(VoskelSummaryScreen *screen, int *state) {
  switch (screen->subState) {
  case 0:
    screen->ribbonCursor = screen->ribbonRow = 0;
    VoskelSummaryScreen_ClearRibbonTexts(screen);
    VoskelSummaryScreen_ClearPrompt(screen);
    VoskelSummaryScreen_ShowRibbonDetails(screen, FALSE);
    screen->subState = 1;
    break;
  // The offsets run 56, 40, 24, 8, 0.
  case 1: SlideStep(screen, TRUE, -RIBBON_STEP, RIBBON_OUT_LIMIT, 0); break;
  default:
    VoskelSummaryScreen_ShowRibbonWindows(screen, TRUE);
    VoskelSummaryScreen_PrintPrompt(screen, PROMPT_RIBBONS);
    VoskelSummaryScreen_ShowPageArrows(screen, TRUE);
    *state = SUMMARY_STATE_MAIN_INPUT;
    break;
  }
}

void RibbonInput(VoskelSummaryScreen *screen, int *state) {
  const u32 repeat = gSystem.repeatKeys, pressed = gSystem.pressedKeys;
  if (repeat & PAD_KEY_LEFT) return MoveRibbonCursor(screen, -1);
  if (repeat & PAD_KEY_RIGHT) return MoveRibbonCursor(screen, 1);
  if (repeat & PAD_KEY_UP) return MoveRibbonCursor(screen, -(s32)RIBBON_COLUMNS);
  if (repeat & PAD_KEY_DOWN) return MoveRibbonCursor(screen, RIBBON_COLUMNS);
  // A has nothing further to open here, so it closes the details just as B does.
  if (pressed & (PAD_BUTTON_A | PAD_BUTTON_B)) {
    Sound_PlayEffect(SE_CONFIRM);
    screen->subState = 0;
    *state = SUMMARY_STATE_RIBBON_DETAILS_OUT;
  }
}

// Mode 2 shows the move details from the start and on each page, no slide.
void ShowDetailsAtOnce(VoskelSummaryScreen *screen) {
  // Uses the current page to pick the battle or contest part of the layer, so the page must be set
  // before this is called.
  VoskelSummaryScreen_ShowCreatureLine(screen, FALSE);
  Bg_SetOffset(screen->bgConfig, SUMMARY_LAYER_DETAILS, BG_OP_SET_X, 0);
  Bg_SetOffset(screen->bgConfig, SUMMARY_LAYER_DETAILS, BG_OP_SET_Y,
               screen->page == SUMMARY_PAGE_CONTEST_MOVES ? CONTEST_DETAILS_Y : 0);
  VoskelSummaryScreen_DrawFifthRow(screen);
  VoskelSummaryScreen_DrawMoveAttributes(screen);
  VoskelSummaryScreen_ShowChoiceIcons(screen);
  VoskelSummaryScreen_ShowMoveCursor(screen, SUMMARY_CURSOR_MOVE, TRUE);
}

void RunFrameAnimations(VoskelSummaryScreen *screen) { VoskelSummaryScreen_AnimateSprites(screen); }

// A screen that can't open answers as B would: no slot, closed by exit.
int EndAtOnce(ApplicationManager *manager, const char *why) {
  // Both ways of ending early in Init come through here. Returning 1 marks Init as finished; with
  // no record stored, Main and Exit then return at once, and the caller finds the same answer in
  // its arguments as after a cancelled choice.
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": summary not opened: %s\n", why);
  if (auto *args = (VoskelSummary *)ApplicationManager_Args(manager)) {
    args->selectedMoveSlot = SUMMARY_NO_MOVE_SLOT;
    args->closedByExit = 1;
  }
  Heap_Destroy(HEAP_SUMMARY);
  return 1;
}

}  // namespace

void VoskelSummaryScreen_SetUpPage(VoskelSummaryScreen *screen, u8 page) {
  // A fresh record already has page 0, so a first call for that page would stop here. Init
  // therefore sets the page itself and runs the setup steps directly.
  if (page == screen->page) return;
  // The old windows go while screen->page still names their page. The steps after the assignment
  // are for the new page, so the assignment can't move up or down freely.
  VoskelSummaryScreen_RemovePageWindows(screen);
  screen->page = page;
  VoskelSummaryScreen_RefreshPageSprites(screen);
  VoskelSummaryScreen_SetUpConditionEffects(screen);
  VoskelSummaryScreen_AddPageWindows(screen);
  // Wipes the page's part of the text layer after the old windows are gone and before the new page
  // is drawn; later it would erase the new texts.
  Bg_FillTilemapRect(screen->bgConfig, SUMMARY_LAYER_TEXT, 0, PAGE_CLEAR_X, PAGE_CLEAR_Y, PAGE_CLEAR_WIDTH,
                     PAGE_CLEAR_HEIGHT, BG_TILEMAP_FILL_VALUE);
  Bg_CopyTilemapBufferToVRAM(screen->bgConfig, SUMMARY_LAYER_TEXT);
  VoskelSummaryScreen_DrawPage(screen);
  LoadPageTilemap(screen);
  VoskelSummaryScreen_DrawPageBars(screen);
  if (screen->args->mode == SUMMARY_MODE_CHOOSE_MOVE) ShowDetailsAtOnce(screen);
}

// Everything that follows the creature shown: the record, the fixed
// texts, the sprites and the page's windows.
void VoskelSummaryScreen_ShowCreature(VoskelSummaryScreen *screen) {
  // The record is refilled first because the steps below show what it holds. The cry and the
  // animation aren't started here; ChangeCreature does that afterwards.
  VoskelSummaryScreen_SetVrenData(screen);
  VoskelSummaryScreen_PrintCreatureTexts(screen);
  VoskelSummaryScreen_DrawPageBars(screen);
  VoskelSummaryScreen_RefreshCreatureSprites(screen);
  VoskelSummaryScreen_ChangeConditionCreature(screen);
  VoskelSummaryScreen_MakeCreatureSprite(screen);
  VoskelSummaryScreen_DrawPage(screen);
}

int VoskelSummaryScreen_Init(ApplicationManager *manager, int *) {
  // The previous application's callbacks are dropped before the layers and memory they may use are
  // reset.
  SetVBlankCallback(nullptr, nullptr);
  SetHBlankCallback(nullptr, nullptr);
  GXLayers_ClearForApplication();
  G2_BlendNone();
  G2S_BlendNone();
  SetAutorepeat(4, 8);
  // The screen's objects are allocated from this heap. It must exist before anything else is
  // created, and Exit destroys it last.
  if (!Heap_Create(PARENT_HEAP, HEAP_SUMMARY, HEAP_SIZE)) return EndAtOnce(manager, "no room for its heap");
  auto *screen = (VoskelSummaryScreen *)ApplicationManager_NewData(manager, sizeof(VoskelSummaryScreen), HEAP_SUMMARY);
  if (!screen) return EndAtOnce(manager, "no room for its record");
  // Open only for the loading in Init and closed at its end; LoadPageTilemap later reads its
  // members by archive number.
  VARC *archive = VARC_ctor(ARCHIVE, HEAP_SUMMARY);
  // Zeroing makes all pointers null, and the null checks in VBlank, PlayCry and Exit count on
  // that.
  std::memset(screen, 0, sizeof *screen);
  screen->args = (VoskelSummary *)ApplicationManager_Args(manager);
  screen->bgConfig = BgConfig_New(HEAP_SUMMARY);
  screen->animManager = VoskelAnimManager_New(HEAP_SUMMARY, 1, 1);
  screen->spriteData = VARC_ctor(SPRITE_DATA_ARCHIVE, HEAP_SUMMARY);
  Font_UseImmediateGlyphAccess(0, HEAP_SUMMARY);
  EnableTouchPad();
  InitializeTouchPad(TOUCH_SAMPLES);
  VoskelSummary *args = screen->args;
  // Changes the flags in the caller's record, and has to happen before FirstPage chooses from
  // them.
  if (args->showContest != 1) args->pageFlags &= (u8)~CONTEST_PAGES;
  SetUpLayers(screen);
  LoadGraphics(screen, archive);
  G2_SetBlendAlpha(BLEND_FIRST, BLEND_SECOND, BLEND_EV1, BLEND_EV2);
  VoskelSummaryScreen_MakeTexts(screen);
  // The screen keeps its own copy of the name. Without one the pointer stays null, and Exit tests
  // for that before freeing it.
  if (args->playerName) {
    screen->playerName = String_Init(PLAYER_NAME_LENGTH, HEAP_SUMMARY);
    String_CopyChars(screen->playerName, args->playerName);
  }
  // Must come before the sprites, texts and first page, which depend on the creature, such as
  // whether it is an egg.
  VoskelSummaryScreen_SetVrenData(screen);
  VoskelSummaryScreen_InitSprites(screen);
  VoskelSummaryScreen_AddFixedWindows(screen);
  VoskelSummaryScreen_PrintCreatureTexts(screen);
  screen->page = FirstPage(screen);
  VoskelSummaryScreen_RefreshPageSprites(screen);
  VoskelSummaryScreen_SetUpConditionEffects(screen);
  VoskelSummaryScreen_AddPageWindows(screen);
  VoskelSummaryScreen_DrawPage(screen);
  LoadPageTilemap(screen);
  VoskelSummaryScreen_DrawPageBars(screen);
  // Relies on the order of the modes: choosing a move and both feeding modes come after the plain
  // ones and get no page buttons.
  if (args->mode >= SUMMARY_MODE_CHOOSE_MOVE) {
    screen->subscreenType = BUTTONS_NONE;
  } else if (args->showContest != 0) {
    screen->subscreenType = BUTTONS_ALL;
  } else {
    screen->subscreenType = BUTTONS_NO_CONTEST;
    Bg_SetOffset(screen->bgConfig, SUMMARY_LAYER_BUTTONS, BG_OP_SET_X, REDUCED_BUTTONS_X);
  }
  VoskelSummaryScreen_DrawButtons(screen);
  if (args->mode == SUMMARY_MODE_CHOOSE_MOVE) ShowDetailsAtOnce(screen);
  VoskelSummaryScreen_Init3D(screen);
  VoskelSummaryScreen_MakeCreatureSprite(screen);
  // Registered once the layers and sprites it works on exist, and just before the displays are
  // turned on, so the building of the screen isn't seen.
  SetVBlankCallback(VBlank, screen);
  GXLayers_TurnBothDispOn();
  Sound_SetSceneAndPlayBGM(SOUND_SCENE, 0, 0);
  NetworkIcon_InitIfConnected();
  VARC_dtor(archive);
  return 1;
}

// Runs one step of the state machine, then animates and draws the sprites, in the fades too. It
// returns 1 when the fade out has finished, which lets the manager go on to Exit.
int VoskelSummaryScreen_Main(ApplicationManager *manager, int *state) {
  auto *screen = (VoskelSummaryScreen *)ApplicationManager_Data(manager);
  // A start that ended at once left no record: the manager goes on to the end.
  if (!screen) return 1;
  switch (*state) {
  case SUMMARY_STATE_FADE_IN:
    App_StartScreenFade(0, HEAP_SUMMARY);
    *state = SUMMARY_STATE_WAIT_FADE_IN;
    break;
  case SUMMARY_STATE_WAIT_FADE_IN:
    // The cry and the animation wait for the end of the fade, so they start when the creature can
    // be seen.
    if (!IsScreenFadeDone()) break;
    PlayCry(screen);
    VoskelSummaryScreen_StartCreatureAnim(screen);
    // Choosing a feeder goes to the normal input, since the player may still browse creatures and
    // pages; the other two special modes have states of their own.
    switch (screen->args->mode) {
    case SUMMARY_MODE_CHOOSE_MOVE: *state = SUMMARY_STATE_MOVE_CHOICE; break;
    case SUMMARY_MODE_SHOW_FEEDING: *state = SUMMARY_STATE_FEEDING; break;
    default: *state = SUMMARY_STATE_MAIN_INPUT; break;
    }
    break;
  case SUMMARY_STATE_MAIN_INPUT: MainInput(screen, state); break;
  case SUMMARY_STATE_BATTLE_DETAILS_IN: SlideDetailsIn(screen, state, FALSE); break;
  case SUMMARY_STATE_CONTEST_DETAILS_IN: SlideDetailsIn(screen, state, TRUE); break;
  case SUMMARY_STATE_BATTLE_DETAILS_OUT:
  case SUMMARY_STATE_CONTEST_DETAILS_OUT: SlideDetailsOut(screen, state); break;
  case SUMMARY_STATE_MOVE_DETAILS: DetailsInput(screen, state); break;
  case SUMMARY_STATE_MOVE_SWAP: SwapInput(screen, state); break;
  case SUMMARY_STATE_MOVE_CHOICE: ChoiceInput(screen, state); break;
  case SUMMARY_STATE_HM_REFUSED:
    if (!AOrB()) break;
    // Puts the selected move's attributes back in place of the refusal before the choice goes on.
    VoskelSummaryScreen_DrawMoveAttributes(screen);
    *state = SUMMARY_STATE_MOVE_CHOICE;
    break;
  case SUMMARY_STATE_RIBBON_DETAILS_IN: SlideRibbonsIn(screen, state); break;
  case SUMMARY_STATE_RIBBON_DETAILS_OUT: SlideRibbonsOut(screen, state); break;
  case SUMMARY_STATE_RIBBON_INPUT: RibbonInput(screen, state); break;
  case SUMMARY_STATE_WAIT_KEY:
    if (AOrB()) *state = SUMMARY_STATE_FADE_OUT;
    break;
  case SUMMARY_STATE_BUTTON_PRESS:
    if (VoskelSummaryScreen_RunButtonPress(screen)) *state = screen->subState;
    break;
  case SUMMARY_STATE_FADE_OUT:
    App_StartScreenFade(1, HEAP_SUMMARY);
    *state = SUMMARY_STATE_WAIT_FADE_OUT;
    break;
  case SUMMARY_STATE_WAIT_FADE_OUT:
    // Returns before the drawing below, as the screen is already dark and about to be freed.
    if (IsScreenFadeDone()) return 1;
    break;
  case SUMMARY_STATE_FEEDING: EatTreat(screen, state); break;
  case SUMMARY_STATE_FEEDING_MESSAGES: ShowRises(screen, state); break;
  default: break;
  }
  RunFrameAnimations(screen);
  VoskelSummaryScreen_RunConditionEffects(screen);
  VoskelSummaryScreen_DrawSprites(screen);
  return 0;
}

int VoskelSummaryScreen_Exit(ApplicationManager *manager, int *) {
  auto *screen = (VoskelSummaryScreen *)ApplicationManager_Data(manager);
  // No record means Init ended early and has already destroyed the heap, so there is nothing left
  // to free.
  if (!screen) return 1;
  // The callback goes first because it uses the layer configuration and the sprites that are freed
  // below.
  SetVBlankCallback(nullptr, nullptr);
  VoskelSummaryScreen_Free3D(screen);
  if (screen->animManager) VoskelAnimManager_Free(screen->animManager);
  VoskelSummaryScreen_FreeSprites(screen);
  VoskelSummaryScreen_RemovePageWindows(screen);
  VoskelSummaryScreen_RemoveFixedWindows(screen);
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  // The buffers are freed through bgConfig, so this must come before bgConfig itself is freed; the
  // windows that use the layers were removed above. The index is signed so that the loop can end
  // at -1.
  for (s32 i = SUMMARY_LAYERS - 1; i >= 0; i--) Bg_FreeTilemapBuffer(screen->bgConfig, LAYERS[i]);
  Heap_Free(screen->bgConfig);
  DisableTouchPad();
  VoskelSummaryScreen_FreeTexts(screen);
  if (screen->playerName) String_Free(screen->playerName);
  if (screen->spriteData) VARC_dtor(screen->spriteData);
  // Undoes the immediate glyph access that Init chose for this font.
  Font_UseLazyGlyphAccess(0);
  G2_BlendNone();
  // The record lives in the screen's heap, so it is given back before that heap is destroyed. The
  // arguments belong to the caller and are left alone, as the results are read from them.
  ApplicationManager_FreeData(manager);
  Heap_Destroy(HEAP_SUMMARY);
  return 1;
}

}  // namespace QZ_NS

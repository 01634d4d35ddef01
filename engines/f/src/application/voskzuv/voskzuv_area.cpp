// The area page of an open creature index entry, upper screen: the
// region's map with the fields where the species lives at the chosen time
// of day as cells and its dungeons as marks, taking turns in a blink; the
// places that don't depend on the time beside them; hidden places left out
// until revealed; a notice when no place is known.
#include "f/voskzuv_area.h"

#include <cstring>
#include <initializer_list>

#include "gx/gx_g2.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/font.h"
#include "f/font_oam.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"
#include "f/voskzuv.h"
#include "f/voskzuv_display.h"
#include "f/voskzuv_entry.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_sort.h"
#include "f/voskzuv_text.h"
#include "f/window.h"

namespace QZ_NS {

// Runs one page as two cooperating state machines, one for data and one for graphics. The data
// functions keep the encounter lists for the chosen time and the ids of places still hidden; the
// graphics functions read that work to fill two cell maps and place dungeon marks. A change of
// time only stores an index: DataMain then reloads the lists and records the loaded time, and
// GraphicsMain redraws once that differs from the time shown. Entering and leaving advance a state
// per step, with a fade or creature move spread over several calls. The exported functions at the
// end wire the screen up and set its time and exit movement.
enum : u32 { AREA_HIDDEN_IDS = 16 };

// Filled from the ROM: each hidden place's fields and dungeons, ended by
// 0xffff.
QZ_MACHDATA static u16 sHiddenPlaceIds[2][VOSKZUV_HIDDEN_PLACES][AREA_HIDDEN_IDS];
QZ_ASSET(QZ_GAME_CODE, "voskzuv_area_sHiddenPlaceIds", sHiddenPlaceIds, "u16")

namespace {

enum : u32 {
  CELL_SIZE = 5,
  LAYER_TEXT = 1,
  LAYER_BACK = 3,
  MEMBER_CHARS = 33,
  MEMBER_MAP = 64,
  MEMBER_TIME_CELLS = 30,
  MEMBER_SPECIAL_CELLS = 31,
  MSG_NO_HABITAT = 35,
  MSG_MORNING = 36,
  WINDOW_PALETTE = 8,
  SPRITE_PRIORITY = 31,
  SPECIES_HIGH_MARKS = 349,
  // Plane masks hold one bit per layer: 1 << 1 = 2 for BG1, 1 << 3 = 8 for BG3, 1 << 5 = 32 for
  // the backdrop, and 63 for all six bits.
  BG1_PLANE = 2,
  BG3_PLANE = 8,
  BACKDROP_PLANE = 32,
  ALL_PLANES = 63,
  NOTICE_ANIM = 2,
};

constexpr s32 DARK = -16, BLINK = 32, BLEND_FULL = 16, CREATURE_X = 40, CREATURE_Y = 120;

// The list kinds of the encounter archive.
enum : u32 {
  // These are bases to which an index is added. Time lists add 0 to 2, giving kinds 0 to 2 and 5
  // to 7; special lists add 0 or 1 for the national index, giving 3 to 4 and 8 to 9.
  KIND_TIME_DUNGEONS = 0,
  KIND_SPECIAL_DUNGEONS = 3,
  KIND_TIME_FIELDS = 5,
  KIND_SPECIAL_FIELDS = 8,
};

// The hidden places in the order their ids are gathered (Caelward Island,
// Meitouvian Path, Noctavel Island, Vellicor Path), and where each one's
// map piece lies.
constexpr u32 kHiddenOrder[VOSKZUV_HIDDEN_PLACES] = {0, 3, 1, 2};
// The place indexes the sort data's hiddenPlaces flags; x and y are where the member's tilemap is
// laid on the back layer.
struct Piece {
  u32 place, member;
  u8 x, y;
};
constexpr Piece kPieces[] = {{1, 65, 13, 8}, {3, 66, 28, 7}, {0, 67, 11, 8}, {2, 68, 25, 16}};

// ---------------------------------------------------------------- data

u8 *HiddenIds(u32 kind, const s32 *revealed, u32 *count, u32 heapId) {
  // Works in two passes, counting and then filling, so both loops must skip the same places and
  // stop at the same terminator. Kind 0 selects fields and kind 1 dungeons. The result is null
  // with a count of 0 when nothing is hidden or the allocation fails; otherwise the caller owns
  // the block.
  u32 n = 0;
  for (u32 place : kHiddenOrder)
    if (!revealed[place])
      for (u16 id : sHiddenPlaceIds[kind][place]) {
        // Leaves only the current place's ids; the outer loop goes on with the next place.
        if (id == 0xffff) break;
        n++;
      }
  *count = n;
  if (!n) return nullptr;
  u8 *ids = (u8 *)Heap_Alloc(heapId, n);
  if (!ids) {
    *count = 0;
    return nullptr;
  }
  u32 i = 0;
  for (u32 place : kHiddenOrder)
    if (!revealed[place])
      for (u16 id : sHiddenPlaceIds[kind][place]) {
        if (id == 0xffff) break;
        // Ids are narrowed to a byte, so the table's ids have to stay below 256.
        ids[i++] = (u8)id;
      }
  return ids;
}

// Fills the four lists without releasing what they held, so a reload must call FreeLists first.
// With time 1 and the national index obtained, the kinds asked for are 1, 4, 6 and 9.
void LoadLists(VoskzuvAreaEncounters *e, const VoskzuvSortData *sort, s32 time, u32 heapId) {
  const u32 species = (u32)VoskzuvSort_CurrentSpecies(sort);
  const u32 national = sort->nationalObtained ? 1 : 0;
  VoskzuvEncData_PopulateEncounterLocations(&e->timeDungeons, species, KIND_TIME_DUNGEONS + (u32)time, heapId);
  VoskzuvEncData_PopulateEncounterLocations(&e->specialDungeons, species, KIND_SPECIAL_DUNGEONS + national, heapId);
  VoskzuvEncData_PopulateEncounterLocations(&e->timeFields, species, KIND_TIME_FIELDS + (u32)time, heapId);
  VoskzuvEncData_PopulateEncounterLocations(&e->specialFields, species, KIND_SPECIAL_FIELDS + national, heapId);
  // GraphicsMain compares this with the time it last drew, so it is set after the lists are in
  // place.
  e->loadedTime = time;
}

void FreeLists(VoskzuvAreaEncounters *e) {
  for (VoskzuvEncounterList *l : {&e->timeDungeons, &e->specialDungeons, &e->timeFields, &e->specialFields})
    VoskzuvEncData_FreeEncounterLocations(l);
}

int DataInit(VoskzuvDataMan *man, void *data) {
  VoskzuvAreaData *d = (VoskzuvAreaData *)data;
  VoskzuvAreaEncounters *e = (VoskzuvAreaEncounters *)Heap_Alloc((u32)man->heapId, sizeof(VoskzuvAreaEncounters));
  if (!e) return 0;
  // DataExit frees by pointer, so the fields must start out null.
  std::memset(e, 0, sizeof *e);
  man->work = e;
  const s32 period = d->sort->timeOfDay;
  // Folds the clock's periods into the page's three: 0 stays 0, 1 and 2 become 1, and anything
  // else becomes 2.
  d->timeIndex = period == 0 ? 0 : period == 1 || period == 2 ? 1 : 2;
  // Hidden ids don't depend on the time, so they are gathered once here and kept across reloads of
  // the lists.
  e->hiddenFields = HiddenIds(0, d->sort->hiddenPlaces, &e->hiddenFieldCount, (u32)man->heapId);
  e->hiddenDungeons = HiddenIds(1, d->sort->hiddenPlaces, &e->hiddenDungeonCount, (u32)man->heapId);
  LoadLists(e, d->sort, d->timeIndex, (u32)man->heapId);
  return 1;
}

// Returns 1 once an exit is asked for. Lists are reloaded only when the chosen time differs from
// the loaded one, so choosing the same time again costs nothing.
int DataMain(VoskzuvDataMan *man, void *data) {
  const VoskzuvAreaData *d = (const VoskzuvAreaData *)data;
  VoskzuvAreaEncounters *e = (VoskzuvAreaEncounters *)man->work;
  if (man->exit) return 1;
  if (!man->unchanged && e->loadedTime != d->timeIndex) {
    FreeLists(e);
    LoadLists(e, d->sort, d->timeIndex, (u32)man->heapId);
  }
  return 0;
}

int DataExit(VoskzuvDataMan *man, void *) {
  VoskzuvAreaEncounters *e = (VoskzuvAreaEncounters *)man->work;
  if (!e) return 1;
  if (e->hiddenFields) Heap_Free(e->hiddenFields);
  if (e->hiddenDungeons) Heap_Free(e->hiddenDungeons);
  FreeLists(e);
  Heap_Free(e);
  // GraphicsMain tests this pointer and stops drawing from the lists once it is null.
  man->work = nullptr;
  return 1;
}

// ---------------------------------------------------------------- graphics

// The ids of a list as bytes, after `first` of another: the exclusions of
// the time-independent places.
u8 *Exclusions(const u8 *first, u32 firstCount, const VoskzuvEncounterList *list, u32 *count, u32 heapId) {
  // The list's last entry is not taken as an id: a count of 5 yields 4 ids, and with 3 hidden ones
  // before them the block holds 7 bytes. Excluding these keeps a place already listed for the time
  // from being shown again as a special one.
  const u32 listed = list->count > 1 ? (u32)list->count - 1 : 0;
  *count = firstCount + listed;
  if (!*count) return nullptr;
  u8 *ids = (u8 *)Heap_Alloc(heapId, *count);
  if (!ids) {
    *count = 0;
    return nullptr;
  }
  // The hidden ids may be null when their count is 0, and memcpy must not be given a null pointer.
  if (firstCount) std::memcpy(ids, first, firstCount);
  for (u32 i = 0; i < listed; i++) ids[firstCount + i] = (u8)list->entries[i];
  return ids;
}

// Rebuilds both cell maps and all marks from the loaded lists, and leaves the four counts that
// ShowNotice reads.
void BuildMaps(VoskzuvAreaDisplay *v, const VoskzuvAreaEncounters *e, u32 species, u32 heapId) {
  std::memset(v->timeCells, 0, sizeof v->timeCells);
  std::memset(v->specialCells, 0, sizeof v->specialCells);
  // Marks of the previous map are hidden while the old count is still known; otherwise those the
  // new map doesn't reuse would stay on screen.
  for (s32 i = 0; i < v->markCount; i++)
    if (v->marks[i]) Sprite_SetDrawFlag(v->marks[i], 0);
  v->markCount = 0;
  v->timeFieldCount = VoskzuvEncData_LocateVisibleFields(v->timeCells, VOSKZUV_AREA_MAP, VOSKZUV_AREA_MAP, v->fieldCoords,
                                                         v->fieldCount, &e->timeFields, e->hiddenFields,
                                                         e->hiddenFieldCount);
  u32 n = 0;
  u8 *fields = Exclusions(e->hiddenFields, e->hiddenFieldCount, &e->timeFields, &n, heapId);
  v->specialFieldCount = VoskzuvEncData_LocateVisibleFields(v->specialCells, VOSKZUV_AREA_MAP, VOSKZUV_AREA_MAP, v->fieldCoords,
                                                            v->fieldCount, &e->specialFields, fields, n);
  if (fields) Heap_Free(fields);
  // Smoothing comes after both maps are filled, so the field counts above reflect located places
  // and not smoothed cells.
  VoskzuvFieldMap_SmoothFields(v->timeCells, VOSKZUV_AREA_MAP, VOSKZUV_AREA_MAP);
  VoskzuvFieldMap_SmoothFields(v->specialCells, VOSKZUV_AREA_MAP, VOSKZUV_AREA_MAP);
  // Only the marks that could be made take places.
  s32 available = 0;
  while (available < (s32)VOSKZUV_AREA_MARKS && v->marks[available]) available++;
  // One species has its marks placed from a start 18 pixels higher, 14 instead of 32, and uses 4
  // and 5 in place of 0 and 1 in the two calls below.
  const bool high = species == SPECIES_HIGH_MARKS;
  const s32 y0 = high ? 14 : 32;
  s32 placed = 0;
  // Time marks are placed from index 0, and special ones continue from the count this returns, so
  // both share the mark array and the same limit of available sprites.
  v->markCount = VoskzuvEncData_LocateVisibleDungeons(v->marks, 0, available, 92, y0, CELL_SIZE, CELL_SIZE,
                                                      v->dungeonCoords, v->dungeonCount, &e->timeDungeons,
                                                      2, high ? 4 : 0, e->hiddenDungeons, e->hiddenDungeonCount,
                                                      &placed);
  // The number placed is saved apart from markCount, because placed is reset for the special
  // dungeons.
  v->timeDungeonCount = placed;
  u8 *dungeons = Exclusions(e->hiddenDungeons, e->hiddenDungeonCount, &e->timeDungeons, &n, heapId);
  placed = 0;
  v->markCount = VoskzuvEncData_LocateVisibleDungeons(v->marks, v->markCount, available, 92, y0, CELL_SIZE, CELL_SIZE,
                                                      v->dungeonCoords, v->dungeonCount, &e->specialDungeons,
                                                      3, high ? 5 : 1, dungeons, n, &placed);
  v->specialDungeonCount = placed;
  if (dungeons) Heap_Free(dungeons);
}

void DrawCells(Window *window, const G2dCharacterData *pictures, const u8 *map) {
  if (!pictures || !pictures->pRawData) return;
  // The picture's W and H count tiles of 8 pixels, hence the multiplication to get its size in
  // pixels.
  VoskzuvFieldMap_DisplayFields(window, (const u8 *)pictures->pRawData, pictures->W * 8u, pictures->H * 8u, CELL_SIZE,
                                map, VOSKZUV_AREA_MAP, VOSKZUV_AREA_MAP, 89, 30);
}

// The window is cleared first so that cells of the previous time vanish. Time cells are drawn
// after the special ones and so are laid down last, and one copy at the end sends the finished
// picture.
void DrawFields(VoskzuvGraphicData *g, const VoskzuvAreaDisplay *v) {
  Window_FillTilemap(&g->window, 0);
  DrawCells(&g->window, v->cellPictures[1], v->specialCells);
  DrawCells(&g->window, v->cellPictures[0], v->timeCells);
  Window_CopyToVRAM(&g->window);
}

void SetLabelDraw(VoskzuvTextData *label, u32 flag) {
  if (label && label->fontOAM) FontOAM_SetDrawFlag(label->fontOAM, flag);
}

// Shows the notice and its label only when all four counts are zero, so it has to follow
// BuildMaps.
void ShowNotice(VoskzuvAreaDisplay *v) {
  const bool none = !v->timeDungeonCount && !v->timeFieldCount && !v->specialDungeonCount && !v->specialFieldCount;
  if (v->habitatNotice) Sprite_SetDrawFlag(v->habitatNotice, none);
  SetLabelDraw(v->habitatLabel, none);
}

// Index 1 shows the second label and hides the other two.
void ShowTime(VoskzuvAreaDisplay *v, s32 time) {
  for (s32 i = 0; i < 3; i++) SetLabelDraw(v->timeLabels[i], i == time);
}

// Touches only the marks in use; the spare ones past markCount were hidden when they were made or
// when the map was rebuilt.
void ShowMarks(VoskzuvAreaDisplay *v, u8 flag) {
  for (s32 i = 0; i < v->markCount; i++)
    if (v->marks[i]) Sprite_SetDrawFlag(v->marks[i], flag);
}

// The weight c applies to the first target while BG3 beneath stays at the full 16, so cells fade
// in over an undimmed map. Translucent sprites count as a first target whatever the plane mask
// says, which is why the marks follow the same weight.
void SetBlend(s32 c) { G2_SetBlendAlpha(BG1_PLANE | BG3_PLANE, BG3_PLANE, (u32)c, BLEND_FULL); }

// Hides both the field layer and the marks and rewinds to phase 0, the fields' turn. Whoever
// resumes the blink must switch BG1 on again, as GraphicsInit does in its last step.
void ResetBlink(VoskzuvAreaDisplay *v) {
  v->blinkCounter = 0;
  v->blinkPhase = 0;
  GXLayers_EngineAToggleLayers(BG1_PLANE, 0);
  ShowMarks(v, 0);
}

// Fields and marks take turns, 32 frames each, fading in and out.
void Blink(VoskzuvAreaDisplay *v) {
  // The counter stands at 32 when a turn has ended, so the next call begins the other turn. Phase
  // 0 is the fields' turn and phase 1 the marks'.
  if (v->blinkCounter >= BLINK) {
    v->blinkCounter = 0;
    if (v->blinkPhase == 1) {
      GXLayers_EngineAToggleLayers(BG1_PLANE, 1);
      v->blinkPhase = 0;
    } else {
      ShowMarks(v, 1);
      v->blinkPhase = 1;
    }
  }
  // The weight rises and falls as a triangle: counter 0 gives 0, 15 gives 15, 16 gives 16, 17
  // gives 15 and 31 gives 1.
  SetBlend(v->blinkCounter > 15 ? BLINK - v->blinkCounter : v->blinkCounter);
  // What was on show is hidden at the end of its last frame, and the other half appears on the
  // next call at weight 0, so the swap isn't seen.
  if (++v->blinkCounter == BLINK) {
    if (v->blinkPhase == 1)
      ShowMarks(v, 0);
    else
      GXLayers_EngineAToggleLayers(BG1_PLANE, 0);
  }
}

// Translucent mode lets the notice and labels fade with the page. Outside a transition they must
// be in normal mode, or they would pulse with the blink's changing weight.
void LabelsMode(VoskzuvAreaDisplay *v, u32 mode) {
  if (v->habitatNotice) Sprite_SetExplicitOAMMode(v->habitatNotice, mode);
  for (VoskzuvTextData *label : {v->habitatLabel, v->timeLabels[0], v->timeLabels[1], v->timeLabels[2]})
    if (label && label->fontOAM) FontOAM_SetExplicitOAMMode(label->fontOAM, mode);
}

// Draws the message into a temporary window and turns that into a text object. Needs the notice's
// resources loaded, since the label takes its palette from them. Returns null if no window could
// be made.
VoskzuvTextData *Label(VoskzuvGraphicData *g, VoskzuvAreaDisplay *v, u32 entry, u32 width, Sprite *anchor, s32 x, s32 y,
                       bool centred, u32 heapId) {
  Window *window = VoskzuvTextManager_NewWindow(g->textManager, width, 2);
  if (!window) return nullptr;
  // The width in pixels is known only after drawing and is then used for centring. A centred label
  // starts half its width left of x; otherwise it is centred in 72 pixels, so a 40-pixel text at x
  // 8 starts at (72 - 40) / 2 + 8 = 24.
  const s32 textWidth =
      (s32)VoskzuvTextManager_DisplayMessage(g->textManager, window, VOSKZUV_MESSAGE_BANK, entry, 0, 0);
  SpriteResource *palette = v->noticeResources[1];
  const VoskzuvTextSetup setup = {g->textManager,
                                  window,
                                  palette ? SpriteTransfer_GetPaletteProxy(palette, nullptr) : nullptr,
                                  anchor,
                                  centred ? x - textWidth / 2 : (72 - textWidth) / 2 + x,
                                  y,
                                  0,
                                  0,
                                  VOSKZUV_SCREEN_UPPER,
                                  (s32)heapId};
  VoskzuvTextData *label = VoskzuvTextManager_NextTextData(&setup);
  VoskzuvTextManager_FreeWindow(window);
  return label;
}

void LoadPage(VoskzuvGraphicData *g, const VoskzuvAreaData *d, VoskzuvAreaDisplay *v, u32 heapId) {
  VoskzuvGraphics_LoadGraphicVarcCharacterData(g, MEMBER_CHARS, g->bgConfig, LAYER_BACK, 0, 0, TRUE, heapId);
  VoskzuvGraphics_LoadTilemapAt(g, MEMBER_MAP, LAYER_BACK, 0, 0, FALSE, heapId);
  // Revealed places are laid over the base map, so they must load after it. Place 1, once
  // revealed, puts member 65 at 13, 8.
  for (const Piece &p : kPieces)
    if (d->sort->hiddenPlaces[p.place]) VoskzuvGraphics_LoadTilemapAt(g, p.member, LAYER_BACK, p.x, p.y, FALSE, heapId);
  Bg_ScheduleTilemapTransfer(g->bgConfig, LAYER_BACK);
  Window_FillTilemap(&g->window, 0);
  Window_SetPalette(&g->window, WINDOW_PALETTE);
  VARC *archive = VoskzuvGraphics_GetVARC(g);
  // Index 0 holds the time cells and 1 the special ones, the order DrawFields expects. The file
  // pointer is kept beside the picture because FreePage has to release it.
  for (u32 i = 0; i < 2; i++)
    if (archive)
      v->cellFiles[i] = Graphics_GetCharDataFromOpenVARC(archive, i ? MEMBER_SPECIAL_CELLS : MEMBER_TIME_CELLS, FALSE,
                                                         &v->cellPictures[i], heapId);
  // The marks take the notice's palette.
  const u32 markMembers[4] = {108, ~0u, 106, 107}, markIds[4] = {6108, 6014, 6106, 6107};
  VoskzuvGraphics_LoadSpriteResources(v->markResources, g->resources, archive, markMembers, markIds, 0,
                                      G2D_VRAM_TYPE_2DMAIN, heapId);
  const u32 noticeMembers[4] = {93, 14, 91, 92}, noticeIds[4] = {6093, 6014, 6091, 6092};
  VoskzuvGraphics_LoadSpriteResources(v->noticeResources, g->resources, archive, noticeMembers, noticeIds, 5,
                                      G2D_VRAM_TYPE_2DMAIN, heapId);
  // Sprites are made only after both resource sets are loaded: the marks' set names palette id
  // 6014 but gives no member for it, and the notice's set supplies it from member 14.
  v->habitatNotice = VoskzuvGraphics_AddMainSprite(g, noticeIds, 160, 96, NOTICE_ANIM, SPRITE_PRIORITY, heapId);
  for (Sprite *&m : v->marks) {
    m = VoskzuvGraphics_AddMainSprite(g, markIds, 0, 0, 0, SPRITE_PRIORITY, heapId);
    // Marks start hidden until BuildMaps and the blink use them, and translucent so that SetBlend
    // can fade them.
    if (m) Sprite_SetDrawFlag(m, 0), Sprite_SetExplicitOAMMode(m, GX_OAM_MODE_XLU);
  }
  // The label is positioned relative to the notice sprite, so it is made only if that sprite
  // exists.
  if (v->habitatNotice) v->habitatLabel = Label(g, v, MSG_NO_HABITAT, 16, v->habitatNotice, -8, -8, true, heapId);
  // The three messages follow one another, so time index 2 uses message 36 + 2 = 38.
  for (u32 i = 0; i < 3; i++) v->timeLabels[i] = Label(g, v, MSG_MORNING + i, 9, nullptr, 8, 32, false, heapId);
  ShowTime(v, d->timeIndex);
  const u32 species = (u32)VoskzuvSort_CurrentSpecies(d->sort);
  VoskzuvMain_DisplayVoskelSprite(g, d->sort, species, 2, CREATURE_X, CREATURE_Y);
  VoskzuvGraphics_SetVoskelCharHide(g, 0);
}

// Prepares the creature's move and the page's fade for StepTransition, which relies on the leaving
// flag stored here. The move is set up only when leaving.
void StartTransition(VoskzuvGraphicData *g, const VoskzuvAreaData *d, const VoskzuvAreaParts *parts, VoskzuvAreaDisplay *v, BOOL leaving) {
  v->leaving = leaving;
  LabelsMode(v, GX_OAM_MODE_XLU);
  const bool move = parts->moveOnExit == 1;
  // Without a move, or with a step count of 0 or less, the transition takes a single step.
  const s32 steps = move && parts->exitSteps > 0 ? parts->exitSteps : 1;
  if (move && leaving)
    VoskzuvGraphics_InitTransformation(&v->spriteMove, CREATURE_X, parts->exitX, CREATURE_Y, parts->exitY, steps);
  // The fade is started here only for a page switch; otherwise StepTransition just waits for the
  // shared blend to be complete.
  if (!EntryMain_IsPageSwitch(d->frame)) return;
  // Entering runs the brightness from -16 to 0 and the weights up to 16; leaving runs both the
  // other way.
  VoskzuvGraphics_InitBlendTransition(&g->mainBlend, steps, leaving ? 0 : DARK, leaving ? DARK : 0,
                                      leaving ? BLEND_FULL : 0, leaving ? 0 : BLEND_FULL,
                                      BG1_PLANE | BG3_PLANE | BACKDROP_PLANE, ALL_PLANES, 0);
}

// Advances the move and the fade by one step each and returns TRUE once both are done, so the
// shorter one waits for the longer.
BOOL StepTransition(VoskzuvGraphicData *g, const VoskzuvAreaData *d, const VoskzuvAreaParts *parts, VoskzuvAreaDisplay *v) {
  BOOL moved = TRUE;
  if (parts->moveOnExit == 1 && v->leaving) {
    moved = VoskzuvGraphics_TakeTransformStep(&v->spriteMove);
    VoskelGraphics_SetCharCenterXY(g, v->spriteMove.currentA, v->spriteMove.currentB);
  }
  // The shared blend is stepped only when this page drives it; otherwise it is merely queried.
  const BOOL page = EntryMain_IsPageSwitch(d->frame);
  const BOOL blended = page ? VoskzuvGraphics_TakeBlendTransitionStep(&g->mainBlend)
                            : VoskzuvGraphics_BlendTransitionComplete(&g->mainBlend);
  if (page)
    if (VoskelSprite *s = VoskzuvGraphics_GetVoskelSprite(g, 0)) {
      // The creature's fade level has the opposite sign to the screen's, so a screen level of -8
      // becomes 8.
      const s8 level = (s8)-VoskzuvGraphics_BlendScreen(&g->mainBlend);
      VoskelSprite_StartFade(s, level, level, 0, 0);
    }
  if (!moved || !blended) return FALSE;
  // Labels turn solid again after entering, before the blink starts. When leaving they stay
  // translucent until FreePage deletes them.
  if (!v->leaving) LabelsMode(v, GX_OAM_MODE_NORMAL);
  return TRUE;
}

// Order matters here: the label anchored to the notice goes before the notice sprite, and the
// sprites go before the resources they draw from. Pointers are nulled as they are freed.
void FreePage(VoskzuvGraphicData *g, VoskzuvAreaDisplay *v) {
  std::memset(v->timeCells, 0, sizeof v->timeCells);
  std::memset(v->specialCells, 0, sizeof v->specialCells);
  ShowMarks(v, 0);
  // The cleared window is copied out as well, so no cells remain in video memory when BG1 is
  // switched on again.
  Window_FillTilemap(&g->window, 0);
  Window_CopyToVRAM(&g->window);
  Bg_ClearTilemap(g->bgConfig, LAYER_TEXT);
  for (void *&f : v->cellFiles)
    if (f) Heap_Free(f), f = nullptr;
  Window_SetPalette(&g->window, 0);
  if (v->habitatLabel) VoskzuvTextManager_FreeTextData(v->habitatLabel), v->habitatLabel = nullptr;
  for (VoskzuvTextData *&label : v->timeLabels)
    if (label) VoskzuvTextManager_FreeTextData(label), label = nullptr;
  for (Sprite *&m : v->marks)
    if (m) Sprite_Delete(m), m = nullptr;
  if (v->habitatNotice) Sprite_Delete(v->habitatNotice), v->habitatNotice = nullptr;
  VoskzuvGraphics_FreeSpriteResources(v->markResources, g->resources);
  VoskzuvGraphics_FreeSpriteResources(v->noticeResources, g->resources);
}

// Advances one state at a time and returns 1 only in the last: allocate and load coordinates,
// build the page, run the transition, then hand over to the blink.
int GraphicsInit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  const VoskzuvAreaParts *parts = (const VoskzuvAreaParts *)graphics;
  VoskzuvGraphicData *g = parts->graphics;
  const VoskzuvAreaData *d = (const VoskzuvAreaData *)data;
  VoskzuvAreaDisplay *v = (VoskzuvAreaDisplay *)man->work;
  const u32 heapId = (u32)man->heapId;
  switch (man->state) {
  case 0:
    v = (VoskzuvAreaDisplay *)VoskzuvGraphicsMan_AllocWork(man, sizeof(VoskzuvAreaDisplay));
    if (!v) return 0;
    // Matching the shown time to the chosen one keeps the first GraphicsMain from building the
    // same maps twice.
    v->shownTime = d->timeIndex;
    v->dungeonCoords = VoskzuvEncData_GetDungeonCoordinates(heapId, &v->dungeonCount);
    v->fieldCoords = VoskzuvEncData_GetFieldCoordinates(heapId, &v->fieldCount);
    man->state++;
    return 0;
  case 1: {
    LoadPage(g, d, v, heapId);
    const VoskzuvAreaEncounters *e = (const VoskzuvAreaEncounters *)dataMan->work;
    if (e) BuildMaps(v, e, (u32)VoskzuvSort_CurrentSpecies(d->sort), heapId);
    // The notice needs the counts from BuildMaps, and ResetBlink hides the marks just placed so
    // that they don't show during the fade.
    ShowNotice(v);
    ResetBlink(v);
    DrawFields(g, v);
    StartTransition(g, d, parts, v, FALSE);
    man->state++;
    return 0;
  }
  case 2:
    if (StepTransition(g, d, parts, v)) man->state++;
    return 0;
  default:
    // The page's fade ends at full weight, so the weight is set to 0 before BG1 appears; otherwise
    // the cells would flash before the blink's first frame.
    SetBlend(0);
    GXLayers_EngineAToggleLayers(BG1_PLANE, 1);
    ShowMarks(v, 0);
    return 1;
  }
}

int GraphicsMain(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *dataMan) {
  const VoskzuvAreaParts *parts = (const VoskzuvAreaParts *)graphics;
  const VoskzuvAreaData *d = (const VoskzuvAreaData *)data;
  VoskzuvAreaDisplay *v = (VoskzuvAreaDisplay *)man->work;
  const VoskzuvAreaEncounters *e = (const VoskzuvAreaEncounters *)dataMan->work;
  // The data side may already have released its lists, in which case there is nothing to draw
  // from.
  if (!v || !e) return 0;
  Blink(v);
  // Compares with the loaded time, not the chosen one, so the redraw waits until DataMain has
  // fetched the lists for the new time.
  if (e->loadedTime != v->shownTime) {
    BuildMaps(v, e, (u32)VoskzuvSort_CurrentSpecies(d->sort), (u32)man->heapId);
    DrawFields(parts->graphics, v);
    ShowTime(v, d->timeIndex);
    ShowNotice(v);
    v->shownTime = e->loadedTime;
  }
  return 0;
}

// Undoes GraphicsInit one state per call and returns 1 when done, or at once if no work was ever
// allocated.
int GraphicsExit(void *graphics, VoskzuvGraphicsMan *man, const void *data, const VoskzuvDataMan *) {
  const VoskzuvAreaParts *parts = (const VoskzuvAreaParts *)graphics;
  VoskzuvGraphicData *g = parts->graphics;
  const VoskzuvAreaData *d = (const VoskzuvAreaData *)data;
  VoskzuvAreaDisplay *v = (VoskzuvAreaDisplay *)man->work;
  if (!v) return 1;
  switch (man->state) {
  case 0:
    // Both halves of the blink are hidden first, since the fade out takes over the blend weight
    // they depend on.
    ResetBlink(v);
    StartTransition(g, d, parts, v, TRUE);
    man->state++;
    return 0;
  case 1:
    if (StepTransition(g, d, parts, v)) man->state++;
    return 0;
  case 2:
    FreePage(g, v);
    man->state++;
    return 0;
  case 3:
    // ResetBlink left BG1 off; it is switched on again only now that FreePage has emptied it.
    GXLayers_EngineAToggleLayers(BG1_PLANE, 1);
    // The coordinate tables are reached through the work, so they are freed before it.
    if (v->dungeonCoords) Heap_Free(v->dungeonCoords);
    if (v->fieldCoords) Heap_Free(v->fieldCoords);
    VoskzuvGraphicsMan_FreeWork(man);
    man->state++;
    return 0;
  default:
    return 1;
  }
}

// This cast and the one below hold because InitScreen allocates the two blocks with these types'
// sizes.
VoskzuvAreaData *Data(VoskzuvScreen *screen) { return (VoskzuvAreaData *)screen->data; }
VoskzuvAreaParts *Parts(VoskzuvScreen *screen) { return (VoskzuvAreaParts *)screen->graphics; }

}  // namespace

// Both function tables must be in the order init, main, exit. If the allocation fails nothing
// further is set, since the data and graphics blocks are written right after it.
void VoskzuvAreaMain_InitScreen(VoskzuvScreen *screen, VoskzuvApp *app, u32 heapId) {
  const VoskzuvDataFunc kData[3] = {DataInit, DataMain, DataExit};
  const VoskzuvGraphicsFunc kGraphics[3] = {GraphicsInit, GraphicsMain, GraphicsExit};
  if (!VoskzuvScreen_Alloc(screen, heapId, sizeof(VoskzuvAreaData), sizeof(VoskzuvAreaParts), 0, kData, kGraphics)) return;
  Data(screen)->sort = VoskzuvMain_GetSortData(app);
  Data(screen)->frame = VoskzuvMain_GetUpperScreen(app, 5);
  Parts(screen)->graphics = VoskzuvMain_GetGraphicData(app);
}

void VoskzuvAreaMain_FreeScreen(VoskzuvScreen *screen) { VoskzuvScreen_Free(screen); }

s32 VoskzuvAreaMain_GetTimeOfDay(VoskzuvScreen *screen) { return Data(screen)->timeIndex; }

// Stores the index only; DataMain picks it up and reloads. Anything outside 0 to 2 asserts and
// leaves the time unchanged, because an index of 3 added to the dungeon base would select the
// special dungeons' list instead.
void VoskzuvAreaMain_SetTimeOfDay(VoskzuvScreen *screen, s32 index) {
  if (index < 0 || index > 2) {
    ErrorHandling_AssertFail();
    return;
  }
  Data(screen)->timeIndex = index;
}

// Where the creature ends up when the page is left; used only if the exit move is set to 1.
void VoskzuvAreaMain_SetExitPosition(VoskzuvScreen *screen, s32 x, s32 y) {
  Parts(screen)->exitX = x;
  Parts(screen)->exitY = y;
}

// Only the value 1 turns the move on; other nonzero values count as off.
void VoskzuvAreaMain_SetExitMove(VoskzuvScreen *screen, s32 flag) { Parts(screen)->moveOnExit = flag; }

// With the move on, this many steps are used for the creature's move and for the page's fade, on
// entering as well as leaving.
void VoskzuvAreaMain_SetExitSteps(VoskzuvScreen *screen, s32 steps) { Parts(screen)->exitSteps = steps; }

}  // namespace QZ_NS

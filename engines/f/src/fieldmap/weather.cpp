// The weather director, its context and the operations on one weather
// kind: loading at once or over nine frames, starting, stopping and
// unloading, with the kind's sprites and background layer BG2.
#include "f/weather.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/camera.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/model_attributes.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/sprite_transfer.h"
#include "f/weather_kinds.h"

namespace QZ_NS {

namespace {

// Runs one current weather kind and changes it over several frames. Callers hand an id to the
// director, whose transition task sends numbered operations through ov5_021D6418 to load, start,
// stop or unload a row of the shared kind table. A kind goes from loading to loaded to running;
// starting needs the loaded state and stopping acts only on a running kind, so that order has to
// be kept. A running kind's task works on its instance, and the clear task shows how a run ends:
// through ov5_021D69B8, which returns the kind to loaded.
enum : u32 {
  RES_CHARS = 0,
  RES_PALETTE = 1,
  RES_CELLS = 2,
  RES_ANIMS = 3,
  RESOURCE_CAPACITY = 31,
  WEATHER_LAYER = 2,  // BG2
  LAYER_3D = 0,
  BG_PALETTE_SLOT = 6,
  PLANE_OBJ = 16,
  TRANSITION_PRIORITY = 0,
  LOAD_TASK_PRIORITY = 1,
  KIND_TASK_PRIORITY = 4,
  SPRITE_TASK_PRIORITY = 10,
  ROM_KIND_ROWS = 6,
};

// The archive members of the four resource tables, in type order.
constexpr u32 kTableMembers[4] = {63, 64, 61, 62};
constexpr FX_fx32 ONE = 4096;

// A set of WEATHER_NO_SET means the kind has no sprites or no background, and a work size of 0
// means it gets no extra block when it starts.
struct KindColumns {
  u16 spriteSet;
  u16 bgSet;
  u32 workSize;
};

// The fixed columns; rows 0, 1, 17, 20 and 21 and row 2's background set
// and work size are the edition's (sRomKindColumns).
constexpr u16 N = WEATHER_NO_SET;
// The weather id is the row, seven rows to a line: id 9 is the third entry of the second line, {6,
// 3, 248}.
constexpr KindColumns kFixedColumns[WEATHER_KINDS] = {
    {N, N, 0},    {N, N, 0},    {0, N, 0},    {5, N, 248},  {5, N, 248},  {3, N, 248},  {1, N, 248},
    {9, 0, 248},  {N, 6, 192},  {6, 3, 248},  {2, 1, 248},  {4, N, 248},  {7, N, 80},   {N, 8, 192},
    {N, 6, 192},  {N, 6, 192},  {N, 7, 1608}, {N, N, 0},    {N, N, 208},  {N, N, 208},  {N, N, 0},
    {N, N, 0},    {2, N, 248},  {N, 9, 208},  {N, 10, 208}, {N, 10, 208}, {N, N, 208},  {N, N, 208},
    {N, N, 208},  {N, N, 208},  {N, N, 208},
};
// Position r here belongs to sRomKindColumns[r], so id 17 takes its columns from row 3. The two
// arrays must keep the same order.
constexpr u32 kRomRows[ROM_KIND_ROWS] = {0, 1, 2, 17, 20, 21};

// Several ids share one task function; ids 26 to 30 have no case and use the default.
SysTaskFunc TaskOf(u32 id) {
  switch (id) {
  case WEATHER_CLEAR: return ov5_WeatherClear_Task;
  case 1: case 8: case 13: case 14: case 15: return ov5_WeatherLayer_Task;
  case WEATHER_RAIN_ID: return ov5_WeatherRain_Task;
  case 3: return ov5_WeatherHeavyRain_Task;
  case 4: return ov5_WeatherStorm_Task;
  case WEATHER_SNOW_ID: return ov5_WeatherSnow_Task;
  case WEATHER_DRIFTING_SNOW_ID: return ov5_WeatherDriftingSnow_Task;
  case WEATHER_BLIZZARD_ID: return ov5_WeatherBlizzard_Task;
  case 9: return ov5_WeatherLayeredDrift_Task;
  case 10: return ov5_WeatherDiagonalDriftLayer_Task;
  case 11: return ov5_WeatherFloatingMotes_Task;
  case 12: return ov5_WeatherRisingParticles_Task;
  case 16: return ov5_021DB04C;
  case WEATHER_FLASHES_ID: return ov5_021DA748;
  case 18: case 19: return ov5_WeatherFog_Task;
  case 20: return ov5_WeatherFlickerLayer_Task;
  case WEATHER_DRIFTING_SNOW_LAYER_ID: return ov5_WeatherDriftingSnowLayer_Task;
  case 22: return ov5_WeatherDiagonalDrift_Task;
  case 23: return ov5_WeatherWavyLayer_Task;
  case 24: case 25: return ov5_WeatherPulsingHaze_Task;
  default: return ov5_WeatherTintedFog_Task;
  }
}

} // namespace

// Rows 0, 1, 2, 17, 20, 21 (row 2's sprite set stays 0) and the background
// sets, from the ROM.
QZ_MACHDATA static KindColumns sRomKindColumns[ROM_KIND_ROWS];
QZ_ASSET(QZ_GAME_CODE, "weather_sRomKindColumns", sRomKindColumns, "u16*2,u32")
QZ_MACHDATA static WeatherBgSet sBgSets[WEATHER_BG_SETS];
QZ_ASSET(QZ_GAME_CODE, "weather_sBgSets", sBgSets, "u32*3")
// The kind table: its run-time columns start zeroed with each field map.
QZ_MACHBSS static WeatherKind sKinds[WEATHER_KINDS];

namespace {

// A plain function, so its argument is always evaluated. The director relies on this by putting
// whole operations inside the call; a failure is reported and execution goes on.
void Assert(BOOL ok) {
  if (!ok) ErrorHandling_AssertFail();
}

// Returns null when the heap has no room. Callers count on the zeroes, for example to read unset
// pointers as absent.
void *AllocZeroed(u32 size) {
  void *p = Heap_Alloc(HEAP_FIELD_MAP, size);
  if (p) std::memset(p, 0, size);
  return p;
}

// Wipes the table's instance and resource pointers without releasing them, so the kinds must have
// been unloaded before it runs again.
void FillKinds() {
  for (u32 id = 0; id < WEATHER_KINDS; id++) {
    WeatherKind &k = sKinds[id];
    std::memset(&k, 0, sizeof k);
    KindColumns c = kFixedColumns[id];
    for (u32 r = 0; r < ROM_KIND_ROWS; r++)
      if (kRomRows[r] == id) {
        if (id != WEATHER_RAIN_ID) c.spriteSet = sRomKindColumns[r].spriteSet;
        c.bgSet = sRomKindColumns[r].bgSet;
        c.workSize = sRomKindColumns[r].workSize;
      }
    k.spriteSet = c.spriteSet, k.bgSet = c.bgSet, k.workSize = c.workSize;
    k.taskFn = TaskOf(id);
  }
}

// ---------------------------------------------------------------- the sprite system

void SpriteUpdateTask(SysTask *, void *param) { SpriteList_Update(((WeatherSpriteSystem *)param)->spriteList); }

// Makes one collection per resource type and one block holding the four entry tables side by side.
// If that block cannot be had, the loop does not run and AddResource later adds nothing.
void ov5_021D61D0(WeatherSpriteSystem *s, VARC *archive) {
  s->spriteList = nullptr;
  for (u32 t = 0; t < 4; t++) s->collections[t] = SpriteResourceCollection_New(RESOURCE_CAPACITY, t, HEAP_FIELD_MAP);
  s->tables = (SpriteResourceTable *)AllocZeroed(SpriteResourceTable_Size() * 4);
  for (u32 t = 0; s->tables && t < 4; t++) {
    const u32 size = VARC_GetMemberSize(archive, kTableMembers[t]);
    void *data = VARC_AllocAndReadWholeMember(archive, kTableMembers[t], HEAP_FIELD_MAP);
    if (!data) continue;
    SpriteResourceTable_LoadFromBinaryWithSize(data, size, SpriteResourceTable_GetArrayElement(s->tables, (s32)t),
                                               HEAP_FIELD_MAP);
    // The member's bytes are needed only until the table has been built from them.
    Heap_Free(data);
  }
  s->spriteList = SpriteList_InitRendering(WEATHER_SPRITES, &s->renderer, HEAP_FIELD_MAP);
  s->updateTask = SysTask_Start(SpriteUpdateTask, s, SPRITE_TASK_PRIORITY);
}

// Accepts a partly built system, since each piece is tested before it is released. The kinds have
// to be unloaded first, because their sprites and resources live in this list and these
// collections.
void ov5_021D62BC(WeatherSpriteSystem *s) {
  for (u32 t = 0; t < 4; t++) {
    if (s->tables) SpriteResourceTable_Clear(SpriteResourceTable_GetArrayElement(s->tables, (s32)t));
    if (s->collections[t]) SpriteResourceCollection_Delete(s->collections[t]);
    s->collections[t] = nullptr;
  }
  if (s->tables) Heap_Free(s->tables);
  s->tables = nullptr;
  if (s->spriteList) SpriteList_Delete(s->spriteList);
  s->spriteList = nullptr;
  if (s->updateTask) SysTask_Done(s->updateTask);
  s->updateTask = nullptr;
}

SpriteResourceTable *Table(WeatherContext *c, u32 type) {
  return c->sprites.tables ? SpriteResourceTable_GetArrayElement(c->sprites.tables, (s32)type) : nullptr;
}

// One resource of the kind's entry in its type's table; an entry past the
// table adds nothing.
SpriteResource *AddResource(WeatherContext *c, const WeatherKind *k, u32 type) {
  SpriteResourceTable *table = Table(c, type);
  // The sprite set number is the row in each of the four type tables, so one number picks matching
  // characters, palette, cells and animations.
  const s32 e = k->spriteSet;
  if (!table || e >= SpriteResourceTable_GetCount(table)) return nullptr;
  const u32 member = (u32)SpriteResourceTable_GetVARCEntryMemberIndex(table, e);
  const BOOL compressed = SpriteResourceTable_IsVARCEntryCompressed(table, e);
  const s32 id = SpriteResourceTable_GetEntryID(table, e);
  const u32 vram = SpriteResourceTable_GetEntryVRAMType(table, e);
  SpriteResourceCollection *col = c->sprites.collections[type];
  switch (type) {
  case RES_CHARS:
    return SpriteResourceCollection_AddTilesFromEx(col, c->archive, member, compressed, id, vram, HEAP_FIELD_MAP, TRUE);
  case RES_PALETTE:
    return SpriteResourceCollection_AddPaletteFromEx(col, c->archive, member, compressed, id, vram,
                                                     SpriteResourceTable_GetPaletteIndex(table, e), HEAP_FIELD_MAP,
                                                     TRUE);
  // Cells and animations have no video memory target, so they share this plain load.
  default:
    return SpriteResourceCollection_AddFrom(col, c->archive, member, compressed, id, type, HEAP_FIELD_MAP);
  }
}

void TransferChars(WeatherSpriteSet *set) {
  if (!set->resources[RES_CHARS]) return;
  // The transfer is requested before the data is released; the other way round there would be
  // nothing left to send.
  SpriteTransfer_RequestCharAtEnd(set->resources[RES_CHARS]);
  SpriteResource_ReleaseData(set->resources[RES_CHARS]);
}
void TransferPalette(WeatherSpriteSet *set) {
  if (!set->resources[RES_PALETTE]) return;
  SpriteTransfer_RequestPlttFreeSpace(set->resources[RES_PALETTE]);
  SpriteResource_ReleaseData(set->resources[RES_PALETTE]);
}

void FillSetup(WeatherContext *c, WeatherSpriteSet *set) {
  s32 ids[4];
  // A resource that could not be loaded is passed as -1, the same value that fills the two unused
  // types.
  for (u32 t = 0; t < 4; t++) ids[t] = set->resources[t] ? SpriteResource_GetID(set->resources[t]) : -1;
  SpriteResourcesHeader_Init(&set->header, ids[RES_CHARS], ids[RES_PALETTE], ids[RES_CELLS], ids[RES_ANIMS], -1, -1,
                             0, 1, c->sprites.collections[RES_CHARS], c->sprites.collections[RES_PALETTE],
                             c->sprites.collections[RES_CELLS], c->sprites.collections[RES_ANIMS], nullptr, nullptr);
  AffineSpriteSetup &s = set->spriteSetup;
  s = {};
  s.list = c->sprites.spriteList;
  // The setup points at the header inside the same set, so the set must stay where it is for as
  // long as sprites are made from it.
  s.resources = &set->header;
  s.affineScale = {ONE, ONE, ONE};
  s.vramType = 1;
  s.heapID = 0;
}

// Creates the whole pool up front and hidden, so a running kind only has to show and move sprites.
// A failed one is reported and stays null, which the unload tests for.
void CreateSprites(WeatherInstance *inst) {
  for (WeatherParticle &p : inst->pool) {
    p.sprite = SpriteList_AddAffine(&inst->spriteRes->spriteSetup);
    Assert(p.sprite != nullptr);
    if (p.sprite) Sprite_SetDrawFlag(p.sprite, 0);
  }
}

// The transfers are undone through the resources, so that comes before the resources leave their
// collections.
void ov5_021D6690(WeatherContext *c, WeatherSpriteSet *set) {
  if (set->resources[RES_CHARS]) SpriteTransfer_ResetCharTransfer(set->resources[RES_CHARS]);
  if (set->resources[RES_PALETTE]) SpriteTransfer_ResetPlttTransfer(set->resources[RES_PALETTE]);
  for (u32 t = 0; t < 4; t++)
    if (set->resources[t]) SpriteResourceCollection_Remove(c->sprites.collections[t], set->resources[t]);
}

// ---------------------------------------------------------------- background layer

BgConfig *Bg(WeatherContext *c) { return c->fieldSystem ? c->fieldSystem->bgConfig : nullptr; }

void LoadBgPalette(WeatherContext *c, const WeatherBgSet &set) {
  // The offset is in bytes: a slot is 16 colours of 2 bytes, so slot 6 begins at 192.
  Graphics_LoadPaletteFromOpenVARC(c->archive, set.palette, PAL_LOAD_MAIN_BG, BG_PALETTE_SLOT * 32, 32,
                                   HEAP_FIELD_MAP);
}
void LoadBgTiles(WeatherContext *c, const WeatherBgSet &set) {
  if (Bg(c)) Graphics_LoadTilesToBgLayerFromOpenVARC(c->archive, set.tiles, Bg(c), WEATHER_LAYER, 0, 0, FALSE,
                                                     HEAP_FIELD_MAP);
}
void LoadBgScreen(WeatherContext *c, const WeatherBgSet &set) {
  // Hidden first, so the layer is not seen with its old tilemap and new tiles.
  Bg_ToggleLayer(WEATHER_LAYER, 0);
  Assert(VARC_GetMemberSize(c->archive, set.screen) != 0);
  BgConfig *bg = Bg(c);
  if (!bg) return;
  Graphics_LoadTilemapToBgLayerFromOpenVARC(c->archive, set.screen, bg, WEATHER_LAYER, 0, 0, FALSE, HEAP_FIELD_MAP);
  // Gives the 32 by 32 entries the weather palette slot in the buffer; it has to precede the copy
  // to video memory to be seen.
  Bg_ChangeTilemapRectPalette(bg, WEATHER_LAYER, 0, 0, 32, 32, BG_PALETTE_SLOT);
  Bg_CopyTilemapBufferToVRAM(bg, WEATHER_LAYER);
}

// A background number past the table gives null, which the callers take as having no layer to
// load.
const WeatherBgSet *BgSetOf(WeatherContext *c, const WeatherKind *k) {
  return k->bgSet < WEATHER_BG_SETS ? &c->bgSets[k->bgSet] : nullptr;
}

void ov5_021D6A2C(WeatherContext *c, const WeatherKind *k) {
  const WeatherBgSet *set = BgSetOf(c, k);
  if (!set) return;
  LoadBgPalette(c, *set);
  LoadBgTiles(c, *set);
  LoadBgScreen(c, *set);
}

void ResetLayers(const WeatherKind *k) {
  // A kind without a background did not take BG2, so its unload leaves the layer and the blending
  // as another kind may have set them.
  if (k->bgSet == WEATHER_NO_SET) return;
  Bg_ToggleLayer(WEATHER_LAYER, 0);
  Bg_SetPriority(WEATHER_LAYER, 3);
  Bg_SetPriority(LAYER_3D, 1);
  G2_BlendNone();
}

// ---------------------------------------------------------------- loading

WeatherInstance *ov5_021D6B60(WeatherContext *c, WeatherKind *k) {
  auto *inst = (WeatherInstance *)AllocZeroed(sizeof(WeatherInstance));
  if (!inst) return nullptr;
  inst->context = c;
  inst->kind = k;
  // An empty list is the head linked to itself in both directions.
  inst->particles.prev = inst->particles.next = &inst->particles;
  k->instance = inst;
  return inst;
}

void FreeInstance(WeatherKind *k) {
  Heap_Free(k->instance);
  k->instance = nullptr;
}

// Loads a kind whole within the call. The instance pointer decides whether it is already loaded,
// and a repeated request succeeds without doing anything.
BOOL ov5_021D66D0(WeatherContext *c, u32 id) {
  WeatherKind *k = &c->kinds[id];
  if (k->instance) return TRUE;
  WeatherInstance *inst = ov5_021D6B60(c, k);
  if (!inst) return FALSE;
  if (k->spriteSet != WEATHER_NO_SET && !k->spriteRes) {
    auto *set = (WeatherSpriteSet *)AllocZeroed(sizeof(WeatherSpriteSet));
    if (!set) {
      // Drops the instance again, or the next request would take the kind for loaded.
      FreeInstance(k);
      return FALSE;
    }
    k->spriteRes = set;
    for (u32 t : {RES_CELLS, RES_ANIMS, RES_CHARS, RES_PALETTE}) set->resources[t] = AddResource(c, k, t);
    TransferChars(set);
    TransferPalette(set);
    FillSetup(c, set);
  }
  inst->spriteRes = k->spriteRes;
  if (k->spriteSet != WEATHER_NO_SET) CreateSprites(inst);
  ov5_021D6A2C(c, k);
  k->state = WEATHER_KIND_LOADED;
  return TRUE;
}

// Does one piece of the load on each run, alternating sprite resources with background parts to
// spread the cost. Steps 0 to 7 prepare and load; the ninth run builds the sprites and marks the
// kind loaded. It reads the context through the instance, so this task has to end before the
// instance is freed.
void ov5_021D6A84(SysTask *task, void *param) {
  auto *k = (WeatherKind *)param;
  WeatherContext *c = k->instance->context;
  WeatherSpriteSet *set = k->spriteRes;
  const WeatherBgSet *bg = BgSetOf(c, k);
  const BOOL sprites = k->spriteSet != WEATHER_NO_SET;
  switch (k->loadStep) {
  case 0:
    if (sprites && !set) {
      set = (WeatherSpriteSet *)AllocZeroed(sizeof(WeatherSpriteSet));
      Assert(set != nullptr);
      k->spriteRes = set;
    }
    break;
  case 1:
    if (set) set->resources[RES_CELLS] = AddResource(c, k, RES_CELLS);
    break;
  case 2:
    if (bg) LoadBgPalette(c, *bg);
    break;
  case 3:
    if (set) set->resources[RES_ANIMS] = AddResource(c, k, RES_ANIMS);
    break;
  case 4:
    if (bg) LoadBgTiles(c, *bg);
    break;
  case 5:
    if (set) set->resources[RES_CHARS] = AddResource(c, k, RES_CHARS), TransferChars(set);
    break;
  case 6:
    if (bg) LoadBgScreen(c, *bg);
    break;
  case 7:
    if (set) set->resources[RES_PALETTE] = AddResource(c, k, RES_PALETTE), TransferPalette(set);
    break;
  default:
    if (set) FillSetup(c, set);
    k->instance->spriteRes = set;
    if (sprites && set) CreateSprites(k->instance);
    k->state = WEATHER_KIND_LOADED;
    k->loadStep = 0;
    // Forgotten before the task ends, so an unload does not try to end it a second time.
    k->loadTask = nullptr;
    SysTask_Done(task);
    return;
  }
  k->loadStep++;
}

BOOL ov5_021D6730(WeatherContext *c, u32 id) {
  WeatherKind *k = &c->kinds[id];
  // A kind that is already loaded keeps its state, so a transition waiting for the loading state
  // to pass goes straight on.
  if (k->instance) return TRUE;
  if (!ov5_021D6B60(c, k)) return FALSE;
  k->loadTask = SysTask_Start(ov5_021D6A84, k, LOAD_TASK_PRIORITY);
  k->state = WEATHER_KIND_LOADING;
  k->loadStep = 0;
  return TRUE;
}

// ---------------------------------------------------------------- running

void EmptyParticles(WeatherInstance *inst) { ov5_021D6FD8(&inst->particles); }

void StopSound(WeatherInstance *inst) {
  if (inst->soundPlaying) ov5_021DB4E4(inst);
}

// Starts a loaded kind. startState chooses between fading in and appearing at full strength, and
// fogMode is handed on to the kind's task. It refuses a kind that is still loading or already
// running.
BOOL ov5_021D676C(WeatherContext *c, u32 id, u16 startState, u16 fogMode) {
  WeatherKind *k = &c->kinds[id];
  WeatherInstance *inst = k->instance;
  if ((k->spriteSet != WEATHER_NO_SET && !k->spriteRes) || !inst || k->state != WEATHER_KIND_LOADED) return FALSE;
  inst->task = SysTask_Start(k->taskFn, inst, KIND_TASK_PRIORITY);
  if (!inst->task) return FALSE;
  k->state = WEATHER_KIND_RUNNING;
  inst->runState = startState;
  inst->stopRequest = 0;
  EmptyParticles(inst);
  inst->fogMode = fogMode;
  inst->soundPlaying = 0;
  inst->cameraTarget = c->fieldSystem && c->fieldSystem->camera ? Camera_GetTarget((const Camera *)c->fieldSystem->camera)
                                                                : VEC_Vec{0, 0, 0};
  const u32 pcSize = WeatherKindExtraSize(id);
  // Takes the larger of the table's size and the record's size in this program, so the kind's
  // record fits. A table size of 0 gives no block, whatever the other size is.
  inst->extra = k->workSize ? AllocZeroed(k->workSize > pcSize ? k->workSize : pcSize) : nullptr;
  if (k->bgSet != WEATHER_NO_SET) {
    // The layer stays hidden here while the priorities change: BG2 at 1 is drawn in front of the
    // 3D layer at 2.
    Bg_ToggleLayer(WEATHER_LAYER, 0);
    Bg_SetPriority(WEATHER_LAYER, 1);
    Bg_SetPriority(LAYER_3D, 2);
  }
  return TRUE;
}

// Only leaves a request; the kind's task acts on it in its own time. The state stays running until
// then, which is what the transition tasks wait on.
void ov5_021D6868(WeatherContext *c, u32 id, u16 fogMode) {
  WeatherKind *k = &c->kinds[id];
  if (k->state != WEATHER_KIND_RUNNING) return;
  k->instance->stopRequest = 5;
  k->instance->fogMode = fogMode;
}

void ov5_021D6890(WeatherContext *c, u32 id) {
  WeatherKind *k = &c->kinds[id];
  if (k->state != WEATHER_KIND_RUNNING) return;
  k->instance->runState = WEATHER_RUN_FINISHING;
  // Runs the task function by hand for its finishing state, so the stop completes within this
  // call. The task argument is null, so a kind's function must not use it in that state.
  k->taskFn(nullptr, k->instance);
}

void FogOff(WeatherContext *c) {
  if (c->fieldSystem && c->fieldSystem->fogMan) FogManager_ApplyParameters((FogManager *)c->fieldSystem->fogMan, 1, FALSE, 0, 0, 0);
}

// Releases a kind from whatever state it is in, and does little for one that was not loaded. The
// director's teardown uses this by calling it for the whole table.
void ov5_021D68B8(WeatherContext *c, u32 id) {
  WeatherKind *k = &c->kinds[id];
  // A running kind finishes first: its H-blank and vertical-blank tasks and
  // the kinds it drives must not outlive its work.
  if (k->state == WEATHER_KIND_RUNNING && k->instance) ov5_021D6890(c, id);
  ResetLayers(k);
  if (k->spriteRes) {
    ov5_021D6690(c, k->spriteRes);
    Heap_Free(k->spriteRes);
    k->spriteRes = nullptr;
    // The loader writes into the set just freed, so it has to stop here.
    if (k->loadTask) SysTask_Done(k->loadTask);
    k->loadTask = nullptr;
  }
  if (WeatherInstance *inst = k->instance) {
    EmptyParticles(inst);
    if (k->spriteSet != WEATHER_NO_SET)
      for (WeatherParticle &p : inst->pool) {
        if (p.sprite) Sprite_Delete(p.sprite);
        p.sprite = nullptr;
      }
    StopSound(inst);
    if (inst->extra) Heap_Free(inst->extra);
    // Still has a task to end only when the block above was skipped: a kind without sprites, or
    // one whose first load step has not run.
    if (k->state == WEATHER_KIND_LOADING && k->loadTask) SysTask_Done(k->loadTask), k->loadTask = nullptr;
    if (k->state == WEATHER_KIND_RUNNING && inst->task) SysTask_Done(inst->task);
    FreeInstance(k);
  }
  FogOff(c);
}

// ---------------------------------------------------------------- the director

BOOL SnowGroup(u32 id) { return id == 5 || id == 6 || id == 7 || id == 21; }

void StartQueued(WeatherDirector *d) {
  if (d->queued == WEATHER_NONE_QUEUED) return;
  const u32 id = d->queued;
  ov5_021D5F7C(d, id);
  d->queued = WEATHER_NONE_QUEUED;
}

void EndTransition(WeatherDirector *d, SysTask *task) {
  // Step and task are reset before the queued request is started, because ov5_021D5F7C would
  // otherwise queue it again instead of starting it.
  d->step = WEATHER_STEP_IDLE;
  d->transitionTask = nullptr;
  SysTask_Done(task);
  StartQueued(d);
}

// Changes weather one after the other: fade the old kind out, unload it, load the new one, then
// fade that in. It does at most one step a run and repeats a waiting step until the kind's state
// moves on.
void ov5_021D5FE4(SysTask *task, void *param) {
  auto *d = (WeatherDirector *)param;
  WeatherContext *c = d->context;
  switch (d->step) {
  case 0:
    Assert(ov5_021D6418(c, WEATHER_OP_STOP_FADE_OUT, d->current));
    d->step = 1;
    break;
  case 1:
    // The fade has no fixed length; the step ends when the kind's own task has left the running
    // state.
    if (ov5_021D64D0(c, d->current) == WEATHER_KIND_RUNNING) break;
    Assert(ov5_021D6418(c, WEATHER_OP_UNLOAD, d->current));
    d->step = 2;
    break;
  case 2:
    Assert(ov5_021D6418(c, WEATHER_OP_LOAD_ASYNC, d->next));
    d->step = 3;
    break;
  case 3:
    if (ov5_021D64D0(c, d->next) != WEATHER_KIND_LOADING) d->step = 4;
    break;
  case 4:
    Assert(ov5_021D6418(c, WEATHER_OP_START_FADE_IN, d->next));
    // The old kind is already unloaded by now, so the current id can change before the last step.
    d->current = d->next, d->next = 0;
    d->step = 5;
    break;
  default:
    EndTransition(d, task);
    break;
  }
}

// Overlaps two snow kinds: the new one is loaded while the old still runs, and both run together
// until the old has faded out.
void ov5_021D60B4(SysTask *task, void *param) {
  auto *d = (WeatherDirector *)param;
  WeatherContext *c = d->context;
  switch (d->step) {
  case 0:
    Assert(ov5_021D6418(c, WEATHER_OP_LOAD_ASYNC, d->next));
    d->step = 1;
    break;
  case 1:
    if (ov5_021D64D0(c, d->next) != WEATHER_KIND_LOADING) d->step = 2;
    break;
  case 2:
    // The old kind stops with fog mode 0 and the new one starts in blending mode, so the fog
    // passes between them without a gap in between.
    Assert(ov5_021D6418(c, WEATHER_OP_STOP_KEEP_FOG, d->current));
    Assert(ov5_021D6418(c, WEATHER_OP_START_BLEND_FOG, d->next));
    d->step = 3;
    break;
  case 3:
    if (ov5_021D64D0(c, d->current) == WEATHER_KIND_RUNNING) break;
    Assert(ov5_021D6418(c, WEATHER_OP_UNLOAD, d->current));
    d->step = 4;
    break;
  default:
    // The ids change over only here, because the step before still needs the old id for its wait
    // and unload.
    d->current = d->next, d->next = 0;
    EndTransition(d, task);
    break;
  }
}

// An id past the kind table (a save's or a header's) reads as clear.
u32 CheckedId(u32 id) {
  if (id < WEATHER_KINDS) return id;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": weather id %u is past the 31 kinds; it reads as clear\n", id);
  return WEATHER_CLEAR;
}

} // namespace

// The context points at the one static kind table, which is refilled here, so only one context can
// be in use at a time. The archive is opened before the sprite system, which reads its tables from
// it.
WeatherContext *ov5_021D6364(FieldSystem *fieldSystem) {
  auto *c = (WeatherContext *)AllocZeroed(sizeof(WeatherContext));
  if (!c) return nullptr;
  FillKinds();
  c->fieldSystem = fieldSystem;
  c->archive = VARC_ctor(WEATHER_ARCHIVE, HEAP_FIELD_MAP);
  ov5_021D61D0(&c->sprites, c->archive);
  c->kinds = sKinds;
  c->bgSets = sBgSets;
  return c;
}

void ov5_021D63A4(WeatherDirector *director) {
  WeatherContext *c = director->context;
  if (!c) return;
  // Kinds go first, while the sprite collections they are removed from still exist; the sprite
  // system and the archive follow.
  for (u32 id = 0; id < WEATHER_KINDS; id++) ov5_021D6418(c, WEATHER_OP_UNLOAD, id);
  FogOff(c);
  Bg_SetPriority(LAYER_3D, 1);
  Bg_ToggleLayer(WEATHER_LAYER, 0);
  ov5_021D62BC(&c->sprites);
  if (c->archive) VARC_dtor(c->archive);
  Heap_Free(c);
  director->context = nullptr;
}

// Starts with id 0 as current although nothing has been loaded, so asking for id 0 at this point
// changes nothing.
WeatherDirector *ov5_021D5EB8(FieldSystem *fieldSystem) {
  auto *d = (WeatherDirector *)AllocZeroed(sizeof(WeatherDirector));
  if (!d) return nullptr;
  d->context = ov5_021D6364(fieldSystem);
  d->current = 0, d->next = 0;
  d->step = WEATHER_STEP_IDLE;
  d->transitionTask = nullptr;
  d->queued = WEATHER_NONE_QUEUED;
  GXLayers_EngineAToggleLayers(PLANE_OBJ, 1);
  return d;
}

void ov5_021D5EF8(WeatherDirector *director) {
  if (!director) return;
  // Ended before the context goes, since the transition task works on it each time it runs.
  if (director->transitionTask) SysTask_Done(director->transitionTask);
  director->transitionTask = nullptr;
  ov5_021D63A4(director);
  std::memset(director, 0, sizeof *director);
  Heap_Free(director);
}

// Switches within the call, with no fade: unload, full load, start at full strength. Meant for
// when no transition is under way; if one is, that is reported and the switch still happens.
void ov5_021D5F24(WeatherDirector *director, u32 id) {
  Assert(director->step == WEATHER_STEP_IDLE);
  id = CheckedId(id);
  if (id == director->current) return;
  Assert(ov5_021D6418(director->context, WEATHER_OP_UNLOAD, director->current));
  Assert(ov5_021D6418(director->context, WEATHER_OP_LOAD, id));
  Assert(ov5_021D6418(director->context, WEATHER_OP_START_NOW, id));
  director->current = id;
}

// Asks for a change with a transition. During one, the request is only remembered and a later one
// overwrites it: asking for 3 and then 4 leaves 4.
BOOL ov5_021D5F7C(WeatherDirector *director, u32 id) {
  id = CheckedId(id);
  // Tested before the comparison with the current id, because during a transition that id is about
  // to change.
  if (director->step != WEATHER_STEP_IDLE) {
    director->queued = id;
    return TRUE;
  }
  if (id == director->current) return TRUE;
  Assert(director->transitionTask == nullptr);
  director->next = id;
  director->step = 0;
  const BOOL overlap = SnowGroup(director->current) && SnowGroup(id);
  director->transitionTask = SysTask_Start(overlap ? ov5_021D60B4 : ov5_021D5FE4, director, TRANSITION_PRIORITY);
  return TRUE;
}

u32 ov5_021D5FE0(const WeatherDirector *director) { return director->current; }

// Turns operation numbers into calls. Loads and starts report whether they worked, while stops and
// unloads return TRUE even if the kind had nothing to stop; an id past the table gives FALSE.
BOOL ov5_021D6418(WeatherContext *context, u32 op, u32 id) {
  if (id >= WEATHER_KINDS) return FALSE;
  switch (op) {
  case WEATHER_OP_LOAD:
    return ov5_021D66D0(context, id);
  case WEATHER_OP_LOAD_ASYNC:
    return ov5_021D6730(context, id);
  case WEATHER_OP_START_FADE_IN:
    return ov5_021D676C(context, id, WEATHER_RUN_BEGIN_FADE_IN, 1);
  case WEATHER_OP_START_NOW:
    return ov5_021D676C(context, id, WEATHER_RUN_BEGIN_FULL, 1);
  case WEATHER_OP_START_BLEND_FOG: {
    const FieldSystem *fs = context->fieldSystem;
    const BOOL fog = fs && fs->fogMan && FogManager_IsEnabled((const FogManager *)fs->fogMan);
    // Mode 2 is used only when fog is already on and there is something to blend from; otherwise
    // the start is an ordinary fade-in.
    return ov5_021D676C(context, id, WEATHER_RUN_BEGIN_FADE_IN, fog ? 2 : 1);
  }
  case WEATHER_OP_STOP_FADE_OUT:
    ov5_021D6868(context, id, 1);
    return TRUE;
  case WEATHER_OP_STOP_NOW:
    ov5_021D6890(context, id);
    return TRUE;
  case WEATHER_OP_STOP_KEEP_FOG:
    ov5_021D6868(context, id, 0);
    return TRUE;
  case WEATHER_OP_UNLOAD:
    ov5_021D68B8(context, id);
    return TRUE;
  default:
    return TRUE;
  }
}

// Gives the size this program's own record needs for a kind. It has to grow with those records, as
// the start reserves the larger of this and the table's size.
u32 WeatherKindExtraSize(u32 id) {
  // The layer kinds' largest record: a fader, the two fog records and
  // three words (the wavy layer).
  constexpr u32 LAYER = sizeof(LinearFader) + sizeof(WeatherFogFade) + sizeof(WeatherFogInterp) + 16;
  switch (id) {
  case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 12: case 21: case 22:
    return sizeof(WeatherParticleWork);
  case 16: return sizeof(DarknessCircle);
  case 18: case 19: case 26: case 27: case 28: case 29: case 30: return sizeof(WeatherFogState);
  case 1: case 8: case 13: case 14: case 15: case 17: case 20: case 23: case 24: case 25: return LAYER;
  default: return 0;
  }
}

u16 ov5_021D64D0(const WeatherContext *context, u32 id) { return id < WEATHER_KINDS ? context->kinds[id].state : 0; }

// Ends a run but keeps the kind loaded: instance, sprites and resources remain for the unload.
// Leaving the running state is what lets a waiting transition go on.
void ov5_021D69B8(WeatherKind *kind) {
  ResetLayers(kind);
  WeatherInstance *inst = kind->instance;
  if (!inst) return;
  EmptyParticles(inst);
  StopSound(inst);
  if (kind->state == WEATHER_KIND_RUNNING) {
    if (inst->task) SysTask_Done(inst->task);
    inst->task = nullptr;
    kind->state = WEATHER_KIND_LOADED;
  }
}

// Clear weather only walks its states.
void ov5_WeatherClear_Task(SysTask *, void *param) {
  auto *inst = (WeatherInstance *)param;
  switch (inst->runState) {
  case WEATHER_RUN_BEGIN_FADE_IN:
    inst->runState = WEATHER_RUN_FADING_IN;
    break;
  case WEATHER_RUN_FADING_IN:
  // A full start reaches running in one tick, while a fade-in takes two.
  case WEATHER_RUN_BEGIN_FULL:
    inst->runState = WEATHER_RUN_RUNNING;
    break;
  case WEATHER_RUN_RUNNING:
    // 5 is the value ov5_021D6868 writes as its stop request.
    if (inst->stopRequest == 5) inst->runState = WEATHER_RUN_FADING_OUT;
    break;
  case WEATHER_RUN_FADING_OUT:
    inst->runState = WEATHER_RUN_FINISHING;
    break;
  default:
    // Also reached directly from ov5_021D6890, which sets the finishing state and calls this
    // function itself.
    ov5_021D69B8(inst->kind);
    break;
  }
}

} // namespace QZ_NS

// The opening's 2D sprites: the falling sparkles over scene 1, and scene
// 2's set of seventeen sprites that slide, drift, spin and scroll on the
// timeline's cue, with the pool of short twinkles on the lower screen.
// Positions are in the sprite list's combined space, the sub screen 192
// pixels below the main one.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "host/asset.h"

#include "f/char_transfer.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/pltt_transfer.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/title.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

enum : u32 {
  OBJ_MAPPING_1D_32K = 0x10,
  PLANE_OBJ = 16,
  SCENE2_LIST = 33,
  SCENE2_PLTT_SLOTS = 11,
  SCENE2_VRAM_TASKS = 6,
  SCENE2_CELL_TRANSFERS = 3,
  POOL_SPRITE_SET = 5,
  SCENE1_LIST = 10,
  // This caps the sparkles alive at once, whatever the size of the entry array. A scene 1 burst
  // makes nine in total and so fits.
  CLAIMABLE = 10,
  TWINKLE_LIFE = 8,
  FALL_LIFE = 80,
  SPAWN_PRIORITY = 20,
  BURST_PRIORITY = 10,
  SLOT_SLIDE_RIGHT = 3,
  SLOT_SLIDE_LEFT = 10,
  SLOT_SPIN_A = 11,
  SLOT_SPIN_B = 12,
  SET4_SPRITES = 6,
  VRAM_BOTH = G2D_VRAM_TYPE_2DMAIN | G2D_VRAM_TYPE_2DSUB,
};

// One pixel in the 20.12 fixed-point format of sprite positions, which is also the scale factor
// 1.0.
constexpr FX_fx32 PX = 4096;

// The first four fields are member numbers in the opening's archive, and the last is how many
// palettes to load. The index of a set in the table below doubles as its resource id.
struct SpriteSetMembers {
  u32 tiles, palette, cells, anims, vramType, palettes;
};

// Sets 0 and 1, 7 and 8, and 9 and 10 load the same members twice, once for each screen, because
// the two engines read separate sprite memory.
constexpr SpriteSetMembers kSets[OPENING_SPRITE_SETS] = {
    {46, 49, 48, 47, G2D_VRAM_TYPE_2DMAIN, 1}, {46, 49, 48, 47, G2D_VRAM_TYPE_2DSUB, 1},
    {50, 53, 51, 52, G2D_VRAM_TYPE_2DMAIN, 1}, {87, 90, 89, 88, G2D_VRAM_TYPE_2DMAIN, 1},
    {22, 20, 24, 26, G2D_VRAM_TYPE_2DMAIN, 1}, {23, 21, 25, 27, G2D_VRAM_TYPE_2DSUB, 1},
    {91, 94, 93, 92, G2D_VRAM_TYPE_2DMAIN, 1}, {83, 86, 85, 84, G2D_VRAM_TYPE_2DMAIN, 1},
    {83, 86, 85, 84, G2D_VRAM_TYPE_2DSUB, 1},  {54, 57, 55, 56, G2D_VRAM_TYPE_2DMAIN, 3},
    {54, 57, 55, 56, G2D_VRAM_TYPE_2DSUB, 3},
};

// The fixed slots: set, start position, animated from the start, the
// header's priority and affine overwrite mode.
struct FixedSlot {
  u32 slot, set;
  s32 x, y;
  u8 animates, priority, affineMode;
};

// Slots 4 to 9 are missing here because the set-4 sprites take them. A sub-screen twin has its
// partner's y plus 192: slot 0 is at 112 and slot 1 at 304, slot 11 at 96 and slot 12 at 288.
constexpr FixedSlot kFixedSlots[] = {
    {0, 0, 80, 112, 0, 0, 0},     {1, 1, 80, 304, 0, 0, 0},     {2, 2, 176, 112, 0, 0, 0},
    {3, 3, -64, 112, 1, 0, 0},    {10, 6, 320, 112, 1, 0, 0},   {11, 7, 128, 96, 1, 1, 1},
    {12, 8, 128, 288, 1, 1, 1},   {13, 9, 128, 104, 1, 3, 0},   {14, 9, 128, 104, 1, 3, 0},
    {15, 10, 128, 296, 1, 3, 0},  {16, 10, 128, 296, 1, 3, 0},
};

// One drifting slot and its speed to the left.
struct DriftSlot {
  u32 slot;
  // Stored as a positive number for leftward movement; OpeningSprites_Drift negates it.
  FX_fx32 dx;
};

}  // namespace

// Filled from the ROM: the resource collections' capacities and the
// character transfer's set-up of both scenes, the drifting slots of scene
// 2 with their speeds, and where its six set-4 sprites start.
QZ_MACHDATA static u32 sOpeningSpriteCapacities[4];
QZ_MACHDATA static CharTransferTemplate sOpeningSpriteCharTransfer;
QZ_MACHDATA static DriftSlot sOpeningSpriteDriftFirst[3];
QZ_MACHDATA static DriftSlot sOpeningSpriteDriftSecond[1];
QZ_MACHDATA static DriftSlot sOpeningSpriteDriftThird[2];
QZ_MACHDATA static s32 sOpeningSpriteSet4X[SET4_SPRITES];
QZ_MACHDATA static s32 sOpeningSpriteSet4Y[SET4_SPRITES];
// Each entry has to name a different slot from 4 to 9; OpeningSprites_Create rejects others.
QZ_MACHDATA static u32 sOpeningSpriteSet4Slots[SET4_SPRITES];
QZ_MACHDATA static u32 sOpeningSparkleCapacities[4];
QZ_MACHDATA static CharTransferTemplate sOpeningSparkleCharTransfer;
QZ_ASSET(QZ_GAME_CODE, "opening_sprites_sOpeningSpriteCapacities", sOpeningSpriteCapacities, "u32")
QZ_ASSET(QZ_GAME_CODE, "opening_sprites_sOpeningSpriteCharTransfer", sOpeningSpriteCharTransfer, "u32*4")
QZ_ASSET(QZ_GAME_CODE, "opening_sprites_sOpeningSpriteDriftFirst", sOpeningSpriteDriftFirst, "u32,s32")
QZ_ASSET(QZ_GAME_CODE, "opening_sprites_sOpeningSpriteDriftSecond", sOpeningSpriteDriftSecond, "u32,s32")
QZ_ASSET(QZ_GAME_CODE, "opening_sprites_sOpeningSpriteDriftThird", sOpeningSpriteDriftThird, "u32,s32")
QZ_ASSET(QZ_GAME_CODE, "opening_sprites_sOpeningSpriteSet4X", sOpeningSpriteSet4X, "s32")
QZ_ASSET(QZ_GAME_CODE, "opening_sprites_sOpeningSpriteSet4Y", sOpeningSpriteSet4Y, "s32")
QZ_ASSET(QZ_GAME_CODE, "opening_sprites_sOpeningSpriteSet4Slots", sOpeningSpriteSet4Slots, "u32")
QZ_ASSET(QZ_GAME_CODE, "opening_sprites_sOpeningSparkleCapacities", sOpeningSparkleCapacities, "u32")
QZ_ASSET(QZ_GAME_CODE, "opening_sprites_sOpeningSparkleCharTransfer", sOpeningSparkleCharTransfer, "u32*4")

namespace {

// A slot's sprite, or null for a slot out of range or never made.
Sprite *SlotSprite(OpeningSpriteData *d, u32 slot) { return d && slot < OPENING_SPRITE_SLOTS ? d->sprites[slot] : nullptr; }

FX_fx32 X(Sprite *s) { return Sprite_GetPosition(s)->x; }

// The position is copied and written back whole so that y and z are kept. Like X and MoveBy, this
// needs a sprite that isn't null; callers check first.
void SetX(Sprite *s, FX_fx32 x) {
  VEC_Vec p = *Sprite_GetPosition(s);
  p.x = x;
  Sprite_SetPosition(s, &p);
}

void MoveBy(Sprite *s, FX_fx32 dx, FX_fx32 dy) {
  VEC_Vec p = *Sprite_GetPosition(s);
  p.x += dx, p.y += dy;
  Sprite_SetPosition(s, &p);
}

void Hide(Sprite *s) {
  if (s) Sprite_SetDrawFlag(s, FALSE);
}

// Takes whole pixels and converts them to fixed point. It can return null, which the callers test
// before touching the sprite.
Sprite *AddSprite(SpriteList *list, SpriteResourcesHeader *header, s32 x, s32 y, u32 vramType) {
  AffineSpriteSetup setup = {};
  setup.list = list;
  setup.resources = header;
  setup.position = {x * PX, y * PX, 0};
  setup.affineScale = {PX, PX, PX};
  setup.affineZRotation = 0;
  setup.priority = 1;
  setup.vramType = vramType;
  setup.heapID = HEAP_OPENING;
  return SpriteList_AddAffine(&setup);
}

// A set's header; slots 0-2 transfer their characters cell by cell.
void InitHeader(OpeningSpriteData *d, SpriteResourcesHeader *header, u32 set, BOOL transfer, u8 priority) {
  SpriteResourcesHeader_Init(header, (s32)set, (s32)set, (s32)set, (s32)set, -1, -1, (u32)transfer, priority,
                             d->collections[0], d->collections[1], d->collections[2], d->collections[3], nullptr,
                             nullptr);
}

// The four resources of a set are needed together, so one failed load means none of that set's
// sprites are made. The missing list is caught here too.
BOOL SetLoaded(const OpeningSpriteData *d, u32 set) {
  for (SpriteResource *r : d->resources[set])
    if (!r) return FALSE;
  return d->list != nullptr;
}

// A new sprite is left hidden, even when it animates from the start, and waits for the timeline to
// show it. On failure the slot keeps its old value, which is null in zeroed data, so later calls
// for that slot do nothing.
Sprite *MakeSlot(OpeningSpriteData *d, u32 slot, u32 set, s32 x, s32 y, BOOL animates, u8 priority, u8 affineMode) {
  if (slot >= OPENING_SPRITE_SLOTS || !SetLoaded(d, set)) return nullptr;
  // The first three slots keep their header in the data, where OpeningSprites_Free clears it. The
  // others use a temporary one.
  SpriteResourcesHeader local, *header = slot < 3 ? &d->headers[slot] : &local;
  InitHeader(d, header, set, slot < 3, priority);
  Sprite *s = AddSprite(d->list, header, x, y, kSets[set].vramType);
  if (!s) return nullptr;
  Sprite_SetAnimateFlag(s, (u8)animates);
  if (affineMode) Sprite_SetAffineOverwriteMode(s, affineMode);
  Sprite_SetDrawFlag(s, FALSE);
  return d->sprites[slot] = s;
}

// Scene 2 passes TRUE, so its many sets are placed one after another and in free palette space;
// scene 1 has one set and takes the whole-range requests. Null resources are skipped.
void RequestTransfers(SpriteResource *chars, SpriteResource *palette, BOOL atEnd) {
  if (chars) atEnd ? (void)SpriteTransfer_RequestCharAtEnd(chars) : (void)SpriteTransfer_RequestChar(chars);
  if (palette) atEnd ? (void)SpriteTransfer_RequestPlttFreeSpace(palette) : (void)SpriteTransfer_RequestPlttWholeRange(palette);
}

// Undoes RequestTransfers. It works on the resources themselves, so it has to run before their
// collections are deleted.
void ResetTransfers(SpriteResource *chars, SpriteResource *palette) {
  if (chars) SpriteTransfer_ResetCharTransfer(chars);
  if (palette) SpriteTransfer_ResetPlttTransfer(palette);
}

// The OAM module and both managers, sprites 0-127 and affine sets 0-31.
void InitOam(void) {
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, 128, 0, 32, 0, 128, 0, 32, HEAP_OPENING);
}

void InitCharTransfer(const CharTransferTemplate &tmpl, u32 plttSlots) {
  GX_SetOBJVRamModeChar(OBJ_MAPPING_1D_32K);
  GXS_SetOBJVRamModeChar(OBJ_MAPPING_1D_32K);
  // The template table is constant here, so a copy takes the heap id. Whatever heap the table
  // holds is overwritten.
  CharTransferTemplate chars = tmpl;
  chars.heapID = HEAP_OPENING;
  CharTransfer_Init(&chars);
  PlttTransfer_Init((s32)plttSlots, HEAP_OPENING);
  CharTransfer_ClearBuffers();
  PlttTransfer_Clear();
}

// All four resources get the same id, which lets a sprite header name a set by one number. A
// resource that fails to load is left null in `out` for the later checks.
void LoadSet(SpriteResourceCollection *const collections[4], SpriteResource *out[4], VARC *archive, s32 id,
             const SpriteSetMembers &m) {
  out[0] = SpriteResourceCollection_AddTilesFrom(collections[0], archive, m.tiles, FALSE, id, m.vramType, HEAP_OPENING);
  out[1] = SpriteResourceCollection_AddPaletteFrom(collections[1], archive, m.palette, FALSE, id, m.vramType,
                                                   m.palettes, HEAP_OPENING);
  out[2] = SpriteResourceCollection_AddFrom(collections[2], archive, m.cells, FALSE, id, SPRITE_RESOURCE_CELL,
                                            HEAP_OPENING);
  out[3] = SpriteResourceCollection_AddFrom(collections[3], archive, m.anims, FALSE, id, SPRITE_RESOURCE_ANIM,
                                            HEAP_OPENING);
}

// The first free entry of the first ten; none free is an engine assertion.
SparkleEntry *OpeningSparkles_ClaimEntry(SparkleEntry *entries, u32 count) {
  // Both limits apply: a small pool ends at its count, a larger one at the tenth entry.
  for (u32 i = 0; i < count && i < CLAIMABLE; i++) {
    if (entries[i].inUse) continue;
    // Marked at once, so a second claim in the same loop moves on to the next entry. The counter
    // restarts here because the entry may have lived before.
    entries[i].inUse = 1;
    entries[i].counter = 0;
    return &entries[i];
  }
  ErrorHandling_AssertFail();
  return nullptr;
}

void EndEntry(SysTask *task, SparkleEntry *e) {
  // The pointer is dropped before the task ends, so EndRunningTasks won't end the same task a
  // second time. The sprite is only stopped and hidden; it stays with the entry for the next
  // claim.
  e->task = nullptr;
  e->inUse = 0;
  if (e->sprite) {
    Sprite_SetAnimateFlag(e->sprite, FALSE);
    Sprite_SetDrawFlag(e->sprite, FALSE);
  }
  SysTask_Done(task);
}

// Meant for teardown: it ends the tasks but neither hides sprites nor releases the entries, since
// the memory is about to be freed.
void EndRunningTasks(SparkleEntry *entries, u32 count) {
  for (u32 i = 0; i < count; i++)
    if (entries[i].task) SysTask_Done(entries[i].task), entries[i].task = nullptr;
}

void SparklePool_TwinkleTask(SysTask *task, void *param) {
  SparkleEntry *e = (SparkleEntry *)param;
  // The counter starts at 0, so the eighth run ends the twinkle.
  if (++e->counter >= TWINKLE_LIFE) EndEntry(task, e);
}

void OpeningSparkles_FallTask(SysTask *task, void *param) {
  SparkleEntry *e = (SparkleEntry *)param;
  // Three pixels a run for 80 runs is a fall of 240 pixels. The move comes before the test, so the
  // last run still moves the sprite.
  if (e->sprite) MoveBy(e->sprite, 0, 3 * PX);
  if (++e->counter >= FALL_LIFE) EndEntry(task, e);
}

// Places a claimed entry's sprite, animates and shows it and starts its
// task.
void StartEntry(SparkleEntry *e, s32 x, s32 y, BOOL draw, SysTaskFunc task) {
  // An entry without a sprite still gets its task, which is what releases the entry again later.
  if (e->sprite) {
    const VEC_Vec at = {x * PX, y * PX, 0};
    Sprite_SetPosition(e->sprite, &at);
    Sprite_SetAnimateFlag(e->sprite, TRUE);
    Sprite_SetDrawFlag(e->sprite, (u8)draw);
  }
  e->task = SysTask_Start(task, e, SPAWN_PRIORITY);
}

// A hidden twinkle animates undrawn and still holds its entry for its full life, so it counts
// against the ten. When no entry is free the rest of the request is dropped.
void SparklePool_Spawn(SparklePool *pool, u32 n, BOOL hidden) {
  for (u32 i = 0; i < n; i++) {
    SparkleEntry *e = OpeningSparkles_ClaimEntry(pool->entries, pool->count);
    if (!e) return;
    const u16 r = LCRNG_Next(), r2 = LCRNG_Next();
    // The remainders give x from 10 to 233 and y from 250 to 305. In the combined space that is
    // row 58 to 113 of the lower screen.
    StartEntry(e, 10 + r % 224, 250 + r2 % 56, !hidden, SparklePool_TwinkleTask);
  }
}

void OpeningSparkles_SpawnFalling(SparkleEntry *entries, u32 n, u8 variant) {
  for (u32 i = 0; i < n; i++) {
    SparkleEntry *e = OpeningSparkles_ClaimEntry(entries, OPENING_SPARKLES);
    if (!e) return;
    const u16 r = LCRNG_Next(), r2 = LCRNG_Next();
    // The masks give x from 64 to 191. With variant 0, y runs from 64 to 127; any other variant
    // starts 32 pixels higher, from 32 to 95.
    StartEntry(e, 64 + (r & 0x7F), (variant ? 32 : 64) + (r2 & 0x3F), TRUE, OpeningSparkles_FallTask);
  }
}

void OpeningSparkles_BurstTask(SysTask *task, void *param) {
  SparkleBurst *b = (SparkleBurst *)param;
  // The old value is tested, so a period of 3 waits through 0, 1 and 2 and spawns on the fourth
  // run. With three spawns of three, a burst releases nine sparkles over twelve runs.
  const u8 c = b->counter++;
  if (c < b->period) return;
  OpeningSparkles_SpawnFalling(b->entries, b->perSpawn, b->variant);
  b->counter = 0;
  if (++b->spawnCounter >= b->spawns) {
    // Clearing the pointer marks the burst as idle, so it can be started again and
    // OpeningSparkles_Free won't end a task that is already gone.
    b->task = nullptr;
    SysTask_Done(task);
  }
}

void OpeningSparkles_StartBurst(SparkleUnit *u, u32 index, u8 variant) {
  SparkleBurst *b = &u->bursts[index];
  // A burst still running is left alone; restarting it would lose the pointer to its task.
  if (b->task) return;
  b->perSpawn = 3, b->period = 3, b->spawns = 3;
  b->spawnCounter = 0, b->counter = 0, b->variant = variant;
  // Both bursts of a unit draw from the same entries. The first, begun at frame 180, has its last
  // sparkle gone by about frame 272 (12 runs, then 80), before the second begins at 285.
  b->entries = u->entries;
  b->task = SysTask_Start(OpeningSparkles_BurstTask, b, BURST_PRIORITY);
}

// The transfer managers have to exist before the requests at the end, and the collections before
// the load. If the archive can't be opened, the resources stay null from the clearing in
// OpeningSparkles_New and no sprites are made.
void OpeningSparkles_InitSprites(SparkleUnit *u) {
  InitCharTransfer(sOpeningSparkleCharTransfer, 1);
  InitOam();
  u->list = SpriteList_InitRendering(SCENE1_LIST, &u->renderer, HEAP_OPENING);
  // The type number is also the index: 0 tiles, 1 palette, 2 cells, 3 animations, the order in
  // which LoadSet fills them.
  for (u32 type = 0; type < 4; type++)
    u->collections[type] = SpriteResourceCollection_New((s32)sOpeningSparkleCapacities[type], type, HEAP_OPENING);
  if (VARC *archive = VARC_ctor(OPENING_ARCHIVE, HEAP_OPENING)) {
    LoadSet(u->collections, u->resources, archive, 0, {4, 3, 5, 6, VRAM_BOTH, 1});
    VARC_dtor(archive);
  }
  RequestTransfers(u->resources[0], u->resources[1], FALSE);
  GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
  GXLayers_EngineBToggleLayers(PLANE_OBJ, TRUE);
}

void OpeningSparkles_CreateSprites(SparkleUnit *u) {
  if (!u->list) return;
  for (SpriteResource *r : u->resources)
    if (!r) return;
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, 0, 0, 0, 0, -1, -1, FALSE, 0, u->collections[0], u->collections[1],
                             u->collections[2], u->collections[3], nullptr, nullptr);
  for (u32 i = 0; i < OPENING_SPARKLES; i++) {
    // These positions are placeholders; StartEntry sets the real one before the sprite is shown.
    // An entry whose sprite can't be made keeps a null pointer, and the tasks cope with that.
    Sprite *s = AddSprite(u->list, &header, (s32)(2 * i), (s32)(2 * i), G2D_VRAM_TYPE_2DMAIN);
    if (!s) continue;
    Sprite_SetAnimateFlag(s, FALSE);
    Sprite_SetDrawFlag(s, FALSE);
    u->entries[i].sprite = s;
  }
}

}  // namespace

// ---------------------------------------------------------------- scene 1

SparkleUnit *OpeningSparkles_New(void) {
  SparkleUnit *u = (SparkleUnit *)Heap_Alloc(HEAP_OPENING, sizeof(SparkleUnit));
  if (!u) return nullptr;
  // The clearing matters: null tasks, null sprites and free entries are all told by zero in the
  // code that follows.
  std::memset(u, 0, sizeof *u);
  OpeningSparkles_InitSprites(u);
  OpeningSparkles_CreateSprites(u);
  return u;
}

// The bursts test for exact frame numbers, so the caller has to pass through 180 and 285. A
// timeline that jumps over one of them loses that burst.
void OpeningSparkles_Update(SparkleUnit *unit, s32 frame) {
  if (!unit) return;
  if (frame == 180) OpeningSparkles_StartBurst(unit, 0, 0);
  if (frame == 285) OpeningSparkles_StartBurst(unit, 1, 1);
  if (unit->list) SpriteList_Update(unit->list);
}

void OpeningSparkles_Free(SparkleUnit *unit) {
  if (!unit) return;
  // Tasks are ended first because they hold pointers into this unit. The bursts go before the
  // entries, since a running burst could still start new ones. Resources, list, managers and
  // finally the unit's own memory follow.
  for (SparkleBurst &b : unit->bursts)
    if (b.task) SysTask_Done(b.task), b.task = nullptr;
  EndRunningTasks(unit->entries, OPENING_SPARKLES);
  ResetTransfers(unit->resources[0], unit->resources[1]);
  for (SpriteResourceCollection *c : unit->collections)
    if (c) SpriteResourceCollection_Delete(c);
  if (unit->list) SpriteList_Delete(unit->list);
  RenderOam_Free();
  CharTransfer_Free();
  PlttTransfer_Free();
  Heap_Free(unit);
}

// ---------------------------------------------------------------- scene 2

void OpeningSprites_Init(OpeningSpriteData *data) {
  // The data has to be zeroed by the caller. Nothing here clears the sprite slots, and
  // OpeningSprites_Create takes a slot that isn't null as already in use.
  InitCharTransfer(sOpeningSpriteCharTransfer, SCENE2_PLTT_SLOTS);
  VramTransfer_New(SCENE2_VRAM_TASKS, HEAP_OPENING);
  InitOam();
  data->list = SpriteList_InitRendering(SCENE2_LIST, &data->renderer, HEAP_OPENING);
  data->cellTransfer = CellTransfer_New(SCENE2_CELL_TRANSFERS, HEAP_OPENING);
  for (u32 type = 0; type < 4; type++)
    data->collections[type] = SpriteResourceCollection_New((s32)sOpeningSpriteCapacities[type], type, HEAP_OPENING);
  if (VARC *archive = VARC_ctor(OPENING_ARCHIVE, HEAP_OPENING)) {
    for (u32 set = 0; set < OPENING_SPRITE_SETS; set++)
      LoadSet(data->collections, data->resources[set], archive, (s32)set, kSets[set]);
    VARC_dtor(archive);
  }
  // Requested after the loop, when all the sets are in memory. Sets that failed to load are passed
  // over by the null checks.
  for (SpriteResource *(&set)[4] : data->resources) RequestTransfers(set[0], set[1], TRUE);
  GXLayers_EngineAToggleLayers(PLANE_OBJ, TRUE);
}

// Needs OpeningSprites_Init first. The fixed slots are made before the table's six, so that a
// clash between them shows up in the check below.
void OpeningSprites_Create(OpeningSpriteData *data) {
  for (const FixedSlot &f : kFixedSlots)
    MakeSlot(data, f.slot, f.set, f.x, f.y, f.animates, f.priority, f.affineMode);
  for (u32 i = 0; i < SET4_SPRITES; i++) {
    const u32 slot = sOpeningSpriteSet4Slots[i];
    // A slot of the table that names a fixed one would lose that sprite.
    if (slot < 4 || slot > 9 || data->sprites[slot]) {
      ErrorHandling_AssertFail();
      continue;
    }
    MakeSlot(data, slot, 4, sOpeningSpriteSet4X[i], sOpeningSpriteSet4Y[i], TRUE, 0, 0);
  }
}

// The pool's sprites are drawn from this scene's list and resources, but the pool's entries point
// to them. After OpeningSprites_Free those pointers must not be used.
void OpeningSprites_CreatePoolSprites(OpeningSpriteData *data, SparklePool *pool) {
  if (!pool || !SetLoaded(data, POOL_SPRITE_SET)) return;
  SpriteResourcesHeader header;
  InitHeader(data, &header, POOL_SPRITE_SET, FALSE, 0);
  // Bounded by the pool's count too, so SparklePool_GetSpriteSlot below can't run into its
  // assertion.
  for (u32 i = 0; i < OPENING_POOL_SPRITES && i < pool->count; i++) {
    Sprite *s = AddSprite(data->list, &header, 0, 0, G2D_VRAM_TYPE_2DSUB);
    if (!s) continue;
    Sprite_SetAnimateFlag(s, FALSE);
    Sprite_SetDrawFlag(s, FALSE);
    SparklePool_GetSpriteSlot(pool, i)->sprite = s;
  }
}

void OpeningSprites_Update(OpeningSpriteData *data) {
  if (!data) return;
  if (data->list) SpriteList_Update(data->list);
  if (data->cellTransfer) CellTransfer_Update();
}

// A slot that is out of range or was never made is ignored, so the timeline needs no checks of its
// own.
void OpeningSprites_SetVisible(OpeningSpriteData *data, u32 slot, BOOL on) {
  if (Sprite *s = SlotSprite(data, slot)) Sprite_SetDrawFlag(s, (u8)on);
}

void OpeningSprites_SetAnimated(OpeningSpriteData *data, BOOL on) {
  // These are the three slots whose characters are transferred cell by cell.
  for (u32 slot : {0u, 2u, 1u})
    if (Sprite *s = SlotSprite(data, slot)) Sprite_SetAnimateFlag(s, (u8)on);
}

// Each call moves the pair apart by an eighth of a pixel per sprite, so eight calls shift each by
// one pixel.
void OpeningSprites_SpreadPair(OpeningSpriteData *data) {
  if (Sprite *s = SlotSprite(data, 1)) MoveBy(s, -PX / 8, 0);
  if (Sprite *s = SlotSprite(data, 2)) MoveBy(s, PX / 8, 0);
}

// Call this once a frame. From x = -64 the first step falls on frame 1410, and the fourteenth, on
// frame 1423, would reach 188 and is held at 176. From frame 1575 it moves on, and eight steps of
// 18 bring it to 320 on frame 1582, where it is hidden.
void OpeningSprites_SlideRight(OpeningSpriteData *data, s32 frame) {
  Sprite *s = SlotSprite(data, SLOT_SLIDE_RIGHT);
  if (!s || frame < 1410) return;
  if (frame == 1410) Sprite_SetDrawFlag(s, TRUE);
  FX_fx32 x = X(s) + 18 * PX;
  if (frame <= 1574) {
    if (x > 176 * PX) x = 176 * PX;
  } else if (x >= 320 * PX) {
    // Later calls keep landing here: the sprite stays at the edge and hidden, however long the
    // scene runs.
    x = 320 * PX;
    Hide(s);
  }
  SetX(s, x);
}

// The mirror of the slide to the right, 90 frames later: from 320 it comes to rest at 80 on frame
// 1513. Both leave from frame 1575, so they go off opposite edges together on frame 1582, this one
// at -64.
void OpeningSprites_SlideLeft(OpeningSpriteData *data, s32 frame) {
  Sprite *s = SlotSprite(data, SLOT_SLIDE_LEFT);
  if (!s || frame < 1500) return;
  if (frame == 1500) Sprite_SetDrawFlag(s, TRUE);
  FX_fx32 x = X(s) - 18 * PX;
  if (frame <= 1574) {
    if (x < 80 * PX) x = 80 * PX;
  } else if (x <= -64 * PX) {
    x = -64 * PX;
    Hide(s);
  }
  SetX(s, x);
}

// This only moves the sprites; showing and hiding them is left to OpeningSprites_SetVisible. Once
// a group's first frame is reached it moves on every call, with no stop of its own.
void OpeningSprites_Drift(OpeningSpriteData *data, s32 frame) {
  struct Group {
    const DriftSlot *slots;
    u32 count;
    s32 from;
    FX_fx32 dy;
  };
  // The counts repeat the sizes of the three tables above and have to change with them. A negative
  // dy is upward.
  const Group groups[3] = {{sOpeningSpriteDriftFirst, 3, 1445, -4 * PX},
                           {sOpeningSpriteDriftSecond, 1, 1490, -3 * PX},
                           {sOpeningSpriteDriftThird, 2, 1510, -3 * PX}};
  for (const Group &g : groups) {
    if (frame < g.from) continue;
    for (u32 i = 0; i < g.count; i++)
      if (Sprite *s = SlotSprite(data, g.slots[i].slot)) MoveBy(s, -g.slots[i].dx, g.dy);
  }
}

void OpeningSprites_SpinPair(OpeningSpriteData *data, s32 frame) {
  const s32 d = frame > 1860 ? frame - 1860 : 0;
  // Angles are 16-bit, a full turn being 65536, so the base step of 7168 is about 39 degrees a
  // frame. After frame 1860 it grows by one unit a frame: at frame 1900 it is 7208.
  const u16 step = (u16)(7168 + d);
  if (Sprite *s = SlotSprite(data, SLOT_SPIN_A)) {
    // The cast wraps the sum at a full turn. The partner subtracts the same step, so the two spin
    // in opposite directions and, from frame 1860, also move apart.
    Sprite_SetAffineZRotation(s, (u16)(Sprite_GetAffineZRotation(s) + step));
    if (frame >= 1860) MoveBy(s, PX, 0);
  }
  if (Sprite *s = SlotSprite(data, SLOT_SPIN_B)) {
    Sprite_SetAffineZRotation(s, (u16)(Sprite_GetAffineZRotation(s) - step));
    if (frame >= 1860) MoveBy(s, -PX, 0);
  }
}

void OpeningSprites_ScrollBanners(OpeningSpriteData *data, s32 speed) {
  // Slots 13 and 14 are on the main engine and 15 and 16 on the sub engine. Choosing by the
  // display swap keeps each direction on the same physical screen.
  const u32 right = gSystem.mainScreenOnBottom ? 15 : 13, left = right == 15 ? 13 : 15;
  Sprite *r0 = SlotSprite(data, right), *r1 = SlotSprite(data, right + 1);
  Sprite *l0 = SlotSprite(data, left), *l1 = SlotSprite(data, left + 1);
  if (r0 && r1) {
    FX_fx32 x = X(r0) + speed * PX;
    // The leading sprite stays from 128 up to just under 384 and its partner sits 256 to the left,
    // so the pair loops. At speed 4, 380 becomes 384 and wraps to 128. One subtraction is made per
    // call, so the speed has to stay below 256.
    if (x >= 384 * PX) x -= 256 * PX;
    SetX(r0, x);
    // Computed from the leader instead of moved by itself, so the gap can't drift. It also puts
    // the partner in place on the first call, since both start at the same x.
    SetX(r1, x - 256 * PX);
  }
  if (l0 && l1) {
    FX_fx32 x = X(l0) - speed * PX;
    if (x <= -128 * PX) x += 256 * PX;
    SetX(l0, x);
    SetX(l1, x + 256 * PX);
  }
}

void OpeningSprites_PlaceBanners(OpeningSpriteData *data, u32 mode) {
  const u32 s = gSystem.mainScreenOnBottom ? 1 : 0;
  for (u32 slot = 13; slot <= 16; slot++) {
    Sprite *sprite = SlotSprite(data, slot);
    if (!sprite) continue;
    // In mode 0 the pair that ScrollBanners moves right gets offset 0 and the left-moving one
    // offset 1, whichever way the screens are swapped. Any other mode gives all four offset 2, the
    // last of the three palettes loaded for their sets.
    const u32 offset = mode != 0 ? 2 : slot <= 14 ? s : 1 - s;
    Sprite_SetExplicitPaletteOffsetAutoAdjust(sprite, offset);
  }
  // Only the two leading sprites are placed; their partners follow at the next
  // OpeningSprites_ScrollBanners.
  for (u32 slot : {13u, 15u})
    if (Sprite *sprite = SlotSprite(data, slot)) SetX(sprite, 128 * PX);
}

// This hides the sprites but leaves the twinkle tasks running, so their entries come free in the
// usual way.
void OpeningSprites_HidePoolSprites(SparklePool *pool) {
  if (!pool) return;
  for (u32 i = 0; i < pool->count && i < OPENING_POOL_SPRITES; i++) Hide(pool->entries[i].sprite);
}

// The data block itself is not freed; it belongs to the caller. The transfers are reset while the
// resources still exist, and the shared managers go last, after the list and the cell transfer
// that were set up on top of them.
void OpeningSprites_Free(OpeningSpriteData *data) {
  if (!data) return;
  for (SpriteResource *(&set)[4] : data->resources) ResetTransfers(set[0], set[1]);
  for (SpriteResourceCollection *&c : data->collections)
    if (c) SpriteResourceCollection_Delete(c), c = nullptr;
  if (data->list) SpriteList_Delete(data->list);
  data->list = nullptr;
  // The sprite pointers tell which headers were filled, so this has to come before they are
  // cleared below.
  for (u32 slot = 0; slot < 3; slot++)
    if (data->sprites[slot]) SpriteResourcesHeader_Clear(&data->headers[slot]);
  std::memset(data->sprites, 0, sizeof data->sprites);
  std::memset(data->resources, 0, sizeof data->resources);
  if (data->cellTransfer) CellTransfer_Free(data->cellTransfer);
  data->cellTransfer = nullptr;
  RenderOam_Free();
  CharTransfer_Free();
  PlttTransfer_Free();
  VramTransfer_Free();
}

// ---------------------------------------------------------------- the twinkles

SparklePool *SparklePool_New(u32 count) {
  SparklePool *pool = (SparklePool *)Heap_Alloc(HEAP_OPENING, sizeof(SparklePool));
  if (!pool) return nullptr;
  pool->count = count;
  pool->entries = count ? (SparkleEntry *)Heap_Alloc(HEAP_OPENING, sizeof(SparkleEntry) * count) : nullptr;
  // With a count of 0 or a failed allocation the pool is still returned, but empty. Loops over it
  // do nothing, and a spawn meets the assertion in the claim.
  if (!pool->entries) pool->count = 0;
  else std::memset(pool->entries, 0, sizeof(SparkleEntry) * count);
  return pool;
}

void SparklePool_SpawnPair(SparklePool *pool, BOOL hidden) {
  if (pool) SparklePool_Spawn(pool, 2, hidden);
}

// The pool must not be null here, unlike in the other calls. An index past the end asserts and
// returns null.
SparkleEntry *SparklePool_GetSpriteSlot(SparklePool *pool, u32 index) {
  if (index >= pool->count) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  return &pool->entries[index];
}

void SparklePool_Free(SparklePool *pool) {
  if (!pool) return;
  // The running tasks point into the entries, so they end before that memory is freed. The sprites
  // are left to the list that made them.
  EndRunningTasks(pool->entries, pool->count);
  if (pool->entries) Heap_Free(pool->entries);
  Heap_Free(pool);
}

}  // namespace QZ_NS

// The invisible-wall gym: walls that show themselves only when bumped. A
// bumped segment plays its model's four animations once at its tile,
// stopping its neighbours' at once; at most three segments show at a time,
// each in a slot of its model (never one slot for two).
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_3d_model.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/gymmick.h"
#include "e/heap.h"
#include "e/player_avatar.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// A bumped tile is looked up in the wall table: a miss gives the plain bump sound, a hit claims a
// record and a slot of the wall's model and starts a main-queue task. That task advances the
// slot's animations and draws its object on each run until they have ended, then releases record
// and slot. Models and animations are loaded once at Init, so a bump only repositions and rewinds
// them. Records point into the slots and tasks point at records, so the tasks must be destroyed
// before the runtime is freed.
enum : u32 {
  WALL_ARCHIVE = 248,
  WALL_MODELS = 12,
  WALL_ANIMS = 4,
  WALL_SLOTS = 3,
  WALL_RECORDS = 3,
  WALL_ROWS = 60,
  WALL_NEIGHBOURS = 6,
  WALL_NONE = 0xFFFF,
  SE_BUMP = 1536,
  SE_WALL = 2307,
  WALL_TASK_PRIORITY = 0,
};
constexpr FX_fx32 TILE = 0x10000, HALF_TILE = 0x8000, FX_ONE = 4096;

// x and z are the bumped tile, dx and dz shift the drawn model from it, and neighbours holds row
// indices up to the first negative entry.
struct WallRow {
  s32 x, z;
  u16 model;
  s8 dx, dz;
  s8 neighbours[WALL_NEIGHBOURS];
};
// The fields fill 18 bytes, and the alignment of s32 rounds the row up to 20.
static_assert(sizeof(WallRow) == 20);

struct WallSlot {
  u32 inUse;
  Field3dModelAnimation anims[WALL_ANIMS];
  Field3dObject object;
};

struct WallModel {
  u32 nextSlot;
  WallSlot slots[WALL_SLOTS];
};

struct WallRecord {
  u16 active;
  s16 wallId;
  WallSlot *slot;
  SysTask *task;
};

struct KriromeRuntime {
  FndAllocator allocator;
  Field3dModel models[WALL_MODELS];
  u32 nextRecord;
  WallModel perModel[WALL_MODELS];
  WallRecord records[WALL_RECORDS];
};

} // namespace

QZ_MACHDATA static WallRow sWallData[WALL_ROWS];
VAZ_ROM_TABLE("krirome_sWallData", sWallData, "s32*2,u16,s8*8")

namespace {

KriromeRuntime *Runtime(FieldSystem *fs) { return static_cast<KriromeRuntime *>(fs->gymmick); }

u32 KriromeGymmick_GetWallIdAt(s32 x, s32 z) {
  for (u32 i = 0; i < WALL_ROWS; i++)
    if (sWallData[i].x == x && sWallData[i].z == z) return i;
  return WALL_NONE;
}

// Slot and task are tested separately, so a record whose task could not be created is released
// here too. It may run from inside the task it destroys, and it nulls slot, so the caller must not
// use r->slot afterwards.
void KriromeGymmick_KillWallAnimTask(WallRecord *r) {
  if (r->slot) {
    Field3dObject_SetActiveFlag(&r->slot->object, 0);
    r->slot->inUse = 0;
  }
  if (r->task) SysTask_Destroy(r->task);
  *r = {0, -1, nullptr, nullptr};
}

void SysTask_AnimateKriromeWall(SysTask *, void *data) {
  auto *r = static_cast<WallRecord *>(data);
  u32 ended = 0;
  // Counted anew on each run, so the wall goes only when all four animations report their end in
  // the same run.
  for (Field3dModelAnimation &a : r->slot->anims) ended += Field3dModelAnimation_FrameAdvanceAndCheck(&a, FX_ONE) ? 1 : 0;
  if (ended == WALL_ANIMS) KriromeGymmick_KillWallAnimTask(r);
  else Field3dObject_Draw(&r->slot->object);
}

// The model's next slot, or none (with the assertion hook) while it still
// shows another segment.
WallSlot *KriromeGymmick_AllocateWallAnimState(WallModel *m) {
  WallSlot *slot = &m->slots[m->nextSlot];
  if (slot->inUse) {
    QJX_AssertFail();
    return nullptr;
  }
  slot->inUse = 1;
  m->nextSlot = (m->nextSlot + 1) % WALL_SLOTS;
  return slot;
}

void KriromeGymmick_StartWallAnimation(FieldSystem *fs, KriromeRuntime *r, u32 wallId) {
  WallRecord *record = &r->records[r->nextRecord];
  // Records are taken strictly in turn: a busy one here refuses the wall before any neighbour is
  // stopped.
  if (record->active) {
    QJX_AssertFail();
    return;
  }
  const WallRow &wall = sWallData[wallId];
  for (s8 n : wall.neighbours) {
    if (n < 0) break;
    for (WallRecord &other : r->records)
      if (other.active && other.wallId == n) KriromeGymmick_KillWallAnimTask(&other);
  }
  if (wall.model >= WALL_MODELS) return;
  WallSlot *slot = KriromeGymmick_AllocateWallAnimState(&r->perModel[wall.model]);
  if (!slot) return;
  *record = {1, (s16)wallId, slot, SysTask_CreateOnMainQueue(SysTask_AnimateKriromeWall, record, WALL_TASK_PRIORITY)};
  // Killing the record gives the slot back; nextRecord has not moved yet, so the next start tries
  // this record again.
  if (!record->task) {
    KriromeGymmick_KillWallAnimTask(record);
    return;
  }
  Field3dObject_SetActiveFlag(&slot->object, 1);
  const FX_fx32 y = fs->playerAvatar ? PlayerAvatar_GetPositionVector(fs->playerAvatar)->y : 0;
  // With x = 10 and dx = -1 this gives 9 * 0x10000 + 0x8000 = 0x98000, the middle of tile 9.
  Field3dObject_SetPosEx(&slot->object, (wall.x + wall.dx) * TILE + HALF_TILE, y, (wall.z + wall.dz) * TILE + HALF_TILE);
  // Slots are reused, so the animations are rewound from where the last showing left them.
  for (Field3dModelAnimation &a : slot->anims) Field3dModelAnimation_FrameSet(&a, 0);
  r->nextRecord = (r->nextRecord + 1) % WALL_RECORDS;
}

} // namespace

void GymmickInit_Krirome(FieldSystem *fs) {
  auto *r = static_cast<KriromeRuntime *>(Gymmick_NewRuntime(fs, sizeof(KriromeRuntime)));
  if (!r) return;
  HeapExp_FndInitAllocator(&r->allocator, HEAP_FIELD_MAP, 32);
  for (u32 m = 0; m < WALL_MODELS; m++) {
    Field3dModel_LoadFromFilesystem(&r->models[m], WALL_ARCHIVE, m, HEAP_FIELD_MAP);
    for (WallSlot &slot : r->perModel[m].slots) {
      // Entries 0 to 11 of the archive are the models and the animations follow in blocks of 12:
      // animation 2 of model 5 is 12 + 24 + 5 = 41.
      for (u32 k = 0; k < WALL_ANIMS; k++)
        Field3dModelAnimation_LoadFromFilesystem(&slot.anims[k], &r->models[m], WALL_ARCHIVE, WALL_MODELS + 12 * k + m,
                                                 HEAP_FIELD_MAP, &r->allocator);
      Field3dObject_InitFromModel(&slot.object, &r->models[m]);
      for (Field3dModelAnimation &a : slot.anims) Field3dObject_AddAnimation(&slot.object, &a);
      Field3dObject_SetActiveFlag(&slot.object, 0);
    }
  }
  // Row 0 is a real wall, so an idle record holds -1.
  for (WallRecord &record : r->records) record.wallId = -1;
}

void GymmickFree_Krirome(FieldSystem *fs) {
  KriromeRuntime *r = Runtime(fs);
  if (!r) return;
  for (WallRecord &record : r->records)
    if (record.active) KriromeGymmick_KillWallAnimTask(&record);
  for (u32 m = 0; m < WALL_MODELS; m++) {
    // Animations are unloaded before the model they were loaded against, and while the runtime
    // that holds their allocator still exists.
    for (WallSlot &slot : r->perModel[m].slots)
      for (Field3dModelAnimation &a : slot.anims) Field3dModelAnimation_Unload(&a, &r->allocator);
    Field3dModel_Unload(&r->models[m]);
  }
  Gymmick_FreeRuntime(fs);
}

void KriromeGymmick_CheckCollision(FieldSystem *fs, s32 x, s32 z) {
  const u32 wallId = KriromeGymmick_GetWallIdAt(x, z);
  KriromeRuntime *r = Runtime(fs);
  if (wallId == WALL_NONE || !r) {
    PlaySE(SE_BUMP);
    return;
  }
  // A wall already showing plays on, with no restart and no sound.
  for (const WallRecord &record : r->records)
    if (record.active && record.wallId == (s16)wallId) return;
  KriromeGymmick_StartWallAnimation(fs, r, wallId);
  PlaySE(SE_WALL);
}

} // namespace QZ_NS

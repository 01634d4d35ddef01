// The sliding-tile gym: each arrow tile a slide reaches flashes its arrow,
// a one-shot 3D animation at the player, in one of three slots used in
// turn; a tile reached while its slot still plays shows nothing.
#include "e/field_3d_model.h"
#include "e/field_map.h"
#include "e/field_step_checks.h"
#include "e/field_system.h"
#include "e/gymmick.h"
#include "e/heap.h"
#include "e/player_avatar.h"
#include "e/save_misc.h"
#include "e/services.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Plays arrow flashes from a small pool of slots prepared at map init, so a slide loads nothing
// while it runs. The tile handler takes the next slot in the ring and starts a per-frame task for
// it; the task draws the arrow until its animation ends, then hides it and gives the slot back.
// The inUse flag is shared between the two and decides whether a slot can be started.
enum : u32 {
  TILE_ARCHIVE = 257,
  TILE_MODELS = 4,
  TILE_MODEL_FIRST_FILE = 4,
  TILE_SLOTS = 3,
  SLIDE_EAST = 64,
  SLIDE_SOUTH = 67,
  TILE_TASK_PRIORITY = 0,
};
constexpr FX_fx32 FX_ONE = 4096;

// An animation and object of its own per slot and direction lets two slots show the same arrow at
// different frames, while the models are shared.
struct TileArrow {
  Field3dModelAnimation anim;
  Field3dObject object;
};

struct TileSlot {
  u32 inUse;
  u32 model;
  TileArrow arrows[TILE_MODELS];
  SysTask *task;
};

struct ZheirasnavRuntime {
  FndAllocator allocator;
  Field3dModel models[TILE_MODELS];
  u32 nextSlot;
  TileSlot slots[TILE_SLOTS];
};

// East, west, north, south.
constexpr u8 kArrowModels[4] = {2, 0, 3, 1};

void SysTask_ZheirasnavGymmick_PlayTileAnim(SysTask *self, void *data) {
  auto *slot = static_cast<TileSlot *>(data);
  TileArrow &a = slot->arrows[slot->model];
  // Nothing is drawn on the update where the animation finishes.
  if (!Field3dModelAnimation_FrameAdvanceAndCheck(&a.anim, FX_ONE)) {
    Field3dObject_Draw(&a.object);
    return;
  }
  Field3dObject_SetActiveFlag(&a.object, 0);
  slot->inUse = 0;
  slot->task = nullptr;
  SysTask_Destroy(self);
}

bool ZheirasnavGymmick_StartTileAnimTask(FieldSystem *fs, TileSlot *slot, u8 behavior) {
  // This range check protects the table index below.
  if (behavior < SLIDE_EAST || behavior > SLIDE_SOUTH) {
    QJX_AssertFail();
    return false;
  }
  // Behavior 66 gives index 2, which is north, and so model 3.
  slot->model = kArrowModels[behavior - SLIDE_EAST];
  slot->task = SysTask_CreateOnMainQueue(SysTask_ZheirasnavGymmick_PlayTileAnim, slot, TILE_TASK_PRIORITY);
  // Returning before inUse is set leaves the slot free, and the caller then does not move on to
  // the next one.
  if (!slot->task) return false;
  slot->inUse = 1;
  TileArrow &a = slot->arrows[slot->model];
  Field3dObject_SetActiveFlag(&a.object, 1);
  if (fs->playerAvatar) Field3dObject_SetPos(&a.object, PlayerAvatar_GetPositionVector(fs->playerAvatar));
  // An earlier flash leaves the animation at its end, so it has to be rewound.
  Field3dModelAnimation_FrameSet(&a.anim, 0);
  return true;
}

} // namespace

void GymmickInit_Zheirasnav(FieldSystem *fs) {
  auto *r = static_cast<ZheirasnavRuntime *>(Gymmick_NewRuntime(fs, sizeof(ZheirasnavRuntime)));
  if (!r) return;
  HeapExp_FndInitAllocator(&r->allocator, HEAP_FIELD_MAP, 32);
  for (u32 k = 0; k < TILE_MODELS; k++)
    Field3dModel_LoadFromFilesystem(&r->models[k], TILE_ARCHIVE, TILE_MODEL_FIRST_FILE + k, HEAP_FIELD_MAP);
  for (TileSlot &slot : r->slots)
    for (u32 k = 0; k < TILE_MODELS; k++) {
      TileArrow &a = slot.arrows[k];
      // Animation files 0 to 3 pair with model files 4 to 7 of the same archive.
      Field3dModelAnimation_LoadFromFilesystem(&a.anim, &r->models[k], TILE_ARCHIVE, k, HEAP_FIELD_MAP, &r->allocator);
      Field3dModelAnimation_FrameSet(&a.anim, 0);
      Field3dObject_InitFromModel(&a.object, &r->models[k]);
      Field3dObject_AddAnimation(&a.object, &a.anim);
      Field3dObject_SetActiveFlag(&a.object, 0);
    }
}

void GymmickFree_Zheirasnav(FieldSystem *fs) {
  auto *r = static_cast<ZheirasnavRuntime *>(fs->gymmick);
  if (!r) return;
  for (TileSlot &slot : r->slots) {
    // Running tasks use the slot's arrows, so they are destroyed before anything is unloaded.
    // Models follow after the slots because the slots share them.
    if (slot.inUse && slot.task) SysTask_Destroy(slot.task);
    for (TileArrow &a : slot.arrows) Field3dModelAnimation_Unload(&a.anim, &r->allocator);
  }
  for (Field3dModel &m : r->models) Field3dModel_Unload(&m);
  Gymmick_FreeRuntime(fs);
}

// Any map with arrow tiles calls this: only the sliding-tile gym answers.
void ZheirasnavGymmick_HandleTileAction(FieldSystem *fs, u8 behavior) {
  if (!FieldSystem_IsSaveGymmickTypeEqualTo(fs, GYMMICK_ZHEIRASNAV) || !fs->gymmick) return;
  auto *r = static_cast<ZheirasnavRuntime *>(fs->gymmick);
  // Just this slot is tried, even if another is free. Three quick tiles take slots 0, 1 and 2,
  // then (2 + 1) % 3 = 0, so a fourth needs slot 0 to have finished.
  TileSlot *slot = &r->slots[r->nextSlot];
  if (slot->inUse) {
    QJX_AssertFail();
    return;
  }
  if (ZheirasnavGymmick_StartTileAnimTask(fs, slot, behavior)) r->nextSlot = (r->nextSlot + 1) % TILE_SLOTS;
}

} // namespace QZ_NS

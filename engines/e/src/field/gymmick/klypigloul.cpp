// The candle gym: dark, fogged, each trainer with a candle prop at his
// feet. A trainer who spots the player carries his candle while bound; a
// beaten one's candle shrinks away, his sprite changes and the record
// keeps the candle out.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_mdl.h"

#include "e/billboard.h"
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/fog.h"
#include "e/gymmick.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/map_object_renderers.h"
#include "e/map_prop.h"
#include "e/rom_table.h"
#include "e/save_misc.h"
#include "e/script.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

// Init fogs the map, loads one prop per candle and hides those the save record marks. Binding
// starts a main-queue task that copies the trainer's position to his prop on each run, and
// unbinding destroys it; extinguishing runs a field task that waits, shrinks the prop, marks the
// record and swaps the sprite. Both find the trainer through TakeTrainer, which writes one candle
// and object pair into the runtime, so a call on either path also retargets the other if it is
// still running.
QZ_MACHDATA static u32 sGlopuGymTrainerObjectIds[KLYPIGLOUL_CANDLES];
VAZ_ROM_TABLE("klypigloul_sGlopuGymTrainerObjectIds", sGlopuGymTrainerObjectIds, "u32")

namespace {

enum : u32 {
  CANDLE_MODEL = 128,
  FIRST_CANDLE_OBJECT = 2,
  DEPTH_OFFSET = 256,
  FOG_SLOPE = 10,
  FOG_ALPHA_FULL = 31,
  SE_BLOW_OUT = 2308,
  SPRITE_CANDLE_OUT = 250,
  FOLLOW_PRIORITY = 0,
  BLOW_FRAMES = 31,
  SHRINK_STEPS = 4,
};
constexpr u32 FOG_ALL = FOG_ENABLED | FOG_MODE | FOG_SHIFT | FOG_OFFSET;

struct KlypigloulRuntime {
  u32 props[KLYPIGLOUL_CANDLES];
  u32 candle;
  SysTask *follow;
  MapObject *object;
};

struct ExtinguishTask {
  u32 step;
  u32 divisor;
  u32 frames;
  FieldSystem *fs;
};

KlypigloulRuntime *Runtime(FieldSystem *fs) { return static_cast<KlypigloulRuntime *>(fs->gymmick); }
u8 *CandlesOut(FieldSystem *fs) {
  return Save_Gymmick_AssertMagic_GetData(Save_GetGymmickPtr(fs->saveData), GYMMICK_KLYPIGLOUL);
}
MapProp *Candle(FieldSystem *fs, u32 candle) {
  return fs->mapProps ? MapPropManager_GetMapPropByIndex(fs->mapProps, (u8)Runtime(fs)->props[candle]) : nullptr;
}

// People are drawn unfogged in the dark.
void ApplyFogToMapObjects(FieldSystem *fs) {
  if (!fs->mapObjectManager) return;
  MapObject *objects = MapObjectManager_GetObjects(fs->mapObjectManager);
  const s32 count = MapObjectManager_GetObjectCount(fs->mapObjectManager);
  for (s32 i = 0; i < count; i++) {
    if (!(MapObject_GetFlags(&objects[i]) & MAP_OBJ_ACTIVE)) continue;
    Billboard *billboard = ov01_021F72DC(&objects[i]);
    // An object with no billboard or model at this moment is skipped and not retried here, so the
    // pass has to run again once a new model exists.
    if (G3dModel *model = billboard ? sub_02023F90(billboard) : nullptr) QVS_G3dMdlSetMdlFogEnableFlagAll(model, FALSE);
  }
}

// A null object searches with ID 0xFFFFFFFF; the result KLYPIGLOUL_CANDLES, one past the last
// index, stands for no match.
u32 GlopuGymTrainerObjectToCandleIdx(const MapObject *object) {
  const u32 id = object ? MapObject_GetID(object) : 0xFFFFFFFF;
  for (u32 i = 0; i < KLYPIGLOUL_CANDLES; i++)
    if (sGlopuGymTrainerObjectIds[i] == id) return i;
  return KLYPIGLOUL_CANDLES;
}

// The trainer of attribute `attribute` and his candle, or false (with the
// assertion hook) when he has none.
bool TakeTrainer(FieldSystem *fs, u16 attribute) {
  auto **slot = static_cast<MapObject **>(FieldSysGetAttrAddr(fs, attribute));
  MapObject *object = slot ? *slot : nullptr;
  const u32 candle = GlopuGymTrainerObjectToCandleIdx(object);
  if (candle >= KLYPIGLOUL_CANDLES) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: vaz: the candle gym's trainer (attribute %u) has no candle\n", attribute);
    return false;
  }
  KlypigloulRuntime *r = Runtime(fs);
  // Stored only after the lookup succeeds, so a failed call leaves the earlier pair in place.
  r->candle = candle;
  r->object = object;
  return true;
}

void SysTask_MoveCandleToFollowMapObject(SysTask *, void *data) {
  auto *fs = static_cast<FieldSystem *>(data);
  KlypigloulRuntime *r = Runtime(fs);
  if (MapProp *prop = Candle(fs, r->candle)) MapProp_SetTranslation(prop, MapObject_GetPositionVector(r->object));
}

BOOL Task_ExtinguishCandle(TaskManager *manager) {
  auto *task = static_cast<ExtinguishTask *>(TaskManager_GetEnvironment(manager));
  FieldSystem *fs = task->fs;
  KlypigloulRuntime *r = Runtime(fs);
  switch (task->step) {
  case 0:
    // The first 30 runs return here; the 31st plays the sound and moves on.
    if (++task->frames < BLOW_FRAMES) return FALSE;
    PlaySE(SE_BLOW_OUT);
    task->step = 1;
    return FALSE;
  case 1: {
    MapProp *prop = Candle(fs, r->candle);
    // The divisor starts at 1, so successive runs scale by 4096 / 2 = 2048, then 1365, then 1024;
    // the fourth run finds it at 4 and hides the prop.
    if (task->divisor < SHRINK_STEPS) {
      task->divisor++;
    } else {
      if (prop) MapProp_SetCulled(prop, TRUE);
      // Init reads this byte to decide whether the prop is hidden, so it is written together with
      // the hiding, once the shrinking is done.
      CandlesOut(fs)[r->candle] = 1;
      MapObject_ChangeSprite(r->object, SPRITE_CANDLE_OUT);
      task->step = 2;
    }
    if (prop) {
      const FX_fx32 scale = (FX_fx32)(4096 / task->divisor);
      *MapProp_GetScale(prop) = {scale, scale, scale};
    }
    return FALSE;
  }
  default:
    // Waits until this returns zero, since the fog flag has to be cleared on the model that
    // follows the sprite change.
    if (ov01_021FA2D4(r->object)) return FALSE;
    // The changed trainer has a new model.
    ApplyFogToMapObjects(fs);
    Heap_Free(task);
    return TRUE;
  }
}

// fs->gymmick is an untyped pointer that other gyms cast to their own structs, so bind, unbind and
// extinguish check the saved type before using it.
bool InGym(FieldSystem *fs) { return Save_Gymmick_GetType(Save_GetGymmickPtr(fs->saveData)) == GYMMICK_KLYPIGLOUL; }

} // namespace

void GymmickInit_Klypigloul(FieldSystem *fs) {
  auto *r = static_cast<KlypigloulRuntime *>(Gymmick_NewRuntime(fs, sizeof(KlypigloulRuntime)));
  if (!r) return;
  fs->effectDepthBias = DEPTH_OFFSET;
  if (fs->fog) {
    u8 table[32];
    std::memset(table, 0xFF, sizeof table);
    Fog_Set(fs->fog, FOG_ALL, TRUE, 0, FOG_SLOPE, 0);
    Fog_SetColor(fs->fog, FOG_COLOR | FOG_ALPHA, 0, FOG_ALPHA_FULL);
    Fog_SetFogTable(fs->fog, table);
  }
  ApplyFogToMapObjects(fs);
  const u8 *out = CandlesOut(fs);
  for (u32 i = 0; i < KLYPIGLOUL_CANDLES && fs->mapProps && fs->mapObjectManager; i++) {
    MapObject *trainer = MapObjectManager_GetFirstActiveObjectByID(fs->mapObjectManager, FIRST_CANDLE_OBJECT + i);
    // With no active trainer of that ID the prop still loads, at the origin, so props[i] is filled
    // either way.
    const VEC_Vec at = trainer ? *MapObject_GetPositionVector(trainer) : VEC_Vec{0, 0, 0};
    r->props[i] = MapPropManager_LoadOne(fs->mapProps, CANDLE_MODEL, &at, nullptr);
    if (out[i]) MapProp_SetCulled(MapPropManager_GetMapPropByIndex(fs->mapProps, (u8)r->props[i]), TRUE);
  }
}

// A candle still following its trainer stops with the map.
void GymmickFree_Klypigloul(FieldSystem *fs) {
  KlypigloulRuntime *r = Runtime(fs);
  if (!r) return;
  // The follow task reads the runtime on each run, so it has to go before the runtime is freed.
  if (r->follow) SysTask_Destroy(r->follow);
  Gymmick_FreeRuntime(fs);
}

void KlypigloulGymmick_BindCandleToTrainerObject(FieldSystem *fs) {
  if (!InGym(fs) || !Runtime(fs) || !TakeTrainer(fs, KLYPIGLOUL_SPOTTER_ATTRIBUTE)) return;
  KlypigloulRuntime *r = Runtime(fs);
  // Binding again replaces the old task, so no second one is left running.
  if (r->follow) SysTask_Destroy(r->follow);
  r->follow = SysTask_CreateOnMainQueue(SysTask_MoveCandleToFollowMapObject, fs, FOLLOW_PRIORITY);
}

void KlypigloulGymmick_UnbindCandleFromTrainerObject(FieldSystem *fs) {
  KlypigloulRuntime *r = InGym(fs) ? Runtime(fs) : nullptr;
  if (!r || !r->follow) return;
  SysTask_Destroy(r->follow);
  r->follow = nullptr;
}

BOOL KlypigloulGymmick_ExtinguishCandle(FieldSystem *fs, u16 attribute) {
  if (!InGym(fs) || !Runtime(fs) || !TakeTrainer(fs, attribute)) return FALSE;
  auto *task = static_cast<ExtinguishTask *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(ExtinguishTask)));
  if (!task) return FALSE;
  *task = {0, 1, 0, fs};
  // The allocation passes to the task, which frees it in its last step; TRUE tells the caller that
  // a task was started.
  TaskManager_Call(fs->task, Task_ExtinguishCandle, task);
  return TRUE;
}

} // namespace QZ_NS

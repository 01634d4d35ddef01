// The cut-scene command's dispatcher, which keeps the scene it last
// started; the simple 3D objects the scenes share; the ring emitter; the
// rising rings at the first person's tile; and the three fixed camera views
// with their animated model and rings.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "host/asset.h"

#include "f/area_light.h"
#include "f/camera.h"
#include "f/field_cutscenes.h"
#include "f/field_map.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/services.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Starts, polls and ends the field's cut scenes, which run as effect tasks with init, free, update
// and draw functions. ov6_02243004 keeps the handle of the last scene started, and a later action
// must find that same kind of scene still running. The rings scene and the camera views share one
// ring emitter: created, given a place, then stepped and drawn through the task, and freed at its
// end. A camera view adds an animated model and sets the field camera once, at init. The create
// functions may return null, and the emitter and view functions accept it.
constexpr FX_fx32 kOne = 1 << 12;

enum : u32 {
  SCENE_HEAP = 4,
  VIEW_LIGHT_SET = 3,
  SCENE_NONE = 0,
  SCENE_OVERLAY,
  SCENE_RINGS,
  SCENE_VISITORS,
  SCENE_CAMERA_VIEW,
};

}  // namespace

// The last scene started, its kind and its operations: an action for
// another kind, after its end, or once the field map that ran it has gone
// (and its tasks with it), finds none.
QZ_MACHBSS static FieldEffectTask *sCutsceneTask;
// SCENE_NONE when no scene is remembered; Current matches it before it looks at the handle.
QZ_MACHBSS static u32 sCutsceneKind;
// The template the task started with; Live uses it to notice a slot taken over by another effect.
QZ_MACHBSS static const FieldEffectTaskTemplate *sCutsceneOps;

namespace {

// A failed start clears all three, so the scene remembered before is dropped too.
FieldEffectTask *Remember(FieldEffectTask *task, u32 kind) {
  sCutsceneTask = task;
  sCutsceneKind = task ? kind : SCENE_NONE;
  sCutsceneOps = task ? task->taskTemplate : nullptr;
  return task;
}

// Whether the handle is still a running slot of the field map's own tasks
// (compared as addresses: a gone manager's slots are never read).
bool Live(FieldSystem *fs) {
  const auto *work = (const FieldMapWork *)fs->fieldMapWork;
  const FieldEffectTaskManager *m = work ? work->effectTasks : nullptr;
  if (!m || !m->slots || !sCutsceneTask) return false;
  const uintptr_t at = (uintptr_t)sCutsceneTask, first = (uintptr_t)m->slots;
  if (at < first || at >= first + m->slotCount * sizeof(FieldEffectTask)) return false;
  // The handle can be read from here on, since it lies in the current slots. The slot may be empty
  // or reused, so both its update function and its template must fit.
  return sCutsceneTask->updateTask && sCutsceneTask->taskTemplate == sCutsceneOps;
}

// Callers must cope with null, which comes when the kind differs or the task has ended.
FieldEffectTask *Current(FieldSystem *fs, u32 kind, u8 action) {
  if (sCutsceneKind == kind && Live(fs)) return sCutsceneTask;
  ErrorHandling_AssertFail();
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": cut-scene action %u: its scene is not running; nothing done\n",
               (unsigned)action);
  return nullptr;
}

void Forget() { Remember(nullptr, SCENE_NONE); }

}  // namespace

// Returns 1 only from actions 1 and 6, once the scene they poll has finished; while it still runs
// they return 0 and can be asked again.
u32 ov6_02243004(FieldSystem *fs, u8 action) {
  switch (action) {
  case 0: Remember(ov6_0223E6EC(fs), SCENE_OVERLAY); return 0;
  case 1: {
    FieldEffectTask *task = Current(fs, SCENE_OVERLAY, action);
    if (!task || !ov6_0223E708(task)) return 0;
    // After this the handle is dead, so Forget makes a repeated action 1 fail in Current instead
    // of reaching it.
    ov6_0223E700(task);
    Forget();
    return 1;
  }
  case 2: Remember(ov6_0223E814(fs), SCENE_RINGS); return 0;
  case 3:
    if (FieldEffectTask *task = Current(fs, SCENE_RINGS, action)) {
      // The rings are ended at once; unlike the overlay they have no finish to wait for.
      ov6_0223E828(task);
      Forget();
    }
    return 0;
  case 4: Remember(ov6_0223FCCC(fs), SCENE_VISITORS); return 0;
  case 5:
    // The handle is kept, as action 6 still has to poll this scene.
    if (FieldEffectTask *task = Current(fs, SCENE_VISITORS, action)) ov6_0223FCE8(task);
    return 0;
  case 6: {
    FieldEffectTask *task = Current(fs, SCENE_VISITORS, action);
    if (!task || ov6_0223FCF4(task) != VISITORS_FINISHED) return 0;
    ov6_0223FCE0(task);
    Forget();
    return 1;
  }
  case 7:
  case 8:
  // Actions 7, 8 and 9 are views 0, 1 and 2. No other case asks for SCENE_CAMERA_VIEW, so none
  // here ends a view.
  case 9: Remember(ov6_0223EA74(fs, action - 7u), SCENE_CAMERA_VIEW); return 0;
  default: ErrorHandling_AssertFail(); return 0;
  }
}

// ---------------------------------------------------------------- simple 3D objects

void ov6_0223FD58(Easy3DModel *model, u32 archiveId, u32 member, u32 heapId) {
  Easy3DModel_Load(model, archiveId, member, heapId);
}
void ov6_0223FD60(Easy3DModel *model, VARC *archive, u32 member, u32 heapId) {
  Easy3DModel_LoadFrom(model, archive, member, heapId);
}
void ov6_0223FD68(Easy3DModel *model) { Easy3DModel_Release(model); }
void ov6_0223FD70(Easy3DAnim *animation, const Easy3DModel *model, VARC *archive, u32 member, u32 heapId,
                  FndAllocator *allocator) {
  Easy3DAnim_LoadFrom(animation, model, archive, member, heapId, allocator);
}
void ov6_0223FD84(Easy3DAnim *animation, FndAllocator *allocator) { Easy3DAnim_Release(animation, allocator); }
// Advances one frame, 1.0 in 20.12, and loops; ov6_0223FD98 advances by the same step but passes a
// result back.
void ov6_0223FD8C(Easy3DAnim *animation) { Easy3DAnim_UpdateLooped(animation, kOne); }
BOOL ov6_0223FD98(Easy3DAnim *animation) { return Easy3DAnim_Update(animation, kOne); }
void ov6_0223FDA4(Easy3DAnim *animation, FX_fx32 frame) { Easy3DAnim_SetFrame(animation, frame); }
void ov6_0223FDAC(Easy3DObject *object, Easy3DModel *model) { Easy3DObject_Init(object, model); }
void ov6_0223FDB4(Easy3DObject *object, Easy3DAnim *animation) { Easy3DObject_AddAnim(object, animation); }
void ov6_0223FDBC(Easy3DObject *object) { Easy3DObject_Draw(object); }
void ov6_0223FDC4(Easy3DObject *object, BOOL visible) { Easy3DObject_SetVisible(object, visible); }
void ov6_0223FDCC(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z) { Easy3DObject_SetPosition(object, x, y, z); }
void ov6_0223FDD4(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z) { Easy3DObject_SetScale(object, x, y, z); }
void ov6_0223FDDC(Easy3DObject *object, u16 angle, u16 axis) { Easy3DObject_SetRotation(object, angle, axis); }

// ---------------------------------------------------------------- the ring emitter

namespace {

// The slot's object refers to the emitter's one model, so all slots share it and it must be
// released after them.
void ov6_022407B8(RingEmitter *emitter, RingSlot *slot) {
  std::memset(slot, 0, sizeof *slot);
  ov6_0223FDAC(&slot->object, &emitter->model);
  ov6_0223FDC4(&slot->object, FALSE);
}

void ov6_022407DC(RingSlot *slot) { std::memset(slot, 0, sizeof *slot); }

// Null when every slot is still growing.
RingSlot *ov6_022408A8(RingEmitter *emitter) {
  for (RingSlot &slot : emitter->slots)
    if (!slot.active) return &slot;
  return nullptr;
}

void ov6_022407E8(RingEmitter *emitter, RingSlot *slot) {
  // Growth runs from 0 to 1.0; the length is scaled by kOne because the step passes its frame
  // number in 20.12 as well.
  ov6_0223FD0C(&slot->growth, 0, kOne, RING_GROWTH_FRAMES * kOne);
  ov6_0223FDCC(&slot->object, emitter->position.x, emitter->position.y, emitter->position.z);
  for (u16 axis = 0; axis < 3; axis++) ov6_0223FDDC(&slot->object, emitter->rotation[axis], axis);
  // The ring starts with no width or depth but full height, and ov6_0224085C widens x and z
  // together.
  ov6_0223FDD4(&slot->object, 0, kOne, 0);
  ov6_0223FDC4(&slot->object, TRUE);
  slot->frame = 0;
  slot->active = TRUE;
}

void ov6_0224085C(RingSlot *slot) {
  slot->frame++;
  const BOOL arrived = ov6_0223FD18(&slot->growth, (FX_fx32)slot->frame * kOne);
  const FX_fx32 v = slot->growth.current;
  ov6_0223FDD4(&slot->object, v, kOne, v);
  // Ending the growth frees the slot for ov6_022408A8 to hand out again.
  if (arrived) slot->active = FALSE;
}

void ov6_0224089C(RingSlot *slot) { ov6_0223FDBC(&slot->object); }

}  // namespace

RingEmitter *ov6_0224060C(u32 heapId, u32 member) {
  auto *emitter = (RingEmitter *)Heap_Alloc(heapId, sizeof(RingEmitter));
  if (!emitter) return nullptr;
  std::memset(emitter, 0, sizeof *emitter);
  ov6_0223FD58(&emitter->model, CUTSCENE_ARCHIVE_RINGS, member, heapId);
  for (RingSlot &slot : emitter->slots) ov6_022407B8(emitter, &slot);
  return emitter;
}

void ov6_02240654(RingEmitter *emitter) {
  if (!emitter) return;
  // Slots go first because their objects point at the model released next.
  for (RingSlot &slot : emitter->slots) ov6_022407DC(&slot);
  ov6_0223FD68(&emitter->model);
  Heap_Free(emitter);
}

// Only sets the emitter up; the rings themselves are launched by ov6_022406D8. Every ring takes
// this position and rotation when it is launched.
void ov6_0224067C(RingEmitter *emitter, s32 interval, FX_fx32 x, FX_fx32 y, FX_fx32 z, u16 rotX, u16 rotY, u16 rotZ) {
  if (!emitter) return;
  if (emitter->active) ErrorHandling_AssertFail();
  // 0 makes the first step launch a ring at once, as the count drops to -1.
  emitter->countdown = 0;
  emitter->interval = interval;
  emitter->position = {x, y, z};
  emitter->rotation[0] = rotX, emitter->rotation[1] = rotY, emitter->rotation[2] = rotZ;
  emitter->active = TRUE;
}

void ov6_022406D8(RingEmitter *emitter) {
  if (!emitter || !emitter->active) return;
  if (--emitter->countdown < 0) {
    // A new ring comes every interval + 1 steps: from 9 the count takes nine steps to reach 0 and
    // a tenth to pass it.
    emitter->countdown = emitter->interval;
    if (RingSlot *slot = ov6_022408A8(emitter)) ov6_022407E8(emitter, slot);
    else ErrorHandling_AssertFail();  // the interval outruns the growth: this launch is skipped
  }
  // A ring launched above is stepped here in the same call, so it leaves this function at frame 1
  // and not at zero size.
  for (RingSlot &slot : emitter->slots)
    if (slot.active) ov6_0224085C(&slot);
}

void ov6_02240750(RingEmitter *emitter) {
  if (!emitter) return;
  for (RingSlot &slot : emitter->slots) ov6_0224089C(&slot);
}

RingEmitter *ov6_02240768(u32 heapId) { return ov6_0224060C(heapId, RING_MODEL_MEMBER); }
void ov6_02240774(RingEmitter *emitter) { ov6_02240654(emitter); }
void ov6_0224077C(RingEmitter *emitter, s32 tileX, s32 tileY, s32 tileZ) {
  // Tiles are 16 units wide: tile x 3 gives 56, the middle of the tile, and tile z 2 gives 48, its
  // far edge. kOne turns units into 20.12.
  ov6_0224067C(emitter, RING_INTERVAL, (16 * tileX + 8) * kOne, (16 * tileY + 10) * kOne, (16 * tileZ + 16) * kOne, 0, 0,
               0);
}
void ov6_022407A8(RingEmitter *emitter) { ov6_022406D8(emitter); }
void ov6_022407B0(RingEmitter *emitter) { ov6_02240750(emitter); }

// ---------------------------------------------------------------- the camera views

namespace {

// Both offsets are from target, and rotation turns the model and the rings alike; lengths are in
// 20.12.
struct ViewSetting {
  u16 fieldOfView;
  FX_fx32 distance;
  VEC_Vec target;
  CameraAngle angle;
  FX_fx32 nearClip, farClip;
  VEC_Vec modelOffset, ringOffset;
  u16 rotation[3];
};

const ViewSetting kViews[CAMERA_VIEWS] = {
    {5889, 821845, {2261231, 828452, 2526288}, {8866, 63488, 0, 0}, 8192, 8192000,
     {170920, -225940, -747638}, {69632, -454656, -831488}, {62623, 32949, 32942}},
    {3969, 1566002, {16358744, 808194, 42792265}, {1602, 60832, 0, 0}, 360448, 8192000,
     {1141327, 323947, -598296}, {2433024, 274432, -229376}, {58801, 49507, 32760}},
    {1217, 2539201, {31415805, 473612, 45741218}, {1218, 2624, 0, 0}, 720896, 6062080,
     {-811008, 356351, -2162696}, {-1359872, -53248, -1851392}, {59165, 21301, 31122}},
};

void ov6_02240994(CameraViewModel *model, FX_fx32 x, FX_fx32 y, FX_fx32 z, const u16 (&rotation)[3]) {
  if (!model) return;
  ov6_0223FDCC(&model->object, x, y, z);
  for (u16 axis = 0; axis < 3; axis++) ov6_0223FDDC(&model->object, rotation[axis], axis);
}

void StartViewRings(RingEmitter *emitter, u32 view, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const u16 *r = kViews[view].rotation;
  ov6_0224067C(emitter, RING_INTERVAL, x, y, z, r[0], r[1], r[2]);
}

}  // namespace

CameraViewModel *ov6_022409F4(u32 heapId) {
  auto *model = (CameraViewModel *)Heap_Alloc(heapId, sizeof(CameraViewModel));
  if (!model) return nullptr;
  std::memset(model, 0, sizeof *model);
  // The allocator lives in the record and serves the animations, so it must last until
  // ov6_02240A00 has released them.
  HeapExp_FndInitAllocator(&model->allocator, heapId, 4);
  // One open archive serves the model and its animations, and can close once the last is loaded.
  VARC *archive = VARC_ctor(CUTSCENE_ARCHIVE_RINGS, heapId);
  ov6_0223FD60(&model->model, archive, CAMERA_VIEW_MODEL_MEMBER, heapId);
  ov6_0223FDAC(&model->object, &model->model);
  for (u32 i = 0; i < CAMERA_VIEW_ANIMATIONS; i++) {
    // The animations are the members right after the model's: the first is
    // CAMERA_VIEW_MODEL_MEMBER + 1.
    ov6_0223FD70(&model->animations[i], &model->model, archive, CAMERA_VIEW_MODEL_MEMBER + 1 + i, heapId,
                 &model->allocator);
    ov6_0223FDB4(&model->object, &model->animations[i]);
  }
  VARC_dtor(archive);
  return model;
}

// Takes things apart in reverse: animations while their allocator still exists, then the model,
// then the record that holds both.
void ov6_02240A00(CameraViewModel *model) {
  if (!model) return;
  for (Easy3DAnim &animation : model->animations) ov6_0223FD84(&animation, &model->allocator);
  ov6_0223FD68(&model->model);
  Heap_Free(model);
}

void ov6_02240A08(CameraViewModel *model) {
  if (!model) return;
  for (Easy3DAnim &animation : model->animations) ov6_0223FD8C(&animation);
}

void ov6_02240A10(CameraViewModel *model) {
  if (model) ov6_0223FDBC(&model->object);
}

void ov6_02240A18(CameraViewModel *model, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  ov6_02240994(model, x, y, z, kViews[0].rotation);
}
void ov6_02240A50(CameraViewModel *model, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  ov6_02240994(model, x, y, z, kViews[1].rotation);
}
void ov6_02240A8C(CameraViewModel *model, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  ov6_02240994(model, x, y, z, kViews[2].rotation);
}

RingEmitter *ov6_02240AC8(u32 heapId) { return ov6_0224060C(heapId, RING_MODEL_MEMBER); }
void ov6_02240AD4(RingEmitter *emitter) { ov6_02240654(emitter); }
void ov6_02240ADC(RingEmitter *emitter) { ov6_022406D8(emitter); }
void ov6_02240AE4(RingEmitter *emitter) { ov6_02240750(emitter); }
void ov6_02240AEC(RingEmitter *emitter, FX_fx32 x, FX_fx32 y, FX_fx32 z) { StartViewRings(emitter, 0, x, y, z); }
void ov6_02240B24(RingEmitter *emitter, FX_fx32 x, FX_fx32 y, FX_fx32 z) { StartViewRings(emitter, 1, x, y, z); }
void ov6_02240B60(RingEmitter *emitter, FX_fx32 x, FX_fx32 y, FX_fx32 z) { StartViewRings(emitter, 2, x, y, z); }

namespace {

// The work of the rings scene and of a camera view.
struct RingsScene {
  RingEmitter *emitter;
};

struct CameraView {
  CameraViewModel *model;
  RingEmitter *emitter;
};

// Reads the person's tile once, so the rings stay there if the person moves on; the height is tile
// 0, which gives 10 units.
void ov6_0223E7B4(FieldEffectTask *, FieldSystem *fs, void *work) {
  auto *scene = (RingsScene *)work;
  MapObject *person = fs->mapObjMan ? MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 0) : nullptr;
  if (!person) {  // nobody to stand the rings on: the scene shows nothing
    ErrorHandling_AssertFail();
    return;
  }
  scene->emitter = ov6_02240768(SCENE_HEAP);
  ov6_0224077C(scene->emitter, MapObject_GetX(person), 0, MapObject_GetZ(person));
}

void ov6_0223E7F0(FieldEffectTask *, FieldSystem *, void *work) { ov6_02240774(((RingsScene *)work)->emitter); }
void ov6_0223E7FC(FieldEffectTask *, FieldSystem *, void *work) { ov6_022407A8(((RingsScene *)work)->emitter); }
void ov6_0223E808(FieldEffectTask *, FieldSystem *, void *work) { ov6_022407B0(((RingsScene *)work)->emitter); }

// Shared init of the three views: places the camera, replaces the lights where needed, then builds
// and places the model and rings. Without a camera the rest still happens.
void StartView(FieldSystem *fs, CameraView *scene, u32 view) {
  const ViewSetting &v = kViews[view];
  if (auto *camera = (Camera *)fs->camera) {
    // The view holds still: the camera no longer follows the player.
    Camera_ReleaseTarget(camera);
    Camera_SetTarget(&v.target, camera);
    Camera_SetDistance(v.distance, camera);
    Camera_SetAngleAroundTarget(&v.angle, camera);
    Camera_SetFOV(v.fieldOfView, camera);
    Camera_SetClipping(v.nearClip, v.farClip, camera);
  }
  // Views 1 and 2 bring light set 3; view 0 keeps the lights already in use.
  if (view > 0 && fs->modelAttributes) {
    auto **lights = (AreaLightManager **)&fs->areaLightMan;
    // The old manager goes before its pointer is overwritten, or it would leak.
    if (*lights) AreaLightManager_Free(lights);
    *lights = AreaLightManager_New((ModelAttributes *)fs->modelAttributes, VIEW_LIGHT_SET);
  }
  scene->model = ov6_022409F4(SCENE_HEAP);
  scene->emitter = ov6_02240AC8(SCENE_HEAP);
  // For view 0, x is 2261231 + 170920 = 2432151, about 593.8 units.
  const VEC_Vec at = {v.target.x + v.modelOffset.x, v.target.y + v.modelOffset.y, v.target.z + v.modelOffset.z};
  const VEC_Vec rings = {v.target.x + v.ringOffset.x, v.target.y + v.ringOffset.y, v.target.z + v.ringOffset.z};
  // The cases differ only in the row of kViews whose rotation their two calls use.
  switch (view) {
  case 0: ov6_02240A18(scene->model, at.x, at.y, at.z), ov6_02240AEC(scene->emitter, rings.x, rings.y, rings.z); break;
  case 1: ov6_02240A50(scene->model, at.x, at.y, at.z), ov6_02240B24(scene->emitter, rings.x, rings.y, rings.z); break;
  default: ov6_02240A8C(scene->model, at.x, at.y, at.z), ov6_02240B60(scene->emitter, rings.x, rings.y, rings.z); break;
  }
  if (scene->model) ov6_0223FDC4(&scene->model->object, TRUE);
}

void ov6_0223E830(FieldEffectTask *, FieldSystem *fs, void *work) { StartView(fs, (CameraView *)work, 0); }
void ov6_0223E8D0(FieldEffectTask *, FieldSystem *fs, void *work) { StartView(fs, (CameraView *)work, 1); }
void ov6_0223E984(FieldEffectTask *, FieldSystem *fs, void *work) { StartView(fs, (CameraView *)work, 2); }

// Frees what StartView created; the camera settings and the light set stay as it left them.
void ov6_0223EA38(FieldEffectTask *, FieldSystem *, void *work) {
  auto *scene = (CameraView *)work;
  ov6_02240A00(scene->model);
  ov6_02240AD4(scene->emitter);
}

// Moves the animations and the rings by one frame; drawing is left to ov6_0223EA60.
void ov6_0223EA4C(FieldEffectTask *, FieldSystem *, void *work) {
  auto *scene = (CameraView *)work;
  ov6_02240A08(scene->model);
  ov6_02240ADC(scene->emitter);
}

void ov6_0223EA60(FieldEffectTask *, FieldSystem *, void *work) {
  auto *scene = (CameraView *)work;
  ov6_02240A10(scene->model);
  ov6_02240AE4(scene->emitter);
}

}  // namespace

// ops must be writable and outlive the task: its size is set here, and Live compares the task's
// pointer to it.
FieldEffectTask *FieldCutscene_StartTask(FieldSystem *fs, FieldEffectTaskTemplate *ops, u16 workSize) {
  auto *work = (FieldMapWork *)fs->fieldMapWork;
  if (!work || !work->effectTasks) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The work is this program's record, whatever size the handheld's had.
  ops->workSize = workSize;
  return ov5_021D1B6C(work->effectTasks, ops);
}

// Priorities and work sizes from the ROM; the operations are the program's.
QZ_MACHDATA static FieldEffectTaskTemplate sRisingRingsTemplate = {0, sizeof(RingsScene), ov6_0223E7B4, ov6_0223E7F0,
                                                                   ov6_0223E7FC, ov6_0223E808};
QZ_ASSET(QZ_GAME_CODE, "field_cutscenes_sRisingRingsTemplate", sRisingRingsTemplate, "u32,u16,ptr*4")
QZ_MACHDATA static FieldEffectTaskTemplate sCameraViewTemplate = {0, sizeof(CameraView), ov6_0223E830, ov6_0223EA38,
                                                                  ov6_0223EA4C, ov6_0223EA60};
QZ_ASSET(QZ_GAME_CODE, "field_cutscenes_sCameraViewTemplate", sCameraViewTemplate, "u32,u16,ptr*4")
QZ_MACHDATA static FieldEffectTaskFunc sCameraViewInits[CAMERA_VIEWS] = {ov6_0223E830, ov6_0223E8D0, ov6_0223E984};

FieldEffectTask *ov6_0223E814(FieldSystem *fs) { return FieldCutscene_StartTask(fs, &sRisingRingsTemplate, sizeof(RingsScene)); }
void ov6_0223E828(FieldEffectTask *task) { ov5_021D1BEC(task); }

FieldEffectTask *ov6_0223EA74(FieldSystem *fs, u32 view) {
  // sCameraViewInits has one entry per view, so a larger number must stop here.
  if (view >= CAMERA_VIEWS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // The three views share one template and differ only in init, so it is set just before each
  // start.
  sCameraViewTemplate.init = sCameraViewInits[view];
  return FieldCutscene_StartTask(fs, &sCameraViewTemplate, sizeof(CameraView));
}

}  // namespace QZ_NS

// The camera distance tween: each frame the mode's step moves the camera by
// an even share, and the last step lands on the target exactly. Beside it
// sweet scent used from the field: the cut-in, or the walking companion's
// reaction under a scent cloud, then the scent's encounter task.
#include "e/camera_tween.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/camera.h"
#include "e/companion_placement.h"
#include "e/field_3d_model.h"
#include "e/field_move_use.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/fishing.h"
#include "e/heap.h"
#include "e/hm_cut_in.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/follow_vren_interact.h"
#include "e/services.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/walking_companion.h"

namespace QZ_NS {

namespace {

// Moves the field camera's distance over several frames through a main-queue task, and runs the
// field task for sweet scent. A tween's user creates the task, starts a move with a mode, a delta
// and a frame count, polls the done flag and at last destroys the task; all of them work on the
// CameraTween held as the task's data. The scent task walks a state number through either the
// cut-in or the companion's reaction, and both branches meet at the encounter in state 6. The
// scent cloud is a called task of its own that releases itself.
void Idle(CameraTween *t) { t->done = TRUE; }

// One step towards the target; a move of no frames lands at once.
void Advance(CameraTween *t) {
  if (t->frames <= 0) {
    t->current = t->target;
    t->counter = t->frames = 0;
    t->step = 2;
    t->done = TRUE;
  } else {
    t->current += t->speed;
    // The counter is tested one ahead, so four frames take four steps: it goes 1, 2, 3 and the
    // fourth step ends the move. That step overwrites the sum because the speed is a truncated
    // quotient: 10 over 4 frames gives 2 a step, which would stop at 8.
    if (t->counter + 1 >= t->frames) {
      t->counter = t->frames;
      t->current = t->target;
      t->step = 2;
      t->done = TRUE;
    } else {
      t->counter++;
    }
  }
  Camera_SetDistance(t->current, t->camera);
}

// Step 0 fixes speed and target and goes straight on to the first movement in the same frame.
// After Advance has set step 2 the camera is left alone until a new request resets the step.
void MoveTo(CameraTween *t, FX_fx32 target) {
  if (t->step == 0) {
    // A frame count of zero or less must not reach the division; Advance then jumps to the target
    // whatever the speed is.
    t->speed = t->frames > 0 ? (target - t->current) / t->frames : 0;
    t->target = target;
    t->step = 1;
  }
  if (t->step == 1) Advance(t);
}

void ByDelta(CameraTween *t) {
  // The sum is right only at step 0, while current is still the start of the move. MoveTo stores
  // it then and does not read its argument on later frames.
  if (t->step == 0) MoveTo(t, t->current + t->delta);
  else MoveTo(t, t->target);
}

// The initial distance is the one read when the task was made, so a single Back undoes several
// moves by delta. The delta of its own request is not used.
void Back(CameraTween *t) { MoveTo(t, t->initial); }

typedef void (*TweenStep)(CameraTween *);
// The mode is the index: 0 ends at once without touching the camera, 1 moves by the delta, 2 goes
// back. Reordering the entries changes what callers' numbers mean.
QZ_MACHDATA constinit TweenStep ov01_02208E0C[CAMERA_TWEEN_MODES] = {Idle, ByDelta, Back};

void Task_CameraTween(SysTask *, void *data) {
  auto *t = static_cast<CameraTween *>(data);
  if (t->mode < CAMERA_TWEEN_MODES) ov01_02208E0C[t->mode](t);
}

CameraTween *Tween(SysTask *task) { return static_cast<CameraTween *>(SysTask_GetData(task)); }

} // namespace

// The cleared block has mode 0, so the task idles until a move is requested. The block belongs to
// the task from here on; it is freed at once if no task could be made, and the caller then gets
// null.
SysTask *ov01_021FCD2C(FieldSystem *fs, u32 heapId) {
  auto *t = static_cast<CameraTween *>(Heap_AllocAtEnd(heapId, sizeof(CameraTween)));
  if (!t) {
    QJX_AssertFail();
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room for a camera tween in heap %u\n", (unsigned)heapId);
    return nullptr;
  }
  std::memset(t, 0, sizeof *t);
  t->heapId = heapId;
  t->fieldSystem = fs;
  t->camera = static_cast<Camera *>(fs->camera);
  t->initial = t->current = Camera_GetDistance(t->camera);
  SysTask *task = SysTask_CreateOnMainQueue(Task_CameraTween, t, CAMERA_TWEEN_PRIORITY);
  if (!task) Heap_Free(t);
  return task;
}

// Current is left as it is, so a request made during a move starts from where the camera stands.
// Step 0 makes the next frame work out a new speed and target.
void ov01_021FCD8C(SysTask *task, u32 mode, FX_fx32 delta, s32 frames) {
  CameraTween *t = Tween(task);
  t->done = FALSE;
  t->step = 0;
  t->mode = mode;
  t->delta = delta;
  t->frames = frames;
  t->counter = 0;
}

BOOL ov01_021FCD6C(SysTask *task) { return Tween(task)->done; }

void ov01_021FCD78(SysTask *task) {
  // The block is reached through the task, so it has to go before the task does.
  Heap_Free(SysTask_GetData(task));
  SysTask_Destroy(task);
}

// ---------------------------------------------------------------- sweet scent

namespace {

constexpr u32 SCENT_HEAP = 11, CLOUD_HEAP = 4, CLOUD_ALIGNMENT = 32, CLOUD_ARCHIVE = 134, CLOUD_MODEL = 23;
constexpr u32 CLOUD_ANIMS[3] = {21, 22, 20};
constexpr s32 AVATAR_CYCLING = 1, AVATAR_SURFING = 2;
constexpr u32 TYPE_OF_SCENT = 12;
constexpr FX_fx32 ONE_FRAME = 0x1000;

// Takes the place of the party slot in the environment's extra pointer from state 0 on, and lives
// until the last state.
struct SweetScentRecord {
  SysTask *cutIn;
  u32 slot;
  void *encounter;
};

struct ScentCloud {
  FndAllocator allocator;
  Field3dModel model;
  Field3dModelAnimation anims[3];
  Field3dObject object;
  u32 state;
};

// The model is loaded first because the animations are loaded against it and the object is built
// from it. Null means there was no room, and the scent then goes on without a cloud.
ScentCloud *NewCloud(FieldSystem *fs) {
  auto *c = static_cast<ScentCloud *>(Heap_AllocAtEnd(CLOUD_HEAP, sizeof(ScentCloud)));
  if (!c) return nullptr;
  std::memset(c, 0, sizeof *c);
  HeapExp_FndInitAllocator(&c->allocator, CLOUD_HEAP, CLOUD_ALIGNMENT);
  Field3dModel_LoadFromFilesystem(&c->model, CLOUD_ARCHIVE, CLOUD_MODEL, CLOUD_HEAP);
  for (u32 i = 0; i < 3; i++)
    Field3dModelAnimation_LoadFromFilesystem(&c->anims[i], &c->model, CLOUD_ARCHIVE, CLOUD_ANIMS[i], CLOUD_HEAP,
                                             &c->allocator);
  Field3dObject_InitFromModel(&c->object, &c->model);
  for (Field3dModelAnimation &a : c->anims) {
    Field3dObject_AddAnimation(&c->object, &a);
    Field3dModelAnimation_FrameSet(&a, 0);
  }
  if (MapObject *companion = FollowVren_GetMapObject(fs)) Field3dObject_SetPos(&c->object, MapObject_GetPositionVector(companion));
  Field3dObject_SetActiveFlag(&c->object, 1);
  return c;
}

} // namespace

// The cloud plays its three animations once, the last frame drawn too.
BOOL ov01_021FD014(TaskManager *task) {
  auto *c = static_cast<ScentCloud *>(TaskManager_GetEnvironment(task));
  if (c->state == 0) {
    u32 ended = 0;
    for (Field3dModelAnimation &a : c->anims)
      if (Field3dModelAnimation_FrameAdvanceAndCheck(&a, ONE_FRAME)) ended++;
    // The count starts from zero each frame, so all three animations must report their end in the
    // same call. The release waits for the next call, after this frame's draw.
    if (ended == 3) c->state = 1;
    Field3dObject_Draw(&c->object);
    return FALSE;
  }
  // The animations go back through the cloud's own allocator, so the block that holds it is freed
  // last.
  for (Field3dModelAnimation &a : c->anims) Field3dModelAnimation_Unload(&a, &c->allocator);
  Field3dModel_Unload(&c->model);
  Heap_Free(c);
  return TRUE;
}

void ov01_021FCFEC(FieldSystem *fs) {
  // Checked before the cloud is made, since only the called task would free it.
  if (!fs->task) return;
  if (ScentCloud *c = NewCloud(fs)) TaskManager_Call(fs->task, ov01_021FD014, c);
}

BOOL Task_UseSweetScentInField(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *env = static_cast<FieldMoveCreatureEnv *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  auto *r = static_cast<SweetScentRecord *>(env->extra);
  switch (*state) {
  case 0: {
    // On entry extra points to a heap block with the party slot, or is null for slot 0. The slot
    // is copied before the block is freed, and the r read above is a real record only from state 1
    // on.
    auto *slot = static_cast<u32 *>(env->extra);
    const u32 partySlot = slot ? *slot : 0;
    if (slot) Heap_Free(slot);
    r = static_cast<SweetScentRecord *>(Heap_AllocAtEnd(SCENT_HEAP, sizeof(SweetScentRecord)));
    std::memset(r, 0, sizeof *r);
    r->slot = partySlot;
    env->extra = r;
    *state = 1;
    break;
  }
  case 1: {
    const u32 size = GetHoneySweetScentWorkSize();
    r->encounter = Heap_AllocAtEnd(SCENT_HEAP, size);
    std::memset(r->encounter, 0, size);
    const s32 avatar = PlayerAvatar_GetState(fs->playerAvatar);
    // Any failed test leads to the cut-in: the avatar must be in neither state 1 nor 2,
    // ov01_022062CC must give the slot that used the move, and the companion must be visible.
    if (avatar != AVATAR_CYCLING && avatar != AVATAR_SURFING && ov01_022062CC(fs) == r->slot && FollowVren_IsVisible(fs)) {
      TaskManager_Call(task, ov01_02205A60, nullptr);
      *state = 4;
    } else {
      *state = 2;
    }
    break;
  }
  case 2:
    r->cutIn = ov02_02249458(fs, 0, env->creature, PlayerAvatar_GetGender(fs->playerAvatar));
    *state = 3;
    break;
  case 3:
    // A null cut-in counts as finished, so the task does not wait for one that never started.
    if (r->cutIn && !ov02_0224953C(r->cutIn)) break;
    if (r->cutIn) ov02_02249548(r->cutIn);
    r->cutIn = nullptr;
    *state = 6;
    break;
  case 4:
    if (ov02_02250780(fs, TYPE_OF_SCENT)) {
      FieldSystem_UnkSub108_AddVrenMood(fs->companionMood, 1);
      ov02_022507B4(fs, 2);
    } else {
      ov02_022507B4(fs, 1);
    }
    *state = 5;
    break;
  case 5:
    ov01_021FCFEC(fs);
    *state = 6;
    break;
  case 6:
    // The encounter task frees its work however it ends.
    TaskManager_Call(task, Task_HoneyOrSweetScent, r->encounter);
    // The work now belongs to the encounter task, so the last state frees only the record and the
    // environment.
    r->encounter = nullptr;
    *state = 7;
    break;
  default:
    Heap_Free(r);
    Heap_Free(env);
    return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS

// The ruins' cut-scenes, both at the walking companion and both between
// white fades: the circle (two rings, then the centre) and the egg, which
// ends as soon as its four animations have reached their ends.
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_3d_model.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/rom_table.h"
#include "e/screen_fade.h"
#include "e/system.h"
#include "e/vragriv_cutscenes.h"
#include "e/walking_companion.h"

namespace QZ_NS {

// One model per ring. The animation table below holds two files for each, the first ring's pair
// before the second's.
QZ_MACHDATA u32 sMufirkModelFiles[2];
VAZ_ROM_TABLE("vragriv_cutscenes_sMufirkModelFiles", sMufirkModelFiles, "u32")
QZ_MACHDATA u32 sMufirkAnimationFiles[4];
VAZ_ROM_TABLE("vragriv_cutscenes_sMufirkAnimationFiles", sMufirkAnimationFiles, "u32")
QZ_MACHDATA u32 sMufirkCentreAnimationFiles[2];
VAZ_ROM_TABLE("vragriv_cutscenes_sMufirkCentreAnimationFiles", sMufirkCentreAnimationFiles, "u32")
QZ_MACHDATA u32 sVragrivEggModelFiles[VRAGRIV_EGGS];
VAZ_ROM_TABLE("vragriv_cutscenes_sVragrivEggModelFiles", sVragrivEggModelFiles, "u32")
QZ_MACHDATA u32 sVragrivEggAnimationFiles[VRAGRIV_EGGS][VRAGRIV_EGG_ANIMS];
VAZ_ROM_TABLE("vragriv_cutscenes_sVragrivEggAnimationFiles", sVragrivEggAnimationFiles, "u32")

namespace {

// The wait and glow lengths are compared with a u8 counter, so they must stay below 255 or the
// scene would not move on.
enum : u32 {
  HEAP_RECORD = 11,
  HEAP_MODELS = 4,
  SCENE_ARCHIVE = 174,
  CENTRE_MODEL = 85,
  WHITE = 0x7FFF,
  CENTRE_WAIT = 100,
  GLOW_LAST = 149,
};
// 1.0 in fixed point with 12 fraction bits: one animation frame per game frame.
constexpr FX_fx32 ONE_FRAME = 1 << 12;

// Types 0, 0 fade to white; 1, 0 come back from it.
void FadeWhite(u32 upper, u32 lower) { BeginNormalPaletteFade(3, upper, lower, WHITE, 2, 1, HEAP_MODELS); }

// Both scenes open alike: white out, load at the peak, come back; true on
// the frame the return has finished.
template <typename Load> bool WhiteOpening(u32 *state, Load load) {
  // Handles states 0 to 2 of the calling task. It stays in state 2 once the fade is done, so the
  // caller must set state 3 itself when this returns true.
  switch (*state) {
  case 0:
    FadeWhite(0, 0);
    *state = 1;
    return false;
  case 1:
    if (!IsPaletteFadeFinished()) return false;
    // Runs once, while the screen is fully white, so the models don't pop into view.
    load();
    FadeWhite(1, 0);
    *state = 2;
    return false;
  default:
    return IsPaletteFadeFinished();
  }
}

struct SceneModel {
  Field3dModel model;
  // Sized for the egg; the rings and the centre fill two entries and leave the rest unused.
  Field3dModelAnimation anims[VRAGRIV_EGG_ANIMS];
  Field3dObject object;
  u32 count;
};

// The model comes first because the object and the animations are built on it. count must not
// exceed VRAGRIV_EGG_ANIMS.
void LoadModel(SceneModel *m, u32 member, const u32 *anims, u32 count, FndAllocator *allocator) {
  Field3dModel_LoadFromFilesystem(&m->model, SCENE_ARCHIVE, member, HEAP_MODELS);
  Field3dObject_InitFromModel(&m->object, &m->model);
  m->count = count;
  for (u32 i = 0; i < count; i++) {
    Field3dModelAnimation_LoadFromFilesystem(&m->anims[i], &m->model, SCENE_ARCHIVE, anims[i], HEAP_MODELS, allocator);
    Field3dObject_AddAnimation(&m->object, &m->anims[i]);
    Field3dModelAnimation_FrameSet(&m->anims[i], 0);
  }
}

void FreeModel(SceneModel *m, FndAllocator *allocator) {
  // The animations were loaded against the model, so they go before it.
  for (u32 i = 0; i < m->count; i++) Field3dModelAnimation_Unload(&m->anims[i], allocator);
  m->count = 0;
  Field3dModel_Unload(&m->model);
}

// Whether every animation is at its end; none loops.
bool Advance(SceneModel *m) {
  // The loop doesn't stop at the first unfinished animation, as the others would then miss a
  // frame.
  bool ended = true;
  for (u32 i = 0; i < m->count; i++)
    if (!Field3dModelAnimation_FrameAdvanceAndCheck(&m->anims[i], ONE_FRAME)) ended = false;
  return ended;
}

void AtCompanion(FieldSystem *fs, SceneModel *m) {
  // Without a companion the object keeps the position it was set up with.
  if (MapObject *companion = FollowVren_GetMapObject(fs)) Field3dObject_SetPos(&m->object, MapObject_GetPositionVector(companion));
  else QJX_AssertFail();
}

template <typename T> T *NewRecord() {
  auto *r = static_cast<T *>(Heap_AllocAtEnd(HEAP_RECORD, sizeof(T)));
  if (!r) {
    QJX_AssertFail();
    return nullptr;
  }
  // The tasks rely on the zeroes: with draw and animate at 0, nothing is drawn or advanced before
  // the models are loaded.
  std::memset(r, 0, sizeof(T));
  return r;
}

struct MufirkCircle {
  FieldSystem *fs;
  FndAllocator allocator;
  SceneModel circles[2];
  SceneModel centre;
  u8 animate, centreAnimate, draw, counter;
};

void VragrivCutscene_LoadResources(MufirkCircle *c) {
  for (u32 i = 0; i < 2; i++) {
    // Ring 0 gets animation files 0 and 1, ring 1 gets 2 and 3.
    LoadModel(&c->circles[i], sMufirkModelFiles[i], &sMufirkAnimationFiles[2 * i], 2, &c->allocator);
    Field3dObject_SetActiveFlag(&c->circles[i].object, 1);
    AtCompanion(c->fs, &c->circles[i]);
  }
  LoadModel(&c->centre, CENTRE_MODEL, sMufirkCentreAnimationFiles, 2, &c->allocator);
  // The centre is loaded along with the rings but stays inactive until the opening fade is over.
  Field3dObject_SetActiveFlag(&c->centre.object, 0);
  AtCompanion(c->fs, &c->centre);
  c->draw = 1;
}

void VragrivCutscene_FreeResources(MufirkCircle *c) {
  for (SceneModel &m : c->circles) FreeModel(&m, &c->allocator);
  FreeModel(&c->centre, &c->allocator);
}

BOOL Task_VragrivCutscene(TaskManager *task) {
  auto *c = static_cast<MufirkCircle *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0:
  case 1:
  case 2:
    // The break leaves the switch, not the function, so the rings are already drawn while the
    // white clears.
    if (!WhiteOpening(state, [c] { VragrivCutscene_LoadResources(c); })) break;
    c->animate = 1, c->counter = 0;
    Field3dObject_SetActiveFlag(&c->centre.object, 1);
    *state = 3;
    break;
  case 3:
    // The centre stands still for 100 frames, then its animations start.
    if (++c->counter < CENTRE_WAIT) break;
    c->centreAnimate = 1, c->counter = 0;
    *state = 4;
    break;
  case 4:
    // The closing fade begins on the 150th frame in this state.
    if (++c->counter <= GLOW_LAST) break;
    FadeWhite(0, 0);
    *state = 5;
    break;
  default:
    if (!IsPaletteFadeFinished()) break;
    // The screen stays white for the script.
    VragrivCutscene_FreeResources(c);
    Heap_Free(c);
    // Returning here skips the drawing below, which would use the freed record.
    return TRUE;
  }
  if (c->animate)
    for (SceneModel &m : c->circles) Advance(&m);
  if (c->centreAnimate) Advance(&c->centre);
  if (c->draw) {
    for (SceneModel &m : c->circles) Field3dObject_Draw(&m.object);
    Field3dObject_Draw(&c->centre.object);
  }
  return FALSE;
}

struct VragrivEgg {
  FieldSystem *fs;
  FndAllocator allocator;
  SceneModel egg;
  u8 animate, finished, draw, number;
};

void VragrivGetEggCutscene_LoadResources(VragrivEgg *e) {
  LoadModel(&e->egg, sVragrivEggModelFiles[e->number], sVragrivEggAnimationFiles[e->number], VRAGRIV_EGG_ANIMS,
            &e->allocator);
  Field3dObject_SetActiveFlag(&e->egg.object, 1);
  AtCompanion(e->fs, &e->egg);
  e->draw = 1;
}

BOOL Task_VragrivGetEggCutscene(TaskManager *task) {
  auto *e = static_cast<VragrivEgg *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  switch (*state) {
  case 0:
  case 1:
  case 2:
    if (!WhiteOpening(state, [e] { VragrivGetEggCutscene_LoadResources(e); })) break;
    e->animate = 1, e->finished = 0;
    *state = 3;
    break;
  case 3:
    // finished was set by Advance on the previous frame. The move to state 4 takes this frame,
    // which is still drawn, and the models go on the next.
    if (e->finished) *state = 4;
    break;
  default:
    // No closing fade: the script goes on over the egg's last frame.
    FreeModel(&e->egg, &e->allocator);
    Heap_Free(e);
    return TRUE;
  }
  if (e->animate) e->finished = Advance(&e->egg);
  if (e->draw) Field3dObject_Draw(&e->egg.object);
  return FALSE;
}

} // namespace

void FieldSystem_BeginVragrivCutsceneTask(FieldSystem *fs) {
  // The scene is called on top of a running field task, so one must exist.
  if (!fs->task) {
    QJX_AssertFail();
    return;
  }
  auto *c = NewRecord<MufirkCircle>();
  if (!c) return;
  c->fs = fs;
  // The allocator is kept in the record because the task needs it again to unload the animations.
  HeapExp_FndInitAllocator(&c->allocator, HEAP_MODELS, 32);
  // From here the task owns the record and frees it at its end.
  TaskManager_Call(fs->task, Task_VragrivCutscene, c);
}

void FieldSystem_BeginVragrivGetEggCutsceneTask(FieldSystem *fs, u8 egg) {
  if (!fs->task) {
    QJX_AssertFail();
    return;
  }
  auto *e = NewRecord<VragrivEgg>();
  if (!e) return;
  e->fs = fs;
  // The egg tables have three rows: a larger number shows the first egg.
  e->number = egg < VRAGRIV_EGGS ? egg : 0;
  HeapExp_FndInitAllocator(&e->allocator, HEAP_MODELS, 32);
  TaskManager_Call(fs->task, Task_VragrivGetEggCutscene, e);
}

} // namespace QZ_NS

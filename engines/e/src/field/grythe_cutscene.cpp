// The time-travel scene of command 810. The task ends only when both the
// closing fade and the swirl are over; the camera's up direction and the
// hidden companion are left for the warp that follows.
#include <cstring>

#include "fx/fx_trig.h"

#include "base/machine_mem.h"

#include "e/camera.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/frame_capture.h"
#include "e/grythe_cutscene.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/rom_table.h"
#include "e/screen_fade.h"
#include "e/script_field_effects.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/walking_companion.h"

namespace QZ_NS {

// Plays a scene as a field task with two system tasks beside it, all sharing one zeroed record.
// The field task flashes white, loads a light model at the companion's place, animates it, starts
// the swirl and begins the closing fade. One system task sets the swirl up on its first run and
// then waits; the other turns the camera a step each run until its frames are used up. Completion
// passes back through swirlEffectDone and then swirlDone, and the field task frees the record only
// after that.
QZ_MACHDATA u32 sGrytheAnimationFiles[3];
VAZ_ROM_TABLE("grythe_cutscene_sGrytheAnimationFiles", sGrytheAnimationFiles, "u32")
QZ_MACHDATA GrytheSwirlParams sGrytheSwirlParams;
VAZ_ROM_TABLE("grythe_cutscene_sGrytheSwirlParams", sGrytheSwirlParams, "u32*3")
QZ_MACHDATA VEC_Vec sGrytheSwirlUp;
VAZ_ROM_TABLE("grythe_cutscene_sGrytheSwirlUp", sGrytheSwirlUp, "s32*3")

namespace {

enum : u32 {
  HEAP_RECORD = 11,
  HEAP_MODELS = 4,
  SCENE_ARCHIVE = 174,
  LIGHT_MODEL = 75,
  WHITE = 0x7FFF,
  FLASH_STEPS = 4,
  CLOSE_STEPS = 30,
  SWIRL_DELAY = 30,
  CLOSE_AFTER = 79,
  BLUR_A = 3,
  BLUR_B = 13,
};

struct Swirl {
  u32 rotation;
  u16 startAngle, frame, frames, startPerspective, endPerspective;
};

struct GrytheCutscene {
  u16 startAngle;
  u8 swirlDone, swirlEffectDone;
  ScreenCaptureHolder *blur;
  FieldSystem *fs;
  FieldEffectModel *light;
  Swirl swirl;
  u16 swirlRuns;
  u8 animate, draw, counter;
};

Camera *FieldCamera(GrytheCutscene *c) { return static_cast<Camera *>(c->fs->camera); }

void GrytheCutscene_SwirlEffect(SysTask *task, void *data) {
  auto *c = static_cast<GrytheCutscene *>(data);
  Swirl &s = c->swirl;
  s.frame++;
  // A frame count of zero is divided as one, so the effect makes its full turn at once and ends on
  // its first run.
  const u32 frames = s.frames ? s.frames : 1;
  // The product is taken in 64 bits and the cast to u16 drops whole turns: with a rotation of
  // 0x20000, frame 15 of 60 gives 0x8000, half a turn past the start.
  const u16 angle = (u16)(s.startAngle + (u32)((u64)s.rotation * s.frame / frames));
  const FX_fx32 sine = FX_SinIdx(angle), cosine = FX_CosIdx(angle);
  const VEC_Vec &b = sGrytheSwirlUp;
  const VEC_Vec up = {(FX_fx32)(((s64)b.x * cosine - (s64)b.y * sine) >> 12),
                      (FX_fx32)(((s64)b.x * sine + (s64)b.y * cosine) >> 12), b.z};
  if (Camera *camera = FieldCamera(c)) {
    Camera_SetLookAtCamUp(&up, camera);
    // The signed casts let the angle shrink as well as grow: from 1000 to 400 over 60 frames,
    // frame 30 gives 700.
    Camera_SetPerspectiveAngle((u16)(s.startPerspective + (s32)s.frame * (s.endPerspective - s.startPerspective) / (s32)frames),
                               camera);
  }
  if (s.frame >= s.frames) {
    c->swirlEffectDone = 1;
    SysTask_Destroy(task);
  }
}

void GrytheCutscene_InitSwirlData(GrytheCutscene *c, const GrytheSwirlParams &p) {
  Camera *camera = FieldCamera(c);
  const u16 perspective = camera ? Camera_GetPerspectiveAngle(camera) : 0;
  c->swirlEffectDone = 0;
  c->swirl = {p.rotation, c->startAngle, 0, (u16)p.frames, perspective, (u16)p.perspective};
}

void Task_GrytheCutsceneSwirl(SysTask *task, void *data) {
  auto *c = static_cast<GrytheCutscene *>(data);
  if (c->swirlRuns++ == 0) {
    GrytheSwirlParams p = sGrytheSwirlParams;
    Camera *camera = FieldCamera(c);
    // Only the low 16 bits are used as the end value. They become the camera's present angle,
    // which GrytheCutscene_InitSwirlData also takes as the start, so this swirl turns the picture
    // and leaves the perspective as it was.
    p.perspective = (p.perspective & 0xFFFF0000u) | (camera ? Camera_GetPerspectiveAngle(camera) : 0);
    GrytheCutscene_InitSwirlData(c, p);
    // If the effect can't be started it counts as finished, or this task would wait for its flag
    // forever.
    if (!SysTask_CreateOnMainQueue(GrytheCutscene_SwirlEffect, c, 1)) QJX_AssertFail(), c->swirlEffectDone = 1;
    return;
  }
  if (!c->swirlEffectDone) return;
  c->swirlDone = 1;
  SysTask_Destroy(task);
}

void GrytheCutscene_StartSwirlTask(GrytheCutscene *c) {
  // The weights are sixteenths: each captured frame is 3 parts new picture and 13 parts the frame
  // stored before.
  c->blur = ov01_021F467C(BLUR_A, BLUR_B);
  c->swirlDone = 0;
  // Without its task the swirl counts as over, so the scene still ends.
  if (!SysTask_CreateOnMainQueue(Task_GrytheCutsceneSwirl, c, 0)) QJX_AssertFail(), c->swirlDone = 1;
}

void GrytheCutscene_LoadResources(GrytheCutscene *c) {
  FieldEffectModelTemplate t = {};
  t.archive = SCENE_ARCHIVE, t.model = LIGHT_MODEL, t.count = 3;
  for (u32 i = 0; i < 3; i++) t.animations[i] = (u16)sGrytheAnimationFiles[i];
  c->light = FieldEffectModel_New(&t, HEAP_MODELS);
  // Without the model, draw stays 0 and the scene runs on with its fades and swirl alone.
  if (!c->light) return;
  if (MapObject *companion = FollowVren_GetMapObject(c->fs))
    Field3dObject_SetPos(&c->light->object, MapObject_GetPositionVector(companion));
  c->draw = 1;
}

void FadeWhite(u32 pattern, u32 upper, u32 steps) { BeginNormalPaletteFade(pattern, upper, 0, WHITE, steps, 1, HEAP_MODELS); }

BOOL Task_GrytheTimeTravelCutscene(TaskManager *task) {
  auto *c = static_cast<GrytheCutscene *>(TaskManager_GetEnvironment(task));
  u32 *state = TaskManager_GetStatePtr(task);
  MapObject *companion = FollowVren_GetMapObject(c->fs);
  switch (*state) {
  case 0:
    FadeWhite(3, 0, FLASH_STEPS);
    *state = 1;
    break;
  case 1:
    if (!IsPaletteFadeFinished()) break;
    GrytheCutscene_LoadResources(c);
    if (companion) FollowVren_SetHiddenUntilMove(companion, TRUE);
    FadeWhite(3, 1, FLASH_STEPS);
    *state = 2;
    break;
  case 2:
    if (!IsPaletteFadeFinished()) break;
    if (companion) MapObject_RunDrawUpdate(companion);
    c->animate = 1;
    *state = 3;
    break;
  case 3:
    // States 3 and 4 share the counter, so it is reset between them: the swirl starts on the 30th
    // tick here, the closing fade on the 80th tick of state 4.
    if (++c->counter < SWIRL_DELAY) break;
    GrytheCutscene_StartSwirlTask(c);
    c->counter = 0;
    *state = 4;
    break;
  case 4:
    if (++c->counter <= CLOSE_AFTER) break;
    FadeWhite(0, 0, CLOSE_STEPS);
    *state = 5;
    break;
  default:
    if (!IsPaletteFadeFinished() || !c->swirlDone) break;
    // With swirlDone set neither system task is left holding the record, so what it owns can go
    // first and the record last.
    if (c->light) FieldEffectModel_Delete(c->light);
    if (c->blur) ov01_021F46DC(c->blur);
    Heap_Free(c);
    return TRUE;
  }
  if (c->light && c->animate) FieldEffectModel_AdvanceOnce(c->light);
  else if (c->light && c->draw) Field3dObject_Draw(&c->light->object);
  return FALSE;
}

} // namespace

void FieldSystem_BeginGrytheTimeTravelCutsceneTask(FieldSystem *fs) {
  // The scene is called from the running field task and can't begin without one.
  if (!fs->task) {
    QJX_AssertFail();
    return;
  }
  auto *c = static_cast<GrytheCutscene *>(Heap_AllocAtEnd(HEAP_RECORD, sizeof(GrytheCutscene)));
  if (!c) {
    QJX_AssertFail();
    return;
  }
  // The states count on zeros here: both counters, the animate and draw flags, the start angle and
  // the two pointers tested at the end.
  std::memset(c, 0, sizeof(GrytheCutscene));
  c->fs = fs;
  TaskManager_Call(fs->task, Task_GrytheTimeTravelCutscene, c);
}

} // namespace QZ_NS

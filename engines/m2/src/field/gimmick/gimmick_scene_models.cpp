// The scene-model shape the league rooms and the frigate share: the work
// block in the field's gimmick slot, model placement and animation
// switches, and the camera shake that bobs the camera target.
#include "m2/gimmick_scene_models.h"

#include "fx/fx_trig.h"

#include "m2/field_camera.h"
#include "m2/field_camera_anim.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"

namespace QZ_NS {

// Gives gimmick rooms common code for their work block, their models in one scene slot and a
// camera shake. A room's work must begin with a GimmickSceneHead, since AllocWork fills that head
// and FreeWork reads the scene set back from it. InitModel leaves a model's animations paused and
// switched off; PlayAnimation, StopAnimation and PoseAtEnd change them afterwards. The shake is a
// field task whose data RunShake steps through delay, camera takeover, swinging and restoring.
static_assert(sizeof(GimmickShakeTask) <= GIMMICK_SHAKE_TASK_SIZE, "the shake task's data");

void *GimmickScene_GetWork(Field *field, s32 gimmick) {
  if (!field || !Field_CheckGimmickID(field, gimmick)) return nullptr;
  return Field_GetGimmickWorkBlock(field, (s32)GIMMICK_SCENE_WORK_ID);
}

void *GimmickScene_GetWorkFromSystem(GameSystem *gameSystem, s32 gimmick) {
  return GimmickScene_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr, gimmick);
}

// The size must cover at least the GimmickSceneHead written here. Without savedWords the saved
// field keeps whatever the allocation left in it.
void *GimmickScene_AllocWork(Field *field, u32 size, BOOL savedWords) {
  if (!field) return nullptr;
  auto *head =
      (GimmickSceneHead *)Field_AllocGimmickWorkBlock(field, (s32)GIMMICK_SCENE_WORK_ID, Field_GetHeapID(field), size);
  if (!head) return nullptr;
  head->set = Field_GetExpObjSystem(field);
  head->field = field;
  if (savedWords) {
    void *state = GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field)));
    head->saved = (u32 *)GimmickState_GetUserData(state, (u32)GimmickState_GetID(state));
  }
  return head;
}

void GimmickScene_FreeWork(Field *field, GimmickSceneHead *head) {
  if (!head) return;
  // The set is read from head, which lies in the work block, so the scene must go before the
  // block.
  FieldExpObj_FreeScene(head->set, GIMMICK_SCENE_SLOT);
  Field_DeleteGimmickWorkBlock(field, (s32)GIMMICK_SCENE_WORK_ID);
}

void GimmickScene_SetTranslation(FieldExpObj *set, u32 model, const VEC_Vec *pos) {
  if (QJL_G3DObjStatus *status = FieldExpObj_GetActorMatrixPtr(set, GIMMICK_SCENE_SLOT, model)) status->trans = *pos;
}

void GimmickScene_InitModel(FieldExpObj *set, u32 model, u32 anmCount, const VEC_Vec *pos, BOOL hidden) {
  GimmickScene_SetTranslation(set, model, pos);
  FieldExpObj_SetActorCulling(set, GIMMICK_SCENE_SLOT, model, TRUE);
  FieldExpObj_SetActorHidden(set, GIMMICK_SCENE_SLOT, model, hidden);
  for (u32 i = 0; i < anmCount; i++) {
    FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(set, GIMMICK_SCENE_SLOT, model, i);
    if (!a) continue;
    FieldExpObjAnm_SetLooped(a, FALSE);
    FieldExpObjAnm_SetPaused(a, TRUE);
    FieldExpObj_SetAnm(set, GIMMICK_SCENE_SLOT, model, i, FALSE);
  }
}

void GimmickScene_Show(FieldExpObj *set, u32 model, BOOL shown) {
  FieldExpObj_SetActorHidden(set, GIMMICK_SCENE_SLOT, model, shown ? FALSE : TRUE);
}

void GimmickScene_PlayAnimation(FieldExpObj *set, u32 model, u32 anm, BOOL loop, FX_fx32 frame) {
  FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(set, GIMMICK_SCENE_SLOT, model, anm);
  if (!a) return;
  FieldExpObjAnm_SetPaused(a, FALSE);
  FieldExpObjAnm_SetLooped(a, loop);
  FieldExpObj_SetAnm(set, GIMMICK_SCENE_SLOT, model, anm, TRUE);
  FieldExpObj_SetAnmFrame(set, GIMMICK_SCENE_SLOT, model, anm, frame);
}

void GimmickScene_StopAnimation(FieldExpObj *set, u32 model, u32 anm) {
  FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(set, GIMMICK_SCENE_SLOT, model, anm);
  if (!a) return;
  FieldExpObjAnm_SetPaused(a, TRUE);
  FieldExpObj_SetAnm(set, GIMMICK_SCENE_SLOT, model, anm, FALSE);
  FieldExpObj_SetAnmFrame(set, GIMMICK_SCENE_SLOT, model, anm, 0);
}

// The paused flag stays: a never-played animation holds the pose.
void GimmickScene_PoseAtEnd(FieldExpObj *set, u32 model, u32 anm) {
  FieldExpObjAnm *a = FieldExpObj_SetAnm(set, GIMMICK_SCENE_SLOT, model, anm, TRUE);
  if (a) FieldExpObj_SetAnmFrame(set, GIMMICK_SCENE_SLOT, model, anm, FieldExpObjAnm_GetLastFrame(a));
}

BOOL GimmickScene_IsDone(FieldExpObj *set, u32 model, u32 anm) {
  const FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(set, GIMMICK_SCENE_SLOT, model, anm);
  // A missing animation counts as done, so a caller that waits for the end isn't held up for good.
  return !a || FieldExpObjAnm_IsPlaybackFinished(a);
}

// The parameters are copied into the task, so the caller's struct needn't outlive the call.
// Returns the task already queued, or null when it can't be created.
FieldTask *GimmickScene_CreateShakeTask(Field *field, const GimmickShakeParams *params, FieldTaskFunc callback) {
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), GIMMICK_SHAKE_TASK_SIZE, callback);
  if (!task) return nullptr;
  auto *t = (GimmickShakeTask *)FieldTask_GetData(task);
  *t = GimmickShakeTask{};
  t->field = field;
  t->camera = Field_GetCameraSystem(field);
  t->amplitude = params->amplitude;
  t->repeats = params->repeats;
  t->period = params->period;
  t->counter = 0;
  t->delay = params->delay;
  FieldTaskManager_AddTask(Field_GetTaskManager(field), task, nullptr);
  return task;
}

// Returns 0 while the shake runs and 1 on the call after the camera is given back. States 0 to 2
// fall through, so without an active camera delay the first swing starts in the same call.
u32 GimmickScene_RunShake(GimmickShakeTask *t) {
  if (t->delay > 0) {
    t->delay--;
    return 0;
  }
  FieldCamera *camera = t->camera;
  FieldNoGridMapper *mapper = Field_GetNoGridMapper(t->field);
  const bool rail = mapper && FieldNoGridMapper_HasRailData(mapper);
  switch (t->state) {
  case 0:
    FieldCamera_FinishDelay(camera);
    t->state = 1;
    [[fallthrough]];
  case 1:
    if (FieldCamera_IsDelayActive(camera)) return 0;
    FieldCamera_EVCameraInit(camera);
    // The binding must be saved before it is cleared: it is both the centre of the swing and what
    // gets restored at the end.
    t->savedBind = FieldCamera_GetBind(camera);
    if (rail) {
      t->savedRefBind = FieldCamera_GetRefBind(camera);
      FieldCamera_SetRefBind(camera, nullptr);
    }
    FieldCamera_ClearBind(camera);
    t->state = 2;
    [[fallthrough]];
  case 2: {
    t->counter++;
    // A full turn is 65536: with period 8, counter 2 gives 16384, a quarter turn and the peak. At
    // counter 8 the value 65536 wraps to 0, the resting height.
    const u16 angle = (u16)((u64)t->counter * 65536u / (t->period ? t->period : 1));
    if (t->counter >= t->period) {
      t->repeats--;
      t->counter = 0;
    }
    // With period 8 and 3 repeats this is reached on the 24th swinging call, which restores the
    // camera instead of moving it.
    if (t->repeats == 0) {
      t->counter = 0;
      const VEC_Vec zero{0, 0, 0};
      FieldCamera_CoordsSetEyeOffset(camera, &zero);
      FieldCameraAnm_EVCameraEnd(camera);
      if (rail) FieldCamera_SetRefBind(camera, t->savedRefBind);
      FieldCamera_SetBind(camera, t->savedBind);
      FieldCamera_EnableDelay(camera);
      t->state = 3;
      return 0;
    }
    if (t->savedBind) {
      // Each call starts from a copy of the bound position, so offsets don't add up and the
      // position itself stays unchanged. Amplitude 2 at the peak adds 2 * 4096, two units.
      VEC_Vec target = *t->savedBind;
      target.y += (FX_fx32)t->amplitude * FX_SinIdx(angle);
      FieldCamera_CoordsSetTarget(camera, &target);
    }
    return 0;
  }
  default: return 1;
  }
}

}  // namespace QZ_NS

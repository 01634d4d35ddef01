// What the league rooms' and the frigate's gimmicks share: placed scene
// models in row 0 of the field's expanded objects, their animation
// switches, the rooms' saved words and the camera shake task.
#pragma once
#include "base/qz_types.h"
#include "m2/field_exp_obj.h"
#include "m2/field_task.h"

namespace QZ_NS {

struct Field;
struct FieldCamera;
struct GameSystem;

enum : u32 {
  GIMMICK_SCENE_WORK_ID = 1,
  GIMMICK_SCENE_SLOT = 0,
  GIMMICK_SHAKE_TASK_SIZE = 56,
};

// The first fields of every such work block.
struct GimmickSceneHead {
  FieldExpObj *set;
  Field *field;
  u32 *saved;  // the two words at the start of the gimmick state's user data
};

// The 16-byte parameter record of a shake.
struct GimmickShakeParams {
  s16 amplitude;
  u8 repeats;
  u32 period;
  u32 counter;
  s16 delay;
};

struct GimmickShakeTask {
  Field *field;
  FieldCamera *camera;
  u32 state;
  s16 amplitude;
  u8 repeats;
  u32 period;
  u32 counter;
  s16 delay;
  const VEC_Vec *savedBind;
  const VEC_Vec *savedRefBind;
};

// The block of `gimmick` in the field's slot; null when another gimmick
// (or none) runs there.
void *GimmickScene_GetWork(Field *field, s32 gimmick);
void *GimmickScene_GetWorkFromSystem(GameSystem *gameSystem, s32 gimmick);
// Allocates the cleared block and fills the head; null without a field.
void *GimmickScene_AllocWork(Field *field, u32 size, BOOL savedWords);
// Frees the scene and the block.
void GimmickScene_FreeWork(Field *field, GimmickSceneHead *head);

void GimmickScene_InitModel(FieldExpObj *set, u32 model, u32 anmCount, const VEC_Vec *pos, BOOL hidden);
void GimmickScene_Show(FieldExpObj *set, u32 model, BOOL shown);
void GimmickScene_PlayAnimation(FieldExpObj *set, u32 model, u32 anm, BOOL loop, FX_fx32 frame);
void GimmickScene_StopAnimation(FieldExpObj *set, u32 model, u32 anm);
void GimmickScene_PoseAtEnd(FieldExpObj *set, u32 model, u32 anm);
// TRUE for an animation the model does not have.
BOOL GimmickScene_IsDone(FieldExpObj *set, u32 model, u32 anm);
void GimmickScene_SetTranslation(FieldExpObj *set, u32 model, const VEC_Vec *pos);

// Creates the shake over the field's camera and adds it to the field's
// task manager with `callback` (each room's own name for it).
FieldTask *GimmickScene_CreateShakeTask(Field *field, const GimmickShakeParams *params, FieldTaskFunc callback);
// One frame of a shake; 1 once it has ended.
u32 GimmickScene_RunShake(GimmickShakeTask *task);

}  // namespace QZ_NS

// The effect models around a special creature's appearance: gimmick A's
// scene of two models and the script events that jump one of them along
// an arc, make it appear and wait on its animation; gimmick D's staged
// effect of four models.
#include "m2/sp_vosk_gimmick.h"

#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_exp_obj.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/gimmick_dt9.h"
#include "m2/gimmick_scene_models.h"
#include "m2/scrcmd_map_events.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/snd.h"

namespace QZ_NS {

QZ_MACHDATA static QJL_G3DSceneRes sSceneAResources[8];
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneAResources", sSceneAResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sSceneAAnimations[2][3];
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneAAnimations", sSceneAAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sSceneAActors[2] = {{0, 0, 0, sSceneAAnimations[0], 0},
                                                         {0, 0, 0, sSceneAAnimations[1], 0}};
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneAActors", sSceneAActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneA = {sSceneAResources, 0, sSceneAActors, 0};
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneA", sSceneA, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static QJL_G3DSceneRes sSceneDResources[8];
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneDResources", sSceneDResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sSceneDAnimations[SP_VOSK_D_MODELS][SP_VOSK_D_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneDAnimations", sSceneDAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sSceneDActors[SP_VOSK_D_MODELS] = {
    {0, 0, 0, sSceneDAnimations[0], 0}, {0, 0, 0, sSceneDAnimations[1], 0}, {0, 0, 0, sSceneDAnimations[2], 0},
    {0, 0, 0, sSceneDAnimations[3], 0}, {0, 0, 0, sSceneDAnimations[4], 0}, {0, 0, 0, sSceneDAnimations[5], 0}};
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneDActors", sSceneDActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneD = {sSceneDResources, 0, sSceneDActors, 0};
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneD", sSceneD, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static VEC_Vec sActorPositions[SP_VOSK_D_MODELS];
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sActorPositions", sActorPositions, "s32*3")
QZ_MACHDATA static s32 sActorAnimCounts[SP_VOSK_D_MODELS];
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sActorAnimCounts", sActorAnimCounts, "s32")

namespace {

enum : u32 { WORK_BLOCK = 1, ANIMS = 3, FORM_WAIT = 60, FORM_FINALE_WAIT = 20 };
enum : u16 { SE_FORM_START = 2268, SE_FORM_PART = 2269, SE_FORM_FINALE = 2273 };
enum : u16 { SE_JUMP = 1382, SE_APPEAR = 1383, SE_APPEAR_OTHER = 1938 };
constexpr FX_fx32 kWaitFrameLong = 0x22000, kWaitFrameShort = 0x5000;

SpVoskWork *WorkOf(GameSystem *system) {
  Field *field = system ? GSYS_GetField(system) : nullptr;
  if (!field || !(Field_CheckGimmickID(field, SP_VOSK_GIMMICK_A) || Field_CheckGimmickID(field, SP_VOSK_GIMMICK_C)))
    return nullptr;
  return (SpVoskWork *)Field_GetGimmickWorkBlock(field, WORK_BLOCK);
}

u32 ModelOf(s32 kind) { return kind == 0 ? 0 : 1; }

BOOL JumpEvent(GameEvent *event, int *, void *) {
  SpVoskWork *w = WorkOf(GameEvent_GetGameSystem(event));
  if (!w) return TRUE;
  const u32 m = ModelOf(w->modelKind);
  w->counter++;
  const VEC_Vec p = GimmickArc_Position(&w->start, &w->end, w->height, w->counter, w->frames);
  GimmickScene_SetTranslation(w->set, m, &p);
  if (w->counter < w->frames) return FALSE;
  if (w->modelKind == 1) GimmickScene_Show(w->set, m, FALSE);
  return TRUE;
}

BOOL WaitFrameEvent(GameEvent *event, int *, void *) {
  SpVoskWork *w = WorkOf(GameEvent_GetGameSystem(event));
  if (!w) return TRUE;
  const FX_fx32 wanted = w->modelKind != 0 ? kWaitFrameLong : kWaitFrameShort;
  return FieldExpObj_GetAnmFrame(w->set, GIMMICK_SCENE_SLOT, ModelOf(w->modelKind), 0) >= wanted;
}

BOOL WaitAnimEndEvent(GameEvent *event, int *, void *) {
  SpVoskWork *w = WorkOf(GameEvent_GetGameSystem(event));
  return !w || GimmickScene_IsDone(w->set, ModelOf(w->modelKind), 0);
}

GameEvent *NewEvent(GameSystem *system, GameEventFunc callback) {
  return GameEvent_Create(system, nullptr, callback, 0);
}

struct FormWork {
  FieldExpObj *set;
  Field *field;
  s32 counter;
};

u32 DAnimCount(u32 model) {
  const s32 n = model < SP_VOSK_D_MODELS ? sActorAnimCounts[model] : 0;
  return n < 0 ? 0 : n > (s32)SP_VOSK_D_ANIMS ? SP_VOSK_D_ANIMS : (u32)n;
}

void Start(FieldExpObj *set, u32 model, std::initializer_list<u32> anms) {
  for (u32 a : anms) GimmickScene_PlayAnimation(set, model, a, FALSE, 0);
}

void StopAllD(FieldExpObj *set, u32 model) {
  for (u32 a = 0; a < SP_VOSK_D_ANIMS; a++) GimmickScene_StopAnimation(set, model, a);
}

bool Finished(FieldExpObj *set, u32 model, std::initializer_list<u32> anms) {
  for (u32 a : anms)
    if (!GimmickScene_IsDone(set, model, a)) return false;
  return true;
}

// The three parts' models in their order.
constexpr u32 kFormParts[3] = {5, 3, 4};

BOOL FormEvent(GameEvent *, int *seq, void *data) {
  FormWork *f = (FormWork *)data;
  FieldExpObj *set = f->set;
  switch (*seq) {
  case 0: *seq = 1; return FALSE;
  case 1:
    GimmickScene_Show(set, 2, TRUE);
    Start(set, 2, {0, 1});
    QJL_SndSEPlay(SE_FORM_START);
    f->counter = FORM_WAIT;
    *seq = 2;
    return FALSE;
  case 2:
    if (f->counter-- <= 0) *seq = 3;
    return FALSE;
  case 3: case 5: case 7: {
    const u32 m = kFormParts[(*seq - 3) / 2];
    GimmickScene_Show(set, m, TRUE);
    StopAllD(set, m);
    Start(set, m, {0, 1});
    QJL_SndSEPlay(SE_FORM_PART);
    *seq += 1;
    return FALSE;
  }
  case 4: case 6: case 8: {
    const u32 m = kFormParts[(*seq - 4) / 2];
    if (!Finished(set, m, {0, 1})) return FALSE;
    StopAllD(set, m);
    Start(set, m, {2, 3});
    if (*seq == 8) f->counter = FORM_FINALE_WAIT;
    *seq += 1;
    return FALSE;
  }
  case 9:
    if (f->counter-- > 0) return FALSE;
    for (u32 m : kFormParts) {
      StopAllD(set, m);
      Start(set, m, {4, 5, 6});
    }
    QJL_SndSEPlay(SE_FORM_FINALE);
    *seq = 10;
    return FALSE;
  case 10:
    if (!Finished(set, 5, {4, 5, 6})) return FALSE;
    for (u32 m : kFormParts) GimmickScene_Show(set, m, FALSE);
    *seq = 11;
    return FALSE;
  default: return TRUE;
  }
}

}  // namespace

void SpVoskGimmickD_Init(Field *field) {
  auto *w = (SpVoskWork *)Field_AllocGimmickWorkBlock(field, WORK_BLOCK, Field_GetHeapID(field), sizeof(SpVoskWork));
  if (!w) return;
  *w = SpVoskWork{};
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  FieldExpObj_AddScene(w->set, &sSceneD, GIMMICK_SCENE_SLOT);
  for (u32 m = 0; m < SP_VOSK_D_MODELS; m++) GimmickScene_InitModel(w->set, m, DAnimCount(m), &sActorPositions[m], TRUE);
}

void SpVoskGimmickD_End(Field *field) {
  if (!Field_CheckGimmickID(field, SP_VOSK_GIMMICK_D)) return;
  Field_DeleteGimmickWorkBlock(field, WORK_BLOCK);
  FieldExpObj_FreeScene(Field_GetExpObjSystem(field), GIMMICK_SCENE_SLOT);
}

void SpVoskGimmickD_Update(Field *field) {
  if (Field_CheckGimmickID(field, SP_VOSK_GIMMICK_D)) FieldExpObj_StepAllAnimations(Field_GetExpObjSystem(field));
}

GameEvent *SpVoskGimmick_CallFormEvent(GameSystem *system) {
  Field *field = system ? GSYS_GetField(system) : nullptr;
  if (!field || !Field_CheckGimmickID(field, SP_VOSK_GIMMICK_D)) return nullptr;
  GameEvent *event = GameEvent_Create(system, nullptr, FormEvent, sizeof(FormWork));
  FormWork *f = (FormWork *)GameEvent_GetData(event);
  f->set = Field_GetExpObjSystem(field);
  f->field = field;
  f->counter = 0;
  return event;
}

void SpVoskGimmick_HideActor2(GameSystem *system) {
  Field *field = system ? GSYS_GetField(system) : nullptr;
  if (!field || !(Field_CheckGimmickID(field, SP_VOSK_GIMMICK_B) || Field_CheckGimmickID(field, SP_VOSK_GIMMICK_D)))
    return;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  GimmickScene_Show(set, 2, FALSE);
  for (u32 a = 0; a < 2; a++) GimmickScene_StopAnimation(set, 2, a);
}

void SpVoskGimmickA_Init(Field *field) {
  auto *w = (SpVoskWork *)Field_AllocGimmickWorkBlock(field, WORK_BLOCK, Field_GetHeapID(field), sizeof(SpVoskWork));
  if (!w) return;
  *w = SpVoskWork{};
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  LoadFieldExpandObjData(w->set, &sSceneA, GIMMICK_SCENE_SLOT);
  const VEC_Vec origin{0, 0, 0};
  for (u32 m = 0; m < 2; m++) GimmickScene_InitModel(w->set, m, ANIMS, &origin, TRUE);
}

void SpVoskGimmickA_End(Field *field) {
  if (!Field_CheckGimmickID(field, SP_VOSK_GIMMICK_A)) return;
  Field_DeleteGimmickWorkBlock(field, WORK_BLOCK);
  FieldExpObj_FreeScene(Field_GetExpObjSystem(field), GIMMICK_SCENE_SLOT);
}

void SpVoskGimmickA_Update(Field *field) {
  if (Field_CheckGimmickID(field, SP_VOSK_GIMMICK_A)) FieldExpObj_StepAllAnimations(Field_GetExpObjSystem(field));
}

GameEvent *SpVoskEvent_CreateJump(GameSystem *system, u32 kind, const VEC_Vec *start, const VEC_Vec *end,
                                  FX_fx32 height, u32 frames) {
  SpVoskWork *w = WorkOf(system);
  if (!w) return nullptr;
  if (kind == 0) QJL_SndSEPlay(SE_JUMP);
  const u32 m = ModelOf((s32)kind);
  GimmickScene_SetTranslation(w->set, m, start);
  GimmickScene_Show(w->set, m, TRUE);
  for (u32 a = 0; a < ANIMS; a++) GimmickScene_StopAnimation(w->set, m, a);
  w->modelKind = (s32)kind;
  w->start = *start;
  w->end = *end;
  w->height = height;
  w->frames = (u16)frames;
  w->counter = 0;
  return NewEvent(system, JumpEvent);
}

void SpVoskEvent_Appear(GameSystem *system, u32 flag, const VEC_Vec *pos) {
  SpVoskWork *w = WorkOf(system);
  if (!w) return;
  QJL_SndSEPlay(flag ? SE_APPEAR_OTHER : SE_APPEAR);
  const u32 m = flag ? 1 : 0;
  GimmickScene_SetTranslation(w->set, m, pos);
  GimmickScene_Show(w->set, m, TRUE);
  for (u32 a = 0; a < ANIMS; a++) GimmickScene_PlayAnimation(w->set, m, a, FALSE, 0);
}

GameEvent *SpVoskEvent_CreateWaitFrame(GameSystem *system, u32 kind) {
  SpVoskWork *w = WorkOf(system);
  if (!w) return nullptr;
  w->modelKind = (s32)kind;
  return NewEvent(system, WaitFrameEvent);
}

GameEvent *SpVoskEvent_CreateWaitAnimEnd(GameSystem *system, u32 kind) {
  SpVoskWork *w = WorkOf(system);
  if (!w) return nullptr;
  w->modelKind = (s32)kind;
  return NewEvent(system, WaitAnimEndEvent);
}

}  // namespace QZ_NS

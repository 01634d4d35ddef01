// The effect models around a special creature's appearance: gimmick A's
// scene of two models and the script events that jump one of them along
// an arc, make it appear and wait on its animation; gimmick B's chase of
// an actor along a recorded path, changing its look twice, and its sinking
// to the ground; gimmick C's effect that swaps one person for another;
// gimmick D's staged effect of four models.
#include "m2/sp_vosk_gimmick.h"

#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/actor_event.h"
#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_cruise_ruins.h"
#include "m2/field_exp_obj.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/g3d_curve.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_dt9.h"
#include "m2/gimmick_scene_models.h"
#include "m2/scrcmd_map_events.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/snd.h"

namespace QZ_NS {

// Each gimmick's Init makes a cleared work block, adds its scene to slot 0 and readies the models;
// its Update steps the animations, and its End frees the block and scene. The create calls store
// their parameters in that block and return an event whose callback looks the block up again on
// each run, ending at once if the zone's gimmick no longer matches. The staged effect differs in
// keeping its state in the event's own data. Gimmicks B and C hang a record of their own on the
// block, so the gimmick has to be checked before that record is cast.
QZ_MACHDATA static QJL_G3DSceneRes sSceneAResources[8];
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneAResources", sSceneAResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sSceneAAnimations[2][3];
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneAAnimations", sSceneAAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sSceneAActors[2] = {{0, 0, 0, sSceneAAnimations[0], 0},
                                                         {0, 0, 0, sSceneAAnimations[1], 0}};
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneAActors", sSceneAActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneA = {sSceneAResources, 0, sSceneAActors, 0};
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneA", sSceneA, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static QJL_G3DSceneRes sSceneBResources[8];
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneBResources", sSceneBResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sSceneBAnimations[8];
// One flat list cut into runs of 3, 3 and 2 by the actors' offsets 0, 3 and 6. SpVoskGimmickB_Init
// passes the same counts, so the two have to change together.
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneBAnimations", sSceneBAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sSceneBActors[3] = {{0, 0, 0, &sSceneBAnimations[0], 0},
                                                         {0, 0, 0, &sSceneBAnimations[3], 0},
                                                         {0, 0, 0, &sSceneBAnimations[6], 0}};
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneBActors", sSceneBActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneB = {sSceneBResources, 0, sSceneBActors, 0};
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneB", sSceneB, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static QJL_G3DSceneRes sSceneCResources[8];
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneCResources", sSceneCResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sSceneCAnimations[3][3];
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneCAnimations", sSceneCAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sSceneCActors[3] = {{0, 0, 0, sSceneCAnimations[0], 0},
                                                         {0, 0, 0, sSceneCAnimations[1], 0},
                                                         {0, 0, 0, sSceneCAnimations[2], 0}};
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneCActors", sSceneCActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneC = {sSceneCResources, 0, sSceneCActors, 0};
QZ_ASSET(QZ_GAME_CODE, "sp_vosk_gimmick_sSceneC", sSceneC, "ptr,u16*4,ptr,u16*4")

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
// In fx32 frames these are 34 and 5.
constexpr FX_fx32 kWaitFrameLong = 0x22000, kWaitFrameShort = 0x5000;

// Serves the jump, appear and wait calls, which gimmicks A and C share; under B or D it gives null
// and those calls do nothing.
SpVoskWork *WorkOf(GameSystem *system) {
  Field *field = system ? GSYS_GetField(system) : nullptr;
  if (!field || !(Field_CheckGimmickID(field, SP_VOSK_GIMMICK_A) || Field_CheckGimmickID(field, SP_VOSK_GIMMICK_C)))
    return nullptr;
  return (SpVoskWork *)Field_GetGimmickWorkBlock(field, WORK_BLOCK);
}

// Every kind other than 0 uses model 1.
u32 ModelOf(s32 kind) { return kind == 0 ? 0 : 1; }

BOOL JumpEvent(GameEvent *event, int *, void *) {
  SpVoskWork *w = WorkOf(GameEvent_GetGameSystem(event));
  if (!w) return TRUE;
  const u32 m = ModelOf(w->modelKind);
  // Counted up before placing, because SpVoskEvent_CreateJump has already put the model at the
  // start. With 3 frames the model is placed at steps 1, 2 and 3, and the third run, now at the
  // end point, finishes the event.
  w->counter++;
  const VEC_Vec p = GimmickArc_Position(&w->start, &w->end, w->height, w->counter, w->frames);
  GimmickScene_SetTranslation(w->set, m, &p);
  if (w->counter < w->frames) return FALSE;
  // Only kind 1 vanishes on landing; kind 0 stays in view where it came down.
  if (w->modelKind == 1) GimmickScene_Show(w->set, m, FALSE);
  return TRUE;
}

BOOL WaitFrameEvent(GameEvent *event, int *, void *) {
  SpVoskWork *w = WorkOf(GameEvent_GetGameSystem(event));
  if (!w) return TRUE;
  const FX_fx32 wanted = w->modelKind != 0 ? kWaitFrameLong : kWaitFrameShort;
  // A comparison with >= still ends the wait if playback has already gone past the wanted frame
  // when the event first runs.
  return FieldExpObj_GetAnmFrame(w->set, GIMMICK_SCENE_SLOT, ModelOf(w->modelKind), 0) >= wanted;
}

BOOL WaitAnimEndEvent(GameEvent *event, int *, void *) {
  SpVoskWork *w = WorkOf(GameEvent_GetGameSystem(event));
  // Only animation 0 is watched, though SpVoskEvent_Appear starts three.
  return !w || GimmickScene_IsDone(w->set, ModelOf(w->modelKind), 0);
}

// The cleared work block with its scene system and field.
SpVoskWork *NewWork(Field *field, HeapID heap) {
  auto *w = (SpVoskWork *)Field_AllocGimmickWorkBlock(field, WORK_BLOCK, heap, sizeof(SpVoskWork));
  if (!w) return nullptr;
  *w = SpVoskWork{};
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  return w;
}

// The set is asked from the field, since the block that holds the other pointer to it is already
// gone. Anything hanging on the block's record has to be freed before this call.
void FreeWork(Field *field) {
  Field_DeleteGimmickWorkBlock(field, WORK_BLOCK);
  FieldExpObj_FreeScene(Field_GetExpObjSystem(field), GIMMICK_SCENE_SLOT);
}

// These events carry no data of their own; they share modelKind and the rest of the work block, so
// creating a second one while the first still runs changes what the first works on.
GameEvent *NewEvent(GameSystem *system, GameEventFunc callback) {
  return GameEvent_Create(system, nullptr, callback, 0);
}

// Lives in the event's data, so FormEvent doesn't look up the gimmick's block.
struct FormWork {
  FieldExpObj *set;
  Field *field;
  s32 counter;
};

// Keeps the count between 0 and the row length: a negative entry gives 0, one above
// SP_VOSK_D_ANIMS is cut to it, and an unknown model has none.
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

// True only when every listed animation has finished, so the longest one sets the pace.
bool Finished(FieldExpObj *set, u32 model, std::initializer_list<u32> anms) {
  for (u32 a : anms)
    if (!GimmickScene_IsDone(set, model, a)) return false;
  return true;
}

// The three parts' models in their order.
constexpr u32 kFormParts[3] = {5, 3, 4};

// A sequence that does one step per run. The opening effect on model 2 comes first, then each part
// takes an odd step to start and an even step to wait, and last the three parts play their finale
// together. After step 11 is stored, the next run ends the event.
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
    // The value is tested before it is lowered, so starting at 60 the wait takes 61 runs: 60 down
    // to 1 stay here and 0 moves on.
    if (f->counter-- <= 0) *seq = 3;
    return FALSE;
  case 3: case 5: case 7: {
    // Steps 3, 5 and 7 give indices 0, 1 and 2, hence models 5, 3 and 4; the even steps subtract 4
    // to reach the same model as the step before them.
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
    // Animations 0 and 1 are stopped before 2 and 3 start on the same model. The next part begins
    // without waiting for 2 and 3 to finish.
    StopAllD(set, m);
    Start(set, m, {2, 3});
    // Only the last part sets the counter, which step 9 counts down before the finale.
    if (*seq == 8) f->counter = FORM_FINALE_WAIT;
    *seq += 1;
    return FALSE;
  }
  case 9:
    // Starting at 20, twenty runs return here and the twenty-first starts the finale.
    if (f->counter-- > 0) return FALSE;
    for (u32 m : kFormParts) {
      StopAllD(set, m);
      Start(set, m, {4, 5, 6});
    }
    QJL_SndSEPlay(SE_FORM_FINALE);
    *seq = 10;
    return FALSE;
  case 10:
    // The three parts started their finale in the same run, and model 5 alone is watched for its
    // end. The others are hidden with it, wherever they are in theirs.
    if (!Finished(set, 5, {4, 5, 6})) return FALSE;
    // Model 2 isn't among the parts and stays shown; SpVoskGimmick_HideActor2 removes it.
    for (u32 m : kFormParts) GimmickScene_Show(set, m, FALSE);
    *seq = 11;
    return FALSE;
  default: return TRUE;
  }
}

}  // namespace

void SpVoskGimmickD_Init(Field *field) {
  SpVoskWork *w = NewWork(field, Field_GetHeapID(field));
  if (!w) return;
  FieldExpObj_AddScene(w->set, &sSceneD, GIMMICK_SCENE_SLOT);
  // The count is clamped by DAnimCount, so a model's set-up can't reach past its row.
  for (u32 m = 0; m < SP_VOSK_D_MODELS; m++) GimmickScene_InitModel(w->set, m, DAnimCount(m), &sActorPositions[m], TRUE);
}

void SpVoskGimmickD_End(Field *field) {
  if (!Field_CheckGimmickID(field, SP_VOSK_GIMMICK_D)) return;
  FreeWork(field);
}

void SpVoskGimmickD_Update(Field *field) {
  if (Field_CheckGimmickID(field, SP_VOSK_GIMMICK_D)) FieldExpObj_StepAllAnimations(Field_GetExpObjSystem(field));
}

GameEvent *SpVoskGimmick_CallFormEvent(GameSystem *system) {
  Field *field = system ? GSYS_GetField(system) : nullptr;
  if (!field || !Field_CheckGimmickID(field, SP_VOSK_GIMMICK_D)) return nullptr;
  GameEvent *event = GameEvent_Create(system, nullptr, FormEvent, sizeof(FormWork));
  FormWork *f = (FormWork *)GameEvent_GetData(event);
  // The set is stored in the event now, so the event must not outlive the field it was created
  // for.
  f->set = Field_GetExpObjSystem(field);
  f->field = field;
  f->counter = 0;
  return event;
}

// Model 2 is the effect model in both B and D, and the two animations stopped here are the ones
// their code starts on it.
void SpVoskGimmick_HideActor2(GameSystem *system) {
  Field *field = system ? GSYS_GetField(system) : nullptr;
  if (!field || !(Field_CheckGimmickID(field, SP_VOSK_GIMMICK_B) || Field_CheckGimmickID(field, SP_VOSK_GIMMICK_D)))
    return;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  GimmickScene_Show(set, 2, FALSE);
  for (u32 a = 0; a < 2; a++) GimmickScene_StopAnimation(set, 2, a);
}

void SpVoskGimmickA_Init(Field *field) {
  SpVoskWork *w = NewWork(field, Field_GetHeapID(field));
  if (!w) return;
  LoadFieldExpandObjData(w->set, &sSceneA, GIMMICK_SCENE_SLOT);
  const VEC_Vec origin{0, 0, 0};
  // The origin is only a first position; the jump and appear calls move a model before showing it.
  for (u32 m = 0; m < 2; m++) GimmickScene_InitModel(w->set, m, ANIMS, &origin, TRUE);
}

void SpVoskGimmickA_End(Field *field) {
  if (!Field_CheckGimmickID(field, SP_VOSK_GIMMICK_A)) return;
  FreeWork(field);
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
  // Moved before it is shown, so the model doesn't appear for a moment at its last position.
  GimmickScene_SetTranslation(w->set, m, start);
  GimmickScene_Show(w->set, m, TRUE);
  // The model travels with its three animations stopped; SpVoskEvent_Appear is what plays them.
  for (u32 a = 0; a < ANIMS; a++) GimmickScene_StopAnimation(w->set, m, a);
  w->modelKind = (s32)kind;
  // Both points are copied, so the caller's vectors needn't outlive this call. The frame count is
  // kept in 16 bits and has to fit them.
  w->start = *start;
  w->end = *end;
  w->height = height;
  w->frames = (u16)frames;
  w->counter = 0;
  return NewEvent(system, JumpEvent);
}

// Takes effect at once and returns no event. To wait for it, follow with one of the two wait
// events, passing kind 0 for a zero flag and 1 otherwise so that they look at the same model.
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
  // Overwrites the kind a jump may have left behind, so create this only after the jump event has
  // ended.
  w->modelKind = (s32)kind;
  return NewEvent(system, WaitFrameEvent);
}

GameEvent *SpVoskEvent_CreateWaitAnimEnd(GameSystem *system, u32 kind) {
  SpVoskWork *w = WorkOf(system);
  if (!w) return nullptr;
  w->modelKind = (s32)kind;
  return NewEvent(system, WaitAnimEndEvent);
}

// ---------------------------------------------------------------- gimmick B: the chase

namespace {

enum : u32 {
  MOVED_BY_GIMMICK = 0x8000,
  PATH_ARC = 305,
  PATH_MEMBER = 3,
  PATH_WINDOW = 10,
  PATH_FIRST_LOOK_FRAME = 554,
  PATH_SECOND_LOOK_FRAME = 835,
  LOOK_AFTER_FIRST = 374,
  LOOK_AFTER_SECOND = 123,
  HEAP_TAIL = 0x8000,
};
// In frames these are 1, 12 and 15; kSinkStep is one unit of height per run.
constexpr FX_fx32 kOneFrame = 0x1000, kLookChangeFrame = 0xC000, kSwapFrame = 0xF000, kSinkStep = 0x1000;
constexpr FX_fx32 kSinkX = 0x58000, kSinkZ = 0x78000;

SpVoskWork *WorkOfField(Field *field, s32 gimmick) {
  if (!field || !Field_CheckGimmickID(field, gimmick)) return nullptr;
  return (SpVoskWork *)Field_GetGimmickWorkBlock(field, WORK_BLOCK);
}

// Checks for gimmick B first, because under gimmick C the same record field holds a different
// type.
SpVoskPath *PathOf(Field *field) {
  SpVoskWork *w = WorkOfField(field, SP_VOSK_GIMMICK_B);
  return w ? (SpVoskPath *)w->record : nullptr;
}

// The curve gives offsets, not places: they are added to the position the actor had when the chase
// began. A base x of 0x58000 and an offset of 0x2000 give 0x5A000.
void PlaceOnCurve(SpVoskPath *p) {
  VEC_Vec t{0, 0, 0};
  QJL_G3DCurveGetNowTranslation(p->curve, &t);
  VEC_Vec at{p->base.x + t.x, p->base.y + t.y, p->base.z + t.z};
  SetActorWPosValue(p->actor, &at);
}

// Clearing the pointer makes a second call harmless, which StartChase and End rely on.
void FreeCurve(SpVoskPath *p) {
  if (p->curve) QJL_G3DCurveFree(p->curve);
  p->curve = nullptr;
}

void MoveToActor(FieldExpObj *set, u32 model, FieldActor *actor) {
  VEC_Vec at;
  CopyActorWPos(actor, &at);
  GimmickScene_SetTranslation(set, model, &at);
}

void PathStep(SpVoskWork *w, SpVoskPath *p) {
  if (p->state != 1) return;
  // A non-zero result means the curve has run out. The actor stays where the last step put it and
  // keeps its movement flag; SpVoskGimmick_DropActor's task clears the flag later.
  if (QJL_G3DCurveFrameStepLoop(p->curve, kOneFrame)) {
    FreeCurve(p);
    p->state = 0;
  } else {
    PlaceOnCurve(p);
    // While a change of look is under way, the effect model is moved to the actor each step so
    // that it covers the actor.
    if (p->lookChanges != 0) {
      MoveToActor(w->set, 2, p->actor);
      // An exact match picks the single frame on which the look is exchanged. It depends on the
      // effect playing from frame 0 in whole frames; a fractional step could pass over 12.
      if (FieldExpObj_GetAnmFrame(w->set, GIMMICK_SCENE_SLOT, 2, 0) == kLookChangeFrame) {
        FldAct_UpdateBlInfoForNewObjCode(p->actor, p->lookChanges == 2 ? LOOK_AFTER_FIRST : LOOK_AFTER_SECOND);
        SetActorMovementFlag(p->actor, MOVED_BY_GIMMICK);
      }
      if (GimmickScene_IsDone(w->set, 2, 0)) {
        GimmickScene_Show(w->set, 2, FALSE);
        // Back to zero, so that the second change adds up to 1 and isn't mistaken for the first.
        p->lookChanges = 0;
      }
    }
    // Turns the fx32 position into a whole frame number: 0x22A000 gives 554.
    const s32 f = QJL_G3DCurveGetNowFrame(p->curve) / kOneFrame;
    if (f == PATH_FIRST_LOOK_FRAME || f == PATH_SECOND_LOOK_FRAME) {
      // The value tells the changes apart: 2 after frame 554 leads to look 374, and 1 after frame
      // 835 leads to look 123.
      p->lookChanges += f == PATH_FIRST_LOOK_FRAME ? 2 : 1;
      MoveToActor(w->set, 2, p->actor);
      GimmickScene_Show(w->set, 2, TRUE);
      Start(w->set, 2, {0, 1});
    }
  }
  FldAct_InvokeUpdateCallback(p->actor);
}

// Copied into the task's own storage, so the sinking doesn't depend on the gimmick's record.
struct SinkTask {
  FieldActor *actor;
  VEC_Vec start;
  VEC_Vec target;
};
// 32 is an 8-byte pointer plus two vectors of 12 bytes, so this holds only where pointers are 8
// bytes wide.
static_assert(sizeof(SinkTask) == 32, "the sinking task's data");

u32 SinkTaskRun(void *data) {
  SinkTask *t = (SinkTask *)data;
  VEC_Vec at;
  CopyActorWPos(t->actor, &at);
  // Only the height changes while sinking. From y 0x2800 to a target of 0 the runs give 0x1800,
  // 0x800 and -0x800; the fourth finds the actor below the target and goes on to the exact
  // placement.
  if (t->target.y < at.y) {
    at.y -= kSinkStep;
    SetActorWPosValue(t->actor, &at);
    return 0;
  }
  // Corrects an overshoot of less than one unit and moves x and z to the target in the same step,
  // keeping the facing. Only then is the actor released from the gimmick's control.
  SetActorWPosAll(t->actor, &t->target, GetActorFaceDir(t->actor));
  ClearActorMovementFlag(t->actor, MOVED_BY_GIMMICK);
  return 1;
}

}  // namespace

void SpVoskGimmickB_Init(Field *field) {
  SpVoskWork *w = NewWork(field, Field_GetHeapID(field));
  if (!w) return;
  FieldExpObj_AddScene(w->set, &sSceneB, GIMMICK_SCENE_SLOT);
  const VEC_Vec origin{0, 0, 0};
  for (u32 m = 0; m < 3; m++) GimmickScene_InitModel(w->set, m, m < 2 ? (u32)ANIMS : 2u, &origin, TRUE);
  auto *p = (SpVoskPath *)QJL_HeapAlloc((HeapID)(Field_GetHeapID(field) | HEAP_TAIL), sizeof(SpVoskPath), TRUE);
  *p = SpVoskPath{};
  w->record = p;
}

void SpVoskGimmickB_End(Field *field) {
  SpVoskWork *w = WorkOfField(field, SP_VOSK_GIMMICK_B);
  if (!w) return;
  // A chase cut short by the tear-down lets its curve go with the record.
  if (auto *p = (SpVoskPath *)w->record) {
    // The curve was created over the buffer inside the record, so it goes first, then the record,
    // then the block that points to it.
    FreeCurve(p);
    QJL_HeapFree(p);
  }
  FreeWork(field);
}

void SpVoskGimmickB_Update(Field *field) {
  SpVoskWork *w = WorkOfField(field, SP_VOSK_GIMMICK_B);
  if (!w) return;
  // The chase runs before the animations are stepped, so an effect started in this frame is also
  // advanced in it.
  if (auto *p = (SpVoskPath *)w->record) PathStep(w, p);
  FieldExpObj_StepAllAnimations(w->set);
}

void SpVoskGimmick_StartChase(Field *field, u16 actorId) {
  SpVoskPath *p = PathOf(field);
  // A chase already running is left alone; a second start has no effect until the first has ended.
  if (!p || p->state != 0) return;
  FreeCurve(p);
  p->curve = QJL_G3DCurveCreateToLoadBuffer(Field_GetHeapID(field), PATH_ARC, PATH_MEMBER, PATH_WINDOW,
                                            p->curveBuffer, sizeof p->curveBuffer);
  if (!p->curve) return;
  FieldActor *actor = FindFieldActor(Field_GetActorSystem(field), actorId);
  if (!actor) {
    // Nobody to chase: the curve isn't kept for a later start to leak.
    FreeCurve(p);
    return;
  }
  p->actor = actor;
  SetActorMovementFlag(actor, MOVED_BY_GIMMICK);
  // The base has to be taken before the first placement, since PlaceOnCurve moves the actor that
  // it is read from.
  CopyActorWPos(actor, &p->base);
  PlaceOnCurve(p);
  p->state = 1;
  p->lookChanges = 0;
}

// Also true before any chase has started and outside gimmick B, so wait on it only after
// StartChase.
BOOL SpVoskGimmick_IsChaseDone(Field *field) {
  SpVoskPath *p = PathOf(field);
  return !p || p->state == 0;
}

void SpVoskGimmick_DropActor(Field *field) {
  SpVoskPath *p = PathOf(field);
  // The actor is known only from an earlier StartChase, and it is kept in the record after the
  // chase ends.
  if (!p || !p->actor) return;
  SinkTask t{p->actor, {}, {kSinkX, 0, kSinkZ}};
  CopyActorWPos(p->actor, &t.start);
  // The ground height is looked up at the landing spot, x 88 and z 120, not below the actor. The 0
  // set above remains if the call writes no height.
  GetHeightFromMap(p->actor, &t.target, &t.target.y);
  FieldTask *task = FieldTask_Create(Field_GetHeapID(field), sizeof(SinkTask), SinkTaskRun);
  if (!task) return;
  *(SinkTask *)FieldTask_GetData(task) = t;
  FieldTaskManager_AddTask(Field_GetTaskManager(field), task, nullptr);
}

// ---------------------------------------------------------------- gimmick C: the swap

namespace {

BOOL SwapEvent(GameEvent *event, int *, void *) {
  GameSystem *system = GameEvent_GetGameSystem(event);
  Field *field = system ? GSYS_GetField(system) : nullptr;
  SpVoskWork *w = WorkOfField(field, SP_VOSK_GIMMICK_C);
  if (!w || !w->record) return TRUE;
  const SpVoskSwap *swap = (const SpVoskSwap *)w->record;
  // An exact match so that the exchange happens on one frame of the effect, played from frame 0 by
  // SpVoskEvent_CreateAppear. Deleting and spawning are independent: if the old actor isn't found,
  // the new person still comes.
  if (FieldExpObj_GetAnmFrame(w->set, GIMMICK_SCENE_SLOT, 2, 0) == kSwapFrame) {
    FldActSys *actors = Field_GetActorSystem(field);
    if (FieldActor *gone = FindFieldActor(actors, (u16)swap->actorId)) DeleteActor(gone);
    GameData *gd = GSYS_GetGameData(system);
    EventData *ed = GameData_GetEventData(gd);
    const u32 count = ed ? GetZoneNPCsCount(ed) : 0;
    if (count) {
      FieldActor *comer = SpawnZoneNPCByUID(actors, GetZoneNPCs(ed), Field_GetPlayerStateZoneID(field), count,
                                            GameData_GetEventWork(gd), (u16)swap->personId);
      // The newcomer is held still from the moment it is spawned; nothing in this event lets it
      // move again.
      if (comer) DisableActorMovement(comer);
    }
  }
  // The event outlasts the exchange and ends when animation 0 of the effect does.
  return GimmickScene_IsDone(w->set, 2, 0);
}

}  // namespace

void SpVoskGimmickC_Init(Field *field) {
  const HeapID tail = (HeapID)(Field_GetHeapID(field) | HEAP_TAIL);
  SpVoskWork *w = NewWork(field, tail);
  if (!w) return;
  FieldExpObj_AddScene(w->set, &sSceneC, GIMMICK_SCENE_SLOT);
  const VEC_Vec origin{0, 0, 0};
  // Models 0 and 1 serve the jump and appear calls shared with gimmick A, and model 2 is the
  // exchange effect.
  for (u32 m = 0; m < 3; m++) GimmickScene_InitModel(w->set, m, ANIMS, &origin, TRUE);
  // The result isn't tested here; the users of the record check it for null and then do without
  // the exchange.
  w->record = QJL_HeapAlloc(tail, sizeof(SpVoskSwap), TRUE);
}

void SpVoskGimmickC_End(Field *field) {
  SpVoskWork *w = WorkOfField(field, SP_VOSK_GIMMICK_C);
  if (!w) return;
  if (w->record) QJL_HeapFree(w->record);
  FreeWork(field);
}

void SpVoskGimmickC_Update(Field *field) {
  if (Field_CheckGimmickID(field, SP_VOSK_GIMMICK_C)) FieldExpObj_StepAllAnimations(Field_GetExpObjSystem(field));
}

GameEvent *SpVoskEvent_CreateAppear(GameSystem *system, const VEC_Vec *pos, u32 actor, u32 person) {
  SpVoskWork *w = WorkOfField(system ? GSYS_GetField(system) : nullptr, SP_VOSK_GIMMICK_C);
  if (!w || !w->record) return nullptr;
  auto *swap = (SpVoskSwap *)w->record;
  // Stored as signed 16-bit and read back as unsigned, which keeps the bits: 0xFFFF becomes -1 and
  // then 0xFFFF again.
  swap->actorId = (s16)actor;
  swap->personId = (s16)person;
  GimmickScene_SetTranslation(w->set, 2, pos);
  GimmickScene_Show(w->set, 2, TRUE);
  for (u32 a = 0; a < ANIMS; a++) GimmickScene_PlayAnimation(w->set, 2, a, FALSE, 0);
  return NewEvent(system, SwapEvent);
}

}  // namespace QZ_NS

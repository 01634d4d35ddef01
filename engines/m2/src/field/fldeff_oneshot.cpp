// One-shot and marker effects: the emotion bubble over an actor, rock smash
// and cut debris, the cover of a hiding actor, the festival sparkles, and
// the leaves that fall from a leaf pile.
#include "m2/fldeff_oneshot.h"

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "g3d/g3d_glb.h"
#include "g3d/g3d_mdl.h"
#include "g3d/g3d_obj.h"
#include "host/asset.h"

#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_g3d_obj.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/field_actor_grid.h"
#include "m2/leaf_pile.h"
#include "m2/main.h"
#include "m2/snd.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Runs short effects and markers as field effect tasks over resources that are loaded once per
// kind. Rock smash and cut build a private AnimatedModel for each task and delete the task when
// its animations stop. Bubbles, covers and sparkles draw through actors or objects shared by their
// kind, so what differs between tasks lives in the task's work. Bubbles and covers also record
// their actor's identity and check it before they read the actor again. The falling leaves stand
// apart: a plain task owns its resource group and frees it after the last frame.
enum : FX_fx32 { ONE = 0x1000 };
// The MDL and ANM values are member numbers in the archive that FieldEffects_GetArc returns.
enum : u32 {
  MDL_ROCK_SMASH = 77,
  MDL_CUT = 82,
  MDL_LEAVES_FALL = 97,
  ANM_LEAVES_FALL = 133,
  SE_LEAVES_FALL = 2174,
  ROCK_SMASH_VBLANK_PRIORITY = 10,
};

// ---------------------------------------------------------------- ROM tables

QZ_MACHDATA static u32 EMOTION_BUBBLE_MODEL_FILES[EMOTION_BUBBLE_TYPES];
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_EMOTION_BUBBLE_MODEL_FILES", EMOTION_BUBBLE_MODEL_FILES, "u32")
QZ_MACHDATA static u16 ROCK_SMASH_ANM_IDS[ROCK_SMASH_ANMS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_ROCK_SMASH_ANM_IDS", ROCK_SMASH_ANM_IDS, "u16")
QZ_MACHDATA static u16 CUT_ANM_FILE_IDS[CUT_ANMS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_CUT_ANM_FILE_IDS", CUT_ANM_FILE_IDS, "u16")
struct HideResId {
  // The table is loaded as pairs of u16, so the order and size of these two members must match
  // that layout.
  u16 model, anm;
};
QZ_MACHDATA static HideResId HIDE_RES_IDS[HIDE_TYPES];
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_HIDE_RES_IDS", HIDE_RES_IDS, "u16*2")
QZ_MACHDATA static u32 HIDE_SE_IDS[HIDE_TYPES];
QZ_ASSET(QZ_GAME_CODE, "fldeff_oneshot_HIDE_SE_IDS", HIDE_SE_IDS, "u32")

// The sparkle's model and animation, as the program gives them.
struct FesSparkleSpec {
  // Code that uses this count caps it at 1, the length of anms; a longer list needs those caps
  // raised too.
  u8 anmCount;
  u16 model;
  u16 anms[1];
};
QZ_MACHDATA static FesSparkleSpec FES_SPARKLE_SPEC = {1, 99, {158}};

// ---------------------------------------------------------------- shared steps

static void Nothing(FldEffTask *, void *) {}

// Draws unrotated at scale 1.0 and skips a null actor, so a model that failed to load shows
// nothing.
static void DrawCulled(QJL_G3DActor *actor, const VEC_Vec *pos) {
  if (!actor) return;
  QJL_G3DObjStatus st;
  st.trans = *pos;
  st.scale = {ONE, ONE, ONE};
  MTX_Identity33(&st.rotate);
  QJL_G3DSysDrawObjBBoxCull(actor, &st);
}

// Upload is FALSE for animations and for the rock smash model, whose textures wait for
// RockSmash_Upload.
static QJL_G3DRes *ReadRes(FieldEffects *effects, u32 member, BOOL upload) {
  QJL_G3DRes *res = QJL_G3DSysReadArcToolResource(FieldEffects_GetArc(effects), member);
  if (res && upload) QJL_G3DResUploadTexData(res);
  return res;
}

// The flag must tell whether the texture data was really uploaded, since it decides whether that
// data is released before the resource.
static void FreeRes(QJL_G3DRes *res, BOOL uploaded) {
  if (!res) return;
  if (uploaded) QJL_G3DResFreeTexData(res);
  QJL_G3DResFree(res);
}

// A model of `mdlRes` with one animation of each resource, all bound.
static void MakeAnimated(AnimatedModel *m, QJL_G3DRes *mdlRes, QJL_G3DRes *const *anims, u32 count) {
  *m = {};
  m->mdl = mdlRes ? QJL_G3DMdlCreate(mdlRes, 0, mdlRes) : nullptr;
  // The struct is already cleared here, so a missing model leaves a null actor. StepAll then
  // reports nothing running, and the rock smash or cut task deletes itself on its first update.
  if (!m->mdl) return;
  for (u32 i = 0; i < count; i++) m->anms[i] = anims[i] ? QJL_G3DAnmCreate(m->mdl, anims[i], 0) : nullptr;
  m->actor = QJL_G3DActorCreate(m->mdl, m->anms, (u16)count);
  for (u16 i = 0; m->actor && i < count; i++)
    if (m->anms[i]) QJL_G3DActorBindAnm(m->actor, i);
}

// Count must equal the one given to MakeAnimated, or animations are left behind. The actor goes
// first because it uses the animations and the model; the final clear means a second call finds
// nothing to free.
static void FreeAnimated(AnimatedModel *m, u32 count) {
  if (m->actor) QJL_G3DActorFree(m->actor);
  for (u32 i = 0; i < count; i++)
    if (m->anms[i]) QJL_G3DAnmFree(m->anms[i]);
  if (m->mdl) QJL_G3DMdlFree(m->mdl);
  *m = {};
}

// Steps every bound animation once; whether any still runs.
static BOOL StepAll(AnimatedModel *m, u32 count) {
  // The loop does not stop at the first running animation, because the others would then miss
  // their step. The effect lasts as long as its longest animation.
  BOOL running = FALSE;
  for (u16 i = 0; m->actor && i < count; i++)
    if (m->anms[i] && QJL_G3DActorStepAnmFrame(m->actor, i, ONE)) running = TRUE;
  return running;
}

// ---------------------------------------------------------------- emotion bubble

void *FldeffEmotionBubble_Create(FieldEffects *effects, HeapID heap) {
  EmotionBubbleRes *r = (EmotionBubbleRes *)QJL_HeapAlloc(heap, sizeof(EmotionBubbleRes), TRUE);
  r->effects = effects;
  // Depth shift in whole units, applied by Bubble_Draw.
  r->bias = 4;
  for (u32 i = 0; i < EMOTION_BUBBLE_TYPES; i++) {
    r->res[i] = ReadRes(effects, EMOTION_BUBBLE_MODEL_FILES[i], TRUE);
    r->mdl[i] = r->res[i] ? QJL_G3DMdlCreate(r->res[i], 0, r->res[i]) : nullptr;
    // Fog is switched off in the loaded model itself, so it applies to every bubble of this type.
    if (r->mdl[i] && r->mdl[i]->renderObj && r->mdl[i]->renderObj->resMdl)
      QVS_G3dMdlSetMdlFogEnableFlagAll(r->mdl[i]->renderObj->resMdl, FALSE);
    r->actor[i] = r->mdl[i] ? QJL_G3DActorCreate(r->mdl[i], nullptr, 0) : nullptr;
  }
  return r;
}

void FldeffEmotionBubble_Delete(FieldEffects *, void *data) {
  EmotionBubbleRes *r = (EmotionBubbleRes *)data;
  if (!r) return;
  for (u32 i = 0; i < EMOTION_BUBBLE_TYPES; i++) {
    // Actor, model and resource go in that order, each before the thing it was made from.
    if (r->actor[i]) QJL_G3DActorFree(r->actor[i]);
    if (r->mdl[i]) QJL_G3DMdlFree(r->mdl[i]);
    FreeRes(r->res[i], TRUE);
  }
  QJL_HeapFree(r);
}

// The bubble's rise: up 6, 10, 12, 12, 10, 6 and back to 0, then 30 frames held.
static void Bubble_Animate(EmotionBubbleWork *w) {
  if (w->phase == 0) {
    w->offset += w->speed;
    // The rise ends on an exact 0, so the starting speed must bring the sum back there. From 6,
    // the steps 6, 4, 2, 0, -2, -4, -6 do so on the seventh call. From 6.5 the offset would go
    // from 3.5 to -4, miss 0 and keep falling.
    if (w->offset != 0) {
      w->speed -= 2 * ONE;
    } else {
      w->speed = 0;
      w->phase = 1;
    }
  } else if (w->phase == 1 && ++w->hold >= 30) {
    // Reached on the 30th call of the hold, the 37th overall. Phase 2 matches neither branch, so
    // further calls change nothing.
    w->phase = 2;
    w->finished = 1;
  }
}

// The actor's position raised along the screen's up direction.
static void Bubble_Place(FldEffTask *t, EmotionBubbleWork *w) {
  VEC_Vec at;
  CopyActorWPos(w->actor, &at);
  // The bubble sits 22 units above the actor's position plus the rise: 28 after the first step and
  // 34 at the top.
  const FX_fx32 h = w->offset + 22 * ONE;
  // World up is the fallback when there is no field or camera.
  VEC_Vec up = {0, ONE, 0};
  if (const QJL_G3DCamera *camera = w->field ? w->field->g3dCamera : nullptr) {
    const QJL_G3DLookAt &l = camera->lookAt;
    // Back points from the target to the camera, and two cross products give the up direction
    // square to the view. For a camera raised 45 degrees on the +z side, back is about (0, 0.71,
    // 0.71), side (1, 0, 0) and up (0, 0.71, -0.71). A height of 28 then moves the bubble about 20
    // units up and 20 away along z. The last product needs no normalizing, since back and side are
    // perpendicular unit vectors.
    VEC_Vec back = {l.position.x - l.target.x, l.position.y - l.target.y, l.position.z - l.target.z}, side;
    VEC_Normalize(&back, &back);
    VEC_CrossProduct(&l.up, &back, &side);
    VEC_Normalize(&side, &side);
    VEC_CrossProduct(&back, &side, &up);
  }
  at.x += FX_Mul(up.x, h);
  at.y += FX_Mul(up.y, h);
  at.z += FX_Mul(up.z, h);
  FieldEffects_SetObjectPos(t, &at);
}

struct BubbleStart {
  EmotionBubbleRes *res;
  FieldActor *actor;
  u32 type, sound;
};

static void Bubble_Init(FldEffTask *t, void *work) {
  EmotionBubbleWork *w = (EmotionBubbleWork *)work;
  const BubbleStart *s = (const BubbleStart *)FieldEffects_GetObjectParam(t);
  w->res = s->res;
  w->actor = s->actor;
  // The remainder keeps the index inside the resource arrays. StartBubble tests the raw type for
  // its sound, so an out-of-range type shows a bubble but stays silent.
  w->type = s->type % EMOTION_BUBBLE_TYPES;
  w->sound = s->sound;
  w->field = FieldEffects_GetField(w->res->effects);
  // The recorded identity lets later updates notice that the pointer no longer stands for the same
  // actor.
  FldAct_GetIdentity(w->actor, w->identity);
  w->speed = 6 * ONE;
  // The task was created without a position, so an update is requested to place the bubble. The
  // actor, identity, field and speed have to be set before this call.
  FieldEffects_UpdateObject(t);
}

static void Bubble_UpdateStaying(FldEffTask *t, void *work) {
  EmotionBubbleWork *w = (EmotionBubbleWork *)work;
  // This variant reports the end through finished but does not delete its task; that is left to
  // the holder of the returned pointer.
  if (!FldAct_CheckIdentity(w->actor, w->identity)) {
    w->finished = 1;  // the actor went: it stays where it was
    return;
  }
  Bubble_Animate(w);
  Bubble_Place(t, w);
}

static void Bubble_UpdateAutoEnd(FldEffTask *t, void *work) {
  EmotionBubbleWork *w = (EmotionBubbleWork *)work;
  // The finished flag takes effect one update after Bubble_Animate sets it. The identity test must
  // come before Bubble_Place, which reads the actor's position.
  if (w->finished || !FldAct_CheckIdentity(w->actor, w->identity)) {
    FieldEffects_DeleteObject(t);
    return;
  }
  Bubble_Animate(w);
  Bubble_Place(t, w);
}

static void Bubble_Draw(FldEffTask *t, void *work) {
  EmotionBubbleWork *w = (EmotionBubbleWork *)work;
  QJL_G3DActor *actor = w->res->actor[w->type];
  if (!actor) return;
  const MTX_Mtx44 saved = *QVS_G3dGlbGetProjectionMtx();
  MTX_Mtx44 biased = saved;
  // Adding m[2][2] times the bias to the z translation gives the clip depth of a point 4 units
  // nearer the camera: eye z -100 gets the depth term of -96. The x, y and w terms are untouched,
  // so the bubble keeps its place and size on screen but wins against geometry slightly in front
  // of it.
  biased.m[3][2] += FX_Mul(saved.m[2][2], (FX_fx32)w->res->bias * ONE);
  QVS_G3dGlbSetProjectionMtx(&biased);
  QVS_G3dGlbFlushP();
  VEC_Vec at;
  FieldEffects_GetObjectPos(t, &at);
  DrawCulled(actor, &at);
  // The projection is global state, so without this restore and flush later draws would carry the
  // bubble's depth shift.
  QVS_G3dGlbSetProjectionMtx(&saved);
  QVS_G3dGlbFlushP();
}

// The exit slot is empty because the actor and model belong to the kind's resources. The two
// bubble tables differ in their update step alone.
QZ_MACHDATA FldEffTaskVTable EMOTION_BUBBLE_TASK_VTABLE = {sizeof(EmotionBubbleWork), Bubble_Init, Nothing,
                                                           Bubble_UpdateStaying, Bubble_Draw};
QZ_MACHDATA FldEffTaskVTable EMOTION_BUBBLE_AUTO_END_TASK_VTABLE = {sizeof(EmotionBubbleWork), Bubble_Init, Nothing,
                                                                    Bubble_UpdateAutoEnd, Bubble_Draw};

static FldEffTask *StartBubble(FieldEffects *effects, FieldActor *actor, u32 type, u32 sound,
                               const FldEffTaskVTable *vtable) {
  EmotionBubbleRes *res = (EmotionBubbleRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_EMOTION_BUBBLE);
  if (!res || !actor) return nullptr;
  if (sound == 1) {
    // A 0 entry means that the type has no sound. A sound argument other than 1 is stored in the
    // work but plays nothing here.
    static constexpr u16 kSounds[EMOTION_BUBBLE_TYPES] = {1656, 1839, 1840, 0};
    if (type < EMOTION_BUBBLE_TYPES && kSounds[type]) QJL_SndSEPlay(kSounds[type]);
  }
  BubbleStart s = {res, actor, type, sound};
  return FieldEffects_TCBCreate(effects, vtable, nullptr, 0, &s, 0);
}

FldEffTask *FldeffEmotionBubble_SetActor(FieldEffects *effects, FieldActor *actor, u32 type, BOOL sound) {
  // Folding the flag to 0 or 1 matters because StartBubble compares with exactly 1.
  return StartBubble(effects, actor, type, sound ? 1 : 0, &EMOTION_BUBBLE_TASK_VTABLE);
}

FldEffTask *FldeffEmotionBubble_StartHeld(FieldEffects *effects, FieldActor *actor, u32 type, u32 sound) {
  return StartBubble(effects, actor, type, sound, &EMOTION_BUBBLE_AUTO_END_TASK_VTABLE);
}

BOOL FldeffEmotionBubble_IsFinished(FldEffTask *bubble) {
  const EmotionBubbleWork *w = (const EmotionBubbleWork *)FieldEffects_GetObjectWork(bubble);
  // Missing work counts as finished, so a caller waiting on a bubble that failed to start moves
  // on.
  return w ? w->finished : TRUE;
}

// ---------------------------------------------------------------- rock smash

static void RockSmash_Upload(QJL_TCB *task, void *work) {
  // Runs once from the vertical blank list, then removes itself. Clearing r->vblank tells
  // FldeffRockSmash_Delete that no task is left to remove.
  RockSmashRes *r = (RockSmashRes *)work;
  if (r->mdlRes && !r->uploaded) QJL_G3DResUploadTexData(r->mdlRes);
  r->uploaded = 1;
  QJL_TCBRemove(task);
  r->vblank = nullptr;
}

void *FldeffRockSmash_Create(FieldEffects *effects, HeapID heap) {
  RockSmashRes *r = (RockSmashRes *)QJL_HeapAlloc(heap, sizeof(RockSmashRes), TRUE);
  r->effects = effects;
  r->mdlRes = ReadRes(effects, MDL_ROCK_SMASH, FALSE);
  for (u32 i = 0; i < ROCK_SMASH_ANMS; i++) r->anims[i] = ReadRes(effects, ROCK_SMASH_ANM_IDS[i], FALSE);
  r->vblank = QJL_VBlankTCBAdd(RockSmash_Upload, r, ROCK_SMASH_VBLANK_PRIORITY);
  return r;
}

void FldeffRockSmash_Delete(FieldEffects *, void *data) {
  RockSmashRes *r = (RockSmashRes *)data;
  if (!r) return;
  // If the kind is unloaded before the upload ran, the pending task must go first, or it would
  // later work on the freed block.
  if (r->vblank) QJL_TCBRemove(r->vblank);
  for (QJL_G3DRes *a : r->anims) FreeRes(a, FALSE);
  // The uploaded flag covers both cases, since an early unload has no texture data to release.
  FreeRes(r->mdlRes, r->uploaded);
  QJL_HeapFree(r);
}

static void RockSmash_Init(FldEffTask *t, void *work) {
  RockSmashRes *r = (RockSmashRes *)FieldEffects_GetObjectParam(t);
  MakeAnimated((AnimatedModel *)work, r->mdlRes, r->anims, ROCK_SMASH_ANMS);
}
static void RockSmash_Exit(FldEffTask *, void *work) { FreeAnimated((AnimatedModel *)work, ROCK_SMASH_ANMS); }
static void RockSmash_Update(FldEffTask *t, void *work) {
  // Deletion comes when no animation advances any more, so the debris needs no caller to end it.
  if (!StepAll((AnimatedModel *)work, ROCK_SMASH_ANMS)) FieldEffects_DeleteObject(t);
}
// Serves both rock smash and cut, and works because the work of both tasks is an AnimatedModel and
// nothing else.
static void Animated_Draw(FldEffTask *t, void *work) {
  VEC_Vec at;
  FieldEffects_GetObjectPos(t, &at);
  DrawCulled(((AnimatedModel *)work)->actor, &at);
}

QZ_MACHDATA FldEffTaskVTable ROCK_SMASH_TASK_VTABLE = {sizeof(AnimatedModel), RockSmash_Init, RockSmash_Exit,
                                                       RockSmash_Update, Animated_Draw};

void FldeffRockSmash_Start(FieldActor *actor, FieldEffects *effects) {
  if (!actor || !effects) return;
  const u32 kind = FLDEFF_KIND_ROCK_SMASH;
  // This start loads its kind on demand, while the others here give up when the resources are
  // absent. The handle must be fetched after the load.
  if (!FieldEffects_IsLoaded(effects, kind)) FieldEffects_Load(effects, &kind, 1);
  RockSmashRes *res = (RockSmashRes *)FieldEffects_GetHandleData(effects, kind);
  if (!res) return;
  VEC_Vec at;
  CopyActorWPos(actor, &at);
  // The debris is placed 1 unit up and 12 along +z from the actor's position.
  at.y += ONE;
  at.z += 12 * ONE;
  FieldEffects_TCBCreate(effects, &ROCK_SMASH_TASK_VTABLE, &at, 0, res, 0);
}

// ---------------------------------------------------------------- cut

void *FldeffCut_Create(FieldEffects *effects, HeapID heap) {
  CutRes *r = (CutRes *)QJL_HeapAlloc(heap, sizeof(CutRes), TRUE);
  r->effects = effects;
  r->mdlRes = ReadRes(effects, MDL_CUT, TRUE);
  for (u32 i = 0; i < CUT_ANMS; i++) r->anims[i] = ReadRes(effects, CUT_ANM_FILE_IDS[i], FALSE);
  return r;
}

void FldeffCut_Delete(FieldEffects *, void *data) {
  CutRes *r = (CutRes *)data;
  if (!r) return;
  for (QJL_G3DRes *a : r->anims) FreeRes(a, FALSE);
  FreeRes(r->mdlRes, TRUE);
  QJL_HeapFree(r);
}

static void Cut_Init(FldEffTask *t, void *work) {
  CutRes *r = (CutRes *)FieldEffects_GetObjectParam(t);
  MakeAnimated((AnimatedModel *)work, r->mdlRes, r->anims, CUT_ANMS);
}
static void Cut_Exit(FldEffTask *, void *work) { FreeAnimated((AnimatedModel *)work, CUT_ANMS); }
static void Cut_Update(FldEffTask *t, void *work) {
  if (!StepAll((AnimatedModel *)work, CUT_ANMS)) FieldEffects_DeleteObject(t);
}

QZ_MACHDATA FldEffTaskVTable CUT_TASK_VTABLE = {sizeof(AnimatedModel), Cut_Init, Cut_Exit, Cut_Update, Animated_Draw};

FldEffTask *FldeffCut_Start(FieldActor *actor, FieldEffects *effects) {
  CutRes *res = (CutRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_CUT);
  if (!res || !actor) return nullptr;
  VEC_Vec at;
  CopyActorWPos(actor, &at);
  // The effect appears 16 units ahead of the actor, with up as -z and left as -x: an actor at x 40
  // facing left gets it at x 24. The default branch takes the right and any unexpected direction.
  switch (GetActorFaceDir(actor)) {
  case DIR_UP: at.z -= 16 * ONE; break;
  case DIR_DOWN: at.z += 16 * ONE; break;
  case DIR_LEFT: at.x -= 16 * ONE; break;
  default: at.x += 16 * ONE; break;
  }
  return FieldEffects_TCBCreate(effects, &CUT_TASK_VTABLE, &at, 0, res, 0);
}

// ---------------------------------------------------------------- hiding cover

void *Hide_CreateResources(FieldEffects *effects, HeapID heap) {
  HideRes *r = (HideRes *)QJL_HeapAlloc(heap, sizeof(HideRes), TRUE);
  r->effects = effects;
  r->objs = FieldEffects_GetFieldMapData(effects);
  QJL_ArcTool *arc = FieldEffects_GetArc(effects);
  // Without an object system the loop is skipped and the arrays stay empty; Hide_DeleteResources
  // makes the same test, and Hide_Draw returns early.
  for (u32 i = 0; r->objs && i < HIDE_TYPES; i++) {
    FieldG3DObjResRequest req;
    FieldG3DObjResRequest_Clear(&req);
    FieldG3DObjResRequest_SetModel(&req, arc, HIDE_RES_IDS[i].model);
    FieldG3DObjResRequest_SetAnmArc(&req, arc);
    FieldG3DObjResRequest_AddAnm(&req, HIDE_RES_IDS[i].anm);
    r->groups[i] = FieldG3DObjSystem_AddResGroup(r->objs, &req, FALSE);
    const VEC_Vec zero = {0, 0, 0};
    r->objects[i] = FieldG3DObjSystem_AddObj(r->objs, r->groups[i], 0, &zero);
    // Manual draw leaves the drawing to Hide_Draw, which can then show one shared object at
    // several places. The zero position is a placeholder that is overwritten before each draw.
    FieldG3DObjSystem_SetObjectManualDraw(r->objs, r->objects[i], TRUE);
  }
  return r;
}

void Hide_DeleteResources(FieldEffects *, void *data) {
  HideRes *r = (HideRes *)data;
  if (!r) return;
  for (u32 i = 0; r->objs && i < HIDE_TYPES; i++) {
    // The object is freed before the resource group it was created from.
    FieldG3DObjSystem_FreeObj(r->objs, r->objects[i]);
    FieldG3DObjSystem_FreeResGroup(r->objs, r->groups[i]);
  }
  QJL_HeapFree(r);
}

struct HideStart {
  HideRes *res;
  FieldActor *actor;
  u32 type;
};

static void Hide_Init(FldEffTask *t, void *work) {
  HideCoverWork *w = (HideCoverWork *)work;
  const HideStart *s = (const HideStart *)FieldEffects_GetObjectParam(t);
  w->res = s->res;
  w->objs = s->res->objs;
  w->actor = s->actor;
  w->type = s->type % HIDE_TYPES;
  w->obj = s->res->objects[w->type];
  FldAct_GetIdentity(w->actor, w->identity);
}

static void Hide_Exit(FldEffTask *, void *work) {
  HideCoverWork *w = (HideCoverWork *)work;
  // Clears the actor's link to this effect, but only while the same actor is still there;
  // otherwise the write could hit a different one.
  if (FldAct_CheckIdentity(w->actor, w->identity)) FieldActorMove_SetHideEffect(w->actor, nullptr);
}

static void Hide_Update(FldEffTask *t, void *work) {
  HideCoverWork *w = (HideCoverWork *)work;
  if (!FldAct_CheckIdentity(w->actor, w->identity)) {
    FieldEffects_DeleteObject(t);
    return;
  }
  VEC_Vec at;
  CopyActorWPos(w->actor, &at);
  // The actor's own height stays in use when the map gives none for this position.
  FX_fx32 ground = at.y;
  if (GetHeightFromMap(w->actor, &at, &ground)) at.y = ground;
  FieldEffects_SetObjectPos(t, &at);
}

// The cover's 3D object is its type's, shared: each cover plays its own frame.
static void Hide_Draw(FldEffTask *t, void *work) {
  HideCoverWork *w = (HideCoverWork *)work;
  if (!w->objs) return;
  // The object may hold the frame of another cover of the same type, so this cover's frame goes in
  // first and is read back after a step. Until an end is requested the frame does not move. Once
  // finished, the cover is still drawn at its last frame until its task is deleted.
  FieldG3DObjSystem_SetAnmFrame(w->objs, w->obj, 0, w->frame);
  if (w->endRequested && !w->finished) {
    if (!FieldG3DObjSystem_StepObjAnm(w->objs, w->obj, ONE)) w->finished = 1;
    w->frame = FieldG3DObjSystem_GetAnmFrame(w->objs, w->obj, 0);
  }
  QJL_G3DObjStatus *st = FieldG3DObjSystem_GetObjTransform(w->objs, w->obj);
  if (!st) return;
  // The position goes straight into the shared transform, so the draw must follow before another
  // cover overwrites it.
  FieldEffects_GetObjectPos(t, &st->trans);
  FieldG3DObjSystem_DrawObj(w->objs, w->obj);
}

QZ_MACHDATA FldEffTaskVTable HIDE_TASK_VTABLE = {sizeof(HideCoverWork), Hide_Init, Hide_Exit, Hide_Update, Hide_Draw};

FldEffTask *HideTask_Start(FieldEffects *effects, FieldActor *actor, u32 type) {
  HideRes *res = (HideRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_HIDE);
  if (!res || !actor) return nullptr;
  HideStart s = {res, actor, type};
  return FieldEffects_TCBCreate(effects, &HIDE_TASK_VTABLE, nullptr, 0, &s, 0);
}

void HideTask_RequestEnd(FldEffTask *effect) {
  HideCoverWork *w = (HideCoverWork *)FieldEffects_GetObjectWork(effect);
  if (!w) return;
  w->endRequested = 1;
  // The sound plays on each request, so a repeated call is heard again although the animation does
  // not restart.
  QJL_SndSEPlay((u16)HIDE_SE_IDS[w->type]);
}

BOOL HideTask_IsFinished(FldEffTask *effect) {
  const HideCoverWork *w = (const HideCoverWork *)FieldEffects_GetObjectWork(effect);
  return w ? w->finished : TRUE;
}

// ---------------------------------------------------------------- festival sparkles

void *FldeffFesSparkle_Create(FieldEffects *effects, HeapID heap) {
  FesSparkleRes *r = (FesSparkleRes *)QJL_HeapAlloc(heap, sizeof(FesSparkleRes), TRUE);
  r->effects = effects;
  r->mdlRes = ReadRes(effects, FES_SPARKLE_SPEC.model, TRUE);
  const u32 count = FES_SPARKLE_SPEC.anmCount < 1 ? FES_SPARKLE_SPEC.anmCount : 1u;
  for (u32 i = 0; i < count; i++) r->anims[i] = ReadRes(effects, FES_SPARKLE_SPEC.anms[i], FALSE);
  r->mdl = r->mdlRes ? QJL_G3DMdlCreate(r->mdlRes, 0, r->mdlRes) : nullptr;
  if (r->mdl) {
    for (u32 i = 0; i < count; i++) r->anms[i] = r->anims[i] ? QJL_G3DAnmCreate(r->mdl, r->anims[i], 0) : nullptr;
    r->actor = QJL_G3DActorCreate(r->mdl, r->anms, (u16)count);
    for (u16 i = 0; r->actor && i < count; i++)
      if (r->anms[i]) QJL_G3DActorBindAnm(r->actor, i);
  }
  return r;
}

void FldeffFesSparkle_Delete(FieldEffects *, void *data) {
  FesSparkleRes *r = (FesSparkleRes *)data;
  if (!r) return;
  if (r->actor) QJL_G3DActorFree(r->actor);
  // This loop covers the whole array, including slots that were not filled, so the block has to
  // start zeroed.
  for (QJL_G3DAnm *a : r->anms)
    if (a) QJL_G3DAnmFree(a);
  if (r->mdl) QJL_G3DMdlFree(r->mdl);
  for (QJL_G3DRes *a : r->anims) FreeRes(a, FALSE);
  FreeRes(r->mdlRes, TRUE);
  QJL_HeapFree(r);
}

static void Sparkle_Init(FldEffTask *t, void *work) {
  FesSparkleWork *w = (FesSparkleWork *)work;
  w->res = (FesSparkleRes *)FieldEffects_GetObjectParam(t);
  w->actors = Field_GetActorSystem(FieldEffects_GetField(w->res->effects));
}

static void Sparkle_Update(FldEffTask *, void *work) {
  FesSparkleWork *w = (FesSparkleWork *)work;
  // The actor is shared and stepped once per update, so the shown slots are in the same frame of
  // the animation. A second sparkle task would step it again and double the speed.
  for (u16 i = 0; w->res->actor && i < FES_SPARKLE_SPEC.anmCount && i < 1; i++)
    QJL_G3DActorStepAnmFrameLoop(w->res->actor, i, ONE);
}

static void Sparkle_Draw(FldEffTask *, void *work) {
  FesSparkleWork *w = (FesSparkleWork *)work;
  for (const FesSparkleSlot &s : w->slots)
    if (s.shown) DrawCulled(w->res->actor, &s.pos);
}

QZ_MACHDATA FldEffTaskVTable FES_SPARKLE_TASK_VTABLE = {sizeof(FesSparkleWork), Sparkle_Init, Nothing, Sparkle_Update,
                                                        Sparkle_Draw};

FldEffTask *FldeffFesSparkle_Start(FieldEffects *effects) {
  FesSparkleRes *res = (FesSparkleRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_FES_SPARKLE);
  if (!res) return nullptr;
  return FieldEffects_TCBCreate(effects, &FES_SPARKLE_TASK_VTABLE, nullptr, 0, res, 0);
}

static FesSparkleSlot *SparkleSlot(FldEffTask *sparkle, u32 slot) {
  FesSparkleWork *w = (FesSparkleWork *)FieldEffects_GetObjectWork(sparkle);
  // The one check for both a missing task work and a slot out of range; the functions below rely
  // on its null result.
  return w && slot < FES_SPARKLE_SLOTS ? &w->slots[slot] : nullptr;
}

void FldeffFesSparkle_Show(FldEffTask *sparkle, u32 slot, u32 value, const VEC_Vec *pos) {
  FesSparkleSlot *s = SparkleSlot(sparkle, slot);
  if (!s || !pos) return;
  s->pos = *pos;
  s->shown = 1;
  // The value is cut to 16 bits: 0x12345 is stored as 0x2345.
  s->value = (u16)value;
}

void FldeffFesSparkle_Hide(FldEffTask *sparkle, u32 slot) {
  // Only the shown flag is cleared, so the position and value stay readable after hiding.
  if (FesSparkleSlot *s = SparkleSlot(sparkle, slot)) s->shown = 0;
}

void FldeffFesSparkle_HideAll(FldEffTask *sparkle) {
  for (u32 i = 0; i < FES_SPARKLE_SLOTS; i++) FldeffFesSparkle_Hide(sparkle, i);
}

BOOL FldeffFesSparkle_IsShown(FldEffTask *sparkle, u32 slot) {
  const FesSparkleSlot *s = SparkleSlot(sparkle, slot);
  return s ? s->shown : FALSE;
}

u32 FldeffFesSparkle_GetValue(FldEffTask *sparkle, u32 slot) {
  const FesSparkleSlot *s = SparkleSlot(sparkle, slot);
  // A result of 0 can mean a stored 0 or a slot that does not exist.
  return s ? s->value : 0;
}

// ---------------------------------------------------------------- falling leaves

struct LeavesFall {
  // Holds what the task needs to free by itself, as no kind resource keeps track of this group and
  // object.
  FieldG3DObjSystem *objs;
  u16 group, obj;
};

static void LeavesEffect_UpdateTCB(QJL_TCB *task, void *work) {
  LeavesFall *l = (LeavesFall *)work;
  // While the animation advances there is nothing else to do. After the last frame the object goes
  // before its group, and the block that names both goes after them.
  if (FieldG3DObjSystem_StepObjAnm(l->objs, l->obj, ONE)) return;
  FieldG3DObjSystem_FreeObj(l->objs, l->obj);
  FieldG3DObjSystem_FreeResGroup(l->objs, l->group);
  QJL_HeapFree(l);
  QJL_TCBRemove(task);
}

QJL_TCB *LeavesEffect_Start(void *work) {
  LeafPileStuckWork *w = (LeafPileStuckWork *)work;
  if (!w || !w->field) return nullptr;
  FieldG3DObjSystem *objs = Field_GetG3DObjSys(w->field);
  FieldEffects *effects = Field_GetFieldEffects(w->field);
  QJL_TCBMgr *tasks = Field_GetTCBMgr(w->field);
  // These checks precede the allocation, so a failed start leaves nothing to free.
  if (!objs || !effects || !tasks) return nullptr;
  LeavesFall *l = (LeavesFall *)QJL_HeapAlloc((HeapID)(Field_GetHeapID(w->field) | HEAPID_TAIL), sizeof(LeavesFall), TRUE);
  l->objs = objs;
  FieldG3DObjResRequest req;
  FieldG3DObjResRequest_Clear(&req);
  QJL_ArcTool *arc = FieldEffects_GetArc(effects);
  FieldG3DObjResRequest_SetModel(&req, arc, MDL_LEAVES_FALL);
  FieldG3DObjResRequest_SetAnmArc(&req, arc);
  FieldG3DObjResRequest_AddAnm(&req, ANM_LEAVES_FALL);
  l->group = FieldG3DObjSystem_AddResGroup(objs, &req, FALSE);
  VEC_Vec at;
  // The position is read once, so the leaves stay where the player stood at the start.
  FieldPlayer_GetWPos(w->player, &at);
  l->obj = FieldG3DObjSystem_AddObj(objs, l->group, 0, &at);
  QJL_SndSEPlay(SE_LEAVES_FALL);
  // The returned task removes itself when the animation ends, so a caller must not use the pointer
  // after that.
  return QJL_TCBMgrAddTask(tasks, LeavesEffect_UpdateTCB, l, 0);
}

} // namespace QZ_NS

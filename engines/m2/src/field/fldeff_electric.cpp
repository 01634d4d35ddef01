// The electric dungeon's effects: sparks that share one animated actor, a
// stone that follows an actor over a second model, and a pulsing mark.
#include "m2/fldeff_electric.h"

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "host/asset.h"

#include "m2/field_actor.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/snd.h"

namespace QZ_NS {

// Draws sparks, a stone and a mark as field effect tasks that work from one resource block.
// StoneTask_Create loads the models and animations into that block and D06Electric_Delete releases
// them. The start functions look the block up by kind and pass it to a new task, whose vtable
// supplies its init, exit, update and draw steps. Sparks share the block's actor and keep just a
// frame number of their own, while the stone and the mark build private actors on the loaded
// models. Those private actors have to be freed before the block is.
enum : FX_fx32 { ONE = 0x1000 };
enum : u16 { SE_SPARK = 1698 };

// The kind's archive members, filled from the ROM.
QZ_MACHDATA static u32 D06_ELECTRIC_MODEL_FILES[D06_ELECTRIC_MODELS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_electric_D06_ELECTRIC_MODEL_FILES", D06_ELECTRIC_MODEL_FILES, "u32")
QZ_MACHDATA static u32 D06_ELECTRIC_ANIM_FILES[D06_ELECTRIC_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "fldeff_electric_D06_ELECTRIC_ANIM_FILES", D06_ELECTRIC_ANIM_FILES, "u32")

void *StoneTask_Create(FieldEffects *effects, HeapID heap) {
  // The block has to start zeroed: when a model is missing the spark fields below stay unwritten,
  // and D06Electric_Delete tests them for null.
  D06ElectricRes *r = (D06ElectricRes *)QJL_HeapAlloc(heap, sizeof(D06ElectricRes), TRUE);
  r->effects = effects;
  QJL_ArcTool *arc = FieldEffects_GetArc(effects);
  for (u32 i = 0; i < D06_ELECTRIC_MODELS; i++) {
    r->models[i] = QJL_G3DSysReadArcToolResource(arc, D06_ELECTRIC_MODEL_FILES[i]);
    if (r->models[i]) QJL_G3DResUploadTexData(r->models[i]);
  }
  for (u32 i = 0; i < D06_ELECTRIC_ANIMS; i++) r->anims[i] = QJL_G3DSysReadArcToolResource(arc, D06_ELECTRIC_ANIM_FILES[i]);
  if (r->models[0]) {
    r->sparkMdl = QJL_G3DMdlCreate(r->models[0], 0, r->models[0]);
    r->sparkAnm = r->anims[0] && r->sparkMdl ? QJL_G3DAnmCreate(r->sparkMdl, r->anims[0], 0) : nullptr;
    // A missing animation does not prevent the actor: it is then created with a count of 0 and
    // nothing is bound.
    r->sparkActor = r->sparkMdl ? QJL_G3DActorCreate(r->sparkMdl, &r->sparkAnm, r->sparkAnm ? 1 : 0) : nullptr;
    if (r->sparkActor && r->sparkAnm) QJL_G3DActorBindAnm(r->sparkActor, 0);
  }
  return r;
}

void D06Electric_Delete(FieldEffects *, void *data) {
  D06ElectricRes *r = (D06ElectricRes *)data;
  if (!r) return;
  // Teardown runs against the order of creation, because the actor uses the animation and model,
  // and those use the resources freed further down.
  if (r->sparkActor) QJL_G3DActorFree(r->sparkActor);
  if (r->sparkAnm) QJL_G3DAnmFree(r->sparkAnm);
  if (r->sparkMdl) QJL_G3DMdlFree(r->sparkMdl);
  for (QJL_G3DRes *a : r->anims)
    if (a) QJL_G3DResFree(a);
  for (QJL_G3DRes *m : r->models)
    if (m) {
      QJL_G3DResFreeTexData(m);
      QJL_G3DResFree(m);
    }
  QJL_HeapFree(r);
}

// A null actor is skipped, so callers can pass on the result of a failed creation. ONE is 1.0 with
// 12 fraction bits, which makes the scale neutral.
static void DrawAt(QJL_G3DActor *actor, const VEC_Vec *pos, BOOL cull) {
  if (!actor) return;
  QJL_G3DObjStatus st;
  st.trans = *pos;
  st.scale = {ONE, ONE, ONE};
  MTX_Identity33(&st.rotate);
  if (cull) QJL_G3DSysDrawObjBBoxCull(actor, &st);
  else QJL_G3DSysDrawObj(actor, &st);
}

// An actor of model `m` with the given animations (bound), or none.
static QJL_G3DActor *MakeActor(D06ElectricRes *r, u32 m, const u32 *anims, u32 count, QJL_G3DMdl **mdl,
                               QJL_G3DAnm **anms) {
  *mdl = r->models[m] ? QJL_G3DMdlCreate(r->models[m], 0, r->models[m]) : nullptr;
  // This return leaves anms unwritten although FreeActor reads it later, so the caller's array
  // must already hold nulls.
  if (!*mdl) return nullptr;
  // The numbers in anims index the resource block, while i becomes the actor's slot. With {1, 2},
  // slot 1 plays r->anims[2]; a missing resource leaves its slot null without shifting the others.
  for (u32 i = 0; i < count; i++) anms[i] = r->anims[anims[i]] ? QJL_G3DAnmCreate(*mdl, r->anims[anims[i]], 0) : nullptr;
  QJL_G3DActor *actor = QJL_G3DActorCreate(*mdl, anms, (u16)count);
  for (u16 i = 0; actor && i < count; i++)
    if (anms[i]) QJL_G3DActorBindAnm(actor, i);
  return actor;
}

static void FreeActor(QJL_G3DActor *actor, QJL_G3DMdl *mdl, QJL_G3DAnm **anms, u32 count) {
  if (actor) QJL_G3DActorFree(actor);
  for (u32 i = 0; i < count; i++)
    if (anms[i]) QJL_G3DAnmFree(anms[i]);
  if (mdl) QJL_G3DMdlFree(mdl);
}

static void Nothing(FldEffTask *, void *) {}

// ---------------------------------------------------------------- sparks

static void FieldTerrainEffectElec_Init(FldEffTask *t, void *work) {
  SparkWork *w = (SparkWork *)work;
  w->res = (D06ElectricRes *)FieldEffects_GetObjectParam(t);
  QJL_SndSEPlay(SE_SPARK);
}

// The draw step just sets the flag, and the task is deleted here, outside its own draw.
static void Spark_Update(FldEffTask *t, void *work) {
  if (((SparkWork *)work)->finished) FieldEffects_DeleteObject(t);
}

// The draw advances the spark, so one shared actor serves every spark.
static void Spark_Draw(FldEffTask *t, void *work) {
  SparkWork *w = (SparkWork *)work;
  QJL_G3DActor *actor = w->res->sparkActor;
  if (w->finished) return;
  // The shared actor still holds the frame of the last spark drawn, so this spark's frame is put
  // in, advanced by 1.0 and read back before drawing. A failing step, as at the end of the
  // animation, finishes the spark without drawing it again.
  if (!actor || !QJL_G3DActorSetAnmFrame(actor, 0, &w->frame) || !QJL_G3DActorStepAnmFrame(actor, 0, ONE) ||
      !QJL_G3DActorGetAnmFrame(actor, 0, &w->frame)) {
    w->finished = 1;
    return;
  }
  VEC_Vec at;
  FieldEffects_GetObjectPos(t, &at);
  DrawAt(actor, &at, FALSE);
}

// The exit slot does nothing because a spark owns no actor, model or animation.
QZ_MACHDATA FldEffTaskVTable SPARK_TASK_VTABLE = {sizeof(SparkWork), FieldTerrainEffectElec_Init, Nothing, Spark_Update,
                                                  Spark_Draw};

void D06Electric_StartSpark(FieldActor *actor, FieldEffects *effects) {
  D06ElectricRes *res = (D06ElectricRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_ELECTRIC);
  if (!res || !actor) return;
  VEC_Vec at;
  CopyActorWPos(actor, &at);
  FieldEffects_TCBCreate(effects, &SPARK_TASK_VTABLE, &at, 0, res, 0);
}

// ---------------------------------------------------------------- the stone

struct StoneStart {
  // Carries two pointers through the single parameter that FieldEffects_TCBCreate takes.
  D06ElectricRes *res;
  FieldActor *actor;
};

static void Stone_Init(FldEffTask *t, void *work) {
  StoneWork *w = (StoneWork *)work;
  const StoneStart *s = (const StoneStart *)FieldEffects_GetObjectParam(t);
  w->res = s->res;
  w->actor = s->actor;
  FieldEffects_GetObjectPos(t, &w->pos);
  // Slot 0 gets the looping animation and slot 1 the ending, which waits for
  // StoneTask_FollowStartEnding.
  const u32 anims[2] = {1, 2};
  w->stone = MakeActor(w->res, 1, anims, 2, &w->mdl, w->anms);
  QJL_G3DAnm *none[1] = {nullptr};
  w->base = MakeActor(w->res, 3, nullptr, 0, &w->baseMdl, none);
}

static void Stone_Exit(FldEffTask *, void *work) {
  StoneWork *w = (StoneWork *)work;
  FreeActor(w->stone, w->mdl, w->anms, 2);
  QJL_G3DAnm *none[1] = {nullptr};
  FreeActor(w->base, w->baseMdl, none, 0);
}

static void Stone_Update(FldEffTask *, void *work) {
  StoneWork *w = (StoneWork *)work;
  // Without an actor in use nothing below runs, so the stone keeps its last position and both
  // animations stand still.
  if (!w->actor || !FldAct_IsInUse(w->actor)) return;
  CopyActorWPos(w->actor, &w->pos);
  w->basePos = w->pos;
  // The second model sits 4 units lower and 2.5 units further along z: 0x2000 + 0x800 = 0x2800.
  w->basePos.y -= 4 * ONE;
  w->basePos.z += 2 * ONE + ONE / 2;
  // Freezing stops slot 0 alone; the ending in slot 1 can still run.
  if (!w->freeze && w->stone) QJL_G3DActorStepAnmFrameLoop(w->stone, 0, ONE);
  // With no stone actor the ending counts as done at once, so a caller polling for it is not held
  // up.
  if (w->ending && !w->ended && (!w->stone || !QJL_G3DActorStepAnmFrame(w->stone, 1, ONE))) w->ended = 1;
}

static void Stone_Draw(FldEffTask *, void *work) {
  StoneWork *w = (StoneWork *)work;
  DrawAt(w->stone, &w->pos, FALSE);
  DrawAt(w->base, &w->basePos, FALSE);
}

QZ_MACHDATA FldEffTaskVTable STONE_TASK_VTABLE = {sizeof(StoneWork), Stone_Init, Stone_Exit, Stone_Update, Stone_Draw};

FldEffTask *StoneTask_StartFollow(FieldEffects *effects, const VEC_Vec *pos, FieldActor *actor) {
  D06ElectricRes *res = (D06ElectricRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_ELECTRIC);
  if (!res) return nullptr;
  StoneStart s = {res, actor};
  return FieldEffects_TCBCreate(effects, &STONE_TASK_VTABLE, pos, 0, &s, 0);
}

void StoneTask_FollowFreezeLoop(FldEffTask *stone) {
  if (StoneWork *w = (StoneWork *)FieldEffects_GetObjectWork(stone)) w->freeze = 1;
}

void StoneTask_FollowStartEnding(FldEffTask *stone) {
  StoneWork *w = (StoneWork *)FieldEffects_GetObjectWork(stone);
  if (!w) return;
  w->ending = 1;
  // Clearing the flag and rewinding slot 1 lets the ending be played and polled again.
  w->ended = 0;
  const FX_fx32 zero = 0;
  if (w->stone) QJL_G3DActorSetAnmFrame(w->stone, 1, &zero);
}

BOOL StoneTask_FollowIsEnded(FldEffTask *stone) {
  const StoneWork *w = (const StoneWork *)FieldEffects_GetObjectWork(stone);
  // A task without work counts as ended, which releases a waiting caller.
  return w ? w->ended : TRUE;
}

// ---------------------------------------------------------------- the mark

static void Mark_Init(FldEffTask *t, void *work) {
  MarkWork *w = (MarkWork *)work;
  w->res = (D06ElectricRes *)FieldEffects_GetObjectParam(t);
  FieldEffects_GetObjectPos(t, &w->pos);
  const u32 anims[2] = {3, 4};
  w->mark = MakeActor(w->res, 2, anims, 2, &w->mdl, w->anms);
}

static void Mark_Exit(FldEffTask *, void *work) {
  MarkWork *w = (MarkWork *)work;
  FreeActor(w->mark, w->mdl, w->anms, 2);
}

static void Mark_Update(FldEffTask *, void *work) {
  MarkWork *w = (MarkWork *)work;
  if (!w->mark) return;
  // Slot 0 loops without pause, while slot 1 plays once per trigger and clears pulsing when it
  // runs out.
  QJL_G3DActorStepAnmFrameLoop(w->mark, 0, ONE);
  if (w->pulsing && !QJL_G3DActorStepAnmFrame(w->mark, 1, ONE)) w->pulsing = 0;
}

static void Mark_Draw(FldEffTask *, void *work) {
  MarkWork *w = (MarkWork *)work;
  DrawAt(w->mark, &w->pos, FALSE);
}

QZ_MACHDATA FldEffTaskVTable MARK_TASK_VTABLE = {sizeof(MarkWork), Mark_Init, Mark_Exit, Mark_Update, Mark_Draw};

FldEffTask *StoneTask_StartPulse(FieldEffects *effects, const VEC_Vec *pos) {
  D06ElectricRes *res = (D06ElectricRes *)FieldEffects_GetHandleData(effects, FLDEFF_KIND_ELECTRIC);
  if (!res) return nullptr;
  return FieldEffects_TCBCreate(effects, &MARK_TASK_VTABLE, pos, 0, res, 0);
}

void StoneTask_PulseTrigger(FldEffTask *mark) {
  MarkWork *w = (MarkWork *)FieldEffects_GetObjectWork(mark);
  // A trigger during a running pulse is ignored, so the pulse is not restarted halfway.
  if (!w || w->pulsing) return;
  w->pulsing = 1;
  const FX_fx32 zero = 0;
  if (w->mark) QJL_G3DActorSetAnmFrame(w->mark, 1, &zero);
}

} // namespace QZ_NS

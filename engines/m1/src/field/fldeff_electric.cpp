// The charged-stone cave's effects. A start finds nothing to start when
// kind 11 is not loaded or its resources are missing; a stone whose actor
// is gone (its slot freed or reused) stays where it was and stops.
#include "m1/fldeff_electric.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/fldeff_oneshot.h"
#include "m1/snd.h"

namespace QZ_NS {

QZ_MACHDATA QJL_G3DObjStatus SPARK_TASK_TRANSFORM;
QZ_ASSET(QZ_GAME_CODE, "fldeff_electric_SPARK_TASK_TRANSFORM", SPARK_TASK_TRANSFORM, "s32")
QZ_MACHDATA QJL_G3DObjStatus STONE_TASK_TRANSFORM;
QZ_ASSET(QZ_GAME_CODE, "fldeff_electric_STONE_TASK_TRANSFORM", STONE_TASK_TRANSFORM, "s32")
QZ_MACHDATA QJL_G3DObjStatus MARK_TASK_TRANSFORM;
QZ_ASSET(QZ_GAME_CODE, "fldeff_electric_MARK_TASK_TRANSFORM", MARK_TASK_TRANSFORM, "s32")

namespace {

// The trail is drawn 4 units below the stone (0x4000 / 4096) and 2.5 units further along z (0x2800
// / 4096).
constexpr FX_fx32 kStep = 4096, kTrailDown = -0x4000, kTrailBack = 0x2800;
constexpr u16 kSparkSound = 1698;

// Which of the kind's models and animations each actor takes.
enum : u32 { SPARK_MODEL = 0, STONE_MODEL = 1, MARK_MODEL = 2, TRAIL_MODEL = 3 };
// Each value is the first of two consecutive animations: the stone takes 1 and 2, the mark 3 and
// 4.
enum : u32 { STONE_ANIM = 1, MARK_ANIM = 3 };

// Carries the start values to the Init callbacks. The actor is null for sparks and marks, which
// stay where they were started.
struct StartParam {
  FldeffElectricBlock *block;
  VEC_Vec pos;
  FldActor *actor;
};
static_assert(sizeof(SparkTaskWork) <= FIELD_EFFECT_WORK_SIZE);
static_assert(sizeof(StoneTaskWork) <= FIELD_EFFECT_WORK_SIZE);
static_assert(sizeof(MarkTaskWork) <= FIELD_EFFECT_WORK_SIZE);

// Checks that the kind is loaded before asking for its data; null tells Start to create nothing.
FldeffElectricBlock *LoadedBlock(FieldEffects *effects) {
  return effects && FieldEffects_IsLoaded(effects, FLDEFF_ELECTRIC)
             ? (FldeffElectricBlock *)FieldEffects_GetHandleData(effects, FLDEFF_ELECTRIC)
             : nullptr;
}

const StartParam &Param(FieldTerrainEffectTCB *o) { return *(const StartParam *)FieldEffects_GetObjectParam(o); }

// An actor of `model` with two bound animations from `firstAnim` on; none
// when a resource is missing.
QJL_G3DActor *TwoAnimActor(const FldeffElectricBlock *b, u32 model, u32 firstAnim, QJL_G3DMdl **mdl,
                           QJL_G3DAnm **anims) {
  // All three resources are checked before anything is created, so a failure leaves no half-built
  // set behind.
  if (!b->models[model] || !b->anims[firstAnim] || !b->anims[firstAnim + 1]) return nullptr;
  *mdl = QJL_G3DMdlCreate(b->models[model], 0, nullptr);
  for (u32 i = 0; i < 2; i++) anims[i] = QJL_G3DAnmCreate(*mdl, b->anims[firstAnim + i], 0);
  QJL_G3DActor *actor = QJL_G3DActorCreate(*mdl, anims, 2);
  for (u16 i = 0; i < 2; i++) QJL_G3DActorBindAnm(actor, i);
  return actor;
}

// A null actor means TwoAnimActor created nothing, so the model and animation pointers are not
// looked at.
void FreeTwoAnimActor(QJL_G3DActor *actor, QJL_G3DMdl *mdl, QJL_G3DAnm **anims) {
  if (!actor) return;
  QJL_G3DActorFree(actor);
  for (u32 i = 0; i < 2; i++) QJL_G3DAnmFree(anims[i]);
  QJL_G3DMdlFree(mdl);
}

// Works on a copy of the shared pose. The scale comes from the table, while rotation and position
// are replaced for this draw.
void DrawFrom(const QJL_G3DObjStatus &pose, QJL_G3DActor *actor, const VEC_Vec &pos) {
  if (!actor) return;
  QJL_G3DObjStatus s = pose;
  MTX_Identity33_(&s.rotate);
  s.trans = pos;
  QJL_G3DSysDrawObjBBoxCull(actor, &s);
}

FieldTerrainEffectTCB *Start(FieldEffects *effects, const FieldEffectObjHeader *header, const VEC_Vec &pos,
                             FldActor *actor) {
  FldeffElectricBlock *b = LoadedBlock(effects);
  if (!b) return nullptr;
  const StartParam p = {b, pos, actor};
  return FieldEffects_TCBCreate(effects, header, &pos, 0, &p, 0);
}

}  // namespace

QZ_MACHDATA FieldEffectObjHeader SPARK_TASK_VTABLE = {sizeof(SparkTaskWork), SparkTask_Init, SparkTask_Exit,
                                                      SparkTask_Update, SparkTask_Draw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_electric_SPARK_TASK_VTABLE", SPARK_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader STONE_TASK_VTABLE = {sizeof(StoneTaskWork), StoneTask_Init, StoneTask_Delete,
                                                      StoneTask_Update, StoneTask_Draw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_electric_STONE_TASK_VTABLE", STONE_TASK_VTABLE, "u32,ptr*4")
QZ_MACHDATA FieldEffectObjHeader MARK_TASK_VTABLE = {sizeof(MarkTaskWork), MarkTask_Init, MarkTask_Delete,
                                                     MarkTask_Update, MarkTask_Draw};
QZ_ASSET(QZ_GAME_CODE, "fldeff_electric_MARK_TASK_VTABLE", MARK_TASK_VTABLE, "u32,ptr*4")

// ---------------------------------------------------------------- spark

FieldTerrainEffectTCB *D06Electric_StartSpark(FldActor *actor, FieldEffects *effects) {
  // The actor is needed just for its position at this moment; the spark does not follow it.
  if (!actor) return nullptr;
  VEC_Vec pos;
  CopyActorWPos(actor, &pos);
  return Start(effects, &SPARK_TASK_VTABLE, pos, nullptr);
}

void SparkTask_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (SparkTaskWork *)work;
  w->block = Param(o).block;
  FieldEffects_SetObjectPos(o, &Param(o).pos);
  // Played from Init, so a start that creates no object makes no sound.
  QJL_SndSEPlay(kSparkSound);
}

void SparkTask_Exit(FieldTerrainEffectTCB *, void *) {}

// The draw sets the done flag, so the spark is removed in the following update.
void SparkTask_Update(FieldTerrainEffectTCB *o, void *work) {
  if (((SparkTaskWork *)work)->done) FieldEffects_DeleteObject(o);
}

// Every spark plays the shared actor from its own saved frame.
void SparkTask_Draw(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (SparkTaskWork *)work;
  QJL_G3DActor *actor = w->block->actor;
  if (w->done || !actor) return;
  // Puts this spark's frame into the shared actor, steps it, and saves the result before another
  // spark uses the actor. With one spark at frame 5 and another at 0, they leave as 6 and 1 and do
  // not disturb each other.
  QJL_G3DActorSetAnmFrame(actor, 0, &w->frame);
  if (!QJL_G3DActorStepAnmFrame(actor, 0, kStep)) w->done = 1;
  QJL_G3DActorGetAnmFrame(actor, 0, &w->frame);
  VEC_Vec pos;
  FieldEffects_GetObjectPos(o, &pos);
  DrawFrom(SPARK_TASK_TRANSFORM, actor, pos);
}

// ---------------------------------------------------------------- stone

FieldTerrainEffectTCB *StoneTask_StartFollow(FieldEffects *effects, const VEC_Vec *position, FldActor *actor) {
  return position ? Start(effects, &STONE_TASK_VTABLE, *position, actor) : nullptr;
}

static StoneTaskWork *StoneOf(FieldTerrainEffectTCB *o) {
  return o ? (StoneTaskWork *)FieldEffects_GetObjectWork(o) : nullptr;
}

// Halts the looping animation on its current frame. The ending animation is stepped separately and
// can still play.
void StoneTask_FollowFreezeLoop(FieldTerrainEffectTCB *object) {
  if (StoneTaskWork *w = StoneOf(object)) w->frozen = 1;
}

// Starts the ending animation from its first frame. Clearing the ended flag lets a stone that has
// already ended play it again.
void StoneTask_FollowStartEnding(FieldTerrainEffectTCB *object) {
  StoneTaskWork *w = StoneOf(object);
  if (!w) return;
  w->ending = 1;
  w->ended = 0;
  if (w->main) QJL_G3DActorResetAnmFrame(w->main, 1);
}

// A missing object or work counts as ended, so a waiting caller can move on.
BOOL StoneTask_FollowIsEnded(FieldTerrainEffectTCB *object) {
  StoneTaskWork *w = StoneOf(object);
  return !w || w->ended;
}

// The main actor and the trail are built independently, so one can be missing while the other is
// still drawn.
void StoneTask_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (StoneTaskWork *)work;
  const StartParam &p = Param(o);
  w->block = p.block;
  w->actor = p.actor;
  if (w->actor) FldAct_GetIdentity(w->actor, w->identity);
  // The trail shares the stone's position at first; its offset is applied from the first update
  // that finds the actor.
  w->pos = w->trailPos = p.pos;
  w->main = TwoAnimActor(w->block, STONE_MODEL, STONE_ANIM, &w->mdl, w->anims);
  if (QJL_G3DRes *trail = w->block->models[TRAIL_MODEL]) {
    w->trailMdl = QJL_G3DMdlCreate(trail, 0, nullptr);
    // The trail has no animations, so it needs no stepping and no animation objects to free.
    w->trail = QJL_G3DActorCreate(w->trailMdl, nullptr, 0);
  }
  FieldEffects_SetObjectPos(o, &w->pos);
}

void StoneTask_Delete(FieldTerrainEffectTCB *, void *work) {
  auto *w = (StoneTaskWork *)work;
  FreeTwoAnimActor(w->main, w->mdl, w->anims);
  if (w->trail) QJL_G3DActorFree(w->trail);
  if (w->trailMdl) QJL_G3DMdlFree(w->trailMdl);
}

void StoneTask_Update(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (StoneTaskWork *)work;
  // The early return skips the animation as well as the movement. A stone started without an actor
  // therefore stays at its start position and does not animate.
  if (!w->actor || !FldAct_CheckIdentity(w->actor, w->identity)) return;
  CopyActorWPos(w->actor, &w->pos);
  w->trailPos = {w->pos.x, w->pos.y + kTrailDown, w->pos.z + kTrailBack};
  FieldEffects_SetObjectPos(o, &w->pos);
  if (!w->main) return;
  // Animation 0 loops until frozen. Animation 1 plays once after StoneTask_FollowStartEnding, and
  // the step that reports its end sets the flag read by StoneTask_FollowIsEnded.
  if (!w->frozen) QJL_G3DActorStepAnmFrameLoop(w->main, 0, kStep);
  if (w->ending && !w->ended && !QJL_G3DActorStepAnmFrame(w->main, 1, kStep)) w->ended = 1;
}

void StoneTask_Draw(FieldTerrainEffectTCB *, void *work) {
  auto *w = (StoneTaskWork *)work;
  DrawFrom(STONE_TASK_TRANSFORM, w->main, w->pos);
  DrawFrom(STONE_TASK_TRANSFORM, w->trail, w->trailPos);
}

// ---------------------------------------------------------------- mark

FieldTerrainEffectTCB *StoneTask_StartPulse(FieldEffects *effects, const VEC_Vec *position) {
  return position ? Start(effects, &MARK_TASK_VTABLE, *position, nullptr) : nullptr;
}

// A trigger during a running pulse is ignored, so the pulse is not cut short. Once it is over, the
// next trigger starts again from the first frame.
void StoneTask_PulseTrigger(FieldTerrainEffectTCB *object) {
  auto *w = object ? (MarkTaskWork *)FieldEffects_GetObjectWork(object) : nullptr;
  if (!w || w->pulsing) return;
  w->pulsing = 1;
  if (w->actor) QJL_G3DActorResetAnmFrame(w->actor, 1);
}

void MarkTask_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (MarkTaskWork *)work;
  w->block = Param(o).block;
  w->pos = Param(o).pos;
  // The actor is null when a resource is missing. The mark object still exists then, and the
  // update, draw and delete callbacks each allow for it.
  w->actor = TwoAnimActor(w->block, MARK_MODEL, MARK_ANIM, &w->mdl, w->anims);
  FieldEffects_SetObjectPos(o, &w->pos);
}

void MarkTask_Delete(FieldTerrainEffectTCB *, void *work) {
  auto *w = (MarkTaskWork *)work;
  FreeTwoAnimActor(w->actor, w->mdl, w->anims);
}

void MarkTask_Update(FieldTerrainEffectTCB *, void *work) {
  auto *w = (MarkTaskWork *)work;
  if (!w->actor) return;
  QJL_G3DActorStepAnmFrameLoop(w->actor, 0, kStep);
  // Clearing the flag at the end of the pulse is what lets StoneTask_PulseTrigger start another.
  // The looping animation above runs on throughout.
  if (w->pulsing && !QJL_G3DActorStepAnmFrame(w->actor, 1, kStep)) w->pulsing = 0;
}

void MarkTask_Draw(FieldTerrainEffectTCB *, void *work) {
  auto *w = (MarkTaskWork *)work;
  DrawFrom(MARK_TASK_TRANSFORM, w->actor, w->pos);
}

}  // namespace QZ_NS

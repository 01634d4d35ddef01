// The stage gym: the fog that follows the camera and lifts with the
// player's progress, the stage pieces and the leader's stage models, the
// spotlights that follow people, the flashes thrown around the player and
// the hall object kept in step with the music.
#include "m2/gym_elec.h"

#include <cstdio>

#include "g3d/g3d_mdl.h"
#include "g3d/g3d_obj.h"
#include "gx/gx_disp.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "base/machine_mem.h"
#include "os/os_tick.h"

#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_exp_obj.h"
#include "m2/field_fog.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/heap.h"
#include "m2/iss.h"
#include "m2/main.h"
#include "m2/scrcmd_gym.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Object indices from BURST_FIRST_OBJECT on belong to the bursts: burst b takes
// GYM_ELEC_BURST_POINTS objects in a row, starting at 10 + b * GYM_ELEC_BURST_POINTS. Scene rows
// in that range must stay in this order.
enum : u32 {
  SE_EFFECTS_MODE1 = 2062,
  SE_BURST = 2063,
  SE_FOLLOWER = 2064,
  SE_EFFECTS_MODE2 = 2065,
  FOG_DEPTH_SHIFT = 9,
  BURST_FIRST_OBJECT = 10,
};

// Positions are fixed point with 12 fraction bits, so one whole unit is 4096 and a height of 85
// units is stored as 348160.
constexpr FX_fx32 ONE = 1 << 12;
constexpr FX_fx32 BURST_Y = 85 * ONE;
constexpr FX_fx32 BURST_Z_MIN = 160 * ONE;
constexpr FX_fx32 BURST_Z_MAX = 900 * ONE;

// The tables below carry no values in the source. Each is paired with a name and a string listing
// its row's field types, so a change to a row's struct has to be matched in that string.
QZ_MACHDATA static GymElecFogStage sFogStages[GYM_ELEC_FOG_STAGES];
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sFogStages", sFogStages, "s32*4")
QZ_MACHDATA static QJL_G3DSceneRes sResources[GYM_ELEC_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sResources", sResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sAnimationLists[GYM_ELEC_OBJECTS * GYM_ELEC_OBJECT_ANMS];
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sAnimationLists", sAnimationLists, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sActors[GYM_ELEC_OBJECTS];
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sActors", sActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sSceneSetup = {sResources, 0, sActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sSceneSetup", sSceneSetup, "ptr,u16*4,ptr,u16*4")
QZ_MACHDATA static GymElecStageObjectSetup sStageObjectSetups[GYM_ELEC_STAGE_OBJECTS];
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sStageObjectSetups", sStageObjectSetups, "s32,fx32*3,s32")
QZ_MACHDATA static u8 sFogTable[FOG_TABLE_SIZE];
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sFogTable", sFogTable, "u8")
QZ_MACHDATA static GymElecModelSetup sModelSetups[GYM_ELEC_MODELS];
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sModelSetups", sModelSetups, "s32,fx32*3")
QZ_MACHDATA static s32 sFollowerObjects[GYM_ELEC_FOLLOWERS];
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sFollowerObjects", sFollowerObjects, "s32")
QZ_MACHDATA static GymElecModelSetup sEffectSetups[GYM_ELEC_EFFECT_OBJECTS];
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sEffectSetups", sEffectSetups, "s32,fx32*3")
QZ_MACHDATA static u8 sBurstSizes[GYM_ELEC_BURST_SIZES];
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sBurstSizes", sBurstSizes, "u8")
QZ_MACHDATA static GymElecBurstArea sBurstAreas[GYM_ELEC_BURST_AREAS];
QZ_ASSET(QZ_GAME_CODE, "gym_elec_sBurstAreas", sBurstAreas, "s32*2,u32*2")

namespace {

// Table arithmetic wraps as the handheld's does.
s32 Add(s32 a, s32 b) { return (s32)((u32)a + (u32)b); }
// Going through u32 makes overflow wrap; in C++ the same overflow on s32 would be undefined and
// the compiler could assume it never happens.
s32 Sub(s32 a, s32 b) { return (s32)((u32)a - (u32)b); }
s32 Mul(s32 a, s32 b) { return (s32)((u32)a * (u32)b); }
s32 Div(s32 a, s32 b) { return (s32)(u32)_s32_div_f(a, b); }

HeapID Heap(Field *field) { return Field_GetHeapID(field); }

template <typename T>
T *New(Field *field) {
  // The create functions leave fields such as the scene's carry, the fades' active flags and the
  // effects' routine unset before they are first read, so they count on this call handing back a
  // zeroed block.
  return (T *)QJL_HeapAlloc(Heap(field), sizeof(T), TRUE);
}

// ---------------------------------------------------------------- scene objects

u32 AnmCount(const GymElecObject *o) {
  // A null object or an actor index out of range counts as having no animations. The loops built
  // on this therefore skip such objects, and need no null check of their own.
  return o && o->actor >= 0 && o->actor < (s32)GYM_ELEC_OBJECTS ? sActors[o->actor].anmCount : 0;
}

FieldExpObjAnm *AnmOf(const GymElecObject *o, u32 anm) {
  return o ? FieldExpObj_GetAnmInfo(o->set, (u32)o->slot, (u32)o->actor, anm) : nullptr;
}

// The object system keeps a hidden flag, the opposite of the flag kept here, so the value is
// turned round on its way there.
void GymElecObject_SetVisible(GymElecObject *o, BOOL visible) {
  if (!o) return;
  o->visible = visible ? 1 : 0;
  FieldExpObj_SetActorHidden(o->set, (u32)o->slot, (u32)o->actor, visible ? FALSE : TRUE);
}

QJL_G3DActor *GymElecObject_GetActor(GymElecObject *o) {
  return o ? FieldExpObj_GetActor(o->set, (u32)o->slot, (u32)o->actor) : nullptr;
}

// Needs a non-null object. The animation has to be bound first, since only the binding yields the
// record that is then unpaused and marked as playing. If binding fails, nothing else is touched.
void StartAnm(GymElecObject *o, u32 anm, FX_fx32 frame) {
  FieldExpObjAnm *a = FieldExpObj_SetAnm(o->set, (u32)o->slot, (u32)o->actor, anm, TRUE);
  if (!a) return;
  FieldExpObjAnm_SetPaused(a, FALSE);
  FieldExpObj_SetAnmFrame(o->set, (u32)o->slot, (u32)o->actor, anm, frame);
  a->playing = 1;
}

void GymElecObject_Play(GymElecObject *o, u32 anm) {
  if (o) StartAnm(o, anm, 0);
}

void GymElecObject_PlayFrom(GymElecObject *o, u32 anm, FX_fx32 frame) {
  if (o) StartAnm(o, anm, frame);
}

void GymElecObject_PlayAll(GymElecObject *o) {
  for (u32 n = 0; n < AnmCount(o); n++) GymElecObject_Play(o, n);
}

void GymElecObject_PlayAllFrom(GymElecObject *o, FX_fx32 frame) {
  for (u32 n = 0; n < AnmCount(o); n++) GymElecObject_PlayFrom(o, n, frame);
}

void GymElecObject_SetPaused(GymElecObject *o, u32 anm, BOOL paused) {
  if (FieldExpObjAnm *a = AnmOf(o, anm)) FieldExpObjAnm_SetPaused(a, paused);
}

void GymElecObject_SetLooped(GymElecObject *o, BOOL looped) {
  for (u32 n = 0; n < AnmCount(o); n++)
    if (FieldExpObjAnm *a = AnmOf(o, n)) FieldExpObjAnm_SetLooped(a, looped);
}

// Binds each animation, holds it paused and moves it to its last frame, so the object stands in
// its final pose as if everything had already played. The last frame can be read only once the
// animation is bound.
void GymElecObject_ShowEnd(GymElecObject *o) {
  for (u32 n = 0; n < AnmCount(o); n++) {
    FieldExpObjAnm *a = FieldExpObj_SetAnm(o->set, (u32)o->slot, (u32)o->actor, n, TRUE);
    if (!a) continue;
    FieldExpObjAnm_SetPaused(a, TRUE);
    FieldExpObj_SetAnmFrame(o->set, (u32)o->slot, (u32)o->actor, n, FieldExpObjAnm_GetLastFrame(a));
  }
}

// Unbinds the animations rather than pausing them, so GymElecObject_IsFinished reports them as
// finished afterwards.
void GymElecObject_ClearAll(GymElecObject *o) {
  for (u32 n = 0; n < AnmCount(o); n++) FieldExpObj_SetAnm(o->set, (u32)o->slot, (u32)o->actor, n, FALSE);
}

// Only the translation is written; whatever else the actor's status holds is kept.
void GymElecObject_SetTranslation(GymElecObject *o, const VEC_Vec *trans) {
  if (!o) return;
  if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(o->set, (u32)o->slot, (u32)o->actor)) s->trans = *trans;
}

// A missing or unbound animation counts as finished. Otherwise a burst waiting on an object that
// has no such animation would never end.
BOOL GymElecObject_IsFinished(const GymElecObject *o, u32 anm) {
  const FieldExpObjAnm *a = AnmOf(o, anm);
  return !a || !a->bound || FieldExpObjAnm_IsPlaybackFinished(a);
}

BOOL GymElecObject_IsAllFinished(const GymElecObject *o) {
  for (u32 n = 0; n < AnmCount(o); n++)
    if (!GymElecObject_IsFinished(o, n)) return FALSE;
  return TRUE;
}

// Follows the chain from object to actor to model to render object, and gives null as soon as one
// link is absent, which the fades take as nothing to change.
G3dModel *ModelOf(GymElecObject *o) {
  QJL_G3DActor *actor = GymElecObject_GetActor(o);
  QJL_G3DMdl *mdl = actor ? QJL_G3DActorGetMdl(actor) : nullptr;
  QVS_G3dRenderObj *obj = mdl ? QJL_G3DMdlGetEngineModel(mdl) : nullptr;
  return obj ? obj->resMdl : nullptr;
}

// ---------------------------------------------------------------- scene

GymElecObject *GymElecScene_GetObject(GymElecScene *scene, s32 index) {
  return scene && index >= 0 && index < (s32)GYM_ELEC_OBJECTS ? &scene->objects[index] : nullptr;
}

// The ROM's counts are held to the program's rows before the load reads them.
void PrepareSceneSetup() {
  if (sSceneSetup.resCount > GYM_ELEC_RESOURCES) {
    std::fprintf(stderr, "qzport: stage gym: %u scene resources, %u kept\n", sSceneSetup.resCount, GYM_ELEC_RESOURCES);
    sSceneSetup.resCount = GYM_ELEC_RESOURCES;
  }
  if (sSceneSetup.actorCount > GYM_ELEC_OBJECTS) {
    std::fprintf(stderr, "qzport: stage gym: %u scene actors, %u kept\n", sSceneSetup.actorCount, GYM_ELEC_OBJECTS);
    sSceneSetup.actorCount = GYM_ELEC_OBJECTS;
  }
  // The pointers are set to the program's own arrays here, and this has to happen before
  // LoadFieldExpandObjData walks the setup.
  sSceneSetup.res = sResources;
  sSceneSetup.actors = sActors;
  for (u32 i = 0; i < GYM_ELEC_OBJECTS; i++) {
    // Animation rows are laid out at a fixed width: actor i starts at row i * GYM_ELEC_OBJECT_ANMS
    // even when earlier actors use fewer. A count above that width would run into the next actor's
    // rows, hence the cut below.
    sActors[i].anms = &sAnimationLists[i * GYM_ELEC_OBJECT_ANMS];
    if (sActors[i].anmCount > GYM_ELEC_OBJECT_ANMS) {
      std::fprintf(stderr, "qzport: stage gym: actor %u has %u animations, %u kept\n", i, sActors[i].anmCount,
                   GYM_ELEC_OBJECT_ANMS);
      sActors[i].anmCount = GYM_ELEC_OBJECT_ANMS;
    }
  }
}

// Loads the scene into its slot and hides every object, so a piece appears only when one of the
// other parts shows it. The other parts borrow pointers into this block's object array, so it must
// outlive them.
GymElecScene *GymElecScene_Create(Field *field) {
  auto *scene = New<GymElecScene>(field);
  if (!scene) return nullptr;
  scene->vblank = OS_GetVBlankCount();
  scene->set = Field_GetExpObjSystem(field);
  PrepareSceneSetup();
  LoadFieldExpandObjData(scene->set, &sSceneSetup, GYM_ELEC_SLOT);
  for (u32 i = 0; i < GYM_ELEC_OBJECTS; i++) {
    GymElecObject &o = scene->objects[i];
    o.slot = GYM_ELEC_SLOT;
    o.actor = (s32)i;
    o.set = scene->set;
    GymElecObject_SetVisible(&o, FALSE);
  }
  scene->music = &scene->objects[GYM_ELEC_MUSIC_OBJECT];
  // Puts the hall object at the frame that fits the music already playing: the tick within the
  // loop is scaled to the frame count. Half way through the loop gives half of
  // GYM_ELEC_MUSIC_FRAMES. Multiplying before dividing keeps the precision, and the product has to
  // fit in 32 bits.
  const u32 frame = QJL_SndBGMGetTick() % GYM_ELEC_MUSIC_LOOP_TICKS * GYM_ELEC_MUSIC_FRAMES / GYM_ELEC_MUSIC_LOOP_TICKS;
  GymElecObject_PlayAllFrom(scene->music, (FX_fx32)frame * ONE);
  // Animation 0 is held paused because GymElecScene_Update steps it by hand from the V-blank
  // count; running it with the other animations as well would pull it away from the music.
  GymElecObject_SetPaused(scene->music, 0, TRUE);
  return scene;
}

// The slot is released before the block, as the set pointer needed for it lives in the block.
void GymElecScene_Delete(GymElecScene *scene) {
  if (!scene) return;
  FieldExpObj_FreeScene(scene->set, GYM_ELEC_SLOT);
  QJL_HeapFree(scene);
}

// One music frame for every two V-blanks, however many field frames ran.
void GymElecScene_Update(GymElecScene *scene) {
  const u32 now = OS_GetVBlankCount();
  // The odd V-blank is carried to the next call so no time is lost: with 1 carried over and 4
  // passed, n is 5, which gives 2 steps and carries 1 again. The unsigned subtraction stays right
  // when the counter wraps.
  const u32 n = scene->carry + (now - scene->vblank);
  scene->carry = n % 2;
  u32 steps = n / 2;
  if (FieldExpObjAnm *a = AnmOf(scene->music, 0)) {
    // A looped animation repeats with its length: a long stall takes no
    // more steps than one round.
    const FX_fx32 last = FieldExpObjAnm_GetLastFrame(a);
    // Frames count from 0, so a last frame of 59 means a round of 60. With 130 steps due, 130 % 60
    // leaves 10, which ends on the same frame. A count of 0 skips the modulo.
    const u32 frames = last >= 0 ? (u32)(last / ONE) + 1 : 0;
    if (frames && steps > frames) steps %= frames;
    QJL_G3DActor *actor = GymElecObject_GetActor(scene->music);
    if (actor && a->bound)
      for (u32 i = 0; i < steps; i++) QJL_G3DActorStepAnmFrameLoop(actor, 0, ONE);
  }
  // Stored even when the animation could not be stepped, so the time missed is not made up in one
  // jump later.
  scene->vblank = now;
  // The hall object is hidden at creation like the rest and comes into view with the first update.
  GymElecObject_SetVisible(scene->music, TRUE);
  FieldExpObj_StepAllAnimations(scene->set);
}

// ---------------------------------------------------------------- fog

void HandOverTable(GymElecFog *fog) {
  if (fog->fog) FieldFog_SetTable(fog->fog, fog->table);
}

// Turning the fog off also stops the camera tracking in GymElecFog_Update. A running fade is not
// stopped by this and still counts to its end.
void GymElecFog_SetEnabled(GymElecFog *fog, BOOL on) {
  fog->tracking = on ? 1 : 0;
  if (fog->fog) FieldFog_SetEnabled(fog->fog, on);
}

// Only notes the wish; GymElecFog_Update takes it up on its next run. A stage outside the table is
// ignored and the present one stays.
void GymElecFog_SetStage(GymElecFog *fog, s32 stage) {
  if (stage < 0 || stage >= fog->stageCount) return;
  fog->stage = stage;
  fog->changed = 1;
}

// The length is kept in 16 bits. The fade itself advances once for each GymElecFog_Update, so it
// makes no progress unless the gym is being updated.
void GymElecFog_StartFade(GymElecFog *fog, s32 frames) {
  fog->fading = 1;
  fog->count = 0;
  fog->length = (s16)frames;
}

BOOL GymElecFog_IsFadeDone(const GymElecFog *fog) { return !fog->fading; }

void GymElecFog_Update(GymElecFog *fog) {
  if (fog->changed) {
    // Done before the tracking below, so the offset set in this same update already uses the new
    // stage. Reloading the full table also undoes a finished fade, which leaves the table at zero.
    fog->current = fog->stages[fog->stage];
    for (u32 i = 0; i < FOG_TABLE_SIZE; i++) fog->table[i] = sFogTable[i];
    HandOverTable(fog);
    fog->changed = 0;
  }
  if (fog->tracking && fog->camera && fog->fog) {
    VEC_Vec target;
    FieldCamera_GetTarget(fog->camera, &target);
    // The stage rows work in whole units, so the fraction of the camera target's z is dropped
    // first.
    const s32 offset = GymElecFog_CalcOffset(&fog->current, target.z / ONE);
    FieldFog_SetOffset(fog->fog, (u32)offset);
  }
  if (fog->fading) {
    for (u32 i = 0; i < FOG_TABLE_SIZE; i++) {
      const s32 base = sFogTable[i];
      // Each entry falls in a straight line from its full value: a base of 100 at count 8 of 32
      // gives 100 - 800 / 32 = 75. Always starting from sFogTable avoids piling up rounding
      // errors.
      const s32 v = Sub(base, Div(Mul(base, fog->count), fog->length));
      fog->table[i] = (u8)(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    HandOverTable(fog);
    // The test comes before the increment, so count runs from 0 to length + 1. The last pass goes
    // below zero for non-zero entries and relies on the clamp above; a length of 32 takes 34
    // updates.
    if (fog->count > fog->length) fog->fading = 0;
    fog->count = (s16)(fog->count + 1);
  }
}

// The stage rows are kept by pointer, not copied, so they must outlive the fog, and start must be
// one of them. With no fog system on the field the block is still made and its updates simply
// change nothing on screen.
GymElecFog *GymElecFog_Create(Field *field, const GymElecFogStage *stages, s32 count, s32 start) {
  auto *fog = New<GymElecFog>(field);
  if (!fog) return nullptr;
  fog->fog = Field_GetFog(field);
  fog->camera = Field_GetCameraSystem(field);
  fog->stages = stages;
  fog->stageCount = count;
  for (u32 i = 0; i < FOG_TABLE_SIZE; i++) fog->table[i] = sFogTable[i];
  if (fog->fog) {
    FieldFog_SetAlphaMode(fog->fog, 0);
    FieldFog_SetDepthShift(fog->fog, FOG_DEPTH_SHIFT);
    FieldFog_SetOffset(fog->fog, 0);
    FieldFog_SetColor(fog->fog, 0);
    FieldFog_SetTable(fog->fog, fog->table);
  }
  GymElecFog_SetEnabled(fog, TRUE);
  fog->stage = start;
  fog->changed = 1;
  // Run once here so that the first stage and its offset are in place before the first regular
  // update.
  GymElecFog_Update(fog);
  return fog;
}

void GymElecFog_Delete(GymElecFog *fog) { QJL_HeapFree(fog); }

// ---------------------------------------------------------------- followers

void GymElecFollower_Init(GymElecFollower *f, GymElecObject *object) {
  f->actor = nullptr;
  f->object = object;
  f->attached = 0;
}

BOOL GymElecFollower_IsAttached(const GymElecFollower *f) { return f->attached; }

void GymElecFollower_Attach(GymElecFollower *f, FieldActor *actor) {
  f->actor = actor;
  f->attached = 1;
  GymElecObject_SetVisible(f->object, TRUE);
}

void GymElecFollower_Detach(GymElecFollower *f) {
  GymElecObject_SetVisible(f->object, FALSE);
  f->actor = nullptr;
  f->attached = 0;
}

// Copies the person's position afresh on each update, which is what makes the spotlight follow.
// The actor pointer is borrowed, so the follower has to be detached before that actor goes away.
void GymElecFollower_Update(GymElecFollower *f) {
  if (!f->attached || !f->actor) return;
  VEC_Vec pos;
  CopyActorWPos(f->actor, &pos);
  GymElecObject_SetTranslation(f->object, &pos);
}

GymElecFollowers *GymElecFollowers_Create(Field *field, GymElecScene *scene) {
  auto *set = New<GymElecFollowers>(field);
  if (!set) return nullptr;
  set->actors = Field_GetActorSystem(field);
  for (u32 i = 0; i < GYM_ELEC_FOLLOWERS; i++)
    GymElecFollower_Init(&set->followers[i], GymElecScene_GetObject(scene, sFollowerObjects[i]));
  return set;
}

void GymElecFollowers_Delete(GymElecFollowers *set) { QJL_HeapFree(set); }

void GymElecFollowers_Update(GymElecFollowers *set) {
  for (GymElecFollower &f : set->followers) GymElecFollower_Update(&f);
}

GymElecFollower *GymElecFollowers_Get(GymElecFollowers *set, u32 i) {
  return i < GYM_ELEC_FOLLOWERS ? &set->followers[i] : nullptr;
}

// A follower that is already attached keeps its person; it has to be detached before it can be
// given another. An index out of range or an actor that is not found changes nothing.
void GymElecFollowers_Attach(GymElecFollowers *set, u32 i, u32 actorId) {
  GymElecFollower *f = GymElecFollowers_Get(set, i);
  if (!f || GymElecFollower_IsAttached(f)) return;
  if (FieldActor *actor = FindFieldActor(set->actors, actorId)) GymElecFollower_Attach(f, actor);
}

void GymElecFollowers_Detach(GymElecFollowers *set, u32 i) {
  GymElecFollower *f = GymElecFollowers_Get(set, i);
  if (f && GymElecFollower_IsAttached(f)) GymElecFollower_Detach(f);
}

// ---------------------------------------------------------------- stage objects and fades

void GymElecFade_Start(GymElecFade *fade, GymElecObject *object, u16 frames) {
  G3dModel *mdl = ModelOf(object);
  fade->target = mdl ? QVS_G3dMdlGetMdlAlpha(mdl, 0) : 0;
  if (mdl) QVS_G3dMdlSetMdlAlpha(mdl, 0, 0);
  fade->object = object;
  fade->count = 0;
  fade->length = frames;
  fade->active = 1;
}

BOOL GymElecFade_IsActive(const GymElecFade *fade) { return fade->active; }

void GymElecFade_Update(GymElecFade *fade) {
  if (!fade->active) return;
  // Rises in proportion to the count: with a goal of 31 and a length of 32, count 8 gives 248 / 32
  // = 7 and count 32 gives 31.
  const s32 alpha = Div(Mul(fade->target, fade->count), fade->length);
  if (G3dModel *mdl = ModelOf(fade->object)) QVS_G3dMdlSetMdlAlpha(mdl, 0, alpha);
  if (fade->count > fade->length) fade->active = 0;
  fade->count = (u16)(fade->count + 1);
}

GymElecObject *StageObject(GymElecStageObjects *set, u32 i) {
  return set && i < GYM_ELEC_STAGE_OBJECTS ? set->objects[i] : nullptr;
}

// Places the pieces and sets whether their animations loop, but shows none of them. A setup row
// with a bad object index leaves a null entry, which the functions below pass over.
GymElecStageObjects *GymElecStageObjects_Create(Field *field, GymElecScene *scene) {
  auto *set = New<GymElecStageObjects>(field);
  if (!set) return nullptr;
  for (u32 i = 0; i < GYM_ELEC_STAGE_OBJECTS; i++) {
    const GymElecStageObjectSetup &s = sStageObjectSetups[i];
    GymElecObject *o = GymElecScene_GetObject(scene, s.object);
    set->objects[i] = o;
    GymElecObject_SetTranslation(o, &s.trans);
    GymElecObject_SetLooped(o, s.looped ? TRUE : FALSE);
  }
  return set;
}

void GymElecStageObjects_Delete(GymElecStageObjects *set) { QJL_HeapFree(set); }

void GymElecStageObjects_Update(GymElecStageObjects *set) {
  for (GymElecFade &f : set->fades) GymElecFade_Update(&f);
}

// Starts every animation of the piece again from frame 0, even if it was already running.
void GymElecStageObjects_Play(GymElecStageObjects *set, u32 i) {
  GymElecObject *o = StageObject(set, i);
  if (!o) return;
  GymElecObject_SetVisible(o, TRUE);
  GymElecObject_PlayAll(o);
}

void GymElecStageObjects_ShowEnd(GymElecStageObjects *set, u32 i) {
  GymElecObject *o = StageObject(set, i);
  if (!o) return;
  GymElecObject_ShowEnd(o);
  GymElecObject_SetVisible(o, TRUE);
}

// With both fades running the object shows at once.
void GymElecStageObjects_FadeIn(GymElecStageObjects *set, u32 i, u16 frames) {
  GymElecObject *o = StageObject(set, i);
  if (!o) return;
  for (GymElecFade &f : set->fades)
    if (!GymElecFade_IsActive(&f)) {
      // The fade sets the alpha to 0 before the piece is made visible below; the other way round
      // it could be seen at full strength first.
      GymElecFade_Start(&f, o, frames);
      break;
    }
  GymElecStageObjects_Play(set, i);
}

// ---------------------------------------------------------------- models

GymElecModels *GymElecModels_Create(Field *field, GymElecScene *scene) {
  auto *set = New<GymElecModels>(field);
  if (!set) return nullptr;
  for (u32 i = 0; i < GYM_ELEC_MODELS; i++) {
    GymElecObject *o = GymElecScene_GetObject(scene, sModelSetups[i].object);
    set->objects[i] = o;
    GymElecObject_SetTranslation(o, &sModelSetups[i].trans);
  }
  // Model 0 is on view from the start, standing still with no animation bound until
  // GymElecModels_Show plays it.
  GymElecObject_ClearAll(set->objects[0]);
  GymElecObject_SetVisible(set->objects[0], TRUE);
  return set;
}

void GymElecModels_Delete(GymElecModels *set) { QJL_HeapFree(set); }

void GymElecModels_Update(GymElecModels *) {}

// Hides every model before showing the chosen one, so at most one is visible. The index is checked
// first, so a bad one leaves the present model on view.
void GymElecModels_Show(GymElecModels *set, u32 i) {
  if (i >= GYM_ELEC_MODELS) return;
  for (GymElecObject *o : set->objects) GymElecObject_SetVisible(o, FALSE);
  GymElecObject_SetVisible(set->objects[i], TRUE);
  GymElecObject_PlayAll(set->objects[i]);
}

// ---------------------------------------------------------------- effects and bursts

void GymElecBurst_Init(GymElecBurst *b, GymElecScene *scene, s32 first) {
  *b = {};
  for (u32 i = 0; i < GYM_ELEC_BURST_POINTS; i++) b->objects[i] = GymElecScene_GetObject(scene, first + (s32)i);
}

// Reaches into the scene's objects, so it may run only while the scene is still loaded.
void GymElecBurst_Clear(GymElecBurst *b) {
  for (GymElecObject *o : b->objects) {
    GymElecObject_ClearAll(o);
    GymElecObject_SetVisible(o, FALSE);
  }
  b->active = 0;
  b->state = 0;
}

BOOL GymElecBurst_IsActive(const GymElecBurst *b) { return b->active; }

// The offsets are copied, so the caller may pass a local array. Nothing appears until the next
// GymElecBurst_Update, which handles state 0.
void GymElecBurst_Start(GymElecBurst *b, s16 size, const VEC_Vec *offsets) {
  b->size = size;
  for (u32 i = 0; i < GYM_ELEC_BURST_POINTS; i++) b->offsets[i] = offsets[i];
  b->active = 1;
  b->state = 0;
}

// State 0 places and starts the flashes, state 1 waits for them to finish, and state 2 frees the
// burst for use again. The player's position matters only in state 0, so flashes stay where they
// were thrown.
void GymElecBurst_Update(GymElecBurst *b, const VEC_Vec *player) {
  if (!b->active) return;
  const u32 points = b->size >= 1 && b->size <= 3 ? (u32)b->size : GYM_ELEC_BURST_POINTS;
  switch (b->state) {
  case 0:
    QJL_SndSEPlay(SE_BURST);
    for (u32 i = 0; i < points; i++) {
      VEC_Vec pos{Add(b->offsets[i].x, player->x), BURST_Y, Add(b->offsets[i].z, player->z)};
      // The depth is held between 160 and 900 units: a player at 880 with an offset of 50 gives
      // 930, which becomes 900. The height is fixed and x is not limited.
      pos.z = pos.z < BURST_Z_MIN ? BURST_Z_MIN : pos.z > BURST_Z_MAX ? BURST_Z_MAX : pos.z;
      GymElecObject_SetTranslation(b->objects[i], &pos);
      GymElecObject_SetVisible(b->objects[i], TRUE);
      GymElecObject_PlayAll(b->objects[i]);
    }
    b->state = 1;
    break;
  case 1: {
    BOOL all = TRUE;
    for (u32 i = 0; i < points; i++) {
      // Each flash is hidden as soon as its own animations end, while the burst as a whole waits
      // for the slowest one.
      if (GymElecObject_IsAllFinished(b->objects[i])) GymElecObject_SetVisible(b->objects[i], FALSE);
      else all = FALSE;
    }
    if (all) b->state = 2;
    break;
  }
  default: b->active = 0; break;
  }
}

// The random part is added to the area's corner. Height stays 0 because GymElecBurst_Update uses a
// fixed height. x is drawn before z, and swapping the two would change the results for a given
// random sequence.
VEC_Vec GetBurstOffset(const GymElecBurstArea *area) {
  const s32 x = Add(area->x, (s32)QJL_RandomLCAlt(area->xRange));
  const s32 z = Add(area->z, (s32)QJL_RandomLCAlt(area->zRange));
  return VEC_Vec{x, 0, z};
}

// Takes the first idle burst. When none is free the call does nothing, and the counter stays put,
// so the size that was due is used by the next burst that does start.
void GymElecEffects_StartBurst(GymElecEffects *e) {
  GymElecBurst *b = nullptr;
  for (GymElecBurst &c : e->bursts)
    if (!GymElecBurst_IsActive(&c)) {
      b = &c;
      break;
    }
  if (!b) return;
  // Sizes come from the table in turn and start over at its end, so the pattern repeats every
  // GYM_ELEC_BURST_SIZES bursts.
  const s16 size = sBurstSizes[e->counter % GYM_ELEC_BURST_SIZES];
  e->counter++;
  const u32 third = QJL_RandomLCAlt(1) % GYM_ELEC_BURST_AREAS;
  VEC_Vec offsets[GYM_ELEC_BURST_POINTS] = {};
  if (size == 1) {
    offsets[0] = GetBurstOffset(&sBurstAreas[third]);
  } else if (size == 2) {
    offsets[0] = GetBurstOffset(&sBurstAreas[0]);
    offsets[1] = GetBurstOffset(&sBurstAreas[1]);
  } else {
    offsets[0] = GetBurstOffset(&sBurstAreas[0]);
    offsets[1] = GetBurstOffset(&sBurstAreas[1]);
    offsets[2] = GetBurstOffset(&sBurstAreas[third]);
  }
  // A size other than 1 or 2 is passed on as 3, matching the three offsets filled in by the last
  // branch.
  GymElecBurst_Start(b, size == 1 || size == 2 ? size : 3, offsets);
}

// The old animations are unbound first so that the chosen one is the only one left acting on each
// object.
void PlayEffectAnm(GymElecEffects *e, u32 anm) {
  for (GymElecObject *o : e->objects) {
    GymElecObject_ClearAll(o);
    GymElecObject_Play(o, anm);
  }
}

// Starts animation 0 once; state 1 then keeps later updates from starting it over.
void GymElecEffects_Mode0(GymElecEffects *e) {
  if (e->state != 0) return;
  PlayEffectAnm(e, 0);
  e->state = 1;
}

// State 0 plays the sound and the animation once, then states 1 and 2 alternate for as long as the
// mode lasts. A countdown of 5 takes five updates to reach 0, one more to return to state 1, and
// the next throws the burst, so the bursts come 7 updates apart.
void FlashMode(GymElecEffects *e, u16 se, u32 anm, u32 countdownBase) {
  switch (e->state) {
  case 0:
    QJL_SndSEPlay(se);
    PlayEffectAnm(e, anm);
    e->state = 1;
    break;
  case 1:
    e->countdown = (s32)(QJL_RandomLCAlt(4) + countdownBase);
    GymElecEffects_StartBurst(e);
    e->state = 2;
    break;
  default:
    if (e->countdown == 0) e->state = 1;
    else e->countdown--;
    break;
  }
}

void GymElecEffects_Mode1(GymElecEffects *e) { FlashMode(e, SE_EFFECTS_MODE1, 1, 5); }
void GymElecEffects_Mode2(GymElecEffects *e) { FlashMode(e, SE_EFFECTS_MODE2, 2, 4); }

void GymElecEffects_SetMode(GymElecEffects *e, u32 mode) {
  // Resetting the state makes the routine begin again with its sound and animation, even if the
  // same mode is set twice. An unknown mode restarts the present routine.
  e->state = 0;
  switch (mode) {
  case 0:
    // When the sound of mode 2 is playing, every sound effect player is stopped, so other effects
    // playing at that moment are cut off too.
    if (QJL_SndIsPlaying(SE_EFFECTS_MODE2))
      for (u32 p = 0; p < SND_SE_PLAYERS; p++) QJL_SndPlayerStop(p);
    e->routine = GymElecEffects_Mode0;
    break;
  case 1: e->routine = GymElecEffects_Mode1; break;
  case 2: e->routine = GymElecEffects_Mode2; break;
  default: break;
  }
}

// No routine is set here, so the effect objects do nothing until GymElecEffects_SetMode picks one.
GymElecEffects *GymElecEffects_Create(Field *field, GymElecScene *scene) {
  auto *e = New<GymElecEffects>(field);
  if (!e) return nullptr;
  for (u32 i = 0; i < GYM_ELEC_EFFECT_OBJECTS; i++) {
    GymElecObject *o = GymElecScene_GetObject(scene, sEffectSetups[i].object);
    e->objects[i] = o;
    GymElecObject_SetTranslation(o, &sEffectSetups[i].trans);
  }
  for (u32 b = 0; b < GYM_ELEC_BURSTS; b++)
    GymElecBurst_Init(&e->bursts[b], scene, (s32)(BURST_FIRST_OBJECT + b * GYM_ELEC_BURST_POINTS));
  e->player = Field_GetPlayer(field);
  return e;
}

void GymElecEffects_Delete(GymElecEffects *e) {
  for (GymElecBurst &b : e->bursts) GymElecBurst_Clear(&b);
  QJL_HeapFree(e);
}

void GymElecEffects_Update(GymElecEffects *e) {
  // The routine runs before the bursts, so a burst it starts is placed and heard in this same
  // update.
  if (e->routine) e->routine(e);
  VEC_Vec pos{};
  if (e->player) FieldPlayer_GetWPos(e->player, &pos);
  for (GymElecBurst &b : e->bursts) GymElecBurst_Update(&b, &pos);
}

// ---------------------------------------------------------------- progress

u16 GymElecSave_GetProgress(const u16 *save) { return *save; }
void GymElecSave_SetProgress(u16 *save, u16 progress) { *save = progress; }

// Without a switch system the request is dropped, and the rest of the gym works on without it.
void Mute(GymElecWork *w, s32 sw, BOOL unmute) {
  if (w->switches) ISSSwitch_ReqSwitchMuteStateChange(w->switches, sw, unmute, GYM_ELEC_BGM);
}

// Value 1 stands for the player's own choice of model: model 2 if FieldPlayer_GetSex gives
// non-zero, else model 1. Values above 1 do nothing.
void ShowModel(Field *field, GymElecWork *w, u32 a) {
  if (a == 0) GymElecModels_Show(w->models, 0);
  else if (a == 1) GymElecModels_Show(w->models, FieldPlayer_GetSex(Field_GetPlayer(field)) ? 2 : 1);
}

// Sets the stage straight from the saved progress with no fades. For progress 2 the fog goes to
// stage 2, switches 1 and 2 are opened, pieces 0 and 1 stand at their end, and pieces 3 and 4
// play. A saved value above the maximum changes nothing.
void ApplyProgress(Field *field, GymElecWork *w) {
  const u16 progress = GymElecSave_GetProgress(w->progress);
  if (progress > GYM_ELEC_PROGRESS_MAX) return;
  if (progress <= 2) {
    GymElecFog_SetEnabled(w->fog, TRUE);
    GymElecFog_SetStage(w->fog, progress);
  } else {
    GymElecFog_SetEnabled(w->fog, FALSE);
  }
  switch (progress) {
  case 0:
    Mute(w, 1, FALSE);
    Mute(w, 2, FALSE);
    break;
  case 1: Mute(w, 1, TRUE); break;
  case 2:
    Mute(w, 1, TRUE);
    Mute(w, 2, TRUE);
    break;
  default: break;
  }
  // Each step shows the earlier steps' pieces at their end and plays the
  // ones that keep moving.
  const u32 ended = progress >= 3 ? 3 : progress;
  for (u32 i = 0; i < ended; i++) GymElecStageObjects_ShowEnd(w->stageObjects, i);
  if (progress >= 1) GymElecStageObjects_Play(w->stageObjects, 3);
  if (progress >= 2) GymElecStageObjects_Play(w->stageObjects, 4);
  if (progress == 4) GymElecStageObjects_Play(w->stageObjects, 5);
  if (progress == 3) GymElecModels_Show(w->models, 0);
  if (progress == 4) ShowModel(field, w, 1);
}

// Carries out one step of progress over several frames. For a = 0 it fades in switch 1 and piece 3
// while the fog thins out, then plays piece 0 and moves the fog to stage 1. GymElec_Update must
// keep running meanwhile, as the fade is counted there.
BOOL GymElec_ProgressEvent(GameEvent *event, int *seq, void *work) {
  GymElecWork *w = GymElec_GetWork(GSYS_GetField(event->system));
  if (!w) return TRUE;
  const s32 a = *(s32 *)work;
  switch (*seq) {
  case 0:
    if (a == 0 || a == 1) {
      if (w->switches) ISSSwitchSys_ReqSwitchFadeIn(w->switches, (u32)a + 1);
      GymElecStageObjects_FadeIn(w->stageObjects, (u32)a + 3, GYM_ELEC_FADE_FRAMES);
    }
    GymElecFog_StartFade(w->fog, GYM_ELEC_FADE_FRAMES);
    *seq = 1;
    return FALSE;
  case 1:
    // Returning FALSE has the event called again, so it waits here until the fog table has faded
    // out.
    if (!GymElecFog_IsFadeDone(w->fog)) return FALSE;
    *seq = 2;
    [[fallthrough]];
  default:
    GymElecStageObjects_Play(w->stageObjects, (u32)a);
    // Setting the next stage also brings back the full fog table that the fade has just emptied.
    // After the last step the fog is turned off instead.
    if (a == 2) GymElecFog_SetEnabled(w->fog, FALSE);
    else GymElecFog_SetStage(w->fog, a + 1);
    return TRUE;
  }
}

// The step number is copied into the event's own work area, where GymElec_ProgressEvent reads it
// on each call. Gives null if the event could not be made.
GameEvent *GymElec_CreateProgressEvent(GameSystem *gameSystem, s32 a) {
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, GymElec_ProgressEvent, sizeof(s32));
  if (event) *(s32 *)event->work = a;
  return event;
}

// Asks the game data rather than a field, so the saved progress can be reached from the game
// system alone.
BOOL RunsHere(GameSystem *gameSystem) {
  GameData *gd = gameSystem ? GSYS_GetGameData(gameSystem) : nullptr;
  return gd && GimmickState_GetID(GameData_GetGimmickState(gd)) == (s32)GYM_ELEC_GIMMICK;
}

}  // namespace

// ---------------------------------------------------------------- shared

GymElecWork *GymElec_GetWork(Field *field) {
  // Gives null on a map that does not run this gimmick, which turns the script functions below
  // into no-ops there.
  if (!field || !Field_CheckGimmickID(field, GYM_ELEC_GIMMICK)) return nullptr;
  return (GymElecWork *)Field_GetGimmickWorkBlock(field, GYM_ELEC_WORK_TAG);
}

// The pointer leads straight into the gimmick state's user data, so a write through it changes the
// stored progress with no copying back.
u16 *GymElec_GetSave(GameSystem *gameSystem) {
  if (!RunsHere(gameSystem)) return nullptr;
  return (u16 *)GimmickState_GetUserData(GameData_GetGimmickState(GSYS_GetGameData(gameSystem)), GYM_ELEC_GIMMICK);
}

// Draws a straight line through (z0, offset0) and (z1, offset1). With z from 100 to 200 and
// offsets from 1000 to 2000, z = 150 gives 1000 - (-50 * -1000) / -100 = 1500. Beyond either end
// the line simply runs on until the limits below hold it.
s32 GymElecFog_CalcOffset(const GymElecFogStage *s, s32 z) {
  const s32 offset = Sub(s->offset0, Div(Mul(Sub(s->z0, z), Sub(s->offset0, s->offset1)), Sub(s->z0, s->z1)));
  return offset < 0 ? 0 : offset > (s32)GYM_ELEC_FOG_OFFSET_MAX ? (s32)GYM_ELEC_FOG_OFFSET_MAX : offset;
}

void GymElec_ApplyProgress(Field *field) {
  if (GymElecWork *w = GymElec_GetWork(field)) ApplyProgress(field, w);
}

// ---------------------------------------------------------------- the gimmick row

void GymElec_Init(Field *field) {
  u16 *save = GymElec_GetSave(Field_GetGameSystem(field));
  auto *w = (GymElecWork *)Field_AllocGimmickWorkBlock(field, GYM_ELEC_WORK_TAG, Heap(field), GYM_ELEC_WORK_SIZE);
  if (!w || !save) return;
  w->progress = save;
  w->switches = ISS_GetSwitchSys(GameSystem_GetISS(Field_GetGameSystem(field)));
  // The scene comes first because the other parts fetch their objects from it. If it fails, they
  // are given null objects, which they accept, and the check below catches it.
  w->scene = GymElecScene_Create(field);
  w->fog = GymElecFog_Create(field, sFogStages, GYM_ELEC_FOG_STAGES, 0);
  w->followers = GymElecFollowers_Create(field, w->scene);
  w->stageObjects = GymElecStageObjects_Create(field, w->scene);
  w->models = GymElecModels_Create(field, w->scene);
  w->effects = GymElecEffects_Create(field, w->scene);
  // One part missing gives up all of them: GymElec_End tests each pointer, so it can release a
  // half-built set. The updates can thus assume that every part exists once the scene does.
  if (!w->scene || !w->fog || !w->followers || !w->stageObjects || !w->models || !w->effects) {
    std::fprintf(stderr, "qzport: stage gym: no room for its parts; the gym stays still\n");
    GymElec_End(field);
    return;
  }
  ApplyProgress(field, w);
}

void GymElec_Update(Field *field) {
  GymElecWork *w = GymElec_GetWork(field);
  if (!w || !w->scene) return;
  GymElecFog_Update(w->fog);
  GymElecFollowers_Update(w->followers);
  GymElecStageObjects_Update(w->stageObjects);
  GymElecModels_Update(w->models);
  GymElecEffects_Update(w->effects);
  // The scene goes last, so its animation step takes in whatever the other parts started or
  // changed during this update.
  GymElecScene_Update(w->scene);
}

void GymElec_End(Field *field) {
  GymElecWork *w = GymElec_GetWork(field);
  if (!w) return;
  if (w->switches) ISSSwitchSys_ResetMuteStateChangeRequests(w->switches);
  // The effects go while the scene is still there, because deleting them clears the bursts through
  // its objects. The scene goes last, as the others hold pointers into it.
  if (w->effects) GymElecEffects_Delete(w->effects);
  if (w->models) GymElecModels_Delete(w->models);
  if (w->stageObjects) GymElecStageObjects_Delete(w->stageObjects);
  if (w->followers) GymElecFollowers_Delete(w->followers);
  if (w->fog) GymElecFog_Delete(w->fog);
  if (w->scene) GymElecScene_Delete(w->scene);
  *w = {};
  Field_DeleteGimmickWorkBlock(field, GYM_ELEC_WORK_TAG);
}

// ---------------------------------------------------------------- script side

void GymElec_ReapplyProgress(Field *field) { GymElec_ApplyProgress(field); }

void GymElec_SetFollower(Field *field, u16 attach, u16 actorId, u16 follower) {
  GymElecWork *w = GymElec_GetWork(field);
  if (!w || !w->followers) return;
  if (attach) {
    // Played before the attach is tried, so it is heard whatever comes of that.
    QJL_SndSEPlay(SE_FOLLOWER);
    GymElecFollowers_Attach(w->followers, follower, actorId);
  } else {
    GymElecFollowers_Detach(w->followers, follower);
  }
}

GameEvent *GymElec_SetProgress(GameSystem *gameSystem, u16 progress) {
  u16 *save = GymElec_GetSave(gameSystem);
  if (!save) return nullptr;
  // Only the low 8 bits count: 257 would be saved as 1.
  const u8 p = (u8)progress;
  // Saved at once, before the event runs, so the new progress holds however the event goes. Values
  // 1 to 3 give the caller an event to run, with the step one lower: progress 2 runs step 1. Other
  // values are saved and give null.
  GymElecSave_SetProgress(save, p);
  return p >= 1 && p <= 3 ? GymElec_CreateProgressEvent(gameSystem, p - 1) : nullptr;
}

void GymElec_SetEffectsMode(Field *field, u32 mode) {
  GymElecWork *w = GymElec_GetWork(field);
  if (w && w->effects) GymElecEffects_SetMode(w->effects, mode);
}

void GymElec_ShowModel(Field *field, u32 model) {
  GymElecWork *w = GymElec_GetWork(field);
  if (w && w->models) ShowModel(field, w, model);
}

// 0 fades piece 5 in and 1 shows it at once; either way its animations start from the beginning.
// Other values do nothing.
void GymElec_ShowStageObject5(Field *field, u32 a) {
  GymElecWork *w = GymElec_GetWork(field);
  if (!w || !w->stageObjects) return;
  if (a == 0) GymElecStageObjects_FadeIn(w->stageObjects, 5, GYM_ELEC_FADE_FRAMES);
  else if (a == 1) GymElecStageObjects_Play(w->stageObjects, 5);
}

void GymElec_SetBrightness(Field *field, s32 brightness) {
  // Checks the gimmick only, not the work block, so the brightness can be set even if the gym's
  // parts could not be made.
  if (!field || !Field_CheckGimmickID(field, GYM_ELEC_GIMMICK)) return;
  GX_SetMasterBrightness(brightness);
}

}  // namespace QZ_NS

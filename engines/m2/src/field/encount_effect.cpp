// The markers of map phenomena. A kind holds up to four variants of the
// marker's model, each with its own animations; the object draws one
// variant on the spot's tile and plays the kind's ambient sound at the top
// of every loop, at a volume stepped by the player's distance to the spot.
#include "m2/encount_effect.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "host/asset.h"

#include "m2/field_effects.h"
#include "m2/field_encount.h"
#include "m2/field_phenomena.h"
#include "m2/fieldmap.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"
#include "m2/game_data.h"
#include "m2/player_save.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {

// Loads the models, animations and sound of a marker kind once, then lets tasks draw them on map
// tiles. An EncountTask_Create call builds the kind's data, which the effect system keeps under a
// handle; EncountTask_Start looks that up, picks a variant and starts a task with a pointer to it.
// The task's update plays the sound and steps the animations, and its draw places the model. Tasks
// borrow the actors, so the kind's data must outlive them.
enum : FX_fx32 { ONE = 0x1000 };

// Bit layout of a spec's flags: bits 0 to 2 hold the model count, bits 3 to 5 the file step, bit 6
// and bit 7 the choice of base file. For example 0x52 means two models, a step of 2 and a base
// taken from the season.
enum : u8 {
  SPEC_MODEL_COUNT = 0x07,
  SPEC_STEP_SHIFT = 3,
  SPEC_STEP = 0x07 << SPEC_STEP_SHIFT,
  SPEC_BY_SEASON = 0x40,
  SPEC_BY_AREA = 0x80,
};

// One variant ready to draw. A null actor means the model could not be built, and
// EncountTask_Start refuses such a variant.
struct EncountEffectObj {
  QJL_G3DActor *actor;
  QJL_G3DAnm *anms[ENCOUNT_EFFECT_MAX_OBJS];
  QJL_G3DMdl *mdl;
};

// Shared by the tasks of one kind, so two markers of the same variant also share its actor and
// animation frame.
struct EncountKindData {
  FieldEffects *effects;
  QJL_G3DRes *mdlRes[ENCOUNT_EFFECT_MAX_OBJS];
  // Packed by variant: animation a of variant v sits at v * animCount + a. With two animations,
  // variant 1 uses slots 2 and 3.
  QJL_G3DRes *anmRes[ENCOUNT_EFFECT_MAX_OBJS];
  EncountEffectObj objs[ENCOUNT_EFFECT_MAX_OBJS];
  u8 spec[8];
  u32 files;  // the model file and the first animation file
  u16 sound;
  u8 modelCount;
  u8 animCount;
};

// What EncountTask_Start works out for a marker; EncountTask_Init copies it whole into the task's
// work.
struct EncountParam {
  EncSys *sys;
  EncountKindData *kind;
  FldActSys *actors;
  u16 x, z;
  u32 markerKind;
  u32 variant;
  VEC_Vec pos;
};

// The two switches are independent: a paused marker is still drawn but stands still and silent,
// while a hidden one keeps its sound and animation running.
struct EncountWork {
  EncountParam param;
  u8 paused;
  u8 hidden;
};
static_assert(sizeof(EncountWork) <= FIELD_EFFECT_WORK_SIZE, "the marker's work");

} // namespace

QZ_MACHDATA EncountEffectSpec ENCOUNT_EFFECT_SPECS[ENCOUNT_MARKER_KINDS];
QZ_ASSET(QZ_GAME_CODE, "encount_effect_ENCOUNT_EFFECT_SPECS", ENCOUNT_EFFECT_SPECS, "u8*2,u16*6")
QZ_MACHDATA u8 ENCOUNT_EFFECT_INDICES[ENCOUNT_TILE_KINDS];
QZ_ASSET(QZ_GAME_CODE, "encount_effect_ENCOUNT_EFFECT_INDICES", ENCOUNT_EFFECT_INDICES, "u8")
QZ_MACHDATA static u8 ENCOUNT_EFFECT_VOLUMES[4] = {127, 90, 60, 40};

static void EncountTask_Init(FldEffTask *task, void *work);
// Nothing to release here, because the actor belongs to the kind and is freed by
// EncountTask_Delete.
static void EncountTask_Exit(FldEffTask *, void *) {}
static void EncountTask_Update(FldEffTask *task, void *work);
static void EncountTask_Draw(FldEffTask *task, void *work);

QZ_MACHDATA static FldEffTaskVTable ENCOUNT_TASK_VTABLE = {sizeof(EncountWork), EncountTask_Init, EncountTask_Exit,
                                                           EncountTask_Update, EncountTask_Draw};

// ---------------------------------------------------------------- kinds

static QJL_G3DRes *ReadRes(FieldEffects *effects, u32 member) {
  return QJL_G3DSysReadArcToolResource(FieldEffects_GetArc(effects), member);
}

// A variant's model with one animation of each of its resources, all bound.
static void EncountEffectObj_Create(EncountEffectObj *obj, QJL_G3DRes *mdlRes, QJL_G3DRes *const *anims, u32 count) {
  *obj = {};
  obj->mdl = mdlRes ? QJL_G3DMdlCreate(mdlRes, 0, mdlRes) : nullptr;
  if (!obj->mdl) return;
  // A missing animation leaves a null in its slot, so the later ones keep their index; the bind
  // loop below skips it.
  for (u32 i = 0; i < count; i++) obj->anms[i] = anims[i] ? QJL_G3DAnmCreate(obj->mdl, anims[i], 0) : nullptr;
  obj->actor = QJL_G3DActorCreate(obj->mdl, obj->anms, (u16)count);
  for (u16 i = 0; obj->actor && i < count; i++)
    if (obj->anms[i]) QJL_G3DActorBindAnm(obj->actor, i);
}

// Frees in the reverse order of creation: the actor uses the animations and the model, and the
// animations were made from the model.
static void EncountEffectObj_Free(EncountEffectObj *obj, u32 count) {
  if (obj->actor) QJL_G3DActorFree(obj->actor);
  for (u32 i = 0; i < count; i++)
    if (obj->anms[i]) QJL_G3DAnmFree(obj->anms[i]);
  if (obj->mdl) QJL_G3DMdlFree(obj->mdl);
  *obj = {};
}

// Variant v from its model file and the kind's animation files, all moved
// by `offset`.
static void LoadVariant(EncountKindData *d, const EncountEffectSpec &spec, u32 v, u32 modelFile, u32 offset) {
  d->mdlRes[v] = ReadRes(d->effects, modelFile);
  // The textures are uploaded before EncountEffectObj_Create builds a model on this resource.
  if (d->mdlRes[v]) QJL_G3DResUploadTexData(d->mdlRes[v]);
  QJL_G3DRes **anims = &d->anmRes[v * d->animCount];
  // The same offset moves model and animations, so the files of a variant must lie equally far
  // apart in both sets.
  for (u32 a = 0; a < d->animCount; a++) anims[a] = ReadRes(d->effects, spec.animFiles[a] + offset);
  EncountEffectObj_Create(&d->objs[v], d->mdlRes[v], anims, d->animCount);
}

// Grass: its season's model, the step's variant of it, and the plain one.
static void EncountTask_LoadKind0Models(EncountKindData *d, const EncountEffectSpec &spec) {
  // With modelFile 10, season 2 and step 4, variants 0, 1 and 2 load files 12, 16 and 10. The
  // variant number is the tile kind that EncountTask_Start passes on.
  const u32 season = FieldEffects_GetSeason(d->effects);
  const u32 step = (spec.flags & SPEC_STEP) >> SPEC_STEP_SHIFT;
  LoadVariant(d, spec, 0, spec.modelFile + season, season);
  LoadVariant(d, spec, 1, spec.modelFile + season + step, season + step);
  LoadVariant(d, spec, 2, spec.modelFile, 0);
}

// The season flag wins if both base flags are set; with neither, the base is 0. For example base
// 1, step 2 and two models load modelFile + 1 and modelFile + 3.
static void EncountTask_LoadModels(EncountKindData *d, const EncountEffectSpec &spec) {
  u32 base = 0;
  if (spec.flags & SPEC_BY_SEASON)
    base = FieldEffects_GetSeason(d->effects);
  else if (spec.flags & SPEC_BY_AREA)
    base = FieldEffects_GetAreaIsExterior(d->effects) ? 1 : 0;
  const u32 step = (spec.flags & SPEC_STEP) >> SPEC_STEP_SHIFT;
  for (u32 v = 0; v < d->modelCount; v++) LoadVariant(d, spec, v, spec.modelFile + base + v * step, base + v * step);
}

static void EncountTask_LoadKind(EncountKindData *d, u32 markerKind) {
  const EncountEffectSpec &spec = ENCOUNT_EFFECT_SPECS[markerKind];
  // Copies raw bytes: 0 to 7 go to spec and 8 to 11 to files, so this depends on the field order
  // of EncountEffectSpec.
  std::memcpy(d->spec, &spec, sizeof d->spec);
  std::memcpy(&d->files, reinterpret_cast<const u8 *>(&spec) + 8, sizeof d->files);
  d->sound = spec.sound;
  // Grass has a fixed number of variants and ignores the count in its flags.
  d->modelCount = markerKind == 0 ? (u8)ENCOUNT_GRASS_VARIANTS : (u8)(spec.flags & SPEC_MODEL_COUNT);
  d->animCount = spec.animCount;
  // Four model-animation pairs fit the kind's slots; more shows no marker.
  if (d->modelCount * d->animCount > ENCOUNT_EFFECT_MAX_OBJS || d->animCount > 3) {
    // Zero counts make the free loops do nothing and make EncountTask_Start reject variant 0, so
    // the empty kind can still be handled like a loaded one.
    d->modelCount = 0;
    d->animCount = 0;
    return;
  }
  if (markerKind == 0)
    EncountTask_LoadKind0Models(d, spec);
  else
    EncountTask_LoadModels(d, spec);
}

// Objects go before the resources they were built from, and texture data before the model resource
// that holds it. The counts must still be those used for loading.
static void EncountEffect_FreeResources(EncountKindData *d) {
  for (u32 v = 0; v < d->modelCount; v++) EncountEffectObj_Free(&d->objs[v], d->animCount);
  for (u32 i = 0; i < (u32)d->modelCount * d->animCount; i++)
    if (d->anmRes[i]) QJL_G3DResFree(d->anmRes[i]);
  for (u32 v = 0; v < d->modelCount; v++) {
    if (!d->mdlRes[v]) continue;
    QJL_G3DResFreeTexData(d->mdlRes[v]);
    QJL_G3DResFree(d->mdlRes[v]);
  }
}

// Gives null for an unknown kind. A model that fails to load still gives a block, with no actor in
// that variant, and EncountTask_Delete must free it.
void *EncountTask_Create(FieldEffects *effects, HeapID heap, u32 markerKind) {
  if (markerKind >= ENCOUNT_MARKER_KINDS) return nullptr;
  EncountKindData *d = (EncountKindData *)QJL_HeapAlloc(heap, sizeof(EncountKindData), TRUE);
  d->effects = effects;
  EncountTask_LoadKind(d, markerKind);
  return d;
}

// The number in each of these wrappers is the row in ENCOUNT_EFFECT_SPECS and the offset from
// ENCOUNT_EFFECT_KIND_FIRST, so the three must change together.
void *EncountTask_CreateGrass(FieldEffects *effects, HeapID heap) { return EncountTask_Create(effects, heap, 0); }
void *EncountTask_CreateReallyTallGrass(FieldEffects *effects, HeapID heap) {
  return EncountTask_Create(effects, heap, 1);
}
void *EncountTask_CreateDustCloud(FieldEffects *effects, HeapID heap) { return EncountTask_Create(effects, heap, 2); }
void *EncountTask_CreateWater0(FieldEffects *effects, HeapID heap) { return EncountTask_Create(effects, heap, 3); }
void *EncountTask_CreateWater1(FieldEffects *effects, HeapID heap) { return EncountTask_Create(effects, heap, 4); }
void *EncountTask_CreateFlyingShadow(FieldEffects *effects, HeapID heap) {
  return EncountTask_Create(effects, heap, 5);
}

void EncountTask_Delete(FieldEffects *, void *data) {
  if (!data) return;
  EncountEffect_FreeResources((EncountKindData *)data);
  QJL_HeapFree(data);
}

// ---------------------------------------------------------------- objects

FldEffTask *EncountTask_Start(EncSys *sys, FieldEffects *effects, u16 x, u16 z, FX_fx32 height, u32 tileKind) {
  // Null is a normal answer from here on: the pause and hide calls accept it as a task and do
  // nothing.
  if (!sys || !effects || tileKind >= ENCOUNT_TILE_KINDS) return nullptr;
  if (sys->gameData && PlayerState_IsRail(GameData_GetPlayerState(sys->gameData))) return nullptr;
  const u32 marker = ENCOUNT_EFFECT_INDICES[tileKind];
  if (marker >= ENCOUNT_MARKER_KINDS || !FieldEffects_IsLoaded(effects, ENCOUNT_EFFECT_KIND_FIRST + marker))
    return nullptr;
  EncountKindData *kind = (EncountKindData *)FieldEffects_GetHandleData(effects, ENCOUNT_EFFECT_KIND_FIRST + marker);
  // Grass tile kinds double as variant numbers, so tile kind 2 shows the plain model. Other
  // markers start variant 0.
  const u32 variant = marker == 0 ? tileKind : 0;
  // A variant the kind does not hold shows no marker.
  if (!kind || variant >= kind->modelCount || !kind->objs[variant].actor) return nullptr;
  EncountParam p = {};
  p.sys = sys;
  p.kind = kind;
  p.actors = sys->field ? Field_GetActorSystem(sys->field) : nullptr;
  p.x = x;
  p.z = z;
  p.markerKind = marker;
  p.variant = variant;
  // A tile is 0x10000 wide, 16 units in fx32, and 0x8000 moves to its middle: x = 3 gives 0x38000,
  // or 56 units.
  p.pos = {(FX_fx32)x * 0x10000 + 0x8000, height, (FX_fx32)z * 0x10000 + 0x8000};
  return FieldEffects_TCBCreate(effects, &ENCOUNT_TASK_VTABLE, &p.pos, 1, &p, 0);
}

void EncountTask_SetPaused(FldEffTask *task, BOOL paused) {
  if (task) ((EncountWork *)FieldEffects_GetObjectWork(task))->paused = paused ? 1 : 0;
}

void EncountTask_SetDrawHidden(FldEffTask *task, BOOL hidden) {
  if (task) ((EncountWork *)FieldEffects_GetObjectWork(task))->hidden = hidden ? 1 : 0;
}

static void EncountTask_Init(FldEffTask *task, void *work) {
  EncountWork *w = (EncountWork *)work;
  std::memcpy(&w->param, FieldEffects_GetObjectParam(task), sizeof w->param);
  FieldEffects_SetObjectPos(task, &w->param.pos);
}

// Not null for a running task, since EncountTask_Start checked it.
static QJL_G3DActor *VariantActor(const EncountWork *w) { return w->param.kind->objs[w->param.variant].actor; }

// At the top of each loop, the kind's sound by the player's distance.
static void EncountTask_PlaySound(EncountWork *w) {
  FX_fx32 frame = 0;
  // The loop is timed by animation 0, so a variant without one stays silent.
  if (!QJL_G3DActorGetAnmFrame(VariantActor(w), 0, &frame) || frame != 0) return;
  u32 distance = 0;
  if (!EffectEncount_GetSpotDistance(w->param.sys, &distance)) return;
  // Each five units of distance lower the volume by one entry, and from 15 on it stays at the
  // last. Distance 12 gives step 2 and volume 60.
  u32 step = distance / 5;
  if (step > 3) step = 3;
  QJL_SndSEPlayEx(w->param.kind->sound, ENCOUNT_EFFECT_VOLUMES[step]);
}

static void EncountTask_Update(FldEffTask *, void *work) {
  EncountWork *w = (EncountWork *)work;
  Field *field = EncSys_GetField(w->param.sys);
  if (!field || !Field_CheckMapLoadFinished(field) || w->paused) return;
  // Comes before the stepping so that frame 0 is still seen; stepping first would move a fresh
  // animation past it and lose the first sound.
  EncountTask_PlaySound(w);
  QJL_G3DActor *actor = VariantActor(w);
  for (u16 i = 0; i < w->param.kind->animCount; i++) QJL_G3DActorStepAnmFrameLoop(actor, i, ONE);
}

static void EncountTask_Draw(FldEffTask *task, void *work) {
  EncountWork *w = (EncountWork *)work;
  if (w->hidden) return;
  QJL_G3DObjStatus st;
  FieldEffects_GetObjectPos(task, &st.trans);
  st.scale = {ONE, ONE, ONE};
  MTX_Identity33(&st.rotate);
  QJL_G3DSysDrawObjBBoxCull(VariantActor(w), &st);
}

} // namespace QZ_NS

// The encounter markers. A kind holds up to four model sets of its model
// kind, each a 3D actor with its animations; an object loops one set on the
// spot's cell and plays the kind's ambience at the top of every loop, at a
// volume stepped by the player's distance. Sets and animations past the
// block's four are not loaded.
#include "m1/encount_effect.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "host/asset.h"
#include "m1/field_snd.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"

namespace QZ_NS {

// Loads the models and animations of a model kind into one block, then runs marker objects that
// borrow from it. The block has to exist before EncountTask_Start, which looks it up by model kind
// and hands it to the new object in its parameters. From there the object's callbacks drive it:
// Init copies the parameters, Update plays the sound and steps the animations, and Draw places the
// actor. Objects showing the same set share one actor and so one animation position.
// EncountTask_Delete frees what the objects point at, so it must come after their last use.
QZ_MACHDATA char encount_effect_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "encount_effect_sFileName", encount_effect_sFileName, "u8")
QZ_MACHDATA EncountModelSpec ENCOUNT_MODEL_SPECS[ENCOUNT_MODEL_KINDS];
QZ_ASSET(QZ_GAME_CODE, "encount_effect_ENCOUNT_MODEL_SPECS", ENCOUNT_MODEL_SPECS, "u8*2,u16*6")
QZ_MACHDATA u8 ENCOUNT_EFFECT_MODEL_KINDS[ENCOUNT_EFFECT_KINDS];
QZ_ASSET(QZ_GAME_CODE, "encount_effect_ENCOUNT_EFFECT_MODEL_KINDS", ENCOUNT_EFFECT_MODEL_KINDS, "u8")
QZ_MACHDATA u8 ENCOUNT_VOLUMES[4];
QZ_ASSET(QZ_GAME_CODE, "encount_effect_ENCOUNT_VOLUMES", ENCOUNT_VOLUMES, "u8")

namespace {

// Lengths are fixed point with 4096 as one unit, which makes a tile 16 units or 65536.
enum : s32 { FX_ONE = 4096, TILE = 16 * FX_ONE, GRID_CONTROLLER = 0, TILES_PER_VOLUME_STEP = 5 };
static_assert(sizeof(EncountTaskWork) <= FIELD_EFFECT_WORK_SIZE);

// Gives null when there is no archive, the member is past its end or its bytes can't be had. The
// loaders store that null, and the code that builds and frees the block tests for it.
QJL_G3DRes *Read(FieldEffects *m, u32 member) {
  QJL_ArcTool *arc = FieldEffects_GetArc(m);
  return arc && member < QJL_ArcToolGetDataMax(arc) && QJL_ArcToolGetMemberBytes(arc, member)
             ? QJL_G3DSysReadArcToolResource(arc, member)
             : nullptr;
}

void LoadSet(EncountEffectBlock *b, u32 set, u32 model, std::initializer_list<u32> anims) {
  b->models[set] = Read(b->manager, model);
  u32 slot = 0;
  for (u32 a : anims) {
    // Animations lie in one flat array, animCount entries to a set. EncountEffectObj_Create finds
    // them by the same formula, so the two must change together.
    const u32 at = set * b->spec.animCount + slot++;
    if (at < ENCOUNT_ANIMS) b->anims[at] = Read(b->manager, a);
  }
}

// Set 0 is the season's model, set 1 the one a stride further and set 2 the first model without a
// season shift. Season 2 with stride 4 reads members first + 2, first + 6 and first.
void EncountTask_LoadKind0Models(EncountEffectBlock *b, u32 season, u32 stride) {
  const EncountModelSpec &s = b->spec;
  LoadSet(b, 0, s.firstModel + season, {s.firstAnims[0] + season});
  LoadSet(b, 1, s.firstModel + season + stride, {s.firstAnims[0] + season + stride});
  LoadSet(b, 2, s.firstModel, {s.firstAnims[0]});
  b->setCount = 3;
}

void EncountTask_LoadModels(EncountEffectBlock *b, u32 base, u32 stride, u32 sets) {
  const EncountModelSpec &s = b->spec;
  b->setCount = (u8)(sets < ENCOUNT_SETS ? sets : ENCOUNT_SETS);
  for (u32 i = 0; i < b->setCount; i++) {
    // Sets lie a stride apart from the shifted start: base 1 and stride 4 give first + 1 for set 0
    // and first + 5 for set 1.
    b->models[i] = Read(b->manager, s.firstModel + base + i * stride);
    for (u32 j = 0; j < s.animCount && j < ENCOUNT_ANIMS; j++) {
      const u32 at = i * s.animCount + j;
      // The flat array can fill before all sets are served. With two animations to a set, set 1
      // takes places 2 and 3.
      if (at < ENCOUNT_ANIMS) b->anims[at] = Read(b->manager, s.firstAnims[j] + base + i * stride);
    }
  }
}

void EncountEffectObj_Create(EncountEffectBlock *b) {
  const u32 count = b->spec.animCount < ENCOUNT_ANIMS ? b->spec.animCount : (u32)ENCOUNT_ANIMS;
  for (u32 i = 0; i < b->setCount; i++) {
    // A set whose model is missing gets no actor. Sound, update, draw and delete each test the
    // actor before using the set.
    if (!b->models[i]) continue;
    QJL_G3DResUploadTexData(b->models[i]);
    EncountModelSet &set = b->sets[i];
    set.mdl = QJL_G3DMdlCreate(b->models[i], 0, nullptr);
    u16 made = 0;
    for (u32 j = 0; j < count; j++) {
      const u32 at = i * b->spec.animCount + j;
      // Missing animations leave no gap: made counts only those created, so the actor receives a
      // packed list and the binding loop can run from 0 to made.
      if (at < ENCOUNT_ANIMS && b->anims[at]) set.anims[made++] = QJL_G3DAnmCreate(set.mdl, b->anims[at], 0);
    }
    set.actor = QJL_G3DActorCreate(set.mdl, set.anims, made);
    for (u16 j = 0; j < made; j++) QJL_G3DActorBindAnm(set.actor, j);
  }
}

void EncountTask_LoadKind(EncountEffectBlock *b, u32 modelKind) {
  b->spec = ENCOUNT_MODEL_SPECS[modelKind];
  // Bits 0 to 2 hold the set count and bits 3 to 5 the stride. Flags of 0x63 would give 3 sets,
  // stride 4 and, through bit 6, a start shifted by the season.
  const u32 stride = (b->spec.flags >> 3) & 7, sets = b->spec.flags & 7;
  const u32 season = FieldEffects_GetSeason(b->manager);
  if (modelKind == 0) {
    EncountTask_LoadKind0Models(b, season, stride);
  } else {
    // The season bit is tested first and wins if both bits are set. Model kind 0 reads neither
    // bit, nor the set count, and loads its three fixed sets.
    const u32 base = (b->spec.flags & 0x40) ? season : (b->spec.flags & 0x80) ? (u32)FieldEffects_GetAreaIsExterior(b->manager) : 0;
    EncountTask_LoadModels(b, base, stride, sets);
  }
  EncountEffectObj_Create(b);
}

void EncountTask_PlaySound(EncountTaskWork *w) {
  const EncountModelSet &set = w->p.block->sets[w->p.set];
  FX_fx32 frame = 0;
  // Only an exact frame 0 of the first animation lets the sound through, which gives one start for
  // each pass of the loop.
  if (!set.actor || !QJL_G3DActorGetAnmFrame(set.actor, 0, &frame) || frame != 0) return;
  u32 distance = 0;
  if (!EffectEncount_GetSpotDistance(w->p.record, &distance)) return;
  // Every 5 tiles move one entry along the volume table: distance 12 gives entry 2, and from 15 on
  // the last entry is used.
  const u32 step = distance / TILES_PER_VOLUME_STEP;
  Field *field = FieldEffects_GetField(w->p.block->manager);
  GameData *gd = field ? field->gameData : nullptr;
  if (FieldSnd *fsnd = gd ? (FieldSnd *)GameData_GetFieldSoundSystem(gd) : nullptr)
    FieldSnd_PlayAmbienceEx(fsnd, w->p.block->spec.sound, ENCOUNT_VOLUMES[step < 3 ? step : 3]);
}

void EncountTask_Update(FieldTerrainEffectTCB *, void *work) {
  auto *w = (EncountTaskWork *)work;
  Field *field = FieldEffects_GetField(w->p.block->manager);
  // While the map is loading or the object is paused, neither the sound nor the animation runs, so
  // the loop resumes at the frame where it stopped.
  if ((field && !Field_CheckMapLoadFinished(field)) || w->paused) return;
  // The sound is checked before the frames are stepped. The other way round, the starting frame 0
  // would be gone before it was tested.
  EncountTask_PlaySound(w);
  EncountModelSet &set = w->p.block->sets[w->p.set];
  if (!set.actor) return;
  for (u16 j = 0; j < QJL_G3DActorGetAnmCount(set.actor); j++) QJL_G3DActorStepAnmFrameLoop(set.actor, j, FX_ONE);
}

void EncountTask_Init(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (EncountTaskWork *)work;
  // The parameters are copied into the object's own work, where the later callbacks read them.
  w->p = *(const EncountTaskParam *)FieldEffects_GetObjectParam(o);
  FieldEffects_SetObjectPos(o, &w->p.pos);
  // Runs one update at once, so a new marker can sound and advance without waiting for the next
  // one.
  EncountTask_Update(o, w);
}

void EncountTask_Draw(FieldTerrainEffectTCB *o, void *work) {
  auto *w = (EncountTaskWork *)work;
  QJL_G3DActor *actor = w->p.block->sets[w->p.set].actor;
  // Hiding affects drawing alone; EncountTask_Update doesn't look at drawHidden, so the animation
  // and ambience go on.
  if (w->drawHidden || !actor) return;
  QJL_G3DObjStatus status;
  FieldEffects_GetObjectPos(o, &status.trans);
  status.scale = {FX_ONE, FX_ONE, FX_ONE};
  MTX_Identity33(&status.rotate);
  QJL_G3DSysDrawObjBBoxCull(actor, &status);
}

// An object allocates nothing itself. Its models and animations belong to the block and are freed
// in EncountTask_Delete.
void NoOp(FieldTerrainEffectTCB *, void *) {}

}  // namespace

QZ_MACHDATA FieldEffectObjHeader ENCOUNT_TASK_VTABLE = {0, EncountTask_Init, NoOp, EncountTask_Update,
                                                        EncountTask_Draw};
QZ_ASSET(QZ_GAME_CODE, "encount_effect_ENCOUNT_TASK_VTABLE", ENCOUNT_TASK_VTABLE, "u32,ptr*4")

void *EncountTask_Create(FieldEffects *m, HeapID heap, u32 modelKind) {
  auto *b = (EncountEffectBlock *)QJL_HeapAllocate(heap, sizeof(EncountEffectBlock), TRUE, encount_effect_sFileName,
                                                   __LINE__);
  // Must be set before the load, which reaches the archive, the season and the area through the
  // manager.
  b->manager = m;
  EncountTask_LoadKind(b, modelKind);
  return b;
}

// The numbers 0 to 5 passed by these creators index ENCOUNT_MODEL_SPECS unchecked.
// EncountTask_Start adds the same numbers to FLDEFF_ENCOUNT_FIRST to find the block, so the effect
// ids must keep this order.
void *EncountTask_CreateGrass(FieldEffects *m, HeapID heap) { return EncountTask_Create(m, heap, 0); }
void *EncountTask_CreateReallyTallGrass(FieldEffects *m, HeapID heap) { return EncountTask_Create(m, heap, 1); }
void *EncountTask_CreateDustCloud(FieldEffects *m, HeapID heap) { return EncountTask_Create(m, heap, 2); }
void *EncountTask_CreateWater0(FieldEffects *m, HeapID heap) { return EncountTask_Create(m, heap, 3); }
void *EncountTask_CreateWater1(FieldEffects *m, HeapID heap) { return EncountTask_Create(m, heap, 4); }
void *EncountTask_CreateFlyingShadow(FieldEffects *m, HeapID heap) { return EncountTask_Create(m, heap, 5); }

void EncountTask_Delete(FieldEffects *, void *block) {
  auto *b = (EncountEffectBlock *)block;
  if (!b) return;
  for (EncountModelSet &set : b->sets) {
    if (!set.actor) continue;
    // The number of animations is asked of the actor, so they have to be freed before it is.
    for (u16 j = 0; j < QJL_G3DActorGetAnmCount(set.actor); j++) QJL_G3DAnmFree(set.anims[j]);
    QJL_G3DActorFree(set.actor);
    QJL_G3DMdlFree(set.mdl);
  }
  // The resources go only after the actors, models and animations built from them.
  for (QJL_G3DRes *a : b->anims)
    if (a) QJL_G3DResFree(a);
  for (QJL_G3DRes *r : b->models) {
    if (!r) continue;
    QJL_G3DResFreeTexData(r);
    QJL_G3DResFree(r);
  }
  QJL_HeapFree(b);
}

FieldTerrainEffectTCB *EncountTask_Start(void *record, FieldEffects *m, u16 gx, u16 gz, FX_fx32 height,
                                         u32 effectKind) {
  Field *field = FieldEffects_GetField(m);
  if (!field || Field_GetResolvedControllerTypeID(field) != GRID_CONTROLLER || effectKind >= ENCOUNT_EFFECT_KINDS)
    return nullptr;
  const u32 modelKind = ENCOUNT_EFFECT_MODEL_KINDS[effectKind];
  auto *block = modelKind < ENCOUNT_MODEL_KINDS
                    ? (EncountEffectBlock *)FieldEffects_GetHandleData(m, FLDEFF_ENCOUNT_FIRST + modelKind)
                    : nullptr;
  // For model kind 0 the effect kind is itself the set number, so 0, 1 and 2 pick its three sets.
  // The other model kinds show set 0.
  const u32 set = modelKind == 0 ? effectKind : 0;
  if (!block || set >= block->setCount) return nullptr;
  EncountTaskParam p{};
  p.record = record;
  p.block = block;
  p.actorSystem = Field_GetActorSystem(field);
  p.gx = gx;
  p.gz = gz;
  p.modelKind = modelKind;
  p.set = (u8)set;
  // The 8 units added put the marker in the middle of its tile: gx 3 gives 3 * 16 + 8 = 56 units.
  p.pos = {(FX_fx32)gx * TILE + 8 * FX_ONE, height, (FX_fx32)gz * TILE + 8 * FX_ONE};
  return FieldEffects_TCBCreate(m, &ENCOUNT_TASK_VTABLE, nullptr, 1, &p, 0);
}

void EncountTask_SetPaused(FieldTerrainEffectTCB *o, BOOL on) {
  if (auto *w = (EncountTaskWork *)FieldEffects_GetObjectWork(o)) w->paused = on ? 1 : 0;
}

void EncountTask_SetDrawHidden(FieldTerrainEffectTCB *o, BOOL on) {
  if (auto *w = (EncountTaskWork *)FieldEffects_GetObjectWork(o)) w->drawHidden = on ? 1 : 0;
}

}  // namespace QZ_NS

// The berry patches' moisture models and sparkles.
#include "f/berry_patch_effects.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/berry_patch_manager.h"
#include "f/field_effect_manager.h"
#include "f/field_effect_objects.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/overworld_anim_manager.h"
#include "f/services.h"

namespace QZ_NS {

// Indexed by moisture level, as are the models and render objects made from it.
QZ_MACHDATA static u32 sBerryPatchMoistureResourceIDs[BERRY_MOISTURE_LEVELS];
QZ_ASSET(QZ_GAME_CODE, "berry_patch_effects_sBerryPatchMoistureResourceIDs", sBerryPatchMoistureResourceIDs, "u32")
QZ_MACHDATA static BerrySparkleEffectData sBerryPatchSparkleEffectData;
QZ_ASSET(QZ_GAME_CODE, "berry_patch_effects_sBerryPatchSparkleEffectData", sBerryPatchSparkleEffectData,
         "u32*12,s32*5")

namespace {

// Enable registers resources under the plain ids and Disable releases them by the same ids, so the
// two must change together. The _MEMBER values are used only when registering.
enum : u32 {
  SPARKLE_MODEL = 11,
  SPARKLE_MODEL_MEMBER = 109,
  SPARKLE_ANIMATION = 11,
  SPARKLE_ANIMATION_MEMBER = 181,
  SPARKLE_TEXTURE = 12,
  SPARKLE_TEXTURE_MEMBER = 14,
};
// 8.0 in FX32, which has 12 fraction bits; BerryPatchGraphics_NewSparkleEffect adds it to the
// effect's z.
constexpr FX_fx32 kSparkleAhead = 0x8000;

// Runs for the first live sparkle and does nothing if the set is already up. The model, animation
// and texture are registered first because the set is then built from their ids.
void Enable(BerrySparkleCounter *c) {
  if (c->enabled) return;
  c->enabled = TRUE;
  ov5_021DF9E0(c->manager, SPARKLE_MODEL, SPARKLE_MODEL_MEMBER);
  ov5_021DFA14(c->manager, SPARKLE_ANIMATION, SPARKLE_ANIMATION_MEMBER);
  ov5_021DFA3C(c->manager, SPARKLE_TEXTURE, SPARKLE_TEXTURE_MEMBER, 1);
  ov5_021DF864(c->manager, BERRY_SPARKLE_SET, SPARKLE_MODEL, SPARKLE_ANIMATION, SPARKLE_TEXTURE, 0,
               sBerryPatchSparkleEffectData.animations);
}

// Does nothing when the set is not up, so the last sparkle's exit and the counter's own release
// can both call it.
void Disable(BerrySparkleCounter *c) {
  if (!c->enabled) return;
  c->enabled = FALSE;
  ov5_021DFA08(c->manager, SPARKLE_MODEL);
  ov5_021DFA30(c->manager, SPARKLE_ANIMATION);
  ov5_021DFA7C(c->manager, SPARKLE_TEXTURE);
  ov5_021DF9D4(c->manager, BERRY_SPARKLE_SET);
}

// Checks the object against the ids noted in MoistureInit, so the effect notices when the object
// is no longer the one it was made for.
bool SameOwner(const BerryMoistureEffect *m) {
  return MapObject_IsLocalIDInMap(m->object, m->localID, m->mapID);
}

BOOL MoistureInit(OverworldAnimManager *anim, void *work) {
  auto *m = (BerryMoistureEffect *)work;
  const auto *args = (const BerryEffectArgs *)OverworldAnimManager_GetUserData(anim);
  // The arguments are a local variable of BerryPatchGraphics_NewMoistureEffect, so their values
  // are copied here and the pointer is not kept.
  m->manager = args->manager, m->context = (BerryPatchGraphicsManager *)args->context, m->object = args->object;
  m->localID = MapObject_GetLocalID(m->object);
  m->mapID = FieldEffectObject_OwnerMapID(m->object);
  return TRUE;
}

void MoistureTick(OverworldAnimManager *anim, void *work) {
  auto *m = (BerryMoistureEffect *)work;
  // This comes before any other use of the object: once the owner has changed, its patch data and
  // position no longer concern this effect.
  if (!SameOwner(m)) {
    FieldEffectManager_FinishAnimManager(anim);
    return;
  }
  FieldSystem *fs = MapObject_FieldSystem(m->object);
  // A hidden object or a patch at growth stage 0 shows no moisture. The effect stays alive and is
  // drawn again once neither holds.
  if (!MapObject_CheckStatusFlag(m->object, MAP_OBJ_STATUS_HIDDEN) && BerryPatches_GetGrowthStage(fs, m->object) != 0) {
    m->hidden = FALSE;
    m->moisture = (s32)BerryPatches_GetMoisture(fs, m->object);
    VEC_Vec at;
    // The position is taken again on each visible tick, so the model follows the object.
    MapObject_GetPosPtr(m->object, &at);
    OverworldAnimManager_SetPosition(anim, &at);
  } else {
    m->hidden = TRUE;
  }
}

void MoistureRender(OverworldAnimManager *anim, void *work) {
  auto *m = (BerryMoistureEffect *)work;
  if (m->hidden || !m->context) return;
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  // The cast makes a negative moisture a huge number, so -1 fails the test just like a value too
  // high, and both draw level 0.
  const u32 level = (u32)m->moisture < BERRY_MOISTURE_LEVELS ? (u32)m->moisture : 0;
  Simple3D_DrawRenderObjWithPos(&m->context->renderObjs[level], &at);
}

// Moisture effects need no exit work: they borrow their models from BerryPatchGraphicsManager and
// own nothing.
void Nothing(OverworldAnimManager *, void *) {}

BOOL SparkleInit(OverworldAnimManager *anim, void *work) {
  auto *s = (BerrySparkleEffect *)work;
  const auto *args = (const BerryEffectArgs *)OverworldAnimManager_GetUserData(anim);
  s->manager = args->manager, s->counter = (BerrySparkleCounter *)args->context;
  // The count is raised only after the billboard is made, so 0 here means no other sparkle is
  // alive and the shared set has to be brought up first.
  if (s->counter->count == 0) Enable(s->counter);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  s->billboard = ov5_021DF84C(s->manager, BERRY_SPARKLE_SET, &at);
  s->counter->count++;
  return TRUE;
}

// Five plays of the animation, each at its own speed.
void SparkleTick(OverworldAnimManager *anim, void *work) {
  auto *s = (BerrySparkleEffect *)work;
  // The end of a play is handled one tick after it was seen, so the last frame isn't replaced in
  // the tick that reached it.
  if (s->animationFinished) {
    s->animationFinished = FALSE;
    // repeats also selects the speed, so the limit is tested before the table is read: plays use
    // indexes 0 to 4, and the fifth ending finishes the effect.
    if (++s->repeats >= (s32)BERRY_SPARKLE_PLAYS) {
      FieldEffectManager_FinishAnimManager(anim);
      return;
    }
    Billboard_SetFrameNum(s->billboard, 0);
  }
  if (Billboard_AdvanceAnim(s->billboard, sBerryPatchSparkleEffectData.speeds[s->repeats])) s->animationFinished = TRUE;
}

// Passes the effect's position on to the billboard; nothing is drawn directly here.
void SparkleRender(OverworldAnimManager *anim, void *work) {
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Billboard_SetPos(((BerrySparkleEffect *)work)->billboard, &at);
}

void SparkleExit(OverworldAnimManager *, void *work) {
  auto *s = (BerrySparkleEffect *)work;
  // The billboard goes before the count drops, because the last sparkle to leave takes down the
  // set the billboard was made from.
  if (s->billboard) Billboard_Delete(s->billboard);
  s->billboard = nullptr;
  // Every exit must pair with one SparkleInit; a count below zero is reported and put back to 0.
  if (--s->counter->count < 0) {
    ErrorHandling_AssertFail();
    s->counter->count = 0;
  }
  if (s->counter->count == 0) Disable(s->counter);
}

} // namespace

// Work sizes from the ROM; the operations are the program's.
QZ_MACHDATA static OverworldAnimManagerFuncs sBerryMoistureFuncs = {(s32)sizeof(BerryMoistureEffect), MoistureInit,
                                                                    Nothing, MoistureTick, MoistureRender};
QZ_ASSET(QZ_GAME_CODE, "berry_patch_effects_sBerryMoistureFuncs", sBerryMoistureFuncs, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs sBerrySparkleFuncs = {(s32)sizeof(BerrySparkleEffect), SparkleInit,
                                                                   SparkleExit, SparkleTick, SparkleRender};
QZ_ASSET(QZ_GAME_CODE, "berry_patch_effects_sBerrySparkleFuncs", sBerrySparkleFuncs, "s32,ptr*4")

void *BerryPatchGraphicsManager_New(FieldEffectManager *manager) {
  auto *c = (BerryPatchGraphicsManager *)FieldEffectManager_HeapAllocInit(manager, sizeof(BerryPatchGraphicsManager),
                                                                          FALSE, 0);
  if (!c) return nullptr;
  c->manager = manager;
  // Each render object is created from the model loaded just before it, so the two calls can't be
  // swapped.
  for (u32 i = 0; i < BERRY_MOISTURE_LEVELS; i++) {
    FieldEffectManager_LoadModel(manager, &c->models[i], 0, sBerryPatchMoistureResourceIDs[i], FALSE);
    Simple3D_CreateRenderObject(&c->renderObjs[i], &c->models[i]);
  }
  return c;
}

// Moisture effects draw through these render objects, so none may still be drawing when this runs.
// A null context is accepted.
void BerryPatchGraphicsManager_Free(void *context) {
  auto *c = (BerryPatchGraphicsManager *)context;
  if (!c) return;
  for (Simple3DModel &m : c->models) Simple3D_FreeModel(&m);
  FieldEffectManager_HeapFree(c);
}

// Loads no sparkle resources; SparkleInit does that when the first sparkle appears. A failed
// allocation gives null, which makes BerryPatchGraphics_NewSparkleEffect decline.
void *BerryPatchGraphicsManager_NewEffectCounter(FieldEffectManager *manager) {
  auto *c = (BerrySparkleCounter *)FieldEffectManager_HeapAllocInit(manager, sizeof(BerrySparkleCounter), FALSE, 0);
  if (c) c->manager = manager;
  return c;
}

void BerryPatchGraphicsManager_FreeEffectCounter(void *context) {
  auto *c = (BerrySparkleCounter *)context;
  if (!c) return;
  // Takes the shared set down in case it is still up when the counter goes.
  Disable(c);
  FieldEffectManager_HeapFree(c);
}

OverworldAnimManager *BerryPatchGraphics_NewMoistureEffect(MapObject *object) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  // Gives null when the object has no effect manager or the moisture renderer isn't registered
  // there.
  if (!manager || !FieldEffectManager_HasRenderer(manager, BERRY_MOISTURE_RENDERER_KIND)) return nullptr;
  BerryEffectArgs args = {manager, FieldEffectManager_GetRendererContext(manager, BERRY_MOISTURE_RENDERER_KIND),
                          object};
  VEC_Vec at;
  MapObject_GetPosPtr(object, &at);
  const u32 priority = MapObjectMan_GetTaskBasePriority(MapObject_MapObjectManager(object)) + 1;
  return FieldEffectManager_InitAnimManager(manager, &sBerryMoistureFuncs, &at, 0, &args, priority);
}

OverworldAnimManager *BerryPatchGraphics_NewSparkleEffect(MapObject *object) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  auto *counter = manager ? (BerrySparkleCounter *)FieldEffectManager_GetRendererContext(manager, BERRY_SPARKLE_COUNTER_KIND)
                          : nullptr;
  // Without the counter there is nothing to bring the shared set up, so no sparkle is made.
  if (!counter) return nullptr;
  // The object is left null because SparkleInit reads only the manager and the counter; the
  // sparkle takes its place from the position passed below.
  BerryEffectArgs args = {manager, counter, nullptr};
  VEC_Vec at;
  ov5_021ECDA0(object, &at);
  at.z += kSparkleAhead;
  return FieldEffectManager_InitAnimManager(manager, &sBerrySparkleFuncs, &at, 0, &args, 255);
}

} // namespace QZ_NS

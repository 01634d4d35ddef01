// The animated model, the hidden trainer's cover and the reveal burst.
#include "f/map_object_model_effects.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/billboard.h"
#include "f/field_effect_manager.h"
#include "f/field_effect_objects.h"
#include "f/map_object.h"
#include "f/overworld_anim_manager.h"
#include "f/services.h"

namespace QZ_NS {

// The four covers' members in the field effect archive.
QZ_MACHDATA static u32 Unk_ov5_02200678[TRAINER_COVER_KINDS];
QZ_ASSET(QZ_GAME_CODE, "map_object_model_effects_Unk_ov5_02200678", Unk_ov5_02200678, "u32")

namespace {

// Half a tile in depth, as TileCentre spaces tiles 0x10000 apart. RevealRender adds it to z for
// drawing alone.
constexpr FX_fx32 kRevealAhead = 0x8000;

s32 OwnerMap(const MapObject *o) { return (s32)FieldEffectObject_OwnerMapID(o); }
// The object pointer can outlive the object it was taken for, so each effect also keeps the local
// id and map id read in its init. ModelTick compares them here to learn whether the slot still
// holds the same object.
bool Same(const MapObject *o, s32 localID, s32 mapID) { return MapObject_IsLocalIDInMap(o, (u32)localID, (u32)mapID); }

// The jump offset is added to the base position, so whatever is drawn at the result hops along
// with the object's sprite. VEC_Add takes the output vector as an input too, which works because
// the sum is made component by component.
void FollowPosition(const MapObject *o, VEC_Vec *at) {
  VEC_Vec jump;
  MapObject_GetPosPtr(o, at);
  MapObject_GetSpriteJumpOffset(o, &jump);
  VEC_Add(at, &jump, at);
}

// x and z come from the grid cell and not from the live position, so an object between two tiles
// still gives a tile's middle. Grid x 3 becomes 0x30000 + 0x8000 = 0x38000. The height stays that
// of the object's own position.
VEC_Vec TileCentre(const MapObject *o) {
  VEC_Vec at;
  MapObject_GetPosPtr(o, &at);
  at.x = (MapObject_GetX(o) << 16) + 0x8000;
  at.z = (MapObject_GetZ(o) << 16) + 0x8000;
  return at;
}

// The arguments are copied whole because ov5_021F2438 passes the address of a local. The animation
// copy has to be made before the render object, which is built from both the shared model and that
// copy. The position is set here as well, since the manager is created with a null one.
BOOL ModelInit(OverworldAnimManager *anim, void *work) {
  auto *m = (AnimatedModel *)work;
  m->args = *(const AnimatedModelArgs *)OverworldAnimManager_GetUserData(anim);
  FieldEffectManager_ApplyAnimCopyToModel(m->args.manager, &m->animation, &m->args.context->model,
                                          &m->args.context->animation, 0);
  Simple3D_CreateRenderObjectWithAnim(&m->renderObj, &m->args.context->model, &m->animation);
  m->localID = (s32)MapObject_GetLocalID(m->args.object);
  m->mapID = OwnerMap(m->args.object);
  VEC_Vec at;
  FollowPosition(m->args.object, &at);
  OverworldAnimManager_SetPosition(anim, &at);
  return TRUE;
}

void ModelTick(OverworldAnimManager *anim, void *work) {
  auto *m = (AnimatedModel *)work;
  // After ov5_021F247C has set the flag, the model stays at its last position and plays its
  // animation out, one frame (4096) a tick. The owner is no longer looked at, so it may go away
  // meanwhile. Before the flag is set, this tick does not advance the animation at all.
  if (m->breakRequested) {
    // The end is tested before the advance, so the tick that reaches the last frame keeps the
    // effect alive and the following one finishes it.
    if (Simple3D_HasAnimationReachedEnd(&m->animation)) FieldEffectManager_FinishAnimManager(anim);
    else Simple3D_UpdateAnim(&m->animation, 4096, FALSE);
    return;
  }
  // This test has to come before the position is read, or the model would jump to whichever object
  // now uses the slot.
  if (!Same(m->args.object, m->localID, m->mapID)) {
    FieldEffectManager_FinishAnimManager(anim);
    return;
  }
  VEC_Vec at;
  FollowPosition(m->args.object, &at);
  OverworldAnimManager_SetPosition(anim, &at);
}

void ModelRender(OverworldAnimManager *anim, void *work) {
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Simple3D_DrawRenderObjWithPos(&((AnimatedModel *)work)->renderObj, &at);
}

// Only the animation copy belongs to the effect. The model it was bound to is the renderer
// context's and is shared with other effects, so it must not be freed here.
void ModelExit(OverworldAnimManager *, void *work) { Simple3D_FreeAnimation(&((AnimatedModel *)work)->animation); }

// The copied arguments include a pointer into the context's renderObjs array. The cover borrows
// that render object and owns nothing of its own.
BOOL CoverInit(OverworldAnimManager *anim, void *work) {
  auto *c = (TrainerCover *)work;
  c->args = *(const TrainerCoverArgs *)OverworldAnimManager_GetUserData(anim);
  c->localID = (s32)MapObject_GetLocalID(c->args.object);
  c->mapID = OwnerMap(c->args.object);
  return TRUE;
}

// The cover keeps the position ov5_021F3D90 gave it and has no end of its own. It stays until some
// caller finishes its manager.
void CoverTick(OverworldAnimManager *, void *) {}

void CoverRender(OverworldAnimManager *anim, void *work) {
  auto *c = (TrainerCover *)work;
  if (!c->args.renderObj) return;
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Simple3D_DrawRenderObjWithPos(c->args.renderObj, &at);
}

// The hidden trainer's movement keeps the cover with a generation, so a
// finished cover is never found again by a later object in its slot.
void CoverExit(OverworldAnimManager *, void *) {}

// The billboard is made at the manager's position, which ov5_021F3F10 has set to the tile centre.
// A failed creation is not reported from here: init still returns TRUE and the first tick ends the
// effect.
BOOL RevealInit(OverworldAnimManager *anim, void *work) {
  auto *r = (TrainerReveal *)work;
  r->args = *(const TrainerRevealArgs *)OverworldAnimManager_GetUserData(anim);
  r->localID = (s32)MapObject_GetLocalID(r->args.object);
  r->mapID = OwnerMap(r->args.object);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  r->billboard = ov5_021DF84C(r->args.manager, TRAINER_REVEAL_SET, &at);
  return TRUE;
}

void RevealTick(OverworldAnimManager *anim, void *work) {
  auto *r = (TrainerReveal *)work;
  if (!r->billboard) {
    FieldEffectManager_FinishAnimManager(anim);
    return;
  }
  Billboard_AdvanceAnim(r->billboard, 4096);
  // The frame number is fixed point with 4096 to a frame, so the division drops the fraction:
  // 0x3800 counts as frame 3. The effect ends as soon as the last frame is reached, without
  // waiting for that frame to run its length.
  if (Billboard_GetAnimFrameNum(r->billboard) / 4096 >= TRAINER_REVEAL_LAST_FRAME)
    FieldEffectManager_FinishAnimManager(anim);
}

void RevealRender(OverworldAnimManager *anim, void *work) {
  auto *r = (TrainerReveal *)work;
  if (!r->billboard) return;
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  // The shift is made on a local copy. Were it written back to the manager, the burst would creep
  // forward by half a tile with every render.
  at.z += kRevealAhead;
  Billboard_SetPos(r->billboard, &at);
}

// Unlike the cover, the burst owns its billboard and has to delete it. The null test covers an
// init that got none.
void RevealExit(OverworldAnimManager *, void *work) {
  auto *r = (TrainerReveal *)work;
  if (r->billboard) Billboard_Delete(r->billboard);
  r->billboard = nullptr;
}

} // namespace

// Work sizes from the ROM; the operations are the program's.
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200464 = {(s32)sizeof(AnimatedModel), ModelInit, ModelExit,
                                                                 ModelTick, ModelRender};
QZ_ASSET(QZ_GAME_CODE, "map_object_model_effects_Unk_ov5_02200464", Unk_ov5_02200464, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_02200688 = {(s32)sizeof(TrainerCover), CoverInit, CoverExit,
                                                                 CoverTick, CoverRender};
QZ_ASSET(QZ_GAME_CODE, "map_object_model_effects_Unk_ov5_02200688", Unk_ov5_02200688, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_0220069C = {(s32)sizeof(TrainerReveal), RevealInit, RevealExit,
                                                                 RevealTick, RevealRender};
QZ_ASSET(QZ_GAME_CODE, "map_object_model_effects_Unk_ov5_0220069C", Unk_ov5_0220069C, "s32,ptr*4")

OverworldAnimManager *ov5_021F2438(MapObject *object) {
  // Returns null when the object has no manager, the renderer kind is not registered or its
  // context is missing. ModelInit reads the context without a test, so these checks must stay
  // ahead of the creation.
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  if (!manager || !FieldEffectManager_HasRenderer(manager, ANIMATED_MODEL_RENDERER_KIND)) return nullptr;
  AnimatedModelArgs args = {
      manager, (FieldEffectModelAnimContext *)FieldEffectManager_GetRendererContext(manager, ANIMATED_MODEL_RENDERER_KIND),
      object};
  if (!args.context) return nullptr;
  return FieldEffectManager_InitAnimManager(manager, &Unk_ov5_02200464, nullptr, 0, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

// This only raises a flag that ModelTick acts on later, so the effect outlives the call. A caller
// that wants the animation to play out should drop its pointer and not finish the manager as well.
// Null is accepted.
void ov5_021F247C(OverworldAnimManager *animManager) {
  if (animManager) ((AnimatedModel *)OverworldAnimManager_GetFuncsContext(animManager))->breakRequested = TRUE;
}

// Each render object is built on the model of the same index inside this block, so the model has
// to be loaded first and the context has to outlive the covers that draw from it.
void *ov5_021F3D00(FieldEffectManager *manager) {
  auto *c = (TrainerCoverContext *)FieldEffectManager_HeapAllocInit(manager, sizeof(TrainerCoverContext), FALSE, 0);
  if (!c) return nullptr;
  c->manager = manager;
  for (u32 i = 0; i < TRAINER_COVER_KINDS; i++) {
    FieldEffectManager_LoadModel(manager, &c->models[i], 0, Unk_ov5_02200678[i], FALSE);
    Simple3D_CreateRenderObject(&c->renderObjs[i], &c->models[i]);
  }
  return c;
}

// The models release what they loaded before the block that holds them goes. The render objects
// are plain members of the block and go with it.
void ov5_021F3D1C(void *context) {
  auto *c = (TrainerCoverContext *)context;
  if (!c) return;
  for (Simple3DModel &m : c->models) Simple3D_FreeModel(&m);
  FieldEffectManager_HeapFree(c);
}

OverworldAnimManager *ov5_021F3D90(MapObject *object, u32 kind) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  // The kind is bounded here because it indexes renderObjs below. Anything at or past
  // TRAINER_COVER_KINDS gives null, like a missing manager or renderer.
  if (!manager || !FieldEffectManager_HasRenderer(manager, TRAINER_COVER_RENDERER_KIND) || kind >= TRAINER_COVER_KINDS)
    return nullptr;
  auto *c = (TrainerCoverContext *)FieldEffectManager_GetRendererContext(manager, TRAINER_COVER_RENDERER_KIND);
  if (!c) return nullptr;
  VEC_Vec at = TileCentre(object);
  at.y = 0;
  // The cover rests on the ground and not at the object's height. If no ground height is found, y
  // is put back to 0, whatever the lookup left there.
  if (!MapObject_RecalculatePositionHeight(MapObject_FieldSystem(object), &at)) at.y = 0;
  TrainerCoverArgs args = {(s32)kind, manager, c, object, &c->renderObjs[kind]};
  return FieldEffectManager_InitAnimManager(manager, &Unk_ov5_02200688, &at, 0, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

OverworldAnimManager *ov5_021F3F10(MapObject *object) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  if (!manager || !FieldEffectManager_HasRenderer(manager, TRAINER_REVEAL_RENDERER_KIND)) return nullptr;
  TrainerRevealArgs args = {MapObject_FieldSystem(object), manager,
                            FieldEffectManager_GetRendererContext(manager, TRAINER_REVEAL_RENDERER_KIND), object};
  // The burst keeps the object's own height, where the cover looks up the ground.
  const VEC_Vec at = TileCentre(object);
  return FieldEffectManager_InitAnimManager(manager, &Unk_ov5_0220069C, &at, 0, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

} // namespace QZ_NS

// Map object and billboard reflections.
#include "f/map_object_reflection.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/berry_patch_manager.h"
#include "f/field_effect_manager.h"
#include "f/field_effect_objects.h"
#include "f/map_object.h"
#include "f/map_object_gfx_resources.h"
#include "f/map_object_renderer.h"
#include "f/overworld_anim_manager.h"
#include "f/services.h"

namespace QZ_NS {

// How far below the ground each kind's reflection sits.
QZ_MACHDATA static FX_fx32 sObjectReflectionDepths[REFLECTION_KINDS];
QZ_ASSET(QZ_GAME_CODE, "map_object_reflection_sObjectReflectionDepths", sObjectReflectionDepths, "s32")
QZ_MACHDATA static FX_fx32 sBillboardReflectionDepths[REFLECTION_KINDS];
QZ_ASSET(QZ_GAME_CODE, "map_object_reflection_sBillboardReflectionDepths", sBillboardReflectionDepths, "s32")

namespace {

enum : s32 { WOBBLE_STEP = 64, WOBBLE_MAX = 4608, WOBBLE_MIN = 3584 };
constexpr FX_fx32 kBehind = 0x7000;

// An unknown kind becomes 0, which keeps the index into both depth tables in range.
s32 KindOf(u32 kind) { return kind < REFLECTION_KINDS ? (s32)kind : 0; }

u32 OwnerMap(const MapObject *o) { return FieldEffectObject_OwnerMapID(o); }

// A berry patch is known by its stage's resource.
u32 ShownGraphics(const MapObject *o) {
  const u32 id = MapObject_GetGraphicsID(o);
  return BerryPatchGraphics_IsBerryPatch(id) ? BerryPatchGraphics_GetCurrentGraphicsResourceID(o) : id;
}

// Only the width changes. At 4544 with step 64 the sum is 4608, so it is held there and the step
// becomes -64; at 3584 it turns again. A step of 0 leaves the starting 4096 untouched, which is
// how a floor reflection stays still.
void Wobble(VEC_Vec *scale, s32 *step) {
  scale->x += *step;
  if (scale->x > WOBBLE_MAX - 1) {
    scale->x = WOBBLE_MAX;
    *step = -*step;
  } else if (scale->x <= WOBBLE_MIN) {
    scale->x = WOBBLE_MIN;
    *step = -*step;
  }
}

// Mirrored below and behind: the depth under the ground, or 0 off it.
void Place(FieldSystem *fs, VEC_Vec at, const VEC_Vec &jump, FX_fx32 depth, VEC_Vec *out) {
  // The height lookup writes into a copy, so the caller's x and z are used as given. The jump's z
  // is subtracted to mirror it: with at.z 0x20000 and jump.z 0x1000 the result is 0x20000 - 0x1000
  // - 0x7000 = 0x18000. The jump's y is left out, so a hop does not lift the reflection.
  VEC_Vec ground = at;
  const BOOL found = MapObject_RecalculatePositionHeight(fs, &ground);
  out->x = at.x + jump.x;
  out->z = at.z - jump.z - kBehind;
  out->y = found ? ground.y - depth : 0;
}

// Needs owner, fieldSystem and kind to be set already. It works from the owner's live position
// each time and not from the last reflected one.
void PlaceObject(ObjectReflection *r, OverworldAnimManager *anim) {
  VEC_Vec at, jump, out;
  MapObject_GetPosPtr(r->owner, &at);
  MapObject_GetSpriteJumpOffset(r->owner, &jump);
  Place(r->fieldSystem, at, jump, sObjectReflectionDepths[r->kind], &out);
  OverworldAnimManager_SetPosition(anim, &out);
}

// Can come back without a billboard while the object's resources are not ready. billboardExists
// then stays as it was, and ObjectTick tries again on the next tick.
void MakeBillboard(ObjectReflection *r, OverworldAnimManager *anim) {
  BillboardResources set;
  if (!ov5_021ED150(MapObject_MapObjectManager(r->owner), r->graphicsID, &set) ||
      MapObject_CheckStatusFlag(r->owner, MAP_OBJ_STATUS_GRAPHICS_LOADING))
    return;
  // Just the model is swapped for the one loaded by ov5_021F17B8. The rest of the set stays the
  // object's own, so the reflection shows the same picture.
  set.modelFile = ov5_021DF9FC(r->manager, REFLECTION_MODEL_ID);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  r->billboard = ov5_021DF7F8(r->manager, &set, &at);
  r->billboardExists = r->billboard != nullptr;
}

// The owner must show the same graphics, be the same object and still carry the reflection flag. A
// berry patch that moves to another stage changes its resource id, so its old reflection ends
// here.
bool OwnerStill(const ObjectReflection *r) {
  return ShownGraphics(r->owner) == r->graphicsID && MapObject_IsLocalIDInMap(r->owner, r->localID, r->mapID) &&
         MapObject_CheckStatusFlag(r->owner, MAP_OBJ_STATUS_REFLECTION_SHOWN);
}

BOOL ObjectInit(OverworldAnimManager *anim, void *work) {
  auto *r = (ObjectReflection *)work;
  const auto *args = (const ReflectionArgs *)OverworldAnimManager_GetUserData(anim);
  r->fieldSystem = args->fieldSystem;
  r->manager = args->manager;
  r->context = args->context;
  r->owner = args->owner;
  // The kind arrives through the manager's integer and not through the argument block.
  r->kind = KindOf((u32)OverworldAnimManager_GetUserInt(anim));
  r->localID = MapObject_GetLocalID(r->owner);
  r->mapID = OwnerMap(r->owner);
  r->graphicsID = ShownGraphics(r->owner);
  r->scale = {4096, 4096, 4096};
  r->step = r->kind == (s32)REFLECTION_FLOOR ? 0 : WOBBLE_STEP;
  // The order matters: placing writes the reflected position into the manager, and MakeBillboard
  // reads it back as the billboard's first position.
  PlaceObject(r, anim);
  MakeBillboard(r, anim);
  return TRUE;
}

// The owner test comes first, so a replaced object is not followed even for one tick.
void ObjectTick(OverworldAnimManager *anim, void *work) {
  auto *r = (ObjectReflection *)work;
  if (!OwnerStill(r)) {
    FieldEffectManager_FinishAnimManager(anim);
    return;
  }
  Wobble(&r->scale, &r->step);
  PlaceObject(r, anim);
  if (!r->billboardExists) MakeBillboard(r, anim);
}

void ObjectRender(OverworldAnimManager *anim, void *work) {
  auto *r = (ObjectReflection *)work;
  // The owner is tested again here because its state can change between the tick and the render.
  if (!OwnerStill(r)) {
    FieldEffectManager_FinishAnimManager(anim);
    return;
  }
  if (!r->billboard) return;
  // A hidden owner keeps its reflection alive but undrawn, so it returns at once when the flag
  // clears.
  Billboard_SetDrawFlag(r->billboard, !MapObject_CheckStatusFlag(r->owner, MAP_OBJ_STATUS_HIDDEN));
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Billboard_SetPos(r->billboard, &at);
  Billboard_SetScale(r->billboard, &r->scale);
  // Animation and frame are copied from the owner's billboard on each render, which keeps the two
  // in step without advancing the reflection itself. An owner without a billboard leaves the last
  // frame showing.
  if (Billboard *own = ov5_021EB1A0(r->owner)) {
    Billboard_SetAnimNum(r->billboard, Billboard_GetAnimNum(own));
    Billboard_SetFrameNum(r->billboard, Billboard_GetFrameNum(own));
  }
}

// Runs for reflections that never got a billboard too, hence the test.
void ObjectExit(OverworldAnimManager *, void *work) {
  auto *r = (ObjectReflection *)work;
  if (r->billboard) Billboard_Delete(r->billboard);
  r->billboard = nullptr;
}

// The place is worked out from the saved anchor. Starting from the manager's position would shift
// the reflection by kBehind again on every tick.
void PlaceBillboard(BillboardReflection *r, OverworldAnimManager *anim) {
  const VEC_Vec none = {0, 0, 0};
  VEC_Vec out;
  Place(r->args.fieldSystem, r->anchor, none, sBillboardReflectionDepths[r->kind], &out);
  OverworldAnimManager_SetPosition(anim, &out);
}

void BillboardTick(OverworldAnimManager *anim, void *work) {
  auto *r = (BillboardReflection *)work;
  Wobble(&r->scale, &r->step);
  PlaceBillboard(r, anim);
}

BOOL BillboardInit(OverworldAnimManager *anim, void *work) {
  auto *r = (BillboardReflection *)work;
  r->args = *(const BillboardReflectionArgs *)OverworldAnimManager_GetUserData(anim);
  r->kind = KindOf((u32)OverworldAnimManager_GetUserInt(anim));
  r->scale = {4096, 4096, 4096};
  r->step = r->kind == (s32)REFLECTION_FLOOR ? 0 : WOBBLE_STEP;
  // The manager still holds the source's position at this point. It has to be saved before
  // PlaceBillboard replaces it with the reflected one.
  OverworldAnimManager_GetPosition(anim, &r->anchor);
  PlaceBillboard(r, anim);
  // Without a resource set the effect still runs but has nothing to draw. The set is copied before
  // its model is replaced, so the caller's stays unchanged.
  if (r->args.set) {
    BillboardResources set = *r->args.set;
    set.modelFile = ov5_021DF9FC(r->args.manager, REFLECTION_MODEL_ID);
    VEC_Vec at;
    OverworldAnimManager_GetPosition(anim, &at);
    r->billboard = ov5_021DF7F8(r->args.manager, &set, &at);
    // The source's animation state is taken over once. Later ticks and renders do not read the
    // source again, unlike ObjectRender, which follows its owner.
    if (r->billboard && r->args.source) {
      Billboard_SetAnimNum(r->billboard, Billboard_GetAnimNum(r->args.source));
      Billboard_SetAnimFrameNum(r->billboard, Billboard_GetAnimFrameNum(r->args.source));
      Billboard_SetFrameNum(r->billboard, Billboard_GetFrameNum(r->args.source));
    }
  }
  // One tick runs straight away, so a wobbling kind enters its first render at width 4160 and not
  // 4096.
  BillboardTick(anim, work);
  return TRUE;
}

void BillboardRender(OverworldAnimManager *anim, void *work) {
  auto *r = (BillboardReflection *)work;
  if (!r->billboard) return;
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Billboard_SetPos(r->billboard, &at);
  Billboard_SetScale(r->billboard, &r->scale);
}

void BillboardExit(OverworldAnimManager *, void *work) {
  auto *r = (BillboardReflection *)work;
  if (r->billboard) Billboard_Delete(r->billboard);
  r->billboard = nullptr;
}

} // namespace

// Work sizes from the ROM; the operations are the program's.
QZ_MACHDATA static OverworldAnimManagerFuncs sObjectReflectionFuncs = {(s32)sizeof(ObjectReflection), ObjectInit,
                                                                       ObjectExit, ObjectTick, ObjectRender};
QZ_ASSET(QZ_GAME_CODE, "map_object_reflection_sObjectReflectionFuncs", sObjectReflectionFuncs, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs sBillboardReflectionFuncs = {
    (s32)sizeof(BillboardReflection), BillboardInit, BillboardExit, BillboardTick, BillboardRender};
QZ_ASSET(QZ_GAME_CODE, "map_object_reflection_sBillboardReflectionFuncs", sBillboardReflectionFuncs, "s32,ptr*4")

void *ov5_021F17B8(FieldEffectManager *manager) {
  // The context is a single cell holding the manager, which ov5_021F17D4 needs to release the
  // model. The model is loaded only after the cell exists, so a failed allocation leaves nothing
  // loaded.
  auto *context = (FieldEffectManager **)FieldEffectManager_HeapAllocInit(manager, sizeof(FieldEffectManager *), FALSE, 0);
  if (!context) return nullptr;
  *context = manager;
  ov5_021DF9E0(manager, REFLECTION_MODEL_ID, REFLECTION_MODEL_MEMBER);
  return context;
}

void ov5_021F17D4(void *context) {
  if (!context) return;
  // The model has to be released first, because the manager is read out of the block that is freed
  // next.
  ov5_021DFA08(*(FieldEffectManager **)context, REFLECTION_MODEL_ID);
  FieldEffectManager_HeapFree(context);
}

// The position passed is the object's plain one. ObjectInit replaces it with the reflected place
// before it makes a billboard.
OverworldAnimManager *ov5_021F1800(MapObject *object, u32 kind) {
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  if (!manager || !FieldEffectManager_HasRenderer(manager, REFLECTION_RENDERER_KIND)) return nullptr;
  ReflectionArgs args = {MapObject_FieldSystem(object), manager,
                         FieldEffectManager_GetRendererContext(manager, REFLECTION_RENDERER_KIND), object};
  VEC_Vec at;
  MapObject_GetPosPtr(object, &at);
  return FieldEffectManager_InitAnimManager(manager, &sObjectReflectionFuncs, &at, (s32)kind, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

// The set may be null, which gives a reflection without a billboard, and so may the source, which
// leaves the new billboard's animation state as created. The position becomes the fixed anchor, so
// this reflection does not follow a moving source.
OverworldAnimManager *ov5_021F1BA4(FieldEffectManager *manager, const BillboardResources *set, Billboard *source,
                                   const VEC_Vec *position, u32 kind, u32 priority) {
  if (!manager || !FieldEffectManager_HasRenderer(manager, REFLECTION_RENDERER_KIND)) return nullptr;
  BillboardReflectionArgs args = {FieldEffectManager_GetFieldSystem(manager), manager,
                                  FieldEffectManager_GetRendererContext(manager, REFLECTION_RENDERER_KIND), set,
                                  source};
  return FieldEffectManager_InitAnimManager(manager, &sBillboardReflectionFuncs, position, (s32)kind, &args, priority);
}

} // namespace QZ_NS

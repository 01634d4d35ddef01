// Reflections. The sideways wobble swings the x scale between 0.875 and
// 1.125 by 1/64 a frame; a reflective floor keeps it still.
#include "e/field_reflections.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_mdl.h"
#include "hw/g3sim.h"

#include "e/field_anim_manager.h"
#include "e/field_effect_manager.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/map_object_renderers.h"
#include "e/player_avatar.h"
#include "e/qjx_rtc.h"
#include "e/sys_task.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

// The height a billboard reflection lies below the ground, by kind.
QZ_MACHDATA static FX_fx32 sBillboardReflectionDepths[REFLECTION_KINDS];
VAZ_ROM_TABLE("field_reflections_sBillboardReflectionDepths", sBillboardReflectionDepths, "s32")
// The same for a map object's reflection.
QZ_MACHDATA static FX_fx32 sObjectReflectionDepths[REFLECTION_KINDS];
VAZ_ROM_TABLE("field_reflections_sObjectReflectionDepths", sObjectReflectionDepths, "s32")

namespace {

// Fixed point with 4096 as 1.0. From 4096 the swing needs 8 steps of 64 to reach 4608 and then 16
// to fall to 3584, so a full cycle takes 32 updates.
constexpr FX_fx32 ONE = 4096, SWING_MAX = 4608, SWING_MIN = 3584, SWING_SPEED = 64, MIRROR_Z = 7 * ONE;

bool Still(u32 kind) { return kind == REFLECTION_FLOOR; }

// One frame of the wobble: past 4607 or down to 3584 it turns.
void Swing(VEC_Vec *scale, FX_fx32 *speed) {
  scale->x += *speed;
  // Landing exactly on a limit already turns the swing. The value is also set to the limit itself,
  // so an overshoot can't build up over many cycles.
  if (scale->x > SWING_MAX - 1) {
    scale->x = SWING_MAX;
    *speed = -*speed;
  } else if (scale->x <= SWING_MIN) {
    scale->x = SWING_MIN;
    *speed = -*speed;
  }
}

// The ground under `at` less the kind's depth; 0 with no ground.
FX_fx32 MirrorHeight(FieldSystem *fs, const VEC_Vec &at, const FX_fx32 *depths, u32 kind) {
  // Stays 0 when there is no field system, so that case takes the same no-ground path as a failed
  // lookup.
  u8 source = 0;
  const FX_fx32 h = fs ? FieldSystem_GetTerrainHeight(fs, at.y, at.x, at.z, &source) : 0;
  // The modulo keeps the table index in range whatever kind the caller passed. The no-ground
  // result is an absolute height of 0, not an offset from the object.
  return source ? h - depths[kind % REFLECTION_KINDS] : 0;
}

// Works from the saved base and never from the effect's current position. That position already
// holds the 7 unit z shift, so reading it back would move the reflection further on every update.
void PlaceBillboardReflection(FieldAnimManager *o, BillboardReflection *w) {
  VEC_Vec at = w->base;
  at.y = MirrorHeight(w->args.fieldSystem, w->base, sBillboardReflectionDepths, w->kind);
  at.z -= MIRROR_Z;
  FieldAnimManager_SetPosition(o, &at);
}

void BillboardReflection_Update(FieldAnimManager *o, void *work) {
  auto *w = static_cast<BillboardReflection *>(work);
  // This only changes the stored scale; BillboardReflection_Draw hands it to the billboard.
  Swing(&w->scale, &w->scaleSpeed);
  PlaceBillboardReflection(o, w);
}

BOOL BillboardReflection_Init(FieldAnimManager *o, void *work) {
  auto *w = static_cast<BillboardReflection *>(work);
  // The arguments are a local struct of ov01_021FDE64, so they are copied whole into the work area
  // for use in later frames.
  w->args = *static_cast<const BillboardReflectionArgs *>(FieldAnimManager_GetUserData(o));
  w->kind = (u32)FieldAnimManager_GetUserInt(o);
  w->scale = {ONE, ONE, ONE};
  w->scaleSpeed = Still(w->kind) ? 0 : SWING_SPEED;
  // Must come before the placement below, which overwrites the effect's position with the mirrored
  // one.
  FieldAnimManager_GetPosition(o, &w->base);
  PlaceBillboardReflection(o, w);
  // Replaces the model file in the copied set with the reflection model, while the rest of the
  // caller's set is kept. The manager must already hold this key, which ov01_021FDA14 sees to.
  w->args.set.modelFile = ov01_021F18F0(w->args.manager, REFLECTION_MODEL_KEY);
  VEC_Vec at;
  // Reads the position back after placement, so the billboard is created at the mirrored spot and
  // not at the base.
  FieldAnimManager_GetPosition(o, &at);
  w->billboard = ov01_021F16EC(w->args.manager, &w->args.set, &at);
  // Three values are read from the source billboard and given to the reflection. This happens
  // once, here; unlike ObjectReflection_Draw, later draws don't look at the source again.
  if (w->billboard && w->args.source) {
    sub_02023EE0(w->billboard, sub_02023EF4(w->args.source));
    sub_02023F40(w->billboard, sub_02023F70(w->args.source));
    sub_02023F1C(w->billboard, sub_02023F30(w->args.source));
  }
  // Takes the first swing step at once, so a wobbling kind leaves Init with an x scale of 4160 and
  // a still one with 4096.
  BillboardReflection_Update(o, work);
  return TRUE;
}

void BillboardReflection_Delete(FieldAnimManager *, void *work) {
  auto *w = static_cast<BillboardReflection *>(work);
  // Creation may have yielded no billboard. Clearing the pointer afterwards keeps Draw from using
  // a freed one.
  if (w->billboard) sub_02023DA4(w->billboard);
  w->billboard = nullptr;
}

void BillboardReflection_Draw(FieldAnimManager *o, void *work) {
  auto *w = static_cast<BillboardReflection *>(work);
  if (!w->billboard) return;
  VEC_Vec at;
  FieldAnimManager_GetPosition(o, &at);
  sub_02023E50(w->billboard, &at);
  sub_02023E78(w->billboard, &w->scale);
}

constexpr u32 OBJECT_ID_LEAD = 255, OBJECT_ID_COMPANION = 253, SPRITE_RIDING = 188;
// About 0.32 of a unit, taken off the companion's height in ov01_021FDC7C. ObjectReflection_Draw
// lowers it by a further whole unit.
constexpr FX_fx32 COMPANION_LOWER = 1300;

// The object is gone or changed, or the step checks took its reflection away.
bool ObjectReflectionEnds(const MapObjectReflection *w) {
  // Compares the live object with the values recorded by ObjectReflection_Init. A new sprite ends
  // the effect too, because the billboard was built from the old sprite's resources.
  const MapObject *o = w->object;
  return o->spriteId != w->spriteId || !MapObject_MatchesIDAndMap(o, w->objectId, w->mapId) ||
         !(o->flags & MAP_OBJ_REFLECTION);
}

void CreateBillboard(FieldAnimManager *e, MapObjectReflection *w) {
  if (w->companion) ov01_021FE190(e, w);
  else ov01_021FDD48(e, w);
}

void ObjectReflection_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<MapObjectReflection *>(work);
  // Checked before anything else, so a reflection never follows an object that no longer matches
  // the recorded one.
  if (ObjectReflectionEnds(w)) {
    ov01_021F1640(e);
    return;
  }
  Swing(&w->scale, &w->scaleSpeed);
  // The position must be set before a billboard is made, since MakeReflectionBillboard reads it
  // from the effect.
  ov01_021FDC7C(e, w);
  // Creation can be declined, for example when the sprite's resources aren't found. The created
  // flag then stays FALSE and each later update tries again until it works.
  if (!w->created) CreateBillboard(e, w);
}

BOOL ObjectReflection_Init(FieldAnimManager *e, void *work) {
  // The arguments have the same type as the work area and were zeroed by StartObjectReflection, so
  // this one copy also starts the billboard pointer at null and the created flag at FALSE.
  auto *w = static_cast<MapObjectReflection *>(work);
  *w = *static_cast<const MapObjectReflection *>(FieldAnimManager_GetUserData(e));
  w->kind = (u32)FieldAnimManager_GetUserInt(e);
  w->scale = {ONE, ONE, ONE};
  // A companion also stays still on the large floor kind, while any other object would wobble
  // there.
  w->scaleSpeed = Still(w->kind) || (w->companion && w->kind == REFLECTION_LARGE_FLOOR) ? 0 : SWING_SPEED;
  MapObject *o = w->object;
  w->objectId = MapObject_GetID(o);
  // Objects with flag 25 set record their event flag value in place of the map ID.
  // ObjectReflectionEnds later passes whichever was stored to the match check.
  w->mapId = MapObject_CheckFlag25(o) ? MapObject_GetEventFlag(o) : MapObject_GetMapID(o);
  w->spriteId = MapObject_GetSpriteID(o);
  ov01_021FDC7C(e, w);
  CreateBillboard(e, w);
  return TRUE;
}

void ObjectReflection_Delete(FieldAnimManager *, void *work) {
  auto *w = static_cast<MapObjectReflection *>(work);
  if (w->created && w->billboard) sub_02023DA4(w->billboard);
  w->billboard = nullptr;
  w->created = FALSE;
}

void ObjectReflection_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<MapObjectReflection *>(work);
  // The test is repeated here because the object may have changed since the last update.
  if (ObjectReflectionEnds(w)) {
    ov01_021F1640(e);
    return;
  }
  if (!w->created || !w->billboard) return;
  MapObject *o = w->object;
  // Not while the object jumps (the companion's shows then too), nor while
  // it is hidden.
  const bool jumps = !w->companion && MapObject_GetFacingVector(o)->y != 0;
  // The y of the facing vector serves as the jump test: any value other than 0 hides a
  // non-companion reflection. Visibility is set on every draw, so it comes back by itself on
  // landing.
  sub_02023EA4(w->billboard, !jumps && !(o->flags & MAP_OBJ_HIDDEN) ? 1 : 0);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  // Changes the local copy only. The effect's own position stays as ov01_021FDC7C set it, so the
  // drop doesn't add up from draw to draw.
  if (w->companion) at.y -= ONE;
  sub_02023E50(w->billboard, &at);
  const VEC_Vec scale = {w->scale.x, ONE, ONE};
  sub_02023E78(w->billboard, &scale);
  // Copies two values from the object's own billboard on every draw, so the reflection keeps up
  // with changes there. Without such a billboard the reflection keeps what it last had.
  if (Billboard *own = ov01_021F72DC(o)) {
    sub_02023EE0(w->billboard, sub_02023EF4(own));
    sub_02023F1C(w->billboard, sub_02023F30(own));
  }
}

} // namespace

// The callbacks stand in the order init, delete, update, draw, after the size of the work area.
QZ_MACHDATA static FieldEffectTemplate ov01_02208F88 = {sizeof(MapObjectReflection), ObjectReflection_Init,
                                                        ObjectReflection_Delete, ObjectReflection_Update,
                                                        ObjectReflection_Draw};
// Holds the same callbacks as the template above. What makes a reflection a companion's is the
// companion field in the arguments, not the template.
QZ_MACHDATA static FieldEffectTemplate ov01_02208F74 = {sizeof(MapObjectReflection), ObjectReflection_Init,
                                                        ObjectReflection_Delete, ObjectReflection_Update,
                                                        ObjectReflection_Draw};

// Puts the effect at the mirrored place of its object. Init calls it once and each update calls it
// again, always starting from the object's position, so no offset carries over.
void ov01_021FDC7C(FieldAnimManager *effect, MapObjectReflection *w) {
  MapObject *o = w->object;
  VEC_Vec at;
  MapObject_CopyPositionVector(o, &at);
  const VEC_Vec *f = MapObject_GetFacingVector(o);
  at.x += f->x;
  FX_fx32 dz = f->z;
  // For object 255 with sprite 188 facing south, the z offset is turned round and moved by 1.5
  // units. A facing z of 1024 gives 6144 - 1024 = 5120 instead of 1024.
  if (MapObject_GetID(o) == OBJECT_ID_LEAD && o->spriteId == SPRITE_RIDING && MapObject_GetFacingDirection(o) == DIR_SOUTH)
    dz = 3 * ONE / 2 - f->z;
  at.z += dz - MIRROR_Z;
  // The reflection sinks by a sixth of the object's rise: a y of 24576, six units, gives -4096,
  // one unit down.
  FX_fx32 dy = -(f->y / 6);
  // The companion's reflection doesn't sink while the player has sprite 188. Both pointers are
  // tested first because either may be null.
  if (MapObject_GetID(o) == OBJECT_ID_COMPANION && w->fieldSystem && w->fieldSystem->playerAvatar) {
    const MapObject *player = PlayerAvatar_GetMapObjectConst(w->fieldSystem->playerAvatar);
    if (player && player->spriteId == SPRITE_RIDING) dy = 0;
  }
  // The ground is looked up at the already shifted x and z, so it is the terrain under the
  // reflection that counts here. BillboardReflection looks it up under its base instead.
  at.y = MirrorHeight(w->fieldSystem, at, sObjectReflectionDepths, w->kind) + dy;
  if (w->companion) at.y -= COMPANION_LOWER;
  FieldAnimManager_SetPosition(effect, &at);
}

namespace {
// Shared by both creators, which differ only in the model key. On every early return the created
// flag stays FALSE, which is what makes ObjectReflection_Update try again.
void MakeReflectionBillboard(FieldAnimManager *effect, MapObjectReflection *w, u32 modelKey) {
  MapObject *o = w->object;
  BillboardResource set{};
  if (!ov01_021F9744(o->manager, o->spriteId, &set) || ov01_021FA2D4(o)) return;
  // Has to follow the lookup above, which fills the set; the sprite's own model file is replaced
  // by the reflection's.
  set.modelFile = ov01_021F18F0(w->manager, modelKey);
  if (w->companion && ov01_0220553C(o)) ov01_02205870(1, o, nullptr, &set);
  VEC_Vec at;
  FieldAnimManager_GetPosition(effect, &at);
  w->billboard = ov01_021F16EC(w->manager, &set, &at);
  // A null billboard also counts as not created, so it is retried as well.
  w->created = w->billboard != nullptr;
}

FieldAnimManager *StartObjectReflection(const FieldEffectTemplate *t, MapObject *object, u32 kind, BOOL companion) {
  // With no effect manager for the object there is nothing to start, and callers get null.
  FieldEffectManager *manager = ov01_021F146C(object);
  if (!manager) return nullptr;
  MapObjectReflection args{};
  args.fieldSystem = ov01_021F1468(manager);
  args.manager = manager;
  args.renderer = static_cast<ReflectionRenderer *>(ov01_021F1450(manager, REFLECTION_RENDERER_KIND));
  args.object = object;
  args.companion = companion;
  VEC_Vec at;
  MapObject_CopyPositionVector(object, &at);
  // The kind travels as the effect's integer parameter and is read back in ObjectReflection_Init.
  // The arguments live on this stack frame, so Init has to copy them.
  return ov01_021F1620(manager, t, &at, (s32)kind, &args, (u32)MapObject_GetPriorityPlusValue(object, 2));
}
} // namespace

void ov01_021FDD48(FieldAnimManager *effect, MapObjectReflection *w) {
  MakeReflectionBillboard(effect, w, REFLECTION_MODEL_KEY);
}

void ov01_021FE190(FieldAnimManager *effect, MapObjectReflection *w) {
  // Kinds from REFLECTION_LARGE_PUDDLE upwards take the large model, so the order of the kind
  // values matters here. Non-companion reflections use the ordinary model for every kind.
  MakeReflectionBillboard(effect, w, w->kind >= REFLECTION_LARGE_PUDDLE ? (u32)REFLECTION_LARGE_MODEL_KEY
                                                                        : (u32)REFLECTION_MODEL_KEY);
}

FieldAnimManager *ov01_021FDA74(MapObject *object, u32 kind) {
  return StartObjectReflection(&ov01_02208F88, object, kind, FALSE);
}

FieldAnimManager *ov01_021FDF88(MapObject *object, u32 kind) {
  return StartObjectReflection(&ov01_02208F74, object, kind, TRUE);
}

void FieldEffect_StartReflection(MapObject *object, u32 style) { ov01_021FDA74(object, style); }
void FieldEffect_StartCompanionReflection(MapObject *object, u32 style) { ov01_021FDF88(object, style); }

QZ_MACHDATA static FieldEffectTemplate ov01_02208F9C = {sizeof(BillboardReflection), BillboardReflection_Init,
                                                        BillboardReflection_Delete, BillboardReflection_Update,
                                                        BillboardReflection_Draw};

void *ov01_021FDA14(FieldEffectManager *manager) {
  auto *r = static_cast<ReflectionRenderer *>(ov01_021F1430(manager, sizeof(ReflectionRenderer), FALSE, 0));
  if (!r) return nullptr;
  r->manager = manager;
  // Both models are registered under the keys that the billboard creators ask for later.
  // ov01_021FDA30 releases the same two keys, so a key added here needs its release there.
  ov01_021F18D4(manager, REFLECTION_MODEL_KEY, REFLECTION_MODEL_MEMBER);
  ov01_021F18D4(manager, REFLECTION_LARGE_MODEL_KEY, REFLECTION_LARGE_MODEL_MEMBER);
  return r;
}

void ov01_021FDA30(void *data) {
  auto *r = static_cast<ReflectionRenderer *>(data);
  if (!r) return;
  // The renderer itself is freed last, because its manager pointer is needed for both releases.
  ov01_021F18FC(r->manager, REFLECTION_MODEL_KEY);
  ov01_021F18FC(r->manager, REFLECTION_LARGE_MODEL_KEY);
  ov01_021F1448(r);
}

FieldAnimManager *ov01_021FDE64(FieldEffectManager *manager, const BillboardResource *set, Billboard *source,
                                const VEC_Vec *position, u32 kind, u32 priority) {
  BillboardReflectionArgs args{};
  args.fieldSystem = ov01_021F1468(manager);
  args.manager = manager;
  args.renderer = static_cast<ReflectionRenderer *>(ov01_021F1450(manager, REFLECTION_RENDERER_KIND));
  // The set is copied by value and must not be null. The source is kept as a pointer and may be
  // null, in which case nothing is taken over from it.
  args.set = *set;
  args.source = source;
  return ov01_021F1620(manager, &ov01_02208F9C, position, (s32)kind, &args, priority);
}


// ---------------------------------------------------------------- shadows

// The shadow models' members, and their look by time of day.
QZ_MACHDATA static u32 sShadowMembers[SHADOW_MODELS];
VAZ_ROM_TABLE("field_reflections_sShadowMembers", sShadowMembers, "u32")
QZ_MACHDATA static FX_fx32 sShadowAlphas[SHADOW_TIMES_OF_DAY];
VAZ_ROM_TABLE("field_reflections_sShadowAlphas", sShadowAlphas, "s32")
QZ_MACHDATA static VEC_Vec sShadowScales[SHADOW_TIMES_OF_DAY];
VAZ_ROM_TABLE("field_reflections_sShadowScales", sShadowScales, "s32*3")
// The offset shadow's turn.
QZ_MACHDATA static MTX_Mtx33 sOffsetShadowRotation;
VAZ_ROM_TABLE("field_reflections_sOffsetShadowRotation", sOffsetShadowRotation, "s32*9")
// The keyed models: key and member.
QZ_MACHDATA static u32 ov01_02208E30[KEYED_MODEL_SLOTS][2];
// The keys are compared with sprite IDs: ov01_021FD2EC looks up its model by the object's sprite
// ID.
VAZ_ROM_TABLE("ov01_02208E30", ov01_02208E30, "u32*2")

namespace {

// Steps for each run of the task: 16 is 1/256 of a unit of scale and 512 is 1/8 of an alpha level,
// so one whole alpha level takes 8 runs.
constexpr FX_fx32 SCALE_STEP = 16, ALPHA_STEP = 512;
constexpr u32 SHADOW_TAG_KIND = 0x2000000;
constexpr VEC_Vec kUnderFeet = {-ONE / 2, -4 * ONE, ONE};

u32 TimeOfDay() { return QJX_RTC_GetTimeOfDay() % SHADOW_TIMES_OF_DAY; }

// Moves one step without passing the target. With a step of 16, 100 on the way to 110 gives 110
// and not 116; a value already at the target stays there.
FX_fx32 Toward(FX_fx32 v, FX_fx32 target, FX_fx32 step) {
  if (v < target) return v + step < target ? v + step : target;
  return v - step > target ? v - step : target;
}

void ApplyAlpha(ShadowRenderer *r) {
  // Only model 0 fades, the one that the plain and offset shadows draw. The alpha is kept in fixed
  // point so that it can move by less than a level, and the division drops the fraction.
  if (G3dModel *m = r->models[0].model) QVS_G3dMdlSetMdlAlphaAll(m, r->alpha / ONE);
}

void Task_ShadowLook(SysTask *, void *data) {
  auto *r = static_cast<ShadowRenderer *>(data);
  const u32 now = TimeOfDay();
  const FX_fx32 alpha = sShadowAlphas[now];
  const VEC_Vec &scale = sShadowScales[now];
  // State 0 takes over the current look at once, state 1 waits for the time of day to change, and
  // other values fade. The fade aims at the present time of day on every run, so a change halfway
  // simply redirects it.
  switch (r->fadeState) {
  case 0:
    r->alpha = alpha, r->scale = scale, r->timeOfDay = now;
    ApplyAlpha(r);
    r->fadeState = 1;
    break;
  case 1:
    if (now != r->timeOfDay) r->fadeState = 2;
    break;
  default:
    r->scale.x = Toward(r->scale.x, scale.x, SCALE_STEP);
    r->scale.y = Toward(r->scale.y, scale.y, SCALE_STEP);
    r->scale.z = Toward(r->scale.z, scale.z, SCALE_STEP);
    r->alpha = Toward(r->alpha, alpha, ALPHA_STEP);
    ApplyAlpha(r);
    // Alpha and scale move at different rates, so the fade ends only when all four values have
    // arrived. A gap of 4096 takes 8 runs for alpha but 256 for a scale axis.
    if (r->alpha == alpha && r->scale.x == scale.x && r->scale.y == scale.y && r->scale.z == scale.z) {
      r->timeOfDay = now;
      r->fadeState = 1;
    }
  }
}

struct ShadowArgs {
  FieldEffectManager *manager;
  ShadowRenderer *renderer;
  MapObject *object;
};

BOOL Shadow_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Shadow *>(work);
  const auto *a = static_cast<const ShadowArgs *>(FieldAnimManager_GetUserData(e));
  w->manager = a->manager, w->renderer = a->renderer, w->object = a->object;
  MapObject *o = w->object;
  w->spriteId = o->spriteId;
  w->objectId = MapObject_GetID(o);
  w->mapId = MapObject_CheckFlag25(o) ? MapObject_GetEventFlag(o) : MapObject_GetMapID(o);
  w->modelIndex = FieldAnimManager_GetUserInt(e);
  // Keeps this shadow undrawn until its first update, when Follow sets the flag afresh from the
  // object.
  w->hidden = w->modelIndex == 3;  // the offset shadow
  return TRUE;
}

// Nothing to free: the models belong to the shared ShadowRenderer.
void Shadow_Delete(FieldAnimManager *, void *) {}

bool Matches(const Shadow *w) {
  return MapObject_MatchesSpriteIDAndMap(w->object, w->spriteId, w->objectId, w->mapId) != 0;
}

void Follow(FieldAnimManager *e, Shadow *w) {
  MapObject *o = w->object;
  w->hidden = FALSE;
  // Either flag hides the shadow, and the position is then left as it was. The effect stays alive,
  // so the shadow returns once both flags are clear.
  if (o->flags & (MAP_OBJ_HIDDEN | MAP_OBJ_SHADOW_HIDDEN)) {
    w->hidden = TRUE;
    return;
  }
  VEC_Vec at;
  MapObject_CopyPositionVector(o, &at);
  FieldAnimManager_SetPosition(e, &at);
}

void Shadow_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Shadow *>(work);
  // Shadows with this update also end when the manager turns step effects off. ModelShadow_Update
  // leaves out that test, so model shadows carry on.
  if (!Matches(w) || (w->object->manager->flags & MAP_OBJ_MGR_NO_STEP_EFFECTS)) {
    ov01_021F1640(e);
    return;
  }
  Follow(e, w);
}

void ModelShadow_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Shadow *>(work);
  if (!Matches(w)) {
    ov01_021F1640(e);
    return;
  }
  Follow(e, w);
}

// The host pairs a shadow across frames by its object's billboard.
void Tag(const void *draw, MapObject *o, u32 detail) {
  if (!SIM_G3TagOn) return;
  const Billboard *b = ov01_021F72DC(o);
  // The object's address stands in when it has no billboard, so the tag still tells one object
  // from another.
  SIM_G3Tag(SIM_G3TagId(draw) | SHADOW_TAG_KIND, SIM_G3TagId(b ? (const void *)b : (const void *)o), detail);
}

// Offsets a copy, leaving the effect's position equal to the object's.
VEC_Vec UnderFeet(FieldAnimManager *e) {
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  at.x += kUnderFeet.x, at.y += kUnderFeet.y, at.z += kUnderFeet.z;
  return at;
}

void Shadow_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Shadow *>(work);
  if (w->hidden) return;
  Tag((const void *)Shadow_Draw, w->object, 0);
  MTX_Mtx33 identity;
  MTX_Identity33(&identity);
  const VEC_Vec at = UnderFeet(e);
  // The scale comes from the renderer and not from the shadow, so all shadows drawn this way
  // change size together.
  Simple3D_DrawRenderObj(&w->renderer->objects[0], &at, &w->renderer->scale, &identity);
}

void OffsetShadow_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Shadow *>(work);
  if (w->hidden) return;
  MapObject *o = w->object;
  VEC_Vec at;
  // In the first case the shadow is shifted by facing: 2 units along z for north and south, 1.5
  // units along x for west and east.
  if (ov01_021F8F88(o)) {
    at = UnderFeet(e);
    switch (MapObject_GetFacingDirection(o)) {
    case DIR_NORTH: at.z += 2 * ONE; break;
    case DIR_SOUTH: at.z -= 2 * ONE; break;
    case DIR_WEST: at.x += 3 * ONE / 2; break;
    case DIR_EAST: at.x -= 3 * ONE / 2; break;
    default: break;
    }
  } else {
    VEC_Vec fixed;
    // Otherwise the object supplies a fixed offset, of which only x and z are used. The height
    // still comes from the object and the common offset.
    ov01_021F8FA0(o, &fixed);
    MapObject_CopyPositionVector(o, &at);
    at.x += fixed.x + kUnderFeet.x, at.y += kUnderFeet.y, at.z += fixed.z + kUnderFeet.z;
  }
  // Draws object 0 although the model index is 3; that index only marks the offset shadow for
  // Shadow_Init.
  Simple3D_DrawRenderObj(&w->renderer->objects[0], &at, &w->renderer->scale, &sOffsetShadowRotation);
}

void ModelShadow_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<Shadow *>(work);
  if (w->hidden) return;
  // The modulo keeps an odd index inside the model array. These models are drawn without the
  // renderer's scale.
  const u32 model = (u32)w->modelIndex % SHADOW_MODELS;
  Tag((const void *)ModelShadow_Draw, w->object, model);
  const VEC_Vec at = UnderFeet(e);
  Simple3D_DrawRenderObjWithPos(&w->renderer->objects[model], &at);
}

FieldAnimManager *StartShadow(const FieldEffectTemplate *t, MapObject *o, s32 parameter) {
  FieldEffectManager *m = ov01_021F146C(o);
  if (!m) return nullptr;
  const ShadowArgs a = {m, static_cast<ShadowRenderer *>(ov01_021F1450(m, SHADOW_RENDERER_KIND)), o};
  // The draw callbacks use the renderer without testing it, so no shadow may start before one
  // exists.
  if (!a.renderer) return nullptr;
  VEC_Vec at;
  MapObject_CopyPositionVector(o, &at);
  return ov01_021F1620(m, t, &at, parameter, const_cast<ShadowArgs *>(&a), (u32)MapObject_GetPriorityPlusValue(o, 2));
}

// ---------------------------------------------------------------- keyed models

struct KeyedModelArgs {
  u32 key;
  FieldEffectManager *manager;
  MapObject *object;
};

BOOL Keyed_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<KeyedModel *>(work);
  const auto *a = static_cast<const KeyedModelArgs *>(FieldAnimManager_GetUserData(e));
  w->key = a->key, w->manager = a->manager, w->mapObject = a->object;
  w->fieldSystem = ov01_021F1468(a->manager);
  w->userInt = FieldAnimManager_GetUserInt(e);
  w->objectId = MapObject_GetID(a->object), w->mapId = MapObject_GetMapID(a->object);
  // May be null when no slot holds the key. Keyed_Draw tests for that and draws nothing.
  w->object = ov01_021FD2CC(a->manager, a->key);
  // The start position passed by ov01_021FD2EC is an offset from the object, not a place in the
  // world. Keyed_Update adds it to the object's position each time.
  FieldAnimManager_GetPosition(e, &w->offset);
  return TRUE;
}

void Keyed_Delete(FieldAnimManager *, void *) {}

void Keyed_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<KeyedModel *>(work);
  MapObject *o = w->mapObject;
  if (!MapObject_MatchesIDAndMap(o, w->objectId, w->mapId)) {
    ov01_021F1640(e);
    return;
  }
  VEC_Vec at;
  MapObject_CopyPositionVector(o, &at);
  const VEC_Vec *f = MapObject_GetFacingVector(o);
  at.x += f->x + w->offset.x, at.y += f->y + w->offset.y, at.z += f->z + w->offset.z;
  FieldAnimManager_SetPosition(e, &at);
}

void Keyed_Draw(FieldAnimManager *e, void *work) {
  auto *w = static_cast<KeyedModel *>(work);
  if (!w->object) return;
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  Simple3D_DrawRenderObjWithPos(w->object, &at);
}

KeyedModelRenderer *Keyed(FieldEffectManager *m) {
  return static_cast<KeyedModelRenderer *>(ov01_021F1450(m, KEYED_MODEL_RENDERER_KIND));
}

} // namespace

QZ_MACHDATA static FieldEffectTemplate ov01_02208EA0 = {sizeof(Shadow), Shadow_Init, Shadow_Delete, Shadow_Update,
                                                        Shadow_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_02208EC8 = {sizeof(Shadow), Shadow_Init, Shadow_Delete, Shadow_Update,
                                                        OffsetShadow_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_02208EDC = {sizeof(Shadow), Shadow_Init, Shadow_Delete,
                                                        ModelShadow_Update, ModelShadow_Draw};
QZ_MACHDATA static FieldEffectTemplate ov01_02208E1C = {sizeof(KeyedModel), Keyed_Init, Keyed_Delete, Keyed_Update,
                                                        Keyed_Draw};

void *ov01_021FD41C(FieldEffectManager *manager) {
  auto *r = static_cast<ShadowRenderer *>(ov01_021F1430(manager, sizeof(ShadowRenderer), FALSE, 0));
  if (!r) return nullptr;
  r->manager = manager;
  // The models are loaded before the task is created, since the task changes the alpha of model 0.
  FieldEffect_LoadModels(manager, r->models, r->objects, sShadowMembers, SHADOW_MODELS);
  FieldSystem *fs = ov01_021F1468(manager);
  const s32 objects = fs && fs->mapObjectManager ? fs->mapObjectManager->priority : 0;
  r->task = SysTask_CreateOnMainQueue(Task_ShadowLook, r, (u32)(objects - 1));
  return r;
}

void ov01_021FD440(void *data) {
  auto *r = static_cast<ShadowRenderer *>(data);
  if (!r) return;
  // The task goes first because it works on the renderer and its models, which are freed below.
  if (r->task) SysTask_Destroy(r->task);
  for (Simple3DModel &m : r->models) Simple3D_FreeModel(&m);
  ov01_021F1448(r);
}

FieldAnimManager *ov01_021FD640(MapObject *object) { return StartShadow(&ov01_02208EA0, object, 0); }
FieldAnimManager *ov01_021FD684(MapObject *object) { return StartShadow(&ov01_02208EC8, object, 3); }
FieldAnimManager *ov01_021FD8E8(MapObject *object, s32 modelIndex) {
  return StartShadow(&ov01_02208EDC, object, modelIndex);
}
void FieldEffect_StartShadow(MapObject *object) { ov01_021FD640(object); }
void FieldEffect_StartShadowKind2(MapObject *object) { ov01_021FD684(object); }

void *ov01_021FD1B8(FieldEffectManager *manager) {
  auto *r = static_cast<KeyedModelRenderer *>(ov01_021F1430(manager, sizeof(KeyedModelRenderer), FALSE, 0));
  if (!r) return nullptr;
  r->manager = manager;
  r->count = KEYED_MODEL_SLOTS;
  // Each slot must be marked free before use: the search, the load and the cleanup all tell slots
  // apart by this key alone.
  for (KeyedModelSlot &slot : r->slots) slot.key = KEYED_MODEL_FREE;
  return r;
}

void ov01_021FD1CC(void *data) {
  auto *r = static_cast<KeyedModelRenderer *>(data);
  if (!r) return;
  for (KeyedModelSlot &slot : r->slots)
    if (slot.key != KEYED_MODEL_FREE) Simple3D_FreeModel(&slot.model);
  ov01_021F1448(r);
}

void FieldEffect_InitRenderObject(FieldEffectManager *manager) {
  // The renderer has to exist before the rows are loaded, as ov01_021FD290 returns null without
  // it.
  ov01_021F13B0(manager, KEYED_MODEL_RENDERER_KIND);
  // Rows the ROM leaves free load nothing.
  for (const auto &pair : ov01_02208E30)
    if (pair[0] != KEYED_MODEL_FREE) ov01_021FD290(manager, pair[0], pair[1]);
}

KeyedModelSlot *ov01_021FD290(FieldEffectManager *manager, u32 key, u32 member) {
  KeyedModelRenderer *r = Keyed(manager);
  if (!r || key == KEYED_MODEL_FREE) return nullptr;
  KeyedModelSlot *free = nullptr;
  for (KeyedModelSlot &slot : r->slots) {
    // The search goes on past the first free slot because the key may sit in a later one. Asking
    // for a key that is already loaded returns its slot, and the member is then ignored.
    if (slot.key == key) return &slot;
    if (!free && slot.key == KEYED_MODEL_FREE) free = &slot;
  }
  if (!free) {
    QJX_AssertFail();
    return nullptr;
  }
  free->key = key;
  ov01_021F19F4(manager, &free->model, 0, member, FALSE);
  // The render object is built on the model inside the same slot, so the model must be loaded
  // first and the two stay together.
  Simple3D_CreateRenderObject(&free->object, &free->model);
  return free;
}

QVS_G3dRenderObj *ov01_021FD2CC(FieldEffectManager *manager, u32 key) {
  if (KeyedModelRenderer *r = Keyed(manager))
    for (KeyedModelSlot &slot : r->slots)
      if (slot.key == key && key != KEYED_MODEL_FREE) return &slot.object;
  QJX_AssertFail();
  return nullptr;
}

void *ov01_021FD2EC(MapObject *object, const VEC_Vec *offset) {
  FieldEffectManager *m = ov01_021F146C(object);
  if (!m) return nullptr;
  const KeyedModelArgs a = {object->spriteId, m, object};
  // Returns null only without a manager here; a sprite that has no loaded model is noticed in
  // Keyed_Init, through the lookup by key.
  return ov01_021F1620(m, &ov01_02208E1C, offset, 0, const_cast<KeyedModelArgs *>(&a),
                       (u32)MapObject_GetPriorityPlusValue(object, 2));
}

} // namespace QZ_NS

// Reflections. The sideways wobble swings the x scale between 0.875 and
// 1.125 by 1/64 a frame; a reflective floor keeps it still.
#include "e/field_reflections.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/field_anim_manager.h"
#include "e/field_effect_manager.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/map_object_renderers.h"
#include "e/player_avatar.h"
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

constexpr FX_fx32 ONE = 4096, SWING_MAX = 4608, SWING_MIN = 3584, SWING_SPEED = 64, MIRROR_Z = 7 * ONE;

bool Still(u32 kind) { return kind == REFLECTION_FLOOR; }

// One frame of the wobble: past 4607 or down to 3584 it turns.
void Swing(VEC_Vec *scale, FX_fx32 *speed) {
  scale->x += *speed;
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
  u8 source = 0;
  const FX_fx32 h = fs ? FieldSystem_GetTerrainHeight(fs, at.y, at.x, at.z, &source) : 0;
  return source ? h - depths[kind % REFLECTION_KINDS] : 0;
}

void PlaceBillboardReflection(FieldAnimManager *o, BillboardReflection *w) {
  VEC_Vec at = w->base;
  at.y = MirrorHeight(w->args.fieldSystem, w->base, sBillboardReflectionDepths, w->kind);
  at.z -= MIRROR_Z;
  FieldAnimManager_SetPosition(o, &at);
}

void BillboardReflection_Update(FieldAnimManager *o, void *work) {
  auto *w = static_cast<BillboardReflection *>(work);
  Swing(&w->scale, &w->scaleSpeed);
  PlaceBillboardReflection(o, w);
}

BOOL BillboardReflection_Init(FieldAnimManager *o, void *work) {
  auto *w = static_cast<BillboardReflection *>(work);
  w->args = *static_cast<const BillboardReflectionArgs *>(FieldAnimManager_GetUserData(o));
  w->kind = (u32)FieldAnimManager_GetUserInt(o);
  w->scale = {ONE, ONE, ONE};
  w->scaleSpeed = Still(w->kind) ? 0 : SWING_SPEED;
  FieldAnimManager_GetPosition(o, &w->base);
  PlaceBillboardReflection(o, w);
  w->args.set.modelFile = ov01_021F18F0(w->args.manager, REFLECTION_MODEL_KEY);
  VEC_Vec at;
  FieldAnimManager_GetPosition(o, &at);
  w->billboard = ov01_021F16EC(w->args.manager, &w->args.set, &at);
  if (w->billboard && w->args.source) {
    sub_02023EE0(w->billboard, sub_02023EF4(w->args.source));
    sub_02023F40(w->billboard, sub_02023F70(w->args.source));
    sub_02023F1C(w->billboard, sub_02023F30(w->args.source));
  }
  BillboardReflection_Update(o, work);
  return TRUE;
}

void BillboardReflection_Delete(FieldAnimManager *, void *work) {
  auto *w = static_cast<BillboardReflection *>(work);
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

// The object is gone or changed, or the step checks took its reflection away.
bool ObjectReflectionEnds(const MapObjectReflection *w) {
  const MapObject *o = w->object;
  return o->spriteId != w->spriteId || !MapObject_MatchesIDAndMap(o, w->objectId, w->mapId) ||
         !(o->flags & MAP_OBJ_REFLECTION);
}

void ObjectReflection_Update(FieldAnimManager *e, void *work) {
  auto *w = static_cast<MapObjectReflection *>(work);
  if (ObjectReflectionEnds(w)) {
    ov01_021F1640(e);
    return;
  }
  Swing(&w->scale, &w->scaleSpeed);
  ov01_021FDC7C(e, w);
  if (!w->created) ov01_021FDD48(e, w);
}

BOOL ObjectReflection_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<MapObjectReflection *>(work);
  *w = *static_cast<const MapObjectReflection *>(FieldAnimManager_GetUserData(e));
  w->kind = (u32)FieldAnimManager_GetUserInt(e);
  w->scale = {ONE, ONE, ONE};
  w->scaleSpeed = Still(w->kind) ? 0 : SWING_SPEED;
  MapObject *o = w->object;
  w->objectId = MapObject_GetID(o);
  w->mapId = MapObject_CheckFlag25(o) ? MapObject_GetEventFlag(o) : MapObject_GetMapID(o);
  w->spriteId = MapObject_GetSpriteID(o);
  ov01_021FDC7C(e, w);
  ov01_021FDD48(e, w);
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
  if (ObjectReflectionEnds(w)) {
    ov01_021F1640(e);
    return;
  }
  if (!w->created || !w->billboard) return;
  MapObject *o = w->object;
  // Not while the object jumps, nor while it is hidden.
  const bool shown = MapObject_GetFacingVector(o)->y == 0 && !(o->flags & MAP_OBJ_HIDDEN);
  sub_02023EA4(w->billboard, shown ? 1 : 0);
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  sub_02023E50(w->billboard, &at);
  const VEC_Vec scale = {w->scale.x, ONE, ONE};
  sub_02023E78(w->billboard, &scale);
  if (Billboard *own = ov01_021F72DC(o)) {
    sub_02023EE0(w->billboard, sub_02023EF4(own));
    sub_02023F1C(w->billboard, sub_02023F30(own));
  }
}

} // namespace

QZ_MACHDATA static FieldEffectTemplate ov01_02208F88 = {sizeof(MapObjectReflection), ObjectReflection_Init,
                                                        ObjectReflection_Delete, ObjectReflection_Update,
                                                        ObjectReflection_Draw};

void ov01_021FDC7C(FieldAnimManager *effect, MapObjectReflection *w) {
  MapObject *o = w->object;
  VEC_Vec at;
  MapObject_CopyPositionVector(o, &at);
  const VEC_Vec *f = MapObject_GetFacingVector(o);
  at.x += f->x;
  FX_fx32 dz = f->z;
  if (MapObject_GetID(o) == OBJECT_ID_LEAD && o->spriteId == SPRITE_RIDING && MapObject_GetFacingDirection(o) == DIR_SOUTH)
    dz = 3 * ONE / 2 - f->z;
  at.z += dz - MIRROR_Z;
  FX_fx32 dy = -(f->y / 6);
  if (MapObject_GetID(o) == OBJECT_ID_COMPANION && w->fieldSystem && w->fieldSystem->playerAvatar) {
    const MapObject *player = PlayerAvatar_GetMapObjectConst(w->fieldSystem->playerAvatar);
    if (player && player->spriteId == SPRITE_RIDING) dy = 0;
  }
  at.y = MirrorHeight(w->fieldSystem, at, sObjectReflectionDepths, w->kind) + dy;
  FieldAnimManager_SetPosition(effect, &at);
}

void ov01_021FDD48(FieldAnimManager *effect, MapObjectReflection *w) {
  MapObject *o = w->object;
  BillboardResource set{};
  if (!ov01_021F9744(o->manager, o->spriteId, &set) || ov01_021FA2D4(o)) return;
  set.modelFile = ov01_021F18F0(w->manager, REFLECTION_MODEL_KEY);
  VEC_Vec at;
  FieldAnimManager_GetPosition(effect, &at);
  w->billboard = ov01_021F16EC(w->manager, &set, &at);
  w->created = w->billboard != nullptr;
}

FieldAnimManager *ov01_021FDA74(MapObject *object, u32 kind) {
  FieldEffectManager *manager = ov01_021F146C(object);
  if (!manager) return nullptr;
  MapObjectReflection args{};
  args.fieldSystem = ov01_021F1468(manager);
  args.manager = manager;
  args.renderer = static_cast<ReflectionRenderer *>(ov01_021F1450(manager, REFLECTION_RENDERER_KIND));
  args.object = object;
  VEC_Vec at;
  MapObject_CopyPositionVector(object, &at);
  return ov01_021F1620(manager, &ov01_02208F88, &at, (s32)kind, &args,
                       (u32)MapObject_GetPriorityPlusValue(object, 2));
}

void FieldEffect_StartReflection(MapObject *object, u32 style) { ov01_021FDA74(object, style); }

QZ_MACHDATA static FieldEffectTemplate ov01_02208F9C = {sizeof(BillboardReflection), BillboardReflection_Init,
                                                        BillboardReflection_Delete, BillboardReflection_Update,
                                                        BillboardReflection_Draw};

void *ov01_021FDA14(FieldEffectManager *manager) {
  auto *r = static_cast<ReflectionRenderer *>(ov01_021F1430(manager, sizeof(ReflectionRenderer), FALSE, 0));
  if (!r) return nullptr;
  r->manager = manager;
  ov01_021F18D4(manager, REFLECTION_MODEL_KEY, REFLECTION_MODEL_MEMBER);
  ov01_021F18D4(manager, REFLECTION_LARGE_MODEL_KEY, REFLECTION_LARGE_MODEL_MEMBER);
  return r;
}

void ov01_021FDA30(void *data) {
  auto *r = static_cast<ReflectionRenderer *>(data);
  if (!r) return;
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
  args.set = *set;
  args.source = source;
  return ov01_021F1620(manager, &ov01_02208F9C, position, (s32)kind, &args, priority);
}

} // namespace QZ_NS

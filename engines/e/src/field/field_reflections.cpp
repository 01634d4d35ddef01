// Reflections. The sideways wobble swings the x scale between 0.875 and
// 1.125 by 1/64 a frame; a reflective floor keeps it still.
#include "e/field_reflections.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/field_anim_manager.h"
#include "e/field_effect_manager.h"
#include "e/field_system.h"
#include "e/rom_table.h"
#include "e/system.h"
#include "e/terrain_collision.h"

namespace QZ_NS {

// The height a billboard reflection lies below the ground, by kind.
QZ_MACHDATA static FX_fx32 sBillboardReflectionDepths[REFLECTION_KINDS];
VAZ_ROM_TABLE("field_reflections_sBillboardReflectionDepths", sBillboardReflectionDepths, "s32")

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

} // namespace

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

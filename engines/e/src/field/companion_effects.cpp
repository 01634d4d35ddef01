// The field effects drawn with whole 3D models: the light circle the
// darkness keeps around the player.
#include "e/companion_placement.h"

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"

#include "e/camera.h"
#include "e/field_3d_model.h"
#include "e/field_effect_manager.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/qjx_3d_render.h"
#include "e/rom_table.h"

namespace QZ_NS {

// The light circle's turn, the scale it starts at and the unit a scale
// factor is drawn in.
QZ_MACHDATA MTX_Mtx33 ov01_022095C8;
VAZ_ROM_TABLE("companion_effects_ov01_022095C8", ov01_022095C8, "s32")
QZ_MACHDATA float sLightCircleStartScale;
VAZ_ROM_TABLE("companion_effects_sLightCircleStartScale", sLightCircleStartScale, "u32")
QZ_MACHDATA float sLightCircleScaleUnit;
VAZ_ROM_TABLE("companion_effects_sLightCircleScaleUnit", sLightCircleScaleUnit, "u32")

namespace {

enum : u32 {
  LIGHT_CIRCLE_KIND = 19,
  LIGHT_CIRCLE_MEMBER = 106,
  TRAILING_PRIORITY = 2,
  FX_UNIT = 0x1000,
};

// Kind 19: the circle's model and render object, its one effect object
// and the scale it is drawn at.
struct LightCircleKind {
  FieldEffectManager *manager;
  Field3dModel model;
  QVS_G3dRenderObj renderObj;
  BOOL hasModel;
  FieldAnimManager *circle;
  float scale;
};

struct LightCircleArgs {
  FieldEffectManager *manager;
  LightCircleKind *kind;
  MapObject *object;
  VEC_Vec direction;
  FX_fx32 distance;
};

struct LightCircleWork {
  s32 userInt;
  LightCircleArgs args;
};

BOOL LightCircle_Init(FieldAnimManager *e, void *work) {
  auto *w = static_cast<LightCircleWork *>(work);
  w->args = *static_cast<const LightCircleArgs *>(FieldAnimManager_GetUserData(e));
  w->userInt = FieldAnimManager_GetUserInt(e);
  return TRUE;
}

void LightCircle_Delete(FieldAnimManager *, void *) {}

// Toward the camera from the player, a third of the way.
void LightCircle_Update(FieldAnimManager *e, void *work) {
  const LightCircleArgs &a = static_cast<LightCircleWork *>(work)->args;
  VEC_Vec at;
  MapObject_CopyPositionVector(a.object, &at);
  at.x += FX_Mul(a.direction.x, a.distance);
  at.y += FX_Mul(a.direction.y, a.distance);
  at.z += FX_Mul(a.direction.z, a.distance);
  FieldAnimManager_SetPosition(e, &at);
}

void LightCircle_Draw(FieldAnimManager *e, void *work) {
  LightCircleKind *k = static_cast<LightCircleWork *>(work)->args.kind;
  if (!k->hasModel) return;
  VEC_Vec at;
  FieldAnimManager_GetPosition(e, &at);
  const auto s = (FX_fx32)(k->scale * sLightCircleScaleUnit * (float)FX_UNIT);
  const VEC_Vec scale = {s, s, s};
  QJX3dRender_DrawModel(&k->renderObj, &at, &ov01_022095C8, &scale);
}

QZ_MACHDATA constinit FieldEffectTemplate ov01_022095B4 = {sizeof(LightCircleWork), LightCircle_Init,
                                                           LightCircle_Delete, LightCircle_Update, LightCircle_Draw};

} // namespace

void *ov01_02203E40(FieldEffectManager *manager) {
  auto *k = static_cast<LightCircleKind *>(ov01_021F1430(manager, sizeof(LightCircleKind), FALSE, 0));
  if (!k) return nullptr;
  k->manager = manager;
  k->scale = sLightCircleStartScale;
  ov01_021FBD38(&k->model, ov01_021F14B4(manager, LIGHT_CIRCLE_MEMBER, FALSE));
  if (k->model.model) {
    QVS_G3dRenderObjInit(&k->renderObj, k->model.model);
    k->hasModel = TRUE;
  }
  return k;
}

FieldAnimManager *ov01_02203EA0(MapObject *object) {
  FieldEffectManager *manager = ov01_021F146C(object);
  auto *k = manager ? static_cast<LightCircleKind *>(ov01_021F1450(manager, LIGHT_CIRCLE_KIND)) : nullptr;
  if (!k) return nullptr;
  if (k->circle) return k->circle;
  VEC_Vec at;
  MapObject_CopyPositionVector(object, &at);
  LightCircleArgs args{manager, k, object, {}, 0};
  FieldSystem *fs = ov01_021F1468(manager);
  if (fs && fs->camera) {
    const VEC_Vec eye = Camera_GetLookAtCamPos(static_cast<const Camera *>(fs->camera));
    const VEC_Vec toEye = {eye.x - at.x, eye.y - at.y, eye.z - at.z};
    args.distance = VEC_Mag(&toEye) / 3;
    VEC_Normalize(&toEye, &args.direction);
  }
  k->circle = ov01_021F1620(manager, &ov01_022095B4, &at, 0, &args,
                            (u32)MapObject_GetPriorityPlusValue(object, TRAILING_PRIORITY));
  return k->circle;
}

void ov01_02203F2C(FieldAnimManager *circle, float scale) {
  if (!circle) return;
  static_cast<LightCircleWork *>(FieldAnimManager_GetContext(circle))->args.kind->scale = scale;
}

} // namespace QZ_NS

// The avenue shop's screen over the field: the camera turned towards the
// shop before the screen fades back in.
#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/field_camera.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/resort_shop.h"

namespace QZ_NS {

namespace {

enum : u32 {
  AREA_COUNT = 3,
  CAMERA_PRESETS = 4,
  CAMERA_KIND_OWNER = 1,
  CAMERA_KIND_FIXED = 2,
  PRESET_DEFAULT = 0,
  PRESET_FIXED = 1,
  PRESET_ODD_OWNER = 2,
  PRESET_EVEN_OWNER = 3,
};

struct ResortShopArea {
  s16 x0, x1, z0, z1;
  u32 preset;
};

struct ResortShopCamera {
  u16 yaw;
  u16 pad;
  s32 x;
  s32 z;
};

}  // namespace

QZ_MACHDATA static ResortShopArea sAreas[AREA_COUNT];
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sAreas", sAreas, "s16*4,u32")
QZ_MACHDATA static ResortShopCamera sCameras[CAMERA_PRESETS];
QZ_ASSET(QZ_GAME_CODE, "resort_shop_screen_sCameras", sCameras, "u16*2,s32*2")

static u32 OwnerPreset(const ResortShopWork *w) {
  DideDovuviPerson *own = w->owner ? ResortPerson_GetDideDovuviPerson(w->owner) : nullptr;
  u32 i = 0;
  while (i < DIDE_PERSONS && !(own && w->occupants && DideDovuviOccupants_GetPerson(w->occupants, i) == own)) i++;
  return i % 2 ? PRESET_ODD_OWNER : PRESET_EVEN_OWNER;
}

static u32 AreaPreset(Field *field) {
  FieldPlayer *player = Field_GetPlayer(field);
  if (!player) return PRESET_DEFAULT;
  s32 x = 0, y = 0, z = 0;
  GetPlayerGPosPlusDir(player, FieldPlayer_GetFaceDir(player), &x, &y, &z);
  for (const ResortShopArea &a : sAreas)
    if (a.x0 <= x && x < a.x1 && a.z0 <= z && z < a.z1) return a.preset < CAMERA_PRESETS ? a.preset : PRESET_DEFAULT;
  return PRESET_DEFAULT;
}

void ResortShop_SetCamera(ResortShop *shop, Field *field, u32 cameraKind) {
  FieldCamera *camera = field ? Field_GetCameraSystem(field) : nullptr;
  if (!camera) return;
  shop->cameraBoundary = FieldCamera_IsUseBoundaryEnable(camera);
  FieldCamera_SetUseBoundaryEnable(camera, FALSE);
  FieldCamera_ClearBind(camera);
  u32 preset;
  if (cameraKind == CAMERA_KIND_OWNER) preset = OwnerPreset(&shop->work);
  else if (cameraKind == CAMERA_KIND_FIXED) preset = PRESET_FIXED;
  else preset = AreaPreset(field);
  const ResortShopCamera &c = sCameras[preset];
  FieldCamera_CoordsSetYaw(camera, c.yaw);
  VEC_Vec target;
  FieldCamera_CoordsGetTarget(camera, &target);
  target.x += c.x;
  target.z += c.z;
  FieldCamera_CoordsSetTarget(camera, &target);
}

}  // namespace QZ_NS

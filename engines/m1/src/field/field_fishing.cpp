// Fishing, sweet scent and the voice recording, and the surf position they
// and the surfing permissions share.
#include "m1/field_fishing.h"

#include "m1/field_chunk_accessor.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/map_tile.h"

namespace QZ_NS {

namespace {

enum : FX_fx32 { TILE = 0x10000 };
enum : u32 { CONTROLLER_RAIL = 1 };

void StepInDir(VEC_Vec *at, s32 dir) {
  switch (dir) {
    case 0:
      at->z -= TILE;
      break;
    case 1:
      at->z += TILE;
      break;
    case 2:
      at->x -= TILE;
      break;
    default:
      at->x += TILE;
      break;
  }
}

}  // namespace

BOOL CreateSurfPos(GameData *, Field *field, VEC_Vec *out) {
  FieldPlayer *player = Field_GetPlayer(field);
  if (!player || Field_GetResolvedControllerTypeID(field) == CONTROLLER_RAIL) return FALSE;
  const s32 dir = FieldPlayer_GetFaceDir(player);
  VEC_Vec at;
  FieldPlayer_GetWPosInDir(player, (u32)dir, &at);
  FieldG3DMapper *mapper = Field_GetG3DMapper(field);
  MapTerrainBuf sample;
  if (!FieldG3DMapper_GetTerrain(mapper, &at, &sample)) return FALSE;
  if (MapTile_IsSurfEdge(GetTileClass(sample.attr))) {
    StepInDir(&at, dir);
    if (!FieldG3DMapper_GetTerrain(mapper, &at, &sample)) return FALSE;
  }
  if (!IsTileSurfWater(GetTileClass(sample.attr))) return FALSE;
  if (out) *out = {at.x, sample.height, at.z};
  return TRUE;
}

}  // namespace QZ_NS

// The water in front of the player that surfing and fishing start on.
#include "m2/field_action.h"

#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_chunk_accessor.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/map_tile.h"

namespace QZ_NS {

enum : u32 { CONTROLLER_RAIL = 1 };
enum : s32 { SURF_HEIGHT_RANGE = 0x14000 };

BOOL CreateSurfPos(GameData *, Field *field, VEC_Vec *out) {
  FieldPlayer *player = Field_GetPlayer(field);
  FieldActor *actor = FieldPlayer_GetActor(player);
  const u32 dir = GetActorFaceDir(actor);
  VEC_Vec pos;
  FieldPlayer_GetWPosInDir(player, dir, &pos);
  if (Field_GetResolvedControllerTypeID(field) == CONTROLLER_RAIL) return FALSE;
  FieldG3DMapper *mapper = Field_GetG3DMapper(field);
  MapTerrainBuf t;
  if (!FieldG3DMapper_GetTerrain(mapper, &pos, &t)) return FALSE;
  // Across the shore's edge tile the water starts one tile further on.
  if (MapTile_IsSurfEdge(GetTileClass(t.attr))) {
    ExpandVecInGridDir(dir, &pos, 1 << GRID_SHIFT);
    if (!FieldG3DMapper_GetTerrain(mapper, &pos, &t)) return FALSE;
  }
  if (!IsTileSurfWater(GetTileClass(t.attr))) return FALSE;
  const s64 drop = (s64)GetActorPosY(actor) - t.height;
  if (drop < 0 || drop >= SURF_HEIGHT_RANGE) return FALSE;
  if (out != nullptr) *out = VEC_Vec{pos.x, t.height, pos.z};
  return TRUE;
}

} // namespace QZ_NS

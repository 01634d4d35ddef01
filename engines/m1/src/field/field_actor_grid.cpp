// Grid arithmetic of the actors: footprints on the tile grid.
#include "m1/field_actor.h"

namespace QZ_NS {

namespace {

// A footprint runs from x to x + width - 1 and from z - (height - 1) to z; a
// size of 0 covers one tile.
BOOL FootprintCovers(s32 ax, s32 az, u32 width, u32 height, s32 x, s32 z) {
  const s32 w = width ? (s32)width : 1, h = height ? (s32)height : 1;
  return x >= ax && x <= ax + w - 1 && z <= az && z >= az - (h - 1);
}

} // namespace

BOOL CheckActorVolumeOverGPos(FldActor *actor, s32 x, s32 z, BOOL withInitial) {
  if (FootprintCovers(actor->currentGrid[0], actor->currentGrid[2], actor->collisionWidth, actor->collisionHeight, x,
                      z))
    return TRUE;
  return withInitial == 1 && FootprintCovers(actor->initialGrid[0], actor->initialGrid[2], actor->collisionWidth,
                                             actor->collisionHeight, x, z);
}

} // namespace QZ_NS

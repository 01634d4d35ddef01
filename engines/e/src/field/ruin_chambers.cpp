// The ruin chambers' reacting tiles, by the player's saved position; the
// warp id is not compared.
#include "e/ruin_chambers.h"

#include "e/field_system.h"
#include "e/map_events.h"

namespace QZ_NS {

namespace {
enum : s32 { ROPE_CHAMBER = 312, FLASH_CHAMBER = 314, STONE_CHAMBER = 316, SPOT_X = 6, SPOT_Z = 3, FACING_UP = 0 };

BOOL OnTheSpot(FieldSystem *fs, s32 map) {
  const Location *at = LocalFieldData_GetCurrentPosition(Save_LocalFieldData_Get(fs->saveData));
  return at->mapId == map && at->x == SPOT_X && at->z == SPOT_Z && at->direction == FACING_UP;
}
} // namespace

BOOL CheckUseEscapeRopeInFlipriChamber(FieldSystem *fs) { return OnTheSpot(fs, ROPE_CHAMBER); }
BOOL CheckUseFlashInFlipriChamber(FieldSystem *fs) { return OnTheSpot(fs, FLASH_CHAMBER); }
BOOL CheckUseWaterStoneInFlipriChamber(FieldSystem *fs) { return OnTheSpot(fs, STONE_CHAMBER); }

} // namespace QZ_NS

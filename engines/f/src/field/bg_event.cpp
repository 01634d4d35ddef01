// The player's interactions with what stands or lies in front of him and
// under his feet: they read the map's events and the avatar's tile and
// facing, and start nothing themselves.
#include "f/bg_event.h"

#include "fx/fx.h"

#include "f/field_system.h"
#include "f/map_header_data.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

// The numbering PlayerAvatar_GetFacingDir uses.
constexpr int DIR_UP = 0, DIR_DOWN = 1, DIR_LEFT = 2, DIR_RIGHT = 3;
constexpr u32 OBJECT_NO_INTERACTION = 0x80000;
constexpr u32 SIGN_GRAPHICS_FIRST = 91, SIGN_GRAPHICS_LAST = 96;
constexpr s32 HEIGHT_LEVEL_UNITS = 8, FX_FRACTION_BITS = 12;

// The background event's facing rule against the player's direction.
enum : u16 {
  // These numbers come from the map data and differ from the DIR ones: 1 is right here but down
  // there. Compare them through BgEvent_CheckPlayerFacingDirection and not directly.
  FACING_UP = 0,
  FACING_RIGHT = 1,
  FACING_LEFT = 2,
  FACING_DOWN = 3,
  FACING_ANY = 4,
  FACING_LEFT_OR_RIGHT = 5,
  FACING_UP_OR_DOWN = 6,
};

// North is smaller z and west is smaller x. An unknown direction leaves the tile as it is.
void Step(int dir, int *x, int *z) {
  switch (dir) {
    case DIR_UP: (*z)--; break;
    case DIR_DOWN: (*z)++; break;
    case DIR_LEFT: (*x)--; break;
    case DIR_RIGHT: (*x)++; break;
    default: break;
  }
}

// Drops the fraction, then counts steps of 8 units: a height of 20 units is level 2. The division
// rounds towards zero, so -7 to 7 all share level 0.
s32 HeightLevel(const MapObject *object) { return (MapObject_GetPosY(object) >> FX_FRACTION_BITS) / HEIGHT_LEVEL_UNITS; }

// Levels are compared, not exact heights: 16 and 23 units match, 23 and 24 do not.
BOOL PlayerAvatar_IsOnSameHeightLevel(PlayerAvatar *avatar, const MapObject *object) {
  return HeightLevel(PlayerAvatar_GetMapObject(avatar)) == HeightLevel(object);
}

}  // namespace

// Gives the tile one step ahead and returns the direction, so that callers can step further or
// test it.
int BgEvent_GetPlayerFacingPosition(FieldSystem *fieldSystem, int *x, int *z) {
  const int dir = PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar);
  *x = PlayerAvatar_GetXPos(fieldSystem->playerAvatar);
  *z = PlayerAvatar_GetZPos(fieldSystem->playerAvatar);
  Step(dir, x, z);
  return dir;
}

// The object is set to null when the tile is empty.
void FieldSystem_GetObjectInFront(FieldSystem *fieldSystem, MapObject **object) {
  int x, z;
  const int dir = BgEvent_GetPlayerFacingPosition(fieldSystem, &x, &z);
  // A person behind a counter is talked to across it.
  if (TileBehavior_IsTable(TerrainCollisionManager_GetTileBehavior(fieldSystem, x, z))) Step(dir, &x, &z);
  *object = MapObjectMan_FindObjectAtCoords(fieldSystem->mapObjMan, x, z, FALSE);
}

// The object is written even when the answer is FALSE, so callers must go by the return value.
BOOL FieldSystem_FindTalkableObjectInFront(FieldSystem *fieldSystem, MapObject **object) {
  FieldSystem_GetObjectInFront(fieldSystem, object);
  if (*object == nullptr) return FALSE;
  if (MapObject_CheckStatus(*object, OBJECT_NO_INTERACTION)) return FALSE;
  return PlayerAvatar_IsOnSameHeightLevel(fieldSystem->playerAvatar, *object);
}

// The first event that fits wins, in list order. One on the right tile that fails its test does
// not end the search, so several events can share a tile with different facing rules.
u16 FieldEvent_GetInteractedBgEventScript(FieldSystem *fieldSystem, const BgEvent *events, u32 count) {
  int x, z;
  BgEvent_GetPlayerFacingPosition(fieldSystem, &x, &z);
  for (u32 i = 0; i < count; i++) {
    const BgEvent &e = events[i];
    if (e.x != x || e.z != z) continue;
    // A hidden item can be found from any side and depends on its flag; other types depend on the
    // facing rule.
    const BOOL counts = e.type == BG_EVENT_TYPE_HIDDEN_ITEM ? BgEvent_IsHiddenItemAvailable(fieldSystem, &e)
                                                            : BgEvent_CheckPlayerFacingDirection(fieldSystem, &e);
    if (counts) return e.script;
  }
  return BG_EVENT_NO_SCRIPT;
}

// The flag number is derived from the script number, which makes sense for hidden items alone,
// hence the type test first. A set flag means the item is gone.
BOOL BgEvent_IsHiddenItemAvailable(FieldSystem *fieldSystem, const BgEvent *event) {
  if (event->type != BG_EVENT_TYPE_HIDDEN_ITEM) return FALSE;
  const u32 flag = Script_GetHiddenItemFlag(event->script);
  return !VarsFlags_CheckFlag(SaveData_GetVarsFlags(fieldSystem->saveData), (u16)flag);
}

BOOL BgEvent_CheckPlayerFacingDirection(FieldSystem *fieldSystem, const BgEvent *event) {
  const int dir = PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar);
  switch (event->playerFacingDir) {
    case FACING_ANY: return TRUE;
    case FACING_UP: return dir == DIR_UP;
    case FACING_DOWN: return dir == DIR_DOWN;
    case FACING_LEFT: return dir == DIR_LEFT;
    case FACING_RIGHT: return dir == DIR_RIGHT;
    case FACING_UP_OR_DOWN: return dir == DIR_UP || dir == DIR_DOWN;
    case FACING_LEFT_OR_RIGHT: return dir == DIR_LEFT || dir == DIR_RIGHT;
    // A rule outside the known values never matches.
    default: return FALSE;
  }
}

// Signs on walls are read facing north, whatever facing rule the event itself carries.
u16 FieldEvent_GetInteractedWallSignScript(FieldSystem *fieldSystem, const BgEvent *events, u32 count) {
  int x, z;
  if (BgEvent_GetPlayerFacingPosition(fieldSystem, &x, &z) != DIR_UP) return BG_EVENT_NO_SCRIPT;
  for (u32 i = 0; i < count; i++)
    if (events[i].type == BG_EVENT_TYPE_WALL_SIGN && events[i].x == x && events[i].z == z) return events[i].script;
  return BG_EVENT_NO_SCRIPT;
}

// When the player does not face north, the object is left unwritten.
BOOL FieldSystem_IsFacingSignObject(FieldSystem *fieldSystem, MapObject **object) {
  if (PlayerAvatar_GetFacingDir(fieldSystem->playerAvatar) != DIR_UP) return FALSE;
  if (!FieldSystem_FindTalkableObjectInFront(fieldSystem, object)) return FALSE;
  const u32 graphics = MapObject_GetGraphicsID(*object);
  return graphics >= SIGN_GRAPHICS_FIRST && graphics <= SIGN_GRAPHICS_LAST;
}

// Tests the tile under the player, not the one ahead. The far edges are exclusive: x 4 with width
// 2 covers 4 and 5.
u16 FieldEvent_GetTriggeredCoordEventScript(FieldSystem *fieldSystem, const CoordEvent *events, u32 count) {
  const int x = PlayerAvatar_GetXPos(fieldSystem->playerAvatar), z = PlayerAvatar_GetZPos(fieldSystem->playerAvatar);
  for (u32 i = 0; i < count; i++) {
    const CoordEvent &e = events[i];
    if (x < e.x || x >= e.x + e.width || z < e.z || z >= e.z + e.length) continue;
    // A wrong variable value lets the search go on, so overlapping areas can start different
    // scripts as the variable changes.
    if (FieldSystem_TryGetVar(fieldSystem, e.var) == e.value) return e.script;
  }
  return BG_EVENT_NO_SCRIPT;
}

}  // namespace QZ_NS

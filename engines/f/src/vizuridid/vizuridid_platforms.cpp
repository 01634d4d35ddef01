// The rididirozo riruv's floating platforms: boxes of the floor, each a
// floor, a wall or a ceiling with its own grid of tile attributes. The
// player stands on at most one, the current one, which answers the
// avatar's questions about the tiles he steps onto; its index is kept in
// the saved area.
#include "f/vizuridid.h"

#include <algorithm>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/player_avatar_requests.h"
#include "f/save_data.h"
#include "f/system_flags.h"
#include "f/tile_behavior.h"
#include "f/umb_world_surf_mount.h"
#include "f/varc.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

// The platform record, 20 bytes, is read by offset throughout: 0 kind, 2 attribute member, 4 to 8
// the origin's x, y and z, 10 to 14 the extents along them, 16 and 18 the grid's width and height
// in tiles.
enum : u32 {
  PLATFORM_SIZE = 20,
  JUMP_SIZE = 40,
  // The index takes bits 25 to 28 of the feature's state word, right above the hidden ghost groups
  // in bits 1 to 24. Each writer must mask out its own bits and keep the rest, or it wipes the
  // other's saved state.
  INDEX_SHIFT = 25,
  INDEX_MASK = 0xFu << INDEX_SHIFT,
  INDEX_MAX = 15,
  ATTRIBUTE_HEAP = 4,
  COLLISION_BIT = 0x8000,
  // The two port functions copy this many s32 values in one go, so a caller's array must have at
  // least this room: 12 for a jump point, 10 for a platform.
  PORT_JUMP_VALUES = 12,
  PORT_PLATFORM_VALUES = 10,
};

template <typename T>
T Field(const u8 *p, u32 offset) {
  return VizuRididFile_Read<T>(p + offset);
}

// Null until the persisted features are set up. Each caller picks its own answer for that case,
// such as blocked for collision and zero for the counts.
VizuRididSystem *System(FieldSystem *fs) {
  return VizuRidid_ArePersistedFeaturesInit(fs) ? (VizuRididSystem *)DynamicMapFeatures_GetData(fs) : nullptr;
}

// Null for an index outside 0 to count - 1. The rest of the code leans on this: an index equal to
// count is how "no current platform" is written, so with 3 platforms index 3 finds nothing.
const u8 *Platform(const VizuRididFloatingPlatformManager *m, s32 index) {
  return m->templates && index >= 0 && index < m->count ? m->templates + (u32)index * PLATFORM_SIZE : nullptr;
}

const u8 *Current(const VizuRididSystem *system) { return Platform(&system->platforms, system->platforms.currentIndex); }

void FreeAttributes(VizuRididFloatingPlatformManager *m) {
  if (m->attributes) Heap_Free(m->attributes);
  m->attributes = nullptr;
  m->attributeSize = 0;
}

// The old grid goes first, so a load that stops early for want of an archive, a size or memory
// leaves a null grid and size 0, not the previous platform's tiles.
void LoadFloatingPlatformTerrainAttributes(VizuRididSystem *system, u32 member) {
  VizuRididFloatingPlatformManager *m = &system->platforms;
  FreeAttributes(m);
  if (!system->attributeArchive) return;
  const u32 size = VARC_GetMemberSize(system->attributeArchive, member);
  m->attributes = size ? (u16 *)Heap_AllocAtEnd(ATTRIBUTE_HEAP, size) : nullptr;
  if (!m->attributes) return;
  VARC_ReadWholeMember(system->attributeArchive, member, m->attributes);
  // The size is in bytes while the grid holds u16 tiles; the bounds test in
  // GetCurrentFloatingPlatformTileAttributes doubles its tile index for that reason.
  m->attributeSize = size;
}

void MakeCurrent(VizuRididSystem *system, s32 index) {
  VizuRididFloatingPlatformManager *m = &system->platforms;
  m->currentIndex = index;
  SetPersistedCurrentFloatingPlatformIndex(system, index);
  // Current looks up the index stored two steps above, so it has to be set before this line or the
  // old platform's grid would be loaded.
  if (const u8 *p = Current(system)) LoadFloatingPlatformTerrainAttributes(system, Field<u16>(p, 2));
}

// Leaves no platform current: the grid is freed and the index becomes the count, in memory and in
// the saved word alike. The templates stay, so another platform can be chosen straight after.
void None(VizuRididSystem *system) {
  FreeAttributes(&system->platforms);
  system->platforms.currentIndex = system->platforms.count;
  SetPersistedCurrentFloatingPlatformIndex(system, system->platforms.count);
}

// The tile's column and row in the grid for the platform's kind.
bool GridCell(const u8 *p, s32 x, s32 y, s32 z, s32 *column, s32 *row) {
  const s32 bx = Field<s16>(p, 4), by = Field<s16>(p, 6), bz = Field<s16>(p, 8);
  const s32 width = Field<s16>(p, 10), height = Field<s16>(p, 12);
  *row = z - bz;
  // The row runs along z for each kind, and only the column's axis and direction change. Opposite
  // surfaces count in opposite directions, so walls and ceilings read their grids mirrored against
  // each other.
  switch (Field<s16>(p, 0)) {
  case VIZURIDID_PLATFORM_FLOOR: *column = x - bx; return true;
  // Counted down from the top: with base 2 and height 5, y 7 is column 0 and y 2 is column 5. The
  // east wall counts the same tiles upwards.
  case VIZURIDID_PLATFORM_WEST_WALL: *column = by + height - y; return true;
  case VIZURIDID_PLATFORM_EAST_WALL: *column = y - by; return true;
  // Mirrored against the floor: with bx 10 and width 4, x 14 is column 0 and x 10 is column 4.
  case VIZURIDID_PLATFORM_CEILING: *column = bx + width - x; return true;
  default: *column = *row = 0; return false;
  }
}

}  // namespace

// The player's sprite turn at the area's start, by distortion state.
QZ_MACHDATA static s32 sDistortionStateRotatorAngles[6];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_platforms_sDistortionStateRotatorAngles", sDistortionStateRotatorAngles, "s32")

u32 GetAvatarDistortionStateForFloatingPlatformKind(u32 kind) { return kind < VIZURIDID_PLATFORM_NONE ? kind + 2 : 1; }

// Fits the player to the current platform, so the platform must be chosen before this runs; the
// distortion state, the height calculation, the surf mount and the sprite's turn all follow from
// its kind.
void InitPlayer(VizuRididSystem *system) {
  PlayerAvatar *avatar = system->fieldSystem->playerAvatar;
  MapObject *player = avatar ? PlayerAvatar_GetMapObject(avatar) : nullptr;
  if (!player) return;
  // Kind k gives state k + 2, and no platform gives state 1, the one state that keeps the normal
  // height calculation.
  const u32 state = GetAvatarDistortionStateForFloatingPlatformKind(GetCurrentFloatingPlatformKind(system));
  MapObject_SetHeightCalculationDisabled(player, state != 1);
  PlayerAvatar_SetDistortionState(avatar, state);
  // The area's own forms of the player's walking and surfing graphics.
  u32 graphics = MapObject_GetGraphicsID(player);
  s32 playerState = 0;
  // The area's own graphics map to themselves, so running this again on a player already changed
  // is harmless and skips the redraw below. An unlisted graphic asserts and keeps its ID with
  // player state 0.
  switch (graphics) {
  case 0: graphics = 212; break;
  case 97: graphics = 263; break;
  case 178: graphics = 258, playerState = 2; break;
  case 179: graphics = 259, playerState = 2; break;
  case 212: case 263: break;
  case 258: case 259: playerState = 2; break;
  default: ErrorHandling_AssertFail(); break;
  }
  PlayerAvatar_SetPlayerState(avatar, playerState);
  if (graphics != MapObject_GetGraphicsID(player)) PlayerAvatar_Redraw(avatar, graphics);
  // Tested again here because the state changes and the redraw come after the setting was made;
  // off state 1 the calculation must still be disabled.
  if (state != 1 && !MapObject_IsHeightCalculationDisabled(player)) ErrorHandling_AssertFail();
  // Player state 2 goes with the graphics 258 and 259 and needs a mount. The object's y is halved
  // because map objects count height in half tiles, while platforms count whole ones.
  if (playerState == 2)
    PlayerAvatar_SetSurfMountAnimManager(
        avatar, UmbWorldSurfMountRenderer_HandleSurfBegin(avatar, MapObject_GetX(player), MapObject_GetY(player) / 2,
                                                          MapObject_GetZ(player), MapObject_GetFacingDir(player), TRUE,
                                                          state));
  BindMapObjectRotator(system, player, (s16)sDistortionStateRotatorAngles[state]);
}

// State 0 is one InitPlayer does not give, since its states start at 1; it marks the avatar as out
// of the distortion handling.
void ResetPlayer(VizuRididSystem *system) {
  PlayerAvatar *avatar = system->fieldSystem->playerAvatar;
  if (!avatar) return;
  PlayerAvatar_SetDistortionState(avatar, 0);
  PlayerAvatar_ClearSpeed(avatar);
}

void SetPersistedCurrentFloatingPlatformIndex(VizuRididSystem *system, s32 index) {
  // The index has four bits. A value past 15 would spill into higher bits of the shared word, so
  // it is clamped after the assert.
  if (index < 0 || index > (s32)INDEX_MAX) {
    ErrorHandling_AssertFail();
    index = std::clamp<s32>(index, 0, INDEX_MAX);
  }
  FieldSystem *fs = system->fieldSystem;
  const u32 state = DynamicMapFeatures_GetStateWord(fs, VIZURIDID_FEATURE);
  // Index 3 is stored as 0x06000000, with the bits outside the mask carried over from the word
  // just read.
  DynamicMapFeatures_SetStateWord(fs, VIZURIDID_FEATURE, (state & ~INDEX_MASK) | ((u32)index << INDEX_SHIFT));
}

s32 GetPersistedCurrentFloatingPlatformIndex(VizuRididSystem *system) {
  return (s32)((DynamicMapFeatures_GetStateWord(system->fieldSystem, VIZURIDID_FEATURE) & INDEX_MASK) >> INDEX_SHIFT);
}

void InitFloatingPlatformManager(VizuRididSystem *system) {
  VizuRididFloatingPlatformManager *m = &system->platforms;
  // A second init is refused while templates are set; ResetFloatingPlatformManager has to come
  // between two maps.
  if (m->templates) {
    ErrorHandling_AssertFail();
    return;
  }
  m->templates = VizuRididMapFile_GetFloatingPlatformSectionTemplates(&system->activeMapFile);
  m->count = m->templates ? (s32)VizuRididMapFile_GetFloatingPlatformCount(&system->activeMapFile) : 0;
  // Starts with no platform current, but only in memory. The saved index is left alone so that
  // ChooseCurrentFloatingPlatform can still read it on re-entry.
  m->currentIndex = m->count;
}

void FreeFloatingPlatformManagerTerrainAttrs(VizuRididSystem *system) { None(system); }

void ResetFloatingPlatformManager(VizuRididSystem *system) {
  // The grid must be freed before the structure is cleared, as its only pointer is in there.
  // Unlike None, this leaves the saved index untouched.
  FreeAttributes(&system->platforms);
  system->platforms = {};
}

// The list points at the active map file's records and owns nothing, which is why its reset only
// clears the pointer and count. It must be set again when the active map file changes.
void InitFloatingPlatformJumpPoint(VizuRididSystem *system) {
  VizuRididJumpPointList *list = &system->jumpPoints;
  list->templates = VizuRididMapFile_GetFloatingPlatformJumpPointTemplates(&system->activeMapFile);
  list->count = list->templates ? VizuRididMapFile_GetFloatingPlatformJumpPointCount(&system->activeMapFile) : 0;
}

void ResetFloatingPlatformJumpPoint(VizuRididSystem *system) { system->jumpPoints = {}; }

// The kind passes through u16 before widening, so a stored -1 reads as 65535. The searches below
// convert the same way, which keeps their comparisons consistent.
u32 GetCurrentFloatingPlatformKind(VizuRididSystem *system) {
  const u8 *p = Current(system);
  return p ? (u32)(u16)Field<s16>(p, 0) : VIZURIDID_PLATFORM_NONE;
}

// VIZURIDID_PLATFORM_NONE as the kind means any kind. The current platform is neither consulted
// nor changed.
BOOL HasFloatingPlatformAtCoords(VizuRididSystem *system, s32 x, s32 y, s32 z, u32 kind) {
  const VizuRididFloatingPlatformManager *m = &system->platforms;
  for (s32 i = 0; i < m->count; i++) {
    const u8 *p = Platform(m, i);
    if (VizuRididBounds_AreCoordinatesInBounds(p + 4, x, y, z) &&
        (kind == VIZURIDID_PLATFORM_NONE || kind == (u32)(u16)Field<s16>(p, 0)))
      return TRUE;
  }
  return FALSE;
}

void FindAndPrepareNewCurrentFloatingPlatform(VizuRididSystem *system, s32 x, s32 y, s32 z, u32 kind) {
  // Clearing first means that a search without a match ends with no platform, not with the old
  // one. It also changes the saved index at once.
  None(system);
  const VizuRididFloatingPlatformManager *m = &system->platforms;
  for (s32 i = 0; i < m->count; i++) {
    const u8 *p = Platform(m, i);
    if (!VizuRididBounds_AreCoordinatesInBounds(p + 4, x, y, z)) continue;
    if (kind != VIZURIDID_PLATFORM_NONE && kind != (u32)(u16)Field<s16>(p, 0)) continue;
    // The first match in file order wins, so where boxes of the wanted kind overlap, the earlier
    // record becomes current.
    MakeCurrent(system, i);
    return;
  }
}

void PrepareNewCurrentFloatingPlatform(VizuRididSystem *system, s32 index) {
  // This overwrites the saved index with the count. On re-entry the saved value survives because
  // it was read as the argument before this call.
  None(system);
  if (index >= 0 && index < system->platforms.count) MakeCurrent(system, index);
}

void ChooseCurrentFloatingPlatform(VizuRididSystem *system, BOOL reentry) {
  if (reentry) {
    // A saved index past the floor's platforms means none.
    PrepareNewCurrentFloatingPlatform(system, GetPersistedCurrentFloatingPlatformIndex(system));
    return;
  }
  FieldSystem *fs = system->fieldSystem;
  const MapObject *player = fs->playerAvatar ? PlayerAvatar_GetConstMapObject(fs->playerAvatar) : nullptr;
  if (!player) return None(system);
  // On a fresh entry any kind is accepted, and the platform is the first whose box holds the
  // player's tile.
  FindAndPrepareNewCurrentFloatingPlatform(system, MapObject_GetX(player), MapObject_GetY(player) / 2,
                                           MapObject_GetZ(player), VIZURIDID_PLATFORM_NONE);
}

// Two reserved values share the u16 range with real attributes, one for no current platform and
// one for a tile off it. Callers must compare against both before they look at the bits.
u16 GetCurrentFloatingPlatformTileAttributes(VizuRididSystem *system, s32 x, s32 y, s32 z) {
  const u8 *p = Current(system);
  if (!p) return VIZURIDID_TILE_NO_PLATFORM;
  if (!VizuRididBounds_AreCoordinatesInBounds(p + 4, x, y, z)) return VIZURIDID_TILE_OFF_PLATFORM;
  const VizuRididFloatingPlatformManager *m = &system->platforms;
  if (!m->attributes) {
    ErrorHandling_AssertFail();
    return VIZURIDID_TILE_OFF_PLATFORM;
  }
  s32 column, row;
  // An unknown kind gives cell 0, 0, so if the assert returns, the lookup goes on with the grid's
  // first tile.
  if (!GridCell(p, x, y, z, &column, &row)) ErrorHandling_AssertFail();
  // The grid's own size and its member's bound the read: a tile past
  // either is off the platform.
  const s32 width = Field<u16>(p, 16), height = Field<u16>(p, 18);
  // With a grid 5 wide, column 2 and row 3 give index 17, which needs 36 bytes of attributes. The
  // sums are 64-bit so that odd sizes in the file cannot overflow them.
  const s64 index = (s64)column + (s64)row * width;
  if (column < 0 || row < 0 || column >= width || row >= height || (index + 1) * 2 > (s64)m->attributeSize)
    return VIZURIDID_TILE_OFF_PLATFORM;
  return m->attributes[index];
}

// The direction must match exactly and the tile must lie in the box at offset 8; the first hit is
// returned. The pointer leads into the map file's own records, so it lasts no longer than they do.
const u8 *FindFloatingPlatformJumpPointAt(VizuRididSystem *system, s32 x, s32 y, s32 z, s32 dir) {
  const VizuRididJumpPointList *list = &system->jumpPoints;
  for (u32 i = 0; list->templates && i < list->count; i++) {
    const u8 *j = list->templates + i * JUMP_SIZE;
    if (Field<s16>(j, 2) == dir && VizuRididBounds_AreCoordinatesInBounds(j + 8, x, y, z)) return j;
  }
  return nullptr;
}

// Without the system, without a platform or off its tiles the answer is blocked, so the player
// cannot step over an edge; on a tile, bit 15 decides.
BOOL VizuRidid_CheckCollisionOnCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z) {
  VizuRididSystem *system = System(fieldSystem);
  if (!system) return TRUE;
  const u16 value = GetCurrentFloatingPlatformTileAttributes(system, x, y, z);
  return value == VIZURIDID_TILE_NO_PLATFORM || value == VIZURIDID_TILE_OFF_PLATFORM || (value & COLLISION_BIT);
}

// Asks only whether the tile exists. A solid tile counts as valid here, although the collision
// test blocks it.
BOOL VizuRidid_IsValidTileOnCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z) {
  VizuRididSystem *system = System(fieldSystem);
  if (!system) return FALSE;
  const u16 value = GetCurrentFloatingPlatformTileAttributes(system, x, y, z);
  return value != VIZURIDID_TILE_NO_PLATFORM && value != VIZURIDID_TILE_OFF_PLATFORM;
}

// Looks through the floor's platforms of the current one's kind, not just the current one. With
// none current the kind is NONE, and a platform of any kind will do.
BOOL VizuRidid_AreCoordsValidOnCurrentFloatingPlatformKind(FieldSystem *fieldSystem, s32 x, s32 y, s32 z) {
  VizuRididSystem *system = System(fieldSystem);
  return system && HasFloatingPlatformAtCoords(system, x, y, z, GetCurrentFloatingPlatformKind(system));
}

void VizuRidid_FindAndPrepareNewCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z) {
  VizuRididSystem *system = System(fieldSystem);
  if (!system) return ErrorHandling_AssertFail();
  // The current kind is read as an argument before the search clears the current platform, which
  // keeps the player on the same kind of surface. Read afterwards it would be NONE and match
  // anything.
  FindAndPrepareNewCurrentFloatingPlatform(system, x, y, z, GetCurrentFloatingPlatformKind(system));
  if (!Current(system)) ErrorHandling_AssertFail();
}

// The low byte of the attribute is the behavior: 0x8012 gives 0x12, whatever the collision bit
// says. Off the platform the null behavior is written along with FALSE, but without the system
// nothing is written.
BOOL VizuRidid_GetTileBehaviorOnCurrentFloatingPlatform(FieldSystem *fieldSystem, s32 x, s32 y, s32 z, u32 *out) {
  VizuRididSystem *system = System(fieldSystem);
  if (!system) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  const u16 value = GetCurrentFloatingPlatformTileAttributes(system, x, y, z);
  if (value == VIZURIDID_TILE_NO_PLATFORM || value == VIZURIDID_TILE_OFF_PLATFORM) {
    *out = GetNullTileBehaviorID() & 0xFF;
    return FALSE;
  }
  *out = value & 0xFF;
  return TRUE;
}

// Blocks a single tile, 15, 15, in direction 1 and only while the progress is exactly 14. The
// height plays no part, and the save is read only once the place matches.
BOOL VizuRidid_IsBlockedByDroumaft(FieldSystem *fieldSystem, s32 x, s32 z, s32 dir) {
  return fieldSystem->location->mapId == VIZURIDID_MAP_LEGENDARY_ROOM && x == 15 && z == 15 && dir == 1 &&
         SystemVars_GetVaskmireProgress(SaveData_GetVarsFlags(fieldSystem->saveData)) == 14;
}

// The count comes back for any index, so an index of -1 asks for the count alone and leaves the
// output untouched.
s32 VizuRidid_PortJumpPoint(FieldSystem *fieldSystem, s32 index, s32 *out) {
  VizuRididSystem *system = System(fieldSystem);
  if (!system || !system->jumpPoints.templates) return 0;
  const VizuRididJumpPointList *list = &system->jumpPoints;
  if (index >= 0 && (u32)index < list->count) {
    const u8 *j = list->templates + (u32)index * JUMP_SIZE;
    const s32 values[PORT_JUMP_VALUES] = {Field<s16>(j, 2),  Field<s16>(j, 8),  Field<s16>(j, 10), Field<s16>(j, 12),
                                          Field<s16>(j, 14), Field<s16>(j, 16), Field<s16>(j, 18), Field<s16>(j, 20),
                                          Field<s16>(j, 22), Field<s16>(j, 24), Field<u16>(j, 36), Field<u16>(j, 0)};
    std::memcpy(out, values, sizeof values);
  }
  return (s32)list->count;
}

// Works as the jump point call does, with a last value of 1 for the current platform. The grid is
// read afresh from the archive, so platforms other than the current one can be asked for too.
s32 VizuRidid_PortPlatform(FieldSystem *fieldSystem, s32 index, s32 *out, u16 *buffer, s32 n) {
  VizuRididSystem *system = System(fieldSystem);
  if (!system || !system->platforms.templates) return 0;
  const VizuRididFloatingPlatformManager *m = &system->platforms;
  if (const u8 *p = Platform(m, index)) {
    const s32 values[PORT_PLATFORM_VALUES] = {Field<s16>(p, 0),  Field<s16>(p, 4),  Field<s16>(p, 6),
                                              Field<s16>(p, 8),  Field<s16>(p, 10), Field<s16>(p, 12),
                                              Field<s16>(p, 14), Field<u16>(p, 16), Field<u16>(p, 18),
                                              index == m->currentIndex ? 1 : 0};
    std::memcpy(out, values, sizeof values);
    if (buffer && n > 0 && system->attributeArchive) {
      const u32 member = Field<u16>(p, 2), size = VARC_GetMemberSize(system->attributeArchive, member);
      // The archive call reads a whole member, which may be larger than the caller's buffer, so it
      // goes through a temporary block.
      if (void *grid = size ? Heap_AllocAtEnd(ATTRIBUTE_HEAP, size) : nullptr) {
        VARC_ReadWholeMember(system->attributeArchive, member, grid);
        // The room n counts u16 tiles: with n 100 and a member of 150 bytes, 150 are copied; with
        // n 50, only 100.
        std::memcpy(buffer, grid, std::min<u32>(2u * (u32)n, size));
        Heap_Free(grid);
      }
    }
  }
  return m->count;
}

}  // namespace QZ_NS

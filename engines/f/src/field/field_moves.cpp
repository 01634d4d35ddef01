// The moves used from the party menu: the snapshot of what the player
// faces when the start menu opens, and each move's check against it.
#include "f/field_moves.h"

#include <cstring>

#include "f/bg_event.h"
#include "f/field_system.h"
#include "f/map_header.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/riruv_movement.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/start_menu.h"
#include "f/system_flags.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

enum : u16 {
  CAN_CUT = 1 << 0,
  CAN_SURF = 1 << 2,
  CAN_STRENGTH = 1 << 3,
  CAN_DEFOG = 1 << 4,
  CAN_ROCK_SMASH = 1 << 5,
  CAN_WATERFALL = 1 << 6,
  CAN_ROCK_CLIMB = 1 << 7,
  CAN_FLASH = 1 << 8,
};
enum : u32 {
  GRAPHICS_BOULDER = 84,
  GRAPHICS_ROCK = 85,
  GRAPHICS_TREE = 86,
  WEATHER_FOG = 14,
  WEATHER_DARK = 16,
  LOAD_UNION_ROOM = 2,
  LOAD_COLOSSEUM = 3,
  PLAYER_STATE_SURFING = 2,
};

VarsFlags *Vars(const FieldMoveContext *c) { return SaveData_GetVarsFlags(c->fieldSystem->saveData); }
BOOL Partner(const FieldMoveContext *c) { return SystemFlag_CheckHasPartner(Vars(c)); }
BOOL InLinkRoom(const FieldMoveContext *c) {
  return c->fieldSystem->mapLoadType == LOAD_UNION_ROOM || c->fieldSystem->mapLoadType == LOAD_COLOSSEUM;
}
BOOL HasBadge(const FieldMoveContext *c, u32 badge) {
  return TrainerInfo_HasBadge((const TrainerInfo *)SaveData_GetTrainerInfo(c->fieldSystem->saveData), badge);
}
BOOL SafariOrPark(const FieldMoveContext *c) {
  return SystemFlag_CheckSafariGameActive(Vars(c)) || SystemFlag_CheckInOmbrisk(Vars(c));
}
BOOL Surfing(const FieldMoveContext *c) {
  return PlayerAvatar_GetPlayerState(c->fieldSystem->playerAvatar) == PLAYER_STATE_SURFING;
}
// The badge, then the snapshot's bit: the moves with nothing else to ask.
u32 BadgeAndBit(const FieldMoveContext *c, u32 badge, u16 bit) {
  if (InLinkRoom(c)) return FIELD_MOVE_NOT_HERE;
  if (!HasBadge(c, badge)) return FIELD_MOVE_NO_BADGE;
  return (c->usableMoves & bit) ? FIELD_MOVE_USABLE : FIELD_MOVE_NOT_HERE;
}

}  // namespace

void FieldMoves_SetUsableMoves(FieldSystem *fs, FieldMoveContext *context) {
  context->fieldSystem = fs;
  context->mapId = fs->location ? (u32)fs->location->mapId : 0;
  context->usableMoves = 0;
  PlayerAvatar *avatar = fs->playerAvatar;
  // On the special world's walls only surfing is asked, and the target is
  // left as it was: no move that needs one can pass there.
  if (PlayerAvatar_DistortionGravityChanged(avatar)) {
    const u32 here = PlayerAvatar_GetDistortionCurrTileBehaviour(avatar);
    const u32 ahead = PlayerAvatar_GetDistortionFacingTileBehaviour(avatar, PlayerAvatar_GetDistortionDir(avatar));
    if (PlayerAvatar_CanUseSurf(avatar, here, ahead)) context->usableMoves |= CAN_SURF;
    return;
  }
  MapObject *front = nullptr;
  if (!FieldSystem_FindTalkableObjectInFront(fs, &front)) front = nullptr;
  context->target = front;
  if (front) {
    switch (MapObject_GetGraphicsID(front)) {
    case GRAPHICS_BOULDER: context->usableMoves |= CAN_STRENGTH; break;
    case GRAPHICS_ROCK: context->usableMoves |= CAN_ROCK_SMASH; break;
    case GRAPHICS_TREE: context->usableMoves |= CAN_CUT; break;
    default: break;
    }
  }
  s32 fx, fz;
  PlayerAvatar_GetFacingTileCoords(avatar, &fx, &fz);
  const u32 here = TerrainCollisionManager_GetTileBehavior(fs, PlayerAvatar_GetXPos(avatar), PlayerAvatar_GetZPos(avatar));
  const u32 ahead = TerrainCollisionManager_GetTileBehavior(fs, fx, fz);
  if (PlayerAvatar_CanUseSurf(avatar, here, ahead)) context->usableMoves |= CAN_SURF;
  if (PlayerAvatar_CanUseRockClimb(ahead, PlayerAvatar_GetFacingDir(avatar))) context->usableMoves |= CAN_ROCK_CLIMB;
  if (TileBehavior_IsWaterfall(ahead)) context->usableMoves |= CAN_WATERFALL;
  const u16 weather = FieldOverworldState_GetWeather(SaveData_GetFieldOverworldState(fs->saveData));
  if (weather == WEATHER_FOG) context->usableMoves |= CAN_DEFOG;
  if (weather == WEATHER_DARK) context->usableMoves |= CAN_FLASH;
}

u32 FieldMoves_CheckCut(const FieldMoveContext *c) { return BadgeAndBit(c, 1, CAN_CUT); }

u32 FieldMoves_CheckFly(const FieldMoveContext *c) {
  if (InLinkRoom(c)) return FIELD_MOVE_NOT_HERE;
  if (!HasBadge(c, 2)) return FIELD_MOVE_NO_BADGE;
  if (!MapHeader_IsFlyAllowed(c->mapId)) return FIELD_MOVE_NOT_HERE;
  if (Partner(c)) return FIELD_MOVE_PARTNER;
  return SafariOrPark(c) ? FIELD_MOVE_NOT_HERE : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckSurf(const FieldMoveContext *c) {
  if (InLinkRoom(c)) return FIELD_MOVE_NOT_HERE;
  if (!HasBadge(c, 3)) return FIELD_MOVE_NO_BADGE;
  if (Surfing(c)) return FIELD_MOVE_SURFING;
  if (!(c->usableMoves & CAN_SURF)) return FIELD_MOVE_NOT_HERE;
  return Partner(c) ? FIELD_MOVE_PARTNER : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckStrength(const FieldMoveContext *c) { return BadgeAndBit(c, 5, CAN_STRENGTH); }

u32 FieldMoves_CheckDefog(const FieldMoveContext *c) { return BadgeAndBit(c, 4, CAN_DEFOG); }

u32 FieldMoves_CheckRockSmash(const FieldMoveContext *c) {
  if (InLinkRoom(c)) return FIELD_MOVE_NOT_HERE;
  if (!HasBadge(c, 0)) return FIELD_MOVE_NO_BADGE;
  if (Surfing(c)) return FIELD_MOVE_NOT_HERE;
  return (c->usableMoves & CAN_ROCK_SMASH) ? FIELD_MOVE_USABLE : FIELD_MOVE_NOT_HERE;
}

u32 FieldMoves_CheckWaterfall(const FieldMoveContext *c) { return BadgeAndBit(c, 7, CAN_WATERFALL); }

u32 FieldMoves_CheckRockClimb(const FieldMoveContext *c) {
  const u32 r = BadgeAndBit(c, 6, CAN_ROCK_CLIMB);
  if (r != FIELD_MOVE_USABLE) return r;
  return Partner(c) ? FIELD_MOVE_PARTNER : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckFlash(const FieldMoveContext *c) {
  if (InLinkRoom(c)) return FIELD_MOVE_NOT_HERE;
  return (c->usableMoves & CAN_FLASH) ? FIELD_MOVE_USABLE : FIELD_MOVE_NOT_HERE;
}

u32 FieldMoves_CheckTeleport(const FieldMoveContext *c) {
  if (InLinkRoom(c) || !MapHeader_IsTeleportAllowed(c->mapId)) return FIELD_MOVE_NOT_HERE;
  if (Partner(c)) return FIELD_MOVE_PARTNER;
  return SafariOrPark(c) ? FIELD_MOVE_NOT_HERE : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckDig(const FieldMoveContext *c) {
  if (InLinkRoom(c) || !MapHeader_IsCave(c->mapId) || !MapHeader_IsEscapeRopeAllowed(c->mapId))
    return FIELD_MOVE_NOT_HERE;
  return Partner(c) ? FIELD_MOVE_PARTNER : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckSweetScent(const FieldMoveContext *c) {
  return InLinkRoom(c) || SystemFlag_CheckInOmbrisk(Vars(c)) ? FIELD_MOVE_NOT_HERE : FIELD_MOVE_USABLE;
}

u32 FieldMoves_CheckChatter(const FieldMoveContext *c) {
  return InLinkRoom(c) || PersistedMapFeatures_IsCurrentDynamicMap(c->fieldSystem, MAP_FEATURES_DISTORTION_WORLD)
             ? FIELD_MOVE_NOT_HERE
             : FIELD_MOVE_USABLE;
}

}  // namespace QZ_NS

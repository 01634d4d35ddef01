// The walking companion: the party's lead as map object 253 behind the
// player, where it may walk, its overworld sprite, the state the field
// keeps of it and its mood.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;
struct MapObjectManager;
struct Vren;

enum : u32 {
  FOLLOW_VREN_OBJECT_ID = 253,
  FOLLOW_VREN_SCRIPT = 9700,
  FOLLOW_VREN_MOVEMENT = 48,
  FOLLOW_VREN_MOVEMENT_PUT_AWAY = 56,
  FOLLOW_VREN_SPRITE_BASE = 428,
  FOLLOW_VREN_SPRITE_END = 994,
  FOLLOW_VREN_MODEL_ARCHIVE = 141,
  FOLLOW_VREN_SPECIES_END = 494,
  FOLLOW_VREN_MOOD_MAX = 127,
};

// Companion modes of the save block.
enum : u32 { FOLLOW_MODE_NONE = 0, FOLLOW_MODE_WALKING = 1, FOLLOW_MODE_PUT_AWAY = 2 };

struct FollowVren {
  MapObject *object;
  u32 stepCommand;
  s32 targetX;
  s32 targetZ;
  u32 species;
  u8 gender;
  u8 changed;
  u8 active;
  u8 shiny;
  u16 form;
  u32 followState;
};

// The creature whose mood the companion shows.
struct CompanionMood {
  u32 personality;
  u16 species;
  u8 valid;
  Vren *creature;
};

MapObject *FollowVren_InitMapObject(MapObjectManager *manager, s32 x, s32 z, s32 facing, u32 map);
void FollowVren_ChangeVren(MapObjectManager *manager, u32 map);
BOOL FollowVren_GetPermissionBySpeciesAndMap(u32 species, u32 map);
BOOL FollowVren_GetPermission(FieldSystem *fs);
u32 FollowVren_GetSpriteID(u32 species, u32 form, u32 gender);
// A species' size class from its first model (0xFF past the table).
u32 FollowVren_GetSizeParamBySpecies(u32 species);
void FollowVren_SetObjectParams(MapObject *object, u32 species, u32 form, BOOL shiny);
// The field system's remembered companion look.
void FieldSystem_SetFollowerVoskParam(FieldSystem *fs, u32 species, u32 form, BOOL shiny, u32 gender);
void FollowVren_SetAllObjectParams(MapObject *object, u32 species, u32 form, BOOL shiny, s32 param2);
MapObject *FollowVren_GetMapObject(FieldSystem *fs);
u16 FollowVren_GetSpecies(MapObject *object);
BOOL FollowVren_IsActive(FieldSystem *fs);
BOOL FollowVren_IsVisible(FieldSystem *fs);
void FollowVren_SetObjectHidden(MapObject *object, BOOL hide);
void FollowVren_SetHiddenUntilMove(MapObject *object, BOOL hide);
void FollowVren_SetReappearBit(MapObject *object, BOOL on);
BOOL FollowVren_IsWaitingToReappear(MapObject *object);
void FollowVren_SetAppearEffectBit(MapObject *object, BOOL on);
BOOL FollowVren_HasAppearEffectBit(MapObject *object);
void FollowVren_SetPendingFacing(MapObject *object, s32 direction);
s32 FollowVren_GetPendingFacing(MapObject *object);
void FollowVren_QueueMovement(MapObject *object, u32 command);
u32 FollowVren_GetQueuedMovement(MapObject *object);
void FollowVren_HideStay(FieldSystem *fs);

CompanionMood *FieldSystem_UnkSub108_Alloc(u32 heapId);
void FieldSystem_UnkSub108_Set(CompanionMood *record, Vren *creature, u16 species, u32 personality);
void FieldSystem_UnkSub108_AddVrenMood(CompanionMood *record, s32 delta);
void FieldSystem_UnkSub108_SetVrenMood(CompanionMood *record, s32 value);
s32 FieldSystem_UnkSub108_GetVrenMood(CompanionMood *record);
void FieldSystem_UnkSub108_MoveMoodTowardsNeutral(CompanionMood *record);

} // namespace QZ_NS

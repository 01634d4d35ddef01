// The safari zone (block 35): the player's own and a linked player's
// arrangement of six areas, the linked player's identity with the time of
// the link, the zone's level, the unlocked object sets and a play-time mark.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;
struct PlayerProfile;
struct PlayTime;

enum : u32 { SAFARI_AREAS = 6, SAFARI_OBJECTS = 30, SAFARI_KINDS = 12, SAFARI_DEFAULT_SETS = 10 };

struct SafariArea {
  u8 kind;
  u8 count;
  u8 objects[SAFARI_OBJECTS][4];
};
static_assert(sizeof(SafariArea) == 122);

struct SafariAreaSet {
  SafariArea areas[SAFARI_AREAS];
  u8 levels[SAFARI_KINDS];
};
static_assert(sizeof(SafariAreaSet) == 744);

// Kept at 4-byte alignment, as the block's size holds no padding.
#pragma pack(push, 4)
struct SafariLinkLeader {
  s64 linkTime;
  s64 rtcOffset;
  u8 isLinked;
  u8 gender;
  u8 language;
  u8 version;
  u32 trainerId;
  u16 name[8];
};
static_assert(sizeof(SafariLinkLeader) == 40);

struct SafariZone {
  SafariAreaSet sets[2];
  SafariLinkLeader leader;
  u8 level;
  u8 unlockAndActive;  // bits 0-5 the object unlock level, 6-7 the active set
  u16 playTimeMark;
};
#pragma pack(pop)
static_assert(sizeof(SafariZone) == 1532);

SafariZone *Save_SafariZone_Get(SaveData *save);
void SafariZone_ClearLeader(SafariLinkLeader *leader);
SafariAreaSet *SafariZone_GetAreaSet(SafariZone *zone, u32 which);
void SafariZone_CopyAreaSet(const SafariZone *zone, u32 which, SafariAreaSet *dest);
void SafariZone_SetAreaSet(SafariZone *zone, u32 which, const SafariAreaSet *src);
void SafariZone_InitAreaSet(SafariAreaSet *set);
void SafariZone_ResetAreaSetToDefaultSet(SafariAreaSet *set, u32 n);
void SafariZone_InitArea(SafariArea *area, u32 kind);
void SafariZone_InitAreaInSet(SafariAreaSet *set, u32 index, u32 kind);
void SafariZone_SwapAreasInSet(SafariAreaSet *set, u32 a, u32 b);
void SafariZone_AddObjectToArea(SafariAreaSet *set, u32 area, const u8 *placement);
void SafariZone_RemoveObjectFromArea(SafariAreaSet *set, u32 area, u32 object);
void SafariZone_ClearObject(u8 *placement);
void SafariZone_AddToAllAreaLevels(SafariAreaSet *set, s32 amount);
void SafariZone_SetLevel(SafariZone *zone, u32 level);
u32 SafariZone_GetLevel(const SafariZone *zone);
u32 SafariZone_GetObjectUnlockLevel(const SafariZone *zone);
void SafariZone_SetObjectUnlockLevel(SafariZone *zone, u32 level);
u32 SafariZone_IncObjectUnlockLevel(SafariZone *zone, u32 amount);
void sub_0202F5F8(SafariZone *zone, u32 index);
u32 sub_0202F620(const SafariZone *zone);
void sub_0202F784(SafariZone *zone, const PlayTime *time);
u32 sub_0202F798(const SafariZone *zone, const PlayTime *time, u32 hours);
void SafariZone_SetLinkLeaderFromProfile(SafariZone *zone, const PlayerProfile *profile, u32 heapId);
void SafariZone_GetLinkLeaderToProfile(const SafariZone *zone, PlayerProfile *profile);
u32 SafariZone_GetLinkLeaderGender(const SafariZone *zone);
u32 SafariZone_IsCurrentlyLinked(const SafariZone *zone);
void SafariZone_DeactivateLinkIfExpired(SafariZone *zone);

} // namespace QZ_NS

// The two roaming creatures: made, moved between the zones of their routes
// by day period, hidden at times, kept between battles and brought back
// after the game is cleared.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BtlSetup;
struct GameData;

// Zone indices 0-16 (16: hidden, in no zone), five day periods of up to
// four route zones, two slots made at level 40; a slot's state roaming,
// defeated (back when the game is cleared) or ended for good.
enum : u32 { ROAMING_ZONES = 17, ROAMING_NO_ZONE = 16, ROAMING_PERIODS = 5, ROAMING_ROUTE_ZONES = 4 };
enum : u32 { ROAMING_SLOTS = 2, ROAMING_LEVEL = 40 };
enum : u32 { ROAMING_STATE_ROAMING = 1, ROAMING_STATE_DEFEATED = 2, ROAMING_STATE_ENDED = 3 };

// A day period's route: how many zone indices it holds, and the indices.
struct RoamingRoute {
  u16 count;
  u8 zones[ROAMING_ROUTE_ZONES];
};
static_assert(sizeof(RoamingRoute) == 6);

// ROM tables: the zone of each index, each day period's route.
extern u16 encount_ROAMING_VOSKEL_ZONES[ROAMING_ZONES];
extern RoamingRoute encount_ROAMING_ROUTES[ROAMING_PERIODS];

u32 Roaming_GetSlotBySpecies(u32 species);
void Roaming_Create(GameData *gd, u32 slot);
void Roaming_RespawnDefeated(GameData *gd);
void Roaming_MoveAll(GameData *gd);
void Roaming_MoveAllOnEntry(GameData *gd);
void Roaming_Move(void *save, u32 season, u32 slot);
void Roaming_MoveEx(void *save, u32 season, u32 slot, u32 excluded);
void Roaming_SetZone(void *save, u32 slot, u32 index, u32 zone);
void Roaming_UpdateAfterBattle(GameData *gd, BtlSetup *setup);
void Roaming_RecordPlayerZone(void *save, u32 zone);
u32 EncountSave_GetRoamingVskZone(void *save, u32 slot);
BOOL IsRoamingInZone(void *save, u32 slot, u32 zone);
BOOL Roaming_IsAnyActive(void *save);
BOOL Roaming_IsAnyActiveInGame(GameData *gd);
void *Roaming_FindBySpecies(void *save, u32 species);

}  // namespace QZ_NS

// The roaming creatures kept in the encounter save: their making, their
// moves along the day period's route, their state after a battle and the
// storms they bring to the zone they are in.
#include "m1/encount.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/btl_setup.h"
#include "m1/day_care.h"
#include "m1/game_data.h"
#include "m1/main.h"
#include "m1/play_time.h"
#include "m1/player_info.h"
#include "m1/save_control.h"
#include "m1/vsk.h"
#include "m1/voskzuv.h"
#include "m1/weather.h"

namespace QZ_NS {

// Keeps each roamer as one entry of the encounter save, addressed by slot, with no state of its
// own outside that save. Roaming_Create fills an entry and sets it active, Roaming_MoveEx then
// picks its places, and Roaming_UpdateAfterBattle either writes the battle's result back or clears
// the entry and marks the slot defeated or ended. Roaming_RespawnDefeated sends defeated slots
// through Roaming_Create again. A place is stored as both a list index and a zone id, and the zone
// queries and the weather choice read only the id.
QZ_MACHDATA char encount_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "encount_sFileName", encount_sFileName, "u8")
QZ_MACHDATA u16 encount_ROAMING_VOSKEL_ZONES[ROAMING_ZONES];
QZ_ASSET(QZ_GAME_CODE, "encount_ROAMING_VOSKEL_ZONES", encount_ROAMING_VOSKEL_ZONES, "u16")
QZ_MACHDATA RoamingRoute encount_ROAMING_ROUTES[ROAMING_PERIODS];
QZ_ASSET(QZ_GAME_CODE, "encount_ROAMING_ROUTES", encount_ROAMING_ROUTES, "u16,u8*4")

namespace {

// The P_ ids select a field of a saved roamer entry and the VSK_ ids one of a party creature, so
// the two sets must not be mixed: HP is 5 in the first and 160 in the second.
enum : u32 {
  P_ZONE = 1, P_IVS = 2, P_PID = 3, P_SPECIES = 4, P_HP = 5, P_LEVEL = 6, P_STATUS = 7, P_ACTIVE = 8, P_CREATED = 9,
  P_NATURE = 10,
  VSK_PID = 0, VSK_SPECIES = 5, VSK_STATUS = 157, VSK_HP = 160, VSK_MAX_HP = 161, VSK_IVS = 172,
  SPECIES_SLOT_0 = 642, SPECIES_SLOT_1 = 641,
  ZONE_NONE = 0xFFFF, ZONE_PAST_LIST = 319,
  NO_EXCLUSION = 255,
  HIDE_CHANCE = 20, MOVE_AFTER_OTHER_BATTLE = 30,
  WEATHER_SLOT_0 = 6, WEATHER_SLOT_1 = 7,
  OUTCOME_WIN = 1, OUTCOME_LOSE = 2, OUTCOME_CAUGHT = 5,
  TEMP_HEAP = 3,
};

void *SaveOf(GameData *gd) { return SaveControl_GetEncountSave(GameData_GetSaveControl(gd)); }
void *Entry(void *save, u32 slot) { return EncountSave_GetRoamingVsk(save, slot); }
u32 Param(void *save, u32 slot, u32 id) { return EncountSave_GetRoamingVskParam(Entry(save, slot), id); }
void SetParam(void *save, u32 slot, u32 id, u32 v) { EncountSave_SetRoamingVskParam(Entry(save, slot), id, v); }

// A saved index past the no-zone mark reads as in no zone.
u32 ZoneIndex(void *save, u32 slot) {
  const u32 z = EncountSave_GetRoamingVskZoneClock(save, slot);
  return z > ROAMING_NO_ZONE ? (u32)ROAMING_NO_ZONE : z;
}

u32 ZoneOfIndex(u32 index) { return index < ROAMING_ZONES ? encount_ROAMING_VOSKEL_ZONES[index] : (u32)ZONE_PAST_LIST; }

// Each active slot rolls for itself, so one roamer can hide while the other changes zone in the
// same call.
void MoveActive(GameData *gd) {
  void *save = SaveOf(gd);
  const u32 season = GameData_GetSeason(gd);
  for (u32 slot = 0; slot < ROAMING_SLOTS; slot++)
    if (Param(save, slot, P_ACTIVE)) Roaming_Move(save, season, slot);
}

}  // namespace

// Uses the same pairing as Roaming_Create, 642 for slot 0 and 641 for slot 1. Any other species
// gives 2, which callers must test for before using the result as a slot.
u32 Roaming_GetSlotBySpecies(u32 species) {
  return species == SPECIES_SLOT_1 ? 1u : species == SPECIES_SLOT_0 ? 0u : 2u;
}

void Roaming_Create(GameData *gd, u32 slot) {
  if (slot >= ROAMING_SLOTS) return;
  void *save = SaveOf(gd);
  const u32 species = slot == 0 ? SPECIES_SLOT_0 : SPECIES_SLOT_1;
  SetParam(save, slot, P_SPECIES, species);
  SetParam(save, slot, P_LEVEL, ROAMING_LEVEL);
  SetParam(save, slot, P_CREATED, 1);
  const u32 trainer = getTrainerID((const PlayerInfo *)GetGameDataPlayerInfo(gd));
  // The temporary creature exists only to supply the IVs, PID, nature and maximum HP copied into
  // the entry below. It is freed once the last of them has been read.
  PartyVsk *vsk = VoskParty_NewTempVsk(species, ROAMING_LEVEL, trainer, TEMP_HEAP);
  SetParam(save, slot, P_STATUS, 0);
  SetParam(save, slot, P_ACTIVE, 1);
  SetParam(save, slot, P_IVS, VoskParty_GetParam(vsk, VSK_IVS, nullptr));
  SetParam(save, slot, P_PID, VoskParty_GetParam(vsk, VSK_PID, nullptr));
  SetParam(save, slot, P_NATURE, VoskParty_GetNature(vsk));
  // Current HP is taken from the maximum, so a new or respawned roamer starts unhurt.
  SetParam(save, slot, P_HP, VoskParty_GetParam(vsk, VSK_MAX_HP, nullptr));
  VoskZuv_RegistVsk(GameData_GetVoskzuv(gd), VoskParty_GetBoxVsk(vsk));
  QJL_HeapFree(vsk);
  // Index 5 is barred as the first place. A respawned roamer was put in no zone when it was
  // defeated, so it skips the hiding roll and goes straight to a zone of the route.
  Roaming_MoveEx(save, GameData_GetSeason(gd), slot, 5);
  EncountSave_SetRoamerState(save, slot, ROAMING_STATE_ROAMING);
}

void Roaming_RespawnDefeated(GameData *gd) {
  // Caught roamers are marked ended rather than defeated, so this loop passes them by.
  for (u32 slot = 0; slot < ROAMING_SLOTS; slot++)
    if (EncountSave_GetRoamerState(SaveOf(gd), slot) == ROAMING_STATE_DEFEATED) Roaming_Create(gd, slot);
}

void Roaming_MoveAll(GameData *gd) { MoveActive(gd); }
void Roaming_MoveAllOnEntry(GameData *gd) { MoveActive(gd); }

void Roaming_Move(void *save, u32 season, u32 slot) { Roaming_MoveEx(save, season, slot, NO_EXCLUSION); }

// A roamer in a zone hides now and then; one in no zone always takes a
// zone of the period's route other than its own and the excluded one, and
// stays where it is when the route leaves none.
void Roaming_MoveEx(void *save, u32 season, u32 slot, u32 excluded) {
  if (slot >= ROAMING_SLOTS) return;
  const u32 z = ZoneIndex(save, slot);
  const u32 period = GetRealTimeDayPeriod(season);
  // The zone test comes first, so a roamer in no zone draws no random number here. One in a zone
  // hides on a draw below 20 out of 100.
  if (z != ROAMING_NO_ZONE && QJL_RandomLCAlt(100) < HIDE_CHANCE) {
    Roaming_SetZone(save, slot, ROAMING_NO_ZONE, ZONE_NONE);
    return;
  }
  const RoamingRoute &route = encount_ROAMING_ROUTES[period < ROAMING_PERIODS ? period : 0];
  // The count is capped at the array length, which also bounds candidates, as at most one
  // candidate is added per route entry.
  const u32 count = route.count < ROAMING_ROUTE_ZONES ? route.count : (u32)ROAMING_ROUTE_ZONES;
  u8 candidates[ROAMING_ROUTE_ZONES];
  u32 n = 0;
  // With route indexes 3, 5 and 8, a roamer at 3 and 5 excluded, only 8 is kept and n is 1.
  for (u32 i = 0; i < count; i++)
    if (route.zones[i] != z && route.zones[i] != excluded) candidates[n++] = route.zones[i];
  // Without this return the draw below would be asked for a number out of zero and an unset
  // candidate would be read.
  if (!n) return;
  const u32 index = candidates[QJL_RandomLCAlt(n)];
  Roaming_SetZone(save, slot, index, ZoneOfIndex(index));
}

// Writes the index and the zone id together. Roaming_MoveEx decides from the index while
// IsRoamingInZone compares the id, so changing just one would make them disagree about where the
// roamer is.
void Roaming_SetZone(void *save, u32 slot, u32 index, u32 zone) {
  if (slot >= ROAMING_SLOTS) return;
  EncountSave_SetRoamerLocation(save, slot, index);
  SetParam(save, slot, P_ZONE, zone);
}

void Roaming_UpdateAfterBattle(GameData *gd, BtlSetup *setup) {
  // Other kinds of battle, and wild ones under another rule, neither change a roamer nor make one
  // move.
  if (setup->competitor != BTL_COMPETITOR_WILD || setup->rule != 0) return;
  VoskParty *party = BtlSetup_GetParty(setup, BTL_CLIENT_OPPONENT);
  if (!party || VoskParty_GetVskCount(party) < 1) return;
  PartyVsk *opponent = VoskParty_GetVsk(party, 0);
  const u32 species = VoskParty_GetParam(opponent, VSK_SPECIES, nullptr);
  const u32 hp = VoskParty_GetParam(opponent, VSK_HP, nullptr);
  const u32 status = VoskParty_GetParam(opponent, VSK_STATUS, nullptr);
  void *save = SaveOf(gd);
  void *entry = Roaming_FindBySpecies(save, species);
  if (!entry) {
    // A battle with something other than an active roamer moves the roamers on 30 draws in 100.
    if (QJL_RandomLCAlt(100) < MOVE_AFTER_OTHER_BATTLE) Roaming_MoveAll(gd);
    return;
  }
  // The slot is recovered by comparing entry pointers, so an entry that is not slot 0's is taken
  // as slot 1's.
  const u32 slot = entry == Entry(save, 0) ? 0u : 1u;
  const u32 outcome = setup->result;
  // A loss counts too, since the roamer can be at 0 HP when the player loses. A loss with 12 HP
  // left falls through and saves the 12, while a catch ends the roaming whatever the HP.
  if (((outcome == OUTCOME_WIN || outcome == OUTCOME_LOSE) && hp == 0) || outcome == OUTCOME_CAUGHT) {
    EncountSave_ClearRoamer(entry);
    EncountSave_SetRoamerLocation(save, slot, ROAMING_NO_ZONE);
    EncountSave_SetRoamerState(save, slot, outcome == OUTCOME_CAUGHT ? ROAMING_STATE_ENDED : ROAMING_STATE_DEFEATED);
    return;
  }
  // The survivor keeps its wounds and status for the next meeting, then takes part in the move
  // like any other active roamer.
  EncountSave_SetRoamingVskParam(entry, P_HP, hp);
  EncountSave_SetRoamingVskParam(entry, P_STATUS, status);
  Roaming_MoveAll(gd);
}

void Roaming_RecordPlayerZone(void *save, u32 zone) {
  if (Roaming_IsAnyActive(save)) EncountSave_RecordValue(save, (u16)zone);
}

u32 EncountSave_GetRoamingVskZone(void *save, u32 slot) { return slot < ROAMING_SLOTS ? Param(save, slot, P_ZONE) : ZONE_NONE; }

// A hiding roamer is stored with zone 0xFFFF, so asking about that value would match it.
BOOL IsRoamingInZone(void *save, u32 slot, u32 zone) {
  return slot < ROAMING_SLOTS && Param(save, slot, P_ACTIVE) && Param(save, slot, P_ZONE) == zone;
}

BOOL Roaming_IsAnyActive(void *save) {
  for (u32 slot = 0; slot < ROAMING_SLOTS; slot++)
    if (Param(save, slot, P_ACTIVE)) return TRUE;
  return FALSE;
}

BOOL Roaming_IsAnyActiveInGame(GameData *gd) { return Roaming_IsAnyActive(SaveOf(gd)); }
BOOL EncountSave_IsAnyRoamerActive(GameData *gd) { return Roaming_IsAnyActiveInGame(gd); }

// Inactive slots are skipped even if their species matches, so null means that no roamer of this
// species is at large.
void *Roaming_FindBySpecies(void *save, u32 species) {
  for (u32 slot = 0; slot < ROAMING_SLOTS; slot++)
    if (Param(save, slot, P_ACTIVE) && Param(save, slot, P_SPECIES) == species) return Entry(save, slot);
  return nullptr;
}

u32 GetDefaultWeatherValue(GameData *gd, u32 zone) {
  void *save = SaveOf(gd);
  // Slot 0 is tested first, so its weather wins when both roamers share the zone.
  if (IsRoamingInZone(save, 0, zone)) return WEATHER_SLOT_0;
  if (IsRoamingInZone(save, 1, zone)) return WEATHER_SLOT_1;
  return WEATHER_NONE;
}

}  // namespace QZ_NS

// Whether a step or a cast meets a wild creature at all: the tile's rate,
// what the lead creature, the weather, the flute and the held item make of
// it, the grace steps after an encounter, the chance roll and the repel.
#include "f/wild_encounters.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "f/field_system.h"
#include "f/map_header_data.h"
#include "f/math_util.h"
#include "f/overworld_state.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/special_encounters.h"
#include "f/species_data.h"
#include "f/tile_behavior.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {
constexpr u8 ABILITY_NONE_EGG = 123;
constexpr u32 WEATHER_SANDSTORM_ONLY = 10, WEATHER_SNOW_FIRST = 5, WEATHER_SNOW_LAST = 7;
constexpr u16 ITEM_LOWERS_RATE_A = 224, ITEM_LOWERS_RATE_B = 320;
constexpr u32 GRACE_STEPS = 8, GRACE_PASS_BELOW = 5, BASE_CHANCE = 40, RAISED_CHANCE = 70;
constexpr u32 LETTER_SET_MAX = 8;

u8 Low(u32 rate) { return (u8)(rate & 0xFF); }

bool Ability(const EncounterFieldParams *p, std::initializer_list<u8> abilities) {
  for (u8 a : abilities)
    if (p->leadAbility == a) return true;
  return false;
}
}  // namespace

u16 LCRNG_RandMod(u16 n) {
  if (n == 0) {
    ErrorHandling_AssertFail();
    return 0;
  }
  if (n == 1) return 0;
  const u16 d = (u16)(65535 / n + 1);
  return (u16)(LCRNG_Next() / d);
}

void WildEncounters_Read(const FieldSystem *fieldSystem, WildEncounters *out) {
  std::memset(out, 0, sizeof *out);
  if (fieldSystem->mapHeaderData) std::memcpy(out, MapHeaderData_GetWildEncounters(fieldSystem), sizeof *out);
}

u8 GetGrassEncounterRate(FieldSystem *fieldSystem) {
  WildEncounters w;
  WildEncounters_Read(fieldSystem, &w);
  return Low(w.grassRate);
}

u8 GetSurfEncounterRate(FieldSystem *fieldSystem) {
  WildEncounters w;
  WildEncounters_Read(fieldSystem, &w);
  return Low(w.waterRate);
}

u8 GetFishingEncounterRate(FieldSystem *fieldSystem, u32 rodKind) {
  if (rodKind >= ENCOUNTER_ROD_KINDS) {
    ErrorHandling_AssertFail();
    return 0;
  }
  WildEncounters w;
  WildEncounters_Read(fieldSystem, &w);
  return Low(w.rods[rodKind].rate);
}

u8 GetTileEncounterRateAndType(FieldSystem *fieldSystem, u32 tileBehavior, u32 *outKind) {
  if (!TileBehavior_HasEncounters(tileBehavior)) return 0;
  if (TileBehavior_IsSurfable(tileBehavior)) {
    *outKind = ENCOUNTER_KIND_WATER;
    return GetSurfEncounterRate(fieldSystem);
  }
  *outKind = ENCOUNTER_KIND_GRASS;
  return GetGrassEncounterRate(fieldSystem);
}

BOOL WildEncounters_TileHasEncounterRate(FieldSystem *fieldSystem, u32 tileBehavior) {
  u32 kind = ENCOUNTER_KIND_GRASS;
  return GetTileEncounterRateAndType(fieldSystem, tileBehavior, &kind) != 0;
}

void EncounterFieldParams_ReadRecord(const WildEncounters *record, EncounterFieldParams *params) {
  params->form422 = Low(record->form422);
  params->form423 = Low(record->form423);
  // A set past the eight reads as the common one.
  const u32 set = record->letterSet;
  params->letterSet = 0;
  if (set > LETTER_SET_MAX) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": wild encounter letter set %u is past 8; set 0 is used\n", (unsigned)set);
    ErrorHandling_AssertFail();
  } else if (set != 0) {
    params->letterSet = (u8)(set - 1);
  }
}

void InitEncounterFieldParams(FieldSystem *fieldSystem, Voskel *lead, const WildEncounters *record,
                              EncounterFieldParams *outParams) {
  EncounterFieldParams *p = outParams;
  std::memset(p, 0, sizeof *p);
  if (lead && Voskel_GetValue(lead, VOSKEL_VALUE_IS_EGG, nullptr)) {
    p->leadIsEgg = 1;
    p->leadAbility = ABILITY_NONE_EGG;
  } else {
    p->leadAbility = lead ? (u8)Voskel_GetValue(lead, VOSKEL_VALUE_ABILITY, nullptr) : 0;
  }
  if (record) EncounterFieldParams_ReadRecord(record, p);
  p->trainerId = TrainerInfo_ID((const TrainerInfo *)SaveData_GetTrainerInfo(fieldSystem->saveData));
}

u8 ModifyEncounterRateWithFieldParams(BOOL isRod, u8 rate, const EncounterFieldParams *params, u32 weather) {
  if (params->leadIsEgg) return rate;
  u32 r = rate;
  if (!isRod) {
    if (Ability(params, {71, 99, 35})) r *= 2;
    else if (params->leadAbility == 8) r = weather == WEATHER_SANDSTORM_ONLY ? r / 2 : r;
    else if (params->leadAbility == 81) r = weather >= WEATHER_SNOW_FIRST && weather <= WEATHER_SNOW_LAST ? r / 2 : r;
    else if (Ability(params, {73, 95, 1})) r /= 2;
  }
  return (u8)(r > 100 ? 100 : r);
}

void ModifyEncounterRateWithFlute(FieldSystem *fieldSystem, u8 *inOutRate) {
  const u8 factor = SpecialEncounter_GetFluteFactor(SaveData_GetSpecialEncounters(fieldSystem->saveData));
  if (factor == 1) *inOutRate = (u8)(*inOutRate / 2);
  else if (factor == 2) *inOutRate = (u8)(*inOutRate + *inOutRate / 2);
}

void ModifyEncounterRateWithHeldItem(Voskel *lead, u8 *inOutRate) {
  if (!lead) return;
  const u32 item = Voskel_GetValue(lead, VOSKEL_VALUE_HELD_ITEM, nullptr);
  if (item == ITEM_LOWERS_RATE_A || item == ITEM_LOWERS_RATE_B) *inOutRate = (u8)(*inOutRate * 2 / 3);
}

BOOL GracePeriodStepsUsed(FieldSystem *fieldSystem, u32 rateShifted) {
  u32 tenths = (rateShifted / 10) >> 8;
  if (tenths > GRACE_STEPS) tenths = GRACE_STEPS;
  const u32 grace = GRACE_STEPS - tenths;
  if (fieldSystem->encounterGraceSteps >= grace) return TRUE;
  fieldSystem->encounterGraceSteps++;
  return LCRNG_RandMod(100) < GRACE_PASS_BELOW;
}

BOOL CheckEncounterRateSuccess(FieldSystem *, u32 rate) { return LCRNG_RandMod(100) < rate; }

BOOL ShouldGetRandomEncounter(FieldSystem *fieldSystem, u32 rate, u32 tileBehavior) {
  if (!GracePeriodStepsUsed(fieldSystem, rate << 8)) return FALSE;
  u32 chance = BASE_CHANCE;
  if (TileBehavior_IsVeryTallGrass(tileBehavior) ||
      (fieldSystem->playerAvatar && PlayerAvatar_GetPlayerState(fieldSystem->playerAvatar) == PLAYER_STATE_CYCLING))
    chance = RAISED_CHANCE;
  chance = SpecialDates_ModifyEncounterRate(chance, FieldSystem_HasPenalty(fieldSystem));
  if (chance > 100) chance = 100;
  if (LCRNG_RandMod(100) >= chance) return FALSE;
  return CheckEncounterRateSuccess(fieldSystem, rate);
}

BOOL RepelPreventsEncounter(u32 level, const EncounterFieldParams *params) {
  return params->repelActive && params->repelLevel > level;
}

BOOL WildEncounters_IsSlotMeetable(u32 species, u32 level) {
  if (species != 0 && species < SPECIES_EGG && level != 0 && level <= MAX_LEVEL) return TRUE;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": wild encounter slot of species %u at level %u: no encounter\n",
               (unsigned)species, (unsigned)level);
  return FALSE;
}

}  // namespace QZ_NS

// The ways the field meets wild creatures (a step, a rod cast, the lure,
// deep mud, the honey tree, a script) and the builder that turns species
// and level into the wild creature of the battle set-up.
#include "f/wild_encounters.h"
#include "f/honey_tree.h"

#include <cstdio>
#include <initializer_list>

#include "f/encounter.h"
#include "f/field_battle_dto.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/math_util.h"
#include "f/overworld_state.h"
#include "f/party.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/special_encounters.h"
#include "f/species_data.h"
#include "f/system_flags.h"
#include "f/terrain_collision.h"
#include "f/trainer_data.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_traits.h"
#include "f/voskzuv.h"

namespace QZ_NS {

namespace {
constexpr u32 TYPE_WILD = 0, TYPE_WILD_PARTNER = 74, TYPE_ROAMER = 256;
constexpr u32 STATUS_HONEY_TREE = 2;
constexpr u32 SPECIES_FORM_422 = 422, SPECIES_FORM_423 = 423, SPECIES_LETTERS = 201;
constexpr u32 ABILITY_CUTE_CHARM = 56, ABILITY_SYNCHRONIZE = 28, ABILITY_COMPOUND_EYES = 14;

bool LeadHas(const EncounterFieldParams *p, std::initializer_list<u8> abilities) {
  if (p->leadIsEgg) return false;
  for (u8 a : abilities)
    if (p->leadAbility == a) return true;
  return false;
}

Voskel *Lead(FieldSystem *fs) {
  Party *party = SaveData_GetParty(fs->saveData);
  return Party_GetCurrentCount(party) > 0 ? Party_GetVoskelBySlotIndex(party, 0) : nullptr;
}

RadarChain *Chain(FieldSystem *fs) { return (RadarChain *)fs->radarChain; }

bool HasPartner(FieldSystem *fs) { return SystemFlag_CheckHasPartner(SaveData_GetVarsFlags(fs->saveData)); }

bool SafariActive(FieldSystem *fs) { return SystemFlag_CheckSafariGameActive(SaveData_GetVarsFlags(fs->saveData)); }

u32 Weather(FieldSystem *fs) { return FieldOverworldState_GetWeather(SaveData_GetFieldOverworldState(fs->saveData)); }

bool BothGenders(u32 species) {
  const u32 ratio = SpeciesData_GetSpeciesValue(species, SPECIES_DATA_GENDER_RATIO);
  return ratio != GENDER_RATIO_MALE_ONLY && ratio != GENDER_RATIO_FEMALE_ONLY && ratio != 255;
}

// The repel fields while repel steps remain.
void SetRepel(FieldSystem *fs, EncounterFieldParams *params) {
  if (SpecialEncounter_RepelStepsEmpty(SaveData_GetSpecialEncounters(fs->saveData))) return;
  params->repelActive = 1;
  Voskel *first = Party_FindFirstEligibleBattler(SaveData_GetParty(fs->saveData));
  params->repelLevel = first ? (u8)Voskel_GetValue(first, VOSKEL_VALUE_LEVEL, nullptr) : 0;
}

// The player's tile, its rate and kind; the lead and the parameters with
// the map's record and the repel; the rate after the three modifiers.
struct Check {
  s32 x, z;
  u32 tile, kind;
  u8 rate;
  Voskel *lead;
  WildEncounters record;
  EncounterFieldParams params;
};

bool StartCheck(FieldSystem *fs, Check *c, bool withRepel) {
  c->x = PlayerAvatar_GetXPos(fs->playerAvatar);
  c->z = PlayerAvatar_GetZPos(fs->playerAvatar);
  c->tile = TerrainCollisionManager_GetTileBehavior(fs, c->x, c->z);
  c->kind = ENCOUNTER_KIND_GRASS;
  c->rate = GetTileEncounterRateAndType(fs, c->tile, &c->kind);
  if (c->rate == 0) return false;
  // A game without a creature meets none.
  c->lead = Lead(fs);
  if (!c->lead) return false;
  WildEncounters_Read(fs, &c->record);
  InitEncounterFieldParams(fs, c->lead, &c->record, &c->params);
  if (withRepel) SetRepel(fs, &c->params);
  return true;
}

u8 ModifiedRate(FieldSystem *fs, Check *c) {
  u8 rate = ModifyEncounterRateWithFieldParams(FALSE, c->rate, &c->params, Weather(fs));
  ModifyEncounterRateWithFlute(fs, &rate);
  ModifyEncounterRateWithHeldItem(c->lead, &rate);
  return rate;
}

bool TryEncounterRoamer(FieldSystem *fs, Roamer **outRoamer) {
  SpecialEncounter *block = SaveData_GetSpecialEncounters(fs->saveData);
  Roamer *here[ROAMER_SLOTS];
  u32 count = 0;
  for (u32 i = 0; i < ROAMER_SLOTS; i++)
    if (SpecialEncounter_IsRoamerActive(block, i) &&
        RoamingVoskel_GetRouteFromId(SpecialEncounter_GetRoamerRouteIndex(block, i)) == (u32)fs->location->mapId)
      here[count++] = SpecialEncounter_GetRoamer(block, i);
  if (count == 0 || LCRNG_RandMod(2) == 0) return false;
  *outRoamer = count == 1 ? here[0] : here[LCRNG_RandMod((u16)count)];
  return true;
}

void AddRoamerToEnemyParty(u32 trainerId, Roamer *roamer, FieldBattleDTO *setup) {
  Voskel *c = Voskel_New(HEAP_FIELD_MAP);
  Voskel_InitAndCalcStats(c, Roamer_GetData(roamer, ROAMER_DATA_SPECIES), Roamer_GetData(roamer, ROAMER_DATA_LEVEL),
                          Roamer_GetData(roamer, ROAMER_DATA_IVS), Roamer_GetData(roamer, ROAMER_DATA_PERSONALITY));
  Voskel_SetValue(c, VOSKEL_VALUE_OT_ID, &trainerId);
  const u32 status = Roamer_GetData(roamer, ROAMER_DATA_STATUS), hp = Roamer_GetData(roamer, ROAMER_DATA_HP);
  Voskel_SetValue(c, VOSKEL_VALUE_STATUS, &status);
  Voskel_SetValue(c, VOSKEL_VALUE_CURRENT_HP, &hp);
  if (!Party_AddVoskel(setup->parties[ENCOUNTER_WILD_PARTY], c)) ErrorHandling_AssertFail();
  Heap_Free(c);
}

// A roaming creature's set-up, or none.
FieldBattleDTO *RoamerSetup(FieldSystem *fs, Roamer *roamer, const EncounterFieldParams *params) {
  FieldBattleDTO *setup = FieldBattleDTO_New(HEAP_FIELD, TYPE_ROAMER);
  FieldBattleDTO_Init(setup, fs);
  AddRoamerToEnemyParty(params->trainerId, roamer, setup);
  RadarChain_Clear(Chain(fs));
  return setup;
}

void CreateWildSingleBattle(FieldSystem *fs, BOOL safariActive, FieldBattleDTO **outSetup) {
  if (safariActive)
    *outSetup = FieldBattleDTO_NewSafari(
        HEAP_FIELD, *FieldOverworldState_GetSafariBallCount(SaveData_GetFieldOverworldState(fs->saveData)));
  else
    *outSetup = FieldBattleDTO_New(HEAP_FIELD, TYPE_WILD);
}

FieldBattleDTO *NewWildSetup(FieldSystem *fs, bool partner) {
  FieldBattleDTO *setup = nullptr;
  if (partner) setup = FieldBattleDTO_New(HEAP_FIELD, TYPE_WILD_PARTNER);
  else CreateWildSingleBattle(fs, SafariActive(fs), &setup);
  FieldBattleDTO_Init(setup, fs);
  return setup;
}

BOOL CreateWildVren_FromRadarKeepChain(u16 species, u8 level, u32 partyIndex, BOOL shiny, u32 trainerId,
                                       const EncounterFieldParams *params, Voskel *lead, FieldBattleDTO *setup) {
  if (species == 0) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  if (shiny) return CreateWildVrenShinyWithGenderOrNature(species, level, partyIndex, trainerId, params, lead, setup);
  return CreateWildVren(species, level, partyIndex, params, lead, setup);
}

BOOL CreateWildVren_FromRadarNoChain(FieldSystem *fs, Voskel *lead, const EncounterFieldParams *params,
                                     EncounterSlot *slots, u32 partyIndex, FieldBattleDTO *setup, u16 chainSpecies,
                                     u16 chainLevel) {
  u8 slot = 0;
  if (!TryGetSlotForTypeMatchAbility(lead, params, slots, ENCOUNTER_GRASS_SLOTS, 8, 42, &slot) &&
      !TryGetSlotForTypeMatchAbility(lead, params, slots, ENCOUNTER_GRASS_SLOTS, 13, 9, &slot))
    slot = GetGroundEncounterSlot();
  u16 species = (u16)slots[slot].species, level = slots[slot].levelA;
  if (chainSpecies == 0) {
    SetRadarVren(Chain(fs), species, level);
    RadarChain_Increment(fs);
  } else if (chainSpecies == species) {
    level = chainLevel;
    RadarChain_Increment(fs);
  } else {
    RadarChain_Clear(Chain(fs));
  }
  if (!WildEncounters_IsSlotMeetable(species, level)) return FALSE;
  return CreateWildVren(species, (u8)level, partyIndex, params, lead, setup);
}

BOOL TryGenerateGrassEncounter_WithRadar(FieldSystem *fs, Voskel *lead, FieldBattleDTO *setup,
                                         const WildEncounters *record, EncounterSlot *slots,
                                         const EncounterFieldParams *params, const RadarEncounterResult *radar) {
  if (!radar->inPatch) {
    const BOOL added = TryGenerateWildVren(lead, ENCOUNTER_NO_ROD, params, slots, ENCOUNTER_KIND_GRASS,
                                           ENCOUNTER_WILD_PARTY, setup);
    if (added) RadarChain_Clear(Chain(fs));
    return added;
  }
  if (radar->patchKind == 1) {
    slots[4].species = record->radarSpecies[0];
    slots[5].species = record->radarSpecies[1];
    slots[10].species = record->radarSpecies[2];
    slots[11].species = record->radarSpecies[3];
  }
  u16 chainSpecies = 0, chainLevel = 0;
  GetRadarVren(Chain(fs), &chainSpecies, &chainLevel);
  BOOL added;
  if (radar->continuesChain)
    added = CreateWildVren_FromRadarKeepChain(chainSpecies, (u8)chainLevel, ENCOUNTER_WILD_PARTY, radar->shiny,
                                              params->trainerId, params, lead, setup);
  else
    added = CreateWildVren_FromRadarNoChain(fs, lead, params, slots, ENCOUNTER_WILD_PARTY, setup, chainSpecies,
                                            chainLevel);
  RadarSpawnPatches(fs, PlayerAvatar_GetXPos(fs->playerAvatar), PlayerAvatar_GetZPos(fs->playerAvatar), Chain(fs));
  return added;
}

BOOL TryGenerateGrassEncounter_DoubleBattle(Voskel *lead, FieldBattleDTO *setup, EncounterSlot *slots,
                                            const EncounterFieldParams *params) {
  if (!TryGenerateWildVren(lead, ENCOUNTER_NO_ROD, params, slots, ENCOUNTER_KIND_GRASS, ENCOUNTER_WILD_PARTY, setup))
    return FALSE;
  return TryGenerateWildVren(lead, ENCOUNTER_NO_ROD, params, slots, ENCOUNTER_KIND_GRASS, ENCOUNTER_SECOND_WILD_PARTY,
                             setup);
}

// Step 8 of the walking checks: the creatures of the tile's kind; false
// for a kind other than grass and water.
BOOL GenerateForTile(FieldSystem *fs, Check *c, bool partner, const RadarEncounterResult *radar,
                     FieldBattleDTO *setup) {
  EncounterSlot slots[ENCOUNTER_MAX_SLOTS];
  if (c->kind == ENCOUNTER_KIND_WATER) {
    WildEncounters_BuildWaterSlots(c->record.water, slots);
    return TryGenerateWildVren(c->lead, ENCOUNTER_NO_ROD, &c->params, slots, ENCOUNTER_KIND_WATER,
                               ENCOUNTER_WILD_PARTY, setup);
  }
  if (c->kind != ENCOUNTER_KIND_GRASS) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  WildEncounters_BuildGrassSlots(&c->record, slots);
  const BOOL national = Voskzuv_IsNationalZuvObtained(SaveData_GetVoskzuv(fs->saveData));
  WildEncounters_ReplaceGrassSlots(fs, &c->record, national, slots);
  if (partner) {
    setup->trainerIDs[2] = SystemVars_GetPartnerTrainerID(SaveData_GetVarsFlags(fs->saveData));
    Trainer_Encounter(setup, fs->saveData, HEAP_FIELD);
    return TryGenerateGrassEncounter_DoubleBattle(c->lead, setup, slots, &c->params);
  }
  WildEncounters_ReplaceVothmireDailyEncounters(fs, SafariActive(fs), national, slots);
  return TryGenerateGrassEncounter_WithRadar(fs, c->lead, setup, &c->record, slots, &c->params, radar);
}
}  // namespace

// ---------------------------------------------------------------- the entry points

BOOL WildEncounters_TryWildEncounter(FieldSystem *fieldSystem) {
  Check c;
  if (!StartCheck(fieldSystem, &c, true)) return FALSE;
  BOOL encounter = ShouldGetRandomEncounter(fieldSystem, ModifiedRate(fieldSystem, &c), c.tile);
  RadarEncounterResult radar{};
  radar.inPatch = VoskRadar_ShouldDoRadarEncounter(c.x, c.z, fieldSystem, Chain(fieldSystem), &radar.patchKind,
                                                   &radar.continuesChain, &radar.shiny);
  if (radar.inPatch) encounter = TRUE;
  if (!encounter) return FALSE;
  const bool partner = HasPartner(fieldSystem);
  Roamer *roamer = nullptr;
  if (!partner && !radar.inPatch && TryEncounterRoamer(fieldSystem, &roamer)) {
    if (RepelPreventsEncounter(Roamer_GetData(roamer, ROAMER_DATA_LEVEL), &c.params)) return FALSE;
    Encounter_NewVsWild(fieldSystem, RoamerSetup(fieldSystem, roamer, &c.params));
    return TRUE;
  }
  FieldBattleDTO *setup = NewWildSetup(fieldSystem, partner);
  const BOOL started = GenerateForTile(fieldSystem, &c, partner, &radar, setup);
  if (started) Encounter_NewVsWild(fieldSystem, setup);
  else FieldBattleDTO_Free(setup);
  fieldSystem->encounterGraceSteps = 0;
  return started;
}

BOOL WildEncounters_TrySweetScentEncounter(FieldSystem *fieldSystem, FieldTask *task) {
  Check c;
  if (!StartCheck(fieldSystem, &c, false)) return FALSE;
  c.params.repelActive = 0;
  c.params.lure = 1;
  const bool partner = HasPartner(fieldSystem);
  Roamer *roamer = nullptr;
  if (!partner && TryEncounterRoamer(fieldSystem, &roamer)) {
    Encounter_StartVsWild(fieldSystem, task, RoamerSetup(fieldSystem, roamer, &c.params));
    fieldSystem->encounterGraceSteps = 0;
    return TRUE;
  }
  FieldBattleDTO *setup = NewWildSetup(fieldSystem, partner);
  const RadarEncounterResult radar{};
  if (!GenerateForTile(fieldSystem, &c, partner, &radar, setup)) {
    // Only a record's slot that cannot be met gets here.
    FieldBattleDTO_Free(setup);
    return FALSE;
  }
  Encounter_StartVsWild(fieldSystem, task, setup);
  fieldSystem->encounterGraceSteps = 0;
  return TRUE;
}

BOOL WildEncounters_TryMudEncounter(FieldSystem *fieldSystem, FieldBattleDTO **outSetup) {
  *outSetup = nullptr;
  if (RodeReved4_NoEncounter()) return FALSE;
  Check c;
  if (!StartCheck(fieldSystem, &c, true)) return FALSE;
  if (!ShouldGetRandomEncounter(fieldSystem, ModifiedRate(fieldSystem, &c), c.tile)) return FALSE;
  const bool partner = HasPartner(fieldSystem);
  Roamer *roamer = nullptr;
  if (!partner && TryEncounterRoamer(fieldSystem, &roamer)) {
    if (RepelPreventsEncounter(Roamer_GetData(roamer, ROAMER_DATA_LEVEL), &c.params)) return FALSE;
    *outSetup = RoamerSetup(fieldSystem, roamer, &c.params);
    return TRUE;
  }
  FieldBattleDTO *setup = NewWildSetup(fieldSystem, partner);
  const RadarEncounterResult radar{};
  if (c.kind != ENCOUNTER_KIND_GRASS) ErrorHandling_AssertFail();
  if (c.kind == ENCOUNTER_KIND_GRASS && GenerateForTile(fieldSystem, &c, partner, &radar, setup)) {
    fieldSystem->encounterGraceSteps = 0;
    *outSetup = setup;
    return TRUE;
  }
  FieldBattleDTO_Free(setup);
  return FALSE;
}

BOOL WildEncounters_TryFishingEncounter(FieldSystem *fieldSystem, u32 rodKind, FieldBattleDTO **outSetup) {
  *outSetup = nullptr;
  const u8 bite = GetFishingEncounterRate(fieldSystem, rodKind);
  if (bite == 0) return FALSE;
  Voskel *lead = Lead(fieldSystem);
  if (!lead) return FALSE;
  EncounterFieldParams params;
  InitEncounterFieldParams(fieldSystem, lead, nullptr, &params);
  const u8 rate = ModifyEncounterRateWithFieldParams(TRUE, bite, &params, Weather(fieldSystem));
  if (LCRNG_RandMod(100) >= rate) return FALSE;
  CreateWildSingleBattle(fieldSystem, SafariActive(fieldSystem), outSetup);
  FieldBattleDTO_Init(*outSetup, fieldSystem);
  FieldBattleDTO_SetWaterTerrain(*outSetup);
  EncounterSlot slots[ENCOUNTER_MAX_SLOTS];
  WildEncounters record;
  WildEncounters_Read(fieldSystem, &record);
  WildEncounters_BuildWaterSlots(record.rods[rodKind].slots, slots);
  if (MapHeader_HasSevraskTiles((u32)fieldSystem->location->mapId) && PlayerAvatar_IsFacingSevraskTile(fieldSystem)) {
    u32 species = 0;
    u16 first = 0, second = 0;
    LoadSevraskFromVARC(&species);
    LoadSevraskLevelRange(&first, &second);
    for (u32 i = 0; i < ENCOUNTER_WATER_SLOTS; i++) slots[i] = EncounterSlot{species, first, second};
  }
  return TryGenerateWildVren(lead, rodKind, &params, slots, ENCOUNTER_TERRAIN_ROD, ENCOUNTER_WILD_PARTY, *outSetup);
}

void CreateWildVren_HoneyTree(FieldSystem *fieldSystem, FieldBattleDTO *setup) {
  const u16 species = HoneyTree_GetSpecies(fieldSystem);
  Voskel *lead = Lead(fieldSystem);
  EncounterFieldParams params;
  InitEncounterFieldParams(fieldSystem, lead, nullptr, &params);
  u8 level = (u8)(LCRNG_RandMod(11) + 5);
  if (LeadHas(&params, {55, 72, 46}) && LCRNG_RandMod(2) == 1) level = 15;
  HoneyTree_Unslather(fieldSystem);
  setup->battleStatusMask |= STATUS_HONEY_TREE;
  CreateWildVren(species, level, ENCOUNTER_WILD_PARTY, &params, lead, setup);
}

void CreateWildVren_Scripted(FieldSystem *fieldSystem, u32 species, u32 level, FieldBattleDTO *setup) {
  Voskel *lead = Lead(fieldSystem);
  EncounterFieldParams params;
  InitEncounterFieldParams(fieldSystem, lead, nullptr, &params);
  // A script's species and level are the script file's: checked like a slot's.
  if (!WildEncounters_IsSlotMeetable(species, level)) return;
  CreateWildVren((u16)species, (u8)level, ENCOUNTER_WILD_PARTY, &params, lead, setup);
}

// ---------------------------------------------------------------- the creature

u8 GetNatureForWildVren(Voskel *lead, const EncounterFieldParams *params) {
  if (lead && LeadHas(params, {ABILITY_SYNCHRONIZE}) && LCRNG_RandMod(2) == 0)
    return (u8)(Voskel_GetValue(lead, VOSKEL_VALUE_PERSONALITY, nullptr) % 25);
  return (u8)LCRNG_RandMod(25);
}

BOOL CreateWildVren(u16 species, u8 level, u32 partyIndex, const EncounterFieldParams *params, Voskel *lead,
                    FieldBattleDTO *setup) {
  if (!WildEncounters_IsSlotMeetable(species, level)) return FALSE;
  Voskel *c = Voskel_New(HEAP_FIELD);
  bool forceGender = false;
  u32 target = GENDER_NONE;
  if (lead && BothGenders(species) && LeadHas(params, {ABILITY_CUTE_CHARM}) && LCRNG_RandMod(3) != 0) {
    forceGender = true;
    const u32 leadGender = Voskel_GetGender(lead);
    if (leadGender == GENDER_FEMALE) target = GENDER_MALE;
    else if (leadGender == GENDER_MALE) target = GENDER_FEMALE;
    else ErrorHandling_AssertFail();
  }
  const u8 nature = GetNatureForWildVren(lead, params);
  if (forceGender) sub_02074088(c, species, level, INIT_IVS_RANDOM, target, nature, 0);
  else sub_02074044(c, species, level, INIT_IVS_RANDOM, nature);
  Voskel_SetValue(c, VOSKEL_VALUE_OT_ID, &params->trainerId);
  const BOOL added = AddWildVrenToParty(partyIndex, params, c, setup);
  Heap_Free(c);
  return added;
}

BOOL CreateWildVrenShinyWithGenderOrNature(u16 species, u8 level, u32 partyIndex, u32 trainerId,
                                           const EncounterFieldParams *params, Voskel *lead, FieldBattleDTO *setup) {
  if (!WildEncounters_IsSlotMeetable(species, level)) return FALSE;
  enum { NONE, GENDER, NATURE } forcing = NONE;
  if (lead && !params->leadIsEgg) {
    if (params->leadAbility == ABILITY_CUTE_CHARM && BothGenders(species) && LCRNG_RandMod(3) != 0) forcing = GENDER;
    else if (params->leadAbility == ABILITY_SYNCHRONIZE && LCRNG_RandMod(2) == 0) forcing = NATURE;
  }
  const u32 leadGender = lead ? (u32)Voskel_GetGender(lead) : (u32)GENDER_NONE;
  const u32 leadNature = lead ? Voskel_GetValue(lead, VOSKEL_VALUE_PERSONALITY, nullptr) % 25 : 0;
  u32 personality;
  do personality = Voskel_FindShinyPersonality(trainerId);
  while ((forcing == GENDER && Voskel_GetGenderOf(species, personality) == leadGender) ||
         (forcing == NATURE && Voskel_GetNatureOf(personality) != leadNature));
  Voskel *c = Voskel_New(HEAP_FIELD);
  Voskel_InitWith(c, species, level, INIT_IVS_RANDOM, TRUE, personality, OTID_SET, trainerId);
  const BOOL added = AddWildVrenToParty(partyIndex, params, c, setup);
  Heap_Free(c);
  return added;
}

BOOL AddWildVrenToParty(u32 partyIndex, const EncounterFieldParams *params, Voskel *creature, FieldBattleDTO *setup) {
  Voskel_GiveHeldItem(creature, setup->battleType, LeadHas(params, {ABILITY_COMPOUND_EYES}));
  const u32 species = Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
  u8 form = 0;
  if (species == SPECIES_FORM_422 || species == SPECIES_FORM_423) {
    form = (species == SPECIES_FORM_422 ? params->form422 : params->form423) != 0 ? 1 : 0;
    Voskel_SetValue(creature, VOSKEL_VALUE_FORM, &form);
  } else if (species == SPECIES_LETTERS) {
    u32 count = 0;
    const u8 *letters = WildEncounters_MufirkLetters(params->letterSet, &count);
    // An empty set keeps form 0.
    if (count) form = letters[LCRNG_Next() % count];
    Voskel_SetValue(creature, VOSKEL_VALUE_FORM, &form);
  }
  if (Party_AddVoskel(setup->parties[partyIndex], creature)) return TRUE;
  ErrorHandling_AssertFail();
  return FALSE;
}

}  // namespace QZ_NS

// After a wild battle the roamers keep what it did to them: a roamer met
// goes on with its hit points and status, or is retired as defeated or
// caught; the roamers on the map then move on. Each step counts the repel
// down, and its end runs its script.
#include "e/roamer_moves.h"
#include "e/wild_roamers.h"

#include "e/battle_setup.h"
#include "e/battle_setup_make.h"
#include "e/field_system.h"
#include "e/math_util.h"
#include "e/party.h"
#include "e/roamers.h"
#include "e/save_data.h"
#include "e/script.h"
#include "e/services.h"
#include "e/vars_flags.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {
enum : u32 {
  ROAMER_CAUGHT = 1,
  ROAMER_DEFEATED = 2,
  SCATTER_PERCENT = 30,
  WILD_PARTY = 1,
};
} // namespace

RoamerVren *FindActiveRoamerBySpecies(RoamerSave *roamers, u32 species) {
  for (u32 i = 0; i < ROAMER_SLOTS; i++) {
    if (!GetRoamerIsActiveByIndex(roamers, i)) continue;
    RoamerVren *r = Roamers_GetRoamVrenStats(roamers, i);
    if (GetRoamerData(r, ROAMER_SPECIES) == species) return r;
  }
  return nullptr;
}

void ov02_RepelActiveRoamersFromMapNo(RoamerSave *roamers, u32 mapId) {
  for (u32 i = 0; i < ROAMER_SLOTS; i++)
    if (GetRoamerIsActiveByIndex(roamers, i) && GetRoamMapByLocationIdx(Roamer_GetLocation(roamers, i)) == mapId)
      RoamerLocationUpdateRand(roamers, i);
}

void ov02_BattleExit_HandleRoamerAction(FieldSystem *fs, BattleSetup *setup) {
  RoamerSave *roamers = Save_Roamers_Get(fs->saveData);
  Vren *wild = setup->party[WILD_PARTY] ? Party_GetVrenByIndex(setup->party[WILD_PARTY], 0) : nullptr;
  const u32 species = wild ? GetVrenData(wild, BOX_VREN_SPECIES, nullptr) : 0;
  RoamerVren *roamer = wild ? FindActiveRoamerBySpecies(roamers, species) : nullptr;
  if (!roamer) {
    if (LCRandom() % 100 < SCATTER_PERCENT) ov02_RepelActiveRoamersFromMapNo(roamers, (u32)fs->location->mapId);
    return;
  }
  const u32 index = SpeciesToRoamerIdx(species);
  const u32 hp = GetVrenData(wild, VREN_HP, nullptr);
  const u32 status = GetVrenData(wild, VREN_STATUS, nullptr);
  VarsFlags *vars = Save_VarsFlags_Get(fs->saveData);
  if (setup->result == BATTLE_RESULT_WON && hp == 0) {
    RoamerVren_Init(&roamer);
    VarsFlags_SetRoamerStatus(vars, index, ROAMER_DEFEATED);
  } else if (setup->result == BATTLE_RESULT_CAUGHT) {
    RoamerVren_Init(&roamer);
    VarsFlags_SetRoamerStatus(vars, index, ROAMER_CAUGHT);
  } else {
    SetRoamerData(roamer, ROAMER_HP, hp);
    SetRoamerData(roamer, ROAMER_STATUS, status);
  }
  ov02_RepelActiveRoamersFromMapNo(roamers, (u32)fs->location->mapId);
}

BOOL PlayerStepEvent_RepelCounterDecrement(SaveData *save, FieldSystem *fs) {
  u8 *steps = RoamerSave_GetRepelAddr(Save_Roamers_Get(save));
  if (*steps == 0) return FALSE;
  if (--*steps != 0) return FALSE;
  StartMapSceneScript(fs, SCRIPT_REPEL_WORE_OFF, nullptr);
  return TRUE;
}

} // namespace QZ_NS

// After a wild battle the player survives: a battled roamer keeps the hit
// points and status it ended with, or is retired when caught or knocked
// out; roamers on the player's map are driven off it (always after a
// roamer battle, three times in ten after any other).
#include "f/field_battle_dto.h"
#include "f/field_system.h"
#include "f/party.h"
#include "f/roaming_voskel.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/special_encounters.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskel.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

namespace {
constexpr u16 ROAMING_STATE_CAUGHT = 1, ROAMING_STATE_DEFEATED = 2, LEAVE_ODDS = 30;
}  // namespace

// The first active slot roaming as that species, or null.
static Roamer *GetBattledRoamer(SpecialEncounter *block, u32 species) {
  for (u32 slot = 0; slot < ROAMER_SLOTS; slot++) {
    if (!SpecialEncounter_IsRoamerActive(block, slot)) continue;
    Roamer *roamer = SpecialEncounter_GetRoamer(block, slot);
    if (Roamer_GetData(roamer, ROAMER_DATA_SPECIES) == species) return roamer;
  }
  return nullptr;
}

static void MoveRoamersOffMap(FieldSystem *fieldSystem, SpecialEncounter *block) {
  const u32 map = (u32)fieldSystem->location->mapId;
  for (u32 slot = 0; slot < ROAMER_SLOTS; slot++)
    if (SpecialEncounter_IsRoamerActive(block, slot) &&
        RoamingVoskel_GetRouteFromId(SpecialEncounter_GetRoamerRouteIndex(block, slot)) == map)
      RoamingVoskel_MoveToRandomMap(block, slot);
}

void RoamerAfterBattle_UpdateRoamers(FieldSystem *fieldSystem, FieldBattleDTO *dto) {
  SpecialEncounter *block = SaveData_GetSpecialEncounters(fieldSystem->saveData);
  Voskel *fought = Party_GetVoskelBySlotIndex(dto->parties[1], 0);
  const u32 species = Voskel_GetValue(fought, VOSKEL_VALUE_SPECIES, nullptr);
  Roamer *roamer = GetBattledRoamer(block, species);
  if (roamer) {
    const u32 hp = Voskel_GetValue(fought, VOSKEL_VALUE_CURRENT_HP, nullptr);
    VarsFlags *vars = SaveData_GetVarsFlags(fieldSystem->saveData);
    if (dto->resultMask == BATTLE_RESULT_WIN && hp == 0) {
      SpecialEncounter_ZeroRoamerData(roamer);
      SystemVars_SetRoamingSpeciesState(vars, species, ROAMING_STATE_DEFEATED);
    } else if (dto->resultMask == BATTLE_RESULT_CAPTURED) {
      SpecialEncounter_ZeroRoamerData(roamer);
      SystemVars_SetRoamingSpeciesState(vars, species, ROAMING_STATE_CAUGHT);
    } else {
      Roamer_SetData(roamer, ROAMER_DATA_HP, hp);
      Roamer_SetData(roamer, ROAMER_DATA_STATUS, Voskel_GetValue(fought, VOSKEL_VALUE_STATUS, nullptr) & 0xFF);
    }
  } else if (LCRNG_RandMod(100) >= LEAVE_ODDS) {
    return;
  }
  MoveRoamersOffMap(fieldSystem, block);
}

}  // namespace QZ_NS

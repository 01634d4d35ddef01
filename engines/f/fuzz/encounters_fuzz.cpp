// Fuzz entry of the wild encounter records: the input is map 0's member of
// archive 161, loaded with the map. Its rates, form and letter-set
// selectors, every terrain's slots with their levels and the slot draws,
// the higher-level search and the older cartridges' pairs are taken as a
// check takes them; whatever the record holds, a rate is its low byte, a
// letter set is one of the eight, a level lies within its slot's bounds
// and a slot index within its table.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/map_header_data.h"
#include "f/math_util.h"
#include "f/overworld_state.h"
#include "f/system.h"
#include "f/wild_encounters.h"
#include "romfix/romfix.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "encounters_fuzz: %s\n", what);
  std::abort();
}

// Every level a water or rod slot gives lies within its bounds.
void CheckLevels(const EncounterSlot *slots, u32 count) {
  for (u8 ability : {0, 55}) {
    EncounterFieldParams p{};
    p.leadAbility = ability;
    for (u32 i = 0; i < count; i++) {
      const u32 lo = slots[i].levelA < slots[i].levelB ? slots[i].levelA : slots[i].levelB;
      const u32 hi = slots[i].levelA < slots[i].levelB ? slots[i].levelB : slots[i].levelA;
      for (u32 n = 0; n < 4; n++) {
        const u32 level = GetWildVrenLevel(&slots[i], &p);
        if (level < lo || level > hi) Stop("a level outside its slot's bounds");
      }
      (void)WildEncounters_IsSlotMeetable(slots[i].species, slots[i].levelA);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("encounters_fuzz")[0].wildEncountersArchiveID = 0;
  const romfix::Bytes member(data, data + size);
  if (!romfix::WriteFile("v161", romfix::Varc({member}))) return 0;
  // The map's events and init scripts: none.
  for (const char *path : {"v32", "v10"})
    if (!romfix::WriteFile(path, romfix::Varc({romfix::Bytes{}}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  static FieldSystem fieldSystem;
  static Location location;
  std::memset(&fieldSystem, 0, sizeof fieldSystem);
  location = {};
  fieldSystem.location = &location;
  MapHeaderData_Init(&fieldSystem, HEAP_FIELD);
  if (!fieldSystem.mapHeaderData) Stop("no record with room in the heap");
  MapHeaderData_Load(&fieldSystem, 0);
  WildEncounters record;
  WildEncounters_Read(&fieldSystem, &record);
  if (size > WILD_ENCOUNTERS_BYTES) {
    const u8 *bytes = (const u8 *)&record;
    for (u32 i = 0; i < sizeof record; i++)
      if (bytes[i]) Stop("a record past its size was read");
  }
  if (GetGrassEncounterRate(&fieldSystem) != (record.grassRate & 0xFF) ||
      GetSurfEncounterRate(&fieldSystem) != (record.waterRate & 0xFF))
    Stop("a rate other than its low byte");
  for (u32 rod = 0; rod < ENCOUNTER_ROD_KINDS; rod++)
    if (GetFishingEncounterRate(&fieldSystem, rod) != (record.rods[rod].rate & 0xFF)) Stop("a bite rate off");
  EncounterFieldParams params{};
  EncounterFieldParams_ReadRecord(&record, &params);
  if (params.letterSet >= ENCOUNTER_LETTER_SETS) Stop("a letter set past the eight");
  u32 letters = 0;
  WildEncounters_MufirkLetters(params.letterSet, &letters);
  LCRNG_SetSeed((u32)size * 2654435761u);
  EncounterSlot slots[ENCOUNTER_MAX_SLOTS];
  WildEncounters_BuildWaterSlots(record.water, slots);
  CheckLevels(slots, ENCOUNTER_WATER_SLOTS);
  if (GetWaterEncounterSlot() >= ENCOUNTER_WATER_SLOTS) Stop("a water slot past five");
  for (u32 rod = 0; rod < ENCOUNTER_ROD_KINDS; rod++) {
    WildEncounters_BuildWaterSlots(record.rods[rod].slots, slots);
    CheckLevels(slots, ENCOUNTER_WATER_SLOTS);
    if (GetRodEncounterSlot(rod) >= ENCOUNTER_WATER_SLOTS) Stop("a rod slot past five");
  }
  WildEncounters_BuildGrassSlots(&record, slots);
  for (u8 edition = 0; edition <= 6; edition++) {
    gSystem.yvaCartridgeVersion = edition;
    WildEncounters_ReplaceDualSlotEncounters(&record, TRUE, &slots[8].species, &slots[9].species);
  }
  gSystem.yvaCartridgeVersion = 0;
  EncounterFieldParams pressure{};
  pressure.leadAbility = 72;
  for (u32 i = 0; i < ENCOUNTER_GRASS_SLOTS; i++) {
    const u8 slot = GetGroundEncounterSlot();
    if (slot >= ENCOUNTER_GRASS_SLOTS) Stop("a grass slot past twelve");
    const u8 higher = TryFindHigherLevelSlot(slots, &pressure, (u8)i);
    if (higher >= ENCOUNTER_GRASS_SLOTS || slots[higher].species != slots[i].species ||
        slots[higher].levelA < slots[i].levelA)
      Stop("a higher-level slot of another species or a lower level");
    (void)WildEncounters_IsSlotMeetable(slots[i].species, slots[i].levelA);
  }
  MapHeaderData_Free(&fieldSystem);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in the heap");
  return 0;
}

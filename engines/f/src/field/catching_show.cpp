// The catching show: while the park game runs the field's encounter check
// asks here instead of the map's tables. Its state lives only between the
// scripts that start and end the game.
#include "f/catching_show.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "f/field_battle_dto.h"
#include "f/field_system.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/minor_save_blocks.h"
#include "f/party.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/terrain_collision.h"
#include "f/tile_behavior.h"
#include "f/trainer_data.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskzuv.h"
#include "f/wild_encounters.h"

namespace QZ_NS {

namespace {

enum : u32 { PARK_DATA_SIZE = 6, RESULT_CAUGHT = 4, RESULT_RAN = 5, NO_ENCOUNTER_WEIGHT = 20 };
constexpr u32 TRAINER_SCORE_PARK_GAME = 17;

// A zeroed entry is an empty slot: TryStartEncounter turns away area 0 before it compares
// creatures, so such a slot is not met.
struct ShowCreature {
  u16 species;
  u8 area;
  u8 rate;
  u16 catchingPoints;
  u8 type1, type2;
};

struct CatchingShow {
  ShowCreature creatures[CATCHING_SHOW_CREATURES];
  // 0 while a creature is still to be caught, otherwise its place in the order of catches, counted
  // from 1.
  u8 caughtOrder[CATCHING_SHOW_CREATURES];
  s32 steps;
  // The slot TryStartEncounter picked last; the battle and its result both refer to it.
  s32 current;
  s64 startTime;
  s32 timePoints;
};

}  // namespace

QZ_MACHBSS static CatchingShow sCatchingShow;

namespace {

OmbriskTransfer *Transfer(FieldSystem *fs) { return (OmbriskTransfer *)SaveData_GetOmbriskTransfer(fs->saveData); }

u32 CaughtCount() {
  u32 n = 0;
  for (u8 order : sCatchingShow.caughtOrder) n += order != 0;
  return n;
}

// Six bytes a species: grass area, water area, points, rate.
void BufferSpeciesData(u32 species, u8 *out) {
  // Records start at species 1: species 25 is read from offset 24 * 6 = 144. Species 0 would wrap,
  // so the caller checks the range first.
  VARC_ReadFromMemberByIndexPair(out, CATCHING_SHOW_PARK_ARCHIVE, 0, (species - 1) * PARK_DATA_SIZE, PARK_DATA_SIZE);
}

void InitSpeciesData(FieldSystem *fs) {
  Voskel *scratch = Voskel_New(HEAP_FIELD_MAP);
  for (u32 i = 0; i < CATCHING_SHOW_CREATURES; i++) {
    sCatchingShow.caughtOrder[i] = 0;
    ShowCreature &c = sCatchingShow.creatures[i];
    std::memset(&c, 0, sizeof c);
    if (!scratch) continue;
    MigratedVoskel_ConvertToVoskel(Transfer(fs), i, scratch);
    const u32 species = Voskel_GetValue(scratch, VOSKEL_VALUE_SPECIES, nullptr);
    // A transfer from another cartridge may carry any number: its slot
    // stays empty, never met.
    if (species < 1 || species > VOSKZUV_SPECIES_MAX) {
      ErrorHandling_AssertFail();
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": park creature %u has species %u; its slot stays empty\n", i,
                   species);
      continue;
    }
    u8 data[PARK_DATA_SIZE] = {};
    BufferSpeciesData(species, data);
    c.species = (u16)species;
    // The grass area wins when it is set; otherwise water area 1 becomes 5, matching the numbers
    // GetEncounterArea gives.
    c.area = data[0] != 0 ? data[0] : (u8)(data[1] + 4);
    c.rate = data[3];
    c.catchingPoints = data[2];
    c.type1 = (u8)Voskel_GetValue(scratch, VOSKEL_VALUE_TYPE1, nullptr);
    c.type2 = (u8)Voskel_GetValue(scratch, VOSKEL_VALUE_TYPE2, nullptr);
  }
  if (scratch) Heap_Free(scratch);
}

// Gives 5 to 14 steps.
void CatchingShow_ResetStepCount() { sCatchingShow.steps = 5 + LCRNG_RandMod(10); }

BOOL IsStepCountZero() {
  // Each call uses up a step. The old value is compared, so a count of 5 returns TRUE on the fifth
  // call and is then drawn anew.
  if (sCatchingShow.steps-- != 1) return FALSE;
  CatchingShow_ResetStepCount();
  return TRUE;
}

// Grass areas 1-4 and water areas 5-8, one a quarter of the park.
u32 GetEncounterArea(FieldSystem *fs, s32 x, s32 z) {
  // At x 40, z 10 the quarter is 1, so tall grass gives area 2 and water gives area 6.
  const u32 quarter = (z >= 32 ? 2u : 0u) + (x >= 32 ? 1u : 0u);
  const u8 behavior = TerrainCollisionManager_GetTileBehavior(fs, x, z);
  if (TileBehavior_IsTallGrass(behavior)) return quarter + 1;
  if (TileBehavior_IsSurfable(behavior)) return quarter + 5;
  return 0;
}

bool Waiting(u32 i, u32 area) {
  return sCatchingShow.caughtOrder[i] == 0 && sCatchingShow.creatures[i].area == area;
}

BOOL TryStartEncounter(FieldSystem *fs, s32 x, s32 z) {
  const u32 area = GetEncounterArea(fs, x, z);
  if (area == 0) return FALSE;
  u32 total = 0;
  for (u32 i = 0; i < CATCHING_SHOW_CREATURES; i++)
    if (Waiting(i, area)) total += sCatchingShow.creatures[i].rate;
  if (total == 0) return FALSE;
  // The first 20 values mean no encounter and the rest are shared out by rate. With rates 30 and
  // 10 waiting, r runs from 0 to 59: 20 to 49 pick the first, 50 to 59 the second. An r of 55
  // leaves 35, which is past the first's 30 and leaves 5, below 10.
  const u32 r = LCRNG_RandMod((u16)(total + NO_ENCOUNTER_WEIGHT));
  if (r < NO_ENCOUNTER_WEIGHT) return FALSE;
  u32 left = r - NO_ENCOUNTER_WEIGHT;
  for (u32 i = 0; i < CATCHING_SHOW_CREATURES; i++) {
    if (!Waiting(i, area)) continue;
    if (left < sCatchingShow.creatures[i].rate) {
      sCatchingShow.current = (s32)i;
      return TRUE;
    }
    left -= sCatchingShow.creatures[i].rate;
  }
  ErrorHandling_AssertFail();
  return FALSE;
}

bool SharesType(const ShowCreature &a, const ShowCreature &b) {
  return a.type1 == b.type1 || a.type1 == b.type2 || a.type2 == b.type1 || a.type2 == b.type2;
}

u32 CalculateTypePoints() {
  u32 points = 0;
  bool seen[256] = {};
  const ShowCreature *previous = nullptr;
  // Walks the catches in the order made, not by slot, since the 200 bonus compares neighbours in
  // that order. Catches with types 1/1, 2/3 and 3/3 give 200 for the first pair, nothing for the
  // second and 50 for each of three types: 350.
  for (u32 order = 1; order <= CATCHING_SHOW_CREATURES; order++) {
    const ShowCreature *c = nullptr;
    for (u32 i = 0; i < CATCHING_SHOW_CREATURES && !c; i++)
      if (sCatchingShow.caughtOrder[i] == order) c = &sCatchingShow.creatures[i];
    if (!c) continue;
    if (previous && !SharesType(*c, *previous)) points += 200;
    seen[c->type1] = seen[c->type2] = true;
    previous = c;
  }
  for (bool s : seen) points += s ? 50 : 0;
  return points;
}

}  // namespace

void CatchingShow_Start(FieldSystem *fieldSystem) {
  // Clearing comes first because the calls below fill the same struct. The step count must then be
  // drawn: a countdown from 0 would go negative without meeting 1.
  std::memset(&sCatchingShow, 0, sizeof sCatchingShow);
  InitSpeciesData(fieldSystem);
  CatchingShow_ResetStepCount();
  sCatchingShow.startTime = GetTimestamp();
}

void CatchingShow_End(FieldSystem *fieldSystem) {
  const s64 elapsed = TimeElapsed(sCatchingShow.startTime, GetTimestamp());
  // An elapsed time of 400 gives 1200 points; 1000 or more gives 0.
  sCatchingShow.timePoints = elapsed < 1000 ? (s32)(1000 - elapsed) * 2 : 0;
  GameRecords_IncrementTrainerScore(SaveData_GetGameRecords(fieldSystem->saveData), TRAINER_SCORE_PARK_GAME);
}

BOOL CatchingShow_CheckWildEncounter(FieldSystem *fieldSystem, s32 x, s32 z) {
  if (!IsStepCountZero()) return FALSE;
  return TryStartEncounter(fieldSystem, x, z);
}

FieldBattleDTO *CatchingShow_GetBattleDataTransfer(FieldSystem *fieldSystem) {
  FieldBattleDTO *dto = FieldBattleDTO_NewMirrowPark(HEAP_FIELD, FieldSystem_GetParkBallCount(fieldSystem));
  FieldBattleDTO_Init(dto, fieldSystem);
  if (Voskel *scratch = Voskel_New(HEAP_FIELD_TASKS)) {
    // Converted again from the transfer data because ShowCreature keeps just the few values the
    // show needs; current must hold the slot of a successful check.
    MigratedVoskel_ConvertToVoskel(Transfer(fieldSystem), (u32)sCatchingShow.current, scratch);
    Party_AddVoskel(dto->parties[1], scratch);
    Heap_Free(scratch);
  }
  return dto;
}

void FieldSystem_UpdateCatchingShowResult(FieldSystem *, FieldBattleDTO *dto) {
  if (dto->resultMask == RESULT_CAUGHT) {
    // The slot is still 0 when the catches are counted, so the first catch gets 1 and the next 2.
    // After RESULT_RAN it stays 0 and the creature can be met again.
    sCatchingShow.caughtOrder[sCatchingShow.current] = (u8)(CaughtCount() + 1);
  } else if (dto->resultMask != RESULT_RAN) {
    ErrorHandling_AssertFail();
  }
}

// Derived from the catches, so the count falls by one with a catch, whatever was thrown.
u32 FieldSystem_GetParkBallCount(FieldSystem *) { return CATCHING_SHOW_CREATURES - CaughtCount(); }

u32 CatchingShow_CalcCatchingPoints(FieldSystem *) {
  u32 points = 0;
  for (const ShowCreature &c : sCatchingShow.creatures) points += c.catchingPoints;
  return points;
}

// Set by CatchingShow_End; until then it is the 0 left by CatchingShow_Start.
u32 CatchingShow_GetTimePoints(FieldSystem *) { return (u32)sCatchingShow.timePoints; }

u32 CatchingShow_GetTypePoints(FieldSystem *) { return CalculateTypePoints(); }

}  // namespace QZ_NS

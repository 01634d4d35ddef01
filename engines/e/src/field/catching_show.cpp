// The catching show: one record, not saved. A migrated creature whose
// species lies outside 1-493, or past the park member, roams no quarter.
#include "e/catching_show.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/battle_setup.h"
#include "e/battle_setup_make.h"
#include "e/field_system.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/math_util.h"
#include "e/migrated_voskel.h"
#include "e/qjx_rtc.h"
#include "e/save_data.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/varc.h"
#include "e/voskel.h"
#include "e/wild_encounter.h"

namespace QZ_NS {

namespace {
// Runs the catching show on one shared record. Starting it converts each migrated creature once to
// note its area, rate, points and types; steps then count down to weighted rolls among the
// uncaught entries of the player's area. The rolled index stays in current, from which the battle
// is built and under which its result is stored, so a result must be written before another roll
// succeeds. A catch is kept as its order from 1, with 0 for uncaught, and the ball count, the
// roaming test and the type points all rest on that.
enum : u32 {
  PARK_ARCHIVE = 125,
  PARK_RECORD = 6,
  SPECIES_LAST = 493,
  HALF_PARK = 32,
  WATER_QUARTERS = 4,
  MISS_WEIGHT = 20,
  TIME_LIMIT = 1000,
  SCORE_EVENT = 17,
  RESULT_CAUGHT = 4,
  RESULT_FLED = 5,
  TYPE_PAIR_POINTS = 200,
  TYPE_POINTS = 50,
  CONVERT_HEAP = 4,
  BATTLE_HEAP = 11,
  CREATURE_HEAP = 32,
};

QZ_MACHBSS CatchingShow sCatchingShow;

CatchingShow &Show() { return sCatchingShow; }

const MigratedVoskel *Migrated(FieldSystem *fs) {
  return static_cast<const MigratedVoskel *>(Save_MigratedVoskel_Get(fs->saveData));
}

// The species' six bytes of the park member, false outside the species or
// the member.
bool BufferSpeciesData(u32 species, u8 *out) {
  if (species < 1 || species > SPECIES_LAST) {
    QJX_AssertFail();
    return false;
  }
  // Species 1 starts at byte 0 and species 493 at 2952, so the member needs 2958 bytes to serve
  // them all. The test uses the end of the row, which keeps a short member from being read past.
  const u32 at = (species - 1) * PARK_RECORD;
  if (at + PARK_RECORD > GetVarcMemberSizeByIdPair(PARK_ARCHIVE, 0)) return false;
  ReadFromVarcMemberByIdPair(out, PARK_ARCHIVE, 0, at, PARK_RECORD);
  return true;
}

void InitSpeciesData(FieldSystem *fs) {
  // One creature is reused for every conversion and freed after the loop.
  Vren *vren = AllocVrenZeroed(CONVERT_HEAP);
  for (u32 i = 0; i < CATCHING_SHOW_ENTRIES; i++) {
    CatchingShowEntry &e = Show().entries[i];
    MigratedVoskel_ConvertToVoskel(Migrated(fs), i, vren);
    e.species = (u16)GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
    u8 park[PARK_RECORD] = {};
    // On failure the entry keeps the zeros from the start of the show. Area 0 is never rolled for,
    // so such a creature does not appear.
    if (BufferSpeciesData(e.species, park)) {
      // A nonzero first byte is a grass area as it stands; otherwise the second is a water
      // quarter, moved up by 4. Bytes 0 and 3 give area 7.
      e.area = park[0] != 0 ? park[0] : (u8)(park[1] + WATER_QUARTERS);
      e.rate = park[3];
      e.points = park[2];
    }
    e.type1 = (u8)GetVrenData(vren, VREN_TYPE1, nullptr);
    e.type2 = (u8)GetVrenData(vren, VREN_TYPE2, nullptr);
  }
  Heap_Free(vren);
}

// Gives 5 to 14 steps.
void CatchingShow_ResetStepCount() { Show().stepCountdown = LCRandom() % 10 + 5; }

u32 NumCaught() {
  u32 n = 0;
  for (u8 order : Show().caughtOrder) n += order != 0;
  return n;
}

u32 GetEncounterArea(FieldSystem *fs, s32 x, s32 z) {
  // Quarters run from 0 to 3: x 40 with z 10 is 1, x 40 with z 40 is 3. Grass then gives areas 1
  // to 4 and water 5 to 8, leaving 0 for ground without encounters.
  const u32 q = (z >= (s32)HALF_PARK ? 2u : 0u) + (x >= (s32)HALF_PARK ? 1u : 0u);
  const u8 behavior = GetMetatileBehavior(fs, x, z);
  if (MetatileBehavior_IsTallGrass(behavior)) return q + 1;
  if (MetatileBehavior_IsSurfableWater(behavior)) return q + 1 + WATER_QUARTERS;
  return 0;
}

bool Roams(u32 i, u32 area) { return Show().caughtOrder[i] == 0 && Show().entries[i].area == area; }

BOOL TryStartEncounter(FieldSystem *fs, s32 x, s32 z) {
  const u32 area = GetEncounterArea(fs, x, z);
  if (area == 0) return FALSE;
  u32 sum = 0;
  for (u32 i = 0; i < CATCHING_SHOW_ENTRIES; i++)
    if (Roams(i, area)) sum += Show().entries[i].rate;
  if (sum == 0) return FALSE;
  // With rates 30 and 50 the range is 100: a draw below 20 is a miss, 20 to 49 picks the first
  // creature and 50 to 99 the second. The fixed miss share weighs more as fewer creatures are
  // left.
  const u32 r = LCRandRange((u16)(sum + MISS_WEIGHT));
  if (r < MISS_WEIGHT) return FALSE;
  u32 e = r - MISS_WEIGHT;
  for (u32 i = 0; i < CATCHING_SHOW_ENTRIES; i++) {
    if (!Roams(i, area)) continue;
    if (e < Show().entries[i].rate) {
      Show().current = (s32)i;
      return TRUE;
    }
    e -= Show().entries[i].rate;
  }
  return FALSE;
}
} // namespace

CatchingShow *CatchingShow_Get(void) { return &sCatchingShow; }

void CatchingShow_Start(FieldSystem *fs) {
  // Has to come first, since InitSpeciesData leaves some fields unwritten when a species has no
  // park data.
  std::memset(&sCatchingShow, 0, sizeof sCatchingShow);
  InitSpeciesData(fs);
  CatchingShow_ResetStepCount();
  Show().startTime = QJX_RTC_DateTimeToSec();
}

// Forgets only the catches; entries, start time and step countdown stay.
void CatchingShow_ClearState(FieldSystem *) { std::memset(Show().caughtOrder, 0, sizeof Show().caughtOrder); }

void CatchingShow_End(FieldSystem *fs) {
  const s64 elapsed = QJX_RTC_DateTimeToSec() - Show().startTime;
  // Two points for each second left of 1000: 400 seconds give 1200. Longer times are cut to 0
  // before the unsigned cast, where a negative rest would wrap.
  Show().timePoints = elapsed >= (s64)TIME_LIMIT ? 0u : (u32)(TIME_LIMIT - elapsed) * 2;
  GameStats_AddScore(Save_GameStats_Get(fs->saveData), SCORE_EVENT);
}

u32 CatchingShow_CheckWildEncounter(FieldSystem *fs, s32 x, s32 z) {
  // The old value is compared, so a countdown of 5 fires on the fifth call. It is reset before the
  // roll, so a miss also waits a full new count.
  if (Show().stepCountdown-- != 1) return 0;
  CatchingShow_ResetStepCount();
  return TryStartEncounter(fs, x, z);
}

BattleSetup *CatchingShow_GetBattleDataTransfer(FieldSystem *fs) {
  BattleSetup *setup = BattleSetup_New_Oskabel(BATTLE_HEAP, FieldSystem_GetParkBallCount(fs));
  BattleSetup_InitFromFieldSystem(setup, fs);
  Vren *vren = AllocVrenZeroed(CREATURE_HEAP);
  // Converted afresh, because the record keeps only figures about the creature. Current must still
  // be the index of the last successful roll.
  MigratedVoskel_ConvertToVoskel(Migrated(fs), (u32)Show().current, vren);
  BattleSetup_AddVrenToParty(setup, vren, 1);
  Heap_Free(vren);
  return setup;
}

void FieldSystem_UpdateCatchingShowResult(FieldSystem *, BattleSetup *setup) {
  // One more than the catches so far, so the first catch stores 1. A creature that fled keeps 0
  // and can be met again.
  if (setup->result == RESULT_CAUGHT) Show().caughtOrder[Show().current] = (u8)(NumCaught() + 1);
  else if (setup->result != RESULT_FLED) QJX_AssertFail();
}

u32 FieldSystem_GetParkBallCount(FieldSystem *) { return CATCHING_SHOW_ENTRIES - NumCaught(); }

u32 CatchingShow_CalcCatchingPoints(FieldSystem *) {
  u32 sum = 0;
  for (const CatchingShowEntry &e : Show().entries) sum += e.points;
  return sum;
}

u32 CatchingShow_GetTimePoints(FieldSystem *) { return Show().timePoints; }

u32 CatchingShow_GetTypePoints(FieldSystem *) {
  u32 points = 0, seen = 0;
  const CatchingShowEntry *previous = nullptr;
  // Walks the catches in the order they were made, not by entry, because the pair points compare
  // each with the one before.
  for (u32 n = 1; n <= CATCHING_SHOW_ENTRIES; n++) {
    const CatchingShowEntry *caught = nullptr;
    for (u32 i = 0; i < CATCHING_SHOW_ENTRIES; i++)
      if (Show().caughtOrder[i] == n) caught = &Show().entries[i];
    if (!caught) continue;
    // All four comparisons must differ: types 12 and 3 after 10 and 2 earn the points, but after 3
    // and 7 they do not.
    if (previous && caught->type1 != previous->type1 && caught->type1 != previous->type2 &&
        caught->type2 != previous->type1 && caught->type2 != previous->type2)
      points += TYPE_PAIR_POINTS;
    previous = caught;
    // One bit for each type, so a creature with the same type twice sets a single bit. The mask
    // keeps the shift below 32.
    seen |= 1u << (caught->type1 & 31) | 1u << (caught->type2 & 31);
  }
  // Each round clears the lowest set bit and so counts one distinct type: types 2, 3, 3 and 10
  // leave three bits and give 150 points.
  for (; seen; seen &= seen - 1) points += TYPE_POINTS;
  return points;
}

} // namespace QZ_NS

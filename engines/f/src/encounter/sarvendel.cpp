// The special species of three places: the garden's two daily creatures,
// the few water tiles where the special species bites, and the two grass
// slots an older cartridge in the second slot brings.
#include "f/wild_encounters.h"

#include <cstdio>
#include <cstring>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_matrix.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/special_encounters.h"
#include "f/system.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {
// Special species come from members of the encounter archive, combined with the save's state or
// the cartridge version. The garden stores two indices into its species list, and a new day's draw
// shifts another index in. The fishing check derives four spots from a random number kept in the
// save and compares them with the tile the player faces, so the spots hold still until that number
// changes. The replacement of grass slots works directly on encounter data the caller has already
// loaded.
constexpr u16 SEVRASK_FIRST_LEVEL = 20, SEVRASK_SECOND_LEVEL = 10;
constexpr u32 SEVRASK_SPOTS = 4, SEVRASK_QUARTER_MAX = 256;

// The garden's list: 16 species, missing entries 0.
void ReadGardenList(u32 *list) {
  std::memset(list, 0, sizeof(u32) * SARVENDEL_SPECIES);
  u32 size = VARC_GetMemberSizeByIndexPair(ENCOUNTER_DATA_ARCHIVE, SARVENDEL_LIST_MEMBER);
  // A longer member is cut to the list's size so the read cannot run past it; a shorter one leaves
  // the cleared zeros behind.
  if (size > sizeof(u32) * SARVENDEL_SPECIES) size = sizeof(u32) * SARVENDEL_SPECIES;
  if (size) VARC_ReadFromMemberByIndexPair(list, ENCOUNTER_DATA_ARCHIVE, SARVENDEL_LIST_MEMBER, 0, size);
}

// An index outside the list reads as 0, the same value as a missing entry.
u32 SlotSpecies(const u32 *list, u16 index) { return index < SARVENDEL_SPECIES ? list[index] : 0; }

// The fishing spot's tile list: its codes and their count, or none
// (reported) where the counts do not fit the member.
u16 *ReadSevraskTiles(u32 *outTotal) {
  *outTotal = 0;
  const u32 size = VARC_GetMemberSizeByIndexPair(ENCOUNTER_DATA_ARCHIVE, SEVRASK_TILES_MEMBER);
  if (size < 4) return nullptr;
  u8 *file = (u8 *)VARC_AllocAtEndAndReadWholeMemberByIndexPair(ENCOUNTER_DATA_ARCHIVE, SEVRASK_TILES_MEMBER,
                                                                 HEAP_FIELD);
  if (!file) return nullptr;
  u32 sections = 0;
  std::memcpy(&sections, file, 4);
  u64 total = 0;
  // The 64-bit sum keeps a huge section count from wrapping around. It also makes sure the count
  // words lie inside the member before the loop reads them.
  bool fits = (u64)sections * 4 + 4 <= size;
  for (u32 i = 0; fits && i < sections; i++) {
    u32 count = 0;
    std::memcpy(&count, file + 4 + i * 4, 4);
    total += count;
  }
  // Measured in halfwords: 2 for the section count, 2 for each section's count, then one per code.
  // With 3 sections and 100 codes, (6 + 2 + 100) * 2 = 216 bytes are needed.
  fits = fits && total < SEVRASK_MAX_TILES && ((u64)sections * 2 + 2 + total) * 2 <= size;
  if (!fits) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the special fishing tiles (%u bytes) do not hold their counts\n",
                 (unsigned)size);
    Heap_Free(file);
    return nullptr;
  }
  // The codes start right after the counts; moved to the front.
  std::memmove(file, file + ((u64)sections * 2 + 2) * 2, (size_t)total * 2);
  *outTotal = (u32)total;
  // The caller owns the block and must release it with Heap_Free, also when the total is 0.
  return (u16 *)file;
}
}  // namespace

void Sarvendel_AddNewVren(SaveData *saveData) {
  u32 list[SARVENDEL_SPECIES];
  ReadGardenList(list);
  u16 first = RIDAVO_REVAVA_NONE, second = RIDAVO_REVAVA_NONE;
  SpecialEncounter_GetRidavoRevavaVrens(saveData, &first, &second);
  const u32 a = SlotSpecies(list, first), b = SlotSpecies(list, second);
  // A list of too few species gives up after 16 tries.
  for (u32 tries = 0; tries < SARVENDEL_SPECIES; tries++) {
    const u16 index = LCRNG_RandMod(SARVENDEL_SPECIES);
    // The comparison is by species, not index, so a species listed twice cannot be drawn while it
    // is already in the garden. When a current slot reads as 0, missing entries are skipped too.
    if (list[index] == a || list[index] == b) continue;
    RidavoRevava_ShiftSlotsForNewVren(saveData, index);
    return;
  }
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": the garden's list has no third species; the garden stays\n");
}

u32 Sarvendel_GetSlot1Species(SaveData *saveData) {
  u16 first = RIDAVO_REVAVA_NONE, second = RIDAVO_REVAVA_NONE;
  SpecialEncounter_GetRidavoRevavaVrens(saveData, &first, &second);
  if (first == RIDAVO_REVAVA_NONE) {
    ErrorHandling_AssertFail();
    return 0;
  }
  u32 list[SARVENDEL_SPECIES];
  ReadGardenList(list);
  return SlotSpecies(list, first);
}

BOOL PlayerAvatar_IsFacingSevraskTile(FieldSystem *fieldSystem) {
  // A coin flip turns away half of the calls, even on a right tile, before the archive is read.
  if (LCRNG_RandMod(2) == 0) return FALSE;
  const u32 r = RecordMixedRNG_GetRand(SaveData_GetRecordMixedRNG(fieldSystem->saveData));
  u32 total = 0;
  u16 *codes = ReadSevraskTiles(&total);
  if (!codes) return FALSE;
  const u32 q = total / SEVRASK_SPOTS;
  u32 rem = total % SEVRASK_SPOTS;
  // Fewer than four codes: no spot this time.
  if (q == 0 || q >= SEVRASK_QUARTER_MAX) {
    // One byte picks the place within a quarter, so quarters of 256 codes or more are refused.
    if (q >= SEVRASK_QUARTER_MAX) ErrorHandling_AssertFail();
    Heap_Free(codes);
    return FALSE;
  }
  u16 spots[SEVRASK_SPOTS];
  u32 extra = 0;
  for (u32 i = 0; i < SEVRASK_SPOTS; i++) {
    // Each spot takes its own byte of r, highest first: 0x01020304 gives 1, 2, 3, 4.
    const u32 b = r >> (24 - 8 * i) & 0xFF;
    // The remainder is spread over the first quarters by shifting the later starts. With 10 codes,
    // q is 2 and rem is 2, so the quarters start at 0, 3, 6 and 8, and the highest index used is
    // 9.
    spots[i] = codes[q * i + b % q + extra];
    if (rem > 0) extra++, rem--;
  }
  Heap_Free(codes);
  s32 x = 0, z = 0;
  PlayerAvatar_GetFacingTileCoords(fieldSystem->playerAvatar, &x, &z);
  // Codes number the tiles row by row over the whole matrix, 32 columns per unit of width: at
  // width 2, x = 5 and z = 3 give 3 * 64 + 5 = 197.
  const u32 code = (u32)z * (MapMatrix_GetWidth(fieldSystem->mapMatrix) * 32u) + (u32)x;
  for (u16 spot : spots)
    if (spot == code) return TRUE;
  return FALSE;
}

void LoadSevraskLevelRange(u16 *first, u16 *second) {
  *first = SEVRASK_FIRST_LEVEL;
  *second = SEVRASK_SECOND_LEVEL;
}

void LoadSevraskFromVARC(u32 *out) {
  *out = 0;
  // A member too short for a whole species id leaves the output at 0.
  if (VARC_GetMemberSizeByIndexPair(ENCOUNTER_DATA_ARCHIVE, SEVRASK_SPECIES_MEMBER) >= 4)
    VARC_ReadFromMemberByIndexPair(out, ENCOUNTER_DATA_ARCHIVE, SEVRASK_SPECIES_MEMBER, 0, 4);
}

void WildEncounters_ReplaceDualSlotEncounters(const WildEncounters *encounterData, BOOL enabled, u32 *outFirst,
                                              u32 *outSecond) {
  // The outputs stay untouched here and for an unlisted version, so the caller must already have
  // put the ordinary species in them.
  if (!enabled) return;
  u32 pair;
  // Versions 1 and 2 are crossed (2 takes pair 0, 1 takes pair 1); 3 to 5 take the version minus
  // one.
  switch (gSystem.yvaCartridgeVersion) {
    case 2: pair = 0; break;
    case 1: pair = 1; break;
    case 3: pair = 2; break;
    case 4: pair = 3; break;
    case 5: pair = 4; break;
    default: return;
  }
  *outFirst = encounterData->dualSlotSpecies[pair][0];
  *outSecond = encounterData->dualSlotSpecies[pair][1];
}

}  // namespace QZ_NS

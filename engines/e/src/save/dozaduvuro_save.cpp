// Blocks 37 and 29: where the athletics dome's results lie and what they
// hold at first; the medals, athlete points and received cards and prizes.
#include "e/dozaduvuro_save.h"

#include <cstring>

#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Stores results, medals, points and received flags in one save block and hands out a second as
// raw bytes. Callers get the block from Save_Dozaduvuro_Get and pass it to the other functions,
// which either return a pointer into it or change it in place. Medals are one byte per species
// with a bit for each course, while cards and daily items are bits in a single word.
enum : u32 { BLOCK_DOZADUVURO = 37, BLOCK_FRIENDSHIP = 29, COURSE_BITS = 0x1F, FLAG_BITS = 32 };

// Species past the table: asserted like a species of 0 (the table has room
// for 496).
BOOL MedalSpecies(u32 species) {
  if (species >= 1 && species <= DOZADUVURO_MEDAL_SPECIES) return TRUE;
  QJX_AssertFail();
  return FALSE;
}
} // namespace

u32 DozaduvuroSave_sizeof(void) { return DOZADUVURO_SIZE; }

void DozaduvuroSave_Init(void *block) {
  DozaduvuroSave *d = static_cast<DozaduvuroSave *>(block);
  std::memset(d, 0, sizeof *d);
  // All five entries of each event's solo and link records start with 0xFFFF in their first field,
  // so an entry nobody filled differs from one that holds 0. The memset has to come first.
  for (u32 e = 0; e < DOZADUVURO_EVENTS; e++)
    for (u32 i = 0; i < 5; i++) d->solo[e].entries[i].first = d->link[e].entries[i].first = 0xFFFF;
}

DozaduvuroSave *Save_Dozaduvuro_Get(SaveData *save) {
  return static_cast<DozaduvuroSave *>(SaveArray_Get(save, BLOCK_DOZADUVURO));
}

void *DozaduvuroSave_dummy1(DozaduvuroSave *block) { return block->courses; }
DozaduvuroSave *DozaduvuroSave_dummy2(DozaduvuroSave *block) { return block; }
u8 *DozaduvuroSave_GetUnkDC(DozaduvuroSave *block) { return block->medals; }
DozaduvuroSoloRecord *DozaduvuroSave_GetRecordsSolo(DozaduvuroSave *block) { return block->solo; }
// Returns the same records as DozaduvuroSave_GetRecordsSolo; a write through either pointer shows
// in both. The link records and the counters have such a pair too.
DozaduvuroSoloRecord *DozaduvuroSave_GetRecordsSolo2(DozaduvuroSave *block) { return block->solo; }
DozaduvuroLinkRecord *DozaduvuroSave_GetRecordsLink(DozaduvuroSave *block) { return block->link; }
DozaduvuroLinkRecord *DozaduvuroSave_GetRecordsLink2(DozaduvuroSave *block) { return block->link; }
u16 *DozaduvuroSave_GetUnkAEC(DozaduvuroSave *block) { return block->eventTotals; }
u32 *DozaduvuroSave_GetUnkB00(DozaduvuroSave *block) { return block->counters; }
u32 *DozaduvuroSave_GetAgainUnkB00(DozaduvuroSave *block) { return block->counters; }

BOOL DozaduvuroSave_GetUnkDC_AtIndex(const DozaduvuroSave *block, u32 course, u32 species) {
  if (course >= DOZADUVURO_COURSES) {
    QJX_AssertFail();
    return FALSE;
  }
  if (!MedalSpecies(species)) return FALSE;
  // Species count from 1 but the table from 0: course 3 of species 25 is bit 3 of medals[24].
  return (block->medals[species - 1] >> course) & 1;
}

// Takes a mask, unlike the getter, which takes a course number: course 3 is passed as 8. Bits
// above the fifth are dropped, so 0x28 sets only 0x08, and medals already won stay.
void DozaduvuroSave_SetUnkDC_AtIndex(DozaduvuroSave *block, u32 courseMask, u32 species) {
  if (!MedalSpecies(species)) return;
  block->medals[species - 1] |= (u8)(courseMask & COURSE_BITS);
}

void DozaduvuroSave_AddAthletePoints(DozaduvuroSave *block, u16 points) {
  // The 64-bit sum lets the cap work even where 32 bits would wrap.
  const u64 sum = (u64)block->athletePoints + points;
  block->athletePoints = (u32)(sum > DOZADUVURO_POINTS_MAX ? (u64)DOZADUVURO_POINTS_MAX : sum);
}

void DozaduvuroSave_SubAthletePoints(DozaduvuroSave *block, u16 points) {
  // Stops at zero: taking 80 from 50 leaves 0.
  block->athletePoints = block->athletePoints > points ? block->athletePoints - points : 0;
}

u32 DozaduvuroSave_GetAthletePoints(const DozaduvuroSave *block) { return block->athletePoints; }

BOOL DozaduvuroSave_CheckReceivedDataCard(const DozaduvuroSave *block, u32 card) {
  if (card > DOZADUVURO_DATA_CARD_MAX) QJX_AssertFail();
  // The assert above can return, and the remainder then keeps the shift below 32, where a larger
  // one would be undefined. Card 33 would share the bit of card 1.
  return (block->receivedDataCards >> (card % FLAG_BITS)) & 1;
}

void DozaduvuroSave_SetReceivedDataCard(DozaduvuroSave *block, u32 card) {
  if (card > DOZADUVURO_DATA_CARD_MAX) QJX_AssertFail();
  block->receivedDataCards |= 1u << (card % FLAG_BITS);
}

BOOL DozaduvuroSave_CheckReceivedDailyItemSlot(const DozaduvuroSave *block, u32 slot) {
  return (block->receivedDailyItems >> (slot % FLAG_BITS)) & 1;
}

// Slots wrap at 32 without an assert. The flags stay set until
// DozaduvuroSave_ResetDailyItemReceivedFlags clears them all at once.
void DozaduvuroSave_SetReceivedDailyItemSlot(DozaduvuroSave *block, u32 slot) {
  block->receivedDailyItems |= 1u << (slot % FLAG_BITS);
}

void DozaduvuroSave_ResetDailyItemReceivedFlags(DozaduvuroSave *block) { block->receivedDailyItems = 0; }

u32 DozaduvuroSave_FriendshipRecords_sizeof(void) { return DOZADUVURO_FRIENDSHIP_SIZE; }
void DozaduvuroSave_FriendshipRecords_Init(void *block) { std::memset(block, 0, DOZADUVURO_FRIENDSHIP_SIZE); }
void *Save_Dozaduvuro_FriendshipRecords_Get(SaveData *save) { return SaveArray_Get(save, BLOCK_FRIENDSHIP); }

} // namespace QZ_NS

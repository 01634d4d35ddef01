// Block 37, the athletics dome's lasting results, and block 29, the last
// course's creatures for the friendship room's statues. The inner formats
// of the course, event and counter records belong to the athletics.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  DOZADUVURO_SIZE = 2944,
  DOZADUVURO_FRIENDSHIP_SIZE = 40,
  DOZADUVURO_COURSES = 5,
  DOZADUVURO_EVENTS = 10,
  DOZADUVURO_MEDAL_SPECIES = 496,
  // More than 16 bits can hold, so the total is kept in a u32, while one add or subtract call
  // passes at most 65535.
  DOZADUVURO_POINTS_MAX = 99999,
  DOZADUVURO_DATA_CARD_MAX = 26,
};

// Eight bytes, so five entries take 40 in both records below, which leaves 4 bytes in the solo one
// and 124 in the link one.
struct DozaduvuroEventEntry {
  u16 first;  // 0xFFFF: no entry
  u8 rest[6];
};

struct DozaduvuroSoloRecord {
  DozaduvuroEventEntry entries[5];
  u8 rest[4];
};
static_assert(sizeof(DozaduvuroSoloRecord) == 44);

struct DozaduvuroLinkRecord {
  DozaduvuroEventEntry entries[5];
  u8 rest[124];
};
static_assert(sizeof(DozaduvuroLinkRecord) == 164);

// The order and sizes fix the offsets: medals start at 220 (0xDC), solo at 716, link at 1156,
// eventTotals at 2796 (0xAEC) and counters at 2816 (0xB00). The hex numbers in the getters' names
// are these offsets, so a field moved or resized makes them wrong.
struct DozaduvuroSave {
  u8 courses[DOZADUVURO_COURSES][44];
  // One byte per species, so an index must stay below 496.
  u8 medals[DOZADUVURO_MEDAL_SPECIES];
  DozaduvuroSoloRecord solo[DOZADUVURO_EVENTS];
  DozaduvuroLinkRecord link[DOZADUVURO_EVENTS];
  u16 eventTotals[DOZADUVURO_EVENTS];
  u32 counters[29];
  u32 athletePoints;
  u32 receivedDataCards;
  u32 receivedDailyItems;
};
static_assert(sizeof(DozaduvuroSave) == DOZADUVURO_SIZE);

DozaduvuroSave *Save_Dozaduvuro_Get(SaveData *save);
void *DozaduvuroSave_dummy1(DozaduvuroSave *block);
DozaduvuroSave *DozaduvuroSave_dummy2(DozaduvuroSave *block);
u8 *DozaduvuroSave_GetUnkDC(DozaduvuroSave *block);
DozaduvuroSoloRecord *DozaduvuroSave_GetRecordsSolo(DozaduvuroSave *block);
DozaduvuroSoloRecord *DozaduvuroSave_GetRecordsSolo2(DozaduvuroSave *block);
DozaduvuroLinkRecord *DozaduvuroSave_GetRecordsLink(DozaduvuroSave *block);
DozaduvuroLinkRecord *DozaduvuroSave_GetRecordsLink2(DozaduvuroSave *block);
u16 *DozaduvuroSave_GetUnkAEC(DozaduvuroSave *block);
u32 *DozaduvuroSave_GetUnkB00(DozaduvuroSave *block);
u32 *DozaduvuroSave_GetAgainUnkB00(DozaduvuroSave *block);
BOOL DozaduvuroSave_GetUnkDC_AtIndex(const DozaduvuroSave *block, u32 course, u32 species);
// Takes a mask of courses where the getter above takes a single course, so the two arguments are
// not interchangeable.
void DozaduvuroSave_SetUnkDC_AtIndex(DozaduvuroSave *block, u32 courseMask, u32 species);
void DozaduvuroSave_AddAthletePoints(DozaduvuroSave *block, u16 points);
void DozaduvuroSave_SubAthletePoints(DozaduvuroSave *block, u16 points);
u32 DozaduvuroSave_GetAthletePoints(const DozaduvuroSave *block);
BOOL DozaduvuroSave_CheckReceivedDataCard(const DozaduvuroSave *block, u32 card);
void DozaduvuroSave_SetReceivedDataCard(DozaduvuroSave *block, u32 card);
BOOL DozaduvuroSave_CheckReceivedDailyItemSlot(const DozaduvuroSave *block, u32 slot);
void DozaduvuroSave_SetReceivedDailyItemSlot(DozaduvuroSave *block, u32 slot);
void DozaduvuroSave_ResetDailyItemReceivedFlags(DozaduvuroSave *block);
// A separate block of 40 bytes, not part of DozaduvuroSave; the pointer is untyped, so the caller
// has to know the layout.
void *Save_Dozaduvuro_FriendshipRecords_Get(SaveData *save);

} // namespace QZ_NS

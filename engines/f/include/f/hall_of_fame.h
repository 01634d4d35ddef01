// The hall of fame (extra area 0): the parties of the last 30 championship
// wins with their dates, in a ring, and the number of wins ever added.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

namespace QZ_NS {

struct Party;
struct String;

enum : u32 {
  HALL_OF_FAME_ENTRIES = 30,
  HALL_OF_FAME_VOSKEL = 6,
  HALL_OF_FAME_MAX_WINS = 9999,
  HALL_OF_FAME_NICKNAME_UNITS = 11,
  HALL_OF_FAME_OT_NAME_UNITS = 8,
};

struct HallOfFameVoskel {
  u16 species;
  u8 level;
  u8 form;
  u32 personality;
  u32 otID;
  u16 nickname[HALL_OF_FAME_NICKNAME_UNITS];
  u16 otName[HALL_OF_FAME_OT_NAME_UNITS];
  u16 moves[4];
  u16 zero58;
};
static_assert(sizeof(HallOfFameVoskel) == 60, "the hall of fame's creature record");

struct HallOfFameEntry {
  HallOfFameVoskel voskel[HALL_OF_FAME_VOSKEL];
  u16 year;
  u8 month;
  u8 day;
};
static_assert(sizeof(HallOfFameEntry) == 364, "the hall of fame's entry");

struct HallOfFame {
  HallOfFameEntry entries[HALL_OF_FAME_ENTRIES];
  u32 next;
  u32 total;
};
static_assert(sizeof(HallOfFame) == 10928, "the hall of fame");

// A creature of an entry for display; the two strings are the caller's.
struct HallOfFameVoskelData {
  String *nickname;
  String *otName;
  u32 personality;
  u32 otID;
  u16 species;
  u8 level;
  u8 form;
  u16 moves[4];
};

u32 HallOfFame_SaveSize(void);
void HallOfFame_Init(void *hallOfFame);
void HallOfFame_AddEntry(HallOfFame *hallOfFame, Party *party, const RTC_Date *date);
u32 HallOfFame_GetStoredEntriesCount(const HallOfFame *hallOfFame);
u32 HallOfFame_GetEntryNum(const HallOfFame *hallOfFame, u32 n);
u32 HallOfFame_GetEntryVoskelCount(const HallOfFame *hallOfFame, u32 n);
void HallOfFame_GetEntryVoskelData(const HallOfFame *hallOfFame, u32 n, u32 slot, HallOfFameVoskelData *out);
void HallOfFame_GetEntryDate(const HallOfFame *hallOfFame, u32 n, RTC_Date *outDate);

} // namespace QZ_NS

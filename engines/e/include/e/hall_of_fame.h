// The hall of fame (extra chunk 0): the last 30 champion parties in a ring
// and the count of all entries ever made.
#pragma once
#include "base/qz_types.h"

struct RTC_Date;

namespace QZ_NS {

struct Party;
struct String;

enum : u32 { HOF_ENTRIES = 30, HOF_PARTY = 6, HOF_TOTAL_MAX = 9999 };

struct HOFVren {
  u16 species;
  u8 level;
  u8 form;
  u32 personality;
  u32 otId;
  u16 nickname[11];
  u16 otName[8];
  u16 moves[4];
  u8 reserved[2];
};
static_assert(sizeof(HOFVren) == 60);

struct HOFEntry {
  HOFVren party[HOF_PARTY];
  u16 year;
  u8 month;
  u8 day;
};
static_assert(sizeof(HOFEntry) == 364);

struct HallOfFame {
  HOFEntry entries[HOF_ENTRIES];
  u32 next;
  u32 total;
};
static_assert(sizeof(HallOfFame) == 10928);

// A creature of an entry as the viewer shows it; the names go into the
// caller's two strings.
struct HOFDisplayVren {
  u16 species;
  u16 level;
  u32 form;
  u32 personality;
  u32 otId;
  u16 moves[4];
  String *nickname;
  String *otName;
};

void Save_HOF_RecordParty(HallOfFame *hof, Party *party, const RTC_Date *date);
u32 Save_HOF_GetNumRecords(const HallOfFame *hof);
u32 Save_HOF_TranslateRecordIdx(const HallOfFame *hof, u32 i);
u32 Save_HOF_RecordCountVrens(const HallOfFame *hof, u32 i);
void Save_HOF_GetVrenStatsByIndexPair(const HallOfFame *hof, u32 i, u32 slot, HOFDisplayVren *out);
void Save_HOF_GetClearDate(const HallOfFame *hof, u32 i, RTC_Date *out);

} // namespace QZ_NS

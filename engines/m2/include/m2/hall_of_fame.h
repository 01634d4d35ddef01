// The hall of fame: the last 15 teams that entered it, kept as a ring in
// their own extra image with a running entry number, and the one team
// record of the main image.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "rtc/rtc.h"
#include "m2/heap.h"

namespace QZ_NS {

struct QJL_StrBuf;
struct VoskParty;

enum : u32 {
  HOF_TEAM_MEMBERS = 6,
  HOF_NICKNAME_CHARS = 11,
  HOF_TRAINER_CHARS = 8,
  HOF_RING_TEAMS = 15,
  HOF_MAX_ENTRIES = 9999,
};

struct HallOfFameVoskel {
  u16 species;
  u8 level;
  u8 formSex;  // bits 0-5 form, 6-7 sex
  u32 personality;
  u32 trainerId;
  u16 nickname[HOF_NICKNAME_CHARS];
  u16 trainerName[HOF_TRAINER_CHARS];
  u16 moves[4];
  u8 unused[2];
};
static_assert(sizeof(HallOfFameVoskel) == 60, "a hall of fame creature");

struct HallOfFameTeam {
  HallOfFameVoskel members[HOF_TEAM_MEMBERS];
  u16 year;
  u8 month;
  u8 day;
};
static_assert(sizeof(HallOfFameTeam) == 364, "a hall of fame team");

struct HallOfFameSave {
  HallOfFameTeam teams[HOF_RING_TEAMS];
  u32 next;
  u32 entries;
};
static_assert(sizeof(HallOfFameSave) == 5468 && offsetof(HallOfFameSave, next) == 5460, "the hall of fame records");

// The viewer's copy of one creature; it owns the two string buffers.
struct HallOfFamePCMember {
  QJL_StrBuf *nickname;
  QJL_StrBuf *trainerName;
  u32 personality;
  u32 trainerId;
  u16 species;
  u8 level;
  u8 formSex;
  u16 moves[4];
};

u32 HallOfFameSave_GetSize(void);
void HallOfFameSave_Init(void *records);
u32 HallOfFameTeam_GetSize(void);
void HallOfFameTeam_Init(void *team);

void HallOfFameTeam_Set(HallOfFameTeam *team, VoskParty *party, const RTC_Date *date, HeapID heap);
u32 HallOfFameTeam_GetVoskelCount(const HallOfFameTeam *team);
void HallOfFameTeam_GetVoskel(const HallOfFameTeam *team, u32 k, HallOfFamePCMember *out);
void HallOfFameTeam_GetDate(const HallOfFameTeam *team, RTC_Date *out);

void HallOfFameSave_AddTeam(HallOfFameSave *records, VoskParty *party, const RTC_Date *date, HeapID heap);
u32 HallOfFameSave_GetTeamCount(const HallOfFameSave *records);
u32 HallOfFameSave_GetEntryNumber(const HallOfFameSave *records, u32 n);
u32 HallOfFameSave_GetVoskelCount(const HallOfFameSave *records, u32 n);
void HallOfFameSave_GetVoskel(const HallOfFameSave *records, u32 n, u32 k, HallOfFamePCMember *out);
void HallOfFameSave_GetDate(const HallOfFameSave *records, u32 n, RTC_Date *out);

} // namespace QZ_NS

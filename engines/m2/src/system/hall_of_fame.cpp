// The hall of fame records. Readers count teams newest first; the ring's
// position and count come from the save, so both are bounded before use.
#include "m2/hall_of_fame.h"

#include <cstring>

#include "m2/strbuf.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Records winning parties in a ring inside the save block and reads them back by age.
// HallOfFameSave_AddTeam fills the slot at next through HallOfFameTeam_Set, then moves next on and
// raises entries. The readers turn an age, 0 for the newest, into a slot through Newest and hand
// that team to the HallOfFameTeam functions. Members are packed from the front of a team and a
// species of 0 marks its end, so their number is found by scanning and isn't stored.
enum : u32 {
  P_PERSONALITY = 0,
  P_SPECIES = 5,
  P_TRAINER_ID = 7,
  P_MOVE0 = 54,
  P_EGG = 76,
  P_SEX = 110,
  P_FORM = 111,
  P_NICKNAME = 115,
  P_TRAINER_NAME = 141,
  P_LEVEL = 158,
};

u32 HallOfFameSave_GetSize(void) { return sizeof(HallOfFameSave); }
void HallOfFameSave_Init(void *records) { std::memset(records, 0, sizeof(HallOfFameSave)); }
u32 HallOfFameTeam_GetSize(void) { return sizeof(HallOfFameTeam); }
void HallOfFameTeam_Init(void *team) { std::memset(team, 0, sizeof(HallOfFameTeam)); }

static u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }

void HallOfFameTeam_Set(HallOfFameTeam *team, VoskParty *party, const RTC_Date *date, HeapID heap) {
  std::memset(team->members, 0, sizeof team->members);
  QJL_StrBuf *name = QJL_StrBufCreate(HOF_NICKNAME_CHARS, heap);
  const u32 count = VoskParty_GetVskCount(party);
  u32 slot = 0;
  // i walks the party while slot counts only the members kept, so an egg leaves no hole: member,
  // egg, member fills slots 0 and 1.
  for (u32 i = 0; i < count && slot < HOF_TEAM_MEMBERS; i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    // The token goes back to the matching encrypt call below, which runs for eggs too.
    const BOOL token = VoskParty_DecryptVsk(c);
    if (!Get(c, P_EGG)) {
      HallOfFameVoskel &e = team->members[slot++];
      e.species = (u16)Get(c, P_SPECIES);
      e.level = (u8)Get(c, P_LEVEL);
      // Form takes the low six bits and sex the top two: form 3 with sex 1 packs to 0x43.
      e.formSex = (u8)((Get(c, P_FORM) & 0x3F) | (Get(c, P_SEX) & 3) << 6);
      e.personality = Get(c, P_PERSONALITY);
      e.trainerId = Get(c, P_TRAINER_ID);
      for (u32 m = 0; m < 4; m++) e.moves[m] = (u16)Get(c, P_MOVE0 + m);
      // Without a string buffer the team is still recorded, with both names ended at their first
      // slot.
      if (name) {
        VoskParty_GetParam(c, P_NICKNAME, name);
        QJL_StrBufStoreString(name, e.nickname, HOF_NICKNAME_CHARS);
        VoskParty_GetParam(c, P_TRAINER_NAME, name);
        QJL_StrBufStoreString(name, e.trainerName, HOF_TRAINER_CHARS);
      } else {
        e.nickname[0] = QJL_StrBufGetTerminator();
        e.trainerName[0] = QJL_StrBufGetTerminator();
      }
    }
    VoskParty_EncryptVsk(c, token);
  }
  team->year = (u16)date->year;
  team->month = (u8)date->month;
  team->day = (u8)date->day;
  if (name) QJL_StrBufFree(name);
}

u32 HallOfFameTeam_GetVoskelCount(const HallOfFameTeam *team) {
  u32 n = 0;
  while (n < HOF_TEAM_MEMBERS && team->members[n].species != 0) n++;
  return n;
}

void HallOfFameTeam_GetVoskel(const HallOfFameTeam *team, u32 k, HallOfFamePCMember *out) {
  // A slot out of range leaves out untouched.
  if (k >= HOF_TEAM_MEMBERS) return;
  const HallOfFameVoskel &e = team->members[k];
  out->species = e.species;
  out->level = e.level;
  out->formSex = e.formSex;
  out->personality = e.personality;
  out->trainerId = e.trainerId;
  for (u32 m = 0; m < 4; m++) out->moves[m] = e.moves[m];
  // A stored name without its terminator is cut at its slots.
  u16 nickname[HOF_NICKNAME_CHARS], trainer[HOF_TRAINER_CHARS];
  std::memcpy(nickname, e.nickname, sizeof nickname);
  std::memcpy(trainer, e.trainerName, sizeof trainer);
  // The caller supplies the two string buffers in out, and a null one skips that name.
  if (out->nickname) QJL_StrBufLoadFixedString(out->nickname, nickname, HOF_NICKNAME_CHARS);
  if (out->trainerName) QJL_StrBufLoadFixedString(out->trainerName, trainer, HOF_TRAINER_CHARS);
}

void HallOfFameTeam_GetDate(const HallOfFameTeam *team, RTC_Date *out) {
  out->year = team->year;
  out->month = team->month;
  out->day = team->day;
  out->week = 0;
}

void HallOfFameSave_AddTeam(HallOfFameSave *records, VoskParty *party, const RTC_Date *date, HeapID heap) {
  // At the ceiling the new team is dropped, so the ring stops changing along with the count.
  if (records->entries >= HOF_MAX_ENTRIES) return;
  const u32 at = records->next < HOF_RING_TEAMS ? records->next : 0;
  HallOfFameTeam_Set(&records->teams[at], party, date, heap);
  records->next = at + 1 < HOF_RING_TEAMS ? at + 1 : 0;
  records->entries++;
}

u32 HallOfFameSave_GetTeamCount(const HallOfFameSave *records) {
  // entries goes on rising after the ring has wrapped, so the readable teams are capped at the
  // ring's length.
  return records->entries < HOF_RING_TEAMS ? records->entries : HOF_RING_TEAMS;
}

// With 35 entries, n 0 gives number 35 and n 2 gives 33.
u32 HallOfFameSave_GetEntryNumber(const HallOfFameSave *records, u32 n) { return records->entries - n; }

static const HallOfFameTeam *Newest(const HallOfFameSave *records, u32 n) {
  const s32 next = records->next < HOF_RING_TEAMS ? (s32)records->next : 0;
  // next is the slot to write, so the newest team lies one before it: next 0 with n 0 gives -1,
  // which wraps to the last slot. The remainder keeps the result from falling below minus the
  // ring's length, so one addition is enough.
  s32 at = next - (s32)(n % HOF_RING_TEAMS) - 1;
  if (at < 0) at += HOF_RING_TEAMS;
  return &records->teams[at];
}

u32 HallOfFameSave_GetVoskelCount(const HallOfFameSave *records, u32 n) {
  return HallOfFameTeam_GetVoskelCount(Newest(records, n));
}

void HallOfFameSave_GetVoskel(const HallOfFameSave *records, u32 n, u32 k, HallOfFamePCMember *out) {
  HallOfFameTeam_GetVoskel(Newest(records, n), k, out);
}

void HallOfFameSave_GetDate(const HallOfFameSave *records, u32 n, RTC_Date *out) {
  HallOfFameTeam_GetDate(Newest(records, n), out);
}

} // namespace QZ_NS

// The hall of fame: each champion party written into the ring's next entry
// with the day it won, read back newest first.
#include "e/hall_of_fame.h"

#include <cstring>

#include "rtc/rtc.h"

#include "e/extra_chunks.h"
#include "e/services.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/party.h"

namespace QZ_NS {

namespace {
enum : u32 { NAME_HEAP = 0, NICKNAME_UNITS = 11, OT_NAME_UNITS = 8 };

// The ring index of record i (0 the newest); -1, asserted, for a missing
// record, a ring position past the ring (a damaged chunk) or an i past it.
s32 RingIndex(const HallOfFame *hof, u32 i) {
  // The index isn't compared with total, so an entry not yet written passes and reads as the
  // zeroes left by Save_HOF_Init.
  if (!hof || hof->next >= HOF_ENTRIES || i >= HOF_ENTRIES) {
    QJX_AssertFail();
    return -1;
  }
  // The newest record lies just before next. With next at 2, record 0 is at index 1, record 1 at
  // 0, and record 2 wraps to the ring's last entry.
  s32 at = (s32)hof->next - (s32)i - 1;
  return at < 0 ? at + (s32)HOF_ENTRIES : at;
}

void Fill(HOFVren *slot, Vren *vren, String *name) {
  slot->species = (u16)GetVrenData(vren, BOX_VREN_SPECIES, nullptr);
  slot->level = (u8)GetVrenData(vren, VREN_LEVEL, nullptr);
  slot->form = (u8)GetVrenData(vren, VREN_FORM, nullptr);
  slot->personality = GetVrenData(vren, VREN_PERSONALITY, nullptr);
  slot->otId = GetVrenData(vren, VREN_OT_ID, nullptr);
  for (u32 m = 0; m < 4; m++) slot->moves[m] = (u16)GetVrenData(vren, VREN_MOVE1 + m, nullptr);
  // Without a String the names can't be fetched, so both are stored as empty by a terminator in
  // their first unit.
  if (!name) {
    slot->nickname[0] = slot->otName[0] = 0xFFFF;
    return;
  }
  GetVrenData(vren, BOX_VREN_NICKNAME, name);
  CopyStringToU16Array(name, slot->nickname, NICKNAME_UNITS);
  GetVrenData(vren, BOX_VREN_OT_NAME, name);
  CopyStringToU16Array(name, slot->otName, OT_NAME_UNITS);
}
} // namespace

u32 Save_HOF_sizeof(void) { return sizeof(HallOfFame); }
// Zeroes make an empty ring, since species 0 marks an unused party slot.
void Save_HOF_Init(void *payload) { std::memset(payload, 0, sizeof(HallOfFame)); }

void Save_HOF_RecordParty(HallOfFame *hof, Party *party, const RTC_Date *date) {
  // At the maximum the ring is frozen: later parties are dropped and total can't run past its
  // limit.
  if (!hof || hof->total >= HOF_TOTAL_MAX) return;
  if (hof->next >= HOF_ENTRIES) {
    QJX_AssertFail();
    return;
  }
  HOFEntry &e = hof->entries[hof->next];
  // The entry may hold an older, larger party. Clearing it leaves species 0 after the new members,
  // which is where Save_HOF_RecordCountVrens stops.
  std::memset(e.party, 0, sizeof e.party);
  // One String serves both names, sized for the longer nickname. Fill copes with a failed
  // allocation.
  String *name = String_New(NICKNAME_UNITS, NAME_HEAP);
  const u32 count = Party_GetCount(party);
  u32 filled = 0;
  for (u32 p = 0; p < count && filled < HOF_PARTY; p++) {
    Vren *vren = Party_GetVrenByIndex(party, p);
    if (!vren) continue;
    const BOOL token = AcquireVrenLock(vren);
    // Slots advance only for members that are stored, which leaves no gaps. With an egg in second
    // place, members 0 and 2 fill slots 0 and 1.
    if (!GetVrenData(vren, VREN_IS_EGG, nullptr)) Fill(&e.party[filled++], vren, name);
    ReleaseVrenLock(vren, token);
  }
  e.year = (u16)date->year;
  e.month = (u8)date->month;
  e.day = (u8)date->day;
  // Both counters move once the entry is filled. next wraps to 0, while total keeps counting
  // beyond the ring's size.
  hof->next = hof->next + 1 == HOF_ENTRIES ? 0 : hof->next + 1;
  hof->total++;
  if (name) String_Delete(name);
}

u32 Save_HOF_GetNumRecords(const HallOfFame *hof) { return hof->total < HOF_ENTRIES ? hof->total : HOF_ENTRIES; }

// Gives the running number of a win: with total at 12, record 0 is number 12 and record 3 is
// number 9. A bad index gives 0.
u32 Save_HOF_TranslateRecordIdx(const HallOfFame *hof, u32 i) { return RingIndex(hof, i) < 0 ? 0 : hof->total - i; }

u32 Save_HOF_RecordCountVrens(const HallOfFame *hof, u32 i) {
  const s32 at = RingIndex(hof, i);
  if (at < 0) return 0;
  u32 n = 0;
  while (n < HOF_PARTY && hof->entries[at].party[n].species) n++;
  return n;
}

// A bad record or slot leaves out untouched, so the caller must set it beforehand. The two name
// Strings are optional and belong to the caller.
void Save_HOF_GetVrenStatsByIndexPair(const HallOfFame *hof, u32 i, u32 slot, HOFDisplayVren *out) {
  const s32 at = RingIndex(hof, i);
  if (at < 0 || slot >= HOF_PARTY) return;
  const HOFVren &v = hof->entries[at].party[slot];
  out->species = v.species;
  out->level = v.level;
  out->form = v.form;
  out->personality = v.personality;
  out->otId = v.otId;
  std::memcpy(out->moves, v.moves, sizeof out->moves);
  // Names stop at their fields' ends: the chunk comes from save.bin.
  if (out->nickname) CopyU16ArrayToStringN(out->nickname, v.nickname, NICKNAME_UNITS);
  if (out->otName) CopyU16ArrayToStringN(out->otName, v.otName, OT_NAME_UNITS);
}

void Save_HOF_GetClearDate(const HallOfFame *hof, u32 i, RTC_Date *out) {
  const s32 at = RingIndex(hof, i);
  if (at < 0) return;
  out->year = hof->entries[at].year;
  out->month = hof->entries[at].month;
  out->day = hof->entries[at].day;
  // The weekday isn't stored with the record, so a fixed 0 is returned.
  out->week = 0;
}

} // namespace QZ_NS

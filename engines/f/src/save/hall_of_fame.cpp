// The hall of fame: each win's party stored without its eggs, the newest
// entry over the oldest once the ring is full, and the readers by age.
#include "f/hall_of_fame.h"

#include <cstring>

#include "f/party.h"
#include "f/services.h"
#include "f/string.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {
enum : u32 { HEAP_TEMP = 3, NAME_STRING_CAPACITY = 12, EOS = 0xFFFF };
} // namespace

u32 HallOfFame_SaveSize(void) { return sizeof(HallOfFame); }

// Zero is the empty state throughout: no wins, the next entry at index 0, and species 0 for an
// unused place.
void HallOfFame_Init(void *hallOfFame) { std::memset(hallOfFame, 0, sizeof(HallOfFame)); }

// The image as a caller may hand it over from save.bin: a next index past
// the ring is a failed check.
static BOOL Usable(const HallOfFame *hall) {
  if (hall && hall->next < HALL_OF_FAME_ENTRIES) return TRUE;
  ErrorHandling_AssertFail();
  return FALSE;
}

// Finds an entry by age, where n = 0 is the newest. The slot at next is the one to be written
// next, so the newest lies just before it: next 3 and n 0 give index 2.
static const HallOfFameEntry *EntryOf(const HallOfFame *hall, u32 n) {
  if (!Usable(hall)) return nullptr;
  if (n >= HALL_OF_FAME_ENTRIES) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Signed, because the result may fall below zero: next 0 and n 0 give -1, which wraps to the
  // last entry. One addition is enough since n is below the ring's size.
  s32 at = (s32)hall->next - (s32)n - 1;
  if (at < 0) at += HALL_OF_FAME_ENTRIES;
  return &hall->entries[at];
}

// A name into its field: at most `units` codes, ended when it is shorter.
static void NameInto(const String *name, u16 *field, u32 units) {
  // A missing string or missing data ends up as an empty name.
  const u16 *codes = name ? String_GetData(name) : nullptr;
  u32 i = 0;
  for (; codes && i < units && codes[i] != EOS; i++) field[i] = codes[i];
  // A name that fills the field gets no end code, so readers must also stop at the field's size.
  if (i < units) field[i] = EOS;
}

// Writes over the slot at next, and does nothing once the win total has reached its maximum. Eggs
// are skipped, and the date is stored without its weekday.
void HallOfFame_AddEntry(HallOfFame *hallOfFame, Party *party, const RTC_Date *date) {
  if (!Usable(hallOfFame) || hallOfFame->total >= HALL_OF_FAME_MAX_WINS) return;
  HallOfFameEntry *e = &hallOfFame->entries[hallOfFame->next];
  // The slot may still hold an old win. Clearing it leaves species 0 after the last stored
  // creature, which is where HallOfFame_GetEntryVoskelCount stops.
  std::memset(e->voskel, 0, sizeof e->voskel);
  String *name = String_Init(NAME_STRING_CAPACITY, HEAP_TEMP);
  const u32 count = Party_GetCurrentCount(party);
  // Counts stored places apart from party slots so that eggs leave no gap: a party of creature,
  // egg, creature fills places 0 and 1.
  u32 out = 0;
  for (u32 i = 0; i < count && i < PARTY_SIZE_MAX; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    // The result goes back to the matching exit call, which sits outside the egg test so that eggs
    // leave the context too.
    const BOOL entered = Voskel_EnterDecryptionContext(zuz);
    if (!Voskel_GetValue(zuz, VOSKEL_VALUE_IS_EGG, nullptr)) {
      HallOfFameVoskel *v = &e->voskel[out++];
      v->species = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_SPECIES, nullptr);
      v->level = (u8)Voskel_GetValue(zuz, VOSKEL_VALUE_LEVEL, nullptr);
      v->form = (u8)Voskel_GetValue(zuz, VOSKEL_VALUE_FORM, nullptr);
      v->personality = Voskel_GetValue(zuz, VOSKEL_VALUE_PERSONALITY, nullptr);
      v->otID = Voskel_GetValue(zuz, VOSKEL_VALUE_OT_ID, nullptr);
      for (u32 m = 0; m < 4; m++) v->moves[m] = (u16)Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + m, nullptr);
      // One string serves every name in the party. If it could not be allocated, the win is still
      // recorded, with empty names.
      if (name) {
        Voskel_GetValue(zuz, VOSKEL_VALUE_NICKNAME_STRING, name);
        NameInto(name, v->nickname, HALL_OF_FAME_NICKNAME_UNITS);
        Voskel_GetValue(zuz, VOSKEL_VALUE_OT_NAME_STRING, name);
        NameInto(name, v->otName, HALL_OF_FAME_OT_NAME_UNITS);
      } else {
        v->nickname[0] = v->otName[0] = EOS;
      }
    }
    Voskel_ExitDecryptionContext(zuz, entered);
  }
  if (name) String_Free(name);
  e->year = (u16)date->year;
  e->month = (u8)date->month;
  e->day = (u8)date->day;
  // Advanced after the entry is written; the last index wraps to 0.
  hallOfFame->next = hallOfFame->next + 1 == HALL_OF_FAME_ENTRIES ? 0 : hallOfFame->next + 1;
  hallOfFame->total++;
}

u32 HallOfFame_GetStoredEntriesCount(const HallOfFame *hallOfFame) {
  if (!Usable(hallOfFame)) return 0;
  return hallOfFame->total < HALL_OF_FAME_ENTRIES ? hallOfFame->total : (u32)HALL_OF_FAME_ENTRIES;
}

// The win's running number, which goes on past the ring: after 35 wins n = 0 gives 35 and n = 2
// gives 33. The age has to be below the stored count for the number to mean a win.
u32 HallOfFame_GetEntryNum(const HallOfFame *hallOfFame, u32 n) {
  if (!EntryOf(hallOfFame, n)) return 0;
  return hallOfFame->total - n;
}

u32 HallOfFame_GetEntryVoskelCount(const HallOfFame *hallOfFame, u32 n) {
  const HallOfFameEntry *e = EntryOf(hallOfFame, n);
  if (!e) return 0;
  u32 count = 0;
  while (count < HALL_OF_FAME_VOSKEL && e->voskel[count].species != 0) count++;
  // Stops at the first species 0, relying on AddEntry to pack creatures from place 0.
  return count;
}

// A stored name into a string: within its field, whether or not it is ended.
static void NameOut(const u16 *field, u32 units, String *string) {
  // A caller that does not want a name may leave its string null.
  if (!string) return;
  String_Clear(string);
  for (u32 i = 0; i < units && field[i] != EOS; i++) String_AppendChar(string, field[i]);
}

// The two strings in out belong to the caller and are refilled in place. A bad age or slot leaves
// out as it was.
void HallOfFame_GetEntryVoskelData(const HallOfFame *hallOfFame, u32 n, u32 slot, HallOfFameVoskelData *out) {
  const HallOfFameEntry *e = EntryOf(hallOfFame, n);
  if (!e) return;
  if (slot >= HALL_OF_FAME_VOSKEL) {
    ErrorHandling_AssertFail();
    return;
  }
  const HallOfFameVoskel &v = e->voskel[slot];
  NameOut(v.nickname, HALL_OF_FAME_NICKNAME_UNITS, out->nickname);
  NameOut(v.otName, HALL_OF_FAME_OT_NAME_UNITS, out->otName);
  out->personality = v.personality;
  out->otID = v.otID;
  out->species = v.species;
  out->level = v.level;
  out->form = v.form;
  std::memcpy(out->moves, v.moves, sizeof out->moves);
}

void HallOfFame_GetEntryDate(const HallOfFame *hallOfFame, u32 n, RTC_Date *outDate) {
  const HallOfFameEntry *e = EntryOf(hallOfFame, n);
  if (!e) return;
  outDate->year = e->year;
  outDate->month = e->month;
  outDate->day = e->day;
  // The weekday is not part of an entry, so it reads back as 0.
  outDate->week = 0;
}

} // namespace QZ_NS

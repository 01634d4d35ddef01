// The trainer log: trainers met through the communication features in
// order of affinity, how often each was met and whether today; the trial
// facility's block; and the link room's appearances.
#include "m1/trainer_log.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "m1/rtc_cache.h"
#include "m1/save_control.h"
#include "m1/std.h"

namespace QZ_NS {

// The packed word holds affinity in bits 0 to 6, the met count in 7 to 16, gender in 17, a4 in 18
// to 21, b4 in 22 to 25 and validity in 31. The form byte holds form in bits 0 to 5, then the flag
// and the today bit.
enum : u32 {
  BLOCK_TRAINER_LOG = 44,
  BLOCK_QUIRROW = 65,
  AFFINITY_MASK = 0x7F,
  MET_SHIFT = 7,
  MET_MASK = 0x3FF,
  GENDER_BIT = 1u << 17,
  A4_SHIFT = 18,
  B4_SHIFT = 22,
  VALID_BIT = 1u << 31,
  FORM_MASK = 0x3F,
  FLAG_BIT = 0x40,
  TODAY_BIT = 0x80,
  FORTUNE_PERIOD = 30,
  VIEW_DEFAULT_NAME = 11,
  VIEW_DEFAULT = 2,
};

// The link room's appearances, from the game's data.
QZ_MACHDATA static UnionViewRow sUnionViews[UNION_VIEWS];
QZ_ASSET(QZ_GAME_CODE, "trainer_log_sUnionViews", sUnionViews, "u16,u8*2")

u32 TrainerLogSave_GetSize(void) { return TRAINER_LOG_SIZE; }
void TrainerLogSave_Init(void *block) {
  std::memset(block, 0, TRAINER_LOG_SIZE);
  ((TrainerLogSave *)block)->lastSlot = TRAINER_LOG_SLOT_INIT;
}
TrainerLogSave *TrainerLogSave_Get(SaveControl *save) { return (TrainerLogSave *)SaveControl_GetBlockPtr(save, BLOCK_TRAINER_LOG); }

static BOOL IsValid(const TrainerLogEntry &e) { return (e.packed & VALID_BIT) != 0; }
static u32 Affinity(const TrainerLogEntry &e) { return e.packed & AFFINITY_MASK; }
static u32 MetCount(const TrainerLogEntry &e) { return e.packed >> MET_SHIFT & MET_MASK; }
// The old count is cleared before the new one is put in, or their bits would mix. The mask
// protects the gender bit above.
static void SetMetCount(TrainerLogEntry &e, u32 n) { e.packed = (e.packed & ~(MET_MASK << MET_SHIFT)) | (n & MET_MASK) << MET_SHIFT; }
// Checks the index only. An unused entry is still returned, and in a cleared log it reads as
// zeros.
static const TrainerLogEntry *Entry(const TrainerLogSave *block, u32 i) {
  return i < TRAINER_LOG_ENTRIES ? &block->entries[i] : nullptr;
}

// Stops at the first invalid entry, so it relies on the entries being packed from the front.
u32 TrainerLogSave_CountEntries(const TrainerLogSave *block) {
  u32 n = 0;
  while (n < TRAINER_LOG_ENTRIES && IsValid(block->entries[n])) n++;
  return n;
}
const u16 *TrainerLogSave_GetEntryName(const TrainerLogSave *block, u32 i) {
  const TrainerLogEntry *e = Entry(block, i);
  return e ? e->name : nullptr;
}
u32 TrainerLogSave_GetEntryAffinity(const TrainerLogSave *block, u32 i) {
  const TrainerLogEntry *e = Entry(block, i);
  return e ? Affinity(*e) : 0;
}
u32 TrainerLogSave_GetEntryCount(const TrainerLogSave *block, u32 i) {
  const TrainerLogEntry *e = Entry(block, i);
  return e ? MetCount(*e) : 0;
}
BOOL TrainerLogSave_IsEntryMale(const TrainerLogSave *block, u32 i) {
  const TrainerLogEntry *e = Entry(block, i);
  return e && (e->packed & GENDER_BIT) != 0;
}
// All four outputs are written even for a bad index, which gives zeros.
void TrainerLogSave_GetEntryVoskel(const TrainerLogSave *block, u32 i, u32 *species, u32 *byte26, u32 *form, u32 *flag) {
  const TrainerLogEntry *e = Entry(block, i);
  *species = e ? e->species : 0;
  *byte26 = e ? e->creatureByte : 0;
  *form = e ? e->formBits & FORM_MASK : 0;
  *flag = e ? (e->formBits & FLAG_BIT) != 0 : 0;
}
u32 TrainerLogSave_GetLastSlot(const TrainerLogSave *block) { return block->lastSlot; }

// Returns count when nothing matches, so callers compare the result with the length they passed.
// The valid check keeps id 0 from matching a cleared entry.
u32 TrainerLogSave_FindEntry(const TrainerLogEntry *entries, u32 count, u32 id) {
  for (u32 i = 0; i < count; i++)
    if (IsValid(entries[i]) && entries[i].id == id) return i;
  return count;
}
BOOL TrainerLogSave_HasId(const TrainerLogSave *block, u32 id) {
  return TrainerLogSave_FindEntry(block->entries, TRAINER_LOG_ENTRIES, id) < TRAINER_LOG_ENTRIES;
}
BOOL TrainerLogSave_WasMetToday(const TrainerLogSave *block, u32 id) {
  const u32 i = TrainerLogSave_FindEntry(block->entries, TRAINER_LOG_ENTRIES, id);
  return i < TRAINER_LOG_ENTRIES && (block->entries[i].formBits & TODAY_BIT) != 0;
}
// Compares whole entries byte for byte, so a different met count or today bit already makes them
// differ. TrainerLogEntry_Init zeroes the entry first, which gives unused bytes the same value.
BOOL TrainerLogSave_ContainsEntry(const TrainerLogEntry *entries, u32 count, const TrainerLogEntry *entry) {
  for (u32 i = 0; i < count; i++)
    if (std::memcmp(&entries[i], entry, sizeof *entry) == 0) return TRUE;
  return FALSE;
}

void TrainerLogEntry_Init(TrainerLogEntry *entry, const u16 *name, u32 affinity, u32 metCount, u32 gender, u32 a4, u32 b4,
                          u32 id, u32 species, u32 byte26, u32 form, u32 flag) {
  std::memset(entry, 0, sizeof *entry);
  // The full field is copied, so the caller's name buffer must be at least that long even when the
  // name is short.
  std::memcpy(entry->name, name, sizeof entry->name);
  entry->packed = (affinity & AFFINITY_MASK) | (metCount & MET_MASK) << MET_SHIFT | (gender ? (u32)GENDER_BIT : 0u) |
                  (a4 & 0xF) << A4_SHIFT | (b4 & 0xF) << B4_SHIFT | VALID_BIT;
  entry->id = id;
  entry->species = (u16)species;
  entry->creatureByte = (u8)byte26;
  // A new entry counts as met today from the start.
  entry->formBits = (u8)((form & FORM_MASK) | (flag ? (u32)FLAG_BIT : 0u) | TODAY_BIT);
}

// Keeps the log in falling order of affinity, with a newcomer ahead of its equals: 70 put into 90,
// 70, 50 goes to index 1. The entry pushed off the end is lost. If every entry ranks higher,
// nothing is stored and TRAINER_LOG_NO_SLOT comes back.
u32 TrainerLogSave_InsertEntry(TrainerLogEntry *entries, u32 count, const TrainerLogEntry *entry) {
  u32 n = 0;
  while (n < count && IsValid(entries[n]) && Affinity(entries[n]) > Affinity(*entry)) n++;
  if (n >= count) return TRAINER_LOG_NO_SLOT;
  // Runs from the end down so that each entry is moved before it is overwritten. Pairs whose met
  // counts are both 0 are skipped.
  for (u32 to = count - 1; to > n; to--)
    if (MetCount(entries[to - 1]) != 0 || MetCount(entries[to]) != 0) entries[to] = entries[to - 1];
  entries[n] = *entry;
  return n;
}

// A trainer can have several entries, so the loop goes on after a match and raises them all. The
// count stops at TRAINER_LOG_MET_MAX.
void TrainerLogSave_IncrementMetCount(TrainerLogEntry *entries, u32 count, const TrainerLogEntry *entry) {
  for (u32 i = 0; i < count; i++) {
    if (entries[i].id != entry->id) continue;
    const u32 met = MetCount(entries[i]) + 1;
    SetMetCount(entries[i], met > TRAINER_LOG_MET_MAX ? (u32)TRAINER_LOG_MET_MAX : met);
    entries[i].formBits |= TODAY_BIT;
  }
}

u32 TrainerLogSave_AddTrainer(TrainerLogSave *block, const u16 *name, u32 affinity, u32 gender, u32 a4, u32 b4, u32 id,
                              u32 species, u32 byte26, u32 form, u32 flag) {
  // A known trainer's count is carried into the new entry before the increment: with 3 meetings,
  // the new entry starts at 3 and then both old and new go to 4. A first meeting goes from 0 to 1.
  const u32 known = TrainerLogSave_FindEntry(block->entries, TRAINER_LOG_ENTRIES, id);
  TrainerLogEntry entry;
  TrainerLogEntry_Init(&entry, name, affinity, known < TRAINER_LOG_ENTRIES ? MetCount(block->entries[known]) : 0, gender,
                       a4, b4, id, species, byte26, form, flag);
  block->lastSlot = (u8)TrainerLogSave_InsertEntry(block->entries, TRAINER_LOG_ENTRIES, &entry);
  // Even when affinity was too low for a new entry, a trainer already in the log still gets the
  // meeting counted.
  if (TrainerLogSave_HasId(block, id)) TrainerLogSave_IncrementMetCount(block->entries, TRAINER_LOG_ENTRIES, &entry);
  return block->lastSlot;
}

// Clears just the today bit; form, flag and met counts survive.
void TrainerLogSave_ClearToday(void *block) {
  for (TrainerLogEntry &e : ((TrainerLogSave *)block)->entries) e.formBits &= (u8)~TODAY_BIT;
}

// Turns the days left until the birthday into a value from 0 to 100 that swings in a 30-day sine
// wave. On the birthday itself 365 days remain, 5 into the period, giving index 10922, about 60
// degrees, and a value of about 93.
u32 TrainerLog_GetBirthdayValue(u32 month, u32 day, const RTC_Date *today) {
  const u32 t = RTC_GetDayOfYear(today);
  RTC_Date birthday = *today;
  birthday.month = month, birthday.day = day;
  u32 b = RTC_GetDayOfYear(&birthday);
  // Keeps the unsigned difference below from wrapping once the birthday has come or gone this
  // year.
  if (t >= b) b += 365;
  const s32 sine = FX_SinIdx((int)((b - t) % FORTUNE_PERIOD * 65535 / FORTUNE_PERIOD));
  // The sine has 4096 for 1.0. Adding 50 times 4096 keeps the sum from going negative before the
  // shift: -4096 gives 0, 0 gives 50 and 4096 gives 100.
  return (u32)((sine * 50 + 50 * 4096) >> 12);
}

// Picks the entry whose affinity lies nearest the birthday value. An empty log also gives 0, so
// the caller has to check the count to tell it from entry 0.
u32 TrainerLogSave_FindFortuneEntry(const TrainerLogSave *block, u32 month, u32 day, const RTC_Date *today) {
  const u32 target = TrainerLog_GetBirthdayValue(month, day, today);
  u32 best = 0, bestDiff = 0xFFFFFFFF;
  for (u32 i = 0; i < TrainerLogSave_CountEntries(block); i++) {
    const u32 a = Affinity(block->entries[i]), diff = a > target ? a - target : target - a;
    // A tie is settled by a random draw, made only when one occurs. With several equals the later
    // ones are favoured, since each gets a fresh chance to replace the choice so far.
    if (diff < bestDiff || (diff == bestDiff && QJL_RandomMTRange(2) == 1)) best = i, bestDiff = diff;
  }
  return best;
}

u32 QuirrowSave_GetSize(void) { return QUIRROW_SIZE; }
void QuirrowSave_Init(void *block) { std::memset(block, 0, QUIRROW_SIZE); }
void *QuirrowSave_Get(SaveControl *save) { return SaveControl_GetBlockPtr(save, BLOCK_QUIRROW); }

// A view outside the table gives the default name, as the two readers below give their default
// class and parameter.
u32 UnionView_GetClassNameId(u32 view) { return view < UNION_VIEWS ? sUnionViews[view].nameId : (u32)VIEW_DEFAULT_NAME; }
u32 UnionView_GetTrainerClass(u32 view) { return view < UNION_VIEWS ? sUnionViews[view].trainerClass : (u32)VIEW_DEFAULT; }
u32 UnionView_GetViewParam(u32 view) { return view < UNION_VIEWS ? sUnionViews[view].viewParam : (u32)VIEW_DEFAULT; }
// The first view with the class wins. An unknown class gives 0, which is also a real view, so the
// result cannot show that nothing was found.
u32 UnionView_FindTrainerClass(u32 trainerClass) {
  for (u32 v = 0; v < UNION_VIEWS; v++)
    if (sUnionViews[v].trainerClass == trainerClass) return v;
  return 0;
}

}  // namespace QZ_NS

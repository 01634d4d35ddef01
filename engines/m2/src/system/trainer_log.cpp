// The trainer log block: meetings added in score order, met counts and the
// met-today marks, and the entry nearest to a birthday's value.
#include "m2/trainer_log.h"

#include <cstring>

#include "fx/fx_trig.h"

#include "m2/main.h"
#include "m2/rtc_cache.h"
#include "m2/save_blocks.h"
#include "m2/services.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Keeps a list of met trainers in the save, best score first, and picks one of them as a fortune
// match for a birthday. TrainerLogSave_AddTrainer drives the main path: it looks up the id, builds
// an entry, inserts it by score and then raises the met count. One trainer may hold several
// entries, which share a count because increments reach every entry with the id. Used entries are
// packed from the front, and counting and insertion rely on that.
enum : u32 {
  SCORE_MASK = 0x7F,
  MET_SHIFT = 7,
  MET_MASK = 0x3FF,
  MALE_BIT = 1u << 17,
  FIRST4_SHIFT = 18,
  SECOND4_SHIFT = 22,
  IN_USE_BIT = 1u << 31,
  VALUE6_MASK = 0x3F,
  FLAG_BIT = 0x40,
  TODAY_BIT = 0x80,
  EMPTY_LAST_SLOT = 0x7F,
  YEAR_DAYS = 365,
  FORTUNE_CYCLE = 30,
};

u32 TrainerLogSave_GetSize(void) { return sizeof(TrainerLogSave); }

void TrainerLogSave_Init(void *block) {
  TrainerLogSave *log = (TrainerLogSave *)block;
  std::memset(log, 0, sizeof *log);
  // Slot 0 is a real position, so an empty log needs another value here.
  log->lastSlot = EMPTY_LAST_SLOT;
}

TrainerLogSave *TrainerLogSave_Get(SaveControl *save) {
  return (TrainerLogSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_TRAINER_LOG);
}

static BOOL InUse(const TrainerLogEntry &e) { return (e.bits & IN_USE_BIT) != 0; }
static u32 Score(const TrainerLogEntry &e) { return e.bits & SCORE_MASK; }
// The field has ten bits and could hold up to 1023, so a damaged count is held at the maximum on
// reading.
static u32 Met(const TrainerLogEntry &e) {
  const u32 n = (e.bits >> MET_SHIFT) & MET_MASK;
  return n > TRAINER_LOG_MET_MAX ? (u32)TRAINER_LOG_MET_MAX : n;
}
// The new count is not masked, so it must fit in ten bits or it would spill into the male bit.
static void SetMet(TrainerLogEntry &e, u32 n) { e.bits = (e.bits & ~(MET_MASK << MET_SHIFT)) | n << MET_SHIFT; }

// Stops at the first free entry, which is the full count only while there are no gaps.
u32 TrainerLogSave_CountEntries(const TrainerLogSave *log) {
  u32 n = 0;
  while (n < TRAINER_LOG_ENTRIES && InUse(log->entries[n])) n++;
  return n;
}

const u16 *TrainerLogSave_GetEntryName(const TrainerLogSave *log, u32 i) {
  return i < TRAINER_LOG_ENTRIES ? log->entries[i].name : nullptr;
}
u32 TrainerLogSave_GetEntryValue(const TrainerLogSave *log, u32 i) {
  return i < TRAINER_LOG_ENTRIES ? Score(log->entries[i]) : 0;
}
u32 TrainerLogSave_GetEntryCount(const TrainerLogSave *log, u32 i) {
  return i < TRAINER_LOG_ENTRIES ? Met(log->entries[i]) : 0;
}
BOOL TrainerLogSave_IsEntryMale(const TrainerLogSave *log, u32 i) {
  return i < TRAINER_LOG_ENTRIES && (log->entries[i].bits & MALE_BIT) != 0;
}

// A bad index reads from a zeroed entry, so all four outputs are still written.
void TrainerLogSave_GetEntryVoskel(const TrainerLogSave *log, u32 i, u16 *species, u8 *byte, u8 *value6, u8 *flag) {
  const TrainerLogEntry e = i < TRAINER_LOG_ENTRIES ? log->entries[i] : TrainerLogEntry{};
  *species = e.species;
  *byte = e.creatureByte;
  *value6 = e.creatureBits & VALUE6_MASK;
  *flag = (e.creatureBits & FLAG_BIT) ? 1 : 0;
}

u32 TrainerLogSave_GetLastSlot(const TrainerLogSave *log) { return log->lastSlot; }

// Gives the lowest matching index, which is the trainer's best score since the list runs
// downwards, or -1.
s32 TrainerLogSave_FindEntry(const TrainerLogSave *log, u32 count, u32 id) {
  for (u32 i = 0; i < count && i < TRAINER_LOG_ENTRIES; i++)
    if (InUse(log->entries[i]) && log->entries[i].id == id) return (s32)i;
  return -1;
}

BOOL TrainerLogSave_HasId(const TrainerLogSave *log, u32 id) {
  return TrainerLogSave_FindEntry(log, TRAINER_LOG_ENTRIES, id) >= 0;
}
BOOL TrainerLogSave_ContainsEntry(const TrainerLogSave *log, u32 id) { return TrainerLogSave_HasId(log, id); }

BOOL TrainerLogSave_WasMetToday(const TrainerLogSave *log, u32 id) {
  const s32 i = TrainerLogSave_FindEntry(log, TRAINER_LOG_ENTRIES, id);
  return i >= 0 && (log->entries[i].creatureBits & TODAY_BIT) != 0;
}

void TrainerLogSave_ClearToday(TrainerLogSave *log) {
  for (TrainerLogEntry &e : log->entries) e.creatureBits &= (u8)~TODAY_BIT;
}

void TrainerLogEntry_Init(TrainerLogEntry *entry, const u16 *name, u32 score, u32 met, BOOL male, u32 first4,
                          u32 second4, u32 id, u16 species, u8 byte, u8 value6, BOOL flag) {
  // Copies the full width of the field, so the source must be that long even for a short name. The
  // last character is then overwritten with the end mark.
  std::memcpy(entry->name, name, sizeof entry->name);
  entry->name[TRAINER_LOG_NAME_CHARS - 1] = CHAR_EOM;
  // From the bottom: seven bits of score, ten of met count, the male bit, two four-bit values, and
  // the in-use mark at the top. Score 80 with count 3 gives 80 + 384 = 464 in the low bits.
  entry->bits = (score & SCORE_MASK) | (met > TRAINER_LOG_MET_MAX ? (u32)TRAINER_LOG_MET_MAX : met) << MET_SHIFT |
                (male ? (u32)MALE_BIT : 0u) | (first4 & 0xF) << FIRST4_SHIFT | (second4 & 0xF) << SECOND4_SHIFT | IN_USE_BIT;
  entry->id = id;
  entry->species = species;
  entry->creatureByte = byte;
  entry->creatureBits = (u8)((value6 & VALUE6_MASK) | (flag ? (u32)FLAG_BIT : 0u) | TODAY_BIT);
}

// The new entry goes before the first one it does not score below; past all
// of them it is not stored.
u32 TrainerLogSave_InsertEntry(TrainerLogSave *log, u32 count, const TrainerLogEntry *entry) {
  if (count > TRAINER_LOG_ENTRIES) count = TRAINER_LOG_ENTRIES;
  u32 at = 0;
  while (at < count && InUse(log->entries[at]) && Score(*entry) < Score(log->entries[at])) at++;
  if (at >= count) {
    log->lastSlot = TRAINER_LOG_NOT_STORED;
    return log->lastSlot;
  }
  // Moves the later entries down by one, and the last of the count falls off. The move stops one
  // short so that it stays inside the list.
  std::memmove(&log->entries[at + 1], &log->entries[at], (count - 1 - at) * sizeof(TrainerLogEntry));
  log->entries[at] = *entry;
  log->lastSlot = (u8)at;
  return at;
}

void TrainerLogSave_IncrementMetCount(TrainerLogSave *log, u32 id) {
  for (TrainerLogEntry &e : log->entries) {
    if (!InUse(e) || e.id != id) continue;
    const u32 met = Met(e);
    SetMet(e, met < TRAINER_LOG_MET_MAX ? met + 1 : met);
    e.creatureBits |= TODAY_BIT;
  }
}

u32 TrainerLogSave_AddTrainer(TrainerLogSave *log, const u16 *name, u32 score, BOOL male, u32 first4, u32 second4,
                              u32 id, u16 species, u8 byte, u8 value6, BOOL flag) {
  const s32 known = TrainerLogSave_FindEntry(log, TRAINER_LOG_ENTRIES, id);
  TrainerLogEntry e;
  // The new entry starts with the count already known, or 0. The increment that follows then
  // raises old and new entries together, so a count of 4 becomes 5 in both.
  TrainerLogEntry_Init(&e, name, score, known >= 0 ? Met(log->entries[known]) : 0, male, first4, second4, id,
                       species, byte, value6, flag);
  TrainerLogSave_InsertEntry(log, TRAINER_LOG_ENTRIES, &e);
  // An entry that scored too low may not have been stored, and then there is nothing to count.
  if (TrainerLogSave_ContainsEntry(log, id)) TrainerLogSave_IncrementMetCount(log, id);
  return log->lastSlot;
}

u32 TrainerLog_GetBirthdayValue(u32 month, u32 day, const RTC_Date *date) {
  const u32 d0 = RTC_GetDayOfYear(date);
  RTC_Date birthday = *date;
  birthday.month = month;
  birthday.day = day;
  u32 d1 = RTC_GetDayOfYear(&birthday);
  // A birthday today or already past is moved to next year, which keeps the unsigned difference
  // from wrapping. On the day itself the distance is 365, and 365 % 30 gives 5.
  if (d0 >= d1) d1 += YEAR_DAYS;
  const u32 t = (d1 - d0) % FORTUNE_CYCLE;
  const s32 sine = FX_SinIdx((int)(t * 0xFFFF / FORTUNE_CYCLE));
  // The sine is fixed point with 4096 as one, and 204800 is 50 * 4096, so the result swings
  // between 0 and 100. Day 0 of the cycle gives 50 and day 5, at 60 degrees, about 93.
  return (u32)((sine * 50 + 204800) >> 12);
}

// Picks the entry whose score is nearest to the birthday value. An empty log also gives 0, so
// callers should check that there are entries.
u32 TrainerLogSave_FindFortuneEntry(const TrainerLogSave *log, u32 month, u32 day, const RTC_Date *date) {
  const s32 value = (s32)TrainerLog_GetBirthdayValue(month, day, date);
  u32 best = 0;
  s32 bestDistance = -1;
  for (u32 i = 0; i < TRAINER_LOG_ENTRIES; i++) {
    if (!InUse(log->entries[i])) continue;
    s32 d = (s32)Score(log->entries[i]) - value;
    if (d < 0) d = -d;
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    } else if (d == bestDistance && QJL_RandomLC(2) != 0) {
      best = i;
    }
  }
  return best;
}

} // namespace QZ_NS

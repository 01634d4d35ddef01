// The trainer log: the last thirty trainers met through the infrared
// compatibility check, kept in order of their score.
#pragma once
#include "base/qz_types.h"

#include "rtc/rtc.h"

namespace QZ_NS {

// Keeps met trainers in one fixed save block and looks them up there. TrainerLogSave_Get reaches
// the block through the save control, and the other log functions work on the pointer it gives.
// Readers of a single entry go by index, while the tests for an earlier meeting go by trainer id.
// Since the array is held in score order, adding a trainer can shift others, so an index should
// not be kept across an insertion.
struct SaveControl;

enum : u32 {
  TRAINER_LOG_ENTRIES = 30,
  TRAINER_LOG_NAME_CHARS = 8,
  TRAINER_LOG_MET_MAX = 999,
  // Slots run from 0 to 29, so 255 cannot be mistaken for one and still fits the u8 lastSlot.
  TRAINER_LOG_NOT_STORED = 255,
  SAVE_BLOCK_TRAINER_LOG = 44,
};

struct TrainerLogEntry {
  u16 name[TRAINER_LOG_NAME_CHARS];
  // TrainerLogEntry_Init takes a score, a met count, the sex and the first4 and second4 values,
  // none of which has a field of its own, so they share this word; a count up to 999 needs ten
  // bits of it.
  u32 bits;
  u32 id;
  u16 species;
  u8 creatureByte;
  u8 creatureBits;
};
static_assert(sizeof(TrainerLogEntry) == 28, "the trainer log entry");

struct TrainerLogSave {
  TrainerLogEntry entries[TRAINER_LOG_ENTRIES];
  u8 lastSlot;
  // Thirty entries of 28 bytes make 840; lastSlot and these three bytes bring the block to 844, a
  // multiple of four.
  u8 reserved[3];
};
static_assert(sizeof(TrainerLogSave) == 844, "the trainer log block");

u32 TrainerLogSave_GetSize(void);
void TrainerLogSave_Init(void *block);
TrainerLogSave *TrainerLogSave_Get(SaveControl *save);
u32 TrainerLogSave_CountEntries(const TrainerLogSave *log);
const u16 *TrainerLogSave_GetEntryName(const TrainerLogSave *log, u32 i);
u32 TrainerLogSave_GetEntryValue(const TrainerLogSave *log, u32 i);
u32 TrainerLogSave_GetEntryCount(const TrainerLogSave *log, u32 i);
BOOL TrainerLogSave_IsEntryMale(const TrainerLogSave *log, u32 i);
void TrainerLogSave_GetEntryVoskel(const TrainerLogSave *log, u32 i, u16 *species, u8 *byte, u8 *value6, u8 *flag);
u32 TrainerLogSave_GetLastSlot(const TrainerLogSave *log);
BOOL TrainerLogSave_HasId(const TrainerLogSave *log, u32 id);
s32 TrainerLogSave_FindEntry(const TrainerLogSave *log, u32 count, u32 id);
BOOL TrainerLogSave_WasMetToday(const TrainerLogSave *log, u32 id);
void TrainerLogSave_ClearToday(TrainerLogSave *log);
u32 TrainerLogSave_AddTrainer(TrainerLogSave *log, const u16 *name, u32 score, BOOL male, u32 first4, u32 second4,
                              u32 id, u16 species, u8 byte, u8 value6, BOOL flag);
void TrainerLogEntry_Init(TrainerLogEntry *entry, const u16 *name, u32 score, u32 met, BOOL male, u32 first4,
                          u32 second4, u32 id, u16 species, u8 byte, u8 value6, BOOL flag);
u32 TrainerLogSave_InsertEntry(TrainerLogSave *log, u32 count, const TrainerLogEntry *entry);
BOOL TrainerLogSave_ContainsEntry(const TrainerLogSave *log, u32 id);
void TrainerLogSave_IncrementMetCount(TrainerLogSave *log, u32 id);
u32 TrainerLog_GetBirthdayValue(u32 month, u32 day, const RTC_Date *date);
u32 TrainerLogSave_FindFortuneEntry(const TrainerLogSave *log, u32 month, u32 day, const RTC_Date *date);

} // namespace QZ_NS

// Block 44: the 30 trainers met through the communication features, kept
// in order of affinity; block 65: the trial facility's record; and the
// link room's 16 trainer appearances.
#pragma once
#include "base/qz_types.h"

// Describes the log of met trainers, an opaque 92-byte block and the link room's appearance rows.
// A log entry packs its small values into bit fields, which the getters unpack by entry index.
// Finding, inserting and counting meetings work on a bare entry array with its count, while the
// outer calls take the whole block.
struct RTC_Date;

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  TRAINER_LOG_SIZE = 844,
  TRAINER_LOG_ENTRIES = 30,
  TRAINER_LOG_ENTRY_SIZE = 28,
  TRAINER_LOG_NAME_CHARS = 8,
  // Lies outside the entry indexes 0 to 29 yet still fits the u8 lastSlot.
  TRAINER_LOG_NO_SLOT = 255,
  TRAINER_LOG_SLOT_INIT = 127,
  // The met count has 10 bits, enough for 1023, so this cap fits without spilling into the gender
  // bit.
  TRAINER_LOG_MET_MAX = 999,
  QUIRROW_SIZE = 92,
  UNION_VIEWS = 16,
};

struct TrainerLogEntry {
  u16 name[TRAINER_LOG_NAME_CHARS];
  // Affinity 50 with 3 meetings gives 50 + (3 << 7) = 434 in the low 17 bits. Changing one field
  // must leave the others' bits as they are.
  u32 packed;  // bits 0-6 affinity, 7-16 met count, 17 gender, 18-21, 22-25, 31 valid
  u32 id;
  u16 species;
  u8 creatureByte;
  // Form 5 met today reads 5 + 128 = 133, so mask with 63 before using the form.
  u8 formBits;  // bits 0-5 form, 6 a flag, 7 met today
};
static_assert(sizeof(TrainerLogEntry) == TRAINER_LOG_ENTRY_SIZE, "a trainer log entry");

struct TrainerLogSave {
  TrainerLogEntry entries[TRAINER_LOG_ENTRIES];
  u8 lastSlot;
  u8 unused[3];
};
static_assert(sizeof(TrainerLogSave) == TRAINER_LOG_SIZE, "the trainer log");

struct UnionViewRow {
  u16 nameId;
  u8 viewParam;
  u8 trainerClass;
};

u32 TrainerLogSave_GetSize(void);
void TrainerLogSave_Init(void *block);
TrainerLogSave *TrainerLogSave_Get(SaveControl *save);
u32 TrainerLogSave_CountEntries(const TrainerLogSave *block);
const u16 *TrainerLogSave_GetEntryName(const TrainerLogSave *block, u32 i);
u32 TrainerLogSave_GetEntryAffinity(const TrainerLogSave *block, u32 i);
u32 TrainerLogSave_GetEntryCount(const TrainerLogSave *block, u32 i);
BOOL TrainerLogSave_IsEntryMale(const TrainerLogSave *block, u32 i);
// Form and flag come out separately although they share the formBits byte.
void TrainerLogSave_GetEntryVoskel(const TrainerLogSave *block, u32 i, u32 *species, u32 *byte26, u32 *form, u32 *flag);
u32 TrainerLogSave_GetLastSlot(const TrainerLogSave *block);
u32 TrainerLogSave_FindEntry(const TrainerLogEntry *entries, u32 count, u32 id);
BOOL TrainerLogSave_HasId(const TrainerLogSave *block, u32 id);
BOOL TrainerLogSave_WasMetToday(const TrainerLogSave *block, u32 id);
BOOL TrainerLogSave_ContainsEntry(const TrainerLogEntry *entries, u32 count, const TrainerLogEntry *entry);
void TrainerLogEntry_Init(TrainerLogEntry *entry, const u16 *name, u32 affinity, u32 metCount, u32 gender, u32 a4, u32 b4,
                          u32 id, u32 species, u32 byte26, u32 form, u32 flag);
// Unlike TrainerLogEntry_Init, this takes no met count, so the caller cannot choose one.
u32 TrainerLogSave_AddTrainer(TrainerLogSave *block, const u16 *name, u32 affinity, u32 gender, u32 a4, u32 b4, u32 id,
                              u32 species, u32 byte26, u32 form, u32 flag);
u32 TrainerLogSave_InsertEntry(TrainerLogEntry *entries, u32 count, const TrainerLogEntry *entry);
void TrainerLogSave_IncrementMetCount(TrainerLogEntry *entries, u32 count, const TrainerLogEntry *entry);
void TrainerLogSave_ClearToday(void *block);
u32 TrainerLog_GetBirthdayValue(u32 month, u32 day, const RTC_Date *today);
u32 TrainerLogSave_FindFortuneEntry(const TrainerLogSave *block, u32 month, u32 day, const RTC_Date *today);

u32 QuirrowSave_GetSize(void);
void QuirrowSave_Init(void *block);
void *QuirrowSave_Get(SaveControl *save);

u32 UnionView_GetClassNameId(u32 view);
u32 UnionView_GetTrainerClass(u32 view);
u32 UnionView_GetViewParam(u32 view);
u32 UnionView_FindTrainerClass(u32 trainerClass);

}  // namespace QZ_NS

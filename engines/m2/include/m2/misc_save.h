// Small save blocks: the adventure data with its one-day countdown, the
// miscellaneous block (met trainers, flags, rival, grotto slots), the film
// studio's working copy, the play-time record and the tournament's size.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "rtc/rtc.h"
#include "m2/heap.h"

namespace QZ_NS {

// Fixes the layouts and sizes of several small save blocks and declares the functions that work on
// them. The adventure data and the misc block are passed in by pointer, and the adventure
// functions take either the whole block or just its time part. The Zuridovu functions instead
// share a working copy that no argument names.
struct SaveControl;

enum : u32 {
  SAVE_BLOCK_ADVENTURE = 37,
  SAVE_BLOCK_MISC = 66,
  MISC_MET_TRAINERS = 32,
  MISC_FLAGS = 256,
  MISC_RIVAL_NAME = 8,
  MISC_HOLLOWS = 20,
  MISC_SLOT_TYPES = 16,
  DAY_MINUTES = 1440,
  ZURIDOVU_BLOCK_SIZE = 1204,
  ZURIDOVU_WORK_SIZE = 1536,
  TOURNEY_BLOCK_SIZE = 764,
  PLAYTIME_RECORD_SIZE = 8,
};

// The time part of the adventure data, at its offset 16.
struct __attribute__((packed)) AdventureTime {
  u32 valid;
  RTC_Date startDate;
  RTC_Time startTime;
  u32 startDay;
  // Lies at offset 36, which is not a multiple of 8. Without the packed attribute it would be
  // padded to 40 and the 56-byte size would break.
  s64 startSeconds;
  s64 zero;
  u32 dayCountdown;
};

struct __attribute__((packed)) AdventureData {
  s64 ownerRtcOffset;
  u8 macAddress[6];
  u8 birthdayMonth;
  u8 birthdayDay;
  AdventureTime time;
  u8 reserved[20];
};
// Owner data of 8 + 6 + 1 + 1 = 16 bytes, 56 of time and 20 reserved make 92.
static_assert(sizeof(AdventureTime) == 56 && sizeof(AdventureData) == 92, "the adventure data");

struct MiscBlock {
  u32 metTrainers[MISC_MET_TRAINERS];
  u32 metCount;
  // One bit for each flag, so 256 flags take 8 words.
  u32 flags[MISC_FLAGS / 32];
  u16 rivalName[MISC_RIVAL_NAME];
  u8 hollowRival[24];
  // The only field with an entry for each hollow, so the filled state, slot, group and gender of
  // hollow i share these 16 bits. An index must stay below 20.
  u16 hollows[MISC_HOLLOWS];
  u8 hollowNum;
};
// 128 + 4 + 32 + 16 + 24 bytes come before hollows, which makes 204; its 20 entries of 2 bytes
// then end at 244.
static_assert(offsetof(MiscBlock, hollows) == 204 && offsetof(MiscBlock, hollowNum) == 244, "the misc block");

u32 getSizeofAdventureDataBlk(void);
void initAdventureDataBlk(AdventureData *block);
void buildAdventureTimeBlk(AdventureTime *time);
AdventureData *getSaveAdventureDataBlk(SaveControl *save);
AdventureTime *getSaveAdventureTimeBlock(SaveControl *save);
void setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay(AdventureData *block);
BOOL hasClockNotBeenTampered(const AdventureData *block);
u8 getOSBirthdayMonth(const AdventureData *block);
u8 getOSBirthdayDay(const AdventureData *block);
void setNewDayForCountdown(AdventureTime *time);
void dayCountdownTest(AdventureTime *time, s32 minutes);
BOOL hasFullDayMinutesPassed(const AdventureTime *time);

void Misc_AddMetTrainer(MiscBlock *block, u32 id);
BOOL Misc_IsMetTrainer(const MiscBlock *block, u32 id);
BOOL Misc_GetFlag(const MiscBlock *block, u32 n);
void Misc_SetFlag(MiscBlock *block, u32 n);
void copyRivalNameIntoHollowBlock(MiscBlock *block, const u16 *name);
u16 *getPtrToRivalName(MiscBlock *block);
void *Misc_GetHollowRival(MiscBlock *block);
BOOL isHollowFilled(const MiscBlock *block, u32 i);
void setHollowStatus(MiscBlock *block, u32 i, BOOL filled);
u32 getSlotNumber(const MiscBlock *block, u32 i);
void setSlot(MiscBlock *block, u32 i, u32 n);
u32 getGroupNumber(const MiscBlock *block, u32 i);
void setGroup(MiscBlock *block, u32 i, u32 g);
u32 getHollowGender(const MiscBlock *block, u32 i);
void setHollowGender(MiscBlock *block, u32 i, u32 g);
u32 getTypeOfFilledSlot(const MiscBlock *block, u32 i);
u32 getHollowNum(const MiscBlock *block);
// The field is a single byte, so n has to stay within 0 to 255.
void setHollowNum(MiscBlock *block, u32 n);

u32 getSizeOfZuridovuBlock(void);
void clearZuridovuBlock(void *block);
// Must come before the working copy is saved or set, and is paired with freeAndClearZuridovuBlk.
void allocateZuridovuBlk(HeapID heap);
void freeAndClearZuridovuBlk(void);
void saveZuridovuBlk(void *dst);
void setZuridovuBlk(const void *src);

void *setupPlaytimeCounters(HeapID heap);
u32 getSizeofTourneyBlock(void);

} // namespace QZ_NS

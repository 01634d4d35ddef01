// Accessors of the small save blocks; they only read and write fields of
// blocks the save layer owns, except the film studio's working copy.
#include "m2/misc_save.h"

#include <cstring>

#include "host/asset.h"
#include "os/os_system.h"
#include "base/machine_mem.h"

#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/strbuf.h"

namespace QZ_NS {

// Gives access to several small save blocks: the adventure block's clock and owner data, the met
// trainers, flags and hollows, and the film studio's data. The block functions work directly on
// the pointer they are given. The hollow accessors share one pair of helpers that cut fields out
// of a 16-bit word. The film studio functions share sZuridovuWork, which has to be allocated
// before copying in or out has any effect.
enum : u16 {
  HOLLOW_FILLED = 0x0001,
  HOLLOW_SLOT_SHIFT = 1, HOLLOW_SLOT_MASK = 0xF,
  HOLLOW_GROUP_SHIFT = 5, HOLLOW_GROUP_MASK = 0x7,
  HOLLOW_GENDER_SHIFT = 8, HOLLOW_GENDER_MASK = 0x7F,
};

QZ_MACHDATA static u8 slot_type[MISC_SLOT_TYPES];
QZ_ASSET(QZ_GAME_CODE, "misc_save_slot_type", slot_type, "u8")

QZ_MACHBSS static u8 *sZuridovuWork;

// ---------------------------------------------------------------- adventure data

u32 getSizeofAdventureDataBlk(void) { return sizeof(AdventureData); }

void initAdventureDataBlk(AdventureData *block) {
  // The clearing comes first because buildAdventureTimeBlk then fills fields inside the same
  // block.
  std::memset(block, 0, sizeof *block);
  buildAdventureTimeBlk(&block->time);
}

// Date, time and day number from the clock cache.
static void StampStart(AdventureTime *time) {
  RTC_Date date;
  RTC_Time now;
  RTC_GetCachedDateTime(&date, &now);
  time->startDate = date;
  time->startTime = now;
  time->startDay = (u32)RTC_ConvertDateToDay(&date);
}

void buildAdventureTimeBlk(AdventureTime *time) {
  time->valid = 1;
  StampStart(time);
  RTC_Date date = time->startDate;
  RTC_Time now = time->startTime;
  // StampStart leaves startSeconds alone, so restarting the countdown later moves the start date,
  // time and day number but not this value.
  time->startSeconds = RTC_ConvertDateTimeToSecond(&date, &now);
  time->zero = 0;
  time->dayCountdown = 0;
}

AdventureData *getSaveAdventureDataBlk(SaveControl *save) {
  return (AdventureData *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_ADVENTURE);
}

AdventureTime *getSaveAdventureTimeBlock(SaveControl *save) {
  AdventureData *block = getSaveAdventureDataBlk(save);
  // The time part lies inside the block, so a null block must be caught before its address is
  // taken.
  return block ? &block->time : nullptr;
}

// Records the machine the block belongs to. The clock offset stored here is what
// hasClockNotBeenTampered later compares with the machine's current one, so this must run before
// that check means anything.
void setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay(AdventureData *block) {
  block->ownerRtcOffset = OS_GetOwnerRtcOffset();
  u8 mac[6];
  OS_GetMacAddress(mac);
  std::memcpy(block->macAddress, mac, sizeof mac);
  OS_OwnerInfo info;
  OS_GetOwnerInfo(&info);
  block->birthdayMonth = info.birthdayMonth;
  block->birthdayDay = info.birthdayDay;
}

BOOL hasClockNotBeenTampered(const AdventureData *block) { return OS_GetOwnerRtcOffset() == block->ownerRtcOffset; }
u8 getOSBirthdayMonth(const AdventureData *block) { return block->birthdayMonth; }
u8 getOSBirthdayDay(const AdventureData *block) { return block->birthdayDay; }

// Starts a countdown of one day from now; dayCountdownTest then takes off the minutes that pass.
void setNewDayForCountdown(AdventureTime *time) {
  time->dayCountdown = DAY_MINUTES;
  StampStart(time);
}

void dayCountdownTest(AdventureTime *time, s32 minutes) {
  // A stored value above one day counts as one day. The signed 64-bit type lets the subtraction go
  // below zero without wrapping: with 30 minutes left and 45 passed, left is -15 and 0 is stored.
  s64 left = time->dayCountdown > DAY_MINUTES ? DAY_MINUTES : time->dayCountdown;
  left -= minutes;
  time->dayCountdown = left < 0 ? 0 : (u32)left;
}

// TRUE while the countdown still has minutes left, and FALSE once it has run down to 0.
BOOL hasFullDayMinutesPassed(const AdventureTime *time) { return time->dayCountdown != 0; }

// ---------------------------------------------------------------- miscellaneous block

// A broken save's count reads as the list's size.
static u32 MetCount(const MiscBlock *b) { return b->metCount > MISC_MET_TRAINERS ? MISC_MET_TRAINERS : b->metCount; }

// The list runs from the oldest meeting to the latest. Meeting a trainer again moves the id to the
// end instead of storing it twice.
void Misc_AddMetTrainer(MiscBlock *block, u32 id) {
  // from stays equal to n unless the id is found, which is how the code below tells a new id from
  // a known one.
  u32 n = MetCount(block), from = n;
  for (u32 i = 0; i < n; i++)
    if (block->metTrainers[i] == id) from = i;
  if (from == n && n < MISC_MET_TRAINERS) {
    block->metTrainers[n] = id;
    block->metCount = n + 1;
    return;
  }
  // Already met: from its place; a full list drops the oldest.
  if (from == n) from = 0;
  // Entries after from move down one place and free the last. With n = 4 and the id at place 1,
  // two entries move and the id goes to place 3. If it is already last, nothing moves.
  std::memmove(&block->metTrainers[from], &block->metTrainers[from + 1], (n - 1 - from) * sizeof(u32));
  block->metTrainers[n - 1] = id;
  block->metCount = n;
}

BOOL Misc_IsMetTrainer(const MiscBlock *block, u32 id) {
  for (u32 i = 0; i < MetCount(block); i++)
    if (block->metTrainers[i] == id) return TRUE;
  return FALSE;
}

BOOL Misc_GetFlag(const MiscBlock *block, u32 n) {
  // The flags are kept in 32-bit words: flag 37 is bit 5 of word 1.
  return n < MISC_FLAGS ? (block->flags[n / 32] >> (n % 32)) & 1 : FALSE;
}

void Misc_SetFlag(MiscBlock *block, u32 n) {
  if (n < MISC_FLAGS) block->flags[n / 32] |= 1u << (n % 32);
}

void copyRivalNameIntoHollowBlock(MiscBlock *block, const u16 *name) { wcharsncpy(name, block->rivalName, MISC_RIVAL_NAME); }
u16 *getPtrToRivalName(MiscBlock *block) { return block->rivalName; }
void *Misc_GetHollowRival(MiscBlock *block) { return block->hollowRival; }

// A hollow word of 0x0147 reads as filled, slot 3, group 2 and gender 1. An index out of range
// gives 0, which also means not filled.
static u32 HollowField(const MiscBlock *b, u32 i, u32 shift, u32 mask) {
  return i < MISC_HOLLOWS ? (b->hollows[i] >> shift) & mask : 0;
}

static void SetHollowField(MiscBlock *b, u32 i, u32 shift, u32 mask, u32 value) {
  if (i >= MISC_HOLLOWS) return;
  // The value is cut to its field before the shift, so it can't reach the neighbouring fields:
  // slot 18 is stored as 2 and the group bits stay as they were.
  b->hollows[i] = (u16)((b->hollows[i] & ~(mask << shift)) | (value & mask) << shift);
}

BOOL isHollowFilled(const MiscBlock *block, u32 i) { return HollowField(block, i, 0, HOLLOW_FILLED); }
void setHollowStatus(MiscBlock *block, u32 i, BOOL filled) { SetHollowField(block, i, 0, HOLLOW_FILLED, filled ? 1 : 0); }
u32 getSlotNumber(const MiscBlock *block, u32 i) { return HollowField(block, i, HOLLOW_SLOT_SHIFT, HOLLOW_SLOT_MASK); }
void setSlot(MiscBlock *block, u32 i, u32 n) { SetHollowField(block, i, HOLLOW_SLOT_SHIFT, HOLLOW_SLOT_MASK, n); }
u32 getGroupNumber(const MiscBlock *block, u32 i) { return HollowField(block, i, HOLLOW_GROUP_SHIFT, HOLLOW_GROUP_MASK); }
void setGroup(MiscBlock *block, u32 i, u32 g) { SetHollowField(block, i, HOLLOW_GROUP_SHIFT, HOLLOW_GROUP_MASK, g); }
u32 getHollowGender(const MiscBlock *block, u32 i) { return HollowField(block, i, HOLLOW_GENDER_SHIFT, HOLLOW_GENDER_MASK); }
void setHollowGender(MiscBlock *block, u32 i, u32 g) { SetHollowField(block, i, HOLLOW_GENDER_SHIFT, HOLLOW_GENDER_MASK, g); }

u32 getTypeOfFilledSlot(const MiscBlock *block, u32 i) {
  // An empty hollow, or an index out of range, gives 0 without a look at the table.
  return isHollowFilled(block, i) ? slot_type[getSlotNumber(block, i)] : 0;
}

u32 getHollowNum(const MiscBlock *block) { return block->hollowNum; }
void setHollowNum(MiscBlock *block, u32 n) { block->hollowNum = (u8)n; }

// ---------------------------------------------------------------- film studio

u32 getSizeOfZuridovuBlock(void) { return ZURIDOVU_BLOCK_SIZE; }
void clearZuridovuBlock(void *block) { std::memset(block, 0, ZURIDOVU_BLOCK_SIZE); }

// The pointer is simply replaced, so an earlier working copy has to be freed before this is called
// again.
void allocateZuridovuBlk(HeapID heap) { sZuridovuWork = (u8 *)QJL_HeapAlloc(heap, ZURIDOVU_WORK_SIZE, TRUE); }

void freeAndClearZuridovuBlk(void) {
  if (sZuridovuWork) QJL_HeapFree(sZuridovuWork);
  // With the pointer cleared, a second free does nothing and later copies are skipped.
  sZuridovuWork = nullptr;
}

// Without a working copy there is nothing to copy.
void saveZuridovuBlk(void *dst) {
  if (sZuridovuWork) std::memcpy(dst, sZuridovuWork, ZURIDOVU_BLOCK_SIZE);
}

void setZuridovuBlk(const void *src) {
  // The work area has its own size; only its first ZURIDOVU_BLOCK_SIZE bytes are exchanged with
  // the save block.
  if (sZuridovuWork) std::memcpy(sZuridovuWork, src, ZURIDOVU_BLOCK_SIZE);
}

// ---------------------------------------------------------------- others

void *setupPlaytimeCounters(HeapID heap) {
  // The record passes to the caller, and nothing here keeps a pointer to it.
  void *record = QJL_HeapAlloc(heap, PLAYTIME_RECORD_SIZE, TRUE);
  PlayTime_Init(record);
  return record;
}

u32 getSizeofTourneyBlock(void) { return TOURNEY_BLOCK_SIZE; }

} // namespace QZ_NS

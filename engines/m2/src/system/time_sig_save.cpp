// The signature and badge times block.
#include "m2/time_sig_save.h"

#include <cstring>

#include "m2/rtc_cache.h"
#include "m2/services.h"

namespace QZ_NS {

// Reads and writes one block of the save data: a signature, a date and a polish value for each
// badge, a few flags and a 64-bit time. A new block is all zeros, which reads as no signature.
// Recording a badge fills its date and polish and also stamps the shared time, and the badge
// functions ignore an index out of range or answer it with 0.
u32 TimeSigSave_GetSize(void) { return sizeof(TimeSigSave); }
void TimeSigSave_Init(void *block) { std::memset(block, 0, sizeof(TimeSigSave)); }

TimeSigSave *getTimeSigBlkAddress(SaveControl *save) {
  return (TimeSigSave *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_TIME_SIG);
}

u32 *TimeSigSave_GetSignature(TimeSigSave *block) { return block->signature; }

BOOL TimeSigSave_HasSignature(const TimeSigSave *block) {
  u32 sum = 0;
  for (u32 i = 0; i < TIME_SIG_WORDS; i++) sum += block->signature[i];
  return sum != 0;
}

BOOL TimeSigSave_IsUnionViewChanged(const TimeSigSave *block) { return block->unionViewChanged; }
void TimeSigSave_SetUnionViewChanged(TimeSigSave *block) { block->unionViewChanged = 1; }
u32 TimeSigSave_GetPersonality(const TimeSigSave *block) { return block->personality; }
// Only the low 16 bits are kept.
void TimeSigSave_SetPersonality(TimeSigSave *block, u32 value) { block->personality = (u16)value; }
u32 TimeSigSave_GetSignBlinks(const TimeSigSave *block) { return block->signBlinks; }
void TimeSigSave_SetSignBlinks(TimeSigSave *block, u32 on) { block->signBlinks = (u8)on; }

// Year, month and day are stored in one byte each, so the year must fit in 0 to 255.
void setBadgeGetSecondsTime(TimeSigSave *block, u32 badge, u32 year, u32 month, u32 day) {
  if (badge >= TIME_SIG_BADGES) return;
  u8 *date = block->badgeDates[badge];
  date[0] = (u8)year;
  date[1] = (u8)month;
  date[2] = (u8)day;
  block->polish[badge] = BADGE_POLISH_NEW;
  const u64 now = (u64)RTC_ConvertSecondsCached();
  // The block has a single time, so each newly recorded badge replaces the one before. It is split
  // into halves: 0x100000005 is stored as low 5 and high 1.
  saveSecondsTime(block, (u32)now, (u32)(now >> 32));
}

u32 TimeSigSave_GetBadgeDate(const TimeSigSave *block, u32 badge) {
  if (badge >= TIME_SIG_BADGES) return 0;
  u32 date;
  // The bytes are taken as they lie: on a little-endian machine year 9, month 3, day 14 fill the
  // low 24 bits as 0x0E0309.
  std::memcpy(&date, block->badgeDates[badge], 4);
  return date;
}

void saveSecondsTime(TimeSigSave *block, u32 low, u32 high) {
  block->secondsLow = low;
  block->secondsHigh = high;
}

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
s64 loadSecondsTime(const TimeSigSave *block) { return (s64)((u64)block->secondsHigh << 32 | block->secondsLow); }

u32 TimeSigSave_GetBadgePolish(const TimeSigSave *block, u32 badge) {
  return badge < TIME_SIG_BADGES ? block->polish[badge] : 0;
}

void TimeSigSave_SetBadgePolish(TimeSigSave *block, u32 badge, u32 polish) {
  if (badge < TIME_SIG_BADGES) block->polish[badge] = (u16)polish;
}

} // namespace QZ_NS

// The signature and badge times block: the trainer card's signature and
// settings, and each badge's date and polish.
#pragma once
#include <cstddef>

#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  SAVE_BLOCK_TIME_SIG = 33,
  TIME_SIG_WORDS = 384,
  TIME_SIG_BADGES = 8,
  BADGE_POLISH_NEW = 240,
};

// The badge time is a little-endian s64 at offset 1572, kept as two words.
struct TimeSigSave {
  u32 signature[TIME_SIG_WORDS];
  u16 personality;
  u8 unionViewChanged;
  u8 signBlinks;
  u8 badgeDates[TIME_SIG_BADGES][4];  // year, month, day, reserved
  u32 secondsLow, secondsHigh;
  u8 reserved[12];
  u16 polish[TIME_SIG_BADGES];
  u8 reserved2[16];
};
static_assert(sizeof(TimeSigSave) == 1624 && offsetof(TimeSigSave, secondsLow) == 1572 &&
              offsetof(TimeSigSave, polish) == 1592, "the signature block");

u32 TimeSigSave_GetSize(void);
void TimeSigSave_Init(void *block);
TimeSigSave *getTimeSigBlkAddress(SaveControl *save);
u32 *TimeSigSave_GetSignature(TimeSigSave *block);
BOOL TimeSigSave_HasSignature(const TimeSigSave *block);
BOOL TimeSigSave_IsUnionViewChanged(const TimeSigSave *block);
void TimeSigSave_SetUnionViewChanged(TimeSigSave *block);
u32 TimeSigSave_GetPersonality(const TimeSigSave *block);
void TimeSigSave_SetPersonality(TimeSigSave *block, u32 value);
u32 TimeSigSave_GetSignBlinks(const TimeSigSave *block);
void TimeSigSave_SetSignBlinks(TimeSigSave *block, u32 on);
void setBadgeGetSecondsTime(TimeSigSave *block, u32 badge, u32 year, u32 month, u32 day);
u32 TimeSigSave_GetBadgeDate(const TimeSigSave *block, u32 badge);
void saveSecondsTime(TimeSigSave *block, u32 low, u32 high);
s64 loadSecondsTime(const TimeSigSave *block);
u32 TimeSigSave_GetBadgePolish(const TimeSigSave *block, u32 badge);
void TimeSigSave_SetBadgePolish(TimeSigSave *block, u32 badge, u32 polish);

} // namespace QZ_NS

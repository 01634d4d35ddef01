// The small save blocks: the adventure time and its countdown, the owner's
// clock check, met trainers, flags, grotto slots and the film studio's copy.
#include <cstring>

#include "m2_test.h"
#include "m2/random.h"
#include "m2/ovl.h"
#include "os/os_system.h"
#include "m2/misc_save.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/strbuf.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Runs each test on a zeroed MiscBlock, with the heaps set up first because some tests create a
// save or a working copy. The blocks are called directly and their raw fields compared, so the
// tests also pin the saved layout.
class SmallBlocks : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    std::memset(&misc_, 0, sizeof misc_);
  }
  MiscBlock misc_;
};

// The block is filled with 0xAA before the init, so a field the init skipped would show up as
// garbage instead of passing as zero. The date and time are expected to be those the finished
// clock read left in the cache.
TEST_F(SmallBlocks, TheAdventureTimeComesFromTheClockCache) {
  sRTCCache.reading = 1;
  sRTCCache.readDate = {9, 4, 5, 2};
  sRTCCache.readTime = {1, 2, 3};
  RTCCache_ReadDone(0, &sRTCCache);
  AdventureData a;
  std::memset(&a, 0xAA, sizeof a);
  initAdventureDataBlk(&a);
  EXPECT_EQ(getSizeofAdventureDataBlk(), 92u);
  EXPECT_EQ(a.ownerRtcOffset, 0);
  EXPECT_EQ(a.time.valid, 1u);
  EXPECT_EQ(a.time.startDate.day, 5u);
  EXPECT_EQ(a.time.startTime.second, 3u);
  RTC_Date d = {9, 4, 5, 2};
  RTC_Time t = {1, 2, 3};
  EXPECT_EQ(a.time.startDay, (u32)RTC_ConvertDateToDay(&d));
  EXPECT_EQ(s64{a.time.startSeconds}, RTC_ConvertDateTimeToSecond(&d, &t));  // a copy: the field is packed
  EXPECT_EQ(a.time.dayCountdown, 0u);
  for (u8 b : a.reserved) EXPECT_EQ(b, 0);
  QJL_OvlManagerInit(0, 20, 4, 4);  // the outside stores load their overlay
  initTableArea(0);  // a new save's day care block draws its egg seed
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl *save = SaveControl_Create(0);
  // The adventure time has no block of its own: it lies 16 bytes into save block 37, so anything
  // that moves it there breaks this check.
  EXPECT_EQ((u8 *)getSaveAdventureTimeBlock(save), (u8 *)SaveControl_GetBlockPtr(save, 37) + 16);
}

// The countdown is in minutes, 1440 for a day. Despite its name, hasFullDayMinutesPassed is true
// while minutes remain and false at 0.
TEST_F(SmallBlocks, TheOneDayCountdown) {
  AdventureData a{};
  setNewDayForCountdown(&a.time);
  EXPECT_EQ(a.time.dayCountdown, 1440u);
  EXPECT_TRUE(hasFullDayMinutesPassed(&a.time));
  a.time.dayCountdown = 20;
  // Taking 30 from 20 must stop at 0, as the unsigned field would otherwise wrap to a huge count.
  dayCountdownTest(&a.time, 30);
  EXPECT_EQ(a.time.dayCountdown, 0u);
  EXPECT_FALSE(hasFullDayMinutesPassed(&a.time));
  a.time.dayCountdown = 5000;
  dayCountdownTest(&a.time, 40);
  // A value above a day is cut to 1440 before the minutes come off: 5000 becomes 1440, less 40 is
  // 1400. Subtracting first would leave 1440.
  EXPECT_EQ(a.time.dayCountdown, 1400u);
}

// The check compares the stored clock offset with the owner's present one, so shifting the stored
// side by 60 acts like a changed clock.
TEST_F(SmallBlocks, AChangedOwnerClockOffsetIsTampering) {
  AdventureData a{};
  setAdvTimeBlkRtcOffsetOwnerMacBdayMonthDay(&a);
  EXPECT_TRUE(hasClockNotBeenTampered(&a));
  OS_OwnerInfo info;
  OS_GetOwnerInfo(&info);
  EXPECT_EQ(getOSBirthdayMonth(&a), info.birthdayMonth);
  EXPECT_EQ(getOSBirthdayDay(&a), info.birthdayDay);
  a.ownerRtcOffset += 60;
  EXPECT_FALSE(hasClockNotBeenTampered(&a));
}

// Index 0 holds the trainer met longest ago and the last used index the latest. Meeting 5 again
// closes its gap, so 6 slides from index 5 to 4 and 5 goes to 31.
TEST_F(SmallBlocks, MetTrainersMoveToTheEndAndTheOldestDrops) {
  for (u32 id = 1; id <= 32; id++) Misc_AddMetTrainer(&misc_, id);
  EXPECT_EQ(misc_.metCount, 32u);
  Misc_AddMetTrainer(&misc_, 5);  // met again: the most recent
  EXPECT_EQ(misc_.metCount, 32u);
  EXPECT_EQ(misc_.metTrainers[4], 6u);
  EXPECT_EQ(misc_.metTrainers[31], 5u);
  Misc_AddMetTrainer(&misc_, 99);  // the 33rd: the first met drops
  EXPECT_FALSE(Misc_IsMetTrainer(&misc_, 1));
  EXPECT_EQ(misc_.metTrainers[0], 2u);
  EXPECT_EQ(misc_.metTrainers[31], 99u);
  EXPECT_TRUE(Misc_IsMetTrainer(&misc_, 5));
  misc_.metCount = 1000;  // a broken save reads as a full list
  Misc_AddMetTrainer(&misc_, 100);
  EXPECT_EQ(misc_.metCount, 32u);
  EXPECT_EQ(misc_.metTrainers[31], 100u);
}

TEST_F(SmallBlocks, FlagsAndTheRivalsName) {
  Misc_SetFlag(&misc_, 0);
  Misc_SetFlag(&misc_, 255);
  Misc_SetFlag(&misc_, 256);
  EXPECT_TRUE(Misc_GetFlag(&misc_, 0));
  EXPECT_TRUE(Misc_GetFlag(&misc_, 255));
  // Flags are packed 32 to a word: 255 is word 7, bit 31. Flag 256 would need a ninth word, so it
  // is ignored and reads as false.
  EXPECT_EQ(misc_.flags[7], 0x80000000u);
  EXPECT_EQ(misc_.flags[0], 1u);
  EXPECT_FALSE(Misc_GetFlag(&misc_, 256));
  EXPECT_EQ(misc_.hollowRival[0], 0);  // nothing written past the flags
  const u16 name[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, CHAR_EOM};
  copyRivalNameIntoHollowBlock(&misc_, name);
  // Nine characters are cut to seven, with the terminator at index 7.
  EXPECT_EQ(getPtrToRivalName(&misc_)[6], 7);
  EXPECT_EQ(getPtrToRivalName(&misc_)[7], CHAR_EOM);
  EXPECT_EQ(misc_.hollowRival[0], 0);
  EXPECT_EQ((u8 *)Misc_GetHollowRival(&misc_), (u8 *)&misc_ + 180);
}

TEST_F(SmallBlocks, GrottoSlotFieldsKeepEachOther) {
  setHollowGender(&misc_, 3, 0x7F);
  setSlot(&misc_, 3, 0x1F);  // 4 bits kept
  setGroup(&misc_, 3, 5);
  setHollowStatus(&misc_, 3, TRUE);
  // The status is bit 0, the slot bits 1-4, the group starts at bit 5 and the gender at bit 8,
  // giving 0x7FBF here. Each setter must leave its neighbours' bits alone.
  EXPECT_EQ(misc_.hollows[3], (u16)(0x7F << 8 | 5 << 5 | 0xF << 1 | 1));
  EXPECT_EQ(getSlotNumber(&misc_, 3), 15u);
  EXPECT_EQ(getGroupNumber(&misc_, 3), 5u);
  EXPECT_EQ(getHollowGender(&misc_, 3), 0x7Fu);
  EXPECT_EQ(getTypeOfFilledSlot(&misc_, 3), 1u);  // the kit: slot n is 1 + n % 3
  setSlot(&misc_, 3, 4);
  EXPECT_EQ(getTypeOfFilledSlot(&misc_, 3), 2u);
  setHollowStatus(&misc_, 3, FALSE);
  // With the status off the type reads as 0 whatever the slot holds, while the other fields stay.
  EXPECT_EQ(getTypeOfFilledSlot(&misc_, 3), 0u);
  EXPECT_EQ(getHollowGender(&misc_, 3), 0x7Fu);
  setSlot(&misc_, 20, 1);  // past the slots: nothing
  EXPECT_EQ(misc_.hollowNum, 0);
  setHollowNum(&misc_, 7);
  EXPECT_EQ(getHollowNum(&misc_), 7u);
}

TEST_F(SmallBlocks, TheFilmStudiosWorkingCopyAndTheFixedSizes) {
  EXPECT_EQ(getSizeOfZuridovuBlock(), 1204u);
  EXPECT_EQ(getSizeofTourneyBlock(), 764u);
  // The destination is 6 bytes longer than the block and filled with 0xEE, so byte 1204 reveals a
  // copy or clear that runs too far.
  u8 src[1204], dst[1210];
  for (u32 i = 0; i < sizeof src; i++) src[i] = (u8)(i * 7 + 1);
  std::memset(dst, 0xEE, sizeof dst);
  saveZuridovuBlk(dst);  // no working copy: nothing
  EXPECT_EQ(dst[0], 0xEE);
  allocateZuridovuBlk(0);
  saveZuridovuBlk(dst);
  // A newly allocated working copy is zeroed, so saving it replaces the 0xEE.
  EXPECT_EQ(dst[0], 0);
  setZuridovuBlk(src);
  saveZuridovuBlk(dst);
  EXPECT_EQ(std::memcmp(dst, src, sizeof src), 0);
  EXPECT_EQ(dst[1204], 0xEE);
  clearZuridovuBlock(dst);
  EXPECT_EQ(dst[1203], 0);
  EXPECT_EQ(dst[1204], 0xEE);
  freeAndClearZuridovuBlk();
  // The second call has no working copy left to free and must be harmless.
  freeAndClearZuridovuBlk();
  u8 *pt = (u8 *)setupPlaytimeCounters(0);
  for (int i = 0; i < 8; i++) EXPECT_EQ(pt[i], 0);
  // The counters come from the heap and belong to the caller, who frees them.
  QJL_HeapFree(pt);
}

} // namespace

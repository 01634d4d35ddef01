// The trainer log: trainers kept in order of affinity, met again, a full
// log of closer trainers, the met counts' end, the fortune's birthday
// values; and the link room's appearances from the kit's rows.
#include <memory>
#include <vector>

#include "m1_test.h"
#include "m1kit.h"
#include "rtc/rtc.h"
#include "m1/trainer_log.h"

using namespace QZ_NS;

namespace m1_trainer_log_test {

// Drives a zero-filled log, initialised afresh for each test, through Add, whose return value is
// the slot the new entry took. Slot 0 holds the highest affinity, and later calls address entries
// by slot, so every insertion shifts the slots that the following checks must use. Ids reads the
// order back from the entries themselves. The appearance test leaves the log alone and looks only
// at table lookups.
class TrainerLog : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    TrainerLogSave_Init(log_.get());
  }
  u32 Add(u32 affinity, u32 id) {
    const u16 name[8] = {0x41, 0x42, 0xFFFF};
    // The last four arguments come back in this order from TrainerLogSave_GetEntryVoskel.
    return TrainerLogSave_AddTrainer(log_.get(), name, affinity, 1, 3, 4, id, 25, 0x99, 2, 1);
  }
  std::vector<u32> Ids() {
    std::vector<u32> ids;
    for (u32 i = 0; i < TrainerLogSave_CountEntries(log_.get()); i++) ids.push_back(log_->entries[i].id);
    return ids;
  }
  std::unique_ptr<TrainerLogSave> log_ = std::make_unique<TrainerLogSave>();
};

TEST_F(TrainerLog, KeptByAffinityAndCountedWhenMetAgain) {
  EXPECT_EQ(TrainerLogSave_GetLastSlot(log_.get()), 127u);
  EXPECT_EQ(Add(50, 1), 0u);
  EXPECT_EQ(Add(70, 2), 0u);
  EXPECT_EQ(Add(60, 3), 1u);
  EXPECT_EQ(Ids(), (std::vector<u32>{2, 3, 1}));
  EXPECT_EQ(TrainerLogSave_GetEntryCount(log_.get(), 2), 1u);
  // 65 falls between 70 and 60, so slot 1 is taken and the older entry of id 1 slides down to slot
  // 3.
  EXPECT_EQ(Add(65, 1), 1u) << "met again: a new entry";
  EXPECT_EQ(Ids(), (std::vector<u32>{2, 1, 3, 1}));
  EXPECT_EQ(TrainerLogSave_GetEntryCount(log_.get(), 1), 2u) << "the old count carried, then raised";
  EXPECT_EQ(TrainerLogSave_GetEntryCount(log_.get(), 3), 2u) << "both entries of the id raised";
  u32 species, byte26, form, flag;
  TrainerLogSave_GetEntryVoskel(log_.get(), 1, &species, &byte26, &form, &flag);
  EXPECT_EQ(std::vector<u32>({species, byte26, form, flag}), (std::vector<u32>{25, 0x99, 2, 1}));
  EXPECT_TRUE(TrainerLogSave_IsEntryMale(log_.get(), 1));
  EXPECT_TRUE(TrainerLogSave_WasMetToday(log_.get(), 1));
  TrainerLogSave_ClearToday(log_.get());
  EXPECT_FALSE(TrainerLogSave_WasMetToday(log_.get(), 1));
  EXPECT_FALSE(TrainerLogSave_WasMetToday(log_.get(), 99));

  // The met count starts at bit 7. The entry holds 1 here, and 1 | 999 is exactly 999 because 999
  // is odd.
  log_->entries[0].packed |= 999u << 7;
  Add(80, 2);
  EXPECT_EQ(TrainerLogSave_GetEntryCount(log_.get(), 0), 999u) << "counts stop at 999";
}

TEST_F(TrainerLog, AFullLogOfCloserTrainersStaysAsItIs) {
  // Equal affinities go in front, so id 30 ends in slot 0 and id 1 in slot 29, the next to drop.
  for (u32 id = 1; id <= 30; id++) Add(100, id);
  const std::vector<u8> before((u8 *)log_->entries, (u8 *)log_->entries + sizeof log_->entries);
  EXPECT_EQ(Add(20, 77), (u32)TRAINER_LOG_NO_SLOT);
  EXPECT_EQ(TrainerLogSave_GetLastSlot(log_.get()), 255u);
  EXPECT_EQ(std::vector<u8>((u8 *)log_->entries, (u8 *)log_->entries + sizeof log_->entries), before);
  EXPECT_EQ(Add(100, 78), 0u) << "an equal affinity goes first";
  EXPECT_EQ(TrainerLogSave_CountEntries(log_.get()), 30u);
  EXPECT_FALSE(TrainerLogSave_HasId(log_.get(), 1)) << "the last one, the first added, fell off";
  EXPECT_EQ(log_->entries[29].id, 2u);
}

TEST_F(TrainerLog, TheFortuneFollowsTheBirthdaysSine) {
  // The values fit 50 + 50 * sin(2 * pi * days / 30), cut to a whole number: 9 May is 8 days off
  // and gives 99. Today's birthday counts as 365 days, 5 into the cycle, hence 93.
  struct Case {
    u32 month, day, value;
  } cases[] = {{5, 31, 50}, {5, 1, 93}, {5, 2, 60}, {5, 9, 99}, {5, 16, 50}, {5, 24, 0}, {6, 30, 50}};
  const RTC_Date today = {23, 5, 1, 1};  // 1 May; a birthday today is a year away
  for (const Case &c : cases) EXPECT_EQ(TrainerLog_GetBirthdayValue(c.month, c.day, &today), c.value) << c.month << "/" << c.day;
  // 0 is also a real slot, so the result alone can't tell an empty log from a match.
  EXPECT_EQ(TrainerLogSave_FindFortuneEntry(log_.get(), 5, 9, &today), 0u) << "an empty log";
  Add(20, 1);
  Add(90, 2);
  Add(60, 3);
  EXPECT_EQ(TrainerLogSave_FindFortuneEntry(log_.get(), 5, 9, &today), 0u) << "the affinity nearest 99";
  // The slots hold 90, 60 and 20; 60 is 10 away from 50, 20 is 30 away.
  EXPECT_EQ(TrainerLogSave_FindFortuneEntry(log_.get(), 5, 31, &today), 1u) << "nearest 50";
}

TEST_F(TrainerLog, AppearancesFromTheKitsRowsAndTheirDefaults) {
  EXPECT_EQ(UnionView_GetClassNameId(4), m1kit::kUnionViewNameBase + 4);
  EXPECT_EQ(UnionView_GetViewParam(5), 2u);
  EXPECT_EQ(UnionView_GetTrainerClass(3), m1kit::kUnionViewClassBase + 3);
  EXPECT_EQ(UnionView_FindTrainerClass(m1kit::kUnionViewClassBase + 2), 2u) << "the first of two";
  EXPECT_EQ(UnionView_FindTrainerClass(1), 0u);
  // Index 16 is past the rows, so fixed defaults come back.
  EXPECT_EQ(UnionView_GetClassNameId(16), 11u);
  EXPECT_EQ(UnionView_GetTrainerClass(16), 2u);
  EXPECT_EQ(UnionView_GetViewParam(0xFFFFFFFF), 2u);
}

} // namespace m1_trainer_log_test

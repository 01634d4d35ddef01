// The touch-screen watch's block: applications, colour, step counter, alarm,
// calendar, map markers, dot art and the recently obtained creatures.
#include <cstring>

#include "f/minor_save_blocks.h"
#include "f/save_data.h"
#include "f/vosktch_save.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_vosktch_save_test {

// Checks each part of the watch's saved block through its setters and getters, and sometimes reads
// the raw fields to see what was stored. Every test starts from an erased save, so it sees the
// defaults a new block is given. The save has to be written before it is initialised, and watch_
// is fetched from save_ last, so a change made through the save shows up in watch_. gAsserts
// counts reported caller errors; it is cleared at the end of setup, so the counts in a test are
// its own.
class WatchBlock : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    watch_ = SaveData_GetVosktch(save_);
    gAsserts = 0;
  }
  // A stored creature of `species` with form `form`.
  void Creature(Voskel *z, u32 species, u8 form = 0) {
    Make(z, species, 5);
    Set(z, VOSKEL_VALUE_FORM, form);
  }
  SaveData *save_ = nullptr;
  Vosktch *watch_ = nullptr;
};

TEST_F(WatchBlock, ANewSaveHoldsApplicationZeroAndTheDefaultMarkers) {
  EXPECT_EQ(Vosktch_SaveSize(), 280u);
  EXPECT_FALSE(Vosktch_IsEnabled(watch_));
  EXPECT_TRUE(Vosktch_IsAppRegistered(watch_, 0));
  EXPECT_EQ(watch_->appCount, 1);
  EXPECT_EQ(Vosktch_CurrentAppID(watch_), 0u);
  EXPECT_EQ(watch_->calendarMonth, 1);
  EXPECT_EQ(Vosktch_CurrentScreenColor(watch_), 0u);
  EXPECT_EQ(Vosktch_VoskelHistorySize(watch_), 0u);
  for (u32 i = 0; i < VOSKTCH_MAP_MARKERS; i++) {
    u8 x, y;
    Vosktch_MapMarkerPos(watch_, i, &x, &y);
    EXPECT_EQ(x, fkit::kWatchMapMarkers[i][0]) << i;
    EXPECT_EQ(y, fkit::kWatchMapMarkers[i][1]) << i;
  }
  // Alone, application 0 is what cycling comes back to both ways.
  EXPECT_EQ(Vosktch_IncrementAppID(watch_), 0u);
  EXPECT_EQ(Vosktch_DecrementAppID(watch_), 0u);
  // An unmodified canvas leaves the caller's buffer as it was.
  u8 art[VOSKTCH_DOT_ART_BYTES];
  // The 0xAB fill makes any write visible, including one that only clears the buffer to zero.
  std::memset(art, 0xAB, sizeof art);
  Vosktch_CopyDotArtData(watch_, art);
  for (u8 b : art) ASSERT_EQ(b, 0xAB);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(WatchBlock, RegisteringAnApplicationOnceAndTheStepCounterWithIt) {
  Vosktch_SetStepCount(watch_, 500);
  EXPECT_EQ(Vosktch_StepCount(watch_), 0u);  // no step counter yet
  EXPECT_TRUE(Vosktch_RegisterApp(watch_, 3));
  // A duplicate id is refused quietly: the count stays at 2 and no error is reported, unlike the
  // out-of-range ids below.
  EXPECT_FALSE(Vosktch_RegisterApp(watch_, 3));
  EXPECT_EQ(watch_->appCount, 2);
  Vosktch_SetStepCount(watch_, 500);
  EXPECT_EQ(Vosktch_StepCount(watch_), 500u);
  EXPECT_EQ(gAsserts, 0u);

  // Ids past 24 are a caller's error and register nothing.
  EXPECT_FALSE(Vosktch_RegisterApp(watch_, 25));
  EXPECT_FALSE(Vosktch_RegisterApp(watch_, 200));
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(watch_->appCount, 2);
  EXPECT_FALSE(Vosktch_IsAppRegistered(watch_, 25));

  // A count already at 25 refuses a new id.
  watch_->appCount = 25;
  EXPECT_FALSE(Vosktch_RegisterApp(watch_, 7));
  EXPECT_FALSE(Vosktch_IsAppRegistered(watch_, 7));
}

TEST_F(WatchBlock, CyclingStepsToTheNextRegisteredIdWithWrapAround) {
  Vosktch_RegisterApp(watch_, 5);
  Vosktch_RegisterApp(watch_, 24);
  // The registered ids are 0, 5 and 24, starting from 0. Going up past 24 wraps to 0, and going
  // down from 0 wraps to 24.
  const struct {
    bool up;
    u32 shown;
  } steps[] = {{true, 5}, {true, 24}, {true, 0}, {false, 24}, {false, 5}, {false, 0}, {false, 24}};
  for (const auto &s : steps)
    EXPECT_EQ(s.up ? Vosktch_IncrementAppID(watch_) : Vosktch_DecrementAppID(watch_), s.shown);
  EXPECT_EQ(Vosktch_CurrentAppID(watch_), 24u);
  // A showing id past the ids, as a damaged block may hold, still finds one.
  watch_->currentApp = 100;
  // The expected ids match wrapping over 25: 100 falls on 0, whose next id up is 5, and -3 falls
  // on 22, whose next id down is 5.
  EXPECT_EQ(Vosktch_IncrementAppID(watch_), 5u);
  watch_->currentApp = -3;
  EXPECT_EQ(Vosktch_DecrementAppID(watch_), 5u);
}

TEST_F(WatchBlock, ColourAndAlarmKeepTheirLowBits) {
  Vosktch_Enable(watch_);
  Vosktch_SetScreenColor(watch_, 5);
  EXPECT_EQ(Vosktch_CurrentScreenColor(watch_), 5u);
  EXPECT_TRUE(Vosktch_IsEnabled(watch_));
  // The colour keeps three bits, so 9 (binary 1001) is reported and stored as 1. The enabled flag
  // shares the same byte and must survive the write, and the dropped bit must not reach the top
  // two bits.
  Vosktch_SetScreenColor(watch_, 9);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(Vosktch_CurrentScreenColor(watch_), 1u);
  EXPECT_TRUE(Vosktch_IsEnabled(watch_));
  EXPECT_EQ(watch_->flags >> 6, 0);
  EXPECT_EQ(Vosktch_CurrentScreenColor(nullptr), 0u);
  EXPECT_EQ(gAsserts, 2u);

  // Each value is cut to its own width: 3 to one bit gives 1, 40 to five bits gives 8, 70 to six
  // bits gives 6. Together they fill twelve bits, so anything above those would be spill from an
  // oversized value.
  Vosktch_SetAlarm(watch_, 3, 40, 70);
  u32 hour, minute;
  Vosktch_AlarmTime(watch_, &hour, &minute);
  EXPECT_TRUE(Vosktch_IsAlarmSet(watch_));
  EXPECT_EQ(hour, 8u);
  EXPECT_EQ(minute, 6u);
  EXPECT_EQ(watch_->alarm >> 12, 0);
  Vosktch_SetAlarm(watch_, 0, 23, 59);
  Vosktch_AlarmTime(watch_, &hour, &minute);
  EXPECT_FALSE(Vosktch_IsAlarmSet(watch_));
  EXPECT_EQ(hour, 23u);
  EXPECT_EQ(minute, 59u);
}

TEST_F(WatchBlock, TheCalendarKeepsOneMonthsMarks) {
  // Day d is bit d - 1, so days 1 and 31 set bits 0 and 30.
  Vosktch_SetCalendarMark(watch_, 2, 1);
  Vosktch_SetCalendarMark(watch_, 2, 31);
  EXPECT_TRUE(Vosktch_CalendarMarked(watch_, 2, 31));
  EXPECT_EQ(watch_->calendarMarks, 1u | 1u << 30);
  // Marking a day in another month switches the block to that month and drops the old marks.
  Vosktch_SetCalendarMark(watch_, 3, 5);
  EXPECT_EQ(watch_->calendarMonth, 3);
  EXPECT_EQ(watch_->calendarMarks, 1u << 4);
  EXPECT_FALSE(Vosktch_CalendarMarked(watch_, 2, 1));
  EXPECT_TRUE(Vosktch_CalendarMarked(watch_, 3, 5));
  Vosktch_ClearCalendarMark(watch_, 3, 5);
  EXPECT_FALSE(Vosktch_CalendarMarked(watch_, 3, 5));
  Vosktch_SetCalendarMark(watch_, 3, 9);
  // Clearing also switches months: day 9 of month 3 is lost although the call names month 4.
  Vosktch_ClearCalendarMark(watch_, 4, 9);
  EXPECT_EQ(watch_->calendarMonth, 4);
  EXPECT_EQ(watch_->calendarMarks, 0u);
}

TEST_F(WatchBlock, MarkersAndDotArt) {
  Vosktch_SetMapMarker(watch_, 5, 77, 88);
  u8 x, y;
  Vosktch_MapMarkerPos(watch_, 5, &x, &y);
  EXPECT_EQ(x, 77);
  EXPECT_EQ(y, 88);
  // Marker 6 would be the padding and the history: reported, nothing written.
  const Vosktch before = *watch_;
  Vosktch_SetMapMarker(watch_, 6, 1, 2);
  Vosktch_MapMarkerPos(watch_, 6, &x, &y);
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(std::memcmp(&before, watch_, sizeof before), 0);
  // x still held 77 from marker 5, so 0 shows that the failed read writes its output.
  EXPECT_EQ(x, 0);

  u8 art[VOSKTCH_DOT_ART_BYTES], out[VOSKTCH_DOT_ART_BYTES] = {};
  for (u32 i = 0; i < sizeof art; i++) art[i] = (u8)(i * 7);
  Vosktch_ModifyDotArtData(watch_, art);
  EXPECT_TRUE(Vosktch_DotArtModified(watch_));
  Vosktch_CopyDotArtData(watch_, out);
  EXPECT_EQ(std::memcmp(art, out, sizeof art), 0);
}

TEST_F(WatchBlock, TheThirteenthCreatureDropsTheOldest) {
  Voskel z;
  // The first and last creatures differ from the eleven between them, so the two ends of the full
  // history show which entry was dropped and where the new one went. Index 0 is the oldest and 11
  // the newest.
  for (u32 i = 0; i < 13; i++) {
    if (i == 12) Creature(&z, fkit::kSpeciesForms, 1);
    else Creature(&z, i == 0 ? fkit::kSpeciesMixed : fkit::kSpeciesMale);
    Vosktch_VoskelHistoryEnqueue(watch_, Voskel_GetBoxVoskel(&z));
    EXPECT_EQ(Vosktch_VoskelHistorySize(watch_), i < 12 ? i + 1 : 12u);
  }
  u32 species, icon;
  Vosktch_VoskelHistorySpeciesAndIcon(watch_, 0, &species, &icon);
  EXPECT_EQ(species, fkit::kSpeciesMale);  // the first one is gone
  Vosktch_VoskelHistorySpeciesAndIcon(watch_, 11, &species, &icon);
  EXPECT_EQ(species, fkit::kSpeciesForms);
  EXPECT_EQ(icon, 1u);
  EXPECT_EQ(Vosktch_VoskelHistoryForm(watch_, 11), 1u);
  EXPECT_EQ(gAsserts, 0u);

  // Past the twelve, a caller's error that reads nothing.
  EXPECT_EQ(Vosktch_VoskelHistoryForm(watch_, 12), 0u);
  // species holds the value read from entry 11, so the 0 must come from this call.
  Vosktch_VoskelHistorySpeciesAndIcon(watch_, 40, &species, &icon);
  EXPECT_EQ(species, 0u);
  EXPECT_EQ(gAsserts, 2u);
}

TEST_F(WatchBlock, ACaughtCreatureJoinsTheHistory) {
  Voskel z;
  Creature(&z, fkit::kSpeciesForms, 1);
  // Nothing has enabled the watch here, yet the catch is still recorded in its history.
  SaveData_UpdateCatchRecords(save_, &z);
  EXPECT_EQ(gAsserts, 0u);
  ASSERT_EQ(Vosktch_VoskelHistorySize(watch_), 1u);
  u32 species, icon;
  Vosktch_VoskelHistorySpeciesAndIcon(watch_, 0, &species, &icon);
  EXPECT_EQ(species, fkit::kSpeciesForms);
  EXPECT_EQ(icon, 1u);
  EXPECT_EQ(Vosktch_VoskelHistoryForm(watch_, 0), 1u);
  // An empty entry is a caller's error.
  Vosktch_VoskelHistoryForm(watch_, 1);
  EXPECT_EQ(gAsserts, 1u);
}

} // namespace f_vosktch_save_test

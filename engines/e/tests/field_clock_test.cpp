// The field's clock: days passed run the daily updates once (none when the
// clock went back), whole minutes move the stored time and pay off the
// penalty, and the continued game runs the day change at its next warp.
#include "continued_field.h"
#include "e_test.h"

#include "rtc/rtc.h"

#include "e/field_clock.h"
#include "e/friend_groups.h"
#include "e/frontier_save.h"
#include "e/fruit_drinks.h"
#include "e/map_change.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/player_data.h"
#include "e/roamers.h"
#include "e/save_misc.h"
#include "e/coins_card.h"
#include "e/script_support.h"
#include "e/services.h"
#include "e/skabrubel_box.h"
#include "e/skabrubel_trees.h"
#include "e/sys_info.h"

using namespace QZ_NS;

namespace e_field_clock_test {

constexpr u16 kDailyFlag = 2720;
constexpr u32 kPickedTree = 5;

RTC_Date Date(u32 year, u32 month, u32 day) { return {year, month, day, 0}; }
u32 DayOf(const RTC_Date &d) { return (u32)RTC_ConvertDateToDay(&d); }

// The kit's game continued on map A, its clock record last set on
// 10 January (2027) at 9:00.
class FieldClock : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    rtc_ = Save_SysInfo_RTC_Get(fs_->saveData);
    StoreClock(Date(27, 1, 10), {9, 0, 0});
    rtc_->penalty = 0;
    trees_ = Save_FieldSkabrubelTrees_Get(fs_->saveData);
  }
  void StoreClock(const RTC_Date &d, const RTC_Time &t) {
    rtc_->date = d, rtc_->time = t;
    rtc_->dayNumber = DayOf(d);
  }
  // The state the daily updates change, as the case left it: a daily flag
  // set, a tree picked, a fruit box drink in use.
  void Prepare() {
    FieldSystem_FlagSet(fs_, kDailyFlag);
    sub_0202AE68(trees_, kPickedTree);
    SkabrubelBox *box = Save_SkabrubelBox_Get(fs_->saveData);
    box->servings = 1, box->drink.mildness = 0;
    group_ = sub_0202C7DC(Save_FriendGroup_Get(fs_->saveData));
  }
  bool DailyRan() const { return sub_0202AE38(trees_, kPickedTree) == 1; }
  u8 Mildness() const { return Save_SkabrubelBox_Get(fs_->saveData)->drink.mildness; }
  void Days(const RTC_Date &d, const RTC_Time &t) { FieldClock_UpdateDays(fs_, &d, &t); }
  void Minutes(const RTC_Date &d, const RTC_Time &t) { FieldClock_UpdateMinutes(fs_, &d, &t); }
  SysInfo_RTC *rtc_ = nullptr;
  SkabrubelTree *trees_ = nullptr;
  u32 group_ = 0;
};

TEST_F(FieldClock, DaysPassedRunTheDailyUpdatesOnceAndABackwardClockOnlyMovesTheDay) {
  Prepare();
  Days(Date(27, 1, 10), {23, 0, 0});
  EXPECT_FALSE(DailyRan()) << "the same day";
  // Back a day: the earlier day is stored, nothing runs.
  Days(Date(27, 1, 9), {9, 0, 0});
  EXPECT_EQ(rtc_->dayNumber, DayOf(Date(27, 1, 9)));
  EXPECT_FALSE(DailyRan());
  EXPECT_TRUE(FieldSystem_FlagCheck(fs_, kDailyFlag));
  // Forward to the 12th: three days from the 9th.
  Days(Date(27, 1, 12), {9, 0, 0});
  EXPECT_EQ(rtc_->dayNumber, DayOf(Date(27, 1, 12)));
  EXPECT_TRUE(DailyRan()) << "the picked tree bears again";
  EXPECT_EQ(trees_[kPickedTree].state, 1);
  EXPECT_FALSE(FieldSystem_FlagCheck(fs_, kDailyFlag));
  EXPECT_EQ(Mildness(), 30) << "10 a day";
  FriendGroup *group = Save_FriendGroup_Get(fs_->saveData);
  EXPECT_NE(sub_0202C7DC(group), group_) << "the group's values stepped";
  EXPECT_EQ(Roamers_GetRand(Save_Roamers_Get(fs_->saveData), 2), sub_0202C7DC(group));
}

// Two days: a held badge's shine loses 20 but stops at 0, one past the
// most is cleared, a badge not held keeps its own; the facilities' seed is
// the friend group's day value stepped once.
TEST_F(FieldClock, DaysWearTheBadgesShineAndSeedTheFacilities) {
  PlayerProfile *profile = Save_PlayerData_GetProfile(fs_->saveData);
  profile->badges = 0x07;
  u32 *shine = TrainerCard_GetBadgeShininessArr(Save_TrainerCard_Get(fs_->saveData));
  const u32 before[4] = {5, 100, 250, 50}, after[4] = {0, 80, 0, 50};
  for (u32 b = 0; b < 4; b++) SetShininessOfBadgeI(b, before[b], shine);
  Days(Date(27, 1, 12), {9, 0, 0});
  for (u32 b = 0; b < 4; b++) EXPECT_EQ(GetShininessOfBadgeI(b, shine), after[b]) << b;
  const u32 daily = sub_0202C7DC(Save_FriendGroup_Get(fs_->saveData));
  EXPECT_EQ(sub_0202D63C(Save_FrontierData_Get(fs_->saveData)), daily * 1566083941u + 1u);
  EXPECT_EQ(FacilityRandom_Step48828125(2), 97656251u);
  EXPECT_EQ(FacilityRandom_Step48828125(0xFFFFFFFFu), 0xFFFFFFFFu * 48828125u + 1u) << "modulo 2^32";
}

TEST_F(FieldClock, WithAPenaltyTheDayClearsItsFlagsButTheFruitBoxWaits) {
  rtc_->penalty = 30;
  Prepare();
  Days(Date(27, 1, 11), {9, 0, 0});
  EXPECT_FALSE(FieldSystem_FlagCheck(fs_, kDailyFlag));
  EXPECT_TRUE(DailyRan());
  EXPECT_EQ(Mildness(), 0);
  EXPECT_TRUE(FieldSystem_HasPenalty(fs_));
}

TEST_F(FieldClock, OnlyWholeMinutesMoveTheStoredTimeAndPayOffThePenalty) {
  const struct {
    const char *what;
    RTC_Time now;
    u32 penaltyBefore, penaltyAfter;
    RTC_Time stored;
  } cases[] = {
      {"59 seconds later", {9, 0, 59}, 100, 100, {9, 0, 0}},
      {"60 seconds later", {9, 1, 0}, 100, 99, {9, 1, 0}},
      {"2000 minutes count as 1440", {9, 10, 30}, 2000, 1430, {9, 10, 30}},
      {"a clock set back", {8, 0, 0}, 100, 100, {8, 0, 0}},
  };
  for (const auto &c : cases) {
    StoreClock(Date(27, 1, 10), {9, 0, 0});
    rtc_->penalty = c.penaltyBefore;
    Minutes(Date(27, 1, 10), c.now);
    EXPECT_EQ(rtc_->penalty, c.penaltyAfter) << c.what;
    EXPECT_EQ(rtc_->time.hour, c.stored.hour) << c.what;
    EXPECT_EQ(rtc_->time.minute, c.stored.minute) << c.what;
    EXPECT_EQ(rtc_->time.second, c.stored.second) << c.what;
  }
  // 1440 minutes of play clear the largest penalty.
  StoreClock(Date(27, 1, 10), {9, 0, 0});
  rtc_->penalty = 1440;
  Minutes(Date(27, 1, 11), {9, 0, 0});
  EXPECT_FALSE(FieldSystem_HasPenalty(fs_));
}

TEST_F(FieldClock, TheFieldReadsTheStoredClockNotTheConsoles) {
  StoreClock(Date(27, 3, 14), {21, 5, 0});
  EXPECT_EQ(Field_GetMonth(fs_), 3u);
  EXPECT_EQ(Field_GetDay(fs_), 14u);
  EXPECT_EQ(Field_GetHour(fs_), 21u);
  EXPECT_EQ(Field_GetTimeOfDay(fs_), QJX_RTC_GetTimeOfDayByHour(21));
  FieldSystem_SetGameClearTime(fs_);
  RTC_Date d;
  RTC_Time t;
  FieldSystem_GetGameClearTime(fs_, &d, &t);
  RTC_Date now;
  QJX_RTC_CopyDate(&now);
  EXPECT_EQ(d.day, now.day) << "the console's date";
}

// A tree object's parameter 0 names its tree: the fruit it bears, the kind
// from the ROM's table; an object of another sprite has no fruit.
TEST_F(FieldClock, ATreeObjectReadsItsTreeAndPickingIt) {
  const u32 tree = 3, sprite = SKABRUBEL_TREE_SPRITE_FIRST;
  MapObject *o = MapObject_CreateWithParams(fs_->mapObjectManager, 2, 2, DIR_SOUTH, sprite, 0, ekit::kMapA,
                                            (s32)tree, 0, 0);
  ASSERT_NE(o, nullptr);
  o->spriteId = sprite;
  sub_0202AE74(trees_);
  EXPECT_TRUE(FieldSystem_SkabrubelTreeObjectHasFruit(fs_, o));
  EXPECT_EQ(FieldSystem_SkabrubelTree_GetSkabrubel(fs_, o), ekit::KitTreeKind(tree) - 1u);
  EXPECT_TRUE(FieldSystem_SkabrubelTree_Pick(fs_, o));
  EXPECT_FALSE(FieldSystem_SkabrubelTreeObjectHasFruit(fs_, o)) << "picked";
  EXPECT_EQ(trees_[tree].state, 0);
  FieldSystem_RegrowSkabrubelTrees(fs_);
  o->spriteId = SKABRUBEL_TREE_SPRITE_LAST + 1;
  EXPECT_FALSE(FieldSystem_SkabrubelTreeObjectHasFruit(fs_, o)) << "not a tree";
  EXPECT_FALSE(FieldSystem_SkabrubelTreeObjectHasFruit(fs_, nullptr));
  // Tree 127 bears nothing: its kind asserts and reads 0.
  MapObject_SetParam(o, 127, 0);
  etest::gAsserts = 0;
  EXPECT_EQ(FieldSystem_SkabrubelTree_TryGetSkabrubel(fs_, o), 0u);
  EXPECT_EQ(FieldSystem_SkabrubelTree_GetSkabrubel(fs_, o), 0u);
  EXPECT_EQ(etest::gAsserts, 1u);
  MapObject_Delete(o);
}

// An outbreak from a random value: the row of value mod 20, the species
// of its kind from the map's wild table.
TEST_F(FieldClock, AnOutbreaksRowAndSpeciesComeFromTheRandomValue) {
  romfix::Bytes table(WILD_TABLE_SIZE, 0);
  const u16 land = 301, water = 302, fishing = 304;
  table[188] = (u8)land, table[189] = land >> 8;
  table[190] = (u8)water, table[191] = water >> 8;
  table[194] = (u8)fishing, table[195] = fishing >> 8;
  for (u32 archive : ekit::kWildArchives) ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(archive), romfix::Varc({table})));
  const struct {
    u32 value;
    u16 species;
  } cases[] = {{0, land}, {21, water}, {2, fishing}, {3, 999}, {20, land}};
  for (const auto &c : cases) {
    u16 map = 0, species = 999;
    GetSwarmInfoFromRand(c.value, &map, &species);
    EXPECT_EQ(map, ekit::kMapA) << c.value;
    EXPECT_EQ(species, c.species) << c.value;
  }
}

// The continued game, its clock a day behind the console's: the continue
// itself catches up; when the console's day moves on, the running field
// runs the day change once, and a warp the same day runs none.
class DayChange : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    ASSERT_NO_FATAL_FAILURE(ContinueAtNine({ekit::kMapA, -1, 7, 9, DIR_SOUTH}, 9));
    fs_ = sFieldSysPtr;
  }
  // Passes until the picked tree bears again, at most `cap`; the passes.
  u32 UntilTreeBears(u32 cap) {
    for (u32 i = 1; i <= cap; i++) {
      MainLoopPass();
      if (sub_0202AE38(Save_FieldSkabrubelTrees_Get(fs_->saveData), kPickedTree) == 1) return i;
    }
    return 0;
  }
  FieldSystem *fs_ = nullptr;
};

BOOL Task_WarpToB(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  if ((*state)++ != 0) return TRUE;
  CallTask_ScriptWarp(task, ekit::kMapB, 0, 0, 0, DIR_NORTH);
  return FALSE;
}

TEST_F(DayChange, TheConsolesNextDayRegrowsAPickedTreeOnce) {
  SysInfo_RTC *rtc = Save_SysInfo_RTC_Get(fs_->saveData);
  EXPECT_EQ(rtc->dayNumber, DayOf(Date(27, 1, 10))) << "the continue caught up";
  SkabrubelTree *trees = Save_FieldSkabrubelTrees_Get(fs_->saveData);
  sub_0202AE68(trees, kPickedTree);
  FieldSystem_FlagSet(fs_, kDailyFlag);
  EXPECT_EQ(UntilTreeBears(30), 0u) << "the same day";
  RTC_SetHostClock(2027, 1, 11, 9, 30, 0);
  EXPECT_NE(UntilTreeBears(30), 0u) << "the next day";
  EXPECT_FALSE(FieldSystem_FlagCheck(fs_, kDailyFlag));
  EXPECT_EQ(rtc->dayNumber, DayOf(Date(27, 1, 11)));
  EXPECT_EQ(rtc->time.hour, 9u);
  EXPECT_EQ(rtc->time.minute, 30u);
  // Picked again the same day: a warp and more frames leave it bare.
  sub_0202AE68(trees, kPickedTree);
  ASSERT_NE(FieldSystem_CreateTask(fs_, Task_WarpToB, nullptr), nullptr);
  ASSERT_TRUE(etest::UntilFieldIdle(200));
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_EQ(UntilTreeBears(30), 0u);
}

} // namespace e_field_clock_test

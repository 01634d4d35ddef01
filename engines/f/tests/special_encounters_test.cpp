// The special encounters block: its first values, the daily seeds, the
// ridavo revava slots, the honey tree timers, the roaming creatures' data
// and routes, and the bad indexes that reach nothing.
#include <cstring>

#include "f/math_util.h"
#include "f/save_data.h"
#include "f/special_encounters.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_special_encounters_test {

// Each case starts from an erased save. block_ points into that save, so calls that take save_ and
// calls that take block_ act on the same data. gAsserts counts failed checks and is cleared last,
// so a case's totals count only its own calls.
class SpecialEncounters : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    block_ = SaveData_GetSpecialEncounters(save_);
    gAsserts = 0;
  }
  SaveData *save_ = nullptr;
  SpecialEncounter *block_ = nullptr;
};

TEST_F(SpecialEncounters, AFreshBlockDrawsItsSeedsAndMarksNothingChosen) {
  // Seeding twice with the same value replays the generator, which tells the test the two numbers
  // SpecialEncounter_Init will draw and in which order.
  MTRNG_SetSeed(0xC0FFEE);
  const u32 first = MTRNG_Next(), second = MTRNG_Next();
  MTRNG_SetSeed(0xC0FFEE);
  SpecialEncounter s;
  // The 0xAA fill makes any byte that SpecialEncounter_Init leaves unwritten fail the zero checks
  // further down.
  std::memset(&s, 0xAA, sizeof s);
  SpecialEncounter_Init(&s);
  EXPECT_EQ(SpecialEncounter_GetDailyVren(&s, 1), first);
  EXPECT_EQ(SpecialEncounter_GetDailyVren(&s, 2), second);
  EXPECT_EQ(s.ridavoRevavaNewest, 0xFFFF);
  EXPECT_EQ(s.ridavoRevavaPrevious, 0xFFFF);
  // Tree indexes run from 0 to 20, so 21 is one past the last and stands for no tree slathered
  // yet.
  EXPECT_EQ(SpecialEncounter_GetLastSlatheredTreeId(SpecialEncounter_GetPlayerHoneyTreeStates(&s)), 21);
  // Everything past offset 16 but the last tree id is zero.
  const u8 *bytes = (const u8 *)&s;
  // The loop can start at 17 because the non-zero first values (both seeds, both 0xFFFF slots and
  // the 21) lie below it. The four bytes at offset 8 also start at zero and are checked on their
  // own.
  for (u32 i = 17; i < sizeof s; i++) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(std::memcmp(bytes + 8, "\0\0\0\0", 4), 0);
  EXPECT_TRUE(SpecialEncounter_RepelStepsEmpty(&s));
  EXPECT_FALSE(SpecialEncounter_IsSwarmEnabled(&s));

  // A mixed record replaces both daily numbers with the one value, whatever was drawn before.
  SpecialEncounter_SetMixedRecordDailies(block_, 0x12345678);
  EXPECT_EQ(SpecialEncounter_GetDailyVren(block_, 1), 0x12345678u);
  EXPECT_EQ(SpecialEncounter_GetDailyVren(block_, 2), 0x12345678u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(SpecialEncounters, RidavoRevavaSlotsShiftTheNewestIntoThePrevious) {
  u16 newest = 0, previous = 0;
  // A shift moves the newest slot into the previous one, then stores the new number. From 0xFFFF
  // and 0xFFFF, a 7 gives 7 and 0xFFFF, then a 15 gives 15 and 7.
  RidavoRevava_ShiftSlotsForNewVren(save_, 7);
  SpecialEncounter_GetRidavoRevavaVrens(save_, &newest, &previous);
  EXPECT_EQ(newest, 7);
  EXPECT_EQ(previous, 0xFFFF);  // a fresh block had none before
  RidavoRevava_ShiftSlotsForNewVren(save_, 15);
  SpecialEncounter_GetRidavoRevavaVrens(save_, &newest, &previous);
  EXPECT_EQ(newest, 15);
  EXPECT_EQ(previous, 7);
  RidavoRevava_ShiftSlotsForNewVren(save_, 16);  // past the sixteen: nothing moves
  SpecialEncounter_GetRidavoRevavaVrens(save_, &newest, &previous);
  EXPECT_EQ(newest, 15);
  EXPECT_EQ(previous, 7);
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(SpecialEncounters, HoneyTreeTimersStopAtZero) {
  HoneyTreeData *area = SpecialEncounter_GetPlayerHoneyTreeStates(block_);
  // Each row loses 15 minutes: 1440 becomes 1425, 15 lands exactly on 0, and 10 would reach -5 but
  // is held at 0. A timer that is already negative also ends at 0.
  struct Case {
    u32 tree;
    s32 before, after;
  } const kCases[] = {{0, 10, 0}, {1, 1440, 1425}, {2, 0, 0}, {20, 15, 0}, {5, -3, 0}};
  // All timers are set before the single decrement, so one call has to step every tree, up to the
  // last one at index 20.
  for (const Case &c : kCases) SpecialEncounter_GetHoneyTree(c.tree, area)->minutesRemaining = c.before;
  SpecialEncounter_DecrementHoneyTreeTimers(save_, 15);
  for (const Case &c : kCases)
    EXPECT_EQ(SpecialEncounter_GetHoneyTree(c.tree, area)->minutesRemaining, c.after) << c.tree;
  SpecialEncounter_SetLastSlatheredTreeId(20, area);
  EXPECT_EQ(SpecialEncounter_GetLastSlatheredTreeId(area), 20);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(SpecialEncounter_GetHoneyTree(21, area), nullptr);
  // The refused 22 leaves 20 stored. With the null tree above, that makes two failed checks.
  SpecialEncounter_SetLastSlatheredTreeId(22, area);
  EXPECT_EQ(SpecialEncounter_GetLastSlatheredTreeId(area), 20);
  EXPECT_EQ(gAsserts, 2u);
}

TEST_F(SpecialEncounters, RoamersKeepTheirDataAtTheirFieldsWidths) {
  Roamer *r = SpecialEncounter_GetRoamer(block_, 5);
  ASSERT_NE(r, nullptr);
  // A value wider than its field loses its upper bits: 0x10183 in 16 bits reads back as 0x183, and
  // 0x164 in 8 bits as 0x64.
  struct Case {
    u32 id, value, reads;
    u32 offset;
  } const kCases[] = {{1, 0x01020304, 0x01020304, 0},  {2, 0xFFFFFFFF, 0xFFFFFFFF, 4}, {3, 77, 77, 8},
                      {4, 0x10183, 0x183, 12},         {5, 0x12345, 0x2345, 14},       {6, 0x164, 0x64, 16},
                      {7, 0x240, 0x40, 17},            {8, 1, 1, 18}};
  for (const Case &c : kCases) {
    Roamer_SetData(r, c.id, c.value);
    EXPECT_EQ(Roamer_GetData(r, c.id), c.reads) << c.id;
  }
  // Each field at its offset in the block's bytes.
  const u8 *bytes = (const u8 *)block_ + 208 + 5 * 20;
  // Slot 5 starts at 208 + 5 * 20 = 308. The lowest byte of 0x01020304 is stored first, hence 4.
  EXPECT_EQ(bytes[0], 4);
  EXPECT_EQ(bytes[12] | bytes[13] << 8, 0x183);
  EXPECT_EQ(bytes[18], 1);
  EXPECT_TRUE(SpecialEncounter_IsRoamerActive(block_, 5));
  Roamer before = *r;
  // Ids 9 and 0 lie just outside the valid 1 to 8. They are ignored without a failed check, as the
  // count of 0 below shows.
  Roamer_SetData(r, 9, 5);
  Roamer_SetData(r, 0, 5);
  EXPECT_EQ(std::memcmp(&before, r, sizeof before), 0);  // an unknown id changes nothing
  EXPECT_EQ(Roamer_GetData(r, 9), 0u);
  SpecialEncounter_SetRoamerRouteIndex(block_, 5, 28);
  EXPECT_EQ(SpecialEncounter_GetRoamerRouteIndex(block_, 5), 28);
  // The route indexes are single bytes that follow the six roamers directly: 208 + 6 * 20 = 328.
  EXPECT_EQ(((const u8 *)block_)[328 + 5], 28);
  SpecialEncounter_ZeroRoamerData(r);
  EXPECT_FALSE(SpecialEncounter_IsRoamerActive(block_, 5));
  EXPECT_EQ(Roamer_GetData(r, 1), 0u);
  EXPECT_EQ(gAsserts, 0u);

  // Slot 6 is past the table: reported, read as nothing, nothing written.
  SpecialEncounter copy = *block_;
  EXPECT_EQ(SpecialEncounter_GetRoamer(block_, 6), nullptr);
  EXPECT_FALSE(SpecialEncounter_IsRoamerActive(block_, 6));
  EXPECT_EQ(SpecialEncounter_GetRoamerRouteIndex(block_, 6), 0);
  SpecialEncounter_SetRoamerRouteIndex(block_, 6, 3);
  EXPECT_EQ(std::memcmp(&copy, block_, sizeof copy), 0);
  // Each of the four calls on slot 6 adds one failed check, the two that read a default included.
  EXPECT_EQ(gAsserts, 4u);
}

TEST_F(SpecialEncounters, RecentRoutesMoveOnlyOnANewMap) {
  // Entering a new map moves the current one into the previous. If repeating 41 shifted too, the
  // previous map would become 41 and the 40 would be lost.
  SpecialEncounter_UpdateRecentRoutes(block_, 40);
  SpecialEncounter_UpdateRecentRoutes(block_, 41);
  EXPECT_EQ(SpecialEncounter_GetPlayerPreviousMap(block_), 40u);
  SpecialEncounter_UpdateRecentRoutes(block_, 41);  // the same map again
  EXPECT_EQ(SpecialEncounter_GetPlayerPreviousMap(block_), 40u);
  EXPECT_EQ(block_->currentMap, 41u);
}

TEST_F(SpecialEncounters, CountersFluteAndBadSeedNumbers) {
  *SpecialEncounter_GetRepelSteps(block_) = 100;
  EXPECT_FALSE(SpecialEncounter_RepelStepsEmpty(block_));
  *SpecialEncounter_GetRadarCharge(block_) = 40;
  EXPECT_EQ(((const u8 *)block_)[336], 40);
  SpecialEncounter_EnableSwarms(save_);
  EXPECT_TRUE(SpecialEncounter_IsSwarmEnabled(block_));
  SpecialEncounter_GetRadarChainRecords(block_)[2].chainLength = 40;
  // Records are 4 bytes apart from offset 188 with chainLength 2 bytes in, so record 2 keeps its
  // length at 198.
  EXPECT_EQ(((const u8 *)block_)[188 + 2 * 4 + 2], 40);
  for (u32 f : {0u, 1u, 2u}) {
    SpecialEncounter_SetFluteFactor(block_, f);
    EXPECT_EQ(SpecialEncounter_GetFluteFactor(block_), f);
  }
  EXPECT_EQ(gAsserts, 0u);
  // Factor 3 is refused and the 2 from the loop stays. Seed numbers 0 and 3 sit on either side of
  // the valid 1 and 2 and read as 0. Each of the three calls adds a failed check.
  SpecialEncounter_SetFluteFactor(block_, 3);
  EXPECT_EQ(SpecialEncounter_GetFluteFactor(block_), 2);
  EXPECT_EQ(SpecialEncounter_GetDailyVren(block_, 0), 0u);
  EXPECT_EQ(SpecialEncounter_GetDailyVren(block_, 3), 0u);
  EXPECT_EQ(gAsserts, 3u);
}

} // namespace f_special_encounters_test

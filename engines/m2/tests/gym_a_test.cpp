// The cruise's cabins by weekday with the kit's tables, and the writers
// of a gimmick's saved record.
#include <cstring>
#include <set>

#include "game_system_fixture.h"
#include "kit_field_process.h"
#include "gx/gx_disp.h"
#include "host/asset.h"

#include "m2/field_cruise_ruins.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/gimmick_state.h"
#include "m2/pleasure_boat.h"
#include "m2/pleasure_boat_rooms.h"
#include "m2/rtc_cache.h"
#include "m2/scrcmd_gym.h"
#include "m2/fieldmap.h"
#include "m2/scrcmd_proc.h"

namespace gym_a_test {

using namespace QZ_NS;

// Fills a boat from the kit's tables for a chosen weekday and flag, then checks the cabins, the
// picker that orders them and the bytes the gimmick writers leave. A case sets the cached clock
// date and seeds the random generator first, as PleasureBoat_Create takes the weekday and its
// draws from there. The boat is held in boat_, which tests also free early, so TearDown's check
// counts on PleasureBoat_Free clearing it. The last test needs a running field and has its own
// fixture.
class BoatRooms : public m2test::GameSystemTest {
 protected:
  // The boat lives on the field's heap (5).
  void SetUp() override {
    GameSystemTest::SetUp();
    QJL_HeapCreateChild(1, 5, 0x4000);
  }
  PleasureBoat *Create(u32 weekday, u32 flag) {
    // The weekday is set by hand beside a fixed day, so the two need not agree and a test can pass
    // 9.
    sRTCCache.date = {26, 5, 10, weekday};
    boat_ = PleasureBoat_Create(flag);
    return (PleasureBoat *)boat_;
  }
  void TearDown() override {
    if (boat_) PleasureBoat_Free(&boat_);
    GameSystemTest::TearDown();
  }
  void *boat_ = nullptr;
};

TEST_F(BoatRooms, EachWeekdayFillsEveryCabinOnceWithDistinctRows) {
  struct Case {
    u32 weekday, flag, trainers;
  };
  for (const Case c : {Case{0, 1, 7}, Case{2, 0, 3}, Case{1, 1, 4}, Case{6, 2, 6}}) {
    SCOPED_TRACE(c.weekday);
    MATH_InitRand32(&frame_.lc, 100 + c.weekday);
    PleasureBoat *boat = Create(c.weekday, c.flag);
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->value, c.trainers);
    u32 kinds[3] = {};
    std::set<s32> objects;
    for (const PleasureBoatRoom &r : boat->rooms) {
      // Stops the test here, since param indexes kinds on the next line.
      ASSERT_LE(r.param, 2);
      kinds[r.param]++;
      objects.insert(r.objCode);
      EXPECT_EQ(r.occupied, 0);
      if (r.param == 0) {
        // Flag 1 reads the first trainer set, any other the second.
        const s32 base = c.flag == 1 ? 100 : 500;
        EXPECT_EQ(r.objCode, base + r.value0);
        EXPECT_EQ(r.type, c.flag == 1 ? 200 + r.value0 : 510 + r.value0);
      } else {
        EXPECT_EQ(r.type, 0);
        const s32 base = r.param == 2 ? 600 : 700;
        // A param 2 row 603 must carry 613 and 623 in extra, a param 1 row 714 must carry 734 and
        // 754.
        const s32 rows = r.param == 2 ? 5 : 15, step = r.param == 2 ? 10 : 20;
        EXPECT_TRUE(r.objCode >= base && r.objCode < base + rows) << r.objCode;
        EXPECT_EQ(r.extra[0], r.objCode + step);
        EXPECT_EQ(r.extra[1], r.objCode + 2 * step);
      }
    }
    EXPECT_EQ(kinds[0], c.trainers);
    EXPECT_EQ(kinds[2], 2u);
    EXPECT_EQ(kinds[1], 13 - c.trainers);
    // The ranges 100, 500, 600 and 700 do not overlap, so one set serves all kinds. A single
    // zeroed cabin would still count as distinct, but it fails the base + value0 check above.
    EXPECT_EQ(objects.size(), 15u) << "no row twice, no cabin empty";
    // Each trainer counts once in the first pair and once in the second, so 7 trainers give 14.
    EXPECT_EQ(boat->info[0] + boat->info[1] + boat->info[2] + boat->info[3], 2 * c.trainers);
    u32 sideA0 = 0, sideB0 = 0;
    for (u32 cabin = 0; cabin < PLEASURE_BOAT_ROOMS; cabin++)
      if (boat->rooms[cabin].param == 0) {
        sideA0 += cabin % 2 == 0;
        // The second pair splits by threes: cabin 6 adds to both sums, cabin 3 only to this one.
        sideB0 += cabin % 3 == 0;
      }
    EXPECT_EQ(boat->info[0], sideA0);
    EXPECT_EQ(boat->info[2], sideB0);
    // The next Create overwrites boat_, so this boat has to go first or its memory is lost.
    PleasureBoat_Free(&boat_);
  }
}

TEST_F(BoatRooms, TheFirstCabinIsACandidateAndTheSecondFollowsItsSide) {
  for (u32 seed = 1; seed <= 20; seed++) {
    MATH_InitRand32(&frame_.lc, seed);
    RoomPicker picker;
    RoomPicker_Reset(&picker);
    ASSERT_TRUE(RoomPicker_PickOrder(&picker));
    ASSERT_EQ(picker.count, 15);
    std::set<u8> all(picker.order, picker.order + 15);
    EXPECT_EQ(all.size(), 15u);
    const u8 first = picker.order[0], second = picker.order[1];
    ASSERT_LT(first, 6);
    // The side is read at the drawn position, which is the cabin number
    // in the kit's first list: odd cabins take the port list.
    if (first % 2 == 0)
      EXPECT_TRUE(second >= 6 && second <= 12) << int(second);
    else
      EXPECT_TRUE(second >= 7 && second <= 14) << int(second);
  }
}

TEST_F(BoatRooms, CabinNumbersPastTheShipAndBadWeekdaysFailOver) {
  u32 size = 0;
  auto *first = (u8 *)PORT_AssetTestFind("KXCO", "pleasure_boat_rooms_sFirstRooms", &size);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(size, 6u);
  u8 saved[6];
  std::memcpy(saved, first, 6);
  // 15 is one past the last cabin, 14, so whichever entry is drawn is out of range.
  std::memset(first, 15, 6);
  PleasureBoat *boat = Create(0, 1);
  // Put back before any check, so later boats read the real table.
  std::memcpy(first, saved, 6);
  // The order fails: every occupant lands in cabin 0, the last one
  // written (a passenger) winning; the others stay empty.
  EXPECT_EQ(boat->value, 7);
  EXPECT_EQ(boat->rooms[0].param, 1);
  for (u32 cabin = 1; cabin < PLEASURE_BOAT_ROOMS; cabin++) EXPECT_EQ(boat->rooms[cabin].objCode, 0);
  PleasureBoat_Free(&boat_);
  boat = Create(9, 1);
  EXPECT_EQ(boat->value, 0) << "a weekday past Saturday has no trainers";
  u32 people = 0;
  for (const PleasureBoatRoom &r : boat->rooms) people += r.param == 1;
  // With no trainers, passengers take all 13 cabins that the two param 2 rows leave.
  EXPECT_EQ(people, 13u);
}

TEST_F(BoatRooms, PickerEdges) {
  RoomPicker p;
  RoomPicker_Reset(&p);
  EXPECT_EQ(RoomPicker_Find(&p, 15), -1);
  EXPECT_FALSE(RoomPicker_Remove(&p, -1));
  EXPECT_FALSE(RoomPicker_Remove(&p, 15));
  EXPECT_EQ(RoomPicker_Get(&p, 15), -1);
  // Twenty removals outnumber the fifteen cabins; last stops at 0, so position 0 stays readable
  // and position 1 does not.
  for (int i = 0; i < 20; i++) RoomPicker_Remove(&p, 0);
  EXPECT_EQ(p.last, 0) << "never below one entry";
  EXPECT_EQ(RoomPicker_Get(&p, 1), -1);
}

TEST_F(BoatRooms, SavedRecordWriters) {
  void *state = GameData_GetGimmickState(GSYS_GetGameData(&sys_));
  GimmickState_SetID(state, 10);
  auto *u = (u8 *)GimmickState_GetUserData(state, 10);
  // The fill makes untouched bytes show. Bytes 2 and 3 are not checked after the reset.
  std::memset(u, 0xAA, 24);
  GimmickState_ResetKeslaeka(&sys_);
  EXPECT_EQ(u[0], 2);
  EXPECT_EQ(u[1], 0);
  for (u32 i = 4; i < 24; i++) EXPECT_EQ(u[i], 0) << i;
  std::memset(u, 0x55, 24);
  GimmickState_SetFerrowickFlags(&sys_, 0, 0);
  for (u32 i = 0; i < 24; i++) EXPECT_EQ(u[i], 0x55) << "zero arguments change nothing";
  GimmickState_SetFerrowickFlags(&sys_, 0, 3);
  // The zero argument leaves its halfword at the fill, while the 3 is stored as 1.
  EXPECT_EQ(u[20] | u[21] << 8, 0x5555);
  EXPECT_EQ(u[22] | u[23] << 8, 1);
  GimmickState_SetFerrowickGym(&sys_, 0x1234);
  EXPECT_EQ(u[0] | u[1] << 8, 0x1234);
}

}  // namespace gym_a_test

namespace gym_a_test {

class StageGymEntries : public m2test::KitFieldProcess {};

// The stage lights answer only in the stage gym's zone.
TEST_F(StageGymEntries, BrightnessOnlyWhileTheStageGymRuns) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GX_SetMasterBrightness(0);
  GymElec_SetBrightness(field, 8);
  EXPECT_EQ(GX_GetMasterBrightness(), 0) << "another zone's gimmick";
  void *state = GameData_GetGimmickState(GSYS_GetGameData(&sys_));
  // Only the record's ID changes between the two calls, so the ID alone opens the gate without the
  // gym's zone being loaded.
  GimmickState_SetID(state, 2);
  GymElec_SetBrightness(field, 8);
  EXPECT_EQ(GX_GetMasterBrightness(), 8);
  GymElec_SetBrightness(field, 0);
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  // The ID was set by hand with no stage gym set up, so it is withdrawn before the field closes.
  GimmickState_SetID(state, -1);
  Leave(field);
}

}  // namespace gym_a_test

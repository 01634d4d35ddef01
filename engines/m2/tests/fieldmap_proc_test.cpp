// The field's own process over the kit's grid zone: its heaps made and
// deleted around the field, a zone too small for its heaps refused, and the
// grotto roll over the kit's slot chances.
#include <filesystem>
#include <cstring>
#include <set>

#include "game_system_fixture.h"

#include "m2/field_event_check.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_map_control.h"
#include "m2/fieldmap.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/proc.h"
#include "m2/random.h"
#include "m2/zone_data.h"

using namespace QZ_NS;

namespace {

constexpr HeapID kFieldHeaps[] = {21, 112, 80, 137, 146, 147, 150};

class FieldmapProcTest : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/1/2", "a/0/1/3", "a/0/0/9", "a/0/1/0", "a/0/1/5", "a/0/4/7", "a/0/4/8", "a/0/5/9",
                          "a/0/6/0", "a/3/0/4", "a/0/8/0", "a/0/8/1", "a/1/0/9", "a/1/0/0", "a/1/0/1", "a/1/4/9",
                          "a/1/7/4", "a/1/7/5", "a/2/2/5", "a/2/2/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    FreeZoneDataSystem();
    InitZoneDataSystem(GAMESYS_HEAP);
    GSYS_GetPlayerState(&sys_)->zoneId = 0;
    FieldMapControl_LoadZone(&sys_, 0);
    proc_.param = &sys_;
  }
  static bool HeapMade(HeapID id) { return QJL_HeapGetBase(id) != nullptr; }
  QJL_Proc proc_{};
};

TEST_F(FieldmapProcTest, OpensInTwoCallsAndTearsDownEveryHeap) {
  int seq = 0;
  ASSERT_EQ(FIELDMAP_PROC_FUNCS.init(&proc_, &seq, &sys_, nullptr), 0) << "the first call makes the field";
  for (HeapID id : kFieldHeaps) EXPECT_TRUE(HeapMade(id)) << "heap " << id;
  // The port scales every heap alike: heap 21 holds the zone's size less heap 112's.
  EXPECT_EQ((u64)QJL_HeapGetSize(21) * 0xF000u, (u64)QJL_HeapGetSize(112) * (GetFieldmapZoneHeapSize(0) - 0xF000u));
  ASSERT_NE(proc_.work, nullptr);
  Field *field = GSYS_GetField(&sys_);
  ASSERT_NE(field, nullptr) << "the game system knows the field";
  EXPECT_EQ(seq, 1);
  EXPECT_EQ(FIELDMAP_PROC_FUNCS.init(&proc_, &seq, &sys_, proc_.work), 1) << "the second call ends the start";
  EXPECT_EQ(FIELDMAP_PROC_FUNCS.main(&proc_, &seq, &sys_, proc_.work), 0) << "the field runs on";

  EXPECT_EQ(FIELDMAP_PROC_FUNCS.end(&proc_, &seq, &sys_, proc_.work), 1);
  EXPECT_EQ(GSYS_GetField(&sys_), nullptr);
  EXPECT_EQ(proc_.work, nullptr);
  for (HeapID id : kFieldHeaps) EXPECT_FALSE(HeapMade(id)) << "heap " << id;
}

TEST_F(FieldmapProcTest, AZoneHeapNoBiggerThanTheSecondHeapKeepsTheFieldShut) {
  const u32 type = GetZoneMapType2(0);
  const u32 saved = MAP_CONFIGS[type].heapSize;
  for (u32 size : {0u, 0xF000u}) {
    MAP_CONFIGS[type].heapSize = size;
    int seq = 0;
    EXPECT_EQ(FIELDMAP_PROC_FUNCS.init(&proc_, &seq, &sys_, nullptr), 1) << size;
    EXPECT_FALSE(HeapMade(21)) << "no wrapped heap";
    EXPECT_EQ(GSYS_GetField(&sys_), nullptr);
    EXPECT_EQ(FIELDMAP_PROC_FUNCS.main(&proc_, &seq, &sys_, proc_.work), 1) << "nothing to run";
    EXPECT_EQ(FIELDMAP_PROC_FUNCS.end(&proc_, &seq, &sys_, proc_.work), 1);
  }
  MAP_CONFIGS[type].heapSize = saved;
}

// The kit's rows add to 100 except the last, which adds to 50: one roll
// there can find no slot and leaves slot 10; the word is filled either way.
TEST_F(FieldmapProcTest, TheGrottoRollFillsEveryTimeAndAShortRowCanLeaveNoSlot) {
  MiscBlock misc{};
  for (u32 row : {0u, 19u}) {
    std::set<u32> slots;
    for (u32 seed = 1; seed <= 300; seed++) {
      MATH_InitRand32(&frame_.lc, seed);
      misc.hollows[row] = 0;
      generateHollow(&misc, row);
      ASSERT_TRUE(isHollowFilled(&misc, row));
      EXPECT_LT(getGroupNumber(&misc, row), 4u);
      EXPECT_LT(getHollowGender(&misc, row), 100u);
      slots.insert(getSlotNumber(&misc, row));
    }
    if (row == 0) {
      EXPECT_FALSE(slots.count(10)) << "a full row always finds a slot";
      EXPECT_EQ(slots.size(), 10u) << "every slot is reached";
    } else {
      EXPECT_TRUE(slots.count(10)) << "a half row leaves rolls without a slot";
      EXPECT_LT(*slots.begin(), 10u);
    }
  }
  // A grotto past the block's twenty changes nothing.
  MiscBlock before = misc;
  generateHollow(&misc, 20);
  EXPECT_EQ(std::memcmp(&before, &misc, sizeof misc), 0);
}

}  // namespace

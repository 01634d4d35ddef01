// The overlay regions over the kit's overlay table: ranges that touch may
// load together, ranges that overlap or enclose may not, a region holds
// eight, and only recorded overlays unload.
#include "f_test.h"
#include "f/application.h"
#include "fkit.h"

using namespace QZ_NS;
using ftest::FTest;

namespace f_overlay_test {

using Overlays = FTest;

TEST_F(Overlays, RegionsFollowTheLoadAddress) {
  EXPECT_EQ(Overlay_GetLoadDestination(10), OVERLAY_REGION_MAIN);
  EXPECT_EQ(Overlay_GetLoadDestination(fkit::kOpeningOverlay), OVERLAY_REGION_MAIN);
  EXPECT_EQ(Overlay_GetLoadDestination(7), OVERLAY_REGION_ITCM);
  EXPECT_EQ(Overlay_GetLoadDestination(8), OVERLAY_REGION_ITCM);
  EXPECT_EQ(Overlay_GetLoadDestination(9), OVERLAY_REGION_DTCM);
}

// Each pair: the first loads, then the second is tried beside it.
TEST_F(Overlays, RangesThatOnlyTouchLoadTogetherAndOthersAreRefused) {
  struct Pair {
    s32 first, second;
    BOOL secondLoads;
  } const kPairs[] = {
      {1, 2, TRUE},    // 1 ends where 2 begins
      {2, 1, TRUE},
      {3, 4, FALSE},   // 3 runs into 4
      {4, 3, FALSE},
      {5, 224, FALSE}, // 5 encloses 224
      {224, 5, FALSE},
      {10, 10, FALSE}, // an overlay overlaps itself
      {7, 9, TRUE},    // other regions never meet
      {7, 8, TRUE},
      {222, 223, FALSE}, // 222 ends past the top of memory and holds 223
      {223, 222, FALSE},
  };
  for (const Pair &p : kPairs) {
    ASSERT_TRUE(Overlay_LoadByID(p.first, OVERLAY_LOAD_NORMAL)) << p.first;
    EXPECT_EQ(Overlay_LoadByID(p.second, OVERLAY_LOAD_NORMAL), p.secondLoads) << p.first << " then " << p.second;
    EXPECT_EQ(PortOvl_IsLoaded((u32)p.second), p.secondLoads || p.first == p.second) << p.second;
    Overlay_UnloadByID(p.first);
    Overlay_UnloadByID(p.second);
    EXPECT_FALSE(PortOvl_IsLoaded((u32)p.first) || PortOvl_IsLoaded((u32)p.second)) << p.first;
  }
}

TEST_F(Overlays, ANinthInARegionIsRefusedUntilOneUnloads) {
  for (s32 id = 10; id < 18; id++) ASSERT_TRUE(Overlay_LoadByID(id, OVERLAY_LOAD_NORMAL)) << id;
  EXPECT_FALSE(Overlay_LoadByID(18, OVERLAY_LOAD_NORMAL));
  EXPECT_FALSE(PortOvl_IsLoaded(18));
  // Another region still has room.
  EXPECT_TRUE(Overlay_LoadByID(9, OVERLAY_LOAD_NORMAL));
  Overlay_UnloadByID(12);
  EXPECT_FALSE(PortOvl_IsLoaded(12));
  EXPECT_TRUE(Overlay_LoadByID(18, OVERLAY_LOAD_NORMAL));
  EXPECT_FALSE(Overlay_LoadByID(19, OVERLAY_LOAD_NORMAL));
}

TEST_F(Overlays, EveryModeLoadsAndAnUnknownModeKeepsItsSlot) {
  EXPECT_TRUE(Overlay_LoadByID(10, OVERLAY_LOAD_NO_INIT));
  EXPECT_TRUE(Overlay_LoadByID(11, OVERLAY_LOAD_NO_INIT_ASYNC));
  EXPECT_TRUE(PortOvl_IsLoaded(10) && PortOvl_IsLoaded(11));
  EXPECT_FALSE(Overlay_LoadByID(12, 3));
  EXPECT_FALSE(PortOvl_IsLoaded(12));
  // The failed load's slot stays taken: the overlay counts as loaded.
  EXPECT_FALSE(Overlay_LoadByID(12, OVERLAY_LOAD_NORMAL));
}

TEST_F(Overlays, OnlyRecordedOverlaysUnloadAndIdsPastTheTableNeverLoad) {
  ASSERT_EQ(FS_LoadOverlay(0, 20), 1);  // loaded behind the bookkeeping's back
  Overlay_UnloadByID(20);
  EXPECT_TRUE(PortOvl_IsLoaded(20));
  EXPECT_FALSE(Overlay_LoadByID((s32)fkit::kOverlays, OVERLAY_LOAD_NORMAL));
  EXPECT_FALSE(Overlay_LoadByID(-1, OVERLAY_LOAD_NORMAL));
  ASSERT_TRUE(Overlay_LoadByID(21, OVERLAY_LOAD_NORMAL));
  Overlay_UnloadByID(21);
  EXPECT_FALSE(PortOvl_IsLoaded(21));
  // A second unload finds nothing recorded.
  ASSERT_EQ(FS_LoadOverlay(0, 21), 1);
  Overlay_UnloadByID(21);
  EXPECT_TRUE(PortOvl_IsLoaded(21));
}

} // namespace f_overlay_test

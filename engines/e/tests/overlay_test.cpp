// The overlay regions over the kit's overlay table, and the applications'
// steps.
#include "e_test.h"
#include "e/overlay_manager.h"
#include "ekit.h"

using namespace QZ_NS;

namespace e_overlay_test {

using Overlays = etest::HeapTest;

TEST_F(Overlays, RegionsFollowTheLoadAddressEndsIncluded) {
  EXPECT_EQ(GetOverlayLoadDestination(ekit::kIntroOverlay), OVERLAY_REGION_MAIN);
  EXPECT_EQ(GetOverlayLoadDestination(ekit::kItcmOverlays[0]), OVERLAY_REGION_ITCM);
  EXPECT_EQ(GetOverlayLoadDestination(ekit::kItcmOverlays[1]), OVERLAY_REGION_ITCM);
  EXPECT_EQ(GetOverlayLoadDestination(ekit::kDtcmOverlays[0]), OVERLAY_REGION_DTCM);
  EXPECT_EQ(GetOverlayLoadDestination(ekit::kDtcmOverlays[1]), OVERLAY_REGION_DTCM);
  EXPECT_EQ(GetOverlayLoadDestination(ekit::kTopOverlay), OVERLAY_REGION_MAIN);
}

// Each pair: the first loads, then the second is tried beside it.
TEST_F(Overlays, RangesThatOnlyTouchLoadTogetherAndOthersAreRefused) {
  struct Pair {
    s32 first, second;
    BOOL secondLoads;
  } const kPairs[] = {
      {1, 2, TRUE},      // 1 ends where 2 begins
      {2, 1, TRUE},
      {3, 4, FALSE},     // 3 runs into 4
      {4, 3, FALSE},
      {5, 6, FALSE},     // 5 encloses 6
      {6, 5, FALSE},
      {11, 11, FALSE},   // an overlay overlaps itself
      {7, 9, TRUE},      // other regions never meet
      {7, 8, TRUE},
      {122, 123, FALSE}, // 122 ends past the top of memory and holds 123
      {123, 122, FALSE},
  };
  for (const Pair &p : kPairs) {
    ASSERT_TRUE(HandleLoadOverlay(p.first, OVERLAY_LOAD_NORMAL)) << p.first;
    EXPECT_EQ(HandleLoadOverlay(p.second, OVERLAY_LOAD_NORMAL), p.secondLoads) << p.first << " then " << p.second;
    EXPECT_EQ(PortOvl_IsLoaded((u32)p.second), p.secondLoads || p.first == p.second) << p.second;
    UnloadOverlayByID(p.first);
    UnloadOverlayByID(p.second);
    EXPECT_FALSE(PortOvl_IsLoaded((u32)p.first) || PortOvl_IsLoaded((u32)p.second)) << p.first;
  }
}

TEST_F(Overlays, ANinthInARegionIsRefusedUntilOneUnloads) {
  for (s32 id = 20; id < 28; id++) ASSERT_TRUE(HandleLoadOverlay(id, OVERLAY_LOAD_NORMAL)) << id;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(HandleLoadOverlay(28, OVERLAY_LOAD_NORMAL));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "qzport: overlay 28: region 0 holds 8 overlays already: not loaded\n");
  EXPECT_FALSE(PortOvl_IsLoaded(28));
  EXPECT_TRUE(HandleLoadOverlay(ekit::kItcmOverlays[0], OVERLAY_LOAD_NORMAL));  // another region has room
  UnloadOverlayByID(22);
  EXPECT_FALSE(PortOvl_IsLoaded(22));
  EXPECT_TRUE(HandleLoadOverlay(28, OVERLAY_LOAD_NORMAL));
}

// A load that fails after its slot was claimed gives the slot back: eight
// overlays still fit the region, and the failed one loads later.
TEST_F(Overlays, AFailedLoadGivesItsSlotBack) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(HandleLoadOverlay(20, 3));  // no such mode
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "qzport: overlay 20: the load in mode 3 failed\n");
  EXPECT_FALSE(PortOvl_IsLoaded(20));
  for (s32 id = 20; id < 28; id++) EXPECT_TRUE(HandleLoadOverlay(id, OVERLAY_LOAD_NORMAL)) << id;
}

TEST_F(Overlays, EveryModeLoadsAndAnUnloadFreesOnlyWhatWasLoaded) {
  for (u32 mode : {OVERLAY_LOAD_NORMAL, OVERLAY_LOAD_NO_ASYNC, OVERLAY_LOAD_ASYNC_WAITED}) {
    ASSERT_TRUE(HandleLoadOverlay(30, mode)) << mode;
    EXPECT_TRUE(PortOvl_IsLoaded(30)) << mode;
    UnloadOverlayByID(30);
    EXPECT_FALSE(PortOvl_IsLoaded(30)) << mode;
  }
  ASSERT_TRUE(FS_LoadOverlay(0, 31));  // loaded behind the region table's back
  UnloadOverlayByID(31);
  EXPECT_TRUE(PortOvl_IsLoaded(31));
}

// The applications' steps: each phase runs until its function returns 1,
// the template's overlay is loaded before init and unloaded after exit.
struct Steps {
  int init, main, exit;  // calls until the phase ends
  int calls[3];
  bool loadedInInit;
};
Steps *sSteps;

BOOL Phase(int which, int until) {
  return ++sSteps->calls[which] >= until;
}
BOOL Init(OverlayManager *, u32 *) {
  sSteps->loadedInInit = PortOvl_IsLoaded(40);
  return Phase(0, sSteps->init);
}
BOOL Main(OverlayManager *, u32 *substate) {
  EXPECT_EQ(*substate, (u32)sSteps->calls[1]);
  ++*substate;
  return Phase(1, sSteps->main);
}
BOOL Exit(OverlayManager *, u32 *) { return Phase(2, sSteps->exit); }

TEST_F(Overlays, AnApplicationStepsThroughItsPhasesAndItsOverlay) {
  struct Case {
    s32 overlay;
    Steps steps;
    int runs;  // until Run reports completion
  } kCases[] = {
      {-1, {1, 1, 1, {}, false}, 3},
      {40, {1, 1, 1, {}, false}, 3},
      {40, {2, 3, 2, {}, false}, 7},
  };
  for (Case &c : kCases) {
    sSteps = &c.steps;
    const OverlayManagerTemplate t = {Init, Main, Exit, c.overlay};
    int marker = 0;
    OverlayManager *m = OverlayManager_New(&t, &marker, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(OverlayManager_GetArgs(m), &marker);
    EXPECT_EQ(OverlayManager_GetData(m), nullptr);
    int runs = 1;
    while (!OverlayManager_Run(m)) ASSERT_LT(++runs, 20);
    EXPECT_EQ(runs, c.runs) << c.overlay;
    EXPECT_EQ(c.steps.loadedInInit, c.overlay != -1);
    EXPECT_FALSE(PortOvl_IsLoaded(40));
    OverlayManager_Delete(m);
  }
}

TEST_F(Overlays, AnInitThatEndsAtOnceLeavesTheMainPhase) {
  Steps s = {1, 5, 1, {}, false};
  sSteps = &s;
  const OverlayManagerTemplate t = {Init, Main, Exit, -1};
  OverlayManager *m = OverlayManager_New(&t, nullptr, 0);
  EXPECT_FALSE(OverlayManager_Run(m));
  EXPECT_EQ(m->state, OVERLAY_MANAGER_MAIN);
  EXPECT_EQ(m->substate, 0u);
  OverlayManager_Delete(m);
}

} // namespace e_overlay_test

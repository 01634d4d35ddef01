// The frontier's shell over the field's heap, one application step a frame:
// the exit request first, scripts that end on B, scene changes that keep or
// replace the running scripts, and a sub-application run with the
// frontier's graphics and overlays put away.
#include <vector>

#include "host/ovl.h"

#include "f/application.h"
#include "f/battle_frontier_app.h"
#include "f/heap.h"
#include "f/system.h"

#include "field_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_battle_frontier_app_test {

struct Loaded {
  u32 scene, script;
  bool operator==(const Loaded &) const = default;
};
std::vector<Loaded> gLoads;
std::vector<u32> gBankSwitches;

} // namespace f_battle_frontier_app_test

extern "C" {
BOOL __real__ZN3kov26FrontierScriptManager_LoadEPNS_21FrontierScriptManagerEjj(FrontierScriptManager *, u32, u32);
BOOL __wrap__ZN3kov26FrontierScriptManager_LoadEPNS_21FrontierScriptManagerEjj(FrontierScriptManager *m, u32 scene,
                                                                               u32 script) {
  f_battle_frontier_app_test::gLoads.push_back({scene, script});
  return __real__ZN3kov26FrontierScriptManager_LoadEPNS_21FrontierScriptManagerEjj(m, scene, script);
}
void __real__ZN3kov41FrontierScriptManager_UpdateMessageLoaderEPNS_21FrontierScriptManagerEjj(FrontierScriptManager *,
                                                                                              u32, u32);
void __wrap__ZN3kov41FrontierScriptManager_UpdateMessageLoaderEPNS_21FrontierScriptManagerEjj(
    FrontierScriptManager *m, u32 scene, u32 heap) {
  f_battle_frontier_app_test::gBankSwitches.push_back(scene);
  __real__ZN3kov41FrontierScriptManager_UpdateMessageLoaderEPNS_21FrontierScriptManagerEjj(m, scene, heap);
}
}

namespace f_battle_frontier_app_test {

// A sub-application of three main steps that notes what it finds.
struct SubSeen {
  u32 steps = 0;
  bool graphicsUp = false, overlaysUp = false;
};
SubSeen gSub;
BattleFrontierApp *gFrontier = nullptr;
int SubInit(ApplicationManager *, int *) { return 1; }
int SubMain(ApplicationManager *, int *) {
  gSub.steps++;
  gSub.graphicsUp |= gFrontier->graphics != nullptr || gFrontier->graphicsActive;
  gSub.overlaysUp |= PortOvl_IsLoaded(104) || PortOvl_IsLoaded(105) || PortOvl_IsLoaded(63);
  return gSub.steps == 3;
}
int SubExit(ApplicationManager *, int *) { return 1; }
ApplicationManagerTemplate gSubTemplate = {SubInit, SubMain, SubExit, -1};
std::vector<void *> gCallbackArgs;
void Callback(void *args) { gCallbackArgs.push_back(args); }

class FrontierShell : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    gLoads.clear();
    gBankSwitches.clear();
    gCallbackArgs.clear();
    gSub = {};
    data_ = FrontierFieldData{};
    data_.sceneID = 3;
    app_ = ApplicationManager_New(&gBattleFrontierAppTemplate, &data_, HEAP_FIELD);
    Step();  // init
    gFrontier = (BattleFrontierApp *)app_->data;
    gAsserts = 0;
  }
  void TearDown() override {
    gSystem.pressedKeys = 0;
    FieldSystemTest::TearDown();
  }
  // One frame with those keys newly pressed; true when the shell has ended.
  bool Step(u32 keys = 0) {
    gSystem.pressedKeys = keys;
    if (!ApplicationManager_Exec(app_)) return false;
    ApplicationManager_Free(app_);
    app_ = nullptr;
    return true;
  }
  u32 StepsToEnd(u32 keysFrom, u32 cap = 40) {
    for (u32 i = 1; i <= cap; i++)
      if (Step(i >= keysFrom ? (u32)PAD_BUTTON_B : 0u)) return i;
    return 0;
  }
  FrontierFieldData data_{};
  ApplicationManager *app_ = nullptr;
};

TEST_F(FrontierShell, InitLoadsTheSceneScriptAndOverlaysAndTheShellEndsOnlyOnB) {
  EXPECT_EQ(gLoads, (std::vector<Loaded>{{3, 0}}));
  EXPECT_TRUE(PortOvl_IsLoaded(104) && PortOvl_IsLoaded(105) && PortOvl_IsLoaded(63));
  EXPECT_EQ(gFrontier->objectGraphics[23].graphicsID, 0xFFFF);
  EXPECT_EQ(gFrontier->mapObjects[31].objectID, -1);
  EXPECT_EQ(gFrontier->savedSpriteState.resourceIDs[7], 0xFFFF);
  // No script left: the shell waits for B, and ends a frame after.
  for (int i = 0; i < 10; i++) ASSERT_FALSE(Step());
  EXPECT_NE(StepsToEnd(1), 0u);
  EXPECT_FALSE(PortOvl_IsLoaded(104) || PortOvl_IsLoaded(105) || PortOvl_IsLoaded(63));
  EXPECT_TRUE(HeapsBack());
}

TEST_F(FrontierShell, AnExitRequestWinsOverASceneChangeAndASubApplication) {
  Step();  // to the main state
  BattleFrontier_ChangeScene(gFrontier, 5, 7);
  // The shell owns these arguments: they go with it.
  BattleFrontier_RunSubApp(gFrontier, &gSubTemplate, Heap_Alloc(HEAP_FIELD, 16), 1, Callback);
  BattleFrontier_ExitFrontier(gFrontier);
  EXPECT_NE(StepsToEnd(99, 4), 0u);
  EXPECT_EQ(gSub.steps, 0u);
  EXPECT_TRUE(gCallbackArgs.empty());
  EXPECT_EQ(gLoads.size(), 1u);
  EXPECT_TRUE(gBankSwitches.empty());
  EXPECT_TRUE(HeapsBack());
}

TEST_F(FrontierShell, ASceneChangeKeepsOrReplacesTheScripts) {
  Step();
  BattleFrontier_ChangeScene(gFrontier, 6, FRONTIER_KEEP_SCRIPT);
  for (int i = 0; i < 4; i++) Step();
  EXPECT_EQ(data_.sceneID, 6);
  EXPECT_EQ(gBankSwitches, std::vector<u32>{6});
  EXPECT_EQ(gLoads.size(), 1u);  // the running script goes on
  EXPECT_TRUE(gFrontier->graphicsActive);
  BattleFrontier_ChangeScene(gFrontier, 8, 12);
  for (int i = 0; i < 4; i++) Step();
  EXPECT_EQ(gLoads, (std::vector<Loaded>{{3, 0}, {8, 12}}));
  EXPECT_EQ(gBankSwitches.size(), 1u);
  EXPECT_NE(StepsToEnd(1), 0u);
  EXPECT_TRUE(HeapsBack());
}

// The sub-application runs with nothing of the frontier up; afterwards the
// callback has its arguments, which are freed only when the shell owns them.
TEST_F(FrontierShell, ASubApplicationRunsAloneAndItsArgumentsAreFreedOnlyWhenAsked) {
  const struct {
    bool args;
    u8 freeArgs;
  } cases[] = {{true, 0}, {true, 1}, {false, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.freeArgs);
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    void *args = c.args ? Heap_Alloc(HEAP_FIELD, 16) : nullptr;
    gSub = {};
    gCallbackArgs.clear();
    Step();
    BattleFrontier_RunSubApp(gFrontier, &gSubTemplate, args, c.freeArgs, Callback);
    BattleFrontier_RunSubApp(gFrontier, &gSubTemplate, args, c.freeArgs, Callback);
    EXPECT_EQ(gAsserts, 1u);  // one pending at a time
    gAsserts = 0;
    for (int i = 0; i < 12 && gSub.steps < 3; i++) Step();
    Step();
    EXPECT_EQ(gSub.steps, 3u);
    EXPECT_FALSE(gSub.graphicsUp);
    EXPECT_FALSE(gSub.overlaysUp);
    EXPECT_EQ(gCallbackArgs, std::vector<void *>{args});
    EXPECT_EQ(gFrontier->subApp, nullptr);
    EXPECT_TRUE(gFrontier->graphicsActive);
    EXPECT_TRUE(PortOvl_IsLoaded(104) && PortOvl_IsLoaded(105) && PortOvl_IsLoaded(63));
    if (args && c.freeArgs == 0) Heap_Free(args);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), before);
  }
  EXPECT_NE(StepsToEnd(1), 0u);
}

TEST_F(FrontierShell, WithoutItsRecordTheShellAssertsAndEndsAtOnce) {
  EXPECT_NE(StepsToEnd(1), 0u);
  ApplicationManager *app = ApplicationManager_New(&gBattleFrontierAppTemplate, nullptr, HEAP_FIELD);
  gAsserts = 0;
  bool ended = false;
  for (int i = 0; i < 8 && !ended; i++) ended = ApplicationManager_Exec(app);
  EXPECT_TRUE(ended);
  EXPECT_EQ(gAsserts, 1u);
  ApplicationManager_Free(app);
  EXPECT_FALSE(PortOvl_IsLoaded(104));
  EXPECT_TRUE(HeapsBack());
}

} // namespace f_battle_frontier_app_test

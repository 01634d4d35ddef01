// The hub's power-on event over a running game system: it waits for the
// running communication to end, leaves the hub as asked and finishes only
// once the lower screen has changed.
#include <vector>

#include "game_system_fixture.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_power_event.h"
#include "m2/fieldmap.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::GameSystemTest;

namespace {

struct Fakes {
  bool on = false;
  int running = 0;  // calls of the boot check still answering "running"
  int exitAsks = 0;
  std::vector<u32> modes;
  FieldSubscreenCallback callback = nullptr;
  void *work = nullptr;
} gH;

} // namespace

#define WRAP(ret, name, params, args, fake)          \
  extern "C" ret __real_##name params;               \
  extern "C" ret __wrap_##name params {              \
    if (!gH.on) return __real_##name args;           \
    fake;                                            \
  }
WRAP(BOOL, _ZN3kav21GameCommSys_BootCheckEPNS_11GameCommSysE, (GameCommSys * c), (c),
     if (gH.running > 0) { gH.running--; return TRUE; } return FALSE)
WRAP(void, _ZN3kav19GameCommSys_ExitReqEPNS_11GameCommSysE, (GameCommSys * c), (c), gH.exitAsks++)
WRAP(void, _ZN3kav26FieldSubscreen_ReqChangeExEPNS_14FieldSubscreenEjPFvPvES2_,
     (FieldSubscreen * s, u32 m, FieldSubscreenCallback cb, void *w), (s, m, cb, w),
     gH.modes.push_back(m); gH.callback = cb; gH.work = w)

namespace {

class HaloxPowerOn : public GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    gH = Fakes{};
    gH.on = true;
  }
  void TearDown() override {
    gH.on = false;
    GameSystemTest::TearDown();
  }
  static BOOL Step(GameEvent *e) { return e->callback(e, &e->seq, e->work); }
};

TEST_F(HaloxPowerOn, WaitsForTheRunningLinkThenSwitchesTheHubAsAsked) {
  GameData *gd = GSYS_GetGameData(&sys_);
  for (u32 powerOn : {0u, 1u}) {
    SCOPED_TRACE(powerOn);
    gH = Fakes{};
    gH.on = true;
    gH.running = 3;  // step 0 sees it running, step 1 waits twice
    GSYS_SetHaloxOn(&sys_, TRUE);
    GameData_SetHaloxPowerRequest(gd, 1);
    Field field{};  // an open field without a lower screen
    GSYS_SetField(&sys_, &field);
    GameEvent *e = EventHaloxPowerOn_Create(&sys_, powerOn);
    EXPECT_FALSE(Step(e));
    EXPECT_EQ(gH.exitAsks, 1);
    EXPECT_FALSE(Step(e));
    EXPECT_FALSE(Step(e));
    EXPECT_EQ(e->seq, 1);
    EXPECT_TRUE(GSYS_IsHaloxOn(&sys_));  // not touched while the link still runs
    EXPECT_FALSE(Step(e));
    EXPECT_EQ(e->seq, 2);
    EXPECT_FALSE(GSYS_IsHaloxOn(&sys_));
    EXPECT_FALSE(Step(e));
    EXPECT_EQ(GSYS_IsHaloxOn(&sys_), powerOn != 0);
    EXPECT_EQ(GameData_GetHaloxPowerRequest(gd), powerOn ? 0u : 1u);
    EXPECT_FALSE(Step(e));
    ASSERT_EQ(gH.modes, std::vector<u32>{SUBSCREEN_MODE_HALOX});
    for (int n = 0; n < 3; n++) EXPECT_FALSE(Step(e));
    EXPECT_EQ(e->seq, 4);  // the screen has not changed yet
    gH.callback(gH.work);
    EXPECT_FALSE(Step(e));
    EXPECT_TRUE(Step(e));
    GameEvent_Free(e);
    GSYS_SetField(&sys_, nullptr);
  }
}

TEST_F(HaloxPowerOn, WithNoLinkRunningNothingIsAskedToEnd) {
  GameEvent *e = EventHaloxPowerOn_Create(&sys_, 1);
  EXPECT_FALSE(Step(e));
  EXPECT_FALSE(Step(e));
  EXPECT_EQ(e->seq, 2);  // step 1 passed at once
  EXPECT_EQ(gH.exitAsks, 0);
  GameEvent_Free(e);
}

// The field process's start asks a waiting link to end only while the hub
// is off.
TEST_F(HaloxPowerOn, TheFieldsStartEndsAWaitingLinkOnlyWithTheHubOff) {
  for (BOOL hub : {FALSE, TRUE}) {
    gH.exitAsks = 0;
    gH.running = 1;
    GSYS_SetHaloxOn(&sys_, hub);
    QJL_Proc proc{};
    int seq = 1;
    EXPECT_EQ(FIELDMAP_PROC_FUNCS.init(&proc, &seq, &sys_, nullptr), 1);
    EXPECT_EQ(gH.exitAsks, hub ? 0 : 1) << "hub " << hub;
  }
}

} // namespace

// The story maps' plug-in commands from scripts in their rows: the
// sequence fade-out's 64 runs, black screens keeping their layers, the
// chase wait, and commands that find no actor or get no event going on.
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "plugin_script_fix.h"
#include "m2/bg_sys.h"
#include "m2/field_task.h"
#include "m2/scrcmd_map_events.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

constexpr const char *k14 = "PLUGIN_14_SCRIPT_COMMANDS";
constexpr const char *k15 = "PLUGIN_15_SCRIPT_COMMANDS";
constexpr const char *k16 = "PLUGIN_16_SCRIPT_COMMANDS";

class MapEvents : public m2test::PluginScriptTest {
 protected:
  void SetUp() override {
    PluginScriptTest::SetUp();
    standInField_.taskMgr = FieldTaskManager_Create(FIELD_TASK_SLOTS, SCRIPT_HEAP);
  }
  void TearDown() override {
    FieldTaskManager_Free(standInField_.taskMgr);
    standInField_.taskMgr = nullptr;
    PluginScriptTest::TearDown();
  }
  int Bare() {
    EXPECT_TRUE(Run(Script().Cmd("VMHalt")));
    return frames_;
  }
};

TEST_F(MapEvents, SequenceFadeOutRunsSixtyFourTimesEvenWhenNothingPlays) {
  UsePlugin(14);
  ASSERT_TRUE(Run(Script().PluginCmd(k14, "FadeOutSeq", {1234}).Cmd("VMHalt")));
  ASSERT_EQ(FieldTaskManager_GetActiveTaskCount(standInField_.taskMgr), 1) << "the command adds one task";
  ASSERT_TRUE(FieldTaskManager_CheckCallbackRegistered(standInField_.taskMgr, Plugin14_SeqFadeOutTask));

  SeqFadeOutWork w{1234, 127};
  int runs = 1;
  std::vector<s16> volumes;
  while (Plugin14_SeqFadeOutTask(&w) == 0 && runs < 200) volumes.push_back(w.volume), runs++;
  EXPECT_EQ(runs, 64);
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.front(), 125);
  EXPECT_EQ(volumes.back(), 1);

  int updates = 0;
  while (!FieldTaskManager_IsIdle(standInField_.taskMgr) && updates < 200)
    FieldTaskManager_Update(standInField_.taskMgr), updates++;
  EXPECT_GE(updates, 64);
  EXPECT_LE(updates, 65);
}

TEST_F(MapEvents, BlackScreensKeepTheLayersThatWereOn) {
  UsePlugin(14);
  QJL_BGSysSetEnabledBGsA(PLANE_BG1 | PLANE_BG3);
  QJL_BGSysSetEnabledBGsB(PLANE_BG0);
  GX_SetMasterBrightness(-16);
  GXS_SetMasterBrightness(16);
  ASSERT_TRUE(Run(Script().PluginCmd(k14, "ResetLCDToBlack").Cmd("VMHalt")));
  // The field's configuration may add its own layers; the remembered ones stay on.
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & (PLANE_BG1 | PLANE_BG3), PLANE_BG1 | PLANE_BG3);
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB() & PLANE_BG0, PLANE_BG0);
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  EXPECT_EQ(GXS_GetMasterBrightness(), 0);
  // Darkening on the listed planes, all the way down.
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0xC0 | 61);
  EXPECT_EQ(GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT), 0xC0 | 63);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDY), 16);
  EXPECT_EQ(GXi_Reg16(GX_REG_SUB + GX_REG_BLDY), 16);
}

// Throw scenes always wait; the jump and form events only when one is made;
// an actor id no actor has moves nothing.
TEST_F(MapEvents, WaitsFollowTheEventsMade) {
  const int bare = Bare();
  UsePlugin(14);
  ASSERT_TRUE(Run(Script()
                      .PluginCmd(k14, "ShiftActor", {77, 1, 0xFFFF})
                      .PluginCmd(k14, "PlayDT9Thrown", {1, 2, 3})
                      .PluginCmd(k14, "PlayGC6Model23", {1})
                      .Cmd("VMHalt")));
  EXPECT_EQ(frames_, bare);
  ASSERT_TRUE(Run(Script().PluginCmd(k14, "CallDT9ThrowEvent", {77, 1, 2, 3, 4, 5}).Cmd("VMHalt")));
  EXPECT_EQ(frames_, bare + 1) << "the throw waits without an event";
  UnloadScrPluginOverlays(gd_);
  UsePlugin(15);
  ASSERT_TRUE(Run(Script().PluginCmd(k15, "JumpActorOut", {1, 2, 3, 4}).PluginCmd(k15, "ShowSplash", {1, 2, 3})
                      .Cmd("VMHalt")));
  EXPECT_EQ(frames_, bare) << "all four operands read, no event, no wait";
  UnloadScrPluginOverlays(gd_);
  UsePlugin(16);
  ASSERT_TRUE(Run(Script().PluginCmd(k16, "CallFormEvent").Cmd("VMHalt")));
  EXPECT_EQ(frames_, bare);
}

TEST_F(MapEvents, ChaseWaitSuspendsEvenWhenTheChaseIsAlreadyDone) {
  const int bare = Bare();
  UsePlugin(16);
  ASSERT_TRUE(Run(Script().PluginCmd(k16, "StartChase", {1}).PluginCmd(k16, "WaitChase").Cmd("VMHalt"), 10));
  EXPECT_GT(frames_, bare);
}

}  // namespace

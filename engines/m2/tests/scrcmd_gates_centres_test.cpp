// The badge gates', the frigate's and the centres' plug-in commands from
// scripts in their rows: waiting without an event, the link-battle record,
// the counter read once, battle points and their record.
#include "plugin_script_fix.h"
#include "m2/battle_box.h"
#include "m2/record.h"
#include "m2/scrcmd_gates_centres.h"
#include "m2/subway_save.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

// Scripts built in memory run to VMHalt, and the cases then compare frame counts, script variables
// and save records with what the commands should have left. A plug-in is loaded by its number
// before its commands run, and the first case unloads one before loading the next. The second case
// reads the save through pointers taken once, before its scripts run.
constexpr const char *kCentre = "VOSKEL_CENTER_SCRIPT_COMMANDS";

using GatesCentres = m2test::PluginScriptTest;

TEST_F(GatesCentres, GateChecksWaitAFrameWithoutAnEventAndFrigateCommandsDoNot) {
  // A script with only the halt gives the base count, so the later checks measure just the frames
  // that the commands add.
  ASSERT_TRUE(Run(Script().Cmd("VMHalt")));
  const int bare = frames_;
  UsePlugin(11);
  ASSERT_TRUE(Run(Script().PluginCmd("BADGE_GATE_SCRIPT_COMMANDS", "PlayCheck", {2}).Cmd("VMHalt")));
  EXPECT_EQ(frames_, bare + 1) << "the gate waits once";
  UnloadScrPluginOverlays(gd_);
  UsePlugin(12);
  ASSERT_TRUE(Run(Script()
                      .PluginCmd("CORVIX_FRIGATE_SCRIPT_COMMANDS", "PressSwitch", {1})
                      .PluginCmd("CORVIX_FRIGATE_SCRIPT_COMMANDS", "SetLightsState", {1, 1})
                      .PluginCmd("CORVIX_FRIGATE_SCRIPT_COMMANDS", "SetSwitchLightState", {1, 2})
                      .Cmd("VMHalt")));
  // frames_ covers the last run alone, not a total: three scripts have run and it is back at the
  // base. Any wait in the three commands would raise it.
  EXPECT_EQ(frames_, bare) << "no event, no wait";
}

TEST_F(GatesCentres, TheLinkDeskKeepsItsRecordAndReadsTheCounterOnce) {
  UsePlugin(13);
  RecordSave *match = SaveControl_GetRecordSave(GameData_GetSaveControl(gd_));
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd_);
  auto *score = (BSubwayScoreData *)GameData_GetBSubwayScoreData(gd_);
  // The balance is checked as a difference from this starting value, while record 33 is checked as
  // a plain number.
  const u32 points = BSubwayScoreData_GetBattlePoints(score);
  // All steps share one script, so each read sees the write just before it: kind 0 gives the 1 of
  // SetMatchInProgress, kind 4 the 1 stored under 4.
  ASSERT_TRUE(Run(Script()
                      .PluginCmd(kCentre, "SetMatchInProgress")
                      .PluginCmd(kCentre, "GetMatchState", {0, 0x4001})
                      .PluginCmd(kCentre, "SetMatchState", {4, 1})
                      .PluginCmd(kCentre, "GetMatchState", {4, 0x4002})
                      .PluginCmd(kCentre, "SetMatchState", {5, 0})
                      .PluginCmd(kCentre, "SetMatchState", {6, 9})
                      .PluginCmd(kCentre, "AddBattlePoints", {0})
                      .PluginCmd(kCentre, "AddBattlePoints", {7})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4001), 1);
  EXPECT_EQ(Wk(0x4002), 1);
  EXPECT_TRUE(RecordSave_IsMatchInProgress(match));
  EXPECT_EQ(RecordGet(records, 53), 1u);
  EXPECT_EQ(BSubwayScoreData_GetBattlePoints(score), points + 7);
  EXPECT_EQ(RecordGet(records, 33), 7u) << "0 points add no record";

  ASSERT_TRUE(Run(Script().PluginCmd(kCentre, "ClearMatchInProgress").Cmd("VMHalt")));
  EXPECT_FALSE(RecordSave_IsMatchInProgress(match));
  // Kind 3 reads the counter and resets it; kind 9 writes nothing.
  Wk(0x4004) = 0xBEEF;
  for (int i = 0; i < 3; i++) GameData_IncCounter(gd_);
  // Three increments came first, so the first read gives 3 and the second, in the same script,
  // gives 0.
  ASSERT_TRUE(Run(Script()
                      .PluginCmd(kCentre, "GetMatchState", {3, 0x4001})
                      .PluginCmd(kCentre, "GetMatchState", {3, 0x4003})
                      .PluginCmd(kCentre, "GetMatchState", {9, 0x4004})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4001), 3);
  EXPECT_EQ(Wk(0x4003), 0);
  EXPECT_EQ(Wk(0x4004), 0xBEEF);
}

}  // namespace

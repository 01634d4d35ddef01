// The league's plug-in commands from scripts in its plug-in row: the rooms'
// rail lines, their cameras, and event commands going on without an event.
#include "plugin_script_fix.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

// Selecting plug-in row 3 after the base set-up is what lets the league's plug-in commands be
// found when a script runs.
class LeagueCommands : public m2test::PluginScriptTest {
 protected:
  void SetUp() override {
    PluginScriptTest::SetUp();
    UsePlugin(3);
  }
};

TEST_F(LeagueCommands, TheFirstRoomAloneLosesLineThree) {
  for (u16 room : {1, 2, 4}) {
    for (u32 line : {1u, 2u, 3u}) FieldRailSystem_SetLineEnabled(rails_, line, TRUE);
    // The room goes through event work, so the command must resolve 0x4000 to its contents.
    Wk(0x4000) = room;
    ASSERT_TRUE(Run(Script().PluginCmd("VOSKEL_LEAGUE_SCRIPT_COMMANDS", "DisableRailLines", {0x4000}).Cmd("VMHalt")));
    EXPECT_TRUE(FieldRailSystem_IsLineDisabled(rails_, 1)) << room;
    EXPECT_TRUE(FieldRailSystem_IsLineDisabled(rails_, 2)) << room;
    EXPECT_EQ(FieldRailSystem_IsLineDisabled(rails_, 3), room == 1) << room;
    EXPECT_FALSE(FieldRailSystem_IsLineDisabled(rails_, 0));
  }
}

TEST_F(LeagueCommands, RoomsTakeTheirCameraAndARoomPastTheTableKeepsIt) {
  // The kit's rows: rooms 1-4 use camera defaults 3-6.
  struct Case {
    u16 room;
    s32 index;
  } cases[] = {{1, 3}, {4, 6}, {0, 6}, {5, 6}};
  for (const Case &c : cases) {
    ASSERT_TRUE(Run(Script().PluginCmd("VOSKEL_LEAGUE_SCRIPT_COMMANDS", "SetCamera", {c.room}).Cmd("VMHalt")));
    EXPECT_EQ(FieldCamera_GetDefaultsIndex(&camera_), c.index) << c.room;
  }
}

TEST_F(LeagueCommands, EventCommandsWithoutAnEventGoOnInTheSameFrame) {
  ASSERT_TRUE(Run(Script().Cmd("VMHalt")));
  // Copied now because the next run overwrites the frame count.
  const int bare = frames_;
  Script s;
  for (const char *name : {"CallKrybrernModel1Event", "CallKiabriaModel8Event", "CallKiabriaModels6And9Event",
                           "CallDorvekPlatformEvent", "CallChampionChangeEvent", "CallChampionOpenEvent"})
    s.PluginCmd("VOSKEL_LEAGUE_SCRIPT_COMMANDS", name);
  // An operand left unread would be taken as the next command's number, and the script would miss
  // the 9 written at the end.
  s.PluginCmd("VOSKEL_LEAGUE_SCRIPT_COMMANDS", "CallKiabriaRoomChangeEvent", {7});
  s.PluginCmd("VOSKEL_LEAGUE_SCRIPT_COMMANDS", "DropKrybrernActor", {3, 40});
  s.PluginCmd("VOSKEL_LEAGUE_SCRIPT_COMMANDS", "PlayKrybrernAmbience");
  s.Cmd("WorkSetConst", {0x4001, 9});
  EXPECT_TRUE(Run(s.Cmd("VMHalt")));
  EXPECT_EQ(frames_, bare) << "nothing waited";
  EXPECT_EQ(Wk(0x4001), 9) << "every operand was read";
}

}  // namespace

// The league's plug-in commands from scripts in its plug-in row: the rooms'
// rail lines, their cameras, and event commands going on without an event.
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "script_builder.h"
#include "m2/field_camera.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_rail.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/g3d_sys.h"
#include "m2/scr_plugin.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/event_work.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

class LeagueCommands : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    sys_.gameData = gd_;
    sys_.field = &standInField_;
    QJL_HeapCreateChild(1, SCRIPT_HEAP, 0x20000);
    rails_ = FieldRailSystem_Create(0, 1, nullptr);
    mapper_.rails = rails_;
    standInField_.noGridMapper = &mapper_;
    standInField_.camera = &camera_;
    QJL_G3DSysCreate(0, 1, 0, 1, 0, SCRIPT_HEAP, nullptr);  // the camera's defaults set the 3D swap
    SetScrPluginNo(gd_, 3);
    LoadScrPluginOverlays(gd_);
  }
  void TearDown() override {
    UnloadScrPluginOverlays(gd_);
    QJL_G3DSysFree();
    QJL_HeapFree(rails_->probe);
    QJL_HeapFree(rails_->units);
    QJL_HeapFree(rails_);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Runs the script for some frames; true when it has ended.
  bool Run(const Script &s, int frames = 5) {
    std::vector<romfix::Bytes> members(1235);
    members[1234] = m2kit::ScriptFile({s});
    std::filesystem::create_directories("a/0/5");
    EXPECT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
    GameEvent *script = EventScriptCall_Create(&sys_, 2000, nullptr);
    GSYS_SetNowEvent(&sys_, script);
    for (frames_ = 0; frames_ < frames && GSYS_GetNowEvent(&sys_); frames_++) GSYS_UpdateEvents_game(&sys_);
    return GSYS_GetNowEvent(&sys_) == nullptr;
  }
  u16 &Wk(u16 id) { return *EventWork_GetWkPtr(GameData_GetEventWork(gd_), id); }
  GameData *gd_ = nullptr;
  int frames_ = 0;  // the last run's
  GameSystem sys_{};
  FieldRailSystem *rails_ = nullptr;
  FieldNoGridMapper mapper_{};
  FieldCamera camera_{};
};

TEST_F(LeagueCommands, TheFirstRoomAloneLosesLineThree) {
  for (u16 room : {1, 2, 4}) {
    for (u32 line : {1u, 2u, 3u}) FieldRailSystem_SetLineEnabled(rails_, line, TRUE);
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
  const int bare = frames_;
  Script s;
  for (const char *name : {"CallKrybrernModel1Event", "CallKiabriaModel8Event", "CallKiabriaModels6And9Event",
                           "CallDorvekPlatformEvent", "CallChampionChangeEvent", "CallChampionOpenEvent"})
    s.PluginCmd("VOSKEL_LEAGUE_SCRIPT_COMMANDS", name);
  s.PluginCmd("VOSKEL_LEAGUE_SCRIPT_COMMANDS", "CallKiabriaRoomChangeEvent", {7});
  s.PluginCmd("VOSKEL_LEAGUE_SCRIPT_COMMANDS", "DropKrybrernActor", {3, 40});
  s.PluginCmd("VOSKEL_LEAGUE_SCRIPT_COMMANDS", "PlayKrybrernAmbience");
  s.Cmd("WorkSetConst", {0x4001, 9});
  EXPECT_TRUE(Run(s.Cmd("VMHalt")));
  EXPECT_EQ(frames_, bare) << "nothing waited";
  EXPECT_EQ(Wk(0x4001), 9) << "every operand was read";
}

}  // namespace

// A script run in a zone plug-in's row over a new game and a stand-in field
// with a rail system, a camera and the 3D system.
#pragma once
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

namespace m2test {

using namespace QZ_NS;
using m2kit::Script;

class PluginScriptTest : public m2test::M2Test {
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
  }
  void TearDown() override {
    if (row_) UnloadScrPluginOverlays(gd_);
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
    GameEvent *script = EventScriptCall_Create(&sys_, 2000, parent_);
    GSYS_SetNowEvent(&sys_, script);
    for (frames_ = 0; frames_ < frames && GSYS_GetNowEvent(&sys_); frames_++) GSYS_UpdateEvents_game(&sys_);
    return GSYS_GetNowEvent(&sys_) == nullptr;
  }
  // Makes plug-in row `row` current with its overlays.
  void UsePlugin(u32 row) {
    row_ = row;
    SetScrPluginNo(gd_, row);
    LoadScrPluginOverlays(gd_);
  }
  u16 &Wk(u16 id) { return *EventWork_GetWkPtr(GameData_GetEventWork(gd_), id); }
  GameData *gd_ = nullptr;
  int frames_ = 0;  // the last run's
  u32 row_ = 0;
  void *parent_ = nullptr;  // the script's parent actor
  GameSystem sys_{};
  FieldRailSystem *rails_ = nullptr;
  FieldNoGridMapper mapper_{};
  FieldCamera camera_{};
};

} // namespace m2test

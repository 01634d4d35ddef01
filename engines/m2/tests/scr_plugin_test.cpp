// Zone script plug-ins over the kit's rows: which row a zone selects, the
// overlays loaded and unloaded, and the tables the machines get.
#include "m2_test.h"
#include "m2/backup.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/scr_plugin.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class ScrPlugin : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // The overlays of the main region's slots, in slot order.
  static std::vector<s32> Loaded() {
    std::vector<s32> ids;
    QJL_OvlSlot *l = QJL_OvlGetList(OVL_REGION_MAIN);
    for (u32 i = 0; i < QJL_OvlGetListCount(OVL_REGION_MAIN); i++)
      if (l[i].loaded) ids.push_back(l[i].id);
    return ids;
  }
  GameData *gd_ = nullptr;
};

TEST_F(ScrPlugin, ZonesSelectTheFirstRowListingThem) {
  struct Case {
    u32 zone, before, after;
  } cases[] = {
      {301, 0, 1},
      {399, 0, 3},   // listed by rows 3 and 4
      {316, 0, 16},  // row 16's count runs past its list: only the list is read
      {336, 0, 16},  // the list's second entry
      {999, 5, 5},   // listed nowhere: the number stays
      {0, 2, 16},    // only row 16's count covers its list's zero tail
  };
  for (const Case &c : cases) {
    SetScrPluginNo(gd_, c.before);
    SetScrPluginByZone(gd_, c.zone);
    EXPECT_EQ(GetScrPluginNo(gd_), c.after) << c.zone;
  }
}

TEST_F(ScrPlugin, OverlaysLoadInOrderAndUnloadToRowZero) {
  SetScrPluginByZone(gd_, 306);
  ASSERT_EQ(GetScrPluginNo(gd_), 6u);
  LoadScrPluginOverlays(gd_);
  EXPECT_EQ(Loaded(), (std::vector<s32>{55, 56}));
  EXPECT_TRUE(PortOvl_IsLoaded(55) && PortOvl_IsLoaded(56));
  UnloadScrPluginOverlays(gd_);
  EXPECT_TRUE(Loaded().empty());
  EXPECT_EQ(GetScrPluginNo(gd_), 0u);
  // Row 0 loads and unloads nothing.
  LoadScrPluginOverlays(gd_);
  EXPECT_TRUE(Loaded().empty());
  UnloadScrPluginOverlays(gd_);
  EXPECT_EQ(GetScrPluginNo(gd_), 0u);
  // A row with one overlay.
  SetScrPluginByZone(gd_, 301);
  LoadScrPluginOverlays(gd_);
  EXPECT_EQ(Loaded(), (std::vector<s32>{50}));
}

TEST_F(ScrPlugin, TablesAndCountsFollowTheCurrentRow) {
  EXPECT_EQ(GetCurrentScrPluginTable(gd_), nullptr);
  EXPECT_EQ(GetCurrentScrPluginCmdCount(gd_), 0u);
  struct Case {
    u32 row;
    const VMCmdFunc *table;
    u32 count;
  } cases[] = {{1, BSUBWAY_SCRIPT_COMMANDS, 4},  {6, ZALN_SCRIPT_COMMANDS, 61},      {7, ZALN_SCRIPT_COMMANDS, 61},
               {8, RESORT_SCRIPT_COMMANDS, 40},  {13, VOSKEL_CENTER_SCRIPT_COMMANDS, 13},
               {16, PLUGIN_16_SCRIPT_COMMANDS, 8}};
  for (const Case &c : cases) {
    SetScrPluginNo(gd_, c.row);
    EXPECT_EQ(GetCurrentScrPluginTable(gd_), c.table) << c.row;
    EXPECT_EQ(GetCurrentScrPluginCmdCount(gd_), c.count) << c.row;
  }
  // Empty slots inside a range hold no handler.
  EXPECT_EQ(ZALN_SCRIPT_COMMANDS[21], nullptr);
  for (u32 i : {2u, 3u, 4u, 10u, 11u, 12u}) EXPECT_EQ(VOSKEL_CENTER_SCRIPT_COMMANDS[i], nullptr) << i;
  SetScrPluginNo(gd_, 17);  // past the table: none
  EXPECT_EQ(GetCurrentScrPluginTable(gd_), nullptr);
  EXPECT_EQ(GetCurrentScrPluginCmdCount(gd_), 0u);
}

// A machine as the script runs build one: the plug-in current at its build.
VM *Build(GameData *gd) {
  static const VMCmdFunc base[1] = {nullptr};
  VMInitParam init{256, 64, base, 1, GetCurrentScrPluginTable(gd), GetCurrentScrPluginCmdCount(gd),
                   SCR_PLUGIN_CMD_BASE};
  return VM_Create(0, &init);
}

TEST_F(ScrPlugin, MachinesKeepThePlugInOfTheirBuild) {
  SetScrPluginByZone(gd_, 301);
  VM *vm = Build(gd_);
  UnloadScrPluginOverlays(gd_);
  SetScrPluginByZone(gd_, 302);
  // 1004 is past the battle train's four commands and ends the script; the
  // boat's table, loaded now, would have run it.
  u8 script[] = {0xEC, 0x03, 0xEB, 0x03};
  VM_LoadScript(vm, script);
  vm->scriptData = script;
  vm->scriptSize = sizeof script;
  EXPECT_EQ(vm->pluginTable, BSUBWAY_SCRIPT_COMMANDS);
  EXPECT_FALSE(VM_Run(vm));
  EXPECT_EQ(vm->pc, nullptr);
  VM_Free(vm);
}

} // namespace

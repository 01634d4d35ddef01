// Scripts of the case run by the running game's own script machine: the
// kit's saved game continued onto map A, a common script set as the
// field's task and the frames passed through the main loop.
#include <string>
#include <vector>

#include "f/bg_config.h"
#include "f/field_system.h"
#include "f/main.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/services.h"
#include "f/vars_flags.h"

#include "field_road.h"
#include "script_fixture.h"

using namespace QZ_NS;

namespace f_script_road_test {

using fkit::FieldScript;

class ScriptRoad : public ftest::SavedFieldTest {
 protected:
  // Continues, then runs common script `id` until the field has no task.
  bool RunScript(const std::vector<FieldScript> &scripts, u16 id) {
    if (!ftest::WriteCommonScripts(scripts) || !Continue()) return false;
    ScriptManager_Set(sFieldSystem, id, nullptr);
    for (u32 f = 0; f < 200; f++) {
      MainLoopPass();
      if (!sFieldSystem->task) return true;
    }
    return false;
  }
  static u16 *Var(u16 id) { return VarsFlags_GetVarAddress(SaveData_GetVarsFlags(sFieldSystem->saveData), id); }
};

// The floor window at its tile with its frame; it stays after the script
// and closes once its variable reads 0xFFFF.
TEST_F(ScriptRoad, TheFloorWindowStaysUntilItsVariableReadsClose) {
  ASSERT_TRUE(RunScript({FieldScript().Cmd("ShowCurrentFloor", {2, 3, 0x4002, 9}).Cmd("End")}, 2000));
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(sFieldSystem->bgConfig, 3);
  ASSERT_NE(map, nullptr);
  EXPECT_NE(map[2 * 32 + 1], 0) << "its frame left of (2, 3)";
  for (u32 f = 0; f < 3; f++) MainLoopPass();
  EXPECT_NE(map[2 * 32 + 1], 0) << "still shown";
  *Var(0x4002) = 0xFFFF;
  MainLoopPass();
  EXPECT_EQ(map[2 * 32 + 1], 0) << "closed";
}

// The special area's warp scene runs as the field's child application and
// the script goes on once it has ended.
TEST_F(ScriptRoad, TheSpecialAreaWarpSceneRunsBeforeTheScriptGoesOn) {
  const u32 apps = gFieldLeastAppsRun;
  ASSERT_TRUE(RunScript({FieldScript().Cmd("DoDWWarp").Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}, 2000));
  EXPECT_EQ(gFieldLeastAppsRun, apps + 1);
  EXPECT_EQ(*Var(0x4001), 1);
}

}  // namespace f_script_road_test

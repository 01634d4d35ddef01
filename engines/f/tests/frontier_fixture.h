// Frontier scenes a case writes for the field to enter: archive 149 with
// the case's scene scripts (members by scene, the others ended at once),
// the field's common script 2000 launching a scene, and the scene played
// frame by frame with the keys a case gives while it runs.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "f/application.h"
#include "f/battle_frontier_app.h"
#include "f/field_system.h"
#include "f/frontier_script.h"
#include "f/main.h"
#include "f/script.h"
#include "field_road.h"
#include "frontier_ops.h"

namespace ftest {

class FrontierSceneTest : public SavedScriptTest {
 protected:
  using Scripts = std::map<u32, std::vector<fkit::FrontierScript>>;
  // Archive 149 with these scenes' scripts; `raw` puts bytes in place of a
  // member.
  static bool WriteScenes(const Scripts &scripts, const std::map<u32, romfix::Bytes> &raw = {}) {
    std::vector<romfix::Bytes> members;
    for (u32 s = 0; s < fkit::kFrontierScenes; s++) {
      auto it = scripts.find(s);
      members.push_back(romfix::ScriptFile(
          it != scripts.end() ? it->second : std::vector<fkit::FrontierScript>{fkit::FrontierScript().Cmd("End")}));
    }
    for (const auto &[s, bytes] : raw) members[s] = bytes;
    return romfix::WriteFile(PathOf(fkit::kFrontierScriptArchive).c_str(), romfix::Varc(members));
  }
  // The field's common script 2000 launches scene `scene` and sets 0x4000
  // once it has come back.
  static bool LaunchScene(u8 scene) {
    return WriteCommonScripts({fkit::FieldScript()
                                   .Cmd("LaunchBattleFrontierScene", {scene})
                                   .Cmd("SetVarFromValue", {0x4000, 1})
                                   .Cmd("End")});
  }
  // Scene `scene` holding `script`, launched by script 2000 of the
  // continued field.
  static bool Ready(u8 scene, const fkit::FrontierScript &script) {
    return WriteScenes({{scene, {script}}}) && LaunchScene(scene) && Continue();
  }
  // The frontier while its scene runs over the field; null otherwise.
  static QZ_NS::BattleFrontierApp *Frontier() {
    using namespace QZ_NS;
    if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
    ApplicationManager *child = sFieldSystem->processManager->child;
    if (!child || child->appTemplate.init != BattleFrontier_Init || !child->data) return nullptr;
    return (BattleFrontierApp *)child->data;
  }
  // Script 2000 run from the continued field: `keys` gives each frame's
  // keys (the running frontier, or null), `after` sees each frame's end.
  // The frames until the field had no task again; 0 if it never did.
  static u32 PlayScene(const std::function<u32(QZ_NS::BattleFrontierApp *)> &keys,
                       const std::function<void(QZ_NS::BattleFrontierApp *)> &after = nullptr, u32 cap = 600) {
    using namespace QZ_NS;
    ScriptManager_Set(sFieldSystem, 2000, nullptr);
    for (u32 f = 1; f <= cap; f++) {
      Press(keys ? keys(Frontier()) : 0);
      MainLoopPass();
      Press(0);
      if (after) after(Frontier());
      if (!sFieldSystem->task) return f;
    }
    return 0;
  }
};

}  // namespace ftest

// Engine M2's kit: the badge gates' zone (311, a zone of the gates'
// script plug-in): check actors, closed gates, open loops and the last
// gate's scene, the gates' work values and shakes, and the scripts.
#include "kit_gym_scenes.h"
#include "script_builder.h"

namespace m2kit {

// Check actors play the two state animations (4 frames); open loops the
// first path (120 frames); the last gate plays its state animation (1)
// first, then the boarding (0, 16 frames) with path 1 (2). Gate i opens
// with work 0x4040 + i, a saved work that a zone change keeps. Shakes:
// frames 0-20 at a period of 10, and 30-40 with a period of 0.
void GymBadgeGateTables(std::vector<Table> &t) {
  t.push_back({"badge_gate_sScene0Resources", "u32*2,u16*2,u32", GymSceneResources(16)});
  t.push_back({"badge_gate_sScene1Resources", "u32*2,u16*2,u32", GymSceneResources(9)});
  t.push_back({"badge_gate_sScene2Resources", "u32*2,u16*2,u32", GymSceneResources(18)});
  t.push_back({"badge_gate_sScene3Resources", "u32*2,u16*2,u32", GymSceneResources(3)});
  for (int i = 0; i < 8; i++)
    t.push_back({"badge_gate_sScene0Animations" + std::to_string(i), "u16*2", U16s({2, 0, 2, 1})});
  for (int i = 0; i < 9; i++) t.push_back({"badge_gate_sScene2Animations" + std::to_string(i), "u16*2", U16s({1, 1})});
  t.push_back({"badge_gate_sScene3Animations", "u16*2", U16s({1, 0, 2, 0, 1, 2})});
  t.push_back({"badge_gate_sScene0Actors", "u16*4,ptr,u16*4", GymSceneActors(8, 2)});
  t.push_back({"badge_gate_sScene1Actors", "u16*4,ptr,u16*4", GymSceneActors(9, 0)});
  t.push_back({"badge_gate_sScene2Actors", "u16*4,ptr,u16*4", GymSceneActors(9, 1)});
  t.push_back({"badge_gate_sScene3Actors", "u16*4,ptr,u16*4", GymSceneActors(1, 3)});
  t.push_back({"badge_gate_sScene0", "ptr,u16*4,ptr,u16*4", GymScene(3, 8)});
  t.push_back({"badge_gate_sScene1", "ptr,u16*4,ptr,u16*4", GymScene(3, 9)});
  t.push_back({"badge_gate_sScene2", "ptr,u16*4,ptr,u16*4", GymScene(3, 9)});
  t.push_back({"badge_gate_sScene3", "ptr,u16*4,ptr,u16*4", GymScene(3, 1)});
  Bytes positions;
  for (uint32_t i = 0; i < 9; i++)
    for (uint32_t v : {i << 16, 0u, 0u}) Add32(positions, v);
  t.push_back({"badge_gate_sGatePositions", "fx32*3", positions});
  t.push_back({"badge_gate_sGateWorks", "u16",
               U16s({0x4040, 0x4041, 0x4042, 0x4043, 0x4044, 0x4045, 0x4046, 0x4047, 0x4048})});
  t.push_back({"badge_gate_sCameraShakes", "s32*5", Words({0, 20, 10, 1u << 12, 1u << 12, 30, 40, 0, 2u << 12, 2u << 12})});
}

// The zone's scripts (file 1311): 1 checks gate 2, 2 plays the last gate,
// 3 checks gate 8, 4 gate 0x102 (gate 2 by its low byte).
Bytes GymBadgeGateZoneScripts() {
  constexpr const char *kGate = "BADGE_GATE_SCRIPT_COMMANDS";
  std::vector<Script> entries(4);
  entries[0] = Script().PluginCmd(kGate, "PlayCheck", {2}).Cmd("VMHalt");
  entries[1] = Script().PluginCmd(kGate, "PlayLastGate").Cmd("VMHalt");
  entries[2] = Script().PluginCmd(kGate, "PlayCheck", {8}).Cmd("VMHalt");
  entries[3] = Script().PluginCmd(kGate, "PlayCheck", {0x102}).Cmd("VMHalt");
  return ScriptFile(entries);
}

}  // namespace m2kit

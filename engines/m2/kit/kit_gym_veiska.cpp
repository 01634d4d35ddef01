// Engine M2's kit: the switch gym's zone (312): three switches and their
// objects on the two 4-frame state animations, the places' conditions and
// the zone's scripts.
#include "kit_gym_scenes.h"
#include "script_builder.h"

namespace m2kit {

// Place p asks switch p % 3 to stand in state p / 3 % 2; place 7 names
// switch 6, past the switches.
void GymVeiskaTables(std::vector<Table> &t) {
  t.push_back({"gym_veiska_sResources", "u32*2,u16*2,u32", GymSceneResources(3)});
  for (const char *n : {"ModelA", "ModelB", "Moving"})
    t.push_back({std::string("gym_veiska_s") + n + "Animations", "u16*2", U16s({2, 0, 2, 1})});
  t.push_back({"gym_veiska_sActors", "u16*4,ptr,u16*4", GymSceneActors(6, 2)});
  t.push_back({"gym_veiska_sSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 6)});
  Bytes first, second;
  for (uint32_t i = 0; i < 3; i++) {
    for (uint32_t v : {i << 16, 0u, 0u}) Add32(first, v);
    for (uint32_t v : {i << 16, 0u, 2u << 16}) Add32(second, v);
  }
  t.push_back({"gym_veiska_sFirstPositions", "fx32*3", first});
  t.push_back({"gym_veiska_sSecondPositions", "fx32*3", second});
  Bytes places;
  for (uint32_t p = 0; p < 8; p++) {
    Add16(places, (uint16_t)(p == 7 ? 6 : p % 3));
    Add16(places, (uint16_t)(p / 3 % 2));
  }
  t.push_back({"gym_veiska_sPlacePreconditions", "u16*2", places});
}

// The zone's scripts (file 1312): 1 flips switch 0, 2 plays object 0, 3
// flips switch 3, 4 plays object 3, 5 toggles the movement at place 0.
Bytes GymVeiskaZoneScripts() {
  std::vector<Script> entries(5);
  entries[0] = Script().Cmd("VeiskaGymCallFlipSwitch", {0}).Cmd("VMHalt");
  entries[1] = Script().Cmd("VeiskaGymCallSwitchAnim", {0}).Cmd("VMHalt");
  entries[2] = Script().Cmd("VeiskaGymCallFlipSwitch", {3}).Cmd("VMHalt");
  entries[3] = Script().Cmd("VeiskaGymCallSwitchAnim", {3}).Cmd("VMHalt");
  entries[4] = Script().Cmd("VeiskaGymToggleMovementAtPlace", {0}).Cmd("VMHalt");
  return ScriptFile(entries);
}

}  // namespace m2kit

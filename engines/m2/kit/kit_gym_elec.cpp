// Engine M2's kit: the stage gym's hall (zone 354): its scene, fog stages,
// stage pieces, models, flash areas and the scripts that drive them.
#include "kit_gym_scenes.h"
#include "script_builder.h"

namespace m2kit {

namespace {

constexpr int32_t kOne = 1 << 12;

// Scene objects: 0-6 the stage pieces (3, 4 and 5 looped), 7-9 the
// models, 10-15 the two bursts' points, 16 and 17 the effect emitters,
// 18-20 the spotlights, 21 the music's object. Resource 1's first
// animation runs 16 frames, its others 120; resource 2's run 4.
struct Anm {
  uint16_t res, index;
};
std::vector<Anm> AnimationsOf(uint32_t object) {
  if (object == 21) return {{1, 1}};
  if (object >= 10 && object <= 15) return {{2, 0}};
  if (object == 16 || object == 17) return {{2, 0}, {2, 1}, {1, 2}};
  if (object >= 7 && object <= 9) return {{2, 1}, {1, 3}};
  if (object >= 18) return {{2, 0}};
  return {{1, 0}};
}

}  // namespace

// Fog stages over camera z 0-512; stage 2 reaches past the fog's range.
void GymElecTables(std::vector<Table> &t) {
  t.push_back({"gym_elec_sResources", "u32*2,u16*2,u32", GymSceneResources(34)});
  Bytes actors, lists;
  for (uint32_t a = 0; a < 22; a++) {
    const std::vector<Anm> anms = AnimationsOf(a);
    for (int i = 0; i < 4; i++) Add16(actors, 0);
    Add32(actors, 0);  // the program's pointer
    for (uint16_t v : {(uint16_t)anms.size(), uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(actors, v);
    for (size_t i = 0; i < 4; i++) {
      Add16(lists, i < anms.size() ? anms[i].res : 0);
      Add16(lists, i < anms.size() ? anms[i].index : 0);
    }
  }
  t.push_back({"gym_elec_sActors", "u16*4,ptr,u16*4", actors});
  t.push_back({"gym_elec_sAnimationLists", "u16*2", lists});
  t.push_back({"gym_elec_sSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 22)});
  t.push_back({"gym_elec_sFogStages", "s32*4",
               Words({0, 512, 1000, 9000, 0, 512, 3000, 20000, 0, 512, 6000, 40000})});
  Bytes fogTable;
  for (uint32_t i = 0; i < 32; i++) fogTable.push_back((uint8_t)(i * 8));
  t.push_back({"gym_elec_sFogTable", "u8", fogTable});
  Bytes stage;
  for (uint32_t i = 0; i < 7; i++)
    for (uint32_t v : {i, (i * 16) * (uint32_t)kOne, 0u, 64u * kOne, i >= 3 && i <= 5 ? 1u : 0u}) Add32(stage, v);
  t.push_back({"gym_elec_sStageObjectSetups", "s32,fx32*3,s32", stage});
  Bytes models, effects;
  for (uint32_t i = 0; i < 3; i++)
    for (uint32_t v : {7 + i, 0u, 0u, 200u * kOne}) Add32(models, v);
  for (uint32_t i = 0; i < 2; i++)
    for (uint32_t v : {16 + i, 0u, 0u, 0u}) Add32(effects, v);
  t.push_back({"gym_elec_sModelSetups", "s32,fx32*3", models});
  t.push_back({"gym_elec_sEffectSetups", "s32,fx32*3", effects});
  t.push_back({"gym_elec_sFollowerObjects", "s32", Words({18, 19, 20, 6})});
  t.push_back({"gym_elec_sBurstSizes", "u8", Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3}});
  // Area 0 spreads 64.0 either way round the player, area 1 16.0 ahead.
  t.push_back({"gym_elec_sBurstAreas", "s32*2,u32*2",
               Words({(uint32_t)(-32 * kOne), (uint32_t)(-32 * kOne), 64u * kOne, 64u * kOne, 0, 0, 16u * kOne,
                      16u * kOne})});
}

// The hall's scripts (file 1354): 1-5 set progress 0-4; 6 re-applies
// it; 10-19 run the stage command with 0-9; 20 and 21 put spotlight 0
// on the player and take it off.
Bytes GymElecZoneScripts() {
  std::vector<Script> entries(21);
  for (Script &s : entries) s.Cmd("VMHalt");
  for (uint16_t p = 0; p < 5; p++) entries[p] = Script().Cmd("GymElecSetProgress", {p}).Cmd("VMHalt");
  entries[5] = Script().Cmd("GymElecReapplyProgress").Cmd("VMHalt");
  for (uint16_t s = 0; s < 10; s++) entries[9 + s] = Script().Cmd("GymElecSetStage", {s}).Cmd("VMHalt");
  entries[19] = Script().Cmd("GymElecSetFollower", {1, 0xFF, 0}).Cmd("VMHalt");
  entries[20] = Script().Cmd("GymElecSetFollower", {0, 0xFF, 0}).Cmd("VMHalt");
  return ScriptFile(entries);
}

}  // namespace m2kit

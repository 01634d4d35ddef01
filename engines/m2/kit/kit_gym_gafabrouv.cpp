// Engine M2's kit: the music gym's rooms (zones 455 and 502): three band
// models, the rooms' volume tables and master volumes, and the scripts.
#include "kit_gym_scenes.h"
#include "script_builder.h"

namespace m2kit {

// Room 1's table is 18 rows of 12, cell (x, z) at index x % 4; room 2's
// 16 rows of 17 at index z % 4, but cell (1, 1) holds 7, no index.
// Master volumes 10, 40, 80 and 127.
void GymGafabrouvTables(std::vector<Table> &t) {
  t.push_back({"gym_gafabrouv_sResources", "u32*2,u16*2,u32", GymSceneResources(3)});
  t.push_back({"gym_gafabrouv_sAnimations", "u16*2", U16s({1, 1, 1, 2})});
  t.push_back({"gym_gafabrouv_sActors", "u16*4,ptr,u16*4", GymSceneActors(3, 2)});
  t.push_back({"gym_gafabrouv_sSceneSetup", "ptr,u16*4,ptr,u16*4", GymScene(3, 3)});
  t.push_back({"gym_gafabrouv_sModelPositions", "fx32*3", GymZeros(36)});
  t.push_back({"gym_gafabrouv_sGridSizes", "s32", Words({18, 12, 16, 17})});
  Bytes room1, room2;
  for (uint32_t z = 0; z < 18; z++)
    for (uint32_t x = 0; x < 12; x++) Add32(room1, x % 4);
  for (uint32_t z = 0; z < 16; z++)
    for (uint32_t x = 0; x < 17; x++) Add32(room2, x == 1 && z == 1 ? 7 : z % 4);
  t.push_back({"gym_gafabrouv_sVolumeIndicesRoom1", "s32", room1});
  t.push_back({"gym_gafabrouv_sVolumeIndicesRoom2", "s32", room2});
  t.push_back({"gym_gafabrouv_sMasterVolumes", "s32", Words({10, 40, 80, 127})});
}

// The rooms' scripts (files 1455 and 1502): 1 stops model 1, 2 model 5,
// 3 freezes actor 1.
Bytes GymGafabrouvZoneScripts() {
  std::vector<Script> entries(3);
  entries[0] = Script().Cmd("GafabrouvGymStopModelAnimations", {1}).Cmd("VMHalt");
  entries[1] = Script().Cmd("GafabrouvGymStopModelAnimations", {5}).Cmd("VMHalt");
  entries[2] = Script().Cmd("GafabrouvGymSetActorFlag", {1}).Cmd("VMHalt");
  return ScriptFile(entries);
}

}  // namespace m2kit

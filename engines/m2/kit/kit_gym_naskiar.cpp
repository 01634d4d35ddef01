// Engine M2's kit: the water gym's zone (345): one model and three
// animations (a looped bob, a 4-frame tilt or splash, a third for the
// waves), the platforms' two layouts, the tilt angles and the rides.
#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "m2_kit.h"
#include "script_builder.h"

namespace m2kit {

namespace {

constexpr uint32_t kArchive = 307;

Bytes Cell(int32_t x, int32_t z) { return Vec((16 * x + 8) << 12, -0x4000, (16 * z + 8) << 12); }

}  // namespace

romfix::File GymNaskiarArchive() {
  return {ArchivePath(kArchive),
          romfix::Varc({g3dfix::Bmd0({g3dfix::Model("raft", {"root"})}),
                        g3dfix::RawAnimFile(G3D_SIG_BCA0, {"bob", "tilt", "wave"},
                                            {CoasterJointAnim({0, 1, 2, 3, 4, 5, 6, 7}, 0, 0),
                                             CoasterJointAnim({0, 1, 2, 3}, 0, 0),
                                             CoasterJointAnim({0, 1, 2, 3}, 0, 0)})})};
}

// Platforms (cells): 0 (4, 38), 1 (4, 30), 2 (20, 38), 3 (10, 38), 4
// (30, 50), the rest (40 + 2k, 60); after the shortcut platform 2 starts at
// (24, 38). Rides: 0 from (4, 40) up, length 14 (meets platform 1 eight
// cells on and pushes it three); 1 from (10, 40) up, length 3 (still); 3,
// the shortcut, from (20, 40) up, length 8 (five cells, free); 2 from
// (30, 52) up, length 9 (platform 4 meets nothing); the rest far off.
void GymNaskiarTables(std::vector<Table> &t) {
  Bytes res;
  for (uint16_t m : {0, 1}) {
    Add32(res, kArchive);
    Add32(res, 0);
    Add16(res, m);
    Add16(res, 0);
    Add32(res, 0);
  }
  res.resize(9 * 16, 0);
  t.push_back({"gym_naskiar_sGymNaskiarResources", "u32*2,u16*2,u32", res});
  t.push_back({"gym_naskiar_sNaskiarPlatformAnimations", "u16*2", U16s({1, 0, 1, 1})});
  for (const char *n : {"StopSplash", "HitSplash", "Wake", "RideSplash", "PushSplash", "LeaderSplash"})
    t.push_back({std::string("gym_naskiar_s") + n + "Animations", "u16*2", U16s({1, 1, 1, 2})});
  t.push_back({"gym_naskiar_sLeaderWavesAnimations", "u16*2", U16s({1, 1, 1, 2, 1, 1})});
  Bytes actors;
  for (uint32_t a = 0; a < 23; a++) {
    for (uint16_t v : {0, 0, 0, 0}) Add16(actors, v);
    Add32(actors, 0);
    for (uint16_t v : {uint16_t(a == 22 ? 3 : 2), uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(actors, v);
  }
  t.push_back({"gym_naskiar_sGymNaskiarActors", "u16*4,ptr,u16*4", actors});
  Bytes scene;
  Add32(scene, 0);
  for (uint16_t v : {2, 0, 0, 0}) Add16(scene, v);
  Add32(scene, 0);
  for (uint16_t v : {23, 0, 0, 0}) Add16(scene, v);
  t.push_back({"gym_naskiar_sGymNaskiarSceneSetup", "ptr,u16*4,ptr,u16*4", scene});
  for (int shortcut = 0; shortcut < 2; shortcut++) {
    Bytes layout;
    const int32_t cells[11][2] = {{4, 38}, {4, 30}, {shortcut ? 24 : 20, 38}, {10, 38}, {30, 50}, {40, 60},
                                  {42, 60}, {44, 60}, {46, 60}, {48, 60}, {50, 60}};
    for (const auto &c : cells) {
      Bytes v = Cell(c[0], c[1]);
      layout.insert(layout.end(), v.begin(), v.end());
    }
    t.push_back({shortcut ? "gym_naskiar_sShortcutLayout" : "gym_naskiar_sDefaultLayout", "fx32*3", layout});
  }
  t.push_back({"gym_naskiar_sTiltAngles", "u16*3", U16s({0x1000, 0, 0, 0xF000, 0, 0, 0, 0, 0x1000, 0, 0, 0xF000})});
  Bytes rides = {4, 40, 0, 14, 10, 40, 0, 3, 30, 52, 0, 9, 20, 40, 0, 8};
  for (uint32_t r = 4; r < 37; r++)
    for (uint8_t v : {250, 250, 0, 3}) rides.push_back(v);
  t.push_back({"gym_naskiar_ride_sRides", "u8*4", rides});
}

// Zone 345's scripts (file 1345): 1 the splash at the leader, 2 the waves.
Bytes GymNaskiarZoneScripts() {
  std::vector<Script> entries(3);
  for (Script &s : entries) s.Cmd("VMHalt");
  entries[0] = Script().Cmd("NaskiarGymPlayLeaderSplash").Cmd("VMHalt");
  entries[1] = Script().Cmd("NaskiarGymPlayLeaderWaves").Cmd("VMHalt");
  return ScriptFile(entries);
}

}  // namespace m2kit

// Engine M2's kit: the pad and freight gym's zone (340) and the lift's
// zone (341): one model of four materials and a 4-frame animation for every
// actor, a few pads, and the scripts that call the elevators, freight and
// lift.
#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "m2_kit.h"
#include "script_builder.h"

namespace m2kit {

namespace {

constexpr uint32_t kArchive = 303;

void Resource(Bytes &b, uint16_t member) {
  Add32(b, kArchive);
  Add32(b, 0);
  Add16(b, member);
  Add16(b, 0);
  Add32(b, 0);
}

// n actors of model 0 (resource 0), each with `anims` animations.
Bytes Actors(uint32_t n, uint16_t anims) {
  Bytes b;
  for (uint32_t a = 0; a < n; a++) {
    for (uint16_t v : {0, 0, 0, 0}) Add16(b, v);
    Add32(b, 0);
    for (uint16_t v : {anims, uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(b, v);
  }
  return b;
}

Bytes Scene(uint16_t resources, uint16_t actors) {
  Bytes b;
  Add32(b, 0);
  for (uint16_t v : {resources, uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(b, v);
  Add32(b, 0);
  for (uint16_t v : {actors, uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(b, v);
  return b;
}

}  // namespace

// Member 0: one model with four materials; 1: its animation of 4 frames.
romfix::File GymFlapegliskArchive() {
  std::vector<g3dfix::Material> mats;
  for (const char *m : {"m0", "m1", "m2", "m3"}) mats.push_back(g3dfix::Material(m));
  return {ArchivePath(kArchive),
          romfix::Varc({g3dfix::Bmd0({g3dfix::Model("cab", {"root"}, mats)}),
                        g3dfix::RawAnimFile(G3D_SIG_BCA0, {"run"}, {CoasterJointAnim({0, 1, 2, 3}, 0, 0)})})};
}

// Pads: 0 at (4, 10) up, kind 1 (4 cells), switch 5; 1 on the same cell
// left, kind 0, switch 6; 2 at (8, 10) up, kind 7 (no length), switch 40
// (past the switches); 3 at (12, 10) up, kind 2 (18 cells), switch 7; the
// rest far off the map. Pad actor k at (16k, 0, 32); elevators e at
// (32e, 0, 64).
void GymFlapegliskTables(std::vector<Table> &t) {
  Bytes res;
  Resource(res, 0);
  Resource(res, 1);
  res.resize(18 * 16, 0);
  t.push_back({"gym_flapeglisk_sGymFlapegliskR", "u32*2,u16*2,u32", res});
  for (const char *n : {"Pad", "Switch", "Elevator", "Freight"})
    t.push_back({std::string("gym_flapeglisk_s") + n + "Animations", "u16*2", U16s({1, 0})});
  Bytes actors = Actors(83, 1);
  Bytes riders = Actors(5, 0);
  actors.insert(actors.end(), riders.begin(), riders.end());
  t.push_back({"gym_flapeglisk_sGymFlapegliskActors", "u16*4,ptr,u16*4", actors});
  t.push_back({"gym_flapeglisk_sSceneSetup", "ptr,u16*4,ptr,u16*4", Scene(2, 88)});
  Bytes padPos;
  for (uint32_t k = 0; k < 41; k++) {
    Bytes v = Vec((int32_t)(16 * k) << 12, 0, 32 << 12);
    padPos.insert(padPos.end(), v.begin(), v.end());
  }
  t.push_back({"gym_flapeglisk_pad", "fx32*3", padPos});
  Bytes pads;
  auto pad = [&pads](int32_t kind, uint8_t x, uint8_t z, uint8_t dir, uint8_t sw) {
    Add32(pads, (uint32_t)kind);
    for (uint8_t v : {x, z, dir, sw}) pads.push_back(v);
  };
  pad(1, 4, 10, 0, 5);
  pad(0, 4, 10, 2, 6);
  pad(7, 8, 10, 0, 40);
  pad(2, 12, 10, 0, 7);
  for (uint32_t i = 4; i < 82; i++) pad(0, 250, 250, 0, 0);
  t.push_back({"gym_flapeglisk_sPads", "s32,u8*4", pads});
  Bytes elevators;
  for (uint32_t e = 0; e < 4; e++) {
    Bytes v = Vec((int32_t)(32 * e) << 12, 0, 64 << 12);
    elevators.insert(elevators.end(), v.begin(), v.end());
  }
  t.push_back({"gym_flapeglisk_sElevatorPositions", "fx32*3", elevators});
  // The lift: two cabins of the same model.
  Bytes liftRes;
  Resource(liftRes, 0);
  Resource(liftRes, 1);
  t.push_back({"gym_flapeglisk_lift_sLiftResources", "u32*2,u16*2,u32", liftRes});
  t.push_back({"gym_flapeglisk_lift_sCabinAnimations", "u16*2", U16s({1, 0})});
  t.push_back({"gym_flapeglisk_lift_sLiftActors", "u16*4,ptr,u16*4", Actors(2, 1)});
  t.push_back({"gym_flapeglisk_lift_sLiftSceneSetup", "ptr,u16*4,ptr,u16*4", Scene(2, 2)});
}

// Zone 340's scripts (file 1340): 1 elevator 0 up, 2 elevator 0 down, 3
// elevator 7 up, 4 the freight up, 5 the freight down, 6 prepares the
// freight, 7 the freight up with its passenger.
Bytes GymFlapegliskZoneScripts() {
  std::vector<Script> entries(8);
  for (Script &s : entries) s.Cmd("VMHalt");
  entries[0] = Script().Cmd("FlapegliskGymCallElevator", {0, 0}).Cmd("VMHalt");
  entries[1] = Script().Cmd("FlapegliskGymCallElevator", {0, 1}).Cmd("VMHalt");
  entries[2] = Script().Cmd("FlapegliskGymCallElevator", {7, 0}).Cmd("VMHalt");
  entries[3] = Script().Cmd("FlapegliskGymCallFreight", {1}).Cmd("VMHalt");
  entries[4] = Script().Cmd("FlapegliskGymCallFreight", {0}).Cmd("VMHalt");
  entries[5] = Script().Cmd("FlapegliskGymPrepareFreight").Cmd("VMHalt");
  entries[6] = Script().Cmd("FlapegliskGymCallFreight", {2}).Cmd("VMHalt");
  return ScriptFile(entries);
}

// Zone 341's scripts (file 1341): 1 the lift down, 2 up, 3 the passenger
// cabin placed at the bottom, 4 up with the passenger.
Bytes GymFlapegliskLiftZoneScripts() {
  std::vector<Script> entries(5);
  for (Script &s : entries) s.Cmd("VMHalt");
  entries[0] = Script().Cmd("FlapegliskLiftCallMove", {1}).Cmd("VMHalt");
  entries[1] = Script().Cmd("FlapegliskLiftCallMove", {0}).Cmd("VMHalt");
  entries[2] = Script().Cmd("FlapegliskLiftPlaceAtBottom", {1}).Cmd("VMHalt");
  entries[3] = Script().Cmd("FlapegliskLiftCallMove", {2}).Cmd("VMHalt");
  return ScriptFile(entries);
}

}  // namespace m2kit

// Engine M2's kit: the zone gimmick rows and the roller coaster's zone
// (300): its scene of four cars, levers and track pieces, the cars' path
// animations, the ride curves and the tables that tie them together.
#include <utility>

#include "g3d/g3d_res.h"
#include "g3d_resfix.h"
#include "m2_kit.h"
#include "script_builder.h"

#include <utility>

namespace m2kit {

namespace {

constexpr uint32_t kCoasterArchive = 292;
constexpr uint16_t kModels = 8, kCarAnims = 9, kSwitchAnims = 10;

void Set16(Bytes &b, size_t at, uint16_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}
void Set32(Bytes &b, size_t at, uint32_t v) {
  Set16(b, at, (uint16_t)v);
  Set16(b, at + 2, (uint16_t)(v >> 16));
}

}  // namespace

// A joint animation of one joint: x read per frame from `xs` (32-bit,
// unthinned), y and z constant.
Bytes CoasterJointAnim(const std::vector<int32_t> &xs, int32_t y, int32_t z) {
  Bytes b(24, 0);
  b[0] = 'J';
  Set16(b, 4, (uint16_t)xs.size());
  Set16(b, 6, 1);
  Set16(b, 20, 24);
  const uint32_t tag = (1u << 4) | (1u << 5) | (1u << 6) | (1u << 9);
  const size_t words = b.size();
  b.resize(words + 20);
  Set32(b, words, tag);
  Set32(b, words + 4, (uint32_t)(xs.size() - 1) << 16);
  Set32(b, words + 8, (uint32_t)(words + 20));
  Set32(b, words + 12, (uint32_t)y);
  Set32(b, words + 16, (uint32_t)z);
  for (int32_t x : xs) {
    b.resize(b.size() + 4);
    Set32(b, b.size() - 4, (uint32_t)x);
  }
  return b;
}

// Car c's path p (120 frames): x runs one cell a frame, but two cells a
// frame on path 1 and half a cell a frame on path 3.
Bytes CoasterPathAnim(uint32_t path) {
  std::vector<int32_t> xs;
  const int32_t step = path == 1 ? 0x20000 : path == 3 ? 0x8000 : 0x10000;
  for (int32_t i = 0; i < 120; i++) xs.push_back(i * step);
  return CoasterJointAnim(xs, 0, 0);
}

std::vector<romfix::File> GimmickArchives() {
  // Zone 300 runs the roller coaster; its second row is never reached.
  // Zones 340, 341 and 345 run the pad gym, its lift and the water gym;
  // zones 310, 311 and 312 the statue gym, the badge gates and the switch
  // gym, zones 455 and 502 the music gym.
  Bytes rows;
  for (auto [zone, gimmick] : std::initializer_list<std::pair<uint32_t, uint16_t>>{
           {300, 48}, {300, 7}, {340, 7}, {341, 8}, {345, 38}, {310, 10}, {311, 44}, {312, 9}, {455, 37}, {502, 37}}) {
    Add32(rows, zone);
    Add16(rows, gimmick);
    Add16(rows, 0);
  }
  GymAGimmickRows(rows);
  GateBoardGimmickRows(rows);
  InfinityDungeonGimmickRows(rows);
  LeagueRoomGimmickRows(rows);
  StadiumGimmickRows(rows);
  CorvixFrigateGimmickRows(rows);
  PosterGimmickRows(rows);
  ZoneGimmickRows(rows);
  SpGimmickRows(rows);
  AvenueGimmickRows(rows);
  // Members 0-7: ride curves of 120 frames (x = frame, z = path), the
  // last one of 721 frames, too long for the ride's buffer; 8: the
  // models; 9: the cars' boarding (16 frames) and path animations; 10:
  // the levers' and track pieces' two 4-frame animations.
  std::vector<Bytes> members;
  for (uint32_t p = 0; p < 8; p++) {
    const uint32_t frames = p == 7 ? 721 : 120;
    std::vector<float> v;
    for (uint32_t f = 0; f < frames; f++)
      for (float x : {(float)f, 1.0f, (float)p}) v.push_back(x);
    members.push_back(romfix::G3dCurve(frames, false, false, true, v));
  }
  members.push_back(g3dfix::Bmd0({g3dfix::Model("car", {"root"}), g3dfix::Model("lever", {"root"}),
                                  g3dfix::Model("track", {"root"})}));
  std::vector<std::string> names = {"board"};
  std::vector<Bytes> anims = {CoasterJointAnim(std::vector<int32_t>(16, 0), 0, 0)};
  for (uint32_t p = 0; p < 8; p++) {
    names.push_back("path" + std::to_string(p));
    anims.push_back(CoasterPathAnim(p));
  }
  members.push_back(g3dfix::RawAnimFile(G3D_SIG_BCA0, names, anims));
  members.push_back(g3dfix::RawAnimFile(G3D_SIG_BCA0, {"state0", "state1"},
                                        {CoasterJointAnim({0, 1, 2, 3}, 0, 0), CoasterJointAnim({3, 2, 1, 0}, 0, 0)}));
  return {{ArchivePath(102), romfix::Varc({rows})}, {ArchivePath(kCoasterArchive), romfix::Varc(members)}};
}

// The zone's scripts (file 1300): 1 throws switch 0, 2 switch 4, 3
// starts the noise, 4 throws switch 1; 6, 10, 11 and 12 halt; 7, the end
// of the introduction, marks both introductions seen.
Bytes CoasterZoneScripts() {
  std::vector<Script> entries(12);
  for (Script &s : entries) s.Cmd("VMHalt");
  entries[0] = Script().Cmd("RollerCoasterCallSwitch", {0}).Cmd("VMHalt");
  entries[1] = Script().Cmd("RollerCoasterCallSwitch", {4}).Cmd("VMHalt");
  entries[2] = Script().Cmd("RollerCoasterAmbienceStart").Cmd("VMHalt");
  entries[3] = Script().Cmd("RollerCoasterCallSwitch", {1}).Cmd("VMHalt");
  entries[6] =
      Script().Cmd("RollerCoasterSetCarIntroSeen", {1}).Cmd("RollerCoasterSetCarIntroSeen", {2}).Cmd("VMHalt");
  return ScriptFile(entries);
}

// Car c stands at frames 10 and 60 of both its paths; its switch takes
// effect at once up to frame 30; car c sits 2 + 4c cells down the map,
// 16.0 up. The spots and station spots are the pilot's tables'.
void GimmickTables(std::vector<Table> &t) {
  Bytes res;
  auto row = [&res](uint16_t member) {
    Add32(res, kCoasterArchive);
    Add32(res, 0);
    Add16(res, member);
    Add16(res, 0);
    Add32(res, 0);  // by archive number
  };
  row(kModels);
  row(kCarAnims);
  row(kSwitchAnims);
  row(0);
  t.push_back({"gimmick_roller_coaster_sResources", "u32*2,u16*2,u32", res});
  Bytes cars;
  for (uint16_t i = 0; i < 9; i++) {
    Add16(cars, 1);
    Add16(cars, i);
  }
  t.push_back({"gimmick_roller_coaster_sCarAnimations", "u16*2", cars});
  for (const char *n : {"Switch0", "Switch1", "Switch2", "Switch3", "Track0", "Track1", "Track2", "Track3"})
    t.push_back({std::string("gimmick_roller_coaster_s") + n + "Animations", "u16*2", U16s({2, 0, 2, 1})});
  Bytes actors;
  for (uint16_t a = 0; a < 12; a++) {
    for (uint16_t v : {uint16_t(0), uint16_t(a < 4 ? 0 : a < 8 ? 1 : 2), uint16_t(0), uint16_t(0)}) Add16(actors, v);
    Add32(actors, 0);
    for (uint16_t v : {uint16_t(a < 4 ? 9 : 2), uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(actors, v);
  }
  t.push_back({"gimmick_roller_coaster_sActors", "u16*4,ptr,u16*4", actors});
  Bytes scene;
  Add32(scene, 0);
  for (uint16_t v : {uint16_t(3), uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(scene, v);
  Add32(scene, 0);
  for (uint16_t v : {uint16_t(12), uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(scene, v);
  t.push_back({"gimmick_roller_coaster_sSceneSetup", "ptr,u16*4,ptr,u16*4", scene});
  t.push_back({"gimmick_roller_coaster_sRideCurves", "u32", Words({0, 1, 2, 3, 4, 5, 6, 7})});
  Bytes origins;
  for (uint32_t c = 0; c < 4; c++)
    for (uint32_t v : {0u, 16u << 12, (2 + 4 * c) << 16}) Add32(origins, v);
  t.push_back({"gimmick_roller_coaster_sCarOrigins", "fx32*3", origins});
  Bytes stations;
  for (uint32_t p = 0; p < 8; p++)
    for (uint32_t f : {10u, 60u}) Add32(stations, f << 12);
  t.push_back({"gimmick_roller_coaster_sStationFrames", "s32", stations});
  t.push_back({"gimmick_roller_coaster_sSwitchFrames", "u16", U16s({30, 30, 30, 30})});
  t.push_back({"gimmick_roller_coaster_sSpotCars", "u8", Bytes{0, 0, 1, 1, 2, 2, 3, 3, 3}});
}

}  // namespace m2kit

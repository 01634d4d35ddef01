// Engine M2's kit: the cruise's cabin tables and the first gyms' zones
// and tables.
#include "m2_kit.h"
#include "script_builder.h"

namespace m2kit {

namespace {

// The roller coaster's archive lends the gyms its models (member 8) and
// its levers' two 4-frame animations (member 10).
constexpr uint32_t kSharedArchive = 292;

void SceneRes(Bytes &res, uint16_t member) {
  Add32(res, kSharedArchive);
  Add32(res, 0);
  Add16(res, member);
  Add16(res, 0);
  Add32(res, 0);
}

// Scene rows of `count` actors, each model 0 with `anims` animations.
Bytes SceneActors(uint16_t count, uint16_t anims) {
  Bytes actors;
  for (uint16_t a = 0; a < count; a++) {
    for (uint16_t v : {0, 0, 0, 0}) Add16(actors, v);
    Add32(actors, 0);
    for (uint16_t v : {anims, uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(actors, v);
  }
  return actors;
}

Bytes SceneSetup(uint16_t resources, uint16_t actors) {
  Bytes scene;
  Add32(scene, 0);
  for (uint16_t v : {resources, uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(scene, v);
  Add32(scene, 0);
  for (uint16_t v : {actors, uint16_t(0), uint16_t(0), uint16_t(0)}) Add16(scene, v);
  return scene;
}

// The wind tunnel (zone 350): row 2 is the start line; column 12 is open
// down to a wall at row 10; (14, 3) shelters and (16, 3) launches; the
// rest is open floor.
void WindTables(std::vector<Table> &t) {
  Bytes grid;
  for (uint32_t z = 0; z < 51; z++)
    for (uint32_t x = 0; x < 23; x++) {
      uint32_t c = 0;
      if (z == 2) c = 2;
      if (x == 12 && z == 10) c = 1;
      if (x == 14 && z == 3) c = 4;
      if (x == 16 && z == 3) c = 3;
      Add32(grid, c);
    }
  t.push_back({"gym_druzhuthou_sDruzhuthouGrid", "s32", grid});
  Bytes fans;
  for (uint32_t i = 0; i < 17; i++)
    for (uint32_t v : {i % 2 ? 22u : 0u, 1u, 3 + 2 * i}) Add32(fans, v);
  t.push_back({"gym_druzhuthou_fanPosition", "s32", fans});
  Bytes res;
  SceneRes(res, 8);
  SceneRes(res, 10);
  for (int i = 2; i < 13; i++) SceneRes(res, 0);
  t.push_back({"gym_druzhuthou_sDruzhuthouR", "u32*2,u16*2,u32", res});
  t.push_back({"gym_druzhuthou_sAnimations", "u16*2", U16s({1, 0})});
  t.push_back({"gym_druzhuthou_sActors", "u16*4,ptr,u16*4", SceneActors(23, 1)});
  t.push_back({"gym_druzhuthou_sSceneSetup", "ptr,u16*4,ptr,u16*4", SceneSetup(2, 23)});
  // Centre and fan frame steps by stage (the fourth unused), fan pitches.
  for (const char *n : {"gym_druzhuthou_sCentreSteps", "gym_druzhuthou_sRestoreCentreSteps"})
    t.push_back({n, "fx32", Words({0x1000, 0x2000, 0x3000, 0x1000})});
  for (const char *n : {"gym_druzhuthou_sFanSteps", "gym_druzhuthou_sRestoreFanSteps"})
    t.push_back({n, "fx32", Words({0x1000, 0x2800, 0x4000, 0x1000})});
  t.push_back({"gym_druzhuthou_sFanPitches", "s32", Words({0, 128, 256, 0})});
  t.push_back({"gym_druzhuthou_sMarkerPositions", "s32", Words({11, 0, 26, 11, 0, 36})});
  t.push_back({"gym_druzhuthou_sTravelEndFrames", "u16", U16s({30, 40})});
}

// The insect gym (zones 352 and 488) on the walking ground's walls: ride 0
// from (6, 5) up over the wall at (6, 4) on curve 0 to (12, 3), and ride 5
// the same way later in the table; ride 1 from (5, 10) up over the wall at
// (5, 9) backwards along curve 1, with no end cell; ride 2 from (10, 15)
// up over (10, 14) on curve 2, which has no frames; ride 3 from (7, 4)
// left over (6, 4) on curve 40, past the archive; ride 8 from (5, 4) right
// over (6, 4), only once flag 265 is set; ride 6, zone 488's, from the
// wall (6, 4) itself on curve 1 to (3, 3). The rest lie off the map.
struct InsectRideRow {
  uint8_t file;
  uint16_t attributes;
  uint8_t start[3], end[3];
};
constexpr InsectRideRow kInsectRides[16] = {
    {0, 0x0000, {6, 0, 3}, {12, 0, 3}},  {1, 0x0200, {5, 0, 8}, {0, 0, 0}},   {2, 0x0000, {10, 0, 13}, {1, 0, 1}},
    {40, 0x0002, {5, 0, 4}, {1, 0, 1}},  {0, 0x0000, {250, 0, 250}, {0, 0, 0}}, {1, 0x0000, {6, 0, 3}, {2, 0, 2}},
    {1, 0x0100, {6, 0, 4}, {3, 0, 3}},   {0, 0x0000, {250, 0, 250}, {0, 0, 0}}, {0, 0x0003, {7, 0, 4}, {9, 0, 9}},
    {0, 0x0000, {250, 0, 250}, {0, 0, 0}}, {0, 0x0000, {250, 0, 250}, {0, 0, 0}}, {0, 0x0000, {250, 0, 250}, {0, 0, 0}},
    {0, 0x0000, {250, 0, 250}, {0, 0, 0}}, {0, 0x0000, {250, 0, 250}, {0, 0, 0}}, {0, 0x0000, {250, 0, 250}, {0, 0, 0}},
    {0, 0x0000, {250, 0, 250}, {0, 0, 0}}};

void InsectTables(std::vector<Table> &t) {
  Bytes res;
  SceneRes(res, 8);
  SceneRes(res, 10);
  for (int i = 2; i < 8; i++) SceneRes(res, 0);
  t.push_back({"gym_insect_sResources", "u32*2,u16*2,u32", res});
  t.push_back({"gym_insect_sObjectAnimations", "u16*2", U16s({1, 0, 1, 1, 1, 0})});
  t.push_back({"gym_insect_sEffectAnimations", "u16*2", U16s({1, 0})});
  Bytes actors;
  for (uint16_t anims : {3, 3, 0, 1}) {
    Bytes a = SceneActors(1, anims);
    actors.insert(actors.end(), a.begin(), a.end());
  }
  t.push_back({"gym_insect_sActors", "u16*4,ptr,u16*4", actors});
  t.push_back({"gym_insect_sSceneSetup", "ptr,u16*4,ptr,u16*4", SceneSetup(2, 4)});
  Bytes rides;
  for (const InsectRideRow &r : kInsectRides) {
    rides.push_back(r.file);
    rides.push_back((uint8_t)r.attributes);
    rides.push_back((uint8_t)(r.attributes >> 8));
    rides.insert(rides.end(), r.start, r.start + 3);
    rides.insert(rides.end(), r.end, r.end + 3);
  }
  t.push_back({"gym_insect_sRides", "u8", rides});
  // Area 0 raises (20-21, 20-21) by 32.0; the others are 1 x 1 far off.
  Bytes areas;
  for (uint32_t i = 0; i < 9; i++) {
    for (uint8_t v : {uint8_t(i ? 200 + i : 20), uint8_t(i ? 200 : 20), uint8_t(i ? 1 : 2), uint8_t(i ? 1 : 2)})
      areas.push_back(v);
    Add32(areas, 0x800000);
    Add32(areas, (uint32_t)((i ? 16 : 32) << 12));
  }
  t.push_back({"gym_insect_sAreas", "u8*4,s32*2", areas});
  t.push_back({"gym_insect_sObjectPositions", "u8", Bytes{2, 0, 2, 3, 0, 2}});
  Bytes fog;
  for (uint8_t i = 0; i < 32; i++) fog.push_back((uint8_t)(4 * i));
  t.push_back({"gym_insect_sFogTable", "u8", fog});
}

}  // namespace

// Archive 135, the rides' curves: 0, 12 frames, one cell right every two
// frames from world cell (6, 3) to the middle of (11, 3) (the ride adds
// 256.0 on x and z), turned a quarter about y, scaled 0 on frame 0 and 1
// after; 1, 6 frames through the middle of cells (10, 8) to (15, 8),
// translation only; 2, no frames.
romfix::File GymInsectArchive() {
  std::vector<float> ride0, ride1;
  for (int f = 0; f < 12; f++) {
    const float s = f ? 1.0f : 0.0f;
    for (float v : {s, s, s, 0.0f, 90.0f, 0.0f, (float)(96 + 8 * f - 256), 0.0f, (float)(56 - 256)}) ride0.push_back(v);
  }
  for (int f = 0; f < 6; f++)
    for (float v : {(float)(16 * (10 + f) + 8 - 256), 0.0f, (float)(16 * 8 + 8 - 256)}) ride1.push_back(v);
  return {ArchivePath(135), romfix::Varc({romfix::G3dCurve(12, true, true, true, ride0),
                                          romfix::G3dCurve(6, false, false, true, ride1),
                                          romfix::G3dCurve(0, false, false, true, {})})};
}

bool GymAZoneOnMatrix4(uint32_t zone) {
  return zone == kWindZone || zone == kInsectZone || zone == kElecZone || zone == kInsectAltZone;
}

void GymAGimmickRows(Bytes &rows) {
  for (const auto &[zone, gimmick] : {std::pair<uint32_t, uint16_t>{kWindZone, 5}, {kElecZone, 2}, {kInsectZone, 6},
                                      {kInsectAltZone, 6}}) {
    Add32(rows, zone);
    Add16(rows, gimmick);
    Add16(rows, 0);
  }
}

void GymAZoneScripts(std::vector<Bytes> &scripts) {
  if (scripts.size() < 1000 + kInsectAltZone + 1) scripts.resize(1000 + kInsectAltZone + 1);
  // The insect gym's scripts before and after a ride (1, 2, then 3 and
  // up by selector); zone 488's before (1 and up) and after (4 and up).
  std::vector<Script> insect(4), alt(6);
  for (Script &s : insect) s.Cmd("VMHalt");
  for (Script &s : alt) s.Cmd("VMHalt");
  scripts[1000 + kInsectZone] = ScriptFile(insect);
  scripts[1000 + kInsectAltZone] = ScriptFile(alt);
}

// Cabins 0-14: side A is 0 on even cabins, side B on every third. The
// first cabin is one of 0-5, the starboard list 6-12, the port list
// 7-14. Occupant words are 100s (objects), 200s (types), 300s and 400s
// (extras) for trainers, 500s for the other trainer set, 600s for pairs
// and 700s for passengers, plus the row.
void GymATables(std::vector<Table> &t) {
  Bytes sides;
  for (uint32_t c = 0; c < 15; c++) {
    Add32(sides, c % 2);
    Add32(sides, c % 3 ? 1 : 0);
  }
  t.push_back({"pleasure_boat_rooms_sRoomSides", "s32*2", sides});
  Bytes trainers, alt, pairs, people;
  for (uint32_t r = 0; r < 10; r++) {
    for (uint32_t w : {100 + r, 200 + r, 300 + r, 400 + r}) Add32(trainers, w);
    for (uint32_t w : {500 + r, 510 + r, 520 + r, 530 + r}) Add32(alt, w);
  }
  for (uint32_t r = 0; r < 5; r++)
    for (uint32_t w : {600 + r, 610 + r, 620 + r}) Add32(pairs, w);
  for (uint32_t r = 0; r < 15; r++)
    for (uint32_t w : {700 + r, 720 + r, 740 + r}) Add32(people, w);
  t.push_back({"pleasure_boat_rooms_sTrainers", "u32*4", trainers});
  t.push_back({"pleasure_boat_rooms_sTrainersAlt", "u32*4", alt});
  t.push_back({"pleasure_boat_rooms_sPairs", "u32*3", pairs});
  t.push_back({"pleasure_boat_rooms_sPeople", "u32*3", people});
  t.push_back({"pleasure_boat_rooms_sPortRooms", "u8", Bytes{7, 8, 9, 10, 11, 12, 13, 14}});
  t.push_back({"pleasure_boat_rooms_sFirstRooms", "u8", Bytes{0, 1, 2, 3, 4, 5}});
  t.push_back({"pleasure_boat_rooms_sStarboardRooms", "u8", Bytes{6, 7, 8, 9, 10, 11, 12}});
  WindTables(t);
  InsectTables(t);
}

}  // namespace m2kit

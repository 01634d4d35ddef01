// Engine M2's kit: the zone gimmicks of the charged stones and the battle
// train. Zone 532 (row 1 of the stone tables) and zone 534 (in no row, so
// served by row 0) run gimmick 13 on matrix 4's walking ground, where the
// electric rocks stand at (26, 26) and (28, 23) and a blocked tile at
// (25, 28). The train's zones: 75 (gimmick 16, the jolting row 7 of the
// zone table), 538 (gimmick 17, row 0) and 540 (gimmick 31, in no row);
// every wait between jolts is 1 frame.
#include <utility>

#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Tiles(std::initializer_list<std::initializer_list<uint32_t>> tiles) {
  Bytes b;
  for (auto t : tiles)
    for (uint32_t v : t) Add32(b, v);
  return b;
}

}  // namespace

bool ZoneGimmickZone(uint32_t z) {
  return z == kStoneZone || z == kStoneRow0Zone || z == kTrainShakeZone || z == kTrainZone || z == kTrainMissingZone;
}

void ZoneGimmickRows(Bytes &rows) {
  for (auto [z, gimmick] : std::initializer_list<std::pair<uint32_t, uint16_t>>{
           {kStoneZone, 13}, {kStoneRow0Zone, 13}, {kTrainShakeZone, 16}, {kTrainZone, 17}, {kTrainMissingZone, 31}}) {
    Add32(rows, z);
    Add16(rows, gimmick);
    Add16(rows, 0);
  }
}

// Zone 532's stones: 0 three free tiles west of the rock at (26, 26), 1
// before the wall at (25, 28), 2 behind stone 3, 3 with open floor south,
// 4 touching the rock at (28, 23). Mark 0 lies west of stone 0's pusher at
// (21, 26); the others along row 31. Row 0 (zone 534's) fills its lists:
// 12 stones along row 20, 14 marks along row 22; row 2 is zone 536's.
void ZoneGimmickTables(std::vector<Table> &t) {
  const std::string u = "gimmick_d06";
  Bytes stones, marks;
  auto row = [](Bytes &b, uint32_t zone, uint32_t count) {
    Add32(b, zone);
    Add32(b, count);
    Add32(b, 0);  // the program's list
  };
  row(stones, 999, 12), row(stones, kStoneZone, 5), row(stones, 536, 3);
  row(marks, 999, 14), row(marks, kStoneZone, 11), row(marks, 536, 11);
  t.push_back({u + "_sStoneTables", "u32*2,ptr", stones});
  t.push_back({u + "_sMarkTables", "u32*2,ptr", marks});
  Bytes row0Stones, row0Marks, zone3Marks;
  for (uint32_t i = 0; i < 12; i++) {
    const Bytes s = Tiles({{i, 0, 20}});
    row0Stones.insert(row0Stones.end(), s.begin(), s.end());
  }
  for (uint32_t i = 0; i < 14; i++) {
    const Bytes m = Tiles({{i, 0, 22}});
    row0Marks.insert(row0Marks.end(), m.begin(), m.end());
  }
  zone3Marks = Tiles({{20, 0, 26}});
  for (uint32_t i = 0; i < 10; i++) {
    const Bytes m = Tiles({{20 + i, 0, 31}});
    zone3Marks.insert(zone3Marks.end(), m.begin(), m.end());
  }
  t.push_back({u + "_sStonesZone2", "u32", row0Stones});
  t.push_back({u + "_sMarksZone2", "u32", row0Marks});
  t.push_back({u + "_sStonesZone3", "u32", Tiles({{22, 0, 26}, {22, 0, 28}, {22, 0, 30}, {24, 0, 30}, {28, 0, 24}})});
  t.push_back({u + "_sMarksZone3", "u32", zone3Marks});
  t.push_back({u + "_sStonesZone4", "u32", Tiles({{1, 0, 1}, {2, 0, 1}, {3, 0, 1}})});
  Bytes zone4Marks;
  for (uint32_t i = 0; i < 11; i++) {
    const Bytes m = Tiles({{i, 0, 2}});
    zone4Marks.insert(zone4Marks.end(), m.begin(), m.end());
  }
  t.push_back({u + "_sMarksZone4", "u32", zone4Marks});

  Bytes zones;
  for (uint32_t row = 0; row < 10; row++) {
    Add32(zones, row == 0 ? kTrainZone : row == 7 ? kTrainShakeZone : 600 + row);
    Add32(zones, row == 0 ? 17 : row == 7 ? 16 : 18);
  }
  t.push_back({"field_gimmick_bsubway_sZoneGimmicks", "u32", zones});
  t.push_back({"field_gimmick_bsubway_sShakeWaits", "s32", Words({1, 1, 1, 1})});
}

}  // namespace m2kit

// Engine M2's kit: the city crowd. Archive 183 lists zones 603 and 562
// (members 0 and 1 their configurations, member 6 the look table); zone
// 563 runs the crowd's script command too but is not listed. All three
// are grid maps on matrix 4 with entity file 4 (actor 0 on tile (6, 6)),
// and script 1 of each starts the crowd; script 2 halts.
#include "m2_kit.h"
#include "script_builder.h"

namespace m2kit {

namespace {

struct KitLane {
  uint16_t z0, z1, x0, x1, direction, length;
};

Bytes Config(int16_t interval, uint8_t lanes, std::initializer_list<KitLane> list) {
  Bytes b;
  for (int i = 0; i < 5; i++) Add16(b, (uint16_t)interval);
  for (uint8_t v : {uint8_t(0), uint8_t(0), lanes, uint8_t(2)}) b.push_back(v);
  for (uint16_t v : {3, 109, 0, 0}) Add16(b, v);
  for (uint8_t v : {uint8_t(0), uint8_t(4), uint8_t(8), uint8_t(0)}) b.push_back(v);
  for (const KitLane &l : list)
    for (uint16_t v : {l.z0, l.z1, l.x0, l.x1, l.direction, l.length}) Add16(b, v);
  b.resize(50, 0);
  return b;
}

}  // namespace

bool CityCrowdZone(uint32_t z) { return z == kCrowdZone || z == kCrowdFullZone || z == kCrowdUnlistedZone; }

// Zone 603: spawns every 30 frames; lane 0 runs down column 6 from row 0
// for 12 steps (through actor 0's tile), lane 1 right from column 0 over
// rows 10-11 for 10 steps. Zone 562: interval 0 on one lane 40 steps
// down columns 1-3. Looks 3 and 109 (talk scripts 11-16 and 21-26);
// balloons from message 0, four of them.
romfix::File CityCrowdArchive() {
  std::vector<Bytes> members(7);
  members[0] = Config(30, 2, {{0, 0, 6, 6, 1, 12}, {10, 11, 0, 0, 3, 10}});
  members[1] = Config(0, 1, {{0, 0, 1, 3, 1, 40}});
  members[5] = Words({kCrowdZone, kCrowdFullZone});
  Bytes looks;
  for (uint32_t code : {3u, 109u}) {
    Add32(looks, code);
    for (uint16_t s = 0; s < 6; s++) Add16(looks, (uint16_t)((code == 3 ? 11 : 21) + s));
  }
  members[6] = looks;
  return {ArchivePath(183), romfix::Varc(members)};
}

void CityCrowdTables(std::vector<Table> &t) {
  t.push_back({"quentara_rush_sPasserbyTemplate", "u16*12,u32,u16*2,s32",
               U16s({0, 3, 0, 0, 0, 2000, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0, 0, 0})});
  Bytes x, y;
  for (uint8_t k = 0; k < 16; k++) {
    x.push_back(k);
    y.push_back((uint8_t)(2 * k % 20));
  }
  t.push_back({"quentara_rush_sBalloonX", "u8", x});
  t.push_back({"quentara_rush_sBalloonY", "u8", y});
}

void CityCrowdZoneScripts(std::vector<Bytes> &scripts) {
  for (uint32_t z : {kCrowdZone, kCrowdFullZone, kCrowdUnlistedZone})
    scripts[1000 + z] = ScriptFile({Script().Cmd("QuentaraRushInit").Cmd("VMHalt"), Script().Cmd("VMHalt")});
}

}  // namespace m2kit

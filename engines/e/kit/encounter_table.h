// Engine E's per-map encounter table (196 bytes) as the ROM holds it: the
// six rates, the land slots' levels and species by time of day, the radio's
// replacements, the water, rock and rod slots and the swarm species.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ekit {

struct EncounterWater {
  uint8_t levelA = 0, levelB = 0;
  uint16_t species = 0;
};

struct EncounterTable {
  uint8_t rates[6] = {};  // land, surfing, rock smash, old, good, super rod
  uint8_t landLevels[12] = {};
  uint16_t land[3][12] = {};  // periods 0, 1-2, 3-4
  uint16_t radio[2][2] = {};
  EncounterWater surf[5], rock[2], rods[3][5];
  uint16_t landSwarm = 0, surfSwarm = 0, nightFish = 0, fishSwarm = 0;
};

inline std::vector<uint8_t> EncounterTableBytes(const EncounterTable &t) {
  std::vector<uint8_t> b;
  auto u16 = [&](uint16_t v) { b.push_back((uint8_t)v), b.push_back((uint8_t)(v >> 8)); };
  auto water = [&](const EncounterWater &w) { b.push_back(w.levelA), b.push_back(w.levelB), u16(w.species); };
  b.insert(b.end(), t.rates, t.rates + 6);
  b.push_back(0), b.push_back(0);
  b.insert(b.end(), t.landLevels, t.landLevels + 12);
  for (const auto &period : t.land)
    for (uint16_t s : period) u16(s);
  for (const auto &set : t.radio)
    for (uint16_t s : set) u16(s);
  for (const auto &w : t.surf) water(w);
  for (const auto &w : t.rock) water(w);
  for (const auto &rod : t.rods)
    for (const auto &w : rod) water(w);
  for (uint16_t s : {t.landSwarm, t.surfSwarm, t.nightFish, t.fishSwarm}) u16(s);
  return b;
}

}  // namespace ekit

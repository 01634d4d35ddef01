// Engine M2's kit: the day care's couples and their eggs. Egg groups of
// the kit's species, the genderless partner that breeds with anyone, the
// egg's inheritance tables, the base species (archive 20) and the egg
// moves (archive 124).
#include "m2_kit.h"

namespace m2kit {

constexpr uint32_t kEggSpecies = 649;  // members 0-648

// Egg groups are the personal record's bytes 22 and 23. Species 29 and 32
// (female and male) share group 1; species 1 (either sex) shares group 1
// with them and group 5 with species 2 (male); species 3 is genderless in
// group 11; 292 is in the group that never breeds; 132 is the genderless
// partner of every group (13).
void DayCarePersonal(std::vector<Bytes> &members) {
  const struct {
    uint32_t species;
    uint8_t first, second;
  } groups[] = {{1, 1, 5}, {2, 5, 5}, {3, 11, 11}, {29, 1, 1}, {32, 1, 1}, {292, 15, 15}, {132, 13, 13}};
  for (const auto &g : groups) {
    members[g.species][22] = g.first;
    members[g.species][23] = g.second;
  }
  members[132][18] = 255;  // no sex
  members[132][0] = 48;
  members[132][20] = 70;
  members[29][19] = 20;  // egg cycles
  members[32][19] = 20;
}

// Individual values in the order hit points, attack, defence, speed,
// special attack, special defence; the power items 289-294 pass them in
// that order; moves are parameters 54-57. One incense row: a child of
// species 1 grows into species 2 unless a parent holds item 320.
void DayCareEggTables(std::vector<Table> &t) {
  t.push_back({"daycare_egg_sEggIvParams", "u32", Words({70, 71, 72, 75, 73, 74})});
  t.push_back({"daycare_egg_sEggPowerItems", "u32", Words({289, 290, 291, 292, 293, 294})});
  t.push_back({"daycare_egg_sEggMoveParams", "u32", Words({54, 55, 56, 57})});
  Bytes incense = Words({1, 320, 2});
  incense.resize(12 * 12, 0);
  t.push_back({"daycare_egg_sEggIncenses", "u32*3", incense});
}

// Every species is its own base but 2 (from 1) and 32 (from 29). Egg
// moves: 29 and 32 pass 20, 21 and 22; 3 passes 30; species 2's list
// claims more moves than its member holds.
std::vector<romfix::File> DayCareArchives() {
  std::vector<Bytes> base(kEggSpecies), moves(kEggSpecies, romfix::EggMoveList({}));
  for (uint32_t s = 0; s < kEggSpecies; s++) base[s] = U16s({s == 2 ? 1u : s == 32 ? 29u : s});
  moves[29] = moves[32] = romfix::EggMoveList({20, 21, 22});
  moves[3] = romfix::EggMoveList({30});
  moves[2] = romfix::EggMoveList({40, 41});
  moves[2][0] = moves[2][1] = 0xFF;
  return {{ArchivePath(20), romfix::Varc(base)}, {ArchivePath(124), romfix::Varc(moves)}};
}

} // namespace m2kit

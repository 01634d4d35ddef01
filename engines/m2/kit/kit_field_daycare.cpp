// Engine M2's kit: the day care's couples. Egg groups of the kit's species
// and the genderless partner that breeds with anyone.
#include "m2_kit.h"

namespace m2kit {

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
}

} // namespace m2kit

// Download play's tables that an edition's ROM image carries, with values
// of the right shape for tests: the segment order, the secure-area pieces
// copied from the running program, and the ROM archive's name.
#pragma once
#include <array>
#include <cstdint>

namespace romfix {

struct MbTables {
  std::array<uint32_t, 3> segList{2, 0, 1};  // header, ARM9, ARM7
  // Start and length pairs of file offsets, ended by a length of 0.
  std::array<uint32_t, 16> segHeader{0x4000, 0x800, 0x6000, 0x400, 0, 0};
  std::array<char, 4> romName{'r', 'o', 'm', 0};
};

inline MbTables MbSyntheticTables() { return MbTables{}; }

}  // namespace romfix

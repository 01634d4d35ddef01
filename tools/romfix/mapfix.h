// The map matrix and map replacement files of the family's field engines
// (the same bytes in both): a matrix of chunk ids with an optional zone
// layer, and the replacement table's 16-byte entries.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

// Layout 1 carries the zone layer (one 32-bit word per cell); any other
// layout none, and `zones` is then left out.
Bytes MapMatrixFile(uint16_t layout, uint16_t width, uint16_t height, const std::vector<uint32_t> &chunks,
                    const std::vector<uint32_t> &zones);
// One replacement entry: the matrix it applies to, its kind, its condition
// and up to six values (value 0 the base), padded with zeros.
void AddMapReplaceEntry(Bytes &table, uint16_t matrixId, uint8_t kind, uint8_t cond,
                        std::initializer_list<uint32_t> values);

}  // namespace romfix

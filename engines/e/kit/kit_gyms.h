// The gym puzzles' ROM values in the kit.
#pragma once
#include <cstdint>

namespace ekit {

// The elevator gym: its lift prop's place (tile 15, 20 at floor 0) and
// eight edge colours.
constexpr int32_t kLiftPropPosition[3] = {15 * 0x10000 + 0x8000, 0, 20 * 0x10000 + 0x8000};
constexpr uint16_t kSkezeEdgeColours[8] = {0x001F, 0x03E0, 0x7C00, 0x7FFF, 0x0421, 0x1084, 0x2108, 0x4210};

} // namespace ekit

// The gym puzzles' ROM values in the kit.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace ekit {

// The elevator gym: its lift prop's place (tile 15, 20 at floor 0) and
// eight edge colours.
constexpr int32_t kLiftPropPosition[3] = {15 * 0x10000 + 0x8000, 0, 20 * 0x10000 + 0x8000};
constexpr uint16_t kSkezeEdgeColours[8] = {0x001F, 0x03E0, 0x7C00, 0x7FFF, 0x0421, 0x1084, 0x2108, 0x4210};

} // namespace ekit

namespace ekit {

// The spider-ride gym: the twelve stops' tiles, the eight routes (each
// from its first stop to its last, diagonal and -z segments among them),
// the camera's direction (+z) and the rider's place on the creature.
struct KitRoute {
  const char *name;
  uint8_t from, to;
  std::vector<std::pair<uint16_t, uint16_t>> nodes;
};
inline const std::pair<uint16_t, uint16_t> kKlokrouStops[12] = {{2, 2},  {2, 6},  {2, 10}, {7, 10}, {9, 2},  {9, 6},
                                                                 {2, 14}, {2, 18}, {20, 20}, {9, 16}, {7, 20}, {5, 22}};
inline const KitRoute kKlokrouRoutes[8] = {
    {"1to5", 0, 4, {{2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 3}, {8, 2}, {9, 2}}},
    {"2to6", 1, 5, {{2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6}, {9, 6}}},
    {"3to4", 2, 3, {{2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 10}}},
    {"7to10", 6, 9, {{2, 14}, {3, 14}, {4, 14}, {5, 15}, {7, 15}, {9, 16}}},
    {"7to11", 6, 10, {{2, 14}, {4, 16}, {6, 18}, {7, 20}}},
    {"8to10", 7, 9, {{2, 18}, {3, 18}, {4, 18}, {5, 18}, {6, 17}, {7, 17}, {8, 16}, {9, 16}}},
    {"8to11", 7, 10, {{2, 18}, {3, 18}, {4, 19}, {5, 19}, {6, 20}, {7, 20}}},
    {"8to12", 7, 11, {{2, 18}, {3, 20}, {4, 21}, {5, 22}}}};
// By stop (index) and switch state: the route, or -1 for none.
constexpr int8_t kKlokrouRouteOf[12][4] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {2, 2, 2, 2},
                                           {0, 0, 0, 0}, {1, 1, 1, 1}, {-1, 3, -1, 4}, {5, 7, 6, 7},
                                           {-1, -1, -1, -1}, {5, 3, -1, -1}, {-1, -1, 6, 4}, {-1, 7, -1, 7}};
// The candle gym's trainers: map objects 2 to 5.
constexpr uint32_t kCandleTrainers[4] = {2, 3, 4, 5};
// The rotating-platform gym: a base position at floor 0; the sweep and
// leading-edge limits (64 a quarter turn: not limiting).
constexpr int32_t kPlatformBase[3] = {0, 0, 0};
constexpr uint8_t kMainExtents0[14] = {64, 64, 64, 64, 64, 64, 64, 40, 40, 40, 40, 40, 40, 40};
constexpr uint8_t kMainExtents1[24] = {64, 64, 64, 64, 64, 64, 64, 64, 48, 48, 48, 48,
                                       48, 48, 48, 48, 32, 32, 32, 32, 32, 32, 32, 32};
constexpr uint8_t kLeadingExtents0[5] = {64, 24, 32, 40, 48};
// The invisible-wall gym: segment 0 on map A's wall tile (25, 8), shown a
// tile west, neighbour of segment 1 at (25, 7); the other rows far off.
struct KitWall {
  int32_t x, z;
  uint16_t model;
  int8_t dx, dz;
  int8_t neighbours[6];
};
constexpr KitWall kWalls[2] = {{25, 8, 2, -1, 0, {1, -1, -1, -1, -1, -1}}, {25, 7, 5, 0, 0, {0, -1, -1, -1, -1, -1}}};
constexpr int32_t kKlokrouCameraDirection[3] = {0, 0, 0x1000};
constexpr int32_t kKlokrouRiderOffset[3] = {0, 0x2000, 0};

} // namespace ekit

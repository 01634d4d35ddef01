// The communication hub's kit values that tests compare with: the spots,
// the buttons and the colours of archive 287.
#pragma once
#include <cstdint>

namespace m2kit {

struct HaloxKitSpot {
  uint8_t x, y, panel;
};
struct HaloxKitRect {
  uint8_t top, bottom, left, right;
};
// The hub's buttons 3-10: two skipped rows, power, help, edit, radar,
// beacon view and skin.
constexpr HaloxKitRect kHaloxButtons[8] = {{253, 0, 0, 0},      {253, 0, 0, 0},      {168, 191, 0, 31},
                                           {168, 191, 32, 63},  {168, 191, 64, 95},  {168, 191, 192, 223},
                                           {150, 165, 100, 160}, {168, 191, 96, 127}};
// Editing's colour buttons of panels 0-5, along the top.
constexpr HaloxKitRect kHaloxColourButtons[6] = {{0, 12, 0, 15},   {0, 12, 20, 35},  {0, 12, 40, 55},
                                                 {0, 12, 60, 75}, {0, 12, 80, 95}, {0, 12, 100, 115}};
constexpr uint16_t kHaloxLampColours[9] = {0x001F, 0x03E0, 0x7C00, 0x7FFF, 0x03FF, 0x7C1F, 0x7FE0, 0x4210, 0x2108};
constexpr uint16_t kHaloxLampRest[2] = {0x0421, 0x0842};  // by player sex
constexpr uint16_t kHaloxDark[2] = {0x0C63, 0x1084};
inline uint16_t HaloxPanelColour(uint32_t sex, uint32_t set, uint32_t colour) {
  return (uint16_t)(sex << 9 | set << 5 | (colour + 1));
}
inline uint16_t HaloxSkinColour(uint32_t sex, uint32_t set, uint32_t colour) {
  return (uint16_t)(1u << 14 | sex << 9 | set << 5 | colour);
}
// Dots 0-15 the favourite colours, 16 an empty dot.
inline uint16_t HaloxDotColour(uint32_t dot) { return (uint16_t)(0x1000 + dot); }
// A spot of the 7 x 6 grid: x 32-224 by 32, y 20-140 by 24, panel row % 5.
inline HaloxKitSpot HaloxSpot(uint32_t s) {
  return {(uint8_t)(32 + (s % 7) * 32), (uint8_t)(20 + (s / 7) * 24), (uint8_t)((s / 7) % 5)};
}

// The hub's help pages (kit_help.cpp): the poses (sequence in bits 0-7,
// figure B in bit 8) and the pose of each page.
constexpr uint16_t kHelpPoses[8] = {0, 1, 0x100, 0x102, 3, 0x104, 5, 0x106};
constexpr uint32_t kHelpPageIndex[15] = {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6};

// The video-call device screen's buttons 0-4 (kit_help.cpp).
constexpr HaloxKitRect kCommVrdButtons[5] = {{16, 48, 8, 104},   {16, 48, 136, 232}, {168, 191, 200, 255},
                                             {56, 88, 8, 104},   {56, 88, 136, 232}};

}  // namespace m2kit

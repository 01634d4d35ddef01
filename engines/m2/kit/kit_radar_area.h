// Engine M2's kit: the companion radar's area of the card (152 bytes at
// 0x7F000) as the radar product leaves it: untaken, its 32 payload words
// scrambled with the game's seed, header and payload sealed by their
// CRC-16s; and the kit's payload.
#pragma once
#include <cstdint>
#include <vector>

#include "base/qz_formats.h"
#include "romfix/romfix.h"

namespace m2kit {

constexpr uint32_t kRadarOffset = 0x7F000, kRadarAreaSize = 152, kRadarWords = 32, kRadarSignature = 0x43524746;
// The radar's special creatures 481, 483 and 485 are the legends.
constexpr uint32_t kRadarLegends[3] = {481, 483, 485};

// `dataCrcOk` false spoils the payload check.
inline std::vector<uint8_t> RadarArea(const std::vector<uint32_t> &words, uint32_t seed, bool dataCrcOk = true) {
  std::vector<uint8_t> area(kRadarAreaSize, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int b = 0; b < 4; b++) area[at + b] = (uint8_t)(v >> (8 * b));
  };
  auto put16 = [&](size_t at, uint16_t v) {
    area[at] = (uint8_t)v;
    area[at + 1] = (uint8_t)(v >> 8);
  };
  put32(4, seed);
  put32(8, kRadarSignature);
  uint64_t state = seed;
  for (uint32_t i = 0; i < kRadarWords; i++) {
    state = state * QZ_M2_RADAR_MUL + QZ_M2_RADAR_ADD;
    put32(20 + 4 * i, (i < words.size() ? words[i] : 0) ^ (uint32_t)(state >> 32));
  }
  put16(16, romfix::CrcCcitt(area.data(), 16));
  const uint16_t crc = romfix::CrcCcitt(area.data() + 20, 4 * kRadarWords);
  put16(148, dataCrcOk ? crc : (uint16_t)(crc ^ 1));
  return area;
}

// Featured catches 480-484 (481 and 483 the legends), one further creature
// that passes (species 1, female) and one that doesn't (species 29, always
// female, as male), items 17 (3) and 18 (300, which the bag takes as 44),
// and one item past the table.
inline std::vector<uint32_t> KitRadarWords() {
  std::vector<uint32_t> w(kRadarWords, 0);
  for (uint32_t i = 0; i < 5; i++) w[i] = 0x100 + i;
  w[8] = 1u << 16 | 1;
  w[9] = 29u << 16;
  w[14] = 17u << 16 | 3;
  w[15] = 18u << 16 | 300;
  w[16] = 638u << 16 | 1;
  return w;
}

}  // namespace m2kit

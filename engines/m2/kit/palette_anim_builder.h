// Palette animations as the battle view reads them (archive 231, stored
// LZ-packed): the rows to show from byte 0, ended by 0xFF, and each step's
// frames as u16s from byte 128, ended by 0xFF98. Lists of 128 entries fill
// their room and carry no end mark.
#pragma once
#include <cstdint>
#include <vector>

namespace m2kit {

inline std::vector<uint8_t> PaletteAnimFile(const std::vector<uint8_t> &rows, const std::vector<uint16_t> &frames) {
  std::vector<uint8_t> b(128, 0xFF);
  for (size_t i = 0; i < rows.size() && i < 128; i++) b[i] = rows[i];
  std::vector<uint16_t> words = frames;
  if (words.size() < 128) words.push_back(0xFF98);
  for (size_t i = 0; i < words.size() && i < 128; i++) {
    b.push_back((uint8_t)words[i]);
    b.push_back((uint8_t)(words[i] >> 8));
  }
  return b;
}

} // namespace m2kit

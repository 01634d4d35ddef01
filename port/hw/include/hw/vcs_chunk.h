// One chunk of a ".vcs" file: a four-character tag, the data length as a
// little-endian u32, the data, then zeros up to a multiple of four bytes.
// The capture writer and the test fixtures both lay chunks out with this.
#pragma once
#include <cstdint>
#include <cstring>

inline void VcsChunkHead(const char *tag, uint32_t n, uint8_t out[8]) {
  std::memcpy(out, tag, 4);
  for (int i = 0; i < 4; i++) out[4 + i] = (uint8_t)(n >> (8 * i));
}
inline uint32_t VcsChunkPad(uint32_t n) { return (4 - n % 4) % 4; }

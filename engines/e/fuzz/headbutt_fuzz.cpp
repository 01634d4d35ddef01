// Fuzz entry of a map's headbutt trees: the input is the map's member of
// archive 254. Whatever its counts claim, every tile it lists and a few
// others answer a tree type of 0, 1 or 2 or none, for every trainer-id
// digit, reading only inside the member.
#include <cstdint>
#include <cstring>
#include <vector>

#include "e/shake_smash_headbutt.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) return 0;
  // A block of the member's size exactly, so a read past it shows.
  std::vector<u8> member(data, data + size);
  std::vector<std::pair<s16, s16>> tiles = {{0, 0}, {-1, -1}, {7, 10}, {0x7FFF, -0x8000}};
  for (size_t at = HEADBUTT_HEADER_SIZE; at + 4 <= size && tiles.size() < 512; at += 4)
    tiles.push_back({(s16)(data[at] | data[at + 1] << 8), (s16)(data[at + 2] | data[at + 3] << 8)});
  for (const auto &t : tiles)
    for (u32 digit = 0; digit < 10; digit++) {
      const s32 type = Headbutt_TreeTypeAt(member.empty() ? nullptr : member.data(), (u32)size, t.first, t.second, digit);
      if (type < -1 || type > 2) __builtin_trap();
    }
  return 0;
}

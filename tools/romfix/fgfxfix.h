// Engine F's billboard data for tests: the graphics sequence that maps
// animation frames to a texture image and palette, and the animation table
// of frame ranges; and the sprite layer's resource table files.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

struct FBillboardStep {
  uint16_t startFrame;
  uint8_t texIndex;
  uint8_t plttIndex;
};
// u32 count, the start frames (u16 each), the texture indices, the palette
// indices (u8 each).
Bytes FBillboardSequence(const std::vector<FBillboardStep> &steps);

struct FBillboardRange {
  uint32_t startFrame;
  uint32_t endFrame;
  uint32_t stopAtEnd;
};
// 12 bytes a range: start, end, hold-at-end (u32 each).
Bytes FBillboardRanges(const std::vector<FBillboardRange> &ranges);

// A sprite resource table file: u32 kind, then six u32 words an entry, then
// (when terminated) an entry whose first word is 0xFFFFFFFE.
Bytes FSpriteResourceTable(uint32_t kind, const std::vector<std::array<uint32_t, 6>> &entries,
                           bool terminated = true);

// A sprite resource data file: eight s32 words a header (the six kinds'
// ids, the transfer flag, the priority), then a header whose first word is
// -2.
Bytes FSpriteResourceHeaders(const std::vector<std::array<int32_t, 8>> &headers);

}  // namespace romfix

/*
 * Builds billboard animation and sprite resource tables by sizing a zeroed buffer first and then
 * writing each value at a computed offset, so whatever is not written stays zero.
 */
#include "romfix/fgfxfix.h"

namespace romfix {

Bytes FBillboardSequence(const std::vector<FBillboardStep> &steps) {
  const size_t n = steps.size();
  // Three parallel arrays follow the count: with three steps, start frames are at 4, texture
  // indices at 10, palette indices at 13, and the end is 16.
  Bytes b(4 + 4 * n, 0);
  Put32(b, 0, (uint32_t)n);
  for (size_t i = 0; i < n; i++) {
    b[4 + 2 * i] = (uint8_t)steps[i].startFrame;
    b[4 + 2 * i + 1] = (uint8_t)(steps[i].startFrame >> 8);
    b[4 + 2 * n + i] = steps[i].texIndex;
    b[4 + 3 * n + i] = steps[i].plttIndex;
  }
  return b;
}

Bytes FBillboardRanges(const std::vector<FBillboardRange> &ranges) {
  Bytes b(12 * ranges.size(), 0);
  for (size_t i = 0; i < ranges.size(); i++) {
    Put32(b, 12 * i, ranges[i].startFrame);
    Put32(b, 12 * i + 4, ranges[i].endFrame);
    Put32(b, 12 * i + 8, ranges[i].stopAtEnd);
  }
  return b;
}

Bytes FSpriteResourceTable(uint32_t kind, const std::vector<std::array<uint32_t, 6>> &entries, bool terminated) {
  Bytes b(4 + 24 * (entries.size() + (terminated ? 1 : 0)), 0);
  Put32(b, 0, kind);
  for (size_t i = 0; i < entries.size(); i++)
    for (size_t w = 0; w < 6; w++) Put32(b, 4 + 24 * i + 4 * w, entries[i][w]);
  // The end row has only its first word set; the other five stay zero.
  if (terminated) Put32(b, 4 + 24 * entries.size(), 0xFFFFFFFE);
  return b;
}

Bytes FSpriteResourceHeaders(const std::vector<std::array<int32_t, 8>> &headers) {
  Bytes b(32 * (headers.size() + 1), 0);
  for (size_t i = 0; i < headers.size(); i++)
    for (size_t w = 0; w < 8; w++) Put32(b, 32 * i + 4 * w, (uint32_t)headers[i][w]);
  // The end row is always present, so an empty list still gives 32 bytes.
  Put32(b, 32 * headers.size(), (uint32_t)-2);
  return b;
}

}  // namespace romfix

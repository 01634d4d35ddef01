#include "romfix/mapfix.h"

namespace romfix {

namespace {
void Put16(Bytes &b, uint32_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}
void Put32(Bytes &b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
}  // namespace

Bytes MapMatrixFile(uint16_t layout, uint16_t width, uint16_t height, const std::vector<uint32_t> &chunks,
                    const std::vector<uint32_t> &zones) {
  Bytes b;
  Put16(b, layout);
  Put16(b, 0);
  Put16(b, width);
  Put16(b, height);
  for (uint32_t c : chunks) Put32(b, c);
  for (uint32_t z : zones) Put32(b, z);
  return b;
}

void AddMapReplaceEntry(Bytes &table, uint16_t matrixId, uint8_t kind, uint8_t cond,
                        std::initializer_list<uint32_t> values) {
  Put16(table, matrixId);
  table.push_back(kind);
  table.push_back(cond);
  uint32_t n = 0;
  for (uint32_t v : values)
    if (n++ < 6) Put16(table, v);
  for (; n < 6; n++) Put16(table, 0);
}

}  // namespace romfix

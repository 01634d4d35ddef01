// The field's maps: the matrices and the replacement table.
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "romfix/mapfix.h"

namespace m1kit {

Bytes KitMatrixFile(uint32_t matrix) {
  using romfix::MapMatrixFile;
  switch (matrix) {
    case 0: return MapMatrixFile(1, 2, 2, {0, 1, 2, 3}, {kZoneA, kZoneA2, kZoneA, kZoneA2});
    case 1: return MapMatrixFile(0, 3, 1, {10, 11, 10}, {});
    case 2: return MapMatrixFile(0, 1, 1, {20}, {});
    default: return MapMatrixFile(0, 1, 1, {30 + matrix}, {});
  }
}

void FieldTables(std::vector<Table> &t) {
  Bytes rows;
  const auto row = [&rows](uint8_t cond, uint8_t uid, uint16_t work, uint16_t value) {
    rows.insert(rows.end(), {cond, uid, (uint8_t)work, (uint8_t)(work >> 8), (uint8_t)value, (uint8_t)(value >> 8)});
  };
  row(10, 1, kReplaceEventWork, kReplaceEventValue);
  row(11, 2, kReplaceEventZeroWork, 0);
  for (uint8_t i = 2; i < 10; i++) row((uint8_t)(200 + i), (uint8_t)(100 + i), (uint16_t)(0x4010 + i), 1);
  t.push_back({"map_matrix_EVENT_MAP_REPLACE_TABLE", "u8,u8,u16,u16", rows});
}

void FieldFiles(std::vector<romfix::File> &f) {
  std::vector<Bytes> matrices;
  for (uint32_t m = 0; m < 7; m++) matrices.push_back(KitMatrixFile(m));
  Bytes table;
  romfix::AddMapReplaceEntry(table, 1, 0, 0, {10, 110, 210, 310});
  romfix::AddMapReplaceEntry(table, 2, 1, 10, {2, 3});
  romfix::AddMapReplaceEntry(table, 3, 0, 11, {33, 133});
  f.push_back({romfix::ArchivePath(9), romfix::Varc(matrices)});
  f.push_back({romfix::ArchivePath(10), romfix::Varc({table})});
}

}  // namespace m1kit

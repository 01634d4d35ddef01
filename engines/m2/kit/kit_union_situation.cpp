// Engine M2's kit: the union command rows' activity bytes. A card or a
// trade shows its activity and goes back to talking; the drawing board and
// spin trade end in walking about; a warp into a colosseum sets the battle's
// activity (the row less one) and the warp back walking about; 27 leaves the
// activity as it is.
#include "m2_kit.h"

namespace m2kit {

void UnionSituationTables(std::vector<Table> &t) {
  Bytes rows;
  auto row = [&rows](uint8_t start, uint8_t end) {
    Add32(rows, 0);  // the program's handler
    rows.push_back(start);
    rows.push_back(end);
    Add16(rows, 0);  // the row's padding
  };
  row(27, 27);
  row(2, 1);
  row(24, 1);
  row(3, 0);
  row(25, 0);
  for (uint8_t c = 5; c <= 24; c++) row((uint8_t)(c - 1), 27);
  row(27, 0);
  for (int c = 26; c <= 29; c++) row(27, 27);
  t.push_back({"union_command_sUnionCommandRows", "ptr,u8*2", rows});
}

}  // namespace m2kit

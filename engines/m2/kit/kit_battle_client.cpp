// Engine M2's kit: the battle client's adapter command table.
#include "m2_kit.h"

namespace m2kit {

void BattleClientTables(std::vector<Table> &t) {
  // The id the server sends for each row in the program's order, and the
  // lock flag: the rows that wait on the playback's lock are the selections
  // and the server command packet.
  const std::pair<uint32_t, uint32_t> procs[] = {
      {1, 0}, {2, 1}, {3, 1}, {7, 0}, {5, 1}, {6, 1}, {4, 1}, {8, 1},
      {10, 0}, {11, 0}, {12, 0}, {14, 0}, {15, 0}, {13, 0}, {16, 0},
  };
  Bytes rows;
  for (auto [command, lock] : procs) {
    Add32(rows, command);
    Add32(rows, lock);
    for (int k = 0; k < 3; k++) Add32(rows, 0);
  }
  t.push_back({"btl_client_sCmdProcTable", "u32*2,ptr*3", rows});
}

} // namespace m2kit

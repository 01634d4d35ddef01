// Engine M2's kit: the battle client's adapter and server command tables,
// the effort values' party-record ids, the weather starts and the ball's
// escape messages.
#include "m2_kit.h"

namespace m2kit {

void BattleClientTables(std::vector<Table> &t) {
  // The id the server sends for each row in the program's order, and the
  // lock flag: the rows that take the playback's lock are the end sequences
  // and the time-up message, which a stop must not cut into. While a lock is
  // held the recorder page is not read, so the rows a playback spends its
  // turns in stay free.
  const std::pair<uint32_t, uint32_t> procs[] = {
      {1, 0}, {2, 0}, {3, 0}, {7, 0}, {5, 0}, {6, 0}, {4, 0}, {8, 0},
      {10, 0}, {11, 1}, {12, 1}, {14, 1}, {15, 1}, {13, 1}, {16, 1},
  };
  Bytes rows;
  for (auto [command, lock] : procs) {
    Add32(rows, command);
    Add32(rows, lock);
    for (int k = 0; k < 3; k++) Add32(rows, 0);
  }
  t.push_back({"btl_client_sCmdProcTable", "u32*2,ptr*3", rows});

  // The server command each handler row answers, in the program's row order.
  const uint32_t commands[] = {
      90, 92, 91, 93, 89, 48, 49, 50, 51, 52, 53, 54, 57, 58, 59, 60, 61, 55, 56, 62, 63, 64, 65, 66,
      87, 88, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 21,
      23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
      47, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86,
  };
  Bytes handlers;
  for (uint32_t command : commands) {
    Add32(handlers, command);
    Add32(handlers, 0);
  }
  t.push_back({"btl_client_cmd_sServerCmdTable", "u32,ptr", handlers});
  // Effort: the party record's values for hp, attack, defense, speed, special
  // attack and special defense, the order the server reports the gains in.
  t.push_back({"btl_client_cmd_sEVParams", "u32", Words({13, 14, 15, 16, 17, 18})});
  // Each weather's start message and effect (weather 0 starts nothing).
  t.push_back({"btl_client_cmd_sWeatherStartTable", "u16*2", U16s({0, 0, 84, 601, 85, 602, 86, 603, 87, 604})});
  // The message when the creature breaks free after 0-3 shakes.
  t.push_back({"btl_client_cmd_sEscapeMessages", "u16", U16s({57, 58, 59, 60})});
}

} // namespace m2kit

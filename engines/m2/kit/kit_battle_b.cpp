// Engine M2's kit: the battle server's tables.
#include "m2_kit.h"

namespace m2kit {

namespace {
// A command's format: the argument count, then two bits per argument
// (0 one byte, 1 two bytes, 2 four bytes).
uint32_t Format(std::initializer_list<uint32_t> widths) {
  uint32_t f = (uint32_t)widths.size(), i = 0;
  for (uint32_t w : widths) f |= (w == 1 ? 0u : w == 2 ? 1u : 2u) << (4 + 2 * i++);
  return f;
}
} // namespace

// The server commands' argument formats, by command number.
void BattleFlowTables(std::vector<Table> &t) {
  std::vector<uint32_t> f(128, 0);
  f[1] = Format({1, 2});           // HP loss: creature, amount
  f[2] = Format({1, 2});           // HP gain: creature, amount
  f[3] = Format({1});              // HP to zero: creature
  f[4] = Format({1, 1, 1});        // PP spent: creature, slot, amount
  f[6] = Format({1, 1});           // move slot used: creature, slot
  f[16] = Format({1});             // major status cured: creature
  f[24] = Format({1, 1, 1, 1, 2, 2});
  f[25] = Format({1, 1});          // continuation flag set: creature, flag
  f[37] = Format({1, 1, 1});       // counter: creature, counter, value
  f[45] = Format({1, 1, 1, 1, 2, 2});  // damage record: target, attacker, its position, type, move, damage
  f[53] = Format({1, 1});          // status icon: creature, status
  f[26] = Format({1, 1});          // continuation flag reset: creature, flag
  f[33] = Format({1, 4});
  f[34] = Format({1, 1});
  f[39] = Format({1, 2});
  f[40] = Format({1});
  f[41] = Format({1, 1});          // bag-mode setup: client, count
  f[42] = Format({1});             // disguise update: client
  f[46] = Format({1});             // turn end: creature
  f[48] = Format({1, 1, 2, 1});    // move animation: user's position, target's, move, 0
  f[49] = Format({1, 1});
  f[50] = Format({1, 1, 2});
  f[52] = Format({1});
  f[54] = Format({1});
  f[59] = Format({1, 1});
  f[61] = Format({1, 1, 1, 1});    // switch-in: client, slot, party index, flag
  f[63] = Format({1, 1});          // weather: weather, turns
  f[65] = Format({1});
  f[67] = Format({1, 1});          // faint: creature, kind
  f[76] = Format({2});
  f[77] = Format({1, 2});
  f[78] = Format({1, 1, 2});
  f[81] = Format({1});
  f[82] = Format({1});
  f[85] = Format({2});             // win music
  f[86] = Format({});              // turn-end start
  f[87] = Format({1, 1});
  f[88] = Format({1});
  f[89] = Format({1, 2});          // move announcement: creature, move
  f[91] = 0;                       // messages carry their own arguments
  Bytes b;
  for (uint32_t v : f) Add16(b, (uint16_t)v);
  t.push_back({"btl_server_cmd_queue_sArgFormats", "u16", b});
}

} // namespace m2kit

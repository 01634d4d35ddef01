// Engine M2's kit: the battle server's tables.
#include "m2_kit.h"

namespace m2kit {

// The server commands' argument formats, by command number: the low nibble
// the argument count, the whole byte the encoding (0 a message).
void BattleFlowTables(std::vector<Table> &t) {
  std::vector<uint8_t> f(128, 32);  // no arguments
  for (uint32_t c : {3, 16, 40, 42, 46, 52, 54, 65, 81, 82, 88}) f[c] = 1;  // a creature, client or position
  for (uint32_t c : {6, 25, 26, 34, 41, 49, 53, 59, 63, 67, 87}) f[c] = 2;  // two bytes
  for (uint32_t c : {1, 2, 39, 77, 89}) f[c] = 18;                     // a byte and 16 bits
  for (uint32_t c : {76, 85}) f[c] = 17;                               // 16 bits
  for (uint32_t c : {50, 78}) f[c] = 67;                               // two bytes and 16 bits
  f[4] = f[37] = 3;  // a creature and a slot or counter; an amount or value
  f[24] = 38;  // creature, position, result, type; executed and chosen move
  f[45] = 38;  // target, attacker, its position, type; move and damage
  f[33] = 34;  // effect and its condition word
  f[48] = 52;  // user's and target's positions, the move, 0
  f[61] = 20;  // client, slot, party index, flag
  for (uint32_t c : {32, 35, 57}) f[c] = 1;  // a creature
  for (uint32_t c : {44, 72}) f[c] = 2;      // a creature or client and a source or direction
  for (uint32_t c : {17, 60}) f[c] = 18;     // a creature or position and 16 bits
  f[18] = 4;   // member in: client, slot, party index, turn
  f[68] = 3;   // position move: client, two positions
  f[80] = 20;  // shift to the centre: client, slot, client, slot
  for (uint32_t c : {90, 91, 92}) f[c] = 0;
  t.push_back({"btl_server_cmd_sCmdFormats", "u8", Bytes(f.begin(), f.end())});
}

} // namespace m2kit

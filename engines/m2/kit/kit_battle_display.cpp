// Engine M2's kit: the server display producers' command formats.
#include "m2_kit.h"

namespace m2kit {

// In the server's format table: the PP gains (creature, slot, amount), the
// ability windows opened and closed (a creature), and the set message with
// its sound, a message like the others.
void BattleDisplayTables(std::vector<Table> &t) {
  for (Table &f : t) {
    if (f.name != "btl_server_cmd_sCmdFormats") continue;
    f.bytes[7] = f.bytes[8] = 3;
    f.bytes[87] = f.bytes[88] = 1;
    f.bytes[93] = 0;
  }
}

} // namespace m2kit

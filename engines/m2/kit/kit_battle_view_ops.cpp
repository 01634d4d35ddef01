// Engine M2's kit: the formats of the server's display commands that name
// creatures for the view (a sprite shown, a disguise broken, a creature
// transformed into another), put into the server's format table.
#include "m2_kit.h"

namespace m2kit {

// The low nibble the argument count, the whole byte how they pack.
void BattleViewOpsTables(std::vector<Table> &t) {
  for (Table &f : t) {
    if (f.name != "btl_server_cmd_sCmdFormats") continue;
    f.bytes[58] = 1;  // creature shown: a creature
    f.bytes[75] = 1;  // disguise broken: a creature
    f.bytes[83] = 2;  // transformed: the creature and its model
  }
}

} // namespace m2kit

// Engine M2's kit: the order the player's selection tries the trainer's hint
// messages in.
#include "m2_kit.h"

namespace m2kit {

void BattleSelectTables(std::vector<Table> &t) {
  // Not at full hp, at half, the last able creature, the last one at half.
  t.push_back({"btl_client_select_sTrainerHintMsgs", "u16", U16s({17, 18, 19, 20})});
}

} // namespace m2kit

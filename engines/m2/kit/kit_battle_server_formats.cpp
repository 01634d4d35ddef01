// Engine M2's kit: the argument formats of the server commands that report
// conditions, stat stages, power points, items, weather, the turn end and
// experience, put into the server's format table.
#include "m2_kit.h"

namespace m2kit {

// The encodings, as the server's format table names them: the low nibble the
// argument count, the whole byte how they pack.
void BattleFlowTablesF(std::vector<Table> &t) {
  const std::pair<uint32_t, uint8_t> formats[] = {
      {4, 3},    // PP taken: creature, slot, amount
      {6, 2},    // slot used: creature, slot
      {9, 83},   // stage raised: creature, stat, stages
      {10, 83},  // stage lowered
      {15, 83},  // condition: creature, condition, parameter
      {16, 1},   // major status cured: creature
      {17, 18},  // condition cured: creature, condition
      {21, 83},  // conditions ticked: count, steps, packed ids
      {23, 18},  // item consumed: creature, item
      {25, 2},   // continuation flag set: creature, flag
      {27, 2},   // turn flag: creature, flag
      {30, 18},  // held item: creature, item
      {36, 1},   // field effect ended: kind
      {37, 3},   // counter: creature, counter, value
      {47, 1},   // field effects done
      {53, 2},   // gauge status: creature, code
      {55, 83},  // stage raise shown
      {56, 83},  // stage lower shown
      {62, 7},   // effort: creature, six gains
      {64, 1},   // weather ended: weather
      {66, 1},   // item animation: creature
      {69, 34},  // experience: creature, amount
      {74, 84},  // abilities swapped: user, target, their new abilities
      {79, 2},   // form: creature, form
  };
  for (Table &table : t) {
    if (table.name != "btl_server_cmd_sCmdFormats") continue;
    for (auto [command, format] : formats) table.bytes[command] = format;
  }
}

// The battle kit's lead (species 1, level 20, which evolves at level 20 and
// up) learns move 280 at level 21, the first level it reaches in battle.
void BattleKitLearnsets(std::vector<Bytes> &learnsets) {
  Bytes &lead = learnsets[1];
  lead.resize(lead.size() - 4);  // the list's end
  Add32(lead, 21u << 16 | 280);
  Add32(lead, 0xFFFFFFFFu);
}

} // namespace m2kit

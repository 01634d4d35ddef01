// Engine M2's kit: the argument formats of the server commands that report
// conditions, stat stages, power points, items, weather, the turn end and
// experience, put into the server's format table.
#include "m2_kit.h"

namespace m2kit {

namespace {
// A command's format: the argument count, then two bits per argument
// (0 one byte, 1 two bytes, 2 four bytes); arguments past the sixth are one
// byte each.
uint32_t Format(std::initializer_list<uint32_t> widths) {
  uint32_t f = (uint32_t)widths.size(), i = 0;
  for (uint32_t w : widths) {
    if (i < 6) f |= (w == 1 ? 0u : w == 2 ? 1u : 2u) << (4 + 2 * i);
    i++;
  }
  return f;
}
} // namespace

void BattleFlowTablesF(std::vector<Table> &t) {
  const std::pair<uint32_t, uint32_t> formats[] = {
      {4, Format({1, 1, 1})},              // PP taken: creature, slot, amount
      {6, Format({1, 1})},                 // slot used: creature, slot
      {9, Format({1, 1, 1})},              // stage raised: creature, stat, stages
      {10, Format({1, 1, 1})},             // stage lowered
      {15, Format({1, 2, 4})},             // condition: creature, condition, parameter
      {16, Format({1})},                   // major status cured: creature
      {17, Format({1, 2})},                // condition cured: creature, condition
      {21, Format({1, 1, 4})},             // conditions ticked: count, steps, packed ids
      {23, Format({1, 2})},                // item consumed: creature, item
      {25, Format({1, 1})},                // continuation flag set: creature, flag
      {27, Format({1, 1})},                // turn flag: creature, flag
      {30, Format({1, 2})},                // held item: creature, item
      {36, Format({1})},                   // field effect ended: kind
      {37, Format({1, 1, 1})},             // counter: creature, counter, value
      {47, Format({1})},                   // field effects done
      {53, Format({1, 1})},                // gauge status: creature, code
      {55, Format({1, 1, 1})},             // stage raise shown
      {56, Format({1, 1, 1})},             // stage lower shown
      {62, Format({1, 1, 1, 1, 1, 1, 1})},  // effort: creature, six gains
      {64, Format({1})},                   // weather ended: weather
      {66, Format({1})},                   // item animation: creature
      {69, Format({1, 4})},                // experience: creature, amount
      {74, Format({1, 1, 2, 2})},          // abilities swapped: user, target, their new abilities
      {79, Format({1, 1})},                // form: creature, form
  };
  for (Table &table : t) {
    if (table.name != "btl_server_cmd_queue_sArgFormats") continue;
    for (auto [command, format] : formats) Put16(table.bytes, 2 * command, format);
  }
}

} // namespace m2kit

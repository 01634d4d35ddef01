// The effect commands the handlers hand back, as the cases of the side and
// position effects see them: each record copied at its pop, before it runs.
#pragma once
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "m2/btl_event.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"

namespace effectlog {

using namespace QZ_NS;

inline std::vector<std::vector<u8>> &Popped() {
  static std::vector<std::vector<u8>> records;
  return records;
}

// The records of one type, as their layout.
template <class Record> std::vector<Record> Of(u32 type) {
  std::vector<Record> out;
  for (const std::vector<u8> &r : Popped()) {
    if (r.size() < sizeof(u32) || BtlHandlerWork_Type(reinterpret_cast<const BtlHandlerWorkHeader *>(r.data())) != type)
      continue;
    Record copy{};
    std::memcpy(&copy, r.data(), r.size() < sizeof copy ? r.size() : sizeof copy);
    out.push_back(copy);
  }
  return out;
}

// Raises the event in a frame of its own with the given variables; the
// multipliers start at 1.0 with the flow's limits. Returns what the
// handlers left in `read`.
inline std::vector<s32> Raise(BtlServerFlow *flow, u32 event, std::initializer_list<std::pair<u32, s32>> values,
                              std::initializer_list<u32> ratios, std::initializer_list<u32> read) {
  BattleEventVar_Push();
  for (auto [id, v] : values) BattleEventVar_SetValue(id, v);
  for (u32 id : ratios) BattleEventVar_SetMulValue(id, 4096, 41, 0x20000);
  BattleEvent_CallHandlers(flow, event);
  std::vector<s32> out;
  for (u32 id : read) out.push_back(BattleEventVar_GetValue(id));
  BattleEventVar_Pop();
  return out;
}

} // namespace effectlog

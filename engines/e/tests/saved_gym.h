// A gym puzzle record put into the kit's saved game: block 9, byte 588,
// the type then its data.
#pragma once
#include <algorithm>
#include <vector>

#include "romfix/esavefix.h"

#include "e/field_fade.h"
#include "e/field_task.h"
#include "e/save_misc.h"

namespace etest {

inline void PutGymRecord(romfix::ESaveGame &g, u32 type, const std::vector<u8> &data) {
  constexpr u32 kMiscBlock = 9, kRecordAt = 588;
  romfix::Bytes &misc = g.blocks[kMiscBlock];
  if (misc.size() < QZ_NS::SAVE_MISC_SIZE) misc.resize(QZ_NS::SAVE_MISC_SIZE, 0);
  for (u32 i = 0; i < 4; i++) misc[kRecordAt + i] = (u8)(type >> (8 * i));
  std::copy(data.begin(), data.end(), misc.begin() + kRecordAt + 4);
}

// A field task that leaves the overworld and comes back: the field map
// ends (freeing the puzzle) and starts again (building it from the record).
inline BOOL Task_LeaveAndCome(QZ_NS::TaskManager *task) {
  u32 *state = QZ_NS::TaskManager_GetStatePtr(task);
  switch ((*state)++) {
  case 0: QZ_NS::CallTask_LeaveOverworld(task); return FALSE;
  case 1: QZ_NS::CallTask_RestoreOverworld(task); return FALSE;
  default: return TRUE;
  }
}

} // namespace etest

// A gym puzzle record put into the kit's saved game: block 9, byte 588,
// the type then its data.
#pragma once
#include <algorithm>
#include <vector>

#include "romfix/esavefix.h"

#include "e/save_misc.h"

namespace etest {

inline void PutGymRecord(romfix::ESaveGame &g, u32 type, const std::vector<u8> &data) {
  constexpr u32 kMiscBlock = 9, kRecordAt = 588;
  romfix::Bytes &misc = g.blocks[kMiscBlock];
  if (misc.size() < QZ_NS::SAVE_MISC_SIZE) misc.resize(QZ_NS::SAVE_MISC_SIZE, 0);
  for (u32 i = 0; i < 4; i++) misc[kRecordAt + i] = (u8)(type >> (8 * i));
  std::copy(data.begin(), data.end(), misc.begin() + kRecordAt + 4);
}

} // namespace etest

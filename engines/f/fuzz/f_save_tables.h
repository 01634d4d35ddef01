// The kit's rows of the save tables, as the host fills them at start: each
// block's id, the boxes in region 1, and the extra areas' first sectors.
#pragma once
#include "f/save_data.h"
#include "fkit.h"

namespace ffuzz {

inline void KitSaveTables() {
  using namespace QZ_NS;
  for (u32 i = 0; i < SAVE_BLOCK_COUNT; i++) {
    gSaveTable[i].id = (s32)i;
    gSaveTable[i].region = i == fkit::kSaveBoxesBlock;
  }
  gSaveTableSize = fkit::kSaveBlocks;
  for (u32 i = 0; i < SAVE_EXTRA_COUNT; i++) {
    gExtraSaveTable[i].id = (s32)i;
    gExtraSaveTable[i].region = (s32)fkit::kExtraFirstSector[i];
  }
  gExtraSaveTableSize = fkit::kExtraAreas;
}

}  // namespace ffuzz

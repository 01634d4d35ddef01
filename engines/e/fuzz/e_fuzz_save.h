// The save object of engine E's fuzz entries: the kit's rows of the block
// table, as the host fills them at start.
#pragma once
#include "e/extra_chunks.h"
#include "e/save_data.h"
#include "ekit.h"

namespace efuzz {

inline void FillSaveBlockTable() {
  using namespace QZ_NS;
  for (u32 i = 0; i < SAVE_BLOCKS; i++) {
    gSaveChunkHeaders[i].id = i;
    gSaveChunkHeaders[i].slot = i == ekit::kSaveBoxesBlock;
  }
  gNumSaveChunkHeaders = ekit::kSaveBlocks;
  for (u32 i = 0; i < EXTRA_CHUNKS; i++) gExtraSaveChunkHeaders[i].sector = ekit::kExtraChunkSectors[i];
}

} // namespace efuzz

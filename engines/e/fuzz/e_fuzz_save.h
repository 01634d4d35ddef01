// The save object of engine E's fuzz entries: the kit's rows of the block
// table and of the creature records' block orders, as the host fills them
// at start.
#pragma once
#include "e/extra_chunks.h"
#include "e/save_data.h"
#include "base/qz_formats.h"
#include "host/asset.h"
#include "ekit.h"

namespace efuzz {

inline void FillCreatureBlockOrders() {
  u32 size = 0;
  u8 *rows = (u8 *)PORT_AssetTestFind("KXFE", "voskel_kuvasset_GetSubstruct_offsets", &size);
  for (u32 i = 0; rows && i < size; i++) rows[i] = (u8)(32 * QZ_F_VSK_BLOCK_AT[i / 4 % 24][i % 4]);
}

inline void FillSaveBlockTable() {
  using namespace QZ_NS;
  FillCreatureBlockOrders();
  for (u32 i = 0; i < SAVE_BLOCKS; i++) {
    gSaveChunkHeaders[i].id = i;
    gSaveChunkHeaders[i].slot = i == ekit::kSaveBoxesBlock;
  }
  gNumSaveChunkHeaders = ekit::kSaveBlocks;
  for (u32 i = 0; i < EXTRA_CHUNKS; i++) gExtraSaveChunkHeaders[i].sector = ekit::kExtraChunkSectors[i];
}

} // namespace efuzz

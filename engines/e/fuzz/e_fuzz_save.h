// The save object of engine E's fuzz entries: the kit's rows of the block
// table and of the creature records' block orders, as the host fills them
// at start.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/qz_formats.h"
#include "host/asset.h"
#include "romfix/fvoskfix.h"
#include "romfix/romfix.h"

#include "e/extra_chunks.h"
#include "e/save_data.h"

#include "ekit.h"

namespace efuzz {

inline void FillCreatureBlockOrders() {
  u32 size = 0;
  u8 *rows = (u8 *)PORT_AssetTestFind("KXFE", "voskel_kuvasset_GetSubstruct_offsets", &size);
  for (u32 i = 0; rows && i < size; i++) rows[i] = (u8)(32 * QZ_F_VSK_BLOCK_AT[i / 4 % 24][i % 4]);
}

// Once per process: the creature records' block orders, and "x" as the
// archives before the input's, 508 members of a 404-byte growth table
// (cubes) read as species, growth, learnset, move and name members alike.
inline void StartCreatureData(const char *entry) {
  static bool done = false;
  if (done) return;
  done = true;
  FillCreatureBlockOrders();
  std::vector<uint32_t> entries;
  for (uint32_t n = 0; n <= 100; n++) entries.push_back(n * n * n);
  if (!romfix::WriteFile("x", romfix::Varc(std::vector<romfix::Bytes>(508, romfix::FExpMember(entries))))) {
    std::fprintf(stderr, "%s: no archive\n", entry);
    std::abort();
  }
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

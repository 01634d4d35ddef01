// The kit's three-block save as the backup core's cases open it: a block
// table over the kit's sizes and the descriptors of both copies and of copy
// 1 alone.
#pragma once
#include <iterator>
#include <vector>

#include "m1/save_data.h"
#include "m1kit.h"

namespace m1savekit {

inline u32 Size0(void) { return m1kit::kSaveBlockSizes[0]; }
inline u32 Size1(void) { return m1kit::kSaveBlockSizes[1]; }
inline u32 Size2(void) { return m1kit::kSaveBlockSizes[2]; }
// Blocks 0 and 1 start with 0x5A when made fresh.
inline void InitBlock(void *block) { static_cast<u8 *>(block)[0] = 0x5A; }
inline const QZ_NS::SaveBlockDef kBlocks[3] = {{0, Size0, InitBlock}, {1, Size1, InitBlock}, {2, Size2, nullptr}};
inline const QZ_NS::SaveImageDesc kDesc = {kBlocks, 3, m1kit::kSaveCopy1, m1kit::kSaveCopy2, m1kit::kSaveArea,
                                           m1kit::kSaveMagic};
inline const QZ_NS::SaveImageDesc kSingle = {kBlocks, 3, m1kit::kSaveCopy1, m1kit::kSaveCopy1, m1kit::kSaveArea,
                                             m1kit::kSaveMagic};
inline const std::vector<u32> kSizes(std::begin(m1kit::kSaveBlockSizes), std::end(m1kit::kSaveBlockSizes));

} // namespace m1savekit

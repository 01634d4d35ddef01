// Where sprite character data lives in the sprite VRAM of both 2D engines:
// a head area handed out like a stack and a block area at the VRAM's end
// kept in a bitmap, with private ranges for resources streamed per frame.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_proxy.h"

namespace QZ_NS {

// The values are bits, so BOTH is MAIN | SUB (1 | 2 = 3), and masking with 1 or 2 tells whether
// that engine is meant.
enum : u32 {
  CHAR_TRANSFER_MAIN = 1,
  CHAR_TRANSFER_SUB = 2,
  CHAR_TRANSFER_BOTH = 3,
};

struct CharTransferTemplate {
  s32 maxTasks;
  u32 sizeMain;
  u32 sizeSub;
  u32 heapID;
};

struct CharTransferTaskTemplate {
  G2dCharacterData *data;
  u32 vramType;
  s32 resourceID;
  u32 atEnd;
};

struct CharTransferTask {
  G2dCharacterData *data;
  u32 vramType;
  u8 isVramTransfer;
  s32 resourceID;
  G2dImageProxy imageProxy;
  // Each engine has its own address because the two sprite VRAMs fill up separately, so a task
  // present in both can sit at a different offset in each.
  u32 baseAddrMain;
  u32 baseAddrSub;
  u8 state;
  s32 useHardwareMappingType;
  u32 atEnd;
  u32 rangeReserved;
  u32 sizeMain;
  u32 sizeSub;
};

struct CharTransferTaskManager {
  CharTransferTask *tasks;
  s32 maxTasks;
  u32 offsetMain;
  u32 offsetSub;
  s32 vramCapacityMain;
  s32 vramCapacitySub;
  u32 blockOffsetMain;
  u32 blockOffsetSub;
  u32 numBlocksMain;
  u32 numBlocksSub;
  u32 blockSizeMain;
  u32 blockSizeSub;
  // A bitmap with one bit for a block of its engine, so it takes an eighth of the block count in
  // bytes: 1024 blocks need 128.
  u8 *blocksMain;
  u8 *blocksSub;
};

// Filled in by CharTransfer_AllocRange and read by CharTransfer_ClearRange. A range allocated this
// way has no resource ID to look it up by, so the caller has to keep this record unchanged for as
// long as it holds the range.
struct CharTransferAllocation {
  u32 size;
  u32 offset;
  u16 vramType;
  u16 atEnd;
};

void CharTransfer_Init(const CharTransferTemplate *tmpl);
void CharTransfer_InitWithVramModes(const CharTransferTemplate *tmpl, u32 modeMain, u32 modeSub);
void CharTransfer_ClearBuffers(void);
void CharTransfer_Free(void);
BOOL CharTransfer_Request(const CharTransferTaskTemplate *tmpl);
BOOL CharTransfer_RequestWithHardwareMappingType(const CharTransferTaskTemplate *tmpl);
BOOL CharTransfer_HasTask(s32 resourceID);
void CharTransfer_ResetTask(s32 resourceID);
void CharTransfer_ResetAllTasks(void);
void CharTransfer_ReplaceCharData(s32 resourceID, G2dCharacterData *data);
G2dImageProxy *CharTransfer_GetImageProxy(s32 resourceID);
G2dImageProxy *CharTransfer_ResizeTaskRange(s32 resourceID, u32 size);
G2dImageProxy *CharTransfer_CopyTask(const G2dImageProxy *proxy);
void CharTransfer_DeleteTask(const G2dImageProxy *proxy);
BOOL CharTransfer_AllocRange(u32 size, u32 atEnd, u32 vramType, CharTransferAllocation *out);
void CharTransfer_ClearRange(const CharTransferAllocation *allocation);
void CharTransfer_ReserveVramRange(u32 offset, u32 size, u32 vramType);
CharTransferTaskManager *CharTransfer_PopTaskManager(void);
void CharTransfer_PushTaskManager(CharTransferTaskManager *manager);
u32 CharTransfer_GetBlockSize(u32 mode);

} // namespace QZ_NS

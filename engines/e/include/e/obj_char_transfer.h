// The sprite characters' places in each screen's object VRAM: a head area
// filled upwards and emptied as a whole, and a block area at the end whose
// runs of blocks come and go with their resources, by resource id.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

namespace QZ_NS {

enum : u8 {
  CHAR_TASK_FREE = 0,
  CHAR_TASK_PLACED = 1,
  CHAR_TASK_STREAMED = 2,         // characters arrive per cell, no VRAM yet
  CHAR_TASK_STREAMED_BLOCKS = 3,  // with blocks of its own
  CHAR_TASK_COPY = 4,             // a copy of a state-3 task with its own blocks
};

struct ObjCharTransferTask {
  G2dCharacterData *charData;
  u32 vramType;
  u8 isVramTransferData;
  s32 resId;  // -1: free
  G2dImageProxy imageProxy;
  u32 vramOffsetMain, vramOffsetSub;
  u8 state;
  u32 updateMappingFromHW;
  u32 atEnd;
  u32 hasBlocks;
  u32 blockBytesMain, blockBytesSub;
};

struct ObjCharTransferTasksManager {
  ObjCharTransferTask *tasks;
  s32 count;
  u32 headMain, headSub;
  u32 capacityMain, capacitySub;
  u32 blockAreaStartMain, blockAreaStartSub;
  u32 blockCountMain, blockCountSub;
  u32 blockUnitMain, blockUnitSub;
  u8 *blockBitmapMain, *blockBitmapSub;
};

struct ObjCharTransferTemplate {
  G2dCharacterData *charData;
  u32 vramType;
  s32 resId;
  u32 atEnd;
};

struct ObjCharTransferInitTemplate {
  s32 count;
  s32 sizeMain, sizeSub;  // bytes of the block areas
  u32 heapId;
};

struct ObjCharTransferReservation {
  u32 size;
  u32 vramOffset;
  u16 screen;
  u16 fromBlocks;
};

void ObjCharTransfer_Init(const ObjCharTransferInitTemplate *tmpl);
void ObjCharTransfer_InitEx(const ObjCharTransferInitTemplate *tmpl, u32 mainMode, u32 subMode);
void ObjCharTransfer_ClearBuffers(void);
void ObjCharTransfer_Destroy(void);
void ObjCharTransfer_SetReservedRegion(u32 offset, u32 size, u32 screen);
BOOL ObjCharTransfer_CreateTaskAndDoTransferFromTemplate(const ObjCharTransferTemplate *tmpl);
BOOL ObjCharTransfer_CreateTaskAndDoTransferFromTemplate_UpdateMappingTypeFromHW(const ObjCharTransferTemplate *tmpl);
BOOL ObjCharTransfer_ReplaceGraphicsFromChardataByResID(s32 id, G2dCharacterData *charData);
void ObjCharTransfer_ResetTransferTasksByResID(s32 id);
G2dImageProxy *ObjCharTransfer_GetProxyPtrByResID(s32 id);
// Null, blocks untouched, when no run is free.
G2dImageProxy *ObjCharTransfer_ResizeTaskByResID_GetProxyPtr(s32 id, u32 size);
G2dImageProxy *ObjCharTransfer_CopyTransferTaskByProxyPtr(const G2dImageProxy *proxy);
void ObjCharTransfer_DeleteTaskCopyByProxyPtr(const G2dImageProxy *proxy);
BOOL sub_02021AC8(u32 size, BOOL fromBlocks, u32 screen, ObjCharTransferReservation *reservation);
void sub_02021B5C(const ObjCharTransferReservation *reservation);
u32 ObjCharTransfer_GetBlockSizeFromMode(u32 mode);
ObjCharTransferTasksManager *ObjCharTransfer_PopTaskManager(void);
void ObjCharTransfer_PushTaskManager(ObjCharTransferTasksManager *manager);

} // namespace QZ_NS

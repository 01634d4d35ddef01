// Where sprite palettes live in the object palette memory of both 2D
// engines: stacked from the start (normal or extended memory), or first-fit
// in a 16-slot mask, with a proxy per placed resource.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

namespace QZ_NS {

struct PlttTransferTaskTemplate {
  G2dPaletteData *data;
  u32 vramType;
  u32 numPalettes;
  s32 resourceID;
};

struct PlttTransferTask {
  G2dPaletteData *data;
  u32 vramType;
  u32 numPalettes;
  s32 resourceID;
  G2dPaletteProxy paletteProxy;
  u32 baseAddrMain;
  u32 baseAddrSub;
  u8 state;
};

struct PlttTransferTaskManager {
  PlttTransferTask *tasks;
  s32 maxTasks;
  u32 offsetMain;
  u32 offsetSub;
  u32 extOffsetMain;
  u32 extOffsetSub;
  u32 extCapacityMain;
  u32 extCapacitySub;
  u16 usedSlotsMain;
  u16 usedSlotsSub;
};

void PlttTransfer_Init(s32 capacity, u32 heapID);
void PlttTransfer_Clear(void);
void PlttTransfer_MarkReservedSlots(u16 mask, u32 vramType);
void PlttTransfer_Free(void);
BOOL PlttTransfer_RequestWholeRange(const PlttTransferTaskTemplate *tmpl);
BOOL PlttTransfer_RequestFreeSpace(const PlttTransferTaskTemplate *tmpl);
void PlttTransfer_ReplacePlttData(s32 resourceID, G2dPaletteData *data);
BOOL PlttTransfer_HasTask(s32 resourceID);
void PlttTransfer_ResetTask(s32 resourceID);
void PlttTransfer_ResetAllTasks(void);
G2dPaletteProxy *PlttTransfer_GetPaletteProxy(s32 resourceID);
G2dPaletteProxy *PlttTransfer_ToggleExtPalette(s32 resourceID, G2dImageProxy *imageProxy);
u32 PlttTransfer_GetPlttOffset(const G2dPaletteProxy *proxy, u32 vramType);

} // namespace QZ_NS

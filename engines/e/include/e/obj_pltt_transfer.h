// The sprite palettes' places in each screen's object palette memory (16
// slots of 32 bytes) or extended palette memory, by resource id.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

namespace QZ_NS {

enum : u32 { VRAM_MAIN = 1, VRAM_SUB = 2, VRAM_BOTH = 3 };

struct ObjPlttTransferTask {
  G2dPaletteData *plttData;
  u32 vramType;
  u32 plttNum;
  s32 resId;  // -1: free
  G2dPaletteProxy paletteProxy;
  u32 vramOffsetMain;
  u32 vramOffsetSub;
  u8 inUse;
};

struct ObjPlttTransferTasksManager {
  ObjPlttTransferTask *tasks;
  s32 count;
  u32 headMain, headSub;
  u32 extHeadMain, extHeadSub;
  u32 extSizeMain, extSizeSub;
  u16 slotBitmapMain, slotBitmapSub;
};

struct ObjPlttTransferTemplate {
  G2dPaletteData *plttData;
  u32 vramType;
  u32 plttNum;
  s32 resId;
};

void ObjPlttTransfer_Init(s32 count, u32 heapId);
void ObjPlttTransfer_Reset(void);
void ObjPlttTransfer_Destroy(void);
void ObjPlttTransfer_SetReservedRegion(u16 slots, u32 screen);
// Palettes one after another from the area's head; FALSE, nothing loaded,
// past the area.
BOOL ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_HandleExtPltt(const ObjPlttTransferTemplate *tmpl);
// The first run of free slots; no extended palettes.
BOOL ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_ExtPlttBanned(const ObjPlttTransferTemplate *tmpl);
BOOL ObjPlttTransfer_CreateTransferTask(s32 id, G2dPaletteData *plttData);
void ObjPlttTransfer_FreeTaskByID(s32 id);
G2dPaletteProxy *ObjPlttTransfer_GetPlttProxyByID(s32 id);
G2dPaletteProxy *ObjPlttTransfer_GetPlttProxyByID_UpdateRefProxyExtFlag(s32 id, G2dImageProxy *imageProxy);
u32 ObjPlttTransfer_GetPaletteVramOffset(const G2dPaletteProxy *proxy, u32 vramType);

} // namespace QZ_NS

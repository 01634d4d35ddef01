// The background system: the eight layers of both screens (0-3 the main
// engine's BG0-BG3, 4-7 the sub engine's), their screen buffers, the
// bookkeeping of each engine's background memory, visibility and priority,
// scrolls and transforms at once or at the V-blank, and the screen,
// character and palette uploads.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "m1/area_man.h"
#include "m1/main.h"

namespace QZ_NS {

enum : u8 { BGMODE_TEXT = 0, BGMODE_AFFINE = 1, BGMODE_EXTENDED = 2 };
enum : u8 {
  BGRES_128x128 = 0,
  BGRES_256x256 = 1,
  BGRES_256x512 = 2,
  BGRES_512x256 = 3,
  BGRES_512x512 = 4,
  BGRES_1024x1024 = 5,
};
enum : u32 {
  BGSYS_LAYERS = 8,
  BGSYS_MEMORY_UNITS = 4096,
  BGSYS_NO_CHAR = 0xFFFFFFFFu,
};

// A layer's set-up as the application's ROM tables hold it (32 bytes).
struct QJL_BGSysLayerHeader {
  s32 scrollX;
  s32 scrollY;
  u32 bufferSize;    // 0: no screen buffer
  u32 bufferOffset;  // in 16-bit cells
  u8 screenSize;
  u8 colorMode;      // 0 16 colours, 1 256 colours
  u8 screenBase;     // 2 KB blocks
  u8 charBase;       // 16 KB blocks
  u32 charSize;      // bytes
  u8 extPltt;
  u8 priority;
  u8 areaOver;
  u8 padding;
  s32 mosaic;
};
static_assert(sizeof(QJL_BGSysLayerHeader) == 32, "layer header");

struct QJL_BGSysLayer {
  u16 *buffer;
  u32 bufferSize;
  u32 bufferOffset;  // in 16-bit cells
  s32 scrollX, scrollY;
  u8 mode;
  u8 screenSize;
  u8 colorMode;
  u8 bytesPerChar;
  u16 rotation;  // degrees
  FX_fx32 scaleX, scaleY;
  s32 centerX, centerY;
};

struct QJL_BGSys {
  u16 heapId;
  u16 transformRequests;  // bit n: layer n's scroll or transform waits for the V-blank
  u16 screenUploads;      // bit n: layer n's buffer is uploaded at the V-blank
  QJL_BGSysLayer layers[BGSYS_LAYERS];
  QJL_AreaMan *memory[2];  // main, sub: 4096 units each
  u32 charBase[BGSYS_LAYERS];
  u32 screenBase[BGSYS_LAYERS];
  u32 charSize[BGSYS_LAYERS];
};

extern char bg_sys_sFileName[32];
extern QJL_BGSys *bg_sys_sInstance;

// The system and its layers.
void QJL_BGSysCreate(HeapID heap);
void QJL_BGSysFree(void);
QJL_BGSys *QJL_BGSysGet(void);
void QJL_BGSysCreateBG(u8 layer, const QJL_BGSysLayerHeader *header, u8 mode);
void QJL_BGSysReleaseBG(u8 layer);
u8 QJL_BGSysCalcScreenSizeMode(u8 size, u8 mode);
u8 QJL_BGSysGetBGMode(u8 layer);
u8 QJL_BGSysGetBGColorPaletteMode(u8 layer);
u8 QJL_BGSysGetBGBytesPerTile(u8 layer);
void *QJL_BGSysIsScrHeapExists(u8 layer);
void *QJL_BGSysGetBGCharAddress(u8 layer);

// Background memory: character runs in the layer's bytes per character,
// screens and filled characters in 32-byte units.
u32 QJL_BGSysAllocChar(u8 layer, u32 bytes, BOOL fromTail);
BOOL QJL_BGSysAllocCharAt(u8 layer, u32 firstChar, u32 count);
void QJL_BGSysFreeCharMemory(u8 layer, u32 firstChar, u32 bytes);
BOOL QJL_BGSysAllocScreen(u8 layer, u32 offset, u32 bytes);
void QJL_BGSysFreeScreenMemory(u8 layer, u32 offset, u32 bytes);
void QJL_BGSysFillChar(u8 layer, u32 color, u32 count, u32 firstChar);
void QJL_BGSysFreeFilledChar(u8 layer, u32 count, u32 firstChar);

// Visibility (bits 0-3 BG0-BG3, bit 4 the sprites) and priority.
void QJL_BGSysSetBGEnabled(u8 layer, u8 on);
void QJL_BGSysSetBGEnabledA(u8 mask, u8 on);
void QJL_BGSysSetBGEnabledB(u8 mask, u8 on);
void QJL_BGSysSetEnabledBGsA(u8 mask);
void QJL_BGSysSetEnabledBGsB(u8 mask);
u8 QJL_BGSysGetEnabledBGsA(void);
u8 QJL_BGSysGetEnabledBGsB(void);
void QJL_BGSysDisableBGsA(void);
void QJL_BGSysDisableBGsB(void);
void QJL_BGSysDisableOBJA(void);
void QJL_BGSysDisableOBJB(void);
void QJL_BGSysDisableAllA(void);
void QJL_BGSysDisableAllB(void);
void QJL_BGSysSetBGPriority(u8 layer, u8 priority);
u8 QJL_BGSysGetBGPriority(u8 layer);
void QJL_BGSysSet3DBGPriority(u8 priority);

// Scrolls (op 0-2 x set, add, subtract; 3-5 y) and transforms at once.
void QJL_BGSysAdjustBGMoveCoord(QJL_BGSysLayer *layer, u8 op, s32 value);
void QJL_BGSysMoveBG(u8 layer, u8 op, s32 value);
void QJL_BGSysSetBGTransform(u8 layer, const MTX_Mtx22 *matrix, s32 centerX, s32 centerY);
void QJL_BGSysSetBGTransformEx(u8 layer, u8 op, s32 value, const MTX_Mtx22 *matrix, s32 centerX, s32 centerY);
void QJL_BGSysSetBGTransformIdentity(u8 layer);
s32 QJL_BGSysGetBGOffsetX(u8 layer);
s32 QJL_BGSysGetBGOffsetY(u8 layer);
s32 QJL_BGSysGetBGOffsetX2(u8 layer);
s32 QJL_BGSysGetBGOffsetY2(u8 layer);
void QJL_NetSetBG1Offset(s32 x, s32 y);
void QJL_NetGetBG1Offset(s32 *x, s32 *y);

// Requests flushed at the V-blank (affine ops 0-2 rotation, 3-8 scale,
// 9-14 centre).
void QJL_BGSysMoveBGReq(u8 layer, u8 op, s32 value);
void QJL_BGSysRotateBGReq(u8 layer, u8 op, s32 value);
void QJL_BGSysScaleBGReq(u8 layer, u8 op, FX_fx32 value);
void QJL_BGSysAdjustBGOriginReq(u8 layer, u8 op, s32 value);
void QJL_BGSysUpdate(void);

// Screens, characters and palettes; a byte count of 0 means LZ data.
u16 QJL_BGSysConvCoordsToTileIndex(u8 x, u8 y, u8 size);
void QJL_BGSysGetTileDimensions(u8 size, u8 *width, u8 *height);
u16 QJL_BGSysConvCoordsToTileIndexEx(u8 x, u8 y, u8 width, u8 height);
void QJL_BGSysUploadScr(u8 layer, const void *data, u32 offset, u32 bytes);
void QJL_BGSysTransferUncomp(const void *source, void *destination, u32 bytes);
void QJL_BGSysLoadScrCore(u8 layer, const void *data, u32 bytes, u32 cellOffset);
void QJL_BGSysLoadScr(u8 layer);
void QJL_BGSysBufferScr(u8 layer, const void *data, u32 bytes, u32 cellOffset);
void QJL_BGSysBufferScrDefault(u8 layer, const void *data, u32 bytes);
void QJL_BGSysQueueScrLoad(u8 layer);
void QJL_BGSysLoadQueuedScreens(void);
void QJL_BGSysClearScr(u8 layer);
void QJL_BGSysFillScr(u8 layer, u16 cell);
void QJL_BGSysFillScrAsync(u8 layer, u16 cell);
void QJL_BGSysSetScrTile(u8 layer, u8 x, u8 y, u16 cell);
void QJL_BGSysLoadScrArea(u8 layer, u8 x, u8 y, u8 width, u8 height, const void *source, u8 sourceX, u8 sourceY,
                          u8 sourceWidth, u8 sourceHeight);
void QJL_BGSysLoadScrAreaLarge(u8 layer, u8 x, u8 y, u8 width, u8 height, const void *source, u8 sourceX,
                               u8 sourceY, u8 sourceWidth, u8 sourceHeight);
void QJL_BGSysLoadScrAreaAll(u8 layer, const void *source, u8 x, u8 y, u8 width, u8 height);
void QJL_BGSysFillScrArea(u8 layer, u16 cell, u8 x, u8 y, u8 width, u8 height, u8 palette);
void QJL_BGSysSetScrPaletteNo(u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette);
void QJL_BGSysUploadChar(u8 layer, const void *data, u32 offset, u32 bytes);
void QJL_BGSysLoadCharCore(u8 layer, const void *data, u32 bytes, u32 offset);
void QJL_BGSysLoadChar(u8 layer, const void *data, u32 bytes, u32 firstChar);
u32 QJL_BGSysLoadCharDynamic(u8 layer, const void *data, u32 bytes);
void QJL_BGSysClearCharCore(u8 layer, u32 bytes, u32 offset, HeapID heap);
void QJL_BGSysClearChar(u8 layer);
void QJL_BGSysClearBG(u8 layer);
void QJL_BGSysUploadStdPalette(u8 layer, const void *data, u16 bytes, u16 offset);
void QJL_BGSysResetStdPalette(u8 layer, u16 color);
BOOL QJL_BGSysIsPixelOfColor(u8 layer, u16 x, u16 y, const u16 *colors);
void QJL_BGSysFlipTile(u8 flip, u8 *tile, HeapID heap);

} // namespace QZ_NS

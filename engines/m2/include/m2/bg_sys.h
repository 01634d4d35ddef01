// The display set-up, the eight background layers of both engines, and
// the editing of their screen buffers.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "m2/area_man.h"
#include "m2/heap.h"

namespace QZ_NS {

// ---- display set-up and visible planes

struct QJL_BGSysLCDConfig {
  s32 dispMode;
  s32 mainBGMode;
  s32 subBGMode;
  // Applies to the main engine only, since the sub engine can't show the 3D picture; that is also
  // why only the main engine has a display mode here.
  s32 bg0Use;  // 2D or 3D
};

// Each bank field names the video memory given to one purpose. A bank serves one purpose at a
// time, so two fields must not claim the same one. The two mapping fields are no banks but set how
// sprite tiles are addressed.
struct QJL_BGSysVRAMBanks {
  s32 mainBG, mainBGExtPltt, subBG, subBGExtPltt;
  s32 mainOBJ, mainOBJExtPltt, subOBJ, subOBJExtPltt;
  s32 tex, texPltt;
  s32 mainOBJMapping, subOBJMapping;
};

// Single bits, to be combined into a mask: BG0 with the sprites is 1 + 16 = 17, and all five
// planes are 31.
enum : u32 { PLANE_BG0 = 1, PLANE_BG1 = 2, PLANE_BG2 = 4, PLANE_BG3 = 8, PLANE_OBJ = 16 };

void QJL_BGSysInitVRAM(u32 keepBanks);
void QJL_BGSysSetVRAMBanks(const QJL_BGSysVRAMBanks *banks);
void QJL_BGSysSetLCDConfig(const QJL_BGSysLCDConfig *config);
void QJL_BGSysSetLCDConfigForEngine(const QJL_BGSysLCDConfig *config, u32 engine);
void QJL_BGSysEnableEngines(void);
void QJL_BGSysSetDisplayLayout(u32 select);
// With the on flag, only the planes in the mask change. SetEnabledBGsA has no flag: its mask is
// the whole new set, so planes left out of it go off.
void QJL_BGSysSetBGEnabledA(u32 mask, u32 on);
void QJL_BGSysSetBGEnabledB(u32 mask, u32 on);
void QJL_BGSysSetEnabledBGsA(u32 mask);
void QJL_BGSysSetEnabledBGsB(u32 mask);
u32 QJL_BGSysGetEnabledBGsA(void);
u32 QJL_BGSysGetEnabledBGsB(void);
void QJL_BGSysDisableBGsA(void);
void QJL_BGSysDisableBGsB(void);
void QJL_BGSysDisableOBJA(void);
void QJL_BGSysDisableOBJB(void);
void QJL_BGSysDisableAllA(void);
void QJL_BGSysDisableAllB(void);

// ---- the background layer system

enum : u32 {
  BG_LAYER_COUNT = 8,
  BG_MODE_TEXT = 0,
  BG_MODE_AFFINE = 1,
  BG_MODE_EXTENDED = 2,
  BG_CHAR_UNITS = 4096,
  // Tile 0 and offset 0 are valid, so "none" needs a value outside the range; compare with this,
  // not with 0.
  BG_NONE = 0xFFFFFFFFu,
};
// 1.0 in fixed point with 12 fraction bits: 2048 is half size and 8192 is double.
enum : s32 { BG_SCALE_ONE = 4096 };

struct QJL_BGSysLayer {
  u16 *screenBuffer;
  u32 screenBufferSize;
  u32 screenOffset;  // in 16-bit entries
  s32 scrollX, scrollY;
  // bytesPerTile is 32 for a 16-colour tile and 64 for a 256-colour one, and turns tile numbers
  // into byte offsets.
  u8 mode, screenSize, colourMode, bytesPerTile;
  u16 rotation;  // degrees
  FX_fx32 scaleX, scaleY;
  s32 centreX, centreY;
};

struct QJL_BGSys {
  u16 heapId;
  // The request fields have room for a bit per layer. The Req and Queue functions only note work
  // here, and QJL_BGSysUpdate carries it out.
  u16 transformRequests;
  u16 screenRequests;
  QJL_BGSysLayer layers[BG_LAYER_COUNT];
  // One manager per engine, not per layer, because an engine's layers share its character memory
  // and may even use the same character base.
  QJL_AreaMan *charAreaMain;
  QJL_AreaMan *charAreaSub;
  u32 charBase[BG_LAYER_COUNT];
  u32 screenBase[BG_LAYER_COUNT];
  u32 charAreaSize[BG_LAYER_COUNT];
};

struct QJL_BGSysHeader {
  s32 scrollX, scrollY;
  u32 screenBufferSize;
  u32 screenOffset;
  u8 screenSize, colourMode;
  // The two bases use different units and can overlap: screen base 8 is 8 * 2 KB = 16 KB, exactly
  // where character base 1 begins.
  u8 screenBase;  // 2 KB units
  u8 charBase;    // 16 KB units
  u32 charAreaSize;
  u8 extPaletteSlot, priority, areaOver;
  s32 mosaic;
};

// There is a single instance, reached through this call, so it is usable only between
// QJL_BGSysCreate and QJL_BGSysFree.
QJL_BGSys *QJL_BGSysGet(void);
QJL_BGSys *QJL_BGSysCreate(HeapID heap);
void QJL_BGSysFree(void);
BOOL QJL_BGSysCreateBG(u32 layer, const QJL_BGSysHeader *header, u32 mode);
void QJL_BGSysReleaseBG(u32 layer);
u32 QJL_BGSysCalcScreenSizeMode(u32 screenSize, u32 mode);

void QJL_BGSysSetBGEnabled(u32 layer, u32 on);
void QJL_BGSysSetBGPriority(u32 layer, u32 priority);
u32 QJL_BGSysGetBGPriority(u32 layer);
// Takes no layer, because the 3D picture can only appear as the main engine's BG0.
void QJL_BGSysSet3DBGPriority(u32 priority);

// Sized in bytes, while QJL_BGSysAllocCharAt counts tiles: 10 tiles of a 16-colour layer are 320
// bytes here. Keep the size, as QJL_BGSysFreeCharMemory has to be told it again.
u32 QJL_BGSysAllocChar(u32 layer, u32 bytes, u32 fromTail);
BOOL QJL_BGSysAllocCharAt(u32 layer, u32 tile, u32 count);
void QJL_BGSysFreeCharMemory(u32 layer, u32 tile, u32 bytes);
// Count comes before tile here and in FreeFilledChar, but after it in AllocCharAt. All are u32, so
// swapped arguments compile without a warning.
void QJL_BGSysFillChar(u32 layer, u32 value, u32 count, u32 tile);
void QJL_BGSysFreeFilledChar(u32 layer, u32 count, u32 tile);
u32 QJL_BGSysGetBGBytesPerTile(u32 layer);
void *QJL_BGSysGetBGCharAddress(u32 layer);
BOOL QJL_BGSysAllocScreen(u32 layer, u32 offset, u32 bytes);
void QJL_BGSysFreeScreenMemory(u32 layer, u32 offset, u32 bytes);

void QJL_BGSysTransferUncomp(const void *source, void *destination, u32 size);
void QJL_BGSysUploadChar(u32 layer, const void *data, u32 byteOffset, u32 size);
void QJL_BGSysUploadScr(u32 layer, const void *data, u32 byteOffset, u32 size);
void QJL_BGSysLoadChar(u32 layer, const void *data, u32 size, u32 tile);
// Takes a byte offset where QJL_BGSysLoadChar takes a tile: tile 10 is offset 320 in a 16-colour
// layer and 640 in a 256-colour one.
void QJL_BGSysLoadCharCore(u32 layer, const void *data, u32 size, u32 byteOffset);
// Finds room itself and returns where the characters went. The caller needs that position for its
// screen entries and to free the memory later.
u32 QJL_BGSysLoadCharDynamic(u32 layer, const void *data, u32 size);
void QJL_BGSysClearCharCore(u32 layer, u32 size, u32 byteOffset, HeapID heap);
void QJL_BGSysClearChar(u32 layer);
void QJL_BGSysClearBG(u32 layer);
void QJL_BGSysLoadScr(u32 layer);
void QJL_BGSysLoadScrCore(u32 layer, const void *data, u32 size, u32 offset);
// Changes only the layer's screen buffer; nothing shows until QJL_BGSysLoadScr or
// QJL_BGSysQueueScrLoad sends the buffer to video memory.
void QJL_BGSysBufferScr(u32 layer, const void *data, u32 size, u32 offset);
void QJL_BGSysBufferScrDefault(u32 layer, const void *data, u32 size);
void QJL_BGSysQueueScrLoad(u32 layer);
void QJL_BGSysClearScr(u32 layer);
void QJL_BGSysFillScr(u32 layer, u16 value);
void QJL_BGSysFillScrAsync(u32 layer, u16 value);
u16 *QJL_BGSysIsScrHeapExists(u32 layer);
void QJL_BGSysUploadStdPalette(u32 layer, const void *data, u32 size, u32 byteOffset);
void QJL_BGSysResetStdPalette(u32 layer, u16 colour);

void QJL_BGSysMoveBG(u32 layer, u32 op, s32 value);
void QJL_BGSysMoveBGReq(u32 layer, u32 op, s32 value);
void QJL_BGSysRotateBGReq(u32 layer, u32 op, s32 value);
void QJL_BGSysScaleBGReq(u32 layer, u32 op, FX_fx32 value);
void QJL_BGSysAdjustBGOriginReq(u32 layer, u32 op, s32 value);
void QJL_BGSysSetBGTransform(u32 layer, const MTX_Mtx22 *matrix, s32 centreX, s32 centreY);
void QJL_BGSysSetBGTransformEx(u32 layer, u32 op, s32 value, const MTX_Mtx22 *matrix, s32 centreX, s32 centreY);
void QJL_BGSysSetBGTransformIdentity(u32 layer);
s32 QJL_BGSysGetBGOffsetX(u32 layer);
s32 QJL_BGSysGetBGOffsetY(u32 layer);
s32 QJL_BGSysGetBGOffsetX2(u32 layer);
s32 QJL_BGSysGetBGOffsetY2(u32 layer);
u32 QJL_BGSysGetBGMode(u32 layer);
u32 QJL_BGSysGetBGColorPaletteMode(u32 layer);

// Has to run regularly, as queued scrolls, rotations, scales and screen loads don't reach the
// display before it does.
void QJL_BGSysUpdate(void);

// ---- screen-buffer editing

void QJL_BGSysGetTileDimensions(u32 screenSize, u32 *width, u32 *height);
// Needed because text screens are stored in blocks of 32 by 32 entries. On a 64 by 32 screen, (33,
// 2) is entry 1024 + 2 * 32 + 1 = 1089, not 2 * 64 + 33 = 161.
u16 QJL_BGSysConvCoordsToTileIndex(u8 x, u8 y, u32 screenSize);
u16 QJL_BGSysConvCoordsToTileIndexEx(u8 x, u8 y, u8 width, u8 height);
// srcWidth is the row length of the whole source, not of the copied part: with 32 columns, a copy
// from (4, 2) starts at entry 2 * 32 + 4 = 68.
void QJL_BGSysLoadScrArea(u32 layer, u8 dstX, u8 dstY, u8 width, u8 height, const void *source, u8 srcX, u8 srcY,
                          u8 srcWidth, u8 srcHeight);
void QJL_BGSysLoadScrAreaAll(u32 layer, const void *source, u8 dstX, u8 dstY, u8 width, u8 height);
void QJL_BGSysLoadScrAreaLarge(u32 layer, u8 dstX, u8 dstY, u8 width, u8 height, const void *source, u8 srcX,
                               u8 srcY, u8 srcWidth, u8 srcHeight);
void QJL_BGSysFillScrArea(u32 layer, u16 value, u8 x, u8 y, u8 width, u8 height, u32 paletteCode);
// A text entry holds its palette in the top four bits, so 0x0005 with palette 3 becomes 0x3005 and
// keeps its tile and flip bits.
void QJL_BGSysSetScrPaletteNo(u32 layer, u8 x, u8 y, u8 width, u8 height, u32 palette);
void QJL_BGSysSetScrTile(u32 layer, u8 x, u8 y, u16 value);
// Coordinates are in pixels, unlike the tile positions above: (77, 20) is in tile (9, 2), at pixel
// (5, 4) of it.
BOOL QJL_BGSysIsPixelOfColor(u32 layer, u16 x, u16 y, const u16 *colours);
// Flips in place, so the caller's tile data is overwritten; the heap is for working memory.
void QJL_BGSysFlipTile(u32 flags, u8 *tile, HeapID heap);

} // namespace QZ_NS

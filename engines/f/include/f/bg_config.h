// The eight background layers of both screens: control registers, scroll
// and affine values, tilemap buffers in main memory, loads into screen,
// character and palette memory, and the updates held for the vertical blank.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"

namespace QZ_NS {

// One BgConfig carries the state of the layers, and most calls take it with a layer number: 0-3 on
// the main screen, 4-7 on the sub screen, so 6 is sub layer 2. Graphics modes are set first, then
// each layer used is set up from a template. Changes take one of two paths: the direct calls act
// at once, while the Schedule calls leave work in the config until Bg_RunScheduledUpdates.
enum : u8 {
  BG_LAYER_MAIN_0 = 0,
  BG_LAYER_SUB_0 = 4,
  BG_LAYER_MAX = 8,
  BG_KIND_TEXT = 0,
  BG_KIND_AFFINE = 1,
  BG_KIND_256X16 = 2,
  BG_CONTROL_PARAM_COLOR_MODE = 0,
  BG_CONTROL_PARAM_SCREEN_BASE = 1,
  BG_CONTROL_PARAM_CHAR_BASE = 2,
  // A text tilemap entry has four palette bits, numbers 0-15, so 16 and 17 can't be mistaken for a
  // palette in Bg_FillTilemapRect's mode.
  BG_TILEMAP_FILL_KEEP_PALETTE = 16,
  BG_TILEMAP_FILL_VALUE = 17,
};

// Offset, scale and centre operations share these codes; rotation uses 0-2.
enum : u8 {
  // The codes run in threes of set, add and subtract: code / 3 picks the value and code % 3 the
  // action. Code 10 gives 3 and 1, centre X and add. Keep that order when adding codes.
  BG_OP_SET_X = 0,
  BG_OP_ADD_X = 1,
  BG_OP_SUB_X = 2,
  BG_OP_SET_Y = 3,
  BG_OP_ADD_Y = 4,
  BG_OP_SUB_Y = 5,
  BG_OP_SET_SCALE_Y = 6,
  BG_OP_ADD_SCALE_Y = 7,
  BG_OP_SUB_SCALE_Y = 8,
  BG_OP_SET_CENTER_X = 9,
  BG_OP_ADD_CENTER_X = 10,
  BG_OP_SUB_CENTER_X = 11,
  BG_OP_SET_CENTER_Y = 12,
  BG_OP_ADD_CENTER_Y = 13,
  BG_OP_SUB_CENTER_Y = 14,
};

struct BgLayer {
  void *tilemapBuffer;
  u32 bufferSize;
  u32 tilemapOffset;
  s32 xOffset;
  s32 yOffset;
  u8 kind;
  u8 screenSize;
  u8 colorMode;
  u8 tileSize;
  u16 rotation;
  // Fixed point with 12 fraction bits: 0x1000 is 1.0 and 0x1800 is 1.5.
  FX_fx32 xScale;
  FX_fx32 yScale;
  s32 centerX;
  s32 centerY;
};

struct BgConfig {
  u32 heapID;
  u16 scrollScheduled;
  u16 tilemapScheduled;
  BgLayer layers[BG_LAYER_MAX];
};

// The ROM's 28-byte layout.
struct BgTemplate {
  s32 x;
  s32 y;
  u32 bufferSize;
  u32 baseTile;
  u8 screenSize;
  u8 colorMode;
  u8 screenBase;
  u8 charBase;
  u8 bgExtPltt;
  u8 priority;
  u8 areaOver;
  u8 dummy;
  u32 mosaic;
};
// Four 4-byte fields, eight single bytes and the u32 mosaic make 16 + 8 + 4 = 28; a byte added or
// dropped would shift mosaic or bring in padding.
static_assert(sizeof(BgTemplate) == 28);

struct GraphicsModes {
  u32 displayMode;
  u32 mainBgMode;
  u32 subBgMode;
  u32 bg0Is3D;
};
static_assert(sizeof(GraphicsModes) == 16);

BgConfig *BgConfig_New(u32 heapID);
u32 BgConfig_GetHeapID(BgConfig *config);
void SetAllGraphicsModes(const GraphicsModes *modes);
void SetScreenGraphicsModes(const GraphicsModes *modes, u8 screen);

// The template has no field for the kind, so the caller passes a BG_KIND value, which has to agree
// with the background mode already chosen for that screen.
void Bg_InitFromTemplate(BgConfig *config, u8 layer, const BgTemplate *tmpl, u8 kind);
void Bg_SetControlParam(BgConfig *config, u8 layer, u8 param, u8 value);
// BgLayer has no priority field, so a priority set here can't be read back from the config's own
// records.
void Bg_SetPriority(u8 layer, u8 priority);
u8 Bg_GetPriority(BgConfig *config, u8 layer);
void Bg_ToggleLayer(u8 layer, u8 show);
void Bg_FreeTilemapBuffer(BgConfig *config, u8 layer);

void Bg_SetOffset(BgConfig *config, u8 layer, u8 op, s32 value);
s32 Bg_GetXOffset(BgConfig *config, u8 layer);
s32 Bg_GetXOffset2(BgConfig *config, u8 layer);
s32 Bg_GetYOffset(BgConfig *config, u8 layer);
u16 Bg_GetRotation(BgConfig *config, u8 layer);
void Bg_SetAffineParams(BgConfig *config, u8 layer, const MTX_Mtx22 *mtx, s32 centerX, s32 centerY);

void *Bg_GetTilemapBuffer(BgConfig *config, u8 layer);
void Bg_LoadTilemapBuffer(BgConfig *config, u8 layer, const void *src, u32 size);
void Bg_CopyTilemapBufferToVRAM(BgConfig *config, u8 layer);
void Bg_CopyTilemapBufferRangeToVRAM(BgConfig *config, u8 layer, const void *src, u32 size, u32 offset);
void Bg_ClearTilemap(BgConfig *config, u8 layer);
void Bg_FillTilemap(BgConfig *config, u8 layer, u16 value);
void Bg_ScheduleFillTilemap(BgConfig *config, u8 layer, u16 value);
void Bg_ScheduleTilemapTransfer(BgConfig *config, u8 layer);

void Bg_FillTilemapRect(BgConfig *config, u8 layer, u16 value, u8 x, u8 y, u8 width, u8 height, u8 mode);
void Bg_ChangeTilemapRectPalette(BgConfig *config, u8 layer, u8 x, u8 y, u8 width, u8 height, u8 palette);
void Bg_LoadToTilemapRect(BgConfig *config, u8 layer, const void *src, u8 x, u8 y, u8 width, u8 height);
void Bg_CopyToTilemapRect(BgConfig *config, u8 layer, u8 destX, u8 destY, u8 width, u8 height, const void *src,
                          u8 srcX, u8 srcY, u8 srcWidth, u8 srcHeight);
void Bg_CopyRectToTilemapRect(BgConfig *config, u8 layer, u8 destX, u8 destY, u8 width, u8 height, const void *src,
                              u8 srcX, u8 srcY, u8 srcWidth, u8 srcHeight);
void GetBgScreenTileDimensions(u32 screenSize, u8 *width, u8 *height);
// Text screens wider than 32 tiles are stored as 32x32 blocks, so a plain y * width + x is wrong
// there: on a 64x32 screen, cell (40, 2) is at 1024 + 2 * 32 + 8 = 1096, not 168.
u16 CalcTilemapIndexFromCoords(u8 x, u8 y, u8 screenSize);
u16 CalcTilemapIndexFromCoordsWidthHeight(u8 x, u8 y, u8 width, u8 height);

// firstTile counts tiles, while Bg_LoadTilesToVRAM takes a byte offset. Tile 10 starts at byte 320
// with 16-colour tiles of 32 bytes, and at 640 with 256-colour tiles of 64.
void Bg_LoadTiles(BgConfig *config, u8 layer, const void *src, u32 size, u32 firstTile);
void Bg_LoadTilesToVRAM(BgConfig *config, u8 layer, const void *src, u32 size, u32 byteOffset);
void Bg_ClearTilesRange(u8 layer, u32 size, u32 byteOffset, u32 heapID);
void Bg_FillTilesRange(BgConfig *config, u8 layer, u32 value, u32 tileCount, u32 firstTile);
void Bg_LoadPalette(u8 layer, const void *src, u16 size, u16 offset);
void Bg_MaskPalette(u8 layer, u16 color);
void *Bg_GetCharPtr(u8 layer);

void Bg_ScheduleScroll(BgConfig *config, u8 layer, u8 op, s32 value);
void Bg_ScheduleAffineRotation(BgConfig *config, u8 layer, u8 op, u16 value);
void Bg_ScheduleAffineScale(BgConfig *config, u8 layer, u8 op, FX_fx32 value);
void Bg_ScheduleAffineRotationCenter(BgConfig *config, u8 layer, u8 op, s32 value);
void Bg_RunScheduledUpdates(BgConfig *config);

// No length comes with values, so where it ends has to follow from the data or from the layer's
// colour mode.
BOOL Bg_DoesPixelAtXYMatchVal(BgConfig *config, u8 layer, u16 x, u16 y, const u16 *values);

} // namespace QZ_NS

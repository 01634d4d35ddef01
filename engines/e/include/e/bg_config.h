// The eight background layers of both 2D engines: set-up from templates,
// control words, scroll and affine values, tilemap buffers in main memory
// and their rectangles, character and palette loads, and the updates held
// for the vertical blank.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"

namespace QZ_NS {

// Declares the state and calls that drive the background layers through a BgConfig.
// SetBothScreensModesAndDisable picks the display modes, a BgTemplate then sets up each layer, and
// later calls change its scroll, tilemap or characters. Changes either go out at once or are
// marked in the BgConfig until DoScheduledBgGpuUpdates sends them. Tilemap edits work on the
// layer's buffer in main memory, so they show only after a commit or a scheduled transfer.
enum : u8 {
  BG_ID_MAIN_0 = 0,
  // The sub engine's layers follow the main engine's four, so ids 4-7 are its layers 0-3.
  BG_ID_SUB_0 = 4,
  BG_ID_COUNT = 8,
  BG_MODE_TEXT = 0,
  BG_MODE_AFFINE = 1,
  BG_MODE_256X16 = 2,
  // Six codes do not fit the hardware's two-bit size field, whose meaning also changes with the
  // mode, so a code goes through TranslateQJXBgModePairToGXScreenSize first.
  BG_SCREEN_SIZE_CODES = 6,
};

// Control attributes of SetBgControlParam.
enum : u32 {
  BG_CONTROL_COLOR_MODE = 0,
  BG_CONTROL_SCREEN_BASE = 1,
  BG_CONTROL_CHAR_BASE = 2,
  BG_CONTROL_MODE = 3,
};

// Scroll operations (0-5) and scale operations (3-8).
enum : u8 {
  BG_POS_SET_X = 0,
  BG_POS_ADD_X = 1,
  BG_POS_SUB_X = 2,
  BG_POS_SET_Y = 3,
  BG_POS_ADD_Y = 4,
  BG_POS_SUB_Y = 5,
  // The scale codes overlap the scroll codes: 3 sets Y as a scroll operation but sets the X scale
  // here. Both are plain numbers to the compiler, so a code given to the wrong call is not caught.
  BG_SCALE_SET_X = 3,
  BG_SCALE_ADD_X = 4,
  BG_SCALE_SUB_X = 5,
  BG_SCALE_SET_Y = 6,
  BG_SCALE_ADD_Y = 7,
  BG_SCALE_SUB_Y = 8,
};

// Fill modes of FillBgTilemapRect past the palette numbers 0-15.
enum : u8 {
  // A palette number takes the four bits 12-15 of a text tilemap entry, so 16 is the first code
  // free for a special mode.
  TILEMAP_FILL_KEEP_PALETTE = 16,
  TILEMAP_FILL_VALUE = 17,
};

struct BgLayer {
  void *tilemapBuffer;
  u32 bufferSize;
  u32 tilemapOffset;
  s32 hOffset;
  s32 vOffset;
  u8 mode;
  u8 screenSize;
  u8 colorMode;
  u8 tileSize;
  u16 rotation;
  // Scales are fixed point with 12 fraction bits: 0x1000 is 1.0 and 0x800 is 0.5.
  FX_fx32 xScale;
  FX_fx32 yScale;
  s32 centerX;
  s32 centerY;
};

struct BgConfig {
  u32 heapId;
  // One word serves all eight layers, for scrolls here and for tilemap transfers below.
  u16 scrollScheduled;
  u16 bufferTransferScheduled;
  BgLayer layers[BG_ID_COUNT];
};

// One layer as the ROM lays it out (28 bytes).
struct BgTemplate {
  s32 x;
  s32 y;
  u32 bufferSize;
  u32 tilemapOffset;
  u8 screenSize;
  u8 colorMode;
  u8 screenBase;
  u8 charBase;
  u8 bgExtPltt;
  u8 priority;
  u8 areaOver;
  u8 unused;
  u32 mosaic;
};
// Four words, eight bytes and the mosaic word: 16 + 8 + 4 = 28. A changed field would misread each
// template stored in the ROM.
static_assert(sizeof(BgTemplate) == 28);

// Both engines' display modes (16 bytes).
struct GraphicsModes {
  u32 dispMode;
  u32 mainBgMode;
  u32 subBgMode;
  // Only the main engine can show 3D on its layer 0, so there is no matching field for the sub
  // engine.
  u32 bg0As3d;
};
static_assert(sizeof(GraphicsModes) == 16);

// ---------------------------------------------------------------- layers
BgConfig *BgConfig_Alloc(u32 heapId);
u32 BgConfig_GetHeapId(BgConfig *bgConfig);
void SetBothScreensModesAndDisable(const GraphicsModes *modes);
void SetScreenModeAndDisable(const GraphicsModes *modes, u32 screen);
void InitBgFromTemplateEx(BgConfig *bgConfig, u8 bgId, const BgTemplate *tmpl, u8 mode, u8 show);
void InitBgFromTemplate(BgConfig *bgConfig, u8 bgId, const BgTemplate *tmpl, u8 mode);
void FreeBgTilemapBuffer(BgConfig *bgConfig, u8 bgId);
u8 TranslateQJXBgModePairToGXScreenSize(u8 screenSize, u8 mode);

void SetBgControlParam(BgConfig *bgConfig, u8 bgId, u32 attr, u8 value);
// Takes no BgConfig, and BgLayer has no priority field, so the value is not kept with the layer.
// On the hardware 0 is the front and 3 the back.
void SetBgPriority(u8 bgId, u8 priority);
u8 GetBgPriority(BgConfig *bgConfig, u8 bgId);
void ToggleBgLayer(u8 bgId, u8 show);

void BgSetPosTextAndCommit(BgConfig *bgConfig, u8 bgId, u32 op, s32 value);
void ScheduleSetBgPosText(BgConfig *bgConfig, u8 bgId, u32 op, s32 value);
void ScheduleSetBgAffineScale(BgConfig *bgConfig, u8 bgId, u32 op, FX_fx32 value);
void SetBgAffine(BgConfig *bgConfig, u8 bgId, const MTX_Mtx22 *matrix, s32 centerX, s32 centerY);
void Bg_SetTextDimAndAffineParams(BgConfig *bgConfig, u8 bgId, u32 op, s32 value, const MTX_Mtx22 *matrix,
                                  s32 centerX, s32 centerY);
s32 Bg_GetXpos(BgConfig *bgConfig, u8 bgId);
s32 GetBgHOffset(BgConfig *bgConfig, u8 bgId);
s32 Bg_GetYpos(BgConfig *bgConfig, u8 bgId);
u8 GetBgColorMode(BgConfig *bgConfig, u8 bgId);

void *GetBgTilemapBuffer(BgConfig *bgConfig, u8 bgId);
void BG_LoadScreenTilemapData(BgConfig *bgConfig, u8 bgId, const void *src, u32 size);
void CopyOrUncompressTilemapData(const void *src, void *dst, u32 size);
void BgCommitTilemapBufferToVram(BgConfig *bgConfig, u8 bgId);
void BgCopyOrUncompressTilemapBufferRangeToVram(BgConfig *bgConfig, u8 bgId, const void *src, u32 size, u32 offset);
// Offset comes before size here, but after it in BgCopyOrUncompressTilemapBufferRangeToVram; both
// are u32, so a swap compiles.
void LoadBgVramScr(u8 bgId, const void *src, u32 byteOffset, u32 size);
void ScheduleBgTilemapBufferTransfer(BgConfig *bgConfig, u8 bgId);
void BgClearTilemapBufferAndCommit(BgConfig *bgConfig, u8 bgId);
void BgFillTilemapBufferAndCommit(BgConfig *bgConfig, u8 bgId, u16 value);
void BgFillTilemapBufferAndSchedule(BgConfig *bgConfig, u8 bgId, u16 value);
void DoScheduledBgGpuUpdates(BgConfig *bgConfig);

// ---------------------------------------------------------------- tilemap rectangles
// False for a code past 5 (both dimensions 0 then).
BOOL GetBgScreenDimensions(u32 screenSize, u8 *width, u8 *height);
// The hardware keeps wide text screens as 32x32 blocks, so tile (33, 0) is entry 1025, not 33.
// That is why the size and mode are needed beside the coordinates.
u16 GetTileMapIndexFromCoords(u8 x, u8 y, u8 screenSize, u8 mode);
u16 GetSrcTileMapIndexFromCoords(u8 x, u8 y, u8 srcWidth, u8 srcHeight);
void CopyToBgTilemapRect(BgConfig *bgConfig, u8 bgId, u8 destX, u8 destY, u8 width, u8 height, const void *src,
                         u8 srcX, u8 srcY, u8 srcWidth, u8 srcHeight);
void CopyRectToBgTilemapRect(BgConfig *bgConfig, u8 bgId, u8 destX, u8 destY, u8 width, u8 height, const void *src,
                             u8 srcX, u8 srcY, u8 srcWidth, u8 srcHeight);
void LoadRectToBgTilemapRect(BgConfig *bgConfig, u8 bgId, const void *src, u8 x, u8 y, u8 width, u8 height);
void FillBgTilemapRect(BgConfig *bgConfig, u8 bgId, u16 value, u8 x, u8 y, u8 width, u8 height, u8 paletteMode);
void BgTilemapRectChangePalette(BgConfig *bgConfig, u8 bgId, u8 x, u8 y, u8 width, u8 height, u8 palette);
BOOL DoesPixelAtScreenXYMatchPtrVal(BgConfig *bgConfig, u8 bgId, u16 x, u16 y, const u16 *colours);

// ---------------------------------------------------------------- characters and palettes
void BG_LoadCharTilesData(BgConfig *bgConfig, u8 bgId, const void *data, u32 size, u32 firstTile);
// Places data by byte, where BG_LoadCharTilesData counts tiles: tile 10 is byte 320 with 16
// colours and byte 640 with 256.
void BG_LoadCharPixelData(BgConfig *bgConfig, u8 bgId, const void *data, u32 size, u32 byteOffset);
void LoadBgVramChar(u8 bgId, const void *src, u32 byteOffset, u32 size);
void BG_ClearCharDataRange(u8 bgId, u32 size, u32 byteOffset, u32 heapId);
void BG_FillCharDataRange(BgConfig *bgConfig, u8 bgId, u32 value, u32 tileCount, u32 firstTile);
// Both numbers are bytes at two a colour: 16-colour palette 3 starts at offset 96 and is 32 long.
void BG_LoadPlttData(u8 bgId, const void *colours, u16 size, u16 byteOffset);
void BG_LoadBlankPltt(u8 bgId, u16 size, u16 byteOffset, u32 heapId);
void BG_SetMaskColor(u8 bgId, u16 colour);
void *BgGetCharPtr(u8 bgId);

} // namespace QZ_NS

// Per-line background effects of the battle animations (a table of 192
// scroll values copied into one layer's scroll registers at each
// horizontal blank, double buffered and swapped in step with the vertical
// blank), the palette fade task and the background palettes' grey-out.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

// Scrolls a background layer line by line and runs timed palette fades. A controller pairs two
// tasks with two callbacks, one for swapping buffers and one for the copy, and both scroll
// contexts embed it. They differ in where the line values live: in arrays of their own or in a
// ScreenScrollManager. The palette fade stands apart, with its own task and an active flag that
// callers can poll.
struct BattleAnimSystem;
struct BufferManager;
struct PaletteData;
struct ScreenScrollManager;
struct SysTask;

// Knows nothing of the buffers: both callbacks receive only `userData`, so one controller type
// serves both scroll contexts.
struct VBlankDMAController {
  SysTask *vblankTask;
  SysTask *postVBlankTask;
  s32 dmaEnabled;
  s32 swapPending;
  void (*swapBuffers)(void *userData);
  void (*doDMA)(void *userData);
  void *userData;
};

struct CustomBgScrollContext {
  VBlankDMAController controller;
  BufferManager *bufferManager;
  // One word per screen line in each half, so a writer must stay within indexes 0 to 191.
  u32 buffers[2][192];
  void *destRegister;
};

struct BgScrollContext {
  VBlankDMAController controller;
  ScreenScrollManager *scrollManager;
};

struct PaletteFadeContext {
  s32 active;
  SysTask *task;
  s32 bufferID;
  u16 startIndex;
  u16 count;
  u16 color;
  u8 startFrac;
  u8 endFrac;
  u8 currentFrac;
  // Signed, unlike the fractions, so a step can lower the fraction as well as raise it.
  s8 step;
  u8 delay;
  u8 delayCounter;
  PaletteData *paletteData;
};

// Both callbacks have the same type, so passing them in the wrong order still compiles.
void VBlankDMAController_Init(VBlankDMAController *controller, void *userData, void (*swapBuffers)(void *),
                              void (*doDMA)(void *));
void VBlankDMAController_DisableDMA(VBlankDMAController *controller);
void VBlankDMAController_Deinit(VBlankDMAController *controller);

CustomBgScrollContext *CustomBgScrollContext_New(void *destRegister, u32 fillValue, u32 heapID);
u32 *CustomBgScrollContext_GetWriteBuffer(CustomBgScrollContext *context);
void CustomBgScrollContext_Stop(CustomBgScrollContext *context);
void CustomBgScrollContext_Free(CustomBgScrollContext *context);

BgScrollContext *BgScrollContext_New(u8 startLine, u8 endLine, u16 angleStep, FX_fx32 amplitude, u16 speed,
                                     u32 bgLayer, u32 priority, u32 initialValue, u32 heapID);
u32 *BgScrollContext_GetWriteBuffer(BgScrollContext *context);
void BgScrollContext_Stop(BgScrollContext *context);
void BgScrollContext_Free(BgScrollContext *context);

void *BattleAnimUtil_GetHOffsetRegisterForBg(u32 bgLayer);
u32 BattleAnimUtil_MakeBgOffsetValue(u32 hOffset, u32 vOffset);

// The order here is delay, step, start, end, while BallThrow_StartPaletteFade takes from, to,
// step, delay; integer conversions would hide a mix-up.
PaletteFadeContext *PaletteFadeContext_New(PaletteData *paletteData, u32 heapID, s32 bufferID, u16 startIndex,
                                           u16 count, u8 delay, s8 step, u8 startFrac, u8 endFrac, u16 color,
                                           u32 taskPriority);
BOOL PaletteFadeContext_IsActive(PaletteFadeContext *context);
void PaletteFadeContext_Free(PaletteFadeContext *context);

void BattleAnimUtil_MakeBgPalsGrayscale(BattleAnimSystem *system);
void BattleAnimUtil_ConvertColorsToGrayscale(u16 *colors, u32 count);
void BattleAnimUtil_ReturnBgPalsToNormal(BattleAnimSystem *system);

}  // namespace QZ_NS

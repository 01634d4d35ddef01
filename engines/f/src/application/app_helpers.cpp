/*
 * Helpers for application screens: a fade, a key-driven counter, bar lengths and colours, archive
 * graphics loading, a size lookup and a distance. They keep no state of their own between calls;
 * the size table is only read here. A health bar's colour is taken from its length in pixels, not
 * from the raw values.
 */
#include "f/app_util.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "fx/fx_cp.h"
#include "host/divzero.h"

#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/screen_fade.h"
#include "f/system.h"
#include "f/varc.h"

namespace QZ_NS {

enum : u32 { APP_SIZES = 12, APP_FADE_STEPS = 6 };

// The sizes the screens give their buffers, filled from the ROM.
QZ_MACHDATA static u16 sAppSizes[APP_SIZES];
QZ_ASSET(QZ_GAME_CODE, "app_helpers_sAppSizes", sAppSizes, "u16")

void App_StartScreenFade(u32 fadeOut, u32 heapId) {
  const u32 kind = fadeOut ? 0 : 1;
  StartScreenFade(SCREEN_FADE_MODE_BOTH, kind, kind, COLOR_BLACK, APP_FADE_STEPS, 1, heapId);
}

// Up and down step by one and wrap, left and right step by ten and stop at the ends: with maximum
// 20, up takes 20 to 1 and right takes 15 to 20. The result follows the key, 1 for up or right and
// 2 for down or left, even on a wrap; it is 0 if the count stayed the same.
u32 sub_0208C15C(s16 *count, u16 maximum) {
  const u32 keys = gSystem.repeatKeys;
  const s32 max = (s16)maximum, was = *count;
  s32 value;
  u32 result;
  if (keys & PAD_KEY_UP) {
    value = was + 1 > max ? 1 : was + 1, result = 1;
  } else if (keys & PAD_KEY_DOWN) {
    value = was - 1 <= 0 ? max : was - 1, result = 2;
  } else if (keys & PAD_KEY_LEFT) {
    value = was - 10 <= 0 ? 1 : was - 10, result = 2;
  } else if (keys & PAD_KEY_RIGHT) {
    value = was + 10 > max ? max : was + 10, result = 1;
  } else {
    return 0;
  }
  *count = (s16)value;
  return value == was ? 0 : result;
}

u8 App_PixelCount(u32 value, u32 max, u8 width) {
  // A bar with nothing to measure against shows nothing.
  if (max == 0) return 0;
  const u8 filled = (u8)_u32_div_f(value * width, max);
  // A nonzero value keeps at least one pixel: 1 of 200 at width 48 divides to 0 and becomes 1.
  return filled == 0 && value != 0 ? 1 : filled;
}

u8 App_BarColor(u32 filled, u32 width) {
  // Scaling by 256 keeps the fraction of the limits: at width 48 a fifth is 2457, so 9 pixels
  // (2304) are red and 10 (2560) yellow.
  filled <<= 8, width <<= 8;
  if (filled > width / 2) return HEALTH_BAR_GREEN;
  if (filled > width / 5) return HEALTH_BAR_YELLOW;
  return filled > 0 ? HEALTH_BAR_RED : HEALTH_BAR_EMPTY;
}

u8 HealthBar_Color(u16 current, u16 max, u32 width) {
  if (current == max) return HEALTH_BAR_FULL;
  return App_BarColor(App_PixelCount(current, max, (u8)width), width);
}

void App_LoadGraphicMember(BgConfig *bgConfig, u32 heapId, VARC *varc, u32, u32 member, u32 layer, u32 kind,
                           u32 size, u32 offset) {
  switch (kind) {
  case APP_GRAPHIC_TILES:
    Graphics_LoadTilesToBgLayerFromOpenVARC(varc, member, bgConfig, layer, offset, size, FALSE, heapId);
    break;
  case APP_GRAPHIC_TILEMAP:
    Graphics_LoadTilemapToBgLayerFromOpenVARC(varc, member, bgConfig, layer, offset, size, FALSE, heapId);
    break;
  case APP_GRAPHIC_PALETTE: {
    G2dPaletteData *palette = nullptr;
    void *block = Graphics_GetPlttDataFromOpenVARC(varc, member, &palette, heapId);
    if (!block) return;
    if (palette) {
      const u32 own = palette->szByte;
      // A size of 0, or one beyond the palette's own, loads the whole palette.
      const u32 bytes = size == 0 || size > own ? own : size;
      if (bytes) Bg_LoadPalette((u8)layer, palette->pRawData, (u16)bytes, (u16)offset);
    }
    Heap_Free(block);
    break;
  }
  default:
    break;
  }
}

void *App_LoadScreenData(VARC *varc, u32, u32 member, void **screenData, u32 heapId) {
  *screenData = nullptr;
  return Graphics_GetScrnDataFromOpenVARC(varc, member, FALSE, screenData, heapId);
}

u16 sub_0208C098(u32 index) { return index < APP_SIZES ? sAppSizes[index] : 0; }

// The root comes from the divider unit's square root, as the system call
// takes it.
u16 sub_0208C0A4(s32 x, s32 y) {
  // The factor 16 comes out of the root as 4: for 3 and 4 the root of 400 is 20, and 20 / 4 gives
  // 5.
  CP_SetSqrt64((u32)(16 * (x * x + y * y)));
  CP_WaitSqrt();
  return (u16)((u16)CP_GetSqrtResultImm32() / 4);
}

}  // namespace QZ_NS

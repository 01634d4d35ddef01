// Small helpers the screens share: the standard fade in or out, a count
// changed by the repeated keys, the length and colour of value bars, one
// graphics member into a background layer, and a size table and a vector
// length.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BgConfig;
struct VARC;

// 0 fades in, 1 out.
void App_StartScreenFade(u32 fadeOut, u32 heapId);
// The first held of Up (+1, past the maximum back to 1), Down (-1, at 0
// the maximum), Left (-10, stops at 1) and Right (+10, stops at the
// maximum): 1 when Up or Right changed the count, 2 when Down or Left did,
// else 0.
u32 sub_0208C15C(s16 *count, u16 maximum);

// A bar's colour class: empty, red, yellow, green, full.
enum : u8 { HEALTH_BAR_EMPTY, HEALTH_BAR_RED, HEALTH_BAR_YELLOW, HEALTH_BAR_GREEN, HEALTH_BAR_FULL };
// The filled pixels of a bar `width` long: value x width / max in 8 bits,
// 1 at least for a value other than 0; none for a maximum of 0.
u8 App_PixelCount(u32 value, u32 max, u8 width);
// Red, yellow or green by the filled part (above a half, above a fifth,
// above 0), else empty.
u8 App_BarColor(u32 filled, u32 width);
// Full when current is max, else the colour of its bar.
u8 HealthBar_Color(u16 current, u16 max, u32 width);

// What App_LoadGraphicMember puts into the layer.
enum : u32 { APP_GRAPHIC_TILES = 0, APP_GRAPHIC_TILEMAP = 1, APP_GRAPHIC_PALETTE = 2 };
// One member of the open archive into the layer: tiles from tile `offset`,
// the tilemap from byte `offset` (and its buffer), or the palette at byte
// `offset`; `size` 0 takes the member's own size.
void App_LoadGraphicMember(BgConfig *bgConfig, u32 heapId, VARC *varc, u32 unused, u32 member, u32 layer, u32 kind,
                           u32 size, u32 offset);
// The member's screen data in a new block of the heap (the caller frees
// it); *screenData is null when the member holds none.
void *App_LoadScreenData(VARC *varc, u32 unused, u32 member, void **screenData, u32 heapId);
// Entry `index` of the ROM's twelve sizes; 0 past them.
u16 sub_0208C098(u32 index);
// The length of (x, y), rounded down.
u16 sub_0208C0A4(s32 x, s32 y);

}  // namespace QZ_NS

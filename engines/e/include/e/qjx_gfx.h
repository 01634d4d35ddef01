// The VRAM banks' uses, the planes each 2D engine shows, and which screen
// shows the main engine.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  GX_PLANE_BG0 = 0x01,
  GX_PLANE_BG1 = 0x02,
  GX_PLANE_BG2 = 0x04,
  GX_PLANE_BG3 = 0x08,
  GX_PLANE_OBJ = 0x10,
};

// Ten sets of VRAM banks, in the SDK's bank encoding (40 bytes, as the ROM
// lays them out).
struct GraphicsBanks {
  u32 bg;
  u32 bgExtPltt;
  u32 subBg;
  u32 subBgExtPltt;
  u32 obj;
  u32 objExtPltt;
  u32 subObj;
  u32 subObjExtPltt;
  u32 tex;
  u32 texPltt;
};
static_assert(sizeof(GraphicsBanks) == 40);

void QjxGfx_SetBanks(const GraphicsBanks *banks);
void QjxGfx_DisableEngineAPlanes(void);
void QjxGfx_DisableEngineBPlanes(void);
void QjxGfx_EngineATogglePlanes(u8 planes, u8 show);
void QjxGfx_EngineBTogglePlanes(u8 planes, u8 show);
void QjxGfx_EngineASetPlanes(u32 planes);
void QjxGfx_EngineBSetPlanes(u32 planes);
u32 QjxGfx_EngineAGetPlanes(void);
void QjxGfx_BothDispOn(void);
void QjxGfx_SwapDisplay(void);

} // namespace QZ_NS

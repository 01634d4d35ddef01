// VRAM bank assignment and the visible layers of both 2D engines, angle,
// rotation and distance helpers, the play clock's timer and the assertion
// handler every check of the engine calls.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"
#include "gx/gx_vram.h"

namespace QZ_NS {

struct GXBanks {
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

void GXLayers_SetBanks(const GXBanks *banks);
void GXLayers_EngineASetLayers(u32 layers);
void GXLayers_EngineBSetLayers(u32 layers);
void GXLayers_EngineAToggleLayers(u8 layers, u8 show);
void GXLayers_EngineBToggleLayers(u8 layers, u8 show);
void GXLayers_DisableEngineALayers(void);
void GXLayers_DisableEngineBLayers(void);
u32 GXLayers_EngineAGetLayers(void);
// Every layer of both engines off and hidden.
void GXLayers_HideAll(void);
// A screen's start: no V-blank callback, no H-blank, every layer of both
// engines off and hidden.
void GXLayers_ClearForApplication(void);
void GXLayers_TurnBothDispOn(void);
void GXLayers_SwapDisplay(void);

s32 FX_Min(s32 a, s32 b);
s32 FX_Max(s32 a, s32 b);
u16 VEC_AngleBetween(const VEC_Vec *a, const VEC_Vec *b);
void MTX_Rot33Vec(MTX_Mtx33 *matrix, s32 x, s32 y, s32 z);
void MTX_Rot33Angles(MTX_Mtx33 *matrix, u16 x, u16 y, u16 z);
void CalcLinearFov(u16 angle, FX_fx32 distance, FX_fx32 aspectRatio, FX_fx32 *width, FX_fx32 *height);
s32 CalcDistance2D(s32 x1, s32 y1, s32 x2, s32 y2);

void Timer_Start(void);
u64 Timer_GetCurrentTimestamp(void);
u64 Timer_TicksToMilliSeconds(u64 ticks);
u64 Timer_TicksToSeconds(u64 ticks);

void ErrorHandling_AssertFail(void);

} // namespace QZ_NS

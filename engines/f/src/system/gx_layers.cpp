// VRAM banks and visible layers, angle and distance helpers, the play
// clock's timer and the assertion handler.
#include "f/gx_layers.h"

#include "fx/fx_trig.h"
#include "gx/gx_disp.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "os/os_tick.h"
#include "base/machine_mem.h"

#include "f/math_util.h"
#include "f/system.h"
#include "f/error_screens.h"
#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

namespace {
// Sets up video memory banks and layer visibility, and supplies small fixed-point helpers, a tick
// timer and the assertion handler. The layer masks are kept in memory beside the display
// registers, so toggles work from the masks and then write them out. The timer functions measure
// from the tick stored by Timer_Start. The assertion handler can return, so code that raises it
// still has to deal with the failure itself.
enum : u32 {
  PROC_MODE_IRQ = 18,
  LAYER_BITS = 0x1F,
  TICKS_PER_MS = 33514,  // the system clock / 64, per 1000 / 64 ms
  CLOCK = 33514000,
  PRESCALE = 64,
};
} // namespace

QZ_MACHBSS static u32 sEngineALayers;
QZ_MACHBSS static u32 sEngineBLayers;
QZ_MACHBSS static u64 sTimerStart;

// ---------------------------------------------------------------- banks and layers

void GXLayers_SetBanks(const GXBanks *banks) {
  // Every use is released before any is assigned, because a bank can serve one use at a time and
  // may be moving from one to another.
  GX_ResetBankForBG();
  GX_ResetBankForBGExtPltt();
  GX_ResetBankForSubBG();
  GX_ResetBankForSubBGExtPltt();
  GX_ResetBankForOBJ();
  GX_ResetBankForOBJExtPltt();
  GX_ResetBankForSubOBJ();
  GX_ResetBankForSubOBJExtPltt();
  GX_ResetBankForTex();
  GX_ResetBankForTexPltt();
  GX_SetBankForBG((GX_Bank)banks->bg);
  GX_SetBankForBGExtPltt((GX_Bank)banks->bgExtPltt);
  GX_SetBankForSubBG((GX_Bank)banks->subBg);
  GX_SetBankForSubBGExtPltt((GX_Bank)banks->subBgExtPltt);
  GX_SetBankForOBJ((GX_Bank)banks->obj);
  GX_SetBankForOBJExtPltt((GX_Bank)banks->objExtPltt);
  GX_SetBankForSubOBJ((GX_Bank)banks->subObj);
  GX_SetBankForSubOBJExtPltt((GX_Bank)banks->subObjExtPltt);
  GX_SetBankForTex((GX_Bank)banks->tex);
  GX_SetBankForTexPltt((GX_Bank)banks->texPltt);
}

void GXLayers_EngineASetLayers(u32 layers) {
  sEngineALayers = layers;
  GX_SetVisiblePlane(layers);
}

void GXLayers_EngineBSetLayers(u32 layers) {
  sEngineBLayers = layers;
  GXS_SetVisiblePlane(layers);
}

// Showing does nothing when one of the layers is shown already, hiding when
// none is; otherwise the given bits flip.
static BOOL Toggle(u32 *mask, u8 layers, u8 show) {
  // The layers passed should share one state, since the flip works on each bit: hiding 0x03 while
  // the mask is 0x01 gives 0x02. Any show value other than 1 hides.
  if (show == 1) {
    if (*mask & layers) return FALSE;
  } else if (!(*mask & layers)) {
    return FALSE;
  }
  *mask ^= layers;
  return TRUE;
}

void GXLayers_EngineAToggleLayers(u8 layers, u8 show) {
  // The register is written just when the mask has changed.
  if (Toggle(&sEngineALayers, layers, show)) GX_SetVisiblePlane(sEngineALayers);
}

void GXLayers_EngineBToggleLayers(u8 layers, u8 show) {
  if (Toggle(&sEngineBLayers, layers, show)) GXS_SetVisiblePlane(sEngineBLayers);
}

// Clears the remembered mask and leaves the display register alone; GXLayers_HideAll writes both.
void GXLayers_DisableEngineALayers(void) { sEngineALayers = 0; }
void GXLayers_DisableEngineBLayers(void) { sEngineBLayers = 0; }
u32 GXLayers_EngineAGetLayers(void) { return sEngineALayers; }

void GXLayers_HideAll(void) {
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
}

void GXLayers_ClearForApplication(void) {
  // The callbacks are taken down first, so the outgoing application's handlers no longer run while
  // the layers are cleared.
  SetVBlankCallback(nullptr, nullptr);
  DisableHBlank();
  GXLayers_HideAll();
}

void GXLayers_TurnBothDispOn(void) {
  GX_DispOn();
  GXS_DispOn();
}

void GXLayers_SwapDisplay(void) { GX_SetDispSelect(gSystem.mainScreenOnBottom == 0 ? 1 : 0); }

// ---------------------------------------------------------------- math

s32 FX_Min(s32 a, s32 b) { return a < b ? a : b; }
s32 FX_Max(s32 a, s32 b) { return a > b ? a : b; }

// The signed angle from a to b in the x-z plane, with 0x10000 to a full turn. From +z to +x it is
// 0x4000. The y parts count only in the normalising.
u16 VEC_AngleBetween(const VEC_Vec *a, const VEC_Vec *b) {
  VEC_Vec na, nb;
  VEC_Normalize(a, &na);
  VEC_Normalize(b, &nb);
  const FX_fx32 dot = FX_Mul(na.z, nb.z) + FX_Mul(na.x, nb.x);
  const FX_fx32 cross = FX_Mul(na.z, nb.x) - FX_Mul(na.x, nb.z);
  // A zero dot product is a quarter turn one way or the other, so the sign of cross decides and no
  // arctangent is needed.
  if (dot == 0) return cross > 0 ? 0x4000 : 0xC000;
  return FX_Atan2Idx(cross, dot);
}

// Builds x, then y, then z into the same matrix. Rotations don't commute, so another order gives
// another result.
static void Rotate(MTX_Mtx33 *matrix, FX_fx32 sx, FX_fx32 cx, FX_fx32 sy, FX_fx32 cy, FX_fx32 sz, FX_fx32 cz) {
  MTX_Mtx33 r;
  MTX_RotX33_(matrix, sx, cx);
  MTX_RotY33_(&r, sy, cy);
  MTX_Concat33(matrix, &r, matrix);
  MTX_RotZ33_(&r, sz, cz);
  MTX_Concat33(matrix, &r, matrix);
}

void MTX_Rot33Vec(MTX_Mtx33 *matrix, s32 x, s32 y, s32 z) {
  // Angles here are 16-bit indices, and higher bits drop off: 0x14000 turns like 0x4000.
  // MTX_Rot33Angles takes degrees instead.
  Rotate(matrix, FX_SinIdx((u16)x), FX_CosIdx((u16)x), FX_SinIdx((u16)y), FX_CosIdx((u16)y), FX_SinIdx((u16)z),
         FX_CosIdx((u16)z));
}

void MTX_Rot33Angles(MTX_Mtx33 *matrix, u16 x, u16 y, u16 z) {
  Rotate(matrix, CalcSineDegrees(x), CalcCosineDegrees(x), CalcSineDegrees(y), CalcCosineDegrees(y),
         CalcSineDegrees(z), CalcCosineDegrees(z));
}

void CalcLinearFov(u16 angle, FX_fx32 distance, FX_fx32 aspectRatio, FX_fx32 *width, FX_fx32 *height) {
  // angle is half the vertical field of view, and its cosine must not be 0. Height is twice
  // distance times tangent, 8192 being 2.0 in 12-bit fixed point: at 45 degrees and distance 10.0
  // it is 20.0.
  const FX_fx32 t = FX_Div(FX_SinIdx(angle), FX_CosIdx(angle));
  *height = FX_Mul(FX_Mul(distance, t), 8192);
  *width = FX_Mul(*height, aspectRatio);
}

s32 CalcDistance2D(s32 x1, s32 y1, s32 x2, s32 y2) {
  const s32 dx = x1 - x2, dy = y1 - y2;
  // The shift turns the integer sum into fixed point for the root and back, dropping the fraction:
  // offsets 3 and 4 give 5, 1 and 1 give 1. The sum must stay below 524288 to fit, a distance of
  // about 724.
  return FX_Sqrt((dx * dx + dy * dy) << 12) >> 12;
}

// ---------------------------------------------------------------- timer

// The SDK's tick runs at the hardware timer's rate (the system clock / 64)
// and counts its overflows itself.
void Timer_Start(void) { sTimerStart = OS_GetTick(); }
u64 Timer_GetCurrentTimestamp(void) { return OS_GetTick() - sTimerStart; }
// Multiplying first keeps the precision: 33514 ticks are 64 ms.
u64 Timer_TicksToMilliSeconds(u64 ticks) { return ticks * PRESCALE / TICKS_PER_MS; }
u64 Timer_TicksToSeconds(u64 ticks) { return ticks * PRESCALE / CLOCK; }

// ---------------------------------------------------------------- assertions

void ErrorHandling_AssertFail(void) {
  // The error screen and reset are left out in interrupt mode and before communication is set up;
  // the call then simply returns.
  if (CommManager_IsInitialized() && OS_GetProcMode() != PROC_MODE_IRQ) ErrorMessageReset_PrintErrorAndReset();
}

} // namespace QZ_NS

// The 3D calls the software sprites make whose own headers do not carry them
// yet: the orthographic projection and the middleware's command-port
// staging.
#pragma once
#include "fx/fx_mtx.h"
#include "gx/g3.h"

extern "C" {
void G3i_OrthoW_(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW, BOOL load,
                 MTX_Mtx44 *mtx);
// Two staged words (opcode, then the parameter the caller writes through the
// pointer), or one and a sink for the caller's dummy write.
u32 *PORT_QvsG3Port(u32 opcode, BOOL hasParam);
}

static inline void G3_OrthoW(FX_fx32 t, FX_fx32 b, FX_fx32 l, FX_fx32 r, FX_fx32 n, FX_fx32 f, FX_fx32 scaleW,
                             MTX_Mtx44 *mtx) {
  G3i_OrthoW_(t, b, l, r, n, f, scaleW, TRUE, mtx);
}

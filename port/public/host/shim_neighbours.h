// SDK services of later families that the engine shims forward to, until
// those families' own headers carry them.
#pragma once
#include "ctrdg/ctrdg.h"
#include "pm/pm.h"
#include "base/qz_types.h"

extern "C" {
void QVS_G2dDrawCell(const void *cell);
void QVS_G2dDrawCellAnimation(const void *animation);
void QVS_G2dSetRendererImageProxy(void *renderer, const void *imageProxy, const void *paletteProxy);
}

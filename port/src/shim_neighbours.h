// SDK services of later families that the engine shims forward to, until
// those families' own headers carry them.
#pragma once
#include "qz_types.h"


struct PMExitCallbackInfo;

extern "C" {
void CTRDG_DummyInit(void);
void PM_ReadyToExit(void);
void PM_AppendPreExitCallback(PMExitCallbackInfo *info);
void PM_SetAutoExit(BOOL on);
BOOL PM_GetAutoExit(void);
void QVS_G2dDrawCell(const void *cell);
void QVS_G2dDrawCellAnimation(const void *animation);
void QVS_G2dSetRendererImageProxy(void *renderer, const void *imageProxy, const void *paletteProxy);
}

// What the small places' plug-ins start: the download-play parent and the
// ruins' underwater screen effect.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"

namespace QZ_NS {

struct FieldAsyncProcManager;
struct FieldAsyncProcDef;

extern PROC_FUNCTIONS MB_PARENT_PROC_FUNCTIONS;
extern const FieldAsyncProcDef UNDERWATER_EFFECT_PROC;
void FieldAsyncProcManager_AddProc(s32 overlay, FieldAsyncProcManager *manager, const FieldAsyncProcDef *def);

}  // namespace QZ_NS

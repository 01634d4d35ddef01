// What the small places' plug-ins start: the download-play parent and the
// ruins' underwater screen effect.
#pragma once
#include "base/qz_types.h"
#include "m2/field_async_proc.h"
#include "m2/proc.h"

namespace QZ_NS {

extern PROC_FUNCTIONS MB_PARENT_PROC_FUNCTIONS;
extern FieldAsyncProcDesc UNDERWATER_EFFECT_PROC;

}  // namespace QZ_NS

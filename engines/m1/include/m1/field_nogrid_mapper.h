// The no-grid mapper: the rail maps' own mapper, with camera areas of its own.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldNoGridMapper;

void FieldNoGridMapper_SetCameraAreaEnabled(FieldNoGridMapper *mapper, BOOL enabled);

}  // namespace QZ_NS

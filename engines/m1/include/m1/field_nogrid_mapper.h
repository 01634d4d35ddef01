// The no-grid mapper: the rail maps' own mapper, with camera areas of its own.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldNoGridMapper;

void FieldNoGridMapper_SetCameraAreaEnabled(FieldNoGridMapper *mapper, BOOL enabled);
struct FieldRailSystem;
FieldRailSystem *FieldNoGridMapper_GetRailSystem(FieldNoGridMapper *mapper);

}  // namespace QZ_NS

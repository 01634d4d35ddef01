// Where the type icons' graphics lie: archive 27's members by type.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

u32 TypeIcon_GetCell(void);
u32 TypeIcon_GetChar(u32 type);
u32 TypeIcon_GetPltt(u32 type);
u32 TypeIcon_GetPlttSrc(void);
u32 TypeIcon_GetVARC(void);

}  // namespace QZ_NS

// Where the type and move category icons' graphics lie: archive 27's
// members by type or category.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

u32 TypeIcon_GetCell(void);
u32 TypeIcon_GetChar(u32 type);
u32 TypeIcon_GetPltt(u32 type);
u32 TypeIcon_GetPlttSrc(void);
u32 TypeIcon_GetVARC(void);
u32 TypeIcon_GetAnim(void);
u32 CategoryIcon_GetChar(u32 category);
u32 CategoryIcon_GetPltt(u32 category);

}  // namespace QZ_NS

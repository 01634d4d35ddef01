// What the battle core uses of the effect handlers' helpers.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

u16 VoskTypePair_Make(u32 type1, u32 type2);
u32 VoskTypePair_GetType1(u16 pair);
u32 VoskTypePair_GetType2(u16 pair);
BOOL Condition_IsPassedByBatonPass(u32 condition);

} // namespace QZ_NS

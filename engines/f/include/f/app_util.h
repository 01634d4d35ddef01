// Small helpers the screens share: the standard fade in or out, and a
// count changed by the repeated keys.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// 0 fades in, 1 out.
void App_StartScreenFade(u32 fadeOut, u32 heapId);
// Up +1 and Down -1 wrap between 1 and the maximum, Left -10 and Right +10
// stop there; 1 when Up or Right changed it, 2 for Down or Left, else 0.
u32 sub_0208C15C(s16 *count, u16 maximum);

}  // namespace QZ_NS

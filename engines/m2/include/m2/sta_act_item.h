// The stage's item use.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct StaActingWork;

void StaActing_UseItem(StaActingWork *work, u8 slot);
u32 StaActing_IsUsingItem(StaActingWork *work);

} // namespace QZ_NS

// The battle's setup, client and position services: who is where, on
// which side, and what the setup says.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

BOOL IsAllyVrenID(u32 battlerA, u32 battlerB);

} // namespace QZ_NS

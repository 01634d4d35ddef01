// The battle match cards and the team list shown over the match screens.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// The stars a record earns by its wins alone: 0 to 5.
u32 WifiBattleMatchView_GetStarCount(u32 battles, u32 wins, u32 losses);

} // namespace QZ_NS

// The battle match cards and the team list shown over the match screens.
#include "m2/wifibattlematch_view.h"

namespace QZ_NS {

u32 WifiBattleMatchView_GetStarCount(u32, u32 wins, u32) {
  if (wins >= 1000) return 5;
  if (wins >= 500) return 4;
  if (wins >= 200) return 3;
  if (wins >= 100) return 2;
  if (wins >= 50) return 1;
  return 0;
}

} // namespace QZ_NS

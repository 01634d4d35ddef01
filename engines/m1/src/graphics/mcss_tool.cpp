// The loaders of creature and trainer multi-cell sprites, and the spotted
// species' spot shapes, painted into its texture as it loads.
#include "m1/mcss.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/voskgra.h"

namespace QZ_NS {

QZ_MACHDATA static u8 sTorofeSpot0[106];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sTorofeSpot0", sTorofeSpot0, nullptr)
QZ_MACHDATA static u8 sTorofeSpot1[106];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sTorofeSpot1", sTorofeSpot1, nullptr)
QZ_MACHDATA static u8 sTorofeSpot2[104];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sTorofeSpot2", sTorofeSpot2, nullptr)
QZ_MACHDATA static u8 sTorofeSpot3[150];
QZ_ASSET(QZ_GAME_CODE, "mcss_tool_sTorofeSpot3", sTorofeSpot3, nullptr)

// A switch rather than a table of pointers, which would lie outside the
// machine's memory.
TorofeSpot TorofeSpotShape(u32 spot) {
  switch (spot) {
  case 0: return {sTorofeSpot0, sizeof sTorofeSpot0};
  case 1: return {sTorofeSpot1, sizeof sTorofeSpot1};
  case 2: return {sTorofeSpot2, sizeof sTorofeSpot2};
  default: return {sTorofeSpot3, sizeof sTorofeSpot3};
  }
}

} // namespace QZ_NS

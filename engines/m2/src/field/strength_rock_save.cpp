// The save block of boulders pushed into holes: the grid position where
// each of 80 boulders came to rest, all three coordinates 0x7FFF when empty.
#include "m2/save_blocks.h"

namespace QZ_NS {

enum : u32 { STRENGTH_ROCK_SLOTS = 80, STRENGTH_ROCK_EMPTY = 0x7FFF };

u32 StrengthRockSave_GetSize(void) { return 3 * STRENGTH_ROCK_SLOTS * sizeof(s16); }

void StrengthRockSave_Init(void *block) {
  s16 *v = (s16 *)block;
  for (u32 i = 0; i < 3 * STRENGTH_ROCK_SLOTS; i++) v[i] = (s16)STRENGTH_ROCK_EMPTY;
}

} // namespace QZ_NS

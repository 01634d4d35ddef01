// Least forms of the battle view's parts that the effect system calls, one
// per operation, until each part is built (its definition there then
// replaces the entry here).

#include "m2/btlv_effect_parts.h"

namespace QZ_NS {

// Stand in for the effect sounds: no sound to play.
void BtlvEffvm_PlaySEAt(BtlvEffvm *, s32, s32, s32, s32, s32, s32, s32, s32) {}
// Stand in for the effect sounds: no player to slide.
void BtlvEffvm_SlideSE(BtlvEffvm *, s32, s32, s32, s32, s32, s32, s32, s32, s32) {}

} // namespace QZ_NS

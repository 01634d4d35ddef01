// The fashion case's gift choices: the gift accessories (a ROM list of 39)
// and the 14 winnable backdrops.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

BOOL FashionCase_IsGiftAccessoryListFull(SaveData *save);
u32 FashionCase_RandomGiftAccessory(void);
BOOL FashionCase_HasAllBackdrops(SaveData *save);
// 0 (with the assertion) when none is missing.
u32 FashionCase_RandomMissingBackdrop(SaveData *save);

} // namespace QZ_NS

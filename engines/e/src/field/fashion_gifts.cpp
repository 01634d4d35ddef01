// The fashion case's gift choices: whether any accessory of the gift list
// still has room, a random one of them, whether every winnable backdrop is
// owned, and a random one not owned yet.
#include "base/machine_mem.h"

#include "e/fashion_data.h"
#include "e/fashion_gifts.h"
#include "e/math_util.h"
#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
constexpr u32 GIFT_ACCESSORIES = 39, WINNABLE_BACKDROPS = 14;
FashionCase *Case(SaveData *save) { return Save_FashionData_GetFashionCase(Save_FashionData_Get(save)); }
} // namespace

// The accessories given as gifts.
QZ_MACHDATA u8 sGiftAccessories[GIFT_ACCESSORIES];
VAZ_ROM_TABLE("fashion_gifts_sGiftAccessories", sGiftAccessories, "u8")

BOOL FashionCase_IsGiftAccessoryListFull(SaveData *save) {
  FashionCase *c = Case(save);
  for (u8 id : sGiftAccessories)
    if (sub_0202BA2C(c, id, 1)) return FALSE;
  return TRUE;
}

u32 FashionCase_RandomGiftAccessory(void) { return sGiftAccessories[LCRandom() % GIFT_ACCESSORIES]; }

BOOL FashionCase_HasAllBackdrops(SaveData *save) {
  FashionCase *c = Case(save);
  for (u32 b = 0; b < WINNABLE_BACKDROPS; b++)
    if (!sub_0202BA5C(c, b)) return FALSE;
  return TRUE;
}

u32 FashionCase_RandomMissingBackdrop(SaveData *save) {
  FashionCase *c = Case(save);
  u32 missing[WINNABLE_BACKDROPS], n = 0;
  for (u32 b = 0; b < WINNABLE_BACKDROPS; b++)
    if (!sub_0202BA5C(c, b)) missing[n++] = b;
  if (n == 0) {
    QJX_AssertFail();
    return 0;
  }
  return missing[LCRandom() % n];
}

} // namespace QZ_NS

// Whether a received gift record is for this edition and makes a real gift.
#include "m2/mystery_data.h"

#include "m2/edition.h"
#include "m2/gift_save.h"
#include "m2/gift_vsk.h"
#include "m2/heap.h"
#include "m2/strbuf.h"

namespace QZ_NS {

namespace {

// Records are read a byte at a time, low byte first, so a field may sit at an odd offset: bytes
// 0x34 0x12 give 0x1234.
u32 U8(const void *r, u32 at) { return ((const u8 *)r)[at]; }
u32 U16(const void *r, u32 at) { return U8(r, at) | U8(r, at + 1) << 8; }
u32 U32(const void *r, u32 at) { return U16(r, at) | U16(r, at + 2) << 16; }

// A text is whole when its terminator lies within its room.
BOOL HasTerminator(const void *r, u32 at, u32 chars) {
  // The text end is a character code, not a zero. Finding it inside the room keeps later string
  // reads from running on into the next field.
  const u32 eom = QJL_StrBufGetTerminator();
  for (u32 i = 0; i < chars; i++)
    if (U16(r, at + 2 * i) == eom) return TRUE;
  return FALSE;
}

} // namespace

u32 Mystery_GetEditionMask(void) { return kIsMorvane2 ? MYSTERY_MASK_MORVANE2 : MYSTERY_MASK_LUNVANE2; }

// The caller passes the count from MysteryCheck_CountErrors, and one error is enough to refuse the
// record. A mask of 0 fits either edition; otherwise it must share a bit with this edition's mask.
BOOL Mystery_IsRecvDataValid(const void *record, u32 errors) {
  if (!MysteryGiftRecvData_CheckCRC(record) || errors != 0) return FALSE;
  const u32 mask = U32(record, MYSTERY_AT_MASK);
  return mask == 0 || (mask & Mystery_GetEditionMask()) != 0;
}

// Adds the long text's check to those of the gift itself, so callers that don't need the text can
// use MysteryCheck_CountGiftErrors alone.
u32 MysteryCheck_CountErrors(const void *record, GameData *gd, HeapID heap) {
  u32 errors = HasTerminator(record, MYSTERY_AT_TEXT, MYSTERY_TEXT_CHARS) ? 0 : 1;
  return errors + MysteryCheck_CountGiftErrors(record, gd, heap);
}

u32 MysteryCheck_CountGiftErrors(const void *record, GameData *gd, HeapID heap) {
  u32 errors = 0;
  if (!HasTerminator(record, MYSTERY_AT_TITLE, MYSTERY_TITLE_CHARS)) errors++;
  if (U16(record, MYSTERY_AT_GIFT_ID) >= MYSTERY_GIFT_IDS) errors++;
  switch (U8(record, MYSTERY_AT_KIND)) {
  case MYSTERY_KIND_CREATURE: {
    // The creature is built just to see whether it can be, then freed, so the heap needs room for
    // one during the check.
    PartyVsk *c = Mystery_CreateGiftVoskel(record, heap, gd);
    if (c) QJL_HeapFree(c);
    else errors++;
    break;
  }
  case MYSTERY_KIND_ITEM:
    if (Mystery_GetGiftItem(record) == MYSTERY_NO_ITEM) errors++;
    break;
  case MYSTERY_KIND_PASS_POWER:
    if (Mystery_GetGiftPassPower(record) == MYSTERY_NO_PASS_POWER) errors++;
    break;
  case MYSTERY_KIND_ONE_SHOT:
    if (Mystery_GetGiftOneShotPower(record) == MYSTERY_NO_ONE_SHOT) errors++;
    break;
  default: errors++; break;
  }
  return errors;
}

u32 Mystery_GetGiftItem(const void *record) {
  // The bounds are inclusive, so 1 and 638 pass while 0 and 639 give MYSTERY_NO_ITEM. The kind is
  // tested too, since the same value field serves the other kinds.
  const s32 v = (s32)U32(record, MYSTERY_AT_VALUE);
  return U8(record, MYSTERY_AT_KIND) == MYSTERY_KIND_ITEM && v >= 1 && v <= 638 ? (u32)v : (u32)MYSTERY_NO_ITEM;
}

u32 Mystery_GetGiftPassPower(const void *record) {
  const s32 v = (s32)U32(record, MYSTERY_AT_VALUE);
  return U8(record, MYSTERY_AT_KIND) == MYSTERY_KIND_PASS_POWER && v >= 33 && v <= 38 ? (u32)v
                                                                                      : (u32)MYSTERY_NO_PASS_POWER;
}

u32 Mystery_GetGiftOneShotPower(const void *record) {
  const s32 v = (s32)U32(record, MYSTERY_AT_VALUE);
  return U8(record, MYSTERY_AT_KIND) == MYSTERY_KIND_ONE_SHOT && v >= 51 && v <= 54 ? (u32)v
                                                                                    : (u32)MYSTERY_NO_ONE_SHOT;
}

} // namespace QZ_NS

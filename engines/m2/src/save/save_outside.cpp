// The outside save. Both gift copies carry the same contents after a save;
// the copy that was broken is written first, so a good copy stays on the
// card until the second write has finished. A write that ends in failure
// stops the save there and is reported, never counted as written.
#include "m2/save_outside.h"

#include <cstdio>
#include <cstring>

#include "m2/gift_save.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/random.h"
#include "m2/save_data.h"
#include "m2/services.h"

namespace QZ_NS {

enum : u32 {
  SLEEP_OUTSIDE_SAVE = 128,
  RESET_OUTSIDE_SAVE = 2,
  STEP_FAILED = 7,
  GIFT_HEAD_BYTES = 256,
  GIFT_CARD_BYTES = 3 * MYSTERY_GIFT_CARD_SIZE,
};

enum AreaState { AREA_ABSENT, AREA_BROKEN, AREA_GOOD };

// An area that could not be read, or whose magic differs, is absent; its
// length field is ignored and set to the area's own.
static AreaState Judge(BOOL read, SaveOutsideHeader *h, const u8 *data, u16 length) {
  h->length = length;
  if (!read || h->magic != SAVE_OUTSIDE_MAGIC) return AREA_ABSENT;
  return getCRC16(data, length) == h->crc ? AREA_GOOD : AREA_BROKEN;
}

static void SealHeader(SaveOutsideHeader *h, const u8 *data, u16 length) {
  h->magic = SAVE_OUTSIDE_MAGIC;
  h->counter++;
  h->crc = getCRC16(data, length);
  h->length = length;
}

SaveOutside *SaveOutside_Load(HeapID heap) {
  auto *o = (SaveOutside *)QJL_HeapAlloc(heap, sizeof(SaveOutside), TRUE);
  auto *b = (SaveOutsideGiftArea *)QJL_HeapAlloc(heap, sizeof(SaveOutsideGiftArea), TRUE);
  const BOOL readA = BackupSystem_Read(SAVE_OUTSIDE_GIFT_A, &o->gifts, sizeof o->gifts) == 1;
  const BOOL readB = BackupSystem_Read(SAVE_OUTSIDE_GIFT_B, b, sizeof *b) == 1;
  const BOOL readKeys = BackupSystem_Read(SAVE_OUTSIDE_KEYS, &o->keys, sizeof o->keys) == 1;
  const AreaState a = Judge(readA, &o->gifts.header, o->gifts.data, SAVE_OUTSIDE_GIFT_DATA);
  const AreaState bs = Judge(readB, &b->header, b->data, SAVE_OUTSIDE_GIFT_DATA);
  const AreaState k = Judge(readKeys, &o->keys.header, o->keys.data, SAVE_OUTSIDE_KEY_DATA);

  enum { NONE, COPY_A, COPY_B } chosen = NONE;
  if (a == AREA_ABSENT && bs == AREA_ABSENT) {
    o->giftState = SAVE_OUTSIDE_GIFTS_NORMAL;
  } else if (bs == AREA_ABSENT) {
    if (a == AREA_BROKEN) o->giftState = SAVE_OUTSIDE_GIFTS_BROKEN;
    else chosen = COPY_A;
  } else if (a == AREA_ABSENT) {
    if (bs == AREA_BROKEN) o->giftState = SAVE_OUTSIDE_GIFTS_BROKEN;
    else chosen = COPY_B;
  } else if (a == AREA_BROKEN && bs == AREA_BROKEN) {
    o->giftState = SAVE_OUTSIDE_GIFTS_BROKEN;
  } else if (a == AREA_BROKEN) {
    chosen = COPY_B;
    o->giftState = SAVE_OUTSIDE_GIFTS_A_BROKEN;
  } else if (bs == AREA_BROKEN) {
    chosen = COPY_A;
    o->giftState = SAVE_OUTSIDE_GIFTS_B_BROKEN;
  } else {
    const u32 ca = o->gifts.header.counter, cb = b->header.counter;
    // A counter of 0 against 0xFFFFFFFF has wrapped and is the newer.
    chosen = ca >= cb || (ca == 0 && cb == 0xFFFFFFFF) ? COPY_A : COPY_B;
  }
  if (a == AREA_BROKEN) std::fprintf(stderr, "qzport: the outside save's gift copy A fails its checksum\n");
  if (bs == AREA_BROKEN) std::fprintf(stderr, "qzport: the outside save's gift copy B fails its checksum\n");

  auto *keyData = (KeySystemData *)o->keys.data;
  if (k == AREA_ABSENT) {
    KeySystemData_Init(keyData);
  } else if (k == AREA_BROKEN) {
    std::fprintf(stderr, "qzport: the outside save's key area fails its checksum: fresh key data\n");
    o->keysBroken = 1;
    KeySystemData_Init(keyData);
  } else {
    o->keysLoaded = 1;
  }

  if (chosen == COPY_B) std::memcpy(&o->gifts, b, sizeof o->gifts);
  QJL_HeapFree(b);
  if (chosen == NONE) {
    std::memset(&o->gifts, 0, sizeof o->gifts);
    mgEncryptData(o->gifts.data, MYSTERY_GIFT_KIND_OUTSIDE);
  } else {
    o->giftsLoaded = 1;
  }
  return o;
}

void SaveOutside_Free(SaveOutside *outside) { QJL_HeapFree(outside); }

void SaveOutside_StartSave(SaveOutside *o) {
  o->saveStep = 0;
  o->failed = 0;
  o->copy = o->giftState == SAVE_OUTSIDE_GIFTS_B_BROKEN ? 1 : 0;
  SealHeader(&o->gifts.header, o->gifts.data, SAVE_OUTSIDE_GIFT_DATA);
  SealHeader(&o->keys.header, o->keys.data, SAVE_OUTSIDE_KEY_DATA);
  GCTX_HIDBlockSleep(SLEEP_OUTSIDE_SAVE);
  GCTX_HIDBlockSoftReset(RESET_OUTSIDE_SAVE);
}

static void EndSave(void) {
  GCTX_HIDUnblockSoftReset(RESET_OUTSIDE_SAVE);
  GCTX_HIDUnblockSleep(SLEEP_OUTSIDE_SAVE);
}

// A failed write ends the save at once: a gift copy it went to now counts as
// the broken one, so the next save rewrites it first, and the other copy is
// left as it is on the card.
static u32 Fail(SaveOutside *o, BOOL giftCopy) {
  if (giftCopy) {
    o->giftState = o->copy ? SAVE_OUTSIDE_GIFTS_B_BROKEN : SAVE_OUTSIDE_GIFTS_A_BROKEN;
  } else {  // both gift copies were written before the keys
    o->giftState = SAVE_OUTSIDE_GIFTS_NORMAL;
    o->giftsLoaded = 1;
  }
  std::fprintf(stderr, "qzport: the outside save's %s could not be written\n",
               !giftCopy ? "key area" : o->copy ? "gift copy B" : "gift copy A");
  o->failed = 1;
  o->saveStep = STEP_FAILED;
  EndSave();
  return SAVE_OUTSIDE_FAILED;
}

u32 SaveOutside_Save(SaveOutside *o) {
  switch (o->saveStep) {
  case 0:
  case 2:
    o->handle = (u16)BackupSystem_WriteStart(o->copy ? SAVE_OUTSIDE_GIFT_B : SAVE_OUTSIDE_GIFT_A, &o->gifts,
                                             sizeof o->gifts);
    o->saveStep++;
    break;
  case 1:
  case 3:
  case 5: {
    BOOL ok = FALSE;
    if (BackupSystem_FinishWrite((s32)o->handle, &ok) != 1) break;
    if (!ok) return Fail(o, o->saveStep != 5);
    o->copy ^= 1;
    o->saveStep++;
    break;
  }
  case 4:
    o->handle = (u16)BackupSystem_WriteStart(SAVE_OUTSIDE_KEYS, &o->keys, sizeof o->keys);
    o->saveStep = 5;
    break;
  case 6:
    o->giftState = SAVE_OUTSIDE_GIFTS_NORMAL;
    o->giftsLoaded = 1;
    EndSave();
    return SAVE_OUTSIDE_DONE;
  default:
    return SAVE_OUTSIDE_FAILED;
  }
  return SAVE_OUTSIDE_WRITING;
}

u32 SaveOutside_IsGiftsLoaded(SaveOutside *o) { return o->giftsLoaded; }
u32 SaveOutside_IsGiftsBroken(SaveOutside *o) { return o->giftState == SAVE_OUTSIDE_GIFTS_BROKEN; }
void *SaveOutside_GetGifts(SaveOutside *o) { return o->gifts.data; }
u32 SaveOutside_IsKeysLoaded(SaveOutside *o) { return o->keysLoaded; }
u32 SaveOutside_IsKeysBroken(SaveOutside *o) { return o->keysBroken; }
void *SaveOutside_GetKeyData(SaveOutside *o) { return o->keys.data; }

void SaveOutside_CopyGiftsToSave(SaveOutside *o, SaveControl *save) {
  u8 *block = (u8 *)SaveControl_GetBlockPtr(save, SAVE_BLOCK_MYSTERY_GIFT);
  mgDecryptData(block, MYSTERY_GIFT_KIND_MAIN);
  mgDecryptData(o->gifts.data, MYSTERY_GIFT_KIND_OUTSIDE);
  std::memcpy(block, o->gifts.data, GIFT_HEAD_BYTES);
  std::memcpy(block + GIFT_HEAD_BYTES, o->gifts.data + GIFT_HEAD_BYTES, GIFT_CARD_BYTES);
  mgEncryptData(block, MYSTERY_GIFT_KIND_MAIN);
  mgEncryptData(o->gifts.data, MYSTERY_GIFT_KIND_OUTSIDE);
}

void SaveOutside_CopyKeysToSave(SaveOutside *o, SaveControl *save) {
  KeyInfoSave_Copy(getKeyInfoSaveBlk(save), KeySystemData_GetKeyInfo((KeySystemData *)o->keys.data));
}

static void EraseRange(HeapID heap, u32 offset, u32 size) {
  u8 *ff = (u8 *)QJL_HeapAlloc(heap, size, FALSE);
  std::memset(ff, 0xFF, size);
  if (!BackupSystem_WriteWait(offset, ff, size))
    std::fprintf(stderr, "qzport: the outside save could not be erased\n");
  QJL_HeapFree(ff);
}

void SaveOutside_Erase(HeapID heap) { EraseRange(heap, SAVE_OUTSIDE_GIFT_A, SAVE_OUTSIDE_ERASE_ALL); }
void SaveOutside_EraseKeys(HeapID heap) { EraseRange(heap, SAVE_OUTSIDE_KEYS, SAVE_OUTSIDE_ERASE_KEYS); }

} // namespace QZ_NS

// The mystery gift store. Every operation works on the plain store and
// scrambles it again with a fresh key before it returns, so the store is
// never left plain in memory between calls.
#include "os/os_tick.h"

#include "m2/gift_save.h"
#include "m2/save_outside.h"

#include <cstring>

#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_blocks.h"
#include "m2/save_control.h"
#include "m2/services.h"

namespace QZ_NS {

// Stores gift cards in numbered slots together with one bit per received id. The id bits start the
// store, the cards begin at byte 256, and the last four bytes hold a 16-bit sum and a 16-bit key.
// An accessor points at a store in the main save, in the outside save or in a buffer of its own,
// and its kind picks the size and card count. Operations unscramble through Open, work by index
// and scramble through Close; saving goes to whichever save the store came from.
enum : u32 {
  CARDS_AT = 256,
  CARD_KIND_AT = 179,
  CARD_FLAGS_AT = 180,
  CARD_DELIVERED = 1u << 1,
  OVL_OUTSIDE_SAVE = 331,
  RECV_CRC_AT = 718,
};

static u32 StoreSize(u32 kind) { return kind == MYSTERY_GIFT_KIND_MAIN ? MYSTERY_GIFT_MAIN_SIZE : MYSTERY_GIFT_OUTSIDE_SIZE; }
static u32 CardMax(u32 kind) { return kind == MYSTERY_GIFT_KIND_MAIN ? MYSTERY_GIFT_MAIN_CARDS : MYSTERY_GIFT_OUTSIDE_CARDS; }

static u16 Sum16(const u8 *p, u32 n) {
  u32 sum = 0;
  for (u32 i = 0; i < n; i++) sum += p[i];
  return (u16)sum;
}

void ScrambleWithSumKey(void *store, u32 n) {
  u8 *s = (u8 *)store;
  const u32 first = OS_GetVBlankCount();
  const u32 second = OS_GetVBlankCount();
  // The shifted first count overlaps the second: with both at 0x0102, 0x10200 | 0x0102 is 0x10302,
  // cut to the key 0x0302.
  u16 key = (u16)(first << 8 | second);
  if (key == 0) key = 1;
  // Summed while the data is still plain, and without the four trailing bytes.
  const u16 sum = Sum16(s, n - 4);
  std::memcpy(s + n - 2, &key, 2);
  std::memcpy(s + n - 4, &sum, 2);
  decryptData(s, n - 4, (u32)key << 16 | sum);
}

void UnscrambleWithSumKey(void *store, u32 n) {
  u8 *s = (u8 *)store;
  u32 seed;
  // Reads sum and key as one word. With sum 0x1234 and key 0x0302 the bytes 34 12 02 03 give
  // 0x03021234 on a little-endian host, the seed used to scramble. This relies on decryptData
  // undoing itself with the same seed.
  std::memcpy(&seed, s + n - 4, 4);
  decryptData(s, n - 4, seed);
  std::memset(s + n - 2, 0, 2);
}

void mgEncryptData(void *store, u32 kind) { ScrambleWithSumKey(store, StoreSize(kind)); }
void mgDecryptData(void *store, u32 kind) { UnscrambleWithSumKey(store, StoreSize(kind)); }

u32 MysteryGiftSaveData_GetSize(void) { return MYSTERY_GIFT_MAIN_SIZE; }

void MysteryGiftSaveData_Init(void *block) {
  std::memset(block, 0, MYSTERY_GIFT_MAIN_SIZE);
  mgEncryptData(block, MYSTERY_GIFT_KIND_MAIN);
}

// Every operation opens the store, works on it and closes it again with a
// fresh key before it returns.
static void Open(MysteryGiftSave *a) { mgDecryptData(a->store, a->kind); }
// Pairs with exactly one Open. Functions that call Open must not be nested: a second Open would
// run decryptData over plain data with the key already cleared.
static void Close(MysteryGiftSave *a) { mgEncryptData(a->store, a->kind); }
static u8 *CardAt(MysteryGiftSave *a, u32 i) { return a->store + CARDS_AT + i * MYSTERY_GIFT_CARD_SIZE; }
// Kinds 1 to 4 count as used, so a zeroed slot is free.
static bool Used(MysteryGiftSave *a, u32 i) { return MysteryGift_IsValidKind(CardAt(a, i)[CARD_KIND_AT]); }

MysteryGiftSave *mysteryGiftBlock(SaveControl *control, u32 mode, HeapID heap) {
  auto *accessor = (MysteryGiftSave *)QJL_HeapAlloc(heap, sizeof(MysteryGiftSave), TRUE);
  MysteryGiftSave_Load(accessor, control, mode, heap);
  return accessor;
}

void MysteryGiftSave_Load(MysteryGiftSave *accessor, SaveControl *control, u32 mode, HeapID heap) {
  std::memset(accessor, 0, sizeof *accessor);
  // The outside save is taken only with mode 1 and no save data present; other cases use the block
  // inside the save control.
  if (mode != 1 || SaveControl_IsDataAlreadyPresent(control)) {
    accessor->store = (u8 *)SaveControl_GetBlockPtr(control, SAVE_BLOCK_MYSTERY_GIFT);
    accessor->kind = MYSTERY_GIFT_KIND_MAIN;
    return;
  }
  accessor->kind = MYSTERY_GIFT_KIND_OUTSIDE;
  QJL_OvlLoad(OVL_OUTSIDE_SAVE);
  accessor->outside = SaveOutside_Load(heap);
  u8 *gifts = accessor->outside ? (u8 *)SaveOutside_GetGifts(accessor->outside) : nullptr;
  if (!gifts) {
    // The outside save could not be read: work on an empty store of our
    // own rather than on nothing; there is then nowhere to write it.
    if (accessor->outside) SaveOutside_Free(accessor->outside);
    accessor->outside = nullptr;
    QJL_OvlUnload(OVL_OUTSIDE_SAVE);
    gifts = (u8 *)QJL_HeapAlloc(heap, MYSTERY_GIFT_OUTSIDE_SIZE, TRUE);
    accessor->store = gifts;
    mgEncryptData(gifts, MYSTERY_GIFT_KIND_OUTSIDE);
    return;
  }
  accessor->store = gifts;
  // Without loaded gifts the buffer starts as an empty store, scrambled because the first Open
  // will unscramble it.
  if (!SaveOutside_IsGiftsLoaded(accessor->outside)) {
    std::memset(gifts, 0, MYSTERY_GIFT_OUTSIDE_SIZE);
    mgEncryptData(gifts, MYSTERY_GIFT_KIND_OUTSIDE);
  }
}

void MysteryGiftSave_Unload(MysteryGiftSave *accessor) {
  // A main store is left alone, since it belongs to the save control. Clearing the accessor below
  // makes a second unload do nothing.
  if (accessor->kind == MYSTERY_GIFT_KIND_OUTSIDE && accessor->store) {
    if (accessor->outside) {
      SaveOutside_Free(accessor->outside);
      QJL_OvlUnload(OVL_OUTSIDE_SAVE);
    } else {
      QJL_HeapFree(accessor->store);
    }
  }
  std::memset(accessor, 0, sizeof *accessor);
}

// For accessors from mysteryGiftBlock; one filled by MysteryGiftSave_Load in the caller's own
// memory takes MysteryGiftSave_Unload instead.
void MysteryGiftSave_Free(MysteryGiftSave *accessor) {
  MysteryGiftSave_Unload(accessor);
  QJL_HeapFree(accessor);
}

u32 MysteryGiftSave_GetKind(const MysteryGiftSave *accessor) { return accessor->kind; }
u32 MysteryGiftSave_GetCardMax(const MysteryGiftSave *accessor) { return CardMax(accessor->kind); }
BOOL MysteryGift_IsValidKind(u32 kind) { return kind >= 1 && kind <= 4; }

BOOL MysteryGiftSave_AddCard(MysteryGiftSave *accessor, const void *card) {
  Open(accessor);
  BOOL added = FALSE;
  // Takes the lowest free slot. The card needs a kind from 1 to 4, or its slot would still count
  // as free.
  for (u32 i = 0; i < CardMax(accessor->kind) && !added; i++) {
    if (Used(accessor, i)) continue;
    std::memcpy(CardAt(accessor, i), card, MYSTERY_GIFT_CARD_SIZE);
    added = TRUE;
  }
  Close(accessor);
  return added;
}

BOOL MysteryGiftSave_GetCard(MysteryGiftSave *accessor, u32 i, void *out) {
  Open(accessor);
  const BOOL got = i < CardMax(accessor->kind) && Used(accessor, i);
  if (got) std::memcpy(out, CardAt(accessor, i), MYSTERY_GIFT_CARD_SIZE);
  Close(accessor);
  return got;
}

void MysteryGiftSave_RemoveCard(MysteryGiftSave *accessor, u32 i) {
  Open(accessor);
  const u32 max = CardMax(accessor->kind);
  if (i < max) {
    // Closes the gap: with max 12 and i 9, 12 - 1 - 9 = 2 cards move from slots 10 and 11 to 9 and
    // 10, and slot 11 is cleared. Removing the last slot moves nothing.
    std::memmove(CardAt(accessor, i), CardAt(accessor, i + 1), (max - 1 - i) * MYSTERY_GIFT_CARD_SIZE);
    std::memset(CardAt(accessor, max - 1), 0, MYSTERY_GIFT_CARD_SIZE);
  }
  Close(accessor);
}

void MysteryGiftSave_SwapCards(MysteryGiftSave *accessor, u32 i, u32 j) {
  Open(accessor);
  const u32 max = CardMax(accessor->kind);
  if (i < max && j < max && Used(accessor, i) && Used(accessor, j)) {
    u8 t[MYSTERY_GIFT_CARD_SIZE];
    std::memcpy(t, CardAt(accessor, i), sizeof t);
    std::memcpy(CardAt(accessor, i), CardAt(accessor, j), sizeof t);
    std::memcpy(CardAt(accessor, j), t, sizeof t);
  }
  Close(accessor);
}

// How many of the slots are used.
static u32 CountUsed(MysteryGiftSave *accessor) {
  Open(accessor);
  u32 n = 0;
  for (u32 i = 0; i < CardMax(accessor->kind); i++) n += Used(accessor, i) ? 1 : 0;
  Close(accessor);
  return n;
}

BOOL MysteryGiftSave_HasFreeSlot(MysteryGiftSave *accessor) { return CountUsed(accessor) < CardMax(accessor->kind); }
BOOL MysteryGiftSave_HasAnyCard(MysteryGiftSave *accessor) { return CountUsed(accessor) != 0; }

BOOL MysteryGiftSave_IsSlotUsed(MysteryGiftSave *accessor, u32 i) {
  Open(accessor);
  const BOOL used = i < CardMax(accessor->kind) && Used(accessor, i);
  Close(accessor);
  return used;
}

BOOL MysteryGiftSave_IsCardDelivered(MysteryGiftSave *accessor, u32 i) {
  Open(accessor);
  const BOOL delivered = i < CardMax(accessor->kind) && (CardAt(accessor, i)[CARD_FLAGS_AT] & CARD_DELIVERED) != 0;
  Close(accessor);
  return delivered;
}

void MysteryGiftSave_SetCardDelivered(MysteryGiftSave *accessor, u32 i) {
  Open(accessor);
  if (i < CardMax(accessor->kind)) CardAt(accessor, i)[CARD_FLAGS_AT] |= CARD_DELIVERED;
  Close(accessor);
}

BOOL MysteryGiftSave_IsIdReceived(MysteryGiftSave *accessor, u32 id) {
  Open(accessor);
  // Id 77 is bit 5 of byte 9. The bits must end before the cards at byte 256, so MYSTERY_GIFT_IDS
  // may not pass 2048.
  const BOOL got = id < MYSTERY_GIFT_IDS && (accessor->store[id / 8] >> (id & 7) & 1) != 0;
  Close(accessor);
  return got;
}

void MysteryGiftSave_SetIdReceived(MysteryGiftSave *accessor, u32 id) {
  Open(accessor);
  // MysteryGiftSave_RemoveCard does not touch these bits, so an id stays received after its card
  // has gone.
  if (id < MYSTERY_GIFT_IDS) accessor->store[id / 8] |= (u8)(1u << (id & 7));
  Close(accessor);
}

BOOL MysteryGiftRecvData_CheckCRC(const void *data) {
  const u8 *d = (const u8 *)data;
  u16 stored;
  std::memcpy(&stored, d + RECV_CRC_AT, 2);
  // The CRC covers bytes 0 to 717 and sits right behind them.
  return stored == getCRC16(d, RECV_CRC_AT);
}

void MysteryGiftSave_StartSave(MysteryGiftSave *accessor, GameData *gameData) {
  if (accessor->kind == MYSTERY_GIFT_KIND_MAIN)
    GameData_StartSave(gameData);
  else if (accessor->outside)
    SaveOutside_StartSave(accessor->outside);
}

u32 MysteryGiftSave_SaveStep(MysteryGiftSave *accessor, GameData *gameData) {
  if (accessor->kind == MYSTERY_GIFT_KIND_MAIN) return GameData_UpdateSave(gameData);
  // With no outside save there is nowhere to write, so a caller stepping the save is told at once
  // that it is done.
  if (!accessor->outside) return SAVE_STEP_DONE;
  switch (SaveOutside_Save(accessor->outside)) {
  case SAVE_OUTSIDE_DONE:
    return SAVE_STEP_DONE;
  case SAVE_OUTSIDE_FAILED:
    return SAVE_STEP_FAILED;
  default:
    return SAVE_STEP_CONTINUE;
  }
}

} // namespace QZ_NS

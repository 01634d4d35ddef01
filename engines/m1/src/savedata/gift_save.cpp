// The mystery gift cards. The data stays scrambled between calls: each
// operation opens it, works and scrambles it again under a new key.
#include "m1/gift_save.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_tick.h"

#include "m1/game_data.h"
#include "m1/save_control.h"
#include "m1/std.h"

namespace QZ_NS {

// Manages gift cards and received-id flags through a view that points either at the main save's
// block or at an outside save. The data begins with the id flags, goes on with the cards and ends
// with a checksum and key. Public operations unscramble it, work through the raw helpers and
// scramble it again, so the raw helpers must run only on opened data. Loading picks the source,
// unloading closes an outside one, and saving follows the kind of view.
enum : u32 {
  BLOCK_MYSTERY_GIFT = 34,
  CARDS_AT = MYSTERY_GIFT_IDS_SIZE,
  CARD_DELIVERED = 1u << 1,
  RECV_CRC_AT = MYSTERY_GIFT_RECV_SIZE - 2,
  // Two bytes of checksum, then two of key; the trailer itself stays unscrambled because opening
  // needs it.
  TRAILER_SIZE = 4,
};

QZ_MACHDATA char gift_save_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "gift_save_sFileName", gift_save_sFileName, "u8")

static u32 DataSize(u32 kind) { return kind == MYSTERY_GIFT_KIND_OUTSIDE ? MYSTERY_GIFT_OUTSIDE_SIZE : MYSTERY_GIFT_MAIN_SIZE; }

// A checksum of the plain bytes and a key from the V-blank count seed the
// stream; the key is never 0, so scrambled data never reads as plain.
void ScrambleTrailed(void *data, u32 body) {
  u8 *d = (u8 *)data;
  u16 key = (u16)(OS_GetVBlankCount() << 8 | OS_GetVBlankCount());
  if (key == 0) key = 1;
  // The sum has to be taken before decryptData changes the bytes. It is half of the seed, and the
  // stored copy lets UnscrambleTrailed rebuild that seed.
  const u16 sum = (u16)addUpDataStream(d, body);
  std::memcpy(d + body, &sum, 2);
  std::memcpy(d + body + 2, &key, 2);
  // The same routine with the same seed works both ways, here scrambling and in UnscrambleTrailed
  // restoring.
  decryptData(d, body, (u32)key << 16 | sum);
}

void UnscrambleTrailed(void *data, u32 body) {
  u8 *d = (u8 *)data;
  u16 sum, key;
  std::memcpy(&sum, d + body, 2);
  std::memcpy(&key, d + body + 2, 2);
  decryptData(d, body, (u32)key << 16 | sum);
  // Opened data is left with key 0. Opening it a second time would run the stream over plain
  // bytes, so each opening needs its own scrambling after it.
  std::memset(d + body + 2, 0, 2);
}

void mgEncryptData(void *data, u32 kind) { ScrambleTrailed(data, DataSize(kind) - TRAILER_SIZE); }
void mgDecryptData(void *data, u32 kind) { UnscrambleTrailed(data, DataSize(kind) - TRAILER_SIZE); }

u32 MysteryGiftSaveData_GetSize(void) { return MYSTERY_GIFT_MAIN_SIZE; }
void MysteryGiftSaveData_Init(void *block) {
  std::memset(block, 0, MYSTERY_GIFT_MAIN_SIZE);
  // Even empty data must be left scrambled, because the next operation begins by unscrambling.
  mgEncryptData(block, MYSTERY_GIFT_KIND_MAIN);
}

// The caller owns the view and gives it back with MysteryGiftSave_Free, which also closes an
// outside save.
MysteryGiftSave *mysteryGiftBlock(SaveControl *save, u32 mode, HeapID heap) {
  auto *view = (MysteryGiftSave *)QJL_HeapAllocate(heap, sizeof(MysteryGiftSave), TRUE, gift_save_sFileName, __LINE__);
  MysteryGiftSave_Load(view, save, mode, heap);
  return view;
}

void MysteryGiftSave_Load(MysteryGiftSave *view, SaveControl *save, u32 mode, HeapID heap) {
  std::memset(view, 0, sizeof *view);
  // The outside save is used only for MYSTERY_GIFT_LOAD_ANY when the main save has no data yet;
  // every other case takes the main block.
  if (mode != MYSTERY_GIFT_LOAD_ANY || SaveControl_IsDataAlreadyPresent(save)) {
    view->data = (u8 *)SaveControl_GetBlockPtr(save, BLOCK_MYSTERY_GIFT);
    view->kind = MYSTERY_GIFT_KIND_MAIN;
    return;
  }
  view->kind = MYSTERY_GIFT_KIND_OUTSIDE;
  view->outside = OutsideGiftSave_Open(heap);
  view->data = OutsideGiftSave_GetData(view->outside);
  // An outside save that did not load is started as empty scrambled data, so later operations can
  // open it like any other.
  if (!OutsideGiftSave_IsLoaded(view->outside)) {
    std::memset(view->data, 0, MYSTERY_GIFT_OUTSIDE_SIZE);
    mgEncryptData(view->data, MYSTERY_GIFT_KIND_OUTSIDE);
  }
}

// The main block belongs to the save and is not released. Clearing the view drops its pointers, so
// unloading again closes nothing.
void MysteryGiftSave_Unload(MysteryGiftSave *view) {
  if (view->kind == MYSTERY_GIFT_KIND_OUTSIDE && view->outside) OutsideGiftSave_Close(view->outside);
  std::memset(view, 0, sizeof *view);
}
void MysteryGiftSave_Free(MysteryGiftSave *view) {
  MysteryGiftSave_Unload(view);
  QJL_HeapFree(view);
}

u32 MysteryGiftSave_GetKind(const MysteryGiftSave *view) { return view->kind; }
u32 MysteryGiftSave_GetKindRaw(const MysteryGiftSave *view) { return view->kind; }
u32 MysteryGiftSave_GetCardMaxOf(u32 kind) {
  return kind == MYSTERY_GIFT_KIND_OUTSIDE ? MYSTERY_GIFT_OUTSIDE_CARDS : MYSTERY_GIFT_MAIN_CARDS;
}
u32 MysteryGiftSave_GetCardMax(const MysteryGiftSave *view) { return MysteryGiftSave_GetCardMaxOf(view->kind); }
u8 *MysteryGiftSave_GetData(MysteryGiftSave *view) { return view->data; }
void MysteryGiftSave_Encrypt(MysteryGiftSave *view) { mgEncryptData(view->data, view->kind); }
void MysteryGiftSave_Decrypt(MysteryGiftSave *view) { mgDecryptData(view->data, view->kind); }

// ---------------------------------------------------------------- on opened data

BOOL MysteryGift_IsValidKind(u32 kind) { return kind >= 1 && kind <= 3; }

// Null for an unknown kind or an index past the view's card limit, which differs between main and
// outside.
u8 *MysteryGiftSave_GetCardSlot(MysteryGiftSave *view, u32 i) {
  if (view->kind != MYSTERY_GIFT_KIND_MAIN && view->kind != MYSTERY_GIFT_KIND_OUTSIDE) return nullptr;
  return i < MysteryGiftSave_GetCardMax(view) ? view->data + CARDS_AT + i * MYSTERY_GIFT_CARD_SIZE : nullptr;
}
// A slot is used when its kind byte is 1-3, so zeroing a card is enough to free its slot.
BOOL MysteryGiftSave_IsSlotUsedRaw(MysteryGiftSave *view, u32 i) {
  const u8 *card = MysteryGiftSave_GetCardSlot(view, i);
  return card && MysteryGift_IsValidKind(card[MYSTERY_GIFT_CARD_KIND_AT]);
}
u8 *MysteryGiftSave_GetUsedCard(MysteryGiftSave *view, u32 i) {
  return MysteryGiftSave_IsSlotUsedRaw(view, i) ? MysteryGiftSave_GetCardSlot(view, i) : nullptr;
}
BOOL MysteryGiftSave_HasFreeSlotRaw(MysteryGiftSave *view) {
  for (u32 i = 0; i < MysteryGiftSave_GetCardMax(view); i++)
    if (!MysteryGiftSave_IsSlotUsedRaw(view, i)) return TRUE;
  return FALSE;
}
// Used cards move up over free slots, keeping their order.
void MysteryGiftSave_CompactCards(MysteryGiftSave *view) {
  const u32 max = MysteryGiftSave_GetCardMax(view);
  u32 to = 0;
  for (u32 from = 0; from < max; from++) {
    if (!MysteryGiftSave_IsSlotUsedRaw(view, from)) continue;
    // to never passes from, so a move cannot overwrite a card not yet visited. With slots 0, 2 and
    // 3 used, 2 goes to 1 and 3 to 2.
    if (to != from) std::memcpy(MysteryGiftSave_GetCardSlot(view, to), MysteryGiftSave_GetCardSlot(view, from), MYSTERY_GIFT_CARD_SIZE);
    to++;
  }
  // Clears the slots behind the last kept card, which may still hold copies of cards that moved
  // up.
  for (; to < max; to++) std::memset(MysteryGiftSave_GetCardSlot(view, to), 0, MYSTERY_GIFT_CARD_SIZE);
}

// ---------------------------------------------------------------- opened and closed again

// Runs `work` on the opened data and scrambles it again after.
template <class Work>
static auto Opened(MysteryGiftSave *view, Work work) {
  // work must use only the raw helpers, since a nested Opened would unscramble twice. It must also
  // return a value, which is why lambdas with nothing to report return 0; an early return inside
  // one still reaches the scrambling below.
  MysteryGiftSave_Decrypt(view);
  const auto result = work();
  MysteryGiftSave_Encrypt(view);
  return result;
}

BOOL MysteryGiftSave_GetCard(MysteryGiftSave *view, u32 i, void *out) {
  return Opened(view, [&]() -> BOOL {
    const u8 *card = MysteryGiftSave_GetUsedCard(view, i);
    // out is left untouched when the slot is free.
    if (card) std::memcpy(out, card, MYSTERY_GIFT_CARD_SIZE);
    return card != nullptr;
  });
}

BOOL MysteryGiftSave_AddCard(MysteryGiftSave *view, const void *card) {
  return Opened(view, [&]() -> BOOL {
    // Takes the first free slot, which may lie between used ones, and returns FALSE when there is
    // none.
    for (u32 i = 0; i < MysteryGiftSave_GetCardMax(view); i++)
      if (!MysteryGiftSave_IsSlotUsedRaw(view, i)) {
        std::memcpy(MysteryGiftSave_GetCardSlot(view, i), card, MYSTERY_GIFT_CARD_SIZE);
        return TRUE;
      }
    return FALSE;
  });
}

void MysteryGiftSave_RemoveCard(MysteryGiftSave *view, u32 i) {
  Opened(view, [&] {
    const u32 max = MysteryGiftSave_GetCardMax(view);
    if (i >= max) return 0;
    // Later cards move up one place, and source and target overlap, hence memmove. With max = 12
    // and i = 3, 8 cards move; for the last slot nothing does.
    std::memmove(MysteryGiftSave_GetCardSlot(view, i), MysteryGiftSave_GetCardSlot(view, i) + MYSTERY_GIFT_CARD_SIZE,
                 (max - 1 - i) * MYSTERY_GIFT_CARD_SIZE);
    // Without this the last card would stand in two slots after the move.
    std::memset(MysteryGiftSave_GetCardSlot(view, max - 1), 0, MYSTERY_GIFT_CARD_SIZE);
    return 0;
  });
}

BOOL MysteryGiftSave_HasFreeSlot(MysteryGiftSave *view) {
  return Opened(view, [&]() -> BOOL {
    return MysteryGiftSave_HasFreeSlotRaw(view);
  });
}
BOOL MysteryGiftSave_IsSlotUsed(MysteryGiftSave *view, u32 i) {
  return Opened(view, [&]() -> BOOL {
    return MysteryGiftSave_IsSlotUsedRaw(view, i);
  });
}
BOOL MysteryGiftSave_HasAnyCard(MysteryGiftSave *view) {
  return Opened(view, [&]() -> BOOL {
    for (u32 i = 0; i < MysteryGiftSave_GetCardMax(view); i++)
      if (MysteryGiftSave_IsSlotUsedRaw(view, i)) return TRUE;
    return FALSE;
  });
}

BOOL MysteryGiftSave_IsCardDelivered(MysteryGiftSave *view, u32 i) {
  return Opened(view, [&]() -> BOOL {
    const u8 *card = MysteryGiftSave_GetCardSlot(view, i);
    return card && (card[MYSTERY_GIFT_CARD_FLAGS_AT] & CARD_DELIVERED) != 0;
  });
}
void MysteryGiftSave_SetCardDelivered(MysteryGiftSave *view, u32 i) {
  Opened(view, [&] {
    // Sets bit 1 of the flags byte and keeps the others.
    if (u8 *card = MysteryGiftSave_GetCardSlot(view, i)) card[MYSTERY_GIFT_CARD_FLAGS_AT] |= CARD_DELIVERED;
    return 0;
  });
}

BOOL MysteryGiftSave_IsIdReceived(MysteryGiftSave *view, u32 id) {
  return Opened(view, [&]() -> BOOL {
    // Id 10 is bit 2 of byte 1; an id past the table reads as not received, and setting one
    // changes nothing.
    return id < MYSTERY_GIFT_IDS && (view->data[id / 8] >> (id % 8) & 1);
  });
}
void MysteryGiftSave_SetIdReceived(MysteryGiftSave *view, u32 id) {
  Opened(view, [&] {
    if (id < MYSTERY_GIFT_IDS) view->data[id / 8] |= (u8)(1u << (id % 8));
    return 0;
  });
}
void MysteryGiftSave_GetReceivedFlags(MysteryGiftSave *view, u8 *out) {
  Opened(view, [&] {
    // Hands out a plain copy of the flags, as the data itself is scrambled again on return; out
    // needs MYSTERY_GIFT_IDS_SIZE bytes.
    std::memcpy(out, view->data, MYSTERY_GIFT_IDS_SIZE);
    return 0;
  });
}

void MysteryGiftSave_SwapCards(MysteryGiftSave *view, u32 a, u32 b) {
  Opened(view, [&] {
    // Both slots must hold cards; swapping with a free or out-of-range slot changes nothing.
    if (!MysteryGiftSave_IsSlotUsedRaw(view, a) || !MysteryGiftSave_IsSlotUsedRaw(view, b)) return 0;
    u8 held[MYSTERY_GIFT_CARD_SIZE];
    std::memcpy(held, MysteryGiftSave_GetCardSlot(view, a), sizeof held);
    // With a equal to b both pointers are the same slot, which memmove allows and memcpy does not.
    std::memmove(MysteryGiftSave_GetCardSlot(view, a), MysteryGiftSave_GetCardSlot(view, b), sizeof held);
    std::memcpy(MysteryGiftSave_GetCardSlot(view, b), held, sizeof held);
    return 0;
  });
}

// ---------------------------------------------------------------- received data and saving

BOOL MysteryGiftRecvData_CheckCRC(const void *data) {
  const u8 *d = (const u8 *)data;
  // The last two bytes hold the CRC, low byte first, and it covers everything before them.
  return (u16)(d[RECV_CRC_AT] | d[RECV_CRC_AT + 1] << 8) == getCRC16(d, RECV_CRC_AT);
}

void MysteryGiftSave_StartSave(MysteryGiftSave *view, GameData *gd) {
  if (view->kind == MYSTERY_GIFT_KIND_MAIN) GameData_StartSave(gd);
  else OutsideGiftSave_StartWrite(view->outside);
}
u32 MysteryGiftSave_SaveStep(MysteryGiftSave *view, GameData *gd) {
  if (view->kind == MYSTERY_GIFT_KIND_MAIN) return GameData_UpdateSave(gd);
  // Puts the outside writer's yes or no into the main save's terms: MYSTERY_GIFT_SAVE_DONE when it
  // reports true, otherwise 0. StartSave has to come first with the same view.
  return OutsideGiftSave_WriteStep(view->outside) ? (u32)MYSTERY_GIFT_SAVE_DONE : 0u;
}

}  // namespace QZ_NS

// Fuzz entry of the mystery gift store: the input's first 2708 bytes are
// block 34 as saved (scrambled), the next 720 a received gift. The block is
// worked through every operation, as the game's store and, by its first
// 872 bytes, as the outside storage; the received gift's CRC is checked.
#include <cstdint>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/gift_save.h"
#include "m1/std.h"

using namespace QZ_NS;

namespace {

u32 Work(MysteryGiftSave *v, const u8 *in, size_t size) {
  u32 sum = 0;
  u8 card[MYSTERY_GIFT_CARD_SIZE] = {};
  u8 ids[MYSTERY_GIFT_IDS_SIZE];
  for (u32 i = 0; i <= MYSTERY_GIFT_MAIN_CARDS; i++) {
    sum += MysteryGiftSave_GetCard(v, i, card) + MysteryGiftSave_IsSlotUsed(v, i) + MysteryGiftSave_IsCardDelivered(v, i);
    MysteryGiftSave_SetCardDelivered(v, i);
  }
  // Indices and ids from the input, out of range as often as not.
  for (size_t at = 0; at + 4 <= size && at < 64; at += 4) {
    const u32 a = in[at] % 16, b = in[at + 1] % 16, id = (u32)(in[at + 2] | in[at + 3] << 8) % 2100;
    MysteryGiftSave_SwapCards(v, a, b);
    MysteryGiftSave_SetIdReceived(v, id);
    sum += MysteryGiftSave_IsIdReceived(v, id);
    if (in[at] & 0x10) MysteryGiftSave_RemoveCard(v, b);
    card[MYSTERY_GIFT_CARD_KIND_AT] = (u8)(in[at + 1] % 5);
    sum += MysteryGiftSave_AddCard(v, card);
  }
  sum += MysteryGiftSave_HasFreeSlot(v) + MysteryGiftSave_HasAnyCard(v);
  MysteryGiftSave_GetReceivedFlags(v, ids);
  MysteryGiftSave_Decrypt(v);
  MysteryGiftSave_CompactCards(v);
  sum += MysteryGiftSave_HasFreeSlotRaw(v) + (MysteryGiftSave_GetUsedCard(v, 0) != nullptr);
  MysteryGiftSave_Encrypt(v);
  return sum + ids[0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  initTableArea(0);  // the CRC table
  static u8 block[MYSTERY_GIFT_MAIN_SIZE];
  std::memset(block, 0, sizeof block);
  const size_t head = size < sizeof block ? size : sizeof block;
  if (head) std::memcpy(block, data, head);
  u32 sum = 0;
  MysteryGiftSave view = {block, MYSTERY_GIFT_KIND_MAIN, nullptr};
  sum += Work(&view, data, size);
  static u8 outside[MYSTERY_GIFT_OUTSIDE_SIZE];
  std::memcpy(outside, block, sizeof outside);
  view = {outside, MYSTERY_GIFT_KIND_OUTSIDE, nullptr};
  sum += Work(&view, data, size);
  u8 recv[MYSTERY_GIFT_RECV_SIZE] = {};
  if (size > head) std::memcpy(recv, data + head, size - head < sizeof recv ? size - head : sizeof recv);
  sum += MysteryGiftRecvData_CheckCRC(recv);
  asm volatile("" : : "r"(sum));  // the reads stay
  return 0;
}

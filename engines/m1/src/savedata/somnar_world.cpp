// The companion world's block: written by its synchronisation, read by the
// field, the boxes and the title.
#include "m1/somnar_world.h"

#include <cstring>

#include "m1/save_control.h"

namespace QZ_NS {

// Keeps the state exchanged with a companion service: a sync date, one creature, item slots with
// counts, result records and a few small values. Setters mostly store what they get, while the
// item and result index getters turn out-of-range contents into an empty answer. The result index
// shares its byte with a flag, so each setter for that byte preserves the other's bits.
enum : u32 {
  BLOCK_SOMNAR_WORLD = 35,
  RESULT_EMPTY_WORD = 126,
  SOMNAR_ITEM_LAST = 626,
  ITEM_COUNT_MAX = 20,
  RESULT_INDEX_MASK = 0x7F,
  RESULT_FLAG = 0x80,
};

SomnarWorldSave *getSomnarWorldStuffAddress(SaveControl *save) {
  return (SomnarWorldSave *)SaveControl_GetBlockPtr(save, BLOCK_SOMNAR_WORLD);
}
u32 SomnarWorldSave_GetSize(void) { return SOMNAR_WORLD_SIZE; }

void SomnarWorldSave_Init(void *block) {
  std::memset(block, 0, SOMNAR_WORLD_SIZE);
  auto *s = (SomnarWorldSave *)block;
  // The empty state is not all zeros, so these markers must be written after the clear.
  s->syncDate = SOMNAR_NO_SYNC_DATE;
  s->lastResultId = 0xFFFFFFFF;
  // Only the first byte of each record marks it as empty; the rest stays zero.
  for (u8 *r : s->results) r[0] = RESULT_EMPTY_WORD;
  s->resultIndex = SOMNAR_RESULT_NONE;
}

u32 SomnarWorldSave_GetSyncDate(const SomnarWorldSave *block) { return block->syncDate; }
void SomnarWorldSave_SetSyncDate(SomnarWorldSave *block, u32 date) { block->syncDate = date; }
PartyVsk *SomnarWorldSave_GetVsk(SomnarWorldSave *block) { return &block->creature; }
void SomnarWorldSave_SetVsk(SomnarWorldSave *block, const PartyVsk *record) {
  // Copies the whole record. An overlapping source is allowed, such as the pointer
  // SomnarWorldSave_GetVsk returned.
  std::memmove(&block->creature, record, PARTYVSK_SIZE);
}
void SomnarWorldSave_SetVoskelAsleep(SomnarWorldSave *block, u32 asleep) { block->asleep = (u8)asleep; }
u32 SomnarWorldSave_IsVoskelAsleep(const SomnarWorldSave *block) { return block->asleep; }
void SomnarWorldSave_SetMode(SomnarWorldSave *block, u32 mode) { block->mode = (u8)mode; }
u32 SomnarWorldSave_GetMode(const SomnarWorldSave *block) { return block->mode; }
void SomnarWorldSave_SetIDShown(SomnarWorldSave *block, u32 id) { block->idShown = (u8)id; }
u32 SomnarWorldSave_GetIDShown(const SomnarWorldSave *block) { return block->idShown; }

u32 SomnarWorldSave_GetItem(const SomnarWorldSave *block, u32 slot) {
  // Items up to 626 are returned; a higher stored number reads as 0, as does a slot past the end.
  return slot < SOMNAR_ITEM_SLOTS && block->items[slot] <= SOMNAR_ITEM_LAST ? block->items[slot] : 0;
}
u32 SomnarWorldSave_GetItemCount(const SomnarWorldSave *block, u32 slot) {
  // A count over 20 is dropped, not capped: 20 reads as 20, but 21 reads as 0.
  return slot < SOMNAR_ITEM_SLOTS && block->counts[slot] <= ITEM_COUNT_MAX ? block->counts[slot] : 0;
}
// Does not apply the getters' limits; values are merely cut to 16 bits for the item and 8 for the
// count.
void SomnarWorldSave_SetItem(SomnarWorldSave *block, u32 slot, u32 item, u32 count) {
  if (slot >= SOMNAR_ITEM_SLOTS) return;
  block->items[slot] = (u16)item;
  block->counts[slot] = (u8)count;
}
void SomnarWorldSave_ClearItem(SomnarWorldSave *block, u32 slot) { SomnarWorldSave_SetItem(block, slot, 0, 0); }
u32 SomnarWorldSave_CountItems(const SomnarWorldSave *block) {
  u32 n = 0;
  // Counts the raw bytes, without the limit SomnarWorldSave_GetItemCount applies.
  for (u8 c : block->counts) n += c != 0;
  return n;
}

// The pointer leads into the block itself, so writes through it change the save data; an index
// past the end gives null.
u8 *SomnarWorldSave_GetResult(SomnarWorldSave *block, u32 index) {
  return index < SOMNAR_RESULTS ? block->results[index] : nullptr;
}
void SomnarWorldSave_SetResult(SomnarWorldSave *block, u32 index, const u8 *record) {
  if (index < SOMNAR_RESULTS) std::memmove(block->results[index], record, SOMNAR_RESULT_SIZE);
}
u32 SomnarWorldSave_GetLastResultID(const SomnarWorldSave *block) { return block->lastResultId; }
void SomnarWorldSave_SetLastResultID(SomnarWorldSave *block, u32 id) { block->lastResultId = id; }

static BOOL IsResultIndex(u32 index) { return index < SOMNAR_RESULTS || index == SOMNAR_RESULT_NONE; }
u32 SomnarWorldSave_GetResultIndex(const SomnarWorldSave *block) {
  // The low seven bits are the index and the top bit is the flag: 0x83 splits into index 3 and a
  // set flag.
  const u32 index = block->resultIndex & RESULT_INDEX_MASK;
  return IsResultIndex(index) ? index : SOMNAR_RESULT_NONE;
}
void SomnarWorldSave_SetResultIndex(SomnarWorldSave *block, u32 index) {
  // An index that is neither a valid slot nor the none marker is ignored. Otherwise the top bit is
  // carried over.
  if (IsResultIndex(index)) block->resultIndex = (u8)((block->resultIndex & RESULT_FLAG) | index);
}
BOOL SomnarWorldSave_GetFlag(const SomnarWorldSave *block) { return (block->resultIndex & RESULT_FLAG) != 0; }
void SomnarWorldSave_SetFlag(SomnarWorldSave *block, BOOL on) {
  block->resultIndex = (u8)((block->resultIndex & RESULT_INDEX_MASK) | (on ? (u32)RESULT_FLAG : 0u));
}
// Bit 10 is bit 2 of byte 1. There is no length to check against, so bytes must reach at least n /
// 8.
BOOL SomnarWorldSave_TestSpeciesFlag(const u8 *bytes, u32 n) { return (bytes[n / 8] >> (n % 8)) & 1; }

}  // namespace QZ_NS

// The handler state word and the work stack of effect command records.
#include "m2/btl_handler_state.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_handler_work.h"

namespace QZ_NS {

namespace {
// Packs the current handler scope into one word and keeps effect records on a byte stack beside
// it. Bits 0 to 9 hold the item, 10 to 18 the stack fill, 19 to 27 the fill at scope entry and 28
// to 30 the result flags. PushState returns the old word, which the caller must give back to
// PopState. PushWork and PopWork move the fill, so records have to come off in the reverse order
// of going on.
struct HandlerWorkSize {
  u8 type;
  u8 size;
};

enum : u32 {
  ITEM_MASK = 0x3FF,
  FILL_SHIFT = 10,
  FILL_MASK = 0x1FFu << FILL_SHIFT,
  PUSHED_SHIFT = 19,
  PUSHED_MASK = 0x1FFu << PUSHED_SHIFT,
  PREV_RESULT = 1u << 28,
  ANY_SUCCESS = 1u << 29,
  USED = 1u << 30,
  SCOPE_MASK = ITEM_MASK | PUSHED_MASK | PREV_RESULT | ANY_SUCCESS | USED,
};

// The program's own record layouts: a ROM row smaller than these would let
// a handler fill past its record into the next one.
constexpr u32 LayoutSize(u32 type) { return BtlHandlerWork_LayoutSize(type); }

u32 Fill(const BtlHandlerState *state) { return (state->word & FILL_MASK) >> FILL_SHIFT; }
void SetFill(BtlHandlerState *state, u32 fill) {
  state->word = (state->word & ~FILL_MASK) | (fill << FILL_SHIFT & FILL_MASK);
}
} // namespace

QZ_MACHDATA static HandlerWorkSize sHandlerWorkSizes[BTL_HANDLER_WORK_ROWS];
QZ_ASSET(QZ_GAME_CODE, "btl_handler_state_sHandlerWorkSizes", sHandlerWorkSizes, "u8*2")

u32 HandlerWork_RecordSize(u32 type) {
  for (const HandlerWorkSize &row : sHandlerWorkSizes) {
    if (row.type != type) continue;
    const u32 layout = LayoutSize(type);
    // PushWork takes a size of 0 as a refusal, as it does for a type with no row.
    if (row.size == 0 || layout == 0) return 0;
    // The larger size wins and is rounded up to a multiple of 4: a row of 13 over a layout of 12
    // gives 16.
    const u32 size = row.size > layout ? row.size : layout;
    return (size + 3) & ~3u;
  }
  return 0;
}

void InitState(BtlHandlerState *state) {
  state->word = 0;
  std::memset(state->stack, 0, sizeof(state->stack));
}

// A new scope starts with no item and no results; bit 31 and the fill stay.
u32 PushState(BtlHandlerState *state) {
  const u32 saved = state->word;
  const u32 fill = Fill(state);
  state->word = (state->word & ~SCOPE_MASK) | fill << PUSHED_SHIFT;
  return saved;
}

u32 PushStateUseItem(BtlHandlerState *state, u16 item) {
  const u32 saved = PushState(state);
  state->word |= item & ITEM_MASK;
  return saved;
}

// The fill comes back with the rest of the word, so records still on the stack from the inner
// scope are dropped.
void PopState(BtlHandlerState *state, u32 saved) { state->word = saved; }
u32 GetUseItemNo(const BtlHandlerState *state) { return state->word & ITEM_MASK; }
BOOL IsUsed(const BtlHandlerState *state) { return (state->word & USED) != 0; }
BOOL GetPrevResult(const BtlHandlerState *state) { return (state->word & PREV_RESULT) != 0; }
BOOL GetResult(const BtlHandlerState *state) { return (state->word & ANY_SUCCESS) != 0; }

// The previous-result flag follows the latest call, while the any-success flag stays set until the
// scope changes.
void SetResult(BtlHandlerState *state, BOOL success) {
  if (success)
    state->word |= PREV_RESULT | ANY_SUCCESS;
  else
    state->word &= ~PREV_RESULT;
  state->word |= USED;
}

BtlHandlerWorkHeader *PushWork(BtlHandlerState *state, u32 type, u32 userId) {
  const u32 size = HandlerWork_RecordSize(type);
  const u32 fill = Fill(state);
  if (size == 0 || fill + size > BTL_HANDLER_STACK) return nullptr;
  u8 *at = state->stack + fill;
  std::memset(at, 0, size);
  auto *header = reinterpret_cast<BtlHandlerWorkHeader *>(at);
  // Type in bits 0 to 7, user in 8 to 12, size from 13 up.
  header->bits = (type & 0xFF) | (userId & 0x1F) << 8 | size << 13;
  SetFill(state, fill + size);
  return header;
}

void PopWork(BtlHandlerState *state, BtlHandlerWorkHeader *record) {
  if (!record) return;
  const u8 *at = reinterpret_cast<const u8 *>(record);
  if (at < state->stack || at >= state->stack + BTL_HANDLER_STACK) return;
  const u32 size = BtlHandlerWork_Size(record);
  const u32 fill = Fill(state);
  // Pops the top record alone: offset 24 and size 16 need a fill of 40. With a fill of 56 another
  // record lies above, and the call does nothing.
  if (fill < size || (u32)(at - state->stack) + size != fill) return;
  SetFill(state, fill - size);
}

} // namespace QZ_NS

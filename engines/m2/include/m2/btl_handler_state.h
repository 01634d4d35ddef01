// The handler state: one packed word (the item in use, the work stack's
// fill, the fill at the last push, and the result bits of the commands run
// since then) and the 500-byte stack of effect command records that the
// handlers push, fill and run. One lives in the server flow.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  BTL_HANDLER_STACK = 500,
  BTL_HANDLER_WORK_TYPES = 60, // command types 0-59; 13 has none
  BTL_HANDLER_WORK_ROWS = 59,
};

struct BtlHandlerState {
  u32 word;
  u8 stack[BTL_HANDLER_STACK];
  u8 pad[8];
};
static_assert(sizeof(BtlHandlerState) == 512, "the handler state");

// The first word of every record: type in bits 0-7, the user's creature id
// in 8-12, the rounded size in 13-22, the pop-up bit 23, "only after a
// success" 24, "not if the user fainted" 25.
struct BtlHandlerWorkHeader {
  u32 bits;
};

static inline u32 BtlHandlerWork_Type(const BtlHandlerWorkHeader *h) { return h->bits & 0xFF; }
static inline u32 BtlHandlerWork_User(const BtlHandlerWorkHeader *h) { return (h->bits >> 8) & 0x1F; }
static inline u32 BtlHandlerWork_Size(const BtlHandlerWorkHeader *h) { return (h->bits >> 13) & 0x3FF; }

void InitState(BtlHandlerState *state);
u32 PushState(BtlHandlerState *state);
u32 PushStateUseItem(BtlHandlerState *state, u16 item);
void PopState(BtlHandlerState *state, u32 saved);
u32 GetUseItemNo(const BtlHandlerState *state);
BOOL IsUsed(const BtlHandlerState *state);
void SetResult(BtlHandlerState *state, BOOL success);
BOOL GetPrevResult(const BtlHandlerState *state);
BOOL GetResult(const BtlHandlerState *state);

// A cleared record of the type for the user, or none when the type has no
// size or the stack has no room: callers check before filling it.
BtlHandlerWorkHeader *PushWork(BtlHandlerState *state, u32 type, u32 userId);
// Releases the record only when it is the top one.
void PopWork(BtlHandlerState *state, BtlHandlerWorkHeader *record);

// The bytes a record of the type takes: the ROM row's size or the program's
// own layout, whichever is larger, rounded up to 4; 0 when it has none.
u32 HandlerWork_RecordSize(u32 type);

} // namespace QZ_NS

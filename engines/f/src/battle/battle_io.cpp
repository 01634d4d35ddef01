// The battlers' pending presentation commands. Acknowledgements come from
// other machines too, so a client or battler past the table is dropped.
#include "f/battle_io.h"

#include <cstdio>
#include <cstring>

#include "f/battle_context.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// Tracks which commands each battler still has to carry out, per client, as bytes where zero means
// a free slot. Enqueuing takes the first free slot, an acknowledgement zeroes the slot that holds
// the same byte, and the queue is empty once every byte of the table is zero.
u8 *Slots(BattleContext *ctx, u32 client, u32 battler) {
  if (client >= BATTLE_IO_CLIENTS || battler >= BATTLERS_MAX) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler command for client %u, battler %u: dropped\n", client,
                 battler);
    return nullptr;
  }
  return ctx->ioQueue[client][battler];
}

}  // namespace

void BattleIO_EnqueueVal(BattleContext *ctx, u32 client, u32 battler, u32 command) {
  u8 *slots = Slots(ctx, client, battler);
  if (!slots) return;
  for (u32 i = 0; i < BATTLE_IO_SLOTS; i++)
    if (slots[i] == 0) {
      slots[i] = (u8)command;
      return;
    }
  ErrorHandling_AssertFail();
}

void BattleIO_DequeueVal(BattleContext *ctx, u32 client, u32 battler, u32 command) {
  u8 *slots = Slots(ctx, client, battler);
  if (!slots) return;
  // Zero would match a free slot and pass for a real acknowledgement, so it is refused before the
  // search.
  if ((u8)command == 0) {
    ErrorHandling_AssertFail();
    return;
  }
  for (u32 i = 0; i < BATTLE_IO_SLOTS; i++)
    if (slots[i] == (u8)command) {
      slots[i] = 0;
      return;
    }
  ErrorHandling_AssertFail();
}

BOOL BattleIO_QueueIsEmpty(BattleContext *ctx) {
  const u8 *all = &ctx->ioQueue[0][0][0];
  for (u32 i = 0; i < sizeof ctx->ioQueue; i++)
    if (all[i]) return FALSE;
  // Restarting the count here makes the timeout measure one unbroken wait, not the whole battle.
  ctx->ioTimeout = 0;
  return TRUE;
}

void BattleIO_UpdateTimeout(BattleContext *ctx) {
  if (++ctx->ioTimeout > BATTLE_IO_TIMEOUT_FRAMES) CommManager_SetCommError(1);
}

void BattleIO_ClearBuffer(BattleContext *ctx, u32 battler) {
  if (battler < BATTLERS_MAX) std::memset(ctx->ioBuffer[battler], 0, BATTLE_IO_BUFFER_BYTES);
}

}  // namespace QZ_NS

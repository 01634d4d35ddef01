// The frame every display task shares: a context from the battle heap,
// the task's state from 0, and exactly one done for its command, on the
// ways out that end early too.
#include "f/battle_display.h"

#include <cstdio>
#include <cstring>

#include "f/battle_system.h"
#include "f/battler_channel.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/sys_task.h"

namespace QZ_NS {

void *BattleDisplay_NewTask(BattleSystem *sys, BattlerData *data, u32 commandId, u32 size) {
  auto *ctx = (BattleDisplayTask *)Heap_Alloc(HEAP_BATTLE, size);
  if (!ctx) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: command %u: no room for its display: done at once\n",
                 data->battler, commandId);
    BattleController_EmitClearCommand(sys, data->battler, commandId);
    return nullptr;
  }
  std::memset(ctx, 0, size);
  ctx->battleSystem = sys;
  ctx->battlerData = data;
  ctx->commandId = (u8)commandId;
  ctx->battler = data->battler;
  return ctx;
}

void BattleDisplay_StartTask(SysTaskFunc func, BattleDisplayTask *ctx, u32 priority) {
  if (SysTask_Start(func, ctx, priority)) return;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: command %u: no task for its display: done at once\n",
               ctx->battler, ctx->commandId);
  BattleController_EmitClearCommand(ctx->battleSystem, ctx->battler, ctx->commandId);
  Heap_Free(ctx);
}

void BattleDisplay_EndTask(SysTask *task, BattleDisplayTask *ctx) {
  BattleController_EmitClearCommand(ctx->battleSystem, ctx->battler, ctx->commandId);
  Heap_Free(ctx);
  SysTask_Done(task);
}

u32 BattleDisplay_Facing(u32 battlerType) { return (battlerType & 1) ? 2 : 0; }

}  // namespace QZ_NS

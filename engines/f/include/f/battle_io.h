// The battlers' pending presentation commands: each command sent to a
// battler waits in a slot until every machine that shows it has answered.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;

void BattleIO_EnqueueVal(BattleContext *ctx, u32 client, u32 battler, u32 command);
void BattleIO_DequeueVal(BattleContext *ctx, u32 client, u32 battler, u32 command);
// True when nothing is pending; the wait's frame count starts again.
BOOL BattleIO_QueueIsEmpty(BattleContext *ctx);
// One more frame of waiting; past 1800 the link is given up.
void BattleIO_UpdateTimeout(BattleContext *ctx);
void BattleIO_ClearBuffer(BattleContext *ctx, u32 battler);

}  // namespace QZ_NS

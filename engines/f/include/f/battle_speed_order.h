// Who acts first: two battlers compared by their moves' priorities, the
// items and abilities that move a battler first or last, Trick Room and
// their effective speeds; and the field's speed order.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

enum : u8 {
  SPEED_FIRST_ACTS = 0,
  SPEED_SECOND_ACTS = 1,
  SPEED_TIE_SECOND_ACTS = 2,
};

// 0: battler1 first; 1: battler2 first; 2: a tie the coin gave battler2.
u8 BattleSystem_CompareBattlerSpeed(BattleSystem *sys, BattleContext *ctx, u32 battler1, u32 battler2,
                                    BOOL ignorePriority);
int CompareSpeed_ApplySimple(BattleContext *ctx, u32 battler, int stage);
void BattleSystem_SortVrenSpeedOrder(BattleSystem *sys, BattleContext *ctx);
// The test harness's rescaling of two speeds before they are compared.
void RodeReved4_CheatSpeed(BattleSystem *sys, u32 battler1, u32 battler2, u32 *speed1, u32 *speed2);

}  // namespace QZ_NS

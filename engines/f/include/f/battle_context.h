// The rule state of a battle and its turn controller's step, as the battle
// record and the battle application reach them.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

// Parameter ids of BattleContext_Get and BattleContext_Set.
enum : u32 {
  BATTLE_CTX_PARTY_SLOT = 2,
  BATTLE_CTX_TURN_COUNT = 3,
  BATTLE_CTX_LEVEL_UP_MASK = 4,
  BATTLE_CTX_SAFARI_FLEE_STAGE = 5,
  BATTLE_CTX_FAINT_COUNT = 6,
  BATTLE_CTX_HP_LOST = 7,
};

BattleContext *BattleContext_New(BattleSystem *sys);
void BattleContext_Free(BattleContext *ctx);
// One step of the turn controller; nonzero once the battle has ended.
int BattleContext_Main(BattleSystem *sys, BattleContext *ctx);
u32 BattleContext_Get(BattleSystem *sys, BattleContext *ctx, u32 id, u32 battler);
void BattleContext_Set(BattleSystem *sys, BattleContext *ctx, u32 id, u32 battler, u32 value);
void BattleSystem_InitPartyOrder(BattleSystem *sys, BattleContext *ctx);

}  // namespace QZ_NS

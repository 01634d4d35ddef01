// A move's pending side effects and the subscripts that carry them out,
// who faced each enemy (for experience), and the enemy trainer's words.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleContext;
struct BattleSystem;

enum : u32 {
  BATTLE_SIDE_EFFECTS = 145,
};

// Whether the pending secondary effect (or, with none, the ability's)
// applies now; when one was taken its subscript goes to `subscript`.
BOOL BattleSystem_TriggerSecondaryEffect(BattleSystem *sys, BattleContext *ctx, u32 *subscript);
// Fills the context's effect fields from the word and gives its subscript.
u32 MapSideEffectToSubscript(BattleContext *ctx, u32 kind, u32 word);
// Takes the secondary effect as `kind` into `subscript`.
void SetupSideEffect(BattleContext *ctx, u32 *subscript, u32 kind);

}  // namespace QZ_NS

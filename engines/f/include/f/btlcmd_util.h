// Small pieces the script command units share: the failure jump and the
// packed counters of the battler records and side timers.
#pragma once
#include "base/qz_types.h"

#include "f/battle_context.h"
#include "f/battle_script.h"

namespace QZ_NS::btlcmd {

// A counter packed in a 64-bit word: its shift and width.
struct Field {
  u32 shift, width;
};

static inline u32 GetField(u64 word, Field f) { return (u32)(word >> f.shift) & ((1u << f.width) - 1); }
static inline void SetField(u64 &word, Field f, u32 value) {
  const u64 mask = ((1ull << f.width) - 1) << f.shift;
  word = (word & ~mask) | ((u64)value << f.shift & mask);
}

// Steps over a command whose one operand is its failure jump: the jump.
static inline s32 FailJump(BattleContext *ctx) {
  BattleScript_Iter(ctx, 1);
  return BattleScript_Read(ctx);
}

// Takes the jump; a command's result.
static inline u32 Jumped(BattleContext *ctx, s32 jump) {
  BattleScript_Iter(ctx, jump);
  return 0;
}

}  // namespace QZ_NS::btlcmd

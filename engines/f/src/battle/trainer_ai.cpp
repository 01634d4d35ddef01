// The trainer AI's move choice: every usable slot scored by the scripts of
// the trainer's flags, the best one taken, ties broken at random; in a
// double battle the target too.
#include "f/trainer_ai.h"

#include <cstring>

#include "f/battle_command_selection.h"
#include "f/battle_commands.h"
#include "f/battle_context.h"
#include "f/battle_move_checks.h"
#include "f/battle_system.h"
#include "f/services.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {

constexpr u32 kRangeUserSide = 0x200;
constexpr u32 kMoveCurse = 174;

// Every flag's script over all slots, in increasing flag order.
void RunFlags(BattleSystem *sys, BattleContext *ctx, u32 flags) {
  AIContext &ai = ctx->ai;
  ai.scriptIndex = 0;
  while (flags) {
    // Bit n stands for script n: flags of 5 run script 0, then script 2, with scriptIndex counted
    // up over the unset bit between them.
    if (flags & 1) {
      ai.evalStep = 0;
      TrainerAI_EvalMoves(sys, ctx);
    }
    flags >>= 1;
    ai.scriptIndex++;
    // Each script starts again from the first slot.
    ai.moveSlot = 0;
  }
}

// The best-scored slot: slot 0 always a candidate, later slots only with
// a move; one random number picks among the ties.
u32 BestSlot(BattleSystem *sys, BattleContext *ctx, s32 *best) {
  const AIContext &ai = ctx->ai;
  const BattleVren &v = ctx->battlers[ai.aiAttacker & 3];
  u8 candidates[4] = {0};
  u32 count = 1;
  *best = ai.moveScores[0];
  for (u32 slot = 1; slot < 4; slot++) {
    if (!v.moves[slot]) continue;
    if (ai.moveScores[slot] == *best) {
      // A tie joins the list, while a better score restarts it: scores of 100, 102, 102 and 90
      // leave slots 1 and 2.
      candidates[count++] = (u8)slot;
    } else if (ai.moveScores[slot] > *best) {
      candidates[0] = (u8)slot;
      count = 1;
      *best = ai.moveScores[slot];
    }
  }
  // A random number is drawn even for a single candidate, so the generator advances once per call.
  return candidates[BattleSystem_RandNext(sys) % count];
}

}  // namespace

// Prepares one scoring pass. Slots in the mask start at 100 and the rest at 0, then unusable moves
// drop to 0. What is known of the opponents' moves, items and abilities is kept, as is aiDefender.
void TrainerAI_Init(BattleSystem *sys, BattleContext *ctx, u8 attacker, u8 slotMask) {
  AIContext &ai = ctx->ai;
  ai.evalStep = ai.moveSlot = 0;
  ai.move = 0;
  std::memset(ai.moveScores, 0, sizeof ai.moveScores);
  ai.loadedValue = 0;
  ai.aiFlags = 0;
  ai.stateFlags = ai.scriptIndex = 0;
  std::memset(ai.damageRolls, 0, sizeof ai.damageRolls);
  for (u32 slot = 0; slot < 4; slot++) ai.moveScores[slot] = (slotMask >> slot) & 1 ? 100 : 0;
  const u32 invalid = BattleSystem_CheckInvalidMoves(sys, ctx, attacker, 0, 0xFFFFFFFFu);
  for (u32 slot = 0; slot < 4; slot++)
    if (invalid & FlagIndex(slot)) ai.moveScores[slot] = 0;
  // Rolls run from 85 to 100: a remainder of 0 gives 100 and one of 15 gives 85.
  for (u32 slot = 0; slot < 4; slot++) ai.damageRolls[slot] = (u8)(100 - BattleSystem_RandNext(sys) % 16);
  ai.callDepth = 0;
  const u32 type = BattleSystem_GetBattleType(sys);
  // A roaming battle replaces the trainer's own flags; the double battle flag is added on top of
  // either.
  ai.aiFlags = type & BT_ROAMER ? (u32)AI_FLAG_ROAMER : sys->trainers[attacker & 3].param8;
  if (type & BT_DOUBLE) ai.aiFlags |= AI_FLAG_DOUBLE;
}

u8 TrainerAI_Main(BattleSystem *sys, u32 battler) {
  BattleContext *ctx = sys->battleCtx;
  AIContext &ai = ctx->ai;
  ai.aiAttacker = (u8)(battler & 3);
  // This random opponent is the final target in a single battle, while the doubles version goes
  // through the battlers itself.
  ai.aiDefender = (u8)BattleSystem_RandomOpponent(sys, ctx, battler);
  TrainerAI_Init(sys, ctx, ai.aiAttacker, 0x0F);
  return BattleSystem_GetBattleType(sys) & BT_DOUBLE ? TrainerAI_MainDoubles(sys, ctx) : TrainerAI_MainSingles(sys, ctx);
}

u8 TrainerAI_MainSingles(BattleSystem *sys, BattleContext *ctx) {
  AIContext &ai = ctx->ai;
  TrainerAI_RecordLastMove(sys, ctx);
  RunFlags(sys, ctx, ai.aiFlags);
  ai.aiFlags = 0;
  u8 result;
  // Fleeing overrides the scores, whichever script asked for it.
  if (ai.stateFlags & AIS_FLEE) {
    result = AI_RESULT_FLEE;
  } else {
    s32 best;
    result = (u8)BestSlot(sys, ctx, &best);
  }
  ai.chosenTarget[ai.aiAttacker & 3] = ai.aiDefender;
  return result;
}

// Scores the attacker's moves once against each other living battler, keeping the best slot and
// its score per target, then picks the best target.
u8 TrainerAI_MainDoubles(BattleSystem *sys, BattleContext *ctx) {
  AIContext &ai = ctx->ai;
  const u32 attacker = ai.aiAttacker & 3;
  u8 slotFor[BATTLERS_MAX];
  s16 value[BATTLERS_MAX];
  for (u32 t = 0; t < BATTLERS_MAX; t++) {
    if (t == attacker || ctx->battlers[t].curHP == 0) {
      // The attacker itself and fainted battlers get -1, which loses to a target scored 0 or more.
      slotFor[t] = AI_NO_CHOICE;
      value[t] = -1;
      continue;
    }
    // Starting afresh for each target keeps scores and a flee request from carrying over; it also
    // draws new damage rolls.
    TrainerAI_Init(sys, ctx, (u8)attacker, 0x0F);
    ai.aiDefender = (u8)t;
    // Battlers of one side share the lowest bit, so only an opponent's last move is recorded and
    // not the partner's.
    if ((t & 1) != (attacker & 1)) TrainerAI_RecordLastMove(sys, ctx);
    ai.moveSlot = 0;
    RunFlags(sys, ctx, ai.aiFlags);
    if (ai.stateFlags & AIS_FLEE) {
      slotFor[t] = AI_RESULT_FLEE;
      // A wish to flee counts as 0, so it loses to a target with a move scored above that.
      value[t] = 0;
    } else {
      s32 best;
      slotFor[t] = (u8)BestSlot(sys, ctx, &best);
      value[t] = (s16)best;
      // The partner is a target only when a script raised a move to 100.
      if (t == (attacker ^ 2) && best < 100) value[t] = -1;
    }
  }
  u8 candidates[BATTLERS_MAX] = {0};
  u32 count = 1;
  s16 best = value[0];
  for (u32 t = 1; t < BATTLERS_MAX; t++) {
    if (value[t] == best) {
      // For attacker 0, values of -1, 103, -1 and 103 leave targets 1 and 3 to the random pick.
      candidates[count++] = (u8)t;
    } else if (value[t] > best) {
      candidates[0] = (u8)t;
      count = 1;
      best = value[t];
    }
  }
  const u32 target = candidates[BattleSystem_RandNext(sys) % count];
  ai.chosenTarget[attacker] = (u8)target;
  const u8 result = slotFor[target];
  // Only results 0 to 3 are slots; others must not index the moves and count as move 0.
  const u32 move = result < 4 ? ctx->battlers[attacker].moves[result] : 0;
  if (move < MOVE_TABLE_MOVES && ai.moveTable[move].range == kRangeUserSide && BattleSystem_GetBattlerSide(sys, target) == 0)
    ai.chosenTarget[attacker] = (u8)attacker;
  // Curse is aimed at another battler only in its ghost form; otherwise the user is the target.
  if (move == kMoveCurse && !Move_IsGhostCurse(ctx, kMoveCurse, attacker)) ai.chosenTarget[attacker] = (u8)attacker;
  return result;
}

// Adds the defender's previous move to the first free entry of its list. Move 0, a move already
// listed and a full list change nothing.
void TrainerAI_RecordLastMove(BattleSystem *, BattleContext *ctx) {
  AIContext &ai = ctx->ai;
  const u32 d = ai.aiDefender & 3;
  const u16 m = ctx->movePrevious[d];
  if (!m) return;
  for (u32 i = 0; i < 4; i++) {
    if (ai.knownMoves[d][i] == m) return;
    if (ai.knownMoves[d][i] == 0) {
      ai.knownMoves[d][i] = m;
      return;
    }
  }
}

// A battler number outside the table is ignored, here and in the functions below; the clearing
// ones store 0.
void BattleAI_SetHeldItem(BattleContext *ctx, u32 battler, u32 item) {
  if (battler < BATTLERS_MAX) ctx->ai.knownItems[battler] = (u16)item;
}
void BattleAI_SetAbility(BattleContext *ctx, u32 battler, u32 ability) {
  if (battler < BATTLERS_MAX) ctx->ai.knownAbilities[battler] = (u8)ability;
}
void BattleAI_ClearKnownItem(BattleContext *ctx, u32 battler) { BattleAI_SetHeldItem(ctx, battler, 0); }
void BattleAI_ClearKnownAbility(BattleContext *ctx, u32 battler) { BattleAI_SetAbility(ctx, battler, 0); }
void BattleAI_ClearKnownMoves(BattleContext *ctx, u32 battler) {
  if (battler < BATTLERS_MAX) std::memset(ctx->ai.knownMoves[battler], 0, sizeof ctx->ai.knownMoves[battler]);
}

}  // namespace QZ_NS

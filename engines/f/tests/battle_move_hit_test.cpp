// A landed move's hit and what follows it, in battles started from the
// field: the damage applied, the messages after the move in both orders,
// further hits, the spread walk, and the move memory.
#include "f/battle_move_hit.h"

#include <vector>

#include "f/battle_controller.h"

#include "battle_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;
using ftest::Script;

namespace f_battle_move_hit_test {

class MoveHit : public ftest::BattleScriptTest {
 protected:
  void In(bool doubles, const Look &look) { InRunningBattle(doubles, look); }
  // Runs the state until it moves on, each script it starts taken as ended
  // at once: the subscripts in order.
  static std::vector<u32> Scripts(BattleSystem *sys, BattleContext *ctx, u32 state) {
    std::vector<u32> seen;
    ctx->controlState = state;
    for (u32 i = 0; i < 20; i++) {
      BattleContext_Main(sys, ctx);
      if (ctx->controlState != BCS_EXEC_SCRIPT) break;
      seen.push_back(ctx->scriptId);
      if (ctx->resumeState != state) break;
      ctx->controlState = state;
    }
    return seen;
  }
  static void Fight(BattleContext *ctx, u32 attacker, u32 defender, u32 move) {
    BattleContext_Init(ctx);
    ctx->attacker = attacker, ctx->defender = defender;
    ctx->moveCurrent = ctx->moveChosen = move;
  }
};

// The damage as the hit applies it: a one-hit knock-out, False Swipe's
// effect, enduring, a substitute that holds or breaks (the creature behind
// it untouched), and the physical and special damage words.
TEST_F(MoveHit, TheHitAppliesDamageThroughSubstitutesAndEnduring) {
  constexpr u32 kMove = 33;
  struct Case {
    s32 damage;
    u32 moveStatus, effect, moveClass, turnFlags, substituteHP;
    s32 applied, dealt, shown;
    u32 script, statusAfter;
  };
  const Case cases[] = {
      {-5, 0, 0, 0, 0, 0, -5, -5, 0, 2, 0},      {-5, 0x20, 0, 0, 0, 0, -20, -15, 0, 2, 0x20},
      {-30, 0, 101, 0, 0, 0, -14, -14, 0, 2, 0}, {-30, 0, 0, 1, 0x200, 0, -14, -14, 0, 2, 0x80},
      {-5, 0, 0, 0, 0, 8, -5, -5, -5, 90, 0},    {-12, 0, 0, 0, 0, 8, -12, -8, -8, 90, 0},
  };
  struct Seen {
    s32 damage, dealt, shown, subHP, hp;
    u32 script, resume, moveStatus, sub, physical, special, last, bide;
  };
  std::vector<Seen> seen;
  In(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept = ctx->battlers[1];
    for (const Case &c : cases) {
      ctx->battlers[1] = kept;
      BattleVren &d = ctx->battlers[1];
      d.curHP = 15, d.maxHP = 20;
      if (c.substituteHP) d.volatileStatus |= 0x1000000, d.moveEffects.substituteHP = (s32)c.substituteHP;
      Fight(ctx, 0, 1, kMove);
      ctx->ai.moveTable[kMove].effect = (u16)c.effect;
      ctx->ai.moveTable[kMove].moveClass = (u8)c.moveClass;
      ctx->damage = c.damage, ctx->moveStatus = c.moveStatus;
      for (u32 b = 0; b < BATTLERS_MAX; b++)
        for (u32 &w : ctx->turnInfo[b]) w = 0;
      ctx->turnInfo[1][0] = c.turnFlags;
      ctx->bideDamage[1] = 0;
      ctx->controlState = BCS_UPDATE_HP;
      BattleContext_Main(sys, ctx);
      seen.push_back({ctx->damage, (s32)ctx->actionInfo[0][6], ctx->hpChangeShown, d.moveEffects.substituteHP, d.curHP,
                      ctx->scriptId, ctx->resumeState, ctx->moveStatus, d.volatileStatus & 0x1000000,
                      ctx->turnInfo[1][1], ctx->turnInfo[1][7], ctx->turnInfo[1][13], (u32)ctx->bideDamage[1]});
    }
    ctx->battlers[1] = kept;
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    const Case &c = cases[i];
    const Seen &s = seen[i];
    EXPECT_EQ(s.damage, c.applied) << "case " << i;
    EXPECT_EQ(s.dealt, c.dealt) << "case " << i;
    EXPECT_EQ(s.script, c.script) << "case " << i;
    EXPECT_EQ(s.resume, BCS_AFTER_MOVE_MESSAGE) << "case " << i;
    EXPECT_EQ(s.moveStatus, c.statusAfter) << "case " << i;
    EXPECT_EQ(s.hp, 15) << "case " << i << ": the HP script applies the loss";
    if (c.substituteHP) {
      EXPECT_EQ(s.shown, c.shown) << "case " << i;
      const s32 left = (s32)c.substituteHP + c.damage;
      EXPECT_EQ(s.subHP, left > 0 ? left : 0) << "case " << i;
      EXPECT_EQ(s.sub != 0, left > 0) << "case " << i << ": a broken substitute is gone";
      EXPECT_EQ(s.bide, 0u) << "case " << i;
    } else {
      EXPECT_EQ(s.bide, (u32)c.applied) << "case " << i;
      EXPECT_EQ(s.last, (u32)c.applied) << "case " << i;
      EXPECT_EQ(c.moveClass == 0 ? s.physical : s.special, (u32)c.applied) << "case " << i;
    }
  }
}

// The messages after the move in both orders, the shared subscript once a
// pass; a raging defender that took damage grows angrier.
TEST_F(MoveHit, AfterTheMoveMessagesRunInTheirOrder) {
  std::vector<u32> first, second, raging;
  s8 stage = 0;
  u32 next = 0;
  In(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Fight(ctx, 0, 1, 33);
    ctx->moveStatus = 0x2;
    first = Scripts(sys, ctx, BCS_AFTER_MOVE_MESSAGE);
    next = ctx->controlState;
    Fight(ctx, 0, 1, 33);
    ctx->moveStatus = 0x2, ctx->afterMessageOrder = 1;
    second = Scripts(sys, ctx, BCS_AFTER_MOVE_MESSAGE);
    Fight(ctx, 0, 1, 33);
    BattleVren &d = ctx->battlers[1];
    const BattleVren kept = d;
    d.volatileStatus |= 0x800000, d.curHP = 5;
    ctx->actionInfo[1][1] = (u32)-3;
    raging = Scripts(sys, ctx, BCS_AFTER_MOVE_MESSAGE);
    stage = d.statStages[1];
    d = kept;
  });
  EXPECT_EQ(first, (std::vector<u32>{16, 21, 293}));
  EXPECT_EQ(next, BCS_AFTER_MOVE_EFFECTS);
  EXPECT_EQ(second, (std::vector<u32>{16, 293, 21}));
  EXPECT_EQ(raging, (std::vector<u32>{16, 293, 245})) << "no outcome: the move status is clear";
  EXPECT_EQ(stage, 7);
}

// A multi-hit move: another hit runs the move script again; a faint on the
// second of three hits stops it with the count showing 2; the last hit
// shows the full count.
TEST_F(MoveHit, MultiHitMovesRepeatUntilTheCountOrAFaint) {
  struct Seen {
    u32 state, resume, archive, id, number, hitsLeft;
  };
  std::vector<Seen> seen;
  In(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const auto step = [&](u32 fainted) {
      ctx->faintedBattler = fainted;
      ctx->controlState = BCS_LOOP_MULTI_HIT;
      BattleContext_Main(sys, ctx);
      seen.push_back(
          {ctx->controlState, ctx->resumeState, ctx->scriptArchive, ctx->scriptId, ctx->scriptNumber, ctx->hitsLeft});
    };
    Fight(ctx, 0, 1, 33);
    ctx->hitCount = ctx->hitsLeft = 3;
    ctx->moveStatus = 0x2;
    step(BATTLE_NO_BATTLER);
    step(1);
    Fight(ctx, 0, 1, 33);
    ctx->hitCount = 3, ctx->hitsLeft = 1;
    step(BATTLE_NO_BATTLER);
  });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].resume, BCS_TRY_MOVE);
  EXPECT_EQ(seen[0].archive, 0u);
  EXPECT_EQ(seen[0].id, 33u);
  EXPECT_EQ(seen[0].hitsLeft, 2u);
  EXPECT_EQ(seen[1].id, 17u);
  EXPECT_EQ(seen[1].number, 2u) << "two hits before the faint";
  EXPECT_EQ(seen[1].resume, BCS_LOOP_WHILE_FAINTED);
  EXPECT_EQ(seen[2].id, 17u);
  EXPECT_EQ(seen[2].number, 3u);
}

// A spread move at both foes reaches the second when the first has no HP
// left; a reflected move has its user and target swapped back first.
TEST_F(MoveHit, TheSpreadWalkSkipsFaintedFoesAndUndoesAReflection) {
  u32 defender = 9, state = 0, end = 0, attacker = 9, reflectedDefender = 9, hitBy = 0;
  In(true, [&](BattleSystem *sys, BattleContext *ctx) {
    constexpr u32 kMove = 33;
    ctx->ai.moveTable[kMove].range = 4;
    for (u32 b = 0; b < BATTLERS_MAX; b++) ctx->speedOrder[b] = (u8)b, ctx->battlers[b].curHP = 10;
    ctx->battlers[1].curHP = 0;
    Fight(ctx, 0, 1, kMove);
    ctx->controlState = BCS_LOOP_SPREAD_MOVES;
    BattleContext_Main(sys, ctx);
    defender = ctx->defender, state = ctx->controlState;
    ctx->controlState = BCS_LOOP_SPREAD_MOVES;
    BattleContext_Main(sys, ctx);
    end = ctx->controlState;
    Fight(ctx, 3, 0, 0);
    ctx->controlFlags2 = 0x8 | 0x4, ctx->reflectedAttacker = 0;
    ctx->controlState = BCS_LOOP_SPREAD_MOVES;
    BattleContext_Main(sys, ctx);
    attacker = ctx->attacker, reflectedDefender = ctx->defender, hitBy = ctx->battlerHitBy[3];
  });
  EXPECT_EQ(defender, 3u);
  EXPECT_EQ(state, BCS_BEFORE_MOVE);
  EXPECT_EQ(end, BCS_FAINT_AFTER_SELFDESTRUCT);
  EXPECT_EQ(attacker, 0u);
  EXPECT_EQ(reflectedDefender, 3u);
  EXPECT_EQ(hitBy, 0u) << "the move hit its reflector's user";
}

// The choice lock after a used move: a locking item takes the move except
// the fallback move and the two kept when called or scripted; another item
// clears it; an unused move changes nothing; the last and previous moves
// are remembered.
TEST_F(MoveHit, TheMoveMemoryKeepsTheChoiceLockAndTheLastMoves) {
  struct Case {
    u16 item;
    u32 move, flags2;
    u16 lock, usedLast, previous;
  };
  const u16 lockItem = (u16)fkit::kItemChoiceLock;
  const Case cases[] = {
      {lockItem, 33, 0x4, 33, 33, 0},
      {lockItem, 165, 0x4, 7, 165, 0},
      {lockItem, 226, 0x4 | 0x40, 7, 226, 226},
      {lockItem, 226, 0x4, 226, 226, 0},
      {lockItem, 369, 0x4 | 0x10, 7, 369, 0},
      {0, 33, 0x4, 0, 33, 0},
      {lockItem, 33, 0, 7, 0, 0},
  };
  std::vector<Case> seen;
  In(false, [&](BattleSystem *sys, BattleContext *ctx) {
    BattleVren &a = ctx->battlers[0];
    const BattleVren kept = a;
    for (const Case &c : cases) {
      Fight(ctx, 0, 1, c.move);
      a.heldItem = c.item;
      a.moveEffects.choiceLockedMove = 7;
      ctx->controlFlags2 = c.flags2;
      ctx->controlState = BCS_UPDATE_MOVE_BUFFERS;
      BattleContext_Main(sys, ctx);
      seen.push_back(
          {c.item, c.move, c.flags2, a.moveEffects.choiceLockedMove, ctx->moveUsedLast[0], ctx->movePrevious[0]});
    }
    a = kept;
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(seen[i].lock, cases[i].lock) << "case " << i;
    EXPECT_EQ(seen[i].usedLast, cases[i].usedLast) << "case " << i;
    EXPECT_EQ(seen[i].previous, cases[i].previous) << "case " << i;
  }
}

// A turn from the menus through the moves' own scripts: each hit's HP
// loss is the damage its move script computed, its critical multiplier and
// spread from the battle's generator, and the turn ends.
TEST_F(MoveHit, ATurnOfFightsTakesTheComputedDamage) {
  constexpr u32 kMove = 33;
  WriteScripts(0, {{kMove, Script().Op("CalcCrit").Op("CalcDamage").Op("End")}});
  WriteScripts(
      1, {{0, Script().Op("End")}, {1, Script().Op("End")}, {2, Script().Op("UpdateHealthBarValue", {255}).Op("End")}});
  struct Hit {
    u32 defender;
    s32 damage, hpBefore;
  };
  std::vector<Hit> hits;
  s32 hpAfter[2] = {};
  bool ended = false;
  In(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ctx->controlState = BCS_INIT_BATTLE_VRENS;
    BattleContext_Main(sys, ctx);  // the battlers enter from their parties
    for (u32 b = 0; b < 2; b++) {
      BattleVren &v = ctx->battlers[b];
      v.moves[0] = kMove, v.pp[0] = 10;
      for (u32 i = 1; i < 4; i++) v.moves[i] = 0;  // a wild foe picks among its usable moves
    }
    const auto look = [&] {
      if (ctx->controlState == BCS_UPDATE_HP && (hits.empty() || hits.back().defender != ctx->defender))
        hits.push_back({ctx->defender, ctx->damage, ctx->battlers[ctx->defender & 3].curHP});
    };
    ended = RunUntil(sys, ctx, BCS_TURN_END, look) && RunUntil(sys, ctx, BCS_TRAINER_MESSAGE, look);
    for (u32 b = 0; b < 2; b++) hpAfter[b] = ctx->battlers[b].curHP;
  });
  ASSERT_TRUE(ended);
  ASSERT_EQ(hits.size(), 2u) << "each battler hits the other once";
  for (const Hit &h : hits) {
    EXPECT_LT(h.damage, 0) << "a hit takes HP";
    const s32 expected = h.hpBefore + h.damage < 0 ? 0 : h.hpBefore + h.damage;
    EXPECT_EQ(hpAfter[h.defender & 1], expected) << "battler " << h.defender;
  }
}

// A wild battle from the field fought to its end on the real road: the
// menus answered, the moves' scripts computing the damage, the foe
// fainting from the hit, the battle won; the player's HP goes back to its
// party and the field resumes.
TEST_F(MoveHit, AWildBattleIsWonWhenTheFoeFaints) {
  constexpr u32 kMove = 33;
  WriteScripts(0, {{kMove, Script().Op("CalcCrit").Op("CalcDamage").Op("End")}});
  WriteScripts(1, {{0, Script().Op("End")},
                   {1, Script().Op("End")},
                   {2, Script().Op("UpdateHealthBarValue", {255}).Op("TryFaintVren", {255}).Op("End")}});
  bool reached = false;
  u8 result = 0;
  s32 foeHP = -1, playerHP = -1;
  u32 turns = 9;
  bool ran = false;
  Watch(1, &ran, [&](BattleSystem *sys, BattleContext *ctx) {
    ctx->controlState = BCS_INIT_BATTLE_VRENS;
    BattleContext_Main(sys, ctx);  // the battlers enter from their parties
    for (u32 b = 0; b < 2; b++) {
      BattleVren &v = ctx->battlers[b];
      v.moves[0] = kMove, v.pp[0] = 10;
    }
    ctx->battlers[1].curHP = 1;
    reached = RunUntil(sys, ctx, BCS_END_WAIT, nullptr, 2000);
    result = BattleSystem_GetResultMask(sys);
    foeHP = ctx->battlers[1].curHP, playerHP = ctx->battlers[0].curHP, turns = ctx->turnCount;
  });
  Encounter_NewVsWild(fieldSystem_, WildDTO(0));
  ASSERT_GT(RunTasks(), 0u) << "the field resumes";
  ASSERT_TRUE(ran);
  ASSERT_TRUE(reached);
  EXPECT_EQ(result, BR_WIN);
  EXPECT_EQ(foeHP, 0);
  EXPECT_EQ(turns, 0u) << "over in the first turn";
  Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(save_), 0);
  EXPECT_EQ((s32)Voskel_GetValue(lead, VOSKEL_VALUE_CURRENT_HP, nullptr), playerHP);
}

}  // namespace f_battle_move_hit_test

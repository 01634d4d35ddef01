// The trainer AI in a running battle: its scripts scoring the slots of the
// deciding battler, ties at random, the double battle's target, what it
// remembers; the script machine's faults; the damage estimates; the
// switch, item and replacement decisions.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/asset.h"
#include "romfix/ai_script_writer.h"

#include "f/battle_damage.h"
#include "f/battle_type_chart.h"
#include "f/trainer_ai.h"
#include "f/voskel.h"

#include "battle_rules_fixture.h"

using namespace QZ_NS;

namespace f_trainer_ai_test {

using romfix::AIScriptWriter;

// The deciding battler's four moves and their records.
constexpr u16 kMoves[4] = {10, 11, 12, 13};

class TrainerAI : public ftest::BattleRulesTest {
 protected:
  // The case's scripts in the AI's table, through the registry.
  static void UseScripts(const AIScriptWriter &w) {
    u32 size = 0;
    auto *table = (u32 *)PORT_AssetTestFind("KXEE", "ai_script_gTrainerAITable", &size);
    ASSERT_NE(table, nullptr);
    const std::vector<u32> words = w.Table(size / 4);
    std::memcpy(table, words.data(), size);
  }
  // Battler b decides with `flags`: four Normal moves of power 40 with PP,
  // against a plain foe; everything level 50 with 100 of 100 HP.
  static void Decider(BattleSystem *sys, BattleContext *ctx, u32 b, u32 flags) {
    Calm(ctx);
    for (u32 x = 0; x < (u32)sys->maxBattlers; x++) {
      Plain(ctx, x, 100, 100, 100, 100, 100);
      ctx->movePrevious[x] = 0;
    }
    BattleVren &v = ctx->battlers[b];
    for (u32 i = 0; i < 4; i++) {
      v.moves[i] = kMoves[i], v.pp[i] = 10;
      SetMove(ctx, kMoves[i], 40, 0, 0);
    }
    sys->trainers[b].param8 = flags;
    std::memset(ctx->ai.knownMoves, 0, sizeof ctx->ai.knownMoves);
  }
  // A flag-0 script adding delta[i] to the slot of kMoves[i].
  static AIScriptWriter PerMove(const std::vector<std::vector<s32>> &deltas) {
    AIScriptWriter w;
    w.Flag(0);
    for (u32 i = 0; i < deltas.size(); i++) {
      const std::string next = "next" + std::to_string(i);
      w.Op("IfMoveNotEqualTo", {kMoves[i], next.c_str()});
      for (s32 d : deltas[i]) w.Op("AddToMoveScore", {d});
      w.Label(next);
    }
    w.Op("PopOrEnd");
    return w;
  }
};

// Scores and the choice: the best slot, ties broken at random among the
// best, a score never below 0 and wrapping past 127 to 0, and a slot
// without PP at 0 with no command run for it.
TEST_F(TrainerAI, TheBestScoredSlotIsChosenTiesAtRandom) {
  const struct {
    const char *what;
    std::vector<std::vector<s32>> deltas;
    u32 emptyPP;  // a slot whose PP is 0, or 4
    s8 scores[4];
    std::set<u32> choices;
  } cases[] = {
      {"100, 105, 105, 90", {{0}, {5}, {5}, {-10}}, 4, {100, 105, 105, 90}, {1, 2}},
      {"all 0: every slot ties", {{-100}, {-100}, {-100}, {-100}}, 4, {0, 0, 0, 0}, {0, 1, 2, 3}},
      {"-20 on 10 leaves 0", {{-90, -20}, {-95}, {-100}, {-100}}, 4, {0, 5, 0, 0}, {1}},
      {"past 127 turns negative, then 0", {{27, 1}, {-1}, {0}, {0}}, 4, {0, 99, 100, 100}, {2, 3}},
      {"no PP: 0 and no command", {{-50}, {-50}, {-50}, {27}}, 3, {50, 50, 50, 0}, {0, 1, 2}},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const auto &c : cases) {
      UseScripts(PerMove(c.deltas));
      std::set<u32> seen;
      for (u32 n = 0; n < 64; n++) {
        Decider(sys, ctx, 1, 0x1);
        if (c.emptyPP < 4) ctx->battlers[1].pp[c.emptyPP] = 0;
        seen.insert(TrainerAI_Main(sys, 1));
        for (u32 i = 0; i < 4; i++) EXPECT_EQ(ctx->ai.moveScores[i], c.scores[i]) << c.what << ", slot " << i;
        EXPECT_EQ(BattleContext_Get(sys, ctx, BATTLE_CTX_AI_TARGET, 1), 0u) << c.what;
      }
      EXPECT_EQ(seen, c.choices) << c.what;
    }
  });
}

// Unsound scripts: each slot's scoring ends at the fault with its score
// kept and a line, and the next flag still runs; the reserved commands are
// stepped over.
TEST_F(TrainerAI, AScriptThatGoesWrongEndsItsSlotsScoring) {
  const struct {
    const char *what;
    void (*fault)(AIScriptWriter &);
    s8 score;
    const char *line;
  } cases[] = {
      {"an opcode past the commands", [](AIScriptWriter &w) { w.Word(109); }, 106, "an opcode past the commands"},
      {"a jump past the table", [](AIScriptWriter &w) { w.Op("GoTo", {20000}); }, 106, "the cursor is past the table"},
      {"a jump before it", [](AIScriptWriter &w) { w.Op("GoTo", {-1000}); }, 106, "the cursor is past the table"},
      {"a list without its end", [](AIScriptWriter &w) { w.Op("IfLoadedInTable", {"tail", "tail"}); }, 106,
       "a table operand's list runs off the table"},
      {"a ninth nested call", [](AIScriptWriter &w) { w.Label("deep").Op("PushAndGoTo", {"deep"}); }, 106,
       "a ninth nested call"},
      {"a script that never ends", [](AIScriptWriter &w) { w.Label("loop").Op("GoTo", {"loop"}); }, 106,
       "100000 commands without an end"},
      {"commands 62 and 63", [](AIScriptWriter &w) { w.Op("Dummy3E").Op("Dummy3F"); }, 116, nullptr},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const auto &c : cases) {
      AIScriptWriter w;
      w.Flag(0).Op("AddToMoveScore", {5});
      c.fault(w);
      w.Op("AddToMoveScore", {10}).Op("PopOrEnd");
      w.Flag(1).Op("AddToMoveScore", {1}).Op("PopOrEnd");
      w.Label("tail");  // the padding after the scripts: words of 0
      UseScripts(w);
      Decider(sys, ctx, 1, 0x3);
      testing::internal::CaptureStderr();
      TrainerAI_Main(sys, 1);
      const std::string err = testing::internal::GetCapturedStderr();
      for (u32 i = 0; i < 4; i++) EXPECT_EQ(ctx->ai.moveScores[i], c.score) << c.what << ", slot " << i;
      EXPECT_EQ(ctx->ai.callDepth, 0u) << c.what;
      if (c.line) {
        EXPECT_NE(err.find("AI script of flag 0"), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.line), std::string::npos) << c.what << ": " << err;
      } else {
        EXPECT_EQ(err.find("AI script"), std::string::npos) << c.what << ": " << err;
      }
    }
  });
}

// Flow: an empty list never matches, a call returns to the word after it,
// a jump of 0 goes on and a negative one moves back; Escape flees, scores
// no later slot of its flag, and later flags score slot 0 only.
TEST_F(TrainerAI, ListsCallsJumpsAndEscape) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    AIScriptWriter w;
    w.Flag(0)
        .Op("LoadCurrentMove")
        .Op("IfLoadedInTable", {"empty", "bad"})
        .Op("IfLoadedNotInTable", {"empty", "in"})
        .Label("bad")
        .Op("AddToMoveScore", {50})
        .Label("in")
        .Op("PushAndGoTo", {"add2"})
        .Op("AddToMoveScore", {4})
        .Op("GoTo", {0})
        .Op("GoTo", {"end"})
        .Label("back")
        .Op("AddToMoveScore", {16})
        .Op("PopOrEnd")
        .Label("end")
        .Op("IfLoadedInTable", {"moves", "back"})
        .Op("PopOrEnd")
        .Label("add2")
        .Op("AddToMoveScore", {2})
        .Op("PopOrEnd")
        .Label("empty")
        .List({})
        .Label("moves")
        .List({kMoves[1], kMoves[3]});
    UseScripts(w);
    Decider(sys, ctx, 1, 0x1);
    TrainerAI_Main(sys, 1);
    const s8 want[4] = {106, 122, 106, 122};
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(ctx->ai.moveScores[i], want[i]) << "slot " << i;

    AIScriptWriter escape;
    escape.Flag(0).Op("Escape");
    escape.Flag(1).Op("AddToMoveScore", {1}).Op("PopOrEnd");
    UseScripts(escape);
    Decider(sys, ctx, 1, 0x3);
    EXPECT_EQ(TrainerAI_Main(sys, 1), AI_RESULT_FLEE);
    const s8 fled[4] = {101, 100, 100, 100};
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(ctx->ai.moveScores[i], fled[i]) << "slot " << i;
  });
}

// The AI remembers each move the defender used once, four at most.
TEST_F(TrainerAI, KnownMovesHoldEachMoveOnceAndFourAtMost) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    UseScripts(PerMove({}));
    Decider(sys, ctx, 1, 0x1);
    for (u16 m : {5, 5, 0, 6, 5, 7, 8, 9}) {
      ctx->movePrevious[0] = m;
      TrainerAI_Main(sys, 1);
    }
    const u16 want[4] = {5, 6, 7, 8};
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(ctx->ai.knownMoves[0][i], want[i]) << i;
    BattleAI_ClearKnownMoves(ctx, 0);
    for (u32 i = 0; i < 4; i++) EXPECT_EQ(ctx->ai.knownMoves[0][i], 0u) << i;
  });
}

// A double battle: every living battler but the attacker is scored; the
// partner is the target only with a move at 100 or more; a move aimed at
// the user's side and a non-ghost Curse come back to the user.
TEST_F(TrainerAI, ADoubleBattlePicksItsTargetByScore) {
  const struct {
    const char *what;
    s32 partnerDelta;
    u16 range, move3;
    std::set<u32> targets;
  } cases[] = {
      {"the partner at 100 beats foes at 90", 0, 0, 13, {3}},
      {"the partner at 99 is passed over", -1, 0, 13, {0, 2}},
      {"a user-side move at a foe comes back", -1, 0x200, 13, {1}},
      {"Curse of a non-ghost comes back", -1, 0, 174, {1}},
  };
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const auto &c : cases) {
      AIScriptWriter w;
      w.Flag(0)
          .Op("IfTargetIsPartner", {"partner"})
          .Op("AddToMoveScore", {-10})
          .Op("PopOrEnd")
          .Label("partner")
          .Op("AddToMoveScore", {c.partnerDelta})
          .Op("PopOrEnd");
      UseScripts(w);
      std::set<u32> seen;
      for (u32 n = 0; n < 32; n++) {
        Decider(sys, ctx, 1, 0x1);
        for (u32 i = 0; i < 4; i++) ctx->battlers[1].moves[i] = c.move3;
        SetMove(ctx, c.move3, 40, 0, 0, 0, c.range);
        const u32 slot = TrainerAI_Main(sys, 1);
        EXPECT_LT(slot, 4u) << c.what;
        seen.insert(ctx->ai.chosenTarget[1]);
      }
      EXPECT_EQ(seen, c.targets) << c.what;
    }
  });
}

// The estimates: fixed damage (and none on an immune foe), the level,
// weight and hidden-power rules, the roll, never 0 for a hit that lands.
TEST_F(TrainerAI, DamageEstimatesSettleTheSpecialMoves) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const u8 zero[6] = {0, 0, 0, 0, 0, 0}, max[6] = {31, 31, 31, 31, 31, 31};
    EXPECT_EQ(TrainerAI_HiddenPowerType(max), 17u);
    EXPECT_EQ(TrainerAI_HiddenPowerPower(max), 70u);
    EXPECT_EQ(TrainerAI_HiddenPowerType(zero), 1u);
    EXPECT_EQ(TrainerAI_HiddenPowerPower(zero), 30u);
    auto reset = [&] {
      Calm(ctx);
      Plain(ctx, 0, 100, 100, 100, 100, 100);
      Plain(ctx, 1, 100, 100, 100, 100, 100);
      ctx->ai.aiAttacker = 1, ctx->ai.aiDefender = 0;
      for (u32 m : {49u, 69u, 67u}) SetMove(ctx, m, 50, 0, 1);
    };
    auto estimate = [&](u32 move, u32 roll) { return TrainerAI_CalcDamage(sys, ctx, move, 0, zero, 1, 1, 0, roll); };
    auto formula = [&](u32 move, u32 power) {
      u32 status = 0;
      const s32 d = BattleSystem_CalcMoveDamage(sys, ctx, move, 0, 0, (u16)power, 0, 1, 0, 1);
      return BattleSystem_ApplyTypeChart(sys, ctx, move, 0, 1, 0, d, &status);
    };
    reset();
    EXPECT_EQ(estimate(49, 100), 20);
    EXPECT_EQ(estimate(49, 85), 17);
    EXPECT_EQ(estimate(69, 100), 50) << "the attacker's level";
    ctx->battlers[1].level = 1;
    EXPECT_EQ(estimate(69, 85), 1) << "0.85 of 1 is still a hit";
    ctx->battlers[0].type1 = ctx->battlers[0].type2 = 7;
    EXPECT_EQ(estimate(49, 100), 0) << "a fixed-damage Normal move on a Ghost";
    EXPECT_EQ(ctx->controlFlags & 0x800u, 0u) << "the fixed-damage mark cleared";
    reset();
    ctx->battlers[0].weight = 60000;
    EXPECT_EQ(estimate(67, 100), formula(67, 120)) << "heavier than every bound";
    ctx->battlers[0].weight = 50;
    EXPECT_EQ(estimate(67, 100), formula(67, fkit::kKitWeightToPower[0][1]));
  });
}

// The super-effective check: a sure answer, or nine in ten.
TEST_F(TrainerAI, ASuperEffectiveMoveIsSeenNineTimesInTen) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Decider(sys, ctx, 1, 0);
    ctx->battlers[0].type1 = ctx->battlers[0].type2 = 12;
    EXPECT_FALSE(AI_HasSuperEffectiveMove(sys, ctx, 1, TRUE));
    SetMove(ctx, kMoves[2], 40, 10, 0);
    EXPECT_TRUE(AI_HasSuperEffectiveMove(sys, ctx, 1, TRUE));
    u32 yes = 0;
    for (u32 n = 0; n < 1000; n++) yes += AI_HasSuperEffectiveMove(sys, ctx, 1, FALSE);
    EXPECT_GT(yes, 850u);
    EXPECT_LT(yes, 950u);
  });
}

// A trainer's items: the first that its rule allows is used and only that
// one spent; later slots wait until few creatures remain; HP items by the
// HP missing, the full restore below a quarter; nothing for a battler
// whose items are blocked.
TEST_F(TrainerAI, ATrainersItemIsUsedByItsRule) {
  const struct {
    const char *what;
    u16 items[2];
    u8 count;
    s32 hp;
    bool oneAble, blocked;
    bool used;
    u8 kind;
    u16 left[2];
  } cases[] = {
      {"a potion at 60 of 100", {fkit::kKitPotion, 0}, 1, 60, false, false, true, AI_ITEM_RESTORE_HP, {0, 0}},
      {"not at 85 of 100", {fkit::kKitPotion, 0}, 1, 85, false, false, false, 0, {fkit::kKitPotion, 0}},
      {"a full restore below a quarter", {23, 0}, 1, 24, false, false, true, AI_ITEM_FULL_RESTORE, {0, 0}},
      {"not at a quarter", {23, 0}, 1, 25, false, false, false, 0, {23, 0}},
      {"the second slot waits while two can fight", {50, fkit::kKitPotion}, 1, 60, false, false, false, 0,
       {50, fkit::kKitPotion}},
      {"and is used with one left", {50, fkit::kKitPotion}, 1, 60, true, false, true, AI_ITEM_RESTORE_HP, {50, 0}},
      {"the search ends at the first used", {fkit::kKitPotion, fkit::kKitPotion}, 2, 60, false, false, true,
       AI_ITEM_RESTORE_HP, {0, fkit::kKitPotion}},
      {"items blocked", {fkit::kKitPotion, 0}, 1, 60, false, true, false, 0, {fkit::kKitPotion, 0}},
  };
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *second = BattleSystem_GetPartyVoskel(sys, 1, 1);
    const u32 secondHP = Voskel_GetValue(second, VOSKEL_VALUE_CURRENT_HP, nullptr);
    ASSERT_GT(secondHP, 0u) << "the foe's party has two able creatures";
    for (const auto &c : cases) {
      Decider(sys, ctx, 1, 0);
      ctx->battlers[1].curHP = c.hp;
      if (c.blocked) ctx->battlers[1].moveEffectsMask = 0x4000000;
      std::memset(ctx->ai.trainerItems, 0, sizeof ctx->ai.trainerItems);
      ctx->ai.trainerItems[0][0] = c.items[0], ctx->ai.trainerItems[0][1] = c.items[1];
      ctx->ai.trainerItemCount[0] = c.count;
      ctx->ai.itemToUse[0] = 0;
      const u32 none = 0;
      if (c.oneAble) Voskel_SetValue(second, VOSKEL_VALUE_CURRENT_HP, &none);
      EXPECT_EQ(TrainerAI_ShouldUseItem(sys, 1), c.used) << c.what;
      Voskel_SetValue(second, VOSKEL_VALUE_CURRENT_HP, &secondHP);
      if (c.used) {
        EXPECT_EQ(ctx->ai.itemUseKind[0], c.kind) << c.what;
      }
      EXPECT_EQ(ctx->ai.itemToUse[0], c.used ? c.items[c.items[0] == 50 ? 1 : 0] : 0) << c.what;
      EXPECT_EQ(ctx->ai.trainerItems[0][0], c.left[0]) << c.what;
      EXPECT_EQ(ctx->ai.trainerItems[0][1], c.left[1]) << c.what;
    }
  });
}

// The command: a wild foe always fights; Perish Song at 0 switches when a
// member can come in (the replacement chosen then), else the battler
// stays; with every other member down no replacement is found.
TEST_F(TrainerAI, PerishSongAtZeroSwitchesWhenAMemberCanComeIn) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Decider(sys, ctx, 1, 0);
    ctx->battlers[1].moveEffectsMask = 0x20;
    EXPECT_EQ(TrainerAI_PickCommand(sys, 1), (u32)AI_COMMAND_FIGHT) << "a wild creature";
  });
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    Decider(sys, ctx, 1, 0);
    std::memset(ctx->ai.trainerItems, 0, sizeof ctx->ai.trainerItems);
    ctx->battlers[1].moveEffectsMask = 0x20;
    // Both of the side's creatures are out: a third waits.
    Party *party = BattleSystem_GetParty(sys, 1);
    ASSERT_EQ(Party_GetCurrentCount(party), 2);
    ASSERT_TRUE(Party_AddVoskel(party, BattleSystem_GetPartyVoskel(sys, 1, 0)));
    EXPECT_EQ(TrainerAI_PickCommand(sys, 1), (u32)AI_COMMAND_SWITCH);
    EXPECT_EQ(BattleAI_SwitchedSlot(sys, 1), 2u);
    ctx->aiSwitchSlot[1] = BATTLE_NO_SLOT;
    Voskel *second = BattleSystem_GetPartyVoskel(sys, 1, 2);
    const u32 hp = Voskel_GetValue(second, VOSKEL_VALUE_CURRENT_HP, nullptr), none = 0;
    Voskel_SetValue(second, VOSKEL_VALUE_CURRENT_HP, &none);
    EXPECT_EQ(TrainerAI_PickCommand(sys, 1), (u32)AI_COMMAND_FIGHT) << "no member can come in";
    EXPECT_EQ(BattleAI_PostKOSwitchIn(sys, 1), (u32)BATTLE_NO_SLOT);
    Voskel_SetValue(second, VOSKEL_VALUE_CURRENT_HP, &hp);
    ctx->battlers[1].volatileStatus = 0x4000000;
    EXPECT_EQ(TrainerAI_PickCommand(sys, 1), (u32)AI_COMMAND_FIGHT) << "a battler that can't leave";
  });
}

}  // namespace f_trainer_ai_test

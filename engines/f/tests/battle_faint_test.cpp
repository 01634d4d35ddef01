// Fainting, experience, the battle-over check, replacements and the
// battle's end, run in battles started from the field.
#include <vector>

#include "battle_fixture.h"
#include "battle_rules_fixture.h"
#include "f/battle_controller.h"
#include "f/battle_escape.h"
#include "f/battle_script.h"
#include "f/party.h"
#include "f/trainer_data.h"
#include "f/voskel.h"

using namespace QZ_NS;

namespace f_battle_faint_test {

std::vector<u16> gMusic;

class BattleFaint : public ftest::BattleRulesTest {
 protected:
  // The battlers entered from their parties, as the first state enters them.
  void InBattle(bool doubles, const Body &body) {
    BattleRulesTest::InBattle(doubles, [&](BattleSystem *sys, BattleContext *ctx) {
      for (s32 b = 0; b < sys->maxBattlers; b++) BattleSystem_InitBattleVren(sys, ctx, (u32)b, ctx->partySlot[b]);
      body(sys, ctx);
    });
  }
  // Every creature of battler b's party at `hp` (the battler's record too
  // when `record`).
  static void PartyHP(BattleSystem *sys, BattleContext *ctx, u32 b, u32 hp, bool record = true) {
    for (u32 i = 0; i < BattleSystem_GetPartyCount(sys, b); i++) SlotHP(sys, b, i, hp);
    if (record) ctx->battlers[b].curHP = (s32)hp;
  }
  static void SlotHP(BattleSystem *sys, u32 b, u32 slot, u32 hp) {
    Voskel_SetValue(BattleSystem_GetPartyVoskel(sys, b, slot), VOSKEL_VALUE_CURRENT_HP, &hp);
  }
};

// With several battlers waiting, the fastest one's faint script runs first,
// one a call; its action ends. State 33 shows them quietly and comes back
// to itself until none is left; state 40 uses the full faint script.
TEST_F(BattleFaint, FaintsAreShownOneAtATimeFastestFirst) {
  std::vector<u32> shown, scripts, states;
  u32 after = 0, actionState = 0, resume = 0;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ctx->speedOrder[0] = 1, ctx->speedOrder[1] = 0;
    ctx->controlFlags = 0x3u << 24;
    ctx->controlState = BCS_LOOP_WHILE_FAINTED;
    for (int i = 0; i < 2; i++) {
      BattleContext_Main(sys, ctx);
      shown.push_back(ctx->faintedBattler), scripts.push_back(ctx->scriptId), states.push_back(ctx->resumeState);
      ctx->controlState = ctx->resumeState;
    }
    actionState = ctx->actions[1].state;
    BattleContext_Main(sys, ctx);
    after = ctx->controlState;
    ctx->controlFlags = 0x1u << 24;
    ctx->controlState = BCS_CHECK_ANY_FAINTED;
    BattleContext_Main(sys, ctx);
    scripts.push_back(ctx->scriptId), resume = ctx->resumeState;
    BattleContext_Main(sys, ctx);  // runs the (empty) script
    ctx->controlState = BCS_CHECK_ANY_FAINTED;
    BattleContext_Main(sys, ctx);
    states.push_back(ctx->controlState);
  });
  EXPECT_EQ(shown, (std::vector<u32>{1, 0}));
  EXPECT_EQ(scripts, (std::vector<u32>{83, 83, 6}));
  EXPECT_EQ(states, (std::vector<u32>{33, 33, BCS_MOVE_END}));
  EXPECT_EQ(actionState, BCS_MOVE_END);
  EXPECT_EQ(after, BCS_LOOP_SPREAD_MOVES);
  EXPECT_EQ(resume, BCS_CHECK_ANY_FAINTED);
}

// Experience is paid for the lowest waiting battler first, one a call; the
// self-destruct faint takes the lowest battler and clears all four marks.
TEST_F(BattleFaint, ExperienceAndSelfDestructFaintsTakeTheLowestBattler) {
  u32 exp = 9, expScript = 0, expLeft = 0, boom = 9, boomScript = 0, boomResume = 0, boomLeft = 1, none = 0;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ctx->controlFlags2 = 0xAu << 28;
    EXPECT_TRUE(BattleControllerPlayer_AnyExpPayout(ctx, BCS_TURN_END, BCS_TURN_END));
    exp = ctx->faintedBattler, expScript = ctx->scriptId, expLeft = ctx->controlFlags2 >> 28;
    ctx->controlFlags = 0x5u << 28;
    ctx->controlState = BCS_FAINT_AFTER_SELFDESTRUCT;
    BattleContext_Main(sys, ctx);
    boom = ctx->faintedBattler, boomScript = ctx->scriptId, boomResume = ctx->resumeState;
    boomLeft = ctx->controlFlags >> 28;
    ctx->controlState = BCS_FAINT_AFTER_SELFDESTRUCT;
    BattleContext_Main(sys, ctx);
    none = ctx->controlState;
  });
  EXPECT_EQ(exp, 1u);
  EXPECT_EQ(expScript, 276u);
  EXPECT_EQ(expLeft, 0x8u);
  EXPECT_EQ(boom, 0u);
  EXPECT_EQ(boomScript, 277u);
  EXPECT_EQ(boomResume, BCS_TRIGGER_AFTER_HIT_EFFECTS);
  EXPECT_EQ(boomLeft, 0u);
  EXPECT_EQ(none, BCS_TRIGGER_AFTER_HIT_EFFECTS);
}

// A side is out when its battler has no HP and its party none left (eggs
// don't count); both sides out is a draw. A trainer win of class 69 plays
// its victory music; a wild win plays none.
TEST_F(BattleFaint, TheBattleIsOverWhenASideHasNoHPLeft) {
  struct Case {
    bool playerOut, foeOut;
    u8 result;
  };
  const Case cases[] = {{false, false, 0}, {false, true, BR_WIN}, {true, false, BR_LOSS}, {true, true, BR_DRAW}};
  std::vector<u32> results;
  u32 drawScript = 0, music = 0, wildMusic = 0, redHP = 0;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      PartyHP(sys, ctx, 0, c.playerOut ? 0 : 10);
      PartyHP(sys, ctx, 1, c.foeOut ? 0 : 10);
      sys->resultMask = 0;
      gMusic.clear();
      const BOOL over = BattleControllerPlayer_CheckBattleOver(sys, ctx);
      results.push_back(over ? sys->resultMask : 0);
      if (c.result == BR_WIN) wildMusic = (u32)gMusic.size();
    }
    ctx->controlState = BCS_HANDLE_RESULT;
    BattleContext_Main(sys, ctx);
    drawScript = ctx->scriptId;
    // Only the foe's record is out: its party still has HP.
    PartyHP(sys, ctx, 0, 10);
    PartyHP(sys, ctx, 1, 10);
    ctx->battlers[1].curHP = 0;
    sys->resultMask = 0;
    EXPECT_FALSE(BattleControllerPlayer_CheckBattleOver(sys, ctx));
    TrainerData *trainer = BattleSystem_GetTrainer(sys, 1);
    const u32 type = sys->battleType;
    const u8 cls = trainer->trainerClass;
    trainer->trainerClass = 69;
    sys->battleType = BT_TRAINER;
    PartyHP(sys, ctx, 1, 0);
    gMusic.clear();
    BattleControllerPlayer_CheckBattleOver(sys, ctx);
    music = gMusic.empty() ? 0 : gMusic.back(), redHP = BattleSystem_GetRedHPSoundFlag(sys);
    trainer->trainerClass = cls, sys->battleType = type;
    PartyHP(sys, ctx, 1, 10);
    sys->resultMask = 0;
  });
  for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(results[i], cases[i].result) << "case " << i;
  EXPECT_EQ(drawScript, 5u);
  EXPECT_EQ(wildMusic, 0u);
  EXPECT_EQ(music, 1130u);
  EXPECT_EQ(redHP, 2u);
}

// The result's script: defeat and draw 5, win 4, each back to 43; a catch
// goes on with the script it runs; an escape and a silent result go to 43.
TEST_F(BattleFaint, TheResultRunsItsScriptOnce) {
  struct Case {
    u8 result;
    u32 state, resume, script;
  };
  const Case cases[] = {
      {BR_LOSS, BCS_EXEC_SCRIPT, BCS_END_FIGHT, 5}, {BR_DRAW, BCS_EXEC_SCRIPT, BCS_END_FIGHT, 5},
      {BR_WIN, BCS_EXEC_SCRIPT, BCS_END_FIGHT, 4},  {BR_CAUGHT, BCS_EXEC_SCRIPT, BCS_END_FIGHT, 777},
      {BR_ESCAPED, BCS_END_FIGHT, 0, 777},          {BR_WIN | BR_SKIP_END_SCRIPTS, BCS_END_FIGHT, 0, 777},
  };
  std::vector<Case> seen;
  u32 end = 0;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      sys->resultMask = c.result;
      ctx->resultHandled = 0, ctx->scriptId = 777, ctx->resumeState = 0;
      ctx->controlState = BCS_TURN_END;
      BattleContext_Main(sys, ctx);
      seen.push_back({ctx->resultHandled, ctx->controlState, ctx->resumeState, ctx->scriptId});
    }
    ctx->controlState = BCS_END_FIGHT;
    BattleContext_Main(sys, ctx);
    end = ctx->controlState;
    sys->resultMask = 0, ctx->resultHandled = 0;
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(seen[i].result, 1u) << "handled, case " << i;
    EXPECT_EQ(seen[i].state, cases[i].state) << "case " << i;
    if (cases[i].state == BCS_EXEC_SCRIPT) {
      EXPECT_EQ(seen[i].resume, cases[i].resume) << "case " << i;
    }
    EXPECT_EQ(seen[i].script, cases[i].script) << "case " << i;
  }
  EXPECT_EQ(end, BCS_END_WAIT);
}

// Through the controller's own states: the player's menus answered (fight,
// its first move), the foe out of HP. The faster player acts first: its
// move finds no target and stops at the move memory, the end of that
// action finds the win, whose script runs, and the fight closes before the
// foe acts; the battle reports its end at state 44.
TEST_F(BattleFaint, AFoeWithoutHPEndsTheBattleWonAtTheActionsEnd) {
  std::vector<u32> states;
  int ended = 0;
  u8 result = 0;
  u32 first = 9, attacker = 9, defender = 0, foeAction = 0;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    PartyHP(sys, ctx, 1, 0);
    ctx->battlers[0].speed = 200;
    for (u32 &n : ftest::gMenuAnswerCount) n = 0;
    for (u32 a : {1u, 1u}) ftest::gMenuAnswers[0][ftest::gMenuAnswerCount[0]++] = a;
    ctx->controlState = BCS_INIT_COMMAND_SELECTION;
    for (int i = 0; i < 400 && !ended; i++) {
      ended = BattleContext_Main(sys, ctx);
      if (states.empty() || states.back() != ctx->controlState) states.push_back(ctx->controlState);
      if (ctx->controlState == BCS_UPDATE_MOVE_BUFFERS) attacker = ctx->attacker, defender = ctx->defender;
      ftest::BattleScriptTest::Deliver(sys);
    }
    result = sys->resultMask, first = ctx->actionOrder[0], foeAction = ctx->actions[1].state;
    for (u32 &n : ftest::gMenuAnswerCount) n = 0;
    PartyHP(sys, ctx, 1, 10);
  });
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(result, BR_WIN);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(attacker, 0u);
  EXPECT_EQ(defender, 255u) << "no foe with HP to aim at";
  EXPECT_EQ(foeAction, BCS_FIGHT_COMMAND) << "the foe chose but never acted";
  // 22 runs the quick claw check and then the missing target's script,
  // each through 21; 39's battle-over check lets 41 cut in with the win's.
  EXPECT_EQ(states, (std::vector<u32>{5, 6, 7, 8, 13, 22, 21, 22, 21, 38, 39, 21, 43, 44}));
}

// A fainted battler is replaced while its party has a creature with HP,
// else it is absent with no slot; the player's own replacement in a wild
// battle may switch (231, parameter 0), the foe's alone lets the player
// switch too (parameter 1).
TEST_F(BattleFaint, FaintedBattlersAreReplacedOrLeftAbsent) {
  u32 script = 0, param = 9, flags0 = 0, absent = 0, slot = 0, foeScript = 0, foeParam = 9;
  BOOL none = TRUE;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Party *party = BattleSystem_GetParty(sys, 0);
    Party_AddVoskel(party, BattleSystem_GetPartyVoskel(sys, 0, 0));
    SlotHP(sys, 0, 0, 0), ctx->battlers[0].curHP = 0;
    ctx->controlState = BCS_TURN_END;
    ctx->replaceFlags[1] = 1;
    EXPECT_TRUE(BattleControllerPlayer_ReplaceFainted(sys, ctx));
    script = ctx->scriptId, param = ctx->scriptParam, flags0 = ctx->replaceFlags[0];
    EXPECT_EQ(ctx->replaceFlags[1], 0u) << "cleared for a battler not replaced";
    EXPECT_EQ(ctx->resumeState, BCS_TURN_END);
    // The foe fainted, the player still able and with a creature to spare.
    ctx->battlers[0].curHP = 10, SlotHP(sys, 0, 0, 10);
    ctx->battlers[1].curHP = 0;
    const u32 type = sys->battleType;
    EXPECT_TRUE(BattleControllerPlayer_ReplaceFainted(sys, ctx)) << "the wild creature's party still has HP";
    foeScript = ctx->scriptId, foeParam = ctx->scriptParam;
    // Nothing left: absent, no script.
    ctx->battlers[1].curHP = 10;
    SlotHP(sys, 0, 0, 0), SlotHP(sys, 0, 1, 0), ctx->battlers[0].curHP = 0;
    ctx->scriptId = 0;
    none = BattleControllerPlayer_ReplaceFainted(sys, ctx);
    absent = ctx->absentMask, slot = ctx->partySlot[0];
    sys->battleType = type;
    SlotHP(sys, 0, 0, 10);
  });
  EXPECT_EQ(script, 231u);
  EXPECT_EQ(param, 0u);
  EXPECT_EQ(flags0, 1u);
  EXPECT_EQ(foeScript, 231u);
  EXPECT_EQ(foeParam, 1u);
  EXPECT_FALSE(none);
  EXPECT_EQ(absent & 1u, 1u);
  EXPECT_EQ(slot, 6u);
}

// One party serving both enemy battlers, both fainted: only battler 1 is
// considered, marked while a creature other than battler 3's has HP;
// battler 3 is neither replaced nor made absent. A double battle replaces
// with subscript 10.
TEST_F(BattleFaint, ADoubleBattleWithOneEnemyPartyReplacesOnlyTheFirst) {
  u32 flags1 = 0, flags3 = 9, absent = 9, script = 0;
  u32 gone1 = 0;
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    const u32 type = sys->battleType;
    sys->battleType = BT_TRAINER | BT_DOUBLE;
    Party *foes = BattleSystem_GetParty(sys, 1);
    ASSERT_EQ(foes, BattleSystem_GetParty(sys, 3));
    while (BattleSystem_GetPartyCount(sys, 1) < 3) Party_AddVoskel(foes, BattleSystem_GetPartyVoskel(sys, 1, 0));
    ctx->partySlot[1] = 0, ctx->partySlot[3] = 1;
    PartyHP(sys, ctx, 1, 0);
    ctx->battlers[3].curHP = 0;
    SlotHP(sys, 1, 2, 10);
    ctx->absentMask = 0;
    BattleControllerPlayer_ReplaceFainted(sys, ctx);
    flags1 = ctx->replaceFlags[1], flags3 = ctx->replaceFlags[3], absent = ctx->absentMask, script = ctx->scriptId;
    // With only battler 3's creature left, battler 1 is absent.
    SlotHP(sys, 1, 2, 0);
    SlotHP(sys, 1, 1, 10);
    ctx->absentMask = 0;
    BattleControllerPlayer_ReplaceFainted(sys, ctx);
    gone1 = ctx->absentMask;
    sys->battleType = type;
    PartyHP(sys, ctx, 1, 10);
  });
  EXPECT_EQ(flags1, 1u);
  EXPECT_EQ(flags3, 0u);
  EXPECT_EQ(absent, 0u);
  EXPECT_EQ(script, 10u);
  EXPECT_EQ(gone1, 0x2u);
}

}  // namespace f_battle_faint_test

extern "C" BOOL __real__ZN3kov13Sound_PlayBGMEt(u16);
extern "C" BOOL __wrap__ZN3kov13Sound_PlayBGMEt(u16 sequence) {
  f_battle_faint_test::gMusic.push_back(sequence);
  return __real__ZN3kov13Sound_PlayBGMEt(sequence);
}

// The experience task in a running wild battle: the shares a creature
// earns by how it fought, what it holds, whose it is and the battle's kind;
// effort capped at 255 a stat and 510 in all; a level's moves learned,
// offered again when the player will not give up, or put over a forgotten
// one.
#include <gtest/gtest.h>

#include <vector>

#include "battle_fixture.h"
#include "f/battle_exp_task.h"
#include "f/battle_commands.h"
#include "f/battle_shared_rules.h"
#include "f/species_data.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel_create.h"
#include "f/voskel_moves.h"

using namespace QZ_NS;
using ftest::Script;

namespace f_battle_exp_task_test {

class BattleExpTask : public ftest::BattleScriptTest {
 protected:
  // Starts the task from a script and runs the battle's frames with the
  // system tasks, A pressed every other frame for the stat panel (not on
  // the party screen, which the player touches), until the task ends: the
  // frames, or `limit` + 1.
  static u32 Pay(BattleSystem *sys, BattleContext *ctx, u32 limit = 600) {
    BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, 0);
    for (u32 frame = 1; frame <= limit; frame++) {
      gSystem.pressedKeys = frame % 2 && !ftest::BattleMenuPlayer::PartyScreenOpen() ? 1 : 0;
      const u32 ended = BattleScript_Exec(sys, ctx);
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      Deliver(sys);
      if (ended && !ctx->taskWork) {
        gSystem.pressedKeys = 0;
        return frame;
      }
    }
    gSystem.pressedKeys = 0;
    return limit + 1;
  }
  void SetUp() override {
    BattleScriptTest::SetUp();
    WriteScripts(BATTLE_SCRIPT_SUBSCRIPTS, {{0, Script().Op("StartGetExpTask").Op("WaitGetExpTask").Op("End")}});
    for (u32 &n : ftest::gMenuAnswerCount) n = 0;
  }
  void TearDown() override {
    for (u32 &n : ftest::gMenuAnswerCount) n = 0;
    BattleScriptTest::TearDown();
  }
  static void Answer(std::initializer_list<u32> answers) {
    for (u32 a : answers) ftest::gMenuAnswers[0][ftest::gMenuAnswerCount[0]++] = a;
  }
  static void Set(Voskel *z, u32 id, u32 v) { Voskel_SetValue(z, id, &v); }
};

// The foe in slot 1 down, shares 10 and 7, the lead at the start of level 5.
TEST_F(BattleExpTask, TheShareFollowsHowItFoughtWhatItHoldsWhoseItIsAndTheBattle) {
  // The fixture's creatures come from another trainer (the 1.5 of a trade
  // in the same language); the player's own creature takes the bare share
  // in the wild battle from the grass.
  struct Case {
    const char *what;
    bool fought;
    u32 hp, level, item;
    bool trainer, otherLanguage;
    u32 gain;
  } cases[] = {
      {"a participant", true, 20, 5, 0, false, false, 15},
      {"fainted", true, 0, 5, 0, false, false, 0},
      {"at level 100", true, 20, 100, 0, false, false, 0},
      {"a holder that did not fight", false, 20, 5, fkit::kItemExpShare, false, false, 10},
      {"both shares", true, 20, 5, fkit::kItemExpShare, false, false, 25},
      // 10 x 1.5 = 15, x 1.5 = 22, x 1.7 = 37, each truncated.
      {"boosted, trainer, other language", true, 20, 5, fkit::kItemExpBoost, true, true, 37},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
      Voskel *z = BattleSystem_GetPartyVoskel(sys, 0, 0);
      Set(z, VOSKEL_VALUE_CURRENT_HP, c.hp);
      Set(z, VOSKEL_VALUE_LEVEL, c.level);
      Set(z, VOSKEL_VALUE_HELD_ITEM, c.item);
      for (u32 i = 0; i < 6; i++) Set(z, VOSKEL_VALUE_HP_EV + i, 0);
      ASSERT_FALSE(BattleSystem_VoskelIsOT(sys, z));
      if (c.otherLanguage) Set(z, VOSKEL_VALUE_LANGUAGE, gGameLanguage + 1u);
      if (c.trainer) sys->battleType |= BT_TRAINER;
      const u32 exp = Voskel_GetValue(z, VOSKEL_VALUE_EXPERIENCE, nullptr);
      ctx->faintedBattler = 1;
      ctx->battlers[1].species = (u16)fkit::kSpeciesMale;
      ctx->battlers[1].curHP = 0;
      ctx->expParticipants[0] = c.fought ? 1 : 0;
      ctx->expShare = 10, ctx->expShareHolder = 7;
      ASSERT_LE(Pay(sys, ctx), 600u);
      sys->battleType &= ~(u32)BT_TRAINER;
      EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_EXPERIENCE, nullptr), exp + c.gain);
      // Only a creature that gains is paid its effort too (the foe's kind
      // yields Attack).
      EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_ATTACK_EV, nullptr) > 0, c.hp && c.level < 100);
      EXPECT_EQ(ctx->expParticipants[0], 0u) << "every slot handled";
      EXPECT_EQ(ctx->levelUpMask, 0u);
    });
  }
}

TEST_F(BattleExpTask, EffortStopsAtTheStatsAndTheTotalsCeilings) {
  struct Case {
    const char *what;
    u32 item, hpEv, attackEv;
    u32 attack, speed;
  } cases[] = {
      {"plain", 0, 0, 0, 3, 1},
      {"doubled", fkit::kItemEffortDouble, 0, 0, 6, 2},
      {"Attack's item adds its bonus", fkit::kItemAttackEffort, 0, 0, 3 + fkit::kItemAttackEffortBonus, 1},
      {"a stat at 254 takes 1", 0, 0, 254, 255, 1},
      // 508 + 3 is cut to 2, and Speed is never visited at 510.
      {"the total at 508", 0, 255, 253, 255, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *) {
      Party *party = BattleSystem_GetParty(sys, 0);
      Voskel *z = Party_GetVoskelBySlotIndex(party, 0);
      Set(z, VOSKEL_VALUE_HELD_ITEM, c.item);
      for (u32 i = 0; i < 6; i++) Set(z, VOSKEL_VALUE_HP_EV + i, 0);
      Set(z, VOSKEL_VALUE_HP_EV, c.hpEv);
      Set(z, VOSKEL_VALUE_ATTACK_EV, c.attackEv);
      BattleScript_CalcEffortValues(party, 0, fkit::kSpeciesMale, 0);
      EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_ATTACK_EV, nullptr), c.attack);
      EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_SPEED_EV, nullptr), c.speed);
      EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_HP_EV, nullptr), c.hpEv);
    });
  }
}

// Level 13 brings two moves to a creature that knows four: the first goes
// over slot 2; the second is declined twice at the stop question (each time
// offered again from its first message) and then given up.
TEST_F(BattleExpTask, ALevelsMovesAreLearnedOverAForgottenOneOrGivenUp) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *z = BattleSystem_GetPartyVoskel(sys, 0, 0);
    const u32 species = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr);
    Set(z, VOSKEL_VALUE_LEVEL, 12);
    Set(z, VOSKEL_VALUE_EXPERIENCE, Voskel_GetSpeciesBaseExpAt(species, 13) - 1);
    Set(z, VOSKEL_VALUE_CURRENT_HP, 20);
    for (u32 i = 0; i < 4; i++) {
      Voskel_SetMoveSlot(z, (u16)(1 + i), i);
      Set(z, VOSKEL_VALUE_PP_UPS1 + i, 3);
    }
    BattleSystem_ReloadVoskel(sys, ctx, 0, 0);
    ctx->faintedBattler = 1;
    ctx->expParticipants[0] = 1;
    ctx->expShare = 10;
    // Forget? Yes, slot 3 (counted from 1). Then for the next move: forget?
    // No; stop? No; forget? No; stop? No; forget? No; stop? Yes.
    Answer({1, 3, 255, 255, 255, 255, 255, 1});
    ASSERT_LE(Pay(sys, ctx, 2000), 2000u);
    EXPECT_EQ(ftest::gMenuAnswerCount[0], 0u) << "every question asked";
    EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_LEVEL, nullptr), 13u);
    const u32 expected[4] = {1, 2, 75, 4};
    for (u32 i = 0; i < 4; i++) {
      EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_MOVE1 + i, nullptr), expected[i]) << i;
      EXPECT_EQ(ctx->battlers[0].moves[i], expected[i]) << "the battler reloaded, " << i;
      EXPECT_EQ(Voskel_GetValue(z, VOSKEL_VALUE_PP_UPS1 + i, nullptr), i == 2 ? 0u : 3u) << i;
    }
    EXPECT_EQ(ctx->levelUpMask, 1u);
    EXPECT_EQ(ctx->statsBeforeLevelUp, nullptr);
  });
}

// A creature that did not fight, rising a level by the shared experience:
// over the stat panel its level-up star and its icon stand at their places
// with its name-and-level text; when the panel closes they go with every
// resource they took.
TEST_F(BattleExpTask, ACreatureOffTheFieldShowsItsStarIconAndTextOverThePanel) {
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *lead = BattleSystem_GetPartyVoskel(sys, 0, 0);
    Voskel *z = Voskel_New(HEAP_BATTLE);
    Voskel_Copy(lead, z);
    const u32 species = Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr);
    Set(z, VOSKEL_VALUE_LEVEL, 12);
    Set(z, VOSKEL_VALUE_EXPERIENCE, Voskel_GetSpeciesBaseExpAt(species, 13) - 1);
    Set(z, VOSKEL_VALUE_CURRENT_HP, 20);
    Set(z, VOSKEL_VALUE_HELD_ITEM, fkit::kItemExpShare);
    ASSERT_TRUE(Party_AddVoskel(BattleSystem_GetParty(sys, 0), z));
    Heap_Free(z);
    Set(lead, VOSKEL_VALUE_LEVEL, 100);  // the lead gains nothing
    ctx->faintedBattler = 1;
    ctx->expParticipants[0] = 1;
    ctx->expShare = 10, ctx->expShareHolder = 7;
    const u32 heapBefore = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    bool star = false, icon = false, text = false;
    BattleSystem_LoadScript(ctx, BATTLE_SCRIPT_SUBSCRIPTS, 0);
    u32 frame = 1;
    for (; frame <= 2000; frame++) {
      gSystem.pressedKeys = frame % 2 ? 1 : 0;
      const u32 ended = BattleScript_Exec(sys, ctx);
      SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
      Deliver(sys);
      if (auto *w = (BattleScriptTask *)ctx->taskWork) {
        s16 x = 0, y = 0;
        if (auto *s = (ManagedSprite *)w->panelStar) {
          ManagedSprite_GetPositionXY(s, &x, &y);
          star |= x == fkit::kLevelUpStarX && y == fkit::kLevelUpStarY && ManagedSprite_GetDrawFlag(s);
        }
        if (auto *s = (ManagedSprite *)w->panelIcon) {
          ManagedSprite_GetPositionXY(s, &x, &y);
          icon |= x == fkit::kLevelUpIconX && y == fkit::kLevelUpIconY && ManagedSprite_GetDrawFlag(s);
        }
        text |= w->panelText != nullptr && w->panelTextChars.size > 0;
      }
      if (ended && !ctx->taskWork) break;
    }
    gSystem.pressedKeys = 0;
    ASSERT_LE(frame, 2000u);
    EXPECT_EQ(Voskel_GetValue(BattleSystem_GetPartyVoskel(sys, 0, 1), VOSKEL_VALUE_LEVEL, nullptr), 13u);
    EXPECT_TRUE(star);
    EXPECT_TRUE(icon);
    EXPECT_TRUE(text);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), heapBefore);
  });
}

}  // namespace f_battle_exp_task_test

// The power and type commands run by the script machine in a battle
// started from the field: the rolling and escalating moves, the random
// ones, Hidden Power, the HP-, weight-, speed- and stage-based powers, and
// the current move's data.
#include <functional>
#include <tuple>
#include <vector>

#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/party.h"
#include "f/voskel.h"
#include "fkit.h"

#include "btlcmd_fixture.h"

using namespace QZ_NS;
using ftest::Script;

namespace f_btlcmd_power_test {

constexpr u32 kMove = 33, kBase = 30;

class PowerCommands : public ftest::CommandTest {
 protected:
  // A generator state whose next draw's low byte is `low`.
  static u32 SeedLowByte(BattleSystem *sys, u32 low) {
    for (u32 seed = 1; seed < (1u << 24); seed++) {
      sys->randState = seed;
      if ((BattleSystem_RandNext(sys) & 0xFF) == low) return seed;
    }
    ADD_FAILURE() << "no seed";
    return 0;
  }
  // The battle with the current move at base power 30, for `look`.
  void WithMove(const std::function<void(BattleSystem *, BattleContext *)> &look) {
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
      const MoveTable kept = ctx->ai.moveTable[kMove];
      const BattleVren battlers[2] = {ctx->battlers[0], ctx->battlers[1]};
      ctx->ai.moveTable[kMove].power = kBase;
      ctx->attacker = 0, ctx->defender = 1, ctx->moveCurrent = kMove;
      look(sys, ctx);
      ctx->ai.moveTable[kMove] = kept;
      ctx->battlers[0] = battlers[0], ctx->battlers[1] = battlers[1];
    });
  }
};

// Rollout doubles over five turns and lets go; a curl doubles once more.
// Fury Cutter stops at sixteen times.
TEST_F(PowerCommands, RollingAndEscalatingMovesDoubleUpToTheirCap) {
  Commands(Script().Op("CalcRolloutPower").Op("End"));
  std::vector<u32> plain, curled;
  bool lockedAfter = true;
  WithMove([&](BattleSystem *sys, BattleContext *ctx) {
    BattleVren &v = ctx->battlers[0];
    for (int i = 0; i < 5; i++) {
      Run(sys, ctx);
      plain.push_back(ctx->movePower);
    }
    lockedAfter = (v.volatileStatus & 0x1000) != 0;
    v.volatileStatus |= 0x40000000;
    for (int i = 0; i < 5; i++) {
      Run(sys, ctx);
      curled.push_back(ctx->movePower);
    }
  });
  EXPECT_EQ(plain, (std::vector<u32>{30, 60, 120, 240, 480}));
  EXPECT_EQ(curled, (std::vector<u32>{60, 120, 240, 480, 960}));
  EXPECT_FALSE(lockedAfter);

  Commands(Script().Op("CalcFuryCutterPower").Op("End"));
  std::vector<u32> cutter;
  WithMove([&](BattleSystem *sys, BattleContext *ctx) {
    for (int i = 0; i < 7; i++) {
      Run(sys, ctx);
      cutter.push_back(ctx->movePower);
    }
  });
  EXPECT_EQ(cutter, (std::vector<u32>{30, 60, 120, 240, 480, 480, 480}));
}

// Present by the draw's low byte: 101 and 203 strike, 204 heals a quarter.
TEST_F(PowerCommands, PresentStrikesOrHealsByTheDraw) {
  Commands(Marked(Script().Op("Present", {"a"})));
  struct Case {
    u32 low, marker, power;
    s32 heal;
  };
  const Case cases[] = {{101, 4, 40, 0}, {102, 4, 80, 0}, {203, 4, 120, 0}, {204, 1, 0, 10}};
  std::vector<std::tuple<u32, u32, s32>> seen;
  WithMove([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->battlers[1].maxHP = 40;
    for (const Case &c : cases) {
      const u32 seed = SeedLowByte(sys, c.low);
      sys->randState = seed;
      ctx->movePower = 0, ctx->hpChange = 0;
      const u32 marker = Run(sys, ctx);
      seen.emplace_back(marker, ctx->movePower, ctx->hpChange);
    }
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(std::get<0>(seen[i]), cases[i].marker) << "case " << i;
    EXPECT_EQ(std::get<1>(seen[i]), cases[i].power) << "case " << i;
    EXPECT_EQ(std::get<2>(seen[i]), cases[i].heal) << "case " << i;
  }
}

// The powers read off the battlers: Hidden Power's individual values, the
// defender's HP share, its raised stages (capped), the speed ratio with a
// still attacker, the weight bands and the PP left.
TEST_F(PowerCommands, PowersFollowTheBattlersTheyRead) {
  struct Case {
    const char *command;
    std::function<void(BattleContext *)> setup;
    u32 power, type;
  };
  const Case cases[] = {
      {"CalcHiddenPowerParams", [](BattleContext *c) { c->battlers[0].ivs = 0x3FFFFFFF; }, 70, 17},
      {"CalcHiddenPowerParams", [](BattleContext *c) { c->battlers[0].ivs = 0; }, 30, 1},
      {"CalcWringOutPower", [](BattleContext *c) { c->battlers[1].curHP = 50, c->battlers[1].maxHP = 50; }, 121, 0},
      {"CalcWringOutPower", [](BattleContext *c) { c->battlers[1].curHP = 1, c->battlers[1].maxHP = 200; }, 1, 0},
      {"CalcPunishmentPower",
       [](BattleContext *c) {
         for (s8 &s : c->battlers[1].statStages) s = 6;
         c->battlers[1].statStages[1] = 12, c->battlers[1].statStages[2] = 12;
       },
       200, 0},
      {"CalcPunishmentPower",
       [](BattleContext *c) {
         for (s8 &s : c->battlers[1].statStages) s = 6;
         c->battlers[1].statStages[3] = 8, c->battlers[1].statStages[4] = 0;
       },
       100, 0},
      {"CalcGyroBallPower", [](BattleContext *c) { c->speedValue[0] = 0, c->speedValue[1] = 3; }, 76, 0},
      {"CalcGyroBallPower", [](BattleContext *c) { c->speedValue[0] = 10, c->speedValue[1] = 100; }, 150, 0},
      {"CalcWeightBasedPower", [](BattleContext *c) { c->battlers[1].weight = 99; }, 20, 0},
      {"CalcWeightBasedPower", [](BattleContext *c) { c->battlers[1].weight = 100; }, 40, 0},
      {"CalcWeightBasedPower", [](BattleContext *c) { c->battlers[1].weight = 5000; }, 120, 0},
      {"CalcTrumpCardPower", [](BattleContext *c) { c->chosenSlot[0] = 1, c->battlers[0].pp[1] = 0; }, 200, 0},
      {"CalcTrumpCardPower", [](BattleContext *c) { c->chosenSlot[0] = 1, c->battlers[0].pp[1] = 9; }, 40, 0},
      {"CalcHPFalloffPower", [](BattleContext *c) { c->battlers[0].curHP = 1, c->battlers[0].maxHP = 100; }, 1, 0},
      {"CalcHPFalloffPower", [](BattleContext *c) { c->battlers[0].curHP = 50, c->battlers[0].maxHP = 100; }, 15, 0},
  };
  std::vector<std::pair<u32, u32>> seen;
  for (const Case &c : cases) {
    Commands(Script().Op(c.command).Op("End"));
    WithMove([&](BattleSystem *sys, BattleContext *ctx) {
      ctx->movePower = 0, ctx->moveType = 0;
      c.setup(ctx);
      Run(sys, ctx);
      seen.emplace_back(ctx->movePower, ctx->moveType);
    });
  }
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(seen[i].first, cases[i].power) << cases[i].command << " case " << i;
    EXPECT_EQ(seen[i].second, cases[i].type) << cases[i].command << " case " << i;
  }
}

// The current move's fields by number, 11 reading the effect again and
// numbers past the record reading 0; the type test reads the table's type.
TEST_F(PowerCommands, CurrentMoveDataAndTypeReadTheMoveTable) {
  std::vector<u32> fields;
  for (u32 field : {0u, 2u, 3u, 8u, 11u, 12u}) {
    Commands(Script().Op("GetCurrentMoveData", {field}).Op("End"));
    WithMove([&](BattleSystem *sys, BattleContext *ctx) {
      MoveTable &m = ctx->ai.moveTable[kMove];
      m.effect = 77, m.type = 4, m.priority = -3;
      ctx->calcWork = 99;
      Run(sys, ctx);
      fields.push_back(ctx->calcWork);
    });
  }
  EXPECT_EQ(fields, (std::vector<u32>{77, kBase, 4, (u32)-3, 77, 0}));

  std::vector<u32> markers;
  for (u32 type : {4u, 5u}) {
    Commands(Marked(Script().Op("CheckCurMoveIsType", {type, "a"})));
    WithMove([&](BattleSystem *sys, BattleContext *ctx) {
      ctx->ai.moveTable[kMove].type = 4, ctx->moveType = 5;
      markers.push_back(Run(sys, ctx));
    });
  }
  EXPECT_EQ(markers, (std::vector<u32>{1, 4}));
}

// The side effect's chance: doubled by the ability, none without a chance
// (reported), and none on a target already down.
TEST_F(PowerCommands, SideEffectsHappenByTheirChance) {
  Commands(Marked(Script().Op("CheckEffectActivation", {"a"})));
  struct Case {
    u32 chance, ability;
    s32 targetHP;
    u32 marker, asserts;
  };
  // The draw is 60 out of 100 in each case.
  const Case cases[] = {{50, 0, 10, 1, 0}, {61, 0, 10, 4, 0}, {50, 32, 10, 4, 0}, {0, 0, 10, 1, 1}, {100, 0, 0, 1, 0}};
  std::vector<std::pair<u32, u32>> seen;
  WithMove([&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      ctx->ai.moveTable[kMove].effectChance = (u8)c.chance;
      ctx->battlers[0].ability = (u8)c.ability;
      ctx->effectTarget = 1, ctx->battlers[1].curHP = c.targetHP;
      u32 seed = 1;
      for (;; seed++) {
        sys->randState = seed;
        if (BattleSystem_RandNext(sys) % 100 == 60) break;
      }
      sys->randState = seed;
      const u32 before = ftest::gAsserts;
      const u32 marker = Run(sys, ctx);
      seen.emplace_back(marker, ftest::gAsserts - before);
    }
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(seen[i].first, cases[i].marker) << "case " << i;
    EXPECT_EQ(seen[i].second, cases[i].asserts) << "case " << i;
  }
}

// Beat Up strikes with the attacker, then each member with HP, a species
// and no status; alone it strikes once, the last hit at once.
TEST_F(PowerCommands, BeatUpStrikesWithEachAbleMemberInTurn) {
  Commands(Script().Op("BeatUp", {}).Op("End"));
  std::vector<std::tuple<u32, u32, u32>> seen;  // slot after, hits left, the message's member
  bool hurts = true;
  WithMove([&](BattleSystem *sys, BattleContext *ctx) {
    Party *party = BattleSystem_GetParty(sys, 0);
    const u32 own = ctx->partySlot[0];
    auto strike = [&] {
      RunScript(sys, ctx, BATTLE_SCRIPT_SUBSCRIPTS, kMember);
      seen.emplace_back(ctx->beatUpSlot, ctx->hitsLeft, (u32)ctx->message.args[0] >> 8);
      hurts &= ctx->damage < 0;
    };
    ctx->hitCount = 0, ctx->critMultiplier = 1;
    strike();  // alone
    Voskel *z = Voskel_New(HEAP_BATTLE);
    for (u32 i = 0; i < 3; i++) {
      Make(z, fkit::kSpeciesMixed, 5);
      const u32 poisoned = 0x8, zero = 0;
      if (i == 0) Voskel_SetValue(z, VOSKEL_VALUE_STATUS, &poisoned);
      if (i == 1) Voskel_SetValue(z, VOSKEL_VALUE_CURRENT_HP, &zero);
      Party_AddVoskel(party, z);
    }
    Heap_Free(z);
    const u32 able = (u32)Party_GetCurrentCount(party) - 1;
    ctx->hitCount = 0;
    strike();
    ctx->hitCount = 2;
    strike();
    for (u32 i = 0; i < 3; i++) Party_RemoveVoskelBySlotIndex(party, (s32)able - 2);
    seen.emplace_back(own, able, 0);
  });
  ASSERT_EQ(seen.size(), 4u);
  const u32 own = std::get<0>(seen[3]), able = std::get<1>(seen[3]);
  EXPECT_EQ(seen[0], std::make_tuple(own + 1, 1u, own)) << "alone";
  EXPECT_EQ(seen[1], std::make_tuple(able, 2u, own)) << "the attacker first, the able member next";
  EXPECT_EQ(seen[2], std::make_tuple(able + 1, 1u, able)) << "the last striker";
  EXPECT_TRUE(hurts);
}

// Assist draws a move another member knows that calls no other move;
// with only invokers or no one else, it fails.
TEST_F(PowerCommands, AssistDrawsAMoveAnotherMemberKnows) {
  Commands(Marked(Script().Op("TryAssist", {"a"})));
  std::vector<u32> seen;
  WithMove([&](BattleSystem *sys, BattleContext *ctx) {
    seen.push_back(Run(sys, ctx));  // nobody else
    Party *party = BattleSystem_GetParty(sys, 0);
    Voskel *z = Voskel_New(HEAP_BATTLE);
    Make(z, fkit::kSpeciesMixed, 5);
    const u32 moves[4] = {kMove, 0, 0, 0};
    for (u32 i = 0; i < 4; i++) Voskel_SetValue(z, VOSKEL_VALUE_MOVE1 + i, &moves[i]);
    Party_AddVoskel(party, z);
    Heap_Free(z);
    ctx->scriptMove = 0;
    seen.push_back(Run(sys, ctx));
    seen.push_back(ctx->scriptMove);
    Party_RemoveVoskelBySlotIndex(party, (s32)Party_GetCurrentCount(party) - 1);
  });
  EXPECT_EQ(seen, (std::vector<u32>{1, 4, kMove}));
}

// Pursuit: a foe that chose it strikes the battler switching out, at
// double power, its action spent; a Sticky Hold target costs it two PP
// while two remain. Asleep, or with no PP, it does not.
TEST_F(PowerCommands, PursuitStrikesTheBattlerSwitchingOut) {
  Commands(Marked(Script().Op("TryPursuit", {"a"})));
  struct Case {
    u8 pp, ability;
    u32 status;
    u32 marker, ppAfter;
  } cases[] = {{5, 0, 0, 4, 4}, {5, 46, 0, 4, 3}, {1, 46, 0, 4, 0}, {0, 0, 0, 1, 0}, {5, 0, 0x1, 1, 5}};
  std::vector<std::tuple<u32, u32, u32, u32, u32>> seen;
  WithMove([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->ai.moveTable[kMove].effect = 128;
    for (const Case &c : cases) {
      BattleVren &foe = ctx->battlers[1];
      foe.moves[0] = kMove, foe.pp[0] = c.pp, foe.status = c.status;
      ctx->battlers[0].ability = c.ability;
      ctx->actions[1] = {0, 0, 1, 1};
      ctx->actions[0].state = 0;
      ctx->switchingBattler = 0, ctx->attacker = 0, ctx->defender = 1, ctx->powerMultiplier = 10;
      const u32 marker = Run(sys, ctx);
      seen.emplace_back(marker, foe.pp[0], ctx->attacker, ctx->defender, marker == 4 ? ctx->powerMultiplier : 20);
      ctx->actions[1].state = 0;
    }
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    const auto &[marker, pp, attacker, defender, power] = seen[i];
    EXPECT_EQ(marker, cases[i].marker) << i;
    EXPECT_EQ(pp, cases[i].ppAfter) << i;
    if (marker == 4) {
      EXPECT_EQ(attacker, 1u) << i;
      EXPECT_EQ(defender, 0u) << i;
    }
    EXPECT_EQ(power, 20u) << i;
  }
}

// Metal Burst returns half again the last damage taken from a foe that
// still stands; none taken, or taken from its own side, fails.
TEST_F(PowerCommands, MetalBurstReturnsHalfAgainTheLastDamageFromAFoe) {
  Commands(Marked(Script().Op("TryMetalBurst", {"a"})));
  struct Case {
    s32 taken;
    u32 from;
    u32 marker;
    s32 damage;
  } cases[] = {{-20, 1, 4, -30}, {0, 1, 1, 0}, {-20, 0, 1, 0}};
  std::vector<std::tuple<u32, s32, u32>> seen;
  WithMove([&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      ctx->turnInfo[0][13] = (u32)c.taken, ctx->turnInfo[0][14] = c.from;
      ctx->damage = 0, ctx->defender = 0, ctx->sideTimers[1] = 0;
      const u32 marker = Run(sys, ctx);
      seen.emplace_back(marker, ctx->damage, ctx->defender);
    }
    ctx->turnInfo[0][13] = ctx->turnInfo[0][14] = 0;
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(std::get<0>(seen[i]), cases[i].marker) << i;
    EXPECT_EQ(std::get<1>(seen[i]), cases[i].damage) << i;
    if (cases[i].marker == 4) {
      EXPECT_EQ(std::get<2>(seen[i]), 1u) << i;
    }
  }
}

// Me First copies the foe's chosen damaging move and marks the boost for
// this turn; a foe done acting, or one whose move has no power, refuses.
// Natural Gift takes its power and type from the held berry.
TEST_F(PowerCommands, MeFirstCopiesTheFoesMoveAndNaturalGiftReadsTheBerry) {
  Commands(Marked(Script().Op("TryMeFirst", {"a"})));
  std::vector<u32> seen;
  WithMove([&](BattleSystem *sys, BattleContext *ctx) {
    // An effect of its own, which no move Me First refuses shares.
    ctx->ai.moveTable[kMove].effect = 300;
    ctx->battlers[1].moves[0] = kMove;
    ctx->actions[1] = {0, 0, 1, 1};
    ctx->turnInfo[1][0] = 0;
    ctx->scriptMove = 0;
    seen.push_back(Run(sys, ctx));
    seen.push_back(ctx->scriptMove);
    seen.push_back((ctx->battlers[0].moveEffects.bits >> 62) & 1);
    seen.push_back(ctx->battlers[0].moveEffects.meFirstTurn == (s32)ctx->turnNumber);
    ctx->actions[1].state = 39;
    seen.push_back(Run(sys, ctx));
    ctx->actions[1].state = 0;
    ctx->ai.moveTable[kMove].power = 0;
    seen.push_back(Run(sys, ctx));
  });
  EXPECT_EQ(seen, (std::vector<u32>{4, kMove, 1, 1, 1, 1}));
  Commands(Marked(Script().Op("CalcNaturalGiftParams", {"a"})));
  std::vector<u32> gift;
  WithMove([&](BattleSystem *sys, BattleContext *ctx) {
    ctx->battlers[0].heldItem = 0;
    gift.push_back(Run(sys, ctx));
    ctx->battlers[0].heldItem = fkit::kKitHPBerry;
    ctx->movePower = ctx->moveType = 0;
    gift.push_back(Run(sys, ctx));
    gift.push_back(ctx->movePower);
    gift.push_back(ctx->moveType);
  });
  EXPECT_EQ(gift, (std::vector<u32>{1, 4, fkit::kKitHPBerryGiftPower, fkit::kKitHPBerryGiftType}));
}

// The cry-dependent side effect: chance 10 for cry value 1, 30 for 2, 0
// otherwise, yet a draw of 0 passes even then; only species 441, never
// transformed, against a defender with HP.
TEST_F(PowerCommands, TheCryDependentEffectFollowsTheRecordedCry) {
  Commands(Marked(Script().Op("CheckChatterActivation", {"a"})));
  struct Case {
    u16 species;
    u8 cry;
    u32 draw;
    bool transformed;
    u32 marker;
  } cases[] = {{441, 1, 10, false, 4}, {441, 1, 11, false, 1}, {441, 2, 30, false, 4}, {441, 0, 0, false, 4},
               {441, 0, 1, false, 1},  {441, 2, 0, true, 1},   {1, 2, 0, false, 1}};
  std::vector<u32> seen;
  WithMove([&](BattleSystem *sys, BattleContext *ctx) {
    const u32 status = sys->battleStatusMask;
    sys->battleStatusMask |= BST_PLAYBACK;
    for (const Case &c : cases) {
      ctx->battlers[0].species = c.species;
      ctx->battlers[0].volatileStatus = c.transformed ? 0x200000 : 0;
      sys->recordedChatter[BattleSystem_OwnerSlot(sys, 0)] = c.cry;
      u32 seed = 1;
      for (; seed < (1u << 20); seed++) {
        sys->randState = seed;
        if (BattleSystem_RandNext(sys) % 100 == c.draw) break;
      }
      sys->randState = seed;
      seen.push_back(Run(sys, ctx));
    }
    sys->battleStatusMask = status;
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) EXPECT_EQ(seen[i], cases[i].marker) << i;
}

}  // namespace f_btlcmd_power_test

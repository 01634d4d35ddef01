// The protection, hazard and field commands run by the script machine in a
// battle started from the field: Protect's chain and its odds, the
// substitute's price, the hazards' layers and the shares they take from a
// battler entering, and the side condition tests.
#include <tuple>
#include <utility>
#include <vector>

#include "f/battle_script.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/move_table.h"
#include "f/party.h"
#include "f/voskel.h"

#include "btlcmd_fixture.h"

using namespace QZ_NS;
using ftest::Script;

namespace f_btlcmd_field_test {

class FieldCommands : public ftest::CommandTest {
 protected:
  // A generator state whose next draw is above (or not above) `rate`; for
  // a rate nothing exceeds, the highest draw.
  static u32 SeedDrawing(BattleSystem *sys, bool above, u32 rate) {
    for (u32 seed = 1; seed < (1u << 24); seed++) {
      sys->randState = seed;
      const u32 draw = BattleSystem_RandNext(sys);
      if (above ? draw > rate || (rate >= 0xFFFF && draw == 0xFFFF) : draw <= rate) return seed;
    }
    ADD_FAILURE() << "no seed";
    return 0;
  }
  static u32 Chain(const BattleVren &v) { return (u32)(v.moveEffects.bits >> 11) & 3; }
};

// Protect: a fresh chain is sure, a chain kept by a protecting move uses its
// own odds and stops at 3, acting last always fails and ends the chain.
TEST_F(FieldCommands, ProtectionFollowsItsChainAndFailsForTheLastToAct) {
  Commands(Marked(Script().Op("TryProtection", {"a"})));
  struct Case {
    u32 last, chain, acting;
    bool drawHigh;
    u32 marker, chainAfter, protecting;
  };
  // Kit odds by chain: 0xFFFF, 0x7FFF, 0x3FFF, 0x1FFF.
  const Case cases[] = {
      {33, 2, 2, true, 4, 1, 1},   // another move last: the chain starts again, sure
      {182, 2, 2, false, 4, 3, 1}, // third in a row within the odds
      {182, 2, 2, true, 1, 0, 0},  // third in a row over the odds
      {197, 3, 2, false, 4, 3, 1}, // a fourth stays at 3
      {182, 0, 1, false, 1, 0, 0}, // acting last fails even on a fresh chain
  };
  const u16 rates[] = {0xFFFF, 0x7FFF, 0x3FFF, 0x1FFF};
  std::vector<std::tuple<u32, u32, u32, u32>> seen;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const u32 move = 182;
    const MoveTable keptMove = ctx->ai.moveTable[move];
    ctx->ai.moveTable[move].effect = 111;
    for (const Case &c : cases) {
      BattleVren &v = ctx->battlers[0];
      v.moveEffects.bits = (v.moveEffects.bits & ~(3ull << 11)) | (u64)c.chain << 11;
      ctx->turnInfo[0][0] = 0;
      ctx->attacker = 0, ctx->moveCurrent = move, ctx->moveUsedLast[0] = (u16)c.last, ctx->actingCount = c.acting;
      const u32 used = c.last == 182 || c.last == 197 ? c.chain : 0;
      const u32 seed = SeedDrawing(sys, c.drawHigh, rates[used]);
      sys->randState = seed;
      const u32 marker = Run(sys, ctx);
      seen.emplace_back(marker, Chain(v), ctx->turnInfo[0][0] & 0x4, marker == 4 ? ctx->message.messageId : 282u);
    }
    ctx->ai.moveTable[move] = keptMove;
    ctx->turnInfo[0][0] = 0;
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    const auto &[marker, chain, protecting, message] = seen[i];
    EXPECT_EQ(marker, cases[i].marker) << "case " << i;
    EXPECT_EQ(chain, cases[i].chainAfter) << "case " << i;
    EXPECT_EQ(protecting != 0, cases[i].protecting != 0) << "case " << i;
    EXPECT_EQ(message, 282u) << "case " << i;
  }
}

// The substitute costs a quarter and needs more HP than that.
TEST_F(FieldCommands, SubstituteNeedsMoreThanAQuarter) {
  Commands(Marked(Script().Op("TrySubstitute", {"a"})));
  struct Case {
    s32 hp;
    u32 max;
    u32 marker;
    s32 change, substitute;
  };
  const Case cases[] = {{10, 40, 1, 0, 0}, {11, 40, 4, -10, 10}, {2, 3, 4, -1, 1}, {1, 3, 1, 0, 0}};
  std::vector<std::tuple<u32, s32, s32>> seen;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept = ctx->battlers[0];
    for (const Case &c : cases) {
      BattleVren &v = ctx->battlers[0];
      v.curHP = c.hp, v.maxHP = c.max, v.moveEffects.substituteHP = 0;
      ctx->attacker = 0, ctx->hpChange = 0;
      const u32 marker = Run(sys, ctx);
      seen.emplace_back(marker, ctx->hpChange, v.moveEffects.substituteHP);
    }
    ctx->battlers[0] = kept;
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(std::get<0>(seen[i]), cases[i].marker) << "case " << i;
    EXPECT_EQ(std::get<1>(seen[i]), cases[i].change) << "case " << i;
    EXPECT_EQ(std::get<2>(seen[i]), cases[i].substitute) << "case " << i;
  }
}

// Hazards: layers stop at their most, Spikes take 1/8, 1/6, 1/4 (never 0),
// Stealth Rock by the rock type's multiplier, and a poison type entering
// takes the poison layers up.
TEST_F(FieldCommands, HazardsLayerUpAndHurtABattlerEntering) {
  Commands(Marked(Script().Op("TrySpikes", {"a"})));
  std::vector<u32> layMarkers;
  std::vector<s32> spikes, rocks;
  u32 rockSkip = 0, toxicCalc = 0, toxicLeft = 99, toxicAbsent = 0;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const u32 foe = BattleSystem_GetBattlerSide(sys, 1) & 1;
    ctx->attacker = 0, ctx->sideTimers[foe] = 0, ctx->sideFlags[foe] = 0;
    for (int i = 0; i < 4; i++) layMarkers.push_back(Run(sys, ctx));
    layMarkers.push_back((u32)(ctx->sideTimers[foe] >> 32) & 3);
    layMarkers.push_back(ctx->sideFlags[foe] & 0x4);
  });
  EXPECT_EQ(layMarkers, (std::vector<u32>{4, 4, 4, 1, 3, 4}));

  Commands(Marked(Script().Op("CheckSpikes", {BTLSEL_DEFENDER, "a"})));
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept = ctx->battlers[1];
    const u32 foe = BattleSystem_GetBattlerSide(sys, 1) & 1;
    ctx->defender = 1;
    ctx->battlers[1].maxHP = 7, ctx->battlers[1].curHP = 7;
    for (u64 d : {0ull, 1ull, 2ull, 3ull}) {
      ctx->sideTimers[foe] = d << 32, ctx->hpChange = 0;
      spikes.push_back(Run(sys, ctx) == 1 ? 99 : ctx->hpChange);
    }
    ctx->battlers[1].maxHP = 48, ctx->battlers[1].curHP = 48;
    for (u64 d : {1ull, 2ull, 3ull}) {
      ctx->sideTimers[foe] = d << 32, ctx->hpChange = 0;
      spikes.push_back(Run(sys, ctx) == 1 ? 99 : ctx->hpChange);
    }
    ctx->battlers[1].curHP = 0;
    spikes.push_back(Run(sys, ctx) == 1 ? 99 : ctx->hpChange);
    ctx->battlers[1] = kept, ctx->sideTimers[foe] = 0;
  });
  EXPECT_EQ(spikes, (std::vector<s32>{99, -1, -1, -1, -6, -8, -12, 99}));

  Commands(Marked(Script().Op("CheckStealthRock", {BTLSEL_DEFENDER, "a"})));
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept = ctx->battlers[1];
    const u32 foe = BattleSystem_GetBattlerSide(sys, 1) & 1;
    ctx->defender = 1, ctx->battlers[1].maxHP = 64, ctx->battlers[1].curHP = 64;
    rockSkip = Run(sys, ctx);  // no rocks laid
    ctx->sideFlags[foe] |= 0x80;
    // Four times weak, twice, neutral, a quarter (the kit's type 5 chart).
    for (auto [t1, t2] : {std::pair{15, 16}, std::pair{15, 0}, std::pair{0, 0}, std::pair{6, 8}}) {
      ctx->battlers[1].type1 = (u8)t1, ctx->battlers[1].type2 = (u8)t2, ctx->hpChange = 0;
      rocks.push_back(Run(sys, ctx) == 1 ? 99 : ctx->hpChange);
    }
    ctx->battlers[1] = kept, ctx->sideFlags[foe] &= ~0x80u;
  });
  EXPECT_EQ(rockSkip, 1u);
  EXPECT_EQ(rocks, (std::vector<s32>{-32, -16, -8, -2}));

  Commands(Marked(Script().Op("CheckToxicSpikes", {BTLSEL_DEFENDER, "a"})));
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept = ctx->battlers[0];
    const u32 foe = BattleSystem_GetBattlerSide(sys, 1) & 1;
    ctx->defender = 1, ctx->sideTimers[foe] = 2ull << 34, ctx->sideFlags[foe] = 0x400;
    // The switching battler is a poison type though the operand names another.
    ctx->switchingBattler = 0, ctx->battlers[0].type1 = 3;
    EXPECT_EQ(Run(sys, ctx), 4u);
    toxicCalc = ctx->calcWork;
    toxicLeft = (u32)(ctx->sideTimers[foe] >> 34) & 3;
    toxicAbsent = Run(sys, ctx);
    ctx->battlers[0] = kept, ctx->sideFlags[foe] = 0;
  });
  EXPECT_EQ(toxicCalc, 0u);
  EXPECT_EQ(toxicLeft, 0u);
  EXPECT_EQ(toxicAbsent, 1u);
}

// Side condition tests read the counters, not the flag; mode 2 clears the
// flag and the counter; unknown conditions read as off.
TEST_F(FieldCommands, SideConditionsAreTestedByTheirCounters) {
  struct Case {
    u32 mode, condition;
    u64 timers;
    u32 flags, marker;
    u64 timersAfter;
    u32 flagsAfter;
  };
  const Case cases[] = {
      {0, 0, 0, 0x1, 1, 0, 0x1},              // flag without turns is off
      {0, 0, 3ull << 2, 0, 4, 3ull << 2, 0},  // turns without the flag are on
      {1, 4, 2ull << 32, 0x4, 1, 2ull << 32, 0x4},
      {1, 7, 0, 0, 4, 0, 0},  // an unknown condition is off
      {2, 5, 1ull << 34 | 2ull << 32, 0x404, 4, 2ull << 32, 0x4},
      {2, 3, 3ull << 15 | 5ull << 17, 0x8, 4, 3ull << 15, 0},  // its user stays
      {3, 0, 3ull << 2, 0x1, 4, 3ull << 2, 0x1},
  };
  std::vector<std::tuple<u32, u64, u32>> seen;
  for (const Case &c : cases) {
    Commands(Marked(Script().Op("CheckSideCondition", {BTLSEL_DEFENDER, c.mode, c.condition, "a"})));
    InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
      const u32 foe = BattleSystem_GetBattlerSide(sys, 1) & 1;
      ctx->defender = 1, ctx->sideTimers[foe] = c.timers, ctx->sideFlags[foe] = c.flags;
      const u32 marker = Run(sys, ctx);
      seen.emplace_back(marker, ctx->sideTimers[foe], ctx->sideFlags[foe]);
      ctx->sideTimers[foe] = 0, ctx->sideFlags[foe] = 0;
    });
  }
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(std::get<0>(seen[i]), cases[i].marker) << "case " << i;
    EXPECT_EQ(std::get<1>(seen[i]), cases[i].timersAfter) << "case " << i;
    EXPECT_EQ(std::get<2>(seen[i]), cases[i].flagsAfter) << "case " << i;
  }
}

// Rapid Spin frees the attacker one thing a pass, each through its
// subscript (binding by its own), and goes on once nothing is left.
TEST_F(FieldCommands, RapidSpinClearsOneThingAPassThenGoesOn) {
  constexpr u32 kCount = 57;  // another free script variable
  WriteScripts(1, {{116, Script().Op("UpdateVar", {BTLOP_ADD, kCount, 1000}).Op("End")},
                   {117, Script().Op("UpdateVar", {BTLOP_ADD, kCount, 1}).Op("End")},
                   {kMember, Marked(Script().Op("RapidSpin"))}});
  u32 count = 0, marker = 0, lastMessage = 0, source = 0;
  u64 timers = 1;
  u32 flags = 1, seeded = 1, bound = 1;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept = ctx->battlers[0];
    const u32 own = BattleSystem_GetBattlerSide(sys, 0) & 1;
    BattleVren &v = ctx->battlers[0];
    ctx->attacker = 0;
    v.volatileStatus |= 0x2000;
    v.moveEffects.bits = (v.moveEffects.bits & ~(3ull << 38)) | 1ull << 38;
    v.moveEffectsMask |= 0x4 | 0x1;
    ctx->sideFlags[own] = 0x4 | 0x80;
    ctx->sideTimers[own] = 2ull << 32;
    *BattleScript_VarAddress(sys, ctx, kCount) = 0;
    marker = Run(sys, ctx);
    count = *BattleScript_VarAddress(sys, ctx, kCount);
    lastMessage = ctx->scriptMove, source = ctx->scriptBattler;
    timers = ctx->sideTimers[own], flags = ctx->sideFlags[own];
    seeded = v.moveEffectsMask & 0x7, bound = v.volatileStatus & 0xE000;
    ctx->battlers[0] = kept, ctx->sideFlags[own] = 0, ctx->sideTimers[own] = 0;
  });
  EXPECT_EQ(marker, 4u);
  EXPECT_EQ(count, 1003u);  // binding, seeding, Spikes, Stealth Rock
  EXPECT_EQ(lastMessage, 446u);
  EXPECT_EQ(source, 1u);
  EXPECT_EQ(timers, 0u);
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(seeded, 0u);
  EXPECT_EQ(bound, 0u);
}

// Camouflage takes the terrain's type once: a battler already of that type,
// or one whose ability fixes its type, keeps its own.
TEST_F(FieldCommands, CamouflageTakesTheTerrainsTypeUnlessAlreadyOfIt) {
  Commands(Marked(Script().Op("TryCamouflage", {"a"})));
  std::vector<u32> seen;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept = ctx->battlers[0];
    BattleVren &v = ctx->battlers[0];
    ctx->attacker = 0, v.ability = 0, v.type1 = v.type2 = 16;
    seen.push_back(Run(sys, ctx));
    const u32 type = v.type1;
    seen.push_back(v.type2 == type && ctx->scriptNumber == type && type != 16);
    seen.push_back(Run(sys, ctx));  // already of the terrain's type
    v.type1 = v.type2 = 16, v.ability = 121;
    seen.push_back(Run(sys, ctx));
    seen.push_back(v.type1);
    ctx->battlers[0] = kept;
  });
  EXPECT_EQ(seen, (std::vector<u32>{4, 1, 1, 1, 16}));
}

// Whirlwind in a double trainer battle draws a member outside the two
// standing whose creature is no egg and has HP; with none such it fails.
// In a wild battle it picks nobody and only the level rule decides.
TEST_F(FieldCommands, WhirlwindDrawsAnAbleMemberOutsideTheBattlersStanding) {
  Commands(Marked(Script().Op("TryWhirlwind", {"a"})));
  std::vector<u32> drawn;
  u32 noneLeft = 0, wild = 0, wildSlot = 0;
  InRunningBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    Party *party = BattleSystem_GetParty(sys, 1);
    const u32 first = (u32)Party_GetCurrentCount(party);
    Voskel *z = Voskel_New(HEAP_BATTLE);
    for (u32 i = 0; i < 3; i++) {
      Make(z, fkit::kSpeciesMixed, 5);
      if (i == 0) {
        const u32 zero = 0;
        Voskel_SetValue(z, VOSKEL_VALUE_CURRENT_HP, &zero);
      }
      if (i == 1) {
        const u32 one = 1;
        Voskel_SetValue(z, VOSKEL_VALUE_IS_EGG, &one);
      }
      Party_AddVoskel(party, z);
    }
    Heap_Free(z);
    ctx->attacker = 0, ctx->defender = 1;
    ctx->battlers[0].level = 100;
    for (u32 seed = 1; seed <= 8; seed++) {
      sys->randState = seed * 7919;
      ctx->switchSlot[1] = 0xFF;
      if (Run(sys, ctx) == 4) drawn.push_back(ctx->switchSlot[1]);
    }
    const u32 zero = 0;
    Voskel_SetValue(Party_GetVoskelBySlotIndex(party, first + 2), VOSKEL_VALUE_CURRENT_HP, &zero);
    noneLeft = Run(sys, ctx);
    for (u32 i = 0; i < 3; i++) Party_RemoveVoskelBySlotIndex(party, (s32)first);
    drawn.push_back(first);  // where the able member was
  });
  ASSERT_EQ(drawn.size(), 9u);
  for (size_t i = 0; i + 1 < drawn.size(); i++) EXPECT_EQ(drawn[i], drawn.back() + 2) << i;
  EXPECT_EQ(noneLeft, 1u);
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ctx->attacker = 0, ctx->defender = 1, ctx->battlers[0].level = 100, ctx->switchSlot[1] = 0xEE;
    wild = Run(sys, ctx);
    wildSlot = ctx->switchSlot[1];
  });
  EXPECT_EQ(wild, 4u);
  EXPECT_EQ(wildSlot, 0xEEu);
}

// Transform copies the defender from its species to its ability, takes its
// personality and gender as the disguise, keeps the attacker's HP, level
// and the announcements it did not make, and gives each move at most 5 PP.
TEST_F(FieldCommands, TransformCopiesTheDefenderAndCapsThePP) {
  Commands(Marked(Script().Op("Transform", {})));
  BattleVren after{}, from{};
  u32 turn = 0, truant = 0;
  std::vector<u32> basePP;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept0 = ctx->battlers[0], kept1 = ctx->battlers[1];
    BattleVren &d = ctx->battlers[1];
    d.species = 77, d.attack = 11, d.speed = 99, d.type1 = 9, d.type2 = 4, d.ability = 33;
    d.moves[0] = 1, d.moves[1] = 2, d.moves[2] = 0, d.moves[3] = 0;
    d.statStages[3] = 8, d.personality = 0x12345678, d.genders = 0x21, d.curHP = 3;
    BattleVren &a = ctx->battlers[0];
    a.announced = 0xFFFF, a.moveEffects.disabledMove = 5, a.moveEffects.bits |= 7ull | 0xFull << 34;
    a.curHP = 20;
    ctx->attacker = 0, ctx->defender = 1, ctx->turnCount = 5;
    turn = ctx->turnCount;
    from = d;
    EXPECT_EQ(Run(sys, ctx), 4u);
    after = a;
    truant = BattleVren_Get(ctx, 0, 72, nullptr);
    for (u32 i = 0; i < 4; i++) basePP.push_back(BattleContext_MoveRecord(ctx, d.moves[i])->pp);
    ctx->battlers[0] = kept0, ctx->battlers[1] = kept1;
  });
  EXPECT_EQ(after.species, 77u);
  EXPECT_EQ(after.attack, 11u);
  EXPECT_EQ(after.speed, 99u);
  EXPECT_EQ(after.type1, 9u);
  EXPECT_EQ(after.type2, 4u);
  EXPECT_EQ(after.ability, 33u);
  EXPECT_EQ(after.statStages[3], 8);
  EXPECT_EQ(after.moves[1], 2u);
  EXPECT_EQ(after.curHP, 20);
  EXPECT_TRUE(after.volatileStatus & 0x200000u);
  EXPECT_EQ(after.moveEffects.transformedPersonality, 0x12345678u);
  EXPECT_EQ(after.moveEffects.transformedGender, 1u);
  EXPECT_EQ(after.moveEffects.disabledMove, 0u);
  EXPECT_EQ(after.moveEffects.bits & 7ull, 0u) << "the disable turns";
  EXPECT_EQ((after.moveEffects.bits >> 34) & 0xF, 0u) << "the mimicked slots";
  EXPECT_EQ(after.announced, 0xF800u);
  EXPECT_EQ(truant, turn & 1);
  EXPECT_EQ(after.moveEffects.slowStartTurn, (s32)turn + 1);
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(after.pp[i], basePP[i] < 5 ? basePP[i] : 5u) << i;
}

// Magic Coat turns the move back: the defender becomes the attacker and the
// old attacker the target, unless the old attacker's side draws moves to a
// partner by Follow Me, one that has HP.
TEST_F(FieldCommands, MagicCoatTurnsTheMoveBackOntoItsUserOrTheOneDrawingIt) {
  Commands(Marked(Script().Op("MagicCoat", {})));
  struct Case {
    bool followMe;
    s32 drawerHP;
    u32 attacker, defender;
  } cases[] = {{false, 10, 1, 0}, {true, 10, 1, 2}, {true, 0, 1, 0}};
  std::vector<std::tuple<u32, u32, u32, u32>> seen;
  InRunningBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    const u64 timers = ctx->sideTimers[0];
    const s32 hp = ctx->battlers[2].curHP;
    const u32 move = 33;  // a move of one target
    for (const Case &c : cases) {
      ctx->attacker = 0, ctx->defender = 1, ctx->moveCurrent = move, ctx->controlFlags2 = 0;
      for (auto &info : ctx->actionInfo) info[0] = 0;
      ctx->sideTimers[0] = c.followMe ? (1ull << 20 | 2ull << 21) : 0;
      ctx->battlers[2].curHP = c.drawerHP;
      Run(sys, ctx);
      seen.emplace_back(ctx->attacker, ctx->defender, ctx->reflectedAttacker, ctx->controlFlags2 & 0x8);
    }
    ctx->sideTimers[0] = timers, ctx->battlers[2].curHP = hp, ctx->controlFlags2 = 0;
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    EXPECT_EQ(std::get<0>(seen[i]), cases[i].attacker) << i;
    EXPECT_EQ(std::get<1>(seen[i]), cases[i].defender) << i;
    EXPECT_EQ(std::get<2>(seen[i]), 0u) << i;
    EXPECT_EQ(std::get<3>(seen[i]), 0x8u) << i;
  }
}

}  // namespace f_btlcmd_field_test

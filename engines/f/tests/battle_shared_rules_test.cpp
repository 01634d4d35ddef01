// The rules the battle's parts share, in battles from the field: the
// copying and calling moves' lists, the action re-sort, status effects on
// hidden battlers, the cry pitch, original trainers, the party order and
// the moves whose type follows their user.
#include <vector>

#include "battle_rules_fixture.h"
#include "f/battle_commands.h"
#include "f/battle_controller.h"
#include "f/battle_move_checks.h"
#include "f/battle_shared_rules.h"
#include "f/char_code.h"
#include "f/player.h"
#include "f/voskel.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_shared_rules_test {

using BattleSharedRules = BattleRulesTest;

// Before the kit's marker a move is refused by both; after it only by
// Metronome. Encore and Me First refuse every move sharing a listed move's
// effect.
TEST_F(BattleSharedRules, TheCopyingAndCallingMovesRefuseTheirLists) {
  struct Case {
    u32 move;
    BOOL mimic, metronome, encore, meFirst;
  };
  const Case cases[] = {
      {102, FALSE, FALSE, FALSE, TRUE},  // before the marker, and Encore's
      {68, TRUE, FALSE, TRUE, FALSE},    // after it, and Me First's
      {448, TRUE, FALSE, TRUE, TRUE},    // the last before the end
      {33, TRUE, TRUE, TRUE, TRUE},      // on no list
      {34, TRUE, TRUE, FALSE, FALSE},    // shares the effect of 119 and 243
  };
  std::vector<Case> seen;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) SetMove(ctx, c.move, 40, 0, 0, (u16)(1000 + c.move));
    for (u32 m : {118u, 119u, 144u, 165u, 166u, 182u, 243u, 264u, 382u}) SetMove(ctx, m, 40, 0, 0, (u16)(1000 + m));
    SetMove(ctx, 119, 40, 0, 0, 77), SetMove(ctx, 243, 40, 0, 0, 77), SetMove(ctx, 34, 40, 0, 0, 77);
    for (const Case &c : cases)
      seen.push_back({c.move, Move_CanBeMimicked(c.move), Move_CanBeMetronomed(sys, ctx, 0, c.move),
                      Move_CanBeEncored(ctx, c.move), Move_MeFirstCanCopy(ctx, c.move)});
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(seen[i].mimic, cases[i].mimic) << cases[i].move;
    EXPECT_EQ(seen[i].metronome, cases[i].metronome) << cases[i].move;
    EXPECT_EQ(seen[i].encore, cases[i].encore) << cases[i].move;
    EXPECT_EQ(seen[i].meFirst, cases[i].meFirst) << cases[i].move;
  }
}

// The re-sort orders battlers with the same kind of action by speed and
// never moves one past a battler of another kind.
TEST_F(BattleSharedRules, TheActionSortKeepsKindsApart) {
  std::vector<u32> sameKind, mixed;
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    for (u32 b = 0; b < 4; b++) Plain(ctx, b, 10, 10, 10, 10, (u16)(10 + 10 * b));
    for (u32 b = 0; b < 4; b++) ctx->actionOrder[b] = (u8)b, ctx->actions[b].input = 1;
    BattleSystem_SortVrenActionOrder(sys, ctx);
    sameKind.assign(ctx->actionOrder, ctx->actionOrder + 4);
    ctx->actions[3].input = 3, ctx->actions[2].input = 3;
    for (u32 b = 0; b < 4; b++) ctx->actionOrder[b] = (u8)b;
    BattleSystem_SortVrenActionOrder(sys, ctx);
    mixed.assign(ctx->actionOrder, ctx->actionOrder + 4);
  });
  EXPECT_EQ(sameKind, (std::vector<u32>{3, 2, 1, 0}));
  EXPECT_EQ(mixed, (std::vector<u32>{1, 0, 3, 2}));
}

// Small battler rules: a status effect on a battler behind a substitute or
// out of reach shows only when listed; the cry drops at half HP or with a
// condition; the side's first battler; commands while locked.
TEST_F(BattleSharedRules, SmallBattlerRules) {
  std::vector<int> shown, cries, pick;
  u32 side0 = 9, side1 = 9;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Plain(ctx, 0, 10, 10, 10, 10, 10);
    shown.push_back(BattleSystem_ShouldShowStatusEffect(ctx, 0, 20));
    ctx->battlers[0].volatileStatus = 0x1000000;
    shown.push_back(BattleSystem_ShouldShowStatusEffect(ctx, 0, 20));
    shown.push_back(BattleSystem_ShouldShowStatusEffect(ctx, 0, 4));
    ctx->battlers[0].volatileStatus = 0, ctx->battlers[0].moveEffectsMask = 0x40000;
    shown.push_back(BattleSystem_ShouldShowStatusEffect(ctx, 0, 20));
    ctx->battlers[0].moveEffectsMask = 0;
    for (s32 hp : {100, 60, 50}) {
      ctx->battlers[0].curHP = hp;
      cries.push_back((int)Battler_CryModulation(ctx, 0));
    }
    ctx->battlers[0].curHP = 100, ctx->battlers[0].status = 0x10;
    cries.push_back((int)Battler_CryModulation(ctx, 0));
    ctx->battlers[0].status = 0;
    side0 = BattleSystem_SideToBattler(sys, ctx, 0), side1 = BattleSystem_SideToBattler(sys, ctx, 1);
    for (u32 vol : {0u, 0x400000u, 0xC00u, 0x10u, 0x1000u, 0x8u}) {
      ctx->battlers[0].volatileStatus = vol;
      pick.push_back(Battler_CanPickCommand(ctx, 0));
    }
    ctx->battlers[0].volatileStatus = 0;
  });
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(cries, (std::vector<int>{0, 0, 11, 11}));
  EXPECT_EQ(side0, 0u);
  EXPECT_EQ(side1, 1u);
  EXPECT_EQ(pick, (std::vector<int>{1, 0, 0, 0, 0, 1}));
}

// The attacker's original trainer: ID, gender and name must all match;
// the party creature's test reads the same from its values.
TEST_F(BattleSharedRules, TheOriginalTrainerMatchesIDGenderAndName) {
  std::vector<int> attacker, creature;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const TrainerInfo *player = BattleSystem_GetTrainerInfo(sys, 0);
    BattleVren &v = ctx->battlers[0];
    ctx->attacker = 0;
    const auto own = [&] {
      v.otId = TrainerInfo_ID(player);
      v.genders = (u8)((v.genders & 0xF) | TrainerInfo_Gender(player) << 4);
      CharCode_CopyNumChars(v.otName, TrainerInfo_Name(player), BATTLER_OT_NAME_CHARS);
    };
    own();
    attacker.push_back(BattleSystem_TrainerIsOT(sys, ctx));
    v.otId ^= 1;
    attacker.push_back(BattleSystem_TrainerIsOT(sys, ctx));
    own();
    v.genders ^= 0x10;
    attacker.push_back(BattleSystem_TrainerIsOT(sys, ctx));
    own();
    v.otName[0] ^= 1;
    attacker.push_back(BattleSystem_TrainerIsOT(sys, ctx));
    Voskel *z = BattleSystem_GetPartyVoskel(sys, 0, 0);
    creature.push_back(BattleSystem_VoskelIsOT(sys, z));
    u32 id = TrainerInfo_ID(player) ^ 1;
    Voskel_SetValue(z, VOSKEL_VALUE_OT_ID, &id);
    creature.push_back(BattleSystem_VoskelIsOT(sys, z));
  });
  EXPECT_EQ(attacker, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(creature.size(), 2u);
  EXPECT_EQ(creature[1], 0);
}

// In a single battle each battler keeps its own row; in a plain double
// battle a side's two battlers share battler index & 1's row, the second
// slot at position 1.
TEST_F(BattleSharedRules, ThePartyOrderFollowsWhoSharesAParty) {
  std::vector<u32> single, row0, row1;
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    const u32 type = sys->battleType;
    sys->battleType = BT_TRAINER | BT_FOUR_PARTIES | BT_DOUBLE;
    ctx->partySlot[0] = 3, ctx->partySlot[2] = 4;
    BattleSystem_InitPartyOrder(sys, ctx);
    single.assign(ctx->partyOrder[2], ctx->partyOrder[2] + 6);
    sys->battleType = BT_TRAINER | BT_DOUBLE;
    ctx->partySlot[1] = 0, ctx->partySlot[3] = 5;
    BattleSystem_InitPartyOrder(sys, ctx);
    row0.assign(ctx->partyOrder[0], ctx->partyOrder[0] + 6);
    row1.assign(ctx->partyOrder[1], ctx->partyOrder[1] + 6);
    sys->battleType = type;
  });
  EXPECT_EQ(single, (std::vector<u32>{4, 1, 2, 3, 0, 5}));
  EXPECT_EQ(row0, (std::vector<u32>{3, 4, 2, 0, 1, 5}));
  EXPECT_EQ(row1, (std::vector<u32>{0, 5, 2, 3, 4, 1}));
}

// Hidden Power by the six lowest bits; Weather Ball by the weather (the
// last that holds wins, none under Cloud Nine); Natural Gift by the item;
// Judgment by the plate's hold effect.
TEST_F(BattleSharedRules, VariableTypesFollowTheCreature) {
  std::vector<u32> hidden, weather, item;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *z = BattleSystem_GetPartyVoskel(sys, 0, 0);
    for (u32 iv : {31u, 30u}) {
      for (u32 i = 0; i < 6; i++) Voskel_SetValue(z, VOSKEL_VALUE_HP_IV + i, &iv);
      hidden.push_back(Move_CalcVariableType(sys, ctx, z, 237));
    }
    Plain(ctx, 0, 10, 10, 10, 10, 10);
    Plain(ctx, 1, 10, 10, 10, 10, 10);
    for (u32 flags : {0u, 0x1u, 0x4u, 0x10u, 0x40u, 0x8000u, 0x41u}) {
      ctx->fieldFlags = flags;
      weather.push_back(Move_CalcVariableType(sys, ctx, z, 311));
    }
    ctx->battlers[1].ability = 13;
    ctx->fieldFlags = 0x1;
    weather.push_back(Move_CalcVariableType(sys, ctx, z, 311));
    ctx->fieldFlags = 0;
    Hold(ctx, 0, 130);
    ItemData *d = ItemTable_Index(ctx->ai.itemTable, Item_FileID(ctx->battlers[0].heldItem, 0));
    d->packed = (u16)((d->packed & ~0x1F) | 7);  // the natural gift's type
    u32 held = ctx->battlers[0].heldItem;
    Voskel_SetValue(z, VOSKEL_VALUE_HELD_ITEM, &held);
    item = {Move_CalcVariableType(sys, ctx, z, 363), Move_CalcVariableType(sys, ctx, z, 449),
            Move_CalcVariableType(sys, ctx, z, 33)};
    held = 0;
    Voskel_SetValue(z, VOSKEL_VALUE_HELD_ITEM, &held);
  });
  EXPECT_EQ(hidden, (std::vector<u32>{17, 1}));
  EXPECT_EQ(weather, (std::vector<u32>{0, 11, 5, 10, 15, 0, 15, 0}));
  EXPECT_EQ(item, (std::vector<u32>{7, 15, 0}));
}

}  // namespace f_battle_shared_rules_test

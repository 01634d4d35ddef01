// The move sequence: obedience by badges and level with the seeded draws,
// a fight from its PP to its hit on the chosen foe, the failure checks and
// their messages, and which moves are stored as the previous move.
#include "btl_move_fixture.h"
#include "m2/player_info.h"
#include "m2/vsk_met.h"

namespace m2fight {

using namespace m2move;
using m2test::FightWord;

enum : u32 { CMD_HP_LOSS = 1, CMD_PP = 4, CMD_PP_SLOT_USED = 6, CMD_CONDITION = 15, CMD_PREV_MOVE = 24,
             CMD_STATUS_ICON = 53, CMD_ANIMATION = 48, CMD_HIDE = 49, CMD_EFFECT = 77,
             CMD_ANNOUNCE = 89, CMD_STD = 90, CMD_VREN = 91, STRUGGLE = 165 };

// Moves whose only flag is bit 0: 64 (power 20), 160 (power 50), 256 (power 80).
constexpr u16 kTackle = 64, kStrike = 160, kBlow = 256;

class MoveSequence : public MoveFlow {
 protected:
  // The player's creature not first trained by the player.
  void Foreign(u32 id) {
    SetParam(id, P_TRAINER_ID, getIDAsUInt(w_.playerInfo) + 1);
  }
  u32 Fight(u32 id, u16 move, u32 targetPos) {
    u32 action = 0;
    BattleAction_SetFightParam(&action, move, targetPos);
    ServerControl_Fight(flow_.get(), Vren(id), &action, 0);
    return action;
  }
};

TEST_F(MoveSequence, ObedienceByBattleTypeOwnerBadgesAndLevel) {
  struct Case {
    const char *what;
    u32 type, id, badges, studio;
    bool foreign;
  };
  const Case cases[] = {
      {"a facility battle", BTL_KIND_FACILITY, 0, 0, 0, true},
      {"the foe's creature", BTL_KIND_TRAINER, 12, 0, 0, true},
      {"first trained by the player", BTL_KIND_WILD, 0, 0, 0, false},
      {"eight badges", BTL_KIND_TRAINER, 0, 8, 0, true},
      {"the film studio", BTL_KIND_TRAINER, 0, 0, 1, true},
  };
  for (const Case &c : cases) {
    Start(c.type, BTL_STYLE_SINGLE, {{1, 60, 40, {kTackle}}}, {{2, 60, 40, {kTackle}}});
    setup_->badgeCount = (u8)c.badges;
    setup_->miscBits = (u16)(c.studio << 3);
    const u16 name[] = {0x101, 0x102, 0xFFFF};
    copyTrainerName(w_.playerInfo, name);
    VoskParty_SetupMetData(GetSrcData(Vren(0)), 0, w_.playerInfo, 0, 0);
    if (c.foreign) Foreign(0);
    EXPECT_EQ(ServerControl_CheckObedience(flow_.get(), Vren(c.id)), 0u) << c.what;
    EXPECT_EQ(Draw(1000), BattleRandom(1000)) << c.what << ": nothing drawn";
    Drop();
  }

  // A level at or under the limit of (badges + 1) * 10 obeys without a draw.
  Start(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{1, 30, 40, {kTackle}}}, {{2, 5, 40, {kTackle}}});
  Foreign(0);
  setup_->badgeCount = 2;
  EXPECT_EQ(ServerControl_CheckObedience(flow_.get(), Vren(0)), 0u);
  EXPECT_EQ(Draw(1000), BattleRandom(1000));
}

TEST_F(MoveSequence, DisobedienceFollowsTheDrawsOfTheSeededGenerator) {
  // The rule drawn from a copy of the generator: obey under the limit, fall
  // asleep under V - L, else use another move when the 16-bit rest is under
  // V - L, else loaf.
  auto expected = [this](u32 level, u32 limit) -> u32 {
    if (Draw(level + limit + 1) < limit) return 0;
    const u32 r = Draw(256), d = level - limit;
    if (r < d) return 2;
    return (u16)(r - d) < d ? 3 : 4;
  };
  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 100, 40, {kTackle}}}, {{2, 5, 40, {kTackle}}});
  Foreign(0);
  bool seen[5] = {};
  for (u32 badges = 0; badges < 8; badges++) {
    setup_->badgeCount = (u8)badges;
    for (u32 seed = 1; seed <= 60; seed++) {
      Seed(seed * 7919);
      const u32 want = expected(100, (badges + 1) * 10);
      const u32 got = ServerControl_CheckObedience(flow_.get(), Vren(0));
      ASSERT_EQ(got, want) << badges << " badges, seed " << seed;
      seen[got] = true;
    }
  }
  EXPECT_TRUE(seen[0] && seen[2] && seen[3] && seen[4]) << "every outcome is reached";
}

TEST_F(MoveSequence, AFightSpendsAnnouncesAndHitsTheCreatureAtTheChosenPosition) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{1, 20, 40, {kStrike}}, {1, 20, 40, {kStrike}}},
        {{2, 20, 40, {kTackle}}, {2, 20, 40, {kTackle}}});
  const u32 pp = PP(0, 0);
  Fight(0, kStrike, 3);
  EXPECT_EQ(PP(0, 0), pp - 1);
  EXPECT_LT(Hp(13), 40u) << "the creature at position 3";
  EXPECT_EQ(Hp(12), 40u);
  const std::vector<u32> order = {CMD_PP, CMD_PP_SLOT_USED, CMD_ANNOUNCE, CMD_ANIMATION, CMD_HP_LOSS, 51, 45,
                                  CMD_PREV_MOVE};
  EXPECT_EQ(Ids(), order) << "the animation's place comes before the damage";
  const Cmd prev{CMD_PREV_MOVE, {0, 3, 1, QVL_MoveGetType(kStrike), kStrike, kStrike}};
  EXPECT_EQ(Cmds().back(), prev) << "target, result, type, executed and chosen move";
  ASSERT_EQ(flow_->moveRec.writeIndex, 1u);
  EXPECT_EQ(flow_->moveRec.entries[0].move, kStrike);
  EXPECT_EQ(flow_->moveRec.entries[0].succeeded, 1);
  EXPECT_EQ(flow_->lastMoveUsed, kStrike);

  // Aimed at its user's own position, a move for one other creature takes
  // the user, which the execution leaves out: nobody is hit.
  ClearQueue();
  Fight(1, kStrike, 2);
  EXPECT_EQ(Hp(12), 40u);
  EXPECT_EQ(Hp(0), 40u) << "the ally is not hit";
  EXPECT_EQ(Hp(1), 40u) << "nor the user";
  // Aimed at the ally's position, it hits the ally.
  Fight(1, kStrike, 0);
  EXPECT_LT(Hp(0), 40u);
  EXPECT_EQ(Hp(12), 40u);
}

TEST_F(MoveSequence, FailureChecksShowTheirMessageAndStopBeforeTheMove) {
  struct Case {
    const char *what;
    u32 obey, pp;
    std::vector<std::vector<u32>> messages;
    std::vector<u32> commands;
  };
  const Case cases[] = {
      {"no PP left", 0, 0, {{CMD_STD, 82}}, {CMD_ANNOUNCE, CMD_STD}},
      {"fell asleep disobeying", 2, 10, {{CMD_STD, 193, 0}},
       {CMD_STD, CMD_HIDE, CMD_CONDITION, CMD_STATUS_ICON, CMD_EFFECT}},
      {"disobeying is checked before the PP", 2, 0, {{CMD_STD, 193, 0}},
       {CMD_STD, CMD_HIDE, CMD_CONDITION, CMD_STATUS_ICON, CMD_EFFECT}},
  };
  for (const Case &c : cases) {
    Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kBlow}}}, {{2, 20, 40, {kTackle}}});
    SetParam(0, P_PP0, c.pp);
    flow_->obeyResult = c.obey;
    Fight(0, kBlow, 1);
    EXPECT_EQ(Hp(12), 40u) << c.what;
    EXPECT_EQ(Messages(), c.messages) << c.what;
    EXPECT_EQ(Ids(), c.commands) << c.what << ": no previous move is stored";
    EXPECT_EQ(flow_->moveRec.writeIndex, 0u) << c.what;
    Drop();
  }

  // Loafing names one of four messages, drawn from the generator.
  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kBlow}}}, {{2, 20, 40, {kTackle}}});
  flow_->obeyResult = 4;
  Fight(0, kBlow, 1);
  const std::vector<std::vector<u32>> loaf = {{CMD_STD, 188 + Draw(4), 0}};
  EXPECT_EQ(Messages(), loaf);
  EXPECT_EQ(PP(0, 0), QVL_MoveGetMaxPP(kBlow, 0)) << "no PP is spent";
}

TEST_F(MoveSequence, EachFailureCodeShowsItsOwnMessage) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kBlow}}}, {{2, 20, 40, {kTackle}}});
  struct Case {
    u32 code;
    std::vector<std::vector<u32>> messages;
  };
  const u32 m = kBlow;
  const Case cases[] = {
      {6, {{CMD_VREN, 363, 0}}},      {7, {{CMD_VREN, 366, 0}}},      {8, {{CMD_VREN, 336, 0}}},
      {9, {{CMD_VREN, 595, 0, m}}},   {10, {{CMD_VREN, 571, 0, m}}},  {11, {{CMD_VREN, 580, 0, m}}},
      {12, {{CMD_VREN, 589, 0, m}}},  {13, {{CMD_VREN, 890, 0, m}}},  {14, {{CMD_VREN, 893, 0}}},
      {15, {{CMD_VREN, 451, 0}}},     {18, {{CMD_VREN, 445, 0}}},     {19, {}},
      {20, {{CMD_VREN, 1086, 0, m}}}, {25, {}},                       {26, {{CMD_STD, 71}}},
      {17, {{CMD_STD, 71, 0}}},       {40, {{CMD_STD, 71, 0}}},
  };
  for (const Case &c : cases) {
    ClearQueue();
    ServerDisplay_MoveFailMessage(flow_.get(), Vren(0), kBlow, c.code);
    EXPECT_EQ(Messages(), c.messages) << "code " << c.code;
  }
  // A handler's code 15 brackets its message in commands 87 and 88.
  ClearQueue();
  ServerDisplay_MoveFailMessage(flow_.get(), Vren(0), kBlow, 15);
  const std::vector<u32> bracket = {87, CMD_VREN, 88};
  EXPECT_EQ(Ids(), bracket);
}

TEST_F(MoveSequence, StruggleIsStoredAsThePreviousMoveWithoutSpendingPP) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kTackle}}}, {{2, 20, 40, {kTackle}}});
  Fight(0, STRUGGLE, 1);
  EXPECT_EQ(Ids().front(), (u32)CMD_ANNOUNCE) << "no PP command";
  EXPECT_EQ(Cmds().back().id, (u32)CMD_PREV_MOVE);
  EXPECT_EQ(Cmds().back().args[4], (u32)STRUGGLE);

  // Another move the creature does not know spends nothing and is not stored.
  ClearQueue();
  Fight(0, kBlow, 1);
  for (u32 id : Ids()) EXPECT_NE(id, (u32)CMD_PREV_MOVE);
  for (u32 id : Ids()) EXPECT_NE(id, (u32)CMD_PP);
}

TEST_F(MoveSequence, AReflectedMoveStrikesTheStoredPositionAndCarriesTheReflectedFlag) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{1, 20, 40, {kStrike}}, {1, 20, 40, {kStrike}}},
        {{2, 20, 40, {kTackle}}, {2, 20, 0, {kTackle}}});
  BtlFlowReactionList_Init(flow_->reflectList);
  // Creature 13 has fainted: its reflection is dropped.
  BtlServerFlow_AddMagicCoatReflect(flow_.get(), 13, 1);
  BtlServerFlow_AddMagicCoatReflect(flow_.get(), 12, 1);
  ServerControl_ReflectMoves(flow_.get(), kStrike);
  EXPECT_LT(Hp(1), 40u) << "the user, at the position stored when the reflection was asked for";
  EXPECT_EQ(Hp(0), 40u);
  EXPECT_EQ(flow_->paramActual->flags & 1, 1u);
  EXPECT_EQ(flow_->paramActual->move, kStrike);
  std::vector<u32> losses;
  for (const Cmd &c : Cmds())
    if (c.id == CMD_HP_LOSS) losses.push_back(c.args[0]);
  EXPECT_EQ(losses, std::vector<u32>{1}) << "one execution";

  // The list holds six reflections at most.
  for (u32 i = 0; i < 8; i++) BtlFlowReactionList_Add(flow_->reflectList, 12, 0, 1);
  EXPECT_EQ(flow_->reflectList->count, 6);
}

TEST_F(MoveSequence, AFightThatDecidesTheBattleStopsTheActionsAfterIt) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kBlow}}}, {{2, 20, 1, {kBlow}}});
  setup_->badgeCount = 8;  // the order's own obedience check lets the lead act
  BtlFlowActionEntry *order = flow_->actionOrder;
  order[0] = {Vren(0), FightWord(kBlow, 1), 0, 0, 0, 0};
  order[1] = {Vren(12), FightWord(kBlow, 0), 0, 1, 0, 0};
  flow_->actionCount = 2;
  EXPECT_EQ(ActionOrder_Run(flow_.get(), 0), 1u);
  EXPECT_EQ(flow_->flowResult, (s32)FLOW_RESULT_DECIDED);
  EXPECT_EQ(Hp(12), 0u);
  EXPECT_EQ(order[1].done, 0) << "the foe's fight is not processed";
  EXPECT_EQ(Hp(0), 40u);
  EXPECT_EQ(PP(12, 0), QVL_MoveGetMaxPP(kBlow, 0));
  EXPECT_EQ(flow_->frameDepth, 0u) << "the fight's frame is left";
}

} // namespace m2fight

// Lingering moves through real turns: Wish heals at the next turn's end,
// Healing Wish and Lunar Dance wait at the user's position and faint it only
// with a member in reserve, Future Sight lands two turns later and a second
// one is refused while it waits, Leech Seed feeds whoever stands where its
// user stood, the eyes identify by type, a binding move binds with its own
// id and message, Aqua Ring takes once and Perish Song announces itself;
// and, by hand, the delayed attack's position and message, the binding
// messages by move and Whirlpool's reach and damage under water.
#include "move_battle_rig.h"
#include "move_effect_rig.h"

#include <cstddef>
#include <cstring>

#include "m2/btl_condition.h"
#include "m2/btl_pos_effect.h"
#include "m2/vsk_data.h"

namespace btl_move_linger_test {

using namespace moveeffect;

// Follows effects that outlast the turn they were made in. LingerMoves plays consecutive turns and
// checks the commands that set an effect up, then the HP once it pays out; LingerHandlers attaches
// one handler and raises its events directly, to reach choices a turn doesn't easily show. Most
// effects are tied to a position and not to a creature, so the tests compare positions and let
// another member step in. Several cases lend a handler's row to another move id through
// RowBindings, and those bindings must be undone before the next case.
enum : u32 {
  ROW_PERISH_SONG = 144, ROW_LEECH_SEED = 145, ROW_AQUA_RING = 147, ROW_LUNAR_DANCE = 148, ROW_HEALING_WISH = 149,
  ROW_FUTURE_SIGHT = 163, ROW_DOOM_DESIRE = 164, ROW_BIND = 177, ROW_WHIRLPOOL = 183, ROW_WISH = 197,
  ROW_FORESIGHT = 199, ROW_FORESIGHT_2 = 200, ROW_MIRACLE_EYE = 201,
  SPLASH = 335,  // a kit move that does nothing
  MOVE_RECORDS = 561,
  BIND = 477,  // the kit's move of the first binding row
};

class LingerMoves : public EffectBattle {
 protected:
  // Every move record cached in a slot of its own, so a case may rewrite one.
  void Begin(const std::vector<Member> &lead, const std::vector<Member> &foe) {
    // Set up before the battle starts, so that the records the battle reads stay in the slots a
    // case later writes to.
    QVL_MoveInitDataCache(MOVE_RECORDS, 0);
    EffectBattle::Begin(lead, foe);
  }
  // The value stored with a condition; what it means depends on the condition: a position for
  // Leech Seed, a type for the eyes, a move id for a bind.
  static u32 Param(BattleVren *v, u32 condition) { return Condition_GetParam(GetConditionContinuationParam(v, condition)); }
  // The arguments of the first message of that id the turn queued.
  std::vector<u32> Args(u32 msg) {
    // Commands 90 to 92 carry messages. The result is empty when none matches, so comparing it
    // with a list of one creature also fails if the message was never said.
    for (const flowrig::Cmd &c : Cmds())
      if (c.cmd >= 90 && c.cmd <= 92 && c.msg == msg) return c.args;
    return {};
  }
  moverig::RowBindings rows_;
};

TEST_F(LingerMoves, WishHealsItsPositionAtTheNextTurnsEnd) {
  const u32 wish = RowMove(ROW_WISH);
  // Starts at 20 HP to leave room for the whole heal; nearer to the maximum it would be cut short.
  Begin({{{wish, SPLASH}, 20, 30}}, {{{SPLASH}}});
  Moves(wish, SPLASH);
  const auto adds = Popped<BtlEffAddPosEffect>(EFFCMD_ADD_POS_EFFECT);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].effect, (u32)POS_WISH);
  EXPECT_EQ(adds[0].pos, LEAD_POS);
  EXPECT_EQ(adds[0].parameterCount, 0u);
  EXPECT_EQ(HP(LEAD), 20u) << "not in the turn of the wish";
  Moves(SPLASH, SPLASH);
  // 20 + 64 / 2 = 52: the turn brought the full heal and no other change.
  EXPECT_EQ(HP(LEAD), 52u) << "half its wisher's maximum";
  EXPECT_EQ(Said(700), 1u);
}

TEST_F(LingerMoves, ASacrificeWaitsAtItsPositionAndFaintsItsUserOnlyWithAMemberInReserve) {
  for (auto [row, effect] : {std::pair{ROW_HEALING_WISH, (u32)POS_HEALING_WISH}, std::pair{ROW_LUNAR_DANCE, (u32)POS_LUNAR_DANCE}}) {
    for (bool reserve : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "row " << row << (reserve ? " with a reserve" : " alone"));
      const u32 move = RowMove(row);
      std::vector<Member> lead = {{{move}, 64, 30}};
      // The second member is the only difference between the two runs, so it alone decides whether
      // the user may give itself up.
      if (reserve) lead.push_back({{SPLASH}, 30});
      Begin(lead, {{{SPLASH}}});
      Moves(move, SPLASH);
      const auto adds = Popped<BtlEffAddPosEffect>(EFFCMD_ADD_POS_EFFECT);
      const auto faints = Popped<BtlEffFaint>(EFFCMD_FAINT);
      // Without a reserve the move must do nothing at all: no effect left at the position, no
      // faint and no HP lost.
      if (!reserve) {
        EXPECT_TRUE(adds.empty());
        EXPECT_TRUE(faints.empty());
        EXPECT_EQ(HP(LEAD), 64u);
        continue;
      }
      ASSERT_EQ(adds.size(), 1u);
      EXPECT_EQ(adds[0].effect, effect);
      EXPECT_EQ(adds[0].pos, LEAD_POS);
      ASSERT_EQ(faints.size(), 1u);
      EXPECT_EQ(faints[0].target, LEAD);
      EXPECT_EQ(HP(LEAD), 0u);
    }
  }
}

TEST_F(LingerMoves, FutureSightLandsTwoTurnsLaterAndASecondOneWaitsInVain) {
  const u32 sight = RowMove(ROW_FUTURE_SIGHT);
  Begin({{{sight, SPLASH}, 64, 30}}, {{{SPLASH}}});
  // Read before the first move, so that the landing turn can be checked against the turn of use.
  const u32 turn = GetTurnCounter(flow_);
  Moves(sight, SPLASH);
  const auto adds = Popped<BtlEffAddPosEffect>(EFFCMD_ADD_POS_EFFECT);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].effect, (u32)POS_FUTURE_SIGHT);
  EXPECT_EQ(adds[0].pos, FOE_POS);
  ASSERT_EQ(adds[0].parameterCount, 2u);
  EXPECT_EQ(adds[0].parameters[0], turn + 2) << "the landing turn";
  EXPECT_EQ(adds[0].parameters[1], sight);
  EXPECT_EQ(Args(1074), std::vector<u32>{LEAD});
  EXPECT_EQ(HP(FOE), 64u) << "nothing lands in the turn of use";

  // Used again one turn later, while the first attack waits. Neither a new message nor damage may
  // follow.
  Moves(sight, SPLASH);
  EXPECT_EQ(Said(1074), 0u) << "the position already waits";
  EXPECT_EQ(HP(FOE), 64u);
  // This is turn + 2, the landing turn stored above. The foe and the user both do nothing, so the
  // loss comes from the delayed attack.
  Moves(SPLASH, SPLASH);
  EXPECT_LT(HP(FOE), 64u) << "two turns after the turn of use";
  EXPECT_EQ(Said(1080), 1u);
  const u32 after = HP(FOE);
  // One more idle turn: the effect must be gone from the position, or the foe would be struck
  // again.
  Moves(SPLASH, SPLASH);
  EXPECT_EQ(HP(FOE), after) << "it lands once";
}

TEST_F(LingerMoves, LeechSeedFeedsWhoeverStandsWhereItsUserStood) {
  const u32 seed = RowMove(ROW_LEECH_SEED);
  Begin({{{seed, SPLASH}, 64, 30}, {{SPLASH}, 20}}, {{{SPLASH}}});
  Moves(seed, SPLASH);
  ASSERT_TRUE(CheckCondition(V(FOE), COND_LEECH_SEED));
  // The seed remembers the position and not the creature, which is why a switch can redirect the
  // drain.
  EXPECT_EQ(Param(V(FOE), COND_LEECH_SEED), LEAD_POS);
  const u32 foe = HP(FOE);
  EXPECT_LT(foe, 64u) << "drained at the turn's end";
  // The seeder leaves and the foe's move does nothing, so what the foe loses in this turn is the
  // seed's drain.
  Act(Change(0, 1), Fight(SPLASH, LEAD_POS));
  ASSERT_FALSE(InBattle(LEAD));
  EXPECT_LT(HP(FOE), foe);
  // The newcomer starts at 20 HP and gains exactly what the foe lost; a drain of 8, for example,
  // would bring it to 28.
  EXPECT_EQ(HP(LEAD_BENCH), 20u + (foe - HP(FOE))) << "the member now at the seeder's position drinks";
}

TEST_F(LingerMoves, TheEyesIdentifyTheirTargetByType) {
  for (auto [row, type] : {std::pair{ROW_FORESIGHT, 7u}, std::pair{ROW_FORESIGHT_2, 7u}, std::pair{ROW_MIRACLE_EYE, 16u}}) {
    SCOPED_TRACE(::testing::Message() << "row " << row);
    const u32 move = RowMove(row);
    Begin({{{move}, 64, 30}}, {{{SPLASH}}});
    Moves(move, SPLASH);
    ASSERT_TRUE(CheckCondition(V(FOE), COND_IDENTIFIED));
    EXPECT_EQ(Param(V(FOE), COND_IDENTIFIED), type);
  }
}

TEST_F(LingerMoves, ABindingMoveBindsWithItsIdAndItsOwnMessageNamesTargetThenUser) {
  struct Case {
    u32 move;   // the row's move
    u32 message;  // its own binding message, 0 for the standard one
  } cases[] = {{BIND, 0}, {20, 803}, {463, 830}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "move " << c.move);
    // Undoes the previous case's bindings first, so that each move is lent the row from the
    // original table.
    rows_.Restore();
    // A table move lent the binding row's record, and the row that the
    // delayed attack's id would find first moved aside.
    if (c.move == 463) rows_.Bind(ROW_FUTURE_SIGHT, 999);
    rows_.Bind(ROW_BIND, c.move);
    Begin({{{c.move}, 64, 30}}, {{{SPLASH}}});
    // Done after Begin, which sets up the record cache; the kit's own binding move already has the
    // right record.
    if (c.move != BIND) {
      // The 36 bytes are copied out before the second lookup, so the write doesn't need two cache
      // pointers to be valid at once.
      const std::vector<u8> binding(QVL_MoveGetData(BIND), QVL_MoveGetData(BIND) + 36);
      std::memcpy(const_cast<u8 *>(QVL_MoveGetData(c.move)), binding.data(), binding.size());
    }
    Moves(c.move, SPLASH);
    ASSERT_TRUE(CheckCondition(V(FOE), COND_BIND));
    EXPECT_EQ(Param(V(FOE), COND_BIND), c.move);
    if (c.message) {
      // The target comes first and the user second, the opposite of the order in which attacker
      // and defender are usually named.
      EXPECT_EQ(Args(c.message), (std::vector<u32>{FOE, LEAD}));
    }
  }
  rows_.Restore();
}

TEST_F(LingerMoves, AquaRingTakesOnceAndPerishSongAnnouncesItself) {
  const u32 ring = RowMove(ROW_AQUA_RING), song = RowMove(ROW_PERISH_SONG);
  Begin({{{ring, song}, 64, 30}}, {{{SPLASH}}});
  Moves(ring, SPLASH);
  ASSERT_EQ(Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION).size(), 1u);
  EXPECT_TRUE(CheckCondition(V(LEAD), COND_AQUA_RING));
  EXPECT_EQ(Args(601), std::vector<u32>{LEAD});
  // The ring is already there, so a second use must add no condition and leave the first in place.
  Moves(ring, SPLASH);
  EXPECT_TRUE(Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION).empty());
  EXPECT_TRUE(CheckCondition(V(LEAD), COND_AQUA_RING));

  Moves(song, SPLASH);
  EXPECT_EQ(Said(119), 1u);
  // The song counts for its singer as well as for the foe.
  EXPECT_TRUE(CheckCondition(V(LEAD), COND_PERISH_SONG));
  EXPECT_TRUE(CheckCondition(V(FOE), COND_PERISH_SONG));
}

class LingerHandlers : public EffectRig {};

TEST_F(LingerHandlers, TheDelayedAttackWaitsAtTheChosenPositionOrTheFirstFacingOne) {
  struct Case {
    u32 row;
    // A chosen position of 6 stands for no choice and falls back to the foe's; a real position is
    // taken as given, even the user's own.
    s32 chosen;
    u32 pos;
    s16 message;  // when the attack is decided
  } cases[] = {
      {ROW_FUTURE_SIGHT, 6, FOE_POS, 1074}, {ROW_FUTURE_SIGHT, FOE_POS, FOE_POS, 1074},
      {ROW_FUTURE_SIGHT, LEAD_POS, LEAD_POS, 1074}, {ROW_DOOM_DESIRE, 6, FOE_POS, 1077},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " at " << c.chosen);
    Restart();
    Use(LEAD, c.row);
    // The foe's event goes first and must leave the flag at 0. Had it added an effect as well, the
    // count of one below would fail.
    EXPECT_EQ(RaiseOnce(EVENT_CHECK_DELAY_MOVE, {{VAR_ATTACKER_ID, FOE}, {VAR_TARGET_POS, c.chosen}}, VAR_GENERAL_FLAG), 0)
        << "another user's move";
    // A flag of 1 reports that the attack was put off; the effect at the position is set up in the
    // same step.
    EXPECT_EQ(RaiseOnce(EVENT_CHECK_DELAY_MOVE, {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_POS, c.chosen}}, VAR_GENERAL_FLAG), 1);
    const auto adds = Popped<BtlEffAddPosEffect>(EFFCMD_ADD_POS_EFFECT);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].pos, c.pos);
    EXPECT_EQ(adds[0].parameters[1], RowMove(c.row));
    // The message belongs to a later event than the effect, and here too the foe's event must pass
    // without one.
    Raise(EVENT_DELAY_MOVE_DECIDE, {{VAR_ATTACKER_ID, FOE}});
    EXPECT_TRUE(Popped<BtlEffMessage>(EFFCMD_MESSAGE).empty());
    Raise(EVENT_DELAY_MOVE_DECIDE, {{VAR_ATTACKER_ID, LEAD}});
    const auto messages = Popped<BtlEffMessage>(EFFCMD_MESSAGE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message.id, c.message);
    EXPECT_EQ(messages[0].message.args[0], LEAD);
  }
}

TEST_F(LingerHandlers, EachBindingMoveSetsItsOwnMessageOnlyForTheBind) {
  // Pairs of a move id and its binding message; 0 marks the move that sets none and leaves the
  // standard text.
  const u32 kTable[][2] = {{20, 803}, {35, 810}, {83, 827}, {128, 817}, {250, 824}, {328, 833}, {463, 830}, {477, 0}};
  for (const auto &t : kTable) {
    SCOPED_TRACE(::testing::Message() << "move " << t[0]);
    Restart();
    moverig::RowBindings rows;
    // An id from 300 up already belongs to the row 300 below it: 328 to row 28 and 463 to row 163.
    // For 477 that is row 177, the binding row itself, so it must not be moved aside.
    if (t[0] >= 300 && t[0] - 300 != ROW_BIND) rows.Bind(t[0] - 300, 999);  // the row its id would find first
    rows.Bind(ROW_BIND, t[0]);
    ASSERT_TRUE(MoveEvent_AddItem(V(LEAD), (u16)t[0], 0));
    // The confusion pass comes first and must leave the string unset, even for a move that has a
    // message of its own.
    for (u32 condition : {(u32)COND_CONFUSION, (u32)COND_BIND}) {
      BtlHandlerString &m = F()->handlerString;
      // Cleared each time, because the string lives in the flow and would otherwise keep what an
      // earlier pass set.
      BattleHandler_StrClear(&m);
      // The handler is told where to write by the string's offset within the flow, so the result
      // has to be read from that same member.
      Raise(EVENT_ADD_MOVE_CONDITION_STRING,
            {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_CONDITION_ID, (s32)condition},
             {VAR_WORK_ADDRESS, (s32)offsetof(BtlServerFlow, handlerString)}});
      const bool set = condition == COND_BIND && t[1] != 0;
      ASSERT_EQ(BattleHandler_StrIsEnabled(&m) != 0, set) << "condition " << condition;
      if (set) {
        EXPECT_EQ(m.id, (s16)t[1]);
        // Bits 8 to 14 of the kind hold the number of arguments, here the target and the user.
        EXPECT_EQ((m.kind >> 8) & 0x7F, 2u);
        EXPECT_EQ(m.args[0], FOE) << "the target first";
        EXPECT_EQ(m.args[1], LEAD);
      }
    }
  }
}

TEST_F(LingerHandlers, WhirlpoolReachesUnderWaterAndDoublesItsDamageThere) {
  Use(LEAD, ROW_WHIRLPOOL);
  // The event starts with the avoid flag at 1, so a 0 means the handler cleared it. It does so for
  // state 4 and leaves the miss standing for 3 and 5.
  for (auto [flag, avoided] : {std::pair{4, 0}, std::pair{3, 1}, std::pair{5, 1}})
    EXPECT_EQ(RaiseOnce(EVENT_CHECK_SEMI_INVULN_AVOID, {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_SEMI_INVULN_FLAG, flag}},
                        VAR_AVOID_FLAG, 1),
              avoided)
        << "hidden state " << flag;
  // The damage ratio for a hit on the foe, asked twice so that only the foe's state differs
  // between the two answers.
  const auto ratio = [&] {
    return effectlog::Raise(F(), EVENT_DAMAGE_PROCESS, {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}}, {VAR_RATIO},
                            {VAR_RATIO})[0];
  };
  EXPECT_EQ(ratio(), 4096);
  // Set after the first reading; the second is then 8192 / 4096 = 2 times the damage.
  BattleVren_SetConditionFlag(V(FOE), CONDFLAG_UNDERWATER);
  EXPECT_EQ(ratio(), 8192);
}

} // namespace btl_move_linger_test

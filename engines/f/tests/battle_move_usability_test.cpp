// Which move slots a battler may use and the message for one it may not,
// in a wild battle from the field: battler 0 knows moves 10, 11 and 12 in
// slots 0-2, all with PP; battler 1 is its foe.
#include "battle_rules_fixture.h"
#include "f/battle_command_selection.h"
#include "f/battle_message.h"
#include "f/battle_move_checks.h"

#include "fkit.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_move_usability_test {

using MoveUsability = BattleRulesTest;

// Drives the move checks through tables: each row starts from the state Ready sets, applies its
// own change and compares the outcome. BattleSystem_CheckInvalidMoves answers with a mask, bit i
// for slot i, while BattleSystem_CanUseMove answers for one slot and fills in a message. The rows
// of a table share one battle context, so Ready has to run before each. kAll sets each mask bit
// and so asks about every reason at once.
constexpr u32 kAll = 0xFFFFFFFFu;
constexpr u32 kChoiceHold = 55;

// Has to undo whatever an earlier row set. The row after "gravity" expects no gravity, and the
// last row expects no held item, though neither field is written here directly: the Calm and Plain
// calls must clear them.
void Ready(BattleContext *ctx) {
  BattleRulesTest::Calm(ctx);
  BattleRulesTest::Plain(ctx, 0, 50, 50, 50, 50, 50);
  BattleRulesTest::Plain(ctx, 1, 50, 50, 50, 50, 50);
  // The taunt rows zero a move's power in the context's move table, so these entries are written
  // again for each row.
  for (u32 m : {10u, 11u, 12u}) BattleRulesTest::SetMove(ctx, m, 40, 0, 0);
  BattleVren &v = ctx->battlers[0];
  v.moves[0] = 10, v.moves[1] = 11, v.moves[2] = 12, v.moves[3] = 0;
  v.pp[0] = v.pp[1] = v.pp[2] = 5, v.pp[3] = 0;
  // A 0 here would match the empty slot 3, whose move is also 0, as the third row of the first
  // table shows.
  v.moveEffects.disabledMove = 1;  // a move it does not know
  ctx->movePrevious[0] = 0;
  // Imprison compares against the foe's slots, empty ones included. With move 12 added to them,
  // slot 2 matches by the move and slot 3 by the shared 0, giving 0xC.
  for (u16 &m : ctx->battlers[1].moves) m = 0;
}

TEST_F(MoveUsability, EachReasonForbidsItsSlots) {
  struct Case {
    const char *what;
    std::function<void(BattleContext *)> set;
    // mask picks the reasons to ask about; want has bit i set when slot i is refused, so 0x8 means
    // only the empty slot 3.
    u32 mask, want;
  };
  const u32 gravityMove = fkit::kKitGravityMoves[0], healBlockMove = fkit::kKitHealBlockMoves[13];
  // A narrow mask isolates one reason. Under 0x10, move 10 without power gives bit 0 and the empty
  // slot bit 3, so 0x9. Encore on slot 1 refuses slots 0, 2 and 3 even with mask 0: 1 + 4 + 8 =
  // 0xD.
  const Case cases[] = {
      {"nothing", nullptr, kAll, 0x8},
      {"an empty slot has no PP", nullptr, 0x2, 0x8},
      {"no disabled move: empty slots count", [](BattleContext *c) { c->battlers[0].moveEffects.disabledMove = 0; },
       0x4, 0x8},
      {"disabled", [](BattleContext *c) { c->battlers[0].moveEffects.disabledMove = 11; }, 0x4, 0x2},
      {"torment", [](BattleContext *c) { c->battlers[0].volatileStatus = 0x80000000u, c->movePrevious[0] = 12; },
       0x8, 0x4},
      {"taunt forbids moves of no power (the empty slot has none)",
       [](BattleContext *c) { c->battlers[0].moveEffects.bits = 2ull << 8, c->ai.moveTable[10].power = 0; }, 0x10,
       0x9},
      {"imprison by a foe that knows it (and its empty slots)",
       [](BattleContext *c) { c->battlers[1].moveEffectsMask = 0x2000, c->battlers[1].moves[3] = 12; }, 0x20, 0xC},
      {"a foe's move without imprison", [](BattleContext *c) { c->battlers[1].moves[3] = 12; }, kAll, 0x8},
      {"gravity", [&](BattleContext *c) { c->battlers[0].moves[1] = (u16)gravityMove, c->fieldFlags = 0x2000; },
       0x40, 0x2},
      {"no gravity", [&](BattleContext *c) { c->battlers[0].moves[1] = (u16)gravityMove; }, kAll, 0x8},
      {"heal block",
       [&](BattleContext *c) { c->battlers[0].moves[2] = (u16)healBlockMove, c->battlers[0].moveEffects.bits = 1ull << 48; },
       0x80, 0x4},
      {"encore forbids the others whatever the mask",
       [](BattleContext *c) { c->battlers[0].moveEffects.encoredMove = 11; }, 0, 0xD},
      {"a choice item locks",
       [](BattleContext *c) { Hold(c, 0, kChoiceHold), c->battlers[0].moveEffects.choiceLockedMove = 12; }, 0x200, 0xB},
      {"a choice lock without the item", [](BattleContext *c) { c->battlers[0].moveEffects.choiceLockedMove = 12; },
       0x200, 0},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      Ready(ctx);
      // Rows that change nothing hold an empty std::function, and calling one would throw.
      if (c.set) c.set(ctx);
      EXPECT_EQ(BattleSystem_CheckInvalidMoves(sys, ctx, 0, 0, c.mask), c.want) << c.what;
    }
    ctx->battlers[0].heldItem = 0;
  });
}

// A lock on a move the battler no longer knows is dropped by the first
// check that looks at the choice item, and every move is allowed again.
TEST_F(MoveUsability, AForgottenChoiceLockIsDropped) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Ready(ctx);
    Hold(ctx, 0, kChoiceHold);
    // No slot holds 99, so a lock taken literally would refuse all four slots.
    ctx->battlers[0].moveEffects.choiceLockedMove = 99;
    // Mask 0x1 leaves out the choice bit 0x200, so the lock survives this call. It must come
    // before the kAll call, which clears the lock while checking.
    EXPECT_EQ(BattleSystem_CheckInvalidMoves(sys, ctx, 0, 0, 0x1), 0x8u);
    EXPECT_EQ(ctx->battlers[0].moveEffects.choiceLockedMove, 99u) << "kept when the item is not asked";
    EXPECT_EQ(BattleSystem_CheckInvalidMoves(sys, ctx, 0, 0, kAll), 0x8u);
    EXPECT_EQ(ctx->battlers[0].moveEffects.choiceLockedMove, 0u);
    ctx->battlers[0].heldItem = 0;
  });
}

TEST_F(MoveUsability, TheFirstReasonNamesTheMessage) {
  struct Case {
    const char *what;
    std::function<void(BattleContext *)> set;
    u32 slot;
    bool usable;
    u8 tag;
    u16 id;
    // arg1 is compared with args[1], and arg2 with args[2] for message 1057 only. For other ids
    // than 911 and 1057, an arg1 of 0 means no argument is compared.
    s32 arg1, arg2;
  };
  const u32 healBlockMove = fkit::kKitHealBlockMoves[0];
  // Where two reasons hold, the earlier one decides: slot 1, both disabled and out of PP, gives
  // 609 and not 823. The encore row asks for slot 0, so its message names the refused move 10, not
  // the encored 11.
  const Case cases[] = {
      {"usable", nullptr, 0, true, 0, 0, 0, 0},
      {"encored: the disabled message",
       [](BattleContext *c) { c->battlers[0].moveEffects.encoredMove = 11; }, 0, false, 10, 609, 10, 0},
      {"disabled before no PP",
       [](BattleContext *c) { c->battlers[0].moveEffects.disabledMove = 11, c->battlers[0].pp[1] = 0; }, 1, false, 10,
       609, 11, 0},
      {"torment", [](BattleContext *c) { c->battlers[0].volatileStatus = 0x80000000u, c->movePrevious[0] = 10; }, 0,
       false, 2, 612, 0, 0},
      {"taunt", [](BattleContext *c) { c->battlers[0].moveEffects.bits = 1ull << 8, c->ai.moveTable[12].power = 0; },
       2, false, 10, 613, 12, 0},
      {"heal block",
       [&](BattleContext *c) { c->battlers[0].moves[0] = (u16)healBlockMove, c->battlers[0].moveEffects.bits = 1ull << 48; },
       0, false, 34, 1057, 377, (s32)healBlockMove},
      {"choice item",
       [](BattleContext *c) { Hold(c, 0, kChoiceHold), c->battlers[0].moveEffects.choiceLockedMove = 12; }, 0, false,
       24, 911, 12, 0},
      {"no PP", [](BattleContext *c) { c->battlers[0].pp[2] = 0; }, 2, false, 0, 823, 0, 0},
  };
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      Ready(ctx);
      if (c.set) c.set(ctx);
      BattleMessage m{};
      // A marker value: if a usable move wrote a message anyway, the 7 would be gone.
      m.messageId = 7;
      EXPECT_EQ(BattleSystem_CanUseMove(sys, ctx, 0, c.slot, &m), (BOOL)c.usable) << c.what;
      if (c.usable) {
        EXPECT_EQ(m.messageId, 7u) << "untouched";
        continue;
      }
      EXPECT_EQ(m.tagByte, c.tag) << c.what;
      EXPECT_EQ(m.messageId, c.id) << c.what;
      if (c.id == 911) {
        // The table carries no item number, so the expected one is read back from the battler.
        EXPECT_EQ(m.args[0], (s32)ctx->battlers[0].heldItem) << "the raw held item";
        EXPECT_EQ(m.args[1], c.arg1);
      } else if (c.id == 1057) {
        EXPECT_EQ(m.args[1], c.arg1);
        EXPECT_EQ(m.args[2], c.arg2);
      } else if (c.arg1) {
        EXPECT_EQ(m.args[1], c.arg1) << c.what;
      }
    }
    ctx->battlers[0].heldItem = 0;
  });
}

TEST_F(MoveUsability, MoveClassifications) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Ready(ctx);
    BattleVren &v = ctx->battlers[0];
    // The slots now read 10, 11, 0, 12: counting stops at the gap with 2, while the slot search
    // goes past it and finds 12 in slot 3.
    v.moves[2] = 0, v.moves[3] = 12;
    EXPECT_EQ(Battler_CountMoves(sys, ctx, 0), 2u) << "up to the first empty slot";
    EXPECT_EQ(Battler_SlotForMove(&v, 12), 3u);
    // An unknown move gives 4, one past the last slot, so a caller must test the result before
    // indexing with it.
    EXPECT_EQ(Battler_SlotForMove(&v, 99), 4u);
    // choice counts from 1, so 2 selects slot 1, which holds move 11; 0 selects no move.
    ctx->actions[0].input = 1, ctx->actions[0].choice = 2;
    EXPECT_EQ(Battler_SelectedMove(ctx, 0), 11u);
    ctx->actions[0].choice = 0;
    EXPECT_EQ(Battler_SelectedMove(ctx, 0), 0u);
    ctx->actions[0].input = 4, ctx->actions[0].choice = 2;
    EXPECT_EQ(Battler_SelectedMove(ctx, 0), 0u) << "not a fight";
    SetMove(ctx, 10, 40, 0, 0, 272);
    EXPECT_TRUE(Move_IsMultiTurn(ctx, 10));
    SetMove(ctx, 10, 40, 0, 0, 273);
    EXPECT_FALSE(Move_IsMultiTurn(ctx, 10)) << "the Wonder Guard list's last effect is not here";
    EXPECT_FALSE(Move_IsGhostCurse(ctx, 174, 0)) << "Curse by a non-Ghost";
    // Only the second type is changed, so one matching type of the two is enough.
    v.type2 = 7;
    EXPECT_TRUE(Move_IsGhostCurse(ctx, 174, 0));
  });
}

}  // namespace f_battle_move_usability_test

// Ability, type, move-set and restriction moves: whose ability is replaced
// or passed on, types rewritten or copied (never Vraedia's), Transform, the
// moves Mimic and Sketch copy and into which slot, Disable's length by
// whether its target has acted, and the checks of Attract and Thunder Wave.
// Worry Seed and Disable also through real turns.
#include <gtest/gtest.h>

#include "move_stat_rig.h"

namespace btl_move_restrict_test {

using namespace movestat;

// The ROW_ values go to Use, and RowMove turns such a row into a move id; the MOVE_ values,
// PHYSICAL and SPECIAL are move ids as they stand. RESERVE is only present in a battle started
// with two creatures on the foe's side.
enum : u32 {
  ROW_WORRY_SEED = 119, ROW_THUNDER_WAVE = 120, ROW_ATTRACT = 125, ROW_DISABLE = 129, ROW_MIMIC = 134,
  ROW_SKETCH = 135, ROW_TRANSFORM = 187, ROW_SOAK = 205, ROW_SIMPLE_BEAM = 206, ROW_ENTRAINMENT = 207,
  ROW_REFLECT_TYPE = 215,
  MOVE_WORRY_SEED = 419, MOVE_DISABLE = 429, MOVE_SPLASH = 335, PHYSICAL = 280, SPECIAL = 281,
  RESERVE = 13,
  UNCHANGEABLE = 54, INSOMNIA = 15, SIMPLE = 86, PLAIN_ABILITY = 301, ROLE_PLAY_EXCLUDED = 59,
  VRAEDIA = 493, STRUGGLE = 165, MIMIC_EXCLUDED = 8,
  MSG_REFLECT_TYPE = 1089,
};

// Raises single events at the handlers that Use has put in place, so each rule is checked without
// running a turn.
class RestrictMoves : public StatRig {
 protected:
  // The flag goes in as 0 and comes back as the handlers left it: 1 means the move is declared to
  // have no effect, 0 that no handler objected.
  s32 NoEffect(u32 attacker, u32 defender) {
    return Raise(EVENT_NO_EFFECT_CHECK_1,
                 {{VAR_ATTACKER_ID, (s32)attacker}, {VAR_DEFENDER_ID, (s32)defender}, {VAR_NO_EFFECT_FLAG, 0}},
                 {VAR_NO_EFFECT_FLAG})[0];
  }
  // Raises the event a status move acts on, for several targets at once. The target ids fill
  // consecutive variables from VAR_TARGET_ID_1, so their order here is the order in which handlers
  // find them.
  void OnTargets(u32 user, std::initializer_list<u32> targets) {
    std::vector<std::pair<u32, s32>> v = {{VAR_ATTACKER_ID, (s32)user}, {VAR_TARGET_COUNT, (s32)targets.size()}};
    u32 i = 0;
    for (u32 t : targets) v.push_back({VAR_TARGET_ID_1 + i++, (s32)t});
    // The pushed frame holds the variables of this one event; without the matching pop they would
    // still be there for the next event raised.
    BattleEventVar_Push();
    for (auto [id, value] : v) BattleEventVar_SetValue(id, value);
    BattleEvent_CallHandlers(F(), EVENT_UNCATEGORIZED_MOVE);
    BattleEventVar_Pop();
  }
  u32 Ability(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_ABILITY_RAW); }
  // How many messages of that id were queued.
  u32 Said(u32 msg) {
    u32 n = 0;
    // Only commands 90 to 92 count as messages, so another command whose msg field happens to hold
    // the same number is left out. Each match adds 1.
    for (const flowrig::Cmd &c : Cmds()) n += c.cmd >= 90 && c.cmd <= 92 && c.msg == msg;
    return n;
  }
};

// The last case shows that the check looks at the ability in force: the same unchangeable ability
// that gives 1 gives 0 once it is suppressed.
TEST_F(RestrictMoves, WorrySeedHasNoEffectOnTheAbilitiesInForceItCantReplace) {
  struct Case {
    const char *what;
    u16 ability;
    bool suppressed;
    s32 noEffect;
  } cases[] = {
      {"the unchangeable ability", UNCHANGEABLE, false, 1},
      {"its own ability already", INSOMNIA, false, 1},
      {"another ability", PLAIN_ABILITY, false, 0},
      {"a suppressed unchangeable ability", UNCHANGEABLE, true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    ChangeAbility(V(FOE), c.ability);
    if (c.suppressed) SetMoveCondition(V(FOE), COND_ABILITY_SUPPRESSED, MakeConditionPermanent());
    Use(LEAD, ROW_WORRY_SEED);
    EXPECT_EQ(NoEffect(LEAD, FOE), c.noEffect);
    // The handler belongs to the lead's move, so with the roles swapped it has to leave the flag
    // at 0 whatever the foe's ability is.
    EXPECT_EQ(NoEffect(FOE, LEAD), 0) << "another's move";
  }
  // The cases above only ask the check; this part carries the move out and reads the ability it
  // leaves behind.
  Fresh();
  ChangeAbility(V(FOE), PLAIN_ABILITY);
  Use(LEAD, ROW_WORRY_SEED);
  OnTarget(LEAD, FOE);
  EXPECT_EQ(Ability(FOE), (u32)INSOMNIA);
}

// Each move is aimed at two targets, so one that can't be changed must not stop the other from
// being changed. Entrainment hands over the user's own ability, and gives nothing when that
// ability is itself excluded (59).
TEST_F(RestrictMoves, SimpleBeamAndEntrainmentSkipOnlyTheUnchangeable) {
  struct Case {
    u32 row;
    u16 own;
    u32 given;  // 0: nothing given
  } cases[] = {
      {ROW_SIMPLE_BEAM, PLAIN_ABILITY, SIMPLE},
      {ROW_ENTRAINMENT, PLAIN_ABILITY, PLAIN_ABILITY},
      {ROW_ENTRAINMENT, ROLE_PLAY_EXCLUDED, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << ", own ability " << c.own);
    // A second foe is needed here, as RESERVE is the target whose ability may change.
    Start({{1, 40}}, {{3, 40}, {3, 40}});
    ChangeAbility(V(LEAD), c.own);
    ChangeAbility(V(FOE), UNCHANGEABLE);
    // 302 is none of the abilities given in the table, so finding it afterwards proves that
    // nothing was passed on.
    ChangeAbility(V(RESERVE), 302);
    Use(LEAD, c.row);
    OnTargets(LEAD, {FOE, RESERVE});
    EXPECT_EQ(Ability(FOE), (u32)UNCHANGEABLE);
    EXPECT_EQ(Ability(RESERVE), c.given ? c.given : 302u);
  }
}

TEST_F(RestrictMoves, TypesChangeButNeverVraediasOwn) {
  const u16 foeTypes = GetVoskType(V(FOE)), leadTypes = GetVoskType(V(LEAD));
  // Copying types could not be told from doing nothing if both creatures started with the same
  // ones.
  ASSERT_NE(foeTypes, leadTypes);
  Use(LEAD, ROW_SOAK);
  OnTarget(LEAD, FOE);
  EXPECT_EQ(GetVoskType(V(FOE)), VoskTypePair_MakeMonotype(10));

  // A new battle gives the foe its first types back; after Soak it would no longer match foeTypes.
  Fresh();
  Use(LEAD, ROW_REFLECT_TYPE);
  OnTarget(LEAD, FOE);
  EXPECT_EQ(GetVoskType(V(LEAD)), foeTypes);
  EXPECT_EQ(Said(MSG_REFLECT_TYPE), 1u);

  // Both are made the species whose types are fixed: the lead covers Reflect Type, which rewrites
  // its user, and the foe covers Soak, which rewrites its target.
  Fresh();
  V(LEAD)->species = VRAEDIA;
  V(FOE)->species = VRAEDIA;
  Use(LEAD, ROW_REFLECT_TYPE);
  OnTarget(LEAD, FOE);
  EXPECT_EQ(GetVoskType(V(LEAD)), leadTypes);
  EXPECT_EQ(Said(MSG_REFLECT_TYPE), 0u) << "no type taken, nothing said";
  Use(LEAD, ROW_SOAK);
  OnTarget(LEAD, FOE);
  EXPECT_EQ(GetVoskType(V(FOE)), foeTypes);
}

// The types test asserts that the two creatures start with different types, so equal types here
// come from the transformation.
TEST_F(RestrictMoves, TransformTakesTheTargetsForm) {
  Use(LEAD, ROW_TRANSFORM);
  OnTarget(LEAD, FOE);
  EXPECT_TRUE(TransformCheck(V(LEAD)));
  EXPECT_EQ(GetVoskType(V(LEAD)), GetVoskType(V(FOE)));
}

// The copied move replaces Mimic or Sketch itself, found in slot 1, and slot 0 must stay as it
// was. For "mimic", slot 1 goes from Mimic to 281 while its orgMove stays Mimic; for "sketch" both
// become 281.
TEST_F(RestrictMoves, MimicAndSketchCopyTheTargetsLastMoveIntoTheirOwnSlot) {
  struct Case {
    const char *what;
    u32 row;
    u16 last;
    bool knowsIt, transformed, selfKnown;
    bool copied;
  } cases[] = {
      {"mimic", ROW_MIMIC, SPECIAL, false, false, true, true},
      {"mimic of a move it knows", ROW_MIMIC, PHYSICAL, true, false, true, false},
      {"mimic when transformed", ROW_MIMIC, SPECIAL, false, true, true, false},
      {"mimic of an excluded move", ROW_MIMIC, MIMIC_EXCLUDED, false, false, true, false},
      {"mimic of nothing", ROW_MIMIC, 0, false, false, true, false},
      {"mimic not among its moves", ROW_MIMIC, SPECIAL, false, false, false, false},
      {"sketch", ROW_SKETCH, SPECIAL, false, false, true, true},
      {"sketch of struggle", ROW_SKETCH, STRUGGLE, false, false, true, false},
      {"sketch of 166", ROW_SKETCH, 166, false, false, true, false},
      {"sketch of 448", ROW_SKETCH, 448, false, false, true, false},
      {"sketch when transformed", ROW_SKETCH, SPECIAL, false, true, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const u16 self = moverules::RowMove(c.row);
    // PHYSICAL in slot 0 is what makes the second case a move already known. With selfKnown false,
    // slot 1 holds Splash, so the copy finds no slot to go into.
    Knows(LEAD, {PHYSICAL, c.selfKnown ? self : (u16)MOVE_SPLASH});
    // Both fields start out equal, so a later difference between them can only be the copy's
    // doing.
    V(LEAD)->moves[1].orgMove = V(LEAD)->moves[1].move;
    // Bit 5 of the status bits marks a creature as transformed, which bars both moves from
    // copying.
    if (c.transformed) V(LEAD)->statusBits |= 1 << 5;
    V(FOE)->prevSelectedMove = c.last;
    Use(LEAD, c.row);
    OnTarget(LEAD, FOE);
    EXPECT_EQ(V(LEAD)->moves[1].move, c.copied ? c.last : (c.selfKnown ? self : (u16)MOVE_SPLASH));
    EXPECT_EQ(V(LEAD)->moves[0].move, PHYSICAL);
    if (c.copied) {
      EXPECT_EQ(V(LEAD)->moves[1].orgMove, c.row == ROW_SKETCH ? c.last : self) << "only Sketch's copy lasts";
    }
  }
}

// A target still to act gets 4 turns, and one that has acted gets 5, since the current turn no
// longer costs it a move. Without a usable last move, or with Disable already on the target, no
// condition is added at all.
TEST_F(RestrictMoves, DisableLastsATurnLongerForATargetThatHasActed) {
  struct Case {
    const char *what;
    u16 last;
    bool acted, knows, already;
    u32 turns;  // 0: no condition added
  } cases[] = {
      {"before the target acts", MOVE_SPLASH, false, true, false, 4},
      {"after the target acted", MOVE_SPLASH, true, true, false, 5},
      {"no move used yet", 0, false, true, false, 0},
      {"its last was struggle", STRUGGLE, false, true, false, 0},
      {"a move it no longer has", PHYSICAL, false, true, false, 0},
      {"already disabled", MOVE_SPLASH, false, true, true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // PHYSICAL is left out on purpose: as the last move used, it stands for one the foe has since
    // lost.
    Knows(FOE, {MOVE_SPLASH, SPECIAL});
    V(FOE)->prevSelectedMove = c.last;
    if (c.acted) BattleVren_SetTurnFlag(V(FOE), TURNFLAG_ACTION_DONE);
    // The Disable already there names SPECIAL, not the last move, so a second one is refused even
    // for a different move.
    if (c.already) SetMoveCondition(V(FOE), COND_DISABLE, AddTurnCondition(2, SPECIAL));
    Use(LEAD, ROW_DISABLE);
    OnTarget(LEAD, FOE);
    auto added = Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
    ASSERT_EQ(added.size(), c.turns ? 1u : 0u);
    // With no condition added the list is empty, and the reads of its first entry below must not
    // be reached.
    if (!c.turns) continue;
    EXPECT_EQ(added[0].condition, (u32)COND_DISABLE);
    // The value packs the turns together with the move, so one comparison checks both: 4 turns of
    // move 335 in the first case.
    EXPECT_EQ(added[0].value, AddTurnCondition(c.turns, c.last));
    EXPECT_EQ(GetDisabledMove(V(FOE), COND_DISABLE), (u32)c.last);
  }
}

TEST_F(RestrictMoves, AttractNeedsTwoCreaturesOfOppositeSexes) {
  // Each row is the user's sex, the target's sex and the expected flag. Only 0 with 1, in either
  // order, lets the move work; equal sexes, or a 2 on either side, give 1.
  const u8 cases[][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 1, 1}, {2, 1, 1}, {0, 2, 1}};
  Use(LEAD, ROW_ATTRACT);
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "sexes " << (int)c[0] << " and " << (int)c[1]);
    V(LEAD)->sex = c[0];
    V(FOE)->sex = c[1];
    EXPECT_EQ(NoEffect(LEAD, FOE), (s32)c[2]);
  }
}

TEST_F(RestrictMoves, ThunderWaveAsksForTypeImmunity) {
  Use(LEAD, ROW_THUNDER_WAVE);
  // The flag starts at 0, so a 1 shows that the handler itself asked for the immunity check, and
  // it must do so only for its own user.
  const auto asked = [&](u32 attacker) {
    return Raise(EVENT_CHECK_TYPE_IMMUNITY_ENABLED, {{VAR_ATTACKER_ID, (s32)attacker}, {VAR_GENERAL_FLAG, 0}},
                 {VAR_GENERAL_FLAG})[0];
  };
  EXPECT_EQ(asked(LEAD), 1);
  EXPECT_EQ(asked(FOE), 0);
}

class RestrictBattle : public StatBattle {
 protected:
  // Takes the turns from the condition on the foe, where the test above takes them from the queued
  // command.
  u32 DisableTurns() { return Condition_GetTurns(V(FOE_ID)->conditions[COND_DISABLE]); }
};

// The foe's Splash is disabled the turn after it was used, for 4 turns when
// the faster lead acts first and for 5 when the lead acts after it.
TEST_F(RestrictBattle, DisableThroughTurnsByTheOrderOfActing) {
  // The two speeds lie on either side of the foe's, which turns the order of acting around.
  for (u32 leadSpeed : {20u, 5u}) {
    SCOPED_TRACE(testing::Message() << "lead speed " << leadSpeed);
    Begin({{MOVE_DISABLE, MOVE_SPLASH}, 0, 64, leadSpeed}, {{MOVE_SPLASH}});
    // This turn gives the foe a last move; without one Disable would add nothing.
    Turn(MOVE_SPLASH, MOVE_SPLASH);
    ASSERT_FALSE(CheckCondition(V(FOE_ID), COND_DISABLE));
    Turn(MOVE_DISABLE, MOVE_SPLASH);
    ASSERT_TRUE(CheckCondition(V(FOE_ID), COND_DISABLE));
    EXPECT_EQ(GetDisabledMove(V(FOE_ID), COND_DISABLE), (u32)MOVE_SPLASH);
    // The number read after the whole turn is still the length laid down, 4 or 5, the same as in
    // the single-event test.
    EXPECT_EQ(DisableTurns(), leadSpeed > 10 ? 4u : 5u);
    Turn(MOVE_SPLASH, MOVE_SPLASH);
    // Said counts the latest turn only. Had the foe's Splash gone through as well, this would be
    // 2.
    EXPECT_EQ(Said(102), 1u) << "only the lead's Splash is carried out";
  }
}

TEST_F(RestrictBattle, WorrySeedReplacesTheFoesAbility) {
  Begin({{MOVE_WORRY_SEED}}, {{MOVE_SPLASH}});
  // A known ability beforehand rules out that the foe had Insomnia all along.
  ChangeAbility(V(FOE_ID), PLAIN_ABILITY);
  Turn(MOVE_WORRY_SEED, MOVE_SPLASH);
  EXPECT_EQ(GetBattleVrenStat(V(FOE_ID), BVAL_ABILITY_RAW), (s32)INSOMNIA);
}

} // namespace btl_move_restrict_test

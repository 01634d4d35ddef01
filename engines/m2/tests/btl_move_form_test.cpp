// Charge, Focus Punch, Pay Day, Relic Song, Freeze Shock and Shadow Force:
// through real turns, Charge kept past its turn and spent by the next move,
// Focus Punch announced before anyone acts, Pay Day's money by battle type
// and Shadow Force striking through Protect; the charge's states and
// power, the focus without its view effect when hidden, Relic Song's forms
// and Freeze Shock's two messages.
#include <gtest/gtest.h>

#include "move_combo_rig.h"

#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_svflow_services.h"

namespace btl_move_form_test {

using namespace movecombo;

// Tests the handlers at two depths. MoveFormBattle plays whole turns and then reads HP, messages,
// flags and bonus money, while MoveFormRules raises single events at a handler attached by Use and
// reads back the variables and effect commands it leaves. The ROW constants pick a handler's row,
// and RowMove or Use turns that into the move id the events carry. Both halves judge Charge by
// whether its event item is still held. In the rules half the order of events is part of the test,
// and the log of popped effects must be emptied between cases.
enum : u32 {
  ROW_CHARGE = 143, ROW_FOCUS_PUNCH = 159, ROW_PAY_DAY = 167, ROW_RELIC_SONG = 249, ROW_FREEZE_SHOCK = 251,
  ROW_ICE_BURN = 252, ROW_SHADOW_FORCE = 62, ROW_PROTECT = 33,
  MSG_VANISHED = 541, MSG_PROTECTION_BROKEN = 520,
  ELECTRIC = 12,  // the kit's electric move, sure to hit
  HIT = 280, STATUS_MOVE = 282,
  TYPE_ELECTRIC = 12, TYPE_FIGHTING = 1,
  MSG_CHARGED = 664, MSG_FOCUSING = 616, MSG_PAY_DAY = 122,
  SINGER = 648,
};

// Walks the creature's move items in the event list and compares sub ids, which for these items
// are move ids. An empty list gives false.
bool Holds(u32 id, u16 move) {
  for (BattleEventItem *i = BattleEvent_SeekItem(EVENT_FACTOR_MOVE, (u8)id); i; i = BattleEvent_GetNextItem(i))
    if (BattleEventItem_GetSubID(i) == move) return true;
  return false;
}

class MoveFormBattle : public ComboBattle {};

TEST_F(MoveFormBattle, ChargeOutlivesItsTurnAndIsSpentByTheNextMoveWhateverItsType) {
  const u16 charge = RowMove(ROW_CHARGE);
  // Two following moves, one electric and one not, because the charge must be spent by either.
  for (u16 next : {(u16)HIT, (u16)ELECTRIC}) {
    SCOPED_TRACE(next);
    Make(BTL_STYLE_SINGLE, {{{charge, next}, 20, 64, 50}}, {{{STATUS_MOVE}, 20, 400, 10}});
    Turn({{LEAD, charge, 0}, {FOE, STATUS_MOVE, 0}});
    EXPECT_TRUE(Said(MSG_CHARGED));
    // Checked between the two turns: if the end of the first turn dropped the item, the second
    // turn would have no charge to spend.
    EXPECT_TRUE(Holds(LEAD, charge)) << "kept past its use";
    Turn({{LEAD, next, 1}, {FOE, STATUS_MOVE, 0}});
    EXPECT_LT(Hp(FOE), 400u);
    EXPECT_FALSE(Holds(LEAD, charge)) << "spent by the next move";
  }
}

TEST_F(MoveFormBattle, FocusPunchIsAnnouncedBeforeAnyoneActs) {
  const u16 punch = RowMove(ROW_FOCUS_PUNCH);
  Make(BTL_STYLE_SINGLE, {{{punch}, 20, 64, 50}}, {{{HIT}, 20, 400, 10}});
  Turn({{LEAD, punch, 1}, {FOE, HIT, 0}});
  const std::vector<u32> said = Messages();
  // Stops here when nothing was said, since the next line reads the first message.
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said[0], (u32)MSG_FOCUSING);
}

TEST_F(MoveFormBattle, PayDayPaysOnlyInTheBattlesThatPay) {
  const u16 payDay = RowMove(ROW_PAY_DAY);
  struct Case {
    u32 type;
    // The sum decides the message too: 100 means it must be said, 0 that it must stay unsaid.
    s32 money;
  } cases[] = {{0, 100}, {BTL_KIND_TRAINER, 100}, {2, 0}, {3, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    Make(BTL_STYLE_SINGLE, {{{payDay}, 20, 64, 50}}, {{{STATUS_MOVE}, 20, 400, 10}}, c.type);
    Turn({{LEAD, payDay, 1}, {FOE, STATUS_MOVE, 0}});
    // Each battle must start from a sum of 0; money carried over from the first case would make
    // the second read 200.
    EXPECT_EQ(w_.bonusMoney, c.money) << "level 20: 5 each";
    EXPECT_EQ(Said(MSG_PAY_DAY), c.money != 0);
  }
}

TEST_F(MoveFormBattle, ShadowForceVanishesThenStrikesThroughProtectionAndBreaksIt) {
  const u16 shadowForce = RowMove(ROW_SHADOW_FORCE), protect = RowMove(ROW_PROTECT);
  // The unprotected run is the control: the same strike must land without the message about broken
  // protection.
  for (bool protects : {true, false}) {
    SCOPED_TRACE(protects ? "against Protect" : "against an unprotected target");
    Make(BTL_STYLE_SINGLE, {{{shadowForce}, 20, 64, 50}}, {{{HIT, protect, STATUS_MOVE}, 20, 400, 10, 3}});
    Turn({{LEAD, shadowForce, 1}, {FOE, HIT, 0}});
    EXPECT_TRUE(Said(MSG_VANISHED));
    EXPECT_EQ(Hp(LEAD), 64u) << "out of reach";
    // The first turn only hides the user, so the foe is still at full HP when the strike is
    // chosen.
    EXPECT_EQ(Hp(FOE), 400u);
    const u16 foeMove = protects ? protect : (u16)STATUS_MOVE;
    Turn({{LEAD, shadowForce, 1}, {FOE, foeMove, 0}});
    EXPECT_LT(Hp(FOE), 400u);
    EXPECT_EQ(Said(MSG_PROTECTION_BROKEN), protects);
    // The strike has to clear the flag, or the user would stay out of reach after its move.
    EXPECT_FALSE(GetAdditionalConditionFlag(V(LEAD), CONDFLAG_VANISHED));
  }
}

class MoveFormRules : public moverules::MoveRig {
 protected:
  // A new battle for each case, with the log emptied so that counts of popped commands don't
  // include the previous case's.
  void Fresh() {
    Start({{1, 40}}, {{3, 40}});
    effectlog::Popped().clear();
  }
  void ExecuteStart(u16 move) {
    Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_ID, move}, {VAR_MOVE_EXECUTE_OVERRIDE, 0}});
  }
  // The power ratio after the handlers have run, where 4096 leaves the power as it is and 8192
  // doubles it. The type comes from the caller, so no electric move has to be performed.
  s32 Ratio(u32 type) {
    return effectlog::Raise(F(), EVENT_MOVE_POWER, {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_TYPE, (s32)type}}, {VAR_POWER_RATIO},
                            {VAR_POWER_RATIO})[0];
  }
  // The start names the user as the attacker and the end names it as the creature; the handler
  // reads a different variable for each.
  void SeqStart(u16 move) { Raise(EVENT_MOVE_SEQ_START, {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_ID, move}}); }
  void SeqEnd(u16 move) { Raise(EVENT_MOVE_SEQ_END, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_ID, move}}); }
};

TEST_F(MoveFormRules, ChargeDoublesOnlyTheNextMoveIfElectric) {
  struct Case {
    const char *what;
    u32 type;
    s32 ratio;
  } cases[] = {{"electric", TYPE_ELECTRIC, 8192}, {"another type", TYPE_FIGHTING, 4096}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    const u16 charge = Use(LEAD, ROW_CHARGE);
    EXPECT_EQ(Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_ID, charge}, {VAR_MOVE_EXECUTE_OVERRIDE, 0}},
                    {VAR_MOVE_EXECUTE_OVERRIDE})[0],
              1)
        << "Charge itself goes on as performed";
    EXPECT_EQ(Popped<BtlEffMessage>(EFFCMD_MESSAGE).size(), 1u);
    // Removing the item by hand stands for the end of Charge's own use. The handler must keep
    // itself attached, or the checks below would have nothing to test.
    MoveEvent_RemoveItem(V(LEAD), charge);
    ASSERT_TRUE(Holds(LEAD, charge));
    // The kept item alone changes nothing: even an electric type stays at 4096 until a move's
    // sequence starts.
    EXPECT_EQ(Ratio(TYPE_ELECTRIC), 4096) << "no move has started since";
    SeqStart(ELECTRIC);
    EXPECT_EQ(Ratio(c.type), c.ratio);
    // The end of the sequence drops the item in both cases, also when the type gained nothing from
    // it.
    SeqEnd(ELECTRIC);
    EXPECT_FALSE(Holds(LEAD, charge));
  }
}

TEST_F(MoveFormRules, ChargeTwiceInARowKeepsOneCharge) {
  const u16 charge = Use(LEAD, ROW_CHARGE);
  ExecuteStart(charge);
  MoveEvent_RemoveItem(V(LEAD), charge);
  SeqStart(charge);
  // The item is still there from the first use, so adding it again is refused and no second charge
  // can pile up.
  EXPECT_FALSE(MoveEvent_AddItem(V(LEAD), charge, 0)) << "the kept item serves the second use";
  ExecuteStart(charge);
  // A sequence that started and ended would normally spend the charge; the execute start in
  // between marks this one as charging again.
  SeqEnd(charge);
  EXPECT_TRUE(Holds(LEAD, charge)) << "the second use only charged again";
  SeqStart(ELECTRIC);
  // Two uses still give a single doubling: 8192, not 16384.
  EXPECT_EQ(Ratio(TYPE_ELECTRIC), 8192);
  SeqEnd(ELECTRIC);
  EXPECT_FALSE(Holds(LEAD, charge));
}

TEST_F(MoveFormRules, FocusPunchMarksItsUserAndShowsTheViewEffectOnlyWhenItIsInSight) {
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "underground" : "in sight");
    Fresh();
    Use(LEAD, ROW_FOCUS_PUNCH);
    if (hidden) BattleVren_SetConditionFlag(V(LEAD), CONDFLAG_UNDERGROUND);
    // The foe's turn comes first and must leave no command, so what is popped later belongs to the
    // user's own event.
    Raise(EVENT_BEFORE_FIGHT, {{VAR_VREN_ID, FOE}});
    EXPECT_EQ(PoppedCount(), 0u) << "not its user";
    Raise(EVENT_BEFORE_FIGHT, {{VAR_VREN_ID, LEAD}});
    // Outside the branch on hidden: the mark is set either way, and only the view effect depends
    // on sight.
    EXPECT_TRUE(GetTurnFlag(V(LEAD), TURNFLAG_FOCUSING));
    const auto views = Popped<BtlEffEffectAtPos>(EFFCMD_EFFECT_AT_POS);
    ASSERT_EQ(views.size(), hidden ? 0u : 1u);
    if (!hidden) {
      EXPECT_EQ(views[0].effect, 626);
      EXPECT_EQ(views[0].from, 0);
      EXPECT_EQ(views[0].hideWindowFirst, 1);
    }
    const auto said = Popped<BtlEffMessage>(EFFCMD_MESSAGE);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].message.id, MSG_FOCUSING);
  }
}

TEST_F(MoveFormRules, RelicSongSwitchesOnlyItsSingersFormEachTime) {
  Use(LEAD, ROW_RELIC_SONG);
  // Empties the log before raising the event, so each call returns just the form changes of that
  // one hit.
  const auto sing = [&] {
    effectlog::Popped().clear();
    Raise(EVENT_DAMAGE_PROCESS_END_HIT_REAL, {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}});
    return Popped<BtlEffChangeForm>(EFFCMD_CHANGE_FORM);
  };
  EXPECT_TRUE(sing().empty()) << "another species";
  // Written straight into the creature, so the same attached handler now sees the right species.
  V(LEAD)->species = SINGER;
  // Three hits in a row show a switch back and forth: 0 to 1, 1 to 0 and 0 to 1 again.
  for (u8 want : {1, 0, 1}) {
    const auto changes = sing();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].form, want);
    EXPECT_EQ(changes[0].message.id, 222);
    EXPECT_EQ((u32)GetBattleVrenStat(V(LEAD), BVAL_FORM), (u32)want);
  }
}

TEST_F(MoveFormRules, FreezeShockNamesItsChargeTurnByMove) {
  for (auto [row, message] : {std::pair<u32, s16>{ROW_FREEZE_SHOCK, 863}, {ROW_ICE_BURN, 866}}) {
    SCOPED_TRACE(row);
    Fresh();
    Use(LEAD, row);
    // Raised for the foe first; the single message expected below proves that this one stayed
    // silent.
    Raise(EVENT_CHARGE_START_FIXED, {{VAR_ATTACKER_ID, FOE}});
    Raise(EVENT_CHARGE_START_FIXED, {{VAR_ATTACKER_ID, LEAD}});
    const auto said = Popped<BtlEffMessage>(EFFCMD_MESSAGE);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].message.id, message);
    EXPECT_EQ(said[0].message.args[0], (u32)LEAD);
  }
}

} // namespace btl_move_form_test

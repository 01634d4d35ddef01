// Variable-power moves: each row's power from the creatures as the flow
// asks for it (Flail's HP share at its bounds, 48 and 1; Eruption and Crush
// Grip down to 1; Trump Card by PP left, 0 to over 4, and called; Punishment
// to its cap; friendship both ways; Fury Cutter doubling to 160), the
// doublings on the target's condition (not through a substitute) or turn,
// the ratios, and the cures after a hit through a real turn.
#include <functional>
#include <vector>

#include "flow_rig.h"
#include "move_battle_rig.h"

#include "m2/btl_condition.h"

namespace btl_move_power_test {

using namespace moverig;

// The names up to ASSURANCE are table rows for Bind and Make. The three that start with P_ are the
// parameter numbers SetParty takes, so they must not be passed as rows.
enum : u32 {
  FLAIL = 14, FLAIL_2 = 15, ERUPTION = 24, CRUSH_GRIP = 30, BRINE = 41, WAKE_UP_SLAP = 42, SMELLING_SALTS = 43,
  TRUMP_CARD = 45, PUNISHMENT = 64, FACADE = 69, PAYBACK = 70, RETURN = 91, FRUSTRATION = 92, FURY_CUTTER = 106,
  ASSURANCE = 108,
  P_FRIENDSHIP = 9, P_HP = 160, P_MAX_HP = 161,
};

class MovePower : public flowrig::FlowRig {
 public:
  // Public for the cases' set-up steps.
  using FlowRig::V;
  using FlowRig::SetParty;
  // Both ids are fixed by the Start call the cases share, one creature a side.
  enum : u32 { LEAD = 0, FOE = 12 };
  // The power the flow gives the lead's move (base 40) against the foe, the
  // row's handlers attached.
  u32 Power(u32 row) {
    // The row is attached here, after the case's set-up, so its handlers read the creatures as the
    // set-up left them. Each caller starts a new battle first, which keeps items of an earlier row
    // from piling up on the lead.
    rows_.Restore();
    MoveEvent_AddItem(V(LEAD), (u16)rows_.Bind(row, HIT), 0);
    MoveParam p{};
    p.move = HIT;
    p.type = 1;
    p.category = 1;
    return ServerEvent_GetMovePower(F(), V(LEAD), V(FOE), &p);
  }
  // Sets the maximum as well as the HP, so that a case can state an exact share, such as 1 of 200,
  // whatever the creature's level would give it.
  void Hp(u32 id, u32 hp, u32 max) {
    SetParty(V(id), P_MAX_HP, max);
    SetParty(V(id), P_HP, hp);
  }
  RowBindings rows_;
};

TEST_F(MovePower, EachRowWorksItsPowerOutAtTheMomentOfUse) {
  using Setup = std::function<void(MovePower &)>;
  // The inner function copies its arguments, because it runs long after this call has returned.
  // Flail scales the share to 48: 1 of 200 comes to 0 and is read as 1, for power 200, while 4 of
  // 48 still gives 150 and 5 drops to 100. Eruption takes the base 40 by the share: 24 of 48 gives
  // 20, and 1 of 48 would be 0 but is raised to 1.
  auto hp = [](u32 id, u32 h, u32 m) { return [=](MovePower &t) { t.Hp(id, h, m); }; };
  // The PP is found by looking for the move in the user's slots, so the move has to be put in one.
  // The called case skips this step, and a move without a slot gets 40, the same as with plenty of
  // PP.
  auto pp = [](u32 left) {
    return [=](MovePower &t) {
      t.V(LEAD)->moves[0].move = HIT;
      t.V(LEAD)->moves[0].pp = (u8)left;
    };
  };
  // A stage of 6 is neutral. Punishment has 60 plus 20 for each stage above it, and lowered stages
  // take nothing off: 7, 6, 4, 6, 6, 6, 7 counts two, for 100. The stages 12 and 12 count twelve,
  // for 300, which is cut to 200.
  auto stages = [](std::vector<s8> s) {
    return [=](MovePower &t) {
      u32 i = 0;
      for (s8 v : s) t.V(FOE)->statStages[i++] = v;
    };
  };
  // Power is two fifths of the friendship, or of what it lacks to 255 for Frustration: 255 gives
  // 102. A result of 0 is raised to 1.
  auto friendship = [](u32 v) { return [=](MovePower &t) { t.SetParty(t.V(LEAD), P_FRIENDSHIP, v); }; };
  // Fury Cutter needs both fields. The count doubles the base 40 only if the previous move was
  // this one, which is why the last case sets a count of 3 without prevMove and stays at 40.
  auto run = [](u32 n) {
    return [=](MovePower &t) {
      t.V(LEAD)->prevMove = HIT;
      t.V(LEAD)->consecutiveCount = (u16)n;
    };
  };
  struct Case {
    const char *what;
    u32 row;
    Setup setup;
    u32 power;
  } cases[] = {
      {"flail at full HP (48)", FLAIL, hp(LEAD, 200, 200), 20},
      {"flail at 1 of 200 (0 read as 1)", FLAIL, hp(LEAD, 1, 200), 200},
      {"flail on its bound 4", FLAIL_2, hp(LEAD, 4, 48), 150},
      {"flail past it", FLAIL_2, hp(LEAD, 5, 48), 100},
      {"flail between 32 and 48", FLAIL, hp(LEAD, 33, 48), 20},
      {"eruption at half HP", ERUPTION, hp(LEAD, 24, 48), 20},
      {"eruption at 1 HP", ERUPTION, hp(LEAD, 1, 48), 1},
      {"crush grip against full HP", CRUSH_GRIP, hp(FOE, 200, 200), 120},
      {"crush grip against 1 of 200", CRUSH_GRIP, hp(FOE, 1, 200), 1},
      {"crush grip against half HP", CRUSH_GRIP, hp(FOE, 100, 200), 60},
      {"trump card, 0 PP left", TRUMP_CARD, pp(0), 200},
      {"trump card, 3 PP left", TRUMP_CARD, pp(3), 50},
      {"trump card, 9 PP left", TRUMP_CARD, pp(9), 40},
      {"trump card called (no slot)", TRUMP_CARD, [](MovePower &) {}, 40},
      {"punishment, nothing raised", PUNISHMENT, stages({6, 4, 6, 6, 6, 6, 6}), 60},
      {"punishment, two raised", PUNISHMENT, stages({7, 6, 4, 6, 6, 6, 7}), 100},
      {"punishment, seven raised", PUNISHMENT, stages({8, 7, 7, 7, 6, 6, 8}), 200},
      {"punishment over its cap", PUNISHMENT, stages({12, 12, 6, 6, 6, 6, 6}), 200},
      {"return at 255", RETURN, friendship(255), 102},
      {"return at 0", RETURN, friendship(0), 1},
      {"frustration at 0", FRUSTRATION, friendship(0), 102},
      {"frustration at 255", FRUSTRATION, friendship(255), 1},
      {"fury cutter, first use", FURY_CUTTER, run(0), 40},
      {"fury cutter after one", FURY_CUTTER, run(1), 80},
      {"fury cutter after two", FURY_CUTTER, run(2), 160},
      {"fury cutter after three: 320 cut", FURY_CUTTER, run(3), 160},
      {"fury cutter after another move", FURY_CUTTER, [](MovePower &t) { t.V(LEAD)->consecutiveCount = 3; }, 40},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Start({{1, 40}}, {{3, 40}});
    // The set-up has to come after Start, which puts new creatures in place, and before Power,
    // which reads them.
    c.setup(*this);
    EXPECT_EQ(Power(c.row), c.power);
  }
}

TEST_F(MovePower, TheDoublingsFollowTheTargetAndTheUser) {
  using Setup = std::function<void(MovePower &)>;
  // Takes the creature's id because the rows look at different sides: Facade at its user, the
  // other two at the target.
  auto cond = [](u32 id, u32 c) { return [=](MovePower &t) { SetMoveCondition(t.V(id), c, MakeConditionPermanent()); }; };
  // The target has the condition all the same, so the 40 these cases expect comes from the
  // substitute alone.
  auto behindSubstitute = [](u32 c) {
    return [=](MovePower &t) {
      SetMoveCondition(t.V(FOE), c, MakeConditionPermanent());
      t.V(FOE)->substituteHP = 10;
    };
  };
  // Payback and Assurance each read one of the two turn flags. Each is also tried with the other's
  // flag, so mixing them up would fail two cases.
  auto flag = [](u32 f) { return [=](MovePower &t) { BattleVren_SetTurnFlag(t.V(FOE), f); }; };
  // With a maximum of 100, Brine's bound falls between 50, which doubles, and 51, which does not.
  auto hp = [](u32 h) { return [=](MovePower &t) { t.Hp(FOE, h, 100); }; };
  // A function that does nothing, not an empty one: calling an empty std::function throws.
  Setup none = [](MovePower &) {};
  struct Case {
    const char *what;
    u32 row;
    Setup setup;
    u32 power;
  } cases[] = {
      {"wake-up slap, asleep", WAKE_UP_SLAP, cond(FOE, COND_SLEEP), 80},
      {"wake-up slap, asleep behind a substitute", WAKE_UP_SLAP, behindSubstitute(COND_SLEEP), 40},
      {"wake-up slap, awake", WAKE_UP_SLAP, none, 40},
      {"smelling salts, paralysed", SMELLING_SALTS, cond(FOE, COND_PARALYSIS), 80},
      {"smelling salts, paralysed behind a substitute", SMELLING_SALTS, behindSubstitute(COND_PARALYSIS), 40},
      {"smelling salts, asleep", SMELLING_SALTS, cond(FOE, COND_SLEEP), 40},
      {"payback, the target has acted", PAYBACK, flag(TURNFLAG_ACTION_DONE), 80},
      {"payback, the target was hurt only", PAYBACK, flag(TURNFLAG_DAMAGED), 40},
      {"assurance, the target was hurt", ASSURANCE, flag(TURNFLAG_DAMAGED), 80},
      {"assurance, the target has acted only", ASSURANCE, flag(TURNFLAG_ACTION_DONE), 40},
      {"brine at exactly half", BRINE, hp(50), 80},
      {"brine above half", BRINE, hp(51), 40},
      {"facade, burnt", FACADE, cond(LEAD, COND_BURN), 80},
      {"facade, paralysed", FACADE, cond(LEAD, COND_PARALYSIS), 80},
      {"facade, poisoned", FACADE, cond(LEAD, COND_POISON), 80},
      {"facade, asleep", FACADE, cond(LEAD, COND_SLEEP), 40},
      {"facade, healthy", FACADE, none, 40},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Start({{1, 40}}, {{3, 40}});
    c.setup(*this);
    EXPECT_EQ(Power(c.row), c.power);
  }
}

// Present makes two separate rolls, tested apart: first whether it heals, in the check before
// damage, then the power when the flow asks for it.
TEST_F(MovePower, PresentHealsOnItsRollAndOtherwiseHitsAtARolledPower) {
  enum : u32 { PRESENT = 93, MSG_NO_EFFECT = 210, MSG_HEALED = 387 };
  struct Case {
    const char *what;
    bool heals;
    u32 hp, hpAfter, msg;
  } cases[] = {
      {"the heal, a quarter", true, 10, 20, MSG_HEALED},
      {"the heal at full HP", true, 40, 40, MSG_NO_EFFECT},
      {"no heal", false, 10, 10, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Start({{1, 40}}, {{3, 40}});
    Hp(FOE, c.hp, 40);
    // Looks for a seed whose first draw out of 100 falls on the side the case needs, below 20 for
    // the heal. The heal's roll must be the first after this, so nothing that draws may be put in
    // between.
    for (u64 seed = 1;; seed++) {
      Seed(seed);
      if ((Draws({100})[0] < 20) == c.heals) break;
    }
    rows_.Restore();
    MoveEvent_AddItem(V(LEAD), (u16)rows_.Bind(PRESENT, HIT), 0);
    MoveParam p{};
    p.move = HIT;
    BtlVrenSet targets{};
    BtlVrenSet_Clear(&targets);
    BtlVrenSet_Add(&targets, V(FOE));
    Clear();
    ServerControl_CheckDamageToRecover(F(), V(LEAD), &p, &targets);
    // A target at full HP leaves the set as well. The heal was rolled and only its message
    // differs, so the move does not go on to hit it.
    EXPECT_EQ(BtlVrenSet_GetCount(&targets), c.heals ? 0u : 1u) << "a healed target takes no hit";
    EXPECT_EQ((u32)GetBattleVrenStat(V(FOE), BVAL_HP), c.hpAfter);
    // Stays 0 if neither message was sent, which is what the case without a heal expects.
    u32 said = 0;
    for (const flowrig::Cmd &cmd : Cmds())
      if (cmd.cmd >= 90 && cmd.cmd <= 92 && (cmd.msg == MSG_HEALED || cmd.msg == MSG_NO_EFFECT)) said = cmd.msg;
    EXPECT_EQ(said, c.msg);
  }
  for (u64 seed = 1; seed <= 16; seed++) {
    SCOPED_TRACE(seed);
    Start({{1, 40}}, {{3, 40}});
    // Seeded after Start, so that nothing Start may draw can shift the sequence: the roll inside
    // Power must match the one drawn here.
    Seed(seed);
    const u32 r = Draws({80})[0];
    // Of the 80 values, 0 to 39 give power 40, 40 to 69 give 80 and 70 to 79 give 120.
    EXPECT_EQ(Power(PRESENT), r < 40 ? 40u : r < 70 ? 80u : 120u);
  }
}

class PowerBattle : public MoveBattle {};

TEST_F(PowerBattle, TheExploitingHitsCureWhatTheyExploitedAndFlailHitsHarderLow) {
  for (auto [row, condition] : {std::pair<u32, u32>{WAKE_UP_SLAP, COND_SLEEP}, {SMELLING_SALTS, COND_PARALYSIS}}) {
    SCOPED_TRACE(row);
    Make(row);
    // Permanent, so that the condition cannot wear off during the turn and pass for the move's
    // cure.
    SetMoveCondition(V(FOE_ID), condition, MakeConditionPermanent());
    Begin();
    Fight();
    EXPECT_LT(Hp(FOE_ID), 64u);
    EXPECT_FALSE(CheckCondition(V(FOE_ID), condition));
  }
  u32 lost[2];
  for (u32 low : {0u, 1u}) {
    Make(FLAIL);
    if (low) SetHp(LEAD_ID, 1);
    Begin();
    Fight();
    lost[low] = 64 - Hp(FOE_ID);
  }
  // The powers stand ten to one, but the check asks for four times the loss. That leaves room for
  // the damage roll and rounding, and the foe has just 64 HP to lose.
  EXPECT_GT(lost[1], lost[0] * 4) << "power 200 at 1 HP against 20 at full";
}

} // namespace btl_move_power_test

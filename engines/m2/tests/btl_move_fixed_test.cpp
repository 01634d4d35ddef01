// Fixed-damage moves through real turns: each row's damage in place of the
// formula (half the HP with 1 from 1 HP, the constants, the level on both
// rows, the HP gap with Endeavor's target dropped at or under the user's
// HP), the level-scaled roll on the calculator's draw and 1 at level 1, and
// the hit that leaves 1 HP only on the owner's own hit.
#include "flow_rig.h"
#include "move_battle_rig.h"

#include "m2/btl_event_var.h"

namespace btl_move_fixed_test {

using namespace moverig;

enum : u32 {
  SUPER_FANG = 7, DRAGON_RAGE = 8, SEISMIC_TOSS = 9, SEISMIC_TOSS_2 = 10, SNELOUN = 11, FALSE_SWIPE = 16,
  SONIC_BOOM = 21, ENDEAVOR = 23,
  MSG_ENDURE_OWN = 514,
};

class FixedDamage : public MoveBattle {};

TEST_F(FixedDamage, EachRowDealsItsOwnDamageInATurn) {
  struct Case {
    const char *what;
    u32 row, leadHp, foeHp, level, foeAfter;
  } cases[] = {
      {"super fang halves", SUPER_FANG, 64, 64, 5, 32},
      {"super fang rounds down", SUPER_FANG, 64, 33, 5, 17},
      {"super fang from 1 HP deals 1", SUPER_FANG, 64, 1, 5, 0},
      {"dragon rage 40", DRAGON_RAGE, 64, 64, 5, 24},
      {"sonic boom 20", SONIC_BOOM, 64, 64, 5, 44},
      {"seismic toss the level", SEISMIC_TOSS, 64, 64, 9, 55},
      {"seismic toss's second row", SEISMIC_TOSS_2, 64, 64, 9, 55},
      {"sneloun at level 1", SNELOUN, 64, 64, 1, 63},
      {"endeavor brings the target to the user's HP", ENDEAVOR, 10, 64, 5, 10},
      {"endeavor with more HP than the target", ENDEAVOR, 40, 30, 5, 30},
      {"endeavor with equal HP", ENDEAVOR, 30, 30, 5, 30},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(c.row);
    SetHp(LEAD_ID, c.leadHp);
    SetHp(FOE_ID, c.foeHp);
    SetLevel(LEAD_ID, (u8)c.level);
    Begin();
    Fight();
    EXPECT_EQ(Hp(FOE_ID), c.foeAfter);
  }
}

TEST_F(FixedDamage, FalseSwipeLeavesOneHPWithoutTheEndureMessage) {
  Make(FALSE_SWIPE);
  SetHp(FOE_ID, 3);
  Begin();
  Fight();
  EXPECT_EQ(Hp(FOE_ID), 1u);
  Fight();
  EXPECT_EQ(Hp(FOE_ID), 1u) << "again from 1 HP";
}

// The handlers on a bare flow: the roll's draw and the endure's causes.
class FixedDamageFlow : public flowrig::FlowRig {
 protected:
  enum : u32 { LEAD = 0, FOE = 12 };
  void Attach(u32 row) {
    rows_.Restore();
    MoveEvent_AddItem(V(LEAD), (u16)rows_.Bind(row, HIT), 0);
  }
  u16 Damage(BOOL *fixed = nullptr) {
    MoveParam p{};
    p.move = HIT;
    p.type = 1;
    u16 damage = 0;
    const BOOL f = ServerEvent_CalcDamage(F(), V(LEAD), V(FOE), &p, 4, 4096, FALSE, FALSE, &damage);
    if (fixed) *fixed = f;
    return damage;
  }
  RowBindings rows_;
};

TEST_F(FixedDamageFlow, SnelounScalesTheLevelByOneDrawFromHalfToOneAndAHalf) {
  for (u32 level : {1u, 37u, 100u}) {
    Start({{1, level}}, {{3, 40}});
    Attach(SNELOUN);
    for (u64 seed = 1; seed <= 12; seed++) {
      SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
      Seed(seed);
      const u32 r = Draws({101})[0];
      const u32 want = level * (r + 50) / 100;
      BOOL fixed = FALSE;
      EXPECT_EQ(Damage(&fixed), want ? want : 1u);
      EXPECT_TRUE(fixed);
    }
  }
}

TEST_F(FixedDamageFlow, FalseSwipeHoldsOnlyOnItsOwnersMoveHit) {
  struct Case {
    const char *what;
    u32 attacker, defender;
    BOOL directHit;
    u32 cause;
  } cases[] = {
      {"the owner's hit", LEAD, FOE, TRUE, 2},
      {"the owner's confusion self-hit", LEAD, LEAD, FALSE, 0},
      {"the foe's hit on the owner", FOE, LEAD, TRUE, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Start({{1, 40}}, {{3, 40}});
    Attach(FALSE_SWIPE);
    u16 damage = 500;
    const u32 cause = ServerEvent_CheckEndure(F(), V(c.attacker), V(c.defender), c.directHit, &damage);
    EXPECT_EQ(cause, c.cause);
    if (!cause) continue;
    const u32 hp = (u32)GetBattleVrenStat(V(c.defender), BVAL_HP);
    EXPECT_EQ(damage, hp - 1);
    Clear();
    ServerControl_Endure(F(), V(c.defender), cause);
    for (const flowrig::Cmd &cmd : Cmds()) EXPECT_NE(cmd.msg, (u32)MSG_ENDURE_OWN) << "the endure message is Endure's own";
  }
}

} // namespace btl_move_fixed_test

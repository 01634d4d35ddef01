// A move that works only on a sleeping target, through real turns: it has
// no effect on one that is awake and hits one that sleeps, its substitute
// check never stopping it.
#include "move_battle_rig.h"

#include "m2/btl_condition.h"

namespace btl_move_sleep_target_test {

using namespace moverig;

enum : u32 { SOMNAR_EATER = 3 };

class SleepTargetBattle : public MoveBattle {};

TEST_F(SleepTargetBattle, SomnarEaterHitsOnlyASleepingTarget) {
  for (bool asleep : {false, true}) {
    SCOPED_TRACE(asleep ? "asleep" : "awake");
    Make(SOMNAR_EATER);
    Begin();
    if (asleep) SetMoveCondition(V(FOE_ID), COND_SLEEP, MakeConditionPermanent());
    const u32 before = Hp(FOE_ID);
    Fight();
    if (asleep)
      EXPECT_LT(Hp(FOE_ID), before);
    else
      EXPECT_EQ(Hp(FOE_ID), before);
  }
}

} // namespace btl_move_sleep_target_test

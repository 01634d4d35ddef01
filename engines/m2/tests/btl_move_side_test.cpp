// Side-effect moves through real turns: each lays its effect on the user's
// side or on its opponents' for its turns, with its message; an effect the
// side refuses shows none.
#include "move_status_rig.h"

#include "m2/btl_condition.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_side_effect.h"

namespace btl_move_side_test {

using namespace movestatusrig;

enum : u32 { LEAD = 0, FOE = 12 };

class SideMoves : public MoveStatusBattle {};

// Side 0 is the lead's and side 1 the foe's. Spikes appears once for each user, landing on side 1
// and then on side 0, which shows that the side follows from who uses the move. The screens and
// their like last 4 or 5 turns; the hazards are permanent.
TEST_F(SideMoves, EachMoveLaysItsEffectOnItsSideForItsTurns) {
  const u32 forever = MakeConditionPermanent();
  struct Case {
    u32 move;
    bool byFoe;
    u32 side, effect, value, message;
  } cases[] = {
      {MOVE_REFLECT, false, 0, SIDE_REFLECT, SetConditionTurns(5), 124},
      {MOVE_LIGHT_SCREEN, false, 0, SIDE_LIGHT_SCREEN, SetConditionTurns(5), 128},
      {MOVE_SAFEGUARD, true, 1, SIDE_SAFEGUARD, SetConditionTurns(5), 132},
      {MOVE_MIST, false, 0, SIDE_MIST, SetConditionTurns(5), 136},
      {MOVE_TAILWIND, false, 0, SIDE_TAILWIND, SetConditionTurns(4), 140},
      {MOVE_SPIKES, false, 1, SIDE_SPIKES, forever, 148},
      {MOVE_SPIKES, true, 0, SIDE_SPIKES, forever, 148},
      {MOVE_TOXIC_SPIKES, false, 1, SIDE_TOXIC_SPIKES, forever, 152},
      {MOVE_STEALTH_ROCK, false, 1, SIDE_STEALTH_ROCK, forever, 156},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "move " << c.move << (c.byFoe ? " by the foe" : ""));
    // Whoever is not using the tested move gets MOVE_STATUS, which must add no side effect of its
    // own for the count below to be 1.
    Begin({{c.byFoe ? MOVE_STATUS : c.move}, 64, 30}, {{c.byFoe ? c.move : MOVE_STATUS}});
    if (c.byFoe) Turn(MOVE_STATUS, c.move);
    else Turn(c.move, MOVE_STATUS);
    const auto adds = Popped<BtlEffAddSideEffect>(EFFCMD_ADD_SIDE_EFFECT);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].effect, c.effect);
    EXPECT_EQ(adds[0].side, c.side);
    EXPECT_EQ(adds[0].value, c.value);
    EXPECT_EQ(adds[0].message.id, (s16)c.message);
    EXPECT_TRUE(IsSideEffectSet(c.side, c.effect));
    // 1 - side is the opposite side, so an effect laid on both would be caught.
    EXPECT_FALSE(IsSideEffectSet(1 - c.side, c.effect));
    EXPECT_EQ(Said(c.message), 1u);
  }
}

// Reflect lasts 5 turns, so the one from the first turn is still up in the second and the new one
// is turned down.
TEST_F(SideMoves, AnEffectTheSideRefusesShowsNoMessage) {
  Begin({{MOVE_REFLECT}, 64, 30}, {{MOVE_STATUS}});
  Turn(MOVE_REFLECT, MOVE_STATUS);
  // The message has to appear once here, or its absence after the second turn would prove nothing.
  ASSERT_EQ(Said(124), 1u);
  Turn(MOVE_REFLECT, MOVE_STATUS);
  EXPECT_EQ(Said(124), 0u) << "a second screen while the first lasts";
  EXPECT_TRUE(IsSideEffectSet(0, SIDE_REFLECT));
}

} // namespace btl_move_side_test

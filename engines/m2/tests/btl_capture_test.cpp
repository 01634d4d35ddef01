// The capture check: the master ball, a capture value of 0, the shake
// checks against the threshold with the status and dark grass
// multipliers, the sure-capture line, and the balls' multipliers.
#include "btl_turn_fixture.h"

#include "m2/btl_capture.h"
#include "m2/btl_calc.h"
#include "m2/pass_power.h"
#include "m2/vsk_data.h"

namespace btl_capture_test {

using namespace turnfix;

enum : u32 { BALL_PLAIN = 4, CATCH_RATE_BYTE = 8, FLAG_DARK_GRASS = 32 };

class Capture : public FlowTest {
 protected:
  // A wild single whose foe (the kit's species, 40 of 40 HP unless told)
  // has this catch rate.
  void Wild(u32 catchRate, Member foe = {}) {
    PassPower_Init();  // as the game boots: no power in force
    Make(BTL_KIND_WILD, BTL_STYLE_SINGLE, {{{}}, {foe}}, seed_value_);
    SetCatchRate(catchRate);
  }
  // The kit gives its species no catch rate: the case writes one into the
  // personal record the check reads (the one cached), and puts it back after.
  void SetCatchRate(u32 rate) {
    u8 *b = QVL_PersonalLoadQZ2(SPECIES, 0)->bytes;
    if (!patched_) saved_ = b[CATCH_RATE_BYTE];
    patched_ = true;
    b[CATCH_RATE_BYTE] = (u8)rate;
  }
  void TearDown() override {
    if (patched_) QVL_PersonalLoadQZ2(SPECIES, 0)->bytes[CATCH_RATE_BYTE] = saved_;
    FlowTest::TearDown();
  }
  struct Throw {
    bool caught;
    u8 shakes, critical;
  };
  Throw Ball(u16 ball) {
    Throw t{};
    t.shakes = t.critical = 0xEE;
    t.caught = CheckBallCapture(flow_.get(), Vren(0, 0), Vren(1, 0), ball, &t.shakes, &t.critical);
    return t;
  }
  // How many draws the check made: the generator against a fresh copy.
  u32 DrawsMade(u64 seed, u32 most) {
    MATHRandContext32 ctx;
    MATH_InitRand32(&ctx, seed);
    const u32 now = BattleRandom(65536);
    for (u32 n = 0; n <= most; n++) {
      if (MATH_Rand32(&ctx, 65536) == now) return n;
    }
    return most + 1;
  }
  u64 seed_value_ = 1;
  bool patched_ = false;
  u8 saved_ = 0;
};

// The master ball needs no value: even a catch rate of 0 is caught, with
// three shakes, and nothing is drawn.
TEST_F(Capture, TheMasterBallCatchesWithThreeShakesAndNoDraw) {
  Wild(0, {.hp = 1, .status = 2});
  const Throw t = Ball(1);
  EXPECT_TRUE(t.caught);
  EXPECT_EQ(t.shakes, 3);
  EXPECT_EQ(t.critical, 0);
  EXPECT_EQ(DrawsMade(1, 4), 0u);
}

// A catch rate of 0 gives a value of 0: not caught, no shake, no division
// and no draw.
TEST_F(Capture, AValueOfZeroIsNotCaughtWithoutADraw) {
  Wild(0, {.hp = 1, .status = 2});
  const Throw t = Ball(BALL_PLAIN);
  EXPECT_FALSE(t.caught);
  EXPECT_EQ(t.shakes, 0);
  EXPECT_EQ(t.critical, 0);
  EXPECT_EQ(DrawsMade(1, 4), 0u);
}

// The shake checks against the threshold 65536 / (255 / V)^(1/4), as the
// fixed-point division and roots round it: full HP leaves a third of the
// catch rate, so rate 3 with a plain ball and no status is V = 1.0; the
// status multiplies it; dark grass with 30 or fewer species caught takes
// 0.3 of it and never makes a critical throw. The shakes are the checks
// passed before the first that fails; all three passed: caught.
TEST_F(Capture, ShakeChecksAgainstTheThreshold) {
  struct Case {
    const char *what;
    u32 rate, status;
    bool darkGrass;
    u32 threshold;
  } cases[] = {
      {"rate 3: 1.0", 3, 0, false, 16400},
      {"rate 3 paralysed: 1.5", 3, 1, false, 18149},
      {"rate 3 burnt: 1.5", 3, 4, false, 18149},
      {"rate 3 poisoned: 1.5", 3, 5, false, 18149},
      {"rate 3 asleep: 2.5", 3, 2, false, 20621},
      {"rate 3 frozen: 2.5", 3, 3, false, 20621},
      {"rate 255: 85.0", 255, 0, false, 49802},
      {"rate 255 in dark grass: 163840 x 0.3 = 49160, x 255 / 120 = 104465", 255, 0, true, 36852},
  };
  for (const Case &c : cases) {
    u32 caught = 0, broke = 0;
    for (u64 seed = 1; seed <= 200; seed++) {
      SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
      seed_value_ = seed;
      Wild(c.rate, {.status = c.status});
      if (c.darkGrass) setup_->flags |= FLAG_DARK_GRASS;
      MATHRandContext32 ctx;
      MATH_InitRand32(&ctx, seed);
      u32 want = 0;
      while (want < 3 && MATH_Rand32(&ctx, 65536) < c.threshold) want++;
      const Throw t = Ball(BALL_PLAIN);
      ASSERT_EQ(t.shakes, want);
      EXPECT_EQ(t.caught, want == 3);
      EXPECT_EQ(t.critical, 0);  // nobody's creature index: no critical capture
      EXPECT_EQ(DrawsMade(seed, 4), want == 3 ? 3u : want + 1);
      (t.caught ? caught : broke)++;
    }
    EXPECT_GT(caught, 0u) << c.what;
    EXPECT_GT(broke, 0u) << c.what;
  }
}

// At 255.0 or more the creature is caught with three shakes and no draw:
// rate 255 at 1 of 40 HP is 250.69, short of it, until a status lifts it.
TEST_F(Capture, TheSureLineNeedsNoDraw) {
  struct Case {
    u32 status;
    bool sure;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status);
    Wild(255, {.hp = 1, .status = c.status});
    const Throw t = Ball(BALL_PLAIN);
    if (c.sure) {
      EXPECT_TRUE(t.caught);
      EXPECT_EQ(t.shakes, 3);
      EXPECT_EQ(DrawsMade(1, 4), 0u);
    } else {
      EXPECT_GE(DrawsMade(1, 4), 1u);
    }
  }
}

// With 30 or fewer species caught dark grass takes 0.3, and even a sure
// value makes no critical throw, nor a draw for one.
TEST_F(Capture, FewSpeciesCaughtMakeNoCriticalThrow) {
  Wild(255);
  EXPECT_EQ(GetDarkGrassCaptureMod(flow_.get()), 1229u);
  EXPECT_FALSE(CheckCriticalCapture(flow_.get(), 0xff000));
  EXPECT_EQ(DrawsMade(1, 4), 0u);
}

TEST_F(Capture, BallMultipliers) {
  struct Case {
    const char *what;
    u16 ball;
    u32 level, turn, setupFlags, ground, background, type;
    u32 want;
  } cases[] = {
      {"plain", 4, 20, 0, 0, 0, 0, 0, 4096},
      {"ball 2", 2, 20, 0, 0, 0, 0, 0, 8192},
      {"ball 3", 3, 20, 0, 0, 0, 0, 0, 6144},
      {"ball 6 on a type-10 creature", 6, 20, 0, 0, 0, 0, 10, 12288},
      {"ball 6 on a type-6 creature", 6, 20, 0, 0, 0, 0, 6, 12288},
      {"ball 6 on another type", 6, 20, 0, 0, 0, 0, 0, 4096},
      {"ball 7 with setup flag 1", 7, 20, 0, 1, 0, 0, 0, 14336},
      {"ball 7 on terrain 6", 7, 20, 0, 0, 6, 0, 0, 14336},
      {"ball 7 on land", 7, 20, 0, 0, 5, 0, 0, 4096},
      {"ball 8 at level 1: capped at 40", 8, 1, 0, 0, 0, 0, 0, 16384},
      {"ball 8 at level 29", 8, 29, 0, 0, 0, 0, 0, 4915},
      {"ball 8 at level 30", 8, 30, 0, 0, 0, 0, 0, 4096},
      {"ball 9 on a species not caught", 9, 20, 0, 0, 0, 0, 0, 4096},
      {"ball 10 on turn 1", 10, 20, 1, 0, 0, 0, 0, 5325},
      {"ball 10 on turn 10: capped at 4.0", 10, 20, 10, 0, 0, 0, 0, 16384},
      {"ball 13 on background 4", 13, 20, 0, 0, 0, 4, 0, 14336},
      {"ball 13 on background 5", 13, 20, 0, 0, 0, 5, 0, 14336},
      {"ball 15 on turn 0", 15, 20, 0, 0, 0, 0, 0, 20480},
      {"ball 15 on turn 1", 15, 20, 1, 0, 0, 0, 0, 4096},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Wild(3, {.level = c.level});
    flow_->turnCount = c.turn;
    setup_->flags = c.setupFlags;
    setup_->fieldStatus.ground = c.ground;
    setup_->fieldStatus.background = c.background;
    if (c.type) ChangeVoskType(Vren(1, 0), (u16)(c.type << 8 | c.type));
    EXPECT_EQ(GetBallCaptureMod(flow_.get(), Vren(0, 0), Vren(1, 0), c.ball), c.want);
  }
}

} // namespace btl_capture_test

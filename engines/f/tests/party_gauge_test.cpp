// The party gauge as its display tasks run it: the rows roll in (the
// battle's start overshoots and rolls back, mid-battle does not), the
// balls land with their sounds, and the hide fades the arrow and hides
// what is still moving when the fade ends.
#include "f/party_gauge.h"

#include <algorithm>
#include <vector>

#include "battle_display_fixture.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}  // namespace f_storage_box_test

namespace f_party_gauge_test {

using f_storage_box_test::gEffects;

class PartyGaugeCase : public ftest::BattleDisplayTest {
 protected:
  void SetUp() override {
    BattleDisplayTest::SetUp();
    PartyGauge_LoadGraphics(ftest::gBattleDisplay.sprites, ftest::gBattleDisplay.manager, ftest::gBattleDisplay.palettes);
    gEffects.clear();
  }
  void TearDown() override {
    if (gauge_) PartyGauge_Free(gauge_);
    PartyGauge_FreeGraphics(ftest::gBattleDisplay.manager);
    BattleDisplayTest::TearDown();
  }
  void Show(const std::vector<u8> &status, u32 side, u32 midBattle, u32 position = 1) {
    gauge_ = PartyGauge_Show(status.data(), side, midBattle, position, ftest::gBattleDisplay.sprites,
                             ftest::gBattleDisplay.manager);
  }
  static s16 X(ManagedSprite *s) {
    s16 x, y;
    Position(s, &x, &y);
    return x;
  }
  // Frames until `done`, each ball's x range seen on the way.
  u32 RunUntil(BOOL (*done)(PartyGauge *), u32 cap = 200) {
    u32 frames = 0;
    for (; !done(gauge_) && frames < cap; frames++) {
      Frame();
      for (u32 i = 0; i < PARTY_GAUGE_BALLS; i++) {
        const s16 x = X(gauge_->balls[i].sprite);
        low_[i] = std::min(low_[i], x), high_[i] = std::max(high_[i], x);
      }
    }
    return frames;
  }
  PartyGauge *gauge_ = nullptr;
  s16 low_[PARTY_GAUGE_BALLS] = {32767, 32767, 32767, 32767, 32767, 32767};
  s16 high_[PARTY_GAUGE_BALLS] = {-32768, -32768, -32768, -32768, -32768, -32768};
};

TEST_F(PartyGaugeCase, AtTheBattlesStartThePlayersBallsOvershootRollBackAndLandWithTheirSounds) {
  Show({1, 2, 3, 1, 0, 0}, 0, 0);
  EXPECT_EQ(X(gauge_->arrow.sprite), 352);
  EXPECT_LT(RunUntil(PartyGauge_ShowIsDone), 200u);
  EXPECT_EQ(X(gauge_->arrow.sprite), 224);
  for (u32 i = 0; i < PARTY_GAUGE_BALLS; i++) {
    EXPECT_EQ(X(gauge_->balls[i].sprite), 162 + 16 * (int)i) << i;
    EXPECT_EQ(low_[i], 156 + 15 * (int)i) << "overshot to " << i;
  }
  const std::vector<u32> anims = {3, 5, 4, 3, 6, 6};
  for (u32 i = 0; i < PARTY_GAUGE_BALLS; i++)
    EXPECT_EQ(gauge_->balls[i].flippedAnim, anims[i] == 6 ? 6 : (anims[i] + 3) % 6) << i;
  EXPECT_EQ(ManagedSprite_GetActiveAnim(gauge_->balls[4].sprite), 6u) << "no creature";
  EXPECT_EQ(gEffects, (std::vector<u16>{1809, 1810, 1810, 1810, 1810, 1811, 1811}));
  EXPECT_EQ(gauge_->arrivedCount, 6);
}

TEST_F(PartyGaugeCase, TheOpponentsBallsLandSilentlyAndMidBattleNeverOvershoot) {
  Show({1, 1, 0, 0, 0, 0}, 1, 0);
  RunUntil(PartyGauge_ShowIsDone);
  EXPECT_EQ(X(gauge_->arrow.sprite), 32);
  EXPECT_EQ(gEffects, (std::vector<u16>{1809}));
  EXPECT_EQ(ManagedSprite_GetActiveAnim(gauge_->balls[0].sprite), 3u) << "rolled back: 0 flipped";
  PartyGauge_Free(gauge_);
  gauge_ = nullptr;
  Show({1, 1, 0, 0, 0, 0}, 1, 1, 0);
  for (s16 &h : high_) h = -32768;
  EXPECT_LT(RunUntil(PartyGauge_ShowIsDone), 200u);
  for (u32 i = 0; i < PARTY_GAUGE_BALLS; i++) {
    EXPECT_EQ(X(gauge_->balls[i].sprite), 94 - 16 * (int)i) << i;
    EXPECT_EQ(high_[i], 94 - 16 * (int)i) << "never past its place " << i;
  }
  EXPECT_EQ(ManagedSprite_GetActiveAnim(gauge_->balls[0].sprite), 0u) << "no roll back";
  s16 x, y;
  Position(gauge_->arrow.sprite, &x, &y);
  EXPECT_EQ(y, fkit::kGaugeArrowYTheirs[0]);
}

TEST_F(PartyGaugeCase, HidingFadesTheArrowOverSixteenFramesAndHidesTheBallsStillMoving) {
  Show({1, 1, 1, 1, 1, 1}, 0, 0);
  RunUntil(PartyGauge_ShowIsDone);
  PartyGauge_Hide(gauge_, 0, 0);
  // The arrow waits 4 frames after its first, then fades a step a frame.
  std::vector<s16> alphas;
  for (u32 frame = 0; frame < 40 && !PartyGauge_HideIsDone(gauge_); frame++) {
    Frame();
    alphas.push_back(gauge_->arrow.alpha);
  }
  ASSERT_TRUE(PartyGauge_HideIsDone(gauge_));
  const auto first = std::find(alphas.begin(), alphas.end(), 4096 - 256) - alphas.begin();
  const auto last = std::find(alphas.begin(), alphas.end(), 0) - alphas.begin();
  EXPECT_EQ(first, 4);
  EXPECT_EQ(last - first, 15) << "sixteen fade frames";
  for (const PartyGaugeBall &b : gauge_->balls) EXPECT_FALSE(ManagedSprite_GetDrawFlag(b.sprite));
  // The balls roll out one after another, left, and those still on their
  // way when the fade ended were hidden then.
  EXPECT_LT(X(gauge_->balls[0].sprite), 0);
  EXPECT_GT(X(gauge_->balls[3].sprite), -16);
  EXPECT_LT(X(gauge_->balls[3].sprite), 162 + 16 * 3) << "it had started";
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(gauge_->arrow.sprite));
}

TEST_F(PartyGaugeCase, HidingInPlaceOnlyFades) {
  Show({1, 0, 0, 0, 0, 0}, 1, 1, 2);
  RunUntil(PartyGauge_ShowIsDone);
  const s16 arrowX = X(gauge_->arrow.sprite), ballX = X(gauge_->balls[0].sprite);
  PartyGauge_Hide(gauge_, 1, 1);
  EXPECT_LT(RunUntil(PartyGauge_HideIsDone, 40), 40u);
  EXPECT_EQ(X(gauge_->arrow.sprite), arrowX);
  EXPECT_EQ(X(gauge_->balls[0].sprite), ballX);
  EXPECT_FALSE(ManagedSprite_GetDrawFlag(gauge_->balls[0].sprite));
  // A null gauge is refused with an assertion.
  const u32 asserts = ftest::gAsserts;
  PartyGauge_Hide(nullptr, 1, 1);
  EXPECT_EQ(ftest::gAsserts, asserts + 1);
}

TEST_F(PartyGaugeCase, FreeingAGaugeStillRollingInEndsItsTasks) {
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
  Show({1, 1, 1, 0, 0, 0}, 0, 0);
  Frame();
  const u32 asserts = ftest::gAsserts;
  PartyGauge_Free(gauge_);
  gauge_ = nullptr;
  EXPECT_EQ(ftest::gAsserts, asserts + 1) << "the arrow was still moving";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), free);
  // Nothing of the freed gauge runs on: a gauge shown in its place moves
  // by its own tasks alone.
  Show({1, 1, 1, 0, 0, 0}, 0, 0);
  Frame();
  EXPECT_EQ(X(gauge_->arrow.sprite), 352 - 18);
  RunUntil(PartyGauge_ShowIsDone);
  EXPECT_EQ(X(gauge_->balls[2].sprite), 162 + 32);
  EXPECT_EQ(gauge_->arrivedCount, 6);
}

}  // namespace f_party_gauge_test

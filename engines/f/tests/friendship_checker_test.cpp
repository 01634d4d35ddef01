// The friendship checker reached through the running field from the kit's
// watch save, its creatures' friendship set first: moods by tier, the
// double tap that makes every icon jump, the stylus that draws or scares
// the icons, and their bounces off the walls and each other.
#include "f/friendship_checker.h"

#include <cstdlib>
#include <vector>

#include "f/party.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_friendship_checker_test {

constexpr u32 kFriendshipCheckerApp = 9;
constexpr u16 kJumpEffect = 1641;
// The party's slots 0, 2, 3 and 4 (1 is the egg): friendly 3, neutral,
// unfriendly 3 and unfriendly 1 with the kit's thresholds.
constexpr u32 kFriendship[4] = {255, 100, 29, 70};
constexpr u32 kPartySlots[4] = {0, 2, 3, 4};

class FriendshipCheckerInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    UseKitFile(PathOf(VOSK_ICON_ARCHIVE).c_str());
    for (u32 i = 0; i < 4; i++) {
      if (allEggs_) {
        u32 egg = 1;
        Voskel_SetValue(Creature(kPartySlots[i]), VOSKEL_VALUE_IS_EGG, &egg);
      } else {
        Voskel_SetValue(Creature(kPartySlots[i]), VOSKEL_VALUE_FRIENDSHIP, &kFriendship[i]);
      }
    }
    GiveAndSwitchTo(kFriendshipCheckerApp);
    app_ = (VosktchFriendshipChecker *)system_->appData;
    ASSERT_NE(app_, nullptr) << "the app's overlay registered it";
    f_calculator_test::gCries.clear();
    f_storage_box_test::gEffects.clear();
  }
  VosktchFriendshipCheckerGraphics *G() const { return app_->graphics; }
  FriendshipCheckerIcon &Icon(u32 i) const { return G()->icons[i]; }
  // Touches the icon's place (the touch point is 8 above the stylus).
  void TouchIcon(u32 i) const {
    Touch((u16)(Icon(i).position.x >> 12), (u16)((Icon(i).position.y >> 12) + 8));
  }
  // A place on the screen far from every icon: the corner opposite most.
  static void TouchBeside() { Touch(200, 170); }
  static void TapBeside(u32 held, u32 after) {
    TouchBeside();
    Frames(held);
    Lift();
    Frames(after);
  }
  u32 Jumps() const {
    u32 n = 0;
    for (u16 e : f_storage_box_test::gEffects) n += e == kJumpEffect;
    return n;
  }
  // Every icon to the far left column, at rest and ready, away from the taps.
  void Park() {
    for (u32 i = 0; i < app_->data.count; i++) {
      Icon(i).position = {20 << 12, (s32)(30 + 40 * i) << 12, 0};
      Icon(i).velocity = {0, 0, 0};
      Icon(i).wait = 0;
    }
  }
  bool allEggs_ = false;
  VosktchFriendshipChecker *app_ = nullptr;
};

TEST_F(FriendshipCheckerInField, EachCreatureButTheEggHasItsMoodByTier) {
  ASSERT_EQ(app_->data.count, 4u);
  struct Want {
    u16 species;
    u8 mood, intensity;
  };
  const Want want[4] = {{(u16)fkit::kSpeciesMixed, FRIENDSHIP_MOOD_FRIENDLY, 3},
                        {(u16)fkit::kSpeciesMale, FRIENDSHIP_MOOD_NEUTRAL, 0},
                        {(u16)fkit::kSpeciesMale, FRIENDSHIP_MOOD_UNFRIENDLY, 3},
                        {(u16)fkit::kSpeciesMixed, FRIENDSHIP_MOOD_UNFRIENDLY, 1}};
  for (u32 i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(app_->data.vren[i].species, want[i].species);
    EXPECT_EQ(app_->data.vren[i].mood, want[i].mood);
    EXPECT_EQ(app_->data.vren[i].intensity, want[i].intensity);
    ASSERT_NE(Icon(i).icon, nullptr);
    EXPECT_EQ(Icon(i).icon->charOffset, 32 * i);
    EXPECT_TRUE(Icon(i).action->hidden);
  }
  EXPECT_EQ(Icon(4).icon, nullptr);
}

TEST_F(FriendshipCheckerInField, ADoubleTapBesideTheIconsMakesEveryOneJumpOnce) {
  Park();
  // Held 8 frames, then a second touch: too long, no jump.
  TapBeside(8, 2);
  TapBeside(2, 20);
  EXPECT_EQ(Jumps(), 0u);
  // A tap on an icon, then one beside: no double tap either.
  TouchIcon(0);
  Frames(2);
  Lift();
  Frames(2);
  TapBeside(2, 10);
  EXPECT_EQ(Jumps(), 0u);

  Park();
  Frames(10);
  TapBeside(3, 3);
  TapBeside(1, 1);
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(Icon(i).actionID, FRIENDSHIP_ACTION_JUMP) << i;
  EXPECT_EQ(Jumps(), 4u) << "one sound an icon";
  EXPECT_FALSE(Icon(0).action->hidden) << "the shadow";
  EXPECT_LT(Icon(0).offset.y, 0) << "up in the air";
  Frames(25);
  EXPECT_EQ(G()->jumping, 0u);
  EXPECT_EQ(G()->tapState, FRIENDSHIP_TAP_IDLE);
  for (u32 i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Icon(i).actionID, FRIENDSHIP_ACTION_WANDER);
    EXPECT_TRUE(Icon(i).action->hidden);
    EXPECT_EQ(Icon(i).offset.y, 0);
  }
  EXPECT_EQ(Jumps(), 4u);
}

TEST_F(FriendshipCheckerInField, TheStylusOnAnIconCriesOnceAndItsMoodAnswers) {
  Park();
  Frames(1);
  TouchIcon(0);
  Frames(5);
  EXPECT_EQ(f_calculator_test::gCries, std::vector<u16>{app_->data.vren[0].species}) << "once while it stays";
  EXPECT_EQ(Icon(0).actionID, FRIENDSHIP_ACTION_SHOW_LIKE);
  EXPECT_FALSE(Icon(0).action->hidden) << "the friendly one's heart";
  EXPECT_EQ(Icon(0).action->cellAnimation.animCtrl.pAnimSequence,
            QVS_G2dGetAnimSequenceByIdx(G()->actionData.animBank, 2))
      << "intensity 3's heart";
  // Slid onto the neutral one: its cry; it stops without a heart.
  TouchIcon(1);
  Frames(5);
  EXPECT_EQ(f_calculator_test::gCries.size(), 2u);
  EXPECT_EQ(Icon(1).actionID, FRIENDSHIP_ACTION_SHOW_LIKE);
  EXPECT_TRUE(Icon(1).action->hidden);
  // The unfriendly one stops and dislikes it; let go, it sets off again.
  TouchIcon(2);
  Frames(3);
  EXPECT_EQ(Icon(2).actionID, FRIENDSHIP_ACTION_SHOW_DISLIKE);
  EXPECT_EQ(Icon(2).velocity.x, 0);
  EXPECT_EQ(Icon(2).velocity.y, 0);
  Lift();
  Frames(1);
  EXPECT_EQ(Icon(2).actionID, FRIENDSHIP_ACTION_WANDER);
  EXPECT_TRUE(Icon(2).velocity.x != 0 || Icon(2).velocity.y != 0) << "a new random walk";
  // The stylus 30 pixels from the unfriendly one: it runs away.
  Park();
  Frames(1);
  Touch(20 + 30, (u16)(30 + 40 * 2 + 8));
  Frames(2);
  EXPECT_EQ(Icon(2).actionID, FRIENDSHIP_ACTION_RUN_AWAY);
  EXPECT_LT(Icon(2).velocity.x, 0) << "away from the stylus";
  Lift();
}

TEST_F(FriendshipCheckerInField, IconsBounceOffTheWallsAndEachOther) {
  Park();
  // Head on at one pixel a frame: they trade speeds and pause their actions.
  Icon(0).position = {60 << 12, 100 << 12, 0}, Icon(0).velocity = {256, 0, 0};
  Icon(1).position = {100 << 12, 100 << 12, 0}, Icon(1).velocity = {-256, 0, 0};
  // Past the left wall, still going left.
  Icon(2).position = {-8 << 12, 160 << 12, 0}, Icon(2).velocity = {-256, 0, 0};
  Frames(6);
  EXPECT_LT(Icon(0).velocity.x, 0);
  EXPECT_GT(Icon(1).velocity.x, 0);
  EXPECT_GT(Icon(0).wait, 0);
  EXPECT_GT(Icon(1).wait, 0);
  EXPECT_GT(Icon(2).velocity.x, 0) << "the wall turned it";
  EXPECT_LT(Icon(0).position.x, Icon(1).position.x) << "they never passed through each other";

  // An icon striking the liked one reverses; the liked one keeps still.
  Park();
  Frames(1);
  TouchIcon(0);
  Frames(3);
  ASSERT_EQ(Icon(0).actionID, FRIENDSHIP_ACTION_SHOW_LIKE);
  Icon(3).position = {Icon(0).position.x + (40 << 12), Icon(0).position.y, 0}, Icon(3).velocity = {-256, 0, 0};
  Icon(3).pushed = 0;
  const VEC_Vec liked = Icon(0).position;
  Frames(10);
  EXPECT_GT(Icon(3).velocity.x, 0);
  EXPECT_GT(Icon(3).wait, 0);
  EXPECT_LE(std::abs(Icon(0).position.x - liked.x), 1 << 12);
  Lift();
}

class OnlyEggsInField : public FriendshipCheckerInField {
 protected:
  void SetUp() override {
    allEggs_ = true;
    FriendshipCheckerInField::SetUp();
  }
};

TEST_F(OnlyEggsInField, ShowNothingAndTapsDoNothing) {
  EXPECT_EQ(app_->data.count, 0u);
  for (auto &c : G()->icons) EXPECT_EQ(c.icon, nullptr);
  TapBeside(2, 2);
  TapBeside(2, 30);
  EXPECT_EQ(Jumps(), 0u);
  EXPECT_EQ(G()->tapState, FRIENDSHIP_TAP_IDLE);
}

}  // namespace f_friendship_checker_test

// The kitchen timer reached through the running field: digits set with
// wrapping arrows that repeat while held, the countdown against the tick
// timer paused and resumed from the same second, and the ringing that a
// countdown run out while the watch was away opens with.
#include "f/kitchen_timer.h"

#include <vector>

#include "f/gx_layers.h"
#include "f/resident_memory.h"
#include "os/os_tick.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_kitchen_timer_test {

constexpr u32 kTimerApp = 22;
enum Button : u32 { kStart, kStop, kReset, kMinTensUp, kMinUnitsUp, kMinTensDown, kMinUnitsDown, kSecTensUp,
                    kSecUnitsUp, kSecTensDown, kSecUnitsDown };

class KitchenTimerInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    GiveAndSwitchTo(kTimerApp);
    ASSERT_NE(App(), nullptr) << "the app's overlay registered it";
  }
  void TearDown() override {
    OSi_SetTickAheadForTest(0);
    VosktchSystemInField::TearDown();
  }
  // The tick timer (and with it the clock) moved on by whole seconds.
  void Advance(u64 seconds) {
    ahead_ += 1000 * seconds;
    OSi_SetTickAheadForTest(ahead_);
  }
  u64 ahead_ = 0;
  VosktchKitchenTimer *App() const { return (VosktchKitchenTimer *)system_->appData; }
  static void Tap(u32 button) { Press(X(button), Y(button)); }
  static u16 X(u32 b) { return (u16)((fkit::kKitKitchenTimerButtons[b][2] + fkit::kKitKitchenTimerButtons[b][3]) / 2); }
  static u16 Y(u32 b) { return (u16)((fkit::kKitKitchenTimerButtons[b][0] + fkit::kKitKitchenTimerButtons[b][1]) / 2); }
  u32 Sequence(u32 sprite) const {
    const VosktchKitchenTimerGraphics *g = App()->graphics;
    return SpriteSequence(g->sprites[sprite], sprite >= KITCHEN_TIMER_SPRITE_DIGITS ? g->digitData : g->spriteData);
  }
  // The digits the sprites show, and the seconds they read.
  std::vector<u32> Shown() const {
    std::vector<u32> d;
    for (u32 i = 0; i < 4; i++) d.push_back(Sequence(KITCHEN_TIMER_SPRITE_DIGITS + i));
    return d;
  }
  u32 Remaining() const {
    const std::vector<u32> d = Shown();
    return 600 * d[0] + 60 * d[1] + 10 * d[2] + d[3];
  }
  bool ArrowsHidden() const { return App()->graphics->sprites[KITCHEN_TIMER_SPRITE_ARROWS]->hidden; }
  std::vector<u16> &Effects() { return f_storage_box_test::gEffects; }
};

TEST_F(KitchenTimerInField, ArrowsWrapRepeatWhileHeldAndNoTimeStartsNothing) {
  EXPECT_EQ(App()->state, KITCHEN_TIMER_STATE_EDIT);
  EXPECT_FALSE(ArrowsHidden());
  Effects().clear();
  Tap(kStart);
  Tap(kStop);
  EXPECT_EQ(Effects(), (std::vector<u16>{1635, 1646})) << "start at 00:00 clicks, stop is refused";
  EXPECT_EQ(App()->state, KITCHEN_TIMER_STATE_EDIT);
  // Down from 0 wraps to 9, 9, 5 and 9: the longest time is 99:59.
  for (u32 b : {kMinTensDown, kMinUnitsDown, kSecTensDown, kSecUnitsDown}) Tap(b);
  EXPECT_EQ(Shown(), (std::vector<u32>{9, 9, 5, 9}));
  for (u32 b : {kMinTensUp, kSecTensUp}) Tap(b);
  EXPECT_EQ(Shown(), (std::vector<u32>{0, 9, 0, 9}));
  // Held: one step on the press, then one every 4 frames.
  Touch(X(kSecUnitsUp), Y(kSecUnitsUp));
  Frames(2);
  EXPECT_EQ(Shown()[3], 0u);
  Frames(16);
  Lift();
  Frames(1);
  EXPECT_GE(Shown()[3], 3u);
  EXPECT_LE(Shown()[3], 5u);
  // The main buttons do not repeat: a held reset clears once, clicks once.
  Effects().clear();
  Touch(X(kReset), Y(kReset));
  Frames(30);
  Lift();
  Frames(2);
  EXPECT_EQ(Effects(), std::vector<u16>{1635});
  EXPECT_EQ(Shown(), (std::vector<u32>{0, 0, 0, 0}));
}

TEST_F(KitchenTimerInField, APauseKeepsTheSecondAndArrowsAreIgnoredWhileItCounts) {
  Tap(kMinTensUp);
  Tap(kStart);
  ASSERT_EQ(App()->state, KITCHEN_TIMER_STATE_RUNNING);
  EXPECT_TRUE(ArrowsHidden());
  EXPECT_EQ(App()->timer.duration, 600u);
  EXPECT_TRUE(App()->timer.pressed[kStart] && !App()->timer.pressed[kStop]) << "start disabled, stop enabled";
  // Sixty-two seconds on (a tick short of it may read as 61).
  Advance(62);
  Frames(2);
  EXPECT_LE(Remaining(), 539u);
  EXPECT_GE(Remaining(), 535u);
  Tap(kSecUnitsUp);
  Tap(kMinTensDown);
  EXPECT_LE(Remaining(), 539u) << "arrows do nothing while running";
  Tap(kStop);
  ASSERT_EQ(App()->state, KITCHEN_TIMER_STATE_PAUSED);
  const u32 paused = Remaining();
  // A pause of a hundred seconds: resumed from the same second.
  Advance(100);
  Frames(10);
  EXPECT_EQ(Remaining(), paused);
  Tap(kStart);
  ASSERT_EQ(App()->state, KITCHEN_TIMER_STATE_RUNNING);
  Frames(2);
  EXPECT_LE(Remaining(), paused);
  EXPECT_GE(Remaining() + 2, paused);
  // Reset: back to editing at 00:00 with the arrows shown.
  Tap(kReset);
  Frames(2);
  EXPECT_EQ(App()->state, KITCHEN_TIMER_STATE_EDIT);
  EXPECT_EQ(Shown(), (std::vector<u32>{0, 0, 0, 0}));
  EXPECT_FALSE(ArrowsHidden());
  EXPECT_FALSE(App()->timer.pressed[kStart]);
}

TEST_F(KitchenTimerInField, RunOutWhileAwayItOpensRingingAndStopKeepsTheHandsPose) {
  Tap(kSecUnitsUp);
  Tap(kSecUnitsUp);
  Tap(kStart);
  ASSERT_EQ(App()->state, KITCHEN_TIMER_STATE_RUNNING);
  CloseAndReopen([this] { Advance(5); });
  ASSERT_EQ(system_->appID, (s32)kTimerApp);
  EXPECT_EQ(App()->state, KITCHEN_TIMER_STATE_RINGING);
  EXPECT_EQ(Shown(), (std::vector<u32>{0, 0, 0, 0}));
  // The hands change pose with a beat every 8 frames.
  Effects().clear();
  Frames(17);
  u32 beats = 0;
  for (u16 e : Effects()) beats += e == 1655;
  EXPECT_GE(beats, 2u);
  EXPECT_LE(beats, 3u);
  Tap(kStart);
  EXPECT_EQ(App()->state, KITCHEN_TIMER_STATE_RINGING) << "start refused while it rings";
  Tap(kStop);
  Frames(2);
  ASSERT_EQ(App()->state, KITCHEN_TIMER_STATE_RINGING_PAUSED);
  EXPECT_TRUE(VosktchKitchenTimerGraphics_TaskIsNotActive(App()->graphics, KITCHEN_TIMER_GFX_BEAT));
  const u32 body = Sequence(0), hands = Sequence(1);
  Effects().clear();
  Frames(20);
  EXPECT_TRUE(Effects().empty()) << "no beats while stopped";
  CloseAndReopen([] {});
  EXPECT_EQ(App()->state, KITCHEN_TIMER_STATE_RINGING_PAUSED);
  EXPECT_EQ(Sequence(0), body) << "the same pose across the unload";
  EXPECT_EQ(Sequence(1), hands);
  Tap(kStart);
  EXPECT_EQ(App()->state, KITCHEN_TIMER_STATE_RINGING);
  Tap(kReset);
  Frames(2);
  EXPECT_EQ(App()->state, KITCHEN_TIMER_STATE_EDIT);
  EXPECT_FALSE(ArrowsHidden());
  EXPECT_TRUE(VosktchKitchenTimerGraphics_NoActiveTasks(App()->graphics));

  // A kept start after now (the tick timer began again) counts as none gone.
  Tap(kSecUnitsUp);
  Tap(kStart);
  CloseAndReopen([] {
    KitchenTimerRecord kept = {};
    ASSERT_TRUE(VosktchMemory_Read32(kTimerApp, &kept, sizeof kept));
    kept.startTick = Timer_GetCurrentTimestamp() + (1ull << 40);
    VosktchMemory_Write32(kTimerApp, &kept, sizeof kept);
  });
  Frames(2);
  EXPECT_EQ(App()->state, KITCHEN_TIMER_STATE_RUNNING);
  EXPECT_EQ(Shown(), (std::vector<u32>{0, 0, 0, 1}));
}

}  // namespace f_kitchen_timer_test

// The rooms' machines in the running game: the kit's saved game continued
// onto map A, whose healing machine and monitor stand at (28, 2), and the
// script command that plays the healing run by the game's own script
// machine, frame by frame through the engine's loop.
#include <vector>

#include "qvssnd/qvssnd_testing.h"

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/machine_animations.h"
#include "f/main.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/vars_flags.h"

#include "field_fixture.h"
#include "field_road.h"
#include "kit_fieldmap.h"
#include "script_fixture.h"

using namespace QZ_NS;

namespace f_machine_animations_test {

using fkit::FieldScript;

struct Frame {
  bool healing;  // the healing task on top of the script
  std::vector<VEC_Vec> balls;
  bool glowing, fanfare;
};

class Machines : public ftest::SavedFieldTest {
 protected:
  // The sound unit runs, so the fanfare ends by itself.
  void SetUp() override {
    ftest::SavedFieldTest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    ftest::SavedFieldTest::TearDown();
  }
  static Frame Look() {
    FieldSystem *fs = sFieldSystem;
    Frame f = {fs->task && fs->task->func == FieldTask_PlayHealingAnimation_Voskcenter, {}, false,
               Sound_IsBGMPausedByFanfare() != 0};
    for (u32 i = 0; i < 32; i++) {
      MapProp *prop = MapPropManager_GetLoadedPropSafely((MapPropManager *)fs->mapPropMan, i);
      if (prop && MapProp_GetModelID(prop) == fkit::kHealBallModel) f.balls.push_back(*MapProp_GetPosition(prop));
    }
    const MapPropAnimation *glow = MapPropOneShotAnimationManager_GetCurrentAnimation(
        (MapPropOneShotAnimationManager *)fs->mapPropOneShotAnimMan, 16);
    f.glowing = glow != nullptr;
    return f;
  }
  static u16 *Var(u16 id) { return VarsFlags_GetVarAddress(SaveData_GetVarsFlags(sFieldSystem->saveData), id); }
};

// Six creatures: a ball every 17 frames at the machine's six offsets, the
// glow only after the last; the task is a transition for the speed
// settings, waits for the fanfare to give the music back, takes the balls
// away and lets the script go on.
TEST_F(Machines, TheCentresMachineTakesABallPerCreatureThenGlowsUntilTheFanfareEnds) {
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {FieldScript().Cmd("PlayVoskcenterHealingAnimation", {6}).Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  std::vector<Frame> frames;
  for (u32 f = 0; f < 400 && sFieldSystem->task; f++) {
    MainLoopPass();
    frames.push_back(Look());
  }
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(*Var(0x4001), 1);
  std::vector<size_t> placed;
  for (size_t i = 0; i < frames.size(); i++)
    if (frames[i].balls.size() > (i ? frames[i - 1].balls.size() : 0)) placed.push_back(i);
  ASSERT_EQ(placed.size(), 6u);
  for (size_t k = 1; k < 6; k++) EXPECT_EQ(placed[k], placed[k - 1] + 17) << k;
  const std::vector<VEC_Vec> &balls = frames[placed[5]].balls;
  for (s32 k = 1; k < 6; k++) {
    EXPECT_EQ(balls[k].x - balls[0].x, (k % 3) * 0x4000) << k;
    EXPECT_EQ(balls[k].z - balls[0].z, (k / 3) * 0x4000) << k;
  }
  size_t glow = 0;
  while (glow < frames.size() && !frames[glow].glowing) glow++;
  EXPECT_GT(glow, placed[5]);
  EXPECT_TRUE(frames[glow].fanfare);
  size_t end = glow;
  while (end < frames.size() && frames[end].healing) end++;
  ASSERT_LT(end, frames.size());
  EXPECT_FALSE(frames[end - 1].fanfare && !frames[end - 1].healing);
  for (size_t i = glow; i < end; i++) EXPECT_TRUE(frames[i].healing);
  EXPECT_FALSE(frames[end].fanfare) << "the music is back when the task ends";
  EXPECT_TRUE(frames[end].balls.empty());
  EXPECT_TRUE(PortSpeed4_IsHealTask(FieldTask_PlayHealingAnimation_Voskcenter));
  EXPECT_FALSE(PortSpeed4_IsHealTask(FieldTask_PlayElevatorAnimation));
}

// The elevator runs its loops and the script goes on once it has arrived:
// a loop more is the run's frames more (the kit's runs are as long as the
// healing glow); no loop at all is refused and runs once.
TEST_F(Machines, TheElevatorRunsItsLoopsBeforeTheScriptGoesOn) {
  struct Run {
    u32 arrived = 0, asserts = 0;  // the frame the run was over, the failed checks by then
  };
  auto ride = [&](u16 loops) {
    Run r;
    EXPECT_TRUE(ftest::WriteCommonScripts(
        {FieldScript().Cmd("PlayElevatorAnimation", {1, loops}).Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}));
    if (!Continue()) return r;
    ftest::gAsserts = 0;
    ScriptManager_Set(sFieldSystem, 2000, nullptr);
    auto *oneShots = (MapPropOneShotAnimationManager *)sFieldSystem->mapPropOneShotAnimMan;
    bool running = false;
    for (u32 f = 0; f < 300 && sFieldSystem->task; f++) {
      MainLoopPass();
      const bool now = MapPropOneShotAnimationManager_GetCurrentAnimation(oneShots, 1) != nullptr;
      if (running && !now && !r.arrived) r.arrived = f, r.asserts = ftest::gAsserts;
      running = now;
    }
    EXPECT_EQ(sFieldSystem->task, nullptr);
    EXPECT_EQ(*Var(0x4001), 1);
    TearDown();
    SetUp();
    return r;
  };
  const Run once = ride(1), twice = ride(2), none = ride(0);
  ASSERT_GT(once.arrived, 0u);
  EXPECT_EQ(twice.arrived - once.arrived, fkit::kHealFrames) << "one run more";
  EXPECT_EQ(none.arrived, once.arrived);
  EXPECT_EQ(none.asserts, once.asserts + 1);
}

}  // namespace f_machine_animations_test

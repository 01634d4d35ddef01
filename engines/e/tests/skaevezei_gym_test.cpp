// The winch gym on the kit's continued field: the winch command pans the
// camera to the machinery and back and answers 1 once, saving the winch
// lifted as it starts; a second turn, or a turn in another map, answers 0
// and starts nothing.
#include "e/camera.h"
#include "e/gymmick.h"
#include "saved_gym.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_skaevezei_gym_test {

constexpr u16 kResult = 0x4080;

class WinchGym : public etest::ScriptCommands {
 protected:
  void SetUp() override {}
  void Enter(u32 lifted) {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}, [&](romfix::ESaveGame &g) {
      etest::PutGymRecord(g, GYMMICK_SKAEVEZEI, {(u8)lifted, 0, 0, 0});
    }));
    fs_ = sFieldSysPtr;
  }
  Camera *TheCamera() { return static_cast<Camera *>(fs_->camera); }
};

TEST_F(WinchGym, TheWinchPansToTheMachineryAndBackOnce) {
  ASSERT_NO_FATAL_FAILURE(Enter(0));
  const VEC_Vec target = Camera_GetLookAtCamTarget(TheCamera());
  SetVar(kResult, 7);
  Start(Script().Cmd("SkaevezeiGymTurnWinch", {kResult}).Cmd("End"));
  MainLoopPass();
  EXPECT_EQ(Var(kResult), 1);
  EXPECT_EQ(Save_GetGymmickPtr(fs_->saveData)->data[0], 1) << "saved as it starts";
  FX_fx32 furthest = 0;
  u32 frames = 0;
  for (; frames < 200 && fs_->task; frames++) {
    MainLoopPass();
    const FX_fx32 dx = Camera_GetLookAtCamTarget(TheCamera()).x - target.x;
    if (dx > furthest) furthest = dx;
  }
  ASSERT_EQ(fs_->task, nullptr);
  EXPECT_EQ(furthest, 0x32000) << "the look-at moved to the machinery";
  EXPECT_GE(frames, 48u) << "24 frames there, 24 back";
  EXPECT_EQ(Camera_GetLookAtCamTarget(TheCamera()).x, target.x) << "and back";
  Run(Script().Cmd("SkaevezeiGymTurnWinch", {kResult}).Cmd("End"));
  EXPECT_EQ(Var(kResult), 0) << "only once";
}

TEST_F(WinchGym, AnotherMapsWinchAnswersZero) {
  ASSERT_NO_FATAL_FAILURE(Enter(0));
  Run(Script().Cmd("SkezeGymInit").Cmd("SkaevezeiGymTurnWinch", {kResult}).Cmd("End"));
  EXPECT_EQ(Var(kResult), 0);
  EXPECT_EQ(Save_GetGymmickPtr(fs_->saveData)->data[0], 0);
}

} // namespace e_skaevezei_gym_test

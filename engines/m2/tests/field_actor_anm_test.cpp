// Cut-scene curve motion of a field actor: positions from the curve over the
// player's position, facings from the turn about y, the outside-control flag
// at the end, waiting and freeing from scripts, and the three-frame hold.
#include <filesystem>
#include <vector>

#include "script_actor_fixture.h"
#include "romfix/romfix.h"
#include "m2/field_actor_anm.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

constexpr FX_fx32 kUnit = 4096;

// Turn about y of each frame and the facing it gives; 45 degrees keeps the
// facing before it.
struct Turn {
  float degrees;
  u32 dir;
};
const Turn kTurns[] = {{0, 1}, {90, 3}, {180, 0}, {270, 2}, {-270, 3}, {-180, 0}, {-90, 2}, {45, 2}};
constexpr u32 kFrames = sizeof(kTurns) / sizeof(kTurns[0]);

// Members 0 and 1: the turns above, frame f at (f, 0, -f/2).
std::vector<romfix::Bytes> Curves() {
  std::vector<float> keys;
  for (u32 f = 0; f < kFrames; f++)
    for (float v : {0.0f, kTurns[f].degrees, 0.0f, (float)f, 0.0f, -0.5f * f}) keys.push_back(v);
  return {romfix::G3dCurve(kFrames, false, true, true, keys), romfix::G3dCurve(kFrames, false, true, true, keys)};
}

class ActorAnimation : public m2test::ScriptActorTest {
 protected:
  void SetUp() override {
    ScriptActorTest::SetUp();
    std::filesystem::create_directories("a/2/0");
    ASSERT_TRUE(romfix::WriteFile("a/2/0/0", romfix::Varc(Curves())));
  }
  // A process slot made by hand around the work, as the manager hands it out.
  void Prepare() {
    proc_.work = &anm_;
    anm_.actor = player_;
    anm_.proc = &proc_;
    anm_.heapId = 0;
    anm_.basePos = {10 * kUnit, 2 * kUnit, 20 * kUnit};
  }
  FieldAsyncProc proc_{};
  FieldActorAnmWork anm_{};
};

TEST_F(ActorAnimation, TheCurveMovesAndTurnsTheActorOverTheBaseAndEndsUnderOutsideControl) {
  ASSERT_NE(player_, nullptr);
  Prepare();
  EXPECT_EQ(FieldActorAnmProc_IsPlaying(&proc_), 1u);  // nothing plays yet
  FieldActorAnmProc_Play(&proc_, 0);
  ASSERT_EQ(FieldActorAnmProc_IsPlaying(&proc_), 0u);
  EXPECT_TRUE(CheckActorMovementFlag(player_, FLDACT_MOVE_FLAG_OUTSIDE));
  for (u32 f = 0; f < kFrames; f++) {
    if (f) FieldActorAnmProc_Update(&proc_, &standInField_, &anm_);
    SCOPED_TRACE(f);
    const VEC_Vec p = Pos(player_);
    EXPECT_EQ(p.x, 10 * kUnit + (FX_fx32)f * kUnit);
    EXPECT_EQ(p.y, 2 * kUnit);
    EXPECT_EQ(p.z, 20 * kUnit - (FX_fx32)f * kUnit / 2);
    EXPECT_EQ(GetActorFaceDir(player_), kTurns[f].dir);
  }
  FieldActorAnmProc_Update(&proc_, &standInField_, &anm_);  // the loop's end
  EXPECT_EQ(FieldActorAnmProc_IsPlaying(&proc_), 1u);
  EXPECT_EQ(anm_.curve, nullptr);
  EXPECT_EQ(Pos(player_).x, 10 * kUnit + (FX_fx32)(kFrames - 1) * kUnit);  // stays at the last key
  EXPECT_TRUE(CheckActorMovementFlag(player_, FLDACT_MOVE_FLAG_OUTSIDE));  // animation 0: no move back

  FieldActorAnmProc_Play(&proc_, 1);
  for (u32 f = 0; f < kFrames; f++) FieldActorAnmProc_Update(&proc_, &standInField_, &anm_);
  EXPECT_EQ(FieldActorAnmProc_IsPlaying(&proc_), 1u);
  EXPECT_FALSE(CheckActorMovementFlag(player_, FLDACT_MOVE_FLAG_OUTSIDE));  // animation 1 gives it back
}

TEST_F(ActorAnimation, AMissingCurvePlaysNothingAndStopsWhatPlayed) {
  Prepare();
  const u32 before = QJL_HeapGetFreeSize(0);
  FieldActorAnmProc_Play(&proc_, 9);  // no such member
  EXPECT_EQ(FieldActorAnmProc_IsPlaying(&proc_), 1u);
  EXPECT_FALSE(CheckActorMovementFlag(player_, FLDACT_MOVE_FLAG_OUTSIDE));
  FieldActorAnmProc_Play(&proc_, 0);
  FieldActorAnmProc_Play(&proc_, 9);  // the playing curve is let go, the update has nothing to step
  EXPECT_EQ(FieldActorAnmProc_IsPlaying(&proc_), 1u);
  FieldActorAnmProc_Update(&proc_, &standInField_, &anm_);
  EXPECT_EQ(QJL_HeapGetFreeSize(0), before);
  // A process that was never made answers as one that is not playing.
  EXPECT_EQ(FieldActorAnmProc_IsPlaying(nullptr), 1u);
  FieldActorAnmProc_Play(nullptr, 0);
  FieldActorAnmProc_Free(nullptr);
}

TEST_F(ActorAnimation, ScriptsWaitAtOnceWithoutAPlayingProcessAndHoldAnActorThreeFrames) {
  ASSERT_NE(player_, nullptr);
  // Actor 77 is not in the field: no process, so the wait ends at once.
  Script s;
  s.Cmd("ActorAnimationInit", {77}).Cmd("ActorAnimationPlay", {0}).Cmd("ActorAnimationWait");
  s.Cmd("ActorAnimationFree").Cmd("WorkSetConst", {0x4000, 1}).Cmd("VMHalt");
  Start(s);
  // The script's work goes with its event: it is read while the event runs.
  void *made = nullptr;
  for (int f = 0; f < 4; f++) {
    if (!made && GSYS_CheckNowEvent(&sys_)) made = ScriptWork_GetActorAnmProc(work_);
    Frames(1);
  }
  EXPECT_EQ(Wk(0x4000), 1);
  EXPECT_EQ(made, nullptr);

  const VEC_Vec held = Pos(player_);
  Script hold;
  hold.Cmd("ActorHoldPos", {255}).Cmd("WorkSetConst", {0x4001, 1}).Cmd("ActorHoldPos", {77});
  hold.Cmd("WorkSetConst", {0x4002, 1}).Cmd("VMHalt");
  Run(hold);  // the command keeps where the actor stands
  const VEC_Vec away{held.x + 5 * kUnit, held.y, held.z};
  int pinned = 0;
  for (int f = 0; f < 6 && !Wk(0x4001); f++) {
    SetActorWPosValue(player_, &away);
    Frames(1);
    if (Pos(player_).x == held.x) pinned++;
  }
  EXPECT_EQ(pinned, 3);  // put back in each of the hold's three frames
  Frames(2);
  EXPECT_EQ(Wk(0x4001), 1);
  EXPECT_EQ(Wk(0x4002), 1);  // a missing actor is not waited for
  SetActorWPosValue(player_, &away);
  Frames(1);
  EXPECT_EQ(Pos(player_).x, away.x);  // the hold is over
}

} // namespace

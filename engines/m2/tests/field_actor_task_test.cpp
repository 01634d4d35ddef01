// Field actor jobs on a new game's actors: the spin's quarter-turn steps
// and final facing, slides forwards and backwards, the player move, the
// fall's height curve, the effect and wait counts, and frame counts of 0.
#include <vector>

#include "m2_test.h"
#include "m2/field_actor.h"
#include "m2/field_actor_task.h"
#include "m2/field_player.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/heap.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace field_actor_task_test {
namespace {

constexpr FX_fx32 kUnit = 4096;

class FieldActorTaskTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");
    gd_ = StartGameData();
    actors_ = GameData_GetActorSystem(gd_);
    FldActSys_AttachField(actors_, 0, gd_, nullptr, nullptr, nullptr, nullptr);
    field_ = &standInField_;
    field_->heapId = 0;
    field_->taskMgr = FieldTaskManager_Create(FIELD_TASK_SLOTS, 0);
    actor_ = CreateNewActorByParam(actors_, 4, 6, 1, 3, 3, 0, 0);
    core_.actor = actor_;
    player_.core = &core_;
    player_.field = field_;
    field_->player = &player_;
  }
  void TearDown() override {
    FieldTaskManager_Free(field_->taskMgr);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  void Add(FieldTask *t) { FieldTaskManager_AddTask(field_->taskMgr, t, nullptr); }
  void Frame() { FieldTaskManager_Update(field_->taskMgr); }
  bool Idle() { return FieldTaskManager_IsIdle(field_->taskMgr); }
  // Frames until the list is idle, running `each` after every one.
  template <class F>
  u32 RunOut(F each, u32 limit = 200) {
    u32 n = 0;
    while (!Idle() && n < limit) Frame(), n++, each();
    return n;
  }
  u32 RunOut() {
    return RunOut([] {});
  }
  VEC_Vec Offset() {
    VEC_Vec v;
    CopyActorWPosOffset(actor_, &v);
    return v;
  }
  GameData *gd_ = nullptr;
  FldActSys *actors_ = nullptr;
  Field *field_ = nullptr;
  FieldActor *actor_ = nullptr;
  FieldPlayerCore core_{};
  FieldPlayer player_{};
};

TEST_F(FieldActorTaskTest, AConstantSpinStepsAQuarterTurnEveryFourFramesAndEndsFacingAsItBegan) {
  ASSERT_NE(actor_, nullptr);
  ASSERT_EQ(GetActorFaceDir(actor_), 1u);
  Add(FieldActorSpinTask_Create(field_, 16, 1, actor_));
  std::vector<u16> codes;
  const u32 frames = RunOut([&] { codes.push_back(FldAct_GetAcmd(actor_)); });
  // Table 0, 3, 1, 2 (up, right, down, left): index n / 4 for n = 0..15,
  // then the face command of the starting facing (down) last.
  const std::vector<u16> want = {0, 0, 0, 0, 3, 3, 3, 3, 1, 1, 1, 1, 2, 2, 2, 2, 1};
  EXPECT_EQ(frames, 17u);
  EXPECT_EQ(codes, want);
}

TEST_F(FieldActorTaskTest, ASlowingSpinEndsFacingItsFinalDirectionAndZeroFramesEndAtOnce) {
  Add(FieldActorSpinTask_CreatePlayerDeaccel(field_, 8, 2, 3));
  EXPECT_EQ(RunOut(), 9u);
  EXPECT_EQ(GetActorFaceDir(actor_), 3u);

  // A count of 0 is taken as one frame: two steps, no division by zero.
  Add(FieldActorSpinTask_CreatePlayerAccel(field_, 0, 1));
  EXPECT_EQ(RunOut(), 2u);
  const VEC_Vec up{0, 8 * kUnit, 0};
  Add(FieldActorMoveTask_CreatePlayer(field_, 0, &up));
  EXPECT_EQ(RunOut(), 1u);
  EXPECT_EQ(Offset().y, 8 * kUnit);
  Add(FieldActorFallTask_Create(field_, actor_, 0, 10));
  EXPECT_EQ(RunOut(), 2u);
  EXPECT_EQ(Offset().y, 0);
  Add(FieldActorEffectTask_Create(field_, actor_, 4, 0));
  EXPECT_EQ(RunOut(), 5u);
}

TEST_F(FieldActorTaskTest, ASlideRunsAlongItsVectorOrBackFromNearlyAllOfIt) {
  const VEC_Vec up{0, 16 * kUnit, 0};
  Add(FieldActorMoveTask_CreateRel(field_, -8, &up, actor_));
  std::vector<FX_fx32> ys;
  EXPECT_EQ(RunOut([&] { ys.push_back(Offset().y); }), 8u);
  EXPECT_EQ(ys.front(), 14 * kUnit);
  EXPECT_EQ(ys[3], 8 * kUnit);
  EXPECT_EQ(ys.back(), 0);

  // The absolute slide moves the world position from where it was made.
  VEC_Vec start, end;
  CopyActorWPos(actor_, &start);
  const VEC_Vec v{-2 * kUnit, 0, 40 * kUnit};
  Add(FieldActorMoveTask_CreateAbs(field_, 4, &v, actor_));
  Frame();
  CopyActorWPos(actor_, &end);
  EXPECT_EQ(end.z, start.z + 10 * kUnit);
  RunOut();
  CopyActorWPos(actor_, &end);
  EXPECT_EQ(end.x, start.x - 2 * kUnit);
  EXPECT_EQ(end.z, start.z + 40 * kUnit);
}

TEST_F(FieldActorTaskTest, ThePlayerMoveTakesItsStartAtTheFirstRun) {
  VEC_Vec start, pos;
  CopyActorWPos(actor_, &start);
  const VEC_Vec target{start.x + 40 * kUnit, start.y, start.z - 8 * kUnit};
  Add(FieldPlayerMoveTask_Create(field_, 4, &target));
  // The player moves on after the task was made: the move starts from here.
  const VEC_Vec later{start.x + 8 * kUnit, start.y, start.z};
  SetActorWPosValue(actor_, &later);
  Frame();
  CopyActorWPos(actor_, &pos);
  EXPECT_EQ(pos.x, later.x);
  Frame(), Frame();
  CopyActorWPos(actor_, &pos);
  EXPECT_EQ(pos.x, later.x + 16 * kUnit);
  EXPECT_EQ(pos.z, start.z - 4 * kUnit);
  EXPECT_EQ(RunOut(), 2u);
  CopyActorWPos(actor_, &pos);
  EXPECT_EQ(pos.x, target.x);
  EXPECT_EQ(pos.z, target.z);
}

TEST_F(FieldActorTaskTest, AFallDropsOnAParabolaAndWaitsCountTheirFrames) {
  Add(FieldActorFallTask_Create(field_, actor_, 16, 32));
  std::vector<FX_fx32> ys;
  EXPECT_EQ(RunOut([&] { ys.push_back(Offset().y); }), 17u);
  ASSERT_EQ(ys.size(), 17u);
  EXPECT_EQ(ys[0], 32 * kUnit);
  EXPECT_EQ(ys[8], 24 * kUnit);
  EXPECT_EQ(ys[16], 0);

  for (auto [frames, runs] : {std::pair<u16, u32>{0, 1}, {1, 1}, {5, 5}}) {
    Add(FieldWaitTask_Create(field_, frames));
    EXPECT_EQ(RunOut(), runs) << frames;
  }
  // The effect starts at 0, 3 and 6 of a duration of 7: eight runs.
  Add(FieldActorEffectTask_Create(field_, actor_, 7, 3));
  EXPECT_EQ(RunOut(), 8u);
}

} // namespace
}  // namespace field_actor_task_test

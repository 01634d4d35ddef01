// The battle effect system, its camera and step tools: requests start or
// queue behind the running script, the task table, the idle effects of the
// command selection; the camera's moves, brake and shake; the step tools'
// movements.
#include "m2/btlv_effect.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "fx/fx_vec.h"

#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "m2/btlv_camera.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect_parts.h"
#include "m2/btlv_efftool.h"
#include "m2/btlv_mcss.h"
#include "m2/btlv_stage.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/mcss.h"
#include "m2/voskgra.h"
#include "m2/vsk.h"
#include "battle_game_fixture.h"
#include "m2/heap.h"
#include "m2/tcb.h"
#include "m2_test.h"

namespace btlv_effect_test {

using namespace QZ_NS;

// The script machine as the cases see it: each start is logged, and a
// script then runs for gScriptFrames of the machine's frames.
struct Started {
  u32 from, to, effect;
  int frame;
};
std::vector<Started> gStarts;
int gFrame = 0, gScriptFrames = 0, gLeft = 0;
bool gWatch = false;
std::vector<std::pair<u32, u32>> gTrainers;

extern "C" {
void __real__ZN3kav15BtlvEffvm_StartEPNS_9BtlvEffvmEjjtPKNS_14BtlvEffvmParamE(BtlvEffvm *, u32, u32, u16,
                                                                            const BtlvEffvmParam *);
void __wrap__ZN3kav15BtlvEffvm_StartEPNS_9BtlvEffvmEjjtPKNS_14BtlvEffvmParamE(BtlvEffvm *vm, u32 from, u32 to,
                                                                            u16 effect, const BtlvEffvmParam *p) {
  if (gWatch) {
    gStarts.push_back({from, to, effect, gFrame});
    gLeft = gScriptFrames;
  }
  __real__ZN3kav15BtlvEffvm_StartEPNS_9BtlvEffvmEjjtPKNS_14BtlvEffvmParamE(vm, from, to, effect, p);
}
BOOL __real__ZN3kav14BtlvEffvm_MainEPNS_9BtlvEffvmE(BtlvEffvm *);
BOOL __wrap__ZN3kav14BtlvEffvm_MainEPNS_9BtlvEffvmE(BtlvEffvm *vm) {
  // The real script runs alongside; the busy period is the longer of the two.
  const BOOL running = __real__ZN3kav14BtlvEffvm_MainEPNS_9BtlvEffvmE(vm);
  if (gWatch && gLeft > 0) return --gLeft > 0 || running;
  return running;
}
// The trainer sprites asked of the sprites (the kit has no trainer pictures).
void __real__ZN3kav19BtlvMcss_AddTrainerEPNS_8BtlvMcssEjj(BtlvMcss *, u32, u32);
void __wrap__ZN3kav19BtlvMcss_AddTrainerEPNS_8BtlvMcssEjj(BtlvMcss *m, u32 type, u32 pos) {
  if (gWatch) gTrainers.push_back({type, pos});
  __real__ZN3kav19BtlvMcss_AddTrainerEPNS_8BtlvMcssEjj(m, type, pos);
}
}

// A player's view whose battle start has made the effect system.
class EffectSystem : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    AddOwn(0, 1, m2test::KitStats{40, 20, 20, 20, 20, 20}, 40);
    m2test::ViewRig::UseScreens();
    if (!std::filesystem::exists("a/0/0/4")) UseKitArchive("a/0/0/4");  // the creature's pictures
    client_ = MakeClient(0, CLIENT_KIND_PLAYER);
    view_.Make(work_.get(), client_);
    gStarts.clear();
    gFrame = 0;
    gScriptFrames = gLeft = 0;
    gWatch = true;
  }
  void TearDown() override {
    gWatch = false;
    view_.Drop();
    BattleClientCase::TearDown();
  }
  // One frame of the effect system alone.
  static void Frame() {
    gFrame++;
    BtlvEffect_Main();
  }
  BattleClient *client_ = nullptr;
  m2test::ViewRig view_;
};

TEST_F(EffectSystem, RequestsWhileAScriptRunsStartOneAfterAnotherInTheirOrder) {
  ASSERT_NE(BtlvEffect_GetInstance(), nullptr);
  gScriptFrames = 3;
  BtlvEffect_StartPos(1, 600);
  EXPECT_TRUE(BtlvEffect_IsBusy());
  BtlvEffect_StartAtkDef(0, 1, 601);
  const BtlvMoveRequest move{33, 1, 0, 2, 7, 0};
  BtlvEffect_StartMove(&move);
  ASSERT_EQ(gStarts.size(), 1u) << "the others wait";
  for (int i = 0; i < 20; i++) Frame();
  ASSERT_EQ(gStarts.size(), 3u);
  EXPECT_EQ(gStarts[1].effect, 601u);
  EXPECT_EQ(gStarts[1].from, 0u);
  EXPECT_EQ(gStarts[1].to, 1u);
  EXPECT_EQ(gStarts[2].effect, 33u);
  EXPECT_EQ(gStarts[1].frame, 3) << "in the frame the machine reports the end";
  EXPECT_EQ(gStarts[2].frame - gStarts[1].frame, 3) << "never together";
  EXPECT_FALSE(BtlvEffect_IsBusy());
}

// A sprite change plays its effects one after another, each once the one
// before has ended; 612 and 613 only for a creature behind a substitute.
TEST_F(EffectSystem, ASpriteChangePlaysItsEffectsInOrderAndHoldsItsBit) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(BtlvMcss_Exists(e->mcss, 0));
  PartyVsk *look = VoskParty_NewVsk(1, 30, 1, 0, 0, 0);  // a look the kit has pictures of
  struct Case {
    bool substitute;
    std::vector<u32> effects;
  } cases[] = {{false, {595, 596}}, {true, {595, 612, 613, 596}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.substitute ? "behind a substitute" : "plain");
    if (c.substitute) BtlvMcss_SetSubstitute(e->mcss, 0, TRUE, TRUE);
    gStarts.clear();
    gScriptFrames = 4;
    BtlvEffect_StartChangeSprite(look, 0);
    EXPECT_EQ(e->requests & (1u << 8), 1u << 8);
    int frames = 0;
    while (BtlvEffect_IsBusy() && frames < m2test::kBattleFrames) {
      Frame();
      frames++;
    }
    std::vector<u32> effects;
    for (const Started &st : gStarts) {
      effects.push_back(st.effect);
      EXPECT_EQ(st.from, 0u);
    }
    EXPECT_EQ(effects, c.effects);
    for (size_t i = 1; i < gStarts.size(); i++) EXPECT_GE(gStarts[i].frame - gStarts[i - 1].frame, 4) << "never together";
    EXPECT_EQ(e->requests & (1u << 8), 0u) << "the end callback clears the bit";
    EXPECT_LT(frames, m2test::kBattleFrames);
  }
  QJL_HeapFree(look);
}

TEST_F(EffectSystem, ARotationWaitsForTheStageAndDirectionOneDoesNothing) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  ASSERT_NE(e, nullptr);
  BtlvEffectTaskSlot before[BTLV_EFFECT_TASKS];
  std::copy(e->slots, e->slots + BTLV_EFFECT_TASKS, before);
  const u32 requests = e->requests;
  BtlvEffect_StartRotation(1, 0, TRUE);
  EXPECT_EQ(e->requests, requests);
  EXPECT_TRUE(std::equal(e->slots, e->slots + BTLV_EFFECT_TASKS, before, [](const auto &a, const auto &b) {
    return a.task == b.task && a.end == b.end && a.group == b.group;
  })) << "no task";
  // A turn of side 1 holds bit 17 until the stage and sprites have stopped.
  BtlvEffect_StartRotation(2, 1, FALSE);
  EXPECT_EQ(e->requests & (1u << 17), 1u << 17);
  EXPECT_TRUE(BtlvEffect_IsBusy());
  int frames = 0;
  bool turned = false;
  while (BtlvEffect_IsBusy() && frames < m2test::kBattleFrames) {
    Frame();
    turned = turned || BtlvStage_IsAnimating(e->stage) || BtlvMcss_IsAnyBusy(e->mcss);
    frames++;
  }
  EXPECT_TRUE(turned) << "the sprites' rotation ran";
  EXPECT_GT(frames, 1);
  EXPECT_EQ(e->requests & (1u << 17), 0u);
}

// Trainer sprites: the item shooter's looks replace types 0, 1, 182 and
// 183 on either side; the slot holds the position.
TEST_F(EffectSystem, TrainerSpritesTakeTheShootersLooksOnEitherSide) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  ASSERT_NE(e, nullptr);
  struct Case {
    u32 type, pos;
    bool shooter;
    u32 shown;
  } cases[] = {
      {0, 8, false, 0}, {0, 9, true, 180}, {1, 8, true, 181}, {182, 9, true, 184}, {183, 8, true, 185}, {5, 9, true, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    setup_->battleType = c.shooter ? BTL_KIND_COMM : BTL_KIND_TRAINER;
    setup_->shooterEnabled = c.shooter;
    gTrainers.clear();
    BtlvEffect_SetTrainer(c.type, c.pos, 0, 0, 0);
    EXPECT_EQ(gTrainers, (std::vector<std::pair<u32, u32>>{{c.shown, c.pos}}));
    EXPECT_EQ(BtlvEffect_GetTrainerIndex(c.pos), (s32)c.pos);
  }
  setup_->battleType = BTL_KIND_TRAINER;
  setup_->shooterEnabled = 0;
  gTrainers.clear();
  BtlvEffect_SetTrainer(3, 7, 0, 0, 0);  // not a trainer's position
  EXPECT_TRUE(gTrainers.empty());
}

TEST_F(EffectSystem, ExitWithRequestsQueuedFreesThem) {
  const u32 before = QJL_HeapGetFreeSize(0);
  gScriptFrames = 100;
  BtlvEffect_Start(600);
  const BtlvMoveRequest move{33, 1, 0, 2, 7, 0};
  BtlvEffect_StartMove(&move);
  BtlvEffect_StartMove(&move);
  EXPECT_LT(QJL_HeapGetFreeSize(0), before);
  // As a battle ends: the core goes (its input still uses the effect's fade),
  // then the effect system.
  view_.Drop();
  EXPECT_EQ(BtlvEffect_GetInstance(), nullptr);
}

std::vector<QJL_TCB *> gEnded;
void Nothing(QJL_TCB *, void *) {}
void Ended(QJL_TCB *task) { gEnded.push_back(task); }

TEST_F(EffectSystem, AThirtyThirdTaskEndsTheTaskInSlotZeroFirst) {
  gEnded.clear();
  BtlvEffect *e = BtlvEffect_GetInstance();
  // Tasks of a manager of their own: the table takes any task.
  std::vector<u8> memory(QJL_TCBMgrCalcAllocSize(40));
  QJL_TCBMgr *mgr = QJL_TCBMgrCreate(40, memory.data());
  std::vector<QJL_TCB *> tasks;
  for (u32 i = 0; i < BTLV_EFFECT_TASKS + 1; i++) {
    QJL_TCB *t = QJL_TCBMgrAddTask(mgr, Nothing, nullptr, 5);
    ASSERT_NE(t, nullptr);
    BtlvEffect_AddTask(t, Ended, i == 3 ? 1 : 0);
    tasks.push_back(t);
  }
  ASSERT_EQ(gEnded.size(), 1u);
  EXPECT_EQ(gEnded[0], tasks[0]) << "slot 0's end callback ran";
  EXPECT_EQ(e->slots[0].task, tasks.back());
  gEnded.clear();
  BtlvEffect_EndTaskGroup(1);
  ASSERT_EQ(gEnded.size(), 1u);
  EXPECT_EQ(gEnded[0], tasks[3]);
  BtlvEffect_EndTask(nullptr);
  EXPECT_EQ(gEnded.size(), 1u) << "a null task does nothing";
  BtlvEffect_EndTaskGroup(0);
  EXPECT_EQ(gEnded.size(), 32u) << "the rest, group 0";
  QJL_TCBMgrDelete(mgr);
}

TEST_F(EffectSystem, IdleEffectsStartAfterTheWaitAndNeverRepeatAnEntry) {
  BtlvEffect *e = BtlvEffect_GetInstance();
  ASSERT_EQ(e->idleWait, 900);
  BtlvEffect_SetIdleEffectMode(BTLV_EFFECT_IDLE_COMMAND);
  for (int i = 0; i < 450; i++) Frame();
  BtlvEffect_SetIdleEffectMode(BTLV_EFFECT_IDLE_COMMAND);  // does not restart the wait
  while (gStarts.empty() && gFrame < 2000) Frame();
  EXPECT_EQ(gFrame, 901) << "on frame 901 of the wait";
  gScriptFrames = 2;
  while (gStarts.size() < 40 && gFrame < 3000) Frame();
  ASSERT_EQ(gStarts.size(), 40u) << "back to back";
  std::vector<u32> idle = {580, 581, 582, 583, 584, 585};
  EXPECT_NE(gStarts[0].effect, 580u) << "the last entry starts at 0";
  for (size_t i = 0; i < gStarts.size(); i++) {
    EXPECT_NE(std::find(idle.begin(), idle.end(), gStarts[i].effect), idle.end());
    if (i) {
      EXPECT_NE(gStarts[i].effect, gStarts[i - 1].effect) << i;
    }
  }
  gStarts.clear();
  BtlvEffect_StopIdleEffect();
  ASSERT_EQ(gStarts.size(), 1u);
  EXPECT_EQ(gStarts[0].effect, 566u);
  EXPECT_EQ(e->idleMode, BTLV_EFFECT_IDLE_OFF);
}

// ---------------------------------------------------------------- the step tools

TEST(EffTool, MovementsArriveAndEnd) {
  FX_fx32 step = 0;
  BtlvEffTool_CalcStep(0, 1, &step, 3 * 4096);
  EXPECT_EQ(step, 1) << "never 0 while start and goal differ";
  BtlvEffTool_CalcStep(10, 0, &step, 0);
  EXPECT_EQ(step, -10) << "0 frames count as one";

  struct Case {
    const char *what;
    BtlvEffToolMove move;
    std::vector<s32> xs;  // the value after each frame; the last frame reports finished
  } cases[] = {
      {"linear overshoot lands on the goal", {EFFTOOL_LINEAR, {}, {10, 0, 0}, {4, 0, 0}, 0, 0, 0, 0, 0}, {4, 8, 10}},
      {"linear with wait 1", {EFFTOOL_LINEAR2, {}, {4, 0, 0}, {2, 0, 0}, 0, 0, 0, 1, 0}, {2, 2, 4}},
      {"swing", {EFFTOOL_SWING, {}, {}, {5, 0, 0}, 2, 2, 0, 0, 4}, {5, 10, 5, 0, -5, -10, -5, 0}},
      {"bounce", {EFFTOOL_BOUNCE, {}, {}, {3, 0, 0}, 1, 1, 0, 0, 2}, {3, 0}},
      {"swing of no ticks still ends", {EFFTOOL_SWING, {}, {}, {1, 0, 0}, 0, 0, 0, 0, 2}, {1, 0}},
      {"set", {EFFTOOL_SET, {}, {7, 0, 0}, {}, 0, 0, 0, 0, 0}, {7}},
      {"unknown type", {9, {}, {7, 0, 0}, {1, 0, 0}, 0, 0, 0, 0, 0}, {0}},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    VEC_Vec v = {0, 0, 0};
    for (size_t i = 0; i < c.xs.size(); i++) {
      const BOOL done = BtlvEffTool_Move(&c.move, &v);
      EXPECT_EQ(v.x, c.xs[i]) << i;
      EXPECT_EQ(done, i + 1 == c.xs.size()) << i;
    }
  }
}

// ---------------------------------------------------------------- the camera

class BattleCamera : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    camera_ = BtlvCamera_Create(nullptr, 0);
  }
  void TearDown() override {
    BtlvCamera_Delete(camera_);
    M2Test::TearDown();
  }
  int RunToRest() {
    int frames = 0;
    while (BtlvCamera_IsMoving(camera_) && frames < 1000) {
      BtlvCamera_Main(camera_);
      frames++;
    }
    return frames;
  }
  BtlvCamera *camera_ = nullptr;
};

TEST_F(BattleCamera, MovesEndExactlyOnTheirGoals) {
  VEC_Vec pos, target;
  BtlvCamera_GetDefaultPosTarget(&pos, &target);
  EXPECT_EQ(pos.z, 70861);
  EXPECT_EQ(target.y, 10650);
  // Whole steps: each distance a multiple of the ticks.
  const VEC_Vec goal = {pos.x + 1000, pos.y - 2000, pos.z + 3000}, aim = {target.x + 70, target.y - 500, 90};
  BtlvCamera_MoveTo(camera_, &goal, &aim, 10, 1, 0);
  EXPECT_EQ(RunToRest(), 20) << "10 ticks with wait 1";
  BtlvCamera_GetPosTarget(camera_, &pos, &target);
  EXPECT_EQ(pos.x, goal.x);
  EXPECT_EQ(pos.z, goal.z);
  EXPECT_EQ(target.z, aim.z);

  // Brake 3: the step halves after the third tick and still lands.
  const VEC_Vec back = {goal.x + 1001, goal.y, goal.z};
  BtlvCamera_MoveTo(camera_, &back, nullptr, 10, 0, 3);
  const FX_fx32 fast = camera_->posStep.x;
  for (int i = 0; i < 3; i++) BtlvCamera_Main(camera_);
  EXPECT_EQ(camera_->posStep.x, fast >> 1);
  RunToRest();
  BtlvCamera_GetPosTarget(camera_, &pos, &target);
  EXPECT_EQ(pos.x, back.x);

  // A move goes on when the place is set under it.
  BtlvCamera_MoveTo(camera_, &goal, nullptr, 4, 0, 0);
  BtlvCamera_SetPosTarget(camera_, &back, nullptr);
  EXPECT_TRUE(BtlvCamera_IsMoving(camera_));
  RunToRest();
  BtlvCamera_GetPosTarget(camera_, &pos, &target);
  EXPECT_EQ(pos.x, goal.x);
}

TEST_F(BattleCamera, AShakeSwingsBothByTheAmplitudeAndEndsAtRest) {
  VEC_Vec pos0, target0, pos, target;
  BtlvCamera_GetPosTarget(camera_, &pos0, &target0);
  const FX_fx32 amplitude = 8 * 4096;
  BtlvCamera_Shake(camera_, 1, amplitude, 0, 2, 0, 2);
  EXPECT_TRUE(BtlvCamera_IsMoving(camera_)) << "a shake alone moves the camera";
  FX_fx32 high = 0, low = 0;
  int ticks = 0;
  while (BtlvCamera_IsMoving(camera_) && ticks < 100) {
    BtlvCamera_Main(camera_);
    ticks++;
    BtlvCamera_GetPosTarget(camera_, &pos, &target);
    EXPECT_EQ(pos.x - pos0.x, target.x - target0.x) << "together";
    high = std::max(high, pos.x - pos0.x);
    low = std::min(low, pos.x - pos0.x);
  }
  EXPECT_EQ(ticks, 2 * 4 * 2);
  EXPECT_EQ(high, amplitude);
  EXPECT_EQ(low, -amplitude);
  EXPECT_EQ(pos.x, pos0.x) << "no offset left";
  // A count of 0 is a script's operand: the divider's rule, no trap.
  BtlvCamera_Shake(camera_, 0, amplitude, 0, 0, 0, 1);
  EXPECT_GT(RunToRest(), 0);
}

} // namespace btlv_effect_test

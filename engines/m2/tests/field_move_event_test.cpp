// The field moves' script commands and the diving and rail slip-down
// events on the kit's zone, frame by frame.
#include <vector>

#include "kit_field_fixture.h"
#include "scrcmd_fix.h"

#include "m2/event_mapchange.h"
#include "m2/field_actor.h"
#include "m2/field_actor_task.h"
#include "m2/field_event_check.h"
#include "m2/field_move_event.h"
#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vm.h"

using namespace QZ_NS;

namespace {

BOOL ParentStep(GameEvent *, int *, void *) { return FALSE; }

class FieldMoveEvents : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    work_ = ScriptWork_Create(GAMESYS_HEAP, &sys_, nullptr, 5, 0);
    FieldScriptEnvInit init{0, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_HEAP);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_HEAP, &vp);
  }
  void TearDown() override {
    GSYS_SetNowEvent(&sys_, nullptr);
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    KitFieldTest::TearDown();
  }
  u32 Run(VMCmdFunc cmd, std::initializer_list<u16> operands) {
    return m2test::RunCommand(vm_, env_, code_, cmd, operands);
  }
  // Steps the event until it chains another; the number of steps taken,
  // 0 when it finished or never chained.
  int StepsUntilChain(GameEvent *event, int limit = 100) {
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 1; n <= limit; n++) {
      if (event->callback(event, &event->seq, event->work)) return 0;
      if (GSYS_GetNowEvent(&sys_) != event) return n;
    }
    return 0;
  }
  u8 Tasks() { return FieldTaskManager_GetActiveTaskCount(Field_GetTaskManager(field_)); }
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  std::vector<u8> code_;
};

TEST_F(FieldMoveEvents, DivingCallsDiveInForZeroAndDiveOutWithTheSpinOnlyPastOne) {
  struct Case {
    u16 arg;
    GameEventFunc step;
    u32 mode;
  } cases[] = {{0, EventDiveIn_Callback, 0}, {1, EventDiveOut_Callback, 0}, {2, EventDiveOut_Callback, 1}};
  for (const Case &c : cases) {
    GameEvent *parent = GameEvent_Create(&sys_, nullptr, ParentStep, 0);
    work_->event = parent;
    GSYS_SetNowEvent(&sys_, parent);
    EXPECT_EQ(Run(Scrcmd_FieldMove_CallDiving, {c.arg}), SCRCMD_WAIT);
    GameEvent *child = GSYS_GetNowEvent(&sys_);
    ASSERT_NE(child, parent) << c.arg;
    EXPECT_EQ(child->returnEvent, parent);
    EXPECT_EQ(child->callback, c.step) << c.arg;
    EXPECT_EQ(((DiveEventWork *)child->work)->mode, c.mode) << c.arg;
    EXPECT_EQ(((DiveEventWork *)child->work)->field, field_);
    GameEvent_Free(child);
    GameEvent_Free(parent);
  }
  work_->event = nullptr;
}

TEST_F(FieldMoveEvents, DiveOutChangesTheMapAfter24FramesAndSpinsOnlyInMode1) {
  struct Case {
    u32 mode;
    u8 tasks;
  } cases[] = {{0, 0}, {1, 2}};  // the accelerating spin and the one queued behind it
  for (const Case &c : cases) {
    const u8 before = Tasks();
    GameEvent *event = CreateDiveOutEvent(&sys_, field_, c.mode);
    // set-up, special state, then 24 frames of waiting
    EXPECT_EQ(StepsUntilChain(event), 2 + 24) << c.mode;
    EXPECT_EQ(Tasks() - before, c.tasks) << c.mode;
    EXPECT_EQ(FieldTaskManager_CheckCallbackRegistered(Field_GetTaskManager(field_),
                                                       FieldActorSpinTask_CallbackAccel),
              (BOOL)c.mode);
    GameEvent *change = GSYS_GetNowEvent(&sys_);
    EXPECT_EQ(change->callback, EventMapChangeDiveOut_Callback);
    EXPECT_EQ(change->returnEvent, event);
    EXPECT_TRUE(event->callback(event, &event->seq, event->work)) << "the parent ends when the change returns";
    GameEvent_Free(change);
    GameEvent_Free(event);
  }
}

TEST_F(FieldMoveEvents, DiveInSinksThePlayerAndChangesTheMapAfterTheSplash) {
  GameEvent *event = EventDiveIn_Create(&sys_, field_);
  const u8 before = Tasks();
  // the sink task, 8 frames to the splash, then the sound has ended
  EXPECT_EQ(StepsUntilChain(event), 1 + 8 + 1);
  EXPECT_EQ(Tasks() - before, 1);
  GameEvent *change = GSYS_GetNowEvent(&sys_);
  EXPECT_EQ(change->returnEvent, event);
  GameEvent_Free(change);
  GSYS_SetNowEvent(&sys_, event);
  FieldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field_));
  EXPECT_FALSE(event->callback(event, &event->seq, event->work));
  EXPECT_FALSE(FldAct_EndAcmd(actor)) << "the walk up out of the water has begun";
  GameEvent_Free(event);
}

TEST_F(FieldMoveEvents, TheWaterfallHoldsTheTransitionFlagUntilTheClimbIsFreed) {
  PortTransition_waterfall = 0;
  EXPECT_EQ(Run(Scrcmd_FieldMove_CallWaterfall, {7}), SCRCMD_WAIT);
  EXPECT_EQ(PortTransition_waterfall, 1u);
  ASSERT_EQ(vm_->nativeCallback, ScriptNative_WaterfallTCBWait);
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1);
  EXPECT_EQ(PortTransition_waterfall, 0u);
  EXPECT_EQ(Run(Scrcmd_FieldMove_CallCut, {}), SCRCMD_CONTINUE);
}

TEST_F(FieldMoveEvents, ThePlayersSlipDownTurnsHimAndEndsWhenTheSlideIsDone) {
  FieldPlayer *player = Field_GetPlayer(field_);
  GameEvent *event = EventRailSlipdown_CreatePlayer(&sys_, field_, 2);
  EXPECT_EQ(FieldPlayer_GetFaceDir(player), 2u);
  EXPECT_TRUE(event->callback(event, &event->seq, event->work));
  GameEvent_Free(event);
}

}  // namespace

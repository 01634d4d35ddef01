// The field moves' script commands and the diving and rail slip-down
// events on the kit's zone, frame by frame.
#include <algorithm>
#include <vector>

#include "kit_field_fixture.h"
#include "scrcmd_fix.h"

#include "m2/event_mapchange.h"
#include "m2/field_actor.h"
#include "m2/field_actor_task.h"
#include "m2/field_camera.h"
#include "m2/field_camera_anim.h"
#include "m2/player_info.h"
#include "m2/field_disp_control.h"
#include "m2/field_event_check.h"
#include "m2/field_move_event.h"
#include "m2/tcb.h"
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

// Never finishes, so an event made with it can stand as the parent that a child returns to,
// without doing anything itself.
BOOL ParentStep(GameEvent *, int *, void *) { return FALSE; }

// Opens zone 0 with its own script work, environment and VM, so that a command can be run without
// a script. Events are not run by the game system here: each test makes its event the current one
// and calls the callback by hand, which lets it count steps and look at the work between them.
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
    // Tests free their events while one may still be the current event, so the pointer is cleared
    // before anything else is torn down. The VM, the environment and the script work then go in
    // the reverse of the order they were made in; the environment was created with the script work
    // in its init data.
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
    // The event has to be current first, because a chained event is noticed only by the current
    // event no longer being this one.
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 1; n <= limit; n++) {
      // The finish is tested before the chain, so a step that does both counts as finished and
      // gives 0.
      if (event->callback(event, &event->seq, event->work)) return 0;
      // The chaining step is itself counted: an event that chains in its very first call gives 1.
      if (GSYS_GetNowEvent(&sys_) != event) return n;
    }
    return 0;
  }
  // Tests compare this count before and after, since the field may have tasks of its own.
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
    // The command is run on behalf of this event, which is why the child must name it as the one
    // to return to.
    work_->event = parent;
    GSYS_SetNowEvent(&sys_, parent);
    EXPECT_EQ(Run(Scrcmd_FieldMove_CallDiving, {c.arg}), SCRCMD_WAIT);
    GameEvent *child = GSYS_GetNowEvent(&sys_);
    ASSERT_NE(child, parent) << c.arg;
    EXPECT_EQ(child->returnEvent, parent);
    EXPECT_EQ(child->callback, c.step) << c.arg;
    EXPECT_EQ(((DiveEventWork *)child->work)->mode, c.mode) << c.arg;
    EXPECT_EQ(((DiveEventWork *)child->work)->field, field_);
    // The child goes first, as its returnEvent still points at the parent.
    GameEvent_Free(child);
    GameEvent_Free(parent);
  }
  // The last parent is freed by now, so the script work must not keep pointing at it when it is
  // freed in TearDown.
  work_->event = nullptr;
}

TEST_F(FieldMoveEvents, DiveOutChangesTheMapAfter24FramesAndSpinsOnlyInMode1) {
  struct Case {
    u32 mode;
    u8 tasks;
  } cases[] = {{0, 0}, {1, 2}};  // the accelerating spin and the one queued behind it
  // Mode 0 comes first on purpose: no field frame runs in this test, so the spin added by mode 1
  // could still be registered when mode 0 is checked for having none.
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
    // The step number is kept in event->seq, so this call carries on just after the chaining step,
    // as it would once the map change had returned.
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
  // The freed map change was still the current event; putting the parent back stands for its
  // return.
  GSYS_SetNowEvent(&sys_, event);
  FieldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field_));
  EXPECT_FALSE(event->callback(event, &event->seq, event->work));
  EXPECT_FALSE(FldAct_EndAcmd(actor)) << "the walk up out of the water has begun";
  GameEvent_Free(event);
}

TEST_F(FieldMoveEvents, TheWaterfallHoldsTheTransitionFlagUntilTheClimbIsFreed) {
  // Cleared so that the 1 seen after the command can only come from the command.
  PortTransition_waterfall = 0;
  EXPECT_EQ(Run(Scrcmd_FieldMove_CallWaterfall, {7}), SCRCMD_WAIT);
  EXPECT_EQ(PortTransition_waterfall, 1u);
  // Asserted, not just expected, because the loop below calls through this pointer.
  ASSERT_EQ(vm_->nativeCallback, ScriptNative_WaterfallTCBWait);
  // The ride runs on the field's tasks; the flag holds until it is freed.
  int frames = 0;
  // The wait is polled before each frame, so the flag is checked only while the ride is
  // unfinished; the poll that ends the loop may already have cleared it. The limit of 200 keeps a
  // ride that never ends from hanging the test.
  while (vm_->nativeCallback(vm_, env_) == 0 && frames < 200) {
    EXPECT_EQ(PortTransition_waterfall, 1u);
    Frame(0);
    frames++;
  }
  EXPECT_GT(frames, 0) << "the ride takes frames";
  EXPECT_LT(frames, 200) << "and ends";
  EXPECT_EQ(PortTransition_waterfall, 0u);
  // Unlike the waterfall, this command lets the script go on at once.
  EXPECT_EQ(Run(Scrcmd_FieldMove_CallCut, {}), SCRCMD_CONTINUE);
}

TEST_F(FieldMoveEvents, ThePlayersSlipDownTurnsHimAndEndsWhenTheSlideIsDone) {
  FieldPlayer *player = Field_GetPlayer(field_);
  GameEvent *event = EventRailSlipdown_CreatePlayer(&sys_, field_, 2);
  // Checked before the first step, so the turn is made when the event is created.
  EXPECT_EQ(FieldPlayer_GetFaceDir(player), 2u);
  EXPECT_FALSE(event->callback(event, &event->seq, event->work)) << "the slide runs in the field's tasks";
  // With no rails below, the slide's first frame ends it.
  QJL_TCBMgrUpdate(Field_GetTCBMgr(field_));
  // The event learns of the slide's end only when it is stepped again after the task has run.
  EXPECT_TRUE(event->callback(event, &event->seq, event->work));
  GameEvent_Free(event);
}

TEST_F(FieldMoveEvents, TheHazeRisesIn24FramesHolds31AndFallsIn24) {
  GameEvent *parent = GameEvent_Create(&sys_, nullptr, ParentStep, 0);
  GSYS_SetNowEvent(&sys_, parent);
  EventSweetScent_StartFade(parent, &sys_, field_);
  GameEvent *haze = GSYS_GetNowEvent(&sys_);
  ASSERT_EQ(haze->callback, EventSweetScent_FadeMain);
  SweetScentFadeWork *w = (SweetScentFadeWork *)haze->work;
  // Rising to level 8 in 24 frames makes one level for every three frames, the number the frame
  // counter starts from.
  EXPECT_EQ(w->frame, 3);
  EXPECT_EQ(w->step, 2);
  EXPECT_EQ(w->dispControl, FieldG2D_GetDispControl(field_));
  auto step = [&] { return haze->callback(haze, &haze->seq, haze->work); };
  EXPECT_FALSE(step());  // set-up
  int frames = 0;
  u8 top = 0;
  // The phase is tested before each call, so the step that moves seq on to 2 is still counted in
  // the 24. The hold and the fall below are counted in the same way.
  while (haze->seq == 1 && frames < 100) {
    EXPECT_FALSE(step());
    frames++;
    top = std::max(top, w->level);
  }
  EXPECT_EQ(frames, 24);
  EXPECT_EQ(top, 8);
  for (frames = 0; haze->seq == 2 && frames < 100; frames++) EXPECT_FALSE(step());
  EXPECT_EQ(frames, 31);
  for (frames = 0; haze->seq == 3 && frames < 100; frames++) EXPECT_FALSE(step());
  EXPECT_EQ(frames, 24);
  EXPECT_EQ(w->level, 0);
  EXPECT_FALSE(step());  // blending off
  EXPECT_TRUE(step());   // clean-up
  GameEvent_Free(haze);
  GameEvent_Free(parent);
}

TEST_F(FieldMoveEvents, SweetScentWithoutASlotGoesStraightToTheHazeAndEndsWithActorsFree) {
  GameEvent *event = EventSweetScent_Create(field_, &sys_);
  SweetScentWork *w = (SweetScentWork *)event->work;
  // 255 is the value for no party slot, and it makes the first step jump from 0 straight to 5.
  EXPECT_EQ(w->partySlot, 255);
  GSYS_SetNowEvent(&sys_, event);
  auto step = [&] { return event->callback(event, &event->seq, event->work); };
  EXPECT_FALSE(step());
  EXPECT_EQ(event->seq, 5) << "no form change, no cut-in";
  EXPECT_FALSE(step());
  GameEvent *haze = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(haze, event) << "clear weather: the haze";
  EXPECT_EQ(haze->callback, EventSweetScent_FadeMain);
  GameEvent_Free(haze);
  // The haze is thrown away without being run, and the parent carries on as if it had returned.
  GSYS_SetNowEvent(&sys_, event);
  FldActSys *actors = Field_GetActorSystem(field_);
  // Movement is stopped by the test itself, so the flag being clear at the end shows that the
  // event released the actors.
  DisableAllActorsMovement(actors);
  BOOL done = FALSE;
  // A step may chain another event and is then given the turn back at once, so a few steps are
  // enough to reach the end.
  for (int n = 0; n < 4 && !done; n++) {
    done = step();
    if (GameEvent *sub = GSYS_GetNowEvent(&sys_); sub != event) {  // the battle or the script
      GameEvent_Free(sub);
      GSYS_SetNowEvent(&sys_, event);
    }
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(actors->flags & FLDACTSYS_MOVE_DISABLED, 0u);
  GameEvent_Free(event);
}

TEST_F(FieldMoveEvents, FlyPicksTheCutInsByTheTrainersGender) {
  struct Case {
    u8 gender;
    u32 depart, arrive;
  } cases[] = {{0, 11, 12}, {1, 31, 32}};
  for (const Case &c : cases) {
    // The gender is set before the event is made, because the kinds are checked straight after
    // creation, with no step run: 0 gives 11 and 12, 1 gives 31 and 32.
    setTrainerGender(GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)), c.gender);
    GameEvent *event = EventFly_CreateMapChangeEvent(&sys_, field_, 0);
    FlyWork *w = (FlyWork *)event->work;
    EXPECT_EQ(w->departKind, c.depart);
    EXPECT_EQ(w->arriveKind, c.arrive);
    EXPECT_EQ(w->zone, 0u);
    GameEvent_Free(event);
  }
}

TEST_F(FieldMoveEvents, FlyWaitsForTheCameraDelayOnlyWhenTheCameraWasBound) {
  ASSERT_EQ(GSYS_GetField(&sys_), field_);
  FieldCamera *camera = Field_GetCameraSystem(field_);
  ASSERT_NE(camera, nullptr);
  // Kept so that the camera can be bound again at the end of the test.
  const VEC_Vec *bind = FieldCamera_GetBind(camera);
  FieldCamera_ClearBind(camera);
  GameEvent *event = EventFly_CreateMapChangeEvent(&sys_, field_, 0);
  GSYS_SetNowEvent(&sys_, event);
  // The first step notes that there is no bind and switches the camera's boundary off; the second
  // already starts the move.
  EXPECT_FALSE(event->callback(event, &event->seq, event->work));
  EXPECT_EQ(((FlyWork *)event->work)->bind, nullptr);
  EXPECT_FALSE(FieldCamera_IsUseBoundaryEnable(camera));
  EXPECT_FALSE(event->callback(event, &event->seq, event->work));
  EXPECT_EQ(event->seq, 2) << "no bind: the camera move starts at once";
  EXPECT_TRUE(FieldCamera_IsAnimating(camera));
  GameEvent_Free(event);
  if (bind) FieldCamera_SetBind(camera, bind);
}

TEST_F(FieldMoveEvents, FlysDepartureMovesTheCameraHidesThePlayerAndChangesTheMap) {
  GameEvent *event = EventFly_CreateMapChangeEvent(&sys_, field_, 0);
  GSYS_SetNowEvent(&sys_, event);
  FieldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field_));
  std::vector<GameEventFunc> chained;
  // Step 5 is where the arrival on the new map begins, so the loop stops there; 60 bounds a
  // departure that gets stuck.
  for (int n = 0; n < 60 && event->seq < 5; n++) {
    event->callback(event, &event->seq, event->work);
    if (GameEvent *sub = GSYS_GetNowEvent(&sys_); sub != event) {
      EXPECT_EQ(sub->returnEvent, event);
      // Only the callback is kept, as the chained event is freed unrun on the next line.
      chained.push_back(sub->callback);
      GameEvent_Free(sub);
      GSYS_SetNowEvent(&sys_, event);
    }
    Frame(0);  // the camera's animation runs in the field's frame
  }
  ASSERT_EQ(event->seq, 5);
  EXPECT_TRUE(IsActorHidden(actor));
  EXPECT_EQ(Field_GetActorSystem(field_)->flags & FLDACTSYS_MOVE_DISABLED, 0u);
  ASSERT_GE(chained.size(), 2u) << "the fade-out and the map change at least";
  // Made only to learn which callback a fly map change has, for comparison with the last event
  // chained; it is never stepped.
  GameEvent *change = EventMapChange_CreateForFly(&sys_, field_, 0, &((FlyWork *)event->work)->location, 1);
  EXPECT_EQ(chained.back(), change->callback);
  GameEvent_Free(change);
  GameEvent_Free(event);
}

TEST_F(FieldMoveEvents, FlysArrivalWithoutACutInFadesInAndGivesTheCameraBack) {
  FieldCamera *camera = Field_GetCameraSystem(field_);
  const VEC_Vec *bind = FieldCamera_GetBind(camera);
  // Without a bind at the start, the comparison at the end would hold for a camera that was never
  // bound.
  ASSERT_NE(bind, nullptr);
  FieldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field_));
  // Hidden as the departure leaves him, so that it is the arrival that has to show him again.
  SetActorHidden(actor, 1);
  GameEvent *event = EventFly_CreateMapChangeEvent(&sys_, field_, 0);
  event->seq = 5;  // on the new map
  GSYS_SetNowEvent(&sys_, event);
  int fades = 0;
  BOOL done = FALSE;
  for (int n = 0; n < 120 && !done; n++) {
    done = event->callback(event, &event->seq, event->work);
    if (GameEvent *sub = GSYS_GetNowEvent(&sys_); sub != event) {
      EXPECT_EQ(sub->callback, EventFly_FadeOutEventMain) << "no cut-in could be made";
      fades++;
      // Checked at the moment the fade is chained: the player must be visible and turned before
      // the picture comes back.
      EXPECT_FALSE(IsActorHidden(actor));
      EXPECT_EQ(FieldPlayer_GetFaceDir(Field_GetPlayer(field_)), 1u);
      GameEvent_Free(sub);
      GSYS_SetNowEvent(&sys_, event);
    }
    // The field has to run between steps, since the camera's animation advances only in its
    // frames.
    Frame(0);
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(fades, 1);
  EXPECT_EQ(FieldCamera_GetBind(camera), bind);
  EXPECT_TRUE(FieldCamera_IsUseBoundaryEnable(camera));
  GameEvent_Free(event);
}

}  // namespace

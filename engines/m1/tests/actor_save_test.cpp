// The saved field actors: actors kept out of the save leave no gap, loaded
// actors stand at their tiles' centres, and a full actor system keeps what
// fits; the field events that run an application between closing the field
// and opening it again.
#include <cstring>
#include <string>
#include <vector>

#include "m1_test.h"
#include "m1/ovl.h"
#include "m1/actor_save.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_actor_save_test {

class ActorSaveTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    block_.assign(ACTOR_SAVE_BLOCK_SIZE, 0xCC);
  }
  static FldActor *Place(FldActSys *sys, u32 slot, u16 objCode, u32 extra, u16 x, u16 z) {
    FldActor *a = &sys->actors[slot];
    a->status = ACTOR_STATUS_IN_USE | extra;
    a->objCode = objCode;
    a->uniqueId = 0x1234;  // saved as its low byte
    a->currentGrid[0] = x;
    a->currentGrid[2] = z;
    a->wpos.y = 0x7000;
    a->moveCmdWork[15] = 0x5A;
    return a;
  }
  const ActorSaveRecord *Record(u32 i) const { return (const ActorSaveRecord *)block_.data() + i; }
  std::vector<u8> block_;
};

TEST_F(ActorSaveTest, SkippedActorsLeaveNoGapAndLoadedOnesStandAtTheirTilesCentres) {
  FldActSys *sys = FldActSys_Create(0, 8, nullptr);
  Place(sys, 1, 11, ACTOR_STATUS_MOVE_BIT0, 3, 5);
  Place(sys, 2, 22, ACTOR_STATUS_NOT_SAVED, 1, 1);
  Place(sys, 5, 33, 0, 0, 0);
  EXPECT_EQ(ActorSave_Save(sys, block_.data()), 0u);
  EXPECT_EQ(Record(0)->objCode, 11);
  EXPECT_EQ(Record(0)->uniqueId, 0x34);
  EXPECT_EQ(Record(0)->y, 0x7000);
  EXPECT_EQ(Record(1)->objCode, 33);
  EXPECT_EQ(Record(2)->status, 0u);  // the rest of the block cleared
  EXPECT_EQ(block_.back(), 0);

  FldActSys *fresh = FldActSys_Create(0, 8, nullptr);
  fresh->actors[0].status = ACTOR_STATUS_IN_USE;  // a slot already taken
  ActorSave_Load(fresh, block_.data());
  EXPECT_EQ(fresh->loadedCount, 64u);
  const FldActor &a = fresh->actors[1];
  EXPECT_EQ(a.objCode, 11);
  EXPECT_EQ(a.uniqueId, 0x34);
  EXPECT_EQ(a.wpos.x, 0x38000);
  EXPECT_EQ(a.wpos.z, 0x58000);
  EXPECT_EQ(a.wpos.y, 0x7000);
  EXPECT_EQ(a.initialGrid[0], 3);
  EXPECT_EQ(a.initialGrid[2], 5);
  EXPECT_EQ(a.moveCmdWork[15], 0x5A);
  EXPECT_EQ(a.system, fresh);
  EXPECT_EQ(a.moveFlags, ACTOR_MOVE_POS_OFFSET | 1u);
  EXPECT_EQ(fresh->actors[2].objCode, 33);
  EXPECT_EQ(fresh->actors[2].moveFlags, (u32)ACTOR_MOVE_POS_OFFSET);
  EXPECT_EQ(fresh->actors[3].status, 0u);
  FldActSys_Free(fresh);
  FldActSys_Free(sys);
}

TEST_F(ActorSaveTest, AFullActorSystemKeepsWhatFitsAndSaysSo) {
  FldActSys *sys = FldActSys_Create(0, 3, nullptr);
  for (u32 i = 0; i < 3; i++) Place(sys, i, u16(40 + i), 0, 0, 0);
  ActorSave_Save(sys, block_.data());
  FldActSys *small = FldActSys_Create(0, 2, nullptr);
  testing::internal::CaptureStderr();
  ActorSave_Load(small, block_.data());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no free actor slot for saved actor 2"), std::string::npos) << err;
  EXPECT_EQ(small->actors[0].objCode, 40);
  EXPECT_EQ(small->actors[1].objCode, 41);
  FldActSys_Free(small);
  FldActSys_Free(sys);
}

TEST_F(ActorSaveTest, SavedDirectionsOutsideTheFourReadAsDown) {
  FldActSys *sys = FldActSys_Create(0, 2, nullptr);
  FldActor *a = Place(sys, 0, 11, 0, 1, 1);
  a->defaultDir = 3;
  a->facingDir = 7;
  a->motionDir = 0xFF;
  ActorSave_Save(sys, block_.data());
  FldActSys *fresh = FldActSys_Create(0, 2, nullptr);
  ActorSave_Load(fresh, block_.data());
  EXPECT_EQ(fresh->actors[0].defaultDir, 3);
  EXPECT_EQ(fresh->actors[0].facingDir, 1);
  EXPECT_EQ(fresh->actors[0].motionDir, 1);
  FldActSys_Free(fresh);
  FldActSys_Free(sys);
}

// ---------------------------------------------------------------- field process events

std::vector<std::string> gSteps;
int AppStep(QJL_Proc *, int *seq, void *param, void *) {
  gSteps.push_back(std::string("app:") + std::to_string(*seq));
  return ++*seq >= 2 ? 1 : 0;
}
PROC_FUNCTIONS gApp = {AppStep, AppStep, AppStep};

class FieldEventTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    ASSERT_TRUE(QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, 0x4000));
    // The field's close and open unload and load its glue overlay.
    QJL_OvlManagerInit(0, 16, 4, 4);
    gsys_.procMgr = CreateGameProcManager(0);
    gsys_.gameData = &gd_;
    gSteps.clear();
  }
  // One frame of the game system's event step and process manager.
  void Frame() {
    GSYS_UpdateEvents_game(&gsys_);
    gsys_.procMgrState = (u32)QJL_ProcMgrUpdate(gsys_.procMgr);
  }
  GSYS gsys_{};
  GameData gd_{};
  Field field_{};  // the field being closed; its routine does not run here
};

TEST_F(FieldEventTest, TheCallClosesTheFieldRunsTheApplicationToItsEndThenOpensTheField) {
  GameEvent *call = EventFieldSubprocessCall_Create(&gsys_, &field_, -1, &gApp, nullptr);
  GSYS_SetNowEvent(&gsys_, call);
  int frames = 0;
  // The application runs its three phases of two steps; the event waits.
  while (gSteps.size() < 6 && frames++ < 20) Frame();
  EXPECT_EQ(gSteps, (std::vector<std::string>{"app:0", "app:1", "app:0", "app:1", "app:0", "app:1"}));
  EXPECT_EQ(GSYS_GetNowEvent(&gsys_), call);
  // Then the field's open event runs as its child.
  while (GSYS_GetNowEvent(&gsys_) == call && frames++ < 20) Frame();
  ASSERT_NE(GSYS_GetNowEvent(&gsys_), call);
  EXPECT_EQ(GameEvent_GetReturnEvent(GSYS_GetNowEvent(&gsys_)), call);
  EXPECT_EQ(gsys_.procMgrState, 0u);
}

} // namespace m1_actor_save_test

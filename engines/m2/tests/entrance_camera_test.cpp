// The camera move at doors: the built-in moves by facing, records that
// jump, records that skip a phase, and the camera given back afterwards.
#include <cstring>
#include <filesystem>

#include "m2_test.h"
#include "m2/arc.h"
#include "m2/entrance_camera.h"
#include "m2/field_camera.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace entrance_camera_test {
namespace {

// These cases drive the entrance camera on a field put together by hand: a camera with a known
// view, a task manager, and an archive of three records written to disk. A move is prepared either
// by Configure, which goes through the records, or by SetParam and one of the built-in configure
// calls. It is then started and run until the task manager is idle, and the camera is compared
// with the view kept in start_ or with the record's own numbers. FinishCamera comes last and has
// to give back the binding to player_.
constexpr HeapID kHeap = 7;

// The words go in from the front, four bytes each, and those not given stay 0. Nothing checks the
// length, so a list must fit in ENTRANCE_CAMERA_RECORD_SIZE.
romfix::Bytes Record(std::initializer_list<u32> words) {
  romfix::Bytes b(ENTRANCE_CAMERA_RECORD_SIZE, 0);
  u32 i = 0;
  for (u32 w : words) std::memcpy(&b[4 * i++], &w, 4);
  return b;
}

class EntranceCameraTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    // Kind 7 jumps to an explicit view on both phases; kind 8 moves on arrival
    // only, unbinding the camera; kind 9's record is cut short.
    romfix::Bytes jump = Record({0, 0x1000, 0x2000, 50, 1, 3, 0, 4, 0, 1, 0, 0, 1, 1, 1, 1});
    // The 30 comes back as a zoom of 30 * 4096, 0x0400 as the yaw and 6 as the frame count.
    romfix::Bytes arrival = Record({0, 0x0800, 0x0400, 30, 0, 0, 0, 0, 0, 0, 0, 6, 0, 1, 1, 0});
    // Forty bytes are ten words, where the lists above fill sixteen.
    romfix::Bytes shortRec(40, 0);
    std::filesystem::create_directories("cam");
    ASSERT_TRUE(romfix::WriteFile("cam/177", romfix::Varc({jump, arrival, shortRec})));
    // Every other archive gets a path that is not there, so only the camera's can be opened. The
    // array is static because it must outlive SetUp, whatever the archive system keeps of it.
    static const char *paths[ENTRANCE_CAMERA_ARC + 1];
    for (const char *&p : paths) p = "cam/none";
    paths[ENTRANCE_CAMERA_ARC] = "cam/177";
    QJL_ArcSysInit(paths, ENTRANCE_CAMERA_ARC + 1);

    camera_ = (FieldCamera *)QJL_HeapAlloc(kHeap, sizeof(FieldCamera), TRUE);
    camera_->pitch = 0x1800;
    camera_->zoom = 80 * 4096;
    camera_->targetBase = {5 * 4096, 0, 6 * 4096};
    camera_->refBind = camera_->bind = &player_;
    camera_->useBoundary = 1;
    FieldCamera_CalcTransform(camera_, 0);
    field_.heapId = kHeap;
    field_.camera = camera_;
    field_.ctrl = &FIELDMAP_CTRL_GRID;
    field_.taskMgr = FieldTaskManager_Create(FIELD_TASK_SLOTS, kHeap);
    // Read back from the transform, so its zoom need not equal the 80 * 4096 set above. The cases
    // compare a camera that has moved with start_, and one that has not with the plain value.
    FieldCamera_GetAnimationCoords(camera_, &start_);
    ec_ = EntranceCamera_Create(&field_);
  }
  // Freed in the reverse of the order made, so that the entrance camera goes while its field still
  // has a camera and a task manager.
  void TearDown() override {
    EntranceCamera_Destroy(ec_);
    FieldTaskManager_Free(field_.taskMgr);
    QJL_HeapFree(camera_);
    M2Test::TearDown();
  }
  void Configure(s32 type, s32 phase) {
    const EntranceCameraParam p{type, phase, 0};
    EntranceCamera_Configure(ec_, &p);
  }
  // Goes round the record lookup: the parameter is written straight in and the controller pointed
  // at the animation, so a built-in move can be configured by itself.
  void SetParam(s32 type, s32 phase) {
    ec_->param = {type, phase, 0};
    FieldCameraAnimationController_SetAnimation(ec_->ctrl, &ec_->anim);
  }
  // The updates taken, 0 when no task was waiting. The limit makes a move that never ends fail its
  // count instead of hanging the test.
  u32 RunOut() {
    u32 n = 0;
    while (!FieldTaskManager_IsIdle(field_.taskMgr) && n < 100) FieldTaskManager_Update(field_.taskMgr), n++;
    return n;
  }
  VEC_Vec player_{5 * 4096, 0, 6 * 4096};
  Field field_{};
  FieldCamera *camera_ = nullptr;
  EntranceCamera *ec_ = nullptr;
  FieldCameraAnimCoords start_{};
};

TEST_F(EntranceCameraTest, BuiltInDepartureTurnsOnlyWhenFacingSideways) {
  // The two yaws are the same turn to either side: 0x0A09 + 0xF5F7 is 0x10000, a full circle in 16
  // bits. The rows that stay still come first, since a move leaves the zoom at start_.zoom and
  // nothing sets it back.
  struct Case {
    u32 facing;
    BOOL moves;
    u16 yaw;
  } cases[] = {{0, FALSE, 0}, {1, FALSE, 0}, {2, TRUE, 0x0A09}, {3, TRUE, 0xF5F7}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.facing);
    // The row before may have left the camera turned.
    camera_->yaw = start_.yaw;
    SetParam(3, ENTRANCE_DEPARTURE);
    EntranceCamera_ConfigureDefaultDeparture(ec_, c.facing);
    EXPECT_EQ(EntranceCamera_IsActive(ec_), c.moves);
    EntranceCamera_StartAnimation(ec_);
    EXPECT_EQ(RunOut(), c.moves ? 11u : 0u);
    EXPECT_EQ(camera_->yaw, c.moves ? c.yaw : start_.yaw);
    EXPECT_EQ(camera_->zoom, c.moves ? start_.zoom : 80 * 4096);  // a move starts from the view derived
    EXPECT_EQ(camera_->targetBase.x, start_.target.x);
    EntranceCamera_FinishCamera(ec_);
    EXPECT_EQ(camera_->bind, &player_);
  }
}

TEST_F(EntranceCameraTest, BuiltInArrivalStartsZoomedOutWhenFacingDownAndNotAtAllFacingUp) {
  SetParam(3, ENTRANCE_ARRIVAL);
  EntranceCamera_ConfigureDefaultArrival(ec_, 0);
  EXPECT_FALSE(EntranceCamera_IsActive(ec_));
  EXPECT_EQ(camera_->zoom, 80 * 4096);

  EntranceCamera_ConfigureDefaultArrival(ec_, 1);
  EXPECT_TRUE(EntranceCamera_IsActive(ec_));
  // That is 180 * 4096: configuring alone already puts the camera at the far end, before a frame
  // has run.
  EXPECT_EQ(camera_->zoom, 0xB4000);
  EntranceCamera_StartAnimation(ec_);
  EXPECT_EQ(RunOut(), 11u);
  EXPECT_EQ(camera_->zoom, start_.zoom);
  EntranceCamera_FinishCamera(ec_);
  EXPECT_EQ(camera_->bind, &player_);
}

TEST_F(EntranceCameraTest, ARecordOfZeroFramesJumpsToItsView) {
  Configure(7, ENTRANCE_DEPARTURE);  // member 0
  EXPECT_TRUE(EntranceCamera_HasRecord(ec_));
  EXPECT_TRUE(EntranceCamera_IsActive(ec_));
  EXPECT_TRUE(EntranceCamera_HasZeroFrames(ec_));
  EXPECT_EQ(camera_->bind, nullptr);  // the record unbinds while it runs
  EXPECT_EQ(camera_->useBoundary, 0);
  EntranceCamera_StartAnimation(ec_);
  // No task is left to run, so the view checked below was set inside the start call itself.
  EXPECT_TRUE(FieldTaskManager_IsIdle(field_.taskMgr));
  EXPECT_EQ(camera_->pitch, 0x1000);
  EXPECT_EQ(camera_->yaw, 0x2000);
  EXPECT_EQ(camera_->zoom, 50 * 4096);
  EXPECT_EQ(camera_->targetBase.x, 3 * 4096);
  EXPECT_EQ(camera_->targetBase.z, 4 * 4096);
  EXPECT_EQ(camera_->targetOffset.x, 0);
  EXPECT_EQ(camera_->targetOffset.y, 4096);
  EntranceCamera_FinishCamera(ec_);
  EXPECT_EQ(camera_->bind, &player_);
  EXPECT_EQ(camera_->useBoundary, 1);
}

TEST_F(EntranceCameraTest, ARecordWithoutADepartureMovePreparesNothing) {
  Configure(8, ENTRANCE_DEPARTURE);
  EXPECT_FALSE(EntranceCamera_IsActive(ec_));
  EXPECT_EQ(ec_->ctrl->prepared, 0u);
  // With nothing prepared, starting and finishing must leave the binding and the plain zoom as
  // they were.
  EntranceCamera_StartAnimation(ec_);
  EntranceCamera_FinishCamera(ec_);
  EXPECT_EQ(camera_->bind, &player_);
  EXPECT_EQ(camera_->zoom, 80 * 4096);
  EXPECT_TRUE(FieldTaskManager_IsIdle(field_.taskMgr));
}

TEST_F(EntranceCameraTest, ARecordedArrivalMovesFromTheRecordsViewToTheNormalOne) {
  Configure(8, ENTRANCE_ARRIVAL);
  EXPECT_TRUE(EntranceCamera_IsActive(ec_));
  EXPECT_EQ(camera_->zoom, 30 * 4096);
  EXPECT_EQ(camera_->yaw, 0x0400);
  EXPECT_EQ(camera_->bind, nullptr);
  EntranceCamera_StartAnimation(ec_);
  // Six frames take seven updates until the manager is idle.
  EXPECT_EQ(RunOut(), 7u);
  EXPECT_EQ(camera_->zoom, ec_->anim.dst.zoom);
  EXPECT_EQ(camera_->pitch, ec_->anim.dst.pitch);
  EntranceCamera_FinishCamera(ec_);
  EXPECT_EQ(camera_->bind, &player_);
}

TEST_F(EntranceCameraTest, RecordsAreReadByKindLessSevenAndShortOnesAreNotUsed) {
  EntranceCameraRecord r{};
  EXPECT_TRUE(EntranceCamera_ReadFile(&r, 7));
  EXPECT_EQ(r.pitch, 0x1000u);
  EXPECT_TRUE(EntranceCamera_ReadFile(&r, 8));
  EXPECT_EQ(r.frames, 6u);
  EXPECT_FALSE(EntranceCamera_ReadFile(&r, 9));
  EXPECT_FALSE(EntranceCamera_ReadFile(&r, 10));  // past the archive
  // Kind 6 would be member -1, before the first.
  EXPECT_FALSE(EntranceCamera_ReadFile(&r, 6));
}

} // namespace
}  // namespace entrance_camera_test

// The zone gimmicks through the real field: the kit's roller coaster zone
// (300) opened by the field process, its cars, stations and switches, the
// saved record across a map reload and a zone change, and a ride.
#include <filesystem>

#include "hid_frames.h"
#include "kit_field_process.h"

#include "m2/field_exp_obj.h"
#include "m2/field_snd.h"
#include "m2/g3d_curve.h"
#include "m2/key.h"
#include "m2/pilot_map.h"
#include "m2/field_player.h"
#include "m2/field_actor.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_roller_coaster.h"
#include "m2/gimmick_state.h"
#include "m2/script_event.h"

namespace gimmick_test {

using namespace QZ_NS;

constexpr FX_fx32 ONE = 1 << 12;
constexpr u32 kCoasterZone = 300;
// Field frames for a car's loop on the kit's paths: 120 frames and two
// stations of 90.
constexpr int kLoopFrames = 120 + 2 * 90;

// The last volume the coaster's noise was set to (-1: none since reset).
int gNoiseVolume = -1;

}  // namespace gimmick_test

extern "C" void __real__ZN3kav26FieldSnd_SetAmbienceVolumeEPNS_8FieldSndEti(QZ_NS::FieldSnd *, u16,
                                                                           s32);
extern "C" void __wrap__ZN3kav26FieldSnd_SetAmbienceVolumeEPNS_8FieldSndEti(QZ_NS::FieldSnd *s, u16 seq,
                                                                           s32 volume) {
  if (seq == QZ_NS::ROLLER_COASTER_AMBIENCE) gimmick_test::gNoiseVolume = volume;
  __real__ZN3kav26FieldSnd_SetAmbienceVolumeEPNS_8FieldSndEti(s, seq, volume);
}

namespace gimmick_test {

class RollerCoasterZone : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    gNoiseVolume = -1;
    for (const char *a : {"a/1/0/2", "a/2/9/2", "a/0/5/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
  }
  // The zone entered as a map change does, the player on a tile facing
  // up; then the field open event.
  Field *EnterZone(u32 zone, s32 x = 4, s32 z = 2) {
    FieldMapControl_LoadZone(&sys_, zone);
    ZoneSpawnInfo request{};
    request.kind = 1;
    request.zone = zone;
    request.direction = 0;
    request.pos = {(x << 16) + (8 << 12), 0, (z << 16) + (8 << 12)};
    FieldMapControl_InitSpawn(&sys_, &request);
    m2test::LoadFieldGlueOverlay();
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  // The field closed and opened again in the same zone, as a battle does.
  Field *Reload(Field *field) {
    Leave(field);
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  // Field frames: the field runs its update in every second game frame;
  // each game frame reads the keys first, as the main loop does.
  void Frames(int n) {
    for (int i = 0; i < 2 * n; i++) {
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
    }
  }
  RollerCoasterSave *Save() { return RollerCoaster_GetSave(&sys_); }
  FX_fx32 CarFrame(Field *field, u32 car) {
    RollerCoasterWork *w = RollerCoaster_GetWork(field);
    return RollerCoaster_GetAnmFrame(Field_GetExpObjSystem(field), car, w->path[car] + 1u);
  }
  // Field frames until the car stands at a spot; false when it never does.
  bool UntilStanding(RollerCoasterWork *w, u32 car) {
    for (int i = 0; i < kLoopFrames && w->spot[car] == ROLLER_COASTER_NONE; i++) Frames(1);
    return w->spot[car] != ROLLER_COASTER_NONE;
  }
  // Field frames while the current event runs; false when it outlasts a loop.
  bool UntilEventEnds() {
    for (int i = 0; i < 2 * kLoopFrames && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
    return !GSYS_CheckNowEvent(&sys_);
  }
  VEC_Vec PlayerPos(Field *field) {
    VEC_Vec v;
    FieldPlayer_GetWPos(Field_GetPlayer(field), &v);
    return v;
  }
};

TEST_F(RollerCoasterZone, TheZonesGimmickRunsFromItsMapLoadToItsUnload) {
  Field *field = EnterZone(kCoasterZone);
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(Field_CheckGimmickID(field, ROLLER_COASTER_GIMMICK));
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  ASSERT_NE(w, nullptr) << "init took the block after the map load";
  for (u32 c = 0; c < ROLLER_COASTER_CARS; c++) {
    EXPECT_EQ(w->path[c], 2 * c);
    EXPECT_EQ(w->spot[c], ROLLER_COASTER_NONE);
  }
  const FX_fx32 start = CarFrame(field, 0);
  Frames(3);
  EXPECT_EQ(CarFrame(field, 0), start + 3 * ONE) << "updated once a frame";
  EXPECT_EQ(Save()->frame[0], CarFrame(field, 0)) << "the frame is saved every frame";
  Leave(field);
  EXPECT_EQ(GSYS_GetField(&sys_), nullptr);
  // Closing the field is no zone change: the record stays.
  EXPECT_EQ(GimmickState_GetID(GameData_GetGimmickState(GSYS_GetGameData(&sys_))), (s32)ROLLER_COASTER_GIMMICK);
  EXPECT_NE(Save()->frame[0], 0);
}

TEST_F(RollerCoasterZone, CarsStandNinetyFramesAtTheirStations) {
  Field *field = EnterZone(kCoasterZone);
  ASSERT_NE(RollerCoaster_GetWork(field), nullptr);
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  int guard = 0;
  while (w->spot[0] == ROLLER_COASTER_NONE && guard++ < 40) Frames(1);
  ASSERT_NE(w->spot[0], ROLLER_COASTER_NONE);
  EXPECT_EQ(CarFrame(field, 0), 10 * ONE) << "the first station of path 0";
  EXPECT_EQ(w->spot[0], 0) << "the kit's path 0 stands at spot 0 first";
  EXPECT_EQ(w->countdown[0], 90);
  Frames(60);
  EXPECT_EQ(CarFrame(field, 0), 10 * ONE) << "standing";
  Frames(40);
  EXPECT_EQ(w->spot[0], ROLLER_COASTER_NONE) << "off again";
  EXPECT_GT(CarFrame(field, 0), 10 * ONE);
}

TEST_F(RollerCoasterZone, ASwitchBeforeItsFrameMovesTheCarAtOnceAndAfterItOnlyAtTheWrap) {
  Field *field = EnterZone(kCoasterZone);
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  ASSERT_NE(w, nullptr);
  const FX_fx32 before = CarFrame(field, 0);
  ASSERT_LE(before, 30 * ONE);
  EXPECT_LT(Run(EventScriptCall_Create(&sys_, 1, nullptr)), 100);
  EXPECT_EQ(Save()->sw[0], 1);
  EXPECT_EQ(w->path[0], 1) << "before frame 30 the car takes path 1 at once";
  EXPECT_EQ(w->pending[0], 0);
  // Past frame 30 of path 1: a second throw waits for the wrap, a third
  // cancels it.
  int guard = 0;
  while (CarFrame(field, 0) <= 30 * ONE && guard++ < 200) Frames(1);
  EXPECT_LT(Run(EventScriptCall_Create(&sys_, 1, nullptr)), 100);
  EXPECT_EQ(Save()->sw[0], 0);
  EXPECT_EQ(w->path[0], 1);
  EXPECT_EQ(w->pending[0], 1);
  EXPECT_LT(Run(EventScriptCall_Create(&sys_, 1, nullptr)), 100);
  EXPECT_EQ(Save()->sw[0], 1);
  EXPECT_EQ(w->pending[0], 0) << "thrown twice past the point: no change waits";
  EXPECT_EQ(w->path[0], 1);
}

TEST_F(RollerCoasterZone, SwitchCommandsOutsideTheirGimmickOrPastTheFourSwitchesMakeNoEvent) {
  Field *field = EnterZone(kCoasterZone);
  ASSERT_NE(RollerCoaster_GetWork(field), nullptr);
  EXPECT_EQ(RollerCoaster_CreateSwitchEvent(&sys_, 4), nullptr);
  EXPECT_LT(Run(EventScriptCall_Create(&sys_, 2, nullptr)), 100);
  for (u32 c = 0; c < ROLLER_COASTER_CARS; c++) EXPECT_EQ(Save()->sw[c], 0);
  Leave(field);
  field = EnterZone(0, 4, 4);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(Field_CheckGimmickID(field, -1)) << "the plain zone has no row";
  EXPECT_EQ(RollerCoaster_CreateSwitchEvent(&sys_, 0), nullptr);
  EXPECT_EQ(RollerCoaster_CheckRide(&sys_), nullptr);
  RollerCoaster_SetCarIntroSeen(&sys_, 1);
  EXPECT_EQ(Save()->introSeen[0], 0) << "another zone's words are not the coaster's";
}

TEST_F(RollerCoasterZone, AReloadRestoresCarsAndSwitchesAndAZoneChangeClearsThem) {
  Field *field = EnterZone(kCoasterZone);
  ASSERT_NE(RollerCoaster_GetWork(field), nullptr);
  EXPECT_LT(Run(EventScriptCall_Create(&sys_, 1, nullptr)), 100);
  Frames(5);
  const FX_fx32 saved = Save()->frame[0];
  field = Reload(field);
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->path[0], 1) << "the switch is back";
  EXPECT_GE(CarFrame(field, 0), saved) << "the car goes on from its saved frame";
  EXPECT_LT(CarFrame(field, 0), saved + 5 * ONE);
  EXPECT_EQ(w->pending[0], 0);
  Leave(field);
  field = EnterZone(kCoasterZone);
  w = RollerCoaster_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Save()->sw[0], 0) << "coming back starts fresh";
  EXPECT_EQ(w->path[0], 0);
}

TEST_F(RollerCoasterZone, SavedWordsPastTheirRangesReadAsTheFreshState) {
  Field *field = EnterZone(kCoasterZone);
  ASSERT_NE(field, nullptr);
  Leave(field);
  Save()->sw[1] = 7;
  Save()->frame[2] = 500 * ONE;
  Save()->frame[3] = -ONE;
  EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
  field = GSYS_GetField(&sys_);
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->path[1], 2);
  EXPECT_EQ(Save()->sw[1], 0);
  EXPECT_LT(CarFrame(field, 2), 10 * ONE);
  EXPECT_LT(CarFrame(field, 3), 10 * ONE);
}

// The noise follows the nearest car within 96.0 units, by how far its path
// moves it per frame; farther, silent. The kit's cars sit 16.0 up and
// 2 + 4c cells down the map; path 0 and 2 run a cell a frame, path 1 two,
// path 3 half a cell.
TEST_F(RollerCoasterZone, TheNoiseFollowsTheNearestCarsSpeedAndIsSilentFarFromThem) {
  const struct {
    s32 x, z;       // the player's cell
    u32 script;     // a switch thrown first (0: none)
    u32 car;
    s32 frame;      // the car's frame when the volume is read
    bool standing;  // read while the car stands there
    int volume;
  } rows[] = {
      {4, 2, 0, 0, 5, false, 90},    // 8.0 ahead of car 0, a cell a frame
      {4, 2, 0, 0, 10, true, 90},    // standing: the speed of its frame
      {4, 2, 0, 0, 11, false, 0},    // every car past 96.0
      {30, 2, 1, 0, 15, false, 127}, // car 0 on path 1, two cells a frame
      {4, 6, 4, 1, 9, false, 60},    // car 1 on path 3, the nearest
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(testing::Message() << "cell " << r.x << "," << r.z << " car " << r.car << " frame " << r.frame);
    Field *field = EnterZone(kCoasterZone, r.x, r.z);
    RollerCoasterWork *w = RollerCoaster_GetWork(field);
    ASSERT_NE(w, nullptr);
    if (r.script) {
      EXPECT_LT(Run(EventScriptCall_Create(&sys_, r.script, nullptr)), 100);
    }
    int guard = 0;
    while (CarFrame(field, r.car) != r.frame * ONE && guard++ < 2 * kLoopFrames) Frames(1);
    ASSERT_EQ(CarFrame(field, r.car), r.frame * ONE);
    if (r.standing) {
      Frames(3);
      ASSERT_EQ(CarFrame(field, r.car), r.frame * ONE) << "stands";
    }
    EXPECT_EQ(gNoiseVolume, r.volume);
    Leave(field);
    FieldMapControl_LoadZone(&sys_, 0);  // the next row starts the zone afresh
  }
}

// Facing up at spot 0 (the kit's cell 4, 2), the player gets into car 0
// only once it stands there, rides on the path's curve, and holding Down
// lets him off only where the car stops next (spot 1, cell 5, 2): two
// cells above it, facing down.
TEST_F(RollerCoasterZone, ThePlayerBoardsAStandingCarRidesItsCurveAndAlightsAtItsNextStop) {
  Field *field = EnterZone(kCoasterZone, 4, 2);
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  ASSERT_NE(w, nullptr);
  int guard = 0;
  while (w->spot[0] == ROLLER_COASTER_NONE && guard++ < kLoopFrames) {
    EXPECT_EQ(RollerCoaster_CheckRide(&sys_), nullptr) << "the car is still on its way, frame " << CarFrame(field, 0);
    Frames(1);
  }
  ASSERT_EQ(w->spot[0], 0);
  GameEvent *ride = RollerCoaster_CheckRide(&sys_);
  ASSERT_NE(ride, nullptr);
  EXPECT_EQ(w->heldCar, 0);
  EXPECT_EQ(w->riddenPath, 0);
  GSYS_SetNowEvent(&sys_, ride);
  FieldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field));
  for (guard = 0; !w->riding && guard < kLoopFrames; guard++) Frames(1);
  ASSERT_TRUE(w->riding);
  EXPECT_TRUE(IsActorHidden(actor));
  EXPECT_EQ(w->heldCar, ROLLER_COASTER_NONE) << "released";
  for (int i = 0; i < 3; i++) {
    Frames(1);
    ASSERT_NE(w->curve, nullptr);
    const FX_fx32 f = CarFrame(field, 0) / ONE;
    VEC_Vec at;
    ASSERT_TRUE(QJL_G3DCurveGetNowTranslationLoop(w->curve, &at, (u32)f));
    const VEC_Vec pos = PlayerPos(field);
    SCOPED_TRACE(f);
    EXPECT_EQ(at.x, f * ONE) << "the kit's curve runs x = frame";
    EXPECT_EQ(pos.x, at.x);
    EXPECT_EQ(pos.y, at.y + 16 * ONE);
    EXPECT_EQ(pos.z, at.z + (2 << 16));
  }
  // Down held while the car moves does nothing; at its stop it lets him off.
  m2test::HoldKeys(KEY_DOWN);
  Frames(5);
  EXPECT_TRUE(w->riding);
  EXPECT_EQ(w->spot[0], ROLLER_COASTER_NONE);
  ASSERT_TRUE(UntilEventEnds());
  m2test::HoldKeys(0);
  EXPECT_EQ(w->riding, 0u);
  EXPECT_EQ(w->riddenPath, ROLLER_COASTER_NONE);
  EXPECT_EQ(w->heldCar, ROLLER_COASTER_NONE);
  EXPECT_EQ(w->curve, nullptr);
  const VEC_Vec off = PlayerPos(field);
  EXPECT_EQ(off.x, (5 * 16 + 8) * ONE);
  EXPECT_EQ(off.y, 0);
  EXPECT_EQ(off.z, (0 * 16 + 8) * ONE);
  EXPECT_EQ(FieldPlayer_GetFaceDir(Field_GetPlayer(field)), 1u) << "facing down";
  EXPECT_FALSE(IsActorHidden(actor));
}

// Car 1's first boarding runs the introduction, whose last script marks it
// seen; the mark is in the saved record, so it outlasts a map reload, and
// the next boarding is a ride.
TEST_F(RollerCoasterZone, TheIntroductionRunsOnceAndItsMarkOutlastsAMapReload) {
  Field *field = EnterZone(kCoasterZone, 6, 2);
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(UntilStanding(w, 1));
  ASSERT_EQ(w->spot[1], 2);
  GameEvent *intro = RollerCoaster_CheckRide(&sys_);
  ASSERT_NE(intro, nullptr);
  GSYS_SetNowEvent(&sys_, intro);
  bool rode = false;
  for (int i = 0; i < kLoopFrames && GSYS_CheckNowEvent(&sys_); i++) {
    Frames(1);
    rode |= w->riding != 0;
  }
  ASSERT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_FALSE(rode) << "the introduction is no ride";
  EXPECT_EQ(Save()->introSeen[0], 1) << "script 7 marked it";
  EXPECT_EQ(Save()->introSeen[1], 1);
  EXPECT_EQ(w->riddenPath, ROLLER_COASTER_NONE);
  EXPECT_EQ(w->heldCar, ROLLER_COASTER_NONE) << "the car goes on";
  EXPECT_EQ(w->spot[1], ROLLER_COASTER_NONE);

  field = Reload(field);
  w = RollerCoaster_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Save()->introSeen[0], 1);
  // Round the loop to spot 2 again.
  int guard = 0;
  while (w->spot[1] != 2 && guard++ < 2 * kLoopFrames) Frames(1);
  ASSERT_EQ(w->spot[1], 2);
  GameEvent *ride = RollerCoaster_CheckRide(&sys_);
  ASSERT_NE(ride, nullptr);
  GSYS_SetNowEvent(&sys_, ride);
  for (guard = 0; !w->riding && guard < kLoopFrames; guard++) Frames(1);
  EXPECT_TRUE(w->riding) << "the second boarding skips the introduction";
}

// The pilot reads the coaster through its own block: a spot's car stands
// or not, and the spot's cell and facing for the ride.
TEST_F(RollerCoasterZone, ThePilotSeesTheCarsAtTheirSpots) {
  sPortMapGsys = &sys_;
  Field *field = EnterZone(kCoasterZone, 4, 2);
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(PortMap_RideState(kCoasterZone, 0), 0) << "car 0 is away";
  ASSERT_TRUE(UntilStanding(w, 0));
  EXPECT_EQ(PortMap_RideState(kCoasterZone, 0), 2) << "car 0 stands at spot 0";
  s32 x = -1, z = -1, y = -1, dir = -1;
  EXPECT_EQ(PortMap_Ride(kCoasterZone, 0, &x, &z, &y, &dir), 1);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(z, 2);
  EXPECT_EQ(dir, 0);
  sPortMapGsys = nullptr;
}

}  // namespace gimmick_test

// The zone gimmicks through the real field: the kit's roller coaster zone
// (300) opened by the field process, its cars, stations and switches, the
// saved record across a map reload and a zone change, and a ride.
#include <filesystem>

#include "kit_field_process.h"

#include "m2/field_exp_obj.h"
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

class RollerCoasterZone : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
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
  // Field frames: the field runs its update in every second game frame.
  void Frames(int n) {
    for (int i = 0; i < 2 * n; i++) GSYS_Update(&sys_);
  }
  RollerCoasterSave *Save() { return RollerCoaster_GetSave(&sys_); }
  FX_fx32 CarFrame(Field *field, u32 car) {
    RollerCoasterWork *w = RollerCoaster_GetWork(field);
    return RollerCoaster_GetAnmFrame(Field_GetExpObjSystem(field), car, w->path[car] + 1u);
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

}  // namespace gimmick_test

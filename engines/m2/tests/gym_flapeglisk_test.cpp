// The pad and freight gym and its lift through the real field: the kit's
// zones 340 and 341 opened by the field process, a pad's slide, the
// elevator, freight and lift rides their scripts call, and the switches'
// flags across a zone change.
#include <algorithm>
#include <filesystem>

#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2_test.h"

#include "m2/event_work.h"
#include "m2/billboard_actor.h"
#include "m2/field_actor.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_camera.h"
#include "m2/field_exp_obj.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/field_task.h"
#include "m2/gym_flapeglisk.h"
#include "m2/key.h"
#include "m2/script_event.h"
#include "m2/services.h"

namespace m2test {
extern bool gQuietRing;  // the ringtone stop a new event makes waits for no sound driver
}  // namespace m2test

namespace gym_flapeglisk_test {

using namespace QZ_NS;

constexpr FX_fx32 ONE = 1 << 12;
constexpr u32 kGymZone = 340, kLiftZone = 341;
constexpr int kEventFrames = 200;

class FlapegliskZone : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/1/0/2", "a/3/0/3", "a/0/5/6"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::gQuietRing = true;
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    m2test::gQuietRing = false;
    KitFieldProcess::TearDown();
  }
  Field *EnterZone(u32 zone, s32 x, s32 z) {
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
  void Frames(int n) {
    for (int i = 0; i < 2 * n; i++) {
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
    }
  }
  // Field frames while the current event runs; how many, or -1 when it
  // outlasts the limit.
  int UntilEventEnds() {
    int i = 0;
    for (; i < kEventFrames && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
    return GSYS_CheckNowEvent(&sys_) ? -1 : i;
  }
  // A zone script to its end; the field frames it took.
  int RunScript(u32 script) {
    GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, script, nullptr));
    const int frames = UntilEventEnds();
    EXPECT_GE(frames, 0) << "script " << script << " ended";
    return frames;
  }
  VEC_Vec PlayerPos(Field *field) {
    VEC_Vec v;
    FieldPlayer_GetWPos(Field_GetPlayer(field), &v);
    return v;
  }
  FX_fx32 ActorY(Field *field, u32 actor) {
    QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(Field_GetExpObjSystem(field), 0, actor);
    EXPECT_NE(s, nullptr) << "actor " << actor;
    return s ? s->trans.y : -1;
  }
  bool Hidden(Field *field, u32 actor) { return FieldExpObj_IsActorHidden(Field_GetExpObjSystem(field), 0, actor); }
  u8 *Flags() { return GimmickState_GetFlags(GameData_GetGimmickState(GSYS_GetGameData(&sys_))); }
  u16 *WorkValue(u32 n) { return EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(&sys_)), n); }
};

// A pad reacts to the player on its cell facing its way, unless the pads
// are off; the kit's cell (4, 10) holds pad 0 facing up and pad 1 facing
// left, (8, 10) a pad of no known kind.
TEST_F(FlapegliskZone, APadReactsOnlyFacedAndWhileThePadsAreOn) {
  Field *field = EnterZone(kGymZone, 4, 10);
  ASSERT_NE(FlapegliskGym_GetWork(field), nullptr);
  EXPECT_TRUE(Hidden(field, FLAPEGLISK_SWITCH_ACTOR + 5)) << "not pressed yet";
  *WorkValue(FLAPEGLISK_WORK_PADS_OFF) = 1;
  EXPECT_EQ(FlapegliskGym_CheckPadEvent(&sys_), nullptr) << "the pads are off";
  *WorkValue(FLAPEGLISK_WORK_PADS_OFF) = 0;
  GameEvent *slide = FlapegliskGym_CheckPadEvent(&sys_);
  ASSERT_NE(slide, nullptr) << "facing up on pad 0";
  Leave(field);
  field = EnterZone(kGymZone, 5, 10);
  EXPECT_EQ(FlapegliskGym_CheckPadEvent(&sys_), nullptr) << "no pad on the cell";
  const struct {
    s32 kind;
    u32 length;
  } lengths[] = {{0, 7}, {1, 4}, {2, 18}, {3, 14}, {4, 0}, {-1, 0}, {7, 0}};
  for (const auto &l : lengths) EXPECT_EQ(FlapegliskGym_GetPadLength(l.kind), l.length) << "kind " << l.kind;
}

// Pushing up on pad 0 at (4, 10): the player hops onto it, slides its
// four cells in 16 field frames, presses switch 5 and hops off, ending six
// cells on at (4, 4); with the switch already pressed the slide is the
// same and the switch sounds no second time.
TEST_F(FlapegliskZone, APadSlidesThePlayerNCellsIn4NFramesAndPressesItsSwitch) {
  for (const bool pressed : {false, true}) {
    SCOPED_TRACE(pressed ? "already pressed" : "fresh");
    if (pressed) Flags()[0] = (u8)(Flags()[0] | 1 << 5);
    Field *field = EnterZone(kGymZone, 4, 10);
    ASSERT_NE(FlapegliskGym_GetWork(field), nullptr);
    EXPECT_EQ(Hidden(field, FLAPEGLISK_SWITCH_ACTOR + 5), !pressed);
    m2test::gSounds.clear();
    m2test::HoldKeys(KEY_UP);
    for (int i = 0; i < kEventFrames && !GSYS_CheckNowEvent(&sys_); i++) {
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
    }
    m2test::HoldKeys(0);
    ASSERT_TRUE(GSYS_CheckNowEvent(&sys_)) << "the push starts the slide";
    int sliding = 0, i = 0;
    for (; i < kEventFrames && GSYS_CheckNowEvent(&sys_); i++) {
      Frames(1);
      if (!FieldTaskManager_IsIdle(Field_GetTaskManager(field))) sliding++;
    }
    ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the slide's waits end";
    EXPECT_EQ(sliding, 4 * 4);
    const VEC_Vec p = PlayerPos(field);
    EXPECT_EQ(p.x, (16 * 4 + 8) * ONE);
    EXPECT_EQ(p.z, (16 * 4 + 8) * ONE) << "a hop, four cells and a hop";
    EXPECT_EQ(Flags()[0] & 1 << 5, 1 << 5);
    EXPECT_FALSE(Hidden(field, FLAPEGLISK_SWITCH_ACTOR + 5));
    EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), (u16)FLAPEGLISK_SE_SWITCH), pressed ? 0 : 1);
    Leave(field);
  }
}

// The slide's waits read a player held still without a command as paused
// (once the billboards have run since the actors' update), even while his
// billboard runs a looping walk; a command or free movement is not paused.
TEST_F(FlapegliskZone, AHeldPlayerWithoutACommandCountsAsPaused) {
  Field *field = EnterZone(kGymZone, 4, 10);
  FieldPlayer *player = Field_GetPlayer(field);
  FieldActor *actor = FieldPlayer_GetActor(player);
  const u32 index = FldAct_GetBillboardActorIdx(actor, 0);
  ASSERT_NE(index, 0xFFFFu);
  BillboardActorSys_SetActorAnim(FieldBillboardActor_GetBillboardActorSys(FldAct_GetFieldBillboardActor(actor)),
                                 (u16)index, 4);
  Frames(20);  // past the cycle's turn back to its start
  ASSERT_EQ(FldBillboardActor_GetEntryHookFlag(actor), 1);
  EXPECT_FALSE(FieldPlayer_CheckAnimePaused(player)) << "a walk cycle never ends";
  FldAct_FreeAcmd(actor);
  EXPECT_FALSE(FieldPlayer_CheckAnimePaused(player)) << "free to move";
  SetActorMovementFlag(actor, FLDACT_MV_DISABLED);
  EXPECT_TRUE(FieldPlayer_CheckAnimePaused(player)) << "held without a command";
  FldAct_SetAcmd(actor, 0);
  EXPECT_FALSE(FieldPlayer_CheckAnimePaused(player)) << "held with a command";
  FldAct_FreeAcmd(actor);
  ClearActorMovementFlag(actor, FLDACT_MV_DISABLED);
  Leave(field);
}

// Cell (6, 63) presses switch 30 on the first frame there, once; its flag
// outlasts a zone change and shows the switch at the next load.
TEST_F(FlapegliskZone, Cell6_63PressesSwitch30ForGood) {
  Field *field = EnterZone(kGymZone, 6, 63);
  ASSERT_NE(FlapegliskGym_GetWork(field), nullptr);
  Frames(2);
  EXPECT_EQ(FlapegliskGym_GetWork(field)->switch30Done, 1u);
  EXPECT_EQ(Flags()[30 / 8] & (1 << (30 % 8)), 1 << (30 % 8));
  EXPECT_FALSE(Hidden(field, FLAPEGLISK_SWITCH_ACTOR + 30));
  Leave(field);
  field = EnterZone(0, 4, 4);
  Leave(field);
  field = EnterZone(kGymZone, 4, 4);
  ASSERT_NE(FlapegliskGym_GetWork(field), nullptr);
  EXPECT_FALSE(Hidden(field, FLAPEGLISK_SWITCH_ACTOR + 30)) << "a zone change keeps the flag bytes";
  EXPECT_EQ(FlapegliskGym_GetWork(field)->switch30Done, 1u);
}

TEST_F(FlapegliskZone, AnElevatorRideSwapsThePlayerForTheRiderAndBackAndOnePastTheFourDoesNothing) {
  Field *field = EnterZone(kGymZone, 4, 4);
  ASSERT_NE(FlapegliskGym_GetWork(field), nullptr);
  FieldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field));
  const u32 rider = FieldPlayer_GetSex(Field_GetPlayer(field)) == 0 ? FLAPEGLISK_RIDER_MALE : FLAPEGLISK_RIDER_FEMALE;
  RunScript(1);
  EXPECT_EQ(ActorY(field, FLAPEGLISK_ELEVATOR_ACTOR), 80 * ONE);
  EXPECT_EQ(PlayerPos(field).y, 80 * ONE);
  EXPECT_TRUE(IsActorHidden(actor)) << "the rider model stands in";
  EXPECT_FALSE(Hidden(field, rider));
  RunScript(2);
  EXPECT_EQ(ActorY(field, FLAPEGLISK_ELEVATOR_ACTOR), 0);
  EXPECT_EQ(PlayerPos(field).y, 0);
  EXPECT_FALSE(IsActorHidden(actor)) << "shown again at the end of the way down";
  EXPECT_TRUE(Hidden(field, rider));
  RunScript(3);
  EXPECT_EQ(ActorY(field, FLAPEGLISK_ELEVATOR_ACTOR + 3), 0) << "elevator 7 is none of the four";
  EXPECT_EQ(PlayerPos(field).y, 0);
}

// The freight rises 80.0 at 2.0 a frame with the player; down again it
// shakes the camera, gives the bind back and resets its animation.
TEST_F(FlapegliskZone, TheFreightCarriesThePlayerUpAndLandsWithAShake) {
  Field *field = EnterZone(kGymZone, 4, 4);
  ASSERT_NE(FlapegliskGym_GetWork(field), nullptr);
  FieldCamera *camera = Field_GetCameraSystem(field);
  const VEC_Vec *bind = FieldCamera_GetBind(camera);
  GameEvent *up = FlapegliskGym_CreateFreightEvent(&sys_, 1, 0);
  ASSERT_NE(up, nullptr);
  GSYS_SetNowEvent(&sys_, up);
  const int frames = UntilEventEnds();
  EXPECT_GE(frames, 40);
  EXPECT_LE(frames, 43);
  EXPECT_EQ(ActorY(field, FLAPEGLISK_FREIGHT), 80 * ONE);
  EXPECT_EQ(PlayerPos(field).y, 80 * ONE);
  EXPECT_EQ(FieldCamera_GetBind(camera), nullptr) << "the camera stays unbound at the top";
  RunScript(5);
  EXPECT_EQ(ActorY(field, FLAPEGLISK_FREIGHT), 0);
  EXPECT_EQ(PlayerPos(field).y, 0);
  EXPECT_EQ(FieldCamera_GetBind(camera), bind) << "given back after the landing";
  FieldExpObjAnm *a = FieldExpObj_GetAnmInfo(Field_GetExpObjSystem(field), 0, FLAPEGLISK_FREIGHT, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(FieldExpObjAnm_IsPaused(a));
  EXPECT_EQ(FieldExpObj_GetAnmFrame(Field_GetExpObjSystem(field), 0, FLAPEGLISK_FREIGHT, 0), 0);
  RunScript(6);
  EXPECT_EQ(ActorY(field, FLAPEGLISK_FREIGHT), 80 * ONE) << "prepared at the top after a reload";
  EXPECT_EQ(PlayerPos(field).y, 80 * ONE);
}

TEST_F(FlapegliskZone, TheLiftGoesDownFortyFramesAndUpAgainAndItsCommandsOutsideItsZoneDoNothing) {
  Field *field = EnterZone(kLiftZone, 4, 4);
  ASSERT_NE(FlapegliskLift_GetWork(field), nullptr);
  EXPECT_EQ(FlapegliskGym_GetWork(field), nullptr) << "the same tag, another gimmick";
  FieldCamera *camera = Field_GetCameraSystem(field);
  const VEC_Vec *bind = FieldCamera_GetBind(camera);
  GameEvent *down = FlapegliskLift_CreateMoveEvent(&sys_, 1, 0);
  ASSERT_NE(down, nullptr);
  GSYS_SetNowEvent(&sys_, down);
  const int frames = UntilEventEnds();
  EXPECT_GE(frames, 40);
  EXPECT_LE(frames, 42);
  EXPECT_EQ(ActorY(field, 0), -80 * ONE);
  EXPECT_EQ(PlayerPos(field).y, -80 * ONE);
  EXPECT_EQ(FieldCamera_GetBind(camera), nullptr);
  RunScript(2);
  EXPECT_EQ(ActorY(field, 0), 0);
  EXPECT_EQ(PlayerPos(field).y, 0);
  EXPECT_EQ(FieldCamera_GetBind(camera), bind);
  EXPECT_TRUE(FieldExpObjAnm_IsPaused(FieldExpObj_GetAnmInfo(Field_GetExpObjSystem(field), 0, 0, 0)))
      << "played once and reset";
  RunScript(3);
  EXPECT_TRUE(Hidden(field, 0));
  EXPECT_FALSE(Hidden(field, 1));
  EXPECT_EQ(ActorY(field, 1), -80 * ONE);
  Leave(field);
  field = EnterZone(kGymZone, 4, 4);
  EXPECT_EQ(FlapegliskLift_GetWork(field), nullptr);
  EXPECT_EQ(FlapegliskLift_CreateMoveEvent(&sys_, 1, 0), nullptr);
  FlapegliskLift_PlaceAtBottom(&sys_, 1);
  EXPECT_EQ(PlayerPos(field).y, 0) << "the pad gym's zone has no lift";
}

// The value is set in the zone, then the map is loaded again, as after a
// battle.
TEST_F(FlapegliskZone, WorkValue16384ShowsThePassengerCabinAtLoad) {
  Field *field = EnterZone(kLiftZone, 4, 4);
  ASSERT_NE(FlapegliskLift_GetWork(field), nullptr);
  EXPECT_FALSE(Hidden(field, 0));
  EXPECT_TRUE(Hidden(field, 1));
  *WorkValue(FLAPEGLISK_LIFT_WORK_PASSENGER_CABIN) = 1;
  Leave(field);
  EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
  field = GSYS_GetField(&sys_);
  ASSERT_NE(FlapegliskLift_GetWork(field), nullptr);
  EXPECT_TRUE(Hidden(field, 0));
  EXPECT_FALSE(Hidden(field, 1));
  EXPECT_FALSE(FieldExpObjAnm_IsPaused(FieldExpObj_GetAnmInfo(Field_GetExpObjSystem(field), 0, 1, 0)));
}

}  // namespace gym_flapeglisk_test

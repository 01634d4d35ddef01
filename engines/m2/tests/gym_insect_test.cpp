// The insect gym through the real field: the kit's zones 352 and 488
// opened by the field process, rides started by pushing against a ledge's
// wall and carried along the kit's curves, the rides that must not start,
// the switch objects' poses and the effect.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2_test.h"

#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_exp_obj.h"
#include "m2/field_fog.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gym_insect.h"
#include "m2/height_ex.h"
#include "m2/key.h"

namespace m2test {
extern bool gQuietRing;  // the ringtone stop a new event makes waits for no sound driver
}  // namespace m2test

namespace gym_insect_test {

using namespace QZ_NS;

constexpr FX_fx32 ONE = 1 << 12;
constexpr u32 kGymZone = 352, kAltZone = 488;
// Game frames a push or a ride may take before a case gives up.
constexpr int kPushFrames = 60;
constexpr int kRideFrames = 600;
constexpr u16 kBumpSound = 1370;

VEC_Vec Centre(s32 x, s32 z) { return {(16 * x + 8) * ONE, 0, (16 * z + 8) * ONE}; }
bool Same(const VEC_Vec &a, const VEC_Vec &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

class InsectZone : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/1/0/2", "a/2/9/2", "a/0/5/6", "a/1/3/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::gQuietRing = true;
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    m2test::gQuietRing = false;
    KitFieldProcess::TearDown();
  }
  Field *EnterZone(u32 zone, s32 x, s32 z, u32 dir) {
    FieldMapControl_LoadZone(&sys_, zone);
    ZoneSpawnInfo request{};
    request.kind = 1;
    request.zone = zone;
    request.direction = dir;
    request.pos = {(x << 16) + (8 << 12), 0, (z << 16) + (8 << 12)};
    FieldMapControl_InitSpawn(&sys_, &request);
    m2test::LoadFieldGlueOverlay();
    EXPECT_LT(Run(EventFieldOpen_Create(&sys_)), 100);
    return GSYS_GetField(&sys_);
  }
  void Update() {
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
  }
  // Holds the key until an event starts; whether one did.
  bool Push(u32 key) {
    m2test::HoldKeys(key);
    for (int i = 0; i < kPushFrames && !GSYS_CheckNowEvent(&sys_); i++) Update();
    m2test::HoldKeys(0);
    return GSYS_CheckNowEvent(&sys_);
  }
  // The player's positions while the event runs, each change once.
  std::vector<VEC_Vec> RideToTheEnd(Field *field) {
    std::vector<VEC_Vec> seen;
    for (int i = 0; i < kRideFrames && GSYS_CheckNowEvent(&sys_); i++) {
      Update();
      const VEC_Vec p = PlayerPos(field);
      if (seen.empty() || !Same(seen.back(), p)) seen.push_back(p);
      if (!FieldExpObj_IsActorHidden(Field_GetExpObjSystem(field), 0, INSECT_VEHICLE)) vehicleShown_ = true;
    }
    EXPECT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the ride ends";
    return seen;
  }
  VEC_Vec PlayerPos(Field *field) {
    VEC_Vec v;
    FieldPlayer_GetWPos(Field_GetPlayer(field), &v);
    return v;
  }
  void Cell(Field *field, s32 *x, s32 *z) {
    s32 y;
    FieldPlayer_GetGPos(Field_GetPlayer(field), x, &y, z);
  }
  EventWork *Events() { return GameData_GetEventWork(GSYS_GetGameData(&sys_)); }
  bool Played(u16 se) { return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), se) != m2test::gSounds.end(); }
  bool vehicleShown_ = false;
};

// Whether `want` appears in `seen` in order, one after the other.
bool RunOf(const std::vector<VEC_Vec> &seen, const std::vector<VEC_Vec> &want) {
  for (size_t i = 0; i + want.size() <= seen.size(); i++)
    if (std::equal(want.begin(), want.end(), seen.begin() + (long)i, Same)) return true;
  return false;
}

// From (6, 5) facing the wall at (6, 4), rides 0 and 5 both start two
// cells ahead: the lower index takes him along curve 0 (12 frames, 256.0
// added on x and z) to its end cell (12, 3), not ride 5's (2, 2). The
// last frame gives way to the end cell in the same frame.
TEST_F(InsectZone, PushingAtALedgeRidesTheKitsCurveToItsEndCell) {
  Field *field = EnterZone(kGymZone, 6, 5, 0);
  ASSERT_NE(GymInsect_GetWork(field), nullptr);
  EXPECT_TRUE(GymInsect_IsRideAhead(&sys_, 0));
  EXPECT_FALSE(GymInsect_IsRideAhead(&sys_, 1)) << "facing away";
  m2test::gSounds.clear();
  ASSERT_TRUE(Push(KEY_UP));
  const std::vector<VEC_Vec> seen = RideToTheEnd(field);
  std::vector<VEC_Vec> curve;
  for (s32 f = 0; f < 11; f++) curve.push_back({(96 + 8 * f) * ONE, 0, 56 * ONE});
  curve.push_back(Centre(12, 3));
  EXPECT_TRUE(RunOf(seen, curve)) << "every frame of the curve in order, then the end cell";
  EXPECT_TRUE(Same(seen.back(), Centre(12, 3)));
  s32 x, z;
  Cell(field, &x, &z);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(z, 3);
  EXPECT_TRUE(Played(INSECT_SE_RIDE));
  EXPECT_FALSE(Played(kBumpSound)) << "a ride ahead takes the wall's bump sound";
  EXPECT_TRUE(vehicleShown_) << "scaled up after frame 0";
  EXPECT_TRUE(FieldExpObj_IsActorHidden(Field_GetExpObjSystem(field), 0, INSECT_VEHICLE)) << "hidden at the end";
  EXPECT_FALSE(Field_GetActorSystem(field)->flags & FLDACTSYS_MOVE_DISABLED) << "everyone moves again";
}

// Ride 1 plays curve 1 backwards, frames 5 down to 1, and with no end cell
// leaves the player where frame 1 put him.
TEST_F(InsectZone, ABackwardRideStopsAtFrameOneWhereTheCurveLeavesHim) {
  Field *field = EnterZone(kGymZone, 5, 10, 0);
  ASSERT_TRUE(Push(KEY_UP));
  const std::vector<VEC_Vec> seen = RideToTheEnd(field);
  std::vector<VEC_Vec> curve;
  for (s32 f = 5; f >= 1; f--) curve.push_back(Centre(10 + f, 8));
  EXPECT_TRUE(RunOf(seen, curve));
  EXPECT_TRUE(Same(seen.back(), Centre(11, 8)));
  EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [](const VEC_Vec &p) { return Same(p, Centre(10, 8)); }))
      << "frame 0 is never shown";
}

// A ride whose curve has no frames or lies past the archive does not
// start, and ride 8 waits for flag 265; pushing there bumps in place.
TEST_F(InsectZone, RidesWithoutACurveOrBeforeTheirFlagDoNotStart) {
  struct Case {
    const char *what;
    s32 x, z;
    u32 dir, key;
    bool bump;
  };
  for (const Case c : {Case{"a curve of 0 frames", 10, 15, 0, KEY_UP, false},
                       Case{"a curve past the archive", 7, 4, 2, KEY_LEFT, false},
                       Case{"ride 8 before flag 265", 5, 4, 3, KEY_RIGHT, true}}) {
    SCOPED_TRACE(c.what);
    Field *field = EnterZone(kGymZone, c.x, c.z, c.dir);
    ASSERT_NE(GymInsect_GetWork(field), nullptr);
    m2test::gSounds.clear();
    EXPECT_FALSE(Push(c.key));
    EXPECT_EQ(Played(kBumpSound), c.bump) << "the bump sounds only where no ride lies ahead";
    EXPECT_EQ(GymInsect_CheckRide(&sys_, c.dir), nullptr);
    s32 x, z;
    Cell(field, &x, &z);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(z, c.z);
    EXPECT_FALSE(Field_GetActorSystem(field)->flags & FLDACTSYS_MOVE_DISABLED);
    Leave(field);
  }
  EventWork_FlagSet(Events(), INSECT_FLAG_STEP);
  Field *field = EnterZone(kGymZone, 5, 4, 3);
  ASSERT_TRUE(Push(KEY_RIGHT)) << "ride 8 once the flag is set";
  RideToTheEnd(field);
  s32 x, z;
  Cell(field, &x, &z);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(z, 9);
}

// The gym zone loads its scene and fog; zone 488 only the extra-height
// areas, and its ride, from the wall cell itself, hides the player and
// puts him in shadow group 1 at its end cell.
TEST_F(InsectZone, Zone488HasTheAreasButNoSceneOrFogAndRidesFromTheCellAhead) {
  auto area0 = [](Field *field) {
    HeightExTable *t = FieldG3DMapper_GetHeightEx(Field_GetG3DMapper(field));
    return t && HeightEx_IsPointInAreaAt(21, 21, t, 0) && HeightEx_GetAreaHeight(0, t) == 32 * ONE;
  };
  Field *field = EnterZone(kGymZone, 6, 5, 0);
  EXPECT_TRUE(area0(field));
  EXPECT_NE(FieldExpObj_GetActorMatrixPtr(Field_GetExpObjSystem(field), 0, INSECT_EFFECT), nullptr);
  EXPECT_TRUE(FieldFog_IsEnabled(Field_GetFog(field)));
  EXPECT_EQ(FieldFog_GetDepthShift(Field_GetFog(field)), 6u);
  Leave(field);

  field = EnterZone(kAltZone, 6, 5, 1);
  ASSERT_NE(GymInsect_GetWork(field), nullptr);
  EXPECT_TRUE(area0(field));
  EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(Field_GetExpObjSystem(field), 0, INSECT_EFFECT), nullptr);
  EXPECT_FALSE(FieldFog_IsEnabled(Field_GetFog(field)));
  EXPECT_TRUE(GymInsect_IsRideAhead(&sys_, 0)) << "zone 488's rides take any direction";
  ASSERT_TRUE(Push(KEY_UP));
  RideToTheEnd(field);
  FieldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(field));
  EXPECT_TRUE(Same(PlayerPos(field), Centre(3, 3)));
  EXPECT_TRUE(IsActorHidden(actor));
  EXPECT_EQ(FldAct_GetShadowGroup(actor), 1u);
}

// Flag 265 shows switch object 0 in its end pose at load, object 1 in its
// first; playing object 1 unpauses its three animations and an object
// past the two does nothing. The effect shows before the player with its
// sound and hides when its animation has ended.
TEST_F(InsectZone, SwitchPosesFollowTheFlagsAndTheEffectHidesWhenDone) {
  EventWork_FlagSet(Events(), INSECT_FLAG_STEP);
  Field *field = EnterZone(kGymZone, 8, 8, 1);
  ASSERT_NE(GymInsect_GetWork(field), nullptr);
  FieldExpObj *set = Field_GetExpObjSystem(field);
  for (u32 k = 0; k < INSECT_SWITCH_ANIMATIONS; k++) {
    FieldExpObjAnm *a0 = FieldExpObj_GetAnmInfo(set, 0, 0, k), *a1 = FieldExpObj_GetAnmInfo(set, 0, 1, k);
    ASSERT_NE(a0, nullptr);
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(FieldExpObj_GetAnmFrame(set, 0, 0, k), FieldExpObjAnm_GetLastFrame(a0));
    EXPECT_EQ(FieldExpObj_GetAnmFrame(set, 0, 1, k), 0);
    EXPECT_TRUE(FieldExpObjAnm_IsPaused(a1));
  }
  QJL_G3DObjStatus *obj = FieldExpObj_GetActorMatrixPtr(set, 0, 1);
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(Same(obj->trans, Centre(3, 2)));
  GymInsect_PlayObject(field, 1);
  GymInsect_PlayObject(field, 5);
  for (u32 k = 0; k < INSECT_SWITCH_ANIMATIONS; k++) {
    EXPECT_FALSE(FieldExpObjAnm_IsPaused(FieldExpObj_GetAnmInfo(set, 0, 1, k)));
    EXPECT_TRUE(FieldExpObjAnm_IsPaused(FieldExpObj_GetAnmInfo(set, 0, 0, k)));
  }

  m2test::gSounds.clear();
  GymInsect_ShowEffect(field);
  EXPECT_TRUE(Played(INSECT_SE_EFFECT));
  EXPECT_FALSE(FieldExpObj_IsActorHidden(set, 0, INSECT_EFFECT));
  QJL_G3DObjStatus *effect = FieldExpObj_GetActorMatrixPtr(set, 0, INSECT_EFFECT);
  ASSERT_NE(effect, nullptr);
  const u32 face = FieldPlayer_GetFaceDir(Field_GetPlayer(field));
  ASSERT_LT(face, 4u);
  const s32 dx[4] = {0, 0, -2, 2}, dz[4] = {-2, 2, 0, 0};
  EXPECT_TRUE(Same(effect->trans, Centre(8 + dx[face], 8 + dz[face]))) << "two cells on where he faces, " << face;
  for (int i = 0; i < kPushFrames && !FieldExpObj_IsActorHidden(set, 0, INSECT_EFFECT); i++) Update();
  EXPECT_TRUE(FieldExpObj_IsActorHidden(set, 0, INSECT_EFFECT)) << "its 4 frames played";
  EXPECT_TRUE(FieldExpObjAnm_IsPaused(FieldExpObj_GetAnmInfo(set, 0, INSECT_EFFECT, 0)));
}

}  // namespace gym_insect_test

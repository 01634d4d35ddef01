// The statue gym through the real field and its zone's scripts: the stage
// by place and tier checks, moves along the kit's curves, the buttons and
// the gym heap.
#include "gym_zone_fixture.h"

#include "m2/gym_keslaeka.h"
#include "m2/respawn.h"
#include "m2/services.h"

namespace gym_keslaeka_test {

using namespace QZ_NS;

constexpr FX_fx32 ONE = 1 << 12;
constexpr u32 kZone = 310;
enum : u16 { kUp = 1, kDown = 2, kAcrossA = 3, kAcrossB = 4, kBadMove = 5, kButton0 = 6, kButton1 = 7, kButton5 = 8,
             kRefresh = 9, kFreeHeap = 10, kCreateHeap = 11 };

class StatueGym : public m2test::GymZone {
 protected:
  GymKeslaekaSave *Save() { return (GymKeslaekaSave *)UserWords(KESLAEKA_GIMMICK); }
  FX_fx32 StageFrame(Field *field) {
    return FieldExpObj_GetAnmFrame(Set(field), KESLAEKA_SLOT, KESLAEKA_STATUE, KESLAEKA_ANM_STAGE);
  }
  u32 StageBits() {
    u32 bits = 0;
    for (u32 i = 0; i < 4; i++) bits |= (u32)(Wk(0x4000 + i) & 1) << i;
    return bits;
  }
};

TEST_F(StatueGym, TheStageFollowsThePlaceAndTheTierChecks) {
  Field *field = EnterZone(kZone);
  ASSERT_NE(GymKeslaeka_GetWork(field), nullptr);
  EXPECT_EQ(Save()->tier, 0);
  EXPECT_EQ(Save()->column, 0) << "the zone change leaves the record (0, 0)";
  EXPECT_EQ(StageFrame(field), 0) << "stage entry 0";
  EventWork *ev = GameData_GetEventWork(GSYS_GetGameData(&sys_));
  // The kit's stage entry i is stage i: (tier, column 2) gives 6 tier + 4
  // + cleared.
  struct Case {
    u8 tier;
    u16 button;     // the tier's button work
    u32 trainer;    // a trainer beaten (0: none)
    u32 stage;
    u32 bits;       // works 0x4000-0x4003
  } cases[] = {
      {0, 0, 0, 4, 0xC},    {0, 2, 0, 4, 0xC},   {0, 0, 381, 4, 0xC}, {0, 2, 381, 5, 0x4},
      {1, 2, 383, 11, 0},   {2, 2, 384, 17, 0},  {2, 1, 385, 16, 0},  {3, 2, 0, 22, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "tier " << (int)c.tier << " button " << c.button << " trainer " << c.trainer);
    for (u32 w = 16591; w <= 16593; w++) Wk(w) = 0;
    for (u32 t = 381; t <= 385; t++) EventWork_FlagReset(ev, TRAINER_FLAG_BASE + t);
    Wk(16591 + (c.tier < 3 ? c.tier : 0)) = c.button;
    if (c.trainer) EventWork_FlagSet(ev, TRAINER_FLAG_BASE + c.trainer);
    Save()->tier = c.tier;
    Save()->column = 2;
    EXPECT_GE(Script(kRefresh), 0);
    EXPECT_EQ(GymKeslaeka_GetStage(ev, c.tier, 2), c.stage);
    EXPECT_EQ(StageBits(), c.bits);
  }
  // Stage 0 and stages past 8 clear all four.
  for (u32 stage : {0u, 9u, 23u}) {
    GymKeslaeka_SetVarsOfStage(1, ev);
    GymKeslaeka_SetVarsOfStage(stage, ev);
    EXPECT_EQ(StageBits(), 0u) << stage;
  }
}

TEST_F(StatueGym, AMoveCarriesThePlayerAlongItsCurveAndStoresTheNewPlace) {
  Field *field = EnterZone(kZone);
  ASSERT_NE(GymKeslaeka_GetWork(field), nullptr);
  Save()->column = 2;
  ASSERT_GE(Script(kUp), 20) << "twenty frames along curve 0";
  EXPECT_EQ(Save()->tier, 1);
  EXPECT_EQ(Save()->column, 2);
  const VEC_Vec p = PlayerPos(field);
  EXPECT_EQ(p.x, 20 * ONE) << "the curve's frame 20 (x = frame) plus object 0's offset";
  EXPECT_EQ(p.y, ONE);
  EXPECT_EQ(StageFrame(field), 6 * ONE + 4 * ONE) << "tier 1, column 2, not cleared";
  // The statue's frame at the end is stored for every object.
  EXPECT_GE(Save()->frame[0], 20 * ONE) << "the statue played along the move";
  for (u32 i = 1; i < KESLAEKA_OBJECTS; i++) EXPECT_EQ(Save()->frame[i], Save()->frame[0]) << "object " << i;
  // Down: the backward row plays the statue at -1.0 a frame.
  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, kDown, nullptr));
  Frames(6);
  FieldExpObjAnm *anm = GymKeslaeka_GetAnm(GymKeslaeka_GetWork(field), KESLAEKA_STATUE, 0);
  ASSERT_NE(anm, nullptr);
  EXPECT_EQ(anm->frameStep, -ONE);
  EXPECT_LT(FieldExpObj_GetAnmFrame(Set(field), KESLAEKA_SLOT, KESLAEKA_STATUE, 0), 20 * ONE);
  for (int i = 0; i < m2test::kGymEventFrames && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
  EXPECT_EQ(Save()->tier, 0);
  EXPECT_EQ(PlayerPos(field).x, 0);
}

TEST_F(StatueGym, MovesAcrossToggleTheColumnsAndBadMovesDoNothing) {
  Field *field = EnterZone(kZone);
  ASSERT_NE(GymKeslaeka_GetWork(field), nullptr);
  struct Case {
    u16 script;
    u8 from, to;
  } cases[] = {{kAcrossA, 0, 2}, {kAcrossA, 2, 0}, {kAcrossA, 1, 2}, {kAcrossB, 2, 1}, {kAcrossB, 1, 2}};
  for (const Case &c : cases) {
    Save()->column = c.from;
    EXPECT_GE(Script(c.script), 10);
    EXPECT_EQ(Save()->column, c.to) << "script " << c.script << " from " << (int)c.from;
  }
  Save()->column = 2;
  EXPECT_GE(Script(kBadMove), 0) << "direction 4 makes no event";
  EXPECT_EQ(Save()->column, 2);
  // Tier 1's moves across name a curve file past the table: no move.
  Save()->tier = 1;
  EXPECT_GE(Script(kAcrossA), 0);
  EXPECT_EQ(Save()->column, 2);
  EXPECT_EQ(Save()->tier, 1);
  // Without the gym heap no move starts; with it again it does.
  Save()->tier = 0;
  EXPECT_GE(Script(kFreeHeap), 0);
  EXPECT_EQ(GymKeslaeka_GetWork(field)->heapExists, 0u);
  EXPECT_GE(Script(kUp), 0);
  EXPECT_EQ(Save()->tier, 0);
  EXPECT_GE(Script(kCreateHeap), 0);
  EXPECT_GE(Script(kUp), 20);
  EXPECT_EQ(Save()->tier, 1);
}

TEST_F(StatueGym, ButtonsSetTheirWorkAndAMovePressesAPendingOne) {
  Field *field = EnterZone(kZone);
  ASSERT_NE(GymKeslaeka_GetWork(field), nullptr);
  const int shortPress = Script(kButton0);
  EXPECT_GE(shortPress, 16);
  EXPECT_EQ(Wk(16591), 2);
  EXPECT_GE(Script(kButton1), shortPress + 4) << "the long form";
  EXPECT_EQ(Wk(16592), 2);
  for (u32 w = 16591; w <= 16593; w++) Wk(w) = 0;
  EXPECT_GE(Script(kButton5), 20);
  for (u32 w = 16591; w <= 16596; w++) EXPECT_EQ(Wk(w), 0) << "button 5 changes no work";
  // Work 16593 at 1: the end of a move presses button 2 by itself.
  Wk(16593) = 1;
  EXPECT_GE(Script(kUp), 20 + 20);
  EXPECT_EQ(Wk(16593), 2);
}

TEST_F(StatueGym, ASavedPlaceOrFramePastItsRangeReadsTheFreshGym) {
  Field *field = EnterZone(kZone);
  ASSERT_NE(GymKeslaeka_GetWork(field), nullptr);
  Save()->tier = 7;
  Save()->column = 1;
  Save()->frame[1] = 5000 * ONE;
  field = Reload(field);
  ASSERT_NE(GymKeslaeka_GetWork(field), nullptr);
  EXPECT_EQ(Save()->tier, 0);
  EXPECT_EQ(Save()->column, 2);
  EXPECT_EQ(FieldExpObj_GetAnmFrame(Set(field), KESLAEKA_SLOT, 1, 0), 0);
  // A stored frame inside the animations comes back on every animation.
  Save()->frame[2] = 7 * ONE;
  field = Reload(field);
  for (u32 a = 0; a < 3; a++) EXPECT_EQ(FieldExpObj_GetAnmFrame(Set(field), KESLAEKA_SLOT, 2, a), 7 * ONE);
}

}  // namespace gym_keslaeka_test

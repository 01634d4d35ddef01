// The scene-model gimmicks through the real field: the kit's zones 546-556
// prepare their models from flags and saved words, and the script and
// event operations show and play them.
#include "gym_zone_fixture.h"

#include "m2/event_work.h"
#include "m2/league_lift.h"
#include "m2/scene_model_gimmicks.h"
#include "m2/scrcmd_map_events.h"

namespace scene_model_gimmicks_test {

using namespace QZ_NS;

enum : u32 { kStatue = 546, kLift = 548, kOszwick = 550, kRoglife = 552, kRuins = 554, kCenter = 556 };

class SceneModels : public m2test::GymZone {
 protected:
  FieldExpObjAnm *Anm(Field *f, u32 model, u32 anm) { return FieldExpObj_GetAnmInfo(Set(f), 0, model, anm); }
  bool Bound(Field *f, u32 model, u32 anm) { return Anm(f, model, anm) && Anm(f, model, anm)->bound; }
  bool Hidden(Field *f, u32 model) { return FieldExpObj_IsActorHidden(Set(f), 0, model); }
};

// Flags 2409 and 2407 only: models 2 and 4 bind their second animation,
// 3 and 5 their first; models 0 and 1 want all four flags.
TEST_F(SceneModels, TheStatuesTakeTheirAnimationsFromTheFlags) {
  EventWork *events = GameData_GetEventWork(GSYS_GetGameData(&sys_));
  EventWork_FlagSet(events, 2409);
  EventWork_FlagSet(events, 2407);
  Field *field = EnterZone(kStatue);
  EXPECT_TRUE(Bound(field, 2, 1) && Bound(field, 4, 1));
  EXPECT_TRUE(Bound(field, 3, 0) && Bound(field, 5, 0));
  EXPECT_FALSE(Bound(field, 3, 1) || Bound(field, 5, 1));
  EXPECT_FALSE(Bound(field, 0, 0) || Bound(field, 1, 0));
}

// The arrival model is done only once both its animations have finished.
TEST_F(SceneModels, TheLiftsArrivalModelIsDoneWhenBothAnimationsEnd) {
  Field *field = EnterZone(kLift);
  EXPECT_TRUE(Hidden(field, 1));
  EXPECT_FALSE(Bound(field, 0, 0));
  GimmickLeagueLift_PlayArrivalModel(field);
  GimmickLeagueLift_PlayLiftAnim(field);
  EXPECT_FALSE(Hidden(field, 1));
  Anm(field, 1, 1)->frameStep = 0;  // the second one held back
  Frames(1);
  EXPECT_FALSE(GimmickLeagueLift_IsArrivalModelDone(field));
  Frames(8);
  EXPECT_TRUE(FieldExpObjAnm_IsPlaybackFinished(Anm(field, 1, 0)));
  EXPECT_FALSE(GimmickLeagueLift_IsArrivalModelDone(field));
  EXPECT_TRUE(GimmickLeagueLift_IsLiftAnimDone(field));
  Anm(field, 1, 1)->frameStep = 1 << 12;
  Frames(8);
  EXPECT_TRUE(GimmickLeagueLift_IsArrivalModelDone(field));
  GimmickLeagueLift_HideArrivalModel(field);
  EXPECT_TRUE(Hidden(field, 1));
  EXPECT_FALSE(Bound(field, 1, 0) || Bound(field, 1, 1));
}

// Stage 2 shows model 4 alone; a stage of 3 shows nothing.
TEST_F(SceneModels, OszwicksStageWordChoosesItsModels) {
  for (u32 stage : {2u, 3u}) {
    SCOPED_TRACE(stage);
    Field *field = EnterZone(kOszwick);
    ((u32 *)UserWords(OSZWICK_GIMMICK))[OSZWICK_STAGE_WORD] = stage;
    field = Reload(field);
    for (u32 m = 0; m < OSZWICK_MODELS; m++) EXPECT_EQ(Hidden(field, m), !(stage == 2 && m == 4)) << "model " << m;
    Leave(field);
  }
}

// Show (3) shows model 4 alone; play (0) runs model 0's animation
// backwards.
TEST_F(SceneModels, TheRuinsShowOneModelAndPlayBackwards) {
  Field *field = EnterZone(kRuins);
  EXPECT_FALSE(Hidden(field, 4));
  EXPECT_TRUE(Hidden(field, 1) && Hidden(field, 2) && Hidden(field, 3));
  UndergroundRuins_ShowModel(&sys_, 0);
  EXPECT_FALSE(Hidden(field, 1));
  EXPECT_TRUE(Hidden(field, 4));
  UndergroundRuins_ShowModel(&sys_, 3);
  EXPECT_FALSE(Hidden(field, 4));
  EXPECT_TRUE(Hidden(field, 1));
  UndergroundRuins_SetAnmEnd(&sys_, 1);
  EXPECT_EQ(FieldExpObj_GetAnmFrame(Set(field), 0, 0, 0), FieldExpObjAnm_GetLastFrame(Anm(field, 0, 0)));
  UndergroundRuins_PlayAnm(&sys_, 0);
  EXPECT_EQ(Anm(field, 0, 0)->frameStep, -(1 << 12));
  EXPECT_FALSE(Anm(field, 0, 0)->paused);
}

// The league centre loads its picture in its first frame unasked; Roglife
// loads it once for two requests, on the next frame.
TEST_F(SceneModels, BackgroundsLoadOnTheFrameAfterTheirCause) {
  Field *field = EnterZone(kCenter);
  auto *centre = (LeagueCenterWork *)Field_GetGimmickWorkBlock(field, 1);
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(centre->bgLoaded, 1u) << "the field's first frames load it";
  LeagueCenter_PlayModel(&sys_);
  EXPECT_TRUE(Bound(field, 0, 2) && Anm(field, 0, 2)->looped);
  Leave(field);

  field = EnterZone(kRoglife);
  auto *city = (RoglifeCityWork *)Field_GetGimmickWorkBlock(field, 1);
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->bgLoaded, 0u);
  RoglifeCity_RequestBG(&sys_);
  RoglifeCity_RequestBG(&sys_);
  EXPECT_EQ(city->bgRequested, 1u);
  Frames(1);
  EXPECT_EQ(city->bgRequested, 0u);
  EXPECT_EQ(city->bgLoaded, 1u);
  RoglifeCity_PlaySeasonModel(&sys_);
  const u32 season = GameData_GetSeason(GSYS_GetGameData(&sys_));
  EXPECT_FALSE(Hidden(field, season));
}

}  // namespace scene_model_gimmicks_test

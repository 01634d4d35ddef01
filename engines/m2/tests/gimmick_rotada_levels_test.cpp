// The festival levels in the kit's zone 606 through the real field: the
// own player's markers by its level steps, the standing effect, and the
// strip effect that plays once until the player reaches the strip's end.
#include "gym_zone_fixture.h"

#include "m2/field_exp_obj.h"
#include "m2/field_fest_mission.h"
#include "m2/field_player.h"
#include "m2/game_data.h"
#include "m2/gimmick_rotada_levels.h"
#include "m2/pass_power.h"

namespace gimmick_rotada_levels_test {

using namespace QZ_NS;

constexpr u32 kZone = 606;

TEST(RotadaLevelSteps, SixLevelsAStepUpToTheFifth) {
  struct Case {
    u16 level;
    u32 step;
  } cases[] = {{0, 0}, {5, 0}, {6, 1}, {17, 2}, {23, 3}, {24, 4}, {99, 4}, {0xFFFF, 4}};
  for (const Case &c : cases) EXPECT_EQ(GetLevelSteps(c.level), c.step) << c.level;
}

class RotadaLevels : public m2test::GymZone {
 protected:
  bool Shown(Field *f, u32 model) { return !FieldExpObj_IsActorHidden(Set(f), 0, model); }
  FieldExpObjAnm *Anm(Field *f, u32 model, u32 anm) { return FieldExpObj_GetAnmInfo(Set(f), 0, model, anm); }
  void Stand(Field *f, FX_fx32 x, FX_fx32 z) {
    VEC_Vec p = PlayerPos(f);
    p.x = x;
    p.z = z;
    FieldPlayer_SetWPos(Field_GetPlayer(f), &p);
    Frames(1);
  }
  // The strip effect has just been started: its animation not yet over.
  bool StripPlaying(Field *f) { return Anm(f, 11, 0)->bound && !FieldExpObjAnm_IsPlaybackFinished(Anm(f, 11, 0)); }
};

TEST_F(RotadaLevels, TheOwnMarkersStandOnTheFirstLaneAndTheStripPlaysOncePerWalk) {
  Field *field = EnterZone(kZone);
  ASSERT_NE(Field_GetGimmickWorkBlock(field, 0), nullptr);
  const u8 *levels = GameData_GetMyPassPowerLevels(GSYS_GetGameData(&sys_));
  const u32 m = GetLevelSteps((u16)PassPowerLevel_GetMorvane(levels));
  const u32 l = GetLevelSteps((u16)PassPowerLevel_GetLunvane(levels));
  for (u32 model = 0; model < 10; model++) EXPECT_EQ(Shown(field, model), model == m || model == 5 + l) << model;
  EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(Set(field), 0, m)->trans.x, 0x1F8000) << "lane 0";
  EXPECT_TRUE(Shown(field, 10));
  EXPECT_TRUE(Anm(field, 10, 0)->looped && Anm(field, 10, 1)->looped);
  EXPECT_FALSE(Shown(field, 11));

  Stand(field, 0x1F8000, 0x230000);
  EXPECT_TRUE(Shown(field, 11));
  EXPECT_TRUE(StripPlaying(field));
  Frames(8);
  EXPECT_FALSE(StripPlaying(field));
  Stand(field, 0x208000, 0x230000);  // off sideways
  Stand(field, 0x1F8000, 0x230000);  // and back on
  EXPECT_FALSE(StripPlaying(field)) << "not replayed before the strip's end";
  Stand(field, 0x1F8000, 0x248000);  // the end
  Stand(field, 0x1F8000, 0x228000);
  EXPECT_TRUE(StripPlaying(field)) << "replayed after the end";

  GimmickRotadaLevels_PlayStartEffect(&sys_);
  EXPECT_TRUE(Shown(field, 12));
  EXPECT_TRUE(Anm(field, 12, 2)->looped && !Anm(field, 12, 0)->looped);
  GimmickRotadaLevels_PlayLeaveEffect(&sys_);
  EXPECT_TRUE(Shown(field, 13));
  Leave(field);
}

}  // namespace gimmick_rotada_levels_test

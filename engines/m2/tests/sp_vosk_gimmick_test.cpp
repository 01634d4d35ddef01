// The special creature's effect models in the kit's zone 610 (gimmick A)
// through the real field: the jump's arc and what each kind leaves shown,
// the appearance, and the waits on its animation.
#include "gym_zone_fixture.h"

#include "m2/field_exp_obj.h"
#include "m2/scrcmd_map_events.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/sp_vosk_gimmick.h"

namespace sp_vosk_gimmick_test {

using namespace QZ_NS;

constexpr u32 kZone = 610;

class SpVoskModels : public m2test::GymZone {
 protected:
  bool Shown(Field *f, u32 model) { return !FieldExpObj_IsActorHidden(Set(f), 0, model); }
  VEC_Vec At(Field *f, u32 model) { return FieldExpObj_GetActorMatrixPtr(Set(f), 0, model)->trans; }
  int RunEvent(GameEvent *event) {
    if (!event) return -2;
    GSYS_SetNowEvent(&sys_, event);
    for (int i = 0; i < m2test::kGymEventFrames; i++) {
      if (!GSYS_CheckNowEvent(&sys_)) return i;
      Frames(1);
    }
    return -1;
  }
};

TEST_F(SpVoskModels, AJumpEndsOnItsEndAndOnlyKindOneHidesItsModel) {
  Field *field = EnterZone(kZone);
  EXPECT_FALSE(Shown(field, 0));
  EXPECT_FALSE(Shown(field, 1));
  const VEC_Vec start{0x10000, 0, 0x10000}, end{0x50000, 0x10000, 0x30000};
  struct Case {
    u32 kind, frames, model;
    bool shown;
  } cases[] = {{0, 6, 0, true}, {1, 6, 1, false}, {2, 6, 1, true}, {2, 1, 1, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.frames);
    EXPECT_GE(RunEvent(SpVoskEvent_CreateJump(&sys_, c.kind, &start, &end, 0x20000, c.frames)), 0);
    const VEC_Vec p = At(field, c.model);
    EXPECT_EQ(p.x, end.x);
    EXPECT_EQ(p.y, end.y) << "no rise on the last frame";
    EXPECT_EQ(p.z, end.z);
    EXPECT_EQ(Shown(field, c.model), c.shown);
  }
  Leave(field);
}

TEST_F(SpVoskModels, TheAppearanceAndTheWaitsOnItsAnimation) {
  Field *field = EnterZone(kZone);
  const VEC_Vec pos{0x20000, 0, 0x40000};
  SpVoskEvent_Appear(&sys_, 0, &pos);
  EXPECT_TRUE(Shown(field, 0));
  EXPECT_FALSE(Shown(field, 1));
  EXPECT_EQ(At(field, 0).x, pos.x);
  EXPECT_GE(RunEvent(SpVoskEvent_CreateWaitFrame(&sys_, 0)), 0);
  EXPECT_GE(FieldExpObj_GetAnmFrame(Set(field), 0, 0, 0), 0x5000);
  EXPECT_LT(FieldExpObj_GetAnmFrame(Set(field), 0, 0, 0), 0x8000) << "frame 5 ends it";
  SpVoskEvent_Appear(&sys_, 1, &pos);
  EXPECT_TRUE(Shown(field, 1));
  EXPECT_GE(RunEvent(SpVoskEvent_CreateWaitFrame(&sys_, 1)), 0);
  EXPECT_GE(FieldExpObj_GetAnmFrame(Set(field), 0, 1, 0), 0x22000);
  EXPECT_LT(FieldExpObj_GetAnmFrame(Set(field), 0, 1, 0), 0x25000) << "frame 34 ends it";
  EXPECT_GE(RunEvent(SpVoskEvent_CreateWaitAnimEnd(&sys_, 1)), 0);
  EXPECT_TRUE(FieldExpObjAnm_IsPlaybackFinished(FieldExpObj_GetAnmInfo(Set(field), 0, 1, 0)));
  Leave(field);
  // Outside the gimmick's zone nothing is made.
  field = EnterZone(kZone - 1);  // the town's model
  EXPECT_EQ(SpVoskEvent_CreateJump(&sys_, 0, &pos, &pos, 0, 4), nullptr);
  EXPECT_EQ(SpVoskEvent_CreateWaitFrame(&sys_, 0), nullptr);
  Leave(field);
}

// Gimmick D's staged effect: model 2 first, then models 5, 3 and 4 in turn
// after the 61-frame wait, their finale together after 21 more frames, and
// the three hidden at its end.
TEST_F(SpVoskModels, TheStagedEffectRunsItsPartsInTurnAndHidesThem) {
  Field *field = EnterZone(kZone + 1);
  for (u32 m = 0; m < 6; m++) {
    EXPECT_FALSE(Shown(field, m)) << m;
    EXPECT_EQ(At(field, m).x, (FX_fx32)(m << 16)) << m;
  }
  GameEvent *form = SpVoskGimmick_CallFormEvent(&sys_);
  ASSERT_NE(form, nullptr);
  GSYS_SetNowEvent(&sys_, form);
  int frames = 0, shown5 = -1, shown3 = -1;
  for (; GSYS_CheckNowEvent(&sys_) && frames < m2test::kGymEventFrames; frames++) {
    Frames(1);
    if (shown5 < 0 && Shown(field, 5)) shown5 = frames;
    if (shown3 < 0 && Shown(field, 3)) shown3 = frames;
  }
  ASSERT_LT(frames, m2test::kGymEventFrames);
  EXPECT_GE(shown5, 30) << "after the wait of 61 event steps";
  EXPECT_GT(shown3, shown5) << "model 3 after model 5";
  EXPECT_GT(frames, shown3 + 10) << "the finale waits 21 steps";
  EXPECT_TRUE(Shown(field, 2));
  for (u32 m : {3u, 4u, 5u}) EXPECT_FALSE(Shown(field, m)) << m;
  SpVoskGimmick_HideActor2(&sys_);
  EXPECT_FALSE(Shown(field, 2));
  EXPECT_FALSE(FieldExpObj_GetAnmInfo(Set(field), 0, 2, 0)->bound);
  Leave(field);
}

}  // namespace sp_vosk_gimmick_test

// The scripted scene effects through the real field: Naskiar's splash and
// an actor's leap onto a tile, GC6's models, their sound schedules and an
// actor's hover, in the kit's zones 558 and 560 with actor 0 on (6, 6).
#include <algorithm>

#include "gym_zone_fixture.h"
#include "m2_test.h"

#include "m2/field_actor.h"
#include "m2/field_task.h"
#include "m2/scene_effects.h"
#include "m2/scrcmd_map_events.h"

namespace scene_effects_test {

using namespace QZ_NS;

constexpr u32 kNaskiar = 558, kGC6 = 560;
constexpr FX_fx32 ONE = 1 << 12;

class SceneEffects : public m2test::GymZone {
 protected:
  bool Hidden(Field *f, u32 model) { return FieldExpObj_IsActorHidden(Set(f), 0, model); }
  int Count(u16 se) { return (int)std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se); }
  FieldActor *Actor(Field *f, u16 id) { return FindFieldActor(Field_GetActorSystem(f), id); }
};

// The arc ends level with its start, 80 units under the tile's ground: the
// actor lands on the tile's centre in the first frame after the arc. A
// missing actor starts nothing.
TEST_F(SceneEffects, AnActorLeapsOntoTheTileAndAMissingOneStartsNothing) {
  Field *field = EnterZone(kNaskiar);
  FieldActor *actor = Actor(field, 0);
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(GimmickNaskiar_CreateJumpEvent(&sys_, 99, 8, 8), nullptr);
  m2test::gSounds.clear();
  GameEvent *event = GimmickNaskiar_CreateJumpEvent(&sys_, 0, 8, 8);
  ASSERT_NE(event, nullptr);
  auto *e = (NaskiarJumpData *)GameEvent_GetData(event);
  EXPECT_EQ(e->start.y, -0x50000);
  EXPECT_EQ(e->target.x, 8 * 65536 + 32768);
  GSYS_SetNowEvent(&sys_, event);
  int frames = 0;
  for (; frames < 200 && GSYS_CheckNowEvent(&sys_); frames++) Frames(1);
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  VEC_Vec pos;
  CopyActorWPos(actor, &pos);
  EXPECT_EQ(pos.x, 8 * 65536 + 32768);
  EXPECT_EQ(pos.z, 8 * 65536 + 32768);
  EXPECT_EQ(pos.y, 0) << "on the ground, not lowered frame by frame";
  EXPECT_EQ(Count(SE_NASKIAR_LAND), 1);
}

TEST_F(SceneEffects, TheSplashPlaysAtTheTilesCorner) {
  Field *field = EnterZone(kNaskiar);
  EXPECT_TRUE(Hidden(field, 0));
  m2test::gSounds.clear();
  GimmickNaskiar_ShowSplash(&sys_, 3, 1, 5);
  EXPECT_FALSE(Hidden(field, 0));
  const VEC_Vec t = FieldExpObj_GetActorMatrixPtr(Set(field), 0, 0)->trans;
  EXPECT_EQ(t.x, 3 * 65536);
  EXPECT_EQ(t.y, 65536);
  EXPECT_EQ(t.z, 5 * 65536);
  EXPECT_EQ(Count(SE_NASKIAR_SPLASH), 1);
}

// Schedule 1 sounds its last cue at frame 498 and ends after frame 500;
// schedule 2 started during it counts from 0 again. Showing models 0 and 1
// leaves 2 and 3 alone.
TEST_F(SceneEffects, GC6sSchedulesAndModels) {
  Field *field = EnterZone(kGC6);
  auto *w = (GC6Work *)Field_GetGimmickWorkBlock(field, 1);
  ASSERT_NE(w, nullptr);
  GimmickGC6_ShowModel01(&sys_, 0);
  EXPECT_FALSE(Hidden(field, 0));
  EXPECT_TRUE(Hidden(field, 1) && Hidden(field, 2) && Hidden(field, 3));
  m2test::gSounds.clear();
  GimmickGC6_PlayModel01(&sys_, 0);
  for (int i = 0; i < 500; i++) GimmickGC6_Update(field);
  EXPECT_EQ(w->schedule, 1u);
  for (u16 se : {2287, 2288, 2289, 2290, 2291, 2292}) EXPECT_EQ(Count(se), 1) << se;
  GimmickGC6_Update(field);
  EXPECT_EQ(w->schedule, 0u) << "ended after frame 500";

  GimmickGC6_PlayModel01(&sys_, 0);
  for (int i = 0; i < 3; i++) GimmickGC6_Update(field);
  GimmickGC6_PlayModel01(&sys_, 1);
  EXPECT_EQ(w->schedule, 2u);
  EXPECT_EQ(w->frame, 0u);
  m2test::gSounds.clear();
  for (int i = 0; i < 5; i++) GimmickGC6_Update(field);
  EXPECT_EQ(Count(2301), 0);
  GimmickGC6_Update(field);
  EXPECT_EQ(Count(2301), 1) << "frame 5 of its own count";
}

// The hover floats the actor 13.5 units up, within 3 units either way,
// and ends with the actor.
TEST_F(SceneEffects, TheHoverBobsTheActorUntilItIsGone) {
  Field *field = EnterZone(kGC6);
  FieldActor *actor = Actor(field, 0);
  ASSERT_NE(actor, nullptr);
  GimmickGC6_CallStartHover(&sys_, 0);
  FX_fx32 low = 1 << 30, high = -(1 << 30);
  for (int i = 0; i < 40; i++) {
    Frames(1);
    VEC_Vec o;
    FldAct_GetOuterDrawOffset(actor, &o);
    low = std::min(low, o.y);
    high = std::max(high, o.y);
  }
  EXPECT_GE(low, 0xD800 - 3 * ONE);
  EXPECT_LE(high, 0xD800 + 3 * ONE);
  EXPECT_GT(high - low, 5 * ONE) << "a full bob in 35 frames";
  DeleteActor(actor);
  Frames(2);
  EXPECT_TRUE(FieldTaskManager_IsIdle(Field_GetTaskManager(field)));
}

}  // namespace scene_effects_test

// The weather task's services on the kit field's spare task: the particle
// ring, the spawner's ramp, pre-warming, wrapped positions, the camera
// scroll and the two-leg fog change of a cross-fade.
#include <map>
#include <vector>

#include "kit_field_fixture.h"

#include "m2/cl_act.h"
#include "m2/field_camera.h"
#include "m2/field_fog.h"
#include "m2/field_light.h"
#include "m2/field_weather.h"
#include "m2/fieldmap.h"
#include "m2/weather_task.h"
#include "m2/g3d_camera.h"

namespace weather_task_test {

using namespace QZ_NS;

std::map<WeatherParticle *, u32> gMoves;
std::vector<std::pair<u32, s32>> gAdds;  // (frame, amount)
u32 gFrame = 0;
WeatherParticle *gRemoveOnMove = nullptr;

void Move(WeatherParticle *p) {
  gMoves[p]++;
  if (p == gRemoveOnMove) WeatherTask_RemoveParticle(p->task, p);
}
void Record(WeatherTask *, s32 amount, HeapID) { gAdds.push_back({gFrame, amount}); }
void AddN(WeatherTask *t, s32 amount, HeapID) {
  for (s32 i = 0; i < amount && WeatherTask_AddParticle(t); i++) {
  }
}

class WeatherTaskServices : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    gMoves.clear();
    gAdds.clear();
    gFrame = 0;
    gRemoveOnMove = nullptr;
    Open(0, 4, 4);
    weather_ = Field_GetWeatherSystem(field_);
    ASSERT_NE(weather_, nullptr);
    task_ = weather_->tasks[1];
    desc_ = {};
    desc_.archive = 63;  // the kit's drop
    desc_.hasParticles = 1;
    desc_.plttMember = 1;
    desc_.cellMember = 2;
    desc_.animMember = 3;
    desc_.workSize = 16;
    desc_.move = Move;
    WeatherTask_Start(task_, &desc_, 0, FALSE, WEATHER_APPLY_OWN, TRUE, FIELD_WEATHER_HEAP);
    for (u32 i = 0; i < 4; i++) WeatherTask_Update(task_, FIELD_WEATHER_HEAP);
    ASSERT_EQ(task_->state, WEATHER_STATE_MAIN);
  }
  std::vector<WeatherParticle *> Ring() const {
    std::vector<WeatherParticle *> r;
    WeatherParticle *p = task_->head;
    for (u32 i = 0; p && i < 40; i++, p = p->next) {
      r.push_back(p);
      if (p->next == task_->head) break;
    }
    return r;
  }
  FieldWeather *weather_ = nullptr;
  WeatherTask *task_ = nullptr;
  WeatherDesc desc_;
};

TEST_F(WeatherTaskServices, TheRingTakesSlotsInOrderShowsThemAndUnlinksOnRemoval) {
  WeatherParticle *first = WeatherTask_AddParticle(task_);
  ASSERT_EQ(first, &task_->particles[0]);
  EXPECT_TRUE(ClActor_IsVisible(first->actor));  // also the one into an empty list
  EXPECT_EQ(first->next, first);
  for (u32 i = 1; i < WEATHER_PARTICLES; i++) ASSERT_EQ(WeatherTask_AddParticle(task_), &task_->particles[i]);
  EXPECT_EQ(WeatherTask_AddParticle(task_), nullptr);  // all 32 in use
  EXPECT_EQ(WeatherTask_GetParticleCount(task_), WEATHER_PARTICLES);
  // The head leaves: its next is the head; a freed slot is the first taken again.
  WeatherTask_RemoveParticle(task_, &task_->particles[0]);
  WeatherTask_RemoveParticle(task_, &task_->particles[5]);
  WeatherTask_RemoveParticle(task_, &task_->particles[5]);  // already free: nothing
  EXPECT_EQ(task_->head, &task_->particles[1]);
  EXPECT_EQ(WeatherTask_GetParticleCount(task_), WEATHER_PARTICLES - 2);
  EXPECT_FALSE(ClActor_IsVisible(task_->particles[5].actor));
  EXPECT_EQ(task_->particles[5].prev, nullptr);
  EXPECT_EQ(WeatherTask_AddParticle(task_), &task_->particles[0]);
  std::vector<WeatherParticle *> ring = Ring();
  ASSERT_EQ(ring.size(), WEATHER_PARTICLES - 1);
  EXPECT_EQ(ring.back(), &task_->particles[0]);  // appended at the end
  for (WeatherParticle *p : ring) EXPECT_EQ(p->next->prev, p);
  // A frame of the main state moves each once, also past one that removes itself.
  gRemoveOnMove = &task_->particles[3];
  WeatherTask_Update(task_, FIELD_WEATHER_HEAP);
  for (WeatherParticle *p : ring) EXPECT_EQ(gMoves[p], 1u);
  EXPECT_EQ(task_->head, &task_->particles[1]);
  EXPECT_EQ(Ring().size(), WEATHER_PARTICLES - 2);
  // A head that removes itself does not end the walk: every other one still moves.
  gMoves.clear();
  gRemoveOnMove = &task_->particles[1];
  WeatherTask_Update(task_, FIELD_WEATHER_HEAP);
  EXPECT_EQ(gMoves.size(), WEATHER_PARTICLES - 2);
  EXPECT_EQ(task_->head, &task_->particles[2]);
  // The last one alone, then none.
  while (task_->head) WeatherTask_RemoveParticle(task_, task_->head);
  EXPECT_EQ(WeatherTask_GetParticleCount(task_), 0u);
}

TEST_F(WeatherTaskServices, TheSpawnerRampsAndReportsItsIntervalDone) {
  // Rain's fade-in: amount 1 every 8 frames, then 4, then 0, the amount to 2.
  WeatherTask_SetupSpawner(task_, 1, 8, 2, 0, -4, 2, 1, Record);
  std::vector<u32> doneFrom;
  for (gFrame = 1; gFrame <= 15; gFrame++)
    if (WeatherTask_StepSpawner(task_, FIELD_WEATHER_HEAP)) doneFrom.push_back(gFrame);
  EXPECT_EQ(gAdds, (std::vector<std::pair<u32, s32>>{{1, 1}, {9, 1}, {13, 2}, {14, 2}, {15, 2}}));
  ASSERT_FALSE(doneFrom.empty());
  EXPECT_EQ(doneFrom.front(), 10u);
  // Retargeted to none: the amount steps down to 0 and the interval up to 8.
  WeatherTask_RetargetSpawner(task_, 0, 8, 4, -1);
  gAdds.clear();
  for (gFrame = 1; gFrame <= 24; gFrame++) WeatherTask_StepSpawner(task_, FIELD_WEATHER_HEAP);
  EXPECT_EQ(gAdds, (std::vector<std::pair<u32, s32>>{{1, 2}, {2, 2}, {6, 1}, {14, 1}, {22, 0}}));
  EXPECT_EQ(task_->spawner.interval, 8);
  // The main stage's timer never ramps; interval 0 fires every frame.
  WeatherTask_SetupSpawner(task_, 3, 0, 3, 0, 0, 1, 0, Record);
  gAdds.clear();
  u32 fired = 0;
  for (gFrame = 1; gFrame <= 3; gFrame++) fired += WeatherTask_StepSpawnTimer(task_, FIELD_WEATHER_HEAP);
  EXPECT_EQ(fired, 3u);
  EXPECT_EQ(gAdds, (std::vector<std::pair<u32, s32>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(WeatherTaskServices, PrewarmingMovesLaterParticlesFurther) {
  WeatherTask_PrewarmParticles(task_, AddN, 7, 2, 3, FIELD_WEATHER_HEAP);
  const std::vector<WeatherParticle *> ring = Ring();
  ASSERT_EQ(ring.size(), 7u);
  // Positions 0-2 still; the steps grow after positions 2 and 4 (not 0).
  const u32 expected[7] = {0, 0, 0, 3, 3, 6, 6};
  for (u32 i = 0; i < 7; i++) EXPECT_EQ(gMoves[ring[i]], expected[i]) << i;
  // A particle that removes itself stops its own moves, not the walk.
  while (task_->head) WeatherTask_RemoveParticle(task_, task_->head);
  gMoves.clear();
  gRemoveOnMove = &task_->particles[4];
  WeatherTask_PrewarmParticles(task_, AddN, 7, 2, 3, FIELD_WEATHER_HEAP);
  EXPECT_EQ(gMoves[&task_->particles[4]], 1u);
  EXPECT_EQ(gMoves[&task_->particles[6]], 6u);
}

TEST_F(WeatherTaskServices, WrappedPositionsAndTheShift) {
  WeatherParticle *p = WeatherTask_AddParticle(task_);
  struct {
    s32 x, y;
    s16 wx, wy;
  } cases[] = {{320, 256, 320, 256}, {321, 257, 1, 1},     {-64, -64, -64, -64},
               {-65, -65, 255, 191}, {700, 600, 60, 88},   {10, -20, 10, -20}};
  for (auto c : cases) {
    WeatherTask_SetParticlePosWrapped(p, c.x, c.y);
    s16 x, y;
    WeatherTask_GetParticlePos(p, &x, &y);
    EXPECT_EQ(x, c.wx) << c.x;
    EXPECT_EQ(y, c.wy) << c.y;
  }
  WeatherParticle *q = WeatherTask_AddParticle(task_);
  WeatherTask_SetParticlePos(q, 100, 50);
  WeatherTask_ShiftParticles(task_, 7, -3);
  s16 x, y;
  WeatherTask_GetParticlePos(q, &x, &y);
  EXPECT_EQ(x, 93);
  EXPECT_EQ(y, 53);
}

TEST_F(WeatherTaskServices, TheCameraScrollFollowsTheTargetAndSkipsAJump) {
  QJL_G3DCamera *camera = FieldCamera_GetG3DCamera(field_->camera);
  VEC_Vec target, eye;
  QJL_G3DCameraGetLookatTarget(camera, &target);
  QJL_G3DCameraGetLookatPos(camera, &eye);
  VEC_Vec now = target;
  WeatherTask_SaveCameraPos(task_);
  s32 dx = 9, dy = 9;
  WeatherTask_GetCameraScroll(task_, &dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  // A tile right and a tile nearer: the world moves left and up on screen.
  // (The eye moves with it, as the field's camera does: the distance stays.)
  auto moveTo = [&](FX_fx32 x, FX_fx32 z) {
    const VEC_Vec e = {eye.x + x - target.x, eye.y, eye.z + z - target.z};
    now = {x, target.y, z};
    QJL_G3DCameraSetLookatPos(camera, &e);
    QJL_G3DCameraSetLookatTarget(camera, &now);
  };
  moveTo(target.x + 16 * 4096, target.z + 16 * 4096);
  WeatherTask_GetCameraScroll(task_, &dx, &dy);
  EXPECT_GT(dx, 0);
  EXPECT_GT(dy, 0);
  EXPECT_EQ(task_->cameraX, now.x);  // the new reference
  // The same distance back: the negative side rounds toward the positive.
  moveTo(target.x, now.z);
  s32 back = 0;
  WeatherTask_GetCameraScroll(task_, &back, &dy);
  EXPECT_NEAR(back, -dx, 1);
  // A jump of more than 1000.0 in x (or 100.0 in z) shifts nothing and becomes the reference.
  moveTo(target.x + 0x3E9000, now.z);
  WeatherTask_GetCameraScroll(task_, &dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(task_->cameraX, now.x);
  moveTo(now.x, task_->cameraZ + 0x64000);  // exactly 100.0: not a jump
  WeatherTask_GetCameraScroll(task_, &dx, &dy);
  EXPECT_NE(dy, 0);
}

TEST_F(WeatherTaskServices, FogByApplyModeAndTheCrossFadesTwoLegs) {
  FieldFog *fog = field_->fog;
  // Only a weather that owns the fog sets it up or switches it off.
  FieldFog_SetEnabled(fog, FALSE);
  WeatherTask_InitFog(task_, 8, WEATHER_FOG_CLEAR, WEATHER_APPLY_CROSSFADE);
  EXPECT_FALSE(FieldFog_IsEnabled(fog));
  WeatherTask_InitFog(task_, 8, WEATHER_FOG_CLEAR, WEATHER_APPLY_OWN);
  EXPECT_TRUE(FieldFog_IsEnabled(fog));
  EXPECT_EQ(FieldFog_GetDepthShift(fog), 8u);
  EXPECT_EQ(fog->offset, (u32)WEATHER_FOG_CLEAR);
  WeatherTask_ChangeFogOffset(task_, 0x7000, 10, WEATHER_APPLY_CROSSFADE);
  EXPECT_TRUE(WeatherTask_IsFogIdle(task_));
  WeatherTask_DisableFog(task_, WEATHER_APPLY_CROSSFADE);
  EXPECT_TRUE(FieldFog_IsEnabled(fog));
  // A cross-fade to another depth shift: out over 20 / 2, then in at
  // shift 4 over 20 / 2 / 2, queued until the first leg has ended.
  WeatherTask_ChangeFog(task_, 4, 0x7B18, 20, WEATHER_APPLY_CROSSFADE);
  u32 frames = 0;
  for (; frames < 40 && !WeatherTask_IsFogIdle(task_); frames++) {
    WeatherTask_Update(task_, FIELD_WEATHER_HEAP);
    if (frames == 0) {
      EXPECT_EQ(fog->anim.frames, 10);
    }
    FieldFog_Update(fog);
    EXPECT_TRUE(fog->depthShift == 8 || fog->depthShift == 4);  // jumps, never slides
  }
  EXPECT_EQ(frames, 15u);  // 10 out, then 5 in
  EXPECT_EQ(fog->offset, 0x7B18u);
  EXPECT_EQ(FieldFog_GetDepthShift(fog), 4u);
  // The same depth shift in a cross-fade: one leg, as for an owner.
  WeatherTask_ChangeFog(task_, 4, 0x7F00, 6, WEATHER_APPLY_CROSSFADE);
  EXPECT_EQ(task_->fogQueued, 0);
  EXPECT_EQ(fog->anim.frames, 6);
  WeatherTask_DisableFog(task_, WEATHER_APPLY_OWN);
  EXPECT_FALSE(FieldFog_IsEnabled(fog));
}

TEST_F(WeatherTaskServices, LightAndBillboardWrappers) {
  FieldLight *light = field_->light;
  WeatherTask_FlashLight(task_, 0x23DE, 4, 60);
  EXPECT_TRUE(WeatherTask_IsLightFlashing(task_));
  EXPECT_EQ(light->flash.toFrames, 4);
  EXPECT_EQ(light->flash.backFrames, 60);
  WeatherTask_SetLightColor(task_, 0x28C6, 8);
  EXPECT_EQ(light->flash.backFrames, -1);  // stays in the colour
  WeatherTask_SetBillboardVisible(task_, TRUE, 2);  // past the pair: nothing
  WeatherTask_SetBillboardScaleX(task_, 2048, 5);
  EXPECT_EQ(WeatherTask_GetCameraSettingId(task_), FieldCamera_GetDefaultsIndex(field_->camera));
}

} // namespace weather_task_test

// The stage gym through the real field: the kit's hall (zone 354) opened
// by the field process and its scripts run by the script machine.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gym_zone_fixture.h"
#include "gx/gx_disp.h"
#include "host/asset.h"
#include "hw/sim_hw.h"

#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_fog.h"
#include "m2/gym_elec.h"
#include "m2/iss.h"
#include "m2/scrcmd_gym.h"

namespace m2test {
extern bool gQuietRing;
}  // namespace m2test

namespace gym_elec_test {

using namespace QZ_NS;

constexpr u32 kHall = 354;
constexpr FX_fx32 ONE = 1 << 12;
// The hall's scripts: progress p is script 1 + p, stage command s 10 + s.
constexpr u16 kReapply = 6;
constexpr u16 kFollowOn = 20, kFollowOff = 21;
u16 ProgressScript(u16 p) { return (u16)(1 + p); }
u16 StageScript(u16 s) { return (u16)(10 + s); }

class StageGym : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    m2test::gQuietRing = true;
  }
  void TearDown() override {
    m2test::gQuietRing = false;
    GymZone::TearDown();
  }
  Field *InHall() {
    Field *field = EnterZone(kHall, 4, 2);
    EXPECT_NE(GymElec_GetWork(field), nullptr);
    return field;
  }
  GymElecObject *Object(Field *field, u32 i) { return &GymElec_GetWork(field)->scene->objects[i]; }
  GymElecObject *StagePiece(Field *field, u32 i) { return GymElec_GetWork(field)->stageObjects->objects[i]; }
  static bool Visible(const GymElecObject *o) {
    return !FieldExpObj_IsActorHidden(o->set, (u32)o->slot, (u32)o->actor);
  }
  static const FieldExpObjAnm *Anm(const GymElecObject *o, u32 n) {
    return FieldExpObj_GetAnmInfo(o->set, (u32)o->slot, (u32)o->actor, n);
  }
  static bool Playing(const GymElecObject *o) {
    const FieldExpObjAnm *a = Anm(o, 0);
    return a && a->bound && !a->paused;
  }
  static bool AtEnd(const GymElecObject *o) {
    const FieldExpObjAnm *a = Anm(o, 0);
    return a && a->bound && a->paused &&
           FieldExpObj_GetAnmFrame(o->set, (u32)o->slot, (u32)o->actor, 0) == FieldExpObjAnm_GetLastFrame(a);
  }
  bool Played(u16 se) { return std::find(m2test::gSounds.begin(), m2test::gSounds.end(), se) != m2test::gSounds.end(); }
  static void AddBlanks(u32 n) {
    __atomic_add_fetch((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), n, __ATOMIC_RELEASE);
  }
  ISSSwitchSys *Switches() { return ISS_GetSwitchSys(GameSystem_GetISS(&sys_)); }
};

// Entering at progress 2: pieces 0 and 1 at their end, 3 and 4 playing,
// fog stage 2 with its table whole, and both switches' unmutes waiting
// for the gym's music.
TEST_F(StageGym, ProgressTwoOnEntry) {
  Field *field = InHall();
  ASSERT_GE(Script(ProgressScript(2)), 0);
  EXPECT_EQ(*(u16 *)UserWords(GYM_ELEC_GIMMICK), 2);
  field = Reload(field);
  GymElecWork *w = GymElec_GetWork(field);
  ASSERT_NE(w, nullptr);
  for (u32 i : {0u, 1u}) {
    EXPECT_TRUE(Visible(StagePiece(field, i))) << i;
    EXPECT_TRUE(AtEnd(StagePiece(field, i))) << i;
  }
  for (u32 i : {3u, 4u}) {
    EXPECT_TRUE(Visible(StagePiece(field, i))) << i;
    EXPECT_TRUE(Playing(StagePiece(field, i))) << i;
  }
  for (u32 i : {2u, 5u, 6u}) EXPECT_FALSE(Visible(StagePiece(field, i))) << i;
  Frames(1);
  EXPECT_EQ(w->fog->stage, 2);
  EXPECT_EQ(w->fog->current.offset0, 6000);
  EXPECT_TRUE(FieldFog_IsEnabled(Field_GetFog(field)));
  EXPECT_EQ(Field_GetFog(field)->table[31], 248) << "the whole base table";
  ISSSwitchSys *sys = Switches();
  ASSERT_NE(sys, nullptr);
  for (s32 i = 0; i < 2; i++) {
    EXPECT_EQ(sys->mute[i].enabled, 1);
    EXPECT_EQ(sys->mute[i].unmute, 1);
    EXPECT_EQ(sys->mute[i].switchIndex, i + 1);
    EXPECT_EQ(sys->mute[i].bgm, (s32)GYM_ELEC_BGM);
  }
  EXPECT_EQ(sys->mute[2].enabled, 0);
  Leave(field);
  EXPECT_EQ(sys->mute[0].enabled, 0) << "the end drops the waiting requests";
}

// Progress 1 by command 605: piece 3 fades in with switch 1, the fog table
// fades over 60 frames, then piece 0 plays and fog stage 1 comes in whole.
TEST_F(StageGym, ProgressOneLiftsTheFogThenPlaysTheFirstPiece) {
  Field *field = InHall();
  GymElecWork *w = GymElec_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->fog->stage, 0);
  EXPECT_FALSE(Visible(StagePiece(field, 0)));
  const int frames = Script(ProgressScript(1));
  ASSERT_GE(frames, 0);
  EXPECT_GE(frames, (int)GYM_ELEC_FADE_FRAMES) << "the script waits for the fog";
  EXPECT_LE(frames, (int)GYM_ELEC_FADE_FRAMES + 6);
  EXPECT_EQ(w->fog->fading, 0);
  EXPECT_TRUE(Visible(StagePiece(field, 3)));
  EXPECT_TRUE(Playing(StagePiece(field, 0)));
  EXPECT_EQ(w->fog->stage, 1);
  EXPECT_FALSE(w->stageObjects->fades[0].active) << "the piece's fade ran out with the fog's";
  Frames(1);
  EXPECT_EQ(w->fog->current.offset1, 20000);
  EXPECT_EQ(Field_GetFog(field)->table[31], 248) << "the new stage restores the table";
  // Progress 3 ends the fog; 0 and 4 give no event.
  ASSERT_GE(Script(ProgressScript(3)), (int)GYM_ELEC_FADE_FRAMES);
  EXPECT_FALSE(FieldFog_IsEnabled(Field_GetFog(field)));
  EXPECT_LT(Script(ProgressScript(4)), 5) << "no event to wait for";
  EXPECT_EQ(*(u16 *)UserWords(GYM_ELEC_GIMMICK), 4);
  ASSERT_GE(Script(kReapply), 0);
  EXPECT_TRUE(Playing(StagePiece(field, 5)));
  EXPECT_TRUE(Visible(w->models->objects[1])) << "a male player's model";
  EXPECT_FALSE(Visible(w->models->objects[0]));
  Leave(field);
}

// Command 607's stages: each one call; past 8 nothing changes.
TEST_F(StageGym, TheStageCommandsTable) {
  Field *field = InHall();
  GymElecWork *w = GymElec_GetWork(field);
  ASSERT_NE(w, nullptr);
  GX_SetMasterBrightness(0);
  struct Case {
    u16 stage;
    u16 se;        // sound the next frames play, 0 none
    u32 effectAnm;  // the emitters' animation bound, 9 none checked
    s32 model;     // the model shown, -1 none checked
    s32 brightness;
  } cases[] = {
      {1, 2062, 1, -1, 0}, {2, 2065, 2, -1, 0}, {0, 0, 0, -1, 0}, {3, 0, 9, 0, 0},
      {4, 0, 9, 1, 0},     {7, 0, 9, -1, 8},    {8, 0, 9, -1, 0}, {9, 0, 9, -1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stage);
    m2test::gSounds.clear();
    ASSERT_GE(Script(StageScript(c.stage)), 0);
    Frames(2);
    if (c.se) {
      EXPECT_TRUE(Played(c.se));
    }
    if (c.effectAnm != 9) {
      for (GymElecObject *o : w->effects->objects) {
        for (u32 n = 0; n < 3; n++) {
          EXPECT_EQ(Anm(o, n)->bound, n == c.effectAnm) << n;
        }
      }
    }
    if (c.model >= 0) {
      for (s32 m = 0; m < 3; m++) {
        EXPECT_EQ(Visible(w->models->objects[m]), m == c.model) << m;
      }
    }
    EXPECT_EQ(GX_GetMasterBrightness(), c.brightness);
  }
  // 5 fades piece 5 in, 6 plays it again.
  ASSERT_GE(Script(StageScript(5)), 0);
  EXPECT_TRUE(Visible(StagePiece(field, 5)));
  EXPECT_TRUE(w->stageObjects->fades[0].active);
  ASSERT_GE(Script(StageScript(6)), 0);
  EXPECT_TRUE(Playing(StagePiece(field, 5)));
  // Stage 9 left the effects in mode 0 and the model alone.
  const GymElecEffectRoutine routine = w->effects->routine;
  ASSERT_GE(Script(StageScript(9)), 0);
  EXPECT_EQ(w->effects->routine, routine);
  Leave(field);
}

// Mode 1's bursts: one every 7 to 10 frames, each point 85.0 up and held
// to z 160.0-900.0 whatever the player's place.
TEST_F(StageGym, BurstsStayInsideTheHall) {
  Field *field = InHall();
  GymElecWork *w = GymElec_GetWork(field);
  ASSERT_NE(w, nullptr);
  ASSERT_GE(Script(StageScript(1)), 0);
  m2test::gSounds.clear();
  u32 shown = 0;
  const u32 start = w->effects->counter;
  for (int f = 0; f < 100; f++) {
    Frames(1);
    for (const GymElecBurst &b : w->effects->bursts)
      for (GymElecObject *o : b.objects) {
        if (!Visible(o)) continue;
        shown++;
        const QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(o->set, (u32)o->slot, (u32)o->actor);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->trans.y, 85 * ONE);
        EXPECT_GE(s->trans.z, 160 * ONE);
        EXPECT_LE(s->trans.z, 900 * ONE);
      }
  }
  const u32 bursts = w->effects->counter - start;
  EXPECT_GE(bursts, 100u / 10);
  EXPECT_LE(bursts, 100u / 7 + 1);
  EXPECT_GT(shown, 0u);
  EXPECT_TRUE(Played(2063));
  Leave(field);
}

// Two V-blanks make one frame of the music's object whatever the field's
// frames; an odd one waits for the next update.
TEST_F(StageGym, TheMusicObjectKeepsStepWhenFramesDrop) {
  Field *field = InHall();
  ASSERT_NE(GymElec_GetWork(field), nullptr);
  GymElecObject *music = Object(field, GYM_ELEC_MUSIC_OBJECT);
  auto frame = [&] { return FieldExpObj_GetAnmFrame(music->set, 0, GYM_ELEC_MUSIC_OBJECT, 0) / ONE; };
  Frames(1);
  EXPECT_TRUE(Visible(music));
  const FieldExpObjAnm *a = Anm(music, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->paused) << "the program steps it, not the set";
  const s32 length = FieldExpObjAnm_GetLastFrame(a) / ONE + 1;
  ASSERT_GT(length, 20);
  struct Step {
    u32 blanks;
    s32 advance;
  } steps[] = {{2, 1}, {1, 0}, {1, 1}, {3, 1}, {0, 0}, {5, 3}, {4, 2}};
  for (const Step &s : steps) {
    const s32 before = frame();
    AddBlanks(s.blanks);
    Frames(1);
    EXPECT_EQ((frame() - before + length) % length, s.advance) << s.blanks << " blanks";
  }
  Leave(field);
}

// The fog's offset along a stage, clamped to its range, and a stage
// whose two ends meet (no trap).
TEST_F(StageGym, TheFogOffsetFollowsTheCameraAndClamps) {
  struct Case {
    GymElecFogStage stage;
    s32 z, offset;
  } cases[] = {
      {{0, 512, 1000, 9000}, 0, 1000},    {{0, 512, 1000, 9000}, 512, 9000},
      {{0, 512, 1000, 9000}, 256, 5000},  {{0, 100, 0, 32767}, 200, 32767},
      {{0, 100, 0, 32767}, -100, 0},      {{100, 300, 1000, 3000}, 0, 0},
      {{50, 50, 1000, 2000}, 50, 1000},   {{50, 50, 1000, 2000}, 60, 0},
      {{50, 50, 2000, 1000}, 49, 1000},
      // The product wraps as the handheld's does, then clamps.
      {{0, 1, 0x7FFFFFFF, 0}, 0x10000, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(GymElecFog_CalcOffset(&c.stage, c.z), c.offset)
        << c.stage.z0 << ".." << c.stage.z1 << " at " << c.z;

  // Through the field: the fog's register tracks the camera target, and a
  // ROM stage with z0 = z1 runs without a trap.
  u32 size = 0;
  auto *stages = (GymElecFogStage *)PORT_AssetTestFind(QZ_GAME_CODE, "gym_elec_sFogStages", &size);
  ASSERT_NE(stages, nullptr);
  ASSERT_EQ(size, sizeof(GymElecFogStage) * GYM_ELEC_FOG_STAGES);
  GymElecFogStage saved[GYM_ELEC_FOG_STAGES];
  std::memcpy(saved, stages, size);
  stages[0] = {40, 40, 500, 900};
  Field *field = InHall();
  GymElecWork *w = GymElec_GetWork(field);
  ASSERT_NE(w, nullptr);
  Frames(2);
  VEC_Vec target;
  FieldCamera_GetTarget(Field_GetCameraSystem(field), &target);
  const s32 want = GymElecFog_CalcOffset(&stages[0], target.z / ONE);
  EXPECT_EQ(Field_GetFog(field)->offset, (u32)want);
  std::memcpy(stages, saved, size);
  Leave(field);
}

// Leaving and coming back: a map reload keeps the progress, a new visit
// starts at 0; the spotlight follows the player and lets go.
TEST_F(StageGym, LeavingAndReturning) {
  Field *field = InHall();
  ASSERT_GE(Script(kFollowOn), 0);
  GymElecWork *w = GymElec_GetWork(field);
  ASSERT_NE(w, nullptr);
  GymElecFollower &f = w->followers->followers[0];
  EXPECT_TRUE(f.attached);
  Frames(1);
  const QJL_G3DObjStatus *s =
      FieldExpObj_GetActorMatrixPtr(f.object->set, (u32)f.object->slot, (u32)f.object->actor);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->trans.z, PlayerPos(field).z);
  EXPECT_TRUE(Visible(f.object));
  ASSERT_GE(Script(kFollowOff), 0);
  EXPECT_FALSE(f.attached);
  EXPECT_FALSE(Visible(f.object));

  ASSERT_GE(Script(ProgressScript(1)), 0);
  field = Reload(field);
  w = GymElec_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->fog->stage, 1);
  EXPECT_TRUE(AtEnd(StagePiece(field, 0)));
  EXPECT_FALSE(w->followers->followers[0].attached) << "spotlights are not kept";
  Leave(field);
  EXPECT_EQ(GSYS_GetField(&sys_), nullptr) << "the field and its gimmick are gone";

  field = EnterZone(350, 12, 2);
  EXPECT_EQ(GymElec_GetWork(field), nullptr);
  EXPECT_EQ(GymElec_SetProgress(&sys_, 2), nullptr) << "another gym's zone";
  Leave(field);
  field = InHall();
  w = GymElec_GetWork(field);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(*w->progress, 0);
  EXPECT_EQ(w->fog->stage, 0);
  EXPECT_FALSE(Visible(StagePiece(field, 0)));
  Leave(field);
}

}  // namespace gym_elec_test

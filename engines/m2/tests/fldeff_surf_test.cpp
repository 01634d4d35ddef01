// The water effects on the kit's field: the surfing creature's bob and its
// wake as the player moves, turns and stands; the splashes that follow or
// end themselves; the fishing line's depth; and the surf started by its
// script command onto the kit's water, frame by frame.
#include <vector>

#include "kit_field_fixture.h"
#include "scrcmd_fix.h"

#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_effects.h"
#include "m2/field_g3d_obj.h"
#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_surf.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/vm.h"

namespace fldeff_surf_test {

using namespace QZ_NS;

constexpr FX_fx32 kOne = 0x1000;

class SurfEffects : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    Open(0, 4, 4);
    effects_ = Field_GetFieldEffects(field_);
    actor_ = FieldPlayer_GetActor(Field_GetPlayer(field_));
    const u32 kinds[] = {FLDEFF_KIND_SURF_VOSKEL, FLDEFF_KIND_SURF_SPLASH, FLDEFF_KIND_FISHING, FLDEFF_KIND_BUBBLE};
    FieldEffects_Load(effects_, kinds, 4);
    for (u32 k : kinds) ASSERT_TRUE(FieldEffects_IsLoaded(effects_, k)) << k;
  }
  FldEffTask *Creature(u32 mode) {
    VEC_Vec at;
    CopyActorWPos(actor_, &at);
    return FldeffSurfVoskel_Start(effects_, GetActorFaceDir(actor_), &at, actor_, mode);
  }
  void MoveActor(FX_fx32 dx, FX_fx32 dz) {
    VEC_Vec p;
    CopyActorWPos(actor_, &p);
    p.x += dx;
    p.z += dz;
    SetActorWPosValue(actor_, &p);
  }
  FieldEffects *effects_ = nullptr;
  FieldActor *actor_ = nullptr;
};

TEST_F(SurfEffects, TheBobRunsBetweenOneAndFourInQuarters) {
  FldEffTask *ride = Creature(SURF_FOLLOW_BOB);
  ASSERT_NE(ride, nullptr);
  std::vector<FX_fx32> expected;
  for (int i = 1; i <= 12; i++) expected.push_back(kOne + i * kOne / 4);  // 1.25 ... 4.0
  for (int i = 11; i >= 0; i--) expected.push_back(kOne + i * kOne / 4);  // 3.75 ... 1.0
  // Its start runs the first update.
  for (int lap = 0; lap < 2; lap++)
    for (size_t i = 0; i < expected.size(); i++) {
      if (lap || i) FieldEffects_UpdateObject(ride);
      ASSERT_EQ(FldeffSurfVoskel_GetBobHeight(ride), expected[i]) << "lap " << lap << ", frame " << i;
    }
  VEC_Vec outer;
  FldAct_GetOuterDrawOffset(actor_, &outer);
  EXPECT_EQ(outer.y, kOne + kOne) << "the actor rides the bob's top";
  EXPECT_EQ(outer.z, 5 * kOne);
  // Held still, nothing moves; carried, the actor's offset is left alone.
  FldeffSurfVoskel_SetFollowMode(ride, SURF_FOLLOW_STILL);
  FieldEffects_UpdateObject(ride);
  EXPECT_EQ(FldeffSurfVoskel_GetBobHeight(ride), kOne);
  const VEC_Vec set = {0, 3 * kOne, 0};
  FldAct_SetOuterDrawOffset(actor_, &set);
  FldeffSurfVoskel_SetFollowMode(ride, SURF_FOLLOW_CARRIED);
  FieldEffects_UpdateObject(ride);
  FldAct_GetOuterDrawOffset(actor_, &outer);
  EXPECT_EQ(outer.y, 3 * kOne);
  EXPECT_FALSE(FldeffSurfVoskel_GetWake(ride, nullptr)) << "no wake while carried";
  // Null objects are ignored.
  FldeffSurfVoskel_SetFollowMode(nullptr, 1);
  FldeffSurfVoskel_SetWakeEnabled(nullptr, TRUE);
}

// Moving on grows the wake until its anchor is 64.0 behind; standing still
// pulls the anchor in by 4.0 a frame until the scale falls to 39; a turn
// starts it again at nothing.
TEST_F(SurfEffects, TheWakeGrowsToSixtyFourShrinksByFourAndResetsOnATurn) {
  SetActorFaceDir(actor_, 3);
  FldEffTask *ride = Creature(SURF_FOLLOW_BOB);
  ASSERT_NE(ride, nullptr);
  FX_fx32 scale = 0;
  EXPECT_FALSE(FldeffSurfVoskel_GetWake(ride, &scale)) << "no length yet";
  for (int f = 1; f <= 40; f++) {
    MoveActor(2 * kOne, 0);
    FieldEffects_UpdateObject(ride);
    FldeffSurfVoskel_GetWake(ride, &scale);
    const FX_fx32 length = 2 * kOne * f < 64 * kOne ? 2 * kOne * f : 64 * kOne;
    ASSERT_EQ(scale, length / 2621 * 40) << f;
  }
  EXPECT_EQ(scale, 4000) << "held at 64.0";
  EXPECT_TRUE(FldeffSurfVoskel_GetWake(ride, &scale));
  for (int f = 1; f <= 16; f++) {
    FieldEffects_UpdateObject(ride);
    const bool shown = FldeffSurfVoskel_GetWake(ride, &scale);
    ASSERT_EQ(scale, (64 - 4 * f) * kOne / 2621 * 40) << f;
    ASSERT_EQ(shown, f < 16) << f;
  }
  // Grown again, then turned: nothing at once.
  for (int f = 0; f < 10; f++) {
    MoveActor(2 * kOne, 0);
    FieldEffects_UpdateObject(ride);
  }
  EXPECT_TRUE(FldeffSurfVoskel_GetWake(ride, &scale));
  SetActorFaceDir(actor_, 1);
  MoveActor(0, 2 * kOne);
  FieldEffects_UpdateObject(ride);
  EXPECT_FALSE(FldeffSurfVoskel_GetWake(ride, &scale));
  EXPECT_EQ(scale, 0);
  // Disabled, it stays hidden however far he goes.
  FldeffSurfVoskel_SetWakeEnabled(ride, FALSE);
  for (int f = 0; f < 10; f++) {
    MoveActor(0, 2 * kOne);
    FieldEffects_UpdateObject(ride);
  }
  EXPECT_FALSE(FldeffSurfVoskel_GetWake(ride, nullptr));
}

TEST_F(SurfEffects, APlacedSplashEndsItselfAFollowingOneKeepsToItsObject) {
  const VEC_Vec at = {5 * kOne, 0, 7 * kOne};
  FldEffTask *once = FldeffSurfVoskelSplash_StartAtPos(effects_, 0, &at);
  FldEffTask *loop = FldeffSurfVoskelSplash_StartAtPos(effects_, 1, &at);
  ASSERT_NE(once, nullptr);
  ASSERT_NE(loop, nullptr);
  FieldG3DObjSystem_SetupResources(Field_GetG3DObjSys(field_));  // the V-blank's uploads
  int frames = 0;
  while (once->inUse && frames < 20) {
    FieldEffects_UpdateObject(once);
    FieldEffects_UpdateObject(loop);
    frames++;
  }
  EXPECT_FALSE(once->inUse) << "type 0 plays once and goes";
  EXPECT_EQ(frames, 7) << "its six frames, then gone on the next";
  EXPECT_TRUE(loop->inUse);
  EXPECT_FALSE(FldeffSurfVoskelSplash_IsFinished(loop)) << "the others loop";
  EXPECT_TRUE(FldeffSurfVoskelSplash_IsFinished(nullptr));

  FldEffTask *ride = Creature(SURF_FOLLOW_STILL);
  ASSERT_NE(ride, nullptr);
  FldEffTask *below = FldeffSurfVoskelSplash_StartOnEffect(effects_, 2, ride);
  ASSERT_NE(below, nullptr);
  VEC_Vec r, s;
  FieldEffects_GetObjectPos(ride, &r);
  FieldEffects_GetObjectPos(below, &s);
  EXPECT_EQ(s.y, r.y - 4 * kOne) << "type 2 hangs 4.0 below";
  const VEC_Vec moved = {r.x + 16 * kOne, r.y, r.z};
  FieldEffects_SetObjectPos(ride, &moved);
  FieldEffects_UpdateObject(below);
  FieldEffects_GetObjectPos(below, &s);
  EXPECT_EQ(s.x, moved.x);
  // A type past the table makes a splash with nothing to draw.
  FldEffTask *odd = FldeffSurfVoskelSplash_StartAtPos(effects_, 5, &at);
  ASSERT_NE(odd, nullptr);
  FieldEffects_UpdateObject(odd);
  EXPECT_TRUE(odd->inUse);
}

TEST_F(SurfEffects, TheFishingLineHangsByItsDepthTable) {
  const VEC_Vec at = {5 * kOne, 0, 7 * kOne};
  const struct {
    u32 dir;
    BOOL level;
    s32 depth;
  } cases[] = {{0, FALSE, 2}, {1, FALSE, 0}, {2, TRUE, 2}, {0, TRUE, 4}};
  for (const auto &c : cases) {
    FldEffTask *line = FldeffFishing_Start(effects_, &at, c.dir, c.level);
    ASSERT_NE(line, nullptr);
    VEC_Vec p;
    FieldEffects_GetObjectPos(line, &p);
    EXPECT_EQ(p.z, at.z + c.depth * kOne) << c.dir << " " << c.level;
    FieldEffects_DeleteObject(line);
  }
  FldeffFishing_SetAnimeSpeed(nullptr, 1);
}

// The kit's bubble rises for ten frames; one starts in the first frame and
// one every 120 after, however long the diver stays still.
TEST_F(SurfEffects, BubblesRiseFromTheFirstFrameAndEvery120) {
  EXPECT_EQ(FldeffBubble_Start(nullptr, effects_), nullptr);
  FldEffTask *bubbles = FldeffBubble_Start(actor_, effects_);
  ASSERT_NE(bubbles, nullptr);
  std::vector<int> starts;
  u32 live = 0;
  for (int f = 1; f <= 250; f++) {
    FieldEffects_UpdateObject(bubbles);
    const u32 now = FldeffBubble_GetLiveCount(bubbles);
    if (now > live) starts.push_back(f);
    EXPECT_LE(now, 1u) << "each gone before the next";
    live = now;
  }
  EXPECT_EQ(starts, (std::vector<int>{1, 121, 241}));
}

// The surf command faces the kit's water north of the start tile: the
// creature waits there 16 frames, the jump carries the player on, and the
// change to the surfing form ends the task.
class SurfCommand : public SurfEffects {
 protected:
  void SetUp() override {
    SurfEffects::SetUp();
    work_ = ScriptWork_Create(GAMESYS_HEAP, &sys_, nullptr, 5, 0);
    FieldScriptEnvInit init{0, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_HEAP);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_HEAP, &vp);
  }
  void TearDown() override {
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    SurfEffects::TearDown();
  }
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  std::vector<u8> code_;
};

TEST_F(SurfCommand, TheSurfCommandRidesOntoTheWater) {
  FieldPlayer *player = Field_GetPlayer(field_);
  SetActorFaceDir(actor_, 0);
  EXPECT_EQ(m2test::RunCommand(vm_, env_, code_, Scrcmd_FieldMove_CallSurf, {}), SCRCMD_WAIT);
  ASSERT_EQ(vm_->nativeCallback, ScriptNative_SurfTCBWait);
  int frames = 0, jumpAt = 0;
  while (vm_->nativeCallback(vm_, env_) == 0 && frames < 200) {
    Frame(0);
    frames++;
    if (!jumpAt && FldAct_GetAcmd(actor_) == GetAcmdForDir(0, 52)) jumpAt = frames;
  }
  ASSERT_LT(frames, 200) << "the task ends";
  EXPECT_GE(jumpAt, 17) << "16 frames' wait before the jump";
  FldEffTask *ride = FieldPlayer_GetRideEffect(player);
  ASSERT_NE(ride, nullptr) << "the creature is the player's ride";
  s32 x, y, z;
  FieldPlayer_GetGPos(player, &x, &y, &z);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(z, 3) << "on the water";
  EXPECT_EQ(FieldPlayer_GetExState(player), (u32)PLAYER_EX_SURF);
  // The field runs its effects every other call.
  const FX_fx32 bob = FldeffSurfVoskel_GetBobHeight(ride);
  Frame(0);
  Frame(0);
  EXPECT_NE(FldeffSurfVoskel_GetBobHeight(ride), bob) << "bobbing now";
}

} // namespace fldeff_surf_test

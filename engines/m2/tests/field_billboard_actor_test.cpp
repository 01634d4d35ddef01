// The field's billboard actors: materials read one a frame and shared by an
// object code, reservations and their cancelling, on-demand unloading,
// appearance swaps without a gap, refusals; and the draw procedures'
// choice of animation, their placement and the commands' billboard reads.
#include <cstring>
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "g3d_resfix.h"
#include "gfd/gfd_vram.h"
#include "m2/billboard_actor.h"
#include "m2/field_acmd.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_rail.h"
#include "m2/fld_act_rail.h"
#include "m2/g3d_object.h"
#include "m2/game_data.h"
#include "m2/rail_actor_anim.h"
#include "os/os_tick.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {
RailUnit *gRailUnit;
}

extern "C" {
RailUnit *__real__ZN3kav18FldAct_GetRailUnitEPNS_10FieldActorE(FieldActor *);
RailUnit *__wrap__ZN3kav18FldAct_GetRailUnitEPNS_10FieldActorE(FieldActor *a) {
  return gRailUnit ? gRailUnit : __real__ZN3kav18FldAct_GetRailUnitEPNS_10FieldActorE(a);
}
}

namespace {

GfdTexKey AllocTex(u32 size, BOOL is4x4, u32) {
  static u32 next = 1;
  return QVS_GfdMakeTexKey((next++ % 64) * 0x1000, size, is4x4);
}
s32 FreeVram(u32) { return 0; }
GfdPlttKey AllocPltt(u32 size, BOOL, u32) {
  static u32 next = 1;
  return QVS_GfdMakePlttKey((next++ % 64) * 0x100, size);
}

// Object codes of the fixture: 1-3 plain people on resources 0-2, 4 on 3
// (loaded with the zone), 5 on 4, 6 on a resource past the archive, 7 a
// multi-pattern code no row names, 8 a walking kind, 123 waiting for its
// animation's end.
struct Code {
  u16 code;
  u8 kind;
  u16 resource;
};
const Code kCodes[] = {{1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {4, 1, 3}, {5, 1, 4}, {6, 1, 40}, {7, 16, 0}, {8, 10, 0},
                       {123, 1, 0}};

class FieldBillboards : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    std::vector<u8> records(4 + 1008 * 28, 0);
    for (const Code &c : kCodes) {
      u8 *r = &records[4 + c.code * 28];
      r[0] = (u8)c.code, r[1] = (u8)(c.code >> 8);
      r[2] = 1;
      r[3] = c.kind;
      r[9] = 1;  // animation set 1
      r[16] = (u8)c.resource, r[17] = (u8)(c.resource >> 8);
    }
    std::filesystem::create_directories("a/0/4");
    ASSERT_TRUE(romfix::WriteFile("a/0/4/7", romfix::Varc({records})));
    g3dfix::TexData d;
    d.images.assign(512, 0x11);
    d.palettes.assign(32, 0x22);
    d.paletteNames = {{"p", 0, 0}};
    const std::vector<u8> tex = g3dfix::Btx0({{"t", 0, 0}}, d);
    ASSERT_TRUE(romfix::WriteFile("a/0/4/8", romfix::Varc({tex, tex, tex, tex, tex})));
    QJL_G3DSysCreate(0, 1, 0, 1, 0, 7, nullptr);
    QVS_GfdDefaultFuncAllocTexVram = AllocTex;
    QVS_GfdDefaultFuncFreeTexVram = FreeVram;
    QVS_GfdDefaultFuncAllocPlttVram = AllocPltt;
    QVS_GfdDefaultFuncFreePlttVram = FreeVram;
    gd_ = StartGameData();
    sys_ = GameData_GetActorSystem(gd_);
    ASSERT_NE(sys_, nullptr);
    FldActSys_AttachField(sys_, 0, gd_, nullptr, nullptr, nullptr, nullptr);
    bb_ = BillboardActorSys_Create(32, 64, nullptr, 0);
  }
  void TearDown() override {
    gPortStep1FActor = nullptr;
    FldActSys_DeleteAllActors(sys_);
    FldBillboardActor_Exit(sys_);
    BillboardActorSys_Free(bb_);
    QJL_G3DSysFree();
    M2Test::TearDown();
  }
  void Start(u32 capacity = 32) {
    FldActSys_InitBillboardActor(sys_, bb_, capacity);
    FldActSys_InitDraw(sys_, &yaw_);
  }
  FldBillboardActorSys *M() { return FldActSys_GetFieldBillboardActor(sys_); }
  FieldActor *Actor(u32 id, u16 code) {
    FieldActor *a = CreateNewActorByParam(sys_, 2, 2, DIR_DOWN, id, code, 0, 10);
    FldAct_SetHeightCalcDisabled(a, 1);
    FldAct_SetMapAttrDisabled(a, 1);
    return a;
  }
  static u16 Index(FieldActor *a) { return (u16)FldAct_GetBillboardActorIdx(a, 0); }
  bool Cached(s16 code) {
    for (s32 i = 0; i < M()->cacheCount; i++)
      if (M()->cache[i].objCode == code) return true;
    return false;
  }
  u32 Queued() {
    u32 n = 0;
    for (u32 i = 0; i < M()->loader.requestCount; i++) n += M()->loader.requests[i].objCode != -1;
    return n;
  }
  bool Alive(u16 index) { return bb_->handles[index].actor != BB_NONE; }
  // One field frame: the actors' update, then the finishing call.
  void Frame() {
    FldActSys_Update(sys_);
    FldActSys_FinishAsyncMatLoad(sys_);
  }
  GameData *gd_ = nullptr;
  FldActSys *sys_ = nullptr;
  BillboardActorSys *bb_ = nullptr;
  u16 yaw_ = 0;
};

TEST_F(FieldBillboards, TwoActorsOfANewCodeShareOneReadAndAppearTogether) {
  Start();
  FieldActor *a = Actor(1, 1), *b = Actor(2, 1);
  EXPECT_EQ(Index(a), FLDBB_NONE);
  EXPECT_EQ(Index(b), FLDBB_NONE);
  EXPECT_EQ(Queued(), 1u);
  EXPECT_TRUE(FldActSys_IsAsyncLoadPending(sys_));
  FldActSys_Update(sys_);  // read into the slot
  EXPECT_EQ(Queued(), 0u);
  EXPECT_TRUE(FldActSys_IsAsyncLoadPending(sys_));
  FldActSys_FinishAsyncMatLoad(sys_);  // uploaded and cached
  // Nothing is queued or read though both still wait for this frame's
  // material.
  EXPECT_FALSE(FldActSys_IsAsyncLoadPending(sys_));
  EXPECT_TRUE(Cached(1));
  EXPECT_EQ(Index(a), FLDBB_NONE);
  Frame();
  ASSERT_NE(Index(a), FLDBB_NONE);
  ASSERT_NE(Index(b), FLDBB_NONE);
  EXPECT_NE(Index(a), Index(b));
  // Both on the one material, the callback marking the billboard update.
  EXPECT_EQ(BillboardActorSys_GetMatByActor(bb_, Index(a)), BillboardActorSys_GetMatByActor(bb_, Index(b)));
  EXPECT_EQ(FldBillboardActor_GetEntryHookFlag(a), 0);
  BillboardActorSys_UpdateActors(bb_);
  EXPECT_EQ(FldBillboardActor_GetEntryHookFlag(a), 1);
  // A third actor of the code gets its billboard at once.
  FieldActor *c = Actor(3, 1);
  EXPECT_NE(Index(c), FLDBB_NONE);
}

TEST_F(FieldBillboards, DeletingReservationsCancelsOnlyAnUnwantedRead) {
  Start();
  FieldActor *only = Actor(1, 2);
  FieldActor *x = Actor(2, 3), *y = Actor(3, 3);
  EXPECT_EQ(Queued(), 2u);
  DeleteActor(only);
  EXPECT_EQ(Queued(), 1u);
  EXPECT_EQ(M()->loader.requests[1].objCode, 3);  // its place kept until a read closes the gap
  DeleteActor(x);
  EXPECT_EQ(Queued(), 1u);
  Frame();
  Frame();
  EXPECT_NE(Index(y), FLDBB_NONE);
  EXPECT_FALSE(Cached(2));
  // A read already in the slot is cancelled too.
  FieldActor *z = Actor(4, 2);
  FldActSys_Update(sys_);
  ASSERT_NE(M()->loader.reads[0].resource, nullptr);
  DeleteActor(z);
  EXPECT_EQ(M()->loader.reads[0].resource, nullptr);
  EXPECT_FALSE(FldActSys_IsAsyncLoadPending(sys_));
}

TEST_F(FieldBillboards, OnDemandMaterialsGoWithTheirLastActorZoneOnesStay) {
  Start();
  FldActSys_LoadStaticBillboardActor(sys_, 4);
  ASSERT_TRUE(Cached(4));
  FieldActor *a = Actor(1, 1), *b = Actor(2, 1), *s = Actor(3, 4);
  EXPECT_NE(Index(s), FLDBB_NONE);
  Frame();
  Frame();
  ASSERT_NE(Index(a), FLDBB_NONE);
  const u16 ia = Index(a);
  DeleteActor(a);
  EXPECT_FALSE(Alive(ia));
  EXPECT_TRUE(Cached(1));
  DeleteActor(b);
  EXPECT_FALSE(Cached(1));
  DeleteActor(s);
  EXPECT_TRUE(Cached(4));
}

TEST_F(FieldBillboards, ASwapKeepsTheOldBillboardUntilTheNewExists) {
  Start();
  FldActSys_LoadStaticBillboardActor(sys_, 4);
  FieldActor *a = Actor(1, 4);
  const u16 old = Index(a);
  ASSERT_NE(old, FLDBB_NONE);
  FldAct_SwapObjCode(a, 5);
  EXPECT_EQ(FldAct_GetObjCode(a), 5);
  EXPECT_EQ(Index(a), FLDBB_NONE);
  EXPECT_TRUE(Alive(old));
  FldActSys_Update(sys_);  // read; the swap waits
  EXPECT_TRUE(Alive(old));
  FldActSys_FinishAsyncMatLoad(sys_);
  EXPECT_TRUE(Alive(old));
  FldActSys_Update(sys_);  // the new billboard, then the old one goes
  EXPECT_NE(Index(a), FLDBB_NONE);
  EXPECT_FALSE(Alive(old));
  EXPECT_EQ(M()->swaps[0].actor, nullptr);
  EXPECT_TRUE(Cached(4));  // loaded with the zone
  // To a cached code the change is immediate.
  FldAct_SwapObjCode(a, 4);
  EXPECT_NE(Index(a), FLDBB_NONE);
  EXPECT_EQ(M()->swaps[0].actor, nullptr);
}

TEST_F(FieldBillboards, AnActorDeletedMidSwapTakesItsOldBillboardAlong) {
  Start();
  FieldActor *a = Actor(1, 1);
  Frame();
  Frame();
  const u16 old = Index(a);
  ASSERT_NE(old, FLDBB_NONE);
  FldAct_SwapObjCode(a, 2);
  ASSERT_TRUE(Alive(old));
  DeleteActor(a);
  EXPECT_TRUE(Alive(old));  // the swap entry still owns it
  FldActSys_Update(sys_);
  EXPECT_FALSE(Alive(old));
  EXPECT_FALSE(Cached(1));  // on demand, worn by nobody now
  EXPECT_EQ(M()->swaps[0].actor, nullptr);
  EXPECT_FALSE(FldActSys_IsAsyncLoadPending(sys_));
}

TEST_F(FieldBillboards, RefusedLoadsLeaveNoBillboardAndNothingPending) {
  Start(1);
  FldActSys_LoadStaticBillboardActor(sys_, 4);
  FieldActor *full = Actor(1, 1);  // the one cache entry is taken
  Frame();
  Frame();
  EXPECT_EQ(Index(full), FLDBB_NONE);
  EXPECT_FALSE(Cached(1));
  EXPECT_FALSE(FldActSys_IsAsyncLoadPending(sys_));
  DeleteActor(full);
  FieldActor *unreadable = Actor(2, 6);
  Frame();
  Frame();
  EXPECT_EQ(Index(unreadable), FLDBB_NONE);
  EXPECT_FALSE(FldActSys_IsAsyncLoadPending(sys_));
  // A billboard at a position needs a cached code.
  NPCMdlInfo info{};
  GetNPCMdlInfoForOBJCODE(sys_, 1, &info);
  FldBillboardPosRecord r{};
  const VEC_Vec at = {0, 0, 0};
  EXPECT_FALSE(FldBillboardActor_AddActorPosOrReserve(sys_, &info, &r, &at, nullptr, nullptr, 1));
  EXPECT_EQ(r.index, FLDBB_NONE);
  GetNPCMdlInfoForOBJCODE(sys_, 4, &info);
  EXPECT_TRUE(FldBillboardActor_AddActorPosOrReserve(sys_, &info, &r, &at, nullptr, nullptr, 1));
  const u16 made = r.index;
  ASSERT_NE(made, FLDBB_NONE);
  FldBillboardActor_DeleteActorPos(sys_, &r);
  EXPECT_EQ(r.index, FLDBB_NONE);
  EXPECT_FALSE(Alive(made));
}

TEST_F(FieldBillboards, AFullSceneRefusesAMaterialAndSparesTheOthers) {
  BillboardActorSys_Free(bb_);
  bb_ = BillboardActorSys_Create(1, 8, nullptr, 0);
  Start();
  FldActSys_LoadStaticBillboardActor(sys_, 4);
  ASSERT_TRUE(Cached(4));
  FldActSys_LoadStaticBillboardActor(sys_, 1);
  EXPECT_FALSE(Cached(1));
  EXPECT_NE(bb_->scene->materials[0].format, BB_MATERIAL_FREE_FORMAT);
  FieldActor *a = Actor(1, 4);
  EXPECT_NE(Index(a), FLDBB_NONE);
}

// ---------------------------------------------------------------- the draws

class BillboardDraws : public FieldBillboards {
 protected:
  void SetUp() override {
    FieldBillboards::SetUp();
    Start();
    FldActSys_LoadStaticBillboardActor(sys_, 1);
    FldActSys_LoadStaticBillboardActor(sys_, 7);
    FldActSys_LoadStaticBillboardActor(sys_, 8);
    FldActSys_LoadStaticBillboardActor(sys_, 123);
  }
  // One draw of the actor with the draw status.
  void Draw(FieldActor *a, u16 status) {
    FldAct_SetDrawStatus(a, status);
    FldAct_InvokeUpdateCallback(a);
  }
  u16 Anim(FieldActor *a) { return BillboardActorSys_GetActorAnim(bb_, Index(a)); }
  u16 Step(FieldActor *a) { return BillboardActorSys_GetActorStep(bb_, Index(a)); }
};

TEST_F(BillboardDraws, StandardAnimationsByViewAndStatus) {
  FieldActor *a = Actor(1, 1);
  ASSERT_NE(Index(a), FLDBB_NONE);
  Draw(a, 0);
  EXPECT_EQ(Anim(a), DIR_DOWN);
  EXPECT_TRUE(BillboardActorSys_IsActorVisible(bb_, Index(a)));
  // The camera turns a standing actor's picture at once.
  const u32 turned = RotateDirByAngle(DIR_DOWN, 0x4000);
  yaw_ = 0x4000;
  Draw(a, 0);
  EXPECT_EQ(Anim(a), turned);
  yaw_ = 0;
  Draw(a, 0);
  // Walking, then standing for exactly one frame: no standing picture.
  Draw(a, 1);
  EXPECT_EQ(Anim(a), DIR_DOWN + 4);
  BillboardActorSys_SetActorStep(bb_, Index(a), 1);
  Draw(a, 0);
  EXPECT_EQ(Anim(a), DIR_DOWN + 4);
  Draw(a, 1);
  EXPECT_EQ(Anim(a), DIR_DOWN + 4);
  EXPECT_EQ(Step(a), 1);
  // Stopping at step 1 shows the standing picture a frame late, keeping the
  // step; the next walk starts at the table's step for it (2).
  Draw(a, 0);
  EXPECT_EQ(Anim(a), DIR_DOWN + 4);
  Draw(a, 0);
  EXPECT_EQ(Anim(a), DIR_DOWN);
  EXPECT_EQ(Step(a), 1);
  Draw(a, 1);
  EXPECT_EQ(Anim(a), DIR_DOWN + 4);
  EXPECT_EQ(Step(a), 2);
  // From one movement to another the other foot leads: step 2 -> 0.
  Draw(a, 2);
  EXPECT_EQ(Anim(a), DIR_DOWN + 8);
  EXPECT_EQ(Step(a), 0);
}

TEST_F(BillboardDraws, AHostOneFrameStepShowsItsWalkAndAnimates) {
  FieldActor *a = Actor(1, 1);
  Draw(a, 0);
  SetActorFlag(a, FLDACT_ANIME_PAUSED);
  BillboardActorSys_UpdateActors(bb_);  // the entry hook is set
  gPortStep1FActor = a;
  gPortStep1FVBlank = (int)OS_GetVBlankCount();
  gPortStep1FAnim = 5;
  Draw(a, 0);
  EXPECT_EQ(Anim(a), DIR_DOWN + 20);
  EXPECT_TRUE(bb_->handles[Index(a)].animating);
  EXPECT_FALSE(PortRail_AnimePaused(a));
  // Outside that frame a paused actor stands still once the billboards ran.
  gPortStep1FActor = nullptr;
  Draw(a, 5);
  BillboardActorSys_UpdateActors(bb_);
  Draw(a, 5);
  EXPECT_FALSE(bb_->handles[Index(a)].animating);
  ClearActorFlag(a, FLDACT_ANIME_PAUSED);
  SetActorHidden(a, 1);
  Draw(a, 5);
  EXPECT_FALSE(BillboardActorSys_IsActorVisible(bb_, Index(a)));
}

TEST_F(BillboardDraws, PlacementLightsAndAnUnlistedMultiPattern) {
  FieldActor *a = Actor(1, 1);
  FldAct_SetShadowGroup(a, 2);
  Draw(a, 0);
  const BillboardActor &pic = bb_->scene->actors[BillboardActorSys_GetSceneActor(bb_, Index(a))];
  VEC_Vec want;
  CopyActorPosAllAdd(a, &want);
  EXPECT_EQ(pic.position.x, want.x);
  EXPECT_EQ(pic.position.z, want.z);
  EXPECT_EQ(pic.flags & BB_FLAG_LIGHTS, 0x8000);  // light 3 only
  FldAct_SetShadowGroup(a, 0);
  Draw(a, 0);
  EXPECT_EQ(pic.flags & BB_FLAG_LIGHTS, 0x1000);
  // A multi-pattern code no row names: left where it was, not animated.
  FieldActor *m = Actor(2, 7);
  ASSERT_NE(Index(m), FLDBB_NONE);
  BillboardActor &mp = bb_->scene->actors[BillboardActorSys_GetSceneActor(bb_, Index(m))];
  mp.position = VEC_Vec{1, 2, 3};
  Draw(m, 10);
  EXPECT_EQ(mp.position.x, 1);
  EXPECT_EQ(Anim(m), 0);
  EXPECT_FALSE(BillboardActorScene_IsActorVisible(bb_->scene, BillboardActorSys_GetSceneActor(bb_, Index(m))));
}

TEST_F(BillboardDraws, WalkingOffsets) {
  FieldActor *p = Actor(FLDACT_PLAYER_ID, 8), *n = Actor(3, 8), *c = Actor(FLDACT_COMM_ID, 8);
  SetActorFaceDir(n, DIR_RIGHT);
  VEC_Vec off;
  Draw(p, 0);  // the player stands: no lift, no shift
  CopyActorWPosOffset(p, &off);
  EXPECT_EQ(off.y, 0);
  EXPECT_EQ(off.z, 0);
  Draw(n, 0);  // step counter 0: not a step frame, lifted; pushed back and right
  CopyActorWPosOffset(n, &off);
  EXPECT_EQ(off.y, 6144);
  EXPECT_EQ(off.z, -8192);
  EXPECT_EQ(off.x, 8192);
  EXPECT_EQ(Anim(n), DIR_RIGHT);
  Draw(c, 0);
  CopyActorWPosOffset(c, &off);
  EXPECT_EQ(off.x | off.y | off.z, 0);
}

TEST_F(BillboardDraws, CommandReadsOfBillboards) {
  // Code 123 is ready only once its animation reached an end command.
  FieldActor *e = Actor(1, 123);
  ASSERT_NE(Index(e), FLDBB_NONE);
  bb_->handles[Index(e)].lastCommand = 0;
  EXPECT_FALSE(RailActorAnim_CheckBillboardActorReady(e));
  bb_->handles[Index(e)].lastCommand = BB_CMD_END;
  EXPECT_TRUE(RailActorAnim_CheckBillboardActorReady(e));
  FieldActor *w = Actor(2, 2);  // still loading
  EXPECT_TRUE(RailActorAnim_CheckBillboardActorReady(w));
  u16 anim = 9, step = 9;
  EXPECT_TRUE(RailActorAnim_GetBillboardActorAnimeTypeA(w, &anim, &step));
  EXPECT_EQ(anim | step, 0);
  RailActorAnim_SetBillboardActorAnime(e, 3, 1);
  RailActorAnim_GetBillboardActorAnime(e, &anim, &step);
  EXPECT_EQ(anim, 3);
  EXPECT_EQ(step, 1);
  // Frame groups: the step restarts only when the group differs from it.
  const struct {
    u32 value;
    u16 step;
    u16 after;
  } groups[] = {{5, 0, 0}, {6, 1, 1}, {6, 2, 0}, {27, 4, 4}, {41, 8, 8}, {47, 11, 11}, {48, 12, 12}, {200, 5, 0}};
  for (const auto &g : groups) {
    BillboardActorSys_SetActorStep(bb_, Index(e), g.step);
    EXPECT_TRUE(RailActorAnim_SyncFrameGroup(e, g.value));
    EXPECT_EQ(Step(e), g.after) << g.value;
  }
  EXPECT_FALSE(RailActorAnim_SyncFrameGroup(w, 0));
}

TEST_F(BillboardDraws, VanishHidesWithoutABillboard) {
  FieldActor *a = CreateNewActorByParam(sys_, 2, 2, DIR_DOWN, 9, 300, 0, 10);  // drawing kind 0
  EXPECT_TRUE(IsActorHidden(a));
  EXPECT_TRUE(CheckActorMovementFlag(a, FLDACT_MV_SHADOW_HIDDEN));
  EXPECT_EQ(Index(a), FLDBB_NONE);
}

// ---------------------------------------------------------------- rail jumps

TEST_F(FieldBillboards, RailJumpsArcAndLandWhenTheRailMoveEnds) {
  Start();
  FieldActor *a = Actor(1, 1);
  RailUnit unit{};
  unit.pos = VEC_Vec{0x10000, 0, 0x20000};
  gRailUnit = &unit;
  FldAct_SetAcmdState(a, 0);
  EXPECT_TRUE(RailActor_AcJumpU1G8F0(a));
  EXPECT_EQ(FldAct_GetAcmdState(a), 1);
  EXPECT_EQ(FldAct_GetDrawStatus(a), 3);
  EXPECT_EQ(GetActorFaceDir(a), DIR_UP);
  // Height step 512: every frame two entries further along the high arc.
  VEC_Vec off;
  for (int f = 1; f <= 7; f++) {
    EXPECT_FALSE(RailJump_Update(a)) << f;
    CopyActorWPosOffset(a, &off);
    EXPECT_EQ(off.y, RAIL_JUMP_HEIGHTS_HIGH[2 * f]) << f;
  }
  VEC_Vec at;
  CopyActorWPos(a, &at);
  EXPECT_EQ(at.x, 0x10000);  // carried by the rail unit
  // Out of frames with the rail move still running: it stays up.
  unit.movePending = 1;
  EXPECT_FALSE(RailJump_Update(a));
  CopyActorWPosOffset(a, &off);
  EXPECT_EQ(off.y, RAIL_JUMP_HEIGHTS_HIGH[15]);  // capped at the last entry
  unit.movePending = 0;
  EXPECT_TRUE(RailJump_Update(a));
  CopyActorWPosOffset(a, &off);
  EXPECT_EQ(off.y, 0);
  EXPECT_EQ(FldAct_GetDrawStatus(a), 0);
  EXPECT_EQ(FldAct_GetAcmdState(a), 2);
  EXPECT_TRUE(CheckActorMovementFlag(a, FLDACT_MV_END | FLDACT_MV_JUMP_END | FLDACT_MV_ACMD_END));
  gRailUnit = nullptr;
  // The long jumps take 16 frames at half the height step.
  FldAct_SetAcmdState(a, 0);
  RailActor_AcJumpR2G16F0(a);
  int frames = 1;
  while (!RailJump_Update(a)) frames++;
  EXPECT_EQ(frames, 16);
}

} // namespace

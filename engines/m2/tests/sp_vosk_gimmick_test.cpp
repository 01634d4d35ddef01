// The special creature's effect models through the real field: in the
// kit's zone 610 (gimmick A) the jump's arc and what each kind leaves
// shown, the appearance and the waits on its animation; in zone 564
// (gimmick B) the chase along the path and the drop, in zone 565
// (gimmick C) the swap of two people; zone 611 the staged effect.
#include "gym_zone_fixture.h"

#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_cruise_ruins.h"
#include "m2/field_exp_obj.h"
#include "m2/scrcmd_map_events.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/sp_vosk_gimmick.h"

namespace sp_vosk_gimmick_test {

using namespace QZ_NS;

constexpr u32 kZone = 610, kChaseZone = 564, kSwapZone = 565;
constexpr u32 kSwapFlag = 2470;  // hides zone 565's person 2

class SpVoskModels : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    if (!std::filesystem::exists("a/3/0/5")) UseKitArchive("a/3/0/5");  // the chase's path
  }
  bool Shown(Field *f, u32 model) { return !FieldExpObj_IsActorHidden(Set(f), 0, model); }
  VEC_Vec At(Field *f, u32 model) { return FieldExpObj_GetActorMatrixPtr(Set(f), 0, model)->trans; }
  static VEC_Vec ActorPos(FieldActor *actor) {
    VEC_Vec v;
    CopyActorWPos(actor, &v);
    return v;
  }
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

// Zone 564's script 1: person 1 follows the 900-frame path from where it
// stood (4 units up, a sixteenth of a unit east a frame), takes look 374
// twelve frames after path frame 554 and 123 twelve after 835, the effect
// model shown around each; then the script hides the model, and the person sinks a unit a frame to the ground at
// (88, 120) and is left to its own movement.
TEST_F(SpVoskModels, TheChaseFollowsThePathChangesLooksTwiceAndDropsTheActor) {
  Field *field = EnterZone(kChaseZone);
  FldActSys *actors = Field_GetActorSystem(field);
  FieldActor *actor = FindFieldActor(actors, 1);
  ASSERT_NE(actor, nullptr);
  const VEC_Vec base = ActorPos(actor);
  const u16 firstLook = FldAct_GetObjCode(actor);
  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 1, nullptr));
  int frame = 0, look374 = -1, look123 = -1, effectShown = -1, sinking = 0;
  bool onPath = true;
  FX_fx32 lastY = 0;
  for (; GSYS_CheckNowEvent(&sys_) && frame < 1200; frame++) {
    Frames(1);
    const u16 look = FldAct_GetObjCode(actor);
    if (look == 374 && look374 < 0) look374 = frame;
    if (look == 123 && look123 < 0) look123 = frame;
    if (effectShown < 0 && Shown(field, 2)) effectShown = frame;
    const VEC_Vec p = ActorPos(actor);
    if (!SpVoskGimmick_IsChaseDone(field)) {
      onPath = onPath && p.y == base.y + 0x4000 && p.z == base.z && p.x >= base.x;
      EXPECT_TRUE(CheckActorMovementFlag(actor, 0x8000));
    } else if (p.y < lastY) {
      sinking++;
    }
    lastY = p.y;
  }
  ASSERT_LT(frame, 1200);
  for (int i = 0; i < 8; i++) {
    Frames(1);
    const FX_fx32 y = ActorPos(actor).y;
    if (y < lastY) sinking++;
    lastY = y;
  }
  EXPECT_TRUE(onPath) << "the path is relative to where the actor stood";
  EXPECT_EQ(firstLook, 3);
  EXPECT_NEAR(effectShown, 554, 3);
  EXPECT_NEAR(look374, 554 + 12, 3);
  EXPECT_NEAR(look123, 835 + 12, 3);
  EXPECT_FALSE(Shown(field, 2)) << "the script hides what the path's end left shown";
  EXPECT_EQ(FldAct_GetObjCode(actor), 123);
  EXPECT_GE(sinking, 3) << "a unit a frame from 4 units up";
  const VEC_Vec end = ActorPos(actor);
  EXPECT_EQ(end.x, 0x58000);
  EXPECT_EQ(end.y, 0);
  EXPECT_EQ(end.z, 0x78000);
  EXPECT_FALSE(CheckActorMovementFlag(actor, 0x8000));
  Leave(field);
}

// Script 2 chases the missing person 9: nothing moves, the wait ends at
// once and the drop has nobody to drop; a later chase still starts.
TEST_F(SpVoskModels, AChaseOfAMissingActorDoesNothing) {
  Field *field = EnterZone(kChaseZone);
  FieldActor *actor = FindFieldActor(Field_GetActorSystem(field), 1);
  ASSERT_NE(actor, nullptr);
  const VEC_Vec before = ActorPos(actor);
  const u32 heapFree = QJL_HeapGetFreeSize(Field_GetHeapID(field));
  EXPECT_GE(Script(2), 0);
  EXPECT_LT(Script(2), 10);
  EXPECT_TRUE(SpVoskGimmick_IsChaseDone(field));
  EXPECT_EQ(ActorPos(actor).x, before.x);
  EXPECT_EQ(ActorPos(actor).y, before.y);
  EXPECT_EQ(QJL_HeapGetFreeSize(Field_GetHeapID(field)), heapFree) << "no curve is left loaded";
  SpVoskGimmick_StartChase(field, 1);
  EXPECT_FALSE(SpVoskGimmick_IsChaseDone(field));
  Leave(field);  // the tear-down lets the running chase's curve go
  field = EnterZone(kChaseZone);
  EXPECT_TRUE(SpVoskGimmick_IsChaseDone(field));
  Leave(field);
}

// Zone 565's script 1 clears person 2's flag and swaps person 1 for it when
// the effect reaches frame 15; the comer stands still. Script 2 names a
// missing actor: the effect plays and nobody goes.
TEST_F(SpVoskModels, TheSwapRemovesOnePersonAndBringsTheOther) {
  EventWork_FlagSet(GameData_GetEventWork(GSYS_GetGameData(&sys_)), kSwapFlag);
  Field *field = EnterZone(kSwapZone);
  FldActSys *actors = Field_GetActorSystem(field);
  ASSERT_NE(FindFieldActor(actors, 1), nullptr);
  ASSERT_EQ(FindFieldActor(actors, 2), nullptr);
  EXPECT_FALSE(Shown(field, 2));
  const int frames = Script(1);
  EXPECT_GE(frames, 100) << "until the 120-frame effect has ended";
  EXPECT_EQ(FindFieldActor(actors, 1), nullptr);
  FieldActor *comer = FindFieldActor(actors, 2);
  ASSERT_NE(comer, nullptr);
  EXPECT_TRUE(CheckActorMovementFlag(comer, FLDACT_MV_DISABLED));
  EXPECT_TRUE(Shown(field, 2));
  EXPECT_EQ(At(field, 2).x, (6 << 16) + 0x8000) << "the effect at the leaving person";
  EXPECT_GE(Script(2), 0);
  EXPECT_NE(FindFieldActor(actors, 2), nullptr);
  Leave(field);
  // Outside gimmick C no swap is made.
  field = EnterZone(kChaseZone);
  const VEC_Vec pos{0, 0, 0};
  EXPECT_EQ(SpVoskEvent_CreateAppear(&sys_, &pos, 1, 2), nullptr);
  EXPECT_NE(FindFieldActor(Field_GetActorSystem(field), 1), nullptr);
  Leave(field);
}

}  // namespace sp_vosk_gimmick_test

// The league's elite rooms and champion room through the real field: the
// kit zones' scripts play the rooms' models and events, the camera shakes
// and returns, and a rebuild (after a battle or a reloaded save) shows the
// room changed.
#include "gym_zone_fixture.h"

#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_fog.h"
#include "m2/field_task.h"
#include "m2/game_data.h"
#include "m2/gimmick_scene_models.h"
#include "m2/gimmick_state.h"
#include "m2/league_rooms.h"

namespace league_rooms_test {

using namespace QZ_NS;

// Zone numbers handed to EnterZone. They do not rise in room order: the third room, 399, lies
// above the fourth and the champion room.
enum : u32 { kFirstRoom = 303, kSecondRoom = 323, kThirdRoom = 399, kFourthRoom = 363, kChampionRoom = 364 };
// Frame positions are fixed point with 12 fraction bits and count from 0, so four frames end at
// 3.0, which is 0x3000.
constexpr FX_fx32 kStateLast = 3 << 12;      // the 4-frame animations' last frame
constexpr FX_fx32 kBoardingLast = 15 << 12;  // the 16-frame one's

// The helpers look into slot 0 of the field's model set. They take the field as an argument
// because Reload and SaveAndRebuild hand back the field to use from then on, so a case must assign
// their result before it looks again.
class LeagueRooms : public m2test::GymZone {
 protected:
  // The room's saved state, seen as 32-bit words. The cases read words 0 and 1, which the rooms'
  // events set to 1 and a rebuild reads to show the room changed. The pointer leads to live data,
  // so a value needed for a later comparison has to be copied.
  u32 *Saved() { return (u32 *)UserWords(0); }
  // Can be null, so a caller tests Bound first or checks the pointer before reading a member.
  FieldExpObjAnm *Anm(Field *f, u32 model, u32 anm) { return FieldExpObj_GetAnmInfo(Set(f), 0, model, anm); }
  FX_fx32 Frame(Field *f, u32 model, u32 anm) { return FieldExpObj_GetAnmFrame(Set(f), 0, model, anm); }
  bool Hidden(Field *f, u32 model) { return FieldExpObj_IsActorHidden(Set(f), 0, model); }
  // Stricter than Bound: the animation must also be set to loop and not be paused. One that is
  // held on a pose is bound but not looping.
  bool Looping(Field *f, u32 model, u32 anm) {
    FieldExpObjAnm *a = Anm(f, model, anm);
    return a && a->bound && a->looped && !a->paused;
  }
  bool Bound(Field *f, u32 model, u32 anm) { return Anm(f, model, anm) && Anm(f, model, anm)->bound; }
  FieldActor *Actor(Field *f, u16 id) { return FindFieldActor(Field_GetActorSystem(f), id); }
};

// While the shake runs the camera has no bind, so a null bind marks the shaking frames. The old
// bind pointer is kept both as the height to measure from and to prove that the same target comes
// back.
TEST_F(LeagueRooms, AShakeOfOneRepeatMovesTheTargetForTwoFramesThenReturns) {
  Field *field = EnterZone(kChampionRoom);
  FieldCamera *camera = Field_GetCameraSystem(field);
  const VEC_Vec *bind = FieldCamera_GetBind(camera);
  ASSERT_NE(bind, nullptr);
  const GimmickShakeParams p{1, 1, 3, 0, 0};
  GimmickScene_CreateShakeTask(field, &p, GimmickChampion_ShakeTask);
  // The camera's follow delay drains first; then the shake starts.
  int waited = 0;
  // Stops on the very frame the bind goes away, which is already the shake's first, so the first
  // offset is read without running another frame. The limit of 30 turns a shake that never starts
  // into a failure instead of a hang.
  for (; FieldCamera_GetBind(camera) == bind && waited < 30; waited++) Frames(1);
  ASSERT_LT(waited, 30);
  EXPECT_GT(waited, 1) << "the follow delay was active";
  // Height of the camera target over the point it followed. At a third of a turn the sine is about
  // 0.866, so 1.0 unit (4096) gives about 3547, well over the 0x800 asked for; at two thirds it is
  // the same below zero.
  auto offset = [&] {
    VEC_Vec t;
    FieldCamera_CoordsGetTarget(camera, &t);
    return t.y - bind->y;
  };
  // Counter 1 and 2: a third and two thirds of a turn, 1.0 unit high.
  EXPECT_GT(offset(), 0x800);
  Frames(1);
  EXPECT_EQ(FieldCamera_GetBind(camera), nullptr);
  EXPECT_LT(offset(), -0x800);
  Frames(1);
  EXPECT_EQ(FieldCamera_GetBind(camera), bind) << "the third frame restores the camera";
  EXPECT_TRUE(FieldCamera_IsDelayActive(camera)) << "with the follow delay re-armed";
  Frames(1);
  EXPECT_TRUE(FieldTaskManager_IsIdle(Field_GetTaskManager(field)));
}

// The events run in the order the room plays them, with a rebuild after each stage, so the case
// sees both the animation as it happens and the state a later entry shows.
TEST_F(LeagueRooms, TheFirstRoomPlaysItsEventsAndRebuildsChanged) {
  Field *field = EnterZone(kFirstRoom);
  EXPECT_FALSE(Hidden(field, 7));
  EXPECT_TRUE(Looping(field, 0, 0) && Looping(field, 6, 1) && Looping(field, 8, 2));
  EXPECT_TRUE(Hidden(field, 9));
  // Points into this field's model data, so it is not used after the reload below.
  VEC_Vec *m3 = &FieldExpObj_GetActorMatrixPtr(Set(field), 0, 3)->trans;
  // In whole units this is 256 + 32 = 288.
  EXPECT_EQ(m3->x, 0x100000 + 0x20000) << "models 2-5 take their offsets";
  Frames(2);
  EXPECT_FALSE(FieldFog_IsEnabled(Field_GetFog(field))) << "no fog before the change";

  EXPECT_GE(Script(1), 0);
  EXPECT_EQ(Saved()[0], 1u);
  EXPECT_TRUE(Bound(field, 8, 3) && !Bound(field, 8, 0)) << "model 8's finale";
  // Index 4 plays model 5, whose task returns it to idle once played.
  EXPECT_GE(Script(3), 0);
  // Right after the script the one-shot animation 0 is bound and the idle 5 is not. Eight frames
  // later the two must have changed places, which shows that the task unbinds the old one and does
  // not just add the loop.
  EXPECT_TRUE(Bound(field, 5, 0) && !Bound(field, 5, 5));
  Frames(8);
  EXPECT_TRUE(Looping(field, 5, 5) && !Bound(field, 5, 0));

  // After the model-8 event models 1-5 idle, even those never played.
  field = Reload(field);
  EXPECT_TRUE(Looping(field, 2, 5) && Looping(field, 1, 8));
  EXPECT_TRUE(Hidden(field, 8));

  const int frames = Script(5);  // the room change, wait 0
  EXPECT_GT(frames, 15);
  EXPECT_EQ(Saved()[1], 1u);
  EXPECT_FALSE(Hidden(field, 9));
  EXPECT_TRUE(Bound(field, 0, 5));
  // Models 7 and 9 have now swapped their visibility from the first entry, and model 0 stands at
  // its last frame instead of playing the change again.
  field = SaveAndRebuild(field);
  EXPECT_EQ(Frame(field, 0, 5), kStateLast) << "model 0 at its end pose";
  EXPECT_TRUE(Looping(field, 6, 4) && Looping(field, 9, 3));
  EXPECT_TRUE(Hidden(field, 7));
}

// Models 1-3 form group 0 and models 4-6 the next one, while model 0 is shown from the start. Its
// pose depends on how many groups are out: the last frame with group 0 alone, no animation with
// both.
TEST_F(LeagueRooms, TheSecondRoomsGroupsAppearThenIdle) {
  Field *field = EnterZone(kSecondRoom);
  EXPECT_FALSE(Hidden(field, 0));
  EXPECT_TRUE(Hidden(field, 1) && Hidden(field, 6));
  EXPECT_GE(Script(1), 0);
  EXPECT_FALSE(Hidden(field, 3));
  EXPECT_TRUE(Hidden(field, 4)) << "group 0 is models 1-3";
  EXPECT_TRUE(Bound(field, 2, 0) && !Bound(field, 2, 2));
  Frames(8);
  EXPECT_TRUE(Looping(field, 2, 2) && !Bound(field, 2, 0)) << "the group idles once it appeared";
  field = Reload(field);
  EXPECT_EQ(Frame(field, 0, 0), kStateLast) << "group 0 alone: model 0 posed";
  EXPECT_GE(Script(2), 0);
  field = Reload(field);
  EXPECT_TRUE(Looping(field, 1, 3) && Looping(field, 6, 3));
  EXPECT_FALSE(Bound(field, 0, 0)) << "both groups: model 0 without a pose";
}

// Follows the platform from hidden and raised to landed, then checks that the rider came down with
// it and that a rebuild puts it straight at the landing height.
TEST_F(LeagueRooms, ThePlatformLandsAtItsHeightWithTheRiderWhileTheCameraShakes) {
  Field *field = EnterZone(kThirdRoom);
  EXPECT_TRUE(Hidden(field, DORVEK_PLATFORM));
  EXPECT_FALSE(Hidden(field, 3));
  EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(Set(field), 0, DORVEK_PLATFORM)->trans.y, DORVEK_PLATFORM_UP);
  FieldActor *rider = Actor(field, 0);
  ASSERT_NE(rider, nullptr);
  FieldCamera *camera = Field_GetCameraSystem(field);
  const VEC_Vec *bind = FieldCamera_GetBind(camera);
  EXPECT_GE(Script(1), 0);
  EXPECT_EQ(Saved()[0], 1u);

  // The event is set by hand, not through Script, because the loop has to look at every frame: the
  // shake is over and the camera bound again by the time the event ends.
  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, 4, nullptr));
  // Starts at the raised height and keeps the minimum, so overshooting the landing for even one
  // frame would show in the final comparison.
  FX_fx32 lowest = DORVEK_PLATFORM_UP;
  bool shook = false;
  int frames = 0;
  for (; GSYS_CheckNowEvent(&sys_) && frames < m2test::kGymEventFrames; frames++) {
    Frames(1);
    const FX_fx32 y = FieldExpObj_GetActorMatrixPtr(Set(field), 0, DORVEK_PLATFORM)->trans.y;
    if (y < lowest) lowest = y;
    if (FieldCamera_GetBind(camera) == nullptr) shook = true;
  }
  ASSERT_LT(frames, m2test::kGymEventFrames);
  EXPECT_EQ(lowest, DORVEK_PLATFORM_DOWN) << "never below the landing height";
  EXPECT_TRUE(shook);
  EXPECT_EQ(FieldCamera_GetBind(camera), bind) << "the camera follows again";
  EXPECT_EQ(Saved()[1], 1u);
  // World height and grid height are read separately, since a rider moved in only one of them
  // would look right but stand on the wrong level. Its animation must not stay paused either.
  VEC_Vec p;
  CopyActorWPos(rider, &p);
  EXPECT_EQ(p.y, DORVEK_PLATFORM_DOWN);
  EXPECT_EQ(FldAct_GetGPosY(rider), 12);
  EXPECT_FALSE(CheckActorFlag(rider, FLDACT_ANIME_PAUSED));

  field = SaveAndRebuild(field);
  EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(Set(field), 0, DORVEK_PLATFORM)->trans.y, DORVEK_PLATFORM_DOWN);
  EXPECT_FALSE(Hidden(field, DORVEK_PLATFORM));
  EXPECT_TRUE(Hidden(field, 3));
  EXPECT_EQ(Frame(field, 1, 2), kStateLast);
}

TEST_F(LeagueRooms, TheFourthRoomDropsItsActorAndRebuildsWithoutHidingIt) {
  Field *field = EnterZone(kFourthRoom);
  FieldActor *actor = Actor(field, 0);
  ASSERT_NE(actor, nullptr);
  EXPECT_TRUE(IsActorHidden(actor));
  EXPECT_TRUE(Looping(field, 1, 4) && Looping(field, 3, 0) && Looping(field, 5, 0));
  // A speed that passes the player's height in one step ends at once.
  VEC_Vec start;
  CopyActorWPos(actor, &start);
  // 0x10000 is 16 units, so the actor starts that far above the player and the drop's first step
  // already goes past the end height.
  start.y = PlayerPos(field).y + 0x10000;
  SetActorWPosValue(actor, &start);
  EXPECT_GE(Script(6), 0);
  EXPECT_FALSE(IsActorHidden(actor));
  Frames(1);
  EXPECT_TRUE(FieldTaskManager_IsIdle(Field_GetTaskManager(field)));
  EXPECT_FALSE(Hidden(field, 2));
  EXPECT_TRUE(Bound(field, 2, 0));
  EXPECT_GE(Script(1), 0);
  EXPECT_EQ(Saved()[0], 1u);
  EXPECT_GE(Script(2), 0);
  EXPECT_EQ(Saved()[1], 1u);
  // The actor is looked up again below, as the pointer from before belongs to the field that was
  // replaced.
  field = Reload(field);
  EXPECT_FALSE(IsActorHidden(Actor(field, 0))) << "after model 5 the actor stays";
  EXPECT_FALSE(Hidden(field, 0));
  EXPECT_TRUE(Looping(field, 0, 1));
  EXPECT_TRUE(Hidden(field, 5));
}

// Two stages are saved separately: script 1 changes the room and sets word 0, script 3 sets word 1
// after the opening of script 2. The rebuild at the end must show both.
TEST_F(LeagueRooms, TheChampionRoomChangesOpensAndRebuilds) {
  Field *field = EnterZone(kChampionRoom);
  FieldCamera *camera = Field_GetCameraSystem(field);
  EXPECT_FALSE(Hidden(field, 0) || Hidden(field, 2));
  EXPECT_TRUE(Hidden(field, 1) && Hidden(field, 3) && Hidden(field, 4));
  EXPECT_TRUE(Looping(field, 2, 0) && Looping(field, 3, 0));
  EXPECT_GE(Script(1), 0);
  EXPECT_EQ(Saved()[0], 1u);
  EXPECT_TRUE(Hidden(field, 0) && Hidden(field, 2));
  EXPECT_FALSE(Hidden(field, 3) || Hidden(field, 4));
  EXPECT_FALSE(Bound(field, 2, 0));
  EXPECT_EQ(FieldCamera_GetDefaultsIndex(camera), (s32)CHAMPION_CAMERA_DEFAULTS);

  // The shake task is still registered when the script has ended, so the opening does not wait for
  // it.
  EXPECT_GE(Script(2), 0);
  EXPECT_TRUE(FieldTaskManager_CheckCallbackRegistered(Field_GetTaskManager(field), GimmickChampion_ShakeTask));
  EXPECT_EQ(Saved()[1], 0u) << "the opening leaves the word to the scripts";
  EXPECT_GE(Script(3), 0);
  EXPECT_EQ(Saved()[1], 1u);

  EXPECT_GE(Script(4), 0);
  EXPECT_TRUE(CheckActorFlag(Actor(field, 0), FLDACT_FORCE_NO_SHADOW));
  EXPECT_GE(Script(5), 0);
  EXPECT_FALSE(CheckActorFlag(Actor(field, 0), FLDACT_FORCE_NO_SHADOW));

  field = SaveAndRebuild(field);
  // The camera is fetched again because it comes from the rebuilt field.
  camera = Field_GetCameraSystem(field);
  EXPECT_TRUE(Hidden(field, 0) && Hidden(field, 2));
  EXPECT_FALSE(Hidden(field, 1) || Hidden(field, 3) || Hidden(field, 4));
  EXPECT_EQ(Frame(field, 4, 0), kBoardingLast);
  EXPECT_EQ(FieldCamera_GetDefaultsIndex(camera), (s32)CHAMPION_CAMERA_DEFAULTS);
  EXPECT_FALSE(Bound(field, 3, 0)) << "open: the loop is not started";
  // Bound is tested first, so the pointer is not null when paused is read. The open pose is held
  // by a paused animation.
  EXPECT_TRUE(Bound(field, 3, 1) && Anm(field, 3, 1)->paused);
  EXPECT_EQ(Frame(field, 3, 2), 0);
}

// Operations the scripts never call that way do nothing: other rooms'
// operations in the first room, a model index past 4, a group past the
// table, actors no actor has.
TEST_F(LeagueRooms, OutOfPlaceCallsDoNothing) {
  struct Case {
    u32 zone;
    u16 script;
    const char *what;
  } cases[] = {{kFirstRoom, 7, "other rooms' operations"},
               {kFirstRoom, 4, "model index 5"},
               {kSecondRoom, 3, "group 2"},
               {kFourthRoom, 7, "drop of actor 9"},
               {kChampionRoom, 6, "shadow of actor 9"}};
  // Each case enters its zone and leaves it again, so nothing carries over in an open field. The
  // scripts must still run to their end: a refused operation is skipped and does not stop the
  // script.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Field *field = EnterZone(c.zone);
    // Copied by value, as Saved points at the words the script could change.
    const u32 before[2] = {Saved()[0], Saved()[1]};
    std::vector<u32> hidden;
    for (u32 m = 0; m < 7; m++) hidden.push_back(Hidden(field, m));
    EXPECT_GE(Script(c.script), 0);
    EXPECT_EQ(Saved()[0], before[0]);
    EXPECT_EQ(Saved()[1], before[1]);
    for (u32 m = 0; m < 7; m++) EXPECT_EQ((u32)Hidden(field, m), hidden[m]) << "model " << m;
    // A refused call must not leave a task behind either, since that would act only in later
    // frames.
    EXPECT_TRUE(FieldTaskManager_IsIdle(Field_GetTaskManager(field)));
    Leave(field);
  }
}

}  // namespace league_rooms_test

// The object switch scene on the continued field (a game saved in its
// zone): the scene comes with the field, a one-shot object already played
// rests on its last frame, and the scripts' events set and play objects.
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/field_exp_obj.h"
#include "m1/field_menu.h"
#include "m1/field_gimmick.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_system.h"
#include "m1/hall_of_fame.h"
#include "m1/key.h"
#include "m1/object_switch_scene.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_object_switch_scene_test {

class ObjectSwitchRun : public m1test::FieldRunTest {
 protected:
  void TearDown() override {
    PortFieldMenu_button = 0;
    FieldRunTest::TearDown();
  }
  // Saved in the scene's zone with one-shot user bytes `played` (byte i in
  // bits 8i..8i+7 of the first user word).
  static std::vector<romfix::Bytes> SavedInTheScene(u32 played = 0) {
    std::vector<romfix::Bytes> save = SavedGameAt(8, 8, 0, {});
    m1test::SavePut32(save[48], 0, OBJECT_SWITCH_GIMMICK);
    m1test::SavePut32(save[48], 4, played);
    return save;
  }
  static FieldExpObj *Scene() { return Field_GetExpObjSystem((Field *)GSYS_GetField(PortTest_EntryGameSystem)); }
  static FieldExpObjAnm *Anm(u32 object) { return FieldExpObj_GetAnmInfo(Scene(), 0, object, 0); }
  static FX_fx32 Frame(u32 object) { return FieldExpObj_GetAnmFrame(Scene(), 0, object, 0); }
  static u8 *Played() { return (u8 *)GimmickState_GetUserData(GameData_GetGimmickState(GSYS_GetGameData(PortTest_EntryGameSystem))); }
  // Runs a script's event to its end; false when none was made.
  static bool RunEvent(GameEvent *event, int *frames = nullptr) {
    if (!event) return false;
    GSYS *gsys = PortTest_EntryGameSystem;
    GSYS_SetNowEvent(gsys, event);
    int tick = 0;
    for (; tick < 400 && GSYS_GetNowEvent(gsys); tick++) {
      PressKeys(0);
      QJLAppMainLoopPass();
    }
    if (frames) *frames = tick;
    return true;
  }
};

// Overlay, work block and twelve objects come with the field; the one-shot
// objects stand at their fixed places; object 10, already played, rests
// bound on its last frame while objects 9 and 11 are unbound.
TEST_F(ObjectSwitchRun, TheSceneComesWithTheFieldAndRemembersPlayedObjects) {
  ASSERT_TRUE(ContinueIntoTheField(
      [](GSYS *gsys) {
        Field *field = (Field *)GSYS_GetField(gsys);
        EXPECT_TRUE(Field_CheckGimmickID(field, OBJECT_SWITCH_GIMMICK));
        EXPECT_TRUE(m1test::OverlayLoaded((s32)m1kit::KitGimmickOverlay(OBJECT_SWITCH_GIMMICK)));
        EXPECT_NE(Field_GetGimmickWorkBlock(field, OBJECT_SWITCH_WORK_KEY), nullptr);
        ASSERT_NE(FieldExpObj_GetActor(Scene(), 0, OBJECT_SWITCH_ACTORS - 1), nullptr);
        const FX_fx32 z[] = {0x228000, 0x188000, 0xe8000};
        for (u32 i = 0; i < 3; i++) {
          const QJL_G3DObjStatus *at = FieldExpObj_GetActorMatrixPtr(Scene(), 0, 9 + i);
          ASSERT_NE(at, nullptr);
          EXPECT_EQ(at->trans.x, 0xc8000) << "object " << 9 + i;
          EXPECT_EQ(at->trans.z, z[i]) << "object " << 9 + i;
        }
        EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(Scene(), 0, 3)->trans.x, (7 << 16) + 0x8000) << "the game data's place";
        ASSERT_NE(Anm(10), nullptr);
        EXPECT_TRUE(Anm(10)->bound);
        EXPECT_FALSE(Anm(10)->looped);
        EXPECT_EQ(Frame(10), FieldExpObjAnm_GetLastFrame(Anm(10)));
        EXPECT_FALSE(Anm(9)->bound);
        EXPECT_FALSE(Anm(11)->bound);
      },
      0, nullptr, SavedInTheScene(0x100)));
}

// A set object goes to its last frame running for a value, to frame 0 paused
// for 0; playing a one-shot object runs its animation to the end and then
// records it; indexes past the objects make no event, and a one-shot index
// whose object the scene lacks plays and records nothing.
TEST_F(ObjectSwitchRun, ScriptsSetAndPlayObjects) {
  ASSERT_TRUE(ContinueIntoTheField(
      [](GSYS *gsys) {
        ASSERT_TRUE(RunEvent(ObjectSwitchScene_SetObject(gsys, 2, 1)));
        ASSERT_NE(Anm(2), nullptr);
        EXPECT_TRUE(Anm(2)->bound);
        EXPECT_FALSE(Anm(2)->paused);
        EXPECT_EQ(Frame(2), FieldExpObjAnm_GetLastFrame(Anm(2)));
        ASSERT_TRUE(RunEvent(ObjectSwitchScene_SetObject(gsys, 2, 0)));
        EXPECT_TRUE(Anm(2)->paused);
        EXPECT_EQ(Frame(2), 0);
        EXPECT_FALSE(RunEvent(ObjectSwitchScene_SetObject(gsys, OBJECT_SWITCH_SET_OBJECTS, 1)));

        int frames = 0;
        ASSERT_TRUE(RunEvent(ObjectSwitchScene_PlayObject(gsys, 1), &frames));
        EXPECT_GE(frames, (int)m1kit::kG3dAnimFrames - 1) << "waited for the animation";
        EXPECT_EQ(Played()[1], 1);
        EXPECT_TRUE(FieldExpObjAnm_IsPlaybackFinished(Anm(10)));
        EXPECT_EQ(Played()[0], 0);
        EXPECT_FALSE(RunEvent(ObjectSwitchScene_PlayObject(gsys, OBJECT_SWITCH_ONE_SHOTS)));
        EXPECT_TRUE(RunEvent(ObjectSwitchScene_PlayObject(gsys, 3)));
        EXPECT_EQ(Played()[3], 0);
      },
      0, nullptr, SavedInTheScene()));
}

// Object 10 played, then the bag closes the field and back: the rebuilt
// scene shows it on its last frame.
TEST_F(ObjectSwitchRun, APlayedObjectOutlivesTheBag) {
  PortFieldMenu_button = 2;
  m1test::ResetCaught reset;
  ContinueTheSave(SavedInTheScene());
  const auto running = [] {
    GSYS *gsys = PortTest_EntryGameSystem;
    Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
    return field && Field_CheckMapLoadFinished(field) && Field_GetPlayer(field);
  };
  int tick = 0;
  for (; tick < 2400 && !(running() && !GSYS_GetNowEvent(PortTest_EntryGameSystem)); tick++) {
    PressKeys(0);
    QJLAppMainLoopPass();
  }
  ASSERT_TRUE(running());
  ASSERT_TRUE(RunEvent(ObjectSwitchScene_PlayObject(PortTest_EntryGameSystem, 1)));
  bool closed = false, back = false;
  for (int n = 0; tick < 2400 && n < 500 && !back; tick++, n++) {
    const bool menu = m1test::InEventChain(PortTest_EntryGameSystem, EventFieldMenu_Callback);
    u32 keys = n == 2 ? (u32)KEY_X : 0u;
    if (menu && n % 2 == 0 && running()) keys = closed ? (u32)KEY_B : (u32)KEY_A;
    PressKeys(keys);
    QJLAppMainLoopPass();
    closed = closed || !running();
    back = closed && running() && !GSYS_GetNowEvent(PortTest_EntryGameSystem);
  }
  ASSERT_TRUE(closed) << "the bag closed the field";
  ASSERT_TRUE(back) << "and the field came back";
  ASSERT_NE(Anm(10), nullptr);
  EXPECT_TRUE(Anm(10)->bound);
  EXPECT_EQ(Frame(10), FieldExpObjAnm_GetLastFrame(Anm(10)));
  EXPECT_FALSE(Anm(11)->bound);
}

}  // namespace m1_object_switch_scene_test

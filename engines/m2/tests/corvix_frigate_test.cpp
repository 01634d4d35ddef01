// The frigate's gimmicks through the real field: the kit zones' scripts
// press the panel room's switches (its event, the panel tasks, the height
// areas), set and play the lights, and a rebuild after a saved game shows
// the room as it was left.
#include <vector>

#include "gym_zone_fixture.h"

#include "m2/corvix_frigate.h"
#include "m2/field_g3d_mapper.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/height_ex.h"

namespace corvix_frigate_test {

using namespace QZ_NS;

enum : u32 { kPanelRoom = 600, kDeck = 601, kLightsRoom = 602, kPanel0 = 12, kIndicator0 = 28 };
constexpr FX_fx32 kStateLast = 3 << 12;
constexpr FX_fx32 kOffHeight = -0x30000, kOnHeight = -0x800;

class Frigate : public m2test::GymZone {
 protected:
  FieldExpObjAnm *Anm(Field *f, u32 model, u32 anm) { return FieldExpObj_GetAnmInfo(Set(f), 0, model, anm); }
  bool Bound(Field *f, u32 model, u32 anm) { return Anm(f, model, anm) && Anm(f, model, anm)->bound; }
  bool Looping(Field *f, u32 model, u32 anm) {
    FieldExpObjAnm *a = Anm(f, model, anm);
    return a && a->bound && a->looped && !a->paused;
  }
  bool Posed(Field *f, u32 model, u32 anm) {
    return Bound(f, model, anm) && FieldExpObj_GetAnmFrame(Set(f), 0, model, anm) == kStateLast;
  }
  bool Hidden(Field *f, u32 model) { return FieldExpObj_IsActorHidden(Set(f), 0, model); }
  bool Lit(Field *f, u32 model) { return Bound(f, model, 1); }
  CorvixFrigateWork *Work(Field *f) { return (CorvixFrigateWork *)Field_GetGimmickWorkBlock(f, 1); }
  const HeightExArea &Area(Field *f, u32 n) { return FieldG3DMapper_GetHeightEx(Field_GetG3DMapper(f))->areas[n]; }
  const u8 *Record() { return (const u8 *)UserWords(CORVIX_FRIGATE_GIMMICK); }

  // What a press must give back: the pattern, which panels and indicators
  // are lit, and the height areas.
  struct Look {
    std::vector<s32> panels;
    std::vector<bool> lit;
    std::vector<u32> areas;
    bool operator==(const Look &) const = default;
  };
  Look LookOf(Field *f) {
    Look l;
    for (u32 i = 0; i < 16; i++) l.panels.push_back(Work(f)->panels[i]);
    for (u32 m = kPanel0; m < kIndicator0 + 18; m++) l.lit.push_back(Lit(f, m));
    for (u32 n = 0; n < 16; n++) {
      const HeightExArea &a = Area(f, n);
      for (u32 v : {a.x, a.z, a.width, a.depth, (u32)a.height, a.inUse, a.attribute}) l.areas.push_back(v);
    }
    return l;
  }
  // Every model's flags and animation states, for calls that must do nothing.
  std::vector<s32> Everything(Field *f, u32 models) {
    std::vector<s32> v;
    for (u32 m = 0; m < models; m++) {
      v.push_back(Hidden(f, m));
      for (u32 a = 0; a < 3; a++)
        if (FieldExpObjAnm *x = Anm(f, m, a))
          for (s32 s : {(s32)x->bound, (s32)x->paused, (s32)x->looped,
                        x->looped && !x->paused ? 0 : FieldExpObj_GetAnmFrame(Set(f), 0, m, a)})
            v.push_back(s);
    }
    return v;
  }
};

TEST_F(Frigate, SetupShowsTheInitialPatternWithItsLinksAndTheJoinedSeam) {
  Field *f = EnterZone(kPanelRoom);
  ASSERT_NE(Work(f), nullptr);
  // Panels 0 and 1 (a pair) and 8 (indicator 4's) start on and lit.
  for (u32 p : {0u, 1u, 8u}) {
    EXPECT_TRUE(Posed(f, kPanel0 + p, 2) && Posed(f, kPanel0 + p, 1)) << "panel " << p;
    EXPECT_FALSE(Bound(f, kPanel0 + p, 0));
  }
  EXPECT_TRUE(Posed(f, kPanel0 + 7, 0) && !Lit(f, kPanel0 + 7)) << "an off panel";
  EXPECT_TRUE(Lit(f, kIndicator0 + 4)) << "its panel is on";
  EXPECT_FALSE(Lit(f, kIndicator0 + 0)) << "panel 2 is off";
  EXPECT_TRUE(Lit(f, kIndicator0 + 2)) << "named by no link";
  for (u32 k = 0; k < 4; k++) {
    EXPECT_TRUE(Posed(f, k, 0) && !Bound(f, k, 1)) << "switch " << k << " in its first pose";
    EXPECT_TRUE(Looping(f, 4 + k, 0));
    EXPECT_TRUE(Hidden(f, 8 + k)) << "group B starts hidden in Morvane 2";
  }
  EXPECT_TRUE(Hidden(f, 46) && Hidden(f, 53));
  EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(Set(f), 0, kPanel0 + 5)->trans.x, 5 << 16);
  EXPECT_NE(FieldExpObj_GetActorMatrixPtr(Set(f), 0, kPanel0 + 1)->rotate.m[0][0], 0x1000) << "rotation row 1";
  // Areas: on panels on row 1, off ones on row 2; 3 and 4 both off, so
  // area 3 reaches one row further.
  EXPECT_EQ(Area(f, 0).z, 1u);
  EXPECT_EQ(Area(f, 0).height, kOnHeight);
  EXPECT_EQ(Area(f, 2).z, 2u);
  EXPECT_EQ(Area(f, 2).height, kOffHeight);
  EXPECT_EQ(Area(f, 2).attribute, 0x800000u);
  EXPECT_EQ(Area(f, 3).depth, 2u);
  EXPECT_EQ(Area(f, 4).depth, 1u);
}

TEST_F(Frigate, SwitchTwoPressedTwiceRestoresThePanelsTheirLightsAndTheAreas) {
  Field *f = EnterZone(kPanelRoom);
  const Look before = LookOf(f);
  ASSERT_GE(Script(3), 0);
  // 8 turned off, its indicator with it; 9 is on but unlit (6 is off), 10
  // lights its indicator, 11 is on but unlit (12 is off).
  EXPECT_EQ(Work(f)->panels[8], 0);
  EXPECT_FALSE(Lit(f, kIndicator0 + 4));
  EXPECT_TRUE(Work(f)->panels[9] && !Lit(f, kPanel0 + 9));
  EXPECT_TRUE(Lit(f, kPanel0 + 10) && Lit(f, kIndicator0 + 5));
  EXPECT_TRUE(Work(f)->panels[11] && !Lit(f, kPanel0 + 11));
  EXPECT_EQ(Area(f, 9).z, 1u);
  EXPECT_EQ(Area(f, 11).depth, 1u) << "11 on: the seam with 12 closes";
  EXPECT_TRUE(Bound(f, 2, 1) && !Bound(f, 2, 0) && Bound(f, 0, 0)) << "the pressed switch's pose";
  // Each panel turned on shows its first effect over it (model mod 4), a
  // lit one its second too.
  for (u32 p : {9u, 10u, 11u}) EXPECT_FALSE(Hidden(f, 46 + (kPanel0 + p) % 4)) << p;
  EXPECT_EQ(FieldExpObj_GetActorMatrixPtr(Set(f), 0, 46 + (kPanel0 + 9) % 4)->trans.x, 9 << 16);
  EXPECT_FALSE(Hidden(f, 50 + (kPanel0 + 10) % 4));
  EXPECT_TRUE(Hidden(f, 50 + (kPanel0 + 9) % 4)) << "9 stayed unlit";
  EXPECT_TRUE(FieldTaskManager_IsIdle(Field_GetTaskManager(f)));
  EXPECT_EQ(Record()[8], 0);
  EXPECT_EQ(Record()[9], 1);
  EXPECT_EQ(*(const u32 *)(Record() + 20), 1u) << "the event saved";
  ASSERT_GE(Script(3), 0);
  EXPECT_EQ(LookOf(f), before);
}

TEST_F(Frigate, APairLightsOnlyWhenBothAreOnAndTheSeamFollowsEither) {
  Field *f = EnterZone(kPanelRoom);
  ASSERT_GE(Script(2), 0);  // switch 1: panels 4-7 on
  EXPECT_TRUE(Work(f)->panels[6] && !Lit(f, kPanel0 + 6)) << "9 is off";
  EXPECT_TRUE(Lit(f, kPanel0 + 7)) << "a panel in no link lights";
  EXPECT_EQ(Area(f, 3).depth, 1u) << "4 is on: area 3 shrinks back";
  EXPECT_FALSE(Lit(f, kPanel0 + 4)) << "3 is off";
  ASSERT_GE(Script(3), 0);  // switch 2: 9 on, its partner 6 is on
  EXPECT_TRUE(Lit(f, kPanel0 + 9) && Lit(f, kPanel0 + 6));
  ASSERT_GE(Script(2), 0);  // switch 1 again: 6 off
  EXPECT_EQ(Work(f)->panels[6], 0);
  EXPECT_TRUE(Work(f)->panels[9] && !Lit(f, kPanel0 + 9)) << "the partner stays on, unlit";
  EXPECT_EQ(Area(f, 3).depth, 2u) << "3 and 4 both off again";
  EXPECT_TRUE(Lit(f, kIndicator0 + 2)) << "an unnamed indicator stays lit";
}

TEST_F(Frigate, ARebuildAfterASavedGameRestoresThePatternAndTheSwitchPoses) {
  Field *f = EnterZone(kPanelRoom);
  Wk(0x4001) = 1;
  ASSERT_GE(Script(2), 0);
  const Look left = LookOf(f);
  f = SaveAndRebuild(f);
  EXPECT_EQ(LookOf(f), left);
  EXPECT_TRUE(Posed(f, 1, 1) && !Bound(f, 1, 0)) << "switch 1 pressed";
  EXPECT_TRUE(Posed(f, 0, 0) && !Bound(f, 0, 1));
}

TEST_F(Frigate, CallsWithABadIndexOrOutsideTheirZoneDoNothing) {
  Field *f = EnterZone(kPanelRoom);
  Frames(8);
  const auto before = Everything(f, 54);
  const Look look = LookOf(f);
  const int bare = Script(12);
  EXPECT_EQ(Script(5), bare) << "switch 4: no event to wait for";
  EXPECT_EQ(Script(10), bare) << "index 4 for every operation";
  EXPECT_EQ(Script(11), bare) << "the lights room's operations";
  EXPECT_EQ(Everything(f, 54), before);
  EXPECT_EQ(LookOf(f), look);

  Leave(f);
  f = EnterZone(kLightsRoom);
  Frames(8);
  const auto lights = Everything(f, 8);
  EXPECT_GE(Script(5), 0) << "index 4";
  EXPECT_EQ(Script(6), Script(7)) << "the panel room's operations wait for no event";
  EXPECT_EQ(Everything(f, 8), lights);
}

TEST_F(Frigate, TheLightsRoomShowsAndPlaysItsSwitchesAndLights) {
  Field *f = EnterZone(kLightsRoom);
  for (u32 k = 0; k < 4; k++) {
    EXPECT_FALSE(Hidden(f, k)) << "switches shown in Morvane 2";
    EXPECT_TRUE(Looping(f, 4 + k, 0));
  }
  ASSERT_GE(Script(1), 0);  // switch 1 second
  EXPECT_TRUE(Posed(f, 5, 1) && !Bound(f, 5, 0));
  EXPECT_TRUE(Posed(f, 1, 1) && !Bound(f, 1, 0));
  ASSERT_GE(Script(2), 0);  // and first again
  EXPECT_TRUE(Looping(f, 5, 0) && !Bound(f, 5, 1));
  EXPECT_TRUE(Posed(f, 1, 0) && !Bound(f, 1, 1));
  ASSERT_GE(Script(4), 0);  // light 1's second while the first loops
  EXPECT_TRUE(Looping(f, 5, 0) && Bound(f, 5, 1) && !Anm(f, 5, 1)->looped);
  ASSERT_GE(Script(3), 0);
  EXPECT_TRUE(Bound(f, 1, 1) && !Bound(f, 1, 0));
}

TEST_F(Frigate, TheDeckPlacesItsTwoModelsAtTheEditionsSpots) {
  Field *f = EnterZone(kDeck);
  const QJL_G3DObjStatus *m0 = FieldExpObj_GetActorMatrixPtr(Set(f), 0, 0);
  const QJL_G3DObjStatus *m1 = FieldExpObj_GetActorMatrixPtr(Set(f), 0, 1);
  ASSERT_TRUE(m0 && m1);
  EXPECT_EQ(m0->trans.x, 0x128000);
  EXPECT_EQ(m0->trans.z, 0x138000);
  EXPECT_EQ(m1->trans.z, 0x298000);
  EXPECT_EQ(m0->rotate.m[0][0], 0x1000);
  EXPECT_EQ(m1->rotate.m[0][0], -0x1000) << "model 1 faces the other way";
  EXPECT_FALSE(Hidden(f, 0) || Hidden(f, 1));
}

}  // namespace corvix_frigate_test

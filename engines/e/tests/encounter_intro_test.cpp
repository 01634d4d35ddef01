// The battle intros' field side: the default kind from the battle, each
// kind's overlay, the tweens' steps and ends, and the brightness flash as
// the frame's queues run it.
#include <algorithm>
#include <vector>

#include "fade_fixture.h"
#include "e/battle_setup.h"
#include "e/encounter_intro.h"
#include "e/heap.h"

using namespace QZ_NS;

namespace e_encounter_intro_test {

class EncounterIntroKinds : public etest::ETest {};
class EncounterIntroTweens : public etest::ETest {};

TEST_F(EncounterIntroKinds, TheDefaultComesFromTrainerTerrainAndNight) {
  struct Case {
    u32 type, terrain, time, kind, asserts;
  };
  const Case cases[] = {
      {0, 7, 4, 3, 0},          // wild on water at night
      {1, 5, 1, 10, 0},         // trainer in a cave by day
      {1, 0, 2, 6, 0},          // trainer on grass in the evening
      {0x20, 5, 3, 5, 0},       // a wild kind's flag in a cave at night
      {0x1000 | 0x100, 24, 0, 0, 0},
      {1 | 4, 7, 3, 9, 0},      // any trainer flags
      {0x2, 7, 4, 0, 1},        // no known wild flag: intro 0, whatever the place
  };
  for (const Case &c : cases) {
    BattleSetup setup{};
    setup.battleType = c.type, setup.terrain = c.terrain, setup.timeOfDay = c.time;
    etest::gAsserts = 0;
    EXPECT_EQ(ov01_021F0D20(&setup), c.kind) << std::hex << c.type << " " << c.terrain << " " << c.time;
    EXPECT_EQ(etest::gAsserts, c.asserts) << std::hex << c.type;
  }
}

TEST_F(EncounterIntroKinds, EachKindLoadsItsOverlayAndOthersOverlay114) {
  const std::pair<u32, s32> cases[] = {{0, 120},  {5, 120},  {6, 119},  {11, 119}, {12, 115}, {33, 115},
                                       {34, 116}, {36, 116}, {37, 114}, {38, 114}, {39, 117}, {44, 117},
                                       {45, 118}, {46, 120}, {47, 114}, {0xFFFF, 114}};
  for (auto [kind, overlay] : cases) EXPECT_EQ(EncounterIntro_OverlayOf(kind), overlay) << kind;
}

TEST_F(EncounterIntroTweens, LinearStepsEndOnTheStepPastTheLastAndStayThere) {
  IntroTween t;
  ov01_021EFE34(&t, 0, 10, 3);
  std::vector<std::pair<s32, BOOL>> seen;
  for (int i = 0; i < 5; i++) {
    const BOOL end = ov01_021EFE44(&t);
    seen.push_back({t.value, end});
  }
  EXPECT_EQ(seen, (std::vector<std::pair<s32, BOOL>>{{0, 0}, {3, 0}, {6, 0}, {10, 1}, {10, 1}}));
  ov01_021EFE34(&t, 16, -16, 4);
  for (s32 expected : {16, 8, 0, -8}) {
    EXPECT_FALSE(ov01_021EFE44(&t));
    EXPECT_EQ(t.value, expected);
  }
  EXPECT_TRUE(ov01_021EFE44(&t));
  EXPECT_EQ(t.value, -16);

  IntroTweenFx f;
  ov01_021EFE70(&f, 0, 0x3000, 3);
  for (FX_fx32 expected : {0, 0x1000, 0x2000}) {
    EXPECT_FALSE(ov01_021EFE80(&f));
    EXPECT_EQ(f.value, expected);
  }
  EXPECT_TRUE(ov01_021EFE80(&f));
  EXPECT_EQ(f.value, 0x3000);
}

TEST_F(EncounterIntroTweens, TheAcceleratedTweenStartsAtItsSpeedAndLandsOnItsEnd) {
  IntroAccelTween t;
  // The shake's: 0 to 255.0 at 10.0 over 6 steps.
  ov01_021EFEC8(&t, 0, 255 << 12, 10 << 12, 6);
  std::vector<FX_fx32> values;
  BOOL end = FALSE;
  for (int i = 0; i < 7 && !end; i++) end = ov01_021EFF28(&t), values.push_back(t.value);
  ASSERT_TRUE(end);
  ASSERT_EQ(values.size(), 7u);
  EXPECT_EQ(values[0], 0);
  EXPECT_NEAR(values.back(), 255 << 12, 8);
  for (size_t i = 1; i < values.size(); i++) {
    EXPECT_GT(values[i], values[i - 1]);
    if (i > 1) {
      EXPECT_GT(values[i] - values[i - 1], values[i - 1] - values[i - 2]) << "it speeds up";
    }
  }
  EXPECT_GT(values[1], 10 << 12) << "from its starting speed";
}

// A tween of no steps would divide by 0: each lands on its end at once.
TEST_F(EncounterIntroTweens, NoStepsLandsOnTheEndAtOnce) {
  IntroTween t;
  ov01_021EFE34(&t, 3, 9, 0);
  EXPECT_TRUE(ov01_021EFE44(&t));
  EXPECT_EQ(t.value, 9);
  IntroTweenFx f;
  ov01_021EFE70(&f, 0, 0x5000, 0);
  EXPECT_TRUE(ov01_021EFE80(&f));
  EXPECT_EQ(f.value, 0x5000);
  IntroAccelTween a;
  ov01_021EFEC8(&a, 0x1000, 0x9000, 0x800, 0);
  EXPECT_TRUE(ov01_021EFF28(&a));
  EXPECT_EQ(a.value, 0x9000);
}

class EncounterFlash : public etest::FadeTest {
 protected:
  void SetUp() override {
    FadeTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, ENCOUNTER_INTRO_HEAP, 0x10000));
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
  }
  // Frames until the flash's flag is set (at most 100), each the main
  // queue then the queue after the wait; the levels seen after each.
  int Run(BOOL *done, std::vector<s32> *main, std::vector<s32> *sub) {
    int runs = 0;
    while (!*done && runs < 100) {
      RunMain(), RunAfterWait(), runs++;
      main->push_back(Brightness(0)), sub->push_back(Brightness(1));
    }
    return runs;
  }
};

// Two white flashes on the main screen while the sub screen goes white:
// one run to start the other screen, per flash 1 + 4 up and 1 + 4 down,
// then the end.
TEST_F(EncounterFlash, TwoFlashesEndOnTheTwentySecondRunWithTheOtherScreenAtItsLevel) {
  BOOL done = TRUE;
  const u32 free = HeapExp_FndGetTotalFreeSize(ENCOUNTER_INTRO_HEAP);
  ov01_021EFCF8(1, 16, 16, &done, 2);
  EXPECT_FALSE(done) << "cleared at the start";
  std::vector<s32> main, sub;
  EXPECT_EQ(Run(&done, &main, &sub), 22);
  // Each flash: its start, four steps up, the start back, four steps down.
  const std::vector<s32> flash = {0, 0, 5, 10, 16, 16, 16, 11, 6, 0};
  std::vector<s32> expected = {0};
  for (int i = 0; i < 2; i++) expected.insert(expected.end(), flash.begin(), flash.end());
  expected.push_back(0);
  EXPECT_EQ(main, expected);
  EXPECT_EQ(sub.back(), 16);
  EXPECT_EQ(sub[0], 0);
  EXPECT_EQ(sub[8], 16) << "the other screen's 8 steps end with the first flash's rise";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(ENCOUNTER_INTRO_HEAP), free) << "the task and its writes are gone";
}

// A flash asked for no repeats flashes once and ends, never loops.
TEST_F(EncounterFlash, NoRepeatsFlashesOnce) {
  BOOL done = FALSE;
  ov01_021EFCF8(3, -16, 0, &done, 0);
  std::vector<s32> main, sub;
  EXPECT_EQ(Run(&done, &main, &sub), 12);
  EXPECT_EQ(*std::min_element(sub.begin(), sub.end()), -16) << "screen 3 is the sub screen";
  EXPECT_EQ(*std::max_element(main.begin(), main.end()), 0) << "no other screen";
}

} // namespace e_encounter_intro_test

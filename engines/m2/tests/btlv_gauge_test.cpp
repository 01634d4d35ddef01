// The battle gauges and timer: a bar's steps for small and large maxima,
// its filled dots, a drain drawn through the effect system into the bar's
// characters with the band's cells, and the timer's shown digits.
#include "m2/btlv_gauge.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gx/gx_hw.h"

#include "battle_game_fixture.h"
#include "btl_client_fixture.h"
#include "btl_view_log.h"
#include "btlv_view_rig.h"
#include "m2/btl_client_exp.h"
#include "m2/btl_client_select.h"
#include "m2/btl_vren.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_timer.h"
#include "m2/cl_act.h"
#include "m2/snd.h"
#include "m2_test.h"

extern bool gFadeSet;
extern BOOL gFading;

namespace btlv_gauge_test {

using namespace QZ_NS;

struct StepCase {
  const char *what;
  s32 max, value, change, speed;
  std::vector<s32> first;  // the first results
  u32 frames;              // calls until told finished
};

TEST(GaugeStep, BarsMoveByTheirSteps) {
  const StepCase cases[] = {
      // 40 / 48 of an HP a frame; a fraction counts as a whole HP while falling.
      {"max 40 loses one dot a frame", 40, 40, 20, 1, {40, 39, 38, 37, 36, 36, 35, 34, 33, 32, 31, 31, 30, 29, 28, 27}, 26},
      {"max 200 loses 1 HP a frame", 200, 200, 3, 1, {199, 198, 197}, 4},
      {"healing climbs", 200, 10, -2, 1, {11, 12}, 3},
      {"at once jumps", 200, 150, 100, 0, {50}, 2},
      {"past 0 stops at 0", 30, 5, 99, 1, {5, 4, 4, 3, 2, 2, 1, 0}, 9},
      {"max 0 is empty without dividing", 0, 0, 5, 1, {}, 1},
  };
  for (const StepCase &c : cases) {
    SCOPED_TRACE(c.what);
    s32 work = BTLV_GAUGE_WORK_START;
    std::vector<s32> got;
    u32 calls = 0;
    BOOL done = FALSE;
    while (!done && calls < 500) {
      const s32 r = BtlvGauge_Step(c.value, c.max, c.change, &work, BTLV_GAUGE_HP_TILES, c.speed, &done);
      calls++;
      if (!done && got.size() < c.first.size()) got.push_back(r);
    }
    EXPECT_EQ(got, c.first);
    EXPECT_EQ(calls, c.frames);
  }
}

TEST(GaugeStep, FilledDotsShowOnePixelAndNeverPassTheBar) {
  struct Case {
    s32 work, max, goal;
    u32 dots;
  } cases[] = {
      {1, 200, 1, 1},        // less than a dot above 0 shows a pixel
      {0, 200, 0, 0},        // empty
      {100, 200, 100, 24},   // half
      {300, 200, 300, 48},   // never past the bar
      {20 * 256, 40, 20, 24}, // below the dot count the work is in 256ths
      {5, 0, 5, 0},          // max 0: empty, no division
  };
  for (const Case &c : cases)
    EXPECT_EQ(BtlvGauge_FilledDots(c.work, c.max, c.goal, BTLV_GAUGE_HP_TILES), c.dots) << c.work << "/" << c.max;
}

// A player's view with one creature of 40 HP at position 0.
class BattleGauge : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    own_ = AddOwn(0, 1, m2test::KitStats{40, 20, 20, 20, 20, 20}, 40);
    m2test::ViewRig::UseScreens();
    client_ = MakeClient(0, CLIENT_KIND_PLAYER);
    view_.Make(work_.get(), client_);
  }
  void TearDown() override {
    view_.Drop();
    BattleClientCase::TearDown();
  }
  // The cell number each of the HP bar's characters was copied from (the
  // kit fills the parts' cell k with the byte k).
  static std::vector<u32> BarCells(const BtlvGaugeRec &g, u32 part = BTLV_GAUGE_PART_HP,
                                   u32 tiles = BTLV_GAUGE_HP_TILES) {
    std::vector<u32> cells;
    const u8 *vram = s_HW_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)g.chars[part], FALSE);
    for (u32 i = 0; i < tiles; i++) cells.push_back(vram[i * BTLV_GAUGE_CELL_BYTES]);
    return cells;
  }
  // Effect frames until the gauges are idle (and `more` frames after).
  static u32 RunGauges(u32 more = 0) {
    u32 frames = 0;
    while (BtlvEffect_CheckExecuteGauge() && frames < (u32)m2test::kBattleFrames) {
      BtlvEffect_Main();
      frames++;
    }
    for (u32 n = 0; n < more; n++) BtlvEffect_Main();
    return frames;
  }
  // The music calls the view log heard: "fade N" and "bgm N" lines.
  static std::vector<std::string> Music() {
    std::vector<std::string> v;
    for (const std::string &l : m2test::View().seen)
      if (l.rfind("fade ", 0) == 0 || l.rfind("bgm ", 0) == 0) v.push_back(l);
    return v;
  }
  BattleVren *own_ = nullptr;
  BattleClient *client_ = nullptr;
  m2test::ViewRig view_;
};

TEST_F(BattleGauge, ADrainStepsDotByDotAndDrawsTheBandsCells) {
  BtlvGauge *set = BtlvEffect_GetInstance()->gauge;
  ASSERT_NE(set, nullptr);
  BtlvEffect_AddGauge(work_.get(), own_, 0);
  const BtlvGaugeRec &g = set->gauges[0];
  ASSERT_NE(g.parts[BTLV_GAUGE_PART_HP], nullptr);
  EXPECT_EQ(BarCells(g), (std::vector<u32>{8, 8, 8, 8, 8, 8})) << "full and green";
  BtlvEffect_CalcGaugeHP(0, 5);
  u32 frames = 0;
  while (BtlvEffect_CheckExecuteGauge() && frames < m2test::kBattleFrames) {
    BtlvEffect_Main();
    frames++;
  }
  EXPECT_EQ(g.hp, 5);
  EXPECT_EQ(frames, 44u) << "a dot a frame until the numbers reach 5, and the frame that finds the goal";
  // 5 of 40 fills 6 dots in the red band's row.
  EXPECT_EQ(BarCells(g), (std::vector<u32>{18 + 6, 18, 18, 18, 18, 18}));
  BtlvEffect_CalcGaugeHPAtOnce(0, 0);
  for (u32 n = 0; n < 4; n++) BtlvEffect_Main();
  EXPECT_EQ(BarCells(g), (std::vector<u32>{18, 18, 18, 18, 18, 18})) << "empty";
}

// The player's creature in the red band: the battle music fades out over 8
// frames and the pinch music plays; healing above the band fades it out and
// the battle music resumes. With the no-pinch bit the music never changes.
TEST_F(BattleGauge, TheRedBandSwitchesToThePinchMusicAndBack) {
  BtlvGauge *set = BtlvEffect_GetInstance()->gauge;
  ASSERT_NE(set, nullptr);
  BtlvEffect_AddGauge(work_.get(), own_, 0);
  RunGauges(4);
  m2test::StartMusicStack();  // the pinch music pushes the battle's
  gFadeSet = true;             // no sound layer counts the fades down here
  gFading = FALSE;
  m2test::View() = {};
  m2test::View().on = true;
  struct Step {
    const char *what;
    s32 hp;
    bool pinch;
    std::vector<std::string> music;
  } steps[] = {
      {"yellow is no pinch", 12, false, {}},
      {"8 of 40 is red", 8, true, {"fade 8", "bgm 1146"}},
      {"one HP is still red", 1, true, {}},
      {"healed to half", 20, false, {"fade 8"}},
  };
  for (const Step &st : steps) {
    SCOPED_TRACE(st.what);
    m2test::View().seen.clear();
    BtlvEffect_CalcGaugeHP(0, st.hp);
    RunGauges(4);
    EXPECT_EQ(BtlvEffect_IsPinchBgm(), st.pinch);
    EXPECT_EQ(Music(), st.music);
  }
  m2test::View().seen.clear();
  BtlvEffect_SetNoPinchBgm(1);
  BtlvEffect_CalcGaugeHP(0, 2);
  RunGauges(4);
  EXPECT_FALSE(BtlvEffect_IsPinchBgm());
  EXPECT_TRUE(Music().empty()) << "no pinch music";
  m2test::View() = {};
  gFadeSet = false;
}

// Music the battle asks for while the pinch music plays pops the pinch
// music's push and plays at once; after it the red band no longer switches.
TEST_F(BattleGauge, MusicAskedForDuringThePinchMusicPopsItsPushAndEndsTheSwitching) {
  BtlvGauge *set = BtlvEffect_GetInstance()->gauge;
  ASSERT_NE(set, nullptr);
  BtlvEffect_AddGauge(work_.get(), own_, 0);
  RunGauges(4);
  m2test::StartMusicStack();
  gFadeSet = true;
  gFading = FALSE;
  m2test::View() = {};
  m2test::View().on = true;
  struct Case {
    const char *what;
    void (*play)(u32);
  } cases[] = {{"PlayBgm", BtlvEffect_PlayBgm}, {"PlayBgmNoPinch", BtlvEffect_PlayBgmNoPinch}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BtlvEffect_SetNoPinchBgm(0);
    BtlvEffect_CalcGaugeHPAtOnce(0, 40);
    RunGauges(4);
    QJL_SndBGMPlay((u16)set->bgm, 0xFFFF);  // the battle music again
    BtlvEffect_CalcGaugeHP(0, 8);
    RunGauges(4);
    ASSERT_TRUE(BtlvEffect_IsPinchBgm());
    ASSERT_EQ(QJL_SndBGMStack_GetDepth(), 1) << "the battle music pushed";
    m2test::View().seen.clear();
    c.play(900);
    EXPECT_FALSE(BtlvEffect_IsPinchBgm());
    EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 0) << "popped";
    EXPECT_EQ(Music(), std::vector<std::string>{"bgm 900"});
    BtlvEffect_CalcGaugeHP(0, 20);
    RunGauges(4);
    BtlvEffect_CalcGaugeHP(0, 3);
    RunGauges(4);
    EXPECT_EQ(Music(), std::vector<std::string>{"bgm 900"}) << "no fades after";
  }
  m2test::View() = {};
  gFadeSet = false;
}

// A status set through the effect system shows its icon on the gauge and
// reads back; status 0 hides the icon and reads as none.
TEST_F(BattleGauge, AStatusSetThroughTheEffectSystemShowsOnTheGauge) {
  view_.Drop();
  UseKitArchive("a/0/8/2");  // the status icons
  view_.Make(work_.get(), client_);
  BtlvGauge *set = BtlvEffect_GetInstance()->gauge;
  ASSERT_NE(set, nullptr);
  BtlvEffect_AddGauge(work_.get(), own_, 0);
  RunGauges(4);
  const BtlvGaugeRec &g = set->gauges[0];
  ASSERT_NE(g.status, nullptr);
  struct Case {
    u32 status;
    bool shown;
    u32 read;  // the kit's icon sequence is the status
  } cases[] = {{2, true, 2}, {6, true, 6}, {0, false, BTLV_GAUGE_NO_STATUS}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    BtlvEffect_SetGaugeStatus(c.status, 0);
    u32 band = 9, status = 0;
    EXPECT_TRUE(BtlvEffect_GetGaugeStatus(0, &band, &status));
    EXPECT_EQ(status, c.read);
    EXPECT_EQ(band, 0u) << "full: green";
    EXPECT_EQ(ClActor_IsVisible(g.status) != 0, c.shown);
  }
}

// A gain larger than the level needs stops the bar full, with the gain's
// sound on its first frame; the level-up then plays its sound and the bar
// starts the new level empty.
TEST_F(BattleGauge, TheExperienceBarFillsThenTheLevelUpEmptiesIt) {
  BtlvGauge *set = BtlvEffect_GetInstance()->gauge;
  ASSERT_NE(set, nullptr);
  BtlvEffect_AddGauge(work_.get(), own_, 0);
  RunGauges(4);
  const BtlvGaugeRec &g = set->gauges[0];
  ASSERT_NE(g.parts[BTLV_GAUGE_PART_EXP], nullptr);
  ASSERT_GT(g.expNeed, 0);
  m2test::gSounds.clear();
  BtlvEffect_CalcGaugeExp(0, (u32)(g.expNeed * 3), own_);
  EXPECT_TRUE(BtlvEffect_CheckExecuteGauge());
  const u32 frames = RunGauges();
  EXPECT_EQ(g.exp, g.expNeed) << "stopped at full";
  EXPECT_LE(frames, 90u) << "about a dot a frame over the bar's 80";
  EXPECT_EQ(BarCells(g, BTLV_GAUGE_PART_EXP, BTLV_GAUGE_EXP_TILES), std::vector<u32>(10, 40));
  ASSERT_FALSE(m2test::gSounds.empty());
  EXPECT_EQ(m2test::gSounds[0], BTLV_GAUGE_SE_EXP);
  m2test::gSounds.clear();
  const u8 level = g.level;
  BtlvEffect_CalcGaugeExpLevelUp(0, own_);
  RunGauges(2);
  EXPECT_NE(std::find(m2test::gSounds.begin(), m2test::gSounds.end(), (u16)BTLV_GAUGE_SE_LEVEL_UP),
            m2test::gSounds.end());
  EXPECT_EQ(g.exp, 0);
  EXPECT_EQ(g.expNeed, g.nextNeed);
  EXPECT_EQ(g.level, level) << "the creature's own level, unchanged here";
  EXPECT_EQ(BarCells(g, BTLV_GAUGE_PART_EXP, BTLV_GAUGE_EXP_TILES), std::vector<u32>(10, 32)) << "empty";
}

TEST_F(BattleGauge, TheTimerShowsMinutesAndSecondsOrSecondsAlone) {
  BtlvTimer *t = BtlvEffect_GetInstance()->timer;
  ASSERT_NE(t, nullptr);
  BtlvEffect_CreateTimer(6000, 0);
  EXPECT_EQ(t->limits[0], 5999);
  EXPECT_EQ(t->actors[1][0], nullptr) << "limit 0: no actors";
  BtlvEffect_SetTimerVisible(1, TRUE, TRUE);
  EXPECT_FALSE(ClActUnit_IsActive(t->units[1])) << "a timer without actors is left alone";
  struct Case {
    s32 left;
    std::vector<s32> seqs;  // -1 hidden; tens of minutes, minutes, colon, tens of seconds, seconds
  } cases[] = {
      {5999, {3 + 9, 3 + 9, 2, 3 + 5, 3 + 9}},
      {65, {-1, 3 + 1, 2, 3 + 0, 3 + 5}},
      {45, {-1, -1, -1, 3 + 4, 3 + 5}},
      {5, {-1, -1, -1, -1, 3 + 5}},
  };
  constexpr u64 kTicksPerSecond = 33514000 / 64;
  for (const Case &c : cases) {
    BtlvEffect_SetTimerVisible(0, TRUE, TRUE);
    t->startTicks[0] -= (u64)(5999 - c.left) * kTicksPerSecond + kTicksPerSecond / 2;
    BtlvEffect_Main();
    std::vector<s32> got;
    for (u32 a = 1; a < BTLV_TIMER_ACTORS; a++)
      got.push_back(ClActor_IsVisible(t->actors[0][a]) ? (s32)ClActor_GetSequence(t->actors[0][a]) : -1);
    EXPECT_EQ(got, c.seqs) << c.left << " s left";
    EXPECT_EQ(BtlvTimer_GetRemaining(t, 0), c.left);
  }
  EXPECT_FALSE(BtlvTimer_IsTimeUp(t, 0));
  t->startTicks[0] -= 10 * kTicksPerSecond;
  EXPECT_TRUE(BtlvTimer_IsTimeUp(t, 0));
}

} // namespace btlv_gauge_test

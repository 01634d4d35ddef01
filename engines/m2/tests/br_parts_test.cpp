// The battle recorder's shared pieces: its fades' steps, the balls' motions,
// a moving button's path and touch box, and the menu the top menu opens on.
#include <cmath>
#include <vector>

#include "m2_test.h"

#include "gx/gx_vram.h"
#include "m2/arc.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_core.h"
#include "m2/br_res.h"
#include "m2/br_record.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/palette_fade.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class BrPartsTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    UseKitArchive("a/1/3/7");
    QJL_HIDInit(0, 0);
  }
};

// The faded colour 0 of the main background slot after each step, until
// the fade reports its end.
std::vector<u16> BrPartsFadeSteps(BrFade *fade, u32 screens, u32 frames, u32 *calls) {
  std::vector<u16> seen;
  BrFade_StartFadeEx(fade, BR_FADE_KIND_PLTT, screens, BR_FADE_OUT, frames);
  *calls = 0;
  while (!BrFade_IsEnd(fade) && *calls < 100) {
    BrFade_Main(fade);
    ++*calls;
    if (!BrFade_IsEnd(fade)) seen.push_back(PaletteFade_GetFadedBuffer(fade->pfd, 0)[1]);
  }
  return seen;
}

TEST_F(BrPartsTest, APaletteFadeShowsTotalPlusOneLevelsAndEndsOnTheCallAfter) {
  BrFade *fade = BrFade_Init(0);
  BrFade_LoadPltt(fade);
  for (u32 s = 0; s < 4; ++s) std::fill_n(PaletteFade_GetUnfadedBuffer(fade->pfd, s), 16, (u16)0);
  BrFade_SetColor(fade, 0x7FFF);
  auto level = [](u8 k) {
    u16 src = 0, out = 0;
    BlendColors(&src, &out, 1, k, 0x7FFF);
    return out;
  };
  u32 calls = 0;
  EXPECT_EQ(BrPartsFadeSteps(fade, BR_FADE_SCREEN_MAIN, 4, &calls),
            (std::vector<u16>{level(0), level(4), level(8), level(12), level(16)}));
  EXPECT_EQ(calls, 6u);
  // Without frames the total is 16 over the brightness fade's frequency.
  QJL_FadeSetUpdateFreq(1);
  EXPECT_EQ(BrPartsFadeSteps(fade, BR_FADE_SCREEN_MAIN, 0, &calls).size(), 17u);
  // A kind past the table never starts and never ends.
  BrFade_StartFade(fade, 5, BR_FADE_SCREEN_BOTH, BR_FADE_OUT);
  for (int i = 0; i < 40; ++i) BrFade_Main(fade);
  EXPECT_FALSE(BrFade_IsEnd(fade));
  BrFade_Exit(fade);
}

TEST_F(BrPartsTest, ThePromptFlashTouchesOnlySubPalettesTwelveAndThirteen) {
  BrFade *fade = BrFade_Init(0);
  BrFade_SetColor(fade, 0x001F);
  for (u32 s = 0; s < 4; ++s) std::fill_n(PaletteFade_GetUnfadedBuffer(fade->pfd, s), s < 2 ? 256 : 224, (u16)0x0421);
  for (u32 s = 0; s < 4; ++s) std::fill_n(PaletteFade_GetFadedBuffer(fade->pfd, s), s < 2 ? 256 : 224, (u16)0x0421);
  u32 calls = 0;
  BrPartsFadeSteps(fade, BR_FADE_SCREEN_FLASH, 4, &calls);
  for (u32 s = 0; s < 4; ++s)
    for (u32 c = 0; c < (s < 2 ? 256u : 224u); ++c) {
      const bool flashed = s == 1 && c >= 12 * 16 && c < 14 * 16;
      EXPECT_EQ(PaletteFade_GetFadedBuffer(fade->pfd, s)[c] == 0x0421, !flashed) << s << " " << c;
    }
  EXPECT_EQ(PaletteFade_GetFadedBuffer(fade->pfd, 1)[12 * 16], 0x7FFF) << "towards white, never the fade colour";
  BrFade_Exit(fade);
}

TEST_F(BrPartsTest, TheBallsMotionsLandOnTheirEnds) {
  // A spread ball: 8 pixels right of the centre at 0, 20 away a fifth of a
  // turn on at 15.
  BrBallCircle c;
  const BrBallPos centre = {100, 50};
  BrBallCircle_Init(&c, &centre, 8, 20, 0, 13107, 15);
  BrBallPos p;
  EXPECT_FALSE(BrBallCircle_Main(&c, &p, 0));
  EXPECT_EQ(p.x, 108);
  EXPECT_EQ(p.y, 50);
  EXPECT_TRUE(BrBallCircle_Main(&c, &p, 15));
  const double dx = p.x - 100, dy = p.y - 50;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 20.0, 1.0);
  EXPECT_NEAR(std::atan2(dy, dx), 2 * M_PI / 5, 0.06);

  // A chase of a still target covers the speed each step, lands exactly and
  // reports its arrival one step later.
  BrBallFollow f;
  const BrBallPos target = {100, 0}, from = {0, 0};
  BrBallFollow_Init(&f, &target, &from, 0x4000);
  int steps = 0;
  while (!BrBallFollow_Main(&f, &p, 0) && steps < 100) {
    ++steps;
    EXPECT_EQ(p.x, steps < 25 ? 4 * steps : 100) << steps;
  }
  EXPECT_EQ(steps, 25);
  EXPECT_EQ(p.x, 100);

  // A line of 50 frames reaches its end on its 51st step.
  BrBallLine l;
  const BrBallPos a = {0, 0}, b = {0, 100};
  BrBallLine_Init(&l, &a, &b, 0, 50);
  int t = 0;
  while (!BrBallLine_Main(&l, &p, t)) ++t;
  EXPECT_EQ(t + 1, 51);
  EXPECT_EQ(p.y, 100);
}

// A button of the kit's menu 0 on the touch screen, with the cell actor
// system of the recorder's set-up.
class BrButtonTest : public BrPartsTest {
 protected:
  void SetUp() override {
    BrPartsTest::SetUp();
    const ClActSysSetup setup = {0, 0, 0, 512, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};
    const QJL_BGSysVRAMBanks banks = {2, 0, 4, 0, 0x10, 0, 8, 0, 0, 0, 0x10, 0x10};
    ClActSys_Create(&setup, &banks, 0);
    unit_ = ClActUnit_Create(16, 0, 0);
    res_ = BrRes_Init(0, TRUE, 0);
    BrRes_LoadOBJ(res_, 0, 0);
    BrRes_LoadOBJ(res_, 1, 0);
    entry_[BR_BTN_PARAM_X] = 48;
    entry_[BR_BTN_PARAM_Y] = 80;
    BrBtnWork_Init(&w_, entry_, unit_, nullptr, res_, nullptr, 0, 0);
  }
  void TearDown() override {
    BrBtnWork_Exit(&w_);
    BrRes_UnloadOBJ(res_, 0);
    BrRes_UnloadOBJ(res_, 1);
    BrRes_Exit(res_);
    ClActUnit_Delete(unit_);
    ClActSys_Delete();
    BrPartsTest::TearDown();
  }
  s16 Y() {
    s16 x, y;
    BrBtnWork_GetPos(&w_, &x, &y);
    return y;
  }
  ClActUnit *unit_ = nullptr;
  BrRes *res_ = nullptr;
  u16 entry_[BR_BTN_PARAMS] = {};
  BrBtnWork w_{};
};

TEST_F(BrButtonTest, AMoveOfTenStepsVisitsEveryTenthAndFinishesOnTheCallAfter) {
  ASSERT_NE(w_.btn->cell, nullptr);
  BrBtnWork_SetPosY(&w_, 0);
  const BrBallPos target = {48, 100};
  BrBtnWork_StartMove(&w_, 0, &target);
  std::vector<s16> ys;
  int calls = 0;
  while (!BrBtnWork_MainMove(&w_) && calls < 50) {
    ++calls;
    ys.push_back(Y());
  }
  EXPECT_EQ(ys, (std::vector<s16>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(calls, 11);
  // Return goes home (y 80) over 16 steps; the follow point rides at the
  // button's centre.
  BrBallPos follow = {};
  BrBtnWork_SetFollow(&w_, &follow);
  BrBtnWork_StartMove(&w_, 1, nullptr);
  while (!BrBtnWork_MainMove(&w_)) {
  }
  EXPECT_EQ(Y(), 80);
  EXPECT_EQ(follow.x, 48 + 80);
  EXPECT_EQ(follow.y, 80);
}

TEST_F(BrButtonTest, TheTouchBoxTakesItsEdgesAndNothingPastThem) {
  ASSERT_NE(w_.btn->cell, nullptr);
  const struct {
    u32 x, y;
    bool hit;
  } cases[] = {
      {48, 80, true},   {208, 80, true},  {209, 80, false}, {47, 80, false},
      {100, 64, true},  {100, 96, true},  {100, 97, false}, {100, 63, false},
  };
  for (const auto &c : cases) EXPECT_EQ(BrBtn_GetHit(w_.btn, c.x, c.y), c.hit) << c.x << "," << c.y;
  // Moved to the other display, the button keeps its place in the whole
  // picture: 512 lines further down, where the sub screen's sprites are.
  BrBtnWork_ChangeDisplay(&w_, 0);
  EXPECT_EQ(Y(), 80 + 512);
}

TEST_F(BrPartsTest, TheMenuFollowsThePreviousScreenAndTheMode) {
  BrData data{};
  BrMainParam mp{};
  BrCoreParam cp{};
  cp.data = &data;
  cp.mainParam = &mp;
  BrCoreWork cw{};
  cw.param = &cp;
  BrRecordParam record{};
  BrMusicalSendParam send{};
  const struct {
    u32 mode, prevId, recordKind;
    s32 sent;
    u32 returned, menu, fadeKind;
  } cases[] = {
      {0, BR_SCREEN_START, 0, 0, 0, 0, 2},          {1, BR_SCREEN_START, 0, 0, 0, 5, 2},
      {2, BR_SCREEN_BVSEND, 0, 0, 0, 10, 2},        {0, BR_SCREEN_RECORD, 0, 0, 0, 1, 2},
      {0, BR_SCREEN_RECORD, 3, 0, 0, 2, 2},         {1, BR_SCREEN_RECORD, 5, 0, 0, 7, 2},
      {1, BR_SCREEN_RECORD, 6, 0, 0, 0, 2},         {1, BR_SCREEN_BVRANK, 0, 0, 0, 7, 2},
      {1, BR_SCREEN_CODEIN, 0, 0, 0, 6, 2},         {2, BR_SCREEN_MUSICAL_SEND, 0, 0, 0, 10, 4},
      {2, BR_SCREEN_MUSICAL_SEND, 0, 1, 0, 10, 2},  {0, BR_PROC_ID_RESUMED, 0, 0, 1, 1, 2},
      {1, BR_PROC_ID_RESUMED, 0, 0, 1, 7, 2},       {2, BR_PROC_ID_RESUMED, 0, 0, 1, 10, 2},
  };
  for (const auto &c : cases) {
    mp.mode = c.mode;
    cp.returnedFromReplay = c.returned;
    record.mode = c.recordKind;
    send.result = c.sent;
    void *prev = c.prevId == BR_SCREEN_RECORD ? (void *)&record : c.prevId == BR_SCREEN_MUSICAL_SEND ? (void *)&send
                                                                                                     : nullptr;
    BrMenuParam menu{};
    BrCore_MenuBefore(&menu, &cw, prev, c.prevId);
    EXPECT_EQ(menu.menuId, c.menu) << c.mode << " " << c.prevId << " " << c.recordKind;
    EXPECT_EQ(menu.fadeKind, c.fadeKind) << c.prevId << " " << c.sent;
    EXPECT_EQ(menu.result, &mp.result);
  }
}

TEST_F(BrButtonTest, TheMenuRebuildsItsPathFromTheHistoryOrSlidesInFromBelow) {
  BrRecordInfo info{};
  BrBtnRecovery history{};
  history.data[0] = {0, 1};  // menu 0's saved records button opened menu 2
  history.data[1] = {2, 0};  // whose first saved record started a screen
  history.count = 2;
  BrBtnSys *sys = BrBtnSys_Init(0, unit_, res_, &info, &history, nullptr, 0);
  ASSERT_EQ(sys->stackCount, 2u);
  s16 x, y;
  BrBtnWork_GetPos(&sys->stack[1], &x, &y);
  EXPECT_EQ(sys->stack[1].display, 0u);
  EXPECT_EQ(y, 169) << "the newest first";
  BrBtnWork_GetPos(&sys->stack[0], &x, &y);
  EXPECT_EQ(y, 153);
  int frames = 0;
  do {
    BrBtnSys_Main(sys);
  } while (BrBtnSys_IsBusy(sys) && ++frames < 300);
  ASSERT_LT(frames, 300);
  // The newest went back to the touch screen and its menu is shown; the
  // older one rests at the first stack place.
  EXPECT_EQ(history.count, 1u);
  ASSERT_EQ(sys->stackCount, 1u);
  BrBtnWork_GetPos(&sys->stack[0], &x, &y);
  EXPECT_EQ(y, 169);
  ASSERT_EQ(sys->count, 4u);
  for (u32 i = 0; i < sys->count; ++i) {
    BrBtnWork_GetPos(&sys->btns[i], &x, &y);
    EXPECT_EQ(sys->btns[i].display, 1u);
    EXPECT_EQ(y, (s16)(40 + 40 * i)) << i;
  }
  BrBtnSys_Exit(sys);

  // No history: menu 0 starts below the touch screen and slides up.
  history.count = 0;
  sys = BrBtnSys_Init(0, unit_, res_, &info, &history, nullptr, 0);
  BrBtnWork_GetPos(&sys->btns[0], &x, &y);
  EXPECT_EQ(y, 224);
  frames = 0;
  do {
    BrBtnSys_Main(sys);
  } while (BrBtnSys_IsBusy(sys) && ++frames < 300);
  BrBtnWork_GetPos(&sys->btns[0], &x, &y);
  EXPECT_EQ(y, 40);
  EXPECT_GE(frames, 27) << "26 steps and the end";
  EXPECT_FALSE(sys->btns[0].data[BR_BTN_PARAM_VALID]) << "no own record";
  BrBtnSys_Exit(sys);
}

TEST_F(BrButtonTest, MenusAndButtonsPastTheTablesAreRefused) {
  BrRecordInfo info{};
  BrBtnData *data = BrBtnData_Init(&info, 0);
  const struct {
    u32 menu, index;
    bool held;
  } cases[] = {{0, 3, true}, {0, 4, false}, {11, 1, true}, {11, 2, false}, {12, 0, false}};
  for (const auto &c : cases)
    EXPECT_EQ(BrBtnData_GetData(data, c.menu, c.index) != nullptr, c.held) << c.menu << " " << c.index;
  BrBtnData_Exit(data);
  // A menu id above 11 opens menu 0; a full history keeps no seventh entry.
  BrBtnRecovery history{};
  BrBtnSys *sys = BrBtnSys_Init(12, unit_, res_, &info, &history, nullptr, 0);
  EXPECT_EQ(sys->count, 4u);
  BrBtnSys_Exit(sys);
  for (u32 i = 0; i < 6; ++i) EXPECT_TRUE(BrBtnRecovery_Push(&history, 0, i));
  EXPECT_FALSE(BrBtnRecovery_Push(&history, 0, 6));
  EXPECT_EQ(history.count, 6u);
}

}  // namespace

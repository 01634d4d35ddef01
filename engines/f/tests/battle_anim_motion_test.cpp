// The motion records the animation routines step: each gives its frames'
// values, reports the frame it is over on, and a record its callers would
// divide by zero for is simply finished.
#include <cstdlib>
#include <utility>
#include <vector>

#include "gx/gx_g2.h"

#include "f/battle_anim_motion.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_battle_anim_motion_test {

using Frames = std::vector<std::pair<int, int>>;

// The (x, y) of each update that moved, up to a cap.
template <typename Update>
static Frames Steps(XYTransformContext *c, Update update, int cap = 300) {
  Frames out;
  while ((int)out.size() < cap && update(c)) out.push_back({c->x, c->y});
  return out;
}

// The kit fills the sine table; the fade runs on the main task list.
class BattleAnimMotion : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    tasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_.data());
  }
  std::vector<u8> tasks_;
};

TEST_F(BattleAnimMotion, LerpsShakesAndStepCountsGiveTheirFramesValues) {
  XYTransformContext c = {};
  PosLerpContext_Init(&c, 0, 10, 0, 0, 3);
  EXPECT_EQ(Steps(&c, PosLerpContext_Update), (Frames{{3, 0}, {6, 0}, {9, 0}}));  // rounded down, never snapped to 10
  EXPECT_FALSE(PosLerpContext_Update(&c));
  EXPECT_EQ(c.x, 9);

  ShakeContext_Init(&c, 4, 2, 1, 1);
  EXPECT_EQ(Steps(&c, ShakeContext_Update), (Frames{{4, 2}, {0, 0}, {-4, -2}, {0, 0}}));
  ShakeContext_Init(&c, 4, 0, 3, 1);
  EXPECT_EQ(Steps(&c, ShakeContext_Update),
            (Frames{{4, 0}, {4, 0}, {4, 0}, {0, 0}, {0, 0}, {0, 0}, {-4, 0}, {-4, 0}, {-4, 0}, {0, 0}}));

  const struct {
    FX_fx32 start, end, step;
    int steps;
  } steps[] = {{0, 10 << 12, 3 << 12, 4}, {10 << 12, 0, -(3 << 12), 4}, {0, 9 << 12, 3 << 12, 3}, {0, 9 << 12, 0, 0}};
  for (const auto &s : steps)
    EXPECT_EQ(BattleAnimUtil_GetRequiredSteps(s.start, s.end, s.step), s.steps) << s.start << "->" << s.end;

  s32 value = 8;
  EXPECT_TRUE(BattleAnimUtil_StepValue(&value, 10, 3));
  EXPECT_EQ(value, 10);
  value = 5;
  EXPECT_FALSE(BattleAnimUtil_StepValue(&value, 10, 3));
  EXPECT_EQ(value, 8);
  value = 2;
  EXPECT_TRUE(BattleAnimUtil_StepValue(&value, 0, -3));
  EXPECT_EQ(value, 0);

  ValueLerpContext v = {};
  ValueLerpContext_Init(&v, 0, 10, 3);  // whole steps of 3: never reaches 10
  std::vector<s32> values;
  while (ValueLerpContext_Update(&v)) values.push_back(v.data[0]);
  EXPECT_EQ(values, (std::vector<s32>{3, 6, 9}));
  ValueLerpContext_InitFX32(&v, 0, 10, 4);
  values.clear();
  while (ValueLerpContext_UpdateFX32(&v)) values.push_back(v.data[0]);
  EXPECT_EQ(values, (std::vector<s32>{2, 5, 7, 10}));

  ScaleLerpContext_Init(&c, 100, 100, 50, 2);  // 256 to 128 over two frames
  EXPECT_EQ(std::make_pair((int)c.x, (int)c.y), std::make_pair(256, 256));
  EXPECT_EQ(Steps(&c, ScaleLerpContext_Update), (Frames{{192, 192}, {128, 128}}));
  ScaleLerpContext_InitXY(&c, 256, 512, 256, 128, 256, 2);
  EXPECT_EQ(Steps(&c, ScaleLerpContext_UpdateXY), (Frames{{384, 192}, {512, 128}}));
}

TEST_F(BattleAnimMotion, RevolutionsRunRoundTheirOvalAndAJumpLandsOnItsLine) {
  XYTransformContext c = {};
  RevolutionContext_InitOvalRevolutions(&c, 2, 64);
  EXPECT_EQ(c.data[5], 1023);
  const Frames oval = Steps(&c, RevolutionContext_Update);
  ASSERT_EQ(oval.size(), 128u);
  EXPECT_EQ(oval[0], std::make_pair(3, -8));
  for (const auto &[x, y] : oval) {
    EXPECT_LE(std::abs(x), 32);
    EXPECT_LE(std::abs(y), 8);
  }

  // A fixed step: the frames follow from it, the last one may overshoot.
  RevolutionContext_InitWithStepSize(&c, 0, 0x4000, 0, 0, 0, 0, 0x1800);
  EXPECT_EQ(c.data[0], 3);
  RevolutionContext_InitWithStepSize(&c, 0x4000, 0, 0, 0, 0, 0, 0x1000);
  EXPECT_EQ(c.data[5], -0x1000);
  EXPECT_EQ(c.data[0], 4);

  XYTransformContext pos = {}, arc = {};
  XYTransformContext_InitParabolic(&pos, &arc, 0, 40, 100, 100, 8, 16 << 12);
  Frames jump;
  while (XYTransformContext_UpdateParabolic(&pos, &arc) && jump.size() < 20) jump.push_back({pos.x, pos.y});
  ASSERT_EQ(jump.size(), 8u);
  EXPECT_EQ(jump[3].second, 100 - 16);  // half way: lifted by the height
  EXPECT_LT(jump[1].second, 100);
  EXPECT_EQ(jump.back().first, 40);
  EXPECT_NEAR(jump.back().second, 100, 1);  // back on the line, up to the cosine's rounding
}

TEST_F(BattleAnimMotion, ARecordItsCallerWouldDivideByZeroForIsFinished) {
  XYTransformContext c = {};
  const struct {
    const char *what;
    void (*init)(XYTransformContext *);
    BOOL (*update)(XYTransformContext *);
  } cases[] = {
      {"lerp 0 frames", [](XYTransformContext *x) { PosLerpContext_Init(x, 0, 10, 0, 10, 0); }, PosLerpContext_Update},
      {"revolution 0 frames",
       [](XYTransformContext *x) { RevolutionContext_Init(x, 0, 0x8000, 0, 0x8000, 4096, 4096, 0); },
       RevolutionContext_Update},
      {"equal angles",
       [](XYTransformContext *x) { RevolutionContext_InitWithStepSize(x, 0x100, 0x100, 0, 0x8000, 4096, 4096, 16); },
       RevolutionContext_Update},
      {"step 0",
       [](XYTransformContext *x) { RevolutionContext_InitWithStepSize(x, 0, 0x8000, 0, 0x8000, 4096, 4096, 0); },
       RevolutionContext_Update},
      {"scale base 0", [](XYTransformContext *x) { ScaleLerpContext_Init(x, 100, 0, 50, 4); }, ScaleLerpContext_Update},
      {"scale frames 0", [](XYTransformContext *x) { ScaleLerpContext_Init(x, 100, 100, 50, 0); },
       ScaleLerpContext_Update},
      {"shake 0 cycles", [](XYTransformContext *x) { ShakeContext_Init(x, 4, 4, 1, 0); }, ShakeContext_Update},
  };
  for (const auto &k : cases) {
    k.init(&c);
    EXPECT_FALSE(k.update(&c)) << k.what;
  }
  ValueLerpContext v = {};
  ValueLerpContext_InitSinusoidal(&v, 0, 0x8000, 4096, 0);
  EXPECT_FALSE(ValueLerpContext_UpdateSinusoidal(&v));
  ValueLerpContext_Init(&v, 0, 10, 0);
  EXPECT_FALSE(ValueLerpContext_Update(&v));
  ValueLerpContext_InitSinusoidal(&v, 0, 0x8000, 8 << 12, 2);  // cosine from 1 to -1
  ASSERT_TRUE(ValueLerpContext_UpdateSinusoidal(&v));
  EXPECT_EQ(v.data[0], 0);
  ASSERT_TRUE(ValueLerpContext_UpdateSinusoidal(&v));
  EXPECT_EQ(v.data[0], -8);
}

TEST_F(BattleAnimMotion, GroundAnchoringLiftsAScaledPictureByWhatItsFeetRise) {
  const struct {
    s16 groundOffset;
    FX_fx32 scale;
    int offset;
  } cases[] = {{0, 0x100000, 0}, {0, 0x80000, 20}, {10, 0x80000, 15}, {0, 0x200000, -40}, {0, 0xC0000, 10}, {0, 0xF0000, 2}};
  for (const auto &k : cases)
    EXPECT_EQ(BattleAnimUtil_GetGroundAnchoredScaleOffset(0, k.groundOffset, k.scale), k.offset)
        << k.groundOffset << " " << k.scale;
}

// Each context of the trail counts its updates, so the frame each trail
// sprite starts on shows.
TEST_F(BattleAnimMotion, AnAfterimageStartsEachSpriteItsDelayAfterTheLast) {
  const struct {
    u16 delay;
    u8 count;
    std::vector<int> starts;  // the update on which each context first moved
  } cases[] = {{2, 3, {3, 5, 7}}, {0, 3, {1, 2, 3}}, {1, 9, {2, 3, 4, 5}}};
  for (const auto &k : cases) {
    XYTransformContext source = {};
    PosLerpContext_Init(&source, 0, 4, 0, 0, 4);
    Afterimage a = {};
    Afterimage_Init(&a, &source, PosLerpContext_Update, 0, 0, k.delay, k.count, 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_LE(a.count, 4u);
    std::vector<int> starts(a.count, 0);
    int update = 0;
    while (update < 100 && Afterimage_Update(&a)) {
      update++;
      for (u32 i = 0; i < a.count; i++)
        if (!starts[i] && a.contexts[i].data[0] < 4) starts[i] = update;
    }
    EXPECT_EQ(starts, k.starts) << "delay " << k.delay;
    // Over once the last one has run its four frames.
    EXPECT_EQ(update, k.starts.back() + 3) << "delay " << k.delay;
  }
}

TEST_F(BattleAnimMotion, AnAlphaFadeWritesEachStepsCoefficientsThenReportsDone) {
  AlphaFadeContext fade = {};
  AlphaFadeContext_Init(&fade, 0, 16, 16, 0, 4);
  std::vector<u16> written;
  for (int frame = 0; frame < 10 && !AlphaFadeContext_IsDone(&fade); frame++) {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    written.push_back(GXi_Reg16(GX_REG_BLDALPHA));
  }
  EXPECT_TRUE(AlphaFadeContext_IsDone(&fade));
  // Four steps, then the frame that finds it over writes nothing new.
  EXPECT_EQ(written, (std::vector<u16>{4 | 12 << 8, 8 | 8 << 8, 12 | 4 << 8, 16, 16}));
  // Below zero writes zero.
  AlphaFadeContext_Init(&fade, 0, -8, 0, 0, 2);
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDALPHA), 0);
}

}  // namespace f_battle_anim_motion_test

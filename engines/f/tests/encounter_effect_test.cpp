// The battle entry's effect framework: the id for ordinary battles by
// terrain, level and kind; the task started for an id, its done flag set
// by the effect and an id past the table refused with the flag set; the
// linear and quadratic steps (0 steps acting as 1); the flash's brightness
// on each screen and the run its done flag is set on.
#include "f/encounter_effect.h"
#include "f/screen_fade.h"

#include <vector>

#include "gx/gx_disp.h"

#include "f/field_battle_dto.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/trainer_data.h"
#include "f/voskel.h"

#include "field_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_encounter_effect_test {

class EncounterEffectFramework : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x8000));
    UseKitFile(PathOf(ENCOUNTER_EFFECT_ARCHIVE).c_str());
    after_.assign(SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS), 0);
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, after_.data());
    mapFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
    gAsserts = 0;
  }
  void TearDown() override {
    gSystem.postVBlankTaskMgr = nullptr;
    FieldSystemTest::TearDown();
  }
  // One frame of the task lists: the main one, the screen fade, then after
  // the V-blank.
  static void Run() {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    ExecScreenFade();
    SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  }
  FieldBattleDTO *Battle(u32 type, s32 terrain, u32 playerLevel, u32 opponentLevel) {
    FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, type);
    dto->terrain = terrain;
    for (u32 side : {0u, 1u}) {
      Voskel *z = Voskel_New(HEAP_FIELD);
      Make(z, fkit::kSpeciesMixed, side == 0 ? playerLevel : opponentLevel);
      Party_AddVoskel(dto->parties[side], z);
      Heap_Free(z);
    }
    return dto;
  }
  std::vector<u8> after_;
  u32 mapFree_ = 0;
};

// Terrain base (cave 4, water 2, else 0), 1 for a higher opponent, 6 for a
// trainer; a kind neither wild nor trainer is a failed check taken as wild.
TEST_F(EncounterEffectFramework, TheIdComesFromTerrainLevelAndKind) {
  const struct {
    u32 type;
    s32 terrain;
    u32 player, opponent, id, asserts;
  } cases[] = {{0, 2, 10, 10, 0, 0},      {0, 2, 10, 11, 1, 0},    {0x20, 7, 10, 10, 2, 0}, {0x100, 7, 9, 30, 3, 0},
               {0, 5, 50, 5, 4, 0},       {0x400, 5, 5, 6, 5, 0},  {1, 0, 10, 10, 6, 0},    {1, 7, 10, 12, 9, 0},
               {1 | 0x2, 3, 10, 12, 7, 0}, {1, 5, 10, 10, 10, 0},  {0x2, 7, 10, 12, 3, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.terrain << " " << c.player << "/" << c.opponent);
    FieldBattleDTO *dto = Battle(c.type, c.terrain, c.player, c.opponent);
    gAsserts = 0;
    EXPECT_EQ(CutInEffects_ForBattle(dto), c.id);
    EXPECT_EQ(gAsserts, c.asserts);
    FieldBattleDTO_Free(dto);
  }
}

// An effect's task takes its record on heap 4 and sets the caller's flag
// to 0; the effect sets it in its last phase and its finish gives heap 4
// back. With no flag it still ends; an id past the table
// starts nothing and sets the flag at once.
TEST_F(EncounterEffectFramework, AnEffectRunsAsATaskUntilItSetsItsFlag) {
  BOOL done = 7;
  EncounterEffect *effect = EncounterEffect_Start(30, fieldSystem_, &done);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(done, FALSE);
  EXPECT_EQ(effect->fieldSystem, fieldSystem_);
  EXPECT_EQ(effect->done, &done);
  EXPECT_FALSE(EncounterEffect_GetHBlankFlag(effect));
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), mapFree_);
  const auto runToItsEnd = [this] {
    for (u32 f = 0; f < 400 && HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != mapFree_; f++) Run();
  };
  runToItsEnd();
  EXPECT_EQ(done, TRUE);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), mapFree_);
  ASSERT_NE(EncounterEffect_Start(30, fieldSystem_, nullptr), nullptr);
  runToItsEnd();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), mapFree_);
  done = FALSE;
  gAsserts = 0;  // those of sprites this case has no graphics for
  EXPECT_EQ(EncounterEffect_Start(ENCOUNTER_EFFECTS, fieldSystem_, &done), nullptr);
  EXPECT_EQ(done, TRUE);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), mapFree_);
}

// Linear steps from the start to exactly the end, finished on the update
// past the last step and staying there; 0 steps act as 1.
TEST_F(EncounterEffectFramework, InterpolationsReachTheirEndAndTakeAtLeastOneStep) {
  const struct {
    int start, end, steps;
    std::vector<int> values;
  } cases[] = {{0, 16, 3, {0, 5, 10, 16, 16}}, {16, 0, 3, {16, 11, 6, 0, 0}}, {0, 16, 0, {0, 16, 16}}, {4, -4, 1, {4, -4}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end << " over " << c.steps);
    LinearInterpolationTaskS32 s;
    LinearInterpolationTaskFX32 f;
    LinearInterpolationTaskS32_Init(&s, c.start, c.end, c.steps);
    LinearInterpolationTaskFX32_Init(&f, c.start * 4096, c.end * 4096, c.steps);
    for (size_t i = 0; i < c.values.size(); i++) {
      const bool last = (int)i >= (c.steps < 1 ? 1 : c.steps);
      EXPECT_EQ(LinearInterpolationTaskS32_Update(&s), last) << i;
      EXPECT_EQ(s.current, c.values[i]) << i;
      EXPECT_EQ(LinearInterpolationTaskFX32_Update(&f), last) << i;
      const int n = c.steps < 1 ? 1 : c.steps, t = (int)i < n ? (int)i : n;
      EXPECT_NEAR(f.current, c.start * 4096 + (c.end - c.start) * 4096 * t / n, 1) << i;  // not cut to whole units
    }
  }
  // A quadratic with the straight line's velocity has no acceleration; one
  // starting backwards overshoots before it arrives; 0 steps act as 1.
  QuadraticInterpolationTaskFX32 q;
  QuadraticInterpolationTaskFX32_Init(&q, 0, 40 * 4096, 10 * 4096, 4);
  EXPECT_EQ(q.acceleration, 0);
  for (int t = 0; t <= 4; t++) {
    QuadraticInterpolationTaskFX32_Update(&q);
    EXPECT_EQ(q.current, t * 10 * 4096) << t;
  }
  QuadraticInterpolationTaskFX32_Init(&q, 0, 16 * 4096, -8 * 4096, 4);
  std::vector<FX_fx32> path;
  BOOL finished = FALSE;
  while (!finished) {
    finished = QuadraticInterpolationTaskFX32_Update(&q);
    path.push_back(q.current);
  }
  ASSERT_EQ(path.size(), 5u);
  EXPECT_LT(path[1], 0);
  EXPECT_NEAR(path[4], 16 * 4096, 2);
  QuadraticInterpolationTaskFX32_Init(&q, 0, 4096, 0, 0);
  EXPECT_FALSE(QuadraticInterpolationTaskFX32_Update(&q));
  EXPECT_TRUE(QuadraticInterpolationTaskFX32_Update(&q));
  EXPECT_EQ(q.current, 4096);
}

// The flash: the main screen to +16 and back, 0 5 10 16, 16 11 6 0, the sub
// screen fading to its level over 8 steps and kept there; its flag on the
// 12th run with one flash, the 22nd with two; its record freed.
TEST_F(EncounterEffectFramework, TheFlashSetsItsFlagAfterItsLastFlash) {
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    GX_SetMasterBrightness(0);
    GXS_SetMasterBrightness(0);
    BOOL done = 7;
    ASSERT_NE(EncounterEffect_Flash(1, 16, -8, &done, count), nullptr);
    EXPECT_EQ(done, FALSE);
    std::vector<s32> main, sub;
    u32 runs = 0;
    while (!done && runs < 40) {
      Run();
      runs++;
      main.push_back(GX_GetMasterBrightness());
      sub.push_back(GXS_GetMasterBrightness());
    }
    EXPECT_EQ(runs, count == 1 ? 12u : 22u);
    // Runs 1 and 2 start the fades; the flash's own steps follow.
    const std::vector<s32> one = {0, 0, 0, 5, 10, 16, 16, 16, 11, 6, 0};
    EXPECT_EQ(std::vector<s32>(main.begin(), main.begin() + 11), one);
    EXPECT_EQ(sub[0], 0);
    EXPECT_EQ(sub[1], -1);
    EXPECT_EQ(sub[8], -8);
    EXPECT_EQ(sub[runs - 2], -8);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), mapFree_);
  }
}

}  // namespace f_encounter_effect_test

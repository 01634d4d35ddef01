// The weather director over the kit's weather archive: weathers set at once
// and changed over frames (one after the other, or the snow group's
// overlapping), requests during a change, ids past the kind table, and the
// exit that leaves heap 4, the fog and the layers as they were.
#include "f/weather.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/pltt_transfer.h"
#include "f/sprite_transfer.h"
#include "g2d/g2d_oam.h"
#include "f/model_attributes.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "fieldmap_fixture.h"

using namespace QZ_NS;

namespace f_weather_test {

using ftest::gAsserts;

// Drives the weather director through direct sets, gradual changes, loads spread over frames and
// the exit. The fixture builds the main task list, layers, fog and sprite transfers first and the
// director last, since the director works on them. Frame() runs the main task list alone, so a
// change or load advances only when a test calls it. RunChange() repeats that until the director
// is idle and notes which kinds ran in each frame, which is how overlaps and gaps are told apart.
// TearDown ends the director before anything it uses is freed and compares the heap's free size
// with the one noted before it was made.
class Weather : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    UseKitArchive(fkit::kWeatherArchive);
    tasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_.data());
    std::memset(&fs_, 0, sizeof fs_);
    fs_.bgConfig = BgConfig_New(HEAP_FIELD_MAP);
    fs_.fogMan = FogManager_New();
    // The sprite transfers and OAM as the field map's start makes them.
    const CharTransferTemplate chars = {32, 0x8000, 0x4000, HEAP_FIELD_MAP};
    CharTransfer_InitWithVramModes(&chars, 0x200010, 0x200010);
    PlttTransfer_Init(20, HEAP_FIELD_MAP);
    QVS_G2dInitOamManagerModule();
    RenderOam_Init(0, 124, 0, 31, 0, 124, 0, 31, HEAP_FIELD_MAP);
    // Noted after the layers, fog and transfers are made, so the difference at the end counts only
    // what the director and its kinds have taken.
    setupFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
    director_ = ov5_021D5EB8(&fs_);
    ASSERT_NE(director_, nullptr);
  }
  void TearDown() override {
    // Null when a test has already run the exit itself; the heap check below still applies then.
    if (director_) ov5_021D5EF8(director_);
    // Has to come before the frees that follow, since they would raise the free size above the
    // noted value.
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), setupFree_) << "heap 4 back after the director";
    RenderOam_Free();
    PlttTransfer_Free();
    CharTransfer_Free();
    FogManager_Free((FogManager **)&fs_.fogMan);
    Heap_Free(fs_.bgConfig);
    // The manager lives inside the fixture's tasks_ buffer, so the global pointer must not outlast
    // it.
    gSystem.mainTaskMgr = nullptr;
    FieldMapModuleTest::TearDown();
  }
  void Frame() { SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr); }
  // A reference into the director's table, so a kept one shows later changes of state.
  const WeatherKind &Kind(u32 id) const { return director_->context->kinds[id]; }
  // Frames until the change ends (at most `limit`), with each frame's
  // running kinds.
  std::vector<std::vector<u32>> RunChange(u32 limit = 60) {
    std::vector<std::vector<u32>> frames;
    // The limit ends the loop even if the change never does, so callers check the step afterwards
    // where it matters.
    for (u32 f = 0; f < limit && director_->step != WEATHER_STEP_IDLE; f++) {
      Frame();
      std::vector<u32> running;
      // Both conditions are needed: an unload clears the instance but leaves the state, so the
      // state alone could count a kind that is gone. Ids are gathered in rising order, which lets
      // callers compare with a fixed list.
      for (u32 id = 0; id < WEATHER_KINDS; id++)
        if (Kind(id).state == WEATHER_KIND_RUNNING && Kind(id).instance) running.push_back(id);
      frames.push_back(running);
    }
    return frames;
  }
  std::vector<u8> tasks_;
  FieldSystem fs_;
  WeatherDirector *director_ = nullptr;
  u32 setupFree_ = 0;
};

TEST_F(Weather, ASetWeatherRunsAtOnceWithItsSpritesAndLayer) {
  EXPECT_EQ(director_->current, 0u);
  EXPECT_EQ(director_->step, (u32)WEATHER_STEP_IDLE);
  EXPECT_EQ(director_->queued, (u32)WEATHER_NONE_QUEUED);
  ov5_021D5F24(director_, 9);  // layered drift: sprite set 6, background set 3
  EXPECT_EQ(ov5_021D5FE0(director_), 9u);
  const WeatherKind &k = Kind(9);
  ASSERT_EQ(k.state, WEATHER_KIND_RUNNING);
  ASSERT_NE(k.instance, nullptr);
  ASSERT_NE(k.spriteRes, nullptr);
  // The loaded set has one resource for each of four types, and all of them carry the sprite set's
  // id, 6, and not the weather's id, 9.
  for (u32 t = 0; t < 4; t++) {
    ASSERT_NE(k.spriteRes->resources[t], nullptr) << t;
    EXPECT_EQ(SpriteResource_GetID(k.spriteRes->resources[t]), 6) << "the set's entry, by type " << t;
  }
  // Sprites are made for the whole pool at load time, so spawning a particle later needs no new
  // one.
  for (const WeatherParticle &p : k.instance->pool) EXPECT_NE(p.sprite, nullptr);
  EXPECT_EQ(k.instance->runState, WEATHER_RUN_BEGIN_FULL);
  EXPECT_NE(k.instance->extra, nullptr);
  // A lower number is drawn in front: BG2 at 1 covers the 3D scene, which is moved back to 2.
  EXPECT_EQ(Bg_GetPriority(fs_.bgConfig, 2), 1) << "the weather layer before the 3D scene";
  EXPECT_EQ(Bg_GetPriority(fs_.bgConfig, 0), 2);
  ov5_021D5F24(director_, 9);  // the current one: nothing
  EXPECT_EQ(Kind(9).instance, k.instance);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Weather, SnowGroupChangesOverlapAndOthersRunOneAfterTheOther) {
  ov5_021D5F24(director_, 5);
  ASSERT_TRUE(ov5_021D5F7C(director_, 7));  // snow to blizzard
  auto frames = RunChange();
  ASSERT_EQ(director_->step, (u32)WEATHER_STEP_IDLE);
  bool both = false;
  // At least one frame must list exactly 5 and 7 together; frames before and after the overlap may
  // list only one.
  for (const auto &running : frames) both = both || running == std::vector<u32>{5, 7};
  EXPECT_TRUE(both) << "the blizzard fades in while the snow fades out";
  EXPECT_EQ(director_->current, 7u);
  EXPECT_EQ(Kind(5).instance, nullptr);
  EXPECT_EQ(Kind(5).state, WEATHER_KIND_LOADED) << "an unload leaves the state as it was";

  ASSERT_TRUE(ov5_021D5F7C(director_, 2));  // to rain: one after the other
  frames = RunChange();
  ASSERT_EQ(director_->step, (u32)WEATHER_STEP_IDLE);
  bool gap = false, overlap = false;
  // An empty entry is a frame in which no weather ran, and an entry with two ids would be an
  // overlap.
  for (const auto &running : frames) gap = gap || running.empty(), overlap = overlap || running.size() > 1;
  EXPECT_TRUE(gap) << "no weather between the old one's end and the new one's start";
  EXPECT_FALSE(overlap);
  EXPECT_EQ(director_->current, 2u);
  EXPECT_EQ(Kind(2).state, WEATHER_KIND_RUNNING);
  Frame(), Frame();
  EXPECT_EQ(Kind(2).instance->runState, WEATHER_RUN_RUNNING) << "faded in through 0 and 1";
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Weather, ChangesDuringAChangeKeepOnlyTheLastAndTheCurrentOneIsIgnored) {
  // Asking for the weather already shown succeeds but creates no transition task.
  ASSERT_TRUE(ov5_021D5F7C(director_, 0));
  EXPECT_EQ(director_->transitionTask, nullptr) << "already clear";
  ASSERT_TRUE(ov5_021D5F7C(director_, 2));
  ASSERT_NE(director_->transitionTask, nullptr);
  Frame();
  ASSERT_TRUE(ov5_021D5F7C(director_, 13));
  // There is room for a single queued id, so 8 replaces 13 before 13 has loaded anything.
  ASSERT_TRUE(ov5_021D5F7C(director_, 8));
  EXPECT_EQ(director_->queued, 8u);
  RunChange();  // to rain, which starts the queued change
  EXPECT_EQ(director_->queued, (u32)WEATHER_NONE_QUEUED);
  RunChange();
  EXPECT_EQ(director_->current, 8u);
  EXPECT_EQ(Kind(13).state, WEATHER_KIND_NOT_LOADED) << "the first request never starts";
  EXPECT_EQ(Kind(8).state, WEATHER_KIND_RUNNING);
  // An id past the table reads as state 0, and an operation on it is refused without an assert.
  EXPECT_EQ(ov5_021D64D0(director_->context, 31), 0);
  EXPECT_FALSE(ov5_021D6418(director_->context, WEATHER_OP_LOAD, 31));
  EXPECT_EQ(gAsserts, 0u);
}

// A kind loads over nine frames, one step each; an unload halfway ends
// the loading task and frees what it had (heap 4 is back at the end).
TEST_F(Weather, AnAsyncLoadTakesNineFramesAndAnUnloadMidwayFreesIt) {
  WeatherContext *c = director_->context;
  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_LOAD_ASYNC, 9));
  EXPECT_EQ(ov5_021D64D0(c, 9), WEATHER_KIND_LOADING);
  u32 frames = 0;
  while (ov5_021D64D0(c, 9) == WEATHER_KIND_LOADING && frames < 20) Frame(), frames++;
  // The state stays at loading until the ninth frame's step, which also ends the load task.
  EXPECT_EQ(frames, 9u);
  EXPECT_EQ(Kind(9).loadTask, nullptr);
  EXPECT_NE(Kind(9).instance->spriteRes, nullptr);
  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_UNLOAD, 9));

  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_LOAD_ASYNC, 10));
  // Stops after four of the nine steps, so the unload meets an instance that is only partly
  // filled.
  for (u32 f = 0; f < 4; f++) Frame();
  ASSERT_EQ(ov5_021D64D0(c, 10), WEATHER_KIND_LOADING);
  ASSERT_TRUE(ov5_021D6418(c, WEATHER_OP_UNLOAD, 10));
  EXPECT_EQ(Kind(10).instance, nullptr);
  EXPECT_EQ(Kind(10).loadTask, nullptr);
  for (u32 f = 0; f < 10; f++) Frame();  // no task left to step it
  // An operation may be refused: starting needs a loaded kind, and the unload above took this one
  // away.
  EXPECT_FALSE(ov5_021D6418(c, WEATHER_OP_START_NOW, 10)) << "not loaded";
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Weather, AnIdPastTheKindTableReadsAsClearWithOneLine) {
  // A real weather is set first, so that falling back to clear has something to unload.
  ov5_021D5F24(director_, 9);
  testing::internal::CaptureStderr();
  ov5_021D5F24(director_, 31);
  const std::string line = testing::internal::GetCapturedStderr();
  EXPECT_NE(line.find("weather id 31"), std::string::npos) << line;
  // Exactly one newline: the bad id is reported once, even though the set goes on to treat it as
  // 0.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  EXPECT_EQ(director_->current, 0u);
  EXPECT_EQ(Kind(9).instance, nullptr);
  testing::internal::CaptureStderr();
  // 0xFFFF is read as 0 as well. The current weather is already 0 by now, so the request succeeds
  // without starting a change.
  EXPECT_TRUE(ov5_021D5F7C(director_, 0xFFFF));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(director_->transitionTask, nullptr) << "clear is already shown";
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Weather, TheExitUnloadsEveryKindSwitchesTheFogOffAndResetsTheLayers) {
  ov5_021D5F24(director_, 14);
  // Switches the fog on directly, so the exit has an enabled fog to turn off whatever the weather
  // itself did.
  FogManager_ApplyParameters((FogManager *)fs_.fogMan, 1, TRUE, 0, 0, 0);
  ASSERT_TRUE(FogManager_IsEnabled((const FogManager *)fs_.fogMan));
  ov5_021D5EF8(director_);
  // Keeps TearDown from running the exit a second time on a freed director.
  director_ = nullptr;
  EXPECT_FALSE(FogManager_IsEnabled((const FogManager *)fs_.fogMan));
  // The exit puts the scene back at priority 1 and BG2 at 3, behind it.
  EXPECT_EQ(Bg_GetPriority(fs_.bgConfig, 0), 1);
  EXPECT_EQ(Bg_GetPriority(fs_.bgConfig, 2), 3);
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_weather_test

// The weather director's fixture: the kit's weather archive and sound
// archive, the main task list, a field record with background layers and
// fog, the sprite transfers and OAM as the field map makes them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/model_attributes.h"
#include "f/pltt_transfer.h"
#include "f/sound_system.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/weather.h"
#include "fieldmap_fixture.h"
#include "g2d/g2d_oam.h"
#include "qvssnd/qvssnd_testing.h"

namespace ftest {

using namespace QZ_NS;

class WeatherTest : public FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    UseKitArchive(fkit::kWeatherArchive);
    // The rain's looping sounds play over the kit's sound archive.
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    SoundSystem_Init(&cry_, &options_);
    tasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_.data());
    afterVBlank_.assign(SysTaskManager_GetRequiredSize(32), 0);
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(32, afterVBlank_.data());
    std::memset(&fs_, 0, sizeof fs_);
    fs_.bgConfig = BgConfig_New(HEAP_FIELD_MAP);
    fs_.fogMan = FogManager_New();
    // The sprite transfers and OAM as the field map's start makes them.
    const CharTransferTemplate chars = {32, 0x8000, 0x4000, HEAP_FIELD_MAP};
    CharTransfer_InitWithVramModes(&chars, 0x200010, 0x200010);
    PlttTransfer_Init(20, HEAP_FIELD_MAP);
    QVS_G2dInitOamManagerModule();
    RenderOam_Init(0, 124, 0, 31, 0, 124, 0, 31, HEAP_FIELD_MAP);
    setupFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
    director_ = ov5_021D5EB8(&fs_);
    ASSERT_NE(director_, nullptr);
  }
  void TearDown() override {
    if (director_) ov5_021D5EF8(director_);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), setupFree_) << "heap 4 back after the director";
    RenderOam_Free();
    PlttTransfer_Free();
    CharTransfer_Free();
    FogManager_Free((FogManager **)&fs_.fogMan);
    Heap_Free(fs_.bgConfig);
    gSystem.mainTaskMgr = nullptr;
    gSystem.postVBlankTaskMgr = nullptr;
    qvssndtest::UseDriver();
    FieldMapModuleTest::TearDown();
  }
  // A frame, then the vertical blank's OAM transfer and the tasks after it.
  void Frame() {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    RenderOam_Transfer();
    SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  }
  const WeatherKind &Kind(u32 id) const { return director_->context->kinds[id]; }
  // Frames until the change ends (at most `limit`), with each frame's
  // running kinds.
  std::vector<std::vector<u32>> RunChange(u32 limit = 1000) {
    std::vector<std::vector<u32>> frames;
    for (u32 f = 0; f < limit && director_->step != WEATHER_STEP_IDLE; f++) {
      Frame();
      std::vector<u32> running;
      for (u32 id = 0; id < WEATHER_KINDS; id++)
        if (Kind(id).state == WEATHER_KIND_RUNNING && Kind(id).instance) running.push_back(id);
      frames.push_back(running);
    }
    return frames;
  }
  std::vector<u8> tasks_, afterVBlank_;
  TislouthCry cry_{};
  Options options_ = 0;
  FieldSystem fs_;
  WeatherDirector *director_ = nullptr;
  u32 setupFree_ = 0;
};

} // namespace ftest

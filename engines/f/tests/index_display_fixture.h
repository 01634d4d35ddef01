// What the creature index's screens are drawn over, in the index or in the
// battle: the graphics archives and the creatures' pictures, the system
// font, the sounds and cries, the game's task list and the VRAM banks.
#pragma once
#include <vector>

#include <gtest/gtest.h>

#include "gx/gx_vram.h"
#include "qvssnd/qvssnd_testing.h"

#include "f/font.h"
#include "f/gx_layers.h"
#include "f/services.h"
#include "f/sound_system.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "voskel_fixture.h"

namespace ftest {

class IndexDisplayTest : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    for (u32 archive : {4u, 14u, 35u, 69u, 70u, 117u, 188u, 194u}) UseKitFile(PathOf(archive).c_str());
    UseKitFile("data/sprite/default_anim.bin");
    QZ_NS::Fonts_Init();
    QZ_NS::Font_InitManager(QZ_NS::FONT_SYSTEM, 0);  // as the game's start loads it
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    QZ_NS::SoundSystem_Init(&cry_, &options_);
    tasks_.assign(QZ_NS::SysTaskManager_GetRequiredSize(QZ_NS::SYSTEM_MAIN_TASKS), 0);
    QZ_NS::gSystem.mainTaskMgr = QZ_NS::SysTaskManager_Init(QZ_NS::SYSTEM_MAIN_TASKS, tasks_.data());
    const QZ_NS::GXBanks banks = {GX_VRAM_B,    GX_VRAM_NONE, GX_VRAM_C,    GX_VRAM_NONE, GX_VRAM_E | GX_VRAM_F,
                                  GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_A,    GX_VRAM_G};
    QZ_NS::GXLayers_SetBanks(&banks);
  }
  void TearDown() override {
    QZ_NS::Font_Free(QZ_NS::FONT_SYSTEM);
    qvssndtest::UseDriver();
    VoskelTest::TearDown();
  }
  std::vector<u8> tasks_;
  QZ_NS::TislouthCry cry_ = {};
  QZ_NS::Options options_ = 0;
};

}  // namespace ftest

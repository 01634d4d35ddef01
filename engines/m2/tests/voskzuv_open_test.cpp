// The creature index's cover: what opens it and what leaves, the opening's
// frames and zoom, and the custom cover shown only when the save marks it
// valid.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "gx/gx_hw.h"
#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2/bg_sys.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_habitat.h"
#include "m2/voskzuv_open.h"
#include "m2/wipe.h"
#include "voskzuv_fixture.h"

namespace voskzuv_open_test {

using namespace QZ_NS;

class VoskzuvCover : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    m2test::KitFieldTest::UseKitFieldArchives();
    m2test::UseIndexFiles();
    gd_ = GSYS_GetGameData(&sys_);
  }
  void TearDown() override {
    if (mgr_) QJL_ProcMgrFree(mgr_);
    GameSystemTest::TearDown();
  }
  void Start() {
    param_ = {gd_, GetGameDataPlayerInfo(gd_), 99};
    mgr_ = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr_, -1, &VOSKZUV_OPEN_PROC_FUNCTIONS, &param_);
    QJL_ProcMgrUpdate(mgr_);  // Init
  }
  VoskzuvOpenWork *Work() { return mgr_->current ? (VoskzuvOpenWork *)mgr_->current->work : nullptr; }
  // One frame with these keys held and the finger down when touch is set;
  // false once the cover has ended.
  bool Frame(u32 keys = 0, bool touch = false) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(touch ? 100 : -1, 100);
    GCTX_HIDUpdate();
    const bool running = QJL_ProcMgrUpdate(mgr_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    return running;
  }
  // Frames until the wait for input begins.
  void UntilClosedCover() {
    for (int n = 0; n < m2test::kBattleFrames && !(Work() && Work()->step == VOSKZUV_OPEN_STEP_WAIT_INPUT); n++)
      Frame();
    ASSERT_TRUE(Work() && Work()->step == VOSKZUV_OPEN_STEP_WAIT_INPUT);
  }
  // Frames until the cover has ended; false when it never did.
  bool RunOut() {
    for (int n = 0; n < m2test::kBattleFrames; n++)
      if (!Frame()) return true;
    return false;
  }
  void WriteSkin(u32 valid, u16 colour) {
    SaveControl *save = GameData_GetSaveControl(gd_);
    SaveControl_InitExtraBlock(save, VOSKZUV_OPEN_SKIN_BLOCK, kSaveHeap, nullptr, 0);
    auto *skin = (VoskzuvSkinSave *)getAddressOfExtraSaveBlk(save, VOSKZUV_OPEN_SKIN_BLOCK, 0);
    ASSERT_NE(skin, nullptr);
    std::memset(skin->chars, 0x77, sizeof skin->chars);
    for (u32 i = 0; i < VOSKZUV_SKIN_PALETTE / 2; i++) std::memcpy(skin->palette + 2 * i, &colour, 2);
    VoskzuvSkinSave_SetValid(skin, valid);
    SaveControl_StartExtraSave(save, VOSKZUV_OPEN_SKIN_BLOCK);
    u32 r = SAVE_STEP_CONTINUE;
    for (int n = 0; n < 10000 && (r == SAVE_STEP_CONTINUE || r == SAVE_STEP_HEAD_WRITTEN); n++)
      r = SaveControl_ContinueExtraSave(save, VOSKZUV_OPEN_SKIN_BLOCK);
    ASSERT_EQ(r, (u32)SAVE_STEP_DONE);
    freeIntermediateSaveExtraBlksAfterLoad(save, VOSKZUV_OPEN_SKIN_BLOCK);
  }
  GameData *gd_ = nullptr;
  VoskzuvOpenParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
};

// What the closed cover answers: A (first, even with B), a held touch on
// the first frame of the wait, B and X, and nothing for 300 frames.
TEST_F(VoskzuvCover, EachKeyTouchOrTheWaitEndsTheClosedCover) {
  struct Case {
    const char *name;
    u32 keys;
    bool touch;
    u32 result;
    u32 step;        // the step after the answering frame
    u16 waitFrames;  // frames counted at the closed cover
  } cases[] = {
      {"A", KEY_A, false, 2, VOSKZUV_OPEN_STEP_OPEN, 1},
      {"A and B", KEY_A | KEY_B, false, 2, VOSKZUV_OPEN_STEP_OPEN, 1},
      {"a held touch", 0, true, 2, VOSKZUV_OPEN_STEP_OPEN, 1},
      {"B", KEY_B, false, 0, VOSKZUV_OPEN_STEP_WAIT_WIPE_OUT, 1},
      {"X", KEY_X, false, 1, VOSKZUV_OPEN_STEP_WAIT_WIPE_OUT, 1},
      {"nothing", 0, false, 2, VOSKZUV_OPEN_STEP_OPEN, VOSKZUV_OPEN_WAIT_FRAMES},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    UntilClosedCover();
    if (c.keys || c.touch) {
      Frame(c.keys, c.touch);
    } else {
      for (u32 n = 0; n < VOSKZUV_OPEN_WAIT_FRAMES; n++) {
        Frame();
        ASSERT_EQ(Work()->step, (u32)VOSKZUV_OPEN_STEP_WAIT_INPUT) << "frame " << n;
      }
      Frame();
    }
    EXPECT_EQ(Work()->step, c.step);
    EXPECT_EQ(Work()->waitFrames, c.waitFrames);
    EXPECT_EQ(GCTX_HIDIsUsingTouch(), c.touch ? TRUE : FALSE);
    ASSERT_TRUE(RunOut());
    EXPECT_EQ(param_.result, c.result);
    EXPECT_FALSE(QJL_HeapStatusCheck(VOSKZUV_OPEN_HEAP)) << "the cover's heap is gone";
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

// The plates slide 208 pixels in 26 frames, pause 32 and zoom 128 a frame;
// the final wipe starts 65 frames after A and the result is set only when
// it has finished.
TEST_F(VoskzuvCover, TheOpeningSlidesPausesZoomsAndDarkens) {
  Start();
  UntilClosedCover();
  Frame(KEY_A);
  u32 frames = 0;
  while (!(Work()->phase == 3) && frames < 200) {
    Frame();
    frames++;
    if (Work()->phase == 1 && Work()->counter == 0) {
      EXPECT_EQ(QJL_BGSysGetBGOffsetY(1), -208);
      EXPECT_EQ(QJL_BGSysGetBGOffsetY(5), -208);
    }
  }
  EXPECT_EQ(frames, 26u + 1 + 32 + 1 + 4) << "the wipe starts on the fifth zoom frame";
  EXPECT_EQ(QJL_BGSysGet()->layers[3].scaleX, BG_SCALE_ONE + 4 * 128);
  EXPECT_EQ(QJL_BGSysGet()->layers[7].scaleY, BG_SCALE_ONE + 4 * 128);
  EXPECT_EQ(QJL_BGSysGet()->layers[3].centreY, 120);
  EXPECT_EQ(QJL_BGSysGet()->layers[7].centreY, 96);
  EXPECT_EQ(param_.result, 99u);
  ASSERT_TRUE(RunOut());
  EXPECT_EQ(param_.result, 2u);
}

// A custom cover is shown only with its valid flag at 1; one stored but not
// valid leaves the standard pattern and palette.
TEST_F(VoskzuvCover, OnlyAValidCustomCoverReplacesThePattern) {
  struct Case {
    const char *name;
    u32 valid;
    bool shown;
  } cases[] = {{"valid", 1, true}, {"not valid", 0, false}, {"a flag past 1", 2, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WriteSkin(c.valid, 0x1234);
    std::memset(s_HW_BG_PLTT, 0, 512);
    Start();
    UntilClosedCover();
    u16 first;
    std::memcpy(&first, s_HW_BG_PLTT + 2, 2);
    EXPECT_EQ(first == 0x1234, c.shown);
    EXPECT_EQ(Frame(KEY_B), true);
    ASSERT_TRUE(RunOut());
    QJL_ProcMgrFree(mgr_);
    mgr_ = nullptr;
  }
}

}  // namespace voskzuv_open_test

// The video-call device's process in the field: each mode runs and ends,
// its heap goes again, and the presenter keeps BG layers 0, 2 and 3 hidden
// until a request to show them takes effect at the next V-blank.
#include <cstring>
#include <filesystem>

#include "m2_test.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/game_data.h"
#include "m2/fade.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/local_vrd.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace local_vrd_test {

using namespace QZ_NS;

constexpr u32 kCharaLayers = PLANE_BG0 | PLANE_BG2 | PLANE_BG3;

class LocalVrd : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/1/3/2", "a/1/7/0", "a/2/3/4", "a/2/4/0", "a/0/2/3", "a/0/0/5", "a/0/8/2", "a/1/9/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    gd_ = StartGameData();
    sWork = &frame_;
    VBlankTasks(&frame_);
    GCTX_ProcMgrInit(0);
  }
  void TearDown() override {
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  GameData *gd_ = nullptr;
  QJL_FrameWork frame_{};
};

TEST_F(LocalVrd, EveryModeRunsAndEndsWithItsHeapGoneAndTheFacesLayersHidden) {
  for (u32 mode : {(u32)LOCAL_VRD_MODE_SCRIPT, (u32)LOCAL_VRD_MODE_CALL, (u32)LOCAL_VRD_MODE_SECRET, 7u}) {
    SCOPED_TRACE(mode);
    QJL_BGSysSetEnabledBGsA(0x1F);
    LocalVrdParam param{mode, 4, 3, gd_, nullptr};
    const u32 free1 = QJL_HeapGetFreeSize(1);
    GCTX_ProcMgrQueueProc(LOCAL_VRD_OVERLAY, &VOCARIND_PROC_FUNCTIONS, &param);
    // The scripted call wipes in, waits out its hang-up and wipes out; the
    // call list is left by B and the secret caller's call talked through by A.
    int frames = 0;
    QJL_HID *hid = GCTX_HIDGetInstance();
    while (frames < 2000 && GCTX_ProcMgrUpdate() != 0) {
      const u32 key = mode == LOCAL_VRD_MODE_SCRIPT ? 0u : frames % 2 ? (u32)KEY_A : (u32)KEY_B;
      QJL_HIDSetPressedKeys(hid, key, key);
      QJL_HIDSetTypedKeys(hid, key, key);
      QJL_WipeMain();
      QJL_FadeUpdate();
      QJL_VBlankUpdate();
      frames++;
    }
    QJL_HIDSetPressedKeys(hid, 0, 0);
    QJL_HIDSetTypedKeys(hid, 0, 0);
    EXPECT_LT(frames, 2000) << "the mode's end ends the process";
    EXPECT_EQ(QJL_HeapGetFreeSize(1), free1) << "heap 85 is deleted";
    EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & kCharaLayers, 0u);
    EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & (PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3), 0u)
        << "the device's screens switch their layers off at the end";
  }
}

TEST_F(LocalVrd, APresentersRequestToShowItsLayersTakesEffectAtTheNextVBlank) {
  QJL_BGSysSetEnabledBGsA(0x1F);
  const LocalVrdCharaSetup setup{nullptr, GetGameDataPlayerInfo(gd_), nullptr, nullptr, 2};
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  LocalVrdChara *c = LocalVrdChara_Create(&setup, 0);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->state[0], 1);
  EXPECT_EQ(c->state[1], 0);
  EXPECT_EQ(c->setup.timeOfDay, 2u);
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & kCharaLayers, 0u) << "hidden from the creation";
  QJL_VBlankUpdate();
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & kCharaLayers, 0u) << "nothing asked";
  c->bgShown = 1;
  c->bgRequest = 1;
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & kCharaLayers, 0u) << "not before the V-blank";
  QJL_VBlankUpdate();
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & kCharaLayers, kCharaLayers);
  EXPECT_EQ(c->bgRequest, 0);
  c->bgShown = 0;
  c->bgRequest = 1;
  QJL_VBlankUpdate();
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & kCharaLayers, 0u);
  // A face count past the five slots frees only the slots there are.
  c->faceCount = 9;
  LocalVrdChara_Free(c);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);
  c = nullptr;
  c = LocalVrdChara_Create(&setup, 0);
  c->bgShown = 1;
  c->bgRequest = 1;
  LocalVrdChara_Free(c);
  QJL_VBlankUpdate();
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA() & kCharaLayers, 0u) << "its V-blank task goes with it";
}

} // namespace local_vrd_test

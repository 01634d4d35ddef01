// The 3D demo played by the game's demo event through the process manager:
// the boat's view (scene 1 of the kit: a 60-frame path and three sounds)
// runs to its path's end or is skipped, its commands run on their frames
// and dropped frames are made up.
#include <map>
#include <set>
#include <vector>

#include "battle_game_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "gx/gx_disp.h"
#include "hw/sim_hw.h"
#include "m2/demo3d.h"
#include "m2/demo3d_engine.h"
#include "m2/demo3d_event.h"
#include "m2/edition.h"
#include "m2/pleasure_boat.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/wipe.h"
#include "m2/fade.h"
#include "m2/main.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/heap.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "host/machine.h"
#include "m2_test.h"

namespace demo3d_test {

using namespace QZ_NS;

// The game system as its fixture makes it, but with the save's heap under
// heap 0: the demo's own heap takes most of heap 1, as in the game.
class Demo3DPlay : public m2test::M2Test {
 protected:
  static void NoError(int) {}
  void SetUp() override {
    M2Test::SetUp();
    OS_InitArena();
    PortArena_Init();
    QJL_MemInit(HEAP_SETUP_QVT, 2, HEAP_ID_COUNT, 0);
    QJL_HeapDTCMInit(8192);
    QJL_HeapCreateChild(0, kSaveHeap, 0x27000);
    QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HIDInit(0, 0);
    initTableArea(0);
    mainBackupSystemInit(kSaveHeap, NoError, NoError);
    SaveControl_Create(kSaveHeap);
    sWork = &frame_;
    VBlankTasks(&frame_);
    MATH_InitRand32(&frame_.lc, 1);
    GSYS_Create(&sys_, GAMESYS_HEAP, GameSystem_CreateProcData(0, 0, nullptr, 0));
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/1/5/8", "a/1/5/9", "a/0/8/4", "a/0/2/3"}) UseKitArchive(a);
    m2test::gSounds.clear();
  }
  void TearDown() override {
    GSYS_Free(&sys_);
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  static constexpr HeapID kSaveHeap = 7;
  GameSystem sys_{};
  QJL_FrameWork frame_{};
  // The demo's work while its process runs.
  Demo3DWork *Demo() {
    QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
    if (!p || p->funcs.init != gDemo3DProcFunctions.init || p->state != PROC_STATE_MAIN) return nullptr;
    return (Demo3DWork *)p->work;
  }
  // One frame of the game with these keys held after `blanks` V-blanks.
  void Frame(u32 keys, u32 blanks = 1) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    if (Demo3DWork *w = Demo()) {
      seen_ = *w->param;
      pathFrame_ = Demo3DEngine_GetNowFrame(w->engine) >> 12;
    }
    const size_t before = m2test::gSounds.size();
    const bool wasPlaying = Demo() != nullptr;
    GSYS_Update(&sys_);
    for (size_t i = before; i < m2test::gSounds.size(); i++) soundFrames_[m2test::gSounds[i]] = pathFrame_;
    if (Demo3DWork *w = Demo()) {
      seen_ = *w->param;
      if (QJL_BGSysGetEnabledBGsA() & 2) captionFrames_.insert(Demo3DEngine_GetNowFrame(w->engine) >> 12);
      if (seen_.result == DEMO3D_RESULT_PLAYING) steps_++;
      else stoppedFrames_++;
    } else if (wasPlaying) {
      lastBrightness_ = GX_GetMasterBrightness();
    }
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    u32 *count = (u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT);
    __atomic_add_fetch(count, blanks, __ATOMIC_RELEASE);
  }
  // Runs the demo event: A read when the path has reached pressAt, and two
  // V-blanks after the step that starts at doubleAt.
  bool Play(s32 pressAt = -1, s32 doubleAt = -1) {
    return PlayEvent(Event3DDemo_Create(&sys_, nullptr, DEMO3D_BOAT_VIEW, 0, FALSE), pressAt, doubleAt);
  }
  bool PlayEvent(GameEvent *event, s32 pressAt = -1, s32 doubleAt = -1) {
    GSYS_SetNowEvent(&sys_, event);
    pathFrame_ = -1;
    for (int n = 0; n < m2test::kBattleFrames; n++) {
      const bool playing = Demo() != nullptr;
      const s32 f = playing ? Demo3DEngine_GetNowFrame(Demo()->engine) >> 12 : -1;
      Frame(playing && f + 1 == pressAt ? (u32)KEY_A : 0u, playing && f == doubleAt ? 2u : 1u);
      if (!GSYS_CheckNowEvent(&sys_)) return true;
    }
    return false;
  }
  Demo3DParam seen_{};
  s32 pathFrame_ = -1;
  std::map<u16, s32> soundFrames_;
  std::set<s32> captionFrames_;  // path frames that ended with the caption layer shown
  u32 steps_ = 0;                // frames played before the scene stopped
  u32 stoppedFrames_ = 0;        // frames the process lived on after it
  s32 lastBrightness_ = 0;       // the main screen's when the process had gone
};

TEST_F(Demo3DPlay, PlaysToThePathsLastFrameWithItsCommandsOnTheirFrames) {
  ASSERT_TRUE(Play());
  EXPECT_EQ(seen_.result, (u32)DEMO3D_RESULT_FINISHED);
  EXPECT_EQ(seen_.endFrame, 59u);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1001, 1002, 1003}));
  EXPECT_EQ(soundFrames_[1001], -1) << "at the scene's start";
  EXPECT_EQ(soundFrames_[1002], 10);
  EXPECT_EQ(soundFrames_[1003], 30);
  EXPECT_EQ(sys_.procMgr->current, nullptr);
}

TEST_F(Demo3DPlay, AKeyAtFrame20SkipsAndTheLaterCommandsDoNotRun) {
  ASSERT_TRUE(Play(20));
  EXPECT_EQ(seen_.result, (u32)DEMO3D_RESULT_SKIPPED);
  EXPECT_EQ(seen_.endFrame, 20u);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1001, 1002}));
}

TEST_F(Demo3DPlay, TwoVBlanksInAFrameMakeUpTheLostFrameWithItsCommands) {
  // Frame 9's step sees two V-blanks: the next step covers frames 10 and 11.
  ASSERT_TRUE(Play(-1, 9));
  EXPECT_EQ(seen_.result, (u32)DEMO3D_RESULT_FINISHED);
  EXPECT_EQ(soundFrames_[1002], 10);
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1001, 1002, 1003}));
}

// The boat's view started from its clock: the commands before the start
// frame never run, the start command does, and the clock takes the path's
// last frame back.
TEST_F(Demo3DPlay, TheBoatsViewFromItsClockPassesTheEarlierCommands) {
  PleasureBoat boat{};
  PleasureBoat_SetClock(&boat, 20);
  u16 played = 9;
  ASSERT_TRUE(PlayEvent(EventRoyalVelmora_Create(&sys_, &boat, &played)));
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1001, 1003}));
  EXPECT_EQ(soundFrames_[1003], 30);
  EXPECT_EQ(steps_, 40u) << "60 frames less the 20 passed";
  EXPECT_EQ(played, 1);
  EXPECT_EQ(PleasureBoat_GetClock(&boat), 59);
}

// Scene 4 runs at half rate: its 60 frames take 120 steps, each whole
// frame's commands run once and in list order, only the captions of this
// edition and of both are shown, a caption's fade-out of 0 frames ends it
// at once, and a closing fade of 0 frames leaves the screens white on the
// frame after the scene stopped.
TEST_F(Demo3DPlay, AHalfRateSceneRunsEachFramesCommandsOnceAndShowsThisEditionsCaptions) {
  ASSERT_TRUE(PlayEvent(Event3DDemo_Create(&sys_, nullptr, 4, 0, FALSE)));
  EXPECT_EQ(seen_.result, (u32)DEMO3D_RESULT_FINISHED);
  EXPECT_EQ(seen_.endFrame, 59u);
  EXPECT_EQ(steps_, 120u) << "two steps a frame";
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1004, 1005, 1006}));
  EXPECT_EQ(soundFrames_[1004], 5);
  EXPECT_EQ(soundFrames_[1006], 8);
  EXPECT_LE(stoppedFrames_, 1u) << "no closing fade to wait for";
  EXPECT_EQ(lastBrightness_, 16) << "covered white at once";
  // Each caption: fade in 4 steps, held 8, gone at once: shown from its
  // frame over some 7 whole frames.
  const auto shownFrom = [&](s32 frame) {
    u32 n = 0;
    for (s32 f = frame; f < frame + 10; f++) n += captionFrames_.count(f);
    return n;
  };
  const s32 mine = kEditionId == 22 ? 10 : 25, other = kEditionId == 22 ? 25 : 10;
  EXPECT_GE(shownFrom(mine), 5u) << "this edition's caption";
  EXPECT_EQ(shownFrom(other), 0u) << "the other edition's caption";
  EXPECT_GE(shownFrom(40), 5u) << "the caption of both editions";
  for (s32 f : captionFrames_) EXPECT_TRUE((f >= 10 && f < 20) || (f >= 25 && f < 35) || (f >= 40 && f < 50)) << f;
}

} // namespace demo3d_test

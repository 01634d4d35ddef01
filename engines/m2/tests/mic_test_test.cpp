// The microphone test: a buffer's peak and level, the held level and its
// decay, the notes and their limit, full buffers queued from another thread
// and applied by the frame, and the test run from the title with the SDK's
// test samples until B takes it back.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "m2_test.h"
#include "hid_frames.h"

#include "mic/mic.h"
#include "m2/arc.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/mic_test.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/snd_mic.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/title.h"
#include "m2/wipe.h"

namespace mic_test_test {

using namespace QZ_NS;

// A work without a screen: the levels and the notes' slots only.
class MicTestLevels : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::QuietInput();
    std::memset(&w_, 0, sizeof w_);
    MicTestMic_Init(&w_.mic, kHeap, MicTest_OnBufferFull, &w_);
    buffer_ = (u8 *)w_.mic.param.buffer;
    w_.noteTimer = MIC_TEST_NOTE_TIMER;
    memory_.resize(QJL_TCBMgrCalcAllocSize(5));
    w_.tasks = QJL_TCBMgrCreate(5, memory_.data());
    sWork = &frame_;  // the notes' random numbers
    PortGame_PinLC();
  }
  void TearDown() override {
    MicTest_StopNotes(&w_);
    MicTestMic_Free(&w_.mic);
    sWork = nullptr;
    M2Test::TearDown();
  }
  u32 NotesInFlight() const {
    u32 n = 0;
    for (const MicTestNote &note : w_.notes) n += note.task != nullptr;
    return n;
  }
  static constexpr HeapID kHeap = 7;
  MicTestWork w_{};
  u8 *buffer_ = nullptr;
  std::vector<u8> memory_;
  QJL_FrameWork frame_{};
};

TEST_F(MicTestLevels, APeakFoldsSamplesBelow128AndSkipsTheLastSample) {
  struct Case {
    const char *what;
    u8 fill;
    u32 peak, level;
  } cases[] = {
      {"all 127", 127, 128, 0}, {"all 128", 128, 128, 0}, {"all zero", 0, 255, 4},
      {"all 150", 150, 150, 0}, {"all 151", 151, 151, 1}, {"all 104 (151)", 104, 151, 1},
  };
  for (const Case &c : cases) {
    std::memset(buffer_, c.fill, MIC_TEST_BUFFER);
    EXPECT_EQ(MicTestMic_GetPeak(&w_.mic), c.peak) << c.what;
    EXPECT_EQ(MicTest_GetLevel(c.peak), c.level) << c.what;
  }
  std::memset(buffer_, 128, MIC_TEST_BUFFER);
  buffer_[255] = 0;
  EXPECT_EQ(MicTestMic_GetPeak(&w_.mic), 128u) << "sample 255 is not looked at";
  buffer_[254] = 0;
  EXPECT_EQ(MicTestMic_GetPeak(&w_.mic), 255u);
  const u32 edges[][2] = {{150, 0}, {151, 1}, {162, 1}, {163, 2}, {176, 2}, {177, 3}, {197, 3}, {198, 4}, {255, 4}};
  for (const auto &e : edges) EXPECT_EQ(MicTest_GetLevel(e[0]), e[1]) << e[0];
}

// A loud buffer sets the hold; quiet ones read the hold, which falls by 2 a
// buffer; a constant loud input keeps its level.
TEST_F(MicTestLevels, TheHoldKeepsALoudPeakAndDecaysByTwoPerBuffer) {
  MicTest_ApplyPeak(&w_, 220);
  EXPECT_EQ(w_.level, 4u);
  EXPECT_EQ(w_.mic.hold, 220);
  for (u32 i = 0; i < 12; i++) {
    MicTest_ApplyPeak(&w_, 128);
    EXPECT_EQ(w_.level, MicTest_GetLevel(220 - 2 * i)) << i;
  }
  EXPECT_EQ(w_.mic.hold, 220 - 24);
  MicTest_ApplyPeak(&w_, 128);
  EXPECT_EQ(w_.level, 3u) << "hold 196";
  for (u32 i = 0; i < 10; i++) {
    MicTest_ApplyPeak(&w_, 180);
    EXPECT_EQ(w_.level, 3u) << i;
  }
}

// The first loud buffer starts a note at once; later ones count the timer
// down and start one at 0. With three in flight none starts and the timer
// still goes round; flown off the screen a note frees its slot.
TEST_F(MicTestLevels, AtMostThreeNotesFlyAndTheTimerStillCounts) {
  MicTest_ApplyPeak(&w_, 200);
  EXPECT_EQ(NotesInFlight(), 1u);
  EXPECT_EQ(w_.noteTimer, 10);
  for (int i = 0; i < 9; i++) MicTest_ApplyPeak(&w_, 200);
  EXPECT_EQ(NotesInFlight(), 1u);
  EXPECT_EQ(w_.noteTimer, 1);
  MicTest_ApplyPeak(&w_, 200);
  EXPECT_EQ(NotesInFlight(), 2u);
  for (int i = 0; i < 10; i++) MicTest_ApplyPeak(&w_, 200);
  EXPECT_EQ(NotesInFlight(), 3u);
  for (int i = 0; i < 9; i++) MicTest_ApplyPeak(&w_, 200);
  EXPECT_EQ(w_.noteTimer, 1);
  MicTest_ApplyPeak(&w_, 200);
  EXPECT_EQ(NotesInFlight(), 3u) << "no fourth note";
  EXPECT_EQ(w_.noteTimer, 10) << "the timer went round";
  // Quiet buffers start nothing and leave the timer.
  MicTest_StopNotes(&w_);
  w_.mic.hold = 0;
  for (int i = 0; i < 40; i++) MicTest_ApplyPeak(&w_, 128);
  EXPECT_EQ(NotesInFlight(), 0u);
  // A note rises from (128, 64) and leaves above -16 within some 80 frames.
  w_.mic.hold = 0;
  MicTest_ApplyPeak(&w_, 200);
  ASSERT_EQ(NotesInFlight(), 1u);
  const MicTestNote &n = w_.notes[0];
  EXPECT_EQ(n.x, 128 << 12);
  EXPECT_EQ(n.y, 64 << 12);
  EXPECT_LT(n.vy, -(4 << 10)) << "at least one pixel a frame upward";
  int frames = 0;
  while (NotesInFlight() && frames < 200) QJL_TCBMgrUpdate(w_.tasks), frames++;
  EXPECT_EQ(NotesInFlight(), 0u);
  EXPECT_LT(frames, 100);
  EXPECT_LT(n.y >> 12, -16);
}

// Full buffers reach the callback on another thread. Ten of them between two
// frames leave what ten buffers applied one a frame leave: every buffer
// counts once, in order.
TEST_F(MicTestLevels, TenBuffersBetweenTwoFramesCountAsTenSingleBuffers) {
  ASSERT_EQ(MIC_StartLimitedSampling(&w_.mic.param), MIC_RESULT_SUCCESS);
  const u8 fills[10] = {128, 20, 128, 128, 0, 128, 200, 128, 128, 128};
  auto feed = [&](u8 fill) {
    u8 samples[MIC_TEST_BUFFER];
    std::memset(samples, fill, sizeof samples);
    return SIM_MicFeedForTest(samples, sizeof samples);
  };
  struct State {
    s32 hold, timer;
    u32 level, notes;
  };
  auto state = [&] { return State{w_.mic.hold, w_.noteTimer, w_.level, NotesInFlight()}; };
  for (u8 f : fills) {
    ASSERT_TRUE(feed(f));
    MicTest_ApplyQueuedBuffers(&w_);
  }
  const State single = state();
  // From the start again, the ten between two frames.
  MicTest_StopNotes(&w_);
  w_.mic.hold = 0;
  w_.mic.rising = 0;
  w_.noteTimer = MIC_TEST_NOTE_TIMER;
  w_.level = 0;
  std::thread feeder([&] {
    for (u8 f : fills) EXPECT_TRUE(feed(f));
  });
  feeder.join();
  EXPECT_EQ(w_.queuedCount, 10u);
  MicTest_ApplyQueuedBuffers(&w_);
  const State batched = state();
  EXPECT_EQ(batched.hold, single.hold);
  EXPECT_EQ(batched.timer, single.timer);
  EXPECT_EQ(batched.level, single.level);
  EXPECT_EQ(batched.notes, single.notes);
  // By hand: 128 held, then 235 (samples of 20), two quiet buffers, 255
  // (zeros), and five buffers below the hold take 10 off 255.
  EXPECT_EQ(single.hold, 255 - 2 * 5);
  EXPECT_EQ(single.level, 4u);
  MicTest_ApplyQueuedBuffers(&w_);
  EXPECT_EQ(state().hold, batched.hold) << "a frame without buffers changes nothing";
  // Fed while the frames run, 60 buffers end where 60 applied in order do.
  MicTestWork model;
  std::memset(&model, 0, sizeof model);
  model.mic.hold = w_.mic.hold;
  for (int k = 0; k < 6; k++)
    for (u8 f : fills) MicTest_ApplyPeak(&model, f < 128 ? 255u - f : f);
  // Bursts of eight, each after a frame: never more than the queue holds.
  std::atomic<int> frames{0};
  std::atomic<bool> done{false};
  std::thread busy([&] {
    int n = 0;
    for (int k = 0; k < 6; k++)
      for (u8 f : fills) {
        EXPECT_TRUE(feed(f));
        if (++n % 8) continue;
        const int seen = frames.load();
        while (frames.load() == seen) std::this_thread::yield();
      }
    done = true;
  });
  while (!done.load()) {
    MicTest_ApplyQueuedBuffers(&w_);
    frames++;
    std::this_thread::yield();
  }
  busy.join();
  MicTest_ApplyQueuedBuffers(&w_);
  EXPECT_EQ(w_.mic.hold, model.mic.hold);
  EXPECT_EQ(w_.level, model.level);
  // Stopped, the sampling hears nothing more.
  MicTestMic_Stop(&w_.mic);
  EXPECT_FALSE(feed(0));
  EXPECT_EQ(w_.queuedCount, 0u);
}

// ---------------------------------------------------------------- from the title

MicTestWork *gWork;    // the running test's work
int gTitleFrames;      // frames of the title since the test ended

int SpyMain(QJL_Proc *p, int *s, void *a, void *w) {
  if (!gWork) gTitleFrames = 0;
  gWork = (MicTestWork *)w;
  return MicTest_Main(p, s, a, w);
}
int TitleMain(QJL_Proc *p, int *s, void *a, void *w) {
  gTitleFrames++;
  return Title_Main(p, s, a, w);
}

class MicTestFlow : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    for (const char *a : {"a/0/2/6", "a/1/6/2", "a/1/5/8", "a/0/3/0", "a/0/3/4", "a/1/0/7", "a/0/8/2", "a/0/2/3", "a/0/0/2"})
      UseKitArchive(a);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    QJL_OvlManagerInit(0, 20, 4, 4);
    sWork = &frame_;
    VBlankTasks(&frame_);
    QJL_FadeCreate(0);
    m2test::QuietInput();
    GCTX_ProcMgrInit(0);
    QJL_TextRndInitColorIndexLUT();  // as the game's start leaves the text renderer
    QJL_TextRndInit(0);
    MIC_TEST_PROC_FUNCTIONS.main = SpyMain;
    TITLE_PROC_FUNCTIONS.main = TitleMain;
    gWork = nullptr;
    gTitleFrames = 0;
  }
  void TearDown() override {
    sWork = nullptr;
    M2Test::TearDown();
  }
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    const bool running = GCTX_ProcMgrUpdate() != 0;
    QJL_FadeUpdate();
    QJL_WipeMain();
    QJL_VBlankUpdate();
    return running;
  }
  static BOOL Feed(u8 fill) {
    u8 samples[MIC_TEST_BUFFER];
    std::memset(samples, fill, sizeof samples);
    return SIM_MicFeedForTest(samples, sizeof samples);
  }
  QJL_FrameWork frame_{};
};

TEST_F(MicTestFlow, FromTheTitleTheLevelRisesAndDecaysNotesFlyAndBReturns) {
  PROC_FUNCTIONS title = TITLE_PROC_FUNCTIONS;
  GCTX_ProcMgrQueueProc(TITLE_OVERLAY, &title, nullptr);
  for (int i = 0; i < 120; i++) Frame();
  for (int i = 0; i < 4; i++) Frame(KEY_DOWN | KEY_X | KEY_Y);
  for (int i = 0; i < 400 && !gWork; i++) Frame();
  ASSERT_NE(gWork, nullptr) << "the title opened the microphone test";
  MicTestWork *w = gWork;
  // The three windows hold their messages.
  for (BmpWin *win : w->windows) {
    ASSERT_NE(win, nullptr);
    const QJL_Bitmap *b = BmpWin_GetBitmap(win);
    bool ink = false;
    for (u32 i = 0; i < QJL_BitmapCalcPixelDataSize(b); i++) ink |= QJL_BitmapGetPixelData(b)[i] != 0xFF;
    EXPECT_TRUE(ink);
  }
  // B while the amplifier settles does nothing; sampling waits for it.
  for (int i = 0; i < 30; i++) Frame(i == 20 ? (u32)KEY_B : 0u);
  EXPECT_FALSE(SndMic_IsOverLimit());
  EXPECT_EQ(w->seq.step, &MicTest_SeqListen);
  EXPECT_FALSE(Feed(0)) << "no sampling before the amplifier is ready";
  int frames = 30;
  while (!SndMic_IsOverLimit() && frames < 400) Frame(), frames++;
  EXPECT_GE(frames, 170);
  EXPECT_LE(frames, 190);
  Frame();
  ASSERT_TRUE(w->mic.sampling);
  // Loud: the figures take level 4, the jumper jumps, a note flies.
  ASSERT_TRUE(Feed(0));
  Frame();
  ASSERT_NE(w->actors[0], nullptr);
  EXPECT_EQ(ClActor_GetSequence(w->actors[0]), 4);
  EXPECT_EQ(ClActor_GetSequence(w->actors[1]), 4);
  EXPECT_EQ(ClActor_GetSequence(w->actors[2]), 1);
  ASSERT_NE(w->notes[0].task, nullptr);
  Frame();
  Frame();
  s16 x, y;
  ClActor_GetPos(w->notes[0].actor, &x, &y);
  EXPECT_TRUE(ClActor_IsVisible(w->notes[0].actor));
  EXPECT_LT(y, 64);
  // Quiet: the level falls with the hold, 255 - 2 a buffer.
  u32 quiet = 0;
  while (ClActor_GetSequence(w->actors[0]) == 4 && quiet < 100) {
    ASSERT_TRUE(Feed(128));
    Frame();
    quiet++;
  }
  EXPECT_EQ(quiet, 30u) << "hold 197 in the 30th quiet buffer";
  EXPECT_EQ(ClActor_GetSequence(w->actors[0]), 3);
  while (ClActor_GetSequence(w->actors[0]) != 0 && quiet < 200) Feed(128), Frame(), quiet++;
  EXPECT_EQ(ClActor_GetSequence(w->actors[2]), 0);
  // B: the exit button's press, the wipe, and the title again.
  Frame(KEY_B);
  Frame();
  EXPECT_FALSE(w->mic.sampling);
  EXPECT_FALSE(Feed(0)) << "sampling stopped at the exit";
  for (int i = 0; i < 200 && gTitleFrames == 0; i++) Frame();
  EXPECT_GT(gTitleFrames, 0) << "the title came back";
  EXPECT_EQ(QJL_HeapGetSize(MIC_TEST_HEAP), 0u) << "its heap is gone";
}

} // namespace mic_test_test

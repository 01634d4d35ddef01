// The rhythm game: the score from two tap records (a peer's record with a
// tap count outside 1-10 scores 0), each tap's grade, the record's times
// and extra taps, the exchange's bounds, the particles' pool and path, the
// countdown's length, and the game run through its process: taps below the
// bar's line are not taken, the tenth fills the record, the bar leaves.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "hid_frames.h"
#include "m2_test.h"
#include "shared_fakes.h"
#include "gx/gx_hw.h"
#include "m2/fade.h"
#include "m2/irc_rhythm_check.h"
#include "m2/main.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/save_control.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

IrcRhythmData Taps(u32 count, u32 every, u32 first = 0) {
  IrcRhythmData d;
  std::memset(&d, 0, sizeof d);
  for (u32 i = 0; i < count; i++) {
    d.taps[i].time = first + i * every;
    d.taps[i].interval = i ? (s32)every : 0;
  }
  d.count = (u16)count;
  return d;
}

// The tick at which the millisecond clock shows `ms`.
u64 Ticks(u64 ms) { return (ms * 33514 + 63) / 64; }

TEST(IrcRhythmScore, AlikeRhythmsScoreHighAndABadPeerCountScoresNothing) {
  const IrcRhythmData a = Taps(10, 500);
  struct {
    IrcRhythmData peer;
    u32 want;
  } cases[] = {
      {Taps(10, 500, 7000), 100},
      // 10 ms slower per interval: span 90 apart (90 points), each interval 10 apart (90).
      {Taps(10, 510), 90},
      // 600 ms apart per interval: span 5400 (50), each interval 20.
      {Taps(10, 1100), (50 + 20) / 2},
      // The peer's count outside 1-10: no tap of it is read.
      {Taps(0, 500), 0},
      {[] {
         IrcRhythmData d = Taps(10, 500);
         d.count = 11;
         return d;
       }(),
       0},
      {[] {
         IrcRhythmData d = Taps(10, 500);
         d.count = 0xFFFF;
         return d;
       }(),
       0},
  };
  for (auto &c : cases) {
    EXPECT_EQ(IrcRhythmCheck_ComputeScore(&a, &c.peer), c.want) << c.peer.count << " " << c.peer.taps[1].interval;
    EXPECT_EQ(IrcRhythmCheck_ComputeScore(&c.peer, &a), c.want) << "the other way round";
  }
}

class IrcRhythm : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseBagScreens();
    UseKitArchive("a/0/9/3");
    QJL_OvlManagerInit(0, 20, 4, 4);
    m2test::QuietInput();
    link_ = CompatibleIrcSys_Create(-1, nullptr, 0);
    m2test::gSounds.clear();
    m2test::gTickNow = Ticks(100000);
  }
  void TearDown() override {
    m2test::gTickNow = 0;
    CompatibleIrcSys_Free(link_);
    M2Test::TearDown();
  }
  static void Touch(int x = -1, int y = 0) {
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
  }
  CompatibleIrcSys *link_ = nullptr;
};

TEST_F(IrcRhythm, ATapIsGradedByHowItsIntervalChanged) {
  struct {
    std::vector<s32> intervals;  // of the taps so far
    u32 grade;
    u16 sound;
  } cases[] = {
      {{}, 3, 1612},
      {{0}, 3, 1612},
      // The third tap compares the second interval with 0.
      {{0, 500}, 6, 1614},
      {{0, 199}, 5, 1613},
      {{0, 49}, 3, 1612},
      {{0, 500, 549}, 3, 1612},
      {{0, 500, 450}, 1, 1615},
      {{0, 500, 300}, 0, 1616},
      {{0, 500, 650}, 5, 1613},
  };
  for (auto &c : cases) {
    IrcRhythmData d;
    std::memset(&d, 0, sizeof d);
    for (size_t i = 0; i < c.intervals.size(); i++) d.taps[i].interval = c.intervals[i];
    d.count = (u16)c.intervals.size();
    m2test::gSounds.clear();
    EXPECT_EQ(IrcRhythmData_GetTapGrade(&d), c.grade) << c.intervals.size();
    ASSERT_EQ(m2test::gSounds.size(), 1u);
    EXPECT_EQ(m2test::gSounds[0], c.sound);
  }
}

TEST_F(IrcRhythm, TheRecordKeepsTenTapsThenCountsExtraTapsUpTo99) {
  IrcRhythmData d;
  std::memset(&d, 0, sizeof d);
  IrcRhythmData_Start(&d);
  EXPECT_EQ((u64)d.start, 100000u);
  for (u32 i = 0; i < 10; i++) {
    m2test::gTickNow = Ticks(100000 + 300 + i * 500);
    IrcRhythmData_AddTap(&d);
  }
  EXPECT_TRUE(IrcRhythmData_IsFull(&d));
  EXPECT_EQ(d.taps[0].time, 300u);
  EXPECT_EQ(d.taps[0].interval, 0);
  EXPECT_EQ(d.taps[9].time, 300u + 9 * 500);
  EXPECT_EQ(d.taps[9].interval, 500);
  for (u32 i = 0; i < 120; i++) IrcRhythmData_AddTap(&d);
  EXPECT_EQ(d.count, 10);
  EXPECT_EQ(d.extra, 99);
  EXPECT_EQ(d.taps[10].time, 0u);
}

TEST_F(IrcRhythm, TheExchangeTakesOnlyWholeRecordsFromThePeer) {
  IrcRhythmNet net;
  IrcRhythmNet_Init(&net, link_);
  // This machine is 0 with the layer down.
  EXPECT_EQ(IrcRhythmNet_GetBuffer(1, &net, 132), net.peer);
  EXPECT_EQ(IrcRhythmNet_GetBuffer(0, &net, 132), net.ownEcho);
  struct {
    s32 sender, size;
  } dropped[] = {{1, 131}, {1, 133}, {1, 0}, {2, 132}, {-1, 132}};
  for (auto d : dropped) {
    EXPECT_EQ(IrcRhythmNet_GetBuffer(d.sender, &net, d.size), nullptr) << d.sender << " " << d.size;
    IrcRhythmNet_OnReceive(d.sender, d.size, net.peer, &net, NetHandle_GetOwn());
    EXPECT_EQ(net.received, 0u);
  }
  // The own echo never counts as the peer's record.
  IrcRhythmNet_OnReceive(0, 132, net.ownEcho, &net, NetHandle_GetOwn());
  EXPECT_EQ(net.received, 0u);
  IrcRhythmNet_OnReceive(1, 132, net.peer, &net, NetHandle_GetOwn());
  EXPECT_EQ(net.received, 1u);
  IrcRhythmNet_Free(&net);
}

TEST_F(IrcRhythm, ABurstUsesOnlyFreeParticlesWhichFlyOutAndEnd) {
  IrcRhythmParticles p;
  IrcRhythmParticles_Init(&p, 1, 0);
  IrcRhythmParticles_Burst(&p, 128, 96, 5);
  IrcRhythmParticles_Burst(&p, 128, 96, 5);
  auto active = [&] {
    u32 n = 0;
    for (auto &s : p.slots) n += s.active;
    return n;
  };
  EXPECT_EQ(active(), 24u);
  IrcRhythmParticles_Burst(&p, 10, 10, 1);
  EXPECT_EQ(active(), 30u);  // six of twelve found a free slot
  IrcRhythmParticles_Burst(&p, 10, 10, 1);
  EXPECT_EQ(active(), 30u);
  const IrcRhythmParticle first = p.slots[0];
  EXPECT_EQ(first.palette, 5u);
  EXPECT_GE(first.frames, 40u);
  EXPECT_LE(first.frames, 44u);
  // Halfway it is about 128 pixels out; past its frames it ends.
  for (u32 f = 0; f <= first.frames / 2; f++) IrcRhythmParticles_Update(&p);
  const s32 dx = p.slots[0].x - 128, dy = p.slots[0].y - 96;
  EXPECT_NEAR(dx * dx + dy * dy, 128 * 128, 2 * 128 * 6);
  for (u32 f = 0; f < 50; f++) IrcRhythmParticles_Update(&p);
  EXPECT_EQ(active(), 0u);
}

TEST_F(IrcRhythm, TheCountdownShowsThreeNumbers61FramesEach) {
  IrcRhythmCountdown c;
  IrcRhythmCountdown_Start(&c);
  std::vector<u32> sequences;
  u32 updates = 0;
  while (!c.done && updates < 400) {
    IrcRhythmCountdown_Update(&c);
    if (c.frame == 1) sequences.push_back(c.sequence);
    updates++;
  }
  EXPECT_EQ(updates, 183u);
  EXPECT_EQ(sequences, (std::vector<u32>{4, 3, 2}));
  EXPECT_EQ(m2test::gSounds, (std::vector<u16>{1642, 1642, 1642, 1643}));
  EXPECT_FALSE(c.shown);
}

class IrcRhythmRun : public IrcRhythm {
 protected:
  void Start() {
    param_.link = link_;
    mgr_ = CreateGameProcManager(0);
    QueueGameProc(mgr_, -1, &IRC_RHYTHM_CHECK_PROC_FUNCTIONS, &param_);
  }
  void TearDown() override {
    if (mgr_) FreeGameProcManager(mgr_);
    IrcRhythm::TearDown();
  }
  bool Frame(int x = -1, int y = 0) {
    Touch(x, y);
    QJL_FadeUpdate();
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    if (vblank_) QJL_VBlankUpdate();
    return running;
  }
  IrcRhythmCheckWork *Work() { return (IrcRhythmCheckWork *)mgr_->current->work; }
  // Frames until the taps are taken.
  void ToTheTaps() {
    for (int f = 0; f < 400 && !(Work() && Work()->step == IrcRhythmCheck_StepTap); f++) ASSERT_TRUE(Frame());
    ASSERT_EQ(Work()->step, IrcRhythmCheck_StepTap);
  }
  IrcRhythmCheckParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
  bool vblank_ = false;  // each frame ends with its vertical blank
};

TEST_F(IrcRhythmRun, TapsAboveTheBarFillTheRecordAndLaterOnesCountAsExtra) {
  Start();
  ASSERT_TRUE(Frame());
  link_->recvCount = 1;  // the peer is at the game's stage too
  ToTheTaps();
  const u64 begin = Work()->own.start;
  for (u32 i = 0; i < 10; i++) {
    m2test::gTickNow = Ticks(begin + 200 + i * 500);
    // A touch on the bar's line is neither a tap nor a burst.
    ASSERT_TRUE(Frame(100, 169));
    EXPECT_EQ(Work()->own.count, i);
    ASSERT_TRUE(Frame(100, 168));
  }
  EXPECT_EQ(Work()->own.count, 10);
  EXPECT_EQ(Work()->own.taps[9].time - Work()->own.taps[0].time, 4500u);
  EXPECT_EQ(Work()->message.message, 1u);
  // The rendezvous waits for the peer; meanwhile taps are extra ones.
  ASSERT_TRUE(Frame(50, 50));
  ASSERT_TRUE(Frame(50, 50));
  EXPECT_EQ(Work()->own.extra, 2);
  EXPECT_EQ(Work()->resultSeq, 0);
}

TEST_F(IrcRhythmRun, APeerBehindEndsTheCountdownWithResultOneAndTheBarLeaves) {
  Start();
  ASSERT_TRUE(Frame());
  link_->recvCount = 0;  // the peer still announces the menu's stage
  int frames = 0;
  while (Frame() && frames < 100) frames++;
  EXPECT_LT(frames, 100);
  EXPECT_EQ(param_.result, (u32)IRC_GAME_RESULT_LEFT);
  EXPECT_EQ(param_.score, 0);
  FreeGameProcManager(mgr_);

  param_ = IrcRhythmCheckParam{};
  Start();
  ASSERT_TRUE(Frame());
  link_->recvCount = 1;
  ToTheTaps();
  frames = 0;
  while (Frame(frames == 0 ? 160 : -1, 176) && frames < 200) frames++;
  EXPECT_LT(frames, 200);
  EXPECT_EQ(param_.result, (u32)IRC_GAME_RESULT_LEFT);
}

// Shown main-screen sprites as (x, y, palette) of their top-left corner.
std::vector<std::array<int, 3>> MainSprites() {
  std::vector<std::array<int, 3>> out;
  for (u32 i = 0; i < 128; i++) {
    u16 a[3];
    std::memcpy(a, s_HW_OAM + i * 8, sizeof a);
    if ((a[0] & 0x300) == 0x200 || (a[0] & 0xFF) == 192) continue;
    out.push_back({a[1] & 0x1FF, a[0] & 0xFF, a[2] >> 12});
  }
  return out;
}

// The countdown's digit stands at (128, 96) in the digits' palette 7, and a
// tap throws twelve particles, starting at the touch, in the grade's palette
// (a first tap is steady: 3).
TEST_F(IrcRhythmRun, TheCountdownDigitAndATapsBurstReachTheSpriteTable) {
  vblank_ = true;
  Start();
  ASSERT_TRUE(Frame());
  link_->recvCount = 1;
  for (int f = 0; f < 200 && !Work()->countdown.shown; f++) ASSERT_TRUE(Frame());
  ASSERT_TRUE(Frame());
  const auto counting = MainSprites();
  EXPECT_NE(std::find(counting.begin(), counting.end(), std::array<int, 3>{120, 88, 7}), counting.end());
  ToTheTaps();
  ASSERT_TRUE(Frame(100, 100));
  const auto burst = MainSprites();
  EXPECT_EQ(std::count(burst.begin(), burst.end(), std::array<int, 3>{96, 96, 3}), 12);
  EXPECT_EQ(std::find(burst.begin(), burst.end(), std::array<int, 3>{120, 88, 7}), burst.end()) << "the digit is gone";
}

} // namespace

// The trace game: the score from two trace messages (first touches 8 and 9
// pixels apart, alike and unlike traces), a trace's 152 frames and its ten
// points, the areas' edges, the exchange's bounds, and the game run through
// its process: a thumb lifted early is a retry, the second area follows the
// first, the prompt alternates, and the retries of both add in eight bits.
#include <algorithm>
#include <cstring>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/bg_sys.h"
#include "m2/fade.h"
#include "m2/irc_sync_check.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/proc.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// A trace whose point i lies `step` x i pixels right of its start.
IrcSyncTrace Line(s32 x0, s32 y0, s32 step, s32 extra = 0) {
  IrcSyncTrace t{};
  for (s32 i = 0; i < (s32)IRC_SYNC_POINTS; i++) t.points[i] = {x0 + i * step + (i ? extra : 0), y0};
  t.done = 1;
  t.sample = 9;
  return t;
}

IrcSyncTraceMessage Message(s32 fx, s32 fy, IrcSyncTrace a, IrcSyncTrace b) {
  IrcSyncTraceMessage m{};
  m.first = {fx, fy};
  m.a = a;
  m.b = b;
  return m;
}

TEST(IrcSyncScore, TheFirstTouchesAndTheTracesShapesGiveTheScore) {
  const IrcSyncTraceMessage own = Message(50, 60, Line(50, 60, 2), Line(180, 60, 3));
  struct {
    IrcSyncTraceMessage peer;
    u32 want;
  } cases[] = {
      {own, 100},
      // Shapes count, not places.
      {Message(50, 60, Line(20, 100, 2), Line(150, 30, 3)), 100},
      {Message(58, 60, Line(50, 60, 2), Line(180, 60, 3)), 100},  // d = 64
      {Message(59, 60, Line(50, 60, 2), Line(180, 60, 3)), 80 * 40 / 100 + 60},
      {Message(50, 100, Line(50, 60, 2), Line(180, 60, 3)), 4 + 60},  // d = 1600: 10 points
      {Message(50, 101, Line(50, 60, 2), Line(180, 60, 3)), 60},
      // Every point six further from its start: trace A is worth nothing.
      {Message(50, 60, Line(50, 60, 2, 6), Line(180, 60, 3)), 40 + 20},
      // One pixel further: 80 of 100 per point.
      {Message(50, 60, Line(50, 60, 2), Line(180, 60, 3, 1)), 40 + 40 + 80 * 20 / 100},
      // A peer's points far out of the screen only wrap, the same on both sides.
      {Message(0x7FFFFFFF, -0x7FFFFFFF, Line(0x7FFFFFF0, 0, 0x1000000), Line(180, 60, 3)), 20},
  };
  for (auto &c : cases) {
    EXPECT_EQ(IrcSyncCheck_ComputeScore(&own, &c.peer), c.want) << c.peer.first.x << "," << c.peer.first.y;
    EXPECT_EQ(IrcSyncCheck_ComputeScore(&c.peer, &own), c.want) << "the other way round";
  }
}

TEST(IrcSyncScore, AreasHoldTheirLeftAndTopEdgesOnly) {
  const IrcSyncRect r{16, 24, 112, 152};
  struct {
    s32 x, y;
    bool in;
  } cases[] = {{16, 24, true}, {111, 151, true}, {112, 100, false}, {50, 152, false}, {15, 100, false},
               {50, 23, false}, {-5, 100, false}};
  for (auto c : cases) EXPECT_EQ(IrcSyncRect_Contains(&r, c.x, c.y), c.in) << c.x << "," << c.y;
}

class IrcSync : public M2Test {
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
  }
  void TearDown() override {
    if (mgr_) FreeGameProcManager(mgr_);
    CompatibleIrcSys_Free(link_);
    M2Test::TearDown();
  }
  // A held finger at (x, y); a fresh touch when it was lifted the frame before.
  void Hold(int x, int y) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
  }
  void Lift() { Hold(-1, 0); }
  void Start() {
    param_.link = link_;
    mgr_ = CreateGameProcManager(0);
    QueueGameProc(mgr_, -1, &IRC_SYNC_CHECK_PROC_FUNCTIONS, &param_);
    Frame();
    link_->recvCount = 2;  // the peer plays too
    for (int f = 0; f < 60 && !(Work()->step == IrcSyncCheck_StepWaitFirst && Work()->stepSeq == 1); f++) Frame();
  }
  bool Frame() {
    QJL_FadeUpdate();
    return QJL_ProcMgrUpdate(mgr_) != 0;
  }
  IrcSyncCheckWork *Work() { return (IrcSyncCheckWork *)mgr_->current->work; }
  CompatibleIrcSys *link_ = nullptr;
  IrcSyncCheckParam param_{};
  QJL_ProcMgr *mgr_ = nullptr;
};

TEST_F(IrcSync, ATraceTakesTenPointsAndCompletesOnThe152ndFrameHeld) {
  IrcSyncTrace t;
  IrcSyncTrace_Clear(&t);
  const IrcSyncRect r{16, 24, 112, 152};
  for (int f = 0; f < 151; f++) {
    Hold(20 + f / 17, 30);
    EXPECT_FALSE(IrcSyncTrace_Update(&t, &r)) << f;
  }
  EXPECT_EQ(t.sample, 9);
  EXPECT_EQ(t.points[1].x, 21);  // taken on the 18th frame
  EXPECT_EQ(t.points[8].x, 28);
  Hold(99, 31);
  EXPECT_TRUE(IrcSyncTrace_Update(&t, &r));
  EXPECT_EQ(t.points[9].x, 99);
  EXPECT_TRUE(IrcSyncTrace_Update(&t, &r));
}

TEST_F(IrcSync, TheExchangeTakesOnlyWholeMessagesAndCapsTheirSampleIndexes) {
  IrcSyncNet net;
  IrcSyncNet_Init(&net, link_);
  for (auto d : {std::pair{1, 215}, std::pair{1, 217}, std::pair{3, 216}, std::pair{-1, 216}}) {
    EXPECT_EQ(IrcSyncNet_GetBuffer(d.first, &net, d.second), nullptr) << d.first << " " << d.second;
    IrcSyncNet_OnReceive(d.first, d.second, net.peer, &net, NetHandle_GetOwn());
  }
  IrcSyncNet_OnReceive(0, 216, net.ownEcho, &net, NetHandle_GetOwn());
  EXPECT_EQ(net.received, 0u);
  IrcSyncTraceMessage *in = (IrcSyncTraceMessage *)IrcSyncNet_GetBuffer(1, &net, 216);
  ASSERT_EQ((void *)in, (void *)net.peer);
  in->a.sample = 0xFFFF;
  in->b.sample = 7;
  IrcSyncNet_OnReceive(1, 216, in, &net, NetHandle_GetOwn());
  EXPECT_EQ(net.received, 1u);
  IrcSyncTraceMessage got;
  IrcSyncNet_GetReceived(&net, &got);
  EXPECT_EQ(got.a.sample, 10);
  EXPECT_EQ(got.b.sample, 7);
  IrcSyncNet_Free(&net);
}

TEST_F(IrcSync, AThumbLiftedEarlyIsARetryAndTheSecondAreaFollowsTheFirst) {
  Start();
  ASSERT_EQ(Work()->step, IrcSyncCheck_StepWaitFirst);
  EXPECT_EQ(Work()->outlines, 1u);
  // 151 frames held in the first area, then lifted: one retry, trace A cleared.
  Lift();
  Hold(40, 60);
  Frame();
  ASSERT_EQ(Work()->step, IrcSyncCheck_StepTraceA);
  EXPECT_EQ(m2test::gSounds.back(), 1617);
  for (int f = 0; f < 151; f++) Frame();
  EXPECT_FALSE(Work()->a.done);
  Lift();
  Frame();
  Frame();
  EXPECT_EQ(Work()->retries, 1u);
  EXPECT_EQ(Work()->a.frame, 0u);
  ASSERT_EQ(Work()->step, IrcSyncCheck_StepWaitFirst);
  // 152 frames: trace A complete, both outlines, message 2.
  Frame();
  Hold(40, 60);
  Frame();
  for (int f = 0; f < 152; f++) Frame();
  EXPECT_TRUE(Work()->a.done);
  EXPECT_EQ(Work()->main.message, 2u);
  EXPECT_EQ(Work()->outlines, 3u);
  // Into the second area: the second thumb mirrors it about the first.
  Hold(150, 70);
  Frame();
  ASSERT_EQ(Work()->step, IrcSyncCheck_StepTraceB);
  EXPECT_EQ(Work()->second.x, 150);
  EXPECT_EQ(Work()->thumbs.thumbs[1].x, 2 * 150 - 40);
  // Lifted in the second area: a retry, trace A kept; the next press goes on to the second area.
  Lift();
  Frame();
  Frame();
  EXPECT_EQ(Work()->retries, 2u);
  EXPECT_TRUE(Work()->a.done);
  Frame();
  EXPECT_EQ(Work()->main.message, 17u);
  Hold(40, 60);
  Frame();
  EXPECT_EQ(Work()->main.message, 2u);
  ASSERT_EQ(Work()->step, IrcSyncCheck_StepTraceA);
  EXPECT_EQ(Work()->stepSeq, 1);
  Hold(150, 70);
  Frame();
  for (int f = 0; f < 152 && Work()->step == IrcSyncCheck_StepTraceB; f++) Frame();
  EXPECT_EQ(Work()->step, IrcSyncCheck_StepResult);
  EXPECT_EQ(Work()->main.message, 3u);
  EXPECT_TRUE(Work()->b.done);
}

TEST_F(IrcSync, ThePromptAlternatesEvery181FramesWhileNoThumbIsDown) {
  Start();
  std::vector<std::pair<int, u32>> changes;
  u32 shown = Work()->main.message;
  for (int f = 1; f <= 400; f++) {
    Frame();
    if (Work()->main.message != shown) changes.push_back({f, shown = Work()->main.message});
  }
  EXPECT_EQ(changes, (std::vector<std::pair<int, u32>>{{181, 11}, {362, 0}}));
}

TEST_F(IrcSync, TheRetriesOfBothAddInEightBitsAndThePeersFlagIsTaken) {
  Start();
  IrcSyncCheckWork *w = Work();
  w->retries = 200;
  IrcSyncTraceMessage *peer = (IrcSyncTraceMessage *)w->net.peer;
  peer->retries = 100;
  peer->firstMeeting = 7;
  w->a = w->b = peer->a = peer->b = Line(50, 60, 2);
  IrcSyncCheck_SetStepAt(w, IrcSyncCheck_StepResult, 6);
  int frames = 0;
  while (Frame() && frames < 100) frames++;
  EXPECT_EQ(param_.result, (u32)IRC_GAME_RESULT_DONE);
  EXPECT_EQ(param_.retries, 44);
  EXPECT_EQ(param_.peerFirstMeeting, 1);
  EXPECT_EQ(param_.score, 100);
}

TEST_F(IrcSync, APeerAheadEndsAtOnceWithResultTwoAndTheBarLeaves) {
  Start();
  link_->recvCount = 3;
  int frames = 0;
  while (Frame() && frames < 100) frames++;
  EXPECT_EQ(param_.result, (u32)IRC_GAME_RESULT_ELSEWHERE);
  EXPECT_EQ(param_.score, 0);
  FreeGameProcManager(mgr_);

  param_ = IrcSyncCheckParam{};
  Start();
  Lift();
  Hold(160, 180);  // the bar's button
  frames = 0;
  while (Frame() && frames < 200) {
    Lift();
    frames++;
  }
  EXPECT_LT(frames, 200);
  EXPECT_EQ(param_.result, (u32)IRC_GAME_RESULT_LEFT);
}

// The outline layer by the areas to touch: the first area's outline on the
// left half while waiting, none while the thumb traces, both once trace A
// is complete; empty halves keep the outlines' palette 9.
TEST_F(IrcSync, TheOutlinesShowTheAreasToTouchOnTheirLayer) {
  Start();
  const u16 *scr = QJL_BGSysIsScrHeapExists(2);
  ASSERT_NE(scr, nullptr);
  auto halves = [&] { return std::pair<u16, u16>(scr[10 * 32 + 3], scr[20 * 32 + 28]); };
  const u16 p9 = 9 << 12;
  EXPECT_EQ(halves(), (std::pair<u16, u16>(p9 | 3, p9)));
  Lift();
  Hold(40, 60);
  Frame();
  EXPECT_EQ(halves(), (std::pair<u16, u16>(p9, p9)));
  for (int f = 0; f < 152; f++) Frame();
  ASSERT_TRUE(Work()->a.done);
  EXPECT_EQ(halves(), (std::pair<u16, u16>(p9 | 3, p9 | 4)));
  // The message window is framed on layer 5 in palette 6.
  const u16 *scr5 = QJL_BGSysIsScrHeapExists(5);
  ASSERT_NE(scr5, nullptr);
  EXPECT_EQ(scr5[17 * 32 + 0], (u16)(6 << 12 | (Work()->graphics.frameChars & 0xFFFF)));
  EXPECT_EQ(scr5[18 * 32 + 1] >> 12, 8);
}

// A thumb's model stands where the thumb is put down (to the right on the
// screen is to the right in the world, lower is lower), chimes each time its
// eight-frame animation comes round while held, and the second thumb
// mirrors the second touch about the first.
TEST_F(IrcSync, EachThumbsModelStandsAtItsPointAndChimesAsItLoops) {
  Start();
  IrcSyncThumb *t = Work()->thumbs.thumbs;
  ASSERT_NE(t[0].actor, nullptr);
  ASSERT_NE(t[1].actor, nullptr);
  Lift();
  Hold(40, 60);
  Frame();
  const VEC_Vec at = t[0].position;
  m2test::gSounds.clear();
  for (int f = 0; f < 16; f++) Frame();
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), 1617), 2);
  Lift();
  for (int f = 0; f < 3; f++) Frame();
  Hold(80, 100);
  Frame();
  ASSERT_EQ(Work()->step, IrcSyncCheck_StepTraceA);
  EXPECT_GT(t[0].position.x, at.x);
  EXPECT_LT(t[0].position.y, at.y);
  // Thumb 1 at 2 x (150, 70) - (80, 100) = (220, 40): right of and above thumb 0.
  IrcSyncCheckThumbs_Place(&Work()->thumbs, 1, 150, 70);
  EXPECT_GT(t[1].position.x, t[0].position.x);
  EXPECT_GT(t[1].position.y, t[0].position.y);
}

} // namespace

/*
 * Drives the touch panel library without a second processor: tests write the current sample into
 * s_tpData, wait for V-blanks, and check results, ring contents and the words sent. Ring filling
 * is lazy, so V-blanks only count once a read of the index or latest point, or a stop request,
 * looks at them. The library's state is global and outlives each test, so the fixture resets the
 * part the tests rely on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "os/os_irq.h"
#include "pxi/pxi.h"
#include "hw/sim_pxi_testing.h"
#include "tp/tp.h"

namespace {

// Copies of the samples handed to the touch log, so later changes to s_tpData do not alter what
// was recorded.
std::vector<TP_Point> sLogged;

std::vector<SIM_PxiMessage> Sent() { return SIM_PxiTakeSent(); }

bool Same(const TP_Point &a, const TP_Point &b) {
  return a.x == b.x && a.y == b.y && a.touch == b.touch && a.validity == b.validity;
}

class Tp : public ::testing::Test {
 protected:
  void SetUp() override {
    SIM_pxiInit();  // no threads: what is sent stays on the ring
    TP_Init();
    // TP_Init does its work only once per process, so from the second test on these flags must be
    // cleared by hand or busy bits and calibration would carry over.
    tpState.command_flg = tpState.err_flg = 0;
    tpState.calibrate_flg = FALSE;
    Sent();
    sLogged.clear();
  }
};

}  // namespace

// Takes the place of the front end's touch log through the linker's wrap option, keeping its
// result of 1 for a touched sample.
extern "C" int __wrap_SIM_TouchSampled(const TP_Point *sample) {
  sLogged.push_back(*sample);
  return sample->touch != 0;
}

TEST_F(Tp, RawResultIsTheCurrentSampleEvenWithoutARequest) {
  s_tpData = {123, 45, TP_TOUCH_ON, 0};
  TP_Point p{};
  EXPECT_EQ(TP_WaitRawResult(&p), 0u);
  EXPECT_TRUE(Same(p, s_tpData));
  ASSERT_EQ(sLogged.size(), 1u);
  EXPECT_TRUE(Same(sLogged[0], s_tpData));
  EXPECT_NE(PXI_WIN_GetCallback(PXI_FIFO_TAG_TOUCHPANEL), nullptr);

  TPCalibrateParam c{};
  EXPECT_TRUE(TP_GetUserInfo(&c));
  EXPECT_EQ(c.x0, 686);
  EXPECT_EQ(c.y0, 1420);
  EXPECT_EQ(c.xDotSize, 3621);
  EXPECT_EQ(c.yDotSize, 4616);
}

TEST_F(Tp, CalibrationClampsToTheScreenAndZeroesUntouchedSamples) {
  struct Case {
    bool calibrated;
    TP_Point in, out;
  } cases[] = {
      {true, {300, 200, 1, 0}, {255, 191, 1, 0}},
      {true, {120, 80, 0, 2}, {0, 0, 0, 2}},
      {true, {10, 20, 1, 0}, {10, 20, 1, 0}},
      {false, {300, 200, 1, 0}, {300, 200, 1, 0}},
      {false, {120, 80, 0, 3}, {120, 80, 0, 3}},
  };
  // The numbers have no effect on the results; only passing a parameter block or null matters,
  // since calibration merely clamps.
  TPCalibrateParam c{1, 2, 3, 4};
  for (const Case &k : cases) {
    TP_SetCalibrateParam(k.calibrated ? &c : nullptr);
    TP_Point out{};
    TP_GetCalibratedPoint(&out, &k.in);
    EXPECT_TRUE(Same(out, k.out)) << k.in.x << "," << k.in.y << " calibrated " << k.calibrated;
    // Source and destination may be the same point because the source is copied before anything is
    // written.
    TP_Point inPlace = k.in;
    TP_GetCalibratedPoint(&inPlace, &inPlace);
    EXPECT_TRUE(Same(inPlace, k.out));
  }
}

TEST_F(Tp, RequestsGoOutOnChannelSixAndNeverComplete) {
  TP_Point ring[4];
  for (TP_Point &p : ring) p = {7, 8, 1, 0};
  TP_RequestSamplingAsync();
  TP_RequestAutoSamplingStartAsync(0x1234, 0x102, ring, 4);
  TP_RequestAutoSamplingStopAsync();
  std::vector<SIM_PxiMessage> sent = Sent();
  ASSERT_EQ(sent.size(), 4u);  // stopped before any frame: the ring stays as started
  // Three requests give four words, as a start sends two. Frequency 0x102 is cut to its low 8
  // bits, giving 0x02000102, and V-count 0x1234 is added to 0x01010000.
  const u64 words[] = {0x03000000, 0x02000102, 0x01011234, 0x03000200};
  for (size_t i = 0; i < 4; i++) {
    EXPECT_EQ(sent[i].tag, PXI_FIFO_TAG_TOUCHPANEL);
    EXPECT_EQ(sent[i].data, words[i]) << i;
    EXPECT_EQ(sent[i].err, 0u);
  }
  for (const TP_Point &p : ring) {
    EXPECT_EQ(p.touch, 0);  // cleared at the start, nothing else touched
    EXPECT_EQ(p.x, 7);
  }
  // Bits 0, 1 and 2 stand for sampling, automatic on and automatic off.
  EXPECT_EQ(tpState.command_flg, 0x7);
  EXPECT_EQ(TP_CheckError(0xF), 0u);
  for (int i = 0; i < 5; i++) OS_WaitIrq(1, OS_IE_V_BLANK);
  EXPECT_EQ(TP_GetLatestIndexInAuto(), 0);
  EXPECT_EQ(tpState.command_flg, 0x7) << "busy bits stay";
  s_tpData = {1, 2, 1, 0};
  TP_Point p{};
  EXPECT_EQ(TP_WaitRawResult(&p), 0u);
  EXPECT_EQ(p.x, 1);
}

TEST_F(Tp, LatestAutoPointFollowsTheRingAndFrequency) {
  // The library looks at the sample min(frequency, ringSize - 1) times and clears the invalid bits
  // only from the second look. Ring 2 at frequency 4 gets one look, so the coordinates are filled
  // in but validity stays 3; ring 3 at frequency 2 gets two and ends at 0.
  struct Case {
    u16 ringSize, frequency;
    TP_Point sample, out;
  } cases[] = {
      {2, 4, {50, 60, 1, 0}, {50, 60, 1, 3}},    // too short a ring to confirm
      {3, 2, {50, 60, 1, 0}, {50, 60, 1, 0}},    // the second look confirms both
      {8, 4, {50, 60, 1, 0}, {50, 60, 1, 0}},
      {3, 2, {50, 60, 0, 0}, {50, 60, 0, 0}},    // untouched: the sample itself
      {1, 4, {50, 60, 1, 0}, {9, 9, 0, 1}},      // a ring of one: its entry
      {4, 1, {50, 60, 1, 0}, {9, 9, 0, 1}},      // once a frame: the newest entry
  };
  for (const Case &k : cases) {
    TP_Point ring[8];
    TP_RequestAutoSamplingStartAsync(0, k.frequency, ring, k.ringSize);
    // Filled after the start, which would otherwise clear touch. These values differ from every
    // sample, so the output shows whether it came from the ring or from s_tpData.
    for (TP_Point &e : ring) e = {9, 9, 0, 1};
    s_tpData = k.sample;
    sLogged.clear();
    TP_Point out{};
    TP_GetLatestRawPointInAuto(&out);
    EXPECT_TRUE(Same(out, k.out)) << "ring " << k.ringSize << " frequency " << k.frequency << " got " << out.x
                                  << "," << out.y << "," << out.touch << "," << out.validity;
    ASSERT_EQ(sLogged.size(), 1u);
    EXPECT_TRUE(Same(sLogged[0], k.sample));
  }
}

// Each V-blank while sampling puts the frame's sample into the ring
// `frequence` times, the index naming the newest; frames nobody looked at
// still count, and the stop ends it.
TEST_F(Tp, AutomaticSamplingFillsTheRingEachFrameUntilStopped) {
  // The expected index is frequency * frames modulo ringSize: 3 * 2 = 6 samples in a ring of 5 end
  // at 1.
  struct Case {
    u16 ringSize, frequency, frames, index;  // newest index after the frames
  } cases[] = {
      {9, 1, 1, 1}, {9, 1, 3, 3}, {9, 2, 1, 2}, {9, 4, 3, 3},  // 12 samples wrap past 8
      {5, 3, 2, 1}, {1, 4, 2, 0}, {9, 0, 2, 0},                 // no frequency: nothing sampled
  };
  for (const Case &k : cases) {
    TP_Point ring[9];
    for (TP_Point &p : ring) p = {9, 9, 1, 1};
    s_tpData = {0, 0, 0, 0};
    TP_RequestAutoSamplingStartAsync(0, k.frequency, ring, k.ringSize);
    EXPECT_EQ(TP_GetLatestIndexInAuto(), 0) << "no frame yet";
    for (u16 f = 0; f < k.frames; f++) {
      // Nothing looks at the ring inside this loop, so all the frames are filled in together
      // afterwards with the last sample: three frames leave x at 12 throughout.
      s_tpData = {(u16)(10 + f), 20, TP_TOUCH_ON, 0};
      OS_WaitIrq(1, OS_IE_V_BLANK);
    }
    const u16 last = (u16)(10 + k.frames - 1);
    EXPECT_EQ(TP_GetLatestIndexInAuto(), k.index) << "ring " << k.ringSize << " frequency " << k.frequency;
    EXPECT_EQ(TP_GetLatestIndexInAuto(), k.index) << "a second look in the same frame adds nothing";
    const u32 filled = k.frequency * k.frames < k.ringSize ? k.frequency * k.frames : k.ringSize;
    for (u32 back = 0; back < k.ringSize; back++) {
      // Walks back from the newest entry; adding ringSize keeps the subtraction from going below
      // zero. With index 1, size 5 and back 3 this is entry 3.
      const TP_Point &e = ring[(k.index + k.ringSize - back) % k.ringSize];
      if (back < filled) {
        EXPECT_EQ(e.touch, TP_TOUCH_ON) << back;
        EXPECT_EQ(e.x, last) << "skipped frames take the current sample; " << back;
        EXPECT_EQ(e.y, 20);
      } else {
        EXPECT_EQ(e.touch, TP_TOUCH_OFF) << "cleared at the start; " << back;
        EXPECT_EQ(e.x, 9);
      }
    }
    for (u32 i = k.ringSize; i < 9; i++) EXPECT_EQ(ring[i].x, 9) << "past the ring's size";
    // The stop fills the ring before switching off, so the 77 sample must be set after it to prove
    // that later frames are ignored.
    TP_RequestAutoSamplingStopAsync();
    s_tpData = {77, 77, TP_TOUCH_ON, 0};
    for (int f = 0; f < 3; f++) OS_WaitIrq(1, OS_IE_V_BLANK);
    EXPECT_EQ(TP_GetLatestIndexInAuto(), k.index) << "stopped";
    for (u32 i = 0; i < k.ringSize; i++) EXPECT_NE(ring[i].x, 77) << i;
  }
}

// The frames before the stop still reach the ring; a pen on a ring sampled
// once a frame is the newest entry.
TEST_F(Tp, FramesBeforeTheStopAreSampledAndTheLatestPointIsTheNewest) {
  TP_Point ring[9];
  TP_RequestAutoSamplingStartAsync(0, 1, ring, 9);
  s_tpData = {40, 50, TP_TOUCH_ON, 0};
  OS_WaitIrq(1, OS_IE_V_BLANK);
  TP_Point out{};
  // This read fills entry 1 before returning it, which fixes 40 there before the sample changes.
  TP_GetLatestRawPointInAuto(&out);
  EXPECT_TRUE(Same(out, s_tpData));
  s_tpData = {41, 51, TP_TOUCH_ON, 0};
  OS_WaitIrq(1, OS_IE_V_BLANK);
  OS_WaitIrq(1, OS_IE_V_BLANK);
  // No read follows the last two V-blanks, so the stop itself adds both samples, moving the index
  // from 1 to 3.
  TP_RequestAutoSamplingStopAsync();
  EXPECT_EQ(TP_GetLatestIndexInAuto(), 3);
  EXPECT_EQ(ring[3].x, 41);
  EXPECT_EQ(ring[1].x, 40);
}

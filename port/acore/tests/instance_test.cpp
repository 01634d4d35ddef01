// The instance, its window, the run loop's order and the output buffer.
#include "acore_fixture.h"

using namespace acore_test;

TEST_F(CoreTest, CreatesWithTheHandheldsResetState) {
  EXPECT_EQ(Reg(0x500, 2), 0x807Fu);
  EXPECT_EQ(Reg(0x504, 2), 0x0200u);
  EXPECT_EQ(a->work_base, 0x03800000u);
  EXPECT_TRUE(a->driver_on);
  for (int i = 0; i < 16; i++) {
    EXPECT_EQ(a->ex[i].num, i);
    EXPECT_EQ(a->pl[i].num, i);
  }
  acore_run(a, 1024 * 8);
  for (int16_t v : Frames()) EXPECT_EQ(v, 0);  // silence with the usual bias
}

TEST_F(CoreTest, WindowRepeatsAcrossTheRangeAndIsZeroOutside) {
  acore_mem(a)[0x10] = 0xAB;
  EXPECT_EQ(ac_mem_r8(a, 0x02000010), 0xAB);
  EXPECT_EQ(ac_mem_r8(a, 0x02400010), 0xAB);
  EXPECT_EQ(ac_mem_r8(a, 0x03000010), 0);
  EXPECT_EQ(ac_mem_r8(a, 0x01000010), 0);
  acore_mem(a)[0x3FFFFF] = 0x11;
  acore_mem(a)[0] = 0x22;
  EXPECT_EQ(ac_mem_r16(a, 0x02FFFFFF), 0x0011);  // the byte past the top is outside
  EXPECT_EQ(ac_mem_r16(a, 0x023FFFFF), 0x2211);  // inside, the window wraps
  ac_mem_w32(a, 0x03000000, 0xFFFFFFFF);
  // The range is checked per byte: the low byte falls at 0x01FFFFFF and is dropped, the high byte
  // lands at offset 0. The 32-bit write before it starts past the top and does not wrap.
  ac_mem_w16(a, 0x01FFFFFF, 0xFFFF);
  EXPECT_EQ(acore_mem(a)[0], 0xFF);  // only the byte at 0x02000000 landed
  EXPECT_EQ(acore_mem(a)[1], 0x00);
}

TEST_F(CoreTest, AFrameDueAtTheTargetIsNotMade) {
  // Frames fall at multiples of 1024 from 0, so this makes frames 0 to 9, 20 values in stereo;
  // frame 10, due at exactly 10240, needs one cycle more.
  acore_run(a, 1024 * 10);
  EXPECT_EQ(Frames().size(), 20u);
  acore_run(a, 1024 * 10 + 1);
  EXPECT_EQ(Frames().size(), 22u);
  EXPECT_EQ(acore_now(a), 1024u * 10 + 1);
}

TEST_F(CoreTest, APendingWriteAtASamplesTimeLandsBeforeTheSample) {
  ConstPcm16(0, 0x4000);
  acore_run(a, 1024 * 4);
  // Put straight into the pending queue, with head and end marking one entry. It is due at the
  // same cycle as frame 6, so frame 5 still sounds and frame 6 is already mute.
  a->pend[0] = ac_pending_write{1024 * 6, 0x500, 0, 1};  // master volume 0 at frame 6
  a->pend_head = 0;
  a->pend_end = 1;
  acore_run(a, 1024 * 12);
  std::vector<int16_t> f = Frames();
  EXPECT_NE(f[2 * 5], 0);
  EXPECT_EQ(f[2 * 6], 0);
}

TEST_F(CoreTest, TwoHalfRunsEqualOneWholeRun) {
  auto setup = [](CoreTest &t) {
    t.ConstPcm16(0, 0x1234);
    romfix::Bytes ramp(256);
    for (size_t i = 0; i < ramp.size(); i++) ramp[i] = uint8_t(i * 7);
    t.Put(kData + 0x1000, ramp);
    t.Channel(2, Control(100, 20, 0, 1, 1), kData + 0x1000, 0xF000, 2, 60);
    t.Channel(9, Control(90, 100, 3, 0) | 3u << 24, 0, 0xF800, 0, 0);
  };
  setup(*this);
  acore *b = acore_create();
  acore_tables tb = SyntheticTables();
  acore_set_tables(b, &tb);
  // Channel and Put act on the fixture's a, so b takes its place while it is set up.
  std::swap(a, b);
  setup(*this);
  std::swap(a, b);
  const uint64_t end = kTick * 3 + 777;
  acore_run(a, end);
  // The split falls at 262281, 137 cycles into frame 256 and between two ticks, so a partial frame
  // has to carry over.
  acore_run(b, end / 2 + 5);
  acore_run(b, end);
  size_t na, nb;
  const int16_t *fa = acore_pcm(a, &na), *fb = acore_pcm(b, &nb);
  ASSERT_EQ(na, nb);
  EXPECT_EQ(0, memcmp(fa, fb, na * 4));
  acore_destroy(b);
}

// The single-sample path, forced by a feature that leaves the output as it
// is, against the block path.
struct PathCase {
  const char *name;
  void (*feature)(acore *);
  bool samples;  // sampled voices too (a fade would change those)
};

class PathTest : public CoreTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathTest, SingleSamplesEqualTheBlockPath) {
  auto setup = [](CoreTest &t, acore *x) {
    std::swap(t.a, x);
    // Square and noise voices sound the same in both qualities, so a
    // quality fade leaves them as they are.
    t.Channel(9, Control(127, 30, 3, 0) | 2u << 24, 0, 0xFC00, 0, 0);
    t.Channel(14, Control(80, 90, 3, 0), 0, 0xF000, 0, 0);
    t.Channel(11, Control(60, 64, 3, 0, 2) | 5u << 24, 0, 0xFF80, 0, 0);
    if (PathTest::GetParam().samples) {
      romfix::Bytes d(512);
      for (size_t i = 0; i < d.size(); i++) d[i] = uint8_t(i * 37 + (i >> 3));
      t.Put(kData, d);
      t.Channel(0, Control(127, 10, 0, 1), kData, 0xFD00, 4, 40);
      t.Channel(1, Control(100, 64, 1, 1, 1), kData + 64, 0xFF40, 1, 30);
      t.Channel(2, Control(90, 120, 2, 1), kData + 128, 0xF000, 3, 20);
      // Its 120 samples end near frame 121 of 341, so the end of a one-shot is compared too.
      t.Channel(3, Control(127, 64, 1, 2), kData + 256, 0xFE00, 0, 60);  // one-shot
    }
    std::swap(t.a, x);
  };
  acore *b = acore_create();
  acore_tables tb = SyntheticTables();
  acore_set_tables(b, &tb);
  setup(*this, a);
  setup(*this, b);
  // The fade runs out after 64 of the 341 frames, so that case covers both the forced path and
  // what follows it.
  GetParam().feature(b);
  acore_run(a, kTick * 2);
  acore_run(b, kTick * 2);
  size_t na, nb;
  const int16_t *fa = acore_pcm(a, &na), *fb = acore_pcm(b, &nb);
  ASSERT_EQ(na, nb);
  EXPECT_EQ(0, memcmp(fa, fb, na * 4));
  acore_destroy(b);
}

INSTANTIATE_TEST_SUITE_P(
    Features, PathTest,
    ::testing::Values(PathCase{"fade", [](acore *x) { x->qfade = 64; }, false},
                      PathCase{"capture",
                               [](acore *x) {
                                 // The capture writes to 0x02300000, clear of the sample data at
                                 // 0x02100000, so the voices' input stays the same.
                                 hw_apply(x, 0x510, 0x02300000, 4);
                                 hw_apply(x, 0x514, 64, 2);
                                 hw_apply(x, 0x508, 0x80, 1);
                               },
                               true},
                      PathCase{"solo",
                               [](acore *x) {
                                 // With all 16 channels marked as music, playing the music alone
                                 // leaves none out.
                                 x->music_chans = 0xFFFF;
                                 acore_bus_solo(x, 1);
                               },
                               true}),
    [](const ::testing::TestParamInfo<PathCase> &i) { return std::string(i.param.name); });

TEST_F(CoreTest, AFullOutputBufferKeepsWhatItHoldsAndCountsTheRest) {
  ConstPcm16(0, 0x2000);
  // The limit counts 16-bit values: 65536 are 32768 stereo frames, so 7232 of the 40000 are
  // dropped. The core still runs through them, as produced shows.
  a->out_limit = 65536;
  acore_run(a, 1024 * 40000);
  size_t n;
  const int16_t *p = acore_pcm(a, &n);
  EXPECT_EQ(n, 32768u);
  EXPECT_EQ(acore_pcm_dropped(a), 40000u - 32768u);
  EXPECT_EQ(a->produced, 40000u);
  EXPECT_NE(p[2 * 100], 0);
  acore_pcm_discard(a);
  // Emptying the buffer makes room again: the ten frames from 40000 on are kept, while the dropped
  // ones do not come back.
  acore_run(a, 1024 * 40010);
  EXPECT_EQ(Frames().size(), 20u);
}

TEST_F(CoreTest, TickAndWakeHeldToTheSameTimeRunInRequestOrder) {
  // A list long enough that the driver is still busy when both fall due.
  std::vector<Cmd> slow(256, Cmd{20, 1, 127, 0});
  // The list taken at time 0 keeps the driver busy past 180600, so tick and wake both wait for its
  // end. Their due times still decide the order: a wake due at 10600 goes before the tick at
  // 174592, one due at 180600 after it.
  for (bool wakeFirst : {true, false}) {
    SCOPED_TRACE(wakeFirst);
    TearDown();
    SetUp();
    acore_set_live(a);
    ASSERT_TRUE(Queue(slow));
    if (wakeFirst) acore_request_wake(a);  // due at 10600, before the tick at 174592
    acore_run(a, 170000);
    if (!wakeFirst) acore_request_wake(a);  // due at 180600, after the tick's time
    uint64_t busy = a->busy_until;
    ASSERT_GT(busy, 180600u);
    // One cycle past the end lets in just one of the two; the other stays pending, and the fields
    // below tell which.
    acore_run(a, busy + 1);
    EXPECT_EQ(a->tick_count, 2u);
    if (wakeFirst) {
      // The tick still waits at its old time, and the wake has given way to its follow-up.
      EXPECT_EQ(a->next_tick, kTick);
      ASSERT_EQ(a->nwake, 1);
      EXPECT_EQ(a->wakes[0].follow, 1);  // the follow-up run
    } else {
      EXPECT_EQ(a->next_tick, 2 * kTick);
      ASSERT_EQ(a->nwake, 1);
      EXPECT_EQ(a->wakes[0].follow, 0);
    }
  }
}

TEST_F(CoreTest, QueuesRefuseBeyondTheirSize) {
  for (int i = 0; i < 16; i++) acore_request_wake(a);
  acore_request_wake(a);
  EXPECT_EQ(a->nwake, 16);
  for (int i = 0; i < 64; i++) EXPECT_TRUE(Queue({Cmd{34}}));
  EXPECT_FALSE(Queue({Cmd{34}}));
  EXPECT_EQ(acore_list_count(a), 64u);
  std::vector<acore_cmd> big(300);
  acore_run(a, 1);
  EXPECT_EQ(acore_list_count(a), 0u);
  EXPECT_EQ(acore_finish_count(a), 64u);
  // Too long a list is accepted and cut to 256 commands, unlike a 65th list, which is refused.
  ASSERT_EQ(acore_queue_list(a, big.data(), 300), 1);
  EXPECT_EQ(a->lists[0].count, 256u);
}

TEST_F(CoreTest, FinishBumpStoresAtTheSharedWorkRoundedDown) {
  a->shared_addr = kShared + 2;
  acore_finish_bump(a);
  EXPECT_EQ(acore_finish_count(a), 1u);
  EXPECT_EQ(ac_mem_r32(a, kShared), 1u);
  a->shared_addr = 0x04000000;  // outside: counted, not stored
  acore_finish_bump(a);
  EXPECT_EQ(acore_finish_count(a), 2u);
}

TEST_F(CoreTest, AQualityChangeFadesOnlyOnceTheCoreHasRun) {
  acore_set_quality(a, 1);
  EXPECT_EQ(a->qfade, 0);
  acore_run(a, 5000);
  acore_set_quality(a, 0);
  EXPECT_EQ(a->qfade, 64);
  acore_set_quality(a, 0);
  // The run to 5000 made frames 0 to 4; this one makes 5 to 14, one fade step a frame, so 64 - 10
  // = 54.
  acore_run(a, 5000 + 1024 * 10);
  EXPECT_EQ(a->qfade, 54);
}

// Exact to enhanced: the output moves from one to the other over 64 frames,
// then is the enhanced output itself.
TEST_F(CoreTest, AQualityChangeCrossfadesOver64Frames) {
  acore *exact = a, *enhanced = acore_create(), *changed = acore_create();
  ASSERT_NE(enhanced, nullptr);
  ASSERT_NE(changed, nullptr);
  acore_tables t = SyntheticTables();
  romfix::Bytes wave(256 * 2);
  for (size_t i = 0; i < wave.size(); i += 2) {
    const uint16_t v = uint16_t((i * 97 % 512) * 100);  // a sawtooth: the two qualities differ
    wave[i] = uint8_t(v);
    wave[i + 1] = uint8_t(v >> 8);
  }
  for (acore *x : {enhanced, changed}) acore_set_tables(x, &t);
  acore_set_quality(enhanced, 1);
  for (acore *x : {exact, enhanced, changed}) {
    // Put and Channel work on the fixture's a, so it is pointed at each instance in turn and must
    // go back to exact before TearDown destroys it.
    a = x;
    Put(kData, wave);
    Channel(0, Control(127, 64, 1, 1), kData, 0xFC37, 0, 128);
  }
  a = exact;
  const uint64_t switchAt = 1024 * 200;
  for (acore *x : {exact, enhanced, changed}) acore_run(x, switchAt);
  // Changed only after 200 frames, because a core that has not run switches without a fade.
  acore_set_quality(changed, 1);
  for (acore *x : {exact, enhanced, changed}) {
    // Drops the first 200 frames, so index 0 is the first frame of the fade.
    acore_pcm_discard(x);
    acore_run(x, switchAt + 1024 * 100);
  }
  auto frames = [](acore *x) {
    size_t n;
    const int16_t *p = acore_pcm(x, &n);
    return std::vector<int16_t>(p, p + 2 * n);
  };
  const std::vector<int16_t> e = frames(exact), h = frames(enhanced), c = frames(changed);
  ASSERT_EQ(c.size(), h.size());
  ASSERT_GE(c.size(), 2u * 100);
  int differ = 0;
  for (size_t i = 0; i < 64; i++) differ += e[2 * i] != h[2 * i];
  ASSERT_GT(differ, 32) << "the qualities must differ for the fade to show";
  // Early frames lie near the exact output, late ones near the enhanced one.
  auto distance = [&](const std::vector<int16_t> &to, size_t from) {
    int d = 0;
    for (size_t i = from; i < from + 8; i++) d += std::abs(c[2 * i] - to[2 * i]);
    return d;
  };
  EXPECT_LT(distance(e, 0), distance(h, 0));
  EXPECT_LT(distance(h, 56), distance(e, 56));
  // Equality, not nearness: no share of the exact output may remain once the 64 frames are done.
  for (size_t i = 64; i < c.size() / 2; i++) ASSERT_EQ(c[2 * i], h[2 * i]) << "frame " << i << " after the fade";
  acore_destroy(enhanced);
  acore_destroy(changed);
}

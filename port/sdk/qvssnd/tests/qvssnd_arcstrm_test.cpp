// The archive stream player: the start after the first fill, blocks
// decoded on the refill thread as the alarm asks, seeking into ADPCM,
// mono on two channels, loops and the end, priorities, chaining and
// damaged stream files.
#include <atomic>
#include <mutex>

#include "qvssnd_tests.h"
#include "hw/sim_snd.h"

using namespace qvssndtest;
using romfix::Bytes;

namespace {

// A copy of what one callback received. The rings are overwritten as the stream plays, so the
// samples are kept here and not the pointers.
struct Fill {
  int status, count;
  u32 length;
  std::vector<s16> first, second;
};

std::mutex gFillMx;
std::vector<Fill> gFills;
std::atomic<bool> gGate{true};   // false holds the refill thread in the callback
std::atomic<bool> gHeld{false};  // the thread waits at the gate

void OnData(int status, int count, void **blocks, u32 length, BOOL is16, void *) {
  gHeld = true;
  // The wait ends after 20000 rounds even if the gate stays shut, so a failing test cannot hold
  // the thread for ever. It comes before the lock, so the test can still count fills while the
  // thread is held.
  for (int i = 0; i < 20000 && !gGate.load(); i++) SDL_Delay(1);
  gHeld = false;
  Fill f{status, count, length, {}, {}};
  const s16 *a = (const s16 *)blocks[0];
  // The length is in bytes and a sample takes two, hence the half.
  f.first.assign(a, a + length / 2);
  if (count > 1) f.second.assign((const s16 *)blocks[1], (const s16 *)blocks[1] + length / 2);
  std::lock_guard<std::mutex> g(gFillMx);
  gFills.push_back(f);
}

size_t Fills() {
  std::lock_guard<std::mutex> g(gFillMx);
  return gFills.size();
}
// Returns a copy made under the lock, because a later fill may move the vector's elements.
Fill FillAt(size_t i) {
  std::lock_guard<std::mutex> g(gFillMx);
  return gFills.at(i);
}

// Sample i of a stream: a ramp that never repeats within 32768 samples.
s16 Ramp(u32 i, int salt = 0) { return (s16)(i * 7 + salt); }

// The salt shifts the whole ramp, so samples of two channels or two streams can be told apart by
// value.
std::vector<s16> Samples(u32 n, int salt = 0) {
  std::vector<s16> v(n);
  for (u32 i = 0; i < n; i++) v[i] = Ramp(i, salt);
  return v;
}

// IMA ADPCM blocks from nibbles, each block starting at sample 0 index 0.
struct Adpcm {
  std::vector<u8> nibbles;  // all samples
  u32 spb;
  // Packs the nibbles as a stream file's blocks. 3000 samples at 1016 a block make 3 blocks of 512
  // bytes, the last holding 968 samples in 4 + 484 = 488 bytes.
  romfix::SndStrmSpec Spec(u16 rate) const {
    romfix::SndStrmSpec s;
    s.type = 2;
    s.rate = rate;
    s.samplesPerBlock = spb;
    s.blockSize = 4 + spb / 2;
    const u32 total = (u32)nibbles.size();
    s.blockCount = (total + spb - 1) / spb;
    s.lastSamples = total - (s.blockCount - 1) * spb;
    s.lastSize = 4 + (s.lastSamples + 1) / 2;
    Bytes d;
    for (u32 k = 0; k < s.blockCount; k++) {
      d.insert(d.end(), {0, 0, 0, 0});
      const u32 n = k + 1 < s.blockCount ? spb : s.lastSamples;
      for (u32 i = 0; i < n; i += 2) {
        // The earlier sample goes into the low half of the byte; an odd last sample is paired with
        // 0.
        const u8 lo = nibbles[k * spb + i], hi = i + 1 < n ? nibbles[k * spb + i + 1] : 0;
        d.push_back((u8)(lo | hi << 4));
      }
    }
    s.channels = {d};
    return s;
  }
  // The samples as decoded from each block's start.
  std::vector<s16> Decoded() const {
    const u16 *steps = SIM_SndAdpcmSteps();
    const s8 *index = SIM_SndAdpcmIndexes();
    std::vector<s16> out;
    s32 v = 0, x = 0;
    for (size_t i = 0; i < nibbles.size(); i++) {
      // Matches the zero header that Spec() writes before each block, so a block decodes the same
      // whether reached by playing or by seeking.
      if (i % spb == 0) v = 0, x = 0;
      const int n = nibbles[i];
      const s32 st = steps[x];
      // Bits 4, 2 and 1 add the whole step, its half and its quarter to a base of one eighth, and
      // bit 8 is the sign. With a step of 16, nibble 5 gives 2 + 16 + 4 = 22 and nibble 13 gives
      // -22.
      s32 d = st >> 3;
      if (n & 4) d += st;
      if (n & 2) d += st >> 1;
      if (n & 1) d += st >> 2;
      v = std::clamp(n & 8 ? v - d : v + d, -32768, 32767);
      x = std::clamp(x + index[n & 7], 0, 88);
      out.push_back((s16)v);
    }
    return out;
  }
};

class ArcStrmPlayer : public Lib {
 protected:
  void SetUp() override {
    Lib::SetUp();
    gGate = true;
    // The base set-up and the opened gate come first; the list is emptied under the lock because
    // the refill thread also writes to it.
    std::lock_guard<std::mutex> g(gFillMx);
    gFills.clear();
  }
  void TearDown() override {
    // Opened first, so that a refill thread still held in OnData can return before the streams are
    // stopped and their channels freed.
    gGate = true;
    for (QVS_SndStrmHandle *h : {&a, &b}) QVS_SndArcStrmStop(h, 0);
    for (int p = 0; p < 4; p++) QVS_SndArcStrmFreeChannel(p);
    Sent();
    Lib::TearDown();
  }
  // An archive of these stream files on players {4, 5} and {6}, opened
  // with the player set up on the test heap.
  void Streams(const std::vector<Bytes> &files, const std::vector<romfix::SndArcSpec::Strm> &records) {
    romfix::SndArcSpec s;
    s.strmPlayers = {{4, 5}, {6}};
    s.files = files;
    s.strms = records;
    ASSERT_TRUE(Open(s));
    QVS_SndArcStrmInit(3, heap);
    QVS_SndStrmHandleInit(&a);
    QVS_SndStrmHandleInit(&b);
  }
  // The defaults are player 0, priority 64 and no flags; flag 1 asks for two channels even when
  // the stream is mono.
  static romfix::SndArcSpec::Strm Record(u32 file, u8 player = 0, u8 prio = 64, u8 flags = 0) {
    romfix::SndArcSpec::Strm r;
    r.file = file;
    r.player = player;
    r.playerPrio = prio;
    r.flags = flags;
    return r;
  }
  bool Prepare(QVS_SndStrmHandle *h, int strmNo, u32 ms, QVS_SndArcStrmEndCallback end = nullptr,
               void *endArg = nullptr) {
    return QVSi_SndArcStrmPrepareStrm(h, strmNo, ms, OnData, nullptr, end, endArg);
  }
  static bool WaitFills(size_t n) {
    return WaitUntil([n] { return Fills() >= n; });
  }
  // Everything sent, noting the alarm of the last stream set up.
  std::vector<Command> Sent() {
    std::vector<Command> v = Lib::Sent();
    // The setup command carries the alarm's number and a second value in separate arguments. They
    // are joined again here, the second from bit 8 up, in the form SNDi_CallAlarmHandler takes.
    for (const Command &c : v)
      if (c.id == SND_COMMAND_SETUP_ALARM) alarm = (int)(c.arg[0] | c.arg[3] << 8);
    return v;
  }
  // That alarm fires once, as the driver would.
  void Fire() {
    // Collects any setup still queued, so that the alarm fired belongs to the newest stream.
    Sent();
    SNDi_CallAlarmHandler(alarm);
  }
  void FireAndWait() {
    // Counted before the alarm fires: the refill could otherwise be done before the count, and the
    // wait would then ask for one fill too many.
    const size_t n = Fills();
    Fire();
    ASSERT_TRUE(WaitFills(n + 1));
  }

  QVS_SndStrmHandle a{}, b{};
  int alarm = -1;
};

TEST_F(ArcStrmPlayer, AStreamStartsInTheFirstStepAfterItsFirstFill) {
  Streams({romfix::SndStrmFile(romfix::SndStrmPcm16({Samples(20000)}, 1024))}, {Record(0, 1)});
  // Shut before the preparation, so the first fill is sure to be held when the test looks at the
  // stream.
  gGate = false;
  // 500 ms at 32728 samples a second is sample 16364, where the ramp checked below begins.
  ASSERT_TRUE(QVSi_SndArcStrmPrepareStrm(&a, 0, 500, OnData, nullptr, nullptr, nullptr));
  QVS_SndArcStrmStartPrepared(&a);
  EXPECT_TRUE(QVS_SndStrmHandleIsValid(&a));
  // The refill thread may already have decoded the first ring (its callback is
  // held, not its decode): the position is the start or one ring ahead.
  const u32 pos = QVS_SndArcStrmGetCurrentPlayingPos(&a);
  EXPECT_TRUE(pos == 500u || pos == (16364u + 1024) * 1000 / 32728) << pos << ": whole samples converted back";
  ASSERT_TRUE(WaitUntil([] { return gHeld.load(); }));
  QVSi_SndArcStrmMain();
  EXPECT_EQ(Count(Sent(), SND_COMMAND_START_TIMER), 0) << "not before the first fill is decoded";
  gGate = true;
  ASSERT_TRUE(WaitFills(1));
  // The fill is recorded inside the callback, before the refill thread has finished with it, so
  // the step is repeated until the start appears. Sent() takes the commands away, so each round
  // counts only new ones.
  ASSERT_TRUE(WaitUntil([this] {
    QVSi_SndArcStrmMain();
    return Count(Sent(), SND_COMMAND_START_TIMER) == 1;
  }));
  const Fill f = FillAt(0);
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.count, 1);
  ASSERT_EQ(f.length, 2048u) << "the whole ring";
  for (u32 i = 0; i < 1024; i++) ASSERT_EQ(f.first[i], Ramp(16364 + i)) << i;
  EXPECT_EQ(QVS_SndArcStrmGetCurrentPlayingPos(&a), (16364u + 1024) * 1000 / 32728) << "ahead by one ring";
  // Each firing decodes the next quarter ring.
  FireAndWait();
  const Fill g = FillAt(1);
  EXPECT_EQ(g.status, 1);
  // A quarter of the 2048-byte ring is 512 bytes, or 256 samples, continuing where the first 1024
  // ended.
  ASSERT_EQ(g.length, 512u);
  for (u32 i = 0; i < 256; i++) ASSERT_EQ(g.first[i], Ramp(16364 + 1024 + i)) << i;
}

TEST_F(ArcStrmPlayer, AMonoStreamAskedForTwoChannelsPlaysTheSameOnBoth) {
  Streams({romfix::SndStrmFile(romfix::SndStrmPcm16({Samples(4000)}, 1024))}, {Record(0, 0, 64, 1)});
  ASSERT_TRUE(Prepare(&a, 0, 0));
  const std::vector<Command> sent = Sent();
  EXPECT_EQ(Count(sent, SND_COMMAND_SETUP_CHANNEL_PCM), 2);
  std::vector<u64> pans;
  for (const Command &c : sent)
    if (c.id == SND_COMMAND_CHANNEL_PAN) pans.push_back(c.arg[1]);
  // The two channels are panned fully apart, one to each side.
  EXPECT_EQ(pans, (std::vector<u64>{0, 127}));
  ASSERT_TRUE(WaitFills(1));
  const Fill f = FillAt(0);
  ASSERT_EQ(f.count, 2);
  EXPECT_EQ(f.first, f.second);
  EXPECT_EQ(f.first[5], Ramp(5));
}

TEST_F(ArcStrmPlayer, AStereoStreamOnAMonoRecordKeepsItsChannels) {
  romfix::SndStrmSpec s = romfix::SndStrmPcm16({Samples(3000), Samples(3000, 1000)}, 512);
  Streams({romfix::SndStrmFile(s)}, {Record(0)});
  ASSERT_TRUE(Prepare(&a, 0, 0));
  ASSERT_TRUE(WaitFills(1));
  const Fill f = FillAt(0);
  ASSERT_EQ(f.count, 2);
  // Samples 511 and 512 lie on either side of a block boundary, where a mix-up of the two
  // channels' blocks would show; 1023 is the ring's last.
  for (u32 i : {0u, 511u, 512u, 1023u}) {
    EXPECT_EQ(f.first[i], Ramp(i)) << i;
    EXPECT_EQ(f.second[i], Ramp(i, 1000)) << i;
  }
}

TEST_F(ArcStrmPlayer, AnAdpcmSeekDecodesFromItsBlocksStart) {
  Adpcm ad;
  ad.spb = 1016;
  u32 seed = 7;
  // A generator with a fixed seed, so every run decodes the same nibbles.
  for (int i = 0; i < 3000; i++) {
    seed = seed * 1103515245 + 12345;
    ad.nibbles.push_back((u8)((seed >> 16) & 15));
  }
  Streams({romfix::SndStrmFile(ad.Spec(8000))}, {Record(0, 1)});
  const std::vector<s16> want = ad.Decoded();
  // At 8000 samples a second, 1 ms is 8 samples. 800 lies inside block 0, 1016 is exactly the
  // start of block 1, and 1608 is 592 samples into block 1, so those 592 must be decoded and
  // thrown away.
  const struct {
    u32 ms, from;
  } cases[] = {{0, 0}, {100, 800}, {127, 1016}, {201, 1608}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ms);
    const size_t n = Fills();
    ASSERT_TRUE(Prepare(&a, 0, c.ms));
    ASSERT_TRUE(WaitFills(n + 1));
    const Fill f = FillAt(n);
    for (u32 i = 0; i < 1024 && c.from + i < want.size(); i++) ASSERT_EQ(f.first[i], want[c.from + i]) << i;
    QVS_SndArcStrmStop(&a, 0);
  }
}

TEST_F(ArcStrmPlayer, ALoopJumpsBackAndAnEndStopsFourRefillsLater) {
  romfix::SndStrmSpec s = romfix::SndStrmPcm16({Samples(1500)}, 1024);
  s.loopStart = 100;
  // Built before the loop flag is set, so the two files differ only in that flag; both carry the
  // loop start of 100.
  const Bytes once = romfix::SndStrmFile(s);
  s.loop = 1;
  Streams({once, romfix::SndStrmFile(s)}, {Record(0, 1), Record(1, 1)});
  for (int loop : {0, 1}) {
    SCOPED_TRACE(loop);
    const size_t n = Fills();
    ASSERT_TRUE(Prepare(&a, loop, 0));
    QVS_SndArcStrmStartPrepared(&a);
    ASSERT_TRUE(WaitFills(n + 1));
    QVSi_SndArcStrmMain();
    FireAndWait();  // 1024..1279
    FireAndWait();  // 1280..1499, then the loop or the end
    // Fill n is the whole ring, n + 1 the first quarter after it and n + 2 the one from sample
    // 1280. Sample 1499 is therefore at 219, and in the looping file 220 holds sample 100 and 255
    // holds sample 135.
    const Fill f = FillAt(n + 2);
    EXPECT_EQ(f.first[219], Ramp(1499));
    EXPECT_EQ(f.first[220], loop ? Ramp(100) : 0) << "after the last sample";
    EXPECT_EQ(f.first[255], loop ? Ramp(135) : 0);
    // The data ended in the fill just checked, but its samples are still waiting in the ring. The
    // stream may stop only once all four blocks have gone round, so it must survive three more
    // refills and end with the fourth.
    for (int i = 0; i < 3; i++) FireAndWait();
    QVSi_SndArcStrmMain();
    EXPECT_TRUE(QVS_SndStrmHandleIsValid(&a)) << "three refills after the end";
    FireAndWait();
    QVSi_SndArcStrmMain();
    EXPECT_EQ(QVS_SndStrmHandleIsValid(&a), loop ? TRUE : FALSE) << "a loop never stops by itself";
    QVS_SndArcStrmStop(&a, 0);
  }
}

TEST_F(ArcStrmPlayer, APreparationPreemptsOnlyAtTheSameOrAHigherPriority) {
  const Bytes file = romfix::SndStrmFile(romfix::SndStrmPcm16({Samples(3000)}, 1024));
  // All three records use player 0, so each preparation competes with the stream already there: 32
  // loses to 64, and an equal 64 replaces it.
  Streams({file}, {Record(0, 1, 64), Record(0, 1, 32), Record(0, 1, 64)});
  ASSERT_TRUE(QVS_SndArcStrmPrepare(&a, 0, 0));
  EXPECT_FALSE(QVS_SndArcStrmPrepare(&b, 1, 0)) << "lower";
  EXPECT_FALSE(QVS_SndStrmHandleIsValid(&b));
  EXPECT_TRUE(QVS_SndStrmHandleIsValid(&a));
  ASSERT_TRUE(QVS_SndArcStrmPrepare(&b, 2, 0)) << "the same";
  EXPECT_FALSE(QVS_SndStrmHandleIsValid(&a)) << "the running stream was stopped";
  EXPECT_TRUE(QVS_SndStrmHandleIsValid(&b));
  QVS_SndArcStrmStop(&b, 0);
  // Every stop gave its alarm back.
  int taken[SND_ALARM_NUM], n = 0;
  while (n < (int)SND_ALARM_NUM && (taken[n] = QVS_SndAllocAlarm()) >= 0) n++;
  EXPECT_EQ(n, (int)SND_ALARM_NUM);
  // The loop above took every alarm to count them; they go back so that later tests find them
  // free.
  for (int i = 0; i < n; i++) QVS_SndFreeAlarm(taken[i]);
}

// Called when a stream's data runs out: it notes which stream ended and, by returning TRUE, asks
// for stream 1 from its beginning.
BOOL ChainTo1(int, const QVS_SndArcStrmCurrent *cur, QVS_SndArcStrmNext *next, void *arg) {
  *(u32 *)arg = cur->strmNo;
  next->strmNo = 1;
  next->offsetMs = 0;
  return TRUE;
}

TEST_F(ArcStrmPlayer, AtTheDataEndTheNextStreamFollowsInTheSamePass) {
  const Bytes one = romfix::SndStrmFile(romfix::SndStrmPcm16({Samples(1100)}, 1024));
  const Bytes two = romfix::SndStrmFile(romfix::SndStrmPcm16({Samples(3000, 5000)}, 1024));
  Streams({one, two}, {Record(0, 1), Record(1, 1)});
  // No stream has number 99, so finding 0 afterwards proves that the callback ran.
  u32 ended = 99;
  ASSERT_TRUE(Prepare(&a, 0, 0, ChainTo1, &ended));
  ASSERT_TRUE(WaitFills(1));
  FireAndWait();
  EXPECT_EQ(ended, 0u);
  const Fill f = FillAt(1);
  // The first fill took samples 0 to 1023. This one of 256 has room for the last 76, up to 1099,
  // and then for the first 180 of the next stream.
  EXPECT_EQ(f.first[75], Ramp(1099));
  EXPECT_EQ(f.first[76], Ramp(0, 5000)) << "the next stream without a gap";
  // The position now counts in the new stream: 180 samples are 5 ms.
  EXPECT_EQ(QVS_SndArcStrmGetCurrentPlayingPos(&a), 180u * 1000 / 32728);
}

TEST_F(ArcStrmPlayer, DamagedStreamFilesPlaySilenceOrAreRefused) {
  Bytes shortFile(40, 0);
  Bytes zeroBlocks = romfix::SndStrmFile(romfix::SndStrmPcm16({Samples(2000)}, 1024));
  std::memset(&zeroBlocks[44], 0, 12);  // no blocks, no samples per block
  Bytes past = romfix::SndStrmFile(romfix::SndStrmPcm16({Samples(2000)}, 1024));
  const u32 far = 0x7FFFFF00;
  std::memcpy(&past[40], &far, 4);  // data far beyond the file
  Bytes badType = romfix::SndStrmFile(romfix::SndStrmPcm16({Samples(2000)}, 1024));
  // A sample type the player does not know.
  badType[24] = 9;
  Streams({shortFile, zeroBlocks, past, badType}, {Record(0, 1), Record(1, 1), Record(2, 1), Record(3, 1)});
  EXPECT_FALSE(Prepare(&a, 0, 0)) << "a header cut short";
  EXPECT_FALSE(QVS_SndStrmHandleIsValid(&a));
  // These three headers are complete, so the preparation succeeds and the damage shows only when
  // data is decoded; each fill must still arrive, filled with zeros.
  for (int strm = 1; strm <= 3; strm++) {
    SCOPED_TRACE(strm);
    const size_t n = Fills();
    ASSERT_TRUE(Prepare(&a, strm, 0));
    ASSERT_TRUE(WaitFills(n + 1));
    const Fill f = FillAt(n);
    for (s16 v : f.first) ASSERT_EQ(v, 0);
    QVS_SndArcStrmStop(&a, 0);
  }
  // The archive has four stream records, so number 9 is refused before any file is looked at.
  EXPECT_FALSE(Prepare(&a, 9, 0)) << "no such stream";
}

}  // namespace

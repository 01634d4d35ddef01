// Sound streams and the capture effects: rings and blocks as the driver
// gets them, blocks handed out by the alarm's firings, the sleep hooks,
// the reverb's fade and the effect's parts on its thread.
#include <atomic>

#include "qvssnd_tests.h"
#include "sim7/snd7.h"

using namespace qvssndtest;

namespace {

// The rings and capture buffers: the test heap's buffer holds the heap.
u8 *Ring() {
  // Static, so each call gives the same address and the tests can check block positions as offsets
  // from Ring().
  alignas(32) static u8 b[0x4000];
  return b;
}

class Strm : public Lib {
 protected:
  // A failed ASSERT leaves a test early, so whatever may still run is stopped here. The sleep
  // lists hold pointers into strm, a member of this fixture, so the stream has to be stopped
  // before the fixture goes. Sent() then lets the last commands be answered before the base class
  // destroys the heap.
  void TearDown() override {
    QVSi_SndCaptureStop();
    QVS_SndStrmStop(&strm);
    QVS_SndStrmFreeChannel(&strm);
    Sent();
    Lib::TearDown();
  }

  // One callback's arguments, copied so they can be checked after the callback has returned.
  struct Block {
    int status, channels;
    u8 *first, *second;
    u32 length;
    int format;
  };
  // Gets the test's vector through arg. With one channel only buffers[0] is read, and second stays
  // null.
  static void Record(int status, int n, void **buffers, u32 length, int format, void *arg) {
    ((std::vector<Block> *)arg)
        ->push_back(Block{status, n, (u8 *)buffers[0], n > 1 ? (u8 *)buffers[1] : nullptr, length, format});
  }

  // Fires the alarm the last set-up in `sent` named, as the driver would.
  static void Fire(const std::vector<Command> &sent, int times = 1) {
    // Overwritten at each match, so a later set-up in the list wins over an earlier one.
    const Command *setup = nullptr;
    for (const Command &c : sent)
      if (c.id == SND_COMMAND_SETUP_ALARM) setup = &c;
    ASSERT_NE(setup, nullptr);
    // The handler takes one packed number, the alarm in the low bits and arg[3] from bit 8 up:
    // alarm 2 with an arg[3] of 5 gives 0x502.
    for (int i = 0; i < times; i++) SNDi_CallAlarmHandler((int)(setup->arg[0] | setup->arg[3] << 8));
  }
  // Points into v, so the vector has to outlive the result; null when no command has the id.
  static const Command *First(const std::vector<Command> &v, u32 id) {
    for (const Command &c : v)
      if (c.id == id) return &c;
    return nullptr;
  }
  // Counts instead of stopping at the first match, so a hook linked in twice shows up as 2.
  static int Listed(const PMGenericCallbackInfo *list, const PMGenericCallbackInfo *info) {
    int n = 0;
    for (; list; list = list->next) n += list == info;
    return n;
  }

  QVS_SndStrm strm{};
  std::vector<Block> blocks;
};

TEST_F(Strm, RingsBlocksAndAlarmPeriodFollowTheBuffer) {
  // The ring is one channel's share of the buffer, brought down to whole blocks. In the last case
  // 1000 / 2 = 500 becomes 384, four blocks of 96 bytes. The period is the timer times the samples
  // in a ring, divided by the interval: 1088 bytes of 16-bit sound are 544 samples, so 65 * 544 /
  // 2 = 17680, while in format 0 each byte is a sample.
  const struct {
    int channels;
    u32 format, bufferSize;
    int timer, interval;
    u32 ring, period;
  } cases[] = {
      {2, 1, 2176, 65, 2, 1088, 65 * 544 / 2},
      {1, 1, 2176, 65, 2, 2176, 35360},
      {1, 0, 2176, 65, 2, 2176, 65 * 2176 / 2},
      {2, 0, 1000, 16, 4, 384, 16 * 384 / 4},
  };
  static const u8 kChannels[2] = {4, 5};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bufferSize << " bytes");
    QVS_SndStrmInit(&strm);
    ASSERT_TRUE(QVS_SndStrmAllocChannel(&strm, c.channels, kChannels));
    // Drops what was sent so far, so the list taken after the set-up holds the set-up's commands
    // alone.
    Sent();
    blocks.clear();
    ASSERT_TRUE(QVS_SndStrmSetup(&strm, c.format, Ring(), c.bufferSize, c.timer, c.interval, Record, &blocks));
    EXPECT_EQ(strm.ringSize, c.ring);
    ASSERT_EQ(blocks.size(), 1u) << "the first fill";
    EXPECT_EQ(blocks[0].status, 0);
    EXPECT_EQ(blocks[0].length, c.ring) << "each ring whole";
    EXPECT_EQ(blocks[0].first, Ring());
    if (c.channels > 1) {
      EXPECT_EQ(blocks[0].second, Ring() + c.ring);
    }
    const std::vector<Command> sent = Sent();
    ASSERT_EQ(Count(sent, SND_COMMAND_SETUP_CHANNEL_PCM), c.channels);
    const Command *pcm = First(sent, SND_COMMAND_SETUP_CHANNEL_PCM);
    // The low half of arg[0] is the channel number and the high half its timer, here 65 * 32 =
    // 2080.
    EXPECT_EQ(pcm->arg[0] & 0xFFFF, 4u);
    EXPECT_EQ(pcm->arg[0] >> 16, (u64)c.timer * 32) << "the channel timer";
    // A word is four bytes, so a ring of 1088 bytes loops over 272 words.
    EXPECT_EQ(pcm->arg[2] & 0x3FFFFF, c.ring / 4) << "loop in words";
    EXPECT_EQ((pcm->arg[3] >> 16) & 0xFF, 64u) << "centred";
    const Command *alarm = First(sent, SND_COMMAND_SETUP_ALARM);
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->arg[1], c.period);
    EXPECT_EQ(alarm->arg[2], c.period);

    // Each firing hands out the block the channels have just played.
    Fire(sent, c.interval + 1);
    // One more firing than there are blocks, to see the position wrap. The two extra entries are
    // the first fill and that wrapped firing.
    ASSERT_EQ(blocks.size(), (size_t)c.interval + 2);
    const u32 length = c.ring / (u32)c.interval;
    for (int i = 0; i <= c.interval; i++) {
      // Entry 0 is the first fill, so firing i sits at 1 + i. With 2 blocks of 544 bytes the
      // firings give offsets 0, 544 and 0.
      const Block &b = blocks[1 + i];
      EXPECT_EQ(b.status, 1);
      EXPECT_EQ(b.length, length);
      EXPECT_EQ(b.first, Ring() + length * (u32)(i % c.interval)) << "firing " << i;
    }
    // The next case allocates channels 4 and 5 again, which fails while this stream still holds
    // them.
    QVS_SndStrmStop(&strm);
    QVS_SndStrmFreeChannel(&strm);
  }
}

TEST_F(Strm, RefusedSetUpsAndChannels) {
  static const u8 kChannels[2] = {4, 5};
  QVS_SndStrmInit(&strm);
  EXPECT_FALSE(QVS_SndStrmSetup(&strm, 1, Ring(), 2176, 65, 2, Record, &blocks)) << "no channels";
  ASSERT_TRUE(QVS_SndStrmAllocChannel(&strm, 2, kChannels));
  QVS_SndStrm other{};
  QVS_SndStrmInit(&other);
  // Channel 6 is free and 5 is not. The allocation is all or nothing: the mask and count checked
  // below stay 0, so channel 6 isn't kept either.
  static const u8 kTaken[2] = {6, 5};
  EXPECT_FALSE(QVS_SndStrmAllocChannel(&other, 2, kTaken)) << "channel 5 is locked";
  EXPECT_EQ(other.chBitMask, 0u);
  EXPECT_EQ(other.numChannels, 0);
  EXPECT_FALSE(QVS_SndStrmSetup(&strm, 1, Ring(), 2176, 65, 0, Record, &blocks)) << "interval 0";
  // 100 bytes over two channels and two blocks leave 25 a block, which comes down to no whole
  // block at all.
  EXPECT_FALSE(QVS_SndStrmSetup(&strm, 1, Ring(), 100, 65, 2, Record, &blocks)) << "less than a block a channel";
  EXPECT_TRUE(blocks.empty());
  // With every alarm taken.
  int taken[SND_ALARM_NUM];
  // Uses up the alarms so that the set-up below, whose arguments are otherwise good, can fail only
  // for want of one. They are freed before the last check, or later tests would run short.
  for (int &a : taken) a = QVS_SndAllocAlarm();
  EXPECT_FALSE(QVS_SndStrmSetup(&strm, 1, Ring(), 2176, 65, 2, Record, &blocks));
  for (int a : taken) QVS_SndFreeAlarm(a);
  EXPECT_FALSE(strm.flags & QVS_SND_STRM_SETUP);
}

TEST_F(Strm, ASecondSetUpReplacesTheAlarmAndTheHooksAreKeptOnce) {
  static const u8 kChannels[2] = {4, 5};
  QVS_SndStrmInit(&strm);
  ASSERT_TRUE(QVS_SndStrmAllocChannel(&strm, 2, kChannels));
  ASSERT_TRUE(QVS_SndStrmSetup(&strm, 1, Ring(), 2176, 65, 2, Record, &blocks));
  const int alarm = strm.alarmNo;
  QVS_SndStrmStart(&strm);
  // The second start sends its timer command again, hence 2, but must not link the sleep hooks a
  // second time.
  QVS_SndStrmStart(&strm);
  EXPECT_EQ(Count(Sent(), SND_COMMAND_START_TIMER), 2);
  EXPECT_EQ(Listed(PMi_PreSleepCallbackList, &strm.preSleep), 1);
  EXPECT_EQ(Listed(PMi_PostSleepCallbackList, &strm.postSleep), 1);
  ASSERT_TRUE(QVS_SndStrmSetup(&strm, 1, Ring(), 2176, 65, 2, Record, &blocks));
  // Getting the same number back shows the order inside the set-up: were the new alarm taken
  // before the old one was freed, the numbers would differ.
  EXPECT_EQ(strm.alarmNo, alarm) << "the old alarm was freed first";
  EXPECT_EQ(Listed(PMi_PreSleepCallbackList, &strm.preSleep), 0) << "the set-up stopped it";
  const std::vector<Command> sent = Sent();
  EXPECT_EQ(Count(sent, SND_COMMAND_STOP_TIMER), 1);
  QVS_SndStrmStop(&strm);
  // Allocates only to see which number is free, and gives it straight back.
  const int next = QVS_SndAllocAlarm();
  EXPECT_EQ(next, alarm) << "a stop frees the alarm";
  QVS_SndFreeAlarm(next);
  EXPECT_EQ(strm.numChannels, 2) << "the channels stay locked";
}

TEST_F(Strm, WakingRefillsTheRingsToTheirEnd) {
  static const u8 kChannel[1] = {7};
  QVS_SndStrmInit(&strm);
  ASSERT_TRUE(QVS_SndStrmAllocChannel(&strm, 1, kChannel));
  // 4096 bytes for one channel in 4 blocks make blocks of 1024 bytes.
  ASSERT_TRUE(QVS_SndStrmSetup(&strm, 1, Ring(), 4096, 65, 4, Record, &blocks));
  QVS_SndStrmStart(&strm);
  // One firing hands out block 0 and leaves block 1 as the next, which is where the refill on
  // waking has to begin.
  Fire(Sent());
  blocks.clear();
  // The hooks are called by hand in place of a real sleep. The Sent() between them clears the
  // record, so the start counted at the end can only come from waking.
  strm.preSleep.callback(strm.preSleep.arg);
  EXPECT_EQ(Count(Sent(), SND_COMMAND_STOP_TIMER), 1);
  strm.postSleep.callback(strm.postSleep.arg);
  ASSERT_EQ(blocks.size(), 3u) << "blocks 1 to 3";
  for (size_t i = 0; i < 3; i++) EXPECT_EQ(blocks[i].first, Ring() + 1024 * (i + 1));
  // Blocks 1, 2 and 3 are filled and the index wraps to 0, matching a ring that starts again from
  // its beginning.
  EXPECT_EQ(strm.curBlock, 0);
  EXPECT_EQ(Count(Sent(), SND_COMMAND_START_TIMER), 1);
}

TEST_F(Strm, VolumeAndPanPerChannel) {
  static const u8 kChannels[2] = {4, 5};
  QVS_SndStrmInit(&strm);
  ASSERT_TRUE(QVS_SndStrmAllocChannel(&strm, 2, kChannels));
  ASSERT_TRUE(QVS_SndStrmSetup(&strm, 1, Ring(), 2176, 65, 2, Record, &blocks));
  Sent();
  QVS_SndStrmSetVolume(&strm, -200);
  const u16 v = SND_CalcChannelVolume(-200);
  std::vector<Command> sent = Sent();
  ASSERT_EQ(Count(sent, SND_COMMAND_CHANNEL_VOLUME), 2);
  const Command *c = First(sent, SND_COMMAND_CHANNEL_VOLUME);
  // arg[0] is a channel mask and the first command is for channel 4. The 16-bit volume is split,
  // its low byte in arg[1] and its high byte in arg[2].
  EXPECT_EQ(c->arg[0], 1u << 4);
  EXPECT_EQ(c->arg[1], v & 0xFFu);
  EXPECT_EQ(c->arg[2], (u64)(v >> 8));
  // The index counts within the stream and is not a hardware channel: index 1 is channel 5, so the
  // mask is 1 << 5.
  QVS_SndStrmSetChannelPan(&strm, 1, 0);
  QVS_SndStrmSetChannelPan(&strm, 2, 0);
  sent = Sent();
  ASSERT_EQ(Count(sent, SND_COMMAND_CHANNEL_PAN), 1) << "index 2 of two channels does nothing";
  EXPECT_EQ(First(sent, SND_COMMAND_CHANNEL_PAN)->arg[0], 1u << 5);
}

// ---------------------------------------------------------------- capture

using Capture = Strm;

TEST_F(Capture, AReverbPlaysBothHalvesBackIntoTheMix) {
  // The 0x2000 bytes split into halves of 0x1000, or 0x400 words each. Channel 3 plays the second
  // half at pan 127, the other channel the first half at pan 0.
  ASSERT_TRUE(QVS_SndCaptureStartReverb(Ring(), 0x2000, 1, 32728, 100));
  EXPECT_TRUE(QVS_SndCaptureIsActive());
  EXPECT_EQ(QVS_SndCaptureGetCaptureType(), 0);
  const std::vector<Command> sent = Sent();
  ASSERT_EQ(Count(sent, SND_COMMAND_SETUP_CHANNEL_PCM), 2);
  ASSERT_EQ(Count(sent, SND_COMMAND_SETUP_CAPTURE), 2);
  for (const Command &c : sent) {
    if (c.id == SND_COMMAND_SETUP_CHANNEL_PCM) {
      const u32 ch = c.arg[0] & 0xFFFF;
      EXPECT_EQ(c.arg[0] >> 16, 512u) << "timer";
      EXPECT_EQ(c.arg[2] & 0x3FFFFF, 0x400u) << "loop words";
      EXPECT_EQ(c.arg[1], (u64)(uintptr_t)(Ring() + (ch == 3 ? 0x1000 : 0)));
      EXPECT_EQ((c.arg[3] >> 16) & 0xFF, ch == 3 ? 127u : 0u);
      EXPECT_EQ((c.arg[3] >> 24) & 3, 1u) << "16-bit";
    }
    if (c.id == SND_COMMAND_SETUP_CAPTURE) {
      EXPECT_EQ(c.arg[1], 0x400u);
      // The two commands code the sample size differently: 16-bit is 1 in the channel's field and
      // 0 in the capture unit's bit.
      EXPECT_EQ((c.arg[2] >> 30) & 1, 0u) << "the units' code for 16-bit";
    }
  }
  const Command *start = First(sent, SND_COMMAND_START_TIMER);
  ASSERT_NE(start, nullptr);
  // Masks of what starts together: 0x0A is channels 1 and 3, 3 is both capture units, and the 0
  // after them means that no alarm starts.
  EXPECT_EQ(start->arg[0], 0x0Au);
  EXPECT_EQ(start->arg[1], 3u);
  EXPECT_EQ(start->arg[2], 0u);
  EXPECT_EQ(Count(sent, SND_COMMAND_OUTPUT_SELECTOR), 0) << "a reverb stays in the mix";

  EXPECT_FALSE(QVS_SndCaptureStartReverb(Ring(), 0x2000, 1, 32728, 100)) << "one at a time";
  EXPECT_FALSE(QVS_SndCaptureStartEffect(Ring(), 0x1000, 1, 32728, 4, nullptr, nullptr));
  QVS_SndCaptureStopEffect();
  EXPECT_TRUE(QVS_SndCaptureIsActive()) << "the effect stop leaves a reverb";
  QVS_SndCaptureStopReverb(0);
  EXPECT_FALSE(QVS_SndCaptureIsActive());
  // Locking is the test: it succeeds only if both channels are free. The lock is undone at once
  // for the tests that follow.
  EXPECT_TRUE(QVS_SndLockChannel(0x0A)) << "the channels were given back";
  QVS_SndUnlockChannel(0x0A);
}

TEST_F(Capture, AReverbFadesOutOverItsFramesAndANewVolumeCancelsTheStop) {
  ASSERT_TRUE(QVS_SndCaptureStartReverb(Ring(), 0x2000, 1, 32728, 120));
  Sent();
  QVS_SndCaptureStopReverb(30);
  // One step short of the fade's 30, so the reverb must still be running. The 30th step below both
  // ends the fade and stops it.
  for (int i = 0; i < 29; i++) QVSi_SndCaptureMain();
  EXPECT_TRUE(QVS_SndCaptureIsActive());
  const std::vector<Command> sent = Sent();
  EXPECT_EQ(Count(sent, SND_COMMAND_CHANNEL_VOLUME), 29) << "the volume falls a step a frame";
  QVSi_SndCaptureMain();
  EXPECT_FALSE(QVS_SndCaptureIsActive()) << "stopped in the step the fade ends";

  ASSERT_TRUE(QVS_SndCaptureStartReverb(Ring(), 0x2000, 1, 32728, 120));
  QVS_SndCaptureStopReverb(30);
  for (int i = 0; i < 10; i++) QVSi_SndCaptureMain();
  QVS_SndCaptureSetReverbVolume(60, 5);
  // 10 + 40 steps go well past the 30 of the cancelled fade, so a stop still pending would have
  // shown by now.
  for (int i = 0; i < 40; i++) QVSi_SndCaptureMain();
  EXPECT_TRUE(QVS_SndCaptureIsActive());
  // Throws away the commands of the steps so far, so that the count covers a single step after the
  // volume has settled.
  Sent();
  QVSi_SndCaptureMain();
  EXPECT_EQ(Count(Sent(), SND_COMMAND_CHANNEL_VOLUME), 0) << "steady at 60";
}

// Atomic because OnPart runs on the effect's thread while the test polls the count. gPositions
// needs no lock of its own: entry n is written before the count reaches n + 1.
std::atomic<int> gParts;
u32 gPositions[8];

// The test passes the buffer's start as arg, so left minus arg is the part's offset. The 0x1000
// bytes split into halves of 0x800, which puts right 0x800 after left, and 4 parts a half make
// 0x200 each.
void OnPart(void *left, void *right, u32 length, int format, void *arg) {
  const int n = gParts.load();
  // The bound keeps surplus calls from writing past the array; they are still counted, and the
  // test sees the wrong total.
  if (n < 8) gPositions[n] = (u32)((u8 *)left - (u8 *)arg);
  EXPECT_EQ((u8 *)right - (u8 *)left, 0x800);
  EXPECT_EQ(length, 0x200u);
  EXPECT_EQ(format, 1);
  // Stored last, so a reader that sees the new count also sees the position it covers. Load and
  // store need not be one step, as only this callback adds to the count.
  gParts.store(n + 1);
}

TEST_F(Capture, AnEffectHandsOutOnePartAFiringOnItsThread) {
  // A global outlives the test that used it, so it is reset before the effect can call OnPart.
  gParts = 0;
  ASSERT_TRUE(QVS_SndCaptureStartEffect(Ring(), 0x1000, 1, 32728, 4, OnPart, Ring()));
  EXPECT_EQ(QVS_SndCaptureGetCaptureType(), 1);
  const std::vector<Command> sent = Sent();
  const Command *alarm = First(sent, SND_COMMAND_SETUP_ALARM);
  ASSERT_NE(alarm, nullptr);
  EXPECT_EQ(alarm->arg[1], 4096u) << "one part: 512 x 0x400 / 32 / 4";
  const Command *sel = First(sent, SND_COMMAND_OUTPUT_SELECTOR);
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(sel->arg[0], 1u);
  EXPECT_EQ(sel->arg[1], 2u);
  EXPECT_EQ(sel->arg[2], 1u);
  EXPECT_EQ(sel->arg[3], 1u);
  const Command *start = First(sent, SND_COMMAND_START_TIMER);
  ASSERT_NE(start, nullptr);
  // The alarm's bit is in the start command itself, so channels, capture units and alarm begin
  // together.
  EXPECT_EQ(start->arg[2], 1u << alarm->arg[0]);

  Fire(sent, 5);
  // The firings only cause the work; the parts are handed out on another thread, so the test has
  // to wait for the count before reading positions. The fifth part wraps to offset 0.
  ASSERT_TRUE(WaitUntil([] { return gParts.load() >= 5; }));
  const u32 want[5] = {0, 0x200, 0x400, 0x600, 0};
  for (int i = 0; i < 5; i++) EXPECT_EQ(gPositions[i], want[i]) << "part " << i;

  QVS_SndCaptureStopReverb(0);
  EXPECT_TRUE(QVS_SndCaptureIsActive()) << "the reverb stop leaves an effect";
  QVS_SndCaptureStopEffect();
  EXPECT_FALSE(QVS_SndCaptureIsActive());
  // Kept apart from sent, since alarm points into that vector and is read again below.
  const std::vector<Command> after = Sent();
  const Command *back = First(after, SND_COMMAND_OUTPUT_SELECTOR);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->arg[0] | back->arg[1] | back->arg[2] | back->arg[3], 0u) << "both outputs from the mix";
  // Replays the old set-up's packed number, as a firing already on its way when the effect stopped
  // would.
  Fire(sent);
  EXPECT_EQ(gParts.load(), 5) << "a stopped alarm's firing is ignored";
  const int next = QVS_SndAllocAlarm();
  EXPECT_EQ(next, (int)alarm->arg[0]) << "the alarm was freed";
  QVS_SndFreeAlarm(next);
}

TEST_F(Capture, RefusedEffects) {
  const struct {
    u32 bufferSize;
    int rate, interval;
  } cases[] = {{255, 32728, 4}, {0x1000, 0, 4}, {0x1000, 32728, 0}};
  for (const auto &c : cases) {
    EXPECT_FALSE(QVS_SndCaptureStartEffect(Ring(), c.bufferSize, 1, c.rate, c.interval, OnPart, nullptr))
        << c.bufferSize << " " << c.rate << " " << c.interval;
    EXPECT_FALSE(QVS_SndCaptureIsActive());
  }
  EXPECT_FALSE(QVS_SndCaptureStartReverb(Ring(), 0x2000, 1, 0, 100)) << "rate 0";
  ASSERT_TRUE(QVS_SndLockChannel(1u << 3));
  EXPECT_FALSE(QVS_SndCaptureStartReverb(Ring(), 0x2000, 1, 32728, 100)) << "channel 3 is taken";
  QVS_SndUnlockChannel(1u << 3);
  // The argument is a mask, so 2 is unit 1.
  ASSERT_TRUE(QVS_SndLockCapture(2));
  EXPECT_FALSE(QVS_SndCaptureStartReverb(Ring(), 0x2000, 1, 32728, 100)) << "unit 1 is taken";
  // This refusal comes from the capture units while the channels are free, so channels locked on
  // the way must be released again; being able to lock 0x0A shows that.
  EXPECT_TRUE(QVS_SndLockChannel(0x0A)) << "the channels were given back";
  QVS_SndUnlockChannel(0x0A);
  QVS_SndUnlockCapture(2);
}

}  // namespace

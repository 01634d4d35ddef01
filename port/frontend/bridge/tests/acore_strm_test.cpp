// The archive stream wrappers over the sound core's stream voice: channels
// locked for the stream players, one decode for a stream prepared twice,
// fades that keep the handle until the end, and no core, no stream.
#include <gtest/gtest.h>

#include "sdk/qvssnd/tests/qvssnd_tests.h"
#include "bridge/acore_bridge.h"
#include "bridge/acore_strm.h"
#include "testsupport/capture.h"

namespace {

using namespace qvssndtest;
using romfix::Bytes;

// A mono PCM16 stream of `samples` samples at 32728 Hz in one block.
Bytes StrmFile(u32 samples) {
  return romfix::SndStrmFile(romfix::SndStrmPcm16({std::vector<s16>(samples, 0x1000)}, samples));
}

class ArcStrm : public Lib {
 protected:
  void SetUp() override {
    Lib::SetUp();
    romfix::SndArcSpec s = SmallSpec(Notes(0, 48));
    // Player 0 owns channels 4 and 5, which gives the lock mask 1 << 4 | 1 << 5 = 0x30. Player 2
    // has a channel too, so its refusal is not for want of one.
    s.strmPlayers = {{4, 5}, {6}, {7}};
    romfix::SndArcSpec::Strm st;
    // Taken before the file is pushed, so the size is the index the file will get.
    st.file = (u32)s.files.size();
    st.volume = 100;
    s.strms.push_back(st);
    s.files.push_back(StrmFile(3000));
    ASSERT_TRUE(Open(s));
  }
  void TearDown() override {
    PORT_SndArcStrmFreeChannel(0);
    acglue_forget_for_test();
    Lib::TearDown();
  }
  // Not part of SetUp, because one case needs the core to be absent.
  static void Core() {
    ab_lock();
    ASSERT_EQ(ab_init(32728), 1);
    ab_unlock();
  }
  // Runs the core on from its present time, so calls add up; the lock is held throughout.
  static void Frames(u64 cycles) {
    s16 out[2048 * 2];
    ab_lock();
    const u64 to = ab_now() + cycles;
    while (ab_run(to, out, 2048) > 0) {
    }
    ab_unlock();
  }
};

TEST_F(ArcStrm, ChannelsAreLockedForStreamPlayersZeroAndOne) {
  EXPECT_TRUE(PORT_SndArcStrmAllocChannel(0));
  EXPECT_FALSE(PORT_SndArcStrmAllocChannel(2)) << "only stream players 0 and 1";
  std::vector<Command> sent = Sent();
  ASSERT_EQ(Count(sent, SND_COMMAND_LOCK_CHANNEL), 1);
  for (const Command &c : sent) {
    if (c.id == SND_COMMAND_LOCK_CHANNEL) {
      EXPECT_EQ(c.arg[0], 0x30u);
    }
  }
  PORT_SndArcStrmFreeChannel(0);
  EXPECT_EQ(Count(Sent(), SND_COMMAND_UNLOCK_CHANNEL), 1);
}

TEST_F(ArcStrm, WithoutACoreEveryPrepareFails) {
  void *h = nullptr;
  EXPECT_FALSE(PORT_SndArcStrmPrepare(&h, 0, 0));
  EXPECT_EQ(h, nullptr);
}

TEST_F(ArcStrm, AStreamIsDecodedOnceAndPlaysToItsEnd) {
  Core();
  void *h = nullptr;
  CaptureStderr();
  ASSERT_TRUE(PORT_SndArcStrmStart(&h, 0, 0));
  // Prepares the same stream again from another offset; the text must say "loaded" once for both
  // calls.
  ASSERT_TRUE(PORT_SndArcStrmPrepare(&h, 0, 20));
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("strm: stream 0 (archive file "), std::string::npos) << err;
  EXPECT_EQ(err.find("loaded", err.find("loaded") + 1), std::string::npos) << "decoded once";
  // The archive's only stream is number 0. The failed prepare also clears the handle that the
  // earlier one had set.
  EXPECT_FALSE(PORT_SndArcStrmPrepare(&h, 5, 0)) << "no such stream";
  EXPECT_EQ(h, nullptr);
  ASSERT_TRUE(PORT_SndArcStrmStart(&h, 0, 0));
  // 1000 samples at 32728 Hz are about 30.6 ms.
  Frames(1000 * 1024);
  EXPECT_NEAR(PORT_SndArcStrmGetCurrentPlayingPos(&h), 30u, 1u);
  PORT_SndArcStrmStop(&h, 1);
  EXPECT_NE(h, nullptr) << "a fade keeps the handle";
  // One frame of fade and one sample more. Only about 1548 of the 3000 samples have played by
  // then, so it is the fade that ends the stream, not its data.
  Frames(560190 + 1024);
  EXPECT_EQ(PORT_SndArcStrmGetCurrentPlayingPos(&h), 0u);
  EXPECT_EQ(h, nullptr) << "the end clears it";
  CaptureStderr();
  // Freeing the channel drops the decoded samples, so the next prepare has to load them again.
  PORT_SndArcStrmFreeChannel(0);
  ASSERT_TRUE(PORT_SndArcStrmPrepare(&h, 0, 0));
  EXPECT_NE(CapturedStderr().find("loaded"), std::string::npos) << "decoded again after the free";
}

}  // namespace

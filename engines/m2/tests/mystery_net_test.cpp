// The gift network's requests and steps on one machine: the guards, the
// offline download that fails in its first frames, the choice among the
// listed files, and the hexadecimal texts that choice reads.
#include <cstring>

#include "m2_test.h"
#include "kit_gift_record.h"
#include "m2/edition.h"
#include "m2/heap.h"
#include "m2/mystery_data.h"
#include "m2/mystery_net.h"
#include "m2/random.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// The network is made after the heaps and the random table are set up, and deleted before the base
// fixture goes, so each test starts from a fresh idle network.
class MysteryNetTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    initTableArea(0);
    net_ = MysteryNet_Create(nullptr, 0);
  }
  void TearDown() override {
    MysteryNet_Delete(net_);
    M2Test::TearDown();
  }
  // Runs frames until the network is idle again; the frames taken.
  u32 RunToIdle(u32 limit) {
    u32 n = 0;
    while (n < limit) {
      // The frame runs before the state is read, so with a limit above zero one frame always runs,
      // even when the network is idle already. A result equal to the limit may mean that idle came
      // in the last frame or not at all; a caller who must know reads the state.
      MysteryNet_Main(net_);
      n++;
      if (MysteryNet_GetState(net_) == MYSTERY_NET_IDLE) break;
    }
    return n;
  }
  MysteryNet *net_ = nullptr;
};

TEST_F(MysteryNetTest, RequestsOutsideTheirStepDoNothing) {
  EXPECT_EQ(MysteryNet_GetState(net_), MYSTERY_NET_IDLE);
  for (u32 r : {2u, 3u, 5u, 8u, 11u, 13u, 200u}) {
    MysteryNet_ChangeState(net_, r);
    EXPECT_EQ(MysteryNet_GetState(net_), MYSTERY_NET_IDLE) << r;
  }
  // A cancel is kept in a flag of its own, so the state checks above would not reveal one that was
  // wrongly taken.
  EXPECT_EQ(net_->cancelRequest, 0) << "a cancel outside the download";
  MysteryNet_ChangeState(net_, MYSTERY_NET_WIFI_DOWNLOAD);
  EXPECT_EQ(MysteryNet_GetState(net_), MYSTERY_NET_WIFI_DOWNLOAD);
  MysteryNet_ChangeState(net_, MYSTERY_NET_WIRELESS_START);  // only from idle
  EXPECT_EQ(MysteryNet_GetState(net_), MYSTERY_NET_WIFI_DOWNLOAD);
  MysteryNet_ChangeState(net_, MYSTERY_NET_WIFI_CANCEL);
  EXPECT_EQ(net_->cancelRequest, 1);
  // Request 0 leaves the download though the cancel is still noted. No frame runs in this test, so
  // every state seen here is set by the request itself.
  MysteryNet_ChangeState(net_, 0);
  EXPECT_EQ(MysteryNet_GetState(net_), MYSTERY_NET_IDLE);
  MysteryNet_ChangeState(net_, MYSTERY_NET_WIRELESS_START);
  MysteryNet_ChangeState(net_, MYSTERY_NET_WIFI_DOWNLOAD);  // only from idle
  EXPECT_EQ(MysteryNet_GetState(net_), MYSTERY_NET_WIRELESS_START);
}

TEST_F(MysteryNetTest, OfflineTheDownloadFailsInItsFirstFrames) {
  u8 out[MYSTERY_RECORD_SIZE];
  std::memset(out, 0xEE, sizeof out);
  // The second round shows that a failure leaves the network able to start again.
  for (int round = 0; round < 2; round++) {
    MysteryNet_ChangeState(net_, MYSTERY_NET_WIFI_DOWNLOAD);
    // The wait limit only stops a hung run; the bound of 6 below shows that the failure comes
    // early.
    const u32 frames = RunToIdle(MYSTERY_NET_WAIT_LIMIT);
    EXPECT_LE(frames, 6u);
    EXPECT_EQ(MysteryNet_GetRecvData(net_, out, sizeof out), MYSTERY_NET_RESULT_FAILED);
    EXPECT_EQ(out[0], 0xEE) << "nothing is copied";
    EXPECT_EQ(net_->downloadActive, 0);
    EXPECT_EQ(MysteryNet_GetError(net_), 0u) << "no layer runs";
  }
}

TEST_F(MysteryNetTest, OnlyFilesForThisEditionAreChosen) {
  // Each text is one bit of an edition mask in hexadecimal, 0x800000 or 0x400000, and the edition
  // under test decides which counts as its own.
  const char *own = kIsMorvane2 ? "800000" : "400000";
  const char *other = kIsMorvane2 ? "400000" : "800000";
  // Builds the list by hand and skips to the choice. The network must be idle on entry, as the
  // download starts only from there; hence the run to idle after each list.
  auto list = [&](std::initializer_list<const char *> texts) {
    MysteryNet_ChangeState(net_, MYSTERY_NET_WIFI_DOWNLOAD);
    // Without this a short list would still show the files of a longer one before it.
    std::memset(net_->files, 0, sizeof net_->files);
    u32 i = 0;
    for (const char *t : texts) {
      if (t) {
        const m2kit::GiftBytes f = m2kit::GiftFileRecord(t);
        std::memcpy(net_->files[i], f.data(), f.size());
      }
      // A null text also takes a place, which stays all zero, so the chosen index matches the
      // position in the list.
      i++;
    }
    net_->sub = 2;  // the list has come
    MysteryNet_Main(net_);
    MysteryNet_Main(net_);
  };
  // One eligible file among others: always that one.
  list({other, nullptr, "C00000", "zz800000"});
  // "C00000" holds both bits, so it suits either edition; "zz800000" reads as 0 because its first
  // character is no hexadecimal digit.
  EXPECT_EQ(net_->eligibleCount, 1u);
  EXPECT_EQ(net_->chosen, 2);
  RunToIdle(20);
  EXPECT_EQ(MysteryNet_GetRecvData(net_, nullptr, 0), MYSTERY_NET_RESULT_FAILED) << "offline the file fails";
  // Several: the draw picks among them only.
  bool seen[MYSTERY_NET_FILES] = {};
  for (int n = 0; n < 64; n++) {
    list({own, other, own, nullptr, own});
    ASSERT_EQ(net_->eligibleCount, 3u);
    // This must stop the test, since the value indexes the array below.
    ASSERT_TRUE(net_->chosen == 0 || net_->chosen == 2 || net_->chosen == 4) << net_->chosen;
    seen[net_->chosen] = true;
    RunToIdle(20);
  }
  EXPECT_TRUE(seen[0] && seen[2] && seen[4]);
  // None: failed, no file asked for.
  list({other, nullptr});
  EXPECT_EQ(net_->eligibleCount, 0u);
  RunToIdle(20);
  EXPECT_EQ(MysteryNet_GetRecvData(net_, nullptr, 0), MYSTERY_NET_RESULT_FAILED);
}

TEST_F(MysteryNetTest, HexTextsStopAtTheirFirstStrangerAndTheRecordsEnd) {
  struct Case {
    const char *text;
    u32 limit, value;
  } cases[] = {
      {"800000", 29, 0x800000}, {"c00000", 29, 0xC00000}, {"1O", 29, 0x10},  {"x800000", 29, 0},
      {"80 0000", 29, 0x80},    {"", 29, 0},             {"12345", 3, 0x123},
  };
  for (const Case &k : cases) {
    char buf[32] = {};
    std::strncpy(buf, k.text, sizeof buf - 1);
    EXPECT_EQ(Mystery_ParseHex(buf, k.limit), k.value) << k.text;
  }
  // A file whose text runs to its end unterminated is read to its end only.
  u8 files[2][MYSTERY_NET_FILE_SIZE];
  std::memset(files, '1', sizeof files);
  // Only the last eight digits fit in 32 bits.
  EXPECT_EQ(Mystery_ParseHex((const char *)files[0] + MYSTERY_NET_FILE_TEXT_AT,
                             MYSTERY_NET_FILE_SIZE - MYSTERY_NET_FILE_TEXT_AT),
            0x11111111u) << "29 digits, the value's top ones shifted out";
  u32 words[3] = {0, 0, 0};
  EXPECT_TRUE(Mystery_IsZero(words, 12));
  // The length counts bytes: 12 takes in this third word, 8 ends just before it.
  words[2] = 1;
  EXPECT_FALSE(Mystery_IsZero(words, 12));
  EXPECT_TRUE(Mystery_IsZero(words, 8));
}

} // namespace

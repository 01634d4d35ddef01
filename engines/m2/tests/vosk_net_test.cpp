// The online data service client offline: its refusals, twenty requests
// that each end at the token stage with their threads gone, a release
// while a request runs, and the dotted addresses it takes as they are.
#include <cstdlib>
#include <cstring>

#include "host/host_services.h"
#include "xnc/xnc_offline.h"

#include "m2_test.h"
#include "m2/vosk_net.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Balance of blocks given out by Alloc and not yet returned through Free. The fixture restarts it
// at 0 for each test, so a value above 0 after a request has ended means one of its buffers is
// still held.
int gLiveBlocks;
void *Alloc(s32, u32 size, s32) {
  gLiveBlocks++;
  return std::malloc(size);
}
// A null block is not counted, so freeing nothing cannot push the balance below zero and hide a
// block that is still held.
void Free(s32, void *block, u32) {
  if (block) gLiveBlocks--;
  std::free(block);
}

class VoskNet : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    gLiveBlocks = 0;
    XNC_InitForProduction(nullptr, 0, Alloc, Free);
    std::memset(auth_, 0, sizeof auth_);
    auth_[0] = 0x78;
  }
  // The release comes first because the checks after it are about what it leaves behind. The tests
  // on sizes and dotted addresses never start the client, so this release must also work without a
  // start.
  void TearDown() override {
    VOSK_NET_Release();
    EXPECT_FALSE(VOSK_NET_IsThreadRunning());
    EXPECT_EQ(gLiveBlocks, 0) << "every request buffer is freed";
    M2Test::TearDown();
  }
  // Waits, giving the game lock up, until the client has ended its request.
  static bool Settles() {
    // At most 2000 polls. An end status alone is not enough: the thread must be gone too, or a
    // caller that counts blocks next could count while it is still finishing.
    for (int i = 0; i < 2000; i++) {
      const s32 s = VOSK_NET_QDZ_GetStatus();
      if ((s == VOSK_NET_STATUS_FAILED || s == VOSK_NET_STATUS_ABORTED || s == VOSK_NET_STATUS_DONE) &&
          !VOSK_NET_IsThreadRunning())
        return true;
      PORT_Sleep(1);
    }
    return false;
  }
  u8 auth_[VOSK_NET_AUTH_SIZE];
  u8 response_[6400];
};

TEST_F(VoskNet, RequestsBeforeStartOrWithAnUnknownCodeAreRefused) {
  EXPECT_FALSE(VOSK_NET_Request(VOSK_NET_CODE_BATTLE_FAVORITE, nullptr, response_, -1));
  EXPECT_EQ(VOSK_NET_GetStatus(), VOSK_NET_STATUS_FAILED);
  EXPECT_EQ(VOSK_NET_GetLastErrorCode(), VOSK_NET_ERR_REFUSED);
  ASSERT_TRUE(VOSK_NET_QDZ_Initialize(auth_, "1.2.3.4", 12401));
  EXPECT_EQ(VOSK_NET_QDZ_GetStatus(), VOSK_NET_STATUS_READY);
  EXPECT_FALSE(VOSK_NET_Request(12345, nullptr, response_, -1));
  EXPECT_EQ(VOSK_NET_QDZ_GetStatus(), VOSK_NET_STATUS_FAILED);
  EXPECT_EQ(VOSK_NET_QDZ_GetLastErrorCode(), VOSK_NET_ERR_UNKNOWN_CODE);
  // A refused request hands out no response, although the caller passed a buffer for one.
  EXPECT_EQ(VOSK_NET_QDZ_GetResponse(), nullptr);
  EXPECT_EQ(VOSK_NET_QDZ_GetResponseSize(), -1);
  // A signature longer than the body holds never reaches the network.
  static u8 video[VOSK_NET_VIDEO_SIZE];
  u8 signature[VOSK_NET_SIGNATURE_MAX + 1] = {};
  // Takes the client out of the failed state left by the unknown code. Without it the READY check
  // below could not show that the refused signature leaves the status alone.
  VOSK_NET_Clear();
  EXPECT_FALSE(VOSK_NET_QDZ_BattleDataRegist(video, signature, VOSK_NET_SIGNATURE_MAX + 1, response_));
  EXPECT_EQ(VOSK_NET_QDZ_GetStatus(), VOSK_NET_STATUS_READY);
  EXPECT_EQ(gLiveBlocks, 0);
}

TEST_F(VoskNet, TwentyOfflineRequestsEachEndAtTheTokenAndLeaveNoThread) {
  ASSERT_TRUE(VOSK_NET_QDZ_Initialize(auth_, "data.kit.example", 12401));
  for (int i = 0; i < 20; i++) {
    // Odd rounds fetch battle data and even rounds a musical shot, so each request follows one of
    // the other kind.
    const BOOL sent = i % 2 ? VOSK_NET_QDZ_BattleDataGet(1000 + i, 100, response_)
                            : VOSK_NET_QDZ_MusicalShotGet(7, response_);
    ASSERT_TRUE(sent) << i;
    ASSERT_TRUE(Settles()) << i;
    EXPECT_EQ(VOSK_NET_QDZ_GetStatus(), VOSK_NET_STATUS_FAILED) << i;
    EXPECT_EQ(VOSK_NET_QDZ_GetLastErrorCode(), VOSK_NET_ERR_TOKEN) << i;
    EXPECT_EQ(VOSK_NET_QDZ_GetResponse(), nullptr);
    // Checked in every round, so a held buffer is reported at the request that left it and not
    // only in TearDown.
    EXPECT_EQ(gLiveBlocks, 0) << i;
  }
}

TEST_F(VoskNet, AReleaseDuringARequestEndsItsThread) {
  ASSERT_TRUE(VOSK_NET_QDZ_Initialize(auth_, "1.2.3.4", 12401));
  ASSERT_TRUE(VOSK_NET_QDZ_BattleDataSearchList1(100, response_));
  // There is no Settles before this, so the request may still be running. The release itself must
  // end the thread, as the next line checks without waiting.
  VOSK_NET_QDZ_Release();
  EXPECT_FALSE(VOSK_NET_IsThreadRunning());
  EXPECT_EQ(VOSK_NET_GetStatus(), VOSK_NET_STATUS_READY);
  EXPECT_EQ(gLiveBlocks, 0);
  // And the client starts again.
  ASSERT_TRUE(VOSK_NET_QDZ_Initialize(auth_, "1.2.3.4", 12401));
  ASSERT_TRUE(VOSK_NET_QDZ_MusicalShotGet(1, response_));
  ASSERT_TRUE(Settles());
  EXPECT_EQ(VOSK_NET_QDZ_GetLastErrorCode(), VOSK_NET_ERR_TOKEN);
}

TEST_F(VoskNet, SizesByCodeAndTheLargestOverTheListedCodes) {
  struct Case {
    s32 code, request, response;
  } cases[] = {{0, 1344, 1032},     {21000, 880, 16},   {21001, 332, 2872}, {22000, 6888, 16},
               {22001, 348, 6252},  {22002, 332, 6328}, {22003, 328, 8},    {22004, -1, -1}};
  for (const Case &k : cases) {
    EXPECT_EQ(VOSK_NET_GetRequestSize(k.code), k.request) << k.code;
    EXPECT_EQ(VOSK_NET_GetResponseMaxSize(k.code), k.response) << k.code;
  }
  // Here -1 asks for the maximum over the codes: 6328, the size of code 22002, just above the 6252
  // of 22001.
  EXPECT_EQ(VOSK_NET_GetResponseMaxSize(-1), 6328);
  EXPECT_EQ(VOSK_NET_Swap32(0x01020304), 0x04030201u);
}

// Only the shape counts, not the value: a group has one to three digits, so 999 passes and 1234
// does not. A leading, trailing or doubled dot leaves an empty group and is refused.
TEST_F(VoskNet, DottedAddressesAreFourGroupsOfDigits) {
  struct Case {
    const char *text;
    bool address;
  } cases[] = {{"1.2.3.4", true},   {"999.1.1.1", true}, {"10.0.0.255", true}, {"1.2.3", false},
               {".1.2.3.4", false}, {"1.2.3.4.", false}, {"1..2.3", false},    {"1.2.3.a", false},
               {"1234.1.1.1", false}, {"", false},        {"1.2.3.4.5", false}};
  for (const Case &k : cases) EXPECT_EQ(VOSK_NET_IsIPAddress(k.text), (BOOL)k.address) << k.text;
  char out[VOSK_NET_HOST_SIZE];
  ASSERT_TRUE(VOSK_NET_GetHostAddress("10.0.0.255", out));
  EXPECT_STREQ(out, "10.0.0.255");
}

} // namespace

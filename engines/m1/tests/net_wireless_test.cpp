// The local wireless device, pipe and helper over the scripted wireless
// manager (wm_script.h): the net system loads the device of kind 0 and
// every state is reached through the frames' polls. Heard parents come from
// the fixture builder's description writer.
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "m1_net_test.h"
#include "romfix/romfix.h"
#include "wm_script_wraps.h"
#include "m1/main.h"
#include "m1/net_dev_wireless.h"
#include "m1/net_whpipe.h"
#include "m1/qjl_net.h"
#include "m1/wih.h"

namespace net_wireless_test {

using namespace QZ_NS;
using wmscript::gRadio;

// The game id that the net record and the scripted parents share. A beacon carries it low byte
// first, so its bytes 2 and 3 are 0x51 and 0x3A.
constexpr u16 kGgid = 0x3A51;
constexpr u8 kService = 12;

// The game's part of a beacon: the 112 bytes on air less the 8 ahead of it leave 104. The two
// callbacks below are plain functions, so what they hand out sits in globals that SetUp refills.
u8 gBeaconData[104];
u32 gBeaconSize;
void *BeaconData(void *) { return gBeaconData; }
u32 BeaconSize(void *) { return gBeaconSize; }

// Fixture whose net system is started by each test through Start, so that a test can first change
// init_, as those for another service or device kind do. Afterwards the tests script gRadio, let
// Frames pass and read what the radio was asked for.
class NetWireless : public m1test::M1NetTest {
 protected:
  void SetUp() override {
    M1NetTest::SetUp();
    // A fresh script also empties the logs of measured, scanned and asked requests, which the
    // tests compare from their beginning.
    gRadio = {};
    // An entry left at 0 ranks as busier than this 5, so putting 7 back to 0 makes it equal to the
    // others.
    gRadio.busy[7] = 5;  // channel 7 is the quietest
    gBeaconSize = 3;
    std::memcpy(gBeaconData, "\x11\x22\x33", 3);
    init_ = NetRecord(NET_KIND_WIRELESS);
    init_.wirelessGameId = kGgid;
    init_.serviceId = kService;
    init_.getBeaconData = BeaconData;
    init_.getBeaconSize = BeaconSize;
  }
  // Leaving takes frames: QJL_NetExit begins it, and the polls and the radio's replies must run
  // before the base fixture goes. A test that has already left finds no net system here and skips
  // this.
  void TearDown() override {
    if (QJL_NetGetSys()) {
      QJL_NetExit(nullptr);
      Frames(40);
    }
    M1NetTest::TearDown();
  }
  void Start() {
    QJL_NetInit(&init_, nullptr, nullptr);
    ASSERT_NE(QJL_NetGetSys(), nullptr);
    Frames(3);
    ASSERT_EQ(WH_GetSystemState(), WH_SYSSTATE_IDLE);
  }
  // Frames of the net layer, the radio answering after each.
  static void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) {
      QJL_NetMainWhileWaiting();
      wmscript::Run();
    }
  }
  // Reads through the net system, so it may be called only between Start and the end of an exit.
  static const NetDev *Dev() { return QJL_NetGetSys()->device; }
  // The defaults give a parent that is kept: this game, this service, one machine and so room for
  // another. The last address byte tells parents apart, and the payload's first byte 0xA0 marks
  // the game data.
  static romfix::Bytes Parent(u8 last, u8 service = kService, u8 machines = 1, size_t user = 112) {
    romfix::WirelessBeacon b;
    b.mac[5] = last;
    b.ggid = kGgid;
    b.service = service;
    b.machines = machines;
    b.userSize = user;
    b.payload = {0xA0, last};
    return romfix::WirelessParentDesc(b);
  }
  // A description with beacon byte `at` set and the check bytes made right.
  static romfix::Bytes Patched(romfix::Bytes d, size_t at, u8 v) {
    // The beacon starts at byte 80 of the description. Its first two bytes are the check bytes
    // over the 110 that follow, so `at` must be 2 or more or the new check bytes overwrite the
    // value. With `at` 5, d[85] changes.
    d[80 + at] = v;
    const u16 crc = romfix::CrcCcitt(&d[82], 110);
    d[80] = (u8)crc;
    d[81] = (u8)(crc >> 8);
    return d;
  }
  static u32 Kept() {
    u32 n = 0;
    for (u32 i = 0; i < WHPIPE_SLOTS; i++) n += NetWhpipe_GetBeaconData(i) != nullptr;
    return n;
  }
  // The parents must be set before the scan starts. They stay in the script afterwards, so later
  // scan requests hear them again and keep their slots fresh.
  void Hear(const std::vector<romfix::Bytes> &parents) {
    gRadio.parents = parents;
    QJL_NetStartScan();
    Frames(4);
  }
  QJL_NetInitParam init_{};
};

TEST_F(NetWireless, ParentMeasuresEveryAllowedChannelAndStartsOnTheQuietest) {
  Start();
  EXPECT_TRUE(Dev()->IsRunning());
  EXPECT_FALSE(Dev()->Init(13, QJL_NetGetSys(), nullptr, nullptr));  // a device exists
  QJL_NetStartServer();
  Frames(30);
  // One measurement for each allowed channel, in rising order, before the parent starts.
  EXPECT_EQ(gRadio.measured, (std::vector<u16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(WH_GetSystemState(), WH_SYSSTATE_DATASHARING);  // parent-centred 0: data sharing
  // The parent's beacon: check bytes, game id, service, the game's data.
  ASSERT_EQ(gRadio.parentInfo.size(), 112u);
  const u8 *b = gRadio.parentInfo.data();
  // The check bytes come low byte first and cover bytes 2 to 111, so the game id, service and game
  // data are all under them.
  EXPECT_EQ(b[0] | b[1] << 8, romfix::CrcCcitt(b + 2, 110));
  EXPECT_EQ(b[2] | b[3] << 8, kGgid);
  EXPECT_EQ(b[4], kService);
  EXPECT_EQ(std::memcmp(b + 8, "\x11\x22\x33", 3), 0);
  // Running, the beacon is re-sent every other frame with the machines counted.
  gRadio.gameInfo.clear();
  // Two frames meet a re-send that comes every other frame, whichever of the two it falls on. The
  // log was cleared first, so the size proves a new send.
  Frames(2);
  ASSERT_EQ(gRadio.gameInfo.size(), 112u);
  EXPECT_EQ(gRadio.gameInfo[6], 1);  // the parent itself
  wmscript::ChildNotice(WM_STATECODE_CONNECTED, 1);
  Frames(1);
  EXPECT_EQ(gRadio.gameInfo[6], 2);  // at once on a change
  // Bit 0 is the parent and bit 1 the child with id 1.
  EXPECT_EQ(WH_GetBitmap(), 3);
}

TEST_F(NetWireless, ChannelChoiceAndMeasurementErrors) {
  Start();
  EXPECT_EQ(WH_ChooseChannel(0), 0);
  // Bit n of the mask stands for channel n + 1, so bit 6 gives channel 7, and an empty mask gives
  // 0. With several bits set the choice may differ from call to call, so the loop below checks
  // membership and not order.
  EXPECT_EQ(WH_ChooseChannel(1u << 6), 7);
  for (int i = 0; i < 16; i++) {
    const u16 c = WH_ChooseChannel(1u << 0 | 1u << 6 | 1u << 12);
    EXPECT_TRUE(c == 1 || c == 7 || c == 13) << c;
  }
  struct Case {
    u16 allowed;
    s32 error;
  } cases[] = {{0x8000, WH_ERRCODE_NO_RADIO}, {0, WH_ERRCODE_NOT_ALLOWED_CHANNEL}};
  for (const Case &c : cases) {
    gRadio.allowed = c.allowed;
    EXPECT_FALSE(WH_StartMeasureChannel());
    EXPECT_EQ(WH_GetSystemState(), WH_SYSSTATE_ERROR);
    EXPECT_EQ(WH_GetLastError(), c.error);
    gRadio.allowed = 0x1FFF;
    // The error state is left by a reset, which is finished once the radio has answered, hence the
    // Run. The allowed mask goes back to 0x1FFF, channels 1 to 13, so the next case begins like
    // the first.
    WH_Reset();
    wmscript::Run();
    ASSERT_EQ(WH_GetSystemState(), WH_SYSSTATE_IDLE);
  }
}

TEST_F(NetWireless, EquallyBusyChannelsAreAllCandidates) {
  Start();
  gRadio.busy[7] = 0;
  gRadio.allowed = 1u << 0 | 1u << 6 | 1u << 12;
  ASSERT_TRUE(WH_StartMeasureChannel());
  // A single Run carries the measurement through all three channels, with no net frames between.
  // The result is then picked from the channels that tie.
  wmscript::Run();
  EXPECT_EQ(gRadio.measured, (std::vector<u16>{1, 7, 13}));
  EXPECT_EQ(WH_GetSystemState(), WH_SYSSTATE_MEASURECHANNEL);
  const u16 c = WH_GetMeasureChannel();
  EXPECT_TRUE(c == 1 || c == 7 || c == 13) << c;
}

TEST_F(NetWireless, ScanRequestsProbeTheNextAllowedChannel) {
  Start();
  gRadio.allowed = 1u << 0 | 1u << 6 | 1u << 12;
  QJL_NetStartScan();
  Frames(8);
  ASSERT_GE(gRadio.scanned.size(), 4u);
  const std::vector<u16> first(gRadio.scanned.begin(), gRadio.scanned.begin() + 4);
  // The log holds channel masks, not numbers. The first probe is channel 7, not 1; then come 13,
  // the wrap to 1, and 7 again.
  EXPECT_EQ(first, (std::vector<u16>{1u << 6, 1u << 12, 1u << 0, 1u << 6}));
}

TEST_F(NetWireless, OnlyWholeBeaconsOfThisGameAreKept) {
  Start();
  struct Case {
    const char *what;
    romfix::Bytes desc;
    bool kept;
  };
  romfix::WirelessBeacon bad;
  bad.ggid = kGgid;
  bad.service = kService;
  bad.badCrc = true;
  // Copied from the bad one with its check bytes made right, so that the game id is the one thing
  // wrong with it.
  romfix::WirelessBeacon other = bad;
  other.badCrc = false;
  other.ggid = kGgid + 1;
  // Each refused row breaks a single rule. The patched rows get correct check bytes again, so it
  // is the changed byte that refuses them and not the check.
  const Case cases[] = {
      {"a whole beacon", Parent(1), true},
      {"user part of 112 bytes", Parent(1, kService, 1, 112), true},
      {"user part of 113 bytes", Parent(1, kService, 1, 113), false},
      {"wrong check bytes", romfix::WirelessParentDesc(bad), false},
      {"another game", romfix::WirelessParentDesc(other), false},
      {"byte 5 set", Patched(Parent(1), 5, 1), false},
      {"entry closed", Patched(Parent(1), 7, 1), false},
      {"another service", Parent(1, kService + 1), false},
      {"no room", Parent(1, kService, 2), false},
  };
  for (const Case &c : cases) {
    // The rows share one net system, so each starts from idle with a closed device. A refused row
    // after a kept one expects 0, so the earlier parent must be gone from the slots by then.
    Dev()->Close(1, 0);
    Frames(4);
    ASSERT_EQ(WH_GetSystemState(), WH_SYSSTATE_IDLE) << c.what;
    Hear({c.desc});
    EXPECT_EQ(Kept(), c.kept ? 1u : 0u) << c.what;
    if (c.kept) {
      EXPECT_EQ(((const u8 *)Dev()->GetBeaconData(0))[0], 0xA0) << c.what;
    }
  }
  EXPECT_EQ(Dev()->GetBeaconData(16), nullptr);
  EXPECT_EQ(Dev()->GetBeaconMac(16), nullptr);
}

TEST_F(NetWireless, ServiceTwentyJoinsAFullParent) {
  init_.serviceId = WHPIPE_ANY_SERVICE;
  Start();
  // Two machines already, which the ordinary service refuses as "no room" in the table above.
  Hear({Parent(1, WHPIPE_ANY_SERVICE, 2)});
  EXPECT_EQ(Kept(), 1u);
}

TEST_F(NetWireless, SixteenSlotsThenTheOldestLapses) {
  Start();
  QJL_NetStartScan();
  // A scan result holds five descriptions: the parents come five a request.
  auto hearAll = [](u8 first, u8 last) {
    // From 1 to 16 the batches start at 1, 6, 11 and 16, the last holding one parent. From 13 to
    // 17 there is a single batch, so 17 is heard along with four parents that have slots.
    for (u8 at = first; at <= last; at = (u8)(at + 5)) {
      gRadio.parents.clear();
      for (u8 i = at; i <= last && i < at + 5; i++) gRadio.parents.push_back(Parent(i));
      Frames(2);
    }
  };
  hearAll(1, 16);
  EXPECT_EQ(Kept(), 16u);
  // The 17th waits while the others are heard again.
  hearAll(13, 17);
  EXPECT_EQ(Kept(), 16u);
  // The address is read without a null check, which holds because the line above found all sixteen
  // slots filled.
  for (u32 i = 0; i < 16; i++) ASSERT_NE(Dev()->GetBeaconMac(i)[5], 17);
  // Beacons not heard for 600 scanning frames free their slots.
  gRadio.parents = {};
  Frames(600);
  EXPECT_EQ(Kept(), 0u);
  hearAll(17, 17);
  EXPECT_EQ(Kept(), 1u);
}

TEST_F(NetWireless, BusyFinalizeAndAParentAloneSendNothing) {
  Start();
  QJL_NetStartServer();
  Frames(30);
  ASSERT_EQ(WH_GetSystemState(), WH_SYSSTATE_DATASHARING);
  gRadio.sent.clear();
  // A parent with no child has nobody to send to: the call is refused and nothing reaches the
  // radio.
  EXPECT_FALSE(WH_SendData("abcd", 4, nullptr));  // no child
  EXPECT_TRUE(gRadio.sent.empty());
  // A request under way: the finalisation waits and changes nothing.
  ASSERT_TRUE(WH_Reset());
  EXPECT_FALSE(WH_Finalize());
  EXPECT_EQ(WH_GetSystemState(), WH_SYSSTATE_BUSY);
  wmscript::Run();
  EXPECT_EQ(WH_GetSystemState(), WH_SYSSTATE_IDLE);
}

TEST_F(NetWireless, ParentKeepsItsFirstChannelUnlessToldToMeasureAgain) {
  Start();
  // With newChannel 1 the parent measures again, with 0 it takes the channel it had. An ASSERT
  // inside these lambdas leaves the lambda, not the test.
  auto startParent = [&](u32 newChannel) {
    ASSERT_TRUE(Dev()->StartParent(newChannel, nullptr));
    EXPECT_FALSE(Dev()->StartParent(newChannel, nullptr));  // a step is pending
    Frames(30);
    ASSERT_EQ(WH_GetSystemState(), WH_SYSSTATE_DATASHARING);
  };
  auto stop = [&] {
    ASSERT_TRUE(Dev()->Close(1, 0));
    Frames(6);
    ASSERT_EQ(WH_GetSystemState(), WH_SYSSTATE_IDLE);
  };
  startParent(1);
  EXPECT_EQ(gRadio.parentChannels.back(), 7);
  stop();
  // Channel 3 is now the quietest. The start with 0 still uses 7, and the next one with 1 moves to
  // 3.
  gRadio.busy[7] = 0;
  gRadio.busy[3] = 5;
  startParent(0);
  EXPECT_EQ(gRadio.parentChannels.back(), 7);
  stop();
  startParent(1);
  EXPECT_EQ(gRadio.parentChannels.back(), 3);
}

TEST_F(NetWireless, ALockedLinkStopsWhenTheMachinesFall) {
  Start();
  QJL_NetStartServer();
  Frames(30);
  wmscript::ChildNotice(WM_STATECODE_CONNECTED, 1);
  Dev()->SetDisconnectError(1);
  // The machines are passed as a bitmap: 3 is the parent with child 1, 1 the parent alone. With
  // the lock set, losing a bit stops the link and the device reports 20.
  NetWhpipe_Update(3);
  EXPECT_FALSE(NetWhpipe_IsStopped());
  NetWhpipe_Update(1);
  EXPECT_TRUE(NetWhpipe_IsStopped());
  EXPECT_EQ(Dev()->IsError(), 20);
}

TEST_F(NetWireless, DeviceErrorIsTwentyWhenALockedMemberLeaves) {
  Start();
  QJL_NetStartServer();
  Frames(30);
  wmscript::ChildNotice(WM_STATECODE_CONNECTED, 1);
  Frames(2);
  EXPECT_EQ(Dev()->IsError(), 0);
  // A send refused with the manager's "no data set" is no device error.
  gRadio.answer[WM_APIID_PORT_SEND].code = WM_ERRCODE_NO_DATASET;
  ASSERT_TRUE(WH_SendData("abcd", 4, nullptr));
  wmscript::Run();
  EXPECT_EQ(WH_GetLastError(), WM_ERRCODE_NO_DATASET);
  EXPECT_EQ(Dev()->IsError(), 0);
  Dev()->SetDisconnectError(1);
  // A frame passes with the lock set and both machines present before the child goes, so the loss
  // is seen by the net layer's own polls and not by a direct update.
  Frames(1);
  wmscript::ChildNotice(WM_STATECODE_DISCONNECTED, 1);
  Frames(1);
  EXPECT_TRUE(NetWhpipe_IsStopped());
  EXPECT_EQ(Dev()->IsError(), 20);
}

TEST_F(NetWireless, ChildJoinsTheHeardParent) {
  Start();
  Hear({Parent(9)});
  ASSERT_EQ(Kept(), 1u);
  u8 mac[6];
  // The address is copied out, so joining does not depend on the beacon slot staying filled.
  std::memcpy(mac, Dev()->GetBeaconMac(0), 6);
  QJL_NetStartAsChild(mac);
  Frames(12);
  EXPECT_EQ(WH_GetSystemState(), WH_SYSSTATE_DATASHARING);  // parent-centred 0: data sharing
  EXPECT_EQ(WH_GetAid(), 1);
  EXPECT_TRUE(Dev()->IsConnected());
}

TEST_F(NetWireless, SearchAlternatesScanAndParentOnOneOfThreeChannels) {
  // The search's waits and channel come from the game's generator.
  QJL_FrameWork frame{};
  // The work must be in place before the generator is seeded and as long as the search runs. It is
  // a local, so the pointer is cleared at the end, after the exit's frames.
  sWork = &frame;
  QJL_RandomInit();
  Start();
  ASSERT_TRUE(Dev()->StartSearch());
  u32 at = 0, scanFrom = 0, parentFrom = 0;
  size_t seen = 0;
  std::vector<u32> scans, parents;
  // The bound is ample: four rounds of the longest scan and parent spells take 4 * (99 + 211) =
  // 1240 frames.
  for (; at < 3000 && parents.size() < 4; at++) {
    Frames(1);
    for (; seen < gRadio.asked.size(); seen++) {
      const u16 id = gRadio.asked[seen];
      // A scan asks again for each probe, so only the first request since the last end marks its
      // start; 0 means no scan is open. A start at frame 5 and an end at frame 70 count as 65.
      if (id == WM_APIID_START_SCAN_EX && !scanFrom) scanFrom = at;
      if (id == WM_APIID_END_SCAN && scanFrom) scans.push_back(at - scanFrom), scanFrom = 0;
      if (id == WM_APIID_SET_P_PARAM) parentFrom = at;
      if (id == WM_APIID_END_MP && parentFrom) parents.push_back(at - parentFrom), parentFrom = 0;
    }
  }
  ASSERT_EQ(parents.size(), 4u);
  // Four parent spells have three scans between them, whichever of the two the search begins with.
  EXPECT_GE(scans.size(), 3u);
  for (u32 n : scans) EXPECT_TRUE(n >= 60 && n <= 99) << n;
  for (u32 n : parents) EXPECT_TRUE(n >= 60 && n <= 211) << n;
  for (u16 c : gRadio.parentChannels) EXPECT_TRUE(c == 1 || c == 7 || c == 13) << c;
  QJL_NetExit(nullptr);
  Frames(40);
  sWork = nullptr;
}

TEST_F(NetWireless, KindFiveListensAndTheEndFreesTheDevice) {
  init_.deviceKind = NET_KIND_WIRELESS2;
  Start();
  EXPECT_NE(std::find(gRadio.asked.begin(), gRadio.asked.end(), 0x100), gRadio.asked.end());
  // Both wireless kinds share one device table; the kind changes what is asked of the radio.
  EXPECT_EQ(Dev(), NetDevWireless_GetTable());
  QJL_NetExit(nullptr);
  Frames(40);
  EXPECT_EQ(QJL_NetGetSys(), nullptr);
  EXPECT_FALSE(NetWhpipe_IsInitialized());
  // After the exit the helper is fully stopped, not merely idle as after a close.
  EXPECT_EQ(WH_GetSystemState(), WH_SYSSTATE_STOP);
}

} // namespace net_wireless_test

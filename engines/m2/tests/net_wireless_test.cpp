// The wireless device, pipe and helper over a scripted radio: every request
// is answered when the case lets the radio run, so each state is reached by
// the frames' polls. Heard parents come from the kit's description writer.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "kit_gift_record.h"
#include "kit_net.h"
#include "kit_roster.h"
#include "m2_test.h"
#include "real_radio.h"
#include "m2/edition.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/halox_save.h"
#include "m2/heap.h"
#include "m2/medal_box.h"
#include "m2/mystery_net.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_layer.h"
#include "m2/net_whpipe.h"
#include "m2/ovl.h"
#include "m2/qms_data.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/wih.h"
#include "m2/wih_xnc.h"
#include "romfix/romfix.h"
#include "wm/wm.h"
#include "wm_radio.h"
#include "wm_radio_wraps.h"

namespace net_wireless_test {

using namespace QZ_NS;
using m2test::M2Test;

constexpr HeapID kNetHeap = 90;
constexpr u16 kGgid = 0x4A21;
constexpr u8 kService = 50;
// Enough frames for the measurement of 16 channels and the parent's start.
constexpr u32 kStartFrames = 40;

struct Seen {
  std::vector<s32> errors;
  u32 beaconBytes = 0;
  u8 payload[104] = {};
};
Seen gSeen;

void OnError(void *, s32 code, void *) { gSeen.errors.push_back(code); }
void *BeaconData(void *) { return gSeen.payload; }
u32 BeaconSize(void *) { return gSeen.beaconBytes; }

class NetWireless : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    QJL_HIDInit(0, 0);
    gRadio = {};
    gSeen = {};
    init.baseHeap = 1;
    init.netHeap = kNetHeap;
    init.maxConnect = 2;
    init.maxSendSize = 64;
    init.kind = NET_KIND_WIRELESS;
    init.gameCommandBase = kService;
    init.groupId = kGgid;
    init.onError = OnError;
    init.getBeaconData = BeaconData;
    init.getBeaconSize = BeaconSize;
  }
  void Start() {
    ASSERT_NE(QJL_NetInit(&init, nullptr, nullptr), 0);
    Frames(2);
    ASSERT_EQ(WH_GetSystemState(), WH_SYSSTATE_IDLE);
  }
  // Frames of the layer, the radio answering after each.
  void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) {
      NetDefine_Update();
      RunRadio();
    }
  }
  const NetDev *Dev() { return QJL_NetGetSys()->device; }
  void Hear(const std::vector<romfix::Bytes> &parents) {
    gRadio.parents = parents;
    ASSERT_TRUE(Dev()->StartScan(1, 0));
    Frames(3);
  }
  static u32 Heard() {
    u32 n = 0;
    for (u32 i = 0; i < WHPIPE_PARENTS; i++) n += NetWhpipe_GetBeaconData(i) != nullptr;
    return n;
  }
  static romfix::Bytes Parent(u8 last, u8 service = kService, u8 machines = 1, size_t user = 112) {
    m2kit::WirelessBeacon b;
    b.mac[5] = last;
    b.ggid = kGgid;
    b.service = service;
    b.machines = machines;
    b.userSize = user;
    b.payload = {0xA0, last};
    return m2kit::WirelessParentDesc(b);
  }
  QJL_NetInitData init;
};

TEST_F(NetWireless, DeviceReachesHelperAndParentStartsOnQuietChannel) {
  Start();
  EXPECT_TRUE(Dev()->IsRunning());
  EXPECT_TRUE(Dev()->IsIdle());
  EXPECT_EQ(Dev()->GetBeaconData(16), nullptr);
  EXPECT_EQ(Dev()->GetBeaconMac(16), nullptr);
  // A second Init while the record exists changes nothing.
  EXPECT_FALSE(Dev()->Init(kNetHeap, QJL_NetGetSys(), nullptr, nullptr));
  gSeen.beaconBytes = 4;
  ASSERT_TRUE(Dev()->StartParent(1, nullptr));
  EXPECT_FALSE(Dev()->StartParent(1, nullptr));  // a step is pending
  Frames(kStartFrames);
  EXPECT_EQ(WH_GetSystemState(), WH_SYSSTATE_DATASHARING);  // MP mode 0: data sharing
  EXPECT_EQ(WH_GetMeasureChannel(), 0u + 7u);
}

TEST_F(NetWireless, AParentTakesAJoiningChildsIdFromItsNotice) {
  Start();
  ASSERT_TRUE(Dev()->StartParent(1, nullptr));
  Frames(kStartFrames);
  ASSERT_NE(gRadio.parentNotices, nullptr);
  // The notice: the child's address at 10, its id at 16.
  auto notice = [](u16 state, u16 aid) {
    std::vector<u8> r = Record(WM_APIID_START_PARENT, WM_ERRCODE_SUCCESS);
    wm_set<u16>(r.data(), 8, state);
    const u8 mac[6] = {0x02, 0x09, 0xBF, 0x00, 0x00, 0x07};
    std::memcpy(r.data() + 10, mac, 6);
    wm_set<u16>(r.data(), 16, aid);
    gRadio.parentNotices(r.data());
  };
  notice(WM_STATECODE_CONNECTED, 1);
  EXPECT_EQ(WH_GetBitmap(), 3u);
  EXPECT_EQ(Dev()->GetConnectBits(), 3u);
  notice(WM_STATECODE_DISCONNECTED, 1);
  EXPECT_EQ(WH_GetBitmap(), 1u);
}

TEST_F(NetWireless, PeerVanishingMidConnectIsRecordedOnceAndFramesGoOn) {
  Start();
  gRadio.answer[WM_APIID_START_CONNECT] = {0, WM_STATECODE_DISCONNECTED};
  gRadio.parents = {Parent(1)};
  const u8 mac[6] = {2, 0, 0, 0, 0, 1};
  ASSERT_TRUE(Dev()->StartChild(0, mac, 0, 0, nullptr));
  Frames(10);
  EXPECT_EQ(WH_GetSystemState(), WH_SYSSTATE_ERROR);
  EXPECT_EQ(WH_GetLastError(), WH_ERRCODE_DISCONNECTED);
  ASSERT_EQ(gSeen.errors.size(), 1u);
  EXPECT_EQ(gSeen.errors[0], WH_ERRCODE_DISCONNECTED);
  EXPECT_NE(Dev()->IsError(), 0);
  Frames(30);
  EXPECT_EQ(gSeen.errors.size(), 1u);
  // Finalising from the error resets the helper back to idle.
  EXPECT_TRUE(Dev()->Disconnect(1, 0));
  Frames(5);
  EXPECT_EQ(WH_GetSystemState(), WH_SYSSTATE_IDLE);
}

TEST_F(NetWireless, FailedStartIsFatalAndStillPolled) {
  gRadio.answer[WM_APIID_INITIALIZE] = {WM_ERRCODE_FAILED, -1};
  ASSERT_NE(QJL_NetInit(&init, nullptr, nullptr), 0);
  Frames(5);
  EXPECT_EQ(WH_GetSystemState(), WH_SYSSTATE_FATAL);
  EXPECT_TRUE(Dev()->IsRunning());
  EXPECT_NE(Dev()->IsError(), 0);
  EXPECT_FALSE(Dev()->IsIdle());
}

TEST_F(NetWireless, StoppedPipeReportsTwentyAndHelperErrorFiveIsNone) {
  Start();
  EXPECT_EQ(Dev()->IsError(), 0);
  Dev()->SetDisconnectError(1);
  Frames(1);  // the lock takes the bitmap, and no child: the pipe stops
  EXPECT_EQ(Dev()->IsError(), 20);
}

TEST_F(NetWireless, HeardBeaconsAreCheckedWhole) {
  Start();
  struct Case {
    const char *what;
    romfix::Bytes desc;
    bool kept;
  };
  m2kit::WirelessBeacon crc;
  crc.ggid = kGgid;
  crc.service = kService;
  crc.badCrc = true;
  m2kit::WirelessBeacon group;
  group.ggid = kGgid + 1;
  group.service = kService;
  const Case cases[] = {
      {"a whole beacon", Parent(1), true},
      {"200 bytes", Parent(1, kService, 1, 200), false},
      {"8 bytes", Parent(1, kService, 1, 8), false},
      {"a bad check", m2kit::WirelessParentDesc(crc), false},
      {"another group", m2kit::WirelessParentDesc(group), false},
      {"another service", Parent(1, kService + 1), false},
      {"a full group", Parent(1, kService, 2), false},
  };
  for (const Case &c : cases) {
    NetWhpipe_ClearBeacons();
    Hear({c.desc});
    EXPECT_EQ(Heard(), c.kept ? 1u : 0u) << c.what;
    if (WH_GetSystemState() == WH_SYSSTATE_SCANNING) {
      WH_EndScan();
      Frames(3);
    }
  }
}

TEST_F(NetWireless, FullGroupIsAcceptedForServiceTwenty) {
  init.gameCommandBase = WHPIPE_ANY_SERVICE;
  init.isBeaconMatch = [](u32, u32) -> BOOL { return TRUE; };
  Start();
  Hear({Parent(1, kService, 2)});
  EXPECT_EQ(Heard(), 1u);
}

TEST_F(NetWireless, SeventeenthParentIsDroppedAndARepeatRefreshes) {
  Start();
  std::vector<romfix::Bytes> sixteen;
  for (u8 i = 1; i <= 5; i++) sixteen.push_back(Parent(i));
  Hear(sixteen);
  EXPECT_EQ(Heard(), 5u);
  // The scan buffer holds five descriptions: hear the rest in more scans.
  for (u8 first = 6; first <= 17; first += 5) {
    std::vector<romfix::Bytes> more;
    for (u8 i = first; i < first + 5 && i <= 17; i++) more.push_back(Parent(i));
    gRadio.parents = more;
    Frames(3);
  }
  EXPECT_EQ(Heard(), 16u);
  bool seventeenth = false;
  for (u32 i = 0; i < WHPIPE_PARENTS; i++)
    if (const u8 *mac = NetWhpipe_GetBeaconMac(i)) seventeenth |= mac[5] == 17;
  EXPECT_FALSE(seventeenth);
  gRadio.parents = {Parent(3)};
  Frames(3);
  EXPECT_EQ(Heard(), 16u);
}

TEST_F(NetWireless, EndAskedTwiceEndsOnce) {
  Start();
  EXPECT_TRUE(Dev()->End(nullptr));
  const size_t ends = std::count(gRadio.asked.begin(), gRadio.asked.end(), (u16)WM_APIID_END);
  EXPECT_EQ(ends, 1u);
  Frames(3);
  EXPECT_TRUE(Dev()->IsEnded());
  EXPECT_TRUE(Dev()->End(nullptr));  // no record: 1, nothing called
  EXPECT_EQ(std::count(gRadio.asked.begin(), gRadio.asked.end(), (u16)WM_APIID_END), 1);
}

// The game's own beacon and the beacons of passers-by through the pipe, with
// the game beacon system the game makes at start: what the beacon search
// will do (hand the pipe the record to send, the heard records to the log)
// is done here by the case.
GameBeacon gOwn;
void *OwnBeacon(void *) {
  GameBeaconSys_GetSendBeacon(&gOwn);
  return &gOwn;
}
u32 OwnBeaconSize(void *) { return GAME_BEACON_SIZE; }

constexpr u32 kOwnId = 0x00035678;
constexpr u8 kOwnCountry = 5, kOwnRegion = 6, kOwnView = 3;
const std::vector<u16> kOwnName = {0x121, 0x122, 0x123};
constexpr u16 kOwnSentence[4] = {2, 9, 0x58F, 0x123};  // codes 3 and 5 bits, two words
constexpr u8 kOwnMedal = 12;

class NetWirelessBeacons : public NetWireless {
 protected:
  void SetUp() override {
    NetWireless::SetUp();
    init.getBeaconData = OwnBeacon;
    init.getBeaconSize = OwnBeaconSize;
    sWork = &frame;
    MATH_InitRand32(&frame.lc, 1);
    gameData = StartGameData();
    PlayerInfo *player = GetGameDataPlayerInfo(gameData);
    std::vector<u16> name = kOwnName;
    name.push_back(QJL_StrBufGetTerminator());
    copyTrainerName(player, name.data());
    setIDAsUInt(player, kOwnId);
    PlayerInfo_SetUnionView(player, kOwnView);
    PlayerInfo_SetCountryAndProvince(player, kOwnCountry, kOwnRegion);
    SaveControl *save = GameData_GetSaveControl(gameData);
    const QMSData sentence = {kOwnSentence[0], kOwnSentence[1], {kOwnSentence[2], kOwnSentence[3]}};
    HaloxPhrases_Set(HaloxPhrases_GetBlock(save), 0, &sentence);
    MedalBox_SetLastMedal(SaveControl_GetMedalBox(save), kOwnMedal);
    GameBeaconSys_Create(0);
    GameBeaconSys_SetGameData(gameData);
  }
  // The own record as the kit writes it, before any news.
  m2kit::GameBeaconRecord OwnRecord() {
    m2kit::GameBeaconRecord r;
    r.trainerId = (u16)kOwnId;
    r.name = kOwnName;
    r.country = kOwnCountry;
    r.region = kOwnRegion;
    r.trainerView = kOwnView;
    r.version = kEditionId;
    r.haloxCode3 = (u8)kOwnSentence[0];
    r.haloxCode5 = (u8)kOwnSentence[1];
    r.haloxWords[0] = kOwnSentence[2];
    r.haloxWords[1] = kOwnSentence[3];
    r.lastMedal = kOwnMedal;
    r.zone = PlayerState_GetZoneID(GameData_GetPlayerState(gameData));
    r.mapZone = TownMap_GetMapZone(gameData, r.zone);
    return r;
  }
  // A pipe beacon: its header for this group and service, and the record.
  static void ExpectOnAir(const std::vector<u8> &beacon, const m2kit::GameBeaconRecord &r) {
    ASSERT_EQ(beacon.size(), (size_t)WHPIPE_BEACON_SIZE);
    EXPECT_EQ(beacon[0] | beacon[1] << 8, getCRC16(beacon.data() + 2, WHPIPE_BEACON_SIZE - 2));
    EXPECT_EQ(beacon[2] | beacon[3] << 8, kGgid);
    EXPECT_EQ(beacon[4], kService);
    const std::vector<u8> want = m2kit::GameBeaconBytes(r);
    const std::vector<u8> got(beacon.begin() + WHPIPE_HEADER_SIZE, beacon.begin() + WHPIPE_HEADER_SIZE + GAME_BEACON_SIZE);
    for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(got[i], want[i]) << "record byte " << i;
  }
  // What the beacon search does with the parents the pipe kept.
  static u32 DeliverHeard() {
    u32 logged = 0;
    for (u32 i = 0; i < WHPIPE_PARENTS; i++)
      if (const void *data = NetWhpipe_GetBeaconData(i)) {
        GameBeacon b;
        std::memcpy(&b, data, sizeof b);
        logged += GameBeaconSys_Receive(&b);
        NetWhpipe_ConsumeBeacon(i);
      }
    return logged;
  }
  void TearDown() override {
    SaveControl_Free();
    sWork = nullptr;
    NetWireless::TearDown();
  }
  QJL_FrameWork frame{};
  GameData *gameData = nullptr;
};

TEST_F(NetWirelessBeacons, OwnBeaconGoesOnAirAndFollowsTheBroadcast) {
  GameBeacon_BroadcastWildBattleStart(25);
  Start();
  ASSERT_TRUE(Dev()->StartParent(1, nullptr));
  Frames(kStartFrames);
  ASSERT_EQ(WH_GetSystemState(), WH_SYSSTATE_DATASHARING);
  m2kit::GameBeaconRecord r = OwnRecord();
  r.serial = 1;
  r.type = 2;
  r.subject = 25;
  r.recentKind = 0;
  r.recentValue = 25;
  ExpectOnAir(gRadio.parentInfo, r);

  // Trainer news replaces it, for the sequel editions only.
  GameBeacon_BroadcastTrainerBattleStart(300);
  gRadio.gameInfo.clear();
  GameBeaconSys_SendIfUpdated();
  r.receiverMask = 252;
  r.serial = 2;
  r.type = 6;
  r.payload = {300 & 0xFF, 300 >> 8};
  r.recentKind = 2;
  r.recentValue = 300;
  ExpectOnAir(gRadio.gameInfo, r);
  // Lower news is dropped: the frames' refresh keeps the trainer news on air.
  GameBeacon_BroadcastWildBattleStart(26);
  GameBeaconSys_SendIfUpdated();
  gRadio.gameInfo.clear();
  Frames(2);
  ExpectOnAir(gRadio.gameInfo, r);
}

TEST_F(NetWirelessBeacons, HeardGameBeaconReachesTheLogOnceByPriority) {
  Start();
  m2kit::GameBeaconRecord first;
  first.trainerId = 4321;
  first.serial = 1;
  first.type = 2;  // a wild battle
  first.subject = 25;
  m2kit::GameBeaconRecord second = first;
  second.receiverMask = 252;
  second.serial = 2;
  second.type = 6;  // a trainer battle, of higher priority
  second.payload = {44, 1};
  auto carrying = [](const m2kit::GameBeaconRecord &r) {
    m2kit::WirelessBeacon b;
    b.ggid = kGgid;
    b.service = kService;
    b.payload = m2kit::GameBeaconBytes(r);
    return m2kit::WirelessParentDesc(b);
  };
  Hear({carrying(first)});
  EXPECT_EQ(DeliverHeard(), 1u);
  // Heard again on the next scans: the same serial is not logged again.
  Frames(3);
  EXPECT_EQ(DeliverHeard(), 0u);
  gRadio.parents = {carrying(second)};
  Frames(3);
  EXPECT_EQ(DeliverHeard(), 1u);
  EXPECT_EQ(GameBeaconSys_GetReceiveCount(), 1u);
  const GameBeacon *logged = GameBeaconSys_GetLog(0, nullptr);
  ASSERT_NE(logged, nullptr);
  EXPECT_EQ(logged->trainerId, 4321);
  EXPECT_EQ(logged->type, 6);
  EXPECT_EQ(GameBeaconSys_GetLog(1, nullptr), nullptr);
}

} // namespace net_wireless_test

namespace net_wireless_test {

// The gift application's scan through its own steps: the network layer
// starts on the gift settings, the access-point helper is made, and what
// the radio hears reaches the beacon flags: the gift bit from a gift
// parent, an open station from its description. Ending the scan takes the
// helper away.
TEST_F(NetWireless, TheGiftScanFlagsAGiftParentAndTheStationsItHears) {
  m2kit::WirelessBeacon gift;
  gift.mac[5] = 9;
  gift.ggid = m2kit::kGiftGgid;
  gift.service = MYSTERY_NET_DELIVERY_KIND;
  gift.machines = 1;
  gift.userSize = 112;
  gift.payload = {0xA0, 9};
  gRadio.parents = {m2kit::WirelessParentDesc(gift), m2kit::StationDesc("cafe", false)};
  MysteryNet *net = MysteryNet_Create(nullptr, 0);
  MysteryNet_ChangeState(net, MYSTERY_NET_WIRELESS_START);
  constexpr u32 kBoth = (u32)MYSTERY_NET_BEACON_GIFT | (u32)WIHXNC_OPEN;
  u32 flags = 0;
  for (int i = 0; i < 300 && (flags & kBoth) != kBoth; i++) {
    MysteryNet_Main(net);
    Frames(1);
    flags |= MysteryNet_GetBeaconFlags(net);
  }
  EXPECT_EQ(MysteryNet_GetState(net), MYSTERY_NET_WIRELESS_READY);
  EXPECT_TRUE(flags & MYSTERY_NET_BEACON_GIFT) << std::hex << flags;
  EXPECT_TRUE(flags & WIHXNC_OPEN) << std::hex << flags;
  EXPECT_TRUE(flags & WIHXNC_RUNNING);
  MysteryNet_ChangeState(net, MYSTERY_NET_WIRELESS_END);
  for (int i = 0; i < 300 && MysteryNet_GetState(net) != MYSTERY_NET_IDLE; i++) {
    MysteryNet_Main(net);
    Frames(1);
  }
  EXPECT_EQ(MysteryNet_GetState(net), MYSTERY_NET_IDLE);
  EXPECT_EQ(WihXnc_GetStatus(nullptr), 0u) << "the helper went with the scan";
  MysteryNet_Delete(net);
}

} // namespace net_wireless_test

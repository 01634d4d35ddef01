// The wireless manager over the scripted radio: a parent's life from the
// channel measurement to the end, the children it takes or turns away, the
// scan's filter and channels, the child's connection, the port's receiver
// and the first error that stays. Heard parents come from the kit.
#include <cstring>
#include <vector>

#include "f_test.h"
#include "fkit.h"
#include "wm_script_wraps.h"
#include "f/comm_manager.h"
#include "f/comm_system.h"
#include "f/system.h"

namespace f_wireless_manager_test {

using namespace QZ_NS;
using wmscript::gRadio;
using Bytes = std::vector<u8>;

std::vector<u16> gScanChannels;
u32 gScanReports;
u32 gTerminates;

}  // namespace f_wireless_manager_test

// The single-channel scan hears the radio's parents in turn, one a channel;
// the radio's end is taken at once.
extern "C" {
u16 __real_WM_StartScan(WMCallbackFunc, const void *);
int __real_WVR_TerminateAsync(WVRCallbackFunc, void *);
u16 __wrap_WM_StartScan(WMCallbackFunc cb, const void *param) {
  using namespace f_wireless_manager_test;
  if (wmscript::gRealRadio) return __real_WM_StartScan(cb, param);
  gScanChannels.push_back(wm_get<u16>(param, 8));
  const bool heard = !gRadio.parents.empty();
  const u16 r = wmscript::Take(WM_APIID_START_SCAN, cb, 8,
                               heard ? WM_STATECODE_PARENT_FOUND : WM_STATECODE_PARENT_NOT_FOUND);
  if (r == WM_ERRCODE_OPERATING && heard) {
    const Bytes &p = gRadio.parents[gScanReports++ % gRadio.parents.size()];
    std::memcpy(wm_ptr(param, 0), p.data(), WM_BSS_DESC_SIZE);
  }
  return r;
}
int __wrap_WVR_TerminateAsync(WVRCallbackFunc cb, void *arg) {
  if (wmscript::gRealRadio) return __real_WVR_TerminateAsync(cb, arg);
  f_wireless_manager_test::gTerminates++;
  if (cb) cb(arg, 0);
  return 1;
}
}

namespace f_wireless_manager_test {

constexpr u32 kGgid = 0x333;

struct Heard {
  std::vector<std::pair<u32, u8>> ggids;
  std::vector<Bytes> parents;
  std::vector<std::pair<u16, Bytes>> received;
  std::vector<u16> left;
};
Heard gHeard;

void OnGgid(u32 ggid, u8 value) { gHeard.ggids.push_back({ggid, value}); }
void OnParent(const void *desc) { gHeard.parents.emplace_back((const u8 *)desc, (const u8 *)desc + WM_BSS_DESC_SIZE); }
void OnReceive(u16 aid, const u8 *data, u16 size) { gHeard.received.push_back({aid, Bytes(data, data + size)}); }
void OnLeft(u16 aid) { gHeard.left.push_back(aid); }

bool Asked(u16 id) {
  for (u16 a : gRadio.asked)
    if (a == id) return true;
  return false;
}

class WirelessManagerTest : public ftest::FTest {
 protected:
  void SetUp() override {
    FTest::SetUp();
    Clear();
    block_.assign(WirelessManager_GetHeapSize(), 0);
  }
  void TearDown() override {
    Clear();
    FTest::TearDown();
  }
  static void Clear() {
    gRadio = {};
    gRadio.busy[7] = 5;
    gScanChannels.clear();
    gScanReports = 0;
    gTerminates = 0;
    gHeard = {};
  }
  void Init() {
    ASSERT_TRUE(WirelessManager_Initialize(block_.data(), 1));
    EXPECT_TRUE(WirelessManager_IsBusy());
    wmscript::Run();
    ASSERT_TRUE(WirelessManager_IsIdle());
    WirelessManager_SetParentParamGGID(kGgid);
  }
  // What a running parent hears of child `aid`, whose SSID names comm type
  // `type` and, with `tag`, the engine's tag.
  static void ChildNotice(u16 code, u16 aid, u8 type, bool tag = true) {
    Bytes r = wmscript::Record(WM_APIID_START_PARENT, WM_ERRCODE_SUCCESS);
    wm_set<u16>(r.data(), 8, code);
    wm_set<u16>(r.data(), 16, aid);
    r[20] = type;
    if (tag) r[21] = 'D';
    ASSERT_NE(gRadio.parentNotices, nullptr);
    gRadio.parentNotices(r.data());
  }
  Bytes block_;
};

// Measured, the quietest channel is the parent's; it starts with its
// beacon, counts the beacons sent, takes a child of its comm type with the
// tag and turns away the others, hears a child leave, then leaves its
// connection and ends the wireless layer.
TEST_F(WirelessManagerTest, AParentLivesFromTheMeasurementToTheEnd) {
  Init();
  ASSERT_TRUE(WirelessManager_StartMeasureChannel());
  wmscript::Run();
  EXPECT_EQ(gRadio.measured, (std::vector<u16>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(WirelessManager_GetMeasureChannel(), 7);
  EXPECT_TRUE(WirelessManager_IsIdle());

  const u8 info[92] = {1, 2, 3, 4, 1};
  WirelessManager_SetParentParamGameInfoAndLength(info, sizeof info);
  WirelessManager_SetDisconnectCallback(OnLeft);
  ASSERT_TRUE(WirelessManager_ConnectServer(0, 5, 7, 4, 200, TRUE));
  EXPECT_TRUE(WirelessManager_IsBusy());
  wmscript::Run();
  EXPECT_EQ(gRadio.parentChannels, std::vector<u16>{7});
  EXPECT_EQ(gRadio.parentInfo, Bytes(info, info + sizeof info));
  EXPECT_TRUE(Asked(WM_APIID_START_PARENT) && Asked(WM_APIID_START_MP));
  EXPECT_FALSE(WirelessManager_IsBusy() || WirelessManager_IsIdle() || WirelessManager_IsError());

  WirelessManager_ResetBeaconSentCount();
  for (int i = 0; i < 5; i++) ChildNotice(WM_STATECODE_BEACON_SENT, 0, 0);
  EXPECT_FALSE(WirelessManager_ServerSentAllBeacons());
  ChildNotice(WM_STATECODE_BEACON_SENT, 0, 0);
  EXPECT_TRUE(WirelessManager_ServerSentAllBeacons());

  const struct {
    u8 type;
    bool tag;
    u8 pause;
    bool refused;
  } children[] = {{1, true, 0, false}, {2, true, 0, true}, {1, false, 0, true}, {1, true, 1, true}};
  for (const auto &c : children) {
    gRadio.asked.clear();
    WirelessManager_SetPauseConnection(c.pause);
    ChildNotice(WM_STATECODE_CONNECTED, 1, c.type, c.tag);
    EXPECT_EQ(Asked(WM_APIID_DISCONNECT), c.refused) << (int)c.type << c.tag << (int)c.pause;
  }
  WirelessManager_SetPauseConnection(0);
  ChildNotice(WM_STATECODE_DISCONNECTED, 1, 0);
  EXPECT_EQ(gHeard.left, std::vector<u16>{1});

  WirelessManager_Finalize();
  EXPECT_TRUE(WirelessManager_IsBusy());
  wmscript::Run();
  EXPECT_TRUE(Asked(WM_APIID_END_MP) && Asked(WM_APIID_END_PARENT));
  EXPECT_TRUE(WirelessManager_IsIdle());
  ASSERT_TRUE(WirelessManager_End());
  wmscript::Run();
  EXPECT_FALSE(WirelessManager_IsIdle() || WirelessManager_IsBusy() || WirelessManager_IsError());
  EXPECT_EQ(gTerminates, 1u);
}

// Every channel as quiet as the next: the choice is one of them; of two
// equally quiet ones, one of those two.
TEST_F(WirelessManagerTest, TheChoiceIsAmongTheQuietestChannels) {
  Init();
  for (u16 c = 1; c <= 13; c++) gRadio.busy[c] = 3;
  ASSERT_TRUE(WirelessManager_StartMeasureChannel());
  wmscript::Run();
  const u16 any = WirelessManager_GetMeasureChannel();
  EXPECT_GE(any, 1);
  EXPECT_LE(any, 13);
  for (u16 c = 1; c <= 13; c++) gRadio.busy[c] = c == 4 || c == 11 ? 2 : 9;
  ASSERT_TRUE(WirelessManager_StartMeasureChannel());
  wmscript::Run();
  const u16 two = WirelessManager_GetMeasureChannel();
  EXPECT_TRUE(two == 4 || two == 11) << two;
}

// No channel allowed: error 22, which the step's later failure does not
// overwrite while the manager is in error; after a reset the next failure
// writes its own code.
TEST_F(WirelessManagerTest, TheFirstErrorStaysUntilTheNextStart) {
  Init();
  gRadio.allowed = 0;
  EXPECT_FALSE(WirelessManager_StartMeasureChannel());
  EXPECT_TRUE(WirelessManager_IsError());
  EXPECT_EQ(WirelessManager_GetErrorCode(), 22);  // not the measurement's own 24 that follows
  WirelessManager_Reset();
  wmscript::Run();
  ASSERT_TRUE(WirelessManager_IsIdle());
  gRadio.allowed = 0x8000;
  EXPECT_FALSE(WirelessManager_StartMeasureChannel());
  EXPECT_EQ(WirelessManager_GetErrorCode(), 3);
}

// Every parent with game info of eight bytes or more goes to the GGID
// callback with its comm type; only one of the own GGID that takes entries
// and is no download-play parent is found.
TEST_F(WirelessManagerTest, TheScanFindsOnlyParentsOfTheOwnGroupThatTakeEntries) {
  const struct {
    const char *what;
    u32 ggid;
    u8 attribute;
    u16 infoLength;
    bool reported, found;
  } cases[] = {
      {"own group", kGgid, 1, 108, true, true},
      {"other group", 0x444, 1, 108, true, false},
      {"entries closed", kGgid, 0, 108, true, false},
      {"download play", kGgid, 3, 108, true, false},
      {"short game info", kGgid, 1, 7, false, false},
      {"eight bytes", kGgid, 1, 8, true, true},
  };
  for (const auto &c : cases) {
    Clear();
    block_.assign(WirelessManager_GetHeapSize(), 0);
    Init();
    fkit::KitParent p;
    p.ggid = c.ggid, p.attribute = c.attribute, p.infoLength = c.infoLength, p.commType = 9;
    gRadio.parents = {fkit::KitParentDesc(p)};
    WirelessManager_SetGGIDScanCallback(OnGgid);
    ASSERT_TRUE(WirelessManager_ConnectClientScanCallback(OnParent, nullptr, 0)) << c.what;
    EXPECT_TRUE(WirelessManager_IsScanning());
    wmscript::Run(1);
    EXPECT_EQ(gHeard.ggids.size(), c.reported ? 1u : 0u) << c.what;
    if (c.reported) {
      EXPECT_EQ(gHeard.ggids[0], (std::pair<u32, u8>{c.ggid, 9})) << c.what;
    }
    ASSERT_EQ(gHeard.parents.size(), c.found ? 1u : 0u) << c.what;
    if (c.found) {
      EXPECT_EQ(gHeard.parents[0], gRadio.parents[0]) << c.what;
    }
    EXPECT_TRUE(WirelessManager_IsScanning()) << c.what;
  }
}

// Without a fixed channel the scan goes round the allowed ones from the
// lowest; with one it stays there; stopped, it ends at its next report.
TEST_F(WirelessManagerTest, TheScanGoesRoundTheChannelsUntilStopped) {
  Init();
  gRadio.allowed = 0x0015;  // channels 1, 3 and 5
  ASSERT_TRUE(WirelessManager_ConnectClientScanCallback(OnParent, nullptr, 0));
  wmscript::Run(4);
  EXPECT_EQ(gScanChannels, (std::vector<u16>{1, 3, 5, 1, 3}));
  EXPECT_TRUE(WirelessManager_StopScan());
  EXPECT_FALSE(WirelessManager_StopScan());
  wmscript::Run();
  EXPECT_TRUE(Asked(WM_APIID_END_SCAN));
  EXPECT_TRUE(WirelessManager_IsIdle());

  gScanChannels.clear();
  ASSERT_TRUE(WirelessManager_ConnectClientScanCallback(OnParent, nullptr, 9));
  wmscript::Run(3);
  EXPECT_EQ(gScanChannels, (std::vector<u16>{9, 9, 9, 9}));
}

// A child connects to the parent it was given, or to the first matching
// one the automatic scan hears; one that refuses its own connection is in
// error with code 20, as is one its parent drops.
TEST_F(WirelessManagerTest, AChildConnectsAndLosesItsParent) {
  fkit::KitParent other, own;
  other.ggid = 0x444;
  const Bytes otherDesc = fkit::KitParentDesc(other), ownDesc = fkit::KitParentDesc(own);

  Init();
  ASSERT_TRUE(WirelessManager_ConnectClient(1, ownDesc.data()));
  wmscript::Run();
  EXPECT_TRUE(Asked(WM_APIID_START_CONNECT) && Asked(WM_APIID_START_MP));
  EXPECT_FALSE(WirelessManager_IsBusy() || WirelessManager_IsIdle() || WirelessManager_IsError());
  WirelessManager_Finalize();
  wmscript::Run();
  EXPECT_TRUE(Asked(WM_APIID_DISCONNECT));
  EXPECT_TRUE(WirelessManager_IsIdle());

  gRadio.asked.clear();
  gRadio.parents = {otherDesc, ownDesc};
  ASSERT_TRUE(WirelessManager_ConnectClientAuto(1, own.bssid, 0));
  wmscript::Run();
  EXPECT_EQ(gScanChannels.size(), 2u);
  EXPECT_TRUE(Asked(WM_APIID_END_SCAN) && Asked(WM_APIID_START_CONNECT) && Asked(WM_APIID_START_MP));
  EXPECT_FALSE(WirelessManager_IsBusy() || WirelessManager_IsIdle() || WirelessManager_IsError());

  Clear();
  block_.assign(WirelessManager_GetHeapSize(), 0);
  Init();
  WirelessManager_SetPauseClientConnection(1);
  ASSERT_TRUE(WirelessManager_ConnectClient(1, ownDesc.data()));
  wmscript::Run();
  EXPECT_TRUE(WirelessManager_IsError());
  EXPECT_EQ(WirelessManager_GetErrorCode(), 20);
  EXPECT_FALSE(Asked(WM_APIID_START_MP));

  Clear();
  block_.assign(WirelessManager_GetHeapSize(), 0);
  Init();
  gRadio.answer[WM_APIID_START_CONNECT].state = WM_STATECODE_DISCONNECTED;
  ASSERT_TRUE(WirelessManager_ConnectClient(1, ownDesc.data()));
  wmscript::Run();
  EXPECT_TRUE(WirelessManager_IsError());
  EXPECT_EQ(WirelessManager_GetErrorCode(), 20);
  EXPECT_FALSE(WirelessManager_ConnectClient(0, ownDesc.data()));
}

// The port's messages reach the receive function with their sender; a
// departure reaches it without data.
TEST_F(WirelessManagerTest, ThePortsMessagesReachTheReceiver) {
  Init();
  WirelessManager_SetRecvFunction(OnReceive, COMM_WM_PORT);
  const Bytes packet = {1, 2, 3, 4, 5};
  wmscript::Receive(3, packet);
  Bytes notice(WM_PORT_NOTICE_SIZE, 0);
  wm_set<u16>(notice.data(), WM_PN_STATE, WM_STATECODE_DISCONNECTED);
  wm_set<u16>(notice.data(), WM_PN_AID, 2);
  gRadio.port(notice.data());
  ASSERT_EQ(gHeard.received.size(), 2u);
  EXPECT_EQ(gHeard.received[0], (std::pair<u16, Bytes>{3, packet}));
  EXPECT_EQ(gHeard.received[1], (std::pair<u16, Bytes>{2, Bytes()}));
}

// The radio's driver keeps the console awake from its start until its
// stop has been answered.
TEST_F(WirelessManagerTest, TheDriverKeepsTheConsoleAwakeWhileTheRadioRuns) {
  EXPECT_FALSE(WirelessDriver_Initialized());
  EXPECT_TRUE(WirelessDriver_Init());
  EXPECT_TRUE(WirelessDriver_IsReady());
  EXPECT_TRUE(gSystem.sleepLock & 4);
  WirelessDriver_Shutdown();
  EXPECT_FALSE(WirelessDriver_Initialized());
  EXPECT_FALSE(gSystem.sleepLock & 4);
}

}  // namespace f_wireless_manager_test

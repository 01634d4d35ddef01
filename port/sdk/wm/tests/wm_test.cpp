// The wireless manager against the radio side in this process: the calls'
// checks, the radio states, result dispatch and port notices, data sharing
// and the utilities. No host is started, so the link knows no parent.
#include <SDL.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "os/os_thread.h"
#include "host/host_services.h"
#include "hw/sim_hw.h"
#include "frontend/sim_net.h"
#include "hw/sim_pxi.h"
#include "sim7/wmsp.h"
#include "testsupport/capture.h"
#include "wm/wm.h"
#include "peer/wm_harness.h"

namespace {

std::mutex m;
std::condition_variable cv;
std::vector<std::vector<u8>> results;  // copies of every record a callback saw
u16 aidInEndCallback = 0xFFFF;
u16 initInEndCallback;

void Keep(void *arg) {
  std::lock_guard<std::mutex> g(m);
  results.emplace_back((const u8 *)arg, (const u8 *)arg + WM_RESULT_SIZE);
  cv.notify_all();
}

void KeepNotice(void *arg) {
  std::lock_guard<std::mutex> g(m);
  results.emplace_back((const u8 *)arg, (const u8 *)arg + WM_PORT_NOTICE_SIZE);
  results.back().resize(WM_RESULT_SIZE);
  cv.notify_all();
}

void OnEnd(void *arg) {
  aidInEndCallback = WM_GetAID();
  initInEndCallback = WMi_CheckInitialized();
  Keep(arg);
}

size_t Mark() {
  std::lock_guard<std::mutex> g(m);
  return results.size();
}

// The first record with `id` (and `state` at `stateOff`, when given) after `from`.
std::vector<u8> Wait(size_t from, u16 id, int state = -1, u32 stateOff = 8, int ms = 2000) {
  std::vector<u8> found;
  std::unique_lock<std::mutex> g(m);
  cv.wait_for(g, std::chrono::milliseconds(ms), [&] {
    for (size_t i = from; i < results.size(); i++)
      if (wm_get<u16>(results[i].data(), 0) == id && (state < 0 || wm_get<u16>(results[i].data(), stateOff) == state)) {
        found = results[i];
        return true;
      }
    return false;
  });
  return found;
}

u16 Code(const std::vector<u8> &r) { return r.empty() ? 0xFFFF : wm_get<u16>(r.data(), 2); }
u16 At(const std::vector<u8> &r, u32 off) { return r.empty() ? 0xFFFF : wm_get<u16>(r.data(), off); }

alignas(32) u8 work[WM_SYSTEM_BUF_SIZE + 32];

void BringUpOnce() {
  static bool once = [] {
    wmpeer::BringUpLocal();
    SIM_Net_Init();
    return true;
  }();
  (void)once;
}

u8 *St() { return (u8 *)WMi_GetStatusAddress(); }

class Wm : public ::testing::Test {
 protected:
  void SetUp() override {
    BringUpOnce();
    const size_t from = Mark();
    ASSERT_EQ(WM_Initialize(work, Keep, 0), WM_ERRCODE_OPERATING);
    ASSERT_EQ(Code(Wait(from, WM_APIID_INITIALIZE)), 0);
    ASSERT_EQ(wm_get<u16>(St(), WM_ST_STATE), WM_STATE_IDLE);
    // Every case starts with all command buffers free.
    RequestsDone();
  }
  void TearDown() override {
    if (WMi_CheckInitialized() == 0) {
      size_t from = Mark();
      if (WM_Reset(Keep) == WM_ERRCODE_OPERATING) Wait(from, WM_APIID_RESET);
      from = Mark();
      if (WM_End(OnEnd) == WM_ERRCODE_OPERATING) Wait(from, WM_APIID_END);
      EXPECT_NE(WMi_CheckInitialized(), 0);
    }
    // Before the next case clears the work.
    RequestsDone();
  }
  // The request thread marks a buffer free after the request's result, so a
  // result seen does not yet mean its buffer is back: wait for that.
  static void RequestsDone() {
    for (int i = 0; i < 5000 && __atomic_load_n(&SIM_wmRequestsPending, __ATOMIC_ACQUIRE) > 0; i++) SDL_Delay(1);
  }
  // A request and its first result.
  template <class F>
  std::vector<u8> Do(u16 id, F call, int state = -1, u32 stateOff = 8) {
    const size_t from = Mark();
    EXPECT_EQ(call(), WM_ERRCODE_OPERATING) << "request " << id;
    return Wait(from, id, state, stateOff);
  }
  void Parent() {
    static u8 pp[WM_PARENT_PARAM_SIZE];
    std::memset(pp, 0, sizeof pp);
    wm_set<u16>(pp, WM_PP_MAX_ENTRY, 4);
    wm_set<u16>(pp, WM_PP_ENTRY, 1);
    ASSERT_EQ(Code(Do(WM_APIID_SET_P_PARAM, [] { return WM_SetParentParameter(Keep, pp); })), 0);
    ASSERT_EQ(Code(Do(WM_APIID_START_PARENT, [] { return WM_StartParent(Keep); })), 0);
    ASSERT_EQ(wm_get<u16>(St(), WM_ST_STATE), WM_STATE_PARENT);
  }
  // A child joins through the link's indication, as the network thread gives it.
  void ChildJoins(u16 aid) {
    const size_t from = Mark();
    static const u8 ssid[24] = {'s', 's', 'i', 'd'};
    SIM_NetIndication ind = {SIM_NET_IND_JOIN, aid, 0, 0, ssid, 24, 0};
    WMSP_Indicate(&ind);
    const std::vector<u8> r = Wait(from, WM_APIID_START_PARENT, WM_STATECODE_CONNECTED);
    ASSERT_EQ(At(r, 16), aid);
    EXPECT_EQ(0, std::memcmp(r.data() + 20, ssid, 24));
    ASSERT_TRUE(WaitUntilConnected(aid));
  }
  static bool WaitUntilConnected(u16 aid) {
    for (int i = 0; i < 1000 && !(WM_GetConnectedAIDs() & (1u << aid)); i++) SDL_Delay(1);
    return (WM_GetConnectedAIDs() & (1u << aid)) != 0;
  }
  void StartMP() {
    static u16 recv[256], send[256];
    const std::vector<u8> r =
        Do(WM_APIID_START_MP, [] { return WM_StartMP(Keep, recv, sizeof recv, send, sizeof send, 1); });
    ASSERT_EQ(Code(r), 0);
    EXPECT_EQ(At(r, 4), WM_STATECODE_MP_START);
  }
};

TEST(WmInit, TheLibraryChecksItsWorkArea) {
  BringUpOnce();
  EXPECT_EQ(WM_GetAllowedChannel(), 0x8000);
  EXPECT_EQ(WM_Init(nullptr, 0), WM_ERRCODE_INVALID_PARAM);
  EXPECT_EQ(WM_Init(work + 8, 0), WM_ERRCODE_INVALID_PARAM);
  EXPECT_EQ(WM_Init(work, 4), WM_ERRCODE_INVALID_PARAM);
  EXPECT_EQ(WM_Reset(Keep), WM_ERRCODE_ILLEGAL_STATE);
  ASSERT_EQ(WM_Init(work, 3), WM_ERRCODE_SUCCESS);
  EXPECT_EQ(WM_Init(work, 3), WM_ERRCODE_ILLEGAL_STATE);
  EXPECT_EQ(WM_GetAllowedChannel(), 0x1FFF);
  EXPECT_EQ(WM_Finish(), WM_ERRCODE_SUCCESS);  // the radio state is 0
  EXPECT_EQ(WM_Finish(), WM_ERRCODE_ILLEGAL_STATE);
}

TEST_F(Wm, EachCallChecksItsArguments) {
  static u8 pp[WM_PARENT_PARAM_SIZE];
  auto param = [](u16 parentMax, u16 childMax, u16 ks) {
    std::memset(pp, 0, sizeof pp);
    wm_set<u16>(pp, WM_PP_PARENT_MAX, parentMax);
    wm_set<u16>(pp, WM_PP_CHILD_MAX, childMax);
    wm_set<u16>(pp, WM_PP_KS, ks);
    const size_t from = Mark();
    const u16 rc = WM_SetParentParameter(Keep, pp);
    if (rc == WM_ERRCODE_OPERATING) Wait(from, WM_APIID_SET_P_PARAM);  // the radio side has read them
    return rc;
  };
  static u8 buf[WM_BSS_DESC_SIZE];
  static u8 sp[32];
  auto scan = [](u16 channel) {
    wm_set<void *>(sp, 0, buf);
    wm_set<u16>(sp, 8, channel);
    const size_t from = Mark();
    const u16 rc = WM_StartScan(Keep, sp);
    if (rc == WM_ERRCODE_OPERATING) Wait(from, WM_APIID_START_SCAN);
    return rc;
  };
  struct Case {
    const char *what;
    u16 got, want;
  } cases[] = {
      {"parent size 470 with key exchange", param(470, 0, 1), WM_ERRCODE_OPERATING},
      {"parent size 471 with key exchange", param(471, 0, 1), WM_ERRCODE_INVALID_PARAM},
      {"child size 506 with key exchange", param(0, 506, 1), WM_ERRCODE_OPERATING},
      {"child size 507 with key exchange", param(0, 507, 1), WM_ERRCODE_INVALID_PARAM},
      {"parent size 512", param(512, 512, 0), WM_ERRCODE_OPERATING},
      {"parent size 513", param(513, 0, 0), WM_ERRCODE_INVALID_PARAM},
      {"no parameters", WM_SetParentParameter(Keep, nullptr), WM_ERRCODE_INVALID_PARAM},
      {"scan channel 14", scan(14), WM_ERRCODE_OPERATING},
      {"scan channel 15", scan(15), WM_ERRCODE_INVALID_PARAM},
      {"scan channel 0", scan(0), WM_ERRCODE_INVALID_PARAM},
      {"game information outside a parent", WM_SetGameInfo(Keep, (const u16 *)buf, 8, 1, 1, 1),
       WM_ERRCODE_ILLEGAL_STATE},
      {"disconnect outside a session", WM_Disconnect(Keep, 0), WM_ERRCODE_ILLEGAL_STATE},
      {"end parent while idle", WM_EndParent(Keep), WM_ERRCODE_ILLEGAL_STATE},
      {"WEP mode 4", WM_SetWEPKey(Keep, 4, nullptr), WM_ERRCODE_INVALID_PARAM},
      {"WEP mode 1 without a key", WM_SetWEPKey(Keep, 1, nullptr), WM_ERRCODE_INVALID_PARAM},
      {"beacon indication 2", WM_SetBeaconIndication(Keep, 2), WM_ERRCODE_INVALID_PARAM},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // The scan left state 5: back to idle for the parent checks.
  ASSERT_EQ(Code(Do(WM_APIID_END_SCAN, [] { return WM_EndScan(Keep); })), 0);
  Parent();
  static u16 info[64];
  EXPECT_EQ(WM_SetGameInfo(Keep, info, 113, 1, 1, 1), WM_ERRCODE_INVALID_PARAM);
  EXPECT_EQ(Code(Do(WM_APIID_SET_GAMEINFO, [] { return WM_SetGameInfo(Keep, info, 112, 0x77, 9, 0x0D); })), 0);
  EXPECT_EQ(wm_get<u32>(St(), WM_ST_PP_GGID), 0x77u);
  EXPECT_EQ(wm_get<u16>(St(), WM_ST_PP_ENTRY), 1);
  EXPECT_EQ(wm_get<u16>(St(), WM_ST_PP_MB), 0);
  EXPECT_EQ(wm_get<u16>(St(), WM_ST_PP_KS), 1);
  EXPECT_EQ(wm_get<u16>(St(), WM_ST_PP_CS), 1);
  EXPECT_EQ(WM_Disconnect(Keep, 0), WM_ERRCODE_INVALID_PARAM);
  EXPECT_EQ(WM_Disconnect(Keep, 3), WM_ERRCODE_NO_CHILD);
  EXPECT_EQ(WM_DisconnectChildren(Keep, 1), WM_ERRCODE_NO_CHILD);
  static u8 data[WM_SIZE_MP_DATA_MAX + 1];
  EXPECT_EQ(WM_SetMPDataToPortEx(nullptr, nullptr, data, 4, 2, 3, 1), WM_ERRCODE_ILLEGAL_STATE);
  static u16 recv[64], send[64];
  EXPECT_EQ(WM_StartMP(Keep, recv, 96, send, 64, 1), WM_ERRCODE_INVALID_PARAM);
  EXPECT_EQ(WM_StartMP(Keep, recv, 128, send, 48, 1), WM_ERRCODE_INVALID_PARAM);
}

TEST_F(Wm, AnEleventhRequestFindsNoCommandBufferAndTheFrameStepAnswersAll) {
  SIM_PxiWmHoldOn();  // the first call only starts holding the words
  for (int i = 0; i < 10; i++) EXPECT_EQ(WM_SetLifeTime(Keep, 1, 2, 3, 4), WM_ERRCODE_OPERATING) << i;
  EXPECT_EQ(WM_SetLifeTime(Keep, 1, 2, 3, 4), WM_ERRCODE_FIFO_ERROR);
  // Within one frame: the request is handled and its callback has run
  // before the step returns.
  const size_t from = Mark();
  EXPECT_EQ(WM_MeasureChannel(Keep, 0, 0, 7, 10), WM_ERRCODE_FIFO_ERROR);
  SIM_WmStep();
  EXPECT_EQ(WM_MeasureChannel(Keep, 0, 0, 7, 10), WM_ERRCODE_OPERATING);
  SIM_WmStep();
  {
    std::lock_guard<std::mutex> g(m);
    ASSERT_EQ(results.size(), from + 1);  // no result for the life times
    EXPECT_EQ(wm_get<u16>(results.back().data(), 0), WM_APIID_MEASURE_CHANNEL);
    EXPECT_EQ(wm_get<u16>(results.back().data(), 8), 7);
  }
  SIM_PxiWmHoldOffForTest();
}

TEST_F(Wm, TheRadioSideFollowsItsStates) {
  // No parent on the link: a plain scan reports "not found" on its channel,
  // an extended one only the "SimAP" descriptor.
  static u8 buf[4 * WM_BSS_DESC_SIZE];
  static u8 sp[64];
  wm_set<void *>(sp, 0, buf);
  wm_set<u16>(sp, 8, 11);
  std::vector<u8> r = Do(WM_APIID_START_SCAN, [] { return WM_StartScan(Keep, sp); });
  EXPECT_EQ(At(r, 8), WM_STATECODE_PARENT_NOT_FOUND);
  EXPECT_EQ(At(r, 16), 11);
  std::memset(sp, 0, sizeof sp);
  wm_set<void *>(sp, 0, buf);
  wm_set<u16>(sp, 8, sizeof buf);
  r = Do(WM_APIID_START_SCAN_EX, [] { return WM_StartScanEx(Keep, sp); });
  EXPECT_EQ(At(r, 8), WM_STATECODE_PARENT_FOUND);
  EXPECT_EQ(At(r, 14), 1);
  EXPECT_EQ(std::string((const char *)buf + WM_BSS_SSID, 5), "SimAP");
  EXPECT_EQ(wm_get<u16>(buf, WM_BSS_SSID_LEN), 5);
  wm_set<u16>(sp, 8, WM_BSS_DESC_SIZE - 1);  // no room for the appended one
  EXPECT_EQ(At(Do(WM_APIID_START_SCAN_EX, [] { return WM_StartScanEx(Keep, sp); }), 14), 0);
  ASSERT_EQ(Code(Do(WM_APIID_END_SCAN, [] { return WM_EndScan(Keep); })), 0);

  // A parent that refuses entries; then one the link cannot reach.
  static u8 desc[WM_BSS_DESC_SIZE];
  wm_set<u16>(desc, WM_BSS_GINFO_LEN, 16);
  r = Do(WM_APIID_START_CONNECT, [] { return WM_StartConnectEx(Keep, desc, nullptr, 0, 0); });
  EXPECT_EQ(Code(r), WM_ERRCODE_NO_ENTRY);
  EXPECT_EQ(At(r, 8), WM_STATECODE_CONNECT_START);
  EXPECT_EQ(wm_get<u16>(St(), WM_ST_STATE), WM_STATE_IDLE);
  desc[WM_BSS_GINFO + WM_GI_ATTR] = 1;
  size_t from = Mark();
  ASSERT_EQ(WM_StartConnectEx(Keep, desc, nullptr, 0, 0), WM_ERRCODE_OPERATING);
  EXPECT_EQ(Code(Wait(from, WM_APIID_START_CONNECT)), 0);  // connecting
  r = Wait(from + 1, WM_APIID_START_CONNECT);
  EXPECT_EQ(Code(r), WM_ERRCODE_NO_ENTRY);
  EXPECT_EQ(At(r, 8), WM_STATECODE_CONNECT_START);
  EXPECT_EQ(wm_get<u16>(St(), WM_ST_STATE), WM_STATE_IDLE);

  // A lost parent while idle, with no parent bit: nothing.
  from = Mark();
  SIM_NetIndication lost = {SIM_NET_IND_DEAUTH, 0, 0, 0, nullptr, 0, 0};
  WMSP_Indicate(&lost);
  WMSP_IndicateSendBeacon();  // not a parent: nothing either
  EXPECT_TRUE(Wait(from, WM_APIID_START_CONNECT, -1, 8, 100).empty());
  EXPECT_TRUE(Wait(from, WM_APIID_START_PARENT, -1, 8, 1).empty());

  Parent();
  EXPECT_EQ(At(Do(WM_APIID_START_PARENT, [] { return WMi_SendCommand(WM_APIID_START_PARENT, 1, (u64)1); }), 2),
            WM_ERRCODE_ILLEGAL_STATE);
  for (int i = 0; i < 1000 && !wm_get<u16>(St(), WM_ST_BEACON_IND); i++) SDL_Delay(1);  // set after the result
  from = Mark();
  std::vector<u8> beacon;
  for (int i = 0; i < 100 && beacon.empty(); i++) {  // left out while a result is in flight
    WMSP_IndicateSendBeacon();
    beacon = Wait(from, WM_APIID_START_PARENT, WM_STATECODE_BEACON_SENT, 8, 10);
  }
  EXPECT_EQ(Code(beacon), 0);
  StartMP();
  EXPECT_EQ(wm_get<u16>(St(), WM_ST_STATE), WM_STATE_MP_PARENT);
  WMi_SetCallbackTable(WM_APIID_END_PARENT, Keep);
  EXPECT_EQ(Code(Do(WM_APIID_END_PARENT, [] { return WMi_SendCommand(WM_APIID_END_PARENT, 0); })),
            WM_ERRCODE_ILLEGAL_STATE);
  EXPECT_EQ(Code(Do(WM_APIID_END_MP, [] { return WM_EndMP(Keep); })), 0);
  EXPECT_EQ(Code(Do(WM_APIID_END_PARENT, [] { return WM_EndParent(Keep); })), 0);
  EXPECT_EQ(wm_get<u16>(St(), WM_ST_STATE), WM_STATE_IDLE);
  CaptureStdout();
  EXPECT_EQ(WM_SetLifeTime(Keep, 1, 1, 1, 1), WM_ERRCODE_OPERATING);
  SDL_Delay(20);
  EXPECT_NE(CapturedStdout().find("ARM7: Dummy request 29"), std::string::npos);
}

// Two parents on the link, as a union room of three has them: a scan whose
// BSSID filter names one reports that one alone, so a child sent to join it
// never takes the other's beacon for it; a broadcast filter reports both.
TEST_F(Wm, AScanForOneParentReportsThatParentAlone) {
  static const u8 kWanted[6] = {0x00, 0x09, 0xBF, 0x51, 0x00, 0x01}, kOther[6] = {0x00, 0x09, 0xBF, 0x51, 0x00, 0x03};
  SIM_NetPlayer parents[2] = {};
  u8 beacon = 0;
  // Each scan hears a new beacon of both: an unchanged one waits a beacon period.
  auto beaconAgain = [&] {
    beacon++;
    for (u32 i = 0; i < 2; i++) {
      SIM_NetPlayer &p = parents[i];
      p.status = i ? SIM_NET_STATUS_CLIENT : SIM_NET_STATUS_HOST;
      p.mpState = SIM_NET_MP_PARENT;
      std::memcpy(p.mac, i ? kWanted : kOther, 6);  // the wanted one in the later slot
      p.userInfoLength = 1;
      p.userInfo[0] = beacon;
      SIM_Net_SetPlayerForTest(i + 1, &p);
    }
  };
  static u8 buf[4 * WM_BSS_DESC_SIZE];
  static u8 ex[64], plain[32];
  wm_set<void *>(ex, 0, buf);
  wm_set<u16>(ex, 8, sizeof buf);
  wm_set<void *>(plain, 0, buf);
  wm_set<u16>(plain, 8, 1);
  auto bssidAt = [](u32 i) { return std::vector<u8>(buf + i * WM_BSS_DESC_SIZE + WM_BSS_BSSID, buf + i * WM_BSS_DESC_SIZE + WM_BSS_BSSID + 6); };
  const std::vector<u8> wanted(kWanted, kWanted + 6), other(kOther, kOther + 6);

  beaconAgain();
  std::memcpy(ex + 14, kWanted, 6);
  std::vector<u8> r = Do(WM_APIID_START_SCAN_EX, [] { return WM_StartScanEx(Keep, ex); });
  EXPECT_EQ(At(r, 14), 2);  // the wanted parent and the appended descriptor
  EXPECT_EQ(bssidAt(0), wanted);
  EXPECT_EQ(std::string((const char *)buf + WM_BSS_DESC_SIZE + WM_BSS_SSID, 5), "SimAP");

  beaconAgain();
  std::memset(ex + 14, 0xFF, 6);
  r = Do(WM_APIID_START_SCAN_EX, [] { return WM_StartScanEx(Keep, ex); });
  EXPECT_EQ(At(r, 14), 3);
  EXPECT_EQ(bssidAt(0), other);
  EXPECT_EQ(bssidAt(1), wanted);

  // Again for the wanted one, its beacon unchanged (heard again only after
  // a beacon period): the appended descriptor is never a parent the buffer
  // held there from the scan before.
  std::memcpy(ex + 14, kWanted, 6);
  r = Do(WM_APIID_START_SCAN_EX, [] { return WM_StartScanEx(Keep, ex); });
  const u16 count = At(r, 14);
  ASSERT_TRUE(count == 1 || count == 2) << count;
  if (count == 2) {
    EXPECT_EQ(bssidAt(0), wanted);
  }
  EXPECT_EQ(bssidAt(count - 1), std::vector<u8>(6, 0));
  EXPECT_EQ(wm_get<u16>(buf + (count - 1) * WM_BSS_DESC_SIZE, WM_BSS_GINFO_LEN), 0);
  ASSERT_EQ(Code(Do(WM_APIID_END_SCAN, [] { return WM_EndScan(Keep); })), 0);

  // The plain scan writes one descriptor: the named parent's, not the first.
  beaconAgain();
  std::memcpy(plain + 12, kWanted, 6);
  r = Do(WM_APIID_START_SCAN, [] { return WM_StartScan(Keep, plain); });
  EXPECT_EQ(At(r, 8), WM_STATECODE_PARENT_FOUND);
  EXPECT_EQ(bssidAt(0), wanted);
  ASSERT_EQ(Code(Do(WM_APIID_END_SCAN, [] { return WM_EndScan(Keep); })), 0);

  // A filter that names no parent on the link finds none.
  beaconAgain();
  static const u8 kNobody[6] = {0x00, 0x09, 0xBF, 0x51, 0x00, 0x09};
  std::memcpy(plain + 12, kNobody, 6);
  EXPECT_EQ(At(Do(WM_APIID_START_SCAN, [] { return WM_StartScan(Keep, plain); }), 8), WM_STATECODE_PARENT_NOT_FOUND);
  ASSERT_EQ(Code(Do(WM_APIID_END_SCAN, [] { return WM_EndScan(Keep); })), 0);

  const SIM_NetPlayer none = {};
  for (u32 i = 1; i <= 2; i++) SIM_Net_SetPlayerForTest(i, &none);
}

TEST_F(Wm, ConnectionsReachThePortsAndMPDataArrivesAsANotice) {
  Parent();
  ChildJoins(2);
  EXPECT_EQ(wm_get<u16>(St(), WM_ST_CHILD_BITMAP), 1 << 2);
  EXPECT_EQ(wm_get<u64>(St(), WM_ST_JOIN_TICKS + 16) & 1, 1u);
  // A port callback set after the join is told at once who is connected.
  size_t from = Mark();
  WM_SetPortCallback(3, KeepNotice, (void *)0x1234);
  std::vector<u8> n = Wait(from, WM_APIID_PORT_RECV, WM_STATECODE_PORT_INIT, WM_PN_STATE);
  EXPECT_EQ(At(n, WM_PN_PORT), 3);
  EXPECT_EQ(At(n, WM_PN_CONNECTED), 1 << 2);
  EXPECT_EQ(At(n, WM_PN_MY_AID), 0);
  EXPECT_EQ(At(n, WM_PN_SEQ), 0xFFFF);
  EXPECT_EQ(wm_ptr(n.data(), WM_PN_ARG), (void *)0x1234);
  StartMP();
  EXPECT_EQ(WM_SetMPDataToPortEx(nullptr, nullptr, n.data(), 513, 4, 3, 1), WM_ERRCODE_INVALID_PARAM);
  from = Mark();
  static u8 payload[WM_SIZE_MP_DATA_MAX];
  EXPECT_EQ(WM_SetMPDataToPortEx(Keep, (void *)0x55, payload, 512, 4, 3, 1), WM_ERRCODE_OPERATING);
  std::vector<u8> sent = Wait(from, WM_APIID_SET_MP_DATA);
  EXPECT_EQ(Code(sent), 0);
  EXPECT_EQ(At(sent, WM_PS_STATE), WM_STATECODE_PORT_SEND);
  EXPECT_EQ(At(sent, WM_PS_LENGTH), 512);
  EXPECT_EQ(wm_ptr(sent.data(), WM_PS_ARG), (void *)0x55);
  // MP data from AID 2 on port 3.
  from = Mark();
  static const u8 hello[5] = {'h', 'e', 'l', 'l', 'o'};
  SIM_NetIndication mp = {SIM_NET_IND_MP_DATA, 2, 3, 0, hello, 5, 0};
  WMSP_Indicate(&mp);
  n = Wait(from, WM_APIID_PORT_RECV, WM_STATECODE_PORT_RECV, WM_PN_STATE);
  EXPECT_EQ(At(n, WM_PN_AID), 2);
  EXPECT_EQ(At(n, WM_PN_PORT), 3);
  EXPECT_EQ(At(n, WM_PN_LENGTH), 5);
  EXPECT_EQ(wm_ptr(n.data(), WM_PN_DATA), (const void *)hello);
  // The child leaves: the ports hear of it.
  from = Mark();
  SIM_NetIndication lost = {SIM_NET_IND_DEAUTH, 2, 0, 0, nullptr, 0, 0};
  WMSP_Indicate(&lost);
  n = Wait(from, WM_APIID_PORT_RECV, WM_STATECODE_DISCONNECTED, WM_PN_STATE);
  EXPECT_EQ(At(n, WM_PN_AID), 2);
  EXPECT_EQ(WM_GetConnectedAIDs(), 0);
  WM_SetPortCallback(3, nullptr, nullptr);
}

// A child's data sharing sets up its port's receiver only once its MP has
// started; the parent's first set can come before it, and the parent waits
// for the answer to it. The last packet from the parent that no receiver
// took goes to the port's receiver when it is set, once; a lost connection
// drops it.
TEST_F(Wm, AParentsPacketThatCameBeforeItsPortsReceiverReachesIt) {
  Parent();
  ChildJoins(2);
  StartMP();
  WM_SetPortCallback(4, KeepNotice, nullptr);
  static const u8 early[3] = {7, 8, 9};
  static const u8 later[2] = {1, 2};
  SIM_NetIndication toFive = {SIM_NET_IND_MP_DATA, 0, 5, 0, early, 3, 0};
  SIM_NetIndication toFour = {SIM_NET_IND_MP_DATA, 0, 4, 0, later, 2, 0};
  // The packet for port 4 comes after the one for port 5: once it is
  // there, the first has been handled.
  auto sendBoth = [&] {
    const size_t from = Mark();
    WMSP_Indicate(&toFive);
    WMSP_Indicate(&toFour);
    ASSERT_FALSE(Wait(from, WM_APIID_PORT_RECV, WM_STATECODE_PORT_RECV, WM_PN_STATE).empty());
  };
  sendBoth();
  size_t from = Mark();
  WM_SetPortCallback(5, KeepNotice, (void *)0x77);
  std::vector<u8> n = Wait(from, WM_APIID_PORT_RECV, WM_STATECODE_PORT_RECV, WM_PN_STATE);
  ASSERT_FALSE(n.empty());
  EXPECT_EQ(At(n, WM_PN_PORT), 5);
  EXPECT_EQ(At(n, WM_PN_AID), 0);
  ASSERT_EQ(At(n, WM_PN_LENGTH), 3);
  EXPECT_EQ(std::memcmp(wm_ptr(n.data(), WM_PN_DATA), early, 3), 0);
  EXPECT_EQ(wm_ptr(n.data(), WM_PN_ARG), (void *)0x77);
  // Once only.
  WM_SetPortCallback(5, nullptr, nullptr);
  from = Mark();
  WM_SetPortCallback(5, KeepNotice, nullptr);
  EXPECT_TRUE(Wait(from, WM_APIID_PORT_RECV, WM_STATECODE_PORT_RECV, WM_PN_STATE, 100).empty());
  // Held again, then the connection is lost: the new receiver gets nothing.
  WM_SetPortCallback(5, nullptr, nullptr);
  sendBoth();
  from = Mark();
  SIM_NetIndication lost = {SIM_NET_IND_DEAUTH, 2, 0, 0, nullptr, 0, 0};
  WMSP_Indicate(&lost);
  ASSERT_FALSE(Wait(from, WM_APIID_PORT_RECV, WM_STATECODE_DISCONNECTED, WM_PN_STATE).empty());
  from = Mark();
  WM_SetPortCallback(5, KeepNotice, nullptr);
  EXPECT_TRUE(Wait(from, WM_APIID_PORT_RECV, WM_STATECODE_PORT_RECV, WM_PN_STATE, 100).empty());
  WM_SetPortCallback(5, nullptr, nullptr);
  WM_SetPortCallback(4, nullptr, nullptr);
}

TEST_F(Wm, ASuccessfulEndFinishesTheLibraryBeforeItsCallback) {
  ASSERT_EQ(Code(Do(WM_APIID_END, [] { return WM_End(OnEnd); })), 0);
  EXPECT_EQ(aidInEndCallback, 0);
  EXPECT_EQ(initInEndCallback, WM_ERRCODE_ILLEGAL_STATE);
  EXPECT_EQ(WMi_CheckInitialized(), WM_ERRCODE_ILLEGAL_STATE);
}

// The game may free its work once the end's result is in: the radio side
// writes into it no more, neither finishing the end nor taking the next
// initialise, which brings another work area.
TEST_F(Wm, AfterAnEndTheRadioSideLeavesTheGamesWorkAlone) {
  ASSERT_EQ(Code(Do(WM_APIID_END, [] { return WM_End(OnEnd); })), 0);
  std::memset(work, 0xA5, sizeof work);
  RequestsDone();
  alignas(32) static u8 other[WM_SYSTEM_BUF_SIZE + 32];
  ASSERT_EQ(Code(Do(WM_APIID_INITIALIZE, [] { return WM_Initialize(other, Keep, 0); })), 0);
  RequestsDone();
  EXPECT_EQ(St(), other + WM_WORK_STATUS);
  EXPECT_EQ(wm_get<u16>(St(), WM_ST_STATE), WM_STATE_IDLE);
  u32 touched = 0;
  for (u8 b : work) touched += b != 0xA5;
  EXPECT_EQ(touched, 0u);
}

TEST_F(Wm, DataSharingChecksItsSizesAndPlacesEachMembersBlock) {
  alignas(4) static u8 ds[WM_DS_INFO_SIZE];
  EXPECT_EQ(WM_EndDataSharing(ds), WM_ERRCODE_ILLEGAL_STATE);  // never started
  Parent();
  wm_set<u16>(St(), WM_ST_MP_RECV_MAX, 0);
  EXPECT_EQ(WM_GetMPReceiveBufferSize(), 128u);  // 4 children, R = 0
  ChildJoins(1);
  StartMP();
  EXPECT_EQ(WM_StartDataSharing(ds, 5, 0x3, 255, 0), WM_ERRCODE_INVALID_PARAM);
  EXPECT_EQ(WM_StartDataSharing(ds, 16, 0x3, 8, 0), WM_ERRCODE_INVALID_PARAM);
  ASSERT_EQ(WM_StartDataSharing(ds, 5, 0x3, 254, 0), WM_ERRCODE_SUCCESS);
  EXPECT_EQ(wm_get<u16>(ds, 2068), 512);  // data-set length
  EXPECT_EQ(WM_EndDataSharing(ds), WM_ERRCODE_SUCCESS);

  // Blocks of AIDs 0, 2 and 5 with 100 bytes each.
  alignas(4) static u8 set[WM_DS_SET_SIZE];
  wm_set<u16>(ds, 2064, 100);
  wm_set<u16>(set, 0, 0x25);
  wm_set<u16>(set, 2, 0x25);
  EXPECT_EQ(WM_GetSharedDataAddress(ds, set, 0), set + 4);
  EXPECT_EQ(WM_GetSharedDataAddress(ds, set, 2), set + 104);
  EXPECT_EQ(WM_GetSharedDataAddress(ds, set, 5), set + 204);
  EXPECT_EQ(WM_GetSharedDataAddress(ds, set, 1), nullptr);
  wm_set<u16>(set, 2, 0x05);  // AID 5's block did not arrive
  EXPECT_EQ(WM_GetSharedDataAddress(ds, set, 5), nullptr);
  // A peer's group word with more members than the set holds: the blocks
  // it would put past the 512 bytes are none, the last that fits is given.
  wm_set<u16>(set, 0, 0x6F6F);
  wm_set<u16>(set, 2, 0x6F6F);
  EXPECT_EQ(WM_GetSharedDataAddress(ds, set, 14), nullptr) << "4 + 11 x 100";
  EXPECT_EQ(WM_GetSharedDataAddress(ds, set, 6), nullptr) << "4 + 5 x 100, and its 100 bytes";
  EXPECT_EQ(WM_GetSharedDataAddress(ds, set, 5), set + 404);
}

TEST_F(Wm, AParentSharesDataInLockStepWithItsChild) {
  alignas(4) static u8 ds[WM_DS_INFO_SIZE];
  alignas(4) static u8 mine[8] = {'p', 'a', 'r', 'e', 'n', 't', '!', '!'}, recv[WM_DS_SET_SIZE];
  Parent();
  ChildJoins(1);
  StartMP();
  ASSERT_EQ(WM_StartDataSharing(ds, 5, 0x2, 8, 0), WM_ERRCODE_SUCCESS);
  auto step = [&] {
    u16 rc = WM_ERRCODE_NO_DATASET;
    for (int i = 0; i < 1000 && rc == WM_ERRCODE_NO_DATASET; i++) {
      rc = WM_StepDataSharing(ds, mine, recv);
      if (rc == WM_ERRCODE_NO_DATASET) SDL_Delay(1);
    }
    return rc;
  };
  // The first set goes out at the start; once sent it is the game's.
  ASSERT_EQ(step(), WM_ERRCODE_SUCCESS);
  // The child's block completes the next set, which goes out in turn.
  static const u8 theirs[8] = {'c', 'h', 'i', 'l', 'd', 0, 1, 2};
  SIM_NetIndication mp = {SIM_NET_IND_MP_DATA, 1, 5, 0, theirs, 5, 0};  // shorter than a block
  WMSP_Indicate(&mp);
  ASSERT_EQ(step(), WM_ERRCODE_SUCCESS);
  const u8 *p = (const u8 *)WM_GetSharedDataAddress(ds, recv, 0);
  const u8 *c = (const u8 *)WM_GetSharedDataAddress(ds, recv, 1);
  ASSERT_TRUE(p && c);
  EXPECT_EQ(0, std::memcmp(p, mine, 8));
  EXPECT_EQ(0, std::memcmp(c, "child\0\0\0", 8));  // the rest of a short block is zero
  EXPECT_EQ(WM_EndDataSharing(ds), WM_ERRCODE_SUCCESS);
}

TEST_F(Wm, AChildsStepBeforeAnySetArrivedHasNoData) {
  alignas(4) static u8 ds[WM_DS_INFO_SIZE];
  alignas(4) static u8 send[64], recv[WM_DS_SET_SIZE];
  // A child in MP, as the connect leaves it (AID 1, its parent's bit).
  wm_set<u16>((u8 *)WMi_GetSystemWork(), 668, 1);
  wm_set<u16>(St(), WM_ST_STATE, WM_STATE_MP_CHILD);
  ASSERT_EQ(WM_StartDataSharing(ds, 5, 0x1, 32, 0), WM_ERRCODE_SUCCESS);
  const size_t from = Mark();
  EXPECT_EQ(WM_StepDataSharing(ds, send, recv), WM_ERRCODE_NO_DATASET);
  EXPECT_EQ(WM_StepDataSharing(ds, send, recv), WM_ERRCODE_NO_DATASET);
  SDL_Delay(20);
  EXPECT_TRUE(Wait(from, WM_APIID_SET_MP_DATA, -1, 8, 1).empty());  // nothing was sent
  EXPECT_EQ(WM_EndDataSharing(ds), WM_ERRCODE_SUCCESS);
  EXPECT_EQ(WM_StepDataSharing(ds, send, recv), WM_ERRCODE_ILLEGAL_STATE);
  wm_set<u16>((u8 *)WMi_GetSystemWork(), 668, 0);
  wm_set<u16>(St(), WM_ST_STATE, WM_STATE_IDLE);
}

TEST(WmUtil, SessionIdsCountUpAndWrap) {
  WMi_ResetTgidForTest();
  u16 prev = WM_GetNextTgid();
  bool wrapped = false;
  for (u32 i = 0; i < 70000 && !wrapped; i++) {
    const u16 next = WM_GetNextTgid();
    if (prev == 65535) {
      EXPECT_EQ(next, 0);
      wrapped = true;
    } else {
      ASSERT_EQ(next, (u16)(prev + 1));
    }
    prev = next;
  }
  EXPECT_TRUE(wrapped);
}

TEST(WmUtil, PeriodsChannelsElementsAndTheRadioDriver) {
  SIM_Config_LoadDefaults(&s_SIM_config);
  std::memset(s_SIM_config.MacAddr, 0, 6);
  std::memcpy(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT, "\3\0\0\0", 4);
  EXPECT_EQ(WM_GetDispersionBeaconPeriod(), 201);
  EXPECT_EQ(WM_GetDispersionScanPeriod(), 39);
  EXPECT_EQ(WMSP_GetAllowedChannel(0x1FFF), (1 << 0) | (1 << 6) | (1 << 12));
  EXPECT_EQ(WMSP_GetAllowedChannel(0x0011), 1 << 0);
  EXPECT_EQ(WMSP_GetAllowedChannel(0), 0);
  alignas(8) static u8 desc[WM_BSS_DESC_SIZE], out[WM_OTHER_ELEMENTS_SIZE];
  wm_set<u16>(desc, WM_BSS_LENGTH, WM_BSS_DESC_SIZE / 2);
  desc[WM_BSS_OTHER_COUNT] = 2;
  const u8 elems[] = {0xDD, 2, 7, 8, 0x30, 1, 9};
  std::memcpy(desc + WM_BSS_GINFO, elems, sizeof elems);
  WM_GetOtherElements(out, desc);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[8], 0xDD);
  EXPECT_EQ(out[24 + 1], 1);
  EXPECT_EQ(wm_ptr(out, 24 + 8), (void *)(desc + WM_BSS_GINFO + 6));
  wm_set<u16>(desc, WM_BSS_GINFO_LEN, 16);  // game information present
  EXPECT_EQ(WM_GetOtherElements(out, desc), (void *)out);
  EXPECT_EQ(out[0], 0);
  wm_set<u16>(desc, WM_BSS_GINFO_LEN, 0);
  desc[WM_BSS_GINFO + 1] = 250;  // an element longer than the descriptor
  WM_GetOtherElements(out, desc);
  EXPECT_EQ(out[0], 0);

  static int calls, last = -1;
  EXPECT_EQ(WVR_StartUpAsync(0, nullptr, nullptr), 1);
  EXPECT_EQ(WVR_TerminateAsync([](void *arg, int result) { calls += arg == &calls; last = result; }, &calls), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(last, 0);
}

}  // namespace

// The start-up with a configuration: on the radio side already up, it sets
// the request thread's priority and hands back the queues; the low and high
// pairs follow.
TEST(WmRadioStart, TheConfiguredStartAndThePriorityPairs) {
  BringUpOnce();
  WMSP_InitParam param{};
  const WMSP_Config config{20, 21, 30, 31, 10, 11};
  WM_sp_init(&param, &config);
  OS_Thread *t = WMSP_GetRequestThread();
  EXPECT_EQ(OS_GetThreadPriority(t), 20u);
  EXPECT_NE(param.requestQueue, nullptr);
  EXPECT_NE(param.indicateQueue, nullptr);
  EXPECT_NE(param.requestQueue, param.indicateQueue);
  WMSP_SetThreadPriorityLow();
  EXPECT_EQ(OS_GetThreadPriority(t), 30u);
  WMSP_SetThreadPriorityHigh();
  EXPECT_EQ(OS_GetThreadPriority(t), 10u);
  const WMSP_Config back{0, 0, 0, 0, 0, 0};
  WM_sp_init(nullptr, &back);
  EXPECT_EQ(OS_GetThreadPriority(t), 0u);
  // No heap on the second processor's side: the check says so.
  CaptureStdout();
  EXPECT_EQ(WMSP_CheckWLHeap(), -1);
  EXPECT_NE(CapturedStdout().find("OS_CheckHeap: Failed"), std::string::npos);
}

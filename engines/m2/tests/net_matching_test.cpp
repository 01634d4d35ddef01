// The online matching wrapper and its voice chat on the offline library:
// the login and the matches end at their failure results, what the library
// hands over from another machine is checked before use, and the voice chat
// runs on the absent voice library's zero answers.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/frame_hooks.h"
#include "host/options.h"
#include "hw/sim_hw.h"
#include "m2_test.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/vct.h"
#include "m2/wifi_list.h"
#include "m2/wifi_p2p_match_proc.h"
#include "m2/wifi_status.h"
#include "m2/event_wifi_club.h"
#include "m2/game_data.h"
#include "m2/proc.h"
#include "m2/wifi_p2p_match_states.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"
#include "m2/xnc_rap_vchat.h"
#include "qvssnd/qvssnd.h"
#include "qvssnd/qvssnd_testing.h"
#include "shared_fakes.h"
#include "xnc/xnc_offline.h"

namespace net_matching_test {

// What the voice chat handed the voice library and the sound stream.
struct VoiceSeen {
  bool on = false;
  u32 mains = 0;
  VCTSession *sessions = nullptr;
  std::vector<u32> answers;
  std::vector<const void *> sent;
  QVS_SndStrmCallback stream = nullptr;
  void *streamArg = nullptr;
};
VoiceSeen gVoice;

} // namespace net_matching_test

using net_matching_test::gVoice;

extern "C" {
BOOL __real_VCT_Init(VCTSession *, u32, u32, VCTEventCallback, void *, u32);
BOOL __wrap_VCT_Init(VCTSession *s, u32 n, u32 aid, VCTEventCallback cb, void *work, u32 size) {
  if (gVoice.on) gVoice.sessions = s;
  return __real_VCT_Init(s, n, aid, cb, work, size);
}
void __real_VCT_Main(void);
void __wrap_VCT_Main(void) {
  if (gVoice.on) gVoice.mains++;
  __real_VCT_Main();
}
s32 __real_VCT_Response(VCTSession *, u32);
s32 __wrap_VCT_Response(VCTSession *s, u32 answer) {
  if (gVoice.on) gVoice.answers.push_back(answer);
  return __real_VCT_Response(s, answer);
}
BOOL __real_VCT_SendAudio(const void *, u32);
BOOL __wrap_VCT_SendAudio(const void *audio, u32 length) {
  if (gVoice.on) gVoice.sent.push_back(audio);
  return __real_VCT_SendAudio(audio, length);
}
BOOL __real_QVS_SndStrmSetup(QVS_SndStrm *, u32, void *, u32, int, int, QVS_SndStrmCallback, void *);
BOOL __wrap_QVS_SndStrmSetup(QVS_SndStrm *s, u32 format, void *buffer, u32 size, int timer, int interval,
                             QVS_SndStrmCallback cb, void *arg) {
  if (gVoice.on) {
    gVoice.stream = cb;
    gVoice.streamArg = arg;
  }
  return __real_QVS_SndStrmSetup(s, format, buffer, size, timer, interval, cb, arg);
}
}

namespace net_matching_test {

using namespace QZ_NS;
using m2test::M2Test;

constexpr HeapID kNetHeap = 94;
constexpr HeapID kWifiHeap = 95;
constexpr u32 kWifiHeapSize = 0x20000;
// The offline library's answers.
constexpr s32 kInetFailed = XNC_CODE_INET_FAILED;
constexpr s32 kNoConnection = XNC_CODE_NO_CONNECTION;

struct Seen {
  std::vector<std::vector<s32>> errors;  // code, type, result
  std::vector<std::pair<s32, s32>> deleted;
  std::vector<std::vector<u8>> received;
  bool consume = false;
};
Seen gSeen;

void OnError(void *, s32 code, s32 type, s32 result) { gSeen.errors.push_back({code, type, result}); }
BOOL OnEvent(void *, s32, s32, s32) { return gSeen.consume; }
void OnFriendDeleted(s32 deleted, s32 source, void *) { gSeen.deleted.push_back({deleted, source}); }
BOOL OnReceive(u32 netId, const void *data, u32 size) {
  std::vector<u8> r{(u8)netId};
  r.insert(r.end(), (const u8 *)data, (const u8 *)data + size);
  gSeen.received.push_back(r);
  return TRUE;
}

class NetMatching : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    QJL_HIDInit(0, 0);
    StartOnline();
  }
  // Fresh records, new user data, and the online layer started.
  void StartOnline() {
    gSeen = {};
    gVoice = {};
    std::memset(&list_, 0, sizeof list_);
    XNCRapCommon_ResetUserData(list_.userData);
    baseFree_ = QJL_HeapGetFreeSize(1);
    StartLayer(NET_KIND_WIFI);
  }
  void StartLayer(u8 kind) {
    QJL_NetInitData init;
    init.baseHeap = 1;
    init.netHeap = kNetHeap;
    init.wifiHeap = kWifiHeap;
    init.wifiHeapSize = kWifiHeapSize;
    init.maxConnect = 2;
    init.maxSendSize = 64;
    init.kind = kind;
    init.friendListCallback = (void *)OnFriendDeleted;
    init.getUserDataEx = [](void *work, void *) -> void * { return ((NetMatching *)work)->list_.userData; };
    init.getFriendData = [](void *work) -> void * {
      NetMatching *t = (NetMatching *)work;
      return t->friends_ ? t->list_.friends : nullptr;
    };
    ASSERT_NE(QJL_NetInit(&init, nullptr, this), 0);
    netFree_ = QJL_HeapGetFreeSize(kNetHeap);
    wifiFree_ = QJL_HeapGetFreeSize(kWifiHeap);
  }
  void TearDown() override {
    sNetDevWifiTable.End(nullptr);
    QzOptionSet("QZPORT_UNDEFINED", nullptr);
    gVoice = {};
    M2Test::TearDown();
  }
  // The online device's start as the network layer makes it: the library's
  // heaps, then the wrapper over the setup table's user data and friends.
  s32 Begin(bool friends = true) {
    friends_ = friends;
    const NetDev *dev = QJL_NetGetSys()->device;
    EXPECT_EQ(dev, &sNetDevWifiTable);
    EXPECT_TRUE(dev->Init(kNetHeap, QJL_NetGetSys(), nullptr, this));
    const s32 r = dev->Begin(nullptr);
    XNCRap_SetErrorFunc(OnError, nullptr);
    XNCRap_SetEventFunc(OnEvent, nullptr);
    return r;
  }
  // Frames until the wrapper gives something other than "still working".
  s32 RunToResult(u32 *frames, u32 limit = 20) {
    for (*frames = 1; *frames <= limit; (*frames)++) {
      const s32 r = XNCRap_Process(0);
      if (r != 0 && r != XNCRAP_STATUS_READY) return r;
    }
    return 0;
  }
  // From the failed login back to ready, as the network layer's close does.
  void BackToReady() {
    u32 frames;
    ASSERT_EQ(RunToResult(&frames), kInetFailed);
    ASSERT_TRUE(XNCRap_RequestClose(FALSE));
    ASSERT_TRUE(XNCRap_ResetToReady());
    ASSERT_EQ(XNCRap_Process(0), XNCRAP_STATUS_READY);
  }
  static const NetStateErrorInfo &Recorded() { return *NetState_GetErrorInfo(); }
  WifiList list_;
  bool friends_ = true;
  u32 baseFree_ = 0, netFree_ = 0, wifiFree_ = 0;
};

// ---------------------------------------------------------------- login and matching

TEST_F(NetMatching, OfflineLoginFailsAtOnceWithTheLibraryErrorAndGivesEverythingBack) {
  // Fresh user data has no profile yet.
  EXPECT_EQ(Begin(), 1);
  EXPECT_TRUE(XNCRap_IsInitialized());
  EXPECT_FALSE(XNCRap_IsEnding());
  u32 frames = 0;
  EXPECT_EQ(RunToResult(&frames), kInetFailed);
  EXPECT_LE(frames, 3u);
  // Recorded with the network layer as a fatal library error, and told once.
  EXPECT_EQ(Recorded().code, -kInetFailed);
  EXPECT_EQ(Recorded().type, 6);
  EXPECT_EQ(Recorded().reason, 0);
  ASSERT_EQ(gSeen.errors.size(), 1u);
  EXPECT_EQ(gSeen.errors[0], (std::vector<s32>{kInetFailed, 6, 5}));
  EXPECT_TRUE(XNCRap_IsEnding());
  EXPECT_FALSE(XNCRap_IsReady());
  EXPECT_EQ(XNCRap_GetNetId(), -1);
  // It stays there, frame after frame, with the friends' status polled
  // from the offline library's answers.
  for (int i = 0; i < 40; i++) EXPECT_EQ(XNCRap_Process(0), kInetFailed);
  for (s32 f = 0; f < XNCRAP_FRIENDS; f++) EXPECT_EQ(XNCRap_GetFriendStatus(f), 0) << f;
  // The error screen's kind for it.
  EXPECT_EQ(XNCRap_GetErrorKind(Recorded().code, Recorded().type), 5);
  EXPECT_TRUE(sNetDevWifiTable.End(nullptr));
  EXPECT_FALSE(XNCRap_IsInitialized());
  EXPECT_TRUE(XNCRap_IsEnding());
  EXPECT_EQ(XNCRap_GetFriendIndex(), -1);
  EXPECT_EQ(XNCRap_GetLastNetId(), 0);
  EXPECT_FALSE(XNCRap_IsVoiceChatEnabled());
  EXPECT_EQ(QJL_HeapGetFreeSize(kNetHeap), netFree_);
  EXPECT_EQ(QJL_HeapGetFreeSize(kWifiHeap), wifiFree_);
}

TEST_F(NetMatching, TheLayerLogsInThroughTheOnlineRowFailsOfflineAndEndsWithItsHeapsBack) {
  QJL_NetErrInit(7);
  static int exits;
  for (u8 kind : {NET_KIND_WIFI, NET_KIND_WIFI2, NET_KIND_WIFI_EXTRA}) {
    SCOPED_TRACE(kind);
    if (!QJL_NetGetSys()) StartLayer(kind);
    ASSERT_EQ(QJL_NetGetSys()->device, &sNetDevWifiTable);
    gSeen = {};
    exits = 0;
    NetState_StartWifiLogin();
    NetDefine_Update();
    // The row made the library's heaps and the wrapper over the setup
    // table's user data.
    ASSERT_TRUE(XNCRap_IsInitialized());
    EXPECT_TRUE(QJL_NetIsInitialized());
    EXPECT_LT(QJL_HeapGetFreeSize(kWifiHeap), wifiFree_);
    XNCRap_SetErrorFunc(OnError, nullptr);
    u32 frames = 1;
    for (; frames < 10 && !QJL_NetErrCheck(); frames++) {
      NetDefine_Update();
      QJL_NetErrUpdate();
    }
    EXPECT_LE(frames, 4u);
    EXPECT_TRUE(XNCRap_IsEnding());
    // The layer waits in its error state; the packet system's frames still
    // run the wrapper, which reports the same pending error each time, and
    // the error screen keeps the record it took first.
    const u32 state = (u32)gQJLNetErr.state;
    for (int i = 0; i < 30; i++) {
      NetDefine_Update();
      QJL_NetErrUpdate();
    }
    EXPECT_EQ((u32)gQJLNetErr.state, state);
    ASSERT_FALSE(gSeen.errors.empty());
    for (const std::vector<s32> &e : gSeen.errors) EXPECT_EQ(e, (std::vector<s32>{kInetFailed, 6, 5}));
    EXPECT_EQ(gQJLNetErr.code, -kInetFailed);
    EXPECT_EQ(gQJLNetErr.type, 6);
    EXPECT_EQ(gQJLNetErr.onlineKind, 5);
    EXPECT_EQ(sNetDevWifiTable.IsError(), kInetFailed);
    QJL_NetErrClear();
    ASSERT_TRUE(QJL_NetExit([](void *) { exits++; }));
    for (frames = 0; frames < 10 && !QJL_NetIsEnded(); frames++) NetDefine_Update();
    EXPECT_LE(frames, 4u);
    ASSERT_TRUE(QJL_NetIsEnded());
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(XNCRap_IsInitialized());
    EXPECT_EQ(sNetDevWifiTable.IsError(), 0);
    EXPECT_EQ(QJL_HeapGetFreeSize(1), baseFree_);
  }
}

TEST_F(NetMatching, TheOnlineRowClosesOnlyWhatTheWrapperCanCloseAndReportsLibraryErrors) {
  Begin();
  const NetDev &dev = sNetDevWifiTable;
  // A second start changes nothing.
  const u32 wifiFree = QJL_HeapGetFreeSize(kWifiHeap), netFree = QJL_HeapGetFreeSize(kNetHeap);
  EXPECT_FALSE(dev.Init(kNetHeap, QJL_NetGetSys(), nullptr, this));
  EXPECT_EQ(QJL_HeapGetFreeSize(kWifiHeap), wifiFree);
  EXPECT_EQ(QJL_HeapGetFreeSize(kNetHeap), netFree);
  EXPECT_TRUE(dev.IsRunning());
  EXPECT_FALSE(dev.IsConnected());
  EXPECT_EQ(dev.GetNetId(), -1);
  EXPECT_FALSE(dev.CanConnectFriend(0));
  // Logging in: a close is refused, a disconnect is taken and runs a frame.
  EXPECT_FALSE(dev.Close(1, 0));
  EXPECT_TRUE(dev.Disconnect(1, 0));
  EXPECT_FALSE(dev.IsIdle());
  static int sent;
  sent = 0;
  EXPECT_FALSE(dev.Send("abcd", 4, 0, [](BOOL) { sent++; }));
  EXPECT_EQ(sent, 0);
  u32 frames;
  ASSERT_EQ(RunToResult(&frames), kInetFailed);
  EXPECT_TRUE(dev.IsEnded());
  // The failed wrapper closes back to ready, through either slot.
  EXPECT_TRUE(dev.Close(1, 0));
  EXPECT_TRUE(dev.IsIdle());
  EXPECT_FALSE(dev.IsEnded());
  EXPECT_EQ(dev.ConnectFriend(3, 2, 0), -2);
  // Library errors: recorded with the layer, the code as the result.
  struct Case {
    s32 errorClass, code, result;
  };
  const Case cases[] = {{0, 0, 0}, {XNC_CLASS_NO_CONNECTION, kNoConnection, kNoConnection}, {6, 0, -10000}};
  for (const Case &c : cases) {
    XNC_ClearError();
    NetState_ClearWifiError();
    if (c.errorClass) StubXnc_SetError(c.errorClass, c.code);
    EXPECT_EQ(dev.IsError(), c.result) << c.errorClass;
    EXPECT_EQ(Recorded().code, -c.code) << c.errorClass;
    EXPECT_EQ(Recorded().detail, c.errorClass) << c.errorClass;
  }
  XNC_ClearError();
}

TEST_F(NetMatching, AConsumedErrorIsNeitherRecordedNorReturned) {
  Begin(false);
  gSeen.consume = true;
  for (int i = 0; i < 5; i++) EXPECT_EQ(XNCRap_Process(0), 0);
  EXPECT_TRUE(gSeen.errors.empty());
  EXPECT_EQ(Recorded().code, 0);
  // The error is the event function's to act on: the wrapper waits in its
  // error state, neither ready nor ended.
  EXPECT_FALSE(XNCRap_IsEnding());
  EXPECT_FALSE(XNCRap_IsReady());
  EXPECT_EQ(XNCRap_Connect(0, 2, FALSE), -1);
}

TEST_F(NetMatching, AMatchFromReadyFailsAtOnceAndEndsWithTheNoConnectionError) {
  Begin();
  BackToReady();
  EXPECT_TRUE(XNCRap_IsReady());
  EXPECT_EQ(XNCRap_GetStatus(), XNCRAP_STATUS_READY);
  // Refused by the library: the match never starts; the next frame ends it.
  EXPECT_FALSE(XNCRap_StartMatch("abc", 2, TRUE, 0));
  u32 frames = 0;
  EXPECT_EQ(RunToResult(&frames), kNoConnection);
  EXPECT_EQ(frames, 1u);
  EXPECT_TRUE(XNCRap_IsEnding());
  EXPECT_EQ(Recorded().code, -kNoConnection);
  // Nothing starts outside ready.
  EXPECT_FALSE(XNCRap_StartMatch("abc", 2, FALSE, 0));
  EXPECT_FALSE(XNCRap_StartMatchQuery(nullptr, 2));
  // The same through the evaluation match.
  ASSERT_TRUE(XNCRap_RequestClose(FALSE));
  ASSERT_TRUE(XNCRap_ResetToReady());
  EXPECT_FALSE(XNCRap_StartMatchQuery(nullptr, 2));
  EXPECT_EQ(RunToResult(&frames), kNoConnection);
}

TEST_F(NetMatching, AFilterFormatTheGameCantUseRefusesTheMatchWithALine) {
  Begin();
  BackToReady();
  u32 size = 0;
  char *format = (char *)PORT_AssetTestFind("KXCO", "xnc_rap_sQueryFormat", &size);
  ASSERT_NE(format, nullptr);
  ASSERT_GT(size, 10u);
  struct Case {
    const char *format;
    std::string key;
    const char *line;
  };
  const Case cases[] = {{"%s = %d", "abc", "not one the game can use"},
                        {"%s %s %s", "abc", "not one the game can use"},
                        {"%n%s", "abc", "not one the game can use"},
                        {"%s = '%s'", std::string(120, 'x'), "128 characters or more"}};
  for (const Case &c : cases) {
    std::memset(format, 0, size);
    std::strncpy(format, c.format, size - 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(XNCRap_StartMatch(c.key.c_str(), 2, FALSE, 0)) << c.format;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.line), std::string::npos) << c.format << ": " << log;
    // Nothing was started: the wrapper is still ready.
    EXPECT_EQ(XNCRap_Process(0), XNCRAP_STATUS_READY) << c.format;
  }
}

TEST_F(NetMatching, ConnectingOutsideReadyCountsRetriesAndRefusalsRecordTheDisconnection) {
  Begin();
  for (int i = 1; i <= XNCRAP_RETRIES_MAX; i++) ASSERT_EQ(XNCRap_Connect(0, 2, FALSE), -1) << i;
  EXPECT_EQ(XNCRap_Connect(0, 2, FALSE), -3);
  EXPECT_EQ(XNCRap_Connect(-1, 2, TRUE), -3);
  EXPECT_EQ(Recorded().reason, 0);
  // A new wrapper counts from 0 again.
  XNCRap_Shutdown();
  XNCRap_Init(list_.userData, list_.friends);
  BackToReady();
  // Ready: the library refuses each friend connection and each server; the
  // retries go on counting until the refusals are too many.
  for (int i = 1; i <= XNCRAP_RETRIES_MAX; i++) {
    ASSERT_EQ(XNCRap_Connect(i % 2 ? 3 : -1, 2, TRUE), -2) << i;
    ASSERT_EQ(Recorded().reason, 0) << i;
    ASSERT_TRUE(XNCRap_IsReady());
  }
  EXPECT_EQ(XNCRap_Connect(3, 2, FALSE), -2);
  EXPECT_EQ(Recorded().reason, XNCRAP_ERROR_DISCONNECTED);
  EXPECT_EQ(XNCRap_GetFriendIndex(), 3);
}

TEST_F(NetMatching, SendsAndClosesAreRefusedWhereTheyCantRun) {
  Begin();
  const u8 big[XNCRAP_PAYLOAD_MAX + 1] = {};
  EXPECT_FALSE(XNCRap_Send(big, 4));  // no match started: not allowed
  EXPECT_FALSE(XNCRap_SendPacket(big, sizeof big, XNCRAP_KIND_DATA));
  EXPECT_FALSE(XNCRap_SendPacket(big, XNCRAP_PAYLOAD_MAX, XNCRAP_KIND_DATA));  // nobody to take it
  // Logging in: neither a close nor a reset is possible yet.
  EXPECT_FALSE(XNCRap_RequestClose(FALSE));
  EXPECT_FALSE(XNCRap_ResetToReady());
  u32 frames;
  ASSERT_EQ(RunToResult(&frames), kInetFailed);
  // The failed library closes without notice, not with one.
  EXPECT_FALSE(XNCRap_RequestClose(TRUE));
  EXPECT_TRUE(XNCRap_RequestClose(FALSE));
}

TEST_F(NetMatching, ErrorKindsFollowTheCodeFirstThenTheType) {
  struct Case {
    s32 code, type, kind;
  };
  const Case cases[] = {
      {20101, 3, 1},   {-23005, 0, 1},  {20108, 3, 2},  {20110, 3, 3},  {51205, 3, 4},   {-50099, 6, 5},
      {51103, 3, 6},   {51000, 1, 6},   {51305, 7, 6},  {52003, 3, 8},  {52004, 3, 0},   {52012, 3, 8},
      {52013, 3, 0},   {52112, 3, 8},   {52303, 3, 0},  {52403, 3, 8},  {52404, 3, 11},  {52712, 3, 8},
      {52713, 3, 11},  {80430, 3, 9},   {20500, 7, 0},  {53100, 3, 0},  {5000, 3, 14},   {9999, 7, 14},
      {31000, 3, 12},  {60000, 0, 14},  {60000, 1, 14}, {60000, 2, 11}, {60000, 6, 11},  {60000, 7, 15},
      {-60000, 8, -1},
  };
  for (const Case &c : cases) EXPECT_EQ(XNCRap_GetErrorKind(c.code, c.type), c.kind) << c.code << " " << c.type;
}

// ---------------------------------------------------------------- what the library hands over

TEST_F(NetMatching, DeletedFriendNoticesReachTheSetupTableOnceAndOnlyForRowsOfTheList) {
  Begin();
  u32 frames;
  ASSERT_EQ(RunToResult(&frames), kInetFailed);
  XNCRap_FriendDeletedCallback(3, 5, nullptr);
  XNCRap_FriendDeletedCallback(32, 0, nullptr);
  XNCRap_FriendDeletedCallback(0, -1, nullptr);
  XNCRap_Process(0);
  XNCRap_Process(0);
  EXPECT_EQ(gSeen.deleted, (std::vector<std::pair<s32, s32>>{{3, 5}}));
  // More notices than the queue holds: the rest are dropped.
  gSeen.deleted.clear();
  for (s32 i = 0; i < XNCRAP_FRIENDS + 4; i++) XNCRap_FriendDeletedCallback(i % 32, 1, nullptr);
  XNCRap_Process(0);
  EXPECT_EQ(gSeen.deleted.size(), (size_t)XNCRAP_FRIENDS);
}

TEST_F(NetMatching, ReceivedPacketsAreCheckedBeforeTheirPayloadIsHandedOn) {
  Begin();
  XNCRap_SetRecvFuncs(OnReceive, nullptr);
  const u8 data[] = {XNCRAP_KIND_DATA, 1, 7, 0, 0xAA, 0xBB};
  testing::internal::CaptureStderr();
  XNCRap_RecvCallback(1, data, 3, nullptr);           // shorter than its header
  XNCRap_RecvCallback(1, data, 5000, nullptr);        // more than a receive buffer
  XNCRap_RecvCallback(1, nullptr, 6, nullptr);
  XNCRap_RecvCallback(2, data, sizeof data, nullptr);  // no machine of a match
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(gSeen.received.empty());
  EXPECT_NE(log.find("online packet of 3 bytes from 1 is dropped"), std::string::npos) << log;
  // A whole data packet: its payload, to this parent's receive function.
  XNCRap_RecvCallback(1, data, sizeof data, nullptr);
  ASSERT_EQ(gSeen.received.size(), 1u);
  EXPECT_EQ(gSeen.received[0], (std::vector<u8>{1, 0xAA, 0xBB}));
  XNCRap_RecvCallback(1, data, XNCRAP_HEADER_SIZE, nullptr);
  ASSERT_EQ(gSeen.received.size(), 2u);
  EXPECT_EQ(gSeen.received[1], (std::vector<u8>{1}));
  // Voice packets without a voice chat go nowhere.
  const u8 voice[] = {9, 0, 0, 0, 1};
  XNCRap_RecvCallback(0, voice, sizeof voice, nullptr);
  EXPECT_EQ(gSeen.received.size(), 2u);
}

// ---------------------------------------------------------------- voice chat

// The layer started on a started game, whose data the club reads.
class NetClub : public NetMatching {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    initTableArea(0);
    StartOnline();
  }
  void TearDown() override {
    GameData_Free(gd_);
    NetMatching::TearDown();
  }
  GameData *gd_ = nullptr;
};

// The Wi-Fi club on the layer's own login: the offline library fails it at
// once and the club's frame error check ends the club with a connection
// error, its work no longer the layer's.
TEST_F(NetClub, TheClubEndsWithAConnectionErrorWhenTheOfflineLoginFails) {
  QJL_NetErrInit(7);
  GameData *gd = gd_;
  NetState_StartWifiLogin();
  NetDefine_Update();
  ASSERT_TRUE(QJL_NetIsInitialized());
  WIFI_STATUS status{};
  WifiClubParam param{};
  param.status = &status;
  param.gameData = gd;
  param.save = GameData_GetSaveControl(gd);
  const u32 free1 = QJL_HeapGetFreeSize(1);
  QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
  QJL_ProcMgrQueueProc(mgr, 0, &WIFICLUB_PROC_FUNCTIONS, &param);
  int frames = 0;
  for (; frames < 100 && mgr->current; frames++) {
    NetDefine_Update();
    QJL_NetErrUpdate();
    QJL_ProcMgrUpdate(mgr);
  }
  EXPECT_EQ(mgr->current, nullptr);
  EXPECT_LE(frames, 20);
  QJL_ProcMgrFree(mgr);
  EXPECT_EQ(param.resultCode, WIFI_P2PMATCH_RESULT_ERROR);
  EXPECT_EQ(status.status, 1) << "it entered and published itself free";
  EXPECT_EQ(QJL_NetGetWork(), nullptr);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), free1);
  QJL_NetErrClear();
  ASSERT_TRUE(QJL_NetExit(nullptr));
  for (frames = 0; frames < 10 && !QJL_NetIsEnded(); frames++) NetDefine_Update();
  EXPECT_TRUE(QJL_NetIsEnded());
}

// Re-entered after a game with the library ready: a direct call rejoins the
// partner, a recruit or a join leaves the connection; a fresh entry logs in.
TEST_F(NetClub, AReEntryRejoinsADirectCallsPartnerAndLeavesOtherConnections) {
  Begin();
  BackToReady();
  ASSERT_FALSE(XNCRap_IsEnding());
  struct Case {
    s32 result;
    u8 kind;
    u32 next;
    u8 volume;
    u16 partner;
    u8 status;
  } cases[] = {
      {7, 3, 172, 42, 6, 4},  // the caller's side: rejoined, busy in a call
      {6, 4, 172, 42, 6, 4},  // the called side likewise
      {7, 1, 147, 42, 0, 2},  // recruited: the voice chat's end, then away
      {5, 2, 147, 42, 0, 2},  // joined
      {0, 3, 9, 127, 0, 2},   // a first entry ignores the kind it is handed
  };
  for (const Case &c : cases) {
    WIFI_STATUS status{};
    status.status = 2;
    WifiClubParam param{};
    param.status = &status;
    param.gameData = gd_;
    param.resultCode = c.result;
    param.partnerNo = 6;
    auto wk = std::make_unique<WifiP2PMatchWork>();
    std::memset(wk.get(), 0, sizeof *wk);
    wk->param = &param;
    wk->myStatus = &status;
    wk->friends = GameData_GetWifiList(gd_);
    wk->connectKind = c.kind;
    sWifiP2PMatchSeqFuncs[0](wk.get(), 0);
    EXPECT_EQ(wk->seq, c.next) << c.result << "/" << (int)c.kind;
    EXPECT_EQ(wk->bgmVolumeTarget, c.volume) << c.result << "/" << (int)c.kind;
    EXPECT_EQ(wk->partnerNo, c.partner) << c.result << "/" << (int)c.kind;
    EXPECT_EQ(status.status, c.status) << c.result << "/" << (int)c.kind;
  }
}

class NetVoice : public NetMatching {
 protected:
  void SetUp() override {
    NetMatching::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    QzOptionSet("QZPORT_UNDEFINED", "return0");
    Begin();
    gVoice.on = true;
    m2test::gTickNow = 1000;
  }
  void TearDown() override {
    m2test::gTickNow = 0;
    NetMatching::TearDown();
    qvssndtest::UseDriver();
  }
  static u64 Ticks(s64 microseconds) { return (u64)((microseconds * 33514 + 63999) / 64000); }
  // One frame of the stream's callback after its set-up.
  void StreamPart() {
    static u8 out[VCHAT_MIC_BUFFER_SIZE / 2];
    void *buffers[1] = {out};
    gVoice.stream(1, 1, buffers, sizeof out, 1, gVoice.streamArg);
  }
};

TEST_F(NetVoice, AVoiceChatStartsAndEndsOnTheAbsentLibrarysZeroAnswers) {
  XNCRap_StartVoiceChat();
  EXPECT_TRUE(XNCRap_IsVoiceChatActive());
  ASSERT_NE(gVoice.stream, nullptr);
  EXPECT_EQ(XNCRap_GetVoiceChatSpeaking(), 0);
  EXPECT_FALSE(XNCRapVChat_ReceivePacket(1, "abcd", 4));
  // Only a conference hears listeners; every call here is a phone call.
  EXPECT_FALSE(XNCRapVChat_AddHeard(3, 0));
  EXPECT_FALSE(XNCRapVChat_RemoveHeard(0));
  // The parent's call finds no session from the library and asks again.
  m2test::gTickNow += Ticks(16666);
  XNCRapVChat_Update(FALSE);
  // No call is placed or running: the end request ends the chat at once.
  XNCRap_StopVoiceChat();
  EXPECT_FALSE(XNCRap_IsVoiceChatActive());
  EXPECT_EQ(XNCRap_GetVoiceChatSpeaking(), 0);
  // Each end gives the library's heap back: far more chats than it holds
  // at once start and end, with no allocation failing.
  gSeen.errors.clear();
  for (int i = 0; i < 30; i++) {
    XNCRap_StartVoiceChat();
    ASSERT_TRUE(XNCRap_IsVoiceChatActive()) << i;
    if (i % 2) XNCRap_ResetVoiceChat();
    else XNCRap_StopVoiceChat();
    ASSERT_FALSE(XNCRap_IsVoiceChatActive()) << i;
  }
  EXPECT_EQ(Recorded().reason, 0);
}

TEST_F(NetVoice, TheVoiceLibraryIsPacedByRealTimeAndForgetsASmallLag) {
  XNCRap_StartVoiceChat();
  struct Step {
    s64 microseconds;
    u32 runs;
  };
  // One frame, a stall of 100 ms (one run and five to catch up), a frame
  // that comes early (its lag forgotten), then frames on time again.
  const Step steps[] = {{16666, 1}, {100000, 6}, {0, 1}, {16666, 1}, {16666 + 16666, 2}};
  for (const Step &s : steps) {
    gVoice.mains = 0;
    m2test::gTickNow += Ticks(s.microseconds);
    XNCRapVChat_Update(FALSE);
    EXPECT_EQ(gVoice.mains, s.runs) << s.microseconds;
  }
}

TEST_F(NetVoice, TheFirstFrameCountsFromTheStartNotFromTheConsolesClock) {
  m2test::gTickNow = Ticks(3600ll * 1000000);  // an hour after power-on
  XNCRap_StartVoiceChat();
  m2test::gTickNow += Ticks(16666);
  XNCRapVChat_Update(FALSE);
  EXPECT_EQ(gVoice.mains, 1u);
}

TEST_F(NetVoice, AClosedLidOrMutingSendsSilenceAndSendOffSendsNothing) {
  XNCRap_StartVoiceChat();
  ASSERT_NE(gVoice.stream, nullptr);
  const u8 *record = (const u8 *)gVoice.streamArg;
  const auto microphone = [&](const void *p) {
    return p == record || p == record + VCHAT_MIC_BUFFER_SIZE / 2;
  };
  StreamPart();
  ASSERT_EQ(gVoice.sent.size(), 1u);
  EXPECT_TRUE(microphone(gVoice.sent[0]));
  XNCRap_SetMic(TRUE);
  StreamPart();
  XNCRap_SetMic(FALSE);
  StreamPart();
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0xFC00);
  StreamPart();
  SIM_Write<u16>(s_HW_MAIN_MEM_SYSTEM, 0x3A8, 0x7C00);
  ASSERT_EQ(gVoice.sent.size(), 4u);
  EXPECT_FALSE(microphone(gVoice.sent[1]));
  EXPECT_TRUE(microphone(gVoice.sent[2]));
  EXPECT_FALSE(microphone(gVoice.sent[3]));
  EXPECT_EQ(gVoice.sent[1], gVoice.sent[3]);
  // The call goes on through all of it.
  EXPECT_TRUE(XNCRap_IsVoiceChatActive());
  m2test::gTickNow += Ticks(16666);
  XNCRapVChat_Update(TRUE);
  StreamPart();
  EXPECT_EQ(gVoice.sent.size(), 4u);
}

TEST_F(NetVoice, ASecondRequestIsAnsweredBusyAndADroppedSessionEndsTheChat) {
  XNCRap_StartVoiceChat();
  ASSERT_NE(gVoice.sessions, nullptr);
  VCTSession *first = &gVoice.sessions[0], *second = &gVoice.sessions[1];
  VCTSession stranger = {};
  XNCRapVChat_SessionEvent(first, VCT_EVENT_REQUEST, nullptr);
  XNCRapVChat_SessionEvent(second, VCT_EVENT_REQUEST, nullptr);
  XNCRapVChat_SessionEvent(&stranger, VCT_EVENT_CANCEL, nullptr);  // not one of ours
  EXPECT_EQ(gVoice.answers, std::vector<u32>{VCT_ANSWER_BUSY});
  EXPECT_TRUE(XNCRap_IsVoiceChatActive());
  // The partner hangs up: answered, dropped, and the chat is over.
  XNCRapVChat_SessionEvent(first, VCT_EVENT_DISCONNECTED, nullptr);
  EXPECT_EQ(gVoice.answers, (std::vector<u32>{VCT_ANSWER_BUSY, VCT_ANSWER_OK}));
  EXPECT_FALSE(XNCRap_IsVoiceChatActive());
  EXPECT_EQ(XNCRap_GetVoiceChatSpeaking(), 0);
}

} // namespace net_matching_test

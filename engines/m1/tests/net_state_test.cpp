// The net state machine over a device of the test's: the device start and
// the init-done callback, the role-changing connection's waits and fixed
// roles, the shutdown, the online match outcomes and the error record.
#include <string>
#include <vector>

#include "m1_net_test.h"
#include "m1/assert.h"
#include "m1/net_state.h"

using namespace QZ_NS;

namespace {

// Logs the device calls as text and holds the answers a test sets. The device table takes plain
// functions, so these reach the running test's instance through g_dev, which SetUp must set before
// any frame runs.
struct FakeDevice {
  std::vector<std::string> calls;
  s32 status = 0;
  // The shutdown stays waiting until a test sets ended; DevIsRunning answers its inverse.
  BOOL ended = FALSE, idle = TRUE, friendOk = FALSE;
};
FakeDevice *g_dev;

s32 DevInit(u32 heap, void *net, void *callback, void *work) {
  // Optional words appear only when their condition holds, so "init 13 net w" also proves that the
  // callback argument was null.
  g_dev->calls.push_back("init " + std::to_string(heap) + (net == QJL_NetGetSys() ? " net" : "") +
                         (callback ? " callback" : "") + " " + (const char *)work);
  return 1;
}
s32 DevDisconnect(u32 a, u32 b) {
  g_dev->calls.push_back("disconnect " + std::to_string(a) + " " + std::to_string(b));
  return 1;
}
s32 DevExit(void *) {
  g_dev->calls.push_back("exit");
  return 1;
}
// Not logged, so polling every frame leaves the call lists exact.
s32 DevUpdate(u32) { return g_dev->status; }
s32 DevIsEnded(void) { return g_dev->ended; }
s32 DevIsIdle(void) { return g_dev->idle; }
s32 DevIsRunning(void) { return !g_dev->ended; }
s32 DevCanConnectFriend(s32 index) {
  g_dev->calls.push_back("can connect " + std::to_string(index));
  return g_dev->friendOk;
}
s32 DevConnectFriend(s32 target, u32 machines, u32) {
  g_dev->calls.push_back("connect friend " + std::to_string(target) + " " + std::to_string(machines));
  return 0;
}
s32 DevClose(u32 flag, u32) {
  g_dev->calls.push_back("close " + std::to_string(flag));
  return 1;
}

// Entries not set here stay null, so a state that comes to call another device function needs a
// fake for it here.
NetDev MakeDevice() {
  NetDev d{};
  d.Init = DevInit;
  d.Disconnect = DevDisconnect;
  d.Exit = DevExit;
  d.Update = DevUpdate;
  d.IsEnded = DevIsEnded;
  d.IsIdle = DevIsIdle;
  d.IsRunning = DevIsRunning;
  d.CanConnectFriend = DevCanConnectFriend;
  d.ConnectFriend = DevConnectFriend;
  d.Close = DevClose;
  return d;
}

// The init and exit callbacks and failed assertions share this log, so comparing the whole list
// also shows that no assertion failed.
std::vector<std::string> *g_stateCalls;
void StateInitDone(void *work) { g_stateCalls->push_back(std::string("done ") + (const char *)work); }
void StateExit(void *work) { g_stateCalls->push_back(std::string("exit ") + (const char *)work); }
void StateAssert(const char *, int, const char *message, u32) {
  g_stateCalls->push_back(std::string("assert ") + (message ? message : ""));
}

char g_stateWork[] = "w";

class NetStateTest : public m1test::M1NetTest {
 protected:
  void SetUp() override {
    M1NetTest::SetUp();
    g_dev = &dev_;
    g_stateCalls = &calls_;
    QJL_DebugSetAssertFailCallback(StateAssert);
  }
  void TearDown() override {
    // A system still up is shut down while dev_ and the logs exist. The device must report its end
    // first, since the shutdown waits for it; ten frames bound the loop if it never finishes.
    if (!QJL_NetIsEnded()) {
      dev_.ended = TRUE;
      QJL_NetExit(nullptr);
      for (int i = 0; i < 10 && !QJL_NetIsEnded(); i++) QJL_NetMainWhileWaiting();
    }
    QJL_DebugSetAssertFailCallback(nullptr);
    M1NetTest::TearDown();
  }
  // A net system of `kind` over the test's device.
  void Start(u8 kind) {
    QJL_NetInitParam p = NetRecord(kind);
    p.maxConnections = 4;
    QJL_NetInit(&p, StateInitDone, g_stateWork);
    ASSERT_NE(QJL_NetGetSys(), nullptr);
    // Set before the first frame, because that is when the state machine starts the device.
    QJL_NetGetSys()->device = &device_;
  }
  static void Frames(int n) { NetFrames(n); }
  FakeDevice dev_;
  NetDev device_ = MakeDevice();
  std::vector<std::string> calls_;
};

TEST_F(NetStateTest, TheDeviceStartsOneFrameLaterAndTheCallbackRunsOnce) {
  Start(NET_KIND_WIRELESS);
  EXPECT_TRUE(dev_.calls.empty());
  Frames(1);
  EXPECT_EQ(dev_.calls, std::vector<std::string>{"init 13 net w"});
  EXPECT_EQ(calls_, std::vector<std::string>{"done w"});
  Frames(3);
  EXPECT_EQ(calls_.size(), 1u);
  EXPECT_EQ(dev_.calls, std::vector<std::string>{"init 13 net w"});
}

TEST_F(NetStateTest, TheOnlineDeviceIsNotStartedByTheFirstState) {
  Start(NET_KIND_ONLINE);
  Frames(1);
  EXPECT_TRUE(dev_.calls.empty());
  EXPECT_EQ(calls_, std::vector<std::string>{"done w"});
}

TEST_F(NetStateTest, TheChangeoverWaitsThirtyFramesAsChildUnlessItsRoleIsFixed) {
  Start(NET_KIND_WIRELESS);
  Frames(1);
  dev_.calls.clear();
  QJL_NetChangeoverConnect(nullptr);
  // Counted from the request: frames 1 to 30 leave the device alone, and frame 31 disconnects.
  Frames(30);
  EXPECT_TRUE(dev_.calls.empty());
  Frames(1);  // the wait ran out without a parent: towards the parent role
  EXPECT_EQ(dev_.calls, std::vector<std::string>{"disconnect 1 0"});

  // Child only: the wait never runs out.
  dev_.calls.clear();
  QJL_NetSetChangeoverMode(2, 0, nullptr);
  Frames(1);
  EXPECT_EQ(dev_.calls, std::vector<std::string>{"disconnect 1 0"});
  dev_.calls.clear();
  // Ten times the thirty-frame wait.
  Frames(300);
  EXPECT_TRUE(dev_.calls.empty());
  // Parent only: at once.
  QJL_NetSetChangeoverMode(1, 0, nullptr);
  // No frame runs after the mode is set, so the disconnect must come from the call itself.
  EXPECT_EQ(dev_.calls, std::vector<std::string>{"disconnect 1 0"});
}

TEST_F(NetStateTest, TheShutdownWaitsForTheDeviceAndRunsOnce) {
  Start(NET_KIND_WIRELESS);
  Frames(1);
  dev_.calls.clear();
  ASSERT_TRUE(QJL_NetExit(StateExit));
  EXPECT_TRUE(QJL_NetExit(StateExit));  // the end is already requested
  QJL_NetCancelEnd();                    // does not stop the shutdown running
  // With the device not yet ended, the shutdown has made both its calls but stays unfinished; the
  // exit callback comes only after ended is set and one more frame has run.
  Frames(5);
  EXPECT_EQ(dev_.calls, (std::vector<std::string>{"disconnect 1 0", "exit"}));
  EXPECT_FALSE(QJL_NetIsEnded());
  dev_.ended = TRUE;
  Frames(1);
  EXPECT_TRUE(QJL_NetIsEnded());
  EXPECT_EQ(calls_, (std::vector<std::string>{"done w", "exit w"}));
  EXPECT_EQ(dev_.calls.size(), 2u);
}

TEST_F(NetStateTest, OnlineMatchOutcomesByTheDevicesStatus) {
  // Each status is paired with the result expected one frame later. A result of 0 means the match
  // is still being waited for, as with 9 and 1007.
  struct Case { s32 status; u32 wifiStatus; const char *what; } cases[] = {
      {1000, 1, "connected"},      {1001, 4, "match ended"}, {1002, 5, "failed"},
      {1003, 5, "failed"},         {10, 5, "failed"},        {9, 0, "still connecting"},
      {1007, 0, "busy"},           {-1, 2, "an error"},
  };
  Start(NET_KIND_ONLINE);
  Frames(1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.status);
    // Starts the wait again, so that one case's outcome does not carry into the next.
    NetState_WaitWifiMatch();
    EXPECT_TRUE(NetState_IsWifiConnecting());
    dev_.status = c.status;
    Frames(1);
    EXPECT_EQ(NetState_GetWifiStatus(), c.wifiStatus) << c.what;
  }
  // Anyone: the device is not asked about a friend.
  dev_.calls.clear();
  // The last case left -1 here, which the next frame would take as an error.
  dev_.status = 0;
  EXPECT_TRUE(NetState_ConnectWifiFriend(-1));
  EXPECT_FALSE(NetState_ConnectWifiFriend(3));
  Frames(1);  // the first request was replaced by nothing: still the match with anyone
  // The refusal of friend 3 is logged first although it was asked for second: the accepted request
  // reaches the device only in the next frame. The 4 matches maxConnections in Start.
  EXPECT_EQ(dev_.calls, (std::vector<std::string>{"can connect 3", "connect friend -1 4"}));
  EXPECT_TRUE(NetState_IsWifiConnecting());
}

TEST_F(NetStateTest, TheErrorRecordAndFlag) {
  Start(NET_KIND_ONLINE);
  NetState_RecordError(-50099, 20101, 7, 0);
  NetStateError *e = NetState_GetErrorInfo();
  ASSERT_NE(e, nullptr);
  // The code is kept without its sign: -50099 reads back as 50099, while 1005 below is unchanged.
  EXPECT_EQ(e->code, 50099);
  EXPECT_EQ(e->type, 20101u);
  EXPECT_EQ(e->detail, 7u);
  NetState_RecordError(1005, 0, 0, NET_ERROR_CRC);
  // The same pointer shows the new values, so the record is overwritten in place.
  EXPECT_EQ(e->code, 1005);
  EXPECT_EQ(e->internal, NET_ERROR_CRC);
  NetState_ClearWifiError();
  EXPECT_EQ(e->code, 0);
  // No frame has run, so even the init callback is absent; an entry here would be a failed
  // assertion.
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(NetState_SetError(3));
  EXPECT_EQ(NetState_GetError(), 3);
  NetState_ClearError();
  EXPECT_EQ(NetState_GetError(), 0);
  // The parent-centred mode from command 6.
  const u8 mode = 1;
  NetState_RecvMPMode(1, 1, &mode, nullptr, nullptr);
  EXPECT_EQ(QJL_NetGetSys()->init.parentCentred, 1);
}

TEST_F(NetStateTest, AnExitRequestEndsTheParentOnceItIsAlone) {
  Start(NET_KIND_WIRELESS);
  Frames(1);
  NetState_RecvExitReply(1, 0, nullptr, nullptr, nullptr);  // the parent ignores a reply
  Frames(3);
  EXPECT_FALSE(QJL_NetIsEnded());
  // Set before the request so the shutdown can finish within the five frames. The test never calls
  // QJL_NetExit, so the request alone has to start it.
  dev_.ended = TRUE;
  NetState_RecvExit(1, 0, nullptr, nullptr, nullptr);
  Frames(5);
  EXPECT_TRUE(QJL_NetIsEnded());
}

} // namespace

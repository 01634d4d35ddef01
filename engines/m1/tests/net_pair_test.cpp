// One side of a pair of instances of this program on loopback: the pair's
// script (tests/pair/run_pair.sh) starts two of these disabled cases, each
// with its role in NET_PAIR_ROLE, over the host's wireless manager and link.
// Each side runs the game's start-up and its loop; a test process on the
// game's manager starts the net system of kind 0, and every loop pass steps
// it. Each side says what it saw on standard output and exits 0 only when
// its whole session went as it should.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "m1_net_test.h"
#include "m1_test.h"
#include "pair_side.h"
#include "wm_script.h"
#include "m1/net_command.h"
#include "m1/main.h"
#include "m1/net_handle.h"
#include "m1/net_ldata.h"
#include "m1/net_state.h"
#include "m1/net_whpipe.h"
#include "m1/proc.h"
#include "m1/qjl_net.h"
#include "m1/wih.h"

namespace m1_net_pair_test {

using namespace QZ_NS;
using namespace qzpair;
using qzpair::Done;
using qzpair::Fail;
using qzpair::Say;
using Bytes = std::vector<u8>;

constexpr u32 kGame = 12u << 8;  // the game's table under the kit's service: 0x0C00
constexpr u32 kCmdHello = kGame + 0, kCmdLarge = kGame + 1;
constexpr u32 kLarge = 70;   // three pieces of 38 - 12 bytes
constexpr u32 kStream = 600;
constexpr u32 kTimingNumber = 27, kTimingGroup = 10;
constexpr u32 kSoftResetKeys = 0x30C;  // L, R, Start and Select
// Every wait of a side is bounded; the script's own bound is above these.
constexpr int kWaitMs = 20000;

Bytes Pattern(u32 n, u8 seed) {
  Bytes b(n);
  for (u32 i = 0; i < n; i++) b[i] = (u8)(seed + i * 13 + (i >> 8));
  return b;
}

bool Lose() {
  const char *l = std::getenv("NET_PAIR_LOSE");
  return l && *l;
}

// What the game's commands brought from the other machine (a command to
// all machines comes back to its sender too).
struct Got {
  std::vector<Bytes> hello;
  std::vector<Bytes> large;
  Bytes largeInto[2] = {Bytes(kLarge), Bytes(kLarge)};  // by sender
};
Got gGot;

void RecvHello(s32 sender, s32 size, const void *data, void *, NetHandle *) {
  if (sender != NetSystem_GetNetId()) gGot.hello.emplace_back((const u8 *)data, (const u8 *)data + size);
}
void RecvLarge(s32 sender, s32 size, const void *data, void *, NetHandle *) {
  if (sender != NetSystem_GetNetId()) gGot.large.emplace_back((const u8 *)data, (const u8 *)data + size);
}
void *LargeInto(s32 sender, void *, s32 size) {
  return size == (s32)kLarge && sender >= 0 && sender < 2 ? gGot.largeInto[sender].data() : nullptr;
}
const NetCommandEntry kCommands[] = {{RecvHello, nullptr}, {RecvLarge, LargeInto}};

// Each side's user data: its name.
u8 gUser[6];
void *UserData(void *) { return gUser; }
u16 UserDataSize(void *) { return sizeof gUser; }

QJL_NetInitParam gInit;
u32 gProcFrames;

// The test process: the net system starts in its first step, over object
// memory for the wireless icon as a screen sets it up; its main step only
// counts the loop's passes.
int PairInit(QJL_Proc *, int *, void *, void *) {
  GX_SetBankForOBJ(GX_VRAM_B);
  GX_SetBankForSubOBJ(GX_VRAM_D);
  GX_SetOBJVRamModeChar(0x10);
  GXS_SetOBJVRamModeChar(0x10);
  QJL_NetInit(&gInit, nullptr, nullptr);
  return 1;
}
int PairMain(QJL_Proc *, int *, void *, void *) {
  gProcFrames++;
  return 0;
}
int PairExit(QJL_Proc *, int *, void *, void *) { return 1; }
const PROC_FUNCTIONS kPairProc = {PairInit, PairMain, PairExit};

class NetPair : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    gGot = Got{};
    gProcFrames = 0;
    std::memcpy(gUser, IsParent() ? "PARENT" : "CHILD_", sizeof gUser);
    gInit = m1test::KitNetRecord(NET_KIND_WIRELESS);
    gInit.commandTable = kCommands;
    gInit.commandCount = 2;
    gInit.getUserData = UserData;
    gInit.getUserDataSize = UserDataSize;
    wmscript::gRealRadio = true;
    BringUpLink();
    PortOvl_Reset();
    PressKeys(0);
    VantorStartUp();
    // The two draw their own waits and ids.
    QJL_RandomInit();
    AwaitOtherSide(kWaitMs);
    GCTX_ProcMgrQueueProc(-1, &kPairProc, nullptr);
    Frame();
    if (!QJL_NetGetSys()) Fail("the net system does not start");
    Until("idle helper", [] { return WH_GetSystemState() == WH_SYSSTATE_IDLE; });
  }

 public:
  // One pass of the game's loop: the net update, the test process and the
  // frame's wait, where the wireless manager's answers come in; then a
  // pause, as the test's machine draws its frames as fast as it can.
  static void Frame() {
    QJLAppMainLoopPass();
    FrameWait();
  }
  template <class F> static u32 Until(const char *what, F done, u32 frames = ~0u) {
    return FramesUntil(what, [] { Frame(); }, done, frames, kWaitMs);
  }
  static const NetDev *Dev() { return QJL_NetGetSys()->device; }
  // The child finds the parent's beacon and connects; both negotiate.
  static void Link() {
    if (IsParent()) {
      QJL_NetStartServer();
      Until("child", [] { return NetSystem_GetChildBits() != 0; });
    } else {
      QJL_NetStartScan();
      s32 slot = -1;
      Until("parent's beacon", [&] {
        for (u32 i = 0; i < WHPIPE_SLOTS && slot < 0; i++)
          if (const u8 *mac = QJL_NetGetBeaconMac(i); mac && std::memcmp(mac, kMac[0], 6) == 0) slot = (s32)i;
        return slot >= 0;
      });
      const u8 *beacon = (const u8 *)QJL_NetGetBeaconData((u32)slot);
      if (!beacon || std::memcmp(beacon, m1kit::NetBeacon().data(), m1kit::NetBeacon().size()) != 0)
        Fail("the parent's beacon holds other data");
      Say("found the parent's beacon");
      u8 mac[6];
      std::memcpy(mac, kMac[0], 6);
      QJL_NetStartAsChild(mac);
      Until("connection", [] { return Dev()->IsConnected() && NetSystem_GetNetId() == 1; });
    }
    Say("connected as machine " + std::to_string(NetSystem_GetNetId()));
    Until("negotiation", [] {
      NetHandle_SendNegotiation();
      return QJL_NetGetNegotiatedCount() == 2;
    });
    Say("negotiated");
  }
  static void ExchangeUserData() {
    const s32 other = IsParent() ? 1 : 0;
    Until("the other's user data", [other] { return NetHandle_Get((u32)other)->userDataSize == sizeof gUser; });
    const NetHandle *h = NetHandle_Get((u32)other);
    Say("got user data " + std::string((const char *)h->userData, h->userDataSize));
  }
  static void Timing() {
    NetHandle_SendTimingPair(NetHandle_GetOwn(), kTimingNumber, kTimingGroup);
    Until("timing pair", [] { return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), kTimingNumber, kTimingGroup); });
    Say("released at timing pair (" + std::to_string(kTimingNumber) + ", " + std::to_string(kTimingGroup) + ")");
  }
  static void End() {
    QJL_NetExit(nullptr);
    Until("end", [] { return QJL_NetIsNotInitialized(); });
    Say("ended after " + std::to_string(gProcFrames) + " passes of the game's loop");
  }

 protected:
  m1test::ResetCaught reset_;
};

// ---------------------------------------------------------------- link

// Both sides: user data, a game command each way, a large command of three
// pieces delivered once, a streamed block from the child, the timing pair.
void LinkSide() {
  const u8 seed = IsParent() ? 1 : 2;
  const u8 other = IsParent() ? 2 : 1;
  NetPair::Until("room to send", [&] {
    static const Bytes hello = Pattern(20, seed);
    return QJL_NetSendCommand(NetHandle_GetOwn(), kCmdHello, (u32)hello.size(), hello.data());
  });
  static const Bytes large = Pattern(kLarge, (u8)(seed + 10));
  if (!NetCommand_SendHuge(NetHandle_GetOwn(), NET_ALL_MACHINES, kCmdLarge, kLarge, large.data()))
    Fail("the large command is not taken");
  NetPair::Until("the other's commands", [] { return !gGot.hello.empty() && !gGot.large.empty(); });
  if (gGot.hello[0] != Pattern(20, other)) Fail("the game command came with other bytes");
  if (gGot.large[0] != Pattern(kLarge, (u8)(other + 10))) Fail("the large command came with other bytes");
  Say("got the game command of " + std::to_string(gGot.hello[0].size()) + " bytes");
  Say("got the large command of " + std::to_string(gGot.large[0].size()) + " bytes");
  // The streamed block: the child sends, the parent takes it into its buffer.
  NetLdata_Init(13, FALSE);
  static Bytes into(kStream, 0);
  static const Bytes block = Pattern(kStream, 77);
  if (IsParent()) {
    NetLdata_SetRecvBuffer(kStream, 1, 13, into.data());
    NetHandle_SendTimingPair(NetHandle_GetOwn(), 5, 1);  // ready to take the block
    NetPair::Until("streamed block", [] { return NetLdata_IsRecvDone(1); });
    if (NetLdata_GetRecvSize(1) != kStream || into != block) Fail("the streamed block is not whole");
    Say("got the streamed block of " + std::to_string(kStream) + " bytes whole");
  } else {
    NetHandle_SendTimingPair(NetHandle_GetOwn(), 5, 1);
    NetPair::Until("the parent ready", [] { return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), 5, 1); });
    NetLdata_StartSend(block.data(), kStream, 1, FALSE);
    NetPair::Until("streamed block sent", [] { return NetLdata_IsSendDone(); });
    Say("sent the streamed block");
  }
  NetPair::Timing();
  // Nothing came twice.
  for (int i = 0; i < 30; i++) NetPair::Frame();
  if (gGot.hello.size() != 1 || gGot.large.size() != 1)
    Fail("commands came " + std::to_string(gGot.hello.size()) + " and " + std::to_string(gGot.large.size()) + " times");
  Say("each command came once");
  if (IsParent()) NetLdata_FreeRecvBuffer(1);
  NetLdata_Exit();
}

TEST_F(NetPair, DISABLED_Parent) {
  Link();
  ExchangeUserData();
  if (Lose()) {
    // The child dies once linked: the error is noticed, recorded and the
    // net system still ends.
    QJL_NetSetDisconnectError(TRUE);
    Until("error", [] { return QJL_NetHasError() || NetSystem_HasError() || NetState_GetError() != 0; });
    Say("saw the lost child: error flag " + std::to_string(QJL_NetHasError() || NetSystem_HasError()) +
        ", device error " + std::to_string(Dev()->IsError()));
    End();
    Done();
  }
  LinkSide();
  End();
  Done();
}

TEST_F(NetPair, DISABLED_Child) {
  Link();
  ExchangeUserData();
  if (Lose()) {
    for (int i = 0; i < 30; i++) Frame();
    Say("dies in the middle of the link");
    raise(SIGKILL);
  }
  LinkSide();
  End();
  Done();
}

// ---------------------------------------------------------------- search

// Both search: each alternates scanning and being a parent on channel 1, 7
// or 13 until it has heard the other's beacon.
class NetPairSearch : public NetPair {};

void SearchSide() {
  // Both sides boot the same simulated machine, so their generators would
  // draw alike and both would scan, and then both be parents, in step. Two
  // players' machines have different pasts: the child's has drawn more.
  for (u32 i = 0; i < 5u * Console(); i++) QJL_RandomLC(0);
  QJL_NetStartSearch(nullptr);
  const u8 *want = kMac[IsParent() ? 1 : 0];
  const u32 frames = NetPair::Until("the other's beacon", [want] {
    for (u32 i = 0; i < WHPIPE_SLOTS; i++)
      if (const u8 *mac = QJL_NetGetBeaconMac(i); mac && std::memcmp(mac, want, 6) == 0) return true;
    return false;
  });
  Say("found the other's beacon after " + std::to_string(frames) + " frames");
  // The other keeps searching until it has heard this one too.
  ClockMember((u32)Console());
  NetPair::Until("the other finding this one", [] { return ClockIsMember(IsParent() ? 1 : 0); });
  NetPair::End();
  Done();
}

TEST_F(NetPairSearch, DISABLED_Parent) { SearchSide(); }
TEST_F(NetPairSearch, DISABLED_Child) { SearchSide(); }

// ---------------------------------------------------------------- reset

// The parent's player holds L, R, Start and Select: the soft reset shuts the
// linked net system down before the machine restarts; the child notices the
// parent gone.
class NetPairReset : public NetPair {};

TEST_F(NetPairReset, DISABLED_Parent) {
  Link();
  ExchangeUserData();
  for (int i = 0; i < 30; i++) Frame();
  PressKeys(kSoftResetKeys);
  try {
    for (int i = 0; i < 600; i++) Frame();
  } catch (const m1test::Terminated &) {
    if (!QJL_NetIsNotInitialized()) Fail("the reset came with the net system up");
    Say("reset with the net system down: " + m1test::ResetCaught::Seen());
    Done();
  }
  Fail("no reset");
}

TEST_F(NetPairReset, DISABLED_Child) {
  Link();
  ExchangeUserData();
  QJL_NetSetDisconnectError(TRUE);
  // The parent's shutdown asks this machine to leave too; a parent gone
  // without a word is a lost link.
  Until("the parent gone", [] {
    return QJL_NetIsNotInitialized() || QJL_NetHasError() || NetSystem_HasError() || !Dev()->IsConnected();
  });
  if (QJL_NetIsNotInitialized()) {
    Say("noticed the parent gone: its net system ended with the parent's");
  } else {
    Say("noticed the parent gone: error flag " + std::to_string(QJL_NetHasError() || NetSystem_HasError()) +
        ", connected " + std::to_string(Dev()->IsConnected()));
    End();
  }
  Done();
}

} // namespace m1_net_pair_test

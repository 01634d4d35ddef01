// One side of the link networking's pair over the host's wireless manager:
// each side's networking object connects with no role given, both send a
// payload at once and each receives the other's, they meet at two
// synchronisations and disconnect. Each side tells what it got.
#include <chrono>
#include <cstring>
#include <string>

#include "sim7/wmsp.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key_system.h"
#include "m2/main.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/services.h"

namespace key_system_net_pair_test {

using namespace QZ_NS;
using namespace m2pair;
using m2test::M2Test;

constexpr int kKeyPairWaitMs = 40000;
constexpr HeapID kKeyPairHeap = 3;

class KeySystemNetPair : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    StartWithCreatureData();
    gd_ = StartGameData();
    initTableArea(0);
    m2test::QuietInput();
    sWork = &frame_;
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    QJL_NetErrInit(1);
    if (QJL_HeapGetSize(kKeyPairHeap) == 0) QJL_HeapCreateChild(1, kKeyPairHeap, 0x20000);
    m2test::gRealRadio = true;
    BringUpLink();
    if (!IsParent()) AwaitOtherSide(kKeyPairWaitMs);
  }
  void Frame() {
    if (net_ && KeySystemNet_CheckError(net_)) Fail("a communication error");
    if (net_) KeySystemNet_Update(net_);
    NetDefine_Update();
    QJL_NetErrUpdate();
    SIM_WmStep();
    FrameWait();
  }
  template <class F> void Until(const char *what, F done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kKeyPairWaitMs))
        Fail(std::string("no ") + what + " within " + std::to_string(kKeyPairWaitMs) + " ms, in state " +
             std::to_string(net_ ? KeySystemNet_GetState(net_) : 99));
      Frame();
    }
  }
  void Run();
  GameData *gd_ = nullptr;
  KeySystemNet *net_ = nullptr;
  QJL_FrameWork frame_{};
};

void KeySystemNetPair::Run() {
  net_ = KeySystemNet_Create(gd_, kKeyPairHeap);
  KeySystemNet_SetMode(net_, KEYSYS_NET_WIRELESS);
  const KeySystemNetConnectParam connect = {nullptr, nullptr};
  KeySystemNet_Request(net_, KEYSYS_NET_REQ_CONNECT, &connect);
  Until("connection", [&] { return KeySystemNet_GetState(net_) == KEYSYS_NET_CONNECTED; });
  Say("connected");

  // Both send at once; each waits for the other's.
  const char own[9] = {IsParent() ? 'P' : 'C', 'K', 'E', 'Y', 'S', '0', '1', '2', 0};
  const KeySystemNetSendParam send = {own, 8};
  KeySystemNet_Request(net_, KEYSYS_NET_REQ_SEND, &send);
  Until("the other side's payload", [&] { return KeySystemNet_GetState(net_) == KEYSYS_NET_CONNECTED; });
  char got[9] = {};
  if (!KeySystemNet_GetReceived(net_, got, 8)) Fail("the exchange ended without a payload");
  Say(std::string("got ") + got);

  for (int i = 0; i < 2; i++) {
    KeySystemNet_Request(net_, KEYSYS_NET_REQ_SYNC, nullptr);
    Until("synchronisation", [&] { return KeySystemNet_GetState(net_) == KEYSYS_NET_CONNECTED; });
  }
  Say("synchronised " + std::to_string(net_->syncCount) + " times");

  KeySystemNet_Request(net_, KEYSYS_NET_REQ_DISCONNECT, nullptr);
  Until("disconnection", [&] { return KeySystemNet_GetState(net_) == KEYSYS_NET_IDLE; });
  KeySystemNet_SetMode(net_, KEYSYS_NET_NONE);
  KeySystemNet_Free(net_);
  net_ = nullptr;
  Say("ended");
  Done();
}

TEST_F(KeySystemNetPair, DISABLED_Parent) { Run(); }
TEST_F(KeySystemNetPair, DISABLED_Child) { Run(); }

} // namespace key_system_net_pair_test

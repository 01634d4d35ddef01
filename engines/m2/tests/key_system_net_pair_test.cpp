// One side of the link networking's pair over the host's wireless manager:
// each side's networking object connects with no role given, both send
// their key state at once and each takes the other's keys into its own
// key information, they meet at two synchronisations and disconnect. Each
// side tells what it got.
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "sim7/wmsp.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key_data_save.h"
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

  // Both send their key state at once; each waits for the other's. The
  // parent holds key 0 and key 2, the child key 1; both are of one edition.
  KeyInfo keys{};
  KeyInfoSave_Init(&keys);
  for (u32 k : IsParent() ? std::vector<u32>{0, 2} : std::vector<u32>{1}) KeyInfo_UnlockKey(&keys, k);
  KeySystemKeyState own{}, partner{};
  KeySystemKeyState_Init(&own, &keys);
  const KeySystemNetSendParam send = {&own, sizeof own};
  KeySystemNet_Request(net_, KEYSYS_NET_REQ_SEND, &send);
  Until("the other side's payload", [&] { return KeySystemNet_GetState(net_) == KEYSYS_NET_CONNECTED; });
  u8 got[sizeof partner] = {};
  if (!KeySystemNet_GetReceived(net_, got, sizeof got)) Fail("the exchange ended without a payload");
  if (!KeySystemKeyState_Read(&partner, got, sizeof got)) Fail("the other side's key state is refused");
  const bool receives = KeySystemKeyState_CanExchange(&own, &partner, KEYSYS_KEY_RECEIVING) != FALSE;
  KeySystemKeyState_Receive(&own, &partner);
  KeySystemKeyState_Save(&own, &keys);
  std::string enabled;
  for (u32 k = 0; k < KEYSYS_KEYS; k++)
    if (keyEnabler(&keys, k)) enabled += (enabled.empty() ? "" : ",") + std::to_string(k);
  Say(std::string("received ") + (receives ? "keys" : "nothing") + ", enabled " + (enabled.empty() ? "none" : enabled));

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

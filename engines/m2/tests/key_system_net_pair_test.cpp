// One side of the link networking's pair over the host's wireless manager:
// each side's networking object connects with no role given, both send
// their key state at once and each takes the other's keys into its own
// key information, they meet at two synchronisations and disconnect. Each
// side tells what it got.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sim7/wmsp.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/event_irc.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key_data_save.h"
#include "m2/key_system.h"
#include "m2/main.h"
#include "m2/net_layer.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/wipe.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/services.h"

namespace key_system_net_pair_test {

using namespace QZ_NS;
using namespace m2pair;
using m2test::M2Test;

// One bound for the whole side, well inside the pair's CTest time-out, so a
// side that waits in vain says where before the run is killed.
constexpr int kKeyPairWaitMs = 60000;
constexpr HeapID kKeyPairHeap = 3;

class KeySystemNetPair : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    start_ = std::chrono::steady_clock::now();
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
    if (!IsParent()) AwaitOtherSide(LeftMs());
  }
  int LeftMs() const {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    return std::max(0, kKeyPairWaitMs - (int)spent.count());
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
      if (LeftMs() == 0)
        Fail(std::string("no ") + what + " after " +
             std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start).count()) +
             " ms, the side's " + std::to_string(kKeyPairWaitMs) + " ms spent, in state " +
             std::to_string(net_ ? KeySystemNet_GetState(net_) : 99));
      Frame();
    }
  }
  void Run();
  GameData *gd_ = nullptr;
  KeySystemNet *net_ = nullptr;
  QJL_FrameWork frame_{};
  std::chrono::steady_clock::time_point start_;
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

// ---------------------------------------------------------------- the key flow between two consoles

// One side of the key flow's pair: the link application runs as the process
// from its top menu; scripted keys choose the keys, the exchange and yes,
// and lead through the presentations. The parent holds keys 0 and 2, the
// child key 1, one edition on both: each enables the key the other sent,
// key 2 stays where it is, and both save. Each side tells which key lines
// it showed and what its save holds.
namespace key_system_flow_pair_test {

using namespace QZ_NS;
using namespace m2pair;
using m2test::M2Test;

constexpr int kKeyFlowPairWaitMs = 60000;

class KeySystemFlowPair : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    StartWithCreatureData();
    UseBagScreens();
    for (const char *a : {"a/2/7/7", "a/0/0/3", "a/1/9/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    gd_ = StartGameData();
    initTableArea(0);
    hid_ = m2test::QuietInput();
    GCTX_HIDSetUsingTouch(FALSE);
    sWork = &frame_;
    VBlankTasks(&frame_);
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    QJL_NetErrInit(1);
    m2test::gRealRadio = true;
    procs_ = QJL_ProcMgrCreate(0);
    BringUpLink();
    if (!IsParent()) AwaitOtherSide(kKeyFlowPairWaitMs);
  }
  void Frame(u32 keys) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    running_ = QJL_ProcMgrUpdate(procs_) != 0;
    QJL_WipeMain();
    QJL_VBlankUpdate();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    NetDefine_Update();
    QJL_NetErrUpdate();
    SIM_WmStep();
    FrameWait();
  }
  KeySystemWork *Work() { return running_ && procs_->current ? (KeySystemWork *)procs_->current->work : nullptr; }
  static std::string Text(QJL_StrBuf *s) {
    std::string out;
    for (u32 i = 0; i < QJL_StrBufGetCharCount(s); i++) out.push_back((char)QJL_StrBufGetStringPtr(s)[i]);
    return out;
  }
  // The list whose first item is `label` reads keys (the sequence on top in its state 1).
  bool AtList(u32 label) {
    KeySystemWork *w = Work();
    return w && w->list && w->list->setup.items[0].msg == label && w->scene->state == KEYSYS_SCENE_SHOWN &&
           w->list->state == KEYSYS_LIST_CHOOSING && !QJL_FadeIsRunning() && !w->bg->fadeKind &&
           w->seq->entries[w->seq->top].state == 1;
  }
  // Where the flow waits: each sequence's state from the bottom, and the link's.
  std::string FlowStates() {
    KeySystemWork *w = Work();
    if (!w) return "";
    std::string s = ", sequence states";
    for (s32 i = 0; i <= w->seq->top; i++) s += " " + std::to_string(w->seq->entries[i].state);
    if (w->net) s += ", link state " + std::to_string(KeySystemNet_GetState(w->net)) + " in its state " +
                     std::to_string(w->net->seq->entries[w->net->seq->top].state);
    return s;
  }
  void Run();
  GameData *gd_ = nullptr;
  QJL_HID *hid_ = nullptr;
  QJL_ProcMgr *procs_ = nullptr;
  bool running_ = false;
  QJL_FrameWork frame_{};
};

void KeySystemFlowPair::Run() {
  SaveControl *save = GameData_GetSaveControl(gd_);
  save->dataPresent = 1;  // the card holds a main save: the keys are its
  KeyInfo *keys = getKeyInfoSaveBlk(save);
  KeyInfoSave_Init(keys);
  for (u32 k : IsParent() ? std::vector<u32>{0, 2} : std::vector<u32>{1}) {
    KeyInfo_UnlockKey(keys, k);
    KeyInfo_EnableKey(keys, k);
  }
  KeySystemParam param = {(s32)KEYSYS_MODE_START_MENU, gd_, 0};
  QJL_ProcMgrQueueProc(procs_, -1, &VELMORA_LINK_PROC_FUNCTIONS, &param);
  Frame(0);
  if (!Work()) Fail("the link application did not start");
  // 0 top menu, 1 key menu, 2 exchanging until the key menu is back, 4 leaving.
  int phase = 0, steady = 0;
  std::vector<std::string> lines;
  bool saved = false, failed = false;
  const auto start = std::chrono::steady_clock::now();
  for (u32 n = 0; Work(); n++) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kKeyFlowPairWaitMs))
      Fail("the key flow did not end in time, in phase " + std::to_string(phase) + FlowStates());
    KeySystemWork *w = Work();
    if (w->msgWin) {
      const std::string t = Text(w->msgWin->text);
      if (t == "Saved.") saved = true;
      if (t == "The keys could not be saved.") failed = true;
    }
    if (KeySystemFlowWork *f = KeySystemFlow_GetWork(w); f && phase == 2) {
      const std::string t = Text(f->keyText);
      if (!t.empty() && (lines.empty() || lines.back() != t)) lines.push_back(t);
    }
    const u32 label = phase == 0 ? 69u : phase == 4 ? 69u : 2u;
    steady = AtList(label) ? steady + 1 : 0;
    u32 press = 0;
    if (steady >= 2) {
      steady = 0;
      if (phase == 0) press = KEY_A, phase = 1;              // the keys
      else if (phase == 1) press = KEY_A, phase = 2;         // the exchange
      else if (phase == 2) press = KEY_B, phase = 4;  // back out
      else if (phase == 4) press = KEY_B;
    } else if (phase == 2 && n % 8 == 0 && !(w->list && w->list->setup.items[0].msg == 2u)) {
      // Yes, and on through each message; never on the key menu once it is
      // back, where A would start a second exchange with no partner left.
      press = KEY_A;
    }
    Frame(press);
  }
  std::string got;
  for (u32 k = 0; k < KEYSYS_KEYS; k++)
    if (keyEnabler(keys, k)) got += (got.empty() ? "" : ",") + std::to_string(k);
  std::string shown;
  for (const std::string &l : lines) shown += (shown.empty() ? "" : " ") + l;
  Say("showed " + (shown.empty() ? std::string("no key lines") : shown));
  Say("enabled " + got + (saved ? ", saved" : failed ? ", not saved" : ", no save"));
  Done();
}

TEST_F(KeySystemFlowPair, DISABLED_Parent) { Run(); }
TEST_F(KeySystemFlowPair, DISABLED_Child) { Run(); }

} // namespace key_system_flow_pair_test

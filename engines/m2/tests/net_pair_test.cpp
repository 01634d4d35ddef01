// One side of a pair of instances of this program on loopback: the pair's
// script (tests/pair/run_pair.sh) starts two of these disabled cases, each
// with its role in NET_PAIR_ROLE, over the host's wireless manager and link.
// Each side says what it saw on standard output and exits 0 only when its
// whole session went as it should; a side that finds a fault says so and
// exits 1 at once.
#include <signal.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/sim_net.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "qvssnd/qvssnd_testing.h"
#include "sim7/wmsp.h"
#include "wm_harness.h"
#include "error_screen_keys.h"
#include "hid_frames.h"
#include "irc/irc_link.h"
#include "m2_test.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/battle_proc.h"
#include "m2/game_beacon.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_ldata.h"
#include "m2/net_packet.h"
#include "m2/net_save.h"
#include "m2/net_whpipe.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/wih.h"
#include "net_test_table.h"

void PORT_GameLock(void);

namespace net_pair_test {

using namespace QZ_NS;
using namespace m2pair;
using m2kit::gNetTestTable;
using m2test::M2Test;
using Bytes = std::vector<u8>;

constexpr HeapID kNetHeap = 90;
constexpr u8 kSend = 192;
constexpr u32 kGgid = 0x4A21;
constexpr u32 kBase = m2kit::kNetTestBase << 8;
constexpr u32 kMet = 3, kDone = 4, kBye = 5;
constexpr u32 kLarge = 20000, kHuge = 2000;
// Every wait of a side is bounded; the script's own bound is above these.
constexpr int kWaitMs = 20000;

Bytes Pattern(u32 n, u8 seed) {
  Bytes b(n);
  for (u32 i = 0; i < n; i++) b[i] = (u8)(seed + i * 13 + (i >> 8));
  return b;
}

// What the child sends: row, size, and whether as a huge transfer.
struct Sent {
  u32 row, size;
  bool huge;
};
constexpr Sent kSent[] = {{0, 8, false}, {1, 300, false}, {2, 64, false}, {3, kHuge, true}};

// NET_PAIR_LOSE set: the child dies in the middle of its session.
bool Lose() {
  const char *l = std::getenv("NET_PAIR_LOSE");
  return l && *l;
}

// NET_PAIR_VANISH set: the parent dies once the child has joined, before
// the two have negotiated.
bool Vanish() {
  const char *v = std::getenv("NET_PAIR_VANISH");
  return v && *v;
}

// Errors the layer hands the feature.
u32 gSeenErrors;
void OnError(void *, s32, void *) { gSeenErrors++; }

class NetPair : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    Heaps();
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);  // the CRC table
    m2test::QuietInput();  // nothing held: a held reset combination would reset
    // The engine's generator, seeded apart: the sides draw their own ids.
    sWork = &frame;
    MATH_InitRand32(&frame.lc, IsParent() ? 1 : 2);
    QJL_NetErrInit(1);  // as the game's start does
    gNetTestTable = {};
    m2test::gRealRadio = true;
    BringUpLink();
    if (!IsParent())
      Until("the host's link", [] { return SIM_Net_GetPlayerCount() >= 2; });
    init = m2kit::NetTestInit(kNetHeap, kSend);
    init.mpMode = 1;
    init.groupId = kGgid;
    init.onError = OnError;
  }
  // One frame: the layer, then the manager's answers on this thread.
  static void Frame() {
    NetDefine_Update();
    QJL_NetErrUpdate();
    SIM_WmStep();
    FrameWait();
  }
  // Frames until `done`; a side that waits longer than kWaitMs fails.
  template <class F> static void Until(const char *what, F done, int ms = kWaitMs) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms))
        Fail(std::string("no ") + what + " within " + std::to_string(ms) + " ms");
      Frame();
    }
  }
  // Up, connected, negotiated and met at the first timing point.
  void Connect() {
    if (QJL_NetInit(&init, nullptr, nullptr) == 0 && !QJL_NetGetSys()) Fail("the layer does not start");
    Until("idle helper", [] { return WH_GetSystemState() == WH_SYSSTATE_IDLE; });
    if (IsParent()) {
      QJL_NetStartServer();
      Until("child", [] { return NetSystem_GetChildBits() != 0; });
      if (Vanish()) {
        Say("vanishes in the middle of the connection");
        raise(SIGKILL);
      }
    } else {
      QJL_NetStartAsParent(kMac[0]);
      Until("connection", [] { return WH_GetSystemState() == WH_SYSSTATE_CONNECTED && NetSystem_GetNetId() == 1; });
    }
    Say("connected as machine " + std::to_string(NetSystem_GetNetId()));
    Until("negotiation", [] {
      NetHandle_SendNegotiation();
      return QJL_NetGetNegotiatedCount() == 2;
    });
    Meet(kMet);
  }
  // Queues each command in turn, a huge one by its own road, waiting for
  // room; the bodies (seeded from `seed` on) live until the process ends.
  static void SendAll(const Sent *sent, u32 n, u8 seed) {
    static std::vector<Bytes> bodies;
    for (u32 i = 0; i < n; i++) bodies.push_back(Pattern(sent[i].size, (u8)(seed + i)));
    const Bytes *body = &bodies[bodies.size() - n];
    for (u32 i = 0; i < n; i++) {
      const u32 command = kBase + sent[i].row;
      Until("room to send", [&] {
        return sent[i].huge ? NetCommand_SendHuge(NetHandle_GetOwn(), 255, command, sent[i].size, body[i].data())
                            : QJL_NetSendCommand(NetHandle_GetOwn(), command, sent[i].size, body[i].data());
      });
    }
  }
  // The commands machine `from` sent as SendAll did, in order, each in its
  // row with its bytes.
  static void CheckGot(const std::vector<m2kit::NetTestGot> &got, const Sent *sent, u32 n, u32 from, u8 seed) {
    for (u32 i = 0; i < n; i++) {
      const m2kit::NetTestGot &g = got[i];
      if (g.row != sent[i].row || g.sender != (s32)from || g.data != Pattern(sent[i].size, (u8)(seed + i)))
        Fail("command " + std::to_string(i) + " came as row " + std::to_string(g.row) + " from " +
             std::to_string(g.sender) + " with " + std::to_string(g.data.size()) + " bytes");
    }
  }
  static void Meet(u32 point) {
    QJL_NetSendTiming(NetHandle_GetOwn(), point);
    Until("timing point", [point] { return QJL_NetIsTimingRecv(NetHandle_GetOwn(), point); });
    Say("met at timing point " + std::to_string(point));
  }
  // The last meeting over a wireless link. The parent's own release comes
  // back through the link's shared frames: a child that left as soon as it
  // had met could take it with it. So the child also waits for a point the
  // parent sends only once it has met; the parent then waits for the
  // child's leaving before it ends.
  static void MeetLast() {
    Meet(kDone);
    if (IsParent())
      QJL_NetSendTiming(NetHandle_GetOwn(), kBye);
    else
      Meet(kBye);
  }
  QJL_NetInitData init;
  QJL_FrameWork frame{};
};

// The parent: the child's four commands reach the test table with the same
// bytes, then its large transfer whole; the child leaves first.
TEST_F(NetPair, DISABLED_Parent) {
  const bool lose = Lose();
  if (lose) {
    // The screen's frames run the sound.
    if (!qvssndtest::UseRunner()) Fail("no sound runner");
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
  }
  Connect();
  NetLdata_Init(1, 0);
  static Bytes into(kLarge, 0);
  NetLdata_SetRecvBuffer(kLarge, 1, 1, into.data());
  if (lose) {
    QJL_NetSetDisconnectError(TRUE);
    // Errors the layer notices are recorded once.
    Until("error", [] { return QJL_NetErrCheck() != 0; });
    if (NetLdata_IsRecvDone(1)) Fail("the large transfer ended though the child was lost");
    const QJL_NetErrWork first = gQJLNetErr;
    for (u32 f = 0; f < 30; f++) Frame();
    if (gQJLNetErr.code != first.code || gQJLNetErr.reason != first.reason || gQJLNetErr.error != first.error ||
        gSeenErrors > 1)
      Fail("the error was recorded again");
    Say("recorded the error, result " + std::to_string(QJL_NetErrCheck()) + ", after " +
        std::to_string(NetLdata_GetRecvSize(1)) + " bytes");
    const u32 dispCnt = GX_GetDispCnt();
    const u16 bg1 = G2_GetBG1Control();
    const u8 *chars = (const u8 *)G2_GetBG1CharPtr();
    const Bytes before(chars, chars + 0x4000);
    QJL_NetErrMarkShown();
    m2test::gErrScreenPressIn = 30;
    if (!QJL_NetErrShow(0)) Fail("the error screen was not shown");
    m2test::gErrScreenPressIn = -1;
    if (GX_GetDispCnt() != dispCnt || G2_GetBG1Control() != bg1 || Bytes(chars, chars + 0x4000) != before)
      Fail("the display was not put back");
    if (!QJL_NetIsEnded()) Fail("the screen left the network up");
    if (QJL_NetErrCheck() != 0) Fail("the error outlived its screen");
    Say("showed the error and put the display back");
    Done();
  }
  Until("commands", [] { return gNetTestTable.got.size() >= 4; });
  CheckGot(gNetTestTable.got, kSent, 4, 1, 0);
  for (const m2kit::NetTestGot &g : gNetTestTable.got)
    Say("row " + std::to_string(g.row) + " got " + std::to_string(g.data.size()) + " bytes");
  Until("large transfer", [] { return NetLdata_IsRecvDone(1); });
  if (NetLdata_GetRecvSize(1) != kLarge || into != Pattern(kLarge, 9)) Fail("the large transfer is not whole");
  Say("large transfer of " + std::to_string(kLarge) + " bytes whole");
  MeetLast();
  Until("child's leaving", [] { return NetSystem_GetChildBits() == 0; });
  Say("child left");
  if (QJL_NetErrCheck() != 0) Fail("the child's leaving was an error");
  NetLdata_Exit();
  QJL_NetExit(nullptr);
  Until("end", [] { return QJL_NetIsEnded(); });
  Say("ended");
  Done();
}

// The child: sends the commands and the large transfer, then leaves; or,
// with NET_PAIR_LOSE, dies in the middle of the transfer.
TEST_F(NetPair, DISABLED_Child) {
  if (Vanish()) {
    // The parent is gone before the two negotiate: the error is recorded
    // once, and the frames go on.
    if (QJL_NetInit(&init, nullptr, nullptr) == 0 && !QJL_NetGetSys()) Fail("the layer does not start");
    Until("idle helper", [] { return WH_GetSystemState() == WH_SYSSTATE_IDLE; });
    QJL_NetStartAsParent(kMac[0]);
    Until("error", [] { return QJL_NetErrCheck() != 0; });
    const s32 error = WH_GetLastError();
    for (u32 f = 0; f < 60; f++) Frame();
    if (gSeenErrors != 1 || QJL_NetErrCheck() == 0 || WH_GetLastError() != error)
      Fail("the lost parent gave " + std::to_string(gSeenErrors) + " errors");
    Say("recorded the lost parent once, error " + std::to_string(error) + ", and its frames went on");
    Done();
  }
  Connect();
  SendAll(kSent, 4, 0);
  Say("sent the commands");
  NetLdata_Init(1, 0);
  static const Bytes large = Pattern(kLarge, 9);
  NetLdata_StartSend(large.data(), kLarge, 1, FALSE);
  if (Lose()) {
    for (u32 f = 0; f < 30; f++) Frame();
    Say("dies in the middle of the transfer");
    raise(SIGKILL);
  }
  Until("large transfer sent", [] { return NetLdata_IsSendDone(); });
  Say("sent the large transfer");
  MeetLast();
  NetLdata_Exit();
  QJL_NetExit(nullptr);
  Until("end", [] { return QJL_NetIsEnded(); });
  Say("ended");
  Done();
}

// ---------------------------------------------------------------- beacons

// Each side broadcasts a wild battle, then a trainer battle of higher
// priority, while the other scans; then they swap. What the beacon search
// does with the heard parents (hand them to the log) is done here.
GameBeacon gOwn;
void *OwnBeacon(void *) {
  GameBeaconSys_GetSendBeacon(&gOwn);
  return &gOwn;
}
u32 OwnBeaconSize(void *) { return GAME_BEACON_SIZE; }
constexpr u32 kTrainerId[2] = {0x00011111, 0x00022222};
constexpr int kHoldMs = 1500;

class NetPairBeacons : public NetPair {
 protected:
  void SetUp() override {
    NetPair::SetUp();
    if (IsSkipped()) return;
    init.getBeaconData = OwnBeacon;
    init.getBeaconSize = OwnBeaconSize;
    gameData = StartGameData();
    PlayerInfo *player = GetGameDataPlayerInfo(gameData);
    const u16 name[] = {0x121, (u16)(IsParent() ? 0x122 : 0x123), QJL_StrBufGetTerminator()};
    copyTrainerName(player, name);
    setIDAsUInt(player, kTrainerId[IsParent() ? 0 : 1]);
    GameBeaconSys_Create(0);
    GameBeaconSys_SetGameData(gameData);
    if (QJL_NetInit(&init, nullptr, nullptr) == 0 && !QJL_NetGetSys()) Fail("the layer does not start");
    Until("idle helper", [] { return WH_GetSystemState() == WH_SYSSTATE_IDLE; });
  }
  static const NetDev *Dev() { return QJL_NetGetSys()->device; }
  // The other instance's record in the host's link: whether it is a parent.
  static bool PeerIsParent() {
    static SIM_NetPlayer list[SIM_NET_MAX_PLAYERS];
    SIM_Net_GetPlayerList(list);
    const u8 *peer = kMac[IsParent() ? 1 : 0];
    for (const SIM_NetPlayer &p : list)
      if ((p.status == SIM_NET_STATUS_CLIENT || p.status == SIM_NET_STATUS_HOST) && std::memcmp(p.mac, peer, 6) == 0)
        return p.mpState == SIM_NET_MP_PARENT;
    return false;
  }
  static void Hold(int ms) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms)) Frame();
  }
  // Parent with the two news items, one after the other.
  static void Broadcast() {
    GameBeacon_BroadcastWildBattleStart(25);
    GameBeaconSys_SendIfUpdated();
    if (!Dev()->StartParent(1, nullptr)) Fail("the parent does not start");
    Until("parent", [] { return WH_GetSystemState() == WH_SYSSTATE_CONNECTED; });
    Say("broadcasts a wild battle");
    Hold(kHoldMs);
    GameBeacon_BroadcastTrainerBattleStart(300);
    GameBeaconSys_SendIfUpdated();
    Say("broadcasts a trainer battle");
  }
  static void Finalize() {
    if (!Dev()->Disconnect(1, 0)) Fail("the helper does not end its role");
    Until("idle helper", [] { return WH_GetSystemState() == WH_SYSSTATE_IDLE; });
    Frame();  // the pipe's end step sees the helper idle and ends
  }
  // Scans until the other side's second news is in the log; its first must
  // have been logged before it, in the same place.
  static void Listen() {
    if (!Dev()->StartScan(1, 0)) Fail("the scan does not start");
    static bool first;
    first = false;
    Until("second news", [] {
      for (u32 i = 0; i < WHPIPE_PARENTS; i++)
        if (const void *data = NetWhpipe_GetBeaconData(i)) {
          GameBeacon b;
          std::memcpy(&b, data, sizeof b);
          GameBeaconSys_Receive(&b);
          NetWhpipe_ConsumeBeacon(i);
        }
      const GameBeacon *logged = GameBeaconSys_GetLog(0, nullptr);
      if (!logged) return false;
      if (logged->type == 2) first = true;
      return logged->type == 6;
    });
    const GameBeacon *logged = GameBeaconSys_GetLog(0, nullptr);
    const u16 peerId = (u16)kTrainerId[IsParent() ? 1 : 0];
    if (!first) Fail("the first news was never logged");
    if (logged->trainerId != peerId) Fail("the log holds another trainer");
    if (GameBeaconSys_GetReceiveCount() != 1 || GameBeaconSys_GetLog(1, nullptr))
      Fail("the other side was logged " + std::to_string(GameBeaconSys_GetReceiveCount()) + " times");
    Say(std::string("logged the ") + (IsParent() ? "child" : "parent") + " once, by its second news");
  }
  GameData *gameData = nullptr;
};

// The parent broadcasts first, then listens; once it has heard both news
// items of the child it becomes a parent again, which tells the child.
TEST_F(NetPairBeacons, DISABLED_Parent) {
  Until("the child's link", [] { return SIM_Net_GetPlayerCount() >= 2; });
  Broadcast();
  Hold(kHoldMs);
  Finalize();
  Listen();
  Finalize();
  if (!Dev()->StartParent(1, nullptr)) Fail("the parent does not start again");
  Until("parent", [] { return WH_GetSystemState() == WH_SYSSTATE_CONNECTED; });
  Done();
}

TEST_F(NetPairBeacons, DISABLED_Child) {
  Listen();
  Until("the parent's scan", [] { return !PeerIsParent(); });
  Finalize();
  Broadcast();
  Until("the parent's answer", [] { return PeerIsParent(); });
  Done();
}

// ---------------------------------------------------------------- infrared

// The layer on the infrared device on both sides: each sends two commands
// and a huge one of 500 bytes, and gets the other's; or the child dies and
// the parent's device gives the session up within its time-out.
constexpr u32 kIrcTimeout = 120;
constexpr u32 kIrcHuge = 500;
constexpr Sent kIrcSent[] = {{0, 8, false}, {1, 40, false}, {3, kIrcHuge, true}};

class NetPairInfrared : public NetPair {
 protected:
  void SetUp() override {
    NetPair::SetUp();
    if (IsSkipped()) return;
    init.kind = NET_KIND_IRC;
    init.maxSendSize = 128;
    init.mpMode = 0;
    init.ircHeap = kNetHeap + 1;
    init.ircTimeout = kIrcTimeout;
  }
  static u8 Seed(bool parent) { return parent ? 0x40 : 0x80; }
  void Link() {
    if (QJL_NetInit(&init, nullptr, nullptr) == 0 && !QJL_NetGetSys()) Fail("the layer does not start");
    Until("device", [] { return QJL_NetIsInitialized(); });
    static bool connected;
    connected = false;
    QJL_NetChangeoverConnect((void *)+[](void *) { connected = true; });
    Until("negotiated link", [] { return connected && QJL_NetGetNegotiatedCount() == 2; });
    Say("linked");
  }
  // Sends the own commands and checks the other side's.
  static void Exchange() {
    SendAll(kIrcSent, 3, Seed(IsParent()));
    // Each side reads its own packets too: only the other's count here.
    static std::vector<m2kit::NetTestGot> theirs;
    Until("the other side's commands", [] {
      theirs.clear();
      for (const m2kit::NetTestGot &g : gNetTestTable.got)
        if (g.sender != (s32)NetSystem_GetNetId()) theirs.push_back(g);
      return theirs.size() >= 3;
    });
    CheckGot(theirs, kIrcSent, 3, IsParent() ? 1 : 0, Seed(!IsParent()));
    Say(std::string("got the ") + (IsParent() ? "child" : "parent") + "'s commands and its huge one");
  }
};

TEST_F(NetPairInfrared, DISABLED_Parent) {
  Link();
  if (Lose()) {
    Meet(kMet);
    // The link goes quiet when the child dies; from then on the device
    // counts its frames up to the time-out.
    Until("quiet link", [] { return !IrcLink_IsLinked(); });
    u32 frames = 0;
    Until("device's end", [&] {
      frames++;
      return QJL_NetHasError() || NetSystem_HasError();
    });
    if (frames > kIrcTimeout + 2) Fail("the session ended " + std::to_string(frames) + " frames after the link went quiet");
    Say("gave the session up on its device after " + std::to_string(frames) + " frames");
    Until("error", [] { return QJL_NetErrCheck() != 0; });
    Say("recorded the error, result " + std::to_string(QJL_NetErrCheck()));
    Done();
  }
  Exchange();
  Meet(kDone);
  QJL_NetExit(nullptr);
  Until("end", [] { return QJL_NetIsEnded(); });
  Say("ended");
  Done();
}

TEST_F(NetPairInfrared, DISABLED_Child) {
  Link();
  if (Lose()) {
    Meet(kMet);
    Say("dies in the middle of the session");
    raise(SIGKILL);
  }
  Exchange();
  Meet(kDone);
  QJL_NetExit(nullptr);
  Until("end", [] { return QJL_NetIsEnded(); });
  Say("ended");
  Done();
}

// ---------------------------------------------------------------- linked save

// Both sides save an earlier record alone, link, then save a new record in
// lock step and reload their cards. With NET_PAIR_LOSE set the child dies
// once its head is written (before the commit) or, with NET_PAIR_AFTER set
// too, once its commit is through; the parent's save is cancelled in the
// first case and kept in the second.
constexpr u32 kEarlierId[2] = {0x00055501, 0x00055502};
constexpr u32 kNewId[2] = {0x00066601, 0x00066602};
// The phases of a linked save in order, counted as its state changes:
// start, writing, written, pause, waited, committing, committed.
constexpr u32 kPhaseWritten = 3, kPhaseCommitted = 7;

bool After() {
  const char *a = std::getenv("NET_PAIR_AFTER");
  return a && *a;
}

class NetPairSave : public NetPair {
 protected:
  void SetUp() override {
    NetPair::SetUp();
    if (IsSkipped()) return;
    gameData = StartGameData();
    player = GetGameDataPlayerInfo(gameData);
    setIDAsUInt(player, kEarlierId[Side()]);
    GameData_StartSave(gameData);
    u32 r = SAVE_STEP_CONTINUE;
    for (u32 i = 0; i < 100000 && r != SAVE_STEP_DONE && r != SAVE_STEP_FAILED; i++) r = GameData_UpdateSave(gameData);
    if (r != SAVE_STEP_DONE) Fail("the earlier save was not written");
    if (ReloadedId() != kEarlierId[Side()]) Fail("the earlier save does not reload");
  }
  static u32 Side() { return IsParent() ? 0 : 1; }
  // The card's save read back whole: its player's id, or 0 when it is not
  // whole.
  static u32 ReloadedId() {
    if (SaveControl_Reload(SaveControlWork) != SAVE_LOAD_OK) return 0;
    return getIDAsUInt(SaveControl_GetPlayerInfo(SaveControlWork));
  }
  // Frames of the linked save until it ends, its work kept for the
  // caller to free; a child that is to die does so on reaching `dieAt`
  // phases.
  NetSave *Save(u32 dieAt) {
    setIDAsUInt(player, kNewId[Side()]);
    static u32 callbacks;
    callbacks = 0;
    NetSave *save = NetSave_CreateWithCallback(0, gameData, [](void *) { callbacks++; }, nullptr);
    NetSaveState last = save->state;
    u32 phases = 1;
    Until("end of the linked save", [&] {
      const BOOL done = NetSave_Update(save);
      if (save->state && save->state != last) last = save->state, phases++;
      if (dieAt && phases == dieAt) {
        Say("dies " + std::string(dieAt == kPhaseWritten ? "before" : "after") + " its commit");
        raise(SIGKILL);
      }
      return done;
    }, 40000);
    // An error forgets the game data too: only the phases tell a commit.
    const bool committed = phases >= kPhaseCommitted;
    if (gameData->saveInProgress) Fail("the save is still in progress");
    if (committed && callbacks == 0) Fail("the commit never ran its callback");
    Say(std::string(committed ? "committed" : "cancelled") + " after " + std::to_string(phases) + " phases");
    return save;
  }
  // A save both sides went through: the card gives the new record back;
  // then both leave together.
  static void Reloaded() {
    if (QJL_NetErrCheck() != 0) Fail("the linked save ended with an error");
    if (ReloadedId() != kNewId[Side()]) Fail("the new save does not reload");
    Say("reloaded its new save");
    MeetLast();
    if (IsParent()) Until("child's leaving", [] { return NetSystem_GetChildBits() == 0; });
    QJL_NetExit(nullptr);
    Until("end", [] { return QJL_NetIsEnded(); });
    Done();
  }
  GameData *gameData = nullptr;
  PlayerInfo *player = nullptr;
};

TEST_F(NetPairSave, DISABLED_Parent) {
  Connect();
  QJL_NetSetDisconnectError(TRUE);
  NetSave *save = Save(0);
  if (Lose()) {
    // The save goes on being asked until the link's loss is recorded: an
    // error after the commit changes nothing.
    Until("error", [&] {
      if (!NetSave_Update(save)) Fail("the ended save went on");
      return QJL_NetErrCheck() != 0;
    }, 40000);
    if (!NetSave_Update(save) || gameData->saveInProgress) Fail("the error restarted the save");
    NetSave_Free(save);
    const u32 id = ReloadedId();
    const u32 want = After() ? kNewId[0] : kEarlierId[0];
    if (id != want) Fail("the card holds record " + std::to_string(id) + ", not " + std::to_string(want));
    Say(After() ? "kept its save" : "kept its earlier save");
    Done();
  }
  NetSave_Free(save);
  Reloaded();
}

TEST_F(NetPairSave, DISABLED_Child) {
  Connect();
  QJL_NetSetDisconnectError(TRUE);
  NetSave_Free(Save(Lose() ? (After() ? kPhaseCommitted : kPhaseWritten) : 0));
  Reloaded();
}

} // namespace net_pair_test

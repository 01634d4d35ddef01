// One side of the gift pair: the child puts gift records on air as
// distribution beacons, first the kit's record, then one of species 650,
// and then gives the kit's record by infrared; the parent's gift network
// scans, receives each by its road and checks it: the kit's gift is
// accepted both times, the species 650 gift refused with one error.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim7/wmsp.h"
#include "wm_harness.h"
#include "hid_frames.h"
#include "irc/irc_link.h"
#include "kit_gift_record.h"
#include "m2_test.h"
#include "mystery_air.h"
#include "net_pair_frame.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/mystery_data.h"
#include "m2/mystery_net.h"
#include "m2/net_whpipe.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/wih.h"

namespace mystery_pair_test {

using namespace QZ_NS;
using namespace m2pair;
using m2test::M2Test;

constexpr int kWaitMs = 25000;
// How long the child shows its first record before the second, and both
// before it turns to infrared.
constexpr int kFirstMs = 5000;
constexpr int kBeaconsMs = 12000;
// The infrared exchange's commands and timing points, as the receiver has
// them: data, header, wanted, no data; the group is the delivery kind.
constexpr u32 kIrcData = 0, kIrcHeader = 1;
constexpr u32 kTimingNegotiated = 23, kTimingHeader = 24, kTimingDone = 35;

std::vector<m2kit::GiftBytes> gChunks;
u32 gShown;
void *OwnBeacon(void *) { return gChunks[gShown].data(); }
// What the receiver asked for: its language and edition mask.
u32 gWanted[2];
bool gGotWanted;
void Nothing(s32, s32, const void *, void *, void *) {}
void Wanted(s32, s32 size, const void *data, void *, void *) {
  if (size < 8) return;
  std::memcpy(gWanted, data, 8);
  gGotWanted = true;
}
const NetCommandRow kGiverCommands[4] = {{Nothing, nullptr}, {Nothing, nullptr}, {Wanted, nullptr}, {Nothing, nullptr}};
u32 OwnBeaconSize(void *) { return m2kit::kGiftBeaconSize; }

void Frame() { NetFrame(); }
template <class F> void Until(const char *what, F done, int ms = kWaitMs) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms))
      Fail(std::string("no ") + what + " within " + std::to_string(ms) + " ms");
    Frame();
  }
}

// Each record's beacons in turn, a new one every few frames, on a group of
// its own: record i until untilMs[i] from the start, or all until `stop`.
void PutOnAir(const std::vector<m2kit::GiftBytes> &records, const std::vector<int> &untilMs, bool (*stop)()) {
  QJL_NetInitData init{};
  init.getBeaconData = OwnBeacon;
  init.getBeaconSize = OwnBeaconSize;
  init.gameCommandBase = m2kit::kGiftDeliveryKind;
  init.maxConnect = 1;
  init.maxSendSize = 64;
  init.mpMode = 1;
  init.groupId = m2kit::kGiftGgid;
  init.baseHeap = 1;
  init.netHeap = m2kit::kGiftNetHeap;
  // Each record its own number of beacon chunks, so a receiver can't mix them.
  gChunks = m2kit::GiftBeaconChunks(records[0], 4);
  gShown = 0;
  if (QJL_NetInit(&init, nullptr, nullptr) == 0 && !QJL_NetGetSys()) Fail("the layer does not start");
  Until("idle helper", [] { return WH_GetSystemState() == WH_SYSSTATE_IDLE; });
  if (!QJL_NetGetSys()->device->StartParent(1, nullptr)) Fail("the distributor does not start");
  Until("parent", [] { return WH_GetSystemState() == WH_SYSSTATE_CONNECTED; });
  Say("puts the gift on air");
  ClockMember((u32)Console());
  const auto start = std::chrono::steady_clock::now();
  size_t shown = 0;
  for (u32 frame = 0;; frame++) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (ms.count() > untilMs[shown]) {
      if (++shown == records.size()) break;
      gChunks = m2kit::GiftBeaconChunks(records[shown], (u32)(4 + shown));
      Say("puts gift " + std::to_string(shown + 1) + " on air");
    }
    if (stop && stop()) break;
    if (frame % 4 == 0) {
      gShown = (gShown + 1) % (u32)gChunks.size();
      NetWhpipe_UpdateGameBeacon();
    }
    Frame();
  }
  QJL_NetExit(nullptr);
  Until("the beacons' end", [] { return QJL_NetIsEnded(); });
}

class MysteryPair : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    StartWithCreatureData();
    QVL_SpeciesNamesResidentInit(0);
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    m2test::QuietInput();
    sWork = &frame;
    MATH_InitRand32(&frame.lc, IsParent() ? 1 : 2);
    QJL_NetErrInit(1);
    m2test::gRealRadio = true;
    BringUpLink();
    if (!IsParent()) AwaitOtherSide(kWaitMs);
  }
  // The gift network's frames until it is idle again.
  static void RunNet(MysteryNet *net, const char *what) {
    Until(what, [net] {
      MysteryNet_Main(net);
      return MysteryNet_GetState(net) == MYSTERY_NET_IDLE;
    });
  }
  // One beacon road: the record received, or none when nothing whole came
  // within `ms` and the road was cancelled, as the application does.
  static m2kit::GiftBytes Receive(MysteryNet *net, int ms) {
    MysteryNet_ChangeState(net, MYSTERY_NET_BEACON_START);
    const auto start = std::chrono::steady_clock::now();
    while (MysteryNet_GetState(net) != MYSTERY_NET_IDLE) {
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms)) {
        MysteryNet_ChangeState(net, MYSTERY_NET_BEACON_END);
        RunNet(net, "end of a cancelled beacon road");
        return {};
      }
      MysteryNet_Main(net);
      Frame();
    }
    m2kit::GiftBytes got(MYSTERY_RECORD_SIZE);
    if (MysteryNet_GetRecvData(net, got.data(), MYSTERY_RECORD_SIZE) != 1) Fail("the beacon road ended without a record");
    return got;
  }
  // The distributor's side of one infrared exchange: linked and
  // negotiated, it takes the receiver's wish, sends the record's header
  // (seed and checksum of the scrambled bytes) and then the bytes.
  static void Give(m2kit::GiftBytes record) {
    QJL_NetInitData init{};
    init.commandTable = kGiverCommands;
    init.commandCount = 4;
    init.kind = NET_KIND_IRC;
    init.maxConnect = 2;
    init.maxSendSize = 128;
    init.baseHeap = 1;
    init.netHeap = m2kit::kGiftNetHeap;
    init.ircHeap = m2kit::kGiftIrcHeap;
    init.ircTimeout = 120;
    init.gameCommandBase = m2kit::kGiftDeliveryKind;
    gGotWanted = false;
    if (QJL_NetInit(&init, nullptr, nullptr) == 0 && !QJL_NetGetSys()) Fail("the infrared layer does not start");
    Until("infrared device", [] { return QJL_NetIsInitialized(); });
    QJL_NetChangeoverConnect(nullptr);
    Until("negotiated infrared link", [] { return QJL_NetGetNegotiatedCount() == 2; });
    void *own = NetHandle_GetOwn();
    const u32 group = m2kit::kGiftDeliveryKind, base = group << 8;
    NetHandle_SendTimingPair(own, kTimingNegotiated, group);
    Until("the receiver's wish", [own] {
      return gGotWanted && NetHandle_IsTimingPairRecv(own, kTimingNegotiated, m2kit::kGiftDeliveryKind);
    });
    if (gWanted[0] != m2kit::kGiftLanguage || !(gWanted[1] & (m2kit::kGiftMaskMorvane2 | m2kit::kGiftMaskLunvane2)))
      Fail("the receiver asked for another language or edition");
    const u32 seed = 0x5EED;
    decryptData(record.data(), (u32)record.size(), seed);
    u8 header[8] = {};
    std::memcpy(header, &seed, 4);
    const u16 crc = getCRC16(record.data(), (u32)record.size());
    std::memcpy(header + 4, &crc, 2);
    Until("room for the header", [&] { return QJL_NetSendCommand(own, base + kIrcHeader, sizeof header, header); });
    NetHandle_SendTimingPair(own, kTimingHeader, group);
    Until("the receiver's header point", [own] {
      return NetHandle_IsTimingPairRecv(own, kTimingHeader, m2kit::kGiftDeliveryKind);
    });
    Until("room for the record", [&] {
      return NetCommand_SendHuge(own, NET_ALL_MACHINES, base + kIrcData, (u32)record.size(), record.data());
    });
    // Its chunks go out a frame at a time: all of them before the end point.
    for (int i = 0; i < 60; i++) Frame();
    Until("the record's last chunk", [own] { return QJL_NetIsSendQueueEmpty(own); });
    NetHandle_SendTimingPair(own, kTimingDone, group);
    // The receiver leaves once both are at the end point; when it serves
    // the link its leaving may come before the point reaches this side.
    Until("the receiver's end point", [own] {
      return NetHandle_IsTimingPairRecv(own, kTimingDone, m2kit::kGiftDeliveryKind) || !IrcLink_IsLinked() ||
             QJL_NetHasError();
    });
    Say("gave the kit's gift by infrared");
    QJL_NetExit(nullptr);
    Until("the infrared end", [] { return QJL_NetIsEnded(); });
  }
  QJL_FrameWork frame{};
};

// The receiver: a scan first, then the beacon road until the first record
// is whole, then again until the second is.
TEST_F(MysteryPair, DISABLED_Parent) {
  GameData *gd = StartGameData();
  MysteryNet *net = MysteryNet_Create(nullptr, 0);
  MysteryNet_ChangeState(net, MYSTERY_NET_WIRELESS_START);
  Until("scan", [net] {
    MysteryNet_Main(net);
    return MysteryNet_GetState(net) == MYSTERY_NET_WIRELESS_READY;
  });
  MysteryNet_ChangeState(net, MYSTERY_NET_WIRELESS_END);
  RunNet(net, "end of the scan");
  Say("scanned");

  const m2kit::GiftBytes first = Receive(net, kWaitMs);
  if (first.empty()) Fail("no gift record by beacons");
  if (first != m2kit::GiftRecord()) Fail("the first record is not the child's");
  const u32 errors = MysteryCheck_CountErrors(first.data(), gd, 0);
  if (errors != 0 || !Mystery_IsRecvDataValid(first.data(), errors))
    Fail("the kit's gift was refused with " + std::to_string(errors) + " errors");
  Say("accepted the kit's gift");

  // The child's first record may still be on air: receive until the other.
  m2kit::GiftBytes second = first;
  const auto start = std::chrono::steady_clock::now();
  // A road begun as the child changes records may hold the first one's
  // group half received: it is cancelled and begun again.
  while ((second.empty() || second == first) &&
         std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kWaitMs))
    second = Receive(net, 3000);
  if (second.empty() || second == first) Fail("the second record never came");
  const u32 refused = MysteryCheck_CountErrors(second.data(), gd, 0);
  if (refused != 1 || Mystery_IsRecvDataValid(second.data(), refused))
    Fail("the species 650 gift came with " + std::to_string(refused) + " errors");
  Say("refused the species 650 gift with one error");

  MysteryNet_ChangeState(net, MYSTERY_NET_IRC_START);
  RunNet(net, "gift record by infrared");
  m2kit::GiftBytes byIrc(MYSTERY_RECORD_SIZE);
  if (MysteryNet_GetRecvData(net, byIrc.data(), MYSTERY_RECORD_SIZE) != 1) Fail("the infrared road ended without a record");
  if (byIrc != first) Fail("the infrared record is not the kit's");
  const u32 ircErrors = MysteryCheck_CountErrors(byIrc.data(), gd, 0);
  if (ircErrors != 0 || !Mystery_IsRecvDataValid(byIrc.data(), ircErrors)) Fail("the infrared gift was refused");
  Say("accepted the kit's gift by infrared");
  MysteryNet_Delete(net);
  Done();
}

// The distributor: the kit's record, then the species 650 one, then the
// kit's by infrared.
TEST_F(MysteryPair, DISABLED_Child) {
  m2kit::GiftBytes refused = m2kit::GiftRecord();
  m2kit::GiftPut16(refused, 26, 650);
  m2kit::GiftSeal(refused);
  PutOnAir({m2kit::GiftRecord(), refused}, {kFirstMs, kBeaconsMs}, nullptr);
  Give(m2kit::GiftRecord());
  Done();
}

} // namespace mystery_pair_test

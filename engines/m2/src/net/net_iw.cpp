// The infrared-to-wireless changeover: machines meet over infrared (two at a
// time), collect each other's MAC addresses, then restart over local
// wireless and find each other by the collected list, which the parent
// carries in front of the feature's beacon.
#include <cstdio>
#include <cstring>

#include "os/os_system.h"
#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

namespace {

// The list takes 4 + 4 * 8 = 36 bytes, so a beacon with the full feature copy is 36 + 76 = 112
// bytes.
enum : u32 {
  MAC_SLOTS = 4,
  MAC_SLOT_BYTES = 8,
  LIST_BYTES = 4 + MAC_SLOTS * MAC_SLOT_BYTES,
  BEACON_COPY = 76,
  SLEEP_CHANGEOVER = 32,
  CMD_EXIT = 1,
  CMD_MACS = 9,
  CMD_WIRELESS = 16,
  TIMING = 3,
  COUNTDOWN = 200,
};

// This layout goes out both as a command and at the front of the beacon; the scan in Step relies
// on the slots starting at byte 4.
struct MacList {
  u32 last;  // index of the slot filled last
  u8 slots[MAC_SLOTS][MAC_SLOT_BYTES];
};
static_assert(sizeof(MacList) == LIST_BYTES, "collected MAC list");

struct NetIwSys {
  // A private copy of the feature's settings; kind, callbacks and mpMode are changed in it from
  // stage to stage.
  QJL_NetInitData init;
  void *work;
  NetIrcPeerFilter peerFilter;
  void (*featureEnd)(void *work);
  void *(*featureBeaconData)(void *work);
  u32 (*featureBeaconSize)(void *work);
  void (*connected)(void *work);
  void (*linkDone)(void *work, u32 more);
  void (*ended)(void *work);
  MacList list;
  u8 beacon[BEACON_COPY];  // directly after the list: the two go on air together
  u8 countdown;
  // Set while the changeover has a session under way; it keeps NetIw_Start from beginning again
  // and NetIw_FreeIfIdle from freeing.
  u8 running;
  u8 isConnected;
  u8 mpMode;
  u8 ownIndex;
  u8 overrideId;  // id + 1; 0 none
  // Number of negotiated machines the parent waits for on wireless, itself included.
  u8 target;
  u8 linked;
  u8 state;
  u8 multiLink;
  u8 baseOverride;
};

} // namespace

QZ_MACHBSS static NetIwSys *sNetIw;

static void StageEnded(void *) {
  // The infrared stage's end: the state machine polls for it.
}

static void *NetIw_GetBeaconData(void *) {
  NetIwSys *w = sNetIw;
  if (!w) return nullptr;
  // Cleared each time, so feature data shorter than before leaves zeros and not the old tail.
  std::memset(w->beacon, 0, sizeof w->beacon);
  if (w->featureBeaconData && w->featureBeaconSize) {
    u32 n = w->featureBeaconSize(w->work);
    if (n > BEACON_COPY) n = BEACON_COPY;
    const void *b = w->featureBeaconData(w->work);
    if (b) std::memcpy(w->beacon, b, n);
  }
  // The list's address is returned, and a reader running on past its 36 bytes finds the beacon
  // copy.
  return &w->list;
}

static u32 NetIw_GetBeaconSize(void *) {
  NetIwSys *w = sNetIw;
  if (!w) return 0;
  u32 n = w->featureBeaconSize ? w->featureBeaconSize(w->work) : 0;
  if (n > BEACON_COPY) n = BEACON_COPY;
  // Must agree with the copy above: 40 feature bytes give 76, and 100 are cut to 76 and give 112.
  return n + LIST_BYTES;
}

// Wraps the feature's settings for the infrared stage. The caller must go on with the returned
// pointer, which may lie inside the changeover's own block and then lasts only until NetIw_Free.
const QJL_NetInitData *NetIw_Start(const QJL_NetInitData *init, void *work) {
  if (sNetIw && sNetIw->running) return init;
  if (!sNetIw) sNetIw = (NetIwSys *)QJL_HeapAlloc(init->baseHeap, sizeof(NetIwSys), TRUE);
  NetIwSys *w = sNetIw;
  w->init = *init;
  w->work = work;
  w->featureEnd = init->onEnd;
  w->featureBeaconData = init->getBeaconData;
  w->featureBeaconSize = init->getBeaconSize;
  w->init.kind = NET_KIND_IRC;
  // The feature's end callback is put aside, so the end of an infrared session does not reach it;
  // state 9 puts it back for wireless.
  w->init.onEnd = StageEnded;
  w->init.getBeaconData = NetIw_GetBeaconData;
  w->init.getBeaconSize = NetIw_GetBeaconSize;
  w->mpMode = init->mpMode;
  w->init.mpMode = 0;
  w->target = init->maxConnect;
  GCTX_HIDBlockSleep(SLEEP_CHANGEOVER);
  return &w->init;
}

static void NetIw_ConnectedCallback(void *) {
  NetIwSys *w = sNetIw;
  if (!w) return;
  w->isConnected = 1;
  // The override is stored plus one so that 0 can mean none: id 2 is kept as 3 and read back as 2.
  // The index is fixed here because it must outlast the infrared session.
  w->ownIndex = w->overrideId ? (u8)(w->overrideId - 1) : (u8)NetSystem_GetNetId();
}

void *NetIw_SetCallbacks(void *connected, void *linkDone, void *ended) {
  NetIwSys *w = sNetIw;
  if (w) {
    if (connected) w->connected = (void (*)(void *))connected;
    if (linkDone) w->linkDone = (void (*)(void *, u32))linkDone;
    if (ended) w->ended = (void (*)(void *))ended;
  }
  return (void *)NetIw_ConnectedCallback;
}

void NetIw_AddCollectedMac(const u8 *mac) {
  NetIwSys *w = sNetIw;
  if (!w || !mac) return;
  static const u8 kZero[MAC_SLOT_BYTES] = {};
  // All slots are searched before one is filled, so a known address is not added twice. An
  // all-zero address matches an empty slot and is ignored.
  for (u32 i = 0; i < MAC_SLOTS; i++)
    if (std::memcmp(w->list.slots[i], mac, 6) == 0) return;
  for (u32 i = 0; i < MAC_SLOTS; i++) {
    if (std::memcmp(w->list.slots[i], kZero, MAC_SLOT_BYTES) != 0) continue;
    std::memcpy(w->list.slots[i], mac, 6);
    w->list.last = i;
    return;
  }
  NetState_SetError(1);
}

void NetIw_RecvCollectedMacs(s32, s32 size, const void *data, void *, void *) {
  if (!sNetIw || size < (s32)LIST_BYTES || !data) return;
  MacList list;
  std::memcpy(&list, data, sizeof list);
  // The first field names a slot index; past the slots are ignored.
  const u32 n = list.last < MAC_SLOTS ? list.last : MAC_SLOTS;
  for (u32 i = 0; i < n; i++) NetIw_AddCollectedMac(list.slots[i]);
}

BOOL NetIw_GetCollectedMac(u8 *out, u32 index) {
  QJL_ASSERT(sNetIw);
  if (!sNetIw || index >= MAC_SLOTS) return FALSE;
  std::memcpy(out, sNetIw->list.slots[index], 6);
  return TRUE;
}

void NetIw_SetPeerFilter(NetIrcPeerFilter filter) {
  if (sNetIw) sNetIw->peerFilter = filter;
}
void NetIw_OverrideNetId(u32 id) {
  if (!sNetIw) return;
  sNetIw->overrideId = (u8)(id + 1);
  sNetIw->multiLink = 1;
}
void NetIw_SetGameCommandBase(u8 base) {
  if (sNetIw) sNetIw->baseOverride = base;
}
u32 NetIw_GetLinkedCount(void) { return sNetIw ? sNetIw->linked : 0; }
BOOL NetIw_IsRunning(void) { return sNetIw != nullptr; }

void NetIw_FinishCollecting(void) {
  NetIwSys *w = sNetIw;
  if (!w || w->state != 16) return;
  // The partners linked so far plus this machine: with 2 linked the parent waits for 3.
  w->target = (u8)(w->linked + 1);
  QJL_NetExit(nullptr);
  w->state = 9;
}

void NetIw_Free(void) {
  if (!sNetIw) return;
  GCTX_HIDUnblockSleep(SLEEP_CHANGEOVER);
  QJL_HeapFree(sNetIw);
  sNetIw = nullptr;
}

void NetIw_FreeIfIdle(void) {
  // State 9 clears running when it starts wireless, so from then on the block may go.
  if (sNetIw && !sNetIw->running) NetIw_Free();
}

// ---------------------------------------------------------------- per frame

static BOOL Up() { return QJL_NetIsInitialized() == 1; }
static BOOL Down() { return QJL_NetIsNotInitialized(); }
static void Exit() { QJL_NetExit(nullptr); }

static void RestartInfrared(NetIwSys *w, BOOL withBase) {
  w->init.kind = NET_KIND_IRC;
  w->init.onEnd = StageEnded;
  if (withBase && w->baseOverride) w->init.gameCommandBase = w->baseOverride;
  // Cleared before the restart, or the next states would take the previous session's connection
  // for the new one.
  w->isConnected = 0;
  QJL_NetInit(&w->init, nullptr, w->work);
}

static void ConnectInfrared(NetIwSys *w) {
  const QJL_Net *n = QJL_NetGetSys();
  // NetIrc_Init clears the filter along with the rest of the device state, so it is set again for
  // each new session.
  if (n && n->device && n->device->SetPeerFilter) n->device->SetPeerFilter(w->peerFilter);
  QJL_NetChangeoverConnect((void *)NetIw_ConnectedCallback);
}

static void Ended(NetIwSys *w) {
  if (w->ended) w->ended(w->work);
}

// Advances the changeover by at most one state a frame. States 0 to 3 hold the first infrared
// meeting, 4 to 8 a second one that passes on the list, 14 to 18 the repeated meetings of a
// multi-link, and 9 to 13 the restart over wireless.
static void Step(NetIwSys *w) {
  void *own = NetHandle_GetOwn();
  switch (w->state) {
  case 0:
    if (!w->isConnected) break;
    w->running = 1;
    NetHandle_SendTimingPair(own, TIMING, 0);
    w->state = 1;
    break;
  case 1:
    if (NetHandle_IsTimingPairRecv(own, TIMING, 0)) w->state = 2;
    break;
  case 2:
    if (w->ownIndex == 0) {
      QJL_NetSendCommand(own, CMD_EXIT, 0, nullptr);
      w->countdown = COUNTDOWN;
    } else {
      QJL_NetSendCommand(own, CMD_WIRELESS, 0, nullptr);
    }
    w->state = 3;
    break;
  case 3: {
    w->countdown--;  // from 0 it wraps: 256 frames before it forces the exit
    // Read before the forced exit, so the states move on only in a later frame, when the system is
    // seen to be down.
    const BOOL down = Down();
    if (w->countdown == 0) Exit();
    if (!down) break;
    Ended(w);
    const BOOL four = w->init.maxConnect == 4;
    // For four machines, index 0 goes on to meet more partners; the rest, and both sides of a
    // pair, go straight to wireless.
    if (w->multiLink && four && w->ownIndex == 0) {
      w->state = 14;
      w->linked++;
    } else if (w->ownIndex == 0 && four) {
      w->linked++;
      Exit();
      if (w->linkDone) w->linkDone(w->work, 1);
      w->state = 4;
    } else {
      if (w->linkDone) w->linkDone(w->work, 0);
      w->state = 9;
    }
    break;
  }
  case 4:
    if (Up()) break;
    RestartInfrared(w, TRUE);
    w->state = 5;
    break;
  case 5:
  case 15:
    if (!Up()) break;
    ConnectInfrared(w);
    // Both restarts share this step and part again here: 5 leads to 6 and 15 to 16.
    w->state = w->state == 5 ? 6 : 16;
    break;
  case 6:
    if (!w->isConnected) break;
    w->running = 1;
    QJL_NetSendCommand(own, CMD_MACS, LIST_BYTES, &w->list);
    w->state = 7;
    break;
  case 7:
    if (!w->isConnected) break;
    QJL_NetSendCommand(own, CMD_EXIT, 0, nullptr);
    QJL_NetSetTimeout(COUNTDOWN);
    w->state = 8;
    break;
  case 8:
    if (!Down()) break;
    Ended(w);
    w->state = 9;
    break;
  case 9:
    if (!Down()) break;
    if (w->baseOverride) {
      // With the code at 0 negotiation compares command bases, so the override base decides who
      // matches.
      w->init.negotiationCode = 0;
      w->init.gameCommandBase = w->baseOverride;
    }
    w->init.kind = NET_KIND_WIRELESS;
    w->init.onEnd = w->featureEnd;
    w->init.mpMode = w->mpMode;
    QJL_NetInit(&w->init, nullptr, w->work);
    w->running = 0;
    w->state = 10;
    break;
  case 10:
    if (!Up()) break;
    // Index 0 opens the session. In a group of four the others look for a beacon that lists them,
    // while in a pair the first collected address is used directly.
    if (w->ownIndex == 0) {
      QJL_NetStartServer();
      w->state = 12;
    } else if (w->init.maxConnect == 4) {
      QJL_NetStartScan();
      w->state = 11;
    } else {
      QJL_NetStartAsParent(w->list.slots[0]);
      w->state = 12;
    }
    break;
  case 11: {
    u8 mine[6];
    OS_GetMacAddress(mine);
    for (u32 i = 0;; i++) {
      const u8 *b = (const u8 *)QJL_NetGetBeaconData(i);
      if (!b) break;
      for (u32 s = 0; s < MAC_SLOTS; s++)
        if (std::memcmp(b + 4 + s * MAC_SLOT_BYTES, mine, 6) == 0) {
          QJL_NetStartAsChild(QJL_NetGetBeaconMac(i));
          w->state = 12;
          return;
        }
    }
    break;
  }
  case 12:
    if (w->ownIndex == 0) {
      // Index 0 also waits for a negotiated machine before sending. This state lasts several
      // frames, because the first calls only count up.
      if (NetHandle_CountNegotiated() >= 1 && NetHandle_SendNegotiation()) w->state = 13;
    } else if (NetHandle_SendNegotiation()) {
      w->state = 13;
    }
    break;
  case 13:
    if (w->ownIndex == 0 && NetHandle_CountNegotiated() < w->target) break;
    if (w->connected) w->connected(w->work);
    // This may free w, so nothing after it may use it; with sNetIw null, NetIw_Update then stops
    // stepping.
    NetIw_FreeIfIdle();
    break;
  case 14:
    if (Up()) break;
    RestartInfrared(w, FALSE);
    w->state = 15;
    break;
  case 16:
    if (!w->isConnected) break;
    NetHandle_SendTimingPair(own, TIMING, 0);
    w->running = 1;
    w->state = 17;
    break;
  case 17:
    // The exit is sent only after the timing point is reached, and a refused command leaves the
    // state as it is for another try.
    if (NetHandle_IsTimingPairRecv(own, TIMING, 0) && QJL_NetSendCommand(own, CMD_EXIT, 0, nullptr)) {
      w->countdown = COUNTDOWN;
      w->state = 18;
    }
    break;
  case 18:
    w->countdown--;
    // Goes on when the session is down or when 200 frames have passed, whichever comes first.
    if (!Down() && w->countdown != 0) break;
    Ended(w);
    if (!w->multiLink || w->linked > 2) {
      w->state = 9;
    } else {
      w->linked++;
      // After the first partner linked is 1; the next session makes it 2 and returns to 14, the
      // one after makes it 3 and moves on to wireless.
      w->state = w->linked < 3 ? 14 : 9;
    }
    break;
  default: break;
  }
}

void NetIw_Update(void) {
  if (sNetIw) Step(sNetIw);
}

} // namespace QZ_NS

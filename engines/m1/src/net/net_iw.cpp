// The infrared pairing: machines held together link by infrared one pair at
// a time, collect each other's hardware addresses, then change over to local
// wireless, where the infrared parent becomes the wireless parent and the
// others join only a parent whose beacon lists their address.
#include "m1/net_iw.h"

#include <cstddef>
#include <cstring>

#include "base/machine_mem.h"
#include "m1/assert.h"
#include "m1/heap.h"
#include "m1/net_handle.h"
#include "m1/net_state.h"
#include "m1/ui.h"
#include "os/os_system.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SLOTS = 4,
  MAC_BYTES = 6,
  BEACON_COPY = 76,
  SLEEP_REASON = 32,
  // Loaded into the eight-bit counter field, so it has to stay at 255 or below.
  EXIT_WAIT = 200,
  CMD_EXIT = 1,
  CMD_COLLECTED = 9,
  CMD_INFRARED_LEAVE = 16,
  TIMING_NUMBER = 3,
  TIMING_GROUP = 0,
  MAX_PAIRINGS = 3,
};

// Lives from NetIw_Start to NetIw_Free. It holds an editable copy of the caller's init, since each
// phase restarts the net system with other settings, and it sets the replaced callbacks aside so
// that the wireless phase and NetIw_Free can put them back.
struct NetIwSys {
  QJL_NetInitParam init;
  void *work;
  void *peerFilter;
  void *(*callerBeaconData)(void *work);
  u32 (*callerBeaconSize)(void *work);
  void (*callerEnd)(void *work);
  QJL_NetWorkCallback connected;
  void (*result)(void *work, u32 flag);
  QJL_NetWorkCallback ended;
  NetIwCollected prefix;
  u8 beaconCopy[BEACON_COPY];
  u8 counter;
  // Set while an infrared link is being worked and cleared once the wireless start is issued.
  // While it is set, NetIw_Start will not replace the record and NetIw_FreeIfIdle will not free
  // it.
  u8 running;
  u8 linked;
  u8 savedParentCentred;
  // Kept in the record because it must outlast the infrared net system it came from: zero later
  // selects the wireless server.
  u8 linkedId;
  u8 overrideId;  // id + 1; 0: none
  // The negotiated count the wireless parent waits for in state 13. It begins as maxConnections;
  // NetIw_FinishCollecting replaces it with the number actually gathered.
  u8 expected;
  u8 pairings;
  u8 state;
  u8 overrideFlag;
  u8 wirelessService;  // 0: keep the record's
  u8 phaseEnded;
};
static_assert(offsetof(NetIwSys, beaconCopy) == offsetof(NetIwSys, prefix) + sizeof(NetIwCollected),
              "the game's beacon follows the prefix");

QZ_MACHBSS NetIwSys *sIw;

void Assert(const char *what, int line) { QJL_DebugAssertFail(__FILE_NAME__, line, what); }

NetHandle *Own() { return NetHandle_GetOwn(); }
u32 MaxConnections() { return sIw->init.maxConnections; }

// Six zero bytes mark a free slot, so a search for an address has to pass over such slots before
// it compares.
bool SlotFree(const u8 *slot) {
  for (u32 i = 0; i < MAC_BYTES; i++)
    if (slot[i]) return false;
  return true;
}

void CallEnded() {
  if (sIw->ended) sIw->ended(sIw->work);
}
void CallResult(u32 flag) {
  if (sIw->result) sIw->result(sIw->work, flag);
}

// Each infrared phase starts the net system from the copy as kind 3.
void StartInfraredPhase() {
  sIw->init.deviceKind = NET_KIND_INFRARED;
  sIw->init.endCallback = NetIw_EndedCallback;
  sIw->linked = 0;
  QJL_NetInit(&sIw->init, nullptr, sIw->work);
}

// A phase may start only once the last net system is gone: a record still
// ending refuses a new start.
bool NetGone() { return QJL_NetIsNotInitialized() && QJL_NetIsEnded(); }

// Puts back the end callback and the parent setting that NetIw_Start replaced. The beacon
// callbacks stay wrapped, so the address list still goes out ahead of the game's beacon. Clearing
// running at the end is what lets Connected free the record.
void StartWirelessPhase() {
  if (sIw->wirelessService) {
    sIw->init.negotiationGroup = 0;
    sIw->init.serviceId = sIw->wirelessService;
  }
  sIw->init.deviceKind = NET_KIND_WIRELESS;
  sIw->init.endCallback = sIw->callerEnd;
  sIw->init.parentCentred = sIw->savedParentCentred;
  QJL_NetInit(&sIw->init, nullptr, sIw->work);
  sIw->running = 0;
}

// The callback has to come before the release, which drops both the function and its work pointer.
// It may free the record itself, because NetIw_FreeIfIdle tests the pointer again.
void Connected() {
  if (sIw->connected) sIw->connected(sIw->work);
  NetIw_FreeIfIdle();
}

// The infrared link is up: hand the device the filter, connect as the
// changeover child.
bool LinkStarted() {
  if (!QJL_NetIsInitialized()) return false;
  const QJL_Net *net = QJL_NetGetSys();
  if (net->device && net->device->SetPeerFilter) net->device->SetPeerFilter(sIw->peerFilter);
  QJL_NetChangeoverConnect(NetIw_ConnectedCallback);
  return true;
}

// A found parent that lists this machine's address.
void JoinListingParent() {
  u8 own[MAC_BYTES];
  OS_GetMacAddress(own);
  const u8 *match = nullptr;
  for (u32 i = 0;; i++) {
    const u8 *beacon = (const u8 *)QJL_NetGetBeaconData(i);
    if (!beacon) break;
    NetIwCollected listed;
    // Copied out first, so reading the list does not depend on how the beacon bytes are aligned.
    std::memcpy(&listed, beacon, sizeof listed);
    // A later beacon that lists the address replaces an earlier match, so the last one in the scan
    // is joined.
    for (u32 s = 0; s < SLOTS; s++)
      if (std::memcmp(listed.slots[s].mac, own, MAC_BYTES) == 0) match = QJL_NetGetBeaconMac(i);
  }
  // Without a match the state stays at 11 and the scan results are read again on the next step.
  if (!match) return;
  QJL_NetStartAsChild(match);
  sIw->state = 12;
}

// Handles one state per call. States 0 to 3 work the first infrared link, 4 to 8 a second one that
// passes on the collected addresses, 14 to 18 the repeated links of a machine with an overridden
// id, and 9 to 13 the wireless phase. NetIw_FinishCollecting also moves the state, from 16 to 9.
void Step() {
  NetIwSys *w = sIw;
  switch (w->state) {
    case 0:
      if (!w->linked) return;
      w->running = 1;
      NetHandle_SendTimingPair(Own(), TIMING_NUMBER, TIMING_GROUP);
      w->state = 1;
      return;
    case 1:
      if (NetHandle_IsTimingPairRecv(Own(), TIMING_NUMBER, TIMING_GROUP)) w->state = 2;
      return;
    case 2:
      if (NetSystem_GetNetId() == 0) {
        QJL_NetSendCommand(Own(), CMD_EXIT, 0, nullptr);
        w->counter = EXIT_WAIT;
      } else {
        QJL_NetSendCommand(Own(), CMD_INFRARED_LEAVE, 0, nullptr);
      }
      w->state = 3;
      return;
    case 3:
      w->counter--;
      if (QJL_NetIsNotInitialized()) {
        // The callback runs while this function still holds the record and goes on to read it, so
        // it must not free the record.
        CallEnded();
        // Tested first because the next condition would match this case too and send it to state
        // 4.
        if (w->overrideFlag && MaxConnections() == 4 && w->linkedId == 0) {
          w->pairings++;
          w->state = 14;
        } else if (w->linkedId == 0 && MaxConnections() == 4) {
          w->pairings++;
          QJL_NetExit(nullptr);
          // A flag of 1 tells the caller that another infrared link follows; the 0 below means
          // wireless comes next. The override path above reports neither.
          CallResult(1);
          w->state = 4;
        } else {
          CallResult(0);
          w->state = 9;
        }
      }
      // The fallback for a link that does not close by itself: on machine 0 the counter starts at
      // 200, so the two hundredth step in this state forces the exit.
      if (w->counter == 0) QJL_NetExit(nullptr);
      return;
    case 4:
      if (!NetGone()) return;
      if (w->wirelessService) w->init.serviceId = w->wirelessService;
      StartInfraredPhase();
      w->state = 5;
      return;
    case 5:
      if (LinkStarted()) w->state = 6;
      return;
    case 6: {
      if (!w->linked) return;
      w->running = 1;
      QJL_NetSendCommand(Own(), CMD_COLLECTED, sizeof w->prefix, &w->prefix);
      w->state = 7;
      return;
    }
    case 7:
      // A refused send leaves the state at 7, so the exit command is tried again on the next step.
      if (w->linked && QJL_NetSendCommand(Own(), CMD_EXIT, 0, nullptr)) {
        QJL_NetSetTimeout(EXIT_WAIT);
        w->state = 8;
      }
      return;
    case 8:
      if (!QJL_NetIsNotInitialized()) return;
      CallEnded();
      w->state = 9;
      return;
    case 9:
      if (!NetGone()) return;
      StartWirelessPhase();
      w->state = 10;
      return;
    case 10:
      if (!QJL_NetIsInitialized()) return;
      // The infrared id fixes the wireless role. Id 0 opens the server; with four connections
      // another machine scans for a beacon that lists it, and otherwise slot 0 already holds the
      // address to use.
      if (w->linkedId == 0) {
        QJL_NetStartServer();
        w->state = 12;
      } else if (MaxConnections() == 4) {
        QJL_NetStartScan();
        w->state = 11;
      } else {
        QJL_NetStartAsParent(w->prefix.slots[0].mac);
        w->state = 12;
      }
      return;
    case 11:
      JoinListingParent();
      return;
    case 12:
      // A parent waits here until at least one machine has been negotiated, while a child goes
      // straight on.
      if (w->linkedId == 0 && QJL_NetGetNegotiatedCount() == 0) return;
      if (NetHandle_SendNegotiation() == 1) w->state = 13;
      return;
    case 13:
      // Connected may free the record, so w must not be touched after this call.
      if (w->linkedId != 0 || QJL_NetGetNegotiatedCount() >= w->expected) Connected();
      return;
    case 14:
      if (!NetGone()) return;
      StartInfraredPhase();
      w->state = 15;
      return;
    case 15:
      if (LinkStarted()) w->state = 16;
      return;
    case 16:
      if (!w->linked) return;
      NetHandle_SendTimingPair(Own(), TIMING_NUMBER, TIMING_GROUP);
      w->running = 1;
      w->state = 17;
      return;
    case 17:
      // The order of the two tests matters: the exit command must not go out before the timing
      // pair has arrived. If the send is refused, both are tried again on the next step.
      if (NetHandle_IsTimingPairRecv(Own(), TIMING_NUMBER, TIMING_GROUP) &&
          QJL_NetSendCommand(Own(), CMD_EXIT, 0, nullptr)) {
        w->counter = EXIT_WAIT;
        w->state = 18;
      }
      return;
    case 18:
      w->counter--;
      if (!QJL_NetIsNotInitialized() && w->counter != 0) return;
      CallEnded();
      // State 3 counted the first pairing, so the first visit finds 1: it becomes 2 and state 14
      // opens another link. The next visit turns 2 into 3, which reaches the limit and goes on to
      // state 9.
      if (w->overrideFlag && w->pairings < MAX_PAIRINGS) {
        w->pairings++;
        w->state = w->pairings < MAX_PAIRINGS ? 14 : 9;
      } else {
        w->state = 9;
      }
      return;
    default:
      return;
  }
}

} // namespace

const QJL_NetInitParam *NetIw_Start(const QJL_NetInitParam *init, void *work) {
  if (sIw && sIw->running) return init;
  // A record left idle by an earlier pairing would otherwise be lost.
  if (sIw) NetIw_Free();
  sIw = (NetIwSys *)QJL_HeapAllocate((HeapID)(init->parentHeap | HEAPID_TAIL), sizeof(NetIwSys), TRUE,
                                     __FILE_NAME__, __LINE__);
  // Without memory the pairing is skipped, and the caller goes on with its own init and callbacks.
  if (!sIw) return init;
  sIw->init = *init;
  sIw->work = work;
  sIw->callerBeaconData = init->getBeaconData;
  sIw->callerBeaconSize = init->getBeaconSize;
  sIw->callerEnd = init->endCallback;
  sIw->init.deviceKind = NET_KIND_INFRARED;
  sIw->init.endCallback = NetIw_EndedCallback;
  sIw->init.getBeaconData = NetIw_GetBeaconData;
  sIw->init.getBeaconSize = NetIw_GetBeaconSize;
  sIw->savedParentCentred = init->parentCentred;
  // The infrared phases run with this off; StartWirelessPhase restores the saved value.
  sIw->init.parentCentred = 0;
  sIw->expected = init->maxConnections;
  GCTX_HIDBlockSleep(SLEEP_REASON);
  // Points into the record, so it must not be used after NetIw_Free.
  return &sIw->init;
}

void *NetIw_GetBeaconData(void *work) {
  if (!sIw) return nullptr;
  const void *game = sIw->callerBeaconData ? sIw->callerBeaconData(work) : nullptr;
  // Copies 76 bytes whatever size the game reports, so the game's callback must return at least
  // that many readable bytes, or null for a zeroed beacon.
  if (game) std::memcpy(sIw->beaconCopy, game, BEACON_COPY);
  else std::memset(sIw->beaconCopy, 0, BEACON_COPY);
  // The static assertion on the layout lets this one pointer cover the prefix and the game's
  // beacon as a single block.
  return &sIw->prefix;
}

// A game beacon of 40 bytes is announced as 40 plus the prefix. The game's part must not pass the
// 76 bytes that beaconCopy holds.
u32 NetIw_GetBeaconSize(void *work) {
  if (!sIw) return 0;
  return (sIw->callerBeaconSize ? sIw->callerBeaconSize(work) : 0) + (u32)sizeof(NetIwCollected);
}

void NetIw_EndedCallback(void *) {
  if (sIw) sIw->phaseEnded = 1;
}

// A null argument keeps the callback set earlier. The returned function is the one to connect
// with: the record's own, which notes the link for Step, or the caller's when there is no record
// and so nothing to step.
QJL_NetWorkCallback NetIw_SetCallbacks(QJL_NetWorkCallback connected, void (*result)(void *work, u32 flag),
                                       QJL_NetWorkCallback ended) {
  if (!sIw) return connected;
  if (connected) sIw->connected = connected;
  if (result) sIw->result = result;
  if (ended) sIw->ended = ended;
  return NetIw_ConnectedCallback;
}

void NetIw_ConnectedCallback(void *) {
  if (!sIw) return;
  sIw->linked = 1;
  sIw->linkedId = sIw->overrideId ? (u8)(sIw->overrideId - 1) : (u8)NetSystem_GetNetId();
}

void NetIw_SetPeerFilter(void *filter) {
  if (sIw) sIw->peerFilter = filter;
}

// Needs a record, so it must follow NetIw_Start. An id of 0 leaves the record's service id as it
// is.
void NetIw_SetGameCommandBase(u8 id) {
  if (!sIw) {
    Assert("no infrared pairing", __LINE__);
    return;
  }
  sIw->wirelessService = id;
}

// Adding one keeps zero free to mean none: id 0 is stored as 1 and comes back as 0 in
// NetIw_ConnectedCallback. It takes effect at the next link, since linkedId is not changed here.
void NetIw_OverrideNetId(u8 id) {
  if (!sIw) {
    Assert("no infrared pairing", __LINE__);
    return;
  }
  sIw->overrideId = (u8)(id + 1);
  sIw->overrideFlag = 1;
}

u32 NetIw_GetLinkedCount(void) { return sIw ? sIw->pairings : 0; }

// The destination needs room for six bytes and is left untouched when the record or the slot is
// missing.
void NetIw_GetCollectedMac(u8 *destination, u32 slot) {
  if (!sIw || slot >= SLOTS) {
    Assert(sIw ? "no such collected slot" : "no infrared pairing", __LINE__);
    return;
  }
  std::memcpy(destination, sIw->prefix.slots[slot].mac, MAC_BYTES);
}

// Succeeds just in state 16, the wait for a further link. After two pairings expected becomes 3,
// the two partners and this machine. State 9 then waits for the infrared system to be gone before
// wireless starts.
BOOL NetIw_FinishCollecting(void) {
  if (!sIw || sIw->state != 16) return FALSE;
  sIw->expected = (u8)(sIw->pairings + 1);
  QJL_NetExit(nullptr);
  sIw->state = 9;
  return TRUE;
}

BOOL NetIw_IsRunning(void) { return sIw != nullptr; }

void NetIw_Free(void) {
  if (!sIw) return;
  // The running wireless system was started from the record's copy; its
  // beacon must not read the record once it is gone.
  QJL_Net *net = QJL_NetGetSys();
  if (net && net->init.getBeaconData == NetIw_GetBeaconData) {
    net->init.getBeaconData = sIw->callerBeaconData;
    net->init.getBeaconSize = sIw->callerBeaconSize;
  }
  // Balances the block made in NetIw_Start, so both calls must pass the same reason.
  GCTX_HIDUnblockSleep(SLEEP_REASON);
  QJL_HeapFree(sIw);
  sIw = nullptr;
}

void NetIw_FreeIfIdle(void) {
  if (sIw && !sIw->running) NetIw_Free();
}

// All slots are searched for the address before one is filled, so a repeat takes no second slot.
// With four slots taken, a fifth address is not stored and sets the net error instead.
void NetIw_AddCollectedMac(const u8 *mac) {
  if (!sIw || !mac) return;
  for (u32 s = 0; s < SLOTS; s++)
    if (!SlotFree(sIw->prefix.slots[s].mac) && std::memcmp(sIw->prefix.slots[s].mac, mac, MAC_BYTES) == 0) return;
  for (u32 s = 0; s < SLOTS; s++) {
    if (!SlotFree(sIw->prefix.slots[s].mac)) continue;
    std::memcpy(sIw->prefix.slots[s].mac, mac, MAC_BYTES);
    sIw->prefix.lastFilled = s;
    return;
  }
  NetState_SetError(1);
}

void NetIw_RecvCollectedMacs(s32, s32 size, const void *data, void *, NetHandle *) {
  // A message shorter than the full list is dropped whole, since the copy below reads the complete
  // structure.
  if (!data || size < (s32)sizeof(NetIwCollected)) return;
  NetIwCollected got;
  std::memcpy(&got, data, sizeof got);
  if (got.lastFilled >= SLOTS) Assert("collected count past the slots", __LINE__);
  const u32 n = got.lastFilled < SLOTS ? got.lastFilled : SLOTS;
  for (u32 s = 0; s < n; s++) NetIw_AddCollectedMac(got.slots[s].mac);
}

void NetIw_Update(void) {
  if (sIw) Step();
}

// ---------------------------------------------------------------- the net system's front-end names

void QJL_NetIwChangeoverConnect(QJL_NetWorkCallback connected, void (*result)(void *work, u32 flag),
                                QJL_NetWorkCallback ended) {
  QJL_NetChangeoverConnect(NetIw_SetCallbacks(connected, result, ended));
}
void QJL_NetIwSetGameCommandBase(u8 id) { NetIw_SetGameCommandBase(id); }
void QJL_NetIwGetCollectedMac(u8 *destination, u32 slot) { NetIw_GetCollectedMac(destination, slot); }
void QJL_NetIwSetPeerFilter(void *filter) { NetIw_SetPeerFilter(filter); }
void QJL_NetIwFree(void) { NetIw_Free(); }
BOOL QJL_NetIwFinishCollecting(void) { return NetIw_FinishCollecting(); }
void QJL_NetIwOverrideNetId(u8 id) { NetIw_OverrideNetId(id); }
u32 QJL_NetIwGetLinkedCount(void) { return NetIw_GetLinkedCount(); }

} // namespace QZ_NS

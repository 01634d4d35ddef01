// The wireless pipe: one road step a frame over the wireless helper, the
// parents heard while scanning with their lives, the game beacon re-sent
// every other frame, and the member lock that stops the link when a member
// leaves. Heard beacons come from other machines: every one passes the
// checks before a slot keeps it.
#include "m1/net_whpipe.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m1/assert.h"
#include "m1/main.h"
#include "m1/qjl_net.h"
#include "m1/std.h"
#include "m1/wih.h"
#include "os/os_reset.h"
#include "wm/wm.h"

namespace QZ_NS {

namespace {

// DESC_ values are byte offsets into a heard descriptor and GB_ values are offsets inside the
// beacon, so a field of a heard beacon sits at DESC_BEACON + GB_x. The beacon's bytes 0 and 1 hold
// its checksum, so the fields start at 2.
enum : u32 {
  DESC_MAC = 4,
  DESC_CHANNEL = 54,
  DESC_BEACON = WM_BSS_GINFO + WM_GI_USER,
  END_WAIT = 255,
  CHANNEL_NONE = 0xFF,
  MEMBER_NONE = 0xFFFF,
  SEARCH_CHANNELS = 3,
  // Game beacon fields.
  GB_GAME = 2,
  GB_SERVICE = 4,
  GB_UNUSABLE = 5,
  GB_CHILDREN = 6,
  GB_CLOSED = 7,
};

struct NetWhpipeWork;
typedef void (*PipeState)(NetWhpipeWork *w);

struct NetWhpipeWork {
  // The step Update runs each frame. Null means no road is under way, and StartParent and
  // StartChild refuse to begin until it is.
  PipeState state;
  NetWhpipeRecvFunc receiver;
  u8 slots[WHPIPE_SLOTS][WH_BSS_DESC_SIZE];
  NetWhpipeScanFunc scanCallback;
  void *scanWork;
  // Frames left for the slot of the same index. Zero or less marks the slot free, though its old
  // bytes may still be there.
  s16 life[WHPIPE_SLOTS];
  void (*parentFound)(void);
  void *userWork;
  u16 tgid;
  // Baseline for the member lock, or MEMBER_NONE until the first locked frame fills it in.
  u16 member;
  u16 hold;
  alignas(4) u8 beacon[WHPIPE_BEACON_SIZE];
  u8 target[6];
  // Channel kept from one parent start to the next. CHANNEL_NONE makes the next start take the
  // measured one.
  u8 parentChannel;
  u8 entryClosed, stopped, lock;
  u8 refresh, searchChannel, wait, holding, endWait;
  u8 errorNotified;
};

} // namespace

QZ_OVLBSS(0014) static NetWhpipeWork *sPipe;

static constexpr u8 kSearchChannels[SEARCH_CHANNELS] = {1, 7, 13};

// Null while there is no net system, so callers supply their own fallback, such as 0 for the game
// id.
static const QJL_NetInitParam *Init() {
  QJL_Net *n = QJL_NetGetSys();
  return n ? &n->init : nullptr;
}
static u16 GameId() { return Init() ? (u16)Init()->wirelessGameId : 0; }
static u8 OwnService() { return Init() ? Init()->serviceId : 0; }
// Low byte first, whatever the host's byte order: bytes 34 12 read as 0x1234.
static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static void Put16(u8 *p, u16 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
}
static BOOL WhConnected() {
  const s32 s = WH_GetSystemState();
  return s == WH_SYSSTATE_CONNECTED || s == WH_SYSSTATE_DATASHARING;
}

// ---------------------------------------------------------------- own beacon

static void NetWhpipe_SetBeaconInfo(NetWhpipeWork *w) {
  // The checksum covers byte 2 to the end, so it must be computed after the last field change and
  // just before the beacon is handed over.
  Put16(w->beacon, getCRC16(w->beacon + 2, WHPIPE_BEACON_SIZE - 2));
  if (WH_GetSystemState() == WH_SYSSTATE_IDLE) WH_SetUserGameInfo(w->beacon, WHPIPE_BEACON_SIZE);
  else WH_SetGameInfo(w->beacon, WHPIPE_BEACON_SIZE, Init() ? Init()->wirelessGameId : 0, w->tgid);
}

// The game's data into byte 8; false when the getter's size would not fit.
static BOOL ReadGameData(NetWhpipeWork *w) {
  // A game without a size getter counts as success and leaves the data area alone. A size equal to
  // WHPIPE_BEACON_DATA_MAX is already refused. When the data gets shorter, the bytes behind it
  // keep their earlier content and still count in the checksum.
  const QJL_NetInitParam *init = Init();
  if (!init || !init->getBeaconSize) return TRUE;
  const u32 size = init->getBeaconSize(w->userWork);
  if (size >= WHPIPE_BEACON_DATA_MAX) return FALSE;
  const void *data = init->getBeaconData ? init->getBeaconData(w->userWork) : nullptr;
  // The getter's data is mostly unchanged from frame to frame.
  u8 *dst = w->beacon + WHPIPE_BEACON_HEADER;
  if (data && size && std::memcmp(dst, data, size) != 0) std::memcpy(dst, data, size);
  return TRUE;
}

// Rebuilds the header fields and publishes at once, without waiting for the every-other-frame
// turn. The child count is not touched here; NetWhpipe_UpdateBeacon keeps it.
void NetWhpipe_UpdateGameBeacon(void) {
  NetWhpipeWork *w = sPipe;
  const QJL_NetInitParam *init = Init();
  if (!w || !QJL_NetIsInitialized() || !init || !init->getBeaconSize) return;
  Put16(w->beacon + GB_GAME, GameId());
  w->beacon[GB_SERVICE] = OwnService();
  w->beacon[GB_UNUSABLE] = 0;
  w->beacon[GB_CLOSED] = w->entryClosed;
  if (!ReadGameData(w)) {
    std::fprintf(stderr, "qzport: the game's beacon data of %u bytes is above 103\n",
                 (unsigned)init->getBeaconSize(w->userWork));
    OS_Terminate();
    return;
  }
  NetWhpipe_SetBeaconInfo(w);
}

static void NetWhpipe_UpdateBeacon(NetWhpipeWork *w) {
  if (!ReadGameData(w)) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "the game's beacon data is above 103 bytes");
  const u8 children = (u8)NetWhpipe_CountChildren();
  // A changed child count forces a send in this same frame, so that scanning machines judge the
  // room by a fresh number.
  if (w->beacon[GB_CHILDREN] != children) {
    w->beacon[GB_CHILDREN] = children;
    w->refresh = 0;
  }
  // At 0 the beacon goes out, refresh becomes 2 and drops to 1 below. The next frame skips the
  // send and drops it to 0, and the frame after sends again.
  if (w->refresh == 0) {
    NetWhpipe_SetBeaconInfo(w);
    w->refresh = 2;
  }
  w->refresh--;
}

void NetWhpipe_SetEntryClosed(u32 flag) {
  if (!sPipe) return;
  sPipe->entryClosed = (u8)(flag ? 1 : 0);
  NetWhpipe_UpdateGameBeacon();
}

// ---------------------------------------------------------------- heard beacons

static BOOL ServiceMatches(u8 service) {
  const QJL_NetInitParam *init = Init();
  // The game's own check replaces the plain comparison, so it may accept a service number
  // different from ours.
  if (init && init->beaconCheck) return init->beaconCheck(OwnService(), service, sPipe ? sPipe->userWork : nullptr);
  return OwnService() == service;
}
static BOOL HasRoom(u8 children) {
  // Without init parameters the limit is 0 and no beacon has room.
  const u32 max = Init() ? Init()->maxConnections : 0;
  return children < max;
}

// Runs just the tests whose bits are set, and a beacon must pass all of those. The service test
// comes late because it may call into the game, which then sees beacons that passed the earlier
// chosen tests. A non-null d must point to a whole descriptor.
BOOL NetWhpipe_CheckBeaconEx(const void *d, u32 tests) {
  if (!d) return FALSE;
  const u8 *b = (const u8 *)d + DESC_BEACON;
  if ((tests & WHPIPE_CHECK_ENTRY) && b[GB_CLOSED] != 0) return FALSE;
  if ((tests & WHPIPE_CHECK_USABLE) && b[GB_UNUSABLE] != 0) return FALSE;
  if ((tests & WHPIPE_CHECK_CRC) && Get16(b) != getCRC16(b + 2, WHPIPE_BEACON_SIZE - 2)) return FALSE;
  if ((tests & WHPIPE_CHECK_GAME) && Get16(b + GB_GAME) != GameId()) return FALSE;
  if ((tests & WHPIPE_CHECK_SERVICE) && !ServiceMatches(b[GB_SERVICE])) return FALSE;
  if ((tests & WHPIPE_CHECK_ROOM) && !HasRoom(b[GB_CHILDREN])) return FALSE;
  return TRUE;
}

BOOL NetWhpipe_CheckBeacon(const void *d) {
  if (!NetWhpipe_CheckBeaconEx(d, WHPIPE_CHECK_ENTRY | WHPIPE_CHECK_USABLE | WHPIPE_CHECK_CRC | WHPIPE_CHECK_GAME))
    return FALSE;
  const u8 *b = (const u8 *)d + DESC_BEACON;
  // The scan callback runs before the service and room tests, so it also hears of full parents and
  // other services that no slot will keep.
  if (sPipe && sPipe->scanCallback) sPipe->scanCallback(sPipe->scanWork, d, b[GB_SERVICE], b[GB_CHILDREN]);
  if (!ServiceMatches(b[GB_SERVICE])) return FALSE;
  const u32 max = Init() ? Init()->maxConnections : 0;
  // With a limit of 4, a parent reporting 3 passes and one reporting 4 fails. WHPIPE_ANY_SERVICE,
  // or a limit below 2, waives the room test.
  return OwnService() == WHPIPE_ANY_SERVICE || b[GB_CHILDREN] < max || max < 2;
}

// Does no checks of its own: d must be a non-null descriptor. The result points into d and lasts
// no longer than it.
const void *NetWhpipe_GetBeaconUserData(const void *d, u8 *outService) {
  const u8 *b = (const u8 *)d + DESC_BEACON;
  if (outService) *outService = b[GB_SERVICE];
  return b + WHPIPE_BEACON_HEADER;
}

static BOOL NetWhpipe_OnBeaconFound(const void *d) {
  NetWhpipeWork *w = sPipe;
  if (!w || !NetWhpipe_CheckBeacon(d)) return FALSE;
  const u8 *desc = (const u8 *)d;
  // Look through all live slots for the same MAC before taking a free one. Otherwise a parent
  // already kept in slot 3 could get a second entry in a free slot 0.
  for (u32 i = 0; i < WHPIPE_SLOTS; i++)
    if (w->life[i] > 0 && std::memcmp(w->slots[i] + DESC_MAC, desc + DESC_MAC, 6) == 0) {
      w->life[i] = WHPIPE_LIFE;
      std::memcpy(w->slots[i], desc, WH_BSS_DESC_SIZE);
      return TRUE;
    }
  for (u32 i = 0; i < WHPIPE_SLOTS; i++)
    if (w->life[i] <= 0) {
      w->life[i] = WHPIPE_LIFE;
      std::memcpy(w->slots[i], desc, WH_BSS_DESC_SIZE);
      return TRUE;
    }
  // All slots are live, so the new parent is dropped and none is evicted. It can enter once a life
  // runs out or a slot is removed.
  return FALSE;
}

// Replaces NetWhpipe_OnBeaconFound while joining a parent: a passing beacon is reported through
// parentFound and not stored.
static BOOL NetWhpipe_OnParentBeacon(const void *d) {
  if (!sPipe || !NetWhpipe_CheckBeacon(d)) return FALSE;
  if (sPipe->parentFound) sPipe->parentFound();
  return TRUE;
}

// Update calls this just while scanning, so lives stand still during other link states.
static void NetWhpipe_TickBeaconTimers(NetWhpipeWork *w) {
  for (u32 i = 0; i < WHPIPE_SLOTS; i++)
    if (w->life[i] > 0) w->life[i]--;
}

// The gate for the slot getters: null for a slot out of range, a run-out life or no pipe.
static const u8 *Live(u32 slot) {
  return sPipe && slot < WHPIPE_SLOTS && sPipe->life[slot] > 0 ? sPipe->slots[slot] : nullptr;
}
// Points into the slot itself, so the bytes change when the parent is heard again or the slot is
// reused.
const void *NetWhpipe_GetBeaconData(u32 slot) {
  const u8 *d = Live(slot);
  return d ? d + DESC_BEACON + WHPIPE_BEACON_HEADER : nullptr;
}
const u8 *NetWhpipe_GetBeaconMac(u32 slot) {
  const u8 *d = Live(slot);
  return d ? d + DESC_MAC : nullptr;
}
// 0 also stands for a dead slot, so it does not prove that a beacon is there.
u8 NetWhpipe_GetBeaconService(u32 slot) {
  const u8 *d = Live(slot);
  return d ? d[DESC_BEACON + GB_SERVICE] : 0;
}
u8 NetWhpipe_GetBeaconCommandBase(u32 slot) { return NetWhpipe_GetBeaconService(slot); }
// Ending the life is enough to free the slot; the descriptor bytes stay until another beacon
// overwrites them.
void NetWhpipe_RemoveBeacon(u32 slot) {
  if (sPipe && slot < WHPIPE_SLOTS) sPipe->life[slot] = 0;
}
void NetWhpipe_ConsumeBeacon(u32 slot) { NetWhpipe_RemoveBeacon(slot); }
void NetWhpipe_RemoveAllBeacons(void) {
  if (sPipe) std::memset(sPipe->life, 0, sizeof sPipe->life);
}
void NetWhpipe_ClearBeacons(void) {
  if (!sPipe) return;
  std::memset(sPipe->life, 0, sizeof sPipe->life);
  std::memset(sPipe->slots, 0, sizeof sPipe->slots);
}
void NetWhpipe_SetScanTarget(u32 slot) {
  const u8 *d = Live(slot);
  if (d) WH_SetScanTarget(d[DESC_CHANNEL], d + DESC_MAC);
}
void NetWhpipe_SetScanCallback(NetWhpipeScanFunc fn, void *work) {
  if (!sPipe) return;
  sPipe->scanCallback = fn;
  sPipe->scanWork = work;
}

// ---------------------------------------------------------------- life and the frame

static void NetWhpipe_RecvCallback(u16 aid, const void *data, u16 size) {
  // Looks up the receiver at each call, so NetWhpipe_SetRecvCallback takes effect without
  // registering again with the helper.
  if (sPipe && sPipe->receiver) sPipe->receiver(aid, data, size);
}

BOOL NetWhpipe_Init(HeapID heap, void *initCallback, void *userWork, BOOL listening) {
  if (sPipe) return FALSE;
  NetWhpipeWork *w = (NetWhpipeWork *)QJL_HeapAllocate(heap, sizeof(NetWhpipeWork), TRUE, __FILE_NAME__, __LINE__);
  if (!w) return FALSE;
  std::memset(w, 0, sizeof *w);
  // The cleared memory is not enough for these two: 0 would be taken as a real channel and a real
  // baseline.
  w->parentChannel = CHANNEL_NONE;
  w->member = MEMBER_NONE;
  if (!WH_Initialize(heap, (WHEndFunc)initCallback, listening)) {
    // A refused start leaves nothing behind, so a later one can try again.
    WH_Release();
    QJL_HeapFree(w);
    return FALSE;
  }
  // Set after the helper has started, so a failed start never leaves the other functions a pointer
  // to freed memory.
  sPipe = w;
  WH_SetGgid(Init() ? Init()->wirelessGameId : 0);
  w->userWork = userWork;
  w->tgid = WM_GetNextTgid();
  return TRUE;
}

static void ClearFlags(NetWhpipeWork *w) {
  w->entryClosed = 0;
  w->stopped = 0;
  w->lock = 0;
  w->errorNotified = 0;
  w->member = MEMBER_NONE;
}

// Once stopped is set, the beacon is no longer refreshed, while the error checks go on.
static void NetWhpipe_UpdateLink(NetWhpipeWork *w, u32 value) {
  if (!w->stopped) NetWhpipe_UpdateBeacon(w);
  if (w->lock) {
    // The first locked frame records the value, and a later smaller one stops the link: baseline
    // 4, then 3, stops it.
    if (w->member == MEMBER_NONE) w->member = (u16)value;
    // Mask 0xFE leaves out bit 0, so a machine with aid 0 also stops when none of bits 1 to 7 is
    // set.
    if ((WH_GetAid() == 0 && (WH_GetBitmap() & 0xFE) == 0) || (u16)value < w->member) w->stopped = 1;
  }
  if (WH_GetLastError() == WH_ERRCODE_FATAL) QjlNet_CallErrorStateFunc(0);
  const s32 s = WH_GetSystemState();
  if (s == WH_SYSSTATE_CONNECT_FAIL || s == WH_SYSSTATE_ERROR) {
    // The failed state can last many frames, but the game should be told once.
    if (!w->errorNotified) {
      w->errorNotified = 1;
      QJL_NetNotifyError(WH_GetLastError());
    }
    w->stopped = 1;
  }
}

void NetWhpipe_Update(u32 value) {
  NetWhpipeWork *w = sPipe;
  if (!w) return;
  // The step runs first and may free the pipe, so w must be read again from sPipe before further
  // use.
  if (w->state) w->state(w);
  if (!(w = sPipe)) return;  // the finish step frees the pipe
  NetWhpipe_UpdateLink(w, value);
  if (WH_GetSystemState() == WH_SYSSTATE_SCANNING) NetWhpipe_TickBeaconTimers(w);
  // On the last held frame hold drops to 0 while holding stays 1, so next frame's step still sees
  // the hold and the pause lifts after it. The pause is set before WH_UpdateScan so that it counts
  // in the same frame.
  if (w->hold > 0) {
    WH_SetScanPaused(TRUE);
    w->holding = 1;
    w->hold--;
  } else {
    WH_SetScanPaused(FALSE);
    w->holding = 0;
  }
  WH_UpdateScan();
}

// ---------------------------------------------------------------- scan and parent roads

BOOL NetWhpipe_StartScan(u32 clear) {
  NetWhpipeWork *w = sPipe;
  if (!w) return FALSE;
  // This, the optional slot clearing and the receiver come before the idle test, so they take
  // effect even when the call returns FALSE.
  ClearFlags(w);
  if (clear) NetWhpipe_ClearBeacons();
  WH_SetReceiver(NetWhpipe_RecvCallback);
  if (WH_GetSystemState() != WH_SYSSTATE_IDLE) return FALSE;
  return WH_StartScan(NetWhpipe_OnBeaconFound, nullptr, 0);
}

static u16 ParentMode() {
  return Init() && Init()->parentCentred ? WH_CONNECTMODE_MP_PARENT : WH_CONNECTMODE_DS_PARENT;
}
static u16 ChildMode() {
  return Init() && Init()->parentCentred ? WH_CONNECTMODE_MP_CHILD : WH_CONNECTMODE_DS_CHILD;
}

static void NetWhpipe_StateStartParent(NetWhpipeWork *w) {
  if (WH_GetSystemState() != WH_SYSSTATE_MEASURECHANNEL) return;
  w->entryClosed = 0;
  u16 channel = WH_GetMeasureChannel();
  // The first start keeps the measured channel and later starts reuse it, until StartParent is
  // called with newChannel set.
  if (w->parentChannel == CHANNEL_NONE) w->parentChannel = (u8)channel;
  else channel = w->parentChannel;
  if (Init() && Init()->parentFlag) w->tgid = WM_GetNextTgid();
  // Publish before connecting, so that the parent starts with current fields and an open entry.
  NetWhpipe_UpdateGameBeacon();
  const u32 machines = Init() ? Init()->maxConnections : 1;
  w->state = nullptr;
  // The limit counts the parent as well, so 4 machines mean 3 children. A limit of 0 gives 0
  // rather than wrapping round.
  WH_ParentConnect(ParentMode(), w->tgid, channel, (u16)(machines ? machines - 1 : 0));
}

static void NetWhpipe_StateMeasureChannel(NetWhpipeWork *w) {
  if (WH_GetSystemState() != WH_SYSSTATE_IDLE) return;
  // If the measurement does not start, the state stays and the next frame tries again.
  if (WH_StartMeasureChannel()) w->state = NetWhpipe_StateStartParent;
}

BOOL NetWhpipe_StartParent(u32 newChannel) {
  NetWhpipeWork *w = sPipe;
  if (!w || w->state) return FALSE;
  if (newChannel) w->parentChannel = CHANNEL_NONE;
  WH_SetReceiver(NetWhpipe_RecvCallback);
  w->state = NetWhpipe_StateMeasureChannel;
  return TRUE;
}

// ---------------------------------------------------------------- child road

static void NetWhpipe_StateStartChild(NetWhpipeWork *w) {
  const s32 s = WH_GetSystemState();
  if (s != WH_SYSSTATE_IDLE && s != WH_SYSSTATE_SCANNING) return;
  w->state = nullptr;
  WH_ChildConnectAuto(ChildMode(), w->target, 0);
  // From here on beacons go to the parentFound road instead of the slots.
  WH_SetScanCallback(NetWhpipe_OnParentBeacon);
  WH_SetReceiver(NetWhpipe_RecvCallback);
}

BOOL NetWhpipe_StartChild(u32, const u8 *mac, u32 slot, void (*parentFound)(void)) {
  NetWhpipeWork *w = sPipe;
  if (!w || w->state) return FALSE;
  // A given MAC wins over the slot number, which then is not looked at.
  const u8 *target = mac ? mac : NetWhpipe_GetBeaconMac(slot);
  if (!target) return FALSE;  // no such parent heard
  // Copied because the connect happens in a later step, when the slot may already hold another
  // parent.
  std::memcpy(w->target, target, 6);
  if (WH_GetSystemState() == WH_SYSSTATE_SCANNING) WH_EndScan();
  w->parentFound = parentFound;
  w->state = NetWhpipe_StateStartChild;
  return TRUE;
}

// ---------------------------------------------------------------- search road

static void NetWhpipe_StateSearch(NetWhpipeWork *w);

// Last leg of the search loop: scan, become a parent on a random channel, finalize, scan again.
// The wait does not run down during a hold, and a refused WH_Finalize is tried again each frame.
static void NetWhpipe_StateParentWait(NetWhpipeWork *w) {
  if (w->holding) return;
  if (w->wait) w->wait--;
  if (w->wait == 0 && WH_Finalize()) w->state = NetWhpipe_StateSearch;
}

static void NetWhpipe_StateParentRetry(NetWhpipeWork *w) {
  if (WH_GetSystemState() != WH_SYSSTATE_IDLE) return;
  u32 index = QJL_RandomLC(SEARCH_CHANNELS);
  // Keeps the table access in range whatever the generator returns.
  if (index >= SEARCH_CHANNELS) index = 0;
  w->searchChannel = (u8)index;
  NetWhpipe_UpdateGameBeacon();
  if (WH_ParentConnect(WH_CONNECTMODE_MP_PARENT, w->tgid, kSearchChannels[index], 1)) {
    // The sum must fit the u8 wait, so base plus range has to stay within 255. Random lengths help
    // two searching machines fall out of step; if both scanned at the same moments, neither would
    // hear the other.
    w->wait = (u8)(60 + QJL_RandomLC(152));
    w->state = NetWhpipe_StateParentWait;
  }
}

static void NetWhpipe_StateSearchWait(NetWhpipeWork *w) {
  if (w->wait) w->wait--;
  if (w->wait) return;
  WH_EndScan();
  // The scan may take time to end, so the retry step waits for the idle state before connecting.
  w->state = NetWhpipe_StateParentRetry;
}

static void NetWhpipe_StateSearch(NetWhpipeWork *w) {
  if (WH_GetSystemState() != WH_SYSSTATE_IDLE) return;
  if (!WH_StartScan(NetWhpipe_OnBeaconFound, nullptr, 0)) return;
  w->wait = (u8)(60 + QJL_RandomLC(40));
  w->state = NetWhpipe_StateSearchWait;
}

// Unlike StartParent and StartChild, this replaces a road already under way. It begins with a scan
// hold of WHPIPE_HOLD_FRAMES.
BOOL NetWhpipe_StartSearch(void) {
  NetWhpipeWork *w = sPipe;
  if (!w) return FALSE;
  w->hold = WHPIPE_HOLD_FRAMES;
  ClearFlags(w);
  NetWhpipe_ClearBeacons();
  WH_SetReceiver(NetWhpipe_RecvCallback);
  w->state = NetWhpipe_StateSearch;
  return TRUE;
}

void NetWhpipe_HoldScan(void) {
  if (sPipe) sPipe->hold = WHPIPE_HOLD_FRAMES;
}

// ---------------------------------------------------------------- ending

static void NetWhpipe_StateWaitEnd(NetWhpipeWork *w);

static void NetWhpipe_StateEnd(NetWhpipeWork *w) {
  const s32 s = WH_GetSystemState();
  // Reached after a reset. From idle the helper must accept another finalize; from the error state
  // the step goes straight to a new wait of END_WAIT frames.
  if ((s == WH_SYSSTATE_IDLE && WH_Finalize()) || s == WH_SYSSTATE_ERROR) {
    w->endWait = END_WAIT;
    w->state = NetWhpipe_StateWaitEnd;
  }
}

static void NetWhpipe_StateWaitEnd(NetWhpipeWork *w) {
  if (w->endWait) w->endWait--;
  const s32 s = WH_GetSystemState();
  if (s == WH_SYSSTATE_STOP || s == WH_SYSSTATE_IDLE) {
    w->state = nullptr;
    return;
  }
  // An error resets at once, while other states get until endWait reaches 0, the 255th frame. The
  // reset leads back to NetWhpipe_StateEnd, and the two steps alternate until the helper is
  // stopped or idle.
  if (s != WH_SYSSTATE_ERROR && w->endWait) return;
  WH_Reset();
  w->state = NetWhpipe_StateEnd;
}

// Ends the link but keeps the pipe: once the wait is over, state is null and a new road can start.
// On FALSE nothing has changed here and the caller may ask again.
BOOL NetWhpipe_Finalize(void) {
  NetWhpipeWork *w = sPipe;
  if (!w) return TRUE;
  if (!WH_Finalize()) return FALSE;
  w->endWait = END_WAIT;
  w->state = NetWhpipe_StateWaitEnd;
  return TRUE;
}

static void NetWhpipe_StateFinish(NetWhpipeWork *w) {
  if (WH_GetSystemState() != WH_SYSSTATE_STOP) return;
  // Release the helper before freeing the work, and clear sPipe so that Update and the queries see
  // no pipe.
  WH_Release();
  sPipe = nullptr;
  QJL_HeapFree(w);
}

// The memory is freed later, in the finish step, so Update must keep being called until
// NetWhpipe_IsInitialized turns false.
BOOL NetWhpipe_End(void (*endFn)(BOOL ok)) {
  NetWhpipeWork *w = sPipe;
  if (!w || !WH_End(endFn)) return FALSE;
  w->state = NetWhpipe_StateFinish;
  return TRUE;
}

// ---------------------------------------------------------------- link and queries

void NetWhpipe_SetLockEnabled(u32 flag) {
  if (!sPipe) return;
  sPipe->lock = (u8)(flag ? 1 : 0);
  // Forget the old baseline, so the next locked frame records the current value instead of
  // comparing with an earlier link's.
  sPipe->member = MEMBER_NONE;
}
void NetWhpipe_StopIfLocked(void) {
  if (sPipe && sPipe->lock) sPipe->stopped = 1;
}
BOOL NetWhpipe_IsStopped(void) { return sPipe && sPipe->stopped; }

static BOOL NetWhpipe_AcceptAll(void *, void *) { return TRUE; }
static BOOL NetWhpipe_AcceptNone(void *, void *) { return FALSE; }
void NetWhpipe_SetAcceptConnect(u32 flag) { WH_SetConnectFilter(flag ? NetWhpipe_AcceptAll : NetWhpipe_AcceptNone); }

void NetWhpipe_SetRecvCallback(NetWhpipeRecvFunc fn) {
  if (sPipe) sPipe->receiver = fn;
}
// The size is cut to 16 bits, so it must not exceed 65535.
BOOL NetWhpipe_SendData(const void *data, u32 size, void (*doneFn)(BOOL ok)) {
  return WH_SendData(data, (u16)size, doneFn);
}
u16 NetWhpipe_GetBitmap(void) { return WH_GetBitmap(); }
u16 NetWhpipe_GetAid(void) { return WH_GetAid(); }
BOOL NetWhpipe_IsInitialized(void) { return sPipe != nullptr; }
// No pipe counts as idle.
BOOL NetWhpipe_IsIdle(void) { return !sPipe || WH_GetSystemState() == WH_SYSSTATE_IDLE; }
BOOL NetWhpipe_IsScanning(void) { return WH_GetSystemState() == WH_SYSSTATE_SCANNING; }
BOOL NetWhpipe_IsConnected(void) {
  // Aid 0 with none of bits 1 to 7 set is a parent without children, which does not count as
  // connected.
  if (!sPipe || (WH_GetAid() == 0 && (WH_GetBitmap() & 0xFE) == 0)) return FALSE;
  return WhConnected();
}
u16 NetWhpipe_GetChildrenBitmap(void) { return (u16)(WH_GetBitmap() & ~1u); }
u32 NetWhpipe_CountChildren(void) {
  if (!WhConnected()) return 0;
  u32 n = 0;
  // Bit 0 is counted too, unlike in NetWhpipe_GetChildrenBitmap: bitmap 0x07 gives 3 here and 0x06
  // there.
  for (u32 id = 0; id < 8; id++) n += (WH_GetBitmap() >> id) & 1;
  return n;
}
// Asks the helper's own count, not the slots, so it need not agree with which slots are live.
BOOL NetWhpipe_HasBeacons(void) { return WH_GetBeaconCount() != 0; }

} // namespace QZ_NS

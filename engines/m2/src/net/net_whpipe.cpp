// The wireless pipe: one helper step a frame, the heard parents with their
// life times, the own beacon refreshed every other frame, and the lock that
// stops a group when a member leaves. Heard beacons come from other machines
// and are checked whole before anything reads them.
#include "m2/net_whpipe.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/assert.h"
#include "m2/main.h"
#include "m2/net_layer.h"
#include "m2/random.h"
#include "m2/wih.h"
#include "os/os_reset.h"
#include "wm/wm.h"

namespace QZ_NS {

namespace {

// The DESC values are byte offsets into a heard descriptor, which is read as raw bytes. END_WAIT
// is a frame count and CHANNEL_NONE a marker; both have to fit u8 fields.
enum : u32 {
  DESC_MAC = 4,
  DESC_CHANNEL = 54,
  DESC_USER = WM_BSS_GINFO + WM_GI_USER,
  END_WAIT = 255,
  CHANNEL_NONE = 255,
  SEARCH_CHANNELS = 3,
};

struct NetWhpipeWork;
typedef void (*PipeStep)(NetWhpipeWork *w);

// Start functions put a function into step, and NetWhpipe_Update calls it once a frame; a step
// moves on by replacing the pointer or ends by clearing it. NetWhpipe_StartParent and
// NetWhpipe_StartChild refuse while a step is set.
struct NetWhpipeWork {
  PipeStep step;
  NetDevRecvFunc receiver;
  u8 parents[WHPIPE_PARENTS][WM_BSS_DESC_SIZE];
  NetWhpipeScanObserver scanCallback;
  void *scanArg;
  // Frames left for the descriptor in the same slot of parents. Zero means the slot is free,
  // whatever bytes parents still holds there.
  u16 life[WHPIPE_PARENTS];
  void (*parentBeacon)(void);
  void *beaconWork;
  u16 tgid;
  // 0xFFFF means that no member set has been taken yet; the next update then stores the current
  // one.
  u16 lockBitmap;
  u16 scanHold;
  // Bytes 0-1 hold the check value, 2-3 the group id, 4 the service, 6 the member count, 5 and 7
  // zero, and the payload starts at WHPIPE_HEADER_SIZE. BuildBeacon and NetWhpipe_CheckBeacon must
  // agree on this layout.
  alignas(4) u8 beacon[WHPIPE_BEACON_SIZE];
  u8 channel;
  u8 stopped;
  u8 lock;
  u8 beaconRefresh;
  u8 channelChoice;
  u8 wait;
  u8 paused;
  u8 endWait;
  u8 searchPaused;
  u8 target[6];
  u8 machines;
  u16 searchWait;
};

} // namespace

// The helper's connection modes, by the setup's data-sharing flag.
QZ_MACHDATA static u16 sParentConnectModes[2] = {};
QZ_ASSET(QZ_GAME_CODE, "net_whpipe_sParentConnectModes", sParentConnectModes, "u16")
QZ_MACHDATA static u16 sChildConnectModes[2] = {};
QZ_ASSET(QZ_GAME_CODE, "net_whpipe_sChildConnectModes", sChildConnectModes, "u16")
static constexpr u8 sSearchChannels[SEARCH_CHANNELS] = {1, 7, 13};

QZ_MACHBSS static NetWhpipeWork *sPipe;

static const QJL_NetInitData *Setup() {
  QJL_Net *n = QJL_NetGetSys();
  return n ? &n->init : nullptr;
}
static u32 ModeIndex() { return Setup() && Setup()->mpMode ? 1 : 0; }
static u16 Ggid() { return Setup() ? (u16)Setup()->groupId : 0; }
// Beacon fields are little-endian whatever the host's own order: 0x1234 is stored as 0x34, 0x12.
static u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
static void Put16(u8 *p, u16 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
}

// ---------------------------------------------------------------- beacon

static u8 GroupCount() {
  const s32 s = WH_GetSystemState();
  if (s != WH_SYSSTATE_CONNECTED && s != WH_SYSSTATE_DATASHARING) return 0;
  u8 n = 0;
  // Clears the lowest set bit per round, so the rounds count the members: 0b1011 becomes 0b1010,
  // 0b1000, 0, giving 3.
  for (u16 bits = WH_GetBitmap(); bits; bits &= (u16)(bits - 1)) n++;
  return n;
}

// The check value covers the bytes from 2 on, so this has to come after the last change to header
// or payload. An idle helper gets just the user bytes; otherwise group id and tgid go with them.
static void WriteBeacon(NetWhpipeWork *w) {
  Put16(w->beacon, getCRC16(w->beacon + 2, WHPIPE_BEACON_SIZE - 2));
  if (WH_GetSystemState() == WH_SYSSTATE_IDLE) WH_SetUserGameInfo(w->beacon, WHPIPE_BEACON_SIZE);
  else WH_SetGameInfo(w->beacon, WHPIPE_BEACON_SIZE, Ggid(), w->tgid);
}

// The payload from the setup's beacon functions; false when it is too long.
static BOOL FillPayload(NetWhpipeWork *w) {
  const QJL_NetInitData *s = Setup();
  if (!s || !s->getBeaconSize) return TRUE;
  // An owner that has taken its work back from the layer may have freed it:
  // the beacon keeps its last payload.
  if (w->beaconWork && QJL_NetGetWork() != w->beaconWork) return TRUE;
  const u32 size = s->getBeaconSize(w->beaconWork);
  if (size > WHPIPE_PAYLOAD_MAX) return FALSE;
  const void *data = s->getBeaconData ? s->getBeaconData(w->beaconWork) : nullptr;
  if (data && size) std::memcpy(w->beacon + WHPIPE_HEADER_SIZE, data, size);
  return TRUE;
}

static void BuildBeacon(NetWhpipeWork *w) {
  Put16(w->beacon + 2, Ggid());
  w->beacon[4] = QJL_NetGetGameCommandBase();
  w->beacon[5] = 0;
  w->beacon[6] = GroupCount();
  w->beacon[7] = 0;
}

static void RefreshBeacon(NetWhpipeWork *w) {
  QJL_ASSERT(FillPayload(w));
  const u8 n = GroupCount();
  if (n != w->beacon[6]) {
    w->beacon[6] = n;
    WriteBeacon(w);
    w->beaconRefresh = 1;
    return;
  }
  if (w->beaconRefresh) {
    w->beaconRefresh--;
    return;
  }
  WriteBeacon(w);
  w->beaconRefresh = 1;
}

static void Rebuild(NetWhpipeWork *w) {
  BuildBeacon(w);
  FillPayload(w);
  WriteBeacon(w);
}

void NetWhpipe_UpdateGameBeacon(void) {
  NetWhpipeWork *w = sPipe;
  const QJL_NetInitData *s = Setup();
  if (!w || !QJL_NetIsInitialized() || !s || !s->getBeaconSize) return;
  BuildBeacon(w);
  if (!FillPayload(w)) {
    std::fprintf(stderr, "qzport: a beacon payload of %u bytes is above %u\n", (unsigned)s->getBeaconSize(w->beaconWork),
                 (unsigned)WHPIPE_PAYLOAD_MAX);
    OS_Terminate();
  }
  WriteBeacon(w);
}

// A heard beacon: exactly the pipe's size, its check bytes, this group, and
// a service and room that fit.
BOOL NetWhpipe_CheckBeacon(const void *d) {
  NetWhpipeWork *w = sPipe;
  const u8 *desc = (const u8 *)d;
  // The length is tested first, because the check value below is computed over WHPIPE_BEACON_SIZE
  // user bytes.
  if (!desc || desc[WM_BSS_GINFO + WM_GI_USER_LEN] != WHPIPE_BEACON_SIZE) return FALSE;
  const u8 *b = desc + DESC_USER;
  if (b[5] != 0 || b[7] != 0) return FALSE;
  if (Get16(b) != getCRC16(b + 2, WHPIPE_BEACON_SIZE - 2) || Get16(b + 2) != Ggid()) return FALSE;
  // The observer runs before the service and room tests, so it also hears of groups that this
  // machine could not join.
  if (w && w->scanCallback) w->scanCallback(w->scanArg, desc, b[4], b[6]);
  const QJL_NetInitData *s = Setup();
  const u8 own = QJL_NetGetGameCommandBase();
  const BOOL service = s && s->isBeaconMatch ? s->isBeaconMatch(own, b[4]) : own == b[4];
  const u32 max = s ? s->maxConnect : 0;
  // With maxConnect 4, a group announcing 3 members has room and one announcing 4 has none. A
  // limit below 2, or the any-service base, turns the test off.
  const BOOL room = own == WHPIPE_ANY_SERVICE || b[6] < max || max < 2;
  return service && room;
}

// A parent already listed is renewed in its own slot first; taking the first free slot right away
// could list the same address twice. With the table full, a new parent is dropped and FALSE
// returned.
static BOOL CollectBeacon(const void *d) {
  NetWhpipeWork *w = sPipe;
  const u8 *desc = (const u8 *)d;
  if (!w || !NetWhpipe_CheckBeacon(desc)) return FALSE;
  for (u32 i = 0; i < WHPIPE_PARENTS; i++)
    if (w->life[i] && std::memcmp(w->parents[i] + DESC_MAC, desc + DESC_MAC, 6) == 0) {
      w->life[i] = WHPIPE_LIFE;
      std::memcpy(w->parents[i], desc, WM_BSS_DESC_SIZE);
      return TRUE;
    }
  for (u32 i = 0; i < WHPIPE_PARENTS; i++)
    if (!w->life[i]) {
      w->life[i] = WHPIPE_LIFE;
      std::memcpy(w->parents[i], desc, WM_BSS_DESC_SIZE);
      return TRUE;
    }
  return FALSE;
}

static BOOL AwaitParentBeacon(const void *d) {
  NetWhpipeWork *w = sPipe;
  if (!w || !NetWhpipe_CheckBeacon(d)) return FALSE;
  if (w->parentBeacon) w->parentBeacon();
  return TRUE;
}

static void Forward(u16 aid, const void *data, u16 size, void *) {
  if (sPipe && sPipe->receiver) sPipe->receiver(aid, data, size);
}

// ---------------------------------------------------------------- life

BOOL NetWhpipe_Init(HeapID heap, void (*completion)(BOOL ok), void *beaconWork, BOOL listening) {
  if (sPipe) return FALSE;
  if (!WH_Initialize(heap, completion, listening)) return FALSE;
  NetWhpipeWork *w = (NetWhpipeWork *)QJL_HeapAlloc(heap, sizeof(NetWhpipeWork), TRUE);
  if (!w) return FALSE;
  std::memset(w, 0, sizeof *w);
  sPipe = w;
  w->beaconWork = beaconWork;
  w->channel = CHANNEL_NONE;
  w->lockBitmap = 0xFFFF;
  w->endWait = END_WAIT;
  WH_SetGgid(Setup() ? Setup()->groupId : 0);
  w->tgid = WM_GetNextTgid();
  return TRUE;
}

void NetWhpipe_SetRecvCallback(NetDevRecvFunc fn) {
  if (sPipe) sPipe->receiver = fn;
}

static void ResetFlags(NetWhpipeWork *w) {
  w->stopped = 0;
  w->lockBitmap = 0xFFFF;
}

// The step runs first because it may change the state or free the work, and the rest of the frame
// goes by the result. The pause state is passed on before WH_UpdateScan runs.
void NetWhpipe_Update(u32 bitmap) {
  NetWhpipeWork *w = sPipe;
  if (!w) return;
  if (w->step) w->step(w);
  if (!(w = sPipe)) return;  // the finish step frees the work
  if (!w->stopped) RefreshBeacon(w);
  if (w->lockBitmap == 0xFFFF) w->lockBitmap = (u16)bitmap;
  if (w->lock) {
    // Two signs of a lost group: this machine has aid 0 and nobody else is in the bitmap, or the
    // recorded bitmap is numerically larger than the current one. With 0b0111 recorded and 0b0101
    // now, 7 > 5 stops the group.
    if ((WH_GetAid() == 0 && (WH_GetBitmap() & ~1u) == 0) || w->lockBitmap > (u16)bitmap) w->stopped = 1;
  }
  if (WH_GetLastError() == WH_ERRCODE_FATAL) QjlNet_CallErrorStateFunc(0);
  const s32 s = WH_GetSystemState();
  if ((s == WH_SYSSTATE_CONNECT_FAIL || s == WH_SYSSTATE_ERROR) && !w->stopped) {
    QJL_NetNotifyError(WH_GetLastError());
    w->stopped = 1;
  }
  // Entries age just during a scan, when CollectBeacon can renew them; while connecting or
  // connected the list stays as it was.
  if (s == WH_SYSSTATE_SCANNING)
    for (u32 i = 0; i < WHPIPE_PARENTS; i++)
      if (w->life[i]) w->life[i]--;
  if (w->scanHold) {
    WH_SetScanPaused(TRUE);
    w->paused = 1;
    w->scanHold--;
  } else {
    WH_SetScanPaused(FALSE);
    w->paused = 0;
  }
  WH_UpdateScan();
}

// ---------------------------------------------------------------- scan, parent, child

BOOL NetWhpipe_StartScan(u32 clear) {
  NetWhpipeWork *w = sPipe;
  if (!w) return FALSE;
  ResetFlags(w);
  if (clear) NetWhpipe_ClearBeacons();
  WH_SetReceiver(Forward);
  return WH_GetSystemState() == WH_SYSSTATE_IDLE && WH_StartScan(CollectBeacon, nullptr, 0);
}

static void StepStartParent(NetWhpipeWork *w) {
  if (WH_GetSystemState() != WH_SYSSTATE_MEASURECHANNEL) return;
  ResetFlags(w);
  u16 channel = WH_GetMeasureChannel();
  // A channel kept from an earlier start wins over the measured one. 255 means none is kept, and
  // the measured channel is then remembered for the next start.
  if (w->channel != CHANNEL_NONE) channel = w->channel;
  else w->channel = (u8)channel;
  // A new tgid has to be in place before Rebuild, which passes it on with the beacon, and before
  // the connection uses it.
  if (Setup() && Setup()->startFlag) w->tgid = WM_GetNextTgid();
  Rebuild(w);
  const u32 machines = Setup() ? Setup()->maxConnect : 1;
  // The helper is told one fewer than maxConnect: 4 gives 3, and 0 stays 0 instead of wrapping to
  // 65535.
  WH_ParentConnect(sParentConnectModes[ModeIndex()], w->tgid, channel, (u16)(machines ? machines - 1 : 0));
  w->step = nullptr;
}

static void StepMeasure(NetWhpipeWork *w) {
  if (WH_GetSystemState() != WH_SYSSTATE_IDLE) return;
  if (WH_StartMeasureChannel()) w->step = StepStartParent;
}

BOOL NetWhpipe_StartParent(u32 flag) {
  NetWhpipeWork *w = sPipe;
  if (!w || w->step) return FALSE;
  if (flag) w->channel = CHANNEL_NONE;
  WH_SetReceiver(Forward);
  w->step = StepMeasure;
  return TRUE;
}

// The connection is made from the idle state, so a running scan is ended first and the step comes
// back in later frames until the helper is idle. Other states are waited out.
static void StepChild(NetWhpipeWork *w) {
  const s32 s = WH_GetSystemState();
  if (s != WH_SYSSTATE_IDLE && s != WH_SYSSTATE_SCANNING) return;
  if (s == WH_SYSSTATE_SCANNING) {
    WH_EndScan();
    return;
  }
  WH_ChildConnectAuto(sChildConnectModes[ModeIndex()], w->target, 0);
  WH_SetScanCallback(AwaitParentBeacon);
  WH_SetReceiver(Forward);
  w->step = nullptr;
}

BOOL NetWhpipe_StartChild(u32, const u8 *address, u32 index, void (*parentBeacon)(void)) {
  NetWhpipeWork *w = sPipe;
  if (!w || w->step) return FALSE;
  if (!address && index >= WHPIPE_PARENTS) return FALSE;
  WH_EndScan();
  // Copied because the connection is made in a later frame, when the slot or the caller's bytes
  // may have changed.
  std::memcpy(w->target, address ? address : w->parents[index] + DESC_MAC, 6);
  w->parentBeacon = parentBeacon;
  w->step = StepChild;
  return TRUE;
}

// ---------------------------------------------------------------- search

static void StepSearchScan(NetWhpipeWork *w);

// The parent half of the search loop: scan, scan wait, parent, parent wait, and back to the scan.
// A scan hold freezes the countdown here; after it, WH_Finalize is tried once a frame until it is
// accepted.
static void StepSearchParentWait(NetWhpipeWork *w) {
  if (w->paused) return;
  if (w->searchWait) {
    w->searchWait--;
    return;
  }
  if (WH_Finalize()) {
    w->wait = 0;
    w->step = StepSearchScan;
  }
}

static void StepSearchParent(NetWhpipeWork *w) {
  if (!NetWhpipe_IsIdle()) return;
  u32 pick = QJL_RandomLC(SEARCH_CHANNELS);
  if (pick >= SEARCH_CHANNELS) pick = 0;
  w->channelChoice = (u8)pick;
  Rebuild(w);
  GameBeaconSys_ToggleKAVKXVOnly();
  if (WH_ParentConnect(WH_CONNECTMODE_MP_PARENT, w->tgid, sSearchChannels[pick], 1)) {
    // Waits 60 frames plus a random part, so a draw of 100 gives 160. The varying length lets two
    // machines in this loop fall into different halves, one announcing while the other scans.
    w->searchWait = (u16)(QJL_RandomLC(152) + 60);
    w->step = StepSearchParentWait;
  }
}

static void StepSearchScanWait(NetWhpipeWork *w) {
  if (w->searchPaused) return;
  if (w->searchWait) {
    w->searchWait--;
    return;
  }
  if (WH_GetSystemState() != WH_SYSSTATE_SCANNING || WH_EndScan()) w->step = StepSearchParent;
}

static void StepSearchScan(NetWhpipeWork *w) {
  if (WH_GetSystemState() != WH_SYSSTATE_IDLE) return;
  if (!WH_StartScan(CollectBeacon, nullptr, 0)) return;
  w->searchWait = (u16)(QJL_RandomLC(40) + 60);
  w->step = StepSearchScanWait;
}

BOOL NetWhpipe_StartSearch(void) {
  NetWhpipeWork *w = sPipe;
  if (!w) return FALSE;
  w->scanHold = 0;
  ResetFlags(w);
  NetWhpipe_ClearBeacons();
  WH_SetReceiver(Forward);
  w->step = StepSearchScan;
  return TRUE;
}

// Sets the count anew instead of adding to it, so repeated calls hold the scan for
// WHPIPE_HOLD_FRAMES updates from the last one.
void NetWhpipe_HoldScan(u32) {
  if (sPipe) sPipe->scanHold = WHPIPE_HOLD_FRAMES;
}

void NetWhpipe_SetSearchPaused(BOOL paused) {
  if (sPipe) sPipe->searchPaused = (u8)(paused ? 1 : 0);
}

// ---------------------------------------------------------------- finalise and end

static void StepEndWait(NetWhpipeWork *w);

// Runs after a reset: the end is asked for again and the wait restarts with its full count. A
// helper that stays in error therefore goes through the reset again.
static void StepEndRetry(NetWhpipeWork *w) {
  if (WH_GetSystemState() != WH_SYSSTATE_IDLE && WH_GetSystemState() != WH_SYSSTATE_ERROR) return;
  if (WH_Finalize() || WH_GetSystemState() == WH_SYSSTATE_ERROR) {
    w->endWait = END_WAIT;
    w->step = StepEndWait;
  }
}

static void StepEndWait(NetWhpipeWork *w) {
  if (w->endWait) w->endWait--;
  const s32 s = WH_GetSystemState();
  if (s == WH_SYSSTATE_IDLE || s == WH_SYSSTATE_STOP) {
    w->step = nullptr;
    return;
  }
  // An error skips the rest of the wait; otherwise the reset comes when the count, 255 at the
  // start, reaches 0.
  if (s != WH_SYSSTATE_ERROR && w->endWait) return;
  // A helper that cannot end in time, or in error, is reset; a fatal helper
  // stays as it is and the error screen takes over.
  if (s == WH_SYSSTATE_FATAL) return;
  WH_Reset();
  w->step = StepEndRetry;
}

// TRUE means that the ending was accepted, not that it is finished; StepEndWait follows it over
// the next frames.
BOOL NetWhpipe_Finalize(void) {
  NetWhpipeWork *w = sPipe;
  if (!w) return TRUE;
  if (!WH_Finalize()) return FALSE;
  w->endWait = END_WAIT;
  w->step = StepEndWait;
  return TRUE;
}

// sPipe is cleared before the memory goes back, and NetWhpipe_Update rereads it after the step, so
// the rest of that frame does not touch the freed work.
static void StepFinish(NetWhpipeWork *w) {
  if (WH_GetSystemState() != WH_SYSSTATE_STOP) return;
  WH_Release();
  sPipe = nullptr;
  QJL_HeapFree(w);
}

BOOL NetWhpipe_End(void (*callback)(BOOL ok)) {
  NetWhpipeWork *w = sPipe;
  if (!w || !WH_End(callback)) return FALSE;
  w->step = StepFinish;
  return TRUE;
}

// ---------------------------------------------------------------- parents

void NetWhpipe_ClearBeacons(void) {
  if (!sPipe) return;
  std::memset(sPipe->life, 0, sizeof sPipe->life);
  std::memset(sPipe->parents, 0, sizeof sPipe->parents);
}

// The descriptor's bytes stay, but with life 0 Live no longer returns them and the slot can be
// taken again. FALSE means there was no live beacon to consume.
BOOL NetWhpipe_ConsumeBeacon(u32 slot) {
  if (!sPipe || slot >= WHPIPE_PARENTS || !sPipe->life[slot]) return FALSE;
  sPipe->life[slot] = 0;
  return TRUE;
}
void NetWhpipe_RemoveBeacon(u32 slot) { NetWhpipe_ConsumeBeacon(slot); }
void NetWhpipe_RemoveAllBeacons(void) {
  if (sPipe) std::memset(sPipe->life, 0, sizeof sPipe->life);
}

// The pointer leads into the table itself. A later beacon stored in the same slot overwrites those
// bytes, so a caller that needs them longer has to copy them.
static const u8 *Live(u32 slot) {
  return sPipe && slot < WHPIPE_PARENTS && sPipe->life[slot] ? sPipe->parents[slot] : nullptr;
}
const void *NetWhpipe_GetBeaconData(u32 slot) {
  const u8 *d = Live(slot);
  return d ? d + DESC_USER + WHPIPE_HEADER_SIZE : nullptr;
}
const u8 *NetWhpipe_GetBeaconMac(u32 slot) {
  const u8 *d = Live(slot);
  return d ? d + DESC_MAC : nullptr;
}
u8 NetWhpipe_GetBeaconService(u32 slot) {
  const u8 *d = Live(slot);
  return d ? d[DESC_USER + 4] : 0;
}
u8 NetWhpipe_GetBeaconCommandBase(u32 slot) { return NetWhpipe_GetBeaconService(slot); }

BOOL NetWhpipe_HasBeacons(void) { return WH_GetBeaconCount() != 0; }

void NetWhpipe_SetScanTarget(u32 slot) {
  const u8 *d = Live(slot);
  if (d) WH_SetScanTarget(d[DESC_CHANNEL], d + DESC_MAC);
}

static BOOL AcceptAll(u16) { return TRUE; }
static BOOL RejectAll(u16) { return FALSE; }
void NetWhpipe_SetScanAcceptAll(u32 flag) { WH_SetScanFilter(flag ? AcceptAll : RejectAll); }

void NetWhpipe_SetScanCallback(NetWhpipeScanObserver fn, void *arg) {
  if (!sPipe) return;
  sPipe->scanCallback = fn;
  sPipe->scanArg = arg;
}

// The recorded member set is forgotten when switching on as well as off, so the next update starts
// from the group as it is then.
void NetWhpipe_SetLockEnabled(u32 flag) {
  if (!sPipe) return;
  sPipe->lock = (u8)(flag ? 1 : 0);
  sPipe->lockBitmap = 0xFFFF;
}
void NetWhpipe_StopIfLocked(void) {
  if (sPipe && sPipe->lock) sPipe->stopped = 1;
}

BOOL NetWhpipe_SendData(const void *data, u32 size, NetDevCallback sent) {
  return WH_SendData(data, (u16)size, (WHSentFunc)sent);
}

BOOL NetWhpipe_IsInitialized(void) { return sPipe != nullptr; }
BOOL NetWhpipe_IsIdle(void) { return !sPipe || WH_GetSystemState() == WH_SYSSTATE_IDLE; }
BOOL NetWhpipe_IsScanning(void) { return WH_GetSystemState() == WH_SYSSTATE_SCANNING; }
BOOL NetWhpipe_IsStopped(void) { return sPipe && sPipe->stopped; }
// A machine with aid 0 and no bit but its own is alone and does not count as connected, even when
// the state says so.
BOOL NetWhpipe_IsConnected(void) {
  if (!sPipe || (WH_GetAid() == 0 && (WH_GetBitmap() & ~1u) == 0)) return FALSE;
  const s32 s = WH_GetSystemState();
  return s == WH_SYSSTATE_CONNECTED || s == WH_SYSSTATE_DATASHARING;
}
u16 NetWhpipe_GetBitmap(void) { return WH_GetBitmap(); }
u16 NetWhpipe_GetAid(void) { return WH_GetAid(); }

} // namespace QZ_NS

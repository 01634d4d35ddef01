// The connection's phases as one step function a frame: device start,
// parent or child, the automatic parent/child changeover, infrared link-up,
// the online steps, the exit protocol and the orderly end; and the error
// record the error screen reads.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/wm_icon.h"

namespace QZ_NS {

namespace {

// Drives the connection as a state machine held in one heap record, whose step pointer is the
// current phase. NetState_Update runs that step once; requests, device callbacks and received
// commands change phase through Enter, so the last change before an update wins. Steps ask the
// device through DEV_CALL and mostly stay put until it agrees, which turns a refused request into
// a retry on the next update. NetState_Start must come first, and both shutdown paths finish in
// NetState_FinishEnd, which frees the record.
struct NetStateRec;
typedef void (*Step)(NetStateRec *s);

// Zeroed at allocation. NetState_FinishEnd runs endCallback, and CallConnected runs connected
// once; counter is the wait of the current step, counted in updates.
struct NetStateRec {
  Step step;
  u64 random;
  void (*endCallback)(u32 result);
  void (*connected)(void *work);
  NetStateErrorInfo error;
  u8 targetMac[6];
  u16 counter;
  // 255 names no particular friend; 254 is set while waiting for a match.
  u8 partner;
  u8 disconnectReceived;
  u8 notifyPeers;
  u8 errorByte;
  u8 autoExit;
  u8 disconnectError;
  u8 endRequested;
  u8 useTarget;
  // 0 lets the changeover alternate between the roles, 1 keeps a waiting parent from turning
  // child, and 2 keeps a waiting child from turning parent.
  u8 mode;
  u8 changeoverMac[6];
};

enum : u32 { FIRST_COUNTER = 50, SCAN_SIZE = 512, SLEEP_BLOCK = 4, SOFT_RESET_BLOCK = 1 };

} // namespace

QZ_MACHBSS static NetStateRec *_pNetState;

static QJL_Net *Sys() { return QJL_NetGetSys(); }
static const NetDev *Dev() { return Sys() ? Sys()->device : nullptr; }
static u32 Kind() { return Sys() ? Sys()->init.kind : 0; }
static BOOL IsIrcKind() { return Kind() == NET_KIND_IRC || Kind() == NET_KIND_IRC_TO_WIRELESS; }

// Gives the fallback when there is no device or it lacks the op; the arguments are not evaluated
// then. A fallback of TRUE lets a step move on without a device, FALSE or an error value holds it
// back.
#define DEV_CALL(op, fallback, ...) (Dev() && Dev()->op ? Dev()->op(__VA_ARGS__) : (fallback))

// Steps a 64-bit linear congruential generator and scales its upper half to 0..n-1 by
// multiplication; n of 0 gives the raw 32 bits. With n = 40 and an upper half of 0x80000000 the
// result is 20, so ShortWait gives 80.
static u32 Draw(NetStateRec *s, u32 n) {
  s->random = s->random * 0x5D588B656C078965ull + 0x269EC3ull;
  const u32 hi = (u32)(s->random >> 32);
  return n ? (u32)(((u64)n * hi) >> 32) : hi;
}
static u16 ShortWait(NetStateRec *s) { return (u16)(Draw(s, 40) + 60); }
// 180 to 211 updates. The random part makes it unlikely that two machines in the changeover keep
// swapping roles at the same moment.
static u16 LongWait(NetStateRec *s) { return (u16)(Draw(s, 32) + 180); }
static u16 IrcRetry(NetStateRec *s) { return (u16)(Draw(s, 30) + 15); }

// Leaving out the counter sets it to 0, so no wait carries over from the step before.
static void Enter(NetStateRec *s, Step step, u16 counter = 0) {
  s->step = step;
  s->counter = counter;
}

static void CallConnected(NetStateRec *s) {
  void (*cb)(void *) = s->connected;
  // Cleared before the call, so it runs once and a callback that starts a changeover can install a
  // new one without losing it.
  s->connected = nullptr;
  if (cb) cb(QJL_NetGetWork());
}

static void ResetHandles() {
  NetHandle_FreeAll(Sys());
  NetHandle_InitAll(Sys());
}

// ---------------------------------------------------------------- idle states

static void NetState_Idle(NetStateRec *) {}
// This and the empty steps below are left only by a request or callback from outside.
// NetState_GetWifiStatus tells the ended and failed ones apart by their pointers.
static void NetState_Scanning(NetStateRec *) {}
static void NetState_Parent(NetStateRec *) {}
static void NetState_ParentStarted(NetStateRec *) {}
static void NetState_ChildConnecting(NetStateRec *) {}
static void NetState_WifiMatchEnded(NetStateRec *) {}
static void NetState_WifiFailed(NetStateRec *) {}
static void NetState_WifiError(NetStateRec *) {}

// ---------------------------------------------------------------- start and plain roles

static void NetState_InitDevice(NetStateRec *s) {
  // The two online kinds are not initialized here; their device is started by
  // NetState_BeginWifiLogin.
  if (Kind() != NET_KIND_WIFI && Kind() != NET_KIND_WIFI2 && Dev() && Dev()->Init)
    Dev()->Init(Sys()->init.netHeap, Sys(), nullptr, QJL_NetGetWork());
  NetSystem_ResetBuffersIfAllocated();
  // Idle first: a ready callback that asks for a scan or a role keeps it.
  Enter(s, NetState_Idle);
  CallConnected(s);
}

static void NetState_OnParentBeacon(void) {
  // Each call puts off the child's change to parent by 60 updates: a counter of 80 becomes 140.
  if (_pNetState) _pNetState->counter = (u16)(_pNetState->counter + 60);
}

static void NetState_StartChildToMac(NetStateRec *s) {
  if (NetSystem_StartChild(0, s->targetMac, SCAN_SIZE, (void *)NetState_OnParentBeacon))
    Enter(s, NetState_ChildConnecting, 10);
}

static void NetState_StartScanForMac(NetStateRec *s) {
  if (NetSystem_StartScan(1, SCAN_SIZE)) Enter(s, NetState_StartChildToMac);
}

static void NetState_BeginScan(NetStateRec *s) {
  if (NetSystem_StartScan(1, SCAN_SIZE)) Enter(s, NetState_Scanning);
}

static BOOL NetState_OnParentStarted(void) {
  if (_pNetState) Enter(_pNetState, NetState_ParentStarted);
  return TRUE;
}

static void NetState_BeginParent(NetStateRec *s) {
  // The started callback may run before NetSystem_StartParent returns and has then entered its own
  // step; the second test keeps that step from being overwritten.
  if (NetSystem_StartParent(1, SCAN_SIZE, 1, (void *)NetState_OnParentStarted) && s->step == NetState_BeginParent)
    Enter(s, NetState_Parent);
}

// ---------------------------------------------------------------- changeover

static void NetState_ChangeoverChildWait(NetStateRec *s);
static void NetState_ChangeoverStartChild(NetStateRec *s);

static void NetState_ChangeoverChildNegotiate(NetStateRec *s);
static void NetState_ChangeoverChildWaitNegotiated(NetStateRec *s) {
  if (!NetHandle_IsNegotiated(NetHandle_GetOwn())) return;
  CallConnected(s);
  Enter(s, NetState_Idle);
}
static void NetState_ChangeoverChildNegotiate(NetStateRec *s) {
  if (NetHandle_SendNegotiation()) Enter(s, NetState_ChangeoverChildWaitNegotiated);
}

static void NetState_ChangeoverStartParent(NetStateRec *s);
static void NetState_ChangeoverWaitIdleForParent(NetStateRec *s) {
  // Disconnecting and becoming idle are separate waits: the new role starts only once the device
  // reports idle.
  if (DEV_CALL(IsIdle, TRUE)) Enter(s, NetState_ChangeoverStartParent);
}
static void NetState_ChangeoverChildToParent(NetStateRec *s) {
  if (DEV_CALL(Disconnect, TRUE, 1, 0)) Enter(s, NetState_ChangeoverWaitIdleForParent);
}

static void NetState_ChangeoverChildWait(NetStateRec *s) {
  // A net id other than 0 means this machine has joined a parent. It is tested before mode and
  // counter, so a late success still counts.
  if (NetSystem_GetNetId() != 0) {
    Enter(s, NetState_ChangeoverChildNegotiate);
    return;
  }
  if (s->mode == 2) return;
  if (s->counter) {
    s->counter--;
    return;
  }
  Enter(s, NetState_ChangeoverChildToParent);
  // Run at once, so the disconnect is requested in this update and not the next.
  NetState_ChangeoverChildToParent(s);
}

static void NetState_ChangeoverWaitIdleForChild(NetStateRec *s) {
  if (DEV_CALL(IsIdle, TRUE)) Enter(s, NetState_ChangeoverStartChild);
}
static void NetState_ChangeoverRestartChild(NetStateRec *s) {
  // Goes straight to the start step, which does its own wait for an idle device.
  if (DEV_CALL(Disconnect, TRUE, 1, 0)) Enter(s, NetState_ChangeoverStartChild);
}
static void NetState_ChangeoverParentToChild(NetStateRec *s) {
  if (DEV_CALL(Disconnect, TRUE, 1, 0)) Enter(s, NetState_ChangeoverWaitIdleForChild);
}

static void NetState_ChangeoverStartChild(NetStateRec *s) {
  if (!DEV_CALL(IsIdle, TRUE)) return;
  // A known target is joined directly with the short wait of 60 to 99 updates; a scan gets the
  // long one. A refused start leaves the step unchanged and is tried again.
  if (s->useTarget && s->mode != 1) {
    if (NetSystem_StartChild(1, s->changeoverMac, SCAN_SIZE, (void *)NetState_OnParentBeacon))
      Enter(s, NetState_ChangeoverChildWait, ShortWait(s));
  } else if (NetSystem_StartScan(1, SCAN_SIZE)) {
    Enter(s, NetState_ChangeoverChildWait, LongWait(s));
  }
}

static void NetState_ChangeoverParentNegotiate(NetStateRec *s) {
  if (NetSystem_HasError()) return;
  // The child has left before negotiation was over, so this machine goes back to the child role.
  if (!NetSystem_GetChildBits()) {
    Enter(s, NetState_ChangeoverRestartChild);
    return;
  }
  if (NetHandle_CountNegotiated() == 0 && !NetHandle_IsNegotiated(NetHandle_GetOwn())) {
    // The own request goes first, so the parent's own record is made too.
    NetHandle_SendNegotiation();
    return;
  }
  // Reached once the own record or another one is negotiated; one more request goes out before the
  // ready callback.
  NetHandle_SendNegotiation();
  CallConnected(s);
  Enter(s, NetState_Idle);
}

static void NetState_ChangeoverParentWait(NetStateRec *s) {
  if (NetSystem_GetChildBits()) {
    Enter(s, NetState_Parent);
    QJL_NetNotifyChildConnect();
    // Entered after the notification, so negotiation is the step that holds whatever that call did
    // to it.
    Enter(s, NetState_ChangeoverParentNegotiate);
    return;
  }
  // Without other beacons in sight the counter stands still, so a parent that hears nobody keeps
  // its role. The 180 to 211 updates count only while HasBeacons answers yes.
  if (s->mode == 1 || !DEV_CALL(HasBeacons, FALSE, 0)) return;
  if (s->counter == 0) Enter(s, NetState_ChangeoverParentToChild);
  else s->counter--;
}

static void NetState_ChangeoverParentStarted(NetStateRec *s) { Enter(s, NetState_ChangeoverParentWait, LongWait(s)); }
static BOOL NetState_OnChangeoverParentStarted(void) {
  if (_pNetState) NetState_ChangeoverParentStarted(_pNetState);
  return TRUE;
}

static void NetState_ChangeoverStartParent(NetStateRec *s) {
  if (!DEV_CALL(IsIdle, TRUE)) return;
  // As in NetState_BeginParent, the callback may already have moved the step on to the parent
  // wait, which must not be undone.
  if (NetSystem_StartParent(0, SCAN_SIZE, 0, (void *)NetState_OnChangeoverParentStarted) &&
      s->step == NetState_ChangeoverStartParent)
    Enter(s, NetState_ChangeoverParentStarted, 30);
}

// ---------------------------------------------------------------- infrared

static void NetState_IrcWaitNegotiated(NetStateRec *s) {
  // Two negotiated handles are needed, one for each end of the infrared link.
  if (NetHandle_CountNegotiated() < 2) return;
  CallConnected(s);
  Enter(s, NetState_Idle);
}

static void NetState_IrcNegotiate(NetStateRec *s) {
  // The order matters: no negotiation is sent before the peer has been seen.
  if (DEV_CALL(GetPeerSeen, FALSE) != 1 || !NetHandle_SendNegotiation()) return;
  if (NetIw_IsRunning()) {
    Enter(s, NetState_IrcWaitNegotiated);
    return;
  }
  CallConnected(s);
  Enter(s, NetState_Idle);
}

static void NetState_IrcConnect(NetStateRec *s) {
  if (DEV_CALL(IsLinked, FALSE) == 1) {
    DEV_CALL(StartLink, FALSE);
    Enter(s, NetState_IrcNegotiate);
  } else if (s->counter == 0) {
    // Begin is repeated until the link stands, after 15 to 44 updates of waiting. A draw of 15
    // gives one attempt every 16 updates.
    s->counter = IrcRetry(s);
    DEV_CALL(Begin, FALSE, nullptr);
  } else {
    s->counter--;
  }
}

// ---------------------------------------------------------------- online

static void NetState_WifiConnecting(NetStateRec *s);
static void NetState_WifiReady(NetStateRec *s) { Enter(s, NetState_WifiConnecting); }

static void NetState_WifiLoggingIn(NetStateRec *s) {
  // Negative is an error, positive means logged in, and 0 keeps waiting.
  const s32 r = DEV_CALL(Update, 0, 0);
  if (r < 0) Enter(s, NetState_WifiError);
  else if (r > 0) Enter(s, NetState_WifiReady);
}

static void NetState_BeginWifiLogin(NetStateRec *s) {
  if (NetSystem_StartWireless(SCAN_SIZE, Sys()->init.netHeap)) Enter(s, NetState_WifiLoggingIn);
}

static void NetState_WifiConnected(NetStateRec *) {
  // Repeated on each update while connected. The result of Update is not looked at, so this step
  // ends only from outside.
  NetSystem_SetWifiConnected(TRUE);
  DEV_CALL(Update, 0, 0);
}

static void NetState_WifiConnecting(NetStateRec *s) {
  const s32 r = DEV_CALL(Update, 0, 0);
  // The exact codes must be tested before the range: 1007 would otherwise count as a failure
  // through r >= 10. Results from 0 to 9 keep waiting.
  if (r == 1000 || DEV_CALL(IsLinked, FALSE)) Enter(s, NetState_WifiConnected);
  else if (r == 1007) return;
  else if (r == 1001) Enter(s, NetState_WifiMatchEnded);
  else if (r == 1002 || r >= 10) Enter(s, NetState_WifiFailed);
  else if (r < 0) Enter(s, NetState_WifiError);
}

static void NetState_WifiConnect(NetStateRec *s) {
  // Anything but 0 is tried again on the next update. Buffers and handles are reset only after the
  // request is accepted, so nothing from an earlier connection reaches the new one.
  if (DEV_CALL(ConnectFriend, 1, (s32)s->partner, QJL_NetGetMaxConnectNum(), 0) != 0) return;
  NetSystem_ResetBuffersIfAllocated();
  ResetHandles();
  Enter(s, NetState_WifiConnecting);
}

static void NetState_WifiDisconnecting(NetStateRec *s) {
  NetSystem_SetWifiConnected(FALSE);
  // Close is asked again on each update until it succeeds; in between, Update is polled and only a
  // negative result gives up.
  if (DEV_CALL(Close, TRUE, !s->notifyPeers, 0)) {
    NetSystem_ResetBuffersIfAllocated();
    ResetHandles();
    Enter(s, NetState_WifiReady);
  } else if (DEV_CALL(Update, 0, 0) < 0) {
    Enter(s, NetState_WifiError);
  }
}

// ---------------------------------------------------------------- ending

static void NetState_FinishEnd(NetStateRec *s) {
  if (!DEV_CALL(IsEnded, TRUE)) return;
  // Fetched before the record is freed. It runs last, with _pNetState already null, so the
  // callback can call NetState_Start again.
  void (*cb)(u32) = s->endCallback;
  NetCommand_Exit();
  WmIcon_Delete();
  NetSystem_Free();
  QJL_HeapFree(s);
  _pNetState = nullptr;
  if (cb) cb(0);
}

static void NetState_EndWaitIdle(NetStateRec *s) {
  if (!DEV_CALL(IsIdle, TRUE) && DEV_CALL(IsRunning, FALSE)) return;
  if (DEV_CALL(End, TRUE, nullptr)) {
    Enter(s, NetState_FinishEnd);
    // This may free the record, so s must not be used after it.
    NetState_FinishEnd(s);
  }
}

static void NetState_EndDisconnect(NetStateRec *s) {
  if (DEV_CALL(Disconnect, TRUE, 1, 0)) Enter(s, NetState_EndWaitIdle);
}

static void NetState_WifiEndWaitIdle(NetStateRec *s) {
  DEV_CALL(Update, 0, 1);
  // A device that is still running but already reports its end does not hold up the shutdown
  // either.
  if (!DEV_CALL(IsIdle, TRUE) && DEV_CALL(IsRunning, FALSE) && !DEV_CALL(IsEnded, TRUE)) return;
  DEV_CALL(End, TRUE, nullptr);
  Enter(s, NetState_FinishEnd);
  NetState_FinishEnd(s);
}

static void NetState_WifiEndDisconnect(NetStateRec *s) {
  DEV_CALL(Update, 0, 0);
  if (DEV_CALL(Disconnect, TRUE, 1, 0)) Enter(s, NetState_WifiEndWaitIdle);
}

// Entered on machine 0 after an exit command: it stays until the infrared link or the last child
// is gone, then leaves itself.
static void NetState_ExitIfAlone(NetStateRec *) {
  if (IsIrcKind()) {
    if (DEV_CALL(IsLinked, FALSE)) return;
  } else if (NetSystem_GetChildBits()) {
    return;
  }
  QJL_NetExit(nullptr);
}

// ---------------------------------------------------------------- interface

void NetState_Start(HeapID heap, void (*readyCallback)(void *work)) {
  if (_pNetState) {
    QJL_ASSERT(!"state machine already running");
    return;
  }
  GCTX_HIDBlockSleep(SLEEP_BLOCK);
  NetStateRec *s = (NetStateRec *)QJL_HeapAlloc(heap, sizeof(NetStateRec), TRUE);
  const u64 hi = QJL_RandomMT(), lo = QJL_RandomMT();
  s->random = hi << 32 | lo;
  s->counter = FIRST_COUNTER;
  s->connected = readyCallback;
  _pNetState = s;
  NetCommand_Init(0, nullptr, 0, nullptr, heap);
  // The device is not touched here; its start and the ready callback come with the next
  // NetState_Update.
  Enter(s, NetState_InitDevice);
}

BOOL NetState_Update(void) {
  NetStateRec *s = _pNetState;
  if (!s) return TRUE;
  s->step(s);
  // Read again from the global, since the step may have freed the record. TRUE means that no state
  // machine is left.
  return _pNetState ? FALSE : TRUE;
}

void NetState_ConnectMac(const u8 *mac, u32 scanFirst) {
  NetStateRec *s = _pNetState;
  if (!s) return;
  // Without an address the one from the previous call is kept.
  if (mac) std::memcpy(s->targetMac, mac, 6);
  Enter(s, scanFirst ? NetState_StartScanForMac : NetState_StartChildToMac);
}

void NetState_StartScan(void) {
  if (_pNetState) Enter(_pNetState, NetState_BeginScan);
}
void NetState_StartParent(HeapID) {
  if (_pNetState) Enter(_pNetState, NetState_BeginParent);
}

void NetState_StartChangeover(HeapID, void *done, u32 useTarget) {
  NetStateRec *s = _pNetState;
  if (!s) return;
  s->useTarget = (u8)useTarget;
  // A mode forced earlier by NetState_SetChangeoverMode does not carry over into a new changeover.
  s->mode = 0;
  std::memset(s->changeoverMac, 0xFF, 6);
  s->connected = (void (*)(void *))done;
  if (IsIrcKind()) {
    NetSystem_StartInfrared(0);
    Enter(s, NetState_IrcConnect, (u16)Draw(s, 30));
    return;
  }
  if (!s->useTarget || s->mode == 1) NetSystem_StartScan(1, SCAN_SIZE);
  else NetSystem_StartChild(1, s->changeoverMac, SCAN_SIZE, (void *)NetState_OnParentBeacon);
  // Thirty updates count down without a parent, and the one after them starts the change to the
  // parent role.
  Enter(s, NetState_ChangeoverChildWait, 30);
}

void NetState_SetChangeoverMode(u32 mode, u32 useTarget, const u8 *mac) {
  NetStateRec *s = _pNetState;
  if (!s) return;
  s->mode = (u8)mode;
  s->useTarget = (u8)useTarget;
  if (mac) std::memcpy(s->changeoverMac, mac, 6);
  else std::memset(s->changeoverMac, 0xFF, 6);
  // Mode 0 only stores the settings; the step that is running goes on with them.
  if (mode == 2) {
    Enter(s, NetState_ChangeoverParentToChild);
  } else if (mode == 1) {
    Enter(s, NetState_ChangeoverChildToParent);
    NetState_ChangeoverChildToParent(s);
  }
}

void NetState_StartSearch(u32, void *param) {
  if (!_pNetState) return;
  NetSystem_StartSearch(SCAN_SIZE, param);
  Enter(_pNetState, NetState_Idle);
}

void NetState_StartWifiLogin(void) {
  if (!_pNetState || NetSystem_IsDeviceReady()) return;
  // Stays blocked until NetState_EndWifi.
  GCTX_HIDBlockSoftReset(SOFT_RESET_BLOCK);
  Enter(_pNetState, NetState_BeginWifiLogin);
}

BOOL NetState_ConnectWifiFriend(s32 index) {
  if (!_pNetState) return FALSE;
  if (index != -1 && !NetSystem_CanConnectFriend(index)) return FALSE;
  // -1 is stored as 255 in the byte; other indexes have passed NetSystem_CanConnectFriend.
  _pNetState->partner = (u8)(index == -1 ? 255 : index);
  Enter(_pNetState, NetState_WifiConnect);
  return TRUE;
}

void NetState_ConnectWifiAny(void) {
  if (!_pNetState) return;
  _pNetState->partner = 255;
  Enter(_pNetState, NetState_WifiConnect);
}

static BOOL WaitMatch() {
  if (!_pNetState) return TRUE;
  _pNetState->partner = 254;
  // This path skips NetState_WifiConnect, so the resets done there are done here.
  NetSystem_ResetBuffersIfAllocated();
  ResetHandles();
  Enter(_pNetState, NetState_WifiConnecting);
  return TRUE;
}
BOOL NetState_WaitWifiMatch(void) { return WaitMatch(); }
BOOL NetState_WaitQxtMatch(void) { return WaitMatch(); }

void NetState_WifiDisconnect(BOOL notify) {
  NetStateRec *s = _pNetState;
  if (!s) return;
  // Machine 0 never sets this. Close receives the inverse: notify TRUE on machine 0 still passes
  // 1, on another machine 0.
  s->notifyPeers = notify && NetSystem_GetNetId() != 0;
  Enter(s, NetState_WifiDisconnecting);
  NetState_WifiDisconnecting(s);
}

void NetState_End(void (*endCallback)(u32 result)) {
  NetStateRec *s = _pNetState;
  // A second request is ignored and keeps the first callback, until NetState_CancelEnd clears the
  // flag. That call does not bring back the earlier step.
  if (!s || s->endRequested) return;
  s->endCallback = endCallback;
  s->endRequested = 1;
  Enter(s, NetState_EndDisconnect);
}

void NetState_EndWifi(void (*endCallback)(u32 result)) {
  NetStateRec *s = _pNetState;
  if (!s) return;
  GCTX_HIDUnblockSoftReset(SOFT_RESET_BLOCK);
  s->endCallback = endCallback;
  DEV_CALL(Close, TRUE, 1, 0);
  Enter(s, NetState_WifiEndDisconnect);
}

void NetState_CancelEnd(void) {
  if (_pNetState) _pNetState->endRequested = 0;
}

u32 NetState_GetWifiStatus(void) {
  const Step st = _pNetState ? _pNetState->step : nullptr;
  if (st == NetState_WifiConnecting) return 0;
  if (st == NetState_WifiConnected) return 1;
  if (st == NetState_WifiMatchEnded) return 4;
  if (st == NetState_WifiFailed) return 5;
  // Stands for the other steps, the login and error ones among them, and for no state machine at
  // all.
  return 2;
}
BOOL NetState_IsWifiConnecting(void) { return _pNetState && _pNetState->step == NetState_WifiConnecting; }
BOOL NetState_IsWifiReady(void) {
  return _pNetState && (_pNetState->step == NetState_WifiConnecting || _pNetState->step == NetState_WifiReady);
}
BOOL NetState_IsDisconnectReceived(void) { return _pNetState && _pNetState->disconnectReceived; }
BOOL NetState_IsWifiBattleError(void) { return FALSE; }

// ---------------------------------------------------------------- errors

BOOL NetState_SetError(u8 code) {
  if (!_pNetState) return FALSE;
  _pNetState->errorByte = code;
  NetSystem_SetError();
  NetSystem_Stop();
  return TRUE;
}

void NetState_ClearError(void) {
  if (_pNetState) _pNetState->errorByte = 0;
  NetSystem_ClearError();
}

u8 NetState_GetError(void) { return _pNetState ? _pNetState->errorByte : 0; }

void NetState_RecordError(s32 code, s32 type, s32 detail, s32 reason) {
  NetStateRec *s = _pNetState;
  if (!s) return;
  // Codes 1005 and 1006 keep their sign and others are negated: -20 is recorded as 20.
  s->error.code = code == 1005 || code == 1006 ? code : -code;
  s->error.type = type;
  s->error.detail = detail;
  s->error.reason = reason;
  // A reason of 0 fills in the record without raising the network error.
  if (reason) NetSystem_SetError();
}

void NetState_ClearWifiError(void) {
  if (!_pNetState) return;
  _pNetState->error = {};
  QJL_ASSERT(Kind() == NET_KIND_WIFI || Kind() == NET_KIND_WIFI2 || Kind() == NET_KIND_WIFI_EXTRA);
}

NetStateErrorInfo *NetState_GetErrorInfo(void) { return _pNetState ? &_pNetState->error : nullptr; }

void NetState_SetAutoExit(u32 flag) {
  if (_pNetState) _pNetState->autoExit = (u8)flag;
}

void NetState_SetDisconnectError(u32 kind) {
  if (!_pNetState) return;
  _pNetState->disconnectError = (u8)kind;
  if (Dev() && Dev()->SetDisconnectError) Dev()->SetDisconnectError(kind);
}

// ---------------------------------------------------------------- system commands

void NetState_RecvExit(s32, s32, const void *, void *, void *handle) {
  if (!_pNetState) return;
  NetSystem_QueueCommand(2, nullptr, 0, FALSE, NetHandle_GetNetId(handle), NET_ALL_MACHINES, FALSE);
  // Machine 0 goes last: the others leave on the reply, and it waits in NetState_ExitIfAlone until
  // they have gone.
  if (NetSystem_GetNetId() == 0) Enter(_pNetState, NetState_ExitIfAlone);
}

void NetState_RecvExitReply(s32, s32, const void *, void *, void *) {
  if (_pNetState && NetSystem_GetNetId() != 0) QJL_NetExit(nullptr);
}

void NetState_RecvMPMode(s32, s32 size, const void *data, void *, void *) {
  if (Sys() && size >= 1 && data) Sys()->init.mpMode = *(const u8 *)data;
}

void NetState_RecvWifiDisconnect(s32, s32, const void *, void *, void *) {
  NetState_WifiDisconnect(TRUE);
  // Set after the disconnect has begun and left set by it, so NetState_IsDisconnectReceived keeps
  // answering yes.
  if (_pNetState) _pNetState->disconnectReceived = 1;
}

} // namespace QZ_NS

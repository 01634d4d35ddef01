// The connection's phases as one state function a frame: the device start,
// parent, scan and child, the role-changing connection, the infrared link,
// the online login and match, the exit protocol and the orderly end; and the
// error record the error screen reads.
#include "m1/net_state.h"

#include <cstring>

#include "base/machine_mem.h"
#include "math/math_rand.h"
#include "os/os_system.h"
#include "os/os_tick.h"
#include "rtc/rtc.h"

#include "m1/assert.h"
#include "m1/bmp_oam.h"
#include "m1/net_queue.h"
#include "m1/std.h"
#include "m1/ui.h"

namespace QZ_NS {

namespace {

struct NetState;
typedef void (*NetStateFunc)(NetState *s);

// One instance exists at a time. The state pointer is what runs each frame, and wait is a counter
// whose meaning belongs to the current state.
struct NetState {
  NetStateFunc state;
  MATH_RandContext32 random;
  void (*exitCallback)(u32 value);
  QJL_NetWorkCallback connectedCallback;
  NetStateError error;
  u8 connectAddress[6];
  u16 wait;
  s8 onlineTarget;  // -1 anyone, -2 (254) a match made outside the layer
  u8 disconnectReceived;
  u8 disconnectWithNotice;
  u8 errorFlag;
  u8 autoExit;
  u8 disconnectError;
  // Makes NetState_End ignore repeated requests, so the callback of the first one is kept.
  u8 endRequested;
  u8 directChild;
  u8 roleMode;  // 0 alternate, 1 parent only, 2 child only
  u8 targetAddress[6];
};

enum : u32 {
  FIRST_WAIT = 50,
  SCAN_SIZE = 512,
  SLEEP_REASON = 4,
  SOFT_RESET_REASON = 1,
  MODE_PARENT_ONLY = 1,
  MODE_CHILD_ONLY = 2,
};

} // namespace

// Null before NetState_Start and again once NetState_FinishEnd has freed the machine. Device
// callbacks carry no context, so they find the machine here and must test for null.
QZ_MACHBSS static NetState *_pNetState;

static void Assert(const char *what, int line) { QJL_DebugAssertFail(__FILE_NAME__, line, what); }

static QJL_Net *Net() { return QJL_NetGetSys(); }
static const NetDev *Dev() { return Net() ? Net()->device : nullptr; }
static u32 Kind() { return Net() ? Net()->init.deviceKind : 0; }
static BOOL IsInfraredKind() { return Kind() == NET_KIND_INFRARED || Kind() == NET_KIND_INFRARED_PAIRING; }

// A slot the device leaves empty answers as a device with nothing to do.
#define DEV_CALL(slot, fallback, ...) (Dev() && Dev()->slot ? Dev()->slot(__VA_ARGS__) : (fallback))

// Leaving out the wait clears it, so a count left by the previous state does not carry over into
// the next.
static void Enter(NetState *s, NetStateFunc state, u16 wait = 0) {
  s->state = state;
  s->wait = wait;
}

// The random part keeps two machines that both alternate roles from changing in step, which would
// leave them both parents or both children each time.
static u16 NetState_GetShortWait(NetState *s) { return (u16)(60 + MATH_Rand32(&s->random, 40)); }
static u16 NetState_GetLongWait(NetState *s) { return (u16)(180 + MATH_Rand32(&s->random, 32)); }

static void CallConnected(NetState *s) {
  QJL_NetWorkCallback cb = s->connectedCallback;
  // Cleared before the call, so the callback fires once and a new one installed from inside it is
  // not wiped out.
  s->connectedCallback = nullptr;
  if (cb) cb(QJL_NetGetWork());
}

// The transport's rings and sequences are reset together with the handles, so a new match does not
// go on from half-read commands or old negotiations.
static void ResetBuffersAndHandles() {
  NetSystem_ResetBuffersIfAllocated();
  NetHandle_FreeAll(Net());
  NetHandle_InitAll(Net());
}

static void NetState_InitRand(NetState *s) {
  RTC_Date date{};
  RTC_Time time{};
  RTC_GetDateTime(&date, &time);
  u8 mac[6] = {};
  OS_GetMacAddress(mac);
  // The sum wraps at 32 bits, and a factor of 1 << 24 keeps just the low byte of its term: month
  // 12 times day 25 is 300, of which 44 reaches the top byte.
  const u32 seed = date.year + date.month * date.day * (1u << 24) + time.hour * (1u << 16) +
                   (time.minute + time.second) * (1u << 24) + mac[3] * (1u << 16) + mac[4] * 256u + mac[5] +
                   OS_GetVBlankCount();
  // This reseeds the shared generator, not just the machine's own one. Two draws from it then form
  // the 64-bit seed, the first as the high half.
  QJL_RandomUpdateMT(seed);
  const u64 high = QJL_RandomMT();
  MATH_InitRand32(&s->random, high << 32 | QJL_RandomMT());
}

// ---------------------------------------------------------------- resting states

static void NetState_Idle(NetState *) {}
// These empty states mark a phase for the queries and stay until a request or a device callback
// installs another one.
static void NetState_Parent(NetState *) {}
static void NetState_ParentStarted(NetState *) {}
static void NetState_Scanning(NetState *) {}
static void NetState_ChildConnecting(NetState *) {}
static void NetState_WifiMatchEnded(NetState *) {}
static void NetState_WifiFailed(NetState *) {}
static void NetState_WifiError(NetState *) {}

// ---------------------------------------------------------------- start, parent, scan, child

static void NetState_InitDevice(NetState *s) {
  // The online kinds are skipped because NetSystem_StartWireless initialises their device at
  // login.
  if (Kind() != NET_KIND_ONLINE && Kind() != NET_KIND_ONLINE2) DEV_CALL(Init, 0, Net()->init.netHeap, Net(), nullptr, QJL_NetGetWork());
  NetSystem_ResetBuffersIfAllocated();
  // Idle first: a request the callback makes stays installed.
  Enter(s, NetState_Idle);
  CallConnected(s);
}

static void NetState_OnParentStarted(void) {
  if (_pNetState) Enter(_pNetState, NetState_ParentStarted);
}

static void NetState_BeginParent(NetState *s) {
  // The started callback may run inside this call and install NetState_ParentStarted. The state
  // test keeps that from being overwritten with the earlier phase. A refused start leaves the
  // state alone, so it is tried again next frame.
  if (NetSystem_StartParent(1, SCAN_SIZE, 1, NetState_OnParentStarted) && s->state == NetState_BeginParent)
    Enter(s, NetState_Parent);
}

// A refused scan leaves this state installed, which makes the next frame try again.
static void NetState_BeginScan(NetState *s) {
  if (NetSystem_StartScan(1, SCAN_SIZE)) Enter(s, NetState_Scanning);
}

// Hearing a parent buys time: in NetState_ChangeoverChildWait a count of 30 becomes 90, so the
// child does not give up its role while a parent is in reach.
static void NetState_OnParentBeacon(void) {
  if (_pNetState) _pNetState->wait = (u16)(_pNetState->wait + 60);
}

static void NetState_StartChildToMac(NetState *s) {
  // The flag 0 makes NetSystem_StartChild skip its buffer allocation. On the scan-first path,
  // NetState_StartScanForMac has already had it done.
  if (NetSystem_StartChild(0, s->connectAddress, SCAN_SIZE, NetState_OnParentBeacon))
    Enter(s, NetState_ChildConnecting, 10);
}

static void NetState_StartScanForMac(NetState *s) {
  if (NetSystem_StartScan(1, SCAN_SIZE)) Enter(s, NetState_StartChildToMac);
}

// ---------------------------------------------------------------- role-changing connection

static void NetState_ChangeoverStartChild(NetState *s);
static void NetState_ChangeoverStartParent(NetState *s);

static void NetState_ChangeoverChildWaitNegotiated(NetState *s) {
  if (!NetHandle_IsNegotiated(NetHandle_GetOwn())) return;
  CallConnected(s);
  Enter(s, NetState_Idle);
}

// Stays here until the send is accepted, then waits for the own handle to be negotiated.
static void NetState_ChangeoverChildNegotiate(NetState *s) {
  if (NetHandle_SendNegotiation()) Enter(s, NetState_ChangeoverChildWaitNegotiated);
}

// The new role starts once the device is idle after the disconnect. An empty slot counts as idle.
static void NetState_ChangeoverWaitIdleForParent(NetState *s) {
  if (DEV_CALL(IsIdle, TRUE)) Enter(s, NetState_ChangeoverStartParent);
}

static void NetState_ChangeoverChildToParent(NetState *s) {
  if (DEV_CALL(Disconnect, TRUE, 1, 0)) Enter(s, NetState_ChangeoverWaitIdleForParent);
}

static void NetState_ChangeoverChildWait(NetState *s) {
  // A non-zero id means a parent has taken this machine in. It is tested before the count, so a
  // connection made on the last frame still wins over the role change.
  if (NetSystem_GetNetId() != 0) {
    Enter(s, NetState_ChangeoverChildNegotiate);
    return;
  }
  // With the role fixed to child there is nothing to change to, so the wait has no limit.
  if (s->roleMode == MODE_CHILD_ONLY) return;
  if (s->wait > 0) {
    s->wait--;
    return;
  }
  Enter(s, NetState_ChangeoverChildToParent);
  // Run in the same frame, so the disconnect is asked for without delay. If it is refused, the
  // installed state repeats it.
  NetState_ChangeoverChildToParent(s);
}

static void NetState_ChangeoverWaitIdleForChild(NetState *s) {
  if (DEV_CALL(IsIdle, TRUE)) Enter(s, NetState_ChangeoverStartChild);
}

static void NetState_ChangeoverParentToChild(NetState *s) {
  if (DEV_CALL(Disconnect, TRUE, 1, 0)) Enter(s, NetState_ChangeoverWaitIdleForChild);
}

// Goes straight to the start, which tests for an idle device itself.
static void NetState_ChangeoverRestartChild(NetState *s) {
  if (DEV_CALL(Disconnect, TRUE, 1, 0)) Enter(s, NetState_ChangeoverStartChild);
}

static void NetState_ChangeoverStartChild(NetState *s) {
  if (!DEV_CALL(IsIdle, TRUE)) return;
  // A direct child tries the target address with the short wait. Otherwise it scans, and gets the
  // long one. If the device refuses, neither branch changes the state and the start is repeated.
  if (s->directChild && s->roleMode != MODE_PARENT_ONLY) {
    if (NetSystem_StartChild(1, s->targetAddress, SCAN_SIZE, NetState_OnParentBeacon))
      Enter(s, NetState_ChangeoverChildWait, NetState_GetShortWait(s));
  } else if (NetSystem_StartScan(1, SCAN_SIZE)) {
    Enter(s, NetState_ChangeoverChildWait, NetState_GetLongWait(s));
  }
}

static void NetState_ChangeoverParentNegotiate(NetState *s) {
  if (NetSystem_HasError()) return;
  // The children left before negotiating, so this machine gives up the parent role and searches
  // again.
  if (!NetSystem_GetChildBits()) {
    Enter(s, NetState_ChangeoverRestartChild);
    return;
  }
  // The order matters: the parent sends its negotiation only after at least one handle has
  // negotiated, and repeats the attempt until the send is accepted.
  if (NetHandle_CountNegotiated() == 0 || !NetHandle_SendNegotiation()) return;
  CallConnected(s);
  Enter(s, NetState_Idle);
}

static void NetState_ChangeoverParentWait(NetState *s) {
  if (NetSystem_GetChildBits()) {
    QJL_NetNotifyChildConnect();
    Enter(s, NetState_ChangeoverParentNegotiate);
    return;
  }
  // The count runs down only while the device reports beacons. A device without that slot answers
  // FALSE, and the parent then stays a parent.
  if (s->roleMode == MODE_PARENT_ONLY || !DEV_CALL(HasBeacons, FALSE)) return;
  if (s->wait > 0) s->wait--;
  else Enter(s, NetState_ChangeoverParentToChild);
}

// Reached from the device's callback or as the state after NetState_ChangeoverStartParent. Either
// way the wait for children begins with a fresh long count.
static void NetState_ChangeoverParentStarted(NetState *s) {
  Enter(s, NetState_ChangeoverParentWait, NetState_GetLongWait(s));
}

static void NetState_OnChangeoverParentStarted(void) {
  if (_pNetState) NetState_ChangeoverParentStarted(_pNetState);
}

static void NetState_ChangeoverStartParent(NetState *s) {
  if (!DEV_CALL(IsIdle, TRUE)) return;
  // As in NetState_BeginParent, the callback may already have moved the machine on during the
  // call, and the state test protects that.
  if (NetSystem_StartParent(0, SCAN_SIZE, 0, NetState_OnChangeoverParentStarted) &&
      s->state == NetState_ChangeoverStartParent)
    Enter(s, NetState_ChangeoverParentStarted, 30);
}

// ---------------------------------------------------------------- infrared

static void NetState_IrcWaitNegotiated(NetState *s) {
  // Two negotiated handles are needed, as an infrared link joins two machines.
  if (NetHandle_CountNegotiated() < 2) return;
  CallConnected(s);
  Enter(s, NetState_Idle);
}

static void NetState_IrcNegotiate(NetState *s) {
  // The negotiation is not sent before the peer has been seen, because the first test stops the
  // expression.
  if (DEV_CALL(GetPeerSeen, FALSE) != 1 || !NetHandle_SendNegotiation()) return;
  // With this running, the callback waits until both handles are negotiated. Otherwise it is
  // called as soon as the send was accepted.
  if (NetIw_IsRunning()) {
    Enter(s, NetState_IrcWaitNegotiated);
    return;
  }
  CallConnected(s);
  Enter(s, NetState_Idle);
}

static void NetState_IrcConnect(NetState *s) {
  if (DEV_CALL(IsLinked, FALSE) == 1) {
    DEV_CALL(StartLink, 0);
    Enter(s, NetState_IrcNegotiate);
    return;
  }
  // A wait of 3 starts the device on the third call, and a wait of 0 on the first. The next
  // attempt gets a random delay of at least 15 frames, so two machines do not keep starting
  // together.
  if (s->wait > 0) s->wait--;
  if (s->wait == 0) {
    s->wait = (u16)(15 + MATH_Rand32(&s->random, 30));
    DEV_CALL(Start, 0, nullptr, 0);
  }
}

// ---------------------------------------------------------------- online

static void NetState_WifiConnecting(NetState *s);

// Lasts a single frame, so NetState_IsWifiReady accepts the connecting state as well.
static void NetState_WifiReady(NetState *s) { Enter(s, NetState_WifiConnecting); }

static void NetState_WifiLoggingIn(NetState *s) {
  // Negative is an error, positive means logged in, and 0 keeps the login running.
  const s32 r = DEV_CALL(Update, 0, 0);
  if (r < 0) Enter(s, NetState_WifiError);
  else if (r > 0) Enter(s, NetState_WifiReady);
}

static void NetState_BeginWifiLogin(NetState *s) {
  if (NetSystem_StartWireless(SCAN_SIZE, Net()->init.netHeap)) Enter(s, NetState_WifiLoggingIn);
}

// Runs each frame of the match. NetSystem_Update leaves the device's Update to these states for
// the online kinds, so without this call the device would not advance.
static void NetState_WifiConnected(NetState *) {
  NetSystem_SetWifiConnected(TRUE);
  DEV_CALL(Update, 0, 0);
}

static void NetState_WifiConnecting(NetState *s) {
  const s32 r = DEV_CALL(Update, 0, 0);
  // The link is tested first and wins over whatever Update returned. The exact codes then come
  // before the range: 1007 keeps waiting, although it would otherwise count as a failure through r
  // >= 10. Results from 0 to 9 also stay here.
  if (r == 1000 || DEV_CALL(IsLinked, FALSE)) Enter(s, NetState_WifiConnected);
  else if (r == 1007) return;
  else if (r == 1001) Enter(s, NetState_WifiMatchEnded);
  else if (r == 1002 || r >= 10) Enter(s, NetState_WifiFailed);
  else if (r < 0) Enter(s, NetState_WifiError);
}

static void NetState_WifiConnect(NetState *s) {
  // Anything but 0 is tried again next frame. The fallback of 1 keeps a device without this slot
  // from appearing to have accepted.
  if (DEV_CALL(ConnectFriend, 1, s->onlineTarget, QJL_NetGetMaxConnectNum(), 0) != 0) return;
  ResetBuffersAndHandles();
  Enter(s, NetState_WifiConnecting);
}

static void NetState_WifiDisconnecting(NetState *s) {
  // Sending is switched off first, so no game packet goes out while the connection closes.
  NetSystem_SetWifiConnected(FALSE);
  // Asked again each frame until it reports closed. In between, Update advances the device and can
  // still end in the error state.
  if (DEV_CALL(Close, TRUE, s->disconnectWithNotice ? 0u : 1u, 0)) {
    ResetBuffersAndHandles();
    Enter(s, NetState_WifiReady);
  } else if (DEV_CALL(Update, 0, 0) < 0) {
    Enter(s, NetState_WifiError);
  }
}

// ---------------------------------------------------------------- ending

static void NetState_FinishEnd(NetState *s) {
  if (!DEV_CALL(IsEnded, TRUE)) return;
  // Copied because the machine is freed below. The callback comes last, after the global is null,
  // so it can start a new machine.
  void (*cb)(u32) = s->exitCallback;
  NetCommand_Exit();
  WmIcon_Delete();
  NetSystem_Free();
  QJL_HeapFree(s);
  _pNetState = nullptr;
  if (cb) cb(0);
}

static void NetState_EndWaitIdle(NetState *s) {
  // Goes on when the device is idle or no longer running, so a device that has already stopped
  // does not hold up the end.
  if (!DEV_CALL(IsIdle, TRUE) && DEV_CALL(IsRunning, FALSE)) return;
  // A refused exit is repeated next frame. Once it is accepted, the end is tested in the same
  // frame.
  if (DEV_CALL(Exit, TRUE, nullptr)) {
    Enter(s, NetState_FinishEnd);
    NetState_FinishEnd(s);
  }
}

static void NetState_EndDisconnect(NetState *s) {
  if (DEV_CALL(Disconnect, TRUE, 1, 0)) Enter(s, NetState_EndWaitIdle);
}

static void NetState_WifiEndWaitIdle(NetState *s) {
  DEV_CALL(Update, 0, 1);
  // Any one of idle, not running or ended is enough to go on.
  if (!DEV_CALL(IsIdle, TRUE) && DEV_CALL(IsRunning, FALSE) && !DEV_CALL(IsEnded, TRUE)) return;
  // The result is not needed here, since NetState_FinishEnd waits for the device to report its
  // end.
  DEV_CALL(Exit, TRUE, nullptr);
  Enter(s, NetState_FinishEnd);
  NetState_FinishEnd(s);
}

static void NetState_WifiEndDisconnect(NetState *s) {
  DEV_CALL(Update, 0, 0);
  if (DEV_CALL(Disconnect, TRUE, 1, 0)) Enter(s, NetState_WifiEndWaitIdle);
}

static void NetState_ExitIfAlone(NetState *) {
  // Infrared has no child bits to go by, so its link decides instead. The parent leaves only after
  // the others have gone.
  if (IsInfraredKind() ? DEV_CALL(IsLinked, FALSE) != 0 : NetSystem_GetChildBits() != 0) return;
  QJL_NetExit(nullptr);
}

// ---------------------------------------------------------------- requests

void NetState_Start(HeapID heap, QJL_NetWorkCallback initDone) {
  // The existing machine and its callback stay untouched when a second start comes in.
  if (_pNetState) {
    Assert("the net state machine already exists", __LINE__);
    return;
  }
  GCTX_HIDBlockSleep(SLEEP_REASON);
  NetState *s = (NetState *)QJL_HeapAllocate(heap, sizeof(NetState), TRUE, __FILE_NAME__, __LINE__);
  s->wait = FIRST_WAIT;
  NetState_InitRand(s);
  _pNetState = s;
  NetCommand_Init(0, nullptr, 0, nullptr);
  // Called at the end of NetState_InitDevice, on the first update, and not from here.
  s->connectedCallback = initDone;
  s->state = NetState_InitDevice;
}

BOOL NetState_Update(void) {
  NetState *s = _pNetState;
  if (!s) return TRUE;
  if (s->state) s->state(s);
  // The state may have freed the machine, so the global is read again and s is not used. TRUE
  // means no machine is left.
  return _pNetState == nullptr;
}

void NetState_StartParent(void) {
  if (_pNetState) Enter(_pNetState, NetState_BeginParent);
}

void NetState_StartScan(void) {
  if (_pNetState) Enter(_pNetState, NetState_BeginScan);
}

void NetState_ConnectMac(const u8 *address, BOOL scanFirst) {
  NetState *s = _pNetState;
  if (!s) return;
  // A null address keeps the one stored by an earlier request.
  if (address) std::memcpy(s->connectAddress, address, 6);
  Enter(s, scanFirst ? NetState_StartScanForMac : NetState_StartChildToMac);
}

void NetState_StartSearch(void *filter) {
  if (!_pNetState) return;
  NetSystem_StartSearch(SCAN_SIZE, filter);
  Enter(_pNetState, NetState_Idle);
}

void NetState_StartChangeover(HeapID, QJL_NetWorkCallback callback, BOOL directChild) {
  NetState *s = _pNetState;
  if (!s) return;
  s->roleMode = 0;
  s->directChild = (u8)(directChild ? 1 : 0);
  std::memset(s->targetAddress, 0xFF, 6);
  if (IsInfraredKind()) {
    NetSystem_StartInfrared(0);
    s->connectedCallback = callback;
    // A random first delay keeps two machines started together from opening the link on the same
    // frame.
    Enter(s, NetState_IrcConnect, (u16)MATH_Rand32(&s->random, 30));
    return;
  }
  if (s->directChild && s->roleMode != MODE_PARENT_ONLY)
    NetSystem_StartChild(1, s->targetAddress, SCAN_SIZE, NetState_OnParentBeacon);
  else
    NetSystem_StartScan(1, SCAN_SIZE);
  s->connectedCallback = callback;
  // The results of the starts above are not tested. If nothing connects, this wait runs out and
  // the machine changes to parent.
  Enter(s, NetState_ChangeoverChildWait, 30);
}

// Changes the roles of a running connection. A fixed role begins with a disconnect, while mode 0
// stores the settings and leaves the current state running.
void NetState_SetChangeoverMode(u32 mode, u32 directChild, const u8 *address) {
  NetState *s = _pNetState;
  if (!s) return;
  s->roleMode = (u8)mode;
  s->directChild = (u8)directChild;
  if (address) std::memcpy(s->targetAddress, address, 6);
  else std::memset(s->targetAddress, 0xFF, 6);
  if (mode == MODE_CHILD_ONLY) {
    Enter(s, NetState_ChangeoverParentToChild);
  } else if (mode == MODE_PARENT_ONLY) {
    Enter(s, NetState_ChangeoverChildToParent);
    NetState_ChangeoverChildToParent(s);
  }
}

void NetState_End(void (*callback)(u32)) {
  NetState *s = _pNetState;
  if (!s || s->endRequested) return;
  s->exitCallback = callback;
  s->endRequested = 1;
  Enter(s, NetState_EndDisconnect, 5);
}

void NetState_CancelEnd(void) {
  // Lets NetState_End be accepted again.
  if (_pNetState) _pNetState->endRequested = 0;
}

BOOL NetState_StartWifiLogin(void) {
  // For an online kind, ready means the transport is already allocated, so a second login is
  // refused.
  if (!_pNetState || NetSystem_IsDeviceReady()) return FALSE;
  // Blocked for the whole online session. NetState_EndWifi lifts it with the same reason.
  GCTX_HIDBlockSoftReset(SOFT_RESET_REASON);
  Enter(_pNetState, NetState_BeginWifiLogin);
  return TRUE;
}

BOOL NetState_ConnectWifiFriend(s32 index) {
  NetState *s = _pNetState;
  if (!s) return FALSE;
  // An index of -1 means anyone and skips the check. If the device has no such slot, a named
  // friend is refused.
  if (index != -1 && !DEV_CALL(CanConnectFriend, 0, index)) return FALSE;
  s->onlineTarget = (s8)index;
  Enter(s, NetState_WifiConnect);
  return TRUE;
}

void NetState_ConnectWifiAny(void) {
  if (!_pNetState) return;
  _pNetState->onlineTarget = -1;
  Enter(_pNetState, NetState_WifiConnect);
}

static void WaitMatch() {
  if (!_pNetState) return;
  _pNetState->onlineTarget = (s8)-2;
  ResetBuffersAndHandles();
  // The match already exists, so this skips NetState_WifiConnect and just waits for the link.
  Enter(_pNetState, NetState_WifiConnecting);
}
void NetState_WaitWifiMatch(void) { WaitMatch(); }
void NetState_WaitQxtMatch(void) { WaitMatch(); }

void NetState_WifiDisconnect(BOOL notice) {
  NetState *s = _pNetState;
  if (!s) return;
  // A notice is given only by a machine whose id is not 0.
  s->disconnectWithNotice = (u8)(notice && NetSystem_GetNetId() != 0);
  Enter(s, NetState_WifiDisconnecting);
  NetState_WifiDisconnecting(s);
}

void NetState_EndWifi(void (*callback)(u32)) {
  NetState *s = _pNetState;
  if (!s) return;
  GCTX_HIDUnblockSoftReset(SOFT_RESET_REASON);
  s->exitCallback = callback;
  // The connection is closed before the disconnect, which NetState_WifiEndDisconnect then repeats
  // until it is accepted.
  DEV_CALL(Close, TRUE, 1, 0);
  Enter(s, NetState_WifiEndDisconnect, 5);
}

// ---------------------------------------------------------------- queries

u32 NetState_GetWifiStatus(void) {
  // States without a number of their own, and a missing machine, answer 2.
  const NetStateFunc st = _pNetState ? _pNetState->state : nullptr;
  if (st == NetState_WifiConnecting) return 0;
  if (st == NetState_WifiConnected) return 1;
  if (st == NetState_WifiMatchEnded) return 4;
  if (st == NetState_WifiFailed) return 5;
  return 2;
}
BOOL NetState_IsWifiConnecting(void) { return _pNetState && _pNetState->state == NetState_WifiConnecting; }
BOOL NetState_IsWifiReady(void) {
  return _pNetState && (_pNetState->state == NetState_WifiConnecting || _pNetState->state == NetState_WifiReady);
}
BOOL NetState_IsDisconnectReceived(void) { return _pNetState && _pNetState->disconnectReceived; }
BOOL NetState_IsWifiBattleError(void) { return FALSE; }
u8 NetState_GetError(void) { return _pNetState ? _pNetState->errorFlag : 0; }

// ---------------------------------------------------------------- errors

void NetState_RecordError(s32 code, u32 type, u32 detail, u32 internal) {
  NetState *s = _pNetState;
  if (!s) return;
  // Stored with the sign turned, so a device result of -20 is kept as 20. The codes 1005 and 1006
  // keep their sign.
  s->error.code = code == 1005 || code == 1006 ? code : -code;
  s->error.type = type;
  s->error.detail = detail;
  s->error.internal = internal;
  // Only a record with an internal code halts the transport. Others are just kept for display.
  if (internal) NetSystem_SetError();
}

NetStateError *NetState_GetErrorInfo(void) {
  if (!_pNetState) {
    Assert("no net state machine", __LINE__);
    return nullptr;
  }
  // Points into the machine, so it must not be kept past NetState_FinishEnd.
  return &_pNetState->error;
}

void NetState_ClearWifiError(void) {
  if (Kind() != NET_KIND_ONLINE && Kind() != NET_KIND_ONLINE2 && Kind() != NET_KIND_ONLINE_EXTRA)
    Assert("not an online kind", __LINE__);
  if (_pNetState) _pNetState->error = {};
}

BOOL NetState_SetError(u8 value) {
  if (!_pNetState) return FALSE;
  _pNetState->errorFlag = value;
  // Both calls halt sending and receiving: NetSystem_Update then does no more than advance the
  // device.
  NetSystem_SetError();
  NetSystem_Stop();
  return TRUE;
}

void NetState_ClearError(void) {
  if (_pNetState) _pNetState->errorFlag = 0;
  // The transport's stop flag is not part of this. It goes when the buffers are reset.
  NetSystem_ClearError();
}

void NetState_SetAutoExit(u32 flag) {
  if (_pNetState) _pNetState->autoExit = (u8)flag;
}

void NetState_SetDisconnectError(u32 flag) {
  if (!_pNetState) return;
  _pNetState->disconnectError = (u8)flag;
  DEV_CALL(SetDisconnectError, 0, flag);
}

// ---------------------------------------------------------------- built-in commands 1, 2, 6 and 11

void NetState_RecvExit(s32, s32, const void *, void *, NetHandle *handle) {
  if (!_pNetState) return;
  // The reply goes out first, as the machine that asked leaves when it arrives. The parent then
  // waits for the remaining children to go.
  NetSystem_QueueCommand(2, nullptr, 0, FALSE, NetHandle_GetNetId(handle), NET_ALL_MACHINES, FALSE);
  if (NetSystem_GetNetId() == 0) Enter(_pNetState, NetState_ExitIfAlone);
}

void NetState_RecvExitReply(s32, s32, const void *, void *, NetHandle *) {
  // Machine 0 does not leave on the reply, but through NetState_ExitIfAlone.
  if (_pNetState && NetSystem_GetNetId() != 0) QJL_NetExit(nullptr);
}

void NetState_RecvMPMode(s32, s32 size, const void *data, void *, NetHandle *) {
  // The size test guards the read of the first byte. The new mode takes effect at once, because
  // the transport reads it each frame to choose how it sends.
  if (Net() && size >= 1 && data) Net()->init.parentCentred = *(const u8 *)data;
}

void NetState_RecvWifiDisconnect(s32, s32, const void *, void *, NetHandle *) {
  // The disconnect is started before the flag is set, so a caller that sees the flag finds the
  // closing under way.
  NetState_WifiDisconnect(TRUE);
  if (_pNetState) _pNetState->disconnectReceived = 1;
}

} // namespace QZ_NS

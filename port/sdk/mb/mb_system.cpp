// Download play's control layer: the work buffer, the parameters, the
// wireless manager from initialisation to the exchange and back, and the
// system events for the communication layer.
#include <cstdint>
#include <cstdio>

#include "base/machine_mem.h"
#include "mb/mb_private.h"
#include "os/os_system.h"
#include "os/os_tick.h"
#include "pxi/pxi.h"

// Machine memory: a reset brings the library back as the snapshot held it.
QZ_MACHBSS MbSystemWork *p_mbi_param;
// Lies in the caller's work buffer behind p_mbi_param. In the child role the same memory is used
// as an MbChildWork.
QZ_MACHBSS MbParentWork *mbc;
// The wireless manager's buffer, also cut from the caller's work buffer; its place depends on the
// role, because parent and child work differ in size.
QZ_MACHBSS static u8 *wmBuf;
QZ_MACHBSS static u16 WM_DMA_NO;
// The four life values are handed over when initialisation completes. MB_Init resets them, so
// MB_SetLifeTime takes effect only if called after it and before that point.
QZ_MACHBSS static u16 mbi_life_table_no;
QZ_MACHBSS static u16 mbi_life_cam;
QZ_MACHBSS static u16 mbi_life_frame;
QZ_MACHBSS static u16 mbi_life_mp;
QZ_MACHDATA static u32 mbi_power_save_mode = 1;

// Addresses already on a 32-byte boundary stay as they are; 0x1001 becomes 0x1020. Each use may
// consume up to 31 bytes of the work buffer.
static u8 *AlignUp(u8 *p) { return (u8 *)(((uintptr_t)p + 31) & ~(uintptr_t)31); }
static u16 RoundUp32(u32 v) { return (u16)((v + 31) & ~31u); }

// Yields 0 to 19, so MB_Init sets a beacon period of 200 to 219. With an address sum of 300 and a
// VBlank count of 5, 305 * 7 = 2135 gives 15 and a period of 215.
static u16 GetBeaconPeriodDispersion(void) {
  u8 mac[6];
  OS_GetMacAddress(mac);
  u32 sum = 0;
  for (u8 b : mac) sum += b;
  return (u16)(((sum + OS_GetVBlankCount()) * 7) % 20);
}

// Events are dropped silently until a start function has set the role's callback.
static void Raise(u32 event, void *arg) {
  if (p_mbi_param && p_mbi_param->commCallback) p_mbi_param->commCallback(event, arg);
}

// OPERATING means the request was accepted and its result comes later, so it is no error. The
// record lives on this stack frame, so a handler must not keep its address.
void MBi_CheckWmErrcode(u16 operationId, int result) {
  if (result == WM_ERRCODE_SUCCESS || result == WM_ERRCODE_OPERATING) return;
  u16 rec[2] = {operationId, (u16)result};
  Raise(MB_EV_API_ERROR, rec);
}

// Callers see 0 for an accepted request, while other codes pass through unchanged.
static int conv_errcode(int r) { return r == WM_ERRCODE_OPERATING ? 0 : r; }

// Lays out the work buffer and sets defaults without starting the radio; MB_StartParent or
// MB_StartChild does that. A second call is refused until EndCommon has cleared the initialized
// flag.
int MB_Init(void *work, const MbUserInfo *user, u32 ggid, u32 tgid, u32 dma) {
  MbLock lock;
  if (mbc && mbc->initialized) return MB_NOT_INITIALIZED_OR_BUSY;
  const u16 tg = tgid == MB_TGID_AUTO ? WM_GetNextTgid() : (u16)tgid;
  mbi_life_table_no = 0xFFFF;
  mbi_life_cam = 40;
  mbi_life_frame = 5;
  mbi_life_mp = 40;
  mbi_power_save_mode = 1;
  WM_DMA_NO = (u16)dma;
  p_mbi_param = (MbSystemWork *)AlignUp((u8 *)work);
  mbc = (MbParentWork *)AlignUp((u8 *)p_mbi_param + MB_SYSTEM_WORK_SIZE);
  std::memset(p_mbi_param, 0, MB_SYSTEM_WORK_SIZE);
  // Clears just the common part; the role-specific rest is wiped when a role is started.
  std::memset(mbc, 0, MB_COMM_COMMON_SIZE);
  std::memcpy(&mbc->user, user, sizeof(MbUserInfo));
  // Terminates a name shorter than 10 characters; a full one gets no terminator, so readers must
  // go by nameLength.
  if (mbc->user.nameLength < 10) mbc->user.name[mbc->user.nameLength] = 0;
  MbSystemWork *p = p_mbi_param;
  p->parentSendSize = 256;
  p->childSendSize = 8;
  p->continuousMp = 1;
  p->recvBuf = (u8 *)mbc + 1024;
  u8 *pp = p->parentParam;
  wm_set<u16>(pp, WM_PP_ENTRY, 0);
  wm_set<u16>(pp, WM_PP_MB, 0);
  wm_set<u16>(pp, WM_PP_CS, 1);
  wm_set<u16>(pp, WM_PP_KS, 0);
  wm_set<u32>(pp, WM_PP_GGID, ggid);
  wm_set<u16>(pp, WM_PP_TGID, tg);
  wm_set<u16>(pp, WM_PP_BEACON_PERIOD, (u16)(200 + GetBeaconPeriodDispersion()));
  wm_set<u16>(pp, WM_PP_MAX_ENTRY, 15);
  mbc->initialized = 1;
  mbc->mpStartLatch = 0;
  return MB_SUCCESS;
}

// Estimates the cost of one exchange, which must stay below 5600. The defaults of 256, 8 and 15
// children give 294 * 4 + 330 + 15 * 272 = 5586 and pass; with a parent size of 260 the sum is
// 5602 and is refused. At 510 bytes, 11 children still fit.
BOOL MBi_IsCommSizeValid(u16 parentSize, u16 childSize, u16 children) {
  if (parentSize < 228 || parentSize > 510 || childSize < 8 || childSize > 16) return FALSE;
  const u32 cost = ((u32)parentSize + 38) * 4 + 330 + (u32)children * (((u32)childSize + 32) * 4 + 112);
  return cost < 5600;
}

// Refused once started, because StartParentCore derives the buffer and block sizes from these
// values.
BOOL MB_SetParentCommParam(u16 parentSize, u16 maxChildren) {
  MbLock lock;
  if (!p_mbi_param || p_mbi_param->started || !MBi_IsCommSizeValid(parentSize, 8, maxChildren)) return FALSE;
  wm_set<u16>(p_mbi_param->parentParam, WM_PP_MAX_ENTRY, maxChildren);
  p_mbi_param->parentSendSize = parentSize;
  p_mbi_param->childSendSize = 8;
  return TRUE;
}

// Keeps the present child limit, so a size that is valid for few children can fail here when the
// limit is high.
BOOL MB_SetParentCommSize(u16 parentSize) {
  if (!p_mbi_param) return FALSE;
  return MB_SetParentCommParam(parentSize, wm_get<u16>(p_mbi_param->parentParam, WM_PP_MAX_ENTRY));
}

u16 MB_GetTgid(void) { return p_mbi_param ? wm_get<u16>(p_mbi_param->parentParam, WM_PP_TGID) : 0; }
u16 MBi_GetTgid(void) { return MB_GetTgid(); }
u32 MBi_GetGgid(void) { return p_mbi_param ? wm_get<u32>(p_mbi_param->parentParam, WM_PP_GGID) : 0; }

void MB_SetLifeTime(u16 tableNumber, u16 cameraLife, u16 frameLife, u16 mpLife) {
  mbi_life_table_no = tableNumber;
  mbi_life_cam = cameraLife;
  mbi_life_frame = frameLife;
  mbi_life_mp = mpLife;
}

void MB_SetPowerSaveMode(u32 mode) { mbi_power_save_mode = mode; }
int MB_GetParentSystemBufSize(void) { return MB_SYSTEM_BUF_SIZE; }
int MB_GetChildSystemBufSize(void) { return MB_CHILD_SYSTEM_BUF_SIZE; }

BOOL MBi_IsStarted(void) { return p_mbi_param && p_mbi_param->started ? TRUE : FALSE; }

// Packs four parameters into bits; the values that MB_Init writes give 8, the CS bit alone.
u8 MBi_GetAttribute(void) {
  if (!p_mbi_param) return 0;
  const u8 *pp = p_mbi_param->parentParam;
  return (u8)((wm_get<u16>(pp, WM_PP_ENTRY) ? 1 : 0) | (wm_get<u16>(pp, WM_PP_MB) ? 2 : 0) |
              (wm_get<u16>(pp, WM_PP_KS) ? 4 : 0) | (wm_get<u16>(pp, WM_PP_CS) ? 8 : 0));
}

u16 MBi_GetSendBufSize(void) { return p_mbi_param ? p_mbi_param->sendBufSize : 0; }
u16 MBi_GetRecvBufSize(void) { return p_mbi_param ? p_mbi_param->recvBufSize : 0; }

// True between two sends: the exchange runs, the previous send has completed, no end is requested
// and a peer is connected. As parent, connected is a bitmap by aid; as child it is 0 or 1.
BOOL MBi_IsSendEnabled(void) {
  const MbSystemWork *p = p_mbi_param;
  return p && p->mpStarted == 1 && p->sendBusy == 0 && p->endRequested == 0 && p->connected != 0;
}

// Both flags fall before the event, so a handler already finds the library stopped and MB_Init
// usable again.
static void EndCommon(void *record) {
  p_mbi_param->started = 0;
  mbc->initialized = 0;
  Raise(MB_EV_ENDED, record);
}

// Power save, port and indication callbacks are the manager's; setting the
// indication callback only fails while the manager is not initialised.
static void SetIndCallback(void) {
  MBi_CheckWmErrcode(WM_APIID_INDICATION, WM_SetIndCallback(p_mbi_param->systemCallback));
}

static void AfterParentParameter(void *record);

// The radio side never answers a life-time or beacon-indication request; an
// accepted one goes on as if it had completed.
static void AfterLifeTime(void) {
  MBi_CheckWmErrcode(WM_APIID_SET_P_PARAM,
                     WM_SetParentParameter(p_mbi_param->systemCallback, p_mbi_param->parentParam));
}

// Serves both directions, with endRequested telling them apart: on the way up it starts the
// parent, on the way down it finishes the end.
static void AfterBeaconIndication(void *record, u16 code) {
  MbSystemWork *p = p_mbi_param;
  if (!p->endRequested) {
    if (code != WM_ERRCODE_SUCCESS) return Raise(MB_EV_WM_ERROR, record);
    MBi_CheckWmErrcode(WM_APIID_START_PARENT, WMi_StartParentEx(p->systemCallback, (u16)mbi_power_save_mode));
  } else {
    if (code != WM_ERRCODE_SUCCESS) {
      // Taking the request back allows MBi_CommEnd to be called again; otherwise it would return 1
      // at once.
      p->endRequested = 0;
      return Raise(MB_EV_WM_ERROR, record);
    }
    EndCommon(record);
  }
}

// An accepted request continues straight away with a made-up success record, so the next step runs
// inside this call.
static void SetBeaconIndication(u16 flag) {
  const u16 r = WM_SetBeaconIndication(p_mbi_param->systemCallback, flag);
  if (r == WM_ERRCODE_OPERATING) {
    u16 done[WM_RESULT_SIZE / 2] = {WM_APIID_SET_BEACON_IND, WM_ERRCODE_SUCCESS};
    AfterBeaconIndication(done, WM_ERRCODE_SUCCESS);
  } else {
    MBi_CheckWmErrcode(WM_APIID_SET_BEACON_IND, r);
  }
}

// Reached from the initialise notice and from a start from idle. The chain runs on through life
// time, parent parameters, the INIT_COMPLETE event and beacon indication to the start of the
// parent.
static void OnInitializeDone(void) {
  SetIndCallback();
  const u16 r = WM_SetLifeTime(p_mbi_param->systemCallback, mbi_life_table_no, mbi_life_cam, mbi_life_frame, mbi_life_mp);
  if (r == WM_ERRCODE_OPERATING) AfterLifeTime();
  else MBi_CheckWmErrcode(WM_APIID_SET_LIFETIME, r);
}

static void AfterParentParameter(void *record) {
  Raise(MB_EV_INIT_COMPLETE, record);
  SetBeaconIndication(1);
}

// The host cannot stop the machine on a fatal radio indication or a wrong
// end call: it reports the error and ends download play instead.
static void FatalEnd(const char *why) {
  std::fprintf(stderr, "qzport: download play: %s; ending it\n", why);
  u16 rec[WM_RESULT_SIZE / 2] = {WM_APIID_INITIALIZE, WM_ERRCODE_FATAL};
  Raise(MB_EV_WM_ERROR, rec);
  MBi_CommEnd();
}

// Keeps the connected bitmap up to date and starts the exchange when the first child arrives.
static void OnParentNotice(u8 *rec, u16 code) {
  MbSystemWork *p = p_mbi_param;
  if (code != WM_ERRCODE_SUCCESS) return Raise(MB_EV_WM_ERROR, rec);
  const u16 state = wm_get<u16>(rec, 8), aid = wm_get<u16>(rec, 16);
  switch (state) {
  case WM_STATECODE_PARENT_START:
    p->connected = 0;
    p->mpStarted = 0;
    break;
  case WM_STATECODE_BEACON_SENT:
    if (!p->endRequested) Raise(MB_EV_BEACON_SENT, rec);
    break;
  case WM_STATECODE_CONNECTED:
    // A higher aid has no bit in the 16-bit map, and a child arriving during the end is ignored.
    if (p->endRequested || aid > 15) break;
    p->connected |= (u16)(1u << aid);
    Raise(MB_EV_CHILD_CONNECTED, rec);
    // The latch covers the gap between the request and its notice: a second child connecting
    // meanwhile must not start the exchange twice. That child raises no ready event, as the
    // MP_START notice brings one.
    if (!p->mpStarted && !mbc->mpStartLatch) {
      mbc->mpStartLatch = 1;
      MBi_CheckWmErrcode(WM_APIID_START_MP,
                         WM_StartMPEx(p->systemCallback, (u16 *)p->recvBuf, p->recvBufSize, (u16 *)p->mpSendBuf,
                                      p->sendBufSize, p->continuousMp ? 0 : 1, 0, 0, 0, 1, 1));
    } else if (MBi_IsSendEnabled()) {
      Raise(MB_EV_SEND_READY, nullptr);
    }
    break;
  case WM_STATECODE_DISCONNECTED:
    // Aid 3, for example, clears 0x0008 and leaves the other children's bits alone.
    if (aid <= 15) p->connected &= (u16)~(1u << aid);
    Raise(MB_EV_CHILD_DISCONNECTED, rec);
    break;
  // Nothing to do here, since the bits of children the parent cut off itself are cleared by the
  // DISCONNECT result in MBi_ParentCallback.
  case WM_STATECODE_DISCONNECTED_FROM_MYSELF:
    break;
  default:
    Raise(MB_EV_WM_ERROR, rec);
  }
}

static void OnMpNotice(u8 *rec, u16 code) {
  MbSystemWork *p = p_mbi_param;
  // The request has been answered, whatever the result, so a later connection may try to start the
  // exchange again.
  mbc->mpStartLatch = 0;
  if (code != WM_ERRCODE_SUCCESS) return Raise(MB_EV_WM_ERROR, rec);
  switch (wm_get<u16>(rec, 4)) {
  case WM_STATECODE_MP_START:
    p->mpStarted = 1;
    if (!p->endRequested) Raise(MB_EV_SEND_READY, nullptr);
    break;
  case WM_STATECODE_MPEND_IND:
    Raise(MB_EV_MP_RECEIVED, wm_ptr(rec, 8));
    break;
  default:
    Raise(MB_EV_WM_ERROR, rec);
  }
}

// Spins only when exactly one child has a state other than 0; with none or several it returns at
// once.
static void MbWaitForWvr(u32 cycles) {
  int active = 0;
  for (u32 i = 0; i < MB_MAX_CHILD; i++)
    if (mbc->childState[i] != 0) active++;
  if (active == 1) OS_SpinWait(cycles);
}

static void OnSendDone(u8 *rec, u16 code) {
  MbSystemWork *p = p_mbi_param;
  if (mbc->radioDriver) MbWaitForWvr(13000);
  // Falls before the events so that a handler can send the next block from within them.
  p->sendBusy = 0;
  if (code == WM_ERRCODE_SUCCESS) Raise(MB_EV_MP_SENT, rec);
  else if (code == WM_ERRCODE_SEND_QUEUE_FULL) Raise(MB_EV_SEND_QUEUE_FULL, rec);
  else Raise(MB_EV_SEND_FAILED, rec);
  // A full queue brings no ready event, unlike success and other failures, so the handler of the
  // queue-full event decides when to go on.
  if (code != WM_ERRCODE_SEND_QUEUE_FULL && !p->endRequested) Raise(MB_EV_SEND_READY, nullptr);
}

// Second step of the end, with two ways on. After a start from idle the manager stays initialised:
// callbacks are removed and beacon indication is switched off, which leads to EndCommon. Otherwise
// WM_End follows and OnEnd finishes.
static void OnReset(u8 *rec, u16 code) {
  MbSystemWork *p = p_mbi_param;
  if (mbc->startedFromIdle) {
    // Callbacks are taken out before anything else, even when the reset failed, since the manager
    // lives on and would still hold them.
    WM_SetPortCallback(1, nullptr, nullptr);
    WM_SetIndCallback(nullptr);
    if (code != WM_ERRCODE_SUCCESS) {
      p->endRequested = 0;
      return Raise(MB_EV_WM_ERROR, rec);
    }
    SetBeaconIndication(0);
    return;
  }
  if (code != WM_ERRCODE_SUCCESS) {
    p->endRequested = 0;
    return Raise(MB_EV_WM_ERROR, rec);
  }
  p->connected = 0;
  p->mpStarted = 0;
  MBi_CheckWmErrcode(WM_APIID_END, WM_End(p->systemCallback));
}

static void OnEnd(u8 *rec, u16 code) {
  if (code != WM_ERRCODE_SUCCESS) {
    p_mbi_param->endRequested = 0;
    return Raise(MB_EV_WM_ERROR, rec);
  }
  EndCommon(rec);
}

// The end path is the same in both roles.
static void OnEndOrUnknown(u8 *rec, u16 id, u16 code) {
  if (id == WM_APIID_RESET) OnReset(rec, code);
  else if (id == WM_APIID_END) OnEnd(rec, code);
  else Raise(MB_EV_WM_ERROR, rec);
}

// Carries the parent's control flow: each notice holds its request id at offset 0 and its result
// at 2, and its handler issues the next request. Without a record or before MB_Init it does
// nothing.
void MBi_ParentCallback(void *arg) {
  u8 *rec = (u8 *)arg;
  if (!rec || !p_mbi_param) return;
  MbSystemWork *p = p_mbi_param;
  const u16 id = wm_get<u16>(rec, 0), code = wm_get<u16>(rec, 2);
  switch (id) {
  case WM_APIID_INITIALIZE:
    if (code != WM_ERRCODE_SUCCESS) return Raise(MB_EV_WM_ERROR, rec);
    OnInitializeDone();
    break;
  case WM_APIID_SET_P_PARAM:
    AfterParentParameter(rec);
    break;
  case WM_APIID_START_PARENT:
    OnParentNotice(rec, code);
    break;
  case WM_APIID_DISCONNECT:
    // The record carries a bitmap of the children cut off, so several can leave the connected map
    // at once.
    if (code == WM_ERRCODE_SUCCESS) p->connected &= (u16)~wm_get<u16>(rec, 10);
    break;
  case WM_APIID_START_MP:
    OnMpNotice(rec, code);
    break;
  case WM_APIID_SET_MP_DATA:
    OnSendDone(rec, code);
    break;
  case WM_APIID_INDICATION:
    // Indication codes not listed here are ignored without an event.
    switch (wm_get<u16>(rec, 4)) {
    case 16: Raise(29, rec); break;
    case 17: Raise(31, rec); break;
    case 18: Raise(32, rec); break;
    case 19: Raise(33, rec); break;
    case 22: FatalEnd("fatal radio error"); break;
    default: break;
    }
    break;
  default:
    OnEndOrUnknown(rec, id, code);
  }
}

// Common start for both entries, returning 0 or 8. A result of 0 means only that the start is
// under way; readiness is reported by the INIT_COMPLETE event.
static int StartParentCore(int channel, u32 fromIdle) {
  MbLock lock;
  MbSystemWork *p = p_mbi_param;
  if (!p || !mbc) return 8;
  mbc->startedFromIdle = fromIdle;
  wm_set<u16>(p->parentParam, WM_PP_CHANNEL, (u16)channel);
  wmBuf = AlignUp((u8 *)mbc + MB_PARENT_WORK_SIZE);
  // The state callback may be set before the start and lies in the range being wiped, so it is
  // carried across.
  const MbParentStateCallback keep = mbc->stateCallback;
  std::memset((u8 *)mbc + offsetof(MbParentWork, childUser), 0, sizeof(MbParentWork) - offsetof(MbParentWork, childUser));
  mbc->stateCallback = keep;
  // Six bytes of each parent frame are not block data: a send size of 256 leaves blocks of 250.
  mbc->blockSize = p->parentSendSize - 6u;
  MBi_SetChildMPMaxSize(p->childSendSize);
  MBi_SetParentPieceBuffer(mbc->pieceArea);
  for (u32 i = 0; i < MB_MAX_CHILD; i++) {
    mbc->childState[i] = MB_PST_NONE;
    mbc->childFile[i] = 0xFF;
  }
  p->mode = MB_MODE_PARENT;
  // Both callbacks must be in place before the radio is started below, or the first notices and
  // events would be lost.
  p->commCallback = MBi_CommParentCallback;
  p->systemCallback = MBi_ParentCallback;
  wm_set<u16>(p->parentParam, WM_PP_PARENT_MAX, p->parentSendSize);
  wm_set<u16>(p->parentParam, WM_PP_CHILD_MAX, p->childSendSize);
  p->sendBufSize = RoundUp32(p->parentSendSize + 4u);
  // For a child size of 8, (8 + 14) * 15 + 10 = 340 is rounded up to 352 and doubled to 704. The
  // send buffer for 256 bytes becomes 260 rounded up to 288.
  p->recvBufSize = (u16)(2 * RoundUp32(((u32)p->childSendSize + 14) * 15 + 10));
  MB_InitSendGameInfoStatus();
  p->endRequested = 0;
  p->mpStarted = 0;
  p->connected = 0;
  p->parentTgid = 0;
  p->scanTime = 10;
  // The manager is already initialised and no initialise notice will come, so its handler is
  // called directly. The started flag is raised first because that call can already raise events.
  if (fromIdle) {
    SetIndCallback();
    p->started = 1;
    OnInitializeDone();
  } else {
    u16 r;
    // Repeated for as long as the call returns 4; OPERATING then means that MBi_ParentCallback
    // will get the result.
    while ((r = WM_Initialize(wmBuf, p->systemCallback, WM_DMA_NO)) == 4) {
    }
    if (r != WM_ERRCODE_OPERATING) return 8;
    SetIndCallback();
    p->started = 1;
  }
  // Remembered for OnSendDone, which waits after a send only if this was set.
  mbc->radioDriver = PXI_IsCallbackReady((PXIFifoTag)15, 1) ? 1 : 0;
  return 0;
}

int MB_StartParent(int channel) { return StartParentCore(channel, 0); }
int MB_StartParentFromIdle(int channel) { return StartParentCore(channel, 1); }

// Runs as the end callback of the task thread and takes up the reset that MBi_CommEnd put off.
void MBi_OnReset(MbTaskInfo *) {
  MBi_CheckWmErrcode(WM_APIID_RESET, WM_Reset(p_mbi_param->systemCallback));
}

// Begins the end and returns before it is complete; the ENDED event marks completion. The result
// is 1 if nothing was running or an end is already under way.
int MBi_CommEnd(void) {
  MbLock lock;
  MbSystemWork *p = p_mbi_param;
  if (!p) return 1;
  if (!p->started) {
    // With no radio to stop, the end is reported at once, and the event's record is null.
    if (mbc) EndCommon(nullptr);
    return 1;
  }
  if (p->endRequested) return 1;
  // Keeps OnScanNotice from starting another scan while the end is under way.
  p->scanning = 0;
  p->endRequested = 1;
  // The reset has to wait until the task thread is finished, so it is passed on as that thread's
  // end callback and 0 is returned.
  if (MBi_IsTaskAvailable()) {
    MBi_EndTaskThread(MBi_OnReset);
    return 0;
  }
  const u16 r = WM_Reset(p->systemCallback);
  MBi_CheckWmErrcode(WM_APIID_RESET, r);
  return conv_errcode(r);
}

// Must match MB_StartParent or MB_StartChild; the wrong pairing is reported as a fatal error but
// still ends the session. The lock is held while MBi_CommEnd takes it again, so it has to nest.
void MB_End(void) {
  MbLock lock;
  if (mbc && p_mbi_param && p_mbi_param->started && mbc->startedFromIdle)
    return FatalEnd("MB_End after a start from idle");
  MBi_CommEnd();
}

void MB_EndToIdle(void) {
  MbLock lock;
  if (mbc && p_mbi_param && p_mbi_param->started && !mbc->startedFromIdle)
    return FatalEnd("MB_EndToIdle after a normal start");
  MBi_CommEnd();
}

// Returns 0 once the send is accepted and 1 if the exchange is not running or is ending. It does
// not test sendBusy, so callers should ask MBi_IsSendEnabled first.
int MBi_SendMP(const void *buffer, int length, u16 destinations) {
  MbSystemWork *p = p_mbi_param;
  if (!p || !p->mpStarted || p->endRequested) return 1;
  const u16 r = WM_SetMPDataToPortEx(p->systemCallback, nullptr, buffer, (u16)length, destinations, 1, 3);
  MBi_CheckWmErrcode(WM_APIID_SET_MP_DATA, r);
  // Set only for an accepted send, because just that one brings the notice that clears it.
  if (r == WM_ERRCODE_OPERATING) p->sendBusy = 1;
  return conv_errcode(r);
}

int MBi_BlockHeaderEnd(int length, u16 destinations, void *buffer) { return MBi_SendMP(buffer, length, destinations); }

// ---- The child ----

QZ_MACHBSS MbFoundParent mbi_found[MB_FOUND_PARENTS];
// Request block for WM_StartScan: buffer pointer at 0, channel at 8, scan time at 10 and the
// address to look for at 12.
QZ_MACHBSS u8 scanParam[32] __attribute__((aligned(8)));
QZ_MACHBSS static u16 sFoundInUse;  // bit per entry of mbi_found
QZ_MACHDATA static u8 sBroadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Holds the scan on one parent: its address as the filter, a longer time and no channel change.
void MBi_ScanLock(const u8 *macAddress) {
  MbSystemWork *p = p_mbi_param;
  if (!p) return;
  std::memcpy(scanParam + 12, macAddress, 6);
  wm_set<u16>(scanParam, 10, 220);
  p->rotateChannels = 0;
}

// Undoes the lock; the all-ones address matches any parent.
void MBi_ScanUnlock(void) {
  MbSystemWork *p = p_mbi_param;
  if (!p) return;
  wm_set<u16>(scanParam, 10, 10);
  p->rotateChannels = 1;
  std::memcpy(scanParam + 12, sBroadcast, 6);
}

void MBi_SetMaxScanTime(u16 time) { wm_set<u16>(scanParam, 10, time); }
u16 MBi_GetScanChannel(void) { return wm_get<u16>(scanParam, 8); }
// Gives -1 before MB_Init and also while no parent has been stored, since the field starts as
// (u32)-1.
int MBi_GetLastFountParent(void) { return p_mbi_param ? (int)p_mbi_param->lastParentFound : -1; }
u8 *MBi_GetParentBssDesc(int index) {
  return index >= 0 && index < (int)MB_FOUND_PARENTS ? mbi_found[index].desc : nullptr;
}
u16 MBi_GetAid(void) { return p_mbi_param ? p_mbi_param->ownAid : 0; }

// Moves to the next allowed channel, wrapping from 16 to 1. With channels 1, 7 and 13 allowed
// (0x1041), 7 leads to 13 and 13 to 1. If the current one is the sole choice it stays and the
// result is still TRUE; FALSE means no channel is allowed.
BOOL changeScanChannel(void) {
  const u16 allowed = WM_GetAllowedChannel();
  if (allowed == 0) return FALSE;
  const u16 current = MBi_GetScanChannel();
  u16 c = current;
  for (int i = 0; i < 16; i++) {
    c = (u16)(c % 16 + 1);
    if (c != current && (allowed & (1u << (c - 1)))) {
      wm_set<u16>(scanParam, 8, c);
      return TRUE;
    }
  }
  return TRUE;
}

static void StartScan(void) {
  MBi_CheckWmErrcode(WM_APIID_START_SCAN, WM_StartScan(p_mbi_param->systemCallback, scanParam));
}

// Sets flags without issuing a scan; OnScanNotice acts on them when the next scan notice arrives.
void MBi_RestartScan(void) {
  MbSystemWork *p = p_mbi_param;
  if (!p) return;
  p->scanning = 1;
  p->rotateChannels = 1;
}

static void AfterChildLifeTime(void) {
  MbSystemWork *p = p_mbi_param;
  wm_set<void *>(scanParam, 0, p->scanBuf);
  // MBi_PrepareChild zeroes the block, so channel 1 and time 200 apply unless something was set in
  // between, for instance by MBi_SetMaxScanTime.
  if (wm_get<u16>(scanParam, 8) == 0) wm_set<u16>(scanParam, 8, 1);
  if (wm_get<u16>(scanParam, 10) == 0) wm_set<u16>(scanParam, 10, 200);
  std::memcpy(scanParam + 12, sBroadcast, 6);
  p->scanning = 1;
  p->rotateChannels = 1;
  StartScan();
}

// Stores the parent found, raises the event and starts the next scan, so scanning continues from
// notice to notice.
static void OnScanNotice(u8 *rec, u16 code) {
  MbSystemWork *p = p_mbi_param;
  if (code != WM_ERRCODE_SUCCESS) return Raise(MB_EV_WM_ERROR, rec);
  const u16 state = wm_get<u16>(rec, 8);
  if (state == WM_STATECODE_PARENT_NOT_FOUND) {
    Raise(MB_EV_PARENT_NOT_FOUND, rec);
  } else if (state == WM_STATECODE_PARENT_FOUND) {
    int slot = -1;
    for (u32 i = 0; i < MB_FOUND_PARENTS; i++)
      if ((sFoundInUse & (1u << i)) && std::memcmp(mbi_found[i].notice + MB_SN_MAC, rec + MB_SN_MAC, 6) == 0) {
        slot = (int)i;
        wm_set<u16>(mbi_found[i].notice, MB_SN_LINK, wm_get<u16>(rec, MB_SN_LINK));
        std::memcpy(mbi_found[i].notice + 56, rec + 56, 128);
        break;
      }
    // A new parent takes the first free slot. With the table full, slot stays -1: the event is
    // still raised, but nothing is stored and lastParentFound keeps its value.
    if (slot < 0)
      for (u32 i = 0; i < MB_FOUND_PARENTS && p->parentsFound < MB_FOUND_PARENTS; i++)
        if (!(sFoundInUse & (1u << i))) {
          slot = (int)i;
          sFoundInUse |= (u16)(1u << i);
          p->parentsFound++;
          std::memcpy(mbi_found[i].notice, rec, sizeof mbi_found[i].notice);
          break;
        }
    if (slot >= 0) {
      // Must be copied before StartScan below, which reuses scanBuf. The index is set before the
      // event so that a handler can fetch this description.
      std::memcpy(mbi_found[slot].desc, p->scanBuf, WM_BSS_DESC_SIZE);
      p->lastParentFound = (u32)slot;
    }
    Raise(MB_EV_PARENT_FOUND, rec);
  } else {
    return;
  }
  // Tested after the event, because a handler may have stopped the scan or changed the rotation.
  if (p->scanning) {
    // With no allowed channel there is nothing left to scan, so the session is ended.
    if (p->rotateChannels && !changeScanChannel()) {
      MBi_CommEnd();
      return;
    }
    StartScan();
  }
}

static void OnConnectNotice(u8 *rec, u16 code) {
  MbSystemWork *p = p_mbi_param;
  if (code != WM_ERRCODE_SUCCESS) {
    // A failed connection empties the table, and parents have to be found afresh.
    p->parentsFound = 0;
    sFoundInUse = 0;
    return Raise(MB_EV_CONNECT_FAILED, rec);
  }
  switch (wm_get<u16>(rec, 8)) {
  case WM_STATECODE_CONNECT_START:
    p->connected = 0;
    // Sending is still held back by connected being 0, which MBi_IsSendEnabled also tests.
    p->mpStarted = 1;
    break;
  case WM_STATECODE_CONNECTED:
    p->ownAid = wm_get<u16>(rec, 10);
    Raise(MB_EV_CONNECTED_TO_PARENT, rec);
    // Raised after the event, so during that event MBi_IsSendEnabled still reports FALSE.
    p->connected = 1;
    // The port callback is installed before the exchange starts, so that no early frame from the
    // parent is missed.
    if (WM_SetPortCallback(1, MBi_ChildPortCallback, nullptr) == WM_ERRCODE_SUCCESS) {
      MBi_CheckWmErrcode(WM_APIID_START_MP,
                         WM_StartMPEx(p->systemCallback, (u16 *)p->recvBuf, p->recvBufSize, (u16 *)p->mpSendBuf,
                                      p->sendBufSize, p->continuousMp ? 0 : 1, 0, 0, 0, 1, 1));
    }
    break;
  case WM_STATECODE_DISCONNECTED:
    Raise(MB_EV_DISCONNECTED_FROM_PARENT, rec);
    p->connected = 0;
    p->mpStarted = 0;
    break;
  case WM_STATECODE_DISCONNECTED_FROM_MYSELF:
    break;
  default:
    Raise(MB_EV_WM_ERROR, rec);
  }
}

// Lets received data through and drops other port notices, such as those about connections.
void MBi_ChildPortCallback(void *arg) {
  const u8 *rec = (const u8 *)arg;
  if (!rec || !p_mbi_param || wm_get<u16>(rec, WM_PN_STATE) != WM_STATECODE_PORT_RECV) return;
  Raise(MB_EV_CHILD_MP_RECEIVED, arg);
}

// The child's counterpart of MBi_ParentCallback: initialise, scan, end of scan, connect and
// exchange, each notice leading to the next request.
void MBi_ChildCallback(void *arg) {
  u8 *rec = (u8 *)arg;
  if (!rec || !p_mbi_param) return;
  MbSystemWork *p = p_mbi_param;
  const u16 id = wm_get<u16>(rec, 0), code = wm_get<u16>(rec, 2);
  switch (id) {
  case WM_APIID_INITIALIZE: {
    if (code != WM_ERRCODE_SUCCESS) return Raise(MB_EV_WM_ERROR, rec);
    SetIndCallback();
    Raise(MB_EV_INIT_COMPLETE, rec);
    const u16 r = WM_SetLifeTime(p->systemCallback, mbi_life_table_no, mbi_life_cam, mbi_life_frame, mbi_life_mp);
    if (r == WM_ERRCODE_OPERATING) AfterChildLifeTime();
    else MBi_CheckWmErrcode(WM_APIID_SET_LIFETIME, r);
    break;
  }
  case WM_APIID_START_SCAN:
    OnScanNotice(rec, code);
    break;
  case WM_APIID_END_SCAN:
    if (code != WM_ERRCODE_SUCCESS) return Raise(MB_EV_WM_ERROR, rec);
    // Connects to chosenParent, which must therefore be set before the scan is ended.
    MBi_CheckWmErrcode(WM_APIID_START_CONNECT,
                       WM_StartConnectEx(p->systemCallback, p->chosenParent, nullptr, 1, 0));
    break;
  case WM_APIID_START_CONNECT:
    OnConnectNotice(rec, code);
    break;
  case WM_APIID_START_MP:
    if (code != WM_ERRCODE_SUCCESS) return Raise(MB_EV_WM_ERROR, rec);
    if (wm_get<u16>(rec, 4) == WM_STATECODE_MP_START) {
      p->mpStarted = 1;
      // If the connection is not marked yet, no ready event is raised here.
      if (MBi_IsSendEnabled()) Raise(MB_EV_SEND_READY, nullptr);
    }
    break;
  case WM_APIID_SET_MP_DATA:
    // As on the parent side, sending is free again before the events. Here a ready event follows
    // every result, failures included, unless an end was requested.
    p->sendBusy = 0;
    if (code == WM_ERRCODE_SUCCESS) Raise(MB_EV_CHILD_MP_SENT, rec);
    else if (code == 9 /* timed out */) Raise(MB_EV_CHILD_SEND_TIMEOUT, rec);
    else Raise(MB_EV_CHILD_SEND_FAILED, rec);
    if (!p->endRequested) Raise(MB_EV_SEND_READY, nullptr);
    break;
  case WM_APIID_INDICATION:
    if (wm_get<u16>(rec, 4) == 22) FatalEnd("fatal radio error");
    break;
  default:
    OnEndOrUnknown(rec, id, code);
  }
}

// Brings the shared work into the child role; needs MB_Init first and must run before
// WM_Initialize, which uses the buffer and callback set here.
void MBi_PrepareChild(void) {
  MbSystemWork *p = p_mbi_param;
  MbChildWork *c = (MbChildWork *)mbc;
  mbc->startedFromIdle = 0;
  wmBuf = AlignUp((u8 *)mbc + MB_CHILD_WORK_SIZE);
  // The state callback is saved over the wipe, so it may be set before the child is started.
  const MbChildStateCallback keep = c->stateCallback;
  std::memset((u8 *)c + offsetof(MbChildWork, parent), 0, 2048);
  c->stateCallback = keep;
  c->state = 0;
  p->mode = MB_MODE_CHILD;
  p->commCallback = MBi_CommChildCallback;
  p->systemCallback = MBi_ChildCallback;
  p->scanning = 0;
  p->rotateChannels = 1;
  p->lastParentFound = (u32)-1;
  p->parentsFound = 0;
  sFoundInUse = 0;
  // Also discards a scan time or channel set before the start; AfterChildLifeTime then fills in
  // the defaults.
  std::memset(scanParam, 0, sizeof scanParam);
  MBi_SetBeaconRecvStatusBufferDefault();
  MBi_SetScanLockFunc(MBi_ScanLock, MBi_ScanUnlock);
  MB_InitRecvGameInfoStatus();
  p->endRequested = 0;
  p->mpStarted = 0;
  p->connected = 0;
}

// Returns 0 when initialisation is under way and 8 on failure. Scanning begins later, from the
// initialise notice in MBi_ChildCallback.
int MB_StartChild(void) {
  MbLock lock;
  MbSystemWork *p = p_mbi_param;
  if (!p || !mbc) return 8;
  MBi_PrepareChild();
  u16 r;
  while ((r = WM_Initialize(wmBuf, p->systemCallback, WM_DMA_NO)) == 4) {
  }
  if (r != WM_ERRCODE_OPERATING) return 8;
  SetIndCallback();
  p->started = 1;
  return 0;
}

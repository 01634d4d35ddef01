// The radio side's system: start-up, the request thread, results,
// indications from the network link and the bench clock's frame step.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/sim_assert.h"
#include "os/os_arena.h"
#include "os/os_sync.h"
#include "os/os_thread.h"
#include "os/os_tick.h"
#include "pxi/pxi.h"
#include "host/host_services.h"
#include "hw/sim_pxi.h"
#include "sim7/wmsp.h"
#include "wmsp_private.h"
#include "wm/wm.h"

enum : u32 { REQUEST_QUEUE = 32, REQUEST_STACK = 4096, STEP_WAIT_MS = 1000 };

// The system work (wmspW).
namespace {
struct WmspWork {
  OS_MessageQueue q[4];
  OSMessage q0[2], q1[4], q2[4], request[REQUEST_QUEUE];
  u8 *sparam;
  u8 *status;
  u8 rssi[32];
  u32 rssiIndex;
  u16 randomPool;
};
}  // namespace

static WmspWork wmspW;
static std::recursive_mutex s_resultMx;
static OS_Thread wmspRequestThread;
static OS_Thread wmspIndicateThread;
alignas(8) static u8 s_requestStack[REQUEST_STACK];
// Where the handlers write until the first initialise or enable request.
alignas(8) static u8 s_provisionalStatus[WM_STATUS_SIZE];
static u32 requestNo;
int SIM_wmRequestsPending;
// The six priorities WM_sp_init stores: start, low and high pairs of the
// request and indication threads.
static u32 s_priorities[6];
static bool s_started;

u8 *WMSP_Status(void) { return __atomic_load_n(&wmspW.status, __ATOMIC_ACQUIRE); }
u8 *WMSP_SParam(void) { return __atomic_load_n(&wmspW.sparam, __ATOMIC_ACQUIRE); }

void WMSP_SetGameAreas(u8 *sparam, u8 *status, void *result) {
  wm_set<void *>(sparam, WM_SPARAM_STATUS, status);
  wm_set<void *>(sparam, WM_SPARAM_RESULT, result);
  __atomic_store_n(&wmspW.status, status, __ATOMIC_RELEASE);
  __atomic_store_n(&wmspW.sparam, sparam, __ATOMIC_RELEASE);
}

// The game may free its areas as soon as it has the end's result: the
// status goes back to this side's own block before the result is sent, so
// that nothing here writes into them afterwards.
void WMSP_EndResult(void) {
  std::lock_guard<std::recursive_mutex> g(s_resultMx);
  u8 *r = WMSP_GetBuffer4Callback2Wm9();
  if (const u8 *st = WMSP_Status(); st != s_provisionalStatus) std::memcpy(s_provisionalStatus, st, WM_STATUS_SIZE);
  __atomic_store_n(&wmspW.sparam, (u8 *)nullptr, __ATOMIC_RELEASE);
  __atomic_store_n(&wmspW.status, &s_provisionalStatus[0], __ATOMIC_RELEASE);
  if (!r) return;
  wm_set<u16>(r, 0, WM_APIID_END);
  wm_set<u16>(r, 2, WM_ERRCODE_SUCCESS);
  WMSP_ReturnResult2Wm9(r);
}

u16 WMSP_State(void) { return wm_get<u16>(WMSP_Status(), WM_ST_STATE); }
void WMSP_SetState(u16 state) { wm_set<u16>(WMSP_Status(), WM_ST_STATE, state); }

void WMSP_Result(u16 id, u16 code, std::initializer_list<WmspField> fields) {
  u8 *r = WMSP_GetBuffer4Callback2Wm9();
  if (!r) return;
  wm_set<u16>(r, 0, id);
  wm_set<u16>(r, 2, code);
  for (const WmspField &f : fields) wm_set<u16>(r, f.off, f.value);
  WMSP_ReturnResult2Wm9(r);
}

// Both sizes with a parent's or a child's view of which is sent.
void WMSP_PutSizes(u8 *r, u32 parentOff, u32 childOff) {
  const u8 *st = WMSP_Status();
  wm_set<u16>(r, parentOff, wm_get<u16>(st, WM_ST_MP_PARENT_SIZE));
  wm_set<u16>(r, childOff, wm_get<u16>(st, WM_ST_MP_CHILD_SIZE));
}

void WMSP_PutMaxSizes(u8 *r, u32 sendOff, u32 recvOff) {
  const u8 *st = WMSP_Status();
  const u16 p = wm_get<u16>(st, WM_ST_MP_PARENT_SIZE), c = wm_get<u16>(st, WM_ST_MP_CHILD_SIZE);
  const bool child = wm_get<u16>(st, WM_ST_AID) != 0;
  wm_set<u16>(r, sendOff, child ? c : p);
  wm_set<u16>(r, recvOff, child ? p : c);
}

void WMSP_ClearKeyData(void) {
  u8 *st = WMSP_Status();
  wm_set<u16>(st, WM_ST_KS_COUNT, 0);
  wm_set<u32>(st, WM_ST_KS_FLAG, 0);
  std::memset(st + WM_ST_KS_DATA, 0, WM_ST_KS_DATA_SIZE);
}

static void WMSP_RequestThread(void *) {
  for (;;) {
    OSMessage m = nullptr;
    OS_ReceiveMessage(&wmspW.q[3], &m, OS_MESSAGE_BLOCK);
    u8 *req = (u8 *)m;
    if (!req) return;
    const u16 id = (u16)(wm_get<u16>(req, 0) & 0x7FFF);
    if (id < WMSP_REQUEST_COUNT) {
      requestNo++;
      u8 *st = WMSP_Status();
      wm_set<u32>(st, WM_ST_BUSY, 1);
      wm_set<u16>(st, WM_ST_APIID, id);
      WmspRequestFuncTable[id](req);
      wm_set<u32>(WMSP_Status(), WM_ST_BUSY, 0);
    }
    wm_set<u16>(req, 0, (u16)(id | WM_CMD_FREE));
    __atomic_fetch_sub(&SIM_wmRequestsPending, 1, __ATOMIC_ACQ_REL);
  }
}

// Set by the request thread, filled by the network thread's MP cycle: under
// the result lock, which the cycle holds while it writes into the buffer.
static u8 *sMpRecvBuf;
static u32 sMpRecvSize;

void WMSP_SetMPRecvBuffer(void *buffer, u32 size) {
  std::lock_guard<std::recursive_mutex> g(s_resultMx);
  sMpRecvBuf = (u8 *)buffer;
  sMpRecvSize = buffer ? size : 0;
}

extern "C" {

void WM_sp_SIM_init(void) {
  s_started = true;
  wmspW.sparam = nullptr;
  wmspW.status = s_provisionalStatus;
  OS_InitMessageQueue(&wmspW.q[0], wmspW.q0, 2);
  OS_InitMessageQueue(&wmspW.q[1], wmspW.q1, 4);
  OS_InitMessageQueue(&wmspW.q[2], wmspW.q2, 4);
  OS_InitMessageQueue(&wmspW.q[3], wmspW.request, REQUEST_QUEUE);
  OS_CreateThreadDebug(&wmspRequestThread, WMSP_RequestThread, nullptr, s_requestStack + REQUEST_STACK, REQUEST_STACK,
                       0, "WMSP_RequestThread", __FILE__, __LINE__);
  OS_WakeupThreadDirect(&wmspRequestThread);
  PXI_SetFifoRecvCallback7(PXI_FIFO_TAG_WM, WmspPxiCallback);
}

void WmspPxiCallback(u32, u64 word, int err) {
  if (err) return;
  __atomic_fetch_add(&SIM_wmRequestsPending, 1, __ATOMIC_ACQ_REL);
  if (OS_SendMessage(&wmspW.q[3], (OSMessage)(uintptr_t)word, OS_MESSAGE_NOBLOCK)) return;
  __atomic_fetch_sub(&SIM_wmRequestsPending, 1, __ATOMIC_ACQ_REL);
  // The queue is full: refuse the request and hand its buffer back, or the
  // game side runs out of command buffers.
  u8 *req = (u8 *)(uintptr_t)word;
  if (!req) return;
  const u16 id = (u16)(wm_get<u16>(req, 0) & 0x7FFF);
  if (WMSP_SParam()) {
    if (id == WM_APIID_SET_MP_DATA) WMSP_PortSendResult(req, WM_ERRCODE_FIFO_ERROR, (u16)wm_get<u64>(req, 8 + 8 * 2), 0);
    else WMSP_Result(id, WM_ERRCODE_FIFO_ERROR, {});
  }
  wm_set<u16>(req, 0, (u16)(id | WM_CMD_FREE));
}

u8 *WMSP_GetBuffer4Callback2Wm9(void) {
  s_resultMx.lock();
  u8 *sp = WMSP_SParam();
  u8 *r = sp ? (u8 *)wm_ptr(sp, WM_SPARAM_RESULT) : nullptr;
  if (!r) {
    s_resultMx.unlock();
    return nullptr;
  }
  // A game side that no longer listens on tag 10 never clears the bit.
  while (__atomic_load_n(&WMi_SharedFlag, __ATOMIC_ACQUIRE) & WM_RESULT_BUSY) {
    if (!PXI_IsCallbackReady(PXI_FIFO_TAG_WM, PXI_PROC_ARM9)) break;
    SDL_Delay(0);
  }
  __atomic_fetch_or(&WMi_SharedFlag, (u16)WM_RESULT_BUSY, __ATOMIC_ACQ_REL);
  std::memset(r, 0, WM_RESULT_SIZE);
  return r;
}

void WMSP_ReturnResult2Wm9(void *record) {
  while (PXI_SendWordByFifo7(PXI_FIFO_TAG_WM, (u64)(uintptr_t)record, 0) != 0) SDL_Delay(1);
  s_resultMx.unlock();
}

void WMSP_Wait4Wm9(void) {
  std::lock_guard<std::recursive_mutex> g(s_resultMx);
  while ((__atomic_load_n(&WMi_SharedFlag, __ATOMIC_ACQUIRE) & WM_RESULT_BUSY) &&
         PXI_IsCallbackReady(PXI_FIFO_TAG_WM, PXI_PROC_ARM9))
    SDL_Delay(0);
}



// A child's packet as the one record of the parent's MP receive buffer (the
// layout WM_ReadMPData walks: count at 4, stride at 6, records from 10, each
// with its length at 0, the sender's AID at 4 and the data from 10), and the
// MP cycle notice that hands the buffer to the game.
static void ParentMPCycle(const SIM_NetIndication *ind) {
  std::lock_guard<std::recursive_mutex> g(s_resultMx);
  u8 *b = sMpRecvBuf;
  const u32 stride = 10 + ((ind->length + 1) & ~1u);
  if (!b || !ind->length || WMSP_State() != WM_STATE_MP_PARENT || 10 + stride > sMpRecvSize) return;
  // Taken first: the game has read the buffer of the previous cycle by then.
  u8 *res = WMSP_GetBuffer4Callback2Wm9();
  if (!res) return;
  std::memset(b, 0, 10 + stride);
  wm_set<u16>(b, 4, 1);
  wm_set<u16>(b, 6, (u16)stride);
  u8 *r = b + 10;
  wm_set<u16>(r, 0, (u16)ind->length);
  wm_set<u16>(r, 4, (u16)(ind->aid & 15));
  std::memcpy(r + 10, ind->data, ind->length);
  wm_set<u16>(res, 0, WM_APIID_START_MP);
  wm_set<u16>(res, 4, WM_STATECODE_MPEND_IND);
  wm_set<void *>(res, 8, b);
  WMSP_ReturnResult2Wm9(res);
}

void WMSP_Indicate(const SIM_NetIndication *ind) {
  // Held throughout: an end lets go of the game's status under this lock.
  std::lock_guard<std::recursive_mutex> g(s_resultMx);
  if (!ind || !WMSP_SParam()) return;
  u8 *st = WMSP_Status();
  switch (ind->kind) {
  case SIM_NET_IND_JOIN: {
    const u16 aid = ind->aid & 15, bit = (u16)(1u << aid);
    wm_set<u16>(st, WM_ST_CHILD_BITMAP, (u16)(wm_get<u16>(st, WM_ST_CHILD_BITMAP) | bit));
    wm_set<u16>(st, WM_ST_MP_READY_AIDS, (u16)(wm_get<u16>(st, WM_ST_MP_READY_AIDS) & ~bit));
    wm_set<u64>(st, WM_ST_JOIN_TICKS + 8 * aid, OS_GetTick() | 1);
    u8 *r = WMSP_GetBuffer4Callback2Wm9();
    if (!r) return;
    wm_set<u16>(r, 0, WM_APIID_START_PARENT);
    wm_set<u16>(r, 8, WM_STATECODE_CONNECTED);
    wm_set<u16>(r, 16, aid);
    if (ind->data) std::memcpy(r + 20, ind->data, 24);
    WMSP_PutSizes(r, 44, 46);
    WMSP_ReturnResult2Wm9(r);
    break;
  }
  case SIM_NET_IND_DEAUTH: {
    const u16 state = WMSP_State();
    if (state == WM_STATE_PARENT || state == WM_STATE_MP_PARENT) {
      u8 *r = WMSP_GetBuffer4Callback2Wm9();
      if (!r) return;
      wm_set<u16>(r, 0, WM_APIID_START_PARENT);
      wm_set<u16>(r, 8, WM_STATECODE_DISCONNECTED);
      wm_set<u16>(r, 16, (u16)(ind->aid & 15));
      WMSP_PutSizes(r, 44, 46);
      WMSP_ReturnResult2Wm9(r);
      break;
    }
    if (wm_get<u16>(st, WM_ST_CHILD_BITMAP) == 0) break;
    u8 *r = WMSP_GetBuffer4Callback2Wm9();
    if (!r) return;
    wm_set<u16>(r, 0, WM_APIID_START_CONNECT);
    wm_set<u16>(r, 8, WM_STATECODE_DISCONNECTED);
    wm_set<u16>(r, 10, wm_get<u16>(st, WM_ST_AID));
    WMSP_PutSizes(r, 22, 24);
    wm_set<u16>(st, WM_ST_CHILD_BITMAP, 0);
    wm_set<u16>(st, WM_ST_MP_READY_AIDS, 0);
    wm_set<u32>(st, WM_ST_BEACON_LOST0, 0);
    wm_set<u32>(st, WM_ST_BEACON_LOST1, 0);
    wm_set<u32>(st, WM_ST_BEACON_LOST2, 0);
    WMSP_ClearKeyData();
    WMSP_ResetSizeVars();
    wm_set<u16>(st, WM_ST_BEACON_IND, 0);
    WMSP_SetState(WM_STATE_CLASS1);
    WMSP_ReturnResult2Wm9(r);
    break;
  }
  case SIM_NET_IND_MP_DATA: {
    if (ind->length > WM_SIZE_MP_DATA_MAX) return;  // the link drops these; a 16-bit length would cut it
    u8 *r = WMSP_GetBuffer4Callback2Wm9();
    if (!r) return;
    wm_set<u16>(r, 0, WM_APIID_PORT_RECV);
    wm_set<u16>(r, WM_PN_STATE, WM_STATECODE_PORT_RECV);
    wm_set<u16>(r, WM_PN_PORT, ind->port);
    wm_set<const void *>(r, WM_PN_DATA, ind->data);
    wm_set<u16>(r, WM_PN_LENGTH, (u16)ind->length);
    wm_set<u16>(r, WM_PN_AID, ind->aid);
    wm_set<u16>(r, WM_PN_MY_AID, wm_get<u16>(st, WM_ST_AID));
    wm_set<u16>(r, WM_PN_SEQ, 0);
    WMSP_PutMaxSizes(r, WM_PN_SEND_MAX, WM_PN_RECV_MAX);
    WMSP_ReturnResult2Wm9(r);
    ParentMPCycle(ind);
    break;
  }
  default:
    SIM_handleAssertionFailureMsg(__FILE__, __LINE__, "WMSP_Indicate: unknown indication kind %u", ind->kind);
    break;
  }
}

// Called on the frame thread: it never waits. A beacon notice that finds
// the result buffer in use is left out; the next one comes ten frames on.
void WMSP_IndicateSendBeacon(void) {
  std::unique_lock<std::recursive_mutex> g(s_resultMx, std::try_to_lock);
  if (!g.owns_lock() || !WMSP_SParam()) return;
  if (__atomic_load_n(&WMi_SharedFlag, __ATOMIC_ACQUIRE) & WM_RESULT_BUSY) return;
  const u16 state = WMSP_State();
  if (!wm_get<u16>(WMSP_Status(), WM_ST_BEACON_IND) || (state != WM_STATE_PARENT && state != WM_STATE_MP_PARENT))
    return;
  WMSP_Result(WM_APIID_START_PARENT, WM_ERRCODE_SUCCESS, {{8, WM_STATECODE_BEACON_SENT}});
}

void SIM_WmStep(void) {
  if (!SIM_PxiWmHoldOn()) return;  // the first call only starts holding
  // The answers waited for below run under the game lock: a caller that
  // holds it gives it up for the step.
  const int depth = PORT_GameRelease();
  SIM_PxiDrain();
  u64 data[SIM_PXI_WM_HOLD];
  u32 err[SIM_PXI_WM_HOLD];
  const u32 n = SIM_PxiWmTakeHeld(data, err);
  for (u32 i = 0; i < n; i++)
    if (PXIFifoCallback cb = __atomic_load_n(&FifoRecvCallbackTable7[PXI_FIFO_TAG_WM], __ATOMIC_ACQUIRE))
      cb(PXI_FIFO_TAG_WM, data[i], (int)err[i]);
  const u64 start = SDL_GetTicks64();
  while ((__atomic_load_n(&SIM_wmRequestsPending, __ATOMIC_ACQUIRE) > 0 || SIM_PxiPendingToGame() > 0) &&
         SDL_GetTicks64() - start < STEP_WAIT_MS)
    SDL_Delay(0);
  PORT_GameReacquire(depth);
}

void WM_sp_init(WMSP_InitParam *param, const WMSP_Config *config) {
  if (!s_started) WM_sp_SIM_init();
  if (config) {
    const u32 p[6] = {config->requestPriority,    config->indicatePriority,    config->requestPriorityLow,
                      config->indicatePriorityLow, config->requestPriorityHigh, config->indicatePriorityHigh};
    std::memcpy(s_priorities, p, sizeof p);
    OS_SetThreadPriority(&wmspRequestThread, s_priorities[0]);
  }
  if (param) {
    param->requestQueue = &wmspW.q[3];
    param->indicateQueue = &wmspW.q[0];
  }
  // The indication thread record is never given a thread here: nothing on
  // this side indicates through a queue, so it is not woken.
}

static void SetPriorities(u32 request) {
  OS_DisableScheduler();
  OS_SetThreadPriority(&wmspRequestThread, s_priorities[request]);
  OS_EnableScheduler();
}
void WMSP_SetThreadPriorityLow(void) { SetPriorities(2); }
void WMSP_SetThreadPriorityHigh(void) { SetPriorities(4); }

s32 WMSP_CheckWLHeap(void) { return OS_CheckHeap(OS_ARENA_WRAM_SUBPRIV, -1); }

void *WMSP_GetSystemWork(void) { return &wmspW; }
u8 *WMSP_GetStatusStructure(void) { return WMSP_Status(); }
OS_Thread *WMSP_GetRequestThread(void) { return &wmspRequestThread; }
OS_Thread *WMSP_GetIndicateThread(void) { return &wmspIndicateThread; }

// ------------------------------------------------------------ utilities

u16 WMSP_GetAllowedChannel(u16 mask) {
  mask &= 0x1FFF;
  if (!mask) return 0;
  int lo = __builtin_ctz(mask), hi = 31 - __builtin_clz(mask);
  if (hi - lo <= 4) return (u16)(1u << lo);
  const int m = (lo + hi) / 2;
  int f = -1;
  for (int step = 0; step < hi - lo; step++) {
    const int c = m + ((step & 1) ? (step + 1) / 2 : -(step / 2));
    if (c >= 0 && c < 13 && (mask & (1u << c))) {
      f = c;
      break;
    }
  }
  if (f >= 0 && hi - f > 4 && f - lo > 4) return (u16)((1u << lo) | (1u << f) | (1u << hi));
  return (u16)((1u << lo) | (1u << hi));
}

void WMSP_AddRssiToRandomPool(u8 value) {
  const u16 p = wmspW.randomPool;
  wmspW.randomPool = (u16)((u16)(p << 1) ^ value ^ (p >> 15));
}

void WMSP_AddRssiToList(u8 value) {
  wmspW.rssi[wmspW.rssiIndex] = value;
  wmspW.rssiIndex = (wmspW.rssiIndex + 1) % 32;
  WMSP_AddRssiToRandomPool(value);
}

void WMSP_FillRssiIntoList(u8 value) {
  std::memset(wmspW.rssi, value, sizeof wmspW.rssi);
  wmspW.rssiIndex = 0;
}

u16 WMSP_GetLinkLevel(u32 value) {
  const u8 *sp = WMSP_SParam();
  const bool kind8 = sp && sp[(u32)WM_SPARAM_BSS + (u32)WM_BSS_GINFO + (u32)WM_GI_DEVICE] == 8;
  const u32 a = kind8 ? 22 : 8, b = kind8 ? 28 : 14, c = kind8 ? 34 : 20;
  return value < a ? 0 : value < b ? 1 : value < c ? 2 : 3;
}

u16 WMSP_GetAverageLinkLevel(void) {
  u32 sum = 0;
  for (u8 v : wmspW.rssi) sum += v;
  return WMSP_GetLinkLevel(sum >> 5);
}

u16 WMSP_GetRandomPoolForTest(void) { return wmspW.randomPool; }

int WMSP_CheckMacAddress(const u8 *address) {
  return address && std::memcmp(address, WMSP_Status() + WM_ST_MAC, 6) == 0;
}

const void *WMSP_GetKeyDataAdr(const void *recvBuf, u16 aid) {
  if (!recvBuf || aid > 15 || !(wm_get<u16>(WMSP_Status(), WM_ST_CHILD_BITMAP) & (1u << aid))) return nullptr;
  return WMi_FindMPRecord(recvBuf, aid);
}

void WMSP_CopyParentParam(void *gameInfo, const void *pp) {
  u8 *g = (u8 *)gameInfo;
  wm_set<u16>(g, WM_GI_MAGIC, 1);
  g[WM_GI_VERSION] = 1;
  g[WM_GI_DEVICE] = 0;
  std::memcpy(g + WM_GI_GGID, (const u8 *)pp + WM_PP_GGID, 4);
  std::memcpy(g + WM_GI_TGID, (const u8 *)pp + WM_PP_TGID, 2);
  u16 len;
  std::memcpy(&len, (const u8 *)pp + WM_PP_INFO_LEN, 2);
  if (len > WM_GAMEINFO_USER_MAX) len = WM_GAMEINFO_USER_MAX;
  g[WM_GI_USER_LEN] = (u8)len;
  u16 e, mb, ks;
  std::memcpy(&e, (const u8 *)pp + WM_PP_ENTRY, 2);
  std::memcpy(&mb, (const u8 *)pp + WM_PP_MB, 2);
  std::memcpy(&ks, (const u8 *)pp + WM_PP_KS, 2);
  g[WM_GI_ATTR] = (u8)(e + 2 * mb + 4 * ks);
  std::memcpy(g + WM_GI_PARENT_MAX, (const u8 *)pp + WM_PP_PARENT_MAX, 2);
  std::memcpy(g + WM_GI_CHILD_MAX, (const u8 *)pp + WM_PP_CHILD_MAX, 2);
  const void *info;
  std::memcpy(&info, (const u8 *)pp + WM_PP_INFO, sizeof info);
  if (info) std::memcpy(g + WM_GI_USER, info, (len + 1u) & ~1u);
}

void WmspError(u16 id, u16 detail1, u16 detail2) {
  WMSP_Result(id, WM_ERRCODE_FAILED, {{4, detail1}, {6, detail2}});
}

// Field by field: the link's thread reads these sizes while a request ends MP.
void WMSP_ResetSizeVars(void) {
  for (u32 off = 0; off < 16; off += 2) wm_set<u16>(WMSP_Status(), WM_ST_MP_PARENT_SIZE + off, 0);
}

static bool IsChild() { return wm_get<u16>(WMSP_Status(), WM_ST_AID) != 0; }

void WMSP_SetParentMaxSize(u16 size) {
  u8 *st = WMSP_Status();
  wm_set<u16>(st, WM_ST_MP_PARENT_SIZE, size);
  wm_set<u16>(st, WM_ST_MP_PARENT_MAX, size);
  const u16 v = (u16)(size + 4);
  wm_set<u16>(st, IsChild() ? WM_ST_MP_RECV_MAX : WM_ST_MP_SEND_MAX, v);
  wm_set<u16>(st, IsChild() ? WM_ST_MP_RECV_SIZE : WM_ST_MP_SEND_SIZE, v);
}

void WMSP_SetChildMaxSize(u16 size) {
  u8 *st = WMSP_Status();
  wm_set<u16>(st, WM_ST_MP_CHILD_MAX, size);
  wm_set<u16>(st, WM_ST_MP_CHILD_SIZE, size);
  const u16 v = (u16)(size + 2);
  wm_set<u16>(st, IsChild() ? WM_ST_MP_SEND_MAX : WM_ST_MP_RECV_MAX, v);
  wm_set<u16>(st, IsChild() ? WM_ST_MP_SEND_SIZE : WM_ST_MP_RECV_SIZE, v);
}

void WMSP_SetParentSize(u16 size) {
  u8 *st = WMSP_Status();
  wm_set<u16>(st, WM_ST_MP_PARENT_SIZE, size);
  wm_set<u16>(st, IsChild() ? WM_ST_MP_RECV_SIZE : WM_ST_MP_SEND_SIZE, (u16)(size + 4));
}

void WMSP_SetChildSize(u16 size) {
  u8 *st = WMSP_Status();
  wm_set<u16>(st, WM_ST_MP_CHILD_SIZE, size);
  wm_set<u16>(st, IsChild() ? WM_ST_MP_SEND_SIZE : WM_ST_MP_RECV_SIZE, (u16)(size + 2));
}

void *WMSP_GetInternalRequestBuf(void) {
  u8 *sp = WMSP_SParam();
  if (!sp) return nullptr;
  for (u32 i = 0; i < 32; i++) {
    u8 *r = sp + 220 + 16 * i;
    const u16 w = wm_get<u16>(r, 0);
    if (w & WM_CMD_FREE) {
      wm_set<u16>(r, 0, (u16)(w & 0x7FFF));
      return r;
    }
  }
  return nullptr;
}

}  // extern "C"

// The wireless manager's requests and result dispatch.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>

#include "base/machine_mem.h"
#include "os/os_reset.h"
#include "os/os_sync.h"
#include "os/os_system.h"
#include "pxi/pxi.h"
#include "wm/wm.h"
#include "wm/wm_private.h"

// Work-area fields of the interface.
enum : u32 {
  // Byte offsets into the work memory the caller gives WM_Init. The first four fields are pointers
  // to areas further inside that memory, and the tables hold 8-byte pointers.
  W_SPARAM = 0,
  W_STATUS = 8,
  W_SPARE = 24,
  W_RESULT = 32,
  W_DMA = 40,
  W_REDUCED = 42,
  // One callback per request id; the space up to 400 holds 44 of them.
  W_CALLBACKS = 48,
  W_IND_CALLBACK = 400,
  // Callbacks and arguments are parallel tables of 16 entries, both indexed by port as base + 8 *
  // port.
  W_PORT_CALLBACKS = 408,
  W_PORT_ARGS = 536,
  // Bitmap of connected peers by AID. On a child the parent is bit 0.
  W_CONNECTED = 664,
  W_AID = 668,
};

// Machine memory: a reset brings back the library as the snapshot held it.
QZ_MACHBSS static u32 wmInitialized;
// The caller's memory, borrowed from WM_Init until WM_Finish and not freed here.
QZ_MACHBSS static u8 *wm9buf;
// Command buffers circulate through this queue even while in use; the WM_CMD_FREE bit in a
// buffer's first word tells whether it may be filled.
QZ_MACHBSS static OS_MessageQueue bufMsgQ;
QZ_MACHBSS static OSMessage bufMsgArray[WM_CMD_BUFS];
QZ_MACHBSS static u8 fifoBuf[WM_CMD_BUFS][WM_CMD_SIZE] __attribute__((aligned(32)));
// One notice buffer reused by NotifyPorts for each port, so a callback must copy what it wants to
// keep.
QZ_MACHBSS static u8 cb_Port[WM_PORT_NOTICE_SIZE];
// Game info is copied here because the request carries only an address, and the caller's buffer
// may be gone by the time it is read.
QZ_MACHBSS static u8 tmpUserGameInfoBuf[128];
QZ_MACHBSS u16 WMi_SharedFlag;
// On the handheld a parent's MP frame comes again every frame, so a port
// whose receiver is set up a little after the first frame arrived (a child's
// data sharing starts once its MP has, after the connection) takes the next
// one. The host's link sends each packet once, and a parent's data sharing
// waits for that child's answer to it: the last packet no receiver took
// from the parent waits here for its port's receiver, until the connection
// is lost.
QZ_MACHBSS static u8 heldNotice[WM_PORT_NOTICE_SIZE];
QZ_MACHBSS static u8 heldData[WM_SIZE_MP_DATA_MAX];
// The two buffers above have meaning only while this is nonzero.
QZ_MACHBSS static u32 heldValid;

// Recursive because callbacks run with the lock held and call functions that take it again, such
// as WM_SetPortCallback or WM_Finish.
static std::recursive_mutex &Lock() {
  static std::recursive_mutex m;
  return m;
}

extern "C" {
void WMi_Lock(void) { Lock().lock(); }
void WMi_Unlock(void) { Lock().unlock(); }
}

u8 *WMi_Work(void) { return wmInitialized ? wm9buf : nullptr; }

u8 *WMi_Status(void) { return wmInitialized ? (u8 *)wm_ptr(wm9buf, W_STATUS) : nullptr; }

u16 WMi_State(void) {
  u8 *st = WMi_Status();
  return st ? wm_get<u16>(st, WM_ST_STATE) : 0;
}

// arg is written only for a valid port while initialised, so callers should set their variable to
// null first.
WMCallbackFunc WMi_PortCallback(u16 port, void **arg) {
  if (!wmInitialized || port >= WM_PORT_COUNT) return nullptr;
  if (arg) *arg = wm_ptr(wm9buf, W_PORT_ARGS + 8 * port);
  return (WMCallbackFunc)wm_ptr(wm9buf, W_PORT_CALLBACKS + 8 * port);
}

u16 WMi_CheckStates(std::initializer_list<u16> states) {
  if (!wmInitialized) return WM_ERRCODE_ILLEGAL_STATE;
  const u16 s = WMi_State();
  for (u16 x : states)
    if (x == s) return WM_ERRCODE_SUCCESS;
  return WM_ERRCODE_ILLEGAL_STATE;
}

// Clears just the busy bit in one atomic step, so a change made to the other bits at the same time
// is not lost.
static void ClearBusy() { __atomic_fetch_and(&WMi_SharedFlag, (u16)~WM_RESULT_BUSY, __ATOMIC_ACQ_REL); }

// Takes a free command buffer, or null.
static u8 *TakeBuffer() {
  OSMessage m;
  if (!OS_ReceiveMessage(&bufMsgQ, &m, OS_MESSAGE_NOBLOCK)) return nullptr;
  u8 *buf = (u8 *)m;
  // The queue keeps buffers in the order they were sent, so the head is the oldest. If it is still
  // busy it goes back to the front to keep that order, and the caller gets null.
  if (!(wm_get<u16>(buf, 0) & WM_CMD_FREE)) {
    OS_JamMessage(&bufMsgQ, m, OS_MESSAGE_NOBLOCK);
    return nullptr;
  }
  return buf;
}

// Hands a filled buffer to the radio side; it stays busy until handled.
static u16 SendBuffer(u8 *buf) {
  const s32 rc = PXI_SendWordByFifo(PXI_FIFO_TAG_WM, (u64)(uintptr_t)buf, 0);
  // After a failed send nobody will handle the buffer, so it is marked free at once.
  if (rc != 0) wm_set<u16>(buf, 0, (u16)(wm_get<u16>(buf, 0) | WM_CMD_FREE));
  // The buffer rejoins the queue whether or not the send worked; without this the pool would
  // shrink with each request.
  OS_SendMessage(&bufMsgQ, (OSMessage)buf, OS_MESSAGE_NOBLOCK);
  return rc == 0 ? WM_ERRCODE_OPERATING : WM_ERRCODE_FIFO_ERROR;
}

static u16 SendSlots(u16 id, std::initializer_list<u64> slots) {
  u8 *buf = TakeBuffer();
  if (!buf) return WM_ERRCODE_FIFO_ERROR;
  std::memset(buf, 0, WM_CMD_SIZE);
  // The first 8 bytes are the head with the id, and the values follow in 8-byte steps: the third
  // one lands at offset 24. Callers must keep the list within WM_CMD_SIZE.
  u32 off = 8;
  for (u64 v : slots) {
    std::memcpy(buf + off, &v, 8);
    off += 8;
  }
  wm_set<u16>(buf, 0, (u16)(id & 0x7FFF));
  return SendBuffer(buf);
}

u16 WMi_Request(u16 id, WMCallbackFunc callback, std::initializer_list<u64> slots) {
  // The callback is stored before sending because the result may arrive before this function
  // returns. There is one entry per id, so a second request with the same id replaces the first
  // one's callback.
  WMi_SetCallbackTable(id, callback);
  return SendSlots(id, slots);
}

u16 WMi_RequestRecord(u16 id, WMCallbackFunc callback, const void *record, u32 length) {
  WMi_SetCallbackTable(id, callback);
  return WMi_SendCommandDirect(record, length);
}

static u64 P(const void *p) { return (u64)(uintptr_t)p; }

// The notice every port callback gets when a connection changes.
static void NotifyPorts(const u8 *rec) {
  const u16 id = wm_get<u16>(rec, 0);
  u16 state, peer, own, reason, psize, csize;
  const u8 *mac, *ssid = nullptr;
  // On a parent the peer is the child named in the record and this side's AID is 0. In the other
  // branch this side is the child, and its peer is the parent, AID 0.
  if (id == WM_APIID_START_PARENT) {
    state = wm_get<u16>(rec, 8);
    peer = wm_get<u16>(rec, 16);
    own = 0;
    mac = rec + 10;
    ssid = rec + 20;
    reason = wm_get<u16>(rec, 18);
    psize = wm_get<u16>(rec, 44);
    csize = wm_get<u16>(rec, 46);
  } else {
    state = wm_get<u16>(rec, 8);
    peer = 0;
    own = wm_get<u16>(rec, 10);
    mac = rec + 16;
    reason = wm_get<u16>(rec, 12);
    psize = wm_get<u16>(rec, 22);
    csize = wm_get<u16>(rec, 24);
  }
  u32 connected = wm_get<u32>(wm9buf, W_CONNECTED);
  // State and AID are stored before the callbacks run, so WM_GetConnectedAIDs and WM_GetAID
  // already give the new values inside them.
  if (state == WM_STATECODE_CONNECTED) connected |= 1u << (peer & 15);
  else connected &= ~(1u << (peer & 15));
  wm_set<u32>(wm9buf, W_CONNECTED, connected);
  wm_set<u16>(wm9buf, W_AID, own);
  // A packet kept for a late receiver belongs to the old connection and must not reach a receiver
  // set up after it.
  if (state != WM_STATECODE_CONNECTED) heldValid = 0;
  u8 *n = cb_Port;
  std::memset(n, 0, sizeof cb_Port);
  wm_set<u16>(n, 0, WM_APIID_PORT_RECV);
  wm_set<u16>(n, WM_PN_STATE, state);
  wm_set<u16>(n, WM_PN_AID, peer);
  std::memcpy(n + WM_PN_MAC, mac, 6);
  wm_set<u16>(n, WM_PN_SEQ, 0xFFFF);
  wm_set<u16>(n, WM_PN_MY_AID, own);
  wm_set<u16>(n, WM_PN_CONNECTED, (u16)connected);
  if (ssid) std::memcpy(n + WM_PN_SSID, ssid, 24);
  wm_set<u16>(n, WM_PN_REASON, reason);
  // A child sends up to the child size and receives up to the parent size; for the parent the two
  // are swapped.
  wm_set<u16>(n, WM_PN_SEND_MAX, own != 0 ? csize : psize);
  wm_set<u16>(n, WM_PN_RECV_MAX, own != 0 ? psize : csize);
  for (u16 port = 0; port < WM_PORT_COUNT; port++) {
    WMCallbackFunc cb = (WMCallbackFunc)wm_ptr(wm9buf, W_PORT_CALLBACKS + 8 * port);
    if (!cb) continue;
    wm_set<u16>(n, WM_PN_PORT, port);
    wm_set<void *>(n, WM_PN_ARG, wm_ptr(wm9buf, W_PORT_ARGS + 8 * port));
    cb(n);
    // A callback may have called WM_Finish, which sets wm9buf to null, so the loop must not read
    // the tables again.
    if (!wmInitialized) return;
  }
}

extern "C" {

// Receives results and notices from the radio side; the word is the address of a record. The
// callbacks run with the lock held, and the record is given back after they return, so they must
// not keep its pointer.
void WmReceiveFifo(u32, u64 word, int err) {
  if (err) return;
  u8 *rec = (u8 *)(uintptr_t)word;
  if (!rec) return;
  WMi_Lock();
  // Read now because WM_Finish may clear wm9buf before the comparison at the end needs it.
  u8 *resultBuf = wmInitialized ? (u8 *)wm_ptr(wm9buf, W_RESULT) : nullptr;
  const u16 id = wm_get<u16>(rec, 0);
  const u16 code = wm_get<u16>(rec, 2);
  if (id == WM_APIID_INDICATION) {
    if (code == WM_ERRCODE_FATAL) OS_Terminate();
    else if (WMCallbackFunc cb = wmInitialized ? (WMCallbackFunc)wm_ptr(wm9buf, W_IND_CALLBACK) : nullptr) cb(rec);
  } else if (id == WM_APIID_PORT_RECV) {
    const u16 port = wm_get<u16>(rec, WM_PN_PORT);
    WMCallbackFunc cb = wmInitialized && port < WM_PORT_COUNT
                            ? (WMCallbackFunc)wm_ptr(wm9buf, W_PORT_CALLBACKS + 8 * port)
                            : nullptr;
    if (cb) {
      // The argument and the connected bitmap come from this side's tables, so they are filled in
      // just before the call.
      wm_set<void *>(rec, WM_PN_ARG, wm_ptr(wm9buf, W_PORT_ARGS + 8 * port));
      wm_set<u16>(rec, WM_PN_CONNECTED, (u16)wm_get<u32>(wm9buf, W_CONNECTED));
      cb(rec);
    } else if (wmInitialized && port < WM_PORT_COUNT && wm_get<u16>(rec, WM_PN_STATE) == WM_STATECODE_PORT_RECV &&
               wm_get<u16>(rec, WM_PN_AID) == 0) {
      const u16 length = wm_get<u16>(rec, WM_PN_LENGTH);
      const void *data = wm_ptr(rec, WM_PN_DATA);
      // Only the newest packet is kept. The old one is dropped even if the new one is too long to
      // store.
      heldValid = 0;
      if (length <= sizeof heldData && (data || length == 0)) {
        std::memcpy(heldNotice, rec, sizeof heldNotice);
        if (length) std::memcpy(heldData, data, length);
        heldValid = 1;
      }
    }
  } else if (id == WM_APIID_PORT_SEND) {
    // Send results arrive under their own id but are shown to the callback as
    // WM_APIID_SET_MP_DATA, the id of the request that caused them.
    wm_set<u16>(rec, 0, WM_APIID_SET_MP_DATA);
    // The callback comes from the record itself, where WM_SetMPDataToPortEx put it, and not from
    // the table by id.
    if (WMCallbackFunc cb = (WMCallbackFunc)wm_ptr(rec, WM_PS_CALLBACK)) cb(rec);
  } else if (id >= WM_API_COUNT) {
    std::printf("WM: result id %u is not handled\n", id);
  } else if (wmInitialized) {
    WMCallbackFunc cb = (WMCallbackFunc)wm_ptr(wm9buf, W_CALLBACKS + 8 * id);
    if (id == WM_APIID_END && code == WM_ERRCODE_SUCCESS) {
      // The library is shut down before the callback, so the callback can initialise it again. cb
      // was read first because the table is out of reach afterwards.
      WM_Finish();
      if (cb) cb(rec);
    } else {
      // The requester hears of the connection change first and the ports after it. wmInitialized
      // is tested again below because this callback may have ended the library.
      if (cb) cb(rec);
      const u16 state = wm_get<u16>(rec, 8);
      if (wmInitialized && (id == WM_APIID_START_PARENT || id == WM_APIID_START_CONNECT) &&
          (state == WM_STATECODE_CONNECTED || state == WM_STATECODE_DISCONNECTED ||
           state == WM_STATECODE_DISCONNECTED_FROM_MYSELF))
        NotifyPorts(rec);
    }
  }
  ClearBusy();
  // The result area in the work memory is not part of the buffer pool. Other records are marked
  // free, which lets TakeBuffer hand them out again.
  if (rec != resultBuf)
    wm_set<u16>(rec, 0, (u16)(wm_get<u16>(rec, 0) | WM_CMD_FREE));
  WMi_Unlock();
}

// Prepares the work memory and buffer pool without sending a request. The memory must be aligned
// to WM_ALIGN, hold WM_SYSTEM_BUF_SIZE bytes and stay in place until WM_Finish; its old contents
// are wiped.
u16 WM_Init(void *work, u16 dmaNo) {
  if (wmInitialized) return WM_ERRCODE_ILLEGAL_STATE;
  if (!work || ((uintptr_t)work & (WM_ALIGN - 1)) || dmaNo > 3) return WM_ERRCODE_INVALID_PARAM;
  PXI_Init();
  u8 *w = (u8 *)work;
  std::memset(w, 0, WM_SYSTEM_BUF_SIZE);
  wm_set<void *>(w, W_SPARAM, w + WM_WORK_SPARAM);
  wm_set<void *>(w, W_STATUS, w + WM_WORK_STATUS);
  wm_set<void *>(w, W_SPARE, w + WM_WORK_SPARE);
  wm_set<void *>(w, W_RESULT, w + WM_WORK_RESULT);
  ClearBusy();
  wm_set<u16>(w, W_DMA, dmaNo);
  wm_set<u16>(w, W_REDUCED, 0);
  OS_InitMessageQueue(&bufMsgQ, bufMsgArray, WM_CMD_BUFS);
  for (auto &b : fifoBuf) {
    std::memset(b, 0, sizeof b);
    // Each buffer starts out free; otherwise TakeBuffer would refuse the first one and no request
    // could be sent.
    wm_set<u16>(b, 0, WM_CMD_FREE);
    OS_SendMessage(&bufMsgQ, (OSMessage)b, OS_MESSAGE_NOBLOCK);
  }
  wm9buf = w;
  heldValid = 0;
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_WM, WmReceiveFifo);
  // Set last and with release order, so a thread that sees the flag through an acquiring read also
  // sees the finished work area.
  __atomic_store_n(&wmInitialized, 1u, __ATOMIC_RELEASE);
  return WM_ERRCODE_SUCCESS;
}

// Works only in the READY state and returns WM_ERRCODE_ILLEGAL_STATE otherwise. After a successful
// WM_End the result handler calls it, so the caller need not.
u16 WM_Finish(void) {
  WMi_Lock();
  u16 rc = WM_ERRCODE_ILLEGAL_STATE;
  if (wmInitialized && WMi_State() == WM_STATE_READY) {
    ClearBusy();
    PXI_SetFifoRecvCallback(PXI_FIFO_TAG_WM, nullptr);
    wm9buf = nullptr;
    heldValid = 0;
    __atomic_store_n(&wmInitialized, 0u, __ATOMIC_RELEASE);
    rc = WM_ERRCODE_SUCCESS;
  }
  WMi_Unlock();
  return rc;
}

u16 WM_SetIndCallback(WMCallbackFunc callback) {
  if (!wmInitialized) return WM_ERRCODE_ILLEGAL_STATE;
  WMi_Lock();
  wm_set<void *>(wm9buf, W_IND_CALLBACK, (void *)callback);
  WMi_Unlock();
  return WM_ERRCODE_SUCCESS;
}

// Registers a port receiver, or removes it when callback is null. A new receiver is called before
// this function returns, with the lock held, so whatever arg points to must be ready beforehand.
u16 WM_SetPortCallback(u16 port, WMCallbackFunc callback, void *arg) {
  if (!wmInitialized) return WM_ERRCODE_ILLEGAL_STATE;
  if (port >= WM_PORT_COUNT) return WM_ERRCODE_INVALID_PARAM;
  WMi_Lock();
  wm_set<void *>(wm9buf, W_PORT_CALLBACKS + 8 * port, (void *)callback);
  wm_set<void *>(wm9buf, W_PORT_ARGS + 8 * port, arg);
  if (callback) {
    u8 n[WM_PORT_NOTICE_SIZE] = {};
    wm_set<u16>(n, 0, WM_APIID_PORT_RECV);
    // The first notice tells the receiver the current AID and connected peers, so it need not wait
    // for the next change.
    wm_set<u16>(n, WM_PN_STATE, WM_STATECODE_PORT_INIT);
    wm_set<u16>(n, WM_PN_PORT, port);
    OS_GetMacAddress(n + WM_PN_MAC);
    wm_set<u16>(n, WM_PN_SEQ, 0xFFFF);
    wm_set<void *>(n, WM_PN_ARG, arg);
    wm_set<u16>(n, WM_PN_MY_AID, wm_get<u16>(wm9buf, W_AID));
    wm_set<u16>(n, WM_PN_CONNECTED, (u16)wm_get<u32>(wm9buf, W_CONNECTED));
    callback(n);
    if (heldValid && wm_get<u16>(heldNotice, WM_PN_PORT) == port) {
      // Cleared before the call so that a callback which registers the port again does not get the
      // same packet twice.
      heldValid = 0;
      std::memcpy(n, heldNotice, sizeof n);
      // The saved notice still points to the sender's buffer, which may have been reused, so it is
      // directed to the kept copy.
      wm_set<void *>(n, WM_PN_DATA, heldData);
      wm_set<void *>(n, WM_PN_ARG, arg);
      wm_set<u16>(n, WM_PN_CONNECTED, (u16)wm_get<u32>(wm9buf, W_CONNECTED));
      callback(n);
    }
  }
  WMi_Unlock();
  return WM_ERRCODE_SUCCESS;
}

// Copies WM_STATUS_SIZE bytes, and the caller's buffer must be that large.
u16 WM_ReadStatus(void *buffer) {
  if (!wmInitialized) return WM_ERRCODE_ILLEGAL_STATE;
  if (!buffer) return WM_ERRCODE_INVALID_PARAM;
  std::memcpy(buffer, WMi_Status(), WM_STATUS_SIZE);
  return WM_ERRCODE_SUCCESS;
}

void *WMi_GetStatusAddress(void) { return WMi_Status(); }
// Gives 0 for a parent, before a connection and when not initialised, so 0 alone does not prove
// that this side is a parent.
u16 WM_GetAID(void) { return wmInitialized ? wm_get<u16>(wm9buf, W_AID) : 0; }
u16 WM_GetConnectedAIDs(void) { return wmInitialized ? (u16)wm_get<u32>(wm9buf, W_CONNECTED) : 0; }
u16 WMi_GetMPReadyAIDs(void) { return wmInitialized ? wm_get<u16>(WMi_Status(), WM_ST_MP_READY_AIDS) : 0; }
u32 WMi_IsMP(void) { return wmInitialized ? wm_get<u32>(WMi_Status(), WM_ST_MP_FLAG) : 0; }
void *WMi_GetSystemWork(void) { return wm9buf; }
u16 WMi_CheckInitialized(void) { return wmInitialized ? WM_ERRCODE_SUCCESS : WM_ERRCODE_ILLEGAL_STATE; }

// Despite the name this does not ask for the IDLE state: it accepts any state but READY and STOP.
u16 WMi_CheckIdle(void) {
  if (!wmInitialized) return WM_ERRCODE_ILLEGAL_STATE;
  const u16 s = WMi_State();
  return s == WM_STATE_READY || s == WM_STATE_STOP ? WM_ERRCODE_ILLEGAL_STATE : WM_ERRCODE_SUCCESS;
}

u16 WMi_CheckState(u16 state) { return WMi_CheckStates({state}); }

u16 WMi_CheckStateEx(int count, ...) {
  if (!wmInitialized) return WM_ERRCODE_ILLEGAL_STATE;
  const u16 s = WMi_State();
  va_list ap;
  va_start(ap, count);
  u16 rc = WM_ERRCODE_ILLEGAL_STATE;
  for (int i = 0; i < count; i++)
    if ((u16)va_arg(ap, int) == s) rc = WM_ERRCODE_SUCCESS;
  va_end(ap);
  return rc;
}

void WMi_SetCallbackTable(u16 id, WMCallbackFunc callback) {
  // An id outside the table, or a call without work memory, is ignored without an error.
  if (id < WM_API_COUNT && wm9buf) wm_set<void *>(wm9buf, W_CALLBACKS + 8 * id, (void *)callback);
}

// Each argument is a u64 slot.
u16 WMi_SendCommand(u16 id, int count, ...) {
  u8 *buf = TakeBuffer();
  if (!buf) return WM_ERRCODE_FIFO_ERROR;
  std::memset(buf, 0, WM_CMD_SIZE);
  va_list ap;
  va_start(ap, count);
  // Values that would run past the end of the buffer are dropped. Callers must really pass 64-bit
  // values, because va_arg reads that type whatever was given.
  for (int i = 0; i < count && 8 + 8 * (i + 1) <= (int)WM_CMD_SIZE; i++) {
    const u64 v = va_arg(ap, u64);
    std::memcpy(buf + 8 + 8 * i, &v, 8);
  }
  va_end(ap);
  wm_set<u16>(buf, 0, (u16)(id & 0x7FFF));
  return SendBuffer(buf);
}

// The record already carries its id in the first word. Anything beyond WM_CMD_SIZE is cut off, and
// a shorter record is followed by zeros.
u16 WMi_SendCommandDirect(const void *record, u32 length) {
  u8 *buf = TakeBuffer();
  if (!buf) return WM_ERRCODE_FIFO_ERROR;
  std::memset(buf, 0, WM_CMD_SIZE);
  std::memcpy(buf, record, length < WM_CMD_SIZE ? length : WM_CMD_SIZE);
  wm_set<u16>(buf, 0, (u16)(wm_get<u16>(buf, 0) & 0x7FFF));
  return SendBuffer(buf);
}

// ------------------------------------------------------------------ requests

static u16 InitializeWith(void *work, WMCallbackFunc callback, u16 dmaNo, u64 last) {
  const u16 rc = WM_Init(work, dmaNo);
  if (rc != WM_ERRCODE_SUCCESS) return rc;
  u8 *w = wm9buf;
  return WMi_Request(WM_APIID_INITIALIZE, callback, {P(w + WM_WORK_SPARAM), P(w + WM_WORK_STATUS), P(w + WM_WORK_RESULT), last});
}

u16 WM_Initialize(void *work, WMCallbackFunc callback, u16 dmaNo) { return InitializeWith(work, callback, dmaNo, 0); }

u16 WM_InitializeForListening(void *work, WMCallbackFunc callback, u16 dmaNo, u16 flag) {
  // A nonzero flag is sent as 1 and zero as 3, while plain WM_Initialize sends 0, so the last slot
  // tells the three cases apart.
  return InitializeWith(work, callback, dmaNo, flag ? 1 : 3);
}

u16 WM_Reset(WMCallbackFunc callback) {
  if (u16 rc = WMi_CheckIdle()) return rc;
  return WMi_Request(WM_APIID_RESET, callback, {});
}

// Needs the IDLE state. The work memory stays in use until the result arrives, because WM_Finish
// runs only then.
u16 WM_End(WMCallbackFunc callback) {
  if (u16 rc = WMi_CheckStates({WM_STATE_IDLE})) return rc;
  return WMi_Request(WM_APIID_END, callback, {});
}

// Sends the same slots as InitializeWith, but for a library already initialised and in the READY
// state.
static u16 EnableWith(WMCallbackFunc callback, u64 last) {
  if (u16 rc = WMi_CheckStates({WM_STATE_READY})) return rc;
  u8 *w = wm9buf;
  return WMi_Request(WM_APIID_ENABLE, callback, {P(w + WM_WORK_SPARAM), P(w + WM_WORK_STATUS), P(w + WM_WORK_RESULT), last});
}

u16 WM_Enable(WMCallbackFunc callback) { return EnableWith(callback, 0); }
u16 WM_EnableForListening(WMCallbackFunc callback, u16 flag) { return EnableWith(callback, flag ? 1 : 3); }

u16 WM_Disable(WMCallbackFunc callback) {
  if (u16 rc = WMi_CheckStates({WM_STATE_STOP})) return rc;
  return WMi_Request(WM_APIID_DISABLE, callback, {});
}

u16 WM_PowerOn(WMCallbackFunc callback) {
  if (u16 rc = WMi_CheckStates({WM_STATE_STOP})) return rc;
  return WMi_Request(WM_APIID_POWER_ON, callback, {});
}

u16 WM_PowerOff(WMCallbackFunc callback) {
  if (u16 rc = WMi_CheckStates({WM_STATE_IDLE})) return rc;
  return WMi_Request(WM_APIID_POWER_OFF, callback, {});
}

// Checks the parent settings and sends their address, not a copy, so pp must stay unchanged until
// the request has been handled.
u16 WM_SetParentParameter(WMCallbackFunc callback, const void *pp) {
  if (u16 rc = WMi_CheckStates({WM_STATE_IDLE})) return rc;
  if (!pp) return WM_ERRCODE_INVALID_PARAM;
  // A user info length above zero needs a pointer to go with it; a length of zero may come with
  // null.
  if (wm_get<u16>(pp, WM_PP_INFO_LEN) > 0 && !wm_ptr(pp, WM_PP_INFO)) return WM_ERRCODE_INVALID_PARAM;
  const bool ks = wm_get<u16>(pp, WM_PP_KS) != 0;
  // With the KS word set, 42 bytes are added to the parent size and 6 to the child size before the
  // limit is tested, so the sizes a caller may ask for shrink by that much.
  if (wm_get<u16>(pp, WM_PP_PARENT_MAX) + (ks ? 42u : 0u) > WM_SIZE_MP_DATA_MAX) return WM_ERRCODE_INVALID_PARAM;
  if (wm_get<u16>(pp, WM_PP_CHILD_MAX) + (ks ? 6u : 0u) > WM_SIZE_MP_DATA_MAX) return WM_ERRCODE_INVALID_PARAM;
  return WMi_Request(WM_APIID_SET_P_PARAM, callback, {P(pp)});
}

u16 WMi_StartParentEx(WMCallbackFunc callback, u16 powerSave) {
  if (u16 rc = WMi_CheckStates({WM_STATE_IDLE})) return rc;
  WMi_Lock();
  // The AID and peers of an earlier connection are cleared before the request, so new connection
  // results start from an empty bitmap.
  wm_set<u16>(wm9buf, W_AID, 0);
  wm_set<u32>(wm9buf, W_CONNECTED, 0);
  WMi_Unlock();
  return WMi_Request(WM_APIID_START_PARENT, callback, {powerSave});
}

u16 WM_StartParent(WMCallbackFunc callback) { return WMi_StartParentEx(callback, 1); }

u16 WM_EndParent(WMCallbackFunc callback) {
  if (u16 rc = WMi_CheckStates({WM_STATE_PARENT})) return rc;
  return WMi_Request(WM_APIID_END_PARENT, callback, {});
}

u16 WM_StartScan(WMCallbackFunc callback, const void *param) {
  if (u16 rc = WMi_CheckStates({WM_STATE_IDLE, WM_STATE_CLASS1, WM_STATE_SCAN})) return rc;
  // The first field of param is the pointer to the buffer for the result; without it there is
  // nowhere to store what is found.
  if (!param || !wm_ptr(param, 0)) return WM_ERRCODE_INVALID_PARAM;
  const u16 channel = wm_get<u16>(param, 8);
  // Valid channels here are 1 to 14; 0 is refused.
  if (channel == 0 || channel > 14) return WM_ERRCODE_INVALID_PARAM;
  u8 r[24] = {};
  wm_set<u16>(r, 0, WM_APIID_START_SCAN);
  wm_set<u16>(r, 2, channel);
  wm_set<void *>(r, 8, wm_ptr(param, 0));
  wm_set<u16>(r, 16, wm_get<u16>(param, 10));
  // Copies the 6 bytes at offset 12 of param to the end of the 24-byte record.
  std::memcpy(r + 18, (const u8 *)param + 12, 6);
  return WMi_RequestRecord(WM_APIID_START_SCAN, callback, r, sizeof r);
}

u16 WM_StartScanEx(WMCallbackFunc callback, const void *param) {
  if (u16 rc = WMi_CheckStates({WM_STATE_IDLE, WM_STATE_CLASS1, WM_STATE_SCAN})) return rc;
  if (!param || !wm_ptr(param, 0)) return WM_ERRCODE_INVALID_PARAM;
  const u16 size = wm_get<u16>(param, 8), ssidLen = wm_get<u16>(param, 22), type = wm_get<u16>(param, 20);
  if (size > 1024 || ssidLen > 32 || type > 3) return WM_ERRCODE_INVALID_PARAM;
  // The length at offset 56 is checked only for types 2 and 3, though it is copied into the record
  // for the other types as well.
  if ((type == 2 || type == 3) && wm_get<u16>(param, 56) > 32) return WM_ERRCODE_INVALID_PARAM;
  u8 r[72] = {};
  wm_set<u16>(r, 0, WM_APIID_START_SCAN_EX);
  wm_set<u16>(r, 2, wm_get<u16>(param, 10));
  wm_set<void *>(r, 8, wm_ptr(param, 0));
  wm_set<u16>(r, 16, size);
  wm_set<u16>(r, 18, wm_get<u16>(param, 12));
  std::memcpy(r + 20, (const u8 *)param + 14, 6);
  wm_set<u16>(r, 26, type);
  wm_set<u16>(r, 28, ssidLen);
  // The full 32 bytes are copied whatever ssidLen says, so param must be readable that far.
  std::memcpy(r + 30, (const u8 *)param + 24, 32);
  wm_set<u16>(r, 62, wm_get<u16>(param, 56));
  return WMi_RequestRecord(WM_APIID_START_SCAN_EX, callback, r, sizeof r);
}

u16 WM_EndScan(WMCallbackFunc callback) {
  if (u16 rc = WMi_CheckStates({WM_STATE_SCAN})) return rc;
  return WMi_Request(WM_APIID_END_SCAN, callback, {});
}

u16 WM_StartConnectEx(WMCallbackFunc callback, const void *bssDesc, const u8 *ssid, u32 powerSave, u16 authMode) {
  if (u16 rc = WMi_CheckStates({WM_STATE_IDLE})) return rc;
  if (!bssDesc) return WM_ERRCODE_INVALID_PARAM;
  WMi_Lock();
  // Cleared under the lock before connecting, so that WM_GetAID gives 0 until NotifyPorts stores
  // the new AID.
  wm_set<u16>(wm9buf, W_AID, 0);
  wm_set<u32>(wm9buf, W_CONNECTED, 0);
  WMi_Unlock();
  u8 r[48] = {};
  wm_set<u16>(r, 0, WM_APIID_START_CONNECT);
  wm_set<const void *>(r, 8, bssDesc);
  // An SSID must supply 24 bytes. A null one leaves that part of the record zero.
  if (ssid) std::memcpy(r + 16, ssid, 24);
  wm_set<u32>(r, 40, powerSave);
  wm_set<u16>(r, 46, authMode);
  return WMi_RequestRecord(WM_APIID_START_CONNECT, callback, r, sizeof r);
}

// A parent names a connected child by AID 1 to 15, while a child must pass 0, which stands for its
// parent.
u16 WM_Disconnect(WMCallbackFunc callback, u16 aid) {
  if (u16 rc = WMi_CheckStates({WM_STATE_PARENT, WM_STATE_MP_PARENT, WM_STATE_CHILD, WM_STATE_MP_CHILD,
                                WM_STATE_DCF_CHILD}))
    return rc;
  const u16 s = WMi_State();
  if (s == WM_STATE_PARENT || s == WM_STATE_MP_PARENT) {
    if (aid < 1 || aid > 15) return WM_ERRCODE_INVALID_PARAM;
    if (!(wm_get<u16>(WMi_Status(), WM_ST_CHILD_BITMAP) & (1u << aid))) return WM_ERRCODE_NO_CHILD;
  } else if (aid != 0) {
    return WM_ERRCODE_INVALID_PARAM;
  }
  // The request takes a bitmap, so AID 3 is sent as 8 and a child's 0 as 1.
  return WMi_Request(WM_APIID_DISCONNECT, callback, {(u64)(1u << aid)});
}

u16 WM_DisconnectChildren(WMCallbackFunc callback, u16 bitmap) {
  if (u16 rc = WMi_CheckStates({WM_STATE_PARENT, WM_STATE_MP_PARENT})) return rc;
  // One requested child being connected is enough. Bit 0 is masked out because it stands for the
  // parent itself, and the bitmap is then sent as the caller gave it.
  if (!(bitmap & wm_get<u16>(WMi_Status(), WM_ST_CHILD_BITMAP) & ~1u)) return WM_ERRCODE_NO_CHILD;
  return WMi_Request(WM_APIID_DISCONNECT, callback, {bitmap});
}

u16 WM_SetWEPKey(WMCallbackFunc callback, u16 mode, const u16 *key) {
  if (u16 rc = WMi_CheckIdle()) return rc;
  // Mode 0 may come without a key; modes 1 to 3 need one. The key goes by address, so it must stay
  // in place until the request has been handled.
  if (mode > 3 || (mode != 0 && !key)) return WM_ERRCODE_INVALID_PARAM;
  return WMi_Request(WM_APIID_SET_WEPKEY, callback, {mode, P(key)});
}

u16 WM_SetWEPKeyEx(WMCallbackFunc callback, u16 mode, u16 keyId, const u8 *key) {
  if (u16 rc = WMi_CheckIdle()) return rc;
  if (mode > 3 || (mode != 0 && !key)) return WM_ERRCODE_INVALID_PARAM;
  return WMi_Request(WM_APIID_SET_WEPKEY_EX, callback, {mode, P(key), keyId});
}

u16 WM_SetGameInfo(WMCallbackFunc callback, const u16 *info, u16 size, u32 ggid, u16 tgid, u8 attr) {
  if (u16 rc = WMi_CheckStates({WM_STATE_PARENT, WM_STATE_MP_PARENT})) return rc;
  if (!info || size > WM_GAMEINFO_USER_MAX) return WM_ERRCODE_INVALID_PARAM;
  WMi_Lock();
  // The rest of the buffer is zeroed so that shorter info leaves nothing behind from an earlier
  // call. The calls share this one buffer, so wait for the callback before setting new info.
  std::memset(tmpUserGameInfoBuf, 0, sizeof tmpUserGameInfoBuf);
  std::memcpy(tmpUserGameInfoBuf, info, size);
  WMi_Unlock();
  return WMi_Request(WM_APIID_SET_GAMEINFO, callback, {P(tmpUserGameInfoBuf), size, ggid, tgid, (u64)attr});
}

u16 WM_SetBeaconIndication(WMCallbackFunc callback, u16 flag) {
  if (u16 rc = WMi_CheckIdle()) return rc;
  if (flag > 1) return WM_ERRCODE_INVALID_PARAM;
  return WMi_Request(WM_APIID_SET_BEACON_IND, callback, {flag});
}

// Passes the four times on as given, without a range check.
u16 WM_SetLifeTime(WMCallbackFunc callback, u16 frameLife, u16 camLife, u16 mpLife, u16 keepAlive) {
  if (u16 rc = WMi_CheckIdle()) return rc;
  return WMi_Request(WM_APIID_SET_LIFETIME, callback, {frameLife, camLife, mpLife, keepAlive});
}

u16 WM_MeasureChannel(WMCallbackFunc callback, u16 mode, u16 threshold, u16 channel, u16 time) {
  if (u16 rc = WMi_CheckStates({WM_STATE_IDLE})) return rc;
  // This request packs its values as u16 words from offset 2, so it is built as a record and not
  // from 8-byte slots.
  u8 r[10] = {};
  wm_set<u16>(r, 0, WM_APIID_MEASURE_CHANNEL);
  wm_set<u16>(r, 2, mode);
  wm_set<u16>(r, 4, threshold);
  wm_set<u16>(r, 6, channel);
  wm_set<u16>(r, 8, time);
  return WMi_RequestRecord(WM_APIID_MEASURE_CHANNEL, callback, r, sizeof r);
}

u16 WM_InitWirelessCounter(WMCallbackFunc callback) {
  if (u16 rc = WMi_CheckIdle()) return rc;
  return WMi_Request(WM_APIID_INIT_W_COUNTER, callback, {});
}

u16 WM_GetWirelessCounter(WMCallbackFunc callback) {
  if (u16 rc = WMi_CheckIdle()) return rc;
  return WMi_Request(WM_APIID_GET_W_COUNTER, callback, {});
}

// Only a parent can change this, whether or not MP is running.
u16 WM_SetEntry(WMCallbackFunc callback, u16 flag) {
  if (u16 rc = WMi_CheckStates({WM_STATE_PARENT, WM_STATE_MP_PARENT})) return rc;
  return WMi_Request(WM_APIID_SET_ENTRY, callback, {flag});
}

u16 WMi_SetBeaconPeriod(WMCallbackFunc callback, u16 period) {
  if (u16 rc = WMi_CheckStates({WM_STATE_PARENT, WM_STATE_MP_PARENT})) return rc;
  return WMi_Request(WM_APIID_SET_BEACON_PERIOD, callback, {period});
}

// Accepted only in the DCF_CHILD state; a child in MP gets WM_ERRCODE_ILLEGAL_STATE.
u16 WM_SetPowerSaveMode(WMCallbackFunc callback, u16 flag) {
  if (u16 rc = WMi_CheckStates({WM_STATE_DCF_CHILD})) return rc;
  return WMi_Request(WM_APIID_SET_PS_MODE, callback, {flag});
}

}  // extern "C"

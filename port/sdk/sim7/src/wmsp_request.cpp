// The radio side's request handlers, one per request id.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "host/host_services.h"
#include "sim7/wmsp.h"
#include "wmsp_private.h"
#include "wm/wm.h"

// Each handler takes the raw request buffer that the request thread passes it by id through
// WmspRequestFuncTable, and reads its arguments from 64-bit slots starting at byte 8 or, in some
// requests, from packed fields. It checks the state kept in the status block, updates that block
// and the network link, and answers with a result. An initialise or enable request has to come
// first, because results have nowhere to go until it supplies the game's areas. The thread marks
// the request free once the handler returns, so nothing may keep a pointer into it.
static u64 Slot(const u8 *req, u32 i) { return wm_get<u64>(req, 8 + 8 * i); }
static void *SlotPtr(const u8 *req, u32 i) { return (void *)(uintptr_t)Slot(req, i); }
static u8 *St() { return WMSP_Status(); }

static void Done(u16 id, u16 code = WM_ERRCODE_SUCCESS) { WMSP_Result(id, code, {}); }

// A request that moves from one state to another, or is refused.
static void Move(u16 id, u16 from, u16 to) {
  if (WMSP_State() != from) return Done(id, WM_ERRCODE_ILLEGAL_STATE);
  WMSP_SetState(to);
  Done(id);
}

// A request without its areas (a buffer a reset cleared) is not answered:
// there is nowhere to answer.
static bool TakeGameAreas(u8 *req) {
  u8 *sp = (u8 *)SlotPtr(req, 0), *st = (u8 *)SlotPtr(req, 1);
  void *result = SlotPtr(req, 2);
  if (!sp || !st || !result) return false;
  WMSP_SetGameAreas(sp, st, result);
  return true;
}

static void WMSP_Initialize(u8 *req) {
  if (!TakeGameAreas(req)) return;
  // Written after the areas are taken, so the state lands in the game's status block and not in
  // the provisional one.
  WMSP_SetState(WM_STATE_IDLE);
  Done(WM_APIID_INITIALIZE);
}

static void WMSP_Reset(u8 *) {
  // Dropped first: the setter takes the result lock, so an MP cycle on the network thread either
  // finishes before this or finds no buffer. Reset is accepted in any state.
  WMSP_SetMPRecvBuffer(nullptr, 0);
  WMSP_SetState(WM_STATE_IDLE);
  wm_set<u16>(St(), WM_ST_MP_PHASE, 0);
  wm_set<u32>(St(), WM_ST_MP_FLAG, 0);
  wm_set<u16>(St(), WM_ST_BEACON_IND, 0);
  SIM_Net_SetMPState(SIM_NET_MP_OFF);
  Done(WM_APIID_RESET);
}

static void WMSP_End(u8 *) {
  if (WMSP_State() != WM_STATE_IDLE) return Done(WM_APIID_END, WM_ERRCODE_ILLEGAL_STATE);
  // Both states are written before WMSP_EndResult, which copies the status into this side's own
  // block and then lets the game's go. READY is therefore what later requests see.
  WMSP_SetState(WM_STATE_STOP);
  WMSP_SetState(WM_STATE_READY);
  WMSP_EndResult();
}

// Takes the areas again, so it can follow an end that let them go. It stops at STOP, the state
// WMSP_PowerOn needs to reach IDLE, whereas WMSP_Initialize goes to IDLE directly.
static void WMSP_Enable(u8 *req) {
  if (!TakeGameAreas(req)) return;
  WMSP_SetState(WM_STATE_STOP);
  Done(WM_APIID_ENABLE);
}

static void WMSP_Disable(u8 *) { Move(WM_APIID_DISABLE, WM_STATE_STOP, WM_STATE_READY); }
static void WMSP_PowerOn(u8 *) { Move(WM_APIID_POWER_ON, WM_STATE_STOP, WM_STATE_IDLE); }
static void WMSP_PowerOff(u8 *) { Move(WM_APIID_POWER_OFF, WM_STATE_IDLE, WM_STATE_STOP); }

// A null parameter block changes nothing and is still answered with success.
static void WMSP_SetParentParam(u8 *req) {
  const u8 *pp = (const u8 *)SlotPtr(req, 0);
  if (pp) {
    // Kept in the status because WMSP_SetGameInfo later takes the parent and child maximum sizes
    // from this copy.
    std::memcpy(St() + WM_ST_PPARAM, pp, WM_PARENT_PARAM_SIZE);
    // One flag per bit, from bit 0: entry, MB, KS, CS. Entry and KS set with the others clear
    // gives 1 | 4 = 5.
    const u8 attr = (u8)((wm_get<u16>(pp, WM_PP_ENTRY) & 1) | (wm_get<u16>(pp, WM_PP_MB) & 1) << 1 |
                         (wm_get<u16>(pp, WM_PP_KS) & 1) << 2 | (wm_get<u16>(pp, WM_PP_CS) & 1) << 3);
    SIM_Net_SetBeaconParams(attr, wm_get<u16>(pp, WM_PP_PARENT_MAX), wm_get<u16>(pp, WM_PP_CHILD_MAX));
    SIM_Net_SetGameInfo(wm_get<u32>(pp, WM_PP_GGID), wm_get<u16>(pp, WM_PP_TGID), wm_ptr(pp, WM_PP_INFO),
                        wm_get<u16>(pp, WM_PP_INFO_LEN));
  }
  Done(WM_APIID_SET_P_PARAM);
}

static void WMSP_StartParent(u8 *) {
  if (WMSP_State() != WM_STATE_IDLE)
    return WMSP_Result(WM_APIID_START_PARENT, WM_ERRCODE_ILLEGAL_STATE, {{8, WM_STATECODE_PARENT_START}});
  u8 *st = St();
  wm_set<u16>(st, WM_ST_MODE, 1);
  // AID 0 marks this side as the parent: the size helpers and WMSP_SetMPData choose their
  // direction by whether it is zero.
  wm_set<u16>(st, WM_ST_AID, 0);
  wm_set<u16>(st, WM_ST_CHILD_BITMAP, 0);
  wm_set<u16>(st, WM_ST_MP_READY_AIDS, 0);
  SIM_Net_SetMPState(SIM_NET_MP_PARENT);
  WMSP_SetState(WM_STATE_PARENT);
  // A non-null buffer comes back zeroed and with the result lock held. Only WMSP_ReturnResult2Wm9
  // releases that lock, so no path may leave between the two calls.
  if (u8 *r = WMSP_GetBuffer4Callback2Wm9()) {
    wm_set<u16>(r, 0, WM_APIID_START_PARENT);
    wm_set<u16>(r, 8, WM_STATECODE_PARENT_START);
    WMSP_PutSizes(r, 44, 46);
    WMSP_ReturnResult2Wm9(r);
  }
  // Raised after the start result has gone out, because WMSP_IndicateSendBeacon sends its notices
  // only while this flag is set.
  wm_set<u16>(st, WM_ST_BEACON_IND, 1);
}

static void WMSP_EndParent(u8 *) {
  // MP_PARENT is refused too: WMSP_EndMP has to bring the state back to PARENT first.
  if (WMSP_State() != WM_STATE_PARENT) return Done(WM_APIID_END_PARENT, WM_ERRCODE_ILLEGAL_STATE);
  WMSP_SetState(WM_STATE_IDLE);
  WMSP_ClearKeyData();
  WMSP_ResetSizeVars();
  wm_set<u16>(St(), WM_ST_BEACON_IND, 0);
  SIM_Net_SetMPState(SIM_NET_MP_OFF);
  Done(WM_APIID_END_PARENT);
}

// Every parent the link knows, into a buffer that can hold them all; of
// those, only the one a BSSID filter names (one whose first 16 bits are not
// 0xFFFF), as a radio told to listen for one parent hears no other. A child
// sent to join one parent otherwise takes another parent's beacon for it
// when more than two consoles are about.
static int ScanAll(u8 (&all)[SIM_NET_MAX_PLAYERS][WM_BSS_DESC_SIZE], const u8 *bssid) {
  std::memset(all, 0, sizeof all);
  const int found = SIM_Net_Scan(all);
  // A negative count, a failed scan, becomes 0, and a count above the table's size is cut to it.
  const int n = found < 0 ? 0 : found > (int)SIM_NET_MAX_PLAYERS ? (int)SIM_NET_MAX_PLAYERS : found;
  if (bssid[0] == 0xFF && bssid[1] == 0xFF) return n;
  int kept = 0;
  for (int i = 0; i < n; i++) {
    if (std::memcmp(all[i] + WM_BSS_BSSID, bssid, 6) != 0) continue;
    // Matches are packed to the front in place. If only entry 2 of 3 matches, it is copied to
    // entry 0 and 1 is returned. Since kept never passes i, no entry is overwritten before it is
    // compared.
    if (kept != i) std::memcpy(all[kept], all[i], WM_BSS_DESC_SIZE);
    kept++;
  }
  return kept;
}

// SCAN is an accepted state, so scans can be repeated without ending the previous one. This
// request is packed: channel at 2, buffer pointer at 8, BSSID filter at 18.
static void WMSP_StartScan(u8 *req) {
  const u16 s = WMSP_State();
  if (s != WM_STATE_IDLE && s != WM_STATE_CLASS1 && s != WM_STATE_SCAN)
    return WMSP_Result(WM_APIID_START_SCAN, WM_ERRCODE_ILLEGAL_STATE, {{8, WM_STATECODE_PARENT_NOT_FOUND}});
  u8 *st = St();
  u8 *buf = (u8 *)wm_ptr(req, 8);
  const u16 channel = wm_get<u16>(req, 2);
  wm_set<void *>(st, WM_ST_SCAN_BUF, buf);
  wm_set<u16>(st, WM_ST_SCAN_CHANNEL, channel);
  u8 bssid[6];
  std::memcpy(bssid, req + 18, 6);
  // A filter starting FF FF must be left alone: clearing its low bit would give FE FF, which
  // ScanAll would take for one parent's address. A first byte of 03 becomes 02.
  if ((bssid[0] != 0xFF || bssid[1] != 0xFF) && (bssid[0] & 1)) {
    std::printf("[ARM7] WM_StartScan: assigned Bssid is MulticastAddress. LSB is cleared.\n");
    bssid[0] &= 0xFE;
  }
  wm_set<u16>(st, WM_ST_MODE, 2);
  WMSP_SetState(WM_STATE_SCAN);
  // Static storage keeps the table off the request thread's 4096-byte stack.
  static u8 all[SIM_NET_MAX_PLAYERS][WM_BSS_DESC_SIZE];
  const int n = ScanAll(all, bssid);
  // This scan reports one parent, the first kept. WMSP_StartScanEx can return several.
  if (n > 0 && buf) std::memcpy(buf, all[0], WM_BSS_DESC_SIZE);
  SDL_Delay(1);
  // Without a buffer the answer is "not found", even if the link heard a parent.
  if (n == 0 || !buf)
    return WMSP_Result(WM_APIID_START_SCAN, WM_ERRCODE_SUCCESS,
                       {{8, WM_STATECODE_PARENT_NOT_FOUND}, {16, channel}, {18, 0}});
  const u8 *d = all[0];
  u8 *r = WMSP_GetBuffer4Callback2Wm9();
  if (!r) return;
  wm_set<u16>(r, 0, WM_APIID_START_SCAN);
  wm_set<u16>(r, 8, WM_STATECODE_PARENT_FOUND);
  wm_set<u16>(r, 54, wm_get<u16>(d, WM_BSS_GINFO_LEN));
  std::memcpy(r + 60, d + WM_BSS_GINFO + WM_GI_GGID, 4);
  std::memcpy(r + 64, d + WM_BSS_GINFO + WM_GI_TGID, 2);
  r[67] = d[WM_BSS_GINFO + WM_GI_ATTR];
  WMSP_ReturnResult2Wm9(r);
}

static void WMSP_EndScan(u8 *) {
  const u16 s = WMSP_State();
  if (s != WM_STATE_SCAN && s != WM_STATE_IDLE) return Done(WM_APIID_END_SCAN, WM_ERRCODE_ILLEGAL_STATE);
  WMSP_SetState(WM_STATE_IDLE);
  Done(WM_APIID_END_SCAN);
}

static void ConnectResult(u16 code, u16 state) { WMSP_Result(WM_APIID_START_CONNECT, code, {{8, state}}); }

// A join that succeeds is answered twice: CONNECT_START before the link is asked, then CONNECTED
// with the AID. A refusal after the first answer arrives as a second CONNECT_START carrying
// NO_ENTRY.
static void WMSP_StartConnectEx(u8 *req) {
  if (WMSP_State() != WM_STATE_IDLE) return ConnectResult(WM_ERRCODE_ILLEGAL_STATE, WM_STATECODE_CONNECT_START);
  const u8 *desc = (const u8 *)wm_ptr(req, 8);
  u8 *sp = WMSP_SParam();
  if (!desc || !sp) return ConnectResult(WM_ERRCODE_INVALID_PARAM, WM_STATECODE_CONNECT_START);
  // The checks and the join below use this copy, and WMSP_GetLinkLevel later reads the device byte
  // from it.
  std::memcpy(sp + WM_SPARAM_BSS, desc, WM_BSS_DESC_SIZE);
  const u8 *bss = sp + WM_SPARAM_BSS;
  // Attribute bit 0 is the entry flag: 0x0A is refused and 0x0B goes on. Game info shorter than 16
  // bytes skips the test.
  if (wm_get<u16>(bss, WM_BSS_GINFO_LEN) >= 16 && !(bss[WM_BSS_GINFO + WM_GI_ATTR] & 1))
    return ConnectResult(WM_ERRCODE_NO_ENTRY, WM_STATECODE_CONNECT_START);
  ConnectResult(WM_ERRCODE_SUCCESS, WM_STATECODE_CONNECT_START);
  // An unanswered join is a refused entry, not a child with AID 0.
  if (!SIM_Net_JoinMP(bss + WM_BSS_BSSID, req + 16))
    return ConnectResult(WM_ERRCODE_NO_ENTRY, WM_STATECODE_CONNECT_START);
  u8 *st = St();
  wm_set<u16>(st, WM_ST_AID, SIM_Net_GetAID());
  // Bit 0 stands for the parent, whose AID is 0. WMSP_SetMPData masks a child's destination of 1
  // with this bitmap, so without the bit nothing would be sent.
  wm_set<u16>(st, WM_ST_CHILD_BITMAP, 1);
  wm_set<u16>(st, WM_ST_MP_READY_AIDS, 1);
  WMSP_SetState(WM_STATE_CHILD);
  wm_set<u16>(st, WM_ST_CHILD_DONE, 1);
  wm_set<u16>(st, WM_ST_BEACON_IND, 1);
  u8 *r = WMSP_GetBuffer4Callback2Wm9();
  if (!r) return;
  wm_set<u16>(r, 0, WM_APIID_START_CONNECT);
  wm_set<u16>(r, 8, WM_STATECODE_CONNECTED);
  wm_set<u16>(r, 10, wm_get<u16>(st, WM_ST_AID));
  std::memcpy(r + 16, st + WM_ST_PARENT_MAC, 6);
  WMSP_PutSizes(r, 22, 24);
  WMSP_ReturnResult2Wm9(r);
}

static void WMSP_Disconnect(u8 *req) {
  const u16 bitmap = (u16)Slot(req, 0);
  u16 disconnected = 0;
  SIM_Net_DisconnectMP(bitmap, &disconnected);
  const u16 s = WMSP_State();
  // Only a child falls back to IDLE. A parent keeps its state, as other children may still be
  // connected.
  if (s == WM_STATE_CHILD || s == WM_STATE_MP_CHILD) WMSP_SetState(WM_STATE_IDLE);
  WMSP_Result(WM_APIID_DISCONNECT, WM_ERRCODE_SUCCESS, {{8, bitmap}, {10, disconnected}});
}

static void WMSP_StartMP(u8 *req) {
  const u16 s = WMSP_State();
  if (s == WM_STATE_CHILD) {
    WMSP_SetState(WM_STATE_MP_CHILD);
    SIM_Net_SetMPState(SIM_NET_MP_CHILD);
  } else if (s == WM_STATE_PARENT) {
    WMSP_SetState(WM_STATE_MP_PARENT);
    // A parent that reads its children's frames from the MP receive buffer
    // (download play) gets them there as well as on their ports.
    WMSP_SetMPRecvBuffer(SlotPtr(req, 0), 2 * wm_get<u32>(req, 16));
  }
  // WMSP_SetMPData answers ILLEGAL_STATE while this flag is 0.
  wm_set<u32>(St(), WM_ST_MP_FLAG, 1);
  // The state code of an MP start sits at offset 4, not at 8 as in the scan and connect results.
  WMSP_Result(WM_APIID_START_MP, WM_ERRCODE_SUCCESS, {{4, WM_STATECODE_MP_START}});
}

// The port-send answer to an MP data request: its own callback is in the
// request, so a refusal reaches the sender the same way a send does.
void WMSP_PortSendResult(const u8 *req, u16 code, u16 dest, u16 length) {
  u8 *r = WMSP_GetBuffer4Callback2Wm9();
  if (!r) return;
  wm_set<u16>(r, 0, WM_APIID_PORT_SEND);
  wm_set<u16>(r, 2, code);
  wm_set<u16>(r, WM_PS_STATE, WM_STATECODE_PORT_SEND);
  // Slots of the MP data request: 0 data, 1 length, 2 destination bitmap, 3 port, 5 callback, 6
  // its argument.
  wm_set<u16>(r, WM_PS_PORT, (u16)Slot(req, 3));
  wm_set<u16>(r, WM_PS_DEST, dest);
  wm_set<const void *>(r, WM_PS_DATA, SlotPtr(req, 0));
  wm_set<u16>(r, WM_PS_LENGTH, length);
  wm_set<u16>(r, WM_PS_SEQ, 0xFFFF);
  wm_set<u64>(r, WM_PS_CALLBACK, Slot(req, 5));
  wm_set<u64>(r, WM_PS_ARG, Slot(req, 6));
  WMSP_PutMaxSizes(r, WM_PS_SEND_MAX, WM_PS_RECV_MAX);
  WMSP_ReturnResult2Wm9(r);
}

static void WMSP_SetMPData(u8 *req) {
  u8 *st = St();
  const void *data = SlotPtr(req, 0);
  // A length past what an MP packet holds is refused whole, not cut to 16 bits.
  const u64 asked = Slot(req, 1);
  const u16 length = asked > WM_SIZE_MP_DATA_MAX ? 0 : (u16)asked, port = (u16)Slot(req, 3);
  // A child can only send to the parent, so the bitmap it asked for is replaced by 1.
  const u16 dest = wm_get<u16>(st, WM_ST_AID) != 0 ? 1 : (u16)Slot(req, 2);
  u16 code = WM_ERRCODE_ILLEGAL_STATE;
  // Tested before the MP flag, so an oversized packet gets INVALID_PARAM even when MP is off. Its
  // answer carries length 0.
  if (asked > WM_SIZE_MP_DATA_MAX) {
    code = WM_ERRCODE_INVALID_PARAM;
  } else if (wm_get<u32>(st, WM_ST_MP_FLAG) != 0) {
    code = WM_ERRCODE_SUCCESS;
    // Limits the send to connected peers: destination 0x0006 with bitmap 0x0002 goes to AID 1
    // alone. If nobody is left, nothing is sent and the answer is still success. The answer
    // reports the destination before this masking.
    const u16 to = (u16)(dest & wm_get<u16>(st, WM_ST_CHILD_BITMAP));
    if (to && !SIM_Net_SendMPData(to, (u8)port, data, length)) std::printf("SIM_Net_SendMPData failed!\n");
  }
  WMSP_PortSendResult(req, code, dest, length);
}

static void WMSP_EndMP(u8 *) {
  const u16 s = WMSP_State();
  if (s != WM_STATE_MP_PARENT && s != WM_STATE_MP_CHILD) return Done(WM_APIID_END_MP, WM_ERRCODE_ILLEGAL_STATE);
  WMSP_SetMPRecvBuffer(nullptr, 0);
  // Goes back to the state WMSP_StartMP came from, so the connection outlives MP. It relies on s,
  // read before the change.
  WMSP_SetState(s == WM_STATE_MP_CHILD ? WM_STATE_CHILD : WM_STATE_PARENT);
  wm_set<u16>(St(), WM_ST_MP_PHASE, 0);
  wm_set<u32>(St(), WM_ST_MP_FLAG, 0);
  SIM_Net_SetMPState(SIM_NET_MP_OFF);
  Done(WM_APIID_END_MP);
}

static void WMSP_SetGameInfo(u8 *req) {
  u8 *st = St();
  const void *info = SlotPtr(req, 0);
  const u16 length = (u16)Slot(req, 1), tgid = (u16)Slot(req, 3);
  const u32 ggid = (u32)Slot(req, 2);
  const u8 attr = (u8)Slot(req, 4);
  wm_set<const void *>(st, WM_ST_PP_INFO, info);
  wm_set<u16>(st, WM_ST_PP_INFO_LEN, length);
  wm_set<u32>(st, WM_ST_PP_GGID, ggid);
  wm_set<u16>(st, WM_ST_PP_TGID, tgid);
  // Undoes the packing in WMSP_SetParentParam: 0x0A gives entry 0, MB 1, KS 0, CS 1.
  wm_set<u16>(st, WM_ST_PP_ENTRY, attr & 1);
  wm_set<u16>(st, WM_ST_PP_MB, (attr >> 1) & 1);
  wm_set<u16>(st, WM_ST_PP_KS, (attr >> 2) & 1);
  wm_set<u16>(st, WM_ST_PP_CS, (attr >> 3) & 1);
  // The request carries no maximum sizes, so they come from the stored parent parameters.
  SIM_Net_SetBeaconParams(attr, wm_get<u16>(st + WM_ST_PPARAM, WM_PP_PARENT_MAX),
                          wm_get<u16>(st + WM_ST_PPARAM, WM_PP_CHILD_MAX));
  SIM_Net_SetGameInfo(ggid, tgid, info, length);
  Done(WM_APIID_SET_GAMEINFO);
}

static void WMSP_MeasureChannel(u8 *req) {
  if (WMSP_State() != WM_STATE_IDLE) return Done(WM_APIID_MEASURE_CHANNEL, WM_ERRCODE_ILLEGAL_STATE);
  SDL_Delay(1);
  // Nothing is measured: the answer repeats the u16 at request offset 6 and adds a fixed 0.
  WMSP_Result(WM_APIID_MEASURE_CHANNEL, WM_ERRCODE_SUCCESS, {{8, wm_get<u16>(req, 6)}, {10, 0}});
}

static void WMSP_StartScanEx(u8 *req) {
  u8 *st = St();
  u8 *buf = (u8 *)wm_ptr(req, 8);
  // Counts whole descriptors only: space for three and a half gives 3. A null buffer gives 0,
  // which also keeps the copy and the extra entry below from touching it.
  const u32 room = buf ? wm_get<u16>(req, 16) / WM_BSS_DESC_SIZE : 0;
  wm_set<void *>(st, WM_ST_SCAN_BUF, buf);
  static u8 all[SIM_NET_MAX_PLAYERS][WM_BSS_DESC_SIZE];
  u32 n = (u32)ScanAll(all, req + 20);
  if (n > room) n = room;
  if (n) std::memcpy(buf, all, (size_t)n * WM_BSS_DESC_SIZE);
  // A spare slot receives one made-up access point after the real parents: with room for 4 and 2
  // parents heard, it is entry 2 and the count becomes 3.
  if (n < room) {
    // Cleared first: what the buffer held there is an earlier scan's parent,
    // which would come back as a beacon (and a join) of a parent not heard.
    u8 *ap = buf + (size_t)n * WM_BSS_DESC_SIZE;
    std::memset(ap, 0, WM_BSS_DESC_SIZE);
    wm_set<u16>(ap, WM_BSS_SSID_LEN, 5);
    std::memcpy(ap + WM_BSS_SSID, "SimAP", 5);
    n++;
  }
  SDL_Delay(1);
  WMSP_SetState(WM_STATE_SCAN);
  u8 *r = WMSP_GetBuffer4Callback2Wm9();
  if (!r) return;
  wm_set<u16>(r, 0, WM_APIID_START_SCAN_EX);
  // The code is PARENT_FOUND even when the count at offset 14 is 0, so the count is what tells.
  wm_set<u16>(r, 8, WM_STATECODE_PARENT_FOUND);
  wm_set<u16>(r, 14, (u16)n);
  wm_set<void *>(r, 16, buf);
  WMSP_ReturnResult2Wm9(r);
}

// Sends no result. The request thread still frees the buffer and lowers the pending count
// afterwards.
static void WmspRequestFuncDummy(u8 *req) {
  std::printf("ARM7: Dummy request %u\n", (unsigned)(wm_get<u16>(req, 0) & 0x7FFF));
}

#define D WmspRequestFuncDummy
// The position is the request id, so entries must stay in id order and unused ids need the dummy.
// The request thread checks only that the id is below the count before calling, so a null entry
// would be called.
const WmspRequestFunc WmspRequestFuncTable[WMSP_REQUEST_COUNT] = {
    WMSP_Initialize, WMSP_Reset, WMSP_End, WMSP_Enable, WMSP_Disable, WMSP_PowerOn, WMSP_PowerOff,
    WMSP_SetParentParam, WMSP_StartParent, WMSP_EndParent, WMSP_StartScan, WMSP_EndScan, WMSP_StartConnectEx,
    WMSP_Disconnect, WMSP_StartMP, WMSP_SetMPData, WMSP_EndMP,
    D, D, D, D, D, D, D,  // 17 to 23
    WMSP_SetGameInfo,
    D, D, D, D, D,  // 25 to 29
    WMSP_MeasureChannel,
    D, D, D, D, D, D, D,  // 31 to 37
    WMSP_StartScanEx,
    D, D, D, D, D, D, D,  // 39 to 45
};
#undef D

// The radio side of the wireless manager: it stands in for the wireless
// firmware. Requests arrive on link tag 10 and run one at a time on
// "WMSP_RequestThread"; what the network link receives comes back as
// indications. Results go through the game's one result buffer.
#pragma once
#include "base/qz_types.h"

struct OS_Thread;
struct OS_MessageQueue;

// What the radio side and the network link share: the link's player list,
// which bounds a scan, and the MP states of SIM_Net_SetMPState
// (host/host_services.h).
enum : u32 {
  SIM_NET_MAX_PLAYERS = 16,
  SIM_NET_MP_OFF = 0,
  SIM_NET_MP_PARENT = 1,
  SIM_NET_MP_CHILD = 2,
};

// What the network link hands the radio side.
enum : u32 {
  SIM_NET_IND_JOIN = 0,
  SIM_NET_IND_DEAUTH = 2,
  SIM_NET_IND_MP_DATA = 3,
  WMSP_REQUEST_COUNT = 46,
};
struct SIM_NetIndication {
  u32 kind;
  u16 aid;
  u8 port;
  u8 pad;
  const void *data;  // join: the 24-byte SSID; MP data: the payload
  u32 length;
  u32 pad2;
};
static_assert(sizeof(SIM_NetIndication) == 24);

extern "C" {
// Requests taken in and not yet finished.
extern int SIM_wmRequestsPending;

// Start-up, once, from main.
void WM_sp_SIM_init(void);
// The radio side's receive callback of tag 10.
void WmspPxiCallback(u32 tag, u64 word, int err);
// Called on the network link's thread.
void WMSP_Indicate(const SIM_NetIndication *ind);
void WMSP_IndicateSendBeacon(void);
// Take the result buffer (held until it is sent) and send it.
u8 *WMSP_GetBuffer4Callback2Wm9(void);
void WMSP_ReturnResult2Wm9(void *record);
// The per-frame step under the bench clock: every request made during the
// frame is answered before it returns. A caller holding the game lock gives
// it up for the step, since those answers run under it.
void SIM_WmStep(void);

void *WMSP_GetSystemWork(void);
u8 *WMSP_GetStatusStructure(void);
OS_Thread *WMSP_GetRequestThread(void);
OS_Thread *WMSP_GetIndicateThread(void);

// Utility routines of the radio side.
u16 WMSP_GetAllowedChannel(u16 mask);
void WMSP_AddRssiToList(u8 value);
void WMSP_AddRssiToRandomPool(u8 value);
void WMSP_FillRssiIntoList(u8 value);
u16 WMSP_GetAverageLinkLevel(void);
u16 WMSP_GetLinkLevel(u32 value);
int WMSP_CheckMacAddress(const u8 *address);
const void *WMSP_GetKeyDataAdr(const void *recvBuf, u16 aid);
void WMSP_CopyParentParam(void *gameInfo, const void *parentParam);
void WmspError(u16 id, u16 detail1, u16 detail2);
void WMSP_ResetSizeVars(void);
void WMSP_SetParentMaxSize(u16 size);
void WMSP_SetChildMaxSize(u16 size);
void WMSP_SetParentSize(u16 size);
void WMSP_SetChildSize(u16 size);
void *WMSP_GetInternalRequestBuf(void);
void WMSP_Wait4Wm9(void);
// The start-up with a configuration, which the host does not use: the
// radio side as WM_sp_SIM_init starts it, the request thread at the
// configuration's priority; the request queue's and the indication queue's
// addresses are written back into the parameter record.
struct WMSP_InitParam {
  OS_MessageQueue *requestQueue;
  OS_MessageQueue *indicateQueue;
};
struct WMSP_Config {
  u32 requestPriority, indicatePriority;            // at start
  u32 requestPriorityLow, indicatePriorityLow;      // WMSP_SetThreadPriorityLow
  u32 requestPriorityHigh, indicatePriorityHigh;    // WMSP_SetThreadPriorityHigh
};
void WM_sp_init(WMSP_InitParam *param, const WMSP_Config *config);
void WMSP_SetThreadPriorityLow(void);
void WMSP_SetThreadPriorityHigh(void);
// The radio side's heap checked (OS_CheckHeap over the second processor's
// private work RAM and its current heap): its free bytes, or -1.
s32 WMSP_CheckWLHeap(void);
// Tests only: the random pool the link levels feed.
u16 WMSP_GetRandomPoolForTest(void);
}

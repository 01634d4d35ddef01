// The wireless helper: the wireless manager's asynchronous requests driven as
// one state machine that callers poll once a frame.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// The numbering skips 6, and the two failure states and the fatal one sit above the working ones.
// Compare with named states rather than assuming an unbroken range.
enum : s32 {
  WH_SYSSTATE_STOP = 0,
  WH_SYSSTATE_IDLE = 1,
  WH_SYSSTATE_SCANNING = 2,
  WH_SYSSTATE_BUSY = 3,
  WH_SYSSTATE_CONNECTED = 4,
  WH_SYSSTATE_DATASHARING = 5,
  WH_SYSSTATE_MEASURECHANNEL = 7,
  WH_SYSSTATE_CONNECT_FAIL = 8,
  WH_SYSSTATE_ERROR = 9,
  WH_SYSSTATE_FATAL = 10,
};

// The value 3 is not used, and WH_CONNECTMODE_KS_PARENT has no child counterpart, so adding 1 to a
// parent mode does not give a child mode in general.
enum : u16 {
  WH_CONNECTMODE_MP_PARENT = 0,
  WH_CONNECTMODE_MP_CHILD = 1,
  WH_CONNECTMODE_KS_PARENT = 2,
  WH_CONNECTMODE_DS_PARENT = 4,
  WH_CONNECTMODE_DS_CHILD = 5,
};

// These are WH_GetLastError values, a different set from the states: fatal is 25 here but 10 as a
// state.
enum : s32 {
  WH_ERRCODE_NO_RADIO = 3,
  WH_ERRCODE_DISCONNECTED = 20,
  WH_ERRCODE_NOT_ALLOWED_CHANNEL = 22,
  WH_ERRCODE_MEASURE_FAILED = 24,
  WH_ERRCODE_FATAL = 25,
};

// The scan buffer is not a whole number of descriptions: five of 192 bytes take 960, leaving 64
// over.
enum : u32 { WH_BSS_DESC_SIZE = 192, WH_SCAN_BUF_SIZE = 1024, WH_MP_PORT = 14, WH_DS_PORT = 13 };

typedef void (*WHCompletionFunc)(BOOL ok);
typedef void (*WHReceiver)(u16 aid, const void *data, u16 size, void *arg);
typedef BOOL (*WHJudgeFunc)(u16 aid);
typedef void (*WHConnectFunc)(u16 aid, u16 bit);
typedef void (*WHScanInfoFunc)(const void *desc, void *work, u16 linkLevel, u32 index);
typedef BOOL (*WHScanFunc)(const void *desc);
typedef void (*WHSentFunc)(BOOL ok);

BOOL WH_Initialize(HeapID heap, WHCompletionFunc callback, BOOL listening);
void WH_Release(void);
void WH_SetGgid(u32 ggid);
void WH_SetUserGameInfo(const void *data, u16 length);
BOOL WH_SetGameInfo(const void *data, u16 length, u32 ggid, u16 tgid);
void WH_SetReceiver(WHReceiver fn);
void WH_SetScanFilter(WHJudgeFunc fn);
void WH_SetConnectCallback(WHConnectFunc fn);
void WH_SetScanInfoCallback(WHScanInfoFunc fn);
void WH_SetScanCallback(WHScanFunc fn);
void WH_SetScanTime(u16 frames);
void WH_SetScanPaused(BOOL paused);
void WH_SetScanTarget(u16 channel, const u8 *address);

s32 WH_GetSystemState(void);
s32 WH_GetLastError(void);
u16 WH_GetAid(void);
u16 WH_GetBitmap(void);
u16 WH_GetBeaconCount(void);
u16 WH_GetMeasureChannel(void);
void *WH_GetSharedDataAdr(u16 aid);

// The return value only tells whether the request was taken up. The work goes on asynchronously,
// so poll WH_GetSystemState before reading WH_GetMeasureChannel.
BOOL WH_StartMeasureChannel(void);
BOOL WH_ParentConnect(u16 mode, u16 tgid, u16 channel, u16 maxChildren);
BOOL WH_StartScan(WHScanFunc callback, const u8 *target, u16 channel);
BOOL WH_ChildConnectAuto(u16 mode, const u8 *target, u16 channel);
BOOL WH_EndScan(void);
void WH_UpdateScan(void);
BOOL WH_SendData(const void *data, u16 size, WHSentFunc sent);
BOOL WH_StepDS(const void *own);
BOOL WH_Finalize(void);
void WH_Reset(void);
// Ending is asynchronous too: keep the state machine's surroundings alive until the callback has
// been called.
BOOL WH_End(WHCompletionFunc callback);

} // namespace QZ_NS

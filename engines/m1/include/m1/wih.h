// The local wireless helper: the wireless manager's requests and callbacks
// turned into one system state that the wireless pipe polls once a frame.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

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

enum : u16 {
  WH_CONNECTMODE_MP_PARENT = 0,
  WH_CONNECTMODE_MP_CHILD = 1,
  WH_CONNECTMODE_KS_PARENT = 2,
  WH_CONNECTMODE_DS_PARENT = 4,
  WH_CONNECTMODE_DS_CHILD = 5,
};

enum : s32 {
  WH_ERRCODE_NO_RADIO = 3,
  WH_ERRCODE_DISCONNECTED = 20,
  WH_ERRCODE_NOT_ALLOWED_CHANNEL = 22,
  WH_ERRCODE_NOMORE_CHANNEL = 24,
  WH_ERRCODE_FATAL = 25,
};

enum : u32 { WH_BSS_DESC_SIZE = 192, WH_SCAN_BUF_SIZE = 1024, WH_MP_PORT = 14, WH_DS_PORT = 13 };

typedef void (*WHEndFunc)(BOOL ok);
typedef void (*WHReceiver)(u16 aid, const void *data, u16 size);
// Judges a child that joins: the manager's notice and the net system's work.
typedef BOOL (*WHJudgeFunc)(void *notice, void *work);
typedef void (*WHConnectFunc)(u16 aid, u16 bit);
typedef void (*WHScanInfoFunc)(const void *desc, void *work, u16 linkLevel);
typedef BOOL (*WHScanFunc)(const void *desc);
typedef void (*WHSentFunc)(BOOL ok);

BOOL WH_Initialize(HeapID heap, WHEndFunc callback, BOOL listening);
void WH_Release(void);
BOOL WH_End(WHEndFunc callback);
BOOL WH_Reset(void);
BOOL WH_Finalize(void);

void WH_SetGgid(u32 ggid);
void WH_SetUserGameInfo(const void *data, u16 length);
BOOL WH_StartMeasureChannel(void);
u16 WH_GetMeasureChannel(void);
u16 WH_ChooseChannel(u16 bitmap);
BOOL WH_ParentConnect(u16 mode, u16 tgid, u16 channel, u16 maxEntries);
void WH_SetConnectFilter(WHJudgeFunc fn);
BOOL WH_SetGameInfo(const void *data, u16 length, u32 ggid, u16 tgid);
u16 WH_GetBeaconCount(void);

BOOL WH_StartScan(WHScanFunc scanFn, const u8 *macFilter, u16 channel);
BOOL WH_ChildConnectAuto(u16 mode, const u8 *macFilter, u16 channel);
void WH_SetScanTarget(u16 channel, const u8 *mac);
void WH_SetScanCallback(WHScanFunc fn);
void WH_SetScanInfoCallback(WHScanInfoFunc fn);
void WH_SetScanInterval(u16 frames);
void WH_SetScanPaused(BOOL paused);
BOOL WH_EndScan(void);
void WH_UpdateScan(void);
// The checks a heard parent passes before the scan function sees it.
BOOL WH_CheckBssDesc(const void *desc);

void WH_SetConnectCallback(WHConnectFunc fn);
void WH_SetReceiver(WHReceiver fn);
BOOL WH_SendData(const void *data, u16 size, WHSentFunc doneFn);
void *WH_GetSharedDataAdr(u16 aid);
BOOL WH_StepDS(const void *data);
s32 WH_GetSystemState(void);
s32 WH_GetLastError(void);
u16 WH_GetBitmap(void);
u16 WH_GetAid(void);

// What the helper calls of the access-point helper.
void WihXnc_OnParentNotFound(void);
void WihXnc_SetBestLinkLevel(u16 level);
u16 WihXnc_GetLinkLevel(void);
// The beacon scanner's status bits for the friend list; 0 without a scanner.
u32 WihXnc_GetStatus(const void *friendList);

} // namespace QZ_NS

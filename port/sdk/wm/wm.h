// The wireless manager, game side. Every call that needs the radio writes a
// request into a command buffer and sends its address on link tag 10; the
// radio side (sim7/wmsp.h) answers through the one result buffer, and the
// callbacks run on "PXI7to9", under the game lock, as the interrupts they
// are on the handheld. Shared records are byte layouts: they are read
// and written through wm_get/wm_set at their fixed offsets.
#pragma once
#include <cstddef>
#include <cstring>

#include "base/qz_types.h"

typedef void (*WMCallbackFunc)(void *arg);

enum : u32 {
  WM_SYSTEM_BUF_SIZE = 7680,
  WM_ALIGN = 32,
  WM_API_COUNT = 44,
  WM_PORT_COUNT = 16,
  WM_CMD_BUFS = 10,
  WM_CMD_SIZE = 512,
  WM_STATUS_SIZE = 2600,
  WM_RESULT_SIZE = 512,
  WM_PORT_NOTICE_SIZE = 88,
  WM_BSS_DESC_SIZE = 192,
  WM_GAMEINFO_USER_MAX = 112,
  WM_PARENT_PARAM_SIZE = 64,
  WM_SIZE_MP_DATA_MAX = 512,
  WM_DS_INFO_SIZE = 2080,
  WM_DS_SET_SIZE = 512,
  WM_OTHER_ELEMENTS_SIZE = 264,

  // Areas of the work.
  WM_WORK_SPARAM = 1024,
  WM_WORK_STATUS = 2560,
  WM_WORK_SPARE = 6656,
  WM_WORK_RESULT = 7168,

  // Where the radio side keeps its pointers and the joined parent's
  // descriptor in the radio parameter area.
  WM_SPARAM_STATUS = 0,
  WM_SPARAM_RESULT = 16,
  WM_SPARAM_BSS = 28,

  // The result-buffer busy bit of the flag word shared by both sides.
  WM_RESULT_BUSY = 1,
  WM_CMD_FREE = 0x8000,
};

// Result codes.
enum : u16 {
  WM_ERRCODE_SUCCESS = 0,
  WM_ERRCODE_FAILED = 1,
  WM_ERRCODE_OPERATING = 2,
  WM_ERRCODE_ILLEGAL_STATE = 3,
  WM_ERRCODE_NO_DATASET = 5,
  WM_ERRCODE_INVALID_PARAM = 6,
  WM_ERRCODE_NO_CHILD = 7,
  WM_ERRCODE_FIFO_ERROR = 8,
  WM_ERRCODE_SEND_QUEUE_FULL = 10,
  WM_ERRCODE_NO_ENTRY = 11,
  WM_ERRCODE_FATAL = 19,
};

// Radio states (status offset 0).
enum : u16 {
  WM_STATE_READY = 0,
  WM_STATE_STOP = 1,
  WM_STATE_IDLE = 2,
  WM_STATE_CLASS1 = 3,
  WM_STATE_SCAN = 5,
  WM_STATE_PARENT = 7,
  WM_STATE_CHILD = 8,
  WM_STATE_MP_PARENT = 9,
  WM_STATE_MP_CHILD = 10,
  WM_STATE_DCF_CHILD = 11,
};

// Notice states carried in results.
enum : u16 {
  WM_STATECODE_PARENT_START = 0,
  WM_STATECODE_BEACON_SENT = 2,
  WM_STATECODE_PARENT_NOT_FOUND = 4,
  WM_STATECODE_PARENT_FOUND = 5,
  WM_STATECODE_CONNECT_START = 6,
  WM_STATECODE_CONNECTED = 7,
  WM_STATECODE_DISCONNECTED = 9,
  WM_STATECODE_MP_START = 10,
  WM_STATECODE_MPEND_IND = 11,
  WM_STATECODE_MP_IND = 12,
  WM_STATECODE_PORT_SEND = 20,
  WM_STATECODE_PORT_RECV = 21,
  WM_STATECODE_PORT_INIT = 25,
  WM_STATECODE_DISCONNECTED_FROM_MYSELF = 26,
};

// Request ids, and the result ids above them.
enum : u16 {
  WM_APIID_INITIALIZE = 0,
  WM_APIID_RESET = 1,
  WM_APIID_END = 2,
  WM_APIID_ENABLE = 3,
  WM_APIID_DISABLE = 4,
  WM_APIID_POWER_ON = 5,
  WM_APIID_POWER_OFF = 6,
  WM_APIID_SET_P_PARAM = 7,
  WM_APIID_START_PARENT = 8,
  WM_APIID_END_PARENT = 9,
  WM_APIID_START_SCAN = 10,
  WM_APIID_END_SCAN = 11,
  WM_APIID_START_CONNECT = 12,
  WM_APIID_DISCONNECT = 13,
  WM_APIID_START_MP = 14,
  WM_APIID_SET_MP_DATA = 15,
  WM_APIID_END_MP = 16,
  WM_APIID_SET_WEPKEY = 20,
  WM_APIID_SET_GAMEINFO = 24,
  WM_APIID_SET_BEACON_IND = 25,
  WM_APIID_SET_LIFETIME = 29,
  WM_APIID_MEASURE_CHANNEL = 30,
  WM_APIID_INIT_W_COUNTER = 31,
  WM_APIID_GET_W_COUNTER = 32,
  WM_APIID_SET_ENTRY = 33,
  WM_APIID_SET_MP_PARAMETER = 35,
  WM_APIID_SET_BEACON_PERIOD = 36,
  WM_APIID_START_SCAN_EX = 38,
  WM_APIID_SET_WEPKEY_EX = 39,
  WM_APIID_SET_PS_MODE = 40,
  WM_APIID_INDICATION = 128,
  WM_APIID_PORT_SEND = 129,
  WM_APIID_PORT_RECV = 130,
};

// Offsets of the status block (WM_Status).
enum : u32 {
  WM_ST_STATE = 0,
  WM_ST_APIID = 2,
  WM_ST_BUSY = 4,
  WM_ST_MP_FLAG = 12,
  WM_ST_BEACON_LOST0 = 16,
  WM_ST_BEACON_LOST1 = 20,
  WM_ST_BEACON_LOST2 = 28,
  WM_ST_MP_PARENT_SIZE = 48,
  WM_ST_MP_CHILD_SIZE = 50,
  WM_ST_MP_PARENT_MAX = 52,
  WM_ST_MP_CHILD_MAX = 54,
  WM_ST_MP_SEND_SIZE = 56,
  WM_ST_MP_RECV_SIZE = 58,
  WM_ST_MP_SEND_MAX = 60,
  WM_ST_MP_RECV_MAX = 62,
  WM_ST_MP_RECV_BUF_SIZE = 114,
  WM_ST_MP_SEND_DATA = 136,
  WM_ST_MP_READY_AIDS = 150,
  WM_ST_MP_PHASE = 154,
  WM_ST_MP_IGNORE_SIZE = 172,
  WM_ST_LINK_LEVEL = 220,
  WM_ST_BEACON_IND = 226,
  WM_ST_CHILD_DONE = 230,
  WM_ST_MAC = 256,
  WM_ST_MODE = 262,
  WM_ST_PPARAM = 264,
  WM_ST_PP_INFO = 264,
  WM_ST_PP_INFO_LEN = 272,
  WM_ST_PP_GGID = 276,
  WM_ST_PP_TGID = 280,
  WM_ST_PP_ENTRY = 282,
  WM_ST_PP_MAX_ENTRY = 284,
  WM_ST_PP_MB = 286,
  WM_ST_PP_KS = 288,
  WM_ST_PP_CS = 290,
  WM_ST_CHILD_BITMAP = 426,
  WM_ST_SCAN_BUF = 432,
  WM_ST_AID = 440,
  WM_ST_PARENT_MAC = 442,
  WM_ST_SCAN_CHANNEL = 448,
  WM_ST_KS_COUNT = 454,
  WM_ST_KS_FLAG = 456,
  WM_ST_KS_DATA = 460,
  WM_ST_KS_DATA_SIZE = 80,
  WM_ST_SEND_QUEUE = 808,
  WM_ST_READY_QUEUE = 2372,
  WM_ST_JOIN_TICKS = 2448,
};

// Offsets of the parent parameters (WM_ParentParam).
enum : u32 {
  WM_PP_INFO = 0,
  WM_PP_INFO_LEN = 8,
  WM_PP_GGID = 12,
  WM_PP_TGID = 16,
  WM_PP_ENTRY = 18,
  WM_PP_MAX_ENTRY = 20,
  WM_PP_MB = 22,
  WM_PP_KS = 24,
  WM_PP_CS = 26,
  WM_PP_BEACON_PERIOD = 28,
  WM_PP_CHANNEL = 54,
  WM_PP_PARENT_MAX = 56,
  WM_PP_CHILD_MAX = 58,
};

// Offsets of a BSS descriptor (WM_BssDesc) and its game information.
enum : u32 {
  WM_BSS_LENGTH = 0,
  WM_BSS_BSSID = 4,
  WM_BSS_SSID_LEN = 10,
  WM_BSS_SSID = 12,
  WM_BSS_GINFO_LEN = 60,
  WM_BSS_OTHER_COUNT = 62,
  WM_BSS_GINFO = 64,
  WM_GI_MAGIC = 0,
  WM_GI_VERSION = 2,
  WM_GI_DEVICE = 3,
  WM_GI_GGID = 4,
  WM_GI_TGID = 8,
  WM_GI_USER_LEN = 10,
  WM_GI_ATTR = 11,
  WM_GI_PARENT_MAX = 12,
  WM_GI_CHILD_MAX = 14,
  WM_GI_USER = 16,
};

// Offsets of a port notice (WM_PortNotice) and of a port send result.
enum : u32 {
  WM_PN_STATE = 4,
  WM_PN_PORT = 6,
  WM_PN_RECV_BUF = 8,
  WM_PN_DATA = 16,
  WM_PN_LENGTH = 24,
  WM_PN_AID = 26,
  WM_PN_MAC = 28,
  WM_PN_SEQ = 34,
  WM_PN_ARG = 40,
  WM_PN_MY_AID = 48,
  WM_PN_CONNECTED = 50,
  WM_PN_SSID = 52,
  WM_PN_REASON = 76,
  WM_PN_SEND_MAX = 80,
  WM_PN_RECV_MAX = 82,

  WM_PS_STATE = 8,
  WM_PS_PORT = 10,
  WM_PS_DEST = 12,
  WM_PS_REST = 14,
  WM_PS_SENT = 16,
  WM_PS_DATA = 24,
  WM_PS_LENGTH = 32,
  WM_PS_SEQ = 34,
  WM_PS_CALLBACK = 40,
  WM_PS_ARG = 48,
  WM_PS_SEND_MAX = 56,
  WM_PS_RECV_MAX = 58,
};

// A field of a shared record at its byte offset.
template <class T>
inline T wm_get(const void *base, size_t off) {
  return __atomic_load_n((const T *)((const u8 *)base + off), __ATOMIC_ACQUIRE);
}
template <class T>
inline void wm_set(void *base, size_t off, T v) {
  __atomic_store_n((T *)((u8 *)base + off), v, __ATOMIC_RELEASE);
}
inline void *wm_ptr(const void *base, size_t off) { return wm_get<void *>(base, off); }

extern "C" {
// The flag word both sides share; bit 0 is set while a result waits.
extern u16 WMi_SharedFlag;
// The interface's lock: held by result delivery and by the stretches the
// handheld ran with interrupts off. Recursive, so callbacks may call in.
void WMi_Lock(void);
void WMi_Unlock(void);

// Immediate calls.
u16 WM_Init(void *work, u16 dmaNo);
u16 WM_Finish(void);
u16 WM_SetIndCallback(WMCallbackFunc callback);
u16 WM_SetPortCallback(u16 port, WMCallbackFunc callback, void *arg);
u16 WM_ReadStatus(void *buffer);
void *WMi_GetStatusAddress(void);
u16 WM_GetAID(void);
u16 WM_GetConnectedAIDs(void);
u16 WMi_GetMPReadyAIDs(void);
u32 WMi_IsMP(void);
void *WMi_GetSystemWork(void);
u16 WMi_CheckInitialized(void);
u16 WMi_CheckIdle(void);
u16 WMi_CheckState(u16 state);
u16 WMi_CheckStateEx(int count, ...);
void WMi_SetCallbackTable(u16 id, WMCallbackFunc callback);
u16 WMi_SendCommand(u16 id, int count, ...);
u16 WMi_SendCommandDirect(const void *record, u32 length);
// The receive callback of tag 10.
void WmReceiveFifo(u32 tag, u64 word, int err);

// Requests.
u16 WM_Initialize(void *work, WMCallbackFunc callback, u16 dmaNo);
u16 WM_InitializeForListening(void *work, WMCallbackFunc callback, u16 dmaNo, u16 flag);
u16 WM_Reset(WMCallbackFunc callback);
u16 WM_End(WMCallbackFunc callback);
u16 WM_Enable(WMCallbackFunc callback);
u16 WM_EnableForListening(WMCallbackFunc callback, u16 flag);
u16 WM_Disable(WMCallbackFunc callback);
u16 WM_PowerOn(WMCallbackFunc callback);
u16 WM_PowerOff(WMCallbackFunc callback);
u16 WM_SetParentParameter(WMCallbackFunc callback, const void *pparam);
u16 WMi_StartParentEx(WMCallbackFunc callback, u16 powerSave);
u16 WM_StartParent(WMCallbackFunc callback);
u16 WM_EndParent(WMCallbackFunc callback);
u16 WM_StartScan(WMCallbackFunc callback, const void *param);
u16 WM_StartScanEx(WMCallbackFunc callback, const void *param);
u16 WM_EndScan(WMCallbackFunc callback);
u16 WM_StartConnectEx(WMCallbackFunc callback, const void *bssDesc, const u8 *ssid, u32 powerSave, u16 authMode);
u16 WM_Disconnect(WMCallbackFunc callback, u16 aid);
u16 WM_DisconnectChildren(WMCallbackFunc callback, u16 aidBitmap);
u16 WM_SetWEPKey(WMCallbackFunc callback, u16 mode, const u16 *key);
u16 WM_SetWEPKeyEx(WMCallbackFunc callback, u16 mode, u16 keyId, const u8 *key);
u16 WM_SetGameInfo(WMCallbackFunc callback, const u16 *info, u16 size, u32 ggid, u16 tgid, u8 attr);
u16 WM_SetBeaconIndication(WMCallbackFunc callback, u16 flag);
u16 WM_SetLifeTime(WMCallbackFunc callback, u16 frameLife, u16 camLife, u16 mpLife, u16 keepAlive);
u16 WM_MeasureChannel(WMCallbackFunc callback, u16 mode, u16 threshold, u16 channel, u16 time);
u16 WM_InitWirelessCounter(WMCallbackFunc callback);
u16 WM_GetWirelessCounter(WMCallbackFunc callback);
u16 WM_SetEntry(WMCallbackFunc callback, u16 flag);
u16 WMi_SetBeaconPeriod(WMCallbackFunc callback, u16 period);
u16 WM_SetPowerSaveMode(WMCallbackFunc callback, u16 flag);

// MP exchange.
u16 WM_StartMP(WMCallbackFunc callback, u16 *recvBuf, u16 recvSize, u16 *sendBuf, u16 sendSize, u16 frequency);
u16 WM_StartMPEx(WMCallbackFunc callback, u16 *recvBuf, u16 recvSize, u16 *sendBuf, u16 sendSize, u16 frequency,
                 u16 retry, u8 pollMode, u8 singlePacket, u8 fixFreq, u8 ignoreFatal);
u16 WM_SetMPDataToPortEx(WMCallbackFunc callback, void *arg, const void *data, u16 size, u16 destBitmap, u16 port,
                         u16 prio);
u16 WM_EndMP(WMCallbackFunc callback);
u16 WM_SetMPParameter(WMCallbackFunc callback, const void *param);
u16 WM_SetMPFrequency(WMCallbackFunc callback, u16 frequency);
u16 WM_SetMPParentSize(WMCallbackFunc callback, u16 size);
u16 WM_SetMPChildSize(WMCallbackFunc callback, u16 size);
u16 WM_SetMPInterval(WMCallbackFunc callback, u16 parentInterval, u16 childInterval);
u16 WM_SetMPTiming(WMCallbackFunc callback, u16 parentVCount, u16 childVCount);
u32 WM_GetMPSendBufferSize(void);
u32 WM_GetMPReceiveBufferSize(void);
const void *WM_ReadMPData(const void *recvBuf, u16 aid);
// The first record of an MP receive buffer sent by `aid`, or null.
const void *WMi_FindMPRecord(const void *recvBuf, u16 aid);
int WMi_CheckMpPacketTimeRequired(u16 parentSize, u16 childSize, u8 children);
void WMi_DebugPrintSendQueue(const void *queue);
void WMi_DebugPrintAllSendQueue(void);

// Data sharing over one port (the 2080-byte WM_DataSharingInfo).
u16 WM_StartDataSharing(void *info, u16 port, u16 aidBitmap, u16 dataLength, int doubleMode);
u16 WM_EndDataSharing(void *info);
u16 WM_StepDataSharing(void *info, const void *sendData, void *receiveSet);
void *WM_GetSharedDataAddress(void *info, void *receiveSet, u16 aid);

// Utilities.
u16 WM_GetNextTgid(void);
u16 WM_GetDispersionBeaconPeriod(void);
u16 WM_GetDispersionScanPeriod(void);
u16 WM_GetLinkLevel(void);
u16 WM_GetAllowedChannel(void);
int WM_IsExistAllowedChannel(void);
void *WM_GetOtherElements(void *out, const void *bssDesc);
// Tests only: forget the seeded session id.
void WMi_ResetTgidForTest(void);

// The radio driver's start and end.
typedef void (*WVRCallbackFunc)(void *arg, int result);
int WVR_StartUpAsync(int vram, WVRCallbackFunc callback, void *arg);
int WVR_TerminateAsync(WVRCallbackFunc callback, void *arg);
void WvrReceiveCallback(u32 tag, u64 word, int err);
}

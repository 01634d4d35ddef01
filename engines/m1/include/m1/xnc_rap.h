// The online connection wrapper: one state machine over the online library
// for log-in, match making and a stop-and-wait packet channel; its heaps and
// error check; the online net device that forwards to it; the utility launch
// and the user-information warning the library start may show.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/proc.h"
#include "m1/qjl_net.h"

namespace QZ_NS {

enum : s32 {
  XNCRAP_STATUS_CONNECTED = 1000,
  XNCRAP_STATUS_MATCH_FAILED = 1001,
  XNCRAP_STATUS_TARGET_GONE = 1002,
  XNCRAP_STATUS_TIMEOUT_SWALLOWED = 1003,
  XNCRAP_STATUS_CLOSED = 1004,
  XNCRAP_ERROR_HEAP = 1006,
  XNCRAP_STATUS_READY = 1007,
  XNCRAP_STATUS_TIMED_OUT = 1008,
  XNCRAP_STATUS_DISCONNECTED = 1009,
  XNCRAP_PAYLOAD_MAX = 252,
  XNCRAP_FRIENDS = 32,
  XNCRAP_STATUS_DATA = 32,
};

typedef void (*XNCRapRecvFunc)(u32 id, const void *data, u32 size);
typedef void (*XNCRapUserFunc)(s32 id, void *user);
typedef void (*XNCRapErrorFunc)(void *user, s32 code, s32 type, s32 kind);
typedef s32 (*XNCRapEventFunc)(void *user, s32 code, s32 type, s32 kind);
typedef s32 (*XNCRapRequestFunc)(s32 index, void *work);
typedef void (*XNCRapFatalFunc)(s32 negatedCode);
typedef void (*XNCRapConnectedFunc)(s32 id, void *user, s32 a, s32 b);

s32 XNCRap_Init(void *userData, void *friendList);
BOOL XNCRap_IsInitialized(void);
void XNCRap_Delete(void);
void XNCRap_Shutdown(void);
s32 XNCRap_Process(u16 closeRequest);
s32 XNCRap_StartMatch(s32 value, s32 count, BOOL withFilterKey, u32 reserved);
s32 XNCRap_StartMatchQuery(const char *filter, s32 count);
s32 XNCRap_Connect(s32 friendIndex, s32 count, BOOL twoEntries);
BOOL XNCRap_RequestClose(BOOL check);
BOOL XNCRap_ResetToReady(void);
BOOL XNCRap_Send(const void *data, u32 size);
BOOL XNCRap_SendPacket(const void *data, u32 size, u8 type);
void XNCRap_SetRecvFuncs(XNCRapRecvFunc hostFn, XNCRapRecvFunc clientFn);
void XNCRap_SetRequestFunc(XNCRapRequestFunc fn);
void XNCRap_SetErrorFunc(XNCRapErrorFunc fn, void *user);
void XNCRap_SetEventFunc(XNCRapEventFunc fn, void *user);
void XNCRap_SetClosedFunc(XNCRapUserFunc fn, void *user);
void XNCRap_SetConnectedFunc(XNCRapConnectedFunc fn, void *user);
void XNCRap_SetFatalFunc(XNCRapFatalFunc fn);
void XNCRap_SetAcceptConnect(u8 flag);
void XNCRap_SetReportError(u8 flag);
BOOL XNCRap_IsReady(void);
BOOL XNCRap_IsConnected(void);
BOOL XNCRap_IsEnding(void);
s32 XNCRap_GetStatus(void);
s32 XNCRap_GetNetId(void);
s32 XNCRap_GetFriendIndex(void);
s32 XNCRap_GetLastNetId(void);
s32 XNCRap_GetLastIndex(void);
BOOL XNCRap_IsUserDataDirty(void);
void XNCRap_ClearUserDataDirty(void);
u8 XNCRap_GetFriendStatus(s32 index);
const u8 *XNCRap_GetFriendStatusData(s32 index);
void XNCRap_SetOwnStatusData(const void *data, u32 size);
void XNCRap_SetVoiceChatEnabled(BOOL flag);
BOOL XNCRap_IsVoiceChatEnabled(void);
void XNCRap_SetVoiceChatReady(void);
void XNCRap_StartVoiceChat(void);
void XNCRap_StartVct(HeapID heap);
void XNCRap_StopVoiceChat(void);
BOOL XNCRap_IsVoiceChatActive(void);
void XNCRap_ResetVoiceChat(void);
void XNCRap_SetMic(BOOL on);
s32 XNCRap_GetVoiceChatSpeaking(void);
s32 XNCRap_GetErrorKind(s32 code, s32 type);
// The state number, for the net system's cases and the device.
u32 XNCRap_GetState(void);

// The library's traffic and match callbacks.
void XNCRap_SendCallback(s32 size, s32 id);
void XNCRap_RecvCallback(s32 id, const void *data, u32 size);
void XNCRap_ClosedCallback(s32 error, BOOL isLocal, BOOL isServer, s32 id);
void XNCRap_TimeoutCallback(s32 id);
void XNCRap_MatchedCallback(s32 error, BOOL cancel, s32 index);
void XNCRap_AnybodyMatchedCallback(s32 error, BOOL cancel, BOOL self, BOOL isServer, s32 index);
void XNCRap_FriendMatchedCallback(s32 error, BOOL cancel, s32 index);
void XNCRap_ConnectedCallback(s32 id, s32 a, s32 b);
void XNCRap_LoginCallback(s32 error);
void XNCRap_UpdateServersCallback(s32 error);
void XNCRap_DeleteFriendCallback(s32 deletedIndex, s32 otherIndex);

// Heaps, library start and the applications' error check.
void XNCRapCommon_Create(HeapID heap, u32 size);
void XNCRapCommon_Delete(void);
BOOL XNCRapCommon_Exists(void);
void XNCRapCommon_SetSubHeap(s32 owner, u32 size, HeapID heap);
void XNCRapCommon_SetSubHeapEx(s32 owner, u32 size, u32 minimumSize, HeapID heap);
void XNCRapCommon_EndSubHeap(void);
void XNCRapCommon_SetSubHeapOwner(HeapID heap);
void *XNCRapCommon_Alloc(s32 category, u32 size, s32 alignment);
void XNCRapCommon_Free(s32 category, void *block, u32 size);
s32 XNCRapCommon_Init(HeapID heap);
// The name the online services know the game by, from the image.
const char *XNCRapCommon_GameName(void);
s32 XNCRapCommon_StartLibrary(HeapID heap);
void XNCRapCommon_ResetUserData(void *userData);
void XNCRapCommon_ShutdownLibrary(void);
s32 XNCRapCommon_CheckError(BOOL silent, BOOL recover);

const NetDev *NetDevWifi_GetTable(void);

// The online utility and the warning screen.
extern PROC_FUNCTIONS UtilityLaunch_MenuProc;
extern PROC_FUNCTIONS UtilityLaunch_FieldProc;
BOOL UtilityLaunch_Run(HeapID heap);
void YTCUserInfoWarning_Show(void);

} // namespace QZ_NS

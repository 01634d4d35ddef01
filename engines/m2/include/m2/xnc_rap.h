// The online matching wrapper: connects to the internet, logs in to the
// friend service, matches with anybody or with a friend, runs the network
// layer's packets one at a time over the library's reliable sends, pings
// idle links and turns the library's errors into the engine's.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : s32 {
  XNCRAP_PACKET_SIZE = 256,
  XNCRAP_HEADER_SIZE = 4,
  XNCRAP_PAYLOAD_MAX = XNCRAP_PACKET_SIZE - XNCRAP_HEADER_SIZE,
  XNCRAP_RECV_BUFFER_SIZE = 4096,
  XNCRAP_FRIENDS = 32,
  XNCRAP_STATUS_DATA_SIZE = 32,
  XNCRAP_FILTER_SIZE = 128,
  XNCRAP_MACHINES = 2,
  XNCRAP_FRIEND_CONNECTABLE = 6,
  XNCRAP_IDLE_PING_FRAMES = 240,
  XNCRAP_RECV_TIMEOUT_MS = 10000,
  XNCRAP_RETRIES_MAX = 120,
  XNCRAP_PRODUCT_ID = 12230,
  XNCRAP_VCHAT_CODEC = 4,
};

// Packet kinds; the others belong to the voice chat.
enum : u8 { XNCRAP_KIND_DATA = 1, XNCRAP_KIND_PING = 2, XNCRAP_KIND_ACK = 3 };

// Status codes of XNCRap_Process.
enum : s32 {
  XNCRAP_STATUS_CONNECTED = 1000,
  XNCRAP_STATUS_MATCH_ENDED = 1001,
  XNCRAP_STATUS_FRIEND_FAILED = 1002,
  XNCRAP_STATUS_TIMED_OUT = 1003,
  XNCRAP_STATUS_CLOSED = 1004,
  XNCRAP_STATUS_READY = 1007,
};

// Engine error numbers recorded with the network layer.
enum : s32 { XNCRAP_ERROR_REFUSED = 1006, XNCRAP_ERROR_TIMEOUT = 1008, XNCRAP_ERROR_DISCONNECTED = 1009 };

enum : s32 {
  XNCRAP_START = 0,
  XNCRAP_INET = 1,
  XNCRAP_INET_DONE = 2,
  XNCRAP_LOGIN = 3,
  XNCRAP_UPDATE_FRIENDS = 4,
  XNCRAP_FRIENDS_WAIT = 5,
  XNCRAP_READY = 6,
  XNCRAP_MATCHING = 7,
  XNCRAP_CANCEL = 8,
  XNCRAP_MATCHED = 9,
  XNCRAP_CONNECTED = 10,
  XNCRAP_MATCH_ENDED = 11,
  XNCRAP_FRIEND_LOST = 12,
  XNCRAP_FRIEND_FAILED = 13,
  XNCRAP_ERROR = 14,
  XNCRAP_FAILED = 16,
  XNCRAP_FATAL = 17,
  XNCRAP_CLOSING = 18,
  XNCRAP_CLOSED = 19,
  XNCRAP_TIMED_OUT = 20,
};

// The payload's receiver: (net id, data, size).
typedef BOOL (*XNCRapRecvFunc)(u32 netId, const void *data, u32 size);
// Told of a library error: (argument, code, type, result).
typedef void (*XNCRapErrorFunc)(void *arg, s32 code, s32 type, s32 result);
// May take a library error for itself (returns 1).
typedef BOOL (*XNCRapEventFunc)(void *arg, s32 code, s32 type, s32 result);
// Judges a friend that connects to this server: 0 refuses it.
typedef BOOL (*XNCRapRequestFunc)(s32 index, void *work);
// The setup table's friend-deleted function: (deleted index, source index, work).
typedef void (*XNCRapFriendDeletedFunc)(s32 deleted, s32 source, void *work);

s32 XNCRap_Init(void *userData, void *friendList);
s32 XNCRap_Process(u32 cancel);
BOOL XNCRap_StartMatch(const char *matchKey, s32 maxMachines, BOOL addFilterKey, s32 reserved);
BOOL XNCRap_StartMatchQuery(s32 (*evaluate)(s32 index, void *param), s32 maxMachines);
s32 XNCRap_Connect(s32 friendIndex, s32 maxMachines, BOOL twoOnly);
BOOL XNCRap_Send(const void *data, u32 size);
BOOL XNCRap_SendPacket(const void *data, u32 size, u8 kind);
BOOL XNCRap_RequestClose(BOOL notify);
BOOL XNCRap_ResetToReady(void);
void XNCRap_Shutdown(void);

BOOL XNCRap_IsInitialized(void);
BOOL XNCRap_IsReady(void);
BOOL XNCRap_IsConnected(void);
BOOL XNCRap_IsEnding(void);
s32 XNCRap_GetNetId(void);
s32 XNCRap_GetStatus(void);
s32 XNCRap_GetFriendIndex(void);
s32 XNCRap_GetLastNetId(void);
s32 XNCRap_GetLastIndex(void);
u8 XNCRap_GetFriendStatus(s32 index);
const u8 *XNCRap_GetFriendStatusData(s32 index);
BOOL XNCRap_IsUserDataDirty(void);
BOOL XNCRap_IsVoiceChatEnabled(void);
BOOL XNCRap_IsVoiceChatActive(void);
s32 XNCRap_GetVoiceChatSpeaking(void);

void XNCRap_SetRecvFuncs(XNCRapRecvFunc parent, XNCRapRecvFunc child);
void XNCRap_SetRequestFunc(XNCRapRequestFunc fn);
void XNCRap_SetErrorFunc(XNCRapErrorFunc fn, void *arg);
void XNCRap_SetEventFunc(XNCRapEventFunc fn, void *arg);
void XNCRap_SetAcceptConnect(u32 flag);
void XNCRap_SetReportError(u32 flag);
void XNCRap_SetVoiceChatEnabled(BOOL flag);
void XNCRap_ClearUserDataDirty(void);
void XNCRap_SetOwnStatusData(const void *data, u32 size);

void XNCRap_SetVoiceChatReady(void);
void XNCRap_StartVoiceChat(void);
void XNCRap_StopVoiceChat(void);
void XNCRap_ResetVoiceChat(void);
void XNCRap_SetMic(BOOL mute);

s32 XNCRap_GetErrorKind(s32 code, s32 type);

// The library's callbacks. What they are handed comes from the library and,
// through it, from the other machine.
void XNCRap_LoginCallback(s32 error, s32 profileId, void *param);
void XNCRap_FriendsUpdatedCallback(s32 error, BOOL changed, void *param);
void XNCRap_FriendDeletedCallback(s32 deleted, s32 source, void *param);
void XNCRap_FriendStatusCallback(s32 index, u8 status, const char *data, void *param);
void XNCRap_MatchedCallback(s32 error, BOOL cancel, void *param);
void XNCRap_ServerCallback(s32 error, BOOL cancel, BOOL self, BOOL isServer, s32 index, u8 aid, void *param);
s32 XNCRap_EvaluateCallback(s32 index, void *param);
void XNCRap_NewClientCallback(s32 index, void *param);
BOOL XNCRap_ConnectAttemptCallback(const u8 *clientData, void *param);
void XNCRap_ClosedCallback(s32 error, BOOL isLocal, BOOL isServer, u8 aid, s32 index, void *param);
void XNCRap_RecvCallback(u8 aid, const u8 *data, s32 size, void *param);
void XNCRap_SendDoneCallback(s32 size, u8 aid, void *param);
void XNCRap_RecvTimeoutCallback(u8 aid, void *param);

} // namespace QZ_NS

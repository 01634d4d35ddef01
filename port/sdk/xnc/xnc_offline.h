// The online connection library as an offline substitute: it keeps the
// state its callers read back, computes what needs no server (user data,
// friend keys, friend data, exchange tokens) and ends every operation that
// would need the network with the no-connection error.
#pragma once
#include "base/qz_types.h"

// The player's online user data, kept in the caller's save data.
struct StubUserData {
  u32 size;          // 64
  u8 loginId[12];    // copied into exchange tokens
  u8 reserved[12];
  s32 profileId;     // 0 or less: none
  u32 flags;         // bit 0: changed since last saved
  u32 gameCode;
  u8 reserved2[20];
  u32 crc;           // CRC-32 of bytes 0-59
};
static_assert(sizeof(StubUserData) == 64);

enum {
  XNC_INET_RECORD_SIZE = 104,
  XNC_FRIEND_DATA_SIZE = 12,
  XNC_INET_INITIALISED = 1,
  XNC_INET_CONNECTING = 2,
  XNC_INET_FAILED = 7,
  XNC_CLASS_FINAL = 9,
  XNC_CLASS_NO_CONNECTION = 8,
  XNC_CODE_NO_CONNECTION = -54000,
  XNC_CODE_INET_FAILED = -50099,
};

typedef void *(*XNCAllocFunc)(s32 id, u32 size, s32 align);
typedef void (*XNCFreeFunc)(s32 id, void *block, u32 size);

extern "C" {
// The connection library's class-2 root certificate: holds nothing here.
extern const u8 XNCi_RootCertQorvantClass2[4];

// Error state: class and code; class 9 is final.
u64 StubXnc_SetError(s32 errorClass, s32 code);
void StubXnc_NoConnection(void);
s32 XNC_GetLastErrorEx(s32 *code, s32 *type);
void XNC_ClearError(void);

s32 XNC_InitForProduction(const void *config, u32 gameCode, XNCAllocFunc alloc, XNCFreeFunc free);
void *XNC_Alloc(s32 id, u32 size);
void XNC_Free(s32 id, void *block, u32 size);

// User data (a StubUserData).
void XNC_CreateUserData(void *data);
s32 XNC_CheckUserData(const void *data);
s32 XNC_CheckDirtyFlag(const void *data);
void XNC_ClearDirtyFlag(void *data);
s32 XNC_CheckHasProfile(const void *data);
s32 XNC_CheckValidConsole(const void *data);
u32 StubXnc_Crc32(const void *bytes, u32 length);

// Friend keys and 12-byte friend data.
u64 StubXnc_MakeFriendKey(s32 profileId, u32 gameCode);
s32 StubXnc_IsValidFriendKey(u64 key, u32 gameCode);
u64 XNC_CreateFriendKey(const void *data);
s32 XNC_CheckFriendKey(const void *data, u64 key);
void XNC_CreateExchangeToken(const void *data, void *out);
void XNC_CreateFriendKeyToken(void *out, u64 key);
void StubXnc_SetDataType(void *friendData, u32 kind);
u32 StubXnc_DataType(const void *friendData);
u64 StubXnc_FriendKeyOf(const void *friendData);
u64 XNC_GetFriendKey(const void *friendData);
s32 XNC_IsEqualFriendData(const void *a, const void *b);
s32 XNC_IsValidFriendData(const void *friendData);
// 1 for a mutually registered friend (kind 3 with both registration flags).
s32 StubXnc_IsMutualFriend(const void *friendData);
s32 XNC_GetGsProfileId(const void *data, const void *friendData);

// The internet connection: initialised, connecting, then failed.
void XNC_InitInetEx(void *record, s32 value, ...);
void XNC_ConnectInetAsync(void);
s32 XNC_CheckInet(void);
void XNC_ProcessInet(void);
s32 XNC_GetInetStatus(void);
void XNC_CleanupInet(void);
s32 XNC_GetLinkLevel(void);
s32 XNC_UpdateConnection(void);
s32 XNCi_GetBssDescParseWorkSize(void);
s32 XNCi_BssDescToApInfo(...);
s32 NCFG_ReadConfigEx(void *buffer, ...);
// No access point is recognised; the class is not written.
s32 XNC_ClassifyAp(void *work, const void *apDescription, s32 *apClass);
s32 XNC_GetApCheckerSize(void);

// Login, friends and matchmaking: whatever would need a server records the
// no-connection error and reports that it did not start or did not succeed.
void XNC_InitFriendsMatch(...);
void XNC_ProcessFriendsMatch(void);
void XNC_ShutdownFriendsMatch(void);
s32 XNC_LoginAsync(...);
s32 XNC_UpdateServersAsync(...);
s32 XNC_SetupGameServer(...);
s32 XNC_ConnectToGameServerAsync(...);
s32 XNC_ConnectToAnybodyAsync(...);
s32 XNC_QNSLoginAsync(...);
s32 XNC_QNSLoginProcess(void);
s32 XNC_NASLoginAsync(...);
s32 XNC_NASLoginProcess(void);
s32 XNC_SVLGetTokenAsync(...);
s32 XNC_SVLProcess(void);
s32 XNC_SetBuddyFriendCallback(...);
s32 XNC_SetConnectionClosedCallback(...);
s32 XNC_SetUserRecvCallback(...);
s32 XNC_SetUserRecvTimeoutCallback(...);
s32 XNC_SetUserSendCallback(...);
s32 XNC_SetOwnStatusData(...);
s32 XNC_AddMatchKeyInt(...);
s32 XNC_AddMatchKeyString(...);
s32 XNC_CloseAllConnectionsHard(void);
s32 XNC_GetAIDBitmap(void);
s32 XNC_GetMyAID(void);
s32 XNC_GetNumConnectionHost(void);
s32 XNC_IsValidAID(...);
s32 XNC_IsSendableReliable(...);
s32 XNC_SendReliableBitmap(...);
s32 XNC_SetRecvBuffer(...);
s32 XNC_SetRecvTimeoutTime(...);
s32 XNC_StartUtility(...);
s32 XNC_GetFriendStatusData(const void *friendData, void *buffer, s32 *size);
s32 XNC_GetMatchIntValue(s32 index, const char *key, s32 defaultValue);
s32 XNC_CloseConnectionHard(s32 aid);
s32 XNC_GetDateTime(void *date, void *time);
s32 XNC_CheckProfanityProcess(void);
BOOL XNC_CheckProfanityExAsync(const u16 *const *words, s32 count, s32 a, s32 b, s32 *flags, s32 *badCount,
                               s32 size);
u32 CPS_Resolve(const char *name);
void CPS_SslAddRandomSeed(...);
}

// The online data service client: one binary request at a time over a TLS
// connection, run on a thread of its own while the game polls its status.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// The token lies inside the authorisation block: it starts at byte 6 and runs for 301 bytes, so it
// ends at 307, within the block's 312. The header size, 320, is 8 bytes more than that block.
// Changing one of these sizes means checking the others.
enum : u32 {
  VOSK_NET_AUTH_SIZE = 312,
  VOSK_NET_TOKEN_AT = 6,
  VOSK_NET_TOKEN_SIZE = 301,
  VOSK_NET_HEADER_SIZE = 320,
  VOSK_NET_HOST_SIZE = 256,
  VOSK_NET_SIGNATURE_MAX = 256,
  VOSK_NET_VIDEO_SIZE = 6308,
  VOSK_NET_MUSICAL_SIZE = 560,
  VOSK_NET_SEARCH_SIZE = 16,
  VOSK_NET_STACK = 2048,
  VOSK_NET_PRIORITY = 16,
  VOSK_NET_CODE_MAX_LIST = 7,
};

enum : s32 {
  VOSK_NET_STATUS_NONE = 0,
  VOSK_NET_STATUS_READY = 1,
  VOSK_NET_STATUS_TOKEN = 2,
  VOSK_NET_STATUS_SETUP = 3,
  VOSK_NET_STATUS_CONNECT = 4,
  VOSK_NET_STATUS_SEND = 5,
  VOSK_NET_STATUS_RECV = 6,
  VOSK_NET_STATUS_ABORTED = 7,
  VOSK_NET_STATUS_DONE = 8,
  VOSK_NET_STATUS_FAILED = 9,
};

// The numbers have gaps, with no name for 4 or 8, so a message table indexed by them needs sixteen
// entries, 0 to 15. No error is named for 0.
enum : s32 {
  VOSK_NET_ERR_REFUSED = 1,
  VOSK_NET_ERR_UNKNOWN_CODE = 2,
  VOSK_NET_ERR_SOCKET = 3,
  VOSK_NET_ERR_HOST = 5,
  VOSK_NET_ERR_THREAD = 6,
  VOSK_NET_ERR_CONNECT = 7,
  VOSK_NET_ERR_RECV = 9,
  VOSK_NET_ERR_CONNECT_TIMEOUT = 10,
  VOSK_NET_ERR_SEND = 11,
  VOSK_NET_ERR_RECV_TIMEOUT = 12,
  VOSK_NET_ERR_ABORTED = 13,
  VOSK_NET_ERR_TOKEN = 14,
  VOSK_NET_ERR_TLS = 15,
};

enum : s32 {
  VOSK_NET_CODE_MUSICAL_REGIST = 21000,
  VOSK_NET_CODE_MUSICAL_GET = 21001,
  VOSK_NET_CODE_BATTLE_REGIST = 22000,
  VOSK_NET_CODE_BATTLE_SEARCH = 22001,
  VOSK_NET_CODE_BATTLE_GET = 22002,
  VOSK_NET_CODE_BATTLE_FAVORITE = 22003,
};

BOOL VOSK_NET_Initialize(const char *hostName, u16 port, const void *auth);
void VOSK_NET_Clear(void);
void VOSK_NET_Release(void);
// The call takes a size for the body but none for the response, so the response buffer must be
// large enough beforehand; VOSK_NET_GetResponseMaxSize takes the same code for that purpose.
BOOL VOSK_NET_Request(s32 code, const void *body, void *response, s32 bodySize);
s32 VOSK_NET_GetRequestSize(s32 code);
s32 VOSK_NET_GetResponseMaxSize(s32 code);
s32 VOSK_NET_GetStatus(void);
void *VOSK_NET_GetResponse(void);
s32 VOSK_NET_GetResponseSize(void);
s32 VOSK_NET_GetLastErrorCode(void);
BOOL VOSK_NET_IsIPAddress(const char *text);
BOOL VOSK_NET_GetHostAddress(const char *name, char *out);
u32 VOSK_NET_Swap32(u32 x);
void VOSK_NET_CloseSocket(void);
void VOSK_NET_SSL_Setup(void);
void VOSK_NET_ThreadEntry(void *arg);
void VOSK_NET_RecvThreadEntry(void *arg);
s32 VOSK_NET_SSL_AuthCallback(s32 result, void *connection, s32 level);
// Whether a request or receive thread of the client still runs.
BOOL VOSK_NET_IsThreadRunning(void);

// The argument order differs from VOSK_NET_Initialize, which takes the host name first and the
// authorisation block last. A char pointer converts silently to const void *, so the compiler may
// accept a swapped pair.
BOOL VOSK_NET_QDZ_Initialize(const void *auth, const char *hostName, u16 port);
void VOSK_NET_QDZ_Release(void);
s32 VOSK_NET_QDZ_GetStatus(void);
void *VOSK_NET_QDZ_GetResponse(void);
s32 VOSK_NET_QDZ_GetResponseSize(void);
s32 VOSK_NET_QDZ_GetLastErrorCode(void);
BOOL VOSK_NET_QDZ_MusicalShotRegist(const void *record, void *response);
BOOL VOSK_NET_QDZ_MusicalShotGet(u64 number, void *response);
// The video is passed without a length, so its layout must be fixed, whereas the signature carries
// its own size.
BOOL VOSK_NET_QDZ_BattleDataRegist(const void *video, const void *signature, u32 signatureSize, void *response);
BOOL VOSK_NET_QDZ_BattleDataSearchCondition(const void *condition, void *response);
BOOL VOSK_NET_QDZ_BattleDataSearchList1(u32 count, void *response);
BOOL VOSK_NET_QDZ_BattleDataSearchList2(u32 count, void *response);
BOOL VOSK_NET_QDZ_BattleDataSearchList3(u32 count, void *response);
BOOL VOSK_NET_QDZ_BattleDataGet(u64 number, u32 value, void *response);
BOOL VOSK_NET_QDZ_BattleDataFavorite(u64 number, void *response);

} // namespace QZ_NS

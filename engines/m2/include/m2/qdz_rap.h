// The online data service wrapper: one call per action becomes a request of
// the data service client, run from the frame loop and answered through a
// callback and a result record; and the battle recording's saving.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/vosk_net.h"

namespace QZ_NS {

// Keeps all that a data service request needs between frames in one record: parameters, response,
// work function, completion and result. A caller fills the init record, starts one send and then
// runs QdzRap_Main, while network events come in through QdzRap_OnNetEvent. There is one parameter
// area and one result, so requests follow each other and don't overlap. The saving functions keep
// their place in counters the caller owns.
struct GameData;
struct QHttpRap;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_WordSet;
struct ServiceTokenResult;

enum : u32 {
  QDZRAP_NONE = 22004,
  QDZRAP_CALLBACKS = 6,
  // 560 is the profile's 128 bytes plus the shot's 432, the two records a musical upload takes.
  QDZRAP_PARAMS = 560,
  QDZRAP_PROFILE = 128,
  QDZRAP_SHOT = 432,
  // QHTTPRAP_SIGNATURE_SIZE is also 128 but is a separate constant, so the two have to change
  // together.
  QDZRAP_SIGNATURE = 128,
  QDZRAP_NICKNAMES = 12,
  QDZRAP_NAME_CHARS = 11,
  QDZRAP_PORT = 12401,
  QDZRAP_OVERLAY = 189,
  QDZRAP_MSG_FILE = 439,
  QDZRAP_MODES = 20,
  QDZRAP_SEND_DELAY = 60,
  // This is 12 bytes more than the 560 of profile and shot; the video entry's 208 exceeds its
  // copy's 196 by the same 12.
  QDZRAP_MUSICAL_ENTRY = 572,
  QDZRAP_VIDEO_ENTRY = 208,
  QDZRAP_VIDEO_COPY = 196,
};

// Which callback a request answers through.
enum : u32 {
  // These values index the callback tables, so a new one also needs QDZRAP_CALLBACKS raised. The
  // three list requests have no entry of their own.
  QDZRAP_CB_MUSICAL_UPLOAD = 0,
  QDZRAP_CB_MUSICAL_DOWNLOAD = 1,
  QDZRAP_CB_VIDEO_UPLOAD = 2,
  QDZRAP_CB_VIDEO_SEARCH = 3,
  QDZRAP_CB_VIDEO_DOWNLOAD = 4,
  QDZRAP_CB_VIDEO_FAVORITE = 5,
};

struct QdzRapResult {
  u32 error;
  u32 kind;
  u32 code;
  u32 detail;
};

typedef void (*QdzRapCallback)(void *user, QdzRapResult *result);
// Declared ahead because the work function type takes this record and the record holds such a
// pointer.
struct QdzRap;
typedef BOOL (*QdzRapWork)(QdzRap *rap);

struct QdzRapInit {
  u32 profileId;
  u16 heap;
  GameData *gd;
  ServiceTokenResult *token;
  void *user;
  QdzRapCallback callbacks[QDZRAP_CALLBACKS];
};

struct QdzRap {
  GameData *gd;
  u8 auth[VOSK_NET_AUTH_SIZE];
  u32 heap;
  s32 clientStatus;
  s32 previousStatus;
  void *user;
  QdzRapCallback callbacks[QDZRAP_CALLBACKS];
  QdzRapResult result;
  u8 params[QDZRAP_PARAMS];
  u64 number;
  u8 *response;
  s32 active;
  s32 pending;
  s32 sent;
  s32 searchKind;
  QJL_MsgData *messages;
  QJL_WordSet *words;
  QJL_StrBuf *text;
  QdzRapCallback completion;
  // The saving functions take a u16 step and progress by pointer; these two have the matching
  // width.
  u16 completionStep;
  u16 completionProgress;
  QdzRapWork work;
  u8 sendDelay;
  u8 uploadStep;
  u8 checkPass;
  QHttpRap *http;
  u8 signature[QDZRAP_SIGNATURE];
  u32 lastCheck;
  u8 creatureCount;
  u8 checkFailedTwice;
  u8 httpError;
  ServiceTokenResult *token;
  u16 savedNames[QDZRAP_NICKNAMES][QDZRAP_NAME_CHARS];
  s32 namesReplaced;
};

BOOL QdzRap_Init(QdzRap *rap, const QdzRapInit *init);
void QdzRap_Exit(QdzRap *rap);
BOOL QdzRap_IsIdle(const QdzRap *rap);
// Both records come untyped, so the compiler can't check their sizes against QDZRAP_PROFILE and
// QDZRAP_SHOT.
BOOL QdzRap_SendMusicalShotUpload(QdzRap *rap, const void *profile, const void *shot);
BOOL QdzRap_SendMusicalShotDownload(QdzRap *rap, u64 number);
BOOL QdzRap_SendBattleVideoUpload(QdzRap *rap, const void *profile);
BOOL QdzRap_SendBattleVideoSearch(QdzRap *rap, u32 species, u32 mode, u32 filter1, u32 filter2);
BOOL QdzRap_SendBattleVideoList1(QdzRap *rap);
BOOL QdzRap_SendBattleVideoList2(QdzRap *rap);
BOOL QdzRap_SendBattleVideoList3(QdzRap *rap);
BOOL QdzRap_SendBattleVideoDownload(QdzRap *rap, u64 number);
BOOL QdzRap_SendBattleVideoFavorite(QdzRap *rap, u64 number);
BOOL QdzRap_Main(QdzRap *rap);
BOOL QdzRap_OnNetEvent(void *rap, s32 code, s32 type, s32 result);
u32 QdzRap_GetResult(QdzRap *rap, QdzRapResult **out);
void QdzRap_ClearResult(QdzRap *rap);

// The response readers, over the response the client received.
u32 QdzRapResponse_GetMusicalShots(QdzRap *rap, const void **records, u32 capacity);
u64 QdzRapResponse_GetBattleVideoNumber(void);
u32 QdzRapResponse_GetBattleVideoList(QdzRap *rap, void *array, u32 capacity);
u64 QdzRapResponse_GetBattleVideo(QdzRap *rap, void **out);
// The same over a response of `size` bytes at `response` (the request code
// and result first).
u32 QdzRapResponse_ReadMusicalShots(const u8 *response, s32 size, const void **records, u32 capacity);
// The response isn't const here, unlike in the musical reader, so don't count on its bytes being
// unchanged afterwards.
u32 QdzRapResponse_ReadBattleVideoList(u8 *response, s32 size, void *array, u32 capacity);
u64 QdzRapResponse_ReadBattleVideo(u8 *response, s32 size, void **out);

// The recording's saving.
u32 BattleRecOv_SaveVideo(GameData *gd, u32 slot, u32 secure, u16 *step, u16 *progress, HeapID heap);
// The caller has to keep step and progress between calls, as the function returns before a long
// save is over.
u32 BattleRecOv_SaveSecureVideo(GameData *gd, u32 slot, u16 *step, u16 *progress, HeapID heap);
u32 BattleRecOv_SaveDataNumber(GameData *gd, u64 number, u16 *step, u16 *progress, HeapID heap);
void BattleRecOv_EncryptBody(void);
void BattleRecOv_StartDeleteVideo(GameData *gd, HeapID heap, u32 extra);
u32 BattleRecOv_DeleteVideoMain(GameData *gd, u32 extra);
void *BattleRecOv_GetVideo(void);

} // namespace QZ_NS

// The online services' HTTP request wrapper: one connection of the HTTP
// library with its URL, headers, answer buffer and post body; the readers of
// the validation service's answer, the signature check over packed creature
// records and the player profile of the world services.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct PlayerInfo;

enum : u32 {
  QHTTPRAP_OWN_ANSWER_SIZE = 1024,
  QHTTPRAP_URL_SIZE = 400,
  QHTTPRAP_TOKEN_MAX = 301,
  QHTTPRAP_POST_EXTRA = 304,
  QHTTPRAP_REQUESTS = 11,
  QHTTPRAP_REQUEST_VALIDATE = 7,
  QHTTPRAP_REQUEST_WITH_ID = 10,
  QHTTPRAP_REQUEST_TOKEN_ONLY = 4,
  QHTTPRAP_IN_PROGRESS = 15,
  QHTTPRAP_ERROR_ID = 1014,
  QHTTPRAP_SIGNATURE_SIZE = 128,
  XVW_PROFILE_SIZE = 100,
};

// What the connection library's service-token request fills; only the
// zero-terminated token is read.
struct ServiceTokenResult {
  u8 head[69];
  char token[QHTTPRAP_TOKEN_MAX + 1];
};
static_assert(offsetof(ServiceTokenResult, token) == 69, "the token's place");

struct QHttpRap {
  u8 *postBuffer;
  u32 postLength;
  ServiceTokenResult *token;
  u32 connection;
  u8 ownAnswer[QHTTPRAP_OWN_ANSWER_SIZE];
  char url[QHTTPRAP_URL_SIZE];
  u32 profileId;
  u8 *answer;
  u32 answerSize;
  void *postBlock;  // the heap block the aligned post buffer lies in
};

// The world services' player profile.
struct XvwProfile {
  u8 version;
  u8 region;
  u8 country;
  u8 province;
  u32 trainerId;
  u16 name[8];
  u8 rest[XVW_PROFILE_SIZE - 24];
};
static_assert(sizeof(XvwProfile) == XVW_PROFILE_SIZE, "the profile record");

QHttpRap *QHttpRap_Create(u16 heap, u32 profileId, ServiceTokenResult *token);
void QHttpRap_Destroy(QHttpRap *rap);
void QHttpRap_SetAnswerBuffer(QHttpRap *rap, void *buffer, u32 size);
void QHttpRap_ResetAnswerBuffer(QHttpRap *rap);
void *QHttpRap_GetAnswer(QHttpRap *rap);
u32 QHttpRap_GetConnection(QHttpRap *rap);

BOOL QHttpRap_SendRequest(u32 index, QHttpRap *rap);
BOOL QHttpRap_SendRequestWithId(u32 index, u32 id, QHttpRap *rap);
// Hands the connection a body of its own, sent as it stands.
BOOL QHttpRap_SetRawPostData(QHttpRap *rap, const void *data, u32 length);
s32 QHttpRap_StartRequest(QHttpRap *rap);
s32 QHttpRap_Poll(QHttpRap *rap);
s32 QHttpRap_GetStatus(QHttpRap *rap);
void QHttpRap_EndRequest(QHttpRap *rap);

void QHttpRap_BeginPost(QHttpRap *rap, u16 heap, u32 payloadSize, u32 type);
void QHttpRap_AddPostData(QHttpRap *rap, const void *data, u32 length);
BOOL QHttpRap_SendValidate(QHttpRap *rap);
void QHttpRap_FreePostData(QHttpRap *rap);
u8 QHttpRap_GetCheckStatus(const void *answer);
s32 QHttpRap_GetCheckResult(const void *answer, u32 index);
const u8 *QHttpRap_GetCheckSignature(const void *answer, u32 count);

// Fills the URL field from request `index`'s format with `first` as the
// first value: FALSE (and an empty URL) when the token can't be used.
BOOL QHttpRap_BuildUrl(QHttpRap *rap, u32 index, u32 first);
BOOL QHttpRap_WriteHeader(QHttpRap *rap, u32 type);

void *QHttpRapEvilCheck_AllocArray(u32 elementSize, u32 count, u16 heap);
void QHttpRapEvilCheck_SetElement(void *array, const void *record, u32 elementSize, u32 index);
s32 QHttpRapEvilCheck_Sign(const void *array, u32 elementSize, u32 count, const void *signature, u16 heap);
void QHttpRapEvilCheck_FreeArray(void *array);

XvwProfile *XvwProfile_Fill(XvwProfile *profile, const PlayerInfo *info);

} // namespace QZ_NS

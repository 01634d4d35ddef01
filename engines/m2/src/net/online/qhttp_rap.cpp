// The HTTP request wrapper of the online services: URLs from the game's
// format texts, the fixed headers, the answer buffer, post bodies behind the
// service token, the validation answer's readers, the signature check and
// the world services' player profile.
#include "m2/qhttp_rap.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/assert.h"
#include "m2/edition.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/xnc_rap_common.h"

#include "xnc/xnc_offline.h"
#include "xnc/xnc_services.h"

// The HTTP library, outside this program (its functions are trapped).
extern "C" {
// A successful QHTTPStartup has to be matched by one QHTTPCleanup. The request builders call it
// themselves when no connection comes out; after that QHttpRap_EndRequest owes it, together with
// destroying the connection.
s32 QHTTPStartup(void *(*alloc)(u32, s32), void (*free)(void *), u32 value);
void QHTTPCleanup(void);
u32 QHTTPCreateConnection(const char *url, u32 method, void *buffer, u32 size, void (*callback)(s32, u32, void *),
                          void *context);
s32 QHTTPDestroyConnection(u32 connection);
s32 QHTTPSetRootCA(u32 connection, const void *const *certificates, u32 count);
s32 QHTTPAddHeaderField(u32 connection, const char *name, const char *value);
s32 QHTTPSetBasicAuthorization(u32 connection, const char *user, const char *password);
s32 QHTTPSetPostDataRaw(u32 connection, const void *data, u32 length);
s32 QHTTPStartConnection(u32 connection);
s32 QHTTPGetConnectionError(u32 connection);
s32 QHTTPGetProgress(u32 connection, u32 *received, u32 *total);
s32 QHTTPGetResultCode(u32 connection);
}

namespace QZ_NS {

namespace {

enum : u32 {
  HTTP_START_VALUE = 12,
  HTTP_ALLOC_KIND = 13,
  HTTP_RECORD_KIND = 2,
  CREDENTIAL_SIZE = 32,
  KEY_SIZE = 128,
  HEAP_NONE = 0xFFFF,
};

} // namespace

// The request formats, one table each (their sizes are the ROM's).
QZ_MACHDATA static char sUrlAccountPlaystatus[104] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sUrlAccountPlaystatus", sUrlAccountPlaystatus, "u8")
QZ_MACHDATA static char sUrlSleepilyBitlist[104] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sUrlSleepilyBitlist", sUrlSleepilyBitlist, "u8")
QZ_MACHDATA static char sUrlSavedataDownload[104] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sUrlSavedataDownload", sUrlSavedataDownload, "u8")
QZ_MACHDATA static char sUrlSavedataUpload[100] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sUrlSavedataUpload", sUrlSavedataUpload, "u8")
QZ_MACHDATA static char sUrlAccountCreateData[68] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sUrlAccountCreateData", sUrlAccountCreateData, "u8")
QZ_MACHDATA static char sUrlWorldbattleDownload[108] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sUrlWorldbattleDownload", sUrlWorldbattleDownload, "u8")
QZ_MACHDATA static char sUrlWorldbattleUpload[104] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sUrlWorldbattleUpload", sUrlWorldbattleUpload, "u8")
QZ_MACHDATA static char sUrlValidate[52] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sUrlValidate", sUrlValidate, "u8")
QZ_MACHDATA static char sUrlSavedataDownloadFinish[112] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sUrlSavedataDownloadFinish", sUrlSavedataDownloadFinish, "u8")
QZ_MACHDATA static char sUrlAccountCreateUpload[108] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sUrlAccountCreateUpload", sUrlAccountCreateUpload, "u8")
QZ_MACHDATA static char sUrlSavedataGetQz[100] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sUrlSavedataGetQz", sUrlSavedataGetQz, "u8")

struct QHttpRequestRow {
  char *format;
  u32 method;
};
// The formats are the program's; the methods come from the ROM.
QZ_MACHDATA static QHttpRequestRow sRequests[QHTTPRAP_REQUESTS] = {
    {sUrlAccountPlaystatus, 0},      {sUrlSleepilyBitlist, 0},     {sUrlSavedataDownload, 0},
    {sUrlSavedataUpload, 0},         {sUrlAccountCreateData, 0},   {sUrlWorldbattleDownload, 0},
    {sUrlWorldbattleUpload, 0},      {sUrlValidate, 0},            {sUrlSavedataDownloadFinish, 0},
    {sUrlAccountCreateUpload, 0},    {sUrlSavedataGetQz, 0},
};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sRequests", sRequests, "ptr,u32")

static constexpr u32 kFormatSizes[QHTTPRAP_REQUESTS] = {104, 104, 104, 100, 68, 108, 104, 52, 112, 108, 100};

QZ_MACHDATA static char sHeaderName[CREDENTIAL_SIZE] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sHeaderName", sHeaderName, "u8")
QZ_MACHDATA static char sHeaderValue[CREDENTIAL_SIZE] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sHeaderValue", sHeaderValue, "u8")
QZ_MACHDATA static char sAuthUser[CREDENTIAL_SIZE] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sAuthUser", sAuthUser, "u8")
QZ_MACHDATA static char sAuthPassword[CREDENTIAL_SIZE] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sAuthPassword", sAuthPassword, "u8")

QZ_MACHDATA static u8 sKey[KEY_SIZE] = {};
QZ_ASSET(QZ_GAME_CODE, "qhttp_rap_sKey", sKey, "u8")
QZ_MACHDATA static u16 sHeapId = HEAP_NONE;

QZ_MACHDATA static const void *sRootCertificates[1] = {XNCi_RootCertQorvantClass2};

static void *QHttpRap_LibAlloc(u32 size, s32 alignment) {
  return XNCRapCommon_Alloc(HTTP_ALLOC_KIND, size, alignment);
}
static void QHttpRap_LibFree(void *block) { XNCRapCommon_Free(HTTP_ALLOC_KIND, block, 0); }

// Does nothing, because the outcome is read by QHttpRap_Poll instead.
static void QHttpRap_RequestCallback(s32, u32, void *) {}

// The token's length, or -1 when it is missing, longer than the post buffer
// keeps room for, or not terminated within that room.
static s32 TokenLength(const QHttpRap *rap) {
  if (!rap->token) return -1;
  // Looking one byte past the limit tells a token of exactly QHTTPRAP_TOKEN_MAX characters, which
  // is accepted, from a longer or unterminated one, for which strnlen returns the limit plus one.
  const size_t n = strnlen(rap->token->token, QHTTPRAP_TOKEN_MAX + 1);
  if (n > QHTTPRAP_TOKEN_MAX) {
    std::fprintf(stderr, "qzport: %s: the service token is longer than %u characters; no request\n", kGameCode,
                 (unsigned)QHTTPRAP_TOKEN_MAX);
    return -1;
  }
  return (s32)n;
}

// Reports without undoing anything. The callers return FALSE with the connection still recorded,
// so that QHttpRap_EndRequest can close it.
static void Fail(s32 code) {
  char text[48];
  std::snprintf(text, sizeof text, "HTTP library error %d", (int)code);
  QJL_DebugAssertFailEx(__FILE_NAME__, __LINE__, text);
}

// Expands the format by hand, character by character. index must be below QHTTPRAP_REQUESTS, which
// Send checks. With an unusable token the URL is left empty, since its first bytes are cleared
// before the test.
BOOL QHttpRap_BuildUrl(QHttpRap *rap, u32 index, u32 first) {
  std::memset(rap->url, 0, 4);
  const s32 tokenLength = TokenLength(rap);
  if (tokenLength < 0) return FALSE;
  char *format = sRequests[index].format;
  format[kFormatSizes[index] - 1] = 0;
  // The values in their only order: a format that asks for another kind or
  // for more is written as it stands; the game's text never reaches a
  // formatting function.
  enum Kind { NUMBER, TEXT };
  struct Value {
    Kind kind;
    u32 number;
  };
  Value values[5] = {{NUMBER, first}, {NUMBER, kEditionId}, {NUMBER, PLAYER_REGION_DEFAULT}, {NUMBER, 1}, {TEXT, 0}};
  u32 next = 0, count = 5;
  // This request takes just the token, so the four numbers before it are skipped.
  if (index == QHTTPRAP_REQUEST_TOKEN_ONLY) next = 4;
  u32 used = 0;
  auto put = [&](char c) {
    if (used + 1 < QHTTPRAP_URL_SIZE) rap->url[used++] = c;
  };
  for (const char *f = format; *f; f++) {
    if (*f != '%') {
      put(*f);
      continue;
    }
    const char c = f[1];
    if (c == '%') {
      put('%');
      f++;
      continue;
    }
    // Besides %%, just %u, %d and %s are filled in. With first = 7, the text a=%u&b=%s gives
    // a=7&b=%s: the 7 goes to %u, the next value is a number too and does not fit %s, so the
    // percent sign is copied and the s follows as plain text in the next round.
    if (next < count && values[next].kind == NUMBER && (c == 'u' || c == 'd')) {
      char digits[12];
      std::snprintf(digits, sizeof digits, "%u", (unsigned)values[next++].number);
      for (const char *d = digits; *d; d++) put(*d);
      f++;
    } else if (next < count && values[next].kind == TEXT && c == 's') {
      next++;
      for (s32 i = 0; i < tokenLength; i++) put(rap->token->token[i]);
      f++;
    } else {
      put('%');
    }
  }
  rap->url[used] = 0;
  return TRUE;
}

// The body starts with the token, a zero byte and the type, high byte first. Token abc and type
// 0x0102 give 61 62 63 00 01 02 and leave postLength at 6, where QHttpRap_AddPostData goes on.
BOOL QHttpRap_WriteHeader(QHttpRap *rap, u32 type) {
  rap->postLength = 0;
  const s32 tokenLength = TokenLength(rap);
  if (tokenLength < 0 || !rap->postBuffer) return FALSE;
  u8 *p = rap->postBuffer;
  for (s32 i = 0; i < tokenLength; i++) p[rap->postLength++] = (u8)rap->token->token[i];
  p[rap->postLength++] = 0;
  p[rap->postLength++] = (u8)(type >> 8);
  p[rap->postLength++] = (u8)type;
  return TRUE;
}

// Sets the connection up; a step that fails is reported and leaves what was
// made for EndRequest.
static BOOL QHttpRap_CreateRequest(u32 index, QHttpRap *rap) {
  const u32 connection = QHTTPCreateConnection(rap->url, sRequests[index].method, rap->answer, rap->answerSize,
                                               QHttpRap_RequestCallback, rap);
  if (!connection) {
    QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "connection");
    // Nothing to end later: the library's start goes with it.
    QHTTPCleanup();
    return FALSE;
  }
  // Stored before the remaining steps, so that a failure in one of them can still be cleaned up by
  // QHttpRap_EndRequest.
  rap->connection = connection;
  s32 r = QHTTPSetRootCA(connection, sRootCertificates, 1);
  if (r < 0) return Fail(r), FALSE;
  // The library takes these as C strings, so the last byte is forced to zero, which leaves room
  // for 31 characters in each.
  sHeaderName[CREDENTIAL_SIZE - 1] = sHeaderValue[CREDENTIAL_SIZE - 1] = 0;
  sAuthUser[CREDENTIAL_SIZE - 1] = sAuthPassword[CREDENTIAL_SIZE - 1] = 0;
  if ((r = QHTTPAddHeaderField(connection, "Accept", "*/*")) != 0) return Fail(r), FALSE;
  if ((r = QHTTPAddHeaderField(connection, sHeaderName, sHeaderValue)) != 0) return Fail(r), FALSE;
  if ((r = QHTTPSetBasicAuthorization(connection, sAuthUser, sAuthPassword)) != 0) return Fail(r), FALSE;
  return TRUE;
}

// The token result is kept by pointer and read again when a URL or post header is built, so it has
// to outlive those calls.
QHttpRap *QHttpRap_Create(u16 heap, u32 profileId, ServiceTokenResult *token) {
  QHttpRap *rap = (QHttpRap *)QJL_HeapAlloc(heap, sizeof(QHttpRap), TRUE);
  rap->profileId = profileId;
  rap->token = token;
  QHttpRap_ResetAnswerBuffer(rap);
  return rap;
}

// The connection is not closed here; a request still open has to be ended through QHttpRap_Poll or
// QHttpRap_EndRequest first.
void QHttpRap_Destroy(QHttpRap *rap) {
  if (!rap) return;
  QHttpRap_FreePostData(rap);
  QJL_HeapFree(rap);
}

// The library gets the buffer when the connection is created, so set it before sending the request
// and keep it until the request has ended.
void QHttpRap_SetAnswerBuffer(QHttpRap *rap, void *buffer, u32 size) {
  rap->answer = (u8 *)buffer;
  rap->answerSize = size;
}

void QHttpRap_ResetAnswerBuffer(QHttpRap *rap) { QHttpRap_SetAnswerBuffer(rap, rap->ownAnswer, sizeof rap->ownAnswer); }

void *QHttpRap_GetAnswer(QHttpRap *rap) { return rap ? rap->answer : nullptr; }

u32 QHttpRap_GetConnection(QHttpRap *rap) { return rap ? rap->connection : 0; }

// Prepares a request without starting it. A caller sends, adds raw post data if there is any,
// calls QHttpRap_StartRequest, and then calls QHttpRap_Poll until it stops returning
// QHTTPRAP_IN_PROGRESS.
static BOOL Send(u32 index, u32 first, QHttpRap *rap) {
  // A null wrapper or an unusable token never starts the library, so every
  // start has its shut-down.
  if (!rap || index >= QHTTPRAP_REQUESTS) return FALSE;
  if (!QHttpRap_BuildUrl(rap, index, first)) return FALSE;
  if (QHTTPStartup(QHttpRap_LibAlloc, QHttpRap_LibFree, HTTP_START_VALUE) != 0) return FALSE;
  return QHttpRap_CreateRequest(index, rap);
}

BOOL QHttpRap_SendRequest(u32 index, QHttpRap *rap) { return Send(index, rap ? rap->profileId : 0, rap); }

BOOL QHttpRap_SendRequestWithId(u32 index, u32 id, QHttpRap *rap) {
  return Send(index, index == QHTTPRAP_REQUEST_WITH_ID ? id : rap ? rap->profileId : 0, rap);
}

static void RecordError(s32 code) { NetState_RecordError(code, HTTP_RECORD_KIND, code, QHTTPRAP_ERROR_ID); }

BOOL QHttpRap_SetRawPostData(QHttpRap *rap, const void *data, u32 length) {
  if (!rap || !rap->connection) return FALSE;
  const s32 r = QHTTPSetPostDataRaw(rap->connection, data, length);
  if (r != 0) RecordError(r);
  return r == 0;
}

s32 QHttpRap_StartRequest(QHttpRap *rap) {
  if (!rap) return 1;
  const s32 r = QHTTPStartConnection(rap->connection);
  if (r != 0) RecordError(r);
  return r;
}

// The first result other than QHTTPRAP_IN_PROGRESS is final: an error is recorded, the request
// ended and the code returned. Later calls find no connection and return 0, so the caller must act
// on that first result.
s32 QHttpRap_Poll(QHttpRap *rap) {
  if (!rap) return -1;
  if (!rap->connection) return 0;
  const s32 r = QHTTPGetConnectionError(rap->connection);
  if (r == (s32)QHTTPRAP_IN_PROGRESS) {
    u32 received, total;
    QHTTPGetProgress(rap->connection, &received, &total);
    return r;
  }
  if (r != 0) RecordError(r);
  QHttpRap_EndRequest(rap);
  return r;
}

// Reads the code from the open connection, so it gives 0 once QHttpRap_Poll has returned a final
// result.
s32 QHttpRap_GetStatus(QHttpRap *rap) {
  if (!rap || !rap->connection) return 0;
  return QHTTPGetResultCode(rap->connection);
}

void QHttpRap_EndRequest(QHttpRap *rap) {
  if (!rap || !rap->connection) return;
  QHTTPDestroyConnection(rap->connection);
  rap->connection = 0;
  QHTTPCleanup();
}

// payloadSize is the room for everything that QHttpRap_AddPostData will add; QHTTPRAP_POST_EXTRA
// comes on top for the header. An earlier body is freed first.
void QHttpRap_BeginPost(QHttpRap *rap, u16 heap, u32 payloadSize, u32 type) {
  QHttpRap_FreePostData(rap);
  const u32 size = payloadSize + QHTTPRAP_POST_EXTRA;
  rap->postBlock = QJL_HeapAlloc(heap, size + 31, TRUE);
  // Rounds up to a multiple of 32, for which the 31 spare bytes were allocated: a block at 0x1005
  // gives a buffer at 0x1020. The block pointer is kept as well, because that is the one to free.
  rap->postBuffer = (u8 *)(((uintptr_t)rap->postBlock + 31) & ~(uintptr_t)31);
  // Without a usable token there is no body: nothing is added or sent.
  if (!QHttpRap_WriteHeader(rap, type)) QHttpRap_FreePostData(rap);
}

// The lengths added have to total at most the payloadSize given to QHttpRap_BeginPost. When the
// header could not be written there is no buffer, and the data is silently left out.
void QHttpRap_AddPostData(QHttpRap *rap, const void *data, u32 length) {
  if (!rap->postBuffer) return;
  std::memcpy(rap->postBuffer + rap->postLength, data, length);
  rap->postLength += length;
}

// Needs a body from QHttpRap_BeginPost. The token travels in that body, so the URL takes no
// values, and neither the extra header fields nor the basic authorisation are set. Like Send, it
// leaves the start to QHttpRap_StartRequest.
BOOL QHttpRap_SendValidate(QHttpRap *rap) {
  if (!rap || !rap->postBuffer) return FALSE;
  if (QHTTPStartup(QHttpRap_LibAlloc, QHttpRap_LibFree, HTTP_START_VALUE) != 0) return FALSE;
  const u32 v = QHTTPRAP_REQUEST_VALIDATE;
  sUrlValidate[kFormatSizes[v] - 1] = 0;
  // The text is passed as an argument, not as the format, so a percent sign in it is copied as it
  // stands.
  std::snprintf(rap->url, sizeof rap->url, "%s", sUrlValidate);
  const u32 connection =
      QHTTPCreateConnection(rap->url, sRequests[v].method, rap->answer, rap->answerSize, QHttpRap_RequestCallback,
                            nullptr);
  if (!connection) {
    QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "connection");
    QHTTPCleanup();
    return FALSE;
  }
  rap->connection = connection;
  s32 r = QHTTPSetRootCA(connection, sRootCertificates, 1);
  if (r < 0) return Fail(r), FALSE;
  if ((r = QHTTPSetPostDataRaw(connection, rap->postBuffer, rap->postLength)) != 0) return Fail(r), FALSE;
  return TRUE;
}

void QHttpRap_FreePostData(QHttpRap *rap) {
  if (rap->postBlock) QJL_HeapFree(rap->postBlock);
  rap->postBlock = nullptr;
  rap->postBuffer = nullptr;
  rap->postLength = 0;
}

// The answer is a status byte, then one four-byte result per record, then the signature.
u8 QHttpRap_GetCheckStatus(const void *answer) { return ((const u8 *)answer)[0]; }

s32 QHttpRap_GetCheckResult(const void *answer, u32 index) {
  // Results are big-endian and unaligned, hence read by bytes: index 2 starts at offset 9, and FF
  // FF FF FE gives -2.
  const u8 *p = (const u8 *)answer + 1 + 4 * index;
  return (s32)((u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3]);
}

// count must be the number of results in the answer: with 3 of them the signature starts at offset
// 13.
const u8 *QHttpRap_GetCheckSignature(const void *answer, u32 count) { return (const u8 *)answer + 1 + 4 * count; }

// The allocator callback has no heap argument, so the heap comes from sHeapId, which is set just
// while QHttpRapEvilCheck_Sign runs.
static void *QHttpRapEvilCheck_Alloc(u32 size) {
  if (sHeapId == HEAP_NONE) {
    QJL_DebugAssertFailEx(__FILE_NAME__, __LINE__, "signature allocation outside a check");
    return nullptr;
  }
  void *block = QJL_HeapAlloc(sHeapId, size, FALSE);
  if (!block) {
    char text[64];
    std::snprintf(text, sizeof text, "signature allocation: %u bytes free", (unsigned)QJL_HeapGetFreeSize(sHeapId));
    QJL_DebugAssertFailEx(__FILE_NAME__, __LINE__, text);
  }
  return block;
}

static void QHttpRapEvilCheck_Free(void *block) {
  if (block) QJL_HeapFree(block);
}

// The records lie back to back, as the signature is checked over the whole array as one block.
// elementSize must be the same here, in QHttpRapEvilCheck_SetElement and in
// QHttpRapEvilCheck_Sign.
void *QHttpRapEvilCheck_AllocArray(u32 elementSize, u32 count, u16 heap) {
  return QJL_HeapAlloc(heap, elementSize * count, TRUE);
}

void QHttpRapEvilCheck_SetElement(void *array, const void *record, u32 elementSize, u32 index) {
  std::memcpy((u8 *)array + elementSize * index, record, elementSize);
}

// Checks an existing signature over the array against sKey and passes the verdict on unchanged; it
// does not create one. The heap is recorded for the allocator before the check and taken back
// after it, so checks must not overlap.
s32 QHttpRapEvilCheck_Sign(const void *array, u32 elementSize, u32 count, const void *signature, u16 heap) {
  sHeapId = heap;
  Crypt_SetAllocator(QHttpRapEvilCheck_Alloc, QHttpRapEvilCheck_Free, 0);
  const s32 verdict = Crypt_VerifySignature(array, elementSize * count, signature, sKey);
  sHeapId = HEAP_NONE;
  return verdict;
}

void QHttpRapEvilCheck_FreeArray(void *array) { QJL_HeapFree(array); }

XvwProfile *XvwProfile_Fill(XvwProfile *profile, const PlayerInfo *info) {
  // Clearing first leaves zero in whatever fields and padding are not set below.
  std::memset(profile, 0, sizeof *profile);
  profile->version = (u8)kEditionId;
  profile->region = PLAYER_REGION_DEFAULT;
  profile->country = info->country;
  profile->province = info->province;
  profile->trainerId = info->id;
  // Copies the full size of the profile's name field, so info->name has to be at least that large.
  std::memcpy(profile->name, info->name, sizeof profile->name);
  return profile;
}

} // namespace QZ_NS

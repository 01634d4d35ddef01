// The online data service wrapper: requests held, handed to the client and
// answered from the frame loop; the video upload's creature check; the
// response readers; and the battle recording's saves.
#include "m2/qdz_rap.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/assert.h"
#include "m2/battle_rec.h"
#include "m2/edition.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qhttp_rap.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The body starts at 196 and runs 6108 bytes, so its checksum sits right behind it at 6304. The
// header checksum covers 56 bytes from 128, that is 128 to 183: mode, magic and secure flag fall
// inside, the number at 184 does not. A side is 4 bytes plus 6 creatures of 112, which makes 676,
// and the check's payload of 1344 is 12 such creatures. Change one of these values and the ones
// derived from it must follow.
enum : u32 {
  QDZ_MSG_ARCHIVE = 2,
  HOST_NAME_SIZE = 64,
  POST_PAYLOAD = 1344,
  POST_TYPE = 3,
  CREATURE_SIZE = 112,
  SIDE_AT = 3324,
  SIDE_SIZE = 676,
  SIDE_CREATURES = 6,
  NICKNAME_AT = 50,
  HTTP_IN_PROGRESS = 15,
  VIDEO_MODE_AT = 166,
  VIDEO_MAGIC_AT = 168,
  VIDEO_SECURE_AT = 170,
  VIDEO_NUMBER_AT = 184,
  VIDEO_HEADER_CRC_AT = 192,
  VIDEO_SUMMARY_AT = 128,
  VIDEO_SUMMARY_SIZE = 56,
  VIDEO_BODY_AT = 196,
  VIDEO_BODY_SIZE = 6108,
  VIDEO_BODY_CRC_AT = 6304,
  VIDEO_MAGIC = 0xE281,
  SEARCH_COUNT = 100,
  DOWNLOAD_VALUE = 100,
};

// Filled from the ROM: the service's host name and, per battle mode
// choice, the two values a search condition carries.
QZ_MACHDATA static char sQdzHostName[HOST_NAME_SIZE];
QZ_ASSET(QZ_GAME_CODE, "qdz_rap_sQdzHostName", sQdzHostName, "u8")
QZ_MACHDATA static u16 BattleModeBitTbl[QDZRAP_MODES * 2];
QZ_ASSET(QZ_GAME_CODE, "qdz_rap_BattleModeBitTbl", BattleModeBitTbl, "u16")

namespace {

// These readers and writers go byte by byte, low byte first, so offsets need no alignment and the
// host's byte order does not matter: bytes 34 12 read as 0x1234.
u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
u32 Get32(const u8 *p) { return Get16(p) | (u32)Get16(p + 2) << 16; }
u64 Get64(const u8 *p) { return Get32(p) | (u64)Get32(p + 4) << 32; }
// Keeps the low 16 bits of v and drops the rest; Put32 relies on that when it passes its whole
// value for the low half.
void Put16(u8 *p, u32 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
}
void Put32(u8 *p, u32 v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}
void Put64(u8 *p, u64 v) {
  Put32(p, (u32)v);
  Put32(p + 4, (u32)(v >> 32));
}

u8 *Video() { return (u8 *)BattleRecOv_GetVideo(); }

// Must run after a change to any byte from 128 to 183, or the stored header checksum no longer
// matches.
void SetHeaderCrc(u8 *video) {
  Put16(video + VIDEO_HEADER_CRC_AT, getCRC16(video + VIDEO_SUMMARY_AT, VIDEO_SUMMARY_SIZE));
}

// A downloaded recording whose stored number is not the service's gets it.
void PutNumberRight(u8 *video, u64 number) {
  if (Get64(video + VIDEO_NUMBER_AT) == number) return;
  Put64(video + VIDEO_NUMBER_AT, number);
  SetHeaderCrc(video);
}

// Cuts the number of sides so that sides times perSide never exceeds the room in savedNames. If
// there were room for 12 names, 4 sides of 6 would become 2 sides. The division is reached only
// when the product is above the limit, so perSide cannot be zero there.
void ModeCounts(u32 *sides, u32 *perSide) {
  BattleRec_GetModeCounts(Get16(Video() + VIDEO_MODE_AT), sides, perSide);
  if (*sides * *perSide > QDZRAP_NICKNAMES) *sides = QDZRAP_NICKNAMES / *perSide;
}

} // namespace

// The creature record of a side's slot in the recording's body.
static u8 *QdzRap_GetVideoVoskelPos(u8 *video, u32 side, u32 slot) {
  // Skips the 4 bytes in front of the side's creatures. Side 1, slot 2 is 196 + 3324 + 676 + 4 +
  // 224 = 4424.
  return video + VIDEO_BODY_AT + SIDE_AT + SIDE_SIZE * side + 4 + CREATURE_SIZE * slot;
}

static BOOL QdzRap_SubProcNone(QdzRap *) { return TRUE; }
static BOOL QdzRap_SubProcError(QdzRap *) { return TRUE; }

// Work step after an accepted upload, called once a frame until the save ends. The first call puts
// back the player's own nicknames if the check had them replaced, so the saved recording keeps
// them; then the number from the response is written and the recording saved over the following
// calls.
static BOOL QdzRap_SubProcSaveDataNumber(QdzRap *rap) {
  u8 *video = Video();
  if (rap->completionStep == 0 && rap->completionProgress == 0 && rap->namesReplaced) {
    // The upload left the body encrypted, so it is opened before the names are touched. The
    // checksum is then taken over the plain body, before it is encrypted again.
    BattleRec_DecryptBody();
    u32 sides, perSide;
    ModeCounts(&sides, &perSide);
    u32 n = 0;
    // Walks sides and slots in the same order as QdzRap_SendBattleVideoUpload did when it filled
    // savedNames, so n finds the same creature again.
    for (u32 s = 0; s < sides; s++)
      for (u32 k = 0; k < perSide; k++, n++)
        std::memcpy(QdzRap_GetVideoVoskelPos(video, s, k) + NICKNAME_AT, rap->savedNames[n], QDZRAP_NAME_CHARS * 2);
    BattleRec_UpdateBodyCRC(video + VIDEO_BODY_AT);
    BattleRec_EncryptBody();
    rap->namesReplaced = 0;
  }
  const u8 *data = (const u8 *)VOSK_NET_QDZ_GetResponse();
  const u64 number = data ? Get64(data + 4) : 0;
  const u32 r = BattleRecOv_SaveDataNumber(rap->gd, number, &rap->completionStep, &rap->completionProgress,
                                           (HeapID)rap->heap);
  return r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED;
}

// Does nothing without a request, and clears the pointer, so it can be called repeatedly. Step 0
// of the upload asserts that the pointer is null.
static void EndHttp(QdzRap *rap) {
  if (!rap->http) return;
  QHttpRap_FreePostData(rap->http);
  QHttpRap_EndRequest(rap->http);
  QHttpRap_Destroy(rap->http);
  rap->http = nullptr;
}

// The video upload's check and send, by upload step; TRUE when the request
// reached the client or the upload ended without it (*checkError set when
// the check was refused).
static BOOL SendVideo(QdzRap *rap, BOOL *checkError) {
  u8 *video = Video();
  switch (rap->uploadStep) {
  case 0: {
    // Step 0 builds and starts the check request. It reads creature counts and records straight
    // from the body, so the body must still be plain here. A second pass comes through this step
    // again with the replaced names.
    QJL_ASSERT(!rap->http);
    rap->http = QHttpRap_Create((u16)rap->heap, getIDAsUInt(GetGameDataPlayerInfo(rap->gd)), rap->token);
    QHttpRap_BeginPost(rap->http, (u16)rap->heap, POST_PAYLOAD, POST_TYPE);
    u32 sides, perSide;
    ModeCounts(&sides, &perSide);
    rap->creatureCount = 0;
    for (u32 s = 0; s < sides; s++) {
      u32 count = Get16(video + VIDEO_BODY_AT + SIDE_AT + SIDE_SIZE * s + 2);
      // The stored count is data from the recording; the cap keeps the read inside the side's 676
      // bytes.
      if (count > SIDE_CREATURES) count = SIDE_CREATURES;
      // One block per side, from slot 0 on and without the empty slots behind the count.
      // creatureCount adds up what was really posted and later bounds the reading of the results.
      QHttpRap_AddPostData(rap->http, QdzRap_GetVideoVoskelPos(video, s, 0), count * CREATURE_SIZE);
      rap->creatureCount = (u8)(rap->creatureCount + count);
    }
    if (!QHttpRap_SendValidate(rap->http)) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "the check request");
    if (QHttpRap_StartRequest(rap->http) != 0) QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "the check start");
    rap->uploadStep = 1;
    return FALSE;
  }
  case 1: {
    // Step 1 waits over several frames. While the poll says in progress, nothing else is looked
    // at.
    const s32 status = QHttpRap_GetStatus(rap->http);
    const s32 poll = QHttpRap_Poll(rap->http);
    if (poll == HTTP_IN_PROGRESS) return FALSE;
    if (status != 200 && status != 0) {
      // Turns the HTTP status into the service's own error value: 400 gives 150, 401 gives 151,
      // 408 gives 152 and anything else, such as 500, gives 153. QdzRap_Main passes it to the
      // upload callback. A status of 0 is not handled here but left to the poll result below.
      rap->httpError = status == 400 ? 150 : status == 401 ? 151 : status == 408 ? 152 : 153;
      EndHttp(rap);
      *checkError = TRUE;
      return TRUE;
    }
    if (poll != 0) {
      EndHttp(rap);
      return TRUE;
    }
    const void *answer = QHttpRap_GetAnswer(rap->http);
    if (QHttpRap_GetCheckStatus(answer) == 0) {
      rap->checkFailedTwice = 0;
      std::memcpy(rap->signature, QHttpRap_GetCheckSignature(answer, rap->creatureCount), QDZRAP_SIGNATURE);
      rap->uploadStep = 2;
    } else {
      // A refusal on the first pass replaces names and checks again; a refusal on the second pass
      // sets this flag and the upload goes on to step 2. There is never a third check, because
      // checkPass stays 1 until the next upload request.
      if (rap->checkPass == 1) rap->checkFailedTwice = 1;
      if (rap->checkPass == 0) {
        u32 sides, perSide;
        ModeCounts(&sides, &perSide);
        for (u32 i = 0; i < rap->creatureCount && i < sides * perSide; i++) {
          if (QHttpRap_GetCheckResult(answer, i) == 0) continue;
          u8 *c = QdzRap_GetVideoVoskelPos(video, i / perSide, i % perSide);
          u16 name[QDZRAP_NAME_CHARS];
          // Fills the whole name with terminators first, so that a short species name leaves no
          // stray characters behind it and missing name data gives an empty name.
          for (u16 &ch : name) ch = CHAR_EOM;
          if (g_QVLSpeciesNamesResident)
            QJL_MsgDataLoadRawStr(g_QVLSpeciesNamesResident, Get16(c + 6), name, QDZRAP_NAME_CHARS);
          std::memcpy(c + NICKNAME_AT, name, sizeof name);
          rap->namesReplaced = 1;
        }
        // The names lie inside the body, so its checksum is renewed before the next check and
        // before step 2, which derives the encryption key from it.
        BattleRec_UpdateBodyCRC(video + VIDEO_BODY_AT);
        rap->uploadStep = 0;
        rap->checkPass = 1;
      } else {
        rap->uploadStep = 2;
      }
    }
    // Freed after the results and the signature have been read from the answer.
    QHttpRap_FreePostData(rap->http);
    QHttpRap_Destroy(rap->http);
    rap->http = nullptr;
    return FALSE;
  }
  case 2:
    // A step of its own because encryption must happen once: when the client does not take the
    // recording, step 3 is repeated on later frames with the body already encrypted.
    BattleRecOv_EncryptBody();
    rap->uploadStep = 3;
    return FALSE;
  default:
    return VOSK_NET_QDZ_BattleDataRegist(video, rap->signature, QDZRAP_SIGNATURE, rap->response);
  }
}

// Hands the pending request to the client. TRUE tells QdzRap_Main to drop the pending request;
// rap->sent is set only if the client really took it, and only then is an answer awaited.
static BOOL QdzRap_MainSend(QdzRap *rap, BOOL *checkError) {
  BOOL sent = FALSE;
  switch (rap->pending) {
  case VOSK_NET_CODE_MUSICAL_REGIST: sent = VOSK_NET_QDZ_MusicalShotRegist(rap->params, rap->response); break;
  case VOSK_NET_CODE_MUSICAL_GET: sent = VOSK_NET_QDZ_MusicalShotGet((u16)rap->number, rap->response); break;
  case VOSK_NET_CODE_BATTLE_SEARCH:
    switch (rap->searchKind) {
    case 0: sent = VOSK_NET_QDZ_BattleDataSearchCondition(rap->params, rap->response); break;
    case 1: sent = VOSK_NET_QDZ_BattleDataSearchList1(SEARCH_COUNT, rap->response); break;
    case 2: sent = VOSK_NET_QDZ_BattleDataSearchList2(SEARCH_COUNT, rap->response); break;
    default: sent = VOSK_NET_QDZ_BattleDataSearchList3(SEARCH_COUNT, rap->response); break;
    }
    break;
  case VOSK_NET_CODE_BATTLE_GET: sent = VOSK_NET_QDZ_BattleDataGet(rap->number, DOWNLOAD_VALUE, rap->response); break;
  case VOSK_NET_CODE_BATTLE_FAVORITE: sent = VOSK_NET_QDZ_BattleDataFavorite(rap->number, rap->response); break;
  case VOSK_NET_CODE_BATTLE_REGIST: {
    // TRUE from step 3 means the client has the recording. TRUE from an earlier step means the
    // upload ended at the check, so it returns without setting sent.
    const u32 step = rap->uploadStep;
    const BOOL done = SendVideo(rap, checkError);
    if (done && step == 3) sent = TRUE;
    else return done;
    break;
  }
  default: QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "a pending request of no kind"); return TRUE;
  }
  // A request the client did not take is asked again next frame.
  if (sent) rap->sent = rap->pending;
  return sent;
}

// An unknown code gives QDZRAP_CALLBACKS, one past the last valid index; the caller must test for
// it before indexing.
static u32 CallbackOf(s32 code) {
  switch (code) {
  case VOSK_NET_CODE_MUSICAL_REGIST: return QDZRAP_CB_MUSICAL_UPLOAD;
  case VOSK_NET_CODE_MUSICAL_GET: return QDZRAP_CB_MUSICAL_DOWNLOAD;
  case VOSK_NET_CODE_BATTLE_REGIST: return QDZRAP_CB_VIDEO_UPLOAD;
  case VOSK_NET_CODE_BATTLE_SEARCH: return QDZRAP_CB_VIDEO_SEARCH;
  case VOSK_NET_CODE_BATTLE_GET: return QDZRAP_CB_VIDEO_DOWNLOAD;
  case VOSK_NET_CODE_BATTLE_FAVORITE: return QDZRAP_CB_VIDEO_FAVORITE;
  default: return QDZRAP_CALLBACKS;
  }
}

// Reads the 4 byte head of the answer, the request code and then a result word where 0 is success.
// The completion callback is chosen here and nowhere else, so an aborted, failed or too short
// answer is seen through QdzRap_GetResult and not through a callback.
static void QdzRap_RecvResponse(QdzRap *rap) {
  const u8 *r = (const u8 *)VOSK_NET_QDZ_GetResponse();
  const s32 size = VOSK_NET_QDZ_GetResponseSize();
  if (!r || size < 4) {
    rap->result = {1, 0, 0, VOSK_NET_ERR_RECV};
    rap->work = QdzRap_SubProcError;
    return;
  }
  const u32 code = Get16(r), word = Get16(r + 2);
  QJL_ASSERT(code == (u32)rap->sent);
  const u32 cb = CallbackOf((s32)code);
  if (cb == QDZRAP_CALLBACKS) return;
  rap->completion = rap->callbacks[cb];
  if (word == 0) {
    rap->result.error = 0;
    // Replaces the empty work step, which holds the upload's callback back until the recording has
    // been saved with its new number.
    if (code == VOSK_NET_CODE_BATTLE_REGIST) rap->work = QdzRap_SubProcSaveDataNumber;
  } else {
    rap->result = {1, 2, code, word};
  }
}

// Acts on a change of status, not on the status itself, so a finished request is not answered
// again on the next frame.
static void QdzRap_MainRecv(QdzRap *rap) {
  if (rap->sent == (s32)QDZRAP_NONE || rap->clientStatus == rap->previousStatus) return;
  switch (rap->clientStatus) {
  case VOSK_NET_STATUS_ABORTED:
    rap->result = {1, 1, 0, 7};
    rap->work = QdzRap_SubProcError;
    break;
  case VOSK_NET_STATUS_DONE:
    // Set before the response is read: QdzRap_RecvResponse may put another step in its place, and
    // an answer with an unknown code still ends the request.
    rap->work = QdzRap_SubProcNone;
    QdzRap_RecvResponse(rap);
    break;
  case VOSK_NET_STATUS_FAILED:
    rap->result = {1, 0, 0, (u32)VOSK_NET_QDZ_GetLastErrorCode()};
    rap->work = QdzRap_SubProcError;
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- start and end

BOOL QdzRap_Init(QdzRap *rap, const QdzRapInit *init) {
  // After the memset, the fields whose resting value is not simply zero are set by hand: no
  // request pending or sent, and a previous status of -1 so that the first real status counts as a
  // change.
  QJL_OvlLoad(QDZRAP_OVERLAY);
  std::memset(rap, 0, sizeof *rap);
  rap->heap = init->heap;
  rap->gd = init->gd;
  rap->token = init->token;
  rap->user = init->user;
  std::memcpy(rap->callbacks, init->callbacks, sizeof rap->callbacks);
  rap->previousStatus = -1;
  rap->pending = rap->sent = (s32)QDZRAP_NONE;
  const s32 size = VOSK_NET_GetResponseMaxSize(-1);
  // One buffer serves all requests, which is possible because only one runs at a time. A size that
  // is not positive falls back to 8 bytes.
  rap->response = (u8 *)QJL_HeapAlloc((HeapID)init->heap, size > 0 ? (u32)size : 8u, TRUE);
  rap->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, QDZ_MSG_ARCHIVE, QDZRAP_MSG_FILE, (HeapID)init->heap);
  rap->words = QJL_WordSetSystemCreateDefault((HeapID)init->heap);
  rap->text = QJL_StrBufCreate(256, (HeapID)init->heap);
  Put32(rap->auth, init->profileId);
  rap->auth[4] = kIsMorvane2 ? 23 : 22;
  rap->auth[5] = 2;
  // Forces a terminator, since the 64 bytes come from an asset and may fill the array.
  sQdzHostName[HOST_NAME_SIZE - 1] = 0;
  if (!VOSK_NET_QDZ_Initialize(rap->auth, sQdzHostName, QDZRAP_PORT))
    QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "the client does not start");
  rap->active = 1;
  return TRUE;
}

// The client is released before the response buffer it was given is freed, and the overlay goes
// last.
void QdzRap_Exit(QdzRap *rap) {
  EndHttp(rap);
  VOSK_NET_QDZ_Release();
  rap->active = 0;
  QJL_StrBufFree(rap->text);
  QJL_WordSetSystemFree(rap->words);
  QJL_MsgDataFree(rap->messages);
  QJL_HeapFree(rap->response);
  rap->text = nullptr;
  rap->words = nullptr;
  rap->messages = nullptr;
  rap->response = nullptr;
  QJL_OvlUnload(QDZRAP_OVERLAY);
}

// A request is first pending, then sent. Both must be clear, because the parameters, number and
// response buffer are shared by all kinds of request.
BOOL QdzRap_IsIdle(const QdzRap *rap) { return rap->pending == (s32)QDZRAP_NONE && rap->sent == (s32)QDZRAP_NONE; }

// ---------------------------------------------------------------- requests

static BOOL Pend(QdzRap *rap, s32 code, u8 delay) {
  rap->pending = code;
  rap->sendDelay = delay;
  return TRUE;
}

BOOL QdzRap_SendMusicalShotUpload(QdzRap *rap, const void *profile, const void *shot) {
  if (!QdzRap_IsIdle(rap)) return FALSE;
  std::memcpy(rap->params, profile, QDZRAP_PROFILE);
  std::memcpy(rap->params + QDZRAP_PROFILE, shot, QDZRAP_SHOT);
  return Pend(rap, VOSK_NET_CODE_MUSICAL_REGIST, QDZRAP_SEND_DELAY);
}

BOOL QdzRap_SendMusicalShotDownload(QdzRap *rap, u64 number) {
  if (!QdzRap_IsIdle(rap)) return FALSE;
  rap->number = number;
  return Pend(rap, VOSK_NET_CODE_MUSICAL_GET, 0);
}

// Returns FALSE when busy or when no recording is loaded. The nicknames are saved now because the
// check may overwrite them in the recording. The body must be plain at this point; the upload
// encrypts it itself.
BOOL QdzRap_SendBattleVideoUpload(QdzRap *rap, const void *profile) {
  if (!QdzRap_IsIdle(rap) || !Video()) return FALSE;
  u8 *video = Video();
  u32 sides, perSide;
  ModeCounts(&sides, &perSide);
  u32 n = 0;
  for (u32 s = 0; s < sides; s++)
    for (u32 k = 0; k < perSide; k++, n++)
      std::memcpy(rap->savedNames[n], QdzRap_GetVideoVoskelPos(video, s, k) + NICKNAME_AT, QDZRAP_NAME_CHARS * 2);
  rap->namesReplaced = 0;
  rap->checkPass = 0;
  // The profile overwrites the first bytes of the recording, as it also leads the parameters of a
  // musical upload.
  std::memcpy(video, profile, QDZRAP_PROFILE);
  return Pend(rap, VOSK_NET_CODE_BATTLE_REGIST, QDZRAP_SEND_DELAY);
}

BOOL QdzRap_SendBattleVideoSearch(QdzRap *rap, u32 species, u32 mode, u32 filter1, u32 filter2) {
  if (!QdzRap_IsIdle(rap)) return FALSE;
  QJL_ASSERT(mode < QDZRAP_MODES);
  // Where the assert does not stop the program, an invalid mode falls back to 0 and the table read
  // stays in range.
  if (mode >= QDZRAP_MODES) mode = 0;
  u8 *c = rap->params;
  std::memset(c, 0, VOSK_NET_SEARCH_SIZE);
  Put16(c, species);
  // Two table values per mode: mode 3 uses entries 6 and 7.
  Put16(c + 2, BattleModeBitTbl[2 * mode]);
  Put16(c + 4, BattleModeBitTbl[2 * mode + 1]);
  c[6] = (u8)filter1;
  c[7] = (u8)filter2;
  Put32(c + 8, SEARCH_COUNT);
  rap->searchKind = 0;
  return Pend(rap, VOSK_NET_CODE_BATTLE_SEARCH, 0);
}

// Kinds 1 to 3 select the list calls in QdzRap_MainSend, and 0 is the search by condition. They
// share one request code, so their answers come back through the same callback.
static BOOL SendList(QdzRap *rap, s32 kind) {
  if (!QdzRap_IsIdle(rap)) return FALSE;
  rap->searchKind = kind;
  return Pend(rap, VOSK_NET_CODE_BATTLE_SEARCH, 0);
}
BOOL QdzRap_SendBattleVideoList1(QdzRap *rap) { return SendList(rap, 1); }
BOOL QdzRap_SendBattleVideoList2(QdzRap *rap) { return SendList(rap, 2); }
BOOL QdzRap_SendBattleVideoList3(QdzRap *rap) { return SendList(rap, 3); }

BOOL QdzRap_SendBattleVideoDownload(QdzRap *rap, u64 number) {
  if (!QdzRap_IsIdle(rap)) return FALSE;
  rap->number = number;
  return Pend(rap, VOSK_NET_CODE_BATTLE_GET, 0);
}

BOOL QdzRap_SendBattleVideoFavorite(QdzRap *rap, u64 number) {
  if (!QdzRap_IsIdle(rap)) return FALSE;
  rap->number = number;
  return Pend(rap, VOSK_NET_CODE_BATTLE_FAVORITE, 0);
}

// ---------------------------------------------------------------- the frame

BOOL QdzRap_Main(QdzRap *rap) {
  if (!rap->active) return TRUE;
  rap->clientStatus = VOSK_NET_QDZ_GetStatus();
  if (rap->pending != (s32)QDZRAP_NONE) {
    if (rap->sendDelay) {
      rap->sendDelay--;
    } else if (rap->clientStatus == VOSK_NET_STATUS_READY || rap->clientStatus >= VOSK_NET_STATUS_ABORTED) {
      BOOL checkError = FALSE;
      if (QdzRap_MainSend(rap, &checkError)) {
        rap->pending = (s32)QDZRAP_NONE;
        // Back to 0 so that the next upload begins with its check.
        rap->uploadStep = 0;
        // The request's own status from now on: a finished one before it
        // must not read as this one's answer.
        rap->previousStatus = rap->sent != (s32)QDZRAP_NONE ? -1 : rap->clientStatus;
        // Read again because handing over the request may have changed it, and QdzRap_MainRecv
        // must judge the new status.
        rap->clientStatus = VOSK_NET_QDZ_GetStatus();
        if (checkError) {
          rap->result = {1, 2, VOSK_NET_CODE_BATTLE_REGIST, rap->httpError};
          // Called directly, since nothing was sent and no answer will come to trigger it. Both
          // request fields are clear by now, so the callback may start a new request.
          if (rap->callbacks[QDZRAP_CB_VIDEO_UPLOAD]) rap->callbacks[QDZRAP_CB_VIDEO_UPLOAD](rap->user, &rap->result);
        }
      }
    }
  }
  QdzRap_MainRecv(rap);
  rap->previousStatus = rap->clientStatus;
  if (rap->work && rap->work(rap)) {
    rap->work = nullptr;
    if (rap->completion) {
      // The callback runs while sent is still set. A new request made from inside it is therefore
      // refused as busy; the caller has to wait until this call has returned.
      QdzRapCallback cb = rap->completion;
      rap->completion = nullptr;
      cb(rap->user, &rap->result);
    }
    rap->completion = nullptr;
    rap->completionStep = rap->completionProgress = 0;
    rap->sent = (s32)QDZRAP_NONE;
  }
  return TRUE;
}

BOOL QdzRap_OnNetEvent(void *work, s32, s32 type, s32) {
  QdzRap *rap = (QdzRap *)work;
  if ((type == 3 || type == 6) && rap->http) EndHttp(rap);
  return FALSE;
}

// The pointer leads to the wrapper's own result, which later requests overwrite; copy it to keep
// it.
u32 QdzRap_GetResult(QdzRap *rap, QdzRapResult **out) {
  if (out) *out = &rap->result;
  return rap->result.error;
}

void QdzRap_ClearResult(QdzRap *rap) { std::memset(&rap->result, 0, sizeof rap->result); }

// ---------------------------------------------------------------- responses

u32 QdzRapResponse_ReadMusicalShots(const u8 *response, s32 size, const void **records, u32 capacity) {
  const u32 data = size > 4 ? (u32)size - 4 : 0;
  u32 n = data / QDZRAP_MUSICAL_ENTRY;
  if (n > capacity) n = capacity;
  for (u32 i = 0; i < capacity; i++)
    records[i] = i < n ? response + 4 + QDZRAP_MUSICAL_ENTRY * i + 12 : nullptr;
  return n;
}

// Clears the whole array first, so unused slots read as zero. The number is corrected in the
// response itself before the entry is copied, which is why the response is not const.
u32 QdzRapResponse_ReadBattleVideoList(u8 *response, s32 size, void *array, u32 capacity) {
  const u32 data = size > 4 ? (u32)size - 4 : 0;
  u32 n = data / QDZRAP_VIDEO_ENTRY;
  // Entries past the caller's room are cut.
  if (n > capacity) n = capacity;
  std::memset(array, 0, capacity * QDZRAP_VIDEO_COPY);
  for (u32 i = 0; i < n; i++) {
    u8 *e = response + 4 + QDZRAP_VIDEO_ENTRY * i;
    u8 *copy = e + 12;
    PutNumberRight(copy, Get64(e + 4));
    std::memcpy((u8 *)array + QDZRAP_VIDEO_COPY * i, copy, QDZRAP_VIDEO_COPY);
  }
  return n;
}

// The response holds a 4 byte head, then 12 bytes with the number in their last 8, then the
// recording at 16. Anything shorter gives null and 0. The pointer handed out lies inside the
// response and is not a copy.
u64 QdzRapResponse_ReadBattleVideo(u8 *response, s32 size, void **out) {
  if (size < 4 + 12 + (s32)BATTLE_REC_SIZE) {
    *out = nullptr;
    return 0;
  }
  const u64 number = Get64(response + 8);
  u8 *video = response + 16;
  PutNumberRight(video, number);
  *out = video;
  return number;
}

u32 QdzRapResponse_GetMusicalShots(QdzRap *, const void **records, u32 capacity) {
  return QdzRapResponse_ReadMusicalShots((const u8 *)VOSK_NET_QDZ_GetResponse(), VOSK_NET_QDZ_GetResponseSize(),
                                         records, capacity);
}

u64 QdzRapResponse_GetBattleVideoNumber(void) {
  const u8 *r = (const u8 *)VOSK_NET_QDZ_GetResponse();
  // Needs 12 bytes, the 4 byte head and the 8 byte number behind it.
  return r && VOSK_NET_QDZ_GetResponseSize() >= 12 ? Get64(r + 4) : 0;
}

u32 QdzRapResponse_GetBattleVideoList(QdzRap *, void *array, u32 capacity) {
  u8 *r = (u8 *)VOSK_NET_QDZ_GetResponse();
  if (!r) {
    std::memset(array, 0, capacity * QDZRAP_VIDEO_COPY);
    return 0;
  }
  return QdzRapResponse_ReadBattleVideoList(r, VOSK_NET_QDZ_GetResponseSize(), array, capacity);
}

u64 QdzRapResponse_GetBattleVideo(QdzRap *, void **out) {
  u8 *r = (u8 *)VOSK_NET_QDZ_GetResponse();
  if (!r) {
    *out = nullptr;
    return 0;
  }
  return QdzRapResponse_ReadBattleVideo(r, VOSK_NET_QDZ_GetResponseSize(), out);
}

// ---------------------------------------------------------------- the recording's saves

void *BattleRecOv_GetVideo(void) { return getVSPlayerAllocation(); }

void BattleRecOv_EncryptBody(void) {
  u8 *video = Video();
  if (!video) return;
  const u32 crc = Get16(video + VIDEO_BODY_CRC_AT);
  // The key is the body checksum with its complement in the upper half: 0x1234 gives 0xEDCB1234.
  // The checksum lies behind the body and is not encrypted with it, but it must be up to date
  // before this call.
  decryptVSPlayer(video + VIDEO_BODY_AT, VIDEO_BODY_SIZE, crc | (~crc << 16));
}

// Start with *step at 0 and call until it reports done or failed. The first call marks and
// encrypts the recording in place and moves the step on, so the body is not encrypted twice; later
// calls write the slot.
u32 BattleRecOv_SaveVideo(GameData *gd, u32 slot, u32 secure, u16 *step, u16 *progress, HeapID heap) {
  u8 *video = Video();
  if (!video) return SAVE_STEP_FAILED;
  if (*step == 0) {
    if (secure == 1) {
      // Both marks lie in the range of the header checksum, so it is renewed after them.
      video[VIDEO_SECURE_AT] = 1;
      Put16(video + VIDEO_MAGIC_AT, VIDEO_MAGIC);
      SetHeaderCrc(video);
    }
    BattleRecOv_EncryptBody();
    *progress = 0;
    *step = 1;
    return 0;
  }
  return BattleRec_SaveSlot(gd, video, slot, progress, heap);
}

u32 BattleRecOv_SaveSecureVideo(GameData *gd, u32 slot, u16 *step, u16 *progress, HeapID heap) {
  return BattleRecOv_SaveVideo(gd, slot, 1, step, progress, heap);
}

// Works like BattleRecOv_SaveVideo, always on slot 0, but without encrypting, since the upload has
// already done that. The number at 184 lies outside both checksummed ranges, so neither needs
// renewing.
u32 BattleRecOv_SaveDataNumber(GameData *gd, u64 number, u16 *step, u16 *progress, HeapID heap) {
  u8 *video = Video();
  if (!video) return SAVE_STEP_FAILED;
  if (*step == 0) {
    Put64(video + VIDEO_NUMBER_AT, number);
    *progress = 0;
    *step = 1;
    return 0;
  }
  return BattleRec_SaveSlot(gd, video, 0, progress, heap);
}

// Clears the block in memory and starts writing it back. BattleRecOv_DeleteVideoMain must then be
// called until it reports done or failed.
void BattleRecOv_StartDeleteVideo(GameData *gd, HeapID heap, u32 extra) {
  SaveControl *save = GameData_GetSaveControl(gd);
  SaveControl_OpenExtraBlock(save, extra, heap);
  void *block = getAddressOfExtraSaveBlk(save, extra, 0);
  if (block) clearVSPlayerBlk(block);
  GameData_StartSaveBlock(gd, extra);
}

u32 BattleRecOv_DeleteVideoMain(GameData *gd, u32 extra) {
  const u32 r = GameData_UpdateSaveBlock(gd, extra);
  // The block opened at the start stays in memory while the save runs and is freed on failure as
  // well as on success.
  if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) freeIntermediateSaveExtraBlksAfterLoad(GameData_GetSaveControl(gd), extra);
  return r;
}

} // namespace QZ_NS

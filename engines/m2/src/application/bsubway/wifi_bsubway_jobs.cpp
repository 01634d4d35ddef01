// The online subway's three jobs once the link is open and the profile is
// registered: upload the player's record after the validation service has
// checked its creatures, download a room's trains, download a room's
// leaders. Each is a step machine the process runs once a frame; errors of
// the service or of the check are seen by the process between steps.
// What the service delivers is another machine's data: every code in it
// that the game looks up is replaced by a known one before it is kept.
#include <cstring>

#include "base/machine_mem.h"
#include "rtc/rtc.h"

#include "m2/app_params.h"
#include "m2/code_input.h"
#include "m2/country.h"
#include "m2/edition.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/qhttp_rap.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/subway_save.h"
#include "m2/vsk.h"
#include "m2/wifi_bsubway.h"
#include "m2/xnc_rap.h"

#include "xnc/xnc_offline.h"

// The world battle service, outside this program (its functions are trapped).
extern "C" {
s32 XvwBt_GetRoomNumber(u32 rank);
s32 XvwBt_Download(u32 rank, u32 room, void *data, u32 size);
s32 XvwBt_Upload(u32 rank, u32 room, u32 score, const void *record, const void *signature, u32 length);
}

namespace QZ_NS {

namespace {

// Names ending in _AT are byte offsets: the LEADER ones into a leader record, NICKNAME_AT into one
// creature, the others into the player record. The player fields lie end to end: the trainer id
// fills 200 to 203, sentence 4 fills 204 to 211, and three sentences of 8 bytes fill 214 to 237,
// just below the score at 238. Downloaded players are read at the same offsets that the upload
// writes.
enum : u32 {
  HTTP_OK = 200,
  POST_TYPE = 4,
  NICKNAME_AT = 34,
  NICKNAME_CHARS = 11,
  SPECIES_MASK = 0x7FF,
  NAME_AT = 180,
  VERSION_AT = 196,
  REGION_AT = 197,
  COUNTRY_AT = 198,
  PROVINCE_AT = 199,
  TRAINER_ID_AT = 200,
  SENTENCE_4_AT = 204,
  FLAGS_AT = 212,
  CLASS_AT = 213,
  SENTENCES_AT = 214,
  SCORE_AT = 238,
  LEADER_REGION_AT = 17,
  LEADER_COUNTRY_AT = 18,
  LEADER_PROVINCE_AT = 19,
  PLAYERS_BYTES = WIFI_BSUBWAY_ROOM_PLAYERS * WIFI_BSUBWAY_PLAYER_SIZE,
  SAVE_DONE = 2,
  SAVE_FAILED = 3,
  SCORE_FLAG_UPLOAD = 1,
  FLAG_CLEAR = 2,
  ROOM_INPUT_MODE = 1,
  RANK_INPUT_MODE = 2,
  ROOM_DIGITS = 3,
  RANK_DIGITS = 2,
  RANK_MAX = 10,
  // The value WifiBSubwayView_UpdateYesNo gives when no dialog is open. It is unsigned here, so
  // the jobs cast it back to s32 before they compare.
  YESNO_NONE = (u32)-2,
};

// Messages of bank 413.
enum : u32 {
  MSG_ROOM_COUNT = 0,
  MSG_DOWNLOADING = 1,
  MSG_ALREADY_TODAY = 2,
  MSG_SAVED = 3,
  MSG_ROOM_OUT_OF_RANGE = 4,
  MSG_LEADERS_START = 5,
  MSG_RANK_ROOM_COUNT = 6,
  MSG_UPLOAD_START = 7,
  MSG_UPLOAD_DONE = 8,
  MSG_OUT_OF_RANGE = 9,
  MSG_CONNECTING = 26,
};

BOOL Fading() { return QJL_FadeIsRunning(); }
// The jobs run 0 to 16 before they free the view, and CreateView runs 16 to 0 after it has built a
// new one.
void FadeScreens(s32 from, s32 to) { QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, from, to, 1); }

u8 *Player(WifiBSubwayRoom *room, u32 i) { return room->data + i * WIFI_BSUBWAY_PLAYER_SIZE; }
// The leaders lie behind the whole block of players in the same buffer.
u8 *Leader(WifiBSubwayRoom *room, u32 i) { return room->data + PLAYERS_BYTES + i * WIFI_BSUBWAY_LEADER_SIZE; }

// Country and province become 0 unless they are a known place for the
// record's region code.
void FixPlace(u8 *region, u8 *country, u8 *province) {
  // Both old codes are copied first, because the province lookup needs the country as it was
  // received and the next line overwrites it.
  const u32 c = *country, p = *province;
  *country = (u8)Country_GetValidCountry(c, p, *region);
  *province = (u8)Country_GetValidRegion(c, p, *region);
}

// Today as the room flags keep it; offline the server date stays zero.
u32 Today() {
  RTC_Date d{};
  RTC_Time t{};
  XNC_GetDateTime(&d, &t);
  // One byte for each part, with the year cut to its low 8 bits: year 24, month 5, day 17, week 5
  // gives 0x18051105.
  return (d.year & 0xFF) << 24 | (d.month & 0xFF) << 16 | (d.day & 0xFF) << 8 | (d.week & 0xFF);
}

// The width never drops below two: a count of 7 or 99 gives 2, and 100 gives 3.
u32 Digits(u32 value) { return value >= 100 ? 3 : 2; }

void PrintWaiting(WifiBSubwayView *v, u32 id) {
  WifiBSubwayView_Print(v, id);
  WifiBSubwayView_StartWaitIcon(v);
}

void FreeView(WifiBSubwayWork *w) { WifiBSubwayView_Free(&w->view); }

// The fade is only started here and runs on after the return, so the job step that follows waits
// on Fading before it uses the number.
void CreateView(WifiBSubwayWork *w) {
  WifiBSubwayView_Init(&w->view, WIFI_BSUBWAY_HEAP);
  FadeScreens(16, 0);
}

// The typed number is read and its input freed; the view comes back.
void TakeInput(WifiBSubwayWork *w) {
  // The number must be read first, since it is taken out of the input that the next line frees.
  w->entered = WifiBSubway_GetCodeInNumber(w);
  WifiBSubway_FreeCodeIn(w);
  CreateView(w);
}

BSubwayScoreData *Score(WifiBSubwayWork *w) { return (BSubwayScoreData *)w->scoreSave; }

} // namespace

// ---------------------------------------------------------------- the room record

void WifiBSubwayRoom_RequestCount(WifiBSubwayRoom *room, WifiBSubwayError *error, u32 rank) {
  // The rank is kept because the download, the saves and the messages take it from the room later.
  room->rank = (u16)rank;
  room->countReceived = 0;
  XvwBt_GetRoomNumber(rank);
  WifiBSubwayError_StartXvw(error);
}

// Polled once a frame after WifiBSubwayRoom_RequestCount. FALSE means either no answer yet or a
// recorded error; in both cases the job stays in its step, and the process tells them apart by the
// error.
BOOL WifiBSubwayRoom_WaitCount(WifiBSubwayRoom *room, WifiBSubwayError *error) {
  s32 result = 0;
  if (!WifiBSubwayError_WaitXvw(error, &result) || WifiBSubwayError_IsError(error)) return FALSE;
  // Another machine's count: it only bounds the numbers the player may type.
  room->count = (u16)(result > 0xFFFF ? 0xFFFF : result);
  room->countReceived = 1;
  return TRUE;
}

// The caller checks the number against the room count first. The count is at most 65535, so a
// checked number loses nothing in the cut to u16. Clearing dataReceived makes the next wait ask
// the service again.
void WifiBSubwayRoom_Download(WifiBSubwayRoom *room, WifiBSubwayError *error, u32 number) {
  room->number = (u16)number;
  room->dataReceived = 0;
  // Players and leaders arrive in one transfer, so the leaders job receives the players too and
  // just does not save them.
  XvwBt_Download(room->rank, number, room->data, sizeof room->data);
  WifiBSubwayError_StartXvw(error);
}

// Once the data is in, dataReceived answers for the service. The jobs need this because they test
// the download before the printing: when the text is slower, this is called again in later frames,
// and the finished transfer must not be waited for a second time.
BOOL WifiBSubwayRoom_WaitDownload(WifiBSubwayRoom *room, WifiBSubwayError *error) {
  if (room->dataReceived) return TRUE;
  if (!WifiBSubwayError_WaitXvw(error, nullptr) || WifiBSubwayError_IsError(error)) return FALSE;
  room->dataReceived = 1;
  return TRUE;
}

u32 WifiBSubwayRoom_GetRank(const WifiBSubwayRoom *room) { return room->rank; }
u32 WifiBSubwayRoom_GetNumber(const WifiBSubwayRoom *room) { return room->number; }
u32 WifiBSubwayRoom_GetCount(const WifiBSubwayRoom *room) { return room->count; }
u32 WifiBSubwayRoom_GetCountDigits(const WifiBSubwayRoom *room) { return Digits(room->count); }

// Runs after the download and before either save, because the saves hand on room->data as it
// stands. Places are corrected in players and leaders, the class in players alone.
void WifiBSubwayRoom_FixData(WifiBSubwayRoom *room) {
  for (u32 i = 0; i < WIFI_BSUBWAY_ROOM_PLAYERS; i++) {
    u8 *p = Player(room, i);
    FixPlace(&p[REGION_AT], &p[COUNTRY_AT], &p[PROVINCE_AT]);
    // A class no appearance has becomes the first appearance's.
    p[CLASS_AT] = UnionView_GetTrainerClass(UnionView_FindTrainerClass(p[CLASS_AT]));
  }
  for (u32 i = 0; i < WIFI_BSUBWAY_ROOM_LEADERS; i++) {
    u8 *l = Leader(room, i);
    FixPlace(&l[LEADER_REGION_AT], &l[LEADER_COUNTRY_AT], &l[LEADER_PROVINCE_AT]);
  }
}

// Beside the players, the room is marked with today's stamp. WifiBSubway_DownloadTrainMain looks
// up the same rank, number and stamp before it downloads, and turns the room away if the mark is
// there.
void WifiBSubwayRoom_SavePlayers(const WifiBSubwayRoom *room, void *onlineSave) {
  BSubwayWifiData *data = (BSubwayWifiData *)onlineSave;
  BSubwayWifiData_SetPlayers(data, room->data, room->rank, room->number);
  BSubwayWifiData_SetRoomFlag(data, room->rank, room->number, Today());
}

// No room mark is set here, so fetching the leaders alone does not use up the day's train download
// of that room.
void WifiBSubwayRoom_SaveLeaders(const WifiBSubwayRoom *room, void *onlineSave) {
  BSubwayWifiData_SetLeaders((BSubwayWifiData *)onlineSave, room->data + PLAYERS_BYTES, room->rank, room->number);
}

// ---------------------------------------------------------------- code input and saving

void WifiBSubway_CallRoomInput(WifiBSubwayWork *w) {
  // An input left from an earlier round is freed before its pointer is overwritten.
  WifiBSubway_FreeCodeIn(w);
  const u32 groups[CODE_IN_GROUPS - 1] = {WifiBSubwayRoom_GetCountDigits(&w->room), 0, 0};
  w->codeInput = CodeInParam_Create(WIFI_BSUBWAY_HEAP, ROOM_INPUT_MODE, w->room.count, ROOM_DIGITS, groups);
  // The input process is only queued here. The job's next step reads the result, so that step must
  // not run before the process has ended, and w->codeInput has to live until then.
  GSYS_QueueProc(w->param->system, CODEIN_OVERLAY, &CODEIN_PROC_FUNCTIONS, w->codeInput);
}

// The same road as the room input, but with the fixed limit of 10 and one group of two digits.
void WifiBSubway_CallRankInput(WifiBSubwayWork *w) {
  WifiBSubway_FreeCodeIn(w);
  const u32 groups[CODE_IN_GROUPS - 1] = {RANK_DIGITS, 0, 0};
  w->codeInput = CodeInParam_Create(WIFI_BSUBWAY_HEAP, RANK_INPUT_MODE, RANK_MAX, RANK_DIGITS, groups);
  GSYS_QueueProc(w->param->system, CODEIN_OVERLAY, &CODEIN_PROC_FUNCTIONS, w->codeInput);
}

// Turns the typed text into a number. A missing input or an empty result gives 0, which both
// download jobs refuse as out of range.
u32 WifiBSubway_GetCodeInNumber(const WifiBSubwayWork *w) {
  const CodeInParam *p = (const CodeInParam *)w->codeInput;
  if (!p || !p->result) return 0;
  const u16 end = QJL_StrBufGetTerminator();
  const u16 *c = QJL_StrBufGetStringPtr(p->result);
  const u32 n = QJL_StrBufGetCharCount(p->result);
  u32 value = 0;
  for (u32 i = 0; i < n && c[i] != end; i++) {
    u32 d;
    // Plain digits and the full-width ones from 0xFF10 to 0xFF19 both count, and other characters
    // are skipped. "012" runs through 0, 1 and 12; the full-width pair 0xFF11, 0xFF12 also gives
    // 12.
    if (c[i] >= '0' && c[i] <= '9') d = c[i] - '0';
    else if (c[i] >= 0xFF10 && c[i] <= 0xFF19) d = c[i] - 0xFF10u;
    else continue;
    // More digits than a room number has stay out of every range.
    value = value >= 100000000u ? value : value * 10 + d;
  }
  return value;
}

// The saving mark stays up until WifiBSubway_WaitSave sees the save end, whether well or badly.
void WifiBSubway_StartSave(WifiBSubwayWork *w) {
  GameData_StartSave(w->gameData);
  w->saving = 1;
}

// Polled once a frame after WifiBSubway_StartSave. TRUE comes in the one call that sees the save
// done; a running and a failed save both give FALSE, so the job does not go on to its success
// message.
BOOL WifiBSubway_WaitSave(WifiBSubwayWork *w) {
  const u32 r = GameData_UpdateSave(w->gameData);
  if (r == SAVE_DONE) {
    w->saving = 0;
    return TRUE;
  }
  if (r == SAVE_FAILED) {
    // A failed save ends the job on the upload error's road (message 23).
    w->saving = 0;
    WifiBSubwayError_SetCheckError(&w->error, 2);
  }
  return FALSE;
}

// ---------------------------------------------------------------- the player record and the check

void WifiBSubwayUpload_FillPlayer(WifiBSubwayUpload *u, WifiBSubwayWork *w) {
  u8 *r = u->player;
  // Clearing first leaves zeros in the bytes that no later line fills.
  std::memset(r, 0, sizeof u->player);
  BSubwayScoreData *score = (BSubwayScoreData *)u->scoreSave;
  BSubwayScoreData_GetTeam(score, 1, r);
  std::memcpy(r + NAME_AT, u->info->name, sizeof u->info->name);
  r[VERSION_AT] = (u8)kEditionId;
  r[REGION_AT] = (u8)PLAYER_REGION_DEFAULT;
  r[COUNTRY_AT] = RuderEdazuVisitor_GetCountry(u->info);
  r[PROVINCE_AT] = RuderEdazuVisitor_GetProvince(u->info);
  const u32 id = getTrainerID(u->info);
  // Numbers are copied bytewise because the record is a plain byte buffer with no promise about
  // alignment.
  std::memcpy(r + TRAINER_ID_AT, &id, 4);
  const HaloxSave *hub = getHaloxDataBlkAddress(GameData_GetSaveControl(w->gameData));
  HaloxPhrases_Get(hub, 4, (QMSData *)(void *)(r + SENTENCE_4_AT));
  // Sentences 1, 2 and 3 land at 214, 222 and 230. Sentence 4 has its own place further up at 204.
  for (u32 n = 1; n <= 3; n++) HaloxPhrases_Get(hub, n, (QMSData *)(void *)(r + SENTENCES_AT + (n - 1) * 8));
  // The gender sits in bit 1, so the byte is 0 or 2.
  r[FLAGS_AT] = (u8)((getTrainerGender(u->info) & 1) << 1);
  r[CLASS_AT] = UnionView_GetTrainerClass(PlayerInfo_GetUnionView(u->info));
  const u16 points = (u16)BSubwayScoreData_GetWifiScore(score);
  std::memcpy(r + SCORE_AT, &points, 2);
}

// Called by the network library with the upload it was registered with. It ends the request but
// leaves u->check set, so the wait still finds the object and can clean it up.
void WifiBSubwayUpload_OnError(void *upload, s32, s32, s32) {
  WifiBSubwayUpload *u = (WifiBSubwayUpload *)upload;
  if (u && u->check) QHttpRap_EndRequest(u->check);
}

// Posts the creatures at the head of the player record to the validation service. It runs once for
// each pass, and as it posts straight from u->player, the second pass carries the nicknames that
// the first one reset.
void WifiBSubwayUpload_CheckVoskel(WifiBSubwayUpload *u, WifiBSubwayError *e, ServiceTokenResult *token,
                                   HeapID heap) {
  // Drops the request of an earlier pass before a new one takes its pointer.
  WifiBSubwayUpload_CancelCheck(u);
  u->check = QHttpRap_Create(heap, PlayerInfo_GetProfileId(u->info), token);
  XNCRap_SetErrorFunc(WifiBSubwayUpload_OnError, u);
  QHttpRap_BeginPost(u->check, heap, WIFI_BSUBWAY_CHECK_COUNT * WIFI_BSUBWAY_VOSK_SIZE, POST_TYPE);
  QHttpRap_AddPostData(u->check, u->player, WIFI_BSUBWAY_CHECK_COUNT * WIFI_BSUBWAY_VOSK_SIZE);
  u->checkCount = WIFI_BSUBWAY_CHECK_COUNT;
  // A request that was never made is not started: its wait then ends at
  // once as an HTTP error.
  if (QHttpRap_SendValidate(u->check)) QHttpRap_StartRequest(u->check);
  WifiBSubwayError_StartHttp(e);
}

// Gives 1 when the service accepts all the creatures and 2 otherwise. On the first pass a refused
// creature gets its species name as nickname, so that the second pass can try again; on the second
// pass a refusal is recorded as an error, which ends the upload.
u32 WifiBSubwayUpload_ReadCheckAnswer(WifiBSubwayUpload *u, WifiBSubwayError *e, const void *answer,
                                      BOOL secondPass) {
  const u32 n = WIFI_BSUBWAY_CHECK_COUNT;
  // A nonzero status refuses the request as a whole. The answer's signature is not taken then, and
  // the second pass records error 2 instead of the error 1 of a single refused creature.
  if (QHttpRap_GetCheckStatus(answer) != 0) {
    if (secondPass) WifiBSubwayError_SetCheckError(e, 2);
    for (u32 i = 0; i < n; i++)
      if (QHttpRap_GetCheckResult(answer, i) != 0) WifiBSubwayUpload_ResetNickname(u, i);
    return 2;
  }
  // The signature is copied before the single results are looked at. After a refusal it goes
  // unused, because only a result of 1 leads the job to WifiBSubwayUpload_Send.
  std::memcpy(u->signature, QHttpRap_GetCheckSignature(answer, n), sizeof u->signature);
  u32 result = 1;
  for (u32 i = 0; i < n; i++) {
    if (QHttpRap_GetCheckResult(answer, i) == 0) continue;
    result = 2;
    if (!secondPass) WifiBSubwayUpload_ResetNickname(u, i);
    else WifiBSubwayError_SetCheckError(e, 1);
  }
  return result;
}

// Gives 0 while the request runs, 1 when the creatures passed, and 2 when they were refused or the
// request failed.
u32 WifiBSubwayUpload_WaitCheckVoskel(WifiBSubwayUpload *u, WifiBSubwayError *e, BOOL secondPass) {
  if (!u->check) return 2;  // cancelled: the process acts on the recorded error
  const s32 status = QHttpRap_GetStatus(u->check);
  const s32 poll = QHttpRap_Poll(u->check);
  // Still running: each such frame is counted by the error record.
  if (poll != 0) {
    WifiBSubwayError_CountHttp(e);
    return 0;
  }
  u32 result;
  // An HTTP failure also gives 2, which on the first pass moves the job on to the second. The
  // process therefore has to act on the recorded error before it runs the next step.
  if (status != (s32)HTTP_OK) {
    WifiBSubwayError_SetHttpError(e, status);
    QHttpRap_EndRequest(u->check);
    result = 2;
  } else {
    result = WifiBSubwayUpload_ReadCheckAnswer(u, e, QHttpRap_GetAnswer(u->check), secondPass);
  }
  // The answer belongs to the request, so the request is released only after the answer has been
  // read.
  WifiBSubwayUpload_CancelCheck(u);
  return result;
}

// Writes the species' own name over the nickname of creature i. An index past the checked
// creatures is ignored.
void WifiBSubwayUpload_ResetNickname(WifiBSubwayUpload *u, u32 i) {
  if (i >= WIFI_BSUBWAY_CHECK_COUNT) return;
  u8 *vosk = u->player + i * WIFI_BSUBWAY_VOSK_SIZE;
  u16 species;
  std::memcpy(&species, vosk, 2);
  u16 name[NICKNAME_CHARS];
  // Without the loaded species names, the nickname begins with the terminator and reads as empty.
  name[0] = QJL_StrBufGetTerminator();
  // The species is the low 11 bits of the first two bytes: 0x0819 gives 0x019, which is name 25.
  if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadRawStr(g_QVLSpeciesNamesResident, species & SPECIES_MASK, name, NICKNAME_CHARS);
  std::memcpy(vosk + NICKNAME_AT, name, sizeof name);
}

// Needs the filled player record and the signature of a passed check. Rank and room come from the
// online save, not from the room of a download job.
void WifiBSubwayUpload_Send(WifiBSubwayUpload *u, WifiBSubwayError *e) {
  const BSubwayWifiData *online = (const BSubwayWifiData *)u->onlineSave;
  const u32 points = BSubwayScoreData_GetWifiScoreRounds((const BSubwayScoreData *)u->scoreSave);
  XvwBt_Upload(BSubwayWifiData_GetPlayerRank(online), BSubwayWifiData_GetPlayerRoom(online), points, u->player,
               u->signature, sizeof u->signature);
  WifiBSubwayError_StartXvw(e);
}

// Unlike the download's wait, this keeps no mark of a finished transfer, so a caller must stop
// polling once it gives TRUE.
BOOL WifiBSubwayUpload_WaitSend(WifiBSubwayUpload *, WifiBSubwayError *e) {
  return WifiBSubwayError_WaitXvw(e, nullptr) && !WifiBSubwayError_IsError(e);
}

// ---------------------------------------------------------------- the jobs

u32 WifiBSubway_UploadMain(WifiBSubwayWork *w) {
  // Returns 0 while the job runs and 1 from step 10 on. Steps 1 and 2 are the first check and
  // steps 3 and 4 the second; a pass in either jumps to the sending in step 5.
  WifiBSubwayUpload *u = &w->upload;
  switch (w->jobStep) {
  case 0:
    WifiBSubwayView_Print(&w->view, MSG_UPLOAD_START);
    w->jobStep = 1;
    break;
  case 1:
  case 3:
    WifiBSubwayUpload_CheckVoskel(u, &w->error, &w->token, WIFI_BSUBWAY_HEAP);
    w->jobStep++;
    break;
  case 2:
  case 4: {
    const BOOL second = w->jobStep == 4;
    const u32 r = WifiBSubwayUpload_WaitCheckVoskel(u, &w->error, second);
    if (r == 1) w->jobStep = 5;
    else if (r == 2 && !second) w->jobStep = 3;
    // Refused twice: the recorded check error ends the process.
    break;
  }
  case 5:
    WifiBSubwayUpload_Send(u, &w->error);
    w->jobStep = 6;
    break;
  case 6:
    // The order matters: the print wait can be repeated freely once the text is done, while the
    // send wait may succeed only once. Swapped, a transfer that ends before the text would be
    // polled again.
    if (WifiBSubwayView_WaitPrint(&w->view) && WifiBSubwayUpload_WaitSend(u, &w->error)) w->jobStep = 7;
    break;
  case 7:
    // The upload flag is changed only after the service has taken the record, and the save that
    // follows makes it last.
    BSubwayScoreData_SetFlag(Score(w), SCORE_FLAG_UPLOAD, FLAG_CLEAR);
    WifiBSubway_StartSave(w);
    w->jobStep = 8;
    break;
  case 8:
    if (!WifiBSubway_WaitSave(w)) break;
    WifiBSubwayView_StopWaitIcon(&w->view);
    WifiBSubwayView_Print(&w->view, MSG_UPLOAD_DONE);
    w->jobStep = 9;
    break;
  case 9:
    if (WifiBSubwayView_WaitPrint(&w->view)) w->jobStep = 10;
    break;
  default: return 1;
  }
  return 0;
}

// Returns 0 while the job runs, 1 when the room is saved, and 2 when the player ends it at the
// yes/no dialog. Step 2 is where the already-fetched message and the dialog lead back to, so a new
// try reuses the known room count.
u32 WifiBSubway_DownloadTrainMain(WifiBSubwayWork *w) {
  WifiBSubwayRoom *room = &w->room;
  switch (w->jobStep) {
  case 0:
    WifiBSubwayRoom_RequestCount(room, &w->error, BSubwayScoreData_GetWifiRank(Score(w)));
    w->jobStep = 1;
    break;
  case 1:
    if (WifiBSubwayRoom_WaitCount(room, &w->error)) w->jobStep = 2;
    break;
  case 2:
    WifiBSubwayView_StopWaitIcon(&w->view);
    // Numbers go in before the print, because the text is put together inside
    // WifiBSubwayView_Print.
    WifiBSubwayView_SetNumber(&w->view, 0, room->count, WifiBSubwayRoom_GetCountDigits(room));
    WifiBSubwayView_Print(&w->view, MSG_ROOM_COUNT);
    w->jobStep = 3;
    break;
  case 3:
    if (WifiBSubwayView_WaitPrint(&w->view)) w->jobStep = 4;
    break;
  case 4:
    FadeScreens(0, 16);
    w->jobStep = 5;
    break;
  case 5:
    // The view must stay until the fade has ended, as its screens are still visible before that.
    if (Fading()) break;
    FreeView(w);
    w->jobStep = 6;
    break;
  case 6:
    WifiBSubway_CallRoomInput(w);
    w->jobStep = 7;
    break;
  case 7:
    TakeInput(w);
    w->jobStep = 8;
    break;
  case 8: {
    if (Fading()) break;
    const u32 n = w->entered;
    // A count of 0 refuses every number. Numbers start at 1, so with 50 rooms 1 to 50 pass, and 0
    // and 51 go to the message in step 16.
    if (n == 0 || n > room->count) {
      w->jobStep = 16;
      break;
    }
    if (BSubwayWifiData_GetRoomFlag((BSubwayWifiData *)w->onlineSave, room->rank, n, Today())) {
      w->jobStep = 14;
      break;
    }
    WifiBSubwayRoom_Download(room, &w->error, n);
    WifiBSubwayView_SetNumber(&w->view, 0, n, WifiBSubwayRoom_GetCountDigits(room));
    WifiBSubwayView_SetNumber(&w->view, 1, room->rank, RANK_DIGITS);
    PrintWaiting(&w->view, MSG_DOWNLOADING);
    w->jobStep = 9;
    break;
  }
  case 9:
    if (WifiBSubwayRoom_WaitDownload(room, &w->error) && WifiBSubwayView_WaitPrint(&w->view)) w->jobStep = 10;
    break;
  case 10:
    WifiBSubwayRoom_FixData(room);
    // Only the corrected data is saved. Players and leaders both go into the online save before
    // the one save to the card starts.
    WifiBSubwayRoom_SavePlayers(room, w->onlineSave);
    WifiBSubwayRoom_SaveLeaders(room, w->onlineSave);
    WifiBSubway_StartSave(w);
    w->jobStep = 11;
    break;
  case 11:
    if (!WifiBSubway_WaitSave(w)) break;
    WifiBSubwayView_StopWaitIcon(&w->view);
    WifiBSubwayView_Print(&w->view, MSG_SAVED);
    w->jobStep = 12;
    break;
  case 12:
    if (WifiBSubwayView_WaitPrint(&w->view)) w->jobStep = 13;
    break;
  case 13: return 1;
  case 14:
    WifiBSubwayView_Print(&w->view, MSG_ALREADY_TODAY);
    w->jobStep = 15;
    break;
  case 15:
    if (WifiBSubwayView_WaitPrint(&w->view)) w->jobStep = 2;
    break;
  case 16:
    WifiBSubwayView_Print(&w->view, MSG_ROOM_OUT_OF_RANGE);
    w->jobStep = 17;
    break;
  case 17:
    if (WifiBSubwayView_WaitPrint(&w->view)) w->jobStep = 18;
    break;
  case 18:
    WifiBSubwayView_StartYesNo(&w->view);
    w->jobStep = 19;
    break;
  default: {
    const s32 r = WifiBSubwayView_UpdateYesNo(&w->view);
    if (r == 0) return 2;
    // Answer 1 changes nothing in its own frame. The view has dropped its dialog by then, so the
    // next call gives YESNO_NONE and the job returns to step 2.
    if (r == (s32)YESNO_NONE) w->jobStep = 2;
    break;
  }
  }
  return 0;
}

// Asks for a rank, then for a room of that rank, with the same return values as the train job. The
// two rounds share their print, fade and input steps, which count the step up instead of naming
// the next one: 1 to 3 and 5 serve the rank, 8 to 10 and 12 the room.
u32 WifiBSubway_DownloadLeadersMain(WifiBSubwayWork *w) {
  WifiBSubwayRoom *room = &w->room;
  switch (w->jobStep) {
  case 0:
    WifiBSubwayView_StopWaitIcon(&w->view);
    WifiBSubwayView_Print(&w->view, MSG_LEADERS_START);
    w->jobStep = 1;
    break;
  case 1:
  case 8:
    if (WifiBSubwayView_WaitPrint(&w->view)) w->jobStep++;
    break;
  case 2:
  case 9:
    FadeScreens(0, 16);
    w->jobStep++;
    break;
  case 3:
  case 10:
    if (Fading()) break;
    FreeView(w);
    w->jobStep++;
    break;
  case 4:
    WifiBSubway_CallRankInput(w);
    w->jobStep = 5;
    break;
  case 5:
  case 12:
    TakeInput(w);
    w->jobStep++;
    break;
  case 6:
    if (Fading()) break;
    // The rank is checked before the service is asked; 1 to 10 pass, 0 and 11 do not.
    if (w->entered < 1 || w->entered > RANK_MAX) {
      w->jobStep = 19;
      break;
    }
    WifiBSubwayRoom_RequestCount(room, &w->error, w->entered);
    PrintWaiting(&w->view, MSG_CONNECTING);
    w->jobStep = 7;
    break;
  case 7:
    // The count message may replace a connecting message that is still printing, because a new
    // print ends the old one.
    if (!WifiBSubwayRoom_WaitCount(room, &w->error)) break;
    WifiBSubwayView_StopWaitIcon(&w->view);
    WifiBSubwayView_SetNumber(&w->view, 0, room->count, WifiBSubwayRoom_GetCountDigits(room));
    WifiBSubwayView_Print(&w->view, MSG_RANK_ROOM_COUNT);
    w->jobStep = 8;
    break;
  case 11:
    WifiBSubway_CallRoomInput(w);
    w->jobStep = 12;
    break;
  case 13:
    if (Fading()) break;
    if (w->entered < 1 || w->entered > room->count) {
      w->jobStep = 19;
      break;
    }
    WifiBSubwayRoom_Download(room, &w->error, w->entered);
    WifiBSubwayView_SetNumber(&w->view, 0, w->entered, WifiBSubwayRoom_GetCountDigits(room));
    WifiBSubwayView_SetNumber(&w->view, 1, room->rank, RANK_DIGITS);
    PrintWaiting(&w->view, MSG_DOWNLOADING);
    w->jobStep = 14;
    break;
  case 14:
    if (WifiBSubwayRoom_WaitDownload(room, &w->error) && WifiBSubwayView_WaitPrint(&w->view)) w->jobStep = 15;
    break;
  case 15:
    WifiBSubwayRoom_FixData(room);
    WifiBSubwayRoom_SaveLeaders(room, w->onlineSave);
    WifiBSubway_StartSave(w);
    w->jobStep = 16;
    break;
  case 16:
    if (!WifiBSubway_WaitSave(w)) break;
    WifiBSubwayView_StopWaitIcon(&w->view);
    WifiBSubwayView_Print(&w->view, MSG_SAVED);
    w->jobStep = 17;
    break;
  case 17:
    if (WifiBSubwayView_WaitPrint(&w->view)) w->jobStep = 18;
    break;
  case 18: return 1;
  case 19:
    WifiBSubwayView_Print(&w->view, MSG_OUT_OF_RANGE);
    w->jobStep = 20;
    break;
  case 20:
    if (WifiBSubwayView_WaitPrint(&w->view)) w->jobStep = 21;
    break;
  case 21:
    WifiBSubwayView_StartYesNo(&w->view);
    w->jobStep = 22;
    break;
  default: {
    const s32 r = WifiBSubwayView_UpdateYesNo(&w->view);
    if (r == 0) return 2;
    if (r == (s32)YESNO_NONE) {
      // A new try begins with the rank again, so the old rank, count and received marks are wiped
      // with the whole room.
      std::memset(room, 0, sizeof *room);
      w->jobStep = 0;
    }
    break;
  }
  }
  return 0;
}

} // namespace QZ_NS

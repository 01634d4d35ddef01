// The match network layer: the partner commands of a match, the matchmaking
// with its keys and evaluation, the timing pairs of both machines and the one
// error record every request fills, turned into a few outcomes for the flows.
#pragma once
#include "base/qz_types.h"
#include "m2/dide_dovuvi.h"
#include "m2/heap.h"
#include "m2/net_command.h"

namespace QZ_NS {

struct GameData;
struct WifiList;
struct QHttpRap;
struct VoskParty;
struct WifiBattleMatchLinkPlayer;
struct WifiBattleMatchBattleSummary;
struct PlayerInfo;

enum : u32 {
  WBM_NET_SIZE = 5552,
  WBM_NET_FIELDS = 38,
  WBM_NET_FIELD_SIZE = 32,
  WBM_NET_CMD_BASE = 9216,
  WBM_NET_CMD_IDENTITY = 9216,
  WBM_NET_CMD_PLAYER = 9217,
  WBM_NET_CMD_STOP = 9218,
  WBM_NET_CMD_PARTY = 9219,
  WBM_NET_CMD_VALUE = 9220,
  WBM_NET_CMD_REPORT_VALUE = 9221,
  WBM_NET_CMD_PERSON = 9222,
  WBM_NET_CMDS = 7,
  WBM_NET_IDENTITY_SIZE = 104,
  WBM_NET_PERSON_SIZE = 196,
  WBM_NET_KEYS = 8,
  WBM_NET_FILTER_CHARS = 128,
  WBM_NET_TIMING_GROUP = 36,
  WBM_NET_SYNC_MATCHED = 15,
  WBM_NET_SYNC_END = 24,
  WBM_NET_MATCH_LIMIT = 3600,
  WBM_NET_END_SYNC_LIMIT = 600,
  WBM_NET_END_PAUSE = 30,
  WBM_NET_DOWNLOAD_SIZE = 352,
  WBM_NET_FILE_ENTRY_SIZE = 176,
  WBM_NET_BATTLE_DATA_SIZE = 80,
  WBM_NET_NAME_CHECK_LIMIT = 3600,
  WBM_NET_DOWNLOAD_LIMIT = 7200,
};

// The error record's classes.
enum : s32 {
  WBM_NET_ERROR_NONE = 0,
  WBM_NET_ERROR_ONLINE = 1,
  WBM_NET_ERROR_DATABASE = 2,
  WBM_NET_ERROR_HTTP = 4,
  WBM_NET_ERROR_TIMEOUT = 5,
};

// What the error check leaves the flow to do.
enum : u32 {
  WBM_NET_CHECK_NONE = 0,
  WBM_NET_CHECK_SHOWN = 1,
  WBM_NET_CHECK_REPORT = 2,
  WBM_NET_CHECK_FATAL = 3,
  WBM_NET_CHECK_PARTNER_LOST = 4,
};

// The received flags, one per partner command (command - 9216).
enum : u32 {
  WBM_NET_RECV_IDENTITY,
  WBM_NET_RECV_PLAYER,
  WBM_NET_RECV_STOP,
  WBM_NET_RECV_PARTY,
  WBM_NET_RECV_VALUE,
  WBM_NET_RECV_REPORT_VALUE,
  WBM_NET_RECV_PERSON,
};

// The match modes of StartMatch.
enum : u32 { WBM_NET_MODE_CUP = 0, WBM_NET_MODE_LIVE = 1, WBM_NET_MODE_RATING = 2, WBM_NET_MODE_FREE = 3 };

struct WifiBattleMatchNetError {
  s32 onlineCode;
  s32 dbCallError;
  s32 dbState;
  s32 dbResult;
  s32 httpError;
  s32 timeoutKind;
  s32 errorClass;
};

struct WifiBattleMatchNetKey {
  s32 value;
  u8 keyId;
  u8 spare0;
  char name[4];
  u8 spare1[2];
};
static_assert(sizeof(WifiBattleMatchNetKey) == 12, "a match key slot");

struct WifiBattleMatchCondition {
  s32 rating;
  s32 disconnects;
  s32 cupId;
  s32 battles;
};

// The caller's match record: the player's database record and both report
// identities.
struct WifiBattleMatchNetRecord {
  s32 recordId;
  u8 ownIdentity[WBM_NET_IDENTITY_SIZE];
  u8 partnerIdentity[WBM_NET_IDENTITY_SIZE];
};

struct WifiBattleMatchNet;
typedef s32 (*WifiBattleMatchNetEval)(s32 candidate, void *net);
typedef void (*WifiBattleMatchNetValueWriter)(WifiBattleMatchNet *net, BOOL partner);

struct WifiBattleMatchNetProgress {
  u8 entry[WBM_NET_FILE_ENTRY_SIZE];
  s32 percent;
  u32 received;
  u32 total;
  char cupText[12];
  s32 busy;
};

struct WifiBattleMatchNet {
  void *ownUserData;
  WifiList *friends;
  GameData *gameData;
  s32 ownProfileId;
  void *httpService;
  s32 syncNumber;
  WifiBattleMatchNetError error;
  u8 lastLogin[6];
  s32 matchState;
  char filter[WBM_NET_FILTER_CHARS];
  WifiBattleMatchNetKey keys[WBM_NET_KEYS];
  u16 heapId;
  s32 loginState;
  s32 requestState;
  s32 downloadState;
  s32 reportCallbacks;
  s32 received[WBM_NET_CMDS];
  s32 receivedValue;
  s32 endState;
  WifiBattleMatchNetValueWriter valueWriter;
  s32 reportCallbackError;
  u8 disconnected, sessionRequested, identityReceived, reportSubmitted, cupServiceStarted;
  s32 creatureChecks;
  void *readDest;
  void *readMapper;
  s32 reportBattle[4];
  u8 *fields;
  const char *const *fieldNames;
  s32 fieldCount;
  s32 wait[2];
  s32 reportAuthority;
  s32 reportPhase;
  s32 readRecordId;
  u8 battleData[WBM_NET_BATTLE_DATA_SIZE + 4];
  u8 recvBuffer[1544];
  WifiBattleMatchNetEval evaluate;
  QHttpRap *http;
  u8 account[8];
  u8 post[8];
  u8 download[WBM_NET_DOWNLOAD_SIZE];
  WifiBattleMatchNetProgress progress;
  WifiBattleMatchNetRecord *record;
  u16 checkWord[12];
  const u16 *checkWords[1];
  s32 badWords[1];
  s32 badWordCount;
  void *nameDest;
  DideDovuviPerson ownPerson;
  s32 guest;
};
static_assert(sizeof(WifiBattleMatchNet) <= WBM_NET_SIZE, "the match network layer's block");

// ---- life cycle
WifiBattleMatchNet *WifiBattleMatchNet_Create(WifiBattleMatchNetRecord *record, GameData *gameData, void *httpService,
                                              HeapID heap);
void WifiBattleMatchNet_Delete(WifiBattleMatchNet *net);
void WifiBattleMatchNet_Nop(WifiBattleMatchNet *net);
void WifiBattleMatchNet_ShowIcon(WifiBattleMatchNet *net, BOOL show);
void WifiBattleMatchNet_SetGuest(WifiBattleMatchNet *net, BOOL flag);
s32 WifiBattleMatchNet_GetGSID(WifiBattleMatchNet *net);

// ---- the online library's callbacks
void WifiBattleMatchNet_OnXncError(void *net, s32 code, s32 kind, s32 result);
BOOL WifiBattleMatchNet_OnXncEvent(void *net, s32 code, s32 kind, s32 result);

// ---- timing pairs
void WifiBattleMatchNet_StartSync(WifiBattleMatchNet *net, s32 number);
BOOL WifiBattleMatchNet_CheckSync(WifiBattleMatchNet *net);

// ---- errors
u32 WifiBattleMatchNet_CheckError(WifiBattleMatchNet *net, BOOL reportable, BOOL partnerLost);
u32 WifiBattleMatchNet_ClassifyError(const WifiBattleMatchNetError *error);
void WifiBattleMatchNet_SetOnlineError(WifiBattleMatchNet *net, s32 code);
void WifiBattleMatchNet_SetDbCallError(WifiBattleMatchNet *net, s32 error);
void WifiBattleMatchNet_SetDbState(WifiBattleMatchNet *net, s32 state);
void WifiBattleMatchNet_SetDbResult(WifiBattleMatchNet *net, s32 result);
void WifiBattleMatchNet_SetHttpError(WifiBattleMatchNet *net, s32 error);
void WifiBattleMatchNet_SetTimeout(WifiBattleMatchNet *net, s32 kind);

// ---- matching
void WifiBattleMatchNet_StartMatch(WifiBattleMatchNet *net, u32 mode, u32 subMode, u32 rule,
                                   const WifiBattleMatchCondition *condition);
u32 WifiBattleMatchNet_MatchMain(WifiBattleMatchNet *net);
void WifiBattleMatchNet_ResetEnd(WifiBattleMatchNet *net);
BOOL WifiBattleMatchNet_EndMain(WifiBattleMatchNet *net);
void WifiBattleMatchNet_CancelMatch(WifiBattleMatchNet *net);
s32 WifiBattleMatchNet_EvalRating(s32 candidate, void *net);
s32 WifiBattleMatchNet_EvalConstant(s32 candidate, void *net);
// The rating evaluation over a candidate's keys (rating, disconnects, battles, cup).
s32 WifiBattleMatchNet_ScoreCandidate(const WifiBattleMatchNet *net, s32 rating, s32 disconnects, s32 battles, s32 cup);

// ---- partner commands
BOOL WifiBattleMatchNet_SendPlayerInfo(WifiBattleMatchNet *net, const WifiBattleMatchLinkPlayer *record);
BOOL WifiBattleMatchNet_TakePlayerInfo(WifiBattleMatchNet *net, WifiBattleMatchLinkPlayer **out);
BOOL WifiBattleMatchNet_SendParty(WifiBattleMatchNet *net, const VoskParty *party);
BOOL WifiBattleMatchNet_TakeParty(WifiBattleMatchNet *net, VoskParty *out);
BOOL WifiBattleMatchNet_SendValue4(WifiBattleMatchNet *net, u32 value);
BOOL WifiBattleMatchNet_TakeValue4(WifiBattleMatchNet *net, u32 *out);
BOOL WifiBattleMatchNet_SendCmd2402(WifiBattleMatchNet *net);
BOOL WifiBattleMatchNet_TakeCmd2402(WifiBattleMatchNet *net);
BOOL WifiBattleMatchNet_SendPerson(WifiBattleMatchNet *net);
BOOL WifiBattleMatchNet_TakePerson(WifiBattleMatchNet *net);
BOOL WifiBattleMatchNet_SendReportValue(WifiBattleMatchNet *net, s32 value);
BOOL WifiBattleMatchNet_TakeReportValue(WifiBattleMatchNet *net, s32 *out);
s32 WifiBattleMatchNet_GetReceivedValue(WifiBattleMatchNet *net);

// ---- database records
// A record field as the database hands it and takes it (32 bytes).
struct WifiBattleMatchNetField {
  const char *name;
  s32 type;  // 0 byte, 2 signed 32-bit integer, 8 binary data
  union {
    s32 integer;
    const void *data;
  } value;
  s32 size;
};
static_assert(sizeof(WifiBattleMatchNetField) == WBM_NET_FIELD_SIZE || sizeof(void *) != 8, "a record field");

enum : u32 {
  WBM_NET_READ_ARENA = 0,
  WBM_NET_READ_CUP = 1,
  WBM_NET_READ_RECORD_ID = 2,
  WBM_NET_READ_CUP_TEAM = 3,
  WBM_NET_READ_LAST_LOGIN = 4,
  WBM_NET_WRITE_CUP_ENTRY = 0,
  WBM_NET_WRITE_LAST_LOGIN = 1,
  WBM_NET_WRITE_PROFILE = 2,
  WBM_NET_WRITE_BATTLE_DATA = 3,
  WBM_NET_ARENA_SLOTS = 23,
  WBM_NET_CUP_SLOTS = 6,
  WBM_NET_RING = 6,
  WBM_NET_LAST_LOGIN_SIZE = 6,
  WBM_NET_FIELD_NAME_CHARS = 24,
  // The ROM's field names: numbers 0-40, then the two names of the lists
  // only, the competition list's extra one, the record id, the competition
  // team, the last login, the six battle-data ring fields, the player info,
  // the profile id, the online id and the ring index.
  WBM_NET_NAME_LIST_A = 41,
  WBM_NET_NAME_LIST_B = 42,
  WBM_NET_NAME_CUP_EXTRA = 43,
  WBM_NET_NAME_RECORD_ID = 44,
  WBM_NET_NAME_CUP_TEAM = 45,
  WBM_NET_NAME_LAST_LOGIN = 46,
  WBM_NET_NAME_RING0 = 47,
  WBM_NET_NAME_PLAYER_INFO = 53,
  WBM_NET_NAME_PROFILE_ID = 54,
  WBM_NET_NAME_ONLINE_ID = 55,
  WBM_NET_NAME_RING_INDEX = 56,
  WBM_NET_NAMES = 57,
};

// What a competition entry read fills.
struct WifiBattleMatchNetCupEntry {
  s32 slots[WBM_NET_CUP_SLOTS];
  u8 team[1332];
};

const char *WifiBattleMatchNet_GetArenaFieldName(u32 number);
const char *const *WifiBattleMatchNet_GetArenaFieldNames(void);
u32 WifiBattleMatchNet_GetArenaFieldCount(void);
const char *const *WifiBattleMatchNet_GetWifiCupFieldNames(void);
u32 WifiBattleMatchNet_GetWifiCupFieldCount(void);
s32 WifiBattleMatchNet_GetRecordId(WifiBattleMatchNet *net);
// Prepares a read's kind and destination (record id -1: the player's own).
void WifiBattleMatchNet_PrepareRead(WifiBattleMatchNet *net, s32 recordId, u32 kind, void *dest);
// The records callback: hands every returned value to the read's mapper;
// after a read of the own records the record-id values go to the match record.
void WifiBattleMatchNet_OnRecords(s32 recordCount, WifiBattleMatchNetField **records, void *net);
// Fills the field array for a write; false when the clock cannot be read.
BOOL WifiBattleMatchNet_PrepareWrite(WifiBattleMatchNet *net, u32 kind, const void *source);

// ---- the database's requests
void WifiBattleMatchNet_ResetLogin(WifiBattleMatchNet *net);
u32 WifiBattleMatchNet_LoginMain(WifiBattleMatchNet *net);
void WifiBattleMatchNet_StartRead(WifiBattleMatchNet *net, s32 recordId, u32 kind, void *dest);
u32 WifiBattleMatchNet_ReadMain(WifiBattleMatchNet *net);
void WifiBattleMatchNet_StartCreateRecord(WifiBattleMatchNet *net);
u32 WifiBattleMatchNet_CreateRecordMain(WifiBattleMatchNet *net);
void WifiBattleMatchNet_StartWrite(WifiBattleMatchNet *net, u32 kind, const void *source);
u32 WifiBattleMatchNet_WriteMain(WifiBattleMatchNet *net);

// ---- the competition report
void WifiBattleMatchNet_StartReport(WifiBattleMatchNet *net, u32 phase, u32 kind, u32 rule,
                                    const WifiBattleMatchBattleSummary *result, BOOL disconnected);
u32 WifiBattleMatchNet_ReportMain(WifiBattleMatchNet *net, BOOL *submitted);
void WifiBattleMatchNet_EndReport(WifiBattleMatchNet *net);

// ---- HTTP requests
// The team check's result for the caller.
struct WifiBattleMatchNetCheck {
  u8 status;  // 0 accepted
  s32 results[6];
  u8 signature[128];
};
void WifiBattleMatchNet_StartAccountRequest(WifiBattleMatchNet *net, HeapID heap);
u32 WifiBattleMatchNet_AccountRequestMain(WifiBattleMatchNet *net);
void WifiBattleMatchNet_GetAccountValues(WifiBattleMatchNet *net, void *out);
void WifiBattleMatchNet_StartPostRequest(WifiBattleMatchNet *net, const void *value, HeapID heap);
u32 WifiBattleMatchNet_PostRequestMain(WifiBattleMatchNet *net);
void WifiBattleMatchNet_StartVoskelCheck(WifiBattleMatchNet *net, const void *creatures, u32 mode);
u32 WifiBattleMatchNet_VoskelCheckMain(WifiBattleMatchNet *net, WifiBattleMatchNetCheck *out);

// ---- the name check and the regulation download
void WifiBattleMatchNet_StartNameCheck(WifiBattleMatchNet *net, PlayerInfo *holder, HeapID heap);
u32 WifiBattleMatchNet_NameCheckMain(WifiBattleMatchNet *net, BOOL *bad);
void WifiBattleMatchNet_InitDownload(WifiBattleMatchNet *net, u32 cupNo);
u32 WifiBattleMatchNet_DownloadMain(WifiBattleMatchNet *net);
void WifiBattleMatchNet_GetDownload(WifiBattleMatchNet *net, void *out);

// The command table's receipts and buffers, as the network layer calls them.
void WifiBattleMatchNet_RecvIdentity(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiBattleMatchNet_RecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiBattleMatchNet_RecvStop(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiBattleMatchNet_RecvParty(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiBattleMatchNet_RecvValue(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiBattleMatchNet_RecvReportValue(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiBattleMatchNet_RecvPerson(s32 netId, s32 size, const void *data, void *work, void *handle);
void *WifiBattleMatchNet_GetRecvBuffer(s32 netId, void *work, s32 size);
// The partner command table (rows 9216-9222), as registered.
const NetCommandRow *WifiBattleMatchNet_CommandTable(void);
// A received party image within its slots and tables (a damaged one is refused).
BOOL WifiBattleMatchNet_PartyHolds(const VoskParty *party);
// Gives a received name that does not end inside its field the default name.
void WifiBattleMatchNet_HoldName(PlayerInfo *info, HeapID heap);

} // namespace QZ_NS

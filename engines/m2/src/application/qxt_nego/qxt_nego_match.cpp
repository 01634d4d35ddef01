// The negotiation from a search's start to the process's end: the match
// keys, the candidates' scores, the connection, the records the two
// machines swap, the partner's name check, the partner shown and the
// closing wipe. Records from the partner are bounded before use and a
// failing one is dropped.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "xnc/xnc_offline.h"

#include "m2/edition.h"
#include "m2/game_data.h"
#include "m2/halox_save.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/key.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/qxt_nego.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/wifi_list.h"
#include "m2/wipe.h"
#include "m2/xnc_rap.h"

extern "C" {
BOOL XNC_CheckProfanityExAsync(const u16 *const *texts, s32 count, s32 a, s32 b, s32 *results, s32 *badWords,
                               s32 size);
}

namespace QZ_NS {

// Rows are in command order: row 0 answers QXTNEGO_CMD_BASE and row 3 answers CMD_PERSON, so this
// table and the CMD_ values must change together. The person is the one record with a receive
// buffer of its own.
QZ_MACHDATA NetCommandRow sQxtNegoCommands[QXTNEGO_CMD_COUNT] = {
    {QxtNego_OnRecvRequest, nullptr},
    {QxtNego_OnRecvPlayerInfo, nullptr},
    {QxtNego_OnRecvPhrase, nullptr},
    {QxtNego_OnRecvPerson, QxtNego_GetPersonBuffer},
};

// The match keys' names, two letters each.
QZ_MACHDATA char sQxtNegoKeyNames[QXTNEGO_KEYS][2];
// The names carry no terminator. Both users, Key and QxtNego_StateStartSearch, copy the two
// letters and add the zero. The row number is the key number used in QxtNego_FillMatchKeys and
// QxtNego_EvalMatch.
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_match_sQxtNegoKeyNames", sQxtNegoKeyNames, "u8")
// The match filter's format, with the mode and 1.
QZ_MACHDATA char sQxtNegoMatchFilterFormat[64];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_match_sQxtNegoMatchFilterFormat", sQxtNegoMatchFilterFormat, "u8")
// The greeting shown when there is no network to bring the partner's.
QZ_MACHDATA QMSData sQxtNegoOfflineGreeting;
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_match_sQxtNegoOfflineGreeting", sQxtNegoOfflineGreeting, "u16")
// The name a flagged partner gets: message of file 101 by edition.
QZ_MACHDATA u16 sQxtNegoFlaggedNameMessages[2];
QZ_ASSET(QZ_GAME_CODE, "qxt_nego_match_sQxtNegoFlaggedNameMessages", sQxtNegoFlaggedNameMessages, "u16")

namespace {

enum : u32 {
  CMD_REQUEST = QXTNEGO_CMD_BASE,
  CMD_PLAYER_INFO = QXTNEGO_CMD_BASE + 1,
  CMD_PHRASE = QXTNEGO_CMD_BASE + 2,
  CMD_PERSON = QXTNEGO_CMD_BASE + 3,
  // Record sizes are part of the exchange: a receiver drops a record whose size differs, so both
  // machines must use the same values.
  REQUEST_SIZE = 8,
  PHRASE_SIZE = 12,
  SYNC_REQUEST = 2,
  SYNC_INFO = 3,
  SYNC_PERSON = 4,
  WAIT_FRAMES = 180,
  PHRASE_LINE_AT = 21,
  MSG_MATCHED = 16,
  MSG_PARTNER_SOON = 39,
  MSG_PARTNER_HEADING = 35,
  NAME_FILE = 101,
  VERSION_A = 22,
  VERSION_B = 23,
  PERSON_ORIGIN = 26,
  PERSON_NAME = 4,
  PERSON_FROM_NEGO = 2,
  PROFANITY_DONE = 2,
  PROFANITY_ERROR = 3,
  MATCH_PLAYERS = 2,
  ANY_FRIEND_LEVEL = 4,
  EDITION_WORD = 2u << 16,
  SCORE_OUT = (u32)-1,
};

enum : s32 { SCORE_FRIEND = 100, SCORE_EQUAL = 20, SCORE_ANY = 10, SCORE_MISMATCH = -40 };

// The matchmaking library calls the score without the work: it is kept here
// while a search runs.
QZ_MACHBSS QxtNegoWork *sSearching;

#define STATE(w, s) QxtNego_ChangeState((w), (s), __LINE__)

QxtNegoWork *Work(void *work) { return (QxtNegoWork *)work; }
void *Own() { return NetHandle_GetOwn(); }
u32 OwnNetId() { return QJL_NetGetHandleNetId(Own()); }
// Accepts a record just from the other of the two machines. Ids outside 0 and 1 are refused, and
// so is a record of our own should one sent to all machines come back.
bool FromPartner(s32 netId, void *handle) {
  return handle == Own() && netId >= 0 && netId < 2 && (u32)netId != OwnNetId();
}
// A false answer means the command was not taken. The sending states then stay where they are and
// try again on the next frame.
bool Send(u32 command, u32 size, const void *data, u32 to = NET_ALL_MACHINES) {
  return QJL_NetSendCommandToMachine(Own(), to, command, size, data, TRUE, FALSE, FALSE);
}

KibletFriendList *Roster(GameData *gd) {
  return gd ? getKibletFriendListAddress(GameData_GetSaveControl(gd)) : nullptr;
}

// Compares what one side has with what the other wants, 0 meaning no preference. Equality is
// tested first, so 0 against 0 earns 20 and not the 10 of a one-sided 0.
s32 KindTerm(s32 own, s32 theirs) {
  if (own == theirs) return SCORE_EQUAL;
  if (own == 0 || theirs == 0) return SCORE_ANY;
  return SCORE_MISMATCH;
}

bool Recent(const QxtNegoParam *p, u32 id) {
  for (u32 i = 0; i < QXTNEGO_RECENT; i++)
    if (p->recentPartners[i] == id) return true;
  return false;
}

// The fallback goes through to the library for a candidate without this key; the callers pass -1
// for level and kinds and 0 for ids.
s32 Key(s32 candidate, u32 key, s32 fallback) {
  char name[3] = {sQxtNegoKeyNames[key][0], sQxtNegoKeyNames[key][1], 0};
  return XNC_GetMatchIntValue(candidate, name, fallback);
}

// Overwrites the name in the partner's record with a stock one for this edition. The string buffer
// and the message data are both released before returning.
void ReplaceFlaggedName(QxtNegoWork *w, PlayerInfo *info) {
  const u32 message = sQxtNegoFlaggedNameMessages[kIsMorvane2 ? 0 : 1];
  QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, NAME_FILE, w->heapId);
  if (!m) return;
  if (QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(m, message)) {
    copyTrainerNameFromStrbuf(info, s);
    QJL_StrBufFree(s);
  }
  QJL_MsgDataFree(m);
}

} // namespace

// ---------------------------------------------------------------- receipts

void QxtNego_OnRecvRequest(s32 netId, s32 size, const void *data, void *work, void *handle) {
  // The size must match exactly, so the copy neither reads past the received data nor leaves part
  // of peerRequest old.
  if (!FromPartner(netId, handle) || size != (s32)REQUEST_SIZE || !data) return;
  std::memcpy(&Work(work)->param->peerRequest, data, REQUEST_SIZE);
}

void QxtNego_OnRecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!FromPartner(netId, handle) || size != (s32)sizeof(PlayerInfo) || !data) return;
  // The destination is supplied through the param and may be missing, in which case the record is
  // dropped.
  PlayerInfo *peer = Work(work)->param->peerInfo;
  if (peer) std::memcpy(peer, data, sizeof *peer);
}

void QxtNego_OnRecvPhrase(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!FromPartner(netId, handle) || size != (s32)PHRASE_SIZE || !data) return;
  QxtNegoWork *w = Work(work);
  // The greeting and the trade count lie back to back, as QxtNego_StateSendPhrase packs them. The
  // count is copied bytewise because its place in the data need not be aligned.
  std::memcpy(&w->peerGreeting, data, sizeof w->peerGreeting);
  std::memcpy(&w->peerTradeCount, (const u8 *)data + sizeof w->peerGreeting, sizeof w->peerTradeCount);
}

void *QxtNego_GetPersonBuffer(s32 netId, void *work, s32 size) {
  // The partner's id and the exact size are required before peerPerson is offered as the place to
  // receive into.
  if (netId < 0 || netId >= 2 || (u32)netId == OwnNetId() || size != (s32)QXTNEGO_PERSON_SIZE) return nullptr;
  return &Work(work)->peerPerson;
}

void QxtNego_OnRecvPerson(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!FromPartner(netId, handle) || size != (s32)QXTNEGO_PERSON_SIZE || !data) return;
  QxtNegoWork *w = Work(work);
  DideDovuviPerson person;
  // Works on a local copy, since the data may lie in peerPerson itself, the buffer
  // QxtNego_GetPersonBuffer hands out. The checked and amended copy is then stored there and added
  // to the save's avenue.
  std::memcpy(&person, data, sizeof person);
  if (!DideDovuviPerson_IsValid(&person)) {
    std::fprintf(stderr, "qzport: the negotiation partner sent an avenue person that does not hold; it is dropped\n");
    return;
  }
  DideDovuviPerson_SetParam(&person, PERSON_ORIGIN, PERSON_FROM_NEGO);
  // The name is passed as a pointer to the one in peerInfo. Persons are sent after the SYNC_INFO
  // point, by which time the player records have been exchanged.
  if (w->param->peerInfo) DideDovuviPerson_SetParam(&person, PERSON_NAME, (uintptr_t)w->param->peerInfo->name);
  w->peerPerson = person;
  DideDovuvi_Add(SaveControl_GetDideDovuvi(GameData_GetSaveControl(w->gameData)), w->gameData, &person,
                 DIDE_KIND_PERSON);
}

// ---------------------------------------------------------------- the score

s32 QxtNego_ScoreCandidate(QxtNegoWork *w, const QxtNegoCandidate *c) {
  // Two conditions must hold in a friend search. The candidate accepts any friend (level 4) or
  // names our id as its target, and it is either on our roster or, if one friend was picked,
  // exactly that friend. The score is then a flat 100.
  if (w->mode == 1) {
    if (c->level != (s32)ANY_FRIEND_LEVEL && c->targetId != w->ownId) return -1;
    const bool acceptable = w->friendIndex == -1 ? KibletFriendList_HasPlayer(Roster(w->gameData), c->trainerId)
                                                 : c->trainerId == w->friendId;
    return acceptable ? SCORE_FRIEND : -1;
  }
  if (c->level != w->level) return -1;
  // The kinds are compared crosswise, ours with their wish and our wish with theirs. Two equal
  // pairs give -1 + 20 + 20 = 39, one equal and one open give 29, and one equal and one mismatch
  // give -21.
  s32 score = -1 + KindTerm(w->myKind, c->wantKind) + KindTerm(w->wantKind, c->ownKind);
  // A recent partner gets 0, below the 19 that two open kinds earn. Id 0 is what a candidate
  // without the key reads as, so it is not looked up.
  if (c->trainerId != 0 && Recent(w->param, c->trainerId)) score = 0;
  return score;
}

s32 QxtNego_EvalMatch(s32 candidate, void *work) {
  // Without a work pointer the running search's work is used. Once the search has ended that is
  // null too, and the candidate is turned down with -1.
  QxtNegoWork *w = work ? Work(work) : sSearching;
  if (!w) return -1;
  // The key numbers are those of QxtNego_FillMatchKeys: 2 level, 4 wanted kind, 3 own kind, 0 the
  // trainer's id, 7 the target's id. The initialisers follow the fields of QxtNegoCandidate, which
  // is why 4 comes before 3.
  const QxtNegoCandidate c = {Key(candidate, 2, -1), Key(candidate, 4, -1), Key(candidate, 3, -1),
                              (u32)Key(candidate, 0, 0), (u32)Key(candidate, 7, 0)};
  return QxtNego_ScoreCandidate(w, &c);
}

void QxtNego_FillMatchKeys(QxtNegoWork *w) {
  // The position in this array is the key number. A search for anybody of the roster announces
  // level 4, which the other side's score accepts without a target id.
  const u32 values[QXTNEGO_KEYS] = {
      w->ownId,
      (u32)w->mode,
      w->mode == 1 && w->friendIndex == -1 ? (u32)ANY_FRIEND_LEVEL : (u32)w->level,
      (u32)w->myKind,
      (u32)w->wantKind,
      EDITION_WORD | kEditionId,
      1,
      0,
  };
  for (u32 k = 0; k < QXTNEGO_KEYS; k++) w->matchKeys[k].value = values[k];
  // Naming one friend also fills key 7, so that friend's machine can see it is meant. The same id
  // is kept in friendId for our own scoring; a friend that cannot be found leaves both at 0.
  if (w->mode == 1 && w->friendIndex >= 0) {
    PlayerInfo *f = QxtNego_GetFriend(w->gameData, w->friendIndex);
    w->friendId = f ? getTrainerID(f) : 0;
    w->matchKeys[7].value = w->friendId;
  }
}

// ---------------------------------------------------------------- search

void QxtNego_StateStartSearch(QxtNegoWork *w) {
  if (!QxtNegoMessage_IsDone(w->msg)) return;
  // Without a network no keys or query are set up; the searching state then waits for the A key in
  // place of a match.
  if (!QJL_NetIsInitialized()) {
    QxtNegoMessage_CreateCancelButton(w->msg, QxtNego_OnCancelButton, w);
    STATE(w, QxtNego_StateSearching);
    return;
  }
  QJL_NetSetMPSendEnabled(FALSE);
  QxtNego_FillMatchKeys(w);
  for (QxtNegoMatchKey &k : w->matchKeys) {
    const u32 i = (u32)(&k - w->matchKeys);
    k.name[0] = sQxtNegoKeyNames[i][0], k.name[1] = sQxtNegoKeyNames[i][1], k.name[2] = 0;
    // The library is given the addresses of the name and value. Both live in the work, not on the
    // stack, so they remain valid after this state returns.
    k.keyId = (u8)XNC_AddMatchKeyInt(k.keyId, k.name, &k.value);
  }
  std::snprintf(w->matchFilter, sizeof w->matchFilter, sQxtNegoMatchFilterFormat[0] ? sQxtNegoMatchFilterFormat : "",
                w->mode, 1);
  // Set before the query starts, because the library may ask for scores from then on.
  sSearching = w;
  if (!XNCRap_StartMatchQuery(QxtNego_EvalMatch, MATCH_PLAYERS)) {
    NetState_RecordError(0, 0, 0, 1009);
    return;  // the process's error check takes it from here
  }
  NetState_WaitQxtMatch();
  XNCRap_SetVoiceChatEnabled(FALSE);
  QxtNegoMessage_CreateCancelButton(w->msg, QxtNego_OnCancelButton, w);
  STATE(w, QxtNego_StateSearching);
}

void QxtNego_StateSearching(QxtNegoWork *w) {
  // Updating the buttons can run QxtNego_OnCancelButton, which may change the state; the test
  // below keeps this frame from overriding it.
  QxtNegoMessage_UpdateButtons(w->msg);
  if (w->state != QxtNego_StateSearching) return;  // the cancel button was touched
  if (QxtNego_KeyPressed(QXTNEGO_KEY_B)) {
    QxtNegoMessage_PressCancelButton(w->msg);
    if (QJL_NetIsInitialized()) NetState_WifiDisconnect(TRUE);
    GCTX_HIDSetUsingTouch(FALSE);
    QJL_SndSEPlay(QXTNEGO_SE_REFUSE);
    STATE(w, QxtNego_StateWaitCancelPressed);
    return;
  }
  bool matched;
  if (QJL_NetIsInitialized()) {
    matched = NetState_GetWifiStatus() == 1;
    // These are switched on after a match and not before, since cancelling a search disconnects on
    // purpose.
    if (matched) QjlNet_SetAutoExit(TRUE), QJL_NetSetDisconnectError(TRUE);
  } else {
    matched = QxtNego_KeyPressed(QXTNEGO_KEY_A);
  }
  if (!matched) return;
  // The search is over, so a late score request without a work pointer finds none and gets -1.
  sSearching = nullptr;
  QxtNegoMessage_ClearWindow(w->msg);
  QxtNegoMessage_PrintShort(w->msg, MSG_MATCHED);
  w->timer = WAIT_FRAMES;
  QxtNegoMessage_FreeCancelButton(w->msg);
  STATE(w, QxtNego_StateWaitMatched);
}

// ---------------------------------------------------------------- connection and exchange

void QxtNego_StateWaitMatched(QxtNegoWork *w) {
  if (!QxtNegoMessage_IsDone(w->msg)) return;
  if (w->timer > 0) {
    w->timer--;
    return;
  }
  // Machine 0 goes to wait for the other side's negotiation before sending its own, while the
  // other machine sends at once. The timer is set again on both paths because
  // QxtNego_StateStartExchange counts it down once more.
  if (!QJL_NetIsInitialized() || OwnNetId() == 0) {
    w->timer = WAIT_FRAMES;
    STATE(w, QxtNego_StateWaitConnect);
    return;
  }
  if (!NetHandle_SendNegotiation()) return;
  w->timer = WAIT_FRAMES;
  STATE(w, QxtNego_StateStartExchange);
}

void QxtNego_StateWaitConnect(QxtNegoWork *w) {
  if (!QJL_NetIsInitialized()) {
    STATE(w, QxtNego_StateStartExchange);
    return;
  }
  // Machine 0 answers after at least one negotiation has come in; if its own send fails, it stays
  // here and repeats it.
  if (NetHandle_CountNegotiated() == 0 || !NetHandle_SendNegotiation()) return;
  STATE(w, QxtNego_StateStartExchange);
}

void QxtNego_StateStartExchange(QxtNegoWork *w) {
  if (!QxtNegoMessage_IsDone(w->msg)) return;
  if (!QJL_NetIsInitialized()) {
    STATE(w, QxtNego_StateSendRequest);
    return;
  }
  if (w->timer > 0) {
    w->timer--;
    return;
  }
  // Both machines must have negotiated before records are exchanged. Our request, greeting and
  // trade count are gathered at this point, ahead of the sending states that read them.
  if (NetHandle_CountNegotiated() < 2) return;
  w->param->ownRequest = {(u32)w->level, (u32)w->myKind};
  HaloxPhrases_Get(HaloxPhrases_GetBlock(w->saveControl), 0, &w->ownGreeting);
  w->ownTradeCount = KibletFriendList_GetTradeCount(Roster(w->gameData));
  // The timing pair is a meeting point: the next state sends nothing until it has been received,
  // so neither machine sends records to one that is not ready.
  NetHandle_SendTimingPair(Own(), SYNC_REQUEST, QXTNEGO_SYNC_GROUP);
  STATE(w, QxtNego_StateSendRequest);
}

void QxtNego_StateSendRequest(QxtNegoWork *w) {
  if (!QJL_NetIsInitialized()) {
    STATE(w, QxtNego_StateShowPartner);
    return;
  }
  if (!NetHandle_IsTimingPairRecv(Own(), SYNC_REQUEST, QXTNEGO_SYNC_GROUP)) return;
  // Request, phrase and player info each have a state of their own, so a failed send repeats that
  // record alone.
  if (!Send(CMD_REQUEST, REQUEST_SIZE, &w->param->ownRequest)) return;
  STATE(w, QxtNego_StateSendPhrase);
}

void QxtNego_StateSendPhrase(QxtNegoWork *w) {
  u8 bytes[PHRASE_SIZE];
  // The receiver reads the two fields at these same offsets, and together they have to fit in
  // PHRASE_SIZE.
  std::memcpy(bytes, &w->ownGreeting, sizeof w->ownGreeting);
  std::memcpy(bytes + sizeof w->ownGreeting, &w->ownTradeCount, sizeof w->ownTradeCount);
  if (!Send(CMD_PHRASE, PHRASE_SIZE, bytes)) return;
  STATE(w, QxtNego_StateSendPlayerInfo);
}

void QxtNego_StateSendPlayerInfo(QxtNegoWork *w) {
  if (!w->param->ownInfo || !Send(CMD_PLAYER_INFO, sizeof(PlayerInfo), w->param->ownInfo)) return;
  STATE(w, QxtNego_StateStartInfoSync);
}

void QxtNego_StateStartInfoSync(QxtNegoWork *w) {
  // Sent after the three records, so passing this point means the partner has sent its player info
  // as well, which the name check needs.
  NetHandle_SendTimingPair(Own(), SYNC_INFO, QXTNEGO_SYNC_GROUP);
  STATE(w, QxtNego_StateWaitInfoSync);
}

void QxtNego_StateWaitInfoSync(QxtNegoWork *w) {
  if (NetHandle_IsTimingPairRecv(Own(), SYNC_INFO, QXTNEGO_SYNC_GROUP)) STATE(w, QxtNego_StateStartNameCheck);
}

void QxtNego_StateStartNameCheck(QxtNegoWork *w) {
  // The game ends names with its own terminator, while the checker gets zero-ended text. The
  // buffer is cleared first and the copy stops at the terminator, so what follows the name is
  // zero.
  std::memset(w->checkName, 0, sizeof w->checkName);
  if (const PlayerInfo *peer = w->param->peerInfo)
    for (u32 i = 0; i < PLAYER_NAME_CHARS && peer->name[i] != QJL_StrBufGetTerminator(); i++)
      w->checkName[i] = peer->name[i];
  w->checkWords[0] = w->checkName;
  w->badWordCount = 0;
  w->checkFrames = 0;
  // The check runs on after this call and writes its results later, so the text, the result array
  // and the count are fields of the work and must not be reused until it ends.
  XNC_CheckProfanityExAsync(w->checkWords, 1, 0, 0, w->checkResults, &w->badWordCount, 128);
  STATE(w, QxtNego_StateWaitNameCheck);
}

// The check ends when it finishes, fails (the offline library's answer) or
// runs past its limit; a check that did not finish counts the name as
// flagged, as the trade station does.
void QxtNego_StateWaitNameCheck(QxtNegoWork *w) {
  const s32 answer = XNC_CheckProfanityProcess();
  bool flagged;
  if (answer == (s32)PROFANITY_DONE) {
    flagged = w->badWordCount > 0;
  } else if (answer == (s32)PROFANITY_ERROR || ++w->checkFrames >= (s32)QXTNEGO_NAME_CHECK_FRAMES) {
    flagged = true;
  } else {
    return;
  }
  PlayerInfo *peer = w->param->peerInfo;
  if (!peer) return;
  // The name is replaced before the record is copied into the game data, so that copy and the
  // partner display both carry the stock name.
  if (flagged) ReplaceFlaggedName(w, peer);
  // The partner's slot is the other of 0 and 1: own id 0 gives 1 and own id 1 gives 0. Without a
  // network slot 1 is used.
  const u32 other = QJL_NetIsInitialized() ? 1 - (OwnNetId() & 1) : 1;
  PlayerInfo_Copy(peer, GameData_GetPlayerInfoByNetID(w->gameData, other));
  Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(w->saveControl), getTrainerID(peer));
  const u8 version = PlayerInfo_GetVersion(peer);
  // The avenue person is exchanged when the partner's version is 22 or 23; for other versions the
  // exchange is skipped.
  STATE(w, version == VERSION_A || version == VERSION_B ? QxtNego_StateSendPerson : QxtNego_StateShowPartner);
}

void QxtNego_StateSendPerson(QxtNegoWork *w) {
  DideDovuviPerson_InitPlayer(&w->ownPerson, w->gameData);
  // This record goes to the partner alone, machine 1 from machine 0 and the reverse. The person is
  // built anew on each try until the send is taken.
  if (!Send(CMD_PERSON, QXTNEGO_PERSON_SIZE, &w->ownPerson, OwnNetId() == 0 ? 1 : 0)) return;
  NetHandle_SendTimingPair(Own(), SYNC_PERSON, QXTNEGO_SYNC_GROUP);
  STATE(w, QxtNego_StateWaitPersonSync);
}

void QxtNego_StateWaitPersonSync(QxtNegoWork *w) {
  // Waits until both sides have sent their person, so the partner's has been given its chance to
  // arrive before the display goes on.
  if (NetHandle_IsTimingPairRecv(Own(), SYNC_PERSON, QXTNEGO_SYNC_GROUP)) STATE(w, QxtNego_StateShowPartner);
}

// ---------------------------------------------------------------- the partner and the end

void QxtNego_StateShowPartner(QxtNegoWork *w) {
  const PlayerInfo *shown;
  u32 count;
  // With no network, or no record of the partner, the player's own info and a fixed trade count
  // stand in on the screen.
  if (QJL_NetIsInitialized() && w->param->peerInfo) {
    shown = w->param->peerInfo;
    count = w->peerTradeCount;
    QxtNegoParam *p = w->param;
    // The index comes from the param, so it is bounded before it is used. The list is a ring:
    // after the last place it returns to 0 and overwrites the oldest id. Recent reads it to score
    // later searches.
    if (p->recentIndex < 0 || p->recentIndex >= (s32)QXTNEGO_RECENT) p->recentIndex = 0;
    p->recentPartners[p->recentIndex] = getTrainerID(shown);
    p->recentIndex = (p->recentIndex + 1) % (s32)QXTNEGO_RECENT;
  } else {
    shown = GetGameDataPlayerInfo(w->gameData);
    count = QXTNEGO_OFFLINE_TRADE_COUNT;
  }
  QxtNegoMessage_ShowPartner(w->msg, shown, count);
  QxtNegoDisp_ShowPartner(w->disp, shown ? shown->unionView : 0);
  w->timer = WAIT_FRAMES;
  STATE(w, QxtNego_StateWaitPartnerShown);
}

void QxtNego_StateWaitPartnerShown(QxtNegoWork *w) {
  // The timer is compared before it is decremented. Starting from 180, the line is printed on the
  // 160th call, when it reads 21, and the state moves on at the 180th.
  if (w->timer-- == (s32)PHRASE_LINE_AT) QxtNegoMessage_PrintShort(w->msg, MSG_PARTNER_SOON);
  if (w->timer > 0) return;
  QxtNegoMessage_PrintHeading(w->msg, MSG_PARTNER_HEADING);
  QxtNegoMessage_ClearLocation(w->msg);
  STATE(w, QxtNego_StateShowPhrase);
}

void QxtNego_StateShowPhrase(QxtNegoWork *w) {
  // Restarts the wait that the next state counts down, so the greeting stays up for 180 frames.
  // The drawing object is created before the phrase is printed.
  w->timer = WAIT_FRAMES;
  QxtNegoMessage_CreateQMSDraw(w->msg, w->disp);
  QxtNegoMessage_PrintPhrase(w->msg, QJL_NetIsInitialized() ? &w->peerGreeting : &sQxtNegoOfflineGreeting);
  STATE(w, QxtNego_StateWaitThenFadeOut);
}

void QxtNego_StateWaitThenFadeOut(QxtNegoWork *w) {
  if (--w->timer > 0) return;
  // Starts the closing wipe once; the next state does nothing but watch for its end.
  QJL_WipeSet(0, 0, 0, 0, 6, 1, w->heapId);
  STATE(w, QxtNego_StateWaitFadeOut);
}

void QxtNego_StateWaitFadeOut(QxtNegoWork *w) {
  // A null state marks the end of the negotiation. It is set after the wipe has finished, so the
  // screen is covered by then.
  if (QJL_WipeIsFinished()) w->state = nullptr;
}

} // namespace QZ_NS

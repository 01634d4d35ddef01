// The compatibility checker's infrared link. Every step function keeps its
// progress in the link's one step state and returns 1 on the frame it
// completes. What arrives from the other machine is read only when its size
// is the message's and its sender is one of the two machines.
#include "m2/compatible_irc_sys.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "math/math_bits.h"
#include "os/os_system.h"
#include "rtc/rtc.h"

#include "m2/game_data.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/xnc_rap_util.h"

namespace QZ_NS {

namespace {

// Links two machines over infrared and exchanges ids, selections, counts and profiles between
// them. A caller repeats one step function each frame until it returns TRUE, normally starting the
// net, negotiating, then exchanging data, and ending the net last. Receive handlers and network
// callbacks store values and set flags, and the step and poll functions wait on those flags and
// clear them. Most step functions share link->state, so one must finish, or the state be reset,
// before another begins. The profile exchange counts in the sync sub-record instead, which exists
// between StartNet and EndNet.
enum : u32 {
  OWN_ROWS = 3,
  MACHINES = 2,
  TIMING_NUMBER = 14,
  TIMING_TAG = 13,
  PARAM_SPECIES = 5,
  PARAM_EGG = 76,
  PARAM_SEX = 110,
  PARAM_FORM = 111,
  DAY_14 = 14,
};

} // namespace

QZ_MACHDATA static NetCommandRow sCompatibleIrcSysCommands[OWN_ROWS] = {
    {CompatibleIrcSys_RecvStageId, nullptr},
    {CompatibleIrcSys_RecvIdAnswer, nullptr},
    {CompatibleIrcSys_RecvCount, nullptr},
};
// SyncInit registers these rows with the sync sub-record as their work pointer, while the table
// above works on the link itself. Only the profile row supplies a receive buffer.
QZ_MACHDATA static NetCommandRow sCompatibleIrcSyncCommands[COMPATIBLE_IRC_SYNC_ROWS] = {
    {CompatibleIrcSync_RecvSelection, nullptr},
    {CompatibleIrcSync_RecvPing, nullptr},
    {CompatibleIrcSync_RecvFlag, nullptr},
    {CompatibleIrcSync_RecvProfile, CompatibleIrcSync_GetProfileBuffer},
};

// The network layer's settings: the callbacks here, the numbers from the ROM.
QZ_MACHDATA static QJL_NetInitData sCompatibleIrcSysNetInit = {
    .commandTable = sCompatibleIrcSysCommands,
    .onDisconnect = CompatibleIrcSys_OnDisconnect,
    .onNegotiated = CompatibleIrcSys_OnNegotiated,
    .getBeaconData = CompatibleIrcSys_GetInfo,
    .getBeaconSize = CompatibleIrcSys_GetInfoSize,
    .isBeaconMatch = CompatibleIrcSys_IsSameGame,
    .onError = CompatibleIrcSys_OnError,
};
QZ_ASSET(QZ_GAME_CODE, "compatible_irc_sys_sCompatibleIrcSysNetInit", sCompatibleIrcSysNetInit,
         "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")
QZ_MACHDATA static u8 sCompatibleIrcSysInfo[COMPATIBLE_IRC_INFO_SIZE];
QZ_ASSET(QZ_GAME_CODE, "compatible_irc_sys_sCompatibleIrcSysInfo", sCompatibleIrcSysInfo, "u8")
QZ_MACHBSS static QJL_NetInitData sNetInitCopy;

static CompatibleIrcSys *Link(void *work) { return (CompatibleIrcSys *)work; }
static CompatibleIrcSync *Sync(void *work) { return (CompatibleIrcSync *)work; }
// True for a message that came through this machine's own handle but from another net id, so the
// echo of its own sends is ignored.
static BOOL FromPeer(s32 netId, void *handle) {
  return handle == NetHandle_GetOwn() && netId != (s32)NetSystem_GetNetId();
}
static BOOL IsMachine(s32 netId) { return netId >= 0 && netId < (s32)MACHINES; }
// Copying the bytes makes no demand on the alignment of the received data.
static u32 ReadU32(const void *data) {
  u32 v;
  std::memcpy(&v, data, 4);
  return v;
}

// ---------------------------------------------------------------- creation

CompatibleIrcSys *CompatibleIrcSys_Create(s32 timeout, GameData *gameData, HeapID heap) {
  CompatibleIrcSys *link = (CompatibleIrcSys *)QJL_HeapAlloc(heap, sizeof(CompatibleIrcSys), TRUE);
  // Zero is the start of each step function and the "nothing received" value of each flag, and
  // null buffers mark the sync record as not set up.
  std::memset(link, 0, sizeof *link);
  link->timeout = timeout;
  link->heapId = (u16)heap;
  link->gameData = gameData;
  return link;
}

void CompatibleIrcSys_Free(CompatibleIrcSys *link) { QJL_HeapFree(link); }

// ---------------------------------------------------------------- the message sub-record

static void SyncInit(CompatibleIrcSys *link) {
  CompatibleIrcSync &s = link->sync;
  std::memset(&s, 0, sizeof s);
  s.link = link;
  // Three separate buffers: the profile being sent, its echo coming back, and the peer's. An
  // incoming message therefore cannot overwrite the one being sent.
  for (u8 **b : {&s.ownProfile, &s.ownEcho, &s.peerProfile}) {
    *b = (u8 *)QJL_HeapAlloc(link->heapId, COMPATIBLE_IRC_PROFILE_SIZE, TRUE);
    std::memset(*b, 0, COMPATIBLE_IRC_PROFILE_SIZE);
  }
  // The table goes in last, since its handlers may use the record and its buffers as soon as it is
  // registered.
  NetCommand_AddTable(COMPATIBLE_IRC_SYNC_BASE, sCompatibleIrcSyncCommands, COMPATIBLE_IRC_SYNC_ROWS, &s);
}

static void SyncExit(CompatibleIrcSys *link) {
  CompatibleIrcSync &s = link->sync;
  // The handlers are withdrawn before the buffers are freed, so no message can be written into
  // released memory.
  NetCommand_RemoveTable(COMPATIBLE_IRC_SYNC_BASE);
  for (u8 *b : {s.ownProfile, s.ownEcho, s.peerProfile})
    if (b) QJL_HeapFree(b);
  // This also clears the buffer pointers, so GetPeerProfile copies nothing after the link has
  // ended.
  std::memset(&s, 0, sizeof s);
}

// ---------------------------------------------------------------- step functions

BOOL CompatibleIrcSys_StartNet(CompatibleIrcSys *link) {
  switch (link->state) {
  case 0:
    link->idAnswerReceived = 0;  // no answer of an earlier link releases this one's
    if (!QJL_NetIsInitialized()) {
      // The settings are changed in a copy, so the loaded ones stay as they were for the next
      // start.
      sNetInitCopy = sCompatibleIrcSysNetInit;
      // The rows are this unit's: the count is theirs, whatever the ROM says.
      sNetInitCopy.commandTable = sCompatibleIrcSysCommands;
      sNetInitCopy.commandCount = OWN_ROWS;
      sNetInitCopy.ircTimeout = (u32)link->timeout;
      QJL_NetInit(&sNetInitCopy, CompatibleIrcSys_NetInitDone, link);
    }
    link->state = 1;
    return FALSE;
  case 1:
    if (QJL_NetIsInitialized()) link->state = 2;
    return FALSE;
  case 2:
    SyncInit(link);
    link->syncSetUp = 1;
    link->state = 3;
    return FALSE;
  default:
    link->state = 0;
    return TRUE;
  }
}

BOOL CompatibleIrcSys_EndNet(CompatibleIrcSys *link) {
  switch (link->state) {
  case 0:
    // The flag shows whether StartNet got as far as its set-up, so ending an unfinished start does
    // not tear down a record that was never built.
    if (link->syncSetUp) {
      SyncExit(link);
      link->syncSetUp = 0;
    }
    // Cleared before the exit is requested, so that a flag left from an earlier end cannot pass
    // for this one.
    link->netEnded = 0;
    link->state = 1;
    return FALSE;
  case 1:
    // When QJL_NetExit returns false the wait for the callback is skipped, and the next call
    // reports TRUE.
    link->state = QJL_NetExit(CompatibleIrcSys_NetExitDone) ? 2 : 3;
    return FALSE;
  case 2:
    if (link->netEnded) link->state = 3;
    return FALSE;
  default:
    link->state = 0;
    return TRUE;
  }
}

BOOL CompatibleIrcSys_StartNegotiation(CompatibleIrcSys *link) {
  switch (link->state) {
  case 0:
    QJL_NetChangeoverConnect(nullptr);
    link->negotiated = 0;
    link->connected = 0;
    link->state = 1;
    return FALSE;
  case 1:
    // OnNegotiated sets connected once two different machines have reported. There is no time
    // limit in this wait.
    if (link->connected) link->state = 2;
    return FALSE;
  default:
    link->state = 0;
    return TRUE;
  }
}

// A meeting point: sends a timing signal and returns TRUE some frames later, once the matching
// pair has been received.
BOOL CompatibleIrcSys_Sync(CompatibleIrcSys *link) {
  switch (link->state) {
  case 0:
    NetHandle_SendTimingPair(NetHandle_GetOwn(), TIMING_NUMBER, TIMING_TAG);
    link->state = 1;
    return FALSE;
  case 1:
    if (NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), TIMING_NUMBER, TIMING_TAG)) link->state = 2;
    return FALSE;
  default:
    link->state = 0;
    return TRUE;
  }
}

BOOL CompatibleIrcSys_ExchangeIds(CompatibleIrcSys *link, u32 id) {
  switch (link->state) {
  case 0:
    // The parent may answer before the child gets here (its stored ids may
    // already agree); an answer for this id is kept, one for another dropped.
    if (link->idAnswer != id) link->idAnswerReceived = 0;
    // The state moves on only when the send is accepted. Otherwise the next frame tries again.
    if (QJL_NetSendCommand(NetHandle_GetOwn(), COMPATIBLE_IRC_CMD_STAGE_ID, 4, &id)) link->state = 1;
    return FALSE;
  case 1:
    if (!QJL_NetIsParent()) link->state = 3;
    else if (link->stageIds[0] == id && link->stageIds[1] == id) link->state = 2;
    return FALSE;
  case 2:
    if (QJL_NetSendCommand(NetHandle_GetOwn(), COMPATIBLE_IRC_CMD_ID_ANSWER, 4, &id)) link->state = 4;
    return FALSE;
  case 3:
    if (link->idAnswerReceived && link->idAnswer == id) {
      // The answer is used up here, so a later exchange with the same id waits for a new one.
      link->idAnswerReceived = 0;
      link->state = 4;
    }
    return FALSE;
  default:
    link->state = 0;
    return TRUE;
  }
}

BOOL CompatibleIrcSys_ExchangeProfiles(CompatibleIrcSys *link, GameSystem *gameSystem) {
  CompatibleIrcSync &s = link->sync;
  if (s.profileState == 0) {
    // Without a game system there is no profile to build, and the exchange counts as complete with
    // nothing sent.
    if (!gameSystem) return TRUE;
    CompatibleIrcSys_BuildProfile(gameSystem, s.ownProfile);
    if (CompatibleIrcSys_SendEx(link, COMPATIBLE_IRC_CMD_PROFILE, COMPATIBLE_IRC_PROFILE_SIZE, s.ownProfile,
                                NET_ALL_MACHINES, FALSE, FALSE, TRUE))
      s.profileState = 1;
    return FALSE;
  }
  // The flag is not cleared when the exchange starts, so a peer profile that arrived before this
  // machine sent its own still completes it.
  if (!s.profileReceived) return FALSE;
  s.profileReceived = 0;
  s.profileState = 0;
  return TRUE;
}

// ---------------------------------------------------------------- other operations

void CompatibleIrcSys_ResetState(CompatibleIrcSys *link) { link->state = 0; }
u32 CompatibleIrcSys_IsConnected(const CompatibleIrcSys *link) { return link->connected; }

BOOL CompatibleIrcSys_SendSelection(CompatibleIrcSys *link, u32 elapsed, u32 selection) {
  CompatibleIrcSync &s = link->sync;
  s.ownSelection = selection;
  s.ownElapsed = elapsed;
  // Selection first, then elapsed, the reverse of the parameters. RecvSelection reads them at
  // offsets 0 and 4. The own copies above are stored even when the send is refused.
  u32 payload[2] = {selection, elapsed};
  return QJL_NetSendCommand(NetHandle_GetOwn(), COMPATIBLE_IRC_CMD_SELECTION, sizeof payload, payload);
}

// Reports an arrival once and clears the flag. Two selections that come in before a poll count as
// one, and the later values stay.
BOOL CompatibleIrcSys_PollSelection(CompatibleIrcSys *link) {
  if (!link->sync.selectionReceived) return FALSE;
  link->sync.selectionReceived = 0;
  return TRUE;
}

BOOL CompatibleIrcSys_SendPing(CompatibleIrcSys *) {
  // The value carries nothing: the receiver notes only that a ping came.
  const u32 zero = 0;
  return QJL_NetSendCommand(NetHandle_GetOwn(), COMPATIBLE_IRC_CMD_PING, 4, &zero);
}

BOOL CompatibleIrcSys_PollPing(CompatibleIrcSys *link) {
  if (!link->sync.pingReceived) return FALSE;
  link->sync.pingReceived = 0;
  return TRUE;
}

void CompatibleIrcSys_GetPeerProfile(const CompatibleIrcSys *link, void *destination) {
  // Before set-up and after the end there is no buffer, and the destination is left as it was.
  if (link->sync.peerProfile) std::memcpy(destination, link->sync.peerProfile, COMPATIBLE_IRC_PROFILE_SIZE);
}

void CompatibleIrcSys_BuildProfile(GameSystem *gameSystem, void *destination) {
  CompatibleIrcProfile p;
  // The record is read from the destination first, so fields not set below keep their contents.
  // The destination must already hold valid bytes, which SyncInit provides by zeroing ownProfile.
  std::memcpy(&p, destination, sizeof p);
  RTC_Date date{};
  RTC_GetCachedDate(&date);
  // One byte each, from the top: year, month, day, weekday. Year 10, month 9, day 14, weekday 2
  // gives 0x0A090E02.
  p.date = (date.year & 0xFF) << 24 | (date.month & 0xFF) << 16 | (date.day & 0xFF) << 8 | date.week;
  OS_OwnerInfo owner{};
  OS_GetOwnerInfo(&owner);
  p.birthMonth = owner.birthdayMonth;
  p.birthDay = owner.birthdayDay;
  GameData *gd = GSYS_GetGameData(gameSystem);
  PlayerInfo_Copy(GetGameDataPlayerInfo(gd), &p.player);
  // The species, form, sex and egg values come from the first party slot, whatever it holds.
  PartyVsk *first = VoskParty_GetVsk(GameData_GetParty(gd), 0);
  p.species = (u16)VoskParty_GetParam(first, PARAM_SPECIES, nullptr);
  p.form = (u8)VoskParty_GetParam(first, PARAM_FORM, nullptr);
  p.sex = (u8)VoskParty_GetParam(first, PARAM_SEX, nullptr);
  p.egg = (u8)VoskParty_GetParam(first, PARAM_EGG, nullptr);
  // Only the low four bits are replaced: 0x35 becomes 0x31 on the 14th of a month and 0x30 on
  // other days.
  p.day14 = (u8)((p.day14 & 0xF0) | (date.day == DAY_14 ? 1 : 0));
  std::memcpy(destination, &p, sizeof p);
}

void CompatibleIrcSys_SetCount(CompatibleIrcSys *link, u32 count) { link->ownCount = count; }
void CompatibleIrcSys_ResetCounts(CompatibleIrcSys *link) { link->ownCount = link->recvCount = 0; }

BOOL CompatibleIrcSys_SendCount(CompatibleIrcSys *link) {
  const u32 own = NetSystem_GetNetId();
  // While an earlier count is still queued no second one is added, so repeated calls do not fill
  // the queue.
  if (NetSystem_HasQueuedCommand(COMPATIBLE_IRC_CMD_COUNT, own)) return FALSE;
  // The receiver is the other of the two machines: 0 sends to 1, and 1 sends to 0. The data is a
  // field of the link, not a local, so it still exists after this call returns.
  return CompatibleIrcSys_SendEx(link, COMPATIBLE_IRC_CMD_COUNT, 4, &link->ownCount, own == 0 ? 1 : 0, FALSE, FALSE,
                                 TRUE);
}

void CompatibleIrcSys_Update(CompatibleIrcSys *link) {
  // The old value is compared before the increment counts, so a limit of 10 would send on the
  // twelfth call and every twelfth after that. A refused send is not retried until the next turn.
  if (link->resendTimer++ > COMPATIBLE_IRC_RESEND_AFTER) {
    link->resendTimer = 0;
    CompatibleIrcSys_SendCount(link);
  }
}

s32 CompatibleIrcSys_GetPendingCount(const CompatibleIrcSys *link) {
  // The signed result tells which side is ahead: own 5 and received 3 give 2, and own 3 and
  // received 5 give -2.
  return (s32)(link->ownCount - link->recvCount);
}

void CompatibleIrcSys_AddCommands(CompatibleIrcSys *, u32 base, const NetCommandRow *table, u32 count, void *work) {
  NetCommand_AddTable(base, table, count, work);
}

void CompatibleIrcSys_RemoveCommands(CompatibleIrcSys *, u32 base) { NetCommand_RemoveTable(base); }

BOOL CompatibleIrcSys_SendEx(CompatibleIrcSys *, u32 command, u32 size, const void *data, u32 netId, BOOL fast,
                             BOOL unique, BOOL noCopy) {
  return QJL_NetSendCommandToMachine(NetHandle_GetOwn(), netId, command, size, data, fast, unique, noCopy);
}

// ---------------------------------------------------------------- callbacks

void CompatibleIrcSys_NetInitDone(void *) {}
void CompatibleIrcSys_NetExitDone(void *work) {
  if (work) Link(work)->netEnded = 1;
}

void CompatibleIrcSys_OnNegotiated(void *work, u32 netId) {
  CompatibleIrcSys *link = Link(work);
  // An id of 32 or more has no bit in the mask, and shifting by it would be undefined.
  if (!link || netId >= 32) return;
  link->negotiated |= 1u << netId;
  // One bit per machine means that a repeated report from the same one counts once. Ids 0 and 1
  // give the mask 3, which has two bits set, and the link is connected.
  if (MATH_CountPopulation(link->negotiated) >= 2) link->connected = 1;
}

void CompatibleIrcSys_OnDisconnect(void *work, u32) {
  // The negotiated bits stay set until StartNegotiation clears them.
  if (work) Link(work)->connected = 0;
}

// The layer's slot passes the handle, code and work; the screen takes none.
void CompatibleIrcSys_OnError(void *, s32, void *) { ErrorWindowScreen_Show(); }

void *CompatibleIrcSys_GetInfo(void *) { return sCompatibleIrcSysInfo; }
u32 CompatibleIrcSys_GetInfoSize(void *) { return COMPATIBLE_IRC_INFO_SIZE; }
BOOL CompatibleIrcSys_IsSameGame(u32 a, u32 b) { return a == b; }

// ---------------------------------------------------------------- receive handlers

void CompatibleIrcSys_RecvStageId(s32 netId, s32 size, const void *data, void *work, void *) {
  // The parent alone collects ids. Its own message has to be accepted too, because ExchangeIds
  // compares both entries, and the range test protects the two-entry array.
  if (!work || size != 4 || !IsMachine(netId) || !QJL_NetIsParent()) return;
  Link(work)->stageIds[netId] = ReadU32(data);
}

void CompatibleIrcSys_RecvIdAnswer(s32, s32 size, const void *data, void *work, void *handle) {
  if (!work || size != 4 || handle != NetHandle_GetOwn()) return;
  // The latest answer replaces an earlier one. Whether it is for the current id is decided in
  // ExchangeIds, not here.
  Link(work)->idAnswer = ReadU32(data);
  Link(work)->idAnswerReceived = 1;
}

void CompatibleIrcSys_RecvCount(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!work || size != 4 || !FromPeer(netId, handle)) return;
  Link(work)->recvCount = ReadU32(data);
}

void CompatibleIrcSync_RecvSelection(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!work || size != 8 || !FromPeer(netId, handle)) return;
  CompatibleIrcSync *s = Sync(work);
  s->recvSelection = ReadU32(data);
  s->recvElapsed = ReadU32((const u8 *)data + 4);
  // Set after both values are stored, so a poll that sees the flag finds the complete selection.
  s->selectionReceived = 1;
}

void CompatibleIrcSync_RecvPing(s32 netId, s32, const void *, void *work, void *handle) {
  if (work && FromPeer(netId, handle)) Sync(work)->pingReceived = 1;
}

void CompatibleIrcSync_RecvFlag(s32 netId, s32, const void *, void *work, void *handle) {
  if (work && FromPeer(netId, handle)) Sync(work)->flagReceived = 1;
}

void CompatibleIrcSync_RecvProfile(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!work || size != (s32)COMPATIBLE_IRC_PROFILE_SIZE || !IsMachine(netId)) return;
  CompatibleIrcSync *s = Sync(work);
  // The player record of either machine is stored under its net id, so this machine's own echo
  // fills its slot as well.
  if (s->link && s->link->gameData)
    std::memcpy(GameData_GetPlayerInfoByNetID(s->link->gameData, (u32)netId),
                (const u8 *)data + offsetof(CompatibleIrcProfile, player), sizeof(PlayerInfo));
  // The echo of the own profile must not end the exchange, so only the peer's sets the flag.
  if (FromPeer(netId, handle)) s->profileReceived = 1;
}

void *CompatibleIrcSync_GetProfileBuffer(s32 netId, void *work, s32 size) {
  // The buffers hold exactly one profile, so another size or an unknown sender gets no buffer.
  if (!work || size != (s32)COMPATIBLE_IRC_PROFILE_SIZE || !IsMachine(netId)) return nullptr;
  CompatibleIrcSync *s = Sync(work);
  return netId == (s32)NetSystem_GetNetId() ? s->ownEcho : s->peerProfile;
}

} // namespace QZ_NS

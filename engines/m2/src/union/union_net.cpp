// The union room's network commands: the 22 rows of base 20 and their
// senders. Every payload comes from another machine: its size is checked
// before it is read, a large one lands only in its sender's buffer when it
// fits, and a command that needs a record this machine doesn't have is
// dropped, never stopping the game.
#include "m2/union_main.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/colosseum.h"
#include "m2/dide_dovuvi.h"
#include "m2/game_data.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "os/os_system.h"

namespace QZ_NS {

// Carries the room's messages between machines. The receivers are called with the sender's machine
// id, a size and a payload; they check these and then leave marks in the shared UnionWork (group
// fields, bit masks, entryAnswer) or pass the news to the colosseum or the running application. No
// receiver here moves the situation machine on: its steps poll those marks. The senders build the
// matching payloads and send them from this machine's own handle to everyone, to one machine or to
// a mask of machines. A command's number is its row in the table, so enum order, table order and
// both machines' layouts have to agree.
enum : u32 {
  CMD_GROUP_DONE = 0,
  CMD_ACTIVITY,
  CMD_ACTIVITY_REPLY,
  CMD_MAC,
  CMD_CONNECT_REPLY,
  CMD_PLAYER_INFO,
  CMD_CARD,
  CMD_COLOSSEUM_MEMBER,
  CMD_COLOSSEUM_ENTRY_RESULT,
  CMD_COLOSSEUM_SIGNAL,
  CMD_ENTRY_REQUEST,
  CMD_ENTRY_REFUSED,
  CMD_ENTRY_ACCEPTED,
  CMD_ENQUEUE,
  CMD_TURN,
  CMD_REQUEST_STATUS,
  CMD_STATUS,
  CMD_APP_PROFILE,
  CMD_PROFILE,
  CMD_CONFIRM_PROFILE,
  CMD_LEAVE,
  CMD_AVENUE,
  AVENUE_PARAM_KIND = 26,
  AVENUE_KIND_UNION = 3,
  COLOSSEUM_MEMBER_PREACCEPTED = 39,
};

// The position in this table is the command number, so a row moved here without its enum value
// sends messages to the wrong receiver. The second column, where present, names the function that
// supplies the buffer the payload is received into.
QZ_MACHDATA NetCommandRow sUnionCommandTable[UNION_COMMANDS] = {
    {UnionNet_RecvGroupDone, nullptr},
    {UnionNet_RecvActivity, nullptr},
    {UnionNet_RecvActivityReply, nullptr},
    {UnionNet_RecvMac, nullptr},
    {UnionNet_RecvConnectReply, nullptr},
    {UnionNet_RecvPlayerInfo, nullptr},
    {UnionNet_RecvCard, UnionNet_GetRecvBuffer},
    {UnionNet_RecvColosseumMember, UnionNet_GetRecvBuffer},
    {UnionNet_RecvColosseumEntryResult, UnionNet_GetRecvBuffer},
    {UnionNet_RecvColosseumUnkCA, nullptr},
    {UnionNet_RecvEntryRequest, nullptr},
    {UnionNet_RecvEntryReply2, nullptr},
    {UnionNet_RecvEntryReply1, nullptr},
    {UnionNet_RecvEnqueue, nullptr},
    {UnionNet_RecvTurn, nullptr},
    {UnionNet_RecvRequestStatus, nullptr},
    {UnionNet_RecvStatus, nullptr},
    {UnionNet_RecvAppProfile, nullptr},
    {UnionNet_RecvProfile, nullptr},
    {UnionNet_RecvConfirmProfile, nullptr},
    {UnionNet_RecvLeave, nullptr},
    {UnionNet_RecvDideDovuvi, UnionNet_GetRecvBuffer},
};

// The base fills the high part and the row the low byte: with base 20, row 3 becomes 20 * 256 + 3
// = 5123.
static u32 Command(u32 row) { return UNION_COMMAND_BASE * 256 + row; }
static BOOL IsOwn(s32 netId) { return (u32)netId == QJL_NetGetHandleNetId(NetHandle_GetOwn()); }
static UnionWork *Work(void *work) { return (UnionWork *)work; }

// Builds the value byte by byte, lowest first, so neither the alignment of the payload nor the
// byte order of the host matters. Bytes 2, 1, 0, 0 give 258.
static s32 ReadS32(const void *data) {
  const u8 *p = (const u8 *)data;
  return (s32)((u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24);
}

// A payload shorter than its command's record is dropped whole.
static BOOL Sized(const char *what, s32 size, u32 need, const void *data) {
  // The sign is tested before the cast, because -1 as unsigned would be larger than any need and
  // would pass. A payload longer than needed is accepted, and callers read just the part they
  // know.
  if (data && size >= 0 && (u32)size >= need) return TRUE;
  std::fprintf(stderr, "qzport: union room %s of %d bytes is malformed; it is dropped\n", what, (int)size);
  return FALSE;
}

static void Dropped(const char *what, s32 netId) {
  std::fprintf(stderr, "qzport: union room %s from machine %d has nothing to go to; it is dropped\n", what,
               (int)netId);
}

// An id outside 0 to 7 yields 0, so OR-ing the result into a mask changes nothing. Id 3 yields 8.
static u8 Bit(s32 netId) { return (u8)(netId >= 0 && netId < 8 ? 1u << netId : 0); }

// Gives each sender a buffer of its own, so two machines sending at once can't overwrite each
// other. A bad id or a size over UNION_RECV_BUFFER_SIZE gets nullptr instead of a buffer.
void *UnionNet_GetRecvBuffer(s32 netId, void *work, s32 size) {
  if (netId < 0 || netId >= (s32)UNION_MACHINES || size < 0 || size > (s32)UNION_RECV_BUFFER_SIZE) {
    std::fprintf(stderr, "qzport: a union room command of %d bytes from machine %d does not fit its buffer\n",
                 (int)size, (int)netId);
    return nullptr;
  }
  return Work(work)->recvBuffers[netId];
}

// ---------------------------------------------------------------- receivers

void UnionNet_RecvGroupDone(s32 netId, s32, const void *, void *work, void *) {
  UnionWork *w = Work(work);
  UnionComm_ActivateGroup(w);
  // The bit is OR-ed in, so receiving the same machine's message twice leaves the mask as it was.
  w->situ.group.doneMask |= Bit(netId);
}

void UnionNet_RecvActivity(s32 netId, s32 size, const void *data, void *work, void *) {
  // Messages from this machine itself are skipped, so that group.activity holds what the partner
  // offered. The value is cut to a byte here; StepOfferParty checks its range before acting on it.
  if (IsOwn(netId) || !Sized("activity", size, 4, data)) return;
  Work(work)->situ.group.activity = (u8)ReadS32(data);
}

void UnionNet_RecvActivityReply(s32 netId, s32 size, const void *data, void *work, void *) {
  if (IsOwn(netId) || !Sized("answer", size, 4, data)) return;
  // StepOfferRun waits for this field to leave UNION_ACT_UNKNOWN and takes 1 as a yes.
  Work(work)->situ.group.answer = (u8)ReadS32(data);
}

void UnionNet_RecvMac(s32 netId, s32 size, const void *data, void *work, void *) {
  if (IsOwn(netId) || !Sized("address", size, sizeof(UnionMacMessage), data)) return;
  // The valid byte is copied along with the address, and StepAskRun waits for it to become 1
  // before it compares the address.
  std::memcpy(&Work(work)->situ.group.partnerMac, data, sizeof(UnionMacMessage));
}

void UnionNet_RecvConnectReply(s32 netId, s32 size, const void *data, void *work, void *) {
  if (IsOwn(netId) || !Sized("connect answer", size, 4, data)) return;
  UnionGroup &g = Work(work)->situ.group;
  // Replaces the two connect bits and keeps the other flags of the byte. StepAskedRun reads them
  // back: 0 is no reply yet, 1 is agreed, and 2 and 3 both end the link.
  g.flags = (u8)((g.flags & ~UNION_GROUP_CONNECT_MASK) | (ReadS32(data) & 3) << UNION_GROUP_CONNECT_SHIFT);
}

void UnionNet_RecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *) {
  UnionWork *w = Work(work);
  if (!Sized("player info", size, PlayerInfo_GetSize(), data)) return;
  // Machine ids past the others' records would land on the own one.
  if (netId < 0 || netId >= (s32)UNION_MACHINES || ((u32)netId >= GAMEDATA_OWN_PLAYER && !IsOwn(netId)))
    return Dropped("player info", netId);
  std::memcpy(GameData_GetPlayerInfoByNetID(w->boot->gameData, (u32)netId), data, PlayerInfo_GetSize());
  // The bit is set after the record is in place, since MeetPartner goes on once two bits are set
  // and later steps may then read the records. This machine's own record is accepted and counted
  // as well.
  w->situ.group.playerInfoMask |= Bit(netId);
}

void UnionNet_RecvCard(s32 netId, s32 size, const void *data, void *work, void *) {
  UnionWork *w = Work(work);
  if (IsOwn(netId) || !data) return;
  if (!w->partnerCard) return Dropped("trainer card", netId);
  // Shorter cards are allowed because UnionMain_SendCardHead sends just the head under the same
  // command. Sized gets a null pointer here to force its failure path, so the call serves to print
  // the message.
  if (size < 0 || size > (s32)UNION_CARD_SIZE) return (void)Sized("trainer card", size, UNION_CARD_BUFFER_SIZE, nullptr);
  w->situ.group.cardReceived = 1;
  // Copies as many bytes as arrived. After a short card, the rest of partnerCard keeps its former
  // contents.
  std::memcpy(w->partnerCard, data, (size_t)size);
}

void UnionNet_RecvColosseumMember(s32 netId, s32 size, const void *data, void *work, void *) {
  UnionWork *w = Work(work);
  if (!Sized("colosseum member", size, COLOSSEUM_MEMBER_SIZE, data)) return;
  ColosseumWork *c = w->colosseum;
  // The colosseum and its two parts can be absent when the message arrives, so all three pointers
  // are tested before the entry menu is used.
  if (!c || !c->players || !c->entryMenu) return Dropped("colosseum member", netId);
  u8 mac[UNION_MAC_SIZE];
  OS_GetMacAddress(mac);
  CommEntryMenu_AddEntry(c->entryMenu, (u32)netId, GetGameDataPlayerInfo(w->boot->gameData),
                         ((const u8 *)data)[COLOSSEUM_MEMBER_PREACCEPTED], mac);
}

void UnionNet_RecvColosseumEntryResult(s32 netId, s32 size, const void *data, void *work, void *) {
  if (!Sized("colosseum entry result", size, 4, data)) return;
  // The result is stored inside the colosseum's own record, so there is nowhere to keep it while
  // no colosseum exists.
  if (!Work(work)->colosseum) return Dropped("colosseum entry result", netId);
  Work(work)->colosseum->entryResult = (u8)ReadS32(data);
}

void UnionNet_RecvColosseumUnkCA(s32 netId, s32, const void *, void *work, void *) {
  if (!Work(work)->colosseum) return Dropped("colosseum signal", netId);
  Work(work)->colosseum->signal = 1;
}

// The payload isn't read; the sender's id alone decides. One call sets the sender's bit in one of
// the two masks, in the same form that the entry reply senders take, and clears nothing in either.
void UnionNet_RecvEntryRequest(s32 netId, s32, const void *, void *work, void *) {
  UnionWork *w = Work(work);
  // With no application running the entry is refused.
  if (w->app && UnionApp_RequestEntry(w->app, (u32)netId)) w->acceptMask |= Bit(netId);
  else w->refuseMask |= Bit(netId);
}

// entryAnswer is 2 for a refusal and 1 for an acceptance. UnionMain_SendEntryRequest sets it to 0,
// which therefore means no reply yet.
void UnionNet_RecvEntryReply2(s32, s32, const void *, void *work, void *) { Work(work)->entryAnswer = 2; }
void UnionNet_RecvEntryReply1(s32, s32, const void *, void *work, void *) { Work(work)->entryAnswer = 1; }

void UnionNet_RecvEnqueue(s32 netId, s32, const void *, void *work, void *) {
  // Machines other than the parent leave silently, without the log line that a parent with no
  // application prints.
  if (!QJL_NetIsParent()) return;
  if (!Work(work)->app) return Dropped("enqueue", netId);
  UnionApp_Enqueue(Work(work)->app, (u32)netId);
}

void UnionNet_RecvTurn(s32 netId, s32, const void *, void *work, void *) {
  if (!Work(work)->app) return Dropped("turn", netId);
  UnionApp_SetTurnReceived(Work(work)->app);
}

void UnionNet_RecvRequestStatus(s32 netId, s32, const void *, void *work, void *) {
  if (!QJL_NetIsParent()) return;
  if (!Work(work)->app) return Dropped("status request", netId);
  UnionApp_RequestSendStatus(Work(work)->app, (u32)netId);
}

void UnionNet_RecvStatus(s32 netId, s32 size, const void *data, void *work, void *) {
  // The mirror of the status request: the parent answers requests and so ignores status records.
  // Testing for the parent first also spares it the size message.
  if (QJL_NetIsParent() || !Sized("status", size, UnionApp_GetStatusSize(), data)) return;
  if (!Work(work)->app) return Dropped("status", netId);
  UnionApp_ReceiveStatus(Work(work)->app, data);
}

void UnionNet_RecvAppProfile(s32 netId, s32 size, const void *data, void *work, void *) {
  UnionWork *w = Work(work);
  if (!Sized("profile", size, UNION_APP_PROFILE_SIZE, data)) return;
  if (!w->app) return Dropped("profile", netId);
  // The profile is stored before a send is requested for the same machine. UnionNet_RecvProfile
  // stores without requesting anything, so the exchange ends there instead of going back and
  // forth.
  UnionApp_SetMemberProfile(w->app, w, (u32)netId, data);
  UnionApp_RequestSendProfile(w->app, (u32)netId);
}

void UnionNet_RecvProfile(s32 netId, s32 size, const void *data, void *work, void *) {
  UnionWork *w = Work(work);
  if (!Sized("profile", size, UNION_APP_PROFILE_SIZE, data)) return;
  if (!w->app) return Dropped("profile", netId);
  UnionApp_SetMemberProfile(w->app, w, (u32)netId, data);
}

void UnionNet_RecvConfirmProfile(s32 netId, s32 size, const void *data, void *work, void *) {
  UnionWork *w = Work(work);
  if (IsOwn(netId) || !Sized("profile", size, UNION_APP_PROFILE_SIZE, data)) return;
  if (!w->app) return Dropped("profile", netId);
  // The profile has to be stored before the entry is confirmed, so that the member's data is in
  // place when the application acts on the confirmation.
  UnionApp_SetMemberProfile(w->app, w, (u32)netId, data);
  UnionApp_ConfirmEntry(w->app, (u32)netId);
}

void UnionNet_RecvLeave(s32 netId, s32 size, const void *data, void *work, void *) {
  if (IsOwn(netId) || !Sized("leave", size, 1, data)) return;
  if (!Work(work)->app) return Dropped("leave", netId);
  // The leaving machine is named by the payload byte, not by the sender's id, so one machine can
  // report that another has left.
  UnionApp_OnLeave(Work(work)->app, *(const u8 *)data);
}

void UnionNet_RecvDideDovuvi(s32 netId, s32 size, const void *data, void *work, void *) {
  UnionWork *w = Work(work);
  if (IsOwn(netId) || !Sized("avenue record", size, UNION_AVENUE_SIZE, data)) return;
  // Steps 5 and 6 poll this flag to learn that the partner's record has arrived.
  w->situ.group.avenueReceived = 1;
  DideDovuviPerson person;
  // Works on a copy because the payload is read-only and the kind has to be changed before the
  // record is added. The static_assert in UnionMain_SendDideDovuvi ties sizeof person to the size
  // checked above, so the copy stays inside the payload.
  std::memcpy(&person, data, sizeof person);
  DideDovuviPerson_SetParam(&person, AVENUE_PARAM_KIND, AVENUE_KIND_UNION);
  GameData *gd = w->boot->gameData;
  DideDovuvi_Add(SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd)), gd, &person, 1);
}

// ---------------------------------------------------------------- senders

static BOOL ToAll(u32 row, u32 size, const void *data) {
  return QJL_NetSendCommand(NetHandle_GetOwn(), Command(row), size, data);
}
static BOOL ToMachine(u32 machine, u32 row, u32 size, const void *data) {
  return QJL_NetSendCommandToMachine(NetHandle_GetOwn(), machine, Command(row), size, data, FALSE, FALSE, FALSE);
}
static BOOL ToMask(u8 mask, u32 row, u32 size, const void *data) {
  return QJL_NetSendCommandToBits(NetHandle_GetOwn(), mask, Command(row), size, data, FALSE, FALSE, FALSE);
}

// Writes the bytes lowest first, the order ReadS32 expects: 258 goes out as 2, 1, 0, 0.
static BOOL SendS32(u32 row, s32 v) {
  const u8 b[4] = {(u8)v, (u8)(v >> 8), (u8)(v >> 16), (u8)(v >> 24)};
  return ToAll(row, sizeof b, b);
}

BOOL UnionMain_SendGroupDone(void) { return ToAll(CMD_GROUP_DONE, 0, nullptr); }
BOOL UnionMain_SendActivity(s32 code) { return SendS32(CMD_ACTIVITY, code); }
BOOL UnionMain_SendActivityReply(s32 answer) { return SendS32(CMD_ACTIVITY_REPLY, answer); }
BOOL UnionMain_SendConnectReply(s32 value) { return SendS32(CMD_CONNECT_REPLY, value); }

BOOL UnionMain_SendMac(void) {
  UnionMacMessage m = {};
  OS_GetMacAddress(m.mac);
  // The receiver ignores the address until this byte is 1.
  m.valid = 1;
  return ToAll(CMD_MAC, sizeof m, &m);
}

BOOL UnionMain_SendPlayerInfo(UnionWork *w) {
  return ToAll(CMD_PLAYER_INFO, PlayerInfo_GetSize(), GetGameDataPlayerInfo(w->boot->gameData));
}

// The full card and its head differ in size alone and share one command. A missing card is
// reported by the assert and also returns FALSE, so nothing is sent from a null pointer.
static BOOL SendCard(UnionWork *w, u32 size) {
  QJL_ASSERT(w->ownCard);
  if (!w->ownCard) return FALSE;
  return ToAll(CMD_CARD, size, w->ownCard);
}
BOOL UnionMain_SendCard(UnionWork *w) { return SendCard(w, UNION_CARD_SIZE); }
BOOL UnionMain_SendCardHead(UnionWork *w) { return SendCard(w, UNION_CARD_HEAD_SIZE); }
BOOL UnionMain_SendColosseumUnkCA(void) { return ToAll(CMD_COLOSSEUM_SIGNAL, 0, nullptr); }

BOOL UnionMain_SendEntryRequest(UnionWork *w) {
  // Cleared before the request goes out, so that an answer left from an earlier request can't be
  // taken for the reply to this one.
  w->entryAnswer = 0;
  return ToMachine(0, CMD_ENTRY_REQUEST, PlayerInfo_GetSize(), GetGameDataPlayerInfo(w->boot->gameData));
}

BOOL UnionMain_SendEntryReply2(u8 mask) { return ToMask(mask, CMD_ENTRY_REFUSED, 0, nullptr); }
BOOL UnionMain_SendEntryReply1(u8 mask) { return ToMask(mask, CMD_ENTRY_ACCEPTED, 0, nullptr); }
// Sent to machine 0 alone, and the receiver acts on it just when it runs on the parent.
BOOL UnionMain_SendEnqueue(void) { return ToMachine(0, CMD_ENQUEUE, 0, nullptr); }
BOOL UnionMain_SendTurn(u32 machine) { return ToMachine(machine, CMD_TURN, 0, nullptr); }
BOOL UnionMain_SendRequestStatus(void) { return ToMachine(0, CMD_REQUEST_STATUS, 0, nullptr); }
// Both ends take the length from UnionApp_GetStatusSize, so status must point to at least that
// many bytes.
BOOL UnionMain_SendStatus(const void *status, u8 mask) {
  return ToMask(mask, CMD_STATUS, UnionApp_GetStatusSize(), status);
}

// Lays out the player info first and this machine's address right after it. The buffer is zeroed
// beforehand, so bytes that neither part fills go out as 0 and not as stale stack contents.
static void FillProfile(u8 *profile, const PlayerInfo *info) {
  std::memset(profile, 0, UNION_APP_PROFILE_SIZE);
  std::memcpy(profile, info, sizeof(PlayerInfo));
  OS_GetMacAddress(profile + sizeof(PlayerInfo));
}

BOOL UnionMain_SendAppProfile(u8 mask, const PlayerInfo *info) {
  u8 p[UNION_APP_PROFILE_SIZE];
  FillProfile(p, info);
  return ToMask(mask, CMD_APP_PROFILE, sizeof p, p);
}
// Sends a finished profile, which must be UNION_APP_PROFILE_SIZE bytes long. Unlike its two
// neighbours it doesn't add this machine's address.
BOOL UnionMain_SendProfile(u8 mask, const void *profile) {
  return ToMask(mask, CMD_PROFILE, UNION_APP_PROFILE_SIZE, profile);
}
BOOL UnionMain_SendConfirmProfile(u8 mask, const PlayerInfo *info) {
  u8 p[UNION_APP_PROFILE_SIZE];
  FillProfile(p, info);
  return ToMask(mask, CMD_CONFIRM_PROFILE, sizeof p, p);
}
BOOL UnionMain_SendLeave(u8 mask, u8 machine) { return ToMask(mask, CMD_LEAVE, 1, &machine); }

BOOL UnionMain_SendDideDovuvi(UnionWork *w) {
  static_assert(sizeof(DideDovuviPerson) == UNION_AVENUE_SIZE, "the avenue record sent");
  // The record is built anew in w->avenue on each call, so a repeated send carries the player's
  // current data.
  DideDovuviPerson_InitPlayer((DideDovuviPerson *)w->avenue, w->boot->gameData);
  return ToAll(CMD_AVENUE, UNION_AVENUE_SIZE, w->avenue);
}

} // namespace QZ_NS

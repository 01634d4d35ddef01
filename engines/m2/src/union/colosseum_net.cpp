// The colosseum's network commands: the 14 rows of base 21, registered while
// the players are in a colosseum room, and their senders. Every row does
// nothing without a colosseum; machine ids and sizes from the other
// machines are checked against the colosseum's four places before use.
#include "m2/colosseum.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/union_main.h"
#include "m2/vsk.h"

namespace QZ_NS {

// The values are row numbers in sColosseumCommandTable. Senders use the value and receivers are
// found by the row, so both lists must keep the same order on all linked machines.
enum : u32 {
  CMD_NONE = 0,
  CMD_MEMBER,
  CMD_CARD,
  CMD_CHOICE,
  CMD_VOTE,
  CMD_VOTE_REPLY,
  CMD_PARTY,
  CMD_POSITIONS,
  CMD_READY,
  CMD_READY_CANCEL,
  CMD_CANCEL_ACK,
  CMD_ALL_READY,
  CMD_COUNTER,
  CMD_LEAVE,
};

// Fills row 0, so that CMD_NONE has a handler and the real commands start at 1.
static void Colosseum_RecvNone(s32, s32, const void *, void *, void *) {}

// The second column names the function that supplies a receive buffer. Member, card, choice and
// party have one; the rows with short or empty payloads pass null.
QZ_MACHDATA NetCommandRow sColosseumCommandTable[COLOSSEUM_COMMANDS] = {
    {Colosseum_RecvNone, nullptr},
    {Colosseum_RecvMember, Colosseum_GetRecvBuffer},
    {Colosseum_RecvCard, Colosseum_GetRecvBuffer},
    {Colosseum_RecvChoice, Colosseum_GetRecvBuffer},
    {Colosseum_RecvVote, nullptr},
    {Colosseum_RecvVoteReply, nullptr},
    {Colosseum_RecvParty, Colosseum_GetRecvBuffer},
    {Colosseum_RecvPositions, nullptr},
    {Colosseum_RecvReady, nullptr},
    {Colosseum_RecvReadyCancel, nullptr},
    {Colosseum_RecvCancelAck, nullptr},
    {Colosseum_RecvAllReady, nullptr},
    {Colosseum_RecvUnkC, nullptr},
    {Colosseum_RecvLeave, nullptr},
};

// With base 21, CMD_VOTE (4) becomes 21 * 256 + 4 = 5380, which is row 4 of the registered table.
static u32 Command(u32 row) { return COLOSSEUM_COMMAND_BASE * 256 + row; }
// Lets receivers skip this machine's own broadcasts where its place was already filled locally.
static BOOL IsOwn(s32 netId) { return (u32)netId == QJL_NetGetHandleNetId(NetHandle_GetOwn()); }

// The colosseum for a command from `netId`, or none when there is no
// colosseum or the sender has no place in it.
static ColosseumWork *For(void *work, s32 netId) {
  // The command table hands back the pointer given to Colosseum_RegisterCommands, which therefore
  // has to be the UnionWork.
  ColosseumWork *c = work ? ((UnionWork *)work)->colosseum : nullptr;
  if (!c) return nullptr;
  // The receivers index their per-machine arrays with netId directly after this check and do no
  // further range test.
  if (netId < 0 || netId >= (s32)COLOSSEUM_MACHINES) {
    std::fprintf(stderr, "qzport: a colosseum command from machine %d has no seat; it is dropped\n", (int)netId);
    return nullptr;
  }
  return c;
}

// Longer payloads pass, as callers copy only the bytes they need. The sign is tested before the
// cast: -1 as unsigned would be 4294967295 and would pass every size test.
static BOOL Sized(s32 size, u32 need, const void *data) {
  if (data && size >= 0 && (u32)size >= need) return TRUE;
  std::fprintf(stderr, "qzport: a colosseum command of %d bytes is malformed; it is dropped\n", (int)size);
  return FALSE;
}

void *Colosseum_GetRecvBuffer(s32 netId, void *work, s32 size) { return UnionNet_GetRecvBuffer(netId, work, size); }

// `work` comes back as the argument of each receiver and must outlive the registration.
void Colosseum_RegisterCommands(void *work) {
  NetCommand_AddTable(COLOSSEUM_COMMAND_BASE * 256, sColosseumCommandTable, COLOSSEUM_COMMANDS, work);
}

// ---------------------------------------------------------------- receivers

void Colosseum_RecvMember(s32 netId, s32 size, const void *data, void *work, void *) {
  ColosseumWork *c = For(work, netId);
  // The own record is the one Colosseum_Create built and isn't replaced by its echo.
  if (!c || IsOwn(netId) || !c->players || !Sized(size, COLOSSEUM_MEMBER_SIZE, data)) return;
  std::memcpy(&c->members[netId], data, COLOSSEUM_MEMBER_SIZE);
}

void Colosseum_RecvCard(s32 netId, s32 size, const void *data, void *work, void *) {
  ColosseumWork *c = For(work, netId);
  if (!c || IsOwn(netId) || !c->players || !c->cards[netId] || !c->cardsOpen[netId] || !data) return;
  // A card may be shorter than the full size, because Colosseum_SendCardHead sends only its front
  // under the same command; the rest of the stored card then stays as it was. Here Sized is called
  // just for its message, with arguments that cannot pass.
  if (size < 0 || size > (s32)UNION_CARD_SIZE) return (void)Sized(-1, 0, nullptr);
  std::memcpy(c->cards[netId], data, (size_t)size);
  c->cardReceived[netId] = 1;
}

// Stores the status for Colosseum_TakeChoice; only the latest from each machine is kept.
void Colosseum_RecvChoice(s32 netId, s32 size, const void *data, void *work, void *) {
  ColosseumWork *c = For(work, netId);
  if (!c || IsOwn(netId) || !c->players || !Sized(size, COLOSSEUM_STATUS_SIZE, data)) return;
  Colosseum_StoreChoice(c, (u32)netId, data);
}

// Only the parent arbitrates seats. The result isn't sent from here: Colosseum_Vote records it,
// and Colosseum_SendVoteReplies sends it on a later update.
void Colosseum_RecvVote(s32 netId, s32 size, const void *data, void *work, void *) {
  ColosseumWork *c = For(work, netId);
  if (!c || !c->players || !QJL_NetIsParent() || !Sized(size, 1, data)) return;
  Colosseum_Vote(c, (u32)netId, *(const u8 *)data);
}

void Colosseum_RecvVoteReply(s32 netId, s32 size, const void *data, void *work, void *) {
  ColosseumWork *c = For(work, netId);
  if (!c || !c->players || !Sized(size, 4, data)) return;
  // The result travels as four bytes, low byte first, and only the low one is needed: 1 for
  // granted, 0 for refused.
  c->ownSeatAnswer = ((const u8 *)data)[0];
}

// Tests the counts before the bytes replace a stored party. A capacity of 6 with a count of 7
// fails, and so does a negative value in either field.
static BOOL PartyFits(const VoskParty *p) {
  return p->capacity >= 0 && p->capacity <= (s32)PARTY_SLOTS && p->count >= 0 && p->count <= p->capacity;
}

// Unlike the member and card receivers this takes the own machine's party too; that is how the own
// received flag can be set and counted by Colosseum_AreAllPartiesReceived.
void Colosseum_RecvParty(s32 netId, s32 size, const void *data, void *work, void *) {
  ColosseumWork *c = For(work, netId);
  const u32 need = VoskParty_GetSaveDataSize();
  if (!c || !c->parties[netId] || !Sized(size, need, data)) return;
  // Checked in the incoming buffer, so a bad party leaves the stored one and its flag untouched.
  if (!PartyFits((const VoskParty *)data)) {
    std::fprintf(stderr, "qzport: the party from machine %d counts past its slots; it is dropped\n", (int)netId);
    return;
  }
  std::memcpy(c->parties[netId], data, need);
  c->partyReceived[netId] = 1;
}

// One message carries the positions of all four machines. They are stored as sent;
// Colosseum_BuildBattlePlayers refuses those that give no free slot.
void Colosseum_RecvPositions(s32 netId, s32 size, const void *data, void *work, void *) {
  ColosseumWork *c = For(work, netId);
  if (!c || !Sized(size, COLOSSEUM_MACHINES, data)) return;
  std::memcpy(c->positions, data, COLOSSEUM_MACHINES);
  c->positionsReceived = 1;
}

// The payload is empty: the sender's id is the whole message. Colosseum_UpdateReadySync counts
// these flags on the parent.
void Colosseum_RecvReady(s32 netId, s32, const void *, void *work, void *) {
  if (ColosseumWork *c = For(work, netId)) c->ready[netId] = 1;
}

// Takes the machine out of the ready count at once, while readyCancel stays set until the
// acknowledgement has been sent or the whole group has become ready.
void Colosseum_RecvReadyCancel(s32 netId, s32, const void *, void *work, void *) {
  if (ColosseumWork *c = For(work, netId)) {
    c->readyCancel[netId] = 1;
    c->ready[netId] = 0;
  }
}

// The sender's id is used only for the place check; the flag belongs to this machine.
void Colosseum_RecvCancelAck(s32 netId, s32, const void *, void *work, void *) {
  if (ColosseumWork *c = For(work, netId)) c->cancelPending = 0;
}

void Colosseum_RecvAllReady(s32 netId, s32, const void *, void *work, void *) {
  if (ColosseumWork *c = For(work, netId)) c->allReady = 1;
}

// Counts arrivals from any seated machine, without telling them apart, until
// Colosseum_ResetUnk171.
void Colosseum_RecvUnkC(s32 netId, s32, const void *, void *work, void *) {
  if (ColosseumWork *c = For(work, netId)) c->counter++;
}

void Colosseum_RecvLeave(s32 netId, s32, const void *, void *work, void *) {
  if (ColosseumWork *c = For(work, netId)) c->left[netId] = 1;
}

// ---------------------------------------------------------------- senders

static BOOL ToAll(u32 row, u32 size, const void *data, BOOL once) {
  return QJL_NetSendCommandToMachine(NetHandle_GetOwn(), NET_ALL_MACHINES, Command(row), size, data, FALSE, once,
                                     FALSE);
}
// The return value tells whether the send was taken. The frame update keeps its flags and repeats
// the call when it was not.
static BOOL ToMachine(u32 machine, u32 row, u32 size, const void *data) {
  return QJL_NetSendCommandToMachine(NetHandle_GetOwn(), machine, Command(row), size, data, FALSE, FALSE, FALSE);
}

// Machine 0 is the parent's id in this exchange, the same target as for votes and ready commands.
BOOL Colosseum_SendMember(const void *record, BOOL toParent) {
  return toParent ? ToMachine(0, CMD_MEMBER, COLOSSEUM_MEMBER_SIZE, record)
                  : ToAll(CMD_MEMBER, COLOSSEUM_MEMBER_SIZE, record, FALSE);
}
BOOL Colosseum_SendCard(const void *card) { return ToAll(CMD_CARD, UNION_CARD_SIZE, card, FALSE); }
// Shares CMD_CARD with the full card; the receiver tells them apart by size alone and overwrites
// only the front part.
BOOL Colosseum_SendCardHead(const void *card) { return ToAll(CMD_CARD, UNION_CARD_HEAD_SIZE, card, FALSE); }
// The one broadcast that passes TRUE for `once`; it is also the one repeated during play, from
// UnionComm_UpdateColosseum.
BOOL Colosseum_SendChoice(const void *status) { return ToAll(CMD_CHOICE, COLOSSEUM_STATUS_SIZE, status, TRUE); }
// Sends the claim as it stands at the call, so Colosseum_SetMyVote has to come first.
BOOL Colosseum_SendVote(ColosseumWork *c) { return ToMachine(0, CMD_VOTE, 1, &c->ownSeatClaim); }
BOOL Colosseum_SendVoteReply(ColosseumWork *, u32 machine, s32 result) {
  // Written byte by byte, low byte first, so the order doesn't depend on the machine: 1 becomes
  // {1, 0, 0, 0}.
  const u8 b[4] = {(u8)result, (u8)(result >> 8), (u8)(result >> 16), (u8)(result >> 24)};
  return ToMachine(machine, CMD_VOTE_REPLY, sizeof b, b);
}
// Sends the raw party structure; the receiver expects at least VoskParty_GetSaveDataSize bytes
// from its own build.
BOOL Colosseum_SendParty(const VoskParty *party) {
  return ToAll(CMD_PARTY, VoskParty_GetSaveDataSize(), party, FALSE);
}
BOOL Colosseum_SendPositions(const u8 *positions) {
  return ToAll(CMD_POSITIONS, COLOSSEUM_MACHINES, positions, FALSE);
}
BOOL Colosseum_SendReady(void) { return ToMachine(0, CMD_READY, 0, nullptr); }
BOOL Colosseum_SendReadyCancel(void) { return ToMachine(0, CMD_READY_CANCEL, 0, nullptr); }
BOOL Colosseum_SendCancelAck(u32 machine) { return ToMachine(machine, CMD_CANCEL_ACK, 0, nullptr); }
BOOL Colosseum_SendAllReady(void) { return ToAll(CMD_ALL_READY, 0, nullptr, FALSE); }
BOOL Colosseum_SendLeave(void) { return ToAll(CMD_LEAVE, 0, nullptr, FALSE); }

} // namespace QZ_NS

// The colosseum's record on each machine: the linked players walking the
// room, seats arbitrated and readiness counted by the parent, the cards,
// parties and positions the machines sent, and the battle's player table
// made from them.
#include "m2/colosseum.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/battle_proc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/trainer_card_sys.h"
#include "m2/union_main.h"
#include "m2/vsk.h"
#include "os/os_system.h"

namespace QZ_NS {

// The raw net id, not bounded here: Colosseum_Create and Colosseum_BuildBattlePlayers mask it
// before indexing with it, while Colosseum_ClearParties only compares it.
static u32 OwnId() { return QJL_NetGetHandleNetId(NetHandle_GetOwn()); }

// Fills this machine's own place from local data at once, because the member, card and choice
// receivers ignore commands that carry this machine's own id. The own party is copied too, but
// partyReceived stays unset: only Colosseum_RecvParty sets it.
ColosseumWork *Colosseum_Create(GameData *gd, GameSystem *system, const PlayerInfo *info, BOOL joinedLate) {
  ColosseumWork *c = (ColosseumWork *)QJL_HeapAlloc(UNION_HEAP, sizeof(ColosseumWork), TRUE);
  c->players = CommPlayer_Init(COLOSSEUM_MACHINES, system, UNION_HEAP, 0);
  c->ownSend.system = system;
  for (u32 i = 0; i < COLOSSEUM_MACHINES; i++) {
    // Both arrays hold the same buffer, so a card is written once and released once.
    c->cards[i] = c->cardsOpen[i] = (u8 *)QJL_HeapAlloc(UNION_HEAP, UNION_CARD_BUFFER_SIZE, TRUE);
    c->parties[i] = VoskParty_Create(UNION_HEAP);
  }
  // Zero is a real seat and also the answer "refused", so "nothing claimed" and "nothing to
  // answer" need the separate COLOSSEUM_NONE value.
  std::memset(c->seatClaims, COLOSSEUM_NONE, sizeof c->seatClaims);
  std::memset(c->seatAnswers, COLOSSEUM_NONE, sizeof c->seatAnswers);
  c->ownSeatClaim = c->ownSeatAnswer = COLOSSEUM_NONE;
  // The mask works as a remainder because the machine count is a power of two: with four machines,
  // id 5 gives place 1.
  const u32 own = OwnId() & (COLOSSEUM_MACHINES - 1);
  VoskParty_Copy(GameData_GetParty(gd), c->parties[own]);
  u8 *m = c->members[own].bytes;
  // The member record is laid out as the PlayerInfo, then the MAC address right behind it, then
  // single bytes at the named offsets. Other machines receive it as raw bytes, so the layout must
  // be the same on each.
  std::memcpy(m, info, sizeof(PlayerInfo));
  OS_GetMacAddress(m + sizeof(PlayerInfo));
  m[COLOSSEUM_MEMBER_VALID] = 1;
  m[COLOSSEUM_MEMBER_PRE_ACCEPTED] = joinedLate == 1 ? 0 : 1;
  // Colosseum_SetPlayer later copies this byte into the battle table's entry.
  m[COLOSSEUM_MEMBER_BATTLE_VALUE] = 100;
  TrainerCardData *card = (TrainerCardData *)c->cards[own];
  TrainerCardData_Fill(card, gd, 1, 0, UNION_HEAP);
  TrainerCardData_FillExtras(card, gd, UNION_HEAP);
  // Set by hand, since Colosseum_RecvCard drops a card coming from this machine.
  c->cardReceived[own] = 1;
  return c;
}

void Colosseum_Free(ColosseumWork *c, GameSystem *system) {
  for (u32 i = 0; i < COLOSSEUM_MACHINES; i++) {
    // cardsOpen[i] points to the same buffer and must not be freed as well.
    QJL_HeapFree(c->cards[i]);
    QJL_HeapFree(c->parties[i]);
  }
  CommPlayer_Exit(system, c->players);
  QJL_HeapFree(c);
}

void Colosseum_SetStarted(ColosseumWork *c, BOOL flag) {
  c->flags = (u8)((c->flags & ~COLOSSEUM_STARTED) | (flag ? COLOSSEUM_STARTED : 0));
}

// Only records the claim; Colosseum_SendVote sends it to the parent. The old answer is wiped so
// that a reply to an earlier claim isn't taken for a reply to this one.
void Colosseum_SetMyVote(ColosseumWork *c, u8 seat) {
  c->ownSeatClaim = seat;
  c->ownSeatAnswer = COLOSSEUM_NONE;
}
u8 Colosseum_GetMyVote(ColosseumWork *c) { return c->ownSeatClaim; }
void Colosseum_SetMyVoteReply(ColosseumWork *c, u8 answer) { c->ownSeatAnswer = answer; }
u8 Colosseum_GetMyVoteReply(ColosseumWork *c) { return c->ownSeatAnswer; }

// A newer status replaces one not yet taken: there is one slot per machine and no queue.
void Colosseum_StoreChoice(ColosseumWork *c, u32 machine, const void *status) {
  if (machine >= COLOSSEUM_MACHINES) return;
  std::memcpy(c->statuses[machine], status, COLOSSEUM_STATUS_SIZE);
  c->statusReceived[machine] = 1;
}

// Copies the last stored status even when it was taken before; the return value tells whether a
// new one came since the last take. For a machine out of range `out` is left untouched.
BOOL Colosseum_TakeChoice(ColosseumWork *c, u32 machine, void *out) {
  if (machine >= COLOSSEUM_MACHINES) return FALSE;
  std::memcpy(out, c->statuses[machine], COLOSSEUM_STATUS_SIZE);
  const BOOL received = c->statusReceived[machine];
  c->statusReceived[machine] = 0;
  return received;
}

// A seat already held by anyone, the claimant included, is refused; seats
// past the colosseum's four are too.
BOOL Colosseum_Vote(ColosseumWork *c, u32 machine, u8 seat) {
  if (machine >= COLOSSEUM_MACHINES) return FALSE;
  BOOL granted;
  // Giving up a seat is granted whatever the machine held before.
  if (seat == COLOSSEUM_NONE) {
    c->seatClaims[machine] = COLOSSEUM_NONE;
    granted = TRUE;
  } else {
    granted = seat < COLOSSEUM_MACHINES;
    for (u8 held : c->seatClaims)
      if (held == seat) granted = FALSE;
    // A refusal keeps the machine's earlier claim. A grant overwrites it, so a move from seat 1 to
    // seat 3 frees seat 1 in the same step.
    if (granted) c->seatClaims[machine] = seat;
  }
  // The answer waits here for Colosseum_SendVoteReplies; a second vote before that replaces it.
  c->seatAnswers[machine] = (u8)granted;
  return granted;
}

// An answer is dropped only once its send succeeds, so a failed one is tried again on the next
// update.
void Colosseum_SendVoteReplies(ColosseumWork *c) {
  if (!QJL_NetIsParent()) return;
  for (u32 i = 0; i < COLOSSEUM_MACHINES; i++)
    if (c->seatAnswers[i] != COLOSSEUM_NONE && Colosseum_SendVoteReply(c, i, c->seatAnswers[i]))
      c->seatAnswers[i] = COLOSSEUM_NONE;
}

// The parent's count of ready machines against those negotiated. With three negotiated and ready =
// {1, 1, 0, 0}, 2 differs from 3, so only cancels are acknowledged; with the third flag set, the
// all-ready command goes out.
void Colosseum_UpdateReadySync(ColosseumWork *c) {
  if (!QJL_NetIsParent()) return;
  u32 ready = 0;
  for (u8 r : c->ready) ready += r != 0;
  if (ready != QJL_NetGetNegotiatedCount()) {
    for (u32 i = 0; i < COLOSSEUM_MACHINES; i++)
      if (c->readyCancel[i] && Colosseum_SendCancelAck(i)) c->readyCancel[i] = 0;
    return;
  }
  // The flags are cleared only after the send succeeds; clearing them earlier would lose the count
  // when the send has to be repeated.
  if (!Colosseum_SendAllReady()) return;
  std::memset(c->ready, 0, sizeof c->ready);
  std::memset(c->readyCancel, 0, sizeof c->readyCancel);
}

// Colosseum_RecvUnkC raises this counter by one for each command that arrives.
void Colosseum_ResetUnk171(ColosseumWork *c) { c->counter = 0; }

// Uses "at least", unlike the ready count: a party kept from a machine no longer counted as
// negotiated doesn't block the result.
BOOL Colosseum_AreAllPartiesReceived(ColosseumWork *c) {
  u32 n = 0;
  for (u8 r : c->partyReceived) n += r != 0;
  return n >= QJL_NetGetNegotiatedCount();
}

// keepOwn spares only the party's contents. The received flags are cleared for all places, the own
// one included, so each party has to arrive again before it counts.
void Colosseum_ClearParties(ColosseumWork *c, BOOL keepOwn) {
  const u32 own = OwnId();
  for (u32 i = 0; i < COLOSSEUM_MACHINES; i++)
    if (!keepOwn || i != own) VoskParty_Init(c->parties[i]);
  std::memset(c->partyReceived, 0, sizeof c->partyReceived);
}

void Colosseum_ClearPlayers(ColosseumBattlePlayers *table) { std::memset(table, 0, sizeof *table); }

// The entry points into the colosseum's party and member record and copies neither, so the table
// must not be used after Colosseum_Free. The PlayerInfo cast relies on the record beginning with
// one.
void Colosseum_SetPlayer(ColosseumBattlePlayers *table, u32 slot, VoskParty *party, ColosseumMember *member) {
  BattlePlayerEntry &e = table->entries[slot];
  e.party = party;
  e.info = (PlayerInfo *)member->bytes;
  e.untouched[1] = member->bytes[COLOSSEUM_MEMBER_BATTLE_VALUE];
}

// The parties and positions come from the other machines: a count other
// than 2 or 4, or a position outside the sides' places, starts no battle.
BOOL Colosseum_BuildBattlePlayers(ColosseumWork *c, GameSystem *system, ColosseumBattlePlayers *table, HeapID) {
  // The duplicate check below reads a non-null party as "slot taken", so old entries have to go
  // first.
  Colosseum_ClearPlayers(table);
  // Only an unbroken run from machine 0 counts: partyReceived = {1, 1, 0, 1} gives 2, and the
  // fourth party is ignored.
  u32 mode = COLOSSEUM_MODE_FOUR, count = 0;
  while (count < COLOSSEUM_MACHINES && c->partyReceived[count]) count++;
  if (count < COLOSSEUM_MACHINES) mode = COLOSSEUM_MODE_TWO;
  if (count != 2 && count != 4) {
    std::fprintf(stderr, "qzport: the colosseum holds %u leading parties; no battle starts\n", (unsigned)count);
    return FALSE;
  }
  const u8 own = c->positions[OwnId() & (COLOSSEUM_MACHINES - 1)];
  for (u32 j = 0; j < count; j++) {
    const u8 position = c->positions[j];
    // The low bit of a position is its side and the rest its place on that side; this machine's
    // side comes first. With four players and own position 1, position 3 goes to slot 0 + 1 = 1
    // and position 2 to slot 2 + 1 = 3. With two players the other side begins at slot 1.
    u32 slot = (position & 1) == (own & 1) ? 0 : mode == COLOSSEUM_MODE_TWO ? 1 : 2;
    slot += position >> 1;
    // A filled slot means that two machines sent the same position.
    if (slot >= count || table->entries[slot].party) {
      std::fprintf(stderr, "qzport: machine %u's colosseum position %u has no battle slot; no battle starts\n",
                   (unsigned)j, (unsigned)position);
      // Leaves no half-filled table behind for a caller that gets FALSE.
      Colosseum_ClearPlayers(table);
      return FALSE;
    }
    Colosseum_SetPlayer(table, slot, c->parties[j], &c->members[j]);
  }
  table->demoType = mode;
  table->records = GameData_GetRecords(GSYS_GetGameData(system));
  return TRUE;
}

// ---------------------------------------------------------------- the per-frame exchange

void UnionComm_UpdateColosseum(UnionWork *w) {
  ColosseumWork *c = w->colosseum;
  if (!c || !(c->flags & COLOSSEUM_STARTED)) return;
  if (UnionMain_IsFieldReady(w)) {
    // The linked players are not updated while a union command is active, but the own status is
    // still read and sent.
    if (!UnionCommand_IsActive(w)) CommPlayer_Update(w->boot->system, c->players);
    CommPlayerStatus now;
    // A new status is taken only when none is waiting, so the bytes in ownStatus stay unchanged
    // until they have gone out.
    if (!c->ownStatusSendPending && CommPlayer_GetMyStatus(&c->ownSend, &now)) {
      std::memcpy(c->ownStatus, &now, sizeof now);
      c->ownStatusSendPending = 1;
    }
    if (c->ownStatusSendPending && Colosseum_SendChoice(c->ownStatus)) c->ownStatusSendPending = 0;
    UnionEff_UpdateColosseumCommPlayers(c);
  }
  // Seats and readiness are handled outside the field check, so the parent keeps answering while
  // the field isn't ready.
  Colosseum_SendVoteReplies(c);
  Colosseum_UpdateReadySync(c);
}

} // namespace QZ_NS

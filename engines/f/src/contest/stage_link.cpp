// The contest stages' request and response messages. A message from a peer
// is checked whole before its sender's buffer takes it: a garbled one is
// dropped with one line, so a bad peer can neither stall nor overrun a
// stage.
#include <cstdio>
#include <cstring>

#include "f/acting_competition.h"
#include "f/contest.h"
#include "f/contest_link_messages.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

const ContestLinkHeader *HeaderOf(const u8 *buffer) { return (const ContestLinkHeader *)buffer; }

// Returns void so that Receive, itself void, can report and leave in one statement.
void Drop(int sender, int length, const char *why) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": contest stage: message from %d (%d bytes) dropped: %s\n", sender,
               length, why);
}

}  // namespace

// The command table is kept by pointer, not copied, so it must outlive the link. Zeroing the rest
// means no message pending or received and no request id in use.
void ContestLink_Init(ContestLink *link, const ContestLinkTemplate *tmpl) {
  std::memset(link, 0, sizeof *link);
  link->commands = tmpl->commands;
  link->commandCount = tmpl->commandCount;
  link->ownId = tmpl->ownId;
  link->linked = tmpl->linked;
  link->leaderId = tmpl->leaderId;
  // With 0 here, a response carrying id 0 would look live before any request had gone out.
  link->latestRequestId = 0xFF;
}

// FALSE means a message is still pending or the command has no sender. TRUE says only that the
// command's send handler ran; whatever that handler returns is not looked at.
BOOL ContestLink_Send(ContestLink *link, void *work, u32 command, void *argument) {
  if (link->sendPending) return FALSE;
  if (command >= link->commandCount || !link->commands[command].send) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  link->commands[command].send(link, work, command, argument);
  return TRUE;
}

// Takes the lowest clear bit of requestIds: with bits 0, 1 and 3 set it returns 2. When every id
// is taken it reports and returns -1.
s32 ContestLink_AllocRequestId(ContestLink *link) {
  for (u32 id = 0; id < CONTEST_LINK_REQUEST_IDS; id++) {
    if (!(link->requestIds & 1u << id)) {
      link->requestIds |= 1u << id;
      return (s32)id;
    }
  }
  ErrorHandling_AssertFail();
  return -1;
}

void ContestLink_FreeRequestId(ContestLink *link, u32 requestId) {
  // Dispatch passes an id straight from a received header, so the range test keeps the shift
  // inside the mask. Freeing an id twice changes nothing.
  if (requestId < CONTEST_LINK_REQUEST_IDS) link->requestIds &= ~(1u << requestId);
}

// Queues the message for Flush and returns its request id, or -1. It overwrites the send buffer
// without looking at sendPending, so callers come through Send, which does.
s32 ContestLink_SendRequest(ContestLink *link, u32 destination, u32 command, const void *payload, u32 length) {
  if (length > CONTEST_LINK_MESSAGE_SIZE - CONTEST_LINK_HEADER_SIZE) {
    ErrorHandling_AssertFail();
    return -1;
  }
  std::memset(link->sendBuffer, 0, sizeof link->sendBuffer);
  const s32 id = ContestLink_AllocRequestId(link);
  if (id < 0) return -1;
  // totalSize counts the header too: a 20-byte payload gives 28, and Receive compares that with
  // the length that arrived.
  const ContestLinkHeader h = {(u16)(length + CONTEST_LINK_HEADER_SIZE), (u16)command, (u8)destination, (u8)id, 0, 0};
  std::memcpy(link->sendBuffer, &h, sizeof h);
  if (payload && length) std::memcpy(link->sendBuffer + sizeof h, payload, length);
  link->responseCount = 0;
  // Dispatch frees the id at the first answer. Remembering it here lets Receive still accept the
  // other machines' answers to the same request.
  link->latestRequestId = (u8)id;
  link->sendPending = 1;
  return id;
}

// Reuses the request's header, so command and requestId go back unchanged and the leader can match
// the answer. No id is allocated here.
void ContestLink_SendResponse(ContestLink *link, const ContestLinkHeader *request, const void *payload, u32 length) {
  if (length > CONTEST_LINK_MESSAGE_SIZE - CONTEST_LINK_HEADER_SIZE) {
    ErrorHandling_AssertFail();
    return;
  }
  // The request may lie in a receive buffer; take the header before the
  // send buffer is cleared.
  ContestLinkHeader h = *request;
  std::memset(link->sendBuffer, 0, sizeof link->sendBuffer);
  h.totalSize = (u16)(length + CONTEST_LINK_HEADER_SIZE);
  h.destination = CONTEST_LINK_LEADER;
  h.isResponse = 1;
  std::memcpy(link->sendBuffer, &h, sizeof h);
  if (payload && length) std::memcpy(link->sendBuffer + sizeof h, payload, length);
  link->sendPending = 1;
}

// FALSE means nothing was pending or the transport refused; in the second case sendPending stays
// set and the next call tries the same bytes again.
BOOL ContestLink_Flush(ContestLink *link) {
  if (!link->sendPending) return FALSE;
  if (!link->linked) {
    const u32 own = link->ownId % CONTEST_LINK_MACHINES;
    // Without a link the message goes straight to this machine's own slot, not through Receive,
    // and a later Dispatch runs it like a peer's.
    std::memcpy(link->receiveBuffers[own], link->sendBuffer, CONTEST_LINK_MESSAGE_SIZE);
    link->received[own] = 1;
    std::memset(link->sendBuffer, 0, sizeof link->sendBuffer);
  } else if (!CommSys_SendDataHuge(CONTEST_LINK_COMM_COMMAND, link->sendBuffer, HeaderOf(link->sendBuffer)->totalSize)) {
    return FALSE;
  }
  link->sendPending = 0;
  return TRUE;
}

BOOL ContestLink_IsSendPending(const ContestLink *link) { return link->sendPending; }

BOOL ContestLink_IsIdle(const ContestLink *link) { return !link->sendPending; }

// Both pointers lead into the link's own buffer and are good until Dispatch clears it. The caller
// keeps sender below CONTEST_LINK_MACHINES.
void ContestLink_GetReceived(ContestLink *link, u32 sender, ContestLinkHeader **header, void **payload) {
  *header = (ContestLinkHeader *)link->receiveBuffers[sender];
  *payload = link->receiveBuffers[sender] + CONTEST_LINK_HEADER_SIZE;
}

BOOL ContestLink_IsForMe(u32 ownId, u32 leaderId, u32 destination) {
  return destination == ownId || destination == CONTEST_LINK_ALL ||
         (destination == CONTEST_LINK_LEADER && ownId == leaderId);
}

// Handles one message per call, lowest sender first. TRUE means a slot was emptied, even if the
// message was for another machine or had no handler.
BOOL ContestLink_Dispatch(ContestLink *link, void *work) {
  u32 sender = 0;
  while (sender < CONTEST_LINK_MACHINES && !link->received[sender]) sender++;
  if (sender == CONTEST_LINK_MACHINES) return FALSE;
  ContestLinkHeader *header;
  void *payload;
  ContestLink_GetReceived(link, sender, &header, &payload);
  // Receive does not test the command, so it is held to the table here before it picks a row.
  if (ContestLink_IsForMe(link->ownId, link->leaderId, header->destination) && header->command < link->commandCount) {
    const ContestLinkCommand &row = link->commands[header->command];
    if (header->isResponse) {
      if (row.response) {
        // Just the sender's entry is set; the others are null, so a handler must index with
        // sender.
        const void *payloads[CONTEST_LINK_MACHINES] = {};
        payloads[sender] = payload;
        row.response(link, work, header, payloads, sender);
      }
      ContestLink_FreeRequestId(link, header->requestId);
      link->responseCount++;
    } else if (row.receive) {
      row.receive(link, work, header, payload);
    }
  }
  // The slot opens again after the handler returns, and its bytes are wiped, so handlers must copy
  // what they want to keep.
  link->received[sender] = 0;
  std::memset(link->receiveBuffers[sender], 0, CONTEST_LINK_MESSAGE_SIZE);
  return TRUE;
}

// Only the leader waits: with expected 4 and three answers in, it gets FALSE while any other
// machine gets TRUE.
BOOL ContestLink_AllResponded(const ContestLink *link, u32 expected, u32 ownId, u32 leaderId) {
  return ownId != leaderId || link->responseCount >= expected;
}

ContestLink *ContestLink_OfRunningStage(Contest *contest) {
  if (!contest->stageWork) return nullptr;
  // The cast relies on stageKind naming the true type of stageWork; a new stage kind needs its own
  // case to receive messages.
  switch (contest->stageKind) {
  case CONTEST_STAGE_ACTING: return &((ActingCompetition *)contest->stageWork)->link;
  default: return nullptr;
  }
}

void ContestLink_Receive(int sender, int length, void *data, Contest *contest) {
  if (!contest) return;
  if (sender < 0 || sender >= (int)CONTEST_LINK_MACHINES) return Drop(sender, length, "not a contestant's machine");
  ContestLink *link = ContestLink_OfRunningStage(contest);
  if (!link) return Drop(sender, length, "no stage of that kind is running");
  // The length must be known to cover a header before the copy below reads one.
  if (!data || length < (int)CONTEST_LINK_HEADER_SIZE || length > (int)CONTEST_LINK_MESSAGE_SIZE)
    return Drop(sender, length, "not 8-512 bytes");
  ContestLinkHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.totalSize != length) return Drop(sender, length, "not the size its header gives");
  if (h.destination >= CONTEST_LINK_MACHINES && h.destination != CONTEST_LINK_LEADER &&
      h.destination != CONTEST_LINK_ALL)
    return Drop(sender, length, "no such destination");
  if (h.isResponse > 1) return Drop(sender, length, "neither a request nor a response");
  // The range test comes first to keep the shift within the mask. An id is live while its bit is
  // set or while it is the latest one sent.
  const BOOL live = h.requestId < CONTEST_LINK_REQUEST_IDS &&
                    (h.requestId == link->latestRequestId || (link->requestIds & 1u << h.requestId));
  // A response meant for another machine is not held to this machine's ids, which say nothing
  // about that machine's requests.
  if (h.isResponse && ContestLink_IsForMe(link->ownId, link->leaderId, h.destination) && !live)
    return Drop(sender, length, "it answers no request in use");
  // There is one slot per sender; the unhandled message stays and the newcomer is lost.
  if (link->received[sender]) return Drop(sender, length, "its last message is not handled yet");
  std::memcpy(link->receiveBuffers[sender], data, (size_t)length);
  // A 28-byte message clears the other 484 bytes of the slot, so a handler reading past a short
  // payload finds zeros.
  std::memset(link->receiveBuffers[sender] + length, 0, CONTEST_LINK_MESSAGE_SIZE - (size_t)length);
  link->received[sender] = 1;
}

}  // namespace QZ_NS

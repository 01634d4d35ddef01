// The contest stages' request and response messages: one machine leads and
// sends every event to every machine, each carries it out and answers the
// leader, who goes on once the answers are in. Without a link the messages
// loop back inside the machine, so the stages run one road in both cases.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Contest;

enum : u32 {
  CONTEST_LINK_MESSAGE_SIZE = 512,
  CONTEST_LINK_HEADER_SIZE = 8,
  CONTEST_LINK_MACHINES = 4,
  CONTEST_LINK_REQUEST_IDS = 32,
  CONTEST_LINK_COMM_COMMAND = 24,
};

enum : u8 { CONTEST_LINK_LEADER = 254, CONTEST_LINK_ALL = 255 };

// The running stage the receive entry looks for in the contest.
enum : u8 {
  CONTEST_STAGE_VISUAL_SCORING,
  CONTEST_STAGE_DANCE,
  CONTEST_STAGE_ACTING,
  CONTEST_STAGE_FINAL_SCORING,
};

// First in every message (a wire format).
struct ContestLinkHeader {
  u16 totalSize;  // payload + 8
  u16 command;
  u8 destination;  // 0-3, CONTEST_LINK_LEADER or CONTEST_LINK_ALL
  u8 requestId;
  u8 isResponse;
  u8 spare;  // 0 in a request, copied into its response
};
static_assert(sizeof(ContestLinkHeader) == CONTEST_LINK_HEADER_SIZE, "the message header");

struct ContestLink;
typedef void (*ContestLinkSendFunc)(ContestLink *link, void *work, u32 command, void *argument);
typedef void (*ContestLinkReceiveFunc)(ContestLink *link, void *work, const ContestLinkHeader *header,
                                       const void *payload);
// payloads: only the sender's entry is set.
typedef void (*ContestLinkResponseFunc)(ContestLink *link, void *work, const ContestLinkHeader *header,
                                        const void *const *payloads, u32 sender);

struct ContestLinkCommand {
  ContestLinkSendFunc send;
  ContestLinkReceiveFunc receive;
  ContestLinkResponseFunc response;  // may be none
};

struct ContestLinkTemplate {
  const ContestLinkCommand *commands;
  u16 commandCount;
  u8 ownId;
  u8 linked;
  u8 leaderId;
};

struct ContestLink {
  const ContestLinkCommand *commands;
  u16 commandCount;
  u8 ownId;
  u8 linked;
  u8 leaderId;
  u32 requestIds;  // bit i while request id i is in use
  u8 sendBuffer[CONTEST_LINK_MESSAGE_SIZE];
  u8 receiveBuffers[CONTEST_LINK_MACHINES][CONTEST_LINK_MESSAGE_SIZE];
  u8 sendPending;
  u8 received[CONTEST_LINK_MACHINES];
  u8 responseCount;  // answers since the last request was composed
  // The first answer frees an id; the others of the same request still count.
  u8 latestRequestId;
};

void ContestLink_Init(ContestLink *link, const ContestLinkTemplate *tmpl);
// False while an earlier message still waits to go out (nothing done).
BOOL ContestLink_Send(ContestLink *link, void *work, u32 command, void *argument);
// The request id; -1 when the message can't be composed (nothing waits).
s32 ContestLink_SendRequest(ContestLink *link, u32 destination, u32 command, const void *payload, u32 length);
s32 ContestLink_AllocRequestId(ContestLink *link);
void ContestLink_FreeRequestId(ContestLink *link, u32 requestId);
void ContestLink_SendResponse(ContestLink *link, const ContestLinkHeader *request, const void *payload, u32 length);
BOOL ContestLink_Flush(ContestLink *link);
BOOL ContestLink_IsSendPending(const ContestLink *link);
BOOL ContestLink_IsIdle(const ContestLink *link);
BOOL ContestLink_Dispatch(ContestLink *link, void *work);
void ContestLink_GetReceived(ContestLink *link, u32 sender, ContestLinkHeader **header, void **payload);
BOOL ContestLink_IsForMe(u32 ownId, u32 leaderId, u32 destination);
BOOL ContestLink_AllResponded(const ContestLink *link, u32 expected, u32 ownId, u32 leaderId);
// The running stage's link, or none.
ContestLink *ContestLink_OfRunningStage(Contest *contest);

}  // namespace QZ_NS

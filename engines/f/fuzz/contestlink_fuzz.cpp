// Fuzz entry of the contest stages' messages: the input is a role byte
// (bits 0-1 this machine's id, 2-3 the leader's, bit 4 linked), then
// messages, each a sender byte, a two-byte length and that many bytes, as
// any peer may send them, into the acting stage's receive entry. After each
// the stage's frame flushes and dispatches once; every request is answered
// at once, and the leader sends a new request once its answers are in.
// Whatever they hold, only a machine's own buffers fill, a dispatched
// message is whole and addressed to this machine, and an answer counts
// only when it answers a request.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/acting_competition.h"
#include "f/contest.h"
#include "f/contest_link_messages.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "contestlink_fuzz: %s\n", what);
  std::abort();
}

struct Counts {
  u32 answers;
};

void CheckDispatched(const ContestLink *link, const ContestLinkHeader *h) {
  if (h->totalSize < CONTEST_LINK_HEADER_SIZE || h->totalSize > CONTEST_LINK_MESSAGE_SIZE)
    Stop("a dispatched message outside 8-512 bytes");
  if (!ContestLink_IsForMe(link->ownId, link->leaderId, h->destination)) Stop("a message for another machine");
  if (h->isResponse > 1) Stop("neither a request nor a response");
}

void Request(ContestLink *link, void *, u32 command, void *argument) {
  ContestLink_SendRequest(link, CONTEST_LINK_ALL, command, argument, argument ? 4 : 0);
}
void Answer(ContestLink *link, void *, const ContestLinkHeader *h, const void *) {
  CheckDispatched(link, h);
  if (h->isResponse) Stop("a response given to the receive handler");
  ContestLink_SendResponse(link, h, nullptr, 0);
}
void Answered(ContestLink *link, void *work, const ContestLinkHeader *h, const void *const *payloads, u32 sender) {
  CheckDispatched(link, h);
  if (!h->isResponse) Stop("a request given to the response handler");
  if (link->ownId != link->leaderId) Stop("an answer counted on a follower");
  if (sender >= CONTEST_LINK_MACHINES || !payloads[sender]) Stop("an answer without its sender's payload");
  ((Counts *)work)->answers++;
}

// Command 0 is the empty exchange of every stage; command 1 answers
// without a response handler.
ContestLinkCommand sFuzzCommands[2] = {{Request, Answer, Answered}, {Request, Answer, nullptr}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!size) return 0;
  static Contest contest;
  static ActingCompetition acting;
  std::memset(&contest, 0, sizeof contest);
  std::memset(&acting, 0, sizeof acting);
  const u8 role = data[0];
  const ContestLinkTemplate t = {sFuzzCommands, 2, (u8)(role & 3), (u8)(role >> 4 & 1), (u8)(role >> 2 & 3)};
  ContestLink *link = &acting.link;
  ContestLink_Init(link, &t);
  contest.stageWork = &acting;
  contest.stageKind = CONTEST_STAGE_ACTING;
  Counts counts = {};
  const bool leader = t.ownId == t.leaderId;
  size_t at = 1;
  u32 requests = 0;
  while (at + 3 <= size) {
    const int sender = (int)(int8_t)data[at];
    u32 n = (u32)(data[at + 1] | data[at + 2] << 8);
    at += 3;
    if (n > size - at) n = (u32)(size - at);
    static u8 copy[0x10000];
    std::memcpy(copy, data + at, n);
    ContestLink_Receive(sender, (int)n, copy, &contest);
    at += n;
    for (u32 s = 0; s < CONTEST_LINK_MACHINES; s++)
      if (link->received[s] > 1) Stop("a received flag neither 0 nor 1");
    if (leader && (!requests || ContestLink_AllResponded(link, 1, t.ownId, t.leaderId)) &&
        ContestLink_Send(link, &counts, requests % 2, nullptr))
      requests++;
    ContestLink_Flush(link);
    ContestLink_Dispatch(link, &counts);
  }
  // What is still waiting is handled, one message a frame.
  for (u32 frame = 0; frame < 2 * CONTEST_LINK_MACHINES + 2; frame++) {
    ContestLink_Flush(link);
    ContestLink_Dispatch(link, &counts);
  }
  if (!t.linked)
    for (u32 s = 0; s < CONTEST_LINK_MACHINES; s++)
      if (link->received[s]) Stop("a message left undispatched");
  return 0;
}

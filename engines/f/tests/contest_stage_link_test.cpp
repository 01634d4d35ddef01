// The contest stages' messages: a request to every machine comes back on an
// unlinked machine and its answer counts on the leader; linked, messages go
// to the link's large sends and a refused one waits; a peer's message is
// taken only when its header, sender, size and answer are sound.
#include "f/contest_link_messages.h"

#include <cstring>
#include <memory>
#include <vector>

#include "f/acting_competition.h"
#include "f/contest.h"
#include "link_fakes.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace ftest {
// Count of raised assertions, zeroed before each test. The tests check it to tell a message
// dropped quietly, which leaves it at 0, from a misuse by the caller, which raises it.
extern u32 gAsserts;
}

namespace f_contest_stage_link_test {

struct Seen {
  std::vector<u32> received;  // command ids
  std::vector<u32> answered;  // senders of dispatched answers
  bool answerAtOnce = true;
};

// Handed to the link as an untyped pointer, which each callback casts back to this type, so
// ContestLink_Send and ContestLink_Dispatch must be given a Work here.
struct Work {
  Seen seen;
  u8 payload[16] = {1, 2, 3, 4};
};

// Run by ContestLink_Send to build the message. Only four of the payload's bytes go out, so with
// the 8-byte header each request is 12 bytes long.
void SendToAll(ContestLink *link, void *work, u32 command, void *) {
  ContestLink_SendRequest(link, CONTEST_LINK_ALL, command, ((Work *)work)->payload, 4);
}
// Run by ContestLink_Dispatch for a request. The answer is written to the same single send buffer
// that requests use, so the request has to be flushed before it is dispatched. A null payload of
// size 0 makes an answer of the header alone.
void ReceiveAndAnswer(ContestLink *link, void *work, const ContestLinkHeader *h, const void *) {
  Work *w = (Work *)work;
  w->seen.received.push_back(h->command);
  if (w->seen.answerAtOnce) ContestLink_SendResponse(link, h, nullptr, 0);
}
// Payloads are indexed by sender. The answering machine's entry is set even when its answer is a
// bare header, and the other entries must be null.
void Answered(ContestLink *, void *work, const ContestLinkHeader *, const void *const *payloads, u32 sender) {
  EXPECT_NE(payloads[sender], nullptr);
  for (u32 i = 0; i < CONTEST_LINK_MACHINES; i++) EXPECT_TRUE(i == sender || !payloads[i]) << i;
  ((Work *)work)->seen.answered.push_back(sender);
}

// Commands 0 and 1 are the valid ids; command 1 has no handler for answers. Id 2 is the first one
// past the table.
ContestLinkCommand gCommands[2] = {{SendToAll, ReceiveAndAnswer, Answered}, {SendToAll, ReceiveAndAnswer, nullptr}};

class ContestStageLink : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    ftest::gAsserts = 0;
    contest_ = std::make_unique<Contest>();
    acting_ = std::make_unique<ActingCompetition>();
    // ContestLink_Receive is given only the contest and reaches the link through this pointer, and
    // only while the stage kind is acting. The test keeps ownership of the acting work.
    contest_->stageWork = acting_.get();
    contest_->stageKind = CONTEST_STAGE_ACTING;
  }
  void TearDown() override {
    // The tests point this at a LinkComm on their own stack, which is gone by now, so the pointer
    // must not outlive the test.
    ftest::gLinkComm = nullptr;
    SystemTest::TearDown();
  }
  ContestLink *Link(u8 own, u8 linked, u8 leader) {
    const ContestLinkTemplate t = {gCommands, 2, own, linked, leader};
    ContestLink_Init(&acting_->link, &t);
    return &acting_->link;
  }
  // A message as a peer's link delivers it.
  static std::vector<u8> Message(u16 command, u8 destination, u8 requestId, u8 response, u32 payload = 4) {
    // The non-zero fill makes a payload byte copied by mistake show up in a receive buffer that is
    // expected to be all zero.
    std::vector<u8> m(CONTEST_LINK_HEADER_SIZE + payload, 0x5A);
    const ContestLinkHeader h = {(u16)m.size(), command, destination, requestId, response, 0};
    std::memcpy(m.data(), &h, sizeof h);
    return m;
  }
  void Deliver(int sender, std::vector<u8> m) { ContestLink_Receive(sender, (int)m.size(), m.data(), contest_.get()); }
  std::unique_ptr<Contest> contest_;
  std::unique_ptr<ActingCompetition> acting_;
  Work work_;
};

TEST_F(ContestStageLink, UnlinkedARequestComesBackAndItsAnswerCountsTheFrameAfter) {
  ContestLink *link = Link(0, 0, 0);
  ASSERT_TRUE(ContestLink_Send(link, &work_, 0, nullptr));
  EXPECT_TRUE(ContestLink_IsSendPending(link));
  EXPECT_FALSE(ContestLink_Send(link, &work_, 1, nullptr));  // one message in flight
  // The ids in use are a bit mask: 1 is id 0 alone. The refused second send took no id.
  EXPECT_EQ(link->requestIds, 1u);
  // Frame 1: the request loops back and is answered at once.
  EXPECT_TRUE(ContestLink_Flush(link));
  EXPECT_TRUE(ContestLink_Dispatch(link, &work_));
  EXPECT_EQ(work_.seen.received, std::vector<u32>{0});
  EXPECT_FALSE(ContestLink_AllResponded(link, 1, 0, 0));
  // Frame 2: the answer (to the leader) counts and frees the id.
  const ContestLinkHeader *answer = (const ContestLinkHeader *)link->sendBuffer;
  // The answer is examined while it still waits in the send buffer, before the next flush hands it
  // on.
  EXPECT_EQ(answer->destination, CONTEST_LINK_LEADER);
  EXPECT_EQ(answer->isResponse, 1);
  EXPECT_EQ(answer->totalSize, CONTEST_LINK_HEADER_SIZE);
  EXPECT_TRUE(ContestLink_Flush(link));
  EXPECT_TRUE(ContestLink_Dispatch(link, &work_));
  EXPECT_EQ(work_.seen.answered, std::vector<u32>{0});
  EXPECT_TRUE(ContestLink_AllResponded(link, 1, 0, 0));
  EXPECT_EQ(link->requestIds, 0u);
  EXPECT_FALSE(ContestLink_Flush(link));
  EXPECT_FALSE(ContestLink_Dispatch(link, &work_));
  // A new request counts only its own answers.
  ASSERT_TRUE(ContestLink_Send(link, &work_, 1, nullptr));
  EXPECT_EQ(link->responseCount, 0);
  EXPECT_FALSE(ContestLink_AllResponded(link, 1, 0, 0));
  EXPECT_EQ(ftest::gAsserts, 0u);
}

TEST_F(ContestStageLink, AFollowerDropsAnswersToTheLeaderAndIsNeverWaitedOn) {
  ContestLink *link = Link(1, 1, 0);
  Deliver(0, Message(0, CONTEST_LINK_LEADER, 0, 1));  // another machine's answer
  // A follower's receive stores this answer although it made no request; the drop happens in the
  // dispatch, which still returns true and clears the slot.
  EXPECT_TRUE(link->received[0]);
  EXPECT_TRUE(ContestLink_Dispatch(link, &work_));
  EXPECT_TRUE(work_.seen.answered.empty());
  EXPECT_EQ(link->responseCount, 0);
  EXPECT_FALSE(link->received[0]);
  for (u8 b : link->receiveBuffers[0]) ASSERT_EQ(b, 0);
  // No answer has come out of the four asked for, but machine 1 is not the leader, so it has
  // nothing to wait for.
  EXPECT_TRUE(ContestLink_AllResponded(link, 4, 1, 0));
  // A request to machine 2 alone isn't for it either; one to it is.
  Deliver(0, Message(1, 2, 0, 0));
  Deliver(2, Message(1, 1, 0, 0));
  // One dispatch handles one message. Sender 0's goes first and is discarded as meant for machine
  // 2; sender 2's is left for the next call.
  EXPECT_TRUE(ContestLink_Dispatch(link, &work_));
  EXPECT_TRUE(work_.seen.received.empty());
  EXPECT_TRUE(ContestLink_Dispatch(link, &work_));
  EXPECT_EQ(work_.seen.received, std::vector<u32>{1});
}

TEST_F(ContestStageLink, LinkedMessagesGoToTheLargeSendsAndARefusedOneWaits) {
  ftest::LinkComm comm;
  ftest::gLinkComm = &comm;
  ContestLink *link = Link(0, 1, 0);
  ASSERT_TRUE(ContestLink_Send(link, &work_, 0, nullptr));
  comm.sendOK = false;
  // A refused send keeps the message in the buffer, so the same flush can simply be repeated
  // later, and new sends are refused until it succeeds.
  EXPECT_FALSE(ContestLink_Flush(link));
  EXPECT_TRUE(ContestLink_IsSendPending(link));
  EXPECT_FALSE(ContestLink_Send(link, &work_, 0, nullptr));
  comm.sendOK = true;
  EXPECT_TRUE(ContestLink_Flush(link));
  EXPECT_TRUE(ContestLink_IsIdle(link));
  ASSERT_EQ(comm.sent.size(), 1u);
  EXPECT_EQ(comm.sent[0].first, (int)CONTEST_LINK_COMM_COMMAND);
  EXPECT_EQ(comm.sent[0].second.size(), CONTEST_LINK_HEADER_SIZE + 4);
  // Byte 8 is the first after the header, so it holds the first payload byte, 1.
  EXPECT_EQ(comm.sent[0].second[8], 1);
  // Nothing loops back when linked: the link brings the own message back.
  EXPECT_FALSE(ContestLink_Dispatch(link, &work_));
  Deliver(0, comm.sent[0].second);
  EXPECT_TRUE(ContestLink_Dispatch(link, &work_));
  EXPECT_EQ(work_.seen.received, std::vector<u32>{0});
}

TEST_F(ContestStageLink, EveryAnswerToTheLatestRequestCountsThoughTheFirstFreesItsId) {
  ContestLink *link = Link(0, 1, 0);
  ftest::LinkComm comm;
  ftest::gLinkComm = &comm;
  ASSERT_TRUE(ContestLink_Send(link, &work_, 0, nullptr));
  ASSERT_TRUE(ContestLink_Flush(link));
  Deliver(1, Message(0, CONTEST_LINK_LEADER, 0, 1));
  EXPECT_TRUE(ContestLink_Dispatch(link, &work_));
  // The first answer clears the id's bit, so the answers from machines 2 and 3 can't be judged by
  // the mask alone: they must still be accepted as belonging to the latest request.
  EXPECT_EQ(link->requestIds, 0u);
  Deliver(2, Message(0, CONTEST_LINK_LEADER, 0, 1));
  Deliver(3, Message(0, CONTEST_LINK_LEADER, 0, 1));
  EXPECT_TRUE(ContestLink_Dispatch(link, &work_));
  EXPECT_TRUE(ContestLink_Dispatch(link, &work_));
  EXPECT_EQ(work_.seen.answered, (std::vector<u32>{1, 2, 3}));
  EXPECT_TRUE(ContestLink_AllResponded(link, 3, 0, 0));
  // An answer to a request never made, or to an id past the 32, is dropped.
  Deliver(1, Message(0, CONTEST_LINK_LEADER, 5, 1));
  Deliver(2, Message(0, CONTEST_LINK_LEADER, 200, 1));
  EXPECT_FALSE(link->received[1] || link->received[2]);
}

TEST_F(ContestStageLink, APeersGarbledMessageIsDroppedWithoutTouchingItsBuffer) {
  ContestLink *link = Link(0, 1, 0);
  struct Case {
    const char *what;
    int sender;
    std::vector<u8> message;
    int length;  // -1: the message's own
  };
  // The payload is 505 bytes, which with the 8-byte header gives 513, one more than a message may
  // have.
  std::vector<u8> big = Message(1, CONTEST_LINK_ALL, 0, 0, CONTEST_LINK_MESSAGE_SIZE - 7);
  std::vector<u8> tooSmall(7, 0);
  const Case cases[] = {
      {"sender 4", 4, Message(1, CONTEST_LINK_ALL, 0, 0), -1},
      {"sender -1", -1, Message(1, CONTEST_LINK_ALL, 0, 0), -1},
      {"seven bytes", 1, tooSmall, -1},
      {"513 bytes", 1, big, -1},
      {"total unlike the length", 1, Message(1, CONTEST_LINK_ALL, 0, 0), 10},
      {"destination 4", 1, Message(1, 4, 0, 0), -1},
      {"destination 253", 1, Message(1, 253, 0, 0), -1},
      {"response flag 2", 1, Message(1, CONTEST_LINK_ALL, 0, 2), -1},
      {"an answer to no request", 1, Message(0, CONTEST_LINK_LEADER, 0, 1), -1},
  };
  for (const Case &c : cases) {
    std::vector<u8> m = c.message;
    // The length case passes 10 for a message whose header says 12; the other cases pass the true
    // size.
    ContestLink_Receive(c.sender, c.length < 0 ? (int)m.size() : c.length, m.data(), contest_.get());
    for (u32 s = 0; s < CONTEST_LINK_MACHINES; s++) EXPECT_FALSE(link->received[s]) << c.what;
    for (u8 b : link->receiveBuffers[1]) ASSERT_EQ(b, 0) << c.what;
  }
  // A sound one is taken; a second before the first is handled is dropped.
  Deliver(1, Message(1, CONTEST_LINK_ALL, 0, 0, 2));
  EXPECT_TRUE(link->received[1]);
  Deliver(1, Message(0, CONTEST_LINK_ALL, 0, 0, 6));
  // The waiting message has command 1 and the late one command 0, so reading 1 shows that the
  // first was not overwritten.
  EXPECT_EQ(((const ContestLinkHeader *)link->receiveBuffers[1])->command, 1);
  // 512 bytes are a message; with no acting stage running nothing is taken.
  ASSERT_TRUE(ContestLink_Dispatch(link, &work_));
  Deliver(2, Message(1, CONTEST_LINK_ALL, 0, 0, CONTEST_LINK_MESSAGE_SIZE - CONTEST_LINK_HEADER_SIZE));
  EXPECT_TRUE(link->received[2]);
  // The kind and the work pointer are tried separately: first a wrong kind with the work still
  // set, then the right kind with no work. Either one alone must stop the message.
  contest_->stageKind = CONTEST_STAGE_DANCE;
  Deliver(3, Message(1, CONTEST_LINK_ALL, 0, 0));
  contest_->stageKind = CONTEST_STAGE_ACTING;
  contest_->stageWork = nullptr;
  Deliver(3, Message(1, CONTEST_LINK_ALL, 0, 0));
  EXPECT_FALSE(link->received[3]);
  EXPECT_EQ(ftest::gAsserts, 0u);
}

TEST_F(ContestStageLink, RequestIdsAreTheLowestFreeAndAThirtyThirdIsRefused) {
  ContestLink *link = Link(0, 0, 0);
  for (s32 id = 0; id < 32; id++) ASSERT_EQ(ContestLink_AllocRequestId(link), id);
  EXPECT_EQ(ContestLink_AllocRequestId(link), -1);
  EXPECT_EQ(ftest::gAsserts, 1u);
  // With all 32 ids taken the request fails before anything is put in the send buffer.
  EXPECT_EQ(ContestLink_SendRequest(link, CONTEST_LINK_ALL, 0, nullptr, 0), -1);
  EXPECT_FALSE(ContestLink_IsSendPending(link));
  ContestLink_FreeRequestId(link, 7);
  ContestLink_FreeRequestId(link, 40);  // past the ids: nothing
  EXPECT_EQ(ContestLink_AllocRequestId(link), 7);
  // A payload over 504 bytes and an unknown command are refused.
  link->requestIds = 0;
  ftest::gAsserts = 0;
  static u8 payload[CONTEST_LINK_MESSAGE_SIZE];
  EXPECT_EQ(ContestLink_SendRequest(link, CONTEST_LINK_ALL, 0, payload, 505), -1);
  // The return value is the request's id. Getting 0 shows that the refused 505-byte payload did
  // not use one up.
  EXPECT_EQ(ContestLink_SendRequest(link, CONTEST_LINK_ALL, 0, payload, 504), 0);
  // Cleared by hand, so that the next send is refused for its unknown command and not because a
  // message is waiting.
  link->sendPending = 0;
  EXPECT_FALSE(ContestLink_Send(link, &work_, 2, nullptr));
  EXPECT_EQ(ftest::gAsserts, 2u);
}

TEST_F(ContestStageLink, AnAnswerKeepsItsRequestsCommandIdAndLastByte) {
  ContestLink *link = Link(2, 1, 0);
  // The request claims 20 bytes and goes to all machines. The answer must carry its own size, 8 +
  // 4 = 12, and go to the leader, while the command, id 9 and last byte are copied.
  const ContestLinkHeader request = {20, 1, CONTEST_LINK_ALL, 9, 0, 0x33};
  const u8 choice[4] = {0x10, 0, 2, 0};
  ContestLink_SendResponse(link, &request, choice, sizeof choice);
  const ContestLinkHeader *h = (const ContestLinkHeader *)link->sendBuffer;
  EXPECT_EQ(h->totalSize, 12);
  EXPECT_EQ(h->command, 1);
  EXPECT_EQ(h->destination, CONTEST_LINK_LEADER);
  EXPECT_EQ(h->requestId, 9);
  EXPECT_EQ(h->isResponse, 1);
  EXPECT_EQ(h->spare, 0x33);
  EXPECT_EQ(std::memcmp(link->sendBuffer + 8, choice, 4), 0);
  EXPECT_TRUE(ContestLink_IsSendPending(link));
  // The arguments are the machine's own id, the leader's id and the destination.
  EXPECT_TRUE(ContestLink_IsForMe(0, 0, CONTEST_LINK_LEADER));
  EXPECT_FALSE(ContestLink_IsForMe(1, 0, CONTEST_LINK_LEADER));
  EXPECT_TRUE(ContestLink_IsForMe(3, 0, CONTEST_LINK_ALL));
  EXPECT_TRUE(ContestLink_IsForMe(3, 0, 3));
  EXPECT_FALSE(ContestLink_IsForMe(3, 0, 2));
}

}  // namespace f_contest_stage_link_test

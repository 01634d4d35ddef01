// The acting stage's commands as the link carries them: the leader keeps a
// player's choice only when it is one of his moves and judges, a follower
// shows a leader's block or progress only when it holds what the stage can
// show (and answers either way), and the finish sets the end on every
// machine, answered by the followers alone.
#include "f/acting_competition.h"

#include <cstring>
#include <memory>
#include <vector>

#include "f/contest.h"
#include "f/heap.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "fkit.h"
#include "link_fakes.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_acting_link_test {

u16 MoveOf(u32 effect) { return (u16)(fkit::kKitActingMoves + effect); }

class ActingLink : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    ASSERT_TRUE(Heap_Create(0, ACTING_HEAP, 0x10000));
    tasks_.assign(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS), 0);
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_.data());
    afterBlank_.assign(SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS), 0);
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, afterBlank_.data());
    contest_ = std::make_unique<Contest>();
    app_ = std::make_unique<ActingCompetition>();
    app_->contest = contest_.get();
    contest_->stageWork = app_.get();
    contest_->stageKind = CONTEST_STAGE_ACTING;
    contest_->isLink = 1, contest_->playerCount = 2;
    for (u8 c = 0; c < 4; c++) {
      Make(&contest_->voskel[c], fkit::kSpeciesMixed, 10);
      app_->progress.order[c] = c;
    }
    ftest::gLinkComm = &comm_;
  }
  void TearDown() override {
    ftest::gLinkComm = nullptr;
    gSystem.postVBlankTaskMgr = nullptr;
    Heap_Destroy(ACTING_HEAP);
    VoskelTest::TearDown();
  }
  void As(u8 own) {
    contest_->playerId = own, contest_->hostId = 0;
    ActingStage_InitCommands(app_.get());
  }
  ContestLink *Link() { return &app_->link; }
  // A message from `sender` as the link delivers it, then dispatched.
  void Deliver(int sender, u16 command, u8 destination, u8 requestId, u8 response, const void *payload, u32 n) {
    std::vector<u8> m(CONTEST_LINK_HEADER_SIZE + n);
    const ContestLinkHeader h = {(u16)m.size(), command, destination, requestId, response, 0};
    std::memcpy(m.data(), &h, sizeof h);
    if (n) std::memcpy(m.data() + sizeof h, payload, n);
    ContestLink_Receive(sender, (int)m.size(), m.data(), contest_.get());
    ContestLink_Dispatch(Link(), app_.get());
  }
  // The answers this machine sent since the last look: their commands.
  std::vector<u16> Answers() {
    ContestLink_Flush(Link());
    std::vector<u16> out;
    for (const auto &s : comm_.sent) {
      ContestLinkHeader h;
      std::memcpy(&h, s.second.data(), sizeof h);
      EXPECT_EQ(h.destination, CONTEST_LINK_LEADER);
      EXPECT_EQ(h.isResponse, 1);
      out.push_back(h.command);
    }
    comm_.sent.clear();
    return out;
  }
  std::vector<u8> tasks_, afterBlank_;
  ftest::LinkComm comm_;
  std::unique_ptr<Contest> contest_;
  std::unique_ptr<ActingCompetition> app_;
};

TEST_F(ActingLink, TheLeaderKeepsAChoiceOnlyWhenItIsOneOfThePlayersMovesAndJudges) {
  As(0);
  for (u32 s = 0; s < 4; s++) Set(&contest_->voskel[1], VOSKEL_VALUE_MOVE1 + s, (u16)(s < 2 ? MoveOf(1 + s) : 0));
  app_->progress.lastTurnMoves[1] = MoveOf(1);  // not to be repeated: his first choosable is MoveOf(2)
  struct Case {
    s16 move, judge;
    u32 length;
    u16 storedMove;
    u8 storedJudge;
  } cases[] = {
      {(s16)MoveOf(2), 2, 4, MoveOf(2), 2},
      {(s16)MoveOf(1), 1, 4, MoveOf(2), 0},   // last turn's, not repeatable
      {(s16)MoveOf(9), 1, 4, MoveOf(2), 0},   // not his
      {(s16)MoveOf(2), 3, 4, MoveOf(2), 0},   // no such judge
      {(s16)MoveOf(2), -1, 4, MoveOf(2), 0},
      {(s16)MoveOf(2), 1, 2, MoveOf(2), 0},   // cut short
  };
  for (const Case &c : cases) {
    app_->progress.moves[1] = 0, app_->progress.judges[1] = 9;
    ASSERT_TRUE(ContestLink_Send(Link(), app_.get(), ACTING_CMD_CHOOSE, nullptr));
    const u8 id = ((const ContestLinkHeader *)Link()->sendBuffer)->requestId;
    ASSERT_TRUE(ContestLink_Flush(Link()));
    comm_.sent.clear();
    const s16 answer[2] = {c.move, c.judge};
    Deliver(1, ACTING_CMD_CHOOSE, CONTEST_LINK_LEADER, id, 1, answer, c.length);
    EXPECT_EQ(app_->progress.moves[1], c.storedMove) << c.move << " " << c.judge;
    EXPECT_EQ(app_->progress.judges[1], c.storedJudge) << c.move << " " << c.judge;
    EXPECT_EQ(Link()->responseCount, 1);
  }
}

TEST_F(ActingLink, AFollowerAnswersABadBlockOrProgressWithoutShowingIt) {
  As(1);
  const u32 heap = HeapExp_FndGetTotalFreeSize(ACTING_HEAP);
  ActingPerformance block = {};
  block.actor = 2, block.judge = 1, block.messageRow = 4;
  Deliver(0, ACTING_CMD_ENTER, CONTEST_LINK_ALL, 0, 0, &block, sizeof block);
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(ACTING_HEAP), heap) << "a display task started";
  EXPECT_TRUE(Answers().empty()) << "it answers when it ends";
  // The creature walks on while the stage fades: the answer after it.
  std::vector<u16> answers;
  for (u32 f = 0; f < 200 && answers.empty(); f++) {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
    answers = Answers();
  }
  EXPECT_EQ(answers, std::vector<u16>{ACTING_CMD_ENTER});
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(ACTING_HEAP), heap);
  // Each bad block is answered at once and starts nothing.
  ActingPerformance bad[5] = {block, block, block, block, block};
  bad[0].actor = 4, bad[1].judge = 3, bad[2].messageRow = 47, bad[3].result.contestants[2].effect = 24;
  bad[4].result.voltage[1] = 51;
  for (const ActingPerformance &b : bad) {
    Deliver(0, ACTING_CMD_PERFORM, CONTEST_LINK_ALL, 1, 0, &b, sizeof b);
    EXPECT_EQ(Answers(), std::vector<u16>{ACTING_CMD_PERFORM});
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(ACTING_HEAP), heap);
  }
  Deliver(0, ACTING_CMD_PERFORM, CONTEST_LINK_ALL, 1, 0, &block, sizeof block - 1);
  EXPECT_EQ(Answers(), std::vector<u16>{ACTING_CMD_PERFORM}) << "a block cut short";
  // Progress: taken whole when sound; an order that isn't the four
  // contestants once is answered and left out.
  ActingProgress progress = app_->progress;
  progress.turn = 2, progress.totals[3] = 77;
  Deliver(0, ACTING_CMD_PROGRESS, CONTEST_LINK_ALL, 2, 0, &progress, sizeof progress);
  EXPECT_EQ(Answers(), std::vector<u16>{ACTING_CMD_PROGRESS});
  EXPECT_EQ(app_->progress.totals[3], 77);
  ActingProgress twice = progress;
  twice.order[1] = 0, twice.totals[3] = 5;
  Deliver(0, ACTING_CMD_PROGRESS, CONTEST_LINK_ALL, 3, 0, &twice, sizeof twice);
  EXPECT_EQ(Answers(), std::vector<u16>{ACTING_CMD_PROGRESS});
  EXPECT_EQ(app_->progress.totals[3], 77);
  // The finish: the follower ends and answers.
  Deliver(0, ACTING_CMD_FINISH, CONTEST_LINK_ALL, 4, 0, nullptr, 0);
  EXPECT_TRUE(app_->endFlag);
  EXPECT_EQ(Answers(), std::vector<u16>{ACTING_CMD_FINISH});
}

TEST_F(ActingLink, TheLeaderEndsOnItsOwnFinishWithoutAnsweringIt) {
  As(0);
  ASSERT_TRUE(ContestLink_Send(Link(), app_.get(), ACTING_CMD_FINISH, nullptr));
  ASSERT_TRUE(ContestLink_Flush(Link()));
  ASSERT_EQ(comm_.sent.size(), 1u);
  const std::vector<u8> own = comm_.sent[0].second;
  comm_.sent.clear();
  ContestLink_Receive(0, (int)own.size(), (void *)own.data(), contest_.get());
  ContestLink_Dispatch(Link(), app_.get());
  EXPECT_TRUE(app_->endFlag);
  EXPECT_TRUE(Answers().empty());
}

}  // namespace f_acting_link_test

// The colosseum's record: made with the own party, member record and card;
// the battle player table from the parties and positions the machines
// sent through the colosseum's commands, refused when they don't make a
// two- or four-player battle; the movement statuses taken once.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "net_loopback_case.h"
#include "m2/battle_proc.h"
#include "m2/colosseum.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/net_command.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"
#include "m2/player_info.h"
#include "m2/union_main.h"
#include "m2/vsk.h"

namespace QZ_NS {
extern NetCommandRow sColosseumCommandTable[COLOSSEUM_COMMANDS];
}  // namespace QZ_NS

namespace colosseum_test {

using namespace QZ_NS;

enum : u32 { ROW_CHOICE = 3, ROW_PARTY = 6, ROW_POSITIONS = 7 };

class ColosseumRecord : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    QJL_HeapCreateChild(1, UNION_HEAP, UNION_HEAP_SIZE);
    w_ = (UnionWork *)QJL_HeapAlloc(UNION_HEAP, sizeof(UnionWork), TRUE);
    GameData *gd = GSYS_GetGameData(&sys_);
    c_ = Colosseum_Create(gd, &sys_, GetGameDataPlayerInfo(gd), FALSE);
    w_->colosseum = c_;
  }
  void TearDown() override {
    Colosseum_Free(c_, &sys_);
    QJL_HeapFree(w_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(UNION_HEAP), 0u);
    QJL_HeapDelete(UNION_HEAP);
    GameSystemTest::TearDown();
  }
  void Recv(u32 row, s32 sender, const void *data, u32 size) {
    sColosseumCommandTable[row].recv(sender, (s32)size, data, w_, nullptr);
  }
  // Parties arrive from the machines given (the own one too: the parent
  // echoes every party to all), then the positions by machine id.
  void Arrive(std::vector<u32> machines, std::vector<u8> positions) {
    VoskParty party = {};
    VoskParty_InitCore(&party, PARTY_SLOTS);
    for (u32 m : machines) Recv(ROW_PARTY, (s32)m, &party, VoskParty_GetSaveDataSize());
    positions.resize(4, 0);
    Recv(ROW_POSITIONS, 1, positions.data(), 4);
  }
  UnionWork *w_ = nullptr;
  ColosseumWork *c_ = nullptr;
};

TEST_F(ColosseumRecord, TheRecordStartsWithTheOwnMemberPartyAndCard) {
  const u8 *m = c_->members[0].bytes;
  EXPECT_EQ(std::memcmp(m, GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)), sizeof(PlayerInfo)), 0);
  EXPECT_EQ(m[COLOSSEUM_MEMBER_VALID], 1);
  EXPECT_EQ(m[COLOSSEUM_MEMBER_PRE_ACCEPTED], 1);
  EXPECT_EQ(m[COLOSSEUM_MEMBER_BATTLE_VALUE], 100);
  EXPECT_EQ(c_->cardReceived[0], 1);
  EXPECT_EQ(c_->partyReceived[0], 0);
  for (u32 i = 0; i < COLOSSEUM_MACHINES; i++) {
    EXPECT_EQ(c_->seatClaims[i], COLOSSEUM_NONE);
    EXPECT_EQ(c_->seatAnswers[i], COLOSSEUM_NONE);
    EXPECT_EQ(c_->cards[i], c_->cardsOpen[i]);
  }
  EXPECT_EQ(Colosseum_GetMyVote(c_), COLOSSEUM_NONE);
  Colosseum_SetMyVoteReply(c_, 1);
  Colosseum_SetMyVote(c_, 2);
  EXPECT_EQ(Colosseum_GetMyVote(c_), 2);
  EXPECT_EQ(Colosseum_GetMyVoteReply(c_), COLOSSEUM_NONE);  // a new claim waits for its answer
  // A late joiner is not pre-accepted.
  ColosseumWork *late = Colosseum_Create(GSYS_GetGameData(&sys_), &sys_, GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)),
                                         TRUE);
  EXPECT_EQ(late->members[0].bytes[COLOSSEUM_MEMBER_PRE_ACCEPTED], 0);
  Colosseum_Free(late, &sys_);
}

TEST_F(ColosseumRecord, TheBattleTableFollowsTheLeadingPartiesAndTheSides) {
  struct Case {
    const char *what;
    std::vector<u32> parties;
    std::vector<u8> positions;
    BOOL built;
    u32 mode;
    std::vector<s32> slotOf;  // battle slot of machines 0, 1, ...
  } cases[] = {
      {"two", {0, 1}, {0, 1}, TRUE, COLOSSEUM_MODE_TWO, {0, 1}},
      {"two, sides swapped", {0, 1}, {1, 0}, TRUE, COLOSSEUM_MODE_TWO, {0, 1}},
      {"0, 1 and 3: two", {0, 1, 3}, {0, 1}, TRUE, COLOSSEUM_MODE_TWO, {0, 1}},
      {"four", {0, 1, 2, 3}, {0, 2, 1, 3}, TRUE, COLOSSEUM_MODE_FOUR, {0, 1, 2, 3}},
      {"four, own on side 1", {0, 1, 2, 3}, {3, 0, 1, 2}, TRUE, COLOSSEUM_MODE_FOUR, {1, 2, 0, 3}},
      {"three parties", {0, 1, 2}, {0, 1, 2}, FALSE, 0, {}},
      {"one party", {0}, {0}, FALSE, 0, {}},
      {"no party", {}, {}, FALSE, 0, {}},
      {"a place past its side", {0, 1, 2, 3}, {0, 1, 2, 5}, FALSE, 0, {}},
      {"two on one place", {0, 1, 2, 3}, {0, 2, 2, 1}, FALSE, 0, {}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    Colosseum_ClearParties(c_, FALSE);
    Arrive(k.parties, k.positions);
    ColosseumBattlePlayers table;
    std::memset(&table, 0x5A, sizeof table);
    EXPECT_EQ(Colosseum_BuildBattlePlayers(c_, &sys_, &table, UNION_HEAP), k.built);
    if (!k.built) {
      ColosseumBattlePlayers clear = {};
      EXPECT_EQ(std::memcmp(&table, &clear, sizeof table), 0) << "a refused table is left clear";
      continue;
    }
    EXPECT_EQ(table.demoType, k.mode);
    EXPECT_EQ(table.records, GameData_GetRecords(GSYS_GetGameData(&sys_)));
    for (u32 j = 0; j < k.slotOf.size(); j++) {
      const BattlePlayerEntry &e = table.entries[k.slotOf[j]];
      EXPECT_EQ(e.party, c_->parties[j]) << "machine " << j;
      EXPECT_EQ((void *)e.info, (void *)c_->members[j].bytes);
      EXPECT_EQ(e.untouched[0], 0);
      EXPECT_EQ(e.untouched[1], c_->members[j].bytes[COLOSSEUM_MEMBER_BATTLE_VALUE]);
    }
    for (u32 s = (u32)k.slotOf.size(); s < BATTLE_PLAYERS; s++) EXPECT_EQ(table.entries[s].party, nullptr);
  }
}

TEST_F(ColosseumRecord, ClearingThePartiesCanKeepTheOwn) {
  VoskParty *own = c_->parties[0];
  PartyVsk v;
  VoskParty_CreateVsk(&v, 1, 10, 1, 0, 0x100);
  VoskParty_AddVsk(own, &v);
  VoskParty_AddVsk(c_->parties[1], &v);
  Arrive({1}, {0, 1});
  Colosseum_ClearParties(c_, TRUE);
  EXPECT_EQ(VoskParty_GetVskCount(own), 1u);
  EXPECT_EQ(VoskParty_GetVskCount(c_->parties[1]), 0u);
  for (u8 r : c_->partyReceived) EXPECT_EQ(r, 0);
  Colosseum_ClearParties(c_, FALSE);
  EXPECT_EQ(VoskParty_GetVskCount(own), 0u);
}

TEST_F(ColosseumRecord, AMovementStatusIsTakenOnce) {
  u8 status[COLOSSEUM_STATUS_SIZE];
  for (u32 i = 0; i < sizeof status; i++) status[i] = (u8)(i + 1);
  Recv(ROW_CHOICE, 2, status, sizeof status);
  u8 out[COLOSSEUM_STATUS_SIZE] = {};
  EXPECT_TRUE(Colosseum_TakeChoice(c_, 2, out));
  EXPECT_EQ(std::memcmp(out, status, sizeof out), 0);
  EXPECT_FALSE(Colosseum_TakeChoice(c_, 2, out));
  EXPECT_FALSE(Colosseum_TakeChoice(c_, 1, out));
  EXPECT_FALSE(Colosseum_TakeChoice(c_, 7, out));  // no such machine
  c_->counter = 9;
  Colosseum_ResetUnk171(c_);
  EXPECT_EQ(c_->counter, 0);
  Colosseum_SetStarted(c_, TRUE);
  EXPECT_EQ(c_->flags & COLOSSEUM_STARTED, COLOSSEUM_STARTED);
  Colosseum_SetStarted(c_, FALSE);
  EXPECT_EQ(c_->flags & COLOSSEUM_STARTED, 0);
}

// The parent's ready handshake on a link of two negotiated machines, as the
// colosseum's commands 8 (ready) and 9 (cancel, which takes the machine's
// ready back) leave its flags: short of both machines each cancel is
// acknowledged once (command 10); with both ready all-ready (command 11)
// goes out once, every ready and cancel flag is cleared without an answer,
// and the next round waits for new readies.
class ColosseumReady : public netloop::LinkCase {
 protected:
  void SetUp() override {
    LinkCase::SetUp();
    if (!HasFatalFailure()) netloop::Negotiate();
  }
  static bool Queued(u32 row) { return NetSystem_HasQueuedCommand(COLOSSEUM_COMMAND_BASE * 256 + row, 0); }
  void Ready(u32 m) { sColosseumCommandTable[8].recv((s32)m, 0, nullptr, &w_, nullptr); }
  void Cancel(u32 m) { sColosseumCommandTable[9].recv((s32)m, 0, nullptr, &w_, nullptr); }
  static void Sent() {
    for (int i = 0; i < 10 && !NetSystem_IsSendQueueEmpty(); i++) netloop::Frame();
  }
  UnionWork w_{};
  ColosseumWork c_{};
};

TEST_F(ColosseumReady, AllReadyGoesOutOnceAndClearsTheFlags) {
  ASSERT_EQ(QJL_NetGetNegotiatedCount(), 2u);
  ASSERT_TRUE(QJL_NetIsParent());
  w_.colosseum = &c_;
  Cancel(1);
  EXPECT_EQ(c_.readyCancel[1], 1);
  Colosseum_UpdateReadySync(&c_);
  EXPECT_TRUE(Queued(10)) << "the cancel is acknowledged";
  EXPECT_FALSE(Queued(11));
  EXPECT_EQ(c_.readyCancel[1], 0);
  Sent();
  Colosseum_UpdateReadySync(&c_);
  EXPECT_FALSE(Queued(10)) << "once";
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    Ready(1);
    Colosseum_UpdateReadySync(&c_);
    EXPECT_FALSE(Queued(11)) << "machine 0 is not ready";
    // Machine 1 cancels and is ready again before machine 0 is.
    Cancel(1);
    EXPECT_EQ(c_.ready[1], 0) << "a cancel takes the ready back";
    Ready(1);
    Ready(0);
    Colosseum_UpdateReadySync(&c_);
    EXPECT_TRUE(Queued(11));
    EXPECT_FALSE(Queued(10)) << "all ready: the cancel goes unanswered";
    for (u32 m = 0; m < COLOSSEUM_MACHINES; m++) {
      EXPECT_EQ(c_.ready[m], 0) << m;
      EXPECT_EQ(c_.readyCancel[m], 0) << m;
    }
    Sent();
    for (int i = 0; i < 3; i++) Colosseum_UpdateReadySync(&c_);
    EXPECT_FALSE(Queued(11)) << "the next round waits for new readies";
    Sent();
  }
}

} // namespace colosseum_test

// The battle factory through a scene the field enters: a challenge resumed
// from the save with its rentals and opponents, saved again on completing
// the round; new challenges that go on with or start their streaks and the
// battle points they earn; the factory's link messages in a multi
// challenge, counted, taken by the child only where the host decides, and
// dropped whole when garbled.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "f/battle_factory.h"
#include "f/battle_frontier.h"
#include "f/bg_config.h"
#include "f/frontier_graphics.h"
#include "f/frontier_link.h"
#include "f/frontier_script.h"
#include "f/frontier_stats.h"
#include "f/game_records.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/voskel.h"
#include "frontier_fixture.h"
#include "link_fakes.h"

namespace f_frontier_factory_test {

using namespace QZ_NS;
using fkit::FrontierScript;
using Bytes = std::vector<u8>;

constexpr u16 L0 = 0x8000, L1 = 0x8001;
constexpr u8 kScene = fkit::kFrontierMessageScene;

class FrontierFactory : public ftest::FrontierSceneTest {
 protected:
  void SetUp() override {
    FrontierSceneTest::SetUp();
    UseKitFile(fkit::kBaseSpeciesPath);
    for (u32 a : {178u, 179u}) UseKitFile(PathOf(a).c_str());
  }
  void TearDown() override {
    ftest::gLinkComm = nullptr;
    FrontierSceneTest::TearDown();
  }
  static BattleFrontier *Frontier() { return SaveData_GetBattleFrontier(Save()); }
  static u16 Stat(u32 id) { return BattleFrontierSave_GetStat(Frontier(), id, 255); }
  static void SetStat(u32 id, u32 v) { BattleFrontierSave_SetStat(Frontier(), id, 255, v); }
  static void SetCleared(u32 bit, BOOL on) {
    BattleFactoryStreakFlags_SetFlag(BattleFactoryStreakFlags_Get(Save()), 10, bit, on);
  }
  static BattleFactory *Live(BattleFrontierApp *f) {
    return f ? (BattleFactory *)BattleFrontier_GetFacilityStruct(f) : nullptr;
  }
  // Function `fn` with its value put into system variable `to`.
  static void Fn(FrontierScript &s, u8 fn, u16 to, u8 p1 = 0, u8 p2 = 0) {
    s.Cmd("CallBattleFactoryFunction", {fn, p1, p2, L0}).Cmd("SetSystemVar", {to, L0});
  }
  ftest::LinkComm comm_;
};

// An open-level single challenge resting at battle 3 with a streak of 24:
// the round is rebuilt from the block (four creatures a side), the streak
// and rounds from the statistics; completing the round saves battle 0, the
// chosen creatures with their IV settings, the new record and the cleared
// flag of its kind.
TEST_F(FrontierFactory, AResumedChallengeIsSavedOnCompletingTheRound) {
  FrontierScript s;
  s.Cmd("InitBattleFactory", {1, 0, 0}).Cmd("BattleFactory_LoadTrainersForRound", {1}).Cmd("WaitTime", {1, L1});
  Fn(s, 4, 0x4001);
  Fn(s, 19, 0x4002);
  Fn(s, 23, 0x4003);
  Fn(s, 9, 0x4004);
  Fn(s, 20, 0x4005);
  Fn(s, 35, 0x4006);
  Fn(s, 37, 0x4007);
  s.Cmd("CallBattleFactoryFunction", {5, 0, 0, L0}).Cmd("CallBattleFactoryFunction", {22, 0, 0, L0});
  Fn(s, 23, 0x4008);
  Fn(s, 19, 0x4009);
  Fn(s, 41, 0x400A);
  Fn(s, 41, 0x400B);
  s.Cmd("SetVarFromValue", {L0, 0x1234}).Cmd("CallBattleFactoryFunction", {6, 0, 0, L0});
  s.Cmd("SetSystemVar", {0x400C, L0}).Cmd("FreeBattleFactory").Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  BattleFactorySave *block = BattleFactorySave_Get(Save());
  BattleFactorySave_Init(block);
  BattleFactorySave_SetMember(block, 0, 0, 1);
  BattleFactorySave_SetMember(block, 1, 0, 0);
  BattleFactorySave_SetMember(block, 2, 0, 3);
  for (u32 i = 0; i < 14; i++) BattleFactorySave_SetMember(block, 3, i, 20 + i);
  for (u32 j = 0; j < 4; j++) {
    BattleFactorySave_SetMember(block, 4, j, 2 + j);
    BattleFactorySave_SetMember(block, 5, j, 10 + j);
    BattleFactorySave_SetMember(block, 6, j, 0x10000 * (j + 1) + 5);
    BattleFactorySave_SetMember(block, 7, j, 8 + j);
    BattleFactorySave_SetMember(block, 8, j, 20);
    BattleFactorySave_SetMember(block, 9, j, 0x300 + j);
  }
  BattleFactorySave_RecordSave(block, TRUE);
  SetStat(BattleFrontierStats_GetFactoryLatestStreakIdx(1, 0), 24);
  SetStat(BattleFrontierStats_GetFactoryLatestTradeCountIndex(1, 0), 5);
  SetStat(BattleFrontierStats_GetFactoryRecordStreakIdx(1, 0), 24);
  SetStat(BattleFrontierStats_GetFactoryRecordTradeCountIndex(1, 0), 2);
  SetCleared(4, FALSE);
  u32 players = 0, opponents = 0, level = 0;
  ASSERT_GT(PlayScene(nullptr, [&](BattleFrontierApp *f) {
              if (BattleFactory *r = Live(f)) {
                players = Party_GetCurrentCount(r->playerParty), opponents = Party_GetCurrentCount(r->opponentParty);
                if (players) level = Voskel_GetValue(Party_GetVoskelBySlotIndex(r->playerParty, 0), VOSKEL_VALUE_LEVEL, nullptr);
              }
            }),
            0u);
  EXPECT_EQ(players, 4u);
  EXPECT_EQ(opponents, 4u);
  EXPECT_EQ(level, 100u) << "open level";
  EXPECT_EQ(*Var(0x4001), 24);
  EXPECT_EQ(*Var(0x4002), 3) << "24 / 7";
  EXPECT_EQ(*Var(0x4003), 3);
  EXPECT_EQ(*Var(0x4004), 1);
  EXPECT_EQ(*Var(0x4005), fkit::FrontierClassObject(fkit::KitTowerTrainerClass(23)));
  EXPECT_EQ(*Var(0x4006), fkit::kFactoryBPSolo[3]);
  EXPECT_EQ(*Var(0x4007), 0);
  EXPECT_EQ(*Var(0x4008), 0) << "a completed round starts at battle 0";
  EXPECT_EQ(*Var(0x4009), 4);
  EXPECT_EQ(*Var(0x400A), 0);
  EXPECT_EQ(*Var(0x400B), 1);
  EXPECT_EQ(*Var(0x400C), 0x1234) << "function 6 writes nothing";
  EXPECT_EQ(BattleFactorySave_GetMember(block, 2, 0), 0u);
  EXPECT_EQ(BattleFactorySave_GetMember(block, 0, 0), 1u);
  for (u32 j = 0; j < 4; j++) {
    EXPECT_EQ(BattleFactorySave_GetMember(block, 4, j), 2 + j);
    EXPECT_EQ(BattleFactorySave_GetMember(block, 5, j), 10 + j) << "the IV setting read back from the creature";
    EXPECT_EQ(BattleFactorySave_GetMember(block, 6, j), 0x10000 * (j + 1) + 5);
    EXPECT_EQ(BattleFactorySave_GetMember(block, 9, j), 0x300 + j);
  }
  EXPECT_EQ(BattleFactorySave_GetMember(block, 3, 13), 33u);
  EXPECT_EQ(Stat(BattleFrontierStats_GetFactoryLatestStreakIdx(1, 0)), 25);
  EXPECT_EQ(Stat(BattleFrontierStats_GetFactoryRecordStreakIdx(1, 0)), 25);
  EXPECT_EQ(Stat(BattleFrontierStats_GetFactoryRecordTradeCountIndex(1, 0)), 5) << "a new record takes the trades";
  EXPECT_TRUE(BattleFactoryStreakFlags_GetFlag(BattleFactoryStreakFlags_Get(Save()), 10, 4));
  EXPECT_FALSE(BattleFactoryStreakFlags_GetFlag(BattleFactoryStreakFlags_Get(Save()), 10, 0));
}

// New challenges by kind: a cleared round goes on with the latest streak
// and trades, one not cleared starts both at 0. A single challenge at a
// streak of 21 earns the leader's 20 and its next battle is the leader's;
// a double at 21 the table's entry; eight rounds and more entry 8. A loss
// saved without a completed round clears the kind's flag.
TEST_F(FrontierFactory, NewChallengesGoOnOnlyAfterAClearedRound) {
  struct Case {
    u8 type, level;
    bool cleared;
    u16 latest, trades;
    u16 streak, bp, leader, multi;
  };
  const Case cases[] = {
      {0, 0, true, 21, 3, 21, 20, 0, 0},
      {0, 1, true, 20, 3, 20, fkit::kFactoryBPSolo[2], 1, 0},
      {1, 0, true, 21, 4, 21, fkit::kFactoryBPSolo[3], 0, 0},
      {1, 1, false, 30, 6, 0, fkit::kFactoryBPSolo[0], 0, 0},
      {2, 0, true, 70, 7, 70, fkit::kFactoryBPMulti[8], 0, 1},
  };
  FrontierScript s;
  u16 v = 0x4010;
  for (const Case &c : cases) {
    s.Cmd("InitBattleFactory", {0, c.type, c.level});
    Fn(s, 4, v++);
    Fn(s, 35, v++);
    Fn(s, 37, v++);
    Fn(s, 28, v++);
    s.Cmd("CallBattleFactoryFunction", {21, 0, 0, L0}).Cmd("FreeBattleFactory");
  }
  s.Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  for (const Case &c : cases) {
    SetCleared(c.level * 4u + c.type, c.cleared);
    SetStat(BattleFrontierStats_GetFactoryLatestStreakIdx(c.level, c.type), c.latest);
    SetStat(BattleFrontierStats_GetFactoryLatestTradeCountIndex(c.level, c.type), c.trades);
  }
  ASSERT_GT(PlayScene(nullptr), 0u);
  v = 0x4010;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << (int)c.type << " level " << (int)c.level);
    EXPECT_EQ(*Var(v++), c.streak);
    EXPECT_EQ(*Var(v++), c.bp);
    EXPECT_EQ(*Var(v++), c.leader);
    EXPECT_EQ(*Var(v++), c.multi);
    EXPECT_EQ(Stat(BattleFrontierStats_GetFactoryLatestTradeCountIndex(c.level, c.type)), c.cleared ? c.trades : 0);
    EXPECT_FALSE(BattleFactoryStreakFlags_GetFlag(BattleFactoryStreakFlags_Get(Save()), 10, c.level * 4u + c.type));
  }
}

Bytes Words(std::initializer_list<u16> words) {
  Bytes m(FACTORY_SEND_BYTES);
  size_t at = 0;
  for (u16 w : words) std::memcpy(m.data() + at, &w, 2), at += 2;
  return m;
}

void Deliver(const ftest::LinkComm &comm, int sender, int cmd, const Bytes &m) {
  const CommCmdTable &row = comm.table[cmd - 22];
  Bytes copy = m;
  if (row.recv) row.recv(sender, (int)copy.size(), copy.data(), comm.context);
}

// The child of a multi challenge sends its records and waits for its echo
// and the host's; it takes the host's trainers and opponents, whose
// creatures it then builds; a garbled message is dropped and not counted.
// The partner's value comes with the next exchange; a kind past 6 sends
// nothing and still yields. As host, the partner's trainers are ignored;
// once the record is freed, a late message is dropped.
TEST_F(FrontierFactory, TheChildTakesTheHostsChoicesOverTheLink) {
  FrontierScript s;
  s.Cmd("InitBattleFactory", {0, 2, 0}).Cmd("CallBattleFactoryFunction", {27, 0, 0, L0});
  s.Cmd("BattleFactory_SendCommMessage", {0, 0, L1}).Cmd("SetSystemVar", {0x4001, L1});
  s.Cmd("BattleFactory_WaitForCommResponses", {L1}).Cmd("SetSystemVar", {0x4002, 1});
  s.Cmd("BattleFactory_SendCommMessage", {4, 77, L1}).Cmd("BattleFactory_WaitForCommResponses", {L1});
  Fn(s, 24, 0x4003);
  Fn(s, 19, 0x4004);
  s.Cmd("CallBattleFactoryFunction", {39, 0, 0, L0});
  Fn(s, 15, 0x4005, 2);
  s.Cmd("SetVarFromValue", {L1, 9}).Cmd("BattleFactory_SendCommMessage", {7, 0, L1}).Cmd("SetSystemVar", {0x4007, L1});
  s.Cmd("BattleFactory_WaitForCommResponses", {L1}).Cmd("FreeBattleFactory").Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  comm_.netId = 1;
  ftest::gLinkComm = &comm_;
  size_t handled = 0;
  u16 trainers[14] = {}, hostTrainers[14] = {};
  u8 countAfterDrop = 0xFF, countAfterHostWait = 0xFF;
  int stage = 0;
  testing::internal::CaptureStderr();
  ASSERT_GT(PlayScene(nullptr, [&](BattleFrontierApp *f) {
              BattleFactory *r = Live(f);
              if (!r) return;
              if (stage == 0 && *Var(0x4007) == 0 && comm_.sent.size() == 2 && *Var(0x4003) == 0x77) {
                stage = 1;  // paused at the last wait: play the host
                comm_.netId = 0;
                std::memcpy(hostTrainers, r->trainerIds, sizeof hostTrainers);
                Deliver(comm_, 1, 23, Words({900, 901, 902}));
                std::memcpy(trainers, r->trainerIds, sizeof trainers);
                Deliver(comm_, 1, 26, Words({1}));
              }
              while (handled < comm_.sent.size()) {
                const auto &[cmd, bytes] = comm_.sent[handled++];
                const u8 before = r->messagesReceived;
                Deliver(comm_, 1, cmd, bytes);
                if (cmd == 22) {
                  Deliver(comm_, 0, 22, Words({0, 7, 40, 5}));
                  Deliver(comm_, 0, 25, Words({1, 2, 3, 4, 40, 40, 40, 40}));
                  countAfterDrop = r->messagesReceived;
                  Deliver(comm_, 0, 23, Words({50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63}));
                  Deliver(comm_, 0, 25, Words({1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 0, 0, 0, 1}));
                } else if (cmd == 26) {
                  countAfterHostWait = before;
                  Deliver(comm_, 0, 26, Words({0x1277}));
                }
              }
            }),
            0u);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("factory link: command 25 from 0 (60 bytes) dropped: an IV setting past 31"), std::string::npos)
      << err;
  ASSERT_EQ(comm_.sent.size(), 2u);
  EXPECT_EQ(comm_.sent[0].first, 22);
  EXPECT_EQ(comm_.sent[1].first, 26);
  EXPECT_EQ(comm_.sent[1].second, Words({77}));
  EXPECT_EQ(*Var(0x4001), 1) << "queued";
  EXPECT_EQ(*Var(0x4002), 1);
  EXPECT_EQ(countAfterDrop, 2) << "the echo and the records, not the garbled list";
  EXPECT_EQ(countAfterHostWait, 0) << "the wait cleared a count of 4";
  EXPECT_EQ(*Var(0x4003), 0x77) << "the low byte";
  EXPECT_EQ(*Var(0x4004), 5) << "the partner's rounds are larger";
  EXPECT_EQ(*Var(0x4005), 1 + 3 % 12) << "opponent 2 built from set 3";
  EXPECT_EQ(*Var(0x4007), 0) << "kind 7 is not sent";
  EXPECT_EQ(hostTrainers[0], 50) << "the child took the host's trainers";
  EXPECT_EQ(hostTrainers[13], 63);
  EXPECT_EQ(std::memcmp(trainers, hostTrainers, sizeof trainers), 0) << "the host ignores the partner's";
  testing::internal::CaptureStderr();
  Deliver(comm_, 1, 22, Words({0, 1, 2, 3}));
  const std::string late = testing::internal::GetCapturedStderr();
  EXPECT_NE(late.find("command 22 from 1 (60 bytes) dropped: no factory record is installed"), std::string::npos)
      << "the freed record is not written";
}

// The child's rentals come from the host's offer and are built in order;
// the choose screen's answer (nothing moved: option 0) gives the two
// rentals, the partner's two follow from its chosen-rentals message, and
// this game's own go out as one. The trade screen's answer swaps the
// opponent's first creature in; resting saves all four with their IVs.
// The opponents' most common type is counted over all four.
TEST_F(FrontierFactory, TheChildsRentalsTradeAndRest) {
  FrontierScript s;
  s.Cmd("InitBattleFactory", {0, 2, 1}).Cmd("CallBattleFactoryFunction", {27, 0, 0, L0});
  s.Cmd("BattleFactory_SendCommMessage", {0, 0, L1}).Cmd("BattleFactory_WaitForCommResponses", {L1});
  s.Cmd("CallBattleFactoryFunction", {40, 0, 0, L0}).Cmd("CallBattleFactoryFunction", {39, 0, 0, L0});
  Fn(s, 18, 0x4002);
  Fn(s, 17, 0x4003, 2);
  s.Cmd("WaitTime", {1, L1});
  s.Cmd("OpenBattleFactoryAppInitial").Cmd("AddSelectedRentalsToParty");
  s.Cmd("BattleFactory_SendCommMessage", {6, 0, L1}).Cmd("BattleFactory_WaitForCommResponses", {L1});
  s.Cmd("CallBattleFactoryFunction", {38, 0, 0, L0}).Cmd("BattleFactory_SetupNextOpponentsParty");
  s.Cmd("OpenBattleFactoryAppForTrade").Cmd("BattleFactory_ApplyTrade");
  Fn(s, 3, 0x4001, 1);
  s.Cmd("CallBattleFactoryFunction", {10, 0, 0, L0}).Cmd("FreeBattleFactory").Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  GameRecords_SetRecordValue(SaveData_GetGameRecords(Save()), 64, 40);
  comm_.netId = 1;
  ftest::gLinkComm = &comm_;
  size_t handled = 0;
  std::vector<u32> offered;
  u32 level = 0;
  ASSERT_GT(PlayScene(nullptr, [&](BattleFrontierApp *f) {
              BattleFactory *r = Live(f);
              if (!r) return;
              if (offered.empty() && Party_GetCurrentCount(r->playerParty) == 6) {
                for (u32 i = 0; i < 6; i++)
                  offered.push_back(Voskel_GetValue(Party_GetVoskelBySlotIndex(r->playerParty, (s32)i),
                                                    VOSKEL_VALUE_SPECIES, nullptr));
                level = Voskel_GetValue(Party_GetVoskelBySlotIndex(r->playerParty, 0), VOSKEL_VALUE_LEVEL, nullptr);
              }
              while (handled < comm_.sent.size()) {
                const auto &[cmd, bytes] = comm_.sent[handled++];
                Deliver(comm_, 1, cmd, bytes);
                if (cmd == 22) {
                  Deliver(comm_, 0, 22, Words({}));
                  Deliver(comm_, 0, 24, Words({1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
                  Deliver(comm_, 0, 25, Words({0, 12, 3, 1, 20, 20, 20, 20, 7, 8, 9, 10, 0, 0, 0, 0}));
                } else if (cmd == 28) {
                  Deliver(comm_, 0, 28, Words({7, 8, 21, 22, 0x70, 0x80, 0, 0}));
                }
              }
            }),
            0u);
  EXPECT_EQ(offered, (std::vector<u32>{2, 3, 4, 5, 6, 7})) << "the host's offer in its order";
  EXPECT_EQ(level, 100u);
  ASSERT_EQ(comm_.sent.size(), 2u);
  ASSERT_EQ(comm_.sent[1].first, 28);
  const Bytes &mine = comm_.sent[1].second;
  auto word = [&](u32 i) { return (u16)(mine[2 * i] | mine[2 * i + 1] << 8); };
  EXPECT_EQ(word(0), 1) << "option 0 chosen twice";
  EXPECT_EQ(word(1), 1);
  EXPECT_EQ(word(2), 10) << "its IV setting";
  EXPECT_EQ(word(4), 1) << "its personality";
  EXPECT_EQ(*Var(0x4001), 0) << "the trade screen's answer";
  BattleFactorySave *block = BattleFactorySave_Get(Save());
  const u32 chosen[4] = {1, 1, 7, 8}, ivs[4] = {20, 10, 21, 22};
  for (u32 j = 0; j < 4; j++) {
    SCOPED_TRACE(j);
    EXPECT_EQ(BattleFactorySave_GetMember(block, 4, j), chosen[j]);
    EXPECT_EQ(BattleFactorySave_GetMember(block, 5, j), ivs[j]);
  }
  EXPECT_EQ(BattleFactorySave_GetMember(block, 6, 2), 0x70u);
  EXPECT_EQ(BattleFactorySave_GetMember(block, 7, 2), 3u);
  // The kit's species 1 is of types 12 and 3, species 4 of type 10, the
  // others of type 0.
  EXPECT_EQ(*Var(0x4002), 3) << "sets 0 and 12 (species 1) give 12 and 3 twice each: the lower wins";
  EXPECT_EQ(*Var(0x4003), 10) << "set 3's species 4";
  EXPECT_EQ(BattleFactorySave_GetMember(block, 6, 0), 7u) << "the opponent's creature traded in";
  EXPECT_EQ(Stat(BattleFrontierStats_GetFactoryLatestTradeCountIndex(1, 2)), 1);
  EXPECT_EQ(GameRecords_GetRecordValue(SaveData_GetGameRecords(Save()), 64), 41u);
  EXPECT_TRUE(BattleFactorySave_HasSaved(block));
}

// The corridor's floor scrolls down a line a frame from its start until it
// is ended; ending it again without a task does nothing.
TEST_F(FrontierFactory, TheCorridorFloorScrollsWhileItsTaskRuns) {
  FrontierScript s;
  s.Cmd("InitBattleFactory", {0, 0, 0}).Cmd("CallBattleFactoryFunction", {31, 0, 0, L0});
  s.Cmd("WaitTime", {6, L1}).Cmd("CallBattleFactoryFunction", {32, 0, 0, L0});
  s.Cmd("CallBattleFactoryFunction", {32, 0, 0, L0}).Cmd("WaitTime", {4, L1});
  s.Cmd("FreeBattleFactory").Cmd("ExitFrontier");
  ASSERT_TRUE(Ready(kScene, s));
  std::vector<s32> offsets;
  ASSERT_GT(PlayScene(nullptr, [&](BattleFrontierApp *f) {
              if (Live(f)) offsets.push_back(Bg_GetYOffset(BattleFrontier_GetGraphics(f)->bgConfig, 2));
            }),
            0u);
  ASSERT_GE(offsets.size(), 8u);
  const s32 top = *std::max_element(offsets.begin(), offsets.end());
  EXPECT_GE(top - offsets.front(), 4) << "a line a frame while it runs";
  EXPECT_EQ(offsets.back(), top) << "still after its end";
}

}  // namespace f_frontier_factory_test

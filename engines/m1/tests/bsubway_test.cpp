// The battle facilities' trainers and teams from the kit's archives 214 and
// 215, the subway's trainer numbers, its streak and score rules and the
// facility battle's set-up.
#include <set>
#include <string>
#include <vector>

#include "creature_test.h"
#include "m1/bsubway_scr.h"
#include "m1/btl_inst.h"
#include "m1/btl_setup.h"
#include "m1/heap.h"
#include "m1/save_control.h"
#include "m1/subway_save.h"
#include "m1/trainer_battle_setup.h"

using namespace QZ_NS;

namespace m1_bsubway_test {

// Builds facility trainers and creatures straight from the archives, without a field or a script.
// Teams are drawn, so the tests compare them with what follows from the trainer and set numbers,
// or with the seed the draw hands back, rather than with fixed teams.
class FacilityTeams : public m1test::CreatureTest {
 protected:
  // The facility's own heap, as the game system makes it.
  void SetUp() override {
    // The base comes first because the new heap is a child of one that must already exist.
    // TearDown goes the other way round.
    CreatureTest::SetUp();
    ASSERT_TRUE(QJL_HeapCreateChild(1, BSUBWAY_HEAP, 0x8000));
  }
  void TearDown() override {
    QJL_HeapDelete(BSUBWAY_HEAP);
    CreatureTest::TearDown();
  }
  static u32 Species(const BtlInstVoskel &v) { return v.speciesForm & 0x7FF; }
  // The kit's species for a set number: sets 0 to 39 run through species 1 to 20 twice, 40 to 43
  // give 21 to 24 and higher ones 25. Set 21 gives 2, set 41 gives 22.
  static u32 SetSpecies(u32 s) { return s < 40 ? 1 + s % 20 : s < 44 ? 21 + (s - 40) : 25; }
};

TEST_F(FacilityTeams, ATrainerRecordAndItsTeamFromTheArchives) {
  for (u32 draw = 0; draw < 20; draw++) {
    BtlInstTrainer t;
    BtlInstSeed seed;
    const u32 n = 50 + draw;
    // False means the drawn items could be kept apart; the trainer whose items can't be gets true
    // and the fixed table.
    EXPECT_FALSE(BtlInst_MakeRomTrainerAndTeam(&t, n, 3, nullptr, nullptr, &seed, 0));
    EXPECT_EQ(t.id, n + 1);
    EXPECT_EQ(t.trainerClass, 1 + n % 7);
    EXPECT_EQ(t.intro[0], 0xFFFF);
    EXPECT_EQ(t.intro[1], n * 3);
    // Trainer 57 is called "T 57": four characters, with the end mark 0xFFFF as the fifth.
    const std::u16string name(reinterpret_cast<const char16_t *>(t.name), 4);
    EXPECT_EQ(name, u"T " + std::u16string(1, char16_t(u'0' + n / 10)) + std::u16string(1, char16_t(u'0' + n % 10)));
    EXPECT_EQ(t.name[4], 0xFFFF);
    std::set<u32> species;
    for (u32 i = 0; i < 3; i++) {
      const BtlInstVoskel &v = t.members[i];
      species.insert(Species(v));
      // The factor has a 1 at bits 0, 5, 10, 15, 20 and 25, so the product holds a 6 in each of
      // six five-bit values.
      EXPECT_EQ(v.ivs, 6u * 0x02108421u) << "every value 6 for trainers 50-69";
      EXPECT_EQ(v.trainerId, seed.trainerId);
      EXPECT_EQ(v.nickname[QZ_NS::VSK_NAME_CHARS - 1], 0xFFFF);
    }
    EXPECT_EQ(species.size(), 3u) << "no species twice";
    EXPECT_EQ(t.members[3].speciesForm, 0) << "a fourth record stays clear";
    // The seed rebuilds creatures 0 and 1.
    for (u32 i = 0; i < 2; i++) {
      EXPECT_EQ(seed.personality[i], t.members[i].personality);
      // The seed keeps the set number, not the species, so it is turned into one before comparing.
      EXPECT_EQ(SetSpecies(seed.sets[i]), Species(t.members[i]));
      EXPECT_EQ(seed.natures[i], t.members[i].nature);
    }
  }
}

// Set by set: friendship, effort values and the held item.
TEST_F(FacilityTeams, SetsGiveFriendshipEffortAndItems) {
  struct Case {
    u32 set;
    u32 friendship;
    u8 effort[6];
    u32 item;
  } cases[] = {
      {4, 255, {170, 170, 170, 0, 0, 0}, 0},        // three stats
      {5, 0, {255, 0, 0, 0, 0, 0}, 105},            // move 218; one stat caps at 255
      {6, 255, {85, 85, 85, 85, 85, 85}, 106},      // all six
      {3, 255, {0, 0, 0, 0, 0, 0}, 103},            // no flag gives nothing
  };
  for (const Case &c : cases) {
    BtlInstVoskel v;
    // After the set number come the trainer id, the personality and the value shared by all six
    // ivs.
    BtlInst_MakeRomVoskel(&v, c.set, 0x12345678, 0x1001, 9, 0, FALSE, 0);
    EXPECT_EQ(v.friendship, c.friendship) << c.set;
    // 510 points are split among the flagged stats: 510 / 3 = 170 and 510 / 6 = 85. A single stat
    // would get all 510 and is held at 255.
    for (u32 e = 0; e < 6; e++) EXPECT_EQ(v.effort[e], c.effort[e]) << c.set << " " << e;
    EXPECT_EQ(v.item, c.item) << c.set;
    EXPECT_EQ(v.personality, 0x1001u);
    EXPECT_EQ(v.nature, c.set % 25);
  }
  // Species 2's second ability goes with an odd personality.
  BtlInstVoskel v;
  BtlInst_MakeRomVoskel(&v, 1, 7, 0x1001, 9, 0, FALSE, 0);
  EXPECT_EQ(v.ability, 11);
  BtlInst_MakeRomVoskel(&v, 1, 7, 0x1000, 9, 0, FALSE, 0);
  EXPECT_EQ(v.ability, 10);
  EXPECT_EQ(BtlInst_GetTrainerClassObjCode(7), 107u);
  // Class 99 answers 10, not the 199 that the pattern of class 7 would suggest.
  EXPECT_EQ(BtlInst_GetTrainerClassObjCode(99), 10u);
}

TEST_F(FacilityTeams, ItemsThatCantBeKeptApartComeFromTheFixedTable) {
  BtlInstTrainer t;
  EXPECT_TRUE(BtlInst_MakeRomTrainerAndTeam(&t, m1kit::kSameItemTrainer, 3, nullptr, nullptr, nullptr, 0));
  std::set<u32> species;
  for (u32 i = 0; i < 3; i++) {
    EXPECT_EQ(t.members[i].item, m1kit::kFixedItems[i]) << i;
    species.insert(Species(t.members[i]));
  }
  EXPECT_EQ(species.size(), 3u);
  // A list of one species still ends, keeping what it drew.
  EXPECT_FALSE(BtlInst_MakeRomTrainerAndTeam(&t, m1kit::kOneSpeciesTrainer, 3, nullptr, nullptr, nullptr, 0));
  // Three different species can't come from this trainer's list, so the draw has to give up at
  // some point and accept a repeat instead of looping forever.
  EXPECT_EQ(Species(t.members[2]), 25u);
  // Avoided species and items never come.
  for (u32 draw = 0; draw < 10; draw++) {
    // Trainer 7's sets 21, 28 and 35 stand for species 2, 9 and 16. One draw could miss them by
    // luck, hence the ten rounds.
    const u16 avoidSpecies[3] = {1 + 21 % 20, 1 + 28 % 20, 1 + 35 % 20};  // trainer 7's first three
    BtlInst_MakeRomTrainerAndTeam(&t, 7, 3, avoidSpecies, nullptr, nullptr, 0);
    for (u32 i = 0; i < 3; i++)
      for (u16 s : avoidSpecies) EXPECT_NE(Species(t.members[i]), s);
  }
}

TEST_F(FacilityTeams, TheBattleCreatureIsBuiltFromItsRecordAtLevelFifty) {
  BtlInstVoskel r;
  // Set 6 fixes much of what is read back: species 7, item 106, nature 6 and 85 effort points in
  // every stat.
  BtlInst_MakeRomVoskel(&r, 6, 0x00C0FFEE, 0x2000, 31, 0, FALSE, 0);
  // In binary this is 00 01 10 11, two bits a move with the first move in the lowest pair.
  r.ppUps = 0x1B;  // 3, 2, 1, 0
  PartyVsk c;
  genSubwayBtlInstituteVosk(&r, &c);
  EXPECT_EQ(Get(&c, 5), 7u);
  EXPECT_EQ(Get(&c, 158), 50u);
  EXPECT_EQ(Get(&c, 6), 106u);
  EXPECT_EQ(Get(&c, 7), 0x00C0FFEEu);
  EXPECT_EQ(Get(&c, 0), 0x2000u);
  EXPECT_EQ(Get(&c, 54), 7u);
  EXPECT_EQ(Get(&c, 55), 33u);
  // The first two moves carry 3 and 2 PP ups. Params 58 and 66 onwards must agree for each move,
  // so the creature starts with its PP full after the ups are counted.
  for (u32 m = 0; m < 2; m++) {
    EXPECT_EQ(Get(&c, 62 + m), 3 - m);
    EXPECT_EQ(Get(&c, 58 + m), Get(&c, 66 + m));
  }
  for (u32 e = 0; e < 6; e++) EXPECT_EQ(Get(&c, 13 + e), 85u);
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(Get(&c, 70 + i), 31u);
  EXPECT_EQ(Get(&c, 112), 6u);
  EXPECT_EQ(Nickname(&c).size() > 0, true);
}

// ---------------------------------------------------------------- numbers

class SubwayRules : public m1test::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // The clearing has to come before the pointers are set, or it would wipe them.
    std::memset(&w_, 0, sizeof w_);
    BSubwayPlayData_Init(&play_);
    BSubwayScoreData_Init(&score_);
    w_.playData = &play_;
    w_.scoreData = &score_;
    w_.gameData = gd_;
    w_.heapId = 0;
  }
  BSubwayScrWork w_;
  BSubwayPlayData play_;
  BSubwayScoreData score_;
};

TEST_F(SubwayRules, LeadersAndRangesBySetAndStage) {
  for (int round = 0; round < 30; round++) {
    // The arguments are the completed sets, the battle's index in the set, the mode and whether
    // the second opponent is wanted. The leader waits in the seventh battle, index 6, after two
    // sets on the normal lines and after six on the super ones.
    EXPECT_EQ(BsubwayScr_DrawTrainerNo(&w_, 2, 6, 0, FALSE), 306u);
    EXPECT_EQ(BsubwayScr_DrawTrainerNo(&w_, 6, 6, 5, FALSE), 307u);
    EXPECT_EQ(BsubwayScr_DrawTrainerNo(&w_, 2, 6, 1, FALSE), 308u);
    EXPECT_EQ(BsubwayScr_DrawTrainerNo(&w_, 2, 6, 3, FALSE), 311u);
    EXPECT_EQ(BsubwayScr_DrawTrainerNo(&w_, 2, 6, 3, TRUE), 310u);
    EXPECT_EQ(BsubwayScr_DrawTrainerNo(&w_, 6, 6, 8, FALSE), 313u);
    EXPECT_EQ(BsubwayScr_DrawTrainerNo(&w_, 3, 0, 0, FALSE), 0u);
    // Before the leader's set, the seventh battle is drawn from a range of its own for each stage,
    // so just the bounds can be checked.
    for (u32 stage = 0; stage < 2; stage++) {
      const u32 n = BsubwayScr_DrawTrainerNo(&w_, stage, 6, 0, FALSE);
      EXPECT_GE(n, m1kit::kNormalLastRanges[stage][0]);
      EXPECT_LE(n, m1kit::kNormalLastRanges[stage][1]);
    }
    const u32 super = BsubwayScr_DrawTrainerNo(&w_, 3, 6, 6, FALSE);
    EXPECT_GE(super, m1kit::kSuperLastRanges[3][0]);
    EXPECT_LE(super, m1kit::kSuperLastRanges[3][1]);
  }
}

TEST_F(SubwayRules, ASetOfNumbersNeverRepeats) {
  struct Case {
    u32 mode, winCount, first, last;
  } cases[] = {{5, 28, 200, 299}, {5, 42, 200, 299}, {0, 0, 0, 69}, {0, 7, 20, 79}};
  for (const Case &c : cases) {
    w_.mode = (u8)c.mode;
    w_.winCount = (u16)c.winCount;
    for (int round = 0; round < 20; round++) {
      BsubwayScr_DrawTrainerNos(&w_);
      // A std::set drops duplicates, so seven entries prove seven different numbers.
      std::set<s16> seen(w_.trainerNos, w_.trainerNos + 7);
      EXPECT_EQ(seen.size(), 7u);
      // 42 wins are six full sets, so the seventh battle is the leader's. His number 307 lies
      // outside the 200 to 299 of the case and is checked apart.
      const bool leader = c.mode == 5 && c.winCount / 7 == 6;
      for (u32 i = 0; i < 7; i++) {
        if (leader && i == 6) {
          EXPECT_EQ(w_.trainerNos[i], 307);
          continue;
        }
        EXPECT_GE(w_.trainerNos[i], (s16)c.first);
        EXPECT_LE(w_.trainerNos[i], (s16)c.last);
      }
    }
  }
  // A multi line draws fourteen: the pair of the leader battle.
  w_.mode = 2;
  // 14 wins are two full sets, the leader's set on a normal line. With two numbers a battle, the
  // seventh battle uses places 12 and 13.
  w_.winCount = 14;
  BsubwayScr_DrawTrainerNos(&w_);
  EXPECT_EQ(w_.trainerNos[12], 311);
  EXPECT_EQ(w_.trainerNos[13], 310);
}

// ---------------------------------------------------------------- scores

TEST_F(SubwayRules, StreaksPointsAndRanks) {
  // Two sets and four wins make 2 * 7 + 4 = 18. The next call would need 70000, which doesn't fit
  // a u16, so the count is held at 0xFFFF and a further win must not wrap it to 0.
  BsubwayScr_SetWinCountFromRound(&w_, 2, 4);
  EXPECT_EQ(BsubwayScr_GetWinCount(&w_), 18u);
  BsubwayScr_SetWinCountFromRound(&w_, 10000, 0);
  EXPECT_EQ(BsubwayScr_GetWinCount(&w_), 0xFFFFu);
  BsubwayScr_IncWinCount(&w_);
  EXPECT_EQ(BsubwayScr_GetWinCount(&w_), 0xFFFFu);

  // Battle points: mode row by stage, row 0 column 0 is 0 and gives 1.
  struct Points {
    u32 mode, stageRecord, flat, rankCheck, rank, amount;
  } points[] = {
      {0, 2, 0, 0, 1, 1},    // one completed stage: column 0 of row 0
      {0, 4, 0, 0, 1, 2},    // three: column 2
      {1, 30, 0, 0, 1, 29},  // row 2, clamped to column 9
      {5, 3, 0, 0, 1, 11},   // row 1 column 1
      {0, 3, 1, 0, 1, 10},   // a flat amount
      {7, 3, 2, 0, 1, 30},   // a flat amount in a super mode
      {4, 0, 0, 1, 7, 67},   // online: row 6 at the rank itself
      {4, 0, 0, 0, 7, 5},    // online without the rank check
  };
  for (const Points &p : points) {
    // Fresh score data puts the points back to 0, so the total after the call equals the amount of
    // this case alone.
    BSubwayScoreData_Init(&score_);
    w_.mode = (u8)p.mode;
    score_.stage[p.mode] = (u16)p.stageRecord;
    score_.wifiRank = (u8)p.rank;
    // The choice of a flat amount sits above bit 0 of the state: 1 pays 10 and 2 pays 30, whatever
    // the stage.
    w_.state = (u16)(p.flat << 1);
    const u8 check = (u8)p.rankCheck;
    BSubwayPlayData_SetData(&play_, BSWPLAY_RANK_CHECK, &check);
    EXPECT_EQ(BsubwayScr_AddBattlePoints(&w_), p.amount) << p.mode << " " << p.stageRecord;
    EXPECT_EQ(score_.battlePoints, p.amount);
  }
  score_.battlePoints = 9998;
  w_.state = 2;
  BsubwayScr_AddBattlePoints(&w_);
  EXPECT_EQ(score_.battlePoints, 9999);

  // The online rank: promotions stop at 10, losses at 1; rank r falls
  // after r losses in a row (the kit's limit of rank r is r + 1, by r - 1).
  BSubwayScoreData_Init(&score_);
  EXPECT_EQ(BsubwayScr_UpdateStageRank(&score_, nullptr, 4), 0u);
  EXPECT_EQ(score_.wifiRank, 1);
  // Code 3 reports a win and code 4 a loss. Twelve wins from rank 1 would reach 13, so the limit
  // of 10 is met on the way.
  for (int i = 0; i < 12; i++) BsubwayScr_UpdateStageRank(&score_, nullptr, 3);
  EXPECT_EQ(score_.wifiRank, 10);
  EXPECT_EQ(BsubwayScr_UpdateStageRank(&score_, nullptr, 3), 0u);
  u32 losses = 0;
  while (BsubwayScr_UpdateStageRank(&score_, nullptr, 4) == 0) losses++;
  // At rank 10 ten losses answer 0 and the eleventh brings the fall. The loop ends on that one
  // without counting it, hence the + 1.
  EXPECT_EQ(losses + 1, 11u);
  EXPECT_EQ(score_.wifiRank, 9);
  EXPECT_EQ(score_.wifiLoseCount, 0);
  EXPECT_EQ(BsubwayScr_UpdateStageRank(&score_, nullptr, 0), 9u);
  EXPECT_EQ(BsubwayScr_UpdateStageRank(&score_, nullptr, 1), 0u);
}

TEST_F(SubwayRules, MembersAndTheRecordedTeams) {
  auto *party = (VoskParty *)GameData_GetParty(gd_);
  VoskParty_InitCore(party, PARTY_SLOTS);
  for (u32 s : {1u, 2u, 29u}) {
    PartyVsk c = Make(s, 20);
    VoskParty_SetParam(&c, 6, 100 + s);
    VoskParty_AddVsk(party, &c);
  }
  w_.memberCount = 3;
  // Entries count from 1, so 3 picks position 2 and 1 picks position 0. The party has no seventh
  // creature.
  const u8 picked[6] = {3, 7, 1, 0, 0, 0};
  std::memcpy(w_.selection, picked, sizeof picked);
  EXPECT_EQ(BsubwayScr_SetSelectedMembers(&w_), 1u);
  EXPECT_EQ(w_.memberPos[0], 2);
  EXPECT_EQ(w_.memberPos[1], 0) << "an entry of 7 is the first creature";
  EXPECT_EQ(w_.memberSpecies[0], 29);
  EXPECT_EQ(w_.memberItems[2], 101);
  for (u16 exit : {7, 8}) {
    // With these two exits the same selection is answered with 0 instead of 1.
    w_.selectionExit = exit;
    EXPECT_EQ(BsubwayScr_SetSelectedMembers(&w_), 0u);
  }
  // Only the single and online modes record their team.
  u8 before[2][BSUBWAY_TEAM_SIZE];
  std::memcpy(before, score_.teams, sizeof before);
  for (u8 mode : {1, 2, 3, 5, 6, 7, 8}) {
    w_.mode = mode;
    BsubwayScr_SaveRecordParty(&w_);
  }
  EXPECT_EQ(std::memcmp(before, score_.teams, sizeof before), 0);
  w_.mode = 0;
  BsubwayScr_SaveRecordParty(&w_);
  const auto *team = (const BtlInstVoskel *)score_.teams[0];
  // The record follows the order of selection, not of the party: species 29 was chosen first
  // though it stands third.
  EXPECT_EQ(team[0].speciesForm, 29);
  EXPECT_EQ(team[0].item, 129);
  EXPECT_EQ(team[0].trainerId, 0x00010002u);
  EXPECT_EQ(team[1].speciesForm, 1);
  EXPECT_EQ(std::memcmp(before[1], score_.teams[1], BSUBWAY_TEAM_SIZE), 0);
  w_.mode = 4;
  BsubwayScr_SaveRecordParty(&w_);
  EXPECT_EQ(((const BtlInstVoskel *)score_.teams[1])[0].speciesForm, 29);
  EXPECT_EQ(BSubwayPlayData_GetRound(&play_), 1u);
  // A loss keeps the streak as the best and ends the stage.
  w_.mode = 0;
  // The loss stores 12 as streak and best and puts the stage back from 2 to 0. The cleared set
  // after it has 7 wins, which leaves the best at 12 and moves the stage to 1.
  w_.winCount = 12;
  score_.stage[0] = 2;
  BsubwayScr_SetLoseScore(&w_);
  EXPECT_EQ(score_.streak[0], 12);
  EXPECT_EQ(score_.bestStreak[0], 12);
  EXPECT_EQ(score_.stage[0], 0);
  w_.winCount = 7;
  BsubwayScr_SetClearScore(&w_);
  EXPECT_EQ(score_.bestStreak[0], 12);
  EXPECT_EQ(score_.stage[0], 1);
}

}  // namespace m1_bsubway_test

namespace m1_bsubway_test {

// The link's receipts on one machine (the parent, net id 0): each message
// is counted, the peer's applied.
TEST_F(SubwayRules, TheLinksReceiptsAndWaits) {
  // Builds a message of full size from halves, low byte first, with zeros behind them. The size
  // matters because shorter payloads are dropped.
  const auto half = [](std::vector<u16> v) {
    std::vector<u8> b(BSUBWAY_SEND_SIZE, 0);
    for (size_t i = 0; i < v.size(); i++) b[2 * i] = (u8)v[i], b[2 * i + 1] = (u8)(v[i] >> 8);
    return b;
  };
  // The value has bit 0 set if the partner also brings the first own species and bit 1 for the
  // second: 25 and 4 against 4 and 25 give 3, against 4 and 8 give 2.
  struct Case {
    u16 own0, own1, peer0, peer1, value;
  } members[] = {{25, 4, 25, 7, 1}, {25, 4, 9, 25, 1}, {25, 4, 4, 8, 2}, {25, 4, 4, 25, 3}, {25, 4, 5, 6, 0}};
  for (const Case &c : members) {
    w_.memberSpecies[0] = c.own0, w_.memberSpecies[1] = c.own1;
    const std::vector<u8> own = half({0, c.own0, c.own1, 1}), peer = half({1, c.peer0, c.peer1, 3});
    BSubwayComm_RecvMembers(0, BSUBWAY_SEND_SIZE, own.data(), &w_, nullptr);
    BSubwayComm_RecvMembers(1, BSUBWAY_SEND_SIZE, peer.data(), &w_, nullptr);
    // Starts at a value none of the cases expects, so a check that leaves it unwritten fails.
    u16 out = 0xFFFF;
    BSubwayComm_SetRecvMode(&w_, 0);
    EXPECT_TRUE(BSubwayComm_CheckRecv(&w_, &out));
    EXPECT_EQ(out, c.value) << c.peer0 << " " << c.peer1;
    EXPECT_EQ(w_.partnerStage, 3);
    EXPECT_EQ(w_.partnerGender, 1);
    EXPECT_EQ(BSubwayWork_PartnerIndex(&w_), 6u);
  }
  // Mode 1 ends on one message, modes 0 and 2 wait for both.
  for (u32 mode : {0u, 1u, 2u}) {
    BSubwayComm_SetRecvMode(&w_, mode);
    BSubwayComm_RecvCommand5(1, BSUBWAY_SEND_SIZE, half({77}).data(), &w_, nullptr);
    u16 out = 0;
    EXPECT_EQ(BSubwayComm_CheckRecv(&w_, &out), mode == 1) << mode;
    BSubwayComm_RecvCommand5(0, BSUBWAY_SEND_SIZE, half({5}).data(), &w_, nullptr);
    if (mode != 1) {
      EXPECT_TRUE(BSubwayComm_CheckRecv(&w_, &out));
    }
    EXPECT_EQ(out, 77) << "the own message counts but doesn't apply";
    // In mode 1 the own message arrives after the wait is already over, so the count is cleared by
    // hand before the next mode.
    w_.recvCount = 0;
  }
  // The parent keeps its numbers; a short payload is dropped uncounted.
  for (u32 i = 0; i < BSUBWAY_TRAINER_NOS; i++) w_.trainerNos[i] = (s16)i;
  std::vector<u8> theirs = half({300, 301, 302});
  BSubwayComm_RecvTrainers(1, BSUBWAY_SEND_SIZE, theirs.data(), &w_, nullptr);
  EXPECT_EQ(w_.trainerNos[0], 0);
  EXPECT_EQ(w_.recvCount, 1);
  testing::internal::CaptureStderr();
  BSubwayComm_RecvTrainers(1, 10, theirs.data(), &w_, nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("a trainers message of 10 bytes is dropped"), std::string::npos);
  EXPECT_EQ(w_.recvCount, 1);
  // Retire: this machine's bit or the partner's value.
  w_.recvCount = 0;
  // Sending a 1 sets this machine's retire bit. The peer's 0 then still gives 1; after the bit is
  // cleared by sending 0, the same message gives 0.
  BSubwayComm_SetSendData(&w_, 2, 1);
  EXPECT_EQ(w_.sendCommand, 0x2C02);
  EXPECT_TRUE(w_.state & BSWSTATE_RETIRE);
  BSubwayComm_RecvRetire(1, BSUBWAY_SEND_SIZE, half({0}).data(), &w_, nullptr);
  EXPECT_EQ(w_.recvValue, 1);
  BSubwayComm_SetSendData(&w_, 2, 0);
  BSubwayComm_RecvRetire(1, BSUBWAY_SEND_SIZE, half({0}).data(), &w_, nullptr);
  EXPECT_EQ(w_.recvValue, 0);
  // Both sides name mode 3, and the receipt answers 1.
  w_.mode = 3;
  BSubwayComm_RecvPlayMode(1, BSUBWAY_SEND_SIZE, half({3}).data(), &w_, nullptr);
  EXPECT_EQ(w_.recvValue, 1);
  // A kind past the end is held at 8, so the command is 0x2C08 rather than 0x2C09.
  BSubwayComm_SetSendData(&w_, 9, 0);
  EXPECT_EQ(w_.sendCommand, 0x2C08);
  EXPECT_TRUE(BSubwayComm_Send(&w_)) << "kind 8 and above send nothing";
}

}  // namespace m1_bsubway_test

namespace m1_bsubway_test {

// A partner drawn for the set, its seed kept in the play data, rebuilt as a
// resumed ride rebuilds it: the same two creatures.
TEST_F(SubwayRules, APartnerRebuiltFromItsSeed) {
  // This fixture makes no facility heap, so the test creates the one its partners are built in and
  // deletes it at the end.
  ASSERT_TRUE(QJL_HeapCreateChild(1, BSUBWAY_HEAP, 0x8000));
  w_.heapId = BSUBWAY_HEAP;
  w_.mode = 2;
  w_.memberCount = 2;
  // One member is enough to show the avoiding: species 5 with item 105 may not turn up on any
  // partner.
  w_.memberSpecies[0] = 5, w_.memberItems[0] = 105;
  BsubwayScr_CreatePartners(&w_, TRUE);
  for (u32 i = 0; i < BSUBWAY_PARTNERS; i++) {
    EXPECT_EQ(w_.partners[i].id, 303 + i + 1) << i;
    for (u32 m = 0; m < 2; m++) {
      EXPECT_NE(w_.partners[i].members[m].speciesForm & 0x7FF, 5) << "the player's species is avoided";
      EXPECT_NE(w_.partners[i].members[m].item, 105) << "and its item";
    }
  }
  // Chooses partner 1 in the state's partner bits. Saving then keeps that index and the partner's
  // seed, not the creatures themselves.
  w_.state = 1 << BSWSTATE_PARTNER_SHIFT;
  BsubwayScr_SaveRestPlayData(&w_);
  EXPECT_EQ(BSubwayPlayData_GetData(&play_, BSWPLAY_PARTNER_INDEX, nullptr), 1u);
  BtlInstSeed seed;
  BSubwayPlayData_GetData(&play_, BSWPLAY_PARTNER_SEED, &seed);
  BtlInstTrainer rebuilt;
  // Partner 1 is trainer 304, so its record has id 305. Handing in the saved seed makes the call
  // repeat the earlier draw instead of making a new one.
  BsubwayScr_CreatePartnerVrens(&w_, &rebuilt, 304, w_.partnerFixed[1], &seed, BSUBWAY_HEAP);
  EXPECT_EQ(rebuilt.id, 305u);
  for (u32 m = 0; m < 2; m++) {
    const BtlInstVoskel &a = w_.partners[1].members[m], &b = rebuilt.members[m];
    EXPECT_EQ(a.speciesForm, b.speciesForm) << m;
    EXPECT_EQ(a.personality, b.personality) << m;
    EXPECT_EQ(a.trainerId, b.trainerId) << m;
    EXPECT_EQ(a.item, b.item) << m;
    EXPECT_EQ(b.ivs, 31u * 0x02108421u) << "partners from 220 on take 31";
  }
  // A saved trainer number past the archive builds trainer 0.
  w_.mode = 0;
  w_.memberCount = 3;
  // Mode 0 takes its first opponent from this place. Trainer 0 steps in for the impossible number,
  // and its record has id 1.
  w_.trainerNos[0] = 5000;
  BsubwayScr_CreateRoundTrainers(&w_);
  EXPECT_EQ(w_.opponents[0].id, 1u);
  QJL_HeapDelete(BSUBWAY_HEAP);
}

}  // namespace m1_bsubway_test

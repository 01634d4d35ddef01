// The subway's challenge work over a running game: new and resumed rides,
// their streak and stage bookkeeping, rewards and the online rank.
#include "m2/bsubway_scr.h"

#include <cstring>

#include "m2/battle_box.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec.h"
#include "m2/btl_setup.h"
#include "m2/event_irc.h"
#include "m2/event_wifi.h"
#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/game_data.h"
#include "m2/iss.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/scr_plugin.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/zone_data.h"

#include "game_system_fixture.h"
#include "scrcmd_fix.h"
#include "shared_fakes.h"

namespace {
using namespace QZ_NS;

// Runs the subway's challenge work over a live game system, first through its own functions and
// then through the script commands that reach it by sub-command number. The cases write the play
// and score blocks of the save directly, create a ride that reads them, and check the ride and the
// blocks afterwards. Game data holds one ride at a time, so a case that makes several deletes each
// before the next, and teardown deletes the last. The later fixtures build on the first: one draws
// a stage's trainers, the other adds a script machine for the commands.
bool OverlayLoaded(s32 id) {
  const u32 region = QJL_OvlGetMemoryRegion(id);
  const QJL_OvlSlot *slots = QJL_OvlGetList(region);
  // A region without a list ends the loop at once. The id alone is not enough, as the slot must
  // also be marked loaded.
  for (u32 i = 0; slots && i < QJL_OvlGetListCount(region); i++)
    if (slots[i].id == id && slots[i].loaded) return true;
  return false;
}

class SubwayWork : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    gd_ = GSYS_GetGameData(&sys_);
    SaveControl *save = GameData_GetSaveControl(gd_);
    // Both pointers lead into the save itself, so what a case writes through them is what the next
    // ride reads. They are not freed here.
    play_ = (BSubwayPlayData *)SaveControl_GetBlockPtr(save, 56);
    score_ = (BSubwayScoreData *)SaveControl_GetBlockPtr(save, 57);
    VoskParty *party = GameData_GetParty(gd_);
    // The cases below count on this order: slot 0 holds 1, slot 1 holds 4, slot 2 holds 7 and slot
    // 3 holds 25.
    for (u16 species : {1, 4, 7, 25}) {
      PartyVsk *c = VoskParty_NewVsk(species, 30, 1, 0, 0, 0);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
  }
  void TearDown() override {
    // The ride goes before the game it belongs to. A case that has already deleted its ride passes
    // null here.
    BsubwayScr_DeleteWork(&sys_, (BSubwayScrWork *)GameData_GetBSubwayScrWork(gd_));
    CreatureGameSystemTest::TearDown();
  }
  // With resume set, the line comes from the saved play data and the mode given here has no
  // effect.
  BSubwayScrWork *Create(u32 resume, u32 mode) { return BsubwayScr_CreateWork(&sys_, resume, mode); }
  // The counter is one more than the stage: 0 means the line has no stage, 1 is stage 0 and 3 is
  // stage 2.
  void SetStageCounter(u32 mode, u16 counter) { score_->stage[mode] = counter; }
  GameData *gd_ = nullptr;
  BSubwayPlayData *play_ = nullptr;
  BSubwayScoreData *score_ = nullptr;
};

TEST_F(SubwayWork, ANewRideStartsFromTheSavedStreakOnlyWhenItsLineHasAStage) {
  score_->streak[1] = 12;
  score_->streak[0] = 40;
  SetStageCounter(1, 2);
  play_->round = 5;
  BSubwayScrWork *w = Create(0, 1);
  ASSERT_EQ(GameData_GetBSubwayScrWork(gd_), w);
  EXPECT_EQ(w->check, 0x12345678u);
  EXPECT_EQ(w->memberNum, 4);
  EXPECT_EQ(w->winCount, 12);
  EXPECT_EQ(BSubwayPlayData_GetData(play_, BSWPLAY_MODE, nullptr), 1u);
  EXPECT_EQ(play_->round, 0);
  // 255 marks a member not chosen yet, as -1 marks a trainer not drawn yet.
  for (u8 p : w->memberPos) EXPECT_EQ(p, 255);
  for (s16 n : w->trainerNos) EXPECT_EQ(n, -1);
  BsubwayScr_DeleteWork(&sys_, w);
  EXPECT_EQ(GameData_GetBSubwayScrWork(gd_), nullptr);

  w = Create(0, 0);
  EXPECT_EQ(w->winCount, 0) << "a line without a stage keeps no streak";
  EXPECT_EQ(w->memberNum, 3);
}

TEST_F(SubwayWork, AResumedRideRebuildsItsWinsFromStageAndRound) {
  const u8 mode = 5, members[4] = {2, 0, 1, 255};
  s16 trainers[14];
  for (int i = 0; i < 14; i++) trainers[i] = (s16)(100 + i);
  BSubwayPlayData_SetData(play_, BSWPLAY_MODE, &mode);
  BSubwayPlayData_SetData(play_, BSWPLAY_MEMBERS, members);
  BSubwayPlayData_SetData(play_, BSWPLAY_OPPONENTS, trainers);
  BSubwayPlayData_SetSaveFlag(play_, TRUE);
  play_->round = 3;
  // Counter 3 is stage 2, so with round 3 the wins are 2 * 7 + 3 = 17.
  SetStageCounter(5, 3);
  BSubwayScrWork *w = Create(1, 0);
  EXPECT_EQ(w->mode, 5);
  EXPECT_EQ(w->winCount, 17);
  EXPECT_EQ(w->memberPos[0], 2);
  EXPECT_EQ(w->trainerNos[13], 113);
  EXPECT_FALSE(BSubwayPlayData_GetSaveFlag(play_)) << "the save flag drops once the ride is back";

  BsubwayScr_SetWinCountFromRound(w, 0x2492, 4);  // 65,538 wins
  // The count stops at the top of its 16 bits; cut off instead, 65,538 would come back as 2.
  EXPECT_EQ(w->winCount, 0xFFFF);
  BsubwayScr_IncWinCount(w);
  EXPECT_EQ(w->winCount, 0xFFFF);
  // A stage is seven wins long, so 17 / 7 gives 2.
  EXPECT_EQ(BsubwayScr_GetStageNo(17), 2u);
}

TEST_F(SubwayWork, ASavedPartnerRideBringsItsPartnerBack) {
  const u8 mode = 7, index = 2, relaxed = 1;
  u8 summary[20];
  // Each byte differs from the others, so a value built below shows which offsets it was read
  // from.
  for (int i = 0; i < 20; i++) summary[i] = (u8)(i + 1);
  BSubwayPlayData_SetData(play_, BSWPLAY_MODE, &mode);
  BSubwayPlayData_SetData(play_, BSWPLAY_PARTNER_INDEX, &index);
  BSubwayPlayData_SetData(play_, BSWPLAY_PARTNER_DATA, summary);
  BSubwayPlayData_SetData(play_, BSWPLAY_PARTNER, &relaxed);
  BSubwayScrWork *w = Create(1, 0);
  // The partner's index sits in bits 5 to 7 of the flags.
  EXPECT_EQ((w->flags >> 5) & 7, 2);
  EXPECT_EQ(std::memcmp(w->partnerSummaries[2], summary, 20), 0);
  const u32 base = w->playerSex == 0 ? 303 : 300;
  EXPECT_EQ(w->partners[2].id, base + 2 + 1) << "the facility's trainer ids count from 1";
  for (const BtlInstVoskel &v : {w->partners[2].members[0], w->partners[2].members[1]}) {
    // The first four bytes, 1 to 4, read low byte first. Both members share this id.
    EXPECT_EQ(v.trainerId, 0x04030201u);
    EXPECT_EQ(v.ivs & 31, 31u) << "partners are the strongest trainers";
  }
  // Each member has its own two bytes: offsets 8 and 9 hold 9 and 10 for the first, offsets 10 and
  // 11 hold 11 and 12 for the second.
  EXPECT_EQ(w->partners[2].members[0].pid, 0x0A09u);
  EXPECT_EQ(w->partners[2].members[1].pid, 0x0C0Bu);
}

TEST_F(SubwayWork, TheLinkedMultiLinesFollowTheirPartnerLines) {
  struct Case {
    u8 from, to;
  } cases[] = {{2, 3}, {7, 8}, {0, 0}, {5, 0}, {3, 0}};
  score_->streak[8] = 9;
  SetStageCounter(8, 1);
  for (const Case &c : cases) {
    BSubwayScrWork *w = Create(0, c.from);
    // A leftover that must not survive the change of line.
    w->winCount = 77;
    BsubwayScr_ChangeCommMultiMode(w);
    EXPECT_EQ(w->mode, c.to) << (int)c.from;
    EXPECT_EQ(BSubwayPlayData_GetData(play_, BSWPLAY_MODE, nullptr), c.to);
    EXPECT_EQ(w->winCount, c.to == 8 ? 9 : 0) << (int)c.from;
    BsubwayScr_DeleteWork(&sys_, w);
  }
}

TEST_F(SubwayWork, RewardsComeFromTheLinesRowAndNeverGiveNothing) {
  // The column is the counter less 2, held within the row: counter 4 reads column 2, counter 1
  // reads column 0 and counter 30 the last. A table value of 0 is raised to 1 point. An override
  // of 1 or 2 replaces the table with a fixed reward.
  struct Case {
    u8 mode;
    u16 stageCounter;
    u16 override;
    u8 wifiChallenge, rank;
    u32 points;
  } cases[] = {
      {0, 3, 0, 0, 1, 1},    // row 0 column 1 holds 0
      {0, 1, 0, 0, 1, 1},    // the first stage reads column 0
      {1, 4, 0, 0, 1, 23},   // row 2, column 2
      {6, 30, 0, 0, 1, 40},  // row 3, the last column
      {5, 4, 1, 0, 1, 30},   // fixed on a super line
      {1, 4, 2, 0, 1, 10},   // fixed on a normal line
      {4, 0, 0, 1, 10, 70},  // online: row 6 at rank 10 read as 9
      {4, 0, 0, 1, 3, 64},
      {4, 0, 0, 0, 3, 5},  // not an online challenge
  };
  for (const Case &c : cases) {
    // Nine short of the 9999 limit, so a reward of 1 or 5 is added in full while 10 or more is cut
    // off.
    score_->battlePoints = 9990;
    score_->wifiRank = c.rank;
    SetStageCounter(c.mode, c.stageCounter);
    BSubwayScrWork *w = Create(0, c.mode);
    BSubwayPlayData_SetData(play_, BSWPLAY_WIFI_CHALLENGE, &c.wifiChallenge);
    // The override lies in the flags from bit 1 upward.
    w->flags = (u16)(c.override << 1);
    auto *records = (RecordBlock *)GameData_GetRecords(gd_);
    const u32 before = RecordGet(records, 33);
    EXPECT_EQ(BsubwayScr_AddBattlePoints(w), c.points) << (int)c.mode << " " << c.stageCounter;
    // The record takes the full reward even where the balance has reached its limit.
    EXPECT_EQ(RecordGet(records, 33), before + c.points);
    EXPECT_EQ(score_->battlePoints, c.points >= 9 ? 9999 : 9990 + c.points);
    BsubwayScr_DeleteWork(&sys_, w);
    SetStageCounter(c.mode, 0);
  }
}

TEST_F(SubwayWork, TheOnlineRankRisesAndDropsWithinItsBounds) {
  // Request 3 reports a win and answers whether the rank moved. At rank 10 it cannot rise, so the
  // answer is 0.
  score_->wifiRank = 10;
  EXPECT_EQ(BsubwayScr_UpdateStageRank(score_, &sys_, 3), 0u);
  EXPECT_EQ(score_->wifiRank, 10);
  score_->wifiRank = 5;
  // Bit 0 of the flags marks a losing run.
  score_->flags |= 1;
  EXPECT_EQ(BsubwayScr_UpdateStageRank(score_, &sys_, 3), 1u);
  EXPECT_EQ(score_->wifiRank, 6);
  EXPECT_EQ(score_->flags & 1, 0u) << "a win ends the losing run";
  // Request 0 changes nothing and answers with the rank itself.
  EXPECT_EQ(BsubwayScr_UpdateStageRank(score_, &sys_, 0), 6u);

  // Two losses in a row cost a rank in the kit.
  EXPECT_EQ(BsubwayScr_UpdateStageRank(score_, &sys_, 4), 0u);
  // The first loss is counted without touching the rank. The second takes it from 6 to 5 and
  // clears the count, so the next drop needs two fresh losses.
  EXPECT_EQ(score_->wifiLoseCount, 1);
  EXPECT_EQ(BsubwayScr_UpdateStageRank(score_, &sys_, 4), 1u);
  EXPECT_EQ(score_->wifiRank, 5);
  EXPECT_EQ(score_->wifiLoseCount, 0);
  EXPECT_EQ(score_->flags & 1, 0u);

  score_->wifiRank = 1;
  // Five losses contain two full pairs, yet the rank stays at its floor of 1.
  for (int i = 0; i < 5; i++) EXPECT_EQ(BsubwayScr_UpdateStageRank(score_, &sys_, 4), 0u);
  EXPECT_EQ(score_->wifiRank, 1);
  // An unknown request answers 0.
  EXPECT_EQ(BsubwayScr_UpdateStageRank(score_, &sys_, 7), 0u);
}

TEST_F(SubwayWork, ChosenMembersAreTakenUnlessTheListWasLeft) {
  BSubwayScrWork *w = Create(0, 0);
  // The list counts from 1 and uses 0 for an empty place. So 3 becomes slot 2, and 9, which is
  // past the party of four, falls back to slot 0.
  const u8 chosen[6] = {3, 9, 1};
  std::memcpy(w->listChosen, chosen, 6);
  w->listEndCode = 7;
  EXPECT_EQ(BsubwayScr_SetSelectedMembers(w), 0u);
  // A list that was left must not touch the members, so they are still unset.
  EXPECT_EQ(w->memberPos[0], 255);
  w->listEndCode = 0;
  w->listCancel = 1;
  EXPECT_EQ(BsubwayScr_SetSelectedMembers(w), 0u);
  w->listCancel = 0;
  EXPECT_EQ(BsubwayScr_SetSelectedMembers(w), 1u);
  EXPECT_EQ(std::vector<u8>(w->memberPos, w->memberPos + 3), (std::vector<u8>{2, 0, 0}));
  EXPECT_EQ(std::vector<u16>(w->memberSpecies, w->memberSpecies + 3), (std::vector<u16>{7, 1, 1}));

  BsubwayScr_SavePlayDataMembers(w);
  EXPECT_TRUE(BSubwayPlayData_GetSaveFlag(play_));
  // Wiped so that the slots and species checked next can come from nowhere but the saved play
  // data.
  std::memset(w->memberPos, 0, 4);
  BsubwayScr_LoadMembers(w);
  EXPECT_EQ(w->memberPos[0], 2);
  EXPECT_EQ(w->memberSpecies[0], 7);
}

TEST_F(SubwayWork, ALostSingleRideKeepsItsStreakAndTeam) {
  SetStageCounter(0, 2);
  // Below the 11 wins of this ride, so the best streak must rise along with the current one.
  score_->maxStreak[0] = 3;
  BSubwayScrWork *w = Create(0, 0);
  const u8 members[4] = {1, 2, 0, 255};
  std::memcpy(w->memberPos, members, 4);
  w->winCount = 11;
  play_->round = 4;
  BsubwayScr_SetLoseScore(&sys_, w);
  EXPECT_EQ(score_->streak[0], 11);
  EXPECT_EQ(score_->maxStreak[0], 11);
  // The stage is lost with the ride, so a new ride on this line would start from 0 wins despite
  // the streak kept above.
  EXPECT_EQ(score_->stage[0], 0);
  EXPECT_EQ(play_->round, 0);
  // Three members of 60 bytes each, in the order they were chosen: slots 1, 2 and 0.
  u8 team[180];
  BSubwayScoreData_GetTeam(score_, 1, team);
  // The species takes the low 11 bits of the first two bytes, so the upper five bits of the second
  // are masked off.
  EXPECT_EQ(team[0] | (team[1] & 7) << 8, 4);
  EXPECT_EQ(team[60] | (team[61] & 7) << 8, 7);
  EXPECT_EQ(team[120] | (team[121] & 7) << 8, 1);
  EXPECT_EQ(team[33], VoskParty_GetParam(VoskParty_GetVsk(GameData_GetParty(gd_), 1), 9, nullptr));
  EXPECT_EQ(team[58] | team[59], 0);
}

TEST_F(SubwayWork, AClearedStageMovesTheCounterOnAndTheStageLatchHolds) {
  // The highest value the counter takes; clearing one more stage must leave it there.
  SetStageCounter(1, 0xFFFE);
  BSubwayScrWork *w = Create(0, 1);
  play_->round = 6;
  EXPECT_EQ(BsubwayScr_IsWinMax(w), 0u);
  // Seven rounds make a stage, so 6 is still short and 7 sets the latch.
  play_->round = 7;
  EXPECT_EQ(BsubwayScr_IsWinMax(w), 1u);
  play_->round = 0;
  EXPECT_EQ(BsubwayScr_IsWinMax(w), 1u) << "the latch holds";
  // Bits 1 and 2 must be cleared while bit 8 survives.
  w->flags |= 0x0106;
  BsubwayScr_ClearStateBits(w);
  EXPECT_EQ(w->flags, 0x0100);
  w->winCount = 21;
  play_->round = 7;
  BsubwayScr_SetClearScore(w, &sys_);
  EXPECT_EQ(score_->streak[1], 21);
  EXPECT_EQ(score_->stage[1], 0xFFFE) << "the counter stops";
  EXPECT_EQ(play_->round, 0);
}

// The draws of a stage: ranges by line and stage, bosses in the last round.
class SubwayDraws : public SubwayWork {
 protected:
  // Makes a ride with the given wins and draws its trainers. The wins are set after the creation,
  // which starts a line without a stage at 0, and before the draw, which takes the stage from
  // them.
  BSubwayScrWork *Drawn(u32 mode, u32 wins, u32 partnerStage = 0) {
    BSubwayScrWork *w = Create(0, mode);
    w->winCount = (u16)wins;
    w->partnerStage = (u16)partnerStage;
    BsubwayScr_DrawTrainerNos(w);
    return w;
  }
  // The count leaves out entries the line does not use: 7 for one opponent a round, 14 for two.
  static void ExpectDistinct(const BSubwayScrWork *w, u32 count) {
    for (u32 i = 0; i < count; i++)
      for (u32 j = 0; j < i; j++) EXPECT_NE(w->trainerNos[i], w->trainerNos[j]) << i << " " << j;
  }
};

TEST_F(SubwayDraws, BossesCloseTheirStages) {
  // Round 6 is the last of the seven. Normal lines meet their boss at stage 2 and super lines at
  // stage 6; on the multi lines the two opponents are different trainers.
  struct Case {
    u8 mode, stage;
    u16 first, second;
  } cases[] = {{0, 2, 306, 306}, {1, 2, 308, 308}, {2, 2, 311, 310}, {3, 2, 311, 310},
               {5, 6, 307, 307}, {6, 6, 309, 309}, {7, 6, 313, 312}, {8, 6, 313, 312}};
  for (const Case &c : cases)
    for (int n = 0; n < 3; n++) {
      // Drawn three times over, as one lucky draw from a range would prove nothing.
      EXPECT_EQ(BsubwayScr_DrawTrainerNo(nullptr, c.stage, 6, c.mode, 0), c.first) << (int)c.mode;
      EXPECT_EQ(BsubwayScr_DrawTrainerNo(nullptr, c.stage, 6, c.mode, 1), c.second) << (int)c.mode;
    }
  EXPECT_EQ(BsubwayScr_DrawTrainerNo(nullptr, 2, 6, 4, 0), 0u) << "the online line has its own trainers";
  EXPECT_EQ(BsubwayScr_DrawTrainerNo(nullptr, 3, 2, 0, 0), 0u) << "no normal range past stage 2";
}

TEST_F(SubwayDraws, AStageDrawsEachRoundFromItsRangeWithoutRepeats) {
  // The draws are random, so twenty rides make a stray number or a repeat more likely to show.
  for (int ride = 0; ride < 20; ride++) {
    BSubwayScrWork *w = Drawn(0, 7);  // stage 1
    for (u32 r = 0; r < 6; r++) EXPECT_TRUE(w->trainerNos[r] >= 21 && w->trainerNos[r] <= 40) << w->trainerNos[r];
    // The last round draws from a range of its own, apart from the 21 to 40 of the first six.
    EXPECT_TRUE(w->trainerNos[6] >= 110 && w->trainerNos[6] <= 119);
    ExpectDistinct(w, 7);
    BsubwayScr_DeleteWork(&sys_, w);

    // 31 wins are stage 4 and round 3. The draw still fills all seven rounds, here from one range.
    w = Drawn(5, 4 * 7 + 3);  // super stage 4: the open range
    for (u32 r = 0; r < 7; r++) EXPECT_TRUE(w->trainerNos[r] >= 200 && w->trainerNos[r] <= 299) << w->trainerNos[r];
    ExpectDistinct(w, 7);
    BsubwayScr_DeleteWork(&sys_, w);

    // At stage 6 the first six rounds are still drawn and the last is the fixed boss.
    w = Drawn(5, 6 * 7);
    EXPECT_EQ(w->trainerNos[6], 307);
    ExpectDistinct(w, 7);
    BsubwayScr_DeleteWork(&sys_, w);
  }
}

TEST_F(SubwayDraws, ALinkedMultiRideDrawsAtTheFartherStage) {
  BSubwayScrWork *w = Drawn(8, 7, 3);  // own stage 1, the partner's 3
  // Twelve different numbers come from the fifteen of this range, so the draw has to reject many
  // repeats and still finish.
  for (u32 i = 0; i < 12; i++) EXPECT_TRUE(w->trainerNos[i] >= 165 && w->trainerNos[i] <= 179) << w->trainerNos[i];
  for (u32 i = 12; i < 14; i++) EXPECT_TRUE(w->trainerNos[i] >= 195 && w->trainerNos[i] <= 199) << w->trainerNos[i];
  ExpectDistinct(w, 14);
  BsubwayScr_DeleteWork(&sys_, w);

  w = Drawn(2, 2 * 7, 0);  // the partner's stage is not the linked player's
  EXPECT_EQ(w->trainerNos[12], 311);
  EXPECT_EQ(w->trainerNos[13], 310);
}

TEST_F(SubwayDraws, ANormalLinePastItsLastStageStillEndsItsDraw) {
  // 21 wins are stage 3, for which a normal line has no range. Each draw gives 0, and a search
  // that insisted on different numbers would not end.
  BSubwayScrWork *w = Drawn(0, 3 * 7);
  for (u32 r = 0; r < 7; r++) EXPECT_EQ(w->trainerNos[r], 0);
}

TEST(SubwayTrainerIv, StrongerTrainersGetHigherValues) {
  // The rows sit on the edges of the bands: 99 still gets 3 and 100 gets 6, 159 gets 12 and 160
  // gets 15, 219 gets 21 and 220 gets 31.
  struct Case {
    u32 no, iv;
  } cases[] = {{0, 3}, {99, 3}, {100, 6}, {139, 9}, {159, 12}, {160, 15}, {199, 18}, {219, 21}, {220, 31}, {304, 31}};
  for (const Case &c : cases) EXPECT_EQ(BsubwayScr_GetVrenIv(c.no), c.iv) << c.no;
}

// The zone's commands, run one at a time on a machine of their own.
class SubwayCommands : public SubwayWork {
 protected:
  static constexpr u16 kVar = 0x8000;
  void SetUp() override {
    SubwayWork::SetUp();
    m2test::CreateCommandRun(&sys_, nullptr, &script_, &env_, &vm_);
  }
  void TearDown() override {
    // The machine is freed first, while the game it was built on still stands.
    m2test::FreeCommandRun(script_, env_, vm_);
    SubwayWork::TearDown();
  }
  // The result tells whether the script waits: 0 lets it run on, 1 suspends it.
  u32 Run(VMCmdFunc cmd, std::initializer_list<u16> operands) {
    return m2test::RunCommand(vm_, env_, code_, cmd, operands);
  }
  // The tool command's answer to a sub-command; 0xBEEF when it wrote nothing.
  u16 Tool(u16 sub, u16 p1 = 0, u16 p2 = 0) {
    // The marker lets a case tell an answer of 0 from no answer at all. The helper suits
    // sub-commands that finish at once; those that suspend the script are run directly.
    Var() = 0xBEEF;
    EXPECT_EQ(Run(Scrcmd_Bsubway_Tool, {sub, p1, p2, kVar}), 0u) << sub;
    return Var();
  }
  // Refers to the script's own variable, so a value written later by a callback shows up here too.
  u16 &Var() { return *ScriptWork_GetLocalWork(script_, kVar); }
  // The event a sub-command hands the script, caught under a stand-in
  // running event; none when it handed none.
  GameEvent *Started(u16 sub, u16 p1, u16 varId) {
    GameEvent *host = GameEvent_Create(&sys_, nullptr, [](GameEvent *, int *, void *) -> BOOL { return TRUE; }, 4);
    // A sub-command hands its new event over through the script's running event, so one has to be
    // in place.
    script_->event = host;
    EXPECT_EQ(Run(Scrcmd_Bsubway_Tool, {sub, p1, 0, varId}), 1u) << sub;
    script_->event = nullptr;
    GameEvent *started = GSYS_GetNowEvent(&sys_);
    // The new event is taken out of the system, so that the caller decides when it runs.
    GSYS_SetNowEvent(&sys_, nullptr);
    GameEvent_Free(host);
    if (started == host) return nullptr;
    // The host has just been freed, so the new event must not return to it when it ends.
    started->returnEvent = nullptr;
    return started;
  }
  BSubwayScrWork *Ride() { return (BSubwayScrWork *)GameData_GetBSubwayScrWork(gd_); }
  ScriptWork *script_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  std::vector<u8> code_;
};

TEST_F(SubwayCommands, TheWorkIsMadeForgottenAndFreedByItsCommands) {
  score_->streak[6] = 30;
  SetStageCounter(6, 5);
  EXPECT_EQ(Run(Scrcmd_Bsubway_CreateWork, {0, 6}), 0u);
  ASSERT_NE(Ride(), nullptr);
  EXPECT_EQ(Ride()->winCount, 30);
  EXPECT_EQ(Tool(310), 6);
  // Clearing makes the game forget the ride but does not free it. The pointer is kept and handed
  // back further down, so that the free command has something to release.
  BSubwayScrWork *w = Ride();
  EXPECT_EQ(Run(Scrcmd_Bsubway_ClearWork, {}), 0u);
  EXPECT_EQ(Ride(), nullptr);
  EXPECT_EQ(Tool(310), 0xBEEF) << "the ride's sub-commands do nothing without its work";
  EXPECT_EQ(Tool(11), 0) << "the round of no ride";
  GameData_SetBSubwayScrWork(gd_, w);
  EXPECT_EQ(Run(Scrcmd_Bsubway_FreeWork, {}), 0u);
  EXPECT_EQ(Ride(), nullptr);
}

TEST_F(SubwayCommands, FacilitySubCommandsReadAndWriteTheScores) {
  // Scripts see at most 9999, whatever the save holds.
  score_->streak[2] = 12000;
  EXPECT_EQ(Tool(6, 2), 9999);
  // A save that has no rank yet reads as rank 1.
  score_->wifiRank = 0;
  EXPECT_EQ(Tool(27), 1);
  score_->wifiRank = 4;
  EXPECT_EQ(Tool(27), 4);

  const u32 flags = score_->flags;
  // An index without a flag reads as already set, and setting it leaves the flags alone.
  EXPECT_EQ(Tool(14, 3), 1) << "index 3 names no flag";
  Tool(15, 3);
  EXPECT_EQ(score_->flags, flags);
  EXPECT_EQ(Tool(14, 0), 0);
  EXPECT_EQ(Tool(15, 0), 0xBEEF);
  EXPECT_EQ(Tool(14, 0), 1);
  // Index 0 is bit 2 of the flags, not bit 0.
  EXPECT_TRUE(score_->flags & (1u << 2));

  SetStageCounter(5, 4);
  // The script gets the stage, one less than the counter.
  EXPECT_EQ(Tool(30, 5), 3);
  EXPECT_EQ(Tool(38, 5), 1);
  EXPECT_EQ(Tool(38, 0), 0);
  for (u16 zero : {33, 200, 203}) EXPECT_EQ(Tool(zero), 0);
  EXPECT_EQ(Tool(600), 0xBEEF);
  EXPECT_EQ(Tool(102), 0xBEEF);

  struct Zone {
    u16 zone, mode;
  } zones[] = {{68, 5}, {69, 1}, {70, 6}, {71, 2}, {72, 7}, {73, 4}, {74, 0}, {67, 0}};
  for (const Zone &z : zones) {
    GameData_GetPlayerState(gd_)->zoneId = z.zone;
    EXPECT_EQ(Tool(0), z.mode) << z.zone;
  }
}

TEST_F(SubwayCommands, ARideCountsItsWinsWithinTheirBounds) {
  Run(Scrcmd_Bsubway_CreateWork, {0, 0});
  // Both counts start at the top of their types, 8 and 16 bits, where one more win would wrap them
  // to 0.
  play_->round = 255;
  Ride()->winCount = 0xFFFF;
  EXPECT_EQ(Tool(357), 9999);
  EXPECT_EQ(play_->round, 255);
  EXPECT_EQ(Ride()->winCount, 0xFFFF);
  play_->round = 2;
  Ride()->winCount = 5;
  EXPECT_EQ(Tool(357), 6);
  EXPECT_EQ(play_->round, 3);
  EXPECT_EQ(Tool(358), 6);

  // The 6 is kept as 2, which is the fixed reward that sub-command 313 then pays.
  Tool(311, 6);
  EXPECT_EQ(Tool(312), 2);
  EXPECT_EQ(Tool(313), 10) << "the fixed reward of a normal line";
  Tool(333);
  EXPECT_EQ(Tool(312), 0);
  EXPECT_EQ(Tool(303), 0);
  // Sub-command 303 turns from 0 to 1 once the seventh round is behind the ride.
  play_->round = 7;
  EXPECT_EQ(Tool(303), 1);

  // Closes the stage: the counter goes from 0 to 1, and the wins and the round start again.
  Tool(359);
  EXPECT_EQ(score_->stage[0], 1);
  EXPECT_EQ(Ride()->winCount, 0);
  EXPECT_EQ(play_->round, 0);
  EXPECT_EQ(Tool(332), 0) << "no battle held";
}

TEST_F(SubwayCommands, TheRoundsTrainerAndTheInfraredAnswer) {
  Run(Scrcmd_Bsubway_CreateWork, {0, 7});
  for (int i = 0; i < 14; i++) Ride()->trainerNos[i] = (s16)(200 + i);
  // Two opponents a round put round 3 at 3 * 2 = 6, so the places are 6 and 7 with trainers 206
  // and 207.
  play_->round = 3;
  EXPECT_EQ(Tool(351, 1), 207);
  EXPECT_EQ(Tool(351, 0), 206);
  EXPECT_EQ(Tool(326), 1);
  EXPECT_EQ(Tool(341), 22);
  EXPECT_EQ(Tool(342), 2);

  // Codes 11 to 13 have answers of their own; the others tried answer 1, the same as 12.
  struct Code {
    u32 code;
    u16 answer;
  } codes[] = {{11, 0}, {12, 1}, {13, 2}, {0, 1}, {99, 1}};
  for (const Code &c : codes) {
    std::memcpy(Ride()->irParam + 52, &c.code, 4);
    EXPECT_EQ(Tool(409), c.answer) << c.code;
  }

  // Each of these sets a state that the next number reads back: 330 with 331, 337 with 338, 354
  // with 355.
  for (u16 sub : {330, 337, 354}) {
    Tool(sub, 1);
    EXPECT_EQ(Tool((u16)(sub + 1)), 1) << sub;
    Tool(sub, 0);
    EXPECT_EQ(Tool((u16)(sub + 1)), 0) << sub;
  }
}

TEST_F(SubwayCommands, TheReturnPointAndTheDepartureHallBecomeTheNextZone) {
  EventWork *events = GameData_GetEventWork(gd_);
  PlayerState *player = GameData_GetPlayerState(gd_);
  player->zoneId = 69;
  player->pos = {3 << 16, 1 << 16, 7 << 16};
  player->rotation = 0x4000;  // facing direction 2
  Tool(4);
  // The later sub-commands write to this same place, so the pointer is read again after each of
  // them.
  const ZoneSpawnInfo *next = GameData_GetNextZone(gd_);
  EXPECT_EQ(next->zone, 69);
  // The stored direction is one more than the direction the player faces.
  EXPECT_EQ(next->direction, 3);
  EXPECT_EQ(next->pos.z, 7 << 16);
  EXPECT_TRUE(EventWork_FlagGet(events, 2405));
  Tool(5);
  EXPECT_FALSE(EventWork_FlagGet(events, 2405));

  // No ride exists yet, so the line comes from the player's zone; 322 below takes it from the
  // ride's data.
  Tool(45);  // zone 69 is the double line's
  EXPECT_EQ(next->zone, 301);
  EXPECT_EQ(next->direction, 4);
  EXPECT_EQ(next->pos.x, 1 << 16);
  EXPECT_EQ(next->pos.z, 2 << 16);
  EXPECT_TRUE(EventWork_FlagGet(events, 2405));

  Run(Scrcmd_Bsubway_CreateWork, {0, 7});
  Tool(322);
  EXPECT_EQ(next->zone, 307);
  // No line has this number, and the next zone stays as it was.
  const u8 past = 12;  // the saved mode has four bits
  BSubwayPlayData_SetData(play_, BSWPLAY_MODE, &past);
  Tool(322);
  EXPECT_EQ(next->zone, 307);
}

TEST_F(SubwayCommands, LinkWaitsSuspendTheScriptAndWriteTheirAnswer) {
  Run(Scrcmd_Bsubway_CreateWork, {0, 3});
  Var() = 0xBEEF;
  EXPECT_EQ(Run(Scrcmd_Bsubway_Tool, {402, 9, 0, kVar}), 1u);
  ASSERT_NE(vm_->nativeCallback, nullptr);
  EXPECT_EQ(Ride()->timingNo, 9);
  // There is no partner here, so the synchronisation is done on its first poll.
  EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1);
  EXPECT_EQ(Var(), 1) << "synchronised";

  Var() = 0xBEEF;
  EXPECT_EQ(Run(Scrcmd_Bsubway_Tool, {406, 1, 0, kVar}), 1u);
  VMNativeFunc recv = vm_->nativeCallback;
  // An unfinished wait answers 0 and leaves the variable alone; the script would poll it again.
  EXPECT_EQ(recv(vm_, env_), 0) << "nothing received yet";
  EXPECT_EQ(Var(), 0xBEEF);
  // Stands in for the one message this wait asks for.
  Ride()->recvCount = 1;
  Ride()->recvResult = 5;
  EXPECT_EQ(recv(vm_, env_), 1);
  EXPECT_EQ(Var(), 5);
}

TEST_F(SubwayCommands, AnOnlineBattleAddsItsStatisticsAndDamage) {
  Run(Scrcmd_Bsubway_CreateWork, {0, 4});
  Tool(353);  // no battle held: nothing
  EXPECT_EQ(play_->wifiTurns, 0);
  // Lives on the stack, so the ride has to let go of it before teardown deletes the ride.
  BtlSetup setup{};
  setup.parties[0] = GameData_GetParty(gd_);
  setup.resultStats[0] = 5;
  setup.resultStats[9] = 2;
  PartyVsk *first = VoskParty_GetVsk(setup.parties[0], 0);
  // Seven points below where it stood, the damage the ride should find.
  u32 hp = VoskParty_GetParam(first, 160, nullptr) - 7;
  VoskParty_SetParam(first, 160, &hp);
  Ride()->setup = &setup;
  // Run twice to show that the figures add up: 2 * 5 turns, 2 * 2 fainted and 2 * 7 points lost.
  Tool(353);
  Tool(353);
  Ride()->setup = nullptr;
  EXPECT_EQ(play_->wifiFainted, 4);
  EXPECT_EQ(play_->wifiTurns, 10);
  EXPECT_EQ(play_->wifiHpLost, 14);
}

TEST_F(SubwayCommands, ActorQueriesWithoutTheActorAnswerNone) {
  EXPECT_EQ(Tool(25, 3), 0);
  EXPECT_EQ(Tool(26, 3), 0);
  EXPECT_EQ(Tool(37, 3), 0xBEEF) << "no leader to greet: the script goes on";
  Run(Scrcmd_Bsubway_CreateWork, {0, 0});
  // The opponents are 0 and 1, so index 2 is the first one refused.
  EXPECT_EQ(Tool(320, 2, 9), 0xBEEF) << "the work holds two opponents";
  EXPECT_EQ(Tool(352, 7, 9), 0xBEEF);
  Tool(36, 3);
}

TEST_F(SubwayCommands, ActorSubCommandsMoveHideAndTurnTheirActor) {
  UseKitArchive("a/0/4/7");
  FldActSys *actors = GameData_GetActorSystem(gd_);
  FldActSys_AttachField(actors, 0, gd_, nullptr, nullptr, nullptr, nullptr);
  FieldActor *a = CreateNewActorByParam(actors, 4, 6, 1, 9, 3, 0, 0);
  ASSERT_NE(a, nullptr);
  SetActorUserParam(a, 77, 1);
  ScriptSubwork sub{};
  sub.actorSys = actors;
  // The sub-commands look actors up through this. It is local to the case, so the environment
  // drops it at the end.
  env_->subwork = &sub;
  EXPECT_EQ(Tool(25, 9), 1);
  EXPECT_EQ(Tool(26, 9), 77);
  Tool(13, 9, 1);
  EXPECT_TRUE(IsActorHidden(a));
  Tool(13, 9, 0);
  EXPECT_FALSE(IsActorHidden(a));
  VEC_Vec before;
  CopyActorWPos(a, &before);
  // Lifts the actor to height 3 and stops its height from being worked out, which would otherwise
  // undo the lift; 24 allows it again.
  Tool(23, 9, 3);
  VEC_Vec after;
  CopyActorWPos(a, &after);
  EXPECT_EQ(after.y, 3 << 16);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.z, before.z);
  EXPECT_TRUE(FldAct_IsHeightCalcDisabled(a));
  Tool(24, 9);
  EXPECT_FALSE(FldAct_IsHeightCalcDisabled(a));
  Tool(35, 9, 2);
  EXPECT_EQ(GetActorFaceDir(a), 2u);
  Tool(36, 9);
  EXPECT_TRUE(IsActorMovementDisabled(a));
  Tool(13, 8, 1);  // nobody: nothing
  env_->subwork = nullptr;
}

TEST_F(SubwayCommands, PassengersOfTheStageBoardAndOfferTheirEntries) {
  UseKitArchive("a/0/4/7");
  FldActSys *actors = GameData_GetActorSystem(gd_);
  FldActSys_AttachField(actors, 0, gd_, nullptr, nullptr, nullptr, nullptr);
  ScriptSubwork sub{};
  sub.actorSys = actors;
  env_->subwork = &sub;
  EXPECT_EQ(Tool(39, 128), 0) << "no ride";
  SetStageCounter(0, 2);  // stage 1: group 2
  Run(Scrcmd_Bsubway_CreateWork, {0, 0});
  Tool(329);
  // The passengers' actor ids count up from 128.
  FieldActor *first = FindFieldActor(actors, 128), *second = FindFieldActor(actors, 129);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(FindFieldActor(actors, 130), nullptr);
  EXPECT_EQ(GetGPosX(first), 1);
  EXPECT_EQ(GetGPosZ(second), 8);
  EXPECT_EQ(FldAct_GetObjCode(second), 14);
  EXPECT_EQ(FldAct_GetSCRID(first), 5);
  EXPECT_EQ(GetActorUserParam(second, 0), 4);
  EXPECT_EQ(GetActorUserParam(second, 1), 4);
  // Without an offer the three values read 0, 0 and 4. That covers a passenger with none, the
  // online line and an actor who is not there.
  struct Case {
    u16 actor, mode;
    u16 offers, a, b, c;
  } cases[] = {{128, 0, 1, 1, 2, 1}, {129, 0, 0, 0, 0, 4}, {128, 4, 0, 0, 0, 4}, {200, 0, 0, 0, 0, 4}};
  for (const Case &c : cases) {
    // The passengers stay placed while the ride's line changes under them, so the third row
    // differs from the first in its line alone.
    Ride()->mode = (u8)c.mode;
    EXPECT_EQ(Tool(39, c.actor), c.offers) << c.actor;
    EXPECT_EQ(Tool(40, c.actor), c.a);
    EXPECT_EQ(Tool(41, c.actor), c.b);
    EXPECT_EQ(Tool(42, c.actor), c.c);
  }
  env_->subwork = nullptr;
}

TEST_F(SubwayCommands, TheRecordingStateMovesFromCheckedToSaving) {
  Run(Scrcmd_Bsubway_CreateWork, {0, 0});
  Tool(343);
  EXPECT_EQ(Tool(344), 0) << "the slot is empty";
  Tool(343);
  // The state takes bits 10 and 11, and a second check does not move it on.
  EXPECT_EQ((Ride()->flags >> 10) & 3, 1) << "checked once";
  EXPECT_EQ(Run(Scrcmd_Bsubway_Tool, {346, 12000, 0, kVar}), 1u);
  EXPECT_NE(vm_->nativeCallback, nullptr);
  EXPECT_EQ(Ride()->recValue, 12000);
  // The request to save has moved the state on, so the answer is no longer 0.
  EXPECT_EQ(Tool(344), 1);
}

TEST_F(SubwayCommands, TheLinkEndEventEndsOnceTheConnectionHasClosed) {
  Run(Scrcmd_Bsubway_CreateWork, {0, 3});
  Ride()->flags |= 0x0200;
  EXPECT_TRUE(RunEvent(EventBSubwayCommEnd_Create(&sys_, Ride()), 10));
}

TEST_F(SubwayCommands, TheBattleBoxCountsOnlyWithACreature) {
  EXPECT_EQ(Tool(32), 0);
  BattleBoxSave *box = getBattleBox(GameData_GetSaveControl(gd_));
  // The earlier slots stay empty, so the query has to look past them to find this one.
  QVL_CreateVsk(&box->slots[4], 25, 10, 1, 0, 0);
  EXPECT_EQ(Tool(32), 1);
}

TEST_F(SubwayCommands, ABattleKeepsItsSetUpUntilReleased) {
  Run(Scrcmd_Bsubway_CreateWork, {0, 0});
  const u8 members[4] = {0, 1, 2, 255};
  std::memcpy(Ride()->memberPos, members, 4);
  EXPECT_EQ(Run(Scrcmd_Bsubway_Tool, {309, 0, 0, kVar}), 1u) << "the script waits for the battle";
  ASSERT_NE(Ride()->setup, nullptr);
  // The fourth entry, 255, adds nobody to the party.
  EXPECT_EQ(VoskParty_GetVskCount(Ride()->setup->parties[0]), 3u);
  // Set by hand as no battle is fought; 332 reads it from the set-up, which is why it answers 0
  // after the release.
  Ride()->setup->result = 1;
  EXPECT_EQ(Tool(332), 1);
  Tool(347);
  EXPECT_EQ(Ride()->setup, nullptr);
  EXPECT_EQ(Tool(332), 0);
}

TEST_F(SubwayCommands, LinkedPlayersShowTheirEditionsModels) {
  // Versions 22 and 23 take codes above 200, 20 and 21 the low ones; within each pair the sex
  // picks the model.
  struct Case {
    u8 version, sex;
    u16 code;
  } cases[] = {{22, 0, 231}, {23, 1, 240}, {21, 0, 1}, {20, 1, 4}};
  for (const Case &c : cases) {
    PlayerInfo info{};
    info.version = c.version;
    info.sex = c.sex;
    EXPECT_EQ(BSubway_GetPlayerObjCode(&info), c.code) << (int)c.version;
  }
  Run(Scrcmd_Bsubway_CreateWork, {0, 3});
  PlayerInfo partner{};
  partner.version = 20;
  partner.sex = 1;
  std::memcpy(Ride()->partnerInfo, &partner, sizeof partner);
  const u16 own = (u16)BSubway_GetPlayerObjCode(GetGameDataPlayerInfo(gd_));
  // The order of the two answers depends on this id, so it is checked first.
  ASSERT_EQ(GameData_GetNetID(gd_), 0u);
  EXPECT_EQ(Tool(411), own) << "the parent sees itself first";
  EXPECT_EQ(Tool(412), 4);
}

TEST_F(SubwayCommands, TheOnlineLineShowsItsLastFiveLeaders) {
  UseKitArchive("a/0/4/7");
  FldActSys *actors = GameData_GetActorSystem(gd_);
  FldActSys_AttachField(actors, 0, gd_, nullptr, nullptr, nullptr, nullptr);
  auto *wifi = (BSubwayWifiData *)SaveControl_GetBlockPtr(GameData_GetSaveControl(gd_), 58);
  // Seven leaders are stored so that two have to be left out.
  for (u8 i = 0; i < 7; i++) {
    u8 *leader = wifi->leaders[i];
    leader[0] = (u8)('A' + i);
    leader[20] = (u8)(10 + i);   // ids 10-16
    leader[24] = i == 5 ? 0x02 : 0x01;  // leader 5 wears the other model
  }
  Run(Scrcmd_Bsubway_CreateWork, {0, 4});
  Tool(329);
  // Actor 128 shows the newest entry, index 6, and the indices count down from there. The model is
  // 40 plus the id, as 40 + 16 = 56, or 50 plus the id for the other look, as 50 + 15 = 65.
  struct Case {
    u16 actor;
    s32 index;
    u16 code;
  } cases[] = {{128, 6, 56}, {129, 5, 65}, {130, 4, 54}, {131, 3, 53}, {132, 2, 52}};
  for (const Case &c : cases) {
    FieldActor *a = FindFieldActor(actors, c.actor);
    ASSERT_NE(a, nullptr) << c.actor;
    const u32 k = c.actor - 128u;
    EXPECT_EQ(GetActorUserParam(a, 0), c.index) << c.actor;
    EXPECT_EQ(FldAct_GetObjCode(a), c.code) << c.actor;
    EXPECT_EQ(GetGPosX(a), (s32)(20 + k));
    EXPECT_EQ(GetGPosZ(a), (s32)(30 + k));
    EXPECT_EQ(FldAct_GetSCRID(a), 5);
  }
  EXPECT_EQ(FindFieldActor(actors, 133), nullptr) << "at most five";
  // The fallback 9 is no direction, so a missing actor fails the check.
  EXPECT_EQ(FindFieldActor(actors, 129) ? GetActorFaceDir(FindFieldActor(actors, 129)) : 9u, 1u);
}

TEST_F(SubwayCommands, TheViewerAndTheInfraredMatchOpenWithTheirParameters) {
  Run(Scrcmd_Bsubway_CreateWork, {0, 7});
  // Above the limit on purpose: the viewer must get 9999.
  Ride()->winCount = 12000;
  EXPECT_EQ(Run(Scrcmd_Bsubway_Tool, {348, 0, 0, kVar}), 1u);
  EXPECT_EQ(vm_->nativeCallback, &WaitScrCmdOverlayProcess);
  const auto *viewer = (const BattleRecSelectCall *)Ride()->viewerParam;
  EXPECT_EQ(viewer->gameData, gd_);
  EXPECT_EQ(viewer->canSave, 1u);
  EXPECT_EQ(viewer->one0, 0u);
  EXPECT_EQ(viewer->one1, 1u);
  EXPECT_EQ(viewer->battleMode, 77u) << "the line's viewer value";
  EXPECT_EQ(viewer->secondMode, 9999u);
  // Releases what this screen took from the script's heap before the next one is opened.
  ScriptWork_FreeUserHeap(script_);

  // Filled with a marker so that a field left unset would show. The null party and the answer 0,
  // which belongs to code 11, must both have been written.
  std::memset(Ride()->irParam, 0xEE, sizeof Ride()->irParam);
  EXPECT_EQ(Run(Scrcmd_Bsubway_Tool, {408, 0, 0, kVar}), 1u);
  const auto *ir = (const IrcMatchCall *)Ride()->irParam;
  EXPECT_EQ(ir->gameData, gd_);
  EXPECT_EQ(ir->party, nullptr);
  EXPECT_EQ(Tool(409), 0) << "left without a match";
  ScriptWork_FreeUserHeap(script_);
}

TEST_F(SubwayCommands, TheTrainMusicFadesInOneTrackARoundUpToEight) {
  ISSSwitchSys *switches = ISS_GetSwitchSys(GameSystem_GetISS(&sys_));
  ISSSwitchSet *set = ISSSwitchSet_Create(GAMESYS_HEAP);
  // The running set is put aside and comes back before the test's own is freed, so the sound
  // system is not left with a freed one.
  ISSSwitchSet *was = switches->current;
  switches->current = set;
  Run(Scrcmd_Bsubway_CreateWork, {0, 0});
  Tool(334);
  for (ISSSwitch *sw : set->switches) EXPECT_EQ(sw->state, ISS_SWITCH_OFF) << "round 0 changes nothing";
  // Round 3 fades in tracks 1 to 3; track 0 is not part of the count.
  play_->round = 3;
  Tool(334);
  for (u32 j = 0; j < 9; j++)
    EXPECT_EQ(set->switches[j]->state, j >= 1 && j <= 3 ? ISS_SWITCH_FADE_IN : ISS_SWITCH_OFF) << j;
  // Past round 8 there are no more tracks to add, so 12 stops at 8.
  play_->round = 12;
  Tool(334);
  for (u32 j = 0; j < 9; j++)
    EXPECT_EQ(set->switches[j]->state, j >= 1 && j <= 8 ? ISS_SWITCH_FADE_IN : ISS_SWITCH_OFF) << j;
  switches->current = was;
  ISSSwitchSet_Free(set);
}

TEST_F(SubwayCommands, ARecordingIsJudgedByItsSetUpsVersionAndReleasedWithIt) {
  Run(Scrcmd_Bsubway_CreateWork, {0, 0});
  EXPECT_EQ(Tool(416), 0) << "no battle held";
  Tool(345);  // nothing to store
  BtlSetup *setup = (BtlSetup *)QJL_HeapAlloc(BSUBWAY_WORK_HEAP, sizeof(BtlSetup), TRUE);
  Ride()->setup = setup;
  // 100 is the highest version still accepted.
  struct Case {
    u8 version;
    u16 supported;
  } cases[] = {{0, 1}, {100, 1}, {101, 0}};
  for (const Case &c : cases) {
    setup->commonVersion = c.version;
    EXPECT_EQ(Tool(416), c.supported) << (int)c.version;
  }
  BattleRec_Init(BSUBWAY_WORK_HEAP);
  ASSERT_NE(getVSPlayerAllocation(), nullptr);
  // The ride lets go of the set-up before it is freed, and the next release then finds none.
  Ride()->setup = nullptr;
  QJL_HeapFree(setup);
  Tool(347);
  EXPECT_NE(getVSPlayerAllocation(), nullptr) << "no set-up: nothing released";
  // With a set-up in place the same release also frees the recording's memory.
  Ride()->setup = BtlSetup_Create(BSUBWAY_WORK_HEAP);
  Tool(347);
  EXPECT_EQ(Ride()->setup, nullptr);
  EXPECT_EQ(getVSPlayerAllocation(), nullptr);
}

TEST_F(SubwayCommands, TheFacilitysQuestionWritesZeroOnlyForYes) {
  ScriptSubwork sub{};
  env_->subwork = &sub;
  struct Case {
    u32 answer;
    u16 written;
  } cases[] = {{0, 0}, {1, 1}, {4, 1}};
  for (const Case &c : cases) {
    Var() = 0xBEEF;
    // The question is answered in two steps, 2 and then the row's answer. The list must be empty
    // afterwards, which shows that both were used.
    m2test::gYesNoAnswers = {2, c.answer};
    GameEvent *event = Started(44, 1, kVar);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(RunEvent(event, 10));
    EXPECT_EQ(Var(), c.written) << c.answer;
    EXPECT_TRUE(m2test::gYesNoAnswers.empty());
  }
  m2test::gYesNoAnswers.clear();
  env_->subwork = nullptr;
}

TEST_F(SubwayCommands, TheEntryMenuAndTheOnlineEventKeepTheScriptsOwnVariable) {
  Run(Scrcmd_Bsubway_CreateWork, {0, 3});
  // The two menus differ in outcome 3: 403 passes it on as 2, while 404 folds it into 1.
  struct Case {
    u16 sub;
    int outcome;
    u16 written;
  } cases[] = {{403, 1, 0}, {403, 2, 1}, {403, 3, 2}, {404, 1, 0}, {404, 2, 1}, {404, 3, 1}};
  for (const Case &c : cases) {
    Var() = 0xBEEF;
    EXPECT_EQ(Run(Scrcmd_Bsubway_Tool, {c.sub, 0, 0, kVar}), 1u) << c.sub;
    ASSERT_NE(vm_->nativeCallback, nullptr);
    // Outcome 0 keeps the menu open, so the variable must still hold its marker.
    m2test::gEntryMenuOutcome = 0;
    EXPECT_EQ(vm_->nativeCallback(vm_, env_), 0) << "the menu still runs";
    EXPECT_EQ(Var(), 0xBEEF);
    m2test::gEntryMenuOutcome = c.outcome;
    EXPECT_EQ(vm_->nativeCallback(vm_, env_), 1);
    EXPECT_EQ(Var(), c.written) << c.sub << " " << c.outcome;
    EXPECT_EQ(Ride()->entryResult, nullptr);
  }
  m2test::gEntryMenuOutcome = -1;
  // Without a variable the online event gets none, not a stand-in that
  // is gone once the command returns.
  // The online subway itself ends at once here: its login is another case's.
  const PROC_FUNCTIONS subway = WIFI_BSUBWAY_PROC_FUNCTIONS;
  WIFI_BSUBWAY_PROC_FUNCTIONS = {[](QJL_Proc *, int *, void *p, void *) {
                                   ((WifiBSubwayEventWork *)p)->result = 2;
                                   return 1;
                                 },
                                 [](QJL_Proc *, int *, void *, void *) { return 1; },
                                 [](QJL_Proc *, int *, void *, void *) { return 1; }};
  // Variable 0 means that the script gave none.
  GameEvent *delegate = Started(103, 0, 0);
  ASSERT_NE(delegate, nullptr);
  EXPECT_TRUE(OverlayLoaded(9)) << "the online event's overlay";
  // The event handed over is just a carrier: one update replaces it with the online event, which
  // is the one examined below.
  GSYS_SetNowEvent(&sys_, delegate);
  GSYS_Update(&sys_);
  GameEvent *event = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(event, delegate);
  EXPECT_EQ(((WifiBSubwayEventWork *)GameEvent_GetData(event))->answer, nullptr);
  EXPECT_TRUE(RunEvent(event, 50));
  // The overlay must last as long as the event and go with it.
  EXPECT_FALSE(OverlayLoaded(9));
  WIFI_BSUBWAY_PROC_FUNCTIONS = subway;
}

TEST_F(SubwayCommands, ASoftResetIsAskedOfTheHost) {
  // The reset does not return to the script. The host's end arrives here as an exception, which
  // lets the test program carry on.
  EXPECT_THROW(Run(Scrcmd_Bsubway_Tool, {1, 0, 0, kVar}), m2test::Terminated);
}

} // namespace

// Commands on single save records: the grove rival and period, the key
// system, the step counter, the film studio level and the survey.
#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "hid_frames.h"
#include "shared_fakes.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/services.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/hollow_rival.h"
#include "m2/key_data_save.h"
#include "m2/medal_box.h"
#include "m2/misc_save.h"
#include "m2/pass_power.h"
#include "m2/player_save.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/survey_save.h"
#include "m2/trainer_card.h"
#include "m2/wordset.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/vm.h"
#include "m2/zuridovu_save.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace scrcmd_records_test {
namespace {

// Script-local variable that takes a command's result. Get passes it as the first operand unless a
// test gives its own list.
constexpr u16 kVar = 0x8000;

// Runs single commands against the save records of a real GameData. SetUp makes the event heap
// before the script run starts, and TearDown ends that run while the M2Test setup beneath it still
// stands.
class RecordCmds : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
  }
  void TearDown() override {
    EndScriptRun();
    M2Test::TearDown();
  }
  // Runs a command whose only variable is kVar (first operand) and reads it.
  u16 Get(VMCmdFunc cmd, std::initializer_list<u16> operands = {kVar}) {
    *ScriptWork_GetLocalWork(work_, kVar) = 0xBEEF;
    // The 0xBEEF stored beforehand comes back when a command writes nothing, so an expected 0
    // proves that the command wrote it.
    Run(cmd, operands);
    return *ScriptWork_GetLocalWork(work_, kVar);
  }
  SaveControl *Save() { return GameData_GetSaveControl(gd_); }
  HollowRivalState *Rival() { return getHollow_RivalBlk(Save()); }
};

TEST_F(RecordCmds, StepCounterKeepsItsFirstStartAndReadsZeroWhenOff) {
  void *player = SaveControl_GetPlayerSave(Save());
  EXPECT_EQ(Get(Scrcmd_Pedometer_PedometerGet), 0);
  Run(Scrcmd_Pedometer_PedometerStart);
  PlayerSave_IncrementStepCounter(player);
  PlayerSave_IncrementStepCounter(player);
  // Starting a counter that is already on must not clear it: the two steps counted before this
  // line are still read as 2 after it.
  Run(Scrcmd_Pedometer_PedometerStart);
  EXPECT_EQ(Get(Scrcmd_Pedometer_PedometerGet), 2);
  Run(Scrcmd_Pedometer_PedometerEnd);
  // Off is stored as 0xFFFF in the step field itself. The getter turns that mark into 0, so
  // scripts can't tell a stopped counter from one without steps.
  EXPECT_EQ(((PlayerSave *)player)->scriptSteps, 0xFFFF);
  EXPECT_EQ(Get(Scrcmd_Pedometer_PedometerGet), 0);
}

TEST_F(RecordCmds, FlagTotalNeedsMoreThanNineOfTheFifteenGroves) {
  struct Case {
    u8 low, high;
    u16 want;
  } cases[] = {
      {0xFF, 0x03, 1},  // 10 groves
      {0xFF, 0x01, 0},  // 9 groves
      {0xFF, 0x81, 0},  // 9 groves and bit 15, which names no grove
      {0xFF, 0x7F, 1},  // all 15
  };
  // The low byte holds eight groves and the high byte seven. High byte 0x03 adds two, 8 + 2 = 10,
  // which passes; 0x01 gives 9, which does not. Both bytes are rewritten for each case, so no
  // flags carry over.
  for (const Case &c : cases) {
    Rival()->areaFlags[0] = c.low;
    Rival()->areaFlags[1] = c.high;
    EXPECT_EQ(Get(Scrcmd_HollowRivalCheckFlagTotal, {kVar, 0}), c.want) << (int)c.high;
  }
}

TEST_F(RecordCmds, MetAndSpeciesWriteTheRecord) {
  // A nonzero count is stored first so that the reset done by the met command can be seen: 4
  // before it, 0 after it.
  HollowRivalSave_SetMeeting(Rival(), 4);
  EXPECT_EQ(Get(Scrcmd_HollowRival_HollowRivalGetCounter), 4);
  Run(Scrcmd_HollowRival_HollowRivalSetMet);
  EXPECT_TRUE(HollowRivalSave_IsMet(Rival()));
  EXPECT_EQ(HollowRivalSave_GetMeeting(Rival()), 0u);
  EXPECT_FALSE(HollowRivalSave_HasSpecies(Rival()));
  Run(Scrcmd_HollowRival_HollowRivalSetSpecies, {493});
  EXPECT_TRUE(HollowRivalSave_HasSpecies(Rival()));
  EXPECT_EQ(HollowRivalSave_GetSpecies(Rival()), 493u);
  // Storing a species must leave the met mark alone, so it is asked again after the species is
  // written.
  EXPECT_TRUE(HollowRivalSave_IsMet(Rival()));
}

// The rows sit on both sides of each change of period: 0 holds from 6:00 to 14:59, 2 from 15:00 to
// 16:59, and 1 from 17:00 through midnight to 5:59.
TEST_F(RecordCmds, GrovePeriodFollowsTheHourAndTheAfternoonGivesTheMedal) {
  struct Case {
    u8 hour, minute;
    u32 period;
    bool medal;
  } cases[] = {
      {14, 59, 0, false}, {15, 0, 2, true}, {16, 59, 2, true}, {17, 0, 1, false},
      {5, 59, 1, false},  {6, 0, 0, false}, {0, 0, 1, false},
  };
  MedalBox *box = SaveControl_GetMedalBox(Save());
  for (const Case &c : cases) {
    // The box is emptied for each case, because the medal earned at 15:00 would otherwise still
    // count as earned at 17:00.
    MedalBox_Init(box);
    AdventureTime *time = getSaveAdventureTimeBlock(Save());
    time->startTime.hour = c.hour;
    time->startTime.minute = c.minute;
    // The period is the first word of the gimmick's user data. It is set to 7, which is none of
    // the three periods, so a command that stores nothing fails the check.
    u32 *period = (u32 *)GimmickState_GetUserData(GameData_GetGimmickState(gd_), 0);
    *period = 7;
    Run(Scrcmd_DazozaDodeve_DazozaDodeveSetPeriod);
    EXPECT_EQ(*period, c.period) << (int)c.hour;
    EXPECT_EQ(MedalBox_GetMedalStatus(box, 97) >= MEDAL_EARNED, c.medal) << (int)c.hour;
  }
}

// Level 1 starts at 20 points and level 4 at 95. Points outside 0 to 99 read as level 0, and the
// read itself stores 0 in their place: 100 and -3 both leave 0 behind, while valid points stay as
// they were.
TEST_F(RecordCmds, StudioLevelByPointsAndBadPointsReset) {
  ZuridovuSave *studio = ZuridovuSave_Get(gd_);
  struct Case {
    s16 points;
    u16 level;
    s16 after;
  } cases[] = {{0, 0, 0},  {19, 0, 19}, {20, 1, 20}, {69, 2, 69}, {94, 3, 94},
               {95, 4, 95}, {99, 4, 99}, {100, 0, 0}, {-3, 0, 0}};
  for (const Case &c : cases) {
    studio->levelPoints = c.points;
    EXPECT_EQ(Get(Scrcmd_DideDovuviStore_ZuridovuGetLevel), c.level) << c.points;
    EXPECT_EQ(studio->levelPoints, c.after) << c.points;
  }
}

// The three stored values differ, 2, 1 and 3, so a reader that took another one's field would
// show. The home city is entry 1 of the city state.
TEST_F(RecordCmds, KeySystemReadersAndHomeCity) {
  KeyInfo *info = getKeyInfoSaveBlk(Save());
  SetGameDifficulty(info, 2);
  KeyInfo_SetChamberKey(info, 1);
  GameData_GetMyCityState(gd_)[1] = 3;
  EXPECT_EQ(Get(Scrcmd_Keysystem_GameGetDifficulty), 2);
  EXPECT_EQ(Get(Scrcmd_Keysystem_KeyInfoGetChamberKey), 1);
  EXPECT_EQ(Get(Scrcmd_Keysystem_GameGetMyCity), 3);
}

// Rows run from 0 to 19 and fields from 0 to 3; 0 comes back beyond either. The grove counts by
// its low byte alone, so 0x103 reads the row of grove 3 and gives 103.
TEST_F(RecordCmds, EntranceTableReadsNoneOutsideItsRows) {
  struct Case {
    u32 grove, field, want;
  } cases[] = {{3, 0, 103},   {3, 1, 3},  {3, 3, 6},    {19, 0, 119}, {3, 4, 0},
               {20, 0, 0},    {255, 0, 0}, {0x103, 0, 103}};
  for (const Case &c : cases) EXPECT_EQ(GetDazozaDodeveEntranceParam(c.grove, c.field), c.want) << c.grove;
}

TEST_F(RecordCmds, SurveyStartClearAndRank) {
  TrainerGameInfo *info = getTrainerGameInfoAddress(Save());
  TrainerGameInfo_SetSurveyRank(info, 2);
  // An old count is left in place to show that starting a survey clears it: 9 here, 0 after the
  // start. The rank of 2 has to survive both the start and the clear.
  TrainerGameInfo_SetSurveyCount(info, 1, 9);
  Run(Scrcmd_Survey_SurveyStart, {7, 1, 2, 3});
  EXPECT_EQ(Get(Scrcmd_Survey_SurveyGetCurrentQuestionID), 7);
  EXPECT_EQ(TrainerGameInfo_GetSurveyCount(info, 1), 0u);
  u16 *a = ScriptWork_GetLocalWork(work_, 0x8001);
  Run(Scrcmd_Survey_SurveyGetCurrentAnswerIDs, {kVar, 0x8001, 0x8002});
  EXPECT_EQ(*ScriptWork_GetLocalWork(work_, kVar), 1);
  EXPECT_EQ(*a, 2);
  EXPECT_EQ(*ScriptWork_GetLocalWork(work_, 0x8002), 3);

  // Clearing forgets the question and answers, not the counts or the rank.
  TrainerGameInfo_SetSurveyCount(info, 2, 4);
  Run(Scrcmd_Survey_SurveyClear);
  EXPECT_EQ(TrainerGameInfo_GetSurveyQuestion(info), 0u);
  // A forgotten answer is stored as 255, whereas a forgotten question is stored as 0.
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(TrainerGameInfo_GetSurveyAnswer(info, i), 255u);
  EXPECT_EQ(TrainerGameInfo_GetSurveyCount(info, 2), 4u);
  EXPECT_EQ(Get(Scrcmd_Survey_SurveyGetRank), 2);

  // Four raises from rank 2 would give 6, so the final 5 shows that the command stops at the top
  // rank.
  for (int i = 0; i < 4; i++) Run(Scrcmd_Survey_SurveyRaiseRank);
  EXPECT_EQ(Get(Scrcmd_Survey_SurveyGetRank), 5);
}

TEST_F(RecordCmds, TheRankMessageFitsItsWindowToTheRankAndClosesOnAKey) {
  UseKitArchive(VARC_PATH_LIST[3]);
  QJL_HIDInit(0, 0);
  QJL_HeapCreateChild(1, GAMESYS_HEAP, GAMESYS_HEAP_SIZE);  // no field open: the game system's heap
  TrainerGameInfo *info = getTrainerGameInfoAddress(Save());
  struct Case {
    u32 rank;
    u16 height;
    const char *text;
  } cases[] = {{0, 4, "Rank0"}, {3, 8, "Rank3"}, {6, 8, "Rank5"}};  // past the top reads the top
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rank);
    // Written straight into the field, because the raise command stops at 5 and the last case
    // needs a 6.
    info->surveyRank = (u8)c.rank;
    m2test::gMoneyWins.clear();
    m2test::gPrinted.clear();
    GameEvent *ev = SurveyTextEvent_Create(&sys_);
    int frames = 0;
    // The callback is driven by hand. B goes down after the fifth call, the sixth call sees it,
    // and the seventh reports the end, which leaves the counter at 6. A window that never closed
    // would stop at the limit of 10.
    for (; frames < 10 && !ev->callback(ev, &ev->seq, ev->work); frames++) {
      m2test::HoldKeys(frames == 4 ? (u32)KEY_B : 0u);
      GCTX_HIDUpdate();
    }
    EXPECT_EQ(frames, 6);  // the key pressed after the fifth frame closes it
    ASSERT_EQ(m2test::gMoneyWins.size(), 1u);
    EXPECT_EQ(m2test::gMoneyWins[0].w, 30);
    EXPECT_EQ(m2test::gMoneyWins[0].h, c.height);
    ASSERT_EQ(m2test::gPrinted.size(), 1u);
    EXPECT_EQ(m2test::gPrinted[0], c.text);
    // No game system runs this event, so nothing else frees it here.
    GameEvent_Free(ev);
  }
}

TEST_F(RecordCmds, PopularOptionTakesTheFirstLargestSum) {
  u32 q = 0;
  while (q < SURVEY_QUESTIONS && GetSurveyAnswerMsgIDCount(q) < 3) q++;
  // The search ends either at a question with at least three answers or past the last question.
  // The sums below need three neighbouring answers.
  ASSERT_LT(q, (u32)SURVEY_QUESTIONS);
  SurveySave *block = SurveySave_Get(Save());
  const u32 first = SurveyQuestion_GetFirstAnswer(q);
  auto popular = [&] { return Get(Scrcmd_Survey_SurveyGetPopularOptionMsgID, {(u16)q, kVar}); };
  // With every sum at zero the first answer wins, since a later one must be strictly larger to
  // replace it.
  EXPECT_EQ(popular(), GetSurveyAnswerMsgID(q, 0));
  // Sums 3, 5, 5: answer 1 by its total alone, answer 2 by today's counts.
  block->totalAnswers[first] = 3;
  block->totalAnswers[first + 1] = 5;
  block->totalAnswers[first + 2] = 1;
  // Answers are numbered from 1 in this call, so 3 is answer index 2 and its sum becomes 1 + 4 =
  // 5. That only ties with answer 1, which comes first and stays. One more count makes 6 and takes
  // the lead.
  SurveySave_AddTodayAnswerCount(block, q, 3, 4);
  EXPECT_EQ(popular(), GetSurveyAnswerMsgID(q, 1));
  SurveySave_AddTodayAnswerCount(block, q, 3, 1);
  EXPECT_EQ(popular(), GetSurveyAnswerMsgID(q, 2));
}

TEST_F(RecordCmds, OwnAnswerIsStored) {
  Run(Scrcmd_Survey_SurveyWriteOwnAnswer, {4, 1});
  EXPECT_EQ(SurveySave_ReadAnswer(SurveySave_GetOwnAnswers(SurveySave_Get(Save())), 4), 1u);
}

TEST_F(RecordCmds, PassPowerAndMissionWithoutAFestival) {
  RudaRoziSave *link = getRudaRoziBlockAddress(Save());
  RudaRoziSave_SetPassPower(link, PASSPOWER_NONE, 0);
  EXPECT_EQ(Get(Scrcmd_Rotada_HasPassPower), 0);
  RudaRoziSave_SetPassPower(link, 5, 0);
  EXPECT_EQ(Get(Scrcmd_Rotada_HasPassPower), 1);
  EXPECT_EQ(Get(Scrcmd_Rotada_IsFestMissionAvailable), 0);
}

} // namespace
}  // namespace scrcmd_records_test

// The running survey question: its state, the hours it has run and what is
// still missing, over the kit's question rows.
#include <cstring>

#include "m2_test.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/survey.h"
#include "m2/survey_save.h"
#include "m2/trainer_card.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// The kit's rows: 1 counted to 5 over answers 1-3, 2 timed for 12 hours over
// two answers, 3 a type never done.
enum : u32 { Q_COUNTED = 1, Q_TIMED = 2, Q_OTHER = 3 };

class Survey : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    save_ = GameData_GetSaveControl(gd_);
    info_ = getTrainerGameInfoAddress(save_);
    block_ = SurveySave_Get(save_);
    // The clock at 2026-03-10 12:00:00.
    sRTCCache.date = RTC_Date{26, 3, 10, 2};
    sRTCCache.time = RTC_Time{12, 0, 0};
  }
  void TearDown() override {
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  // Starts question q the given seconds before the clock's time.
  void Run(u32 q, s64 secondsAgo) {
    TrainerGameInfo_SetSurveyQuestion(info_, q);
    setSecondsCurrentTimeInTrainerCard(info_, RTC_ConvertSecondsCached() - secondsAgo);
  }
  void Count(u32 answer, u16 today, u32 total) {
    block_->today[answer] = today;
    block_->total[answer] = total;
  }
  GameData *gd_ = nullptr;
  SaveControl *save_ = nullptr;
  TrainerGameInfo *info_ = nullptr;
  SurveySave *block_ = nullptr;
};

TEST_F(Survey, HoursSinceTheStartStopAtADay) {
  struct Case {
    u32 q;
    s64 ago;
    u32 hours;
  } cases[] = {
      {Q_TIMED, 0, 0},
      {Q_TIMED, 23 * 3600 + 59 * 60, 23},
      {Q_TIMED, 24 * 3600, 24},
      {Q_TIMED, 40 * 86400, 24},
      {Q_TIMED, 400 * 86400, 24},
      {Q_TIMED, -3600, 0},  // the clock set back
      {0, 5 * 3600, 0},     // no question runs
  };
  for (const Case &c : cases) {
    Run(c.q, c.ago);
    EXPECT_EQ(detectLengthSinceLastSession(save_), c.hours) << c.ago;
  }
  // With none running, question 0's row still decides the state.
  EXPECT_EQ(Survey_GetCurrentState(save_), (u32)SURVEY_STATE_DONE);
  EXPECT_FALSE(Survey_IsCurrentDone(gd_));
  Run(Q_TIMED, 5 * 3600);
  EXPECT_EQ(Survey_GetCurrentHoursLeft(save_), 7u);
  Run(Q_TIMED, 30 * 3600);
  EXPECT_EQ(Survey_GetCurrentHoursLeft(save_), 0u);
}

TEST_F(Survey, ACountedQuestionIsDoneWhenEveryAnswerReachesTheThreshold) {
  Run(Q_COUNTED, 0);
  Count(1, 2, 3);
  Count(2, 0, 5);
  Count(3, 4, 0);
  EXPECT_EQ(Survey_GetCurrentState(save_), (u32)SURVEY_STATE_NOT_YET);
  EXPECT_EQ(Survey_GetCurrentAnswersLeft(save_), 1u);
  EXPECT_FALSE(Survey_IsCurrentDone(gd_));
  Count(3, 5, 0);
  EXPECT_EQ(Survey_GetCurrentState(save_), (u32)SURVEY_STATE_DONE);
  EXPECT_EQ(Survey_GetQuestionState(save_, Q_COUNTED), (u32)SURVEY_STATE_DONE);
  EXPECT_TRUE(Survey_IsCurrentDone(gd_));
  // Its event flag marks it as already reported.
  EventWork_FlagSet(GameData_GetEventWork(gd_), Q_COUNTED + 145);
  EXPECT_FALSE(Survey_IsCurrentDone(gd_));
  // Every answer past the threshold leaves a negative remainder.
  Count(1, 10, 10);
  Count(2, 10, 10);
  Count(3, 10, 10);
  EXPECT_EQ((u16)Survey_GetCurrentAnswersLeft(save_), (u16)(5 - 20));
}

TEST_F(Survey, ATimedQuestionWantsItsHoursAndEveryAnswer) {
  Run(Q_TIMED, 11 * 3600);
  EXPECT_EQ(Survey_GetCurrentState(save_), (u32)SURVEY_STATE_RUNNING);
  Run(Q_TIMED, 12 * 3600);
  TrainerGameInfo_SetSurveyCount(info_, 0, 1);
  EXPECT_EQ(Survey_GetCurrentState(save_), (u32)SURVEY_STATE_UNANSWERED);
  TrainerGameInfo_SetSurveyCount(info_, 1, 1);
  EXPECT_EQ(Survey_GetCurrentState(save_), (u32)SURVEY_STATE_DONE);
  // Asked about while another question runs, it needs the full counts; a
  // save's counts above the limit read as the limit.
  Run(Q_COUNTED, 0);
  Count(4, 0, 999999);
  Count(5, 1500, 999000);
  EXPECT_EQ(Survey_GetAnswerCount(save_, 5), 999999u);
  EXPECT_EQ(Survey_GetQuestionState(save_, Q_TIMED), (u32)SURVEY_STATE_DONE);
  Count(5, 0, 999998);
  EXPECT_EQ(Survey_GetQuestionState(save_, Q_TIMED), (u32)SURVEY_STATE_RUNNING);
}

TEST_F(Survey, OtherTypesAndNumbersOutsideTheTableAreNeverDone) {
  for (u32 q : {(u32)Q_OTHER, 48u, 255u}) {
    Run(q, 100 * 3600);
    EXPECT_EQ(Survey_GetCurrentState(save_), (u32)SURVEY_STATE_NOT_YET) << q;
    EXPECT_EQ(Survey_GetQuestionState(save_, q), (u32)SURVEY_STATE_NOT_YET) << q;
  }
  u8 answers[3] = {9, 9, 9};
  Survey_GetQuestionAnswers(48, answers);
  EXPECT_EQ(answers[0] | answers[1] | answers[2], 0);
  EXPECT_EQ(Survey_GetQuestionAnswerCount(48), 0u);
}

}  // namespace

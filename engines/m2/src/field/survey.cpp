// The survey question the player runs. Passing players' answers are counted
// in the survey block; the trainer game-info block holds the running
// question, when it started and which of its answers were given.
#include "m2/survey.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "rtc/rtc.h"

#include "m2/event_work.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/rtc_cache.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/services.h"
#include "m2/survey_save.h"
#include "m2/trainer_card.h"

namespace QZ_NS {

// Judges survey questions by looking each one up by number in a table and letting its type pick
// the test. A counted question compares the tallies of its answers with a threshold; a timed one
// compares the hours since it started with the hours it asks for. Numbers outside the table are
// caught in one place, so the small getters give harmless values for them and the state functions
// fall to their default cases. The script commands at the end turn these results into a script
// variable.
enum : u32 {
  SURVEY_TYPE_COUNTED = 0,
  SURVEY_TYPE_TIMED = 1,
  SURVEY_FLAG_BASE = 145,
  SURVEY_HOURS_MAX = 24,
  SURVEY_SMALLEST_START = 1009998,
};

QZ_MACHDATA static SurveyQuestionRow SURVEY_QUESTIONS_ROWS[SURVEY_QUESTION_ROWS];
QZ_ASSET(QZ_GAME_CODE, "survey_SURVEY_QUESTIONS", SURVEY_QUESTIONS_ROWS, "u8*7")

// A number outside the table is no question: a type that is never done
// and no answers.
static const SurveyQuestionRow *Row(u32 q) { return q < SURVEY_QUESTION_ROWS ? &SURVEY_QUESTIONS_ROWS[q] : nullptr; }

// 0xFF matches neither type, so an unknown question takes the default branch of each switch below.
u32 Survey_GetQuestionType(u32 q) { return Row(q) ? Row(q)->type : 0xFF; }
u32 Survey_GetQuestionAnswerCount(u32 q) {
  // At most three answers fit the row, whatever the count byte says.
  return Row(q) ? (Row(q)->answerCount > 3 ? 3 : Row(q)->answerCount) : 0;
}
// Three bytes are written even when the question has fewer answers, so the buffer must hold three;
// callers read only as many as the answer count says.
void Survey_GetQuestionAnswers(u32 q, u8 *answers) {
  if (Row(q))
    std::memcpy(answers, Row(q)->answers, 3);
  else
    std::memset(answers, 0, 3);
}
u32 Survey_GetQuestionThreshold(u32 q) { return Row(q) ? Row(q)->threshold : 0; }
u32 Survey_GetQuestionHours(u32 q) { return Row(q) ? Row(q)->hours : 0; }

static TrainerGameInfo *Info(SaveControl *save) { return getTrainerGameInfoAddress(save); }

u32 Survey_GetAnswerCount(SaveControl *save, u32 answer) {
  SurveySave *block = SurveySave_Get(save);
  // The sum is taken in 64 bits so that two large counts reach the cap instead of wrapping round
  // to a small number.
  const u64 n = (u64)SurveySave_GetTodayCount(block, answer) + SurveySave_GetTotalCount(block, answer);
  return n > SURVEY_ANSWER_COUNT_MAX ? SURVEY_ANSWER_COUNT_MAX : (u32)n;
}

// One answer below the mark is enough to fail. A question without answers passes, as the loop
// never runs.
static BOOL AllAnswersReach(SaveControl *save, u32 q, u32 least) {
  u8 answers[3];
  Survey_GetQuestionAnswers(q, answers);
  for (u32 i = 0; i < Survey_GetQuestionAnswerCount(q); i++)
    if (Survey_GetAnswerCount(save, answers[i]) < least) return FALSE;
  return TRUE;
}

static u32 CountedState(SaveControl *save, u32 q) {
  return AllAnswersReach(save, q, Survey_GetQuestionThreshold(q)) ? SURVEY_STATE_DONE : SURVEY_STATE_NOT_YET;
}

u32 Survey_GetCurrentState(SaveControl *save) {
  TrainerGameInfo *info = Info(save);
  const u32 q = TrainerGameInfo_GetSurveyQuestion(info);
  switch (Survey_GetQuestionType(q)) {
  case SURVEY_TYPE_COUNTED:
    return CountedState(save, q);
  case SURVEY_TYPE_TIMED:
    // Only whole hours count: a question of 24 hours is still running after 23 hours and 59
    // minutes.
    if (detectLengthSinceLastSession(save) < Survey_GetQuestionHours(q)) return SURVEY_STATE_RUNNING;
    // The count is looked up by the answer's position in the question, not by the answer number
    // from the row.
    for (u32 i = 0; i < Survey_GetQuestionAnswerCount(q); i++)
      if (TrainerGameInfo_GetSurveyCount(info, i) == 0) return SURVEY_STATE_UNANSWERED;
    return SURVEY_STATE_DONE;
  default:
    return SURVEY_STATE_NOT_YET;
  }
}

u32 Survey_GetQuestionState(SaveControl *save, u32 q) {
  switch (Survey_GetQuestionType(q)) {
  case SURVEY_TYPE_COUNTED:
    return CountedState(save, q);
  case SURVEY_TYPE_TIMED:
    // The start time belongs to the running question, so a timed question asked about here is
    // judged by its tallies alone.
    return AllAnswersReach(save, q, SURVEY_ANSWER_COUNT_MAX) ? SURVEY_STATE_DONE : SURVEY_STATE_RUNNING;
  default:
    return SURVEY_STATE_NOT_YET;
  }
}

BOOL Survey_IsCurrentDone(GameData *gd) {
  SaveControl *save = GameData_GetSaveControl(gd);
  const u32 q = TrainerGameInfo_GetSurveyQuestion(Info(save));
  // Zero means no question is running; without this test flag 145 itself would be read.
  if (q == 0) return FALSE;
  // Each question has its own event flag, such as 148 for question 3, and once that is set the
  // question no longer reports done.
  if (EventWork_FlagGet(GameData_GetEventWork(gd), q + SURVEY_FLAG_BASE)) return FALSE;
  return Survey_GetCurrentState(save) == SURVEY_STATE_DONE;
}

u32 detectLengthSinceLastSession(SaveControl *save) {
  TrainerGameInfo *info = Info(save);
  if (TrainerGameInfo_GetSurveyQuestion(info) == 0) return 0;
  RTC_Date date;
  RTC_Time time;
  // A clock set back reads as no time passed (the split clamps below zero).
  RTC_ConvertSecondToDateTime(&date, &time, RTC_ConvertSecondsCached() - getSecondsFromTrainerCardData(info));
  // The elapsed seconds are read as a date that starts on day 1 of month 1 in year 0. 86399
  // seconds still fall on that day and give 23; 90000 seconds fall on day 2 and give 24.
  if (date.year != 0 || date.month > 1 || date.day > 1) return SURVEY_HOURS_MAX;
  return time.hour;
}

u32 Survey_GetCurrentHoursLeft(SaveControl *save) {
  const u32 q = TrainerGameInfo_GetSurveyQuestion(Info(save));
  const u32 hours = Survey_GetQuestionHours(q);
  const u32 passed = detectLengthSinceLastSession(save);
  // Comparing first keeps the unsigned subtraction from wrapping; 5 hours passed of 24 leave 19.
  return passed >= hours ? 0 : hours - passed;
}

// The threshold less the smallest count of the question's answers; negative
// once every answer passed it.
u32 Survey_GetCurrentAnswersLeft(SaveControl *save) {
  const u32 q = TrainerGameInfo_GetSurveyQuestion(Info(save));
  u8 answers[3];
  Survey_GetQuestionAnswers(q, answers);
  u32 smallest = SURVEY_SMALLEST_START;
  for (u32 i = 0; i < Survey_GetQuestionAnswerCount(q); i++) {
    const u32 n = Survey_GetAnswerCount(save, answers[i]);
    if (n < smallest) smallest = n;
  }
  // The negative result is carried in a u32: a threshold of 50 with a smallest count of 60 gives
  // 0xFFFFFFF6, which the script command cuts to 0xFFF6.
  return Survey_GetQuestionThreshold(q) - smallest;
}

u32 Scrcmd_Survey_SurveyGetQuestionState(VM *vm, FieldScriptEnv *env) {
  const u16 q = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  SaveControl *save = GameData_GetSaveControl(FieldScriptEnv_GetGameData(env));
  // Only the low bytes are compared below. The running question is judged by its start time and
  // given answers, while another one goes by the tallies.
  const u32 current = TrainerGameInfo_GetSurveyQuestion(Info(save));
  *result = (u16)((q & 0xFF) == (current & 0xFF) ? Survey_GetCurrentState(save) : Survey_GetQuestionState(save, q));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Survey_SurveyGetCurrentRemaining(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  SaveControl *save = GameData_GetSaveControl(FieldScriptEnv_GetGameData(env));
  switch (Survey_GetQuestionType(TrainerGameInfo_GetSurveyQuestion(Info(save)))) {
  case SURVEY_TYPE_COUNTED:
    *result = (u16)Survey_GetCurrentAnswersLeft(save);
    break;
  case SURVEY_TYPE_TIMED:
    *result = (u16)Survey_GetCurrentHoursLeft(save);
    break;
  default:
    *result = 0;
    break;
  }
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS

// The survey question the player runs: whether it is done, what is still
// missing and how long it has been running.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveControl;
struct GameData;

enum : u32 {
  SURVEY_QUESTION_ROWS = 48,
  SURVEY_STATE_DONE = 1,
  SURVEY_STATE_NOT_YET = 2,
  SURVEY_STATE_RUNNING = 3,
  SURVEY_STATE_UNANSWERED = 4,
  SURVEY_ANSWER_COUNT_MAX = 999999,
};

struct SurveyQuestionRow {
  u8 type;
  u8 answerCount;
  u8 answers[3];
  u8 threshold;
  u8 hours;
};
static_assert(sizeof(SurveyQuestionRow) == 7, "a survey question row");

u32 Survey_GetQuestionType(u32 q);
u32 Survey_GetQuestionAnswerCount(u32 q);
void Survey_GetQuestionAnswers(u32 q, u8 *answers);
u32 Survey_GetQuestionThreshold(u32 q);
u32 Survey_GetQuestionHours(u32 q);
u32 Survey_GetAnswerCount(SaveControl *save, u32 answer);
u32 Survey_GetCurrentState(SaveControl *save);
u32 Survey_GetQuestionState(SaveControl *save, u32 q);
BOOL Survey_IsCurrentDone(GameData *gd);
u32 detectLengthSinceLastSession(SaveControl *save);
u32 Survey_GetCurrentHoursLeft(SaveControl *save);
u32 Survey_GetCurrentAnswersLeft(SaveControl *save);

} // namespace QZ_NS

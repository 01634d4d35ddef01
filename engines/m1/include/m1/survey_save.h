// Block 63, the survey: the player's own answers and the answers other
// players' beacons brought, per day and in total; block 61, the hidden
// creatures of the special area in four groups, kept scrambled. And the
// save control the configuration readers reach.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct SaveControl;

enum : u32 {
  SURVEY_SAVE_SIZE = 644,
  SURVEY_QUESTIONS = 30,
  SURVEY_ANSWERS = 150,
  SURVEY_ANSWER_BYTES = 10,
  SURVEY_CURRENT = 3,
  SURVEY_PLAY_TIME_QUESTION = 29,  // answered by the play time's band of ten hours
  SURVEY_NO_QUESTION = 255,
  SYMBOL_SAVE_SIZE = 2128,
  SYMBOL_ENTRIES = 530,
  SYMBOL_GROUPS = 4,
  SYMBOL_NO_SLOT = 0xFFFF,
  SYMBOL_MATCH_SPECIES_FORM = 1,
};

struct SurveySave {
  u16 todayQuestions[SURVEY_QUESTIONS];
  u8 todayAnswers[SURVEY_ANSWERS];
  u8 myAnswers[SURVEY_ANSWER_BYTES];
  u32 totalQuestions[SURVEY_QUESTIONS];
  u16 totalAnswers[SURVEY_ANSWERS];
  u8 current[SURVEY_CURRENT];
  u8 unused;
};
static_assert(sizeof(SurveySave) == SURVEY_SAVE_SIZE && offsetof(SurveySave, totalQuestions) == 220 &&
                  offsetof(SurveySave, current) == 640,
              "the survey block");

struct SymbolSave {
  u32 entries[SYMBOL_ENTRIES];
  u8 group2Added;
  u8 deepestArea;
  u8 unused[2];
  u16 checksum;
  u16 key;
};
static_assert(sizeof(SymbolSave) == SYMBOL_SAVE_SIZE && offsetof(SymbolSave, checksum) == 2124, "the symbol block");

// Survey.
u32 SurveySave_GetSize(void);
void SurveySave_Init(void *block);
SurveySave *SurveySave_GetBlock(SaveControl *save);
u8 *SurveySave_GetMyAnswers(SurveySave *block);
u32 SurveyQuestion_GetAnswer(const u8 *answers, u32 q);
void SurveyQuestion_SetAnswer(u8 *answers, u32 q, u32 value);
// The answer's global index (first + a - 1); 150 or more names no counter.
u32 SurveyQuestion_GetAnswerIndex(u32 q, u32 a);
u32 SurveySave_GetQuestion(const SurveySave *block, u32 i);
void SurveySave_SetQuestion(SurveySave *block, u32 q, u32 i);
u32 SurveySave_GetTodayQuestionCount(const SurveySave *block, u32 q);
void SurveySave_AddTodayQuestionCount(SurveySave *block, u32 q, u32 n);
u32 SurveySave_GetTotalQuestionCount(const SurveySave *block, u32 q);
u32 SurveySave_GetTodayAnswerCount(const SurveySave *block, u32 q, u32 a);
u32 SurveySave_GetTotalAnswerCount(const SurveySave *block, u32 q, u32 a);
void SurveySave_AddTodayAnswerCount(SurveySave *block, u32 q, u32 a, u32 n);
BOOL SurveySave_IsTodayAnswerFull(const SurveySave *block, u32 q, u32 a);
// The day's counts added into the totals (capped) and cleared.
void SurveySave_FinishDay(void *block);


// Symbol block.
u32 getSizeofNpcData(void);
void initNpcData(void *block);
SymbolSave *getAreaNPCData(SaveControl *save);
u32 SymbolSave_FindFreeSlot(SymbolSave *block, u32 group);
u32 SymbolSave_GetKindOfSlot(u32 index);
void SymbolSave_RemoveSlot(SymbolSave *block, u32 index);
void SymbolSave_AddVoskel(SymbolSave *block, u32 species, u32 value10, u32 gender, u32 form, u32 value3, u32 group);
void SymbolSave_UpdateDeepestArea(SymbolSave *block, u32 index);
BOOL SymbolSave_HasVoskel(SaveControl *save, u32 entry, HeapID heap, u32 mode);
void decryptNpcData(SymbolSave *block);
void SymbolSave_Decrypt(SymbolSave *block);

// The save control the text and sound settings read the options through.
void saveMainSaveAreaAddress(SaveControl *save);
// The save control saveMainSaveAreaAddress kept, or none.
SaveControl *PortMainSaveArea(void);

}  // namespace QZ_NS

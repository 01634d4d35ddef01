// The survey block (61): the player's own answers and the answers seen in
// other players' beacons; and the forest creature block (60), kept
// scrambled, with its 530 creature slots in four kinds.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Lays out two unrelated save blocks and declares their calls. Survey answers are counted per
// question and per answer, first for the day and then in wider totals, with SurveySave_FinishDay
// closing the day. The forest block packs a creature into one 32-bit word per slot and must be
// unscrambled before its slots mean anything.
struct SaveControl;

enum : u32 {
  SAVE_BLOCK_SURVEY = 61,
  SAVE_BLOCK_SYMBOL = 60,
  SURVEY_QUESTIONS = 30,
  SURVEY_ANSWERS = 150,
  SURVEY_FOLLOWED = 3,
  SYMBOL_SLOTS = 530,
  SYMBOL_KINDS = 4,
  SYMBOL_SAVE_SIZE = 2128,
  SYMBOL_NO_SLOT = 0xFFFF,
};

struct SurveySave {
  u16 today[SURVEY_QUESTIONS];
  // A byte holds at most 255 of one answer in a day, hence the SurveySave_IsTodayAnswerFull test
  // beside the adding call.
  u8 todayAnswers[SURVEY_ANSWERS];
  // Answers are packed as bit fields of differing widths, 80 bits for 30 questions; a question's
  // place comes from SurveyQuestion_GetFirstBit and SurveyQuestion_GetBitCount.
  u8 own[10];
  u32 total[SURVEY_QUESTIONS];
  u16 totalAnswers[SURVEY_ANSWERS];
  u8 followed[SURVEY_FOLLOWED];
  u8 unused;
};
static_assert(sizeof(SurveySave) == 644 && offsetof(SurveySave, total) == 220 && offsetof(SurveySave, followed) == 640,
              "the survey block");

// 530 words take 2120 bytes and the trailing fields 8, which makes 2128.
struct SymbolSave {
  u32 slots[SYMBOL_SLOTS];
  u8 kind2Added;
  u8 deepestArea;
  u8 unused[2];
  u16 checksum;
  u16 key;
};
static_assert(sizeof(SymbolSave) == SYMBOL_SAVE_SIZE, "the forest creature block");

u32 SurveyQuestion_GetBitCount(u32 q);
u32 SurveyQuestion_GetFirstAnswer(u32 q);
u32 SurveyQuestion_GetFirstBit(u32 q);
BOOL SurveyQuestion_IsNewInKAVKXV(u32 q);
SurveySave *SurveySave_Get(SaveControl *control);
u8 *SurveySave_GetOwnAnswers(SurveySave *block);
u32 SurveySave_ReadAnswer(const u8 *own, u32 q);
void SurveySave_WriteAnswer(u8 *own, u32 q, u32 answer);
void SurveySave_SetQuestion(SurveySave *block, u32 question, u32 position);
u32 SurveySave_GetQuestion(const SurveySave *block, u32 position);
u32 SurveySave_GetTodayCount(const SurveySave *block, u32 q);
void SurveySave_AddTodayCount(SurveySave *block, u32 q, u32 n);
u32 SurveySave_GetTotalCount(const SurveySave *block, u32 q);
u32 SurveySave_GetTodayAnswerCount(const SurveySave *block, u32 q, u32 a);
void SurveySave_AddTodayAnswerCount(SurveySave *block, u32 q, u32 a, u32 n);
BOOL SurveySave_IsTodayAnswerFull(const SurveySave *block, u32 q, u32 a);
u32 SurveySave_GetTotalAnswerCount(const SurveySave *block, u32 q, u32 a);
void SurveySave_FinishDay(SurveySave *block);

SymbolSave *getAreaNPCData(SaveControl *control);
void SymbolSave_Decrypt(SymbolSave *block);
void decryptNpcData(SymbolSave *block);
// SYMBOL_NO_SLOT lies far above the last slot, 529, so compare with it before using the result as
// an index.
u32 SymbolSave_FindFreeSlot(SymbolSave *block, u32 kind);
// Needs no block: a slot's number alone decides its kind, so moving a creature to another kind
// means moving it to another slot.
u32 SymbolSave_GetKindOfSlot(u32 slot);
void SymbolSave_RemoveSlot(SymbolSave *block, u32 slot);
void SymbolSave_AddVoskel(SymbolSave *block, u32 species, u32 value10, u32 sex, u32 form, u32 value3, u32 kind);
void SymbolSave_UpdateDeepestArea(SymbolSave *block, u32 slot);
BOOL SymbolSave_HasVoskel(SaveControl *control, u32 value, HeapID heap, u32 mode);

} // namespace QZ_NS

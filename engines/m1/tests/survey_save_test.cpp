// The survey block over the kit's question table: packed answers across a
// byte, the caps of the day's counts and of the totals at the day's end,
// answer 0; the symbol block's groups: a full group drops its oldest, a
// removal keeps the group packed, the deepest area, the scrambling, and
// the search of both copies on the card.
#include <cstring>

#include "creature_test.h"
#include "m1kit.h"
#include "m1/save_control.h"
#include "m1/survey_save.h"
#include "m1/trainer_card_sys.h"

using namespace QZ_NS;

namespace m1_survey_save_test {

// Checks two blocks of a new save. The survey tests pack answers into bits, then fill the day's
// counters and let the end of the day move them into the totals. The symbol tests add and remove
// packed 32-bit entries in four groups laid out in one array. That block rests scrambled, so a
// direct look at its fields must sit between SymbolSave_Decrypt and decryptNpcData, which
// scrambles it again in spite of its name.
class Survey : public m1test::NewSaveTest {};
class SymbolBlock : public m1test::NewSaveTest {};

TEST_F(Survey, AnswersPackAcrossBytesAndCountsStopAtTheirCaps) {
  SurveySave *s = SurveySave_GetBlock(save_);
  const u32 current[3] = {0, 8, 29};
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(SurveySave_GetQuestion(s, i), current[i]);
  EXPECT_EQ(SurveySave_GetQuestion(s, 3), 255u);
  u8 *answers = SurveySave_GetMyAnswers(s);
  ASSERT_EQ(SurveyQuestion_GetBitPos(3), 7u) << "the kit's question 3 spans bytes 0 and 1";
  SurveyQuestion_SetAnswer(answers, 2, 7);
  // Question 2 takes bits 4 to 6, so 7 gives 0x70. The low bit of 5 goes to bit 7, making 0xF0,
  // and the remaining binary 10 goes to the next byte as 0x02.
  SurveyQuestion_SetAnswer(answers, 3, 5);
  EXPECT_EQ(answers[0], 0xF0);
  EXPECT_EQ(answers[1], 0x02);
  EXPECT_EQ(SurveyQuestion_GetAnswer(answers, 3), 5u);
  SurveyQuestion_SetAnswer(answers, 2, 0);
  EXPECT_EQ(SurveyQuestion_GetAnswer(answers, 3), 5u) << "a neighbour's bits stay";
  EXPECT_EQ(SurveyQuestion_GetAnswerIndex(1, 1), 2u);

  struct Case {
    u32 q, a, n, today, question;
  } cases[] = {
      {1, 0, 5, 0, 0},          // answer 0 is never counted
      {1, 2, 98, 98, 0},        //
      {1, 2, 5, 99, 0},         // an answer's day stops at 99
      {30, 1, 1, 0, 0},         // past the questions
      {29, 6, 200, 99, 0},      // the last answer of the last question
  };
  // The cases build on each other: the third adds 5 to the 98 left by the second, and 103 is held
  // at 99.
  for (const Case &c : cases) {
    SurveySave_AddTodayAnswerCount(s, c.q, c.a, c.n);
    EXPECT_EQ(SurveySave_GetTodayAnswerCount(s, c.q, c.a), c.today) << c.q << "/" << c.a;
  }
  EXPECT_TRUE(SurveySave_IsTodayAnswerFull(s, 1, 2));
  EXPECT_FALSE(SurveySave_IsTodayAnswerFull(s, 1, 1));
  SurveySave_AddTodayQuestionCount(s, 4, 9990);
  // 9990 + 20 = 10010 is held at 9999, a higher cap than the 99 of a single answer.
  SurveySave_AddTodayQuestionCount(s, 4, 20);
  EXPECT_EQ(SurveySave_GetTodayQuestionCount(s, 4), 9999u);
  SurveySave_AddTodayQuestionCount(s, 30, 1);
  EXPECT_EQ(SurveySave_GetTodayQuestionCount(s, 30), 0u);

  s->totalQuestions[4] = 999990;
  s->totalAnswers[SurveyQuestion_GetAnswerIndex(1, 2)] = 9950;
  // Totals have caps of their own: 999990 + 9999 stops at 999999 and 9950 + 99 at 9999, while 0 +
  // 99 passes unchanged. The day's counts are then zero.
  SurveySave_FinishDay(s);
  EXPECT_EQ(SurveySave_GetTotalQuestionCount(s, 4), 999999u);
  EXPECT_EQ(SurveySave_GetTotalAnswerCount(s, 1, 2), 9999u);
  EXPECT_EQ(SurveySave_GetTotalAnswerCount(s, 29, 6), 99u);
  EXPECT_EQ(SurveySave_GetTotalAnswerCount(s, 1, 0), 0u);
  EXPECT_EQ(SurveySave_GetTodayAnswerCount(s, 1, 2), 0u);
  EXPECT_EQ(SurveySave_GetTodayQuestionCount(s, 4), 0u);
}

// Reads the low 11 bits of an entry and leaves the block scrambled again, so it can be called
// between the block's own functions.
static u32 Species(SymbolSave *block, u32 i) {
  SymbolSave_Decrypt(block);
  const u32 v = block->entries[i] & 0x7FF;
  decryptNpcData(block);
  return v;
}

TEST_F(SymbolBlock, AFullGroupDropsItsOldestAndARemovalKeepsItPacked) {
  SymbolSave *b = getAreaNPCData(save_);
  EXPECT_NE(b->key, 0) << "kept scrambled from the start";
  for (u32 i = 0; i < 20; i++) SymbolSave_AddVoskel(b, 100 + i, 0, 0, 0, 0, 0);
  EXPECT_EQ(SymbolSave_FindFreeSlot(b, 0), (u32)SYMBOL_NO_SLOT);
  // Entries 0 to 19 hold 100 to 119. The group is full, so they move down by one and 500 takes
  // entry 19.
  SymbolSave_AddVoskel(b, 500, 0x3FF, 2, 5, 7, 0);
  EXPECT_EQ(Species(b, 0), 101u) << "the oldest dropped";
  EXPECT_EQ(Species(b, 19), 500u) << "the new one last";
  EXPECT_EQ(Species(b, 20), 0u) << "the next group untouched";
  SymbolSave_Decrypt(b);
  // The fields start at bits 0, 11, 21, 23 and 29, in the order of the arguments; the last
  // argument picks the group and is not stored.
  EXPECT_EQ(b->entries[19], 500u | 0x3FFu << 11 | 2u << 21 | 5u << 23 | 7u << 29);
  decryptNpcData(b);

  SymbolSave_RemoveSlot(b, 5);
  // After the drop, entry i held 101 + i, so entry 5 was 106. Its removal pulls 107 down and moves
  // 500 from 19 to 18.
  EXPECT_EQ(Species(b, 5), 107u);
  EXPECT_EQ(Species(b, 18), 500u);
  EXPECT_EQ(Species(b, 19), 0u) << "the group's last entry freed";
  EXPECT_EQ(SymbolSave_FindFreeSlot(b, 0), 19u);
  EXPECT_EQ(SymbolSave_FindFreeSlot(b, 4), (u32)SYMBOL_NO_SLOT);
  const u32 kinds[][2] = {{0, 0}, {19, 0}, {20, 1}, {169, 2}, {170, 3}, {529, 3}, {530, 3}};
  for (const auto &k : kinds) EXPECT_EQ(SymbolSave_GetKindOfSlot(k[0]), k[1]) << k[0];
}

TEST_F(SymbolBlock, TheDeepestAreaFollowsGroupThreeAndGroupTwoIsMarked) {
  SymbolSave *b = getAreaNPCData(save_);
  struct Case {
    u32 index;
    u8 deepest;
  } cases[] = {{169, 0}, {170, 1}, {229, 1}, {230, 2}, {470, 6}, {530, 6}, {531, 6}, {0xFFFF, 6}};
  for (const Case &c : cases) {
    SymbolSave_UpdateDeepestArea(b, c.index);
    SymbolSave_Decrypt(b);
    EXPECT_EQ(b->deepestArea, c.deepest) << c.index;
    // With the area put to 0 by hand, the next case must reach 6 by itself: (470 - 170) / 60 + 1 =
    // 6.
    if (c.index == 230) b->deepestArea = 0;  // a lower index lowers it again
    decryptNpcData(b);
  }
  // The area is still 6 here, and index 171 gives 1 / 60 + 1 = 1.
  SymbolSave_UpdateDeepestArea(b, 171);
  SymbolSave_AddVoskel(b, 1, 0, 0, 0, 0, 3);  // the group's first entry, 170
  SymbolSave_AddVoskel(b, 2, 0, 0, 0, 0, 2);
  SymbolSave_Decrypt(b);
  EXPECT_EQ(b->deepestArea, 1);
  EXPECT_EQ(b->group2Added, 1);
  EXPECT_EQ(b->key, 0) << "descrambling clears the key";
  decryptNpcData(b);
}

TEST_F(SymbolBlock, TheCardsCopiesAreSearchedBySpeciesAndFormOrWhole) {
  SymbolSave *b = getAreaNPCData(save_);
  SymbolSave_AddVoskel(b, 321, 9, 1, 4, 2, 1);
  // The search goes over the card's copies, so the new entry has to be written out first. The step
  // limit keeps a save that does not finish from hanging the test.
  SaveControl_StartSave(save_);
  u32 r = 0;
  for (int i = 0; i < 2000 && r < SAVE_STEP_DONE; i++) r = SaveControl_ContinueSave(save_);
  ASSERT_EQ(r, SAVE_STEP_DONE);
  const u32 whole = 321u | 9u << 11 | 1u << 21 | 4u << 23 | 2u << 29;
  EXPECT_TRUE(SymbolSave_HasVoskel(save_, whole, 0, 0));
  // This word lacks the fields at bits 11, 21 and 29. It matches by species and form, the form
  // being 4 at bit 23, but not as a whole entry.
  EXPECT_TRUE(SymbolSave_HasVoskel(save_, 321u | 4u << 23, 0, SYMBOL_MATCH_SPECIES_FORM));
  EXPECT_FALSE(SymbolSave_HasVoskel(save_, 321u | 4u << 23, 0, 0)) << "the whole entry differs";
  EXPECT_FALSE(SymbolSave_HasVoskel(save_, 321u | 3u << 23, 0, SYMBOL_MATCH_SPECIES_FORM));
}

}  // namespace m1_survey_save_test

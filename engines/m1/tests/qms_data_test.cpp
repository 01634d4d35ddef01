// Sentences over a new save of the game's start-up and the kit's patterns
// and word files: records, word counts from the patterns, validation and
// repair, word numbering and text, and the sentence word save.
#include <cstring>
#include <string>
#include <tuple>

#include "creature_test.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/halox_save.h"
#include "m1/qms_data.h"
#include "m1/save_control.h"
#include "m1/strbuf.h"
#include "m1/voskzuv.h"

using namespace QZ_NS;

namespace m1_qms_data_test {

class QmsData : public m1test::NewSaveTest {
 protected:
  // Reads up to the terminator and narrows each u16 to a char, which is enough for the kit's plain
  // word texts such as "C1W3".
  static std::string Text(QJL_StrBuf *b) {
    std::string s;
    for (const u16 *p = QJL_StrBufGetStringPtr(b); *p != QJL_StrBufGetTerminator(); p++) s.push_back((char)*p);
    return s;
  }
};

TEST_F(QmsData, RecordsPresetsAndTheNewSavesPhrases) {
  QMSData s;
  QMSData_Clear(&s);
  EXPECT_FALSE(QMSData_IsNotEmpty(&s));
  QMSData_Init(&s, 0);
  EXPECT_TRUE(QMSData_IsNotEmpty(&s));
  // An empty word has index -1, so callers can't mistake it for word 0.
  EXPECT_EQ(QMSData_GetWordIndex(&s, 0), -1);
  // Preset 4 does not exist. The record is filled with nines before each call, so its row shows
  // that an unknown preset leaves the record untouched.
  struct Case {
    u32 preset;
    QMSData want;
  } cases[] = {{0, {1, 0, {1490, QMS_NONE}}}, {1, {2, 0, {1485, QMS_NONE}}}, {2, {3, 0, {1639, QMS_NONE}}},
               {3, {2, 13, {1395, QMS_NONE}}}, {4, {9, 9, {9, 9}}}};
  for (const Case &c : cases) {
    s = {9, 9, {9, 9}};
    QMSData_InitPreset(&s, c.preset);
    EXPECT_TRUE(QMSData_Equals(&s, &c.want)) << c.preset;
  }
  // The hub's phrases of a new save: the greeting, then presets 0-3.
  void *phrases = SaveControl_GetBlockPtr(save_, 62);
  const QMSData greeting = {0, 1, {1423, QMS_NONE}};
  HaloxPhrases_Get(phrases, 0, &s);
  EXPECT_TRUE(QMSData_Equals(&s, &greeting));
  // Phrase 0 is the greeting, so phrase n holds preset n - 1: phrase 4 is preset 3, sentence 2.13.
  HaloxPhrases_Get(phrases, 4, &s);
  EXPECT_TRUE(QMSData_Equals(&s, &cases[3].want));
  // Type 2 has 14 sentences, which makes 13, used by preset 3, its last id. An unknown type has
  // none.
  EXPECT_EQ(QMSData_GetSentenceCount(2), 14u);
  EXPECT_EQ(QMSData_GetSentenceCount(7), 0u);
  // A number is kept in a word slot by setting a marker bit; the index comes back without it, here
  // 7.
  s.words[1] = QMS_NUMBER_BIT | 7;
  EXPECT_TRUE(QMSData_IsWordNumber(&s, 1));
  EXPECT_EQ(QMSData_GetWordIndex(&s, 1), 7);
}

TEST_F(QmsData, ThePatternsMarksAreItsWords) {
  // The count comes from the marks in the sentence's pattern. An unknown type such as 7 counts 0
  // words instead of failing.
  struct Case {
    u32 type, id, words;
  } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {2, 13, 1}, {0, 3, 0}, {7, 0, 0}};
  for (const Case &c : cases) EXPECT_EQ(GetSentenceWordCount(c.type, c.id, 0), c.words) << c.type << "." << c.id;
  QMSData s = {0, 1, {5, 6}};
  // Sentence 0.1 takes one word, so the 6 in the second slot is dropped and the sentence is
  // complete. Sentence 0.2 takes two and is incomplete while its second slot is empty.
  QMSData_ClearUnusedWords(&s, 0);
  EXPECT_EQ(s.words[1], QMS_NONE);
  EXPECT_TRUE(QMSData_IsComplete(&s, 0));
  s = {0, 2, {5, QMS_NONE}};
  EXPECT_FALSE(QMSData_IsComplete(&s, 0));
  QJL_StrBuf *pattern = QMSData_GetSentenceString(&s, 0);
  // Sentence 0.2 has three commands but takes two words, so the count of commands can't stand in
  // for the word count.
  EXPECT_EQ(QJL_StrCmdGetWordSetCommandCount(pattern), 3u);
  QJL_StrBufFree(pattern);
}

TEST_F(QmsData, BadWordsAndSentencesAreRepaired) {
  // Validation answers whether the word was good and overwrites a bad one in place. Numbers pass
  // only where they are allowed, and only from 1 to 10. An empty word passes only with allowEmpty.
  struct Case {
    u16 word;
    BOOL allowEmpty, allowNumbers, ok;
    u16 after;
  } cases[] = {
      {5, FALSE, FALSE, TRUE, 5},
      {1704, FALSE, FALSE, TRUE, 1704},                       // the last word
      {1705, FALSE, FALSE, FALSE, QMS_BAD_WORD},              // past the categories
      {10, FALSE, FALSE, FALSE, QMS_BAD_WORD},                // excluded
      {QMS_NONE, TRUE, FALSE, TRUE, QMS_NONE},
      {QMS_NONE, FALSE, FALSE, FALSE, QMS_BAD_WORD},
      {QMS_NUMBER_BIT | 10, FALSE, TRUE, TRUE, QMS_NUMBER_BIT | 10},
      {QMS_NUMBER_BIT | 11, FALSE, TRUE, FALSE, QMS_BAD_WORD},
      {QMS_NUMBER_BIT | 0, FALSE, TRUE, FALSE, QMS_BAD_WORD},
      {QMS_NUMBER_BIT | 3, FALSE, FALSE, FALSE, QMS_BAD_WORD},
  };
  for (const Case &c : cases) {
    u16 w = c.word;
    EXPECT_EQ(QMSWord_Validate(&w, c.allowEmpty, c.allowNumbers), c.ok) << c.word;
    EXPECT_EQ(w, c.after) << c.word;
  }
  // A bad number becomes 1: 11 is above the limit of 10, and 0 is refused unless allowZero is set.
  for (auto [n, allowZero, ok, after] : {std::tuple{11, FALSE, FALSE, 1}, {0, TRUE, TRUE, 0}, {0, FALSE, FALSE, 1}, {10, FALSE, TRUE, 10}}) {
    u16 v = (u16)n;
    EXPECT_EQ(QMSNumber_Validate(&v, allowZero), ok) << n;
    EXPECT_EQ(v, after) << n;
  }
  QMSData s = {7, 0, {5, 6}};
  // IsValid only answers; Validate also repairs. Both answer FALSE for a bad record, so the FALSE
  // from Validate means that something was changed, not that the record is still bad.
  EXPECT_FALSE(QMSData_IsValid(&s, 0));
  EXPECT_FALSE(QMSData_Validate(&s, FALSE, 0));
  const QMSData reset = {0, 0, {5, 6}};  // sentence 0.0 takes no word
  EXPECT_TRUE(QMSData_Equals(&s, &reset));
  // Two words in one sentence: the number 4 is kept, while 1705, one past the last word, is marked
  // bad without touching the rest.
  s = {0, 2, {QMS_NUMBER_BIT | 4, 1705}};
  EXPECT_FALSE(QMSData_IsValid(&s, 0));
  EXPECT_FALSE(QMSData_Validate(&s, FALSE, 0));
  EXPECT_EQ(s.words[0], QMS_NUMBER_BIT | 4);
  EXPECT_EQ(s.words[1], QMS_BAD_WORD);
  // With a real word in the second slot the same sentence passes both checks.
  s.words[1] = 1600;
  EXPECT_TRUE(QMSData_IsValid(&s, 0));
  EXPECT_TRUE(QMSData_Validate(&s, FALSE, 0));
}

TEST_F(QmsData, WordsTheirTextsAndEquivalents) {
  // 99 is neither expected answer, so the checks prove that both values were written.
  u32 category = 99, index = 99;
  ASSERT_TRUE(QMSWord_GetMessage(1700, &category, &index));
  EXPECT_EQ(category, 12u);  // past four empty categories
  EXPECT_EQ(index, 0u);
  // Message 3 of file 241 is word 403, whose text below is "C1W3". Category 1 therefore starts at
  // word 400. A file that belongs to no category gives QMS_NONE.
  EXPECT_EQ(QMSWord_FromMessage(241, 3), 403);
  EXPECT_EQ(QMSWord_FromMessage(5, 0), QMS_NONE);
  QJL_StrBuf *text = QJL_StrBufCreate(32, 0);
  loadSayingToString(403, text, 0);
  EXPECT_EQ(Text(text), "C1W3");
  // The buffer still holds "C1W3", so this shows that an empty word clears it.
  loadSayingToString(QMS_NONE, text, 0);
  EXPECT_EQ(Text(text), "");
  QMSWordBank *bank = QMSWordBank_Create(0);
  // 1702 is two past 1700, the first word of category 12, hence "C12W2".
  QMSWordBank_LoadWord(bank, 1702, text);
  EXPECT_EQ(Text(text), "C12W2");
  QMSWordBank_Free(bank);
  QJL_StrBufFree(text);
  // Words are equivalent when they share a group: 40 with 42, and 30 with 31, but not across the
  // two. 50 and 51 share none, so 50 matches only itself. An empty word does not match 30.
  EXPECT_TRUE(QMSWord_AreEquivalent(40, 42));
  EXPECT_TRUE(QMSWord_AreEquivalent(30, 31));
  EXPECT_FALSE(QMSWord_AreEquivalent(31, 40));
  EXPECT_FALSE(QMSWord_AreEquivalent(50, 51));
  EXPECT_TRUE(QMSWord_AreEquivalent(50, 50));
  EXPECT_FALSE(QMSWord_AreEquivalent(QMS_NONE, 30));
}

TEST_F(QmsData, TheNewSavesSentenceWords) {
  QMSWordSave *words = getZuvBlkAddress(save_);
  EXPECT_EQ(words->languageFlags, 1u << 5);  // the language table's row for language 2
  for (u32 i = 0; i < QMS_SAVED_SENTENCES; i++) {
    const QMSData *s = QMSWordSave_GetSentence(words, i);
    EXPECT_EQ(s->type, 0);
    EXPECT_EQ(s->words[0], QMS_NONE);
    EXPECT_EQ(s->words[1], QMS_NONE);
  }
  // A full copy of the block, so the comparison catches a stray write anywhere in it. Index 20 is
  // one past the last sentence: setting it is ignored and getting it gives null, while 19 is
  // stored.
  const QMSWordSave before = *words;
  const QMSData s = {1, 1, {2, 3}};
  QMSWordSave_SetSentence(words, 20, &s);
  EXPECT_EQ(std::memcmp(&before, words, sizeof before), 0);
  EXPECT_EQ(QMSWordSave_GetSentence(words, 20), nullptr);
  QMSWordSave_SetSentence(words, 19, &s);
  EXPECT_TRUE(QMSData_Equals(QMSWordSave_GetSentence(words, 19), &s));
  // A flag out of range is ignored when set and reads as false, and the language bits stay as they
  // were.
  QMSWordSave_SetLanguageFlag(words, 40);
  EXPECT_FALSE(QMSWordSave_GetLanguageFlag(words, 40));
  EXPECT_EQ(words->languageFlags, 1u << 5);
}

} // namespace m1_qms_data_test

namespace m1_qms_data_test {

TEST_F(QmsData, InputParametersCancelUntilAResult) {
  // Set before the parameters are created and cleared before the second set. With the flag, a
  // start sentence and TRUE, three option bits are expected; without them the options are 0.
  EventWork_FlagSet(getConstDataBlock(save_), 2400);
  const QMSData start = {2, 13, {1395, QMS_NONE}};
  QMSIParam *p = QMSIParam_Create(QMSI_MODE_SENTENCE, 0, &start, TRUE, save_, 0);
  EXPECT_TRUE(QMSIParam_IsCanceled(p));
  EXPECT_FALSE(QMSIParam_IsChanged(p));
  EXPECT_EQ(p->options, QMSI_OPT_MOVES | QMSI_OPT_START_SENTENCE | QMSI_OPT_NUMBERS);
  // The parameters hold pointers to the save's own blocks, not copies, so the save must outlive
  // them.
  EXPECT_EQ(QMSIParam_GetVoskZuv(p), (void *)getVoskzuvSaveAddress(save_));
  EXPECT_EQ(QMSIParam_GetWordSave(p), (void *)getZuvBlkAddress(save_));
  // Any result ends the canceled state, even one equal to the start sentence, but only a different
  // one counts as a change.
  QMSIParam_SetResult(p, nullptr, &start);
  EXPECT_FALSE(QMSIParam_IsCanceled(p));
  EXPECT_FALSE(QMSIParam_IsChanged(p));
  const QMSData other = {2, 13, {1396, QMS_NONE}};
  QMSIParam_SetResult(p, nullptr, &other);
  EXPECT_TRUE(QMSIParam_IsChanged(p));
  QMSData out;
  QMSIParam_GetResult(p, nullptr, &out);
  EXPECT_TRUE(QMSData_Equals(&out, &other));
  QMSIParam_Free(p);
  EventWork_FlagReset(getConstDataBlock(save_), 2400);
  p = QMSIParam_Create(QMSI_MODE_TWO_WORDS, 0, nullptr, FALSE, save_, 0);
  EXPECT_EQ(p->options, 0);
  EXPECT_EQ(p->words[0], QMS_NONE);
  // No start words were given, so both slots began empty. The first slot matches that and the
  // second doesn't, which shows that the comparison goes past the first word.
  const u16 words[2] = {QMS_NONE, 7};
  QMSIParam_SetResult(p, words, nullptr);
  EXPECT_TRUE(QMSIParam_IsChanged(p));  // the second word differs
  QMSIParam_Free(p);
  // Without a start sentence the record is still made usable: type 0 with empty words.
  p = QMSIParam_Create(QMSI_MODE_SENTENCE, 0, nullptr, FALSE, save_, 0);
  EXPECT_FALSE(QMSIParam_HasStartSentence(p));
  EXPECT_EQ(p->sentence.type, 0);
  EXPECT_EQ(p->sentence.words[0], QMS_NONE);
  QMSIParam_Free(p);
}

} // namespace m1_qms_data_test

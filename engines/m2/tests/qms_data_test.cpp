// Sentences over the kit's word categories and sentence files: records,
// word numbers, equivalent words, validation, texts and the word save.
#include <cstring>
#include <string>

#include "m2_test.h"
#include "m2/ovl.h"
#include "m2/qms_data.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace qms_data_test {
namespace {

// Stops at the 0xFFFF end mark or at the length, whichever comes first. Characters from 128 up
// become a question mark, so a comparison with plain text fails visibly.
std::string Ascii(const QJL_StrBuf *s) {
  std::string out;
  for (u32 i = 0; i < s->length && s->chars[i] != 0xFFFF; i++) out += s->chars[i] < 128 ? (char)s->chars[i] : '?';
  return out;
}

// A number word is the value with bit 11 set: Number(3) is 0x803. Ordinary words end at 1759,
// below 0x800, so the two never meet.
constexpr u16 Number(u16 n) { return (u16)(0x800 | n); }

class Sentences : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
  }
  static bool Same(const QMSData &a, const QMSData &b) { return QMSData_Equals(&a, &b); }
  // Words left out are 0xFFFF, the empty slot. The comparisons below thus also check that an
  // unused slot was emptied.
  static QMSData Make(u16 type, u16 id, u16 w0 = 0xFFFF, u16 w1 = 0xFFFF) { return QMSData{type, id, {w0, w1}}; }
};

TEST_F(Sentences, RecordsAndPresets) {
  QMSData s = Make(3, 9, 5, 6);
  QMSData_Clear(&s);
  EXPECT_FALSE(QMSData_IsNotEmpty(&s));
  EXPECT_EQ(QMSData_GetID(&s), 9u);  // the number is kept
  EXPECT_EQ(QMSData_GetWordIndex(&s, 0), 0xFFFF);
  struct Case {
    u32 preset;
    u16 type, id, word;
  } cases[] = {{0, 1, 0, 1490}, {1, 2, 0, 1485}, {2, 3, 0, 1639}, {3, 2, 13, 1395}};
  for (const Case &c : cases) {
    // Starts from a record that differs in each field, so a preset that left the second word at 1
    // would be noticed.
    s = Make(6, 6, 1, 1);
    QMSData_InitPreset(&s, c.preset);
    EXPECT_TRUE(Same(s, Make(c.type, c.id, c.word))) << c.preset;
  }
  s = Make(6, 6, 1, 1);
  // There are four presets, 0 to 3. A number past them must leave the record as it was.
  QMSData_InitPreset(&s, 4);
  EXPECT_TRUE(Same(s, Make(6, 6, 1, 1)));
  QMSData_InitGreeting(&s);
  EXPECT_TRUE(Same(s, Make(0, 1, 1423)));
  QMSData_SetWord(&s, 1, Number(7));
  QMSData_SetWord(&s, 2, 5);  // past the two slots
  EXPECT_TRUE(QMSData_IsWordNumber(&s, 1));
  EXPECT_EQ(QMSData_GetWordIndex(&s, 1), 7);
  EXPECT_FALSE(QMSWord_IsNumber(0xFFFF));
  EXPECT_EQ(QMSData_GetSentenceCount(6), 16u);
  // A type past the last one has no sentences. The answer is 0, not a read beyond the table.
  EXPECT_EQ(QMSData_GetSentenceCount(7), 0u);
}

TEST_F(Sentences, WordNumbersRunOverTheCategories) {
  // Categories 0 to 11 hold 130 words each and category 12 holds 200, which makes 12 * 130 + 200 =
  // 1760. Word 1559 is thus 11 * 130 + 129, the last of category 11. A number word loses its flag
  // and is looked up as word 3.
  struct Case {
    u16 word;
    bool valid;
    u32 category, entry;
  } cases[] = {{0, true, 0, 0},          {129, true, 0, 129}, {130, true, 1, 0},     {1559, true, 11, 129},
               {1759, true, 12, 199},   {1760, false, 0, 0}, {Number(3), true, 0, 3}};
  for (const Case &c : cases) {
    u32 category = 99, entry = 99;
    EXPECT_EQ(QMSWord_GetMessage(c.word, &category, &entry), c.valid) << c.word;
    if (c.valid) {
      // Joins both results into one value, such as 12199 for category 12, entry 199. Entries stay
      // below 1000, so different pairs cannot give the same value.
      EXPECT_EQ(category * 1000 + entry, c.category * 1000 + c.entry) << c.word;
    }
  }
  // Message file 491 holds category 1, so its entry 5 is word 130 + 5 = 135. File 400 belongs to
  // no category and gives the empty word.
  EXPECT_EQ(QMSWord_FromMessage(491, 5), 135);
  EXPECT_EQ(QMSWord_FromMessage(400, 0), 0xFFFF);
  EXPECT_TRUE(QMSWord_AreEquivalent(100, 102));  // one group
  EXPECT_FALSE(QMSWord_AreEquivalent(100, 110));
  EXPECT_TRUE(QMSWord_AreEquivalent(5, 5));       // in no group: only itself
  EXPECT_FALSE(QMSWord_AreEquivalent(5, 6));
}

TEST_F(Sentences, WordsAndNumbersAreValidated) {
  // empty and numbers say whether an empty slot and a number word are allowed. Whatever is refused
  // becomes word 1697. Numbers run from 1 to 10, so 0 and 11 are replaced even where numbers are
  // allowed, and 1700 is replaced although it lies inside the vocabulary.
  struct Case {
    u16 word;
    BOOL empty, numbers;
    u16 after;
  } cases[] = {{0xFFFF, TRUE, FALSE, 0xFFFF},     {0xFFFF, FALSE, TRUE, 1697}, {Number(10), FALSE, TRUE, Number(10)},
               {Number(11), FALSE, TRUE, 1697},   {Number(0), TRUE, TRUE, 1697}, {Number(5), TRUE, FALSE, 1697},
               {1700, FALSE, FALSE, 1697},        {1760, FALSE, FALSE, 1697},  {5, FALSE, FALSE, 5}};
  for (const Case &c : cases) EXPECT_EQ(QMSWord_Validate(c.word, c.empty, c.numbers), c.after) << c.word;
  EXPECT_TRUE(IsExcludedWord(1711));
  EXPECT_FALSE(IsExcludedWord(1712));
  // 0 passes only when the second argument allows it. Any other value out of range becomes 1.
  EXPECT_EQ(QMSNumber_Validate(0, TRUE), 0);
  EXPECT_EQ(QMSNumber_Validate(0, FALSE), 1);
  EXPECT_EQ(QMSNumber_Validate(11, TRUE), 1);
  EXPECT_EQ(QMSNumber_Validate(10, FALSE), 10);
}

TEST_F(Sentences, ReceivedSentencesAreRepaired) {
  QMSData s = Make(9, 4, 1800, 1801);  // no such type: sentence 0 of type 0 uses no word
  EXPECT_FALSE(QMSData_IsValid(&s, 0));
  // The result tells whether the record was already in order, not whether the repair worked. It is
  // FALSE on the call that changes something and TRUE when the repaired record is passed again.
  EXPECT_FALSE(QMSData_Validate(&s, FALSE, 0));
  // The words stay as they are, bad values included, because the sentence put in place has no slot
  // that would show them.
  EXPECT_TRUE(Same(s, Make(0, 0, 1800, 1801)));
  s = Make(1, 2, 1760, Number(3));  // two slots: a word past the vocabulary
  EXPECT_FALSE(QMSData_IsValid(&s, 0));
  EXPECT_FALSE(QMSData_Validate(&s, FALSE, 0));
  // Only the word at fault is replaced. The number word in the other slot is valid in a sentence
  // and stays.
  EXPECT_TRUE(Same(s, Make(1, 2, 1697, Number(3))));
  EXPECT_TRUE(QMSData_IsValid(&s, 0));
  EXPECT_TRUE(QMSData_Validate(&s, FALSE, 0));
  s = Make(2, 16);  // one past the type's sentences
  EXPECT_FALSE(QMSData_IsValid(&s, 0));
  s = Make(2, 1);  // one slot, empty
  EXPECT_FALSE(QMSData_IsValid(&s, 0));
  // With TRUE an empty slot is accepted and left alone. With FALSE the same record is repaired
  // with word 1697.
  EXPECT_TRUE(QMSData_Validate(&s, TRUE, 0));
  EXPECT_FALSE(QMSData_Validate(&s, FALSE, 0));
  EXPECT_EQ(s.words[0], 1697);
}

TEST_F(Sentences, TextsAndWordSlots) {
  EXPECT_EQ(GetSentenceWordCount(1, 0, 0), 0u);
  EXPECT_EQ(GetSentenceWordCount(1, 1, 0), 1u);
  EXPECT_EQ(GetSentenceWordCount(1, 2, 0), 2u);
  EXPECT_EQ(GetSentenceWordCount(8, 2, 0), 0u);
  QMSData s = Make(1, 1, 135, 136);
  EXPECT_TRUE(QMSData_IsComplete(&s, 0));
  // Sentence 1 of type 1 has one slot, so word 136 in the second can never be shown and is
  // emptied.
  QMSData_ClearUnusedWords(&s, 0);
  EXPECT_EQ(s.words[1], 0xFFFF);
  // Returns a new string that the caller has to free.
  QJL_StrBuf *text = QMSData_ToString(&s, 0);
  EXPECT_EQ(Ascii(text), "T1S1 W135");
  QJL_StrBufFree(text);
  s.words[0] = 1760;  // shown as the replacement word
  text = QMSData_ToString(&s, 0);
  EXPECT_EQ(Ascii(text), "T1S1 W1697");
  QJL_StrBufFree(text);
  text = QMSData_GetSentenceString(&s, 0);
  // The slot is not filled in this text, so only the five characters before it are compared.
  EXPECT_EQ(Ascii(text).substr(0, 5), "T1S1 ");
  QJL_StrBufFree(text);
  s.words[0] = 0xFFFF;
  EXPECT_FALSE(QMSData_IsComplete(&s, 0));

  QJL_StrBuf *word = QJL_StrBufCreate(32, 0);
  loadSayingToString(1759, word, 0);
  EXPECT_EQ(Ascii(word), "W1759");
  // The buffer still holds W1759 here, so a length of 0 proves that the empty word clears it.
  loadSayingToString(0xFFFF, word, 0);
  EXPECT_EQ(word->length, 0u);
  QMSWordBank *bank = QMSWordBank_Create(0);
  // Word 261 is entry 1 of category 2, since 2 * 130 + 1 = 261.
  QMSWordBank_LoadWord(bank, 261, word);
  EXPECT_EQ(Ascii(word), "W261");
  QMSWordBank_Free(bank);
  QJL_StrBufFree(word);
}

TEST_F(Sentences, TheWordSave) {
  // The overlay manager and the backup system have to be up before SaveControl_Create builds the
  // save's blocks.
  QJL_OvlManagerInit(0, 20, 4, 4);
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl *control = SaveControl_Create(0);
  QMSWordSave *save = getZuvBlkAddress(control);
  EXPECT_EQ((void *)save, SaveControl_GetBlockPtr(control, 39));
  // Junk in the whole block, so the values checked next must come from QMSWordSave_Init.
  std::memset(save, 0x77, sizeof *save);
  QMSWordSave_Init(save);
  // Two 32-bit fields and twenty sentences of 8 bytes: 8 + 20 * 8 = 168.
  EXPECT_EQ(QMSWordSave_GetSize(), 168u);
  EXPECT_EQ(save->languageFlags, 1u << 1);  // language code 2's flag
  EXPECT_EQ(save->zero, 0u);
  EXPECT_EQ(QMSWordSave_GetSentence(save, 19)->words[1], 0xFFFF);
  const QMSData s = Make(1, 1, 5);
  // Slot 20 is one past the last. The write must be dropped, and the read below answers null.
  QMSWordSave_SetSentence(save, 20, &s);
  QMSWordSave_SetSentence(save, 19, &s);
  EXPECT_TRUE(QMSData_Equals(QMSWordSave_GetSentence(save, 19), &s));
  EXPECT_EQ(QMSWordSave_GetSentence(save, 20), nullptr);
  QMSWordSave_SetLanguageFlag(save, 6);
  EXPECT_TRUE(QMSWordSave_GetLanguageFlag(save, 6));
  EXPECT_FALSE(QMSWordSave_GetLanguageFlag(save, 5));
  SaveControl_Free();
}

} // namespace
}  // namespace qms_data_test

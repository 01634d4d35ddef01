// Fixed-phrase sentences over the kit's word and pattern banks: word ids
// split and joined, sentence text with its blanks filled, blank counts,
// the unlocked words in the save, the password list and the treat names.
#include <string>
#include <vector>

#include "f/easy_chat.h"
#include "f/math_util.h"
#include "f/save_data.h"
#include "f/string.h"
#include "romfix/fmsgfix.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
}

namespace f_easy_chat_test {

using ftest::gAsserts;

// Texts are compared as vectors of u16 character codes, so an engine String and a plain literal
// can be checked against each other; the two Codes overloads do the conversion.
class EasyChat : public ftest::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // An archive number becomes a path of its hundreds, tens and units digits: 26 gives a/0/2/6
    // and 191 gives a/1/9/1.
    for (u32 a : {26u, 191u}) UseKitFile(("a/" + std::to_string(a / 100) + "/" + std::to_string(a / 10 % 10) + "/" +
                                          std::to_string(a % 10)).c_str());
    // Zeroed after the base set-up, so a test counts the asserts its own calls raise.
    gAsserts = 0;
  }
  static std::vector<u16> Codes(const String *s) { return std::vector<u16>(s->data, s->data + s->size); }
  static std::vector<u16> Codes(const std::string &s) { return romfix::FCodes(s.c_str()); }
  // Word ids run on from one bank to the next, so the sum of the banks' counts is also the first
  // id past the last word.
  static u32 Total() {
    u32 n = 0;
    for (u32 c : fkit::kWordCounts) n += c;
    return n;
  }
};

TEST_F(EasyChat, WordIdsSplitAcrossTheBanksAndJoinBack) {
  // Bank 0 holds 6 words and bank 1 holds 5, so id 6 opens bank 1 and id 11 opens bank 2. The last
  // case sets the top four bits, which the split ignores: 0xF006 gives bank 1, entry 0, and joins
  // back as 6.
  struct Case {
    u16 word;
    u32 bank, entry;
  } cases[] = {{0, 0, 0}, {5, 0, 5}, {6, 1, 0}, {10, 1, 4}, {11, 2, 0}, {(u16)(Total() - 1), 10, 31},
               {(u16)(0xF000 | 6), 1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.word);
    u32 bank = 99, entry = 99;
    ASSERT_TRUE(EasyChatWord_GetLoaderIndexAndEntry(c.word, &bank, &entry));
    EXPECT_EQ(bank, c.bank);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(EasyChatWord_FromBankAndEntry(fkit::kWordBanks[c.bank], c.entry), c.word & 0xFFF);
  }
  u32 bank = 99, entry = 99;
  // A failed split leaves both outputs alone, which the 99s set beforehand show.
  EXPECT_FALSE(EasyChatWord_GetLoaderIndexAndEntry((u16)Total(), &bank, &entry));
  EXPECT_EQ(bank, 99u);
  EXPECT_EQ(EasyChatWord_FromBankAndEntry(412, 0), 0xFFFF);
  // Past the banks the text is entry 0 of the first bank; no word is empty.
  String *s = String_Init(32, 0);
  EasyChatWord_ToString((u16)Total(), s);
  EXPECT_EQ(Codes(s), Codes("W0_0"));
  EasyChatWord_ToString(0xFFFF, s);
  EXPECT_EQ(s->size, 0u);
  EasyChatWordLoader *loader = EasyChatWordLoader_New(0);
  // Banks 0 and 1 take 11 ids, so 13 is entry 2 of bank 2.
  EasyChatWordLoader_GetString(loader, 13, s);
  EXPECT_EQ(Codes(s), Codes("W2_2"));
  EasyChatWordLoader_Free(loader);
  String_Free(s);
  // The tough words fill the last bank but one: 32 off the total for the last bank and 32 for
  // their own give their first id.
  EXPECT_EQ(EasyChatWords_GetToughWordFromBankEntry(3), Total() - 32 - 32 + 3);
}

TEST_F(EasyChat, SentencesFillTheirBlanksAndCountThem) {
  EasyChatSentence a;
  EasyChatSentence_InitWithType(&a, 2);
  EasyChatSentence_SetTypeAndID(&a, 2, 2);  // pattern 2: two blanks
  EasyChatSentence_SetWord(&a, 0, 7);
  EasyChatSentence_SetWord(&a, 1, 0);
  String *text = EasyChatSentence_ToString(&a, 0);
  EXPECT_EQ(Codes(text), Codes("P2 W1_1 W0_0 "));
  String_Free(text);
  String *bare = EasyChatSentence_GetTemplateString(&a, 0);
  // Three codes for "P2 " and five for each unfilled blank with its space.
  EXPECT_EQ(bare->size, 3u + 2 * 5);
  String_Free(bare);
  EXPECT_TRUE(EasyChatSentence_IsComplete(&a));
  EasyChatSentence b = a;
  // The copy carries its own words, so changing b leaves a as it was for the comparison.
  EasyChatSentence_SetWord(&b, 1, 1);
  EXPECT_FALSE(EasyChatSentence_Compare(&a, &b));
  EasyChatSentence_SetWord(&b, 1, 0xFFFF);
  EXPECT_FALSE(EasyChatSentence_IsComplete(&b));
  // Pattern 1 has one blank: complete without word 1, which is then cleared.
  EasyChatSentence_SetTypeAndID(&b, 2, 1);
  EasyChatSentence_SetWord(&b, 1, 4);
  EasyChatSentence_SetWord(&b, 1, 4);
  EasyChatSentence_SetWord(&b, 0, 3);
  EXPECT_TRUE(EasyChatSentence_IsComplete(&b));
  EasyChatSentence_ClearUnusedWords(&b);
  EXPECT_EQ(EasyChatSentence_GetWord(&b, 1), 0xFFFF);
  EXPECT_EQ(EasyChatSentence_GetWord(&b, 0), 3u);
  EXPECT_EQ(gAsserts, 0u);
  // A word may be stored past the pattern's blanks, as word 1 was above, but index 2 is past the
  // sentence's own two words and raises the assert.
  EasyChatSentence_SetWord(&b, 2, 1);
  EXPECT_EQ(gAsserts, 1u);
  EasyChatSentence_InitWithEnteredUnionRoom(&b);
  EXPECT_EQ(EasyChatSentence_GetType(&b), 4u);
  EXPECT_EQ(EasyChatSentence_GetID(&b), 5u);
  EXPECT_TRUE(EasyChatSentence_IsValid(&b));
  EasyChatSentence_Init(&b);
  EXPECT_FALSE(EasyChatSentence_IsValid(&b));
  EXPECT_EQ(EasyChatSentence_GetBankEntryCountForType(4), 20u);
  EXPECT_EQ(EasyChatSentence_GetBankEntryCountForType(5), 0u);
}

TEST_F(EasyChat, DefaultFrontierSentences) {
  EasyChatSentence s;
  EasyChatSentence_Init(&s);
  // Word 1 is given as bank 1, entry 2, which joins to id 6 + 2 = 8.
  EasyChatSentence_SetDefaultFrontierFields(&s, 0);
  EXPECT_EQ(s.type, 0u);
  EXPECT_EQ(s.id, 1u);
  EXPECT_EQ(s.words[0], 5u);
  EXPECT_EQ(s.words[1], 6u + 2);
  EasyChatSentence_Init(&s);
  EasyChatSentence_SetDefaultFrontierFields(&s, 1);
  EXPECT_EQ(s.words[0], 11u);
  EXPECT_EQ(s.words[1], 0xFFFF);  // bank -1: left as it was
  // Index 4 has no default sentence: it raises one assert and must leave the fields unchanged.
  EasyChatSentence before = s;
  EasyChatSentence_SetDefaultFrontierFields(&s, 4);
  EXPECT_TRUE(EasyChatSentence_Compare(&s, &before));
  EXPECT_EQ(gAsserts, 1u);
}

TEST_F(EasyChat, UnlockedWordsKeepTheirChecksum) {
  SaveData *save = SaveData_Init();
  SaveData_Clear(save);
  gAsserts = 0;
  UnlockedEasyChatWords *words = SaveData_GetUnlockedEasyChatWords(save);
  EXPECT_EQ(gAsserts, 0u);  // the new block's checksum holds
  EXPECT_TRUE(EasyChatWords_IsGreetingUnlocked(words, 3));  // the kit's language's greeting
  EXPECT_FALSE(EasyChatWords_IsGreetingUnlocked(words, 1));
  // With bit 17 the sole one clear, the draw has one word left to give, so the result is 17
  // whatever the random numbers are.
  words->toughWords = ~(1u << 17);
  EXPECT_EQ(EasyChatWords_TryUnlockRandomToughWord(words), 17u);
  EXPECT_TRUE(EasyChatWords_AreAllToughWordsUnlocked(words));
  // 32 is the answer when no word is left; it is one past the last bit, so it can't be taken for a
  // word.
  EXPECT_EQ(EasyChatWords_TryUnlockRandomToughWord(words), 32u);
  EXPECT_EQ(words->toughWords, 0xFFFFFFFFu);
  // Fetching the block checks its checksum again, so no assert here means the unlock brought it up
  // to date after the mask was changed.
  SaveData_GetUnlockedEasyChatWords(save);
  EXPECT_EQ(gAsserts, 0u);
  // From none unlocked, 32 draws unlock every word once.
  words->toughWords = 0;
  LCRNG_SetSeed(77);
  for (u32 i = 0; i < 32; i++) {
    // A result below 32 must be a newly unlocked word; one repeat among the 32 draws would leave a
    // bit clear and fail the last check.
    const u32 n = EasyChatWords_TryUnlockRandomToughWord(words);
    ASSERT_LT(n, 32u);
    EXPECT_TRUE(EasyChatWords_IsToughWordUnlocked(words, n));
  }
  EXPECT_TRUE(EasyChatWords_AreAllToughWordsUnlocked(words));
}

TEST_F(EasyChat, PasswordWordsAndTreatNames) {
  PasswordWordBank *bank = PasswordWordBank_New(0);
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(PasswordWordBank_GetLength(bank), 4u);
  EXPECT_EQ(PasswordWordBank_GetWordAtIndex(bank, 2), 40u);
  // The four words have indexes 0 to 3, so 4 is the first index past the end and gives 0xFFFF, as
  // does a search for a word not listed.
  EXPECT_EQ(PasswordWordBank_GetWordAtIndex(bank, 4), 0xFFFF);
  EXPECT_EQ(PasswordWordBank_FindWord(bank, 3), 1u);
  EXPECT_EQ(PasswordWordBank_FindWord(bank, 9), 0xFFFF);
  PasswordWordBank_Free(bank);
  // Measured before the list is made, so the last check also covers the strings, which are read
  // here but not freed one by one.
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  SkaskandTypeList *list = SkaskandTypeList_New(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Codes(SkaskandTypeList_GetString(list, 28)), Codes("TREAT28"));
  EXPECT_EQ(SkaskandTypeList_GetString(list, 0)->maxSize, 22u);
  SkaskandTypeList_Free(list);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before);
}

}  // namespace f_easy_chat_test

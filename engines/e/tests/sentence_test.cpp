// Sentence words and fixed sentences over the kit's word and sentence banks:
// the word index through the categories, the words' texts, block 30's
// greetings and trendy sayings, the wallpaper password's words, and the
// sentences' blanks, expansion and refusals.
#include <filesystem>
#include <vector>

#include "e_test.h"
#include "ekit.h"
#include "e/easy_chat.h"
#include "e/heap.h"
#include "e/mail_msg.h"
#include "e/math_util.h"
#include "e/save_blocks.h"

using namespace QZ_NS;

namespace etest {
// Counts failed assertions. SetUp clears it, so the totals the cases expect belong to that case
// alone and pile up within it.
extern u32 gAsserts;
}

namespace e_sentence_test {

using Codes = std::vector<u16>;

// Fixture: puts the kit's two archives in place, gives each case a scratch string from heap 0, and
// fails a case that leaves anything allocated there.
class Sentences : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    for (u32 a : {ekit::kMessageArchive, ekit::kWallpaperArchive}) {
      const std::string path = ekit::ArchivePath(a);
      // copy_file neither makes missing directories nor replaces an existing file, so the parent
      // path is made first and the archive must not be there yet.
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
    }
    QJX_CRC16Init(0);
    // The baseline is taken after the CRC set-up, so nothing that allocates counts as a leak, and
    // before text_, which TearDown must therefore delete before it compares.
    free_ = HeapExp_FndGetTotalFreeSize(0);
    text_ = String_New(64, 0);
    etest::gAsserts = 0;
  }
  void TearDown() override {
    String_Delete(text_);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), free_) << "blocks left in heap 0";
    HeapTest::TearDown();
  }
  // Copies the codes by the string's length, so the terminator is not part of what the cases
  // compare.
  static Codes Of(const String *s) { return Codes(String_cstr(s), String_cstr(s) + s->length); }
  // The word index of category c's entry n by the kit's counts.
  static u16 Word(u32 c, u32 n) {
    // Adds the sizes of the categories before c: category 0 holds 10 words, so Word(1, 19) is 10 +
    // 19 = 29. n is not checked, which lets Word(10, 5) name the first index past the last
    // category.
    u32 w = n;
    for (u32 i = 0; i < c; i++) w += ekit::kWordCounts[i];
    return (u16)w;
  }
  static Codes Expanded(const MailMsg &m) {
    // The expanded string is the caller's to delete; its codes are copied out first, since the
    // heap check in TearDown would report it otherwise.
    String *s = MailMsg_GetExpandedString(&m, 0);
    const Codes c = Of(s);
    String_Delete(s);
    return c;
  }
  String *text_ = nullptr;
  u32 free_ = 0;
};

TEST_F(Sentences, AWordIndexSplitsIntoItsCategoryAndEntry) {
  struct Case {
    u16 word;
    bool ok;
    u32 category, entry;
  } cases[] = {
      {9, true, 0, 9},      {10, true, 1, 0},  {29, true, 1, 19}, {Word(9, 31), true, 9, 31},
      {0xF000 | 29, true, 1, 19},  // the bits above 11 ignored
      {Word(10, 5), false, 77, 77}, {0xFFFF, false, 77, 77},
  };
  for (const Case &c : cases) {
    // Reset to 77 for each case: a refused word must leave both outputs unwritten, not just return
    // false.
    u32 category = 77, entry = 77;
    EXPECT_EQ(GetCategoryAndMsgNoByECWordIdx(c.word, &category, &entry), c.ok) << c.word;
    EXPECT_EQ(category, c.category) << c.word;
    EXPECT_EQ(entry, c.entry) << c.word;
  }
  // The inverse takes the word bank's file number, not the category: entry 19 of category 1's bank
  // gives back 29, and a file that is no word bank gives 0xFFFF.
  EXPECT_EQ(GetECWordIndexByPair(ekit::kWordBanks[1], 19), 29u);
  EXPECT_EQ(GetECWordIndexByPair(ekit::kWordBanks[0], 0), 0u);
  EXPECT_EQ(GetECWordIndexByPair(ekit::kSentenceBanks[0], 0), 0xFFFFu) << "no category's file";
  EXPECT_EQ(EasyChat_GetMsgBankForGroup(10), ekit::kWordBanks[10]);
  // A group past the last category, 10, falls back to the first word bank.
  EXPECT_EQ(EasyChat_GetMsgBankForGroup(11), ekit::kWordBanks[0]);
  EXPECT_EQ(TrendyWordIdxToECWord(31), Word(9, 31));
}

TEST_F(Sentences, WordsReadTheirTextDirectOrThroughTheManager) {
  EasyChatManager *manager = EasyChatManager_New(0);
  ASSERT_NE(manager, nullptr);
  for (u16 word : {(u16)0, Word(1, 19), Word(9, 31), Word(10, 4)}) {
    u32 c = 0, n = 0;
    ASSERT_TRUE(GetCategoryAndMsgNoByECWordIdx(word, &c, &n));
    GetECWordIntoStringByIndex(word, text_);
    EXPECT_EQ(Of(text_), ekit::KitName(ekit::kWordBanks[c], n)) << word;
    // Emptied so that the manager's reading can't pass on the text the direct reading left.
    String_SetEmpty(text_);
    EasyChatManager_ReadWordIntoString(manager, word, text_);
    EXPECT_EQ(Of(text_), ekit::KitName(ekit::kWordBanks[c], n)) << word;
  }
  // No word, and a word past every category, empty the text.
  for (u16 word : {(u16)0xFFFF, Word(10, 5)}) {
    // Something is put in the string before each call, so an empty result shows that the call
    // cleared it.
    String_AddChar(text_, 0x12B);
    GetECWordIntoStringByIndex(word, text_);
    EXPECT_EQ(Of(text_), Codes{}) << word;
    String_AddChar(text_, 0x12B);
    EasyChatManager_ReadWordIntoString(manager, word, text_);
    EXPECT_EQ(Of(text_), Codes{}) << word;
  }
  EasyChatManager_Delete(manager);
}

TEST_F(Sentences, TheBlockUnlocksGreetingsAndSayingsWithinItsBitsAndKeepsItsChecksum) {
  // The block is 8 bytes and its checksum follows in bytes 8 and 9, low byte first; the buffer has
  // room for both, as each change to the block also writes the checksum.
  u8 raw[12] = {};
  auto *block = reinterpret_cast<Save_EasyChat *>(raw);
  auto checksumHolds = [&] {
    u16 stored = (u16)(raw[8] | raw[9] << 8);
    return stored == QJX_CalcCRC16(raw, 8);
  };
  EXPECT_EQ(Save_EasyChat_sizeof(), 8u);
  Save_EasyChat_Init(block);
  EXPECT_EQ(block->greetingFlags, 1u << 3) << "the first row of language 2";
  EXPECT_EQ(block->trendySayingFlags, 0u);
  EXPECT_TRUE(checksumHolds());
  Save_EasyChat_SetGreetingFlag(block, 31);
  EXPECT_TRUE(Save_EasyChat_GetGreetingsFlag(block, 31));
  EXPECT_TRUE(checksumHolds());
  // Numbers of 32 or more change nothing.
  const Save_EasyChat before = *block;
  // Taken modulo 32, the number 32 would be bit 0, which is clear here, so a shift that wrapped
  // would show in the flags.
  Save_EasyChat_SetGreetingFlag(block, 32);
  Save_EasyChat_SetGreetingFlag(block, 0x80000003);
  EXPECT_EQ(block->greetingFlags, before.greetingFlags);
  EXPECT_FALSE(Save_EasyChat_GetGreetingsFlag(block, 35)) << "bit 3 is set";
  EXPECT_FALSE(Save_EasyChat_GetTrendySayingFlag(block, 32));
  // With 31 unlocked the one left is chosen whatever the generator gives.
  for (u32 seed : {0u, 1u, 12345u}) {
    SetLCRNGSeed(seed);
    // Only bit 17 is clear, so there is one candidate and the draw is always modulo 1.
    block->trendySayingFlags = ~(1u << 17);
    EXPECT_EQ(Save_EasyChat_SetRandomTrendySaying(block), 17u) << seed;
    EXPECT_TRUE(Save_EasyChat_TrendySayingsUnlockedAllCheck(block));
    EXPECT_TRUE(checksumHolds());
  }
  EXPECT_EQ(Save_EasyChat_SetRandomTrendySaying(block), 32u) << "none locked";
  // From none, 32 draws unlock every saying once each, in the n-th clear
  // bit the generator names.
  block->trendySayingFlags = 0;
  // The local seed repeats the generator's steps beside it, so the two agree only while each call
  // draws exactly once.
  SetLCRNGSeed(99);
  u32 seed = 99;
  for (u32 k = 0; k < 32; k++) {
    seed = seed * 1103515245u + 24691u;
    // The high half of the state, modulo the sayings still locked, says how many clear bits to
    // pass over. In the first round it is 28592, and 28592 % 32 = 16, so with no bit set saying 16
    // is unlocked.
    u32 skip = (seed >> 16) % (32 - k), want = 0;
    for (;; want++)
      if (!(block->trendySayingFlags >> want & 1) && skip-- == 0) break;
    // want has to be found before this call, which sets the very bit the search looks for.
    EXPECT_EQ(Save_EasyChat_SetRandomTrendySaying(block), want) << k;
  }
  EXPECT_TRUE(Save_EasyChat_TrendySayingsUnlockedAllCheck(block));
}

TEST_F(Sentences, TheWallpaperPasswordBankHoldsTheArchiveWords) {
  WallpaperPasswordBank *bank = WallpaperPasswordBank_Create(0);
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(WallpaperPasswordBank_GetCount(bank), 6u + ekit::kWallpaperMoreWords);
  EXPECT_EQ(WallpaperPasswordBank_GetWordAtIndex(bank, 0), 3u);
  EXPECT_EQ(WallpaperPasswordBank_GetWordAtIndex(bank, 4), 0xFFFFu) << "a 32-bit word read as its low 16 bits";
  // An index past the end answers 0xFFFF without an assertion, as the count of 0 below confirms; a
  // null bank gives the same answer but asserts on each call.
  EXPECT_EQ(WallpaperPasswordBank_GetWordAtIndex(bank, 6 + ekit::kWallpaperMoreWords), 0xFFFFu) << "the count itself";
  EXPECT_EQ(WallpaperPasswordBank_GetIndexOfWord(bank, 40), 1u) << "the first of two";
  EXPECT_EQ(WallpaperPasswordBank_GetIndexOfWord(bank, 41), 0xFFFFu);
  WallpaperPasswordBank_Delete(bank);
  EXPECT_EQ(etest::gAsserts, 0u);
  EXPECT_EQ(WallpaperPasswordBank_GetWordAtIndex(nullptr, 0), 0xFFFFu);
  EXPECT_EQ(WallpaperPasswordBank_GetIndexOfWord(nullptr, 3), 0xFFFFu);
  EXPECT_EQ(etest::gAsserts, 2u);
}

TEST_F(Sentences, InitialisationVariantsAndTemplates) {
  // The initialisers run in the order bank, number, then the two words.
  MailMsg m = {1, 7, 3, 4};
  MailMsg_Init(&m);
  EXPECT_FALSE(MailMsg_IsInit(&m));
  EXPECT_EQ(m.msgNo, 7u) << "the number kept";
  EXPECT_EQ(m.fields[0], 0xFFFFu);
  EXPECT_EQ(m.fields[1], 0xFFFFu);
  MailMsg_Init_WithBank(&m, 2);
  EXPECT_TRUE(MailMsg_IsInit(&m));
  EXPECT_EQ(MailMsg_GetMsgBank(&m), 2u);
  EXPECT_EQ(MailMsg_GetMsgNo(&m), 0u);
  MailMsg_Init_Default(&m);
  EXPECT_EQ(MailMsg_GetMsgBank(&m), 4u);
  EXPECT_EQ(MailMsg_GetMsgNo(&m), 5u);
  // Category 1 entry 19 is word 29; category 0 is no word, whatever its entry.
  const MailMsgTemplate t = {3, 11, {1, 0}, {19, 6}};
  // Categories and entries are paired by position: the first word is category 1 with entry 19, the
  // second category 0 with entry 6.
  MailMsg_Init_FromTemplate(&m, &t);
  EXPECT_EQ(m.msgBank, 3u);
  EXPECT_EQ(m.msgNo, 11u);
  EXPECT_EQ(m.fields[0], 29u);
  EXPECT_EQ(m.fields[1], 0xFFFFu);
  const MailMsgTemplate negative = {0, 0, {-1, 10}, {2, 4}};
  MailMsg_Init_FromTemplate(&m, &negative);
  EXPECT_EQ(m.fields[0], 0xFFFFu);
  EXPECT_EQ(m.fields[1], Word(10, 4));
  MailMsg copy;
  MailMsg_Copy(&copy, &m);
  EXPECT_TRUE(MailMsg_Compare(&copy, &m));
}

TEST_F(Sentences, BlanksAreTheSentencesStringPlaceholders) {
  // The kit gives sentence n of each bank (n + 1) % 3 blanks: sentence 0 has one, 1 has two, 2 has
  // none and 19, the last, has two.
  for (u32 bank = 0; bank < 5; bank++)
    for (u32 n : {0u, 1u, 2u, 19u}) EXPECT_EQ(MailMsg_NumFields(bank, n), (n + 1) % 3) << bank << "/" << n;
  EXPECT_EQ(MailMsg_NumMsgsInBank(4), 20u);
  EXPECT_EQ(MailMsg_NumMsgsInBank(5), 0u);
  EXPECT_EQ(etest::gAsserts, 0u);
  // Outside the banks: the assertion, and no blanks.
  EXPECT_EQ(MailMsg_NumFields(5, 0), 0u);
  // Each bank holds 20 sentences, so 20 is the first number refused; the three calls here add one
  // assertion each.
  EXPECT_EQ(MailMsg_NumFields(0, 20), 0u);
  EXPECT_EQ(MailMsg_NumFields(0xFFFF, 0), 0u);
  EXPECT_EQ(etest::gAsserts, 3u);

  // One blank with both words: all set, and the trailing word cleared.
  MailMsg m = {2, 3, 9, 10};
  EXPECT_TRUE(MailMsg_AllFieldsAreInit(&m));
  MailMsg trailing = m;
  // Sentence 3 has (3 + 1) % 3 = 1 blank, so the first word stays and the second, which no blank
  // uses, becomes 0xFFFF.
  MailMsg_SetTrailingFieldsEmpty(&trailing);
  EXPECT_EQ(trailing.fields[0], 9u);
  EXPECT_EQ(trailing.fields[1], 0xFFFFu);
  EXPECT_FALSE(MailMsg_Compare(&m, &trailing)) << "a difference past the blanks counts";
  MailMsg two = {2, 1, 9, 0xFFFF};
  // Sentence 1 has two blanks, so the empty second word counts here.
  EXPECT_FALSE(MailMsg_AllFieldsAreInit(&two));
}

TEST_F(Sentences, ExpansionFillsBlanksUntilTheFirstEmptyWord) {
  const u16 a = ekit::kLetterA, b = ekit::kLetterA + 1;
  const Codes w9 = ekit::KitName(ekit::kWordBanks[0], 9), w29 = ekit::KitName(ekit::kWordBanks[1], 19);
  // A control sequence that stands between the two blanks; expansion must carry it through
  // unchanged.
  const Codes colour = {0xFFFE, 0x0200, 1, 3};
  Codes both = {(u16)(a + 2)};
  both.insert(both.end(), w9.begin(), w9.end());
  both.insert(both.end(), colour.begin(), colour.end());
  both.insert(both.end(), w29.begin(), w29.end());
  both.push_back(b);
  EXPECT_EQ(Expanded({2, 1, 9, 29}), both);
  // Entry 0 empty: no word placed at all, the blanks stay empty.
  Codes none = {(u16)(a + 2)};
  none.insert(none.end(), colour.begin(), colour.end());
  none.push_back(b);
  // The second word is valid, yet it is not placed either: filling stops at the first empty word
  // instead of skipping it.
  EXPECT_EQ(Expanded({2, 1, 0xFFFF, 29}), none);
  // The raw text keeps its placeholders.
  const MailMsg raw = {2, 1, 9, 29};
  String *s = MailMsg_GetRawString(&raw, 0);
  EXPECT_EQ(Of(s), ekit::KitSentence(2, 1));
  String_Delete(s);
  // An unset sentence is the empty text.
  EXPECT_EQ(Expanded({0xFFFF, 0, 9, 29}), Codes{});
}

TEST_F(Sentences, SettersRefuseABankAbove4AndAFieldAbove1) {
  MailMsg m = {1, 2, 3, 4};
  MailMsg_SetMsgBankAndNum(&m, 4, 19);
  EXPECT_EQ(m.msgBank, 4u);
  EXPECT_EQ(m.msgNo, 19u);
  // The refusal covers the whole call: bank 4 stays, and the number stays 19 rather than becoming
  // 0.
  MailMsg_SetMsgBankAndNum(&m, 5, 0);
  MailMsg_SetFieldI(&m, 1, 30);
  MailMsg_SetFieldI(&m, 2, 31);
  const MailMsg want = {4, 19, 3, 30};
  EXPECT_TRUE(MailMsg_Compare(&m, &want));
  EXPECT_EQ(MailMsg_GetFieldI(&m, 1), 30u);
  EXPECT_EQ(MailMsg_GetFieldI(&m, 2), 0xFFFFu);
  // Of the three calls out of range, the bank, the field set and the field read, two assertions
  // come in all.
  EXPECT_EQ(etest::gAsserts, 2u);
}

} // namespace e_sentence_test

// The sentence editor's word list over the kit's groups and letter lists:
// what the save allows (seen creatures, the completed game, unlocked
// greetings and tough words), sets of alternatives, empty letters, and
// lists from the ROM that overrun their room or name words past the ids.
#include <algorithm>
#include <cstring>
#include <vector>

#include "f/bag_context.h"
#include "f/easy_chat.h"
#include "f/easy_chat_editor.h"
#include "f/save_data.h"
#include "f/string.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskzuv.h"
#include "host/asset.h"
#include "romfix/fmsgfix.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace f_sentence_word_list_test {

using fkit::KitWordId;

class SentenceWordList : public ftest::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    UseKitFile("a/0/2/6");
    save_ = SaveData_Init();
    SaveData_Clear(save_);
    const std::vector<uint8_t> index = fkit::KitVoskzuvBlock();
    std::memcpy(SaveData_GetVoskzuv(save_), index.data(), index.size());
  }
  void TearDown() override {
    EasyChatWordList_Free(list_);
    if (args_) EasyChatArgs_Free(args_);
    SaveTest::TearDown();
  }
  EasyChatWordList *Build() {
    EasyChatWordList_Free(list_);
    if (args_) EasyChatArgs_Free(args_);
    args_ = EasyChatArgs_New(EASY_CHAT_TYPE_ONE_WORD, 0, save_, 0);
    list_ = EasyChatWordList_New(0, args_);
    return list_;
  }
  static std::vector<u16> Group(const EasyChatWordList *l, u32 g) {
    std::vector<u16> w;
    for (u32 i = 0; i < EasyChatWordList_GetGroupWordCount(l, g); i++)
      w.push_back(EasyChatWordList_GetWordByGroupIndex(l, g, i));
    return w;
  }
  static std::vector<u16> Letter(const EasyChatWordList *l, u32 letter) {
    std::vector<u16> w;
    for (u32 i = 0; i < EasyChatWordList_GetLetterWordCount(l, letter); i++)
      w.push_back(EasyChatWordList_GetWordByLetterIndex(l, letter, i));
    return w;
  }
  static std::vector<u16> Bank(u32 bank, u32 from, u32 to) {
    std::vector<u16> w;
    for (u32 e = from; e < to; e++) w.push_back(KitWordId(bank, e));
    return w;
  }
  // The greetings group: the unlocked ones of the six gated, then the rest.
  static std::vector<u16> Greetings(std::initializer_list<u32> unlocked) {
    std::vector<u16> w;
    for (u32 k : unlocked) w.push_back(KitWordId(7, k));
    const std::vector<u16> rest = Bank(7, 6, fkit::kWordCounts[7]);
    w.insert(w.end(), rest.begin(), rest.end());
    return w;
  }
  static bool Has(const std::vector<u16> &words, u16 w) {
    return std::find(words.begin(), words.end(), w) != words.end();
  }
  SaveData *save_ = nullptr;
  EasyChatArgs *args_ = nullptr;
  EasyChatWordList *list_ = nullptr;
};

// The kit's game: seen creatures 1, 4 and 7 only, no moves before the game
// is completed, greeting 3 (the language's) with the two ungated ones, no
// tough word; every group's word under W once, and nothing under A.
TEST_F(SentenceWordList, OffersWhatTheSaveAllowsInBothOrders) {
  const EasyChatWordList *l = Build();
  const u16 t = KitWordId(9, 0);
  const struct {
    u32 group;
    std::vector<u16> words;
  } groups[] = {{0, {1, 4}},
                {1, {KitWordId(1, 1)}},
                {2, {}},
                {3, {}},
                {4, {KitWordId(4, 0), KitWordId(4, 1), KitWordId(4, 3)}},
                {5, Bank(5, 0, 4)},
                {6, Bank(6, 0, 4)},
                {7, Greetings({3})},
                {8, Bank(8, 0, 2)},
                {9, Bank(10, 0, 32)},
                {10, {}},
                {11, Bank(8, 2, 4)}};
  std::vector<u16> all;
  for (const auto &c : groups) {
    EXPECT_EQ(Group(l, c.group), c.words) << "group " << c.group;
    all.insert(all.end(), c.words.begin(), c.words.end());
  }
  const std::vector<u16> w = Letter(l, fkit::kWordLetter);
  EXPECT_EQ(w.size(), all.size()) << "each word once, the set by its word 2 for its word 1";
  for (u16 word : all) {
    if (word == KitWordId(4, 1)) continue;
    EXPECT_TRUE(Has(w, word)) << word;
  }
  EXPECT_TRUE(Has(w, KitWordId(4, 2)));
  EXPECT_FALSE(Has(w, KitWordId(4, 1)));
  for (u16 unseen : {0, 2, 3, 5}) EXPECT_FALSE(Has(w, unseen)) << unseen;
  EXPECT_FALSE(Has(w, KitWordId(2, 0)));
  EXPECT_FALSE(Has(w, t));
  // A letter without words: count 0, word none, the caller's string kept.
  String *s = String_Init(32, 0);
  for (u16 c : romfix::FCodes("KEEP")) String_AppendChar(s, c);
  EXPECT_EQ(EasyChatWordList_GetLetterWordCount(l, 0), 0u);
  EXPECT_EQ(EasyChatWordList_GetWordByLetterIndex(l, 0, 0), EASY_CHAT_WORD_NONE);
  EasyChatWordList_GetStringByLetterIndex(l, 0, 0, s);
  EXPECT_EQ(std::vector<u16>(s->data, s->data + s->size), romfix::FCodes("KEEP"));
  EasyChatWordList_GetStringByGroupIndex(l, 5, 3, s);
  EXPECT_EQ(std::vector<u16>(s->data, s->data + s->size), romfix::FCodes("W5_3"));
  EasyChatWordList_GetStringByLetterIndex(l, fkit::kWordLetter, 0, s);
  EXPECT_EQ(std::vector<u16>(s->data, s->data + s->size), romfix::FCodes("W0_1"));
  String_Free(s);
  EXPECT_EQ(EasyChatWordList_GetWordByGroupIndex(l, 5, 4), EASY_CHAT_WORD_NONE) << "past the group";
  EXPECT_EQ(EasyChatWordList_GetWordByGroupIndex(l, 12, 0), EASY_CHAT_WORD_NONE);
  EXPECT_EQ(EasyChatWordList_GetLetterWordCount(l, 27), 0u);
}

// The completed game offers both move groups; greeting 0 and tough word 17
// once unlocked, under their letter too.
TEST_F(SentenceWordList, MovesGreetingsAndToughWordsFollowTheSave) {
  SystemFlag_SetGameCompleted(SaveData_GetVarsFlags(save_));
  UnlockedEasyChatWords *unlocked = SaveData_GetUnlockedEasyChatWords(save_);
  EasyChatWords_UnlockGreeting(unlocked, 0);
  unlocked->toughWords = 1u << 17;
  const EasyChatWordList *l = Build();
  const u16 g = KitWordId(7, 0), t = KitWordId(9, 0);
  EXPECT_EQ(Group(l, 2), Bank(2, 0, 4));
  EXPECT_EQ(Group(l, 3), Bank(3, 0, 4));
  EXPECT_EQ(Group(l, 7), Greetings({0, 3}));
  EXPECT_EQ(Group(l, 10), (std::vector<u16>{(u16)(t + 17)}));
  const std::vector<u16> w = Letter(l, fkit::kWordLetter);
  for (u16 word : {KitWordId(2, 0), KitWordId(3, 3), g, (u16)(t + 17)}) EXPECT_TRUE(Has(w, word)) << word;
  EXPECT_FALSE(Has(w, (u16)(t + 16)));
}

// Lists from the ROM: a group claiming more entries than its room, a set
// running past it and word ids of 1496 or more are cut or skipped; a letter
// list without its end stops at its room.
TEST_F(SentenceWordList, ListsPastTheirRoomOrTheWordIdsAreCut) {
  struct Row {
    const void *processor;
    u16 *words;
    u32 length;
  };
  u32 size = 0;
  Row *rows = (Row *)PORT_AssetTestFind(QZ_GAME_CODE, "sentence_word_list_sGroupData", &size);
  u16 *letters = (u16 *)PORT_AssetTestFind(QZ_GAME_CODE, "sentence_word_list_sLetterWordLists", nullptr);
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(letters, nullptr);
  ASSERT_EQ(size, 12 * sizeof(Row));
  const u32 room = 512, letterRoom = 384;
  std::vector<u16> saved5(rows[5].words, rows[5].words + room), savedA(letters, letters + letterRoom);
  const u32 length5 = rows[5].length;
  for (u32 i = 0; i < room; i++) rows[5].words[i] = (u16)(i % 3 == 0 ? 1496 + i : KitWordId(5, i % 4));
  rows[5].words[room - 3] = 0xFFFE, rows[5].words[room - 2] = 40, rows[5].words[room - 1] = KitWordId(5, 0);
  rows[5].length = 100000;
  for (u32 i = 0; i < letterRoom; i++) letters[i] = KitWordId(5, 1);
  const EasyChatWordList *l = Build();
  const std::vector<u16> g5 = Group(l, 5);
  u32 good = 1;  // the cut set's word
  for (u32 i = 0; i < room - 3; i++) good += i % 3 != 0;
  EXPECT_EQ(g5.size(), good);
  for (u16 w : g5) EXPECT_LT(w, 1496u);
  EXPECT_EQ(EasyChatWordList_GetLetterWordCount(l, 0), letterRoom);
  EXPECT_EQ(Group(l, 9), Bank(10, 0, 32)) << "the groups after it keep their words";
  std::copy(saved5.begin(), saved5.end(), rows[5].words);
  std::copy(savedA.begin(), savedA.end(), letters);
  rows[5].length = length5;
}

}  // namespace f_sentence_word_list_test

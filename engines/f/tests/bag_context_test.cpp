// The bag's and the fixed-phrase editor's argument blocks: the pocket views
// a list makes, the flag word, the counting key items' messages over the
// save's real blocks, the error messages, and the editor's change tracking.
#include <cstring>
#include <string>
#include <vector>

#include "f/bag.h"
#include "f/bag_context.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/online_tower.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskzuv.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_bag_context_test {

// Used as the heap id for the strings, contexts and editor arguments the tests make.
constexpr u32 kCtxHeap = 0;

// Text then numbers in the kit's second digit set, one space apart.
std::vector<u16> CtxText(const char *text, std::vector<u32> numbers = {}) {
  // The first number gets no space before it, so the text must bring its own, as "BP " does. With
  // {4, 2} the tail is the code for 4, a space, then the code for 2. No 0xFFFF end mark is added,
  // which matches what Out() returns.
  std::vector<u16> v = romfix::FCodes(text);
  for (size_t i = 0; i < numbers.size(); i++) {
    if (i) v.push_back(' ');
    // A digit is its offset from kDigitCode0, so '7' becomes kDigitCode0 + 7. Digits inside the
    // text itself, as in "BAG99", go through FCodes instead.
    for (char c : std::to_string(numbers[i])) v.push_back((u16)(fkit::kDigitCode0 + (c - '0')));
  }
  return v;
}

// Gives each test a save loaded from erased data and an empty string to format into, so values a
// test puts in the save do not reach the next one.
class BagContextTest : public VoskelTest {
 protected:
  // The erased image has to be written before SaveData_Init. The assert count is cleared last, so
  // the counts the tests check hold only what their own calls raise.
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    out_ = String_Init(64, kCtxHeap);
    gAsserts = 0;
  }
  void TearDown() override {
    String_Free(out_);
    VoskelTest::TearDown();
  }
  // Copies just the counted characters, without the end mark, so the result compares directly with
  // CtxText.
  std::vector<u16> Out() const { return std::vector<u16>(out_->data, out_->data + out_->size); }
  SaveData *save_ = nullptr;
  String *out_ = nullptr;
};

TEST_F(BagContextTest, APocketListFillsViewsInOrderUpToItsEndMark) {
  Bag *bag = SaveData_GetBag(save_);
  EXPECT_EQ(BagContext_GetSize(), 168u);
  struct Case {
    std::vector<u8> list;
    std::vector<u8> shown;
  } cases[] = {
      {{255}, {}},
      {{POCKET_BERRIES, 255}, {POCKET_BERRIES}},
      {{POCKET_MACHINES, POCKET_ITEMS, POCKET_MAIL, 255}, {POCKET_MACHINES, POCKET_ITEMS, POCKET_MAIL}},
      // No end mark: the eight views fill and nothing past them is read.
      {{0, 1, 2, 3, 4, 5, 6, 7, 4}, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case &c : cases) {
    BagContext *ctx = BagContext_CreateWithPockets(bag, c.list.data(), kCtxHeap);
    ASSERT_NE(ctx, nullptr);
    // Pocket 0 is a real pocket id, as the last case shows, so the null items pointer is what
    // tells an unused view from a view of pocket 0. In the third case views 0 to 2 are filled and
    // 3 to 7 stay empty.
    for (u32 v = 0; v < BAG_CONTEXT_POCKET_VIEWS; v++) {
      if (v < c.shown.size()) {
        // The view points at the pocket's first slot inside the bag and holds no copy, so the bag
        // must outlive the context.
        EXPECT_EQ(ctx->pockets[v].items, Bag_GetItemSlot(bag, c.shown[v], 0)) << v;
        EXPECT_EQ(ctx->pockets[v].pocket, c.shown[v]) << v;
      } else {
        EXPECT_EQ(ctx->pockets[v].items, nullptr) << v;
        EXPECT_EQ(ctx->pockets[v].pocket, 0) << v;
      }
    }
    // Making a context from a pocket list sets up views only; the save pointer is still null
    // afterwards.
    EXPECT_EQ(ctx->saveData, nullptr);
    EXPECT_EQ(BagContext_GetItem(ctx), 0);
    Heap_Free(ctx);
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(BagContextTest, TheFlagWordKeepsCyclingApartFromTheMapLoadType) {
  BagContext *ctx = BagContext_New(kCtxHeap);
  ASSERT_NE(ctx, nullptr);
  BagCursor cursor = {};
  // A leftover item, so the zero read after BagContext_Init shows that it clears the field.
  ctx->item = 77;
  BagContext_Init(ctx, save_, 5, &cursor);
  EXPECT_EQ(ctx->saveData, save_);
  EXPECT_EQ(ctx->cursor, &cursor);
  EXPECT_EQ(ctx->mode, 5);
  EXPECT_EQ(BagContext_GetItem(ctx), 0);
  BagContext_SetIsCycling(ctx);
  // Cycling is bit 0 and the map load type sits in the 15 bits above it. 0x7FFF is the largest
  // type that fits: shifted up by one and joined with the cycling bit it gives 0xFFFF.
  BagContext_SetMapLoadType(ctx, 0x7FFF);
  EXPECT_EQ(ctx->flags, 0xFFFF);
  // Going from all ones to 2 gives 5, so the setter must clear the old type before storing the new
  // one, and must leave bit 0 alone.
  BagContext_SetMapLoadType(ctx, 2);
  EXPECT_EQ(ctx->flags, (2 << 1) | 1);
  // The same two setters in the opposite order: 3 << 1 is 6, and cycling then makes it 7. The
  // exact 6 also needs a new context to start with no flags set.
  BagContext *plain = BagContext_New(kCtxHeap);
  BagContext_SetMapLoadType(plain, 3);
  EXPECT_EQ(plain->flags, 3 << 1);
  BagContext_SetIsCycling(plain);
  EXPECT_EQ(plain->flags, (3 << 1) | 1);
  // What the bag writes back reads through the getters.
  BagContext_SetSelectedVrenSlot(plain, 4);
  plain->exitCode = 2;
  plain->soldAmount = 12;
  EXPECT_EQ(BagContext_GetSelectedVrenSlot(plain), 4);
  EXPECT_EQ(BagContext_GetExitCode(plain), 2);
  EXPECT_EQ(BagContext_GetSoldAmount(plain), 12);
  // A view past the eight is reported and written nowhere.
  BagContext before = *plain;
  // Valid views are 0 to 7, so index 8 is the first one refused. The whole context is compared
  // with its copy to catch a stray write in any field.
  BagContext_InitPocket(plain, nullptr, 1, BAG_CONTEXT_POCKET_VIEWS);
  EXPECT_EQ(std::memcmp(plain, &before, sizeof before), 0);
  EXPECT_EQ(gAsserts, 1u);
  Heap_Free(plain);
  Heap_Free(ctx);
}

TEST_F(BagContextTest, CountingKeyItemsShowTheSavesNumbers) {
  WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(save_), 1234, TOWER_OP_SET);
  SealCase *seals = SaveData_GetSealCase(save_);
  BallCapsule capsule = {};
  capsule.seals[0] = {3, 1, 1};
  capsule.seals[1] = {80, 2, 2};
  // The capsule goes into the save's slot 0, where its two seals count toward the total along with
  // the loose ones.
  SealCase_CopyCapsuleFromId(seals, &capsule, 0);
  // Quantities are indexed by seal id minus one.
  SealCase_SetSealQuantity(SealCase_GetSealsObtained(seals), 0, 5);   // id 1
  SealCase_SetSealQuantity(SealCase_GetSealsObtained(seals), 79, 2);  // id 80
  FashionCase *fashion = ImageClips_GetFashionCase(SaveData_GetImageClips(save_));
  FashionCase_AddAccessory(fashion, 1, 4);
  FashionCase_AddAccessory(fashion, 6, 3);
  FashionCase_AddBackdrop(fashion, 2);
  Coins_SetValue(SaveData_GetCoins(save_), 43210);
  const u32 accessories = FashionCase_GetTotalAccessories(fashion), backdrops = FashionCase_GetTotalBackdrops(fashion);
  // A total of zero could match a message that never looked at the save, so both must be above
  // zero before they serve as expected values.
  ASSERT_GT(accessories, 0u);
  ASSERT_GT(backdrops, 0u);
  // The seal total is 9: five loose of id 1, one of id 3 on the capsule, two loose of id 80 and
  // one more of id 80 on the capsule.
  struct Case {
    u16 item;
    std::vector<u16> text;
  } cases[] = {
      {0, CtxText("BAG99")},
      {432, CtxText("BP ", {1234})},
      {434, CtxText("SEALS ", {5 + 1 + 2 + 1})},
      {435, CtxText("CASE ", {accessories, backdrops})},
      {444, CtxText("COINS ", {43210})},
  };
  for (const Case &c : cases) {
    String_Clear(out_);
    EXPECT_TRUE(BagContext_FormatUsageMessage(save_, out_, c.item, kCtxHeap)) << c.item;
    EXPECT_EQ(Out(), c.text) << c.item;
  }
  // Any other item: false and the string as it was.
  String_CopyChars(out_, std::vector<u16>{'K', 'E', 'E', 'P', 0xFFFF}.data());
  // 433 lies between two handled items and 445 just after the last, so a range check in place of
  // exact ids would fail here.
  for (u16 item : {1, 20, 433, 445}) {
    EXPECT_FALSE(BagContext_FormatUsageMessage(save_, out_, item, kCtxHeap)) << item;
    EXPECT_EQ(Out(), CtxText("KEEP")) << item;
  }
  // Reading the points changed nothing.
  EXPECT_EQ(WifiBattleTowerRecord_UpdateBattlePoints(SaveData_GetWifiBattleTowerRecord(save_), 0, TOWER_OP_READ),
            1234);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(BagContextTest, ErrorMessagesByTypeNameThePlayerOtherwise) {
  TrainerInfo *info = (TrainerInfo *)SaveData_GetTrainerInfo(save_);
  const u16 name[] = {'R', 'E', 'N', 0xFFFF};
  TrainerInfo_SetName(info, name);
  struct Case {
    u32 error;
    std::vector<u16> text;
  } cases[] = {
      {1, CtxText("BAG56")}, {2, CtxText("BAG111")}, {3, CtxText("BAG112")},
      {0, CtxText("G36 REN")}, {4, CtxText("G36 REN")},
  };
  for (const Case &c : cases) {
    String_Clear(out_);
    // Types 1 to 3 each pick a fixed message, while 0 and 4, on either side, fall back to the one
    // with the player's name. The item number 999 shows up in none of the texts.
    BagContext_FormatErrorMessage(info, out_, 999, c.error, kCtxHeap);
    EXPECT_EQ(Out(), c.text) << c.error;
  }
}

TEST_F(BagContextTest, EditorArgumentsStartFromTheSaveAndTheirType) {
  Options_SetFrame(SaveData_GetOptions(save_), 7);
  EasyChatArgs *word = EasyChatArgs_New(EASY_CHAT_ARGS_ONE_WORD, 12, save_, kCtxHeap);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(EasyChatArgs_GetType(word), 0u);
  EXPECT_EQ(EasyChatArgs_GetInstructionBankEntry(word), 12u);
  EXPECT_EQ(EasyChatArgs_GetFrame(word), 7u);
  // These are the save's own blocks, not copies, so the save must stay alive as long as the
  // arguments do.
  EXPECT_EQ(EasyChatArgs_GetVoskzuv(word), SaveData_GetVoskzuv(save_));
  EXPECT_EQ(EasyChatArgs_GetUnlockedWords(word), SaveData_GetUnlockedEasyChatWords(save_));
  EXPECT_TRUE(EasyChatArgs_IsUnmodified(word));
  EXPECT_FALSE(EasyChatArgs_WasUpdated(word));
  EXPECT_FALSE(EasyChatArgs_ConfirmUnchanged(word));
  EXPECT_FALSE(EasyChatArgs_IsGameCompleted(word));
  // Filled with 1 so that the 0xFFFF read below, the value of a word not yet set, must come from
  // the copy.
  u16 words[2] = {1, 1};
  EasyChatArgs_CopyTwoWordsTo(word, words);
  EXPECT_EQ(words[0], 0xFFFF);
  EXPECT_EQ(words[1], 0xFFFF);
  EasyChatArgs_SetConfirmUnchanged(word);
  EXPECT_TRUE(EasyChatArgs_ConfirmUnchanged(word));
  EasyChatArgs_Free(word);

  // The flag is set before the second arguments are made; the first ones, made without it,
  // reported false.
  SystemFlag_SetGameCompleted(SaveData_GetVarsFlags(save_));
  EasyChatArgs *sentence = EasyChatArgs_New(EASY_CHAT_ARGS_SENTENCE, 0, save_, kCtxHeap);
  ASSERT_NE(sentence, nullptr);
  EXPECT_TRUE(EasyChatArgs_IsGameCompleted(sentence));
  EasyChatSentence s = {};
  EasyChatArgs_CopySentenceTo(sentence, &s);
  EXPECT_EQ(s.type, 3);
  EXPECT_EQ(s.id, 0);
  EXPECT_EQ(s.words[0], 0xFFFF);
  EXPECT_EQ(s.words[1], 0xFFFF);
  EasyChatArgs_Free(sentence);
}

TEST_F(BagContextTest, WritingBackMarksAChangeOnlyWhereTheTypeLooks) {
  // The two sentences differ only in their second word, 11 against 12, so the compare has to reach
  // the last field.
  const EasyChatSentence start = {1, 4, {10, 11}}, other = {1, 4, {10, 12}};
  struct Case {
    u8 type;
    u16 words[2];
    EasyChatSentence sentence;
    bool updated;
  } cases[] = {
      {EASY_CHAT_ARGS_ONE_WORD, {5, 6}, start, false},
      {EASY_CHAT_ARGS_ONE_WORD, {5, 9}, other, false},  // only the first word counts
      {EASY_CHAT_ARGS_ONE_WORD, {8, 6}, start, true},
      {EASY_CHAT_ARGS_TWO_WORDS, {5, 6}, other, false},
      {EASY_CHAT_ARGS_TWO_WORDS, {5, 9}, start, true},
      {EASY_CHAT_ARGS_SENTENCE, {8, 9}, start, false},  // the same sentence back
      {EASY_CHAT_ARGS_SENTENCE, {5, 6}, other, true},
  };
  for (const Case &c : cases) {
    EasyChatArgs *args = EasyChatArgs_New(c.type, 0, save_, kCtxHeap);
    ASSERT_NE(args, nullptr);
    EasyChatArgs_SetTwoWords(args, 5, 6);
    EasyChatArgs_SetSentence(args, &start);
    // Comes after the starting content is loaded, so the states checked below result from
    // EasyChatArgs_UpdateContent alone.
    EasyChatArgs_FlagAsUnmodified(args);
    EasyChatArgs_UpdateContent(args, c.words, &c.sentence);
    // Any write-back ends the unmodified state, even one with equal content. In the one-word row
    // with {5, 9} the first word is still 5, so both this and WasUpdated are false.
    EXPECT_FALSE(EasyChatArgs_IsUnmodified(args)) << (int)c.type;
    EXPECT_EQ(EasyChatArgs_WasUpdated(args), c.updated) << (int)c.type << " " << c.words[0] << c.words[1];
    // Both words and the sentence are taken whatever the type.
    u16 words[2];
    EasyChatSentence s;
    EasyChatArgs_CopyTwoWordsTo(args, words);
    EasyChatArgs_CopySentenceTo(args, &s);
    EXPECT_EQ(words[0], c.words[0]);
    EXPECT_EQ(words[1], c.words[1]);
    EXPECT_TRUE(EasyChatSentence_Compare(&s, &c.sentence));
    // The content a caller reads is the type's part only.
    u16 got[2] = {0, 0};
    EasyChatSentence gotSentence = {};
    // The buffers start at zero, so parts the type does not use stay zero. For words {5, 9} a
    // one-word type yields {5, 0} and a two-word type {5, 9}; a sentence type leaves both at 0 and
    // fills only the sentence.
    EasyChatArgs_GetContent(args, got, &gotSentence);
    EXPECT_EQ(got[0], c.type == EASY_CHAT_ARGS_SENTENCE ? 0 : c.words[0]);
    EXPECT_EQ(got[1], c.type == EASY_CHAT_ARGS_TWO_WORDS ? c.words[1] : 0);
    EXPECT_EQ(gotSentence.type, c.type == EASY_CHAT_ARGS_SENTENCE ? c.sentence.type : 0);
    // Flagging again also drops the updated mark, so the same arguments can serve another edit.
    EasyChatArgs_FlagAsUnmodified(args);
    EXPECT_TRUE(EasyChatArgs_IsUnmodified(args));
    EXPECT_FALSE(EasyChatArgs_WasUpdated(args));
    EasyChatArgs_Free(args);
  }
}

}  // namespace f_bag_context_test

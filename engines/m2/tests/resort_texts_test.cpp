// The avenue's script values and words over a new game's avenue block and
// the kit's archive 244: the numbers picked by the speaker's sex, the codes
// that read the speaker's data, the special visitor's trainer-type texts and
// the number words.
#include <filesystem>
#include <string>

#include "m2_test.h"

#include "m2/dide_dovuvi.h"
#include "m2/game_data.h"
#include "m2/resort.h"
#include "m2/resort_sys.h"
#include "m2/wordset.h"

namespace resort_texts_test {

using namespace QZ_NS;

// Each case takes the same route: SetUp lays an emptied avenue block under a ResortSys, the case
// places an occupant or an entry and sets numbered params on its view, then Value asks for a
// script value or ResortSys_SetScriptWord fills a word slot that Word reads back. The block, the
// system and the word set are shared through the fixture, so a value that also writes words leaves
// them in those same slots. Occupants and entries have to be placed before their codes are asked
// for.
constexpr HeapID kTextsHeap = 0;

class AvenueTexts : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // The kit's archive steps in just where no file of that path exists yet.
    for (const char *a : {"a/2/4/4", "a/0/0/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    gd_ = StartGameData();
    block_ = SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd_));
    DideDovuviSave_Init(block_);
    // Apart from the null third pointer, the setup's lists all come from block_, so the block is
    // emptied first and has to outlive sys_.
    ResortSysSetup setup{getAddressOfBeginningOfOccupants(block_), DideDovuvi_GetPersonList(block_), nullptr,
                         DideDovuvi_GetEntryList(block_), DideDovuvi_GetInfo(block_)};
    sys_ = ResortSys_Create(&setup, &work_, kTextsHeap);
    words_ = QJL_WordSetSystemCreateDefault(kTextsHeap);
  }
  // The word set and the system go before the base class takes down what they were built on.
  void TearDown() override {
    QJL_WordSetSystemFree(words_);
    ResortSys_Free(sys_);
    M2Test::TearDown();
  }
  // Occupant i present, of sex 0 or 1.
  ResortData *Occupant(u32 i, u32 sex = 0) {
    // The name is one letter and the 0xFFFF terminator: occupant 0 is "A", occupant 1 is "B". The
    // name word is checked against this letter below.
    DideDovuviPerson *p = DideDovuviOccupants_GetPerson(getAddressOfBeginningOfOccupants(block_), i);
    p->profile.name[0] = (u16)('A' + i);
    p->profile.name[1] = 0xFFFF;
    p->profile.version = DIDE_VERSION_M2_A;
    // Group 0 holds the occupants' views; param 2 is the speaker's sex, 1 for female.
    ResortData *view = ResortDatas_Get(ResortSys_GetDatas(sys_), 0, i);
    ResortData_SetParam(view, 2, sex);
    return view;
  }
  // The word set goes along because some codes fill word slots besides returning a number, as code
  // 1 does with its date.
  u16 Value(u32 code, ResortData *view) { return ResortSys_GetScriptValue(code, sys_, view, gd_, words_, kTextsHeap); }
  // Reads by length, not up to a terminator, and narrows each character to a byte, so it suits
  // ASCII words. A slot without text reads as an empty string.
  std::string Word(u32 slot) {
    std::string out;
    const QJL_StrBuf *s = words_->slots[slot].text;
    for (u32 i = 0; s && i < s->length; i++) out += (char)s->chars[i];
    return out;
  }

  GameData *gd_ = nullptr;
  DideDovuviSave *block_ = nullptr;
  ResortWork work_{};
  ResortSys *sys_ = nullptr;
  QJL_WordSet *words_ = nullptr;
};

// Pairs that differ are picked by sex, so code 8 gives 1116 or 1117; equal pairs such as 61 and 61
// ignore it. Code 176 still answers while 177 gives 0, and 7 and 61 give 0 although they lie below
// that end.
TEST_F(AvenueTexts, NumbersPickedBySexAndCodesPastTheTableGiveNothing) {
  ResortData *male = Occupant(0, 0), *female = Occupant(1, 1);
  struct Case {
    u32 code;
    u16 male, female;
  } cases[] = {{8, 1116, 1117},  {11, 1048, 1081}, {52, 51, 55},    {55, 54, 58},   {93, 95, 102},
               {95, 93, 100},    {105, 145, 162},  {112, 141, 158}, {116, 154, 171}, {141, 360, 366},
               {162, 390, 397},  {169, 356, 357},  {176, 358, 359}, {125, 61, 61},  {130, 62, 62},
               {7, 0, 0},        {61, 0, 0},       {177, 0, 0},     {1000, 0, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(Value(c.code, male), c.male) << c.code;
    EXPECT_EQ(Value(c.code, female), c.female) << c.code;
    EXPECT_EQ(Value(c.code, nullptr), c.male) << c.code << ": no speaker counts as male";
  }
}

TEST_F(AvenueTexts, CountryRegionAndActivityCodesReadTheSpeaker) {
  ResortData *view = Occupant(0, 1);
  EXPECT_EQ(Value(51, view), 42) << "neither";
  // Param 8 is the country and param 9 the region. The value moves from 42 to 44 to 40 as they are
  // filled in.
  ResortData_SetParam(view, 8, 3);
  EXPECT_EQ(Value(51, view), 44) << "country only";
  ResortData_SetParam(view, 9, 2);
  EXPECT_EQ(Value(51, view), 40) << "both: 40 for a female speaker too";
  ResortData_SetParam(view, 2, 0);
  EXPECT_EQ(Value(51, view), 40);
  // Activity 1: nothing done yet reads 0; three done reads 1048 + 3, dated.
  EXPECT_EQ(Value(1, view), 0);
  ResortData_SetParam(view, 81, 3);
  // The date is packed: bits 9 and up hold 7, bits 5 to 8 hold 4 and the low five bits hold 21.
  // The first is written with two digits, the others without padding.
  ResortData_SetParam(view, 85, (7u << 9) | (4u << 5) | 21u);
  EXPECT_EQ(Value(1, view), 1048 + 3);
  EXPECT_EQ(Word(0), "07");
  EXPECT_EQ(Word(2), "4");
  EXPECT_EQ(Word(3), "21");
}

// Param 6 is 0 until code 4 first needs a type; the draw is stored there, so later calls find it
// and skip the draw. With type 3, a male speaker gets 303 and a female one 313.
TEST_F(AvenueTexts, APersonTypeIsChosenOnceAndKept) {
  ResortData *view = Occupant(2, 0);
  ASSERT_EQ(ResortData_GetParam(view, 6), 0u);
  const u16 first = Value(4, view);
  const u32 type = ResortData_GetParam(view, 6);
  EXPECT_NE(type, 0u) << "chosen and stored";
  EXPECT_EQ(first, 300 + type) << "the kit's types: column 0 is 300 + the row";
  EXPECT_EQ(Value(4, view), first);
  EXPECT_EQ(ResortData_GetParam(view, 6), type) << "not drawn again";
  // The sex is read at each call and is not part of the stored type, so changing it moves the
  // column but keeps the row.
  ResortData_SetParam(view, 2, 1);
  EXPECT_EQ(Value(4, view), 310 + type) << "column 1 for a female speaker";
}

TEST_F(AvenueTexts, TheSpecialVisitorSpeaksFromItsTrainerTypeRow) {
  // Entry 0, kind 5, appearance 4: the kit's special texts row of key 1.
  DideDovuviEntry *e = DideDovuviEntryList_Get(DideDovuvi_GetEntryList(block_), 0);
  e->profile.name[0] = 'S';
  e->profile.name[1] = 0xFFFF;
  e->profile.version = DIDE_VERSION_M2_A;
  // Group 4 holds the views of the entry list, so index 0 is the entry just named.
  ResortData *view = ResortDatas_Get(ResortSys_GetDatas(sys_), 4, 0);
  ResortData_SetParam(view, 31, 5);
  ResortData_SetParam(view, 3, 4);
  struct Case {
    u32 code;
    u16 special, plain;
  } cases[] = {{56, 713, 75}, {58, 722, 47}, {60, 714, 268}, {170, 711, 711}, {175, 721, 721}};
  for (const Case &c : cases) EXPECT_EQ(Value(c.code, view), c.special) << c.code;
  // With kind 4 the same view falls back to the plain numbers: code 56 drops from 713 to 75. Codes
  // 170 and 175 answer alike for both kinds.
  ResortData_SetParam(view, 31, 4);
  for (const Case &c : cases) EXPECT_EQ(Value(c.code, view), c.plain) << c.code << " not special";
  ResortData_SetParam(view, 3, 99);
  EXPECT_EQ(ResortSys_GetTrainerTypeText(ResortSys_GetTexts(sys_), view, 13), 0u) << "no row for the appearance";
}

TEST_F(AvenueTexts, TheVisitCodeNeedsAFullAvenue) {
  ResortData *view = Occupant(0);
  for (u32 i = 1; i < 7; i++) Occupant(i);
  EXPECT_EQ(Value(96, view), 0) << "seven occupants";
}

// Field 2 of the shop is its experience. The word is 30 minus that: 4 leaves 26, 30 leaves 0, and
// 45 would give -15 but is held at 0.
TEST_F(AvenueTexts, NumberWordsNeverGoBelowZero) {
  ResortData *view = Occupant(0);
  DideDovuviShop *shop = DideDovuviPerson_GetShop(ResortData_GetPerson(view));
  DideDovuviShop_SetField(shop, 0, 3);  // kind 0, level 2: 30 to the next level
  DideDovuviShop_SetField(shop, 1, 2);
  struct Case {
    u32 exp;
    const char *need;
  } cases[] = {{4, "26"}, {30, "0"}, {45, "0"}};
  for (const Case &c : cases) {
    DideDovuviShop_SetField(shop, 2, c.exp);
    // The second argument is the view's group and the fourth is the slot written.
    ResortSys_SetScriptWord(9, 0, 0, 1, sys_, nullptr, words_, gd_, kTextsHeap);
    EXPECT_EQ(Word(1), c.need) << c.exp;
  }
  ResortSys_SetScriptWord(10, 0, 0, 2, sys_, nullptr, words_, gd_, kTextsHeap);
  EXPECT_EQ(Word(2), "3") << "level + 1";
  ResortSys_SetScriptWord(0, 0, 0, 3, sys_, nullptr, words_, gd_, kTextsHeap);
  EXPECT_EQ(Word(3), "A");
  // A word that needs a view gets none from group 255; kinds past 23 do nothing.
  ResortSys_SetScriptWord(0, 255, 0, 4, sys_, nullptr, words_, gd_, kTextsHeap);
  EXPECT_EQ(Word(4), "");
  // Slot 4 has not been filled by any earlier call, so an empty word here shows that kind 24 wrote
  // nothing.
  ResortSys_SetScriptWord(24, 0, 0, 4, sys_, nullptr, words_, gd_, kTextsHeap);
  EXPECT_EQ(Word(4), "");
  ResortSys_SetScriptWord(11, 255, 0, 5, sys_, nullptr, words_, gd_, kTextsHeap);
  EXPECT_EQ(Word(5), "1") << "the avenue's rank needs no view";
}

}  // namespace resort_texts_test

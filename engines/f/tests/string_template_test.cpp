// String templates: slots and their capacity, formatting placeholders,
// other control codes and packed names, a placeholder past the slots, and
// the setters whose rules pick another bank or entry.
#include <cstring>
#include <vector>

#include "f/heap.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/string_template.h"
#include "text_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;
using ftest::TextTest;

namespace f_string_template_test {

class StringTemplates : public TextTest {
 protected:
  // The base fixture sets up first, since the template is made on heap 0, and a failed ASSERT here
  // keeps the test body from running with a null template.
  void SetUp() override {
    TextTest::SetUp();
    t_ = StringTemplate_Default(0);
    ASSERT_NE(t_, nullptr);
  }
  // Runs in the reverse order of SetUp, so the template goes back to its heap before the base
  // fixture is torn down.
  void TearDown() override {
    StringTemplate_Free(t_);
    TextTest::TearDown();
  }
  // Builds a placeholder as the marker 0xFFFE, a type, an argument count of 1 and the argument,
  // which names the slot. Slot(3) gives FFFE 0103 0001 0003.
  static std::vector<u16> Slot(u32 slot) { return {0xFFFE, (u16)(0x0100 + slot), 1, (u16)slot}; }
  // Runs one message through the template and returns the codes as a vector, so both heap strings
  // can be freed here. Source and result are each made with 128 units, so a test's message and its
  // expansion have to fit in that.
  std::vector<u16> Format(const std::vector<u16> &message) {
    String *src = Of(message, 128), *dest = String_Init(128, 0);
    StringTemplate_Format(t_, dest, src);
    std::vector<u16> out = Codes(dest);
    String_Free(src);
    String_Free(dest);
    return out;
  }
  // Reads what a slot holds directly, without formatting, so setters can be checked on their own.
  std::vector<u16> SlotText(u32 slot) { return Codes(t_->args[slot].string); }
  StringTemplate *t_ = nullptr;
};

TEST_F(StringTemplates, TheDefaultHoldsEightSlotsOfThirtyOneCodes) {
  EXPECT_EQ(t_->maxArgs, 8u);
  String *fits = Of(std::vector<u16>(31, 'a')), *tooLong = Of(std::vector<u16>(32, 'b'));
  StringTemplate_SetString(t_, 7, fits);
  EXPECT_EQ(SlotText(7).size(), 31u);
  StringTemplate_SetString(t_, 7, tooLong);
  EXPECT_EQ(SlotText(7).size(), 31u);  // refused: the slot keeps its value
  EXPECT_EQ(gAsserts, 1u);
  // Slot 8 is the first index past the eight slots. It raises a second assert, as the counter adds
  // up within the test.
  StringTemplate_SetString(t_, 8, fits);
  EXPECT_EQ(gAsserts, 2u);
  String_Free(fits);
  String_Free(tooLong);
}

TEST_F(StringTemplates, FormattingFillsPlaceholdersAndKeepsOtherCodes) {
  String *name = Of(Codes("ANN"));
  StringTemplate_SetString(t_, 1, name);
  // Freeing the source before formatting shows that the slot keeps its own copy of the text.
  String_Free(name);
  const std::vector<u16> plain = Codes("NO CODES");
  EXPECT_EQ(Format(plain), plain);
  // Every placeholder kind (high byte 1, 5 or 6) inserts its slot.
  std::vector<u16> msg = Codes("HI ");
  // All three types carry the argument 1, so ANN is expected three times in a row.
  for (u16 type : {0x0101, 0x0501, 0x0601}) msg.insert(msg.end(), {0xFFFE, type, 1, 1});
  // High byte 0xFF is no placeholder, so all five units, the count of 2 and its arguments 5 and 6
  // included, must reach the result unchanged.
  const std::vector<u16> colour = {0xFFFE, 0xFF00, 2, 5, 6};
  msg.insert(msg.end(), colour.begin(), colour.end());
  msg.push_back('!');
  std::vector<u16> want = Codes("HI ANNANNANN");
  want.insert(want.end(), colour.begin(), colour.end());
  want.push_back('!');
  EXPECT_EQ(Format(msg), want);
  // A slot nobody set reads empty; a slot past the count inserts nothing.
  std::vector<u16> gaps = Slot(3);
  gaps.push_back('x');
  // The type's low byte is 0 here but the argument is 8, and the assert expected below shows that
  // the argument picks the slot.
  gaps.insert(gaps.end(), {0xFFFE, 0x0100, 1, 8});
  gaps.push_back('y');
  EXPECT_EQ(Format(gaps), (std::vector<u16>{'x', 'y'}));
  EXPECT_EQ(gAsserts, 1u);
  // A control code cut off by the message's end is dropped, not read past it.
  EXPECT_EQ(Format({'a', 0xFFFE, 0x0100}), std::vector<u16>{'a'});
  // The count promises 40 arguments and just one follows, so the whole code goes and only the 'a'
  // before it stays.
  EXPECT_EQ(Format({'a', 0xFFFE, 0xFF00, 40, 1}), std::vector<u16>{'a'});
}

TEST_F(StringTemplates, TheKitsMessageExpandsWithItsArgument) {
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_BANK_HANDLE, 26, fkit::kMessageBank, 0);
  ASSERT_NE(loader, nullptr);
  String *name = Of(Codes("ANN"));
  StringTemplate_SetString(t_, 0, name);
  String_Free(name);
  String *text = MessageUtil_ExpandedString(t_, loader, 0, 0);
  std::vector<u16> want = Codes("HELLO ANN");
  want.push_back(0x25BC);
  for (u16 c : Codes("BYE")) want.push_back(c);
  EXPECT_EQ(Codes(text), want);
  // Nine codes for HELLO ANN, one for 0x25BC and three for BYE make 13, so maxSize is 14.
  EXPECT_EQ(text->maxSize, want.size() + 1);  // sized to the result
  String_Free(text);
  MessageLoader_Free(loader);
}

TEST_F(StringTemplates, APackedNameIsInsertedUnpacked) {
  // 'A', 'B' (9-bit codes 0x41, 0x42) and the end mark, packed in 15-bit words.
  const u32 bits = 0x41 | 0x42u << 9 | 0x1FFu << 18;
  // The leading 0xF100 marks the string as packed. The two words come to 0x0441 and 0x0FF9; 'B'
  // straddles them, with its low six bits in the first and its high three in the second.
  String *packed = Of({0xF100, (u16)(bits & 0x7FFF), (u16)(bits >> 15 & 0x7FFF), 0});
  StringTemplate_SetString(t_, 0, packed);
  String_Free(packed);
  EXPECT_EQ(Format(Slot(0)), (std::vector<u16>{'A', 'B'}));
}

// Month m reads entry m - 1, and 0 or 13 falls back to entry 0. Floor n reads entry 121 - n, so 3
// gives F118. A met location of 2003 is entry 3 of the SPOT bank and 3004 is entry 4 of the EVENT
// bank, while 3005 and 2013 fall back to EVENT2.
TEST_F(StringTemplates, SettersWithRulesOfTheirOwn) {
  struct Case {
    const char *what;
    // A plain function pointer, so the lambdas capture nothing and get the template as a
    // parameter.
    void (*set)(StringTemplate *);
    const char *want;
  } cases[] = {
      {"month 0", [](StringTemplate *t) { StringTemplate_SetMonthName(t, 0, 0); }, "MONTH0"},
      {"month 13", [](StringTemplate *t) { StringTemplate_SetMonthName(t, 0, 13); }, "MONTH0"},
      {"month 12", [](StringTemplate *t) { StringTemplate_SetMonthName(t, 0, 12); }, "MONTH11"},
      {"floor 0", [](StringTemplate *t) { StringTemplate_SetFloorNumber(t, 0, 0); }, "F121"},
      {"floor 3", [](StringTemplate *t) { StringTemplate_SetFloorNumber(t, 0, 3); }, "F118"},
      {"location 0", [](StringTemplate *t) { StringTemplate_SetLocationName(t, 0, 0); }, "SPOT2"},
      {"location 7", [](StringTemplate *t) { StringTemplate_SetLocationName(t, 0, 7); }, "PLACE7"},
      {"location past the bank", [](StringTemplate *t) { StringTemplate_SetLocationName(t, 0, 20); }, "SPOT2"},
      {"met 5", [](StringTemplate *t) { StringTemplate_SetMetLocationName(t, 0, 5); }, "PLACE5"},
      {"met 0", [](StringTemplate *t) { StringTemplate_SetMetLocationName(t, 0, 0); }, "SPOT12"},
      {"met 2003", [](StringTemplate *t) { StringTemplate_SetMetLocationName(t, 0, 2003); }, "SPOT3"},
      {"met 3004", [](StringTemplate *t) { StringTemplate_SetMetLocationName(t, 0, 3004); }, "EVENT4"},
      {"met 3005", [](StringTemplate *t) { StringTemplate_SetMetLocationName(t, 0, 3005); }, "EVENT2"},
      {"met 2013", [](StringTemplate *t) { StringTemplate_SetMetLocationName(t, 0, 2013); }, "EVENT2"},
      {"gender 0", [](StringTemplate *t) { StringTemplate_SetGenderMarker(t, 0, 0); }, "G68"},
      {"gender 1", [](StringTemplate *t) { StringTemplate_SetGenderMarker(t, 0, 1); }, "G69"},
      {"gender 2", [](StringTemplate *t) { StringTemplate_SetGenderMarker(t, 0, 2); }, ""},
      {"move", [](StringTemplate *t) { StringTemplate_SetMoveName(t, 0, 12); }, "MOVE12"},
      {"trainer class", [](StringTemplate *t) {
         // The class is read from the byte at offset 1, here 3.
         const u8 trainer[52] = {0, 3};
         StringTemplate_SetTrainerClassNameBattle(t, 0, trainer);
       }, "CLASS3"},
      {"species", [](StringTemplate *t) { StringTemplate_SetSpeciesNameWithArticleByID(t, 0, 4); }, "a VSK4"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Slot 0 is refilled before each case, so a setter that did nothing would show OLD. That is
    // how "gender 2" proves the slot is really emptied.
    String *old = Of(Codes("OLD"));
    StringTemplate_SetString(t_, 0, old);
    String_Free(old);
    c.set(t_);
    EXPECT_EQ(SlotText(0), Codes(c.want));
  }
  // A bank that can't be opened leaves the slot as it was.
  std::filesystem::remove(PathOf(26));
  // The text still expected is the one left by the last case in the table, so a case added after
  // "species" changes it.
  StringTemplate_SetMoveName(t_, 0, 3);
  EXPECT_EQ(SlotText(0), Codes("a VSK4"));
}

// A player's name that fills its eight units without an end (a peer's
// record) gives those eight and nothing after them.
TEST_F(StringTemplates, APlayersNameWithoutItsEndStopsAtItsUnits) {
  struct {
    TrainerInfo info;
    u16 after[16];
  } padded;
  // Every unit becomes 0x2121, so the name has no 0xFFFF end mark of its own.
  std::memset(&padded, 0x21, sizeof padded);
  // An end mark in the last unit stops a read that runs past the name while it is still inside
  // this struct.
  padded.after[15] = 0xFFFF;
  StringTemplate_SetPlayerName(t_, 0, &padded.info);
  EXPECT_EQ(SlotText(0), std::vector<u16>(TRAINER_NAME_UNITS, 0x2121));
  TrainerInfo shorter{};
  const u16 name[] = {0x101, 0x102, 0xFFFF};
  TrainerInfo_SetName(&shorter, name);
  StringTemplate_SetPlayerName(t_, 0, &shorter);
  EXPECT_EQ(SlotText(0), (std::vector<u16>{0x101, 0x102}));
}

TEST_F(StringTemplates, NumbersClearsAndCapitals) {
  StringTemplate_SetNumber(t_, 2, 42, 4, PADDING_ZEROES, 1);
  // Digit d has the code 289 + d, so 42 padded to four places is 0, 0, 4, 2.
  EXPECT_EQ(SlotText(2), (std::vector<u16>{289, 289, 293, 291}));
  String *lower = Of({325, 'x'});  // the first lower-case letter
  StringTemplate_SetString(t_, 3, lower);
  String_Free(lower);
  StringTemplate_CapitalizeArgAtIndex(t_, 3);
  EXPECT_NE(SlotText(3)[0], 325u);
  StringTemplate_ClearArgs(t_);
  for (u32 i = 0; i < 8; i++) EXPECT_TRUE(SlotText(i).empty());
}

TEST_F(StringTemplates, MetLocationGroups) {
  // Groups start at 0, 2000 and 3000, and the index is the id less that start. The rows sit on
  // both sides of each limit: 1 to 111, 2000 to 2010 and 3000 to 3076 are valid. The last id is
  // 65541, whose index is 65541 - 3000 = 62541; it counts as valid, and its low 16 bits are 5.
  struct Case {
    u32 id, group, index;
    bool valid;
  } cases[] = {{0, 0, 0, false},   {1, 0, 1, true},       {111, 0, 111, true},   {112, 0, 112, false},
               {1999, 0, 1999, false}, {2000, 1, 0, true}, {2010, 1, 10, true},   {2011, 1, 11, false},
               {3000, 2, 0, true}, {3076, 2, 76, true},    {3077, 2, 77, false},  {0x10000 + 5, 2, 0xFFFF - 2994, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(SpecialMetLoc_GetGroup(c.id), c.group);
    EXPECT_EQ(SpecialMetLoc_GetIndexInGroup(c.id), c.index);
    EXPECT_EQ(SpecialMetLoc_IsValidId(c.id), c.valid);
  }
  EXPECT_EQ(SpecialMetLoc_GetId(2, 4), 3004u);
}

TEST_F(StringTemplates, AFailedAllocationGivesNoTemplateAndLeaksNothing) {
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  // Eight slots of 0x7FFF two-byte units need about 512 KB. Whatever was allocated before the
  // failure must be given back, which the equal free size then shows.
  EXPECT_EQ(StringTemplate_New(8, 0x7FFF, 0), nullptr);  // the heap runs out partway
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before);
}

}  // namespace f_string_template_test

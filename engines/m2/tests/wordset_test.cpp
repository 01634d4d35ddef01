// Word sets over the kit's digit rows and message archive: numbers,
// placeholders expanded with spacers and packed slots, slots from files.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2_text.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Copies exactly `length` units, so the terminator is left out and a comparison covers only the
// text itself.
std::vector<u16> Chars(const QJL_StrBuf *b) { return std::vector<u16>(b->chars, b->chars + b->length); }
std::vector<u16> Ascii(const char *s) { return std::vector<u16>(s, s + std::strlen(s)); }

// Each test gets a fresh default set in `set_`, built after the heaps and text archives are up and
// freed before the base class tears down.
class WordSet : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::KitTextArchives();
    set_ = QJL_WordSetSystemCreateDefault(0);
  }
  void TearDown() override {
    QJL_WordSetSystemFree(set_);
    M2Test::TearDown();
  }
  QJL_WordSet *set_ = nullptr;
};

// One buffer serves every row, so each call must replace the text before it. The sign takes no
// digit place: -5 in 3 places gives four characters, "-  5". A number too wide keeps its low
// digits behind a question mark, so 1234 in 3 places is "?34". Widths of 0 and 40 both give an
// empty string.
TEST_F(WordSet, NumbersInEachMode) {
  struct Case {
    s32 value;
    u32 digits, mode;
    BOOL ascii;
    const char *text;
  } cases[] = {{0, 5, NUMBER_LEFT, TRUE, "0"},      {0, 3, NUMBER_ZEROS, TRUE, "000"},
               {42, 4, NUMBER_SPACES, TRUE, "  42"}, {1234, 3, NUMBER_LEFT, TRUE, "?34"},
               {-5, 3, NUMBER_SPACES, TRUE, "-  5"}, {7, 0, NUMBER_LEFT, TRUE, ""},
               {7, 40, NUMBER_LEFT, TRUE, ""}};
  QJL_StrBuf *b = QJL_StrBufCreate(16, 0);
  for (const Case &c : cases) {
    QJL_WordSetFormatNumber(b, c.value, c.digits, c.mode, c.ascii);
    EXPECT_EQ(Chars(b), Ascii(c.text)) << c.value << " " << c.digits;
  }
  // With `ascii` FALSE the text uses the wide set: 0x30FC for the minus, 0x3000 for padding, and
  // digits in sequence, 1 being 0xA3 and 2 being 0xA4. Three places for 12 need one pad, so four
  // units come out.
  QJL_WordSetFormatNumber(b, -12, 3, NUMBER_SPACES, FALSE);
  EXPECT_EQ(Chars(b), (std::vector<u16>{0x30FC, 0x3000, 0xA3, 0xA4}));
}

TEST_F(WordSet, PlaceholdersTakeTheirSlots) {
  u16 name[] = {'A', 'n', 'n', CHAR_EOM};
  QJL_WordSetLoadStr(set_, 1, name);
  WordSetNumber(set_, 2, 7, 2, NUMBER_LEFT, TRUE);
  QJL_StrBuf *msg = QJL_StrBufCreate(40, 0);
  // Each one-element array is the argument list of a placeholder and names the slot to insert.
  u16 one[] = {1}, two[] = {2}, nine[] = {9};
  QJL_StrBufAppend(msg, '<');
  QJL_StrCmdBuild(msg, 1, 0, 1, one);
  QJL_StrBufAppend(msg, ':');
  QJL_StrCmdBuild(msg, 2, 0, 1, two);
  QJL_StrCmdBuild(msg, 1, 0, 1, nine);  // past the slots: nothing
  QJL_StrCmdBuild(msg, 0xFF, 0, 1, one);  // another command: copied
  QJL_StrBufAppend(msg, '>');
  QJL_StrBuf *out = QJL_StrBufCreate(40, 0);
  QJL_WordSetFormatStrbuf(set_, out, msg);
  // Groups 1 and 2 are both replaced by slot text, while slot 9 leaves no trace. The 0xFF command
  // survives as four units: the marker, the group in the high byte over the 0 passed next, the
  // argument count, and the argument.
  EXPECT_EQ(Chars(out), (std::vector<u16>{'<', 'A', 'n', 'n', ':', '7', CHAR_CMD, 0xFF00, 1, 1, '>'}));
  // A spacer-marked slot gains an advance of 84 at every expansion.
  WordSet_SetSlotMarkerFlag(set_, 1, 3);
  // Expanding twice shows that the spacer is added to the slot's own text and so accumulates,
  // while `out` is rewritten by each call.
  QJL_WordSetFormatStrbuf(set_, out, msg);
  QJL_WordSetFormatStrbuf(set_, out, msg);
  // Three letters plus one four-unit spacer command for each of the two expansions: 11 units.
  EXPECT_EQ(set_->slots[1].text->length, 3 + 2 * 4);
  EXPECT_EQ(out->chars[4], CHAR_CMD);
  // In `out` the text starts at index 1 after '<', so the first spacer fills 4 to 7 and the second
  // 8 to 11, each with its advance in the last unit.
  EXPECT_EQ(out->chars[7], 84);
  EXPECT_EQ(out->chars[11], 84);
}

TEST_F(WordSet, SlotsFromTheMessageArchive) {
  // Months count from 1, and a value outside 1 to 12 takes the nearest end: 0 reads as January and
  // 13 as December.
  struct Case {
    u32 month;
    const char *text;
  } months[] = {{0, "Jan"}, {1, "Jan"}, {12, "Dec"}, {13, "Dec"}};
  for (const Case &c : months) {
    loadMonthToStrbuf(set_, 0, c.month);
    EXPECT_EQ(Chars(set_->slots[0].text), Ascii(c.text)) << c.month;
  }
  u16 name[] = {'x', CHAR_EOM};
  // The slot is filled first, so a length of 0 afterwards proves that the loader emptied it.
  QJL_WordSetLoadStr(set_, 3, name);
  loadHobbyNameToStrbuf(set_, 3, 9);  // past the hobbies: emptied
  EXPECT_EQ(set_->slots[3].text->length, 0);
  QJL_StrBuf *s = QJL_StrBufCreate(8, 0);
  QJL_StrBufAppend(s, 'q');
  QJL_WordSetSetStrbuf(set_, 4, s, 5, FALSE);
  // The 5 passed in is stored with the top bit set: 0x80 | 5.
  EXPECT_EQ(set_->slots[4].attributes[3], 0x85);
  loadMonthToStrbuf(set_, 4, 2);
  EXPECT_EQ(set_->slots[4].attributes[3], 0);  // loaders clear the attributes
  loadMonthToStrbuf(set_, 8, 2);  // past the slots: ignored
  EXPECT_EQ(GetSurveyAnswerMsgIDCount(3), 5);
  EXPECT_EQ(GetSurveyAnswerMsgIDCount(30), 0);
  EXPECT_EQ(GetSurveyAnswerMsgID(2, 4), 38);
  QJL_WordSetClearAll(set_);
  // Slot 0 still held "Dec" from the last month case, so the zero length comes from the clear.
  EXPECT_EQ(set_->slots[0].text->length, 0);
}

// Creatures' names through the creature library over the kit's message
// archive: species from a stored or a party record, nicknames of both.
class WordSetCreature : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QVL_SpeciesNamesResidentInit(0);
    set_ = QJL_WordSetSystemCreateDefault(0);
  }
  void TearDown() override {
    QJL_WordSetSystemFree(set_);
    M2Test::TearDown();
  }
  // The buffer is freed straight after the call, yet the tests read the name back later, so the
  // record has to hold its own characters.
  static void Nickname(BoxVsk *c, const char *name) {
    QJL_StrBuf *b = QJL_StrBufCreate(16, 0);
    for (const char *p = name; *p; p++) QJL_StrBufAppend(b, (u16)*p);
    QVL_VskSetParam(c, 115, b);
    QJL_StrBufFree(b);
  }
  std::vector<u16> Slot(u32 slot) const { return Chars(set_->slots[slot].text); }
  QJL_WordSet *set_ = nullptr;
};

TEST_F(WordSetCreature, SpeciesAndNicknamesOfStoredAndPartyCreatures) {
  PartyVsk party;
  VoskParty_CreateVsk(&party, 25, 5, 0xBEEF, 0, 0x12345678);
  Nickname(VoskParty_GetBoxVsk(&party), "Zap");
  BoxVsk stored;
  QVL_CreateVsk(&stored, 7, 5, 0xBEEF, 0, 0x1234);
  Nickname(&stored, "Shell");
  QJL_StrBuf *marked = QJL_StrBufCreate(8, 0);
  QJL_StrBufAppend(marked, 'q');
  // Text and a nonzero attribute go into all four slots first, so the zeros checked below can come
  // only from the loaders.
  for (u32 slot = 0; slot < 4; slot++) QJL_WordSetSetStrbuf(set_, slot, marked, 5, FALSE);

  setBoxVoskelSpeciesNameToStrbuf(set_, 0, &stored);
  loadVoskelSpeciesTextNameToStrbuf(set_, 1, &party);
  // Despite its name this gives the nickname, as slot 2 expects "Shell" and not a species name.
  loadBoxVoskelNameToStrbuf(set_, 2, &stored);
  loadVoskelNicknameToStrbuf(set_, 3, &party);
  EXPECT_EQ(Slot(0), Ascii("S7")) << "the resident species names";
  EXPECT_EQ(Slot(1), Ascii("the S25")) << "file 483";
  EXPECT_EQ(Slot(2), Ascii("Shell"));
  EXPECT_EQ(Slot(3), Ascii("Zap"));
  for (u32 slot = 0; slot < 4; slot++) EXPECT_EQ(set_->slots[slot].attributes[3], 0) << slot;

  // A slot past the set is ignored: no file is opened for it.
  const u16 blocks = QJL_HeapGetAllocationCount(0);
  setBoxVoskelSpeciesNameToStrbuf(set_, 8, &stored);
  loadVoskelSpeciesTextNameToStrbuf(set_, 8, &party);
  loadBoxVoskelNameToStrbuf(set_, 8, &stored);
  // Slot 8 can't be inspected, so the heap's allocation count, equal before and after, stands in
  // for it.
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);
  QJL_StrBufFree(marked);
}

} // namespace

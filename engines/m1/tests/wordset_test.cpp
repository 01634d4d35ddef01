// Word sets over the start-up's new save and the kit's message files:
// numbers by style, patterns expanded with their slots and marks, packed
// strings, the mark queries, the string helpers and the slot loaders.
#include <string>
#include <vector>

#include "creature_test.h"
#include "m1/box_save.h"
#include "m1/msgdata.h"
#include "m1/wordset.h"

using namespace QZ_NS;

namespace m1_wordset_test {

class WordSets : public m1test::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    set_ = QJL_WordSetSystemCreateDefault(0);
    out_ = QJL_StrBufCreate(128, 0);
  }
  void TearDown() override {
    QJL_StrBufFree(out_);
    QJL_WordSetSystemFree(set_);
    for (QJL_StrBuf *b : strings_) QJL_StrBufFree(b);
    NewSaveTest::TearDown();
  }
  QJL_StrBuf *Buf(std::vector<u16> codes) {
    QJL_StrBuf *b = QJL_StrBufCreate(128, 0);
    for (u16 c : codes) QJL_StrBufAppend(b, c);
    strings_.push_back(b);
    return b;
  }
  QJL_StrBuf *Pattern(u32 entry) {
    QJL_StrBuf *b = QJL_StrBufCreate(128, 0);
    QJL_MsgData *m = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, m1kit::kTextPatterns, 0);
    QJL_MsgDataLoadStrbuf(m, entry, b);
    QJL_MsgDataFree(m);
    strings_.push_back(b);
    return b;
  }
  static std::u16string Of(const QJL_StrBuf *b) { return std::u16string(b->chars, b->chars + b->length); }
  std::u16string Slot(u32 slot) { return Of(set_->slots[slot].text); }
  static std::u16string U(const char *s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }
  QJL_WordSet *set_ = nullptr;
  QJL_StrBuf *out_ = nullptr;
  std::vector<QJL_StrBuf *> strings_;
};

TEST_F(WordSets, NumbersByStyleDigitsAndForm) {
  struct Row {
    s32 value;
    u32 digits, style;
    bool narrow;
    std::u16string text;
  } rows[] = {
      {7, 3, NUMBER_LEFT, true, u"7"},      {7, 3, NUMBER_SPACES, true, u"  7"}, {7, 3, NUMBER_ZEROS, true, u"007"},
      {0, 3, NUMBER_LEFT, true, u"0"},      {-5, 2, NUMBER_SPACES, true, u"- 5"}, {1234, 3, NUMBER_ZEROS, true, u"?34"},
      {1234, 3, NUMBER_LEFT, true, u"?34"}, {42, 11, NUMBER_LEFT, true, u""},
      {7, 2, NUMBER_SPACES, false, u"\u3000\u00A9"}, {-30, 2, NUMBER_LEFT, false, u"\u30FC\u00A5\u00A2"},
  };
  for (const Row &r : rows) {
    QJL_WordSetFormatNumber(out_, r.value, r.digits, r.style, r.narrow);
    EXPECT_EQ(Of(out_), r.text) << r.value << " in " << r.digits << " style " << r.style;
  }
  WordSetNumber(set_, 2, 58, 4, NUMBER_ZEROS, TRUE);
  EXPECT_EQ(Slot(2), u"0058");
}

TEST_F(WordSets, PatternsTakeTheirSlotsAndNumberedSlotsGainAMarkEachTime) {
  QJL_StrBuf *pattern = Pattern(3);  // 'A', slot 1, 'B', a colour code
  QJL_WordSetSetStrbuf(set_, 1, Buf({'X', 'Y'}), 5, 0);
  EXPECT_EQ(set_->slots[1].attributes[3], 0x85);
  QJL_WordSetFormatStrbuf(set_, out_, pattern);
  EXPECT_EQ(Of(out_), (std::u16string{'A', 'X', 'Y', 'B', 0xF000, 0xFF00, 1, 2}));
  WordSet_SetSlotMarkerFlag(set_, 1, 3);
  QJL_WordSetFormatStrbuf(set_, out_, pattern);
  const std::u16string mark = {0xF000, 0xBD06, 1, 1, 0xF000, 0xBD04, 1, 84}, colour = {0xF000, 0xFF00, 1, 2};
  EXPECT_EQ(Of(out_), u"AXY" + mark + u"B" + colour);
  QJL_WordSetFormatStrbuf(set_, out_, pattern);
  EXPECT_EQ(Of(out_), u"AXY" + mark + mark + u"B" + colour) << "again each time";
  WordSet_SetSlotMarkerFlag(set_, 2, 11);  // outside 1-10: 1
  EXPECT_EQ(set_->slots[2].attributes[4], 1);
  WordSet_SetSlotMarkerFlag(set_, 8, 3);  // past the slots: ignored
  // The mark queries over the expansion: line breaks before it, the pen at it.
  QJL_StrBuf *lines = Buf({'A', CHAR_CR, 'B', CHAR_CR, 'C', 0xF000, 0xBD04, 1, 10, 'A', 0xF000, 0xBD06, 1, 0x105});
  QJL_Font *font = QJL_FontCreate(m1kit::kFontArchive, 0, FONT_STREAMED, 0, 0);
  EXPECT_EQ(QJL_StrCmdCountLinesUntilWordSetIndex(lines, 5), 2u) << "compared as bytes";
  EXPECT_EQ(QJL_StrCmdCountLinesUntilWordSetIndex(lines, 6), 0u);
  EXPECT_EQ(QJL_StrCmdGetStrWidthUntilWordSetIndex(lines, 5, font, 1),
            QJL_FontGetCharWidth(font, 'C') + 1 + 10 + QJL_FontGetCharWidth(font, 'A') + 1);
  EXPECT_EQ(QJL_StrCmdGetStrWidthUntilWordSetIndex(lines, 6, font, 1), 0u);
  QJL_FontFree(font);
  // Slots not below the count, and codes cut by the pattern's end.
  QJL_WordSetCopyStrbuf(set_, 8, Buf({'Z'}), nullptr);
  QJL_WordSetFormatStrbuf(set_, out_, Buf({'A', 0xF000, 0x0100, 1, 9, 'B', 0xF000, 0x0100}));
  EXPECT_EQ(Of(out_), u"AB") << "slot 9 expands nothing; the cut code ends it";
  QJL_WordSetFormatStrbuf(set_, out_, Buf({'A', 0xF000, 0xFF00, 5, 1}));
  EXPECT_EQ(Of(out_), u"A");
  EXPECT_EQ(QJL_StrCmdGetWordSetCommandCount(pattern), 1u);
  QJL_WordSetClearBuf(set_, 1);
  EXPECT_EQ(Slot(1), u"");
  EXPECT_EQ(set_->slots[1].attributes[4], 0);
}

TEST_F(WordSets, PackedStringsExpandToTheirEndOrTheirCount) {
  QJL_StrBufUncompress(out_, Pattern(1));
  EXPECT_EQ(Of(out_), u"HI");
  QJL_StrBufClear(out_);
  QJL_StrBufUncompress(out_, Pattern(2));
  EXPECT_EQ(Of(out_), u"OK!") << "no end: the count stops it";
  // Codes 0x100-0x131 from the table, 0x132-0x1FE as "?", spanning units.
  QJL_StrBuf *packed = Buf({0xF100, (u16)(0x100 | 0x131 << 9), (u16)(0x131 >> 7 | 0x150 << 2 | 0x1FF << 11), 0x1F});
  QJL_StrBufClear(out_);
  QJL_StrBufUncompress(out_, packed);
  EXPECT_EQ(Of(out_), (std::u16string{0x3010, 0x3041, '?'}));
  QJL_WordSetCopyStrbuf(set_, 0, Pattern(1), nullptr);
  QJL_WordSetFormatStrbuf(set_, out_, Pattern(0));
  EXPECT_EQ(Of(out_), u"HELLO HI!") << "a packed slot expands to its text";
  QJL_StrBufClear(out_);
  QJL_StrBufUncompress(out_, Buf({'P', 'L'}));
  EXPECT_EQ(Of(out_), u"PL");
}

TEST_F(WordSets, StringCopiesKeepTheirCount) {
  const u16 ten[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', CHAR_EOM};
  u16 dst[12];
  for (u16 &c : dst) c = 0x7777;
  wcharsncpy(ten, dst, 4);
  EXPECT_EQ(std::u16string(dst, dst + 5), (std::u16string{'A', 'B', 'C', CHAR_EOM, 0x7777}));
  wcharsncpy(ten, dst, 0);
  EXPECT_EQ(dst[0], 'A') << "count 0 writes nothing";
  wcharsncpy(ten, dst, 12);
  EXPECT_TRUE(wcharscmp(ten, dst));
  dst[3] = 'X';
  EXPECT_FALSE(wcharscmp(ten, dst));
}

TEST_F(WordSets, LoadersFillSlotsFromTheirFilesAndCatchTheirBounds) {
  loadMonthToStrbuf(set_, 0, 0);
  EXPECT_EQ(Slot(0), U("MONTH 1"));
  loadMonthToStrbuf(set_, 0, 13);
  EXPECT_EQ(Slot(0), U("MONTH 12"));
  loadItemNameToStrbuf(set_, 1, 3);
  EXPECT_EQ(Slot(1), U("ITEM 3"));
  loadCountryToStrbuf(set_, 2, 2);
  EXPECT_EQ(Slot(2), U("COUNTRY 2"));
  loadCountryToStrbuf(set_, 2, 3);
  EXPECT_EQ(Slot(2), u"") << "past the file's entries";
  loadCountryAreaToStrbuf(set_, 2, 20, 3);
  EXPECT_EQ(Slot(2), U("REGION 3")) << "a subdivided country's region";
  loadCountryAreaToStrbuf(set_, 2, 20, 0);
  EXPECT_EQ(Slot(2), u"") << "area 0 names no region";
  loadCountryAreaToStrbuf(set_, 2, 20, 8);
  EXPECT_EQ(Slot(2), u"") << "past the file's entries";
  loadHobbyNameToStrbuf(set_, 3, 0x109);  // as a byte 9: past the hobbies
  EXPECT_EQ(Slot(3), u"");
  loadQuestionnaireAnswerToStrbuf(set_, 3, 146);
  EXPECT_EQ(Slot(3), u"");
  WordSet_LoadSpeciesName(set_, 4, 1);
  std::u16string name;
  {
    QJL_StrBuf *b = QJL_StrBufCreate(32, 0);
    QJL_MsgDataLoadStrbuf(g_QVLSpeciesNamesResident, 1, b);
    name = Of(b);
    QJL_StrBufFree(b);
  }
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(Slot(4), name);
  PartyVsk creature = Make(1, 5);
  loadVoskelNicknameToStrbuf(set_, 5, &creature);
  EXPECT_EQ(Slot(5), Nickname(&creature));
  setPartyVoskelSpeciesNameToStrbuf(set_, 6, &creature);
  EXPECT_EQ(Slot(6), name);
  BoxSaveAccessor *boxes = BoxSaveAccessor_Create(0, save_);
  loadBoxNameForDisplay(set_, 7, boxes, 0);
  EXPECT_EQ(Slot(7), U("BOX 1"));
  BoxSaveAccessor_Free(boxes);
  const u16 raw[] = {'R', 'A', 'W', CHAR_EOM};
  copyVarForText(set_, 7, raw);
  EXPECT_EQ(Slot(7), u"RAW");
  // Every loader closes what it opened.
  const u32 blocks = QJL_HeapGetAllocationCount(0);
  loadMoveNameToStrbuf(set_, 0, 1);
  loadPassPowerToStrbuf(set_, 0, 48);
  loadSayingForDisplay(set_, 0, 0xFFFF);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);
}

} // namespace m1_wordset_test

// String buffers: the size rules that cut or leave alone, and the
// Shift-JIS conversion.
#include <string>
#include <vector>

#include "m1_test.h"
#include "m1/strbuf.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_strbuf_test {

// Builds string buffers, changes or compares them, and reads their cells back. Make fills a buffer
// one character at a time; Text turns the cells into a std::string and also checks that the cell
// after the last character holds the terminator, so a comparison through Text tests both. The
// capacity includes the terminator's cell, so n characters need n + 1 cells. The Shift-JIS test
// works on plain cell arrays instead.
constexpr u16 EOM = 0xFFFF;

class StrBuf : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
  }
  static QJL_StrBuf *Make(u32 capacity, const char *text) {
    QJL_StrBuf *b = QJL_StrBufCreate(capacity, 0);
    for (const char *p = text; *p; p++) QJL_StrBufAppend(b, (u16)*p);
    return b;
  }
  static std::string Text(const QJL_StrBuf *b) {
    std::string s;
    for (u32 i = 0; i < b->length; i++) s += (char)b->chars[i];
    EXPECT_EQ(b->chars[b->length], EOM);
    return s;
  }
};

TEST_F(StrBuf, TheTerminatorComesFromTheKitAndEndsEveryBuffer) {
  EXPECT_EQ(QJL_StrBufGetTerminator(), EOM);
  QJL_StrBuf *b = QJL_StrBufCreate(5, 0);
  EXPECT_EQ(b->checkWord, STRBUF_CHECK);
  EXPECT_EQ(b->capacity, 5);
  EXPECT_EQ(b->length, 0);
  EXPECT_EQ(b->chars[0], EOM);
  QJL_StrBufSetTerminator(0xFFFE);
  QJL_StrBufClear(b);
  EXPECT_EQ(b->chars[0], 0xFFFE);
  // The setter takes no buffer, so the value is not this buffer's own. It is put back because Text
  // expects EOM.
  QJL_StrBufSetTerminator(EOM);
  QJL_StrBufFree(b);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), 0);
}

TEST_F(StrBuf, WhatDoesNotFitIsCutOrLeftAlone) {
  const u16 seven[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', EOM};
  QJL_StrBuf *b = QJL_StrBufCreate(5, 0);
  // Four letters and the terminator fill the five cells, so loading cuts the text, where copying
  // and joining refuse it whole.
  QJL_StrBufLoadString(b, seven);
  EXPECT_EQ(Text(b), "ABCD");

  QJL_StrBuf *src = Make(8, "WXYZ"), *same = QJL_StrBufCreate(4, 0);
  QJL_StrBufCopy(same, src);  // the terminator would not fit
  EXPECT_EQ(Text(same), "");
  // A clone is sized to the text and not to its source: length 0 + 1 gives one cell, though the
  // source has three.
  QJL_StrBuf *clone = QJL_StrBufClone(QJL_StrBufCreate(3, 0), 0);
  EXPECT_EQ(clone->capacity, 1);
  EXPECT_EQ(clone->length, 0);

  QJL_StrBuf *full = Make(3, "AB");
  QJL_StrBufAppend(full, 'C');
  EXPECT_EQ(Text(full), "AB");
  QJL_StrBufConcat(full, Make(4, "Q"));  // 2 + 1 + 1 > 3
  EXPECT_EQ(Text(full), "AB");
  QJL_StrBuf *room = Make(6, "AB");
  // 2 + 3 + 1 = 6 fills the capacity exactly, so the join goes through.
  QJL_StrBufConcat(room, Make(4, "CDE"));
  EXPECT_EQ(Text(room), "ABCDE");

  QJL_StrBuf *five = Make(8, "HELLO");
  // Position 5 is already the end of the text, so nothing changes; position 2 shortens the length
  // from 5 to 2.
  QJL_StrBufInsertTerminator(five, 5);
  EXPECT_EQ(Text(five), "HELLO");
  QJL_StrBufInsertTerminator(five, 2);
  EXPECT_EQ(Text(five), "HE");
}

TEST_F(StrBuf, ComparisonsMatchCellsUpToTheTerminator) {
  EXPECT_FALSE(QJL_StrBufCmp(Make(8, "abc"), Make(8, "abd")));
  EXPECT_TRUE(QJL_StrBufCmp(Make(8, "abc"), Make(4, "abc")));
  EXPECT_TRUE(QJL_StrBufCmp(QJL_StrBufCreate(2, 0), QJL_StrBufCreate(9, 0)));
  // A prefix is not a match: at cell 2 one side has the terminator and the other 'c'.
  EXPECT_FALSE(QJL_StrBufCmp(Make(8, "ab"), Make(8, "abc")));
}

TEST_F(StrBuf, FixedStringsAndCellCopies) {
  struct Case {
    std::vector<u16> cells;
    u32 n;
    std::string text;
  };
  const Case cases[] = {
      {{'A', 'B', 'C', 'D'}, 4, "ABC"},        // no terminator: the last cell gets it
      {{'A', 'B', EOM, 'X'}, 4, "AB"},          // stops after the terminator
      {{'A', 'B', 'C', 'D', 'E', 'F'}, 9, ""},  // more than the capacity: nothing
  };
  for (const Case &c : cases) {
    QJL_StrBuf *b = QJL_StrBufCreate(8, 0);
    // The third case claims 9 cells but supplies six, so the count must be refused before any cell
    // is read.
    QJL_StrBufLoadFixedString(b, c.cells.data(), c.n);
    EXPECT_EQ(Text(b), c.text) << c.n;
  }
  QJL_StrBuf *b = QJL_StrBufCreate(4, 0);
  const u16 cells[] = {'X', 'Y', EOM};
  QJL_StrBufCopyString(b, cells, 3);
  EXPECT_EQ(Text(b), "XY");
  QJL_StrBufCopyString(b, cells, 5);  // past the capacity: unchanged
  EXPECT_EQ(Text(b), "XY");
  u16 out[4] = {1, 1, 1, 1};
  QJL_StrBufStoreString(Make(8, "LONG"), out, 3);  // cut: cell 2 gets the terminator
  EXPECT_EQ(std::vector<u16>(out, out + 4), (std::vector<u16>{'L', 'O', EOM, 1}));
}

TEST_F(StrBuf, ShiftJisTakesOneOrTwoBytesACharacter) {
  struct Case {
    u16 code;
    std::vector<u8> bytes;
  };
  // Katakana trail bytes skip 0x7F: 0x30E0 is 0x3F past 0x30A1, and 0x40 + 0x3F would land on it,
  // so the byte is 0x80.
  const Case cases[] = {{0x0041, {0x41}},       {0x007E, {0x7E}},       {0x001F, {'?'}},
                        {0x3041, {0x82, 0x9F}}, {0x3093, {0x82, 0xF1}}, {0x30A1, {0x83, 0x40}},
                        {0x30E0, {0x83, 0x80}}, {0xFF21, {0x82, 0x60}}, {0xFF5A, {0x82, 0x9A}},
                        {0xFF10, {0x82, 0x4F}}, {0x30FC, {0x81, 0x5B}}, {0x8140, {0x81, 0x40}},
                        {0x2642, {0x81, 0x89}}, {0x2640, {0x81, 0x8A}}, {0x00E9, {'?'}}};
  for (const Case &c : cases) {
    u8 out[2] = {0xEE, 0xEE};
    u8 end = 0;
    EXPECT_EQ(CharUnicodeToSjis(&c.code, out, &end), c.bytes.size() == 2) << std::hex << c.code;
    EXPECT_EQ(std::vector<u8>(out, out + c.bytes.size()), c.bytes) << std::hex << c.code;
    EXPECT_EQ(end, 0);
  }
  const u16 text[] = {0x0041, 0x3042, EOM, 0x0042};
  u8 out[8];
  std::fill(out, out + 8, 0xEE);
  // The count is in characters, not bytes. Conversion stops at EOM, which becomes one zero byte,
  // so 0x0042 is not converted and the fifth byte keeps its 0xEE.
  StrUnicodeToSjis(text, out, 8);
  EXPECT_EQ(std::vector<u8>(out, out + 5), (std::vector<u8>{0x41, 0x82, 0xA0, 0x00, 0xEE}));
  std::fill(out, out + 8, 0xEE);
  StrUnicodeToSjis(text, out, 1);  // n characters without a terminator stay unterminated
  EXPECT_EQ(std::vector<u8>(out, out + 2), (std::vector<u8>{0x41, 0xEE}));
}

} // namespace m1_strbuf_test

/*
 * Pins down the return values and exact bytes of the STD string routines: truncation, terminator
 * and padding for the copies, and empty strings, embedded terminators and byte signedness for
 * searches and comparisons.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "std/std_string.h"

TEST(StdString, Copies) {
  char buf[16];
  memset(buf, 'x', sizeof buf);
  // The size counts the terminator, so 4 leaves room for three letters; the return is the full
  // source length, 6, which reveals the cut.
  EXPECT_EQ(STD_CopyLString(buf, "abcdef", 4), 6);
  EXPECT_STREQ(buf, "abc");
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(STD_CopyLString(buf, "ab", 10), 2);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(buf[3], 'x');  // stops after the terminator
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(STD_CopyLString(buf, "ab", 0), 2);
  EXPECT_EQ(buf[0], 'x');
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(STD_CopyLStringZeroFill(buf, "ab", 6), 2);
  // Two letters and four zeros make up the 6 bytes; the seventh keeps its x.
  EXPECT_EQ(0, memcmp(buf, "ab\0\0\0\0x", 7));
  EXPECT_EQ(STD_CopyLStringZeroFill(buf, "abcdefgh", 4), 8);
  EXPECT_EQ(0, memcmp(buf, "abc\0", 4));
  EXPECT_EQ(STD_CopyString(buf, "hi"), buf);
  EXPECT_EQ(STD_ConcatenateString(buf, " there"), buf);
  EXPECT_STREQ(buf, "hi there");
  EXPECT_EQ(STD_GetStringLength(buf), 8);
}

TEST(StdString, SearchAndCompare) {
  const char *s = "rom:/data/x.bin";
  EXPECT_EQ(STD_SearchString(s, "data"), s + 5);
  EXPECT_EQ(STD_SearchString(s, "bins"), nullptr);
  EXPECT_EQ(STD_SearchString(s, ""), s);
  EXPECT_EQ(STD_SearchString("", ""), nullptr);
  EXPECT_EQ(STD_CompareString("abc", "abc"), 0);
  EXPECT_LT(STD_CompareString("\x80", "\x01"), 0);  // signed bytes
  EXPECT_EQ(STD_CompareString("abd", "abc"), 1);
  EXPECT_GT(STD_CompareNString("\x80", "\x01", 1), 0);  // unsigned bytes
  EXPECT_EQ(STD_CompareNString("a\0x", "a\0y", 2), 0);
  EXPECT_NE(STD_CompareNString("a\0x", "a\0y", 3), 0);  // past the terminators
  EXPECT_EQ(STD_CompareLString("rom", "rom", 3), 0);
  // With n used up and no difference found, the result is a's next character, so a longer a does
  // not compare equal.
  EXPECT_EQ(STD_CompareLString("rom:", "rom", 3), ':');  // a goes on
  EXPECT_EQ(STD_CompareLString("rob", "rom", 3), 'b' - 'm');
  EXPECT_EQ(STD_CompareLString("rom", "romx", 3), 0);    // n used up where a ends
  EXPECT_EQ(STD_CompareLString("\xF0", "\x10", 5), 0xF0 - 0x10);
}

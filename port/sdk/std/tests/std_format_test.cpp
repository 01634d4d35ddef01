/*
 * Checks the formatter and the scanner against fixed texts, covering the places where their
 * handling of flags, precision, scan sets and return values is easiest to get wrong. Fmt wraps the
 * formatter for the table of cases; the scanner is called directly and its stored values are
 * compared after each call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "std/std_printf.h"
#include "std/std_scanf.h"

// Also checks the returned length against the text, so a result must fit in 255 characters and
// hold no zero byte.
static std::string Fmt(const char *fmt, ...) {
  char buf[256];
  va_list a;
  va_start(a, fmt);
  int n = STD_TVSNPrintf(buf, sizeof buf, fmt, a);
  va_end(a);
  EXPECT_EQ(n, (int)strlen(buf));
  return buf;
}

TEST(StdPrintf, Conversions) {
  struct {
    std::string got, want;
  } cases[] = {
      {Fmt("%05d", -42), "-0042"},
      {Fmt("%-5d|", 42), "42   |"},
      {Fmt("%.0d|", 0), "|"},
      {Fmt("%d", 0), "0"},
      {Fmt("%p", (void *)0), "00000000"},
      {Fmt("%p", (void *)0x1234), "0x00001234"},
      {Fmt("% +d", 5), "+5"},
      {Fmt("% d", 5), " 5"},
      {Fmt("%+d", 5), "%+d"},
      {Fmt("%5%d", 7), "%57"},
      {Fmt("%%|%q"), "%|%q"},
      {Fmt("%8.3d", 7), "     007"},
      {Fmt("%08.3d", 7), "     007"},
      {Fmt("%-08d|", 7), "7       |"},
      {Fmt("%x %X %o %u", 255u, 255u, 8u, 4000000000u), "ff FF 10 4000000000"},
      {Fmt("%hhd %hd %hhu %hx", 300, 70000, 300, 0x12345), "44 4464 44 2345"},
      {Fmt("%lld %llx", -5000000000LL, 0x123456789ULL), "-5000000000 123456789"},
      {Fmt("%*d|%-*d|", 4, 1, -3, 2), "   1|2  |"},
      {Fmt("%.*d", -1, 3), "3"},
      {Fmt("%c%3c%-3c|%03c", 'a', 'b', 'c', 'd'), "a  bc  |00d"},
      {Fmt("%.2c", 'z'), "%.2c"},
      {Fmt("%s|%.2s|%5s|%-5s|", "abc", "abc", "ab", "ab"), "abc|ab|   ab|ab   |"},
      {Fmt("\x82%d", 1), "\x82%d"},  // a Shift-JIS lead byte takes the next byte along
      {Fmt("% 05d", 3), " 0003"},
      {Fmt("%+5d", 3), "%+5d"},
  };
  for (auto &c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(StdPrintf, TruncationAndLength) {
  char buf[8];
  memset(buf, 'x', sizeof buf);
  // Five bytes take four digits and the terminator, while the result counts all six; the 'x' at
  // index 5 shows that nothing was written past the size.
  EXPECT_EQ(STD_TSNPrintf(buf, 5, "%d", 123456), 6);
  EXPECT_STREQ(buf, "1234");
  EXPECT_EQ(buf[5], 'x');
  memset(buf, 'x', sizeof buf);
  // Size 0 writes nothing, not even a terminator; size 1 below writes just that.
  EXPECT_EQ(STD_TSNPrintf(buf, 0, "abc"), 3);
  EXPECT_EQ(buf[0], 'x');
  EXPECT_EQ(STD_TSNPrintf(buf, 1, "abc"), 3);
  EXPECT_EQ(buf[0], 0);
  int n = -1;
  short h = -1;
  long long ll = -1;
  signed char hh = 9;
  // %n stores 2 after "ab"; %hn and %lln store 4 after "cd", since storing adds no text.
  EXPECT_EQ(STD_TSPrintf(buf, "ab%ncd%hn%lln%hhn", &n, &h, &ll, &hh), 4);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(ll, 4);
  EXPECT_EQ(hh, 9);  // %hhn stores nothing
}

TEST(StdScanf, Conversions) {
  int a = 0, b = 0;
  // %n stores the offset 2 but is not counted, so the result is 1.
  EXPECT_EQ(STD_TSScanf("12ab", "%d%n", &a, &b), 1);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 2);
  unsigned x = 0;
  char rest[8] = {};
  // 'G' is no hex digit: it ends the number and is left for %s.
  EXPECT_EQ(STD_TSScanf("1G", "%x%s", &x, rest), 2);
  EXPECT_EQ(x, 1u);
  EXPECT_STREQ(rest, "G");
  char set[8];
  memset(set, 'x', sizeof set);
  EXPECT_EQ(STD_TSScanf("abcd", "%[a-c]", set), 1);
  EXPECT_STREQ(set, "abc");
  // -1 needs the input used up with nothing converted; the 'x' below is still unread, so that call
  // returns 0.
  EXPECT_EQ(STD_TSScanf("", "%d", &a), -1);
  EXPECT_EQ(STD_TSScanf("   ", "%d", &a), -1);
  EXPECT_EQ(STD_TSScanf("x", "%d", &a), 0);
  // Signs, bases and widths.
  int i1 = 0, i2 = 0, i3 = 0, d1 = 0;
  // 0x1f is 31, negated; 017 is octal, 1 * 8 + 7 = 15; %3d takes three digits of 12345.
  EXPECT_EQ(STD_TSScanf(" -0x1f 017 +-9 12345", "%i %i %i %3d", &i1, &i2, &i3, &d1), 4);
  EXPECT_EQ(i1, -31);
  EXPECT_EQ(i2, 15);
  EXPECT_EQ(i3, -9);
  EXPECT_EQ(d1, 123);
  signed char hh = 0;
  short h = 0;
  long long ll = 0;
  // 300 does not fit in 8 bits and keeps 300 - 256 = 44.
  EXPECT_EQ(STD_TSScanf("300 -2 99999999999", "%hhd %hd %lld", &hh, &h, &ll), 3);
  EXPECT_EQ(hh, 44);
  EXPECT_EQ(h, -2);
  EXPECT_EQ(ll, 99999999999LL);
  // Literals, %%, suppression and Shift-JIS in the format.
  int y = 0, m = 0;
  // %*d reads "09" without storing or counting it, so m gets 100.
  EXPECT_EQ(STD_TSScanf("2010-09 100%!", "%d-%*d%d%%!", &y, &m), 2);
  EXPECT_EQ(m, 100);
  EXPECT_EQ(STD_TSScanf("2010-09 100!", "%d-%*d%d%%", &y, &m), 2);  // %% unmatched: stops
  EXPECT_EQ(STD_TSScanf("2010-09", "%d-%d", &y, &m), 2);
  EXPECT_EQ(m, 9);
  EXPECT_EQ(STD_TSScanf("\x82\xA0:5", "\x82\xA0:%d", &a), 1);
  EXPECT_EQ(a, 5);
  // Only the second byte differs, which still fails the literal.
  EXPECT_EQ(STD_TSScanf("\x82\xA1:5", "\x82\xA0:%d", &a), 0);
  // %c without a terminator unless cut short; scan sets.
  char c4[5] = "wxyz";
  // One character and no terminator, so "xyz" stays behind it.
  EXPECT_EQ(STD_TSScanf("ab", "%c", c4), 1);
  EXPECT_STREQ(c4, "axyz");
  // The input ends after two of three characters, so a terminator follows at index 2.
  EXPECT_EQ(STD_TSScanf("ab", "%3c", c4), 1);
  EXPECT_STREQ(c4, "ab");
  char s1[8], s2[8];
  // The first set holds ']', 'a' and '-', so it stops at '^'; the second reads on to the blank.
  EXPECT_EQ(STD_TSScanf("]-a^b z", "%[]a-]%[^ ]", s1, s2), 2);
  EXPECT_STREQ(s1, "]-a");
  EXPECT_STREQ(s2, "^b");
  EXPECT_EQ(STD_TSScanf("c-a", "%[c-a]", s1), 1);  // a falling range: three members
  EXPECT_STREQ(s1, "c-a");
  EXPECT_EQ(STD_TSScanf("abc", "%s %s", s1, s2), 2);  // %s counts even when it reads nothing
  EXPECT_EQ(STD_TSScanf("abc", "%q", s1), 0);
}

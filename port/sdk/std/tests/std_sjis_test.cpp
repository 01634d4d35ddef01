/*
 * Checks the Shift-JIS byte classes and both conversions, first on chosen characters, then over
 * the whole forward table. The two helpers convert without a fallback, so an unmappable character
 * ends the text there and the result code tells why; fallbacks, counting and short destinations
 * are tested on the library calls directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "std/std_sjis.h"

// dl goes in as the capacity and comes back as the units written, which sets the length of the
// returned text. Inputs must stay within 64 units.
static std::u16string ToUnicode(const std::string &s, int *result = nullptr) {
  u16 out[64];
  int dl = 64, sl = (int)s.size();
  int r = STD_ConvertStringSjisToUnicode(out, &dl, s.data(), &sl, nullptr);
  if (result) *result = r;
  return std::u16string((const char16_t *)out, dl);
}

static std::string ToSjis(const std::u16string &u, int *result = nullptr) {
  char out[64];
  int dl = 64, sl = (int)u.size();
  int r = STD_ConvertStringUnicodeToSjis(out, &dl, (const u16 *)u.data(), &sl, nullptr);
  if (result) *result = r;
  return std::string(out, dl);
}

TEST(StdSjis, ByteClasses) {
  EXPECT_TRUE(STD_IsSjisLeadByte(0x81));
  EXPECT_TRUE(STD_IsSjisLeadByte(0xFC));
  // 0xA0 falls between the two lead ranges, 0x81-0x9F and 0xE0-0xFC.
  EXPECT_FALSE(STD_IsSjisLeadByte(0xA0));
  EXPECT_FALSE(STD_IsSjisTrailByte(0x7F));
  EXPECT_TRUE(STD_IsSjisTrailByte(0x40));
  EXPECT_TRUE(STD_IsSjisCharacter("\x82\x9F"));
  // The byte after the lead is the terminator, which is no trail byte.
  EXPECT_FALSE(STD_IsSjisCharacter("\x82"));
}

TEST(StdSjis, KnownCharactersAndDuplicateChoices) {
  EXPECT_EQ(ToUnicode("\x82\x9F"), u"\u3041");
  // A byte from 0xA1 to 0xDF is moved by 0xFEC0: 0xB1 becomes U+FF71.
  EXPECT_EQ(ToUnicode("A\xB1z"), u"A\uFF71z");
  // 0xE0BC - 0xE000 is 188, one full row, so this is the first code of row F1.
  EXPECT_EQ(ToSjis(u"\uE0BC"), "\xF1\x40");
  EXPECT_EQ(ToSjis(u"\uE03E\uE03F"), "\xF0\x7E\xF0\x80");  // the trail skips 0x7F
  // U+FFE2 and U+00AC both expect 81 CA, so not every code point survives the way there and back.
  struct {
    char16_t u;
    const char *sjis;
  } dup[] = {{u'\u2170', "\xFA\x40"}, {u'\u2160', "\x87\x54"}, {u'\uFFE2', "\x81\xCA"}, {u'\u2235', "\x81\xE6"},
             {u'\u2252', "\x81\xE0"}, {u'\u00A2', "\x81\x91"}, {u'\u00A3', "\x81\x92"}, {u'\u00AC', "\x81\xCA"},
             {u'\u7E8A', "\xFA\x5C"}};
  for (auto &d : dup) EXPECT_EQ(ToSjis(std::u16string(1, d.u)), d.sjis) << std::hex << (int)d.u;
}

TEST(StdSjis, UnmappableNullAndFallback) {
  int r = -1;
  // 0x80 is neither a one-byte code nor a lead byte; the 'a' before it is kept.
  EXPECT_EQ(ToUnicode("a\x80z", &r), u"a");
  EXPECT_EQ(r, STD_RESULT_CONVERSION_FAILED);
  EXPECT_EQ(ToUnicode("a\x82", &r), u"a");  // lead byte at the end of the source
  EXPECT_EQ(r, STD_RESULT_CONVERSION_FAILED);
  // The user-defined rows end at 0xE000 + 10 * 188 - 1, which is U+E757.
  EXPECT_EQ(ToSjis(u"\uE800", &r), "");  // private use beyond the user-defined rows
  EXPECT_EQ(r, STD_RESULT_CONVERSION_FAILED);
  int dl = 4;
  EXPECT_EQ(STD_ConvertStringSjisToUnicode(nullptr, &dl, nullptr, nullptr, nullptr), STD_RESULT_INVALID_PARAM);

  // A fallback that writes '?' and skips the byte.
  auto q = [](u16 *dst, int *dstLen, const char *, int *srcLen) -> int {
    EXPECT_EQ(*dstLen, 4);
    dst[0] = '?';
    *dstLen = 1;
    *srcLen = 1;
    return 0;
  };
  u16 out[8];
  // A negative length reads up to the terminator and comes back as the 3 bytes used.
  int ol = 8, sl = -1;
  EXPECT_EQ(STD_ConvertStringSjisToUnicode(out, &ol, "a\x80z", &sl, q), 0);
  EXPECT_EQ(std::u16string((const char16_t *)out, ol), u"a?z");
  EXPECT_EQ(sl, 3);
  // A nonzero fallback result ends the conversion and is returned unchanged; ol is 1 because 'a'
  // was already written.
  auto stop = [](u16 *, int *, const char *, int *) -> int { return 7; };
  ol = 8;
  EXPECT_EQ(STD_ConvertStringSjisToUnicode(out, &ol, "a\x80z", nullptr, stop), 7);
  EXPECT_EQ(ol, 1);

  // Counting only, and a destination too short for a two-byte code.
  int n = -1;
  // A null destination with a negative capacity counts without limit: one byte for 'a' and two for
  // U+3041.
  EXPECT_EQ(STD_ConvertStringUnicodeToSjis(nullptr, &n, (const u16 *)u"a\u3041", nullptr, nullptr), 0);
  EXPECT_EQ(n, 3);
  char two[2];
  int tl = 2, ul = -1;
  // After 'a' one byte is left, too little for the two-byte code. It is not split: the call
  // succeeds with one unit used.
  EXPECT_EQ(STD_ConvertStringUnicodeToSjis(two, &tl, (const u16 *)u"a\u3041", &ul, nullptr), 0);
  EXPECT_EQ(tl, 1);
  EXPECT_EQ(ul, 1);
}

// Every code point of the forward table converts back to a code that maps
// to the same code point.
TEST(StdSjis, EveryForwardEntryRoundTrips) {
  int entries = 0;
  for (int row = 0; row < STD_SJIS_LEAD_ROWS; ++row) {
    for (int t = 0; t < STD_SJIS_TRAIL_COUNT; ++t) {
      u16 u = sjis2unicode_array[row][t];
      if (!u) continue;
      ++entries;
      int r;
      // back may differ from the code at this row and trail when several codes share a code point,
      // so the code points are compared, not the bytes.
      std::string back = ToSjis(std::u16string(1, (char16_t)u), &r);
      ASSERT_EQ(r, 0) << std::hex << u;
      ASSERT_EQ(back.size(), 2u) << std::hex << u;
      ASSERT_EQ(ToUnicode(back), std::u16string(1, (char16_t)u)) << std::hex << u;
    }
  }
  // Keeps an empty or mostly empty table from passing with hardly anything checked.
  EXPECT_GT(entries, 9000);
  // Starts at 1 because a zero byte ends the conversion.
  for (int b = 1; b < 0x7F; ++b) EXPECT_EQ(ToSjis(ToUnicode(std::string(1, (char)b))), std::string(1, (char)b));
  for (int b = 0xA1; b <= 0xDF; ++b) EXPECT_EQ(ToSjis(ToUnicode(std::string(1, (char)b))), std::string(1, (char)b));
}

// The heap String over the kit's formatting tables: capacity checks that
// leave the destination alone, formatting in every mode and digit set,
// reading digits back, packed trainer names, static, and the bare arrays.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "e_test.h"
#include "testsupport/capture.h"
#include "e/font.h"
#include "e/math_util.h"
#include "e/string_util.h"
#include "ekit.h"

using namespace QZ_NS;
using Codes = std::vector<u16>;

namespace e_string_test {

// Checks 16-bit code strings that carry a length, a capacity and a closing end code, both on the
// heap and as plain arrays. Most tests build their strings with Make, run an operation, then
// compare what Text reads back with codes spelled out by D or listed by hand. Refusals are checked
// twice: the exact stderr text, caught between CaptureStderr and CapturedStderr, and the
// destination's codes afterwards. Pack builds the input for the packed names, and the static test
// replays the random draws itself to work out its expected codes.
class Strings : public etest::HeapTest {
 protected:
  // The capacity counts the end code, so capacity 4 takes three codes of text; a longer text is
  // cut short, with a message for each code refused.
  String *Make(u32 capacity, const Codes &text = {}) {
    String *s = String_New(capacity, 0);
    for (u16 c : text) String_AddChar(s, c);
    return s;
  }
};

// Looks for the end code at index length before copying, so each comparison made through it also
// checks that length and terminator agree.
Codes Text(const String *s) {
  const u16 *c = String_cstr(s);
  EXPECT_EQ(c[s->length], CHAR_END);
  return Codes(c, c + s->length);
}

// Digits in set 0 or 1.
Codes D(const std::string &digits, u32 set = 0) {
  // Digits are consecutive codes from the set's zero, so '7' is that zero plus 7. The overflow
  // code '?' is the same in both sets.
  Codes out;
  for (char ch : digits)
    out.push_back(ch == ' ' ? (u16)(set ? CHAR_BLANK_SET1 : CHAR_BLANK_SET0)
                  : ch == '-' ? (u16)(set ? CHAR_MINUS_SET1 : CHAR_MINUS_SET0)
                  : ch == '?' ? (u16)CHAR_DIGIT_OVERFLOW
                              : (u16)((set ? CHAR_DIGIT0_SET1 : CHAR_DIGIT0_SET0) + (ch - '0')));
  return out;
}

TEST_F(Strings, ABlockOfTwoCodesAPlusTenAndALiveTagUntilDeleted) {
  const u32 before = HeapExp_FndGetTotalFreeSize(0);
  String *s = String_New(1, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->capacity, 1);
  EXPECT_EQ(s->tag, STRING_TAG_LIVE);
  EXPECT_EQ(String_cstr(s)[0], CHAR_END);
  // One code of two bytes plus ten makes 12. The check is a lower bound because the heap may take
  // more than was asked for.
  EXPECT_GE(before - HeapExp_FndGetTotalFreeSize(0), 12u);
  CaptureStderr();
  String_AddChar(s, 5);  // capacity 1 holds only the end code
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: string: add: no room\n");
  EXPECT_EQ(s->length, 0);
  String_Delete(s);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), before);
  EXPECT_EQ(String_New(0x200000, 0), nullptr);  // no room: null
  CaptureStderr();
  String_SetEmpty(nullptr);
  // A local String with the freed tag exercises the tag check without touching memory that was
  // given back.
  String t{4, 0, STRING_TAG_FREED};
  String_SetEmpty(&t);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: string: null string\nqzport: vaz: string: not a live string\n");
}

TEST_F(Strings, FormatsInEveryModeAndSet) {
  struct Case {
    s64 value;
    u32 digits, mode, set;
    Codes expect;
  };
  // The sign comes on top of the digit count and goes before the padding: -5 in two digits is "-
  // 5". A value too large keeps its low digits: 12345 in three has 123 for its top digit, which
  // becomes the overflow code, then 45.
  const Case cases[] = {
      {7, 3, FORMAT_LEFT, 0, D("7")},
      {7, 3, FORMAT_SPACES, 0, D("  7")},
      {7, 3, FORMAT_ZEROES, 0, D("007")},
      {7, 3, FORMAT_LEFT, 1, D("7", 1)},
      {7, 3, FORMAT_SPACES, 1, D("  7", 1)},
      {7, 3, FORMAT_ZEROES, 1, D("007", 1)},
      {0, 4, FORMAT_LEFT, 0, D("0")},
      {0, 4, FORMAT_SPACES, 1, D("   0", 1)},
      {-5, 2, FORMAT_SPACES, 0, D("- 5")},
      {-5, 2, FORMAT_ZEROES, 1, D("-05", 1)},
      {12345, 3, FORMAT_LEFT, 0, D("?45")},
      {1020, 4, FORMAT_LEFT, 0, D("1020")},
      {-2147483648LL, 10, FORMAT_LEFT, 0, D("-2147483648")},
      {4294967295LL, 10, FORMAT_LEFT, 0, D("4294967295")},  // as the 32-bit value -1, for 64-bit below
  };
  for (const Case &c : cases) {
    // The longest row is a minus and ten digits; with the end code that is exactly 12.
    String *s = Make(12);
    if (c.value == 4294967295LL) {
      String16_FormatUnsignedLongLong(s, (u64)c.value, c.digits, c.mode, c.set);
    } else {
      String16_FormatInteger(s, (s32)c.value, c.digits, c.mode, c.set);
    }
    EXPECT_EQ(Text(s), c.expect) << c.value << " n " << c.digits << " mode " << c.mode << " set " << c.set;
    String_Delete(s);
  }
  // The 64-bit form: twenty digits, and its own set-1 blank.
  String *s = Make(21);
  // The largest 64-bit value has twenty digits, which with the end code fill the capacity of 21.
  String16_FormatUnsignedLongLong(s, 18446744073709551615ull, 20, FORMAT_LEFT, 0);
  EXPECT_EQ(Text(s), D("18446744073709551615"));
  // Formatting replaces the old text: none of the twenty digits may remain.
  String16_FormatUnsignedLongLong(s, 42, 4, FORMAT_SPACES, 1);
  Codes wide = D("42", 1);
  wide.insert(wide.begin(), 2, (u16)CHAR_BLANK_SET1_WIDE);
  EXPECT_EQ(Text(s), wide);
}

TEST_F(Strings, FormattingWithoutRoomOrPowerOfTenChangesNothing) {
  // Both strings start with a 9, so a clear or a partial write before the refusal would show.
  String *two = Make(2, {9});
  String *big = Make(30, {9});
  CaptureStderr();
  String16_FormatInteger(two, -5, 1, FORMAT_LEFT, 0);  // sign, digit and end need 3
  // Room is judged by the digits asked for, not those written: two digits and the end need 3,
  // though a left-aligned 5 would take less.
  String16_FormatUnsignedLongLong(two, 5, 2, FORMAT_LEFT, 0);
  // The 32-bit form accepts 1 to 10 digits and the 64-bit form up to 20, so 11, 0 and 21 are
  // refused even with room for 30 codes.
  String16_FormatInteger(big, 5, 11, FORMAT_LEFT, 0);
  String16_FormatInteger(big, 5, 0, FORMAT_LEFT, 0);
  String16_FormatUnsignedLongLong(big, 5, 21, FORMAT_LEFT, 0);
  const std::string room = "qzport: vaz: string: format: no room\n";
  const std::string power = "qzport: vaz: string: format: digit count past the power table\n";
  EXPECT_EQ(CapturedStderr(), room + room + power + power + power);
  EXPECT_EQ(Text(two), Codes{9});
  EXPECT_EQ(Text(big), Codes{9});
  String16_FormatInteger(two, 5, 1, FORMAT_LEFT, 0);
  EXPECT_EQ(Text(two), D("5"));
}

TEST_F(Strings, ReadsDigitsOfEitherSetBackFromTheLast) {
  struct Case {
    Codes text;
    s64 value;
    BOOL flag;
  };
  // Reading starts at the last code: the set 1 digit gives 3, then the letter ends the reading and
  // clears the flag, so the leading 1 never counts.
  const Codes letter = {(u16)(CHAR_DIGIT0_SET0 + 1), 0x12B, (u16)(CHAR_DIGIT0_SET1 + 3)};
  const Case cases[] = {
      {D("123"), 123, TRUE},
      {D("123", 1), 123, TRUE},
      {letter, 3, FALSE},
      {D("-12"), 12, FALSE},
      {D("999999999999999999"), 999999999999999999LL, TRUE},
      {D("1234567890123456789"), 0, 7},  // 19 codes: the flag stays as it was
      {{}, 0, TRUE},
  };
  for (const Case &c : cases) {
    String *s = Make(24, c.text);
    // 7 is neither TRUE nor FALSE, so a flag that was never written can be told from one that was.
    BOOL flag = 7;
    EXPECT_EQ(String_atoi(s, &flag), c.value) << c.text.size();
    EXPECT_EQ(flag, c.flag) << c.text.size();
    String_Delete(s);
  }
}

TEST_F(Strings, CopyCatAndCompareRefuseWhatDoesntFit) {
  String *a = Make(4, {1, 2, 3});
  String *b = Make(8, {1, 2, 3});
  String *small = Make(3, {7});
  EXPECT_EQ(String_Compare(a, b), 0u);  // capacities differ
  String *d = String_Dup(b, 0);
  // The copy is sized to the text, three codes and the end, not to the source's capacity of 8.
  EXPECT_EQ(d->capacity, 4);
  EXPECT_EQ(Text(d), (Codes{1, 2, 3}));
  CaptureStderr();
  String_Copy(small, a);  // length 3 needs capacity 4
  String_Cat(small, a);
  // Three codes, one more and the end need 5, one past the capacity of a.
  String_Cat(a, small);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: string: copy: no room\nqzport: vaz: string: cat: no room\n"
                              "qzport: vaz: string: cat: no room\n");
  EXPECT_EQ(Text(small), Codes{7});
  String_Cat(b, small);
  EXPECT_EQ(Text(b), (Codes{1, 2, 3, 7}));
  EXPECT_EQ(String_Compare(a, b), 1u);
  String_Cat(b, small);
  String_Cat(b, small);
  String_Cat(b, small);  // 7 codes fill capacity 8
  EXPECT_EQ(b->length, 7);
  // String_SetEmpty returns its argument, so this copies the emptied a, which now fits and clears
  // small.
  String_Copy(small, String_SetEmpty(a));
  EXPECT_EQ(Text(small), Codes{});
  String *u = Make(4, {0x145, 0x15E, 0x15F});
  // Index 3 is the end code and must survive. Lower case lies 0x1A above upper case: 0x145 becomes
  // 0x12B and 0x15E becomes 0x144, while 0x15F is just past the range.
  for (u32 i = 0; i < 4; i++) String_UpperCharN(u, i);
  EXPECT_EQ(Text(u), (Codes{0x12B, 0x144, 0x15F}));
}

TEST_F(Strings, LinesSplitAtBreaks) {
  const u16 br = CHAR_LINE_BREAK;
  String *src = Make(10, {1, 2, br, br, 3});
  String *line = Make(10, {9});
  EXPECT_EQ(String_CountLines(src), 3u);
  // Two breaks in a row enclose an empty line, and a line number past the last gives an empty
  // string instead of keeping the old text.
  const Codes expect[] = {{1, 2}, {}, {3}, {}};
  for (u32 n = 0; n < 4; n++) {
    String_GetLineN(line, src, n);
    EXPECT_EQ(Text(line), expect[n]) << n;
  }
  String *one = Make(4, {4, 5});
  EXPECT_EQ(String_CountLines(String_SetEmpty(line)), 1u);
  String_GetLineN(line, one, 0);
  EXPECT_EQ(Text(line), (Codes{4, 5}));
}

TEST_F(Strings, ArraysCopyInAndOutWithinTheCapacity) {
  String *s = Make(4);
  const u16 longer[] = {1, 2, 3, 4, 5, CHAR_END};
  CaptureStderr();
  CopyU16ArrayToString(s, longer);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: string: copy: array longer than the string\n");
  EXPECT_EQ(Text(s), (Codes{1, 2, 3}));
  const u16 fits[] = {6, 7, 8, CHAR_END};
  CopyU16ArrayToString(s, fits);
  EXPECT_EQ(Text(s), (Codes{6, 7, 8}));
  // N codes: the length stops at the first end code, else the last becomes one.
  const u16 withEnd[] = {1, CHAR_END, 3, 4};
  CopyU16ArrayToStringN(s, withEnd, 4);
  EXPECT_EQ(Text(s), Codes{1});
  // The count equals the capacity and no end code is among the first four, so the 4 gives up its
  // place to one.
  CopyU16ArrayToStringN(s, longer, 4);
  EXPECT_EQ(Text(s), (Codes{1, 2, 3}));
  CopyU16ArrayToStringN(s, longer, 0);
  EXPECT_EQ(Text(s), Codes{});
  CaptureStderr();
  // The array has only four codes, so the count must be refused before anything is read.
  CopyU16ArrayToStringN(s, fits, 5);
  u16 out[4] = {9, 9, 9, 9};
  CopyU16ArrayToString(s, fits);
  CopyStringToU16Array(s, out, 3);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: string: copy: count past the capacity\n"
                              "qzport: vaz: string: copy: array too short\n");
  EXPECT_EQ(out[0], 9);
  CopyStringToU16Array(s, out, 4);
  EXPECT_EQ(Codes(out, out + 4), (Codes{6, 7, 8, CHAR_END}));
}

// Packs 9-bit codes into the low 15 bits of words after 0xF100.
Codes Pack(const Codes &codes) {
  Codes out = {(u16)CHAR_TRAINER_NAME};
  u32 bits = 0, have = 0;
  for (u16 c : codes) {
    // Each code goes in above the bits still waiting. After two codes 18 bits are held: one word
    // leaves with the first code and the low 6 bits of the second, and 3 bits stay.
    bits |= (u32)c << have, have += 9;
    while (have >= 15) out.push_back((u16)(bits & 0x7FFF)), bits >>= 15, have -= 15;
  }
  if (have) out.push_back((u16)bits);
  return out;
}

TEST_F(Strings, PackedTrainerNamesUnpackUpToTheEndTheRoomAndTheSource) {
  Codes ten;
  // The remainder keeps each code below 0x1F0, so none can be mistaken for the 0x1FF that ends a
  // packed name.
  for (u16 i = 0; i < 10; i++) ten.push_back((u16)((0x12B + 37 * i) % 0x1F0));
  struct Case {
    const char *what;
    Codes source;
    u32 capacity;
    Codes expect;
    bool reported;
  };
  Codes tenEnded = ten;
  tenEnded.push_back(0x1FF);
  Codes endFirst = {0x1FF, 0x12B};
  // Ten codes without an end are 90 bits, exactly six words, so only the source's length can stop
  // the unpacking. In the last row the 9, four codes and the end fill capacity 6, and what was
  // unpacked before the room ran out stays.
  const Case cases[] = {
      {"ten codes and the end", Pack(tenEnded), 16, ten, false},
      {"the end first", Pack(endFirst), 16, {}, false},
      {"no end: the source's words", Pack(ten), 16, ten, false},
      {"room for four", Pack(tenEnded), 6, Codes{9, ten[0], ten[1], ten[2], ten[3]}, true},
  };
  for (const Case &c : cases) {
    String *src = Make(16, c.source);
    String *dest = Make(c.capacity, c.reported ? Codes{9} : Codes{});
    ASSERT_TRUE(String_IsTrainerName(src));
    CaptureStderr();
    String_Cat_HandleTrainerName(dest, src);
    EXPECT_EQ(CapturedStderr(), c.reported ? "qzport: vaz: string: trainer name: no room\n" : "") << c.what;
    EXPECT_EQ(Text(dest), c.expect) << c.what;
  }
  // A plain source is appended as it is.
  String *plain = Make(4, {1, 2});
  String *dest = Make(8, {3});
  EXPECT_FALSE(String_IsTrainerName(Make(4)));
  String_Cat_HandleTrainerName(dest, plain);
  EXPECT_EQ(Text(dest), (Codes{3, 1, 2}));
}

TEST_F(Strings, StaticReplacesDrawnCodesByTheFirstGlyphNoWiderThanThem) {
  const std::string path = ekit::ArchivePath(ekit::kFontArchive);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
  FontWork_Init();
  FontID_Alloc(0, 0);
  // Codes past the font draw the substitute: all three static glyphs are
  // that wide, so the first is taken.
  const u32 staticWidth = FontID_GetGlyphWidth(0, 0x01AF);
  Codes text;
  for (u16 c = 1; c <= 16; c++) text.push_back(c);
  text.push_back((u16)CHAR_BLANK_SET1_WIDE);
  text.push_back(8);
  String *s = Make(24, text);
  String_RadioAddStatic(s, 0);
  EXPECT_EQ(Text(s), text);
  // Seeded after the call with chance 0, so both generators start level whether or not that call
  // drew numbers.
  SetMTRNGSeed(99);
  std::mt19937 draws(99);
  String_RadioAddStatic(s, 60);
  Codes expect = text;
  // The loop stops one short because the last code is never replaced.
  for (size_t i = 0; i + 1 < text.size(); i++) {
    // The wide blank is skipped before drawing; a draw here would put the replay out of step for
    // every later code.
    if (text[i] == CHAR_BLANK_SET1_WIDE) continue;
    // The remainder runs from 0 to 100, so a chance of 60 replaces 60 values in 101. The draw is
    // spent even when the glyph then proves too narrow.
    const bool drawn = (draws() >> 8) % 101 < 60;
    if (drawn && FontID_GetGlyphWidth(0, text[i]) >= staticWidth) expect[i] = 0x01AF;
  }
  EXPECT_EQ(Text(s), expect);
  // Makes sure this seed replaced something, as otherwise the comparison above would prove
  // nothing.
  EXPECT_NE(expect, text);
}

TEST_F(Strings, BareArrays) {
  const u16 a[] = {1, 2, 3, CHAR_END, 7};
  const u16 b[] = {1, 2, 4, CHAR_END};
  u16 out[8];
  EXPECT_EQ(CopyU16StringArray(out, a), out + 3);
  EXPECT_EQ(Codes(out, out + 4), (Codes{1, 2, 3, CHAR_END}));
  // The counted copy runs on past the end code, so the 7 behind it arrives too, and it returns the
  // place after the last code written.
  EXPECT_EQ(CopyU16StringArrayN(out, a, 5), out + 5);
  EXPECT_EQ(out[4], 7);
  EXPECT_EQ(StringLength(a), 3u);
  EXPECT_EQ(StringNotEqual(a, out), 0u);
  EXPECT_EQ(StringNotEqual(a, b), 1u);
  EXPECT_EQ(StringNotEqualN(a, b, 1), 0u);
  // The arrays first differ at index 2, and a count of 2 already reports it: the count is the last
  // index compared.
  EXPECT_EQ(StringNotEqualN(a, b, 2), 1u);
  EXPECT_EQ(StringNotEqualN(a, out, 7), 0u);  // stops at the shared end code
  // StringFill returns the place after its last code, so the two fills join up: two 5s, then three
  // end codes.
  EXPECT_EQ(StringFillEOS(StringFill(out, 5, 2), 3), out + 5);
  EXPECT_EQ(Codes(out, out + 5), (Codes{5, 5, CHAR_END, CHAR_END, CHAR_END}));
  struct Case {
    u32 value, mode, digits;
    Codes expect;
  };
  const Case cases[] = {
      {7, FORMAT_LEFT, 3, D("7")},
      {7, FORMAT_SPACES, 3, D("  7")},
      {7, FORMAT_ZEROES, 3, D("007")},
      {12345, FORMAT_LEFT, 3, D("?45")},
      {4294967295u, FORMAT_LEFT, 10, D("4294967295")},
  };
  for (const Case &c : cases) {
    u16 buf[12];
    const u16 *end = ConvertUIntToDecimalString(buf, c.value, c.mode, c.digits);
    EXPECT_EQ(*end, CHAR_END);
    EXPECT_EQ(Codes((const u16 *)buf, end), c.expect) << c.value << " mode " << c.mode;
  }
  u16 untouched[2] = {9, 9};
  CaptureStderr();
  // A refused conversion returns the start of the buffer and writes nothing, not even an end code.
  EXPECT_EQ(ConvertUIntToDecimalString(untouched, 5, FORMAT_LEFT, 11), untouched);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: string: convert: digit count past the power table\n");
  EXPECT_EQ(untouched[0], 9);
}

} // namespace e_string_test

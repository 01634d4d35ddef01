// Heap strings: capacities 1 and 10 through every way of filling them,
// number formatting in both character sets, parsing, lines, the counted
// copy's exception, packed trainer names and freed strings.
#include <vector>

#include "base/qz_sanitize.h"
#include "testsupport/capture.h"

#include "f/string.h"
#include "system_fixture.h"

using namespace QZ_NS;
using ftest::SystemTest;

namespace f_string_test {

// Exercises heap strings of 16-bit codes against a few rules: a capacity counts the 0xFFFF end
// mark, so n leaves room for n - 1 codes, and an operation that lacks room either cuts or refuses.
// The fixture sets up the heaps, Of builds a string code by code and Codes copies the stored codes
// out for comparison. Packed is the inverse of the name unpacking, so the last test feeds the
// library words built here.
class Strings : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
  }
  static std::vector<u16> Codes(const String *s) { return std::vector<u16>(s->data, s->data + s->size); }
  // A code past capacity - 1 is dropped by the append without a sign, so a longer list needs a
  // larger capacity passed in.
  static String *Of(std::initializer_list<u16> codes, u32 capacity = 32) {
    String *s = String_Init(capacity, 0);
    for (u16 c : codes) String_AppendChar(s, c);
    return s;
  }
};

TEST_F(Strings, CapacityOneHoldsNothingAndTenHoldsNine) {
  String *one = String_Init(1, 0);
  String_AppendChar(one, 5);
  EXPECT_EQ(String_Length(one), 0u);
  String *ten = String_Init(10, 0);
  for (u16 c = 1; c <= 10; c++) String_AppendChar(ten, c);
  EXPECT_EQ(String_Length(ten), 9u);
  EXPECT_EQ(ten->data[9], 0xFFFF);
  const u16 eleven[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFFFF};
  String_CopyChars(ten, eleven);
  EXPECT_EQ(String_Length(ten), 9u);
  // Both sources have capacity 32 and hold all their codes, so only the destination's capacity of
  // 10 decides the results below.
  String *nine = Of({1, 2, 3, 4, 5, 6, 7, 8, 9}), *tenCodes = Of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  String *dst = String_Init(10, 0);
  String_Copy(dst, nine);
  EXPECT_EQ(String_Length(dst), 9u);
  String_Copy(dst, tenCodes);  // refused: unchanged
  EXPECT_EQ(String_Length(dst), 9u);
  String_Clear(dst);
  String_Concat(dst, nine);
  EXPECT_EQ(String_Length(dst), 9u);
  String_Concat(dst, Of({1}));
  EXPECT_EQ(String_Length(dst), 9u);
}

TEST_F(Strings, NumbersInBothCharacterSets) {
  // Digit d is code 162 + d in set 0 and 289 + d in set 1. A minus sign comes on top of the digit
  // count, so -5 in two digits gives three codes. For 12345 in three digits the leading place
  // would hold 123, which is no single digit and prints 226, then 4 and 5 follow.
  struct Case {
    s32 value;
    u32 digits, padding, charset;
    std::vector<u16> codes;
  } cases[] = {
      {7, 3, PADDING_ZEROES, 0, {162, 162, 169}},
      {7, 3, PADDING_SPACES, 0, {1, 1, 169}},
      {7, 3, PADDING_SPACES, 1, {482, 482, 296}},
      {7, 3, PADDING_NONE, 0, {169}},
      {0, 3, PADDING_NONE, 0, {162}},
      {12345, 3, PADDING_NONE, 0, {226, 166, 167}},
      {-5, 2, PADDING_ZEROES, 0, {241, 162, 167}},
      {-5, 2, PADDING_ZEROES, 1, {446, 289, 294}},
      {INT32_MIN, 10, PADDING_NONE, 0, {241, 164, 163, 166, 169, 166, 170, 165, 168, 166, 170}},
  };
  String *s = String_Init(16, 0);
  for (const Case &c : cases) {
    String_FormatInt(s, c.value, c.digits, c.padding, c.charset);
    EXPECT_EQ(Codes(s), c.codes) << c.value << " " << c.digits;
  }
  // The 9 put in first tells a refusal, which keeps it, from a result that was cleared.
  String *three = Of({9}, 3);
  String_FormatInt(three, -5, 2, PADDING_ZEROES, 0);  // 2 + 1 is not below 3
  EXPECT_EQ(Codes(three), std::vector<u16>{9});
  // The 64-bit formatter pads set 1 with 478, where the 32-bit one uses 482.
  String_FormatU64(s, 7, 3, PADDING_SPACES, 1);
  EXPECT_EQ(Codes(s), (std::vector<u16>{478, 478, 296}));
  String *wide = String_Init(32, 0);
  String_FormatU64(wide, 18446744073709551615ull, 20, PADDING_NONE, 0);
  EXPECT_EQ(wide->size, 20u);
  EXPECT_EQ(wide->data[0], 163);
  String_FormatU64(s, 1, 20, PADDING_NONE, 0);  // 20 digits need a capacity above 20
  EXPECT_EQ(Codes(s), (std::vector<u16>{478, 478, 296}));
}

// Digits of both sets mix: 290 is 1 and 164 is 2, giving 12. A bad code stops the reading but
// keeps the value so far, so 300 in front still leaves 12 with ok 0.
TEST_F(Strings, ParsingReadsFromTheEnd) {
  struct Case {
    std::vector<u16> codes;
    s64 value;
    s32 ok;
  } cases[] = {
      {{163, 164, 300}, 0, 0},  // the letter is read first
      {{300, 163, 164}, 12, 0},
      {{290, 164}, 12, 1},
      {{}, 0, 1},
      {std::vector<u16>(19, 163), 0, 0},
  };
  for (const Case &c : cases) {
    String *s = String_Init(32, 0);
    for (u16 code : c.codes) String_AppendChar(s, code);
    // Neither valid result, so a flag left unwritten fails the check.
    s32 ok = 7;
    EXPECT_EQ(String_AtoI(s, &ok), c.value);
    EXPECT_EQ(ok, c.ok);
  }
}

TEST_F(Strings, LinesComparesAndTheCountedCopy) {
  EXPECT_EQ(String_NumLines(Of({})), 1u);
  // Two breaks make three lines, the last one empty.
  String *text = Of({1, 0xE000, 2, 3, 0xE000});
  EXPECT_EQ(String_NumLines(text), 3u);
  String *line = String_Init(8, 0);
  String_CopyLineNum(line, text, 1);
  EXPECT_EQ(Codes(line), (std::vector<u16>{2, 3}));
  String_CopyLineNum(line, text, 5);
  EXPECT_EQ(String_Length(line), 0u);
  EXPECT_EQ(String_Compare(Of({1, 2}), Of({1, 2, 3})), 1u);
  EXPECT_EQ(String_Compare(Of({1, 2}), Of({1, 2})), 0u);
  // There is no end mark here: the counted copy puts its own over the last code, so the 6 is lost
  // while the size still counts three.
  const u16 codes[] = {4, 5, 6};
  String_CopyNumChars(line, codes, 3);
  EXPECT_EQ(line->size, 3u);
  EXPECT_EQ(line->data[2], 0xFFFF);
  String *up = Of({325, 350, 5});
  // Index 3 is past the last code and must change nothing.
  for (u32 i = 0; i < 4; i++) String_UpperChar(up, i);
  EXPECT_EQ(Codes(up), (std::vector<u16>{299, 324, 5}));
}

// Packs 9-bit codes into 15-bit words after the 0xF100 mark.
String *Packed(const std::vector<u16> &codes) {
  // One slot for the mark, the bits rounded up to whole words, and a spare zero word: 8 codes are
  // 72 bits, so 1 + 5 + 1 = 7. Bits fill from the lowest up, so the second code has six bits in
  // the first word and three in the next.
  std::vector<u16> words(1 + (codes.size() * 9 + 14) / 15 + 1, 0);
  u32 bit = 0;
  for (u16 c : codes)
    for (u32 b = 0; b < 9; b++, bit++)
      if (c >> b & 1) words[1 + bit / 15] |= (u16)(1 << (bit % 15));
  String *s = String_Init((u32)words.size() + 1, 0);
  String_AppendChar(s, 0xF100);
  for (size_t i = 1; i < words.size(); i++) String_AppendChar(s, words[i]);
  return s;
}

TEST_F(Strings, PackedTrainerNamesUnpackWithinTheCapacity) {
  const std::vector<u16> name = {300, 301, 302, 303, 304, 305, 306};
  std::vector<u16> ended = name;
  // Nine set bits end the name and are not copied out.
  ended.push_back(0x1FF);
  String *packed = Packed(ended);
  EXPECT_TRUE(String_IsTrainerName(packed));
  String *dst = String_Init(16, 0);
  String_ConcatTrainerName(dst, packed);
  EXPECT_EQ(Codes(dst), name);
  String *small = String_Init(4, 0);
  String_ConcatTrainerName(small, packed);
  EXPECT_EQ(Codes(small), (std::vector<u16>{300, 301, 302}));
  EXPECT_EQ(small->data[3], 0xFFFF);
  // A freed destination is reported and nothing is written.
  String_Free(small);
  QzOpen(small, &small->data[1]);  // read as the freed record leaves it
  EXPECT_EQ(small->integrity, (u32)STRING_FREED);
  const u16 before = small->data[0];
  String_ConcatTrainerName(small, packed);
  EXPECT_EQ(small->data[0], before);
  // The check is that a null destination returns at all.
  String_ConcatTrainerName(nullptr, packed);
}

} // namespace f_string_test

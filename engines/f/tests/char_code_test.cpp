// Code arrays, number digits, control-code accessors, string lists and the
// ASCII helpers, by the cases their rules turn on.
#include <vector>

#include "f/char_code.h"
#include "f/message_bank.h"
#include "text_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;
using ftest::TextTest;

namespace f_char_code_test {

// These tests run small code arrays, number conversions, control codes, string lists and ASCII
// text through the library and compare results with hand-worked values. Most arrays end in the
// code E, and the expected arrays include it, so a missing end code fails the comparison. Several
// checks build on earlier calls in the same test: buffers are reused, and the fixture's assert
// count goes up with each refused call, so reordering lines changes what later checks expect.
// Objects made on the heap are released at the end of their test.
class CharCodes : public TextTest {};

// TOO_BIG is what the conversion writes when the leading place holds more than 9: 1234 in three
// digits leaves 12 for the first place, so the result is TOO_BIG, 3, 4.
constexpr u16 D0 = fkit::kDigitCode0, SP = 0x0001, TOO_BIG = 0x00E2, E = 0xFFFF;

TEST_F(CharCodes, NumbersInEachPaddingMode) {
  struct Case {
    u32 value, mode, digits;
    std::vector<u16> want;
  } cases[] = {
      {5, PADDING_ZEROES, 3, {D0, D0, D0 + 5, E}},
      {5, PADDING_SPACES, 3, {SP, SP, D0 + 5, E}},
      {5, PADDING_NONE, 3, {D0 + 5, E}},
      {0, PADDING_NONE, 3, {D0, E}},
      {0, PADDING_SPACES, 2, {SP, D0, E}},
      {1234, PADDING_ZEROES, 3, {TOO_BIG, D0 + 3, D0 + 4, E}},
      {4294967295u, PADDING_NONE, 10, {D0 + 4, D0 + 2, D0 + 9, D0 + 4, D0 + 9, D0 + 6, D0 + 7, D0 + 2, D0 + 9, D0 + 5, E}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " mode " << c.mode << " digits " << c.digits);
    std::vector<u16> buf(16, 0x1234);
    u16 *end = CharCode_FromInt(buf.data(), c.value, c.mode, c.digits);
    // The returned pointer stands on the end code, not past it, hence the minus 1: three padded
    // digits give a distance of 3.
    EXPECT_EQ(end - buf.data(), (ptrdiff_t)c.want.size() - 1);
    EXPECT_EQ(std::vector<u16>(buf.begin(), buf.begin() + c.want.size()), c.want);
  }
}

TEST_F(CharCodes, ComparesCopiesAndFills) {
  const u16 a[] = {1, 2, 3, 4, 5, 6, 7, 8, E}, b[] = {1, 2, 3, 4, 5, 6, 7, 9, E}, shortA[] = {1, 2, E};
  EXPECT_EQ(CharCode_Compare(a, a), 0u);
  EXPECT_EQ(CharCode_Compare(a, b), 1u);
  EXPECT_EQ(CharCode_Compare(shortA, a), 1u);
  EXPECT_EQ(CharCode_CompareNumChars(a, b, 6), 0u);  // seven codes match
  EXPECT_EQ(CharCode_CompareNumChars(a, b, 7), 1u);  // the eighth differs
  EXPECT_EQ(CharCode_CompareNumChars(a, a, 8), 0u);  // all, the end code included
  // The count of 20 is far beyond the three-element array, so the comparison has to stop at the
  // shared end code.
  EXPECT_EQ(CharCode_CompareNumChars(shortA, shortA, 20), 0u);
  EXPECT_EQ(CharCode_CompareNumChars(b, a, 0), 0u);
  EXPECT_EQ(CharCode_Length(a), 8u);
  u16 buf[12];
  EXPECT_EQ(CharCode_Copy(buf, shortA), buf + 2);
  EXPECT_EQ(buf[2], E);
  buf[3] = 0x55;
  EXPECT_EQ(CharCode_FillWith(buf, 7, 3), buf + 3);
  EXPECT_EQ(buf[2], 7u);
  EXPECT_EQ(buf[3], 0x55u);  // nothing added after a fill
  CharCode_FillWithEOS(buf, 12);
  EXPECT_EQ(buf[11], E);
}

TEST_F(CharCodes, ControlCodesAndTheirChecks) {
  // After 0xFFFE come the type, the parameter count and the parameters. The first array has two, 3
  // and 4, so skipping it moves 3 + 2 = 5 elements, to the 'x'.
  const u16 colour[] = {0xFFFE, 0xFF00, 2, 3, 4, 'x'}, slot[] = {0xFFFE, 0x0501, 1, 7}, plain[] = {'a'};
  EXPECT_EQ(CharCode_SkipFormatArg(colour), colour + 5);
  EXPECT_EQ(CharCode_FormatArgType(colour), 0xFF00u);
  EXPECT_FALSE(CharCode_IsFormatArg(colour));
  EXPECT_TRUE(CharCode_IsFormatArg(slot));
  EXPECT_EQ(CharCode_FormatArgParam(colour, 1), 4u);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(CharCode_SkipFormatArg(plain), plain);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(CharCode_FormatArgParam(slot, 1), 0u);  // past its one parameter
  EXPECT_EQ(gAsserts, 2u);
}

TEST_F(CharCodes, StringListsFillInOrderAndRefuseAThird) {
  StringList *list = StringList_New(2, 0);
  ASSERT_NE(list, nullptr);
  String *label = Of(Codes("YES"));
  StringList *first = StringList_AddFromString(list, label, 0xFFFFFFFE);
  ASSERT_EQ(first, &list[0]);
  EXPECT_EQ(first->index, -2);
  EXPECT_NE(first->text, label);  // a copy on the list's heap
  EXPECT_EQ(Codes(first->text), Codes("YES"));
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, 414, 0);
  StringList *second = StringList_AddFromMessageBank(list, loader, 2, 0xFFFFFFEF);
  ASSERT_EQ(second, &list[1]);
  EXPECT_EQ(second->index, 0xFFFFFFEF);  // below the negative range: kept as it is
  EXPECT_EQ(Codes(second->text), Codes("MONTH2"));
  EXPECT_EQ(StringList_AddFromString(list, label, 3), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  StringList *shared = StringList_New(1, 0);
  // Unlike adding from a string, adding from an entry stores the same text pointer. The first list
  // must therefore outlive this one, and only one of them may free the text.
  EXPECT_EQ(StringList_AddFromEntry(shared, first)->text, first->text);
  Heap_Free(shared);  // its text belongs to the first list
  StringList_Free(list);
  MessageLoader_Free(loader);
  String_Free(label);
}

TEST_F(CharCodes, AsciiHelpers) {
  EXPECT_EQ(Ascii_ConvertToInt("-12"), -12);
  EXPECT_EQ(Ascii_ConvertToInt("+12"), 12);
  // One character that is no digit makes the whole result -1, not the 1 read before it.
  EXPECT_EQ(Ascii_ConvertToInt("1x2"), -1);
  EXPECT_EQ(Ascii_ConvertToInt("307"), 307);
  const char *text = "ab\r\ncd\r\n";
  char line[8];
  const char *next = Ascii_CopyToTerminator(text, line, '\r');
  EXPECT_STREQ(line, "ab");
  // The returned pointer skips two characters, the '\r' at index 2 and the '\n' at 3, so the next
  // call starts on "cd".
  EXPECT_EQ(next, text + 4);
  next = Ascii_CopyToTerminator(next, line, '\r');
  EXPECT_STREQ(line, "cd");
  std::string endless(300, 'z');
  char big[300];
  EXPECT_EQ(Ascii_CopyToTerminator(endless.c_str(), big, '\n'), nullptr);
  char field[16];
  Ascii_SetResourceName(field, "abc");
  // The field starts uninitialised, so the zeros after the name must come from the call itself.
  EXPECT_EQ(field[2], 'c');
  EXPECT_EQ(field[3], 0);
  EXPECT_EQ(field[15], 0);
  EXPECT_TRUE(IsFullWidthChar(0x0120));
  EXPECT_FALSE(IsFullWidthChar(0x0121));
}

}  // namespace f_char_code_test

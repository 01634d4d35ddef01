// The name entry's input data: which names can be typed, the character
// cycle of the conversion table, the word lookup and the form copies, and
// indices past a table that answer "not found".
#include <gtest/gtest.h>

#include <vector>

#include "kit_name_entry.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/name_input_data.h"

namespace name_input_data_test {

using m2test::M2Test;
using namespace QZ_NS;
using m2kit::Form;
using m2kit::kNameEmpty;
using m2kit::kNameEom;

class NameInputDataTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    SystemInit();
    QJLAppInit();
    UseKitArchive("a/1/2/0");
    static const char *paths[NAME_INPUT_ARC + 1];
    for (u32 i = 0; i <= NAME_INPUT_ARC; i++) paths[i] = "a/0/0/0";
    paths[NAME_INPUT_ARC] = "a/1/2/0";
    QJL_ArcSysInit(paths, NAME_INPUT_ARC + 1);
  }
  // Keyboards 0-3 hold 'a'-'d' (one key each), keyboard 4 'z'; the
  // conversion table the given groups; word table 0 the given rows.
  void WriteArchive(const std::vector<m2kit::NameForm> &groups, const std::vector<m2kit::NameWordRow> &rows) {
    std::vector<romfix::Bytes> m(9);
    for (u16 i = 0; i < 4; i++) m[i] = m2kit::NameKeyboard(1, 1, {(u16)('a' + i)});
    m[4] = m2kit::NameKeyboard(1, 1, {'z'});
    m[5] = m2kit::NameWordTable(rows);
    m[6] = m[7] = m2kit::NameWordTable({});
    m[8] = m2kit::NameConvTable(groups);
    ASSERT_TRUE(romfix::WriteFile("a/1/2/0", romfix::Varc(m)));
  }
};

TEST_F(NameInputDataTest, ANameIsValidWhenEveryCharacterIsOnATypingKeyboardOrAVariant) {
  WriteArchive({Form({'v', 'w'})}, {});
  struct Case {
    std::vector<u16> name;
    bool valid;
  } cases[] = {
      {{}, true},
      {{'a', 'b', 'c', 'd'}, true},
      {{'z'}, false},            // keyboard 4 only
      {{'a', 'z'}, false},
      {{'w', 'v', 'a'}, true},   // variants only
  };
  for (const Case &c : cases) {
    std::vector<u16> name = c.name;
    name.push_back(kNameEom);
    EXPECT_EQ(NameInputData_IsNameValid(name.data(), 0), c.valid) << name.size() - 1 << " characters";
  }
}

TEST_F(NameInputDataTest, TheCycleKeyTurnsACharacterIntoItsNextVariant) {
  WriteArchive({Form({'p'}), Form({'a', 'b'}), Form({'x', 'y', 'z'})}, {});
  NameInputConvTable *t = NameInputData_LoadConvTable(0);
  struct Case {
    u16 in;
    BOOL found;
    u16 out;
  } cases[] = {{'p', TRUE, 'p'}, {'a', TRUE, 'b'}, {'b', TRUE, 'a'}, {'x', TRUE, 'y'},
               {'y', TRUE, 'z'}, {'z', TRUE, 'x'}, {'q', FALSE, 0},  {kNameEmpty, FALSE, 0}};
  for (const Case &c : cases) {
    u16 out = 0;
    EXPECT_EQ(NameInputConvTable_GetNext(t, c.in, &out), c.found) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
  NameInputData_FreeConvTable(t);
}

TEST_F(NameInputDataTest, TheLookupMatchesFormZeroWhereTheTextEndsOrAfterThreeCharacters) {
  WriteArchive({}, {{{Form({'k', 'y', 'a'}), Form({'1'}), Form({}), Form({})}},
                    {{Form({'k'}), Form({'2', '3'}), Form({}), Form({'r'})}},
                    {{Form({'s', 'h'}), Form({}), Form({'4'}), Form({})}}});
  NameInputWordTable *t = NameInputData_LoadWordTable(0, 0);
  struct Case {
    std::vector<u16> text;
    u16 row;
  } cases[] = {
      {{'k', 'y', 'a', kNameEom}, 0},
      {{'k', 'y', 'a', 'o', kNameEom}, 0},  // the text may go on past three
      {{'k', kNameEom}, 1},
      {{'k', 'x', kNameEom}, NAME_INPUT_NONE},
      {{'k', 'y', kNameEom}, NAME_INPUT_NONE},
      {{'s', 'h', kNameEom}, 2},
      {{'s', 'h', 'i', kNameEom}, NAME_INPUT_NONE},
      {{kNameEom}, NAME_INPUT_NONE},
  };
  for (const Case &c : cases) EXPECT_EQ(NameInputWordTable_Find(t, c.text.data()), c.row) << c.text.size() - 1;

  u16 out[4];
  u32 length = 99;
  NameInputWordTable_GetForm0(t, 0, out, 4, &length);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(out[2], 'a');
  EXPECT_EQ(out[3], kNameEom);
  EXPECT_TRUE(NameInputWordTable_GetForm1(t, 1, out, 4, &length));
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(out[1], '3');
  EXPECT_EQ(out[3], kNameEom);
  // An all-blank form is empty; the blanks are still copied.
  EXPECT_FALSE(NameInputWordTable_GetForm1(t, 2, out, 4, &length));
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(out[0], kNameEmpty);
  EXPECT_TRUE(NameInputWordTable_GetForm2(t, 2, out, 4, &length));
  EXPECT_TRUE(NameInputWordTable_GetForm3(t, 1, out, 4, &length));
  EXPECT_EQ(out[0], 'r');
  // A row past the count answers "not found" with an empty, terminated copy.
  out[0] = 'Q';
  EXPECT_FALSE(NameInputWordTable_GetForm3(t, 3, out, 4, &length));
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(out[0], kNameEom);
  NameInputData_FreeWordTable(t);
}

TEST_F(NameInputDataTest, AKeyboardPastTheFifthAndKeysPastAKeyboardAreNotFound) {
  WriteArchive({}, {});
  NameInputKeyboards *k = NameInputData_LoadKeyboards(0);
  EXPECT_EQ(NameInputKeyboard_GetChar(NameInputData_GetKeyboard(k, 4), 0, 0), 'z');
  EXPECT_EQ(NameInputData_GetKeyboard(k, 5), nullptr);
  EXPECT_EQ(NameInputKeyboard_GetChar(NameInputData_GetKeyboard(k, 0), 1, 0), kNameEmpty);
  EXPECT_EQ(NameInputKeyboard_GetChar(NameInputData_GetKeyboard(k, 0), 0, 1), kNameEmpty);
  // Column and row are 16-bit: 65536 is column 0.
  EXPECT_EQ(NameInputKeyboard_GetChar(NameInputData_GetKeyboard(k, 0), 0x10000, 0), 'a');
  NameInputData_FreeKeyboards(k);
}

}  // namespace name_input_data_test

// The name entry's keyboard: its tables held to their members, the alpha
// layout's moves into and out of its bottom row, and what each layout puts
// where.
#include <gtest/gtest.h>

#include <vector>

#include "kit_name_entry.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/name_entry_keyboard.h"
#include "m2/name_input_data.h"

namespace name_entry_keyboard_test {

using m2test::M2Test;
using namespace QZ_NS;

class NameEntryKeyboard : public M2Test {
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
};

TEST_F(NameEntryKeyboard, AKeyboardClaimingMoreThanItsMemberIsEmpty) {
  std::vector<romfix::Bytes> input(9);
  // 13 x 6 claimed, 8 characters (20 bytes) held.
  input[0] = m2kit::NameKeyboard(13, 6, std::vector<u16>(8, 'A'));
  input[1] = m2kit::NameKeyboard(2, 1, {'x', 'y'});
  input[2] = {1};
  ASSERT_TRUE(romfix::WriteFile("a/1/2/0", romfix::Varc(input)));
  NameInputKeyboards *k = NameInputData_LoadKeyboards(0);
  const NameInputKeyboard *bad = NameInputData_GetKeyboard(k, 0);
  EXPECT_EQ(NameInputKeyboard_GetWidth(bad), 0);
  EXPECT_EQ(NameInputKeyboard_GetHeight(bad), 0);
  EXPECT_EQ(NameInputKeyboard_GetChar(bad, 12, 5), NAME_INPUT_EMPTY);
  const NameInputKeyboard *good = NameInputData_GetKeyboard(k, 1);
  EXPECT_EQ(NameInputKeyboard_GetChar(good, 1, 0), 'y');
  EXPECT_EQ(NameInputKeyboard_GetChar(good, 2, 0), NAME_INPUT_EMPTY);
  EXPECT_EQ(NameInputKeyboard_GetWidth(NameInputData_GetKeyboard(k, 2)), 0);
  EXPECT_EQ(NameInputData_GetKeyboard(k, 5), nullptr);
  // A layout over the empty table finds its keys but no characters.
  KeyLayout l{};
  KeyLayout_Init(&l, 0, bad);
  u16 c = 0;
  EXPECT_EQ(KeyLayout_GetChar(&l, {12, 4}, &c), KEY_KIND_CHAR);
  EXPECT_EQ(c, NAME_INPUT_EMPTY);
  NameInputData_FreeKeyboards(k);
}

TEST_F(NameEntryKeyboard, TheAlphaBottomRowIsReachedAndLeftByItsMemory) {
  NameInputKeyboards *k = NameInputData_LoadKeyboards(0);
  KeyLayout l{};
  KeyLayout_Init(&l, 0, NameInputData_GetKeyboard(k, 0));
  const struct {
    KeyPos from, step, to;
  } moves[] = {
      {{7, 4}, {0, 1}, {4, 5}},    // column 7 down to delete
      {{4, 5}, {0, -1}, {7, 4}},   // and back to the column it came from
      {{7, 0}, {0, -1}, {4, 5}},   // up from the top row wraps to delete
      {{11, 4}, {0, 1}, {5, 5}},   // OK
      {{5, 4}, {0, 1}, {3, 5}},    // the fourth switch key
      {{5, 5}, {1, 0}, {0, 5}},    // the bottom row wraps in its six keys
      {{12, 2}, {1, 0}, {0, 2}},
  };
  for (const auto &m : moves) {
    KeyPos p = m.from;
    KeyLayout_Move(&l, &p, m.step);
    EXPECT_EQ(p.column, m.to.column) << m.from.column << "," << m.from.row;
    EXPECT_EQ(p.row, m.to.row) << m.from.column << "," << m.from.row;
  }
  KeyPos ok{};
  ASSERT_TRUE(KeyLayout_FindKind(&l, KEY_KIND_OK, &ok));
  EXPECT_EQ(ok.column, 5);
  EXPECT_EQ(ok.row, 5);
  // The kana layout: delete ends the top row, the space the bottom one.
  KeyLayout_Init(&l, KEYBOARD_TYPE_KANA, NameInputData_GetKeyboard(k, 3));
  u16 c = 0;
  EXPECT_EQ(KeyLayout_GetChar(&l, {10, 0}, &c), KEY_KIND_DELETE);
  EXPECT_EQ(KeyLayout_GetChar(&l, {4, 3}, &c), KEY_KIND_SPACE);
  EXPECT_EQ(c, 32);
  EXPECT_EQ(KeyLayout_GetChar(&l, {0, 2}, &c), KEY_KIND_PAGE);
  EXPECT_EQ(KeyLayout_GetChar(&l, {1, 2}, &c), KEY_KIND_CHAR);
  EXPECT_EQ(c, NameInputKeyboard_GetChar(NameInputData_GetKeyboard(k, 3), 0, 2));
  EXPECT_EQ(NameEntry_GetLayoutIndex(3, 1, 0), 4u);
  NameInputData_FreeKeyboards(k);
}

}  // namespace name_entry_keyboard_test

// The list menu cursor: its character from the game data printed at once in
// its colours, the default ones, and a cursor the heap can't give.
#include <vector>

#include "ekit.h"
#include "gfx_fixture.h"
#include "e/font.h"
#include "e/list_menu_cursor.h"
#include "e/string_util.h"

using namespace QZ_NS;

namespace e_list_menu_cursor_test {

// Adds a 4 by 2 tile window and font 0 to the text window fixture; the font comes from kHeap, the
// heap the second test runs dry.
class Cursor : public etest::TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeWindow(0, 0, 4, 2, 0, 0);
    FontWork_Init();
    FontID_Alloc(0, kHeap);
  }
};

TEST_F(Cursor, ItDrawsItsCharacterInItsColours) {
  ListMenuCursor *cursor = ListMenuCursorNew(kHeap);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->color, 66063u) << "letter 1, shadow 2, background 15";
  EXPECT_EQ(String_cstr(cursor->text)[0], ekit::kCursorChar);
  ListMenuCursorSetColor(cursor, 15 << 16 | 1 << 8 | 2);
  ListMenuUpdateCursorObj(cursor, &window_, 8, 0);
  // Indexed by the glyph's pixel value: 0 stays 0, 1 takes the letter colour 15, 2 the shadow 1
  // and 3 the background 2, as packed into the colour set above.
  const u8 colour[4] = {0, 15, 1, 2};
  for (u32 y = 0; y < 16; y++)
    for (u32 x = 0; x < 8; x++) {
      const u32 v = ekit::KitGlyphPixel(0, ekit::kCursorChar - 1u, x, y);
      ASSERT_EQ(Pixel(8 + x, y), colour[v]) << x << "," << y;
    }
  EXPECT_EQ(Pixel(0, 0), 0) << "nothing left of it";
  DestroyListMenuCursorObj(cursor);
}

TEST_F(Cursor, AnExhaustedHeapGivesNoCursor) {
  std::vector<void *> blocks;
  testing::internal::CaptureStderr();
  while (void *b = Heap_Alloc(kHeap, 16)) blocks.push_back(b);
  // Blocks of 16 can leave a remainder too small to hand out, so the failed call is held to this
  // figure and not to zero.
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  EXPECT_EQ(ListMenuCursorNew(kHeap), nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free);
  DestroyListMenuCursorObj(nullptr);
  testing::internal::GetCapturedStderr();
  for (void *b : blocks) Heap_Free(b);
}

} // namespace e_list_menu_cursor_test

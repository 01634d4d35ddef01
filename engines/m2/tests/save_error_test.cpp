// The save-error screen: one background with the message's tiles over the
// window, the sub screen in its backdrop colour.
#include <cstring>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "m2_test.h"
#include "m2_text.h"
#include "m2/font.h"
#include "m2/save_error.h"
#include "m2/text_rnd.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class SaveError : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    m2test::KitTextRenderer();
  }
};

// Colour of pixel (x, y) of the message area, in its own tiles.
u32 TextPixel(u32 x, u32 y) {
  const u8 *tiles = (const u8 *)G2_GetBG1CharPtr() + 32 * 32;
  u8 v = tiles[(y / 8) * 30 * 32 + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
  return x & 1 ? v >> 4 : v & 0xF;
}

TEST_F(SaveError, TheMessageLiesOnTheWindowAndTheScreenIsLit) {
  struct Case {
    u32 message;
    u32 width;  // pixels the text covers at least
  } cases[] = {{SAVE_ERROR_MSG_READ, 8}, {SAVE_ERROR_MSG_NO_RESPONSE, 30}, {SAVE_ERROR_MSG_WRITE, 8}};
  for (const Case &c : cases) {
    displaySavegameError(c.message);
    EXPECT_EQ(G2_GetBG1Control() & 0xFFBC, 1u << 2) << c.message;  // 16 colours, screen base 0, characters at 16 KB
    const u16 *cells = (const u16 *)G2_GetBG1ScrPtr();
    EXPECT_EQ(cells[4 * 32 + 1], 32);
    EXPECT_EQ(cells[4 * 32 + 30], 61);
    EXPECT_EQ(cells[19 * 32 + 30], 32 + 16 * 30 - 1);
    EXPECT_EQ(cells[3 * 32 + 1], 0);  // outside the message: the window's screen (none here)
    // The message in colour 4 with shadow 11 on colour 7; the rest of the area colour 7.
    u32 letters = 0;
    for (u32 y = 0; y < 16; y++)
      for (u32 x = 0; x < 240; x++) {
        u32 p = TextPixel(x, y);
        EXPECT_TRUE(p == 7 || p == 4 || p == 11) << x << "," << y << ": " << p;
        letters += p == 4 && x < 120;
      }
    EXPECT_GT(letters, c.width) << c.message;
    EXPECT_EQ(TextPixel(200, 100), 7u);
  }
}

} // namespace

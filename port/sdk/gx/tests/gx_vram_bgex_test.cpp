// The extended main BG: the set is recorded as given and every bank in it
// gets its control byte.
#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "testsupport/machine_fixture.h"

namespace {

class GxVramBGEx : public MachineMemoryTest {};

const u32 kCntOffset[9] = {0x240, 0x241, 0x242, 0x243, 0x244, 0x245, 0x246, 0x248, 0x249};
const GX_Bank kA = GX_VRAM_A, kB = GX_VRAM_B, kC = GX_VRAM_C, kD = GX_VRAM_D, kE = GX_VRAM_E, kF = GX_VRAM_F,
              kG = GX_VRAM_G, kH = GX_VRAM_H;

TEST_F(GxVramBGEx, RecordsTheGivenSetAndPlacesEveryBank) {
  const struct {
    const char *what;
    GX_Bank efg, abcd;
    GX_Bank lcdcBefore;
    u8 cnt[9];
    GX_Bank lcdcAfter;
  } cases[] = {
      {"E/F/G then A-D", kE | kF, kA | kC, 0, {0x89, 0, 0x91, 0, 0x81, 0x91}, 0},
      // A bank named in the other argument is still the set's, and placed by its letter.
      {"A named with E", kE | kA, kC, kA | kB, {0x89, 0x80, 0x91, 0, 0x81}, kB},
      {"G alone, then B and D", kG, kB | kD, kB | kG | kC, {0, 0x89, 0x80, 0x91, 0, 0, 0x81}, kC},
      // Sets the table refuses are recorded and leave LCDC, but write no control byte.
      {"four of A-D", kE, kA | kB | kC | kD, kA, {0, 0, 0, 0, 0}, 0},
      {"H among them", kE | kH, kA, kA, {}, 0},
      {"no E/F/G", 0, kA, kA, {}, 0},
  };
  for (const auto &c : cases) {
    SetUp();
    SCOPED_TRACE(c.what);
    if (c.lcdcBefore) GX_SetBankForLCDC(c.lcdcBefore);
    GX_SetBankForBGEx(c.efg, c.abcd);
    EXPECT_EQ(GX_GetBankForBG(), (c.efg | c.abcd) & GX_VRAM_ALL);
    EXPECT_EQ(GX_GetBankForLCDC(), c.lcdcAfter);
    for (u32 b = 0; b < 9; b++) {
      // A bank with no byte written keeps the one it had.
      const u8 want = c.cnt[b] ? c.cnt[b] : (c.lcdcBefore & (1u << b)) ? 0x80 : 0;
      EXPECT_EQ(s_ioreg9[kCntOffset[b]], want) << "bank " << b;
    }
  }
}

}  // namespace

// The monolith tools: the level bar's cells, the pulse and the flash of a
// panel and the colours they write, and the return button's blink.
#include <vector>

#include "m2_test.h"

#include "m2/text_rnd.h"
#include "m2/monolith.h"
#include "m2/monolith_tool.h"
#include "m2/palette_fade.h"

namespace monolith_tool_test {

using namespace QZ_NS;

// Splits each 16-bit cell in two: the top four bits must hold palette 1, the low ten are returned
// as the tile number. Bits 10 and 11 fall outside both, so a change there goes unnoticed. The
// check is an EXPECT, so a wrong palette is reported and the tiles are still compared.
std::vector<u16> Tiles(u32 l, u32 m) {
  u16 cells[MONOLITH_BAR_CELLS];
  MonolithTool_LevelBarCells(l, m, cells);
  std::vector<u16> tiles;
  for (u16 c : cells) {
    EXPECT_EQ(c >> 12, 1) << "every cell on palette 1";
    tiles.push_back(c & 0x3FF);
  }
  return tiles;
}

// Expands (count, tile) pairs into one tile per cell. The counts of a row must add up to the bar's
// 30 cells, as in 17 + 1 + 12, or the vectors differ in length.
std::vector<u16> Runs(std::initializer_list<std::pair<u32, u16>> runs) {
  std::vector<u16> v;
  for (auto [n, tile] : runs) v.insert(v.end(), n, tile);
  return v;
}

// The bar is 30 cells of 8 pixels, 240 in all. Tile 1 is a cell full of Morvane, tile 9 one
// without, and tile 9 - n holds n Morvane pixels. So 239 pixels make 29 full cells and 7 over,
// which is tile 2, and a single pixel is tile 8.
TEST(MonolithLevelBar, TheMorvaneShareFillsFromTheLeftAndALunvaneLevelKeepsAPixel) {
  struct Case {
    // l is the Lunvane level and m the Morvane one, in the order the tool takes them.
    u32 l, m;
    std::vector<u16> want;
  } cases[] = {
      {0, 0, Runs({{15, 1}, {15, 9}})},               // equal: halves of 120
      {7, 7, Runs({{15, 1}, {15, 9}})},
      {1, 1000, Runs({{29, 1}, {1, 2}})},             // 239 pixels: the Lunvane level keeps one
      {1000, 1, Runs({{1, 8}, {29, 9}})},             // 1 pixel of Morvane
      {5, 0, Runs({{30, 9}})},                        // no Morvane share at all
      {0, 5, Runs({{30, 1}})},
      {100, 140, Runs({{17, 1}, {1, 9 - 4}, {12, 9}})},  // Lunvane 100: Morvane 140 = 17 cells and 4
      {999, 999, Runs({{15, 1}, {15, 9}})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "levels " << c.l << " and " << c.m);
    EXPECT_EQ(Tiles(c.l, c.m), c.want);
  }
}

class MonolithPanels : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_TextRndInit(0);  // the texts print
    fade_ = PaletteFade_Create(7);
    for (u32 b = 0; b < MONOLITH_FADE_BUFFERS; b++) PaletteFade_AllocBuffer(fade_, b, MONOLITH_FADE_BUFFER_SIZE, 7);
    // Panel 1's colours 50-52 are 0, their targets 66-68 white; panel 3's
    // 18-20 white, their targets 34-36 black.
    u16 *sub = PaletteFade_GetUnfadedBuffer(fade_, 1);
    u16 *obj = PaletteFade_GetUnfadedBuffer(fade_, 3);
    // Each target colour sits 16 entries after its base colour. The two panels blend in opposite
    // directions, so a mix-up of base and target shows in either.
    for (u32 i = 0; i < 3; i++) sub[50 + i] = 0, sub[66 + i] = 0x7FFF, obj[18 + i] = 0x7FFF, obj[34 + i] = 0;
    work_.fade = fade_;
    common_.work = &work_;
    MonolithTool_InitPanels(&common_);
  }
  void TearDown() override {
    // The buffers are released through the fade, so they have to go before it does.
    for (u32 b = 0; b < MONOLITH_FADE_BUFFERS; b++) PaletteFade_FreeBuffer(fade_, b);
    PaletteFade_Free(fade_);
    M2Test::TearDown();
  }
  // The panel number doubles as the fade buffer number here; i counts from the panel's first
  // blended colour.
  u16 Shown(u32 panel, u32 i) {
    return PaletteFade_GetFadedBuffer(fade_, panel)[MonolithTool_GetPanelColorPos(panel) + i];
  }
  PaletteFade *fade_ = nullptr;
  MonolithWork work_{};
  MonolithCommon common_{};
};

TEST_F(MonolithPanels, APulseRisesTo4224TurnsAt4096AndBouncesOffTheFloorAt256) {
  MonolithTool_SetPanelPulse(&common_, TRUE, 1);
  std::vector<u32> levels;
  // The level moves by 128 a frame, so 70 frames cover the rise, the turn at the top and the
  // bounce at the bottom.
  for (int f = 0; f < 70; f++) {
    MonolithTool_UpdatePanel(&common_, 1);
    levels.push_back(common_.panels[1].level);
  }
  EXPECT_EQ(levels[0], 128u);
  EXPECT_EQ(levels[32], 4224u);
  EXPECT_EQ(levels[33], 4096u) << "4352 turns back to 4096";
  EXPECT_EQ(levels[34], 3968u);
  EXPECT_EQ(levels[64], 128u);
  EXPECT_EQ(levels[65], 256u) << "0 turns back to 256";
  EXPECT_EQ(levels[66], 384u);
  // Level 4096 is 16 sixteenths: the target colours exactly; 2048 half way.
  MonolithTool_SetPanelPulse(&common_, TRUE, 1);
  // Setting the pulse again restarts the level from 0, so 32 steps of 128 land on 4096.
  for (int f = 0; f < 32; f++) MonolithTool_UpdatePanel(&common_, 1);
  EXPECT_EQ(common_.panels[1].level, 4096u);
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(Shown(1, i), 0x7FFF);
  MonolithTool_SetPanelPulse(&common_, TRUE, 1);
  for (int f = 0; f < 16; f++) MonolithTool_UpdatePanel(&common_, 1);
  // After 16 steps the level is 2048, or 8 sixteenths: 31 * 8 / 16 is 15.5, cut to 15 in each
  // channel.
  EXPECT_EQ(Shown(1, 0), 15 | 15 << 5 | 15 << 10);
  MonolithTool_SetPanelPulse(&common_, FALSE, 1);
  EXPECT_EQ(MonolithTool_GetPanelMode(&common_, 1), (u32)MONOLITH_PANEL_OFF);
  EXPECT_EQ(Shown(1, 0), 0) << "switching off puts the base colours back";
}

TEST_F(MonolithPanels, AFlashShowsTargetBaseTargetForFourFramesEachAndEnds) {
  MonolithTool_SetPanelPulse(&common_, TRUE, 3);
  // Ten pulse steps leave the panel part way through a blend, so the flash has to override a level
  // that is not 0.
  for (int f = 0; f < 10; f++) MonolithTool_UpdatePanel(&common_, 3);
  MonolithTool_FlashPanel(&common_, 3);
  std::vector<u16> shown;
  std::vector<u32> modes;
  for (int f = 0; f < 14; f++) {
    MonolithTool_UpdatePanel(&common_, 3);
    shown.push_back(Shown(3, 1));
    modes.push_back(MonolithTool_GetPanelMode(&common_, 3));
  }
  const std::vector<u16> want = {0, 0, 0, 0, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0, 0, 0, 0, 0x7FFF, 0x7FFF};
  EXPECT_EQ(shown, want) << "panel 3 blends white toward black";
  for (int f = 0; f < 12; f++) EXPECT_EQ(modes[f], (u32)MONOLITH_PANEL_FLASH) << f;
  EXPECT_EQ(modes[12], (u32)MONOLITH_PANEL_OFF) << "the second return to the base ends the flash";
}

TEST(MonolithReturnButton, APressBlinksOnOffOnOffForFiveFramesEachAndEndsAfter16) {
  MonolithReturnButton b{};
  MonolithTool_UpdateReturnButton(&b);
  EXPECT_EQ(b.counter, 0) << "an idle button does nothing";
  MonolithTool_PressReturnButton(&b);
  std::vector<int> blinking;
  // One update more than the 16 the blink lasts, to show that the counter stays put afterwards.
  for (int f = 0; f < 17; f++) {
    MonolithTool_UpdateReturnButton(&b);
    blinking.push_back(MonolithTool_IsReturnButtonBlinking(&b));
  }
  for (int f = 0; f < 15; f++) EXPECT_TRUE(blinking[f]) << f;
  EXPECT_FALSE(blinking[15]);
  EXPECT_EQ(b.counter, 16) << "it stops counting once it ends";
  EXPECT_EQ(b.palette, 1) << "four flips from 1";
}

} // namespace monolith_tool_test

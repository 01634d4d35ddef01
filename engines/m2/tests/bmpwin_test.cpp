// Bitmap windows on the background layers: their characters, tile maps and
// frames in the layer's buffer and VRAM; and the text speed.
#include <cstring>

#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "m2/ovl.h"
#include "host/speed.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/services.h"
#include "m2/text_print.h"
#include "m2/text_speed.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Fixture that brings up the background system and the window allocator on a fresh heap set, so
// that a test only has to create its layer and windows.
class Windows : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    BmpWin_InitAllocator(0);
  }
  // Undoes SetUp in reverse order: the window allocator goes before the background system it was
  // set up on.
  void TearDown() override {
    BmpWin_FreeAllocator();
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  // Both modes get a 32 x 32 map: a text entry takes two bytes (0x800), an affine one a single
  // byte (0x400). The 0x4000 bytes of characters hold 512 tiles at 16 colours or 256 at 256
  // colours, and with charBase 1 they start at byte 16384 of the engine's VRAM.
  static void Layer(u32 layer, u32 mode, u8 colourMode, u8 screenBase) {
    QJL_BGSysHeader h{};
    h.screenBufferSize = mode == BG_MODE_AFFINE ? 0x400 : 0x800;
    h.screenSize = mode == BG_MODE_AFFINE ? 4 : 1;
    h.colourMode = colourMode;
    h.screenBase = screenBase;
    h.charBase = 1;
    h.charAreaSize = 0x4000;
    QJL_BGSysCreateBG(layer, &h, mode);
  }
};

TEST_F(Windows, TileMapsOfTextAndAffineLayers) {
  Layer(2, BG_MODE_TEXT, 0, 31);
  BmpWin *w = BmpWin_CreateStatic(2, 3, 4, 4, 2, 3, 10);
  ASSERT_NE(w, nullptr);
  // The first window's 4 x 2 tiles hold characters 10 to 17, so a request for 12 overlaps them.
  EXPECT_EQ(BmpWin_CreateStatic(2, 0, 0, 1, 1, 0, 12), nullptr);  // taken
  BmpWin_FlushMap(w);
  const u16 *buf = QJL_BGSysIsScrHeapExists(2);
  // A text entry keeps the palette in its top four bits and the character below: palette 3 and
  // character 10 give 0x300A, and the last tile, r 1 and c 3, gives 0x3011.
  for (u32 r = 0; r < 2; r++)
    for (u32 c = 0; c < 4; c++) EXPECT_EQ(buf[(4 + r) * 32 + 3 + c], 0x300A + r * 4 + c);
  EXPECT_EQ(buf[4 * 32 + 7], 0);
  // Clearing while the window still has both rows empties row 5 too, so the zero found there later
  // shows that the flush at height 1 left it out.
  BmpWin_ClearScreen(w);
  BmpWin_SetHeight2(w, 1);
  BmpWin_FlushMap(w);
  EXPECT_EQ(buf[4 * 32 + 6], 0x300D);
  EXPECT_EQ(buf[5 * 32 + 3], 0);  // only the first row shows
  BmpWin_ClearScreen(w);
  EXPECT_EQ(buf[4 * 32 + 6], 0);
  BmpWin_Free(w);
  EXPECT_TRUE(QJL_BGSysAllocCharAt(2, 10, 8));  // given back
  Layer(3, BG_MODE_AFFINE, 1, 24);
  BmpWin *a = BmpWin_CreateStatic(3, 0, 0, 4, 2, 3, 10);
  BmpWin_FlushMap(a);
  // Affine entries are bytes with no room for a palette, so the 3 passed above doesn't show in
  // them. The second row starts at 10 + 4 = 14.
  const u8 *bytes = (const u8 *)QJL_BGSysIsScrHeapExists(3);
  EXPECT_EQ(bytes[0], 10);
  EXPECT_EQ(bytes[3], 13);
  EXPECT_EQ(bytes[QJL_BGSysConvCoordsToTileIndex(0, 1, 4)], 14);  // the second row
  BmpWin_Free(a);
}

TEST_F(Windows, DynamicRunsFramesAndCharactersInVRAM) {
  Layer(5, BG_MODE_TEXT, 1, 20);
  BmpWin *w = BmpWin_CreateDynamic(5, 0, 0, 3, 2, 1, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(BmpWin_GetCharPos(w), 0);
  EXPECT_EQ(BmpWin_GetBitmap(w)->bytesPerTile, 64);
  BmpWin *next = BmpWin_CreateDynamic(5, 0, 0, 1, 1, 1, 0);
  EXPECT_EQ(BmpWin_GetCharPos(next), 6);  // 6 tiles of 64 bytes
  // A last argument of 1 takes the run from the end of the area: tile 255 of 256.
  BmpWin *last = BmpWin_CreateDynamic(5, 0, 0, 1, 1, 1, 1);
  EXPECT_EQ(BmpWin_GetCharPos(last), 0x4000 / 64 - 1);
  // 16 x 16 needs all 256 tiles, and the three windows already hold 6 + 1 + 1 of them.
  EXPECT_EQ(BmpWin_CreateDynamic(5, 0, 0, 16, 16, 1, 0), nullptr);
  // The frame's characters start at 0x20 in palette 2, and each piece adds its own offset: 4 for
  // the right side makes 0x2024. The window covers columns 0 to 2 and rows 0 to 1, so the frame
  // falls on column 3 and row 2.
  BmpWin_MakeFrameScreen(w, 0x20, 2);
  const u16 *buf = QJL_BGSysIsScrHeapExists(5);
  EXPECT_EQ(buf[3], 0x2024);                 // right
  EXPECT_EQ(buf[2 * 32 + 1], 0x2026);        // bottom
  EXPECT_EQ(buf[2 * 32 + 3], 0x2027);        // bottom-right
  EXPECT_EQ(buf[31 * 32 + 31], 0);           // no left or top pieces at 255
  QJL_BitmapFill(BmpWin_GetBitmap(next), 0x42);
  BmpWin_FlushChar(next);
  // The last byte of the window's only tile, number 6, at 64 bytes a tile.
  EXPECT_EQ(s_HW_DB_BG_VRAM[16384 + 6 * 64 + 63], 0x42);
  BmpWin_Free(w);
  BmpWin_Free(next);
  BmpWin_Free(last);
}

TEST_F(Windows, APrintedLineReachesTheScreenAtTheUpdate) {
  Layer(0, BG_MODE_TEXT, 0, 31);
  BmpWin *w = BmpWin_CreateDynamic(0, 2, 1, 4, 1, 5, 0);
  QJL_TextPrintInit(nullptr);
  QJL_TextPrintParam p = {BmpWin_GetBitmap(w), 0, 0, 1, 0, 0x03};
  QJL_TextPrintDrawString("A", &p);
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  QJL_BGSysQueueScrLoad(0);
  u16 entry;
  // The map at screen base 31 starts at 31 * 2048; the window's corner at column 2, row 1 is entry
  // 32 + 2, two bytes each.
  std::memcpy(&entry, s_HW_BG_VRAM + 31 * 2048 + 2 * (32 + 2), 2);
  EXPECT_EQ(entry, 0);  // waits for the vertical blank
  QJL_BGSysUpdate();
  std::memcpy(&entry, s_HW_BG_VRAM + 31 * 2048 + 2 * (32 + 2), 2);
  // Palette 5 with character 0, the first one of an empty layer.
  EXPECT_EQ(entry, 0x5000);
  EXPECT_EQ(s_HW_BG_VRAM[16384], 0x33);  // A's top bar in letter colour 3
}

// The host's setting outlives a single test, so the fixture puts back the value it found.
class TextSpeed : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    saved_ = SIM_UISettingGet("textspeed");
  }
  void TearDown() override {
    SIM_UISettingSet("textspeed", saved_);
    M2Test::TearDown();
  }
  int saved_ = 0;
};

TEST_F(TextSpeed, OptionsAndTheHostsSetting) {
  SIM_UISettingSet("textspeed", 0);
  const s32 plain[] = {3, 1, -2, -4, 6, 6};
  for (u32 o = 0; o < 6; o++) EXPECT_EQ(TextSpeed_GetWait(o), plain[o]) << o;
  SIM_UISettingSet("textspeed", 1);
  // With the setting at 1, options 3 and 0 both give -4, the wait of the fastest plain option.
  EXPECT_EQ(TextSpeed_GetWait(3), -4);
  EXPECT_EQ(TextSpeed_GetWait(0), -4);
  SIM_UISettingSet("textspeed", 3);
  EXPECT_EQ(TextSpeed_GetWait(4), -127);
  // The game's own lookup ignores the host's setting: still 6, as in the plain table.
  EXPECT_EQ(TextSpeed_GetWait_game(4), 6);
}

TEST_F(TextSpeed, FasterAndSlowerFromTheSavedOption) {
  SIM_UISettingSet("textspeed", 0);
  Heaps();
  initTableArea(0);  // a new save's day care block draws its egg seed
  QJL_OvlManagerInit(0, 20, 4, 4);  // the outside stores load their overlay
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl *save = SaveControl_Create(0);
  // Points into the save itself, so a value written through it is what the next wait lookup reads.
  u32 *options = (u32 *)SaveControl_GetBlockPtr(save, OPTIONS_BLOCK);
  struct Case {
    u32 option;
    s32 current, faster, slower;
  } cases[] = {{0, 3, 1, 6}, {2, -2, -4, 1}, {4, 6, 6, 6}};
  // Faster and slower are the neighbouring options' waits: from option 2 (-2), option 3 gives -4
  // and option 1 gives 1. Slower than option 0 is 6, and option 4 stays at 6 both ways.
  for (const Case &c : cases) {
    *options = c.option;
    EXPECT_EQ(TextSpeed_GetCurrentWait(), c.current) << c.option;
    EXPECT_EQ(TextSpeed_GetFasterWait(), c.faster) << c.option;
    EXPECT_EQ(TextSpeed_GetSlowerWait(), c.slower) << c.option;
  }
}

} // namespace

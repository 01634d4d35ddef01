// Background layers: control registers from templates, tilemap indexes,
// rectangles clipped to the map and the buffer, updates held for the
// vertical blank, tile fills, the pixel test and a heap that runs out.
#include "system_fixture.h"

#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"

#include "f/bg_config.h"
#include "f/gx_layers.h"
#include "f/heap.h"

using namespace QZ_NS;

namespace f_bg_config_test {

class BgLayers : public ftest::SystemTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    GX_SetBankForBG(GX_VRAM_A);
    GX_SetBankForSubBG(GX_VRAM_C);
    const GraphicsModes modes = {1, 1, 1, 0};
    SetAllGraphicsModes(&modes);
    config_ = BgConfig_New(kHeap);
    ASSERT_NE(config_, nullptr);
  }
  static BgTemplate Template(u32 bufferSize, u8 screenSize = 1, u8 screenBase = 31, u8 charBase = 0) {
    BgTemplate t = {};
    t.bufferSize = bufferSize;
    t.screenSize = screenSize;
    t.screenBase = screenBase;
    t.charBase = charBase;
    return t;
  }
  static u16 Control(u8 layer) { return GXi_Reg16((layer < 4 ? 0u : GX_REG_SUB) + GX_REG_BG0CNT + 2 * (layer & 3)); }
  static u32 OffsetReg(u8 layer) { return GXi_Reg32((layer < 4 ? 0u : GX_REG_SUB) + GX_REG_BG0OFS + 4 * (layer & 3)); }
  // Parameters a-d of hardware layer 2 of the main engine.
  static std::vector<s16> Affine2() {
    std::vector<s16> v;
    for (u32 i = 0; i < 4; i++) v.push_back((s16)GXi_Reg16(GX_REG_BG2PA + 2 * i));
    return v;
  }
  u16 Entry(u8 layer, u32 index) const { return ((const u16 *)Bg_GetTilemapBuffer(config_, layer))[index]; }
  BgConfig *config_ = nullptr;
};

TEST_F(BgLayers, TemplatesWriteEachFormOfTheControlRegister) {
  struct Case {
    u8 layer, kind, screenSize, colorMode, extPltt, areaOver, priority;
    u32 mosaic;
    u16 control;
  } cases[] = {
      // Hardware layers 0 and 1 take the text form whatever the kind.
      {0, 0, 4, 0, 1, 0, 2, 1, (3 << 14) | (1 << 13) | (31 << 8) | (2 << 2) | 0x40 | 2},
      {5, 1, 1, 1, 0, 1, 3, 0, (0 << 14) | (31 << 8) | (2 << 2) | 0x80 | 3},
      // Affine and extended forms: area-over in bit 13, no colour bit.
      {2, 1, 1, 1, 1, 1, 0, 0, (1 << 14) | (1 << 13) | (31 << 8) | (2 << 2)},
      {6, 2, 4, 0, 0, 0, 1, 0, (2 << 14) | (31 << 8) | (2 << 2) | 1},
      // A text layer on hardware layer 3: no bit 13.
      {3, 0, 3, 1, 1, 1, 0, 0, (1 << 14) | (31 << 8) | (2 << 2) | 0x80},
  };
  for (const Case &c : cases) {
    BgTemplate t = Template(0, c.screenSize, 31, 2);
    t.colorMode = c.colorMode, t.bgExtPltt = c.extPltt, t.areaOver = c.areaOver, t.priority = c.priority;
    t.mosaic = c.mosaic;
    Bg_InitFromTemplate(config_, c.layer, &t, c.kind);
    EXPECT_EQ(Control(c.layer), c.control) << (int)c.layer;
    EXPECT_EQ(Bg_GetPriority(config_, c.layer), c.priority);
    EXPECT_EQ(config_->layers[c.layer].tileSize, c.kind || c.colorMode ? 64 : 32);
    EXPECT_EQ(Bg_GetTilemapBuffer(config_, c.layer), nullptr);
  }
  EXPECT_EQ(GXLayers_EngineAGetLayers(), 0b1101u);
  EXPECT_EQ(Bg_GetPriority(config_, 8), 0);
  EXPECT_EQ(Bg_GetCharPtr(8), nullptr);
}

TEST_F(BgLayers, OffsetsWrapAt512AndAnAffineLayerGetsTheIdentity) {
  BgTemplate t = Template(0x800);
  t.x = -3, t.y = 600;
  Bg_InitFromTemplate(config_, 1, &t, 0);
  EXPECT_EQ(OffsetReg(1), 0x1FDu | (88u << 16));
  EXPECT_NE(Bg_GetTilemapBuffer(config_, 1), nullptr);
  Bg_SetOffset(config_, 1, BG_OP_SUB_Y, 100);
  EXPECT_EQ(Bg_GetYOffset(config_, 1), 500);
  Bg_SetOffset(config_, 1, 9, 7);  // a centre code changes no offset
  EXPECT_EQ(Bg_GetXOffset(config_, 1), -3);

  Bg_InitFromTemplate(config_, 2, &t, BG_KIND_AFFINE);
  Bg_ScheduleAffineRotation(config_, 2, 0, 90);
  Bg_ScheduleAffineScale(config_, 2, BG_OP_SET_Y, 8192);
  EXPECT_EQ(Affine2(), (std::vector<s16>{256, 0, 0, 256}));  // nothing before the blank
  Bg_RunScheduledUpdates(config_);
  const std::vector<s16> turned = Affine2();
  EXPECT_EQ(turned[0], 0);
  EXPECT_EQ(turned[3], 0);
  EXPECT_NE(turned[1], 0);
  Bg_SetOffset(config_, 2, BG_OP_SET_X, 5);
  EXPECT_EQ(Affine2(), (std::vector<s16>{256, 0, 0, 256}));
  Bg_ScheduleAffineRotation(config_, 2, 2, 91);
  EXPECT_EQ(Bg_GetRotation(config_, 2), 65535);
}

TEST_F(BgLayers, TilemapIndexes) {
  EXPECT_EQ(CalcTilemapIndexFromCoords(40, 3, 3), 1128);
  EXPECT_EQ(CalcTilemapIndexFromCoords(40, 40, 4), 3336);
  EXPECT_EQ(CalcTilemapIndexFromCoords(5, 2, 0), 37);
  EXPECT_EQ(CalcTilemapIndexFromCoords(9, 9, 5), 0);
  EXPECT_EQ(CalcTilemapIndexFromCoordsWidthHeight(35, 2, 40, 40), 1043);
  EXPECT_EQ(CalcTilemapIndexFromCoordsWidthHeight(35, 33, 40, 40), 1547);
  EXPECT_EQ(CalcTilemapIndexFromCoordsWidthHeight(3, 33, 40, 40), 1280 + 32 + 3);
}

TEST_F(BgLayers, RectanglesStopAtTheMapTheSourceAndTheBuffer) {
  BgTemplate t = Template(0x800);
  Bg_InitFromTemplate(config_, 0, &t, 0);
  u16 *map = (u16 *)Bg_GetTilemapBuffer(config_, 0);
  map[0] = 0x5001;
  Bg_FillTilemapRect(config_, 0, 2, 0, 0, 1, 1, BG_TILEMAP_FILL_KEEP_PALETTE);
  EXPECT_EQ(map[0], 0x5002);
  Bg_FillTilemapRect(config_, 0, 0xA00B, 1, 0, 1, 1, BG_TILEMAP_FILL_VALUE);
  EXPECT_EQ(map[1], 0xA00B);
  Bg_FillTilemapRect(config_, 0, 7, 30, 30, 5, 5, 3);
  EXPECT_EQ(map[30 * 32 + 31], 0x3007);
  EXPECT_EQ(map[31 * 32 + 30], 0x3007);
  Bg_FillTilemapRect(config_, 0, 9, 255, 4, 2, 1, 17);  // column 255 is outside
  EXPECT_EQ(map[4 * 32 + 0], 0);
  int written = 0;
  for (int i = 0; i < 1024; i++) written += map[i] != 0;
  EXPECT_EQ(written, 2 + 4);
  Bg_ChangeTilemapRectPalette(config_, 0, 0, 0, 2, 1, 0xC);
  EXPECT_EQ(map[0], 0xC002);
  EXPECT_EQ(map[1], 0xC00B);

  // A 4 x 3 source copied from (1, 1) at (30, 0): the map ends after two
  // columns, the source after two rows.
  std::vector<u16> src(12);
  for (u16 i = 0; i < 12; i++) src[i] = (u16)(100 + i);
  Bg_CopyToTilemapRect(config_, 0, 30, 0, 4, 4, src.data(), 1, 1, 4, 3);
  EXPECT_EQ(map[30], 105);
  EXPECT_EQ(map[31], 106);
  EXPECT_EQ(map[32 + 30], 109);
  EXPECT_EQ(map[2 * 32 + 30], 0);

  // A buffer smaller than its 32 x 32 map: the fill stops at its end.
  BgTemplate small = Template(0x100);
  Bg_InitFromTemplate(config_, 1, &small, 0);
  Bg_FillTilemapRect(config_, 1, 1, 0, 0, 32, 32, 17);
  Bg_CopyToTilemapRect(config_, 1, 0, 0, 32, 32, std::vector<u16>(1024, 3).data(), 0, 0, 32, 32);
  EXPECT_EQ(Entry(1, 127), 3);

  // Screen-block source order on an affine layer's byte entries.
  BgTemplate aff = Template(0x400, 1);
  Bg_InitFromTemplate(config_, 2, &aff, BG_KIND_AFFINE);
  std::vector<u8> blocks(40 * 40);
  blocks[1043] = 0x77;
  Bg_CopyRectToTilemapRect(config_, 2, 0, 0, 1, 1, blocks.data(), 35, 2, 40, 40);
  EXPECT_EQ(((u8 *)Bg_GetTilemapBuffer(config_, 2))[0], 0x77);
}

TEST_F(BgLayers, ScheduledChangesWaitForTheVerticalBlank) {
  BgTemplate t = Template(0x800, 1, 4);
  t.baseTile = 0x10;
  Bg_InitFromTemplate(config_, 4, &t, 0);
  Bg_ScheduleScroll(config_, 4, BG_OP_ADD_X, 5);
  Bg_ScheduleScroll(config_, 4, BG_OP_ADD_X, 508);
  Bg_ScheduleFillTilemap(config_, 4, 0x1234);
  const u16 *vram = (const u16 *)G2S_GetBG0ScrPtr();
  ASSERT_NE(vram, nullptr);
  EXPECT_EQ(OffsetReg(4), 0u);
  EXPECT_EQ(vram[0x10], 0);
  Bg_RunScheduledUpdates(config_);
  EXPECT_EQ(OffsetReg(4), 1u);
  EXPECT_EQ(vram[0x10], 0x1234);
  EXPECT_EQ(vram[0x10 + 0x3FF], 0x1234);
  EXPECT_EQ(vram[0x0F], 0);
  EXPECT_EQ(config_->scrollScheduled | config_->tilemapScheduled, 0);

  // A layer without a buffer is never scheduled; its compressed copy goes
  // through a temporary block at the offset given.
  BgTemplate none = Template(0, 1, 6);
  Bg_InitFromTemplate(config_, 5, &none, 0);
  Bg_ScheduleTilemapTransfer(config_, 5);
  EXPECT_EQ(config_->tilemapScheduled, 0);
  const u8 lz[] = {0x10, 4, 0, 0, 0x00, 1, 2, 3, 4, 0, 0, 0};
  Bg_CopyTilemapBufferRangeToVRAM(config_, 5, lz, 0, 2);
  EXPECT_EQ(std::memcmp((const u8 *)G2S_GetBG1ScrPtr() + 4, lz + 5, 4), 0);
  // With a buffer, the layer's own offset wins.
  Bg_CopyTilemapBufferRangeToVRAM(config_, 4, lz, 0, 200);
  EXPECT_EQ(vram[0x10], 0x0201);
  // An unpacked size past the buffer is refused.
  const u8 big[] = {0x10, 0x00, 0x10, 0, 0, 0, 0, 0};
  Bg_LoadTilemapBuffer(config_, 4, big, 0);
  EXPECT_EQ(Entry(4, 0), 0x0201);
}

TEST_F(BgLayers, ControlFieldsTilesAndPixels) {
  BgTemplate t = Template(0x800, 1, 2, 5);
  Bg_InitFromTemplate(config_, 2, &t, BG_KIND_256X16);
  Bg_SetControlParam(config_, 2, BG_CONTROL_PARAM_SCREEN_BASE, 3);
  EXPECT_EQ((Control(2) >> 2) & 15, 5);
  EXPECT_EQ((Control(2) >> 8) & 31, 3);
  Bg_SetControlParam(config_, 2, BG_CONTROL_PARAM_CHAR_BASE, 9);
  EXPECT_EQ((Control(2) >> 2) & 15, 1);
  Bg_InitFromTemplate(config_, 1, &t, 0);
  Bg_SetControlParam(config_, 1, BG_CONTROL_PARAM_CHAR_BASE, 9);
  EXPECT_EQ((Control(1) >> 2) & 15, 9);
  Bg_SetControlParam(config_, 1, BG_CONTROL_PARAM_CHAR_BASE, 0);

  // Tile fills: both nibbles on a 4-bit layer, the byte on an 8-bit one.
  Bg_FillTilesRange(config_, 1, 5, 2, 1);
  const u8 *chars = (const u8 *)Bg_GetCharPtr(1);
  EXPECT_EQ(chars[31], 0);
  EXPECT_EQ(chars[32], 0x55);
  EXPECT_EQ(chars[95], 0x55);
  EXPECT_EQ(chars[96], 0);
  BgTemplate t8 = Template(0x800, 1, 2, 1);
  t8.colorMode = 1;
  Bg_InitFromTemplate(config_, 0, &t8, 0);
  Bg_FillTilesRange(config_, 0, 5, 1, 0);
  EXPECT_EQ(((const u8 *)Bg_GetCharPtr(0))[63], 0x05);

  // Tile 1 of layer 1 has colour 6 at pixel (3, 0); the map shows it
  // flipped horizontally, so the test finds it at (4, 0).
  Bg_ClearTilesRange(1, 64, 0, kHeap);
  u8 tile[32] = {};
  tile[1] = 0x60;
  Bg_LoadTiles(config_, 1, tile, sizeof tile, 1);
  u16 *map = (u16 *)Bg_GetTilemapBuffer(config_, 1);
  map[0] = 1 | 0x400;
  const u16 six = 0x0040, any = 0xFFFE;
  EXPECT_TRUE(Bg_DoesPixelAtXYMatchVal(config_, 1, 4, 0, &six));
  EXPECT_FALSE(Bg_DoesPixelAtXYMatchVal(config_, 1, 3, 0, &six));
  EXPECT_FALSE(Bg_DoesPixelAtXYMatchVal(config_, 1, 3, 0, &any));
  EXPECT_FALSE(Bg_DoesPixelAtXYMatchVal(config_, 5, 0, 0, &any));  // no buffer
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  map[0] = 1 | 0xC00;  // both flips: (4, 7)
  EXPECT_TRUE(Bg_DoesPixelAtXYMatchVal(config_, 1, 4, 7, &six));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free);

  // An 8-bit list ended by 0xFFFF.
  u8 tile8[64] = {};
  tile8[9] = 0x21;
  Bg_LoadTiles(config_, 0, tile8, sizeof tile8, 2);
  ((u16 *)Bg_GetTilemapBuffer(config_, 0))[0] = 2;
  const u16 list[] = {0x0005, 0x1121, 0xFFFF}, miss[] = {0x0005, 0xFFFF};
  EXPECT_TRUE(Bg_DoesPixelAtXYMatchVal(config_, 0, 1, 1, list));
  EXPECT_FALSE(Bg_DoesPixelAtXYMatchVal(config_, 0, 1, 1, miss));
}

TEST_F(BgLayers, AHeapThatRunsOutLeavesLayersWithoutBuffersAndWritesNothing) {
  ASSERT_TRUE(Heap_Create(kHeap, 116, 0x180));
  BgConfig *config = BgConfig_New(116);
  ASSERT_NE(config, nullptr);
  BgTemplate t = Template(0x800, 1, 8);
  Bg_InitFromTemplate(config, 0, &t, 0);
  EXPECT_EQ(Bg_GetTilemapBuffer(config, 0), nullptr);
  Bg_FillTilemap(config, 0, 0x1111);
  Bg_FillTilemapRect(config, 0, 1, 0, 0, 4, 4, 17);
  Bg_ScheduleFillTilemap(config, 0, 0x2222);
  Bg_RunScheduledUpdates(config);
  const u16 *vram = (const u16 *)G2_GetBG0ScrPtr();
  EXPECT_EQ(vram[0], 0);
  const u16 mask = 0xFFFF;
  EXPECT_FALSE(Bg_DoesPixelAtXYMatchVal(config, 0, 0, 0, &mask));
  // Temporary blocks the heap can't give: nothing reaches VRAM.
  Bg_FillTilesRange(config, 0, 3, 64, 0);
  Bg_ClearTilesRange(0, 0x1000, 0, 116);
  const u8 lz[] = {0x10, 0x00, 0x10, 0, 0, 0, 0, 0};
  Bg_LoadTilesToVRAM(config, 0, lz, 0, 0);
  Bg_CopyTilemapBufferRangeToVRAM(config, 0, lz, 0, 0);
  EXPECT_EQ(((const u8 *)Bg_GetCharPtr(0))[0], 0);
  Heap_Free(config);
  Heap_Destroy(116);
}

} // namespace f_bg_config_test

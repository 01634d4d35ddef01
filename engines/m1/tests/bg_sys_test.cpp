// The background system seen in the simulated registers and background
// memory: layers and their bookkeeping, visibility, scrolls and transforms
// at once and at the V-blank, the screen buffer's edits and the uploads.
#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m1_test.h"
#include "m1/bg_sys.h"
#include "romfix/romfix.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

u32 BgPlanes(u32 sub) { return (GXi_DispCnt(sub) >> 8) & 0x1F; }
u16 BgControl(u8 layer) { return GXi_Reg16((layer >= 4 ? (u32)GX_REG_SUB : 0u) + GX_REG_BG0CNT + 2 * (layer % 4)); }
u32 BgOffset(u8 layer) { return GXi_Reg32((layer >= 4 ? (u32)GX_REG_SUB : 0u) + GX_REG_BG0OFS + 4 * (layer % 4)); }
// BG2's a (16 bits) of the main engine.
s16 Bg2A(void) { return (s16)GXi_Reg16(GX_REG_BG2PA); }

class BgSys : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    GX_SetBankForBG(GX_VRAM_A);
    GX_SetBankForSubBG(GX_VRAM_C);
    QJL_BGSysCreate(0);
  }
  void TearDown() override {
    QJL_BGSysFree();
    M1Test::TearDown();
  }
  // 256 x 256, a whole screen buffer at screen base 31, 16 KB of characters.
  static QJL_BGSysLayerHeader Header(u8 colorMode = 0, u32 buffer = 0x800, u8 size = BGRES_256x256) {
    QJL_BGSysLayerHeader h{};
    h.bufferSize = buffer;
    h.screenSize = size;
    h.colorMode = colorMode;
    h.screenBase = 31;
    h.charSize = 0x4000;
    h.priority = 2;
    return h;
  }
  static u16 Cell(u8 layer, u32 index) { return QJL_BGSysGet()->layers[layer].buffer[index]; }
};

TEST_F(BgSys, LayersTakeTheirHeaderAndReleaseTheirBuffer) {
  QJL_BGSysLayerHeader h = Header(0, 0);
  h.scrollX = 12;
  h.scrollY = 600;
  h.mosaic = 1;
  QJL_BGSysCreateBG(1, &h, BGMODE_TEXT);
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(1), nullptr);
  EXPECT_EQ(QJL_BGSysGet()->layers[1].bufferOffset, 0u);
  EXPECT_EQ(QJL_BGSysGetBGBytesPerTile(1), 32);
  EXPECT_EQ(QJL_BGSysGetBGPriority(1), 2);
  EXPECT_EQ(BgControl(1) & 0x40, 0x40);              // mosaic
  EXPECT_EQ((BgControl(1) >> 8) & 0x1F, 31);         // screen base
  EXPECT_EQ(BgOffset(1), 12u | ((600u & 0x1FF) << 16));
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(1), 600);          // kept whole, the register keeps 9 bits
  s32 x = 0, y = 0;
  QJL_NetGetBG1Offset(&x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 600);

  struct Case { u8 layer, color, mode, bytes; } kinds[] = {
      {0, 0, BGMODE_TEXT, 32}, {0, 1, BGMODE_TEXT, 64}, {2, 0, BGMODE_AFFINE, 64}, {6, 0, BGMODE_EXTENDED, 64}};
  for (const Case &c : kinds) {
    QJL_BGSysLayerHeader k = Header(c.color);
    QJL_BGSysCreateBG(c.layer, &k, c.mode);
    EXPECT_EQ(QJL_BGSysGetBGBytesPerTile(c.layer), c.bytes) << (int)c.layer;
    EXPECT_NE(QJL_BGSysIsScrHeapExists(c.layer), nullptr);
    QJL_BGSysReleaseBG(c.layer);
    QJL_BGSysReleaseBG(c.layer);  // harmless twice
    EXPECT_EQ(QJL_BGSysIsScrHeapExists(c.layer), nullptr);
    EXPECT_EQ(QJL_BGSysGetBGBytesPerTile(c.layer), c.bytes);
  }
  // A layer set up twice gives its first buffer back.
  u16 blocks = QJL_HeapGetAllocationCount(0);
  QJL_BGSysLayerHeader again = Header();
  QJL_BGSysCreateBG(3, &again, BGMODE_TEXT);
  QJL_BGSysCreateBG(3, &again, BGMODE_TEXT);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks + 1);
}

TEST_F(BgSys, ScreenSizeFields) {
  struct Case { u8 size, mode, field; } cases[] = {
      {1, BGMODE_TEXT, 0}, {2, BGMODE_TEXT, 2}, {3, BGMODE_TEXT, 1}, {4, BGMODE_TEXT, 3}, {5, BGMODE_TEXT, 0},
      {0, BGMODE_AFFINE, 0}, {1, BGMODE_AFFINE, 1}, {2, BGMODE_AFFINE, 0}, {4, BGMODE_EXTENDED, 2},
      {5, BGMODE_EXTENDED, 3}, {4, 7, 0}};
  for (const Case &c : cases) EXPECT_EQ(QJL_BGSysCalcScreenSizeMode(c.size, c.mode), c.field) << (int)c.size << " " << (int)c.mode;
}

TEST_F(BgSys, CharacterRunsInTheLayersUnits) {
  QJL_BGSysLayerHeader h = Header(0, 0);
  QJL_BGSysCreateBG(0, &h, BGMODE_TEXT);
  EXPECT_EQ(QJL_BGSysAllocChar(0, 33, FALSE), 0u);  // 33 bytes take 2 units
  EXPECT_EQ(QJL_BGSysAllocChar(0, 33, FALSE), 2u);
  h.charSize = 1024 * 32;
  QJL_BGSysCreateBG(4, &h, BGMODE_TEXT);
  EXPECT_EQ(QJL_BGSysAllocChar(4, 8 * 32, TRUE), 1016u);
  EXPECT_EQ(QJL_BGSysAllocChar(4, 0x10000, FALSE), BGSYS_NO_CHAR);  // larger than the area
  QJL_BGSysFreeCharMemory(4, 1016, 8 * 32);
  EXPECT_EQ(QJL_BGSysAllocChar(4, 8 * 32, TRUE), 1016u);

  // 256 colours at character base 16384: runs from unit 256, fills from 512, two units each.
  QJL_BGSysLayerHeader w = Header(1, 0);
  w.charBase = 1;
  QJL_BGSysCreateBG(1, &w, BGMODE_TEXT);
  QJL_AreaMan *main = QJL_BGSysGet()->memory[0];
  const u8 *map = (const u8 *)(main + 1);
  EXPECT_EQ(QJL_BGSysAllocChar(1, 64, FALSE), 0u);
  EXPECT_EQ(map[256 / 8], 0x80);
  QJL_BGSysFillChar(1, 7, 2, 4);  // characters 4, 5: 32-byte units 520-523
  EXPECT_EQ(map[520 / 8], 0xF0);
  const u8 *chars = (const u8 *)QJL_BGSysGetBGCharAddress(1);
  EXPECT_EQ(chars[4 * 64], 7);
  EXPECT_EQ(chars[6 * 64 - 1], 7);
  EXPECT_EQ(chars[6 * 64], 0);
  QJL_BGSysFreeFilledChar(1, 2, 4);
  EXPECT_EQ(map[520 / 8], 0x00);
  EXPECT_TRUE(QJL_BGSysAllocCharAt(1, 10, 2));
  EXPECT_FALSE(QJL_BGSysAllocCharAt(1, 10, 2));
  EXPECT_FALSE(QJL_BGSysAllocCharAt(1, 4095, 2));  // past unit 4096
  EXPECT_EQ(QJL_BGSysAllocChar(9, 32, FALSE), BGSYS_NO_CHAR);
  EXPECT_EQ(QJL_BGSysGetBGCharAddress(8), nullptr);
  EXPECT_EQ(QJL_BGSysGetBGPriority(8), 0);
}

TEST_F(BgSys, VisibilityFlipsOnlyOnAChange) {
  QJL_BGSysSetEnabledBGsA(2);
  GXi_DispCnt(0) &= ~0x1F00u;
  QJL_BGSysSetBGEnabledA(2, 1);  // on already: nothing is written
  EXPECT_EQ(BgPlanes(0), 0u);
  QJL_BGSysSetEnabledBGsA(1);
  QJL_BGSysSetBGEnabledA(3, 0);  // the exclusive-or leaves bit 1
  EXPECT_EQ(BgPlanes(0), 2u);
  QJL_BGSysSetEnabledBGsA(0x1F);
  QJL_BGSysDisableAllA();
  EXPECT_EQ(BgPlanes(0), 0x1Fu);  // the display follows at the next write
  QJL_BGSysSetBGEnabled(2, 1);
  EXPECT_EQ(BgPlanes(0), 4u);
  QJL_BGSysSetEnabledBGsB(0x13);
  QJL_BGSysDisableBGsB();
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB(), 0x10);
  QJL_BGSysSetEnabledBGsB(0x13);
  QJL_BGSysDisableOBJB();
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB(), 0x03);
  QJL_BGSysSetBGEnabled(6, 1);
  EXPECT_EQ(BgPlanes(GX_REG_SUB), 0x07u);
  // The masks outlive the system.
  QJL_BGSysFree();
  QJL_BGSysCreate(0);
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA(), 4);
  QJL_BGSysSet3DBGPriority(1);
  EXPECT_EQ(BgPlanes(0), 5u);
  EXPECT_EQ(QJL_BGSysGetBGPriority(0), 1);
}

TEST_F(BgSys, ScrollsAtOnceAndRequestsAtTheVBlank) {
  QJL_BGSysLayerHeader h = Header();
  QJL_BGSysCreateBG(0, &h, BGMODE_TEXT);
  QJL_BGSysCreateBG(2, &h, BGMODE_AFFINE);
  QJL_BGSysMoveBG(0, 1, 10);
  EXPECT_EQ(BgOffset(0), 10u);
  QJL_BGSysMoveBG(0, 1, 10);
  EXPECT_EQ(BgOffset(0), 20u);
  QJL_BGSysMoveBG(0, 0, 600);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(0), 600);
  EXPECT_EQ(BgOffset(0) & 0x1FF, 88u);
  QJL_BGSysCreateBG(1, &h, BGMODE_TEXT);
  s32 x = 0, y = 0;
  QJL_BGSysMoveBG(1, 4, 7);
  QJL_BGSysMoveBG(1, 0, 40);
  QJL_NetGetBG1Offset(&x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 7);

  // Requests wait for the V-blank; ops outside a call's range still ask.
  QJL_BGSysMoveBGReq(0, 2, 100);
  EXPECT_EQ(BgOffset(0) & 0x1FF, 88u);
  QJL_BGSysRotateBGReq(2, 2, 10);
  EXPECT_EQ(QJL_BGSysGet()->layers[2].rotation, 65526);
  QJL_BGSysScaleBGReq(2, 0, 5000);
  EXPECT_EQ(QJL_BGSysGet()->layers[2].scaleX, 4096);
  QJL_BGSysRotateBGReq(2, 0, 0);
  QJL_BGSysScaleBGReq(2, 3, 8192);
  QJL_BGSysAdjustBGOriginReq(2, 9, 128);
  EXPECT_EQ(Bg2A(), 256);  // still the identity
  EXPECT_EQ(QJL_BGSysGet()->transformRequests, 0x05);
  QJL_BGSysUpdate();
  EXPECT_EQ(BgOffset(0) & 0x1FF, 500u);
  EXPECT_EQ(Bg2A(), 128);  // shown twice as large: a = 1 / 2
  EXPECT_EQ(QJL_BGSysGet()->transformRequests, 0);
  // An affine layer's immediate scroll shows the identity again.
  QJL_BGSysMoveBG(2, 0, 5);
  EXPECT_EQ(Bg2A(), 256);
  QJL_BGSysFree();
  QJL_BGSysUpdate();  // no system: nothing
  QJL_BGSysCreate(0);
}

TEST_F(BgSys, TileIndexesAndDimensions) {
  EXPECT_EQ(QJL_BGSysConvCoordsToTileIndex(40, 3, 3), 1128);
  EXPECT_EQ(QJL_BGSysConvCoordsToTileIndex(40, 40, 4), 3336);
  EXPECT_EQ(QJL_BGSysConvCoordsToTileIndex(9, 9, 5), 0);
  EXPECT_EQ(QJL_BGSysConvCoordsToTileIndex(3, 2, 0), 35);
  EXPECT_EQ(QJL_BGSysConvCoordsToTileIndexEx(33, 2, 40, 20), 657);
  EXPECT_EQ(QJL_BGSysConvCoordsToTileIndexEx(5, 34, 40, 40), 40 * 32 + 2 * 32 + 5);
  u8 w = 1, h = 1;
  QJL_BGSysGetTileDimensions(2, &w, &h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 64);
  QJL_BGSysGetTileDimensions(6, &w, &h);  // unknown code: untouched
  EXPECT_EQ(w, 32);
}

TEST_F(BgSys, RectanglesStayInsideScreenAndSource) {
  QJL_BGSysLayerHeader h = Header();
  QJL_BGSysCreateBG(0, &h, BGMODE_TEXT);
  QJL_BGSysFillScrArea(0, 0x0005, 0, 0, 2, 1, 3);
  EXPECT_EQ(Cell(0, 0), 0x3005);
  EXPECT_EQ(Cell(0, 1), 0x3005);
  EXPECT_EQ(Cell(0, 2), 0);
  QJL_BGSysSetScrTile(0, 0, 0, 0x7001);
  QJL_BGSysFillScrArea(0, 0x0005, 0, 0, 1, 1, 16);
  EXPECT_EQ(Cell(0, 0), 0x7005);
  QJL_BGSysFillScrArea(0, 0x0005, 0, 0, 1, 1, 17);
  EXPECT_EQ(Cell(0, 0), 0x0005);
  QJL_BGSysSetScrPaletteNo(0, 0, 0, 2, 1, 9);
  EXPECT_EQ(Cell(0, 1), 0x9005);

  // A copy past the right edge writes the columns inside only.
  std::vector<u16> source(4 * 2);
  for (u32 i = 0; i < source.size(); i++) source[i] = (u16)(0x100 + i);
  QJL_BGSysClearScr(0);
  QJL_BGSysLoadScrArea(0, 30, 5, 4, 2, source.data(), 0, 0, 4, 2);
  EXPECT_EQ(Cell(0, 5 * 32 + 30), 0x100);
  EXPECT_EQ(Cell(0, 5 * 32 + 31), 0x101);
  EXPECT_EQ(Cell(0, 6 * 32 + 31), 0x105);
  EXPECT_EQ(Cell(0, 6 * 32 + 0), 0);  // nothing wraps into the next row
  // A source rectangle past the source's edge is not read.
  QJL_BGSysClearScr(0);
  QJL_BGSysLoadScrArea(0, 0, 0, 3, 1, source.data(), 2, 1, 4, 2);
  EXPECT_EQ(Cell(0, 0), 0x106);
  EXPECT_EQ(Cell(0, 1), 0x107);
  EXPECT_EQ(Cell(0, 2), 0);
  QJL_BGSysLoadScrAreaAll(0, source.data(), 1, 1, 4, 2);
  EXPECT_EQ(Cell(0, 32 + 1), 0x100);
  // A buffer smaller than its screen is written only as far as it goes.
  QJL_BGSysLayerHeader small = Header(0, 64);
  QJL_BGSysCreateBG(5, &small, BGMODE_TEXT);
  QJL_BGSysFillScrArea(5, 1, 0, 0, 32, 32, 17);
  EXPECT_EQ(QJL_BGSysGet()->layers[5].buffer[31], 1);
}

TEST_F(BgSys, UploadsAtOnceAndQueuedForTheVBlank) {
  QJL_BGSysLayerHeader h = Header();
  QJL_BGSysCreateBG(0, &h, BGMODE_TEXT);
  u16 *screen = (u16 *)G2_GetBG0ScrPtr();
  ASSERT_EQ((u8 *)screen, s_HW_BG_VRAM + 31 * 2048);
  QJL_BGSysFillScrAsync(0, 0x1234);
  EXPECT_EQ(screen[0], 0);
  QJL_BGSysUpdate();
  EXPECT_EQ(screen[0], 0x1234);
  EXPECT_EQ(screen[1023], 0x1234);
  QJL_BGSysFillScrAsync(0, 0x0002);
  QJL_BGSysFillScr(0, 0x0003);  // at once, and again at the V-blank
  EXPECT_EQ(screen[0], 3);
  screen[0] = 9;
  QJL_BGSysUpdate();
  EXPECT_EQ(screen[0], 3);
  EXPECT_EQ(QJL_BGSysGet()->screenUploads, 0);

  // LZ screens: into the buffer and uploaded at the buffer's offset.
  std::vector<u8> plain(0x800);
  for (u32 i = 0; i < plain.size(); i += 2) plain[i] = (u8)(i / 2);
  romfix::Bytes lz = romfix::LzLiterals(plain);
  QJL_BGSysLoadScrCore(0, lz.data(), 0, 77);
  EXPECT_EQ(screen[5], 5);
  EXPECT_EQ(Cell(0, 5), 5);
  // A screen bigger than the buffer is cut to it.
  std::vector<u8> big(0x1000, 0x11);
  romfix::Bytes bigLz = romfix::LzLiterals(big);
  QJL_BGSysBufferScr(0, bigLz.data(), 0, 0x300);
  EXPECT_EQ(Cell(0, 0x2FF), 0x2FF & 0xFF);
  EXPECT_EQ(Cell(0, 0x300), 0x1111);
  EXPECT_EQ(Cell(0, 0x3FF), 0x1111);
  QJL_BGSysBufferScr(0, big.data(), (u32)big.size(), 0x3FF);
  EXPECT_EQ(Cell(0, 0x3FF), 0x1111);
  QJL_BGSysBufferScr(0, big.data(), (u32)big.size(), 0x5000);  // past the buffer: nothing

  // Characters by colour mode, dynamically, and cut at the area's end.
  std::vector<u8> chars(64, 0xAB);
  QJL_BGSysLoadChar(0, chars.data(), 64, 3);
  const u8 *area = (const u8 *)QJL_BGSysGetBGCharAddress(0);
  EXPECT_EQ(area[96], 0xAB);
  EXPECT_EQ(area[95], 0);
  QJL_BGSysLayerHeader wide = Header(1);
  wide.charBase = 1;
  QJL_BGSysCreateBG(1, &wide, BGMODE_TEXT);
  QJL_BGSysLoadChar(1, chars.data(), 64, 3);
  const u8 *area1 = (const u8 *)QJL_BGSysGetBGCharAddress(1);
  EXPECT_EQ(area1[192], 0xAB);
  EXPECT_EQ(area1[191], 0);
  EXPECT_EQ(QJL_BGSysLoadCharDynamic(1, chars.data(), 64), 0u);
  EXPECT_EQ(QJL_BGSysLoadCharDynamic(1, chars.data(), 64), 1u);
  std::vector<u8> many(0x4000 + 64, 0xCD);
  QJL_BGSysLoadChar(0, many.data(), (u32)many.size(), 0);
  EXPECT_EQ(area[0x3FFF], 0xCD);
  EXPECT_EQ(area[0x4000], 0xAB);  // layer 1's characters, right after, stay
  QJL_BGSysClearChar(0);
  EXPECT_EQ(area[0x100], 0);

  // Palettes go to the layer's engine.
  u16 colors[2] = {0x7FFF, 0x001F};
  QJL_BGSysUploadStdPalette(4, colors, 4, 2);
  u16 got;
  std::memcpy(&got, s_HW_DB_BG_PLTT + 4, 2);
  EXPECT_EQ(got, 0x001F);
  QJL_BGSysResetStdPalette(0, 0x1234);
  std::memcpy(&got, s_HW_BG_PLTT, 2);
  EXPECT_EQ(got, 0x1234);
}

TEST_F(BgSys, PixelTestReadsTheCellsCharacter) {
  QJL_BGSysLayerHeader h = Header();
  QJL_BGSysCreateBG(0, &h, BGMODE_TEXT);
  // Character 1: pixel 0 of each row colour 3, the rest 0.
  std::vector<u8> chr(64, 0);
  for (u32 row = 0; row < 8; row++) chr[32 + row * 4] = 0x03;
  QJL_BGSysLoadChar(0, chr.data(), 64, 0);
  QJL_BGSysSetScrTile(0, 0, 0, 0x0001);
  QJL_BGSysSetScrTile(0, 1, 0, 0x0401);  // flipped horizontally
  u16 notZero = 0xFFFE;
  EXPECT_TRUE(QJL_BGSysIsPixelOfColor(0, 0, 3, &notZero));
  EXPECT_FALSE(QJL_BGSysIsPixelOfColor(0, 1, 3, &notZero));
  EXPECT_TRUE(QJL_BGSysIsPixelOfColor(0, 15, 3, &notZero));
  EXPECT_FALSE(QJL_BGSysIsPixelOfColor(0, 8, 3, &notZero));
  QJL_BGSysLayerHeader w = Header(1);
  w.charBase = 1;
  QJL_BGSysCreateBG(1, &w, BGMODE_TEXT);
  std::vector<u8> chr8(64, 9);
  QJL_BGSysLoadChar(1, chr8.data(), 64, 0);
  u16 endOnly = 0xFFFF;
  u16 nine[2] = {0x0109, 0xFFFF};
  EXPECT_FALSE(QJL_BGSysIsPixelOfColor(1, 0, 0, &endOnly));
  EXPECT_TRUE(QJL_BGSysIsPixelOfColor(1, 0, 0, nine));
  u8 tile[64];
  for (u32 i = 0; i < 64; i++) tile[i] = (u8)i;
  QJL_BGSysFlipTile(3, tile, 0);
  EXPECT_EQ(tile[0], 63);
  EXPECT_EQ(tile[7], 56);
}

} // namespace

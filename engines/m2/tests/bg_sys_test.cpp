// The display set-up, the background layers, their VRAM and the frame's
// register writes, the screen-buffer edits and the VRAM manager: seen in
// the simulated registers and memories.
#include <cstring>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "m2/bg_sys.h"
#include "m2/services.h"
#include "m2/vram_man.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

u32 Reg32(u32 offset) { return GXi_Reg32(offset); }
// Bits 8 to 12 of the display control register are the visible planes, BG0 to BG3 and then OBJ.
// `sub` is a register offset: 0 reads the main screen, GX_REG_SUB the sub screen.
u32 Planes(u32 sub) { return (GXi_DispCnt(sub) >> 8) & 0x1F; }

class BgSys : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    // Bank A goes to the main BG and bank B to the main OBJ; the VRAM tests below rely on this
    // mapping when they poke those memories directly.
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
    QJL_BGSysLCDConfig lcd = {1, 0, 0, 0};
    QJL_BGSysSetLCDConfig(&lcd);
  }
  void TearDown() override {
    // The background system goes before the base fixture it was set up on, in the reverse order of
    // SetUp.
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  // A layer of 256 x 256 with a full screen buffer at screen base 31.
  static QJL_BGSysHeader Header(u8 colourMode, u32 bufferBytes = 0x800, u8 charBase = 0) {
    // Scroll, priority and mosaic start at zero, so a test sets only what it checks. Two layers on
    // the same screen need different screen bases, which is why several tests override the 31.
    QJL_BGSysHeader h{};
    h.screenBufferSize = bufferBytes;
    h.screenSize = 1;
    h.colourMode = colourMode;
    h.screenBase = 31;
    h.charBase = charBase;
    h.charAreaSize = 0x4000;
    return h;
  }
};

TEST_F(BgSys, VisiblePlanesToggleOnlyOnAChange) {
  QJL_BGSysSetBGEnabledA(PLANE_BG1, 1);
  EXPECT_EQ(Planes(0), PLANE_BG1);
  QJL_BGSysSetBGEnabledA(PLANE_BG1, 1);  // visible already
  EXPECT_EQ(Planes(0), PLANE_BG1);
  QJL_BGSysSetBGEnabledA(PLANE_BG2, 0);  // hidden already
  EXPECT_EQ(Planes(0), PLANE_BG1);
  QJL_BGSysSetEnabledBGsA(PLANE_BG0);
  // The whole mask is toggled once, not bit by bit: BG0 alone is 1, the mask is 3, and 1 ^ 3 = 2
  // leaves BG1.
  QJL_BGSysSetBGEnabledA(PLANE_BG0 | PLANE_BG1, 0);  // the exclusive-or shows BG1
  EXPECT_EQ(Planes(0), PLANE_BG1);
  QJL_BGSysSetEnabledBGsA(PLANE_BG2 | PLANE_OBJ);
  QJL_BGSysDisableBGsA();
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA(), PLANE_OBJ);
  EXPECT_EQ(Planes(0), PLANE_BG2 | PLANE_OBJ);  // the register waits for the next write
  // The toggle starts from the stored mask, which is OBJ only, not from the register, which still
  // shows BG2. Starting from the register would have switched BG2 off here.
  QJL_BGSysSetBGEnabledA(15, 1);
  EXPECT_EQ(Planes(0), 15u | PLANE_OBJ);
  // Layers 4 to 7 are the sub screen's, so layer 6 is its BG2.
  QJL_BGSysSetBGEnabled(6, 1);
  EXPECT_EQ(Planes(GX_REG_SUB), PLANE_BG2);
  QJL_BGSysSetBGEnabled(9, 1);  // past the layers
  EXPECT_EQ(Planes(GX_REG_SUB), PLANE_BG2);
}

TEST_F(BgSys, InitVRAMClearsAllButTheKeptBanks) {
  s_HW_BG_VRAM[5] = 0x5A;   // bank A, main BG
  s_HW_OBJ_VRAM[5] = 0x5A;  // bank B, main OBJ
  GX_SetBankForLCDC(GX_VRAM_E);
  s_HW_LCDC_VRAM[0x80000 + 9] = 0x5A;  // bank E, unmapped afterwards
  GX_DisableBankForLCDC();
  std::memset(s_HW_DB_BG_PLTT, 0x11, GX_PLTT_SIZE);
  // The argument names the banks to keep. B is checked through its OBJ mapping, E only after it is
  // mapped to LCDC again.
  QJL_BGSysInitVRAM(GX_VRAM_B | GX_VRAM_E);
  EXPECT_EQ(s_HW_OBJ_VRAM[5], 0x5A);
  GX_SetBankForLCDC(GX_VRAM_E);
  EXPECT_EQ(s_HW_LCDC_VRAM[0x80000 + 9], 0x5A);
  GX_DisableBankForLCDC();
  QJL_BGSysInitVRAM(0);
  EXPECT_EQ(s_HW_OBJ_VRAM[5], 0);
  GX_SetBankForLCDC(GX_VRAM_ALL);
  // One byte each in banks A, E and C, then the very last byte of the LCDC range.
  for (u32 at : {0x5u, 0x80009u, 0x40000u + 77, GX_LCDC_VRAM_SIZE - 1}) EXPECT_EQ(s_HW_LCDC_VRAM[at], 0) << at;
  GX_DisableBankForLCDC();
  u32 w;
  // Byte 1016 is the last of the 128 OAM entries of 8 bytes. Its Y of 0xC0 = 192 lies just below
  // the 192 visible lines, which hides the sprite.
  std::memcpy(&w, s_HW_DB_OAM + 1016, 4);
  EXPECT_EQ(w, 0xC0u);
  EXPECT_EQ(s_HW_DB_BG_PLTT[511], 0);
}

TEST_F(BgSys, CreateBGWritesControlScrollAndReservesTheScreen) {
  QJL_BGSysHeader h = Header(0);
  h.scrollX = 300;
  h.scrollY = -4;
  h.priority = 2;
  h.mosaic = 1;
  EXPECT_TRUE(QJL_BGSysCreateBG(1, &h, BG_MODE_TEXT));
  u16 control = G2_GetBG1Control();
  EXPECT_EQ(control & 3, 2);
  EXPECT_EQ((control >> 8) & 0x1F, 31);
  EXPECT_EQ(control & 0x40, 0x40);
  EXPECT_EQ(QJL_BGSysGetBGPriority(1), 2u);
  // Each layer has 4 bytes of offsets, so BG1 is at + 4. The fields hold 9 bits: 300 fits, while
  // -4 becomes 508.
  EXPECT_EQ(Reg32(GX_REG_BG0OFS + 4), (300u & 0x1FF) | ((u32)(-4 & 0x1FF) << 16));
  s32 x, y;
  QJL_NetGetBG1Offset(&x, &y);
  // The getter returns the offsets as they were given. The 9-bit register could not tell -4 from
  // 508.
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, -4);
  EXPECT_EQ(QJL_BGSysGetBGBytesPerTile(1), 32u);
  // Screen base 31 is unit 31 x 2048 / 32 = 1984 of the main area: taken.
  EXPECT_FALSE(QJL_BGSysCreateBG(0, &h, BG_MODE_TEXT));
  // The refused reservation is reported, but layer 0 still has its screen buffer.
  EXPECT_NE(QJL_BGSysIsScrHeapExists(0), nullptr);
}

TEST_F(BgSys, CharacterRunsCountInTheLayersTiles) {
  // Neither layer has a screen buffer, and both can use screen base 31 because layer 4 is on the
  // sub screen and layer 1 on the main one.
  QJL_BGSysHeader h16 = Header(0, 0, 1), h256 = Header(1, 0, 2);
  QJL_BGSysCreateBG(4, &h16, BG_MODE_TEXT);
  QJL_BGSysCreateBG(1, &h256, BG_MODE_TEXT);
  EXPECT_EQ(QJL_BGSysAllocChar(4, 33, 0), 0u);
  EXPECT_EQ(QJL_BGSysAllocChar(4, 1, 0), 2u);  // 33 bytes took 2 tiles of 32
  EXPECT_EQ(QJL_BGSysAllocChar(1, 33, 0), 0u);
  EXPECT_EQ(QJL_BGSysAllocChar(1, 1, 0), 1u);  // 1 tile of 64
  // With 1 as the last argument the search runs from the end: the area has 0x4000 / 32 = 512
  // tiles, so two tiles start at 510.
  EXPECT_EQ(QJL_BGSysAllocChar(4, 64, 1), 0x4000u / 32 - 2);  // ends at the area's last tile
  EXPECT_FALSE(QJL_BGSysAllocCharAt(4, 0, 1));
  QJL_BGSysFreeCharMemory(4, 0, 33);
  EXPECT_TRUE(QJL_BGSysAllocCharAt(4, 0, 2));
  // A run as large as the whole area can't fit while other runs are held; the failure is BG_NONE,
  // not 0, which is a valid tile.
  EXPECT_EQ(QJL_BGSysAllocChar(4, 0x4000, 0), BG_NONE);
  EXPECT_EQ(QJL_BGSysAllocChar(9, 32, 0), BG_NONE);
}

TEST_F(BgSys, FilledAndLoadedCharactersReachVRAM) {
  QJL_BGSysHeader h16 = Header(0, 0, 1), h256 = Header(1, 0, 2);
  QJL_BGSysCreateBG(0, &h16, BG_MODE_TEXT);
  QJL_BGSysCreateBG(6, &h256, BG_MODE_TEXT);
  // Two tiles from tile 3 on: the checks take the first byte of tile 3, the last of tile 4 and the
  // first of tile 5, which must stay clear. The nibble 3 is doubled to 0x33, one for each of the
  // two pixels in a byte.
  QJL_BGSysFillChar(0, 0x13, 2, 3);  // 16 colours keep the low nibble
  const u8 *main = (const u8 *)QJL_BGSysGetBGCharAddress(0);
  ASSERT_EQ(main, s_HW_BG_VRAM + 0x4000);
  EXPECT_EQ(main[3 * 32], 0x33);
  EXPECT_EQ(main[5 * 32 - 1], 0x33);
  EXPECT_EQ(main[5 * 32], 0);
  QJL_BGSysFillChar(6, 0x13, 1, 1);
  const u8 *sub = (const u8 *)QJL_BGSysGetBGCharAddress(6);
  EXPECT_EQ(sub[64], 0x13);
  u8 tile[64];
  for (u32 i = 0; i < 64; i++) tile[i] = (u8)i;
  u32 at = QJL_BGSysLoadCharDynamic(6, tile, 64);
  EXPECT_EQ(at, 0u);  // the fill marked 32-byte units 1026-1027, past tile 0's unit 512
  EXPECT_EQ(std::memcmp(sub, tile, 64), 0);
}

TEST_F(BgSys, ScreenUploadsWaitForTheUpdateAndALayerWithoutBufferSendsNothing) {
  QJL_BGSysHeader h = Header(0);
  QJL_BGSysCreateBG(2, &h, BG_MODE_TEXT);
  QJL_BGSysHeader none = Header(0, 0);
  none.screenBase = 20;
  QJL_BGSysCreateBG(3, &none, BG_MODE_TEXT);
  u8 *scr = s_HW_BG_VRAM + 31 * 2048;
  QJL_BGSysFillScrAsync(2, 0x1234);
  QJL_BGSysFillScrAsync(2, 0x4321);  // two requests, one upload
  EXPECT_EQ(scr[0], 0);
  u8 *other = s_HW_BG_VRAM + 20 * 2048;
  // A marker in VRAM where layer 3's screen would go; any upload for that layer would overwrite
  // it.
  other[0] = 0x77;
  QJL_BGSysFillScrAsync(3, 0x1111);
  QJL_BGSysClearScr(3);
  QJL_BGSysQueueScrLoad(3);
  QJL_BGSysUpdate();
  u16 e;
  // The last entry of the 0x800 bytes shows that the whole buffer was sent, with the contents it
  // had at the update.
  std::memcpy(&e, scr + 0x7FE, 2);
  EXPECT_EQ(e, 0x4321);
  EXPECT_EQ(other[0], 0x77);
  EXPECT_EQ(QJL_BGSysGet()->screenRequests, 0);
}

TEST_F(BgSys, TransformRequestsAreWrittenTogetherAtTheUpdate) {
  QJL_BGSysHeader h = Header(1);
  QJL_BGSysCreateBG(3, &h, BG_MODE_AFFINE);
  u32 a = GX_REG_BG3PA;
  EXPECT_EQ(Reg32(a), 0x100u);  // the identity: a = 1.0, b = 0
  QJL_BGSysScaleBGReq(3, 3, 2 * BG_SCALE_ONE);
  QJL_BGSysMoveBGReq(3, 0, 40);
  EXPECT_EQ(Reg32(a), 0x100u);
  EXPECT_EQ(Reg32(a + 8), 0u);
  QJL_BGSysUpdate();
  // The matrix maps screen to layer, so it holds the inverse of the scale, with 8 fraction bits: 1
  // / 2 = 0x80.
  EXPECT_EQ(Reg32(a) & 0xFFFF, 0x80u);   // x scale 2 gives 0.5
  EXPECT_EQ(Reg32(a + 4) >> 16, 0x100u);
  // The offset passes through the matrix too: 40 x 0.5 = 20 pixels, and the shift by 4 turns 12
  // fraction bits into the register's 8.
  EXPECT_EQ(Reg32(a + 8), (u32)(40 * 2048) >> 4);
  QJL_BGSysRotateBGReq(3, 0, 5);
  QJL_BGSysRotateBGReq(3, 2, 10);
  // Operation 0 sets 5 and operation 2 subtracts 10; the -5 wraps in 16 bits to 65531.
  EXPECT_EQ(QJL_BGSysGet()->layers[3].rotation, 65531);
  QJL_BGSysUpdate();
  // A direct move shows the layer unrotated and unscaled until the next flush.
  QJL_BGSysMoveBG(3, 1, 8);
  // Operation 1 adds 8 to the stored 40. With a scale of 1.0 the 48 pixels reach the register
  // unhalved.
  EXPECT_EQ(Reg32(a), 0x100u);
  EXPECT_EQ(Reg32(a + 8), 48u * 4096 >> 4);
  // Text layers take their offsets; the request waits for the update.
  QJL_BGSysHeader t = Header(0, 0);
  t.screenBase = 10;
  QJL_BGSysCreateBG(5, &t, BG_MODE_TEXT);
  // Operation 3 sets y to 7 and operation 4 adds 2, so both requests add up to 9 before anything
  // is written.
  QJL_BGSysMoveBGReq(5, 3, 7);
  QJL_BGSysMoveBGReq(5, 4, 2);
  QJL_BGSysMoveBGReq(5, 99, 2);  // no such operation
  EXPECT_EQ(Reg32(GX_REG_SUB + GX_REG_BG0OFS + 4), 0u);
  QJL_BGSysUpdate();
  EXPECT_EQ(Reg32(GX_REG_SUB + GX_REG_BG0OFS + 4), 9u << 16);
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(5), 9);
}

TEST_F(BgSys, PalettesAndTheBackdrop) {
  u16 colours[3] = {0x7FFF, 0x001F, 0x03E0};
  QJL_BGSysUploadStdPalette(7, colours, sizeof colours, 32);
  EXPECT_EQ(std::memcmp(s_HW_DB_BG_PLTT + 32, colours, sizeof colours), 0);
  QJL_BGSysResetStdPalette(0, 0x1234);
  // Colour 0 is the backdrop, stored low byte first.
  EXPECT_EQ(s_HW_BG_PLTT[0], 0x34);
  EXPECT_EQ(s_HW_BG_PLTT[1], 0x12);
}

TEST_F(BgSys, TileIndexesOfEachScreenSize) {
  struct Case {
    u8 x, y;
    u32 size;
    // Size 0 is 16 tiles wide: 2 x 16 + 3 = 35. Wider layers are stored as blocks of 32 x 32 =
    // 1024 entries: (40, 5) in size 3 is 1024 + 5 x 32 + 8 = 1192, and (40, 40) in size 4 is 3 x
    // 1024 + 8 x 32 + 8 = 3336. An unknown size gives 0.
    u16 index;
  } cases[] = {{3, 2, 0, 35}, {3, 2, 1, 67}, {3, 40, 2, 1283}, {40, 5, 3, 1192}, {40, 40, 4, 3336}, {3, 3, 5, 0}};
  for (const Case &c : cases) EXPECT_EQ(QJL_BGSysConvCoordsToTileIndex(c.x, c.y, c.size), c.index) << c.size;
  // The left block is 32 x 20 = 640 entries. The right one is only 8 wide, so row 2, column 3 adds
  // 2 x 8 + 3 = 19.
  EXPECT_EQ(QJL_BGSysConvCoordsToTileIndexEx(35, 2, 40, 20), 659);
  EXPECT_EQ(QJL_BGSysConvCoordsToTileIndexEx(5, 2, 20, 20), 45);
  EXPECT_EQ(QJL_BGSysConvCoordsToTileIndexEx(5, 33, 40, 40), 40 * 32 + 32 + 5);
  EXPECT_EQ(QJL_BGSysConvCoordsToTileIndexEx(33, 33, 40, 40), 40 * 32 + 8 * 32 + 8 + 1);
  u32 w = 1, h = 1;
  QJL_BGSysGetTileDimensions(9, &w, &h);
  // An unknown size leaves both outputs as they were.
  EXPECT_EQ(w + h, 2u);
}

TEST_F(BgSys, AreaCopiesWrapAtColumn256AndFillsKeepOrSetThePalette) {
  QJL_BGSysHeader h = Header(0);
  QJL_BGSysCreateBG(0, &h, BG_MODE_TEXT);
  u16 src[10];
  for (u16 i = 0; i < 10; i++) src[i] = (u16)(100 + i);
  QJL_BGSysLoadScrAreaAll(0, src, 250, 1, 10, 1);
  const u16 *buf = QJL_BGSysIsScrHeapExists(0);
  // Columns 250 to 255 take the first six entries; the seventh wraps to column 0 of row 1, which
  // is index 32.
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(buf[32 + i], 106 + i);
  EXPECT_EQ(buf[36], 0);
  buf = QJL_BGSysIsScrHeapExists(0);
  QJL_BGSysSetScrTile(0, 0, 0, 0x7012);
  QJL_BGSysSetScrTile(0, 1, 0, 0x7012);
  // The palette number is in bits 12 to 15 of an entry. Passing 16 keeps the old one, 7 here,
  // while 3 in the next call replaces it.
  QJL_BGSysFillScrArea(0, 5, 0, 0, 1, 1, 16);
  QJL_BGSysFillScrArea(0, 5, 1, 0, 1, 1, 3);
  EXPECT_EQ(buf[0], 0x7005);
  EXPECT_EQ(buf[1], 0x3005);
  QJL_BGSysFillScrArea(0, 0x0AB, 30, 31, 5, 5, 17);  // cut at the layer's edge
  EXPECT_EQ(buf[31 * 32 + 31], 0x0AB);
  EXPECT_EQ(buf[0x3FF], 0x0AB);
  QJL_BGSysSetScrPaletteNo(0, 0, 0, 2, 1, 9);
  EXPECT_EQ(buf[0], 0x9005);
  EXPECT_EQ(buf[1], 0x9005);
}

TEST_F(BgSys, PixelColoursReadThroughTheFlipBits) {
  QJL_BGSysHeader h = Header(0, 0x800, 1);
  QJL_BGSysCreateBG(0, &h, BG_MODE_TEXT);
  u8 tile[32] = {};
  // With 16 colours the low nibble is the left pixel of each pair.
  tile[0] = 0x21;       // pixels (0, 0) = 1 and (1, 0) = 2
  tile[31] = 0x30;      // pixel (7, 7) = 3
  QJL_BGSysLoadChar(0, tile, 32, 1);
  QJL_BGSysSetScrTile(0, 0, 0, 1);
  QJL_BGSysSetScrTile(0, 1, 0, 1 | 0xC00);  // both flips
  // For a 16-colour layer the argument is a mask with one bit for each colour: 0x0006 is colours 1
  // and 2, and 0xFFFE is all but 0.
  u16 oneOrTwo = 0x0006, notZero = 0xFFFE, three = 0x0008;
  EXPECT_TRUE(QJL_BGSysIsPixelOfColor(0, 0, 0, &oneOrTwo));
  EXPECT_TRUE(QJL_BGSysIsPixelOfColor(0, 1, 0, &oneOrTwo));
  EXPECT_FALSE(QJL_BGSysIsPixelOfColor(0, 2, 0, &notZero));
  EXPECT_TRUE(QJL_BGSysIsPixelOfColor(0, 8, 0, &three));  // (7 - 0, 7 - 0) of the stored tile
  EXPECT_TRUE(QJL_BGSysIsPixelOfColor(0, 15, 7, &oneOrTwo));
  QJL_BGSysHeader h256 = Header(1, 0x800, 2);
  h256.screenBase = 20;
  QJL_BGSysCreateBG(1, &h256, BG_MODE_TEXT);
  u8 big[64] = {};
  big[9] = 9;
  big[10] = 5;
  QJL_BGSysLoadChar(1, big, 64, 1);
  QJL_BGSysSetScrTile(1, 0, 0, 1);
  // For a 256-colour layer the same argument is a list of colours ended by 0xFFFF. Bytes 9 and 10
  // of the tile are pixels (1, 1) and (2, 1), of colours 9 and 5.
  u16 list[] = {4, 9, 0xFFFF};
  EXPECT_TRUE(QJL_BGSysIsPixelOfColor(1, 1, 1, list));
  EXPECT_FALSE(QJL_BGSysIsPixelOfColor(1, 2, 1, list));
  u16 mask = 0xFFFF;
  QJL_BGSysHeader none = Header(0, 0);
  none.screenBase = 8;
  QJL_BGSysCreateBG(2, &none, BG_MODE_TEXT);
  EXPECT_FALSE(QJL_BGSysIsPixelOfColor(2, 0, 0, &mask));
}

TEST_F(BgSys, VRAMManagerUnitsAndAddresses) {
  EXPECT_EQ(QJL_VRAMManagerCalcBankSizeBytes(GX_VRAM_A | GX_VRAM_E), 192u * 1024);
  EXPECT_EQ(QJL_VRAMManagerGetObjTileMappingBoundary(0x200010), 128u);
  EXPECT_EQ(QJL_VRAMManagerGetObjTileMappingBoundary(0x123), 32u);
  // Banks F and G: 32 KB, 1 KB reserved, 128-byte units.
  QJL_VRAMManager *m = QJL_VRAMManagerCreate(0, 1, GX_VRAM_F | GX_VRAM_G, 1024, 0x200010);
  // (32768 - 1024) / 128 = 248: the reserved bytes come off before the division into units.
  EXPECT_EQ(m->area->numUnits, 248);
  QJL_VRAMAllocation a, b;
  QJL_VRAMManagerAllocInit(&a);
  EXPECT_TRUE(QJL_VRAMManagerAllocIsInvalid(&a));
  ASSERT_TRUE(QJL_VRAMManagerAlloc(m, 129, &a));
  EXPECT_EQ(a.units, 2u);
  ASSERT_TRUE(QJL_VRAMManagerAlloc(m, 128, &b));
  // Addresses count from after the reserved 1024 bytes, and the first allocation holds units 0 and
  // 1.
  EXPECT_EQ(QJL_VRAMManagerGetAllocAddress(m, &b), 1024u + 2 * 128);
  QJL_VRAMManagerDeAlloc(m, &a);
  EXPECT_TRUE(QJL_VRAMManagerAllocIsInvalid(&a));
  // Units 3 to 247 are exactly 245, so this run fills everything after b and leaves only the freed
  // units 0 and 1.
  ASSERT_TRUE(QJL_VRAMManagerAlloc(m, 245 * 128, &a));
  QJL_VRAMAllocation c;
  QJL_VRAMManagerAllocInit(&c);
  // 257 bytes round up to 3 units. The failed call leaves the allocation invalid.
  EXPECT_FALSE(QJL_VRAMManagerAlloc(m, 257, &c));  // 2 units are left
  EXPECT_TRUE(QJL_VRAMManagerAllocIsInvalid(&c));
  QJL_VRAMManagerFree(m);
  QJL_VRAMManager *plain = QJL_VRAMManagerCreate(0, 0, GX_VRAM_I, 0, 0x200010);
  // The mapping value alone doesn't set the unit: 0x200010 gave 128 bytes above, but with 0 as the
  // second argument the unit is 32.
  EXPECT_EQ(plain->unitSize, 32);
  QJL_VRAMManagerFree(plain);
}

} // namespace

// 2D resource loading: palettes by type, offset and stored count, screens
// with a character shift on both colour modes, immediate and queued,
// characters static and dynamic, the kept files, and files that lie.
#include <cstring>
#include <vector>

#include "testsupport/capture.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/g2d_io.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Each value is a position in the list Members() returns, so the two orders must change together.
// The messages checked further down also name members 4, 5 and 7 by number.
enum Member : u32 { TWO_OF_THREE, PLAIN_256, SCREEN, CHARS, TRUNCATED, COUNT_TOO_BIG, NOT_2D, BLOCK_TOO_SHORT };

// Entry i holds base + i, so a value read back from video memory tells which source entry landed
// there.
std::vector<u16> Ramp(u32 n, u16 base = 0) {
  std::vector<u16> v;
  for (u32 i = 0; i < n; i++) v.push_back((u16)(base + i));
  return v;
}

// For the 64 bytes used here no value is zero or repeats, so a cleared or shifted byte can't pass
// for a loaded one. The first zero would come at i = 73, where 73 * 7 + 1 = 512 wraps to 0.
romfix::Bytes Tiles(u32 n) {
  romfix::Bytes b;
  for (u32 i = 0; i < n; i++) b.push_back((u8)(i * 7 + 1));
  return b;
}

std::vector<romfix::Bytes> Members() {
  using namespace romfix;
  Bytes chars = G2dFile({G2dChar(1, 2, 3, Tiles(64))});
  // Only the tail goes: the headers still give the full sizes, so the character block now claims
  // 20 bytes more than the file has.
  Bytes cut(chars.begin(), chars.end() - 20);
  Bytes shortBlock = G2dFile({G2dPltt(3, Ramp(16))});
  Put32(shortBlock, 20, 4);  // a block smaller than its own header
  // 48 colours make three 16-colour palettes, but the count block lists only two, 3 and 9. A load
  // that follows it stops after 32 colours.
  return {G2dFile({G2dPltt(3, Ramp(48, 0x100)), G2dPcmp({3, 9})}),
          G2dFile({G2dPltt(4, Ramp(256))}),
          G2dFile({G2dScrn(256, 256, 0, Ramp(1024))}),
          chars,
          cut,
          G2dFile({G2dPcmp(Ramp(40)), G2dPltt(3, Ramp(16, 0x200))}),
          {1, 2, 3},
          shortBlock};
}

class G2dIo : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    OneArchive(Members());
    // The second entry is the bank for the main screen's extended background palettes. It is 0
    // here, and the extended palette test sets the banks again with bank E in that place.
    QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
    QJL_BGSysInitVRAM(0);
    QJL_BGSysSetVRAMBanks(&banks);
    QJL_BGSysCreate(0);
  }
  void TearDown() override {
    QJL_BGSysFree();
    M2Test::TearDown();
  }
  // The ASSERT needs a void function and, when it fails, leaves only this helper: the calling test
  // goes on without its layer.
  static void Layer(u32 layer, u8 colourMode, u32 bufferBytes, u8 screenBase, u32 charAreaSize = 0x4000) {
    QJL_BGSysHeader h{};
    h.screenBufferSize = bufferBytes;
    h.screenSize = 1;
    h.colourMode = colourMode;
    h.screenBase = screenBase;
    h.charAreaSize = charAreaSize;
    ASSERT_TRUE(QJL_BGSysCreateBG(layer, &h, BG_MODE_TEXT));
  }
  // The index counts 16-bit units, not bytes; the copy avoids reading a u16 through a pointer that
  // may not be aligned for it.
  static u16 At(const u8 *memory, u32 index) {
    u16 v;
    std::memcpy(&v, memory + index * 2, 2);
    return v;
  }
};

TEST_F(G2dIo, PaletteSizeFromTheStoredCountTheColoursOrTheCaller) {
  // The 0xEE fill marks colours the load must not touch, which then read 0xEEEE.
  std::memset(s_HW_BG_PLTT, 0xEE, GX_PLTT_SIZE);
  QJL_BGSysLoadVCLRDefault(0, TWO_OF_THREE, G2DIO_PLTT_MAIN_BG, 0, 0, 0);
  EXPECT_EQ(At(s_HW_BG_PLTT, 0), 0x100);
  EXPECT_EQ(At(s_HW_BG_PLTT, 31), 0x11F);  // two 16-colour palettes: 64 bytes
  EXPECT_EQ(At(s_HW_BG_PLTT, 32), 0xEEEE);

  std::memset(s_HW_DB_BG_PLTT, 0xEE, GX_PLTT_SIZE);
  // Offset 32 skips 16 colours and size 0 means the rest: 512 - 32 = 480 bytes, so 240 colours
  // land at 0 to 239.
  QJL_G2DIOLoadVCLR(0, PLAIN_256, G2DIO_PLTT_SUB_BG, 32, 0, 0, 0);
  EXPECT_EQ(At(s_HW_DB_BG_PLTT, 0), 16);  // 480 bytes from colour 16
  EXPECT_EQ(At(s_HW_DB_BG_PLTT, 239), 255);
  EXPECT_EQ(At(s_HW_DB_BG_PLTT, 240), 0xEEEE);

  std::memset(s_HW_OBJ_PLTT, 0xEE, GX_PLTT_SIZE);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
  // Source offset, destination and size are all in bytes: from byte 2, 4 bytes go to byte 8, which
  // puts colours 1 and 2 at entries 4 and 5.
  QJL_G2DIOLoadArcVCLR(arc, PLAIN_256, G2DIO_PLTT_MAIN_OBJ, 2, 8, 4, 0);
  EXPECT_EQ(At(s_HW_OBJ_PLTT, 3), 0xEEEE);
  EXPECT_EQ(At(s_HW_OBJ_PLTT, 4), 1);
  EXPECT_EQ(At(s_HW_OBJ_PLTT, 5), 2);
  EXPECT_EQ(At(s_HW_OBJ_PLTT, 6), 0xEEEE);
  QJL_ArcToolFree(arc);
}

TEST_F(G2dIo, ExtendedPalettesLoadBetweenTheirBracketCalls) {
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A, GX_VRAM_E, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_G2DIOLoadVCLR(0, PLAIN_256, G2DIO_PLTT_MAIN_BG_EXT, 0, 0x2000, 0, 0);
  EXPECT_EQ(GX_GetBankForBGExtPltt(), (u32)GX_VRAM_E);  // mapped back after the load
  // The CPU can't address a bank while it serves as extended palette memory, so the test maps bank
  // E to LCDC before it reads the result.
  GX_SetBankForLCDC(GX_VRAM_E);
  const u8 *slot = s_HW_LCDC_VRAM + 0x80000 + 0x2000;
  EXPECT_EQ(At(slot, 0), 0);
  EXPECT_EQ(At(slot, 255), 255);
  EXPECT_EQ(At(slot, 256), 0);
  GX_DisableBankForLCDC();
}

TEST_F(G2dIo, APaletteCountPastTheColoursLoadsOnlyTheColours) {
  std::memset(s_HW_DB_OBJ_PLTT, 0xEE, GX_PLTT_SIZE);
  CaptureStderr();
  // The count claims 40 palettes, 640 colours, while the file holds 16, so the load ends at colour
  // 15.
  QJL_G2DIOLoadVCLR(0, COUNT_TOO_BIG, G2DIO_PLTT_SUB_OBJ, 0, 0, 0, 0);
  QJL_G2DIOLoadVCLR(0, PLAIN_256, G2DIO_PLTT_SUB_OBJ, 600, 64, 0, 0);  // an offset past the colours
  std::string err = CapturedStderr();
  EXPECT_EQ(At(s_HW_DB_OBJ_PLTT, 15), 0x20F);
  EXPECT_EQ(At(s_HW_DB_OBJ_PLTT, 16), 0xEEEE);
  EXPECT_EQ(At(s_HW_DB_OBJ_PLTT, 32), 0xEEEE);
  EXPECT_NE(err.find("2D file (archive 0, member 5): its palette count runs past its colours"), std::string::npos)
      << err;
}

TEST_F(G2dIo, ScreenShiftMovesEntriesOrBytesByColourMode) {
  Layer(2, 0, 0x800, 31);
  // This layer has 256 colours and no screen buffer, while layer 2 above has 16 colours and a
  // buffer; the shift and the queued load depend on these two differences.
  Layer(1, 1, 0, 20);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
  // 16 colours: each 16-bit entry; a carry reaches the upper bits.
  loadBGScrToVramByVarcNoReserve(0, SCREEN, 2, 0, 0x40, 0, FALSE, 0);
  const u8 *scr = s_HW_BG_VRAM + 31 * 2048;
  EXPECT_EQ(At(scr, 0), 0x40);
  EXPECT_EQ(At(scr, 1023), 1023 + 0x40);
  // 256 colours: each byte; a layer without a buffer uploads the queued form at once.
  QJL_G2DIOLoadVSCRAsync(arc, SCREEN, 1, 0, 0x40, 0, FALSE, 0);
  const u8 *raw = s_HW_BG_VRAM + 20 * 2048;
  EXPECT_EQ(raw[0], 0x40);
  EXPECT_EQ(raw[1], 0x40);
  // Entry 200 is 0x00C8: its low byte becomes 200 + 64 = 264, which wraps to 8 without a carry
  // into the high byte.
  EXPECT_EQ(raw[2 * 200], (u8)(200 + 0x40));
  EXPECT_EQ(raw[2 * 1023 + 1], 3 + 0x40);
  // With a buffer the queued form waits for the update; an offset in entries.
  QJL_G2DIOLoadVSCRAsync(arc, SCREEN, 2, 4, 0, 8, FALSE, 0);
  EXPECT_EQ(At(scr, 4), 4 + 0x40);
  QJL_BGSysUpdate();
  EXPECT_EQ(At(scr, 4), 0);
  EXPECT_EQ(At(scr, 7), 3);
  EXPECT_EQ(At(scr, 8), 8 + 0x40);
  QJL_ArcToolFree(arc);
}

TEST_F(G2dIo, CharactersStaticAndDynamic) {
  // The character area is only 0x800 bytes, 64 characters of 32 bytes, so that one allocation can
  // use it up later.
  Layer(0, 0, 0x800, 31, 0x800);
  const romfix::Bytes tiles = Tiles(64);
  EXPECT_EQ(QJL_BGSysLoadVCGRStatic(0, CHARS, 0, 3, 0, FALSE, 0), 64u);
  EXPECT_EQ(std::memcmp(s_HW_BG_VRAM + 3 * 32, tiles.data(), 64), 0);
  // A size of 32 cuts the load to one character, so character 11 must still be empty.
  EXPECT_EQ(QJL_BGSysLoadVCGRStatic(0, CHARS, 0, 10, 32, FALSE, 0), 32u);
  EXPECT_EQ(s_HW_BG_VRAM[10 * 32 + 31], tiles[31]);
  EXPECT_EQ(s_HW_BG_VRAM[11 * 32], 0);

  const u32 h = QJL_BGSysLoadVCGRDynamic(0, CHARS, 0, 0, FALSE, 0);
  ASSERT_NE(h, 0u);
  // The handle packs the byte size in its upper half and the first character in its lower half;
  // the free call below takes it apart the same way.
  EXPECT_EQ(h >> 16, 64u);
  EXPECT_EQ(std::memcmp(s_HW_BG_VRAM + (h & 0xFFFF) * 32, tiles.data(), 64), 0);
  QJL_BGSysFreeCharMemory(0, h & 0xFFFF, h >> 16);
  // No free character memory: 0, nothing loaded.
  ASSERT_NE(QJL_BGSysAllocChar(0, 0x800, 0), BG_NONE);
  std::memset(s_HW_BG_VRAM, 0, 0x800);
  EXPECT_EQ(QJL_BGSysLoadVCGRDynamic(0, CHARS, 0, 0, FALSE, 0), 0u);
  for (u32 i = 0; i < 0x800; i++) ASSERT_EQ(s_HW_BG_VRAM[i], 0) << i;

  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
  std::memset(s_HW_OBJ_VRAM, 0, 256);
  EXPECT_EQ(loadOBJCharToVram(arc, CHARS, 0, 128, 0, FALSE, 0), 64u);
  EXPECT_EQ(std::memcmp(s_HW_OBJ_VRAM + 128, tiles.data(), 64), 0);
  QJL_ArcToolFree(arc);
}

TEST_F(G2dIo, KeptFilesAndFilesThatAreNotWhatTheyClaim) {
  G2dCharacterData *c = nullptr;
  void *f = QJL_G2DIOReadBGVCGR(0, CHARS, FALSE, &c, 0);
  ASSERT_NE(f, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->szByte, 64u);
  EXPECT_EQ(c->W, 2);
  QJL_HeapFree(f);
  G2dPaletteData *p = nullptr;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(0, 0);
  f = QJL_G2DIOReadVCLRArc(arc, PLAIN_256, &p, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(p->szByte, 512u);
  QJL_HeapFree(f);
  void *scr = nullptr;
  f = QJL_G2DIOReadVSCR(0, SCREEN, FALSE, &scr, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(At((const u8 *)scr + G2DIO_SCREEN_ENTRIES_AT, 9), 9);
  QJL_HeapFree(f);

  // No such block: null, quietly. A lying file: null, load nothing, one line.
  G2dCellDataBank *cells = (G2dCellDataBank *)&cells;
  EXPECT_EQ(QJL_G2DIOReadVCERArc(arc, CHARS, FALSE, &cells, 0), nullptr);
  // The pointer was set to a non-null value beforehand, so null here proves the call wrote it.
  EXPECT_EQ(cells, nullptr);
  CaptureStderr();
  EXPECT_EQ(QJL_G2DIOReadVCLR(0, CHARS, &p, 0), nullptr);
  std::string quiet = CapturedStderr();
  EXPECT_EQ(quiet, "");
  Layer(0, 0, 0x800, 31);
  std::memset(s_HW_BG_VRAM, 0, 0x200);
  CaptureStderr();
  // The requested size comes back even though the file is refused, so this result doesn't show
  // that anything was loaded; the zero check on VRAM below does.
  EXPECT_EQ(QJL_BGSysLoadVCGRStatic(0, TRUNCATED, 0, 0, 48, FALSE, 0), 48u);
  EXPECT_EQ(QJL_G2DIOReadOBJVCGR(0, TRUNCATED, FALSE, &c, 0), nullptr);
  EXPECT_EQ(QJL_G2DIOReadVCLR(0, NOT_2D, &p, 0), nullptr);
  EXPECT_EQ(QJL_G2DIOReadVCLR(0, BLOCK_TOO_SHORT, &p, 0), nullptr);
  EXPECT_EQ(QJL_G2DIOReadVCLR(0, 99, &p, 0), nullptr);  // no such member
  std::string err = CapturedStderr();
  for (u32 i = 0; i < 0x200; i++) ASSERT_EQ(s_HW_BG_VRAM[i], 0) << i;
  EXPECT_NE(err.find("(archive 0, member 4): its blocks run past the file's end"), std::string::npos) << err;
  EXPECT_NE(err.find("(archive 0, member 7): its blocks run past"), std::string::npos) << err;
  QJL_ArcToolFree(arc);
}

}  // namespace

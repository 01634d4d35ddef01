// 2D files from the kit's archive into background memory, sprite memory
// and the palettes: whole or partial, packed or not, at once or at the
// V-blank; a file whose sizes claim more than it holds loads only what it
// holds and says which archive and member.
#include <cstring>
#include <string>
#include <vector>

#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "testsupport/capture.h"
#include "m1_test.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "m1/arc.h"
#include "m1/bg_sys.h"
#include "m1/g2d_io.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_g2d_io_test {

constexpr u32 kArc = m1kit::kBgArchive;

class G2dIo : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    UseKitArchive(romfix::ArchivePath(kArc).c_str());
    KitArchivePaths();
    GX_SetBankForBG(GX_VRAM_A);
    GX_SetBankForSubBG(GX_VRAM_C);
    GX_SetBankForOBJ(GX_VRAM_B);
    QJL_BGSysCreate(0);
    QJL_BGSysLayerHeader buffered = m1test::LayerHeader(0x800, 31, 0), direct = m1test::LayerHeader(0, 30, 1);
    QJL_BGSysCreateBG(0, &buffered, BGMODE_TEXT);
    QJL_BGSysCreateBG(1, &direct, BGMODE_TEXT);
  }
  void TearDown() override {
    QJL_BGSysFree();
    M1Test::TearDown();
  }
  static u16 Colour(const u8 *pltt, u32 i) {
    u16 c;
    std::memcpy(&c, pltt + 2 * i, 2);
    return c;
  }
};

TEST_F(G2dIo, PalettesLoadTheirWholeDataOrTheCompressedCountFromAnOffset) {
  // Two 16-colour palettes without a count: all 64 bytes at byte 64.
  std::memset(s_HW_BG_PLTT, 0xEE, 256);
  QJL_BGSysLoadVCLRDefault(kArc, m1kit::kG2dTwoPalettes, G2DIO_PLTT_MAIN_BG, 64, 0, 0);
  EXPECT_EQ(Colour(s_HW_BG_PLTT, 31), 0xEEEE);
  for (u32 i = 0; i < 32; i++) ASSERT_EQ(Colour(s_HW_BG_PLTT, 32 + i), u16(i * 0x0421)) << i;
  EXPECT_EQ(Colour(s_HW_BG_PLTT, 64), 0xEEEE);
  // Three palettes counted by the compression block, from the second: 64 bytes.
  std::memset(s_HW_DB_OBJ_PLTT, 0xEE, 256);
  QJL_G2DIOLoadVCLR(kArc, m1kit::kG2dThreePalettes, G2DIO_PLTT_SUB_OBJ, 32, 0, 0, 0);
  for (u32 i = 0; i < 32; i++) ASSERT_EQ(Colour(s_HW_DB_OBJ_PLTT, i), u16((16 + i) * 0x0111)) << i;
  EXPECT_EQ(Colour(s_HW_DB_OBJ_PLTT, 32), 0xEEEE);
  // A count past the colours held: only the colours held.
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(kArc, 0);
  std::memset(s_HW_OBJ_PLTT, 0xEE, 256);
  QJL_G2DIOLoadArcVCLR(tool, m1kit::kG2dTwoPalettes, G2DIO_PLTT_MAIN_OBJ, 32, 0, 200, 0);
  for (u32 i = 0; i < 16; i++) ASSERT_EQ(Colour(s_HW_OBJ_PLTT, i), u16((16 + i) * 0x0421)) << i;
  EXPECT_EQ(Colour(s_HW_OBJ_PLTT, 16), 0xEEEE);
  QJL_ArcToolFree(tool);
}

TEST_F(G2dIo, ScreensTakeTheCharacterOffsetAndWaitForTheVBlankWhenQueued) {
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(kArc, 0);
  u8 *vram = (u8 *)G2_GetBG0ScrPtr();
  std::memset(vram, 0, 0x800);
  // Buffered and queued: nothing in VRAM until the V-blank's flush.
  QJL_G2DIOLoadVSCRAsync(tool, m1kit::kG2dLzScreen, 0, 0, 0x40, 0, TRUE, 0);
  EXPECT_EQ(QJL_BGSysGet()->layers[0].buffer[0], 0x1045);
  EXPECT_EQ(QJL_BGSysGet()->layers[0].buffer[1], 0x1046);
  u16 first;
  std::memcpy(&first, vram, 2);
  EXPECT_EQ(first, 0);
  QJL_BGSysUpdate();
  std::memcpy(&first, vram, 2);
  EXPECT_EQ(first, 0x1045);
  // Without a buffer there is nothing to queue: at once, at the cell offset.
  u8 *vram1 = (u8 *)G2_GetBG1ScrPtr();
  std::memset(vram1, 0, 0x800);
  QJL_G2DIOLoadVSCRAsync(tool, m1kit::kG2dLzScreen, 1, 4, 0, 8, TRUE, 0);
  u16 cells[6];
  std::memcpy(cells, vram1, sizeof cells);
  EXPECT_EQ(cells[3], 0);
  EXPECT_EQ(cells[4], 0x1005);
  EXPECT_EQ(cells[5], 0x1006);
  std::memcpy(cells, vram1 + 16, 2);
  EXPECT_EQ(cells[0], 0);  // 8 bytes: four cells only
  QJL_ArcToolFree(tool);
}

TEST_F(G2dIo, CharactersLoadStaticDynamicAndToSpriteMemory) {
  const romfix::Bytes file = m1kit::KitG2dMember(m1kit::kG2dChars);
  const u8 *pixels = file.data() + 16 + 8 + 28;
  u8 *chars = (u8 *)G2_GetBG0CharPtr();
  EXPECT_EQ(QJL_BGSysLoadVCGRStatic(kArc, m1kit::kG2dChars, 0, 2, 0, FALSE, 0), m1kit::kG2dCharBytes);
  EXPECT_EQ(0, std::memcmp(chars + 64, pixels, m1kit::kG2dCharBytes));
  // Twelve characters booked first: the run lands at 12.
  ASSERT_EQ(QJL_BGSysAllocChar(1, 12 * 32, FALSE), 0u);
  EXPECT_EQ(QJL_BGSysLoadVCGRDynamic(kArc, m1kit::kG2dChars, 1, 0, FALSE, 0), 5120u * 65536 + 12);
  EXPECT_EQ(0, std::memcmp((u8 *)G2_GetBG1CharPtr() + 12 * 32, pixels, m1kit::kG2dCharBytes));
  // A file without characters: the count given back, nothing booked.
  EXPECT_EQ(QJL_BGSysLoadVCGRStatic(kArc, m1kit::kG2dTwoPalettes, 0, 0, 96, FALSE, 0), 96u);
  EXPECT_EQ(QJL_BGSysLoadVCGRDynamic(kArc, m1kit::kG2dTwoPalettes, 1, 0, FALSE, 0), 0u);
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(kArc, 0);
  EXPECT_EQ(loadOBJCharToVram(tool, m1kit::kG2dChars, 0, 0x100, 64, FALSE, 0), 64u);
  EXPECT_EQ(0, std::memcmp((u8 *)G2_GetOBJCharPtr() + 0x100, pixels, 64));
  QJL_ArcToolFree(tool);
}

TEST_F(G2dIo, ReadersHandTheUnpackedFileAndThePackedLength) {
  G2dCharacterData *c = nullptr;
  void *block = QJL_G2DIOReadBGVCGR(kArc, m1kit::kG2dChars, FALSE, &c, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(c->szByte, m1kit::kG2dCharBytes);
  QJL_HeapFree(block);
  // No palette block in a character file: none, and nothing kept.
  G2dPaletteData *p = (G2dPaletteData *)&block;
  EXPECT_EQ(QJL_G2DIOReadVCLR(kArc, m1kit::kG2dChars, &p, 0), nullptr);
  EXPECT_EQ(p, nullptr);
  u32 length = 0;
  void *screen = QJL_ArcSysReadHeapNewLZGetLen(kArc, m1kit::kG2dLzScreen, TRUE, 0, &length);
  EXPECT_EQ(length, 16u + 8 + 12 + m1kit::kBgScreenBytes);
  void *data = nullptr;
  QJL_HeapFree(screen);
  void *kept = QJL_G2DIOReadVSCR(kArc, m1kit::kG2dLzScreen, TRUE, &data, 0);
  ASSERT_NE(kept, nullptr);
  u32 size;
  std::memcpy(&size, (u8 *)data + G2DIO_SCREEN_SIZE_AT, 4);
  EXPECT_EQ(size, m1kit::kBgScreenBytes);
  QJL_HeapFree(kept);
}

TEST_F(G2dIo, CharactersClaimingMoreThanTheFileHoldsLoadWhatItHolds) {
  u8 *chars = (u8 *)G2_GetBG0CharPtr();
  std::memset(chars, 0xEE, 0x2000);
  CaptureStdout();
  const u32 used = QJL_BGSysLoadVCGRStatic(kArc, m1kit::kG2dCharsCut, 0, 0, 0, FALSE, 0);
  const std::string err = CapturedStdout();
  EXPECT_LE(used, 128u);
  EXPECT_EQ(chars[128], 0xEE);
  EXPECT_EQ(chars[0x1000], 0xEE);
  EXPECT_NE(err.find("archive 4, member 7"), std::string::npos) << err;
}

TEST_F(G2dIo, AScreenPastItsLayersBufferIsCutToItWithTheFileNamed) {
  QJL_ArcTool *tool = QJL_ArcSysCreateFileHandle(kArc, 0);
  u16 *buffer = QJL_BGSysGet()->layers[0].buffer;
  CaptureStdout();
  QJL_G2DIOLoadVSCRSync(tool, m1kit::kG2dLzScreen, 0, 0x300, 0, 0, TRUE, 0);
  const std::string out = CapturedStdout();
  EXPECT_NE(out.find("archive 4, member 6"), std::string::npos) << out;
  EXPECT_EQ(buffer[0x2FF], 0);
  EXPECT_EQ(buffer[0x300], 0x1005);
  EXPECT_EQ(buffer[0x3FF], 0x1005 + 0xFF % 7);
  QJL_ArcToolFree(tool);
}

} // namespace m1_g2d_io_test

// The graphics loader on the kit's graphics archive: characters, screens
// and palettes into layers and palette memory, plain and compressed members
// and the heap ends their blocks come from, the kept resources, and the
// refused palette locations and mapping kinds.
#include <cstring>
#include <filesystem>

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"

#include "e_test.h"
#include "e/bg_config.h"
#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/qjx_gfx.h"
#include "ekit.h"
#include "romfix/romfix.h"

using namespace QZ_NS;

namespace e_gfx_loader_test {

// Each case gets the kit's graphics archive in its own folder and three text layers of the main
// engine that differ in their buffers: 0x800 bytes on layer 0, a whole screen of 1024 entries;
// 0x100 bytes on layer 1, 128 entries; none on layer 2. The expected values in the cases rest on
// these sizes.
class GfxLoader : public etest::HeapTest {
 protected:
  static constexpr u32 kHeap = 0;
  void SetUp() override {
    HeapTest::SetUp();
    const std::string path = ekit::ArchivePath(ekit::kGfxArchive);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(etest::Kit("/game/KXFE/") + path, path);
    GraphicsBanks banks = {};
    banks.bg = GX_VRAM_A, banks.subBg = GX_VRAM_C;
    QjxGfx_SetBanks(&banks);
    bg_ = BgConfig_Alloc(kHeap);
    BgTemplate t = {};
    // Screen bases count 2 KB and character bases 16 KB, so layer 0's screen at base 8 and layer
    // 1's characters at base 1 both start at 0x4000. A case that loads one of them can't also
    // check the other.
    t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 8;
    InitBgFromTemplate(bg_, 0, &t, BG_MODE_TEXT);
    t.bufferSize = 0x100, t.screenBase = 16, t.charBase = 1;
    InitBgFromTemplate(bg_, 1, &t, BG_MODE_TEXT);
    t.bufferSize = 0, t.screenBase = 24, t.charBase = 2;
    InitBgFromTemplate(bg_, 2, &t, BG_MODE_TEXT);
  }
  // Palette memory is read as bytes here: colour i is bytes 2i and 2i + 1, the low byte first.
  static u16 Colour(const u8 *pltt, u32 i) { return (u16)(pltt[2 * i] | pltt[2 * i + 1] << 8); }
  BgConfig *bg_ = nullptr;
};

TEST_F(GfxLoader, CharactersLoadWholeOrSizedPlainOrCompressed) {
  const u8 *chars = (const u8 *)BgGetCharPtr(0);
  for (u32 member : {ekit::kGfxChars, ekit::kGfxCharsLz}) {
    // Cleared on each pass, or the plain member's tiles would still be there to satisfy the checks
    // on the compressed one.
    std::memset((void *)chars, 0, 0x400);
    const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
    // The offset of 2 counts tiles of 32 bytes, so the data starts at byte 64 and byte 63 stays
    // zero. A size of 0 loads the whole member, and the result is the number of bytes loaded.
    EXPECT_EQ(QjxGfxLoader_LoadCharData(ekit::kGfxArchive, member, bg_, 0, 2, 0, member == ekit::kGfxCharsLz, kHeap),
              ekit::kGfxTiles * 32);
    // The file's block and, for the compressed member, the unpacked one are both back in the heap
    // once the load returns.
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
    EXPECT_EQ(chars[63], 0);
    for (u32 t = 0; t < ekit::kGfxTiles; t++)
      for (u32 i = 0; i < 32; i++) ASSERT_EQ(chars[64 + t * 32 + i], ekit::KitTileByte(t, i)) << t << " " << i;
    EXPECT_EQ(chars[64 + ekit::kGfxTiles * 32], 0);
  }
  std::memset((void *)chars, 0, 0x400);
  // A size of 40 bytes covers tile 0 and the first 8 bytes of tile 1, so byte 39 is tile 1's byte
  // 7 and byte 40 stays clear.
  EXPECT_EQ(QjxGfxLoader_LoadCharData(ekit::kGfxArchive, ekit::kGfxChars, bg_, 0, 0, 40, FALSE, kHeap), 40u);
  EXPECT_EQ(chars[39], ekit::KitTileByte(1, 7));
  EXPECT_EQ(chars[40], 0);
  // A member that isn't there: nothing read, the size asked for.
  EXPECT_EQ(QjxGfxLoader_LoadCharData(ekit::kGfxArchive, 99, bg_, 0, 0, 12, FALSE, kHeap), 12u);
}

TEST_F(GfxLoader, ScreensFillTheLayersBufferAsFarAsItReachesAndVramWhole) {
  QjxGfxLoader_LoadScrnData(ekit::kGfxArchive, ekit::kGfxScreen, bg_, 0, 0, 0, FALSE, kHeap);
  const u16 *buffer = (const u16 *)GetBgTilemapBuffer(bg_, 0);
  const u16 *screen0 = (const u16 *)G2_GetBG0ScrPtr();
  for (u32 n = 0; n < 1024; n++) {
    ASSERT_EQ(buffer[n], ekit::KitScreenEntry(n)) << n;
    ASSERT_EQ(screen0[n], ekit::KitScreenEntry(n)) << n;
  }
  // A buffer of 0x100 bytes takes 128 entries; VRAM takes all, at the offset.
  QjxGfxLoader_LoadScrnData(ekit::kGfxArchive, ekit::kGfxScreen, bg_, 1, 0x10, 0, FALSE, kHeap);
  const u16 *small = (const u16 *)GetBgTilemapBuffer(bg_, 1);
  // The offset of 0x10 entries moves only the copy in VRAM. The buffer still starts at screen
  // entry 0 and ends at entry 127, while entry 1023 lands at 0x10 + 1023 on the screen.
  EXPECT_EQ(small[127], ekit::KitScreenEntry(127));
  const u16 *screen1 = (const u16 *)G2_GetBG1ScrPtr();
  EXPECT_EQ(screen1[0x10 + 1023], ekit::KitScreenEntry(1023));
  // No buffer: VRAM all the same.
  QjxGfxLoader_LoadScrnData(ekit::kGfxArchive, ekit::kGfxScreen, bg_, 2, 0, 64, FALSE, kHeap);
  // The size is in bytes: 64 of them are 32 entries, so entry 31 is the last written.
  const u16 *screen2 = (const u16 *)G2_GetBG2ScrPtr();
  EXPECT_EQ(screen2[31], ekit::KitScreenEntry(31));
  EXPECT_EQ(screen2[32], 0);
}

TEST_F(GfxLoader, PalettesLoadFromASourceOffsetIntoTheirLocation) {
  // The source offset is in bytes, two for each colour: 32 skips 16 colours. A size of 0 takes the
  // rest, 512 - 32 = 480 bytes or 240 colours, which puts source colour 255 at 239.
  QjxGfxLoader_GXLoadPalWithSrcOffset(ekit::kGfxArchive, ekit::kGfxPalette, GFX_PAL_MAIN_BG, 32, 0, 0, kHeap);
  EXPECT_EQ(Colour(s_HW_BG_PLTT, 0), ekit::KitColour(16));
  EXPECT_EQ(Colour(s_HW_BG_PLTT, 239), ekit::KitColour(255));
  EXPECT_EQ(Colour(s_HW_BG_PLTT, 240), 0) << "480 bytes";
  // Here 2 is the byte offset in palette memory and 4 the size, so source colours 0 and 1 land at
  // colours 1 and 2.
  QjxGfxLoader_GXLoadPal(ekit::kGfxArchive, ekit::kGfxPalette, GFX_PAL_SUB_OBJ, 2, 4, kHeap);
  EXPECT_EQ(Colour(s_HW_DB_OBJ_PLTT, 1), ekit::KitColour(0));
  EXPECT_EQ(Colour(s_HW_DB_OBJ_PLTT, 2), ekit::KitColour(1));
  EXPECT_EQ(Colour(s_HW_DB_OBJ_PLTT, 3), 0);
  testing::internal::CaptureStderr();
  // Each refusal prints a line and returns, so one capture spans both calls. 8 and 2 are the first
  // values past the valid locations and kinds.
  QjxGfxLoader_GXLoadPal(ekit::kGfxArchive, ekit::kGfxPalette, 8, 0, 0, kHeap);
  EXPECT_EQ(QjxGfxLoader_LoadImageMapping(ekit::kGfxArchive, ekit::kGfxChars, FALSE, 2, 0, 0, 0, kHeap, nullptr), 0u);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("palette location 8 is past 7"), std::string::npos) << out;
  EXPECT_NE(out.find("mapping kind 2 is past 1"), std::string::npos) << out;
}

TEST_F(GfxLoader, CompressedMembersKeepOnlyTheUnpackedBlockWhereAsked) {
  u32 size = 0;
  void *plain = QjxGfxLoader_LoadFromVarc_GetSizeOut(ekit::kGfxArchive, ekit::kGfxChars, FALSE, kHeap, FALSE, &size);
  const u32 fileSize = GetVarcMemberSizeByIdPair(ekit::kGfxArchive, ekit::kGfxChars);
  EXPECT_EQ(size, fileSize);
  // The reported size is that of the unpacked data, so it has to equal the plain member's file
  // size.
  void *packed = QjxGfxLoader_LoadFromVarc_GetSizeOut(ekit::kGfxArchive, ekit::kGfxCharsLz, TRUE, kHeap, FALSE, &size);
  EXPECT_EQ(size, fileSize) << "the unpacked size";
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(std::memcmp(plain, packed, size), 0);
  // The layer configuration, allocated from the same heap at set-up, marks its front; 0x10000
  // bytes is the distance that tells the two ends apart.
  EXPECT_LT((uintptr_t)packed, (uintptr_t)bg_ + 0x10000) << "at the front of the heap";
  void *atEnd = QjxGfxLoader_LoadFromVarc(ekit::kGfxArchive, ekit::kGfxCharsLz, TRUE, kHeap, TRUE);
  EXPECT_GT((uintptr_t)atEnd, (uintptr_t)packed + 0x10000) << "at the end of the heap";
  for (void *b : {plain, packed, atEnd}) Heap_Free(b);
  EXPECT_EQ(QjxGfxLoader_LoadFromVarc(ekit::kGfxArchive, 99, FALSE, kHeap, FALSE), nullptr);
}

TEST_F(GfxLoader, KeptResourcesPointIntoTheirBlock) {
  G2dCharacterData *chars;
  // The caller owns the returned block, and the resource pointer leads into it. Only the block is
  // freed, and the resource can't be used after that.
  void *b1 = QjxGfxLoader_GetCharData(ekit::kGfxArchive, ekit::kGfxChars256, FALSE, &chars, kHeap);
  ASSERT_NE(b1, nullptr);
  EXPECT_EQ(chars->szByte, 128u);
  G2dPaletteData *pltt;
  void *b2 = QjxGfxLoader_GetPlttData(ekit::kGfxArchive, ekit::kGfxPalette, &pltt, kHeap);
  ASSERT_NE(b2, nullptr);
  EXPECT_EQ(pltt->szByte, 512u);
  G2dCellDataBank *cells;
  void *b3 = QjxGfxLoader_GetCellBank(ekit::kGfxArchive, ekit::kGfxCells, FALSE, &cells, kHeap);
  ASSERT_NE(b3, nullptr);
  EXPECT_EQ(cells->numCells, 2);
  G2dAnimBank *anims;
  void *b4 = QjxGfxLoader_GetAnimBank(ekit::kGfxArchive, ekit::kGfxAnims, FALSE, &anims, kHeap);
  ASSERT_NE(b4, nullptr);
  void *screen;
  void *b5 = QjxGfxLoader_GetScrnData(ekit::kGfxArchive, ekit::kGfxScreen, FALSE, &screen, kHeap);
  ASSERT_NE(b5, nullptr);
  for (void *b : {b1, b2, b3, b4, b5}) {
    EXPECT_GT((uintptr_t)b, 0u);
    Heap_Free(b);
  }
  // Not a palette file: the block is freed, null.
  EXPECT_EQ(QjxGfxLoader_GetPlttData(ekit::kGfxArchive, ekit::kGfxChars, &pltt, kHeap), nullptr);
  // Both loads below read through this one open archive, so it is deleted after the second.
  VARC *varc = VARC_New(ekit::kGfxArchive, kHeap);
  const u8 *c1 = (const u8 *)BgGetCharPtr(1);
  EXPECT_EQ(QjxGfxLoader_LoadCharDataFromOpenVarc(varc, ekit::kGfxCharsLz, bg_, 1, 1, 0, TRUE, kHeap),
            ekit::kGfxTiles * 32);
  EXPECT_EQ(c1[32], ekit::KitTileByte(0, 0));
  QjxGfxLoader_GXLoadPalFromOpenVarc(varc, ekit::kGfxPalette, GFX_PAL_MAIN_OBJ, 0, 32, kHeap);
  VARC_Delete(varc);
}

// A character or palette file whose byte count claims more than its block
// holds: only the block's bytes are loaded or kept.
TEST_F(GfxLoader, ByteCountsPastTheirBlockAreCutToIt) {
  romfix::Bytes pixels(64, 0x5A);
  romfix::Bytes chars = romfix::G2dFile({romfix::G2dChar(1, 2, 3, pixels)});
  romfix::Bytes pltt = romfix::G2dFile({romfix::G2dPltt(3, std::vector<u16>(16, 0x1234))});
  const u32 big = 0x00FFFFFF;
  // The count is patched in the finished file: 16 bytes of file header, 8 of block header, then
  // the field's place in the block, 16 for characters and 8 for colours.
  std::memcpy(chars.data() + 16 + 8 + 16, &big, 4);  // the pixels' byte count
  std::memcpy(pltt.data() + 16 + 8 + 8, &big, 4);    // the colours' byte count
  const u32 kArchive = 15;
  const std::string path = ekit::ArchivePath(kArchive);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc({chars, pltt})));
  // A size of 0 would take the file's own count of 0xFFFFFF bytes; the result is the 64 the block
  // really holds.
  EXPECT_EQ(QjxGfxLoader_LoadCharData(kArchive, 0, bg_, 0, 0, 0, FALSE, kHeap), 64u);
  G2dCharacterData *kept;
  void *block = QjxGfxLoader_GetCharData(kArchive, 0, FALSE, &kept, kHeap);
  ASSERT_NE(block, nullptr);
  // The count in the kept resource is itself cut, so code that later copies szByte bytes stays
  // within the block.
  EXPECT_EQ(kept->szByte, 64u);
  Heap_Free(block);
  QjxGfxLoader_GXLoadPal(kArchive, 1, GFX_PAL_MAIN_BG, 0, 0, kHeap);
  EXPECT_EQ(Colour(s_HW_BG_PLTT, 15), 0x1234);
  EXPECT_EQ(Colour(s_HW_BG_PLTT, 16), 0) << "32 bytes, not the count the file claims";
}

} // namespace e_gfx_loader_test

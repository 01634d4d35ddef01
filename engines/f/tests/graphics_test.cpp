// Graphics loaders: tiles, tilemaps, palettes and object tiles from
// archive members (plain and compressed) into VRAM and palette memory, the
// heap ends the blocks come from, and members that are missing or broken.
#include "system_fixture.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "gx/gx_vram.h"
#include "mi/mi_compress.h"

#include "f/bg_config.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "romfix/romfix.h"

using namespace QZ_NS;
using romfix::Bytes;

namespace f_graphics_test {

// The archive number also fixes the path that SetUp writes to, so the two must change together.
constexpr u32 kArchive = 120, kHeap = 0;
// The order is the member index inside the archive, and kMembers, kept last, sizes the list.
// kEmpty is never filled in, so it stays a member of zero bytes.
enum : u32 { kTiles, kTilesLz, kMap, kPalette, kNoise, kEmpty, kLongTiles, kLongPalette, kMembers };

// Builds a small archive on disk for each test, holding good, compressed, noisy, empty and
// overlong members, and maps VRAM so that the tests can compare what the loaders wrote with the
// bytes that went in.
class GraphicsLoaders : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    // The banks must be mapped before a test touches background or object VRAM, which has no
    // memory behind it until then.
    GX_SetBankForBG(GX_VRAM_A);
    GX_SetBankForOBJ(GX_VRAM_B);
    const GraphicsModes modes = {1, 0, 0, 0};
    SetAllGraphicsModes(&modes);
    config_ = BgConfig_New(kHeap);
    // Bytes 0 to 15 are 1, 16 to 31 are 2, and so on up to 4. None is 0, so loaded tiles can't be
    // mistaken for blank VRAM.
    for (u32 i = 0; i < 64; i++) pixels_.push_back((u8)(i / 16 + 1));
    std::vector<u16> colours;
    // Colour i is 0x100 + i, so a value read from palette memory tells which source colour landed
    // there: 0x110 is colour 16.
    for (u16 i = 0; i < 32; i++) colours.push_back((u16)(0x100 + i));
    std::vector<u16> entries(16);
    // The top four bits pick palette 2 and the low bits are tile number i.
    for (u16 i = 0; i < 16; i++) entries[i] = (u16)(0x2000 + i);
    std::vector<Bytes> members(kMembers);
    members[kTiles] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, pixels_)});
    members[kTilesLz] = Lz(members[kTiles]);
    // Lz answers an empty vector when compression fails; stopping here keeps the tests from
    // running on an empty member.
    ASSERT_FALSE(members[kTilesLz].empty());
    members[kMap] = romfix::G2dFile({romfix::G2dScrn(32, 32, 0, entries)});
    members[kPalette] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
    members[kNoise] = romfix::Noise(5, 40);
    // Byte counts that claim far more than their blocks hold.
    const u32 big = 0x00FFFFFF;
    members[kLongTiles] = members[kTiles];
    // The byte count sits after the 16-byte file header, the 8-byte block header and 16 bytes of
    // the block's own fields, at offset 40. In a palette block only 8 bytes of fields come before
    // it, so there it is at offset 32.
    std::memcpy(members[kLongTiles].data() + 16 + 8 + 16, &big, 4);
    members[kLongPalette] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<u16>(16, 0x1234))});
    std::memcpy(members[kLongPalette].data() + 16 + 8 + 8, &big, 4);
    // The path is the archive number's digits, one per level: 120 becomes a/1/2/0.
    const std::string path = "a/1/2/0";
    std::filesystem::create_directories("a/1/2");
    ASSERT_TRUE(romfix::WriteFile(path, romfix::Varc(members)));
  }
  // The buffer has 8 bytes to spare over the input and is then cut to the length written. A result
  // of 0 gives an empty vector, which SetUp checks for.
  static Bytes Lz(const Bytes &plain) {
    Bytes out(plain.size() + 8);
    const u32 n = MI_CompressLZImpl(plain.data(), (u32)plain.size(), out.data(), 0);
    out.resize(n ? n : 0);
    return out;
  }
  BgConfig *config_ = nullptr;
  Bytes pixels_;
};

TEST_F(GraphicsLoaders, TilesAndTilemapsReachTheLayer) {
  BgTemplate t = {};
  // 0x800 bytes hold one 32 by 32 tilemap at two bytes an entry.
  t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31, t.charBase = 1;
  Bg_InitFromTemplate(config_, 0, &t, 0);
  const u8 *chars = (const u8 *)Bg_GetCharPtr(0);
  // The offset counts tiles of 32 bytes, so 2 lands at byte 64. A size of 0 loads all the file's
  // tile data, here 64 bytes.
  EXPECT_EQ(Graphics_LoadTilesToBgLayer(kArchive, kTiles, config_, 0, 2, 0, FALSE, kHeap), 64u);
  EXPECT_EQ(std::memcmp(chars + 64, pixels_.data(), 64), 0);
  // The last byte before the target must stay untouched.
  EXPECT_EQ(chars[63], 0);
  // Compressed, and asked for more than the file holds.
  EXPECT_EQ(Graphics_LoadTilesToBgLayer(kArchive, kTilesLz, config_, 0, 10, 5000, TRUE, kHeap), 64u);
  // Tile 10 starts at byte 320; the 5000 bytes asked for were cut to the 64 in the file.
  EXPECT_EQ(std::memcmp(chars + 320, pixels_.data(), 64), 0);

  Graphics_LoadTilemapToBgLayer(kArchive, kMap, config_, 0, 4, 0, FALSE, kHeap);
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(config_, 0);
  const u16 *scr = (const u16 *)G2_GetBG0ScrPtr();
  // The layer's buffer takes the entries from its start, while the offset of 4 moves only the copy
  // in VRAM: entry 15 is at map[15] but at scr[19].
  EXPECT_EQ(map[15], 0x200F);
  EXPECT_EQ(scr[4], 0x2000);
  EXPECT_EQ(scr[4 + 15], 0x200F);
  // A layer without a buffer gets VRAM only.
  BgTemplate none = t;
  // A screen base of its own keeps this layer's tilemap clear of layer 0's.
  none.bufferSize = 0, none.screenBase = 30;
  Bg_InitFromTemplate(config_, 1, &none, 0);
  // The size is in bytes: 8 bytes are four entries, so entry 3 arrives and entry 4 stays 0.
  Graphics_LoadTilemapToBgLayer(kArchive, kMap, config_, 1, 0, 8, FALSE, kHeap);
  const u16 *scr1 = (const u16 *)G2_GetBG1ScrPtr();
  EXPECT_EQ(scr1[3], 0x2003);
  EXPECT_EQ(scr1[4], 0);

  // Missing, empty and broken members load nothing; the tile loader then
  // answers the size it was given. Every block is freed.
  const u32 free = HeapExp_FndGetTotalFreeSize(kHeap);
  EXPECT_EQ(Graphics_LoadTilesToBgLayer(kArchive, 40, config_, 0, 0, 96, FALSE, kHeap), 96u);
  EXPECT_EQ(Graphics_LoadTilesToBgLayer(kArchive, kEmpty, config_, 0, 0, 0, FALSE, kHeap), 0u);
  Graphics_LoadTilesToBgLayer(kArchive, kNoise, config_, 0, 0, 0, FALSE, kHeap);
  Graphics_LoadTilemapToBgLayer(kArchive, kNoise, config_, 0, 0, 0, TRUE, kHeap);
  EXPECT_EQ(std::memcmp(chars + 64, pixels_.data(), 64), 0);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), free);
}

TEST_F(GraphicsLoaders, PalettesAndObjectTiles) {
  // Both offsets are in bytes. Source offset 32 skips 16 colours and target offset 2 skips one, so
  // colours 16 to 31 land in entries 1 to 16, with 0 on either side.
  Graphics_LoadPaletteWithSrcOffset(kArchive, kPalette, PAL_LOAD_SUB_BG, 32, 2, 0, kHeap);
  u16 sub[34];
  std::memcpy(sub, s_HW_DB_BG_PLTT, sizeof sub);
  EXPECT_EQ(sub[0], 0);
  EXPECT_EQ(sub[1], 0x110);
  EXPECT_EQ(sub[16], 0x11F);
  EXPECT_EQ(sub[17], 0);
  // 4 bytes are two colours, so entry 2 stays 0.
  Graphics_LoadPalette(kArchive, kPalette, PAL_LOAD_MAIN_OBJ, 0, 4, kHeap);
  const u16 *obj = (const u16 *)s_HW_OBJ_PLTT;
  EXPECT_EQ(obj[1], 0x101);
  EXPECT_EQ(obj[2], 0);
  Graphics_LoadPaletteWithSrcOffset(kArchive, kPalette, PAL_LOAD_MAIN_BG, 200, 0, 0, kHeap);  // past its end

  // Here the target offset is in bytes, not in tiles as for a background layer.
  EXPECT_EQ(Graphics_LoadObjectTiles(kArchive, kTilesLz, DS_SCREEN_MAIN, 32, 0, TRUE, kHeap), 64u);
  EXPECT_EQ(std::memcmp((const u8 *)G2_GetOBJCharPtr() + 32, pixels_.data(), 64), 0);
}

// A tile or palette file whose byte count claims more than its block holds:
// only the block's bytes are loaded or kept.
TEST_F(GraphicsLoaders, ByteCountsPastTheirBlockAreCutToIt) {
  BgTemplate t = {};
  t.bufferSize = 0x800, t.screenSize = 1, t.screenBase = 31, t.charBase = 1;
  Bg_InitFromTemplate(config_, 0, &t, 0);
  EXPECT_EQ(Graphics_LoadTilesToBgLayer(kArchive, kLongTiles, config_, 0, 0, 0, FALSE, kHeap), 64u);
  EXPECT_EQ(Graphics_LoadObjectTiles(kArchive, kLongTiles, DS_SCREEN_MAIN, 0, 0, FALSE, kHeap), 64u);
  G2dImageProxy proxy;
  QVS_G2dInitImageProxy(&proxy);
  EXPECT_EQ(Graphics_LoadImageMapping(kArchive, kLongTiles, FALSE, IMAGE_MAPPING_1D, 0, G2D_VRAM_TYPE_2DMAIN, 0,
                                      kHeap, &proxy),
            64u);
  G2dCharacterData *chars = nullptr;
  void *kept = Graphics_GetCharData(kArchive, kLongTiles, FALSE, &chars, kHeap);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(chars->szByte, 64u);
  // Only the returned block is freed; the character data is read before that, since it lies inside
  // the block.
  Heap_Free(kept);
  G2dPaletteData *palette = nullptr;
  kept = Graphics_GetPlttData(kArchive, kLongPalette, &palette, kHeap);
  ASSERT_NE(kept, nullptr);
  // 16 colours of two bytes each make the 32 bytes that remain of the claimed count.
  EXPECT_EQ(palette->szByte, 32u);
  Heap_Free(kept);
  Graphics_LoadPalette(kArchive, kLongPalette, PAL_LOAD_MAIN_BG, 0, 0, kHeap);
  const u16 *bg = (const u16 *)s_HW_BG_PLTT;
  EXPECT_EQ(bg[15], 0x1234);
  EXPECT_EQ(bg[16], 0) << "32 bytes, not the count the file claims";
}

TEST_F(GraphicsLoaders, MembersComeFromTheHeapEndsAsked) {
  u32 size = 0;
  // The size handed back is checked below against the unpacked file, although the member is stored
  // compressed.
  void *front = LoadMemberFromVARC_OutFileSize(kArchive, kTilesLz, TRUE, kHeap, FALSE, &size);
  void *back = LoadMemberFromVARC(kArchive, kTiles, FALSE, kHeap, TRUE);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(back, nullptr);
  // The fifth argument picks the heap end: FALSE takes the block from the front, TRUE from the
  // back, so the addresses must be in this order.
  EXPECT_LT(front, back);
  G2dCharacterData *chars = nullptr;
  void *kept = Graphics_GetCharData(kArchive, kTilesLz, TRUE, &chars, kHeap);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(chars->szByte, 64u);
  EXPECT_EQ(size, (u32)romfix::G2dFile({romfix::G2dChar(1, 2, 3, pixels_)}).size());
  G2dPaletteData *palette = nullptr;
  // Noise doesn't unpack as a palette file, and the null answer leaves the caller nothing to free.
  EXPECT_EQ(Graphics_GetPlttData(kArchive, kNoise, &palette, kHeap), nullptr);
  EXPECT_EQ(LoadMemberFromVARC(kArchive, 40, FALSE, kHeap, FALSE), nullptr);
  Heap_Free(kept);
  Heap_Free(back);
  Heap_Free(front);
}

} // namespace f_graphics_test

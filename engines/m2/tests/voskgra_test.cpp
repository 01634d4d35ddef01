// Creature and trainer picture numbers, icons and their palettes, the
// packed species, the loader records and the spotted species' spots.
#include <cstring>
#include <vector>

#include "g2d/g2d_data.h"
#include "gx/gx_disp.h"
#include "mi/mi_compress.h"
#include "romfix/romfix.h"
#include "m2_test.h"
#include "m2/vsk.h"
#include "m2/voskgra.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Checks the file numbers and palettes worked out for pictures and icons, and the bytes written by
// the spot and reordering functions. The number tests compare with fixed values that hold for the
// kit archives SetUp puts in place. The pixel tests build pictures in memory through Put and read
// them through Pixel, both of which find their byte with At. The last test writes an archive of
// its own, so that one compressed picture goes through loading, painting and reordering.
class Pictures : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/0/4");
    UseKitArchive("a/0/0/7");
  }
  // A 4-bit pixel of a 96 x 96 picture of 8 x 8 tiles, 12 to a row.
  static u32 At(u32 x, u32 y) { return ((x % 8) + (y % 8) * 8 + ((x / 8) + (y / 8) * 12) * 64) / 2; }
  // Two pixels share a byte, the even x in the low nibble, so the neighbour's nibble is kept. c
  // must be 0 to 15, since a larger one at an even x would spill into the neighbour.
  static void Put(u8 *p, u32 x, u32 y, u32 c) {
    u8 &b = p[At(x, y)];
    b = x & 1 ? (u8)((b & 0x0F) | c << 4) : (u8)((b & 0xF0) | c);
  }
  static u32 Pixel(const u8 *p, u32 x, u32 y) { return x & 1 ? p[At(x, y)] >> 4 : p[At(x, y)] & 15; }
};

// A species has a block of 20 files, so 651 starts at 13020; 652 starts at 13000 and 700 at 13000
// + 48 * 20 = 13960. Form 1 of species 3 has its own block at 13800, while form 5 falls back to 3
// * 20 = 60.
TEST_F(Pictures, GraphicsBases) {
  struct {
    u32 species, form, egg, base;
  } cases[] = {{1, 0, 0, 20},     {490, 2, 1, 13680}, {25, 3, 1, 13660},  {651, 0, 0, 13020}, {652, 0, 0, 13000},
               {700, 0, 0, 13960}, {3, 1, 0, 13800},  {3, 2, 0, 13820},  {3, 5, 0, 60},     {412, 1, 0, 8240}};
  for (auto c : cases) EXPECT_EQ(GetVoskelDataIDBase(c.species, c.form, c.egg), c.base) << c.species << "/" << c.form;
  const u32 a = GetVoskelGraphicsARCID();
  EXPECT_EQ(GetVoskelPaletteDataNo(a, 25, 0, 0, 1, 0, 1), 13679u);  // an egg keeps its rare palette
  EXPECT_EQ(GetVoskelPaletteDataNo(a, 412, 1, 0, 1, 0, 0), 15048u);
  EXPECT_EQ(GetVoskelPaletteDataNo(a, 412, 0, 0, 0, 0, 0), 8258u);
  // Offset 18 in a block is the normal palette and 19 the rare one: 8240 + 18 above, 13800 + 19
  // here.
  EXPECT_EQ(GetVoskelPaletteDataNo(a, 3, 1, 0, 1, 1, 0), 13819u);
  EXPECT_EQ(GetVoskelCellsDataNo(a, 1, 0, 0, 0, 1, 0), 33u);
  EXPECT_EQ(GetVoskelBinFileDataNo(a, 1, 0, 0, 0, 0, 0), 28u);
}

// A female gets the file after the male's where there is one, 581 after 580 for species 29.
// Species 1 has none and falls back to 20; sex 2 takes the male's file.
TEST_F(Pictures, FemaleFilesOnlyWhereTheArchiveHasThem) {
  const u32 a = GetVoskelGraphicsARCID();
  struct {
    u32 species, sex, direction, single, multi;
  } cases[] = {{29, 1, 0, 581, 583}, {29, 1, 1, 590, 592}, {29, 0, 0, 580, 582},
               {29, 2, 0, 580, 582}, {1, 1, 0, 20, 22},    {1, 1, 1, 29, 31}};
  for (auto c : cases) {
    EXPECT_EQ(GetVoskelSingleCellCharacterDataNo(a, c.species, 0, c.sex, 0, c.direction, 0), c.single) << c.species;
    EXPECT_EQ(GetVoskelCharacterDataNo(a, c.species, 0, c.sex, 0, c.direction, 0), c.multi) << c.species;
  }
}

TEST_F(Pictures, LoaderRecords) {
  PartyVsk p;
  VoskParty_CreateVsk(&p, 29, 5, 0x12345678, 0, 0);  // always female, not rare
  MCSSLoadInfo info;
  SetupVoskelLoaderByPartyVsk(&p, &info, 0);
  const u32 want[9] = {4, 583, 598, 584, 585, 586, 587, 588, 0};
  EXPECT_EQ(std::memcmp(&info, want, sizeof want), 0);
  GetTrainerSpriteResIDs(5, &info, 0);  // the kit's class 5 has front sprite 5
  // Sprite 5 starts at 5 * 8 = 40. In the same word order as above, 41 is the character file and
  // 47 the palette.
  const u32 trainer[9] = {71, 41, 47, 42, 43, 44, 45, 46, 1};
  EXPECT_EQ(std::memcmp(&info, trainer, sizeof trainer), 0);
  EXPECT_EQ(GetTrainerSpriteARCID(1), 72u);
  EXPECT_EQ(GetTrSpriteCharacter1DatID(5, 0), 40u);
}

// An icon is 8 + 2 * species, plus 1 for a female with her own: 66 and 67 for species 29. A form
// without an icon falls back to the plain one, 14 for species 3.
TEST_F(Pictures, IconsAndTheirPalettes) {
  struct {
    u32 species, form, sex, egg, icon, palette;
  } cases[] = {{1, 0, 0, 0, 10, 1},      {29, 0, 1, 0, 67, 1},      {29, 0, 0, 0, 66, 13},
               {1, 0, 1, 0, 10, 0},      {1, 0, 2, 0, 10, 0},       {25, 0, 0, 1, 1374, 13},
               {490, 0, 1, 1, 1376, 10}, {3, 1, 0, 0, 1388, 4},     {3, 5, 0, 0, 14, 3},
               {412, 1, 0, 0, 832, 12}};
  for (auto c : cases) {
    EXPECT_EQ(VoskParty_GetIconIndex(c.species, c.form, c.sex, c.egg), c.icon) << c.species << "/" << c.form;
    EXPECT_EQ(VoskIcon_GetPalette(c.species, c.form, c.sex, c.egg), c.palette) << c.species << "/" << c.form;
  }
  BoxVsk b;
  QVL_CreateVsk(&b, 29, 5, 0x12345678, 0, 0);
  EXPECT_EQ(VoskIcon_GetFileOfVsk(&b), 67u);
  EXPECT_EQ(VoskIcon_GetPaletteOfVsk(&b), 1u);
  EXPECT_EQ(VoskIcon_GetAltPaletteFile(), 1u);
}

TEST_F(Pictures, IconCellFilesFollowTheSpriteMapping) {
  struct {
    u32 mode, cell, anim;
  } cases[] = {{0x000010, 3, 2}, {0x100010, 5, 4}, {0x200010, 7, 6}, {0, 7, 6}};
  for (auto c : cases) {
    GX_SetOBJVRamModeChar(c.mode);
    GXS_SetOBJVRamModeChar(c.mode);
    EXPECT_EQ(VoskIcon_GetCellFile_Main(), c.cell) << c.mode;
    EXPECT_EQ(VoskIcon_GetCellFile_Sub(), c.cell) << c.mode;
    EXPECT_EQ(getOBJTileMapping_MainEng(), c.anim) << c.mode;
    EXPECT_EQ(getOBJTileMapping_SubEng(), c.anim) << c.mode;
  }
}

TEST_F(Pictures, PackedSpecies) {
  u32 s, f, x;
  // Form 27 needs five bits, 10 to 14, and so covers bit 14, where other species keep the third
  // value. That value is dropped and comes back as 0.
  const u16 wide = VoskIcon_PackSpecies(201, 27, 1);
  EXPECT_EQ(wide, 201 | 27 << 10);
  VoskIcon_UnpackSpecies(wide, &s, &f, &x);
  EXPECT_EQ(s, 201u);
  EXPECT_EQ(f, 27u);
  EXPECT_EQ(x, 0u);
  VoskIcon_UnpackSpecies(VoskIcon_PackSpecies(25, 19, 6), &s, &f, &x);  // masked to 4 and 2 bits
  EXPECT_EQ(s, 25u);
  EXPECT_EQ(f, 3u);
  EXPECT_EQ(x, 2u);
  VoskIcon_UnpackSpecies(700 | 1 << 10 | 1 << 14, &s, &f, &x);
  EXPECT_EQ(s + f + x, 0u);
}

// A spot adds 5 to colours 1, 2 and 3. Colour 4 at (19, 11) and the empty pixel (15, 9) lie on
// spots too and stay.
TEST_F(Pictures, SpotsShiftByThePersonalityAndRecolourOnlyColoursOneToThree) {
  std::vector<u8> pic(VOSKGRA_PICTURE_BYTES, 0);
  // Personality 0: the shapes' pairs (0,0) (5,3) (10,10) (20,0) (1,1) land shifted by (14, 8).
  Put(pic.data(), 14, 8, 1);
  Put(pic.data(), 19, 11, 4);
  Put(pic.data(), 24, 18, 3);
  Put(pic.data(), 34, 8, 2);
  Put(pic.data(), 16, 8, 1);  // no spot here
  VoskGra_DrawTorofeSpots(pic.data(), 0);
  EXPECT_EQ(Pixel(pic.data(), 14, 8), 6u);
  EXPECT_EQ(Pixel(pic.data(), 19, 11), 4u);
  EXPECT_EQ(Pixel(pic.data(), 24, 18), 8u);
  EXPECT_EQ(Pixel(pic.data(), 34, 8), 7u);
  EXPECT_EQ(Pixel(pic.data(), 15, 9), 0u);
  EXPECT_EQ(Pixel(pic.data(), 16, 8), 1u);
  // Shape i takes byte i of the personality: low nibble x, high nibble y.
  std::vector<u8> q(VOSKGRA_PICTURE_BYTES, 0);
  Put(q.data(), 14 + 3, 8 + 2, 2);         // shape 1 with 0x23
  Put(q.data(), 10 + 14 + 15, 10 + 8 + 15, 1);  // shape 2 with 0xFF
  VoskGra_DrawTorofeSpots(q.data(), 0x0000FF23);
  EXPECT_EQ(Pixel(q.data(), 17, 10), 7u);
  EXPECT_EQ(Pixel(q.data(), 39, 33), 6u);
}

TEST_F(Pictures, SpotsTheTablesPutOutsideThePictureAreLeftOut) {
  u32 size = 0;
  u8 *shape = (u8 *)PORT_AssetTestFind("KXCO", "voskgra_sTorofeSpot1", &size);
  ASSERT_NE(shape, nullptr);
  // 255 ends the list of pairs. With 15 added by each nibble of 0xFF, 81 + 14 + 15 and 87 + 8 + 15
  // both give 110, past the last pixel 95.
  const u8 far[] = {250, 250, 81, 0, 0, 87, 255};  // past the right and bottom edges
  std::memcpy(shape, far, sizeof far);
  // 0x11 is colour 1 in both nibbles, which a spot would change, so a stray write shows in the
  // picture and in the 64 guard bytes alike.
  std::vector<u8> pic(VOSKGRA_PICTURE_BYTES + 64, 0x11);
  VoskGra_DrawTorofeSpots(pic.data(), 0x000000FF);
  for (u32 i = VOSKGRA_PICTURE_BYTES; i < pic.size(); i++) ASSERT_EQ(pic[i], 0x11) << i;
  for (u32 y = 0; y < 96; y++)
    for (u32 x = 0; x < 96; x++) {
      const bool otherShapes = (x == 24 && y == 18) || (x == 34 && y == 8) || (x == 15 && y == 9);
      if (!otherShapes) {
        EXPECT_EQ(Pixel(pic.data(), x, y), 1u) << x << "," << y;
      }
    }
}

TEST_F(Pictures, CellOrderAndPictureOrder) {
  std::vector<u8> file(VOSKGRA_PICTURE_BYTES);
  // i * 7 alone repeats every 256 bytes; i / 256 makes the blocks differ, so a row taken from the
  // wrong block is noticed.
  for (u32 i = 0; i < file.size(); i++) file[i] = (u8)(i * 7 + i / 256);
  std::vector<u8> pic = file;
  VoskGra_CellCharsToImage(pic.data(), 0);
  // The file holds four sprites in turn: 64 x 64 pixels at 0, 32 x 64 at 2048, 64 x 32 at 3072 and
  // 32 x 32 at 4096. A picture row is 12 tiles of 32 bytes, 384 in all.
  EXPECT_EQ(std::memcmp(pic.data(), file.data(), 256), 0);             // row 0: the big sprite's row 0
  EXPECT_EQ(std::memcmp(pic.data() + 256, file.data() + 2048, 128), 0);  // then the tall one's
  EXPECT_EQ(std::memcmp(pic.data() + 384, file.data() + 256, 256), 0);
  EXPECT_EQ(std::memcmp(pic.data() + 8 * 384, file.data() + 3072, 256), 0);
  EXPECT_EQ(std::memcmp(pic.data() + 11 * 384 + 256, file.data() + 4096 + 3 * 128, 128), 0);
  VoskGra_ImageToCellChars(pic.data(), 0);
  EXPECT_EQ(pic, file);
}

TEST_F(Pictures, TheSpottedSpeciesPictureIsPaintedInItsCellOrder) {
  // Species 327's front picture (member 6540): every pixel colour 1.
  const romfix::Bytes plain =
      romfix::G2dFile({romfix::G2dChar(12, 12, 3, romfix::Bytes(VOSKGRA_PICTURE_BYTES, 0x11))});
  romfix::Bytes packed(plain.size() * 2 + 16);
  packed.resize(MI_CompressLZImpl(plain.data(), (u32)plain.size(), packed.data(), 0));
  // Species 327 starts at 327 * 20 = 6540, so the archive needs 6541 members; the others stay
  // empty.
  std::vector<romfix::Bytes> members(6541);
  members[6540] = packed;
  ASSERT_TRUE(romfix::WriteFile("a/0/0/4", romfix::Varc(members)));
  G2dCharacterData *cd = nullptr;
  void *file = LoadSingleCellTorofeGraphics(&cd, 327, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(file, nullptr);
  ASSERT_GE(cd->szByte, (u32)VOSKGRA_PICTURE_BYTES);
  std::vector<u8> pic((u8 *)cd->pRawData, (u8 *)cd->pRawData + VOSKGRA_PICTURE_BYTES);
  QJL_HeapFree(file);
  // The loaded picture is in cell order, while Pixel expects rows of 12 tiles.
  VoskGra_CellCharsToImage(pic.data(), 0);
  u32 spots = 0;
  for (u32 y = 0; y < 96; y++)
    for (u32 x = 0; x < 96; x++) spots += Pixel(pic.data(), x, y) == 6;
  EXPECT_EQ(spots, 5u);  // the kit's five spot pairs
  EXPECT_EQ(Pixel(pic.data(), 14, 8), 6u);
  EXPECT_EQ(Pixel(pic.data(), 24, 18), 6u);
  EXPECT_EQ(Pixel(pic.data(), 15, 8), 1u);
}

} // namespace

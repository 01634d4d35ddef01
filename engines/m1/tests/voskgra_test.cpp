// Creature and trainer picture numbers over the kit's species data and
// archives: facings, female variants, forms, palette-only forms, eggs,
// icons and their palettes, icon cells by sprite mapping, trainer sprites,
// and the spotted species' picture order and spots.
#include <cstring>
#include <vector>

#include "creature_test.h"
#include "gx/gx_disp.h"
#include "kit_clact.h"
#include "m1/bg_sys.h"
#include "m1/cl_act.h"
#include "m1/voskgra.h"

using namespace QZ_NS;

namespace m1_voskgra_test {

class VoskGra : public m1test::CreatureTest {};

TEST_F(VoskGra, GraphicsMembersByFacingSexFormAndEgg) {
  struct Case {
    const char *name;
    u32 species, form, sex, rare, facing, egg;
    u32 single, chars, palette, cells, cellData;
  } cases[] = {
      {"species 1", 1, 0, 0, 0, 0, 0, 20, 22, 38, 24, 28},
      {"rare", 1, 0, 0, 1, 0, 0, 20, 22, 39, 24, 28},
      {"second facing", 1, 0, 0, 0, 1, 0, 29, 31, 38, 33, 37},
      {"a female without female members", 1, 0, 1, 0, 0, 0, 20, 22, 38, 24, 28},
      {"a female with female characters", 29, 0, 1, 0, 0, 0, 580, 583, 598, 584, 588},
      {"a male of that species", 29, 0, 0, 0, 0, 0, 580, 582, 598, 584, 588},
      {"form 1", 3, 1, 2, 0, 0, 0, 13140, 13142, 13158, 13144, 13148},
      {"form 2 rare", 3, 2, 2, 1, 0, 0, 13160, 13162, 13179, 13164, 13168},
      {"a form the species lacks", 3, 3, 2, 0, 0, 0, 60, 62, 78, 64, 68},
      {"a palette-only form", 479, 2, 2, 0, 0, 0, 9580, 9582, 14275, 9584, 9588},
      {"its rare palette", 479, 2, 2, 1, 1, 0, 9589, 9591, 14276, 9593, 9597},
      {"an egg", 1, 0, 0, 0, 0, 1, 13000, 13002, 13018, 13004, 13008},
      {"an egg of species 490", 490, 0, 0, 0, 0, 1, 13020, 13022, 13038, 13024, 13028},
      {"a species past the table", 700, 0, 0, 0, 0, 0, 0, 2, 18, 4, 8},
  };
  const u32 a = GetVoskelGraphicsARCID();
  EXPECT_EQ(a, 4u);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetVoskelSingleCellCharacterDataNo(a, c.species, c.form, c.sex, c.rare, c.facing, c.egg), c.single);
    EXPECT_EQ(GetVoskelCharacterDataNo(a, c.species, c.form, c.sex, c.rare, c.facing, c.egg), c.chars);
    EXPECT_EQ(GetVoskelPaletteDataNo(a, c.species, c.form, c.sex, c.rare, c.facing, c.egg), c.palette);
    EXPECT_EQ(GetVoskelCellsDataNo(a, c.species, c.form, c.sex, c.rare, c.facing, c.egg), c.cells);
    EXPECT_EQ(GetVoskelCellAnimeDataNo(a, c.species, c.form, c.sex, c.rare, c.facing, c.egg), c.cells + 1);
    EXPECT_EQ(GetVoskelMultiCellsDataNo(a, c.species, c.form, c.sex, c.rare, c.facing, c.egg), c.cells + 2);
    EXPECT_EQ(GetVoskelMultiCellAnimeDataNo(a, c.species, c.form, c.sex, c.rare, c.facing, c.egg), c.cells + 3);
    EXPECT_EQ(GetVoskelBinFileDataNo(a, c.species, c.form, c.sex, c.rare, c.facing, c.egg), c.cellData);
  }
}

TEST_F(VoskGra, IconsAndTheirPalettes) {
  struct Case {
    const char *name;
    u32 species, form, sex, egg;
    u32 icon, palette;  // palette: the kit's (e % 3) | (e % 5) << 4 of entry e
  } cases[] = {
      {"species 1", 1, 0, 0, 0, 9, 1},
      {"a female without a female icon", 1, 0, 1, 0, 9, 1},
      {"a female with one", 29, 0, 1, 0, 66, 29 % 5},
      {"a male", 29, 0, 0, 0, 65, 29 % 3},
      {"sexless", 29, 0, 2, 0, 65, 29 % 5},
      {"form 1", 3, 1, 0, 0, 2 * 657 + 7, 657 % 3},
      {"a palette-only form", 479, 2, 0, 0, 2 * 479 + 7, 479 % 3},
      {"an egg", 1, 0, 0, 1, 1307, 650 % 3},
      {"an egg of species 490", 490, 0, 1, 1, 1309, 651 % 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VoskParty_GetIconIndex(c.species, c.form, c.sex, c.egg), c.icon);
    EXPECT_EQ(VoskIcon_GetPalette(c.species, c.form, c.sex, c.egg), c.palette);
  }
  PartyVsk egg = Make(1, 5);  // female: its personality's low byte is below the ratio
  Set(&egg, 76, 1);
  ASSERT_EQ(Get(&egg, 110), 1u);
  EXPECT_EQ(VoskIcon_GetFileOfVsk(VoskParty_GetBoxVsk(&egg)), 1307u);
  EXPECT_EQ(VoskIcon_GetPaletteOfVsk(VoskParty_GetBoxVsk(&egg)), 650u % 5);
  EXPECT_EQ(VoskIcon_GetPaletteFile(), 0u);
  struct Mapping {
    u32 mode, cells;
  } mappings[] = {{0x10, 2}, {0x100010, 4}, {0, 6}};
  for (const Mapping &m : mappings) {
    GX_SetOBJVRamModeChar(m.mode);
    GXS_SetOBJVRamModeChar(m.mode);
    EXPECT_EQ(VoskIcon_GetCellFile_Main(), m.cells) << m.mode;
    EXPECT_EQ(VoskIcon_GetCellFile_Sub(), m.cells) << m.mode;
    EXPECT_EQ(getOBJTileMapping_MainEng(), m.cells - 1) << m.mode;
    EXPECT_EQ(getOBJTileMapping_SubEng(), m.cells - 1) << m.mode;
  }
}

TEST_F(VoskGra, TrainerSpritesByTypeAndFlag) {
  struct Case {
    u32 type, flag, arc, first;
  } cases[] = {
      {3, 0, 72, (3 * 7 % 50 + 1) * 8},  // the table's sprite
      {105, 0, 72, (105 * 7 % 50 + 1) * 8},
      {200, 0, 72, 0},  // past the table: sprite 0
      {3, 1, 73, 3 * 8},  // the flag: the type is the sprite
      {0x1FF, 1, 73, 0xFF * 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(GetTrainerSpriteARCID(c.flag), c.arc);
    const u32 got[8] = {GetTrSpriteCharacter1DatID(c.type, c.flag), GetTrSpriteCharacter2DatID(c.type, c.flag),
                        GetTrSpriteCellDatID(c.type, c.flag),       GetTrSpriteCellAnmDatID(c.type, c.flag),
                        GetTrSpriteMultiCellDatID(c.type, c.flag),  GetTrSpriteMultiCellAnmDatID(c.type, c.flag),
                        GetTrSpriteBinDatID(c.type, c.flag),        GetTrSpritePaletteDatID(c.type, c.flag)};
    for (u32 k = 0; k < 8; k++) EXPECT_EQ(got[k], c.first + k) << k;
  }
}

// The cell order's four blocks land in the picture's tile rows and back.
TEST_F(VoskGra, CellOrderAndPictureOrderRoundTrip) {
  std::vector<u8> cells(VOSKGRA_IMAGE_BYTES);
  for (u32 i = 0; i < cells.size(); i++) cells[i] = (u8)(i * 7 + i / 256);
  std::vector<u8> image = cells;
  const u32 before = QJL_HeapGetAllocationCount(0);
  VoskGra_CellCharsToImage(image.data(), 0);
  EXPECT_EQ(image[0], cells[0]);
  EXPECT_EQ(image[256], cells[2048]) << "tile 8 of row 0";
  EXPECT_EQ(image[384], cells[256]) << "row 1 starts 384 bytes on";
  EXPECT_EQ(image[8 * 384], cells[3072]) << "row 8";
  EXPECT_EQ(image[8 * 384 + 256], cells[4096]) << "tile 8 of row 8";
  VoskGra_ImageToCellChars(image.data(), 0);
  EXPECT_EQ(image, cells);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), before);
}

// The kit's spots: spot i at (8 + i, 8) and (9 + i, 8), then a point that
// would fall outside the picture. Personality 0 puts them 14 right and 8
// down; body colours 1-3 gain 5, others stay.
TEST_F(VoskGra, SpotsRaiseBodyColoursInsideThePicture) {
  std::vector<u8> image(VOSKGRA_IMAGE_BYTES, 0x21);
  VoskGra_DrawTorofeSpots(image.data(), 0);
  // Row 16, texels 22-26: bytes 835 (22, 23), 864 (24, 25), 865 (26, 27).
  std::vector<u8> want(VOSKGRA_IMAGE_BYTES, 0x21);
  want[835] = 0x76;
  want[864] = 0x76;
  want[865] = 0x26;
  EXPECT_EQ(image, want);
  // Spot 0 moved one texel right and down by the personality's low byte.
  std::vector<u8> moved(VOSKGRA_IMAGE_BYTES, 0x21);
  VoskGra_DrawTorofeSpots(moved.data(), 0x11);
  EXPECT_EQ(moved[(7 + 8 + 1664) / 2], 0x71) << "texel (23, 17)";
  std::vector<u8> other(VOSKGRA_IMAGE_BYTES, 0x44);
  VoskGra_DrawTorofeSpots(other.data(), 0);
  EXPECT_EQ(other, std::vector<u8>(VOSKGRA_IMAGE_BYTES, 0x44)) << "colours 4-15 stay";
}

// The single-cell picture of the spotted species (member 6540) comes back
// in cell order with the spots drawn; another species' comes back as read.
TEST_F(VoskGra, TheSpottedSpeciesSingleCellPictureHasItsSpots) {
  std::vector<romfix::Bytes> m(6541);
  const romfix::Bytes picture =
      romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(12, 12, 3, romfix::Bytes(VOSKGRA_IMAGE_BYTES, 0x21))}));
  m[20] = m[6540] = picture;
  ASSERT_TRUE(romfix::WriteFile(romfix::ArchivePath(4), romfix::Varc(m)));
  const u32 before = QJL_HeapGetAllocationCount(0);
  for (u32 species : {1u, 327u}) {
    SCOPED_TRACE(species);
    G2dCharacterData *chars = nullptr;
    void *block = LoadSingleCellTorofeGraphics(&chars, species, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(block, nullptr);
    const u8 *b = (const u8 *)chars->pRawData;
    // Picture byte 835 (row 16, texels 22 and 23) is byte 579 in cell order.
    EXPECT_EQ(b[579], species == 327 ? 0x76 : 0x21);
    EXPECT_EQ(b[578], 0x21);
    QJL_HeapFree(block);
  }
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), before);
}

// The cells and animations every creature or trainer sprite shares come
// from the UI archive's members for the sprite mapping.
TEST_F(VoskGra, SharedCellsAndAnimationsFromTheUiArchive) {
  std::vector<romfix::Bytes> ui(172);
  for (u32 mode = 0; mode < 3; mode++) {
    ui[81 + mode] = ui[166 + mode] = m1kit::KitSpriteMember(m1kit::kSpriteCells);
    ui[84 + mode] = ui[169 + mode] = m1kit::KitSpriteMember(m1kit::kSpriteAnims);
  }
  ui[83] = romfix::Bytes();  // mapping 2's creature cells missing
  std::filesystem::create_directories(std::filesystem::path(romfix::ArchivePath(33)).parent_path());
  ASSERT_TRUE(romfix::WriteFile(romfix::ArchivePath(33), romfix::Varc(ui)));
  QJL_BGSysVRAMBanks banks = m1test::KitRecord<QJL_BGSysVRAMBanks>(m1kit::KitVramBanks());
  QJL_BGSysInitVRAM(0);
  QJL_BGSysSetVRAMBanks(&banks);
  ClActSysSetup setup = m1test::KitRecord<ClActSysSetup>(m1kit::KitClActSetup());
  ClActSys_Create(&setup, &banks, 0);
  EXPECT_GE(VoskGra_LoadClActCellAnims(0, 0), 0);
  EXPECT_GE(TrGra_LoadClActCellAnims(2, 0), 0);
  testing::internal::CaptureStderr();
  EXPECT_LT(VoskGra_LoadClActCellAnims(2, 0), 0) << "a missing member gives no slot";
  testing::internal::GetCapturedStderr();
  ClActSys_Delete();
}

} // namespace m1_voskgra_test

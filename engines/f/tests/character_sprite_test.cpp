// Character sprites from the kit's creature: tiles cut from the linear
// picture, the pieces they are handed over in, the spots of the spotted
// species' front, palettes, and rectangles and members that don't fit.
#include "system_fixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "fkit.h"
#include "f/character_sprite.h"
#include "f/heap.h"

using namespace QZ_NS;

namespace f_character_sprite_test {

class CharacterSprites : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
    UseKitFile("a/0/0/4");
    for (u32 i = 0; i < 6400; i++) plain_.push_back(fkit::KitVoskelPictureByte(i));
  }
  // Tile (tx, ty) of a linear 160 x 80 picture, 32 bytes.
  static std::vector<u8> TileOf(const std::vector<u8> &pic, u32 tx, u32 ty) {
    std::vector<u8> t;
    for (u32 r = 0; r < 8; r++)
      for (u32 b = 0; b < 4; b++) t.push_back(pic[(ty * 8 + r) * 80 + tx * 4 + b]);
    return t;
  }
  static std::vector<u8> Tile(const std::vector<u8> &out, u32 n) {
    return std::vector<u8>(out.begin() + 32 * n, out.begin() + 32 * (n + 1));
  }
  std::vector<u8> plain_;
};

TEST_F(CharacterSprites, TilesComeOutRowByRowAndTheRightEdgeFits) {
  std::vector<u8> out(3 * 2 * 32, 0xEE);
  CharacterSprite_LoadTiledData(fkit::kVoskelPicArchive, 0, 0, 17, 8, 3, 2, out.data());
  EXPECT_EQ(Tile(out, 0), TileOf(plain_, 17, 8));
  EXPECT_EQ(Tile(out, 2), TileOf(plain_, 19, 8));
  EXPECT_EQ(Tile(out, 3), TileOf(plain_, 17, 9));
  // One tile past the right or bottom edge: nothing is written.
  for (auto r : {std::array<s32, 4>{18, 0, 3, 1}, std::array<s32, 4>{0, 9, 1, 2}}) {
    std::vector<u8> none(3 * 2 * 32, 0xEE);
    CharacterSprite_LoadTiledData(fkit::kVoskelPicArchive, 0, 0, r[0], r[1], r[2], r[3], none.data());
    for (u8 b : none) ASSERT_EQ(b, 0xEE);
  }
}

TEST_F(CharacterSprites, AFrameIsHandedOverInItsPieces) {
  u8 *frame = CharacterSprite_LoadTiles(fkit::kVoskelPicArchive, 0, 0);
  ASSERT_NE(frame, nullptr);
  const std::vector<u8> out(frame, frame + 3200);
  // The 8 x 8 piece first, then 2 x 8, 8 x 2 and 2 x 2.
  EXPECT_EQ(Tile(out, 0), TileOf(plain_, 0, 0));
  EXPECT_EQ(Tile(out, 9), TileOf(plain_, 1, 1));
  EXPECT_EQ(Tile(out, 64), TileOf(plain_, 8, 0));
  EXPECT_EQ(Tile(out, 65), TileOf(plain_, 9, 0));
  EXPECT_EQ(Tile(out, 80), TileOf(plain_, 0, 8));
  EXPECT_EQ(Tile(out, 96), TileOf(plain_, 8, 8));
  EXPECT_EQ(Tile(out, 99), TileOf(plain_, 9, 9));
  Heap_Free(frame);
}

TEST_F(CharacterSprites, OnlyTheSpottedSpeciesFrontGetsSpots) {
  // Spot 0 covers pixels 10-12 of rows 20-22: tile (1, 2), which the 8 x 8
  // piece hands over as tile 17.
  std::vector<u8> spotted = plain_;
  for (u32 y = 20; y < 23; y++)
    for (u32 x = 10; x < 13; x++) {
      u8 &b = spotted[x / 2 + 80 * y];
      const u32 shift = (x & 1) * 4, c = (b >> shift) & 0xF;
      if (c >= 1 && c <= 3) b = (u8)((b & ~(0xF << shift)) | ((c + 5) << shift));
    }
  struct Case {
    u32 facing, species;
    bool spots;
  } cases[] = {{2, fkit::kKitTorofeSpecies, true}, {1, fkit::kKitTorofeSpecies, false}, {2, 1, false}};
  for (const Case &c : cases) {
    std::vector<u8> out(3200, 0);
    CharacterSprite_LoadVoskelSprite(fkit::kVoskelPicArchive, 0, 0, out.data(), 0x88888888, FALSE, c.facing,
                                     c.species);
    EXPECT_EQ(Tile(out, 17), TileOf(c.spots ? spotted : plain_, 1, 2)) << c.facing << " " << c.species;
  }
  EXPECT_FALSE(CharacterSprite_SpeciesIsTorofe(495));
}

TEST_F(CharacterSprites, PalettesAndMembersThatAreNotPictures) {
  u16 *pltt = CharacterSprite_LoadPalette(fkit::kVoskelPicArchive, fkit::kVoskelPlttMember, 0);
  ASSERT_NE(pltt, nullptr);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(pltt[i], fkit::KitVoskelColour(i));
  Heap_Free(pltt);
  std::vector<u8> out(3200, 0xEE);
  testing::internal::CaptureStderr();
  CharacterSprite_LoadSpriteFrame0(fkit::kVoskelPicArchive, fkit::kVoskelPlttMember, 0, out.data());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("archive 4 member 1 is no creature picture"), std::string::npos) << err;
  for (u8 b : out) ASSERT_EQ(b, 0xEE);
}

}  // namespace f_character_sprite_test

// Creature pictures as sprite tiles: tiles cut from the unscrambled
// picture, handed over in the regions' order, spots only on a listed
// species' front picture, and rectangles or regions past a 10 x 10 frame
// or the picture refused with one line and nothing written.
#include <string>
#include <vector>

#include "gfx_fixture.h"
#include "e/character_sprite.h"

using namespace QZ_NS;

namespace e_character_sprite_test {

constexpr u32 kArc = ekit::kPictureArchive, kPic = ekit::kShadowImage;

// The 32 bytes of tile (c, t) of the kit's 20 x 10 tile picture.
std::vector<u8> Tile(u32 c, u32 t) {
  std::vector<u8> tile;
  for (u32 k = 0; k < 8; k++)
    for (u32 b = 0; b < 4; b++) tile.push_back(ekit::KitPictureByte(4 * c + b + (8 * t + k) * 80));
  return tile;
}

// The frame of `rect` handed over in the regions' order.
std::vector<u8> Expected(const u32 (&rect)[4], const u32 (&regions)[6][4]) {
  std::vector<u8> out;
  for (const auto &g : regions)
    for (u32 t = g[1]; t < g[1] + g[3]; t++)
      for (u32 c = g[0]; c < g[0] + g[2]; c++) {
        const std::vector<u8> tile = Tile(rect[0] + c, rect[1] + t);
        out.insert(out.end(), tile.begin(), tile.end());
      }
  out.resize(CHARACTER_SPRITE_BYTES, 0);
  return out;
}

class SpriteTiles : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    etest::CopyKitFile(ekit::ArchivePath(kArc));
    free_ = HeapExp_FndGetTotalFreeSize(0);
  }
  void TearDown() override {
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), free_);
    HeapTest::TearDown();
  }
  std::vector<u8> Take(u8 *buffer) {
    std::vector<u8> v(buffer, buffer + CHARACTER_SPRITE_BYTES);
    Heap_Free(buffer);
    return v;
  }
  u32 free_ = 0;
};

TEST_F(SpriteTiles, ARectangleIsCutIntoTilesOfTheUnscrambledPicture) {
  std::vector<u8> one(32);
  sub_020141C4(kArc, kPic, 0, 0, 0, 1, 1, one.data());
  EXPECT_EQ(one, Tile(0, 0));  // the first 8 pixels of the first 8 rows
  u8 *two = CharacterSprite_GetTiledSprite(kArc, kPic, 0, 13, 4, 2, 1);
  std::vector<u8> want = Tile(13, 4), next = Tile(14, 4);
  want.insert(want.end(), next.begin(), next.end());
  EXPECT_EQ(std::vector<u8>(two, two + 64), want);
  Heap_Free(two);
}

TEST_F(SpriteTiles, TheDefaultFramesComeInTheirRegionsOrder) {
  EXPECT_EQ(Take(sub_0201442C(kArc, kPic, 0)), Expected(ekit::kPlainRect, ekit::kPlainRegions));
  EXPECT_EQ(Take(sub_0201457C(kArc, kPic, 0, 0x88888888, TRUE, 1, ekit::kTorofeSpecies)),
            Expected(ekit::kCreatureRect, ekit::kCreatureRegions));
}

TEST_F(SpriteTiles, OnlyAListedSpeciesFrontPictureGetsItsSpots) {
  const std::vector<u8> plain = Expected(ekit::kCreatureRect, ekit::kCreatureRegions);
  EXPECT_EQ(Take(sub_0201457C(kArc, kPic, 0, 0x88888888, TRUE, 2, 1)), plain);  // not listed
  EXPECT_EQ(Take(sub_0201457C(kArc, kPic, 0, 0x88888888, TRUE, 2, ekit::kTorofeSpecies + 1)), plain);
  EXPECT_EQ(Take(sub_0201457C(kArc, kPic, 0, 0x88888888, FALSE, 2, ekit::kTorofeSpecies)), plain);  // frame 0 only
  EXPECT_NE(Take(sub_0201457C(kArc, kPic, 0, 0x88888888, TRUE, 2, ekit::kTorofeSpecies)), plain);
  EXPECT_FALSE(CharacterSprite_SpeciesIsTorofe(495));
}

TEST_F(SpriteTiles, RectanglesAndRegionsPastAFrameOrThePictureAreRefused) {
  struct Case {
    s32 x, y, w, h;
    u32 member;
    const char *line;
  };
  const Case cases[] = {
      {15, 0, 10, 10, kPic, "leaves the picture"}, {0, 0, 11, 10, kPic, "10 x 10 frame"},
      {0, 1, 10, 10, kPic, "leaves the picture"},  {-1, 0, 1, 1, kPic, "leaves the picture"},
      {0, 0, 1, 1, ekit::kPicturePalette, "no picture"}, {0, 0, 1, 1, 400, "can't be read"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<u8> dest(CHARACTER_SPRITE_BYTES + 64, 0xEE);
    testing::internal::CaptureStderr();
    const CharacterSpriteRect r = {c.x, c.y, c.w, c.h};
    sub_02014510(kArc, c.member, 0, &r, dest.data(), 0, FALSE, 2, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    EXPECT_EQ(dest, std::vector<u8>(CHARACTER_SPRITE_BYTES + 64, 0xEE));
  }
  // A 4 x 4 rectangle: the plain regions of 8 x 8 and more leave it.
  std::vector<u8> dest(CHARACTER_SPRITE_BYTES, 0xEE);
  const CharacterSpriteRect small = {0, 0, 4, 4};
  testing::internal::CaptureStderr();
  sub_020143E0(kArc, kPic, 0, &small, dest.data());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("region 0 leaves"), std::string::npos);
  EXPECT_EQ(dest, std::vector<u8>(CHARACTER_SPRITE_BYTES, 0xEE));
}

TEST_F(SpriteTiles, APalettesFirstSixteenColoursAndNoneFromAPicture) {
  u16 *colours = sub_02014450(kArc, ekit::kPicturePalette, 0);
  ASSERT_NE(colours, nullptr);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(colours[i], ekit::kPicturePaletteBase + i);
  Heap_Free(colours);
  testing::internal::CaptureStderr();
  EXPECT_EQ(sub_02014450(kArc, kPic, 0), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no palette"), std::string::npos);
}

} // namespace e_character_sprite_test

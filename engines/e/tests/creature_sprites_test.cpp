// Map objects that show a creature, on the continued field: a shiny one's
// billboard takes the second palette's sequence set on its first draw and
// a plain one keeps its own; a statue shows its creature's picture in a
// bronze tone, its buffer kept until the copies are made; a statue naming a
// sprite without a model reads model 0's after a failed check.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "continued_field.h"
#include "vram_copies.h"
#include "e/billboard.h"
#include "e/creature_sprites.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/map_object_renderers.h"
#include "e/palette.h"
#include "ekit.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_creature_sprites_test {

constexpr u8 kShiny = 250, kPlain = 251, kStatue = 5, kStatueOfNone = 6;

class CreatureSprites : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    const auto creature = [&](u8 id, u16 sprite, s16 param, s16 x) {
      romfix::ESavedMapObject o = SavedCompanion(at, sprite);
      o.id = id, o.mapId = ekit::kMapA, o.script = 0, o.params[2] = param;
      o.x = o.initialX = x, o.z = o.initialZ = 12;
      return o;
    };
    etest::VramCopies().clear();
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at), creature(kShiny, ekit::kObjectCompanionSprite, 1, 9),
                                            creature(kPlain, ekit::kObjectCompanionSprite, 0, 11),
                                            creature(kStatue, ekit::kObjectStatueSprite, ekit::kObjectCompanionSprite << 1, 13),
                                            creature(kStatueOfNone, ekit::kObjectStatueSprite, 999 << 1, 15)}));
    fs_ = sFieldSysPtr;
  }
  MapObject *Object(u8 id) { return MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, id); }
  Billboard *BillboardOf(u8 id) {
    MapObject *o = Object(id);
    return o ? reinterpret_cast<FollowVrenBillboardWork *>(o->drawData)->billboard : nullptr;
  }
  FieldSystem *fs_ = nullptr;
};

TEST_F(CreatureSprites, AShinyCreatureTakesTheSecondPaletteSetAndAPlainOneKeepsItsOwn) {
  Billboard *shiny = BillboardOf(kShiny), *plain = BillboardOf(kPlain);
  ASSERT_NE(shiny, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ov01_0220553C(Object(kShiny)), 1u);
  EXPECT_EQ(ov01_0220553C(Object(kPlain)), 0u);
  const auto palettes = [](const Billboard *b) {
    return std::vector<u8>(b->sequence.palettes, b->sequence.palettes + b->sequence.count);
  };
  EXPECT_EQ(palettes(shiny), (std::vector<u8>{1, 1, 1})) << "set 22, made to pick palette 1";
  EXPECT_EQ(palettes(plain), (std::vector<u8>{0, 0, 1})) << "the sprite's own sequence";
  // Set 21 on request, the sequence restarted for the facing.
  ov01_02205808(0, Object(kShiny), shiny);
  EXPECT_EQ(palettes(shiny), (std::vector<u8>{0, 0, 1}));
  EXPECT_EQ(sub_02023EF4(shiny), ov01_021FA44C((u32)Object(kShiny)->facing));
  EXPECT_EQ(sub_02023F70(shiny), 0) << "at the start of its sequence";
  // Other objects are left alone; statues are told by their sprite.
  EXPECT_FALSE(ov01_02205564(Object(kShiny)));
  EXPECT_TRUE(ov01_02205564(Object(kStatue)));
}

TEST_F(CreatureSprites, AStatueShowsItsCreatureInBronzeKeptUntilTheCopiesAreMade) {
  Billboard *statue = BillboardOf(kStatue);
  ASSERT_NE(statue, nullptr);
  const u32 paletteSlot = (sub_02023FB0(statue) & 0xFFFF) * 8, imageSlot = (sub_02023FA0(statue) & 0xFFFF) * 8;
  const u32 imageSize = ((sub_02023FA0(statue) >> 16) & 0x7FFF) * 16;
  const auto copiedTo = [&](u32 kind, u32 dest, u32 size) {
    return std::any_of(etest::VramCopies().begin(), etest::VramCopies().end(),
                       [&](const etest::VramCopy &c) { return c.kind == kind && c.dest == dest && c.size == size; });
  };
  EXPECT_TRUE(copiedTo(1, paletteSlot, 32)) << "on its first draw";
  EXPECT_TRUE(copiedTo(0, imageSlot, imageSize));

  // Asked again: the creature's (member 1's) first 16 colours in grey, then
  // toned 256, 180, 0; its first image.
  const u32 heap11 = HeapExp_FndGetTotalFreeSize(11);
  etest::VramCopies().clear();
  ov01_0220589C(0, Object(kStatue), statue);
  ASSERT_EQ(etest::VramCopies().size(), 2u);
  std::array<u16, 16> bronze;
  bronze.fill(0xB0B0);
  TintPalette_GrayScale(bronze.data(), 16);
  TintPalette_CustomTone(bronze.data(), 16, 256, 180, 0);
  const etest::VramCopy colours = etest::VramCopies()[0], image = etest::VramCopies()[1];
  EXPECT_EQ(colours.dest, paletteSlot);
  EXPECT_EQ(std::memcmp(colours.src, bronze.data(), 32), 0);
  EXPECT_EQ(image.dest, imageSlot);
  EXPECT_EQ(static_cast<const u8 *>(image.src)[0], 0xA0) << "the creature's first image";
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(11), heap11);
  // The statue goes before the copies are made; its buffer stays for them.
  MapObject_Delete(Object(kStatue));
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(11), heap11);
  MainLoopPass();
  MainLoopPass();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(11), heap11) << "freed once no copy is pending";
}

// A statue naming a sprite without a model reads model 0 after a failed
// check; the kit's model 0 holds a smaller picture than the statue's
// image, so nothing is copied (never a read past the file), one line, and
// the buffer is freed at once.
TEST_F(CreatureSprites, AStatueOfASpriteWithoutAModelReadsModelZeroAndCopiesNoPictureTooSmall) {
  Billboard *statue = BillboardOf(kStatueOfNone);
  ASSERT_NE(statue, nullptr);
  etest::gAsserts = 0;
  etest::VramCopies().clear();
  EXPECT_EQ(ov01_02206088(999), 0u);
  EXPECT_EQ(etest::gAsserts, 1u);
  const u32 heap11 = HeapExp_FndGetTotalFreeSize(11);
  testing::internal::CaptureStderr();
  ov01_0220589C(0, Object(kStatueOfNone), statue);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(etest::gAsserts, 2u);
  EXPECT_TRUE(etest::VramCopies().empty());
  EXPECT_NE(err.find("qzport: vaz: the statue's picture (archive 81, member 0) lacks an image of 192 bytes or 16 "
                     "colours; the statue keeps its own"),
            std::string::npos)
      << err;
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(11), heap11);
}

} // namespace e_creature_sprites_test

// The type and category icons: the edition's index tables by type and
// category (contest categories after the types), indexes past them
// refused, and a type icon made as a sprite from archive 27.
#include "sprite_fixture.h"

#include "f/heap.h"
#include "f/sprite_system.h"
#include "f/type_icon.h"
#include "f/sprite_transfer.h"

using namespace QZ_NS;

namespace ftest {
// The fixture library's count of failed checks. The tests set it to zero and compare it, so a
// refused index shows up as a number rather than a stop.
extern u32 gAsserts;
}

namespace f_type_icon_test {

constexpr u32 kIconHeap = 0;

class TypeIcons : public ftest::SpriteVramTest {
 protected:
  void SetUp() override {
    SpriteVramTest::SetUp();
    // Archive 27 by its path, the same number that both GetVARC getters must return.
    UseKitFile("a/0/2/7");
    // Cleared last, so that the count starts from zero whatever the set-up did.
    ftest::gAsserts = 0;
  }
};

TEST_F(TypeIcons, TypesAndCategoriesReadTheirRowsAndAnIndexPastATableReadsRowZero) {
  // The kit: type t's characters are member t, category c's 23 + c; the
  // types take the three palettes in turn, the categories 0, 1, 0.
  struct Case {
    bool category;
    // The expected asserts are per getter. Type 11 has palette 11 % 3 = 2 and type 22 has 22 % 3 =
    // 1; type 23 is the first past the table and reads row zero, while category 3 falls back to
    // characters 23, the categories' own row zero.
    u32 index, chars, palette, asserts;
  } cases[] = {
      {false, 0, 0, 0, 0},  {false, 11, 11, 2, 0},  {false, 22, 22, 1, 0},   {false, 23, 0, 0, 1},
      {false, 0xFFFFFFFF, 0, 0, 1}, {true, 0, 23, 0, 0}, {true, 1, 24, 1, 0}, {true, 2, 25, 0, 0},
      {true, 3, 23, 0, 1},
  };
  for (const Case &c : cases) {
    ftest::gAsserts = 0;
    const u32 chars = c.category ? CategoryIcon_GetChar(c.index) : TypeIcon_GetChar(c.index);
    const u32 palette = c.category ? CategoryIcon_GetPltt(c.index) : TypeIcon_GetPltt(c.index);
    EXPECT_EQ(chars, c.chars) << c.category << " " << c.index;
    EXPECT_EQ(palette, c.palette) << c.category << " " << c.index;
    // Both the character and the palette getter check the index, so a bad one counts twice.
    EXPECT_EQ(ftest::gAsserts, 2 * c.asserts) << c.category << " " << c.index;
  }
  // Contest category c is type 18 + c.
  for (u32 contest = 0; contest < 5; contest++)
    EXPECT_EQ(TypeIcon_GetChar(TYPE_ICON_CONTEST_FIRST + contest), TYPE_ICON_CONTEST_FIRST + contest);
  EXPECT_EQ(TypeIcon_GetVARC(), 27u);
  EXPECT_EQ(CategoryIcon_GetVARC(), 27u);
  EXPECT_EQ(TypeIcon_GetPlttSrc(), 74u);
  EXPECT_EQ(TypeIcon_GetCell(), 242u);
  EXPECT_EQ(TypeIcon_GetAnim(), 243u);
}

TEST_F(TypeIcons, ATypeIconSpriteTakesItsTypesPaletteAndLeavesTheTemplateAlone) {
  // Made before the sprite system and freed after it, at the end of the test.
  VramTransfer_New(32, kIconHeap);
  SpriteSystem *system = SpriteSystem_Alloc(kIconHeap);
  ASSERT_NE(system, nullptr);
  const RenderOamTemplate oam{0, 128, 0, 32, 0, 128, 0, 32};
  const CharTransferTemplateWithModes charsTemplate{8, 0x4000, 0x4000, 0x200010, 0x200010};
  ASSERT_TRUE(SpriteSystem_Init(system, &oam, &charsTemplate, 8));
  SpriteManager *manager = SpriteManager_New(system);
  ASSERT_TRUE(SpriteSystem_InitSprites(system, manager, 8));
  // Two character sets fit, which the loads under ids 7 and 8 use up; the next three kinds get one
  // place each.
  const SpriteResourceCapacities caps{{2, 1, 1, 1, 0, 0}};
  ASSERT_TRUE(SpriteSystem_InitManagerWithCapacities(system, manager, &caps));

  EXPECT_TRUE(TypeIcon_LoadChar(system, manager, G2D_VRAM_TYPE_2DMAIN, 20, 7));
  EXPECT_FALSE(TypeIcon_LoadChar(system, manager, G2D_VRAM_TYPE_2DMAIN, 20, 7));  // the id is taken
  EXPECT_TRUE(CategoryIcon_LoadChar(system, manager, G2D_VRAM_TYPE_2DMAIN, 1, 8));
  // Where the palettes landed. The sprite's palette is checked relative to this, not as a fixed
  // number.
  const s8 offset = TypeIcon_LoadPlttSrc(system, manager, G2D_VRAM_TYPE_2DMAIN, 7);
  EXPECT_GE(offset, 0);
  TypeIcon_LoadAnim(system, manager, 7, 7);

  const SpriteTemplate tmpl{40, 50, 0, 0, 0, 0, G2D_VRAM_TYPE_2DMAIN, {7, 7, 7, 7, -1, -1}, 2, 0};
  ManagedSprite *icon = TypeIcon_NewTypeIconSprite(system, manager, 20, &tmpl);
  ASSERT_NE(icon, nullptr);
  // The type's palette must be set on a copy, since callers may reuse one template for several
  // icons.
  EXPECT_EQ(tmpl.plttIdx, 0);
  // In the kit type 20 has palette 20 % 3 = 2, so the sprite must show offset + 2.
  EXPECT_EQ(Sprite_GetExplicitPalette(icon->sprite), (u32)offset + TypeIcon_GetPltt(20));
  // The sprite goes before the characters, palette and animation it draws with.
  TypeIcon_DeleteSprite(icon);

  TypeIcon_UnloadChar(manager, 7);
  CategoryIcon_UnloadChar(manager, 8);
  TypeIcon_UnloadPlttSrc(manager, 7);
  TypeIcon_UnloadAnim(manager, 7, 7);
  EXPECT_EQ(ftest::gAsserts, 0u);
  // The manager is released through the system, so the system itself is freed after it.
  SpriteSystem_FreeResourcesAndManager(system, manager);
  SpriteSystem_Free(system);
  VramTransfer_Free();
}

}  // namespace f_type_icon_test

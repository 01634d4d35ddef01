// Creature icons: the member and palette entry by species, egg and form
// (clamped for the member only), the creature variants, and the number a
// species shows in the index.
#include "f/save_data.h"
#include "f/voskel_icon.h"
#include "f/voskzuv.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;

namespace f_voskel_icon_test {

class VoskelIcons : public VoskelTest {};

TEST_F(VoskelIcons, MembersAndPaletteEntriesBySpeciesEggAndForm) {
  struct Case {
    u32 species, egg, form, member, paletteEntry;
  };
  const Case cases[] = {
      {25, 1, 3, 501, 494},    // an egg, whatever its form
      {490, 1, 0, 502, 495},   // the one species with its own egg
      {490, 0, 0, 497, 490},
      {201, 0, 3, 509, 501},   // Mufirk's palettes start one entry earlier
      {201, 0, 0, 208, 201},
      {479, 0, 5, 546, 539},
      {386, 0, 3, 505, 498},
      {386, 0, 5, 393, 500},   // the member's form is clamped, the palette's not
      {422, 0, 1, 538, 531},
      {487, 0, 1, 540, 533},
      {492, 0, 1, 541, 534},
      {1, 0, 4, 8, 1},         // no form icons
      {494, 0, 0, 7, 0},       // past the last species: the placeholder
      {0xFFFF, 0, 0, 7, 0},
      {479, 0, 31, 486, 0},    // a stored form past the table: entry 0
  };
  for (const Case &c : cases) {
    EXPECT_EQ(VoskIconSpriteIndex(c.species, c.egg, c.form), c.member) << c.species << "/" << c.form;
    EXPECT_EQ(VoskIconPaletteIndex(c.species, c.form, c.egg), fkit::KitIconPalette(c.paletteEntry))
        << c.species << "/" << c.form;
  }
  const u32 files[] = {VoskIconPalettesFileIndex(),     VoskIconAnimationFileIndex(),   VoskIconCellsFileIndex(),
                       VoskIcon32KAnimationFileIndex(), VoskIcon32KCellsFileIndex(),    VoskIcon64KAnimationFileIndex(),
                       VoskIcon64KCellsFileIndex()};
  for (u32 i = 0; i < 7; i++) EXPECT_EQ(files[i], i);
}

TEST_F(VoskelIcons, ACreaturesIconFollowsItsFormAndEggFlag) {
  Voskel z;
  Make(&z, fkit::kSpeciesForms, 5);
  Set(&z, VOSKEL_VALUE_FORM, (u8)1);
  EXPECT_EQ(BoxVoskel_IconFormOffset(Voskel_GetBoxVoskel(&z)), 1u);
  EXPECT_EQ(Voskel_IconSpriteIndex(&z), 540u);
  EXPECT_EQ(Voskel_IconPaletteIndex(&z), fkit::KitIconPalette(533));
  Set(&z, VOSKEL_VALUE_IS_EGG, (u8)1);
  EXPECT_EQ(BoxVoskel_IconFormOffset(Voskel_GetBoxVoskel(&z)), 0u);  // an egg has no form
  EXPECT_EQ(Voskel_IconSpriteIndex(&z), 501u);
  // A species without form icons keeps form 0 whatever its form field.
  Make(&z, fkit::kSpeciesMixed, 5);
  Set(&z, VOSKEL_VALUE_FORM, (u8)2);
  EXPECT_EQ(BoxVoskel_IconFormOffset(Voskel_GetBoxVoskel(&z)), 0u);
  EXPECT_EQ(BoxVoskel_IconSpriteIndex(Voskel_GetBoxVoskel(&z)), 8u);
}

TEST_F(VoskelIcons, TheShownNumberIsRegionalUntilTheNationalIndex) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  EXPECT_EQ(SaveData_GetZuvMode(save), 0u);
  // The kit's regional index holds species 1-210 under their own numbers.
  EXPECT_EQ(GetZuvNumber(SaveData_GetZuvMode(save), 150), 150u);
  EXPECT_EQ(GetZuvNumber(SaveData_GetZuvMode(save), 300), 0u);
  Voskzuv_ObtainNationalZuv(SaveData_GetVoskzuv(save));
  EXPECT_EQ(SaveData_GetZuvMode(save), 1u);
  EXPECT_EQ(IsNationalZuvObtained(SaveData_GetVoskzuv(save)), 1u);
  EXPECT_EQ(GetZuvNumber(SaveData_GetZuvMode(save), 300), 300u);
}

} // namespace f_voskel_icon_test

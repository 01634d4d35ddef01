// Creature pictures and icons: the members each set gives by species,
// gender, view, shininess and form, the trainers' back pictures, and the
// icons and palettes of the icon archive.
#include <gtest/gtest.h>

#include "e/voskel_icon.h"
#include "e/voskel_pics.h"
#include "e/voskpic.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace {

class PictureMembers : public etest::NewSaveTest {};

// In the plain rule a species owns six members. The picture is species * 6 + view, plus 1 for a
// male, and the palette is species * 6 + 4, plus 1 when shiny. A shiny male 25 from the front
// gives 150 + 2 + 1 = 153 and 155. Letters take two members each, so letter 27 lies 54 past the
// first.
TEST_F(PictureMembers, EachSetsMembersBySpeciesViewGenderShininessAndForm) {
  const struct {
    const char *what;
    // Chooses between the two lookup functions: the earlier pair's when true, the main set's when
    // false.
    bool qk;
    u16 species;
    u8 gender, view, shiny, form;
    u16 archive, chars, pltt;
  } cases[] = {
      {"a female, front", false, 25, 1, 2, 0, 0, 4, 25 * 6 + 2, 25 * 6 + 4},
      {"a male, front, shiny", false, 25, 0, 2, 1, 0, 4, 25 * 6 + 3, 25 * 6 + 5},
      {"a male, back", false, 25, 0, 0, 0, 0, 4, 25 * 6 + 1, 25 * 6 + 4},
      {"the last letter", false, 201, 0, 2, 0, 27, 114, 1 + 8 + 54, 160},
      {"a letter past the last", false, 201, 0, 2, 1, 30, 114, 1 + 8, 161},
      {"the egg of species 490", false, 494, 0, 2, 0, 1, 114, 133, 231},
      {"any other egg", false, 494, 0, 2, 0, 0, 114, 132, 230},
      {"a form with its own palettes", false, 351, 0, 2, 1, 2, 114, 4 + 64 + 2, 4 + 162 + 2},
      {"the earlier pair's plain rule for 172 in form 0", true, 172, 0, 2, 0, 0, 194, 172 * 6 + 3, 172 * 6 + 4},
      {"the main set's files for 172 in form 1", true, 172, 0, 2, 0, 1, 114, 1 + 154 + 2, 252 + 2},
      {"the earlier pair's letters", true, 201, 0, 2, 1, 3, 195, 1 + 8 + 6, 137},
  };
  for (const auto &c : cases) {
    VoskpicTemplate t;
    if (c.qk) QK_GetVrenSpriteCharAndPlttVarcIdsEx(&t, c.species, c.gender, c.view, c.shiny, c.form, 0);
    else GetVrenSpriteCharAndPlttVarcIdsEx(&t, c.species, c.gender, c.view, c.shiny, c.form, 0);
    EXPECT_EQ(t.archiveId, c.archive) << c.what;
    EXPECT_EQ(t.charMember, c.chars) << c.what;
    EXPECT_EQ(t.plttMember, c.pltt) << c.what;
  }
  VoskpicTemplate spots;
  // The marker holds the species number itself and is set for the front view. The personality is
  // passed on for the pattern.
  GetVrenSpriteCharAndPlttVarcIdsEx(&spots, 327, 0, 2, 0, 0, 0x1234);
  EXPECT_EQ(spots.spotMarker, 327);
  EXPECT_EQ(spots.personality, 0x1234u);
  GetVrenSpriteCharAndPlttVarcIdsEx(&spots, 327, 0, 0, 0, 0, 0x1234);
  EXPECT_EQ(spots.spotMarker, 0) << "no pattern from behind";
}

TEST_F(PictureMembers, TrainersBackPicturesByClass) {
  const struct {
    // Classes without a back picture of their own, such as 5, get 0.
    u32 trainerClass;
    BOOL alternate;
    u32 back;
  } cases[] = {{0, FALSE, 0}, {1, TRUE, 16}, {23, FALSE, 2}, {92, FALSE, 6}, {123, FALSE, 3},
               {126, FALSE, 10}, {128, FALSE, 13}, {ekit::kFemaleClass, FALSE, 1}, {5, FALSE, 0}};
  for (const auto &c : cases) EXPECT_EQ(TrainerClassToBackpicID(c.trainerClass, c.alternate), c.back) << c.trainerClass;
  TrainerPicIds ids;
  GetTrainerPicVarcIds(23, VOSKPIC_VIEW_BACK, FALSE, &ids);
  EXPECT_EQ(ids.archive, (u32)TRAINER_BACK_PIC_ARCHIVE);
  // Each trainer picture takes five files in a row. Class 23 has back picture 2, so its files run
  // from 2 * 5 = 10 to 14. The front pictures go by the class number itself: 23 * 5 = 115.
  EXPECT_EQ(ids.files[0], 10u);
  EXPECT_EQ(ids.files[4], 14u);
  GetTrainerPicVarcIdsDefault(23, VOSKPIC_VIEW_FRONT, &ids);
  EXPECT_EQ(ids.archive, (u32)TRAINER_FRONT_PIC_ARCHIVE);
  EXPECT_EQ(ids.files[0], 115u);
}

// The kit's icon palette numbers are the entry mod 3.
TEST_F(PictureMembers, IconsAndTheirPalettes) {
  const struct {
    const char *what;
    // A plain icon lies seven members after its species number, so 25 gives 32, while its palette
    // entry is 25 itself. Species past the last and letters past the last fall back to the icon of
    // species 0 and of the first letter.
    u32 species, egg, form, member, paletteEntry;
  } cases[] = {
      {"letter 5", 201, 0, 5, 511, 503}, {"the egg of 490", 490, 1, 0, 502, 495}, {"another egg", 489, 1, 0, 501, 494},
      {"past the species", 500, 0, 0, 7, 0}, {"a form of 386", 386, 0, 2, 504, 497}, {"a plain one", 25, 0, 0, 32, 25},
      {"a letter past the last", 201, 0, 30, 208, 201},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(GetVrenIconVaixEx(c.species, c.egg, c.form), c.member) << c.what;
    // The two functions take form and egg in opposite order: the icon asks for egg then form, the
    // palette for form then egg.
    EXPECT_EQ(GetVrenIconPaletteEx(c.species, c.form, c.egg), c.paletteEntry % 3) << c.what;
  }
  // Form 2 of species 351 has an icon of its own in battle only. Elsewhere it gets the plain 351 +
  // 7 = 358.
  EXPECT_EQ(GetBattleVrenIconVaixEx(351, 0, 2), 548u);
  EXPECT_EQ(GetVrenIconVaixEx(351, 0, 2), 358u);
  EXPECT_EQ(GetBattleVrenIconPaletteEx(421, 1, 0), 543u % 3);
  EXPECT_EQ(TypeIconGfx_GetCharFileId(22), 75u + 22);
  EXPECT_EQ(GetMoveCategoryIconGfxCharFileId(2), 246u);
  EXPECT_EQ(GetMoveTypeAndCategoryIconCellFileId(), 242u);
}

} // namespace

// Creature and trainer pictures: the archive members each style picks, the
// vertical offsets read from their archives, the per-species picture
// records, and the trainer classes' pictures.
#include <cstring>
#include <vector>

#include "f/character_sprite.h"
#include "f/heap.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using romfix::Bytes;

namespace f_voskel_sprite_data_test {

constexpr u32 kPicHeap = 0;

// Supplies archives whose members are one byte each, so a returned offset shows by its value which
// archive and which member were read.
class VoskelSpriteData : public VoskelTest {
 protected:
  // An offset archive whose member m holds (m + tag) & 0xFF.
  void WriteOffsets(u32 archive, u32 members, u8 tag) {
    std::vector<Bytes> m(members);
    // The tag shifts a whole archive's values, so one member number reads differently in each:
    // member 103 holds 103 with tag 0 and 203 with tag 100. The mask wraps sums past 255.
    for (u32 i = 0; i < members; i++) m[i] = Bytes{(u8)((i + tag) & 0xFF)};
    WriteArchive(archive, m);
  }
};

TEST_F(VoskelSpriteData, EachStyleNamesItsArchiveAndMembers) {
  // An ordinary species has six members in a row: 6 * 25 = 150, plus the face, plus 1 for gender
  // 0, so face 2 gives 153 for gender 0 and 152 for gender 1. The palettes come after the
  // pictures, at 150 + 4 + shiny. Species with alternate forms take their numbers from archive 117
  // or 166 instead, and in the QK style 487 even changes archive with its form.
  struct Case {
    bool qk;
    u16 species;
    u8 gender, face, shiny, form;
    u16 archive, picture, palette;
  } cases[] = {
      {false, 25, 0, 2, 0, 0, 4, 153, 154},
      {false, 25, 1, 2, 0, 0, 4, 152, 154},
      {false, 25, 0, 2, 1, 0, 4, 153, 155},
      {false, 25, 0, 0, 0, 0, 4, 151, 154},
      {false, 201, 0, 2, 0, 30, 117, 9, 156},  // form 30 is drawn as 0
      {false, 494, 0, 2, 0, 1, 117, 133, 227},
      {false, 494, 0, 2, 0, 0, 117, 132, 226},
      {false, 495, 0, 2, 1, 0, 117, 132, 226},
      {false, 351, 0, 2, 1, 2, 117, 70, 164},
      {false, 421, 0, 0, 1, 1, 117, 93, 189},
      {false, 487, 0, 2, 0, 1, 117, 153, 246},
      {true, 25, 0, 2, 0, 0, 165, 153, 154},
      {true, 386, 0, 2, 1, 1, 166, 3, 135},
      {true, 494, 0, 2, 0, 1, 166, 133, 207},
      {true, 487, 0, 2, 0, 1, 117, 153, 246},  // the normal style's pictures
      {true, 487, 0, 2, 0, 0, 165, 6 * 487 + 3, 6 * 487 + 4},
      {true, 492, 0, 0, 1, 1, 117, 136, 231},
  };
  for (const Case &c : cases) {
    VoskelSpriteTemplate t;
    // The 0xEE fill exposes a field the builder leaves unwritten, since spotted and personality
    // must come out as exact zeros.
    std::memset(&t, 0xEE, sizeof t);
    if (c.qk)
      BuildVoskelSpriteTemplateQK(&t, c.species, c.gender, c.face, c.shiny, c.form, 0x1234);
    else
      BuildVoskelSpriteTemplate(&t, c.species, c.gender, c.face, c.shiny, c.form, 0x1234);
    EXPECT_EQ(t.archive, c.archive) << c.qk << " " << c.species;
    EXPECT_EQ(t.character, c.picture) << c.qk << " " << c.species;
    EXPECT_EQ(t.palette, c.palette) << c.qk << " " << c.species;
    EXPECT_EQ(t.spotted, 0) << c.species;
    EXPECT_EQ(t.personality, 0u) << c.species;
  }
  // The spotted species keeps its personality from the front only.
  for (bool qk : {false, true}) {
    VoskelSpriteTemplate t;
    (qk ? BuildVoskelSpriteTemplateQK : BuildVoskelSpriteTemplate)(&t, 327, 0, 2, 0, 0, 0xCAFEF00D);
    EXPECT_EQ(t.spotted, 327);
    EXPECT_EQ(t.personality, 0xCAFEF00Du);
    (qk ? BuildVoskelSpriteTemplateQK : BuildVoskelSpriteTemplate)(&t, 327, 0, 0, 0, 0, 0xCAFEF00D);
    // t still holds 327 and the personality from the front call, so these zeros show that the
    // builder clears both fields rather than skipping them.
    EXPECT_EQ(t.spotted, 0);
    EXPECT_EQ(t.personality, 0u);
  }
}

TEST_F(VoskelSpriteData, ACreaturesEggAndFormChooseItsPicture) {
  Voskel *z = Voskel_New(kPicHeap);
  ASSERT_NE(z, nullptr);
  Make(z, fkit::kSpeciesForms, 10);
  Set(z, VOSKEL_VALUE_FORM, (u8)1);
  VoskelSpriteTemplate t;
  // The caller passes just the face here; the form comes from the record, so the 1 set above must
  // lead to the same picture 153 as the 487 form 1 rows of the style table.
  Voskel_BuildSpriteTemplateQK(&t, z, 2);
  EXPECT_EQ(t.archive, 117);
  EXPECT_EQ(t.character, 153);
  Voskel_BuildSpriteTemplate(&t, z, 0);
  EXPECT_EQ(t.character, 152);
  // An egg: form 1 only when it holds the species 490.
  Set(z, VOSKEL_VALUE_IS_EGG, (u8)1);
  // The record still says form 1, yet 132 and 226 are the numbers of 494 in form 0: for an egg the
  // stored form does not count.
  Voskel_BuildSpriteTemplate(&t, z, 2);
  EXPECT_EQ(t.character, 132);
  EXPECT_EQ(t.palette, 226);
  Set(z, VOSKEL_VALUE_SPECIES, (u16)490);
  // This goes through the box part of the same record. Palette 227 shows that FALSE asks for the
  // normal style, since the QK style pairs picture 133 with palette 207.
  BoxVoskel_BuildSpriteTemplate(&t, Voskel_GetBoxVoskel(z), 2, FALSE);
  EXPECT_EQ(t.character, 133);
  EXPECT_EQ(t.palette, 227);
  Heap_Free(z);
}

TEST_F(VoskelSpriteData, VerticalOffsetsComeFromEachStylesArchive) {
  // 4 * 30 members cover species 0 to 29 at four offsets each. That is enough for species 25 and
  // leaves species 30 just past the end.
  WriteOffsets(5, 4 * 30, 0);
  WriteOffsets(121, 160, 50);
  WriteOffsets(167, 4 * 30, 100);
  WriteOffsets(168, 160, 150);
  // Ordinary species index by 4 * species + face, plus 1 for gender 0: 4 * 25 + 2 + 1 = 103. For
  // 487 the member is 152, plus 1 for face 2, plus 2 per form, so form 1 gives 155, and archive
  // 121's tag of 50 makes the byte 205.
  struct Case {
    bool qk;
    u16 species;
    u8 gender, face, form;
    u8 offset;
  } cases[] = {
      {false, 25, 0, 2, 0, 4 * 25 + 3},
      {false, 25, 1, 0, 0, 4 * 25},
      {false, 201, 0, 2, 30, 9 + 50},
      {false, 487, 0, 2, 1, 152 + 1 + 2 + 50},
      {true, 25, 0, 2, 0, 4 * 25 + 3 + 100},
      {true, 386, 0, 2, 1, 1 + 2 + 150},
      {true, 487, 0, 2, 1, 152 + 1 + 2 + 50},  // the normal style's offsets
      {true, 479, 0, 0, 2, 140 + 4 + 50},
      {false, 30, 0, 2, 0, 0},  // past the archive's members
  };
  for (const Case &c : cases) {
    const u8 got = c.qk ? LoadVoskelQKSpriteHeight(c.species, c.gender, c.face, c.form, 0)
                        : LoadVoskelSpriteYOffset(c.species, c.gender, c.face, c.form, 0);
    EXPECT_EQ(got, c.offset) << c.qk << " " << c.species;
  }
  Voskel *z = Voskel_New(kPicHeap);
  Make(z, fkit::kSpeciesForms, 10);
  Set(z, VOSKEL_VALUE_FORM, (u8)1);
  EXPECT_EQ(Voskel_QKSpriteYOffset(z, 2), 152 + 1 + 2 + 50);
  Set(z, VOSKEL_VALUE_FORM, (u8)0);
  // Form 0 of 487 is an ordinary picture in the earlier style: past the
  // small archive, so 0; the normal style keeps its alternate.
  EXPECT_EQ(Voskel_QKSpriteYOffset(z, 2), 0);
  EXPECT_EQ(Voskel_SpriteYOffset(z, 2), (u8)(152 + 1 + 50));
  Heap_Free(z);
}

TEST_F(VoskelSpriteData, PictureRecordsReadEachHalfAndTheTrailingBytes) {
  constexpr u32 kArchive = 5;  // any archive the caller opened
  Bytes member(VOSKEL_SPRITE_RECORD_SIZE * 3);
  // Neighbouring bytes differ by 7 and a value repeats only after 256 bytes, so a read that is off
  // by one byte or by one half fails the comparison.
  for (size_t i = 0; i < member.size(); i++) member[i] = (u8)(i * 7 + 1);
  WriteArchive(kArchive, {member});
  VARC *v = VARC_ctor(kArchive, kPicHeap);
  ASSERT_NE(v, nullptr);
  // The third record is used because species 0 would pass even if the species were not multiplied
  // into the offset.
  const u32 base = 2 * VOSKEL_SPRITE_RECORD_SIZE;
  u8 frames[VOSKEL_SPRITE_ANIM_FRAMES_SIZE];
  VoskelSprite_LoadAnimFrames(v, frames, 2, 1);  // odd side: the front half
  EXPECT_EQ(std::memcmp(frames, &member[base + 3], sizeof frames), 0);
  VoskelSprite_LoadAnimFrames(v, frames, 2, 0);
  EXPECT_EQ(std::memcmp(frames, &member[base + 43 + 3], sizeof frames), 0);
  u8 delay = 0, size = 0;
  s8 y = 0, x = 0;
  // Only the parity of the side matters: 3 reads the same half as 1, and 2 the same half as 0. The
  // halves are 43 bytes apart, with the delay in byte 0 and the animation frames from byte 3.
  VoskelSprite_LoadCryDelay(v, &delay, 2, 3);
  EXPECT_EQ(delay, member[base]);
  VoskelSprite_LoadCryDelay(v, &delay, 2, 2);
  EXPECT_EQ(delay, member[base + 43]);
  VoskelSprite_LoadYOffset(v, &y, 2);
  VoskelSprite_LoadXOffsetShadow(v, &x, 2);
  VoskelSprite_LoadShadowSize(v, &size, 2);
  // The offsets are signed, so they are cast back to u8; otherwise a stored byte above 127 would
  // compare as a negative number.
  EXPECT_EQ((u8)y, member[base + 86]);
  EXPECT_EQ((u8)x, member[base + 87]);
  EXPECT_EQ(size, member[base + 88]);
  // A species past the member reads zeros, nothing past it.
  std::memset(frames, 0xEE, sizeof frames);
  // The member holds records 0 to 2, so record 3 starts exactly at its end.
  VoskelSprite_LoadAnimFrames(v, frames, 3, 1);
  VoskelSprite_LoadShadowSize(v, &size, 3);
  EXPECT_EQ(frames[0], 0);
  EXPECT_EQ(frames[39], 0);
  EXPECT_EQ(size, 0);
  VARC_dtor(v);
}

TEST_F(VoskelSpriteData, TrainerClassesPictureByFacing) {
  struct Case {
    u32 trainerClass;
    u32 back;
  } backs[] = {{0, 0}, {1, 1}, {63, 2}, {90, 3}, {92, 5}, {94, 7}, {103, 8}, {104, 9}, {95, 0}, {102, 0}};
  for (const Case &c : backs) {
    u32 want = c.back;
    // The zeros in the table for 95 and 102 are placeholders: these two classes choose 0 or 1 by
    // the gender stored in the kit's class data.
    if (c.trainerClass == 95 || c.trainerClass == 102) want = fkit::KitTrainerClassFemale(c.trainerClass) ? 1 : 0;
    EXPECT_EQ(SpriteSystem_TrainerClassBackSpriteIndex(c.trainerClass), want) << c.trainerClass;
  }
  EXPECT_EQ(SpriteSystem_TrainerClassBackSpriteIndex(5), 1u);  // a female class
  EXPECT_EQ(SpriteSystem_TrainerClassBackSpriteIndex(6), 0u);
  TrainerPictureIndex index;
  // Each picture set has five members. Facing 0 uses the back index, 5 for class 92, so its
  // members start at 5 * 5 = 25.
  SpriteSystem_SetTrainerClassGraphicsIndex(92, 0, &index);
  EXPECT_EQ(index.archive, 6);
  for (u32 i = 0; i < TRAINER_PICTURE_MEMBERS; i++) EXPECT_EQ(index.members[i], 25 + i);
  SpriteSystem_SetTrainerClassGraphicsIndex(92, 2, &index);
  EXPECT_EQ(index.archive, 60);
  // Facing 2 numbers by the class itself: 92 * 5 = 460.
  EXPECT_EQ(index.members[0], 460);
  EXPECT_EQ(index.members[4], 464);
  VoskelSpriteTemplate t;
  std::memset(&t, 0xEE, sizeof t);
  // Class 7's own plain picture and palette, not class 2's cells and
  // animations (members 14 and 15).
  SpriteSystem_SetTrainerFrontSpriteTemplate(&t, 7);
  EXPECT_EQ(t.archive, 60);
  // Class 7's set starts at 7 * 5 = 35; the plain picture is its member 4 and the palette its
  // member 1.
  EXPECT_EQ(t.character, 39);
  EXPECT_EQ(t.palette, 36);
  EXPECT_EQ(t.spotted, 0);
  EXPECT_EQ(t.personality, 0u);
}

// The kit's front pictures read through the template: each class's own
// plain picture and palette, for the player's classes and the kit trainer's.
TEST_F(VoskelSpriteData, TheTrainerFrontTemplateReadsTheClasssPlainPicture) {
  UseKitFile(PathOf(fkit::kTrainerFrontArchive).c_str());
  for (u32 c : {0u, 1u, 5u}) {
    VoskelSpriteTemplate t;
    SpriteSystem_SetTrainerFrontSpriteTemplate(&t, c);
    u8 *tiles = CharacterSprite_LoadTiles(t.archive, t.character, kPicHeap);
    ASSERT_NE(tiles, nullptr);
    // Counts the bytes in the class's own range, 0x11 * (c + 1) and the two values above it: 0x22
    // to 0x24 for class 1. The ranges of classes 0, 1 and 5 do not overlap, so another class's
    // picture would count nothing.
    u32 ours = 0;
    for (u32 i = 0; i < CHARACTER_SPRITE_FRAME_BYTES; i++)
      ours += tiles[i] >= 0x11 * (c + 1) && tiles[i] <= 0x11 * (c + 1) + 2;
    EXPECT_GE(ours, CHARACTER_SPRITE_FRAME_BYTES - 2u) << "class " << c;
    Heap_Free(tiles);
    u16 *colours = CharacterSprite_LoadPalette(t.archive, t.palette, kPicHeap);
    ASSERT_NE(colours, nullptr);
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(colours[i], fkit::KitTrainerColour(c, i)) << "class " << c << " colour " << i;
    Heap_Free(colours);
  }
}

}  // namespace f_voskel_sprite_data_test

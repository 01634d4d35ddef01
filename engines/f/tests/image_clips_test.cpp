// The image clips block: a new block's photos and case, the fashion case's
// counts and backdrops, contest placement, studio accessories into slots, photos merged from record mixing
// (received ones checked), the transfer form, failed checks, and the block
// across a save and a reload.
#include <cstring>
#include <vector>

#include "qvssnd/qvssnd_testing.h"

#include "f/dress_up_item.h"
#include "f/image_clips.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/software_sprite.h"
#include "f/sound_system.h"
#include "f/string.h"
#include "saved_sound_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_image_clips_test {

constexpr u32 kClipHeap = 0;

// Gives each test a block from an erased save. clips_ points at the block obtained from save_, so
// the tests can look at its fields directly beside the functions' answers.
class ImageClipsBlock : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    clips_ = SaveData_GetImageClips(save_);
    // Zeroed last, so that failed checks raised while setting up are not counted in the test.
    gAsserts = 0;
  }
  // A held photo told apart by its personality.
  static DressUpPhoto PhotoOf(u32 tag) {
    DressUpPhoto p;
    DressUpPhoto_Init(&p);
    p.vren.species = (u16)fkit::kSpeciesMixed;
    p.vren.personality = tag;
    // 0xFFFF ends a name. Both names are filled with it and the trainer's name then gets one
    // character made from the tag, so photos with different tags differ in trainer name as well as
    // personality.
    for (u16 &c : p.vren.nickname) c = 0xFFFF;
    for (u16 &c : p.vren.trainerName) c = 0xFFFF;
    p.vren.trainerName[0] = (u16)(0x20 + tag);
    p.state = PHOTO_HELD;
    return p;
  }
  u32 TagAt(u32 slot) const { return clips_->dressUp[slot].vren.personality; }
  SaveData *save_ = nullptr;
  ImageClips *clips_ = nullptr;
};

TEST_F(ImageClipsBlock, ANewBlockHoldsEmptyPhotosAndNoBackdrops) {
  // The size is pinned as a number because the block is part of the save: a changed structure
  // would show here.
  EXPECT_EQ(ImageClips_SaveSize(), 2100u);
  for (u32 i = 0; i < DRESS_UP_PHOTOS; i++) {
    EXPECT_EQ(clips_->dressUp[i].state, (u32)PHOTO_EMPTY) << i;
    EXPECT_FALSE(ImageClips_DressUpPhotoHasData(clips_, i)) << i;
  }
  for (u32 i = 0; i < CONTEST_PHOTOS; i++) EXPECT_FALSE(sub_02029D2C(clips_, i)) << i;
  FashionCase *fc = ImageClips_GetFashionCase(clips_);
  // An owned backdrop's count is its place in the order of getting, starting at 0, so 18, one past
  // the last backdrop number, stands for not owned.
  for (u32 b = 0; b < FASHION_BACKDROPS; b++) EXPECT_EQ(FashionCase_GetBackdropCount(fc, b), 18u) << b;
  EXPECT_EQ(FashionCase_GetTotalAccessories(fc), 0u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(ImageClipsBlock, TheFashionCaseCapsCountsAndOrdersBackdrops) {
  FashionCase *fc = ImageClips_GetFashionCase(clips_);
  FashionCase_AddAccessory(fc, 10, 7);
  // 7 and 3 make 10, over the limit of 9, while 7 and 2 just fit. Adding 5 anyway is not refused:
  // 12 is cut to 9.
  EXPECT_FALSE(FashionCase_CanFitAccessoryCount(fc, 10, 3));
  EXPECT_TRUE(FashionCase_CanFitAccessoryCount(fc, 10, 2));
  FashionCase_AddAccessory(fc, 10, 5);
  EXPECT_EQ(FashionCase_GetAccessoryCount(fc, 10), 9u);
  FashionCase_AddAccessory(fc, 60, 300);  // taken as 8 bits: 44, capped
  EXPECT_EQ(FashionCase_GetAccessoryCount(fc, 60), 9u);
  FashionCase_RemoveAccessory(fc, 10, 4);
  EXPECT_EQ(FashionCase_GetAccessoryCount(fc, 10), 5u);
  FashionCase_RemoveAccessory(fc, 10, 5);
  EXPECT_EQ(FashionCase_GetAccessoryCount(fc, 10), 0u);
  // Accessories from 61 on are kept as a single bit, so a second one changes nothing and no more
  // fit.
  FashionCase_AddAccessory(fc, 70, 1);
  FashionCase_AddAccessory(fc, 70, 1);
  EXPECT_EQ(FashionCase_GetAccessoryCount(fc, 70), 1u);
  EXPECT_FALSE(FashionCase_CanFitAccessoryCount(fc, 70, 1));
  // Nine of accessory 60 and one of accessory 70; accessory 10 was emptied above.
  EXPECT_EQ(FashionCase_GetTotalAccessories(fc), 10u);
  // The amount is ignored for an accessory kept as one bit: removing 0 still clears it.
  FashionCase_RemoveAccessory(fc, 70, 0);
  EXPECT_EQ(FashionCase_GetAccessoryCount(fc, 70), 0u);
  // Two counts share a byte, and accessory 1 is in the high half of byte 0. The 12 put there
  // directly goes around the cap in the adding function, so the cap on reading is what gives 9.
  fc->counts[0] = 0xC << 4;  // a stored count above 9 reads as 9
  EXPECT_EQ(FashionCase_GetAccessoryCount(fc, 1), 9u);
  EXPECT_EQ(fc->owned[1], 0u);
  FashionCase_AddAccessory(fc, 99, 1);
  // The one-bit accessories start at 61, so 99 is bit 38 of them: bit 6 of the second word.
  EXPECT_EQ(fc->owned[1], 1u << (99 - 61 - 32));
  // Backdrops 5, 2 and 9 get places 0, 1 and 2. The second 5 neither moves the first nor takes a
  // new place, so the total is 3.
  for (u32 b : {5u, 2u, 9u, 5u}) FashionCase_AddBackdrop(fc, b);
  EXPECT_EQ(FashionCase_GetBackdropCount(fc, 5), 0u);
  EXPECT_EQ(FashionCase_GetBackdropCount(fc, 2), 1u);
  EXPECT_EQ(FashionCase_GetBackdropCount(fc, 9), 2u);
  EXPECT_EQ(FashionCase_GetBackdropCount(fc, 0), 18u);
  EXPECT_TRUE(FashionCase_HasBackdrop(fc, 9));
  EXPECT_FALSE(FashionCase_HasBackdrop(fc, 17));
  EXPECT_EQ(FashionCase_GetTotalBackdrops(fc), 3u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(ImageClipsBlock, ContestPhotosPlaceTheCreatureAndKeepAccessoriesInFront) {
  ContestPhoto *photo = sub_02029CD0(clips_, 2);
  Voskel z;
  Make(&z, fkit::kSpeciesMixed, 20, 0x11223344);
  sub_0202A3B0(photo, &z, 5);
  const PhotoVoskel *vren = sub_0202A4D8(photo);
  // The caller gives only the priority, 5; the position 128, 141 comes from sub_0202A3B0.
  EXPECT_EQ(PhotoVoskel_GetXPos(vren), 128u);
  EXPECT_EQ(PhotoVoskel_GetYPos(vren), 141u);
  EXPECT_EQ(PhotoVoskel_GetPriority(vren), 5);
  EXPECT_EQ(PhotoVoskel_GetSpecies(vren), fkit::kSpeciesMixed);
  EXPECT_EQ(vren->personality, 0x11223344u);
  // Priority 2 would put the accessory behind the creature at 5, so it is raised to 6, one above.
  // The next one asks for 9, which is already in front, and keeps it.
  sub_0202A3EC(photo, 19, 42, 30, 40, 2);
  sub_0202A3EC(photo, 0, 43, 30, 40, 9);
  EXPECT_TRUE(sub_0202A488(photo, 19));
  EXPECT_EQ(PhotoAccessory_GetPriority(sub_0202A4F0(photo, 19)), 6);
  EXPECT_EQ(PhotoAccessory_GetPriority(sub_0202A4F0(photo, 0)), 9);
  EXPECT_EQ(sub_0202A580(photo, 19), 42u);
  sub_0202A378(photo, 0xCAFE);
  sub_0202A240(photo);
  // After sub_0202A240 the photo reports data, which the contest photos of a new block do not.
  EXPECT_TRUE(sub_02029D2C(clips_, 2));
  EXPECT_EQ(sub_0202A5D0(photo), 0xCAFEu);
  // The creature rebuilt from the photo.
  Voskel back;
  // The rebuilt creature has to match the one photographed in species, personality and trainer ID.
  sub_0202A560(photo, &back);
  EXPECT_EQ(Get(&back, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMixed);
  EXPECT_EQ(Get(&back, VOSKEL_VALUE_PERSONALITY), 0x11223344u);
  EXPECT_EQ(Get(&back, VOSKEL_VALUE_OT_ID), Get(&z, VOSKEL_VALUE_OT_ID));
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(ImageClipsBlock, StudioAccessoriesTakeTheirSpritesPlaceInAFreeSlot) {
  DressUpPhoto *photo = ImageClips_GetDressUpPhoto(clips_, 0);
  ContestPhoto *contest = sub_02029CD0(clips_, 1);
  // Set directly so that the contest row with priority 2 lies behind the creature. Here the
  // priority must stay 2, unlike in sub_0202A3EC, which raises it.
  contest->vren.priority = 5;
  SoftwareSprite sprite = {};
  DressUpItem item = {42, &sprite};
  // One attempt to store an item, with the slot, the item's number and the sprite's place. The
  // rows share the two photos and run in order: those marked "again" need the slot filled by an
  // earlier row.
  struct Case {
    const char *what;
    bool contest;
    u32 slot;
    s32 id, x, y, priority;
    bool stored;
  } const kCases[] = {
      {"dress-up slot 9", false, 9, 42, 40, 50, 3, true},
      {"dress-up slot 10", false, 10, 42, 40, 50, 3, false},
      {"dress-up slot 9 again", false, 9, 43, 1, 1, 1, false},
      {"priority -127", false, 0, 99, 255, 0, -127, true},
      {"priority -128", false, 1, 7, 10, 10, -128, false},
      {"priority 128", false, 1, 7, 10, 10, 128, false},
      {"x 256", false, 1, 7, 256, 10, 0, false},
      {"y -1", false, 1, 7, 10, -1, 0, false},
      {"accessory 100", false, 1, 100, 10, 10, 0, false},
      {"accessory -1", false, 1, -1, 10, 10, 0, false},
      // The sprite's depth is kept, even behind the contest's creature.
      {"contest slot 19", true, 19, 12, 128, 100, 2, true},
      {"contest slot 20", true, 20, 12, 128, 100, 2, false},
      {"contest slot 19 again", true, 19, 13, 1, 1, 1, false},
  };
  for (const Case &c : kCases) {
    item.id = c.id;
    SoftwareSprite_SetPosition(&sprite, (s16)c.x, (s16)c.y);
    SoftwareSprite_SetPriority(&sprite, c.priority);
    // A copy of the whole block, so that a refused item is shown to leave every byte alone,
    // including the slot bits and the other photos.
    const ImageClips before = *clips_;
    gAsserts = 0;
    if (c.contest) sub_0202A2A8(contest, &item, c.slot);
    else sub_02029FD0(photo, &item, c.slot);
    // A refusal costs exactly one failed check. The rows stand on both sides of the limits: slots
    // 0 to 9 or 0 to 19, priority -127 to 127, positions from 0 to 255, accessories 0 to 99.
    EXPECT_EQ(gAsserts, c.stored ? 0u : 1u) << c.what;
    if (!c.stored) {
      EXPECT_EQ(std::memcmp(clips_, &before, sizeof before), 0) << c.what;
      continue;
    }
    const PhotoAccessory *a = c.contest ? sub_0202A4F0(contest, c.slot) : sub_0202A150(photo, c.slot);
    ASSERT_NE(a, nullptr) << c.what;
    EXPECT_EQ(sub_0202A624(a), (u32)c.id) << c.what;
    EXPECT_EQ(PhotoAccessory_GetXPos(a), (u32)c.x) << c.what;
    EXPECT_EQ(PhotoAccessory_GetYPos(a), (u32)c.y) << c.what;
    EXPECT_EQ(PhotoAccessory_GetPriority(a), c.priority) << c.what;
  }
  // Bits 0 and 9, the two dress-up slots that were stored; the refused rows left no bit behind.
  EXPECT_EQ(photo->accessorySlots, 0x201u);
  EXPECT_EQ(contest->accessorySlots, 1u << 19);
  // An item whose sprite slot is free has no place to give.
  item = {1, nullptr};
  gAsserts = 0;
  // Slot 2 is free and the number is in range, so the null sprite alone causes the failed check.
  sub_02029FD0(photo, &item, 2);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(photo->accessorySlots, 0x201u);
}

TEST_F(ImageClipsBlock, CallerErrorsFailTheCheckAndChangeNothing) {
  ContestPhoto *contest = sub_02029CD0(clips_, 0);
  DressUpPhoto *photo = ImageClips_GetDressUpPhoto(clips_, 0);
  // Fills slot 3 before the copy is taken, so the row that uses the slot again meets an occupied
  // one.
  sub_0202A3EC(contest, 3, 1, 1, 1, 0);
  const ImageClips before = *clips_;
  struct Case {
    const char *what;
    // A plain function pointer, so the lambdas can capture nothing and get the block as their
    // argument.
    void (*act)(ImageClips *);
  } cases[] = {
      {"dress-up photo 11", [](ImageClips *c) { EXPECT_EQ(ImageClips_GetDressUpPhoto(c, 11), nullptr); }},
      {"contest photo 5", [](ImageClips *c) { EXPECT_EQ(sub_02029CD0(c, 5), nullptr); }},
      {"accessory slot used", [](ImageClips *c) { sub_0202A3EC(&c->contest[0], 3, 2, 1, 1, 0); }},
      {"accessory slot 20", [](ImageClips *c) { sub_0202A3EC(&c->contest[0], 20, 2, 1, 1, 0); }},
      {"accessory 100", [](ImageClips *c) { sub_0202A3EC(&c->contest[0], 4, 100, 1, 1, 0); }},
      {"priority -128", [](ImageClips *c) { sub_0202A3EC(&c->contest[0], 4, 1, 1, 1, -128); }},
      {"slot not used", [](ImageClips *c) { EXPECT_EQ(sub_0202A150(&c->dressUp[0], 2), nullptr); }},
      {"backdrop 18", [](ImageClips *c) { sub_0202A084(&c->dressUp[0], 18); }},
      {"case accessory 100", [](ImageClips *c) { FashionCase_AddAccessory(&c->fashionCase, 100, 1); }},
      {"case backdrop 18", [](ImageClips *c) { FashionCase_AddBackdrop(&c->fashionCase, 18); }},
  };
  for (const Case &c : cases) {
    gAsserts = 0;
    c.act(clips_);
    EXPECT_EQ(gAsserts, 1u) << c.what;
    EXPECT_EQ(std::memcmp(clips_, &before, sizeof before), 0) << c.what;
  }
  // Memory that is not a photo is refused by every operation but the title word.
  photo->state = 0x5555;
  gAsserts = 0;
  DressUpPhoto_SetLanguageAndMagic(photo);
  DressUpPhoto_SetTitle(photo, 7);
  EXPECT_FALSE(DressUpPhoto_HasData(photo));
  // One failed check for each of the three calls above: setting the language, setting the title
  // and asking for data.
  EXPECT_EQ(gAsserts, 3u);
  EXPECT_EQ(photo->state, 0x5555u);
  // Still 0, so the refused title 7 was not written.
  EXPECT_EQ(DressUpPhoto_GetTitleWord(photo), 0u);
}

TEST_F(ImageClipsBlock, MergingShiftsTheKeptPhotosAndSkipsOwnDuplicateAndDamaged) {
  // Slot 0 is the player's own photo and the merge must leave it alone; slots 1 to 10 are for
  // received ones and start full, so each new photo pushes an old one out.
  clips_->dressUp[0] = PhotoOf(100);
  for (u32 s = 1; s <= 10; s++) clips_->dressUp[s] = PhotoOf(s);  // received 1-10, newest first
  DressUpPhoto a = PhotoOf(201), b = PhotoOf(202), c = PhotoOf(203), own = PhotoOf(204);
  // Each of these has one reason to be passed over: same equals the photo in slot 5, twice repeats
  // b from the same exchange, and empty holds nothing.
  DressUpPhoto same = PhotoOf(5), twice = PhotoOf(202), empty, noName = PhotoOf(205), badAccessory = PhotoOf(206);
  DressUpPhoto_Init(&empty);
  // Every character is overwritten, the end mark too, so the name never ends.
  for (u16 &ch : noName.vren.trainerName) ch = 0x30;
  badAccessory.accessorySlots = 1u << 3;
  // Accessory numbers stop at 99, and slot 3 is marked used, so the 140 in it counts as damage.
  badAccessory.accessories[3].id = 140;
  DressUpPhoto *photos[] = {&a, &own, &same, nullptr, &b, &empty, &noName, &twice, &badAccessory, &c};
  // Ten entries, with the player's own at index 1. Only a, b and c pass; they take slots 1 to 3 in
  // the order of the array, and the old photos 1 to 7 move down three places while 8, 9 and 10
  // drop out.
  sub_0202A6A8(10, 1, clips_, photos);
  const std::vector<u32> want = {100, 201, 202, 203, 1, 2, 3, 4, 5, 6, 7};
  std::vector<u32> got;
  for (u32 s = 0; s < DRESS_UP_PHOTOS; s++) got.push_back(TagAt(s));
  EXPECT_EQ(got, want);
  // Nothing acceptable: nothing moves.
  const ImageClips before = *clips_;
  DressUpPhoto *again[] = {&a, &same};
  // Own index 5 lies outside the two entries, so neither is skipped as the player's own: both are
  // refused as duplicates of photos already held.
  sub_0202A6A8(2, 5, clips_, again);
  EXPECT_EQ(std::memcmp(clips_, &before, sizeof before), 0);
}

TEST_F(ImageClipsBlock, TheTransferFormKeepsAllButNicknameAndGender) {
  DressUpPhoto *photo = ImageClips_GetDressUpPhoto(clips_, 0);
  *photo = PhotoOf(77);
  // The nickname and the gender get values other than their defaults, so that losing them in the
  // transfer can be seen.
  photo->vren.nickname[0] = 0x44;
  photo->vren.trainerGender = 1;
  photo->vren.x = 200, photo->vren.y = 90, photo->vren.priority = -3, photo->vren.form = 2, photo->vren.otId = 4321;
  DressUpPhoto_SetTitle(photo, 321);
  // Bits 0, 2 and 9 are set. Slot 9 gets the highest accessory number and a negative priority,
  // which must come back with its sign.
  photo->accessorySlots = 0x205;
  photo->accessories[9] = {99, 10, 20, -5};
  sub_0202A084(photo, 17);
  DressUpPhoto_SetLanguageAndMagic(photo);
  DressUpPhotoTransferRecord record;
  sub_0202A75C(photo, &record);
  EXPECT_EQ(record.personality, 77u);
  // The record was not initialised here, so these zeros are written by sub_0202A75C itself.
  EXPECT_EQ(record.zero0[0] | record.zero0[1] | record.zero1[0] | record.zero1[5], 0);
  DressUpPhoto back;
  sub_0202A824(&record, &back);
  // The expected photo is the original with just the two lost fields at their defaults: a nickname
  // of end marks and gender 0. Comparing the whole structure catches a loss in any other field.
  DressUpPhoto want = *photo;
  for (u16 &c : want.vren.nickname) c = 0xFFFF;
  want.vren.trainerGender = 0;
  EXPECT_EQ(std::memcmp(&back, &want, sizeof want), 0);
  EXPECT_EQ(DressUpPhoto_GetTitleWord(&back), 321u);
  // A downloaded record with a name that never ends leaves an empty photo.
  for (u16 &c : record.trainerName) c = 0x31;
  // back still holds the good photo from the first conversion, so the call has to clear it, not
  // merely leave it unfilled.
  sub_0202A824(&record, &back);
  EXPECT_EQ(back.state, (u32)PHOTO_EMPTY);
  EXPECT_EQ(back.vren.personality, 0u);
  // A damaged record is ordinary input here, not a caller's error, so it fails no check.
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(ImageClipsBlock, TrainerNamesGoThroughStrings) {
  DressUpPhoto *photo = ImageClips_GetDressUpPhoto(clips_, 0);
  String *in = String_Init(16, kClipHeap), *out = String_Init(16, kClipHeap);
  const u16 name[] = {0x51, 0x52, 0x53, 0xFFFF};
  String_CopyChars(in, name);
  DressUpPhoto_SetTrainerNameAndGender(photo, in, 1);
  // In this call the string is the destination: the photo's trainer name is written into out, and
  // the photo is only read.
  DressUpPhoto_SetTrainerName(photo, out);
  // The size of the array includes the 0xFFFF, so the end mark is compared too.
  EXPECT_EQ(std::memcmp(String_GetData(out), name, sizeof name), 0);
  EXPECT_EQ(DressUpPhoto_GetTrainerGender(photo), 1u);
  String_Free(in);
  String_Free(out);
  EXPECT_EQ(gAsserts, 0u);
}

// The reload goes through the program's entry, which sets the sound mode.
class ImageClipsSaved : public ImageClipsBlock {
 protected:
  void SetUp() override {
    ImageClipsBlock::SetUp();
    // Needs the save made by the base setup, so it comes after it; a fatal failure inside the
    // helper stops the setup here.
    ASSERT_NO_FATAL_FAILURE(ftest::StartSavedGameSound(save_, false));
  }
  void TearDown() override {
    // The sound driver is put back before the base class tears down the rest.
    qvssndtest::UseDriver();
    ImageClipsBlock::TearDown();
  }
};

TEST_F(ImageClipsSaved, TheBlockComesBackAfterAReload) {
  DressUpPhoto received = PhotoOf(9);
  DressUpPhoto *photos[] = {&received};
  // Own index 5 is outside the single entry, so the photo is taken as received and goes into slot
  // 1, not the player's slot 0.
  sub_0202A6A8(1, 5, clips_, photos);
  FashionCase_AddAccessory(ImageClips_GetFashionCase(clips_), 3, 4);
  FashionCase_AddBackdrop(ImageClips_GetFashionCase(clips_), 11);
  sub_0202A378(sub_02029CD0(clips_, 4), 55);
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  // Clears the block in memory after the save, so the values found after the reload can only have
  // come from what was saved.
  ImageClips_Init(clips_);
  KovatSaveReload();
  gAsserts = 0;
  // Fetched again through SaveData_Ptr, since after the reload the pointers kept by the fixture
  // need not be the running save's.
  ImageClips *clips = SaveData_GetImageClips(SaveData_Ptr());
  EXPECT_TRUE(ImageClips_DressUpPhotoHasData(clips, 1));
  EXPECT_EQ(clips->dressUp[1].vren.personality, 9u);
  EXPECT_EQ(FashionCase_GetAccessoryCount(ImageClips_GetFashionCase(clips), 3), 4u);
  // 0 is the first place in the order, so backdrop 11 is owned; 18 would mean it was lost.
  EXPECT_EQ(FashionCase_GetBackdropCount(ImageClips_GetFashionCase(clips), 11), 0u);
  EXPECT_EQ(sub_0202A5D0(sub_02029CD0(clips, 4)), 55u);
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_image_clips_test

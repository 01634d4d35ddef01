// The fashion case's counts, unique accessories and backdrops; a photo
// taken of a creature and its picture and read back; received photos merged newest first, a stored twin
// or a photo that fails its check left out.
#include <cstring>
#include <vector>

#include "e/fashion_data.h"
#include "e/heap.h"
#include "e/save_data.h"
#include "e/string_util.h"
#include "e/voskpic.h"
#include "e/voskel.h"
#include "fake_vren.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_fashion_data_test {

class Fashion : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::gAsserts = 0;
    block_ = Save_FashionData_Get(save_);
    case_ = Save_FashionData_GetFashionCase(block_);
  }
  // A received photo with a name ended in its field.
  static FashionPhoto Received(u8 tag) {
    FashionPhoto p;
    std::memset(&p, 0, sizeof p);
    p.marker = FASHION_PHOTO_HELD;
    p.vren.name[0] = tag, p.vren.name[1] = 0xFFFF, p.vren.nickname[0] = 0xFFFF;
    p.backdrop = tag % 18;
    return p;
  }
  FashionData *block_ = nullptr;
  FashionCase *case_ = nullptr;
};

TEST_F(Fashion, TheCasesAccessoriesAndBackdrops) {
  EXPECT_EQ(FashionCase_CountAccessories(case_), 0u);
  EXPECT_EQ(FashionCase_CountWallpapers(case_), 0u);
  for (u32 b = 0; b < 18; b++) EXPECT_EQ(sub_0202BAB0(case_, b), 18u) << b;
  FashionCase_GiveFashionItem(case_, 3, 5);
  FashionCase_GiveFashionItem(case_, 3, 7);
  EXPECT_EQ(sub_0202BA70(case_, 3), 9u);
  EXPECT_FALSE(sub_0202BA2C(case_, 3, 1));
  EXPECT_TRUE(sub_0202BA2C(case_, 4, 9));
  FashionCase_GiveFashionItem(case_, 70, 1);
  FashionCase_GiveFashionItem(case_, 70, 1);
  EXPECT_EQ(sub_0202BA70(case_, 70), 1u);
  EXPECT_EQ(FashionCase_CountAccessories(case_), 10u);
  sub_0202BB7C(case_, 70, 5);
  EXPECT_EQ(sub_0202BA70(case_, 70), 0u);
  sub_0202BB7C(case_, 3, 4);
  EXPECT_EQ(sub_0202BA70(case_, 3), 5u);
  sub_0202BB7C(case_, 3, 6);
  EXPECT_EQ(sub_0202BA70(case_, 3), 0u);
  EXPECT_EQ(sub_0202BA70(case_, 100), 0u);
  FashionCase_GiveContestBackground(case_, 5);
  FashionCase_GiveContestBackground(case_, 2);
  FashionCase_GiveContestBackground(case_, 5);
  EXPECT_EQ(sub_0202BAB0(case_, 5), 0u);
  EXPECT_EQ(sub_0202BAB0(case_, 2), 1u);
  EXPECT_EQ(FashionCase_CountWallpapers(case_), 2u);
}

TEST_F(Fashion, APhotoTakenAndReadBack) {
  FashionPhoto *p = sub_0202B9B8(block_, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(sub_0202BC10(p));
  sub_0202BC60(p);
  String *name = String_New(8, 0);
  const u16 units[] = {0x41, 0x42, 0xFFFF};
  CopyU16ArrayToString(name, units);
  sub_0202BDC8(p, name, 1);
  const PlacedAccessory hat = {12, 30, 40, -5}, far = {13, 300, 0, 0};
  sub_0202BCAC(p, &hat, 0);
  EXPECT_EQ(etest::gAsserts, 0u);
  sub_0202BCAC(p, &hat, 0);
  sub_0202BCAC(p, &far, 1);
  sub_0202BCAC(p, &hat, 10);
  EXPECT_EQ(etest::gAsserts, 3u) << "a slot taken, x past 255, slot 10";
  sub_0202BD60(p, 7);
  sub_0202BD7C(p, 0x123);
  sub_0202BC38(p);
  EXPECT_TRUE(sub_0202B9EC(block_, 0));
  EXPECT_EQ(p->language, 2);
  EXPECT_TRUE(sub_0202BDEC(p, 0));
  EXPECT_FALSE(sub_0202BDEC(p, 1));
  const u8 *e = sub_0202BE2C(p, 0);
  EXPECT_EQ(sub_0202BEFC(e) * 1000 + sub_0202BF00(e) * 10 + sub_0202BF04(e), 12u * 1000 + 300 + 40);
  EXPECT_EQ(sub_0202BF08(e), -5);
  EXPECT_EQ(sub_0202BE80(p), 7u);
  EXPECT_EQ(sub_0202BE98(p), 0x123);
  String *back = String_New(8, 0);
  sub_0202BE60(p, back);
  EXPECT_EQ(String_cstr(back)[1], 0x42);
  String_Delete(name);
  String_Delete(back);
  // The creature posed: its fields from the creature, where it stood from
  // its picture; a depth below -127 is reported.
  etest::FakeVren posed{25};
  posed.personality = 0x1234, posed.form = 2;
  etest::gFakeVrens = true;
  Voskpic picture{};
  Voskpic_SetAttr(&picture, 0, 120), Voskpic_SetAttr(&picture, 1, 90), Voskpic_SetAttr(&picture, 2, -20);
  sub_0202BC88(p, reinterpret_cast<Vren *>(&posed), &picture);
  EXPECT_EQ(p->vren.species, 25);
  EXPECT_EQ(p->vren.personality, 0x1234u);
  EXPECT_EQ(p->vren.form, 2);
  EXPECT_EQ(std::vector<int>({p->vren.x, p->vren.y, p->vren.z}), (std::vector<int>{120, 90, -20}));
  EXPECT_EQ(etest::gAsserts, 3u);
  Voskpic_SetAttr(&picture, 2, -128);
  sub_0202BC88(p, reinterpret_cast<Vren *>(&posed), &picture);
  EXPECT_EQ(etest::gAsserts, 4u);
  etest::gFakeVrens = false;
  // And a creature back from the photo: its species, personality, form and
  // name in a sealed record.
  Vren rebuilt;
  std::memset(&rebuilt, 0x77, sizeof rebuilt);
  p->vren.nickname[0] = 0x41, p->vren.nickname[1] = 0xFFFF;
  sub_0202BEF4(&p->vren, &rebuilt);
  EXPECT_EQ(GetVrenData(&rebuilt, BOX_VREN_SPECIES, nullptr), 25u);
  EXPECT_EQ(GetVrenData(&rebuilt, VREN_PERSONALITY, nullptr), 0x1234u);
  EXPECT_EQ(GetVrenData(&rebuilt, VREN_FORM, nullptr), 2u);
  u16 nickname[11];
  GetVrenData(&rebuilt, VREN_NICKNAME_UNITS, nickname);
  EXPECT_EQ(nickname[0], 0x41);
  EXPECT_EQ(GetVrenData(&rebuilt, VREN_DAMAGED, nullptr), 0u);
  // An uninitialised photo is reported.
  block_->photos[4].marker = 7;
  etest::gAsserts = 0;
  EXPECT_FALSE(sub_0202B9EC(block_, 4));
  EXPECT_EQ(etest::gAsserts, 1u);
}

TEST_F(Fashion, ReceivedPhotosNewestFirstTwinsAndFaultyOnesLeftOut) {
  const FashionPhoto a = Received(1), b = Received(2), c = Received(3);
  const FashionPhoto *first[] = {&a};
  sub_0202BF80(1, 5, block_, first);
  EXPECT_EQ(block_->photos[1].vren.name[0], 1);
  // Another round: a twin of the stored photo, two new ones, a photo whose
  // name runs past its field and one with an accessory past the list.
  FashionPhoto longName = Received(4), badAccessory = Received(5);
  for (u16 &u : longName.vren.name) u = 0x44;
  badAccessory.placed = 1, badAccessory.slots[0][0] = 100;
  const FashionPhoto *second[] = {&a, &b, &longName, &c, &badAccessory};
  sub_0202BF80(5, 9, block_, second);
  EXPECT_EQ(block_->photos[1].vren.name[0], 2);
  EXPECT_EQ(block_->photos[2].vren.name[0], 3);
  EXPECT_EQ(block_->photos[3].vren.name[0], 1) << "the former newest moved down";
  EXPECT_FALSE(sub_0202B9EC(block_, 4));
  EXPECT_FALSE(sub_0202BF10(block_, &b));
  EXPECT_FALSE(sub_0202B9EC(block_, 0)) << "the player's own photo untouched";
}

} // namespace e_fashion_data_test

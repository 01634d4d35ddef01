// The online profile built from a new game's data and read back with its
// fields checked: values out of their ranges, a sentence of no known type,
// a name that fills its field.
#include <vector>

#include "creature_test.h"
#include "m1/game_data.h"
#include "m1/qdz_profile.h"
#include "m1/qms_data.h"
#include "m1/strbuf.h"

using namespace QZ_NS;

namespace m1_qdz_profile_test {

class Profile : public m1test::NewSaveTest {
 protected:
  // The game data is created after the base class has set up the save, and freed before the base
  // class tears it down.
  void SetUp() override {
    NewSaveTest::SetUp();
    gd_ = GameData_Create(0);
  }
  void TearDown() override {
    GameData_Free(gd_);
    NewSaveTest::TearDown();
  }
  GameData *gd_ = nullptr;
};

TEST_F(Profile, BuiltTheSameTwiceAndReadWithinRanges) {
  QdzProfile *a = QdzProfile_Create(0), *b = QdzProfile_Create(0);
  QdzProfile_SetFromGameData(a, gd_);
  QdzProfile_SetFromGameData(b, gd_);
  // The checksum is taken over the first 124 bytes. Two separate builds giving the same value also
  // shows that no stray heap bytes get into them.
  EXPECT_EQ(a->crc, getCRC16(a, 124));
  EXPECT_EQ(a->crc, b->crc);
  EXPECT_EQ(a->language, 2);
  EXPECT_EQ(a->edition, 21);
  EXPECT_EQ(a->introKind, 0);
  EXPECT_EQ(a->intro[39], 0xFFFF) << "the rest of the introduction ends";

  // Input fields first, then the values expected back. The middle row holds upper limits that are
  // kept: month 12, language 8, view 15, species 650. The rows around it step outside: months 0
  // and 13 read as 1, languages 6 and 0 as 2, views 16 and 255 as 0, species 700 and 651 as 0.
  struct Case {
    u8 gender, month, language, view;
    u16 species;
    u32 sex, readMonth, readLanguage, readView, readSpecies;
  } cases[] = {{5, 0, 6, 16, 700, 0, 1, 2, 0, 0}, {1, 12, 8, 15, 650, 1, 12, 8, 15, 650}, {0, 13, 0, 255, 651, 0, 1, 2, 0, 0}};
  for (const Case &c : cases) {
    b->gender = c.gender, b->birthMonth = c.month, b->language = c.language, b->unionView = c.view, b->species = c.species;
    // With these bits set, the egg flag and gender 1 are expected in every row, whether or not the
    // species is in range.
    b->faveBits = 0xFF;
    EXPECT_EQ(QdzProfile_GetSex(b), c.sex);
    EXPECT_EQ(QdzProfile_GetBirthMonth(b), c.readMonth);
    EXPECT_EQ(QdzProfile_GetValidLanguage(b), c.readLanguage);
    EXPECT_EQ(QdzProfile_GetUnionView(b), c.readView);
    EXPECT_EQ(QdzProfile_GetSpecies(b), c.readSpecies) << c.species;
    if (c.readSpecies == 0) {
      EXPECT_EQ(QdzProfile_GetForm(b), 0u);
    }
    EXPECT_TRUE(QdzProfile_IsEgg(b));
    EXPECT_EQ(QdzProfile_GetGender(b), 1u);
  }
  // The getter does the check: 233 stays in the field but reads back as 0.
  b->country = 233, b->region = 0;
  EXPECT_EQ(QdzProfile_GetCountry(b), 0u);
  QdzProfile_Free(a);
  QdzProfile_Free(b);
}

TEST_F(Profile, ASentenceOfNoKnownTypeReadsAsTheDefault) {
  QdzProfile *p = QdzProfile_Create(0);
  QMSData sent;
  QMSData_Init(&sent, 7);
  // The intro field holds either a sentence record or characters, and introKind tells which. The
  // record is copied in bytewise because the field is an array of u16.
  std::memcpy(p->intro, &sent, sizeof sent);
  QMSData out;
  // A sentence is answered through out with a null return; only free text returns a string. The
  // unknown type 7 is replaced by sentence 4.0 with one word filled.
  EXPECT_EQ(QdzProfile_GetIntroduction(p, &out, 0), nullptr);
  EXPECT_EQ(out.type, 4);
  EXPECT_EQ(out.id, 0);
  EXPECT_EQ(out.words[0], QMSWord_FromMessage(149, 29));
  EXPECT_EQ(out.words[1], 0xFFFF);

  for (u32 i = 0; i < QDZ_NAME_CHARS; i++) p->name[i] = u16(0x41 + i);  // no end within the field
  // Both halves are 0x42, a character and not an end mark, so a reader that ran on into them would
  // count more than 8.
  p->id = 0x00420042;
  QJL_StrBuf *name = QdzProfile_CreateNameStrBuf(p, 0);
  EXPECT_EQ(QJL_StrBufGetCharCount(name), 8u);
  QJL_StrBufFree(name);
  p->introKind = 1;
  // No end mark anywhere in the field, so the length of the text has to be bounded by the field
  // itself, 40 characters.
  for (u16 &c : p->intro) c = 0x43;
  QJL_StrBuf *text = QdzProfile_GetIntroduction(p, &out, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_LE(QJL_StrBufGetCharCount(text), 40u);
  QJL_StrBufFree(text);
  QdzProfile_Free(p);
}

} // namespace m1_qdz_profile_test

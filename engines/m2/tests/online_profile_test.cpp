// The online data profile: filled from the running game, and read back
// with every field of a foreign profile clamped.
#include <cstring>

#include "m2_test.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qdz_profile.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Feeds a profile out-of-range values and checks what its getters return, then fills two profiles
// from the same game data and compares them. The fixture zeroes p_ before each test, so a test
// sets just the fields it is about.
class OnlineProfile : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    std::memset(&p_, 0, sizeof p_);
  }
  QdzProfile p_;
};

TEST_F(OnlineProfile, ForeignFieldsAreClamped) {
  p_.species = 700;
  // 0x7E | 0x81 sets all eight bits: the form reads back as 0, while gender and egg both read 1,
  // which gives the 11 below.
  p_.favouriteBits = 0x3F << 1 | 0x81;
  p_.birthMonth = 13;
  p_.unionView = 16;
  p_.sex = 2;
  EXPECT_EQ(QdzProfile_GetSpecies(&p_), 0u);
  EXPECT_EQ(QdzProfile_GetForm(&p_), 0u);
  EXPECT_EQ(QdzProfile_GetBirthMonth(&p_), 1u);
  EXPECT_EQ(QdzProfile_GetUnionView(&p_), 0u);
  EXPECT_EQ(QdzProfile_GetSex(&p_), 0u);
  EXPECT_EQ(QdzProfile_GetGender(&p_) * 10 + QdzProfile_IsEgg(&p_), 11u);
  p_.birthMonth = 0;
  EXPECT_EQ(QdzProfile_GetBirthMonth(&p_), 1u);
  p_.birthMonth = 12;
  EXPECT_EQ(QdzProfile_GetBirthMonth(&p_), 12u);

  // The kit's country 2 has no regions; 105 is the home country.
  const struct {
    u8 language, country, province;
    u32 wantLanguage, wantCountry;
  } cases[] = {{6, 2, 0, 2, 2}, {0, 2, 0, 2, 2}, {1, 2, 0, 1, 0}, {1, 105, 3, 1, 105}, {1, 0, 0, 1, 0}, {8, 2, 1, 8, 0}};
  // Languages 6 and 0 both read as 2, and country 2 then holds; under languages 1 and 8 the same
  // country reads as 0.
  for (auto c : cases) {
    p_.language = c.language;
    p_.country = c.country;
    p_.province = c.province;
    EXPECT_EQ(getValidLanguage(&p_), c.wantLanguage) << int(c.language);
    EXPECT_EQ(QdzProfile_GetCountry(&p_), c.wantCountry) << int(c.language) << " " << int(c.country);
  }
  // p_ still holds the last case, {8, 2, 1}, whose country reads as 0.
  EXPECT_EQ(QdzProfile_GetRegion(&p_), 0u);
}

TEST_F(OnlineProfile, ABadSentenceIsReplaced) {
  const struct {
    u16 type, id;
    bool kept;
  } cases[] = {{4, 19, true}, {4, 20, false}, {5, 0, false}, {0, 0, true}};
  for (auto c : cases) {
    // introKind is still 0 from SetUp, so the introduction is taken as a sentence: out is filled
    // and no buffer comes back.
    QMSData in{c.type, c.id, {QMS_NONE, QMS_NONE}}, out{};
    std::memcpy(p_.introduction, &in, sizeof in);
    EXPECT_EQ(QdzProfile_GetIntroduction(&p_, &out, 0), nullptr);
    if (c.kept) {
      EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0) << c.type << " " << c.id;
    } else {
      // The replacement is type 4 with id 0, hence 4 * 100 + 0.
      EXPECT_EQ(out.type * 100 + out.id, 400) << c.type << " " << c.id;
      EXPECT_EQ(out.words[0], QMSWord_FromMessage(162, 29));
      EXPECT_EQ(out.words[1], QMS_NONE);
    }
  }
  // Free text: up to its terminator, at most 39 characters.
  p_.introKind = 1;
  // All 40 places are filled with no terminator, so the length limit alone ends the text.
  for (u32 i = 0; i < 40; i++) p_.introduction[i] = (u16)('a' + i % 26);
  QMSData untouched{9, 9, {1, 2}};
  QJL_StrBuf *text = QdzProfile_GetIntroduction(&p_, &untouched, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(QJL_StrBufGetCharCount(text), 39u);
  EXPECT_EQ(untouched.type, 9);
  QJL_StrBufFree(text);
}

TEST_F(OnlineProfile, TheGameFillsItTheSameWayTwice) {
  QJL_OvlManagerInit(0, 20, 4, 4);
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl_Create(0);
  GameData *gd = GameData_Create(0);
  PlayerInfo *info = GetGameDataPlayerInfo(gd);
  const u16 name[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};  // no terminator
  std::memcpy(GetPlayerName(info), name, sizeof name);
  setIDAsUInt(info, 0x12345678);
  PlayerInfo_SetCountryAndProvince(info, 105, 7);
  QdzProfile *a = QdzProfile_Create(0), *b = QdzProfile_Create(0);
  // Starting b from 0x77 bytes makes a byte that the fill skips show up as a difference in the
  // memcmp.
  std::memset(b, 0x77, sizeof *b);
  QdzProfile_SetFromGameData(a, gd);
  QdzProfile_SetFromGameData(b, gd);
  EXPECT_EQ(std::memcmp(a, b, sizeof *a), 0);
  // The terminator takes the eighth place, so H is dropped and A to G remain, the 7 characters
  // counted below.
  EXPECT_EQ(a->name[7], QJL_StrBufGetTerminator());
  EXPECT_EQ(a->trainerId, 0x12345678u);
  EXPECT_EQ(a->version * 100 + a->language, 2302u);
  // The checksum covers the first 124 bytes, so it has to be taken after they are filled.
  EXPECT_EQ(a->crc, getCRC16(a, 124));
  EXPECT_EQ(a->introduction[4], QJL_StrBufGetTerminator());  // past the greeting
  EXPECT_EQ(QdzProfile_GetCountry(a) * 100 + QdzProfile_GetRegion(a), 10507u);
  QJL_StrBuf *n = QdzProfile_CreateNameStrBuf(a, 0);
  EXPECT_EQ(QJL_StrBufGetCharCount(n), 7u);
  QJL_StrBufFree(n);
  QdzProfile_Free(a);
  QdzProfile_Free(b);
  GameData_Free(gd);
  SaveControl_Free();
}

} // namespace

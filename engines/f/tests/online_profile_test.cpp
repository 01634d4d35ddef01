// The data service profile filled from a save and read back within its
// ranges (a received record's fields past them), the self-introduction
// with its default sentence, the e-mail block's address, settings and own
// CRC across a save, and the trainer objects built from it.
#include <cstring>
#include <string>

#include "os/os_system.h"

#include "f/easy_chat.h"
#include "f/misc_save_block.h"
#include "f/online_profile.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;

namespace f_online_profile_test {

// Fills a data service profile from a save and reads it back through its getters, then does the
// same for received data with fields out of range. The later tests cover the introduction, which
// is either a sentence or free text, and the e-mail block with the trainer objects made from it.
// Each test starts from an erased save written before SaveData_Init, so no state passes between
// them. Values go in through the save's own setters or straight into the profile, and the checks
// compare raw fields as well as getter results.
constexpr u32 kProfileHeap = 0;

class OnlineProfile : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    // The erased save has to be written before SaveData_Init, so that save_ starts from it.
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
  }
  SaveData *save_ = nullptr;
};

TEST_F(OnlineProfile, ThePlayersProfileCarriesTheSavesRecordsAndItsCRC) {
  TrainerInfo *info = (TrainerInfo *)SaveData_GetTrainerInfo(save_);
  const u16 name[] = {0x121, 0x122, 0x123, 0xFFFF};
  TrainerInfo_SetName(info, name);
  info->id = 0xCAFE1234, info->gender = 1;
  MiscSaveBlock *misc = (MiscSaveBlock *)SaveData_MiscSaveBlock(save_);
  MiscSaveBlock_SetFavoriteZuz(misc, 487, 1, 1);
  // Type, id and two words take four 16-bit units, so the sentence fills message units 0 to 3 and
  // the loop below expects 0xFFFF from unit 4 on.
  const EasyChatSentence intro = {2, 7, {0, 0xFFFF}};
  MiscSaveBlock_SetIntroMsg(misc, &intro);
  WiFiHistory_SetCountryAndRegion(SaveData_WiFiHistory(save_), 40, 6);
  DataServiceProfile *p = sub_02030A80(kProfileHeap);
  sub_02030AA0(p, save_);
  EXPECT_EQ(std::memcmp(p->name, name, sizeof name), 0);
  EXPECT_EQ(p->trainerId, 0xCAFE1234u);
  EXPECT_EQ(p->gender, 1);
  EXPECT_EQ(p->favoriteSpecies, 487);
  // The form sits above bit 0 and the flag in bit 0, so form 1 with flag 1 is stored as 3.
  EXPECT_EQ(p->favoriteFormAndFlag, 1 << 1 | 1);
  EXPECT_EQ(p->country, 40);
  EXPECT_EQ(p->region, 6);
  EXPECT_EQ(std::memcmp(p->message, &intro, sizeof intro), 0);
  for (u32 i = 4; i < PROFILE_MESSAGE_UNITS; i++) EXPECT_EQ(p->message[i], 0xFFFF) << i;
  // The birthday comes from the system's owner data, so the expected month is read from there and
  // not written as a number.
  OS_OwnerInfo owner;
  OS_GetOwnerInfo(&owner);
  EXPECT_EQ(p->birthMonth, owner.birthdayMonth);
  EXPECT_EQ(p->version, 12);
  EXPECT_EQ(p->language, 2);
  // The CRC covers the profile's first 124 bytes, so a change to one of them after the filling
  // would leave it out of date.
  EXPECT_EQ(p->crc, romfix::CrcCcitt((const u8 *)p, 124));
  EXPECT_EQ(sub_02030BCC(p), 1u);
  EXPECT_EQ(sub_02030BEC(p), 1u);
  String *s = sub_02030B94(p, kProfileHeap);
  EXPECT_EQ(String_Length(s), 3u);
  String_Free(s);
  sub_02030A98(p);
}

TEST_F(OnlineProfile, AReceivedProfilesFieldsReadWithinTheirRanges) {
  DataServiceProfile p = {};
  struct Case {
    const char *name;
    u8 gender, month, appearance, country, region;
    u16 species;
    // The want columns give what each getter returns for the raw value. The first row mostly holds
    // the highest accepted values, and the second goes just past several of them: month 12 stays
    // 12, while 13 reads as 1, because a month has no zero to fall back on.
    u32 wantGender, wantMonth, wantAppearance, wantCountry, wantRegion, wantSpecies;
  } const kCases[] = {
      {"in range", 1, 12, 15, 233, 0, 494, 1, 12, 15, 233, 0, 494},
      {"past each range", 2, 13, 16, 250, 3, 495, 0, 1, 0, 0, 0, 0},
      {"month 0, a region past the country's", 0, 0, 0, 5, 1, 0, 0, 1, 0, 5, 0, 0},
  };
  for (const Case &c : kCases) {
    p.gender = c.gender, p.birthMonth = c.month, p.appearance = c.appearance;
    p.country = c.country, p.region = c.region, p.favoriteSpecies = c.species, p.favoriteFormAndFlag = 5 << 1;
    EXPECT_EQ(sub_02030BAC(&p), c.wantGender) << c.name;
    EXPECT_EQ(sub_02030CCC(&p), c.wantMonth) << c.name;
    EXPECT_EQ(sub_02030CDC(&p), c.wantAppearance) << c.name;
    EXPECT_EQ(sub_02030BFC(&p), c.wantCountry) << c.name;
    EXPECT_EQ(sub_02030C08(&p), c.wantRegion) << c.name;
    EXPECT_EQ(sub_02030BBC(&p), c.wantSpecies) << c.name;
    // The stored form is 5, but with species 495, one past the last accepted, it must read as 0.
    if (c.species >= 495) {
      EXPECT_EQ(sub_02030BCC(&p), 0u) << c.name;
    }
  }
  // A name without its end mark stops at the field's end.
  for (u16 &u : p.name) u = 0x130;
  String *s = sub_02030B94(&p, kProfileHeap);
  EXPECT_EQ(String_Length(s), (u32)PROFILE_NAME_UNITS);
  String_Free(s);
}

TEST_F(OnlineProfile, AnIntroductionThatIsNoSentenceReadsAsTheDefault) {
  // The default sentence is type 4, id 0, with this word first and the second word empty (0xFFFF).
  const u16 kDefaultWord = EasyChatWord_FromBankAndEntry(441, 99);
  struct Case {
    const char *name;
    EasyChatSentence in;
    bool kept;
  } const kCases[] = {
      {"a sentence", {4, 19, {0, 0xFFFF}}, true},
      {"type 7", {7, 0, {0, 0xFFFF}}, false},
      {"type 5", {5, 0, {0xFFFF, 0xFFFF}}, false},
      {"id 20", {0, 20, {0xFFFF, 0xFFFF}}, false},
      {"a word past the banks", {0, 0, {0xFFFF, 0x7FFF}}, false},
  };
  // The profile is zeroed for each case, so isText is 0 and the call writes the sentence to out
  // and returns null. Type 4 with id 19 is kept, while type 5, id 20 or a bad second word each
  // bring the default.
  for (const Case &c : kCases) {
    DataServiceProfile p = {};
    std::memcpy(p.message, &c.in, sizeof c.in);
    EasyChatSentence out = {};
    EXPECT_EQ(sub_02030C28(&p, &out, kProfileHeap), nullptr) << c.name;
    const EasyChatSentence want = c.kept ? c.in : EasyChatSentence{4, 0, {kDefaultWord, 0xFFFF}};
    EXPECT_EQ(std::memcmp(&out, &want, sizeof out), 0) << c.name;
  }
  // Free text: a new string, at most 40 units even without an end mark.
  DataServiceProfile p = {};
  p.isText = 1;
  for (u16 &u : p.message) u = 0x141;
  // Filled with 9s to show that free text leaves the sentence alone; the text comes back as a
  // String that the caller frees.
  EasyChatSentence untouched = {9, 9, {9, 9}};
  String *text = sub_02030C28(&p, &untouched, kProfileHeap);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(String_Length(text), (u32)PROFILE_MESSAGE_UNITS);
  EXPECT_EQ(untouched.type, 9);
  String_Free(text);
}

TEST_F(OnlineProfile, TheEmailBlockKeepsItsAddressAndSettingsUnderItsCRC) {
  EXPECT_FALSE(sub_02030D20(save_));
  EXPECT_EQ(sub_02030D98(save_, 0), 1u);
  const std::string sixty(60, 'a');
  // The address given has 60 characters and 51 are kept: the fifty a's and the b.
  sub_02030D38(save_, (sixty.substr(0, 50) + "bcdefghijk").c_str());
  EXPECT_TRUE(SaveData_Checksum(BLOCK_EMAIL));
  EXPECT_TRUE(sub_02030D20(save_));
  EXPECT_EQ(std::string(Email_GetEmailString(save_)), sixty.substr(0, 50) + "b");
  // Each value is 0x10046 plus the setting's number, which needs more than 16 bits. Settings 0 and
  // 3 keep it whole, 1 and 2 keep the low half (0x47 and 0x48), and 4 is no setting and reads 0.
  // The block's CRC must match after each call.
  for (u32 setting = 0; setting < 5; setting++) {
    sub_02030D5C(save_, setting, 0x10000 + 70 + setting);
    EXPECT_TRUE(SaveData_Checksum(BLOCK_EMAIL)) << setting;
  }
  const u32 kWant[5] = {0x10046, 0x47, 0x48, 0x10049, 0};
  for (u32 setting = 0; setting < 5; setting++) EXPECT_EQ(sub_02030D98(save_, setting), kWant[setting]) << setting;

  TrainerInfo *info = (TrainerInfo *)SaveData_GetTrainerInfo(save_);
  info->id = 77;
  WiFiHistory_SetCountryAndRegion(SaveData_WiFiHistory(save_), 12, 3);
  TrainerObject o;
  // The same seed is set again below, so the test can repeat the draw: the code is the first
  // number after the seed, modulo 1000.
  LCRNG_SetSeed(0x1234);
  const u32 code = sub_02030E48(save_, &o);
  LCRNG_SetSeed(0x1234);
  EXPECT_EQ(code, LCRNG_Next() % 1000u);
  EXPECT_EQ(o.code1, code);
  EXPECT_EQ(o.code2, 0xFFFF);
  EXPECT_EQ(o.version, 12);
  EXPECT_EQ(o.language, 2);
  EXPECT_EQ(o.country, 12);
  EXPECT_EQ(o.region, 3);
  EXPECT_EQ(o.trainerId, 77u);
  EXPECT_EQ(o.setting0, 0x10046u);
  EXPECT_EQ(std::string(o.email), sixty.substr(0, 50) + "b");
  // Here the two codes come from settings 1 and 2, unlike the call above, which put a drawn code
  // in code1 and 0xFFFF in code2.
  WorldExchange_GetTrainerObject(save_, &o);
  EXPECT_EQ(o.code1, 0x47);
  EXPECT_EQ(o.code2, 0x48);

  // Across a save and a reload.
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  // The block in memory is wiped between saving and loading, so the 0x48 read below can only come
  // from the saved data.
  std::memset(SaveData_SaveTable(save_, BLOCK_EMAIL), 0, sizeof(Email));
  SaveData_PortLoad(save_);
  SaveData *again = save_;
  EXPECT_TRUE(SaveData_Checksum(BLOCK_EMAIL));
  EXPECT_EQ(sub_02030D98(again, 2), 0x48u);
  // Puts the block back to its new state: no address, setting 0 at 1 and a matching CRC.
  sub_02030D10(again);
  EXPECT_FALSE(sub_02030D20(again));
  EXPECT_EQ(sub_02030D98(again, 0), 1u);
  EXPECT_TRUE(SaveData_Checksum(BLOCK_EMAIL));
}

} // namespace f_online_profile_test

// The data-service profile record: filled from the save under its CRC,
// and other players' records read within every field's range.
#include <cstring>

#include "romfix/esavefix.h"

#include "e/math_util.h"
#include "e/online_profile.h"
#include "e/player_data.h"
#include "e/save_misc.h"
#include "e/string_util.h"
#include "e/wifi_history.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace e_online_profile_test {

class Profile : public etest::NewSaveTest {};

TEST_F(Profile, FilledFromTheSaveUnderItsCrc) {
  // Species 25, form 3 and the egg flag 1 are all different and non-zero, so each getter below
  // shows that it reads its own field.
  SaveMisc_SetFavoriteVren(Save_Misc_Get(save_), 25, 3, 1);
  WiFiHistory_SetPlayerGlobeInfo(Save_WiFiHistory_Get(save_), 40, 2);
  OnlineProfile *r = sub_020314A4(3);
  ASSERT_NE(r, nullptr);
  sub_020314C4(r, save_);
  // The CRC covers the record's first 124 bytes and has to be taken after they are filled.
  EXPECT_EQ(r->crc, QJX_CalcCRC16(r, 124));
  EXPECT_EQ(sub_020315E0(r), 25u);
  EXPECT_EQ(sub_020315F0(r), 3u);
  EXPECT_EQ(sub_02031610(r), 1u);
  EXPECT_EQ(sub_02031620(r), 40u);
  EXPECT_EQ(r->language, 2);
  EXPECT_EQ(r->greetingIsText, 0);
  EXPECT_EQ(r->greeting[4], 0xFFFF) << "units past the sentence";
  // Two bytes are one character, so only the start of the name is compared.
  EXPECT_EQ(std::memcmp(r->name, PlayerProfile_GetNamePtr(Save_PlayerData_GetProfile(save_)), 2), 0);
  sub_020314BC(r);
}

TEST_F(Profile, OtherPlayersValuesOutOfRangeReadAsDefaults) {
  romfix::EProfile sent;
  // Each value lies outside its field's range. The getters answer 0 for them, except the birth
  // month, whose lowest valid value is 1.
  sent.name = {0x41}, sent.gender = 7, sent.favoriteSpecies = 600, sent.country = 250, sent.region = 9;
  sent.birthMonth = 0, sent.avatar = 20;
  const romfix::Bytes bytes = romfix::EProfileRecord(sent);
  OnlineProfile r;
  std::memcpy(&r, bytes.data(), sizeof r);
  EXPECT_EQ(r.crc, QJX_CalcCRC16(&r, 124)) << "the writer's CRC is the save layer's";
  EXPECT_EQ(sub_020315D0(&r), 0u);
  EXPECT_EQ(sub_020315E0(&r), 0u);
  EXPECT_EQ(sub_020315F0(&r), 0u);
  EXPECT_EQ(sub_02031620(&r), 0u);
  EXPECT_EQ(sub_0203162C(&r), 0u);
  EXPECT_EQ(sub_020316F0(&r), 1u);
  EXPECT_EQ(sub_02031700(&r), 0u);
  // These sit inside the ranges, with month 12, avatar 15 and country 233 read back as they are.
  // The CRC isn't renewed after the change, and the getters answer all the same.
  r.gender = 1, r.birthMonth = 12, r.avatar = 15, r.country = 233, r.region = 0;
  EXPECT_EQ(sub_020315D0(&r) + sub_020316F0(&r) + sub_02031700(&r), 1u + 12 + 15);
  EXPECT_EQ(sub_02031620(&r), 233u);

  // A sentence past its bank's messages comes back as the default one; a
  // text greeting leaves the sentence alone.
  const MailMsg bad = {1, 25, {0xFFFF, 0xFFFF}};
  std::memcpy(r.greeting, &bad, sizeof bad);
  // The nines are markers: a field that still holds 9 after the call was not written.
  MailMsg out = {9, 9, {9, 9}};
  EXPECT_EQ(sub_0203164C(&r, &out, 0), nullptr);
  EXPECT_EQ(out.msgBank, 4);
  EXPECT_EQ(out.msgNo, 0);
  EXPECT_EQ(out.fields[1], 0xFFFF);
  // Bank 2 with message 19 is accepted and copied out, giving 2 * 100 + 19 = 219.
  const MailMsg good = {2, 19, {0xFFFF, 0xFFFF}};
  std::memcpy(r.greeting, &good, sizeof good);
  sub_0203164C(&r, &out, 0);
  EXPECT_EQ(out.msgBank * 100 + out.msgNo, 219);
}

TEST_F(Profile, ATextGreetingAndANameWithoutItsEnd) {
  OnlineProfile r = {};
  r.greetingIsText = 1;
  // All 40 units are filled with no 0xFFFF among them, so the reader must supply the end itself:
  // unit 38 survives as 0x146 and unit 39 gives way to the terminator.
  for (u32 i = 0; i < 40; i++) r.greeting[i] = (u16)(0x120 + i);
  for (u16 &u : r.name) u = 0x130;
  MailMsg out = {9, 9, {9, 9}};
  String *text = sub_0203164C(&r, &out, 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(String_cstr(text)[38], 0x120 + 38);
  EXPECT_EQ(String_cstr(text)[39], 0xFFFF) << "ended within its 40 units";
  EXPECT_EQ(out.msgBank, 9);
  // The returned string belongs to the caller, who deletes it.
  String_Delete(text);
  String *name = sub_020315B8(&r, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(String_cstr(name)[6], 0x130);
  EXPECT_EQ(String_cstr(name)[7], 0xFFFF) << "ended within the field";
  String_Delete(name);
}

} // namespace e_online_profile_test

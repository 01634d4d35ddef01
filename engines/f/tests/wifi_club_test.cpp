// The Wi-Fi club's status record as published, a failed publication
// reported, and the status pairs matched one way only.
#include <cstring>

#include "f/heap.h"
#include "f/player.h"
#include "f/wifi_club.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_wifi_club_test {

// Entry 0 is the player's own status and friend n sits at n + 1, hence the extra element.
WiFiClubStatus gClubStatuses[1 + WIFI_CLUB_STATUS_FRIENDS];
bool gClubStatusesOn = false;
int gClubPublishResult = 1;
std::vector<u8> gClubPublished;

} // namespace f_wifi_club_test

extern "C" {
// The linker's symbol wrapping pairs these by mangled name, so a changed signature or namespace in
// the engine needs the names here changed too.
void *__real__ZN3kov23CommManager_GetWifiWorkEv(void);
int __real__ZN3kov24QorvantYTC_SetStatusDataEPKvj(const void *, u32);
// The real getter still answers while the switch is off, which lets a case run without a manager
// as well as with the table above.
void *__wrap__ZN3kov23CommManager_GetWifiWorkEv(void) {
  return f_wifi_club_test::gClubStatusesOn ? f_wifi_club_test::gClubStatuses : __real__ZN3kov23CommManager_GetWifiWorkEv();
}
// The bytes are copied, so a case can still compare them after the record is freed. The real call
// is never made, and the case picks the result.
int __wrap__ZN3kov24QorvantYTC_SetStatusDataEPKvj(const void *record, u32 size) {
  const u8 *b = (const u8 *)record;
  f_wifi_club_test::gClubPublished.assign(b, b + size);
  return f_wifi_club_test::gClubPublishResult;
}
}

namespace f_wifi_club_test {

constexpr u32 kClubHeap = 0;

class WiFiClub : public ftest::VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    gClubPublishResult = 1;
    gClubStatusesOn = false;
    gClubPublished.clear();
    gAsserts = 0;
  }
  void TearDown() override {
    gClubStatusesOn = false;
    VoskelTest::TearDown();
  }
};

TEST_F(WiFiClub, TheStatusRecordCarriesThePlayersFieldsAndIsPublished) {
  TrainerInfo info = {};
  TrainerInfo_SetGameCode(&info, 12);
  TrainerInfo_SetLanguage(&info, 2);
  TrainerInfo_SetAppearance(&info, 5);
  TrainerInfo_SetGender(&info, 1);
  WiFiClubStatus *s = WiFiClub_NewStatusData(&info, kClubHeap);
  ASSERT_NE(s, nullptr);
  // Bytes not set below must be zero: 24 holds the game code, 25 the language, 29 the appearance
  // and 30 the gender.
  std::vector<u8> want(36, 0);
  want[24] = 12, want[25] = 2, want[27] = 28, want[29] = 5, want[30] = 1;
  EXPECT_EQ(gClubPublished, want);
  EXPECT_EQ(std::memcmp(s, want.data(), 36), 0);
  EXPECT_EQ(gAsserts, 0u);
  WiFiClub_FreeStatusData(s);
  // A publication that fails is reported; the record is still given.
  gClubPublishResult = 0;
  s = WiFiClub_NewStatusData(&info, kClubHeap);
  ASSERT_NE(s, nullptr);
  // The count was still 0 after the first record, so this one report comes from the failed
  // publication.
  EXPECT_EQ(gAsserts, 1u);
  WiFiClub_FreeStatusData(s);
}

TEST_F(WiFiClub, FriendStatusesMatchByPairsOneWay) {
  EXPECT_FALSE(WiFiClub_FriendStatusMatches(0));  // no manager, no records
  gClubStatusesOn = true;
  std::memset(gClubStatuses, 0, sizeof gClubStatuses);
  const struct {
    u8 own, other;
    bool match;
  } kCases[] = {{12, 5, true}, {5, 12, false}, {16, 1, true}, {27, 26, true}, {27, 27, false}, {0, 0, false}};
  for (const auto &c : kCases) {
    gClubStatuses[0].status = c.own;
    // Friend 3 is read from entry 4, after the player's own.
    gClubStatuses[4].status = c.other;
    EXPECT_EQ(WiFiClub_FriendStatusMatches(3), c.match) << (int)c.own << "," << (int)c.other;
  }
  // The highest valid friend index reads the table's last element; one more would fall outside it,
  // so it must give false.
  gClubStatuses[0].status = 12, gClubStatuses[WIFI_CLUB_STATUS_FRIENDS].status = 5;
  EXPECT_TRUE(WiFiClub_FriendStatusMatches(WIFI_CLUB_STATUS_FRIENDS - 1));
  EXPECT_FALSE(WiFiClub_FriendStatusMatches(WIFI_CLUB_STATUS_FRIENDS));  // past the friends
}

} // namespace f_wifi_club_test

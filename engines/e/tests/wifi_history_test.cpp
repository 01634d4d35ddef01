// The online trade history's locations, the trade deposit's place and the
// record mixing block's areas, with the checksums they keep.
#include <cstring>
#include <vector>

#include "e/save_data.h"
#include "e/wifi_history.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_wifi_history_test {

class WiFi : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    // Zeroed after the base set-up, so a case counts just the asserts raised from here on.
    etest::gAsserts = 0;
  }
};

TEST_F(WiFi, LocationsSeenAndThePlayersOwn) {
  WiFiHistory *h = Save_WiFiHistory_Get(save_);
  EXPECT_EQ(etest::gAsserts, 0u) << "a new game's history passes its checksum";
  WiFiHistory_SetLocationSeenState(h, 103, 0, 1);
  EXPECT_EQ(WiFiHistory_GetNonJapaneseFlag(h), 0u);
  WiFiHistory_SetLocationSeenState(h, 5, 6, 1);
  // Counting from country 1 with 64 regions each, location (5, 6) is 4 * 64 + 6 = 262. At two bits
  // a location, 262 / 4 gives byte 65, and the remainder 2 a shift of 4 bits.
  EXPECT_EQ(h->states[72 - 7], 1 << 4);
  EXPECT_EQ(WiFiHistory_GetNonJapaneseFlag(h), 1u);
  WiFiHistory_SetPlayerGlobeInfo(h, 9, 63);
  WiFiHistory_SetLocationSeenState(h, 9, 0, 2);
  EXPECT_EQ(WifiHistory_GetPlayerCountry(h), 9u);
  EXPECT_EQ(WiFiHistory_GetPlayerRegion(h), 63u);
  WiFiHistory_UpgradeAllLocationsState(h);
  EXPECT_EQ(WiFiHistory_GetLocationSeenState(h, 5, 6), 2u);
  EXPECT_EQ(WiFiHistory_GetLocationSeenState(h, 103, 0), 2u);
  EXPECT_EQ(WiFiHistory_GetLocationSeenState(h, 9, 63), 3u);
  EXPECT_EQ(WiFiHistory_GetLocationSeenState(h, 9, 0), 2u);
  // A copy of the whole history, taken before the refused writes, shows that none of them changed
  // a byte.
  const std::vector<u8> before(reinterpret_cast<u8 *>(h), reinterpret_cast<u8 *>(h) + sizeof *h);
  WiFiHistory_SetLocationSeenState(h, 0, 5, 3);
  EXPECT_EQ(WiFiHistory_GetLocationSeenState(h, 0, 5), 0u);
  EXPECT_EQ(etest::gAsserts, 0u);
  WiFiHistory_SetLocationSeenState(h, 256, 0, 1);
  WiFiHistory_SetLocationSeenState(h, 1, 64, 1);
  WiFiHistory_SetLocationSeenState(h, 1, 0, 4);
  WiFiHistory_SetPlayerGlobeInfo(h, 300, 0);
  EXPECT_EQ(WiFiHistory_GetLocationSeenState(h, 1, 64), 0u);
  // Four setter calls out of range (country 256, region 64, state 4, country 300) and the read of
  // region 64 make five. Country 0 is ignored without an assert.
  EXPECT_EQ(etest::gAsserts, 5u);
  EXPECT_EQ(std::vector<u8>(reinterpret_cast<u8 *>(h), reinterpret_cast<u8 *>(h) + sizeof *h), before);
  EXPECT_TRUE(SaveSubstruct_AssertCRC(26));
}

TEST_F(WiFi, TheDepositKeepsItsCreaturesPlaceAndTheMixingAreasClear) {
  WiFiDeposit *d = sub_0202DB34(save_);
  std::vector<u8> vren(236, 0x5C), back(236);
  sub_0202DB70(d, vren.data(), 18);
  sub_0202DB5C(d, 1);
  sub_0202DB98(d, 0x0A060F02);
  EXPECT_EQ(sub_0202DBA0(d), 18u) << "back to the party";
  sub_0202DB64(d, back.data());
  EXPECT_EQ(back, vren);
  EXPECT_EQ(sub_0202DB54(d), 1u);
  EXPECT_EQ(sub_0202DB90(d), 0x0A060F02u);
  EXPECT_EQ(sub_0202DB80(d), 0u);

  u8 *mixing = static_cast<u8 *>(sub_020270C4(save_));
  EXPECT_EQ(etest::gAsserts, 0u) << "a new game's mixing block passes its checksum";
  std::memset(mixing, 0x77, 600);
  sub_0202E48C(mixing, 9);
  EXPECT_EQ(mixing[8], 9);
  sub_0202E43C(mixing);
  EXPECT_EQ(mixing[8], 0);
  // Two bytes OR to 0 only when both are 0, so one check covers both ends of a cleared area.
  EXPECT_EQ(mixing[0] | mixing[3], 0);
  EXPECT_EQ(mixing[4], 0x77) << "bytes 4-7 are not the mixing block's";
  EXPECT_EQ(mixing[12] | mixing[587], 0);
  EXPECT_EQ(mixing[588], 0x77);
  // Fetching the block checks its checksum again. The memset went round it, so this passes only if
  // the clear brought it up to date.
  sub_020270C4(save_);
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_wifi_history_test

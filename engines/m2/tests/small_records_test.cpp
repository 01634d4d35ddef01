// The small records: the world trade block, the signature and badge
// times, the tournament downloads, the console questions, and the country
// data with the Shift-JIS conversion.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/country.h"
#include "m2/extra_blocks.h"
#include "m2/random.h"
#include "m2/rtc_cache.h"
#include "m2/strbuf.h"
#include "m2/time_sig_save.h"
#include "m2/world_trade_data.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace small_records_test {
namespace {

// Every case gets the heaps and the table area set up anew, after the base class's own set-up. A
// case that brings its own SetUp would have to call this one first.
class SmallRecords : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    initTableArea(0);
  }
};

TEST_F(SmallRecords, AFreshWorldTradeBlockIsEmpty) {
  WorldTradeData w;
  // The record is filled with junk first, so a field that the init call leaves alone shows up as
  // 0x5A bytes instead of passing as zero by luck.
  std::memset(&w, 0x5A, sizeof w);
  WorldTradeData_Init(&w);
  EXPECT_EQ(WorldTradeData_GetBlockSize(), 248u);
  EXPECT_EQ(WorldTradeData_GetFlag(&w), 0u);
  EXPECT_EQ(WorldTradeData_GetReturnBox(&w), 0u);
  PartyVsk c, zero{};
  // The copy starts as all 1 bytes, so it equals the zero record only if GetVsk really overwrites
  // the whole of it.
  std::memset(&c, 1, sizeof c);
  WorldTradeData_GetVsk(&w, &c);
  EXPECT_EQ(std::memcmp(&c, &zero, sizeof c), 0);
  WorldTradeData_SetExchangeDate(&w, 0x01020304);
  WorldTradeData_SetFlag(&w, 1);
  EXPECT_EQ(w.exchangeDate, 0x01020304u);
  EXPECT_EQ(w.depositDate, 0u);
  // Reads the flag by byte position to pin the layout as well as the setter: moving or resizing a
  // field before offset 236 fails here even when the getter still agrees.
  EXPECT_EQ(((u8 *)&w)[236], 1);
}

TEST_F(SmallRecords, ABadgeSetsOnlyItsOwnDateAndPolish) {
  TimeSigSave t;
  std::memset(&t, 0x33, sizeof t);
  TimeSigSave_Init(&t);
  EXPECT_FALSE(TimeSigSave_HasSignature(&t));
  for (u32 b = 0; b < 8; b++) EXPECT_EQ(TimeSigSave_GetBadgePolish(&t, b), 0u);
  // Words that sum to 0 modulo 2^32 read as no signature.
  TimeSigSave_GetSignature(&t)[0] = 0x80000000u;
  // Twice 0x80000000 is 0x100000000, which leaves 0 in 32 bits. The single 1 added to the third
  // word below makes the sum 1, and the signature counts as present.
  TimeSigSave_GetSignature(&t)[1] = 0x80000000u;
  EXPECT_FALSE(TimeSigSave_HasSignature(&t));
  TimeSigSave_GetSignature(&t)[2] = 1;
  EXPECT_TRUE(TimeSigSave_HasSignature(&t));

  // The date of the badge is passed in, but the seconds are not: they come from this cached clock,
  // so it must be set before the call.
  sRTCCache.date = RTC_Date{12, 4, 2, 1};
  sRTCCache.time = RTC_Time{10, 0, 0};
  setBadgeGetSecondsTime(&t, 3, 12, 4, 2);
  // Packed one byte each from the low end: year 12, month 4, day 2 give 0x0002040C.
  EXPECT_EQ(TimeSigSave_GetBadgeDate(&t, 3), 12u | 4u << 8 | 2u << 16);
  EXPECT_EQ(TimeSigSave_GetBadgePolish(&t, 3), 240u);
  EXPECT_EQ(loadSecondsTime(&t), RTC_ConvertDateTimeToSecond(&sRTCCache.date, &sRTCCache.time));
  // The neighbours 2 and 4 would catch an index that is off by one, and 0 and 7 are the two ends
  // of the table.
  for (u32 b : {0u, 2u, 4u, 7u}) {
    EXPECT_EQ(TimeSigSave_GetBadgeDate(&t, b), 0u);
    EXPECT_EQ(TimeSigSave_GetBadgePolish(&t, b), 0u);
  }
  setBadgeGetSecondsTime(&t, 8, 1, 1, 1);  // no such badge
  // Badge numbers run from 0 to 7. A write for number 8 that was not refused could run on into
  // other fields, so the 12 reserved bytes must still hold the zeros from the init call.
  EXPECT_EQ(std::memcmp(t.reserved, std::vector<u8>(12).data(), 12), 0);
  // The low word comes first and the high word second; the load joins them into one 64-bit value.
  saveSecondsTime(&t, 0x89ABCDEFu, 0x01234567u);
  EXPECT_EQ(loadSecondsTime(&t), 0x0123456789ABCDEFll);
}

TEST_F(SmallRecords, ATournamentDownloadNeedsItsCrc) {
  std::vector<u8> d(ZalnDownloadData_GetSize(), 0xFF);
  ZalnDownloadData_Clear(d.data());
  for (u32 i = 0; i < ZALN_DOWNLOAD_BODY; i++) d[i] = (u8)(i * 7);
  const u16 crc = getCRC16(d.data(), ZALN_DOWNLOAD_BODY);
  // The CRC sits directly behind the body, as two bytes in the machine's own order.
  std::memcpy(&d[ZALN_DOWNLOAD_BODY], &crc, 2);
  EXPECT_TRUE(ZalnDownloadData_IsCRCValid(d.data()));
  // Flips one bit of the body and later flips it back, so the next check meets damage in the
  // stored CRC alone.
  d[100] ^= 1;
  EXPECT_FALSE(ZalnDownloadData_IsCRCValid(d.data()));
  d[100] ^= 1;
  d[ZALN_DOWNLOAD_BODY + 1] ^= 0x10;
  EXPECT_FALSE(ZalnDownloadData_IsCRCValid(d.data()));
  d[ZALN_DOWNLOAD_BODY + 1] ^= 0x10;
  d[ZALN_DOWNLOAD_BODY + 2] = 9;  // the padding is not covered
  EXPECT_TRUE(ZalnDownloadData_IsCRCValid(d.data()));
}

TEST_F(SmallRecords, TheEarlierModelsAnswers) {
  EXPECT_EQ(getGameVersion(), 23u);
  EXPECT_FALSE(isRunningOnVQHy());
  EXPECT_FALSE(canPlayerExchangePhotos());
  EXPECT_TRUE(hasLicenseBeenAccepted());
}

// The kit's countries: 1-130 selectable, 105 with 49 regions, 2 without.
TEST_F(SmallRecords, PlacesAreCheckedAgainstTheCountryTables) {
  const struct {
    u32 country, region, japanOnly;
    bool valid;
  } cases[] = {
      {105, 0, 1, false},  // divided: region 0 is not a place
      {105, 49, 1, true},   {105, 50, 0, false}, {0, 0, 1, true},     {0, 1, 0, false},
      {2, 0, 0, true},      {2, 1, 0, false},    {2, 0, 1, false},    // not the home country
      {200, 0, 0, false},  // not selectable
      {233, 0, 0, false},
      {0x169, 0x131, 0x101, true},  // taken as bytes: 105, region 49, home country only
  };
  for (auto c : cases) {
    EXPECT_EQ(Country_IsValidPlace(c.country, c.region, c.japanOnly), c.valid ? TRUE : FALSE)
        << c.country << " " << c.region << " " << c.japanOnly;
  }
  // A valid place comes back unchanged, and the part asked for turns to 0 when the place is not
  // valid: region 0 of the divided country 105, or the country 200.
  EXPECT_EQ(Country_GetValidCountry(105, 3, 0), 105u);
  EXPECT_EQ(Country_GetValidRegion(105, 0, 0), 0u);
  EXPECT_EQ(Country_GetValidCountry(200, 0, 0), 0u);
  EXPECT_EQ(getSubdividedCountryArrayNum(105), 11u);
  EXPECT_EQ(fetchFileNumOfDividedCountry(105), 411u);
  EXPECT_EQ(getFileNumForSubdividedRegion(19), 438u);
  EXPECT_EQ(Country_GetPlaceDataID(19), 18u);
  const u8 *list = nullptr;
  u32 length = 0;
  ASSERT_TRUE(Country_GetRegionOrder(105, &list, &length));
  // The list is one entry longer than the 49 regions of this country.
  EXPECT_EQ(length, 50u);
  EXPECT_EQ(list[0], 11);
  EXPECT_FALSE(Country_GetRegionOrder(1, &list, &length));  // entry 0
  EXPECT_FALSE(Country_GetRegionOrder(3, &list, &length));  // not divided
}

TEST_F(SmallRecords, TextBecomesShiftJis) {
  const struct {
    u16 c;
    u8 a, b;
    // 0x30E0 guards the gap in the Shift-JIS trail bytes: it lies 0x3F after 0x30A1, and 0x40 +
    // 0x3F would be 0x7F, which the encoding skips, so 0x80 follows. 0x00E9 has no counterpart and
    // becomes a question mark.
    bool two;
  } cases[] = {{0x3041, 0x82, 0x9F, true}, {0x30A1, 0x83, 0x40, true}, {0x30E0, 0x83, 0x80, true},
               {0xFF21, 0x82, 0x60, true}, {0xFF41, 0x82, 0x81, true}, {0xFF10, 0x82, 0x4F, true},
               {0x2640, 0x81, 0x8A, true}, {0x30FC, 0x81, 0x5B, true}, {'A', 'A', 0xEE, false},
               {0x00E9, 0x3F, 0xEE, false}};
  for (auto c : cases) {
    // A one-byte result must leave the second byte alone, which is why those cases expect 0xEE
    // there.
    u8 out[2] = {0xEE, 0xEE};
    BOOL end = FALSE;
    EXPECT_EQ(CharUnicodeToSjis(c.c, out, &end), c.two ? TRUE : FALSE) << c.c;
    EXPECT_EQ(out[0] * 256 + out[1], c.a * 256 + c.b) << c.c;
    EXPECT_FALSE(end);
  }
  // The X lies behind the terminator but inside the count of 5, so the conversion has to stop at
  // the terminator and not at the count.
  const u16 text[] = {'H', 0x3041, 'i', QJL_StrBufGetTerminator(), 'X'};
  u8 out[8];
  std::memset(out, 0xEE, sizeof out);
  StrUnicodeToSjis(text, out, 5);
  const u8 want[] = {'H', 0x82, 0x9F, 'i', 0, 0xEE};
  EXPECT_EQ(std::memcmp(out, want, sizeof want), 0);
  std::memset(out, 0xEE, sizeof out);
  // Two characters make at most 1 + 2 = 3 bytes, so out[3] is where a stray 0 byte would land.
  StrUnicodeToSjis(text, out, 2);  // no terminator within the count: no 0 byte
  EXPECT_EQ(out[3], 0xEE);
}

} // namespace
}  // namespace small_records_test

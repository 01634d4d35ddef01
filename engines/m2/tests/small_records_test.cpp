// The small records: the world trade block, the signature and badge
// times, the tournament downloads and the console questions.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/extra_blocks.h"
#include "m2/random.h"
#include "m2/rtc_cache.h"
#include "m2/time_sig_save.h"
#include "m2/world_trade_data.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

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
  std::memset(&w, 0x5A, sizeof w);
  WorldTradeData_Init(&w);
  EXPECT_EQ(WorldTradeData_GetBlockSize(), 248u);
  EXPECT_EQ(WorldTradeData_GetFlag(&w), 0u);
  EXPECT_EQ(WorldTradeData_GetReturnBox(&w), 0u);
  PartyVsk c, zero{};
  std::memset(&c, 1, sizeof c);
  WorldTradeData_GetVsk(&w, &c);
  EXPECT_EQ(std::memcmp(&c, &zero, sizeof c), 0);
  WorldTradeData_SetExchangeDate(&w, 0x01020304);
  WorldTradeData_SetFlag(&w, 1);
  EXPECT_EQ(w.exchangeDate, 0x01020304u);
  EXPECT_EQ(w.depositDate, 0u);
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
  TimeSigSave_GetSignature(&t)[1] = 0x80000000u;
  EXPECT_FALSE(TimeSigSave_HasSignature(&t));
  TimeSigSave_GetSignature(&t)[2] = 1;
  EXPECT_TRUE(TimeSigSave_HasSignature(&t));

  sRTCCache.date = RTC_Date{12, 4, 2, 1};
  sRTCCache.time = RTC_Time{10, 0, 0};
  setBadgeGetSecondsTime(&t, 3, 12, 4, 2);
  EXPECT_EQ(TimeSigSave_GetBadgeDate(&t, 3), 12u | 4u << 8 | 2u << 16);
  EXPECT_EQ(TimeSigSave_GetBadgePolish(&t, 3), 240u);
  EXPECT_EQ(loadSecondsTime(&t), RTC_ConvertDateTimeToSecond(&sRTCCache.date, &sRTCCache.time));
  for (u32 b : {0u, 2u, 4u, 7u}) {
    EXPECT_EQ(TimeSigSave_GetBadgeDate(&t, b), 0u);
    EXPECT_EQ(TimeSigSave_GetBadgePolish(&t, b), 0u);
  }
  setBadgeGetSecondsTime(&t, 8, 1, 1, 1);  // no such badge
  EXPECT_EQ(std::memcmp(t.reserved, std::vector<u8>(12).data(), 12), 0);
  saveSecondsTime(&t, 0x89ABCDEFu, 0x01234567u);
  EXPECT_EQ(loadSecondsTime(&t), 0x0123456789ABCDEFll);
}

TEST_F(SmallRecords, ATournamentDownloadNeedsItsCrc) {
  std::vector<u8> d(ZalnDownloadData_GetSize(), 0xFF);
  ZalnDownloadData_Clear(d.data());
  for (u32 i = 0; i < ZALN_DOWNLOAD_BODY; i++) d[i] = (u8)(i * 7);
  const u16 crc = getCRC16(d.data(), ZALN_DOWNLOAD_BODY);
  std::memcpy(&d[ZALN_DOWNLOAD_BODY], &crc, 2);
  EXPECT_TRUE(ZalnDownloadData_IsCRCValid(d.data()));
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

} // namespace

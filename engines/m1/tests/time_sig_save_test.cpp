// The trainer card's signature block and the creatures of the game's own
// trades: battle levels by the stored level, names kept or taken from the
// species, badges dated from the clock.
#include <vector>

#include "creature_test.h"
#include "rtc/rtc.h"
#include "m1/rtc_cache.h"
#include "m1/time_sig_save.h"

using namespace QZ_NS;

namespace m1_time_sig_save_test {

class TradedAndSigned : public m1test::NewSaveTest {};

TEST_F(TradedAndSigned, TradedCreaturesBattleAtTheirBandsLevel) {
  TradedVoskel block[TRADED_VOSKEL_SLOTS];
  TradedVoskelSave_Init(block);
  EXPECT_FALSE(TradedVoskelSave_IsTraded(block, 0));
  struct Case {
    u32 level, battle;
  } cases[] = {{50, 65}, {64, 65}, {65, 70}, {70, 75}, {95, 100}, {96, 100}, {100, 100}};
  for (const Case &c : cases) {
    PartyVsk r = Make(1, c.level);
    SetTradedVoskelData(block, 1, &r);
    EXPECT_EQ(TradedVoskelSave_GetBattleLevel(block, 1), c.battle) << c.level;
  }
  PartyVsk r = Make(1, 20);
  SetTradedVoskelData(block, 0, &r);
  EXPECT_TRUE(TradedVoskelSave_IsTraded(block, 0));
  EXPECT_EQ(TradedVoskelSave_GetId(block, 0), 0x00010002u);
  EXPECT_EQ(TradedVoskelSave_GetPersonality(block, 0), 0x00002000u);
  u16 species[VSK_NAME_CHARS];
  VskData_SpeciesName(1, species);
  EXPECT_EQ(std::vector<u16>(TradedVoskelSave_GetNickname(block, 0), TradedVoskelSave_GetNickname(block, 0) + 11),
            std::vector<u16>(species, species + 11)) << "no nickname: the species' name";
  EXPECT_EQ(TradedVoskelSave_HasAbility(block, 0), Get(&r, 113) != 0);
  SetTradedVoskelData(block, 2, &r);
  EXPECT_FALSE(TradedVoskelSave_IsTraded(block, 2));
  EXPECT_EQ(TradedVoskelSave_GetSpecies(block, 1, 20), 572u);
  EXPECT_EQ(TradedVoskelSave_GetSpecies(block, 0, 21), 546u);
  EXPECT_EQ(TradedVoskelSave_GetSpecies(block, 0, 20), 548u);
}

TEST_F(TradedAndSigned, TheSignatureAndBadgeDates) {
  TimeSigSave *s = getTimeSigBlkAddress(save_);
  EXPECT_FALSE(TimeSigSave_HasSignature(s));
  TimeSigSave_GetSignature(s)[1535] = 1;
  EXPECT_TRUE(TimeSigSave_HasSignature(s));
  setBadgeGetSecondsTime(s, 7, 23, 4, 9);
  EXPECT_EQ(TimeSigSave_GetBadgeDate(s, 7), 23u | 4u << 8 | 9u << 16);
  EXPECT_EQ(TimeSigSave_GetBadgePolish(s, 7), 240u);
  RTC_Date date;
  RTC_Time time;
  RTC_GetCachedDateTime(&date, &time);
  EXPECT_EQ(loadSecondsTime(s), (u64)RTC_ConvertDateTimeToSecond(&date, &time));
  setBadgeGetSecondsTime(s, 8, 1, 1, 1);
  TimeSigSave_SetBadgePolish(s, 8, 9);
  EXPECT_EQ(TimeSigSave_GetBadgeDate(s, 8), 0u);
  EXPECT_EQ(s->unused2[0], 0) << "badge 8 writes nothing past the eight";
  saveSecondsTime(s, 0x89ABCDEF, 0x01234567);
  EXPECT_EQ(loadSecondsTime(s), 0x0123456789ABCDEFull);
}

} // namespace m1_time_sig_save_test

// The trainer card's signature block and the creatures of the game's own
// trades: battle levels by the stored level, names kept or taken from the
// species, badges dated from the clock.
#include <string>
#include <vector>

#include "creature_test.h"
#include "rtc/rtc.h"
#include "m1/rtc_cache.h"
#include "m1/time_sig_save.h"

using namespace QZ_NS;

namespace m1_time_sig_save_test {

// Writes creatures, badge dates and clock seconds through their setters and reads them back
// through the getters, so a failure can lie on either side. The field model test instead loads a
// table, looks up rows by species, gender and form, follows each row to its code, and frees the
// table at the end.
class TradedAndSigned : public m1test::NewSaveTest {};

TEST_F(TradedAndSigned, TradedCreaturesBattleAtTheirBandsLevel) {
  TradedVoskel block[TRADED_VOSKEL_SLOTS];
  TradedVoskelSave_Init(block);
  EXPECT_FALSE(TradedVoskelSave_IsTraded(block, 0));
  // A level on a band's edge belongs to the next band: 64 gives 65 but 65 gives 70. The low end is
  // flat, since 50 also gives 65, and the top stops at 100.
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
  // The creature that made slot 0 traded must leave index 2 untraded, so 2 counts as outside the
  // slots.
  SetTradedVoskelData(block, 2, &r);
  EXPECT_FALSE(TradedVoskelSave_IsTraded(block, 2));
  // Both slots hold species 1, yet the answer follows the slot and the last argument: with 20,
  // slot 1 gives 572 and slot 0 gives 548.
  EXPECT_EQ(TradedVoskelSave_GetSpecies(block, 1, 20), 572u);
  EXPECT_EQ(TradedVoskelSave_GetSpecies(block, 0, 21), 546u);
  EXPECT_EQ(TradedVoskelSave_GetSpecies(block, 0, 20), 548u);
}

TEST_F(TradedAndSigned, TheSignatureAndBadgeDates) {
  TimeSigSave *s = getTimeSigBlkAddress(save_);
  EXPECT_FALSE(TimeSigSave_HasSignature(s));
  // Setting just the last position catches a check that stops short of the end.
  TimeSigSave_GetSignature(s)[1535] = 1;
  EXPECT_TRUE(TimeSigSave_HasSignature(s));
  setBadgeGetSecondsTime(s, 7, 23, 4, 9);
  EXPECT_EQ(TimeSigSave_GetBadgeDate(s, 7), 23u | 4u << 8 | 9u << 16);
  EXPECT_EQ(TimeSigSave_GetBadgePolish(s, 7), 240u);
  RTC_Date date;
  RTC_Time time;
  RTC_GetCachedDateTime(&date, &time);
  // Dating badge 7 also stores the clock's seconds; this must be compared before saveSecondsTime
  // below overwrites them.
  EXPECT_EQ(loadSecondsTime(s), (u64)RTC_ConvertDateTimeToSecond(&date, &time));
  setBadgeGetSecondsTime(s, 8, 1, 1, 1);
  TimeSigSave_SetBadgePolish(s, 8, 9);
  EXPECT_EQ(TimeSigSave_GetBadgeDate(s, 8), 0u);
  EXPECT_EQ(s->unused2[0], 0) << "badge 8 writes nothing past the eight";
  // The low half is passed first, the high half second.
  saveSecondsTime(s, 0x89ABCDEF, 0x01234567);
  EXPECT_EQ(loadSecondsTime(s), 0x0123456789ABCDEFull);
}

// The kit's rows: species 1 of any gender, species 4 by gender and form,
// species 7 on the first extended code; code 60's model is a huge billboard.
TEST_F(TradedAndSigned, FieldModelsComeFromTheFirstMatchingRowOrRowZero) {
  TVoskData *w = LoadTVoskData(0);
  ASSERT_EQ(w->rowCount, 4u);
  struct Case {
    u32 species, gender, form, row, code;
    bool huge;
  };
  // Gender and form must both fit: species 4 has rows for 1/0 and 0/1, so 0/0 and 1/1 find none.
  // The plain index then falls back to row 0, which is why those cases expect code 60 and a huge
  // billboard.
  for (const Case &c : std::vector<Case>{{1, 0, 0, 0, 60, true},
                                         {1, 1, 0, 0, 60, true},
                                         {4, 1, 0, 1, 11, false},
                                         {4, 0, 1, 2, 33, false},
                                         {7, 1, 0, 3, 0x1000, false},
                                         {4, 0, 0, TVOSK_NO_ROW, 60, true},
                                         {4, 1, 1, TVOSK_NO_ROW, 60, true},
                                         {650, 2, 0, TVOSK_NO_ROW, 60, true}}) {
    const std::string what = std::to_string(c.species) + "/" + std::to_string(c.gender) + "/" + std::to_string(c.form);
    EXPECT_EQ(GetFieldVoskelMMdlLUTIndex_(w, c.species, c.gender, c.form), c.row) << what;
    EXPECT_EQ(GetFieldVoskelMMdlLUTIndex(w, c.species, c.gender, c.form), c.row == TVOSK_NO_ROW ? 0u : c.row) << what;
    EXPECT_EQ(GetVoskelFieldOBJCODE(w, c.species, c.gender, c.form), c.code) << what;
    EXPECT_EQ(IsFieldVoskelSpriteHugeBillboard(nullptr, w, c.species, c.gender, c.form), c.huge) << what;
  }
  // Code 0x1000 is the table's entry 223, whose draw type is 2 (not byte 7).
  const u8 *entry = GetIndexOfTVoskObjCode(w, 0x1000);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry[3], 2);
  // Entries are 28 bytes apart, so the last one, number 798, starts at byte 22344.
  EXPECT_EQ(GetIndexOfTVoskObjCode(w, 0x2009), w->objEntries + 28 * 798) << "the last entry";
  FreeTVoskData(w);
}

} // namespace m1_time_sig_save_test

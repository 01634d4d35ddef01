// The trainer game info block, the game records block's frame and the
// trainer log block.
#include <cstring>

#include "m2_test.h"
#include "fx/fx_trig.h"
#include "m2/record.h"
#include "m2/random.h"
#include "m2/trainer_card.h"
#include "m2/trainer_log.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// The tests drive two plain save structures, a zeroed trainer info block and a log prepared by its
// own init function, and mostly check values at the edge of their range. Meet feeds the log one
// trainer whose fields derive from the id, so a test can tell from the id what an entry should
// read back. It returns the slot used, or 255 when the trainer was not stored.
class TrainerCard : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    std::memset(&info_, 0, sizeof info_);
    TrainerLogSave_Init(&log_);
  }
  // A trainer met: name "N<id>", the rest from the id.
  u32 Meet(u32 id, u32 score) {
    const u16 name[8] = {'N', (u16)('0' + id % 10), 0xFFFF, 0, 0, 0, 0, 0};
    return TrainerLogSave_AddTrainer(&log_, name, score, id & 1, 3, 4, id, (u16)id, 7, 9, TRUE);
  }
  TrainerGameInfo info_;
  TrainerLogSave log_;
};

TEST_F(TrainerCard, MoneyAndCountsStayInTheirRanges) {
  struct Case {
    // Each row adds first and then subtracts. 9999000 + 5000 passes the limit and stays at
    // 9999999, 100 - 500 stops at 0, and the last row changes nothing, so it shows that a held
    // value above the limit also reads as 9999999.
    u32 held, add, sub, after;
  } cases[] = {{9999000, 5000, 0, 9999999}, {100, 0, 500, 0},      {0, 10000000, 0, 9999999},
               {5, 0, 5, 0},                {0, 9999999, 0, 9999999}, {4294967295u, 0, 0, 9999999}};
  for (const Case &c : cases) {
    info_.money = c.held;
    addCashToTotal(&info_, c.add);
    subCashFromTotal(&info_, c.sub);
    EXPECT_EQ(getCash(&info_), c.after) << c.held;
  }
  info_.passersBy = 99998;
  EXPECT_EQ(TrainerGameInfo_IncPasserbyCount(&info_), 99999u);
  EXPECT_EQ(TrainerGameInfo_IncPasserbyCount(&info_), 99999u);
  info_.thanked = 500000;  // a damaged count reads at its cap
  EXPECT_EQ(TrainerCard_GetThankedCount(&info_), 99999u);
  // One more than 0xFFFF would wrap a 16-bit count to 0, so a full count has to stay as it is.
  info_.surveyCounts[1] = 0xFFFF;
  TrainerGameInfo_AddSurveyCount(&info_, 1);
  EXPECT_EQ(TrainerGameInfo_GetSurveyCount(&info_, 1), 0xFFFFu);
  TrainerCard_SetHallOfFameMinutes(&info_, 10);
  // Taking 11 from 10 must give 0, not a huge unsigned number.
  TrainerGameInfo_SubHallOfFameMinutes(&info_, 11);
  EXPECT_EQ(TrainerCard_GetHallOfFameMinutes(&info_), 0u);
  for (u32 b : {0u, 3u, 7u}) addBadge(&info_, b);
  EXPECT_EQ(getBadgeCount(&info_), 3u);
  EXPECT_TRUE(isBadgeObtained(&info_, 3));
  EXPECT_FALSE(isBadgeObtained(&info_, 40));
}

TEST_F(TrainerCard, TheCardsFields) {
  SetFaveVoskelData(&info_, 300, 5, 1, 1);
  u32 species, form, egg, female;
  GetFaveVoskelData(&info_, &species, &form, &egg, &female);
  // The four results are folded into one decimal number, 300 * 1000 + 5 * 100 + 1 * 10 + 1, so one
  // comparison checks them all.
  EXPECT_EQ(species * 1000 + form * 100 + egg * 10 + female, 300511u);
  // 0xC5 is 0xC0 + 5: the form sits in the low bits, and the egg and female marks take the top
  // two.
  EXPECT_EQ(info_.favouriteBits, 0xC5);
  TrainerGameInfo_SetVidArozHighScore(&info_, 0x1234567);
  TrainerGameInfo_SetVidArozResult(&info_, 9);
  EXPECT_EQ(TrainerGameInfo_GetVidArozHighScore(&info_), 0x1234567u);
  EXPECT_EQ(TrainerGameInfo_GetVidArozResult(&info_), 9u);
  TrainerGameInfo_AddStartMenuItemFlags(&info_, 2, 1);
  TrainerGameInfo_AddStartMenuItemFlags(&info_, 2, 2);
  EXPECT_EQ(TrainerGameInfo_GetStartMenuItemFlags(&info_, 2), 3u);
  // Each item has two bits, so item 2 with both flags set reads 3 << 4 = 0x30.
  EXPECT_EQ(TrainerGameInfo_GetStartMenuFlags(&info_), 0x30u);
  setToTrainerCardZvrTable(&info_, 7, 0xABCD);
  setToTrainerCardZvrTable(&info_, 8, 1);  // ignored
  EXPECT_EQ(getOneShotZvrKeyFromSave(&info_, 7), 0xABCDu);
  EXPECT_EQ(getOneShotZvrKeyFromSave(&info_, 8), 0u);
  const u16 party[6] = {1, 2, 3, 4, 5, 6};
  u16 back[6];
  SetGymDefeatPartyData(&info_, 7, party);
  GetGymDefeatPartyData(&info_, 7, back);
  EXPECT_EQ(std::memcmp(back, party, sizeof party), 0);
  // Only the low eight bits of the colour are kept.
  TrainerCard_SetBattleRecorderColor(&info_, 0x1FF);
  EXPECT_EQ(TrainerCard_GetBattleRecorderColor(&info_), 0xFFu);
}

TEST_F(TrainerCard, GreetingsKeepEightCharacters) {
  UseKitArchive("a/0/0/3");
  // The block is filled with a pattern first, so the zero money and the end marks below must come
  // from the init function.
  std::memset(&info_, 0x55, sizeof info_);
  TrainerGameInfo_Init(&info_);
  EXPECT_EQ(getCash(&info_), 0u);
  const u16 hello[9] = {'H', 'e', 'l', 'l', 'o', ' ', 't', 'h', 0xFFFF};
  EXPECT_EQ(std::memcmp(TrainerGameInfo_GetGreeting(&info_), hello, sizeof hello), 0);
  EXPECT_EQ(TrainerGameInfo_GetThanks(&info_)[6], 0xFFFF);
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(TrainerGameInfo_GetSurveyAnswer(&info_, i), 255u);
  // Twelve letters go in; 'a' to 'h' are kept and the end mark takes index 8. One written further
  // on would damage the thanks text.
  u16 twelve[13];
  for (u32 i = 0; i < 12; i++) twelve[i] = (u16)('a' + i);
  twelve[12] = 0xFFFF;
  TrainerGameInfo_SetGreeting(&info_, twelve);
  for (u32 i = 0; i < 8; i++) EXPECT_EQ(TrainerGameInfo_GetGreeting(&info_)[i], 'a' + i);
  EXPECT_EQ(TrainerGameInfo_GetGreeting(&info_)[8], 0xFFFF);
  EXPECT_EQ(info_.thanks[0], 'T');  // the thanks after it untouched
}

TEST_F(TrainerCard, TheRecordsBlockStartsScrambledWithItsChecksum) {
  RecordBlock records;
  std::memset(&records, 0x33, sizeof records);
  initTrainerCardInfoBlk(&records);
  EXPECT_EQ(GameRecords_GetSize(), 480u);
  EXPECT_EQ(records.checksum, 0);  // the sum of the zeroed counters
  EXPECT_EQ(RecordGet(&records, 5), 0u);
  // The counters lie scrambled in memory, so they must be unscrambled before the array is read
  // directly. RecordGet above needs no such step and leaves the block scrambled.
  DecryptRecordStorage(&records, 1);
  for (u32 i = 1; i < 71; i++) EXPECT_EQ(records.wide[i], 0u) << i;
}

TEST_F(TrainerCard, TheLogKeepsThirtyTrainersByScore) {
  EXPECT_EQ(TrainerLogSave_GetLastSlot(&log_), 0x7Fu);
  // Scores rise from 50 to 79, so each new trainer goes in at the top and the first one met ends
  // in slot 29.
  for (u32 i = 0; i < 30; i++) Meet(100 + i, 50 + i);
  EXPECT_EQ(TrainerLogSave_CountEntries(&log_), 30u);
  EXPECT_EQ(TrainerLogSave_GetEntryValue(&log_, 0), 79u);
  EXPECT_EQ(TrainerLogSave_GetEntryValue(&log_, 29), 50u);
  EXPECT_EQ(Meet(200, 10), 255u);  // below every score: not stored
  EXPECT_FALSE(TrainerLogSave_HasId(&log_, 200));
  // The scores 61 to 79 fill slots 0 to 18, so the new 60 takes slot 19 and moves the older 60 to
  // slot 20. Id 100, with the lowest score of 50, is pushed out.
  EXPECT_EQ(Meet(201, 60), 19u);  // placed before the stored 60
  EXPECT_EQ(TrainerLogSave_GetEntryValue(&log_, 20), 60u);
  EXPECT_EQ(TrainerLogSave_FindEntry(&log_, 30, 201), 19);
  EXPECT_EQ(TrainerLogSave_FindEntry(&log_, 30, 100), -1);  // the last fell out
  EXPECT_TRUE(TrainerLogSave_IsEntryMale(&log_, 19));
  u16 species;
  u8 byte, value6, flag;
  TrainerLogSave_GetEntryVoskel(&log_, 19, &species, &byte, &value6, &flag);
  EXPECT_EQ(species, 201);
  EXPECT_EQ(byte * 100 + value6 * 10 + flag, 791);
  // Meet passes 0 as the last name character, so this end mark was written by the log itself.
  EXPECT_EQ(TrainerLogSave_GetEntryName(&log_, 19)[7], 0xFFFF);
}

TEST_F(TrainerCard, MeetingsCountAndTheDayChangeClearsToday) {
  Meet(7, 40);
  Meet(7, 45);
  ASSERT_EQ(TrainerLogSave_CountEntries(&log_), 2u);
  // Meeting the same id again adds a second entry, and the new count is written to both.
  for (u32 i = 0; i < 2; i++) EXPECT_EQ(TrainerLogSave_GetEntryCount(&log_, i), 2u) << i;
  EXPECT_TRUE(TrainerLogSave_WasMetToday(&log_, 7));
  TrainerLogSave_ClearToday(&log_);
  EXPECT_FALSE(TrainerLogSave_WasMetToday(&log_, 7));
  Meet(7, 30);
  EXPECT_EQ(TrainerLogSave_GetEntryCount(&log_, 2), 3u);
  EXPECT_TRUE(TrainerLogSave_WasMetToday(&log_, 7));
  // The count is ten bits wide starting at bit 7, so it can hold 1023, above the 999 limit. The
  // next meeting scores 1 and goes in last, which leaves the damaged entry in slot 0.
  log_.entries[0].bits |= 0x3FFu << 7;  // a damaged count reads 999 and stays there
  Meet(7, 1);
  EXPECT_EQ(TrainerLogSave_GetEntryCount(&log_, 0), 999u);
}

TEST_F(TrainerCard, TheFortuneEntryIsTheNearestScore) {
  const RTC_Date date = {26, 3, 1, 0};
  // The same day: t = 365 % 30 = 5, sine of a sixth of a turn.
  const u32 v = TrainerLog_GetBirthdayValue(3, 1, &date);
  // The sine is in 4096ths and 204800 is 50 * 4096, so the value swings around 50 between 0 and
  // 100. Here the sine is about 0.866, which gives 93.
  EXPECT_EQ(v, (u32)((FX_SinIdx(5 * 0xFFFF / 30) * 50 + 204800) >> 12));
  EXPECT_GT(v, 90u);
  EXPECT_EQ(TrainerLog_GetBirthdayValue(3, 31, &date), 50u);  // 30 days on: t = 0
  EXPECT_EQ(TrainerLogSave_FindFortuneEntry(&log_, 3, 1, &date), 0u);  // empty
  Meet(1, 10);
  // This score is 3 away from the day's value, while 10 and 20 are over 70 away. As the highest
  // score it is also in slot 0.
  Meet(2, (u32)v - 3);
  Meet(3, 20);
  EXPECT_EQ(TrainerLogSave_FindFortuneEntry(&log_, 3, 1, &date), 0u);
}

} // namespace

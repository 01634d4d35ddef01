// The save layer's own blocks: the miscellaneous block's fields and key
// triples, the options word, the trainer info's caps, the coins, the play
// time clock, and the system data's penalty and console checks.
#include <cstring>

#include "hw/sim_hw.h"

#include "f/misc_save_block.h"
#include "f/player.h"
#include "f/system.h"
#include "f/system_data.h"
#include "save_fixture.h"

using namespace QZ_NS;
using ftest::SaveTest;

namespace f_save_blocks_test {

// Checks the small save blocks mostly as plain objects on the stack, driven through their setters
// and compared with exact fields or words. Values just past a field's width or cap show whether it
// masks, clamps or refuses. Only the button mode test loads a save, and its result lands in the
// global gSystem. Within a test the steps build on each other, so their order matters.
class SaveBlocks : public SaveTest {};

TEST_F(SaveBlocks, TheMiscellaneousBlockStartsEmptyAndMasksItsFields) {
  MiscSaveBlock block;
  // Filled with junk first, so a field that the init leaves unwritten shows up.
  std::memset(&block, 0x77, sizeof block);
  MiscSaveBlock_Init(&block);
  EXPECT_EQ(block.flags, 0);
  EXPECT_EQ(block.rivalName[0], 0xFFFF);
  EXPECT_EQ(block.rivalName[3], 0xFFFF);
  // The 0xFFFF fill ends before the array does: the unit after it is zero, here and in the tablet
  // name.
  EXPECT_EQ(block.rivalName[4], 0);
  EXPECT_EQ(block.tabletName[4], 0xFFFF);
  EXPECT_EQ(block.tabletName[5], 0);
  EXPECT_EQ(block.introMsg.type, 4);
  EXPECT_EQ(block.introMsg.words[1], 0xFFFF);
  for (u32 id = 1; id <= 5; id++) {
    u32 k, p;
    u8 f = 9;
    MiscSaveBlock_ExtraSaveKey(&block, id, &k, &p, &f);
    EXPECT_EQ(k, 0xFFFFFFFFu);
    EXPECT_EQ(p, 0xFFFFFFFFu);
    EXPECT_EQ(f, 0);
  }
  MiscSaveBlock_SetInitFlag(&block);
  // Both values are too wide on purpose: form keeps seven bits, 200 - 128 = 72, and the egg mark
  // one bit, so 3 reads as 1.
  MiscSaveBlock_SetFavoriteZuz(&block, 25, 200, 3);
  u16 species;
  u8 form, egg, colour;
  MiscSaveBlock_GetFavoriteZuz(&block, &species, &form, &egg);
  EXPECT_EQ(species, 25);
  EXPECT_EQ(form, 72);
  EXPECT_EQ(egg, 1);
  EXPECT_TRUE(MiscSaveBlock_InitFlag(&block));
  MiscSaveBlock_SetVsRecorderColor(&block, 17);
  MiscSaveBlock_VsRecorderColor(&block, &colour);
  EXPECT_EQ(colour, 1);
  // Asked again because a colour of 17, cut to 1, must not spill into the init flag.
  EXPECT_TRUE(MiscSaveBlock_InitFlag(&block));
  MiscSaveBlock_SetExtraSaveKey(&block, 6, 1, 2, 1);  // no such area: nothing written
  EXPECT_EQ(block.unused1[0], 0);
}

TEST_F(SaveBlocks, TheOptionsWordsFields) {
  Options o = 0xFFFF;
  Options_Init(&o);
  EXPECT_EQ(o, 0x0001);
  // 0x13 loses its bit of 16 and leaves 3, the setting with a delay of one frame; 0 gives the
  // longest delay seen here, 8.
  Options_SetTextSpeed(&o, 0x13);
  EXPECT_EQ(Options_TextSpeed(&o), 3u);
  EXPECT_EQ(Options_TextFrameDelay(&o), 1u);
  Options_SetTextSpeed(&o, 0);
  EXPECT_EQ(Options_TextFrameDelay(&o), 8u);
  Options_SetFrame(&o, 31);
  // 32 needs a sixth bit and wraps to frame 0 instead of keeping 31; bit 15 must stay clear, as
  // the overflow would land there.
  Options_SetFrame(&o, 32);
  EXPECT_EQ(Options_Frame(&o), 0u);
  EXPECT_EQ(o & 0x8000, 0);
  Options_SetSoundMode(&o, 2);
  Options_SetButtonMode(&o, 2);
  EXPECT_EQ(Options_SoundMode(&o), 2u);
  // Speed and frame are 0 by now, so only the two modes remain, one as 0x20 and the other as
  // 0x200.
  EXPECT_EQ(o, 0x0220);
}

TEST_F(SaveBlocks, TheButtonModeComesFromTheSaveWhenOneIsGiven) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  EXPECT_EQ(*SaveData_GetOptions(save), 0x0001);  // the new game's player block
  Options_SetButtonMode(SaveData_GetOptions(save), 2);
  // The save's own mode 2 wins over the argument 1; with no save the argument decides, and an
  // unknown 7 falls back to normal.
  Options_SetSystemButtonMode(save, 1);
  EXPECT_EQ(gSystem.buttonMode, (u32)BUTTON_MODE_L_IS_A);
  Options_SetSystemButtonMode(nullptr, 1);
  EXPECT_EQ(gSystem.buttonMode, (u32)BUTTON_MODE_START_IS_X);
  Options_SetSystemButtonMode(nullptr, 7);
  EXPECT_EQ(gSystem.buttonMode, (u32)BUTTON_MODE_NORMAL);
}

TEST_F(SaveBlocks, MoneyCoinsAndBadgesStayInTheirRanges) {
  TrainerInfo t;
  TrainerInfo_Init(&t);
  EXPECT_EQ(TrainerInfo_Language(&t), 2u);
  EXPECT_EQ(TrainerInfo_GameCode(&t), 12u);
  EXPECT_TRUE(TrainerInfo_HasNoName(&t));
  EXPECT_EQ(TrainerInfo_GiveMoney(&t, 1500000), 999999u);
  TrainerInfo_SetMoney(&t, 999995);
  // 999995 + 10 would be 1000005, so it stops at the cap; taking 500 from 300 stops at 0 instead
  // of wrapping.
  EXPECT_EQ(TrainerInfo_GiveMoney(&t, 10), 999999u);
  TrainerInfo_SetMoney(&t, 300);
  EXPECT_EQ(TrainerInfo_TakeMoney(&t, 500), 0u);
  // Only badges 0 to 7 have a bit that is kept, so these three leave the count at zero.
  for (u32 badge : {8u, 9u, 31u}) TrainerInfo_SetBadge(&t, badge);
  EXPECT_EQ(TrainerInfo_BadgeCount(&t), 0u);
  EXPECT_FALSE(TrainerInfo_HasBadge(&t, 8));
  TrainerInfo_SetBadge(&t, 33);  // 33 mod 32: badge 1
  EXPECT_TRUE(TrainerInfo_HasBadge(&t, 1));
  const u16 name[] = {1, 2, 3, 0xFFFF};
  TrainerInfo_SetName(&t, name);
  EXPECT_EQ(t.name[3], 0xFFFF);
  EXPECT_FALSE(TrainerInfo_HasNoName(&t));
  // The strings below are made in heap 0, so the heaps must be up first.
  Heaps();
  String *s = TrainerInfo_NameNewString(&t, 0);
  EXPECT_EQ(String_Length(s), 3u);
  TrainerInfo other = t;
  String_AppendChar(s, 4);
  TrainerInfo_SetNameFromString(&other, s);
  EXPECT_FALSE(TrainerInfo_Equals(&t, &other));
  const u16 eight[] = {1, 2, 3, 4, 5, 6, 7, 8, 0xFFFF};
  String *long8 = String_Init(16, 0);
  String_CopyChars(long8, eight);
  TrainerInfo_SetNameFromString(&other, long8);  // 9 units do not fit 8: refused
  // Still the four-character name set before, which shows that the refusal left it whole.
  EXPECT_EQ(other.name[3], 4);
  EXPECT_EQ(other.name[4], 0xFFFF);

  u16 coins = 40000;
  // Adding clamps and still succeeds if anything fitted: 40000 + 20000 gives 50000. CanAdd asks
  // for the whole amount, so 10001 on top of 40000 is refused.
  EXPECT_TRUE(Coins_Add(&coins, 20000));
  EXPECT_EQ(coins, 50000);
  EXPECT_FALSE(Coins_Add(&coins, 1));
  coins = 40000;
  EXPECT_FALSE(Coins_CanAdd(&coins, 10001));
  EXPECT_TRUE(Coins_CanAdd(&coins, 10000));
  // A subtraction beyond the balance takes nothing, which is why the full 40000 can still be taken
  // next.
  EXPECT_FALSE(Coins_Subtract(&coins, 40001));
  EXPECT_TRUE(Coins_Subtract(&coins, 40000));
  EXPECT_EQ(coins, 0);
}

TEST_F(SaveBlocks, ThePlayTimeStopsAt999Hours) {
  struct Case {
    PlayTime from;
    u32 add;
    PlayTime to;
  } cases[] = {
      {{0, 0, 59}, 1, {0, 1, 0}},
      {{0, 59, 30}, 45, {1, 0, 15}},
      {{998, 59, 59}, 1, {999, 59, 59}},  // the hour count reaching 999 stops it
      {{999, 59, 59}, 1000, {999, 59, 59}},
      {{5, 0, 0}, 0xFFFFFFFF, {999, 59, 59}},
  };
  for (const Case &c : cases) {
    PlayTime t = c.from;
    // Seconds carry upwards: 0:59:30 plus 45 is 1:00:15. Once the clock stands at 999:59:59 more
    // time changes nothing, and even the largest u32 must end there without wrapping.
    PlayTime_Increment(&t, c.add);
    EXPECT_EQ(t.hours, c.to.hours) << c.from.hours << " + " << c.add;
    EXPECT_EQ(t.minutes, c.to.minutes);
    EXPECT_EQ(t.seconds, c.to.seconds);
  }
}

TEST_F(SaveBlocks, ThePenaltyIsCappedAndCountsDown) {
  GameTime t = {};
  struct Case {
    u32 held, minutes, left;
  } cases[] = {{5000, 0, 1440}, {60, 100, 0}, {60, 60, 0}, {100, 1, 99}};
  for (const Case &c : cases) {
    t.penaltyMinutes = c.held;
    // The held value is cut to 1440, a day of minutes, even when no time passes; after that, 100
    // less 1 is 99 and 60 less 100 is 0.
    GameTime_DecrementPenalty(&t, c.minutes);
    EXPECT_EQ(t.penaltyMinutes, c.left) << c.held;
  }
  EXPECT_TRUE(GameTime_HasPenalty(&t));
  // Starting again over the 99 minutes left by the last case sets a full day, not 99 more.
  GameTime_StartPenalty(&t);
  EXPECT_TRUE(GameTime_HasPenalty(&t));
  EXPECT_EQ(t.penaltyMinutes, 1440u);
  SystemData d = {};
  SystemData_SetXNCProfileId(&d, 7);
  // The first id stays: a second one does not replace it.
  SystemData_SetXNCProfileId(&d, 9);
  EXPECT_EQ(SystemData_GetXNCProfileId(&d), 7u);
}

TEST_F(SaveBlocks, ASaveFromAnotherConsoleIsSeenAndRecordedAnew) {
  SystemData d = {};
  SystemData_Clear(&d);
  EXPECT_EQ(d.gameTime.running, 1u);
  SystemData_Init(&d);
  EXPECT_TRUE(SystemData_MatchesCurrentSystem(&d));
  EXPECT_TRUE(SystemData_MatchesCurrentRTCOffset(&d));
  // One flipped bit in the address is enough to make the console count as another.
  d.macAddress[5] ^= 1;
  EXPECT_FALSE(SystemData_MatchesCurrentSystem(&d));
  // What the game start does on a mismatch.
  GameTime_StartPenalty(&d.gameTime);
  // Recording the console anew must leave the penalty just started in place.
  SystemData_Init(&d);
  EXPECT_TRUE(SystemData_MatchesCurrentSystem(&d));
  EXPECT_TRUE(GameTime_HasPenalty(&d.gameTime));
}

} // namespace f_save_blocks_test

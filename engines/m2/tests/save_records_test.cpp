// The small save records: event flags and work values, the bag, the
// player's location block and state, the options, play time and the game
// timer, seasons and day periods, shortcut registrations, the shooter's
// items and the random-match record.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "hw/sim_hw.h"
#include "m2/backup.h"
#include "m2/bag_save.h"
#include "m2/config.h"
#include "m2/event_work.h"
#include "m2/msgdata.h"
#include "m2/play_time.h"
#include "m2/player_save.h"
#include "m2/save_control.h"
#include "m2/season.h"
#include "m2/shortcut.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// The clock read by frames, as the print queue's cases read it.
const int gBenchClock = (setenv("QZPORT_BENCH_CLOCK", "", 1), 0);

// ---------------------------------------------------------------- event work

class EventWorkTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    // The 0xAA fill makes the zero check in the first test mean something: a byte Init failed to
    // clear would still read 0xAA.
    block_.assign(EVENTWORK_SIZE, 0xAA);
    EventWork_Init(block_.data());
  }
  // The record is kept as raw bytes so the tests can check exact offsets; this is the same memory
  // seen as the type the calls take.
  EventWork *W() { return (EventWork *)block_.data(); }
  std::vector<u8> block_;
};

// The layout these offsets pin down: work values first, two bytes each, then the flag bits from
// byte 862, then the respawn marker in byte 1245. A flag's byte is 862 + number / 8 and its bit is
// number % 8.
TEST_F(EventWorkTest, FlagsMapToTheirBitsAndNoFlagsChangeNothing) {
  EXPECT_EQ(EventWork_GetBlockSize(), 1246u);
  for (u8 b : block_) ASSERT_EQ(b, 0);
  // Flag 0 means no flag, so setting it returns null and reading it gives false.
  EXPECT_EQ(EventWork_FlagSet(W(), 0), nullptr);
  EXPECT_FALSE(EventWork_FlagGet(W(), 0));
  // The last saved flag: 3063 / 8 is 382, and 862 + 382 is 1244; 3063 % 8 is 7, hence the 0x80
  // below. One flag more would land on the marker's byte.
  EXPECT_EQ(EventWork_FlagSet(W(), 3063), &block_[1244]);
  EXPECT_EQ(block_[1244], 0x80);
  EXPECT_EQ(EventWork_FlagSet(W(), 3064), nullptr);
  // The first number past the temporary flags, whose last one, 0x403F, is accepted further down.
  EXPECT_EQ(EventWork_FlagSet(W(), 0x4040), nullptr);
  EXPECT_EQ(block_[1245], 0);  // the respawn marker is no flag's byte
  EXPECT_FALSE(EventWork_FlagGet(W(), 3064));
  EXPECT_NE(EventWork_FlagSet(W(), 9), nullptr);
  // Flag 9 is bit 1 of the second flag byte.
  EXPECT_EQ(block_[862 + 1], 0x02);
  // Temporary flags live outside the block.
  std::vector<u8> before = block_;
  EXPECT_NE(EventWork_FlagSet(W(), 0x403F), nullptr);
  EXPECT_TRUE(EventWork_FlagGet(W(), 0x403F));
  EXPECT_EQ(block_, before);
  EXPECT_NE(EventWork_FlagReset(W(), 0x403F), nullptr);
  EXPECT_FALSE(EventWork_FlagGet(W(), 0x403F));
}

// The two range resets treat their last number differently: the flag reset includes it, the work
// reset stops before it. A caller who mixes them up clears one entry too many or too few.
TEST_F(EventWorkTest, RangesAndTheZoneReset) {
  for (u32 f = 1; f <= 100; f++) EventWork_FlagSet(W(), f);
  // Equal bounds clear exactly one flag, which also shows that the second argument is an end and
  // not a count.
  EventWork_FlagResetRange(W(), 5, 5);
  EXPECT_FALSE(EventWork_FlagGet(W(), 5));
  EXPECT_TRUE(EventWork_FlagGet(W(), 4));
  EXPECT_TRUE(EventWork_FlagGet(W(), 6));
  for (u32 n = 0x4000; n <= 0x401F; n++) *EventWork_GetWkPtr(W(), n) = (u16)n;
  // Starting at 0 is allowed although 0 is no flag.
  EventWork_FlagResetRange(W(), 0, 99);
  // The end is left out, so 0x401E is cleared while 0x401F keeps the value the loop gave it.
  EventWork_WorkResetRange(W(), 0x4000, 0x401F);
  EXPECT_FALSE(EventWork_FlagGet(W(), 99));
  EXPECT_TRUE(EventWork_FlagGet(W(), 100));
  EXPECT_EQ(*EventWork_GetWkPtr(W(), 0x401E), 0);
  EXPECT_EQ(*EventWork_GetWkPtr(W(), 0x401F), 0x401F);
  // The last saved work value: 0x1AE is 430, times two bytes is 860, directly before the flags at
  // 862.
  EXPECT_EQ((u8 *)EventWork_GetWkPtr(W(), 0x41AE), &block_[860]);
}

// Work numbers past the saved values get a scratch value: it reads 0 and
// writes to it reach no saved byte.
TEST_F(EventWorkTest, WorkNumbersOutsideTheBlockTouchNothing) {
  std::vector<u8> before = block_;
  // One number just below the first work value, one just past the last, and one far beyond.
  for (u32 n : {0x3FFFu, 0x41AFu, 0x7FFFu}) {
    u16 *w = EventWork_GetWkPtr(W(), n);
    EXPECT_EQ(*w, 0) << n;
    *w = 0x1234;
    // Looking the number up again gives 0, not the 0x1234 just written, so nothing can be kept in
    // a scratch value between lookups.
    EXPECT_EQ(*EventWork_GetWkPtr(W(), n), 0) << n;
  }
  // The range starts inside the saved values and ends far outside. Unless the reset stops at the
  // last saved value, it would run about 32 KB into a block of 1246 bytes.
  EventWork_WorkResetRange(W(), 0x41A0, 0x7FFF);
  EXPECT_EQ(block_, before);
}

// The daily flags are 2720 to 2819, both included; their neighbours 2719 and 2820 must survive.
TEST_F(EventWorkTest, DailyResetSetsTheMarkerOnce) {
  EventWork_FlagSet(W(), 2719);
  EventWork_FlagSet(W(), 2720);
  EventWork_FlagSet(W(), 2819);
  EventWork_FlagSet(W(), 2820);
  EventWork_ResetDailyFlags(W());
  EventWork_ResetDailyFlags(W());
  EXPECT_TRUE(EventWork_FlagGet(W(), 2719));
  EXPECT_FALSE(EventWork_FlagGet(W(), 2720));
  EXPECT_FALSE(EventWork_FlagGet(W(), 2819));
  EXPECT_TRUE(EventWork_FlagGet(W(), 2820));
  // Reading the marker also clears it. Two resets still give a single 1, since it is a marker and
  // not a count.
  EXPECT_EQ(EventWork_GetHiddenItemRespawnFlag(W()), 1);
  EXPECT_EQ(EventWork_GetHiddenItemRespawnFlag(W()), 0);
}

// ---------------------------------------------------------------- bag

// The kit's pockets: balls 1-25 in 1, machines 328-425 in 2, berries in 3,
// key items 426-470 and the splicers 600 and 601 in 4, the rest in 0.
class Bag : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    std::memset(&bag_, 0x55, sizeof bag_);
    BagSave_Init(&bag_);
  }
  BagSaveData bag_;
};

// An add that would pass the limit is refused whole, and the held count stays as it was.
TEST_F(Bag, LimitsOnAdding) {
  EXPECT_EQ(QVL_ItemGetMaxStorageCount(330), 1u);
  EXPECT_EQ(QVL_ItemGetMaxStorageCount(30), 999u);
  EXPECT_TRUE(BagSave_AddItem(&bag_, 330, 1));
  EXPECT_FALSE(BagSave_CheckAvailItemSpace(&bag_, 330, 1));
  EXPECT_FALSE(BagSave_AddItem(&bag_, 330, 1));
  EXPECT_TRUE(BagSave_AddItem(&bag_, 30, 1));
  // 1 + 998 reaches 999 exactly, which is still allowed; the next single item is not.
  EXPECT_TRUE(BagSave_AddItem(&bag_, 30, 998));
  EXPECT_FALSE(BagSave_AddItem(&bag_, 30, 1));
  EXPECT_EQ(BagSave_GetItemCountByID(&bag_, 30), 999u);
  // The limit is only tested for an item already held.
  EXPECT_TRUE(BagSave_AddItem(&bag_, 31, 1000));
  EXPECT_EQ(BagSave_GetItemCountByID(&bag_, 31), 1000u);
  EXPECT_EQ(bag_.general[0].id, 30);
  EXPECT_EQ(bag_.general[1].id, 31);
  EXPECT_EQ(bag_.tms[0].id, 330);
  // No item and items past the last are refused.
  EXPECT_FALSE(BagSave_AddItem(&bag_, 0, 1));
  EXPECT_FALSE(BagSave_AddItem(&bag_, 639, 1));
  EXPECT_EQ(bag_.general[2].id, 0);
  EXPECT_EQ(bag_.general[2].quantity, 0);
}

TEST_F(Bag, AFullPocketStillTakesMoreOfAHeldItem) {
  // Fills all 310 entries directly with items 26 to 335, without the pocket rules that AddItem
  // applies. Item 500 would need a new entry and is refused, while item 100 only raises its count
  // from 1 to 6.
  for (u16 i = 0; i < 310; i++) bag_.general[i] = BagItem{(u16)(26 + i), 1};
  EXPECT_FALSE(BagSave_AddItem(&bag_, 500, 1));
  EXPECT_TRUE(BagSave_AddItem(&bag_, 100, 5));
  EXPECT_EQ(BagSave_GetItemCountByID(&bag_, 100), 6u);
  EXPECT_EQ(BagSave_GetPocketItemCount(&bag_, 0), 310u);
}

TEST_F(Bag, RemovalShiftsTheLaterEntriesUp) {
  for (u16 id : {30, 31, 32, 33}) BagSave_AddItem(&bag_, id, 2);
  // Taking more than is held fails and takes nothing, not even the two that are there.
  EXPECT_FALSE(BagSave_SubItem(&bag_, 31, 3));
  EXPECT_EQ(BagSave_GetItemCountByID(&bag_, 31), 2u);
  // A count that reaches 0 gives up its entry, so the pocket never keeps a gap in the middle.
  EXPECT_TRUE(BagSave_SubItem(&bag_, 31, 2));
  EXPECT_EQ(bag_.general[0].id, 30);
  EXPECT_EQ(bag_.general[1].id, 32);
  EXPECT_EQ(bag_.general[2].id, 33);
  EXPECT_EQ(bag_.general[3].id, 0);
  // 6 is the answer for an item that is not held; 5 is the free space and 0 to 4 are the pockets.
  EXPECT_EQ(BagSave_GetExistingItemPocket(&bag_, 31), 6u);
  EXPECT_TRUE(BagSave_CheckAmount(&bag_, 33, 2));
  EXPECT_FALSE(BagSave_CheckAmount(&bag_, 33, 3));
  EXPECT_TRUE(BagSave_AddItemAsFirst(&bag_, 34, 1));
  EXPECT_EQ(bag_.general[0].id, 34);
  EXPECT_EQ(bag_.general[1].id, 30);
  EXPECT_EQ(bag_.general[3].id, 33);
}

// The free space has no entries of its own. A registration is a bit for the item, while the entry
// stays in its own pocket's array, so the counts must sort the entries by that bit.
TEST_F(Bag, FreeSpaceRegistrations) {
  BagSave_MoveBetweenFreeSpace(&bag_, 40, TRUE);  // not held: stays clear
  EXPECT_FALSE(BagSave_IsItemFreeSpaceBit(&bag_, 40));
  BagSave_AddItem(&bag_, 40, 1);
  BagSave_AddItem(&bag_, 41, 1);
  BagSave_AddItem(&bag_, 42, 1);
  BagSave_MoveBetweenFreeSpace(&bag_, 40, TRUE);
  EXPECT_TRUE(BagSave_IsItemInFreeSpace(&bag_, 40));
  EXPECT_EQ(BagSave_GetPocketItemCount(&bag_, 0), 2u);
  EXPECT_EQ(BagSave_GetPocketItemCount(&bag_, 5), 1u);
  // With TRUE the registered item is counted too: 41 and 42 plus 40.
  EXPECT_EQ(BagSave_GetPocketItemCountCore(&bag_, 0, TRUE), 3u);
  // The item moving mode sees the registered item as a gap at the end.
  std::vector<BagItem> buffer(310, BagItem{0, 0});
  BagSave_CopyPocket(&bag_, buffer.data(), 0, TRUE);
  EXPECT_EQ(buffer[0].id, 41);
  EXPECT_EQ(buffer[1].id, 42);
  EXPECT_EQ(buffer[2].id, 0);
  // The entry of 40 is still in the pocket, now behind the other two, even though the copy shows
  // an empty place there.
  EXPECT_EQ(bag_.general[2].id, 40);
  // Held no more: in neither count, but still the free space's.
  BagSave_SubItem(&bag_, 40, 1);
  EXPECT_EQ(BagSave_GetPocketItemCount(&bag_, 5), 0u);
  EXPECT_EQ(BagSave_GetPocketItemCount(&bag_, 0), 2u);
  // The bit outlives the item: 40 still belongs to the free space after its last one is gone.
  EXPECT_EQ(BagSave_GetActualItemPocket(&bag_, 40), 5u);
  // One byte for each item number from 0 to 638.
  u8 owned[639];
  BagSave_GetOwnedItemFlags(&bag_, owned);
  EXPECT_EQ(owned[41] + owned[42] + owned[40], 2);
}

// The switch puts 601 where 600 was, in the same entry of the key pocket, and carries the free
// space registration over.
TEST_F(Bag, SplicerSwitch) {
  BagSave_AddItem(&bag_, 430, 1);
  BagSave_AddItem(&bag_, 600, 1);
  BagSave_MoveBetweenFreeSpace(&bag_, 600, TRUE);
  BagSave_SwitchOwnedROVAvuzirod(&bag_, 0);
  EXPECT_EQ(BagSave_GetItemCountByID(&bag_, 600), 0u);
  EXPECT_EQ(BagSave_GetItemCountByID(&bag_, 601), 1u);
  EXPECT_TRUE(BagSave_IsItemFreeSpaceBit(&bag_, 601));
  EXPECT_EQ(bag_.key[0].id, 430);
  EXPECT_EQ(bag_.key[1].id, 601);
  // Without the splicer to switch the other one is kept.
  BagSave_SwitchOwnedROVAvuzirod(&bag_, 0);
  EXPECT_EQ(BagSave_GetItemCountByID(&bag_, 601), 1u);
}

TEST_F(Bag, CursorKeepsItsPlaces) {
  Heaps();
  BagCursor *c = BagCursor_Create(7);
  // Starting from 9 shows that the zeros come from the new cursor and not from the variables.
  u16 row = 9, scroll = 9;
  BagCursor_GetPocketPosition(c, 3, &row, &scroll);
  EXPECT_EQ(row + scroll, 0);
  BagCursor_SetPocketPosition(c, 3, 4, 7);
  BagCursor_GetPocketPosition(c, 3, &row, &scroll);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(scroll, 7);
  // Only the low byte of the pocket is kept: 0x102 reads back as 2.
  BagCursor_SetBattleLastItem(c, 12, 0x102);
  EXPECT_EQ(BagCursor_GetBattleLastPocket(c), 2);
  BagCursor_Free(c);
}

// ---------------------------------------------------------------- player location

class PlayerLocation : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    std::memset(&p_, 0xEE, sizeof p_);
    PlayerSave_Init(&p_);
  }
  PlayerSave p_;
};

// 0xFFFF in scriptSteps means that no counter is running. Incrementing then must leave it alone,
// as adding one would wrap to 0 and look like a started counter.
TEST_F(PlayerLocation, StepCounter) {
  EXPECT_EQ(p_.placeNameZone, 615);
  EXPECT_FALSE(PlayerSave_HasStepCounter(&p_));
  PlayerSave_IncrementStepCounter(&p_);
  EXPECT_EQ(p_.scriptSteps, 0xFFFF);
  EXPECT_EQ(PlayerSave_GetStepCounter(&p_), 0);
  PlayerSave_BeginStepCounter(&p_);
  PlayerSave_IncrementStepCounter(&p_);
  // Beginning again while a counter runs does not restart it, so the one step already counted
  // stays.
  PlayerSave_BeginStepCounter(&p_);
  EXPECT_EQ(PlayerSave_GetStepCounter(&p_), 1);
  // The counter stops at 9999 and therefore never climbs to the 0xFFFF that means none.
  p_.scriptSteps = 9999;
  PlayerSave_IncrementStepCounter(&p_);
  EXPECT_EQ(PlayerSave_GetStepCounter(&p_), 9999);
  PlayerSave_EndStepCounter(&p_);
  EXPECT_FALSE(PlayerSave_HasStepCounter(&p_));
}

TEST_F(PlayerLocation, RotationToDirection) {
  PlayerState s{};
  const struct {
    u16 rotation;
    u32 direction;
  } cases[] = {{0x2000, 0}, {0x2001, 2}, {0x5FFF, 2}, {0x6000, 1}, {0xA000, 1}, {0xA001, 3}, {0xE000, 0}, {0, 0}};
  for (const auto &c : cases) {
    PlayerState_SetRotation(&s, c.rotation);
    EXPECT_EQ(PlayerState_CalcDirection(&s), c.direction) << c.rotation;
  }
  // The way back gives the centre of the quarter: 0x4000 lies midway between 0x2001 and 0x5FFF.
  PlayerState_SetRotationByDir(&s, 2);
  EXPECT_EQ(PlayerState_GetRotation(&s), 0x4000);
}

TEST_F(PlayerLocation, FollowerValuesAndFieldStatusRoundTrip) {
  u8 follower[10] = {0, 0, 1, 2, 0x34, 0x80, 5, 0, 6, 0};
  PlayerSave_SaveFollowWk(&p_, (FieldFollowerCfg *)follower);
  u8 back[10] = {};
  PlayerSave_LoadFollowWk(&p_, (FieldFollowerCfg *)back);
  // The first two bytes are left out of the comparison; only the eight after them are expected to
  // come back.
  EXPECT_EQ(std::memcmp(back + 2, follower + 2, 8), 0);
  // Bytes 4 and 5, 0x34 and 0x80, read as one little-endian value.
  EXPECT_EQ(p_.follower4, 0x8034);
  // No follower work: nothing to copy.
  PlayerSave_SaveFollowWk(&p_, nullptr);
  PlayerSave_SaveSeason(&p_, 3);
  PlayerSave_SaveWeather(&p_, 9);
  EXPECT_EQ(PlayerSave_LoadSeason(&p_), 3);
  EXPECT_EQ(PlayerSave_LoadWeather(&p_), 9);
  // Init cleared the 0xEE fill here too, and the saves above did not spill into these bytes.
  for (u32 i = 0; i < 28; i++) EXPECT_EQ(p_.unused28[i], 0);
}

TEST_F(PlayerLocation, ActionPermissions) {
  u8 perms[32] = {};
  PlayerActionPerms_SetActionBlocked(perms, 11, 1);
  // Action 11 already uses the last byte of the array, so storing a 12 one byte later would write
  // past its end.
  PlayerActionPerms_SetActionBlocked(perms, 12, 1);  // no such action
  EXPECT_EQ(perms[31], 1);
  EXPECT_EQ(PlayerActionPerms_IsActionBlocked(perms, 11), 1);
  EXPECT_EQ(PlayerActionPerms_IsActionBlocked(perms, 12), 0);
}

// ---------------------------------------------------------------- options

TEST_F(M2Test, OptionsDefaultsAndFields) {
  u8 c[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  Config_Init(c);
  EXPECT_EQ(Config_GetTextSpeed(c), 1u);
  EXPECT_EQ(Config_GetSaveBeforeIR(c), 1u);
  EXPECT_EQ(getSoundFlags(c) + Config_GetBattleStyle(c) + Config_GetBattleScene(c) + Config_GetKanji(c) +
                Config_GetHaloxOn(c),
            0u);
  EXPECT_EQ(c[2] | c[3], 0);
  Config_SetSoundFlags(c, 2);
  // Only the low bits fit the field: 0x13 reads back as 3, and the sound flags set just before
  // must not pick up the rest.
  Config_SetTextSpeed(c, 0x13);
  EXPECT_EQ(Config_GetTextSpeed(c), 3u);
  EXPECT_EQ(getSoundFlags(c), 2u);
  // A one-bit field: 3 is cut to 1, and the save-before-IR option keeps its value.
  Config_SetHaloxOn(c, 3);
  EXPECT_EQ(Config_GetHaloxOn(c), 1u);
  EXPECT_EQ(Config_GetSaveBeforeIR(c), 1u);
  // Setting this option also changes the message data's default language, which lives outside the
  // record. Setting it back to 0 below restores that as well.
  Config_SetKanji(c, 1);
  EXPECT_EQ(QJL_MsgDataGetDefaultLangID(), 1);
  Config_SetKanji(c, 0);
  EXPECT_EQ(QJL_MsgDataGetDefaultLangID(), 0);
}

// ---------------------------------------------------------------- play time

TEST_F(M2Test, PlayTimeAddsAndStopsAtItsCap) {
  // In the first case 125 seconds are 2:05, so 0:59:00 becomes 1:01:05, carrying through minutes
  // into hours. At the top, 999:30:00 plus an hour would be 1000:30:00 and stops at 999:59:59
  // instead.
  const struct {
    u16 h;
    u8 m, s;
    u32 add;
    u16 wh;
    u8 wm, ws;
  } cases[] = {{0, 59, 0, 125, 1, 1, 5},       {999, 59, 58, 1, 999, 59, 59}, {999, 30, 0, 3600, 999, 59, 59},
               {999, 59, 59, 1, 999, 59, 59}, {5, 10, 20, 30, 5, 10, 50},   {998, 59, 59, 1, 999, 0, 0}};
  for (const auto &c : cases) {
    PlayTime t{c.h, c.m, c.s, 0x80000000u};
    updateGameTime(&t, c.add);
    EXPECT_EQ(t.hours, c.wh) << c.h << ":" << +c.m << ":" << +c.s << " + " << c.add;
    EXPECT_EQ(t.minutes, c.wm);
    EXPECT_EQ(t.seconds, c.ws);
  }
  PlayTime t{3, 4, 5, 0xFFFFFFFFu};
  PlayTime_Init(&t);
  EXPECT_EQ(t.hours + t.minutes + t.seconds, 0);
  EXPECT_EQ(t.lastSaved, 0xF8000000u);  // the stamp's top bits are not its own
  // The stamp packs its parts from the low end: 7 bits, then month in 4, day in 5, hour in 5 and
  // minute in 6. That makes 27 bits, and the remaining top five are the ones Init leaves set.
  PlayTime_SetLastSaved(&t, 0x12 | 7 << 7 | 21 << 11 | 13 << 16 | 45 << 21);
  EXPECT_EQ(PlayTime_GetLastSavedMonth(&t), 7u);
  EXPECT_EQ(PlayTime_GetLastSavedDay(&t), 21u);
  EXPECT_EQ(PlayTime_GetLastSavedHour(&t), 13u);
  EXPECT_EQ(PlayTime_GetLastSavedMinute(&t), 45u);
}

// The timer feeds whole seconds counted from its start; a disabled one
// feeds nothing.
// (The test program reads the clock by frames: about 59.8 frames a second.)
TEST_F(M2Test, GameTimerCarriesFractions) {
  (void)gBenchClock;
  u8 record[8] = {};
  GameData gd{};
  gd.playTime = record;
  u32 *count = (u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT);
  const u32 base = *count;
  // Sets the counter to a frame number measured from the start of the test, then runs one update.
  // The arguments are totals, not steps.
  auto at = [&](u32 frames) {
    __atomic_store_n(count, base + frames, __ATOMIC_RELEASE);
    GameSystemTimer_Update(&gd);
  };
  GameSystemTimer_Start();
  at(36);
  EXPECT_EQ(PlayTime_GetSeconds(record), 0u);
  // 78 frames are 1.30 seconds. The 42 frames since the last update are only 0.70, so the second
  // appears only if the earlier 0.60 was carried over.
  at(78);
  EXPECT_EQ(PlayTime_GetSeconds(record), 1u);
  at(150);
  EXPECT_EQ(PlayTime_GetSeconds(record), 2u);
  GameSystemTimer_Disable();
  at(6000);
  EXPECT_EQ(PlayTime_GetSeconds(record), 2u);
  // A restart counts from the current frame, 6000, and drops the old fraction. The 210 frames that
  // follow are 3.51 seconds and add 3; with the 0.51 left from before they would have added 4.
  GameSystemTimer_Start();
  at(6210);
  EXPECT_EQ(PlayTime_GetSeconds(record), 5u);
}

// ---------------------------------------------------------------- seasons and shortcuts

TEST_F(M2Test, SeasonsAndDayPeriods) {
  // Seasons run from 0 to 3 and wrap at both ends.
  EXPECT_EQ(Season_GetNext(3), 0u);
  EXPECT_EQ(Season_GetPrevious(0), 3u);
  // The kit's season s runs s hours late.
  EXPECT_EQ(GetDayPeriod(0, 4), 4u);
  EXPECT_EQ(GetDayPeriod(0, 5), 0u);
  // Season 2 runs two hours late, so its hour 6 matches hour 4 of season 0 and is still in period
  // 4.
  EXPECT_EQ(GetDayPeriod(2, 6), 4u);
  EXPECT_EQ(GetDayPeriod(3, 23), 3u);
  EXPECT_EQ(GetLightChangeHoursForSeasons(1, 2), 18u);
  GameData gd{};
  gd.season = 2;
  gd.seasonSync = 1;
  u8 current = 9, target = 9;
  // With no season change to show the call returns false, but it still fills both outputs with the
  // current season.
  EXPECT_FALSE(GameData_GetSeasons(&gd, &current, &target));
  EXPECT_EQ(current, 2);
  EXPECT_EQ(target, 2);
}

class Shortcuts : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    ShortcutSave_Init(list_);
  }
  // The first six entries, enough to compare the short lists at a glance.
  std::vector<u8> Slots() const { return std::vector<u8>(list_, list_ + 6); }
  u8 list_[36];
};

TEST_F(Shortcuts, RegisteringPacksTheList) {
  // 0xFF marks an empty entry, since 0 would be a valid id.
  for (u8 b : list_) ASSERT_EQ(b, 0xFF);
  for (u32 id : {3, 5, 9}) ShortcutSave_SetKeyItemRegistration(list_, id, TRUE);
  // Registering an id twice must not add a second entry.
  ShortcutSave_SetKeyItemRegistration(list_, 5, TRUE);
  EXPECT_EQ(Slots(), (std::vector<u8>{3, 5, 9, 0xFF, 0xFF, 0xFF}));
  ShortcutSave_SetKeyItemRegistration(list_, 3, FALSE);
  EXPECT_EQ(Slots(), (std::vector<u8>{5, 9, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(ShortcutSave_GetShortcutCount(list_), 2u);
  // A full list: removing slot 0 moves every later id forward.
  for (u32 i = 0; i < 34; i++) list_[i] = (u8)(10 + i);
  ShortcutSave_SetKeyItemRegistration(list_, 10, FALSE);
  EXPECT_EQ(list_[0], 11);
  EXPECT_EQ(list_[32], 43);
  EXPECT_EQ(list_[33], 0xFF);
  EXPECT_EQ(list_[34], 0xFF);
}

TEST_F(Shortcuts, ANewGameRegistersNothing) {
  StartWithCreatureData();
  // The backup system has to be set up before the save control is created on top of it.
  mainBackupSystemInit(0, nullptr, nullptr);
  SaveControl *save = SaveControl_Create(0);
  u8 *list = SaveControl_GetShortcutSave(save);
  EXPECT_EQ(list, (u8 *)SaveControl_GetBlockPtr(save, 32) + 92);
  EXPECT_EQ(ShortcutSave_GetShortcutCount(list), 0u);
  // A list left at zeros would claim id 0 as registered, so a new save has to fill it with 0xFF.
  EXPECT_FALSE(ShortcutSave_IsRegistered(list, 0));
  SaveControl_Free();
}

TEST_F(Shortcuts, MovingAnId) {
  for (u32 id = 1; id <= 6; id++) ShortcutSave_SetKeyItemRegistration(list_, id, TRUE);
  // The target index is counted before the id is taken out. Id 3 leaves slot 2 and goes in front
  // of slot 5, and as the ids between move up by one it ends in slot 4, which is the value
  // returned.
  EXPECT_EQ(ShortcutSave_MoveItemToIndex(list_, 3, 5), 4u);
  EXPECT_EQ(Slots(), (std::vector<u8>{1, 2, 4, 5, 3, 6}));
  EXPECT_EQ(ShortcutSave_MoveItemToIndex(list_, 6, 0), 0u);
  EXPECT_EQ(Slots(), (std::vector<u8>{6, 1, 2, 4, 5, 3}));
  // 0xFF asks for the end of the list: with six ids that is slot 5.
  EXPECT_EQ(ShortcutSave_MoveItemToIndex(list_, 1, 0xFF), 5u);
  ShortcutSave_SetKeyItemRegistration(list_, 7, TRUE);
  // Ids 7 and 8 are a pair; the switch replaces the registered one with the other.
  ShortcutSave_SwitchROVAvuzirod(list_, 7);
  EXPECT_TRUE(ShortcutSave_IsRegistered(list_, 8));
  EXPECT_FALSE(ShortcutSave_IsRegistered(list_, 7));
}

TEST_F(M2Test, ItemShortcutsShooterItemsAndRandomMatches) {
  // The shortcut id is the item number minus 425, up to 13 for item 438; the next item has none
  // and gives 255.
  EXPECT_EQ(ShortcutUtil_GetItemShortcut(426), 1u);
  EXPECT_EQ(ShortcutUtil_GetItemShortcut(438), 13u);
  EXPECT_EQ(ShortcutUtil_GetItemShortcut(439), 255u);
  EXPECT_EQ(ShooterItem_GetIndex(52), 2u);
  // Item 10 is not a shooter item: index 0 stands for none and its cost is 0.
  EXPECT_EQ(ShooterItem_GetIndex(10), 0u);
  EXPECT_EQ(ShooterItem_GetCost(52), 30u);
  EXPECT_EQ(ShooterItem_GetCost(10), 0u);
  // Shooter indices start at 1, so index n is tested in bit n - 1: 0x04 is bit 2 and enables index
  // 3, not 2.
  const u8 bits[6] = {0x04, 0, 0, 0, 0, 0};
  EXPECT_FALSE(ShooterItem_IsEnabled(bits, 2));
  EXPECT_TRUE(ShooterItem_IsEnabled(bits, 3));
  u8 record[66];
  RndMatchData_Init(record);
  // Values are held in 16 bits and clamped before storing. Cut off instead, 70000 would become
  // 4464.
  RndMatchData_SetParam(record, 10, 2, 70000);
  EXPECT_EQ(RndMatchData_GetParam(record, 10, 2), 0xFFFFu);
  // A full value stays at 0xFFFF; wrapping would turn it into 0.
  RndMatchData_IncParam(record, 10, 2);
  EXPECT_EQ(RndMatchData_GetParam(record, 10, 2), 0xFFFFu);
  // Negative values are stored as 0; cut to 16 bits, -5 would read as 65531.
  RndMatchData_SetParam(record, 0, 0, -5);
  EXPECT_EQ(RndMatchData_GetParam(record, 0, 0), 0u);
  RndMatchData_IncParam(record, 0, 0);
  EXPECT_EQ(RndMatchData_GetParam(record, 0, 0), 1u);
}

}  // namespace

// The event block's numbering (saved, temporary and local flags, the
// variables) and the system flags and variables over it: the tabled
// checks, the capped counters, the markers, the lottery number, the map
// music and the villa visitor.
#include <cstring>

#include "f/math_util.h"
#include "f/save_data.h"
#include "f/rtc.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_system_flags_test {

// Checks the event block from both sides: a case writes through the numbered or the named
// functions and reads back through the raw array, or the other way round. Every case starts from
// an erased save, and vars_ points into that save, so functions taking save_ and functions taking
// vars_ change the same block. Cases with random results replay the shared generator from the same
// seed to get the expected value. A copy of the block compared afterwards shows that a refused
// call wrote nothing.
class SystemFlags : public VoskelTest {
 protected:
  // The save is written before SaveData_Init, and vars_ is taken from the result. gAsserts is
  // zeroed last, so a case counts its own reports only.
  void SetUp() override {
    VoskelTest::SetUp();
    SetClock(10, 0);
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    vars_ = SaveData_GetVarsFlags(save_);
    gAsserts = 0;
  }
  // Reads the array directly, so that an error in the functions under test can't hide itself.
  // There is no bounds check: n must be a variable's number, as 16432, which is index 48.
  u16 Var(u32 n) { return vars_->vars[n - 0x4000]; }
  SaveData *save_ = nullptr;
  VarsFlags *vars_ = nullptr;
};

TEST_F(SystemFlags, FlagsAndVariablesLieWhereTheirNumbersSay) {
  const u8 *bytes = (const u8 *)vars_;
  // Number 0 stands for no flag: setting it reports nothing and it still reads as clear. The first
  // row below also shows that bit 0 of byte 576 stayed clear.
  VarsFlags_SetFlag(vars_, 0);
  EXPECT_FALSE(VarsFlags_CheckFlag(vars_, 0));
  // The 288 variables take 576 bytes and the flags follow, eight to a byte from the low bit up.
  // Flag 2911 is 363 * 8 + 7, so byte 576 + 363 = 939, bit 7.
  struct {
    u16 flag;
    u32 byte;
    u8 bit;
  } const kFlags[] = {{7, 576, 0x80}, {8, 577, 0x01}, {2911, 939, 0x80}};
  for (const auto &f : kFlags) {
    EXPECT_EQ(VarsFlags_SetFlag(vars_, f.flag), bytes + f.byte);
    // The whole byte is compared, so a neighbouring flag set by mistake fails too.
    EXPECT_EQ(bytes[f.byte], f.bit) << f.flag;
    EXPECT_TRUE(VarsFlags_CheckFlag(vars_, f.flag));
    VarsFlags_ClearFlag(vars_, f.flag);
    EXPECT_EQ(bytes[f.byte], 0) << f.flag;
  }
  // The last variable is index 287, at byte 574, right before the flags.
  EXPECT_EQ((const u8 *)VarsFlags_GetVarAddress(vars_, 0x411F), bytes + 574);
  EXPECT_EQ(gAsserts, 0u);
  // A temporary flag is held outside the block.
  VarsFlags before;
  std::memcpy(&before, vars_, sizeof before);
  // As a flag's number 0x4000 is the first temporary flag, though as a variable's number it is the
  // first variable. The temporary range ends at 0x403F.
  VarsFlags_SetFlag(vars_, 0x4000);
  VarsFlags_SetFlag(vars_, 0x403F);
  EXPECT_TRUE(VarsFlags_CheckFlag(vars_, 0x4000));
  EXPECT_TRUE(VarsFlags_CheckFlag(vars_, 0x403F));
  EXPECT_EQ(std::memcmp(vars_, &before, sizeof before), 0);
  // Numbers past each range are reported and reach nothing.
  EXPECT_EQ(VarsFlags_GetVarAddress(vars_, 0x4120), nullptr);
  EXPECT_EQ(VarsFlags_GetVarAddress(vars_, 0x3FFF), nullptr);
  EXPECT_EQ(VarsFlags_SetFlag(vars_, 2912), nullptr);
  EXPECT_EQ(VarsFlags_SetFlag(vars_, 0x4040), nullptr);
  EXPECT_FALSE(VarsFlags_CheckFlag(vars_, 0x3FFF));
  // One report for each of the five calls above, the check included.
  EXPECT_EQ(gAsserts, 5u);
  EXPECT_EQ(std::memcmp(vars_, &before, sizeof before), 0);
}

TEST_F(SystemFlags, TabledFlagsAndTheirBounds) {
  SystemFlag_SetContestMaster(vars_, 4);
  EXPECT_TRUE(VarsFlags_CheckFlag(vars_, 2412));
  EXPECT_TRUE(SystemFlag_CheckContestMaster(vars_, 4));
  VarsFlags before;
  std::memcpy(&before, vars_, sizeof before);
  // Index 5 is the first past the table. Setting and checking it are refused without a report,
  // unlike the Handle functions below.
  SystemFlag_SetContestMaster(vars_, 5);
  EXPECT_FALSE(SystemFlag_CheckContestMaster(vars_, 5));
  EXPECT_EQ(std::memcmp(vars_, &before, sizeof before), 0);
  // Levels 1 and 5 are flags 2431 and 2435. Setting both ends of the range and asking one step
  // beyond each shows a table shifted by one.
  VarsFlags_SetFlag(vars_, 2431);
  VarsFlags_SetFlag(vars_, 2435);
  EXPECT_FALSE(SystemFlag_CheckUnlockedRivalbellLevel(vars_, 0));
  EXPECT_TRUE(SystemFlag_CheckUnlockedRivalbellLevel(vars_, 1));
  EXPECT_TRUE(SystemFlag_CheckUnlockedRivalbellLevel(vars_, 5));
  EXPECT_FALSE(SystemFlag_CheckUnlockedRivalbellLevel(vars_, 6));
  EXPECT_EQ(gAsserts, 0u);
  // Handle: 0 clears, 1 sets, 2 reads; zone 68 is flag 2548.
  SystemFlag_HandleFirstArrivalToZone(vars_, 1, 68);
  EXPECT_TRUE(VarsFlags_CheckFlag(vars_, 2548));
  EXPECT_TRUE(SystemFlag_HandleFirstArrivalToZone(vars_, 2, 68));
  SystemFlag_HandleFirstArrivalToZone(vars_, 0, 68);
  EXPECT_FALSE(VarsFlags_CheckFlag(vars_, 2548));
  SystemFlag_HandleOwnsVillaFurniture(vars_, 1, 19);
  EXPECT_TRUE(VarsFlags_CheckFlag(vars_, 2474));
  SystemFlag_HandleStrengthActive(vars_, 1);
  EXPECT_TRUE(SystemFlag_HandleStrengthActive(vars_, 2));
  EXPECT_EQ(gAsserts, 0u);
  std::memcpy(&before, vars_, sizeof before);
  // Two indexes just past their tables and an operation that isn't 0, 1 or 2: each is reported
  // once and writes nothing.
  SystemFlag_HandleFirstArrivalToZone(vars_, 1, 69);
  SystemFlag_HandleOwnsVillaFurniture(vars_, 1, 20);
  SystemFlag_HandleStrengthActive(vars_, 3);
  EXPECT_EQ(std::memcmp(vars_, &before, sizeof before), 0);
  EXPECT_EQ(gAsserts, 3u);
  // The rivalbell's reset clears its flag and its step count.
  SystemFlag_SetRivalbellUsed(vars_);
  SystemVars_SetRivalbellStepCount(vars_, 40);
  SystemVars_ResetRivalbell(vars_);
  EXPECT_FALSE(SystemFlag_CheckRivalbellUsed(vars_));
  EXPECT_EQ(SystemVars_GetRivalbellStepCount(vars_), 0);
}

TEST_F(SystemFlags, StartersAndCountersAndRoamers) {
  // The three species form a ring, 387, 390, 393: the rival has the next one and the counterpart
  // the one after. With no starter stored (0) the answers are those for 393.
  struct {
    u16 player, rival, counterpart;
  } const kStarters[] = {{387, 390, 393}, {390, 393, 387}, {393, 387, 390}, {0, 387, 390}};
  for (const auto &s : kStarters) {
    SystemVars_SetPlayerStarter(vars_, s.player);
    EXPECT_EQ(Var(16432), s.player);
    EXPECT_EQ(SystemVars_GetRivalStarter(vars_), s.rival) << s.player;
    EXPECT_EQ(SystemVars_GetPlayerCounterpartStarter(vars_), s.counterpart) << s.player;
  }
  // Starts one below the cap: the first step reaches 10000 and the second must leave it there.
  vars_->vars[16442 - 0x4000] = 9999;
  SystemVars_IncrementBrelvossSquareStepCount(vars_);
  EXPECT_EQ(SystemVars_GetBrelvossSquareStepCount(vars_), 10000);
  SystemVars_IncrementBrelvossSquareStepCount(vars_);
  EXPECT_EQ(SystemVars_GetBrelvossSquareStepCount(vars_), 10000);
  SystemVars_IncrementDepartmentStoreBuyCount(vars_);
  EXPECT_EQ(SystemVars_GetDepartmentStoreBuyCount(vars_), 1);
  SystemVars_SetTotalTurnsForLastBattle(vars_, 12);
  // The stored count is one more than the turns passed in.
  EXPECT_EQ(Var(16461), 13);
  const struct {
    u32 species, var;
  } kRoamers[] = {{488, 16472}, {481, 16473}, {146, 16478}, {145, 16479}, {144, 16480}};
  for (const auto &r : kRoamers) {
    // Species + 1 differs from row to row, so a value written to another roamer's variable would
    // not match.
    SystemVars_SetRoamingSpeciesState(vars_, r.species, (u16)(r.species + 1));
    EXPECT_EQ(Var(r.var), r.species + 1) << r.species;
  }
  VarsFlags before;
  std::memcpy(&before, vars_, sizeof before);
  // A species without a variable is ignored, with no report.
  SystemVars_SetRoamingSpeciesState(vars_, 150, 9);
  EXPECT_EQ(std::memcmp(vars_, &before, sizeof before), 0);
  SystemVars_InitDailyRandomLevel(save_);
  // The level is drawn at random, so only its range is checked.
  EXPECT_GE(SystemVars_GetDailyRandomLevel(vars_), 2);
  EXPECT_LE(SystemVars_GetDailyRandomLevel(vars_), 99);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(SystemFlags, MarkersMatchTheROMsValuesOnly) {
  for (u32 n = 0; n < 4; n++) {
    // An untouched variable must not pass for a marker.
    EXPECT_FALSE(SystemVars_CheckDistributionEvent(vars_, n));
    SystemVars_SetDistributionEventMagic(vars_, n);
    EXPECT_EQ(Var(16451 + n), fkit::kDistributionMarkers[n]);
    EXPECT_TRUE(SystemVars_CheckDistributionEvent(vars_, n));
    SystemVars_SetHiddenLocationMagic(vars_, n);
    EXPECT_EQ(Var(16438 + n), fkit::kHiddenLocationMarkers[n]);
    EXPECT_TRUE(SystemVars_CheckHiddenLocation(vars_, n));
    SystemVars_ClearHiddenLocation(vars_, n);
    EXPECT_FALSE(SystemVars_CheckHiddenLocation(vars_, n));
  }
  // The comparison is exact: a value one off is no marker, though it isn't zero.
  vars_->vars[16451 - 0x4000] = (u16)(fkit::kDistributionMarkers[0] + 1);
  EXPECT_FALSE(SystemVars_CheckDistributionEvent(vars_, 0));
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_FALSE(SystemVars_SetDistributionEventMagic(vars_, 4));
  EXPECT_FALSE(SystemVars_CheckHiddenLocation(vars_, 4));
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(Var(16455), 0);  // the variable after the four markers
}

TEST_F(SystemFlags, TheLotteryNumberSpansTwoVariables) {
  vars_->vars[16444 - 0x4000] = 0x5678;
  vars_->vars[16445 - 0x4000] = 0x1234;
  EXPECT_EQ(SystemVars_GetKravrupenLotteryTrainerID(vars_), 0x12345678u);
  LCRNG_SetSeed(99);
  // The first draw is the low half and the second the high half. Declarators in one declaration
  // are evaluated from left to right, so this order holds.
  const u32 low = LCRNG_Next(), high = LCRNG_Next();
  LCRNG_SetSeed(99);
  SystemVars_RandomizeKravrupenLotteryTrainerID(vars_);
  EXPECT_EQ(SystemVars_GetKravrupenLotteryTrainerID(vars_), high << 16 | low);
  // Members of one group draw the same number on the same day.
  RecordMixedRNG_SetEntrySeed(SaveData_GetRecordMixedRNG(save_), 1, 0xABCD);
  SystemVars_SynchronizeKravrupenLotteryTrainerID(save_);
  const u32 r = ARNG_Next(0xABCD);
  // The result follows from the entry's seed alone, whatever the draws above left in the
  // generator. The arithmetic wraps at 32 bits.
  EXPECT_EQ(SystemVars_GetKravrupenLotteryTrainerID(vars_), r * 1103515245u + 12345u);
}

TEST_F(SystemFlags, MapsPlayTheirAlternativeMusicByFlagAndTimeOfDay) {
  // Rows with 0 are maps or flags without a match: 2439 counts on map 75 but not on 76, and 2438
  // on map 305 but not on 306. Map 497 has two flags set and must give the music of 2437.
  struct {
    u32 header;
    std::initializer_list<u16> flags;
    u16 day, night;
  } const kMusic[] = {
      {72, {2439}, 1013, 1042},   {75, {2439}, 1013, 1042},   {185, {2443}, 1001, 1001}, {201, {2440}, 1023, 1052},
      {251, {2453}, 1069, 1069},  {256, {2441}, 1006, 1035},  {305, {2437}, 1016, 1045}, {497, {2437, 2438}, 1016, 1045},
      {305, {2438}, 1067, 1067},  {306, {2438}, 0, 0},        {312, {2446}, 1070, 1070}, {314, {2436}, 1070, 1070},
      {316, {2436}, 1065, 1065},  {318, {2447}, 1070, 1070},  {399, {2442}, 1006, 1035}, {422, {2451}, 1098, 1098},
      {422, {2450}, 0, 0},        {76, {2439}, 0, 0},
  };
  // The time of day is the host clock's, read once.
  InitRTC();
  const bool night = IsNight();
  for (const auto &m : kMusic) {
    // Clears the flags of the row before. The second call below shows that the flags, not the map
    // alone, choose the music: without them the answer is 0.
    VarsFlags_Init(vars_);
    for (u16 f : m.flags) VarsFlags_SetFlag(vars_, f);
    EXPECT_EQ(SystemFlag_GetAltMusicForHeader(vars_, m.header), night ? m.night : m.day) << m.header;
    VarsFlags_Init(vars_);
    EXPECT_EQ(SystemFlag_GetAltMusicForHeader(vars_, m.header), 0) << m.header;
  }
}

TEST_F(SystemFlags, TheVillaVisitorDrawsByTheFurnitureOwned) {
  Location *where = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(save_));
  // Inside the villa's two maps nothing changes.
  where->mapId = 464;
  // A set flag and a stored visitor give the update something to change, so the unchanged block
  // means it did nothing.
  VarsFlags_SetFlag(vars_, 2475);
  vars_->vars[16462 - 0x4000] = 3;
  VarsFlags before;
  std::memcpy(&before, vars_, sizeof before);
  SystemVars_UpdateVillaVisitor(save_);
  EXPECT_EQ(std::memcmp(vars_, &before, sizeof before), 0);
  // Elsewhere, for 0, 8 and 12 pieces: the tier's chance and visitor count.
  where->mapId = 1;
  u32 visits = 0, none = 0;
  for (u32 tier = 0; tier < 3; tier++) {
    // 7 and 11 are the most pieces of the first two tiers and 12 is the fewest of the third, so a
    // moved limit shows.
    const u32 owned = tier == 0 ? 7 : tier == 1 ? 11 : 12;
    for (u32 seed = 0; seed < 16; seed++) {
      VarsFlags_Init(vars_);
      for (u32 i = 0; i < owned; i++) SystemFlag_HandleOwnsVillaFurniture(vars_, 1, i);
      VarsFlags_SetFlag(vars_, 2475);
      VarsFlags_SetFlag(vars_, 2476);
      LCRNG_SetSeed(seed * 7919 + tier);
      // Replays the draws in the order the update makes them: chance, visitor, then the number
      // below 5. The visitor is drawn only if one comes; a draw too many or too few would shift
      // the last one.
      const u32 r = LCRNG_Next() % 100;
      // The limit itself counts: a chance of c admits the draws 0 to c, so c + 1 of the 100.
      const bool comes = r <= fkit::kVillaChances[tier];
      const u32 visitor = comes ? LCRNG_Next() % fkit::kVillaVisitors[tier] : 255;
      const u32 draw = LCRNG_Next() % 5;
      (comes ? visits : none)++;
      // Back to the same seed, so that the update meets the numbers just predicted.
      LCRNG_SetSeed(seed * 7919 + tier);
      SystemVars_UpdateVillaVisitor(save_);
      EXPECT_FALSE(VarsFlags_CheckFlag(vars_, 2475));
      EXPECT_FALSE(VarsFlags_CheckFlag(vars_, 2476));
      EXPECT_EQ(Var(16462), visitor) << tier << " " << seed;
      EXPECT_EQ(Var(16474), draw) << tier << " " << seed;
    }
  }
  // Both outcomes must have come up among the 48 runs, or one branch would be untested.
  EXPECT_GT(visits, 0u);
  EXPECT_GT(none, 0u);
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_system_flags_test

// The story's flags and variables: where a flag's bit and a variable's
// word lie in block 4, the numbers that have no storage, the named
// accessors, the lottery id, the capped and never-repeating rules, and the
// music and goal values from the ROM's tables.
#include <cstring>

#include "e/friend_groups.h"
#include "e/math_util.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/vars_flags.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_vars_flags_test {

using etest::gAsserts;

class VarsFlagsTest : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    block_ = Save_VarsFlags_Get(save_);
    bytes_ = reinterpret_cast<u8 *>(block_);
    gAsserts = 0;
  }
  bool Bit(u32 flag) const { return bytes_[736 + flag / 8] >> (flag % 8) & 1; }
  u16 Word(u32 var) const { return (u16)(bytes_[2 * (var - 0x4000)] | bytes_[2 * (var - 0x4000) + 1] << 8); }
  bool Untouched() const {
    for (u32 i = 0; i < 1100; i++)
      if (bytes_[i]) return false;
    return true;
  }
  VarsFlags *block_ = nullptr;
  u8 *bytes_ = nullptr;
};

TEST_F(VarsFlagsTest, FlagsLieInTheirBitsAndNumbersWithoutStorageReadClear) {
  for (u16 flag : {1, 7, 8, 0x960, 2911}) {
    SetScriptFlag(block_, flag);
    EXPECT_TRUE(Bit(flag)) << flag;
    EXPECT_TRUE(CheckScriptFlag(block_, flag)) << flag;
    ClearScriptFlag(block_, flag);
    EXPECT_FALSE(Bit(flag)) << flag;
  }
  EXPECT_EQ(gAsserts, 0u);
  // Flag 0, flags past the block and the temporary ones never touch it.
  for (u16 flag : {0, 2912, 0x3FFF, 0x4040, 0x8000}) {
    SetScriptFlag(block_, flag);
    EXPECT_FALSE(CheckScriptFlag(block_, flag)) << flag;
  }
  EXPECT_EQ(gAsserts, 8u) << "the set and the test of every saved number past 2911";
  SetScriptFlag(block_, 0x4000);
  SetScriptFlag(block_, 0x403F);
  EXPECT_TRUE(CheckScriptFlag(block_, 0x4000));
  EXPECT_TRUE(CheckScriptFlag(block_, 0x403F));
  EXPECT_TRUE(Untouched()) << "temporary flags live outside the save";
}

TEST_F(VarsFlagsTest, FlagActionsAndTheBoundedAccessors) {
  EXPECT_FALSE(FlagAction(block_, FLAG_ACTION_SET, 0x962));
  EXPECT_TRUE(StrengthFlagAction(block_, FLAG_ACTION_CHECK));
  EXPECT_FALSE(FlagAction(block_, FLAG_ACTION_CLEAR, 0x962));
  EXPECT_FALSE(Bit(0x962));
  SetScriptFlag(block_, 0x10);
  EXPECT_FALSE(FlagAction(block_, 3, 0x10)) << "an unknown action tests nothing";
  EXPECT_EQ(gAsserts, 1u);

  // Out-of-range indexes reach no neighbouring flag.
  Save_VarsFlags_SetFlipriPuzzleFlag(block_, 3);
  EXPECT_TRUE(Bit(0x97A));
  Save_VarsFlags_SetFlipriPuzzleFlag(block_, 4);
  EXPECT_FALSE(Bit(0x97B));
  EXPECT_FALSE(Save_VarsFlags_CheckFlipriPuzzleFlag(block_, 4));
  SetScriptFlag(block_, 0x96E);
  EXPECT_FALSE(CheckFlag96BByIndex(block_, 3));
  SetScriptFlag(block_, 0x96D);
  EXPECT_TRUE(CheckFlag96BByIndex(block_, 2));
  EXPECT_FALSE(Save_VarsFlags_FlypointFlagAction(block_, FLAG_ACTION_SET, 38));
  EXPECT_FALSE(Bit(0x9B0 + 38));
  EXPECT_FALSE(Save_VarsFlags_FlypointFlagAction(block_, FLAG_ACTION_SET, 37));
  EXPECT_TRUE(Bit(0x9B0 + 37));
  SetScriptFlag(block_, 0x11F);
  EXPECT_FALSE(CheckGotMenuIconI(block_, 4));
  EXPECT_EQ(gAsserts, 3u) << "the fly destination and the menu icon";
  EXPECT_FALSE(EventFlagCheck_RematchGroup(block_, 0x4000)) << "a group past the saved flags";
}

TEST_F(VarsFlagsTest, NamedAccessorsReachTheirFlags) {
  const struct {
    void (*set)(VarsFlags *);
    void (*clear)(VarsFlags *);
    BOOL (*check)(VarsFlags *);
    u32 flag;
  } rows[] = {
      {SetFlag960, nullptr, CheckFlag960, 0x960},
      {Save_VarsFlags_SetHaveFollowerFlag, Save_VarsFlags_ClearHaveFollowerFlag, Save_VarsFlags_CheckHaveFollower, 0x961},
      {SetGameClearFlag, nullptr, CheckGameClearFlag, 0x964},
      {Save_VarsFlags_SetStepTakenFlag, Save_VarsFlags_ClearStepTakenFlag, Save_VarsFlags_CheckStepTakenFlag, 0x965},
      {SetFlag966, ClearFlag966, CheckFlag966, 0x966},
      {Save_VarsFlags_SetSafariSysFlag, Save_VarsFlags_ClearSafariSysFlag, Save_VarsFlags_CheckSafariSysFlag, 0x967},
      {Save_VarsFlags_SetKrafiamCostumeFlag, Save_VarsFlags_ClearKrafiamCostumeFlag,
       Save_VarsFlags_CheckKrafiamCostumeFlag, 0x969},
      {Save_VarsFlags_SetOskabelSysFlag, Save_VarsFlags_ClearOskabelSysFlag, Save_VarsFlags_CheckOskabelSysFlag, 0x971},
      {SysFlagFlashSet, SysFlagFlashClear, SysFlagFlashCheck, 0x973},
      {SysFlagDefogSet, SysFlagDefogClear, SysFlagDefogCheck, 0x974},
      {SetFlag99A, ClearFlag99A, CheckFlag99A, 0x99A},
  };
  for (const auto &r : rows) {
    r.set(block_);
    EXPECT_TRUE(Bit(r.flag)) << std::hex << r.flag;
    EXPECT_TRUE(r.check(block_)) << std::hex << r.flag;
    if (r.clear) {
      r.clear(block_);
      EXPECT_FALSE(Bit(r.flag)) << std::hex << r.flag;
    }
  }
  const struct {
    BOOL (*check)(VarsFlags *);
    u32 flag;
  } checks[] = {{CheckGotStarter, 0x6A},          {CheckGotVoskzuv, 0x6B},
                {CheckUnlockedVoskBallsInMarts, 0x9A}, {CheckGotVoskgear, 0x9C},
                {CheckKrafiamHideoutCleared, 0xCA}, {CheckBattledZomasav, 0xF9},
                {CheckFlag96A, 0x96A},             {CheckMetGrusna, 0x976},
                {CheckDisabledSkaevezeiWaterfall, 0x981}, {CheckFlag982, 0x982},
                {Save_VarsFlags_CheckBugContestFlag, 0x996}, {CheckFlag997, 0x997},
                {CheckSolvedLtBrannocGym, 0x9A6}};
  for (const auto &c : checks) {
    EXPECT_FALSE(c.check(block_)) << std::hex << c.flag;
    SetScriptFlag(block_, (u16)c.flag);
    EXPECT_TRUE(c.check(block_)) << std::hex << c.flag;
  }
  Save_VarsFlags_MomsSavingsFlagAction(block_, 5);
  EXPECT_TRUE(Bit(0x986));
  Save_VarsFlags_MomsSavingsFlagAction(block_, 0);
  EXPECT_FALSE(Save_VarsFlags_MomsSavingsFlagCheck(block_));
  ChangeFlag99D(block_, TRUE);
  EXPECT_TRUE(Bit(0x99D));
}

TEST_F(VarsFlagsTest, VariablesLieInTheirWordsAndNumbersPastTheBlockHaveNone) {
  EXPECT_TRUE(SetScriptVar(block_, 0x4000, 0x1234));
  EXPECT_TRUE(SetScriptVar(block_, 0x416F, 0xBEEF));
  EXPECT_EQ(Word(0x4000), 0x1234);
  EXPECT_EQ(Word(0x416F), 0xBEEF);
  EXPECT_EQ(GetScriptVar(block_, 0x416F), 0xBEEF);
  EXPECT_EQ(gAsserts, 0u);
  std::memset(bytes_, 0, 1100);
  for (u16 var : {0x3FFF, 0x4170, 0x8000, 0x8001}) {
    EXPECT_FALSE(SetScriptVar(block_, var, 7)) << std::hex << var;
    EXPECT_EQ(GetScriptVar(block_, var), 0) << std::hex << var;
  }
  EXPECT_TRUE(Untouched());
  EXPECT_GE(gAsserts, 4u);
}

TEST_F(VarsFlagsTest, LotteryIdHalvesAndItsDrawsFromTheGenerators) {
  Save_VarsFlags_SetLotoId(block_, 0x12345678);
  EXPECT_EQ(Word(0x403C), 0x5678);
  EXPECT_EQ(Word(0x403D), 0x1234);
  EXPECT_EQ(Save_VarsFlags_GetLotoId(block_), 0x12345678u);

  SetLCRNGSeed(99);
  const u32 low = LCRandom(), high = LCRandom();
  SetLCRNGSeed(99);
  Save_VarsFlags_RollLotoId(block_);
  EXPECT_EQ(Save_VarsFlags_GetLotoId(block_), high << 16 | low);

  FriendGroup *group = Save_FriendGroup_Get(save_);
  sub_0202C7C0(group, 1, 0xCAFE);
  const u32 seed = sub_0202C7DC(group);
  Save_LCRNGAdvanceLotoID(save_);
  EXPECT_EQ(Save_VarsFlags_GetLotoId(block_), seed * 1103515245u + 12345u);

  for (u32 s = 0; s < 50; s++) {
    SetLCRNGSeed(s);
    Save_VarsFlags_RollVar4041(save_);
    const u16 v = Save_VarsFlags_GetVar4041(block_);
    EXPECT_TRUE(v >= 2 && v <= 99) << v;
  }
}

TEST_F(VarsFlagsTest, CappedCounterPasswordSetAndSpeciesRules) {
  const struct {
    u16 from, to;
  } counts[] = {{0, 1}, {9999, 10000}, {10000, 10000}, {0xFFFF, 10000}};
  for (const auto &c : counts) {
    SetScriptVar(block_, 0x4042, c.from);
    Save_VarsFlags_IncrementVar4042(block_);
    EXPECT_EQ(Save_VarsFlags_GetVar4042(block_), c.to) << c.from;
  }

  // A seed whose first draw is set 29, with 29 stored: the next set, 0.
  u32 seed = 0;
  for (;; seed++) {
    SetLCRNGSeed(seed);
    if (LCRandom() % 30 == 29) break;
  }
  SetScriptVar(block_, 0x4033, 29);
  SetLCRNGSeed(seed);
  Save_VarsFlags_UpdateNodraesPasswordSet(block_);
  EXPECT_EQ(Save_VarsFlags_GetNodraesPasswordSet(block_), 0);
  SetScriptVar(block_, 0x4033, 3);
  SetLCRNGSeed(seed);
  Save_VarsFlags_UpdateNodraesPasswordSet(block_);
  EXPECT_EQ(Save_VarsFlags_GetNodraesPasswordSet(block_), 29);

  const struct {
    u16 starter, rival, friendSpecies;
  } species[] = {{387, 390, 393}, {390, 393, 387}, {393, 387, 390}, {0, 387, 390}};
  for (const auto &s : species) {
    Save_VarsFlags_SetStarter(block_, s.starter);
    EXPECT_EQ(GetOldRivalSpecies(block_), s.rival) << s.starter;
    EXPECT_EQ(GetOldFriendStarterSpecies(block_), s.friendSpecies) << s.starter;
  }
  for (u16 scene : {1, 2, 4, 5}) {
    SetScriptVar(block_, 0x4077, scene);
    EXPECT_EQ(Save_VarsFlags_IsInKrafiamTakeover(block_), scene >= 2 && scene <= 4) << scene;
  }
  VarsFlags_SetRoamerStatus(block_, 3, 9);
  EXPECT_EQ(Word(0x4048), 9);
  VarsFlags_SetRoamerStatus(block_, 4, 9);
  EXPECT_EQ(Word(0x4049), 0);
}

TEST_F(VarsFlagsTest, MusicAndGoalsComeFromTheRomTables) {
  const auto &row = ekit::kMusicOverrideRows[1];
  EXPECT_EQ(GetOverriddenMapMusic(block_, row[0]), 0);
  SetScriptFlag(block_, row[1]);
  EXPECT_EQ(GetOverriddenMapMusic(block_, row[0]), row[2]);
  SetScriptFlag(block_, ekit::kMusicOverrideRows[0][1]);
  EXPECT_EQ(GetOverriddenMapMusic(block_, row[0]), ekit::kMusicOverrideRows[0][2]) << "the first matching row";
  EXPECT_EQ(GetOverriddenMapMusic(block_, row[0] + 1), 0);

  VarsFlags_SetGoalReachedB(block_, 2);
  EXPECT_EQ(Word(0x4038), ekit::kGoalValuesB[2]);
  EXPECT_TRUE(VarsFlags_IsGoalReachedB(block_, 2));
  VarsFlags_ClearGoalB(block_, 2);
  EXPECT_FALSE(VarsFlags_IsGoalReachedB(block_, 2));
  VarsFlags_SetGoalReachedA(block_, 1);
  EXPECT_EQ(Word(0x4044), ekit::kGoalValuesA[1]);
  EXPECT_TRUE(VarsFlags_IsGoalReachedA(block_, 1));
  EXPECT_EQ(gAsserts, 0u);
  std::memset(bytes_, 0, 1100);
  VarsFlags_SetGoalReachedB(block_, 4);
  VarsFlags_SetGoalReachedA(block_, 2);
  EXPECT_EQ(VarsFlags_GetGoalValueB(4), 0);
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(gAsserts, 3u);
}

} // namespace e_vars_flags_test

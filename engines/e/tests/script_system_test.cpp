// The small questions and values a script asks for on the kit's continued
// game: the wallpaper passwords the kit writes for the player (and for
// others), chance rolls, the marker variables, the card's stars, the
// extra chunks, the save statistics window and the heap check.
#include <string>

#include "e/easy_chat.h"
#include "e/extra_chunks.h"
#include "e/field_clock.h"
#include "e/frontier_save.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/math_util.h"
#include "e/pc_storage.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/qjx_rtc.h"
#include "e/save_data.h"
#include "e/skuram_password.h"
#include "e/sys_info.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskzuv.h"
#include "romfix/epasswordfix.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_system_test {

constexpr u16 kA = 0x4080, kB = 0x4081;

class ScriptSystem : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kWallpaperArchive, ekit::kMessageArchive});
  }
  // The player's visible trainer id moved to the first one from `from` whose
  // passwords (prizes 0-11) all have places in the kit's bank.
  u16 TrainerWithAllPasswords(u16 from) {
    PlayerProfile *profile = Save_PlayerData_GetProfile(fs_->saveData);
    const std::vector<u16> bank = ekit::KitWallpaperBank();
    for (u32 check = from;; check = (check + 1) & 0xFFFF) {
      bool all = true;
      for (u8 prize = 0; prize < 12 && all; prize++) all = romfix::EPasswordWords(bank, (u16)check, prize).has_value();
      if (!all) continue;
      PlayerProfile_SetTrainerID(profile, (PlayerProfile_GetTrainerID(profile) & 0xFFFF0000u) | check);
      return (u16)check;
    }
  }
  VarsFlags *Flags() { return Save_VarsFlags_Get(fs_->saveData); }
  u16 TrainerCheck() { return PlayerProfile_GetTrainerID_VisibleHalf(Save_PlayerData_GetProfile(fs_->saveData)); }
  // The answer of password command `command` to the kit's password for
  // `check` and `prize`.
  u16 Ask(const char *command, u16 check, u8 prize) {
    const auto words = romfix::EPasswordWords(ekit::KitWallpaperBank(), check, prize);
    EXPECT_TRUE(words.has_value()) << "the kit's bank has no place for prize " << +prize;
    if (!words) return 0xBEEF;
    return AskWords(command, *words);
  }
  u16 AskWords(const char *command, const std::array<u16, 4> &w) {
    SetVar(kA, 0xBEEF);
    Run(Script().Cmd(command, {kA, w[0], w[1], w[2], w[3]}).Cmd("End"));
    return Var(kA);
  }
  u16 Ask1(const Script &s) {
    SetVar(kA, 0xBEEF);
    Run(Script(s).Cmd("End"));
    return Var(kA);
  }
};

// The first kind names wallpapers 0-7: the first time unlocked (wallpaper
// + 1), then 0; the second kind answers prizes 8-10 and leaves the storage
// alone. A password of the other kind, for another trainer, past prize 10
// or with a word outside the bank is no match (255).
TEST_F(ScriptSystem, WallpaperPasswordsOpenOnlyForTheirTrainerAndKind) {
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(fs_->saveData));
  const u16 me = TrainerWithAllPasswords(TrainerCheck());
  ASSERT_EQ(TrainerCheck(), me);
  for (u8 prize = 0; prize < 8; prize++) {
    ASSERT_FALSE(PCStorage_IsBonusWallpaperUnlocked(storage, prize));
    EXPECT_EQ(Ask("SkuramPasswordCheck1", me, prize), prize + 1) << +prize;
    EXPECT_TRUE(PCStorage_IsBonusWallpaperUnlocked(storage, prize));
  }
  EXPECT_EQ(Ask("SkuramPasswordCheck1", me, 3), 0) << "already unlocked";
  for (u8 prize : {8, 9, 10}) {
    EXPECT_EQ(Ask("SkuramPasswordCheck2", me, prize), prize);
    EXPECT_EQ(Ask("SkuramPasswordCheck1", me, prize), 255) << "bit 3 set: the second kind's";
  }
  EXPECT_EQ(Ask("SkuramPasswordCheck2", me, 2), 255) << "bit 3 clear: the first kind's";
  EXPECT_EQ(Ask("SkuramPasswordCheck2", me, 11), 255) << "past prize 10";
  EXPECT_EQ(Ask("SkuramPasswordCheck1", (u16)(me ^ 0x0100), 1), 255) << "another trainer's";
  const u16 other = TrainerWithAllPasswords((u16)(me + 1));
  TrainerWithAllPasswords(me);
  EXPECT_EQ(Ask("SkuramPasswordCheck2", other, 9), 255) << "another trainer's";
  auto words = *romfix::EPasswordWords(ekit::KitWallpaperBank(), me, 9);
  words[2] = 41;
  EXPECT_EQ(AskWords("SkuramPasswordCheck2", words), 255) << "a word not in the bank";
  EXPECT_EQ(etest::gAsserts, 0u);
}

// Equal words next to each other make a byte of 0, which decodes; and the
// rotation carries the last byte's low bit into the first.
TEST_F(ScriptSystem, PasswordBytesOfZeroAndTheRotationsCarry) {
  u8 b[3] = {0x00, 0x00, 0x01};
  RotateBytesRight(b, 3, 1);
  EXPECT_EQ(b[0], 0x80);
  EXPECT_EQ(b[2], 0x00);
  u8 c[2] = {0x12, 0x34};
  RotateBytesRight(c, 2, 16);
  EXPECT_EQ(c[0], 0x12);
  EXPECT_EQ(c[1], 0x34);
  // A trainer whose password repeats a word: some check value in the
  // first thousand gives one.
  const std::vector<u16> bank = ekit::KitWallpaperBank();
  bool seen = false;
  for (u32 check = 0; check < 4000 && !seen; check++) {
    const auto w = romfix::EPasswordWords(bank, (u16)check, 5);
    if (!w || ((*w)[1] != (*w)[0] && (*w)[2] != (*w)[1] && (*w)[3] != (*w)[2])) continue;
    seen = true;
    WallpaperPasswordBank *real = WallpaperPasswordBank_Create(HEAP_FIELD);
    EXPECT_EQ(DecodeSkuramPassword1(real, (u16)check, (*w)[0], (*w)[1], (*w)[2], (*w)[3]), 5);
    WallpaperPasswordBank_Delete(real);
  }
  EXPECT_TRUE(seen);
}

// 553 rolls 0-100 against its percent (past 100 counts as 100): percent 0
// wins only on a roll of 0; 537 draws 2-99.
TEST_F(ScriptSystem, ChanceRollsAndTheDrawnNumberStayInTheirRanges) {
  u32 zeroWins = 0;
  for (u32 seed = 0; seed < 40; seed++) {
    SetLCRNGSeed(seed);
    const bool roll0 = LCRandom() % 101 == 0;
    SetLCRNGSeed(seed);
    const u16 won = Ask1(Script().Cmd("553", {0, kA}));
    EXPECT_EQ(won, roll0 ? 1 : 0) << seed;
    zeroWins += won;
    SetLCRNGSeed(seed);
    EXPECT_EQ(Ask1(Script().Cmd("553", {100, kA})), 1);
    SetLCRNGSeed(seed);
    EXPECT_EQ(Ask1(Script().Cmd("553", {255, kA})), 1);
  }
  SetLCRNGSeed(0);
  for (u32 seed = 0; seed < 2000; seed++) {
    if ((u16)((seed * 1103515245u + 24691u) >> 16) % 101 != 0) continue;
    SetLCRNGSeed(seed);
    EXPECT_EQ(Ask1(Script().Cmd("553", {0, kA})), 1) << "a roll of 0 wins at percent 0";
    break;
  }
  for (u32 i = 0; i < 30; i++) {
    const u16 n = Ask1(Script().Cmd("537").Cmd("534", {kA}));
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 99);
    EXPECT_EQ(GetScriptVar(Flags(), VAR_UNK_4041), n);
  }
}

// The marker variables take their table's values (530) and 546 compares
// against them; 539, the flags, the edition, the weather and the kind of
// map.
TEST_F(ScriptSystem, MarkersFlagsAndSmallReadings) {
  Run(Script().Cmd("530", {2, 1}).Cmd("End"));
  EXPECT_EQ(GetScriptVar(Flags(), VAR_GOAL_B_FIRST + 2), VarsFlags_GetGoalValueB(2));
  EXPECT_TRUE(VarsFlags_IsGoalReachedB(Flags(), 2));
  Run(Script().Cmd("530", {2, 0}).Cmd("End"));
  EXPECT_EQ(GetScriptVar(Flags(), VAR_GOAL_B_FIRST + 2), 0);
  EXPECT_EQ(Ask1(Script().Cmd("546", {1, kA})), 0);
  VarsFlags_SetGoalReachedA(Flags(), 1);
  EXPECT_EQ(Ask1(Script().Cmd("546", {1, kA})), 1);

  SetScriptVar(Flags(), VAR_UNK_4042, 4);
  EXPECT_EQ(Ask1(Script().Cmd("539", {kA})), 0);
  SetScriptVar(Flags(), VAR_UNK_4042, 5);
  EXPECT_EQ(Ask1(Script().Cmd("539", {kA})), 1);

  Run(Script().Cmd("520").Cmd("814").Cmd("End"));
  EXPECT_TRUE(CheckScriptFlag(Flags(), FLAG_UNK_975));
  EXPECT_TRUE(CheckScriptFlag(Flags(), FLAG_UNK_99A));
  Run(Script().Cmd("521").Cmd("End"));
  EXPECT_FALSE(CheckScriptFlag(Flags(), FLAG_UNK_975));

  EXPECT_EQ(Ask1(Script().Cmd("GetGameVersion", {kA})), gGameVersion);
  RTC_Date today;
  QJX_RTC_CopyDate(&today);
  EXPECT_EQ(Ask1(Script().Cmd("GetWeekday", {kA})), today.week);
  EXPECT_EQ(Ask1(Script().Cmd("522", {kA})), Field_GetHour(fs_));
  EXPECT_EQ(Ask1(Script().Cmd("684", {kA})), LocalFieldData_GetWeatherType(Save_LocalFieldData_Get(fs_->saveData)));
  EXPECT_EQ(Ask1(Script().Cmd("840", {ekit::kVoskelCenterMap, kA})), 1);
  EXPECT_EQ(Ask1(Script().Cmd("840", {300, kA})), 2);
  EXPECT_EQ(Ask1(Script().Cmd("840", {ekit::kMapA, kA})), 0);
  gSystem.olderCartridgeKind = 3;
  EXPECT_EQ(Ask1(Script().Cmd("528", {kA})), 3);
  gSystem.olderCartridgeKind = 0;
  EXPECT_EQ(Ask1(Script().Cmd("667", {kA})), 0);
  etest::Press(PAD_BUTTON_B);
  EXPECT_EQ(Ask1(Script().Cmd("667", {kA})), 1);
  etest::Press(0);
  EXPECT_EQ(Ask1(Script().Cmd("691", {kA})), 1) << "no plaza visit yet";
  fs_->plazaTimestamp = QJX_RTC_DateTimeToSec() - 60;
  EXPECT_EQ(Ask1(Script().Cmd("691", {kA})), 0);
  fs_->plazaTimestamp -= 60;
  EXPECT_EQ(Ask1(Script().Cmd("691", {kA})), 1);
  Run(Script().Cmd("573").Cmd("DebugWatch", {kA}).Cmd("End"));
  EXPECT_EQ(Save_SysInfo_GetMysteryGiftActive(Save_SysInfo_Get(fs_->saveData)), 1u);
  EXPECT_EQ(etest::gAsserts, 0u);
}

// Today is the player's birthday only when both month and day match.
TEST_F(ScriptSystem, TheBirthdayMatchesMonthAndDay) {
  SysInfo *info = Save_SysInfo_Get(fs_->saveData);
  RTC_Date today;
  QJX_RTC_CopyDate(&today);
  info->birthMonth = (u8)today.month, info->birthDay = (u8)today.day;
  EXPECT_EQ(Ask1(Script().Cmd("543", {kA})), 1);
  info->birthDay = (u8)(today.day % 28 + 1);
  EXPECT_EQ(Ask1(Script().Cmd("543", {kA})), 0);
  info->birthDay = (u8)today.day, info->birthMonth = (u8)(today.month % 12 + 1);
  EXPECT_EQ(Ask1(Script().Cmd("543", {kA})), 0);
}

// One star each for the clear, the complete national index, any of five
// records at 100 (two records count once) and two flags.
TEST_F(ScriptSystem, TheCardsStarsCountEachAchievementOnce) {
  FrontierSave *frontier = Save_Frontier_GetStatic(fs_->saveData);
  for (u32 id = 0; id <= 8; id++) sub_02031108(frontier, id, FRONTIER_NO_FRIEND, 0);
  for (u16 flag : {241, 388, (int)FLAG_GAME_CLEAR}) ClearScriptFlag(Flags(), flag);
  const u16 index = Voskzuv_NationalZuvIsComplete(Save_Voskzuv_Get(fs_->saveData)) ? 1 : 0;
  EXPECT_EQ(Ask1(Script().Cmd("GetTrcardStars", {kA})), index);
  sub_02031108(frontier, 4, FRONTIER_NO_FRIEND, 99);
  sub_02031108(frontier, 1, FRONTIER_NO_FRIEND, 500);
  EXPECT_EQ(Ask1(Script().Cmd("GetTrcardStars", {kA})), index) << "99, and a record that doesn't count";
  sub_02031108(frontier, 4, FRONTIER_NO_FRIEND, 100);
  sub_02031108(frontier, 8, FRONTIER_NO_FRIEND, 300);
  EXPECT_EQ(Ask1(Script().Cmd("GetTrcardStars", {kA})), index + 1);
  SetScriptFlag(Flags(), 241);
  SetScriptFlag(Flags(), 388);
  SetScriptFlag(Flags(), FLAG_GAME_CLEAR);
  EXPECT_EQ(Ask1(Script().Cmd("GetTrcardStars", {kA})), index + 4);
}

// 642 reports the extra chunks, 641 makes them; the empty places in the
// boxes are counted.
TEST_F(ScriptSystem, ExtraChunksAndEmptyBoxPlaces) {
  const bool had = Save_CheckExtraChunksExist(fs_->saveData);
  EXPECT_EQ(Ask1(Script().Cmd("642", {kA})), had ? 1 : 0);
  Run(Script().Cmd("SaveWipeExtraChunks").Cmd("End"));
  EXPECT_EQ(Ask1(Script().Cmd("642", {kA})), 1);
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(fs_->saveData));
  EXPECT_EQ(Ask1(Script().Cmd("CountPCEmptySpace", {kA})), PCStorage_CountEmptySpotsInAllBoxes(storage));
}

// The save statistics window is made on show and freed on hide (heap 4
// comes back whole); a second show keeps the first window, a hide without
// one does nothing.
TEST_F(ScriptSystem, TheSaveStatisticsWindowIsMadeAndFreed) {
  const u32 free4 = HeapExp_FndGetTotalFreeSize(4);
  Start(Script().Cmd("ShowSaveStats").Cmd("WaitButton").Cmd("HideSaveStats").Cmd("HideSaveStats").Cmd("End"));
  for (u32 i = 0; i < 10; i++) MainLoopPass();
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(4), free4) << "the window is up";
  etest::PassPressingA();
  ASSERT_TRUE(UntilIdle(100));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);
  testing::internal::CaptureStderr();
  Run(Script().Cmd("ShowSaveStats").Cmd("ShowSaveStats").Cmd("HideSaveStats").Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("command 593 shows the save statistics twice"), std::string::npos) << err;
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);
}

// 682 records the free sizes, then asserts when heap 11 or 32 lost some
// between the two calls.
TEST_F(ScriptSystem, TheHeapCheckAssertsOnALoss) {
  Run(Script().Cmd("682", {0}).Cmd("682", {1}).Cmd("End"));
  EXPECT_EQ(etest::gAsserts, 0u);
  Run(Script().Cmd("682", {0}).Cmd("End"));
  void *lost = Heap_Alloc(HEAP_FIELD, 64);
  Run(Script().Cmd("682", {1}).Cmd("End"));
  EXPECT_EQ(etest::gAsserts, 1u);
  Heap_Free(lost);
}

} // namespace e_script_system_test

// The game clear: the clear's flags, time and warps, the save with its hall
// of fame entry, the credits and the reset that ends it.
#include "continued_field.h"
#include "e_test.h"
#include "script_commands.h"

#include <string>

#include "e/blackout.h"
#include "e/extra_chunks.h"
#include "e/field_task.h"
#include "e/game_stats.h"
#include "e/hall_of_fame.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/player_data.h"
#include "e/services.h"
#include "e/sys_info.h"
#include "e/vars_flags.h"

using namespace QZ_NS;

namespace etest {
// A system reset the game asked for (the wrap in field_system_test.cpp).
struct Reset {
  int parameter;
  std::string from;
};
} // namespace etest

namespace e_game_clear_test {

u16 sSkip;
BOOL Task_Clear(TaskManager *task) {
  u32 *state = TaskManager_GetStatePtr(task);
  if ((*state)++ != 0) return TRUE;
  CallTask_GameClear(task, sSkip);
  return FALSE;
}

class GameClear : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    save_ = fs_->saveData;
    flags_ = Save_VarsFlags_Get(save_);
    stats_ = Save_GameStats_Get(save_);
    GameStats_SetCapped(stats_, 74, 0);
  }
  // The clear run to its reset; the reset's caller, empty when none came.
  std::string Clear(u16 skip) {
    sSkip = skip;
    etest::gSaveWrites = 0;
    EXPECT_NE(FieldSystem_CreateTask(fs_, Task_Clear, nullptr), nullptr);
    try {
      for (u32 i = 0; i < 600; i++) MainLoopPass();
    } catch (const etest::Reset &r) {
      EXPECT_EQ(r.parameter, 0);
      return r.from;
    }
    return "";
  }
  u32 HallOfFameTotal() {
    u32 status = 0;
    void *record = LoadHallOfFame(save_, HEAP_FIELD, &status);
    if (!record) return 0;
    const u32 total = static_cast<HallOfFame *>(record)->total;
    Heap_Free(record);
    return total;
  }
  SaveData *save_ = nullptr;
  VarsFlags *flags_ = nullptr;
  GameStats *stats_ = nullptr;
};

TEST_F(GameClear, TheFirstClearStampsItsTimeSavesItsEntryAndResets) {
  SysInfo_RTC *rtc = Save_SysInfo_RTC_Get(save_);
  rtc->clearSeconds = 0;
  ASSERT_FALSE(CheckGameClearFlag(flags_));
  const u32 entries = HallOfFameTotal();
  EXPECT_EQ(Clear(0), "Task_GameClear");
  EXPECT_TRUE(CheckGameClearFlag(flags_) && CheckFlag966(flags_));
  EXPECT_TRUE(PlayerProfile_GetGameClearFlag(Save_PlayerData_GetProfile(save_)));
  EXPECT_NE((s64)rtc->clearSeconds, 0) << "the clear's time";  // a packed field: read by value
  LocalFieldData *local = Save_LocalFieldData_Get(save_);
  EXPECT_EQ(LocalFieldData_GetDynamicWarp(local)->mapId, sLocation_PlayerRoom.mapId);
  EXPECT_EQ(LocalFieldData_GetSpecialSpawnWarpPtr(local)->mapId, sLocation_OutsidePlayerHome.mapId);
  EXPECT_EQ(GameStats_GetCapped(stats_, 74), 1u);
  EXPECT_GT(etest::gSaveWrites, 0) << "saved";
  EXPECT_EQ(HallOfFameTotal(), 1u) << "a first clear starts the hall of fame afresh: " << entries;
}

TEST_F(GameClear, ASecondClearKeepsTheFirstTimeAndAddsToTheHallOfFame) {
  SetGameClearFlag(flags_);
  SysInfo_RTC *rtc = Save_SysInfo_RTC_Get(save_);
  rtc->clearSeconds = 12345;
  const u32 total = HallOfFameTotal();
  ASSERT_GT(total, 0u) << "the kit's hall of fame loads";
  EXPECT_EQ(Clear(0), "Task_GameClear");
  EXPECT_EQ((s64)rtc->clearSeconds, 12345);
  EXPECT_EQ(HallOfFameTotal(), total + 1);
}

TEST_F(GameClear, SkippingTheHallOfFameStillSavesAndShowsTheCredits) {
  const u32 total = HallOfFameTotal();
  EXPECT_EQ(Clear(1), "Task_GameClear");
  EXPECT_EQ(GameStats_GetCapped(stats_, 74), 0u);
  EXPECT_GT(etest::gSaveWrites, 0);
  EXPECT_EQ(HallOfFameTotal(), total);
}

// A new game played over an earlier player's file: no save, no entry; the
// credits and the reset still come.
TEST_F(GameClear, ANewGameOverAnotherPlayersFileSavesNothing) {
  save_->isNewGame = 1, save_->saveFileExists = 1;
  const u32 total = HallOfFameTotal();
  EXPECT_EQ(Clear(0), "Task_GameClear");
  EXPECT_EQ(etest::gSaveWrites, 0);
  EXPECT_EQ(HallOfFameTotal(), total);
}

} // namespace e_game_clear_test

namespace e_game_clear_test {

// The credits command: its halfword is the clear's skip of the hall of
// fame.
class ScriptGameClear : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
  }
};

TEST_F(ScriptGameClear, TheCreditsCommandRunsTheClearWithItsSkip) {
  GameStats *stats = Save_GameStats_Get(fs_->saveData);
  GameStats_SetCapped(stats, 74, 0);
  etest::gSaveWrites = 0;
  ASSERT_NO_FATAL_FAILURE(Start(ekit::Script().Cmd("HOFCredits", {1}).Cmd("End")));
  std::string from;
  try {
    for (u32 i = 0; i < 600; i++) MainLoopPass();
  } catch (const etest::Reset &r) {
    from = r.from;
  }
  EXPECT_EQ(from, "Task_GameClear");
  EXPECT_EQ(GameStats_GetCapped(stats, 74), 0u) << "the hall of fame was skipped";
  EXPECT_GT(etest::gSaveWrites, 0);
}

} // namespace e_game_clear_test

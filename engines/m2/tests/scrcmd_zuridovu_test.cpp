// The film studio's plug-in commands over the studio save, the download
// slots and the kit's look-up and reward tables.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "plugin_script_fix.h"
#include "scrcmd_fix.h"
#include "m2/event_work.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/scr_plugin.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/zuridovu.h"
#include "m2/zuridovu_save.h"

using namespace QZ_NS;

namespace {
// The films' values by (film, kind), as a case sets them; outside these
// cases the real files answer.
std::map<std::pair<u32, u32>, u32> gMovieFields;
bool gFakeMovieFields = false;
}  // namespace

extern "C" u32 __real__ZN3kav22Zuridovu_GetMovieFieldEjj(u32 film, u32 kind);
extern "C" u32 __wrap__ZN3kav22Zuridovu_GetMovieFieldEjj(u32 film, u32 kind) {
  if (!gFakeMovieFields) return __real__ZN3kav22Zuridovu_GetMovieFieldEjj(film, kind);
  auto it = gMovieFields.find({film, kind});
  return it == gMovieFields.end() ? 0 : it->second;
}

namespace {

class ZuridovuCommands : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
    gMovieFields.clear();
    gFakeMovieFields = true;
    save_ = ZuridovuSave_Get(gd_);
  }
  void TearDown() override {
    gFakeMovieFields = false;
    if (void *sys = *GameData_GetZuridovuSystemPtr(gd_)) ZuridovuSystem_Free((ZuridovuSystem *)sys);
    *GameData_GetZuridovuSystemPtr(gd_) = nullptr;
    EndScriptRun();
    M2Test::TearDown();
  }
  // Writes a film into a download slot with its film number and values 1
  // and 9.
  void Download(u32 slot, u32 film, u32 value1, u8 value9) {
    u8 *m = (u8 *)getZuridovuBlock();
    std::memset(m, 0, ZURIDOVU_BUFFER_SIZE);
    std::memcpy(m + 52, &film, 4);
    std::memcpy(m + 56, &value1, 4);
    m[1187] = value9;
    m[100] = 1;  // never blank
    u32 step = 0, r = 0;
    for (int i = 0; i < 2000 && (i == 0 || (r != 2 && r != 3)); i++) r = Zuridovu_SaveDownloadedMovie(gd_, 0, slot, &step);
    ASSERT_EQ(r, 2u);
  }
  u16 Var(u32 n) { return *ScriptWork_GetLocalWork(work_, 0x8000 + n); }
  void SetVar(u32 n, u16 v) { *ScriptWork_GetLocalWork(work_, 0x8000 + n) = v; }
  ZuridovuSave *save_ = nullptr;
};

TEST_F(ZuridovuCommands, FlagsAndCounts) {
  Run(Scrcmd_Zuridovu_SetMovieFlag, {2, 5});
  Run(Scrcmd_Zuridovu_GetMovieFlag, {2, 5, 0x8000});
  EXPECT_EQ(Var(0), 1);
  Run(Scrcmd_Zuridovu_GetMovieFlag, {2, 6, 0x8000});
  EXPECT_EQ(Var(0), 0);
  Run(Scrcmd_Zuridovu_CountMovieFlags, {2, 0x8001});
  EXPECT_EQ(Var(1), 1);
  // All 40, then 39 of them.
  for (u32 n = 0; n < 39; n++) ZuridovuSave_SetFlag(save_, 2, n);
  Run(Scrcmd_Zuridovu_AreAllMoviesFlagged, {0x8002});
  EXPECT_EQ(Var(2), 0);
  ZuridovuSave_SetFlag(save_, 2, 39);
  Run(Scrcmd_Zuridovu_AreAllMoviesFlagged, {0x8002});
  EXPECT_EQ(Var(2), 1);

  Run(Scrcmd_Zuridovu_GetSlotFlag, {3, 0x8003});
  EXPECT_EQ(Var(3), 0);
  Run(Scrcmd_Zuridovu_SetSlotFlag, {3});
  Run(Scrcmd_Zuridovu_GetSlotFlag, {3, 0x8003});
  EXPECT_EQ(Var(3), 1);
}

// Kinds by unlock rule (the kit's films 1-7 have rules 1-7); a film is
// reported once, and the kind is left alone otherwise.
TEST_F(ZuridovuCommands, NewUnlocksReportOnce) {
  static const struct {
    u16 film, kind;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {6, 5}, {7, 6}};
  for (auto c : cases) {
    ZuridovuSave_SetFlag(save_, 0, c.film);
    SetVar(0, 77);
    Run(Scrcmd_Zuridovu_GetNewUnlockKind, {c.film, 0x8000, 0x8001});
    EXPECT_EQ(Var(0), c.kind) << c.film;
    EXPECT_EQ(Var(1), 1) << c.film;
    EXPECT_TRUE(ZuridovuSave_CheckFlag(save_, 3, c.film));
    SetVar(0, 77);
    Run(Scrcmd_Zuridovu_GetNewUnlockKind, {c.film, 0x8000, 0x8001});
    EXPECT_EQ(Var(0), 77) << c.film;
    EXPECT_EQ(Var(1), 0) << c.film;
  }
  Run(Scrcmd_Zuridovu_GetNewUnlockKind, {9, 0x8000, 0x8001});  // still locked
  EXPECT_EQ(Var(1), 0);
  EXPECT_FALSE(ZuridovuSave_CheckFlag(save_, 3, 9));
}

// Word slot 1 gets line 3 + 42 of the studio's file (the kit's "M<i>").
TEST_F(ZuridovuCommands, MessageWordFromTheStudiosFile) {
  Run(Scrcmd_Zuridovu_SetMessageWord, {0x0301, 0x0000});  // u8 slot 1, n 3
  const QJL_StrBuf *alt = ScriptWork_GetAltStrBuf(work_);
  std::string text;
  for (u32 i = 0; i < alt->length; i++) text += (char)alt->chars[i];
  EXPECT_EQ(text, "M45");
}

TEST_F(ZuridovuCommands, LevelBitOldThenSet) {
  save_->levelPoints = 45;  // level 2
  Run(Scrcmd_Zuridovu_TestAndSetLevelBit, {0x8000});
  EXPECT_EQ(Var(0), 0);
  Run(Scrcmd_Zuridovu_TestAndSetLevelBit, {0x8000});
  EXPECT_EQ(Var(0), 1);
  EXPECT_EQ(ZuridovuSave_GetLevelBit(save_, 2), 1u);
  EXPECT_EQ(ZuridovuSave_GetLevelBit(save_, 3), 0u);
}

TEST_F(ZuridovuCommands, DownloadSlots) {
  // Empty slots: nothing counts, nothing read.
  for (u16 v = 0; v < 3; v++) SetVar(v, 9);
  Run(Scrcmd_Zuridovu_CheckDownloadedMovie, {2, 0x8000});
  Run(Scrcmd_Zuridovu_GetDownloadedMovieResult, {2, 0x8001});
  Run(Scrcmd_Zuridovu_CountDownloadedMovies, {0x8002});
  EXPECT_EQ(Var(0), 0);
  EXPECT_EQ(Var(1), 0);
  EXPECT_EQ(Var(2), 0);

  Download(2, 12, 2, 7);
  Download(5, 13, 5, 0);
  Run(Scrcmd_Zuridovu_CheckDownloadedMovie, {2, 0x8000});
  Run(Scrcmd_Zuridovu_CountDownloadedMovies, {0x8002});
  EXPECT_EQ(Var(0), 1);
  EXPECT_EQ(Var(2), 2);
  Run(Scrcmd_Zuridovu_GetDownloadedMovieResult, {2, 0x8001});
  EXPECT_EQ(Var(1), 2);
  Run(Scrcmd_Zuridovu_GetDownloadedMovieResult, {5, 0x8001});  // value 5 is no result
  EXPECT_EQ(Var(1), 0);
  Run(Scrcmd_Zuridovu_GetDownloadedMovieValue, {2, 0x8003});
  EXPECT_EQ(Var(3), 7);
}

// Kit: columns (row + column) % 4, values 1000 / 2000 + 10 row + column,
// reward rows i % 5 with 7 and 21 none.
TEST_F(ZuridovuCommands, DownloadedMovieRewards) {
  Download(1, 20, 1, 0);
  static const struct {
    u32 value3;
    u16 index, a, b;
  } cases[] = {
      {4, 2, 1022, 2022},  // row 1, column 2, reward row 2
      {8, 13, 1030, 2030}, // row 3, column (3 + 1) % 4 = 0, reward row 3
      {4, 7, 0, 0},        // a reward row of none
      {4, 22, 0, 0},       // past the rows
      {1, 2, 0, 0},        // value 3 below 2: no column row
      {10, 2, 0, 0},       // past the column rows
  };
  for (auto c : cases) {
    gMovieFields[{20, 3}] = c.value3;
    SetVar(0, 9);
    SetVar(1, 9);
    Run(Scrcmd_Zuridovu_GetDownloadedMovieReward, {1, c.index, 0x8000, 0x8001});
    EXPECT_EQ(Var(0), c.a) << c.value3 << " " << c.index;
    EXPECT_EQ(Var(1), c.b) << c.value3 << " " << c.index;
  }
}

TEST_F(ZuridovuCommands, CastValuesByGender) {
  gMovieFields[{9, 0}] = 3;
  gMovieFields[{9, 1}] = 12;
  gMovieFields[{9, 2}] = 99;  // no such key
  PlayerInfo *me = GetGameDataPlayerInfo(gd_);
  setTrainerGender(me, 0);
  Run(Scrcmd_Zuridovu_GetMovieCastValue, {9, 0x8000, 0x8001});
  EXPECT_EQ(Var(0), 102);
  EXPECT_EQ(Var(1), 503);
  setTrainerGender(me, 1);
  gMovieFields[{9, 0}] = 7;  // past the five entries: entry 0
  Run(Scrcmd_Zuridovu_GetMovieCastValue, {9, 0x8000, 0x8001});
  EXPECT_EQ(Var(0), 11);
  EXPECT_EQ(Var(1), 500);
  Run(Scrcmd_Zuridovu_GetMovieValue, {9, 0x8002});
  EXPECT_EQ(Var(2), 7);
}

TEST_F(ZuridovuCommands, SystemLifeAndResultVariable) {
  // Without a system the events cannot report: the result reads 0.
  SetVar(0, 9);
  EXPECT_EQ(Run(Scrcmd_Zuridovu_Film, {1, 4, 0x8000}), SCRCMD_CONTINUE);
  EXPECT_EQ(Var(0), 0);

  // Create unlocks what the save allows: the kit's film 2 follows flag 2400.
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2400);
  Run(Scrcmd_Zuridovu_Create);
  auto *sys = (ZuridovuSystem *)*GameData_GetZuridovuSystemPtr(gd_);
  ASSERT_NE(sys, nullptr);
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 2));
  EXPECT_FALSE(ZuridovuSave_IsMovieUnlocked(save_, 1));
  Run(Scrcmd_Zuridovu_Create);  // a second keeps the first
  EXPECT_EQ(*GameData_GetZuridovuSystemPtr(gd_), sys);

  EXPECT_EQ(Run(Scrcmd_Zuridovu_Film, {1, 4, 0x8000}), SCRCMD_WAIT);
  EXPECT_EQ(ZuridovuSystem_GetResultVar(sys), ScriptWork_GetLocalWork(work_, 0x8000));
  EXPECT_EQ(Run(Scrcmd_Zuridovu_WatchBlock), SCRCMD_WAIT);
  EXPECT_EQ(ZuridovuSystem_GetResultVar(sys), nullptr);
  EXPECT_EQ(Run(Scrcmd_Zuridovu_SetUsePlayerCast, {1}), SCRCMD_WAIT);
  EXPECT_TRUE(ZuridovuSystem_GetUsePlayerCast(sys));

  Run(Scrcmd_Zuridovu_Free);
  EXPECT_EQ(*GameData_GetZuridovuSystemPtr(gd_), nullptr);
  Run(Scrcmd_Zuridovu_Free);  // twice is harmless
}

}  // namespace

namespace {

using m2kit::Script;

constexpr const char *kStudio = "ZURIDOVU_SCRIPT_COMMANDS";
using ZuridovuScripts = m2test::PluginScriptTest;

// From a script in the studio's row: the system made and freed, the flags
// read back, and the two switches waiting a frame each.
TEST_F(ZuridovuScripts, TheStudiosCommandsByNumber) {
  ASSERT_TRUE(Run(Script().Cmd("VMHalt")));
  const int bare = frames_;
  UsePlugin(10);
  ASSERT_TRUE(Run(Script()
                      .PluginCmd(kStudio, "Create")
                      .PluginCmd(kStudio, "SetMovieFlag", {2, 5})
                      .PluginCmd(kStudio, "GetMovieFlag", {2, 5, 0x4000})
                      .PluginCmd(kStudio, "CountMovieFlags", {2, 0x4001})
                      .PluginCmd(kStudio, "TestAndSetLevelBit", {0x4002})
                      .PluginCmd(kStudio, "SetSaveSlot", {3})
                      .PluginCmd(kStudio, "SetUsePlayerCast", {1})
                      .Cmd("VMHalt"),
                  10));
  EXPECT_EQ(frames_, bare + 2);
  EXPECT_EQ(Wk(0x4000), 1);
  EXPECT_EQ(Wk(0x4001), 1);
  EXPECT_EQ(Wk(0x4002), 1) << "level 0's bit is set from the start";
  auto *sys = (ZuridovuSystem *)*GameData_GetZuridovuSystemPtr(gd_);
  ASSERT_NE(sys, nullptr);
  EXPECT_TRUE(ZuridovuSystem_GetUsePlayerCast(sys));
  ASSERT_TRUE(Run(Script().PluginCmd(kStudio, "Free").Cmd("VMHalt")));
  EXPECT_EQ(*GameData_GetZuridovuSystemPtr(gd_), nullptr);
}

}  // namespace

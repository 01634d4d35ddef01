// The application commands run as map A's script on the kit's continued
// game: the party menu's record kept in attribute 20 and read back by the
// answer commands (cancelled, a single creature, several chosen), the
// scratch cards' prizes, and every record freed.
#include <string>

#include "e/field_app_launchers.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/photo_album.h"
#include "e/save_data.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_app_launch_test {

constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082;

class ScriptApps : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
  }
  void **Record() { return static_cast<void **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_APP_DATA)); }
  // A script that launches, pauses for a button while `answer` puts the
  // application's answer into the record, then reads it; the heaps come
  // back whole.
  void LaunchAnswerRead(const Script &script, const std::function<void(void *)> &answer) {
    for (u16 v : {kA, kB, kC}) SetVar(v, 9);
    const u32 free11 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free32 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS);
    Start(script);
    MainLoopPass();
    // The application ends at once; the script brings the overworld back
    // and waits for the button.
    for (u32 i = 0; i < 300 && (FieldSystem_ApplicationIsRunning(fs_) || !FieldSystem_IsFieldMapRunning(fs_)); i++)
      MainLoopPass();
    for (u32 i = 0; i < 4; i++) MainLoopPass();
    ASSERT_NE(Record(), nullptr);
    ASSERT_NE(*Record(), nullptr) << "kept in attribute 20";
    answer(*Record());
    etest::PassPressingA();
    for (u32 i = 0; i < 400 && fs_->task; i++) MainLoopPass();
    EXPECT_EQ(fs_->task, nullptr) << "the script ended";
    EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free11);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), free32);
  }
  static Script Menu551(const char *read, std::vector<romfix::ScriptArg> args) {
    return Script().Cmd("551", {3}).Cmd("RestoreOverworld").Cmd("WaitButton").Cmd(read, args).Cmd("End");
  }
  static Script Menu566(const char *read, std::vector<romfix::ScriptArg> args) {
    return Script().Cmd("566").Cmd("RestoreOverworld").Cmd("WaitButton").Cmd(read, args).Cmd("End");
  }
  static std::function<void(void *)> Menu(u8 slot, std::initializer_list<u8> chosen = {}, u8 result = 0) {
    return [=](void *r) {
      auto *args = static_cast<PartyMenuArgs *>(r);
      args->slot = slot, args->result = result;
      u32 i = 0;
      for (u8 c : chosen) args->chosenSlots[i++] = c;
    };
  }
};

// 552: the chosen slot (7 becomes 255) and whether the outcome byte is 1.
TEST_F(ScriptApps, ThePartyMenusSlotAndOutcome) {
  LaunchAnswerRead(Menu551("552", {kA, kB}), Menu(7));
  EXPECT_EQ(Var(kA), 255);
  EXPECT_EQ(Var(kB), 0);
  LaunchAnswerRead(Menu551("552", {kA, kB}), Menu(2, {}, 1));
  EXPECT_EQ(Var(kA), 2);
  EXPECT_EQ(Var(kB), 1);
}

// 635 and 639: cancelled writes 255 first; several chosen give each slot
// - 1, the last 0 when nothing was chosen there; a single creature leaves
// the variables alone.
TEST_F(ScriptApps, SeveralChosenCreaturesComeBackOneBased) {
  LaunchAnswerRead(Menu566("635", {kA, kB}), Menu(7));
  EXPECT_EQ(Var(kA), 255);
  EXPECT_EQ(Var(kB), 9);
  LaunchAnswerRead(Menu566("635", {kA, kB}), Menu(6, {3, 0}));
  EXPECT_EQ(Var(kA), 2);
  EXPECT_EQ(Var(kB), 0);
  LaunchAnswerRead(Menu566("635", {kA, kB}), Menu(1, {3, 2}));
  EXPECT_EQ(Var(kA), 9) << "a single creature";
  EXPECT_EQ(Var(kB), 9);
  LaunchAnswerRead(Menu566("639", {kA, kB, kC}), Menu(6, {1, 2, 3}));
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), 1);
  EXPECT_EQ(Var(kC), 2);
  LaunchAnswerRead(Menu566("645", {kA, kB, kC}), Menu(6, {5, 4, 0}));
  EXPECT_EQ(Var(kA), 4);
  EXPECT_EQ(Var(kB), 3);
  EXPECT_EQ(Var(kC), 0);
  etest::gAsserts = 0;
  Run(Script().Cmd("639", {kA, kB, kC}).Cmd("End"));
  EXPECT_EQ(etest::gAsserts, 1u) << "no record";
}

// The scratch cards' record holds three items then three counts; 651 reads
// card 0-2 (past 2, nothing), 650 frees it.
TEST_F(ScriptApps, TheScratchCardsPrizes) {
  LaunchAnswerRead(Script().Cmd("ScratchOffCard").Cmd("RestoreOverworld").Cmd("WaitButton").Cmd("GetScratchOffPrize", {2, kA, kB})
                       .Cmd("GetScratchOffPrize", {3, kC, kC}).Cmd("ScratchOffCardEnd").Cmd("End"),
                   [](void *r) {
                     auto *p = static_cast<s16 *>(r);
                     p[0] = 30, p[1] = 31, p[2] = 32, p[3] = 1, p[4] = 2, p[5] = 3;
                   });
  EXPECT_EQ(Var(kA), 32);
  EXPECT_EQ(Var(kB), 3);
  EXPECT_EQ(Var(kC), 0);
}

// The launches that free their record on return, and the photo count.
TEST_F(ScriptApps, RecordsFreedOnReturn) {
  SetVar(kC, 7);
  const u32 free11 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free32 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS);
  Run(Script().Cmd("ShowCertificate", {1}).Cmd("712", {1}).Cmd("712", {2}).Cmd("712", {3}).Cmd("712", {0})
          .Cmd("FlipriPuzzle", {9}).Cmd("408", {1, 2}).Cmd("631", {1, 2, 3}).Cmd("RestoreOverworld")
          .Cmd("CountSavedPhotos", {kA}).Cmd("663", {kB}).Cmd("681", {kC}).Cmd("End"));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), free32);
  EXPECT_EQ(Var(kA), PhotoAlbum_GetNumSaved(Save_PhotoAlbum_Get(fs_->saveData)));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free11);
  EXPECT_EQ(Var(kC), 7) << "no online profile, no greeting editor yet";
  // The globe leaves its record in attribute 20 for a later command.
  Run(Script().Cmd("450").Cmd("RestoreOverworld").Cmd("SetVar", {kA, 3}).Cmd("End"));
  EXPECT_EQ(Var(kA), 3);
}

// The staged sequence runs until its step reports it over; without an
// online profile 662 answers 0 and launches nothing; the athletics entry's
// stand-in leaves its outputs.
TEST_F(ScriptApps, TheStagedSequenceAndTheOnlineCheck) {
  const u32 free11 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  SetVar(kA, 9), SetVar(kB, 8);
  Run(Script().Cmd("629").Cmd("662", {1, 2, kA}).Cmd("Dozaduvuro", {1, 2, 3, kB, kB, kB, kB}).Cmd("End"));
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), 8);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free11);
}

} // namespace e_script_app_launch_test

// The bag, the move screens and the picks a script reads back, on the
// kit's continued game: an application a command opens runs in place of
// the field, its record waits in the run for the command that reads it,
// and the field comes back with command 150.
#include "e/field_task.h"
#include "e/heap.h"
#include "e/script.h"
#include "e/system.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_items_test {

constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082;

class ScriptItems : public etest::ScriptCommands {
 protected:
  void **AppData() { return static_cast<void **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_APP_DATA)); }
};

TEST_F(ScriptItems, TheMachinesAreItems328To427) {
  const u16 items[] = {327, 328, 427, 428};
  const u16 machine[] = {0, 1, 1, 0};
  for (u32 i = 0; i < 4; i++) {
    SCOPED_TRACE(items[i]);
    SetVar(kA, items[i]);
    Run(Script().Cmd("ItemIsTMOrHM", {kA, kB}).Cmd("End"));
    EXPECT_EQ(Var(kB), machine[i]);
  }
}

TEST_F(ScriptItems, APickIsReadOnceAfterItsScreenAndTheFieldComesBack) {
  // Each screen ends at once with nothing chosen: no forgotten move (4,
  // written 255), nothing taught by the relearner or the tutor (255).
  const struct {
    Script open, read;
    u16 want;
  } cases[] = {
      {Script().Cmd("394", {0}), Script().Cmd("395", {kA}), 255},
      {Script().Cmd("MoveRelearnerInit", {0}), Script().Cmd("MoveRelearnerGetResult", {kA}), 255},
      {Script().Cmd("MoveTutorInit", {1, 33}), Script().Cmd("MoveRelearnerGetResult", {kA}), 255},
      {Script().Cmd("VoskelSummaryScreen", {1, 0, 33}), Script().Cmd("GetMoveSelection", {1, kA}), 4},
      {Script().Cmd("333", {1}), Script().Cmd("334", {kA}), 0},
  };
  for (const auto &c : cases) {
    SetVar(kA, 7);
    SetVar(kB, 0);
    Run(Script(c.open).Cmd("SetVar", {kB, 1}).Data(c.read.Bytes()).Cmd("RestoreOverworld").Cmd("End"));
    EXPECT_EQ(Var(kA), c.want);
    EXPECT_EQ(Var(kB), 1) << "the script went on after the screen";
    EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
  }
}

TEST_F(ScriptItems, TheFreeingWaitGivesBackTheRecordOfAScreenThatEndedAtOnce) {
  // The bag of command 370 ends in the frame it opened: the first poll
  // finds no screen running and frees its record.
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS);
  SetVar(kB, 0);
  Run(Script().Cmd("370", {1}).Cmd("SetVar", {kB, 1}).Cmd("RestoreOverworld").Cmd("End"));
  EXPECT_EQ(Var(kB), 1) << "the script went on after the screen";
  EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), free) << "the record went back";
}

TEST_F(ScriptItems, AReadWithoutAPickAndASecondOpenAreRefused) {
  SetVar(kA, 7), SetVar(kB, 7), SetVar(kC, 7);
  testing::internal::CaptureStderr();
  Run(Script()
          .Cmd("395", {kA})
          .Cmd("MoveRelearnerGetResult", {kB})
          .Cmd("GetPartySelection", {kC})
          .Cmd("334", {kC})
          .Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(kA), 7);
  EXPECT_EQ(Var(kB), 7);
  EXPECT_EQ(Var(kC), 7);
  EXPECT_NE(err.find("command 351 finds no application's record to read"), std::string::npos) << err;

  // A record still kept when the bag is opened again: the second opening
  // is refused and the first record is the one read.
  testing::internal::CaptureStderr();
  Run(Script()
          .Cmd("333", {0})
          .Cmd("333", {1})
          .Cmd("334", {kA})
          .Cmd("334", {kB})
          .Cmd("RestoreOverworld")
          .Cmd("End"));
  const std::string again = testing::internal::GetCapturedStderr();
  EXPECT_NE(again.find("command 333 finds an application's record still kept"), std::string::npos) << again;
  EXPECT_EQ(Var(kA), 0);
  EXPECT_EQ(Var(kB), 7) << "one record, read once";
}

TEST_F(ScriptItems, RandomNumbersStayInTheirRangeAndARangeOfZeroGivesZero) {
  SetVar(kC, 0);
  for (u32 i = 0; i < 20; i++) {
    Run(Script().Cmd("Random", {kA, 1}).Cmd("381", {kB, 6}).Cmd("Random", {kC, 0}).Cmd("End"));
    EXPECT_EQ(Var(kA), 0);
    EXPECT_LT(Var(kB), 6);
    EXPECT_EQ(Var(kC), 0);
  }
}

TEST_F(ScriptItems, TheButtonOrDelayWaitEndsOnItsCountOrOnAPress) {
  // Passes until the script goes on after the wait, with `key` held from
  // the command's pass (the wait sees it new in the next).
  auto passesFor = [&](u16 frames, u32 key) {
    SetVar(kA, 0);
    Start(Script().Cmd("WaitButtonOrDelay", {frames}).Cmd("SetVar", {kA, 1}).Cmd("End"));
    u32 passes = 0;
    for (; Var(kA) == 0 && passes < 400; passes++) {
      etest::Press(passes == 1 ? key : 0);
      MainLoopPass();
    }
    etest::Press(0);
    EXPECT_TRUE(UntilIdle(10));
    return passes;
  };
  const u32 one = passesFor(1, 0);
  EXPECT_EQ(passesFor(3, 0), one + 2) << "one frame a count";
  EXPECT_EQ(passesFor(200, PAD_BUTTON_B), one) << "B ends it at its first poll";
  EXPECT_EQ(passesFor(200, PAD_BUTTON_A), one);
  EXPECT_EQ(passesFor(200, PAD_KEY_UP), one + 199) << "a direction is no button";
}

} // namespace e_script_items_test

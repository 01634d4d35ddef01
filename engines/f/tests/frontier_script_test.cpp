// The frontier's script machine and its own commands: scene scripts from
// archive 149, run by the frontier scene the field starts, and a manager
// run frame by frame for the waits, the call stack and bad members.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "f/battle_frontier_app.h"
#include "f/field_system.h"
#include "f/frontier_script.h"
#include "f/heap.h"
#include "f/script.h"
#include "f/system.h"
#include "field_road.h"
#include "frontier_ops.h"
#include "frontier_fixture.h"
#include "script_fixture.h"

namespace ftest {
extern u32 gAsserts;
}

namespace f_frontier_script_test {

using namespace QZ_NS;
using fkit::FieldScript;
using fkit::FrontierScript;

constexpr u16 L0 = 0x8000, L1 = 0x8001, L2 = 0x8002, S2 = 0x800A, R1 = 0x8011;

class FrontierScriptRun : public ftest::FrontierSceneTest {
 protected:
  void TearDown() override {
    if (manager_) {
      for (FrontierScriptContext *ctx : manager_->contexts)
        if (ctx) FrontierScriptContext_Stop(ctx);
      FrontierScriptManager_RunScript(manager_);
      FrontierScriptManager_Free(manager_);
    }
    gSystem.pressedKeys = 0;
    FrontierSceneTest::TearDown();
  }
  // A manager of scene `scene` over the continued game, entry `entry` loaded.
  void Open(u32 scene, u32 entry = 0, bool loads = true) {
    ASSERT_TRUE(Continue());
    data_ = FrontierFieldData{};
    data_.saveData = Save();
    data_.sceneID = (u8)scene;
    std::memset(&app_, 0, sizeof app_);
    app_.fieldData = &data_;
    free_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    manager_ = FrontierScriptManager_New(&app_, HEAP_FIELD, scene);
    ASSERT_NE(manager_, nullptr);
    ASSERT_EQ(FrontierScriptManager_Load(manager_, scene, entry), loads);
  }
  // Frames until no context is left (at most `cap`); the count, 0 if not.
  u32 FramesToEnd(u32 cap = 100) {
    for (u32 f = 1; f <= cap; f++)
      if (FrontierScriptManager_RunScript(manager_)) return f;
    return 0;
  }
  void CloseAndCheckHeap() {
    FrontierScriptManager_Free(manager_);
    manager_ = nullptr;
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free_);
  }
  BattleFrontierApp app_;
  FrontierFieldData data_{};
  FrontierScriptManager *manager_ = nullptr;
  u32 free_ = 0;
};

// The field's scene command runs scene 7's script: literals and variables,
// sums and differences wrapping at 16 bits, unsigned comparisons and their
// branches, a call and its return, a shared variable; the results reach the
// save's event variables, the frontier exits and the field goes on.
TEST_F(FrontierScriptRun, AFieldSceneRunsItsScriptIntoTheSave) {
  FrontierScript s;
  s.Cmd("SetVarFromValue", {L0, 0x8001})  // a literal, never a variable
      .Cmd("SetVarFromValue", {L1, 2})
      .Cmd("AddVar", {L1, L1})  // 2 + local 1
      .Cmd("SetVarFromValue", {L2, 0xFFFF})
      .Cmd("AddVar", {L2, 1})
      .Cmd("SetVarFromValue", {S2, 0})
      .Cmd("SubVar", {S2, 1})
      .Cmd("SetSystemVar", {0x4001, L0})
      .Cmd("SetSystemVar", {0x4002, L1})
      .Cmd("SetSystemVar", {0x4003, L2})
      .Cmd("SetSystemVar", {0x4004, S2})
      .Cmd("SetVarFromValue", {L0, 0x8000})
      .Cmd("CompareVarToValue", {L0, 1})
      .Cmd("GoToIf", {fkit::kFrontierLess, "wrong"})
      .Cmd("CallIf", {fkit::kFrontierGreater, "mark"})
      .Cmd("CompareVarToVar", {L0, L0})
      .Cmd("GoToIf", {9, "wrong"})  // no condition 9: never taken
      .Cmd("GoToIf", {fkit::kFrontierEqual, "out"})
      .Label("wrong")
      .Cmd("SetSystemVar", {0x4006, 1})
      .Label("out")
      .Cmd("GetSystemVar", {0x4005, L2})
      .Cmd("SetSystemVar", {0x4007, L2})
      .Cmd("ExitFrontier")
      .Cmd("SetSystemVar", {0x4006, 2})
      .Label("mark")
      .Cmd("SetSystemVar", {0x4005, 5})
      .Cmd("Return");
  ASSERT_TRUE(WriteScenes({{7, {s}}}));
  ASSERT_TRUE(LaunchScene(7));
  ASSERT_TRUE(Continue());
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  ASSERT_TRUE(RunAgain(2000));
  EXPECT_EQ(*Var(0x4000), 1) << "the field went on";
  EXPECT_EQ(*Var(0x4001), 0x8001);
  EXPECT_EQ(*Var(0x4002), 4);
  EXPECT_EQ(*Var(0x4003), 0);
  EXPECT_EQ(*Var(0x4004), 0xFFFF);
  EXPECT_EQ(*Var(0x4005), 5) << "0x8000 is greater than 1";
  EXPECT_EQ(*Var(0x4006), 0);
  EXPECT_EQ(*Var(0x4007), 5);
  EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
}

// A script change through the shell: the new scene's manager runs entry 1
// of its script with the shared variables kept and the locals at 0; the
// commands after the change never run.
TEST_F(FrontierScriptRun, AScriptChangeKeepsTheSharedVariablesOnly) {
  FrontierScript first, unused, second;
  first.Cmd("SetVarFromValue", {0x8008, 42})
      .Cmd("SetVarFromValue", {0x800F, 7})
      .Cmd("SetVarFromValue", {L0, 9})
      .Cmd("ChangeScript", {8, 1})
      .Cmd("SetSystemVar", {0x4003, 1});
  unused.Cmd("End");
  second.Cmd("SetSystemVar", {0x4001, 0x8008})
      .Cmd("SetSystemVar", {0x4002, 0x800F})
      .Cmd("SetSystemVar", {0x4004, L0})
      .Cmd("ExitFrontier");
  ASSERT_TRUE(WriteScenes({{7, {first}}, {8, {unused, second}}}));
  ASSERT_TRUE(LaunchScene(7));
  ASSERT_TRUE(Continue());
  *Var(0x4004) = 0xAAAA;
  ASSERT_TRUE(RunAgain(2000));
  EXPECT_EQ(*Var(0x4000), 1);
  EXPECT_EQ(*Var(0x4001), 42);
  EXPECT_EQ(*Var(0x4002), 7);
  EXPECT_EQ(*Var(0x4003), 0);
  EXPECT_EQ(*Var(0x4004), 0);
}

// A scene change within the script: the shell rebuilds the scene and the
// same context runs on, its locals kept, from the frame after.
TEST_F(FrontierScriptRun, ASceneChangeWithinTheScriptKeepsItRunning) {
  FrontierScript s;
  s.Cmd("SetVarFromValue", {L0, 3})
      .Cmd("ChangeSceneWithinScript", {8})
      .Cmd("SetSystemVar", {0x4001, L0})
      .Cmd("ExitFrontier");
  ASSERT_TRUE(WriteScenes({{7, {s}}, {8, {FrontierScript().Cmd("SetSystemVar", {0x4002, 1}).Cmd("End")}}}));
  ASSERT_TRUE(LaunchScene(7));
  ASSERT_TRUE(Continue());
  ASSERT_TRUE(RunAgain(2000));
  EXPECT_EQ(*Var(0x4000), 1);
  EXPECT_EQ(*Var(0x4001), 3);
  EXPECT_EQ(*Var(0x4002), 0) << "the new scene's script is not loaded";
}

// Waits: a count of N ends at the N-th poll and the script runs on a frame
// later; A ends a timed wait at once; a draw gives up its frame.
TEST_F(FrontierScriptRun, WaitsResumeTheFrameAfterTheirEnd) {
  struct Case {
    const char *name;
    FrontierScript script;
    u32 keysFrom;  // frame from which A is newly pressed (0: never)
    u32 frames;    // frames until the script has ended
  };
  std::vector<Case> cases = {
      {"WaitTime 1", FrontierScript().Cmd("WaitTime", {1, L0}).Cmd("End"), 0, 3},
      {"WaitTime 3", FrontierScript().Cmd("WaitTime", {3, L0}).Cmd("End"), 0, 5},
      {"WaitABPressTime 10, A at frame 2", FrontierScript().Cmd("WaitABPressTime", {10}).Cmd("End"), 2, 3},
      {"WaitABPressTime 2", FrontierScript().Cmd("WaitABPressTime", {2}).Cmd("End"), 0, 4},
      {"WaitABPress, A at frame 4", FrontierScript().Cmd("WaitABPress").Cmd("End"), 4, 5},
      {"three draws", FrontierScript().Cmd("GetRandom", {L0, 3}).Cmd("GetRandom", {L0, 0}).Cmd("GetRandom", {L1, 1}).Cmd("End"),
       0, 4},
  };
  bool first = true;
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) TearDown(), SetUp();
    first = false;
    ASSERT_TRUE(WriteScenes({{7, {c.script}}}));
    Open(7);
    u32 ended = 0;
    for (u32 f = 1; f <= 20 && !ended; f++) {
      gSystem.pressedKeys = c.keysFrom && f >= c.keysFrom ? (u32)PAD_BUTTON_A : 0u;
      if (FrontierScriptManager_RunScript(manager_)) ended = f;
      if (!ended && std::string(c.name) == "three draws") {
        EXPECT_LT(manager_->contexts[0]->localVars[0], 3);
      }
    }
    EXPECT_EQ(ended, c.frames);
    CloseAndCheckHeap();
  }
}

// Twenty nested calls: the twentieth jumps without a return position, so
// its return takes the nineteenth's and one level's rest is skipped; a
// return on an empty stack ends the script in the same frame.
TEST_F(FrontierScriptRun, TheCallStackHoldsNineteenReturns) {
  FrontierScript deep, empty;
  deep.Cmd("Call", {"rec"})
      .Cmd("SetSystemVar", {0x4002, L1})
      .Cmd("End")
      .Label("rec")
      .Cmd("AddVar", {L0, 1})
      .Cmd("CompareVarToValue", {L0, 20})
      .Cmd("CallIf", {fkit::kFrontierLess, "rec"})
      .Cmd("AddVar", {L1, 1})
      .Cmd("Return");
  empty.Cmd("Return").Cmd("SetSystemVar", {0x4003, 1});
  ASSERT_TRUE(WriteScenes({{7, {deep, empty}}}));
  Open(7);
  EXPECT_EQ(FramesToEnd(), 1u);
  EXPECT_EQ(*Var(0x4002), 19);
  ASSERT_TRUE(FrontierScriptManager_Load(manager_, 7, 1));
  EXPECT_TRUE(FrontierScriptManager_RunScript(manager_)) << "ended and freed in its frame";
  EXPECT_EQ(manager_->liveContexts, 0);
  EXPECT_EQ(*Var(0x4003), 0);
  CloseAndCheckHeap();
}

// Member bytes are outside input: an entry, jump, call or operand outside
// the member, an opcode past the table and a script that never yields end
// the script with one line; a destination naming no variable writes
// nothing. The manager's heap comes back whole.
TEST_F(FrontierScriptRun, BadMembersEndTheScriptWithOneLine) {
  struct Case {
    const char *name;
    romfix::Bytes member;
    u32 entry;
    const char *line;
    bool loads = true;  // false: the entry is refused at once
  };
  auto file = [](const FrontierScript &s) { return romfix::ScriptFile(std::vector<FrontierScript>{s}); };
  romfix::Bytes cut = file(FrontierScript().Cmd("SetVarFromValue", {L0, 1}));
  cut.pop_back();
  std::vector<Case> cases = {
      {"an entry past the header", file(FrontierScript().Cmd("End")), 3, "no such entry", false},
      {"an entry offset past the member", romfix::Bytes{0x10, 0, 0, 0, 1, 0}, 0, "an entry past the member's end",
       false},
      {"a jump out", file(FrontierScript().Cmd("GoTo", {(u32)0x100})), 0, "lie outside the member"},
      {"a call before it", file(FrontierScript().Cmd("Call", {(u32)0xFFFFFF00})), 0, "lie outside the member"},
      {"an operand cut", cut, 0, "lie outside the member"},
      {"no end", file(FrontierScript().Cmd("SetVarFromValue", {L0, 1})), 0, "past the member's end"},
      {"opcode 204", file(FrontierScript().Raw(204)), 0, "command 204 past the table's 204"},
      {"a loop that never yields", file(FrontierScript().Label("top").Cmd("GoTo", {"top"})), 0,
       "1000000 commands or waits"},
  };
  bool first = true;
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) TearDown(), SetUp();
    first = false;
    ASSERT_TRUE(WriteScenes({}, {{7, c.member}}));
    testing::internal::CaptureStderr();
    Open(7, c.entry, c.loads);
    const u32 frames = FramesToEnd(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(frames, 1u);
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    CloseAndCheckHeap();
  }
  // 0x0005 names no variable: the write goes nowhere, the script runs on.
  TearDown(), SetUp();
  ASSERT_TRUE(WriteScenes({{7, {FrontierScript()
                                    .Cmd("SetVarFromValue", {0x0005, 7})
                                    .Cmd("AddVar", {0x9000, 7})
                                    .Cmd("SetSystemVar", {0x4001, 0x0005})
                                    .Cmd("End")}}}));
  ftest::gAsserts = 0;
  testing::internal::CaptureStderr();
  Open(7);
  EXPECT_EQ(FramesToEnd(), 1u);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("operand 0x0005 names no variable"), std::string::npos) << err;
  EXPECT_EQ(*Var(0x4001), 5) << "a value operand below 0x8000 is itself";
  EXPECT_GE(ftest::gAsserts, 3u);
  CloseAndCheckHeap();
}

// Eight scripts run side by side over one manager's shared variables; a
// ninth is refused and never runs.
TEST_F(FrontierScriptRun, EightContextsShareTheManagersVariablesAndANinthIsRefused) {
  FrontierScript s;
  s.Cmd("AddVar", {S2, 1}).Cmd("WaitTime", {2, R1}).Cmd("SetSystemVar", {0x4001, S2}).Cmd("End");
  ASSERT_TRUE(WriteScenes({{7, {s}}}));
  Open(7);
  for (u32 i = 1; i < FRONTIER_SCRIPT_CONTEXTS; i++) ASSERT_TRUE(FrontierScriptManager_Load(manager_, 7, 0));
  ftest::gAsserts = 0;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(FrontierScriptManager_Load(manager_, FRONTIER_ANY_SCENE, 0));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ftest::gAsserts, 1u);
  EXPECT_EQ(manager_->liveContexts, FRONTIER_SCRIPT_CONTEXTS);
  EXPECT_EQ(FramesToEnd(), 4u);
  EXPECT_EQ(*Var(0x4001), 8);
  CloseAndCheckHeap();
}

// A bank switch keeps the loader when the new scene's bank is that of the
// scene the manager was made for, even after a switch to another bank; a
// context started from another scene reads its own script and bank.
TEST_F(FrontierScriptRun, ABankSwitchComparesWithTheManagersOwnScene) {
  ASSERT_TRUE(WriteScenes({{8, {FrontierScript().Cmd("SetSystemVar", {0x4001, 8}).Cmd("End")}}}));
  Open(3);
  MessageLoader *own = manager_->messageLoader;
  FrontierScriptManager_UpdateMessageLoader(manager_, 4, HEAP_FIELD);  // scenes 3 and 4 share a bank
  EXPECT_EQ(manager_->messageLoader, own);
  FrontierScriptManager_UpdateMessageLoader(manager_, 5, HEAP_FIELD);
  MessageLoader *other = manager_->messageLoader;
  EXPECT_NE(other, own);
  EXPECT_EQ(manager_->contexts[0]->messageLoader, other) << "the running script follows";
  FrontierScriptManager_UpdateMessageLoader(manager_, 4, HEAP_FIELD);
  EXPECT_EQ(manager_->messageLoader, other);
  EXPECT_EQ(manager_->sceneId, 3);
  ASSERT_TRUE(FrontierScriptManager_Load(manager_, 8, 0));
  EXPECT_NE(manager_->contexts[1]->scriptData, manager_->scriptData);
  EXPECT_EQ(FramesToEnd(), 1u);
  EXPECT_EQ(*Var(0x4001), 8);
  CloseAndCheckHeap();
}

// The scene rows' parameters as the kit gives them; a parameter past 13
// reports and gives 0; scene 15's functions change nothing, scene 0's
// set-up and tear-down pair on one work block.
TEST_F(FrontierScriptRun, SceneParametersAndTheirFunctions) {
  ASSERT_TRUE(Continue());
  EXPECT_EQ(FrontierScene_GetParam(8, 1), 8u);
  EXPECT_EQ(FrontierScene_GetParam(4, 2), fkit::FrontierSceneBank(4));
  EXPECT_EQ(FrontierScene_GetParam(2, 3), 1002u);
  EXPECT_EQ(FrontierScene_GetParam(2, 9), 0xFFFFu);
  ftest::gAsserts = 0;
  EXPECT_EQ(FrontierScene_GetParam(2, 14), 0u);
  EXPECT_EQ(ftest::gAsserts, 1u);
  void *work = nullptr;
  FrontierScene_CallSetupFunc(nullptr, &work, 15);
  FrontierScene_CallDestroyFunc(nullptr, &work, 15);
  EXPECT_EQ(work, nullptr);
  ASSERT_TRUE(Heap_Create(3, 94, 0x1000));
  const u32 free = HeapExp_FndGetTotalFreeSize(94);
  FrontierScene_CallSetupFunc(nullptr, &work, 0);
  EXPECT_NE(work, nullptr);
  FrontierScene_CallDestroyFunc(nullptr, &work, 0);
  EXPECT_EQ(work, nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(94), free);
  Heap_Destroy(94);
}

}  // namespace f_frontier_script_test

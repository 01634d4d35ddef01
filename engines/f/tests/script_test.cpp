// The field script machine, manager and command table: turns, waits and
// the call stack; files as outside input (reads, jumps and calls inside the
// file, runaway scripts stopped); the id ranges, variables and flags; map
// init scripts; the kit's opcode list against the engine's table.
#include "f/script.h"

#include <cstring>
#include <vector>

#include "f/field_task.h"
#include "f/heap.h"
#include "f/map_header_data.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/vars_flags.h"

#include "field_fixture.h"
#include "script_handlers.h"
#include "script_ops.h"

using namespace QZ_NS;

namespace f_script_test {

// A table of test handlers: 0 ends the script, 1 yields, 2 returns 2,
// 3 pauses without a callback, 4 pauses on a countdown, 5 calls (off),
// 6 returns, 7 jumps (off), 8 reads a u32, 9 counts and goes on.
u32 gRan;
u32 gCountdown;
BOOL T_End(ScriptContext *c) {
  ScriptContext_Stop(c);
  return FALSE;
}
BOOL T_Yield(ScriptContext *) { return TRUE; }
BOOL T_Two(ScriptContext *) { return 2; }
BOOL T_PauseNull(ScriptContext *c) {
  ScriptContext_Pause(c, nullptr);
  return TRUE;
}
BOOL T_CountDown(ScriptContext *) { return --gCountdown == 0; }
BOOL T_PauseCount(ScriptContext *c) {
  ScriptContext_Pause(c, T_CountDown);
  return TRUE;
}
BOOL T_Call(ScriptContext *c) {
  const s32 off = (s32)ScriptContext_ReadWord(c);
  ScriptContext_Call(c, ScriptContext_Offset(c, off));
  return FALSE;
}
BOOL T_Return(ScriptContext *c) {
  ScriptContext_Return(c);
  return FALSE;
}
BOOL T_Jump(ScriptContext *c) {
  const s32 off = (s32)ScriptContext_ReadWord(c);
  ScriptContext_Jump(c, ScriptContext_Offset(c, off));
  return FALSE;
}
BOOL T_Word(ScriptContext *c) {
  ScriptContext_ReadWord(c);
  return FALSE;
}
BOOL T_Count(ScriptContext *) {
  gRan++;
  return FALSE;
}
ScrCmdFunc kTable[] = {T_End, T_Yield, T_Two, T_PauseNull, T_PauseCount, T_Call, T_Return, T_Jump, T_Word, T_Count};

struct Ops : romfix::ScriptWriter<Ops> {
  Ops &C(uint16_t n, std::vector<romfix::ScriptArg> off = {}) { return Raw(n, off.empty() ? "" : "off", off); }
};

class ScriptMachine : public ::testing::Test {
 protected:
  void Load(const Ops &ops, u32 count = 10) {
    bytes_ = ops.Bytes();
    std::memset(&c_, 0, sizeof c_);
    ScriptContext_Init(&c_, kTable, count);
    c_.scripts = bytes_.data();
    c_.scriptsSize = (u32)bytes_.size();
    ScriptContext_Start(&c_, bytes_.data());
    gRan = 0;
  }
  ScriptContext c_;
  std::vector<u8> bytes_;
};

// Only exactly 1 ends the turn; a pause without a callback goes on in the
// next frame's run; a countdown of 2 polls twice, then the next command
// runs a frame later.
TEST_F(ScriptMachine, TurnsAndWaits) {
  Load(Ops().C(9).C(2).C(9).C(1).C(9).C(3).C(9).C(4).C(9).C(0));
  EXPECT_TRUE(ScriptContext_Run(&c_));
  EXPECT_EQ(gRan, 2u) << "2 went on, 1 ended the turn";
  EXPECT_TRUE(ScriptContext_Run(&c_));
  EXPECT_EQ(c_.state, SCRIPT_CONTEXT_WAITING);
  EXPECT_TRUE(ScriptContext_Run(&c_));
  EXPECT_EQ(gRan, 4u) << "no callback: commands in the same run";
  gCountdown = 2;
  EXPECT_TRUE(ScriptContext_Run(&c_));
  EXPECT_TRUE(ScriptContext_Run(&c_));
  EXPECT_EQ(c_.state, SCRIPT_CONTEXT_RUNNING);
  EXPECT_EQ(gRan, 4u) << "the frame the callback answers only switches back";
  EXPECT_FALSE(ScriptContext_Run(&c_));
  EXPECT_EQ(gRan, 5u);
  EXPECT_FALSE(ScriptContext_Run(&c_)) << "stopped stays stopped";
}

// Twenty nested calls keep nineteen return positions: the 20th becomes a
// jump, so the returns unwind 19 levels and the last return ends.
TEST_F(ScriptMachine, NineteenCallsKeepTheirReturns) {
  Ops ops;
  for (int i = 0; i < 20; i++) ops.C(5, {("l" + std::to_string(i)).c_str()}).C(9).C(6).Label("l" + std::to_string(i));
  ops.C(6);
  Load(ops);
  EXPECT_FALSE(ScriptContext_Run(&c_));
  EXPECT_EQ(gRan, 19u) << "the 20th call's return is lost: 19 returns, then the last one ends";
  EXPECT_EQ(c_.stackDepth, 0);
}

// Outside input: a command number at the count, a jump out of the file, a
// read past its end, a script with no end and a self-jump each stop the
// script with a line, never touching bytes outside the file.
TEST_F(ScriptMachine, BadFilesStopTheScript) {
  struct Case {
    const char *what;
    Ops ops;
    u32 count;
  };
  std::vector<Case> cases;
  cases.push_back({"number = count", Ops().C(9).C(9), 9});
  cases.push_back({"jump before the file", Ops().C(7, {-100}), 10});
  cases.push_back({"jump past the file", Ops().C(7, {4}), 10});
  cases.push_back({"operands past the end", Ops().C(9).U16(8).U16(0), 10});
  cases.push_back({"no end", Ops().C(9).C(9), 10});
  cases.push_back({"a self-jump", Ops().Label("x").C(7, {"x"}), 10});
  for (Case &k : cases) {
    SCOPED_TRACE(k.what);
    Load(k.ops, k.count);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ScriptContext_Run(&c_));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c_.state, SCRIPT_CONTEXT_STOPPED);
    EXPECT_NE(err.find("qzport: kov: script"), std::string::npos) << err;
  }
  ScriptContext_Init(&c_, kTable, 5000);
  EXPECT_EQ(c_.commandCount, (u32)SCRIPT_COMMANDS) << "a count past the table reads as its size";
}

// The field: scripts from the kit's archive 10 through the manager.
class ScriptManagerTest : public ftest::FieldSaveTest {
 protected:
  void SetUp() override {
    FieldSaveTest::SetUp();
    UseKitFile("a/0/1/0");
    UseKitFile("a/0/2/6");
  }
  VarsFlags *Vars() { return SaveData_GetVarsFlags(save_); }
  u32 FieldFree() const { return HeapExp_FndGetTotalFreeSize(HEAP_FIELD); }
};

// Ids pick file, bank and index from the top range down.
TEST_F(ScriptManagerTest, IdsPickFileBankAndIndex) {
  const struct {
    u16 id, file, bank, index;
    u8 map;
  } cases[] = {{0, 402, 355, 0, 0},     {1, 0, 0, 0, 1},         {1999, 0, 0, 1998, 1},   {2000, 211, 213, 0, 0},
               {3000, 1114, 213, 0, 0}, {5000, 1114, 213, 0, 0}, {8000, 408, 380, 0, 0},  {9100, 0, 11, 0, 0},
               {10489, 500, 16, 39, 0}, {10490, 499, 541, 0, 0}, {65535, 499, 541, 55045, 0}};
  for (const auto &c : cases) {
    const ScriptLocation l = Script_Locate(c.id);
    EXPECT_EQ(l.currentMap, c.map) << c.id;
    if (!c.map) {
      EXPECT_EQ(l.file, c.file) << c.id;
      EXPECT_EQ(l.bank, c.bank) << c.id;
    }
    EXPECT_EQ(l.index, c.index) << c.id;
  }
  EXPECT_EQ(Script_GetTrainerID(3000), 1);
  EXPECT_EQ(Script_GetTrainerID(5000), 1);
  EXPECT_EQ(Script_GetTrainerBattlerIndex(3000), 0u);
  EXPECT_EQ(Script_GetTrainerBattlerIndex(5000), 1u);
}

// Value-or-variable reads; ids without storage read 0 as results and keep
// nothing; flag 0 is never set.
TEST_F(ScriptManagerTest, VariablesAndFlags) {
  *VarsFlags_GetVarAddress(Vars(), 0x4005) = 77;
  EXPECT_EQ(FieldSystem_TryGetVar(fieldSystem_, 0x3FFF), 0x3FFF);
  EXPECT_EQ(FieldSystem_TryGetVar(fieldSystem_, 0x4005), 77);
  EXPECT_EQ(FieldSystem_GetVarPointer(fieldSystem_, 0x3FFF), nullptr);
  EXPECT_EQ(FieldSystem_GetVarPointer(fieldSystem_, 0x4120), nullptr);
  EXPECT_EQ(FieldSystem_GetVarPointer(fieldSystem_, 0x8000), nullptr) << "no script task runs";
  FieldSystem_SetFlag(fieldSystem_, 0);
  EXPECT_FALSE(FieldSystem_CheckFlag(fieldSystem_, 0));
  FieldSystem_SetFlag(fieldSystem_, 2911);
  EXPECT_TRUE(FieldSystem_CheckFlag(fieldSystem_, 2911));
  FieldSystem_ClearDailyFlags(fieldSystem_);
  EXPECT_FALSE(FieldSystem_CheckFlag(fieldSystem_, 2911));
  Script_SetTrainerDefeated(fieldSystem_, 3);
  EXPECT_TRUE(FieldSystem_CheckFlag(fieldSystem_, 1363));
}

// A script set as a field task runs to its end through the frames and
// gives every byte of heap 11 back; a second one while it runs is refused.
TEST_F(ScriptManagerTest, ASetScriptRunsToItsEndAndFreesItsHeap) {
  const u32 started = gFieldLeastScriptCount, free0 = FieldFree();
  ScriptManager_Set(fieldSystem_, 2005, nullptr);
  ASSERT_NE(fieldSystem_->task, nullptr);
  ScriptManager *m = FieldSystem_GetScriptManager(fieldSystem_);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(*(u16 *)ScriptManager_GetMemberPtr(m, SCRIPT_MANAGER_ACTIVE_SCRIPT_ID), 2005);
  testing::internal::CaptureStderr();
  ScriptManager_Set(fieldSystem_, 2006, nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not started"), std::string::npos);
  EXPECT_TRUE(FieldFrame());
  EXPECT_EQ(fieldSystem_->task, nullptr);
  EXPECT_EQ(gFieldLeastScriptCount, started + 1);
  EXPECT_EQ(FieldFree(), free0);
}

// A script whose entry lies past its file does not start: one line, its
// task ends, nothing leaks.
TEST_F(ScriptManagerTest, AScriptPastItsFileDoesNotStart) {
  const u32 free0 = FieldFree();
  testing::internal::CaptureStderr();
  ScriptManager_Set(fieldSystem_, 2100, nullptr);  // the common file has 30
  EXPECT_TRUE(FieldFrame());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("has no script 100"), std::string::npos);
  EXPECT_EQ(FieldFree(), free0);
}

// Init scripts: kind 2's first record runs at once; a kind-1 table whose
// first entry's variable is 0x4100 ends at once; an offset past the bytes
// finds nothing.
TEST_F(ScriptManagerTest, InitScriptsAreReadInsideTheirBytes) {
  const u32 free0 = FieldFree();
  u8 bytes[MAP_INIT_SCRIPTS] = {};
  MapHeaderData data{};
  fieldSystem_->mapHeaderData = &data;
  const struct {
    std::vector<u8> b;
    u32 kind;
    BOOL found;
  } cases[] = {{{2, 0xD5, 0x07, 0, 0, 0}, 2, TRUE},
               {{2, 0xD5, 0x07, 0, 0, 0}, 3, FALSE},
               {{1, 1, 0, 0, 0, 0, 0x00, 0x41, 0x00, 0x41, 5, 0}, 1, FALSE},
               {{1, 0xFF, 0xFF, 0xFF, 0x7F, 0}, 1, FALSE},
               {{1, 0xFB, 0, 0, 0, 0}, 1, FALSE}};
  for (const auto &c : cases) {
    std::memset(bytes, 0, sizeof bytes);
    std::memcpy(bytes, c.b.data(), c.b.size());
    std::memcpy(data.initScripts, bytes, sizeof bytes);
    EXPECT_EQ(FieldSystem_RunInitScript(fieldSystem_, c.kind), c.found);
  }
  EXPECT_EQ(fieldSystem_->task, nullptr);
  EXPECT_EQ(FieldFree(), free0);
}

// The kit's opcode list names the engine's table entry for every number,
// and every stand-in reads exactly the operands the list gives it.
TEST_F(ScriptManagerTest, TheOpcodeListMatchesTheTable) {
  ASSERT_EQ(std::size(fkit::kFieldScriptOps), (size_t)SCRIPT_COMMANDS);
  for (const romfix::ScriptOp &op : fkit::kFieldScriptOps) {
    const NamedHandler *h = nullptr;
    for (const NamedHandler &n : kHandlersByName)
      if (std::strcmp(n.name, op.name) == 0) h = &n;
    ASSERT_NE(h, nullptr) << op.name;
    EXPECT_EQ(gFieldScriptCommands[op.number], h->func) << op.number << " " << op.name;
  }
}

}  // namespace f_script_test

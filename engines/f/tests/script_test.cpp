// The field script machine, manager and command table: turns, waits and
// the call stack; files as outside input (reads, jumps and calls inside the
// file, runaway scripts stopped); the id ranges, variables and flags; map
// init scripts; the kit's opcode list against the engine's table.
#include "f/script.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "f/bag.h"
#include "f/field_task.h"
#include "f/game_records.h"
#include "f/tv_broadcast.h"
#include "f/heap.h"
#include "f/map_header_data.h"
#include "f/map_header.h"
#include "f/math_util.h"
#include "f/map_object.h"
#include "f/overworld_state.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/field_music.h"
#include "f/sound_bgm.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/special_encounters.h"
#include "f/system_flags.h"
#include "f/underground.h"
#include "f/vars_flags.h"
#include "romfix/romfix.h"

#include "field_fixture.h"
#include "map_object_fixture.h"
#include "script_fixture.h"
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

namespace f_script_test {

using fkit::FieldScript;

using ftest::WriteCommonScripts;

// Scripts of the case as the common file (ids 2000 + n), run as field
// tasks over a saved game's variables.
class ScriptCommands : public ScriptManagerTest {
 protected:
  void Scripts(const std::vector<FieldScript> &scripts) { ASSERT_TRUE(WriteCommonScripts(scripts)); }
  // Runs script `id` until it ends or `limit` frames pass; the frames.
  u32 Run(u16 id, u32 limit = 100) {
    ScriptManager_Set(fieldSystem_, id, nullptr);
    u32 f = 0;
    while (fieldSystem_->task && f < limit) FieldFrame(), f++;
    return f;
  }
  u16 Var(u16 id) { return *VarsFlags_GetVarAddress(Vars(), id); }
};

// Comparisons are unsigned; a branch follows the condition table, a code
// past its rows never branches, and a branch not taken (call or jump)
// still reads its five operand bytes.
TEST_F(ScriptCommands, ComparisonsAndBranches) {
  const struct {
    u16 value, literal;
    u8 condition;
    bool call;
    u16 result;  // 2 taken, 1 not
  } cases[] = {{0xFFFF, 1, fkit::kCondGreater, false, 2}, {1, 1, fkit::kCondEqual, false, 2},
               {0, 1, fkit::kCondLess, true, 2},         {0, 1, fkit::kCondGreater, true, 1},
               {1, 1, 6, false, 1},                      {1, 1, 255, true, 1}};
  for (const auto &c : cases) {
    const std::string at = c.call ? "CallIf" : "GoToIf";
    Scripts({FieldScript()
                 .Cmd("CompareVarToValue", {0x4000, c.literal})
                 .Cmd(at, {c.condition, "yes"})
                 .Cmd("SetVarFromValue", {0x4001, 1})
                 .Cmd("End")
                 .Label("yes")
                 .Cmd("SetVarFromValue", {0x4001, 2})
                 .Cmd("End")});
    *VarsFlags_GetVarAddress(Vars(), 0x4000) = c.value;
    *VarsFlags_GetVarAddress(Vars(), 0x4001) = 0;
    Run(2000);
    EXPECT_EQ(Var(0x4001), c.result) << at << " " << c.value << " vs " << c.literal << " condition " << (int)c.condition;
  }
}

// A wait of one frame: the next command runs two frames later; the
// counter counts down in its variable.
TEST_F(ScriptCommands, WaitTimeOneRunsTheNextCommandTwoFramesLater) {
  Scripts({FieldScript().Cmd("WaitTime", {1, 0x4002}).Cmd("SetVarFromValue", {0x4003, 7}).Cmd("End")});
  ScriptManager_Set(fieldSystem_, 2000, nullptr);
  FieldFrame();
  EXPECT_EQ(Var(0x4002), 1);
  FieldFrame();
  EXPECT_EQ(Var(0x4003), 0);
  EXPECT_TRUE(FieldFrame());
  EXPECT_EQ(Var(0x4003), 7);
}

// Registers 4-255 read 0 and keep nothing; absolute addresses read 0 and
// are never written, with a line.
TEST_F(ScriptCommands, RegistersPastFourAndAddressesAreInert) {
  Scripts({FieldScript()
               .Cmd("Unused_004", {7, 5})
               .Cmd("Unused_00C", {7, 0})
               .Cmd("GoToIf", {fkit::kCondNotEqual, "bad"})
               .Cmd("Unused_005", {1, 0x12345678})
               .Cmd("Unused_006", {1, 0x02000000})
               .Cmd("Unused_00C", {1, 0})
               .Cmd("GoToIf", {fkit::kCondNotEqual, "bad"})
               .Cmd("Unused_007", {0x02000000, 9})
               .Cmd("Unused_00F", {0x02000000, 0})
               .Cmd("GoToIf", {fkit::kCondNotEqual, "bad"})
               .Cmd("SetVarFromValue", {0x4001, 1})
               .Label("bad")
               .Cmd("End")});
  testing::internal::CaptureStderr();
  Run(2000);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(0x4001), 1);
  EXPECT_NE(err.find("absolute address 0x02000000 not followed"), std::string::npos) << err;
}

// A common script runs in context 1 while its caller waits; ending
// without its return releases the caller all the same (with a line); a
// second one while context 1 lives is refused and the caller goes on.
TEST_F(ScriptCommands, CommonAndParallelScripts) {
  Scripts({FieldScript().Cmd("CallCommonScript", {2001}).Cmd("SetVarFromValue", {0x4004, 1}).Cmd("End"),
           FieldScript().Cmd("SetVarFromValue", {0x4005, 1}).Cmd("ReturnCommonScript").Cmd("End"),
           FieldScript().Cmd("CallCommonScript", {2003}).Cmd("SetVarFromValue", {0x4004, 2}).Cmd("End"),
           FieldScript().Cmd("SetVarFromValue", {0x4005, 2}).Cmd("End"),
           FieldScript()
               .Cmd("Unused_013", {2005})
               .Cmd("CallCommonScript", {2001})
               .Cmd("SetVarFromValue", {0x4004, 3})
               .Cmd("End"),
           FieldScript().Cmd("WaitTime", {5, 0x4006}).Cmd("End")});
  const u32 free0 = FieldFree();
  const struct {
    u16 id, caller, common;
    const char *line;
  } cases[] = {{2000, 1, 1, nullptr}, {2002, 2, 2, "ended without returning"}, {2004, 3, 0, "refused"}};
  for (const auto &c : cases) {
    *VarsFlags_GetVarAddress(Vars(), 0x4004) = 0;
    *VarsFlags_GetVarAddress(Vars(), 0x4005) = 0;
    testing::internal::CaptureStderr();
    EXPECT_LT(Run(c.id), 100u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Var(0x4004), c.caller) << c.id;
    EXPECT_EQ(Var(0x4005), c.common) << c.id;
    if (c.line) {
      EXPECT_NE(err.find(c.line), std::string::npos) << err;
    }
    EXPECT_EQ(FieldFree(), free0) << c.id;
  }
}

// A script that never yields is stopped after 1,000,000 commands, both as
// a field task's frame and when run to its end within one call.
TEST_F(ScriptCommands, ARunawayScriptIsStopped) {
  Scripts({FieldScript().Label("again").Cmd("GoTo", {"again"})});
  const u32 free0 = FieldFree();
  testing::internal::CaptureStderr();
  FieldSystem_RunScript(fieldSystem_, 2000);
  EXPECT_EQ(Run(2000), 1u);
  const std::string err = testing::internal::GetCapturedStderr();
  size_t lines = 0;
  for (size_t at = err.find("1000000 commands"); at != std::string::npos; at = err.find("1000000 commands", at + 1))
    lines++;
  EXPECT_EQ(lines, 2u) << err;
  EXPECT_EQ(FieldFree(), free0);
}

// Variables and flags: subtraction wraps, flag 0 is never set, a random
// draw with bound 1 gives 0 and ends the turn, bound 0 gives 0 without a
// trap, record mode 3 changes nothing, a result without storage keeps
// nothing.
TEST_F(ScriptCommands, VariableAndFlagCommands) {
  Scripts({FieldScript()
               .Cmd("SubVar", {0x4007, 1})
               .Cmd("SetFlag", {0})
               .Cmd("CheckFlag", {0})
               .Cmd("GoToIf", {fkit::kCondEqual, "bad"})
               .Cmd("SetFlag", {301})
               .Cmd("CheckFlag", {301})
               .Cmd("GoToIf", {fkit::kCondLess, "bad"})
               .Cmd("GetRandom", {0x4008, 1})
               .Cmd("SetVarFromValue", {0x4009, 1})
               .Cmd("GetRandom2", {0x400A, 0})
               .Cmd("Unused_1E7", {5, 0, 9, 3})
               .Cmd("SetVarFromValue", {0x1234, 9})
               .Cmd("AddVar", {0x400B, 0x4007})
               .Label("bad")
               .Cmd("End")});
  *VarsFlags_GetVarAddress(Vars(), 0x4008) = 5;
  *VarsFlags_GetVarAddress(Vars(), 0x400A) = 5;
  const u32 record = GameRecords_GetRecordValue(SaveData_GetGameRecords(save_), 5);
  testing::internal::CaptureStderr();
  ScriptManager_Set(fieldSystem_, 2000, nullptr);
  FieldFrame();
  EXPECT_EQ(Var(0x4008), 0);
  EXPECT_EQ(Var(0x4009), 0) << "the draw ended the turn";
  Run(2000);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(0x4007), 0xFFFF);
  EXPECT_FALSE(FieldSystem_CheckFlag(fieldSystem_, 0));
  EXPECT_TRUE(FieldSystem_CheckFlag(fieldSystem_, 301));
  EXPECT_EQ(Var(0x4009), 1);
  EXPECT_EQ(Var(0x400A), 0);
  EXPECT_EQ(GameRecords_GetRecordValue(SaveData_GetGameRecords(save_), 5), record);
  EXPECT_EQ(Var(0x400B), 0xFFFF) << "a value operand reads the variable";
  EXPECT_NE(err.find("variable 0x1234 has no storage"), std::string::npos) << err;
}

}  // namespace f_script_test

namespace f_script_test {

// A hidden item's script finds item, quantity and flag in 0x8000-0x8002;
// the item finder's list of a map without signs holds only its end.
TEST_F(ScriptManagerTest, HiddenItems) {
  const fkit::KitHiddenItem item = fkit::KitHiddenItemRecord(3);
  const u16 script = (u16)(8000 + item.index);
  ScriptManager_Set(fieldSystem_, script, nullptr);
  ScriptManager *m = FieldSystem_GetScriptManager(fieldSystem_);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->specialVars[0], item.item);
  EXPECT_EQ(m->specialVars[1], item.quantity);
  EXPECT_EQ(m->specialVars[2], 730 + item.index);
  EXPECT_EQ(Script_GetHiddenItemRange(script), item.range);
  testing::internal::CaptureStderr();
  FieldFrame();  // the kit has no hidden items' file: the script does not run
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(fieldSystem_->task, nullptr);

  MapHeaderData data{};
  fieldSystem_->mapHeaderData = &data;
  fieldSystem_->playerAvatar = nullptr;
  HiddenItemTilePosition *list = FieldSystem_GetNearbyHiddenItems(fieldSystem_, HEAP_FIELD);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0].x, 0xFFFF);
  EXPECT_EQ(list[0].z, 0xFFFF);
  EXPECT_EQ(list[0].range, 0xFF);
  Heap_Free(list);
  fieldSystem_->mapHeaderData = nullptr;
}

}  // namespace f_script_test

namespace f_script_test {

// Scripts of the case (the common file) over building B's map objects;
// each frame the script task, then every object's and tracker's task.
class ScriptObjects : public ftest::MapObjectTest {
 protected:
  void SetUp() override {
    MapObjectTest::SetUp();
    UseKitFile("a/0/2/6");
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x4000));  // the movements' records
    fieldSystem_->location = &location_;
    location_.mapId = (s32)fkit::kMapB;
    for (u16 id : {1, 2}) {
      ObjectEvent e = Event(id, (u16)(4 + id), 8);
      MapObject_SetHeightCalculationDisabled(MapObjectMan_AddMapObjectFromHeader(man_, &e, fkit::kMapB), TRUE);
    }
  }
  void Scripts(const std::vector<FieldScript> &scripts) { ASSERT_TRUE(WriteCommonScripts(scripts)); }
  // Frames until script `id` ends (at most `limit`); the frames.
  u32 Run(u16 id, u32 limit = 200) {
    ScriptManager_Set(fieldSystem_, id, nullptr);
    u32 f = 0;
    for (; fieldSystem_->task && f < limit; f++) FieldFrame(), Frame();
    return f;
  }
  MapObject *Object(u16 id) { return MapObjMan_LocalMapObjByIndex(man_, id); }
  u16 Var(u16 id) { return *VarsFlags_GetVarAddress(SaveData_GetVarsFlags(fieldSystem_->saveData), id); }
  Location location_{};
};

// Two movements and one wait: the script goes on once both have ended.
TEST_F(ScriptObjects, OneWaitCoversTwoMovements) {
  Scripts({FieldScript()
               .Cmd("ApplyMovement", {1, "one"})
               .Cmd("ApplyMovement", {2, "two"})
               .Cmd("WaitMovement")
               .Cmd("SetVarFromValue", {0x4001, 1})
               .Cmd("End")
               .Label("one")
               .U16(12).U16(1).U16(254).U16(0)
               .Label("two")
               .U16(12).U16(2).U16(254).U16(0)});
  const u32 free0 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  ScriptManager_Set(fieldSystem_, 2000, nullptr);
  u32 f = 0;
  for (; fieldSystem_->task && f < 200; f++) {
    FieldFrame(), Frame();
    if (Var(0x4001) == 0) continue;
    EXPECT_EQ(MapObject_GetZ(Object(2)), 6) << "the longer walk had ended";
    break;
  }
  EXPECT_EQ(Var(0x4001), 1);
  EXPECT_EQ(MapObject_GetZ(Object(1)), 7);
  for (; fieldSystem_->task && f < 200; f++) FieldFrame(), Frame();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free0) << "trackers and lists freed";
}

// A built movement to the object's own tile is only its end and finishes
// at once; a list without its end in the file is ended after its steps;
// the movement type of an unknown object reads 0.
TEST_F(ScriptObjects, EdgeMovementsAndUnknownObjects) {
  MapObject_SetMovementType(Object(1), 3);
  Scripts({FieldScript()
               .Cmd("Unused_2A1", {1, 5, 8})
               .Cmd("WaitMovement")
               .Cmd("GetMovementType", {0x4002, 1})
               .Cmd("GetMovementType", {0x4003, 99})
               .Cmd("ApplyMovement", {2, "open"})
               .Cmd("WaitMovement")
               .Cmd("SetVarFromValue", {0x4001, 1})
               .Cmd("End")
               .Label("open")
               .U16(3).U16(1)});
  *VarsFlags_GetVarAddress(SaveData_GetVarsFlags(fieldSystem_->saveData), 0x4003) = 7;
  testing::internal::CaptureStderr();
  EXPECT_LT(Run(2000), 20u);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(0x4001), 1);
  EXPECT_EQ(Var(0x4002), 3);
  EXPECT_EQ(Var(0x4003), 0);
  EXPECT_EQ(MapObject_GetX(Object(1)), 5);
  EXPECT_EQ(MapObject_GetFacingDir(Object(2)), 3) << "its one step ran";
  EXPECT_NE(err.find("a movement without its end"), std::string::npos) << err;
}

}  // namespace f_script_test

namespace f_script_test {

// The bag through the item commands: machines are 328-427; an item not
// held counts 0; removing more than held removes nothing; a dummy leaves
// its result alone.
TEST_F(ScriptCommands, ItemCommands) {
  Scripts({FieldScript()
               .Cmd("IsItemTMHM", {327, 0x4001})
               .Cmd("IsItemTMHM", {328, 0x4002})
               .Cmd("IsItemTMHM", {427, 0x4003})
               .Cmd("IsItemTMHM", {428, 0x4004})
               .Cmd("GetItemQuantity", {4, 0x4005})
               .Cmd("AddItem", {4, 3, 0x4006})
               .Cmd("RemoveItem", {4, 5, 0x4007})
               .Cmd("CheckItem", {4, 3, 0x4008})
               .Cmd("GetItemQuantity", {4, 0x4009})
               .Cmd("Dummy08C", {1, 2, 0x400A})
               .Cmd("End")});
  *VarsFlags_GetVarAddress(Vars(), 0x4005) = 9;
  *VarsFlags_GetVarAddress(Vars(), 0x4007) = 9;
  *VarsFlags_GetVarAddress(Vars(), 0x400A) = 9;
  Run(2000);
  const u16 expected[] = {0, 1, 1, 0, 0, 1, 0, 1, 3, 9};
  for (u16 i = 0; i < 10; i++) EXPECT_EQ(Var((u16)(0x4001 + i)), expected[i]) << "variable " << std::hex << 0x4001 + i;
}

}  // namespace f_script_test

namespace f_script_test {

// Money within 0-999999 and coins within 0-50000 through the commands; a
// window hidden before it was shown is left alone with a line.
TEST_F(ScriptCommands, MoneyAndCoinCaps) {
  TrainerInfo *trainer = (TrainerInfo *)SaveData_GetTrainerInfo(save_);
  u16 *coins = SaveData_GetCoins(save_);
  const struct {
    u32 money;
    const char *command;
    u32 amount;
    u32 after;
  } money[] = {{999989, "GiveMoney", 20, 999999}, {5, "GiveMoney", 1000000, 999999}, {10, "RemoveMoney", 20, 0},
               {10, "RemoveMoney", 4, 6}};
  for (const auto &m : money) {
    Scripts({FieldScript().Cmd(m.command, {m.amount}).Cmd("CheckMoney", {0x4001, 0}).Cmd("End")});
    TrainerInfo_SetMoney(trainer, m.money);
    Run(2000);
    EXPECT_EQ(TrainerInfo_Money(trainer), m.after) << m.command << " " << m.amount << " from " << m.money;
    EXPECT_EQ(Var(0x4001), 1) << "a check for 0 answers 1";
  }
  const struct {
    u16 coins;
    const char *command;
    u16 amount;
    u16 after, canAdd10, canAdd11;
  } coinCases[] = {{49990, "AddCoins", 20, 50000, 1, 0}, {50000, "AddCoins", 1, 50000, 0, 0},
                   {40000, "AddCoins", 30000, 50000, 1, 1}, {5, "SubtractCoinsFromValue", 6, 5, 1, 1}};
  for (const auto &c : coinCases) {
    Scripts({FieldScript()
                 .Cmd("CheckCanAddCoins", {0x4002, 10})
                 .Cmd("CheckCanAddCoins", {0x4003, 11})
                 .Cmd(c.command, {c.amount})
                 .Cmd("GetCoinsAmount", {0x4004})
                 .Cmd("End")});
    Coins_SetValue(coins, c.coins);
    Run(2000);
    EXPECT_EQ(Var(0x4004), c.after) << c.command << " " << c.amount << " from " << c.coins;
    EXPECT_EQ(Var(0x4002), c.canAdd10) << c.coins;
    EXPECT_EQ(Var(0x4003), c.canAdd11) << c.coins;
  }
  Scripts({FieldScript().Cmd("HideMoney").Cmd("UpdateCoinDisplay").Cmd("End")});
  testing::internal::CaptureStderr();
  Run(2000);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("used before it was opened"), std::string::npos);
}

}  // namespace f_script_test

namespace f_script_test {

// The floors above the map of the saved special location (1 for a map
// the table lacks).
TEST_F(ScriptCommands, FloorsAboveTheSpecialLocation) {
  Location *special = FieldOverworldState_GetSpecialLocation(State());
  for (auto [mapId, floors] : {std::pair<s32, u16>{566, 5}, {14, 0}, {999, 1}}) {
    special->mapId = mapId;  // as the building's entrance stored it
    Scripts({FieldScript().Cmd("GetFloorsAbove", {0x4001}).Cmd("End")});
    Run(2000);
    EXPECT_EQ(Var(0x4001), floors) << mapId;
  }
}

}  // namespace f_script_test

namespace f_script_test {

// The reporter's interviews: eligible when the television block has room
// and the interview's own record allows it; its question from bank 621;
// an answer stored as the interview's segment (the second value never
// reaches it), nothing stored for an interview without a save, the
// trainer score raised either way; ids past 19 have nothing.
TEST_F(ScriptCommands, InterviewsAskStoreAndScore) {
  TVBroadcast *tv = (TVBroadcast *)SaveData_GetTVBroadcast(save_);
  GameRecords *records = SaveData_GetGameRecords(save_);
  const struct {
    u16 id, eligible, message;
    bool stores;
    u32 answerAt;
  } cases[] = {{15, 1, 115, true, 0}, {10, 1, 110, true, 0}, {1, 1, 101, false, 0},
               {2, 0, 102, true, 4},  // answered all the same, after the empty tower record
               {20, 0, 0, false, 0}};
  for (const auto &c : cases) {
    Scripts({FieldScript()
                 .Cmd("CheckTVInterviewEligible", {c.id, 0x4001})
                 .Cmd("CallTVInterview", {0}).U16(c.id).U16(0x4002).U16(0x4003)
                 .Cmd("CallTVInterview", {1}).U16(c.id).U16(77).U16(99)
                 .Cmd("CheckTVInterviewEligible", {c.id, 0x4004})
                 .Cmd("End")});
    const u32 score = GameRecords_GetTrainerScore(records);
    Run(2000);
    EXPECT_EQ(Var(0x4001), c.eligible) << c.id;
    EXPECT_EQ(Var(0x4002), 621) << c.id;
    EXPECT_EQ(Var(0x4003), c.message) << c.id;
    const TVSegment *stored = nullptr;
    for (const TVSegment &segment : tv->own1)
      if (segment.id == c.id) stored = &segment;
    EXPECT_EQ(stored != nullptr, c.stores) << c.id;
    if (stored) {
      EXPECT_EQ(stored->content[c.answerAt] | stored->content[c.answerAt + 1] << 8, 77) << c.id;
      EXPECT_EQ(Var(0x4004), 0) << "held until shown: " << c.id;
    }
    EXPECT_GT(GameRecords_GetTrainerScore(records), score) << c.id;
  }
}

// The frontier reporter's place by the multi news record's facility; the
// safari game's catches; a party slot past the party records nothing.
TEST_F(ScriptCommands, ReporterPlaceSafariCatchesAndPartySlots) {
  TVBroadcast *tv = (TVBroadcast *)SaveData_GetTVBroadcast(save_);
  const struct {
    u8 facility;
    u16 values[4];
  } places[] = {{3, {72, 36, 0, 14}}, {4, {37, 61, 1, 15}}, {5, {25, 36, 0, 14}}, {6, {59, 61, 1, 15}}, {7, {47, 21, 0, 14}}};
  for (const auto &p : places) {
    tv->frontierMulti[1] = p.facility;
    Scripts({FieldScript().Cmd("GetBattleFrontierReporterPosition", {0x4001, 0x4002, 0x4003, 0x4004}).Cmd("End")});
    Run(2000);
    for (u16 i = 0; i < 4; i++) EXPECT_EQ(Var(0x4001 + i), p.values[i]) << (int)p.facility << " " << i;
  }
  tv->safariGame[7] = 9;
  Scripts({FieldScript().Cmd("GetCurrentSafariGameCaughtNum", {0x4001}).Cmd("27C", {1, 321}).Cmd("27C", {2, 5})
               .Cmd("27C", {0, 6}).Cmd("2B8", {6}).Cmd("End")});
  const TVBroadcast before = *tv;
  testing::internal::CaptureStderr();
  Run(2000);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(0x4001), 9);
  EXPECT_EQ(tv->squareSegment[31], 2) << "the last find: the accessory";
  EXPECT_EQ(tv->squareSegment[32], 5);
  EXPECT_EQ(tv->squareSegment[34] | tv->squareSegment[35] << 8, 321);
  EXPECT_EQ(tv->squareSegment[0], before.squareSegment[0]) << "no creature from slot 6";
  EXPECT_EQ(std::memcmp(tv->own1, before.own1, sizeof tv->own1), 0);
  EXPECT_EQ(std::memcmp(tv->own2, before.own2, sizeof tv->own2), 0);
  EXPECT_EQ(std::memcmp(tv->own3, before.own3, sizeof tv->own3), 0);
  EXPECT_NE(err.find("party slot 6 past the party; nothing done"), std::string::npos) << err;
}

}  // namespace f_script_test

namespace f_script_test {

// The safari game: a start sets the flag, 30 balls and no steps and resets
// the television's safari record; an end clears the flag and both
// counters; another mode changes nothing.
TEST_F(ScriptCommands, TheSafariGameStartsAndEnds) {
  u16 *balls = FieldOverworldState_GetSafariBallCount(State()), *steps = FieldOverworldState_GetSafariStepCount(State());
  TVBroadcast *tv = (TVBroadcast *)SaveData_GetTVBroadcast(save_);
  const struct {
    u8 mode;
    bool active;
    u16 balls, steps;
  } cases[] = {{0, true, 30, 0}, {2, true, 7, 5}, {1, false, 0, 0}};
  for (const auto &c : cases) {
    *balls = 7, *steps = 5;
    tv->safariGame[7] = 4;
    Scripts({FieldScript().Cmd("StartEndSafariGame", {c.mode}).Cmd("End")});
    Run(2000);
    EXPECT_EQ(SystemFlag_CheckSafariGameActive(Vars()), c.active) << (int)c.mode;
    EXPECT_EQ(*balls, c.balls) << (int)c.mode;
    EXPECT_EQ(*steps, c.steps) << (int)c.mode;
    if (c.mode == 0) {
      EXPECT_EQ(tv->safariGame[7], 0) << "no catches yet";
    }
  }
}

// An empty bag's pockets hold nothing; after one item is added exactly one
// pocket holds it; a pocket past the bag's eight holds none.
TEST_F(ScriptCommands, PocketsHoldTheirItems) {
  Bag_Init(SaveData_GetBag(save_));
  FieldScript script;
  for (u16 p = 0; p <= 8; p++) script.Cmd("CheckPocketHasItems", {p, 0x4001 + p});
  script.Cmd("AddItem", {4, 1, 0x4010});
  for (u16 p = 0; p <= 8; p++) script.Cmd("CheckPocketHasItems", {p, 0x4011 + p});
  Scripts({script.Cmd("End")});
  Run(2000);
  u32 before = 0, after = 0;
  for (u16 p = 0; p <= 8; p++) before += Var(0x4001 + p), after += Var(0x4011 + p);
  EXPECT_EQ(before, 0u);
  EXPECT_EQ(Var(0x4010), 1) << "added";
  EXPECT_EQ(after, 1u);
  EXPECT_EQ(Var(0x4019), 0);
}

// The size contest: the creature's own size against the record it just
// set compares equal; a slot past the party reads 0 and sets nothing.
TEST_F(ScriptCommands, SizeContestSlotsPastThePartyReadZero) {
  Party_InitWithCapacity(SaveData_GetParty(save_), 6);
  Scripts({FieldScript()
               .Cmd("GiveVoskel", {fkit::kSpeciesMixed, 7, 0, 0x4005})
               .Cmd("UpdateSizeContestRecord", {0})
               .Cmd("CalcSizeContestResult", {0x4001, 0})
               .Cmd("CalcSizeContestResult", {0x4002, 6})
               .Cmd("UpdateSizeContestRecord", {6})
               .Cmd("CalcSizeContestResult", {0x4003, 0})
               .Cmd("End")});
  *VarsFlags_GetVarAddress(Vars(), 0x4002) = 9;
  testing::internal::CaptureStderr();
  Run(2000);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(0x4001), 1) << "equal";
  EXPECT_EQ(Var(0x4002), 0);
  EXPECT_EQ(Var(0x4003), 1) << "the record kept";
  EXPECT_NE(err.find("party slot 6 past the party"), std::string::npos) << err;
}

}  // namespace f_script_test

namespace f_script_test {

// The party's answers through the commands: eggs and fainted creatures
// do not count as able; the lead that is not an egg; the titans; a cure
// only for a creature poisoned to exactly 1 HP.
TEST_F(ScriptCommands, PartyQueries) {
  Party *party = SaveData_GetParty(save_);
  Party_InitWithCapacity(party, 6);
  Voskel *z = Voskel_New(HEAP_FIELD);
  const struct {
    u16 species;
    u32 hp, status;
    u8 egg;
  } members[] = {{fkit::kTitanSpecies[0], 9, 0, 1},
                 {fkit::kTitanSpecies[1], 0, 0, 0},
                 {fkit::kTitanSpecies[2], 1, 0x08, 0},
                 {fkit::kSpeciesMixed, 4, 0x08, 0}};
  for (const auto &m : members) {
    Make(z, m.species, 5);
    Set(z, VOSKEL_VALUE_CURRENT_HP, m.hp);
    Set(z, VOSKEL_VALUE_STATUS, m.status);
    Set(z, VOSKEL_VALUE_IS_EGG, m.egg);
    Party_AddVoskel(party, z);
  }
  Heap_Free(z);
  Scripts({FieldScript()
               .Cmd("CheckHasTwoAliveVrens", {0x4001})
               .Cmd("GetFirstNonEggInParty", {0x4002})
               .Cmd("CheckHasAllLegendaryTitansInParty", {0x4003})
               .Cmd("SurvivePoison", {0x4004, 3})
               .Cmd("SurvivePoison", {0x4005, 2})
               .Cmd("SurvivePoison", {0x4006, 2})
               .Cmd("End")});
  Run(2000);
  const u16 expected[] = {1, 1, 1, 0, 1, 0};
  for (u16 i = 0; i < 6; i++) EXPECT_EQ(Var((u16)(0x4001 + i)), expected[i]) << "variable " << std::hex << 0x4001 + i;
  EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 3), VOSKEL_VALUE_STATUS, nullptr), 0x08u);
}

}  // namespace f_script_test

namespace f_script_test {

// The party commands over a party of two species, an egg and a stranger's
// creature: counts, searches, friendship at its bounds, ribbons, the
// outsider test on the low half of the trainer id, slots and indexes past
// the tables read 0 and change nothing; gifts fill the party to six, then
// are refused.
class ScriptParty : public ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    party_ = SaveData_GetParty(save_);
    Party_InitWithCapacity(party_, PARTY_SIZE_MAX);
  }
  struct Member {
    u16 species;
    u8 level, friendship, egg, ball;
    u32 otId;
  };
  void Fill(std::initializer_list<Member> members) {
    Voskel *z = Voskel_New(HEAP_FIELD);
    for (const Member &m : members) {
      Make(z, m.species, m.level);
      Set(z, VOSKEL_VALUE_FRIENDSHIP, m.friendship);
      Set(z, VOSKEL_VALUE_IS_EGG, m.egg);
      Set(z, VOSKEL_VALUE_BALL, m.ball);
      Set(z, VOSKEL_VALUE_OT_ID, m.otId);
      Party_AddVoskel(party_, z);
    }
    Heap_Free(z);
  }
  u32 Value(u32 slot, u32 id) { return Voskel_GetValue(Party_GetVoskelBySlotIndex(party_, (s32)slot), id, nullptr); }
  Party *party_ = nullptr;
};

TEST_F(ScriptParty, CountsSearchesAndBounds) {
  const u32 player = TrainerInfo_ID((TrainerInfo *)SaveData_GetTrainerInfo(save_));
  const u16 a = fkit::kSpeciesMixed, b = fkit::kSpeciesMale;
  Fill({{a, 5, 250, 0, 4, player},
        {a, 9, 40, 1, 4, player},
        {b, 12, 5, 0, 11, player ^ 0xFFFF0000u},
        {b, 30, 70, 0, 4, player ^ 1u}});
  *VarsFlags_GetVarAddress(Vars(), 0x4030) = 1;  // the egg's slot
  *VarsFlags_GetVarAddress(Vars(), 0x4031) = 3;
  *VarsFlags_GetVarAddress(Vars(), 0x4032) = 2;
  Scripts({FieldScript()
               .Cmd("GetPartyCount", {0x4000})
               .Cmd("CountPartyNonEggs", {0x4001})
               .Cmd("CountPartyEggs", {0x4002})
               .Cmd("CountRepeatedSpeciesInParty", {0x4003, 0})
               .Cmd("CountRepeatedSpeciesInParty", {0x4004, b})
               .Cmd("FindPartySlotWithSpecies", {0x4005, b})
               .Cmd("FindPartySlotWithSpecies", {0x4006, 9})
               .Cmd("GetPartyVrenSpecies", {0x4030, 0x4007})
               .Cmd("GetPartyVrenSpecies", {0x4031, 0x4008})
               .Cmd("GetPartyVrenLevel", {0x4009, 1})
               .Cmd("CheckIsPartyVrenOutsider", {0x4032, 0x400A})
               .Cmd("CheckIsPartyVrenOutsider", {0x4031, 0x400B})
               .Cmd("IncreasePartyVrenFriendship", {10, 0})
               .Cmd("IncreasePartyVrenFriendship", {10, 2})  // ball 11 adds one
               .Cmd("IncreasePartyVrenFriendship", {0, 2})   // nothing, whatever the ball
               .Cmd("DecreasePartyVrenFriendship_Unused", {10, 3})
               .Cmd("DecreasePartyVrenFriendship_Unused", {100, 3})
               .Cmd("GetPartyVrenFriendship", {0x400C, 9})  // past the count
               .Cmd("GetPartyVrenMove", {0x400D, 0, 4})
               .Cmd("GetPartyVrenContestStat", {0, 6, 0x400E})
               .Cmd("SetPartyVrenRibbon", {3, 80})
               .Cmd("SetPartyVrenRibbon", {3, 5})
               .Cmd("SetPartyVrenRibbon", {2, 5})
               .Cmd("SetPartyVrenRibbon", {2, 79})
               .Cmd("GetPartyVrenRibbon", {0x400F, 3, 5})
               .Cmd("CountPartyRibbons", {0x4010})
               .Cmd("CountPartyVrenRibbons_Unused", {0x4011, 2})
               .Cmd("CountPartyVrensBelowLevelThreshold", {0x4012, 12})
               .Cmd("CountAliveVrensExcept", {0x4013, 0})
               .Cmd("GetPartyVrenNature", {0x4014, 1})
               .Cmd("End")});
  testing::internal::CaptureStderr();
  Run(2000);
  const std::string err = testing::internal::GetCapturedStderr();
  const struct {
    u16 var, value;
  } expected[] = {{0x4000, 4}, {0x4001, 3}, {0x4002, 1}, {0x4003, 1}, {0x4004, 2}, {0x4005, 2},
                  {0x4006, 255}, {0x4007, 0}, {0x4008, b}, {0x4009, 0}, {0x400A, 0}, {0x400B, 1},
                  {0x400C, 0}, {0x400D, 0}, {0x400E, 0}, {0x400F, 1}, {0x4010, 2}, {0x4011, 2},
                  {0x4012, 2}, {0x4013, 2}, {0x4014, 0}};
  for (const auto &e : expected) EXPECT_EQ(Var(e.var), e.value) << "variable " << std::hex << e.var;
  EXPECT_EQ(Value(0, VOSKEL_VALUE_FRIENDSHIP), 255u) << "250 + 10 stops at 255";
  // Ball 11 adds one, and so does the current map's place as its egg
  // location (0 here).
  const u32 label = MapHeader_GetMapLabelTextID((u32)fieldSystem_->location->mapId);
  EXPECT_EQ(Value(2, VOSKEL_VALUE_FRIENDSHIP), 16u + (label == 0 ? 1 : 0));
  EXPECT_EQ(Value(3, VOSKEL_VALUE_FRIENDSHIP), 0u) << "70 - 10 - 100 stops at 0";
  EXPECT_NE(err.find("party slot 9 holds no creature"), std::string::npos) << err;
  EXPECT_NE(err.find("ribbon 80 past the table"), std::string::npos) << err;
}

// An empty party: counts 0, searches 255 (6 for a move), the first non-egg
// 0. Two of a species, one an egg, are no repeat. Gifts fill the party to
// six and are then refused, nothing lost.
TEST_F(ScriptParty, EmptyPartiesEggsAndGifts) {
  Scripts({FieldScript()
               .Cmd("GetPartyCount", {0x4000})
               .Cmd("FindPartySlotWithSpecies", {0x4001, 1})
               .Cmd("FindPartySlotWithMove", {0x4002, 1})
               .Cmd("FindPartySlotWithNature", {0x4003, 0})
               .Cmd("GetFirstNonEggInParty", {0x4004})
               .Cmd("CountRepeatedSpeciesInParty", {0x4005, 0})
               .Cmd("CheckPartyHasHeldItem", {0, 0x4006})
               .Cmd("End")});
  Run(2000);
  const u16 empty[] = {0, 255, 6, 255, 0, 0, 0};
  for (u16 i = 0; i < 7; i++) EXPECT_EQ(Var((u16)(0x4000 + i)), empty[i]) << "variable " << std::hex << 0x4000 + i;

  const u16 a = fkit::kSpeciesMixed;
  Fill({{a, 5, 0, 0, 4, 1}, {a, 5, 0, 1, 4, 1}});
  Scripts({FieldScript()
               .Cmd("CountRepeatedSpeciesInParty", {0x4000, 0})
               .Cmd("GiveVoskel", {a, 7, 4, 0x4001})
               .Cmd("GiveEgg", {a, 3})
               .Cmd("GiveEgg", {a, 3})
               .Cmd("GiveEgg", {a, 3})
               .Cmd("GiveVoskel", {a, 8, 0, 0x4002})
               .Cmd("GiveEgg", {a, 3})
               .Cmd("CountPartyEggs", {0x4003})
               .Cmd("CheckPartyHasHeldItem", {4, 0x4004})
               .Cmd("End")});
  Run(2000);
  EXPECT_EQ(Var(0x4000), 0) << "the egg is no repeat";
  EXPECT_EQ(Var(0x4001), 1);
  EXPECT_EQ(Var(0x4002), 0) << "a full party refuses the gift";
  EXPECT_EQ(Var(0x4003), 4);
  EXPECT_EQ(Var(0x4004), 1);
  ASSERT_EQ(Party_GetCurrentCount(party_), 6u);
  EXPECT_EQ(Value(2, VOSKEL_VALUE_LEVEL), 7u);
  EXPECT_EQ(Value(2, VOSKEL_VALUE_HELD_ITEM), 4u);
  EXPECT_EQ(Value(3, VOSKEL_VALUE_IS_EGG), 1u);
  EXPECT_EQ(Value(3, VOSKEL_VALUE_EGG_LOCATION), SpecialMetLoc_GetId(1, 3)) << "a handed-over egg's place";
  EXPECT_EQ(Value(3, VOSKEL_VALUE_MET_LOCATION), 0u) << "not met until it hatches";
}

}  // namespace f_script_test

namespace f_script_test {

// The message slots a script fills, read while it waits: padded numbers
// (padding 0 keeps the number's own digits, a 32-bit literal all of them),
// a storage position counted by 30s, and operands read but unused, after
// which the next command still starts in its place.
TEST_F(ScriptParty, BufferedSlotsAndConsumedOperands) {
  PCBoxes *boxes = (PCBoxes *)SaveData_GetPCBoxes(save_);
  Voskel *z = Voskel_New(HEAP_FIELD);
  Make(z, fkit::kSpeciesMale, 9);
  ASSERT_TRUE(PCBoxes_TryStoreBoxVrenAt(boxes, 2, 5, Voskel_GetBoxVoskel(z)));
  Heap_Free(z);
  Scripts({FieldScript()
               .Cmd("BufferVarPaddingDigits", {0, 7, 2, 3})
               .Cmd("BufferVarPaddingDigits", {1, 7, 0, 5})
               .Cmd("BufferValuePaddingDigits", {2, 1234567890, 0, 1})
               .Cmd("BufferNumber", {3, 4096})
               .Cmd("BufferVrenNicknameFromPC", {4, 65})
               .Cmd("BufferPartyVrenNickname", {5, 0})  // no party: the slot is left
               .Cmd("BufferSpeciesNameFromVar", {6, 1, 0xFFFF, 0xFF})
               .Cmd("BufferBerryName", {6, 150, 0x4000})
               .Cmd("BufferSpeciesNameWithArticle", {6, 1, 0xFFFF, 0xFF})
               .Cmd("PlayCry", {1, 0x4000})
               .Cmd("StopMusic", {0xFFFF})
               .Cmd("SetVarFromValue", {0x4001, 9})
               .Cmd("WaitTime", {4, 0x4002})
               .Cmd("End")});
  testing::internal::CaptureStderr();
  ScriptManager_Set(fieldSystem_, 2000, nullptr);
  FieldFrame();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(0x4001), 9) << "every unused operand read";
  ScriptManager *m = FieldSystem_GetScriptManager(fieldSystem_);
  ASSERT_NE(m, nullptr);
  const auto slot = [&](u32 i) { return m->strTemplate->args[i].string; };
  String *expected = String_Init(32, HEAP_FIELD);
  const struct {
    s32 value;
    u32 digits, padding;
  } numbers[] = {{7, 3, 2}, {7, 1, 0}, {1234567890, 10, 0}, {4096, 4, 1}};
  for (u32 i = 0; i < 4; i++) {
    String_FormatInt(expected, numbers[i].value, numbers[i].digits, numbers[i].padding, 1);
    EXPECT_EQ(String_Compare(slot(i), expected), 0u) << "slot " << i;
  }
  EXPECT_EQ(String_Length(slot(0)), 3u) << "7 as 007";
  EXPECT_EQ(String_Length(slot(2)), 10u) << "all ten digits";
  BoxVoskel_GetValue(PCBoxes_GetBoxVrenAt(boxes, 2, 5), VOSKEL_VALUE_NICKNAME_STRING, expected);
  EXPECT_GT(String_Length(expected), 0u);
  EXPECT_EQ(String_Compare(slot(4), expected), 0u) << "65 is box 2, position 5";
  EXPECT_EQ(String_Length(slot(5)), 0u);
  EXPECT_NE(err.find("party slot 0 holds no creature"), std::string::npos) << err;
  String_Free(expected);
  while (fieldSystem_->task) FieldFrame();
}

}  // namespace f_script_test

namespace f_script_test {

// Scripts over the sound system and the kit's sound archive; each frame
// the script task, then the sound system's tick.
class ScriptSound : public ftest::FieldSoundTest {
 protected:
  void SetUp() override {
    RTC_SetHostClock(2027, 1, 10, 9, 0, 0);  // the map's day music, whatever ran before
    FieldSoundTest::SetUp();
    UseKitFile("a/0/1/0");
    UseKitFile("a/0/2/6");
  }
  void Scripts(const std::vector<FieldScript> &scripts) { ASSERT_TRUE(WriteCommonScripts(scripts)); }
  void Frame() {
    FieldFrame();
    SoundSystem_Tick();
  }
  u16 Var(u16 id) { return *VarsFlags_GetVarAddress(SaveData_GetVarsFlags(save_), id); }
  // Frames until `id` reads non-zero (at most 200).
  u32 FramesUntil(u16 id) {
    u32 f = 1;
    for (Frame(); !Var(id) && f < 200; f++) Frame();
    return f;
  }
};

// The music commands: the current piece read back and counted on its
// player; a stop named after another piece stops whatever plays; the
// override kept in the save; a pause of a player other than 1 and 7 left
// alone.
TEST_F(ScriptSound, MusicGoesThroughTheSoundLayer) {
  FieldBGM_PlayForMapHeader(fieldSystem_, fkit::kMapA);
  ASSERT_EQ(Sound_Impl_GetCurrentBGM(), fkit::kMapADayMusic);
  Scripts({FieldScript()
               .Cmd("GetCurrentBGM", {0x4000})
               .Cmd("IsSequencePlaying", {fkit::kMapADayMusic, 0x4001})
               .Cmd("SetSpecialBGM", {1234})
               .Cmd("SetBGMPlayerPaused", {3, 1})
               .Cmd("SetBGMPlayerPaused", {1, 1})
               .Cmd("StopMusic", {fkit::kMapANightMusic})
               .Cmd("IsSequencePlaying", {fkit::kMapADayMusic, 0x4002})
               .Cmd("SetVarFromValue", {0x4003, 1})
               .Cmd("End")});
  ScriptManager_Set(fieldSystem_, 2000, nullptr);
  FramesUntil(0x4003);
  EXPECT_EQ(Var(0x4000), fkit::kMapADayMusic);
  EXPECT_EQ(Var(0x4001), 1);
  EXPECT_EQ(Var(0x4002), 0) << "stopped, whatever the operand named";
  EXPECT_EQ(QVS_SndPlayerGetSeqNo(SoundSystem_GetSoundHandle(0)), -1);
  EXPECT_EQ(FieldBGM_GetOverride(fieldSystem_), 1234);
  EXPECT_EQ(*(u8 *)SoundSystem_GetParam(SOUND_SYSTEM_PARAM_FIELD_PAUSED), 1) << "player 1 paused";
  EXPECT_EQ(*(u8 *)SoundSystem_GetParam(SOUND_SYSTEM_PARAM_BGM_PAUSED), 0) << "player 3 is neither";
  while (fieldSystem_->task) Frame();
}

// A fade-out waits for the fade; one started while another runs keeps the
// running one and its wait ends with it. A wait on an effect that is not
// playing lets the next command run in the next frame.
TEST_F(ScriptSound, FadesAndEffectWaits) {
  FieldBGM_PlayForMapHeader(fieldSystem_, fkit::kMapA);
  const struct {
    u32 running;  // a fade already running, frames
    u16 frames;
    u32 waited;  // frames, the script's start and its first run among them
  } cases[] = {{0, 3, 5}, {2, 100, 4}};
  for (const auto &c : cases) {
    Scripts({FieldScript().Cmd("FadeOutBGM", {0, c.frames}).Cmd("SetVarFromValue", {0x4000, 1}).Cmd("End")});
    *VarsFlags_GetVarAddress(SaveData_GetVarsFlags(save_), 0x4000) = 0;
    if (c.running) Sound_FadeInBGM(127, c.running, 0);
    ScriptManager_Set(fieldSystem_, 2000, nullptr);
    EXPECT_EQ(FramesUntil(0x4000), c.waited) << c.frames;
    while (fieldSystem_->task) Frame();
  }
  Scripts({FieldScript().Cmd("WaitSE", {1500}).Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")});
  ScriptManager_Set(fieldSystem_, 2000, nullptr);
  EXPECT_EQ(FramesUntil(0x4001), 3u) << "started, paused, then on";
  while (fieldSystem_->task) Frame();
}

}  // namespace f_script_test

namespace f_script_test {

// A trainer's script (ids from 3000, the second of a double battle from
// 5000) picks its message types by battle kind; the result checks read
// member 23 and, like the approach poll, yield although they start
// nothing; an approach never started polls as done at once; the type
// always comes from the first trainer.
TEST_F(ScriptCommands, TrainerScriptsMessageTypesResultsAndApproaches) {
  UseKitFile(PathOf(57).c_str());
  const struct {
    u16 scriptId;
    u16 types[7];  // message types, rematch types, double
  } kinds[] = {{3000 + fkit::kKitPlainTrainer - 1, {0, 2, 0, 17, 0, 0, 0}},
               {3000 + fkit::kKitTrainer - 1, {3, 5, 6, 18, 0, 6, 1}},
               {5000 + fkit::kKitTrainer - 1, {7, 9, 10, 19, 0, 10, 1}}};
  for (const auto &k : kinds) {
    std::vector<romfix::Bytes> members(fkit::kScriptMembers, romfix::Bytes{0});
    const auto trainerScript = FieldScript()
                                   .Cmd("GetTrainerMessageTypes", {0x4000, 0x4001, 0x4002})
                                   .Cmd("GetTrainerRematchMessageTypes", {0x4003, 0x4004, 0x4005})
                                   .Cmd("CheckIsTrainerDoubleBattle", {0x4006})
                                   .Cmd("GetTrainerID", {0x4007})
                                   .Cmd("End");
    // A trainer's script is the one of its index in the trainers' file.
    members[1114] = romfix::ScriptFile(std::vector<FieldScript>(fkit::kKitPlainTrainer, trainerScript));
    ASSERT_TRUE(romfix::WriteFile("a/0/1/0", romfix::Varc(members)));
    Run(k.scriptId);
    for (u16 i = 0; i < 7; i++) EXPECT_EQ(Var((u16)(0x4000 + i)), k.types[i]) << k.scriptId << " variable " << i;
    EXPECT_EQ(Var(0x4007), Script_GetTrainerID(k.scriptId));
  }

  const auto checks = FieldScript()
                          .Cmd("CheckWonBattle", {0x4010})
                          .Cmd("CheckLostBattle", {0x4011})
                          .Cmd("CheckDidNotCapture", {0x4012})
                          .Cmd("GetBattleResult", {0x4013})
                          .Cmd("CheckIsApproachingTrainerTaskDone", {1, 0x4014})
                          .Cmd("GetApproachingTrainerType", {0x4015})
                          .Cmd("GetApproachingTrainerID", {1, 0x4016})
                          .Cmd("End");
  const auto plain = FieldScript()
                         .Cmd("GetTrainerID", {0x4010})
                         .Cmd("GetTrainerID", {0x4011})
                         .Cmd("GetTrainerID", {0x4012})
                         .Cmd("GetTrainerID", {0x4013})
                         .Cmd("GetTrainerID", {0x4014})
                         .Cmd("End");
  Scripts({plain});
  const u32 continuing = Run(2000);
  Scripts({checks});
  const struct {
    u32 result;
    u16 won, lost, notCaught;
  } results[] = {{1, 1, 0, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}, {4, 1, 0, 0}};
  for (const auto &r : results) {
    ScriptManager_Set(fieldSystem_, 2000, nullptr);
    ScriptManager *m = FieldSystem_GetScriptManager(fieldSystem_);
    ASSERT_NE(m, nullptr);
    m->battleResult = r.result;
    m->trainers[0].trainerType = 7, m->trainers[1].trainerType = 9;
    m->trainers[0].trainerId = 11, m->trainers[1].trainerId = 12;
    u32 f = 0;
    for (; fieldSystem_->task && f < 100; f++) FieldFrame();
    EXPECT_EQ(f, continuing + 5) << "five yields";
    EXPECT_EQ(Var(0x4010), r.won) << r.result;
    EXPECT_EQ(Var(0x4011), r.lost) << r.result;
    EXPECT_EQ(Var(0x4012), r.notCaught) << r.result;
    EXPECT_EQ(Var(0x4013), r.result);
    EXPECT_EQ(Var(0x4014), 1) << "no approach: done at once";
    EXPECT_EQ(Var(0x4015), 7) << "the first trainer's type";
    EXPECT_EQ(Var(0x4016), 12);
  }
}

// The battleground's draw: the first is always a gym leader, the others
// differ from those drawn before them or are none (4095); the stat trainer
// comes from its own table.
TEST_F(ScriptCommands, TheBattlegroundDrawsFourDifferentTrainers) {
  Scripts({FieldScript().Cmd("GetRandomBattlegroundTrainers", {0x4000, 0x4001, 0x4002, 0x4003}).Cmd("End")});
  const auto in = [](u16 id, const uint16_t *table, u32 n) { return std::find(table, table + n, id) != table + n; };
  u32 nones = 0;
  for (u32 seed = 0; seed < 200; seed++) {
    LCRNG_SetSeed(seed);
    Run(2000);
    const u16 a = Var(0x4000), b = Var(0x4001), c = Var(0x4002), d = Var(0x4003);
    ASSERT_TRUE(in(a, fkit::kKitBattlegroundGymLeaders, 8)) << seed;
    for (u16 x : {b, c}) ASSERT_TRUE(x == 4095 || in(x, fkit::kKitBattlegroundGymLeaders, 8)) << seed;
    ASSERT_TRUE(d == 4095 || in(d, fkit::kKitBattlegroundStatTrainers, 5)) << seed;
    EXPECT_NE(a, b);
    EXPECT_TRUE(c == 4095 || (c != a && c != b)) << seed;
    nones += (b == 4095) + (c == 4095) + (d == 4095);
  }
  EXPECT_GT(nones, 0u) << "a none draw leaves its variable at 4095";
}

// The world's counters and switches through their commands: the
// thresholds of the bonus-round streak (10) and the store's regulars (5),
// the newspaper deadline, the ghost stone counter cleared, a hidden
// location revealed and hidden again, the watch hidden and shown, the
// size contest's first record, the orb flag for orbs only, and a ghost
// chance past 100 that always shows it.
TEST_F(ScriptCommands, WorldCountersAndSwitches) {
  VarsFlags *vars = Vars();
  for (u16 wins : {9, 10}) {
    SystemVars_SetConsecutiveBonusRoundWins(vars, wins);
    // 4 purchases with 9 wins, 5 with 10.
    while (SystemVars_GetDepartmentStoreBuyCount(vars) < wins - 5) SystemVars_IncrementDepartmentStoreBuyCount(vars);
    Scripts({FieldScript()
                 .Cmd("CheckBonusRoundStreak", {0x4001})
                 .Cmd("CheckIsDepartmentStoreRegular", {0x4002})
                 .Cmd("End")});
    Run(2000);
    EXPECT_EQ(Var(0x4001), wins == 10 ? 1 : 0) << wins << " wins";
    EXPECT_EQ(Var(0x4002), wins == 10 ? 1 : 0) << SystemVars_GetDepartmentStoreBuyCount(vars) << " purchases";
  }

  SystemVars_SetPasysneiCounter(vars, 7);
  SystemVars_SetUndergroundTrapsSet(vars, 12);
  Scripts({FieldScript()
               .Cmd("SetNewsPressDeadline", {3})
               .Cmd("GetNewsPressDeadline", {0x4003})
               .Cmd("GetPasysneiCounter", {0x4004})
               .Cmd("ClearPasysneiCounter")
               .Cmd("GetPasysneiCounter", {0x4005})
               .Cmd("GetUndergroundTrapsSet", {0x4006})
               .Cmd("SetHiddenLocation", {2, 1})
               .Cmd("HideVosktch")
               .Cmd("End")});
  Run(2000);
  EXPECT_EQ(Var(0x4003), 3);
  EXPECT_EQ(Var(0x4004), 7);
  EXPECT_EQ(Var(0x4005), 0);
  EXPECT_EQ(Var(0x4006), 12);
  EXPECT_TRUE(SystemVars_CheckHiddenLocation(vars, 2));
  EXPECT_TRUE(SystemFlag_CheckVosktchHidden(vars));
  Scripts({FieldScript().Cmd("SetHiddenLocation", {2, 0}).Cmd("ShowVosktch").Cmd("End")});
  Run(2000);
  EXPECT_FALSE(SystemVars_CheckHiddenLocation(vars, 2));
  EXPECT_FALSE(SystemFlag_CheckVosktchHidden(vars));

  Underground *underground = SaveData_GetUnderground(save_);
  Scripts({FieldScript().Cmd("InitSizeContestRecord").Cmd("TrySetUnusedCollectedOrbFlag", {134}).Cmd("End")});
  Run(2000);
  EXPECT_EQ(SystemVars_GetSizeContestRecord(vars), 0x8200);
  EXPECT_EQ(underground->collectedOrb, 0) << "item 134 is no orb";
  Scripts({FieldScript().Cmd("TrySetUnusedCollectedOrbFlag", {136}).Cmd("End")});
  Run(2000);
  EXPECT_EQ(underground->collectedOrb, 1);

  FieldScript ghosts;
  for (u16 i = 0; i < 20; i++) ghosts.Cmd("CheckShouldShowGhost", {150, (u16)(0x4010 + i)});
  Scripts({ghosts.Cmd("End")});
  Run(2000);
  for (u16 i = 0; i < 20; i++) EXPECT_EQ(Var((u16)(0x4010 + i)), 1) << "150 acts as 100";
}

}  // namespace f_script_test

namespace f_script_test {

// The talked-to trainer's defeated flag by its local id: set once, then
// the jump skips; an offset of 0 lands on the next command. A script no
// object started sets nothing and never jumps, with a line.
TEST_F(ScriptObjects, TheTargetTrainersDefeatedFlag) {
  Scripts({FieldScript()
               .Cmd("GoToIfTargetTrainerDefeated", {"skip"})
               .Cmd("SetVarFromValue", {0x4000, 1})
               .Cmd("SetTargetTrainerDefeated")
               .Label("skip")
               .Cmd("GoToIfTargetTrainerDefeated", {"next"})
               .Label("next")
               .Cmd("SetVarFromValue", {0x4001, 1})
               .Cmd("End")});
  VarsFlags *vars = SaveData_GetVarsFlags(fieldSystem_->saveData);
  const struct {
    bool object;
    u16 first;
    bool defeated;
  } cases[] = {{true, 1, true}, {true, 0, true}, {false, 1, false}};
  for (const auto &c : cases) {
    if (!c.object) Script_ClearTrainerDefeated(fieldSystem_, 1);
    *VarsFlags_GetVarAddress(vars, 0x4000) = *VarsFlags_GetVarAddress(vars, 0x4001) = 0;
    testing::internal::CaptureStderr();
    ScriptManager_Set(fieldSystem_, 2000, c.object ? Object(1) : nullptr);
    for (u32 f = 0; fieldSystem_->task && f < 50; f++) FieldFrame(), Frame();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Var(0x4000), c.first) << c.object;
    EXPECT_EQ(Var(0x4001), 1) << c.object;
    EXPECT_EQ(Script_IsTrainerDefeated(fieldSystem_, 1), c.defeated) << c.object;
    EXPECT_EQ(err.find("no object started the script") != std::string::npos, !c.object) << err;
  }
}

// A new creature in the daily garden through the script, read back as the
// first slot's species of the kit's list.
TEST_F(ScriptCommands, TheGardenTakesANewCreature) {
  UseKitFile(PathOf(fkit::kEncounterDataArchive).c_str());
  Scripts({FieldScript().Cmd("AddSarvendelVren").Cmd("GetSarvendelSlot1Species", {0x4001}).Cmd("End")});
  Run(2000);
  const SpecialEncounter *block = SaveData_GetSpecialEncounters(save_);
  ASSERT_LT(block->ridavoRevavaNewest, 16);
  EXPECT_EQ(Var(0x4001), fkit::KitGardenSpecies(block->ridavoRevavaNewest));
}

}  // namespace f_script_test

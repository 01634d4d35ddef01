// The field scripts on the kit's continued game: banks chosen by script
// number, the machine's reads, jumps, calls and waits, the run's
// environment and its contexts, the variables and flags, and the core
// commands, written with the kit's script writer and run by the field's
// own task loop.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "e/field_system.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/main.h"
#include "e/map_object.h"
#include "e/save_data.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"
#include "continued_field.h"
#include "script_ops.h"

using namespace QZ_NS;
using ekit::Script;

namespace {

// These ids lie in the stored range and outside the temporary variables a map's entry clears, so a
// value outlives its run. A test that runs several scripts therefore resets the ones it checks.
constexpr u16 kOut = 0x4050, kOut2 = 0x4051, kOut3 = 0x4052;

// The fixture of these tests. A test writes archive 12 first and starts a script afterwards,
// because the run takes its bank from that file; results come back through variables, captured
// stderr and the assert counter.
class FieldScripts : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    etest::ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    // The baseline is taken after the field is up and before a script starts. Comparing against it
    // makes sense once the run has ended, since a live run still holds its contexts, bank and
    // environment.
    heapFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  }
  // Archive 12 with the header member, then `banks` (bank, its scripts).
  static void WriteBanks(const std::map<u16, std::vector<Script>> &banks) {
    // The size makes kHiddenItemScriptBank the highest valid index. `members[bank]` is not
    // range-checked, so a caller must keep to that limit; banks that are not passed stay as empty
    // members.
    std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    for (const auto &[bank, scripts] : banks) members[bank] = romfix::ScriptFile(scripts);
    // A failed ASSERT returns from this helper alone, not from the test that called it.
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  }
  // Unlike WriteBanks, this stores the bytes untouched, without ScriptFile building an entry
  // table. That lets a test supply a bank whose offsets or code are malformed.
  static void WriteRaw(u16 bank, const romfix::Bytes &member) {
    std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    members[bank] = member;
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  }
  // Map A's scripts 1..n.
  static void WriteMapA(const std::vector<Script> &scripts) { WriteBanks({{ekit::kMapAScriptBank, scripts}}); }
  // Starts script n as the field starts a talk, then passes until the
  // field is idle again, at most `cap`; the passes it took.
  u32 Run(u16 n, MapObject *object = nullptr, u32 cap = 50) {
    // EXPECT is used because ASSERT needs a function returning void, and Run returns its pass
    // count.
    EXPECT_NE(StartMapSceneScript(fs_, n, object), nullptr);
    for (u32 i = 1; i <= cap; i++) {
      MainLoopPass();
      // The check comes after the pass, so a script that ends in the frame it starts gives 1, not
      // 0. Exact frame counts in the tests below rest on this.
      if (!fs_->task) return i;
    }
    // Reached when the task is still alive after `cap` passes. The returned cap keeps the caller
    // going, but the test is already marked as failed.
    ADD_FAILURE() << "the run never ended";
    return cap;
  }
  u16 Var(u16 id) { return FieldSystem_VarGet(fs_, id); }
  MapObject *Person() { return MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, ekit::kMapAPersonId); }
  u32 heapFree_ = 0;
};

Script Mark(u16 value) { return Script().Cmd("SetVar", {kOut, value}).Cmd("End"); }

TEST_F(FieldScripts, NumbersChooseTheirBankAndEntry) {
  // Each mark is unique across the banks, so the value left in kOut names both the bank and the
  // entry that ran.
  WriteBanks({{ekit::kMapAScriptBank, {Mark(101), Mark(102), Mark(103)}},
              {ekit::kStdScriptBank, {Mark(200), Mark(201)}},
              {ekit::kTrainerScriptBank, {Mark(300)}},
              {ekit::kHiddenItemScriptBank, {Mark(800), Mark(801)}}});
  // Map scripts count from 1, so 3 is the third entry and leaves 103. The other ranges count from
  // their base: 2001 is entry 1 of the standard bank and leaves 201, 8001 is entry 1 of the hidden
  // item bank and leaves 801. Script 0 lands on the same entry as 2000.
  const struct {
    u16 script, mark;
  } cases[] = {{0, 200}, {1, 101}, {3, 103}, {2000, 200}, {2001, 201}, {3000, 300}, {8001, 801}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    // Without the reset a script that did nothing could pass on the mark of the case before it.
    FieldSystem_VarSet(fs_, kOut, 0);
    EXPECT_EQ(Run(c.script), 1u) << "straight-line code ends in the frame it starts";
    EXPECT_EQ(Var(kOut), c.mark);
  }
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heapFree_) << "contexts, banks and the environment freed";
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(FieldScripts, BanksAndCodeFromTheRomStayInsideTheirMember) {
  // Entry 1's offset word past the bank, an entry starting past it, an
  // opcode cut in half, an operand cut short, a jump and a call out of it,
  // a command without a handler.
  auto bank = [](std::vector<u8> code) {
    // An entry's offset counts from the end of its own four-byte word: the word at byte 0 holds 4,
    // and 4 + 4 gives byte 8. Bytes 4 to 7 are filler between the table and the code.
    romfix::Bytes b = {4, 0, 0, 0, 0, 0, 0, 0};  // entry 0 at byte 8
    b.insert(b.end(), code.begin(), code.end());
    return b;
  };
  // The first member has 6 bytes, so script 2's offset word at bytes 4 to 7 is cut off. In the
  // second, 0x40 + 4 = 68 lies past the end. The third runs a whole SetVar on 0x4051 and then
  // finds one byte of a two-byte opcode. The jump goes 0x1000 forward; the call's 0xFFFFFFF0 is
  // -16, which from code this near the start lands before byte 0. Opcodes are little-endian, so
  // 0x60, 0x03 is 864.
  const struct {
    romfix::Bytes member;
    u16 script;
    const char *line;
  } cases[] = {
      {romfix::Bytes{0, 0, 0, 0, 2, 0}, 2, "its entry's offset lies past the bank"},
      {romfix::Bytes{0x40, 0, 0, 0, 2, 0}, 1, "its entry starts past the bank"},
      {bank({41, 0, 0x51, 0x40, 1, 0, 0x29}), 1, "the code runs past the bank's end"},
      {bank({41, 0, 0x51, 0x40, 1}), 1, "a command's operands run past the bank's end"},
      {bank({22, 0, 0x00, 0x10, 0, 0}), 1, "a jump or call leaves the bank"},
      {bank({26, 0, 0xF0, 0xFF, 0xFF, 0xFF}), 1, "a jump or call leaves the bank"},
      {bank({0x74, 0x00}), 1, "command 116 has no handler"},
      {bank({0x60, 0x03}), 1, "command 864 has no handler"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    WriteRaw(ekit::kMapAScriptBank, c.member);
    FieldSystem_VarSet(fs_, kOut, 0);
    // Capture starts after the setup and is taken right after the run, so each case sees its own
    // message. A second capture may not start until the first has been collected.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(c.script), 1u);
    const std::string err = testing::internal::GetCapturedStderr();
    // The message has to name the script number as it was asked for and the bank it resolved to,
    // not just the reason.
    EXPECT_NE(err.find(std::string("script ") + std::to_string(c.script) + " (bank 1): " + c.line), std::string::npos)
        << err;
  }
  EXPECT_EQ(Var(kOut), 0) << "no command ran past the refusal";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heapFree_);
}

// A context's command count bounds its opcode lookups. A count above the table's size, such as
// 900, is lowered to SCRIPT_COMMANDS, while a smaller one, such as 17, is kept. The context is an
// uninitialised local, so the state and comparison checks show that InitScriptContext sets both
// fields itself.
TEST_F(FieldScripts, TheCountWordIsCappedAtTheTable) {
  ScriptContext c;
  InitScriptContext(&c, gScriptCmdTable, 900);
  EXPECT_EQ(c.cmdCount, SCRIPT_COMMANDS);
  InitScriptContext(&c, gScriptCmdTable, 17);
  EXPECT_EQ(c.cmdCount, 17u);
  EXPECT_EQ(c.runState, SCRIPT_STOPPED);
  EXPECT_EQ(c.comparisonResult, CMP_LESS);
}

TEST_F(FieldScripts, ARunawayScriptIsStoppedAndTheFieldGoesOn) {
  // The loop has no command that yields, so control would never return to the main loop without
  // the budget.
  WriteMapA({Script().Label("loop").Cmd("AddVar", {kOut, 1}).Cmd("GoTo", {"loop"})});
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(1), 1u);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("1000000 commands or waits in one call without a yield"), std::string::npos) << err;
  // Each turn spends two commands, AddVar and GoTo, so half the budget is additions. With the
  // 1,000,000 the message names, that is 500,000, which a 16-bit variable holds as 500,000 - 7 *
  // 65,536 = 41,248. The cast applies the same wrap to the expected value.
  EXPECT_EQ(Var(kOut), (u16)(SCRIPT_RUN_BUDGET / 2));
}

TEST_F(FieldScripts, NineteenCallsReturnInOrderAndTheTwentiethReturnsFurtherOut) {
  // Level k calls level k + 1 and then counts its return; level 20 returns.
  Script s;
  // The main code makes call 1 and levels 1 to 19 make calls 2 to 20, one more than the context
  // can hold return addresses for. kOut2 shows that the unwinding got all the way back here.
  s.Cmd("Call", {"l1"}).Cmd("SetVar", {kOut2, 1}).Cmd("End");
  for (int k = 1; k < 20; k++) {
    const std::string next = "l" + std::to_string(k + 1);
    // Each level adds 1 only after the call it made has returned to it, so kOut counts the levels
    // that were returned to.
    s.Label("l" + std::to_string(k)).Cmd("Call", {next.c_str()}).Cmd("AddVar", {kOut, 1}).Cmd("Return");
  }
  s.Label("l20").Cmd("Return");
  WriteMapA({s, Script().Cmd("Return").Cmd("SetVar", {kOut3, 1}).Cmd("End")});
  Run(1);
  // The twentieth call, made by level 19, stores no return address. Level 20's Return therefore
  // takes the one level 18 left when it called level 19, and execution resumes in level 18. Levels
  // 18 down to 1 each add 1, which gives 18.
  EXPECT_EQ(Var(kOut), 18) << "level 19's return address was never held";
  EXPECT_EQ(Var(kOut2), 1);
  Run(2);
  EXPECT_EQ(Var(kOut3), 0) << "a return at depth 0 ends the script";
}

// Wait n puts n in its variable and ends the frame; each later frame takes one off, and reaching 0
// only marks the context as running again. The next command comes a frame after that. For n = 1,
// pass 1 sets up, pass 2 polls down to 0 and pass 3 runs SetVar and End, hence 3; for n = 3 the
// polls are passes 2 to 4 and the total is 5.
TEST_F(FieldScripts, WaitsResumeTheFrameAfterTheirLastPoll) {
  WriteMapA({Script().Cmd("Wait", {1, kOut2}).Cmd("SetVar", {kOut, 1}).Cmd("End"),
             Script().Cmd("Wait", {3, kOut2}).Cmd("SetVar", {kOut, 1}).Cmd("End")});
  const struct {
    u16 script;
    u32 frames;
  } cases[] = {{1, 3}, {2, 5}};
  for (const auto &c : cases) {
    FieldSystem_VarSet(fs_, kOut, 0);
    EXPECT_EQ(Run(c.script), c.frames) << "Wait n: the next command n + 1 frames later";
    EXPECT_EQ(Var(kOut), 1);
    EXPECT_EQ(Var(kOut2), 0);
  }
  // Wait 0 counts down through 0xFFFF: 65,536 polls.
  WriteMapA({Script().Cmd("Wait", {0, kOut2}).Cmd("SetVar", {kOut, 2}).Cmd("End")});
  FieldSystem_VarSet(fs_, kOut, 0);
  ASSERT_NE(StartMapSceneScript(fs_, 1, nullptr), nullptr);
  MainLoopPass();
  auto *env = static_cast<ScriptEnvironment *>(TaskManager_GetEnvironment(fs_->task));
  // The script a run is started with sits in slot 0.
  ScriptContext *ctx = env->contexts[0];
  // The context is stepped directly, which spares the test 65,536 full main loop passes. `polls`
  // counts the calls that leave the context still waiting; the call that reaches 0 ends the loop
  // uncounted, hence the + 1 below. The limit of 70,000 keeps a wait that never finishes from
  // hanging the test.
  u32 polls = 0;
  while (polls < 70000 && RunScriptCommand(ctx) && ctx->runState == SCRIPT_WAITING) polls++;
  EXPECT_EQ(polls + 1, 65536u);
  EXPECT_EQ(Var(kOut), 0) << "the command after the wait runs on the next call";
  MainLoopPass();
  EXPECT_EQ(Var(kOut), 2);
  EXPECT_EQ(fs_->task, nullptr);
}

TEST_F(FieldScripts, StandardScriptsReleaseTheirCallerAndParallelScriptsRunBeside) {
  // Script 1 calls standard script 2000, which marks, releases it and ends
  // a frame later; script 2 starts script 3 beside itself.
  WriteBanks({{ekit::kMapAScriptBank,
               {Script().Cmd("CallStd", {2000}).Cmd("CopyVar", {kOut2, kOut}).Cmd("End"),
                Script().Cmd("RunScript", {3}).Cmd("Wait", {1, kOut3}).Cmd("AddVar", {kOut, 1}).Cmd("End"),
                Script().Cmd("Wait", {2, 0x4053}).Cmd("CopyVar", {kOut2, kOut}).Cmd("End")}},
              {ekit::kStdScriptBank,
               {Script().Cmd("SetVar", {kOut, 5}).Cmd("RestartCurrentScript").Cmd("Wait", {1, kOut3}).Cmd("SetVar", {kOut, 6}).Cmd("End")}}});
  // In pass 1 the caller starts 2000 and waits, and 2000 runs in the same pass up to its Wait. In
  // pass 2 both waits finish. In pass 3 slot 0 copies kOut while it is still 5, and then the
  // standard script stores 6.
  EXPECT_EQ(Run(1), 3u);
  EXPECT_EQ(Var(kOut2), 5) << "the caller resumed the frame after its release, before the standard script went on";
  EXPECT_EQ(Var(kOut), 6);
  FieldSystem_VarSet(fs_, kOut, 0);
  // RunScript ends its caller's frame, so script 2 sets up its Wait 1 in pass 2, while script 3
  // set up its Wait 2 in pass 1. Both come due in pass 4, where slot 0 adds 1 before slot 1 copies
  // it. The two waits count in different variables because they run down side by side.
  EXPECT_EQ(Run(2), 4u);
  EXPECT_EQ(Var(kOut2), 1) << "slot 0 ran first in the frame both resumed";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heapFree_);
}

TEST_F(FieldScripts, ContextSlotsAreNeverOverwritten) {
  // Script 1 runs 2 in slot 1 and asks for slot 1 again while 2 waits;
  // then it calls standard script 2000, which calls 2001, which finds all
  // three slots live: 2002 never starts and 2001 goes on without waiting.
  WriteBanks({{ekit::kMapAScriptBank,
               {Script().Cmd("RunScript", {2}).Cmd("RunScript", {2}).Cmd("Wait", {1, kOut2}).Cmd("CallStd", {2000})
                    .Cmd("SetVar", {kOut, 1}).Cmd("End"),
                Script().Cmd("Wait", {1, 0x4053}).Cmd("End")}},
              {ekit::kStdScriptBank,
               {Script().Cmd("CallStd", {2001}).Cmd("RestartCurrentScript").Cmd("End"),
                Script().Cmd("CallStd", {2002}).Cmd("RestartCurrentScript").Cmd("End"),
                Script().Cmd("SetVar", {kOut3, 9}).Cmd("End")}}});
  // Script 2002 would store 9 here, so the 0 checked at the end shows that it never ran.
  FieldSystem_VarSet(fs_, kOut3, 0);
  testing::internal::CaptureStderr();
  // Script 1's Wait gives script 2 time to end, which frees slot 1 before CallStd 2000 needs it.
  // Scripts 1, 2000 and 2001 then fill the three slots. If 2 were still live, 2001 would be the
  // script refused instead of 2002.
  EXPECT_EQ(Run(1), 9u);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("script 1 (bank 1): command 19 would start a script in a slot that still runs one"), std::string::npos)
      << err;
  EXPECT_NE(err.find("script 2001 (bank 140): command 20 finds no free context slot"), std::string::npos) << err;
  // Script 1 gets past its CallStd only if the releases come back through 2001 and 2000, so a
  // refused start must not leave the chain waiting.
  EXPECT_EQ(Var(kOut), 1);
  EXPECT_EQ(Var(kOut3), 0);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heapFree_);
}

TEST_F(FieldScripts, ReleasesToggleTheBitBelowTheirOwn) {
  WriteMapA({Script().Cmd("RestartCurrentScript").Cmd("End")});
  ASSERT_NE(StartMapSceneScript(fs_, 1, nullptr), nullptr);
  auto *env = static_cast<ScriptEnvironment *>(TaskManager_GetEnvironment(fs_->task));
  // The mask is seeded with a mixed pattern after the run exists and before its first pass, so
  // that a bit already set and a bit still clear can both be seen to flip.
  env->stdWaitMask = 0x5A;
  // The mask carries over from case to case. Id 0 has no bit below it and changes nothing. Id 2
  // flips bit 1, set in 0x5A, giving 0x58; id 3 flips bit 2, clear in 0x58, giving 0x5C. A release
  // that just cleared its bit would leave 0x58 in the last case.
  const struct {
    u8 id, mask;
  } cases[] = {{0, 0x5A}, {2, 0x58}, {3, 0x5C}};
  for (const auto &c : cases) {
    ScriptContext *ctx = CreateScriptContext(fs_, 1);
    ASSERT_NE(ctx, nullptr);
    ctx->id = c.id;
    // One call runs both the release and End, as the release does not yield; false reports that
    // the script has ended. The test made this context, so it also destroys it.
    EXPECT_FALSE(RunScriptCommand(ctx));
    EXPECT_EQ(env->stdWaitMask, c.mask) << (int)c.id;
    DestroyScriptContext(ctx);
  }
  // The run started above has not had a pass yet. It is played out here so that the test does not
  // end with a live task.
  for (u32 i = 0; i < 5 && fs_->task; i++) MainLoopPass();
  EXPECT_EQ(fs_->task, nullptr);
}

TEST_F(FieldScripts, TheEnvironmentKeepsTheTalkAndItsAttributes) {
  WriteMapA({Script()
                 .Cmd("CopyVar", {kOut, VAR_SPECIAL_LAST_TALKED})
                 .Cmd("SetVar", {VAR_SPECIAL_RESULT, 9})
                 .Cmd("CopyVar", {kOut2, VAR_SPECIAL_RESULT})
                 .Cmd("ObjectGoTo", {ekit::kMapAPersonId, "talked"})
                 .Cmd("End")
                 .Label("talked")
                 .Cmd("DirectionGoTo", {DIR_SOUTH, "south"})
                 .Cmd("End")
                 .Label("south")
                 .Cmd("SetVar", {kOut3, 1})
                 .Cmd("End")});
  ASSERT_NE(Person(), nullptr);
  // ObjectGoTo reaches \"talked\" only if the object's id was kept for the run, and DirectionGoTo
  // reaches \"south\" only if the facing was kept too. kOut3 therefore checks both at once.
  Run(1, Person());
  EXPECT_EQ(Var(kOut), ekit::kMapAPersonId);
  EXPECT_EQ(Var(kOut2), 9);
  EXPECT_EQ(Var(kOut3), 1) << "the talked-to object and the facing at the start";
  // The 77 makes the 0 below a value the second run copied, not one left from before.
  FieldSystem_VarSet(fs_, kOut, 77);
  Run(1);
  EXPECT_EQ(Var(kOut), 0) << "without an object the last-talked variable keeps 0";
  EXPECT_EQ(Var(kOut3), 1);

  // With no run, the attributes and special variables have no address.
  etest::gAsserts = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(FieldSysGetAttrAddr(fs_, SCRIPTENV_SCRIPT), nullptr);
  // A special variable without an address reads as its own number, the same answer an id outside
  // the stored range gives, and a write to it reports failure.
  EXPECT_EQ(Var(VAR_SPECIAL_RESULT), VAR_SPECIAL_RESULT);
  EXPECT_FALSE(FieldSystem_VarSet(fs_, VAR_SPECIAL_RESULT, 1));
  // This environment belongs to no run, so its attribute addresses can be checked on their own and
  // the test has to free it. 55 is the last valid number and 56 the first refused; 31 and 32 lie
  // on either side of the border between the two trainers' records.
  ScriptEnvironment *env = ScriptEnvironment_New();
  EXPECT_EQ(FieldSysGetAttrAddrInternal(env, 56), nullptr);
  EXPECT_EQ(FieldSysGetAttrAddrInternal(env, 55), &env->specialVars[13]);
  EXPECT_EQ(FieldSysGetAttrAddrInternal(env, 31), &env->trainers[0].approachTask);
  EXPECT_EQ(FieldSysGetAttrAddrInternal(env, 32), &env->trainers[1].distance);
  EXPECT_EQ(FieldSysGetAttrAddrInternal(env, 15), &env->contexts[2]);
  Heap_Free(env);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("script attribute 8 asked for with no script running"), std::string::npos) << err;
  EXPECT_NE(err.find("script attribute 56 past the environment's 55"), std::string::npos) << err;
  // One assert each for the attribute, the read and the write without a run, and one for attribute
  // 56.
  EXPECT_EQ(etest::gAsserts, 4u);
}

TEST_F(FieldScripts, VariablesAndFlagsShareOneNumbering) {
  VarsFlags *block = Save_VarsFlags_Get(fs_->saveData);
  // Looking at the block as raw bytes pins the saved layout: variable 0x4000 comes first, low byte
  // first.
  auto *bytes = reinterpret_cast<u8 *>(block);
  FieldSystem_VarSet(fs_, 0x4000, 0x1234);
  EXPECT_EQ(bytes[0], 0x34);
  EXPECT_EQ(bytes[1], 0x12);
  etest::gAsserts = 0;
  FieldSystem_VarSet(fs_, 0x416F, 0);
  const struct {
    u16 id, value;
    bool stored;
  } vars[] = {{0x0123, 0x0123, false}, {0x3FFF, 0x3FFF, false}, {0x4000, 0x1234, true},
              {0x416F, 0, true},       {0x4170, 0x4170, false}, {0x7FFF, 0x7FFF, false}};
  // Ids below 0x4000 are plain numbers: they read as themselves, have no pointer and raise no
  // assert. The stored range is 0x4000 to 0x416F. Ids past it also read as themselves, but each
  // read and each pointer request asserts, so two ids give 4.
  for (const auto &v : vars) {
    SCOPED_TRACE(v.id);
    EXPECT_EQ(Var(v.id), v.value);
    EXPECT_EQ(GetVarPointer(fs_, v.id) != nullptr, v.stored);
  }
  EXPECT_EQ(etest::gAsserts, 4u) << "the two ids past the block, read and asked for";

  // The copy of the whole block catches a stray write anywhere in it, not just at the flag that
  // was asked for.
  const std::vector<u8> before(bytes, bytes + Save_VarsFlags_sizeof());
  FieldSystem_FlagSet(fs_, 0);
  EXPECT_FALSE(FieldSystem_FlagCheck(fs_, 0));
  // The counter is reset after flag 0's calls, so the 3 expected below are the two sets and the
  // one check that lie past the ranges.
  etest::gAsserts = 0;
  FieldSystem_FlagSet(fs_, 2912);
  FieldSystem_FlagSet(fs_, 0x4040);
  EXPECT_FALSE(FieldSystem_FlagCheck(fs_, 2912));
  EXPECT_EQ(etest::gAsserts, 3u);
  EXPECT_EQ(std::vector<u8>(bytes, bytes + Save_VarsFlags_sizeof()), before) << "flag 0 and flags past the ranges";
  FieldSystem_FlagSet(fs_, 2911);
  // The variables 0x4000 to 0x416F take 368 * 2 = 736 bytes and the flags follow them. Flag 2911
  // is byte 2911 / 8 = 363 of those, with remainder 7, so bit 7, or 0x80.
  EXPECT_EQ(bytes[736 + 363], 0x80);

  // A map's entry clears its flags 1-63 and temporary variables, not the
  // object graphics, story flags or the temporary flags in memory.
  for (u16 f : {1, 63, 64, 0x4000, 0x403F}) FieldSystem_FlagSet(fs_, f);
  // 0x401F is the last temporary variable and 0x4020 the first of the graphics variables, so the
  // pair checks where the clearing stops.
  for (u16 v : {0x4001, 0x401F, 0x4020}) FieldSystem_VarSet(fs_, v, 5);
  ClearTempFieldEventData(fs_);
  for (u16 f : {1, 63}) EXPECT_FALSE(FieldSystem_FlagCheck(fs_, f)) << f;
  for (u16 f : {64, 0x4000, 0x403F}) EXPECT_TRUE(FieldSystem_FlagCheck(fs_, f)) << f;
  EXPECT_EQ(Var(0x4001), 0);
  EXPECT_EQ(Var(0x401F), 0);
  EXPECT_EQ(FieldSystem_VarGetObjectEventGraphicsId(fs_, 0), 5);
  etest::gAsserts = 0;
  EXPECT_EQ(FieldSystem_VarGetObjectEventGraphicsId(fs_, 16), 0) << "past the sixteen graphics variables";
  EXPECT_EQ(etest::gAsserts, 1u);
  // 2720 is the first daily flag, and 2719 just below it must survive. Flag 2911, set further up,
  // checks the far end of the range.
  FieldSystem_FlagSet(fs_, 2719);
  FieldSystem_FlagSet(fs_, 2720);
  ClearDailyFlags(fs_);
  EXPECT_TRUE(FieldSystem_FlagCheck(fs_, 2719));
  EXPECT_FALSE(FieldSystem_FlagCheck(fs_, 2720));
  EXPECT_FALSE(FieldSystem_FlagCheck(fs_, 2911));
}

TEST_F(FieldScripts, WhatAScriptMarksLastsUntilTheNextMapIsEntered) {
  WriteMapA({Script()
                 .Cmd("SetFlag", {1}).Cmd("SetFlag", {63}).Cmd("SetFlag", {64}).Cmd("SetFlag", {0x4000})
                 .Cmd("SetVar", {0x4001, 5}).Cmd("SetVar", {0x4020, 7}).Cmd("SetVar", {0x4030, 9})
                 .Cmd("End")});
  Run(1);
  // The end of a run does not clear temporary flags; entering a map does.
  EXPECT_TRUE(FieldSystem_FlagCheck(fs_, 1));
  // Down into the door: the map change that takes the player into B.
  for (u32 i = 0; i < 200 && (fs_->location->mapId == ekit::kMapA || fs_->task); i++) {
    // The key is pressed anew before each pass. The loop goes on after the map id changes until
    // the task is gone too, so the checks below see map B once its entry has finished.
    etest::Press(PAD_KEY_DOWN);
    MainLoopPass();
  }
  etest::Press(0);
  ASSERT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_FALSE(FieldSystem_FlagCheck(fs_, 1));
  EXPECT_FALSE(FieldSystem_FlagCheck(fs_, 63));
  EXPECT_EQ(Var(0x4001), 0);
  EXPECT_TRUE(FieldSystem_FlagCheck(fs_, 64)) << "a story flag";
  EXPECT_TRUE(FieldSystem_FlagCheck(fs_, 0x4000)) << "a temporary flag lives in memory until the game ends";
  EXPECT_EQ(Var(0x4020), 7) << "an object's graphics";
  // The sixteen graphics variables end at 0x402F, so 0x4030 is an ordinary one.
  EXPECT_EQ(Var(0x4030), 9);
}

TEST_F(FieldScripts, TrainerAndHiddenItemNumbers) {
  const struct {
    u16 script, trainer;
    bool partner;
  } cases[] = {{3000, 1, false}, {4999, 2000, false}, {5000, 1, true}, {5100, 101, true}};
  // The two ranges name the same trainers: 3000 to 4999 give the script number less 2999, and from
  // 5000 on it is less 4999 and marks the second of a pair. So 3000 and 5000 both give trainer 1,
  // and 5100 gives 101.
  for (const auto &c : cases) {
    EXPECT_EQ(ScriptNumToTrainerNum(c.script), c.trainer) << c.script;
    EXPECT_EQ(ScriptNoToDoublePartnerNo(c.script) == TRUE, c.partner) << c.script;
  }
  EXPECT_EQ(HiddenItemScriptNoToFlagId(8000), 800);
  EXPECT_EQ(HiddenItemScriptNoToHiddenItemIdx(8799), 799);
  TrainerFlagSet(fs_->saveData, 7);
  // Trainer flags are ordinary flags at an offset of 1360: trainer 7 is flag 1367.
  EXPECT_TRUE(FieldSystem_FlagCheck(fs_, 1367));
  EXPECT_TRUE(TrainerFlagCheck(fs_->saveData, 7));
  TrainerFlagClear(fs_->saveData, 7);
  EXPECT_FALSE(FieldSystem_FlagCheck(fs_, 1367));
}

TEST_F(FieldScripts, CoreCommandsCompareBranchAndStore) {
  // Each case's script leaves its answer in kOut.
  auto branch = [](Script s, u8 condition) {
    // The answer is 2 if the branch was taken and 1 if not. The SetVar of 1 stands between the
    // comparison and GoToIf, so it must leave the comparison result alone. Conditions 0, 1 and 2
    // are less, equal and greater.
    return s.Cmd("SetVar", {kOut, 1}).Cmd("GoToIf", {condition, "taken"}).Cmd("End").Label("taken").Cmd("SetVar", {kOut, 2}).Cmd("End");
  };
  // Some cases depend on state. Flag 300 is set by one case and cleared by the next. CallIf with
  // condition 0 is taken without a comparison because a fresh context starts as less; its answer
  // is 1 + 10 = 11. 0x8000 is greater than 1 only when unsigned. Comparing \"variable\" 5 uses 0,
  // although reading id 5 with VarGet gives 5. In the index case, CopyLocal replaces the 7 with
  // the 0 read from index 4.
  const struct {
    const char *what;
    Script script;
    u16 expected;
  } cases[] = {
      {"SetVar stores the number", Script().Cmd("SetVar", {0x4001, 9}).Cmd("SetVar", {kOut, 0x4001}).Cmd("End"), 0x4001},
      {"SetOrCopyVar reads the variable", Script().Cmd("SetVar", {0x4001, 9}).Cmd("SetOrCopyVar", {kOut, 0x4001}).Cmd("End"), 9},
      {"SetOrCopyVar of a number", Script().Cmd("SetOrCopyVar", {kOut, 5}).Cmd("End"), 5},
      {"AddVar wraps", Script().Cmd("SetVar", {kOut, 0xFFFF}).Cmd("AddVar", {kOut, 1}).Cmd("End"), 0},
      {"SubVar wraps", Script().Cmd("SetVar", {0x4002, 3}).Cmd("SetVar", {kOut, 0}).Cmd("SubVar", {kOut, 0x4002}).Cmd("End"), 0xFFFD},
      {"a set flag compares equal", branch(Script().Cmd("SetFlag", {300}).Cmd("CheckFlag", {300}), 1), 2},
      {"a clear flag compares less", branch(Script().Cmd("ClearFlag", {300}).Cmd("CheckFlag", {300}), 0), 2},
      {"a condition past the table never branches", branch(Script().Cmd("CheckFlag", {300}), 6), 1},
      {"var to value, unsigned", branch(Script().Cmd("SetVar", {0x4003, 0x8000}).Cmd("CompareVarToValue", {0x4003, 1}), 2), 2},
      {"var to var", branch(Script().Cmd("SetVar", {0x4003, 3}).Cmd("SetVar", {0x4004, 3}).Cmd("CompareVarToVar", {0x4003, 0x4004}), 1), 2},
      {"a plain number names no variable", branch(Script().Cmd("CompareVarToValue", {5, 0}), 1), 2},
      {"data words, low bytes", branch(Script().Cmd("LoadWord", {0, 0x1FF}).Cmd("LoadByte", {1, 0xFF}).Cmd("CompareLocalToLocal", {0, 1}), 1), 2},
      {"a data index past 3 reads 0", branch(Script().Cmd("LoadByte", {0, 7}).Cmd("LoadByte", {4, 9}).Cmd("CopyLocal", {0, 4}).Cmd("CompareLocalToValue", {0, 0}), 1), 2},
      {"handheld addresses read 0", branch(Script().Cmd("WriteByteToAddr", {0x02000000, 7}).Cmd("CompareAddrToValue", {0x02000000, 0}), 1), 2},
      {"flag by variable", Script().Cmd("SetVar", {0x4005, 301}).Cmd("SetFlagVar", {0x4005}).Cmd("CheckFlagVar", {0x4005, kOut}).Cmd("End"), 1},
      {"cleared by variable", Script().Cmd("SetVar", {0x4005, 301}).Cmd("ClearFlagVar", {0x4005}).Cmd("CheckFlagVar", {0x4005, kOut}).Cmd("End"), 0},
      {"trainer flags", branch(Script().Cmd("SetTrainerFlag", {12}).Cmd("CheckTrainerFlag", {12}), 1), 2},
      {"a call returns after itself", Script().Cmd("CallIf", {0, "sub"}).Cmd("AddVar", {kOut, 10}).Cmd("End")
                                              .Label("sub").Cmd("SetVar", {kOut, 1}).Cmd("Return"), 11},
      {"opcode 486 does nothing", Script().Cmd("SetVar", {kOut, 4}).Raw(486).Cmd("AddVar", {kOut, 1}).Cmd("End"), 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    WriteMapA({c.script});
    // No case expects 0xAAAA, so a script that never writes its answer fails.
    FieldSystem_VarSet(fs_, kOut, 0xAAAA);
    Run(1);
    EXPECT_EQ(Var(kOut), c.expected);
  }
  // The flag set by the trainer case is in the save and outlasts the run that set it.
  EXPECT_TRUE(TrainerFlagCheck(fs_->saveData, 12));
}

TEST(ScriptOps, TheWritersListMatchesTheTable) {
  // This has to be an ASSERT: the loop below indexes both tables up to SCRIPT_COMMANDS.
  ASSERT_EQ(std::size(ekit::kScriptOps), (size_t)SCRIPT_COMMANDS);
  for (u32 n = 0; n < SCRIPT_COMMANDS; n++) {
    EXPECT_EQ(ekit::kScriptOps[n].number, n);
    // A built command has its operands listed; one not built yet has a
    // place in the table and no operands to write.
    EXPECT_EQ(gScriptCmdTable[n] != nullptr, std::string(ekit::kScriptOps[n].operands) != "?") << n;
  }
  // Both opcodes share one handler, the one that does nothing.
  EXPECT_EQ(gScriptCmdTable[1], gScriptCmdTable[486]);
}

} // namespace

// The effect script machine: its command table against the kit's opcode
// list, yields and waits, checked script files, calls and returns, the
// substitute sequence, the once-only effects and the position codes.
#include "m2/btlv_effvm.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "effect_script_builder.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_mcss.h"
#include "m2_test.h"
#include "romfix/romfix.h"

namespace btlv_effvm_test {

using QZ_NS::BtlvEffvm;
using QZ_NS::BtlvEffvmParam;
using QZ_NS::BtlvEffvmWork;
using m2kit::EffectScript;
using m2kit::EffectScriptFile;
using ScriptBytes = std::vector<uint8_t>;

constexpr u32 kMoves = 400, kEffects = 120;

// A started view whose script archives are the case's own: moves and
// effects end at once unless the case gives them a script.
class Effvm : public m2test::BattleClientCase {
 protected:
  void SetUp() override {
    BattleClientCase::SetUp();
    AddOwn(0, 1, m2test::KitStats{40, 20, 20, 20, 20, 20}, 40);
    AddOwn(6, 1, m2test::KitStats{40, 20, 20, 20, 20, 20}, 40);
    moves_.assign(kMoves, m2kit::EffectScriptEndFile());
    effects_.assign(kEffects, m2kit::EffectScriptEndFile());
  }
  void TearDown() override {
    view_.Drop();
    for (const char *a : {"a/0/6/5", "a/0/6/6"}) std::filesystem::remove(a);
    BattleClientCase::TearDown();
  }
  void Move(u32 n, const std::vector<EffectScript> &entries) { moves_.at(n) = EffectScriptFile(entries); }
  void Effect(u32 n, const std::vector<EffectScript> &entries) { effects_.at(n - 561) = EffectScriptFile(entries); }
  // Writes the archives and starts the view.
  void Make() {
    std::filesystem::create_directories("a/0/6");
    ASSERT_TRUE(romfix::WriteFile("a/0/6/5", romfix::Varc(moves_)));
    ASSERT_TRUE(romfix::WriteFile("a/0/6/6", romfix::Varc(effects_)));
    m2test::ViewRig::UseScreens();
    if (!std::filesystem::exists("a/0/0/4")) UseKitArchive("a/0/0/4");  // the creatures' sprites
    client_ = MakeClient(0, QZ_NS::CLIENT_KIND_PLAYER);
    view_.Make(work_.get(), client_);
    vm_ = QZ_NS::BtlvEffect_GetEffvm();
    ASSERT_NE(vm_, nullptr);
    // The sprites at 0 and 1, from the two creatures' sources.
    QZ_NS::BtlvEffect_AddVoskel(sources_.at(0), 0);
    QZ_NS::BtlvEffect_AddVoskel(sources_.at(1), 1);
  }
  BtlvEffvmWork *W() const { return QZ_NS::BtlvEffvm_GetWork(vm_); }
  // Frames until the machine reports idle; the frames that reported busy.
  int RunOut(int limit = 200) {
    int n = 0;
    while (n < limit && QZ_NS::BtlvEffvm_Main(vm_)) n++;
    return n;
  }
  // The same through the effect system's frame, so the sprites' motions and
  // the camera a script starts run out too.
  static int RunView(int limit = 200) {
    int n = 0;
    while (n < limit) {
      QZ_NS::BtlvEffect_Main();
      if (!QZ_NS::BtlvEffect_GetInstance()->busy) break;
      n++;
    }
    return n;
  }
  std::vector<ScriptBytes> moves_, effects_;
  QZ_NS::BattleClient *client_ = nullptr;
  m2test::ViewRig view_;
  BtlvEffvm *vm_ = nullptr;
};

u32 Operands(const char *kinds) {
  u32 n = 0;
  for (const char *p = kinds; *p; p++)
    if (*p != ' ' && (p == kinds || p[-1] == ' ')) n++;
  return n;
}

// Every listed command is the table's under its number and reads exactly
// its listed operands: the value set after it is seen.
TEST_F(Effvm, TheOpcodeListMatchesTheCommandTable) {
  const std::set<std::string> ends = {"Return", "WaitExternal", "End"};
  ASSERT_EQ(std::size(m2kit::kEffectScriptOps), (size_t)QZ_NS::BTLV_EFFVM_COMMANDS);
  std::set<std::string> names;
  for (const m2kit::EffectScriptOp &op : m2kit::kEffectScriptOps) {
    EXPECT_TRUE(names.insert(op.name).second) << op.name;
    EXPECT_EQ(op.number, (unsigned)(&op - m2kit::kEffectScriptOps));
    EXPECT_NE(QZ_NS::MOVE_SCRCMD[op.number], nullptr) << op.name;
  }
  // One effect per command, each followed by SetValue 1234.
  u32 n = 0;
  for (const m2kit::EffectScriptOp &op : m2kit::kEffectScriptOps) {
    if (ends.count(op.name)) continue;
    std::string kinds;
    for (u32 i = 0; i < Operands(op.operands); i++) kinds += " n";
    std::vector<m2kit::ScriptArg> zeros(Operands(op.operands), m2kit::ScriptArg(0u));
    Effect(600 + n++, {EffectScript().Raw((uint16_t)op.number, kinds, zeros).Cmd("SetValue", {1234u}).Cmd("End")});
  }
  Make();
  n = 0;
  for (const m2kit::EffectScriptOp &op : m2kit::kEffectScriptOps) {
    if (ends.count(op.name)) continue;
    SCOPED_TRACE(op.name);
    QZ_NS::BtlvEffvm_Start(vm_, 0, 1, (uint16_t)(600 + n++), nullptr);
    RunView();
    EXPECT_EQ(W()->value, 1234);
  }
}

// A script begun with yield 0 runs up to its first wait in its first frame;
// after the wait one command a frame. Waits of 0 and 1 frames both end in
// the first frame after the command.
TEST_F(Effvm, YieldAndFrameWaitsPlaceEachCommandInItsFrame) {
  const struct {
    u32 frames;
    int secondAt;  // the frame whose command sets value 2
  } cases[] = {{0, 3}, {1, 3}, {2, 4}, {3, 5}};
  for (u32 i = 0; i < std::size(cases); i++)
    Effect(600 + i, {EffectScript()
                         .Cmd("SetYield", {0u})
                         .Cmd("SetValue", {1u})
                         .Cmd("WaitFrames", {cases[i].frames})
                         .Cmd("SetValue", {2u})
                         .Cmd("SetValue", {3u})
                         .Cmd("End")});
  Make();
  for (u32 i = 0; i < std::size(cases); i++) {
    SCOPED_TRACE(cases[i].frames);
    QZ_NS::BtlvEffvm_Start(vm_, 0, 1, (uint16_t)(600 + i), nullptr);
    std::vector<int> values;
    for (int f = 0; f < 10; f++) {
      QZ_NS::BtlvEffvm_Main(vm_);
      values.push_back(W()->value);
    }
    EXPECT_EQ(values[0], 1) << "up to the wait in the first frame";
    EXPECT_EQ(values[cases[i].secondAt - 2], 1);
    EXPECT_EQ(values[cases[i].secondAt - 1], 2);
    EXPECT_EQ(values[cases[i].secondAt], 3) << "one command a frame after a wait";
  }
}

// Broken files run nothing and the machine is idle in the next frame; a
// turn past the file's entries is set back to 0 in the caller's record.
TEST_F(Effvm, BrokenScriptFilesRunNothing) {
  ScriptBytes pastEnd = EffectScriptFile({EffectScript().Cmd("End")});
  pastEnd[4] = 0xF0;  // entry 0's offset past the file
  effects_[600 - 561] = pastEnd;
  effects_[601 - 561] = ScriptBytes{1, 0, 0, 0, 8};  // the offset word cut short
  effects_[602 - 561] = ScriptBytes{};
  Move(1, {EffectScript().Cmd("SetValue", {10u}).Cmd("End"), EffectScript().Cmd("SetValue", {11u}).Cmd("End")});
  Make();
  for (u32 effect : {600u, 601u, 602u, 561 + kEffects + 3}) {
    SCOPED_TRACE(effect);
    QZ_NS::BtlvEffvm_Start(vm_, 0, 1, (uint16_t)effect, nullptr);
    EXPECT_EQ(QZ_NS::BtlvEffvm_GetScriptKind(vm_), -1) << "nothing loaded";
    EXPECT_EQ(RunOut(), 0);
  }
  BtlvEffvmParam p;
  QZ_NS::BtlvEffvmParam_Clear(&p);
  p.bytes[1] = 1;
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 1, &p);
  RunOut();
  EXPECT_EQ(W()->value, 11) << "the second entry";
  p.bytes[1] = 2;
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 1, &p);
  EXPECT_EQ(p.bytes[1], 0) << "set back in the caller's record";
  RunOut();
  EXPECT_EQ(W()->value, 10);
}

// A call keeps the caller's attacker, defender, value and file, and its
// jumps stay good after the return; a call too deep, to a move number or
// to a missing member goes on with the next command; a return without a
// call ends the script.
TEST_F(Effvm, CallsAndReturnsRestoreTheCallerAndItsFile) {
  Effect(600, {EffectScript()
                   .Cmd("SetValue", {5u})
                   .Cmd("Call", {601u, 3u, 5u})
                   .Cmd("SetVar", {55u, 0u})
                   .Cmd("IfVarConst", {16u, 0u, 5u, m2kit::ScriptArg("kept")})
                   .Cmd("End")
                   .Label("kept")
                   .Cmd("Call", {1u, 14u, 16u})
                   .Cmd("Call", {561u + kEffects + 5, 14u, 16u})
                   .Cmd("Jump", {m2kit::ScriptArg("on")})
                   .Cmd("End")
                   .Label("on")
                   .Cmd("SetValue", {6u})
                   .Cmd("End")});
  Effect(601, {EffectScript()
                   .Cmd("IfVarConst", {17u, 1u, 3u, m2kit::ScriptArg("out")})
                   .Cmd("IfVarConst", {57u, 1u, 5u, m2kit::ScriptArg("out")})
                   .Cmd("SetValue", {9u})
                   .Cmd("Return")
                   .Label("out")
                   .Cmd("SetVar", {55u, 99u})
                   .Cmd("Return")});
  // Calls itself: the 17th call runs nothing and the script goes on.
  Effect(602, {EffectScript().Cmd("SetVar", {55u, 1u}).Cmd("Call", {602u, 14u, 16u}).Cmd("SetValue", {7u}).Cmd("End")});
  Effect(603, {EffectScript().Cmd("SetValue", {8u}).Cmd("Return").Cmd("SetValue", {9u}).Cmd("End")});
  Make();
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 600, nullptr);
  RunOut();
  EXPECT_EQ(W()->userValue, 0) << "the callee saw attacker 3 and defender 5";
  EXPECT_EQ(W()->value, 6) << "the caller's value came back and its jumps held";
  EXPECT_EQ(W()->attacker, 0);
  EXPECT_EQ(W()->defender, 1);
  const u32 before = QZ_NS::QJL_HeapGetFreeSize(0);
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 602, nullptr);
  EXPECT_LT(RunOut(), 200);
  EXPECT_EQ(W()->value, 7);
  EXPECT_EQ(W()->callDepth, 0);
  EXPECT_EQ(QZ_NS::QJL_HeapGetFreeSize(0), before) << "the callers' files freed at the end";
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 603, nullptr);
  RunOut();
  EXPECT_EQ(W()->value, 8);
}

// A script that changes to itself without yielding, or calls and returns
// in a loop, is stopped in its first frame once it has loaded more files
// than any effect does, with one line; each load is a file read, so the
// machine's command limit alone let one frame take seconds.
TEST_F(Effvm, AScriptThatLoadsScriptsWithoutYieldingStopsInItsFrame) {
  Effect(604, {EffectScript().Cmd("SetYield", {0u}).Cmd("ChangeScript", {604u}).Cmd("End")});
  Effect(605, {EffectScript()
                   .Cmd("SetYield", {0u})
                   .Label("again")
                   .Cmd("Call", {603u, 14u, 16u})
                   .Cmd("Jump", {m2kit::ScriptArg("again")})});
  Effect(603, {EffectScript().Cmd("Return")});
  Make();
  const u32 before = QZ_NS::QJL_HeapGetFreeSize(0);
  for (u16 effect : {604, 605}) {
    SCOPED_TRACE(effect);
    testing::internal::CaptureStderr();
    QZ_NS::BtlvEffvm_Start(vm_, 0, 1, effect, nullptr);
    EXPECT_EQ(RunOut(), 0) << "stopped in the first frame";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("more than 64 script loads in one frame; stopped"), std::string::npos) << err;
    EXPECT_EQ(err.find("without yielding"), std::string::npos) << "not left to the command limit";
    EXPECT_EQ(QZ_NS::QJL_HeapGetFreeSize(0), before) << "its files freed";
  }
}

// Behind a substitute a move plays 612, the move, then 613 as one busy
// period; move 144 and moves 248 and 353 in turn 1 play alone.
TEST_F(Effvm, AMoveBehindASubstitutePlaysTheSubstituteScriptsAroundIt) {
  auto marked = [](u32 mark) { return EffectScript().Cmd("SetVar", {55u, mark}).Cmd("WaitFrames", {1u}).Cmd("End"); };
  for (u32 m : {1u, 144u, 248u, 353u}) Move(m, {marked(m), marked(m)});
  Effect(612, {marked(612)});
  Effect(613, {marked(613)});
  Make();
  ASSERT_TRUE(QZ_NS::BtlvMcss_Exists(QZ_NS::BtlvEffect_GetMcss(), 0));
  QZ_NS::BtlvMcss_SetSubstitute(QZ_NS::BtlvEffect_GetMcss(), 0, TRUE, TRUE);
  const struct {
    u32 move, turn;
    std::vector<int> seen;
  } cases[] = {{1, 0, {612, 1, 613}}, {144, 0, {144}}, {248, 1, {248}}, {353, 1, {353}}, {248, 0, {612, 248, 613}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.move);
    BtlvEffvmParam p;
    QZ_NS::BtlvEffvmParam_Clear(&p);
    p.bytes[1] = (uint8_t)c.turn;
    W()->userValue = 0;
    QZ_NS::BtlvEffvm_Start(vm_, 0, 1, (uint16_t)c.move, &p);
    std::vector<int> seen;
    for (int f = 0; f < 50 && QZ_NS::BtlvEffvm_Main(vm_); f++)
      if (seen.empty() || seen.back() != W()->userValue) seen.push_back(W()->userValue);
    EXPECT_EQ(seen, c.seen);
  }
  // Stopped inside the move, the return script is loaded and freed: the
  // machine stays halted.
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 1, nullptr);
  for (int f = 0; f < 5; f++) QZ_NS::BtlvEffvm_Main(vm_);
  ASSERT_EQ(W()->userValue, 1);
  QZ_NS::BtlvEffvm_Stop(vm_);
  EXPECT_EQ(QZ_NS::BtlvEffvm_GetScriptKind(vm_), -1);
  EXPECT_EQ(RunOut(), 0);
  EXPECT_EQ(W()->userValue, 1);
}

// Effect 609 or 610 twice from the same attacker loads nothing the second
// time; 638 keeps the sprites unmirrored at its end and 657 undoes that.
TEST_F(Effvm, OnceOnlyEffectsAndTheKeptMirroring) {
  for (u32 e : {609u, 610u}) Effect(e, {EffectScript().Cmd("WaitFrames", {1u}).Cmd("End")});
  Make();
  for (uint16_t e : {609, 610}) {
    SCOPED_TRACE(e);
    QZ_NS::BtlvEffvm_Start(vm_, 0, 1, e, nullptr);
    EXPECT_GT(RunOut(), 0);
    QZ_NS::BtlvEffvm_Start(vm_, 0, 1, e, nullptr);
    EXPECT_EQ(RunOut(), 0) << "the second start runs nothing";
    QZ_NS::BtlvEffvm_Start(vm_, 1, 0, e, nullptr);
    EXPECT_GT(RunOut(), 0) << "another attacker";
  }
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 638, nullptr);
  RunOut();
  EXPECT_TRUE(W()->flags & QZ_NS::EFFVM_KEEP_MIRROR);
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 600, nullptr);
  RunOut();
  EXPECT_TRUE(W()->flags & QZ_NS::EFFVM_KEEP_MIRROR) << "survives other scripts";
  QZ_NS::BtlvEffvm_Start(vm_, 0, 1, 657, nullptr);
  RunOut();
  EXPECT_FALSE(W()->flags & QZ_NS::EFFVM_KEEP_MIRROR);
}

// Position codes in a single battle with sprites at 0 and 1.
TEST_F(Effvm, PositionCodesResolveByAttackerDefenderAndTargetKind) {
  Make();
  ASSERT_TRUE(QZ_NS::BtlvEffect_CheckExist(0));
  ASSERT_TRUE(QZ_NS::BtlvEffect_CheckExist(1));
  const struct {
    u32 attacker, defender, kind;
    int code;
    std::vector<u32> list;
  } cases[] = {
      {0, 1, 0, 3, {255}},        // no sprite there
      {255, 1, 0, 14, {0}},       // the first present even position
      {0, 1, 0, 15, {255}},       // no partner below 2
      {0, 1, 0, 16, {1}},         // the defender
      {0, 255, 8, 16, {0, 1}},    // several targets: kind 8 lists the attacker first
      {0, 255, 0, 16, {1}},       // other kinds the opposite position
      {1, 255, 0, 16, {0}},       //
      {0, 1, 0, 18, {0, 1}},      // every present position
      {0, 1, 0, 20, {1}},         // the odd side
      {0, 1, 0, 9, {9}},          // trainer positions pass unchecked
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    W()->attacker = (s32)c.attacker;
    W()->defender = (s32)c.defender;
    W()->param.bytes[0] = (uint8_t)c.kind;
    u32 out[8] = {};
    const u32 n = QZ_NS::BtlvEffvm_GetTargetPositions(W(), c.code, out);
    std::vector<u32> got(out, out + (n ? n : 1));
    EXPECT_EQ(got, c.list);
  }
}

// Conditions 0-5 compare signed; any other never jumps.
TEST(EffvmRules, Conditions) {
  const struct {
    int a, cond, b;
    bool jumps;
  } cases[] = {{1, 0, 1, true},  {1, 1, 1, false}, {-1, 2, 0, true}, {0, 3, -1, true},
               {2, 4, 2, true},  {1, 5, 2, false}, {1, 6, 1, false}, {1, -1, 1, false}};
  for (const auto &c : cases) EXPECT_EQ(QZ_NS::BtlvEffvm_JumpIf(c.a, c.cond, c.b) != 0, c.jumps) << c.cond;
}

} // namespace btlv_effvm_test

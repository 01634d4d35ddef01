// The script machine over a small table of test commands: frames, waits,
// the stack, the command ranges, operand reads and scripts that run off
// their data or never yield.
#include <map>
#include <string>
#include <vector>

#include "m2_test.h"
#include "m2/vm.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Test commands: 0 nop, 1 halt, 2 push u32, 3 read u8 u16 u32, 4 wait u8
// frames, 5 jump rel, 6 call rel, 7 return, 8 yield, 9 empty.
std::vector<u32> gSeen;  // operands and marks the commands saw
u8 gWaitLeft;

u32 Nop(VM *, FieldScriptEnv *) {
  gSeen.push_back(0xA0);
  return 0;
}
u32 Halt(VM *vm, FieldScriptEnv *) {
  VM_Halt(vm);
  return 1;
}
u32 Push(VM *vm, FieldScriptEnv *) {
  VM_StackPush(vm, VM_Read32(vm));
  return 0;
}
u32 Reads(VM *vm, FieldScriptEnv *) {
  gSeen.push_back(VM_Read8(vm));
  gSeen.push_back(VM_Read16(vm));
  gSeen.push_back(VM_Read32(vm));
  return 0;
}
int WaitDone(VM *, FieldScriptEnv *) { return gWaitLeft == 0 || --gWaitLeft == 0 ? 1 : 0; }
u32 Wait(VM *vm, FieldScriptEnv *) {
  gWaitLeft = VM_Read8(vm);
  VM_SetNativeCallback(vm, WaitDone);
  return 1;
}
u32 Jump(VM *vm, FieldScriptEnv *) {
  s32 off = (s32)VM_Read32(vm);
  VM_Jump(vm, vm->pc + off);
  return 0;
}
u32 Call(VM *vm, FieldScriptEnv *) {
  s32 off = (s32)VM_Read32(vm);
  VM_Call(vm, vm->pc + off);
  return 0;
}
u32 Ret(VM *vm, FieldScriptEnv *) {
  VM_Return(vm);
  return 0;
}
u32 Yield(VM *, FieldScriptEnv *) {
  gSeen.push_back(0xB0);
  return 1;
}
u32 PluginMark(VM *, FieldScriptEnv *) {
  gSeen.push_back(0xC0);
  return 0;
}

VMCmdFunc gBase[10] = {Nop, Halt, Push, Reads, Wait, Jump, Call, Ret, Yield, nullptr};
VMCmdFunc gPlugin[3] = {PluginMark, nullptr, PluginMark};

// Emits commands and operands little-endian, with rel operands to labels.
struct Script {
  std::vector<u8> b;
  std::map<std::string, size_t> labels;
  std::vector<std::pair<size_t, std::string>> rels;
  Script &op(u16 n) { return u16_(n); }
  Script &u8_(u8 v) {
    b.push_back(v);
    return *this;
  }
  Script &u16_(u16 v) { return u8_((u8)v).u8_((u8)(v >> 8)); }
  Script &u32_(u32 v) { return u16_((u16)v).u16_((u16)(v >> 16)); }
  Script &rel(const std::string &l) {
    rels.push_back({b.size(), l});
    return u32_(0);
  }
  Script &label(const std::string &l) {
    labels[l] = b.size();
    return *this;
  }
  std::vector<u8> done() {
    for (auto &[at, l] : rels) {
      u32 v = (u32)((s64)labels.at(l) - (s64)(at + 4));
      for (int i = 0; i < 4; i++) b[at + i] = (u8)(v >> (8 * i));
    }
    return b;
  }
};

class Machine : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    gSeen.clear();
    VMInitParam init{256, 64, gBase, 10, gPlugin, 3, 1000};
    vm_ = VM_Create(0, &init);
  }
  void TearDown() override {
    VM_Free(vm_);
    M2Test::TearDown();
  }
  void Load(std::vector<u8> &data) {
    VM_LoadScript(vm_, data.data());
    vm_->scriptData = data.data();
    vm_->scriptSize = (u32)data.size();
  }
  // Run results frame by frame until the machine answers 0 (at most 40).
  std::vector<BOOL> Frames() {
    std::vector<BOOL> r;
    do r.push_back(VM_Run(vm_));
    while (r.back() && r.size() < 40);
    return r;
  }
  VM *vm_ = nullptr;
};

TEST_F(Machine, HaltFirstAnswersOneThenZero) {
  auto s = Script().op(1).op(0).done();
  Load(s);
  EXPECT_EQ(Frames(), (std::vector<BOOL>{1, 0}));
  EXPECT_TRUE(gSeen.empty());
  EXPECT_EQ(vm_->state, VM_STATE_STOPPED);
}

TEST_F(Machine, WaitsCostTheirFramesAndOneMore) {
  // Wait 3 polls, then nop: polled in frames 2-4, the nop in frame 5.
  auto s = Script().op(4).u8_(3).op(0).op(1).done();
  Load(s);
  std::vector<size_t> seenAt;
  for (int f = 1; f <= 6; f++) {
    VM_Run(vm_);
    seenAt.push_back(gSeen.size());
  }
  EXPECT_EQ(seenAt, (std::vector<size_t>{0, 0, 0, 0, 1, 1}));
  // A wait that answers at once still costs a frame with no command.
  gSeen.clear();
  auto t = Script().op(4).u8_(0).op(0).op(1).done();
  Load(t);
  EXPECT_TRUE(VM_Run(vm_));
  EXPECT_TRUE(VM_Run(vm_));
  EXPECT_TRUE(gSeen.empty());
  EXPECT_TRUE(VM_Run(vm_));
  EXPECT_EQ(gSeen.size(), 1u);
}

TEST_F(Machine, TheStackHoldsOneLessThanItsCapacity) {
  for (u32 i = 1; i <= 256; i++) VM_StackPush(vm_, i);
  EXPECT_EQ(vm_->stackTop, 255);
  EXPECT_EQ(VM_StackPop(vm_), 255u);  // the 256th was dropped
  while (vm_->stackTop) VM_StackPop(vm_);
  EXPECT_EQ(VM_StackPop(vm_), 0u);
  VM_StackPush(vm_, 0x123456789ull);
  EXPECT_EQ(VM_StackPop(vm_), 0x123456789ull);
}

TEST_F(Machine, NumbersOutsideTheTablesOrOnEmptySlotsEndTheScript) {
  struct Case {
    u16 cmd;
    bool plugin;
  } cases[] = {{9, true}, {10, true}, {999, true}, {1001, true}, {1003, true}, {0xFFFF, true}, {1000, false}};
  for (const Case &c : cases) {
    vm_->pluginTable = c.plugin ? gPlugin : nullptr;
    gSeen.clear();
    auto s = Script().op(0).op(c.cmd).op(0).op(1).done();
    Load(s);
    EXPECT_FALSE(VM_Run(vm_)) << c.cmd;
    EXPECT_EQ(gSeen, (std::vector<u32>{0xA0})) << c.cmd;
    EXPECT_EQ(vm_->state, VM_STATE_STOPPED);
  }
  vm_->pluginTable = gPlugin;
  gSeen.clear();
  auto s = Script().op(1000).op(1002).op(1).done();
  Load(s);
  EXPECT_TRUE(VM_Run(vm_));
  EXPECT_EQ(gSeen, (std::vector<u32>{0xC0, 0xC0}));
}

TEST_F(Machine, OperandsAreReadAtAnyAlignment) {
  // The script placed at each of the four offsets of a word.
  auto s = Script().op(3).u8_(0x81).u16_(0xBEEF).u32_(0xDEADCAFE).op(0).op(1).done();
  for (u32 at = 0; at < 4; at++) {
    gSeen.clear();
    alignas(4) u8 buf[32] = {};
    std::copy(s.begin(), s.end(), buf + at);
    VM_LoadScript(vm_, buf + at);
    VM_Run(vm_);
    EXPECT_EQ(gSeen, (std::vector<u32>{0x81, 0xBEEF, 0xDEADCAFE, 0xA0})) << at;
  }
}

TEST_F(Machine, CallsReturnAndAnEmptyReturnEnds) {
  auto s = Script().op(6).rel("sub").op(0).op(7).label("sub").op(8).op(7).done();
  Load(s);
  EXPECT_TRUE(VM_Run(vm_));  // call, yield in the sub
  EXPECT_EQ(vm_->stackTop, 1);
  EXPECT_FALSE(VM_Run(vm_));  // return, nop, return on an empty stack
  EXPECT_EQ(gSeen, (std::vector<u32>{0xB0, 0xA0}));
  EXPECT_EQ(vm_->pc, nullptr);
}

TEST_F(Machine, ScriptsEndWhereTheyRunOffTheirData) {
  // An operand past the end reads 0 and the machine stops after that
  // command; a command number cut short runs nothing; a jump outside ends.
  auto a = Script().op(0).op(3).u8_(5).u16_(7).done();
  Load(a);
  EXPECT_FALSE(VM_Run(vm_));
  EXPECT_EQ(gSeen, (std::vector<u32>{0xA0, 5, 7, 0}));
  gSeen.clear();
  auto b = Script().op(0).u8_(0).done();
  Load(b);
  EXPECT_FALSE(VM_Run(vm_));
  EXPECT_EQ(gSeen.size(), 1u);
  gSeen.clear();
  for (s32 off : {-7, 7, 1000}) {  // before the data, past its end
    auto c = Script().op(5).u32_((u32)off).op(0).op(0).op(1).done();
    Load(c);
    EXPECT_FALSE(VM_Run(vm_)) << off;
    EXPECT_TRUE(gSeen.empty()) << off;
  }
}

TEST_F(Machine, TheVerifierSeesBaseCommandsOnly) {
  static std::vector<u16> asked;
  asked.clear();
  auto verify = [](VM *, FieldScriptEnv *, void *work, u16 cmd) -> int {
    asked.push_back(cmd);
    return cmd != *(u16 *)work;
  };
  u16 refuse = 8;
  auto s = Script().op(0).op(1000).op(8).op(0).done();
  Load(s);
  VM_SetCallbackVerifier(vm_, verify, &refuse);
  EXPECT_FALSE(VM_Run(vm_));
  EXPECT_EQ(asked, (std::vector<u16>{0, 8}));
  EXPECT_EQ(gSeen, (std::vector<u32>{0xA0, 0xC0}));
  Load(s);  // loading clears the verifier
  EXPECT_EQ(vm_->verifier, nullptr);
}

TEST_F(Machine, AScriptThatNeverYieldsIsStopped) {
  auto s = Script().label("top").op(5).rel("top").done();
  Load(s);
  EXPECT_FALSE(VM_Run(vm_));
  EXPECT_EQ(vm_->state, VM_STATE_STOPPED);
}

TEST_F(Machine, ComparisonsAndRegistersPastTheFile) {
  EXPECT_EQ(VMCmp(1, 2), VM_CMP_LESS);
  EXPECT_EQ(VMCmp(2, 2), VM_CMP_EQUAL);
  EXPECT_EQ(VMCmp(0xFFFFFFFF, 0), VM_CMP_GREATER);  // unsigned
  VM_SetRegister(vm_, 63, 7);
  VM_SetRegister(vm_, 64, 9);
  EXPECT_EQ(VM_GetRegister(vm_, 63), 7u);
  EXPECT_EQ(VM_GetRegister(vm_, 64), 0u);
  EXPECT_EQ(VM_GetRegister(vm_, 255), 0u);
  EXPECT_EQ(vm_->cmpResult, VM_CMP_LESS);
  VM_Reset(vm_);
  EXPECT_EQ(VM_GetRegister(vm_, 63), 0u);
}

} // namespace

// The script machine: commands out of range, refused or reading past the
// script stop it; yields resume with the next command; nested calls and the
// stack's capacity; native waits; a script that never yields is cut off.
#include <cstring>
#include <string>
#include <vector>

#include "m1_test.h"
#include "m1/vm.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace m1_vm_test {

std::vector<std::string> gLog;
u32 Nop(VM *, void *) {
  gLog.push_back("nop");
  return 0;
}
u32 Yield(VM *, void *) {
  gLog.push_back("yield");
  return 1;
}
// Jump, call: a 32-bit offset from the command's end; return.
u32 Jump(VM *vm, void *) {
  const s32 off = (s32)VM_Read32(vm);
  VM_Jump(vm, vm->pc + off);
  return 0;
}
u32 Call(VM *vm, void *) {
  const s32 off = (s32)VM_Read32(vm);
  gLog.push_back("call");
  VM_Call(vm, vm->pc + off);
  return 0;
}
u32 Ret(VM *vm, void *) {
  VM_Return(vm);
  return 0;
}
u32 Read32(VM *vm, void *) {
  gLog.push_back(std::to_string(VM_Read32(vm)));
  return 0;
}
BOOL gWaitDone;
BOOL WaitFn(VM *, void *) { return gWaitDone; }
u32 Wait(VM *vm, void *) {
  VM_SetNativeCallback(vm, WaitFn);
  return 1;
}
enum : u16 { NOP, YIELD, JUMP, CALL, RET, READ32, WAIT, EMPTY, COUNT };
VMCmdFunc gTable[COUNT] = {Nop, Yield, Jump, Call, Ret, Read32, Wait, nullptr};

std::vector<u8> Script(std::initializer_list<u32> words16) {
  std::vector<u8> s;
  for (u32 w : words16) {
    s.push_back(u8(w));
    s.push_back(u8(w >> 8));
  }
  return s;
}

class VmTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    gLog.clear();
    gWaitDone = FALSE;
    VMInitParam init{};
    init.stackCapacity = 4;
    init.registerCount = 8;
    init.table = gTable;
    init.count = COUNT;
    vm_ = VM_Create(0, &init);
  }
  void Load(const std::vector<u8> &script) {
    script_ = script;
    VM_LoadScript(vm_, script_.data());
    VM_SetScriptBounds(vm_, script_.data(), (u32)script_.size());
  }
  VM *vm_ = nullptr;
  std::vector<u8> script_;
};

TEST_F(VmTest, BadCommandsStopTheMachine) {
  struct Case {
    const char *name;
    std::vector<u8> script;
    std::vector<std::string> log;
  } cases[] = {
      {"number equal to the count", Script({COUNT, NOP}), {}},
      {"empty slot", Script({NOP, EMPTY, NOP}), {"nop"}},
      {"half a command at the end", {NOP, 0, NOP}, {"nop"}},
      {"operand past the end", Script({NOP, READ32, 0x5678}), {"nop", "0"}},
      {"jump before the script", Script({JUMP, 0xFFF0, 0xFFFF, NOP}), {}},
      {"script ends", Script({NOP, NOP}), {"nop", "nop"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gLog.clear();
    Load(c.script);
    EXPECT_FALSE(VM_Run(vm_));
    EXPECT_EQ(gLog, c.log);
    EXPECT_EQ(vm_->status, VM_STATUS_STOPPED);
    EXPECT_EQ(vm_->pc, nullptr);
    EXPECT_FALSE(VM_Run(vm_));
  }
}

TEST_F(VmTest, YieldsResumeAndReadsAreLittleEndian) {
  Load(Script({NOP, YIELD, READ32, 0x5678, 0x1234, NOP}));
  EXPECT_TRUE(VM_Run(vm_));
  EXPECT_EQ(gLog, (std::vector<std::string>{"nop", "yield"}));
  EXPECT_FALSE(VM_Run(vm_));
  EXPECT_EQ(gLog, (std::vector<std::string>{"nop", "yield", "305419896", "nop"}));  // 0x12345678
}

TEST_F(VmTest, CallsNestToTheStacksCapacityAndTheRefusedPushLosesItsReturn) {
  // Capacity 4 keeps three return places; the fourth call's is dropped, so
  // the fourth return finds the stack empty and the script ends.
  Load(Script({NOP, NOP, NOP, NOP}));
  const u8 *at = script_.data();
  for (u32 i = 1; i <= 4; i++) VM_Call(vm_, at + 2 * i);
  EXPECT_EQ(vm_->depth, 3);
  EXPECT_EQ(vm_->pc, at + 8);
  for (u32 back : {4u, 2u, 0u}) {
    VM_Return(vm_);
    EXPECT_EQ(vm_->pc, at + back);
  }
  VM_Return(vm_);
  EXPECT_EQ(vm_->pc, nullptr);
  EXPECT_FALSE(VM_Run(vm_));
  EXPECT_TRUE(gLog.empty());
  // A call outside the script stops the machine as it goes on.
  Load(Script({CALL, 0x100, 0, NOP}));
  EXPECT_FALSE(VM_Run(vm_));
  EXPECT_EQ(gLog, (std::vector<std::string>{"call"}));
}

TEST_F(VmTest, NativeWaitsVerifiersAndChangingTheEnvironment) {
  Load(Script({WAIT, NOP, NOP}));
  EXPECT_TRUE(VM_Run(vm_));
  EXPECT_EQ(vm_->status, VM_STATUS_NATIVE);
  EXPECT_TRUE(VM_Run(vm_));
  gWaitDone = TRUE;
  EXPECT_TRUE(VM_Run(vm_));  // the wait ends; no command this call
  EXPECT_TRUE(gLog.empty());
  EXPECT_FALSE(VM_Run(vm_));
  EXPECT_EQ(gLog.size(), 2u);

  gLog.clear();
  Load(Script({NOP, YIELD, NOP}));
  VM_SetCallbackVerifier(vm_, [](VM *, void *, void *work, u32 cmd) -> BOOL { return cmd != *(u32 *)work; },
                         new u32(YIELD));
  EXPECT_FALSE(VM_Run(vm_));
  EXPECT_EQ(gLog, (std::vector<std::string>{"nop"}));
  delete (u32 *)vm_->verifierWork;

  VM_StackPush(vm_, 7);
  vm_->registers[3] = 9;
  int env = 0;
  VM_ChangeEnv(vm_, &env);
  EXPECT_EQ(VM_GetEnv(vm_), &env);
  EXPECT_EQ(vm_->table, gTable);
  EXPECT_EQ(vm_->depth, 0);
  EXPECT_EQ(vm_->stack[0], 0u);
  EXPECT_EQ(vm_->registers[3], 0u);
  EXPECT_EQ(vm_->verifier, nullptr);
}

TEST_F(VmTest, AScriptThatNeverYieldsIsCutOffWithALine) {
  Load(Script({NOP, JUMP, 0xFFF8, 0xFFFF}));  // back to the start, for ever
  testing::internal::CaptureStderr();
  EXPECT_FALSE(VM_Run(vm_));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ran 1000000 commands in one run"), std::string::npos) << err;
  EXPECT_EQ(vm_->status, VM_STATUS_STOPPED);
  EXPECT_EQ(getGameVersion(), 21u);
}

} // namespace m1_vm_test

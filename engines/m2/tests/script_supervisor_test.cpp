// A run's machines side by side: slots, the frame a machine is freed in,
// the post function, and the command permissions from the kit's table.
#include <vector>

#include "m2_test.h"
#include "m2/script_supervisor.h"

using namespace QZ_NS;
using m2test::M2Test;

// Its own scope: the cases of a test program compile in batches.
namespace script_supervisor_test {
namespace {

std::vector<u32> gRan;  // the slot marks of the commands run
// Command 0 yields with the operand's mark, 1 halts.
u32 Mark(VM *vm, FieldScriptEnv *) {
  gRan.push_back(VM_Read8(vm));
  return 1;
}
u32 Halt(VM *vm, FieldScriptEnv *) {
  VM_Halt(vm);
  return 1;
}
const VMCmdFunc kBase[2] = {Mark, Halt};

class Supervisor : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    gRan.clear();
  }
  // A machine on its own copy of the script (which it then owns).
  static VM *Machine(const std::vector<u8> &script) {
    VMInitParam init{256, 64, kBase, 2, nullptr, 0, 1000};
    VM *vm = VM_Create(0, &init);
    u8 *data = (u8 *)QJL_HeapAlloc(0, (u32)script.size(), FALSE);
    std::copy(script.begin(), script.end(), data);
    vm->scriptData = data;
    vm->scriptSize = (u32)script.size();
    VM_LoadScript(vm, data);
    return vm;
  }
};

TEST_F(Supervisor, MachinesRunInSlotOrderAndAreFreedWhenTheyStop) {
  u16 blocks = QJL_HeapGetAllocationCount(0);
  FieldScriptSupervisor *sv = FieldScriptSupervisor_Create(0);
  // Slot 0 marks twice, slot 1 once, slot 2 three times, each then halts.
  EXPECT_EQ(FieldScriptSupervisor_AddVM(sv, Machine({0, 0, 10, 0, 0, 11, 1, 0})), 0u);
  EXPECT_EQ(FieldScriptSupervisor_AddVM(sv, Machine({0, 0, 20, 1, 0})), 1u);
  EXPECT_EQ(FieldScriptSupervisor_AddVM(sv, Machine({0, 0, 30, 0, 0, 31, 0, 0, 32, 1, 0})), 2u);
  // A fourth is refused and released.
  EXPECT_EQ(FieldScriptSupervisor_AddVM(sv, Machine({1, 0})), 3u);
  std::vector<std::vector<bool>> present;
  std::vector<BOOL> live;
  for (int f = 0; f < 6; f++) {
    live.push_back(FieldScriptSupervisor_Update(sv));
    present.push_back({FieldScriptSupervisor_GetVM(sv, 0) != nullptr, FieldScriptSupervisor_GetVM(sv, 1) != nullptr,
                       FieldScriptSupervisor_GetVM(sv, 2) != nullptr, FieldScriptSupervisor_GetVM(sv, 3) != nullptr});
  }
  EXPECT_EQ(gRan, (std::vector<u32>{10, 20, 30, 11, 31, 32}));
  // Halting answers 1 in its frame and 0 in the next, when the slot empties.
  EXPECT_EQ(present[1], (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(present[2], (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(present[3], (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(present[4], (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(live, (std::vector<BOOL>{1, 1, 1, 1, 0, 0}));
  // A slot freed by a stop takes the next machine.
  EXPECT_EQ(FieldScriptSupervisor_AddVM(sv, Machine({1, 0})), 0u);
  FieldScriptSupervisor_Update(sv);
  FieldScriptSupervisor_Update(sv);
  FieldScriptSupervisor_Free(sv);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), blocks);  // machines and their scripts freed
}

GameEvent *gPostSeen[2];
void Post(GameEvent *event, GameEvent *post) {
  gPostSeen[0] = event;
  gPostSeen[1] = post;
}

TEST_F(Supervisor, ThePostFunctionGetsTheEventAndThePostEvent) {
  FieldScriptSupervisor *sv = FieldScriptSupervisor_Create(0);
  EXPECT_FALSE(FieldScriptSupervisor_HasPostFunc(sv));
  FieldScriptSupervisor_CallPostFunc(sv, nullptr);  // none set: nothing
  GameEvent *a = (GameEvent *)&gRan, *b = (GameEvent *)&gPostSeen;
  FieldScriptSupervisor_SetPostEvent(sv, Post, b);
  EXPECT_TRUE(FieldScriptSupervisor_HasPostFunc(sv));
  FieldScriptSupervisor_CallPostFunc(sv, a);
  EXPECT_EQ(gPostSeen[0], a);
  EXPECT_EQ(gPostSeen[1], b);
  FieldScriptSupervisor_Free(sv);
}

TEST_F(Supervisor, PermissionsByLevelFromTheTable) {
  struct Case {
    u32 level;
    u16 cmd;
    bool ok;
  } cases[] = {{0, 0, true},   {0, 754, true},  {1, 2, true},  {1, 3, false},   {2, 3, true},
               {2, 4, false},  {3, 0, false},   {0, 755, false}, {0, 0xFFFF, false}};
  for (const Case &c : cases) EXPECT_EQ(FieldScript_IsOpcodePermitted(c.level, c.cmd), c.ok) << c.level << " " << c.cmd;
  EXPECT_EQ(FieldScript_GetBaseCommandCount(), 755u);
}

} // namespace
}  // namespace script_supervisor_test

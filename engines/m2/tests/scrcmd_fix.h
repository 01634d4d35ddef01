// Runs one script command on 16-bit operands, as a machine reads them from
// a loaded script; and a case's script run (game data, script work, its
// environment and a machine) for the command families' cases.
#pragma once
#include <initializer_list>
#include <vector>

#include "base/qz_types.h"
#include "m2_test.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/save_control.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/vm.h"

namespace m2test {

// Runs one command on operand bytes as given.
inline u32 RunCommandBytes(QZ_NS::VM *vm, QZ_NS::FieldScriptEnv *env, std::vector<u8> &code, QZ_NS::VMCmdFunc cmd,
                           const std::vector<u8> &operands) {
  code = operands;
  code.resize(code.size() + 8);
  vm->scriptData = code.data();
  vm->scriptSize = (u32)code.size();
  QZ_NS::VM_LoadScript(vm, code.data());
  vm->nativeCallback = nullptr;
  return cmd(vm, env);
}

inline u32 RunCommand(QZ_NS::VM *vm, QZ_NS::FieldScriptEnv *env, std::vector<u8> &code,
                             QZ_NS::VMCmdFunc cmd, std::initializer_list<u16> operands) {
  std::vector<u8> bytes;
  for (u16 v : operands) {
    bytes.push_back((u8)v);
    bytes.push_back((u8)(v >> 8));
  }
  return RunCommandBytes(vm, env, code, cmd, bytes);
}

// A script work on `event` (or none), its environment and a machine on
// heap 0, and their end.
inline void CreateCommandRun(QZ_NS::GameSystem *sys, QZ_NS::GameEvent *event, QZ_NS::ScriptWork **work,
                             QZ_NS::FieldScriptEnv **env, QZ_NS::VM **vm) {
  *work = QZ_NS::ScriptWork_Create(0, sys, event, 5, 0);
  QZ_NS::FieldScriptEnvInit init{1, 5, 0, 0, *work};
  *env = QZ_NS::CreateFieldScriptEnv(&init, 0);
  QZ_NS::VMInitParam vp{256, 64, nullptr, 0, nullptr, 0, 1000};
  *vm = QZ_NS::VM_Create(0, &vp);
}
inline void FreeCommandRun(QZ_NS::ScriptWork *work, QZ_NS::FieldScriptEnv *env, QZ_NS::VM *vm) {
  QZ_NS::VM_Free(vm);
  QZ_NS::FreeFieldScriptEnv(env);
  QZ_NS::ScriptWork_Free(work);
}

// A new game's data with a script work, its environment and a machine on
// heap 0; the case makes its heaps and copies its archives first.
class ScriptCommandTest : public M2Test {
 protected:
  void StartScriptRun() {
    gd_ = StartGameData();
    sys_.gameData = gd_;
    CreateCommandRun(&sys_, nullptr, &work_, &env_, &vm_);
  }
  void EndScriptRun() {
    FreeCommandRun(work_, env_, vm_);
    QZ_NS::GameData_Free(gd_);
    QZ_NS::SaveControl_Free();
  }
  u32 Run(QZ_NS::VMCmdFunc cmd, std::initializer_list<u16> operands = {}) {
    return RunCommand(vm_, env_, code_, cmd, operands);
  }
  QZ_NS::GameData *gd_ = nullptr;
  QZ_NS::GameSystem sys_{};
  QZ_NS::ScriptWork *work_ = nullptr;
  QZ_NS::FieldScriptEnv *env_ = nullptr;
  QZ_NS::VM *vm_ = nullptr;
  std::vector<u8> code_;
};

} // namespace m2test

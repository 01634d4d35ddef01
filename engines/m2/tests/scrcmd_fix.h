// Runs one script command on 16-bit operands, as a machine reads them from
// a loaded script.
#pragma once
#include <initializer_list>
#include <vector>

#include "base/qz_types.h"
#include "m2/vm.h"

namespace m2test {

inline u32 RunCommand(QZ_NS::VM *vm, QZ_NS::FieldScriptEnv *env, std::vector<u8> &code,
                             QZ_NS::VMCmdFunc cmd, std::initializer_list<u16> operands) {
  code.clear();
  for (u16 v : operands) {
    code.push_back((u8)v);
    code.push_back((u8)(v >> 8));
  }
  code.resize(code.size() + 8);
  vm->scriptData = code.data();
  vm->scriptSize = (u32)code.size();
  QZ_NS::VM_LoadScript(vm, code.data());
  vm->nativeCallback = nullptr;
  return cmd(vm, env);
}

} // namespace m2test

// What the field's script commands use of the script machine: operand
// reads, the running script's environment and the event a command starts.
#pragma once
#include "base/qz_types.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/vm.h"

namespace QZ_NS {

struct VM;
struct FieldScriptEnv;
struct ScriptWork;
struct GameSystem;
struct GameData;
struct GameEvent;

// A command's answer: go on with the next command, or stop for this frame.
enum : u32 { SCRCMD_CONTINUE = 0, SCRCMD_WAIT = 1 };

typedef u32 (*ScriptCommand)(VM *vm, FieldScriptEnv *env);

u16 ScriptReadAny(VM *vm, FieldScriptEnv *env);
u16 *ScriptReadVar(VM *vm, FieldScriptEnv *env);

} // namespace QZ_NS

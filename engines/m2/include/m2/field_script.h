// What the field's script commands use of the script machine: operand
// reads, the running script's environment and the event a command starts.
#pragma once
#include "base/qz_types.h"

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

u16 VM_Read16(VM *vm);
u16 ScriptReadAny(VM *vm, FieldScriptEnv *env);
u16 *ScriptReadVar(VM *vm, FieldScriptEnv *env);
GameSystem *FieldScriptEnv_GetGameSystem(FieldScriptEnv *env);
GameData *FieldScriptEnv_GetGameData(FieldScriptEnv *env);
ScriptWork *FieldScriptEnv_GetScriptWork(FieldScriptEnv *env);
void ScriptWork_CallEvent(ScriptWork *work, GameEvent *event);

} // namespace QZ_NS

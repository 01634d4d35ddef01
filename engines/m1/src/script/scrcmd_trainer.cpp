// The clash script's trainer commands: the approach of a trainer slot, and
// the event that walks both slots' trainers up while the script waits.
#include "m1/trainer_eye.h"
#include "m1/vm.h"

namespace QZ_NS {

u32 Scrcmd_Trainer_TrainerEyeEventInit(VM *vm, void *env) {
  const u16 index = VM_Read16(vm);
  ScriptWork *work = FieldScriptEnv_GetScriptWork((FieldScriptEnv *)env);
  TrainerSlot *slot = ScriptWork_GetTrainerState(work, index);
  if (slot) slot->approach = EventTrainerEye_CreateData(work->heapId, ScriptWork_GetFieldWork(work), slot, index);
  return 0;
}

u32 Scrcmd_Trainer_TrainerEyeEventStart(VM *, void *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork((FieldScriptEnv *)env);
  TrainerSlot *a = ScriptWork_GetTrainerState(work, 0), *b = ScriptWork_GetTrainerState(work, 1);
  ScriptWork_CallEvent(work, EventTrainerEye_Create(ScriptWork_GetGameSystem(work), a->approach, b->approach));
  return 1;
}

}  // namespace QZ_NS

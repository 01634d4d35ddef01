// The waits that commands launching an application share: one keeps the
// application's record in attribute 20 for a later command, the other
// frees it as soon as the application has ended.
#include "e/field_task.h"
#include "e/heap.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"

namespace QZ_NS {

BOOL ScrNative_WaitApplication(ScriptContext *context) {
  return FieldSystem_ApplicationIsRunning(context->fieldSystem) ? FALSE : TRUE;
}

BOOL ScrNative_WaitApplication_DestroyTaskData(ScriptContext *context) {
  if (FieldSystem_ApplicationIsRunning(context->fieldSystem)) return FALSE;
  if (void **record = ScrAttr<void *>(context, SCRIPTENV_APP_DATA)) {
    if (*record) Heap_Free(*record);
    *record = nullptr;
  }
  return TRUE;
}

} // namespace QZ_NS

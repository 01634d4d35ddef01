// The field system's application slots and what its tasks read of it.
#include "f/field_system.h"

#include "f/application.h"
#include "f/services.h"

namespace QZ_NS {

ApplicationManager *FieldSystem_StartChildProcess(FieldSystem *fieldSystem, const ApplicationManagerTemplate *appTemplate,
                                                  void *args) {
  FieldProcessManager *pm = fieldSystem->processManager;
  if (pm->child) {
    // Replacing it would lose the running application and its memory.
    ErrorHandling_AssertFail();
    return nullptr;
  }
  FieldSystem_FlagNotRunningFieldMap(fieldSystem);
  pm->child = ApplicationManager_New(appTemplate, args, HEAP_FIELD);
  return pm->child;
}

void FieldSystem_FlagNotRunningFieldMap(FieldSystem *fieldSystem) { fieldSystem->runningFieldMap = FALSE; }

BOOL FieldSystem_HasParentProcess(FieldSystem *fieldSystem) { return fieldSystem->processManager->parent != nullptr; }

BOOL FieldSystem_HasChildProcess(FieldSystem *fieldSystem) { return fieldSystem->processManager->child != nullptr; }

BOOL FieldSystem_IsRunningApplication(FieldSystem *fieldSystem) {
  return FieldSystem_HasParentProcess(fieldSystem) || FieldSystem_HasChildProcess(fieldSystem);
}

void ExecuteAndCleanupIfDone(ApplicationManager **slot) {
  if (*slot && ApplicationManager_Exec(*slot)) {
    ApplicationManager_Free(*slot);
    *slot = nullptr;
  }
}

SaveData *FieldSystem_GetSaveData(FieldSystem *fieldSystem) { return fieldSystem->saveData; }

} // namespace QZ_NS

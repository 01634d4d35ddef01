// The field system's record, as far as its tasks and child applications
// reach it: the save object, the top of the task stack and the two
// application slots (the field map in the parent slot, menus, battles and
// screens in the child slot).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct ApplicationManager;
struct ApplicationManagerTemplate;
struct FieldTask;
struct SaveData;

enum : u32 {
  HEAP_FIELD = 11,       // the field system's own heap
  HEAP_FIELD_TASKS = 32, // the task records
};

struct FieldProcessManager {
  ApplicationManager *parent;  // the field map, or null
  ApplicationManager *child;   // the application over it, or null
  u32 paused;
  u32 quit;
};

// Fields in the record's order; the field system's own issue adds the rest.
struct FieldSystem {
  FieldProcessManager *processManager;
  SaveData *saveData;  // not owned
  FieldTask *task;     // top of the task stack, or null
  u32 runningFieldMap;
};

// Starts an application in the child slot (heap 11); null, and the running
// child kept, when a child already runs.
ApplicationManager *FieldSystem_StartChildProcess(FieldSystem *fieldSystem, const ApplicationManagerTemplate *appTemplate,
                                                  void *args);
void FieldSystem_FlagNotRunningFieldMap(FieldSystem *fieldSystem);
BOOL FieldSystem_HasParentProcess(FieldSystem *fieldSystem);
BOOL FieldSystem_HasChildProcess(FieldSystem *fieldSystem);
// A parent or a child exists.
BOOL FieldSystem_IsRunningApplication(FieldSystem *fieldSystem);
// Runs the slot's application one step; once it is done frees it and
// empties the slot.
void ExecuteAndCleanupIfDone(ApplicationManager **slot);
SaveData *FieldSystem_GetSaveData(FieldSystem *fieldSystem);

} // namespace QZ_NS

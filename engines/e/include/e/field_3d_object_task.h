// The field's 3D objects run as task pairs: an update task on the main
// queue and a render task on a queue of the manager's own, run once per
// field map draw.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct SysTask;
struct SysTaskQueue;
struct Field3dObjectTask;
struct Field3dObjectTaskManager;

typedef void (*Field3dObjectTaskFunc)(Field3dObjectTask *task, FieldSystem *fs, void *data);

// Supplied by the user; each callback may be absent.
struct Field3dObjectTaskTemplate {
  u32 priority;
  u16 dataSize;
  Field3dObjectTaskFunc init;
  Field3dObjectTaskFunc del;
  Field3dObjectTaskFunc update;
  Field3dObjectTaskFunc render;
};

// A slot; a null update task marks it free.
struct Field3dObjectTask {
  Field3dObjectTaskManager *manager;
  SysTask *updateTask;
  SysTask *renderTask;
  const Field3dObjectTaskTemplate *tmpl;
  void *data;
};

struct Field3dObjectTaskManager {
  FieldSystem *fieldSystem;
  u32 heapId;
  u32 count;
  Field3dObjectTask *tasks;
  SysTaskQueue *renderQueue;
  void *queueArena;
};

Field3dObjectTaskManager *Field3dObjectTaskManager_Create(FieldSystem *fs, u32 heapId, u32 count);
void Field3dObjectTaskManager_Delete(Field3dObjectTaskManager *manager);
// The slot, or null when every slot is in use.
Field3dObjectTask *Field3dObjectTaskManager_CreateTask(Field3dObjectTaskManager *manager,
                                                       const Field3dObjectTaskTemplate *tmpl);
void Field3dObjectTask_Delete(Field3dObjectTask *task);
void *Field3dObjectTask_GetData(Field3dObjectTask *task);
void Field3dObjectTaskManager_RunDrawTasks(Field3dObjectTaskManager *manager);

} // namespace QZ_NS

// The field map application's own pieces: the update flags its frame
// follows, and the field effect task slots (an update each frame and a
// render step inside the map's draw pass, both only while the map runs).
#pragma once
#include "f/field_system.h"
#include "f/sys_task.h"

namespace QZ_NS {

enum : u32 {
  FIELD_MAP_UPDATE_TEXTURES = 1 << 0,
  FIELD_MAP_UPDATE_LAND_DATA = 1 << 1,
  FIELD_MAP_UPDATE_DRAW = 1 << 2,
  FIELD_MAP_UPDATE_PROP_ANIMATIONS = 1 << 3,
  FIELD_MAP_UPDATE_ALL = 15,
  FIELD_EFFECT_TASK_SLOTS = 8,
  FIELD_MAP_INIT_SCRIPT_START = 4,
  FIELD_MAP_INIT_SCRIPT_READY = 3,
};

struct FieldEffectTask;
struct FieldEffectTaskManager;
typedef void (*FieldEffectTaskFunc)(FieldEffectTask *task, FieldSystem *fieldSystem, void *work);

struct FieldEffectTaskTemplate {
  u32 priority;
  u16 workSize;
  FieldEffectTaskFunc init;
  FieldEffectTaskFunc exit;
  FieldEffectTaskFunc update;
  FieldEffectTaskFunc render;
};

struct FieldEffectTask {
  FieldEffectTaskManager *manager;
  SysTask *updateTask;  // null: the slot is free
  SysTask *renderTask;
  const FieldEffectTaskTemplate *taskTemplate;
  void *work;
};

struct FieldEffectTaskManager {
  FieldSystem *fieldSystem;
  u32 heapID;
  u32 slotCount;
  FieldEffectTask *slots;
  SysTaskManager *renderList;
  void *renderListMemory;
};

FieldEffectTaskManager *ov5_021D1A94(FieldSystem *fieldSystem, u32 heapID, u32 slotCount);
FieldEffectTask *ov5_021D1B6C(FieldEffectTaskManager *manager, const FieldEffectTaskTemplate *taskTemplate);
void ov5_021D1BEC(FieldEffectTask *task);
void *ov5_021D1C2C(FieldEffectTask *task);
void ov5_021D1B18(FieldEffectTaskManager *manager);
void ov5_021D1AE4(FieldEffectTaskManager *manager);

// Sets (on) or clears update flag 4 (the draw pass) and flag 1 (textures).
// Sets the field's background layers up again (as the start does), and
// turns main layers 0-3 off and frees layers 1-3's tilemaps: scenes that
// borrow the screens tear the field's backgrounds down and bring them back.
void ov5_021D1434(BgConfig *bgConfig);
void ov5_021D143C(BgConfig *bgConfig);
void ov5_021D16F4(FieldSystem *fieldSystem, BOOL on);
// 1 while the persisted dynamic map feature is the special world's.
BOOL FieldMap_InUmbralWorld(FieldSystem *fieldSystem);
// The special world's floors change zone by id: its events, game data,
// objects, music and weather, without the radar or a name.
void FieldMap_ChangeZoneUmbralWorld(FieldSystem *fieldSystem, u32 mapId);
void ov5_021D1718(FieldSystem *fieldSystem, BOOL on);

} // namespace QZ_NS

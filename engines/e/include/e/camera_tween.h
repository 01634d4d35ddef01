// The field camera's distance moved over a number of frames and back, as
// cut-scenes ask: set a move, poll its end, destroy. And the scent cloud
// over the walking companion that sweet scent from the field shows.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct Camera;
struct FieldSystem;
struct SysTask;

enum : u32 {
  CAMERA_TWEEN_IDLE = 0,
  CAMERA_TWEEN_BY_DELTA = 1,
  CAMERA_TWEEN_BACK = 2,
  CAMERA_TWEEN_MODES = 3,
  CAMERA_TWEEN_PRIORITY = 0xFFFF,
};

struct CameraTween {
  u32 heapId;
  s32 step;
  BOOL done;
  u32 mode;
  FX_fx32 initial, delta, target;
  s32 frames;
  FX_fx32 current;
  s32 counter;
  FX_fx32 speed;
  FieldSystem *fieldSystem;
  Camera *camera;
};

SysTask *ov01_021FCD2C(FieldSystem *fs, u32 heapId);
void ov01_021FCD8C(SysTask *task, u32 mode, FX_fx32 delta, s32 frames);
BOOL ov01_021FCD6C(SysTask *task);
void ov01_021FCD78(SysTask *task);

struct TaskManager;
// The scent cloud, a sub-task of the field's running task, and its task.
void ov01_021FCFEC(FieldSystem *fs);
BOOL ov01_021FD014(TaskManager *task);

} // namespace QZ_NS

// The field's cut-scenes that a script plays beside the overworld as
// effect tasks: the flickering overlay, the rising rings, the three fixed
// camera views and the three visitors; the rings' emitter and the simple 3D
// objects they share.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "fnd/fnd_allocator.h"

#include "f/camera_shake.h"
#include "f/easy3d.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldEffectTask;
struct FieldEffectTaskTemplate;
struct MapObject;
struct VARC;

enum : u32 {
  CUTSCENE_ARCHIVE_RINGS = 98,
  CUTSCENE_ARCHIVE_FIGURES = 172,
  RING_SLOTS = 3,
  RING_MODEL_MEMBER = 6,
  RING_GROWTH_FRAMES = 96,
  RING_INTERVAL = 64,
  CAMERA_VIEW_MODEL_MEMBER = 0,
  CAMERA_VIEW_ANIMATIONS = 3,
  CAMERA_VIEWS = 3,
  OVERLAY_END_STATE = 11,
  VISITORS = 3,
  VISITORS_FINISHED = 6,
};

// One ring: grows from nothing to full width, then stays at full size
// until launched again.
struct RingSlot {
  u32 active;
  u32 frame;
  Easy3DObject object;
  LinearInterp growth;
};

struct RingEmitter {
  Easy3DModel model;
  RingSlot slots[RING_SLOTS];
  u32 active;
  s32 countdown;
  s32 interval;
  VEC_Vec position;
  u16 rotation[3];
};

struct CameraViewModel {
  Easy3DObject object;
  Easy3DModel model;
  Easy3DAnim animations[CAMERA_VIEW_ANIMATIONS];
  FndAllocator allocator;
};

// Plays, polls or ends a cut-scene by its action (0-9); 1 when actions 1
// and 6 found their scene over and ended it, else 0.
u32 ov6_02243004(FieldSystem *fieldSystem, u8 action);

// Starts a scene on the field map's effect tasks with this program's work
// size; null without a field map.
FieldEffectTask *FieldCutscene_StartTask(FieldSystem *fieldSystem, FieldEffectTaskTemplate *ops, u16 workSize);

// The scenes' starts and ends.
FieldEffectTask *ov6_0223E6EC(FieldSystem *fieldSystem);
void ov6_0223E700(FieldEffectTask *task);
BOOL ov6_0223E708(FieldEffectTask *task);
FieldEffectTask *ov6_0223E814(FieldSystem *fieldSystem);
void ov6_0223E828(FieldEffectTask *task);
FieldEffectTask *ov6_0223EA74(FieldSystem *fieldSystem, u32 view);
FieldEffectTask *ov6_0223FCCC(FieldSystem *fieldSystem);
void ov6_0223FCE0(FieldEffectTask *task);
void ov6_0223FCE8(FieldEffectTask *task);
u32 ov6_0223FCF4(FieldEffectTask *task);

// The simple 3D objects the scenes share.
void ov6_0223FD58(Easy3DModel *model, u32 archiveId, u32 member, u32 heapId);
void ov6_0223FD60(Easy3DModel *model, VARC *archive, u32 member, u32 heapId);
void ov6_0223FD68(Easy3DModel *model);
void ov6_0223FD70(Easy3DAnim *animation, const Easy3DModel *model, VARC *archive, u32 member, u32 heapId,
                  FndAllocator *allocator);
void ov6_0223FD84(Easy3DAnim *animation, FndAllocator *allocator);
void ov6_0223FD8C(Easy3DAnim *animation);
BOOL ov6_0223FD98(Easy3DAnim *animation);
void ov6_0223FDA4(Easy3DAnim *animation, FX_fx32 frame);
void ov6_0223FDAC(Easy3DObject *object, Easy3DModel *model);
void ov6_0223FDB4(Easy3DObject *object, Easy3DAnim *animation);
void ov6_0223FDBC(Easy3DObject *object);
void ov6_0223FDC4(Easy3DObject *object, BOOL visible);
void ov6_0223FDCC(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void ov6_0223FDD4(Easy3DObject *object, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void ov6_0223FDDC(Easy3DObject *object, u16 angle, u16 axis);

// The ring emitter: null when the heap has no room.
RingEmitter *ov6_0224060C(u32 heapId, u32 member);
void ov6_02240654(RingEmitter *emitter);
void ov6_0224067C(RingEmitter *emitter, s32 interval, FX_fx32 x, FX_fx32 y, FX_fx32 z, u16 rotX, u16 rotY, u16 rotZ);
void ov6_022406D8(RingEmitter *emitter);
void ov6_02240750(RingEmitter *emitter);
RingEmitter *ov6_02240768(u32 heapId);
void ov6_02240774(RingEmitter *emitter);
void ov6_0224077C(RingEmitter *emitter, s32 tileX, s32 tileY, s32 tileZ);
void ov6_022407A8(RingEmitter *emitter);
void ov6_022407B0(RingEmitter *emitter);
RingEmitter *ov6_02240AC8(u32 heapId);
void ov6_02240AD4(RingEmitter *emitter);
void ov6_02240ADC(RingEmitter *emitter);
void ov6_02240AE4(RingEmitter *emitter);
void ov6_02240AEC(RingEmitter *emitter, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void ov6_02240B24(RingEmitter *emitter, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void ov6_02240B60(RingEmitter *emitter, FX_fx32 x, FX_fx32 y, FX_fx32 z);

// The flickering overlay's figure and blend: null when the heap has no room.
struct CutsceneOverlay;
CutsceneOverlay *ov6_02240104(u32 heapId, FieldSystem *fieldSystem);
void ov6_022401B8(CutsceneOverlay *overlay);
void ov6_022401D0(CutsceneOverlay *overlay, u32 index);
BOOL ov6_02240364(CutsceneOverlay *overlay, u32 toggle, u32 step);
BOOL ov6_022405D0(CutsceneOverlay *overlay);
BOOL ov6_02240214(const CutsceneOverlay *overlay);
void ov6_02240228(CutsceneOverlay *overlay);

// The camera views' animated model: null when the heap has no room.
CameraViewModel *ov6_022409F4(u32 heapId);
void ov6_02240A00(CameraViewModel *model);
void ov6_02240A08(CameraViewModel *model);
void ov6_02240A10(CameraViewModel *model);
void ov6_02240A18(CameraViewModel *model, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void ov6_02240A50(CameraViewModel *model, FX_fx32 x, FX_fx32 y, FX_fx32 z);
void ov6_02240A8C(CameraViewModel *model, FX_fx32 x, FX_fx32 y, FX_fx32 z);

}  // namespace QZ_NS

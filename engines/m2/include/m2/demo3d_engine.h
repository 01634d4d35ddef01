// The 3D demo's engine (models, camera path, projection, catch-up after
// dropped frames) and its timed command system, with the process that owns
// both and the lower-screen expansion of the boat's view.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/demo3d.h"
#include "m2/demo3d_data.h"
#include "m2/demo_graphic.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_curve.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_sys.h"
#include "m2/heap.h"
#include "m2/tcb.h"
#include "m2/ui_scene.h"

namespace QZ_NS {

// Connects the parts of a running 3D demo. The process work holds the graphics frame, the engine
// and the scene's expansion, and the load parameter says which demo to build. The engine and the
// command system point at each other, so the engine has to exist before Demo3DCmdSys_Create is
// called. Time flows from the count of missed V-blanks into Demo3DEngine_Main, while
// Demo3DCmdSys_Main takes a frame and a step to work through the timed commands.
struct QJL_Font;
struct QJL_ArcTool;
struct Demo3DEngine;

enum : u32 {
  DEMO3D_HEAP = 108,
  DEMO3D_HEAP_SIZE = 0x130000,
  DEMO3D_OVERLAY = 139,
  // Equal to DEMO3D_CMD_SLOTS: slots run 0-18, so 19 has to be recognised as the end before a
  // command is used as an index.
  DEMO3D_CMD_END = 19,
  DEMO3D_CMD_SLOTS = 19,
  DEMO3D_CMD_LIST_MAX = 9999,
  DEMO3D_TASKS = 16,
  // This is -1.0 in FX_fx32, which has 12 fraction bits, so it cannot be confused with a frame
  // counted up from 0.
  DEMO3D_STOPPED_FRAME = (u32)-4096,
  DEMO3D_BOAT_VIEW = 1,
  DEMO3D_BOAT_POSITIONS = 54,
};

struct Demo3DCmdSys {
  HeapID heap;
  HeapID tailHeap;  // allocations from the heap's end
  u32 demoId;
  u32 finished;
  u32 ending;
  s32 lastFrame;
  u32 next;
  u8 textWait;
  u8 musicPushed;
  Demo3DEngine *engine;
  QJL_TCBExMgr *tasks;
  QJL_Font *font;
  QJL_ArcTool *captions;
  Demo3DCapture *capture;
};

struct Demo3DEngine {
  DemoGraphic *frame;
  u32 demoId;
  u32 stopped;
  HeapID heap;
  u32 dual3D;
  FX_fx32 frameStep;
  QJL_G3DCurve *path;
  QJL_G3DMgr *mgr;
  QJL_G3DCamera *camera;
  FX_fx32 angleA, angleB, upperOffset, lowerOffset;
  FX_fx32 frustumTop, frustumBottom;
  u32 unitCount;
  QJL_G3DObjStatus draw;
  Demo3DCmdSys *cmds;
  s16 *scenes;
  const Demo3DSetup *setup;
  Demo3DSceneKey key;
};

struct Demo3DExp;
struct Demo3DExpFuncs {
  void (*init)(Demo3DExp *exp);
  void (*main)(Demo3DExp *exp);
  void (*exit)(Demo3DExp *exp);
};

struct Demo3DExp {
  HeapID heap;
  DemoGraphic *frame;
  Demo3DEngine *engine;
  const Demo3DExpFuncs *funcs;
  // Untyped because each expansion has its own work; init, main and exit of one function set must
  // agree on the type.
  void *work;
  u32 skipAllowed;
};

struct Demo3DExpOrlaCruiserWork {
  u8 index;
  UIObjRes res;
  ClActor *actor;
};


// The process work.
struct Demo3DWork {
  HeapID heap;
  Demo3DParam *param;
  DemoGraphic *frame;
  Demo3DEngine *engine;
  Demo3DExp *exp;
  u32 lastVBlank;
  u32 missed;
};

struct Demo3DSoundGroup {
  s32 demoId;
  u32 group;
};

extern PROC_FUNCTIONS gDemo3DProcFunctions;
extern Demo3DExpFuncs gDemo3DExpOrlaCruiserFuncs;

Demo3DEngine *Demo3DEngine_Create(DemoGraphic *frame, const Demo3DParam *param, HeapID heap);
BOOL Demo3DEngine_Main(Demo3DEngine *engine, u32 missed);
void Demo3DEngine_SetCamera(Demo3DEngine *engine, FX_fx32 angleA, FX_fx32 angleB, FX_fx32 upperOffset,
                            FX_fx32 lowerOffset);
// The frame is fixed point: frame 30 reads as 30 * 4096 = 122880. Shift right by 12 before
// comparing it with a whole frame number.
FX_fx32 Demo3DEngine_GetNowFrame(const Demo3DEngine *engine);
u32 Demo3DEngine_GetFrameCount(const Demo3DEngine *engine);
void Demo3DEngine_SetStopped(Demo3DEngine *engine, u32 state);
void Demo3DEngine_Free(Demo3DEngine *engine);

void Demo3D_LoadSoundGroups(u32 demoId);
void Demo3D_FreeSoundGroups(u32 demoId);
BOOL Demo3D_StartFade(u32 demoId, BOOL fadeIn, HeapID heap);

Demo3DExp *Demo3DExp_Create(u32 demoId, DemoGraphic *frame, Demo3DEngine *engine, HeapID heap);
void Demo3DExp_Main(Demo3DExp *exp);
void Demo3DExp_Free(Demo3DExp *exp);
void Demo3DExpOrlaCruiser_Init(Demo3DExp *exp);
void Demo3DExpOrlaCruiser_Main(Demo3DExp *exp);
void Demo3DExpOrlaCruiser_Exit(Demo3DExp *exp);
void Demo3DExpOrlaCruiser_LoadBG(HeapID heap);

Demo3DCmdSys *Demo3DCmdSys_Create(Demo3DEngine *engine, HeapID heap);
void Demo3DCmdSys_Main(Demo3DCmdSys *system, FX_fx32 frame, u32 step);
void Demo3DCmdSys_Free(Demo3DCmdSys *system);
void Demo3DCmdSys_Run(Demo3DCmdSys *system, Demo3DEngine *engine, const Demo3DCmdEntry *entry);
s32 Demo3DCmd_ConvFrames(const Demo3DCmdSys *system, s32 frames);

} // namespace QZ_NS

// What makes one 3D demo scene differ from another: its set-up, timed
// command lists and model units, chosen by the scene key; and the display
// capture that leaves a fading trail on the main screen.
#pragma once
#include "base/qz_types.h"
#include "m2/g3d_curve.h"
#include "m2/g3d_mgr.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

enum : u32 {
  DEMO3D_SCENES = 27,  // row 0 stands for any invalid id
  DEMO3D_LAST_ID = 26,
  DEMO3D_ARC = 158,
  // The program's rows behind each scene: counts in the data are capped at them.
  DEMO3D_UNITS_MAX = 6,
  DEMO3D_VARIANTS_MAX = 4,
  DEMO3D_FILE_SETS_MAX = 4,
  DEMO3D_FILE_IDS_MAX = 6,
  DEMO3D_CMDS_MAX = 64,
  DEMO3D_END_CMDS_MAX = 8,
  DEMO3D_ANIMATIONS = 5,
  DEMO3D_CAMERA_PRELOAD = 10,
};

enum : u16 {
  DEMO3D_FLAG_HALF_RATE = 0x1,
  DEMO3D_FLAG_DUAL_3D = 0x2,
  DEMO3D_FLAG_ALPHA_BLEND = 0x4,
  DEMO3D_FLAG_ANTI_ALIAS = 0x8,
  DEMO3D_FLAG_FOG = 0x10,
  DEMO3D_FLAG_EDGE_MARKING = 0x20,
  DEMO3D_FLAG_SORT_MODE = 0x40,
  DEMO3D_FLAG_DEPTH_MODE = 0x80,
  DEMO3D_FLAG_ALPHA_TEST = 0x100,
};

enum : u16 {
  DEMO3D_SELECT_NONE = 0,
  DEMO3D_SELECT_GENDER = 1,
  DEMO3D_SELECT_VARIANT = 2,
  DEMO3D_SELECT_SEASON = 3,
};

struct Demo3DSetup {
  u16 cameraFile;
  u16 unread0;
  u16 lightZone;
  u16 flags;
  s32 angleA;
  s32 angleB;
  s32 unread1;
  s32 nearPlane;
  s32 farPlane;
  s32 scaleW;
  s16 upperOffset;
  s16 lowerOffset;
  u32 dot1Depth;
  u16 clearColor;
  u16 clearAlpha;
  u16 clearPolygonId;
  u16 clearDepth;
  u16 fogColor;
  u8 fogAlpha;
  u8 fogShift;
  u16 fogModeOffset;
  u8 fogTable[8];
  u16 edgeColors[8];
  u8 fadeInWhite;
  u8 fadeInFrames;
  u8 fadeOutWhite;
  u8 fadeOutFrames;
};
static_assert(sizeof(Demo3DSetup) == 84, "a scene set-up");

struct Demo3DCmdEntry {
  u32 command;
  s32 frame;
  s32 operands[8];
};
static_assert(sizeof(Demo3DCmdEntry) == 40, "a timed command");

struct Demo3DFileSet {
  const u16 *ids;
  u32 count;
  u32 padding;
};

struct Demo3DVariant {
  const Demo3DFileSet *sets;
  u32 count;
  u32 padding;
};

struct Demo3DUnit {
  const Demo3DVariant *variants;
  u16 count;
  u16 selector;
  u32 padding;
};
static_assert(sizeof(Demo3DUnit) == 16, "a unit row");

struct Demo3DScene {
  const Demo3DSetup *setup;
  const Demo3DCmdEntry *cmds;
  const Demo3DCmdEntry *endCmds;
  const Demo3DUnit *units;
  u32 unitCount;
  u32 padding;
};
static_assert(sizeof(Demo3DScene) == 40, "a scene row");

struct Demo3DSceneKey {
  u32 demoId;
  u32 startFrame;
  u8 variant;
  u8 dayPeriod;
  u8 gender;
  u8 hour;
  u8 minute;
  u8 season;
};

// The 3D manager's scene description that one unit at a time is written into.
struct Demo3DSceneSetup {
  QJL_G3DScene head;
  QJL_G3DSceneRes *res;
  QJL_G3DSceneActor *actor;
};

u32 Demo3DData_CheckId(u32 id);
const Demo3DSetup *Demo3DData_GetSetup(u32 id);
QJL_G3DCurve *Demo3DData_LoadCamera(u32 id, HeapID heap, u32 preloadFrames);
u32 Demo3DData_GetUnitCount(u32 id);
const Demo3DCmdEntry *Demo3DData_GetCmds(u32 id);
const Demo3DCmdEntry *Demo3DData_GetEndCmds(u32 id);
FX_fx32 Demo3DData_GetFrameStep(u32 id);
BOOL Demo3DData_IsDual3D(u32 id);
void Demo3DData_GetFadeParams(u32 id, BOOL fadeOut, u8 *colorFlag, u8 *length);
Demo3DSceneSetup *Demo3DData_CreateSceneSetup(HeapID heap);
void Demo3DData_SetSceneSetup(Demo3DSceneSetup *work, const Demo3DSceneKey *key, u32 unit);
void Demo3DData_FreeSceneSetup(Demo3DSceneSetup *work);
const Demo3DVariant *Demo3DData_GetVariant(const Demo3DUnit *unit, const Demo3DSceneKey *key);

struct Demo3DCaptureParam {
  u32 dispMode;
  u32 bgMode;
  u32 bg0Use;
  u32 size;
  u32 mode;
  u32 sourceA;
  u32 sourceB;
  u32 destination;
  u32 blendA;
  u32 blendB;
  u32 heapId;
};

struct Demo3DCapture {
  u32 savedLCDC;
  Demo3DCaptureParam param;
  u32 ready;
  QJL_TCBEx *task;
  QJL_TCB *vblank;  // until the V-blank step has run
};

Demo3DCapture *Demo3DCapture_Start(QJL_TCBExMgr *manager, u32 blendA, u32 blendB);
Demo3DCapture *Demo3DCapture_Create(QJL_TCBExMgr *manager, const Demo3DCaptureParam *param);
void Demo3DCapture_Stop(Demo3DCapture *capture);
void Demo3DCapture_End(Demo3DCapture *capture, u32 dispMode, u32 bgMode, u32 bg0Use);

} // namespace QZ_NS

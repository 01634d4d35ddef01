// The bell cut-scene before a legendary bird: the work record kept while
// the scene runs, the bell's 3D object task (rise, glitter, shimmer), the
// camera's fixed shots and pans, and the map prop's animation.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "e/camera.h"

namespace QZ_NS {

struct FieldSystem;
struct Field3dObjectTask;
struct Field3dObjectTaskManager;

struct LegendCameraShot {
  FX_fx32 distance;
  CameraAngle angle;
  u16 padding;
  u16 unused;
  u16 perspectiveAngle;
  u32 unused2;
};
static_assert(sizeof(LegendCameraShot) == 20);

enum : u32 { LEGEND_SHOTS_EMBEROAK = 4, LEGEND_SHOTS_FROSTVANE = 5, EDITION_EMBEROAK = 7, EDITION_FROSTVANE = 8 };

extern LegendCameraShot sCameraParam_Emberoak[LEGEND_SHOTS_EMBEROAK];
extern VEC_Vec sCameraOffset_Emberoak[LEGEND_SHOTS_EMBEROAK];
extern LegendCameraShot sCameraParam_Frostvane[LEGEND_SHOTS_FROSTVANE];
extern VEC_Vec sCameraOffset_Frostvane[LEGEND_SHOTS_FROSTVANE];

// The bell task's data opens with its state: 0 idle, 1 rise requested,
// 2 rising, 3 glittering, 4 shimmer requested, 5 shimmering.
enum : u8 { BELL_IDLE, BELL_RISE, BELL_RISING, BELL_GLITTER, BELL_SHIMMER, BELL_SHIMMERING };

struct LegendCutsceneWork {
  Field3dObjectTaskManager *objectTasks;
  Field3dObjectTask *bellTask;
  CameraTranslationWrapper *cameraMover;
  VEC_Vec savedTarget;
  VEC_Vec savedPosition;
  u32 edition;
};

void LegendCutscene_BeginClearBellAnim(FieldSystem *fs);
void LegendCutscene_EndClearBellAnim(FieldSystem *fs);
void LegendCutscene_ClearBellRiseFromBag(FieldSystem *fs);
void LegendCutscene_ClearBellShimmer(FieldSystem *fs, u16 value);
void LegendCutscene_PlayPropAnimation(FieldSystem *fs);
void LegendCutscene_MoveCamera(FieldSystem *fs, u16 shot);
void LegendCutscene_StartPanCameraTo(FieldSystem *fs, u16 flag);
void LegendCutscene_WaitCameraPan(FieldSystem *fs);

} // namespace QZ_NS

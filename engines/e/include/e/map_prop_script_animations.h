// The map props scripts animate: the healing and hall-of-fame machines'
// ball trays, the elevator and a marked prop's two animations.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

struct G3dModel;
struct G3dRes;

namespace QZ_NS {

struct FieldSystem;
struct TaskManager;

enum : u32 { BALL_TRAY_BALLS = 6, SCRIPT_PROP_MODELS = 2 };

// The ROM's ball offsets from the tray, and the two models the generic
// commands animate.
extern VEC_Vec sBallTrayOffsets[BALL_TRAY_BALLS];
extern u32 sScriptPropModels[SCRIPT_PROP_MODELS];

G3dModel *MapPropModelFile_GetModel(G3dRes **file);
void VoskcenterAnimCreate(FieldSystem *fs, u32 balls);
BOOL VoskcenterAnimRun(TaskManager *task);
void HallOfFameAnimCreate(FieldSystem *fs, u32 balls);
BOOL HallOfFameAnimRun(TaskManager *task);
void StartElevatorAnim(FieldSystem *fs, u32 direction, u32 loops);
BOOL Task_ElevatorAnim(TaskManager *task);
void LoadMapPropAnimation(FieldSystem *fs, u8 tag);
void PlayMapPropAnimation(FieldSystem *fs, u8 tag);
void PlayMapPropAnimationAlt(FieldSystem *fs, u8 tag);

} // namespace QZ_NS

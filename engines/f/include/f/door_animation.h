// Doors and sideways transitions as the player walks through them: the
// prop beside him opens, he walks in or out, it closes, while the camera
// narrows or widens and the screen fades. Each step function runs once a
// frame and is true once its sequence has finished.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 {
  DOOR_MODEL_IDS = 20,
  SIDEWAYS_MODEL_IDS = 4,
  DOOR_TAG = 1,
  SIDEWAYS_TAG = 2,
  DOOR_WITHOUT_CAMERA_MODEL = 75,
};

struct DoorAnimation {
  u32 step;
  s32 tileX;
  s32 tileZ;
  u8 propBoxKind;
  u8 cameraSteps;
  u8 animationCount;
  s32 zoomRunning;  // 0 none, 1 narrowing, 2 widening
  u16 savedFieldOfView;
};

DoorAnimation *DoorAnimation_New(void);
void DoorAnimation_SetTile(int tileX, int tileZ, DoorAnimation *record);
void DoorAnimation_Free(DoorAnimation *record);
BOOL DoorAnimation_Enter(FieldSystem *fieldSystem, DoorAnimation *record);
BOOL DoorAnimation_Exit(FieldSystem *fieldSystem, DoorAnimation *record);
// Into and out of a sideways transition; facing 2 (left) or 3 (right).
BOOL EscalatorAnimation_Leave(FieldSystem *fieldSystem, DoorAnimation *record, int facing);
BOOL EscalatorAnimation_Arrive(FieldSystem *fieldSystem, DoorAnimation *record, int facing);

// 1 for most doors, 2 for one, 0 for the rest.
u32 DoorAnimation_GetSoundEffectType(u32 modelID);
u16 DoorAnimation_OpenSound(u32 modelID);
u16 DoorAnimation_CloseSound(u32 modelID);  // 0: none

// What the scripts drive doors with.
void DoorAnimation_FindDoorAndLoad(FieldSystem *fieldSystem, int tileX, int tileZ, u8 tag);
void DoorAnimation_PlayOpenAnimation(FieldSystem *fieldSystem, u8 tag);
void DoorAnimation_PlayCloseAnimation(FieldSystem *fieldSystem, u8 tag);
void FieldSystem_WaitForAnimation(FieldSystem *fieldSystem, u8 tag);
void FieldSystem_UnloadAnimation(FieldSystem *fieldSystem, u8 tag);

} // namespace QZ_NS

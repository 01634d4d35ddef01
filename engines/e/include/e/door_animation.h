// The doors' animations on the field map: the state a door routine keeps,
// the door's sounds by its kind, and which door models skip the zoom or
// move the camera along a fixed path first.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct TaskManager;
struct CameraTranslationWrapper;

enum : u16 { DOOR_NO_CAMERA_PATH = 0xFFFF };
enum : u32 { ESCALATOR_MODELS = 4 };

extern u32 ov01_02206408[ESCALATOR_MODELS];
extern u32 ov01_02206418[ESCALATOR_MODELS];

struct DoorAnimState {
  u32 state;
  u32 x, z;
  u8 tag;
  u8 zoomStep;
  u16 savedAngle;
  s32 zoomOn;
  CameraTranslationWrapper *cameraMover;
  s16 pathDone;
  u16 cameraPath;
};

// The cave mouths' state: step, zoom step, saved angle, zoom on.
struct SmallFadeState {
  u8 state;
  u8 zoomStep;
  u16 savedAngle;
  s32 zoomOn;
};

void *ov01_021E90C0(void);
void *ov01_021E9C30(void);
void ov01_021E90D4(void *record);
void ov01_021E90DC(s32 x, s32 z, void *record);
u32 GetDoorSE(FieldSystem *fs, u32 modelId, BOOL opening);
BOOL ov01_021EA1F4(FieldSystem *fs, u32 modelId);
u16 ov01_021E9700(u32 modelId);
// The door operations of field scripts. Load the door of the row at a
// tile into a one-shot tag (none there: a failed check):
void ov01_021E9AE8(FieldSystem *fs, s32 x, s32 z, u8 tag);
// Wait on the running field task until the tag's animation has played once
// (the wait task's state is the tag, freed when it ends):
void ov01_021E9C00(FieldSystem *fs, u8 tag);
BOOL ov01_021E9ABC(TaskManager *task);
// Unload the tag; open or close its door with the door's sound:
void ov01_021E9C20(FieldSystem *fs, u8 tag);
void ov01_021E9BB8(FieldSystem *fs, u8 tag);
void ov01_021E9BDC(FieldSystem *fs, u8 tag);
// One frame of the door's camera zoom in or out.
void ov01_021E95CC(FieldSystem *fs, DoorAnimState *door);
void ov01_021E9610(FieldSystem *fs, DoorAnimState *door);

} // namespace QZ_NS

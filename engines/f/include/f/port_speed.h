// The player's speed settings at the engine's decision points: shorter
// fades, instant text, faster steps, and the windows of time in which the
// host may run frames faster; the bookkeeping of one-frame running steps;
// and a movement log for diagnosis.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;

// Lowers the fade's steps and frames per step by the "fadespeed" setting.
void PortSpeed4_Fade(int *steps, int *framesPerStep);
void PortSpeed4_TransitionWindow(BOOL active);
void PortSpeed4_SaveWindow(BOOL active);
void PortSpeed4_EncounterWindow(BOOL active);
// Characters per frame, or 0 to leave the text speed alone.
int PortSpeed4_TextChars(void);
int PortSpeed4_WalkSteps(void);
int PortSpeed4_RunSteps(void);
int PortSpeed4_SurfSteps(void);
int PortSpeed4_TrackLooks(void);
int PortSpeed4_FollowRunAdd(void);

void PortSpeed4_NoteRunStep(MapObject *object, int anim, int frames, int fromX, int fromZ, int toX, int toZ);
// True once after a one-frame step.
BOOL PortSpeed4_TakeStep1F(void);
void PortSpeed4_Step1FPrev(MapObject *object, int x, int z, int *prevX, int *prevZ);
int PortSpeed4_RunStepAnim(MapObject *object, int status);

// Saves when the host asks first and the field is idle where saving is
// allowed; tells the host each frame whether it could.
void PortSave4_Frame(FieldSystem *fieldSystem);

void PortSpeed4_MoveLog(int tileX, int tileZ, int pixelX, int pixelZ, int followerTileX, int followerTileZ,
                        int followerPixelX, int followerPixelZ, int state, int moveState);

} // namespace QZ_NS

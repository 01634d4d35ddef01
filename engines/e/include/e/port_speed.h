// The player's speed settings at the engine's decision points: shorter
// fades, instant text, faster steps and a faster follower, and the windows
// of time in which the host may run frames faster; the bookkeeping of
// one-frame running steps; and a movement log for diagnosis.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct MapObject;
struct FieldSystem;

// Lowers the fade's duration and frames per step by the "fadespeed" setting.
void PortSpeed4_Fade(int *duration, int *framesPerStep);
// Tell the host, every frame, whether a map transition or a save runs (it
// may speed the frames up) and whether the encounter effect is on screen.
void PortSpeed4_TransitionWindow(BOOL active);
void PortSpeed4_SaveWindow(BOOL active);
void PortSpeed4_EncounterWindow(BOOL active);
// Glyphs the printer may put out per frame, or 0 for its own speed.
int PortSpeed4_TextChars(void);
// A setting's speed steps: 0 below 2, 1 for 2 or 3, 2 from 4, at most maximum.
int PortSpeed4_Steps(const char *key, int maximum);
int PortSpeed4_WalkSteps(void);
int PortSpeed4_SurfSteps(void);
int PortSpeed4_RunSteps(void);
void PortSpeed4_SetFollower(BOOL active);
// A follower keeps pace when walking or running is sped up.
BOOL PortSpeed4_FollowFast(void);
// The map loader's steps per frame.
int PortSpeed4_TrackLooks(void);
// Added to the follower's movement codes.
int PortSpeed4_FollowRunAdd(void);

void PortSpeed4_NoteRunStep(MapObject *object, int animation, int frames, int fromX, int fromZ, int toX, int toZ);
// True once after a noted one-frame step, while it is fresh.
BOOL PortSpeed4_TakeStep1F(void);
void PortSpeed4_Step1FPrev(MapObject *object, int x, int z, int *previousX, int *previousZ);
int PortSpeed4_RunStepAnim(MapObject *object, int status);

// Lines to standard error on the player's and follower's moves, at the
// level QZPORT_MOVELOG4 gives (0: none).
void PortSpeed4_MoveLog(int x, int z, int pixelX, int pixelZ, int followerX, int followerZ, int followerPixelX,
                        int followerPixelZ, int state, int moveKind);

// Save first: on every pass of the field system, tells the host whether a
// save may be taken now and takes one it asked for; whether the place
// allows saving.
void PortSave4_Frame(FieldSystem *fs);
BOOL PortSave4_Place(FieldSystem *fs);

} // namespace QZ_NS

// The status screen's creature panel: the creature's animated sprite with
// its shadow, name, level, item, ball, markings and condition icons, and
// the reactions to the stylus (turning, swinging, hopping, spinning).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/vstatus.h"

namespace QZ_NS {

struct MCSS;
struct BmpWin;
struct ClActor;

enum : u32 {
  VSTA_SUB_FRONT_IDLE = 0,
  VSTA_SUB_TURNING_BACK = 1,
  VSTA_SUB_BACK_IDLE = 2,
  VSTA_SUB_TURNING_FRONT = 3,

  VSTA_SUB_REACT_NONE = 0,
  VSTA_SUB_REACT_SWING = 1,
  VSTA_SUB_REACT_HOP = 2,
  VSTA_SUB_REACT_SPIN = 3,
  VSTA_SUB_REACT_SWING_END = 4,
  VSTA_SUB_REACT_HOP_END = 5,
  VSTA_SUB_REACT_SPIN_END = 6,

  VSTA_SUB_MARKS = 8,
  VSTA_SUB_LAPS = 5,
};

struct VStaGestureTracker {
  u8 strokes;
  u8 frames;
  u8 lastX, lastY;
  u32 direction;  // 0 none, 1 right, 2 down, 3 left, 4 up
};

struct VStaSubWork {
  MCSS *frontSprite, *backSprite;
  u32 viewState;
  u32 frontShown;
  u32 noHop;
  BmpWin *windowTop, *windowBottom;
  ClActor *ballActor;
  ClActor *markActors[VSTA_SUB_MARKS];
  ClActor *infectionActor, *statusActor;
  VEC_Vec hop;
  u32 reactionStarted;
  u32 reactionState;
  u16 grace;
  u16 frame;
  u16 quarter;
  u16 speed, targetSpeed;
  u32 tracking;
  VStaGestureTracker swingTracker, hopTracker, circleTracker;
  u32 circleSense;
  u8 laps[VSTA_SUB_LAPS];
  u8 framesSinceLap;
  u8 lapIndex;
  u8 turnCounter;
};

void VStaSub_SetBounce(VStatusWork *work, VStaSubWork *sub, FX_fx32 h);
void VStaSub_TrackGestures(VStaSubWork *sub, u8 x, u8 y);

} // namespace QZ_NS

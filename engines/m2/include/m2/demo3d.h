// The request that starts a 3D demo scene and carries back where it stopped.
#pragma once
#include "base/qz_types.h"
#include "m2/demo3d_event.h"
#include "m2/proc.h"

namespace QZ_NS {

struct GameSystem;

enum : u32 {
  DEMO3D_RESULT_PLAYING = 0,
  DEMO3D_RESULT_SKIPPED = 1,
  DEMO3D_RESULT_FINISHED = 2,
};

// The demo event's load parameter as the demo application reads it back.
struct Demo3DParam {
  GameSystem *system;
  u32 demo;
  u32 startFrame;
  u8 variant;
  u8 hour;
  u8 minute;
  u8 seasonAndGender;  // bits 0-6 season, bit 7 the player's gender
  u32 endFrame;
  u32 result;
};
static_assert(sizeof(Demo3DParam) == 32, "the 3D demo's load parameter");

int Demo3D_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int Demo3D_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int Demo3D_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

} // namespace QZ_NS

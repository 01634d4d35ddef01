// The time-travel scene: a white flash, a light where the walking companion
// stood, the camera's up direction swirling under a captured-frame blur,
// and a fade to white for the script's warp.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldSystem;

struct GrytheSwirlParams {
  u32 rotation;  // 65536 a turn
  u32 frames;
  u32 perspective;  // its low half becomes the camera's angle
};
static_assert(sizeof(GrytheSwirlParams) == 12);

extern u32 sGrytheAnimationFiles[3];
extern GrytheSwirlParams sGrytheSwirlParams;
extern VEC_Vec sGrytheSwirlUp;

void FieldSystem_BeginGrytheTimeTravelCutsceneTask(FieldSystem *fs);

} // namespace QZ_NS

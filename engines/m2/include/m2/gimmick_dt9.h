// Two story zones' model gimmicks: DT9's release effect and thrown object
// (row 58), and the town's model that plays once (row 32).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;

enum : u32 { DT9_GIMMICK = 58, STEZHO_GIMMICK = 32, DT9_CUES = 4 };

struct GimmickDT9Work {
  u32 fadeScreens;
  s32 fadeWait;
  u32 cues[DT9_CUES];
  VEC_Vec start, end;
  FX_fx32 height;
  u16 frames;
  u16 counter;
};

struct GimmickStezhoWork {
  s32 playing;
  s32 night;
};

// The arc of a jump or throw at `counter` of `frames`: the straight line
// from start to end, raised by height x rise / frames, the rise climbing
// to the middle and falling back.
VEC_Vec GimmickArc_Position(const VEC_Vec *start, const VEC_Vec *end, FX_fx32 height, u32 counter, u32 frames);

void GimmickDT9_Setup(Field *field);
void GimmickDT9_End(Field *field);
void GimmickDT9_Update(Field *field);
void GimmickStezho_Init(Field *field);
void GimmickStezho_End(Field *field);
void GimmickStezho_Update(Field *field);

}  // namespace QZ_NS

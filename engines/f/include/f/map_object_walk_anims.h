// The walking map objects' step tables: per drawing animation code, when
// the billboard's cell animation restarts, when it keeps its phase across
// a change of animation, and how far it advances a frame.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct Billboard;
struct MapObject;

enum : u32 {
  MAP_OBJ_FACING_MAP = 4,
  MAP_OBJ_STEP_LIST_6 = 7,
  MAP_OBJ_STEP_LIST_7 = 4,
  MAP_OBJ_STEP_LIST_8 = 8,
  MAP_OBJ_WALK_RESYNC = 1 << 0,
};

// What a renderer keeps between frames; the handlers read and write it,
// the renderer stores the facing and the code after them.
struct MapObjectWalkState {
  s32 lastFacing;
  s32 lastCode;
  s32 step;
  u32 flags;  // bit 0 re-sync pending, bits 1-2 the swing's phase
};

// The largest code of step tables 1-5.
u32 MapObjectWalk_MaxCode(u32 table);
// Runs table 1-5's handler for the code.
void MapObjectWalk_Step(u32 table, MapObject *object, Billboard *billboard, MapObjectWalkState *state, s32 facing,
                        u32 code);
// The facing's animation of the walk, alternative and run maps.
u16 ov5_021EDF18(s32 facing);
u16 ov5_021EDF24(s32 facing);
u16 ov5_021EDF30(s32 facing);
// Sets a billboard's animation (numbers past the sets' rows read as 0).
void MapObjectWalk_SetAnim(Billboard *billboard, u32 anim, FX_fx32 frame);

}  // namespace QZ_NS

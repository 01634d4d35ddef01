// The field's input processing: the checks a frame's decoded input runs in
// their order by map mode, the scripts of what the player faces, and the
// warps taken by walking.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldInput;
struct Location;

u32 FieldInput_Process(FieldInput *input, FieldSystem *fs);
u32 FieldInput_Process_UnionRoom(FieldInput *input, FieldSystem *fs);
u32 FieldInput_Process_Colosseum(FieldInput *input, FieldSystem *fs);
u32 FieldInput_Process_BattleTower(FieldInput *input, FieldSystem *fs);

// The warp on the tile into `out` (its entrance recorded): false for none.
BOOL FieldSystem_MapConnection(FieldSystem *fs, s32 x, s32 z, Location *out);
void FieldSystem_TrySetMapConnection(FieldSystem *fs);
void FieldSystem_SetMapConnection(FieldSystem *fs, s32 x, s32 z, s32 direction);
Location *SetLocation(Location *location, s32 map, s32 warp, s32 x, s32 z, s32 direction);

} // namespace QZ_NS

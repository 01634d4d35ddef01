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

namespace QZ_NS {

struct PlayerAvatar;

BOOL FieldSystem_CheckSign(FieldSystem *fs);
u16 GetInteractedMetatileScript(FieldSystem *fs, u8 facingBehavior);
u16 GetInteractedHeadbuttTreeScript(FieldSystem *fs);
BOOL FieldSystem_FacingModelIsHeadbuttTree(FieldSystem *fs);
u32 ov01_021E7F54(FieldSystem *fs);
BOOL FieldSystem_CheckMapTransition(FieldSystem *fs, const FieldInput *input);
void PlayerAvatar_GetStandingTileCoords(FieldSystem *fs, s32 *x, s32 *z);
void PlayerAvatar_GetFacingTileCoords(FieldSystem *fs, s32 *x, s32 *z);
void ShiftFieldCoordsByCompassDirection(FieldSystem *fs, s32 direction, s32 *x, s32 *z);
u8 FieldSystem_CurrentMetatileBehavior(FieldSystem *fs);
u8 FieldSystem_FacingMetatileBehavior(FieldSystem *fs);
BOOL ov01_021E7B70(FieldSystem *fs);
void ov01_021F6B64_thunk(FieldSystem *fs, u32 button);

// ---------------------------------------------------------------- what the processing asks of subsystems not built yet

BOOL sub_0205CF60(PlayerAvatar *avatar);
void sub_0205CFBC(PlayerAvatar *avatar, s32 direction);
BOOL ov01_021F1D94(FieldSystem *fs, u32 direction, u32 flags);
u32 UseRegisteredItemButtonInField(FieldSystem *fs, u32 button);
BOOL ov02_0224E35C(FieldSystem *fs);
BOOL Field_PlayerCanSurfOnTile(PlayerAvatar *avatar, u8 standingBehavior, u8 facingBehavior);
BOOL sub_0205BAD0(u8 behavior);
// The link and the union room as the input sees them.
u32 sub_02033250(void);
void *sub_02034818(u32 player);
void sub_020380B0(void);
void sub_020380CC(void);
void sub_0205A904(u32 message);
BOOL sub_02037958(void);
u8 sub_02057F18(u32 player);
BOOL sub_02058740(void);
void sub_02059D44(FieldSystem *fs);

} // namespace QZ_NS

// What a step of the player starts instead: a boulder pushed, the surf
// left onto land, a ride down a waterfall or the player stuck in deep mud;
// and the object forced movement breaks.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct FieldTask;
struct MapObject;
struct PlayerAvatar;

enum : u32 {
  PRE_MOVE_BOULDERS = 1,
  PRE_MOVE_WATERFALL_MOVE = 2,
  PRE_MOVE_SPECIAL_WORLD = 4,
  BOULDER_GRAPHICS_ID = 84,
  BREAKABLE_GRAPHICS_ID = 118,
  DEEP_MUD_STRUGGLES = 5,
};

struct VizuRididFallingBoulder;

struct BoulderPushTask {
  u32 step;
  u32 direction;
  FieldSystem *fieldSystem;
  PlayerAvatar *avatar;
  MapObject *boulder;
  VizuRididFallingBoulder *fallingBoulder;
};

struct DeepMudTask {
  u32 step;
  u32 struggles;
  FieldSystem *fieldSystem;
  PlayerAvatar *avatar;
};

BOOL ov5_021DFDE0(FieldSystem *fieldSystem, PlayerAvatar *avatar, s32 direction, u32 flags);
BOOL FieldSystem_TryGetStuckInDeepMud(FieldSystem *fieldSystem, PlayerAvatar *avatar, s32 direction, u32 moveState);
void FieldSystem_CreateTaskStuckInDeepMud(FieldSystem *fieldSystem, PlayerAvatar *avatar);
BOOL FieldTask_StuckInDeepMud(FieldTask *task);
void ov5_021DFF88(s32 direction, FieldSystem *fieldSystem, PlayerAvatar *avatar, MapObject *boulder);
BOOL ov5_021DFFBC(FieldTask *task);
MapObject *ov5_021E10D4(PlayerAvatar *avatar, s32 direction);

// The special world's part in a step and in a boulder's fall.
BOOL VizuRidid_WillBoulderBeAtFallLocation(MapObject *boulder, s32 direction);
BOOL VizuRidid_IsBoulderAtFallLocation(MapObject *boulder);
// A boulder's fall, ticked until it is done (1), then freed.
VizuRididFallingBoulder *VizuRididFallingBoulder_New(FieldSystem *fieldSystem, FieldTask *task, MapObject *boulder);
BOOL VizuRididFallingBoulder_Tick(VizuRididFallingBoulder *fallingBoulder);
// The pilot told the player is stuck in deep mud this frame.
void RodeReved4_DeepMud(void);

}  // namespace QZ_NS

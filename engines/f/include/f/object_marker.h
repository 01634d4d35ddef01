// The object marker over a map object (field effect kind 22) and the warp
// entrance arrow in front of the player (kind 14).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/simple3d.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

// Declares two effects built on one pattern: a renderer context is made from the effect manager,
// and an effect started on a map object or on the player's avatar keeps a pointer to that context
// along with its own work, so the context must outlive the effects that use it. A third, separate
// task follows the player's tile for bicycle slopes.
struct Billboard;
struct FieldEffectTask;
struct FieldEffectTaskTemplate;
struct FieldEffectManager;
struct FieldSystem;
struct MapObject;
struct OverworldAnimManager;
struct PlayerAvatar;

enum : u32 {
  OBJECT_MARKER_RENDERER_KIND = 22,
  WARP_ARROW_RENDERER_KIND = 14,
  WARP_ARROW_BLINK_FRAMES = 16,
};

struct ObjectMarkerArgs {
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  void *context;
  MapObject *object;
};

struct ObjectMarker {
  // The ids are kept beside the object pointer, which alone can't show whether its slot has since
  // been given to another object.
  u32 localID;
  u32 mapID;
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  void *context;
  MapObject *object;
  Billboard *billboard;
};

struct WarpArrowRendererContext {
  FieldEffectManager *manager;
  Simple3DModel model;
  QVS_G3dRenderObj renderObj;
};

struct WarpArrowArgs {
  FieldEffectManager *manager;
  WarpArrowRendererContext *context;
  PlayerAvatar *avatar;
};

struct WarpArrow {
  u32 hidden;
  // Signed because of the -1; test for it before using the value as a direction.
  s32 direction;  // -1 none
  u8 behavior;
  u32 localID;
  u32 mapID;
  u32 blinkCounter;
  u32 blinkFrame;
  FieldEffectManager *manager;
  WarpArrowRendererContext *context;
  PlayerAvatar *avatar;
};

// The bicycle slope watcher's work: the player's last tile.
struct BicycleSlopeWatch {
  u32 lastX;
  u32 lastZ;
};
extern FieldEffectTaskTemplate sBicycleSlopeWatchTemplate;

void *ov5_021F600C(FieldEffectManager *manager);
void ov5_021F6028(void *context);
OverworldAnimManager *ov5_021F6094(MapObject *object);
void *ov5_021F61BC(FieldEffectManager *manager);
void ov5_021F61D8(void *context);
OverworldAnimManager *ov5_021F6218(PlayerAvatar *avatar);
FieldEffectTask *ov5_021EE7C0(FieldSystem *fieldSystem);

} // namespace QZ_NS

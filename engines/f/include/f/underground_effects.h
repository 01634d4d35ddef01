// The underground's effect objects: floor textures over traps and holes
// (field effect kind 3), the emotes over its players (kinds 5, 6, 7), the
// puff where a linked player comes or goes (8), a buried sphere's sparkle
// (9) and the digger drill (10).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/simple3d.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

struct FieldEffectManager;
struct FieldSystem;
struct MapObject;
struct OverworldAnimManager;

enum : u32 {
  FLOOR_TEXTURE_RENDERER_KIND = 3,
  FLOOR_TEXTURES = 33,
  FLAG_EMOTE_RENDERER_KIND = 5,
  EXCLAMATION_EMOTE_RENDERER_KIND = 6,
  OK_EMOTE_RENDERER_KIND = 7,
  PUFF_RENDERER_KIND = 8,
  SPHERE_SPARKLE_RENDERER_KIND = 9,
  DRILL_RENDERER_KIND = 10,
  OK_EMOTE_TICKS = 60,
};

struct FloorTextureContext {
  FieldEffectManager *manager;
  Simple3DModel models[FLOOR_TEXTURES];
  QVS_G3dRenderObj renderObjs[FLOOR_TEXTURES];
};
struct FloorTextureArgs {
  s32 tileX, tileZ;
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  FloorTextureContext *context;
};
struct FloorTexture {
  s32 textureIndex;
  float scale;
  float targetScale;
  FloorTextureArgs args;
};

struct UndergroundEmoteArgs {
  FieldEffectManager *manager;
  void *context;
  MapObject *object;
};
struct UndergroundEmote {
  s32 localID, mapID;
  UndergroundEmoteArgs args;
  s32 countdown;  // the OK emote's
};

OverworldAnimManager *ov5_DrawFloorTexture(FieldSystem *fieldSystem, s32 tileX, s32 tileZ, s32 scale, s32 texture);
OverworldAnimManager *ov5_DrawGrowingFloorTexture(FieldSystem *fieldSystem, s32 tileX, s32 tileZ, s32 scale,
                                                  s32 texture);
OverworldAnimManager *ov5_021F511C(MapObject *object);
OverworldAnimManager *ov5_021F52E4(MapObject *object);
OverworldAnimManager *ov5_021F5488(MapObject *object);
void ov5_021F5634(FieldSystem *fieldSystem, s32 tileX, s32 tileY, s32 tileZ);
OverworldAnimManager *ov5_DisplayBuriedSphereSparkle(FieldSystem *fieldSystem, s32 tileX, s32 tileZ);
OverworldAnimManager *ov5_021F58FC(MapObject *object, u32, u32, u32);

} // namespace QZ_NS

// Three effect objects of one map object: the animated model drawn in its
// place (kind 13), the cover laid over a hidden trainer (kind 26) and the
// burst where a hidden trainer comes out (kind 27).
#pragma once
#include "base/qz_types.h"

#include "f/simple3d.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

struct Billboard;
struct FieldEffectManager;
struct FieldEffectModelAnimContext;
struct FieldSystem;
struct MapObject;
struct OverworldAnimManager;

enum : u32 {
  ANIMATED_MODEL_RENDERER_KIND = 13,
  TRAINER_COVER_RENDERER_KIND = 26,
  TRAINER_REVEAL_RENDERER_KIND = 27,
  TRAINER_COVER_KINDS = 4,
  TRAINER_REVEAL_SET = 11,
  TRAINER_REVEAL_LAST_FRAME = 7,
};

struct AnimatedModelArgs {
  FieldEffectManager *manager;
  FieldEffectModelAnimContext *context;
  MapObject *object;
};
struct AnimatedModel {
  s32 localID;
  s32 mapID;
  s32 breakRequested;
  AnimatedModelArgs args;
  Simple3DAnim animation;
  QVS_G3dRenderObj renderObj;
};

struct TrainerCoverContext {
  FieldEffectManager *manager;
  Simple3DModel models[TRAINER_COVER_KINDS];
  QVS_G3dRenderObj renderObjs[TRAINER_COVER_KINDS];
};
struct TrainerCoverArgs {
  s32 kind;
  FieldEffectManager *manager;
  TrainerCoverContext *context;
  MapObject *object;
  QVS_G3dRenderObj *renderObj;
};
struct TrainerCover {
  s32 localID;
  s32 mapID;
  TrainerCoverArgs args;
};

struct TrainerRevealArgs {
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  void *context;
  MapObject *object;
};
struct TrainerReveal {
  s32 localID;
  s32 mapID;
  TrainerRevealArgs args;
  Billboard *billboard;
};

OverworldAnimManager *ov5_021F2438(MapObject *object);
void ov5_021F247C(OverworldAnimManager *animManager);
void *ov5_021F3D00(FieldEffectManager *manager);
void ov5_021F3D1C(void *context);
OverworldAnimManager *ov5_021F3D90(MapObject *object, u32 kind);
OverworldAnimManager *ov5_021F3F10(MapObject *object);

} // namespace QZ_NS

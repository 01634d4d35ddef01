// Effects that mark a map object: the emote mark over a person, the
// warp-exit arrow in front of the player, the attached model of certain
// movements and a map gimmick's marker.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "g3d/g3d_obj.h"

#include "e/simple_3d.h"

namespace QZ_NS {

struct Billboard;
struct FieldAnimManager;
struct FieldEffectManager;
struct FieldEffectModel;
struct FieldSystem;
struct MapObject;
struct PlayerAvatar;

enum : u32 {
  ARROW_RENDERER_KIND = 3,
  EMOTE_RENDERER_KIND = 9,
  ATTACHED_MODEL_RENDERER_KIND = 14,
  GIMMICK_MARKER_RENDERER_KIND = 21,
  ARROW_MEMBER = 85,
  EMOTE_VARIANTS = 2,
  EMOTE_SOUND = 1501,
  EMOTE_WAIT_FRAMES = 30,
  ATTACHED_MODELS = 4,
  GIMMICK_MARKER_SET = 4,
};

using ArrowRenderer = FieldEffectModel;

struct EmoteRenderer {
  s32 references[EMOTE_VARIANTS];
  BOOL loaded[EMOTE_VARIANTS];
  FieldEffectManager *manager;
};

struct AttachedModelRenderer {
  FieldEffectManager *manager;
  Simple3DModel models[ATTACHED_MODELS];
  QVS_G3dRenderObj objects[ATTACHED_MODELS];
};

struct GimmickMarkerRenderer {
  FieldEffectManager *manager;
};

struct EmoteArgs {
  u32 variant;
  FieldEffectManager *manager;
  EmoteRenderer *renderer;
  MapObject *object;
};

struct EmoteMark {
  u32 state;
  u32 objectId, mapId;
  BOOL done;
  VEC_Vec offset;  // y carries the bounce
  FX_fx32 bounceSpeed;
  BOOL hidden;
  EmoteArgs args;
  Billboard *billboard;
  u32 frames;
};

struct ArrowArgs {
  FieldEffectManager *manager;
  ArrowRenderer *renderer;
  PlayerAvatar *avatar;
};

struct WarpExitArrow {
  u32 state;  // 0 drawn, 1 hidden
  s32 direction;
  u8 behavior;
  u32 objectId, mapId;
  u32 frames;
  u32 phase;
  ArrowArgs args;
};

struct AttachedModelArgs {
  u32 variant;
  FieldEffectManager *manager;
  AttachedModelRenderer *renderer;
  MapObject *object;
  QVS_G3dRenderObj *renderObject;
};

struct AttachedModel {
  u32 objectId, mapId;
  AttachedModelArgs args;
};

struct GimmickMarkerArgs {
  FieldSystem *fieldSystem;
  FieldEffectManager *manager;
  GimmickMarkerRenderer *renderer;
  MapObject *object;
};

struct GimmickMarker {
  u32 objectId, mapId;
  GimmickMarkerArgs args;
  Billboard *billboard;
};

void FieldEffect_FreeEmoteKind(void *data);
void FieldEffect_FreeAttachedModelKind(void *data);
void FieldEffect_FreeGimmickMarkerKind(void *data);

FieldAnimManager *ov01_02200540(MapObject *object, u32 variant, u32 sound);
BOOL ov01_022003F4(FieldAnimManager *mark);
void ov01_02200400(FieldAnimManager *mark);
// ov01_022008B4 (the warp-exit arrow's start) is declared with the services.
FieldAnimManager *ov01_021FFF5C(MapObject *object, u32 variant);
FieldAnimManager *ov01_02200730(MapObject *object);

} // namespace QZ_NS

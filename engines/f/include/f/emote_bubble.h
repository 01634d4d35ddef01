// The emote bubble over a map object's head (field effect kind 20): it
// follows its object, bobs up and back, holds and reports done; its owner
// finishes it. Each bubble kind's graphics live while one of its bubbles
// does.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Billboard;
struct BillboardAnimRange;
struct FieldEffectManager;
struct FieldSystem;
struct MapObject;
struct OverworldAnimManager;

enum : u32 {
  EMOTE_RENDERER_KIND = 20,
  EMOTE_KINDS = 2,
  EMOTE_HOLD_FRAMES = 30,
  EMOTE_SOUND = 1501,
};

struct EmoteRendererContext {
  s16 count[EMOTE_KINDS];
  u8 loaded[EMOTE_KINDS];
  u8 fogOff;
  FieldEffectManager *manager;
};

// What a start hands the bubble.
struct EmoteArgs {
  s32 kind;
  FieldEffectManager *manager;
  EmoteRendererContext *context;
  MapObject *mapObject;
};

struct EmoteBubble {
  u32 state;
  u32 holdCounter;
  u32 localID;
  u32 mapHeaderID;
  u32 hidden;
  u32 done;
  VEC_Vec offset;
  FX_fx32 speed;
  s32 kind;
  FieldEffectManager *manager;
  EmoteRendererContext *context;
  MapObject *mapObject;
  Billboard *billboard;
};

void *ov5_021F5A10(FieldEffectManager *manager);
void ov5_021F5A24(void *context);
void ov5_021F5AA4(FieldSystem *fieldSystem, u32 fogOff);
OverworldAnimManager *ov5_021F5D8C(MapObject *object, u32 kind, u32 withSound, u32 delayed);
u32 ov5_021F5C4C(OverworldAnimManager *bubble);
void ov5_021F5C58(OverworldAnimManager *bubble);

} // namespace QZ_NS

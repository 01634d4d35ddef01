// The field's 3D effect objects of archive 141: an obstacle breaking apart
// when a field move clears it, the splash and spray of a waterfall ride
// and the dust clouds of a rock climb. Each is a field effect task of the
// field map.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fx/fx_vec.h"

#include "f/easy3d.h"

namespace QZ_NS {

struct FieldEffectTask;
struct FieldEffectTaskTemplate;
struct FieldSystem;

enum : u32 {
  EFFECT_OBJECT_ANIMS = 4,
  OBSTACLE_KINDS = 3,
  ROCK_CLIMB_DUST_CLOUDS = 16,
  FIELD_EFFECT_OBJECT_ARCHIVE = 141,
};

// One model with up to four animations and a state counter.
struct EffectObject {
  Easy3DObject object;
  Easy3DModel model;
  Easy3DAnim anims[EFFECT_OBJECT_ANIMS];
  u32 animCount;
  u32 state;
};

struct ObstacleEffect {
  FndAllocator allocator;
  FieldSystem *fieldSystem;
  EffectObject object;
};

struct WaterfallEffect {
  FndAllocator allocator;
  FieldSystem *fieldSystem;
  u32 state;
  EffectObject splash;
  EffectObject spray;
};

struct DustCloud {
  u32 active;
  Easy3DObject object;
  Easy3DAnim anims[EFFECT_OBJECT_ANIMS];
};

struct RockClimbDust {
  FndAllocator allocator;
  FieldSystem *fieldSystem;
  s32 countdown;
  VEC_Vec last;  // the player's position at the last spawn
  Easy3DModel model;
  void *animData[EFFECT_OBJECT_ANIMS];
  DustCloud clouds[ROCK_CLIMB_DUST_CLOUDS];
};

// Kinds 1 and 2's templates (their priority and work size are the
// edition's).
extern FieldEffectTaskTemplate sObstacleTemplates[2];

// Clears the object, loads the model and `count` animations from the
// consecutive members after it and attaches them.
void ov6_02248140(EffectObject *object, VARC *archive, u32 modelMember, u32 firstAnimMember, u32 count,
                  FndAllocator *allocator);

// Obstacle kinds 0-2: start, finished (state 1) and end.
FieldEffectTask *ov6_0224830C(FieldSystem *fieldSystem);
FieldEffectTask *ov6_02248450(FieldSystem *fieldSystem);
FieldEffectTask *ov6_02248464(FieldSystem *fieldSystem);
BOOL ov6_02248328(FieldEffectTask *effect);
BOOL ov6_02248480(FieldEffectTask *effect);
void ov6_02248320(FieldEffectTask *effect);
void ov6_02248478(FieldEffectTask *effect);
// The obstacle scene of a kind as a system task: *result is 0 until the
// effect has been ended, then 1.
void ov6_0224899C(FieldSystem *fieldSystem, u16 *result, u32 kind, u32 heapId);

// The waterfall ride's splash and spray, and the rock climb's dust.
FieldEffectTask *ov6_022485F4(FieldSystem *fieldSystem);
void ov6_02248608(FieldEffectTask *effect);
FieldEffectTask *ov6_0224892C(FieldSystem *fieldSystem);
void ov6_02248940(FieldEffectTask *effect);

}  // namespace QZ_NS

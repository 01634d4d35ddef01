// The puff trails of rock climbing and digging: a pool of particles that
// share one model and four animation files; every fifth frame a free one
// starts at the player (and the walking companion) and plays once.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fx/fx_vec.h"

#include "e/field_3d_effects.h"
#include "e/field_3d_model.h"

namespace QZ_NS {

struct FieldSystem;
struct Field3dObjectTask;

enum : u32 {
  ROCK_CLIMB_PARTICLES = 16,
  DIG_PARTICLES = 18,
};

struct TrailParticle {
  Field3dObject object;
  Field3dModelAnimation anims[FIELD_3D_EFFECT_ANIMATIONS];
  s32 busy;
};

// What both trails share: the model, the four animation files, the
// allocator of the particles' animations, the countdown to the next spawn
// and the puffs' offsets from where they start.
struct TrailShared {
  Field3dModel model;
  void *animFiles[FIELD_3D_EFFECT_ANIMATIONS];
  FndAllocator allocator;
  FieldSystem *fs;
  s32 countdown;
  FX_fx32 offsetY, offsetZ;
};

struct RockClimbTrail {
  TrailShared shared;
  TrailParticle particles[ROCK_CLIMB_PARTICLES];
  VEC_Vec previous;
};

struct DigTrail {
  TrailShared shared;
  TrailParticle particles[DIG_PARTICLES];
  u16 withCompanion;
};

Field3dObjectTask *Field3dEffect_CreateRockClimbTrail(FieldSystem *fs);
void Field3dEffect_DeleteRockClimbTrail(Field3dObjectTask *task);
Field3dObjectTask *Field3dEffect_CreateDigTrail(FieldSystem *fs);
Field3dObjectTask *Field3dEffect_CreateDigTrailWithCompanion(FieldSystem *fs);
void Field3dEffect_DeleteDigTrail(Field3dObjectTask *task);

} // namespace QZ_NS

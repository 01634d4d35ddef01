// The trainers' beams and the static props of one gym (field effect kind
// 32): a beam points the way its trainer faces, shortened by what stands in
// its way.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/simple3d.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

struct FieldEffectManager;
struct MapObject;
struct OverworldAnimManager;

enum : u32 {
  BEAM_RENDERER_KIND = 32,
  BEAM_MODELS = 9,
  BEAM_DIRECTIONS = 4,
  BEAM_STEPS = 6,
  BEAM_PROP_KINDS = 8,
};

struct BeamContext {
  FieldEffectManager *manager;
  Simple3DModel models[BEAM_MODELS];
  Simple3DAnim animation;
};
struct BeamRotation {
  u16 x, y, z, filler;
};
struct BeamArgs {
  s32 reach;
  FieldEffectManager *manager;
  BeamContext *context;
  MapObject *trainer;
};
struct Beam {
  s8 direction;
  s8 step;
  VEC_Vec offset;
  VEC_Vec scale;
  u16 angles[3];
  u16 filler;
  BeamArgs args;
  QVS_G3dRenderObj renderObj;
  Simple3DAnim *animation;
};
struct BeamProp {
  s32 kind;
  FieldEffectManager *manager;
  BeamContext *context;
  QVS_G3dRenderObj renderObj;
};

// The reach scan: how many tiles ahead of the trainer are free, and the
// point where the beam stops.
s32 GymBeam_Scan(MapObject *trainer, s32 reach, VEC_Vec *hit);
OverworldAnimManager *ov5_021F4840(FieldEffectManager *manager, MapObject *trainer, s32 reach, u32 priorityOffset);
OverworldAnimManager *ov5_021F4CEC(FieldEffectManager *manager, s32 tileX, s32 tileZ, u32 kind);

} // namespace QZ_NS

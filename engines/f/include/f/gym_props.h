// Two gyms' 3D props: the flower banks round a flower clock (field effect
// kind 30) and the tire stacks and punching bags of another (kind 31).
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/simple3d.h"
#include "g3d/g3d_obj.h"

namespace QZ_NS {

struct FieldEffectManager;
struct FieldSystem;
struct OverworldAnimManager;

enum : u32 {
  FLOWER_RENDERER_KIND = 30,
  KOFESLEGLE_RENDERER_KIND = 31,
  FLOWER_BANK_SIZE = 4,
  KOFESLEGLE_MODELS = 3,
  KOFESLEGLE_ANIMATIONS = 12,
  TIRE_STACK_ANIMATIONS = 4,
};

// The model and the two animations are loaded once for both banks, which hold eight flowers
// together.
struct FlowerContext {
  FieldEffectManager *manager;
  Simple3DModel model;
  Simple3DAnim idle;
  Simple3DAnim closing;
  OverworldAnimManager *bankA[FLOWER_BANK_SIZE];
  OverworldAnimManager *bankB[FLOWER_BANK_SIZE];
};
struct FlowerArgs {
  FieldEffectManager *manager;
  FlowerContext *context;
};
// Each flower has its own animation and render object, so its playback is separate from that of
// the others sharing the model.
struct Flower {
  BOOL closing;
  Simple3DAnim animation;
  QVS_G3dRenderObj renderObj;
  FlowerArgs args;
};

// The two handle arrays are sized at run time, so the counts are their only bounds.
struct KofeslegleGymObjectRenderer {
  s32 tireStackCount;
  s32 punchingBagCount;
  FieldEffectManager *manager;
  Simple3DModel models[KOFESLEGLE_MODELS];
  Simple3DAnim animations[KOFESLEGLE_ANIMATIONS];
  OverworldAnimManager **tireStacks;
  OverworldAnimManager **punchingBags;
};
// The manager isn't repeated here; it is reached through context->manager.
struct KofeslegleArgs {
  u16 tileX, tileZ;
  FX_fx32 heightOffset;
  KofeslegleGymObjectRenderer *context;
  FieldSystem *fieldSystem;
};
struct ToppleBlock {
  s32 doneBits;
  Simple3DAnim animations[TIRE_STACK_ANIMATIONS];
};
// Tiles arrive as u16 but are kept as s16, so they must not exceed 32767.
struct TireStack {
  s32 state;  // 0 idle, 1 toppling
  s16 tileX, tileZ;
  QVS_G3dRenderObj renderObj;
  KofeslegleArgs args;
  ToppleBlock *topple;
};
// One byte holds a state of 0 to 63 in its low six bits and two flags above it: 0xC1 is state 1,
// bound and finished. Changing the state must preserve the top two bits.
enum : u8 { BAG_STATE_MASK = 0x3F, BAG_BOUND = 0x40, BAG_FINISHED = 0x80 };
struct PunchingBag {
  u8 flags;
  s16 tileX, tileZ;
  // Fixed point with 12 fraction bits: 4096 advances one whole frame, 2048 half a frame.
  FX_fx32 frameStep;
  Simple3DAnim animation;
  QVS_G3dRenderObj renderObj;
  KofeslegleArgs args;
};

// The kinds' renderer init and free are the field effect manager's table's
// (f/field_effect_manager.h).
void ov5_021F4098(FieldSystem *fieldSystem, u32 banks);
// No flower handle is ever given to the caller, so flowers are addressed by bank; the handles stay
// in FlowerContext.
void ov5_021F416C(FieldSystem *fieldSystem, u32 bank);

// Pass the totals for the whole room before creating any prop, since they set the size of the
// handle arrays.
KofeslegleGymObjectRenderer *KofeslegleGymObjectRenderer_InitContext(FieldEffectManager *manager, s32 tireStacks,
                                                                     s32 punchingBags);
OverworldAnimManager *KofeslegleGymObjectRenderer_InitTireStackRenderer(FieldSystem *fieldSystem, u16 tileX, u16 tileZ,
                                                                        FX_fx32 heightOffset);
void KofeslegleGymObjectRenderer_PlayToppleTireStackAnim(OverworldAnimManager *tireStack);
// Meant to be polled after KofeslegleGymObjectRenderer_PlayToppleTireStackAnim, which returns
// without a result.
BOOL KofeslegleGymObjectRenderer_IsTireStackAnimationFinished(OverworldAnimManager *tireStack);
OverworldAnimManager *KofeslegleGymObjectRenderer_InitPunchingBagRenderer(FieldSystem *fieldSystem, u16 tileX,
                                                                          u16 tileZ, FX_fx32 heightOffset);
// direction and variant together choose the one animation the bag plays.
void KofeslegleGymObjectRenderer_StartPunchingBagAnimation(OverworldAnimManager *bag, s32 direction, s32 variant);
void KofeslegleGymObjectRenderer_UpdateBagFrameDelta(OverworldAnimManager *bag, FX_fx32 frameStep);
BOOL KofeslegleGymObjectRenderer_IsPunchingBagAnimFinished(OverworldAnimManager *bag);

} // namespace QZ_NS

// The battle animations' pieces the capsule editor borrows: the ball-seal
// effect and the distance of two points as the seal effects measure it.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

namespace QZ_NS {

struct ManagedSprite;
struct Voskel;

// The effect a creature's capsule makes when it is sent out: the particles
// of its seals (from the creature's capsule number and seals), or of the
// ball without a capsule.
struct BallSealEffectParams {
  s32 kind;
  Voskel *creature;
  s32 ball;  // 0: the creature's own
};
void *ov12_02236004(u32 heapId, const BallSealEffectParams *params);
// Starts loading the particles; TRUE once loaded.
void ov12_02236320(void *effect);
BOOL ov12_02236374(void *effect);
// Starts the emitters and their tracking; TRUE while it runs.
void ov12_022363B4(void *effect);
BOOL ov12_022363C4(void *effect);
void ov12_02236428(void *effect);

// The integer part of the distance of two points.
u32 SealAnim_GetDistance(s16 x1, s16 y1, s16 x2, s16 y2);

}  // namespace QZ_NS

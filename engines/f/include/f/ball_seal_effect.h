// The battle animations' pieces the capsule editor borrows: the ball-seal
// effect and the distance of two points as the seal effects measure it.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

#include "f/spl.h"

namespace QZ_NS {

struct BallSeal;
struct ParticleSystem;
struct ManagedSprite;
struct Voskel;

enum : u32 {
  BALL_PARTICLE_ARCHIVE = 99,  // the balls' and the seals' particles
  BALL_EFFECT_ROWS = 20,       // rows of the tables by ball index
};

// A ball kind's row in the ball tables: balls 1-20 and 256-275 their own,
// any other the fourth.
u32 BallEffect_GetBallIndex(s32 ball);
// A table's emitter count held to the emitters the system's resource has.
s32 BallEffect_EmitterLimit(ParticleSystem *system, s32 count);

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
// Starts the emitters and their tracking; TRUE while it runs. With the
// caller's own callback, that places the emitters of a ball without a
// capsule.
void ov12_022363B4(void *effect);
void BallSealEffect_StartWithCallback(void *effect, SPLEmitterCallback callback);
BOOL ov12_022363C4(void *effect);
void ov12_02236428(void *effect);

// The integer part of the distance of two points.
u32 SealAnim_GetDistance(s16 x1, s16 y1, s16 x2, s16 y2);
// A seal's distance from the capsule's centre, and the frames its
// particles wait by it (letter seals always the second class's).
u32 BallSealEffect_GetSealDistance(const BallSeal *seal);
u32 BallSealEffect_GetSealDelay(const BallSeal *seal);

}  // namespace QZ_NS

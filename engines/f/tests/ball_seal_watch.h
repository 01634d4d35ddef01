// The emitters the ball openings make while a case watches: the frame the
// case counts, the resource's emitter, where the game's callback put it
// and its system.
#pragma once
#include <vector>

#include "f/particle_system.h"
#include "f/spl.h"

namespace f_battle_anim_ball_seal_test {

struct Made {
  u32 frame, emitter;
  VEC_Vec position;
  QZ_NS::ParticleSystem *system;
};
extern bool gWatch;
extern u32 gFrame;
extern std::vector<Made> gMade;

}  // namespace f_battle_anim_ball_seal_test
